// The whole link against the controller emulator: the facade, the thread, the managers
// and the real protocol library, over TCP on 127.0.0.1 and over a pty pair.
#include "ptypair.h"
#include "communication.h"
#include "controller.h"
#include "emulatorlink.h"
#include "linktest.h"
#include "plc.h"
#include "serialemulator.h"
#include "serialportmanager.h"
#include "tcpemulator.h"
#include "testregistry.h"
#include "testtiming.h"
#include "vl408/vl408types.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

using linktest::FastTimings;
using linktest::PlcScope;
using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

ControllerConfig controllerOf(const QString &model,
                              const QString &firmware = QStringLiteral("v1.35"))
{
    // The firmware default matters: connectionTest expects v1.35 back as the connected version.
    // Fields not set here keep the defaults of ControllerConfig.
    ControllerConfig cfg;
    cfg.model = model;
    cfg.firmware = firmware;
    cfg.points = 32;
    return cfg;
}

// A socat pty pair: the program opens client(), the emulator serves controller().
using tvemu::PtyPair;

} // namespace

// Each test loads the protocol library through its own PlcScope, takes a link from makeLink() and
// checks three things: what the call returned, which failure codes reached m_failures, and what
// the emulated controller received or became. TCP tests use the shared m_server, while serial
// tests put a SerialEmulator for the same controller on a pty pair.
class TestLinkEndToEnd : public QObject
{
    Q_OBJECT
    Controller m_controller;
    tvemu::TcpEmulator m_server{&m_controller};
    QList<int> m_failures;

    // Does not test the connection, so a test can still change the link type, the target or the
    // controller before the first exchange.
    communication *makeLink(PlcScope &scope)
    {
        return linktest::emulatorLink(scope.plc(), m_server.port(), &m_failures);
    }

private slots:
    void initTestCase()
    {
        // The server has to be listening before makeLink() asks for its port.
        QVERIFY(m_server.start());
        // Both variables hold for the whole process, so they are set before the first link exists
        // and removed again in cleanupTestCase().
        qputenv("plc.communication.open.timeout.reconnect.times", "1");
        qputenv("plc.communication.open.timeout.reconnect.ms", "300");
    }
    void cleanupTestCase()
    {
        qunsetenv("plc.communication.open.timeout.reconnect.times");
        qunsetenv("plc.communication.open.timeout.reconnect.ms");
        tvlink::setEthernetTargetProvider({});
    }
    void init()
    {
        // Every row starts with an RZ30 and no faults, whatever the test before it left behind,
        // even if it stopped at a failed check.
        m_controller.reset(controllerOf(QStringLiteral("RZ30")));
        m_controller.clearFaults();
        m_failures.clear();
    }

    void connectionTest_data()
    {
        QTest::addColumn<QString>("controller");
        // -1 means no fault. A count of -1, as in the silent row, is for a fault that is meant to
        // last and not for a number of replies.
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("faultCount");
        QTest::addColumn<bool>("passes");
        // -1 means that no failure may be reported; 0 cannot serve for that, as it is the code for
        // an unreachable controller.
        QTest::addColumn<int>("failure");
        QTest::newRow("matching controller") << "RZ30" << -1 << 0 << true << -1;
        QTest::newRow("other model") << "RZ20" << -1 << 0 << false << 1;
        QTest::newRow("silent controller") << "RZ30" << int(Fault::Silence) << -1 << false << 3;
        // This row and the next fix the limit: a frame answered by NAK is sent again up to three
        // times, and the fourth NAK ends the exchange with failure 4.
        QTest::newRow("three NAKs are resent") << "RZ30" << int(Fault::Nak) << 3 << true << -1;
        QTest::newRow("fourth NAK fails") << "RZ30" << int(Fault::Nak) << 4 << false << 4;
        // Reports the same code as the NAKs but after a single reply, so a reply with a bad
        // checksum is not asked for again.
        QTest::newRow("bad checksum") << "RZ30" << int(Fault::BadChecksum) << 1 << false << 4;
        QTest::newRow("reply in two parts") << "RZ30" << int(Fault::Split) << 1 << true << -1;
    }
    void connectionTest()
    {
        QFETCH(QString, controller);
        QFETCH(int, fault);
        QFETCH(int, faultCount);
        QFETCH(bool, passes);
        QFETCH(int, failure);
        FastTimings fast;
        // The library is always that of the RZ30; the controller column changes only the emulator,
        // which is how the other-model row gets its mismatch.
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        QVERIFY2(scope.plc()->isLibraryLoaded(), qPrintable(scope.plc()->libraryError()));
        communication *link = makeLink(scope);
        // Replaces the controller init() prepared, and comes before addFault() so that the fault
        // is set on the controller under test.
        m_controller.reset(controllerOf(controller));
        if (fault >= 0)
            m_controller.addFault(Fault(Fault::Kind(fault), QByteArray(), faultCount));
        QCOMPARE(link->testConnection(), passes);
        if (failure < 0) {
            // Proves an absence: no failure is queued in a scaled moment.
            QTest::qWait(tvtest::scaledMs(20));
            QCOMPARE(m_failures, QList<int>());
            // 6 is the result these tests find after an exchange that went through.
            QCOMPARE(link->lastResult(), 6);
            QCOMPARE(scope.plc()->connectedModel(), controller);
            QCOMPARE(scope.plc()->connectedVersion(), QStringLiteral("v1.35"));
        } else {
            // Failures can reach the list after testConnection() has returned, so the comparison
            // is retried instead of made once.
            TV_TRY_COMPARE(m_failures, QList<int>{failure});
        }
        QVERIFY(!link->isRunning());
    }

    void unreachableController()
    {
        FastTimings fast;
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = makeLink(scope);
        // Started only to obtain a port number and then stopped, so that nothing listens on that
        // port when the link is aimed at it. The shared server keeps running on its own port.
        tvemu::TcpEmulator closed(&m_controller);
        QVERIFY(closed.start());
        const quint16 port = closed.port();
        closed.stop();
        linktest::aimAt(link, port);
        QVERIFY(!link->testConnection());
        TV_TRY_COMPARE(m_failures, QList<int>{0});
        QCOMPARE(link->lastResult(), 0);
    }

    void missingLibraryFailsAtOnce()
    {
        FastTimings fast;
        PlcScope scope(QStringLiteral("/nonexistent/tolvex-library"), QStringLiteral("RZ30"));
        communication *link = makeLink(scope);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!link->testConnection());
        // runPLC() gives no result back, so its failure shows only in the list: one code 2 from
        // the connection test and one from this call.
        link->runPLC();
        // Guards against a link that goes through its connection timeouts although there is no
        // library to talk with.
        QVERIFY(timer.elapsed() < tvtest::scaledMs(1000));
        TV_TRY_COMPARE(m_failures, QList<int>({2, 2}));
        QVERIFY(!link->isRunning());
    }

    void runAndStopAfterTheTest()
    {
        FastTimings fast;
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = makeLink(scope);
        QVERIFY(link->testConnection());
        link->runPLC();
        QCOMPARE(link->lastResult(), 6);
        // The emulator's own state is checked as well, since a good result alone would not prove
        // that the command took effect.
        QVERIFY(m_controller.running());
        QVERIFY(link->testConnection());
        link->stopPLC();
        QVERIFY(!m_controller.running());
        // The type of the last operation stays set: 6 after stopping, against the 1 that
        // functionModeExchange finds after a connection test.
        QCOMPARE(scope.plc()->communicateType(), 6);
    }

    void functionModeExchange()
    {
        FastTimings fast;
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = makeLink(scope);
        QVERIFY(link->testConnection());
        // Drops the frames of the connection test, so that the comparison below sees only what the
        // exchange itself sent.
        m_controller.clearReceivedFrames();
        const QByteArray request = Controller::textFrame("E00"
                                                         "80DC"
                                                         "06"); // the model-and-version read
        QList<QByteArray> replies;
        int produced = 0;
        // The first function puts a frame into the link's buffer, sets its length and returns true
        // once there is one to send. The second receives the reply, and its false ends the
        // exchange, which is why produced stays at 1.
        link->exchangeWithFunctions(
            [&](char *buffer, int &length) {
                ++produced;
                memcpy(buffer, request.constData(), size_t(request.size()));
                length = request.size();
                return true;
            },
            [&](char *reply, int length) {
                // Copies the reply, because the buffer belongs to the link and the bytes are
                // compared after the exchange.
                replies << QByteArray(reply, length);
                return false;
            });
        QCOMPARE(produced, 1);
        QCOMPARE(m_controller.receivedFrames(), QStringList{QStringLiteral("E0080DC06")});
        QCOMPARE(replies.size(), 1);
        QVERIFY(replies.first().startsWith('\x02'));
        // A reply ends in 03 and two checksum characters, so the 03 stands third from the end.
        QCOMPARE(replies.first().at(replies.first().size() - 3), '\x03');
        QCOMPARE(link->lastResult(), 6);
        QCOMPARE(scope.plc()->communicateType(), 1); // the library's operation is left alone
    }

    void guiWaitIsBounded()
    {
        FastTimings fast;
        // Set after FastTimings, whose constructor would otherwise replace it. It must equal the
        // lower bound of 200 checked below.
        tvlink::timings().exchangeWaitMs = 200;
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = makeLink(scope);
        QElapsedTimer timer;
        timer.start();
        // A producer that never has a frame keeps the exchange waiting for one.
        link->exchangeWithFunctions([](char *, int &) { return false; },
                                    [](char *, int) { return false; });
        QVERIFY(timer.elapsed() >= 200);
        QVERIFY(timer.elapsed() < tvtest::scaledMs(5000));
        QVERIFY(!link->isRunning());
        // Running out of time is reported with 3, the same code a silent controller gives.
        TV_TRY_COMPARE(m_failures, QList<int>{3});
        // The link is usable again, under the usual (scaled) wait: the 200 ms bound was the
        // one under test, and a loaded machine needs longer for a whole connection test.
        tvlink::timings().exchangeWaitMs = tvtest::scaledMs(20000);
        QVERIFY(link->testConnection());
    }

    void serialLinkWithBaudSwitch()
    {
        FastTimings fast;
        PtyPair pty;
        QVERIFY2(pty.start(), qPrintable(pty.error()));
        // Declared after the pty pair, so it is destroyed first and lets go of its end before the
        // pair disappears.
        tvemu::SerialEmulator line(&m_controller);
        QVERIFY(line.start(pty.controller(), pty.client()));
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = makeLink(scope);
        // Has to come before configure() and testConnection(): it makes the serial manager the one
        // the link uses.
        link->setLinkType(1);
        serialportManager *serial = link->serialManager();
        QVERIFY(serial);

        // The controller listens at 9600: the probe at 19200 goes unanswered, and the
        // controller is moved to 19200 with its baud-rate command.
        m_controller.clearReceivedFrames();
        serial->configure(pty.client(), QStringLiteral("19200"), QStringLiteral("7"),
                          QStringLiteral("EVEN"), QStringLiteral("1"), true);
        QCOMPARE(line.lineRate(), 19200);
        // At least one, not exactly one: what counts is that the probe was sent at a rate the
        // controller could not hear.
        QVERIFY(line.lostFrames() >= 1);
        QCOMPARE(m_controller.receivedFrames().count(QStringLiteral("A1")), 1);
        QCOMPARE(serial->portBaudRate(), 19200);
        QString name, baud, bits, parity, stop;
        serial->settings(name, baud, bits, parity, stop);
        QCOMPARE(QStringList({name, baud, bits, parity, stop}),
                 QStringList({pty.client(), "19200", "7", "EVEN", "1"}));

        QVERIFY(link->testConnection());
        QCOMPARE(scope.plc()->connectedModel(), QStringLiteral("RZ30"));

        // Already at the rate: the probe is answered and no command is sent.
        serial->configure(pty.client(), QStringLiteral("19200"), QStringLiteral("7"),
                          QStringLiteral("EVEN"), QStringLiteral("1"), true);
        // The frames were not cleared since the first configure(), so a count still at 1 shows
        // that no second A1 went out.
        QCOMPARE(m_controller.receivedFrames().count(QStringLiteral("A1")), 1);

        // Without the switch the port is set and nothing is sent.
        m_controller.clearReceivedFrames();
        serial->configure(pty.client(), QStringLiteral("38400"), QStringLiteral("7"),
                          QStringLiteral("EVEN"), QStringLiteral("1"), false);
        QCOMPARE(m_controller.receivedFrames(), QStringList());
        QCOMPARE(serial->portBaudRate(), 38400);
        // Fails because the port is now at 38400 and nobody told the controller; the last
        // argument, false, is what left it behind.
        QVERIFY(!link->testConnection()); // the controller still listens at 19200
        TV_TRY_COMPARE(m_failures, QList<int>{3});

        // A silent controller at the right rate times out as well.
        serial->configure(pty.client(), QStringLiteral("19200"), QStringLiteral("7"),
                          QStringLiteral("EVEN"), QStringLiteral("1"), false);
        // Removes the failure of the 38400 attempt; otherwise the list would hold two entries and
        // never match.
        m_failures.clear();
        m_controller.addFault(Fault(Fault::Silence, QByteArray(), -1));
        QVERIFY(!link->testConnection());
        TV_TRY_COMPARE(m_failures, QList<int>{3});
        m_controller.clearFaults();
        QVERIFY(link->testConnection());
    }

    // A pty has no transmission time and socat relays late on a loaded machine: an
    // unanswered command can reach the emulator after the program has closed its port and
    // the port's old settings are back. It was sent at the rate of the open port, which
    // decides whether the controller hears it.
    void frameRelayedAfterTheClose_data()
    {
        QTest::addColumn<QString>("rate");
        // Serves twice: as the expected number of warm starts and, when above zero, as the sign
        // that the controller hears this rate at all.
        QTest::addColumn<int>("warmStarts");
        QTest::newRow("the controller's rate") << "9600" << 1;
        QTest::newRow("another rate") << "38400" << 0;
    }
    void frameRelayedAfterTheClose()
    {
        QFETCH(QString, rate);
        QFETCH(int, warmStarts);
        FastTimings fast;
        PtyPair pty;
        QVERIFY2(pty.start(), qPrintable(pty.error()));
        tvemu::SerialEmulator line(&m_controller);
        QVERIFY(line.start(pty.controller(), pty.client()));
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = makeLink(scope);
        link->setLinkType(1);
        link->serialManager()->configure(pty.client(), rate, QStringLiteral("7"),
                                         QStringLiteral("EVEN"), QStringLiteral("1"), false);
        // An exchange the emulator reads while the port is open at that rate.
        QCOMPARE(link->testConnection(), warmStarts > 0);

        // From here bytes the program writes stay on its side of the pair, so the command is still
        // under way when the port closes.
        QVERIFY(pty.pauseRelay());
        // Resumes the relay even if a check below leaves the test early. On the normal path the
        // relay is resumed a second time when the guard runs.
        auto resume = qScopeGuard([&] { pty.resumeRelay(); });
        link->singleSendReceive("WARM_START");
        QVERIFY(linktest::waitForEnd(link));
        // The result is good in both rows: with no reply to wait for, it says only that the
        // command was sent, not that the controller heard it.
        QCOMPARE(link->lastResult(), int(COMM_OK));
        QVERIFY(pty.resumeRelay());
        if (warmStarts > 0) {
            TV_TRY_COMPARE(m_controller.warmStartCount(), warmStarts);
            QVERIFY(!line.lostBytes().contains("!04"));
        } else {
            // Waiting for the lost bytes proves that the command did arrive. Without that, a count
            // of 0 could merely mean that it was checked too early.
            TV_TRY_VERIFY(line.lostBytes().contains("!04"));
            QCOMPARE(m_controller.warmStartCount(), 0);
        }
    }

    // An unanswered command (a warm start, the firmware's end frame) is followed by the
    // port's close at once: every byte must have left first. A frame far larger than the
    // pty takes in one write shows it every time.
    void unansweredFrameLeavesBeforeClose()
    {
        PtyPair pty;
        QVERIFY2(pty.start(), qPrintable(pty.error()));
        // O_NOCTTY keeps the pty from becoming the controlling terminal of the test process, and
        // O_NONBLOCK keeps the reader from hanging in read().
        const int fd =
            ::open(pty.controller().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        // Shared between the reader thread and the test without a lock, hence atomic.
        std::atomic<bool> reading{true};
        std::atomic<qint64> received{0};
        std::thread reader([&] {
            char buffer[4096];
            while (reading) {
                pollfd pfd{fd, POLLIN, 0};
                // The 5 ms limit makes the loop look at the reading flag again soon even when no
                // data comes, so that join() does not wait forever.
                if (::poll(&pfd, 1, 5) <= 0)
                    continue;
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n > 0)
                    received += n;
            }
        });
        // Runs on every way out of the test. A std::thread destroyed while still joinable ends the
        // process, and the descriptor may be closed only once the reader has stopped using it,
        // hence the order: flag, join, close.
        const auto stopReader = qScopeGuard([&] {
            reading = false;
            reader.join();
            ::close(fd);
        });

        serialportManager serial;
        serial.configure(pty.client(), QStringLiteral("1200"), QStringLiteral("8"),
                         QStringLiteral("NONE"), QStringLiteral("1"), false);
        QVERIFY(serial.openConnect());
        // 1 << 20 is 1048576 bytes. A real line at 1200 baud, with ten bits a byte, would need
        // over two hours for them; the pty has no such transmission time.
        const QByteArray frame(1 << 20, 'W');
        // The result is kept and checked only after close(), so that the close follows the write
        // at once, as it does behind an unanswered command.
        const bool written = serial.write(frame.constData(), frame.size());
        serial.close();
        // Whatever left the port arrives; nothing more comes later.
        QVERIFY(written);
        // Compared for equality, so lost and surplus bytes both fail. The reader may still be
        // emptying the pty after the close, hence the retry.
        TV_TRY_COMPARE(received.load(), qint64(frame.size()));
    }

    void baudCommands_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QByteArray>("frame");
        // The last two characters are the sum of the bytes after 02, in hex: 41 + 31 + 03 = 75.
        // The literal is split because a hex escape takes in every hex digit behind it, so \x02A1
        // would be read as one character.
        QTest::newRow("19200") << "19200"
                               << QByteArray("\x02"
                                             "A1"
                                             "\x03"
                                             "75");
        QTest::newRow("38400") << "38400"
                               << QByteArray("\x02"
                                             "A2"
                                             "\x03"
                                             "76");
        QTest::newRow("57600") << "57600"
                               << QByteArray("\x02"
                                             "A3"
                                             "\x03"
                                             "77");
        QTest::newRow("4800") << "4800"
                              << QByteArray("\x02"
                                            "A5"
                                            "\x03"
                                            "79");
        // Shares its command with 4800, so the frame alone does not tell which of the two rates
        // was asked for.
        QTest::newRow("187500") << "187500"
                                << QByteArray("\x02"
                                              "A5"
                                              "\x03"
                                              "79");
        // There is no command for 9600, and an empty frame says so.
        QTest::newRow("9600") << "9600" << QByteArray();
    }
    void baudCommands()
    {
        QFETCH(QString, rate);
        QFETCH(QByteArray, frame);
        // Called on the class without an object, so no port has to exist for this test.
        QCOMPARE(serialportManager::baudCommand(rate), frame);
    }

    void facadeLinkTypes()
    {
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = communication::createInstance();
        QCOMPARE(link->linkType(), 1);
        // The cast does not adjust the pointer, so this compares plain addresses. It holds only
        // while the link hands out its managers in the same way.
        QVERIFY(link->currentManager() == reinterpret_cast<managerBase *>(link->serialManager()));
        // Type 3 is not accepted and leaves the earlier type in place. It is tried while 1 is set,
        // so a change would show.
        link->setLinkType(3);
        QCOMPARE(link->linkType(), 1);
        link->setLinkType(4);
        QVERIFY(link->currentManager() == reinterpret_cast<managerBase *>(link->tcpManager()));
        // Types 1 and 2 both lead to the serial manager. Coming from TCP, this also shows that the
        // link can switch back.
        link->setLinkType(2);
        QVERIFY(link->currentManager() == reinterpret_cast<managerBase *>(link->serialManager()));
    }

    // With two adapters the link starts on the port the settings dialog lists first.
    void linkStartsOnTheFirstListedPort()
    {
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        // The names are handed in and no port is opened, so the test needs none of these devices.
        // The first entry is the one that must come back from settings().
        communication *link = communication::createInstance({QStringLiteral("/dev/ttyUSB0"),
                                                             QStringLiteral("/dev/ttyUSB1"),
                                                             QStringLiteral("/dev/ttyS0")});
        QVERIFY(link->serialManager());
        QString port, baud, dataBits, parity, stopBits;
        link->serialManager()->settings(port, baud, dataBits, parity, stopBits);
        QCOMPARE(port, QStringLiteral("/dev/ttyUSB0"));
    }
};

// Stands before the moc include, which has to follow the class because Q_OBJECT is used in a
// source file and not in a header.
TV_TEST_CLASS(TestLinkEndToEnd)
#include "tst_endtoend.moc"
