// The element pool: blocks handed out, given back in interleaved patterns and handed out
// again; no block is handed out twice, a slab with a block given back is used again
// before a new slab is taken, and the pool's memory goes back to its floor.
#include "elementpool_p.h"
#include "testregistry.h"

#include <QRandomGenerator>
#include <QTest>

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// A block handed out, marked with its number so that a block handed out twice shows.
struct Live
{
    std::vector<void *> blocks;
    std::unordered_map<void *, std::uint64_t> marks;
    std::uint64_t next = 1;

    bool take()
    {
        void *b = elementpool::allocate(elementpool::kBlock);
        if (!marks.emplace(b, next).second)
            return false; // handed out while in use
        std::memcpy(b, &next, sizeof next);
        std::memset(static_cast<char *>(b) + sizeof next, 0x5A, elementpool::kBlock - sizeof next);
        ++next;
        blocks.push_back(b);
        return true;
    }
    bool give(std::size_t i)
    {
        void *b = blocks.at(i);
        std::uint64_t mark = 0;
        std::memcpy(&mark, b, sizeof mark);
        const bool intact = mark == marks.at(b);
        marks.erase(b);
        elementpool::release(b, elementpool::kBlock);
        blocks[i] = nullptr;
        return intact;
    }
    bool giveAll()
    {
        bool intact = true;
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (blocks[i])
                intact = give(i) && intact;
        blocks.clear();
        return intact;
    }
};

} // namespace

class TestElementPool : public QObject
{
    Q_OBJECT
    std::size_t m_blocks = 0;
    std::size_t m_slabs = 0;

private slots:
    void init()
    {
        void *probe = elementpool::allocate(elementpool::kBlock);
        const bool pooled = elementpool::blocksInUse() > 0;
        elementpool::release(probe, elementpool::kBlock);
        if (!pooled)
            QSKIP("every element is a heap block of its own in this build");
        m_blocks = elementpool::blocksInUse();
        m_slabs = elementpool::slabsHeld();
    }

    // Eight slabs and a little filled, blocks given back by the pattern, as many taken
    // again: they come from the slabs that have room, no new slab is taken.
    void givenBackBlocksAreUsedAgain_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("every other") << "every other";
        QTest::newRow("every seventh") << "every seventh";
        QTest::newRow("runs of 300") << "runs of 300";
        QTest::newRow("first slabs emptied among open ones") << "emptied";
        QTest::newRow("backwards, all but the last") << "backwards";
    }
    void givenBackBlocksAreUsedAgain()
    {
        QFETCH(QString, pattern);
        Live live;
        const int count = 8200;
        for (int i = 0; i < count; ++i)
            QVERIFY(live.take());
        QCOMPARE(elementpool::blocksInUse(), m_blocks + count);
        const std::size_t slabs = elementpool::slabsHeld();
        QVERIFY(slabs > m_slabs + 7);

        std::vector<std::size_t> given;
        for (int i = 0; i < count; ++i) {
            bool give = false;
            if (pattern == QLatin1String("every other"))
                give = i % 2 == 0;
            else if (pattern == QLatin1String("every seventh"))
                give = i % 7 == 3;
            else if (pattern == QLatin1String("runs of 300"))
                give = (i / 300) % 2 == 1;
            else if (pattern == QLatin1String("emptied"))
                give = i % 2 == 1 || i < 2500;
            else
                give = i < count - 1;
            if (give)
                given.push_back(pattern == QLatin1String("backwards") ? count - 2 - i : i);
        }
        for (std::size_t i : given)
            QVERIFY(live.give(i));
        QCOMPARE(elementpool::blocksInUse(), m_blocks + count - given.size());
        // At most one slab emptied by the pattern is kept for the next block.
        QVERIFY(elementpool::slabsHeld() <= slabs);

        for (std::size_t k = 0; k < given.size(); ++k)
            QVERIFY(live.take());
        QCOMPARE(elementpool::blocksInUse(), m_blocks + count);
        QCOMPARE(elementpool::slabsHeld(), slabs);

        QVERIFY(live.giveAll());
        QCOMPARE(elementpool::blocksInUse(), m_blocks);
        QVERIFY(elementpool::slabsHeld() <= m_slabs + 1);
    }

    // Taking and giving back at random, the number in use going up and down over several
    // slabs: no block is handed out twice or changed while in use, and everything given
    // back leaves the pool at its floor.
    void randomTakeAndGive()
    {
        Live live;
        QRandomGenerator random(20261217);
        std::size_t peakSlabs = 0;
        for (int round = 0; round < 6; ++round) {
            // Up to about four slabs of blocks, then down to a few hundred.
            const int high = 1500 + int(random.bounded(3000));
            while (live.marks.size() < std::size_t(high)) {
                if (random.bounded(4) == 0 && !live.marks.empty()) {
                    std::size_t i = random.bounded(quint32(live.blocks.size()));
                    while (!live.blocks[i])
                        i = (i + 1) % live.blocks.size();
                    QVERIFY(live.give(i));
                } else {
                    QVERIFY(live.take());
                }
            }
            peakSlabs = std::max(peakSlabs, elementpool::slabsHeld());
            while (live.marks.size() > 300) {
                std::size_t i = random.bounded(quint32(live.blocks.size()));
                while (!live.blocks[i])
                    i = (i + 1) % live.blocks.size();
                QVERIFY(live.give(i));
            }
            QCOMPARE(elementpool::blocksInUse(), m_blocks + live.marks.size());
        }
        // Never more slabs than the most blocks ever in use need, and a few partly used.
        QVERIFY2(peakSlabs <= m_slabs + 8, qPrintable(QString::number(peakSlabs - m_slabs)));
        QVERIFY(live.giveAll());
        QCOMPARE(elementpool::blocksInUse(), m_blocks);
        QVERIFY(elementpool::slabsHeld() <= m_slabs + 1);
    }
};
TV_TEST_CLASS(TestElementPool)

#include "tst_elementpool.moc"
