// The symbol table window inside the running program: opened from the project tree,
// cells typed through the in-cell editors, and the table back after File > Save and
// reopening.
#include "shellfixture.h"

#include "actionedit.h"
#include "actionfile.h"
#include "actiongroups.h"
#include "findinsdlg.h"
#include "inputwidgets.h"
#include "ladderdata.h"
#include "mainwindow.h"
#include "menufile.h"
#include "optionsetdlg.h"
#include "middlewin.h"
#include "programtableview.h"
#include "programtextedit.h"
#include "programwnd.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "symboltableitemdelegate.h"
#include "symboltablemodel.h"
#include "symboltableview.h"
#include "symbolwnd.h"
#include "tablecsv.h"
#include "temphome.h"
#include "transfersources.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCodec>
#include <QTimer>

#include <algorithm>
#include <random>

namespace symwin {

void showWindow(MainWindow &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// A left click on the project tree's item of that text.
void clickTreeItem(MainWindow &w, const QString &text)
{
    ProjectTreeView *view = w.projectTreeDock()->getTreeView();
    const QList<QStandardItem *> items =
        reinterpret_cast<QStandardItemModel *>(view->getModel())
            ->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!items.isEmpty());
    const QModelIndex at = items.first()->index();
    view->scrollTo(at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
}

symbolWnd *symbols(MainWindow &w, const QString &name)
{
    return qobject_cast<symbolWnd *>(w.middleWin()->findWnd(WND_SYMBOL, name));
}

// A right click on the table's cell: the Edit menu pops up, and the test picks the
// action from it as a user would (highlight, Return).
void rightClickAndChoose(QAbstractItemView *view, const QModelIndex &at, QAction *action,
                         bool *chosen)
{
    // The Edit menu pops up through the interaction seam; the entry is answered by its text.
    tvtest::ScriptedInteraction ui;
    ui.answerMenu(action->text());
    bool triggered = false;
    QMetaObject::Connection c =
        QObject::connect(action, &QAction::triggered, [&triggered] { triggered = true; });
    const QPoint pos = view->visualRect(at).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view->viewport(), &event);
    QObject::disconnect(c);
    const bool popped = std::any_of(ui.shown().begin(), ui.shown().end(),
                                    [](const auto &s) { return s.call == QLatin1String("menu"); });
    *chosen = triggered && popped && ui.pendingAnswers() == 0;
}

// A right click on the tree item with the entry chosen from its menu and the file
// dialog that follows answered with file.
void chooseTreeEntry(MainWindow &w, tvtest::ScriptedInteraction &ui, const QString &item,
                     const QString &entry, const QString &file)
{
    ProjectTreeView *view = w.projectTreeDock()->getTreeView();
    const QList<QStandardItem *> items =
        reinterpret_cast<QStandardItemModel *>(view->getModel())
            ->findItems(item, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!items.isEmpty());
    const QModelIndex at = items.first()->index();
    view->scrollTo(at);
    view->setCurrentIndex(at);
    ui.answerMenu(entry);
    ui.answerText(file);
    emit view->customContextMenuRequested(view->visualRect(at).center());
}

// Every row of the table: its texts and whether each is valid.
QStringList tableState(const symbolTableViewModel *m)
{
    QStringList out;
    const QList<SymbolTableRow *> *rows = m->rowList();
    for (int r = 0; r < m->rowCount(); ++r) {
        const SymbolTableRow *row = rows && r < rows->size() ? rows->at(r) : nullptr;
        out << (row ? QStringLiteral("%1|%2|%3 {%4 %5}")
                          .arg(row->symbol(), row->address(), row->note())
                          .arg(row->symbolValid)
                          .arg(row->addressValid)
                    : QStringLiteral("no record"));
    }
    return out;
}

// The texts of every row: symbol, address, note.
QList<QStringList> tableTexts(const symbolTableViewModel *m)
{
    QList<QStringList> rows;
    for (int r = 0; r < m->rowCount(); ++r)
        rows << QStringList{m->cellText(r, 0), m->cellText(r, 1), m->cellText(r, 2)};
    return rows;
}

// The first row where two tables differ, and its texts in each.
QString firstDifference(const QList<QStringList> &got, const QList<QStringList> &want)
{
    for (int r = 0; r < qMax(got.size(), want.size()); ++r)
        if (got.value(r) != want.value(r))
            return QStringLiteral("row %1: got %2, want %3")
                .arg(r)
                .arg(got.value(r).join(QLatin1Char('|')), want.value(r).join(QLatin1Char('|')));
    return QString();
}

QString showRows(const QList<QStringList> &rows)
{
    // The rows the edits reach, by their symbols and notes (the special registers
    // below them carry long notes of their own).
    QStringList out;
    for (int r = 0; r < qMin(rows.size(), 18); ++r)
        out << QStringLiteral("%1:%2|%3|%4")
                   .arg(r)
                   .arg(rows.at(r).at(0), rows.at(r).at(1), rows.at(r).at(2).left(8));
    return QStringLiteral("%1 rows ").arg(rows.size()) + out.join(QLatin1Char(' '));
}

void pressButton(QWidget *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == text && b->isVisible()) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no button %1").arg(text)));
}

} // namespace symwin

using namespace symwin;

// The set-up the symbol window tests share: a fresh main window and project for each
// function.
class SymbolWindowCase : public QObject
{
    Q_OBJECT

protected:
    // A symbol of the global table, in a new row below the special registers, used by the
    // program MAIN.
    struct UsedSymbol
    {
        QString table = QStringLiteral("GlobalSymbol");
        symbolWnd *window = nullptr;
        symbolTableView *view = nullptr;
        programWnd *program = nullptr;
        int row = -1;
        // The program's first LD line, blanks simplified.
        QString firstLine() const
        {
            QStringList lines;
            program->exportProgram(lines);
            for (const QString &line : qAsConst(lines))
                if (line.simplified().startsWith(QLatin1String("LD ")))
                    return line.simplified();
            return QString();
        }
        // The program's lines, blanks simplified.
        QString programText() const
        {
            QStringList lines;
            program->exportProgram(lines);
            return lines.join(QLatin1Char('\n')).simplified();
        }
    };
    // The main window shown, the project opened through the File menu and the global
    // table opened by a click on its tree item.
    symbolWnd *openGlobalTable()
    {
        MainWindow &w = m_shell->window();
        symwin::showWindow(w);
        if (QTest::currentTestFailed() ||
            !QTest::qVerify(m_shell->openThroughFileMenu(m_path),
                            "m_shell->openThroughFileMenu(m_path)", "", __FILE__, __LINE__))
            return nullptr;
        const QString table = QStringLiteral("GlobalSymbol");
        clickTreeItem(w, table);
        symbolWnd *s = symbols(w, table);
        if (!QTest::qVerify(s && s->tableView(), "s && s->tableView()", "", __FILE__, __LINE__))
            return nullptr;
        return s;
    }
    // Down on the table's last row appends an empty row; its index, or -1.
    static int appendRowByDown(symbolWnd *s)
    {
        symbolTableView *view = s->tableView();
        const int r = view->tableModel()->rowCount();
        view->setFocus();
        s->toEndPosAll();
        QTest::keyClick(view, Qt::Key_Down);
        if (!QTest::qCompare(view->tableModel()->rowCount(), r + 1,
                             "view->tableModel()->rowCount()", "r + 1", __FILE__, __LINE__))
            return -1;
        return r;
    }
    // Return on a cell opens its editor: the editor when it shows, else null.
    static WLineEdit *openCellEditor(symbolTableView *view, int row, int column)
    {
        view->setCurrentIndex(view->tableModel()->index(row, column));
        QTest::keyClick(view, Qt::Key_Return);
        WLineEdit *editor = view->delegate()->editorOf(column);
        return editor && editor->isVisible() ? editor : nullptr;
    }
    // Return opens the cell's editor, the text replaces what it holds, Return commits it.
    static void typeIntoCell(symbolTableView *view, int row, int column, const QString &text,
                             const QString &what = QString())
    {
        WLineEdit *editor = openCellEditor(view, row, column);
        QVERIFY2(editor, qPrintable(what));
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    void openWithUsedSymbol(const QString &symbol, const QString &address,
                            const QStringList &program, UsedSymbol &u)
    {
        MainWindow &w = m_shell->window();
        u.window = openGlobalTable();
        QVERIFY(u.window);
        u.view = u.window->tableView();
        u.row = appendRowByDown(u.window);
        QVERIFY(u.row >= 0);
        u.view->editContent(u.row, 0, symbol);
        u.view->editContent(u.row, 1, address);
        u.program = qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, "MAIN"));
        QVERIFY(u.program);
        QCOMPARE(u.program->importProgram(0, QString(), program), QString());
        clickTreeItem(w, u.table);
        QApplication::setActiveWindow(&w);
        u.view->setFocus();
    }
    // START = X0, used by MAIN's LD START and OUT Y0; false when a step failed.
    bool openWithStartUsed(UsedSymbol &u)
    {
        openWithUsedSymbol(QStringLiteral("START"), QStringLiteral("X0"), {"LD START", "OUT Y0"},
                           u);
        return !QTest::currentTestFailed();
    }
    // STOP = X1 in the row below the used symbol, used by MAIN beside it.
    void addSecondUsedSymbol(UsedSymbol &u)
    {
        symbolTableViewModel *m = u.view->tableModel();
        QTest::keyClick(u.view, Qt::Key_Down);
        QCOMPARE(m->rowCount(), u.row + 2);
        u.view->editContent(u.row + 1, 0, QStringLiteral("STOP"));
        u.view->editContent(u.row + 1, 1, QStringLiteral("X1"));
        QCOMPARE(u.program->importProgram(0, QString(), {"LD START", "ANI STOP", "OUT Y0"}),
                 QString());
    }
    // Edit > Replace opens the find dialog; the texts go in and Replace (at the current
    // cell) or Replace All is pressed. Find type 1 matches whole cells, type 3 parts.
    void replaceThroughDialog(MainWindow &w, int findType, const QString &from, const QString &to,
                              bool all)
    {
        QVERIFY(w.actionEdit()->replaceAction->isEnabled());
        TV_TRIGGER(w.actionEdit()->replaceAction);
        auto *find = qobject_cast<findInsDlg *>(w.middleWin()->findDialog());
        QVERIFY(find && find->isVisible());
        find->setFindPlace(1);
        find->setFindDirection(2);
        find->setLoopLookup(true);
        find->setCaseSensitive(true);
        find->setWholeMatching(false);
        find->setFindType(findType);
        find->setFindText(from);
        find->setReplaceText(to);
        pressButton(find, all ? QStringLiteral("Replace All") : QStringLiteral("Replace"));
        find->hide();
    }

    // The symbol renamed by typing its cell, as a user does.
    void typeSymbol(UsedSymbol &u, const QString &name)
    {
        symbolTableView *view = u.view;
        symbolTableViewModel *m = view->tableModel();
        QApplication::setActiveWindow(&m_shell->window());
        view->setFocus();
        view->setCurrentIndex(m->index(u.row, 0));
        QTest::keyClick(view, Qt::Key_Space);
        WLineEdit *editor = view->delegate()->editorOf(0);
        QVERIFY(editor->isVisible());
        editor->selectAll();
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(m->cellText(u.row, 0), name);
    }

    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_path;

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerSymbolWindow();
    }
    void cleanupTestCase()
    {
        MiddleWin::setWndFactory(WND_PROGRAM, {});
        MiddleWin::setWndFactory(WND_SYMBOL, {});
    }
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Line.tvp");
        QVERIFY(shelltest::makeProject(m_path));
    }
    void cleanup() { m_shell.reset(); }
};

class TestSymbolWindow : public SymbolWindowCase
{
    Q_OBJECT

private slots:
    // A click on a column title while a cell is being typed into sorts the table with the
    // typed text in it: the text is committed first, as a click elsewhere commits it.
    void typedTextKeptThroughASortClick_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("symbol") << 0 << "lamp_1"
                                << "lamp_1";
        QTest::newRow("address") << 1 << "m100"
                                 << "M100";
        QTest::newRow("note") << 2 << "start button"
                              << "start button";
    }
    void typedTextKeptThroughASortClick()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        symbolWnd *s = openGlobalTable();
        QVERIFY(s);
        symbolTableView *view = s->tableView();
        symbolTableViewModel *m = view->tableModel();
        const int r = appendRowByDown(s);
        QVERIFY(r >= 0);
        WLineEdit *editor = openCellEditor(view, r, column);
        QVERIFY(editor);
        QTest::keyClicks(editor, typed);
        QHeaderView *header = view->horizontalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
        QVERIFY(!editor->isVisible());
        int found = 0;
        for (int row = 0; row < m->rowCount(); ++row)
            found += m->cellText(row, column) == kept;
        QCOMPARE(found, 1);
        QVERIFY(view->undoStack()->canUndo());
    }

    // The Edit toolbar's Insert Row and Delete Row, clicked while a cell is being typed
    // into (the click leaves the editor its focus): the typed text goes into the row it
    // was typed for first, then the row command runs; undo takes the two back in turn.
    void typedTextKeptThroughARowCommand_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("insert");
        QTest::newRow("symbol, insert") << 0 << "lamp_2"
                                        << "lamp_2" << true;
        QTest::newRow("address, insert") << 1 << "m7"
                                         << "M7" << true;
        QTest::newRow("note, insert") << 2 << "pump on"
                                      << "pump on" << true;
        QTest::newRow("note, delete") << 2 << "pump on"
                                      << "pump on" << false;
    }
    void typedTextKeptThroughARowCommand()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, insert);
        MainWindow &w = m_shell->window();
        symbolWnd *s = openGlobalTable();
        QVERIFY(s);
        symbolTableView *view = s->tableView();
        symbolTableViewModel *m = view->tableModel();
        const int r = appendRowByDown(s);
        QVERIFY(r >= 0);
        QTest::keyClick(view, Qt::Key_Down); // a row below it to delete
        const int rows = m->rowCount();
        QCOMPARE(rows, r + 2);
        WLineEdit *editor = openCellEditor(view, r, column);
        QVERIFY(editor);
        QTest::keyClicks(editor, typed);
        QAction *command = insert ? w.actionEdit()->insertRowAction : w.actionEdit()->delRowAction;
        QWidget *button = w.editToolBar()->widgetForAction(command);
        QVERIFY(button && button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(m->rowCount(), insert ? rows + 1 : rows - 1);
        QVERIFY(!editor->isVisible());
        // A click on another cell commits nothing more.
        const QRect other = view->visualRect(m->index(0, column == 2 ? 1 : 2));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, other.center());
        if (insert) {
            QCOMPARE(m->cellText(r + 1, column), kept);
            QCOMPARE(m->cellText(r, column), QString());
        } else {
            QCOMPARE(m->cellText(r, column), QString()); // the row below, moved up
        }
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(m->rowCount(), rows);
        QCOMPARE(m->cellText(r, column), kept);
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(m->cellText(r, column), QString());
        QCOMPARE(m->cellText(r + 1, column), QString());
    }

    // A note typed and not yet committed when Ctrl+S is pressed (the shortcut leaves the
    // editor open) is saved; typed again and the window closed from its title bar (no
    // focus change either), the close asks whether to save instead of dropping it.
    void typedTextSavedByCtrlSAndAskedOnClose()
    {
        MainWindow &w = m_shell->window();
        const QString table = QStringLiteral("GlobalSymbol");
        symbolWnd *s = openGlobalTable();
        QVERIFY(s);
        symbolTableView *view = s->tableView();
        const int r = appendRowByDown(s);
        QVERIFY(r >= 0);
        WLineEdit *editor = openCellEditor(view, r, 2);
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("pump on"));
        TV_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor));
        QVERIFY(w.actionFile()->saveAction()->isEnabled());
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(view->tableModel()->cellText(r, 2), QStringLiteral("pump on"));
        QVERIFY(!w.menuFile()->isSaveEnabled());

        // Typed again, and the main window closed: the question comes, No drops it.
        view->setCurrentIndex(view->tableModel()->index(r, 2));
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(editor->isVisible());
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("pump off"));
        {
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::No);
            QVERIFY(w.close());
            QCOMPARE(ui.messageTexts(), QStringList{"Whether to save the current project?"});
        }
        QVERIFY(!project::instance());
        symwin::showWindow(w);
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        clickTreeItem(w, table);
        s = symbols(w, table);
        QVERIFY(s && s->tableView());
        QCOMPARE(s->tableView()->tableModel()->cellText(r, 2), QStringLiteral("pump on"));
    }

    // m, 1, 0, 0, Return in an address cell commits M100 and moves to the note; the
    // note and a symbol typed the same way survive File > Save and reopening.
    void typedCellsSavedAndReopened()
    {
        MainWindow &w = m_shell->window();
        const QString table = QStringLiteral("GlobalSymbol");
        symbolWnd *s = openGlobalTable();
        QVERIFY(s);
        TV_TRY_COMPARE(w.middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(s));
        symbolTableView *view = s->tableView();
        QVERIFY(view);
        // The global table starts with the special registers; Down on its last row
        // appends the empty row the test types into.
        QVERIFY(view->tableModel()->rowCount() > 0);
        const int r = appendRowByDown(s);
        QVERIFY(r >= 0);
        QCOMPARE(view->currentIndex(), view->tableModel()->index(r, 0));

        view->setCurrentIndex(view->tableModel()->index(r, 1));
        QTest::keyClicks(view, QStringLiteral("m"));
        QVERIFY(view->delegate()->editorOf(1)->isVisible());
        QCOMPARE(view->delegate()->editorOf(1)->text(), QStringLiteral("m"));
        QTest::keyClicks(view->delegate()->editorOf(1), QStringLiteral("100"));
        QTest::keyClick(view->delegate()->editorOf(1), Qt::Key_Return);
        QCOMPARE(view->tableModel()->cellText(r, 1), QStringLiteral("M100"));
        QVERIFY(!view->delegate()->editorOf(1)->isVisible());
        QCOMPARE(view->currentIndex(), view->tableModel()->index(r, 2));

        // Return on the note opens its editor; Return again on the last row commits
        // and stays on the note.
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(view->delegate()->editorOf(2)->isVisible());
        QTest::keyClicks(view->delegate()->editorOf(2), QStringLiteral("start button"));
        QTest::keyClick(view->delegate()->editorOf(2), Qt::Key_Return);
        QCOMPARE(view->currentIndex(), view->tableModel()->index(r, 2));
        view->setCurrentIndex(view->tableModel()->index(r, 0));
        // The first key opens the editor; the rest go to it, as they would with focus.
        // Ten bytes, the most an RZ30 symbol takes.
        QTest::keyClick(view, Qt::Key_Space);
        QTest::keyClicks(view->delegate()->editorOf(0), QStringLiteral(" m1   on "));
        QTest::keyClick(view->delegate()->editorOf(0), Qt::Key_Return);
        QCOMPARE(view->tableModel()->cellText(r, 0), QStringLiteral("m1_on"));

        // Undo takes the edits back one by one, redo brings them again.
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(view->tableModel()->cellText(r, 0), QString());
        TV_TRIGGER(w.actionEdit()->redoAction);
        QCOMPARE(view->tableModel()->cellText(r, 0), QStringLiteral("m1_on"));

        tvtest::ScriptedInteraction ui;
        TV_TRIGGER(w.actionFile()->saveAction());
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(!symbols(w, table));

        QVERIFY(m_shell->openThroughFileMenu(m_path));
        clickTreeItem(w, table);
        s = symbols(w, table);
        QVERIFY(s && s->tableView());
        symbolTableViewModel *m = s->tableView()->tableModel();
        QCOMPARE(m->cellText(r, 0), QStringLiteral("m1_on"));
        QCOMPARE(m->cellText(r, 1), QStringLiteral("M100"));
        QCOMPARE(m->cellText(r, 2), QStringLiteral("start button"));
        QCOMPARE(s->noteOf(QStringLiteral("m100")), QStringLiteral("start button"));
    }

    // A new project's global table starts with its model's special registers, and the
    // editors' element notes are read from it.
    void newGlobalTableHoldsTheModelsRegisters_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("last");
        QTest::newRow("RZ20") << "RZ20" << 487 << "SD8511";
        QTest::newRow("QV30") << "QV30-32" << 346 << "SD8439";
        QTest::newRow("RZ50") << "RZ50/60TD" << 346 << "SD8439";
    }
    void newGlobalTableHoldsTheModelsRegisters()
    {
        QFETCH(QString, model);
        QFETCH(int, rows);
        QFETCH(QString, last);
        MainWindow &w = m_shell->window();
        symwin::showWindow(w);
        const QString path = m_shell->home().path("projects/Registers.tvp");
        QVERIFY(shelltest::makeProject(path, QString(), QStringLiteral("0"),
                                       {QStringLiteral("MAIN")}, model));
        QVERIFY(m_shell->openThroughFileMenu(path));
        clickTreeItem(w, QStringLiteral("GlobalSymbol"));
        symbolWnd *s = symbols(w, QStringLiteral("GlobalSymbol"));
        QVERIFY(s && s->tableView());
        const symbolTableViewModel *m = s->tableView()->tableModel();
        QCOMPARE(m->rowCount(), rows);
        QCOMPARE(m->cellText(0, 1), QStringLiteral("SM8000"));
        QCOMPARE(m->cellText(rows - 1, 1), last);
        QCOMPARE(w.middleWin()->noteOf(QStringLiteral("SM8013")), QString::fromUtf8("1s时钟"));
    }

    // The status bar's cursor position of a table keeps its form through a language
    // switch: a symbol table's cell in an RZ50 project has no network to name.
    void tablePositionKeptThroughALanguageSwitch_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("RZ30") << "RZ30";
        QTest::newRow("RZ50") << "RZ50/60TD";
    }
    void tablePositionKeptThroughALanguageSwitch()
    {
        QFETCH(QString, model);
        MainWindow &w = m_shell->window();
        symwin::showWindow(w);
        const QString path = m_shell->home().path("projects/Position.tvp");
        QVERIFY(shelltest::makeProject(path, QString(), QStringLiteral("0"),
                                       {QStringLiteral("MAIN")}, model));
        QVERIFY(m_shell->openThroughFileMenu(path));
        clickTreeItem(w, QStringLiteral("GlobalSymbol"));
        symbolWnd *s = symbols(w, QStringLiteral("GlobalSymbol"));
        QVERIFY(s && s->tableView());
        symbolTableView *view = s->tableView();
        const QModelIndex cell = view->tableModel()->index(2, 1);
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        TV_TRY_COMPARE(w.statusTexts().at(5), QStringLiteral("Row: 2, Column: 1"));
        const QString steps = w.statusTexts().at(4);
        for (int language : {1, 0}) {
            QVERIFY(shelltest::chooseLanguage(w, language));
            QCOMPARE(w.statusTexts().at(5), language == 0
                                                ? QStringLiteral("Row: 2, Column: 1")
                                                : w.tr("Row: %1, Column: %2").arg(2).arg(1));
        }
        QCOMPARE(w.statusTexts().at(4), steps);
    }

    // Copy of (0,0), (0,2), (1,1) gives the cells in rows and fields; a paste wider
    // than the table is refused and changes nothing.
    void copyAndRefusedPaste()
    {
        MainWindow &w = m_shell->window();
        symbolWnd *s = openGlobalTable();
        QVERIFY(s);
        symbolTableView *view = s->tableView();
        symbolTableViewModel *m = view->tableModel();
        m->updateContent(0, 0, QStringLiteral("A1"));
        m->updateContent(0, 1, QStringLiteral("X0"));
        m->updateContent(0, 2, QStringLiteral("first"));
        m->updateContent(1, 1, QStringLiteral("Y0"));
        QItemSelectionModel *sel = view->selectionModel();
        sel->clearSelection();
        for (const QPoint &cell : {QPoint(0, 0), QPoint(2, 0), QPoint(1, 1)})
            sel->select(m->index(cell.y(), cell.x()), QItemSelectionModel::Select);
        TV_TRIGGER(w.actionEdit()->copyAction);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("A1\tfirst\nY0"));

        QApplication::clipboard()->setText(QStringLiteral("a\tb\tc\td"));
        view->setCurrentIndex(m->index(5, 0));
        tvtest::ScriptedInteraction ui;
        TV_TRIGGER(w.actionEdit()->pasteAction);
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(m->cellText(5, 0), QString());
        QVERIFY(!view->undoStack()->canUndo());

        // Pasted at (3, 0), the copied address would become the symbol of row 4: a name
        // that reads as a device refuses the paste whole, and the user is told.
        QApplication::clipboard()->setText(QStringLiteral("A1\tfirst\nY0"));
        view->setCurrentIndex(m->index(3, 0));
        TV_TRIGGER(w.actionEdit()->pasteAction);
        QCOMPARE(ui.shown().size(), 2);
        QVERIFY2(ui.messageTexts().last().startsWith("\"Y0\" cannot be a symbol name"),
                 qPrintable(ui.messageTexts().last()));
        QCOMPARE(m->cellText(3, 0), QString());
        QVERIFY(!view->undoStack()->canUndo());
        // Pasted at (3, 0): two fields into row 3, the third cell into row 4 (a name row 0
        // does not hold already).
        QApplication::clipboard()->setText(QStringLiteral("A2\tfirst\nLamp"));
        TV_TRIGGER(w.actionEdit()->pasteAction);
        QCOMPARE(m->cellText(3, 0), QStringLiteral("A2"));
        QCOMPARE(m->cellText(3, 1), QStringLiteral("FIRST"));
        QCOMPARE(m->cellText(4, 0), QStringLiteral("Lamp"));
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(m->cellText(3, 0), QString());
        QCOMPARE(m->cellText(4, 0), QString());
    }

    // Insert Row and Delete Row from the Edit menu undo and redo; Cut with nothing
    // selected leaves every cell alone (the buffer holds an earlier copy's cells).
    void rowCommandsUndo()
    {
        MainWindow &w = m_shell->window();
        symbolWnd *s = openGlobalTable();
        QVERIFY(s);
        symbolTableView *view = s->tableView();
        symbolTableViewModel *m = view->tableModel();
        const int rows = m->rowCount();
        QVERIFY(rows > 4);
        const QString row3 = m->cellText(3, 1);
        const QString row4 = m->cellText(4, 1);
        ActionEdit *e = w.actionEdit();

        view->setCurrentIndex(m->index(3, 1));
        TV_TRIGGER(e->insertRowAction);
        QCOMPARE(m->rowCount(), rows + 1);
        QCOMPARE(m->cellText(3, 1), QString());
        QCOMPARE(m->cellText(4, 1), row3);
        TV_TRIGGER(e->undoAction);
        QCOMPARE(m->rowCount(), rows);
        QCOMPARE(m->cellText(3, 1), row3);
        QCOMPARE(view->currentIndex(), m->index(3, 1));

        view->setCurrentIndex(m->index(3, 2));
        TV_TRIGGER(e->delRowAction);
        QCOMPARE(m->rowCount(), rows - 1);
        QCOMPARE(m->cellText(3, 1), row4);
        TV_TRIGGER(e->undoAction);
        QCOMPARE(m->rowCount(), rows);
        QCOMPARE(m->cellText(3, 1), row3);
        TV_TRIGGER(e->redoAction);
        QCOMPARE(m->cellText(3, 1), row4);
        TV_TRIGGER(e->undoAction);

        view->selectionModel()->select(m->index(3, 1), QItemSelectionModel::ClearAndSelect);
        TV_TRIGGER(e->copyAction);
        view->selectionModel()->clearSelection();
        TV_TRIGGER(e->cutAction);
        QCOMPARE(m->cellText(3, 1), row3);
    }

    // A copy from a spreadsheet ends its last line with a line break (CR LF from some
    // programs): the paste fills the lines copied and leaves the row below as it was.
    void pasteEndingInALineBreak_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QStringList>("pasted"); // the rows' texts joined by |
        QTest::newRow("one line, LF") << "Stop\tX1\tstop button\n"
                                      << QStringList{"Stop|X1|stop button"};
        QTest::newRow("one line, CR LF") << "Stop\tX1\tstop button\r\n"
                                         << QStringList{"Stop|X1|stop button"};
        QTest::newRow("two lines, CR LF") << "Stop\tX1\tstop button\r\nFan\tY3\tfan\r\n"
                                          << QStringList{"Stop|X1|stop button", "Fan|Y3|fan"};
    }
    void pasteEndingInALineBreak()
    {
        QFETCH(QString, clip);
        QFETCH(QStringList, pasted);
        MainWindow &w = m_shell->window();
        symbolWnd *s = openGlobalTable();
        QVERIFY(s);
        symbolTableView *view = s->tableView();
        symbolTableViewModel *m = view->tableModel();
        const int rows = m->rowCount();
        const int below = pasted.size();
        QVERIFY(rows > below + 1);
        m->updateContent(below, 0, QStringLiteral("Lamp"));
        m->updateContent(below, 1, QStringLiteral("Y0"));
        m->updateContent(below, 2, QStringLiteral("green lamp"));
        const QStringList kept = tableTexts(m).at(below);
        QApplication::clipboard()->setText(clip);
        view->setCurrentIndex(m->index(0, 0));
        view->selectionModel()->select(m->index(0, 0), QItemSelectionModel::ClearAndSelect);
        tvtest::ScriptedInteraction ui;
        QVERIFY(tvtest::triggerAsUserOrWarn(w.actionEdit()->pasteAction));
        QCOMPARE(ui.messageTexts(), QStringList());
        for (int r = 0; r < pasted.size(); ++r)
            QCOMPARE(tableTexts(m).at(r).join(QLatin1Char('|')), pasted.at(r));
        QCOMPARE(tableTexts(m).at(below), kept);
        QCOMPARE(m->rowCount(), rows);
    }

    // Ctrl+V in an open cell editor commits the first cell of the text copied, as the
    // table's paste takes it: a CR LF line end leaves no carriage return in the cell.
    void editorPasteTakesTheFirstCell_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("kept");
        QTest::newRow("note, CR LF") << 2 << "pump on\r\nfan"
                                     << "pump on";
        QTest::newRow("note, one line with CR LF") << 2 << "pump on\r\n"
                                                   << "pump on";
        QTest::newRow("note, tab") << 2 << "pump on\tX1"
                                   << "pump on";
        QTest::newRow("symbol, CR LF") << 0 << "Pump\r\nFan"
                                       << "Pump";
    }
    void editorPasteTakesTheFirstCell()
    {
        QFETCH(int, column);
        QFETCH(QString, clip);
        QFETCH(QString, kept);
        symbolWnd *s = openGlobalTable();
        QVERIFY(s);
        symbolTableView *view = s->tableView();
        symbolTableViewModel *m = view->tableModel();
        const int r = appendRowByDown(s);
        QVERIFY(r >= 0);
        WLineEdit *editor = openCellEditor(view, r, column);
        QVERIFY(editor);
        QApplication::clipboard()->setText(clip);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!editor->isVisible());
        QCOMPARE(m->cellText(r, column), kept);
    }

    // A click on a column title reorders the rows between edits: Undo and Redo take back
    // and do again what was done to the rows the edits reached, wherever the sort has
    // moved them, and give back the order of the rows as it was at each step.
    void undoAndRedoAcrossASort_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("by symbol") << 0;
        QTest::newRow("by address") << 1;
        QTest::newRow("by note") << 2;
    }
    void undoAndRedoAcrossASort()
    {
        QFETCH(int, column);
        MainWindow &w = m_shell->window();
        symbolWnd *s = openGlobalTable();
        QVERIFY(s);
        symbolTableView *view = s->tableView();
        symbolTableViewModel *m = view->tableModel();
        const QList<QStringList> first = tableTexts(m);
        typeIntoCell(view, 0, 0, QStringLiteral("zzz_first"));
        const int r = appendRowByDown(s);
        QVERIFY(r >= 0);
        typeIntoCell(view, r, 0, QStringLiteral("aaa_lamp"));
        typeIntoCell(view, r, 1, QStringLiteral("Y7"));
        typeIntoCell(view, r, 2, QStringLiteral("aaa note"));
        const QList<QStringList> typed = tableTexts(m);
        QHeaderView *header = view->horizontalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
        const QList<QStringList> sorted = tableTexts(m);
        QVERIFY(sorted != typed);
        typeIntoCell(view, 0, 2, QStringLiteral("first row's note"));
        const QList<QStringList> last = tableTexts(m);
        ActionEdit *e = w.actionEdit();
        while (e->undoAction->isEnabled())
            TV_TRIGGER(e->undoAction);
        QCOMPARE(firstDifference(tableTexts(m), first), QString());
        while (e->redoAction->isEnabled())
            TV_TRIGGER(e->redoAction);
        QCOMPARE(firstDifference(tableTexts(m), last), QString());
    }

    // Each command of the Edit menu and a typed cell, undone, gives back every row as it
    // was (symbol, address, note, and their checks); redone, as the command left them.
    void undoRedoGiveBackWholeRows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("insert row") << "insertRow";
        QTest::newRow("delete row") << "delRow";
        QTest::newRow("cut") << "cut";
        QTest::newRow("delete") << "delete";
        QTest::newRow("paste") << "paste";
        QTest::newRow("edited note") << "edit";
    }
    void undoRedoGiveBackWholeRows()
    {
        QFETCH(QString, command);
        MainWindow &w = m_shell->window();
        symbolWnd *s = openGlobalTable();
        QVERIFY(s);
        symbolTableView *view = s->tableView();
        symbolTableViewModel *m = view->tableModel();
        m->updateContent(0, 0, QStringLiteral("Start"));
        m->updateContent(0, 1, QStringLiteral("X0"));
        m->updateContent(0, 2, QStringLiteral("start button"));
        m->updateContent(1, 0, QStringLiteral("Lamp"));
        m->updateContent(1, 1, QStringLiteral("Y0"));
        m->updateContent(1, 2, QStringLiteral("green lamp"));
        m->updateContent(2, 0, QStringLiteral("Twice"));
        m->updateContent(2, 1, QStringLiteral("X0")); // a second X0: invalid
        const QStringList before = tableState(m);
        QItemSelectionModel *sel = view->selectionModel();
        ActionEdit *e = w.actionEdit();
        if (command == QLatin1String("insertRow")) {
            view->setCurrentIndex(m->index(1, 1));
            TV_TRIGGER(e->insertRowAction);
        } else if (command == QLatin1String("delRow")) {
            view->setCurrentIndex(m->index(1, 2));
            TV_TRIGGER(e->delRowAction);
        } else if (command == QLatin1String("cut") || command == QLatin1String("delete")) {
            view->setCurrentIndex(m->index(0, 0));
            sel->clearSelection();
            for (int c = 0; c < 3; ++c)
                sel->select(m->index(0, c), QItemSelectionModel::Select);
            TV_TRIGGER(command == QLatin1String("cut") ? e->cutAction : e->deleteAction);
        } else if (command == QLatin1String("paste")) {
            QApplication::clipboard()->setText(QStringLiteral("Stop\tX1\tstop button"));
            view->setCurrentIndex(m->index(1, 0));
            sel->select(m->index(1, 0), QItemSelectionModel::ClearAndSelect);
            TV_TRIGGER(e->pasteAction);
        } else {
            view->setCurrentIndex(m->index(1, 2));
            // What the note editor commits.
            view->editContent(1, 2, QStringLiteral("red lamp"));
        }
        const QStringList after = tableState(m);
        QVERIFY(after != before);
        // Undo and Redo as the window carries them out (whether the Edit menu offers them
        // is tested with the menus).
        s->undo();
        QCOMPARE(tableState(m), before);
        s->redo();
        QCOMPARE(tableState(m), after);
        s->undo();
        QCOMPARE(tableState(m), before);
    }

    // The right click's Edit menu: Cut takes the selected cells to the clipboard and
    // empties them, Delete empties the selection; each undoes and redoes.
    void rightClickCutAndDelete()
    {
        MainWindow &w = m_shell->window();
        symbolWnd *s = openGlobalTable();
        QVERIFY(s);
        symbolTableView *view = s->tableView();
        symbolTableViewModel *m = view->tableModel();
        m->updateContent(0, 0, QStringLiteral("A1"));
        m->updateContent(0, 1, QStringLiteral("X0"));
        m->updateContent(0, 2, QStringLiteral("first"));
        m->updateContent(1, 0, QStringLiteral("B2"));
        ActionEdit *e = w.actionEdit();

        QItemSelectionModel *sel = view->selectionModel();
        sel->clearSelection();
        sel->select(m->index(0, 0), QItemSelectionModel::Select);
        sel->select(m->index(0, 2), QItemSelectionModel::Select);
        bool chosen = false;
        rightClickAndChoose(view, m->index(0, 0), e->cutAction, &chosen);
        TV_TRY_VERIFY(chosen);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("A1\tfirst"));
        QCOMPARE(m->cellText(0, 0), QString());
        QCOMPARE(m->cellText(0, 2), QString());
        QCOMPARE(m->cellText(0, 1), QStringLiteral("X0"));
        TV_TRIGGER(e->undoAction);
        QCOMPARE(m->cellText(0, 0), QStringLiteral("A1"));
        QCOMPARE(m->cellText(0, 2), QStringLiteral("first"));
        TV_TRIGGER(e->redoAction);
        QCOMPARE(m->cellText(0, 0), QString());
        TV_TRIGGER(e->undoAction);

        sel->select(m->index(1, 0), QItemSelectionModel::ClearAndSelect);
        rightClickAndChoose(view, m->index(1, 0), e->deleteAction, &chosen);
        TV_TRY_VERIFY(chosen);
        QCOMPARE(m->cellText(1, 0), QString());
        QCOMPARE(m->cellText(0, 0), QStringLiteral("A1"));
        TV_TRIGGER(e->undoAction);
        QCOMPARE(m->cellText(1, 0), QStringLiteral("B2"));
        TV_TRIGGER(e->redoAction);
        QCOMPARE(m->cellText(1, 0), QString());
    }

    // The tree's Export writes the table as a symbol CSV file; its Import reads it back
    // over later edits as one undo step. A file of another table type is refused and
    // changes nothing.
    void csvOutAndInFromTheTree()
    {
        MainWindow &w = m_shell->window();
        const QString table = QStringLiteral("GlobalSymbol");
        symbolWnd *s = openGlobalTable();
        QVERIFY(s);
        symbolTableViewModel *m = s->tableView()->tableModel();
        const int rows = m->rowCount();
        m->updateContent(0, 0, QStringLiteral("Start"));
        m->updateContent(0, 2, QString::fromUtf8("启动, 按钮"));

        const QString file = m_shell->home().path("Symbols.csv");
        {
            tvtest::ScriptedInteraction ui;
            chooseTreeEntry(w, ui, table, QStringLiteral("Export"), file);
            TV_TRY_VERIFY(QFileInfo::exists(file));
        }
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.contains("TableType:,Symbol\nSymbol,Address,Notes,\n"));
        QVERIFY(bytes.contains("\nStart,SM8000,"));
        const QString lastAddress = m->cellText(rows - 1, 1);

        s->tableView()->tableModel()->updateContent(0, 0, QStringLiteral("Other"));
        s->tableView()->editContent(1, 0, QStringLiteral("Typed"));
        QVERIFY(s->tableView()->undoStack()->canUndo());
        {
            tvtest::ScriptedInteraction ui;
            chooseTreeEntry(w, ui, table, QStringLiteral("Import"), file);
            TV_TRY_COMPARE(ui.pendingAnswers(), 0);
            TV_TRY_COMPARE(m->cellText(0, 0), QStringLiteral("Start"));
        }
        QCOMPARE(m->cellText(0, 0), QStringLiteral("Start"));
        QCOMPARE(m->cellText(0, 1), QStringLiteral("SM8000"));
        QCOMPARE(m->cellText(0, 2), QString::fromUtf8("启动, 按钮"));
        QCOMPARE(m->cellText(1, 0), QString());
        QCOMPARE(m->cellText(rows - 1, 1), lastAddress);
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(m->cellText(0, 0), QStringLiteral("Other"));
        QCOMPARE(m->cellText(1, 0), QStringLiteral("Typed"));
        QCOMPARE(m->rowCount(), rows);
        TV_TRIGGER(w.actionEdit()->redoAction);
        QCOMPARE(m->cellText(0, 0), QStringLiteral("Start"));
        QCOMPARE(m->cellText(1, 0), QString());

        // A monitor table's file: refused with the reason, the table as it was.
        const QString monitor = m_shell->home().path("Monitor.csv");
        QVERIFY(f.copy(monitor));
        QFile edit(monitor);
        QVERIFY(edit.open(QIODevice::ReadOnly));
        QByteArray other = edit.readAll();
        edit.close();
        other.replace("TableType:,Symbol", "TableType:,Monitor");
        QVERIFY(edit.open(QIODevice::WriteOnly | QIODevice::Truncate));
        edit.write(other);
        edit.close();
        m->updateContent(0, 0, QStringLiteral("Kept"));
        tvtest::ScriptedInteraction ui;
        chooseTreeEntry(w, ui, table, QStringLiteral("Import"), monitor);
        TV_TRY_COMPARE(ui.pendingAnswers(), 0);
        TV_TRY_VERIFY(!ui.messageTexts().isEmpty());
        QCOMPARE(m->cellText(0, 0), QStringLiteral("Kept"));
        QVERIFY(ui.messageTexts().contains("File type error, need symbol table file!"));
    }

    // Every character of a note comes back from the file the tree's Export wrote: the
    // 8-bit Chinese code page where it has them all (as peers read it), else UTF-8.
    void notesComeBackThroughCsv_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("eightBit");
        QTest::newRow("chinese") << QString::fromUtf8("启动, 按钮 €") << true;
        QTest::newRow("beyond GB2312") << QString::fromUtf8("Größe 5 µm, 한글 😀 启动") << false;
    }
    void notesComeBackThroughCsv()
    {
        QFETCH(QString, note);
        QFETCH(bool, eightBit);
        MainWindow &w = m_shell->window();
        const QString table = QStringLiteral("GlobalSymbol");
        symbolWnd *s = openGlobalTable();
        QVERIFY(s);
        symbolTableViewModel *m = s->tableView()->tableModel();
        m->updateContent(0, 0, QStringLiteral("Start"));
        m->updateContent(0, 2, note);
        const QString file = m_shell->home().path("Notes.csv");
        {
            tvtest::ScriptedInteraction ui;
            chooseTreeEntry(w, ui, table, QStringLiteral("Export"), file);
            TV_TRY_VERIFY(QFileInfo::exists(file));
        }
        m->updateContent(0, 2, QStringLiteral("changed"));
        tvtest::ScriptedInteraction ui;
        chooseTreeEntry(w, ui, table, QStringLiteral("Import"), file);
        TV_TRY_COMPARE(ui.pendingAnswers(), 0);
        TV_TRY_COMPARE(m->cellText(0, 2), note);
        QCOMPARE(m->cellText(0, 0), QStringLiteral("Start"));
        QVERIFY(ui.messageTexts().isEmpty());

        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), !eightBit);
        if (eightBit)
            QVERIFY(bytes.contains(QTextCodec::codecForName("GB2312")->fromUnicode(note)));
    }

    // A file without rows, empty or with the header and column titles alone, is
    // refused with a message and the table keeps its symbols.
    void fileWithoutRowsRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header and titles")
            << QByteArray("PLCType:,RZ30\nprojectName:,Line\nwriteTime:,2026-01-02 03:04:05 Fri\n"
                          "TableType:,Symbol\nSymbol,Address,Notes,\n");
    }
    void fileWithoutRowsRefused()
    {
        QFETCH(QByteArray, content);
        MainWindow &w = m_shell->window();
        const QString table = QStringLiteral("GlobalSymbol");
        symbolWnd *s = openGlobalTable();
        QVERIFY(s);
        symbolTableViewModel *m = s->tableView()->tableModel();
        m->updateContent(0, 0, QStringLiteral("Kept"));
        const int rows = m->rowCount();
        const QString file = m_shell->home().path("Empty.csv");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(content), qint64(content.size()));
        f.close();
        tvtest::ScriptedInteraction ui;
        chooseTreeEntry(w, ui, table, QStringLiteral("Import"), file);
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(
            ui.messageTexts(),
            QStringList{QStringLiteral("The file %1 holds no table rows: nothing was imported.")
                            .arg(QDir::toNativeSeparators(file))});
        QCOMPARE(m->cellText(0, 0), QStringLiteral("Kept"));
        QCOMPARE(m->rowCount(), rows);
    }

    // A file of more rows than a table takes, among them one of 16 MB of line breaks, is
    // refused naming the limit: the table keeps its symbols and its undo steps.
    void fileBeyondTheTablesRowsRefused_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("rows");
        QTest::newRow("16 MB of line breaks")
            << QByteArray(16 * 1024 * 1024 - 200, '\n') << 16 * 1024 * 1024 - 200;
        QTest::newRow("one row too many") << QByteArray("Pump,M1,,\n").repeated(100001) << 100001;
    }
    void fileBeyondTheTablesRowsRefused()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, rows);
        MainWindow &w = m_shell->window();
        const QString table = QStringLiteral("GlobalSymbol");
        symbolWnd *s = openGlobalTable();
        QVERIFY(s);
        symbolTableView *view = s->tableView();
        symbolTableViewModel *m = view->tableModel();
        view->editContent(0, 0, QStringLiteral("Kept"));
        const QList<QStringList> before = tableTexts(m);
        const int steps = view->undoStack()->count();
        const QString file = m_shell->home().path("Many.csv");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("PLCType:,RZ30\nprojectName:,Line\nwriteTime:,2026-01-02 03:04:05 Fri\n"
                "TableType:,Symbol\nSymbol,Address,Notes,\n");
        f.write(body);
        f.close();
        tvtest::ScriptedInteraction ui;
        chooseTreeEntry(w, ui, table, QStringLiteral("Import"), file);
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(ui.messageTexts(),
                 QStringList{QStringLiteral("The file %1 could not be read.\nThe file holds %2 "
                                            "rows; a table takes at most 100000.")
                                 .arg(file)
                                 .arg(rows)});
        QVERIFY(tableTexts(m) == before);
        QCOMPARE(view->undoStack()->count(), steps);
    }

    // The last row of a file counts whether a line break ends it or not; a quote that
    // is never closed is refused, naming its line, and the table keeps its symbols.
    void lastRowAndUnclosedQuote_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message"); // empty: imported
        const QByteArray head = "PLCType:,RZ30\nprojectName:,Line\nwriteTime:,2026-01-02 "
                                "03:04:05 Fri\nTableType:,Symbol\nSymbol,Address,Notes,\n";
        QTest::newRow("no final line break")
            << head + "Start,X0,button,\nLamp,Y1,\"red, left\"," << QString();
        QTest::newRow("crlf, no final line break")
            << QByteArray(head + "Start,X0,button,\nLamp,Y1,\"red, left\",").replace("\n", "\r\n")
            << QString();
        QTest::newRow("unclosed quote")
            << head + "Start,X0,\"button,\nLamp,Y1,red,\n"
            << "The file %1 could not be read.\nLine 6 opens a quoted cell that is never closed.";
    }
    void lastRowAndUnclosedQuote()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        MainWindow &w = m_shell->window();
        const QString table = QStringLiteral("GlobalSymbol");
        symbolWnd *s = openGlobalTable();
        QVERIFY(s);
        symbolTableViewModel *m = s->tableView()->tableModel();
        m->updateContent(0, 0, QStringLiteral("Kept"));
        const QString file = m_shell->home().path("Rows.csv");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(content), qint64(content.size()));
        f.close();
        tvtest::ScriptedInteraction ui;
        chooseTreeEntry(w, ui, table, QStringLiteral("Import"), file);
        QCOMPARE(ui.pendingAnswers(), 0);
        if (!message.isEmpty()) {
            QCOMPARE(ui.messageTexts(), QStringList{message.arg(file)});
            QCOMPARE(m->cellText(0, 0), QStringLiteral("Kept"));
            return;
        }
        QVERIFY(ui.messageTexts().isEmpty());
        QCOMPARE(m->cellText(0, 0), QStringLiteral("Start"));
        QCOMPARE(m->cellText(1, 0), QStringLiteral("Lamp"));
        QCOMPARE(m->cellText(1, 1), QStringLiteral("Y1"));
        QCOMPARE(m->cellText(1, 2), QStringLiteral("red, left"));
    }
};

class TestSymbolUses : public SymbolWindowCase
{
    Q_OBJECT

private slots:
    // A symbol renamed in its cell renames the program's operand; undo brings the old
    // name back into the program, redo the new one.
    void renamedSymbolReturnsInTheProgram()
    {
        UsedSymbol u;
        if (!openWithStartUsed(u))
            return;
        MainWindow &w = m_shell->window();
        symbolTableView *view = u.view;
        symbolTableViewModel *m = view->tableModel();
        const int r = u.row;
        const auto programText = [&u] { return u.programText(); };
        QVERIFY2(programText().contains("START"), qPrintable(programText()));

        view->setCurrentIndex(m->index(r, 0));
        QTest::keyClick(view, Qt::Key_Space);
        WLineEdit *editor = view->delegate()->editorOf(0);
        QVERIFY(editor->isVisible());
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("GO"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(m->cellText(r, 0), QStringLiteral("GO"));
        QVERIFY2(programText().contains("GO") && !programText().contains("START"),
                 qPrintable(programText()));

        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(m->cellText(r, 0), QStringLiteral("START"));
        QVERIFY2(programText().contains("START") && !programText().contains("GO"),
                 qPrintable(programText()));
        TV_TRIGGER(w.actionEdit()->redoAction);
        QVERIFY2(programText().contains("GO"), qPrintable(programText()));
    }

    // The list's own history cannot follow a rename made in the table: no Undo or Redo
    // typed in the list empties the renamed line or brings the old name back. The
    // table's Undo and Redo take the rename back and forth in the list.
    void listUndoKeepsTheRenamedName()
    {
        UsedSymbol u;
        if (!openWithStartUsed(u))
            return;
        MainWindow &w = m_shell->window();
        QVERIFY(u.program->switchCodeMode(CODE_IL));
        QCOMPARE(u.program->importProgram(1, QString(), {"LD START", "OUT Y0"}), QString());
        programTextEdit *list = u.program->getTextEdit();
        QApplication::setActiveWindow(&w);
        list->setFocus();
        list->moveCursor(QTextCursor::End);
        QTest::keyClick(list, Qt::Key_Return);
        QTest::keyClicks(list, QStringLiteral("LD X5"));
        const auto text = [list] { return list->toPlainText().simplified(); };
        QCOMPARE(text(), QStringLiteral("LD START OUT Y0 LD X5"));

        typeSymbol(u, QStringLiteral("GO"));
        QCOMPARE(text(), QStringLiteral("LD GO OUT Y0 LD X5"));
        list->setFocus();
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY2(list->toPlainText().startsWith(QLatin1String("LD\tGO\n")) ||
                         list->toPlainText().startsWith(QLatin1String("LD GO\n")),
                     qPrintable(list->toPlainText()));
        }
        QTest::keyClick(list, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY2(!text().contains(QLatin1String("START")), qPrintable(text()));

        // The table's Undo takes the rename back in the list, its Redo makes it again.
        u.view->setFocus();
        TV_TRIGGER(w.actionEdit()->undoAction);
        QVERIFY2(text().startsWith(QLatin1String("LD START OUT Y0")), qPrintable(text()));
        TV_TRIGGER(w.actionEdit()->redoAction);
        QVERIFY2(text().startsWith(QLatin1String("LD GO OUT Y0")), qPrintable(text()));
    }

    // A symbol renamed in its table leaves the list's comments and spacing as written;
    // the operand words change in their places.
    void renameKeepsListComments()
    {
        UsedSymbol u;
        if (!openWithStartUsed(u))
            return;
        QVERIFY(u.program->switchCodeMode(CODE_IL));
        const QStringList before{"// START starts first", "LD  START   // then START",
                                 "OUT\tY0\t//START"};
        QCOMPARE(u.program->importProgram(1, QString(), before), QString());
        typeSymbol(u, QStringLiteral("GO"));
        QCOMPARE(u.program->getTextEdit()->toPlainText(),
                 QStringLiteral("// START starts first\nLD  GO   // then START\nOUT\tY0\t//START"));
    }

    // The ladder's history follows a rename made in the table: Undo of a Delete made
    // before it and Redo of a Paste undone before it put the element back under the new
    // name, and the compile finds it.
    void ladderUndoAndRedoKeepTheRenamedName_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("undo of a delete") << "delete";
        QTest::newRow("redo of a paste") << "paste";
    }
    void ladderUndoAndRedoKeepTheRenamedName()
    {
        QFETCH(QString, step);
        UsedSymbol u;
        if (!openWithStartUsed(u))
            return;
        MainWindow &w = m_shell->window();
        ActionEdit *e = w.actionEdit();
        QVERIFY(u.program->getCodeMode() == CODE_LD);
        programTableView *ladder = u.program->getTableView();
        const ladderData *grid = ladder->getNetworkData();
        int row = -1;
        int column = -1;
        for (int r = 0; r < grid->rowCount() && row < 0; ++r)
            for (int c = 1; c < ladderRow::kColumns; ++c)
                if (const ladderCell *cell = grid->rows().at(r)->cell(c);
                    cell->element() && cell->element()->operands() == QStringList{"START"}) {
                    row = r;
                    column = c;
                    break;
                }
        QVERIFY(row >= 0);
        const auto focusLadder = [&] {
            QApplication::setActiveWindow(&w);
            w.middleWin()->setActiveSubWindow(u.program);
            ladder->setFocus();
            ladder->setCurrentCell(row, column);
        };
        const auto operandsThere = [&] {
            const ladderCell *cell =
                grid->rows().value(row) ? grid->rows().at(row)->cell(column) : nullptr;
            return cell && cell->element() ? cell->element()->operands().join(' ')
                                           : QStringLiteral("<empty>");
        };
        focusLadder();
        if (step == QLatin1String("delete")) {
            TV_TRIGGER(e->deleteAction);
            QCOMPARE(operandsThere(), QStringLiteral("<empty>"));
        } else {
            TV_TRIGGER(e->copyAction);
            TV_TRIGGER(e->pasteAction);
            QCOMPARE(operandsThere(), QStringLiteral("START"));
            TV_TRIGGER(e->undoAction);
            QCOMPARE(operandsThere(), QStringLiteral("START"));
        }
        typeSymbol(u, QStringLiteral("GO"));
        focusLadder();
        if (step == QLatin1String("delete")) {
            TV_TRIGGER(e->undoAction);
            QCOMPARE(operandsThere(), QStringLiteral("GO"));
            TV_TRIGGER(e->redoAction);
            TV_TRIGGER(e->undoAction);
        } else {
            TV_TRIGGER(e->redoAction);
        }
        QCOMPARE(operandsThere(), QStringLiteral("GO"));
        QVERIFY2(u.firstLine() == QStringLiteral("LD GO"), qPrintable(u.programText()));
    }

    // Paste into a symbol cell, Delete of the cell, Cut and Delete Row of a used symbol:
    // each is one undo step that carries the program's uses with it (a new name, or the
    // plain address when the name is gone) and gives them back on undo.
    void usedSymbolFollowsPasteAndDelete_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("after"); // the program's first line after the command
        QTest::newRow("paste") << "paste"
                               << "LD GO";
        QTest::newRow("paste with spaces") << "pasteSpaced"
                                           << "LD GO_ON";
        QTest::newRow("delete") << "delete"
                                << "LD X0";
        QTest::newRow("cut") << "cut"
                             << "LD X0";
        QTest::newRow("delete row") << "delRow"
                                    << "LD X0";
    }
    void usedSymbolFollowsPasteAndDelete()
    {
        QFETCH(QString, command);
        QFETCH(QString, after);
        UsedSymbol u;
        if (!openWithStartUsed(u))
            return;
        MainWindow &w = m_shell->window();
        symbolTableView *view = u.view;
        symbolTableViewModel *m = view->tableModel();
        const int r = u.row;
        const auto firstLine = [&u] { return u.firstLine(); };
        QCOMPARE(firstLine(), QStringLiteral("LD START"));

        ActionEdit *e = w.actionEdit();
        QItemSelectionModel *sel = view->selectionModel();
        view->setCurrentIndex(m->index(r, 0));
        sel->select(m->index(r, 0), QItemSelectionModel::ClearAndSelect);
        const int steps = view->undoStack()->count();
        if (command.startsWith(QLatin1String("paste"))) {
            QApplication::clipboard()->setText(command == QLatin1String("paste")
                                                   ? QStringLiteral("GO")
                                                   : QStringLiteral(" GO  ON "));
            QVERIFY(e->pasteAction->isEnabled());
            TV_TRIGGER(e->pasteAction);
        } else if (command == QLatin1String("delete")) {
            QVERIFY(e->deleteAction->isEnabled());
            TV_TRIGGER(e->deleteAction);
        } else if (command == QLatin1String("cut")) {
            QVERIFY(e->cutAction->isEnabled());
            TV_TRIGGER(e->cutAction);
        } else {
            QVERIFY(e->delRowAction->isEnabled());
            TV_TRIGGER(e->delRowAction);
        }
        QCOMPARE(view->undoStack()->count(), steps + 1);
        QCOMPARE(firstLine(), after);
        if (command == QLatin1String("delRow"))
            QCOMPARE(m->rowCount(), r);
        else
            QCOMPARE(m->cellText(r, 0), after.mid(3) == "X0" ? QString() : after.mid(3));

        TV_TRIGGER(e->undoAction);
        QCOMPARE(m->rowCount(), r + 1);
        QCOMPARE(m->cellText(r, 0), QStringLiteral("START"));
        QCOMPARE(firstLine(), QStringLiteral("LD START"));
        TV_TRIGGER(e->redoAction);
        QCOMPARE(firstLine(), after);
        TV_TRIGGER(e->undoAction);
        QCOMPARE(firstLine(), QStringLiteral("LD START"));
    }

    // A symbol deleted where its program also writes the plain address: the undo brings
    // the symbol back, and the use that was a plain address before stays one.
    void undoOfADeletedSymbolLeavesPlainUses()
    {
        UsedSymbol u;
        openWithUsedSymbol(QStringLiteral("START"), QStringLiteral("X0"),
                           {"LD START", "OR X0", "OUT Y0"}, u);
        if (QTest::currentTestFailed())
            return;
        MainWindow &w = m_shell->window();
        symbolTableView *view = u.view;
        symbolTableViewModel *m = view->tableModel();
        const int r = u.row;
        QVERIFY2(u.programText().contains("LD START") && u.programText().contains("OR X0"),
                 qPrintable(u.programText()));

        view->setCurrentIndex(m->index(r, 0));
        view->selectionModel()->select(m->index(r, 0), QItemSelectionModel::ClearAndSelect);
        ActionEdit *e = w.actionEdit();
        QVERIFY(e->deleteAction->isEnabled());
        TV_TRIGGER(e->deleteAction);
        QVERIFY2(!u.programText().contains("START"), qPrintable(u.programText()));

        QVERIFY(e->undoAction->isEnabled());
        TV_TRIGGER(e->undoAction);
        QCOMPARE(m->cellText(r, 0), QStringLiteral("START"));
        QVERIFY2(u.programText().contains("OR X0"), qPrintable(u.programText()));
        QVERIFY2(!u.programText().contains("OR START"), qPrintable(u.programText()));
    }

    // A pasted address passes the check of a typed one: a symbol used by OUT cannot move
    // to a counter; the paste is refused whole and is no undo step.
    void pastedAddressCheckedAsTyped()
    {
        UsedSymbol u;
        openWithUsedSymbol(QStringLiteral("LAMP"), QStringLiteral("Y0"), {"LD X1", "OUT LAMP"}, u);
        if (QTest::currentTestFailed())
            return;
        MainWindow &w = m_shell->window();
        symbolTableView *view = u.view;
        symbolTableViewModel *m = view->tableModel();
        const int r = u.row;
        const int steps = view->undoStack()->count();
        view->setCurrentIndex(m->index(r, 1));
        QApplication::clipboard()->setText(QStringLiteral("c5"));
        {
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(w.actionEdit()->pasteAction);
            QCOMPARE(ui.shown().size(), 1);
        }
        QCOMPARE(m->cellText(r, 1), QStringLiteral("Y0"));
        QCOMPARE(view->undoStack()->count(), steps);
        // An address the uses take is pasted as typed.
        QApplication::clipboard()->setText(QStringLiteral("y7"));
        TV_TRIGGER(w.actionEdit()->pasteAction);
        QCOMPARE(m->cellText(r, 1), QStringLiteral("Y7"));
        QCOMPARE(view->undoStack()->count(), steps + 1);
    }

    // A symbol renamed by any path the table offers (its cell typed, Paste, Edit > Replace
    // and Replace All in either find mode, Import from the tree) passes the typed cell's
    // name check: a name that reads as a device is refused, the user is told, and neither
    // the table, the program's uses nor the undo stack change. A proper name goes through
    // each path as one undo step that renames the uses.
    void symbolNameCheckedOnEveryPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        const QStringList paths{"type",       "paste",         "replace",
                                "replaceAll", "replaceString", "import"};
        for (const QString &path : paths) {
            for (const char *name : {"M10", "x0.1", "SM5", "D100", "K4M0", "d10z0"})
                QTest::newRow(qPrintable(path + QLatin1Char(' ') + QLatin1String(name)))
                    << path << QString::fromLatin1(name) << false;
            QTest::newRow(qPrintable(path + QLatin1String(" GO"))) << path << "GO" << true;
        }
    }
    void symbolNameCheckedOnEveryPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        UsedSymbol u;
        if (!openWithStartUsed(u))
            return;
        MainWindow &w = m_shell->window();
        ActionEdit *e = w.actionEdit();
        symbolTableViewModel *m = u.view->tableModel();
        const QList<QStringList> before = tableTexts(m);
        const int steps = u.view->undoStack()->count();
        tvtest::ScriptedInteraction ui;
        if (path == QLatin1String("type")) {
            typeIntoCell(u.view, u.row, 0, name);
        } else if (path == QLatin1String("paste")) {
            QApplication::clipboard()->setText(name);
            u.view->setCurrentIndex(m->index(u.row, 0));
            QVERIFY(e->pasteAction->isEnabled());
            TV_TRIGGER(e->pasteAction);
        } else if (path == QLatin1String("import")) {
            const QString file = m_shell->home().path("Renamed.csv");
            QString error;
            QVERIFY2(writeCsvTable(tablecsv::kSymbolType, file,
                                   {tablecsv::symbolColumns(), {name, "X0", "start button"}},
                                   &error),
                     qPrintable(error));
            chooseTreeEntry(w, ui, u.table, QStringLiteral("Import"), file);
            TV_TRY_COMPARE(ui.pendingAnswers(), 0);
        } else {
            u.view->setCurrentIndex(m->index(u.row, 0));
            const bool stringMode = path == QLatin1String("replaceString");
            replaceThroughDialog(w, stringMode ? 3 : 1, QStringLiteral("START"), name,
                                 path != QLatin1String("replace"));
        }
        if (QTest::currentTestFailed())
            return;
        const QString told = QStringLiteral("\"%1\" cannot be a symbol name").arg(name);
        const QStringList messages = ui.messageTexts();
        const bool toldWhy = !messages.filter(told).isEmpty();
        if (!accepted) {
            QVERIFY2(toldWhy, qPrintable(messages.join('\n')));
            QCOMPARE(tableTexts(m), before);
            QCOMPARE(u.firstLine(), QStringLiteral("LD START"));
            QCOMPARE(u.view->undoStack()->count(), steps);
            return;
        }
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        int at = u.row;
        if (path == QLatin1String("import"))
            at = 0;
        QCOMPARE(m->cellText(at, 0), name);
        QCOMPARE(m->cellText(at, 1), QStringLiteral("X0"));
        QCOMPARE(u.firstLine(), QStringLiteral("LD GO"));
        QCOMPARE(u.view->undoStack()->count(), steps + 1);
        QApplication::setActiveWindow(&w);
        u.view->setFocus();
        QVERIFY(e->undoAction->isEnabled());
        TV_TRIGGER(e->undoAction);
        QCOMPARE(tableTexts(m), before);
        QCOMPARE(u.firstLine(), QStringLiteral("LD START"));
        QVERIFY(e->redoAction->isEnabled());
        TV_TRIGGER(e->redoAction);
        QCOMPARE(m->cellText(at, 0), name);
        QCOMPARE(u.firstLine(), QStringLiteral("LD GO"));
    }

    // A symbol renamed to a name another row holds would merge the two symbols' uses in
    // the programs, and undo would rename them all back: every path refuses it (in any
    // letter case), the user is told, and nothing changes. Names trading places in one
    // paste pass, and undo gives each use its own name back.
    void nameHeldByAnotherRowRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        for (const char *path : {"type", "paste", "replace", "replaceAll", "replaceString"})
            QTest::newRow(path) << path << "STOP";
        QTest::newRow("type, other case") << "type"
                                          << "stop";
        QTest::newRow("paste two rows of one name") << "pasteTwice"
                                                    << "GO";
        QTest::newRow("paste swapping the names") << "swap"
                                                  << "STOP";
    }
    void nameHeldByAnotherRowRefused()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        UsedSymbol u;
        if (!openWithStartUsed(u))
            return;
        MainWindow &w = m_shell->window();
        ActionEdit *e = w.actionEdit();
        symbolTableViewModel *m = u.view->tableModel();
        // A second used symbol in the row below.
        addSecondUsedSymbol(u);
        if (QTest::currentTestFailed())
            return;
        const auto programText = [&u] { return u.programText(); };
        const QString program = programText();
        QVERIFY2(program.contains("LD START") && program.contains("ANI STOP"), qPrintable(program));
        clickTreeItem(w, u.table);
        QApplication::setActiveWindow(&w);
        u.view->setFocus();
        const QList<QStringList> before = tableTexts(m);
        const int steps = u.view->undoStack()->count();
        tvtest::ScriptedInteraction ui;
        if (path == QLatin1String("type")) {
            typeIntoCell(u.view, u.row, 0, name);
        } else if (path.startsWith(QLatin1String("paste")) || path == QLatin1String("swap")) {
            QApplication::clipboard()->setText(path == QLatin1String("paste") ? name
                                               : path == QLatin1String("swap")
                                                   ? QStringLiteral("STOP\nSTART")
                                                   : QStringLiteral("GO\nGO"));
            u.view->setCurrentIndex(m->index(u.row, 0));
            QVERIFY(e->pasteAction->isEnabled());
            TV_TRIGGER(e->pasteAction);
        } else {
            u.view->setCurrentIndex(m->index(u.row, 0));
            replaceThroughDialog(w, path == QLatin1String("replaceString") ? 3 : 1,
                                 QStringLiteral("START"), name, path != QLatin1String("replace"));
        }
        if (QTest::currentTestFailed())
            return;
        const QStringList messages = ui.messageTexts();
        if (path == QLatin1String("swap")) {
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
            QCOMPARE(m->cellText(u.row, 0), QStringLiteral("STOP"));
            QCOMPARE(m->cellText(u.row + 1, 0), QStringLiteral("START"));
            QVERIFY2(programText().contains("LD STOP") && programText().contains("ANI START"),
                     qPrintable(programText()));
            QCOMPARE(u.view->undoStack()->count(), steps + 1);
            TV_TRIGGER(e->undoAction);
            QCOMPARE(tableTexts(m), before);
            QCOMPARE(programText(), program);
            return;
        }
        const QString held = path == QLatin1String("pasteTwice") ? QStringLiteral("GO") : name;
        QVERIFY2(!messages
                      .filter(QStringLiteral("\"%1\" cannot be a symbol name: another row "
                                             "holds it.")
                                  .arg(held))
                      .isEmpty(),
                 qPrintable(messages.join('\n')));
        QCOMPARE(tableTexts(m), before);
        QCOMPARE(programText(), program);
        QCOMPARE(u.view->undoStack()->count(), steps);
    }

    // An imported file that gives two used symbols one name (by their addresses) cannot
    // merge their uses: each use keeps its own device, by the plain address.
    void importedNameOfTwoRowsKeepsEachDevice()
    {
        UsedSymbol u;
        if (!openWithStartUsed(u))
            return;
        MainWindow &w = m_shell->window();
        symbolTableViewModel *m = u.view->tableModel();
        addSecondUsedSymbol(u);
        if (QTest::currentTestFailed())
            return;
        const auto programText = [&u] { return u.programText(); };
        const QString file = m_shell->home().path("OneName.csv");
        QString error;
        QVERIFY2(writeCsvTable(tablecsv::kSymbolType, file,
                               {tablecsv::symbolColumns(), {"GO", "X0", ""}, {"GO", "X1", ""}},
                               &error),
                 qPrintable(error));
        tvtest::ScriptedInteraction ui;
        chooseTreeEntry(w, ui, u.table, QStringLiteral("Import"), file);
        TV_TRY_COMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(m->cellText(0, 0), QStringLiteral("GO"));
        QCOMPARE(m->cellText(1, 0), QStringLiteral("GO"));
        QVERIFY2(programText().contains("LD X0") && programText().contains("ANI X1"),
                 qPrintable(programText()));
    }

    // Replace and Replace All in the address column pass the typed cell's address check: a
    // symbol used by OUT cannot move to a counter or a timer, whichever path moves it; an
    // address its uses take moves as one undo step and leaves the program's uses alone.
    void addressCheckedOnEveryPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");
        for (const char *path : {"type", "paste", "replace", "replaceAll"}) {
            for (const char *address : {"C5", "T5"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(path, address)))
                    << path << address << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 Y7").arg(path))) << path << "Y7" << true;
        }
    }
    void addressCheckedOnEveryPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        UsedSymbol u;
        openWithUsedSymbol(QStringLiteral("LAMP"), QStringLiteral("Y0"), {"LD X1", "OUT LAMP"}, u);
        if (QTest::currentTestFailed())
            return;
        MainWindow &w = m_shell->window();
        ActionEdit *e = w.actionEdit();
        symbolTableViewModel *m = u.view->tableModel();
        const QList<QStringList> before = tableTexts(m);
        const int steps = u.view->undoStack()->count();
        tvtest::ScriptedInteraction ui;
        u.view->setCurrentIndex(m->index(u.row, 1));
        if (path == QLatin1String("type")) {
            typeIntoCell(u.view, u.row, 1, address);
        } else if (path == QLatin1String("paste")) {
            QApplication::clipboard()->setText(address);
            QVERIFY(e->pasteAction->isEnabled());
            TV_TRIGGER(e->pasteAction);
        } else {
            replaceThroughDialog(w, 1, QStringLiteral("y0"), address.toLower(),
                                 path == QLatin1String("replaceAll"));
        }
        if (QTest::currentTestFailed())
            return;
        const auto lampLine = [&u] {
            QStringList lines;
            u.program->exportProgram(lines);
            return lines.filter(QStringLiteral("LAMP")).join('|').simplified();
        };
        QCOMPARE(lampLine(), QStringLiteral("OUT LAMP"));
        if (!accepted) {
            QVERIFY2(ui.messageTexts().filter(QStringLiteral("instruction")).size() == 1,
                     qPrintable(ui.messageTexts().join('\n')));
            QCOMPARE(tableTexts(m), before);
            QCOMPARE(u.view->undoStack()->count(), steps);
            return;
        }
        QVERIFY2(ui.messageTexts().isEmpty(), qPrintable(ui.messageTexts().join('\n')));
        QCOMPARE(m->cellText(u.row, 1), address);
        QCOMPARE(u.view->undoStack()->count(), steps + 1);
        QApplication::setActiveWindow(&w);
        u.view->setFocus();
        QVERIFY(e->undoAction->isEnabled());
        TV_TRIGGER(e->undoAction);
        QCOMPARE(tableTexts(m), before);
    }

    // What a PLC Write sends as annotations: the notes of the local tables' rows with an
    // address, from a table inserted through the tree; what a PLC Read brings back: the
    // controller's device notes, taken into the global table.
    void notesForWriteAndFromRead()
    {
        MainWindow &w = m_shell->window();
        symwin::showWindow(w);
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        {
            tvtest::ScriptedInteraction ui;
            ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
            const QList<QStandardItem *> items =
                reinterpret_cast<QStandardItemModel *>(tree->getModel())
                    ->findItems(QStringLiteral("Symbol Table"),
                                Qt::MatchExactly | Qt::MatchRecursive);
            QVERIFY(!items.isEmpty());
            const QModelIndex at = items.first()->index();
            tree->scrollTo(at);
            tree->setCurrentIndex(at);
            ui.answerMenu(QStringLiteral("Insert Symbol Table"));
            emit tree->customContextMenuRequested(tree->visualRect(at).center());
            TV_TRY_COMPARE(ui.pendingAnswers(), 0);
        }
        symbolWnd *local = nullptr;
        for (MdiWindowBase *b : w.middleWin()->getWndList())
            if (auto *s = qobject_cast<symbolWnd *>(b))
                if (s->isLocalSymbolTable())
                    local = s;
        QVERIFY(local && local->tableView());
        local->tableView()->editContent(0, 1, QStringLiteral("X1"));
        local->tableView()->editContent(0, 2, QStringLiteral("lamp test"));
        local->tableView()->editContent(1, 1, QStringLiteral("Y1"));
        QStringList notes, addresses;
        collectLocalSymbols(notes, addresses);
        QCOMPARE(addresses.mid(0, 2), QStringList({"X1", "Y1"}));
        QCOMPARE(notes.mid(0, 2), QStringList({"lamp test", ""}));
        QCOMPARE(annotatedSymbolCount(), 1);

        w.loadUploadedPrograms({"LD X0", "OUT Y0"}, {},
                               {"M7", QString::fromUtf8("急停"), "D100", "speed"});
        QCOMPARE(w.middleWin()->noteOf(QStringLiteral("M7")), QString::fromUtf8("急停"));
        QCOMPARE(w.middleWin()->noteOf(QStringLiteral("d100")), QStringLiteral("speed"));
        // A note without its row takes the first empty row of the project's tables.
        bool found = false;
        for (MdiWindowBase *b : w.middleWin()->getWndList())
            if (auto *t = qobject_cast<symbolWnd *>(b)) {
                const symbolTableViewModel *m =
                    t->tableView() ? t->tableView()->tableModel() : nullptr;
                for (int r = 0; m && r < m->rowCount(); ++r)
                    found = found || (m->cellText(r, 1) == QLatin1String("D100") &&
                                      m->cellText(r, 2) == QLatin1String("speed"));
            }
        QVERIFY(found);
    }
};

class TestSymbolWindowProperty : public SymbolWindowCase
{
    Q_OBJECT

private slots:
    // Random edits of every kind the table offers (cells typed through their editors, Down
    // on the last row, Insert Row, Delete Row, Delete, Cut, Paste, Import from the tree,
    // Replace and Replace All of notes and of symbols, a sort by a click on a column
    // title), with Undo and Redo from the Edit menu between them: after each step the rows
    // are the plain model's and the Edit menu offers what the model can undo and redo;
    // Undo of every step gives the first table (checks included), Redo of every step the
    // last. Some symbol names drawn read as devices: a step that would bring one in is
    // refused whole, told, and changes nothing; an import leaves out the line that holds
    // it, told, and takes the others.
    void randomEditsUndoAndRedo_data()
    {
        QTest::addColumn<uint>("seed");
        for (uint seed : {5u, 12u, 31u, 64u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void randomEditsUndoAndRedo()
    {
        QFETCH(uint, seed);
        MainWindow &w = m_shell->window();
        const QString table = QStringLiteral("GlobalSymbol");
        symbolWnd *s = openGlobalTable();
        QVERIFY(s);
        symbolTableView *view = s->tableView();
        symbolTableViewModel *m = view->tableModel();
        ActionEdit *edit = w.actionEdit();
        std::mt19937 random(seed);
        auto pick = [&](int n) { return int(random() % uint(n)); };
        const QStringList names{"Pump", "Fan", "Lamp", "Valve", "Motor"};
        const QStringList deviceNames{"M10", "x0.1", "SM5", "D100", "K4M0", "d10z0", "Y7"};
        const QStringList areas{"M", "D", "Y"};
        auto properName = [&] { return names.at(pick(names.size())) + QString::number(pick(10)); };
        auto textFor = [&](int column) {
            if (column == 0)
                return pick(6) == 0 ? deviceNames.at(pick(deviceNames.size())) : properName();
            if (column == 1)
                return areas.at(pick(areas.size())) + QString::number(pick(40));
            return QStringLiteral("note %1").arg(pick(10));
        };
        const QStringList empty{QString(), QString(), QString()};
        const QString file = m_shell->home().path("Random.csv");
        using Rows = QList<QStringList>;
        QList<Rows> history{tableTexts(m)};
        const QStringList first = tableState(m);
        QStringList last = first;
        int at = 0;
        auto expectStep = [&](const Rows &model) {
            if (model == history.at(at))
                return;
            history = history.mid(0, at + 1);
            history << model;
            ++at;
        };
        auto selectBlock = [&](int top, int left, int bottom, int right) {
            view->setCurrentIndex(m->index(top, left));
            view->selectionModel()->select(
                QItemSelection(m->index(top, left), m->index(bottom, right)),
                QItemSelectionModel::ClearAndSelect);
        };
        // A symbol name the step writes into the rows given that another row holds once
        // the step is done (letter case ignored): the step is refused.
        const auto heldTwice = [](const Rows &after, const QList<int> &written) {
            for (int r : written) {
                const QString name = after.value(r).value(0);
                if (name.isEmpty())
                    continue;
                int holders = 0;
                for (const QStringList &other : after)
                    holders += QString::compare(other.at(0), name, Qt::CaseInsensitive) == 0;
                if (holders > 1)
                    return true;
            }
            return false;
        };
        QStringList done;
        for (int step = 0; step < 50; ++step) {
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
            tvtest::ScriptedInteraction ui;
            Rows model = history.at(at);
            const int n = model.size();
            const int row = pick(qMin(n, 12));
            const int kind = pick(15);
            view->setFocus();
            QString what;
            // The step brings in a symbol name that reads as a device.
            bool refused = false;
            // Told why, the step done all the same.
            bool told = false;
            if (kind <= 2) {
                // Return opens the cell's editor, Return commits the text typed.
                const int column = kind;
                const QString text = textFor(column);
                what = QStringLiteral("type %1 at %2,%3").arg(text).arg(row).arg(column);
                typeIntoCell(view, row, column, text, what);
                if (QTest::currentTestFailed())
                    return;
                refused = column == 0 && deviceNames.contains(text);
                const bool changed = model[row][column] != text;
                model[row][column] = text;
                refused = refused || (column == 0 && changed && heldTwice(model, {row}));
            } else if (kind == 3) {
                what = QStringLiteral("Down on the last row");
                view->setCurrentIndex(m->index(n - 1, pick(3)));
                QTest::keyClick(view, Qt::Key_Down);
                model.append(empty);
            } else if (kind == 4) {
                what = QStringLiteral("Insert Row at %1").arg(row);
                view->setCurrentIndex(m->index(row, pick(3)));
                TV_TRIGGER(edit->insertRowAction);
                model.insert(row, empty);
            } else if (kind == 5) {
                what = QStringLiteral("Delete Row at %1").arg(row);
                view->setCurrentIndex(m->index(row, pick(3)));
                TV_TRIGGER(edit->delRowAction);
                if (n > 1)
                    model.removeAt(row);
                else
                    model[0] = empty;
            } else if (kind == 6 || kind == 7) {
                const int last = qMin(n - 1, row + pick(3));
                const int left = pick(3);
                const int right = left + pick(3 - left);
                what = QStringLiteral("%1 %2,%3 to %4,%5")
                           .arg(kind == 6 ? "Delete" : "Cut")
                           .arg(row)
                           .arg(left)
                           .arg(last)
                           .arg(right);
                selectBlock(row, left, last, right);
                QAction *action = kind == 6 ? edit->deleteAction : edit->cutAction;
                TV_TRIGGER(action);
                for (int r = row; r <= last; ++r)
                    for (int c = left; c <= right; ++c)
                        model[r][c] = QString();
            } else if (kind == 8 || kind == 9) {
                const int column = pick(3);
                const int lines = 1 + pick(4);
                QStringList clip;
                Rows pasted;
                for (int i = 0; i < lines; ++i) {
                    QStringList fields;
                    for (int c = column; c < 3; ++c)
                        fields << textFor(c);
                    pasted << fields;
                    clip << fields.join(QLatin1Char('\t'));
                }
                what =
                    QStringLiteral("Paste at %1,%2: %3").arg(row).arg(column).arg(clip.join('/'));
                QApplication::clipboard()->setText(clip.join(QLatin1Char('\n')));
                selectBlock(row, column, row, column);
                TV_TRIGGER(edit->pasteAction);
                for (int i = 0; i < lines; ++i)
                    refused = refused || (column == 0 && deviceNames.contains(pasted.at(i).at(0)));
                QList<int> written;
                for (int i = 0; i < lines; ++i) {
                    if (row + i >= model.size())
                        model.append(empty);
                    for (int c = column; c < 3; ++c)
                        model[row + i][c] = pasted.at(i).at(c - column);
                    written << row + i;
                }
                refused = refused || (column == 0 && heldTwice(model, written));
            } else if (kind == 10) {
                what = QStringLiteral("Import");
                Rows imported;
                for (int i = 0, k = 1 + pick(40); i < k; ++i)
                    imported << QStringList{properName(), textFor(1), textFor(2)};
                int refusedRow = -1;
                if (pick(3) == 0) {
                    refusedRow = pick(imported.size());
                    imported[refusedRow][0] = deviceNames.at(pick(deviceNames.size()));
                }
                QString error;
                QVERIFY2(writeCsvTable(tablecsv::kSymbolType, file,
                                       Rows{tablecsv::symbolColumns()} + imported, &error),
                         qPrintable(error));
                chooseTreeEntry(w, ui, table, QStringLiteral("Import"), file);
                TV_TRY_COMPARE(ui.pendingAnswers(), 0);
                // The row whose name the table refuses is left out, named; the others come
                // in, and a file left without rows changes nothing.
                if (refusedRow >= 0) {
                    imported.removeAt(refusedRow);
                    refused = imported.isEmpty();
                    told = !refused;
                }
                model = imported;
                while (model.size() < qMax(imported.size() + 1, 30))
                    model.append(empty);
            } else if (kind == 11 && pick(2)) {
                // Edit > Replace All of a symbol, the cells matched whole ignoring case.
                QStringList symbolsHeld;
                for (const QStringList &r : qAsConst(model))
                    if (!r.at(0).isEmpty())
                        symbolsHeld << r.at(0);
                if (symbolsHeld.isEmpty())
                    continue;
                const QString from = symbolsHeld.at(pick(symbolsHeld.size()));
                QString to = textFor(0);
                while (to == from)
                    to = textFor(0);
                what = QStringLiteral("Replace All symbol %1 by %2").arg(from, to);
                replaceThroughDialog(w, 1, from, to, true);
                refused = deviceNames.contains(to);
                QList<int> written;
                for (int r = 0; r < model.size(); ++r)
                    if (QString::compare(model.at(r).at(0), from, Qt::CaseInsensitive) == 0) {
                        model[r][0] = to;
                        written << r;
                    }
                refused = refused || heldTwice(model, written);
            } else if (kind == 11) {
                // Edit > Replace All, or Find and Replace at the one note that holds the text.
                QMap<QString, int> notes;
                for (const QStringList &r : qAsConst(model))
                    if (!r.at(2).isEmpty())
                        ++notes[r.at(2)];
                if (notes.isEmpty())
                    continue;
                const QString from = notes.keys().at(pick(notes.size()));
                const QString to = QStringLiteral("changed %1").arg(pick(10));
                const bool all = notes.value(from) > 1 || pick(2);
                what = QStringLiteral("%1 %2 by %3").arg(all ? "Replace All" : "Replace", from, to);
                TV_TRIGGER(edit->replaceAction);
                auto *find = qobject_cast<findInsDlg *>(w.middleWin()->findDialog());
                QVERIFY(find && find->isVisible());
                find->setFindPlace(1);
                find->setFindDirection(2);
                find->setLoopLookup(true);
                find->setCaseSensitive(false);
                find->setWholeMatching(true);
                find->setFindType(3);
                find->setFindText(from);
                find->setReplaceText(to);
                if (!all)
                    pressButton(find, QStringLiteral("Find"));
                pressButton(find, all ? QStringLiteral("Replace All") : QStringLiteral("Replace"));
                find->hide();
                for (QStringList &r : model)
                    if (r.at(2) == from)
                        r[2] = to;
            } else if (kind == 14) {
                // A click on a column title: the rows in their new order are the step's,
                // which Undo and Redo must give back exactly.
                const int column = pick(3);
                what = QStringLiteral("Sort by column %1").arg(column);
                QHeaderView *header = view->horizontalHeader();
                QTest::mouseClick(
                    header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
                model = tableTexts(m);
            } else {
                const bool undo = pick(2);
                what = undo ? QStringLiteral("Undo") : QStringLiteral("Redo");
                done << what;
                QAction *action = undo ? edit->undoAction : edit->redoAction;
                const bool can = undo ? at > 0 : at + 1 < history.size();
                QVERIFY2(action->isEnabled() == can, qPrintable(done.join(QLatin1String(", "))));
                if (can) {
                    TV_TRIGGER(action);
                    at += undo ? -1 : 1;
                }
                QVERIFY2(tableTexts(m) == history.at(at),
                         qPrintable(QStringLiteral("seed %1: %2\n got  %3\n want %4")
                                        .arg(seed)
                                        .arg(done.join(QLatin1String(", ")),
                                             showRows(tableTexts(m)), showRows(history.at(at)))));
                continue;
            }
            done << what + QStringLiteral(" [%1]").arg(view->undoStack()->index());
            if (refused) {
                QVERIFY2(
                    !ui.messageTexts().filter(QStringLiteral("cannot be a symbol name")).isEmpty(),
                    qPrintable(what + QLatin1Char('\n') + ui.messageTexts().join('\n')));
                model = history.at(at);
            } else if (told) {
                QVERIFY2(
                    !ui.messageTexts().filter(QStringLiteral("cannot be a symbol name")).isEmpty(),
                    qPrintable(what + QLatin1Char('\n') + ui.messageTexts().join('\n')));
            } else {
                QVERIFY2(ui.messageTexts().isEmpty(),
                         qPrintable(what + QLatin1Char('\n') + ui.messageTexts().join('\n')));
            }
            expectStep(model);
            if (at + 1 == history.size())
                last = tableState(m);
            QVERIFY2(tableTexts(m) == model,
                     qPrintable(QStringLiteral("seed %1: %2\n got  %3\n want %4")
                                    .arg(seed)
                                    .arg(done.join(QLatin1String(", ")), showRows(tableTexts(m)),
                                         showRows(model))));
        }
        QApplication::setActiveWindow(&w);
        view->setFocus();
        const auto report = [&](const QString &how) {
            return qPrintable(QStringLiteral("seed %1: %2 to step %3 of %4\n got  %5\n want %6\n "
                                             "after %7")
                                  .arg(seed)
                                  .arg(how)
                                  .arg(at)
                                  .arg(history.size())
                                  .arg(firstDifference(tableTexts(m), history.at(at)),
                                       showRows(history.at(at)), done.join(QLatin1String(", "))));
        };
        while (at > 0) {
            TV_TRIGGER(edit->undoAction);
            --at;
            QVERIFY2(tableTexts(m) == history.at(at), report(QStringLiteral("Undo")));
        }
        QVERIFY(!edit->undoAction->isEnabled());
        QCOMPARE(tableState(m), first);
        while (at + 1 < history.size()) {
            TV_TRIGGER(edit->redoAction);
            ++at;
            QVERIFY2(tableTexts(m) == history.at(at), report(QStringLiteral("Redo")));
        }
        QVERIFY(!edit->redoAction->isEnabled());
        QCOMPARE(tableState(m), last);
    }
};

TV_TEST_CLASS(TestSymbolWindow)
TV_TEST_CLASS(TestSymbolUses)
TV_TEST_CLASS(TestSymbolWindowProperty)
#include "tst_symbolwindow.moc"
