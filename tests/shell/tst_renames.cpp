// Renames through the main window: a subroutine renamed from the tree's menu follows its
// calls and nothing else, keeps comments and spacing as written, and the naming dialog
// refuses a name that a program reads as a device or a constant, in either language.
// A symbol renamed in its table leaves no step of a program window's Undo or Redo that
// brings the old name back; the table's own Undo takes the rename back everywhere.
#include "shellfixture.h"
#include "treefixture.h"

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
#include "testtiming.h"
#include "testregistry.h"
#include "translationscope.h"
#include "useraction.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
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
    QStandardItem *treeItem(const QStringList &path) { return shelltest::treeItem(window(), path); }
    // The tree's menu on the subroutine, its Rename, the name typed into the dialog and
    // OK clicked. The dialog's own messages are recorded in ui.
    void renameFromTree(const QString &oldName, const QString &newName,
                        tvtest::ScriptedInteraction &ui)
    {
        QStandardItem *item = treeItem({QStringLiteral("Program Block"), oldName});
        QVERIFY2(item, qPrintable(oldName));
        shelltest::renameInTree(window(), item, newName, ui);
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
        shelltest::closeUnsaved(window(), m_ui.get());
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
    // Words between blanks or tabs (a typed line is shown with tabs), separators kept.
    const QStringList words = line.split(QRegularExpression(QStringLiteral("[ \t]")));
    QString out;
    int at = 0;
    for (int i = 0; i < words.size(); ++i) {
        if (i > 0)
            out += line.at(at++);
        const bool use = i >= 1 && (!program || (i == 1 && isCall(words.first()))) &&
                         words.at(i).compare(from, Qt::CaseInsensitive) == 0;
        out += use ? to : words.at(i);
        at += words.at(i).length();
    }
    return out;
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
    QStandardItem *treeItem(const QStringList &path) { return shelltest::treeItem(window(), path); }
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
        shelltest::clickInTree(window(), item);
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
            renameText(w.text);
            // Every window's history is renamed with it, the list's as the ladder's.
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
    // Two lines typed at the end of a list with their keys, one naming a symbol. The
    // editor decides how many steps the keys make (a line left is rewritten with its
    // key): they are read by taking them back (to the document as it was, colours and
    // all) and again, before any rename meets them.
    void typeListLines(const QString &target, std::mt19937 &rng, int step)
    {
        ModelWindow &w = m_model[target];
        programTextEdit *edit = program(target)->getTextEdit();
        const QString before = edit->document()->toHtml();
        const QStringList names = m_symbols.keys();
        edit->moveCursor(QTextCursor::End);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, "LD " + names.at(int(rng() % names.size())));
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, QStringLiteral("OUT M%1").arg(200 + step));
        QList<QStringList> states{read(target)};
        int steps = 0;
        while (edit->document()->toHtml() != before && steps < 40) {
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            states.prepend(read(target));
            ++steps;
        }
        QVERIFY(steps > 0 && steps < 40);
        QCOMPARE(states.first(), w.undo.last());
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(read(target), states.last());
        w.undo << states.mid(1, steps - 1);
        w.text = states.last();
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
        QStandardItem *item = treeItem({QStringLiteral("Program Block"), oldName});
        QVERIFY2(item, qPrintable(oldName));
        shelltest::renameInTree(window(), item, newName, *m_ui);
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
        shelltest::closeUnsaved(window(), m_ui.get());
        m_ui.reset();
        m_shell.reset();
    }

    void renamesMatchThePlainModel_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<bool>("typed");
        for (int seed = 1; seed <= 12; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << false;
        // Lines typed into the lists as well, each key a step as the editor makes it.
        for (int seed = 13; seed <= 18; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("seed %1, typed").arg(seed))) << seed << true;
    }
    void renamesMatchThePlainModel()
    {
        QFETCH(int, seed);
        QFETCH(bool, typed);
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
                if (w.list && typed && rng() % 2) {
                    typeListLines(target, rng, step);
                } else if (w.list) {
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
                // A list taken back into the lines typed may hold a contact without its
                // coil (one followed by another contact, or at the end): that program
                // is incomplete, and the compile says so.
                bool complete = true;
                for (const ModelWindow &w : qAsConst(m_model)) {
                    if (!w.list)
                        continue;
                    bool open = false;
                    for (const QString &line : w.text) {
                        if (line.trimmed().isEmpty() || line.startsWith(QLatin1String("//")))
                            continue;
                        const bool contact = line.startsWith(QLatin1String("LD"));
                        complete = complete && !(open && contact);
                        open = contact;
                    }
                    complete = complete && !open;
                }
                QVERIFY2(said.value(said.size() - 1) == (complete
                                                             ? QLatin1String("Compile succeed .")
                                                             : QLatin1String("Compile failed .")),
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

namespace {

// The expected rename of a shown line, by its words: a comment line and a trailing
// comment stay, the words keep their separators, a symbol shown with its address
// ("LAMP:Y0") keeps the address; a program's name changes only as the called name.
QString expectRenamed(const QString &line, const QString &from, const QString &to, bool program)
{
    if (line.trimmed().startsWith(QLatin1String("//")))
        return line;
    const int cut = line.indexOf(QLatin1String("//"));
    QString code = cut < 0 ? line : line.left(cut);
    const QString rest = cut < 0 ? QString() : line.mid(cut);
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("[^ \t]+")).globalMatch(code);
    QList<QRegularExpressionMatch> words;
    while (it.hasNext())
        words << it.next();
    for (int i = int(words.size()) - 1; i >= 1; --i) {
        if (program && (i != 1 || !isCall(words.first().captured())))
            continue;
        const QString word = words.at(i).captured();
        const QString name = word.section(QLatin1Char(':'), 0, 0);
        if (name.compare(from, Qt::CaseInsensitive) == 0)
            code.replace(words.at(i).capturedStart(), name.length(), to);
    }
    return code + rest;
}

} // namespace

// The list editor's Undo and Redo after renames: every step taken back or again shows
// the new names, comments as they were written, and the menu offers Undo and Redo
// exactly while there is a step.
class TestRenameHistory : public QObject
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
    symbolWnd *table()
    {
        return qobject_cast<symbolWnd *>(area().findWnd(WND_SYMBOL, "GlobalSymbol"));
    }
    QStandardItem *treeItem(const QStringList &path)
    {
        QStandardItem *item = shelltest::treeItem(window(), path);
        auto *model =
            qobject_cast<ProjectTreeModel *>(window().projectTreeDock()->getTreeView()->model());
        if (!item && path.size() == 1 && model)
            item = model->findItems(path.first(), Qt::MatchExactly | Qt::MatchRecursive).value(0);
        return item;
    }
    void clickTree(const QStringList &path)
    {
        QStandardItem *item = treeItem(path);
        QVERIFY2(item, qPrintable(path.join('/')));
        shelltest::clickInTree(window(), item);
    }
    void renameFromTree(const QString &oldName, const QString &newName)
    {
        QStandardItem *item = treeItem({QStringLiteral("Program Block"), oldName});
        QVERIFY2(item, qPrintable(oldName));
        shelltest::renameInTree(window(), item, newName, *m_ui);
        QCOMPARE(m_ui->pendingAnswers(), 0);
    }
    void typeSymbol(int row, int column, const QString &text)
    {
        symbolTableView *view = table()->tableView();
        QApplication::setActiveWindow(&window());
        area().setActiveSubWindow(table());
        view->setFocus();
        view->setCurrentIndex(view->tableModel()->index(row, column));
        QTest::keyClick(view, Qt::Key_Space);
        WLineEdit *editor = view->delegate()->editorOf(column);
        QVERIFY(editor && editor->isVisible());
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // Back to the list as a user goes there: a click on its line in the tree, then into
    // the editor where its cursor is.
    programTextEdit *backToList(const QString &name)
    {
        clickTree({QStringLiteral("Program Block"), name});
        programTextEdit *edit = program(name) ? program(name)->getTextEdit() : nullptr;
        if (!edit)
            return nullptr;
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, edit->cursorRect().center());
        return edit;
    }
    QString text(const QString &name) { return program(name)->getTextEdit()->toPlainText(); }
    bool undoOffered() { return window().actionEdit()->undoAction->isEnabled(); }
    bool redoOffered() { return window().actionEdit()->redoAction->isEnabled(); }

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
    }
    void cleanup()
    {
        shelltest::closeUnsaved(window(), m_ui.get());
        m_ui.reset();
        m_shell.reset();
    }

    // Lines typed, then a symbol renamed in its table and a subroutine in the tree, the
    // last two steps taken back before: Undo and Redo walk the same steps as before the
    // renames, each showing the new names; comments keep the old words.
    void listStepsKeepTheNewNames_data()
    {
        QTest::addColumn<bool>("keys");
        QTest::newRow("Ctrl+Z and Ctrl+Y") << true;
        QTest::newRow("Edit menu") << false;
    }
    void listStepsKeepTheNewNames()
    {
        QFETCH(bool, keys);
        QVERIFY(shelltest::makeProject(m_path, QString(), "0", {"MAIN", "SUB1"}));
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        clickTree({QStringLiteral("GlobalSymbol")});
        QVERIFY(table());
        const int lampRow = table()->tableView()->tableModel()->rowCount();
        {
            symbolTableView *view = table()->tableView();
            const int r = lampRow;
            QApplication::setActiveWindow(&window());
            area().setActiveSubWindow(table());
            view->setFocus();
            table()->toEndPosAll();
            QTest::keyClick(view, Qt::Key_Down);
            QCOMPARE(view->tableModel()->rowCount(), r + 1);
            view->editContent(r, 0, QStringLiteral("LAMP"));
            view->editContent(r, 1, QStringLiteral("Y0"));
        }
        clickTree({QStringLiteral("Program Block"), QStringLiteral("MAIN")});
        QVERIFY(program("MAIN"));
        QVERIFY(program("MAIN")->switchCodeMode(CODE_IL));
        QCOMPARE(program("MAIN")->importProgram(
                     1, QString(), {"// LAMP lights, then SUB1 runs", "LD X0 // LAMP first"}),
                 QString());
        programTextEdit *edit = backToList("MAIN");
        QVERIFY(edit);
        QVERIFY(!undoOffered());
        edit->moveCursor(QTextCursor::End);
        for (const char *line :
             {"OUT LAMP", "LD LAMP", "CALL SUB1", "// LAMP and SUB1 again", "LD X1", "OUT LAMP"}) {
            QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClicks(edit, QString::fromLatin1(line));
        }
        QTest::keyClick(edit, Qt::Key_Return);
        // The steps as the editor keeps them, walked back and forth before any rename.
        QStringList states{text("MAIN")};
        while (edit->document()->isUndoAvailable()) {
            QVERIFY(undoOffered());
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            states.prepend(text("MAIN"));
        }
        QVERIFY(states.size() > 6);
        QVERIFY(!undoOffered());
        for (int i = 1; i < states.size(); ++i) {
            QVERIFY(redoOffered());
            QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(text("MAIN"), states.at(i));
        }
        QVERIFY(!redoOffered());
        QVERIFY(states.last().contains(QLatin1String("LAMP")));
        // Two steps back: the renames meet steps to redo as well.
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        int at = int(states.size()) - 3;
        QCOMPARE(text("MAIN"), states.at(at));

        // The symbol, renamed in its table; the subroutine, renamed in the tree.
        typeSymbol(lampRow, 0, QStringLiteral("BULB"));
        QCOMPARE(table()->tableView()->tableModel()->cellText(lampRow, 0), QStringLiteral("BULB"));
        for (QString &s : states) {
            QStringList lines = s.split(QLatin1Char('\n'));
            for (QString &line : lines)
                line = expectRenamed(line, QStringLiteral("LAMP"), QStringLiteral("BULB"), false);
            s = lines.join(QLatin1Char('\n'));
        }
        QCOMPARE(text("MAIN"), states.at(at));
        renameFromTree(QStringLiteral("SUB1"), QStringLiteral("FILL"));
        QVERIFY(program("FILL"));
        for (QString &s : states) {
            QStringList lines = s.split(QLatin1Char('\n'));
            for (QString &line : lines)
                line = expectRenamed(line, QStringLiteral("SUB1"), QStringLiteral("FILL"), true);
            s = lines.join(QLatin1Char('\n'));
        }
        QCOMPARE(text("MAIN"), states.at(at));
        QVERIFY(states.first().startsWith(QLatin1String("// LAMP lights, then SUB1 runs\n"
                                                        "LD X0 // LAMP first")));

        edit = backToList("MAIN");
        QVERIFY(edit);
        const auto step = [&](bool undo) {
            if (keys)
                QTest::keyClick(edit, undo ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
            else
                QVERIFY(tvtest::triggerAsUser(undo ? window().actionEdit()->undoAction
                                                   : window().actionEdit()->redoAction));
        };
        // All the way back, all the way forward and back to where the renames were made.
        while (at > 0) {
            QVERIFY2(undoOffered(), qPrintable(QString::number(at)));
            step(true);
            QCOMPARE(text("MAIN"), states.at(--at));
            QVERIFY(redoOffered());
        }
        QVERIFY(!undoOffered());
        while (at < states.size() - 1) {
            QVERIFY2(redoOffered(), qPrintable(QString::number(at)));
            step(false);
            QCOMPARE(text("MAIN"), states.at(++at));
            QVERIFY(undoOffered());
        }
        QVERIFY(!redoOffered());
        // The old names stand in the comments alone.
        QCOMPARE(text("MAIN").count(QLatin1String("LAMP")), 3);
        QCOMPARE(text("MAIN").count(QLatin1String("SUB1")), 2);
        // The table's Undo takes the symbol rename back in every step as well.
        QApplication::setActiveWindow(&window());
        area().setActiveSubWindow(table());
        table()->tableView()->setFocus();
        QVERIFY(tvtest::triggerAsUser(window().actionEdit()->undoAction));
        for (QString &s : states) {
            QStringList lines = s.split(QLatin1Char('\n'));
            for (QString &line : lines)
                line = expectRenamed(line, QStringLiteral("BULB"), QStringLiteral("LAMP"), false);
            s = lines.join(QLatin1Char('\n'));
        }
        QCOMPARE(text("MAIN"), states.at(at));
        edit = backToList("MAIN");
        QVERIFY(edit);
        QVERIFY(undoOffered());
        step(true);
        QCOMPARE(text("MAIN"), states.at(at - 1));
    }

    // Edit > Undo is offered again when the user comes back to a list with steps to take
    // back, from the symbol table or from another program.
    void undoOfferedBackInTheList()
    {
        QVERIFY(shelltest::makeProject(m_path, QString(), "0", {"MAIN", "SUB1"}));
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        clickTree({QStringLiteral("Program Block"), QStringLiteral("MAIN")});
        QVERIFY(program("MAIN")->switchCodeMode(CODE_IL));
        programTextEdit *edit = backToList("MAIN");
        QVERIFY(edit);
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, QStringLiteral("LD X0"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, QStringLiteral("OUT Y0"));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(undoOffered());
        clickTree({QStringLiteral("Program Block"), QStringLiteral("SUB1")});
        QVERIFY(program("SUB1")->switchCodeMode(CODE_IL));
        for (const QStringList &elsewhere :
             {QStringList{"GlobalSymbol"}, QStringList{"Program Block", "SUB1"}}) {
            clickTree(elsewhere);
            TV_TRY_VERIFY(area().currentSubWindow() != program("MAIN"));
            QVERIFY2(!undoOffered(), qPrintable(elsewhere.join('/')));
            clickTree({QStringLiteral("Program Block"), QStringLiteral("MAIN")});
            QCOMPARE(area().currentSubWindow(), program("MAIN"));
            QVERIFY2(undoOffered(), qPrintable(elsewhere.join('/')));
            QVERIFY(edit->document()->isUndoAvailable());
            // Away again, and back by a click on the window's title bar.
            clickTree(elsewhere);
            TV_TRY_VERIFY(area().currentSubWindow() != program("MAIN"));
            QVERIFY2(!undoOffered(), qPrintable(elsewhere.join('/')));
            QTest::mouseClick(program("MAIN"), Qt::LeftButton, {},
                              QPoint(program("MAIN")->width() / 2, 8));
            TV_TRY_COMPARE(area().currentSubWindow(), program("MAIN"));
            QVERIFY2(undoOffered(), qPrintable("title " + elsewhere.join('/')));
            // And by the next window's keys.
            clickTree(elsewhere);
            TV_TRY_VERIFY(area().currentSubWindow() != program("MAIN"));
            for (int i = 0; i < 4 && area().currentSubWindow() != program("MAIN"); ++i)
                area().activateNextSubWindow();
            TV_TRY_COMPARE(area().currentSubWindow(), program("MAIN"));
            QVERIFY2(undoOffered(), qPrintable("next " + elsewhere.join('/')));
        }
    }
};

TV_TEST_CLASS(TestRenames)
TV_TEST_CLASS(TestRenameProperty)
TV_TEST_CLASS(TestRenameHistory)
#include "tst_renames.moc"
