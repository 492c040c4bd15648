// Symbols renamed in the table while the programs use them, on a model whose programs are
// ladder windows and on one whose programs are function-block windows: every way the
// user renames reaches the programs, is checked as a typed cell is, is one undo step, and
// Compile All then speaks of the names the programs hold.
#include "../shell/shellfixture.h"
#include "actionedit.h"
#include "actiongroups.h"
#include "actionplc.h"
#include "findinsdlg.h"
#include "inputwidgets.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "outputdock.h"
#include "codeareamodel.h"
#include "fbcodearea.h"
#include "fblistitem.h"
#include "insdialogs.h"
#include "fbcontentframe.h"
#include "fbprogramwnd.h"
#include "instructionbaseclass.h"
#include "programwnd.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "roadshell.h"
#include "scriptedinteraction.h"
#include "symboltableitemdelegate.h"
#include "symboltablemodel.h"
#include "symboltableview.h"
#include "symbolwnd.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcutEvent>
#include <QStandardItemModel>
#include <QTest>

#include <memory>

using roadtest::RoadShell;

namespace {

void clickTreeItem(MainWindow &w, const QString &text)
{
    ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
    const QList<QStandardItem *> found =
        tree->getModel()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());
    tree->scrollTo(found.first()->index());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualRect(found.first()->index()).center());
}

// A right click on the tree item, the entry chosen and the file dialog (when a file is
// given) or the question that follows (when not) answered.
void chooseTreeEntry(MainWindow &w, tvtest::ScriptedInteraction &ui, const QString &item,
                     const QString &entry, const QString &file = {})
{
    ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
    const QList<QStandardItem *> found =
        tree->getModel()->findItems(item, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());
    const QModelIndex at = found.first()->index();
    tree->scrollTo(at);
    tree->setCurrentIndex(at);
    ui.answerMenu(entry);
    if (file.isEmpty())
        ui.answerButton(QMessageBox::Yes);
    else
        ui.answerText(file);
    emit tree->customContextMenuRequested(tree->visualRect(at).center());
}

// Ctrl+F over the window in use.
findInsDlg *pressFind(MainWindow &w)
{
    QAction *find = w.actionEdit()->findAction;
    QShortcutEvent event(find->shortcut(), 0);
    QCoreApplication::sendEvent(find, &event);
    return qobject_cast<findInsDlg *>(w.middleWin()->findDialog());
}

// Typed into a cell: the first key opens its editor, the rest go to it, Return commits.
void typeCell(symbolTableView *view, int row, int column, const QString &text)
{
    view->setFocus();
    view->setCurrentIndex(view->tableModel()->index(row, column));
    QTest::keyClicks(view, text.left(1));
    QTest::keyClicks(view->delegate()->editorOf(column), text.mid(1));
    QTest::keyClick(view->delegate()->editorOf(column), Qt::Key_Return);
}

} // namespace

class TestSymbolRoad : public QObject
{
    Q_OBJECT
    std::unique_ptr<RoadShell> m_road;

    MainWindow &window() { return m_road->window(); }

    symbolWnd *globalTable()
    {
        clickTreeItem(window(), QStringLiteral("GlobalSymbol"));
        auto *s = qobject_cast<symbolWnd *>(
            window().middleWin()->findWnd(WND_SYMBOL, QStringLiteral("GlobalSymbol")));
        if (s)
            QTest::qWaitFor(
                [&] {
                    return window().middleWin()->currentSubWindow() ==
                           static_cast<QMdiSubWindow *>(s);
                },
                tvtest::waitMs());
        return s;
    }

    // A new project of the model with the symbol lamp = Y0 typed into a row appended to the
    // global table, and MAIN typed as LD X0 / OUT lamp. row gets the symbol's row.
    void makeLampProject(const QString &model, symbolWnd *&table, int &row)
    {
        QVERIFY(m_road->newProject(QStringLiteral("Names"), model));
        table = globalTable();
        QVERIFY(table && table->tableView());
        symbolTableView *view = table->tableView();
        row = view->tableModel()->rowCount();
        view->setFocus();
        table->toEndPosAll();
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->tableModel()->rowCount(), row + 1);
        typeCell(view, row, 0, QStringLiteral("lamp"));
        typeCell(view, row, 1, QStringLiteral("y0"));
        QCOMPARE(view->tableModel()->cellText(row, 0), QStringLiteral("lamp"));
        QCOMPARE(view->tableModel()->cellText(row, 1), QStringLiteral("Y0"));
        writeMain({"LD X0", "OUT lamp"});
        QVERIFY(holds(QStringLiteral("OUT lamp")));
    }

    // MAIN typed into its ladder; on a model whose programs are function blocks, whose
    // ladder keeps the device of a symbol typed, and where MAIN shows its list, read from
    // a program file as an instruction list, which keeps the symbol.
    void writeMain(const QStringList &lines)
    {
        clickTreeItem(window(), QStringLiteral("MAIN"));
        if (fbProgramWnd *block = roadtest::mainBlock(window()))
            QCOMPARE(block->importProgram(1, QString(), lines), QString());
        else if (programWnd *main = roadtest::mainProgram(window()); main && main->getCodeMode())
            QCOMPARE(main->importProgram(1, QString(), lines), QString());
        else
            QVERIFY(m_road->typeProgram(lines));
    }

    // MAIN holds that instruction line, operands as written: an element of its ladder,
    // or a line of its instruction list.
    bool holds(const QString &line)
    {
        fbProgramWnd *block = roadtest::mainBlock(window());
        if (!block || block->contentFrame()->currentCodeMode() == 0)
            return roadtest::elementOf(window(), line) != nullptr;
        for (const auto &n : block->contentFrame()->body().networks)
            for (const QString &l : n->text.split(QLatin1Char('\n'))) {
                // A symbol is written with its address ("lamp:Y0").
                QStringList words = l.simplified().split(QLatin1Char(' '));
                for (QString &word : words)
                    word = word.section(QLatin1Char(':'), 0, 0);
                if (words.join(QLatin1Char(' ')) == line)
                    return true;
            }
        return false;
    }

    // MAIN shown as a ladder, the element of the device clicked (the OUT of lamp) and
    // Edit > Element Symbol given the new name; MAIN shown as a list again.
    void renameByElementSymbol(const QString &name, const QString &device = QStringLiteral("Y0"),
                               const QString &shown = QStringLiteral("lamp"))
    {
        MainWindow &w = window();
        clickTreeItem(w, QStringLiteral("MAIN"));
        fbProgramWnd *main = roadtest::mainBlock(w);
        QVERIFY(main);
        TV_TRY_COMPARE(w.middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(main));
        TV_TRIGGER(w.actionView()->ladderAction());
        QCOMPARE(main->contentFrame()->currentCodeMode(), 0);
        // The ladder holds the device; the symbol shows beside it.
        QVERIFY(holds(QStringLiteral("OUT Y0")));
        const CodeAreaModel *grid = main->contentFrame()->body().networks[0]->grid.get();
        QVERIFY(grid);
        int row = -1, column = -1;
        for (int r = 0; r < grid->rowCount() && row < 0; ++r)
            for (int c = 0; c < CodeAreaModel::kColumns && row < 0; ++c)
                if (const codeAreaCell *cell = grid->cellAt(r, c))
                    if (cell->element() && cell->element()->operands() == QStringList{device})
                        row = r, column = c;
        QVERIFY(row >= 0);
        fbCodeArea *area = main->contentFrame()->item(0)->codeArea();
        TV_TRY_VERIFY(area->isVisible());
        QTest::mouseClick(
            area->viewport(), Qt::LeftButton, {},
            QPoint(column * area->cellWidth() + area->cellWidth() / 2, 18 + 36 * row + 36));
        TV_TRY_COMPARE(area->cursorRow(), row);
        QCOMPARE(area->cursorColumn(), column);
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<editElementSymbolDlg *>(d);
            if (!dlg || dlg->symbolEdit()->text() != shown)
                return int(QDialog::Rejected);
            dlg->symbolEdit()->setFocus();
            dlg->symbolEdit()->selectAll();
            QTest::keyClicks(dlg->symbolEdit(), name);
            for (QPushButton *b : dlg->findChildren<QPushButton *>())
                if (b->text() == QLatin1String("OK"))
                    QTest::mouseClick(b, Qt::LeftButton);
            return dlg->result();
        });
        QAction *edit = w.actionEdit()->editComponentSymbolAction;
        QVERIFY(edit->isVisible() && edit->isEnabled());
        TV_TRIGGER(edit);
        TV_TRY_COMPARE(ui.pendingAnswers(), 0);
        QVERIFY2(ui.messageTexts().isEmpty(), qPrintable(ui.messageTexts().join('\n')));
        // Back to the list, which writes the device through its symbol.
        TV_TRIGGER(w.actionView()->instructionListAction());
        QVERIFY(main->contentFrame()->currentCodeMode() != 0);
    }

    // MAIN shown as an instruction list holds that line, operands as written.
    bool inList(const QString &line)
    {
        if (roadtest::mainBlock(window()))
            return holds(line);
        programWnd *main = roadtest::mainProgram(window());
        if (!main || main->getCodeMode() == 0)
            return false;
        const auto *text = main->findChild<QPlainTextEdit *>();
        if (!text)
            return false;
        for (const QString &l : text->toPlainText().split(QLatin1Char('\n')))
            if (l.simplified() == line)
                return true;
        return false;
    }

    // PLC > Compile All from the menu: what the output says.
    QString compileAll()
    {
        tvtest::ScriptedInteraction ui;
        window().outputDock()->clearMessages();
        QString why;
        if (!tvtest::triggerAsUser(window().actionPlc()->compileAllAction, &why))
            return QStringLiteral("<not reachable: %1>").arg(why);
        return window().outputDock()->messages().join(QLatin1Char('\n'));
    }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerFbProgramWindow();
        registerSymbolWindow();
    }
    void cleanupTestCase()
    {
        MiddleWin::setWndFactory(WND_PROGRAM, {});
        MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {});
        MiddleWin::setWndFactory(WND_SYMBOL, {});
    }
    void init() { m_road = std::make_unique<RoadShell>(); }
    void cleanup() { m_road.reset(); }

    // lamp renamed to light by a typed cell, Edit > Replace, Replace All, an imported
    // file, Edit > Paste and the element symbol dialog: MAIN says OUT light, Compile All succeeds
    // with it, and one Edit > Undo brings lamp back to the table and to MAIN.
    void renameReachesThePrograms_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("how");
        for (const char *model : {"RZ30", "RZ50"})
            for (const char *how : {"typed", "replace", "replace all", "import", "paste"})
                QTest::addRow("%s %s", model, how) << model << how;
        // The element symbol dialog edits a function-block window's element.
        QTest::newRow("RZ50 element symbol") << "RZ50"
                                             << "element symbol";
        QTest::newRow("RZ60 element symbol") << "RZ60"
                                             << "element symbol";
    }
    void renameReachesThePrograms()
    {
        QFETCH(QString, model);
        QFETCH(QString, how);
        MainWindow &w = window();
        symbolWnd *table = nullptr;
        int row = -1;
        makeLampProject(model, table, row);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(globalTable() == table);
        symbolTableView *view = table->tableView();
        if (how == QLatin1String("typed")) {
            typeCell(view, row, 0, QStringLiteral("light"));
        } else if (how.startsWith(QLatin1String("replace"))) {
            view->setCurrentIndex(view->tableModel()->index(row, 0));
            findInsDlg *find = pressFind(w);
            QVERIFY(find && find->isVisible());
            find->findField()->clear();
            QTest::keyClicks(find->findField(), QStringLiteral("lamp"));
            QTest::keyClicks(find->replaceField(), QStringLiteral("light"));
            tvtest::ScriptedInteraction ui;
            QPushButton *button =
                how == QLatin1String("replace") ? find->replaceButton() : find->replaceAllButton();
            QVERIFY(button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY2(ui.messageTexts().isEmpty(), qPrintable(ui.messageTexts().join('\n')));
            // Closed, the user back in the main window.
            find->close();
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
        } else if (how == QLatin1String("paste")) {
            QApplication::clipboard()->setText(QStringLiteral("light"));
            view->setFocus();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->tableModel()->index(row, 0)).center());
            TV_TRIGGER(w.actionEdit()->pasteAction);
        } else if (how == QLatin1String("element symbol")) {
            renameByElementSymbol(QStringLiteral("light"));
            if (QTest::currentTestFailed())
                return;
        } else {
            const QString file = m_road->shell().home().path("Symbols.csv");
            {
                tvtest::ScriptedInteraction ui;
                chooseTreeEntry(w, ui, QStringLiteral("GlobalSymbol"), QStringLiteral("Export"),
                                file);
                TV_TRY_VERIFY(QFileInfo::exists(file));
            }
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QByteArray bytes = f.readAll();
            f.close();
            QVERIFY(bytes.contains("\nlamp,Y0,"));
            bytes.replace("\nlamp,Y0,", "\nlight,Y0,");
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(bytes), qint64(bytes.size()));
            f.close();
            tvtest::ScriptedInteraction ui;
            chooseTreeEntry(w, ui, QStringLiteral("GlobalSymbol"), QStringLiteral("Import"), file);
            TV_TRY_COMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(view->tableModel()->cellText(row, 0), QStringLiteral("light"));
        QVERIFY(holds(QStringLiteral("OUT light")));
        QVERIFY(!holds(QStringLiteral("OUT lamp")));

        const QString compiled = compileAll();
        QVERIFY2(compiled.contains(QStringLiteral("Compile succeed .")), qPrintable(compiled));
        QVERIFY2(!compiled.contains(QStringLiteral("lamp")), qPrintable(compiled));
        const QStringList list = roadtest::programList(w);
        QVERIFY2(list.contains(QStringLiteral("OUT light")) ||
                     list.contains(QStringLiteral("OUT Y0")),
                 qPrintable(list.join('|')));
        QVERIFY(holds(QStringLiteral("OUT light")));

        // One step back, the table's cell clicked first: the table and the program
        // together.
        QVERIFY(globalTable() == table);
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        view->setFocus();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->tableModel()->index(row, 2)).center());
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(view->tableModel()->cellText(row, 0), QStringLiteral("lamp"));
        QVERIFY(holds(QStringLiteral("OUT lamp")));
        QVERIFY(!holds(QStringLiteral("OUT light")));
        const QString again = compileAll();
        QVERIFY2(again.contains(QStringLiteral("Compile succeed .")), qPrintable(again));
    }

    // The element symbol dialog names a device that no table names: a row of the table
    // takes it as typed cells would, one Edit > Undo over the table takes it out again.
    void elementSymbolNamesADevice_data()
    {
        QTest::addColumn<bool>("blankRow"); // the first table has a blank row for it
        QTest::newRow("a blank row") << true;
        QTest::newRow("a row added") << false;
    }
    void elementSymbolNamesADevice()
    {
        QFETCH(bool, blankRow);
        MainWindow &w = window();
        symbolWnd *table = nullptr;
        int row = -1;
        makeLampProject(QStringLiteral("RZ50"), table, row);
        if (QTest::currentTestFailed())
            return;
        QList<symbolWnd *> tables;
        for (MdiWindowBase *b : w.middleWin()->getWndList())
            if (auto *t = qobject_cast<symbolWnd *>(b); t && t->tableView())
                tables << t;
        QVERIFY(!tables.isEmpty());
        QList<int> rows, steps;
        for (symbolWnd *t : qAsConst(tables)) {
            symbolTableViewModel *m = t->tableView()->tableModel();
            if (!blankRow)
                for (int r = 0; r < m->rowCount(); ++r)
                    if (m->cellText(r, 0).isEmpty() && m->cellText(r, 1).isEmpty() &&
                        m->cellText(r, 2).isEmpty())
                        m->updateContent(r, 2, QStringLiteral("kept"));
            rows << m->rowCount();
            steps << t->tableView()->undoStack()->count();
        }
        renameByElementSymbol(QStringLiteral("start"), QStringLiteral("X0"), QString());
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(w.middleWin()->symbolToAddress(QStringLiteral("start")), QStringLiteral("X0"));
        QVERIFY(holds(QStringLiteral("LD start")));
        // One table took it, as one step of its own.
        symbolWnd *took = nullptr;
        for (int i = 0; i < tables.size(); ++i) {
            symbolTableView *v = tables.at(i)->tableView();
            if (v->undoStack()->count() == steps.at(i))
                continue;
            QVERIFY(!took);
            took = tables.at(i);
            QCOMPARE(v->undoStack()->count(), steps.at(i) + 1);
            QCOMPARE(v->tableModel()->rowCount(), blankRow ? rows.at(i) : rows.at(i) + 1);
        }
        QVERIFY(took);
        const QString compiled = compileAll();
        QVERIFY2(compiled.contains(QStringLiteral("Compile succeed .")), qPrintable(compiled));

        clickTreeItem(w, took->getWndName());
        TV_TRY_COMPARE(w.middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(took));
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        took->tableView()->setFocus();
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(w.middleWin()->symbolToAddress(QStringLiteral("start")), QString());
        QCOMPARE(took->tableView()->tableModel()->rowCount(), rows.at(tables.indexOf(took)));
        QCOMPARE(table->tableView()->tableModel()->cellText(row, 0), QStringLiteral("lamp"));
    }

    // The address of a symbol an OUT uses cannot become C5, typed or replaced: the user is
    // told, the table and the program stay, and the project still compiles.
    void addressChangeCheckedOnEveryPath_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("how");
        for (const char *model : {"RZ30", "RZ50"})
            for (const char *how : {"typed", "replace", "replace all"})
                QTest::addRow("%s %s", model, how) << model << how;
    }
    void addressChangeCheckedOnEveryPath()
    {
        QFETCH(QString, model);
        QFETCH(QString, how);
        MainWindow &w = window();
        symbolWnd *table = nullptr;
        int row = -1;
        makeLampProject(model, table, row);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(globalTable() == table);
        symbolTableView *view = table->tableView();
        const int steps = view->undoStack()->count();
        tvtest::ScriptedInteraction ui;
        if (how == QLatin1String("typed")) {
            typeCell(view, row, 1, QStringLiteral("c5"));
        } else {
            view->setCurrentIndex(view->tableModel()->index(row, 1));
            findInsDlg *find = pressFind(w);
            QVERIFY(find && find->isVisible());
            find->findField()->clear();
            QTest::keyClicks(find->findField(), QStringLiteral("Y0"));
            QTest::keyClicks(find->replaceField(), QStringLiteral("C5"));
            QTest::mouseClick(how == QLatin1String("replace") ? find->replaceButton()
                                                              : find->replaceAllButton(),
                              Qt::LeftButton);
            // Closed, the user back in the main window.
            find->close();
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
        }
        QVERIFY2(ui.messageTexts().join('\n').contains(QStringLiteral("OUT")),
                 qPrintable(ui.messageTexts().join('\n')));
        QCOMPARE(view->tableModel()->cellText(row, 1), QStringLiteral("Y0"));
        QCOMPARE(view->undoStack()->count(), steps);
        const QString compiled = compileAll();
        QVERIFY2(compiled.contains(QStringLiteral("Compile succeed .")), qPrintable(compiled));
    }

    // lamp = Y6 in a table of its own, MAIN uses it, and the table is removed from the
    // tree: Compile All names lamp and fails. On a model whose programs are function
    // blocks, a list line keeps the device beside the symbol and compiles with it, whether
    // the program was imported into a window shown as ladder or as a list; a name written
    // alone that no table holds fails the same way.
    void unknownOperandFailsTheCompile_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("list"); // MAIN shown as an instruction list
        QTest::newRow("RZ30 table removed") << "RZ30"
                                            << "OUT lamp"
                                            << "lamp" << false;
        QTest::newRow("RZ50 table removed") << "RZ50"
                                            << "OUT lamp" << QString() << false;
        QTest::newRow("RZ50 name alone") << "RZ50"
                                         << "OUT ghost"
                                         << "ghost" << false;
        QTest::newRow("RZ30 list, table removed") << "RZ30"
                                                  << "OUT lamp"
                                                  << "lamp" << true;
        QTest::newRow("RZ30 list, name alone") << "RZ30"
                                               << "OUT ghost"
                                               << "ghost" << true;
        QTest::newRow("RZ50 list, table removed") << "RZ50"
                                                  << "OUT lamp" << QString() << true;
        QTest::newRow("RZ50 list, name alone") << "RZ50"
                                               << "OUT ghost"
                                               << "ghost" << true;
    }
    void unknownOperandFailsTheCompile()
    {
        QFETCH(QString, model);
        QFETCH(QString, line);
        QFETCH(QString, name);
        QFETCH(bool, list);
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Unknown"), model));
        if (list) {
            clickTreeItem(w, QStringLiteral("MAIN"));
            TV_TRY_COMPARE(w.middleWin()->currentSubWindow()->windowTitle(),
                           QStringLiteral("MAIN"));
            TV_TRIGGER(w.actionView()->instructionListAction());
        }
        {
            tvtest::ScriptedInteraction ui;
            chooseTreeEntry(w, ui, QStringLiteral("Symbol Table"),
                            QStringLiteral("Insert Symbol Table"));
        }
        symbolWnd *local = nullptr;
        for (MdiWindowBase *b : w.middleWin()->getWndList())
            if (auto *t = qobject_cast<symbolWnd *>(b))
                if (t->isLocalSymbolTable())
                    local = t;
        QVERIFY(local && local->tableView());
        const QString table = local->getWndName();
        typeCell(local->tableView(), 0, 0, QStringLiteral("lamp"));
        typeCell(local->tableView(), 0, 1, QStringLiteral("y6"));
        writeMain({"LD X0", "OUT lamp"});
        const QString good = compileAll();
        QVERIFY2(good.contains(QStringLiteral("Compile succeed .")), qPrintable(good));

        {
            tvtest::ScriptedInteraction ui;
            chooseTreeEntry(w, ui, table, QStringLiteral("Remove"));
            TV_TRY_VERIFY(!w.middleWin()->findWnd(WND_SYMBOL, table));
        }
        if (line != QLatin1String("OUT lamp"))
            writeMain({"LD X0", line});
        if (list)
            QVERIFY(inList(line));
        else
            QVERIFY(holds(line));
        const QString compiled = compileAll();
        if (name.isEmpty()) {
            QVERIFY2(compiled.contains(QStringLiteral("Compile succeed .")), qPrintable(compiled));
            return;
        }
        QVERIFY2(compiled.contains(QStringLiteral("Compile failed .")), qPrintable(compiled));
        QVERIFY2(!compiled.contains(QStringLiteral("Compile succeed .")), qPrintable(compiled));
        QVERIFY2(compiled.contains(name), qPrintable(compiled));
    }
};

TV_TEST_CLASS(TestSymbolRoad)
#include "tst_symbolroad.moc"
