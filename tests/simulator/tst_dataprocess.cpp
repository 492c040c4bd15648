// The data-processing family: exchange, swap, zone reset, bit count and test, mean, word
// sums, square roots, exponential and logarithms, packing and the annunciator.
#include "simbasic.h"
#include "simlinecase.h"
#include "simregistry.h"
#include "simtest.h"
#include "simtimer.h"
#include "testregistry.h"

#include <QTest>

using namespace simtest;

// Checks the data-processing instructions, mostly through table rows that set devices, run a line
// and compare devices and the error code. The rows pin down which counts are refused, what a
// failed line leaves untouched and which flags move. Behaviour that needs several executions or a
// special relay is written out step by step: the annunciator with a hand-stepped timer, the bit
// count with SM8004 on, and the pulse forms with their edge memory. There an off condition is made
// by setting logicAccumulator to 0 before dispatchLines.
class TestSimDataProcess : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase() { releaseCatalogueModel(); }

    // Swaps exchange the bytes inside each word, so DSWAP turns H12345678 into H34127856. SM8160
    // turns XCH into the same byte swap when one device is named twice; two different devices then
    // raise 6705 and keep their values.
    void exchangeAndReset_data()
    {
        // ZRST clears both ends and what lies between, but a start above its end clears the start
        // device alone. Ends of different kinds, or on either side of D8000 or C200, make the line
        // do nothing, without an error.
        addLineRows({
            {"SWAP", "D0:h=H1234", "SWAP D0", "D0:h=H3412", 0},
            {"DSWAP keeps the words in place", "D0:H=H12345678", "DSWAP D0", "D0:H=H34127856", 0},
            {"XCH", "D0=5 D1=7", "XCH D0 D1", "D0=7 D1=5", 0},
            {"XCH same operand", "D0=5", "XCH D0 D0", "D0=5", 0},
            {"XCH byte swap with SM8160", "SM8160=1 D0:h=H1234", "XCH D0 D0", "D0:h=H3412", 0},
            {"XCH two operands with SM8160", "SM8160=1 D0=5 D1=7", "XCH D0 D1", "D0=5 D1=7", 6705},
            {"DXCH", "D0:d=100000 D2:d=-3", "DXCH D0 D2", "D0:d=-3 D2:d=100000", 0},
            {"DXCH as DSWAP with SM8160", "SM8160=1 D0:H=H12345678", "DXCH D0 D0", "D0:H=H34127856",
             0},
            {"ZRST words", "D9=1 D10=1 D15=2 D20=3 D21=4", "ZRST D10 D20",
             "D9=1 D10=0 D15=0 D20=0 D21=4", 0},
            {"ZRST reversed clears the first only", "D10=1 D15=2 D20=3", "ZRST D20 D10",
             "D10=1 D15=2 D20=0", 0},
            {"ZRST bits", "M0=1 M5=1 M6=1", "ZRST M0 M5", "M0=0 M5=0 M6=1", 0},
            {"ZRST word to bit", "D0=1 M0=1", "ZRST D0 M10", "D0=1 M0=1", 0},
            {"ZRST across 8000", "D7990=1", "ZRST D7990 D8010", "D7990=1", 0},
            {"ZRST 16 to 32-bit counter", "C199=1", "ZRST C199 C200", "C199=1", 0},
            {"ZRST 32-bit counters clears both",
             "C200:d=70000 C201:d=-5 C200:b=1 C201:b=1 C202:d=9", "ZRST C200 C201",
             "C200:d=0 C201:d=0 C200:b=0 C201:b=0 C202:d=9", 0},
            {"ZRST timers clears contacts and values", "T0:b=1 T0=5 T1:b=1 T2:b=1 T2=6",
             "ZRST T0 T1", "T0:b=0 T0=0 T1:b=0 T2:b=1 T2=6", 0},
        });
    }
    void exchangeAndReset() { checkLineRow(); }

    // MEAN divides by the number of values it could read: R32766=2 and R32767=4 with K3 give 6 / 2
    // = 3, along with 6706. WSUM past the area writes nothing instead. BON ignores a bit number
    // outside the word and raises no error.
    void countsAndSums_data()
    {
        // DWSUM writes a 64-bit result: twice 2147483647 is 4294967294, whose low half reads as -2
        // and whose high half is 0. It therefore needs four words, and a destination at D7997 is
        // refused because the fourth would be D8000. MEAN on K4M0 steps 16 bits per value: M0
        // gives 1, M16 and M17 give 3, and the mean is 2.
        addLineRows({
            {"SUM of 0 sets the zero flag", "D10=9", "SUM D0 D10", "D10=0 SM8020=1", 0},
            {"SUM of -1", "D0=-1", "SUM D0 D10", "D10=16", 0},
            {"DSUM of -1", "D0:d=-1", "DSUM D0 D10", "D10:d=32", 0},
            {"SUM constant", "SM8020=1", "SUM H0F0F D10", "D10=8 SM8020=0", 0},
            {"BON bit set", "D0:h=H0010", "BON D0 M0 K4", "M0=1", 0},
            {"BON bit clear", "D0:h=H0010 M0=1", "BON D0 M0 K3", "M0=0", 0},
            {"BON bit 15 set", "D0:h=H8000", "BON D0 M0 K15", "M0=1", 0},
            {"BON bit 15 clear", "D0:h=H7FFF M0=1", "BON D0 M0 K15", "M0=0", 0},
            {"BON n 16 ignored", "D0=-1", "BON D0 M0 K16", "M0=0", 0},
            {"BON n -1 ignored", "D0=-1", "BON D0 M0 K-1", "M0=0", 0},
            {"DBON n 31", "D0:H=H80000000", "DBON D0 M0 K31", "M0=1", 0},
            {"MEAN", "D0=1 D1=2 D2=4", "MEAN D0 D10 K3", "D10=2", 0},
            {"MEAN truncates toward zero", "D0=-1 D1=-2", "MEAN D0 D10 K2", "D10=-1", 0},
            {"MEAN n 0", "D10=9", "MEAN D0 D10 K0", "D10=9", 6706},
            {"MEAN n 65", "D10=9", "MEAN D0 D10 K65", "D10=9", 6706},
            {"MEAN n 64", "D0=64 D10=9", "MEAN D0 D10 K64", "D10=1", 0},
            {"MEAN third value past the area", "R32766=2 R32767=4 D10=9", "MEAN R32766 D10 K3",
             "D10=3", 6706},
            {"MEAN of a digit group", "M0=1 M16=1 M17=1", "MEAN K4M0 D10 K2", "D10=2", 0},
            {"DMEAN", "D0:d=100000 D2:d=200000", "DMEAN D0 D10 K2", "D10:d=150000", 0},
            {"WSUM", "D0=32767 D1=32767 D2=32767", "WSUM D0 D10 K3", "D10:d=98301", 0},
            {"WSUM n 0", "D10=9", "WSUM D0 D10 K0", "D10=9", 6706},
            {"WSUM past the area", "D10=9", "WSUM D7998 D10 K3", "D10=9", 6706},
            {"DWSUM to 64 bits", "D0:d=2147483647 D2:d=2147483647", "DWSUM D0 D10 K2",
             "D10:d=-2 D12:d=0", 0},
            {"DWSUM negative", "D0:d=-1 D2:d=-2", "DWSUM D0 D10 K2", "D10:d=-3 D12:d=-1", 0},
            {"DWSUM destination past the area", "D0:d=1", "DWSUM D0 D7997 K1", "D7997=0", 6706},
        });
    }
    void countsAndSums() { checkLineRow(); }

    // Integer roots drop the fraction and report it in SM8021: 10 gives 3 with the flag on, 16
    // gives 4 with it off. A negative source raises 6706 and leaves the result and both flags
    // alone. DESQR sets SM8020 for zero but does not clear it for other values, unlike SUM.
    void mathematics_data()
    {
        // DEXP E88.8 exceeds the largest 32-bit float and E-88.0 falls below the smallest normal
        // one; both raise 6706 and keep the old 7.
        addLineRows({
            {"SQR inexact", "D0=10", "SQR D0 D10", "D10=3 SM8021=1", 0},
            {"SQR exact", "D0=16 SM8021=1", "SQR D0 D10", "D10=4 SM8021=0", 0},
            {"SQR of 0", "D10=9", "SQR D0 D10", "D10=0 SM8020=1", 0},
            {"SQR negative", "D0=-1 D10=9 SM8020=1 SM8021=1", "SQR D0 D10",
             "D10=9 SM8020=1 SM8021=1", 6706},
            {"DSQR largest", "D0:d=2147483647", "DSQR D0 D10", "D10:d=46340 SM8021=1", 0},
            {"DESQR", "", "DESQR E2.0 D10", "D10:f=1.4142135", 0},
            {"DESQR of 0 sets the zero flag", "", "DESQR E0 D10", "D10:f=0 SM8020=1", 0},
            {"DESQR of -0 sets the zero flag", "", "DESQR E-0 D10", "SM8020=1", 0},
            {"DESQR negative", "D10:f=7", "DESQR E-1.0 D10", "D10:f=7", 6706},
            {"DESQR keeps the zero flag", "SM8020=1", "DESQR K4 D10", "D10:f=2 SM8020=1", 0},
            {"DEXP base 2.71828", "", "DEXP E1.0 D10", "D10:f=2.71828", 0},
            {"DEXP of 0", "", "DEXP E0 D10", "D10:f=1", 0},
            {"DEXP overflow", "D10:f=7", "DEXP E88.8 D10", "D10:f=7", 6706},
            {"DEXP below normal", "D10:f=7", "DEXP E-88.0 D10", "D10:f=7", 6706},
            {"DLOGE of 1", "D10:f=7", "DLOGE E1.0 D10", "D10:f=0", 0},
            {"DLOGE of 0", "D10:f=7", "DLOGE E0 D10", "D10:f=7", 6706},
            {"DLOGE negative", "D10:f=7", "DLOGE E-1.0 D10", "D10:f=7", 6706},
            {"DLOG10", "", "DLOG10 E1000.0 D10", "D10:f=3", 0},
            {"DLOG10 of K100", "", "DLOG10 K100 D10", "D10:f=2", 0},
            {"DLOG10 of a device", "D0:f=0.01", "DLOG10 D0 D10", "D10:f=-2", 0},
        });
    }
    void mathematics() { checkLineRow(); }

    void packing_data()
    {
        // WTOB takes the low byte first, so H3412 H7856 with K3 gives H12, H34, H56. BTOW reverses
        // this, drops the high byte of each source word and fills an odd last byte with 0. UNI
        // packs the low four bits of up to four words, lowest digit first, and zeroes the unused
        // digits. A count of 0 does nothing, while a negative one raises 6706.
        addLineRows({
            {"WTOB odd count", "D0:h=H3412 D1:h=H7856 D13=9", "WTOB D0 D10 K3",
             "D10:h=H0012 D11:h=H0034 D12:h=H0056 D13=9", 0},
            {"WTOB n 0", "D0=1 D10=9", "WTOB D0 D10 K0", "D10=9", 0},
            {"WTOB n -1", "D10=9", "WTOB D0 D10 K-1", "D10=9", 6706},
            {"WTOB destination past the area", "", "WTOB D0 D7998 K3", "D7998=0", 6706},
            {"BTOW odd count", "D0:h=H0012 D1:h=HFF34 D2:h=H0056", "BTOW D0 D10 K3",
             "D10:h=H3412 D11:h=H0056", 0},
            {"BTOW n 0", "D10=9", "BTOW D0 D10 K0", "D10=9", 0},
            {"BTOW n -1", "D10=9", "BTOW D0 D10 K-1", "D10=9", 6706},
            {"UNI", "D0:h=H0001 D1:h=H00F2 D2:h=H0003 D10=-1", "UNI D0 D10 K3", "D10:h=H0321", 0},
            {"UNI n 5", "D10=9", "UNI D0 D10 K5", "D10=9", 6706},
            {"UNI n -1", "D10=9", "UNI D0 D10 K-1", "D10=9", 6706},
            {"UNI n 0", "D10=9", "UNI D0 D10 K0", "D10=9", 0},
            {"DIS", "D0:h=H4321 D10=-1 D13=9", "DIS D0 D10 K3", "D10=1 D11=2 D12=3 D13=9", 0},
            {"DIS n 5", "D10=9", "DIS D0 D10 K5", "D10=9", 6706},
            {"DIS past the area", "D0=1", "DIS D0 D7998 K3", "D7998=0", 6706},
        });
    }
    void packing() { checkLineRow(); }

    void annunciator_data()
    {
        // With SM8049 on, SM8048 tells that a relay is on and SD8049 holds the lowest such number.
        // ANS refreshes both even before its own time is up, which is why the unfinished row
        // reports 950. ANR resets one relay per execution, the lowest first, and then moves SD8049
        // on to the next.
        addLineRows({
            {"ANS with m 0 sets at once", "SM8049=1", "ANS T0 K0 S900",
             "T0:b=1 S900=1 SM8048=1 SD8049=900", 0},
            {"ANS without monitoring", "", "ANS T0 K0 S901", "T0:b=1 S901=1 SM8048=0 SD8049=0", 0},
            {"ANS T200 does nothing", "", "ANS T200 K0 S900", "S900=0", 0},
            {"ANS S899 does nothing", "", "ANS T0 K0 S899", "S899=0 T0:b=0", 0},
            {"ANS not yet", "SM8049=1 S950=1", "ANS T0 K20 S900", "S900=0 SM8048=1 SD8049=950", 0},
            {"ANR resets the lowest", "SM8049=1 S905=1 S950=1", "ANR",
             "S905=0 S950=1 SM8048=1 SD8049=950", 0},
            {"ANR twice", "SM8049=1 S905=1 S950=1", "ANR;ANR", "S905=0 S950=0 SM8048=0 SD8049=0",
             0},
            {"ANR with none on", "SD8049=7 SM8048=1", "ANR", "SD8049=7 SM8048=1", 0},
        });
    }
    void annunciator() { checkLineRow(); }

    // ANS registers with the timer while its condition is on; the timer counts the current
    // value every 100 ms and the next execution after m turns S on. An off condition
    // withdraws the entry and zeroes the value but leaves the relay.
    void annunciatorThroughTheTimer()
    {
        useCatalogueModel(QStringLiteral("RZ30"));
        simulaterTimer *timer = simulaterTimer::instance();
        // Ticks now come from the calls below, so the counts do not depend on real time.
        timer->setHandStepped(true);
        timer->setScanningProbe([] { return true; });
        setBits("SM", 8049, 1);
        const QStringList line{"ANS T0 K20 S900"};
        runLinesWithCondition(line, 3);
        QCOMPARE(timer->timedInstructions("ANS").keys(), QList<int>{3});
        // Ten ticks make one count, so 190 ticks give 19, one short of the K20 preset.
        for (int tick = 0; tick < 190; ++tick)
            timer->onTimtOut();
        runLinesWithCondition(line, 3);
        QCOMPARE(word("TV", 0), 19);
        QCOMPARE(bits("S", 900), 0u);
        for (int tick = 0; tick < 10; ++tick)
            timer->onTimtOut();
        runLinesWithCondition(line, 3);
        QCOMPARE(word("TV", 0), 20);
        QCOMPARE(bits("T", 0), 1u);
        QCOMPARE(bits("S", 900), 1u);
        QCOMPARE(bits("SM", 8048), 1u);
        QCOMPARE(word("SD", 8049), 900);
        // An accumulator of 0 is the off condition; running the line is what withdraws the entry.
        logicAccumulator = 0;
        dispatchLines(line, 3);
        QVERIFY(timer->timedInstructions("ANS").isEmpty());
        QCOMPARE(word("TV", 0), 0);
        QCOMPARE(bits("S", 900), 1u);
        QCOMPARE(errorState(), kNoError);
        // The timer is a shared instance, so the probe and the hand stepping would otherwise carry
        // over into later tests.
        timer->setScanningProbe({});
        timer->setHandStepped(false);
        resetSimulator();
    }

    // SUM reads the error relay itself: with SM8004 on a zero source clears the zero flag.
    void bitCountWithTheErrorRelay()
    {
        useCatalogueModel(QStringLiteral("RZ30"));
        setBits("SM", 8020, 1);
        setBits("SM", 8004, 1);
        setWord("D", 10, 9);
        runLinesWithCondition({"SUM D0 D10"});
        QCOMPARE(word("D", 10), 0);
        QCOMPARE(bits("SM", 8020), 0u);
        setBits("SM", 8004, 0);
        // DSUM reads D0 and D1, both still 0, so with SM8004 off the zero flag comes on.
        runLinesWithCondition({"DSUM D0 D10"});
        QCOMPARE(bits("SM", 8020), 1u);
    }

    // The P forms of both halves share one edge memory, which a reset empties.
    void pulseForms()
    {
        useCatalogueModel(QStringLiteral("RZ30"));
        setWord("D", 0, 16);
        // The condition stays on for three runs, so INCP counts a single edge and D2 ends at 1.
        for (int i = 0; i < 3; ++i)
            runLinesWithCondition({"SWAPP D1", "INCP D2"}, 10);
        QCOMPARE(word("D", 2), 1);
        setWord("D", 1, 0x0102);
        runLinesWithCondition({"SQRP D0 D3"}, 10);
        QCOMPARE(word("D", 3), 0); // key 10 is held on: no edge for the family
        QCOMPARE(word("D", 1), 0x0102);
        // A run with the condition off re-arms key 10, so the next SQRP sees an edge and writes
        // the root of 16.
        logicAccumulator = 0;
        dispatchLines({"SQRP D0 D3"}, 10);
        runLinesWithCondition({"SQRP D0 D3"}, 10);
        QCOMPARE(word("D", 3), 4);
        // No off run is needed after this: with the edge memory empty, a condition that is still
        // on counts as a new edge.
        clearFamilyPulseStates();
        runLinesWithCondition({"SWAPP D1"}, 10);
        QCOMPARE(word("D", 1), 0x0201);
    }
};

TV_TEST_CLASS(TestSimDataProcess)
#include "tst_dataprocess.moc"
