// The transfer dialogs against the controller emulator over TCP, through the link and
// the real protocol library: PLC Write downloads, PLC Read uploads, Verify compares, and
// faults end a download without anything hanging.
#include "commonfunctions.h"
#include "communication.h"
#include "controller.h"
#include "linktest.h"
#include "nullsectionsink.h"
#include "menuplcwritedialog.h"
#include "plc.h"
#include "plcpassworddialogs.h"
#include "project.h"
#include "readprojectdlg.h"
#include "scramble.h"
#include "scriptedinteraction.h"
#include "tcpemulator.h"
#include "testregistry.h"
#include "testtiming.h"
#include "transferprogressdlg.h"
#include "transfersources.h"
#include "transfertest.h"
#include "uploadresult.h"
#include "uploadsections.h"
#include "verifyprojectdlg.h"

#include <QCheckBox>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using linktest::FastTimings;
using transfertest::ProjectScope;
using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

// The linked listing; an upload gives it back whole, its closing END included.
const QStringList Program{"LD X0", "OUT Y0", "MOV K100 D10", "LD M100", "OUT T0 K100", "END"};

// The settings a project carries: 8000 steps (or the one capacity a model without that
// choice has), two annotation pieces, COM0 Modbus with one row, Ethernet port 1 with one
// Modbus TCP row.
void configure(specificPLC *plc)
{
    SystemParameter p;
    const QList<qint32> capacities = plc->systemParameterBounds().capacities;
    p.capacity = capacities.isEmpty() || capacities.contains(8000) ? 8000 : capacities.last();
    p.chunkCount = 2;
    p.commentPoints = 0;
    p.programSteps = 7000;
    const int latch[5][2] = {{500, 1023}, {500, 999}, {100, 199}, {220, 255}, {200, 511}};
    for (int b = 0; b < 5; ++b)
        p.latchRanges[b] = {QStringLiteral("area"), latch[b][0], latch[b][1], 0, 0};
    p.runInput = QStringLiteral("X007"); // as the system parameter dialog offers it
    plc->setSystemParameter(p);
    plc->setCom0ProtocolType(0);
    ModbusComConfig modbus;
    modbus.timeoutMs = 100;
    plc->setCom0ModbusConfig(modbus);
    ModbusRtuItem r;
    const QStringList f{"dev", "Modbus RTU", "1",  "circle", "Keep register readout",
                        "S20", "100",        "10", "R0",     "x"};
    for (int i = 0; i < 10; ++i)
        r.fields[size_t(i)] = f.at(i);
    plc->setCom0ModbusRtuList({r});
    plc->setIPAddress1({"192.168.1.10", "255.255.255.0", "192.168.1.1"});
    plc->setIPAddress2({"192.168.2.10", "255.255.255.0", "192.168.2.1"});
    ModbusInfo t;
    t.slaveIp = QStringLiteral("192.168.1.20");
    t.mode = QStringLiteral("circle");
    t.function = QStringLiteral("Batch coil writing");
    t.trigger = QStringLiteral("M1");
    t.slaveRegister = QStringLiteral("7");
    t.dataLength = QStringLiteral("2");
    t.hostBuffer = QStringLiteral("D3");
    t.station = QStringLiteral("5");
    ProtocolConnections connections;
    plc->setProtocolConnections1(connections, {t});
    plc->setProtocolConnections2(connections, {t});
}

// The progress window as the user lets it run: it stays open until the run closes it;
// once the link has stopped without that, the user closes it.
struct ProgressRun
{
    bool started = false;
    bool finished = false;
};

std::shared_ptr<ProgressRun> runProgress(tvtest::ScriptedInteraction &ui)
{
    auto run = std::make_shared<ProgressRun>();
    ui.answerDialog([run](QDialog *d) {
        run->started = true;
        const int result = linktest::letProgressRun(d);
        run->finished = true;
        return result;
    });
    return run;
}

// Runs the event loop after Execute until the progress window has come and gone, or
// for a moment when the run stopped before it.
void settle(const ProgressRun &run)
{
    QElapsedTimer t;
    t.start();
    while (!run.finished && t.elapsed() < tvtest::scaledMs(run.started ? 30000 : 3000))
        QTest::qWait(10);
    // The window's own closing and deletion, queued to this thread.
    QTest::qWait(0);
}

QString resultPath()
{
    return QDir(workFolder()).filePath(QStringLiteral("ReadMachineCode.tmp"));
}

} // namespace

class TestTransferLink : public QObject
{
    Q_OBJECT
    Controller m_controller;
    tvemu::TcpEmulator m_server{&m_controller};
    QList<int> m_failures;
    QString m_lastSteps; // the progress window's parts done of the last write

    communication *connectTo(const QString &model, const QString &version,
                             const QMap<QString, QString> &passwords = {})
    {
        ControllerConfig cfg;
        cfg.model = model;
        cfg.firmware = version;
        cfg.capacitySteps = 16000;
        cfg.annotationBlocks = 2;
        cfg.passwords = passwords;
        m_controller.reset(cfg);
        communication *link = communication::createInstance();
        communication::setConnectFailHandler([this](int code) { m_failures << code; });
        const quint16 port = m_server.port();
        tvlink::setEthernetTargetProvider([port](QString &ip, int &p) {
            ip = QStringLiteral("127.0.0.1");
            p = port;
        });
        link->setLinkType(4);
        configure(specificPLC::instance());
        return link->testConnection() ? link : nullptr;
    }

    // PLC Write with Select All, Execute.
    int write(tvtest::ScriptedInteraction &ui, const QStringList &program, int mode = 2,
              bool runToStop = false, bool stopToRun = false, QStringList *kept = nullptr,
              QMessageBox::StandardButton during = QMessageBox::NoButton)
    {
        MenuPLCWriteDialog dlg(QStringLiteral("PLC Programma Write"), nullptr);
        dlg.runToStopPrompt()->setChecked(runToStop);
        dlg.stopToRunPrompt()->setChecked(stopToRun);
        dlg.setExtensionBlockList(program);
        dlg.setProgramSize(0);
        dlg.applySelectionMode(mode);
        dlg.setPasswordInfo(0, QString());
        QSignalSpy started(&dlg, &MenuPLCWriteDialog::startWrite);
        const auto run = runProgress(ui);
        if (during != QMessageBox::NoButton)
            ui.answerButton(during);
        dlg.executeButton()->click();
        settle(*run);
        m_lastSteps = dlg.progressWindow()->stepLabel()->text();
        if (kept)
            *kept = dlg.extensionBlockList();
        return started.isEmpty() ? -1 : dlg.result();
    }

    // PLC Read of parameters and program; -1 when no upload started.
    int read(tvtest::ScriptedInteraction &ui, QList<SHEID_RESULT> *shields = nullptr)
    {
        readProjectDlg dlg(QStringLiteral("Read Program"), nullptr);
        dlg.applySelectionMode(1);
        QSignalSpy started(&dlg, &readProjectDlg::startRead);
        if (shields)
            connect(&dlg, &readProjectDlg::sendShield, this,
                    [shields](SHEID_RESULT s) { shields->append(s); });
        const auto run = runProgress(ui);
        dlg.executeButton()->click();
        settle(*run);
        return started.isEmpty() ? -1 : dlg.result();
    }

    QStringList uploaded()
    {
        UploadedProgram read;
        NullSink sink;
        if (!readUploadResult(resultPath(), specificPLC::instance()->isRZ50Series(), read, sink))
            return {QStringLiteral("<unreadable>")};
        return read.instructions;
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }
    void cleanupTestCase() { tvlink::setEthernetTargetProvider({}); }
    void init() { m_failures.clear(); }

    // A program one step over the model's capacity is refused before the first frame
    // of the download; one that fills it exactly goes down and comes back whole.
    void programCapacityBoundary_data()
    {
        QTest::addColumn<int>("instructions"); // one-step instructions before END
        QTest::addColumn<bool>("refused");
        QTest::newRow("one over") << 64000 << true;
        QTest::newRow("exactly full") << 63999 << false;
    }
    void programCapacityBoundary()
    {
        QFETCH(int, instructions);
        QFETCH(bool, refused);
        FastTimings fast;
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        QVERIFY(link);
        specificPLC *plc = specificPLC::instance();
        plc->setSystemParameter(plc->defaultSystemParameter());
        QStringList program;
        for (int i = 0; i < instructions; ++i)
            program << QStringLiteral("LD X%1").arg(i % 8);
        program << QStringLiteral("END");
        tvtest::ScriptedInteraction ui;
        m_controller.clearReceivedFrames();
        const int result = write(ui, program, 1);
        const QString warning = QStringLiteral(
            "Beyond the process capacity\nPlease add the program capacity or delete some "
            "instructions");
        if (refused) {
            QCOMPARE(ui.messageTexts(), QStringList{warning});
            QCOMPARE(m_controller.receivedFrames(), QStringList());
            QCOMPARE(m_controller.writeCompleteCount(), 0);
            return;
        }
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(!ui.messageTexts().contains(warning));
        ui.clear();
        QCOMPARE(read(ui), int(QDialog::Accepted));
        QCOMPARE(uploaded().size(), program.size());
    }

    void writeReadVerify_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::newRow("RZ30") << "RZ30"
                              << "v1.35";
        QTest::newRow("RZ52") << "RZ52"
                              << "v1.10";
        QTest::newRow("RZ60") << "RZ60"
                              << "v1.10";
    }
    void writeReadVerify()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        FastTimings fast;
        ProjectScope scope(model, version);
        communication *link = connectTo(model, version);
        QVERIFY(link);
        tvtest::ScriptedInteraction ui;

        QCOMPARE(write(ui, Program), int(QDialog::Accepted));
        // Every selected part was counted down.
        QVERIFY(m_lastSteps.section('/', 1).toInt() >= 8);
        QCOMPARE(m_lastSteps.section('/', 0, 0), m_lastSteps.section('/', 1));
        QVERIFY2(ui.messageTexts().contains("Download complete ."),
                 qPrintable(ui.messageTexts().join('|')));
        QVERIFY(m_controller.writeCompleteCount() >= 3);
        // Over Ethernet an RZ60 first reads its addresses: the link's target is not the
        // controller's port-1 address, so the connect port is 2; other models leave it 0.
        {
            QFile image(QDir(workFolder()).filePath(QStringLiteral("EthernetConfig.tmp")));
            QVERIFY(image.open(QIODevice::ReadOnly));
            QDataStream in(&image);
            QString key;
            qint32 connectPort = -1;
            in >> key >> connectPort;
            QCOMPARE(key, QString("ConnectPort"));
            QCOMPARE(connectPort, model == QLatin1String("RZ60") ? 2 : 0);
        }
        QCOMPARE(m_failures, QList<int>());
        QVERIFY(!link->isRunning());

        // PLC Read of parameters and program.
        ui.clear();
        {
            readProjectDlg dlg(QStringLiteral("Read Program"), nullptr);
            dlg.applySelectionMode(1);
            QSignalSpy started(&dlg, &readProjectDlg::startRead);
            const auto run = runProgress(ui);
            dlg.executeButton()->click();
            settle(*run);
            QCOMPARE(started.count(), 1);
            QCOMPARE(dlg.readPattern(), 0x3);
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QVERIFY2(ui.messageTexts().contains("Upload complete ."),
                     qPrintable(ui.messageTexts().join('|')));
        }
        const QStringList back = uploaded();
        QCOMPARE(back.value(back.size() - 1), QString("END"));
        QVERIFY2(compareProgramListings(Program, back), qPrintable(back.join('|')));

        // Verify: equal, then a difference after one changed line.
        ui.clear();
        {
            verifyProjectDlg dlg(nullptr);
            dlg.paramAndProgramSlot();
            QCOMPARE(dlg.verifyScope(), 3);
            const auto run = runProgress(ui);
            dlg.executeButton()->click();
            settle(*run);
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(dlg.readPattern(), 3);
        }
        // Verify of the unchanged project: the linked listing and what came back fit.
        const QStringList verified = uploaded();
        QVERIFY2(compareProgramListings(Program, verified), qPrintable(verified.join('|')));
        QStringList changed = Program;
        changed[1] = QStringLiteral("OUT Y1");
        QVERIFY(!compareProgramListings(changed, verified));
        QCOMPARE(m_failures, QList<int>());
    }

    // Silence and a dropped link mid-download: the progress window is closed by the
    // user, the dialog is not accepted (the write action reports "Download failed ."),
    // the link has stopped.
    void faultEndsDownload_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("silence") << int(Fault::Silence);
        QTest::newRow("drop") << int(Fault::Drop);
    }
    void faultEndsDownload()
    {
        QFETCH(int, kind);
        FastTimings fast;
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        QVERIFY(link);
        tvtest::ScriptedInteraction ui;
        m_controller.addFault(Fault(Fault::Kind(kind), QByteArray("E11805C"), 1));
        QElapsedTimer t;
        t.start();
        const int result = write(ui, Program, 1);
        QVERIFY(result != -1);
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(t.elapsed() < tvtest::scaledMs(30000));
        QVERIFY(!link->isRunning());
        // The failure is queued to this thread by the link.
        TV_TRY_VERIFY(!m_failures.isEmpty());
        QVERIFY(!ui.messageTexts().contains("Download complete ."));
        m_controller.clearFaults();
    }

    // The controller password through the seam: read protection asks, a wrong password
    // is refused and asked again, the right one opens the upload; word 3 refuses reading.
    void controllerPassword_data()
    {
        QTest::addColumn<QString>("held"); // the password the controller holds
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("word 2: wrong, then right")
            << "ab" << QStringList{"zz", "#ok", "ab"} << int(QDialog::Accepted)
            << QStringList{"PLC password verify failed !", "Upload complete ."};
        QTest::newRow("word 3: refused") << "abc" << QStringList() << -1
                                         << QStringList{"The project is encrypted and uploading "
                                                        "is prohibited"};
        QTest::newRow("word 2: prompt cancelled") << "ab" << QStringList{""} << -1 << QStringList();
    }
    void controllerPassword()
    {
        QFETCH(QString, held);
        QFETCH(QStringList, typed);
        QFETCH(int, result);
        QFETCH(QStringList, messages);
        FastTimings fast;
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.35"),
                                        {{Controller::PasswordKey, scramblePassword(held)}});
        QVERIFY(link);
        tvtest::ScriptedInteraction ui;
        for (const QString &t : typed) {
            if (t == QLatin1String("#ok")) {
                ui.answerButton(QMessageBox::Ok);
                continue;
            }
            ui.answerDialog([t](QDialog *d) {
                auto *input = qobject_cast<PassInputDlg *>(d);
                if (!input || t.isEmpty())
                    return int(QDialog::Rejected);
                input->passwordEdit->setText(t);
                return int(QDialog::Accepted);
            });
        }
        QList<SHEID_RESULT> shields;
        QCOMPARE(read(ui, &shields), result);
        QCOMPARE(ui.messageTexts(), messages);
        QCOMPARE(QFile::exists(resultPath()), result == int(QDialog::Accepted));
        QFile::remove(resultPath());
        QVERIFY(!link->isRunning());
    }

    // The questions before the PLC changes between RUN and STOP, answered No.
    void runStopQuestions_data()
    {
        QTest::addColumn<bool>("runToStop");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("runningAfter");
        QTest::newRow("STOP: No cancels")
            << true << int(QDialog::Rejected)
            << QStringList{"Are you sure you set the PLC to STOP mode?", "Download cancel ."}
            << true;
        QTest::newRow("RUN: No ends complete, stopped")
            << false << int(QDialog::Accepted)
            << QStringList{"Are you sure you set the PLC to RUN mode?", "Download complete ."}
            << false;
    }
    void runStopQuestions()
    {
        QFETCH(bool, runToStop);
        QFETCH(int, result);
        QFETCH(QStringList, messages);
        QFETCH(bool, runningAfter);
        FastTimings fast;
        // The link waits for the answer, however short its pause after the question.
        tvlink::timings().noFrameSleepMs = 1;
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        QVERIFY(link);
        m_controller.setRunning(true);
        tvtest::ScriptedInteraction ui;
        QCOMPARE(write(ui, Program, 1, runToStop, !runToStop, nullptr, QMessageBox::No), result);
        QVERIFY2(ui.messageTexts() == messages, qPrintable(ui.messageTexts().join('|')));
        // No holds back the switch frame.
        QCOMPARE(m_controller.running(), runningAfter);
        QVERIFY(!link->isRunning());
    }

    // An old-firmware RZ30: the older password check, and the ZRN moves folded into the
    // long form before the program is encoded.
    void oldFirmwareFolding()
    {
        FastTimings fast;
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.20"));
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.20"));
        QVERIFY(link);
        QVERIFY(!specificPLC::instance()->isNewPLCFirmware());
        tvtest::ScriptedInteraction ui;
        // The verification dialog: it accepts itself once the controller reports no
        // password.
        ui.answerDialog([](QDialog *d) {
            d->show();
            QElapsedTimer t;
            t.start();
            while (d->isVisible() && t.elapsed() < tvtest::scaledMs(10000))
                QTest::qWait(10);
            return d->result();
        });
        const QStringList program{"LD X0", "MOV K100 SD8346", "MOV K10 SD8345", "ZRN X0 Y0 Y0",
                                  "END"};
        QStringList kept;
        QCOMPARE(write(ui, program, 1, false, false, &kept), int(QDialog::Accepted));
        QCOMPARE(kept, QStringList({"LD X0", "ZRN_OLD K100 K10 X0 Y0", "END"}));
        QCOMPARE(project::instance()->plcPasswordState(), 0);
        QVERIFY2(ui.messageTexts().contains("Download complete ."),
                 qPrintable(ui.messageTexts().join('|')));
        QCOMPARE(ui.shown().first().call, QString("dialog"));
    }

    // New firmware: reading data blocks asks the controller about its password first only
    // when a block covers a guarded register.
    void dataBlockReadChecksGuardedRegisters_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("first");
        QTest::addColumn<bool>("checked");
        QTest::newRow("D10") << "D" << 10 << false;
        QTest::newRow("SD8013") << "SD" << 8013 << true;
    }
    void dataBlockReadChecksGuardedRegisters()
    {
        QFETCH(QString, device);
        QFETCH(int, first);
        QFETCH(bool, checked);
        FastTimings fast;
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        QVERIFY(link);
        QVERIFY(specificPLC::instance()->isNewPLCFirmware());
        TransferSources sources;
        sources.dataBlocks = [device, first] {
            return QList<MenuPLCWriteImages::DataBlockRecord>{{device, first, first, {}}};
        };
        setTransferSources(sources);
        tvtest::ScriptedInteraction ui;
        readProjectDlg dlg(QStringLiteral("Read Program"), nullptr);
        dlg.applySelectionMode(0);
        dlg.checkBox(readProjectDlg::DataBlockBox)->click();
        QSignalSpy started(&dlg, &readProjectDlg::startRead);
        m_controller.clearReceivedFrames();
        const auto run = runProgress(ui);
        dlg.executeButton()->click();
        settle(*run);
        QCOMPARE(started.count(), 1);
        QCOMPARE(dlg.readPattern(), 0x200);
        QCOMPARE(m_controller.receivedFrames().contains(QStringLiteral("@<hidden>")), checked);
    }

    // New firmware, Program with the password item in the download-password mode but no
    // password set: the user is asked before anything is sent.
    void emptyDownloadPasswordAsks()
    {
        FastTimings fast;
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        QVERIFY(link);
        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::No);
        MenuPLCWriteDialog dlg(QStringLiteral("PLC Programma Write"), nullptr);
        dlg.setExtensionBlockList(Program);
        dlg.setProgramSize(0);
        dlg.applySelectionMode(1);
        dlg.setPasswordInfo(1, QString());
        dlg.checkBox(MenuPLCWriteDialog::PasswordBox)->click();
        QVERIFY(dlg.checkBox(MenuPLCWriteDialog::PasswordBox)->isChecked());
        QSignalSpy started(&dlg, &MenuPLCWriteDialog::startWrite);
        m_controller.clearReceivedFrames();
        dlg.executeButton()->click();
        QCOMPARE(ui.messageTexts(),
                 QStringList{"The download password is emptyor the encryption area is not "
                             "selected,Whether to continue downloading"});
        QVERIFY(started.isEmpty());
        QCOMPARE(m_controller.receivedFrames(), QStringList());
    }

    // An image that cannot be written stops the run with a message and sends nothing.
    void unwritableImageSendsNothing()
    {
        FastTimings fast;
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        QVERIFY(link);
        // A folder where the parameter image should be.
        QVERIFY(QDir().mkpath(QDir(workFolder()).filePath(QStringLiteral("ParamCode.tmp"))));
        tvtest::ScriptedInteraction ui;
        QCOMPARE(write(ui, Program, 1), -1);
        QCOMPARE(ui.messageTexts().size(), 1);
        QVERIFY(ui.messageTexts().first().startsWith("The download image ParamCode.tmp could "
                                                     "not be written"));
        QCOMPARE(m_controller.writeCompleteCount(), 0);
        QDir(QDir(workFolder()).filePath(QStringLiteral("ParamCode.tmp"))).removeRecursively();
        // Nothing selected: nothing goes either.
        ui.clear();
        QCOMPARE(write(ui, Program, 0), -1);
        QCOMPARE(ui.messageTexts(), QStringList{"No Settings are selected!"});
    }
};

TV_TEST_CLASS(TestTransferLink)
#include "tst_transferlink.moc"
