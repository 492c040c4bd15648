// Symbol renames in SFC programs through the main window, on the RZ30 (the step ladder)
// and the RZ50 (the code area): the step code's Undo and Redo keep the new name, the
// chart's Undo brings back a step's code under the new name, and random renames between
// edits, Undo and Redo of the step code, Compile All and reopening leave every program as
// the plain model says.
#include "shellfixture.h"
#include "rz50sfcproject.h"
#include "sfcfixtures.h"
#include "sfcproject.h"
#include "sfcwindowsteps.h"

#include "actionedit.h"
#include "actionfile.h"
#include "actionplc.h"
#include "codeareamodel.h"
#include "inputwidgets.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "outputdock.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "sfcchart.h"
#include "sfclefttableview.h"
#include "sfcrightcell.h"
#include "sfcrighttablewidgetrz50.h"
#include "sfcrighttableview.h"
#include "sfcrightwidget.h"
#include "sfcwnd.h"
#include "symboltableitemdelegate.h"
#include "symboltablemodel.h"
#include "symboltableview.h"
#include "symbolwnd.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QUndoStack>

#include <random>

namespace sfcrenames {

// Step 0 and step 20 with code naming the symbols, a device and a constant; a
// transition on a symbol, and the jump back.
sfctest::FileSpec renamedChart()
{
    sfctest::FileSpec s;
    // Each entry begins with row, column, kind and number, so {2, 0, 1, 20, ...} is step 20 at row
    // 2, column 0, the cell that the chart tests delete and restore. LAMP stands in both steps and
    // in the first transition, and START in both steps, so one rename has to reach the shown code
    // as well as cells that are not shown. The lines are tab separated here, while the model
    // compares them with single blanks.
    s.cells = {
        {0, 0, 1, 0, false, QString(), {"LD\tSTART", "OUT\tLAMP", "LD\tX1", "MOV\tK5\tD0"}},
        {1, 0, 3, 0, false, {}, {"LD\tLAMP", "TRAN"}},
        {2, 0, 1, 20, false, QString(), {"// LAMP on", "LD\tSTART", "AND\tLAMP", "OUT\tY2"}},
        {3, 0, 3, 1, false, {}, {"LD\tX2", "TRAN"}},
        {4, 0, 2, 0, false},
    };
    return s;
}

// The plain model of a symbol rename: the words of a line or element, the mnemonic first;
// comments are text.
QString modelRename(const QString &line, const QString &from, const QString &to)
{
    // A comment keeps the old name: "// LAMP on" stays as it is when LAMP becomes BULB. The "//@
    // row,column" markers from chartLines() also begin with two slashes and so pass through
    // unchanged.
    if (line.trimmed().startsWith(QLatin1String("//")))
        return line;
    // The line must already have its words one blank apart, as elementText() and chartLines()
    // deliver them. A tab-separated line would count as a single word and keep the old name.
    QStringList words = line.split(QLatin1Char(' '));
    // The loop starts at 1 to leave the mnemonic alone and compares whole words without regard to
    // case. With LAMP renamed to BULB, "AND LAMP" becomes "AND BULB", while an operand LAMP2 would
    // stay.
    for (int i = 1; i < words.size(); ++i)
        if (words.at(i).compare(from, Qt::CaseInsensitive) == 0)
            words[i] = to;
    return words.join(QLatin1Char(' '));
}

QString elementText(const instructionBaseClass *e)
{
    // The element and its definition must not be null, which code() checks before it calls this.
    // MOV with the operands K5 and D0 gives "MOV K5 D0", the form that modelRename() can split
    // again.
    return (QStringList{e->definition()->mnemonic()} + e->operands()).join(QLatin1Char(' '));
}

} // namespace sfcrenames

// Drives symbol renames through the real main window with keys, clicks and menu actions, and
// compares the result with plain lists of text. init() builds a fresh shell for each test or data
// row, and openProject() then leaves the project open with the first step shown. The helpers read
// the shown code through code() and the other cells through chartLines(). The Edit actions are
// shared by the symbol table, the step code and the chart, so a test first gives the focus to the
// one it means.
class TestSfcRenames : public QObject
{
    Q_OBJECT

    std::unique_ptr<shelltest::Shell> m_shell;
    // Created after the shell and released before it. cleanup() still needs it to close a project
    // with unsaved changes.
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;
    // Set by openProject() and used again by saveCloseReopen(), so that function needs an
    // openProject() before it.
    QString m_path;
    // The table row of a symbol by its name. The random test moves the entry to the new name after
    // each accepted rename; the fixed tests leave it, so there LAMP still finds the row after its
    // text has become BULB.
    QMap<QString, int> m_symbolRow;

    MainWindow &window() { return m_shell->window(); }
    MiddleWin &area() { return *window().middleWin(); }
    // Looked up at each call instead of being stored, so no helper keeps a window pointer across
    // saveCloseReopen(). It is tested for null in right() and while showCell() waits for the
    // window.
    SFCWnd *sfc() { return sfctest::mainSfcWindow(window()); }
    SFCRightWidget *right() { return sfc() ? sfc()->rightWidget() : nullptr; }
    symbolWnd *table()
    {
        // Gives null when the symbol table is not open. openProject() and the reopening step check
        // for that, because focusTable() and typeSymbol() use the result directly.
        return qobject_cast<symbolWnd *>(area().findWnd(WND_SYMBOL, "GlobalSymbol"));
    }
    void focusTable()
    {
        // The window is activated first, then the subwindow, then the view. Undo and Redo reach
        // the table's own history only with the table in front, since the same two actions also
        // serve the code and the chart.
        QApplication::setActiveWindow(&window());
        area().setActiveSubWindow(table());
        table()->tableView()->setFocus();
    }
    // The name typed over the symbol's name in its table.
    void typeSymbol(int row, const QString &name)
    {
        symbolTableView *view = table()->tableView();
        focusTable();
        view->setCurrentIndex(view->tableModel()->index(row, 0));
        // Space opens the editor on the name cell and Return at the end commits the text. The
        // current index has to be set before, as the key acts on the current cell.
        QTest::keyClick(view, Qt::Key_Space);
        WLineEdit *editor = view->delegate()->editorOf(0);
        // A failed check leaves just this helper, not the test that called it. The caller notices
        // through a later comparison or through currentTestFailed().
        QVERIFY(editor && editor->isVisible());
        // Selecting the old text makes the typed name replace it instead of being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    bool saveCloseReopen()
    {
        // Marked as changed by hand so that Save can be triggered even when nothing was edited
        // since the last save, for instance when the random test reopens twice in a row.
        window().setProjectModified();
        if (!tvtest::triggerAsUserOrWarn(window().actionFile()->saveAction()))
            return false;
        // The answer has to be ready before Close is triggered, because a question would come up
        // inside that call. The script is cleared again before the project is opened anew.
        m_ui->answerButton(QMessageBox::No);
        if (!tvtest::triggerAsUserOrWarn(window().actionFile()->closeAction()))
            return false;
        m_ui->clear();
        // The project must really be gone before it is opened again, otherwise the test would go
        // on with the old one still in memory and prove nothing about the file.
        return !project::instance() && m_shell->openThroughFileMenu(m_path);
    }
    // The block's chart shown, and the code of the cell clicked in it.
    bool showCell(int row, int column)
    {
        if (!sfctest::clickTreeItem(window(), QStringLiteral("000:Block")))
            return false;
        // Asks for the window again at each poll, as it may not exist yet when the click on the
        // tree item returns.
        const auto shown = [this] {
            return sfc() && sfc()->currentView() && sfc()->currentView()->isVisible();
        };
        if (!QTest::qWaitFor(shown, tvtest::waitMs()))
            return false;
        QApplication::setActiveWindow(&window());
        area().setActiveSubWindow(sfc());
        SFCLeftTableView *view = sfc()->currentView();
        view->setFocus();
        sfctest::clickChartCell(view, row, column);
        // Number and kind are both compared because the number alone is ambiguous: the first step
        // and the first transition both have number 0. The cell must exist in the chart, since its
        // number is read without a null check.
        return right()->shownNumber() == view->chart().cellAt(row, column)->number() &&
               right()->shownKind() == view->chart().kindAt(row, column);
    }
    // The project of the model with the block, the symbols START (X0) and LAMP (Y0)
    // typed into the global table, saved and opened again, its first step shown.
    void openProject(bool rz50)
    {
        m_path = m_shell->home().path("projects/Chart.tvp");
        // Both controllers get the same chart bytes, so the expected texts in the tests are the
        // same for the ladder and the code area.
        const QByteArray block = sfctest::fileBytes(sfcrenames::renamedChart());
        QVERIFY(rz50 ? sfctest::makeRz50SfcProject(m_path, block)
                     : sfctest::makeSfcProject(m_path, {{QStringLiteral("000:Block"), block}}));
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        QVERIFY(sfctest::clickTreeItem(window(), QStringLiteral("GlobalSymbol")));
        QVERIFY(table());
        for (const auto &s : {qMakePair(QStringLiteral("START"), QStringLiteral("X0")),
                              qMakePair(QStringLiteral("LAMP"), QStringLiteral("Y0"))}) {
            symbolTableView *view = table()->tableView();
            // The row count before the key press is also the index of the row about to be added:
            // with r rows, Down on the last one makes r + 1, and the new symbol goes into row r.
            // The comparison stops the set-up before a wrong row could be overwritten.
            const int r = view->tableModel()->rowCount();
            focusTable();
            table()->toEndPosAll();
            QTest::keyClick(view, Qt::Key_Down);
            QCOMPARE(view->tableModel()->rowCount(), r + 1);
            view->editContent(r, 0, s.first);
            view->editContent(r, 1, s.second);
            m_symbolRow[s.first] = r;
        }
        // The chart named START and LAMP before the table knew them. Saving and reopening loads
        // the code with both symbols present and starts the tests from what the file holds.
        QVERIFY(saveCloseReopen());
        QVERIFY(sfctest::clickTreeItem(window(), QStringLiteral("GlobalSymbol")));
        QVERIFY(table());
        QVERIFY(showCell(0, 0));
        // The code area exists for the RZ50 and not for the RZ30. code(), codeCells(), clickCode()
        // and codeStack() choose between the two views by this same pointer.
        QCOMPARE(right()->codeArea() != nullptr, rz50);
    }
    // The elements of the shown code, row by row.
    QStringList code()
    {
        // The scan goes by row and then by column, so the texts come out in a fixed order that can
        // be compared as a list. Cells without an element, or with type code 0, are left out. In
        // the ladder it covers columns 1 to 31 and passes over column 0.
        QStringList out;
        if (const SFCRightTableWidgetRZ50 *a = right()->codeArea()) {
            for (int r = 0; r < a->rowCount(); ++r)
                for (int c = 0; c < CodeAreaModel::kColumns; ++c)
                    if (const instructionBaseClass *e = a->cellAt(r, c)->element();
                        e && e->definition() && e->typeCode() != 0)
                        out << sfcrenames::elementText(e);
        } else if (const SFCRightTableView *l = right()->ladder()) {
            for (const SFCRightRow *row : l->rows())
                for (int c = 1; c <= 31; ++c)
                    if (const instructionBaseClass *e = row->cellAt(c)->element();
                        e && e->definition() && e->typeCode() != 0)
                        out << sfcrenames::elementText(e);
        }
        return out;
    }
    // The cells of the shown code that hold an instruction.
    QList<QPair<int, int>> codeCells()
    {
        // Scans in the same order as code(), so entry i here is the cell of text i there. The
        // tests rely on this when they take entry 1 as the cell of OUT LAMP.
        QList<QPair<int, int>> out;
        if (const SFCRightTableWidgetRZ50 *a = right()->codeArea()) {
            for (int r = 0; r < a->rowCount(); ++r)
                for (int c = 0; c < CodeAreaModel::kColumns; ++c)
                    if (const instructionBaseClass *e = a->cellAt(r, c)->element();
                        e && e->typeCode() != 0)
                        out << qMakePair(r, c);
        } else if (const SFCRightTableView *l = right()->ladder()) {
            for (int r = 0; r < l->rows().size(); ++r)
                for (int c = 1; c <= 31; ++c)
                    if (const instructionBaseClass *e = l->rows().at(r)->cellAt(c)->element();
                        e && e->typeCode() != 0)
                        out << qMakePair(r, c);
        }
        return out;
    }
    // A click into the shown code, on that cell.
    void clickCode(int row, int column)
    {
        QApplication::setActiveWindow(&window());
        area().setActiveSubWindow(sfc());
        if (SFCRightTableWidgetRZ50 *a = right()->codeArea()) {
            // Aims at the middle of the cell, with rows 72 pixels high: row 2 gives y = 2 * 72 +
            // 36 = 180. No scroll offset is added, so the code area has to stand at its top left.
            QTest::mouseClick(a->viewport(), Qt::LeftButton, {},
                              QPoint(column * a->cellWidth() + a->cellWidth() / 2, row * 72 + 36));
            return;
        }
        SFCRightTableView *l = right()->ladder();
        l->setFocus();
        // visualRect() answers in viewport coordinates, so the cell is scrolled into view before
        // its centre is taken; otherwise the click could fall outside the viewport.
        l->scrollTo(l->model()->index(row, column));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          l->visualRect(l->model()->index(row, column)).center());
    }
    QUndoStack *codeStack()
    {
        // The stack belongs to the view that is shown now. The random test therefore asks for it
        // at each use, while it keeps the chart's stack in a variable.
        if (SFCRightTableWidgetRZ50 *a = right()->codeArea())
            return a->undoStack();
        return right()->ladder()->undoStack();
    }
    // The lines of the chart's cells but the first step's, each cell's after a comment
    // line naming it ("//@ row,column"), tokens one blank apart.
    QStringList chartLines()
    {
        QStringList out;
        const SfcChart &chart = sfc()->currentView()->chart();
        for (int r = 0; r < chart.rowCount(); ++r)
            for (int c = 0; c < sfc::kColumns; ++c) {
                const SFCChartCell *cell = chart.cellAt(r, c);
                // The first step is left out because its code is open on the right and may hold
                // edits that the chart cell does not have yet; code() covers it. A cell without
                // lines gets no marker either.
                if (!cell || (r == 0 && c == 0) || cell->lines().isEmpty())
                    continue;
                // The marker lets the random test cut one cell out of the flat list. The first
                // transition gives "//@ 1,0", "LD LAMP", "TRAN", with the tabs turned into blanks
                // by simplified().
                out << QStringLiteral("//@ %1,%2").arg(r).arg(c);
                for (const QString &line : cell->lines())
                    out << line.simplified();
            }
        return out;
    }
    // PLC > Compile from the chart: the shown code converted into its cell.
    void convertCode()
    {
        QApplication::setActiveWindow(&window());
        area().setActiveSubWindow(sfc());
        sfc()->currentView()->setFocus();
        // Without pending edits there is nothing to convert and the action is not triggered.
        // Otherwise the dirty flag must be gone afterwards, which shows that the code was
        // accepted.
        if (!right()->isDirty())
            return;
        TV_TRIGGER(window().actionPlc()->compileAction);
        QVERIFY(!right()->isDirty());
    }
    QString compileAll()
    {
        // Old messages are removed so that the returned text belongs to this compile alone. If the
        // action cannot be triggered, the reason is returned instead; it lacks the success line,
        // so the caller's check fails and prints it.
        window().outputDock()->clearMessages();
        QString why;
        if (!tvtest::triggerAsUser(window().actionPlc()->compileAllAction, &why))
            return why;
        return window().outputDock()->messages().join(QLatin1Char('\n'));
    }

private slots:
    void initTestCase()
    {
        registerSfcWindow();
        registerSymbolWindow();
    }
    void cleanupTestCase()
    {
        // The factories are static in MiddleWin and would outlive this class, so both are emptied
        // again for whatever runs next in the same process.
        MiddleWin::setWndFactory(WND_SFC, {});
        MiddleWin::setWndFactory(WND_SYMBOL, {});
    }
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        window().resize(1280, 900);
        window().show();
        // Clicks and keys depend on an active, exposed window, so the set-up waits for it before a
        // test starts.
        QApplication::setActiveWindow(&window());
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
        m_symbolRow.clear();
    }
    void cleanup()
    {
        // Runs after a failed test too, when the project may still be open with changes. Closing
        // needs the scripted answers, so they are released after it, and the shell last.
        shelltest::closeUnsaved(window(), m_ui.get());
        m_ui.reset();
        m_shell.reset();
    }

    // An element deleted in the step's code, then a symbol it names renamed in the table:
    // the code's Undo brings the element back under the new name, its Redo deletes it
    // again, and the project compiles.
    void stepCodeKeepsItsHistory_data()
    {
        QTest::addColumn<bool>("rz50");
        QTest::newRow("RZ30 step ladder") << false;
        QTest::newRow("RZ50 code area") << true;
    }
    void stepCodeKeepsItsHistory()
    {
        QFETCH(bool, rz50);
        openProject(rz50);
        // A QVERIFY that fails inside openProject() returns from that function alone, so the test
        // has to stop itself here before it uses windows that may be missing.
        if (QTest::currentTestFailed())
            return;
        const QStringList before = code();
        QCOMPARE(before, (QStringList{"LD START", "OUT LAMP", "LD X1", "MOV K5 D0"}));
        // Entry 1 is OUT LAMP, the second text of the list compared above.
        const QPair<int, int> out = codeCells().value(1);
        clickCode(out.first, out.second);
        TV_TRIGGER(window().actionEdit()->deleteAction);
        const QStringList deleted{"LD START", "LD X1", "MOV K5 D0"};
        QCOMPARE(code(), deleted);
        typeSymbol(m_symbolRow.value(QStringLiteral("LAMP")), QStringLiteral("BULB"));
        QCOMPARE(table()->tableView()->tableModel()->cellText(m_symbolRow.value("LAMP"), 0),
                 QStringLiteral("BULB"));
        // The deleted element is in the undo history alone, so the rename must not change the
        // shown code. Its effect on the history shows when Undo is triggered below.
        QCOMPARE(code(), deleted);
        // filter() matches parts of a line. The one LAMP left is in the comment of step 20, and
        // the two BULB lines are those of the first transition and step 20.
        QCOMPARE(chartLines().filter(QStringLiteral("LAMP")), QStringList{"// LAMP on"});
        QCOMPARE(chartLines().filter(QStringLiteral("BULB")), (QStringList{"LD BULB", "AND BULB"}));
        const QStringList renamed{"LD START", "OUT BULB", "LD X1", "MOV K5 D0"};
        // Typing in the table took the focus away; this click gives it back so that Undo goes to
        // the code's history. The code area's first column is 0, while the ladder's instructions
        // begin at column 1.
        clickCode(0, rz50 ? 0 : 1);
        // The second round shows that neither Undo nor Redo puts the old name back into the
        // history while moving through it.
        for (int round = 0; round < 2; ++round) {
            TV_TRIGGER(window().actionEdit()->undoAction);
            QCOMPARE(code(), renamed);
            TV_TRIGGER(window().actionEdit()->redoAction);
            QCOMPARE(code(), deleted);
        }
        // Ends with the element restored, so the compile sees BULB in the step as well as in the
        // other cells and the table.
        TV_TRIGGER(window().actionEdit()->undoAction);
        QCOMPARE(code(), renamed);
        const QString said = compileAll();
        QVERIFY2(said.endsWith(QLatin1String("Compile succeed .")), qPrintable(said));
    }

    // An element of the RZ50 step code copied with Ctrl+C and deleted, then a symbol it
    // names renamed in the table: Ctrl+V places it under the new name.
    void copiedCellFollowsTheRename()
    {
        openProject(true);
        if (QTest::currentTestFailed())
            return;
        const QPair<int, int> out = codeCells().value(1);
        clickCode(out.first, out.second);
        SFCRightTableWidgetRZ50 *a = right()->codeArea();
        QTest::keyClick(a, Qt::Key_C, Qt::ControlModifier);
        // The copy is in the editor's own clipboard format, so the later paste brings back an
        // element and not plain text. This is checked before the original is deleted.
        QVERIFY(QApplication::clipboard()->mimeData()->hasFormat(
            QStringLiteral("application/tolvex_ld_rz50")));
        TV_TRIGGER(window().actionEdit()->deleteAction);
        QCOMPARE(code(), (QStringList{"LD START", "LD X1", "MOV K5 D0"}));
        typeSymbol(m_symbolRow.value(QStringLiteral("LAMP")), QStringLiteral("BULB"));
        // The rename left the focus in the table, and the paste goes to the current cell, so the
        // emptied cell is clicked again first.
        clickCode(out.first, out.second);
        QTest::keyClick(a, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(code(), (QStringList{"LD START", "OUT BULB", "LD X1", "MOV K5 D0"}));
        const QString said = compileAll();
        QVERIFY2(said.endsWith(QLatin1String("Compile succeed .")), qPrintable(said));
    }

    // A step with code deleted from the chart, then a symbol of its code renamed in the
    // table: the chart's Undo brings the step back with its code under the new name.
    void chartUndoKeepsTheRename_data()
    {
        QTest::addColumn<bool>("rz50");
        QTest::newRow("RZ30") << false;
        QTest::newRow("RZ50") << true;
    }
    void chartUndoKeepsTheRename()
    {
        QFETCH(bool, rz50);
        openProject(rz50);
        if (QTest::currentTestFailed())
            return;
        SFCLeftTableView *view = sfc()->currentView();
        // The reference stays usable through the test because the project is not reopened in it;
        // it shows the chart before and after Undo.
        const SfcChart &chart = view->chart();
        QVERIFY(showCell(2, 0));
        TV_TRIGGER(window().actionEdit()->deleteAction);
        QCOMPARE(chart.kindAt(2, 0), int(Empty));
        typeSymbol(m_symbolRow.value(QStringLiteral("START")), QStringLiteral("GO"));
        QApplication::setActiveWindow(&window());
        area().setActiveSubWindow(sfc());
        view->setFocus();
        // Cell 6,3 lies outside the chart, which uses rows 0 to 4 of column 0. The click gives the
        // chart the focus without opening a cell's code, so Undo acts on the chart.
        sfctest::clickChartCell(view, 6, 3);
        TV_TRIGGER(window().actionEdit()->undoAction);
        QCOMPARE(chart.kindAt(2, 0), int(Step));
        // Compared as stored in the cell, with tabs. START has become GO, while the comment and
        // LAMP are untouched.
        QCOMPARE(chart.cellAt(2, 0)->lines(),
                 (QStringList{"// LAMP on", "LD\tGO", "AND\tLAMP", "OUT\tY2"}));
        TV_TRIGGER(window().actionEdit()->redoAction);
        QCOMPARE(chart.kindAt(2, 0), int(Empty));
        TV_TRIGGER(window().actionEdit()->undoAction);
        QCOMPARE(chart.cellAt(2, 0)->lines(),
                 (QStringList{"// LAMP on", "LD\tGO", "AND\tLAMP", "OUT\tY2"}));
        // Step 20 came back from the history, but step 0 was in the chart all the time; it must
        // have followed the same rename.
        QVERIFY(showCell(0, 0));
        QCOMPARE(code(), (QStringList{"LD GO", "OUT LAMP", "LD X1", "MOV K5 D0"}));
    }

    // Random symbol renames in the table (device-like names refused), the table's Undo
    // and Redo, rungs deleted from the step's code, a step deleted from the chart, the
    // code's and the chart's Undo and Redo, Compile All and reopening: after every step
    // the step's code, the chart's other cells and both histories are what the plain model
    // says, and Compile All succeeds.
    void renamesMatchThePlainModel_data()
    {
        QTest::addColumn<bool>("rz50");
        QTest::addColumn<int>("seed");
        // Two controllers with six seeds make 12 rows. The seed is part of the row's name, so a
        // failure such as "RZ50 seed 3" can be run again by itself.
        for (bool rz50 : {false, true})
            for (int seed = 1; seed <= 6; ++seed)
                QTest::newRow(
                    qPrintable(QStringLiteral("%1 seed %2").arg(rz50 ? "RZ50" : "RZ30").arg(seed)))
                    << rz50 << seed;
    }
    void renamesMatchThePlainModel()
    {
        QFETCH(bool, rz50);
        QFETCH(int, seed);
        // The generator is seeded from the row, and the names are picked from a QMap's sorted
        // keys, so a row takes the same path at each run.
        std::mt19937 rng{unsigned(seed)};
        openProject(rz50);
        if (QTest::currentTestFailed())
            return;
        // The model keeps the shown code and the other cells as text. Each history entry is the
        // whole text before a change, newest last, and the table's history holds pairs of old and
        // new name.
        QStringList text = code();
        QStringList chart = chartLines();
        QList<QStringList> undo, redo;
        QList<QStringList> chartUndo, chartRedo;
        QList<QPair<QString, QString>> tableUndo, tableRedo;
        QStringList log;
        int fresh = 0;
        // A rename is no entry in the code's or the chart's history; it rewrites the entries
        // already there. If a rung with "OUT LAMP" was deleted and LAMP becomes NAME_1, the saved
        // text changes to "OUT NAME_1", which is what Undo must then show.
        const auto renameEverywhere = [&](const QString &from, const QString &to) {
            const auto renameText = [&](QStringList &t) {
                for (QString &line : t)
                    line = sfcrenames::modelRename(line, from, to);
            };
            renameText(text);
            renameText(chart);
            for (QStringList &t : undo)
                renameText(t);
            for (QStringList &t : redo)
                renameText(t);
            for (QStringList &t : chartUndo)
                renameText(t);
            for (QStringList &t : chartRedo)
                renameText(t);
        };
        const QUndoStack *chartStack = sfc()->currentView()->undoStack();
        // A compile converts the code; whether the histories live on is no matter of
        // renames.
        const auto followHistory = [&] {
            // Empties a model history when the program's own is empty. The other direction is left
            // to verify(), which fails if the program can undo something the model does not know.
            if (!codeStack()->canUndo())
                undo.clear();
            if (!codeStack()->canRedo())
                redo.clear();
            if (!chartStack->canUndo())
                chartUndo.clear();
            if (!chartStack->canRedo())
                chartRedo.clear();
        };
        const auto verify = [&](const QString &step) {
            log << step;
            const QString where = log.join(QLatin1Char('\n'));
            // The checks return from the lambda alone; the loop ends through its own
            // currentTestFailed() condition. The log of steps so far goes into the message, so the
            // path to a failure can be read from it.
            QVERIFY2(code() == text, qPrintable(where + "\ncode: " + code().join('|') +
                                                "\nmodel: " + text.join('|')));
            QVERIFY2(chartLines() == chart,
                     qPrintable(where + "\nchart: " + chartLines().join('|')));
            // Compares whether there is something to undo, not how much. A wrong depth or content
            // shows when the entries are taken back one by one.
            QVERIFY2(codeStack()->canUndo() == !undo.isEmpty(), qPrintable(where + " undo"));
            QVERIFY2(codeStack()->canRedo() == !redo.isEmpty(), qPrintable(where + " redo"));
            QVERIFY2(chartStack->canUndo() == !chartUndo.isEmpty(),
                     qPrintable(where + " chart undo"));
            QVERIFY2(chartStack->canRedo() == !chartRedo.isEmpty(),
                     qPrintable(where + " chart redo"));
        };
        verify(QStringLiteral("set up"));
        for (int step = 0; step < 40 && !QTest::currentTestFailed(); ++step) {
            // Weights by repetition: 20 entries, three of them 0, so a rename has a chance of 3 in
            // 20, and Compile All or reopening 1 in 20 each. A kind that is not possible at the
            // moment uses up its turn.
            static const int kinds[] = {0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 5, 6, 7, 7, 8, 8, 8};
            const int kind = kinds[rng() % (sizeof(kinds) / sizeof(kinds[0]))];
            switch (kind) {
            case 0: { // a symbol renamed in the table
                const QStringList names = m_symbolRow.keys();
                const QString from = names.at(int(rng() % names.size()));
                const bool deviceLike = rng() % 3 == 0;
                static const char *const devices[] = {"D0", "Y1", "K5", "M1", "X2"};
                const QString to = deviceLike ? QString::fromLatin1(devices[rng() % 5])
                                              : QStringLiteral("NAME_%1").arg(++fresh);
                const int row = m_symbolRow.value(from);
                m_ui->clear();
                typeSymbol(row, to);
                // A device-like name is refused and the cell keeps the old text. The model then
                // stays as it was, the table's Redo list included.
                QCOMPARE(table()->tableView()->tableModel()->cellText(row, 0),
                         deviceLike ? from : to);
                if (!deviceLike) {
                    m_symbolRow[to] = m_symbolRow.take(from);
                    tableUndo << qMakePair(from, to);
                    tableRedo.clear();
                    renameEverywhere(from, to);
                }
                verify(QStringLiteral("symbol %1 -> %2").arg(from, to));
                break;
            }
            case 1: { // the table's Undo or Redo
                focusTable();
                // Undo needs an odd number and something to undo; otherwise Redo is tried, and
                // with both lists empty nothing happens.
                if (rng() % 2 && !tableUndo.isEmpty()) {
                    const QPair<QString, QString> r = tableUndo.takeLast();
                    TV_TRIGGER(window().actionEdit()->undoAction);
                    // The pair is (old, new), so Undo renames second to first: (LAMP, NAME_1)
                    // turns NAME_1 back into LAMP. The change goes through the code's and chart's
                    // histories like a typed rename.
                    m_symbolRow[r.first] = m_symbolRow.take(r.second);
                    tableRedo << r;
                    renameEverywhere(r.second, r.first);
                    verify(QStringLiteral("table undo %1 -> %2").arg(r.second, r.first));
                } else if (!tableRedo.isEmpty()) {
                    const QPair<QString, QString> r = tableRedo.takeLast();
                    TV_TRIGGER(window().actionEdit()->redoAction);
                    m_symbolRow[r.second] = m_symbolRow.take(r.first);
                    tableUndo << r;
                    renameEverywhere(r.first, r.second);
                    verify(QStringLiteral("table redo %1 -> %2").arg(r.first, r.second));
                }
                break;
            }
            case 2: { // a rung of the step's code deleted, one kept
                const QList<QPair<int, int>> cells = codeCells();
                // The cells come in row order, so equal first and last rows mean that a single
                // rung is left. It is kept, and the turn is skipped.
                if (cells.isEmpty() || cells.first().first == cells.last().first)
                    continue;
                const QPair<int, int> at = cells.at(int(rng() % cells.size()));
                clickCode(at.first, at.second);
                // The text is saved before the action changes the code, and a new edit ends what
                // could be redone.
                undo << text;
                redo.clear();
                TV_TRIGGER(window().actionEdit()->delRowAction);
                // The model does not know which elements share a row, so the new text is read from
                // the program. The saved text is tested when Undo brings it back.
                text = code();
                verify(QStringLiteral("row %1 deleted").arg(at.first));
                break;
            }
            case 3:
            case 4: { // the code's Undo or Redo
                const bool back = kind == 3;
                QList<QStringList> &from = back ? undo : redo;
                QList<QStringList> &to = back ? redo : undo;
                if (from.isEmpty())
                    continue;
                clickCode(0, rz50 ? 0 : 1);
                TV_TRIGGER(back ? window().actionEdit()->undoAction
                                : window().actionEdit()->redoAction);
                // The current text moves to the opposite history and the newest saved one takes
                // its place, so Undo followed by Redo ends at the same text.
                to << text;
                text = from.takeLast();
                verify(back ? QStringLiteral("code undo") : QStringLiteral("code redo"));
                break;
            }
            case 5: { // Compile All, which fails while the second step is missing
                const bool whole = sfc()->currentView()->chart().kindAt(2, 0) == Step;
                const QString said = compileAll();
                QVERIFY2(said.endsWith(QLatin1String("Compile succeed .")) == whole,
                         qPrintable(log.join('\n') + "\n" + said));
                followHistory();
                verify(QStringLiteral("compile all"));
                break;
            }
            case 6: { // save and reopen
                QVERIFY(saveCloseReopen());
                QVERIFY(sfctest::clickTreeItem(window(), QStringLiteral("GlobalSymbol")));
                QVERIFY(table());
                QVERIFY(showCell(0, 0));
                // The pointer taken before the close belongs to the old view, so it must be
                // replaced before verify() uses it. The rows in m_symbolRow are kept, as the table
                // is saved with the same rows.
                chartStack = sfc()->currentView()->undoStack();
                undo.clear();
                redo.clear();
                chartUndo.clear();
                chartRedo.clear();
                tableUndo.clear();
                tableRedo.clear();
                verify(QStringLiteral("save and reopen"));
                break;
            }
            case 7: { // the code converted, the second step deleted from the chart and
                      // the first step shown again
                const SfcChart &c = sfc()->currentView()->chart();
                if (c.kindAt(2, 0) != Step)
                    continue;
                // Pending edits go into the first step's cell before another cell is shown.
                // Otherwise the code read on return might differ from the model's text.
                convertCode();
                followHistory();
                QVERIFY(showCell(2, 0));
                TV_TRIGGER(window().actionEdit()->deleteAction);
                QCOMPARE(c.kindAt(2, 0), int(Empty));
                // The program has already deleted the step, but the model's list still holds it,
                // so this saves the state that the chart's Undo has to restore.
                chartUndo << chart;
                chartRedo.clear();
                const int at = chart.indexOf(QStringLiteral("//@ 2,0"));
                QVERIFY(at >= 0);
                // Starts behind the step's own marker and runs to the next one or the end. With
                // the whole chart, at is 3 and end is 8: the marker and the step's four lines go.
                // "// LAMP on" does not stop the search, as it lacks the "@".
                int end = at + 1;
                while (end < chart.size() && !chart.at(end).startsWith(QLatin1String("//@ ")))
                    ++end;
                chart.erase(chart.begin() + at, chart.begin() + end);
                // Showing another cell ends the code's history.
                QVERIFY(showCell(0, 0));
                undo.clear();
                redo.clear();
                verify(QStringLiteral("second step deleted"));
                break;
            }
            case 8: { // the chart's Undo or Redo, from a click on an empty cell
                const bool back = rng() % 2;
                QList<QStringList> &from = back ? chartUndo : chartRedo;
                QList<QStringList> &to = back ? chartRedo : chartUndo;
                if (from.isEmpty())
                    continue;
                convertCode();
                followHistory();
                QApplication::setActiveWindow(&window());
                area().setActiveSubWindow(sfc());
                sfc()->currentView()->setFocus();
                sfctest::clickChartCell(sfc()->currentView(), 6, 3);
                TV_TRIGGER(back ? window().actionEdit()->undoAction
                                : window().actionEdit()->redoAction);
                to << chart;
                chart = from.takeLast();
                // code() reads whatever cell is shown, so the first step must be in view again
                // before the comparison. As in the deletion, changing the cell ends the code's
                // history, and the model's is emptied with it.
                QVERIFY(showCell(0, 0));
                undo.clear();
                redo.clear();
                verify(back ? QStringLiteral("chart undo") : QStringLiteral("chart redo"));
                break;
            }
            }
        }
    }
};

TV_TEST_CLASS(TestSfcRenames)
#include "tst_sfcrenames.moc"
