// The GUI thread waiting for an exchange with a silent controller: the event loop keeps
// running, the progress box appears after half a second, and Cancel ends the exchange.
#include "communication.h"
#include "controller.h"
#include "emulatorlink.h"
#include "linktest.h"
#include "plc.h"
#include "scriptedwaitprogress.h"
#include "tcpemulator.h"
#include "testregistry.h"
#include "testtiming.h"
#include "vl408/vl408types.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

using linktest::FastTimings;
using linktest::PlcScope;
using tvemu::Controller;
using tvemu::Fault;

class TestLinkWaiting : public QObject
{
    Q_OBJECT
    Controller m_controller;
    tvemu::TcpEmulator m_server{&m_controller};
    QList<int> m_failures;

    communication *makeLink(PlcScope &scope)
    {
        return linktest::emulatorLink(scope.plc(), m_server.port(), &m_failures);
    }

    // A controller that stays silent for as long as the test likes: each read waits a
    // little and the thread never runs out of empty reads.
    static void patientLink()
    {
        tvlink::LinkTimings &t = tvlink::timings();
        t.tcpWaitMs = 100;
        t.ethernetMaxEmptyReads = 100000;
        t.exchangeWaitMs = tvtest::scaledMs(20000);
    }

    static const QString &waitText()
    {
        static const QString text = QStringLiteral("Communicating with the PLC, please wait...");
        return text;
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }
    void cleanupTestCase() { tvlink::setEthernetTargetProvider({}); }
    void init()
    {
        m_controller.reset(tvemu::ControllerConfig());
        m_controller.clearFaults();
        m_failures.clear();
    }

    void silentControllerKeepsTheWindowLiveUntilCancel()
    {
        FastTimings fast;
        patientLink();
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = makeLink(scope);
        m_controller.addFault(Fault(Fault::Silence, QByteArray(), -1));
        // Cancel 1.5 s after the box appears at 0.5 s: the controller is silent for 2 s.
        tvtest::ScriptedWaitProgress progress(1500);

        QElapsedTimer clock;
        QList<qint64> ticks;
        QTimer timer;
        timer.setInterval(20);
        connect(&timer, &QTimer::timeout, this, [&] { ticks << clock.elapsed(); });
        qint64 shownAt = -1;
        QTimer probe;
        probe.setInterval(10);
        connect(&probe, &QTimer::timeout, this, [&] {
            if (shownAt < 0 && !progress.begins.isEmpty())
                shownAt = clock.elapsed();
        });
        clock.start();
        timer.start();
        probe.start();
        const bool passed = link->testConnection();
        const qint64 took = clock.elapsed();
        timer.stop();
        probe.stop();

        QVERIFY(!passed);
        QVERIFY2(took >= 1900, qPrintable(QString::number(took)));
        QVERIFY2(took < tvtest::scaledMs(6000), qPrintable(QString::number(took)));
        // The timer kept firing through the whole wait, with no long pause.
        QVERIFY2(ticks.size() >= 25, qPrintable(QString::number(ticks.size())));
        qint64 longestGap = ticks.isEmpty() ? took : ticks.first();
        for (int i = 1; i < ticks.size(); ++i)
            longestGap = qMax(longestGap, ticks.at(i) - ticks.at(i - 1));
        QVERIFY2(longestGap < tvtest::scaledMs(1000), qPrintable(QString::number(longestGap)));
        QVERIFY2(ticks.last() >= 1800, qPrintable(QString::number(ticks.last())));
        // The box came after half a second, once, and went.
        QCOMPARE(progress.begins, QStringList{waitText()});
        QVERIFY2(shownAt >= 450 && shownAt < tvtest::scaledMs(1500),
                 qPrintable(QString::number(shownAt)));
        QCOMPARE(progress.ends, 1);
        QCOMPARE(progress.messages,
                 QStringList{QStringLiteral("The communication with the PLC was cancelled.")});
        // The exchange is over and counts as failed; no connection-failure dialog follows.
        QVERIFY(!link->isRunning());
        QVERIFY(!link->isWaiting());
        QCOMPARE(link->lastResult(), int(TIME_OUT));
        // Proves an absence: a failure would be queued at once; none comes in a scaled
        // moment.
        QTest::qWait(tvtest::scaledMs(100));
        QCOMPARE(m_failures, QList<int>());

        // The link is usable again.
        m_controller.clearFaults();
        QVERIFY(link->testConnection());
        QCOMPARE(progress.messages.size(), 1);
    }

    void shortExchangeShowsNoBox()
    {
        FastTimings fast;
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = makeLink(scope);
        tvtest::ScriptedWaitProgress progress(0);
        QVERIFY(link->testConnection());
        link->runPLC();
        QCOMPARE(link->lastResult(), int(COMM_OK));
        QVERIFY(m_controller.running());
        QCOMPARE(progress.begins, QStringList());
        QCOMPARE(progress.messages, QStringList());
    }

    void noSecondExchangeStartsDuringAWait()
    {
        FastTimings fast;
        patientLink();
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = makeLink(scope);
        m_controller.addFault(Fault(Fault::Silence, QByteArray(), -1));
        tvtest::ScriptedWaitProgress progress(200);

        bool nestedTest = true;
        int operationAfterNested = -1;
        bool waitingSeen = false;
        QTimer::singleShot(200, this, [&] {
            waitingSeen = link->isWaiting();
            nestedTest = link->testConnection();
            link->runPLC();
            link->readIPInfo(QStringLiteral("IP1"));
            link->exchangeWithFunctions([](char *, int &) { return false; },
                                        [](char *, int) { return false; });
            operationAfterNested = scope.plc()->communicateType();
        });
        QVERIFY(!link->testConnection());
        QVERIFY(waitingSeen);
        QVERIFY(!nestedTest);
        QCOMPARE(operationAfterNested, int(COMM_TEST));
        QVERIFY(!m_controller.running());
        QCOMPARE(progress.begins.size(), 1);
        QVERIFY(!link->isRunning());
    }

    // Stopped before the controller answered, a connection test has no result: neither a
    // previous exchange's nor the fresh link's initial one passes it.
    void stoppedTestIsNoSuccess()
    {
        FastTimings fast;
        // The pause after each frame keeps the exchange under way while it is stopped.
        tvlink::timings().afterWriteMs = 1000;
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = makeLink(scope);
        m_controller.addFault(Fault(Fault::Silence, QByteArray(), -1));
        m_controller.clearReceivedFrames();
        bool stopped = false;
        QTimer probe;
        probe.setInterval(1);
        connect(&probe, &QTimer::timeout, this, [&] {
            if (stopped || m_controller.receivedFrames().isEmpty())
                return;
            stopped = link->isRunning();
            link->stopThread();
        });
        probe.start();
        const bool passed = link->testConnection();
        probe.stop();
        QVERIFY(stopped);
        QVERIFY(!passed);
        QVERIFY(!link->isRunning());
        QVERIFY(link->lastResult() != int(COMM_OK));

        // After a test that passed, a stopped one does not take over its result.
        m_controller.clearFaults();
        tvlink::timings().afterWriteMs = 5;
        QVERIFY(link->testConnection());
        m_controller.addFault(Fault(Fault::Silence, QByteArray(), -1));
        tvlink::timings().afterWriteMs = 1000;
        m_controller.clearReceivedFrames();
        stopped = false;
        probe.start();
        QVERIFY(!link->testConnection());
        probe.stop();
        QVERIFY(stopped);
    }

    void windowCloseWaitsForTheExchange()
    {
        FastTimings fast;
        patientLink();
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = makeLink(scope);
        m_controller.addFault(Fault(Fault::Silence, QByteArray(), -1));
        tvtest::ScriptedWaitProgress progress(300);

        QWidget window;
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        QDialog dialog;
        dialog.show();
        bool closedDuringWait = true;
        bool visibleDuringWait = false;
        bool dialogVisible = true;
        QTimer::singleShot(150, this, [&] {
            closedDuringWait = window.close();
            dialog.close();
            visibleDuringWait = window.isVisible();
            dialogVisible = dialog.isVisible();
        });
        QVERIFY(!link->testConnection());
        QVERIFY(!closedDuringWait);
        QVERIFY(visibleDuringWait);
        QVERIFY(!dialogVisible); // dialogs close as usual
        TV_TRY_VERIFY(!window.isVisible());
        QVERIFY(!link->isRunning());
    }

    void waitWithoutProgressBoxStillEndsAtItsLimit()
    {
        FastTimings fast;
        patientLink();
        tvlink::timings().exchangeWaitMs = 700;
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = makeLink(scope);
        m_controller.addFault(Fault(Fault::Silence, QByteArray(), -1));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!link->testConnection());
        QVERIFY(clock.elapsed() >= 700);
        QVERIFY(clock.elapsed() < tvtest::scaledMs(5000));
        QVERIFY(!link->isRunning());
        QCOMPARE(link->lastResult(), int(TIME_OUT));
        TV_TRY_COMPARE(m_failures, QList<int>{3});
    }
};

TV_TEST_CLASS(TestLinkWaiting)
#include "tst_waiting.moc"
