// Whole exchanges through the built library and a TCP connection to the controller
// emulator, the way the communication thread runs them.
#include "tcpemulator.h"
#include "testregistry.h"
#include "testtiming.h"
#include "identificationrows.h"
#include "vl408driver.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

// Drives the built library against an in-process controller emulator over a TCP connection and
// compares both what the library reports and what the emulator ends up holding. One library, one
// emulated controller and one server are shared by the whole run, so init() puts a standard
// controller configuration back before each test function and each data row. A test hands the
// operation's arguments to the library first, then calls action(), which makes a connection test
// and continues to the operation only if that succeeds. The last test instead starts the emulator
// as a separate program and connects to its port.
class TestEmulatedExchanges : public QObject
{
    Q_OBJECT
private:
    Vl408Library m_lib;
    Controller m_controller;
    // Holds a pointer to m_controller, so it has to be declared after it: members are destroyed in
    // reverse order, and the server goes before the controller it refers to.
    tvemu::TcpEmulator m_server{&m_controller};

    void configure(const QString &model, const QString &firmware, int points, bool running = false)
    {
        ControllerConfig cfg;
        cfg.model = model;
        cfg.firmware = firmware;
        cfg.points = points;
        cfg.running = running;
        m_controller.reset(cfg);
    }
    // Every controller action starts with the connection test.
    Exchange action(int operation, const QString &model = "RZ30",
                    const QMap<QString, QString> &mapping = {})
    {
        // Each action gets its own runner, which serves both the connection test and the operation
        // after it.
        LinkRunner link(m_lib, m_server.port());
        m_lib.setPLCType(model, mapping);
        const Exchange test = link.run(COMM_TEST);
        // A failed connection test is returned in place of the operation's result, so an error
        // seen by the caller may come from either step. For COMM_TEST itself the one exchange is
        // the answer and is not repeated.
        if (test.result != COMM_OK || operation == COMM_TEST)
            return test;
        return link.run(operation);
    }
private slots:
    void initTestCase()
    {
        // When a check in initTestCase() fails, Qt Test runs none of the test functions, so the
        // others can rely on a loaded library and a nonzero port.
        QVERIFY2(m_lib.isLoaded(), qPrintable(m_lib.errorString()));
        QVERIFY(m_server.start());
        QVERIFY(m_server.port() != 0);
    }
    void init() { configure("RZ30", "v1.35", 32); }

    void identifiesModels_data() { addIdentificationRows(); }
    void identifiesModels()
    {
        QFETCH(QString, firmware);
        QFETCH(QString, uid);
        QFETCH(QString, controller);
        QFETCH(int, points);
        // The emulator takes the model from the controller column while the library is given the
        // project column, so a row can pair a project with a different controller.
        configure(controller, firmware, points);
        QMap<QString, QString> mapping;
        if (!uid.isEmpty())
            mapping.insert("PLCUID", uid);
        QFETCH(QString, project);
        const Exchange ex = action(COMM_TEST, project, mapping);
        QFETCH(int, result);
        QCOMPARE(ex.result, result);
        QFETCH(QString, reportedModel);
        QFETCH(QString, info);
        // section('-', 1) keeps everything after the first dash, so an info value of "RZ30-32"
        // would leave "32" to compare with the last line.
        QCOMPARE(ex.lines, QStringList({"PLC Version", project, firmware, reportedModel,
                                        info.section('-', 1)}));
    }

    void remappedModel()
    {
        configure("RZ20", "v1.40", 32);
        // The emulated RZ20 is accepted for an RZ30 project only while this variable is set; the
        // last check repeats the same pairing without it and expects PLC_NOT_MATCH.
        qputenv("plc.underlying.mapping.plcType.3", "2");
        const Exchange ex = action(COMM_TEST, "RZ30");
        // Unset before the comparisons, because a failing QCOMPARE returns from the function at
        // once and would leave the mapping in force for later tests.
        qunsetenv("plc.underlying.mapping.plcType.3");
        QCOMPARE(ex.result, int(COMM_OK));
        QCOMPARE(ex.lines, QStringList({"PLC Version", "RZ30", "v1.40", "RZ20", "32"}));
        QCOMPARE(action(COMM_TEST, "RZ30").result, int(PLC_NOT_MATCH));
    }

    void capacityAndRunStateReachTheProgram()
    {
        // The model is left at the configuration's default, which has to be one the connection
        // test accepts for action()'s default RZ30.
        ControllerConfig cfg;
        cfg.capacitySteps = 32000;
        cfg.annotationBlocks = 2;
        cfg.running = true;
        m_controller.reset(cfg);
        QCOMPARE(action(COMM_TEST).result, int(COMM_OK));
        int steps = 0, notes = 0;
        m_lib.getPLCCapacity(steps, notes);
        // The two annotation blocks are taken out of the step count: 32000 - 31000 = 1000 steps,
        // or 500 a block, and the 100 notes work out to 50 a block.
        QCOMPARE(steps, 31000);
        QCOMPARE(notes, 100);
        bool run = false;
        // The return value says whether a run state is available; the state itself comes back
        // through the argument.
        QVERIFY(m_lib.isPLCRun(run));
        QVERIFY(run);
    }

    void runAndStop()
    {
        QCOMPARE(action(COMM_RUN).result, int(COMM_OK));
        QVERIFY(m_controller.running());
        QCOMPARE(action(COMM_STOP).result, int(COMM_OK));
        QVERIFY(!m_controller.running());
        QVERIFY(m_controller.forcedRelays().contains(8037));
        QCOMPARE(action(COMM_RUN).result, int(COMM_OK));
        QVERIFY(m_controller.running());
        bool run = false;
        // The third action() made its connection test before sending RUN, while the controller was
        // still stopped by the second one, and the RUN that followed does not update the stored
        // state.
        m_lib.isPLCRun(run); // the run state of the last connection test: still STOP
        QVERIFY(!run);
    }

    void clockAndStorage()
    {
        m_lib.setCommunicateType(COMM_CLOCK);
        // The fields are hexadecimal and may have a single digit; they reach the controller in the
        // order written, so "c" arrives as 0x0C and "26" as 0x26, not decimal 26.
        m_lib.setPLCClock("CLOCK:3b-3b-17-1f-c-26-4");
        Exchange ex = action(COMM_CLOCK);
        QCOMPARE(ex.result, int(COMM_OK));
        QCOMPARE(ex.lines.last(), QString("OVER"));
        QCOMPARE(m_controller.clockWords(),
                 QVector<quint16>({0x3B, 0x3B, 0x17, 0x1F, 0x0C, 0x26, 0x04}));

        // Clearing storage goes through the same COMM_CLOCK operation; the prefix of this string
        // selects it instead of setting the clock.
        m_lib.setPLCClock("STORAGE:BYTEWORDNET");
        ex = action(COMM_CLOCK);
        QCOMPARE(ex.result, int(COMM_OK));
        QCOMPARE(m_controller.clearedAreas(), QString("326"));
    }

    void ipSettings()
    {
        m_lib.setPLCIPReadIPInfo("1");
        Exchange ex = action(COMM_IP_READ);
        QCOMPARE(ex.result, int(COMM_OK));
        QCOMPARE(ex.lines,
                 QStringList({"Read IP Info", "192.168.1.10", "255.255.255.0", "192.168.1.1"}));

        // Written through one action and checked twice: directly in the emulator, then by a fresh
        // read through the library, where mid(1) drops the heading line.
        m_lib.setPLCIP({"172.16.0.20", "255.255.0.0", "172.16.0.1"});
        QCOMPARE(action(COMM_IP_WRITE).result, int(COMM_OK));
        QCOMPARE(m_controller.network(1),
                 QStringList({"172.16.0.20", "255.255.0.0", "172.16.0.1"}));

        m_lib.setPLCIPReadIPInfo("1");
        ex = action(COMM_IP_READ);
        QCOMPARE(ex.lines.mid(1), QStringList({"172.16.0.20", "255.255.0.0", "172.16.0.1"}));

        configure("RZ60", "v2.00", 64);
        m_lib.setPLCType("RZ60", {});
        m_lib.setPLCIPReadIPInfo("2");
        ex = action(COMM_IP_READ, "RZ60");
        QCOMPARE(ex.result, int(COMM_OK));
        QCOMPARE(ex.lines.value(1), QString("192.168.2.10"));
    }

    void informationReading()
    {
        QCOMPARE(action(COMM_INFO_READ).result, int(COMM_OK));
        QStringList info;
        m_lib.informationReading(info);
        QCOMPARE(info, QStringList({"1234", "0105"}));
    }

    // Each injected fault ends the operation with its error, promptly.
    void faults_data()
    {
        // Every row must stream its values in this column order and with these exact types, which
        // is why the enumerators are cast to int. Silence, a truncated reply and a dropped
        // connection are expected to end in TIME_OUT; NAKs, short replies, garbage and bad
        // checksums in READ_ERROR.
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("match");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("skip");
        QTest::newRow("test: silence") << int(COMM_TEST) << int(Fault::Silence)
                                       << QByteArray("00E0202") << 1 << int(TIME_OUT) << 0;
        QTest::newRow("test: four NAKs")
            << int(COMM_TEST) << int(Fault::Nak) << QByteArray("\x05") << 4 << int(READ_ERROR) << 0;
        QTest::newRow("test: checksum") << int(COMM_TEST) << int(Fault::BadChecksum)
                                        << QByteArray("E0080DC06") << 1 << int(READ_ERROR) << 0;
        QTest::newRow("test: short") << int(COMM_TEST) << int(Fault::Short)
                                     << QByteArray("E0080DC06") << 1 << int(READ_ERROR) << 0;
        QTest::newRow("test: truncated") << int(COMM_TEST) << int(Fault::Truncated)
                                         << QByteArray("00E0202") << 1 << int(TIME_OUT) << 0;
        // Extra data in this reply is tolerated, unlike in the IP read below, where an oversized
        // reply is a READ_ERROR.
        QTest::newRow("test: oversized") << int(COMM_TEST) << int(Fault::Oversized)
                                         << QByteArray("E0180005C") << 1 << int(COMM_OK) << 0;
        QTest::newRow("test: garbage") << int(COMM_TEST) << int(Fault::Garbage)
                                       << QByteArray("E008C0001") << 1 << int(READ_ERROR) << 0;
        QTest::newRow("test: dropped") << int(COMM_TEST) << int(Fault::Drop)
                                       << QByteArray("E008C0001") << 1 << int(TIME_OUT) << 0;
        QTest::newRow("stop: four NAKs") << int(COMM_STOP) << int(Fault::Nak)
                                         << QByteArray("E72560") << 4 << int(READ_ERROR) << 0;
        QTest::newRow("run: silence") << int(COMM_RUN) << int(Fault::Silence)
                                      << QByteArray("E72360") << 1 << int(TIME_OUT) << 0;
        // The connection test sends a matching request too, as the garbage and dropped rows above
        // show. Skipping one match lets that test pass, so the fault lands on the status read of
        // the run operation itself.
        QTest::newRow("run: short status") << int(COMM_RUN) << int(Fault::Short)
                                           << QByteArray("E008C0001") << 1 << int(READ_ERROR) << 1;
        QTest::newRow("run: dropped")
            << int(COMM_RUN) << int(Fault::Drop) << QByteArray("E82560") << 1 << int(TIME_OUT) << 0;
        QTest::newRow("clock: four NAKs") << int(COMM_CLOCK) << int(Fault::Nak)
                                          << QByteArray("E10801A0E") << 4 << int(READ_ERROR) << 0;
        QTest::newRow("clock: garbage") << int(COMM_CLOCK) << int(Fault::Garbage)
                                        << QByteArray("E70F60") << 1 << int(READ_ERROR) << 0;
        QTest::newRow("ip read: short") << int(COMM_IP_READ) << int(Fault::Short)
                                        << QByteArray("C02") << -1 << int(READ_ERROR) << 0;
        QTest::newRow("ip read: oversized") << int(COMM_IP_READ) << int(Fault::Oversized)
                                            << QByteArray("C02") << -1 << int(READ_ERROR) << 0;
        QTest::newRow("ip read: silence") << int(COMM_IP_READ) << int(Fault::Silence)
                                          << QByteArray("C02") << 1 << int(TIME_OUT) << 0;
        QTest::newRow("ip write: NAKs") << int(COMM_IP_WRITE) << int(Fault::Nak)
                                        << QByteArray("F00") << -1 << int(READ_ERROR) << 0;
        QTest::newRow("info: checksum") << int(COMM_INFO_READ) << int(Fault::BadChecksum)
                                        << QByteArray("V0000") << 1 << int(READ_ERROR) << 0;
        QTest::newRow("info: short") << int(COMM_INFO_READ) << int(Fault::Short)
                                     << QByteArray("V0000") << 1 << int(READ_ERROR) << 0;
        // A reply that arrives in two pieces is no error: the library has to put it together and
        // succeed.
        QTest::newRow("info: in two parts") << int(COMM_INFO_READ) << int(Fault::Split)
                                            << QByteArray("V0000") << 1 << int(COMM_OK) << 0;
        QTest::newRow("test: in two parts") << int(COMM_TEST) << int(Fault::Split)
                                            << QByteArray("E0080DC06") << 1 << int(COMM_OK) << 0;
        QTest::newRow("info: dropped") << int(COMM_INFO_READ) << int(Fault::Drop)
                                       << QByteArray("V0000") << 1 << int(TIME_OUT) << 0;
    }
    void faults()
    {
        QFETCH(int, operation);
        QFETCH(QByteArray, match);
        QFETCH(int, kind);
        QFETCH(int, count);
        QFETCH(int, skip);
        // Installed before action(), so the fault is already active during the connection test
        // that precedes the operation.
        m_controller.addFault(Fault(Fault::Kind(kind), match, count, skip));
        if (operation == COMM_CLOCK)
            m_lib.setPLCClock("CLOCK:0-0-0-1-1-19-1");
        if (operation == COMM_IP_READ)
            m_lib.setPLCIPReadIPInfo("1");
        if (operation == COMM_IP_WRITE)
            m_lib.setPLCIP({"10.1.1.1", "255.0.0.0", "10.1.1.254"});
        // The limit covers the connection test and the operation together, and is scaled by the
        // test timing helper.
        QElapsedTimer timer;
        timer.start();
        const Exchange ex = action(operation);
        QFETCH(int, result);
        QCOMPARE(ex.result, result);
        QVERIFY(timer.elapsed() < tvtest::scaledMs(5000));
        // The link is usable again afterwards.
        m_controller.clearFaults();
        QCOMPARE(action(COMM_TEST).result, int(COMM_OK));
    }

    void passwordFramesStayHidden()
    {
        // The controller side never records a password frame in the clear.
        QByteArray frame = Controller::textFrame("@0604031A2B3C4D");
        // Emptied first so that the list compared below holds just this frame. It is passed
        // straight to respond(), without the library or the TCP connection.
        m_controller.clearReceivedFrames();
        m_controller.respond(frame);
        QCOMPARE(m_controller.receivedFrames(), QStringList({"@<hidden>"}));
    }

    void emulatorProgram()
    {
        const QString program =
            QFileInfo(Vl408Library::path()).dir().absoluteFilePath("../tolvex-emulator");
        // Sets up the same case as the "stop: four NAKs" row, this time through the program's
        // command line.
        QProcess process;
        process.start(program, {"--model", "RZ52", "--firmware", "v1.20", "--points", "32",
                                "--fault", "nak:E72560::4"});
        QVERIFY2(process.waitForStarted(tvtest::waitMs()), qPrintable(process.errorString()));
        QByteArray banner;
        QElapsedTimer timer;
        timer.start();
        // Output may arrive in fragments, so it is collected until a full line is there or the
        // time runs out; otherwise the port number could be read half finished.
        while (!banner.contains('\n') && timer.elapsed() < tvtest::waitMs()) {
            process.waitForReadyRead(200);
            banner += process.readAllStandardOutput();
        }
        // The port is whatever follows the last colon, so a line ending in ":50123" gives 50123.
        // Text that is not a number converts to 0, which the next check reports together with the
        // banner.
        const quint16 port = quint16(banner.mid(banner.lastIndexOf(':') + 1).trimmed().toUInt());
        QVERIFY2(port != 0, banner.constData());
        // action() would connect to the in-process server, so the runner is built here with the
        // program's port, and the connection test is run by hand before the stop.
        LinkRunner link(m_lib, port);
        m_lib.setPLCType("RZ52", {});
        const Exchange ex = link.run(COMM_TEST);
        QCOMPARE(ex.result, int(COMM_OK));
        QCOMPARE(ex.lines.value(3), QString("RZ52"));
        QCOMPARE(link.run(COMM_STOP).result, int(READ_ERROR));
        process.kill();
        process.waitForFinished(3000);

        QProcess wrong;
        // An unknown fault name must make the program exit by itself with code 2 rather than start
        // serving.
        wrong.start(program, {"--fault", "sparks"});
        QVERIFY(wrong.waitForFinished(tvtest::waitMs()));
        QCOMPARE(wrong.exitCode(), 2);
    }
};
TV_TEST_CLASS(TestEmulatedExchanges)

#include "tst_exchange.moc"
