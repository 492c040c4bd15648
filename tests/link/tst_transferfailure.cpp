// A PLC Write, PLC Read or Verify that fails half-way against the controller emulator:
// the progress window closes with the failure, the user is not left with a window that
// waits for an end that never comes.
#include "communication.h"
#include "controller.h"
#include "insmodule.h"
#include "linktest.h"
#include "menuplcwritedialog.h"
#include "plc.h"
#include "project.h"
#include "readprojectdlg.h"
#include "scriptedinteraction.h"
#include "tcpemulator.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "transferprogressdlg.h"
#include "transfersources.h"
#include "verifyprojectdlg.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <memory>

using linktest::FastTimings;
using linktest::PlcScope;
using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

// The settings a downloaded project carries.
void configure(specificPLC *plc)
{
    // The model's own latch ranges: a download refuses ranges outside them.
    SystemParameter p = plc->defaultSystemParameter();
    // Only these four fields differ from the model's defaults, which stay in force for everything
    // else in the parameter set.
    p.capacity = 8000;
    p.chunkCount = 2;
    p.commentPoints = 0;
    p.programSteps = 7000;
    plc->setSystemParameter(p);
    plc->setCom0ProtocolType(0);
}

// Shared between the dialog handler and the test body. The two flags tell a window that never
// appeared (done stays false) from one that appeared but had to be hidden after the wait (done
// true, closed false).
struct Watch
{
    bool done = false;   // the progress window came and went
    bool closed = false; // it was closed by the run, not by the end of the wait
};

// The progress window as a user who only watches it: shown, and closed by nobody but
// the run.
std::shared_ptr<Watch> watchProgress(tvtest::ScriptedInteraction &ui)
{
    // The handler captures the shared pointer by value, so the flags stay valid however long the
    // handler is kept, and the caller reads the same object.
    auto watch = std::make_shared<Watch>();
    // A dialog of another type is rejected at once and leaves done false, so it cannot pass for
    // the progress window.
    ui.answerDialog([watch](QDialog *d) {
        if (!qobject_cast<TransferProgressDlg *>(d))
            return int(QDialog::Rejected);
        // The loop below runs on isVisible(). Without this call it would end at once and count as
        // a window closed by the run.
        d->show();
        QElapsedTimer waited;
        waited.start();
        // Events must keep running here, or the window could not react to the transfer. The limit
        // is shorter than the 30000 the callers wait for done, so a stuck window shows up as
        // closed == false.
        while (d->isVisible() && waited.elapsed() < tvtest::scaledMs(20000))
            QTest::qWait(10);
        // Must be sampled before hide(), after which isVisible() is false in either case.
        watch->closed = !d->isVisible();
        watch->done = true;
        d->hide();
        return d->result();
    });
    return watch;
}

} // namespace

// Runs one body for three transfers. Each row lets the connection succeed, silences one frame,
// starts the transfer through its dialog, and then checks the window, the dialog result, the link
// thread and the reported failure code.
class TestTransferFailure : public QObject
{
    Q_OBJECT
    Controller m_controller;
    // Takes the address of m_controller, so it is declared after it: members are built in this
    // order and destroyed in reverse, and the server goes first.
    tvemu::TcpEmulator m_server{&m_controller};
    QList<int> m_failures;

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }
    void cleanupTestCase() { tvlink::setEthernetTargetProvider({}); }

    // Read and verify are silenced at the same frame; write has its own. All three frames end in
    // 805C, the code address that the test body fills.
    void progressWindowClosesOnFailure_data()
    {
        QTest::addColumn<QString>("transfer");
        QTest::addColumn<QByteArray>("frame"); // the frame the controller stops answering
        QTest::newRow("write") << "write" << QByteArray("E11805C");
        QTest::newRow("read") << "read" << QByteArray("E01805C");
        QTest::newRow("verify") << "verify" << QByteArray("E01805C");
    }
    void progressWindowClosesOnFailure()
    {
        QFETCH(QString, transfer);
        QFETCH(QByteArray, frame);
        FastTimings fast;
        tvtest::TempHome home;
        ControllerConfig cfg;
        cfg.model = QStringLiteral("RZ30");
        cfg.firmware = QStringLiteral("v1.35");
        cfg.capacitySteps = 16000;
        cfg.annotationBlocks = 2;
        m_controller.reset(cfg);
        m_controller.writeMemory(Controller::Code, 0x805C, QByteArray::fromHex("07240F00"));
        // The test object is shared by the rows, so codes from the previous row must go before the
        // exact comparison at the end.
        m_failures.clear();

        project::destroyInstance();
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        specificPLC *plc = scope.plc();
        plc->setModel(QStringLiteral("RZ30"), QStringLiteral("RZ series/RZ30"));
        plc->setConnectedIdentity(QStringLiteral("RZ30"), QStringLiteral("v1.35"),
                                  QStringLiteral("RZ30"), QStringLiteral("32"));
        project::createInstance();
        insModule::create();
        insModule::instance()->loadInstructionTable();
        configure(plc);
        communication *link = communication::createInstance();
        // A failed QVERIFY or QCOMPARE returns from the function, so the teardown sits in a guard.
        // It is declared after scope and therefore runs before scope is destroyed, while the PLC
        // object is still held.
        const auto done = qScopeGuard([this] {
            m_controller.clearFaults();
            communication::setConnectFailHandler({});
            communication::destroyInstance();
            setTransferSources(TransferSources());
            insModule::destroy();
            project::destroyInstance();
        });

        // Codes are only collected here and compared at the end, in the test body, where a failed
        // check can end the test.
        communication::setConnectFailHandler([this](int code) { m_failures << code; });
        const quint16 port = m_server.port();
        tvlink::setEthernetTargetProvider([port](QString &ip, int &p) {
            ip = QStringLiteral("127.0.0.1");
            p = port;
        });
        link->setLinkType(4);
        QVERIFY(link->testConnection());
        // Added after testConnection() so that the connection itself succeeds and the failure
        // falls within the transfer.
        m_controller.addFault(Fault(Fault::Silence, frame, -1));

        // The handler must be registered before the execute button is clicked, since the click
        // starts the transfer that brings up the progress window.
        tvtest::ScriptedInteraction ui;
        const std::shared_ptr<Watch> watch = watchProgress(ui);
        // Neither Rejected (0) nor Accepted (1), so the final comparison needs a value taken from
        // a dialog.
        int result = -1;
        if (transfer == QLatin1String("write")) {
            MenuPLCWriteDialog dlg(QStringLiteral("PLC Programma Write"), nullptr);
            dlg.setExtensionBlockList({"LD X0", "OUT Y0", "END"});
            dlg.setProgramSize(0);
            dlg.applySelectionMode(1);
            dlg.setPasswordInfo(0, QString());
            dlg.executeButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(watch->done, tvtest::scaledMs(30000));
            result = dlg.result();
        } else if (transfer == QLatin1String("read")) {
            readProjectDlg dlg(QStringLiteral("Read Program"), nullptr);
            dlg.applySelectionMode(1);
            dlg.executeButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(watch->done, tvtest::scaledMs(30000));
            result = dlg.result();
        } else {
            verifyProjectDlg dlg(nullptr);
            dlg.paramAndProgramSlot();
            dlg.executeButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(watch->done, tvtest::scaledMs(30000));
            result = dlg.result();
        }
        // On failure the output lists the message texts that were collected, joined by a bar.
        QVERIFY2(watch->closed, qPrintable(ui.messageTexts().join('|')));
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(!link->isRunning());
        // Retried, because the code may arrive after the window has closed. The whole list is
        // compared, so a second report, such as {3, 3}, fails as well.
        TV_TRY_COMPARE(m_failures, QList<int>{3}); // no answer from the controller
    }
};

TV_TEST_CLASS(TestTransferFailure)
#include "tst_transferfailure.moc"
