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
#include "scriptedinteraction.h"
#include "symbolwnd.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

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
    QVERIFY(item);
    ui.answerMenu(entry);
    if (!file.isEmpty())
        ui.answerText(file);
    view->scrollTo(item->index());
    emit view->customContextMenuRequested(view->visualRect(item->index()).center());
}

QString text(QTableWidget *t, int row, int column)
{
    const QTableWidgetItem *item = t->item(row, column);
    return item ? item->text() : QString();
}

// The cell editor the first key opened.
QLineEdit *openEditor(QTableWidget *table)
{
    for (QLineEdit *e : table->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            return e;
    return nullptr;
}

void typeCell(QTableWidget *t, int row, int column, const QString &typed)
{
    t->scrollToItem(t->item(row, column));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      t->visualItemRect(t->item(row, column)).center());
    t->setFocus();
    QTest::keyClick(t, typed.at(0).toLatin1());
    QLineEdit *editor = openEditor(t);
    QVERIFY(editor);
    QTest::keyClicks(editor, typed.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the text once the key press is through.
    QPointer<QLineEdit> open(editor);
    TV_TRY_VERIFY(!open || !open->isVisible());
}

void select(QTableWidget *t, int row, int firstColumn, int lastColumn, int lastRow = -1)
{
    t->clearSelection();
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
        QString record = QStringLiteral("no record");
        if (r < rows.size() && !rows.at(r).valid) {
            // An unresolved row's number and prefix mean nothing.
            record = QStringLiteral("%1 %2 %3 invalid")
                         .arg(rows.at(r).reg)
                         .arg(rows.at(r).type)
                         .arg(rows.at(r).radix);
        } else if (r < rows.size()) {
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
    if (rows.size() != t->rowCount())
        out << QStringLiteral("%1 records").arg(rows.size());
    return out;
}

} // namespace

class TestMonitorTableEditing : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_folder;

    MainWindow &window() { return m_shell->window(); }

    monitorTableWnd *newTable()
    {
        MainWindow &w = window();
        {
            tvtest::ScriptedInteraction ui;
            rightClickTree(w, QStringLiteral("Component Monitoring Table"),
                           QStringLiteral("Insert Monitor Table"), ui);
        }
        ProjectTreeView *view = w.projectTreeDock()->getTreeView();
        QStandardItem *item = findTreeItem(w, QStringLiteral("MonitorTable_1"));
        if (!item)
            return nullptr;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(item->index()).center());
        return qobject_cast<monitorTableWnd *>(
            w.middleWin()->findWnd(WND_MONITOR, QStringLiteral("MonitorTable_1")));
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
        QVERIFY(QTest::qWaitForWindowActive(&m_shell->window()));
        m_folder = m_shell->home().path("projects");
        QDir().mkpath(m_folder);
        QVERIFY(m_shell->newThroughFileMenu(m_folder, QStringLiteral("Tab")));
    }
    void cleanup() { m_shell.reset(); }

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
        TV_TRIGGER(edit->undoAction);

        // Delete Row of D4, undone: the row is back, resolved again.
        t->setCurrentCell(4, 1);
        TV_TRIGGER(edit->delRowAction);
        QCOMPARE(t->rowCount(), 29);
        QCOMPARE(text(t, 4, 1), QString());
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(text(t, 4, 1), QStringLiteral("D4"));
        QVERIFY(wnd->view()->rows().at(4).valid);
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
    void undoRedoGiveBackWholeRows()
    {
        QFETCH(QString, command);
        ActionEdit *edit = window().actionEdit();
        monitorTableWnd *wnd = newTable();
        QVERIFY(wnd);
        QTableWidget *t = wnd->view()->table();
        typeCell(t, 1, 1, QStringLiteral("D10"));
        typeCell(t, 2, 1, QStringLiteral("Y10"));
        typeCell(t, 3, 1, QStringLiteral("K4M0"));
        typeCell(t, 4, 1, QStringLiteral("M5"));
        const QStringList before = tableState(wnd);
        for (int r = 1; r <= 4; ++r)
            QVERIFY2(wnd->view()->rows().at(r).valid, qPrintable(before.at(r)));

        if (command == QLatin1String("insertRow")) {
            select(t, 2, 1, 1);
            TV_TRIGGER(edit->insertRowAction);
        } else if (command == QLatin1String("delRow")) {
            select(t, 2, 1, 1);
            TV_TRIGGER(edit->delRowAction);
        } else if (command == QLatin1String("delRows")) {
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
            QApplication::clipboard()->setText(QStringLiteral("D40\nD41\nD42"));
            select(t, t->rowCount() - 1, 1, 1);
            TV_TRIGGER(edit->pasteAction);
        }
        const QStringList after = tableState(wnd);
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
        select(t, 0, 1, 1);
        TV_TRIGGER(edit->pasteAction);
        QCOMPARE(text(t, 0, 1), QStringLiteral("D0"));
        QCOMPARE(text(t, 0, 3), QStringLiteral("Hexadecimal"));
        QCOMPARE(text(t, 1, 1), QStringLiteral("M5"));
        QCOMPARE(text(t, 1, 2), QStringLiteral("BIT"));
        QCOMPARE(text(t, 2, 1), QStringLiteral("D9"));
        QCOMPARE(text(t, 2, 2), QStringLiteral("WORD"));
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(text(t, 0, 1), QString());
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
        while (t->rowCount() > tableRows) {
            t->setCurrentCell(t->rowCount() - 1, 1);
            TV_TRIGGER(edit->delRowAction);
        }
        QCOMPARE(t->rowCount(), tableRows);
        const QStringList before = tableState(wnd);
        QStringList clip;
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
        typeCell(t, 0, 1, QStringLiteral("Y7"));
        t->setCurrentCell(0, 1);
        t->setFocus();
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(text(t, 1, 1), QStringLiteral("Y10"));
        QCOMPARE(text(t, 1, 2), QStringLiteral("BIT"));
        QCOMPARE(t->currentRow(), 1);
        typeCell(t, 2, 1, QStringLiteral("C199"));
        t->setCurrentCell(2, 1);
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(text(t, 3, 1), QStringLiteral("C200"));
        QCOMPARE(text(t, 3, 2), QStringLiteral("DWORD"));
        QVERIFY(wnd->view()->rows().at(3).valid);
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
};
TV_TEST_CLASS(TestMonitorTableEditing)

#include "tst_monitortable.moc"
