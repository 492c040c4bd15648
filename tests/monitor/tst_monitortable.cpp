// The monitor table's editing inside the running program, without a controller: the
// Edit menu's Insert Row, Delete Row, Del, Cut, Copy and Paste with Undo and Redo, the
// keyboard's row insertions, and the table's CSV export and import from the project tree.
#include "../shell/shellfixture.h"

#include "actionedit.h"
#include "actionfile.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "monitortablewnd.h"
#include "monitortableview.h"
#include "programwnd.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "findinsdlg.h"
#include "scriptedinteraction.h"
#include "tablecsv.h"
#include "symbolwnd.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <random>

namespace {

// Searches the whole tree, at every depth, for an item whose text equals the given one exactly. If
// several items share the text the first match is returned, and null if there is none, which
// callers use to see whether a table is in the tree.
QStandardItem *findTreeItem(MainWindow &w, const QString &text)
{
    ProjectTreeView *view = w.projectTreeDock()->getTreeView();
    const QList<QStandardItem *> items =
        reinterpret_cast<QStandardItemModel *>(view->getModel())
            ->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return items.isEmpty() ? nullptr : items.first();
}

// A right click on the tree item with the entry chosen; the file dialog that follows
// answers file when given.
void rightClickTree(MainWindow &w, const QString &text, const QString &entry,
                    tvtest::ScriptedInteraction &ui, const QString &file = QString())
{
    ProjectTreeView *view = w.projectTreeDock()->getTreeView();
    QStandardItem *item = findTreeItem(w, text);
    // In a helper QVERIFY ends just the helper: the test is marked as failed, but its body goes on
    // with the statement after the call. The same holds for typeCell and chooseInEditor.
    QVERIFY(item);
    // The answers are queued before the request goes out, because the menu and the file dialog are
    // dealt with inside the emit at the end. By the time it returns the command has run, and
    // callers look at its result right away.
    ui.answerMenu(entry);
    if (!file.isEmpty())
        ui.answerText(file);
    // The item has to be scrolled into view first: visualRect gives viewport coordinates, and the
    // centre of an item outside the visible part would not be a point a user could click.
    view->scrollTo(item->index());
    emit view->customContextMenuRequested(view->visualRect(item->index()).center());
}

// A cell without an item reads as an empty string, so comparing with QString() holds both for a
// missing item and for an item whose text is empty.
QString text(QTableWidget *t, int row, int column)
{
    const QTableWidgetItem *item = t->item(row, column);
    return item ? item->text() : QString();
}

// The cell editor the first key opened.
QLineEdit *openEditor(QTableWidget *table)
{
    // Item views make their editors children of the viewport, not of the table itself. A closed
    // editor can stay on there, hidden, until its deferred deletion, so the visible one is the one
    // just opened.
    for (QLineEdit *e : table->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// Types the way a user does: the first key goes to the table and opens the editor, the remaining
// keys go to that editor. For "D10" the table gets D and the editor 10. The text must have at
// least one character and the cell must have an item, since the click is aimed at the item's
// rectangle. Pass another commit key when Return is not wanted.
void typeCell(QTableWidget *t, int row, int column, const QString &typed,
              Qt::Key commit = Qt::Key_Return)
{
    t->scrollToItem(t->item(row, column));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      t->visualItemRect(t->item(row, column)).center());
    t->setFocus();
    QTest::keyClick(t, typed.at(0).toLatin1());
    QLineEdit *editor = openEditor(t);
    QVERIFY(editor);
    QTest::keyClicks(editor, typed.mid(1));
    QTest::keyClick(editor, commit);
    // The delegate commits the text once the key press is through.
    QPointer<QLineEdit> open(editor);
    // The editor may be deleted or just hidden once the text is committed. The QPointer turns null
    // on deletion, so the wait ends in both cases without touching a deleted object. Reading the
    // cell before this point could still give the old text.
    TV_TRY_VERIFY(!open || !open->isVisible());
}

// Selects a block and makes its top left cell the current one. Note the order of the arguments:
// the last row comes after the columns, so select(t, 2, 1, 3, 4) covers rows 2 to 4 and columns 1
// to 3. Without a last row the block is one row high.
void select(QTableWidget *t, int row, int firstColumn, int lastColumn, int lastRow = -1)
{
    t->clearSelection();
    // The current cell is set before the range, because setting it selects that cell in place of
    // what was selected and would undo a range chosen earlier.
    t->setCurrentCell(row, firstColumn);
    t->setRangeSelected(
        QTableWidgetSelectionRange(row, firstColumn, lastRow < 0 ? row : lastRow, lastColumn),
        true);
}

// Every cell's text and the record behind each row: two tables are equal when these are.
QStringList tableState(monitorTableWnd *wnd)
{
    QTableWidget *t = wnd->view()->table();
    const QList<MONITOR_ROW> &rows = wnd->view()->rows();
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t->columnCount(); ++c)
            cells << text(t, r, c);
        // This text stays when the table has more rows than records, so such a mismatch shows up
        // as a difference between two states instead of an access past the end of the list.
        QString record = QStringLiteral("no record");
        if (r < rows.size() && !rows.at(r).valid) {
            // An unresolved row's number and prefix mean nothing.
            record = QStringLiteral("%1 %2 %3 invalid")
                         .arg(rows.at(r).reg)
                         .arg(rows.at(r).type)
                         .arg(rows.at(r).radix);
        } else if (r < rows.size()) {
            // A valid row is compared by its whole record, not just by the texts: a record left
            // with the address or prefix of another row differs here even if the cells look right.
            const MONITOR_ROW &m = rows.at(r);
            record = QStringLiteral("%1 %2 %3 %4 %5 %6")
                         .arg(m.reg)
                         .arg(m.addr)
                         .arg(m.type)
                         .arg(m.kPrefix)
                         .arg(m.radix)
                         .arg(m.valid);
        }
        out << cells.join(QLatin1Char('|')) + QStringLiteral(" {") + record + QLatin1Char('}');
    }
    // The loop above walks the table's rows, so surplus records would go unnoticed. With 30 rows
    // and 31 records this adds a line "31 records".
    if (rows.size() != t->rowCount())
        out << QStringLiteral("%1 records").arg(rows.size());
    return out;
}

// The texts a user enters per row (register, type, scale): what undo must give back.
using Rows = QList<QStringList>;

// Reads columns 1 to 3, so column c of the table is index c - 1 in a row here. Column 0 and the
// columns from 4 on are left out: they are not part of what the tests expect Undo to restore by
// this measure. Use tableState where the records matter as well.
Rows content(monitorTableWnd *wnd)
{
    QTableWidget *t = wnd->view()->table();
    Rows rows;
    for (int r = 0; r < t->rowCount(); ++r)
        rows << QStringList{text(t, r, 1), text(t, r, 2), text(t, r, 3)};
    return rows;
}

// Makes a failure readable: two rows come out as "0:D1/WORD/Decimal 1:/WORD/Decimal", with the row
// number first and nothing before the slash for an empty register. Comparing these strings instead
// of the lists puts the rows themselves into the test's output.
QString show(const Rows &rows)
{
    QStringList out;
    for (int r = 0; r < rows.size(); ++r)
        out << QStringLiteral("%1:%2").arg(r).arg(rows.at(r).join(QLatin1Char('/')));
    return out.join(QLatin1Char(' '));
}

// Picks a Type or Scale entry with the keyboard in the editor shown over the cell.
void chooseInEditor(monitorTableWnd *wnd, int row, int column, const QString &entry,
                    QStringList *passed = nullptr)
{
    QTableWidget *t = wnd->view()->table();
    t->scrollToItem(t->item(row, column));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      t->visualItemRect(t->item(row, column)).center());
    // A column other than Type is taken to be Scale, so call this with one of these two. Both
    // editors belong to the view, and the click on the cell is what brings the right one up over
    // it.
    QComboBox *box = column == MonitorTableView::TypeColumn ? wnd->view()->typeEditor()
                                                            : wnd->view()->scaleEditor();
    QVERIFY(box->isVisible());
    const int target = box->findText(entry);
    QVERIFY(target >= 0);
    box->setFocus();
    // Moves one key press at a time towards the target, as the entry has an effect each time the
    // index changes. The list gets each entry reached, the target included and the starting entry
    // not: going from index 1 to 3 reports entries 2 and 3. If the entry is already chosen, no key
    // is pressed and the list stays as it was.
    while (box->currentIndex() != target) {
        QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        if (passed)
            *passed << box->currentText();
    }
    QCOMPARE(text(t, row, column), entry);
}

} // namespace

// Each test, and each data row of a test, runs in a Shell and project of its own: init builds them
// and cleanup drops them, while the window factories are set once for the class. That is why the
// first table made in a test can be looked up as MonitorTable_1. The clipboard belongs to the
// application and outlives a test, so tests that paste set its text first.
class TestMonitorTableEditing : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    // Holds the project made in init and also the CSV files the tests write. It lies in the
    // shell's own home folder and is set anew for each test.
    QString m_folder;

    MainWindow &window() { return m_shell->window(); }

    // Makes a table through the project tree and returns its window, or null if the tree or the
    // main area does not have one of that name; callers check for null. The name is looked up, not
    // given to the program, so it has to be the one the program picks itself: a second table in
    // the same project needs MonitorTable_2.
    monitorTableWnd *newTable(const QString &name = QStringLiteral("MonitorTable_1"))
    {
        MainWindow &w = window();
        {
            tvtest::ScriptedInteraction ui;
            rightClickTree(w, QStringLiteral("Component Monitoring Table"),
                           QStringLiteral("Insert Monitor Table"), ui);
        }
        ProjectTreeView *view = w.projectTreeDock()->getTreeView();
        QStandardItem *item = findTreeItem(w, name);
        if (!item)
            return nullptr;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(item->index()).center());
        return qobject_cast<monitorTableWnd *>(w.middleWin()->findWnd(WND_MONITOR, name));
    }

    // The table and its row records are in step.
    static bool inStep(monitorTableWnd *wnd)
    {
        return wnd->view()->rows().size() == wnd->view()->table()->rowCount();
    }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerSymbolWindow();
        registerMonitorTableWindow();
    }
    // The factories are static in MiddleWin and so outlast the windows and this class. Setting
    // empty ones for the same three kinds that initTestCase registered leaves nothing behind for
    // test classes that run later in the same process.
    void cleanupTestCase()
    {
        for (WND_TYPE k : {WND_PROGRAM, WND_SYMBOL, WND_MONITOR})
            MiddleWin::setWndFactory(k, {});
    }
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_shell->window().resize(1280, 800);
        m_shell->window().show();
        // Keyboard focus goes to a widget of the active window, so without this wait the setFocus
        // calls and key presses of the tests could come to nothing.
        QVERIFY(QTest::qWaitForWindowActive(&m_shell->window()));
        m_folder = m_shell->home().path("projects");
        QDir().mkpath(m_folder);
        QVERIFY(m_shell->newThroughFileMenu(m_folder, QStringLiteral("Tab")));
    }
    void cleanup() { m_shell.reset(); }

    // Follows single rows by their register: D3 starts in row 3 and D4 in row 4, so the number
    // tells where a row stood before a command moved it. A new table has 30 rows, and the counts
    // below start from that.
    void rowCommandsUndoAndRedo()
    {
        MainWindow &w = window();
        ActionEdit *edit = w.actionEdit();
        monitorTableWnd *wnd = newTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        typeCell(t, 3, 1, QStringLiteral("D3"));
        typeCell(t, 4, 1, QStringLiteral("D4"));
        QCOMPARE(t->rowCount(), 30);

        t->setCurrentCell(3, 1);
        // Insert Row puts the empty row at the current row and pushes that row down: D3 goes from
        // row 3 to row 4, and its record has to go with it, leaving an unresolved record at row 3.
        TV_TRIGGER(edit->insertRowAction);
        QCOMPARE(t->rowCount(), 31);
        QCOMPARE(text(t, 3, 1), QString());
        QCOMPARE(text(t, 4, 1), QStringLiteral("D3"));
        QVERIFY(inStep(wnd) && wnd->view()->rows().at(4).valid && !wnd->view()->rows().at(3).valid);
        QVERIFY(edit->undoAction->isEnabled());
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(t->rowCount(), 30);
        QCOMPARE(text(t, 3, 1), QStringLiteral("D3"));
        QCOMPARE(t->currentRow(), 3);
        TV_TRIGGER(edit->redoAction);
        QCOMPARE(text(t, 4, 1), QStringLiteral("D3"));
        // Takes the redone insertion back once more, so that the deletion below starts from 30
        // rows with D4 in row 4.
        TV_TRIGGER(edit->undoAction);

        // Delete Row of D4, undone: the row is back, resolved again.
        t->setCurrentCell(4, 1);
        TV_TRIGGER(edit->delRowAction);
        QCOMPARE(t->rowCount(), 29);
        QCOMPARE(text(t, 4, 1), QString());
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(text(t, 4, 1), QStringLiteral("D4"));
        QVERIFY(wnd->view()->rows().at(4).valid);
        // The address is read from the record, not from the cell: it shows that the restored text
        // was resolved to D4 again and the row did not just get its text back.
        QCOMPARE(wnd->view()->rows().at(4).addr, 4);
        QVERIFY(inStep(wnd));

        // Delete Row on the last row moves to the new last row.
        t->setCurrentCell(29, 1);
        TV_TRIGGER(edit->delRowAction);
        QCOMPARE(t->currentRow(), 28);

        // Without a current cell neither command changes anything.
        t->setCurrentCell(-1, -1);
        const int rows = t->rowCount();
        TV_TRIGGER(edit->insertRowAction);
        TV_TRIGGER(edit->delRowAction);
        QCOMPARE(t->rowCount(), rows);
        QVERIFY(inStep(wnd));
    }

    // Each command of the Edit menu, undone, gives back every cell and row record as
    // before; redone, as the command left them.
    void undoRedoGiveBackWholeRows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("insert row") << "insertRow";
        QTest::newRow("delete row") << "delRow";
        QTest::newRow("delete rows") << "delRows";
        QTest::newRow("del cells") << "delete";
        QTest::newRow("cut") << "cut";
        QTest::newRow("paste rows") << "paste";
        QTest::newRow("paste past the end") << "pasteEnd";
    }
    // Runs one command and compares full table states around it: before, after, and again after
    // Undo, Redo and a second Undo. The last Undo shows that redoing a command leaves it as a step
    // that can be undone again.
    void undoRedoGiveBackWholeRows()
    {
        QFETCH(QString, command);
        ActionEdit *edit = window().actionEdit();
        monitorTableWnd *wnd = newTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        // The four rows mix word and bit registers, with K4M0 as the one with a prefix, so that a
        // record restored to the wrong row or with a default type does not compare equal by
        // chance.
        typeCell(t, 1, 1, QStringLiteral("D10"));
        typeCell(t, 2, 1, QStringLiteral("Y10"));
        typeCell(t, 3, 1, QStringLiteral("K4M0"));
        typeCell(t, 4, 1, QStringLiteral("M5"));
        const QStringList before = tableState(wnd);
        // tableState leaves the address and prefix out for unresolved rows. If these rows were not
        // valid, the comparisons below would pass without looking at those fields.
        for (int r = 1; r <= 4; ++r)
            QVERIFY2(wnd->view()->rows().at(r).valid, qPrintable(before.at(r)));

        if (command == QLatin1String("insertRow")) {
            select(t, 2, 1, 1);
            TV_TRIGGER(edit->insertRowAction);
        } else if (command == QLatin1String("delRow")) {
            select(t, 2, 1, 1);
            TV_TRIGGER(edit->delRowAction);
        } else if (command == QLatin1String("delRows")) {
            // Rows 2 and 3 are selected together: one Delete Row removes both, and a single Undo
            // has to bring both back.
            select(t, 2, 1, 1, 3);
            TV_TRIGGER(edit->delRowAction);
        } else if (command == QLatin1String("delete")) {
            select(t, 1, 1, 3, 3);
            TV_TRIGGER(edit->deleteAction);
        } else if (command == QLatin1String("cut")) {
            select(t, 2, 1, 3, 4);
            TV_TRIGGER(edit->cutAction);
        } else if (command == QLatin1String("paste")) {
            QApplication::clipboard()->setText(
                QStringLiteral("M7\tBIT\tBinary\nD30\tDWORD\tHexadecimal"));
            select(t, 2, 1, 1);
            TV_TRIGGER(edit->pasteAction);
        } else {
            // Just "pasteEnd" gets here. Three lines pasted at the last row, row 29 of 30, fill
            // that row and add rows 30 and 31, so Undo has to remove rows as well as restore
            // texts.
            QApplication::clipboard()->setText(QStringLiteral("D40\nD41\nD42"));
            select(t, t->rowCount() - 1, 1, 1);
            TV_TRIGGER(edit->pasteAction);
        }
        const QStringList after = tableState(wnd);
        // Without this a command that did nothing would pass, since every state compared below
        // would be the same.
        QVERIFY(after != before);

        TV_TRIGGER(edit->undoAction);
        QCOMPARE(tableState(wnd), before);
        TV_TRIGGER(edit->redoAction);
        QCOMPARE(tableState(wnd), after);
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(tableState(wnd), before);
    }

    void cellCommands()
    {
        ActionEdit *edit = window().actionEdit();
        monitorTableWnd *wnd = newTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        typeCell(t, 2, 1, QStringLiteral("D2"));
        typeCell(t, 3, 1, QStringLiteral("M3"));

        // Copy gives Reg Name, Type and Scale, tabs within a row, one line feed between.
        select(t, 2, 0, 5, 3);
        TV_TRIGGER(edit->copyAction);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("D2\tWORD\tDecimal\nM3\tBIT\tBinary"));

        // Del empties the register and resets type and scale; Undo brings them back.
        select(t, 3, 1, 3);
        TV_TRIGGER(edit->deleteAction);
        QCOMPARE(text(t, 3, 1), QString());
        QCOMPARE(text(t, 3, 2), QStringLiteral("WORD"));
        QCOMPARE(text(t, 3, 3), QStringLiteral("Decimal"));
        QVERIFY(!wnd->view()->rows().at(3).valid);
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(text(t, 3, 1), QStringLiteral("M3"));
        QCOMPARE(text(t, 3, 2), QStringLiteral("BIT"));
        QVERIFY(wnd->view()->rows().at(3).valid);

        // Paste at a Reg Name: full rows, a lower-case type left alone.
        QApplication::clipboard()->setText(
            QStringLiteral("D0\tWORD\tHexadecimal\nM5\nD9\tdword\tDecimal"));
        // The line "M5" names no type, and its row changes from WORD to BIT to suit the register.
        // The type "dword" matches no entry, so the D9 row stays WORD while its register is still
        // taken.
        select(t, 0, 1, 1);
        TV_TRIGGER(edit->pasteAction);
        QCOMPARE(text(t, 0, 1), QStringLiteral("D0"));
        QCOMPARE(text(t, 0, 3), QStringLiteral("Hexadecimal"));
        QCOMPARE(text(t, 1, 1), QStringLiteral("M5"));
        QCOMPARE(text(t, 1, 2), QStringLiteral("BIT"));
        QCOMPARE(text(t, 2, 1), QStringLiteral("D9"));
        QCOMPARE(text(t, 2, 2), QStringLiteral("WORD"));
        // The three pasted lines are one step. Row 2 held D2 before the paste, so Undo has to put
        // the old register back there and not just empty the cells.
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(text(t, 0, 1), QString());
        QCOMPARE(text(t, 2, 1), QStringLiteral("D2"));
        // A spreadsheet's copy ends its last line with a line break: the row below keeps
        // its register.
        QApplication::clipboard()->setText(QStringLiteral("D7\tWORD\tDecimal\r\n"));
        select(t, 1, 1, 1);
        TV_TRIGGER(edit->pasteAction);
        QCOMPARE(text(t, 1, 1), QStringLiteral("D7"));
        QCOMPARE(text(t, 1, 3), QStringLiteral("Decimal"));
        QCOMPARE(text(t, 2, 1), QStringLiteral("D2"));
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(text(t, 2, 1), QStringLiteral("D2"));

        // Ten lines at the third-last row fill three rows and add seven; Undo takes the
        // seven away again.
        QStringList ten;
        for (int i = 0; i < 10; ++i)
            ten << QStringLiteral("D%1").arg(50 + i);
        QApplication::clipboard()->setText(ten.join('\n'));
        select(t, 27, 1, 1);
        {
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(edit->pasteAction);
            QVERIFY(ui.messageTexts().isEmpty());
        }
        // Rows 27 to 29 take D50 to D52 and the new rows 30 to 36 take D53 to D59, which makes 30
        // + 7 = 37 rows.
        QCOMPARE(t->rowCount(), 37);
        QCOMPARE(text(t, 29, 1), QStringLiteral("D52"));
        QCOMPARE(text(t, 36, 1), QStringLiteral("D59"));
        QVERIFY(inStep(wnd) && wnd->view()->rows().at(36).valid);
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(t->rowCount(), 30);
        QCOMPARE(text(t, 29, 1), QString());

        // Cut of a Value cell alone changes nothing.
        select(t, 2, 4, 4);
        TV_TRIGGER(edit->cutAction);
        QCOMPARE(text(t, 2, 1), QStringLiteral("D2"));
        QVERIFY(inStep(wnd));
    }

    // A paste longer than the rows below its start grows the table to take every line,
    // wherever it starts; a text ending in a line feed adds no row for the empty rest.
    void pasteGrowsTheTable_data()
    {
        QTest::addColumn<int>("tableRows");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("finalLineFeed");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("40 lines at row 0 of 3 rows") << 3 << 0 << 40 << false << 40;
        QTest::newRow("40 lines and a line feed") << 3 << 0 << 40 << true << 40;
        QTest::newRow("5 lines at the last of 3 rows") << 3 << 2 << 5 << false << 7;
        QTest::newRow("2 lines inside 30 rows") << 30 << 10 << 2 << false << 30;
    }
    void pasteGrowsTheTable()
    {
        QFETCH(int, tableRows);
        QFETCH(int, startRow);
        QFETCH(int, lines);
        QFETCH(bool, finalLineFeed);
        QFETCH(int, rowsAfter);
        ActionEdit *edit = window().actionEdit();
        monitorTableWnd *wnd = newTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        // The table is cut down from its 30 rows with the Edit command, from the bottom up. These
        // deletions are steps too, so the single Undo at the end must take back the paste and stop
        // there.
        while (t->rowCount() > tableRows) {
            t->setCurrentCell(t->rowCount() - 1, 1);
            TV_TRIGGER(edit->delRowAction);
        }
        QCOMPARE(t->rowCount(), tableRows);
        const QStringList before = tableState(wnd);
        QStringList clip;
        // The numbers go up by two, D100, D102, D104 and so on, because a DWORD takes up two
        // registers.
        for (int i = 0; i < lines; ++i)
            clip << QStringLiteral("D%1\tDWORD\tHexadecimal").arg(100 + 2 * i);
        QApplication::clipboard()->setText(clip.join('\n') + (finalLineFeed ? "\n" : ""));
        select(t, startRow, 1, 1);
        tvtest::ScriptedInteraction ui;
        QVERIFY(edit->pasteAction->isEnabled());
        TV_TRIGGER(edit->pasteAction);
        QVERIFY(ui.messageTexts().isEmpty());
        QCOMPARE(t->rowCount(), rowsAfter);
        QVERIFY(inStep(wnd));
        for (int i = 0; i < lines; ++i) {
            const int r = startRow + i;
            QCOMPARE(text(t, r, 1), QStringLiteral("D%1").arg(100 + 2 * i));
            QCOMPARE(text(t, r, 2), QStringLiteral("DWORD"));
            QCOMPARE(text(t, r, 3), QStringLiteral("Hexadecimal"));
            QVERIFY(wnd->view()->rows().at(r).valid);
        }
        const QStringList after = tableState(wnd);
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(tableState(wnd), before);
        TV_TRIGGER(edit->redoAction);
        QCOMPARE(tableState(wnd), after);
    }

    // Insert Row works on a table of any size below the bound: at 200 rows and more too.
    void insertRowPastTwoHundred()
    {
        ActionEdit *edit = window().actionEdit();
        monitorTableWnd *wnd = newTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        t->setCurrentCell(29, 1);
        t->setFocus();
        // Down on the last row adds a row and moves onto it, so 170 presses bring 30 rows to 200.
        // The limit on i ends the loop if rows stop being added, and the count check after it then
        // fails.
        for (int i = 0; i < 200 && t->rowCount() < 200; ++i)
            QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(t->rowCount(), 200);
        typeCell(t, 150, 1, QStringLiteral("D150"));
        t->setCurrentCell(150, 1);
        tvtest::ScriptedInteraction ui;
        QVERIFY(edit->insertRowAction->isEnabled());
        TV_TRIGGER(edit->insertRowAction);
        QCOMPARE(t->rowCount(), 201);
        QCOMPARE(text(t, 150, 1), QString());
        QCOMPARE(text(t, 151, 1), QStringLiteral("D150"));
        TV_TRIGGER(edit->insertRowAction);
        QCOMPARE(t->rowCount(), 202);
        QVERIFY(ui.messageTexts().isEmpty());
        QVERIFY(inStep(wnd));
        // Each insertion is a step of its own, so it takes two Undos to get from 202 rows back to
        // 200 and D150 back to row 150.
        TV_TRIGGER(edit->undoAction);
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(t->rowCount(), 200);
        QCOMPARE(text(t, 150, 1), QStringLiteral("D150"));
    }

    // Enter on a register appends the next one below; Down on the last row adds a row.
    void keyboardRows()
    {
        monitorTableWnd *wnd = newTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        // Y registers are numbered in octal, so the one after Y7 is Y10, not Y8.
        typeCell(t, 0, 1, QStringLiteral("Y7"));
        t->setCurrentCell(0, 1);
        t->setFocus();
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(text(t, 1, 1), QStringLiteral("Y10"));
        QCOMPARE(text(t, 1, 2), QStringLiteral("BIT"));
        QCOMPARE(t->currentRow(), 1);
        // From C199 to C200 the type matters as well as the number: the new row has to come out as
        // DWORD and with a valid record.
        typeCell(t, 2, 1, QStringLiteral("C199"));
        t->setCurrentCell(2, 1);
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(text(t, 3, 1), QStringLiteral("C200"));
        QCOMPARE(text(t, 3, 2), QStringLiteral("DWORD"));
        QVERIFY(wnd->view()->rows().at(3).valid);
        // The count is taken here and not assumed to be 30, since the Return presses above have
        // added rows.
        const int rows = t->rowCount();
        t->setCurrentCell(rows - 1, 2);
        QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(t->rowCount(), rows + 1);
        QCOMPARE(t->currentRow(), rows);
        QVERIFY(inStep(wnd));
    }

    // The tree's Export writes the rows as CSV; its Import of that file makes a table of
    // the file's name with the same rows. An import too short for data rows keeps the
    // table and its records in step.
    void csvOutAndIn()
    {
        MainWindow &w = window();
        monitorTableWnd *wnd = newTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        typeCell(t, 0, 1, QStringLiteral("D100"));
        typeCell(t, 1, 1, QStringLiteral("M5"));
        const QString csv = m_folder + QStringLiteral("/Copied.csv");
        {
            tvtest::ScriptedInteraction ui;
            rightClickTree(w, QStringLiteral("MonitorTable_1"), QStringLiteral("Export"), ui, csv);
        }
        QVERIFY(QFile::exists(csv));
        {
            tvtest::ScriptedInteraction ui;
            // The entry is chosen on MonitorTable_1, but the file's name decides where the rows
            // go. No table is called Copied yet, so one is made and MonitorTable_1 is left alone.
            rightClickTree(w, QStringLiteral("MonitorTable_1"), QStringLiteral("Import"), ui, csv);
        }
        auto *copy = qobject_cast<monitorTableWnd *>(
            w.middleWin()->findWnd(WND_MONITOR, QStringLiteral("Copied")));
        QVERIFY(copy);
        QTableWidget *c = copy->view()->table();
        QCOMPARE(c->rowCount(), 30);
        QCOMPARE(text(c, 0, 1), QStringLiteral("D100"));
        QCOMPARE(text(c, 1, 2), QStringLiteral("BIT"));
        QVERIFY(copy->view()->rows().at(1).valid);

        // A file without rows leaves one empty row to type into.
        copy->importCsvLines({{"a"}, {"b"}, {"c"}});
        QCOMPARE(c->rowCount(), 1);
        QVERIFY(text(c, 0, 1).isEmpty());
        QVERIFY(inStep(copy));
        // The first five lines are passed over as the head of the file and the last one as its
        // end, so of these eight lines two are rows. The three lines of the call before hold no
        // rows by that count, which is the case that leaves one empty row.
        copy->importCsvLines({{"h"},
                              {"h"},
                              {"h"},
                              {"h"},
                              {"h"},
                              {"D1", "WORD", "Decimal"},
                              {"D2", "WORD", "Decimal"},
                              {""}});
        QCOMPARE(c->rowCount(), 2);
        QVERIFY(inStep(copy) && copy->view()->rows().at(1).valid);
    }
    // Random edits of every kind the table offers, each followed by Undo and Redo from the
    // Edit menu at random: after each step the rows are the plain model's; Undo of every
    // step gives the first rows, Redo of every step the last. The seed names a failing run.
    void randomEditsUndoAndRedo_data()
    {
        QTest::addColumn<uint>("seed");
        for (uint seed : {1u, 2u, 3u, 4u, 5u, 6u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    // Plays 60 random steps on the real table and the same steps on a plain list of rows, and
    // compares the two after each. The branches below spell out what each command should do to the
    // rows; a change in the table's behaviour has to be made in the matching branch too.
    void randomEditsUndoAndRedo()
    {
        QFETCH(uint, seed);
        MainWindow &w = window();
        ActionEdit *edit = w.actionEdit();
        monitorTableWnd *wnd = newTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        // The C++ standard fixes the numbers mt19937 gives for a seed, and the remainder is taken
        // by hand, so a seed plays the same run with any standard library. The library's own
        // distributions may differ. pick(n) gives 0 to n - 1 and needs n above 0. Adding or moving
        // a call to pick changes the whole run of a seed.
        std::mt19937 random(seed);
        auto pick = [&](int n) { return int(random() % uint(n)); };
        const QStringList types{QStringLiteral("WORD"), QStringLiteral("DWORD")};
        const QStringList scales{QStringLiteral("Binary"), QStringLiteral("Decimal"),
                                 QStringLiteral("Hexadecimal"), QStringLiteral("ASCII")};
        // The texts of an empty row. It stands for an added row and also gives the values Del and
        // Cut put back, one for each column.
        const QStringList fresh{QString(), QStringLiteral("WORD"), QStringLiteral("Decimal")};
        auto reg = [&] { return QStringLiteral("D%1").arg(pick(60) * 2); };

        // history holds the states the undo steps lead through, starting with the untouched table,
        // and at is the index of the one now shown. Undo and Redo move at, and an edit adds a
        // state behind it.
        QList<Rows> history{content(wnd)};
        int at = 0;
        // An edit that changes no text must not become an undo step, so an equal state is not
        // recorded. Any other edit drops what could have been redone: with five states and at 2,
        // states 3 and 4 go, the new one becomes state 3 and at becomes 3.
        auto expectStep = [&](const Rows &model) {
            if (model == history.at(at))
                return;
            history = history.mid(0, at + 1);
            history << model;
            ++at;
        };
        for (int step = 0; step < 60; ++step) {
            Rows model = history.at(at);
            const int n = model.size();
            const int row = pick(n);
            const int kind = pick(14);
            QString what;
            // The user's click into the table takes the focus from a floating editor.
            t->setFocus();
            if (kind == 0) {
                what = QStringLiteral("type register");
                const QString r = reg();
                // Tab ends the entry: Return over a register also adds the next one.
                typeCell(t, row, 1, r, Qt::Key_Tab);
                model[row][0] = r;
            } else if (kind == 1) {
                what = QStringLiteral("type combo");
                const QString type = types.at(pick(2));
                // The list of passed entries is not asked for here: the model expects the change
                // between WORD and DWORD to be a single step, with the scale left as it was.
                chooseInEditor(wnd, row, 2, type);
                model[row][1] = type;
            } else if (kind == 2) {
                // Each entry the keys pass over is entered: a step each.
                what = QStringLiteral("scale combo");
                const QString scale = scales.at(pick(4));
                QStringList passed;
                chooseInEditor(wnd, row, 3, scale, &passed);
                for (const QString &entry : qAsConst(passed)) {
                    model[row][2] = entry;
                    // With one entry passed over on the way to the target this records two steps.
                    // The call after the branches then finds the same state and adds nothing.
                    expectStep(model);
                }
            } else if (kind == 3) {
                what = QStringLiteral("Return on a register");
                t->setCurrentCell(row, 1);
                t->setFocus();
                QTest::keyClick(t, Qt::Key_Return);
                const QString r = model.at(row).at(0);
                if (!r.isEmpty()) {
                    // The next register lies one further for a WORD and two for a DWORD: D10 is
                    // followed by D11 or D12. The new row goes in right below and takes over type
                    // and scale.
                    const int step2 = model.at(row).at(1) == QLatin1String("DWORD") ? 2 : 1;
                    model.insert(row + 1, {QStringLiteral("D%1").arg(r.mid(1).toInt() + step2),
                                           model.at(row).at(1), model.at(row).at(2)});
                } else if (row == n - 1) {
                    model.append(fresh);
                }
            } else if (kind == 4) {
                what = QStringLiteral("Down on the last row");
                t->setCurrentCell(n - 1, pick(4));
                t->setFocus();
                QTest::keyClick(t, Qt::Key_Down);
                model.append(fresh);
            } else if (kind == 5) {
                what = QStringLiteral("Insert Row");
                t->setCurrentCell(row, 1);
                TV_TRIGGER(edit->insertRowAction);
                model.insert(row, fresh);
            } else if (kind == 6) {
                what = QStringLiteral("Delete Row");
                t->setCurrentCell(row, 1);
                TV_TRIGGER(edit->delRowAction);
                // A table keeps at least one row: with a single row left, Delete Row leaves it
                // there with its texts, and no step is expected.
                if (n > 1)
                    model.removeAt(row);
            } else if (kind == 7 || kind == 8) {
                // Picks up to three rows, cut off at the table's end, and a run of columns within
                // 1 to 3. With first at 3, pick(4 - first) is pick(1), which is 0, so the block
                // stays one column wide.
                const int last = qMin(n - 1, row + pick(3));
                const int first = 1 + pick(3);
                const int lastColumn = first + pick(4 - first);
                what = kind == 7 ? QStringLiteral("Del") : QStringLiteral("Cut");
                select(t, row, first, lastColumn, last);
                TV_TRIGGER(kind == 7 ? edit->deleteAction : edit->cutAction);
                // Just the selected columns are reset. With the Type column alone selected, the
                // register and the scale stay.
                for (int r = row; r <= last; ++r)
                    for (int c = first; c <= lastColumn; ++c)
                        model[r][c - 1] = fresh.at(c - 1);
            } else if (kind == 9 || kind == 10) {
                what = QStringLiteral("Paste");
                const int lines = 1 + pick(4);
                // A paste that starts in the Type column carries two fields per line, such as
                // DWORD and ASCII. The registers of the rows it lands on stay, and a row added for
                // it has none.
                const bool intoType = kind == 10;
                QStringList clip;
                Rows pasted;
                for (int i = 0; i < lines; ++i) {
                    pasted << QStringList{reg(), types.at(pick(2)), scales.at(pick(4))};
                    clip << (intoType ? pasted.last().mid(1) : pasted.last())
                                .join(QLatin1Char('\t'));
                }
                QApplication::clipboard()->setText(clip.join(QStringLiteral("\r\n")));
                select(t, row, intoType ? 2 : 1, intoType ? 2 : 1);
                TV_TRIGGER(edit->pasteAction);
                for (int i = 0; i < lines; ++i) {
                    // Lines that run past the end add a row each, which is filled right after.
                    if (row + i >= model.size())
                        model.append(fresh);
                    if (intoType)
                        model[row + i] = QStringList{model.at(row + i).at(0), pasted.at(i).at(1),
                                                     pasted.at(i).at(2)};
                    else
                        model[row + i] = pasted.at(i);
                }
            } else if (kind == 11) {
                // A file the export writes, of the table's name, taken through the tree's
                // Import in place of the table's rows.
                what = QStringLiteral("Import");
                Rows imported;
                QList<QStringList> file{tablecsv::monitorColumns()};
                // Between 2 and 31 rows are written, below a first line with the column names. The
                // rows have a fourth, empty field after the three texts that the model keeps.
                for (int i = 0, k = 2 + pick(30); i < k; ++i) {
                    imported << QStringList{reg(), types.at(pick(2)), scales.at(1 + pick(2))};
                    file << imported.last() + QStringList{QString()};
                }
                const QString csv = m_folder + QStringLiteral("/in/MonitorTable_1.csv");
                QVERIFY(QDir().mkpath(m_folder + QStringLiteral("/in")));
                QString error;
                QVERIFY2(writeCsvTable(QLatin1String(tablecsv::kMonitorType), csv, file, &error),
                         qPrintable(error));
                tvtest::ScriptedInteraction ui;
                ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
                const QModelIndex item = findTreeItem(w, QStringLiteral("MonitorTable_1"))->index();
                ui.answerMenu(QStringLiteral("Import"));
                ui.answerText(csv);
                // The table of that name is there: its rows are replaced.
                ui.answerDialog([](QDialog *d) {
                    auto *box = d->findChild<QDialogButtonBox *>();
                    if (!box)
                        return int(QDialog::Rejected);
                    box->button(QDialogButtonBox::Ok)->click();
                    return d->result();
                });
                tree->scrollTo(item);
                emit tree->customContextMenuRequested(tree->visualRect(item).center());
                // The menu entry, the file name and the dialog's OK must all have been used. An
                // answer left over would mean that the question about the existing table was not
                // asked.
                QCOMPARE(ui.pendingAnswers(), 0);
                QCOMPARE(ui.messageTexts(), QStringList());
                // The Edit menu works on the table in use, so the steps that follow need this
                // window to be the current one again.
                TV_TRY_VERIFY(w.middleWin()->currentSubWindow() == wnd);
                model = imported;
            } else if (kind == 13) {
                // Find from the toolbar, Replace All in its dialog: a register in every row
                // that has it.
                const QString from = model.at(row).at(0);
                if (from.isEmpty())
                    continue;
                const QString to = reg();
                what = QStringLiteral("Replace All %1 by %2").arg(from, to);
                TV_TRIGGER(edit->findAction);
                auto *find = qobject_cast<findInsDlg *>(w.middleWin()->findDialog());
                QVERIFY(find && find->isVisible());
                find->setFindPlace(1);
                find->setFindDirection(2);
                find->setLoopLookup(true);
                find->setCaseSensitive(false);
                find->setWholeMatching(false);
                find->setFindType(1);
                find->setFindText(from);
                find->setReplaceText(to);
                QTest::mouseClick(find->replaceAllButton(), Qt::LeftButton);
                find->hide();
                // Whole matching is off, yet the model changes just the registers equal to the one
                // searched: replacing D1 must leave D10 alone. However many rows are changed, it
                // counts as one step, and as none when both registers are the same.
                for (QStringList &r : model)
                    if (r.at(0) == from)
                        r[0] = to;
            } else {
                // Of the 14 kinds just 12 comes here, the others having branches of their own, so
                // Undo and Redo turn up now and then between the edits.
                what = pick(2) ? QStringLiteral("Undo") : QStringLiteral("Redo");
                const bool undo = what == QLatin1String("Undo");
                QAction *action = undo ? edit->undoAction : edit->redoAction;
                // Undo is possible from any state but the first, Redo from any but the last. The
                // menu entry's enabled state has to agree even when the step then does nothing.
                const bool can = undo ? at > 0 : at + 1 < history.size();
                QCOMPARE(action->isEnabled(), can);
                if (can) {
                    TV_TRIGGER(action);
                    at += undo ? -1 : 1;
                }
                QVERIFY2(content(wnd) == history.at(at),
                         qPrintable(QStringLiteral("seed %1 step %2 %3\n got  %4\n want %5")
                                        .arg(seed)
                                        .arg(step)
                                        .arg(what, show(content(wnd)), show(history.at(at)))));
                // model still holds the rows from before the Undo or Redo. Going on to expectStep
                // would take them for a new edit and drop the states that Redo needs.
                continue;
            }
            expectStep(model);
            QVERIFY2(content(wnd) == model,
                     qPrintable(QStringLiteral("seed %1 step %2 %3 at row %4\n got  %5\n want %6")
                                    .arg(seed)
                                    .arg(step)
                                    .arg(what)
                                    .arg(row)
                                    .arg(show(content(wnd)), show(model))));
            QVERIFY(inStep(wnd));
        }
        // Undo of every step gives the first rows, Redo of every step the last.
        while (at > 0) {
            TV_TRIGGER(edit->undoAction);
            --at;
            QCOMPARE(show(content(wnd)), show(history.at(at)));
        }
        // Undo was chosen exactly at times. If it is still enabled, the program recorded more
        // steps than the model did, for example one for an edit that changed nothing.
        QVERIFY(!edit->undoAction->isEnabled());
        while (at + 1 < history.size()) {
            TV_TRIGGER(edit->redoAction);
            ++at;
        }
        QCOMPARE(show(content(wnd)), show(history.last()));
        QVERIFY(!edit->redoAction->isEnabled());
        QVERIFY(inStep(wnd));
    }

    // A row added from the keyboard is a step of its own: undoing an earlier Insert Row
    // afterwards takes that empty row away, not the row now at its place.
    void keyboardRowIsAStep()
    {
        ActionEdit *edit = window().actionEdit();
        monitorTableWnd *wnd = newTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        const QStringList regs{"D0", "X1", "Y2", "M3"};
        for (int r = 0; r < regs.size(); ++r)
            typeCell(t, r, 1, regs.at(r));
        t->setCurrentCell(3, 1);
        TV_TRIGGER(edit->insertRowAction);
        t->setCurrentCell(0, 1);
        t->setFocus();
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(text(t, 1, 1), QStringLiteral("D1"));
        TV_TRIGGER(edit->undoAction);
        QStringList shown;
        for (int r = 0; r < 5; ++r)
            shown << text(t, r, 1);
        QCOMPARE(shown, QStringList({"D0", "X1", "Y2", "", "M3"}));
        TV_TRIGGER(edit->undoAction);
        shown.clear();
        for (int r = 0; r < 5; ++r)
            shown << text(t, r, 1);
        QCOMPARE(shown, QStringList({"D0", "X1", "Y2", "M3", ""}));
        QVERIFY(inStep(wnd));
    }

    // A row added from the keyboard after an Edit command is a step of its own, whatever
    // the command: Undo takes the row away, a second Undo the command's change at the
    // rows it made it on, and Redo brings both back.
    void keyboardRowAfterACommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Insert Row") << "insert";
        QTest::newRow("Delete Row") << "delete row";
        QTest::newRow("Paste") << "paste";
        QTest::newRow("Cut") << "cut";
        QTest::newRow("Del") << "del";
    }
    void keyboardRowAfterACommand()
    {
        QFETCH(QString, command);
        ActionEdit *edit = window().actionEdit();
        monitorTableWnd *wnd = newTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        const QStringList regs{"D0", "X1", "Y2", "M3", "D10"};
        for (int r = 0; r < regs.size(); ++r)
            typeCell(t, r, 1, regs.at(r));
        const Rows first = content(wnd);
        QApplication::clipboard()->setText(QStringLiteral("D20\nD21"));
        // The command works on rows 3 and 4, or starts at row 3 for a paste, well below the row
        // that Return adds at 1. That row moves the command's rows down by one, which is what the
        // undo order has to cope with.
        select(t, 3, 1, 3, command == QLatin1String("paste") ? 3 : 4);
        QAction *action = command == QLatin1String("insert")       ? edit->insertRowAction
                          : command == QLatin1String("delete row") ? edit->delRowAction
                          : command == QLatin1String("paste")      ? edit->pasteAction
                          : command == QLatin1String("cut")        ? edit->cutAction
                                                                   : edit->deleteAction;
        TV_TRIGGER(action);
        // The three states first, done and last are the stops on the way back and forth: two Undos
        // pass done and end at first, and two Redos end at last.
        const Rows done = content(wnd);
        QVERIFY(done != first);
        t->setCurrentCell(0, 1);
        t->setFocus();
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(text(t, 1, 1), QStringLiteral("D1"));
        const Rows last = content(wnd);
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(show(content(wnd)), show(done));
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(show(content(wnd)), show(first));
        TV_TRIGGER(edit->redoAction);
        TV_TRIGGER(edit->redoAction);
        QCOMPARE(show(content(wnd)), show(last));
        QVERIFY(inStep(wnd));
    }

    // Redo of Del, Cut and Paste changes the cells the command changed, whatever cell is
    // selected when it is redone.
    void redoActsOnTheCommandsCells_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Del") << "delete";
        QTest::newRow("Cut") << "cut";
        QTest::newRow("Paste") << "paste";
    }
    void redoActsOnTheCommandsCells()
    {
        QFETCH(QString, command);
        ActionEdit *edit = window().actionEdit();
        monitorTableWnd *wnd = newTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        typeCell(t, 1, 1, QStringLiteral("D10"));
        typeCell(t, 3, 1, QStringLiteral("D30"));
        QApplication::clipboard()->setText(QStringLiteral("M7"));
        select(t, 1, 1, 1);
        QAction *action = command == QLatin1String("delete") ? edit->deleteAction
                          : command == QLatin1String("cut")  ? edit->cutAction
                                                             : edit->pasteAction;
        TV_TRIGGER(action);
        const QString done = text(t, 1, 1);
        // The register is empty after Del and Cut and M7 after Paste, so done stands for what Redo
        // has to bring back in each case.
        QVERIFY(done != QLatin1String("D10"));
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(text(t, 1, 1), QStringLiteral("D10"));
        // A click moves the current cell and the selection to D30 but is no edit, so Redo stays
        // available. A Redo that went by the selection would change row 3 instead of row 1.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                          t->visualItemRect(t->item(3, 1)).center());
        QVERIFY(edit->redoAction->isEnabled());
        TV_TRIGGER(edit->redoAction);
        QCOMPARE(text(t, 1, 1), done);
        QCOMPARE(text(t, 3, 1), QStringLiteral("D30"));
    }

    // An import is one step: Undo gives back the table before it, not earlier texts in the
    // imported rows; Redo the imported rows.
    void importIsAStep()
    {
        ActionEdit *edit = window().actionEdit();
        monitorTableWnd *wnd = newTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        // The table before the import is made to overlap with it: after the deletion M5 stands in
        // row 0 and D7 goes to row 2, while the import brings D100 and M5, texts that were typed
        // here earlier. An Undo that stepped back through single cells would stop at one of those
        // older texts.
        typeCell(t, 0, 1, QStringLiteral("D100"));
        typeCell(t, 1, 1, QStringLiteral("M5"));
        t->setCurrentCell(0, 1);
        TV_TRIGGER(edit->delRowAction);
        typeCell(t, 2, 1, QStringLiteral("D7"));
        const Rows before = content(wnd);
        // The rows as the main window reads them from a file: five lines, the rows, an end.
        QList<QStringList> lines;
        for (int i = 0; i < 5; ++i)
            lines << QStringList{QStringLiteral("h")};
        lines << QStringList{"D100", "WORD", "Decimal"} << QStringList{"M5", "BIT", "Binary"}
              << QStringList{QString()};
        // Of these eight lines the first five and the last are not rows, which leaves the two that
        // are checked below.
        wnd->importCsvLines(lines);
        const Rows imported = content(wnd);
        QCOMPARE(imported.size(), 2);
        QCOMPARE(imported.at(1).at(0), QStringLiteral("M5"));
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(show(content(wnd)), show(before));
        TV_TRIGGER(edit->redoAction);
        QCOMPARE(show(content(wnd)), show(imported));
        QVERIFY(inStep(wnd));
    }

    // Clipboard lines ending in CR LF keep their types; a paste where no register goes
    // says so.
    void pasteFromOtherPrograms()
    {
        ActionEdit *edit = window().actionEdit();
        monitorTableWnd *wnd = newTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        QApplication::clipboard()->setText(
            QStringLiteral("D4\tDWORD\tHexadecimal\r\nD6\tDWORD\r\n"));
        select(t, 0, 1, 1);
        TV_TRIGGER(edit->pasteAction);
        QCOMPARE(text(t, 0, 2), QStringLiteral("DWORD"));
        // The scale is the last field before the line break. Decimal is what a new row has, so
        // Hexadecimal shows that the carriage return did not stay on the field and keep it from
        // matching.
        QCOMPARE(text(t, 0, 3), QStringLiteral("Hexadecimal"));
        QCOMPARE(text(t, 1, 1), QStringLiteral("D6"));
        QCOMPARE(text(t, 1, 2), QStringLiteral("DWORD"));
        // Columns 0 and 4 lie just outside the three that take a paste. Each round has its own
        // list of messages, so exactly one is expected per paste, and the rows must stay as they
        // were.
        for (int column : {0, 4}) {
            tvtest::ScriptedInteraction ui;
            const Rows before = content(wnd);
            select(t, 2, column, column);
            TV_TRIGGER(edit->pasteAction);
            QCOMPARE(ui.messageTexts(),
                     QStringList{QStringLiteral("Paste into the Reg Name, Type or Scale column.")});
            QCOMPARE(content(wnd), before);
        }
    }

    // Redo after the Undo of a paste longer than the table holds pastes the same rows
    // again, wherever the user clicked in between.
    void redoOfAFullPaste()
    {
        ActionEdit *edit = window().actionEdit();
        monitorTableWnd *wnd = newTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        QStringList clip;
        // The loop runs up to and including the bound, which gives one line more than the table
        // may hold. The remainder keeps the register numbers at 7999 or below.
        for (int i = 0; i <= tvmonitor::kMaxTableRows; ++i)
            clip << QStringLiteral("D%1").arg(i % 8000);
        QApplication::clipboard()->setText(clip.join('\n'));
        select(t, 0, 1, 1);
        {
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(edit->pasteAction);
            // The line too many brings up one message, but the paste is still made as far as the
            // table can grow.
            QCOMPARE(ui.messageTexts().size(), 1);
        }
        QCOMPARE(t->rowCount(), tvmonitor::kMaxTableRows);
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(t->rowCount(), 30);
        QCOMPARE(text(t, 0, 1), QString());
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                          t->visualItemRect(t->item(3, 1)).center());
        TV_TRIGGER(edit->redoAction);
        QCOMPARE(t->rowCount(), tvmonitor::kMaxTableRows);
        QCOMPARE(text(t, 0, 1), QStringLiteral("D0"));
        // The last row holds line kMaxTableRows - 1, counted from 0. D3999 there fits a bound of
        // 4000 rows and has to be changed along with it.
        QCOMPARE(text(t, tvmonitor::kMaxTableRows - 1, 1), QStringLiteral("D3999"));
        QVERIFY(inStep(wnd));
    }
    // An import into a table that is not in use leaves the Edit menu to the table in use;
    // back in the imported table, Undo takes the import back.
    void editMenuFollowsTheTableInUse()
    {
        MainWindow &w = window();
        ActionEdit *edit = w.actionEdit();
        monitorTableWnd *first = newTable();
        QVERIFY(first);
        typeCell(first->view()->table(), 0, 1, QStringLiteral("D1"));
        monitorTableWnd *second = newTable(QStringLiteral("MonitorTable_2"));
        QVERIFY(second);
        TV_TRY_VERIFY(w.middleWin()->currentSubWindow() == second);
        QTableWidget *t = second->view()->table();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                          t->visualItemRect(t->item(0, 1)).center());
        // The first table has a step to undo and this one has none, so a disabled Undo shows that
        // the menu now looks at the second table.
        QVERIFY(!edit->undoAction->isEnabled());

        QList<QStringList> lines;
        for (int i = 0; i < 5; ++i)
            lines << QStringList{QStringLiteral("h")};
        lines << QStringList{"D9", "WORD", "Decimal"} << QStringList{QString()};
        // The rows are given to the first table directly while the second is in use. Five lines
        // before and one after the data leave a single row.
        first->importCsvLines(lines);
        QCOMPARE(first->view()->table()->rowCount(), 1);
        QVERIFY(!edit->undoAction->isEnabled());
        QVERIFY(!edit->redoAction->isEnabled());

        QTableWidget *f = first->view()->table();
        w.middleWin()->setActiveSubWindow(first);
        QTest::mouseClick(f->viewport(), Qt::LeftButton, {},
                          f->visualItemRect(f->item(0, 1)).center());
        QVERIFY(edit->undoAction->isEnabled());
        // The first table has two kinds of steps behind it, the typed register and the import. One
        // Undo takes back the later one: the 30 rows return with D1 still in row 0.
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(f->rowCount(), 30);
        QCOMPARE(text(f, 0, 1), QStringLiteral("D1"));
    }
};
TV_TEST_CLASS(TestMonitorTableEditing)

#include "tst_monitortable.moc"
