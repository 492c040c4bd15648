// The simulated controller running on its scan thread with a hand-stepped timer.
#include "simdevicememory.h"
#include "simbasic.h"
#include "siminterpreter.h"
#include "simregistry.h"
#include "simtest.h"
#include "instructionbaseclass.h"
#include "simthread.h"
#include "simtimer.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QElapsedTimer>
#include <QTest>
#include <atomic>

using namespace simtest;

namespace {

// Atomic because the handler adds to it on the scan thread while the test thread reads it.
std::atomic<int> g_firstScans{0};

// Handler for the made-up instruction TESTFIRST. Bit 0 of logicAccumulator is the condition left
// by the preceding LD, so a scan in which SM8002 is off adds nothing.
void countFirstScan(QStringList, int)
{
    if (logicAccumulator & 1)
        ++g_firstScans;
}

// The first entry, 200, turns up in SD8000, where it is the watchdog limit in timer ticks.
const QStringList kParameters{"200", "24000", "16000", "30", "1000", "1000", "1000"};
// M 500-1023, S 500-999, C 100-199, C 220-255, D 200-511.
const QVector<int> kLatch{500, 1023, 500, 999, 100, 199, 220, 255, 200, 511};

} // namespace

// The test thread plays the user: it loads a program, starts and stops the controller, and reads
// or writes devices while the scan thread runs. The two sides meet through scans(), which waits
// until the scan thread has made progress, so a device is checked after the program had a chance
// to act on it. Every test starts with a new controller and model.
class TestSimThread : public QObject
{
    Q_OBJECT
private:
    // Looked up on each call instead of being kept, because init, cleanup and
    // laddersShowSimulatedValues replace the instance.
    simulaterThread *sim() { return simulaterThread::instance(); }

    // Waits (bounded) until n more scans have completed.
    bool scans(int n)
    {
        // A scan already under way counts as the first of the n. Tests that change an input
        // therefore wait for two scans, as the second is sure to have begun after the change.
        const int target = sim()->scanCount() + n;
        QElapsedTimer t;
        t.start();
        while (sim()->scanCount() < target) {
            // Giving up turns a stuck scan thread into a failed QVERIFY instead of a test that
            // hangs.
            if (t.elapsed() > tvtest::waitMs())
                return false;
            QThread::yieldCurrentThread();
        }
        return true;
    }

    // Joins the two low bytes, low byte first, and reads them as a signed word: FB FF becomes
    // 0xFFFB, which is -5.
    int deviceWord(const char *letter, int n)
    {
        unsigned char b[4] = {0, 0, 0, 0};
        sim()->readDevice(QLatin1String(letter), n, 1, b);
        return std::int16_t(std::uint16_t(b[0] | (b[1] << 8)));
    }

    // Device n lands in bit 0, n + 1 in bit 1 and so on. The buffer has four bytes, so count may
    // be at most 32 bits.
    std::uint32_t deviceBits(const char *letter, int n, int count = 1)
    {
        unsigned char b[4] = {0, 0, 0, 0};
        sim()->readDevice(QLatin1String(letter), n, count, b);
        return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
               (std::uint32_t(b[3]) << 24);
    }

    // Writes the low 16 bits of value, low byte first, the order in which deviceWord reads them.
    // For a bit device the values used are 0 and 1.
    void setDevice(const char *letter, int n, int value)
    {
        const unsigned char b[4] = {static_cast<unsigned char>(value & 0xFF),
                                    static_cast<unsigned char>((value >> 8) & 0xFF), 0, 0};
        sim()->writeDevice(QLatin1String(letter), n, 1, b);
    }

    // Keeps the model in force from init to cleanup, beyond the life of the controller that runs
    // under it.
    std::unique_ptr<ModelScope> m_model;

private slots:
    // With hand stepping on, ticks come from the tests' own onTimtOut calls, so exact counts can
    // be checked however slow the machine is.
    void initTestCase() { simulaterTimer::instance()->setHandStepped(true); }
    void cleanupTestCase() { simulaterTimer::instance()->setHandStepped(false); }
    void init()
    {
        m_model = std::make_unique<ModelScope>();
        simulaterThread::createInstance();
        registerInstructionHandler("TESTFIRST", countFirstScan);
        g_firstScans = 0;
    }
    // Qt Test calls this after a failed test as well, so no scan thread is left running. The
    // controller goes before the model because its scans may still need the model.
    void cleanup()
    {
        simulaterThread::destroyInstance();
        m_model.reset();
    }

    // SM8002 is on during one scan after RUN, so five scans add one to the counter. The later
    // totals 2 and 3 show that a restart and a RUN while running each give one more first scan.
    void firstScanRelay()
    {
        sim()->setProgram({"LD SM8002", "TESTFIRST"}, kParameters, kLatch);
        sim()->runPLC();
        QVERIFY(scans(5));
        QCOMPARE(g_firstScans.load(), 1);
        QCOMPARE(deviceBits("SM", 8000, 3), 0b001u); // SM8000 on, SM8001 off, SM8002 off
        QCOMPARE(deviceWord("SD", 8000), 200);
        QCOMPARE(deviceWord("SD", 8002), 16);
        QCOMPARE(deviceWord("SD", 8012), 1000);
        sim()->stopPLC();
        QVERIFY(!sim()->isRunning());
        // Bit 0 is SM8000 and bit 1 is SM8001, so after STOP the first is off and the second on.
        QCOMPARE(deviceBits("SM", 8000, 2), 0b10u);
        sim()->runPLC();
        QVERIFY(scans(5));
        QCOMPARE(g_firstScans.load(), 2);
        // RUN while running only marks the next scan as the first.
        sim()->runPLC();
        QVERIFY(scans(5));
        QCOMPARE(g_firstScans.load(), 3);
        sim()->terminatePLC();
        QVERIFY(!sim()->isRunning());
    }

    // A finished stop or termination withdraws its abort request, so a program run outside
    // the scan thread afterwards runs whole.
    void abortRequestWithdrawnAfterTheThreadEnds()
    {
        sim()->setProgram({"LD SM8000", "OUT M0"}, kParameters, kLatch);
        sim()->runPLC();
        QVERIFY(scans(2));
        sim()->terminatePLC();
        QVERIFY(!sim()->isRunning());
        QVERIFY(!scanAbortRequested());
        logicAccumulator = 1;
        {
            // The inner block ends the hold before deviceWord reads the results.
            ScanMemoryHold hold;
            // M100 is off, so LDI turns the condition on and both MOVs run. Checking D1 as well as
            // D0 shows that the program was not cut short between them.
            executeProgram(QStringList{"LDI M100", "MOV K5 D0", "MOV K6 D1"}, 0,
                           QStringLiteral("MAIN"));
        }
        QCOMPARE(deviceWord("D", 0), 5);
        QCOMPARE(deviceWord("D", 1), 6);
        sim()->runPLC();
        QVERIFY(scans(2));
        sim()->stopPLC();
        QVERIFY(!scanAbortRequested());
        sim()->terminatePLC();
    }

    // T0 counts in 100 ms units and a tick is 10 ms, so ten ticks make one unit: 99 ticks give 9,
    // and the hundredth reaches the set value 10.
    void timerWithHandSteppedTicks()
    {
        simulaterTimer *timer = simulaterTimer::instance();
        sim()->setProgram({"LD X0", "OUT T0 K10", "LD T0", "OUT Y0"}, kParameters, kLatch);
        setDevice("X", 0, 1);
        sim()->runPLC();
        // OUT T0 must have been scanned before the ticks come, since that is what hands the timer
        // to the tick routine.
        QVERIFY(scans(2));
        for (int i = 0; i < 99; ++i)
            timer->onTimtOut();
        QVERIFY(scans(2));
        QCOMPARE(deviceWord("TV", 0), 9);
        QCOMPARE(deviceBits("Y", 0), 0u);
        timer->onTimtOut();
        // The program needs a scan to carry the T0 contact over to Y0.
        QVERIFY(scans(2));
        QCOMPARE(deviceWord("TV", 0), 10);
        QCOMPARE(deviceBits("T", 0), 1u);
        QCOMPARE(deviceBits("Y", 0), 1u);
        // STOP: timers stand still, clock relays go on.
        sim()->stopPLC();
        QCOMPARE(deviceWord("TV", 0), 0); // not latched
        // The level is remembered and not assumed, because it depends on how many ticks came
        // before; SM8011 flips on every tick.
        const std::uint32_t relay = deviceBits("SM", 8011);
        timer->onTimtOut();
        QCOMPARE(deviceBits("SM", 8011), relay ^ 1u);
        sim()->terminatePLC();
        QVERIFY(timer->timedInstructions("OUT").isEmpty());
    }

    // The timed instructions on the real timer thread while the scan thread runs: the
    // annunciator timer and the hour meter advance, and the clock is read every scan.
    void timedInstructionsOnTheTimerThread()
    {
        simulaterTimer *timer = simulaterTimer::instance();
        // From here ticks come in real time, so the checks below wait for a state instead of
        // counting ticks.
        timer->setHandStepped(false);
        sim()->setProgram({"LD SM8000", "ANS T0 K2 S900", "HOUR K0 D100 Y0", "TRD D200",
                           "TADD D200 D203 D210", "LD S900", "OUT Y1"},
                          kParameters, kLatch);
        sim()->runPLC();
        // Y1 follows S900, which ANS sets once T0 has reached K2, 200 ms after the start.
        TV_TRY_VERIFY(deviceBits("Y", 1) == 1u);
        // D100 holds the hours and D101 the seconds, so this takes about one second of run time.
        TV_TRY_VERIFY(deviceWord("D", 101) >= 1);
        // The set value is K0, which zero hours already reach, so the output is on from the
        // beginning.
        QCOMPARE(deviceBits("Y", 0), 1u);
        QVERIFY(deviceWord("D", 201) >= 1 && deviceWord("D", 201) <= 12); // the month
        sim()->terminatePLC();
        QVERIFY(timer->timedInstructions("ANS").isEmpty());
        QVERIFY(timer->timedInstructions("HOUR").isEmpty());
        // initTestCase turns hand stepping on just once, so the tests that follow need it restored
        // here.
        timer->setHandStepped(true);
    }

    // STOP clears D100, M0 and SD8100 but keeps the latched D300 and M600. Termination goes
    // further and clears the latched D300 too.
    void stopClearsNonLatched()
    {
        sim()->setProgram({"LD SM8000", "OUT M0"}, kParameters, kLatch);
        sim()->runPLC();
        QVERIFY(scans(2));
        setDevice("D", 100, 7);
        setDevice("D", 300, 8);
        setDevice("SD", 8100, 9);
        setDevice("M", 600, 1);
        sim()->stopPLC();
        QCOMPARE(deviceWord("D", 100), 0);
        QCOMPARE(deviceWord("D", 300), 8);
        QCOMPARE(deviceWord("SD", 8100), 0);
        QCOMPARE(deviceBits("M", 600), 1u);
        QCOMPARE(deviceBits("M", 0), 0u);
        QCOMPARE(deviceBits("SM", 8000, 2), 0b10u);
        sim()->terminatePLC();
        QCOMPARE(deviceWord("D", 300), 0);
    }

    // X0 drives the clear relay SM8031. It clears the non-latched D10 and keeps the latched D210,
    // and unlike STOP it leaves SD8100 alone.
    void memoryClearRelay()
    {
        sim()->setProgram({"LD X0", "OUT SM8031", "LD SM8000", "OUT M5"}, kParameters, kLatch);
        setDevice("D", 10, 1);
        setDevice("D", 210, 2);
        setDevice("SD", 8100, 3);
        sim()->runPLC();
        QVERIFY(scans(2));
        QCOMPARE(deviceWord("D", 10), 1);
        // The scans before this point ran with the relay off and left D10 at 1, so the clearing
        // can be put down to the relay.
        setDevice("X", 0, 1);
        QVERIFY(scans(2));
        QCOMPARE(deviceWord("D", 10), 0);
        QCOMPARE(deviceWord("D", 210), 2);
        QCOMPARE(deviceWord("SD", 8100), 3);
        sim()->terminatePLC();
    }

    void faultsAndDiagnosis()
    {
        // Y400 lies outside the output area. The program is accepted, and the error appears when a
        // scan executes the OUT.
        sim()->setProgram({"LD SM8000", "OUT Y400"}, kParameters, kLatch);
        QVERIFY(sim()->isErrorFree());
        sim()->runPLC();
        QVERIFY(scans(2));
        QVERIFY(!sim()->isErrorFree());
        QStringList diagnosis;
        sim()->faultDiagnosisData(diagnosis);
        QCOMPARE(diagnosis,
                 (QStringList{"0", "0", "0", "0", "0", "0", "0", "6706", "0", "0", "1", "0"}));
        // Monitoring reads of SM8000.. come packed; a read past an area raises 6706 too.
        QCOMPARE(deviceBits("M", 8000, 16) & 1u, 1u);
        sim()->stopPLC();
        QVERIFY(sim()->isErrorFree()); // cleared with the devices
        unsigned char b[4] = {0, 0, 0, 0};
        // A monitoring read is enough to raise the error, even with the controller stopped.
        sim()->readDevice("D", 8600, 1, b);
        QVERIFY(!sim()->isErrorFree());
        sim()->terminatePLC();
    }

    // SRET stands in the main program with no subroutine to return from. The rung before it still
    // takes effect, and the third scan shows that the error does not stop the controller.
    void structureErrorIsRecordedAndScansGoOn()
    {
        sim()->setProgram({"LD SM8000", "OUT Y0", "SRET"}, kParameters, kLatch);
        sim()->runPLC();
        QVERIFY(scans(3));
        QCOMPARE(deviceWord("SD", 8066), 6630);
        QCOMPARE(deviceBits("Y", 0), 1u);
        sim()->terminatePLC();
    }

    void stopPromptlyFromNestedLoops()
    {
        // Three nested loops make about 3.5 * 10^13 passes, so STOP has to take effect in the
        // middle of a scan.
        sim()->setProgram(
            {"FOR K32767", "FOR K32767", "FOR K32767", "LD X0", "NEXT", "NEXT", "NEXT"},
            kParameters, kLatch);
        sim()->runPLC();
        // Into the loops (a scan of them lasts minutes): a STOP before the scan began
        // would prove nothing.
        TV_TRY_VERIFY(simulaterTimer::instance()->isScanActive());
        QElapsedTimer t;
        t.start();
        sim()->stopPLC();
        QVERIFY(!sim()->isRunning());
        QVERIFY2(t.elapsed() < tvtest::scaledMs(2000), "STOP waited for the scan to end");
        // The same again for terminatePLC; the short wait gives the new run time to get into the
        // loops.
        sim()->runPLC();
        QTest::qWait(tvtest::scaledMs(20));
        sim()->terminatePLC();
        QVERIFY(!sim()->isRunning());
    }

    void watchdogDuringLongScan()
    {
        simulaterTimer *timer = simulaterTimer::instance();
        sim()->setProgram({"FOR K32767", "FOR K32767", "LD X0", "NEXT", "NEXT"}, kParameters,
                          kLatch);
        sim()->runPLC();
        // Into the long scan before the ticks come: ticks outside a scan count for no
        // watchdog, and a busy machine may start the scan thread late.
        TV_TRY_VERIFY(timer->isScanActive());
        // The limit is 200 ticks, so the 201st is the first one to exceed it.
        for (int i = 0; i < 201; ++i)
            timer->onTimtOut(); // the scan yields the device memory to every tick
        QCOMPARE(deviceBits("SM", 8061), 1u);
        QCOMPARE(deviceWord("SD", 8061), 6105);
        sim()->terminatePLC();
    }

    void monitorWhileRunning()
    {
        // The GUI reads and writes while scans run; the program copies X0 to Y0.
        sim()->setProgram({"LD X0", "OUT Y0", "LD X1", "OUT Y1"}, kParameters, kLatch);
        sim()->runPLC();
        // X0 changes on every pass, so a Y0 left over from the pass before fails the comparison.
        for (int i = 0; i < 200; ++i) {
            setDevice("X", 0, i & 1);
            QVERIFY(scans(1));
            QVERIFY(scans(1));
            QCOMPARE(int(deviceBits("Y", 0)), i & 1);
        }
        sim()->terminatePLC();
    }

    void laddersShowSimulatedValues()
    {
        // Offline, ladder elements read their values from this device memory.
        setDevice("D", 100, 1234);
        unsigned char b[4] = {0, 0, 0, 0};
        instructionBaseClass::readDeviceValue(QStringLiteral("D"), 100, 1, b);
        QCOMPARE(int(b[0] | (b[1] << 8)), 1234);
        simulaterThread::destroyInstance();
        b[0] = b[1] = 0;
        instructionBaseClass::readDeviceValue(QStringLiteral("D"), 100, 1,
                                              b); // no reader: untouched
        QCOMPARE(int(b[0] | (b[1] << 8)), 0);
        // Puts an instance back, so cleanup finds the state that init set up.
        simulaterThread::createInstance();
    }
};

TV_TEST_CLASS(TestSimThread)
#include "tst_thread.moc"
