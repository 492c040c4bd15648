// Firmware update, single exchanges, forced clearance, the extension-block answer,
// passwords, the EtherCAT transfer and the PDO monitor through the whole link: the
// facade, the thread, the TCP or serial manager and the real protocol library against
// the emulated controller.
#include "communication.h"
#include "controller.h"
#include "emulatorlink.h"
#include "enirecords.h"
#include "linktest.h"
#include "plc.h"
#include "tcpemulator.h"
#include "testregistry.h"
#include "testtiming.h"
#include "vl408/vl408pdo.h"
#include "vl408/vl408types.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QTest>

#include <memory>

using linktest::FastTimings;
using linktest::PlcScope;
using linktest::waitForEnd;
using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

// Byte i is (i * 13 + 5) mod 256, so the image starts 5, 18, 31. Because 13 is odd, 256 steps run
// through all byte values before the pattern repeats, control bytes such as STX, ETX and zero
// included. Each QChar stays below 256, which lets toLatin1() give back exactly the bytes the
// controller should have installed.
QString imageOf(int length)
{
    QString image;
    for (int i = 0; i < length; ++i)
        image.append(QChar(ushort((i * 13 + 5) & 0xFF)));
    return image;
}

// Builds a configuration whose two slaves differ in size: slave 0 has one entry in each direction,
// slave 1 has two. The EtherCAT tests rely on that shape, since a transfer that mixed up the
// slaves or lost an entry would show in the entry counts.
EtherCATInfo_RENI configuration()
{
    EtherCATInfo_RENI r;
    r.uid = QStringLiteral("TV-ENI-0042");
    r.cycleTime = QStringLiteral("2000");
    r.cycleOffset = QStringLiteral("50");
    for (int i = 0; i < 2; ++i) {
        slave_eni_t s;
        s.info.vendorId = QStringLiteral("1337");
        s.info.productCode = QString::number(0x100 + i);
        s.info.revisionNo = QStringLiteral("1");
        s.info.operationMode = QStringLiteral("8");
        s.info.slaveType = QStringLiteral("2");
        s.txPdo.index = QStringLiteral("#x1a00");
        s.rxPdo.index = QStringLiteral("#x1600");
        // The entry count follows the slave number, so slave i ends up with i + 1 entries in both
        // txPdo and rxPdo.
        for (int e = 0; e <= i; ++e) {
            entry_eni_t entry;
            // arg() writes the number in decimal, and those digits are then read as part of a hex
            // index: e = 0 gives #x6041 and e = 1 gives #x6042.
            entry.index = QStringLiteral("#x60%1").arg(e + 41);
            entry.subIndex = QStringLiteral("0");
            entry.bitLen = QStringLiteral("16");
            s.txPdo.entries << entry;
            s.rxPdo.entries << entry;
        }
        r.slaves << s;
    }
    // Not derived from the list, so it must be kept equal to the number of slaves the loop
    // appends.
    r.count = 2;
    return r;
}

} // namespace

class TestProtocolLink : public QObject
{
    Q_OBJECT
    Controller m_controller;
    // Holds a pointer to m_controller, so it has to be declared after it: members are built in
    // this order and destroyed in reverse, and the server goes first.
    tvemu::TcpEmulator m_server{&m_controller};
    // Error codes reported by the link under test; emulatorLink() gets a pointer to this list.
    // Tests that expect a clean run compare it with an empty list.
    QList<int> m_failures;
    linktest::SerialLine m_serial;
    linktest::LineLog m_status;  // currentStatus
    linktest::LineLog m_rom;     // updateRom
    linktest::LineLog m_modules; // moduleOfflineData
    linktest::LineLog m_pdo;     // monitorPdoData

    // A link to the emulator over TCP or the pty pair; with test, the connection test has
    // identified the controller.
    communication *connect(PlcScope &scope, bool serial, bool test = true)
    {
        // Returns nullptr when the pty pair cannot be opened or the connection test fails, so
        // callers check the result before using it. The member name hides QObject::connect inside
        // this class; a signal connection made here would have to name QObject explicitly.
        specificPLC *plc = scope.plc();
        communication *link = linktest::emulatorLink(plc, m_server.port(), &m_failures);
        if (serial && !m_serial.open(link, &m_controller, QStringLiteral("protocol")))
            return nullptr;
        // The logs are attached before the connection test runs, and the lines it leaves in
        // m_status are thrown away below.
        m_status.follow(plc, &specificPLC::currentStatus);
        m_rom.follow(plc, &specificPLC::updateRom);
        m_modules.follow(plc, &specificPLC::moduleOfflineData);
        m_pdo.follow(plc, &specificPLC::monitorPdoData);
        if (test && !link->testConnection())
            return nullptr;
        // Drops the status lines of the connection test, so that the first take() in a test holds
        // just the lines of its own operation.
        m_status.clear();
        return link;
    }

    // Starts from a default ControllerConfig, so settings of an earlier test do not carry over
    // into the new one. Call it before connect(), because the connection test identifies the
    // controller by what is set here.
    void reset(const QString &model, const QString &firmware = QStringLiteral("v1.35"))
    {
        ControllerConfig cfg;
        cfg.model = model;
        cfg.firmware = firmware;
        m_controller.reset(cfg);
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }
    // The provider belongs to tvlink and not to this object, so it would stay in force after the
    // class is done. An empty one replaces it when the last test has run.
    void cleanupTestCase() { tvlink::setEthernetTargetProvider({}); }
    // Qt Test calls this before each data row as well as each plain test, so a row that failed
    // halfway leaves no lines or error codes for the next one.
    void init()
    {
        m_failures.clear();
        m_status.clear();
        m_rom.clear();
        m_modules.clear();
        m_pdo.clear();
    }
    // Runs after a row even if a failed check made the test function return early, so the pty pair
    // does not stay open.
    void cleanup() { m_serial.close(); }

    void firmwareUpdateThroughTheRestart_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("serial");
        QTest::newRow("RZ30 tcp") << "RZ30" << false;
        QTest::newRow("RZ60 tcp") << "RZ60" << false;
        QTest::newRow("RZ30 pty") << "RZ30" << true;
        QTest::newRow("RZ50 pty") << "RZ50" << true;
    }
    // Sends an image through the link and follows it up to the restart. Success is judged from
    // three sides: the link's result, the bytes the controller installed and the lines shown to
    // the user.
    void firmwareUpdateThroughTheRestart()
    {
        QFETCH(QString, model);
        QFETCH(bool, serial);
        FastTimings fast;
        // The firmware version depends on the model: RZ30 runs v1.35 here, RZ50 and RZ60 run
        // v1.10.
        reset(model, model == "RZ30" ? "v1.35" : "v1.10");
        PlcScope scope(linktest::realLibraryFolder(), model);
        communication *link = connect(scope, serial);
        QVERIFY(link);
        const QString image = imageOf(2600);
        // The image has to be stored in the PLC object first; updateRomNew() takes no argument and
        // only starts the work, whose end waitForEnd() then awaits.
        scope.plc()->setUpdateRomDataNew(image);
        link->updateRomNew();
        QVERIFY(waitForEnd(link));
        // The controller restarts without answering the end frame: that is success, over
        // Ethernet as well as the serial line.
        QCOMPARE(link->lastResult(), int(COMM_OK));
        QCOMPARE(m_failures, QList<int>());
        // The end frame is not answered either: the emulator's thread installs the image
        // when it reads it, which under load can be after the link has ended.
        TV_TRY_COMPARE(m_controller.installedFirmware(), image.toLatin1());
        // take() returns the lines and empties the log, so they are kept in a local list for the
        // three checks.
        const QStringList rom = m_rom.take();
        QVERIFY(rom.contains("Restart PLC or not ?"));
        // The order matters here: these two must be the last lines, whereas the prompt and the 99
        // may stand anywhere before them.
        QCOMPARE(rom.mid(rom.size() - 2), QStringList({"Update Rom", "PLC Restarting !"}));
        QVERIFY(rom.contains("99"));
    }

    void singleExchanges_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("tcp") << false;
        QTest::newRow("pty") << true;
    }
    // Runs several exchanges one after another on the same link, which also shows that a finished
    // exchange, good or bad, leaves the link usable for the next.
    void singleExchanges()
    {
        QFETCH(bool, serial);
        FastTimings fast;
        reset("RZ30");
        m_controller.setModuleRecords({"0001", "A0B2", "0307"});
        PlcScope scope(linktest::realLibraryFolder(), "RZ30");
        communication *link = connect(scope, serial);
        QVERIFY(link);
        link->singleSendReceive("MODULE");
        QVERIFY(waitForEnd(link));
        QCOMPARE(link->lastResult(), int(COMM_OK));
        // The three records arrive as three separate lines, in the order in which the controller
        // holds them.
        QCOMPARE(m_modules.take(), QStringList({"0001", "A0B2", "0307"}));

        link->singleSendReceive("WARM_START");
        QVERIFY(waitForEnd(link));
        QCOMPARE(link->lastResult(), int(COMM_OK));
        // The controller does not answer a warm start, so the link's end does not tell
        // that the emulator's thread has read the frame yet.
        TV_TRY_COMPARE(m_controller.warmStartCount(), 1);
        // Checked before the faults are added, so it covers the good exchanges alone.
        QCOMPARE(m_failures, QList<int>());

        // Garbage and NAK storms end the exchange with READ_ERROR.
        m_controller.addFault(Fault(Fault::Garbage, "8", 1));
        link->singleSendReceive("MODULE");
        QVERIFY(waitForEnd(link));
        QCOMPARE(link->lastResult(), int(READ_ERROR));
        m_controller.addFault(Fault(Fault::Nak, "8", -1));
        link->singleSendReceive("MODULE");
        QVERIFY(waitForEnd(link));
        QCOMPARE(link->lastResult(), int(READ_ERROR));
        // The NAK fault was added with -1 instead of a count of 1, so it is taken away explicitly.
        m_controller.clearFaults();
    }

    // The steps build on each other and cannot be reordered. The controller starts without a
    // password, passwordChange() sets one, and the later check, login and removal are judged
    // against it. No waitForEnd() is needed: the status is read straight after each call, so these
    // calls return with their work done.
    void passwordsOverThePtyPair()
    {
        FastTimings fast;
        reset("RZ30");
        PlcScope scope(linktest::realLibraryFolder(), "RZ30");
        communication *link = connect(scope, true);
        QVERIFY(link);
        specificPLC *plc = scope.plc();
        plc->setTypePassword(1, QString());
        link->passwordCheck();
        QCOMPARE(m_status.take(), QStringList{"PLC_HAS_NO_PASSWORD"});
        plc->setTypePassword(0, "31323334");
        link->passwordChange();
        QCOMPARE(m_status.take(), QStringList{"PLC_CHANGE_PASSWORD_SUCCESS"});
        link->passwordTakesEffect();
        QCOMPARE(m_status.take(), QStringList{"PLC_PASSWORD_TAKES_EFFECT"});
        // A value other than the one set above, which leads to a different status from the check
        // on a controller without a password.
        plc->setTypePassword(1, "3939");
        link->passwordCheck();
        QCOMPARE(m_status.take(), QStringList{"PLC_URV_VIIXXUMO"});
        // The same value that passwordChange() wrote, now under type 8, so the login succeeds.
        plc->setTypePassword(8, "31323334");
        link->passwordLogin();
        QCOMPARE(m_status.take(), QStringList{"PLC_LOGIN_PASSWORD_SUCCESS"});
        m_controller.setPassword(Controller::ShieldKey, "0102");
        // The stored key 0102 comes back as the two numbers 1 and 2, joined by a slash behind
        // SHIELD.
        link->passwordShieldMain();
        QCOMPARE(m_status.take(), QStringList{"SHIELD1/2"});
        link->passwordExtension();
        QCOMPARE(m_status.take(), QStringList({"EXTENSION", "0,0,0/0,0,0/0,0,0"}));
        // Removal is given the password that is in force; the type goes back to 0, as for the
        // change.
        plc->setTypePassword(0, "31323334");
        link->passwordRemove();
        QCOMPARE(m_status.take(), QStringList{"PLC_CLEAR_PASSWORD_SUCCESS"});
        QCOMPARE(m_failures, QList<int>());
    }

    // The same idea for an RZ20 with v1.20, where the value goes through setPasswordToWrite()
    // without a type. The sequence is again cumulative: none set, set, checked with another value,
    // then removed with the right one.
    void oldPasswordsOverThePtyPair()
    {
        FastTimings fast;
        reset("RZ20", "v1.20");
        PlcScope scope(linktest::realLibraryFolder(), "RZ20");
        communication *link = connect(scope, true);
        QVERIFY(link);
        specificPLC *plc = scope.plc();
        // Needs no value prepared beforehand, unlike passwordCheck() further down.
        link->passwordCheckZeroLen();
        QCOMPARE(m_status.take(), QStringList{"PLC_HAS_NO_PASSWORD"});
        plc->setPasswordToWrite("3132");
        link->passwordChange();
        QCOMPARE(m_status.take(), QStringList{"PLC_CHANGE_PASSWORD_SUCCESS"});
        plc->setPasswordToWrite("3939");
        link->passwordCheck();
        QCOMPARE(m_status.take(), QStringList{"PLC_URV_VIIXXUMO"});
        plc->setPasswordToWrite("3132");
        link->passwordRemove();
        QCOMPARE(m_status.take(), QStringList{"PLC_CLEAR_PASSWORD_SUCCESS"});
        QCOMPARE(m_failures, QList<int>());
    }

    // The extension-block query sends nothing and answers as a controller without
    // extension blocks.
    void extensionQuerySendsNothing()
    {
        FastTimings fast;
        reset("RZ30");
        PlcScope scope(linktest::realLibraryFolder(), "RZ30");
        communication *link = connect(scope, false);
        QVERIFY(link);
        // The connection test has already sent frames; without this the final comparison with an
        // empty list would fail.
        m_controller.clearReceivedFrames();
        // Set after FastTimings so that it overrides the short wait. A query that waited for a
        // reply would take 3000 scaled milliseconds and so break the limit of 2000 below.
        tvlink::timings().tcpWaitMs = tvtest::scaledMs(3000); // no reply is waited for
        QElapsedTimer t;
        t.start();
        link->passwordExtension();
        QVERIFY2(t.elapsed() < tvtest::scaledMs(2000), qPrintable(QString::number(t.elapsed())));
        QCOMPARE(link->lastResult(), int(COMM_OK));
        QCOMPARE(m_status.take(), QStringList({"EXTENSION", "0,0,0/0,0,0/0,0,0"}));
        QCOMPARE(m_controller.receivedFrames(), QStringList());
    }

    // Only the row with the success text ends in RECOVER_OK; another text and an empty
    // confirmation both end in RECOVER_FAIL.
    void forcedClearance_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QByteArray>("confirmation");
        QTest::addColumn<QString>("status");
        QTest::newRow("tcp") << false << QByteArray("tv:success\r\n") << "RECOVER_OK";
        QTest::newRow("pty") << true << QByteArray("tv:success\r\n") << "RECOVER_OK";
        QTest::newRow("pty, wrong confirmation")
            << true << QByteArray("tv:failure\r\n") << "RECOVER_FAIL";
        QTest::newRow("tcp, no confirmation") << false << QByteArray() << "RECOVER_FAIL";
    }
    // Here the controller speaks first: the link listens, the controller announces itself, and the
    // link answers. The connection test is left out through the last argument of connect().
    void forcedClearance()
    {
        QFETCH(bool, serial);
        QFETCH(QByteArray, confirmation);
        QFETCH(QString, status);
        FastTimings fast;
        reset("RZ30");
        m_controller.setRecoverConfirmation(confirmation);
        PlcScope scope(linktest::realLibraryFolder(), "RZ30");
        communication *link = connect(scope, serial, false);
        QVERIFY(link);
        // Taken before recover(), so that a higher count afterwards can only come from a
        // connection made since then.
        const int connections = m_server.connectionCount();
        link->recover();
        // The controller comes up after the program listens.
        if (!serial)
            TV_TRY_VERIFY(m_server.connectionCount() > connections);
        // The link listens (for a minute) until the announcement: still so a scaled
        // moment later.
        QTest::qWait(tvtest::scaledMs(200));
        QVERIFY(link->isRunning());
        m_controller.announceRecover();
        QVERIFY(waitForEnd(link));
        // COMM_OK says that the exchange was carried through, not that the clearance worked: it is
        // expected in the RECOVER_FAIL rows too. The outcome is told by the status line alone.
        QCOMPARE(link->lastResult(), int(COMM_OK));
        QCOMPARE(m_status.take(), QStringList{status});
        // One answer is expected in the failing rows as well, since the confirmation comes after
        // it.
        QCOMPARE(m_controller.recoverAnswers(), 1);
        QCOMPARE(m_failures, QList<int>());
    }

    // Covers the two ways to stop listening when no announcement comes: the time limit and a
    // cancel. Both end with TIME_OUT.
    void forcedClearanceIsBoundedAndCancellable()
    {
        FastTimings fast;
        reset("RZ30");
        PlcScope scope(linktest::realLibraryFolder(), "RZ30");
        communication *link = connect(scope, true, false);
        QVERIFY(link);
        // Overrides the value in force under FastTimings, short enough for the first half to run
        // into the limit.
        tvlink::timings().recoverListenMs = 300;
        QElapsedTimer t;
        t.start();
        link->recover();
        QVERIFY(waitForEnd(link));
        // The lower bound proves that the link really listened for the whole time and did not give
        // up at once.
        QVERIFY(t.elapsed() >= 300);
        QCOMPARE(link->lastResult(), int(TIME_OUT));
        // Polled, as the error code may reach the list a little after the link has ended.
        TV_TRY_COMPARE(m_failures, QList<int>{3});

        tvlink::timings().recoverListenMs = 60000;
        t.restart();
        link->recover();
        // Listening for a minute: still so a scaled moment later, when Cancel comes.
        QTest::qWait(tvtest::scaledMs(100));
        QVERIFY(link->isRunning());
        link->thread()->requestCancel();
        QVERIFY(waitForEnd(link));
        // Far below the 60000 ms limit, so the end must come from the cancel and not from the
        // limit running out.
        QVERIFY(t.elapsed() < tvtest::scaledMs(5000));
        QCOMPARE(link->lastResult(), int(TIME_OUT));
        QCOMPARE(m_controller.recoverAnswers(), 0);
    }

    void etherCatDownloadAndUpload_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("tcp") << false;
        QTest::newRow("pty") << true;
    }
    // Writes a configuration to the controller, reads it back and compares the two. The same call,
    // etherCatConfigWrite(), does both directions; the text given to etherCatConfigData()
    // beforehand selects which.
    void etherCatDownloadAndUpload()
    {
        QFETCH(bool, serial);
        FastTimings fast;
        reset("RZ60", "v1.10");
        PlcScope scope(linktest::realLibraryFolder(), "RZ60");
        communication *link = connect(scope, serial);
        QVERIFY(link);
        specificPLC *plc = scope.plc();
        const EtherCATInfo_RENI sent = configuration();
        plc->etherCatConfigData("DownLoad", sent);
        link->etherCatConfigWrite();
        QCOMPARE(link->lastResult(), int(COMM_OK));
        QCOMPARE(m_status.take().last(), QString("OVER"));
        // Looks into the controller's memory directly, independent of the upload that follows. The
        // uid TV-ENI-0042 is 11 characters long, hence the 11 bytes.
        QCOMPARE(m_controller.readMemory(Controller::Rz60, 0x602FFE00, 11),
                 QByteArray("TV-ENI-0042"));

        // An empty configuration is handed in, so the values compared below cannot be left over
        // from the download.
        plc->etherCatConfigData("UpLoad", EtherCATInfo_RENI());
        link->etherCatConfigWrite();
        QCOMPARE(link->lastResult(), int(COMM_OK));
        EtherCATInfo_RENI back;
        QVERIFY(plc->getEtherCatData(&back));
        QCOMPARE(back.uid, sent.uid);
        QCOMPARE(back.cycleTime, sent.cycleTime);
        QCOMPARE(back.cycleOffset, sent.cycleOffset);
        QCOMPARE(back.count, 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(back.slaves.at(i).info.productCode, sent.slaves.at(i).info.productCode);
            QCOMPARE(back.slaves.at(i).txPdo.entries.size(), i + 1);
            // The last entry differs between the slaves, #x6041 for slave 0 and #x6042 for slave
            // 1, so swapped slaves would be noticed.
            QCOMPARE(back.slaves.at(i).rxPdo.entries.last().index,
                     sent.slaves.at(i).rxPdo.entries.last().index);
        }
        // Has to stand before the fault, which makes the next transfer fail on purpose.
        QCOMPARE(m_failures, QList<int>());

        // A bad checksum ends the transfer at once.
        m_controller.addFault(Fault(Fault::BadChecksum, "d60201", 1));
        plc->etherCatConfigData("DownLoad", sent);
        link->etherCatConfigWrite();
        QCOMPARE(link->lastResult(), int(READ_ERROR));
    }

    // Runs the monitor three times: with changing values, with the master stopped, and with a
    // controller that keeps refusing. The request is handed over anew before each start.
    void pdoValuesWhileTheMasterRuns()
    {
        FastTimings fast;
        reset("RZ60", "v1.10");
        PlcScope scope(linktest::realLibraryFolder(), "RZ60");
        communication *link = connect(scope, false);
        QVERIFY(link);
        specificPLC *plc = scope.plc();
        plc->etherCatConfigData("DownLoad", configuration());
        link->etherCatConfigWrite();
        QCOMPARE(link->lastResult(), int(COMM_OK));
        m_controller.setEtherCatMaster(true);
        // Values are 16 bits wide with the low byte first, so this image reads 42, 1, 2 and the
        // one below 7, 8, 9. Slave 0 has one entry and owns the first value of each; slave 1 has
        // two and owns the rest. With slave 1 selected, the monitor must show 1, 2 and 8, 9.
        m_controller.setPdoImage(true, 0,
                                 QByteArray::fromHex("2A00"
                                                     "0100"
                                                     "0200"));
        m_controller.setPdoImage(false, 0,
                                 QByteArray::fromHex("0700"
                                                     "0800"
                                                     "0900"));

        PDOWriteData request;
        // Selects the second slave, counted from 0. Its values do not start at the front of the
        // image, so the test also covers the skipping of slave 0.
        request.currentSlave = 1;
        request.slaveCount = 2;
        request.uid = QStringLiteral("TV-ENI-0042");
        // Must have the same shape as configuration(): the 16 bits of slave 0 put the values of
        // slave 1 at byte 2.
        for (int i = 0; i < 2; ++i) {
            slave_pdo s;
            for (int e = 0; e <= i; ++e) {
                s.txEntries << eni{16};
                s.rxEntries << eni{16};
            }
            request.pdoTable << s;
        }
        plc->PDOMonitorData(false, request);
        m_pdo.clear();
        link->monitorPDO();
        // Waits until the first values have come in, so that the change below cannot overtake them
        // and spoil the check on how the log begins.
        TV_TRY_VERIFY(m_pdo.lines().count("RxPDO") >= 1);
        // The controller's values change while the monitor runs.
        m_controller.setPdoImage(true, 2, QByteArray::fromHex("3930"));
        TV_TRY_VERIFY(m_pdo.lines().join(',').contains("TxPDO,12345,2"));
        // Returns once the thread has stopped, as the next check shows, so the log no longer grows
        // when it is taken.
        link->stopThread();
        QVERIFY(!link->isRunning());
        const QString seen = m_pdo.take().join(',');
        QVERIFY2(seen.startsWith("TxPDO,1,2,RxPDO,8,9"), qPrintable(seen));

        // A controller whose master is not running ends the monitor with Flag:Master.
        m_controller.setEtherCatMaster(false);
        plc->PDOMonitorData(false, request);
        link->monitorPDO();
        QVERIFY(waitForEnd(link));
        QCOMPARE(link->lastResult(), int(COMM_OK));
        QCOMPARE(m_pdo.take(), QStringList{"Flag:Master"});

        // A NAK storm ends it with READ_ERROR.
        m_controller.setEtherCatMaster(true);
        m_controller.addFault(Fault(Fault::Nak, "u12", -1));
        plc->PDOMonitorData(false, request);
        link->monitorPDO();
        QVERIFY(waitForEnd(link));
        QCOMPARE(link->lastResult(), int(READ_ERROR));
        m_controller.clearFaults();
    }

    // The line column serves as a yes or no: the test looks for one fixed text and expects it just
    // where this column is not empty. Of the three faults, only the NAK storm produces that text.
    void firmwareFaults_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("line");
        QTest::newRow("NAK storm") << int(Fault::Nak) << int(READ_ERROR) << "Download rom failed !";
        QTest::newRow("bad checksum") << int(Fault::BadChecksum) << int(READ_ERROR) << "";
        QTest::newRow("silence") << int(Fault::Silence) << int(TIME_OUT) << "";
    }
    // Whatever the fault, the update must not look finished: no restart line is shown and the
    // controller installs nothing.
    void firmwareFaults()
    {
        QFETCH(int, kind);
        QFETCH(int, result);
        QFETCH(QString, line);
        FastTimings fast;
        reset("RZ30");
        PlcScope scope(linktest::realLibraryFolder(), "RZ30");
        communication *link = connect(scope, false);
        QVERIFY(link);
        // The table carries the kind as an int, so it is turned back into the enumeration here.
        m_controller.addFault(Fault(Fault::Kind(kind), "!02", -1, 1));
        scope.plc()->setUpdateRomDataNew(imageOf(1000));
        link->updateRomNew();
        QVERIFY(waitForEnd(link));
        QCOMPARE(link->lastResult(), result);
        const QStringList rom = m_rom.take();
        QCOMPARE(rom.contains("Download rom failed !"), !line.isEmpty());
        QVERIFY(!rom.contains("PLC Restarting !"));
        QCOMPARE(m_controller.firmwareInstalls(), 0);
    }
};
TV_TEST_CLASS(TestProtocolLink)

#include "tst_protocollink.moc"
