// The alternation and sorting family.
#include "simbasic.h"
#include "simlinecase.h"
#include "simtest.h"
#include "testregistry.h"

#include <QTest>

using namespace simtest;

// Single-scan behaviour is covered by the table, while acrossScans() covers what depends on edge
// memory and on a sort's state between scans.
class TestSimAltSort : public QObject
{
    Q_OBJECT
private slots:
    // Runs after the last test of the class, so the loaded model serves all rows before it is
    // dropped.
    void cleanupTestCase() { releaseCatalogueModel(); }

    void altSort_data()
    {
        // SORT takes the source table, the row count m1, the column count m2, the target table and
        // the key column n, with columns stored one after another. Sorting by column 2 in the
        // second SORT row, the keys 9 7 8 put the rows in the order 2, 3, 1, so column 1 becomes 2
        // 3 1. With overlapping tables the result must come from the original source: a plain
        // forward copy from D0 to D1 would spread the 3. In the 32-row case 30 zeros come first,
        // which puts 1 and 2 in D1030 and D1031.
        addLineRows({
            {"ALT off to on", "", "ALT M0", "M0=1", 0},
            {"ALT on to off", "Y7=1", "ALT Y7", "Y7=0", 0},
            {"ALT three scans invert three times", "", "ALT M0;ALT M0;ALT M0", "M0=1", 0},
            {"ALT refused bit", "", "ALT M99999", "", 6706},
            // m1 = 3 rows, m2 = 2 columns: column 1 is D0-D2, column 2 D3-D5.
            {"SORT ascending by column 1", "D0=3 D1=1 D2=2 D3=30 D4=10 D5=20",
             "SORT D0 K3 K2 D10 K1", "D10=1 D11=2 D12=3 D13=10 D14=20 D15=30 SM8029=1", 0},
            {"SORT by column 2", "D0=1 D1=2 D2=3 D3=9 D4=7 D5=8", "SORT D0 K3 K2 D10 K2",
             "D10=2 D11=3 D12=1 D13=7 D14=8 D15=9 SM8029=1", 0},
            {"SORT signed keys", "D0=1 D1=-1", "SORT D0 K2 K1 D10 K1", "D10=-1 D11=1 SM8029=1", 0},
            {"SORT equal keys are not kept in order", "D0=2 D1=2 D2=1 D3=10 D4=20 D5=30",
             "SORT D0 K3 K2 D10 K1", "D10=1 D11=2 D12=2 D13=30 D14=20 D15=10 SM8029=1", 0},
            {"SORT one row copies", "D0=5 D1=6", "SORT D0 K1 K2 D10 K2", "D10=5 D11=6 SM8029=1", 0},
            {"SORT in place", "D0=3 D1=1 D2=2", "SORT D0 K3 K1 D0 K1", "D0=1 D1=2 D2=3 SM8029=1",
             0},
            {"SORT overlapping tables", "D0=3 D1=1 D2=2", "SORT D0 K3 K1 D1 K1",
             "D0=3 D1=1 D2=2 D3=3 SM8029=1", 0},
            {"SORT device sizes", "D0=2 D1=1 D20=2 D21=1 D22=1", "SORT D0 D20 D21 D10 D22",
             "D10=1 D11=2 SM8029=1", 0},
            {"SORT 32 by 6 is the largest", "D0=2 D1=1", "SORT D0 K32 K6 D1000 K1",
             "D1000=0 D1030=1 D1031=2 SM8029=1", 0},
            {"SORT m1 33", "D0=2 D1=1", "SORT D0 K33 K1 D10 K1", "", 6706},
            {"SORT m1 0", "D0=2 D1=1", "SORT D0 K0 K1 D10 K1", "", 6706},
            {"SORT m2 7", "D0=2 D1=1", "SORT D0 K2 K7 D10 K1", "", 6706},
            {"SORT n 0", "D0=2 D1=1", "SORT D0 K2 K1 D10 K0", "", 6706},
            {"SORT n beyond m2", "D0=2 D1=1", "SORT D0 K2 K2 D10 K3", "", 6706},
            {"SORT device m1 -1", "D0=2 D1=1 D20=-1", "SORT D0 D20 K1 D10 K1", "", 6706},
            {"SORT done does nothing", "D0=2 D1=1 SM8029=1", "SORT D0 K2 K1 D10 K1", "", 0},
            {"SORT second in a scan waits", "D0=2 D1=1 D20=4 D21=3",
             "SORT D0 K2 K1 D10 K1;SORT D20 K2 K1 D30 K1", "D10=1 D11=2 SM8029=1", 0},
            {"SORT2 ascending without SM8165", "D0=1 D1=3 D2=2", "SORT2 D0 K3 K1 D10 K1",
             "D10=1 D11=2 D12=3 SM8029=1", 0},
            {"SORT2 descending with SM8165", "SM8165=1 D0=1 D1=3 D2=2", "SORT2 D0 K3 K1 D10 K1",
             "D10=3 D11=2 D12=1 SM8029=1", 0},
            {"SORT ignores SM8165", "SM8165=1 D0=1 D1=3 D2=2", "SORT D0 K3 K1 D10 K1",
             "D10=1 D11=2 D12=3 SM8029=1", 0},
        });
    }
    // Qt calls altSort_data() first and then this once for every row it added.
    void altSort() { checkLineRow(); }

    // ALTP inverts once per rising edge; a sort with its condition held sorts once, and
    // again after one scan with the condition off.
    void acrossScans()
    {
        useCatalogueModel(QStringLiteral("RZ30"));
        resetSimulator();
        // All three scans use key 7, so only the first is a rising edge and M0 ends at 1 rather
        // than being inverted three times.
        for (int i = 0; i < 3; ++i)
            runLinesWithCondition({"ALTP M0"}, 7);
        QCOMPARE(bits("M", 0), 1u);
        logicAccumulator = 0;
        // dispatchLines() is used for the scan with the condition off, because
        // runLinesWithCondition() would set the accumulator back to 1. The same key must be kept,
        // or the edge memory of the ALTP above would not be the one re-armed.
        dispatchLines({"ALTP M0"}, 7);
        runLinesWithCondition({"ALTP M0"}, 7);
        QCOMPARE(bits("M", 0), 0u);

        setWord("D", 0, 2);
        setWord("D", 1, 1);
        runLinesWithCondition({"SORT D0 K2 K1 D10 K1"});
        QCOMPARE(word("D", 10), 1);
        // A repeated sort would now move this 0 into D10, so the check below can tell whether the
        // held condition sorts again.
        setWord("D", 0, 0);
        runLinesWithCondition({"SORT D0 K2 K1 D10 K1"});
        QCOMPARE(word("D", 10), 1); // done: the changed table is left alone
        logicAccumulator = 0;
        dispatchLines({"SORT D0 K2 K1 D10 K1"});
        // The scan with the condition off clears the done flag but leaves the result table as it
        // was.
        QCOMPARE(bits("SM", 8029), 0u);
        QCOMPARE(word("D", 10), 1);
        runLinesWithCondition({"SORT D0 K2 K1 D10 K1"});
        // The new rising condition sorts the changed table 0, 1, so the value set earlier finally
        // arrives.
        QCOMPARE(word("D", 10), 0);
        QCOMPARE(bits("SM", 8029), 1u);
        QCOMPARE(errorState(), kNoError);
    }
};

TV_TEST_CLASS(TestSimAltSort)
#include "tst_altsort.moc"
