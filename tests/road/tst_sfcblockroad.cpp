// An SFC project of the RZ50 series whose step calls a function block, written to the
// controller emulator from the main window: the block goes down with the chart, and
// Verify finds the controller holding what the project holds.
#include "../shell/shellfixture.h"
#include "../sfc/rz50sfcproject.h"
#include "../sfc/sfcfixtures.h"

#include "actionplc.h"
#include "communication.h"
#include "fbprogramwnd.h"
#include "menuplcwritedialog.h"
#include "machinecode.h"
#include "mainwindow.h"
#include "menuplcwriteimages.h"
#include "middlewin.h"
#include "outputdock.h"
#include "plc.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "roadshell.h"
#include "scriptedinteraction.h"
#include "sfclefttableview.h"
#include "sfcwnd.h"
#include "fbcontentframe.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QMdiSubWindow>
#include <QTest>

#include <memory>

using roadtest::RoadShell;

QStringList verifyThroughMenu(MainWindow &w);

namespace {

// The bytes the controller keeps for these lines, as the model's encoder writes them.
QByteArray encodedBytes(const QStringList &lines)
{
    specificPLC *plc = specificPLC::instance();
    machineCode *generator = plc ? plc->machineCodeGenerator() : nullptr;
    if (!generator)
        return {};
    QByteArray bytes;
    QStringList notes;
    for (const QString &line : lines) {
        QStringList words;
        int steps = 0;
        if (!generator->generateLineRZ50(line, words, steps, notes, nullptr))
            return {};
        for (const QString &w : qAsConst(words))
            bytes += QByteArray::fromHex(MenuPLCWriteImages::wordText(w).toLatin1());
    }
    return bytes;
}

} // namespace

class TestSfcBlockRoad : public QObject
{
    Q_OBJECT
    std::unique_ptr<RoadShell> m_road;

private slots:
    void initTestCase()
    {
        registerSfcWindow();
        registerFbProgramWindow();
    }
    void cleanupTestCase()
    {
        MiddleWin::setWndFactory(WND_SFC, {});
        MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {});
    }
    void init() { m_road = std::make_unique<RoadShell>(); }
    void cleanup() { m_road.reset(); }

    // Tree > Insert Function Block, FB_0 typed with the keys, a step calling it (or none):
    // PLC Write sends the block with the chart (the controller's program holds its code)
    // and says so; Verify right after finds the program fitting. PLC Read into the
    // project gives the chart and the block back as they were, and Verify still fits.
    void writeCarriesTheCalledBlock_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("points");
        QTest::addColumn<bool>("called");
        for (bool called : {true, false}) {
            const char *how = called ? "called" : "not called";
            QTest::addRow("RZ50 %s", how) << "RZ50"
                                          << "60TD" << called;
            QTest::addRow("RZ52 %s", how) << "RZ52"
                                          << "" << called;
            QTest::addRow("RZ60 %s", how) << "RZ60"
                                          << "" << called;
        }
    }
    void writeCarriesTheCalledBlock()
    {
        QFETCH(QString, model);
        QFETCH(QString, points);
        QFETCH(bool, called);
        MainWindow &w = m_road->window();
        tvemu::ControllerConfig cfg;
        cfg.model = model;
        m_road->controller().reset(cfg);
        sfctest::FileSpec chart;
        chart.header = QStringLiteral("Block");
        chart.cells = {
            {0, 0, 1, 0, false, QString(),
             called ? QStringList{"LD X7", "FB_CALL FB_0"} : QStringList{"LD X7", "OUT Y7"}},
            {1, 0, 3, 0, false, {}, {"LD X1", "TRAN"}},
            {2, 0, 1, 20, false, QString(), {"LD X0", "OUT Y20"}},
            {3, 0, 3, 1, false, {}, {"LD X2", "TRAN"}},
            {4, 0, 2, 0}};
        const QString path = m_road->shell().home().path("projects/Called.tvp");
        QVERIFY(sfctest::makeRz50SfcProject(path, sfctest::fileBytes(chart), model, points));
        QVERIFY(m_road->shell().openThroughFileMenu(path));
        communication::instance()->setLinkType(4);
        QVERIFY(w.middleWin()->findWnd(WND_SFC, QStringLiteral("MAIN")));

        ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu(QStringLiteral("Insert Function Block"));
            const QModelIndex node =
                tree->getModel()->indexFromItem(tree->getModel()->functionBlockFolder());
            QVERIFY(node.isValid());
            tree->scrollTo(node);
            tree->setCurrentIndex(node);
            emit tree->customContextMenuRequested(tree->visualRect(node).center());
            TV_TRY_COMPARE(ui.pendingAnswers(), 0);
        }
        auto *block = qobject_cast<fbProgramWnd *>(
            w.middleWin()->findWnd(WND_FUNCTION_BLOCK, QStringLiteral("FB_0")));
        QVERIFY(block);
        QVERIFY(RoadShell::typeIntoNetwork(block, {"ld x3", "out y3"}));

        auto *sfc = qobject_cast<SFCWnd *>(w.middleWin()->findWnd(WND_SFC, QStringLiteral("MAIN")));
        QVERIFY(sfc);
        QStringList shown;
        roadtest::transferThroughMenu<MenuPLCWriteDialog>(w.actionPlc()->writeAction, {}, &shown);
        const QStringList out = w.outputDock()->messages();
        QVERIFY2(out.contains(QStringLiteral("Download succeed .")),
                 qPrintable(out.join('\n') + "\n--\n" + shown.join('\n')));
        // The chart as the write compiled it, its step calling the block by name.
        const QStringList written = sfc->programStl();
        QCOMPARE(written.contains(QStringLiteral("FB_CALL FB_0")), called);
        // The block's own code lies in the controller's program, where the family keeps
        // it.
        const QByteArray code =
            model == QLatin1String("RZ60")
                ? m_road->controller().readMemory(tvemu::Controller::Rz60, 0x70000000, 0x10000)
                : m_road->controller().readMemory(tvemu::Controller::Rz50, 0x200000, 0x10000);
        const QByteArray body = encodedBytes({"LD X3", "OUT Y3"});
        QVERIFY(!body.isEmpty());
        QVERIFY2(code.contains(body), qPrintable(out.join('\n')));
        QCOMPARE(verifyThroughMenu(w).value(0), QStringLiteral("fit"));

        QVERIFY2(roadtest::readThroughMenu(w), qPrintable(w.outputDock()->messages().join('\n')));
        sfc = qobject_cast<SFCWnd *>(w.middleWin()->findWnd(WND_SFC, QStringLiteral("MAIN")));
        QVERIFY(sfc);
        QCOMPARE(sfc->blockViews().size(), 1);
        QCOMPARE(*sfc->blockViews().first()->stlLines(), written);
        block = qobject_cast<fbProgramWnd *>(
            w.middleWin()->findWnd(WND_FUNCTION_BLOCK, QStringLiteral("FB_0")));
        QVERIFY(block);
        QStringList read;
        QVERIFY(block->contentFrame()->toInstructionList(read));
        read.removeAll(QStringLiteral("NET_DIV"));
        QCOMPARE(read, (QStringList{"LD X3", "OUT Y3"}));
        QCOMPARE(verifyThroughMenu(w).value(0), QStringLiteral("fit"));
    }
};

TV_TEST_CLASS(TestSfcBlockRoad)
#include "tst_sfcblockroad.moc"
