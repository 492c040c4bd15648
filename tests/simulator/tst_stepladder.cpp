// Step-ladder regions: active steps, transfers, recorded outputs switched off when a
// step is left, and the region's program errors.
#include "simbasic.h"
#include "siminterpreter.h"
#include "simregistry.h"
#include "simtest.h"
#include "simtimer.h"
#include "testregistry.h"

#include <QTest>

using namespace simtest;

namespace {
// Counts the recorded outputs of one step. The list holds the records of all steps together, so
// its plain size would mix them.
int recordsOf(int step)
{
    int n = 0;
    for (const StepOutputRecord &r : stepOutputRecords())
        n += r.step == step ? 1 : 0;
    return n;
}

} // namespace

// A test switches step relays (S) on, runs a short program through scan() and then looks at
// devices, timed instructions and step records. These outlive a scan, so several scan() calls in
// one test behave like successive scans of a running program.
class TestSimStepLadder : public QObject
{
    Q_OBJECT
private:
    // Runs the program once from its first line. The result is false when the program has an
    // error, which is what regionFaults() expects.
    bool scan(const QStringList &program)
    {
        return executeProgram(program, 0, QStringLiteral("MAIN"));
    }

private slots:
    void initTestCase() { registerAllInstructionHandlers(); }
    void cleanup()
    {
        // Leave no step records behind for the next test.
        QList<int> steps;
        // The step numbers are copied out first, because switching outputs off removes records
        // from the list being walked. A step with two outputs appears twice in the copy.
        for (const StepOutputRecord &r : stepOutputRecords())
            steps << r.step;
        switchOffStepOutputs(steps);
        resetSimulator();
    }

    void inactiveStepIsSkipped()
    {
        ModelScope model;
        setBits("SM", 8000, 1);
        // Y0 starts on to tell skipping from running with the condition off: an OUT that was
        // really executed in that state would switch it off.
        setBits("Y", 0, 1);
        logicAccumulator = 0xFF;
        QVERIFY(scan({"STL S20", "LD SM8000", "OUT Y0", "RET"}));
        QCOMPARE(bits("Y", 0), 1u);
        QCOMPARE(int(logicAccumulator), 0); // cleared by the inactive STL; the rest skipped
        QVERIFY(!isInsideStepLadder());
    }

    void activeStepRecordsOnce()
    {
        ModelScope model;
        setBits("S", 20, 1);
        const QStringList program{"STL S20", "LD X0", "OUT Y0", "RET", "LD X0", "OUT Y1"};
        // Three scans of the same OUT line must leave one record, not three. The record's line is
        // the index in the program, so OUT Y0 is 2; OUT Y1 stands after RET and is not recorded
        // under S20.
        for (int x : {1, 0, 1}) {
            setBits("X", 0, std::uint32_t(x));
            QVERIFY(scan(program));
            QCOMPARE(int(bits("Y", 0)), x);
        }
        QCOMPARE(recordsOf(20), 1);
        QCOMPARE(stepOutputRecords().first().line, 2);
    }

    void transferBySet()
    {
        ModelScope model;
        simulaterTimer *timer = simulaterTimer::instance();
        setBits("SM", 8000, 1);
        setBits("S", 20, 1);
        setBits("X", 0, 1);
        // A value other than 0, so that the check below shows the transfer clearing it.
        setWord("TV", 0, 30);
        const QStringList program{"STL S20",   "LD X0",     "OUT Y0", "OUT T0 K50",
                                  "SET S21",   "LD SM8000", "OUT Y2", "STL S21",
                                  "LD SM8000", "OUT Y1",    "RET"};
        QVERIFY(scan(program));
        // S21 set and S20 reset in the same scan; S20's outputs switched off at STL S21,
        // whose lines run in the same scan.
        QCOMPARE(read4(), QStringLiteral("S20=0 S21=1 Y0=0 Y1=1"));
        QCOMPARE(word("TV", 0), 0);
        QCOMPARE(bits("TO", 0), 0u);
        QVERIFY(timer->timedInstructions("OUT").isEmpty());
        QCOMPARE(recordsOf(20), 0);
        // The line after the transfer ran in S20's turn, recorded under the step last read.
        QCOMPARE(bits("Y", 2), 1u);
    }

    // RST of the active step's own relay counts as leaving the step: Y0 came on earlier in the
    // same scan with X0 on, yet ends off and its record is gone.
    void resetOwnStep()
    {
        ModelScope model;
        setBits("S", 20, 1);
        setBits("X", 0, 1);
        QVERIFY(scan({"STL S20", "LD X0", "OUT Y0", "RST S20", "RET"}));
        QCOMPARE(read4(), QStringLiteral("S20=0 S21=0 Y0=0 Y1=0"));
        QCOMPARE(recordsOf(20), 0);
    }

    void outOfStepRelay()
    {
        ModelScope model;
        setBits("S", 20, 1);
        setBits("S", 30, 1);
        setBits("X", 0, 0);
        // Condition off: S30 keeps its state, no transfer.
        QVERIFY(scan({"STL S20", "LD X0", "OUT S30", "RET"}));
        QCOMPARE(bits("S", 20), 1u);
        QCOMPARE(bits("S", 30), 1u);
        // S30 has to be off again, or the 1 expected below would not prove that OUT S30 made the
        // transfer as SET does.
        setBits("S", 30, 0);
        setBits("X", 0, 1);
        QVERIFY(scan({"STL S20", "LD X0", "OUT S30", "RET"}));
        QCOMPARE(bits("S", 20), 0u);
        QCOMPARE(bits("S", 30), 1u);
    }

    // Two STL lines in a row ask for both steps: with only S20 on the lines below are skipped, and
    // they run once S21 is on too.
    void parallelSteps()
    {
        ModelScope model;
        setBits("SM", 8000, 1);
        setBits("S", 20, 1);
        const QStringList program{"STL S20", "STL S21", "LD SM8000", "OUT Y0", "RET"};
        QVERIFY(scan(program));
        QCOMPARE(bits("Y", 0), 0u);
        setBits("S", 21, 1);
        QVERIFY(scan(program));
        QCOMPARE(bits("Y", 0), 1u);
        // An STL of something other than a step relay is ignored.
        setBits("Y", 1, 0);
        // M0 is off here, so Y1 could not come on if STL M0 took part in the condition.
        QVERIFY(scan({"STL S20", "STL M0", "LD SM8000", "OUT Y1", "RET"}));
        QCOMPARE(bits("Y", 1), 1u);
    }

    void stepLeftWithoutTransfer()
    {
        ModelScope model;
        simulaterTimer *timer = simulaterTimer::instance();
        setBits("S", 20, 1);
        setBits("X", 0, 1);
        setWord("TV", 0, 20);
        const QStringList program{"STL S20", "LD X0", "OUT Y0", "OUT T0 K50", "RET"};
        QVERIFY(scan(program));
        QCOMPARE(timer->timedInstructions("OUT").size(), 1);
        // The relay is cleared from outside, not by a SET or RST in the program. Compare
        // transferBySet(), where the timer value drops to 0 and the records go; here both records,
        // for Y0 and T0, remain.
        setBits("S", 20, 0);
        QVERIFY(scan(program));
        // The timer stops and keeps its value; the output keeps its state.
        QVERIFY(timer->timedInstructions("OUT").isEmpty());
        QCOMPARE(word("TV", 0), 20);
        QCOMPARE(bits("TO", 0), 1u);
        QCOMPARE(bits("Y", 0), 1u);
        QCOMPARE(recordsOf(20), 2);
    }

    void forInsideRegion()
    {
        ModelScope model;
        setBits("SM", 8000, 1);
        setBits("S", 20, 1);
        QVERIFY(scan({"STL S20", "LD SM8000", "FOR K3", "OUT Y0", "NEXT", "OUT Y1", "RET"}));
        // Reads two bits from Y0: 3 means that both the output inside the loop and the one after
        // NEXT came on.
        QCOMPARE(bits("Y", 0, 2), 3u);
    }

    // The expected text joins two codes. The program error comes first, and the 0 after the slash
    // says that no instruction failed while running; a 6706 would stand there.
    void regionFaults_data()
    {
        QTest::addColumn<QStringList>("program");
        QTest::addColumn<QString>("errors");
        QTest::newRow("no RET") << QStringList{"STL S20", "LD X0", "OUT Y0"} << "6627/0";
        QTest::newRow("MC inside") << QStringList{"STL S20", "MC N0 M0", "RET"} << "6626/0";
        QTest::newRow("INT_ inside") << QStringList{"STL S20", "INT_1", "RET"} << "6626/0";
        QTest::newRow("FOR unclosed") << QStringList{"STL S20", "FOR K2", "RET"} << "6619/0";
    }
    void regionFaults()
    {
        QFETCH(QStringList, program);
        QFETCH(QString, errors);
        ModelScope model;
        setBits("S", 20, 1);
        QVERIFY(!scan(program));
        QCOMPARE(errorCodes(), errors);
        // A faulty program must not leave the region open, or the next scan would begin inside a
        // step.
        QVERIFY(!isInsideStepLadder());
    }

private:
    // Puts the four relays into one string, so that a mismatch shows the whole state and not just
    // the first wrong bit.
    QString read4()
    {
        return QStringLiteral("S20=%1 S21=%2 Y0=%3 Y1=%4")
            .arg(bits("S", 20))
            .arg(bits("S", 21))
            .arg(bits("Y", 0))
            .arg(bits("Y", 1));
    }
};

TV_TEST_CLASS(TestSimStepLadder)
#include "tst_stepladder.moc"
