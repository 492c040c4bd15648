// One scan of an instruction list: program flow, blocks, calls, loops and the program
// errors the walk reports.
#include "simbasic.h"
#include "simdevicememory.h"
#include "simerrors.h"
#include "siminterpreter.h"
#include "simregistry.h"
#include "simtest.h"
#include "testregistry.h"

#include <QTest>

using namespace simtest;

namespace {

// Runs small instruction lists through single scans and compares how often lines ran, which
// outputs are on and which errors were recorded. run() first lets checkProgramStructure look at
// the list and then executes it as MAIN; some methods call executeProgram directly to scan again
// or to use another program name. Three handlers, registered once for the class, count, stop or
// clear D0 from inside a list. The counter, the run flag, the abort request and the subroutine
// names are shared, so init sets them afresh before each test.
int g_count = 0;

// An application-like instruction that counts its executions with its condition on.
void countHandler(QStringList, int)
{
    if (logicAccumulator & 1)
        ++g_count;
}

// A stop request arriving while the line runs.
void stopHandler(QStringList, int)
{
    setInterpreterRunFlag(false);
}

// Changes D0 from inside a loop body, so a FOR D0 that looked at D0 again would end early.
void clearD0Handler(QStringList, int)
{
    setWord("D", 0, 0);
}

} // namespace

class TestSimInterpreter : public QObject
{
    Q_OBJECT
private:
    // Returns the result of the execution alone. A structure fault shows in the error state and
    // does not by itself keep the list from running.
    bool run(const QStringList &program)
    {
        checkProgramStructure(program);
        return executeProgram(program, 0, QStringLiteral("MAIN"));
    }

private slots:
    void initTestCase()
    {
        registerAllInstructionHandlers();
        registerInstructionHandler("TESTCOUNT", countHandler);
        registerInstructionHandler("TESTSTOP", stopHandler);
        registerInstructionHandler("TESTCLRD0", clearD0Handler);
    }
    void init()
    {
        g_count = 0;
        setSimulatorSubroutineNames({});
        requestScanAbort(false);
        // executeProgram runs nothing when it finds this flag off, so a stop left over from
        // another test would empty the next scan.
        setInterpreterRunFlag(true);
    }
    void cleanup()
    {
        setSimulatorSubroutineNames({});
        checkProgramStructure({});
        resetSimulator();
    }

    void emptyAndFend()
    {
        ModelScope model;
        QVERIFY(run({}));
        QCOMPARE(errorState(), kNoError);
        setBits("X", 0, 1);
        setBits("X", 7, 1);
        QVERIFY(run({"LD X0", "OUT Y0", "FEND", "LD X7", "OUT Y1"}));
        // Reads Y0 and Y1 together, Y0 as bit 0: 1 means that OUT Y1 behind FEND did not run
        // although X7 is on.
        QCOMPARE(bits("Y", 0, 2), 1u);
        // A run flag found off at entry is set on again and nothing runs.
        setInterpreterRunFlag(false);
        setBits("Y", 0, 0);
        QVERIFY(executeProgram(QStringList{"LD X0", "OUT Y0"}, 0, "MAIN"));
        QVERIFY(interpreterRunFlag());
        QCOMPARE(bits("Y", 0), 0u);
    }

    void jumps_data()
    {
        QTest::addColumn<QStringList>("program");
        QTest::addColumn<int>("x0");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("errors");
        // Both rows expect 1, for different reasons. With X0 on the jump skips the first TESTCOUNT
        // and the last one counts; with X0 off the first counts and the last does not. A jump
        // ignored would give 2, a jump wrongly taken 0.
        const QStringList forward{"LD X0",  "CJ P5", "LD SM8000", "TESTCOUNT",
                                  "LBL P5", "LD X0", "TESTCOUNT"};
        QTest::newRow("forward taken") << forward << 1 << 1 << true << "0/0";
        QTest::newRow("forward not taken") << forward << 0 << 1 << true << "0/0";
        // Back to P5 once (M0 set on the way), then forward past P9.
        QTest::newRow("backward") << QStringList{"LBL P5", "LD SM8000", "TESTCOUNT",
                                                 "LD M0",  "CJ P9",     "LD SM8000",
                                                 "SET M0", "CJ P5",     "LBL P9"}
                                  << 1 << 2 << true << "0/0";
        // A jump to a label that is not in the list is passed over without an error, and the line
        // after it runs under the same condition.
        QTest::newRow("no label") << QStringList{"LD X0", "CJ P7", "TESTCOUNT"} << 1 << 1 << true
                                  << "0/0";
        QTest::newRow("P63 taken")
            << QStringList{"LD X0", "CJ P63", "TESTCOUNT"} << 1 << 0 << false << "0/6701";
        QTest::newRow("P63 not taken")
            << QStringList{"LD X0", "CJ P63", "LD SM8000", "TESTCOUNT"} << 0 << 1 << true << "0/0";
        // The open label behind FEND draws 6630 from the structure check. Its body adds no count,
        // but the caller goes on, so only the TESTCOUNT after the call counts and the result stays
        // true.
        QTest::newRow("call without SRET")
            << QStringList{"LD X0", "CALL P3", "TESTCOUNT", "FEND", "LBL P3", "TESTCOUNT"} << 1 << 1
            << true << "6630/0";
        QTest::newRow("pointer call")
            << QStringList{"LD X0", "CALL P3", "TESTCOUNT", "FEND", "LBL P3", "TESTCOUNT", "SRET"}
            << 1 << 2 << true << "0/0";
        QTest::newRow("call P63") << QStringList{"LD X0", "CALL P63", "TESTCOUNT"} << 1 << 0
                                  << false << "0/6701";
    }
    void jumps()
    {
        QFETCH(QStringList, program);
        QFETCH(int, x0);
        QFETCH(int, count);
        QFETCH(bool, result);
        QFETCH(QString, errors);
        ModelScope model;
        setBits("SM", 8000, 1);
        setBits("X", 0, std::uint32_t(x0));
        setBits("X", 1, 0);
        QCOMPARE(run(program), result);
        QCOMPARE(g_count, count);
        QCOMPARE(errorCodes(), errors);
    }

    void backwardJumpLoops()
    {
        ModelScope model;
        // Counts while C0 is below 3, jumping back to the label before the jump.
        const QStringList program{"LBL P1", "LD SM8000", "TESTCOUNT", "LDI M0", "OUT M0",
                                  "LD M0",  "OUT C0 K3", "LDI C0",    "CJ P1"};
        setBits("SM", 8000, 1);
        // M0 turns on in rounds 1, 3 and 5, so C0 reaches 3 in round 5; its contact then closes,
        // LDI C0 goes off and CJ P1 no longer jumps back.
        QVERIFY(run(program));
        QCOMPARE(g_count, 5); // M0 toggles: C0 counts every second round
        QCOMPARE(word("CV", 0), 3);
    }

    void pulseJump()
    {
        ModelScope model;
        const QStringList program{"LD X0", "CJP P1", "LD SM8000", "TESTCOUNT", "LBL P1"};
        setBits("SM", 8000, 1);
        setBits("X", 0, 1);
        QVERIFY(run(program)); // first scan seen with 1: jumps
        QCOMPARE(g_count, 0);
        QVERIFY(executeProgram(program, 0, "MAIN"));
        QCOMPARE(g_count, 1); // still 1: no jump
        setBits("X", 0, 0);
        // X0 off means no jump, so this scan adds the second count. The next one sees X0 rise and
        // jumps, which leaves the count at 2.
        QVERIFY(executeProgram(program, 0, "MAIN"));
        setBits("X", 0, 1);
        QVERIFY(executeProgram(program, 0, "MAIN"));
        QCOMPARE(g_count, 2);
        // The edge memory is per program name and line.
        QVERIFY(executeProgram(program, 0, "OTHER"));
        QCOMPARE(g_count, 2);
        // The reset forgets the edges, so MAIN jumps on its next scan as on its first. SM8000 and
        // X0 must be on for that scan: with both off neither the jump nor the count could happen,
        // and 2 would prove nothing.
        resetSimulatorState();
        setBits("SM", 8000, 1);
        setBits("X", 0, 1);
        QVERIFY(executeProgram(program, 0, "MAIN"));
        QCOMPARE(g_count, 2);
    }

    void namedSubroutines()
    {
        ModelScope model;
        setSimulatorSubroutineNames({"Motor", "Self"});
        // Motor ends with LDI SM8000, which leaves the accumulator off; a TESTCOUNT right after
        // the call therefore counts only if the caller's value is restored.
        const QStringList program{"LD X0",     "CALL Motor", "LD SM8000", "TESTCOUNT",
                                  "FEND",      "Motor",      "LD SM8000", "TESTCOUNT",
                                  "TESTCOUNT", "LDI SM8000", "SRET"};
        setBits("SM", 8000, 1);
        setBits("X", 0, 1);
        QVERIFY(run(program));
        QCOMPARE(g_count, 3);
        QCOMPARE(errorState(), kNoError);
        // The caller's accumulator comes back after the call.
        QVERIFY(executeProgram(QStringList{"LD X0", "CALL Motor", "TESTCOUNT"}, 0, "MAIN"));
        QCOMPARE(g_count, 6);
        // Not found.
        QVERIFY(!executeProgram(QStringList{"LD X0", "CALL Fan", "TESTCOUNT"}, 0, "MAIN"));
        QCOMPARE(errorCodes(), QStringLiteral("6630/0"));
    }

    void recursionDepth()
    {
        ModelScope model;
        setSimulatorSubroutineNames({"Self"});
        const QStringList program{"LD SM8000", "CALL Self", "TESTCOUNT", "FEND", "Self",
                                  "LD SM8000", "CALL Self", "TESTCOUNT", "SRET"};
        setBits("SM", 8000, 1);
        // A call that goes too deep does not fail the scan: the result is true and only the error
        // code tells of it.
        QVERIFY(run(program));
        // Five levels run; the sixth call fails; levels 1-4 and the main program go on.
        QCOMPARE(errorCodes(), QStringLiteral("0/6702"));
        // TESTCOUNT stands after the call, so level 5, ended by its failed call, adds nothing: 4
        // come from levels 4 to 1 and 1 from the main program.
        QCOMPARE(g_count, 5);
    }

    void subroutineFaults_data()
    {
        QTest::addColumn<QStringList>("program");
        QTest::addColumn<QString>("errors");
        QTest::newRow("STL inside")
            << QStringList{"LD SM8000", "CALL Sub", "FEND", "Sub", "STL S0", "RET", "SRET"}
            << "6618/0";
        QTest::newRow("runs into next")
            << QStringList{"LD SM8000", "CALL Sub", "FEND", "Sub", "LD X0", "Other", "SRET"}
            << "6630/0";
        // A named call without SRET fails the scan, unlike the pointer call in jumps_data, where
        // the caller goes on.
        QTest::newRow("no SRET") << QStringList{"LD SM8000", "CALL Sub", "FEND", "Sub", "LD X0"}
                                 << "6630/0";
    }
    void subroutineFaults()
    {
        QFETCH(QStringList, program);
        QFETCH(QString, errors);
        ModelScope model;
        setSimulatorSubroutineNames({"Sub", "Other"});
        setBits("SM", 8000, 1);
        QVERIFY(!run(program));
        QCOMPARE(errorCodes(), errors);
    }

    void forLoops_data()
    {
        QTest::addColumn<QStringList>("program");
        QTest::addColumn<int>("d0");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("errors");
        QTest::newRow("K0 once") << QStringList{"LD SM8000", "FOR K0", "TESTCOUNT", "NEXT"} << 0
                                 << 1 << true << "0/0";
        QTest::newRow("K-3 once") << QStringList{"FOR K-3", "TESTCOUNT", "NEXT"} << 0 << 1 << true
                                  << "0/0";
        // The count is taken from D0 on entry: the body clears D0 in the first round, yet all 3
        // rounds run.
        QTest::newRow("D0 read once")
            << QStringList{"FOR D0", "TESTCOUNT", "TESTCLRD0", "NEXT"} << 3 << 3 << true << "0/0";
        // 12 counts from the inner loop, 3 rounds of 4, plus 3 from the outer body.
        QTest::newRow("nested 3x4")
            << QStringList{"FOR K3", "FOR K4", "TESTCOUNT", "NEXT", "TESTCOUNT", "NEXT"} << 0 << 15
            << true << "0/0";
        QStringList seven;
        for (int i = 0; i < 7; ++i)
            seven << "FOR K1";
        seven << "TESTCOUNT";
        for (int i = 0; i < 7; ++i)
            seven << "NEXT";
        QTest::newRow("seventh nested") << seven << 0 << 0 << false << "6620/0";
        QStringList six = seven;
        six.removeFirst();
        six.removeLast();
        QTest::newRow("six nested") << six << 0 << 1 << true << "0/0";
        QTest::newRow("NEXT alone")
            << QStringList{"TESTCOUNT", "NEXT"} << 0 << 1 << false << "6621/0";
        // A FOR without NEXT fails before its body runs, so nothing is counted; the lone NEXT in
        // the row above fails only when the walk reaches it, after one count.
        QTest::newRow("no NEXT") << QStringList{"FOR K2", "TESTCOUNT"} << 0 << 0 << false
                                 << "6622/0";
        QTest::newRow("STL in body")
            << QStringList{"FOR K2", "STL S0", "NEXT"} << 0 << 0 << false << "6619/0";
        QTest::newRow("MC in body")
            << QStringList{"FOR K2", "MC N0 M0", "NEXT"} << 0 << 0 << false << "6619/0";
        // Jumps in a body are dispatched like any line: unregistered, so ignored.
        QTest::newRow("CJ in body") << QStringList{"FOR K2", "CJ P1", "TESTCOUNT", "NEXT", "LBL P1"}
                                    << 0 << 2 << true << "0/0";
    }
    void forLoops()
    {
        QFETCH(QStringList, program);
        QFETCH(int, d0);
        QFETCH(int, count);
        QFETCH(bool, result);
        QFETCH(QString, errors);
        ModelScope model;
        setBits("SM", 8000, 1);
        // Several lists start without LD, so the condition for TESTCOUNT has to be on before the
        // scan begins.
        logicAccumulator = 1;
        setWord("D", 0, d0);
        QCOMPARE(run(program), result);
        QCOMPARE(g_count, count);
        QCOMPARE(errorCodes(), errors);
    }

    void blocks_data()
    {
        QTest::addColumn<QStringList>("program");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("errors");
        QTest::addColumn<QString>("outputs"); // Y0 Y1 Y2
        QTest::newRow("MPS block")
            << QStringList{"LD X0", "MPS", "AND X1", "OUT Y0", "MPP", "ANI X1", "OUT Y1"} << true
            << "0/0"
            << "1 0 0";
        QStringList thirteen{"LD X0"};
        for (int i = 0; i < 13; ++i)
            thirteen << "MPS";
        for (int i = 0; i < 13; ++i)
            thirteen << "MPP";
        QTest::newRow("13 MPS") << thirteen << false << "6613/0"
                                << "0 0 0";
        QTest::newRow("MRD outside") << QStringList{"LD X0", "MRD", "OUT Y0"} << false << "6614/0"
                                     << "0 0 0";
        // The missing MPP is reported although OUT Y0 has run, so Y0 is on beside 6615; the
        // unclosed MC in the last row does the same with 6624.
        QTest::newRow("MPS unclosed") << QStringList{"LD X0", "MPS", "OUT Y0"} << false << "6615/0"
                                      << "1 0 0";
        // X2 is off, so the block holds Y0 off although X0 is on; behind MCR the same contact
        // drives Y2.
        QTest::newRow("MC block") << QStringList{"LD X2",  "MC N0 M10", "LD X0", "OUT Y0",
                                                 "MCR N0", "LD X0",     "OUT Y2"}
                                  << true << "0/0"
                                  << "0 0 1";
        QTest::newRow("MCR alone") << QStringList{"LD X0", "MCR N0"} << false << "6623/0"
                                   << "0 0 0";
        QTest::newRow("MC unclosed")
            << QStringList{"LD X0", "MC N0 M10", "OUT Y0"} << false << "6624/0"
            << "1 0 0";
    }
    void blocks()
    {
        QFETCH(QStringList, program);
        QFETCH(bool, result);
        QFETCH(QString, errors);
        QFETCH(QString, outputs);
        ModelScope model;
        setBits("X", 0, 0b011, 3); // X0 on, X1 on, X2 off
        QCOMPARE(run(program), result);
        QCOMPARE(errorCodes(), errors);
        QCOMPARE(QStringLiteral("%1 %2 %3").arg(bits("Y", 0)).arg(bits("Y", 1)).arg(bits("Y", 2)),
                 outputs);
        // A row that ends with MC open may leave an entry on the stack, which could gate the lines
        // of the next row.
        clearMcStack();
    }

    void structureCheck_data()
    {
        QTest::addColumn<QStringList>("program");
        QTest::addColumn<bool>("fault");
        QTest::newRow("good") << QStringList{"LD X0",  "FEND", "Sub",   "SRET",
                                             "LBL P1", "SRET", "INT_0", "IRET"}
                              << false;
        // Names match whatever their case: sub is taken as Sub again before its SRET.
        QTest::newRow("name twice") << QStringList{"FEND", "Sub", "sub", "SRET"} << true;
        QTest::newRow("SRET alone") << QStringList{"LD X0", "SRET"} << true;
        // A label behind FEND opens a subroutine and needs its SRET; the same label before FEND,
        // in the next row, is a plain jump target.
        QTest::newRow("LBL sub open") << QStringList{"FEND", "LBL P2", "LD X0"} << true;
        QTest::newRow("LBL before FEND") << QStringList{"LBL P2", "FEND"} << false;
        QTest::newRow("INT_ twice") << QStringList{"INT_1", "INT_2", "IRET"} << true;
        QTest::newRow("IRET alone") << QStringList{"IRET"} << true;
        QTest::newRow("INT_ open") << QStringList{"INT_1"} << true;
    }
    void structureCheck()
    {
        QFETCH(QStringList, program);
        QFETCH(bool, fault);
        ModelScope model;
        setSimulatorSubroutineNames({"Sub"});
        checkProgramStructure(program);
        QCOMPARE(errorCodes(), fault ? QStringLiteral("6630/0") : QStringLiteral("0/0"));
    }

    void stopRequests()
    {
        ModelScope model;
        setBits("SM", 8000, 1);
        // A stop during a long scan ends it after the current line.
        QVERIFY(run({"LD SM8000", "TESTCOUNT", "TESTSTOP", "TESTCOUNT"}));
        QCOMPARE(g_count, 1);
        QVERIFY(interpreterRunFlag());
        // In a subroutine it ends only the subroutine; the caller goes on.
        setSimulatorSubroutineNames({"Sub"});
        g_count = 0;
        QVERIFY(run({"LD SM8000", "CALL Sub", "LD SM8000", "TESTCOUNT", "FEND", "Sub", "TESTSTOP",
                     "TESTCOUNT", "SRET"}));
        // 2 would mean that the stop was ignored in Sub, 0 that it had ended the caller as well.
        QCOMPARE(g_count, 1);
        // An abort (STOP of the controller) ends every level, loops included.
        g_count = 0;
        // The request stands before the scan starts, so not even the first TESTCOUNT runs, neither
        // in the loops nor behind them.
        requestScanAbort(true);
        QVERIFY(
            run({"LD SM8000", "FOR K100", "FOR K100", "TESTCOUNT", "NEXT", "NEXT", "TESTCOUNT"}));
        QCOMPARE(g_count, 0);
        requestScanAbort(false);
    }

    void resetState()
    {
        ModelScope model;
        setWord("D", 5, 9);
        pushMcEntry(0, false);
        basicPulseTestAndSet(3, true);
        resetSimulatorState();
        QCOMPARE(word("D", 5), 0);
        QCOMPARE(mcStackDepth(), 0);
        // A kept entry for key 3 would answer with the stored on; off shows that the key is new
        // again.
        QVERIFY(!basicPulseTestAndSet(3, false));
    }
};

TV_TEST_CLASS(TestSimInterpreter)
#include "tst_interpreter.moc"
