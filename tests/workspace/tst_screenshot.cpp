// The workspace as the user sees it: two tabs and the Information Output with plain
// and error lines, kept as workspace.png beside the test program.
#include "workspacefixture.h"
#include "../shell/shellfixture.h"

#include "mainwindow.h"
#include "middlewin.h"
#include "outputdock.h"

#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "rightbuttonmenu.h"

#include "communication.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QCoreApplication>
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QTest>

// Renders a real main window to PNG files in the directory of the test executable. Both functions
// build their own shell, silence the connection failure handler and register the test windows
// before a small project of MAIN and SBR_1 is written to the shell's home and opened. Both then
// bring the window into the wanted state, let the queued painting settle and save the picture. The
// checks cover the project, the tabs or the menu's item and a non-empty file; the pixels are
// compared with nothing. The unregistering sits in cleanup(), which QTest also runs after a
// function that returned early on a failed check.
class TestWorkspaceShot : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { wstest::unregisterTestWindows(); }

    void workspacePng()
    {
        shelltest::Shell shell;
        communication::setConnectFailHandler([](int) {});
        wstest::registerTestWindows();
        MainWindow &w = shell.window();
        w.resize(1024, 700);
        w.show();
        wstest::ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "SBR_1"};
        const QString path = shell.home().path("projects/Cell.tvp");
        QVERIFY(wstest::writeProject(path, spec));
        QVERIFY(wstest::openProject(w, path));
        // The later tab comparison expects exactly MAIN and then SBR_1, so this call has to add
        // the second tab behind the first.
        w.middleWin()->showWindow(WND_PROGRAM, "SBR_1", 0);
        OutputDock *dock = w.outputDock();
        dock->appendMessage("------------ Tolvex : Project(Cell) Compile message ------------");
        dock->appendMessage("SBR_1.pgm");
        dock->appendError("Row [3] column [2] error: Subroutine SBR_9 is missing .");
        dock->appendMessage("Compile failed .");
        TV_TRY_COMPARE(wstest::tabsOf(*w.middleWin()), QStringList({"MAIN", "SBR_1"}));
        // Only for the picture: queued layout and paint settle (no check follows).
        QTest::qWait(tvtest::scaledMs(50));
        const QString file = QDir(QCoreApplication::applicationDirPath()).filePath("workspace.png");
        QVERIFY(w.grab().save(file));
        QVERIFY(QFileInfo(file).size() > 0);
        wstest::closeProject(w);
    }

    // A subroutine's context menu while simulating: only Property is active.
    void treeMenuPng()
    {
        shelltest::Shell shell;
        communication::setConnectFailHandler([](int) {});
        wstest::registerTestWindows();
        MainWindow &w = shell.window();
        // Declared after the shell, the actions are destroyed before it. The window therefore has
        // to give them up at the end of the function, which the call with three null pointers
        // does.
        QAction monitoring, write, simulation;
        for (QAction *a : {&monitoring, &write, &simulation})
            a->setCheckable(true);
        w.setOnlineActions(&monitoring, &write, &simulation);
        w.resize(1024, 700);
        w.show();
        wstest::ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "SBR_1"};
        const QString path = shell.home().path("projects/Cell.tvp");
        QVERIFY(wstest::writeProject(path, spec));
        QVERIFY(wstest::openProject(w, path));
        simulation.setChecked(true);
        ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
        auto *model = qobject_cast<ProjectTreeModel *>(tree->model());
        QStandardItem *sbr = model->subroutineItems().value(0);
        QVERIFY(sbr);
        tree->setCurrentIndex(sbr->index());
        // The pointer owns the menu although the window is its parent: a deleted QObject leaves
        // its parent's child list, so it is not deleted twice.
        std::unique_ptr<QMenu> menu(tree->rightMenu()->buildMenu(sbr->index(), &w));
        QVERIFY(menu);
        const QPoint at = tree->viewport()->mapToGlobal(tree->visualRect(sbr->index()).center());
        // popup() returns at once, where exec() would block until the menu closes.
        menu->popup(at);
        // Only for the picture: queued layout and paint settle (no check follows).
        QTest::qWait(tvtest::scaledMs(50));
        QPixmap shot = w.grab();
        {
            // The menu is a window of its own and so missing from the main window's grab. It is
            // painted in at its place, and the block ends the painter before the pixmap is saved.
            QPainter painter(&shot);
            painter.drawPixmap(w.mapFromGlobal(menu->pos()), menu->grab());
        }
        const QString file = QDir(QCoreApplication::applicationDirPath()).filePath("tree-menu.png");
        QVERIFY(shot.save(file));
        QVERIFY(QFileInfo(file).size() > 0);
        menu->hide();
        simulation.setChecked(false);
        w.setOnlineActions(nullptr, nullptr, nullptr);
        wstest::closeProject(w);
    }
};

TV_TEST_CLASS(TestWorkspaceShot)
#include "tst_screenshot.moc"
