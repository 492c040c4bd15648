// The simulator timer stepped by hand: clock relays and registers, watchdog, timers,
// hour meters and annunciators.
#include "simdevicememory.h"
#include "simregistry.h"
#include "simtest.h"
#include "simtimer.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QTest>

using namespace simtest;

// No scan thread takes part here. The tests call the tick routine directly and enter timed
// instructions by hand as name, key and operands, while two replaceable functions tell the timer
// whether the controller is scanning and what time it is. One tick stands for 10 ms, so 100 ticks
// are one second.
class TestSimTimer : public QObject
{
    Q_OBJECT
private:
    simulaterTimer *timer() { return simulaterTimer::instance(); }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            timer()->onTimtOut();
    }

private slots:
    void initTestCase()
    {
        registerAllInstructionHandlers();
        timer()->setHandStepped(true);
    }
    void init()
    {
        // Stopping zeroes the tick count and also empties the list of timed instructions, as
        // realTimerThread checks, so nothing carries over from the test before.
        timer()->start();
        timer()->stop(); // tick count back to 0
        // Timers advance only while this reports scanning, so the default is true and timerRules
        // switches it to false for its STOP case.
        timer()->setScanningProbe([] { return true; });
        // A fixed date whose six parts all differ, so a value put into the wrong clock register
        // shows up. It is a Sunday, expected as 0 in SD8019.
        timer()->setClockSource([] { return QDateTime(QDate(2026, 12, 13), QTime(21, 7, 42)); });
    }
    // The timer is one shared instance, so the replaced functions are taken out again and hand
    // stepping ends.
    void cleanupTestCase()
    {
        timer()->setScanningProbe({});
        timer()->setClockSource({});
        timer()->setHandStepped(false);
    }
    void cleanup() { resetSimulator(); }

    // SM8011 flips on every tick, SM8012 every 5 ticks and SM8013 every 50. The calls add up: 1,
    // 5, 50 and 100 ticks, at which point SM8013 has flipped twice and is off again.
    void clockRelaysAndRegisters()
    {
        ModelScope model;
        ticks(1);
        QCOMPARE(bits("SM", 8011), 1u);
        ticks(4);
        QCOMPARE(bits("SM", 8011), 1u);
        QCOMPARE(bits("SM", 8012), 1u); // inverted at tick 5
        QCOMPARE(bits("SM", 8013), 0u);
        ticks(45);
        QCOMPARE(bits("SM", 8013), 1u); // tick 50
        QCOMPARE(word("SD", 8013), 0);  // registers first written at tick 100
        ticks(50);
        QCOMPARE(word("SD", 8013), 42);
        QCOMPARE(word("SD", 8014), 7);
        QCOMPARE(word("SD", 8015), 21);
        QCOMPARE(word("SD", 8016), 13);
        QCOMPARE(word("SD", 8017), 12);
        QCOMPARE(word("SD", 8018), 26);
        QCOMPARE(word("SD", 8019), 0); // a Sunday
        QCOMPARE(bits("SM", 8013), 0u);
        // After stop the count starts again: SM8013 toggles 50 ticks later.
        timer()->start();
        timer()->stop();
        ticks(49);
        QCOMPARE(bits("SM", 8013), 0u);
        ticks(1);
        QCOMPARE(bits("SM", 8013), 1u);
    }

    void watchdog()
    {
        ModelScope model;
        // The limit is counted in ticks: 200 still pass, and the 201st sets SM8061 and writes the
        // error code.
        setWord("SD", 8000, 200);
        timer()->setScanActive(true);
        ticks(200);
        QCOMPARE(bits("SM", 8061), 0u);
        ticks(1);
        QCOMPARE(bits("SM", 8061), 1u);
        QCOMPARE(word("SD", 8061), 6105);
        QCOMPARE(word("D", 8004), 6105);
        // A new scan restarts the count; no scan, no watchdog.
        setBits("SM", 8061, 0);
        timer()->setScanActive(true);
        // These 150 ticks and the 100 below come to 250, more than the limit, but the scan ended
        // in between, so no fault is expected.
        ticks(150);
        timer()->setScanActive(false);
        ticks(100);
        QCOMPARE(bits("SM", 8061), 0u);
    }

    // The expected value is the elapsed time in units of the timer, held at the set value. T0 has
    // 100 ms units: 99 ticks are 990 ms and give 9, and 150 ticks stay at 10. T246 and T300 have 1
    // ms units and gain 10 per tick, so T300 stands at 20 after two ticks.
    void timers_data()
    {
        QTest::addColumn<QString>("timer");
        QTest::addColumn<QString>("setValue");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("value");
        QTest::newRow("T0 100 ms") << "T0"
                                   << "K10" << 99 << 9;
        QTest::newRow("T0 reaches") << "T0"
                                    << "K10" << 100 << 10;
        QTest::newRow("T0 stops") << "T0"
                                  << "K10" << 150 << 10;
        QTest::newRow("T200 10 ms") << "T200"
                                    << "K10" << 10 << 10;
        QTest::newRow("T246 1 ms") << "T246"
                                   << "K100" << 10 << 100;
        QTest::newRow("T250 100 ms") << "T250"
                                     << "K3" << 30 << 3;
        QTest::newRow("T300 1 ms") << "T300"
                                   << "K25" << 2 << 20;
        QTest::newRow("device set value") << "T201"
                                          << "D7" << 5 << 4;
        QTest::newRow("set value below value") << "T201"
                                               << "K0" << 1 << 0;
    }
    void timers()
    {
        QFETCH(QString, timer);
        QFETCH(QString, setValue);
        QFETCH(int, ticks);
        QFETCH(int, value);
        ModelScope model;
        // Read by the row whose set value is D7: five ticks of the 10 ms timer T201 stop at 4.
        setWord("D", 7, 4);
        // The fetched variables timer and ticks hide the member functions of the same names, so
        // this-> is required here and in the next line.
        this->timer()->addTimedInstruction("OUT", 1, {timer, setValue});
        this->ticks(ticks);
        QCOMPARE(word("TV", timer.mid(1).toInt()), value);
    }

    void timerRules()
    {
        ModelScope model;
        // Two instructions driving T5: only the one with the smaller key advances it.
        timer()->addTimedInstruction("OUT", 3, {"T5", "K100"});
        timer()->addTimedInstruction("OUT", 9, {"T5", "K100"});
        // One instruction alone brings T5 to 10 in 100 ticks; if both advanced it, the value would
        // be 20.
        ticks(100);
        QCOMPARE(word("TV", 5), 10);
        // A timed-out contact stands still.
        setBits("T", 5, 1);
        ticks(100);
        QCOMPARE(word("TV", 5), 10);
        // In STOP nothing advances.
        timer()->setScanningProbe([] { return false; });
        // With the contact off again, STOP is the one thing left that can hold the value.
        setBits("T", 5, 0);
        setWord("TV", 5, 10);
        ticks(100);
        QCOMPARE(word("TV", 5), 10);
        // The value is compared unsigned, so a negative set value is never above it:
        // the value takes the set value at the first tick.
        timer()->setScanningProbe([] { return true; });
        // Removes the two T5 instructions, so that T6 is driven alone.
        timer()->clearTimedInstructions();
        setWord("D", 0, -5);
        timer()->addTimedInstruction("OUT", 1, {"T6", "D0"});
        ticks(1);
        QCOMPARE(word("TV", 6), -5);
        ticks(99);
        QCOMPARE(word("TV", 6), -5);
    }

    // The second operand names the hours word, and the word after it counts seconds. After 100
    // ticks 3599 becomes 3600, which carries into the hours: D10 goes from 5 to 6, D11 returns to
    // 0, and Y0 comes on because K6 is reached.
    void hourMeters()
    {
        ModelScope model;
        setWord("D", 10, 5);
        setWord("D", 11, 3599);
        timer()->addTimedInstruction("HOUR", 1, {"K6", "D10", "Y0"});
        ticks(99);
        QCOMPARE(word("D", 11), 3599);
        ticks(1);
        QCOMPARE(word("D", 10), 6);
        QCOMPARE(word("D", 11), 0);
        QCOMPARE(bits("Y", 0), 1u);
        // At the maximum the seconds stay.
        setWord("D", 10, 32767);
        setWord("D", 11, 3599);
        ticks(100);
        QCOMPARE(word("D", 10), 32767);
        QCOMPARE(word("D", 11), 3599);
        // 32-bit hours: D20-D21 hours, D22 seconds.
        timer()->clearTimedInstructions();
        setDword("D", 20, 70000);
        setWord("D", 22, 3599);
        // The 70001 hours reached stay below the set value 80000, so Y1 remains off.
        timer()->addTimedInstruction("DHOUR", 2, {"K80000", "D20", "Y1"});
        ticks(100);
        QCOMPARE(dword("D", 20), 70001);
        QCOMPARE(word("D", 22), 0);
        QCOMPARE(bits("Y", 1), 0u);
    }

    void realTimerThread()
    {
        ModelScope model;
        // The one test here in which the timer's own thread supplies the ticks. The count is
        // therefore checked as at least 3 within a time limit, not as an exact number.
        timer()->setHandStepped(false);
        timer()->setScanningProbe({});
        timer()->connectTimer();
        timer()->start();
        QVERIFY(timer()->isTicking());
        TV_TRY_VERIFY(timer()->tickCount() >= 3);
        // Added so that the empty list after stop() proves that stop() removes entries.
        timer()->addTimedInstruction("OUT", 1, {"T0", "K10"});
        timer()->stop();
        QVERIFY(!timer()->isTicking());
        QCOMPARE(timer()->tickCount(), 0);
        QVERIFY(timer()->timedInstructions("OUT").isEmpty());
        timer()->setHandStepped(true);
    }

    void annunciators()
    {
        ModelScope model;
        timer()->addTimedInstruction("ANS", 4, {"T10", "K3", "S900"});
        // A full second would be 10 units of T10, but the value stops at the set value 3.
        ticks(100);
        QCOMPARE(word("TV", 10), 3);
        // A timer already advanced by an OUT with a smaller key is left to it.
        timer()->clearTimedInstructions();
        setWord("TV", 11, 0);
        timer()->addTimedInstruction("OUT", 1, {"T11", "K100"});
        timer()->addTimedInstruction("ANS", 4, {"T11", "K100", "S901"});
        // Ten ticks are one unit of T11; if ANS advanced the timer as well, the value would be 2.
        ticks(10);
        QCOMPARE(word("TV", 11), 1);
    }
};

TV_TEST_CLASS(TestSimTimer)
#include "tst_timer.moc"
