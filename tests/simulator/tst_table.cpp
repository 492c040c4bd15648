// The table, limit and scaling family.
#include "siminterpreter.h"
#include "simlinecase.h"
#include "simtest.h"
#include "testregistry.h"

#include <QTest>

using namespace simtest;

namespace {
// Table for FDEL and FINS: D100 holds the number of entries, 3, and the entries 10, 20 and 30
// follow from D101.
const char kTable[] = "D100=3 D101=10 D102=20 D103=30";
// Four points for SCL, the count in D100 and then x and y in turn: (0,0), (10,100), (10,200),
// (20,300). The x value 10 occurs twice, which makes a vertical step in the curve.
const char kSteps[] = "D100=4 D101=0 D102=0 D103=10 D104=100 D105=10 D106=200 D107=20 D108=300";
} // namespace

// Both data tables share one row layout: row name, devices set beforehand, instruction line,
// devices expected afterwards and expected error code, with 0 for no error. An empty device list
// leaves the error code as the row's whole expectation. Rows that preset D10=9 and expect 9 back
// show that a refused instruction leaves its destination alone.
class TestSimTable : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase() { releaseCatalogueModel(); }

    // FDEL moves entry n to D0, closes the gap, zeroes the freed last word and lowers the count;
    // FINS opens a gap and raises it. BAND subtracts the bound that was passed: 15 - 10 = 5, and
    // -32768 - 1000 wraps to 31768. ZONE adds the first operand to a negative value and the second
    // to a positive one: -3 - 5 = -8 and 3 + 7 = 10, while zero stays zero.
    void tables_data()
    {
        // The table with the value to insert, 5, in D0. It is a named variable so that the
        // constData() pointers in the rows stay valid throughout the addLineRows call.
        const QByteArray withFive = QByteArray(kTable) + " D0=5";
        addLineRows({
            {"FDEL middle entry", kTable, "FDEL D0 D100 K2", "D0=20 D100=2 D101=10 D102=30 D103=0",
             0},
            {"FDEL last entry", kTable, "FDEL D0 D100 K3", "D0=30 D100=2 D103=0", 0},
            {"FDEL n 0", kTable, "FDEL D0 D100 K0", "", 6706},
            {"FDEL beyond count", kTable, "FDEL D0 D100 K4", "", 6706},
            {"FDEL empty table", "D100=0 D101=7", "FDEL D0 D100 K1", "", 6706},
            {"FDEL table past the area", "D7998=3", "FDEL D0 D7998 K1", "", 6706},
            {"FINS first position", withFive.constData(), "FINS D0 D100 K1",
             "D100=4 D101=5 D102=10 D103=20 D104=30", 0},
            {"FINS last position", withFive.constData(), "FINS D0 D100 K3", "D100=4 D103=5 D104=30",
             0},
            {"FINS append refused", withFive.constData(), "FINS D0 D100 K4", "", 6706},
            {"FINS empty table refused", "D100=0 D0=5", "FINS D0 D100 K1", "", 6706},
            {"FINS n 0", withFive.constData(), "FINS D0 D100 K0", "", 6706},
            {"FINS no room left", "D7996=3 D7997=10 D7998=20 D7999=30 D0=5", "FINS D0 D7996 K1", "",
             6706},
            {"LIMIT below", "D0=-5", "LIMIT K0 K100 D0 D10", "D10=0", 0},
            {"LIMIT above", "D0=150", "LIMIT K0 K100 D0 D10", "D10=100", 0},
            {"LIMIT inside", "D0=50", "LIMIT K0 K100 D0 D10", "D10=50", 0},
            {"LIMIT bounds crossed", "D0=50 D10=9", "LIMIT K100 K0 D0 D10", "D10=9", 6706},
            {"LIMIT HFFFF is 65535", "D0=-1", "LIMIT K0 HFFFF D0 D10", "D10=0", 0},
            {"LIMIT HFFFF no upper clamp", "D0=32767", "LIMIT K-5 HFFFF D0 D10", "D10=32767", 0},
            {"DLIMIT", "D0:d=200000", "DLIMIT K0 K100000 D0 D10", "D10:d=100000", 0},
            {"BAND edge", "D0=10 D10=9", "BAND K-10 K10 D0 D10", "D10=0", 0},
            {"BAND above", "D0=15", "BAND K-10 K10 D0 D10", "D10=5", 0},
            {"BAND below", "D0=-15", "BAND K-10 K10 D0 D10", "D10=-5", 0},
            {"BAND wraps", "D0=-32768", "BAND K1000 K2000 D0 D10", "D10=31768", 0},
            {"BAND bounds crossed", "D10=9", "BAND K10 K-10 D0 D10", "D10=9", 6706},
            {"DBAND", "D0:d=-200000", "DBAND K-100000 K100000 D0 D10", "D10:d=-100000", 0},
            {"ZONE negative", "D0=-3", "ZONE K-5 K7 D0 D10", "D10=-8", 0},
            {"ZONE zero", "D0=0 D10=9", "ZONE K-5 K7 D0 D10", "D10=0", 0},
            {"ZONE positive", "D0=3", "ZONE K-5 K7 D0 D10", "D10=10", 0},
            {"ZONE wraps", "D0=32767", "ZONE K-5 K1 D0 D10", "D10=-32768", 0},
            {"DZONE", "D0:d=-100000", "DZONE K-5 K7 D0 D10", "D10:d=-100005", 0},
        });
    }
    void tables() { checkLineRow(); }

    // SCL and DSCL take x and y in turn, while SCL2 and DSCL2 take a block of x values and then a
    // block of y values. In the SCL2 row x = 15 lies between (10,50) and (20,150), which gives 50
    // + 5 * 100 / 10 = 100.
    void scaling_data()
    {
        // The rounding rows fit adding 0.5 and then cutting toward zero: -50 becomes -49.5 and
        // then -49, and -5 becomes -4.5 and then -4. In the row beyond 32 bits the y difference,
        // -2147483648 - 2147483647, wraps to 1, so x = 2 yields 2147483648, one more than a signed
        // 32-bit word holds, and -2147483648 is expected.
        addLineRows({
            {"SCL middle", "D100=2 D101=0 D102=0 D103=10 D104=100", "SCL K5 D100 D10", "D10=50", 0},
            {"SCL -49.5 rounds to -49", "D100=2 D101=0 D102=0 D103=10 D104=-100", "SCL K5 D100 D10",
             "D10=-49", 0},
            {"SCL exact -5 gives -4", "D100=2 D101=0 D102=0 D103=10 D104=-10", "SCL K5 D100 D10",
             "D10=-4", 0},
            {"SCL before a step", kSteps, "SCL K5 D100 D10", "D10=100", 0},
            {"SCL at a step", kSteps, "SCL K10 D100 D10", "D10=200", 0},
            {"SCL after a step", kSteps, "SCL K15 D100 D10", "D10=250", 0},
            {"SCL at a step ending the table",
             "D100=3 D101=0 D102=0 D103=10 D104=100 D105=10 D106=200", "SCL K10 D100 D10",
             "D10=200", 0},
            // Three points at x = 10: the first segment reaching x decides.
            {"SCL at a repeated x takes the first segment",
             "D100=5 D101=0 D102=0 D103=10 D104=100 D105=10 D106=200 D107=10 D108=300 D109=20 "
             "D110=400",
             "SCL K10 D100 D10", "D10=200", 0},
            {"SCL above the last point", "D100=2 D101=0 D102=0 D103=10 D104=100 D10=9",
             "SCL K11 D100 D10", "D10=9", 6706},
            {"SCL below the first point", "D100=2 D101=0 D102=0 D103=10 D104=100 D10=9",
             "SCL K-1 D100 D10", "D10=9", 6706},
            {"SCL one point", "D100=1 D10=9", "SCL K0 D100 D10", "D10=9", 6706},
            {"SCL falling x", "D100=3 D101=0 D103=10 D105=5 D10=9", "SCL K12 D100 D10", "D10=9",
             6706},
            {"SCL table past the area", "D7996=2", "SCL K0 D7996 D10", "", 6706},
            {"SCL zero width is NaN", "D100=2 D101=0 D102=0 D103=0 D104=100 D10=9",
             "SCL K0 D100 D10", "D10=0", 0},
            {"DSCL zero width is NaN", "D100=2 D102:d=0 D104:d=0 D106:d=0 D108:d=100",
             "DSCL K0 D100 D10", "D10:d=-2147483648", 0},
            {"DSCL pairs", "D100=2 D102:d=0 D104:d=0 D106:d=100000 D108:d=200000",
             "DSCL K50000 D100 D10", "D10:d=100000", 0},
            // The wrapped difference of the y values makes the result leave 32 bits.
            {"DSCL result beyond 32 bits",
             "D100=2 D102:d=0 D104:d=2147483647 D106:d=2 D108:d=-2147483648", "DSCL K2 D100 D10",
             "D10:d=-2147483648", 0},
            {"SCL2 blocks", "D100=3 D101=0 D102=10 D103=20 D104=0 D105=50 D106=150",
             "SCL2 K15 D100 D10", "D10=100", 0},
            {"DSCL2 blocks", "D100:d=3 D102:d=0 D104:d=10 D106:d=20 D108:d=0 D110:d=50 D112:d=150",
             "DSCL2 K15 D100 D10", "D10:d=100", 0},
        });
    }
    void scaling() { checkLineRow(); }

    // A P form runs once per rising edge, and the end of a simulation run forgets the
    // edge: a condition already on at the first scan of the next run is a rising edge.
    void pulseMemoryClearedByReset()
    {
        useCatalogueModel(QStringLiteral("RZ30"));
        resetSimulator();
        const QStringList line{"SCL2P K5 D100 D10"};
        // The three SCL2P runs share this key, so they count as the same instruction; the LIMITP
        // run below takes another one and has an edge of its own.
        const int key = 777001;
        // Points (0,0) and (10,100) in block layout, with D101 and D103 left at zero, so x = 5
        // gives 50.
        const auto table = [] {
            setWord("D", 100, 2);
            setWord("D", 102, 10);
            setWord("D", 104, 100);
        };
        table();
        runLinesWithCondition(line, key);
        QCOMPARE(word("D", 10), 50);
        // Zeroing the result makes a second execution visible, since it would write 50 again.
        setWord("D", 10, 0);
        runLinesWithCondition(line, key);
        QCOMPARE(word("D", 10), 0); // held on: no edge
        resetSimulatorState();
        table();
        runLinesWithCondition(line, key);
        QCOMPARE(word("D", 10), 50);
        // The value 9 lies above the upper bound 5 and is clamped to it.
        runLinesWithCondition({"LIMITP K0 K5 K9 D10"}, key + 1);
        QCOMPARE(word("D", 10), 5);
        QCOMPARE(errorState(), kNoError);
    }
};

TV_TEST_CLASS(TestSimTable)
#include "tst_table.moc"
