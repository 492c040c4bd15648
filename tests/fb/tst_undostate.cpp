// Edit > Undo and Redo follow the undo stack of the window in use, in every kind of window
// that keeps one: an edit enables Undo, Ctrl+Z takes it back and enables Redo, Ctrl+Y
// brings it again, and the Edit menu's entries do the same.
#include "fbfixtures.h"
#include "../sfc/sfcfixtures.h"
#include "../sfc/sfcproject.h"
#include "../shell/shellfixture.h"

#include "actionedit.h"
#include "actionplc.h"
#include "fbcodearea.h"
#include "fbcontentframe.h"
#include "fblistitem.h"
#include "fbprogramwnd.h"
#include "ladderdata.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "monitortablewnd.h"
#include "monitortableview.h"
#include "programtableview.h"
#include "programwnd.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "sfcchart.h"
#include "sfclefttableview.h"
#include "sfcwnd.h"
#include "symboltablemodel.h"
#include "symboltableview.h"
#include "symbolwnd.h"
#include "wndkindprovider.h"

#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// What a row needs of its window: the widget that has the focus while the user edits, an
// edit through the Edit menu, and the state the edit changes.
struct Probe
{
    // A default Probe, with focus null, is how a setup reports failure. Its two functions are then
    // empty and would throw if called, so the test checks focus before it touches them.
    QWidget *focus = nullptr;
    // The lambdas hold references and raw pointers into the Shell's windows, so a Probe must not
    // outlive the Shell its setup was given.
    std::function<void()> edit;
    // The text is compared only for equality with an earlier reading, so a count and a kind of
    // cell can share one test body.
    std::function<QString()> state;
};
using Setup = std::function<Probe(shelltest::Shell &)>;

// Expands the whole tree first, because an item under a collapsed parent has an empty visualRect
// and a click computed from it would miss.
QModelIndex treeIndex(MainWindow &w, const QString &text)
{
    ProjectTreeView &t = *w.projectTreeDock()->getTreeView();
    t.expandAll();
    return fbtest::findTreeItem(t.model(), text);
}

// A double click on the project tree's item, as the user opens a window.
bool openFromTree(MainWindow &w, const QString &text)
{
    ProjectTreeView &t = *w.projectTreeDock()->getTreeView();
    const QModelIndex at = treeIndex(w, text);
    if (!at.isValid())
        return false;
    // visualRect is in viewport coordinates and a row scrolled out of sight lies outside them, so
    // the scroll has to come before the rectangle is read.
    t.scrollTo(at);
    QTest::mouseDClick(t.viewport(), Qt::LeftButton, {}, t.visualRect(at).center());
    // True means only that the double click was sent. Callers find out whether a window opened by
    // asking findWnd and casting the result.
    return true;
}

// Makes a project with the single program MAIN for the given model and opens it through the File
// menu. An empty result stands for failure of either step, and opening is not tried when making
// the file failed.
QString project(shelltest::Shell &s, const QString &model)
{
    const QString path = s.home().path("projects/Undo.tvp");
    if (!shelltest::makeProject(path, QString(), QStringLiteral("0"), {"MAIN"}, model) ||
        !s.openThroughFileMenu(path))
        return QString();
    return path;
}

void clickOn(QAbstractItemView *v, const QModelIndex &at)
{
    v->scrollTo(at);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(at).center());
}

// Also used by compileAllKeepsTheStateOfTheWindowInUse, which casts focus back to
// programTableView, so the probe has to keep returning the view itself.
Probe ladderProgram(shelltest::Shell &s)
{
    MainWindow &w = s.window();
    if (project(s, "RZ30").isEmpty() || !openFromTree(w, "MAIN"))
        return {};
    auto *p = qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, "MAIN"));
    if (!p)
        return {};
    programTableView *view = p->getTableView();
    clickOn(view, view->model()->index(1, 1));
    return {view, [&w] { TV_TRIGGER(w.actionEdit()->addNetworkAction); },
            [view] { return QString::number(view->getNetworkData()->networkCount()); }};
}

Probe functionBlock(shelltest::Shell &s)
{
    MainWindow &w = s.window();
    if (project(s, "RZ50/32TD").isEmpty() || !openFromTree(w, "MAIN"))
        return {};
    // The same name MAIN is looked up under another window kind here: the model passed to
    // project() decides whether the program opens as a ladder or as function blocks.
    auto *b = qobject_cast<fbProgramWnd *>(w.middleWin()->findWnd(WND_FUNCTION_BLOCK, "MAIN"));
    if (!b)
        return {};
    fbContentFrame *frame = b->contentFrame();
    fbCodeArea *area = frame->item(0)->codeArea();
    // The click falls one and a half cell widths from the left, the middle of the second cell's
    // width: with cells 60 wide, x is 60 + 30 = 90. The y is fixed at 54.
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {},
                      QPoint(area->cellWidth() + area->cellWidth() / 2, 18 + 36));
    return {area, [&w] { TV_TRIGGER(w.actionEdit()->addNetworkAction); },
            [frame] { return QString::number(frame->networkCount()); }};
}

Probe symbolTable(shelltest::Shell &s)
{
    MainWindow &w = s.window();
    if (project(s, "RZ30").isEmpty())
        return {};
    // A symbol table opens with a single click.
    ProjectTreeView &tree = *w.projectTreeDock()->getTreeView();
    const QModelIndex at = treeIndex(w, "GlobalSymbol");
    tree.scrollTo(at);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(at).center());
    auto *t = qobject_cast<symbolWnd *>(w.middleWin()->findWnd(WND_SYMBOL, "GlobalSymbol"));
    // The edit goes through the main window's shared Edit actions, so the table has to be the
    // current subwindow before the probe is handed out. The wait gives the click time to bring it
    // forward.
    if (!t || !t->tableView() ||
        !QTest::qWaitFor([&] { return w.middleWin()->currentSubWindow() == t; },
                         tvtest::scaledMs(5000)))
        return {};
    symbolTableView *view = t->tableView();
    clickOn(view, view->tableModel()->index(3, 1));
    // Makes the cell in row 3 current explicitly, so the inserted row does not depend on what the
    // click alone selected.
    view->setCurrentIndex(view->tableModel()->index(3, 1));
    return {view, [&w] { TV_TRIGGER(w.actionEdit()->insertRowAction); },
            [view] { return QString::number(view->tableModel()->rowCount()); }};
}

Probe monitorTable(shelltest::Shell &s)
{
    MainWindow &w = s.window();
    if (project(s, "RZ30").isEmpty())
        return {};
    {
        // The scripted answer is queued before the signal that asks for the menu, and the block
        // ends its scope before the new table is opened by a plain double click.
        tvtest::ScriptedInteraction ui;
        ui.answerMenu(QStringLiteral("Insert Monitor Table"));
        ProjectTreeView &t = *w.projectTreeDock()->getTreeView();
        const QModelIndex node = treeIndex(w, "Component Monitoring Table");
        if (!node.isValid())
            return {};
        t.scrollTo(node);
        emit t.customContextMenuRequested(t.visualRect(node).center());
    }
    if (!openFromTree(w, "MonitorTable_1"))
        return {};
    auto *m =
        qobject_cast<monitorTableWnd *>(w.middleWin()->findWnd(WND_MONITOR, "MonitorTable_1"));
    if (!m)
        return {};
    QTableWidget *table = m->view()->table();
    clickOn(table, table->model()->index(2, MonitorTableView::RegColumn));
    return {table, [&w] { TV_TRIGGER(w.actionEdit()->insertRowAction); },
            [table] { return QString::number(table->rowCount()); }};
}

// Builds its own project instead of calling project(), since it needs a chart with content to
// delete from. The tree item carries the block's name, while the window is found under the
// program's name, MAIN.
Probe sfcChart(shelltest::Shell &s)
{
    MainWindow &w = s.window();
    const QString path = s.home().path("projects/Chart.tvp");
    if (!sfctest::makeSfcProject(path, {{"000:Block", sfctest::fileBytes(sfctest::fullChart())}}) ||
        !s.openThroughFileMenu(path))
        return {};
    ProjectTreeView &t = *w.projectTreeDock()->getTreeView();
    const QModelIndex at = treeIndex(w, "000:Block");
    if (!at.isValid())
        return {};
    t.scrollTo(at);
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, t.visualRect(at).center());
    auto *sfc = qobject_cast<SFCWnd *>(w.middleWin()->findWnd(WND_SFC, "MAIN"));
    if (!sfc ||
        !QTest::qWaitFor([sfc] { return sfc->currentView()->isVisible(); }, tvtest::scaledMs(5000)))
        return {};
    SFCLeftTableView *view = sfc->currentView();
    clickOn(view, view->model()->index(3, 0));
    // The one edit here that removes something. The state is therefore the kind of the clicked
    // cell (3, 0), which the deletion changes and Undo must restore.
    return {view, [&w] { TV_TRIGGER(w.actionEdit()->deleteAction); },
            [view] { return QString::number(view->chart().kindAt(3, 0)); }};
}

struct Row
{
    // Read only by everyKindWithAStackIsCovered; the data-driven test receives the setup alone.
    WND_TYPE kind;
    Setup setup;
};

} // namespace

// Lets a Setup travel through addColumn and QFETCH. The macro has to stand at global scope, hence
// its place after the unnamed namespace.
Q_DECLARE_METATYPE(Setup)

class TestUndoFollowsTheWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;

    // Both tests read this one list, so a row added here is run as well as counted as covered. A
    // new kind also needs its factory in initTestCase and cleanupTestCase.
    static QList<QPair<const char *, Row>> rows()
    {
        return {{"ladder program", {WND_PROGRAM, ladderProgram}},
                {"function block", {WND_FUNCTION_BLOCK, functionBlock}},
                {"SFC chart", {WND_SFC, sfcChart}},
                {"symbol table", {WND_SYMBOL, symbolTable}},
                {"monitor table", {WND_MONITOR, monitorTable}}};
    }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerFbProgramWindow();
        registerSymbolWindow();
        registerSfcWindow();
        registerMonitorTableWindow();
    }
    void cleanupTestCase()
    {
        // The factories are static state of MiddleWin and outlast this class, so each one
        // registered above is replaced by an empty one.
        for (WND_TYPE k : {WND_PROGRAM, WND_FUNCTION_BLOCK, WND_SYMBOL, WND_SFC, WND_MONITOR})
            MiddleWin::setWndFactory(k, {});
    }
    void init()
    {
        // A new Shell for each data row, so no undo history or open window carries over from the
        // row before.
        m_shell = std::make_unique<shelltest::Shell>();
        m_shell->window().resize(1280, 900);
        m_shell->window().show();
        QApplication::setActiveWindow(&m_shell->window());
        QVERIFY(QTest::qWaitForWindowActive(&m_shell->window()));
    }
    void cleanup() { m_shell.reset(); }

    // The kinds below are those whose providers say they keep an undo stack.
    void everyKindWithAStackIsCovered()
    {
        QList<int> listed, covered;
        for (const WndKindProvider *p : tv::wndkinds::all())
            if (p->has(WndUndoStack))
                listed << int(p->kind());
        std::sort(listed.begin(), listed.end());
        for (const auto &r : rows())
            covered << int(r.second.kind);
        std::sort(covered.begin(), covered.end());
        // Both lists are sorted because providers and rows come in unrelated orders. The
        // comparison fails for a provider without a row, a row whose provider claims no stack, and
        // a kind listed twice.
        QCOMPARE(listed, covered);
    }

    void undoAndRedoFollowTheStack_data()
    {
        QTest::addColumn<Setup>("setup");
        for (const auto &r : rows())
            QTest::newRow(r.first) << r.second.setup;
    }
    // The edit must make exactly one undo step, as a single Ctrl+Z has to leave Undo disabled.
    // With a ladder of n networks that grows by one, the state reads n, n+1, n, n+1, then n, n+1
    // again through the menu.
    void undoAndRedoFollowTheStack()
    {
        QFETCH(Setup, setup);
        MainWindow &w = m_shell->window();
        const Probe p = setup(*m_shell);
        QVERIFY2(p.focus, "the window did not open");
        QAction *undo = w.actionEdit()->undoAction;
        QAction *redo = w.actionEdit()->redoAction;
        const QString before = p.state();
        // Opening the window and clicking a cell must record nothing, or the later check that one
        // undo empties the stack would fail.
        QVERIFY(!undo->isEnabled());

        p.edit();
        const QString after = p.state();
        QVERIFY(after != before);
        QVERIFY(undo->isVisible() && undo->isEnabled());
        QVERIFY(!redo->isEnabled());

        p.focus->setFocus();
        QTest::keyClick(p.focus, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(p.state(), before);
        QVERIFY(!undo->isEnabled());
        QVERIFY(redo->isVisible() && redo->isEnabled());
        QTest::keyClick(p.focus, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(p.state(), after);
        QVERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());

        // The same through the Edit menu's entries.
        TV_TRIGGER(undo);
        QCOMPARE(p.state(), before);
        QVERIFY(redo->isEnabled());
        TV_TRIGGER(redo);
        QCOMPARE(p.state(), after);
    }

    // Compile All checks an edited ladder program in the background, its own history
    // kept: the Edit menu keeps offering the Undo of the symbol table the user works in,
    // and Ctrl+Z takes its edit back.
    void compileAllKeepsTheStateOfTheWindowInUse()
    {
        MainWindow &w = m_shell->window();
        const Probe main = ladderProgram(*m_shell);
        auto *ladder = qobject_cast<programTableView *>(main.focus);
        QVERIFY(ladder);
        main.edit();
        // Makes sure the ladder has history to lose; without it the check after the compile would
        // prove nothing.
        QVERIFY(ladder->undoStack()->canUndo());

        ProjectTreeView &tree = *w.projectTreeDock()->getTreeView();
        const QModelIndex at = treeIndex(w, "GlobalSymbol");
        tree.scrollTo(at);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(at).center());
        auto *symbols =
            qobject_cast<symbolWnd *>(w.middleWin()->findWnd(WND_SYMBOL, "GlobalSymbol"));
        QVERIFY(symbols && symbols->tableView());
        TV_TRY_VERIFY(w.middleWin()->currentSubWindow() == symbols);
        symbolTableView *table = symbols->tableView();
        clickOn(table, table->tableModel()->index(3, 1));
        const int rows = table->tableModel()->rowCount();
        TV_TRIGGER(w.actionEdit()->insertRowAction);
        QCOMPARE(table->tableModel()->rowCount(), rows + 1);
        QAction *undo = w.actionEdit()->undoAction;
        QVERIFY(undo->isEnabled());

        {
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(w.actionPlc()->compileAllAction);
        }
        QVERIFY(ladder->undoStack()->canUndo()); // the program keeps its own history
        // The compile must not bring the ladder forward, since Undo would then follow the ladder's
        // stack.
        QCOMPARE(w.middleWin()->currentSubWindow(), symbols);
        QVERIFY(undo->isEnabled());
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(table->tableModel()->rowCount(), rows);
        // This tells the two stacks apart: the symbol table's only edit is undone, while the
        // ladder can still undo. Were the action tied to the ladder's stack, it would still be
        // enabled here.
        QVERIFY(!undo->isEnabled());
        QVERIFY(w.actionEdit()->redoAction->isEnabled());
    }
};

TV_TEST_CLASS(TestUndoFollowsTheWindow)
#include "tst_undostate.moc"
