// The RZ50 code area while the running program monitors the controller emulator: the
// step's contacts and coil show the power flow of the emulator's memory as the test sets
// it; a screenshot is kept as sfc-codearea-online.png beside the test program.
#include "menusfixture.h"
#include "rz50sfcproject.h"
#include "sfcfixtures.h"

#include "actiondebug.h"
#include "actiongroups.h"
#include "codeareapainter.h"
#include "communication.h"
#include "controller.h"
#include "instructionbaseclass.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "sfclefttableview.h"
#include "sfcrighttablewidgetrz50.h"
#include "sfcwnd.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QAction>
#include <QApplication>
#include <QTest>

using namespace sfctest;

namespace {

// Searches column 0 depth first, testing each entry before its children, and returns the first
// whose text matches exactly. With no match the index is invalid, which the caller must check
// before using it.
QModelIndex findEntry(const QAbstractItemModel *m, const QString &text,
                      const QModelIndex &parent = QModelIndex())
{
    for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        if (i.data().toString() == text)
            return i;
        const QModelIndex inner = findEntry(m, text, i);
        if (inner.isValid())
            return inner;
    }
    return {};
}

} // namespace

class TestSfcCodeAreaOnline : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerSfcWindow(); }
    // Puts an empty factory in place of the one registered in initTestCase, so that it does not
    // outlast this class.
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_SFC, {}); }

    void powerFlowFromTheControllersMemory()
    {
        menustest::OnlineShell online;
        tvemu::ControllerConfig cfg;
        cfg.model = QStringLiteral("RZ50");
        cfg.points = 60;
        cfg.running = true;
        online.controller().reset(cfg);
        // X0 starts on and X1 off, so the two rungs of the step must look different as soon as
        // monitoring begins.
        online.controller().setDevice(QStringLiteral("X"), 0, 1);
        online.controller().setDevice(QStringLiteral("X"), 1, 0);

        MainWindow &w = online.window();
        w.resize(1280, 900);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        FileSpec chart;
        // The step holds two rungs, which take rows 0 and 1 of the code area; the transition below
        // it completes the chart.
        chart.cells = {
            {0, 0, 1, 0, false, QString(), {"LD X0", "OUT Y0", "LD X1", "OUT Y1"}},
            {1, 0, 3, 0, false, {}, {"LD X0", "TRAN"}},
        };
        const QString path = online.shell().home().path("projects/Online.tvp");
        QVERIFY(makeRz50SfcProject(path, fileBytes(chart)));
        QVERIFY(online.shell().openThroughFileMenu(path));
        communication::instance()->setLinkType(4);
        QCoreApplication::processEvents();

        auto *sfc = qobject_cast<SFCWnd *>(w.middleWin()->findWnd(WND_SFC, QStringLiteral("MAIN")));
        QVERIFY(sfc);
        ProjectTreeView &tree = *w.projectTreeDock()->getTreeView();
        const QModelIndex block = findEntry(tree.model(), QStringLiteral("000:Block"));
        QVERIFY(block.isValid());
        // The block must be expanded into view and scrolled to before visualRect gives a place
        // that can be clicked.
        tree.expandAll();
        tree.scrollTo(block);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(block).center());
        TV_TRY_VERIFY(sfc->currentView() && sfc->currentView()->isVisible());
        SFCLeftTableView *view = sfc->currentView();
        // Clicking the step in the chart loads its code into the area. The element at 1,0 checked
        // below shows that the second rung has arrived.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(0, 0)).center());
        auto *area = sfc->findChild<SFCRightTableWidgetRZ50 *>();
        QVERIFY(area);
        QVERIFY(area->cellAt(1, 0)->element());

        QVERIFY(online.enter(menustest::Online::Monitoring));
        TV_TRY_VERIFY(area->monitoringOn());
        const int cw = area->cellWidth();
        // X is the left edge of a contact symbol 32 pixels wide, centred in its cell: for a cell
        // 80 wide, (80 - 32) / 2 = 24. Rows are 72 high, so y = 72 + 37 = 109 is the same spot one
        // rung lower.
        const int X = (cw - 32) / 2;
        // Each call grabs the viewport again, so the retrying comparisons see every new painting
        // instead of one old picture.
        auto pixel = [area](int x, int y) {
            return area->viewport()->grab().toImage().pixelColor(x, y);
        };
        // X0 on: the first rung's contact is closed and filled blue; X1 off: the second
        // rung's contact stays open.
        TV_TRY_COMPARE(pixel(X + 5, 37), CodeAreaPainter::kPower);
        QCOMPARE(pixel(X + 31, 72 + 40), CodeAreaPainter::kOff);
        // Changing X1 while monitoring runs shows that the values are read repeatedly and not just
        // once at the start.
        online.controller().setDevice(QStringLiteral("X"), 1, 1);
        TV_TRY_COMPARE(pixel(X + 5, 72 + 37), CodeAreaPainter::kPower);
        area->viewport()->grab().save(QStringLiteral("sfc-codearea-online.png"));
        // Unchecking the action ends monitoring as the user would, and the area has to follow
        // before the shell is torn down.
        w.actionDebug()->monitoringAction->setChecked(false);
        TV_TRY_VERIFY(!area->monitoringOn());
    }
};

TV_TEST_CLASS(TestSfcCodeAreaOnline)
#include "tst_sfccodeareaonline.moc"
