// The system parameter rules behind the settings dialog: capacity steps and comment
// blocks, latch order, RUN input codes, the stored record and the controller's list.
#include "systemparameterrules.h"
#include "testregistry.h"

#include <QTest>

using namespace sysparam;

namespace {

// Start and end pairs for the five latch rows in row order, so row 3 is 220..255 and row 4 is
// 200..511. The order is also that of the controller's list, so the same ten texts can be spliced
// into a list right after its capacity entry.
const QStringList kLatch{"500", "1023", "500", "999", "100", "199", "220", "255", "200", "511"};

// A model with the capacities given and every latch area at 0..1023, defaults 500..1023.
ModelBounds boundsOf(const QList<qint32> &capacities, bool largeMemory)
{
    ModelBounds b;
    b.capacities = capacities;
    b.largeMemory = largeMemory;
    for (int row = 0; row < kLatchRowCount; ++row) {
        b.hasLatch[size_t(row)] = true;
        b.latchMinimum[size_t(row)] = 0;
        b.latchMaximum[size_t(row)] = 1023;
        b.defaultStart[size_t(row)] = 500;
        b.defaultEnd[size_t(row)] = 1023;
    }
    return b;
}

// Builds the record by way of the shown texts and recordOf, so points and steps are those
// chunkShare gives for the block count. recordAt(64000, 5) holds 250 points and 61500 steps.
SystemParameter recordAt(qint32 capacity, qint32 blocks)
{
    Shown s;
    s.capacity = QString::number(capacity);
    const int index = indexOfCapacity(capacity);
    const ChunkShare share = chunkShare(index, capacity, blocks);
    s.chunks = QString::number(blocks);
    s.points = QString::number(share.points);
    // Without capacity steps the whole capacity is program.
    s.steps = QString::number(index >= 0 ? share.steps : capacity);
    for (int i = 0; i < 10; ++i)
        s.latch[size_t(i)] = kLatch.at(i).toInt();
    s.runInput = noRunInput();
    return recordOf(s);
}

} // namespace

// QTest runs each private slot as a test, and a slot ending in _data first fills the rows for the
// slot of the same name, which then runs once per row. Values in a newRow must follow the order
// and types of the addColumn calls, and QFETCH finds them by column name, so a renamed or retyped
// column has to change in both slots.
class TestSystemParameterRules : public QObject
{
    Q_OBJECT
private slots:
    // Each step doubles the one before, and the block maximum is the capacity divided by 500, less
    // one. For 4000 that is 8 - 1 = 7, so a full set of blocks still leaves 500 steps for the
    // program. Indexes outside 0..6 give capacity 0 and maximum -1.
    void capacitySteps_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("maximum");
        QTest::newRow("2000") << 0 << 2000 << 3;
        QTest::newRow("4000") << 1 << 4000 << 7;
        QTest::newRow("32000") << 4 << 32000 << 63;
        QTest::newRow("64000") << 5 << 64000 << 127;
        QTest::newRow("128000") << 6 << 128000 << 255;
        QTest::newRow("none below") << -1 << 0 << -1;
        QTest::newRow("none above") << 7 << 0 << -1;
    }
    void capacitySteps()
    {
        QFETCH(int, index);
        QFETCH(int, capacity);
        QFETCH(int, maximum);
        QCOMPARE(capacityOfIndex(index), capacity);
        QCOMPARE(chunkMaximum(index), maximum);
        // Indexes -1 and 7 both yield capacity 0, which has no single index to map back to, so
        // only real capacities are checked in both directions.
        if (capacity)
            QCOMPARE(indexOfCapacity(capacity), index);
    }

    // A block holds 50 comment points and costs 500 program steps: 3 blocks at 2000 give 150
    // points and leave 2000 - 1500 = 500 steps. A count out of range gives a share of zero for
    // both values, not the whole capacity as program, which is what a count of 0 gives.
    void commentBlocks_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("steps");
        QTest::newRow("3 at 2000") << 0 << 3 << 150 << 500;
        QTest::newRow("4 at 2000 is too many") << 0 << 4 << 0 << 0;
        QTest::newRow("negative counts as too many") << 0 << -1 << 0 << 0;
        QTest::newRow("none at 64000") << 5 << 0 << 0 << 64000;
        QTest::newRow("127 at 64000") << 5 << 127 << 6350 << 500;
        QTest::newRow("no capacity step") << -1 << 1 << 0 << 0;
    }
    void commentBlocks()
    {
        QFETCH(int, index);
        QFETCH(int, blocks);
        QFETCH(int, points);
        QFETCH(int, steps);
        const ChunkShare share = chunkShare(index, capacityOfIndex(index), blocks);
        QCOMPARE(share.points, points);
        QCOMPARE(share.steps, steps);
    }

    // Values are start and end pairs, and the result is the lowest row whose start exceeds its
    // end, or -1. Equal values such as 511, 511 count as in order, since they latch a single
    // device. In the last row both row 1 (9, 8) and row 3 (5, 4) are inverted, and 1 is reported.
    void latchOrder_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("row");
        QTest::newRow("all in order") << QList<int>{0, 0, 5, 9, 0, 199, 200, 255, 511, 511} << -1;
        QTest::newRow("M inverted") << QList<int>{600, 500, 0, 1, 0, 1, 0, 1, 0, 1} << 0;
        QTest::newRow("D inverted") << QList<int>{0, 1, 0, 1, 0, 1, 0, 1, 10, 9} << 4;
        QTest::newRow("first of two") << QList<int>{0, 1, 9, 8, 0, 1, 5, 4, 0, 1} << 1;
    }
    void latchOrder()
    {
        QFETCH(QList<int>, values);
        QFETCH(int, row);
        LatchValues v{};
        for (int i = 0; i < 10; ++i)
            v[size_t(i)] = values.at(i);
        QCOMPARE(firstInvertedLatchRow(v), row);
    }

    // Input names count in octal while codes run on in decimal from 128, so X007 is 135 and X010
    // is 136. Items are offset by one because item 0 is the blank entry for code 0: code 143 is
    // item 143 - 127 = 16. Codes outside 0 and 128..143 give -1.
    void runInputCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << 0 << "      ";
        QTest::newRow("X000") << 128 << 1 << "X000";
        QTest::newRow("X007") << 135 << 8 << "X007";
        QTest::newRow("X010") << 136 << 9 << "X010";
        QTest::newRow("X017") << 143 << 16 << "X017";
        QTest::newRow("beyond") << 144 << -1 << "";
        QTest::newRow("below") << 127 << -1 << "";
    }
    void runInputCodes()
    {
        QFETCH(int, code);
        QFETCH(int, item);
        QFETCH(QString, text);
        // The blank entry plus the sixteen inputs X000..X017.
        QCOMPARE(runInputItems().size(), 17);
        QCOMPARE(runInputItemOfCode(code), item);
        if (item >= 0) {
            QCOMPARE(runInputItems().at(item), text);
            QCOMPARE(runInputItemOfText(text), item);
        }
    }

    // The record stores the shown texts as numbers, the latch rows with their fixed
    // bounds, and reads back into the same section texts.
    void recordOfShownSettings()
    {
        Shown s;
        s.capacity = "16000";
        s.chunks = "2";
        s.points = "100";
        s.steps = "15000";
        // Row 3 takes the seventh and eighth values, 220 and 255, which are checked below as
        // latchRanges[3].
        s.latch = {500, 1023, 500, 999, 100, 199, 220, 255, 200, 511};
        s.runInput = "X010";
        const SystemParameter p = recordOf(s);
        QCOMPARE(p.capacity, 16000);
        QCOMPARE(p.chunkCount, 2);
        QCOMPARE(p.programSteps, 15000);
        QCOMPARE(p.latchRanges[3].areaName, QString("C"));
        QCOMPARE(p.latchRanges[3].latchStart, 220);
        QCOMPARE(p.latchRanges[3].upperBound, 255); // C 32-bit
        QCOMPARE(p.latchRanges[3].lowerBound, 200);
        QCOMPARE(p.runInput, QString("X010"));
        // The section order is capacity, blocks, points, steps, the ten latch values, then the RUN
        // input. This differs from the controller's list, where the blocks follow the latch values
        // and points and steps do not appear.
        QCOMPARE(sectionTexts(p, true),
                 QStringList({"16000", "2", "100", "15000", "500", "1023", "500", "999", "100",
                              "199", "220", "255", "200", "511", "X010"}));
        // With false as the second argument the capacity text comes out empty even though the
        // record holds 16000.
        QCOMPARE(sectionTexts(p, false).first(), QString());

        // Text that is empty or not a number is stored as 0.
        s.chunks = "";
        s.capacity = "abc";
        const SystemParameter blank = recordOf(s);
        QCOMPARE(blank.capacity, 0);
        QCOMPARE(blank.chunkCount, 0);
    }

    // A full list has 13 entries: capacity at 0, latch values at 1..10, block count at 11 and RUN
    // input code at 12. Points and steps are not sent, so they have to be worked out from capacity
    // and blocks.
    void controllerList_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<qint32>>("choices");
        QTest::addColumn<bool>("rz50");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("runInput");
        QTest::addColumn<bool>("fits");
        const QList<qint32> rz30{2000, 4000, 8000, 16000, 32000, 64000};
        QTest::newRow("RZ30 16000, two blocks, X010")
            << 64000 << rz30 << false << QStringList{"16000"} + kLatch + QStringList{"2", "136"}
            << 16000 << 100 << 15000 << "X010" << true;
        // Four blocks exceed the 3 that 2000 allows, so points and steps both become 0, yet the
        // record still matches the list it was read from.
        QTest::newRow("blocks beyond the capacity step")
            << 64000 << rz30 << false << QStringList{"2000"} + kLatch + QStringList{"4", "0"}
            << 2000 << 0 << 0 << "      " << true;
        // 128000 is not among the choices, so 32000 stays and the one block is shared out of it:
        // 50 points and 32000 - 500 = 31500 steps. The match then fails because the capacities
        // differ.
        QTest::newRow("capacity the model lacks keeps its own")
            << 32000 << rz30 << false << QStringList{"128000"} + kLatch + QStringList{"1", "0"}
            << 32000 << 50 << 31500 << "      " << false;
        // With the rz50 flag the record keeps 1024000 whatever capacity is reported, and the match
        // ignores that entry. 1024000 is no capacity step, so the 3 blocks give no points and all
        // of it stays program.
        QTest::newRow("RZ50 reports 128000")
            << 1024000 << QList<qint32>{1024000} << true
            << QStringList{"128000"} + kLatch + QStringList{"3", "128"} << 1024000 << 0 << 1024000
            << "X000" << true;
        QTest::newRow("RZ50 capacity not compared")
            << 1024000 << QList<qint32>{1024000} << true
            << QStringList{"1024000"} + kLatch + QStringList{"0", "0"} << 1024000 << 0 << 1024000
            << "      " << true;
        // Code 200 lies past 143, so it is taken as the blank input, and the match treats it as
        // blank too.
        QTest::newRow("unknown RUN input code")
            << 64000 << rz30 << false << QStringList{"64000"} + kLatch + QStringList{"0", "200"}
            << 64000 << 0 << 64000 << "      " << true;
    }
    void controllerList()
    {
        QFETCH(int, start);
        QFETCH(QList<qint32>, choices);
        QFETCH(bool, rz50);
        QFETCH(QStringList, list);
        QFETCH(int, capacity);
        QFETCH(int, points);
        QFETCH(int, steps);
        QFETCH(QString, runInput);
        QFETCH(bool, fits);
        // The record starts with no blocks, so any points expected below must come from the list.
        SystemParameter p = recordAt(start, 0);
        takeControllerList(p, list, choices, rz50);
        QCOMPARE(p.capacity, capacity);
        QCOMPARE(p.commentPoints, points);
        QCOMPARE(p.programSteps, steps);
        QCOMPARE(p.runInput, runInput);
        QCOMPARE(p.latchRanges[4].latchEnd, 511);
        QCOMPARE(matchesControllerList(p, list, rz50), fits);
        // From here one entry at a time is altered, and each change alone must break the match,
        // with the rz50 flag as well.
        QStringList changed = list;
        changed[3] = "600"; // S latch start
        QVERIFY(!matchesControllerList(p, changed, rz50));
        QStringList otherBlocks = list;
        otherBlocks[11] = QString::number(list.at(11).toInt() + 1);
        QVERIFY(!matchesControllerList(p, otherBlocks, rz50));
        // The first twelve entries are kept and a different code is appended; 0 stands in if the
        // list already held 131, so the replacement always differs.
        QStringList otherRun = list.mid(0, 12);
        otherRun << (list.value(12) == QLatin1String("131") ? "0" : "131"); // X003
        QVERIFY(!matchesControllerList(p, otherRun, rz50));
    }

    // A model change fits the settings to the new model, and a download refuses what the
    // model does not take: a capacity the model lacks becomes its largest choice with no
    // comment share; the comment blocks follow the capacity, every capacity of a
    // large-memory model allowing the 255 of the largest step; an inverted latch row is
    // refused and, fitted, takes the area's defaults.
    void fittedToTheModel_data()
    {
        QTest::addColumn<bool>("largeMemory");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<QList<int>>("latchM"); // start, end
        QTest::addColumn<QString>("outside");   // what firstOutside names, "" for nothing
        QTest::addColumn<QList<int>>("fitted"); // capacity, blocks, points, steps, M start, end
        const QList<int> latch{500, 1023};
        QTest::newRow("capacity kept")
            << false << 4000 << 5 << latch << "" << QList<int>{4000, 5, 250, 1500, 500, 1023};
        // The ten blocks are dropped along with the capacity, although 5000 steps for them would
        // fit in 16000.
        QTest::newRow("capacity the model lacks")
            << false << 64000 << 10 << latch << "capacity 64000 of 2000, 4000, 16000"
            << QList<int>{16000, 0, 0, 16000, 500, 1023};
        // An excess count falls to 0 rather than to the limit of 7, and the full 4000 steps return
        // to the program.
        QTest::newRow("blocks past the capacity")
            << false << 4000 << 8 << latch << "blocks 8 of 0~7"
            << QList<int>{4000, 0, 0, 4000, 500, 1023};
        // On a large-memory model blocks cost no program steps: 255 blocks give 12750 points and
        // the steps stay at 32000.
        QTest::newRow("large memory, 255 blocks at the smallest capacity")
            << true << 32000 << 255 << latch << ""
            << QList<int>{32000, 255, 12750, 32000, 500, 1023};
        QTest::newRow("large memory, 200 blocks at 64000")
            << true << 64000 << 200 << latch << ""
            << QList<int>{64000, 200, 10000, 64000, 500, 1023};
        QTest::newRow("large memory, 256 blocks")
            << true << 64000 << 256 << latch << "blocks 256 of 0~255"
            << QList<int>{64000, 0, 0, 64000, 500, 1023};
        // An inverted row is reported by its end value, 500, and both ends are replaced by the
        // defaults.
        QTest::newRow("latch inverted")
            << false << 4000 << 0 << QList<int>{600, 500} << "latch row 0 value 500 of 0~1023"
            << QList<int>{4000, 0, 0, 4000, 500, 1023};
        QTest::newRow("latch of one device") << false << 4000 << 0 << QList<int>{600, 600} << ""
                                             << QList<int>{4000, 0, 0, 4000, 600, 600};
        // Only the end lies outside here, so it is cut to 1023 and the start of 600 is kept,
        // unlike an inverted row.
        QTest::newRow("latch past the area")
            << false << 4000 << 0 << QList<int>{600, 1024} << "latch row 0 value 1024 of 0~1023"
            << QList<int>{4000, 0, 0, 4000, 600, 1023};
    }
    void fittedToTheModel()
    {
        QFETCH(bool, largeMemory);
        QFETCH(int, capacity);
        QFETCH(int, blocks);
        QFETCH(QList<int>, latchM);
        QFETCH(QString, outside);
        QFETCH(QList<int>, fitted);
        const ModelBounds bounds = largeMemory ? boundsOf({32000, 64000, 128000}, true)
                                               : boundsOf({2000, 4000, 16000}, false);
        // The record is filled by hand because recordAt would already zero the points and steps of
        // a count past the limit, and here fitToModel has to do that.
        SystemParameter p;
        p.capacity = capacity;
        p.chunkCount = blocks;
        p.commentPoints = blocks * 50;
        p.programSteps = largeMemory ? capacity : capacity - blocks * 500;
        // All rows start inside the bounds that boundsOf sets, so only row 0, overwritten next,
        // can be the latch row named.
        for (int row = 0; row < kLatchRowCount; ++row) {
            p.latchRanges[row].latchStart = 500;
            p.latchRanges[row].latchEnd = 1023;
        }
        p.latchRanges[0].latchStart = latchM.at(0);
        p.latchRanges[0].latchEnd = latchM.at(1);

        // This has to come before fitToModel, which changes the record in place. With nothing
        // outside, the text stays empty and equals the "" of the rows that fit.
        const Outside o = firstOutside(p, bounds);
        QString named;
        if (o.what == Outside::Capacity)
            named = QStringLiteral("capacity %1 of %2").arg(o.value).arg(o.allowed);
        else if (o.what == Outside::CommentBlocks)
            named = QStringLiteral("blocks %1 of %2").arg(o.value).arg(o.allowed);
        else if (o.what == Outside::Latch)
            named = QStringLiteral("latch row %1 value %2 of %3")
                        .arg(o.row)
                        .arg(o.value)
                        .arg(o.allowed);
        QCOMPARE(named, outside);

        fitToModel(p, bounds);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QList<int>{p.capacity, p.chunkCount, p.commentPoints, p.programSteps,
                             p.latchRanges[0].latchStart, p.latchRanges[0].latchEnd}),
                 fitted);
        // A fitted record must pass the same check that a download makes.
        QCOMPARE(firstOutside(p, bounds).what, Outside::None);
        QCOMPARE(chunkMaximumOf(bounds, p.capacity),
                 largeMemory ? 255 : chunkMaximum(indexOfCapacity(p.capacity)));
    }

    // A short list changes only what it holds and never matches.
    void shortControllerList()
    {
        SystemParameter p = recordAt(64000, 5);
        const SystemParameter before = p;
        // The list ends after the start of row 0, so the end of that row and the five blocks keep
        // their values.
        takeControllerList(p, {"64000", "600"}, {2000, 64000}, false);
        QCOMPARE(p.latchRanges[0].latchStart, 600);
        QCOMPARE(p.latchRanges[0].latchEnd, before.latchRanges[0].latchEnd);
        QCOMPARE(p.chunkCount, 5);
        // Capacity and ten latch values make 11 entries, without the block count and the RUN input
        // code.
        QVERIFY(!matchesControllerList(p, QStringList{"64000"} + kLatch, false));
        takeControllerList(p, {}, {2000, 64000}, false);
        QCOMPARE(p.capacity, 64000);
    }
};
TV_TEST_CLASS(TestSystemParameterRules)

#include "tst_systemparameterrules.moc"
