// Renames through the main window: a subroutine renamed from the tree's menu follows its
// calls and nothing else, keeps comments and spacing as written, and the naming dialog
// refuses a name that a program reads as a device or a constant, in either language.
// A symbol renamed in its table leaves no step of a program window's Undo or Redo that
// brings the old name back; the table's own Undo takes the rename back everywhere.
#include "shellfixture.h"

#include "actionedit.h"
#include "actionfile.h"
#include "actionplc.h"
#include "inputwidgets.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "ladderdata.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "newfilenamedlg.h"
#include "outputdock.h"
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
#include "temphome.h"
#include "testregistry.h"
#include "translationscope.h"
#include "useraction.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QStandardItem>
#include <QTest>
#include <QTextDocument>
#include <QUndoStack>

#include <random>

class TestRenames : public QObject
{
    Q_OBJECT

    std::unique_ptr<shelltest::Shell> m_shell;
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;
    QString m_path;

    MainWindow &window() { return m_shell->window(); }
    MiddleWin &area() { return *window().middleWin(); }
    programWnd *program(const QString &name)
    {
        return qobject_cast<programWnd *>(area().findWnd(WND_PROGRAM, name));
    }
    QStandardItem *treeItem(const QStringList &path)
    {
        ProjectTreeView &tree = *window().projectTreeDock()->getTreeView();
        auto *model = qobject_cast<ProjectTreeModel *>(tree.model());
        QStandardItem *item = model ? model->rootItem() : nullptr;
        for (const QString &text : path) {
            QStandardItem *next = nullptr;
            for (int r = 0; item && r < item->rowCount() && !next; ++r)
                if (item->child(r)->text() == text)
                    next = item->child(r);
            item = next;
        }
        return item;
    }
    // The tree's menu on the subroutine, its Rename, the name typed into the dialog and
    // OK clicked. The dialog's own messages are recorded in ui.
    void renameFromTree(const QString &oldName, const QString &newName,
                        tvtest::ScriptedInteraction &ui)
    {
        ProjectTreeView &tree = *window().projectTreeDock()->getTreeView();
        QStandardItem *item = treeItem({QStringLiteral("Program Block"), oldName});
        QVERIFY2(item, qPrintable(oldName));
        ui.answerMenu(QCoreApplication::translate("QObject", "Rename"));
        ui.answerDialog([newName](QDialog *d) {
            auto *dlg = qobject_cast<newFileNameDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            QLineEdit *edit = dlg->nameEdit();
            edit->selectAll();
            QTest::keyClicks(edit, newName);
            for (QPushButton *b : dlg->findChildren<QPushButton *>())
                if (b->text() == newFileNameDlg::tr("OK"))
                    QTest::mouseClick(b, Qt::LeftButton);
            return dlg->result();
        });
        tree.setCurrentIndex(item->index());
        tree.scrollTo(item->index());
        emit tree.customContextMenuRequested(tree.visualRect(item->index()).center());
        QCOMPARE(ui.pendingAnswers(), 0);
    }
    // The program's instruction lines as the window holds them.
    QStringList linesOf(const QString &name)
    {
        programWnd *p = program(name);
        if (!p)
            return {"<no program " + name + ">"};
        if (p->getCodeMode() == CODE_IL)
            return p->getTextEdit()->toPlainText().split(QLatin1Char('\n'));
        QStringList lines;
        if (!p->getTableView()->convertToStl(lines, false))
            return {"<no conversion>"};
        QStringList out;
        for (const QString &line : qAsConst(lines))
            if (!line.startsWith(QLatin1String("//")))
                out << line.simplified();
        return out;
    }
    bool saveCloseReopen()
    {
        window().setProjectModified();
        if (!tvtest::triggerAsUserOrWarn(window().actionFile()->saveAction()))
            return false;
        m_ui->answerButton(QMessageBox::No);
        if (!tvtest::triggerAsUserOrWarn(window().actionFile()->closeAction()))
            return false;
        m_ui->clear();
        return !project::instance() && m_shell->openThroughFileMenu(m_path);
    }
    QString compileAll()
    {
        window().outputDock()->clearMessages();
        QString why;
        if (!tvtest::triggerAsUser(window().actionPlc()->compileAllAction, &why))
            return why;
        return window().outputDock()->messages().join(QLatin1Char('\n'));
    }
    void openProject(const QStringList &programs, const QStringList &mainLines, bool list)
    {
        QVERIFY(shelltest::makeProject(m_path, QString(), "0", programs));
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        if (list)
            QVERIFY(program("MAIN")->switchCodeMode(CODE_IL));
        QCOMPARE(program("MAIN")->importProgram(1, QString(), mainLines), QString());
        QCOMPARE(program("MAIN")->getCodeMode(), list ? CODE_IL : CODE_LD);
    }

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
        window().show();
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
    }
    void cleanup()
    {
        if (project::instance()) {
            m_ui->answerButton(QMessageBox::No);
            tvtest::triggerAsUserOrWarn(window().actionFile()->closeAction());
        }
        m_ui.reset();
        m_shell.reset();
    }

    // The naming dialog refuses a subroutine name that a program reads as a device or a
    // constant and says why, in the language shown; the subroutine keeps its name.
    void deviceNamesRefused_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("name");
        for (int language : {0, 1})
            for (const char *name : {"D0", "Y1", "K5", "M1", "T1", "C1", "S1", "x0", "SM10", "K4M0",
                                     "HFF", "E1.5", "D10Z0"})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1 %2").arg(language ? "Chinese" : "English", name)))
                    << language << QString::fromLatin1(name);
    }
    void deviceNamesRefused()
    {
        QFETCH(int, language);
        QFETCH(QString, name);
        openProject({"MAIN", "SUB1"}, {"LD X0", "CALL SUB1", "LD X1", "OUT Y1"}, false);
        tvtest::TranslationScope tr(language);
        QVERIFY(tr.loaded());
        {
            tvtest::ScriptedInteraction ui;
            renameFromTree(QStringLiteral("SUB1"), name, ui);
            const QString said =
                QCoreApplication::translate("newFileNameDlg", "\"%1\" cannot be a program name: "
                                                              "it reads as a device or a constant.")
                    .arg(name);
            if (language == 1)
                QVERIFY2(!said.startsWith(QLatin1Char('"')), qPrintable(said));
            QVERIFY2(ui.messageTexts().contains(said), qPrintable(ui.messageTexts().join('\n')));
        }
        QVERIFY(treeItem({QStringLiteral("Program Block"), QStringLiteral("SUB1")}));
        QVERIFY(program("SUB1"));
        QCOMPARE(linesOf("MAIN").join('|'), QStringLiteral("LD X0|CALL SUB1|LD X1|OUT Y1"));
    }

    // A subroutine whose older name looks like a device (a project made before the dialog
    // refused such names) renamed from the tree: its calls follow, the devices and
    // constants written alike stay, in the ladder and in the list, after save and
    // reopen, and the project compiles.
    void programRenameFollowsOnlyItsCalls_data()
    {
        QTest::addColumn<bool>("list");
        QTest::addColumn<QString>("oldName");
        QTest::newRow("ladder, D0") << false << "D0";
        QTest::newRow("list, D0") << true << "D0";
        QTest::newRow("ladder, Y1") << false << "Y1";
        QTest::newRow("list, K5") << true << "K5";
    }
    void programRenameFollowsOnlyItsCalls()
    {
        QFETCH(bool, list);
        QFETCH(QString, oldName);
        const QStringList before{"LD X0", "CALL " + oldName, "LD X1", "MOV K5 D0", "OUT Y1"};
        openProject({"MAIN", oldName}, before, list);
        QVERIFY(program(oldName));
        QCOMPARE(program(oldName)->importProgram(1, QString(), {"LD X2", "OUT Y2"}), QString());
        {
            tvtest::ScriptedInteraction ui;
            renameFromTree(oldName, QStringLiteral("FILL"), ui);
            QVERIFY2(ui.messageTexts().isEmpty(), qPrintable(ui.messageTexts().join('\n')));
        }
        QVERIFY(treeItem({QStringLiteral("Program Block"), QStringLiteral("FILL")}));
        const QStringList after{"LD X0", "CALL FILL", "LD X1", "MOV K5 D0", "OUT Y1"};
        const auto simplified = [](QStringList lines) {
            for (QString &line : lines)
                line = line.simplified();
            lines.removeAll(QString());
            return lines;
        };
        QCOMPARE(simplified(linesOf("MAIN")), after);
        QVERIFY(saveCloseReopen());
        QCOMPARE(simplified(linesOf("MAIN")), after);
        const QString said = compileAll();
        QVERIFY2(said.endsWith(QLatin1String("Compile succeed .")), qPrintable(said));
    }

    // A rung copied before a rename pastes under the new name: the clipboard follows the
    // programs, cells and whole networks alike, so the paste calls what is there.
    void copiedRungFollowsTheRename_data()
    {
        QTest::addColumn<bool>("network");
        QTest::newRow("cell") << false;
        QTest::newRow("network") << true;
    }
    void copiedRungFollowsTheRename()
    {
        QFETCH(bool, network);
        openProject({"MAIN", "MOTOR"}, {"LD X0", "CALL MOTOR", "LD X1", "OUT Y1"}, false);
        programWnd *p = program("MAIN");
        QApplication::setActiveWindow(&window());
        area().setActiveSubWindow(p);
        programTableView *view = p->getTableView();
        QVERIFY(view->isVisible());
        const ladderData *grid = view->getNetworkData();
        int callRow = -1, callColumn = -1, lastRow = -1;
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 1; c < ladderRow::kColumns; ++c)
                if (const instructionBaseClass *e = grid->rows().at(r)->cell(c)->element();
                    e && e->definition()) {
                    lastRow = r;
                    if (e->definition()->mnemonic() == QLatin1String("CALL")) {
                        callRow = r;
                        callColumn = c;
                    }
                }
        QVERIFY(callRow >= 0 && lastRow > callRow);
        const auto click = [view](int row, int column) {
            view->setCurrentCell(row, column); // scrolled to, as the user would
            const QModelIndex at = view->model()->index(view->viewRowOfDataRow(row), column);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
        };
        click(callRow, network ? 0 : callColumn);
        TV_TRIGGER(window().actionEdit()->copyAction);
        {
            tvtest::ScriptedInteraction ui;
            renameFromTree(QStringLiteral("MOTOR"), QStringLiteral("PUMP"), ui);
            QVERIFY2(ui.messageTexts().isEmpty(), qPrintable(ui.messageTexts().join('\n')));
        }
        area().setActiveSubWindow(p);
        // The copied cell over the call itself; the copied network after the last one.
        click(network ? lastRow : callRow, network ? 0 : callColumn);
        TV_TRIGGER(window().actionEdit()->pasteAction);
        QStringList lines = linesOf("MAIN");
        for (QString &line : lines)
            line = line.simplified();
        QCOMPARE(lines.filter(QStringLiteral("MOTOR")), QStringList());
        QCOMPARE(lines.filter(QStringLiteral("CALL PUMP")).size(), network ? 2 : 1);
        const QString said = compileAll();
        QVERIFY2(said.endsWith(QLatin1String("Compile succeed .")), qPrintable(said));
    }

    // The list keeps its comment lines, its trailing comments and its spacing: only the
    // call's operand changes.
    void programRenameKeepsCommentsAndSpacing()
    {
        const QStringList before{"// MOTOR starts first", "LD X0 // then MOTOR", "CALL   MOTOR",
                                 "LD X1", "OUT Y1"};
        openProject({"MAIN", "MOTOR"}, before, true);
        {
            tvtest::ScriptedInteraction ui;
            renameFromTree(QStringLiteral("MOTOR"), QStringLiteral("PUMP"), ui);
        }
        QCOMPARE(linesOf("MAIN"), (QStringList{"// MOTOR starts first", "LD X0 // then MOTOR",
                                               "CALL   PUMP", "LD X1", "OUT Y1"}));
    }
};

namespace {

// The plain model of a rename: the words of an instruction line or element, the mnemonic
// first; a program's name only as the called name of a call; comments are text.
bool isCall(const QString &mnemonic)
{
    const QString m = mnemonic.toUpper();
    return m == QLatin1String("CALL") || m == QLatin1String("CALLP") ||
           m == QLatin1String("FB_CALL");
}

QString modelRename(const QString &line, const QString &from, const QString &to, bool program)
{
    if (line.trimmed().startsWith(QLatin1String("//")))
        return line;
    QStringList words = line.split(QLatin1Char(' '));
    for (int i = 1; i < words.size(); ++i)
        if ((!program || (i == 1 && isCall(words.first()))) &&
            words.at(i).compare(from, Qt::CaseInsensitive) == 0)
            words[i] = to;
    return words.join(QLatin1Char(' '));
}

// What a program window shows, by the model: its lines, and the texts its Undo and Redo
// would bring back.
struct ModelWindow
{
    bool list = false;
    QStringList text;
    QList<QStringList> undo;
    QList<QStringList> redo;
};

} // namespace

// Random renames (symbols in their table, subroutines in the tree, with device-like and
// ordinary names) between random edits, Undo and Redo in random windows, Compile All and
// save and reopen: after every step each program window holds what the plain model says,
// and offers Undo and Redo exactly when the model has a step to take.
class TestRenameProperty : public QObject
{
    Q_OBJECT

    std::unique_ptr<shelltest::Shell> m_shell;
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;
    QString m_path;
    QMap<QString, ModelWindow> m_model;
    QMap<QString, QString> m_symbols;            // name -> address
    QList<QPair<QString, QString>> m_symbolUndo; // done renames, old -> new
    QList<QPair<QString, QString>> m_symbolRedo;
    QMap<QString, int> m_symbolRow;
    QStringList m_log;
    int m_fresh = 0;

    MainWindow &window() { return m_shell->window(); }
    MiddleWin &area() { return *window().middleWin(); }
    programWnd *program(const QString &name)
    {
        return qobject_cast<programWnd *>(area().findWnd(WND_PROGRAM, name));
    }
    symbolWnd *table()
    {
        return qobject_cast<symbolWnd *>(area().findWnd(WND_SYMBOL, "GlobalSymbol"));
    }
    QStandardItem *treeItem(const QStringList &path)
    {
        ProjectTreeView &tree = *window().projectTreeDock()->getTreeView();
        auto *model = qobject_cast<ProjectTreeModel *>(tree.model());
        QStandardItem *item = model ? model->rootItem() : nullptr;
        for (const QString &text : path) {
            QStandardItem *next = nullptr;
            for (int r = 0; item && r < item->rowCount() && !next; ++r)
                if (item->child(r)->text() == text)
                    next = item->child(r);
            item = next;
        }
        return item;
    }
    void clickTree(const QStringList &path)
    {
        ProjectTreeView &tree = *window().projectTreeDock()->getTreeView();
        QStandardItem *item = treeItem(path);
        if (!item && path.size() == 1) {
            const QList<QStandardItem *> found =
                qobject_cast<ProjectTreeModel *>(tree.model())
                    ->findItems(path.first(), Qt::MatchExactly | Qt::MatchRecursive);
            item = found.value(0);
        }
        QVERIFY2(item, qPrintable(path.join('/')));
        tree.expand(item->index().parent());
        tree.scrollTo(item->index());
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                          tree.visualRect(item->index()).center());
    }
    QStringList read(const QString &name)
    {
        programWnd *p = program(name);
        if (!p)
            return {"<no window " + name + ">"};
        if (p->getCodeMode() == CODE_IL)
            return p->getTextEdit()->toPlainText().split(QLatin1Char('\n'));
        QStringList out;
        const ladderData *grid = p->getTableView()->getNetworkData();
        for (const ladderRow *row : grid->rows())
            for (int c = 0; c < ladderRow::kColumns; ++c)
                if (const instructionBaseClass *e = row->cell(c)->element();
                    e && e->definition() && e->typeCode() != 0)
                    out << (QStringList{e->definition()->mnemonic()} + e->operands())
                               .join(QLatin1Char(' '));
        return out;
    }
    QPair<bool, bool> history(const QString &name)
    {
        programWnd *p = program(name);
        if (!p)
            return {false, false};
        if (p->getCodeMode() == CODE_IL) {
            const QTextDocument *d = p->getTextEdit()->document();
            return {d->isUndoAvailable(), d->isRedoAvailable()};
        }
        const QUndoStack *stack = p->getTableView()->undoStack();
        return {stack->canUndo(), stack->canRedo()};
    }
    void verifyAll(const QString &step)
    {
        m_log << step;
        for (auto it = m_model.cbegin(); it != m_model.cend(); ++it) {
            const QString where = m_log.join(QStringLiteral("\n")) + "\n-> " + it.key();
            QCOMPARE(read(it.key()).join('|'), it->text.join('|'));
            const QPair<bool, bool> h = history(it.key());
            QVERIFY2(h.first == !it->undo.isEmpty(),
                     qPrintable(where + (it->list ? " list" : " ladder") + " undo"));
            QVERIFY2(h.second == !it->redo.isEmpty(), qPrintable(where + " redo"));
        }
    }
    void renameEverywhere(const QString &from, const QString &to, bool programName)
    {
        const auto renameText = [&](QStringList &text) {
            for (QString &line : text)
                line = modelRename(line, from, to, programName);
        };
        for (ModelWindow &w : m_model) {
            QStringList before = w.text;
            renameText(w.text);
            if (w.list) {
                // The list's history cannot follow: it goes.
                w.undo.clear();
                w.redo.clear();
                continue;
            }
            for (QStringList &t : w.undo)
                renameText(t);
            for (QStringList &t : w.redo)
                renameText(t);
        }
    }
    QString freshName(std::mt19937 &rng, bool deviceLike)
    {
        if (deviceLike) {
            static const char *const names[] = {"D0", "Y1", "K5", "M1", "T1", "C1", "S1", "X2"};
            return QString::fromLatin1(names[rng() % 8]);
        }
        return QStringLiteral("NAME_%1").arg(++m_fresh);
    }
    void focusProgram(const QString &name)
    {
        programWnd *p = program(name);
        QVERIFY(p);
        QApplication::setActiveWindow(&window());
        area().setActiveSubWindow(p);
        // A click into the ladder, as a user goes there; the list takes the focus with its
        // cursor where it was (a click elsewhere would lay the line left out anew, an edit
        // of its own).
        if (p->getCodeMode() == CODE_IL) {
            p->getTextEdit()->setFocus();
            return;
        }
        QTest::mouseClick(p->getTableView()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        p->getTableView()->setFocus();
    }
    void focusTable()
    {
        QApplication::setActiveWindow(&window());
        area().setActiveSubWindow(table());
        table()->tableView()->setFocus();
    }
    void typeSymbol(int row, const QString &name)
    {
        symbolTableView *view = table()->tableView();
        focusTable();
        view->setCurrentIndex(view->tableModel()->index(row, 0));
        QTest::keyClick(view, Qt::Key_Space);
        WLineEdit *editor = view->delegate()->editorOf(0);
        QVERIFY(editor && editor->isVisible());
        editor->selectAll();
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    void renameFromTree(const QString &oldName, const QString &newName)
    {
        ProjectTreeView &tree = *window().projectTreeDock()->getTreeView();
        QStandardItem *item = treeItem({QStringLiteral("Program Block"), oldName});
        QVERIFY2(item, qPrintable(oldName));
        m_ui->answerMenu(QStringLiteral("Rename"));
        m_ui->answerDialog([newName](QDialog *d) {
            auto *dlg = qobject_cast<newFileNameDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->nameEdit()->selectAll();
            QTest::keyClicks(dlg->nameEdit(), newName);
            for (QPushButton *b : dlg->findChildren<QPushButton *>())
                if (b->text() == QLatin1String("OK"))
                    QTest::mouseClick(b, Qt::LeftButton);
            return dlg->result();
        });
        tree.setCurrentIndex(item->index());
        tree.scrollTo(item->index());
        emit tree.customContextMenuRequested(tree.visualRect(item->index()).center());
        QCOMPARE(m_ui->pendingAnswers(), 0);
    }
    bool saveCloseReopen()
    {
        window().setProjectModified();
        if (!tvtest::triggerAsUserOrWarn(window().actionFile()->saveAction()))
            return false;
        m_ui->answerButton(QMessageBox::No);
        if (!tvtest::triggerAsUserOrWarn(window().actionFile()->closeAction()))
            return false;
        m_ui->clear();
        if (project::instance() || !m_shell->openThroughFileMenu(m_path))
            return false;
        for (ModelWindow &w : m_model) {
            w.undo.clear();
            w.redo.clear();
        }
        m_symbolUndo.clear();
        m_symbolRedo.clear();
        return true;
    }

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
        window().show();
        QApplication::setActiveWindow(&window());
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
        m_model.clear();
        m_symbols.clear();
        m_symbolUndo.clear();
        m_symbolRedo.clear();
        m_symbolRow.clear();
        m_log.clear();
    }
    void cleanup()
    {
        if (project::instance()) {
            m_ui->answerButton(QMessageBox::No);
            tvtest::triggerAsUserOrWarn(window().actionFile()->closeAction());
        }
        m_ui.reset();
        m_shell.reset();
    }

    void renamesMatchThePlainModel_data()
    {
        QTest::addColumn<int>("seed");
        for (int seed = 1; seed <= 12; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void renamesMatchThePlainModel()
    {
        QFETCH(int, seed);
        std::mt19937 rng{unsigned(seed)};
        // A subroutine may carry a name that reads as a device (a project made before
        // the naming dialog refused such names): its calls are its only uses.
        const QString second = seed % 2 ? QStringLiteral("D0") : QStringLiteral("SUB2");
        QVERIFY(shelltest::makeProject(m_path, QString(), "0", {"MAIN", "SUB1", second}));
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        // The symbols, typed into new rows of the global table.
        clickTree({QStringLiteral("GlobalSymbol")});
        QVERIFY(table());
        for (const auto &s : {qMakePair(QStringLiteral("START"), QStringLiteral("X0")),
                              qMakePair(QStringLiteral("LAMP"), QStringLiteral("Y0"))}) {
            symbolTableView *view = table()->tableView();
            const int r = view->tableModel()->rowCount();
            focusTable();
            table()->toEndPosAll();
            QTest::keyClick(view, Qt::Key_Down);
            QCOMPARE(view->tableModel()->rowCount(), r + 1);
            view->editContent(r, 0, s.first);
            view->editContent(r, 1, s.second);
            m_symbols[s.first] = s.second;
            m_symbolRow[s.first] = r;
        }
        const QMap<QString, QStringList> bodies{
            {"MAIN",
             {"// START opens LAMP", "LD START", "OUT LAMP", "LD X1", "CALL SUB1", "LD X2",
              "CALL " + second, "LD X3", "MOV K5 D0", "LD M1", "OUT Y1"}},
            {"SUB1", {"// LAMP and SUB1 first", "LD LAMP", "OUT Y2", "LD X4", "MOV K1 D0"}},
            {second, {"LD START", "OUT Y3", "LD X5", "MOV D0 D1"}}};
        for (auto it = bodies.cbegin(); it != bodies.cend(); ++it) {
            const bool list = rng() % 2;
            clickTree({QStringLiteral("Program Block"), it.key()});
            QVERIFY(program(it.key()));
            if (list)
                QVERIFY(program(it.key())->switchCodeMode(CODE_IL));
            QCOMPARE(program(it.key())->importProgram(1, QString(), it.value()), QString());
            m_model[it.key()].list = list;
        }
        // Fresh histories: the set-up is no step to take back.
        QVERIFY(saveCloseReopen());
        for (auto it = m_model.begin(); it != m_model.end(); ++it) {
            clickTree({QStringLiteral("Program Block"), it.key()});
            QVERIFY(program(it.key()));
            QCOMPARE(program(it.key())->getCodeMode(), it->list ? CODE_IL : CODE_LD);
            it->text = read(it.key());
        }
        clickTree({QStringLiteral("GlobalSymbol")});
        QVERIFY(table());
        verifyAll("set up");

        for (int step = 0; step < 50; ++step) {
            const QStringList programs = m_model.keys();
            const QString target = programs.at(int(rng() % programs.size()));
            // Renames, edits, Undo and Redo often; the compile and the reopen, which end
            // every history, now and then.
            static const int kinds[] = {0, 0, 0, 1, 1, 2, 2, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8};
            switch (kinds[rng() % (sizeof(kinds) / sizeof(kinds[0]))]) {
            case 0: { // a symbol renamed in its table
                const QStringList names = m_symbols.keys();
                const QString from = names.at(int(rng() % names.size()));
                const bool deviceLike = rng() % 3 == 0;
                const QString to = freshName(rng, deviceLike);
                const int row = m_symbolRow.value(from);
                m_ui->clear();
                typeSymbol(row, to);
                QCOMPARE(table()->tableView()->tableModel()->cellText(row, 0),
                         deviceLike ? from : to);
                if (!deviceLike) {
                    m_symbols[to] = m_symbols.take(from);
                    m_symbolRow[to] = m_symbolRow.take(from);
                    m_symbolUndo << qMakePair(from, to);
                    m_symbolRedo.clear();
                    renameEverywhere(from, to, false);
                }
                verifyAll(QStringLiteral("symbol %1 -> %2").arg(from, to));
                break;
            }
            case 1: { // a subroutine renamed in the tree
                if (target == QLatin1String("MAIN"))
                    continue;
                const bool deviceLike = rng() % 3 == 0;
                const QString to = freshName(rng, deviceLike);
                if (to.compare(target, Qt::CaseInsensitive) == 0)
                    continue;
                m_ui->clear();
                renameFromTree(target, to);
                if (deviceLike) {
                    QVERIFY(!m_ui->messageTexts().isEmpty());
                } else {
                    QVERIFY(program(to));
                    m_model[to] = m_model.take(target);
                    renameEverywhere(target, to, true);
                }
                verifyAll(QStringLiteral("program %1 -> %2").arg(target, to));
                break;
            }
            case 2:
            case 3: { // an edit: lines pasted into a list, a rung deleted in a ladder
                ModelWindow &w = m_model[target];
                focusProgram(target);
                w.undo << w.text;
                w.redo.clear();
                if (w.list) {
                    const QStringList names = m_symbols.keys();
                    const QStringList lines{"LD " + names.at(int(rng() % names.size())),
                                            QStringLiteral("OUT M%1").arg(100 + step)};
                    programTextEdit *edit = program(target)->getTextEdit();
                    edit->moveCursor(QTextCursor::End);
                    QApplication::clipboard()->setText("\n" + lines.join('\n'));
                    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
                    w.text << lines;
                } else {
                    // A whole rung goes: its grid line, with the line's elements.
                    programTableView *ladder = program(target)->getTableView();
                    const ladderData *grid = ladder->getNetworkData();
                    QList<int> lines;
                    for (int r = 0; r < grid->rowCount(); ++r)
                        if (grid->rows().at(r)->kind() == ladderRow::Grid)
                            for (int c = 1; c < ladderRow::kColumns; ++c)
                                if (grid->rows().at(r)->cell(c)->element()) {
                                    lines << r;
                                    break;
                                }
                    if (lines.size() < 2) {
                        w.undo.removeLast();
                        continue;
                    }
                    ladder->setCurrentCell(lines.at(int(rng() % lines.size())), 1);
                    TV_TRIGGER(window().actionEdit()->delRowAction);
                    w.text = read(target);
                }
                verifyAll("edit " + target);
                break;
            }
            case 4: { // Undo in a program window
                ModelWindow &w = m_model[target];
                focusProgram(target);
                if (w.undo.isEmpty()) {
                    verifyAll("nothing to undo in " + target);
                    break;
                }
                // The list takes its keys; the ladder the Edit menu's action.
                if (w.list)
                    QTest::keyClick(program(target)->getTextEdit(), Qt::Key_Z, Qt::ControlModifier);
                else
                    TV_TRIGGER(window().actionEdit()->undoAction);
                w.redo << w.text;
                w.text = w.undo.takeLast();
                verifyAll("undo " + target);
                break;
            }
            case 5: { // Redo in a program window
                ModelWindow &w = m_model[target];
                focusProgram(target);
                if (w.redo.isEmpty()) {
                    verifyAll("nothing to redo in " + target);
                    break;
                }
                if (w.list)
                    QTest::keyClick(program(target)->getTextEdit(), Qt::Key_Y, Qt::ControlModifier);
                else
                    TV_TRIGGER(window().actionEdit()->redoAction);
                w.undo << w.text;
                w.text = w.redo.takeLast();
                verifyAll("redo " + target);
                break;
            }
            case 6: { // the table's Undo or Redo takes the symbol rename back or again
                focusTable();
                if (rng() % 2 && !m_symbolUndo.isEmpty()) {
                    const QPair<QString, QString> r = m_symbolUndo.takeLast();
                    TV_TRIGGER(window().actionEdit()->undoAction);
                    m_symbols[r.first] = m_symbols.take(r.second);
                    m_symbolRow[r.first] = m_symbolRow.take(r.second);
                    m_symbolRedo << r;
                    renameEverywhere(r.second, r.first, false);
                    verifyAll(QStringLiteral("table undo %1 -> %2").arg(r.second, r.first));
                } else if (!m_symbolRedo.isEmpty()) {
                    const QPair<QString, QString> r = m_symbolRedo.takeLast();
                    TV_TRIGGER(window().actionEdit()->redoAction);
                    m_symbols[r.second] = m_symbols.take(r.first);
                    m_symbolRow[r.second] = m_symbolRow.take(r.first);
                    m_symbolUndo << r;
                    renameEverywhere(r.first, r.second, false);
                    verifyAll(QStringLiteral("table redo %1 -> %2").arg(r.first, r.second));
                }
                break;
            }
            case 7: { // Compile All
                window().outputDock()->clearMessages();
                TV_TRIGGER(window().actionPlc()->compileAllAction);
                const QStringList said = window().outputDock()->messages();
                QVERIFY2(said.value(said.size() - 1) == QLatin1String("Compile succeed ."),
                         qPrintable(m_log.join('\n') + "\n" + said.join('\n')));
                // The compile's check lays a ladder out anew; whether its history lives
                // on is no matter of renames.
                for (auto it = m_model.begin(); it != m_model.end(); ++it) {
                    if (it->list)
                        continue;
                    const QPair<bool, bool> h = history(it.key());
                    if (!h.first)
                        it->undo.clear();
                    if (!h.second)
                        it->redo.clear();
                }
                verifyAll("compile all");
                break;
            }
            case 8: { // save and reopen
                QVERIFY(saveCloseReopen());
                for (auto it = m_model.cbegin(); it != m_model.cend(); ++it)
                    clickTree({QStringLiteral("Program Block"), it.key()});
                clickTree({QStringLiteral("GlobalSymbol")});
                QVERIFY(table());
                verifyAll("save and reopen");
                break;
            }
            }
            if (QTest::currentTestFailed())
                return;
        }
    }
};

TV_TEST_CLASS(TestRenames)
TV_TEST_CLASS(TestRenameProperty)
#include "tst_renames.moc"
