// The program window in the running program: a list program survives File > Save and
// reopening in its own form, Edit > Find reaches it through the main window's router,
// and the list editor is kept as program-il.png beside the test program.
#include "../shell/shellfixture.h"

#include "actiondebug.h"
#include "actionedit.h"
#include "actionfile.h"
#include "actiongroups.h"
#include "findinsdlg.h"
#include "findresultdlg.h"
#include "gotodlg.h"
#include "insdialogs.h"
#include "ladderdata.h"
#include "ladderhost.h"
#include "mainwindow.h"
#include "outputdock.h"
#include "middlewin.h"
#include "programtableview.h"
#include "programtextedit.h"
#include "programwnd.h"
#include "programwndmanage.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QListWidget>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItem>
#include <QTest>
#include <QTextBlock>

namespace {

// Looks the window up afresh on each call and gives null when there is no program window named
// MAIN, so callers check the pointer before using it. A pointer fetched before the project was
// closed must not be used after a reopen.
programWnd *mainProgram(MainWindow &w)
{
    return qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, QStringLiteral("MAIN")));
}

} // namespace

// Each test drives a complete main window on a newly made project: it opens the project through
// the File menu, brings a program window to the front, edits through actions, keys or dialogs, and
// closes the project again. The program is either a ladder, code mode 0, or an instruction list,
// code mode 1. Commands sent through the main window work on the program window in use, which is
// why tests call showWindow before they switch modes.
class TestProgramWndShell : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    // Project file inside the home folder of the current shell; init sets it again for each test,
    // so it is valid only as long as that shell.
    QString m_path;

private slots:
    void initTestCase() { registerProgramWindow(); }
    // The factory is a static setting that outlives this test object, so the empty one put here
    // ends what initTestCase registered for the whole class.
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_PROGRAM, {}); }
    void init()
    {
        // The shell comes first because the project path lies in its home folder. If making the
        // project fails, Qt Test skips the test function instead of running it without a project.
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Line.tvp");
        QVERIFY(shelltest::makeProject(m_path));
    }
    // Qt Test also runs this after a test that stopped at a failed check, so a window or project
    // left open there does not reach the next test.
    void cleanup() { m_shell.reset(); }

    void listProgramSavedAndReopened()
    {
        MainWindow &w = m_shell->window();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = mainProgram(w);
        QVERIFY(p);
        w.middleWin()->showWindow(WND_PROGRAM, QStringLiteral("MAIN"), 0);
        QCoreApplication::processEvents();
        // The router passes the mode on to the program window in use. The compare that follows
        // shows that it was MAIN that switched to the list.
        w.editRouter()->setCodeMode(CODE_IL);
        QCOMPARE(p->getCodeMode(), 1);
        p->getTextEdit()->setPlainText(QStringLiteral("//start\nLD\tX3\nOUT\tY3"));
        // Gives the project a change to save, so that the disabled Save action checked below is
        // the result of saving.
        w.setProjectModified();
        tvtest::ScriptedInteraction ui;
        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        TV_TRIGGER(w.actionFile()->closeAction());
        // The project must be gone completely here; otherwise the second open could show text
        // still held in memory instead of text read from the file.
        QVERIFY(!project::instance());

        QVERIFY(m_shell->openThroughFileMenu(m_path));
        // Closing ended the first project with its windows, so the pointer is fetched again before
        // anything is read through it.
        p = mainProgram(w);
        QVERIFY(p);
        // The form is part of what must survive: the program has to come back as a list, not as a
        // ladder converted from the same instructions.
        QCOMPARE(p->getCodeMode(), 1);
        QCOMPARE(p->getTextEdit()->documentLines(), (QStringList{"//start", "LD\tX3", "OUT\tY3"}));

        // Edit > Find: the dialog of the shown project, its requests through the router.
        w.middleWin()->showWindow(WND_PROGRAM, QStringLiteral("MAIN"), 0);
        QCoreApplication::processEvents();
        w.showEditDialog(MainWindow::EditDialog::Replace);
        auto *find = qobject_cast<findInsDlg *>(w.middleWin()->findDialog());
        QVERIFY(find);
        QVERIFY(find->isVisible());
        QVERIFY(find->isReplaceEnabled());
        // Typed in lower case on purpose: x3 must find X3. Of the three lines only LD X3 holds it,
        // so exactly one result is expected; OUT Y3 shares just the digit.
        find->setFindText(QStringLiteral("x3"));
        QTest::mouseClick(find->findAllButton(), Qt::LeftButton);
        QCOMPARE(find->results().size(), 1);
        QVERIFY(find->resultDialog()->isVisible());
        find->hide();
        w.showEditDialog(MainWindow::EditDialog::GoTo);
        auto *go = qobject_cast<gotoDlg *>(w.middleWin()->gotoDialog());
        QVERIFY(go && go->isVisible());
        // Network mode must be off while a list program is shown.
        QVERIFY(!go->isNetworkMode());
        go->hide();
        TV_TRIGGER(w.actionFile()->closeAction());
    }

    // Edit > Paste of several lines into a list program, then Edit > Undo: the program
    // is as it was before the paste; Edit > Redo pastes it all again.
    void pastedLinesUndoneAtOnce()
    {
        MainWindow &w = m_shell->window();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = mainProgram(w);
        QVERIFY(p);
        w.middleWin()->showWindow(WND_PROGRAM, QStringLiteral("MAIN"), 0);
        QCoreApplication::processEvents();
        w.editRouter()->setCodeMode(CODE_IL);
        programTextEdit *e = p->getTextEdit();
        const QString before = QStringLiteral("LD\tX0\nOUT\tY0");
        e->setPlainText(before);
        // Empties the history, so that the single Undo below has nothing but the paste to take
        // back.
        e->document()->clearUndoRedoStacks();
        e->setFocus();
        // The clipboard text starts with a line break, so pasting at the very end puts its first
        // instruction on a new line after OUT Y0 and leaves the existing lines whole.
        e->moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(QStringLiteral("\nLD\tX1\n//lamp\nOUT\tY1"));
        TV_TRIGGER(w.actionEdit()->pasteAction);
        const QString pasted = before + QStringLiteral("\nLD\tX1\n//lamp\nOUT\tY1");
        QCOMPARE(e->toPlainText(), pasted);
        // Triggered just once: all three pasted lines, the comment line among them, must go in one
        // step. If each line were its own step, the text would still hold LD X1 here.
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(e->toPlainText(), before);
        TV_TRIGGER(w.actionEdit()->redoAction);
        QCOMPARE(e->toPlainText(), pasted);
        tvtest::ScriptedInteraction ui;
        TV_TRIGGER(w.actionFile()->closeAction());
    }

    // A line typed into a list program and left with Return is rewritten; Edit > Undo
    // takes the Return back with its rewrite at once, Edit > Redo brings both again.
    void typedLineUndoneWithItsReturn()
    {
        MainWindow &w = m_shell->window();
        w.show();
        // Keyboard focus takes effect only in an active window, and this test depends on keys
        // typed into the editor.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = mainProgram(w);
        QVERIFY(p);
        w.middleWin()->showWindow(WND_PROGRAM, QStringLiteral("MAIN"), 0);
        QCoreApplication::processEvents();
        w.editRouter()->setCodeMode(CODE_IL);
        programTextEdit *e = p->getTextEdit();
        // The line break at the end leaves an empty second line, where the cursor is put for
        // typing.
        e->setPlainText(QStringLiteral("LD\tX0\n"));
        e->document()->clearUndoRedoStacks();
        e->setFocus();
        e->moveCursor(QTextCursor::End);
        // Lower case with a space, unlike the form the editor keeps. Return turns out y0 into OUT,
        // a tab and Y0, so the rewrite can be seen in the text.
        QTest::keyClicks(e, QStringLiteral("out y0"));
        QTest::keyClick(e, Qt::Key_Return);
        const QString left = QStringLiteral("LD\tX0\nOUT\tY0\n");
        QCOMPARE(e->toPlainText(), left);
        TV_TRIGGER(w.actionEdit()->undoAction);
        // One Undo removes both the new line and the rewrite, but not the typing: the line reads
        // out y0 again, just as it was entered.
        QCOMPARE(e->toPlainText(), QStringLiteral("LD\tX0\nout y0"));
        TV_TRIGGER(w.actionEdit()->redoAction);
        QCOMPARE(e->toPlainText(), left);
        tvtest::ScriptedInteraction ui;
        TV_TRIGGER(w.actionFile()->closeAction());
    }

    // The fault diagnosis's Jump in a list program lands on the line that holds the
    // step: a counter coil counts its own steps, so the line after it starts later.
    void faultJumpInAListProgramCountsDeviceSteps()
    {
        MainWindow &w = m_shell->window();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = mainProgram(w);
        QVERIFY(p);
        w.middleWin()->showWindow(WND_PROGRAM, QStringLiteral("MAIN"), 0);
        QCoreApplication::processEvents();
        w.editRouter()->setCodeMode(CODE_IL);
        QCOMPARE(p->getCodeMode(), 1);
        programTextEdit *e = p->getTextEdit();
        e->setPlainText(QStringLiteral("LD\tX0\nOUT\tC210\tK5\nLD\tX1\nOUT\tY1"));
        // The steps the compile gives the first two lines.
        QVERIFY(p->checkProgram());
        // Steps count from zero, so the sum of the first two lines is the first step of the third.
        // If they took 1 and 5 steps, they would fill steps 0 to 5, and step 6 would belong to LD
        // X1. The sum is taken from the compiled lines, so checkProgram has to run first.
        const int before = programWnd::stepsOfLine(p->stlList().at(0)) +
                           programWnd::stepsOfLine(p->stlList().at(1));
        // With one step per line the sum would be 2, and a jump that mistook steps for line
        // numbers would pass too. More than 2 makes the two ways of counting give different lines.
        QVERIFY(before > 2);
        // The signal is emitted directly, in place of the fault diagnosis that asks for the jump.
        // The result is read from the selection, which must cover the whole target line.
        emit w.actionDebug()->jumpToFaultPos(before);
        TV_TRY_COMPARE(e->textCursor().selectedText(), QStringLiteral("LD\tX1"));
        // The step just before LD X1 is the last one of the counter coil. It must select the
        // coil's line although that line starts at an earlier step.
        emit w.actionDebug()->jumpToFaultPos(before - 1);
        TV_TRY_COMPARE(e->textCursor().selectedText(), QStringLiteral("OUT\tC210\tK5"));
        tvtest::ScriptedInteraction ui;
        TV_TRIGGER(w.actionFile()->closeAction());
    }

    // View > Ladder and back to View > Instruction List keeps the note line of every
    // network, also of one whose lines were all deleted in the ladder, in the middle and
    // at the end.
    void notesOfEmptyNetworksSurviveTheLadder()
    {
        MainWindow &w = m_shell->window();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = mainProgram(w);
        QVERIFY(p);
        w.middleWin()->showWindow(WND_PROGRAM, QStringLiteral("MAIN"), 0);
        QVERIFY(tvtest::triggerAsUser(w.actionView()->instructionListAction()));
        TV_TRY_COMPARE(p->getCodeMode(), 1);
        programTextEdit *e = p->getTextEdit();
        e->setFocus();
        // Clears the editor by keys, as a user would, so that only the lines typed below make up
        // the program.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        // Each note line opens a network, which gives four: Pump and Later with two instructions
        // each, Spare and Reserve with a note only. The empty ones stand in the middle and at the
        // end, the two places where a note could get lost.
        const QStringList typed{"//Pump",  "LD X0", "OUT Y0", "//Spare",
                                "//Later", "LD X1", "OUT Y1", "//Reserve"};
        for (const QString &line : typed) {
            QTest::keyClicks(e, line);
            QTest::keyClick(e, Qt::Key_Return);
        }
        QVERIFY(tvtest::triggerAsUser(w.actionView()->ladderAction()));
        TV_TRY_COMPARE(p->getCodeMode(), 0);
        // Edit > Delete Row on the only line of "Spare" and of "Reserve".
        programTableView *view = p->getTableView();
        ladderData *grid = view->getNetworkData();
        // Networks count from 1, so 2 is Spare and 4 is Reserve.
        for (int network : {2, 4}) {
            // A network without instructions still has three rows in the ladder. Deleting its only
            // line brings the count down to 1, not 2, and that is the state whose note must
            // survive the way back.
            QCOMPARE(grid->networkRowCount(network), 3);
            // The row right below the network's header is its first line; Delete Row works on the
            // current cell.
            view->setCurrentCell(grid->headerRowOf(network) + 1, 1);
            QVERIFY(tvtest::triggerAsUser(w.actionEdit()->delRowAction));
            QCOMPARE(grid->networkRowCount(network), 1);
        }
        QVERIFY(tvtest::triggerAsUser(w.actionView()->instructionListAction()));
        TV_TRY_COMPARE(p->getCodeMode(), 1);
        QStringList shown = p->getTextEdit()->documentLines();
        // The editor keeps a tab between instruction and operand while the typed lines have a
        // space; LD, tab, X0 becomes LD X0 so that both lists can be compared.
        shown.replaceInStrings(QStringLiteral("\t"), QStringLiteral(" "));
        // The empty networks the ladder keeps for typing follow with the empty note.
        while (!shown.isEmpty() &&
               (shown.last().isEmpty() || shown.last() == QLatin1String("//Network Note")))
            shown.removeLast();
        // The trimming stops at the Reserve note, which has to be the last line. If the ladder had
        // dropped that note, the list would end at OUT Y1 and the compare would fail.
        QCOMPARE(shown, typed);
        tvtest::ScriptedInteraction ui;
        // The answer has to be in place before the close action is triggered, because a modal
        // message box keeps that call from returning until it is answered.
        ui.answerButton(QMessageBox::No);
        TV_TRIGGER(w.actionFile()->closeAction());
    }

    // View > Element Note switches the notes of the ladder off and on: the painters ask
    // the host at every paint, and Edit > Edit Component Annotation follows at once.
    void elementNoteSwitchesNotesAndTheirCommand()
    {
        MainWindow &w = m_shell->window();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = mainProgram(w);
        QVERIFY(p);
        w.middleWin()->showWindow(WND_PROGRAM, QStringLiteral("MAIN"), 0);
        QVERIFY(tvtest::triggerAsUser(w.actionView()->instructionListAction()));
        TV_TRY_COMPARE(p->getCodeMode(), 1);
        programTextEdit *e = p->getTextEdit();
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        for (const QString &line : {"LD X0", "OUT Y0"}) {
            QTest::keyClicks(e, line);
            QTest::keyClick(e, Qt::Key_Return);
        }
        QVERIFY(tvtest::triggerAsUser(w.actionView()->ladderAction()));
        TV_TRY_COMPARE(p->getCodeMode(), 0);
        programTableView *view = p->getTableView();
        ladderData *grid = view->getNetworkData();
        // A click on the contact X0.
        const QModelIndex contact =
            view->model()->index(view->viewRowOfDataRow(grid->headerRowOf(1) + 1), 1);
        // The click makes the contact the current element, which the annotation command needs. An
        // item view takes mouse events on its viewport, and the data row is first translated to a
        // view row because the two numberings need not agree.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(contact).center());
        QAction *annotate = w.actionEdit()->editComponentAnnotationAction;
        QAction *note = w.actionView()->elementNoteAction();
        // Notes start switched on, and the action, the host and the command must agree on that.
        // The checks below then follow the same three through one switch off and one switch on.
        QVERIFY(note->isChecked());
        QVERIFY(ladderEditorHost::current().showNotesOnLadder());
        QVERIFY(annotate->isEnabled());

        TV_TRIGGER(note);
        QVERIFY(!note->isChecked());
        QVERIFY(!ladderEditorHost::current().showNotesOnLadder());
        // The command goes off although the contact is still current and nothing was clicked in
        // between, so it is the switch itself that updates it.
        QVERIFY(!annotate->isEnabled());
        TV_TRIGGER(note);
        QVERIFY(ladderEditorHost::current().showNotesOnLadder());
        QVERIFY(annotate->isEnabled());

        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::No);
        TV_TRIGGER(w.actionFile()->closeAction());
    }

    // View > Ladder on a list whose network ends on a stack instruction keeps the list
    // and says why, rather than drawing a rung that has lost the open branch.
    void listEndingOnAStackInstructionStaysAList()
    {
        MainWindow &w = m_shell->window();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = mainProgram(w);
        QVERIFY(p);
        w.middleWin()->showWindow(WND_PROGRAM, QStringLiteral("MAIN"), 0);
        QVERIFY(tvtest::triggerAsUser(w.actionView()->instructionListAction()));
        TV_TRY_COMPARE(p->getCodeMode(), 1);
        programTextEdit *e = p->getTextEdit();
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        // MPS stores the result of LD X0 for a second branch and MPP takes it back, but no
        // instruction follows MPP. The branch is therefore open when the network ends.
        for (const QString &line : {"LD X0", "MPS", "AND M1", "OUT Y0", "MPP"}) {
            QTest::keyClicks(e, line);
            QTest::keyClick(e, Qt::Key_Return);
        }
        // Read back from the editor after typing, since it rewrites a line when the cursor leaves
        // it. The compare below then shows only what the attempted switch changed.
        const QStringList typed = e->documentLines();
        tvtest::ScriptedInteraction ui;
        tvtest::triggerAsUser(w.actionView()->ladderAction());
        // The switch is refused as a whole: the window stays in list mode and no line of the text
        // has changed.
        QCOMPARE(p->getCodeMode(), 1);
        QCOMPARE(e->documentLines(), typed);
        QVERIFY2(
            w.outputDock()->messages().contains(QStringLiteral("The ins MPP/MPS is mismatching")),
            qPrintable(w.outputDock()->messages().join('\n')));
        ui.answerButton(QMessageBox::No);
        TV_TRIGGER(w.actionFile()->closeAction());
    }

    // A project opens a window for each program: the windows nobody showed hold no
    // title-bar menu (nor copies of its icons); one opened has its tab menu, and Ctrl+F4
    // closes it as the title-bar menu's Close did.
    void programWindowsMakeTheirMenuWhenShown()
    {
        MainWindow &w = m_shell->window();
        // Uses a project of its own because the one made in init is not set up with the two
        // subroutines needed here.
        const QString path = m_shell->home().path("projects/Three.tvp");
        QVERIFY(shelltest::makeProject(
            path, QString(), QStringLiteral("0"),
            {QStringLiteral("MAIN"), QStringLiteral("SUB1"), QStringLiteral("SUB2")}));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(m_shell->openThroughFileMenu(path));
        MiddleWin &area = *w.middleWin();
        // MAIN is left out of the check; only the two subroutines count as windows that nobody has
        // shown. The name is passed as the failure text, so a failing run tells which of them it
        // was.
        for (const char *name : {"SUB1", "SUB2"}) {
            MdiWindowBase *wnd = area.findWnd(WND_PROGRAM, QString::fromLatin1(name));
            QVERIFY2(wnd, name);
            QVERIFY2(!wnd->systemMenu(), name);
            QVERIFY2(wnd->actions().isEmpty(), name);
        }
        area.showWindow(WND_PROGRAM, QStringLiteral("SUB1"), 0);
        QCoreApplication::processEvents();
        auto *sub1 = qobject_cast<programWnd *>(area.findWnd(WND_PROGRAM, QStringLiteral("SUB1")));
        // A shown window is listed among the area's subwindows. The end of the test relies on this
        // list to see that the tab was closed.
        QVERIFY(sub1 && area.subWindowList().contains(sub1));
        QVERIFY(sub1->systemMenu());
        QStringList entries;
        // Separators are skipped, and the compare covers the order of the entries as well as their
        // texts.
        for (const QAction *a : sub1->systemMenu()->actions())
            if (!a->isSeparator())
                entries << a->text();
        QCOMPARE(entries, (QStringList{"Close this tab", "Close right tabs", "Close left tabs",
                                       "Close other tabs", "Close all tabs"}));
        // Showing SUB1 makes the menu of that window only; SUB2 still has none.
        QVERIFY(!area.findWnd(WND_PROGRAM, QStringLiteral("SUB2"))->systemMenu());

        // The shortcut is sent from the ladder table, where the focus is while a user edits, so
        // the key has to work from inside the window's content.
        sub1->getTableView()->setFocus();
        TV_TRY_VERIFY(sub1->getTableView()->hasFocus());
        QTest::keyClick(sub1->getTableView(), Qt::Key_F4, Qt::ControlModifier);
        TV_TRY_VERIFY(!area.subWindowList().contains(sub1));
        // Closing the tab takes the window out of the area but does not delete it: findWnd still
        // finds SUB1 while the project is open.
        QVERIFY(area.findWnd(WND_PROGRAM, QStringLiteral("SUB1")));
        TV_TRIGGER(w.actionFile()->closeAction());
    }

    // Exported from a real program window and imported back: the ladder program as its
    // list lines with its comment; a changed program gets both back.
    void programExportAndImport()
    {
        MainWindow &w = m_shell->window();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = mainProgram(w);
        QVERIFY(p);
        QCOMPARE(p->getCodeMode(), 0);
        // Five small networks, LD X0 with OUT Y0 up to LD X4 with OUT Y4, which makes ten lines.
        QStringList ten;
        for (int i = 0; i < 5; ++i)
            ten << QStringLiteral("LD X%1").arg(i) << QStringLiteral("OUT Y%1").arg(i);
        p->importProgram(1, QStringLiteral("Pump line"), ten);
        // The lines are given as a list, yet the window stays a ladder, so the export below has to
        // convert it back into list lines.
        QCOMPARE(p->getCodeMode(), 0);

        const QString path = m_shell->home().path("source/programs.pgm");
        // The source folder is made before the export writes its file there.
        QDir().mkpath(QFileInfo(path).absolutePath());
        tvtest::ScriptedInteraction ui;
        ui.answerText(path);
        w.middleWin()->onExportProgram(true, QStringLiteral("MAIN"));
        QCOMPARE(w.outputDock()->messages().last(), QString("Export succeed ."));
        // A file that cannot be opened gives an empty list. The compare of the first four lines
        // then fails and ends the test before a line is fetched by index.
        const auto read = [](const QString &file) {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).split('\n')
                                               : QStringList();
        };
        const QStringList exported = read(path);
        // The file starts with six head lines: kind of export, title, name with comment, mode, row
        // count and the start mark. The list lines follow from index 6, and the end mark is the
        // last entry but one after splitting.
        QCOMPARE(exported.mid(0, 4),
                 (QStringList{"AllProgram", "Program Title", "MAIN||Pump line", "ModeType:0"}));
        QCOMPARE(exported.at(5), QString("Network Stl Start"));
        QCOMPARE(exported.at(exported.size() - 2), QString("Program Stl End"));
        // The body is what the ladder converts to: the empty networks keep their notes.
        const QStringList body = exported.mid(6, exported.size() - 8);
        // Six lines before the body and two entries after it make the 8 taken off above. The row
        // count is two more than the body: for 23 entries the body has 15 lines and the file says
        // rowCount:17.
        QCOMPARE(exported.at(4), QStringLiteral("rowCount:%1").arg(body.size() + 2));
        QStringList instructions;
        // Notes are left out, and simplified turns the tab into a single space, so the remaining
        // lines can be compared with the ten imported ones.
        for (const QString &line : body)
            if (!line.startsWith(QLatin1String("//")))
                instructions << line.simplified();
        QCOMPARE(instructions, ten);

        // A changed program (X9 is no input: octal numbers; it would stay a list).
        QCOMPARE(
            p->importProgram(1, QString(), {QStringLiteral("LD X7"), QStringLiteral("OUT Y7")}),
            QString());
        // The changed program must still be a ladder, so that both exports are made from the same
        // form.
        QCOMPARE(p->getCodeMode(), 0);
        ui.answerText(path);
        w.middleWin()->onImportProgram();
        // The whole message list is compared, not just its last entry: the earlier export message
        // must be gone and the import must have reported nothing else.
        QCOMPARE(w.outputDock()->messages(), QStringList{"Import succeed ."});
        // The import fills the existing window instead of replacing it, so the pointer stays
        // valid.
        QCOMPARE(mainProgram(w), p);
        const QString again = m_shell->home().path("source/again.pgm");
        ui.answerText(again);
        w.middleWin()->onExportProgram(false, QStringLiteral("MAIN"));
        // The first line is skipped because it names the kind of export, which differs between the
        // two calls. Everything after it must match, which shows that the comment, emptied above,
        // and the ten instructions came back from the file.
        QCOMPARE(read(again).mid(1), exported.mid(1));
        QCOMPARE(read(again).first(), QString("SignalProgram"));
        ui.answerButton(QMessageBox::No);
        TV_TRIGGER(w.actionFile()->closeAction());
    }

    // A program's comment comes back whole from its export, characters the 8-bit Chinese
    // code page lacks included.
    void programTextKeptThroughExport_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::newRow("chinese") << QString::fromUtf8("水泵 启动");
        QTest::newRow("beyond GB2312") << QString::fromUtf8("Pumpe Größe 5 µm 한글");
    }
    void programTextKeptThroughExport()
    {
        QFETCH(QString, comment);
        MainWindow &w = m_shell->window();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = mainProgram(w);
        QVERIFY(p);
        const QStringList lines{QStringLiteral("LD X0"), QStringLiteral("OUT Y0")};
        p->importProgram(1, comment, lines);
        const QString path = m_shell->home().path("source/comment.pgm");
        QDir().mkpath(QFileInfo(path).absolutePath());
        tvtest::ScriptedInteraction ui;
        ui.answerText(path);
        w.middleWin()->onExportProgram(false, QStringLiteral("MAIN"));
        QCOMPARE(w.outputDock()->messages().last(), QString("Export succeed ."));

        // Overwrites the comment, so that the text found at the end can only have come from the
        // imported file.
        p->importProgram(1, QStringLiteral("changed"), lines);
        ui.answerText(path);
        w.middleWin()->onImportProgram();
        QCOMPARE(w.outputDock()->messages(), QStringList{"Import succeed ."});
        QStringList exported;
        // Asks the window for its export lines instead of reading the file, so the check does not
        // depend on how the file encodes its characters.
        QVERIFY(p->exportProgram(exported));
        QVERIFY2(exported.contains(QStringLiteral("MAIN||") + comment),
                 qPrintable(exported.join('\n')));
        ui.answerButton(QMessageBox::No);
        TV_TRIGGER(w.actionFile()->closeAction());
    }

    // Edit > Replace in the list editor takes a device or an instruction as whole words, as
    // the ladder view of the same program does: X1 is not replaced inside X10, nor LD X1
    // inside LD X10; a comment is text and is replaced anywhere.
    void listReplaceTakesWholeWords_data()
    {
        // The type column is passed to the dialog: 1 searches for a component, 2 for an
        // instruction.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("expected");
        const QString tabbed = QStringLiteral("LD\tX10\nOR\tX2\nOUT\tY1\nLD\tX2\n//X1 lamp");
        // Both whole X1 operands and the one in the comment change, while X10 stays. The replaced
        // lines come back with a space instead of the tab, and the untouched ones keep theirs.
        QTest::newRow("component, Replace All")
            << 1 << "x1"
            << "x2" << true << QStringLiteral("LD\tX10\nOR X2\nOUT\tY1\nLD X2\n//X2 lamp");
        // Three clicks make two replacements: the first selects X1 in the OR line, the second
        // replaces it and moves to LD X1, the third replaces that one and selects the next hit.
        // The comment therefore still reads X1, and the tabs stay.
        QTest::newRow("component, Replace") << 1 << "x1"
                                            << "x2" << false << tabbed;
        // Only the fourth line is the whole instruction LD X1. OR X1 has another instruction, LD
        // X10 another operand, and the comment does not contain the searched text.
        QTest::newRow("instruction, Replace All")
            << 2 << "ld x1"
            << "ldi x1" << true << QStringLiteral("LD\tX10\nOR\tX1\nOUT\tY1\nLDI X1\n//X1 lamp");
    }
    void listReplaceTakesWholeWords()
    {
        QFETCH(int, type);
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(bool, all);
        QFETCH(QString, expected);
        MainWindow &w = m_shell->window();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = mainProgram(w);
        QVERIFY(p);
        w.middleWin()->showWindow(WND_PROGRAM, QStringLiteral("MAIN"), 0);
        TV_TRIGGER(w.actionView()->instructionListAction());
        TV_TRY_COMPARE(p->getCodeMode(), 1);
        programTextEdit *e = p->getTextEdit();
        e->setPlainText(QStringLiteral("LD\tX10\nOR\tX1\nOUT\tY1\nLD\tX1\n//X1 lamp"));
        // Starts the search at the top, so that the three single clicks meet the hits in line
        // order.
        e->moveCursor(QTextCursor::Start);
        TV_TRIGGER(w.actionEdit()->replaceAction);
        auto *dialog = qobject_cast<findInsDlg *>(w.middleWin()->findDialog());
        QVERIFY(dialog && dialog->isVisible());
        dialog->setFindType(type);
        dialog->setFindText(find);
        dialog->setReplaceText(replace);
        tvtest::ScriptedInteraction ui;
        if (all) {
            QTest::mouseClick(dialog->replaceAllButton(), Qt::LeftButton);
        } else {
            // The first click selects the first hit, each further one replaces it and
            // selects the next.
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(dialog->replaceButton(), Qt::LeftButton);
        }
        QCOMPARE(e->toPlainText(), expected);
        // Neither way of replacing may bring up a message box.
        QCOMPARE(ui.messageTexts(), QStringList());
        dialog->hide();
        ui.answerButton(QMessageBox::No);
        TV_TRIGGER(w.actionFile()->closeAction());
    }

    // Copy and Paste of an instruction-list subroutine in the project tree: the new
    // subroutine holds the source's lines and nothing else.
    void pastedListProgramIsACopy()
    {
        MainWindow &w = m_shell->window();
        const QString path = m_shell->home().path("projects/Two.tvp");
        QVERIFY(shelltest::makeProject(path, QString(), QStringLiteral("0"),
                                       {QStringLiteral("MAIN"), QStringLiteral("SUB1")}));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(m_shell->openThroughFileMenu(path));
        auto *source =
            qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, QStringLiteral("SUB1")));
        QVERIFY(source);
        w.middleWin()->showWindow(WND_PROGRAM, QStringLiteral("SUB1"), 0);
        TV_TRIGGER(w.actionView()->instructionListAction());
        TV_TRY_COMPARE(source->getCodeMode(), 1);
        source->getTextEdit()->setPlainText(QStringLiteral("//Pump\nLD\tX1\nOUT\tY1"));
        // Taken from the editor and not from the literal, so the copy is compared with what the
        // source really holds.
        const QStringList lines = source->getTextEdit()->documentLines();

        ProjectTreeView &tree = *w.projectTreeDock()->getTreeView();
        ProjectTreeModel *model = tree.getModel();
        QVERIFY(model);
        QStandardItem *item = nullptr;
        for (QStandardItem *sub : model->subroutineItems())
            if (sub->text() == QLatin1String("SUB1"))
                item = sub;
        QVERIFY(item);
        tvtest::ScriptedInteraction ui;
        // The first round copies and the second pastes, both from the context menu of the same
        // tree item. The menu answer is set before the signal is emitted, because the menu opens
        // during that call.
        for (const QString &entry : {QStringLiteral("Copy"), QStringLiteral("Paste")}) {
            ui.answerMenu(entry);
            tree.setCurrentIndex(item->index());
            emit tree.customContextMenuRequested(tree.visualRect(item->index()).center());
        }
        QCOMPARE(ui.messageTexts(), QStringList());
        // The count covers subroutines only: SUB1 and its copy, without MAIN.
        QCOMPARE(model->subroutineItems().size(), 2);
        // The name of the copy is chosen by the program, so it is read from the last item and then
        // used to find the window.
        const QString copyName = model->subroutineItems().last()->text();
        QVERIFY(copyName != QLatin1String("SUB1"));
        auto *copy = qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, copyName));
        QVERIFY(copy);
        // The copy must also take over the list form; the same instructions shown as a ladder
        // would not be enough.
        QCOMPARE(copy->getCodeMode(), 1);
        QCOMPARE(copy->getTextEdit()->documentLines(), lines);
        ui.answerButton(QMessageBox::No);
        TV_TRIGGER(w.actionFile()->closeAction());
    }

    // Property on a program in the project tree edits that program's comment, whichever
    // program window is in use.
    void propertyEditsTheProgramOfTheItem()
    {
        MainWindow &w = m_shell->window();
        const QString path = m_shell->home().path("projects/Two.tvp");
        QVERIFY(shelltest::makeProject(path, QString(), QStringLiteral("0"),
                                       {QStringLiteral("MAIN"), QStringLiteral("SUB1")}));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(m_shell->openThroughFileMenu(path));
        // MAIN is made the window in use while the menu is opened on SUB1. With the two different,
        // the result shows which of them the dialog edits.
        w.middleWin()->showWindow(WND_PROGRAM, QStringLiteral("MAIN"), 0);
        TV_TRY_COMPARE(w.middleWin()->getCurrentWndName(), QStringLiteral("MAIN"));

        ProjectTreeView &tree = *w.projectTreeDock()->getTreeView();
        QStandardItem *item = nullptr;
        for (QStandardItem *sub : tree.getModel()->subroutineItems())
            if (sub->text() == QLatin1String("SUB1"))
                item = sub;
        QVERIFY(item);
        tvtest::ScriptedInteraction ui;
        QStringList names;
        ui.answerMenu(QStringLiteral("Property"));
        // Runs while the property dialog is open and fills it in. Any other dialog is rejected,
        // which leaves the list of names empty and makes the check for SUB1 fail.
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<editPropertyDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            // Collects the text of every line edit, since the check only needs the program's name
            // to appear in one of them.
            for (const QLineEdit *field : dlg->findChildren<QLineEdit *>())
                names << field->text();
            dlg->commentEdit()->setPlainText(QStringLiteral("Pump control"));
            dlg->accept();
            return dlg->result();
        });
        tree.setCurrentIndex(item->index());
        emit tree.customContextMenuRequested(tree.visualRect(item->index()).center());
        QVERIFY2(names.contains(QStringLiteral("SUB1")), qPrintable(names.join(',')));
        auto *sub =
            qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, QStringLiteral("SUB1")));
        QVERIFY(sub);
        QCOMPARE(sub->getTableView()->programComment(), QStringLiteral("Pump control"));
        // The other half of the check: the window in use must keep its empty comment.
        QCOMPARE(mainProgram(w)->getTableView()->programComment(), QString());
        ui.answerButton(QMessageBox::No);
        TV_TRIGGER(w.actionFile()->closeAction());
    }

    // Builds a short list with one line that the check refuses, verifies its colour in the
    // document and then saves the whole main window as a picture. The colour is tested on the text
    // format, so the result does not depend on the picture.
    void listEditorPng()
    {
        MainWindow &w = m_shell->window();
        // A fixed size gives the picture the same layout from run to run.
        w.resize(1024, 700);
        w.show();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        w.middleWin()->showWindow(WND_PROGRAM, QStringLiteral("MAIN"), 0);
        QCoreApplication::processEvents();
        w.editRouter()->setCodeMode(CODE_IL);
        programTextEdit *e = mainProgram(w)->getTextEdit();
        e->clear();
        e->appendLines(
            {QStringLiteral("//Pump start"), QStringLiteral("LD\tX0"), QStringLiteral("OUT\tY0")});
        // A line the check refuses turns red when the cursor leaves it.
        e->moveCursor(QTextCursor::End);
        // Opens a fourth line below the three appended ones. It is block number 3, as blocks count
        // from 0.
        QTest::keyClick(e, Qt::Key_Return);
        QTest::keyClicks(e, QStringLiteral("TRAN"));
        // This Return makes the cursor leave the line, which starts the check; until then TRAN is
        // just unfinished typing.
        QTest::keyClick(e, Qt::Key_Return);
        const QTextBlock red = e->document()->findBlockByNumber(3);
        QCOMPARE(red.text(), QStringLiteral("TRAN"));
        QTextCursor c(red);
        // A cursor reports the format of the character before it, so one position past the start
        // of the block gives the colour of the letter T.
        c.setPosition(red.position() + 1);
        QCOMPARE(c.charFormat().foreground().color(), QColor(Qt::red));
        // Only for the picture: queued layout and paint settle (no check follows).
        QTest::qWait(tvtest::scaledMs(50));
        // Saved beside the test program and not in the shell's home, so the picture can be looked
        // at after the run.
        const QString file =
            QDir(QCoreApplication::applicationDirPath()).filePath("program-il.png");
        QVERIFY(w.grab().save(file));
        QVERIFY(QFileInfo(file).size() > 0);
        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::No);
        TV_TRIGGER(w.actionFile()->closeAction());
    }
};

TV_TEST_CLASS(TestProgramWndShell)
#include "tst_programwndshell.moc"
