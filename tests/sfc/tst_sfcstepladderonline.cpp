// The step ladder outside the RZ50 series while the running program monitors the
// controller emulator: the step's contacts show the power flow of the emulator's memory as
// the test sets it; a screenshot is kept as sfc-stepladder-online.png beside the test
// program.
#include "menusfixture.h"
#include "sfcfixtures.h"
#include "sfcproject.h"

#include "actiondebug.h"
#include "actiongroups.h"
#include "communication.h"
#include "controller.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "sfclefttableview.h"
#include "sfcrightwidget.h"
#include "sfcrighttableview.h"
#include "sfcwnd.h"
#include "symbolwnd.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QAction>
#include <QApplication>
#include <QTest>

using namespace sfctest;

namespace {

// Depth-first search over column 0: a row is compared before its children, so the first match in
// display order wins. An invalid index means the text is nowhere below the parent, and callers
// must test for that.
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

class TestSfcStepLadderOnline : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The factories are static in MiddleWin and outlast this object, so they go in before the
        // shell opens a project and are emptied again in cleanupTestCase.
        registerSfcWindow();
        registerSymbolWindow();
    }
    void cleanupTestCase()
    {
        MiddleWin::setWndFactory(WND_SFC, {});
        MiddleWin::setWndFactory(WND_SYMBOL, {});
    }

    void powerFlowFromTheControllersMemory()
    {
        menustest::OnlineShell online;
        tvemu::ControllerConfig cfg;
        cfg.model = QStringLiteral("RZ30");
        cfg.points = 60;
        cfg.running = true;
        online.controller().reset(cfg);
        // X0 on and X1 off before monitoring starts give one closed and one open contact, so the
        // first picture already tells the two states apart.
        online.controller().setDevice(QStringLiteral("X"), 0, 1);
        online.controller().setDevice(QStringLiteral("X"), 1, 0);

        MainWindow &w = online.window();
        w.resize(1280, 900);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        FileSpec chart;
        // Kind 1 is a step and kind 3 a transition. The step's four lines make two rungs, X0 on
        // ladder row 0 and X1 on row 1, which are the rows the pixel checks use.
        chart.cells = {
            {0, 0, 1, 0, false, QString(), {"LD X0", "OUT Y0", "LD X1", "OUT Y1"}},
            {1, 0, 3, 0, false, {}, {"LD X0", "TRAN"}},
        };
        const QString path = online.shell().home().path("projects/Online.tvp");
        QVERIFY(makeSfcProject(path, {{"000:Block", fileBytes(chart)}}));
        QVERIFY(online.shell().openThroughFileMenu(path));
        communication::instance()->setLinkType(4);
        QCoreApplication::processEvents();

        auto *sfc = qobject_cast<SFCWnd *>(w.middleWin()->findWnd(WND_SFC, QStringLiteral("MAIN")));
        QVERIFY(sfc);
        ProjectTreeView &tree = *w.projectTreeDock()->getTreeView();
        const QModelIndex block = findEntry(tree.model(), QStringLiteral("000:Block"));
        QVERIFY(block.isValid());
        // An entry inside a collapsed branch has an empty visual rectangle, so the tree is
        // expanded and scrolled before the click position is computed.
        tree.expandAll();
        tree.scrollTo(block);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(block).center());
        TV_TRY_VERIFY(sfc->currentView() && sfc->currentView()->isVisible());
        SFCLeftTableView *view = sfc->currentView();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(0, 0)).center());
        SFCRightTableView *ladder = sfc->rightWidget()->ladder();
        QVERIFY(ladder);
        // An element at row 1, column 1 shows that the second rung was laid out, which the later
        // checks on X1 depend on.
        QVERIFY(ladder->gridModel()->cellAt(1, 1)->element());

        // A note on X0, as the element-note dialog leaves it in the symbol table.
        w.middleWin()->setAddressNote(QStringLiteral("X0"), QStringLiteral("Start"));
        TV_TRY_COMPARE(w.middleWin()->noteOf(QStringLiteral("X0")), QStringLiteral("Start"));
        ladder->viewport()->update();

        QVERIFY(online.enter(menustest::Online::Monitoring));
        TV_TRY_VERIFY(ladder->isMonitorTimerActive());
        // The middle of the fill between a contact's bars.
        auto fillPoint = [ladder](int row) {
            const QRect r = ladder->visualRect(ladder->gridModel()->index(row, 1));
            // The fractions give a point between the contact's bars. A cell 100 wide and 40 high
            // has u = 20 and q = 10, so the point lies 50 from the left and 15 from the top.
            const int u = int(r.width() * 0.2), q = int(r.height() * 0.25);
            return QPoint(r.left() + 2 * u + u / 2, r.top() + q + q / 2);
        };
        auto pixel = [ladder](const QPoint &p) {
            // Grabbing renders the viewport afresh at each call, so the retrying checks below see
            // the state of the moment and not an old picture.
            return ladder->viewport()->grab().toImage().pixelColor(p);
        };
        const QColor flow(0, 250, 27);
        // X0 on: the first rung's contact is filled; X1 off: the second rung's stays open.
        TV_TRY_COMPARE(pixel(fillPoint(0)), flow);
        QVERIFY(pixel(fillPoint(1)) != flow);
        // From here the emulator's memory is changed while monitoring runs. The window is told
        // nothing, so a changed pixel must come from its own polling.
        online.controller().setDevice(QStringLiteral("X"), 1, 1);
        TV_TRY_COMPARE(pixel(fillPoint(1)), flow);
        online.controller().setDevice(QStringLiteral("X"), 0, 0);
        TV_TRY_VERIFY(pixel(fillPoint(0)) != flow);
        online.controller().setDevice(QStringLiteral("X"), 0, 1);
        TV_TRY_COMPARE(pixel(fillPoint(0)), flow);
        // The note is drawn under the contact in its own colour.
        const QRect cell = ladder->visualRect(ladder->gridModel()->index(0, 1));
        const QImage shot = ladder->viewport()->grab().toImage();
        // The scan covers the lower half of the cell and stops at the first strongly red pixel
        // with little green. Black lines, white ground and the green power flow all fail that
        // test.
        bool noteDrawn = false;
        for (int y = cell.center().y(); y <= cell.bottom() && !noteDrawn; ++y)
            for (int x = cell.left(); x <= cell.right() && !noteDrawn; ++x)
                noteDrawn = shot.pixelColor(x, y).red() > 100 && shot.pixelColor(x, y).green() < 60;
        QVERIFY(noteDrawn);
        shot.save(QStringLiteral("sfc-stepladder-online.png"));
        // Monitoring is switched off as the user does it, and the wait makes sure the ladder's
        // timer has stopped before the shell is destroyed.
        w.actionDebug()->monitoringAction->setChecked(false);
        TV_TRY_VERIFY(!ladder->isMonitorTimerActive());
    }
};

TV_TEST_CLASS(TestSfcStepLadderOnline)
#include "tst_sfcstepladderonline.moc"
