// The basic contacts and coils on the accumulator, the branch stack, edges, timers,
// counters, set and reset, pulses and master control.
#include "simbasic.h"
#include "simerrors.h"
#include "siminterpreter.h"
#include "simregistry.h"
#include "simtest.h"
#include "simtimer.h"
#include "testregistry.h"

#include <QTest>
#include <functional>

using namespace simtest;

namespace {

// Runs short ladder programs through the basic instructions and checks the devices, flags and
// error state they leave. Device states travel as text: apply() writes an input list, scan() sends
// the program's lines to the handlers, and read() turns probes back into the same text for one
// string comparison. Element numbers in that text are decimal, whereas X and Y operands in program
// lines are octal. The simulator state is global, so init() resets it before each test function
// and data row; within a row, devices that apply() does not name keep their values from scan to
// scan.
bool isWordLetter(const QString &l)
{
    return l == "D" || l == "SD" || l == "TV" || l == "CV" || l == "R";
}

// "X:0=1 D:5=7": device letter, element number, value.
void apply(const QString &assignments)
{
    // Skipping empty parts makes an empty input list a no-op. "32CV:210=-4" splits into letter
    // 32CV, element 210 and value -4; a number that does not parse becomes 0, so a typing error in
    // a row would write element 0 or the value 0.
    for (const QString &a : assignments.split(' ', Qt::SkipEmptyParts)) {
        const QString l = a.section(':', 0, 0);
        const int n = a.section(':', 1).section('=', 0, 0).toInt();
        const int v = a.section('=', 1).toInt();
        if (l == "32CV")
            setDword(l, n, v);
        else if (isWordLetter(l))
            setWord(l, n, v);
        else
            setBits(l, n, std::uint32_t(v));
    }
}

// Echoes each probe with its current value, joined by single spaces. Expected texts must use the
// same spacing and order, because callers compare whole strings.
QString read(const QString &probes)
{
    QStringList out;
    for (const QString &p : probes.split(' ', Qt::SkipEmptyParts)) {
        const QString l = p.section(':', 0, 0);
        const int n = p.section(':', 1).toInt();
        // The letter picks the access width: 32CV is read as a double word, the word letters as
        // words, and the rest as a bit. It must sort letters as apply() does, or a value would be
        // read back at another width than it was written.
        const int v = l == "32CV" ? dword(l, n) : isWordLetter(l) ? word(l, n) : int(bits(l, n));
        out << QStringLiteral("%1=%2").arg(p).arg(v);
    }
    return out.join(' ');
}

// Expected "X:0=1 Y:0=0" -> the probe list "X:0 Y:0".
QString probesOf(const QString &expected)
{
    // Only devices named in the expected text are probed, so a side effect on another device goes
    // unnoticed unless the row lists it.
    QStringList out;
    for (const QString &e : expected.split(' ', Qt::SkipEmptyParts))
        out << e.section('=', 0, 0);
    return out.join(' ');
}

} // namespace

class TestSimBasic : public QObject
{
    Q_OBJECT
private:
    // Runs the program for a number of scans with fixed inputs.
    void scan(const QStringList &program, int scans = 1)
    {
        // Inputs are not touched between the repeats, so a second scan shows a held condition
        // without a new edge.
        for (int i = 0; i < scans; ++i)
            dispatchLines(program);
    }

private slots:
    void initTestCase() { registerAllInstructionHandlers(); }
    // Qt Test calls this before every data row as well, which keeps coils, edge memory and timer
    // entries of one row out of the next.
    void init() { resetSimulator(); }

    void logic_data()
    {
        // Several rows preset a device to the opposite of the expected value, for instance Y:0=1
        // where 0 is expected. That way an instruction that writes nothing fails the row instead
        // of passing by luck.
        QTest::addColumn<QStringList>("program");
        QTest::addColumn<QString>("inputs");
        QTest::addColumn<QString>("expected");
        const QStringList series{"LD X0", "AND X7", "OUT Y0"};
        QTest::newRow("series on") << series << "X:0=1 X:7=1 Y:0=0"
                                   << "Y:0=1";
        QTest::newRow("series off") << series << "X:0=1 X:7=0 Y:0=1"
                                    << "Y:0=0";
        const QStringList inverted{"LDI X0", "ANI X1", "ORI X2", "OUT Y0"};
        // X2=1 makes the ORI contribute 0, so the 1 in Y0 can come only from LDI and ANI. The next
        // row turns this round: X0=1 breaks the series and X2=0 lets ORI alone supply the 1.
        QTest::newRow("LDI ANI") << inverted << "X:0=0 X:1=0 X:2=1"
                                 << "Y:0=1";
        QTest::newRow("ORI") << inverted << "X:0=1 X:1=0 X:2=0"
                             << "Y:0=1";
        QTest::newRow("ORI off") << inverted << "X:0=1 X:1=0 X:2=1"
                                 << "Y:0=0";
        const QStringList orb{"LD X0", "LD X7", "ORB", "OUT Y0"};
        QTest::newRow("ORB 01") << orb << "X:0=0 X:7=1"
                                << "Y:0=1";
        QTest::newRow("ORB 00") << orb << "X:0=0 X:7=0 Y:0=1"
                                << "Y:0=0";
        const QStringList anb{"LD X0", "LD X7", "ANB", "OUT Y0"};
        QTest::newRow("ANB 11") << anb << "X:0=1 X:7=1"
                                << "Y:0=1";
        QTest::newRow("ANB 10") << anb << "X:0=1 X:7=0 Y:0=1"
                                << "Y:0=0";
        QStringList nine;
        for (int i = 0; i < 9; ++i)
            nine << "LD X0";
        // Each ANB merges two pending results into one, so nine loads need eight of them to come
        // down to a single result.
        for (int i = 0; i < 8; ++i)
            nine << "ANB";
        nine << "OUT Y0";
        // The first load was shifted out: its place holds 0.
        QTest::newRow("nine loads") << nine << "X:0=1 Y:0=1"
                                    << "Y:0=0";
        QStringList eight = nine;
        eight.removeFirst();
        // Together with the removed first load this leaves eight loads and seven ANB, still
        // balanced. All eight results fit, so the same X0=1 now gives 1.
        eight.removeAt(eight.indexOf("ANB"));
        QTest::newRow("eight loads") << eight << "X:0=1"
                                     << "Y:0=1";
        const QStringList inv{"LD X0", "LD X7", "INV", "ANB", "OUT Y0"};
        // INV turns the 0 of X7 into 1 and discards the pending 1 of X0, so ANB combines 1 with 0.
        // Had the pending load survived, Y0 would be 1.
        QTest::newRow("INV drops pending") << inv << "X:0=1 X:7=0 Y:0=1"
                                           << "Y:0=0";
        QTest::newRow("INV") << QStringList{"LD X0", "INV", "OUT Y0"} << "X:0=0"
                             << "Y:0=1";
        const QStringList branches{"LD X0",  "MPS",    "AND X1", "OUT Y1", "MRD",
                                   "AND X2", "OUT Y2", "MPP",    "AND X3", "OUT Y3"};
        // MPS stores the result of X0, and MRD and MPP bring it back. Y3=1 although the branch
        // before it ended in 0 through X2, so the third branch starts from the stored value and
        // not from the last AND.
        QTest::newRow("branches") << branches << "X:0=1 X:1=1 X:2=0 X:3=1 Y:2=1"
                                  << "Y:1=1 Y:2=0 Y:3=1";
        QTest::newRow("branches off") << branches << "X:0=0 X:1=1 X:2=1 X:3=1"
                                      << "Y:1=0 Y:2=0 Y:3=0";
        // Operand Y17 is octal, 1*8+7 = 15, hence the probe Y:15. SM numbers are decimal in both
        // places.
        QTest::newRow("octal and SM") << QStringList{"LD SM8000", "OUT Y17"} << "SM:8000=1"
                                      << "Y:15=1";
        // An unknown letter reads as 0 and, as logic() checks, raises no error.
        QTest::newRow("bit of an unknown device") << QStringList{"LD Q0", "OUT Y0"} << "Y:0=1"
                                                  << "Y:0=0";
        // With X0=1 the LDI gives 0, so the second SET has a false condition and must leave M1
        // alone. The RST row checks the same with M1 preset to 1.
        QTest::newRow("SET") << QStringList{"LD X0", "SET M0", "LDI X0", "SET M1"} << "X:0=1"
                             << "M:0=1 M:1=0";
        QTest::newRow("RST") << QStringList{"LD X0", "RST M0", "LDI X0", "RST M1"}
                             << "X:0=1 M:0=1 M:1=1"
                             << "M:0=0 M:1=1";
        QTest::newRow("RST timer") << QStringList{"LD X0", "RST T3"} << "X:0=1 T:3=1 TV:3=9"
                                   << "T:3=0 TV:3=0";
        // C210 is a 32-bit counter, so its value is written and probed as a double word through
        // 32CV; the negative start value shows that both halves are cleared.
        QTest::newRow("RST counter")
            << QStringList{"LD X0", "RST C210"} << "X:0=1 C:210=1 32CV:210=-4"
            << "C:210=0 32CV:210=0";
        QTest::newRow("RST word") << QStringList{"LD X0", "RST D5"} << "X:0=1 D:5=77"
                                  << "D:5=0";
        // OUT after WDT and WDTP still sees the result of LD X0, so neither of them may change the
        // accumulator.
        QTest::newRow("WDT") << QStringList{"LD X0", "WDT", "WDTP", "OUT Y0"} << "X:0=1"
                             << "Y:0=1";
        // Master control: the coils of a block whose MC is off are written 0.
        const QStringList mc{"LD X1", "MC N0 M100", "LD X0", "OUT Y0", "MCR N0", "LD X0", "OUT Y1"};
        QTest::newRow("MC on") << mc << "X:1=1 X:0=1"
                               << "M:100=1 Y:0=1 Y:1=1";
        // M100 and Y0 start at 1 and must be actively written 0, although X0 is on. Behind MCR N0
        // the gate is gone and Y1 follows X0 again.
        QTest::newRow("MC off") << mc << "X:1=0 X:0=1 M:100=1 Y:0=1"
                                << "M:100=0 Y:0=0 Y:1=1";
        const QStringList nested{"LD X1",  "MC N0 M100", "LD X2", "MC N1 M101", "LD X0",
                                 "OUT Y0", "MCR N1",     "LD X0", "OUT Y1",     "MCR N0"};
        // MCR N1 closes only the inner block, so Y1 is governed by N0 alone and comes on.
        QTest::newRow("MC nested inner off") << nested << "X:1=1 X:2=0 X:0=1"
                                             << "M:100=1 M:101=0 Y:0=0 Y:1=1";
        // The inner MC sits under a closed gate: M101 is written 0 even though its own condition
        // X2 is on. Y1 is still inside N0 and stays off too.
        QTest::newRow("MC nested outer off") << nested << "X:1=0 X:2=1 X:0=1 M:101=1"
                                             << "M:100=0 M:101=0 Y:0=0 Y:1=0";
        // SET and RST do not consult the gate.
        QTest::newRow("SET under MC off")
            << QStringList{"LD X1", "MC N0 M100", "LD X0", "SET M5", "MCR N0"} << "X:1=0 X:0=1"
            << "M:5=1";
    }
    void logic()
    {
        QFETCH(QStringList, program);
        QFETCH(QString, inputs);
        QFETCH(QString, expected);
        ModelScope model;
        apply(inputs);
        scan(program);
        QCOMPARE(read(probesOf(expected)), expected);
        // A balanced program must leave no master control entry behind, as a leftover one would
        // gate the coils of the following scan.
        QCOMPARE(mcStackDepth(), 0);
        QCOMPARE(errorState(), kNoError);
    }

    // A prepared program runs the bit instructions in forms resolved at load; every scan
    // must leave what the handlers leave, line by line.
    void preparedMatchesHandlers_data()
    {
        // These rows hold no expected values. The run through the handlers supplies them, so a row
        // says only that both ways agree; what is correct is settled by the other tests.
        QTest::addColumn<QStringList>("program");
        QTest::addColumn<QString>("first");  // inputs of the first and third scans
        QTest::addColumn<QString>("second"); // inputs of the second and fourth scans
        QTest::addColumn<QString>("probes");
        const QStringList rung{"LD X0",     "AND M1",  "OR M2",   "ANI X3",  "OUT Y0", "LDI M4",
                               "ORI M5",    "AND X7",  "SET M10", "LD M10",  "LD X1",  "ORB",
                               "ANB",       "RST M11", "LD S0",   "OUT M12", "MPS",    "AND M3",
                               "OUT Y1",    "MRD",     "ANI X1",  "OUT Y3",  "MPP",    "OUT Y2",
                               "LD SM8000", "INV",     "OUT M20", "LD X1",   "OUT S3"};
        const QString rungProbes = "Y:0 Y:1 Y:2 Y:3 M:10 M:11 M:12 M:20 S:3";
        QTest::newRow("contacts, blocks and branches")
            << rung << "X:0=1 M:1=1 X:7=1 M:11=1 S:0=1 M:3=1"
            << "X:0=0 X:1=1 M:2=1 M:5=1" << rungProbes;
        QTest::newRow("contacts, blocks and branches off") << rung << "Y:0=1 M:4=0 M:12=1 SM:8000=1"
                                                           << "X:3=1 X:1=0 Y:2=1" << rungProbes;
        QTest::newRow("blocks") << QStringList{"LD X0",  "LD X1", "ANB",    "OUT Y0", "LD X0",
                                               "LDI X1", "ORB",   "OUT Y1", "LD X0",  "LD X1",
                                               "LD X2",  "ORB",   "ANB",    "OUT Y2"}
                                << "X:0=1 X:1=0 X:2=0"
                                << "X:0=0 X:1=1 X:2=1"
                                << "Y:0 Y:1 Y:2";
        // D8028 holds Z0. With Z0=2 the operands X0Z0, Y0Z0, M10Z0 and D5Z0 mean X2, Y2, M12 and
        // D7; the second scan sets Z0=0 and the same lines mean X0, Y0, M10 and D5. An index fixed
        // at load would fail here.
        QTest::newRow("indexed operands")
            << QStringList{"LD X0Z0",   "OUT Y0Z0", "LDI M1V1", "SET M10Z0", "LD X1",
                           "RST M11Z0", "RST D5Z0", "ORI X2Z0", "OUT Y7"}
            << "D:8028=2 D:8029=1 X:2=1 M:13=1 D:7=9 M:2=1"
            << "X:1=1 X:4=1 D:8028=0"
            << "Y:0 Y:2 Y:7 M:10 M:12 M:11 M:13 D:5 D:7";
        // X0 and X2 go 1, 0, 1, 0 over the four scans while X1 stays on, which gives rising edges
        // in scans one and three and falling edges in two and four.
        QTest::newRow("edges and pulses")
            << QStringList{"LDP X0",  "OUT Y0",  "LDF X0",  "OUT Y1",   "LD X1",
                           "ANDP X2", "OUT Y2",  "LD X1",   "ORF X2",   "OUT Y3",
                           "LDI X1",  "ORP X0",  "ANDF X2", "OUT Y4",   "LD X0",
                           "PLS M30", "PLF M31", "LD X1",   "PLS M32Z0"}
            << "X:0=1 X:1=1 X:2=1"
            << "X:0=0 X:2=0"
            << "Y:0 Y:1 Y:2 Y:3 Y:4 M:30 M:31 M:32";
        QTest::newRow("group contact and word reset")
            << QStringList{"LD K1X0", "OUT Y0", "LD X0", "RST D5", "RST T3", "RST K1M0"}
            << "X:0=1 D:5=77 T:3=1 M:0=1"
            << "X:0=0 D:5=5"
            << "Y:0 D:5 T:3 M:0";
        // X1 alternates 0 and 1, so the block is closed in the first and third scans and open in
        // the others, with X0 on throughout.
        QTest::newRow("coils under MC off")
            << QStringList{"LD X1",  "MC N0 M100", "LD X0",  "OUT Y0", "OUT Y1Z0", "SET M0",
                           "RST M1", "PLS M2",     "MCR N0", "LD X0",  "OUT Y5"}
            << "X:1=0 X:0=1 Y:0=1 Y:1=1 M:1=1"
            << "X:1=1"
            << "Y:0 Y:1 M:0 M:1 M:2 M:100 Y:5";
        // Timer values are written by hand, since the row tests the coils and not the passing of
        // time. Set values come both as constants and from D registers, and the last group repeats
        // the coils inside a master control block.
        QTest::newRow("timer and counter coils")
            << QStringList{"LD X0",     "OUT T0 K3", "OUT C0 K2",   "OUT C210 K3", "LD X1",
                           "OUT T1 D0", "OUT C1 D1", "OUT C211 D2", "LD X2",       "MC N0 M100",
                           "LD X0",     "OUT T2 K1", "OUT C2 K1",   "MCR N0"}
            << "X:0=1 X:1=1 X:2=1 TV:0=5 TV:1=2 D:0=2 D:1=1 D:2=0 CV:2=0"
            << "X:0=0 X:1=0 X:2=0 TV:2=4 T:2=1"
            << "T:0 TV:0 C:0 CV:0 C:210 32CV:210 T:1 TV:1 C:1 CV:1 C:211 T:2 TV:2 C:2";
        // X0 rises twice in four scans: enough for K1 and K2, but one short of the 3 that C5 takes
        // from Z0.
        QTest::newRow("counters counting")
            << QStringList{"LD X0", "OUT C0 K1", "OUT C210 K2", "OUT C5 Z0"} << "X:0=1 D:8028=3"
            << "X:0=0"
            << "C:0 CV:0 C:210 32CV:210 C:5 CV:5";
        // Z0=300 pushes X0Z0 and Y0Z0 out of range, then Z0=1 brings them back. The recorded error
        // codes have to agree as well as the devices.
        QTest::newRow("index past the area")
            << QStringList{"LD X0Z0", "OUT Y0", "LD X0", "OUT Y0Z0"} << "D:8028=300 X:0=1"
            << "D:8028=1"
            << "Y:0 Y:1";
    }
    void preparedMatchesHandlers()
    {
        QFETCH(QStringList, program);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, probes);
        ModelScope model;
        // The state after each scan: probes, accumulator, branch stack and error codes.
        const auto run = [&](const std::function<void()> &scanOnce) {
            // Both runs must start from the same state. Accumulator and branch stack are part of
            // the compared text, so values left by the handler run would show up as a false
            // difference.
            resetSimulator();
            logicAccumulator = 0;
            branchStack = 0;
            QStringList states;
            // The third and fourth scans repeat the inputs on top of what the first two left,
            // which brings out differences in edge memory, counts and latched bits.
            for (int i = 0; i < 4; ++i) {
                apply(i % 2 == 0 ? first : second);
                scanOnce();
                // One text per scan lets a failed list comparison name the scan by its index and
                // show which part differs.
                states << QStringLiteral("%1 acc=%2 stack=%3 errors=%4")
                              .arg(read(probes))
                              .arg(logicAccumulator)
                              .arg(branchStack)
                              .arg(errorCodes());
            }
            return states;
        };
        const QStringList byHandlers = run([&] { scan(program); });
        // Built once and run for all four scans, so anything that changes between scans, such as
        // an index register, has to be looked up while running.
        const SimProgram prepared(program, {});
        // QVERIFY leaves only the inner lambda when it fails. The remaining scans still run, but
        // the failure is already recorded.
        const QStringList byPreparedProgram =
            run([&] { QVERIFY(executeProgram(prepared, 0, QStringLiteral("MAIN"))); });
        QCOMPARE(byPreparedProgram, byHandlers);
    }

    void edgeContacts()
    {
        ModelScope model;
        // Four contacts watch X0 on different lines. Each keeps its own memory, so one line seeing
        // an edge does not use it up for the others.
        const QStringList program{"LDP X0",  "OUT Y0", "LDF X0", "OUT Y1", "LD X1",
                                  "ANDP X0", "OUT Y2", "LD X1",  "ORF X0", "OUT Y3"};
        apply("X:0=1 X:1=0");
        scan(program); // already on at the first evaluation: a rising edge
        QCOMPARE(read("Y:0 Y:1 Y:2 Y:3"), QStringLiteral("Y:0=1 Y:1=0 Y:2=0 Y:3=0"));
        // X0 is unchanged, so the edge contact is off again: an edge lasts for one evaluation.
        scan(program);
        QCOMPARE(read("Y:0 Y:1"), QStringLiteral("Y:0=0 Y:1=0"));
        apply("X:0=0");
        scan(program);
        // X1 is off, so Y3 can come only from the falling edge that ORF adds.
        QCOMPARE(read("Y:0 Y:1 Y:3"), QStringLiteral("Y:0=0 Y:1=1 Y:3=1"));
        scan(program);
        QCOMPARE(read("Y:1 Y:3"), QStringLiteral("Y:1=0 Y:3=0"));
        apply("X:0=1 X:1=1");
        scan(program);
        QCOMPARE(read("Y:0 Y:2"), QStringLiteral("Y:0=1 Y:2=1"));
        // The edge memory belongs to the instruction key: a reset forgets it.
        clearBasicPulseState();
        // X0 has not moved since the last scan; LDP fires only because its memory is gone.
        scan(program);
        QCOMPARE(read("Y:0"), QStringLiteral("Y:0=1"));
        // No falling edge at the first evaluation.
        clearBasicPulseState();
        apply("X:0=0");
        scan(program);
        QCOMPARE(read("Y:1"), QStringLiteral("Y:1=0"));
    }

    void pulses()
    {
        ModelScope model;
        const QStringList program{"LD X0", "PLS M0", "LD X0", "PLF M1"};
        apply("X:0=1");
        scan(program);
        QCOMPARE(read("M:0 M:1"), QStringLiteral("M:0=1 M:1=0"));
        // The second scan with X0 held must write M0 back to 0, or the pulse would last longer
        // than one scan.
        scan(program);
        QCOMPARE(read("M:0 M:1"), QStringLiteral("M:0=0 M:1=0"));
        apply("X:0=0");
        scan(program);
        QCOMPARE(read("M:0 M:1"), QStringLiteral("M:0=0 M:1=1"));
        scan(program);
        QCOMPARE(read("M:1"), QStringLiteral("M:1=0"));
        // Pulses ignore the gate.
        apply("X:0=1");
        // The closed gate is pushed directly, without an MC line. The program has no MCR to remove
        // it, so the test clears the stack itself.
        pushMcEntry(0, false);
        scan(program);
        clearMcStack();
        QCOMPARE(read("M:0"), QStringLiteral("M:0=1"));
    }

    void timerCoil()
    {
        ModelScope model;
        const QStringList program{"LD X0", "OUT T0 K50", "LD X0", "OUT T5 D10"};
        simulaterTimer *timer = simulaterTimer::instance();
        apply("X:0=1 D:10=3");
        scan(program);
        QCOMPARE(read("TO:0 T:0 TV:0"), QStringLiteral("TO:0=1 T:0=0 TV:0=0"));
        // The keys are the line indices of the two OUT lines, 1 and 3. The coil enters itself in
        // the timer under that key, so the same program must keep its line order for later scans
        // to find the entry.
        QCOMPARE(timer->timedInstructions("OUT").keys(), (QList<int>{1, 3}));
        QCOMPARE(timer->timedInstructions("OUT").value(1), (QStringList{"T0", "K50"}));
        // The test plays the part of the clock by writing the current values. T0 at 49 of 50 stays
        // off, while T5 at 3 of D10=3 comes on, so reaching the set value is enough.
        apply("TV:0=49 TV:5=3");
        scan(program);
        QCOMPARE(read("T:0 T:5"), QStringLiteral("T:0=0 T:5=1"));
        apply("TV:0=50");
        scan(program);
        QCOMPARE(read("T:0"), QStringLiteral("T:0=1"));
        // Condition off: coil memory, contact and value at once, entry removed.
        apply("X:0=0");
        scan(program);
        QCOMPARE(read("TO:0 T:0 TV:0 T:5 TV:5"),
                 QStringLiteral("TO:0=0 T:0=0 TV:0=0 T:5=0 TV:5=0"));
        QVERIFY(timer->timedInstructions("OUT").isEmpty());
        // Under a false gate only the contact is written 0; the entry stays.
        apply("X:0=1");
        scan(program);
        apply("T:0=1 TV:0=7");
        pushMcEntry(0, false);
        scan(QStringList{"LD X0", "OUT T0 K50"});
        clearMcStack();
        // The contact and the value 7 are both expected back at 0 under the closed gate, while the
        // coil memory TO0 stays 1.
        QCOMPARE(read("TO:0 T:0 TV:0"), QStringLiteral("TO:0=1 T:0=0 TV:0=0"));
        QCOMPARE(timer->timedInstructions("OUT").size(), 2);
    }

    void counter16()
    {
        ModelScope model;
        const QStringList program{"LD X0", "OUT C0 K3"};
        for (int edge = 1; edge <= 5; ++edge) {
            apply("X:0=1");
            scan(program, 2); // held on: one count only
            // The 16-bit counter stops at its set value: edges four and five leave it at 3.
            QCOMPARE(word("CV", 0), qMin(edge, 3));
            QCOMPARE(int(bits("C", 0)), edge >= 3 ? 1 : 0);
            apply("X:0=0");
            scan(program);
            // The off scan clears the coil memory, which is what lets the next on scan count as a
            // new edge.
            QCOMPARE(int(bits("CO", 0)), 0);
        }
        scan(QStringList{"LD X1", "RST C0"});
        // X1 is off, so RST leaves the count alone; the line after it repeats the reset with X1
        // on.
        QCOMPARE(word("CV", 0), 3);
        apply("X:1=1");
        scan(QStringList{"LD X1", "RST C0"});
        QCOMPARE(read("C:0 CV:0"), QStringLiteral("C:0=0 CV:0=0"));
    }

    void counter32()
    {
        ModelScope model;
        const QStringList program{"LD X0", "OUT C200 K-2"};
        apply("SM:8200=1");
        // With SM8200 on the counter runs -1, -2, -3, -4. The contact comes on at the set value -2
        // and stays on while the count moves further down.
        const int expectedContact[] = {0, 1, 1, 1};
        for (int edge = 1; edge <= 4; ++edge) {
            apply("X:0=1");
            scan(program);
            QCOMPARE(dword("32CV", 200), -edge);
            QCOMPARE(int(bits("C", 200)), expectedContact[edge - 1]);
            apply("X:0=0");
            scan(program);
        }
        // Counting up passes the set value without stopping; C235 always counts up.
        const QStringList up{"LD X0", "OUT C235 D0"};
        apply("D:0=2 D:1=0 SM:8235=1");
        for (int edge = 1; edge <= 3; ++edge) {
            apply("X:0=1");
            scan(up);
            apply("X:0=0");
            scan(up);
        }
        // Three edges give 3, one beyond the set value in D0. SM8235 is on but does not turn the
        // direction, and the contact stays on.
        QCOMPARE(dword("32CV", 235), 3);
        QCOMPARE(int(bits("C", 235)), 1);
    }

    // C200-C234 count down while their direction relay SM8200-SM8234 is on and up while it
    // is off; C235 and above always count up. The same by the handlers and by a prepared
    // program, whose coils are resolved at load.
    void counter32Directions_data()
    {
        QTest::addColumn<bool>("prepared");
        QTest::addColumn<int>("counter");
        QTest::addColumn<bool>("relay");
        QTest::addColumn<int>("counted"); // after three rising edges
        // Twenty rows: both ways of running, five counters and both relay states. 200, 217 and 234
        // cover the ends and middle of the reversible range, and 235 is the first counter outside
        // it.
        for (const bool prepared : {false, true})
            for (const int c : {200, 217, 234, 235, 255})
                for (const bool relay : {false, true})
                    QTest::addRow("%s, C%d, SM%d %s", prepared ? "prepared" : "handlers", c,
                                  8000 + c, relay ? "on" : "off")
                        << prepared << c << relay << (c <= 234 && relay ? -3 : 3);
    }
    void counter32Directions()
    {
        QFETCH(bool, prepared);
        QFETCH(int, counter);
        QFETCH(bool, relay);
        QFETCH(int, counted);
        ModelScope model;
        // K100 lies far from both possible results, 3 and -3, so the contact has to remain 0.
        const QStringList program{"LD X0", QStringLiteral("OUT C%1 K100").arg(counter)};
        // The program is resolved before the relay is written, so the direction has to be read at
        // run time.
        const SimProgram resolved(program, {});
        apply(QStringLiteral("SM:%1=%2").arg(8000 + counter).arg(relay ? 1 : 0));
        bool ran = true;
        for (int edge = 1; edge <= 3; ++edge) {
            for (const char *input : {"X:0=1", "X:0=0"}) {
                apply(QLatin1String(input));
                // The call stands before "&& ran" so that it is made even after an earlier
                // failure, and one failed scan is enough to make ran false.
                if (prepared)
                    ran = executeProgram(resolved, 0, QStringLiteral("MAIN")) && ran;
                else
                    scan(program);
            }
        }
        QVERIFY(ran);
        QCOMPARE(dword("32CV", counter), counted);
        QCOMPARE(int(bits("C", counter)), 0);
        QCOMPARE(errorState(), kNoError);
    }

    void stepTransferFlag()
    {
        ModelScope model;
        struct Case
        {
            QStringList program;
            bool before;
            bool after;
        };
        // Each case gives the program, the flag before it and the flag after it. SET and RST on a
        // step relay write the flag from their condition, on or off. SET M0 and OUT Y0 only raise
        // it: with a false condition a flag that was on stays on. RST M0 does not raise it.
        const Case cases[] = {
            {{"LD X0", "RST S20"}, false, true}, {{"LDI X0", "RST S20"}, true, false},
            {{"LD X0", "RST M0"}, false, false}, {{"LD X0", "SET M0"}, false, true},
            {{"LDI X0", "SET M0"}, true, true},  {{"LDI X0", "SET S3"}, true, false},
            {{"LD X0", "OUT Y0"}, false, true},  {{"LDI X0", "OUT Y0"}, true, true},
        };
        apply("X:0=1");
        for (const Case &c : cases) {
            setStepTransferFlag(c.before);
            scan(c.program);
            QVERIFY2(stepTransferRequested() == c.after, qPrintable(c.program.join(", ")));
        }
    }

    void stepRelayCoil()
    {
        ModelScope model;
        apply("S:30=1 X:0=0");
        setInsideStepLadder(true);
        setStepTransferFlag(true);
        // Inside a step ladder a false OUT on a step relay leaves S30 on and only drops the
        // transfer flag. Outside, the same lines below act as an ordinary coil and write 0.
        scan(QStringList{"LD X0", "OUT S30"});
        QCOMPARE(int(bits("S", 30)), 1);
        QVERIFY(!stepTransferRequested());
        setInsideStepLadder(false);
        scan(QStringList{"LD X0", "OUT S30"});
        QCOMPARE(int(bits("S", 30)), 0);
    }

    void stepOutputReset()
    {
        ModelScope model;
        simulaterTimer *timer = simulaterTimer::instance();
        apply("T:4=1 TV:4=30 TO:4=1 Y:2=1 M:9=1 SM:8100=1 CO:5=1");
        timer->addTimedInstruction("OUT", 7, {"T4", "K50"});
        resetStepOutput({"T4", "K50"}, 7, false); // stop only: value and contact stay
        QCOMPARE(read("T:4 TV:4 TO:4"), QStringLiteral("T:4=1 TV:4=30 TO:4=1"));
        QVERIFY(timer->timedInstructions("OUT").isEmpty());
        resetStepOutput({"Y2"}, 1, false);
        QCOMPARE(int(bits("Y", 2)), 1);
        // With the last argument true the outputs are cleared. For T4 that means contact, value
        // and coil memory together; for C5 the coil memory is what gets checked.
        for (const char *op : {"T4", "Y2", "M9", "SM8100", "C5"})
            resetStepOutput({QLatin1String(op)}, 1, true);
        QCOMPARE(read("T:4 TV:4 TO:4 Y:2 M:9 SM:8100 CO:5"),
                 QStringLiteral("T:4=0 TV:4=0 TO:4=0 Y:2=0 M:9=0 SM:8100=0 CO:5=0"));
    }

    void mcLevels()
    {
        ModelScope model;
        apply("X:0=1");
        // There is no MCR here, so the entry outlives the scan and the next calls find it on the
        // stack.
        scan(QStringList{"LD X0", "MC N0 M100"});
        QCOMPARE(mcStackDepth(), 1);
        QVERIFY(mcTopIsLevel(0));
        // The same level on top: nothing more is pushed.
        scan(QStringList{"LD X0", "MC N0 M100"});
        QCOMPARE(mcStackDepth(), 1);
        // The top entry is level 0, so an MCR for level 1 removes nothing.
        scan(QStringList{"MCR N1"});
        QCOMPARE(mcStackDepth(), 1);
        scan(QStringList{"MCR N0"});
        QCOMPARE(mcStackDepth(), 0);
    }
};

TV_TEST_CLASS(TestSimBasic)
#include "tst_basic.moc"
