// The cross-reference window kept open while the programs are compiled, edited, removed
// and renamed, on a model of ladder programs and on one of function-block programs: its
// rows are the uses the programs hold, under the names the tree shows, and each row
// goes to its use.
#include "../shell/shellfixture.h"
#include "actionplc.h"
#include "crossrefview.h"
#include "crosswnd.h"
#include "codeareamodel.h"
#include "fbcodearea.h"
#include "fblistitem.h"
#include "fbcontentframe.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "fbprogramwnd.h"
#include "mainwindow.h"
#include "mdiwindowbase.h"
#include "middlewin.h"
#include "newfilenamedlg.h"
#include "outputdock.h"
#include "plc.h"
#include "programtableview.h"
#include "programwnd.h"
#include "ladderdata.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "roadshell.h"
#include "scriptedinteraction.h"
#include "symboltablemodel.h"
#include "symboltableview.h"
#include "symbolwnd.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

using roadtest::RoadShell;

namespace {

// The first exact match anywhere in the tree is taken, so the text has to be unique for the click
// to land on the intended item. The item is scrolled into view first because a mouse click needs a
// place inside the viewport, and it is sent to the viewport because that is the widget of an item
// view that receives mouse events.
void clickTreeItem(MainWindow &w, const QString &text)
{
    ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
    const QList<QStandardItem *> found =
        tree->getModel()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    // A failure here returns from this helper only. The caller runs on unless it asks
    // QTest::currentTestFailed() itself.
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    tree->scrollTo(found.first()->index());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualRect(found.first()->index()).center());
}

// A right click on the tree item and the entry chosen; the dialog or question that
// follows is answered by ui as queued by the caller after this.
void chooseTreeEntry(MainWindow &w, tvtest::ScriptedInteraction &ui, const QString &item,
                     const QString &entry, const std::function<void()> &answers)
{
    ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
    const QList<QStandardItem *> found =
        tree->getModel()->findItems(item, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY2(!found.isEmpty(), qPrintable(item));
    const QModelIndex at = found.first()->index();
    tree->scrollTo(at);
    tree->setCurrentIndex(at);
    // The menu entry and then the answers to what follows it are queued before the signal is
    // emitted. With a direct connection the slots run inside the emit, so an answer queued after
    // it would come too late for a menu or dialog opened there.
    ui.answerMenu(entry);
    answers();
    // The signal is emitted by hand instead of sending a right click, with the position in
    // viewport coordinates as customContextMenuRequested carries it.
    emit tree->customContextMenuRequested(tree->visualRect(at).center());
}

QString cell(const QAbstractItemModel *m, int row, int column)
{
    return m->index(row, column).data().toString();
}

// The window's rows as "element@block", sorted.
QStringList rowsOf(const CrossRefView *view)
{
    // Sorting makes a comparison with heldUses independent of the order in which the view lists
    // its rows. Duplicates are kept, so a use listed twice or missing once still shows as a
    // difference. LD X0 in MAIN becomes "X0@MAIN".
    const QAbstractItemModel *m = view->usageTable()->model();
    QStringList rows;
    for (int r = 0; r < m->rowCount(); ++r)
        rows << cell(m, r, 0) + QLatin1Char('@') + cell(m, r, 1);
    rows.sort();
    return rows;
}

// The uses the programs hold: one "operand@program" per operand of each instruction of
// a ladder program's list or of a function-block program's elements, an operand
// written as a symbol shown as "device (symbol)".
QStringList heldUses(MainWindow &w, const QStringList &programs)
{
    // This is the expected side of the row comparisons, read from the editors' own contents and
    // not from the cross reference. Each name is looked up as a function-block window first and as
    // a ladder window second; a name found as neither adds nothing, so after a rename the caller
    // has to pass the new name.
    QStringList uses;
    for (const QString &name : programs) {
        QStringList lines;
        MdiWindowBase *b = w.middleWin()->findWnd(WND_FUNCTION_BLOCK, name);
        if (auto *block = qobject_cast<fbProgramWnd *>(b)) {
            // The grid pointer is tested in the row loop's condition, so a network without a grid
            // is passed over. Each element is written as mnemonic and operands separated by
            // blanks, the same shape as an instruction list line, so that one parser below serves
            // both kinds of program.
            for (const auto &n : block->contentFrame()->body().networks)
                for (int r = 0; n->grid && r < n->grid->rowCount(); ++r)
                    for (int c = 0; c < CodeAreaModel::kColumns; ++c)
                        if (const codeAreaCell *cell = n->grid->cellAt(r, c))
                            if (const instructionBaseClass *e = cell->element())
                                if (e->definition() && !e->operands().isEmpty())
                                    lines << (QStringList{e->definition()->mnemonic()} +
                                              e->operands())
                                                 .join(QLatin1Char(' '));
        } else if (auto *p =
                       qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, name))) {
            p->getTableView()->convertToStl(lines, false);
        }
        for (const QString &line : qAsConst(lines)) {
            const QStringList words = line.simplified().split(QLatin1Char(' '));
            // The size test has to come first: an empty line splits into one empty word, and at(0)
            // on that would be out of range. Lines without an operand, lines that do not start
            // with a letter and lines starting with NET count as holding no use.
            if (words.size() < 2 || !words.first().at(0).isLetter() ||
                words.first().startsWith(QLatin1String("NET")))
                continue;
            for (const QString &op : words.mid(1)) {
                // An empty address means that no symbol of this name is known, and the operand is
                // then taken as written. With lamp = Y6, "OUT lamp" in MAIN gives "Y6
                // (lamp)@MAIN", while "LD X0" gives "X0@MAIN".
                const QString address = w.middleWin()->symbolToAddress(op);
                uses << (address.isEmpty() ? op : address + QStringLiteral(" (%1)").arg(op)) +
                            QLatin1Char('@') + name;
            }
        }
    }
    uses.sort();
    return uses;
}

// The mark of an address in the Bit Usage grid (row label, last digit).
QString bitMark(CrossRefView *view, const QString &label, int digit)
{
    // The grid is refreshed before it is read, so the answer does not depend on whether the view
    // has already redrawn it after the last change.
    view->refreshBitUsage();
    QTableWidget *t = view->bitUsageTable();
    // Column 0 holds the row label and the digits run downwards from left to right, so the column
    // is 10 - digit: Y6 is row "Y0", column 4, and Y0 itself is column 10. A missing row, a
    // missing item and a blank cell all compare equal to QString(), which the tests use for "not
    // marked".
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0) && t->item(r, 0)->text() == label)
            return t->item(r, 10 - digit) ? t->item(r, 10 - digit)->text() : QString();
    return QString();
}

} // namespace

// Each test opens a project in a fresh shell, brings up the cross reference from the tree, fills
// programs through importProgram and compiles them through the real actions. The rows are then
// compared with heldUses, which reads the editors anew at each call, and fixed strings are checked
// beside it so that two equally empty or equally wrong lists cannot pass. Helpers that use QVERIFY
// return only from themselves, so after the longer ones the tests ask currentTestFailed() before
// going on.
class TestCrossRoad : public QObject
{
    Q_OBJECT
    std::unique_ptr<RoadShell> m_road;

    // This and the accessors below go through m_road, so they may be used only between init() and
    // cleanup().
    MainWindow &window() { return m_road->window(); }
    MiddleWin &area() { return *window().middleWin(); }
    // The result is null when there is no cross-reference window, which is why the tests check it
    // before they ask for its view.
    crossWnd *cross() { return qobject_cast<crossWnd *>(area().getCrossWnd()); }
    // The kind is worked out at each call and not stored, because the data rows of one test open
    // projects of different models.
    WND_TYPE programKind() const { return isRZ50Series() ? WND_FUNCTION_BLOCK : WND_PROGRAM; }
    // The exchange interface is reached from the window's base pointer by dynamic_cast. The result
    // is null if no such window exists, and the tests call through it directly, so the program has
    // to be there first.
    ProgramExchangeOps *exchange(const QString &name)
    {
        return dynamic_cast<ProgramExchangeOps *>(area().findWnd(programKind(), name));
    }

    // The output is cleared before the action runs, so the text returned belongs to this compile
    // alone. An action the user could not reach gives a marker text instead; it lacks the success
    // message, so the caller's check fails and prints the reason.
    QString compile(QAction *action)
    {
        tvtest::ScriptedInteraction ui;
        window().outputDock()->clearMessages();
        QString why;
        if (!tvtest::triggerAsUser(action, &why))
            return QStringLiteral("<not reachable: %1>").arg(why);
        return window().outputDock()->messages().join(QLatin1Char('\n'));
    }

    // symbol = address in a new row of the global table, opened from the tree.
    symbolTableView *addGlobalSymbol(const QString &symbol, const QString &address, int &row)
    {
        clickTreeItem(window(), QStringLiteral("GlobalSymbol"));
        auto *symbols =
            qobject_cast<symbolWnd *>(area().findWnd(WND_SYMBOL, QStringLiteral("GlobalSymbol")));
        // The function behind QVERIFY is called directly because the macro returns without a
        // value, which a function returning a pointer cannot do. The caller gets null and has to
        // check it.
        if (!QTest::qVerify(symbols && symbols->tableView(), "symbols && symbols->tableView()", "",
                            __FILE__, __LINE__))
            return nullptr;
        symbolTableView *table = symbols->tableView();
        // The row count taken before the insertion is the index of the new last row. It is handed
        // back through row so that the caller can edit the same symbol again later.
        row = table->tableModel()->rowCount();
        table->tableModel()->insertEmptyRow(row);
        // Column 0 is the symbol's name and column 1 its address.
        table->editContent(row, 0, symbol);
        table->editContent(row, 1, address);
        return table;
    }

    // The tree item renamed through its Rename entry and the name dialog.
    void renameFromTree(const QString &item, const QString &renamed)
    {
        tvtest::ScriptedInteraction ui;
        // The lambdas capture by reference, which holds because ui and renamed outlive the emit
        // inside chooseTreeEntry.
        chooseTreeEntry(window(), ui, item, QStringLiteral("Rename"), [&] {
            ui.answerDialog([&](QDialog *d) {
                auto *dlg = qobject_cast<newFileNameDlg *>(d);
                // A dialog of another type is rejected, so an unexpected question does not take
                // the new name.
                if (!dlg)
                    return int(QDialog::Rejected);
                dlg->nameEdit()->setText(renamed);
                dlg->accept();
                // The result is read back after accept() and not assumed to be Accepted.
                return dlg->result();
            });
        });
        // No answer left over shows that both the menu and the name dialog really appeared;
        // otherwise a rename that never started could go unnoticed here.
        TV_TRY_COMPARE(ui.pendingAnswers(), 0);
    }

    // The tree item removed through its Remove entry, the question answered Yes.
    void removeFromTree(const QString &item, WND_TYPE kind)
    {
        tvtest::ScriptedInteraction ui;
        chooseTreeEntry(window(), ui, item, QStringLiteral("Remove"),
                        [&] { ui.answerButton(QMessageBox::Yes); });
        // The check is repeated for a while, so the window may also disappear a little after the
        // menu entry has returned. The kind is passed in because programs, function blocks and
        // symbol tables are all removed through this helper.
        TV_TRY_VERIFY(!area().findWnd(kind, item));
    }

    // The cross reference brought up from the tree and its first row of the block
    // double clicked.
    void doubleClickRowOf(CrossRefView *view, const QString &block)
    {
        clickTreeItem(window(), QStringLiteral("Cross Reference Table"));
        // The cross reference has to be the current window before the double click. Only then does
        // a later check that the program's window is current prove that the double click opened
        // it.
        TV_TRY_COMPARE(area().currentSubWindow(), static_cast<QMdiSubWindow *>(cross()));
        const QAbstractItemModel *m = view->usageTable()->model();
        // The loop ends at the first row whose block matches, and -1 remains when there is none.
        int at = -1;
        for (int r = 0; r < m->rowCount() && at < 0; ++r)
            if (cell(m, r, 1) == block)
                at = r;
        QVERIFY(at >= 0);
        view->tableDoubleClick(at, 0);
    }

private slots:
    void initTestCase()
    {
        // The factories are set once, before the first shell is built in init().
        registerProgramWindow();
        registerFbProgramWindow();
        registerSymbolWindow();
        registerCrossWindow();
    }
    void cleanupTestCase()
    {
        // The factories are static state of MiddleWin and would outlast this class, so each one
        // set in initTestCase is replaced by an empty one.
        MiddleWin::setWndFactory(WND_PROGRAM, {});
        MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {});
        MiddleWin::setWndFactory(WND_SYMBOL, {});
        MiddleWin::setWndFactory(WND_CROSS, {});
    }
    // Qt Test calls init() before each data row as well as before each plain test, so no project,
    // window or symbol carries over from one model to the next.
    void init() { m_road = std::make_unique<RoadShell>(); }
    void cleanup() { m_road.reset(); }

    // A click in the cross reference moves the status bar's position, counted from 1, and
    // leaves the program's count as the editor showed it, in the project's unit.
    void statusBarKeepsTheProgramsCount_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("unit");
        QTest::newRow("RZ30") << "RZ30"
                              << "Step";
        QTest::newRow("RZ60") << "RZ60"
                              << "Byte";
    }
    void statusBarKeepsTheProgramsCount()
    {
        QFETCH(QString, model);
        QFETCH(QString, unit);
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Counted"), model));
        // importProgram returns an error text, so an empty string means that the lines were taken.
        QCOMPARE(
            exchange("MAIN")->importProgram(0, QString(), {"LD X0", "OUT Y0", "LD X1", "OUT Y1"}),
            QString());
        clickTreeItem(w, QStringLiteral("MAIN"));
        const QString compiled = compile(w.actionPlc()->compileAction);
        QVERIFY2(compiled.contains(QStringLiteral("Compile succeed .")), qPrintable(compiled));
        // The cursor on the first element of MAIN.
        if (auto *block =
                qobject_cast<fbProgramWnd *>(area().findWnd(WND_FUNCTION_BLOCK, "MAIN"))) {
            // Half a cell width places the click in the first column whatever the cell size is.
            // The wait for visibility comes first because the click needs a shown viewport.
            fbCodeArea *a = block->contentFrame()->item(0)->codeArea();
            TV_TRY_VERIFY(a->isVisible());
            QTest::mouseClick(a->viewport(), Qt::LeftButton, {}, QPoint(a->cellWidth() / 2, 27));
        } else {
            auto *main = qobject_cast<programWnd *>(area().findWnd(WND_PROGRAM, "MAIN"));
            QVERIFY(main);
            programTableView *t = main->getTableView();
            TV_TRY_VERIFY(t->isVisible());
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                              t->visualRect(t->model()->index(1, 1)).center());
        }
        // Entry 4 of the status texts is the count and entry 5 the position. The count must end in
        // the project's unit and must not show a total of zero such as "/0 Step"; with a zero
        // total, finding it unchanged later would prove little.
        const QString count = w.statusTexts().at(4);
        QVERIFY2(count.endsWith(QLatin1Char(' ') + unit) &&
                     !count.endsWith(QLatin1String("/0 ") + unit),
                 qPrintable(count));

        clickTreeItem(w, QStringLiteral("Cross Reference Table"));
        QVERIFY(cross() && cross()->view());
        QTableView *table = cross()->view()->usageTable();
        // More than one row is needed because the click below goes to row 1.
        TV_TRY_VERIFY(table->isVisible() && table->model()->rowCount() > 1);
        w.activateWindow();
        // Activation is asynchronous on the window system, so the test waits for it before sending
        // the click.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(1, 2)).center());
        QCOMPARE(table->currentIndex().row(), 1);
        QCOMPARE(w.statusTexts().at(4), count);
        // The click was on model index (1, 2), counted from 0, so the status bar has to say row 2,
        // column 3. The count in entry 4 must still be the text remembered from the program's
        // editor.
        QCOMPARE(w.statusTexts().at(5), QStringLiteral("Row: 2, Column: 3"));
    }

    // The cross reference's Position of each use names the place the status bar shows
    // with the ladder's cursor on that element: the same row and column, from the same base.
    void positionsAgreeWithTheStatusBar()
    {
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Placed"), QStringLiteral("RZ30")));
        QCOMPARE(
            exchange("MAIN")->importProgram(0, QString(), {"LD X0", "OUT Y0", "LD X1", "OUT Y1"}),
            QString());
        clickTreeItem(w, QStringLiteral("MAIN"));
        QVERIFY(
            compile(w.actionPlc()->compileAction).contains(QStringLiteral("Compile succeed .")));
        auto *main = qobject_cast<programWnd *>(area().findWnd(WND_PROGRAM, "MAIN"));
        QVERIFY(main);
        programTableView *t = main->getTableView();
        TV_TRY_VERIFY(t->isVisible());
        // The numbers of a place, whatever its words and separators.
        const auto numbers = [](const QString &text) {
            // Splitting at each run of non-digits leaves only the numbers, so "Row: 2, Column: 3"
            // becomes "2,3" and can be compared with a position worded differently.
            QStringList out;
            for (const QString &piece :
                 text.split(QRegularExpression(QStringLiteral("\\D+")), Qt::SkipEmptyParts))
                out << piece;
            return out.join(QLatin1Char(','));
        };
        // Positions are stored under the element's first operand. That works only because the four
        // operands of this program differ; a repeated device would overwrite its earlier entry.
        QMap<QString, QString> shown;
        for (int r = 0; r < t->model()->rowCount(); ++r)
            for (int c = 1; c < t->model()->columnCount(); ++c)
                if (const instructionBaseClass *e = t->getNetworkData()->cellAt(r, c)->element()) {
                    // Each element is really clicked, so the stored text is what the status bar
                    // shows for that cell and not a number worked out from r and c.
                    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                                      t->visualRect(t->model()->index(r, c)).center());
                    shown.insert(e->operands().value(0), numbers(w.statusTexts().at(5)));
                }
        // Four entries show that each instruction was found and that none replaced another.
        QCOMPARE(shown.size(), 4);
        clickTreeItem(w, QStringLiteral("Cross Reference Table"));
        QVERIFY(cross() && cross()->view());
        const QAbstractItemModel *m = cross()->view()->usageTable()->model();
        TV_TRY_COMPARE(m->rowCount(), 4);
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString device = m->index(r, 0).data().toString();
            // Column 3 of the usage table is the position. A device that was not stored gives an
            // empty string from value(), which does not match a position holding numbers.
            QCOMPARE(numbers(m->index(r, 3).data().toString()), shown.value(device));
        }
    }

    void rowsFollowThePrograms_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("RZ30") << "RZ30";
        QTest::newRow("RZ50") << "RZ50";
    }
    void rowsFollowThePrograms()
    {
        QFETCH(QString, model);
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Uses"), model));
        // lamp = Y6 in the global table.
        int row = -1;
        // The symbol is entered before any program that uses it, so that "OUT lamp" below can be
        // resolved to Y6.
        symbolTableView *table = addGlobalSymbol(QStringLiteral("lamp"), QStringLiteral("Y6"), row);
        QVERIFY(table);

        // A subroutine beside MAIN, from the tree.
        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu(QStringLiteral("Insert Subroutine"));
            ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
            const QList<QStandardItem *> found = tree->getModel()->findItems(
                QStringLiteral("MAIN"), Qt::MatchExactly | Qt::MatchRecursive);
            QVERIFY(!found.isEmpty());
            // The menu is asked for on the folder that holds MAIN, found as its parent, so the
            // test does not depend on the folder's text.
            const QModelIndex parent = found.first()->index().parent();
            tree->setCurrentIndex(parent);
            emit tree->customContextMenuRequested(tree->visualRect(parent).center());
        }
        QStringList programs{QStringLiteral("MAIN")};
        // The new subroutine's name is not assumed: it is the one window of the program kind that
        // is not MAIN. The size check after the loop makes programs.at(1) valid.
        for (MdiWindowBase *b : area().getWndList())
            if (b->getWndType() == programKind() && b->getWndName() != QLatin1String("MAIN"))
                programs << b->getWndName();
        QCOMPARE(programs.size(), 2);
        const QString sub = programs.at(1);

        // The window is open before anything is compiled.
        clickTreeItem(w, QStringLiteral("Cross Reference Table"));
        QVERIFY(cross() && cross()->view());
        CrossRefView *view = cross()->view();

        QCOMPARE(
            exchange("MAIN")->importProgram(0, QString(), {"LD X0", "OUT Y0", "LD X1", "OUT Y1"}),
            QString());
        QCOMPARE(exchange(sub)->importProgram(0, QString(), {"LD X0", "OUT lamp"}), QString());
        const QString all = compile(w.actionPlc()->compileAllAction);
        QVERIFY2(all.contains(QStringLiteral("Compile succeed .")), qPrintable(all));
        // Six uses are expected here: X0, Y0, X1 and Y1 in MAIN, and X0 and Y6 (lamp) in the
        // subroutine. X0 appears once for each program.
        QCOMPARE(rowsOf(view), heldUses(w, programs));
        QVERIFY(rowsOf(view).contains(QStringLiteral("Y6 (lamp)@") + sub));
        // The device of the symbol is found and marked.
        bool found = false;
        view->find(QStringLiteral("Y6"), 1, true, true, found);
        QVERIFY(found);
        QCOMPARE(bitMark(view, QStringLiteral("Y0"), 6), QStringLiteral("b"));

        // MAIN edited and compiled alone: its old rows go; X0, still used by the
        // subroutine, stays marked.
        QCOMPARE(exchange("MAIN")->importProgram(0, QString(), {"LD X1", "OUT Y1"}), QString());
        clickTreeItem(w, QStringLiteral("MAIN"));
        // compileAction is given no program name, so MAIN has to be in front before it is
        // triggered.
        TV_TRY_COMPARE(area().currentSubWindow()->windowTitle(), QStringLiteral("MAIN"));
        const QString one = compile(w.actionPlc()->compileAction);
        QVERIFY2(one.contains(QStringLiteral("Compile succeed .")), qPrintable(one));
        // MAIN now gives only X1 and Y1, while the subroutine's two rows must survive a compile
        // that did not include it.
        QCOMPARE(rowsOf(view), heldUses(w, programs));
        QVERIFY(!rowsOf(view).contains(QStringLiteral("X0@MAIN")));
        QCOMPARE(bitMark(view, QStringLiteral("X0"), 0), QStringLiteral("b"));
        // Y0 was used by MAIN alone, so its mark goes, unlike that of X0.
        QCOMPARE(bitMark(view, QStringLiteral("Y0"), 0), QString());

        // The subroutine renamed from the tree: its rows take the new name, before and
        // after Compile All, and a double click on one opens it.
        const QString renamed = QStringLiteral("SBR_7");
        renameFromTree(sub, renamed);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(area().findWnd(programKind(), renamed));
        // heldUses finds windows by name, so the list has to carry the new name before the next
        // comparison.
        programs[1] = renamed;
        QCOMPARE(rowsOf(view), heldUses(w, programs));
        const QString again = compile(w.actionPlc()->compileAllAction);
        QVERIFY2(again.contains(QStringLiteral("Compile succeed .")), qPrintable(again));
        QCOMPARE(rowsOf(view), heldUses(w, programs));
        doubleClickRowOf(view, renamed);
        if (QTest::currentTestFailed())
            return;
        TV_TRY_COMPARE(area().currentSubWindow()->windowTitle(), renamed);

        // The subroutine removed: none of its rows or marks stay.
        removeFromTree(renamed, programKind());
        if (QTest::currentTestFailed())
            return;
        programs.removeLast();
        QCOMPARE(rowsOf(view), heldUses(w, programs));
        // The subroutine held the last use of X0 and the only use of Y6, and MAIN is down to X1
        // and Y1, so both marks have to go without another compile.
        QCOMPARE(bitMark(view, QStringLiteral("X0"), 0), QString());
        QCOMPARE(bitMark(view, QStringLiteral("Y0"), 6), QString());
    }

    // The symbol a program uses changed in its table with the window open: renamed, its
    // address changed, both undone, then cleared, and a table removed: the rows and the
    // marks follow before any compile.
    void symbolChangesReachTheRows_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("RZ30") << "RZ30";
        QTest::newRow("RZ50") << "RZ50";
    }
    void symbolChangesReachTheRows()
    {
        QFETCH(QString, model);
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Named"), model));
        int row = -1;
        symbolTableView *table = addGlobalSymbol(QStringLiteral("lamp"), QStringLiteral("Y6"), row);
        QVERIFY(table);
        const QStringList programs{QStringLiteral("MAIN")};
        clickTreeItem(w, QStringLiteral("Cross Reference Table"));
        QVERIFY(cross() && cross()->view());
        CrossRefView *view = cross()->view();
        QCOMPARE(exchange("MAIN")->importProgram(0, QString(), {"LD X0", "OUT lamp"}), QString());
        const QString all = compile(w.actionPlc()->compileAllAction);
        QVERIFY2(all.contains(QStringLiteral("Compile succeed .")), qPrintable(all));
        QCOMPARE(rowsOf(view), heldUses(w, programs));
        QVERIFY(rowsOf(view).contains(QStringLiteral("Y6 (lamp)@MAIN")));

        table->editContent(row, 0, QStringLiteral("light"));
        // The comparison is repeated until it holds or times out, so the view may update after
        // editContent has returned; heldUses is read again at each try.
        TV_TRY_COMPARE(rowsOf(view), heldUses(w, programs));
        QVERIFY(rowsOf(view).contains(QStringLiteral("Y6 (light)@MAIN")));
        table->editContent(row, 1, QStringLiteral("Y7"));
        TV_TRY_COMPARE(rowsOf(view), heldUses(w, programs));
        QVERIFY(rowsOf(view).contains(QStringLiteral("Y7 (light)@MAIN")));
        // The address moved from Y6 to Y7, so the old bit must be cleared as well as the new one
        // set: column 4 empty, column 3 marked.
        QCOMPARE(bitMark(view, QStringLiteral("Y0"), 6), QString());
        QCOMPARE(bitMark(view, QStringLiteral("Y0"), 7), QStringLiteral("b"));
        // Each editContent call counts as one undo step. The first undo takes Y7 back to Y6 and
        // the second takes light back to lamp.
        table->undoStack()->undo();
        table->undoStack()->undo();
        TV_TRY_COMPARE(rowsOf(view), heldUses(w, programs));
        QVERIFY(rowsOf(view).contains(QStringLiteral("Y6 (lamp)@MAIN")));
        QCOMPARE(bitMark(view, QStringLiteral("Y0"), 6), QStringLiteral("b"));
        table->editContent(row, 0, QString());
        TV_TRY_COMPARE(rowsOf(view), heldUses(w, programs));
        // With its name cleared, the symbol no longer stands in the program and the use is the
        // plain device Y6. This differs from the removal of a whole table further down, where the
        // symbol's name is what stays.
        QVERIFY(rowsOf(view).contains(QStringLiteral("Y6@MAIN")));
        const QString again = compile(w.actionPlc()->compileAllAction);
        QVERIFY2(again.contains(QStringLiteral("Compile succeed .")), qPrintable(again));
        QCOMPARE(rowsOf(view), heldUses(w, programs));

        // pump = Y5 in a table of its own, then that table removed from the tree: the use
        // is a name no table holds, and Y5 is free again.
        {
            tvtest::ScriptedInteraction ui;
            chooseTreeEntry(w, ui, QStringLiteral("Symbol Table"),
                            QStringLiteral("Insert Symbol Table"),
                            [&] { ui.answerButton(QMessageBox::Yes); });
        }
        symbolWnd *local = nullptr;
        // The new table is recognised by its local flag because its name is not known beforehand.
        // The name is then kept for the removal from the tree.
        for (MdiWindowBase *b : area().getWndList())
            if (auto *t = qobject_cast<symbolWnd *>(b))
                if (t->isLocalSymbolTable())
                    local = t;
        QVERIFY(local && local->tableView());
        const QString localName = local->getWndName();
        local->tableView()->editContent(0, 0, QStringLiteral("pump"));
        local->tableView()->editContent(0, 1, QStringLiteral("Y5"));
        QCOMPARE(exchange("MAIN")->importProgram(0, QString(), {"LD X0", "OUT pump"}), QString());
        const QString pumped = compile(w.actionPlc()->compileAllAction);
        QVERIFY2(pumped.contains(QStringLiteral("Compile succeed .")), qPrintable(pumped));
        QVERIFY(rowsOf(view).contains(QStringLiteral("Y5 (pump)@MAIN")));
        QCOMPARE(bitMark(view, QStringLiteral("Y0"), 5), QStringLiteral("b"));
        removeFromTree(localName, WND_SYMBOL);
        if (QTest::currentTestFailed())
            return;
        // symbolToAddress no longer knows pump, so heldUses gives the bare word, and the row must
        // show "pump@MAIN" without a device. With no address left, Y5 has no mark either.
        TV_TRY_COMPARE(rowsOf(view), heldUses(w, programs));
        QVERIFY(rowsOf(view).contains(QStringLiteral("pump@MAIN")));
        QCOMPARE(bitMark(view, QStringLiteral("Y0"), 5), QString());
    }

    // A function block inserted, compiled,
    // renamed and removed from the tree: its rows follow it as a program's do, and a
    // double click on one opens it under its new name.
    void functionBlockRowsFollowIt_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("RZ50") << "RZ50";
        QTest::newRow("RZ60") << "RZ60";
    }
    void functionBlockRowsFollowIt()
    {
        QFETCH(QString, model);
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Blocks"), model));
        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu(QStringLiteral("Insert Function Block"));
            ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
            ProjectTreeModel *m = tree->getModel();
            // The folder has to be empty before the insertion, so that the single item found
            // afterwards is certainly the new block.
            QVERIFY(m->functionBlockItems().isEmpty());
            const QModelIndex node = m->indexFromItem(m->functionBlockFolder());
            QVERIFY(node.isValid());
            tree->scrollTo(node);
            tree->setCurrentIndex(node);
            emit tree->customContextMenuRequested(tree->visualRect(node).center());
            // The menu answer must have been used up before the items are counted; a menu that
            // never opened is reported here.
            TV_TRY_COMPARE(ui.pendingAnswers(), 0);
            QCOMPARE(m->functionBlockItems().size(), 1);
        }
        const QString block =
            w.projectTreeDock()->getTreeView()->getModel()->functionBlockItems().first()->text();
        auto *fb = qobject_cast<fbProgramWnd *>(area().findWnd(WND_FUNCTION_BLOCK, block));
        QVERIFY2(fb, qPrintable(block));
        QCOMPARE(fb->kind(), 10003);
        // The block stands at index 1, where its name is replaced after the rename, and last,
        // where removeLast() drops it after the removal.
        QStringList programs{QStringLiteral("MAIN"), block};

        clickTreeItem(w, QStringLiteral("Cross Reference Table"));
        QVERIFY(cross() && cross()->view());
        CrossRefView *view = cross()->view();
        QCOMPARE(exchange("MAIN")->importProgram(0, QString(), {"LD X0", "OUT Y0"}), QString());
        QCOMPARE(fb->importProgram(0, QString(), {"LD X2", "OUT Y2"}), QString());
        const QString all = compile(w.actionPlc()->compileAllAction);
        QVERIFY2(all.contains(QStringLiteral("Compile succeed .")), qPrintable(all));
        QCOMPARE(rowsOf(view), heldUses(w, programs));
        QVERIFY(rowsOf(view).contains(QStringLiteral("Y2@") + block));

        const QString renamed = QStringLiteral("Valve");
        renameFromTree(block, renamed);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(
            w.projectTreeDock()->getTreeView()->getModel()->functionBlockItems().first()->text(),
            renamed);
        // The same window object must be found under the new name, not a new one built in its
        // place. The fb pointer is used again below on the strength of this.
        QCOMPARE(area().findWnd(WND_FUNCTION_BLOCK, renamed), static_cast<MdiWindowBase *>(fb));
        QCOMPARE(fb->windowTitle(), renamed);
        programs[1] = renamed;
        QCOMPARE(rowsOf(view), heldUses(w, programs));
        const QString again = compile(w.actionPlc()->compileAllAction);
        QVERIFY2(again.contains(QStringLiteral("Compile succeed .")), qPrintable(again));
        QCOMPARE(rowsOf(view), heldUses(w, programs));
        // A row left under the old name would point to a block that can no longer be found, so its
        // absence is checked separately.
        QVERIFY(!rowsOf(view).contains(QStringLiteral("Y2@") + block));
        doubleClickRowOf(view, renamed);
        if (QTest::currentTestFailed())
            return;
        // The window pointer is compared instead of a title, so the double click must have reached
        // this very block.
        TV_TRY_COMPARE(area().currentSubWindow(), static_cast<QMdiSubWindow *>(fb));

        // From here on fb must not be used, since its window is taken away by the removal.
        removeFromTree(renamed, WND_FUNCTION_BLOCK);
        if (QTest::currentTestFailed())
            return;
        programs.removeLast();
        QCOMPARE(rowsOf(view), heldUses(w, programs));
        // Y2 was used by the block alone, so its mark goes with it.
        QCOMPARE(bitMark(view, QStringLiteral("Y0"), 2), QString());
    }
};

// The class is registered here and not run from a main() of its own. Because it is declared with
// Q_OBJECT in a .cpp, the moc output has to be included after it in the same file.
TV_TEST_CLASS(TestCrossRoad)
#include "tst_crossroad.moc"
