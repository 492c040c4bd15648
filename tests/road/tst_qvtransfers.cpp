// A QV project walked from the main window against the controller emulator of its model:
// a new project, a small program, PLC Write, PLC Read into the project and Verify; and a
// write whose value the controller takes changed in transit, told as failed.
#include "roadshell.h"

#include "actionplc.h"
#include "fbprogramwnd.h"
#include "mainwindow.h"
#include "menuplcwritedialog.h"
#include "middlewin.h"
#include "outputdock.h"
#include "programwnd.h"
#include "project.h"
#include "tcpemulator.h"
#include "testregistry.h"
#include "testtiming.h"
#include "verifyprojectdlg.h"
#include "verifyresultdlg.h"

#include <QTableWidget>
#include <QTest>

using roadtest::programList;
using roadtest::RoadShell;
using roadtest::transferThroughMenu;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

// PLC > Verify of parameters and program; the outcomes of the result dialog's two rows.
QStringList qvVerifyOutcome(MainWindow &w)
{
    transferThroughMenu<verifyProjectDlg>(w.actionPlc()->verifyAction);
    auto *results = w.findChild<verifyResultDlg *>();
    if (!results || !QTest::qWaitFor([results] { return results->isVisible(); }, tvtest::waitMs()))
        return {QStringLiteral("<no result>")};
    QStringList outcome;
    for (int r = 0; r < 2; ++r)
        outcome << (results->table()->item(r, 4) ? results->table()->item(r, 4)->text()
                                                 : QString());
    results->hide();
    return outcome;
}

} // namespace

class TestQvTransfers : public QObject
{
    Q_OBJECT
    std::unique_ptr<RoadShell> m_road;

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerFbProgramWindow();
    }
    void cleanupTestCase()
    {
        for (WND_TYPE k : {WND_PROGRAM, WND_FUNCTION_BLOCK})
            MiddleWin::setWndFactory(k, {});
    }
    void init() { m_road = std::make_unique<RoadShell>(); }
    void cleanup() { m_road.reset(); }

    // Each step ends as it says: "Download succeed ." and "Upload succeed ." only when the
    // controller holds the program and the project has it back, and Verify fits. With a
    // fault, the first write is told as failed and the next one goes through.
    void writeReadVerify_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("controllerModel");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("fault");
        QTest::newRow("QV20-32") << "QV20-32"
                                 << "QV20" << 32 << "";
        QTest::newRow("QV30-16") << "QV30-16"
                                 << "QV30" << 16 << "";
        QTest::newRow("QV35-16") << "QV35-16"
                                 << "QV35" << 16 << "";
        // The controller takes the first data it is written changed, and acknowledges it.
        QTest::newRow("QV35-32, a value changed in transit") << "QV35-32"
                                                             << "QV35" << 32 << "altered:E11::1";
    }
    void writeReadVerify()
    {
        QFETCH(QString, model);
        QFETCH(QString, controllerModel);
        QFETCH(int, points);
        QFETCH(QString, fault);
        ControllerConfig cfg;
        cfg.model = controllerModel;
        cfg.points = points;
        cfg.running = false;
        m_road->controller().reset(cfg);
        MainWindow &w = m_road->window();
        QVERIFY(m_road->newProject(QStringLiteral("Qv"), model));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0", "LD X1", "OUT Y1"}));
        const QStringList written = programList(w);
        QCOMPARE(written, QStringList({"LD X0", "OUT Y0", "LD X1", "OUT Y1"}));

        if (!fault.isEmpty()) {
            Fault f;
            QVERIFY(tvemu::parseFault(fault, f));
            m_road->controller().addFault(f);
            QStringList shown;
            transferThroughMenu<MenuPLCWriteDialog>(w.actionPlc()->writeAction, {}, &shown);
            m_road->controller().clearFaults();
            QVERIFY(!w.outputDock()->messages().contains(QStringLiteral("Download succeed .")));
            QVERIFY(w.outputDock()->messages().contains(QStringLiteral("Download failed .")));
            QVERIFY2(shown.join('\n').contains(
                         QStringLiteral("The download is not complete:\nThe system parameters "
                                        "read back from the PLC differ from those written.")),
                     qPrintable(shown.join('\n')));
            w.outputDock()->clearMessages();
        }
        QVERIFY2(roadtest::writeThroughMenu(w), qPrintable(w.outputDock()->messages().join('\n')));
        QVERIFY(m_road->controller().writeCompleteCount() > 0);

        // PLC Read into the project brings the same program back.
        w.outputDock()->clearMessages();
        QVERIFY2(roadtest::readThroughMenu(w), qPrintable(w.outputDock()->messages().join('\n')));
        QCOMPARE(programList(w), written);
        QCOMPARE(project::instance()->plcUID(), QStringLiteral("QV series/") + model);

        QCOMPARE(qvVerifyOutcome(w), QStringList({"fit", "fit"}));
    }
};

TV_TEST_CLASS(TestQvTransfers)
#include "tst_qvtransfers.moc"
