// The constant pool: slot search per size, the length header, alignment, the output
// texts, refusal when full, and the string search keeping the layout over many strings.
#include "constantpool.h"
#include "testregistry.h"

#include <QRandomGenerator>
#include <QTest>
#include <vector>

namespace {

// Checks where ConstantPool places bytes, words, dwords and strings, and the hexadecimal byte
// texts it writes out. The first four bytes hold the pool's length, so the first free offset is 4.
// Fixed cases pin the layout, the alignment and the refusal when full by exact offsets. The last
// test then feeds the same random requests to the pool and to a simple model that scans byte by
// byte, and compares the offsets after each request.
QStringList texts(const ConstantPool &pool)
{
    QStringList out;
    pool.toByteTexts(out);
    return out;
}

// The slot rule written the slow, obvious way: first candidate from the size's start
// whose bytes are all free and which ends before the last byte.
struct NaivePool
{
    // Bytes 0 to 3 are marked taken from the start because the length header occupies them.
    explicit NaivePool(int capacity)
        : taken(size_t(capacity), false)
        , cap(capacity)
    {
        for (int i = 0; i < 4; ++i)
            taken[size_t(i)] = true;
    }
    int allocate(int length, int step, int &next, bool moveNext)
    {
        // The strict comparison keeps the last byte of the pool out of use. With a capacity of 12,
        // a dword at 8 would need 8 + 4 < 12 and is refused, while a word at 8 passes with 10 <
        // 12.
        for (int o = next; o + length < cap; o += step) {
            bool free = true;
            for (int i = 0; i < length && free; ++i)
                free = !taken[size_t(o + i)];
            if (!free)
                continue;
            for (int i = 0; i < length; ++i)
                taken[size_t(o + i)] = true;
            // The start may stay behind without changing a later offset, since taken bytes are
            // skipped anyway. It moves to just past the found slot's first step, and stays put
            // when nothing was found.
            if (moveNext)
                next = o + step;
            return o;
        }
        return -1;
    }
    std::vector<bool> taken;
    int cap;
    int next1 = 4, next2 = 4, next4 = 4;
};

} // namespace

class ConstantPoolTest : public QObject
{
    Q_OBJECT

private slots:
    void freshPoolHoldsOnlyItsLength()
    {
        ConstantPool pool(262144, 4);
        QCOMPARE(pool.usedEnd(), 4);
        // The header is the used length itself, lowest byte first, so an empty pool reads 4.
        QCOMPARE(texts(pool), QStringList({"04", "00", "00", "00"}));
        QCOMPARE(pool.alignEnd(), 4);
        QVERIFY(pool.isTaken(0) && pool.isTaken(3));
        QVERIFY(!pool.isTaken(4));
    }

    void slotsPerSize()
    {
        ConstantPool pool(262144, 4);
        QCOMPARE(pool.allocateWord(quint16(1)), 4);
        pool.reset();
        QCOMPARE(pool.allocateDword(qint32(0x11223344)), 4);
        QCOMPARE(pool.allocateDword(1.5f), 8);
        QCOMPARE(pool.allocateWord(qint16(-2)), 12); // 4 to 10 are taken by the dwords
        QCOMPARE(pool.allocateByte(quint8(0xAB)), 14);
        QCOMPARE(pool.usedEnd(), 15);
        // Values are stored lowest byte first: 1.5f is 0x3FC00000 and gives 00 00 C0 3F, and -2 as
        // a word is 0xFFFE and gives FE FF.
        QCOMPARE(texts(pool).mid(4),
                 QStringList({"44", "33", "22", "11", "00", "00", "C0", "3F", "FE", "FF", "AB"}));
        // The header follows the used end: 15 bytes are 0F.
        QCOMPARE(texts(pool).first(), QString("0F"));
    }

    void alignmentLeavesPaddingUntaken()
    {
        ConstantPool pool(262144, 4);
        QCOMPARE(pool.allocateByte(qint8(7)), 4);
        // The used end moves from 5 to 8 and the header reports 8, yet bytes 5 to 7 remain free.
        // The next byte is therefore placed at 5, inside the padding.
        QCOMPARE(pool.alignEnd(), 8);
        QCOMPARE(texts(pool), QStringList({"08", "00", "00", "00", "07", "00", "00", "00"}));
        QVERIFY(!pool.isTaken(5));
        QCOMPARE(pool.allocateByte(qint8(8)), 5);
    }

    void strings()
    {
        ConstantPool pool(262144, 4);
        // The terminating NUL is stored as well, so "AB" takes bytes 4 to 6 and the used end is 7.
        QCOMPARE(pool.allocateString("AB"), 4);
        QCOMPARE(pool.usedEnd(), 7);
        QCOMPARE(pool.allocateString(""), 7);
        QCOMPARE(pool.allocateByte(quint8(1)), 8); // an empty string moves the byte start
        // The byte at 8 blocks the dword slot 8 to 11, so the next multiple of four is used.
        QCOMPARE(pool.allocateDword(qint32(2)), 12);
        QCOMPARE(texts(pool).mid(4, 4), QStringList({"41", "42", "00", "00"}));
    }

    void fullPoolRefusesAndChangesNothing()
    {
        ConstantPool pool(12, 4);
        QCOMPARE(pool.allocateDword(qint32(1)), 4);
        const QStringList before = texts(pool);
        QCOMPARE(pool.allocateDword(qint32(2)), -1); // would end exactly at the capacity
        // Eight characters and the NUL need nine bytes, more than are left after offset 8.
        QCOMPARE(pool.allocateString("abcdefgh"), -1);
        QCOMPARE(texts(pool), before);
        QCOMPARE(pool.usedEnd(), 8);
        QCOMPARE(pool.allocateWord(quint16(3)), 8); // 8..9 ends before the last byte
    }

    // Random mixes of every size keep the offsets of the plain slot rule.
    void offsetsFollowTheSlotRule()
    {
        for (int round = 0; round < 20; ++round) {
            // The seed comes from the round number, so a failing round can be repeated exactly.
            QRandomGenerator rng(quint32(round + 1));
            const int capacity = 64 + int(rng.bounded(1200));
            ConstantPool pool(capacity, 4);
            NaivePool naive(capacity);
            for (int i = 0; i < 200; ++i) {
                int expected = -1, got = -1;
                switch (rng.bounded(4)) {
                case 0:
                    expected = naive.allocate(1, 1, naive.next1, true);
                    got = pool.allocateByte(quint8(i));
                    break;
                case 1:
                    expected = naive.allocate(2, 2, naive.next2, true);
                    got = pool.allocateWord(quint16(i));
                    break;
                case 2:
                    expected = naive.allocate(4, 4, naive.next4, true);
                    got = pool.allocateDword(qint32(i));
                    break;
                default: {
                    // About one string in eight has 60 to 79 characters and the others 0 to 5. The
                    // long ones leave gaps near the end of a pool that shorter requests can still
                    // fill.
                    const int length =
                        rng.bounded(8) == 0 ? 60 + int(rng.bounded(20)) : int(rng.bounded(6));
                    const QByteArray s(length, 'x');
                    // The model reserves one byte more than the text for the NUL. Its byte start
                    // moves only for an empty string, as the strings test expects of the pool.
                    expected = naive.allocate(s.size() + 1, 1, naive.next1, s.isEmpty());
                    got = pool.allocateString(s.constData());
                    break;
                }
                }
                // Once there is no room, both sides must answer -1, and they must still agree on
                // smaller requests that follow.
                QCOMPARE(got, expected);
            }
        }
    }
};

TV_TEST_CLASS(ConstantPoolTest)
#include "tst_constantpool.moc"
