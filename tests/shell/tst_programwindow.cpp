// The program window inside the running program: the project's MAIN opens in it,
// takes the commands of the menus, toolbars and keys, and an edit survives File > Save
// and reopening.
#include "shellfixture.h"

#include "actionedit.h"
#include "actionplc.h"
#include "actiondebug.h"
#include "appsettings.h"
#include "completelineedit.h"
#include "actionfile.h"
#include "actiongroups.h"
#include "actionladdertool.h"
#include "insdialogs.h"
#include "findresultdlg.h"
#include "findinsdlg.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "ladderdata.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "optionsetdlg.h"
#include "programtableview.h"
#include "programtableviewmodel.h"
#include "programwnd.h"
#include "project.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "projecttreedock.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "toolbars.h"
#include "useraction.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QHeaderView>
#include <QSpinBox>
#include <QShortcutEvent>
#include <QTableWidget>
#include <QStandardItem>
#include <QTest>
#include <QUndoStack>

#include <random>

namespace {

// An empty result stands both for a file that can't be opened and for one with nothing in it. The
// help viewer test polls on that: as long as its script hasn't written, the text is empty and the
// wait goes on.
QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Gives null when there is no MAIN window or it is of another class, so the tests verify the
// pointer before using it. After Close and reopening they ask again, because the earlier pointer
// belongs to the closed project.
programWnd *mainProgram(MainWindow &w)
{
    return qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, QStringLiteral("MAIN")));
}

// A missing cell, a cell without an element and an element without operands all give an empty
// list. A test that must tell them apart reads the cell itself, as typedCapitalsStartTheLine does.
QStringList operandsAt(programWnd *p, int row, int column)
{
    const ladderCell *cell = p->getTableView()->getNetworkData()->cellAt(row, column);
    if (!cell || !cell->element())
        return {};
    return cell->element()->operands();
}

// What the shortcut map does once a key matches an action's shortcut.
void pressShortcut(QAction *action)
{
    // The event carries the action's own key sequence and is sent straight to the action. Neither
    // keyboard focus nor the window's shortcut matching takes part, so a test using this shows
    // what the action does and not that the key reaches it.
    QShortcutEvent event(action->shortcut(), 0);
    QCoreApplication::sendEvent(action, &event);
}

// Answers the contact dialog of Ctrl+1 with an operand.
void answerContact(tvtest::ScriptedInteraction &ui, const QString &operand)
{
    // The answer is queued first and runs when the dialog opens, so the call must come before the
    // key that opens it. The operand is captured by value because this function has returned by
    // then.
    ui.answerDialog([operand](QDialog *d) {
        auto *dlg = qobject_cast<addTouchSpotDlg *>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        dlg->setText(operand);
        // A line the dialog refuses is turned into Rejected, so the cell stays as it was and the
        // caller sees the failure in the operands.
        return dlg->acceptLine() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
}

// The main window on the screen, as the program shows it: the MDI area lays its
// windows out only then.
void showWindow(MainWindow &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    // QVERIFY leaves by a plain return when it fails, which is why this helper has to be void.
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// Answers the "Edit Instruction" dialog a typed letter opens with a line.
void answerLine(tvtest::ScriptedInteraction &ui, const QString &text)
{
    // Works as answerContact does, for the other dialog. The text given replaces the letter that
    // opened the dialog, so callers pass the whole line, such as "MOV K3 D3", and not what follows
    // the first key.
    ui.answerDialog([text](QDialog *d) {
        auto *dlg = qobject_cast<editInsDlg *>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        dlg->setText(text);
        return dlg->acceptLine() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
}

// Every record of the program: rows with kind, network, visibility and note; the cells
// of the lines with links, cover, width and element.
// The first line where two states differ.
QString firstChange(const QStringList &got, const QStringList &want)
{
    for (int i = 0; i < qMax(got.size(), want.size()); ++i)
        if (got.value(i) != want.value(i))
            return QStringLiteral("line %1 of %2/%3: got %4, want %5")
                .arg(i)
                .arg(got.size())
                .arg(want.size())
                .arg(got.value(i), want.value(i));
    return QString();
}

// Turns the program into text, one string for each row, so that two states compare with == and
// firstChange can print where they part. Hidden rows are included, which lets the tests see
// collapsing as well as content.
QStringList ladderState(const ladderData &grid)
{
    QStringList out;
    int offset = 0;
    for (const ladderRow *row : grid.rows()) {
        // Counts the rows below the header: the header is 0, the rows after it 1, 2, 3, 4. The odd
        // ones, 1 and 3, are the top rows of their pairs and get their cells written; 2 and 4 give
        // the row record alone.
        offset = row->kind() == ladderRow::Header ? 0 : offset + 1;
        // The note goes in last. Each arg() call searches the text built so far for the lowest
        // marker, so a note holding "%1" would be filled in by a later call if it came earlier.
        QString line = QStringLiteral("%1 n%2 v%3 f%4 [%5]")
                           .arg(row->kind())
                           .arg(row->networkNumber())
                           .arg(row->isVisible())
                           .arg(row->isCollapsed())
                           .arg(row->note());
        // A line is the top row of each pair: the lower one only covers its cells.
        if (offset % 2 == 1)
            for (int c = 0; c < ladderRow::kColumns; ++c) {
                const ladderCell *cell = row->cellAt(c);
                // A plain cell leaves no trace, which keeps the lines short. A cell without an
                // element is still written when it has links, is covered or is wider than one,
                // since an edit may change just that.
                if (!cell->element() && !cell->links() && !cell->isCovered() && cell->width() == 1)
                    continue;
                // An LD with operand X3 in column 1, without links, uncovered and of width 1, is
                // written as " |1:l0w1 t1 X3".
                line += QStringLiteral(" |%1:l%2%3w%4")
                            .arg(c)
                            .arg(cell->links())
                            .arg(cell->isCovered() ? "c" : "")
                            .arg(cell->width());
                if (const instructionBaseClass *e = cell->element())
                    line +=
                        QStringLiteral(" t%1 %2").arg(e->typeCode()).arg(e->operands().join(','));
            }
        out << line;
    }
    return out;
}

} // namespace

// Each test gets a fresh program shell and a fresh project file, so no edit, option or open window
// carries over to the next. The usual course is to open the project through the File menu, wait
// until MAIN is the current window, queue answers for the dialogs to come, trigger the commands,
// and read the result from the ladder data. Queued answers have to be in place before the command,
// because the dialog runs inside it.
class TestProgramWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerProgramWindow(); }
    // The factory is set on the class and not on one window, so it outlives the shells of the
    // single tests. It is emptied once, after the last of them.
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_PROGRAM, {}); }
    void init()
    {
        // The shell comes first because the project is written into its home directory.
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Line.tvp");
        QVERIFY(shelltest::makeProject(m_path));
    }
    // Destroys the shell before the next init(). Assigning the new one over the old would build
    // the second shell while the first still existed.
    void cleanup() { m_shell.reset(); }

    void mainEditedSavedAndReopened()
    {
        MainWindow &w = m_shell->window();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = mainProgram(w);
        QVERIFY(p);
        // Mode 0 goes with the ladder pane as the window's widget; newProjectMainTakesCommands
        // sees mode 1 with another widget after View > Instruction List.
        QCOMPARE(p->getCodeMode(), 0);
        QCOMPARE(p->widget(), p->ladderPane());
        QCOMPARE(p->getTableView()->getNetworkData()->networkCount(), 15);

        insModule *ins = insModule::instance();
        // Writes straight into the ladder data, past the editing commands and their undo stack, so
        // the project is marked as modified by hand on the next line.
        p->getTableView()->getNetworkData()->setElementAt(
            1, 1, ins->createElement(ins->definitionByName(QStringLiteral("LD")), {"X3"}));
        w.setProjectModified();
        tvtest::ScriptedInteraction ui;
        TV_TRIGGER(w.actionFile()->saveAction());
        // Save going grey shows that the program counts the edit as written. Close then has no
        // unsaved change to ask about, and no answer is queued for it.
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(!project::instance());

        QVERIFY(m_shell->openThroughFileMenu(m_path));
        // The window of the closed project is not the one of the reopened project, so it is looked
        // up again. The operand found in it can come from the file alone.
        p = mainProgram(w);
        QVERIFY(p);
        QCOMPARE(operandsAt(p, 1, 1), QStringList{"X3"});
    }

    // The MAIN window a new project opens by itself is the one the commands reach: the
    // insertion key, Edit > Undo and View > Instruction List act on it.
    void newProjectMainTakesCommands()
    {
        MainWindow &w = m_shell->window();
        showWindow(w);
        QVERIFY(m_shell->newThroughFileMenu(m_shell->home().path("new"), "Road"));
        programWnd *p = mainProgram(w);
        QVERIFY(p);
        // The window becomes current while events are handled, so the check is repeated until it
        // holds. The cast is there because QCOMPARE wants both sides to have the same type.
        TV_TRY_COMPARE(w.middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(p));
        TV_TRY_VERIFY(w.ladderToolBar()->isEnabled());
        // A tab filling the area, never a window of its own.
        QVERIFY(p->isMaximized());
        QCOMPARE(p->mdiArea(), static_cast<QMdiArea *>(w.middleWin()));
        p->getTableView()->setCurrentCell(1, 1);

        tvtest::ScriptedInteraction ui;
        answerContact(ui, "X3");
        pressShortcut(w.actionLadder()->action(actionLadderTool::NormalOpen));
        // Exactly one dialog came up. Without this count, a second, unexpected one could go
        // unnoticed behind the right operand.
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(operandsAt(p, 1, 1), QStringList{"X3"});
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(operandsAt(p, 1, 1), QStringList());

        TV_TRIGGER(w.actionView()->instructionListAction());
        QCOMPARE(p->getCodeMode(), 1);
        // Changing the mode swaps the widget inside the same window; the ladder pane is no longer
        // the one on show.
        QVERIFY(p->widget() && p->widget() != p->ladderPane());
    }

    // Without a window, and after Close, nothing is left to undo, cut or delete, and
    // the status bar no longer describes the closed project.
    void noWindowNoEditing()
    {
        MainWindow &w = m_shell->window();
        showWindow(w);
        ActionEdit *e = w.actionEdit();
        // Taken before any project is open. The same list has to come back, text for text, after
        // Close at the end.
        const QStringList idle = w.statusTexts();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = mainProgram(w);
        QVERIFY(p);
        TV_TRY_COMPARE(w.middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(p));
        // Puts a contact into the first line through the key and its dialog, not through the data,
        // so that the edit lands on the undo stack and there is something to undo when the tabs
        // are closed.
        auto edit = [&] {
            p->getTableView()->setCurrentCell(1, 1);
            tvtest::ScriptedInteraction ui;
            answerContact(ui, "X3");
            pressShortcut(w.actionLadder()->action(actionLadderTool::NormalOpen));
            QCOMPARE(operandsAt(p, 1, 1), QStringList{"X3"});
            QVERIFY(e->undoAction->isEnabled() && e->cutAction->isEnabled() &&
                    e->deleteAction->isEnabled());
        };
        edit();
        // The text at index 3 is the model name filled up with blanks: "RZ30" and four blanks make
        // eight characters.
        QCOMPARE(w.statusTexts().at(3), QString("RZ30    "));
        QVERIFY(w.statusTexts() != idle);

        // The last tab closed: the project stays, its windows are hidden.
        w.middleWin()->closeAllTab();
        QVERIFY(w.middleWin()->subWindowList().isEmpty());
        // The edit made above is still part of the project, but with no window on show there is
        // nothing for Undo to act on.
        QVERIFY(!e->undoAction->isEnabled() && !e->redoAction->isEnabled());
        QVERIFY(!e->cutAction->isEnabled() && !e->deleteAction->isEnabled());
        // Copy and Paste stay enabled without a window, unlike Cut and Delete.
        QVERIFY(e->copyAction->isEnabled() && e->pasteAction->isEnabled());

        w.middleWin()->showMiddleContent("MAIN", WND_PROGRAM);
        // It is the same object as before, so closing the tab hid the window and did not delete
        // it. The pointer p stays good until the project is closed.
        TV_TRY_COMPARE(w.middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(p));
        QVERIFY(e->cutAction->isEnabled() && e->deleteAction->isEnabled());

        tvtest::ScriptedInteraction ui;
        // The edit was not saved, so Close asks. The answer No drops the change and lets the
        // project close.
        ui.answerButton(QMessageBox::No);
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(!project::instance());
        QVERIFY(!e->undoAction->isEnabled() && !e->redoAction->isEnabled());
        QVERIFY(!e->cutAction->isEnabled() && !e->deleteAction->isEnabled());
        QCOMPARE(w.statusTexts(), idle);
    }

    // A letter typed into an empty cell starts the instruction's line: what is typed
    // next goes on after it.
    void typedLetterStartsTheLine()
    {
        MainWindow &w = m_shell->window();
        showWindow(w);
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = mainProgram(w);
        QVERIFY(p);
        TV_TRY_COMPARE(w.middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(p));
        programTableView *view = p->getTableView();
        view->setCurrentCell(1, 1);
        QString shown;
        tvtest::ScriptedInteraction ui;
        // The dialog handler runs inside the key click further down, while this test is still on
        // the stack, so it can capture the result by reference.
        ui.answerDialog([&shown](QDialog *d) {
            auto *dlg = qobject_cast<editInsDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            // The dialog is shown here because the keys are to go to whatever has its focus, as
            // they would for a user, and not to a field the test picks.
            dlg->show();
            QWidget *field = dlg->focusWidget();
            if (!field)
                return int(QDialog::Rejected);
            // The "l" is missing on purpose: the key that opened the dialog supplies it, and "l"
            // plus "d X3" gives "ld X3". Had the dialog opened with its text selected, the "d"
            // would have replaced the letter and the line would read "d X3".
            QTest::keyClicks(field, "d X3");
            shown = dlg->text();
            const bool accepted = dlg->acceptLine();
            dlg->hide();
            return accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        QTest::keyClick(view, Qt::Key_L);
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(shown, QString("ld X3"));
        QCOMPARE(operandsAt(p, 1, 1), QStringList{"X3"});
    }

    // An instruction typed in capitals (Shift or Caps Lock) starts its line as lower case
    // does, on an empty cell and over an element, which the line then replaces: every key
    // lands, the first one too. With Ctrl or Alt a letter is a shortcut and opens nothing.
    void typedCapitalsStartTheLine_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<char>("letter");
        QTest::addColumn<bool>("occupied");
        QTest::addColumn<bool>("opens");
        for (const char *model : {"RZ30", "QV20-32"}) {
            const QString m = QString::fromLatin1(model);
            for (bool occupied : {false, true}) {
                const QString at = occupied ? QStringLiteral(" over X1") : QString();
                // Shift comes as a capital with the modifier set, and the next row's Caps Lock as
                // a capital without any modifier. They are different key events that have to lead
                // to the same line.
                QTest::newRow(qPrintable(m + " Shift" + at))
                    << m << int(Qt::ShiftModifier) << 'L' << occupied << true;
                QTest::newRow(qPrintable(m + " Caps Lock" + at))
                    << m << int(Qt::NoModifier) << 'L' << occupied << true;
                QTest::newRow(qPrintable(m + " lower case" + at))
                    << m << int(Qt::NoModifier) << 'l' << occupied << true;
            }
            // The rows that open nothing use an empty cell only, because the test then checks that
            // no operand is there. Each model has six opening rows and two of these, sixteen rows
            // in all.
            QTest::newRow(qPrintable(m + " Ctrl"))
                << m << int(Qt::ControlModifier) << 'l' << false << false;
            QTest::newRow(qPrintable(m + " Alt+Shift"))
                << m << int(Qt::AltModifier | Qt::ShiftModifier) << 'L' << false << false;
        }
    }
    void typedCapitalsStartTheLine()
    {
        QFETCH(QString, model);
        QFETCH(int, modifiers);
        QFETCH(char, letter);
        QFETCH(bool, occupied);
        QFETCH(bool, opens);
        const auto mods = Qt::KeyboardModifiers(modifiers);
        const QString path = m_shell->home().path("projects/Caps.tvp");
        // The project made by init() is not used here, since the model is fixed when the project
        // is made and changes from row to row.
        QVERIFY(shelltest::makeProject(path, QString(), "0", {"MAIN"}, model));
        MainWindow &w = m_shell->window();
        showWindow(w);
        QVERIFY(m_shell->openThroughFileMenu(path));
        programWnd *p = mainProgram(w);
        QVERIFY(p);
        TV_TRY_COMPARE(w.middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(p));
        programTableView *view = p->getTableView();
        if (occupied) {
            insModule *ins = insModule::instance();
            // X1 goes straight into the data, so the dialog under test is the first one the window
            // opens. The typed operand X20 differs from it, which shows that the element was
            // replaced and not kept.
            view->getNetworkData()->setElementAt(
                1, 1, ins->createElement(ins->definitionByName(QStringLiteral("LD")), {"X1"}));
        }
        view->setCurrentCell(1, 1);
        // True for Shift and for Caps Lock alike: the first shows in the modifiers, the second in
        // the letter.
        const bool upper = mods.testFlag(Qt::ShiftModifier) || QChar(letter).isUpper();
        QString first, shown;
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<editInsDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            // Read before anything is typed, so it holds just what the opening key brought along.
            // The letter must keep its case: "L" for a capital, "l" for a small one.
            first = dlg->text();
            dlg->show();
            QWidget *field = dlg->focusWidget();
            if (!field)
                return int(QDialog::Rejected);
            // The rest is typed with the same modifiers still held, as when someone keeps Shift
            // down through the whole line.
            if (upper)
                QTest::keyClicks(field, "D X20", mods);
            else
                QTest::keyClicks(field, "d x20");
            shown = dlg->text();
            const bool accepted = dlg->acceptLine();
            dlg->hide();
            return accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        QTest::keyClick(view, letter, mods);
        if (!opens) {
            // The queued answer was not used, which is how the test knows that no dialog opened.
            // The checks further down need a dialog, so the test ends here.
            QCOMPARE(ui.pendingAnswers(), 1);
            QCOMPARE(operandsAt(p, 1, 1), QStringList());
            return;
        }
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(first, QString(QChar(letter)));
        // The dialog keeps the case as typed, while the operand stored in the cell is "X20" in
        // both cases, even after "ld x20".
        QCOMPARE(shown, upper ? QString("LD X20") : QString("ld x20"));
        const ladderCell *cell = view->getNetworkData()->cellAt(1, 1);
        QVERIFY(cell && cell->element());
        QCOMPARE(cell->element()->typeCode(), 1);
        QCOMPARE(operandsAt(p, 1, 1), QStringList{"X20"});
    }

    // A line typed into the ladder view goes through the completing "Edit Instruction"
    // dialog: candidates, operand hint and Help on the way, Return confirms, and the
    // element survives File > Save and reopening. A picture of the dialog with its list
    // and hint is kept beside the test.
    void typedLineThroughTheDialogIsSaved()
    {
        MainWindow &w = m_shell->window();
        showWindow(w);
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = mainProgram(w);
        QVERIFY(p);
        TV_TRY_COMPARE(w.middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(p));
        const QString out = m_shell->home().path("viewer.txt");
        const QString script = m_shell->home().path("viewer.sh");
        QFile sh(script);
        QVERIFY(sh.open(QIODevice::WriteOnly));
        sh.write("printf %s \"$1\" > \"$(dirname \"$0\")/viewer.txt\"\n");
        sh.close();
        // The settings object is a temporary, destroyed at the end of this statement, so the value
        // is written out before the dialog asks for the viewer. The script is handed to /bin/sh
        // and needs no execute permission.
        QSettings(AppSettings::languageIniPath(), QSettings::IniFormat)
            .setValue("Help/viewer", "/bin/sh " + script);

        programTableView *view = p->getTableView();
        view->setCurrentCell(1, 1);
        int listHeight = 0;
        QString hint;
        QImage picture;
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<editInsDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->show();
            CompleteLineEdit *line = dlg->lineEdit();
            // The list and the hint are checked for visibility below, which makes sense only once
            // the dialog is on the screen with the focus in its line.
            if (!QTest::qWaitForWindowExposed(dlg) || dlg->focusWidget() != line)
                return int(QDialog::Rejected);
            QTest::keyClicks(line, "D");
            // The height is taken while the text is "LD", before a blank and an operand follow. A
            // list that is not visible gives 0, which the check after the dialog turns into a
            // failure.
            listHeight = line->candidateList()->isVisible() ? line->candidateList()->height() : 0;
            QTest::keyClicks(line, " X3");
            // Now the line reads "LD X3" and the hint is about the operand. A hidden hint counts
            // as an empty one.
            hint = line->hintLabel()->isVisible() ? line->hintLabel()->text() : QString();
            // The dialog, its list and its hint are separate windows: one picture of all.
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(line, Qt::Key_Backspace);
            // The three Backspace keys took away " X3", three characters, so the line is back at
            // "LD" and its list can be pictured. Typing " X3" again then brings back the hint for
            // the second picture.
            const QImage list = line->candidateList()->grab().toImage();
            QTest::keyClicks(line, " X3");
            const QImage label = line->hintLabel()->grab().toImage();
            const QImage body = dlg->grab().toImage();
            // The hint stands on top, the dialog below it and the list at the bottom, so the
            // height is the sum of the three plus a margin of 10.
            picture =
                QImage(qMax(body.width(), label.width()) + 10,
                       label.height() + body.height() + list.height() + 10, QImage::Format_RGB32);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            painter.drawImage(0, 0, label);
            painter.drawImage(0, label.height(), body);
            painter.drawImage(70, label.height() + body.height(), list);
            painter.end();
            // The button is found by its text and clicked with the mouse, so that its connection
            // to the viewer is tested too.
            for (QPushButton *b : dlg->findChildren<QPushButton *>())
                if (b->text() == "Help")
                    QTest::mouseClick(b, Qt::LeftButton);
            // The viewer belongs to the dialog and ends with it: let it write first.
            QTest::qWaitFor([&] { return !fileText(out).isEmpty(); }, tvtest::scaledMs(10000));
            // The click on Help may have moved the focus, and Return has to reach the line as it
            // would from the keyboard.
            line->setFocus();
            QTest::keyClick(line, Qt::Key_Return);
            dlg->hide();
            // The result is what Return left behind. A line the dialog did not accept would not
            // end as Accepted, and no element would be placed.
            return dlg->result();
        });
        QTest::keyClick(view, Qt::Key_L);
        QCOMPARE(ui.pendingAnswers(), 0);
        QVERIFY(ui.messageTexts().isEmpty());
        QVERIFY(listHeight > 0);
        // The hint marks the operand being typed in bold, here the BIT that X3 is entered for.
        QVERIFY2(hint.contains("LD<b>&nbsp;BIT</b>"), qPrintable(hint));
        QVERIFY(picture.save(QCoreApplication::applicationDirPath() + "/instruction-dialog.png"));
        // The viewer was given the manual of the project's model, RZ30, and the page within it
        // that belongs to the typed instruction.
        TV_TRY_COMPARE(fileText(out),
                       QStringLiteral("tolvex_Help_RZ30.CHM::/指令篇/位逻辑指令/位逻辑指令.html"));
        QCOMPARE(operandsAt(p, 1, 1), QStringList{"X3"});

        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(!project::instance());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        p = mainProgram(w);
        QVERIFY(p);
        // This is the proof of the saving: the window is a new one, read from the file, and the
        // check of the type code below shows that the instruction came back along with its
        // operand.
        QCOMPARE(operandsAt(p, 1, 1), QStringList{"X3"});
        const ladderCell *cell = p->getTableView()->getNetworkData()->cellAt(1, 1);
        QCOMPARE(cell->element()->typeCode(), 1);
    }

    // Setting > Option: a new cell size reaches the program windows already made, the
    // shown one and the hidden ones, and the file keeps it; Cancel changes nothing.
    void optionCellSizeReachesOpenPrograms_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirm") << true;
        QTest::newRow("cancel") << false;
    }
    void optionCellSizeReachesOpenPrograms()
    {
        QFETCH(bool, confirm);
        // Writes the project of init() anew at the same path, now with a subroutine whose window
        // exists without being shown.
        QVERIFY(shelltest::makeProject(m_path, QString(), "0", {"MAIN", "SUB1"}));
        MainWindow &w = m_shell->window();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        QList<programTableView *> views;
        for (const char *name : {"MAIN", "SUB1"}) {
            auto *p = qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, name));
            QVERIFY2(p && p->getTableView(), name);
            views << p->getTableView();
        }
        // Taken before the dialog, these sizes are what Cancel has to leave in place.
        const int width = views.first()->columnWidth(1);
        const int rowHeight = views.first()->verticalHeader()->defaultSectionSize();
        QCOMPARE(width, 100);
        QCOMPARE(rowHeight, 30);

        tvtest::ScriptedInteraction ui;
        ui.answerDialog([confirm](QDialog *d) {
            auto *dlg = qobject_cast<optionSetDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->cellWidthBox()->setValue(150);
            dlg->cellHeightBox()->setValue(70);
            // The change is confirmed or dropped with the dialog's own buttons, so the row
            // "cancel" enters the same new numbers and must still have no effect.
            QTest::mouseClick(confirm ? dlg->confirm() : dlg->cancel(), Qt::LeftButton);
            return dlg->result();
        });
        TV_TRIGGER(w.actionSetting()->optionAction());
        QCOMPARE(ui.pendingAnswers(), 0);
        for (programTableView *v : qAsConst(views)) {
            QCOMPARE(v->columnWidth(1), confirm ? 150 : width);
            QCOMPARE(v->columnWidth(31), confirm ? 150 : width);
            // The height in the dialog is that of a line, which takes two rows: 70 gives 35 for
            // each row. The default row height of 30 likewise belongs to a line of 60.
            QCOMPARE(v->verticalHeader()->defaultSectionSize(), confirm ? 35 : rowHeight);
        }
        QSettings ini(AppSettings::languageIniPath(), QSettings::IniFormat);
        // The file has to agree with the windows: 150 after confirming, 100 still after Cancel.
        QCOMPARE(ini.value("ProgramInfo/cellWidth").toInt(), confirm ? 150 : width);
    }

    // Random edits of every kind the ladder offers (typed lines, contacts from the tool
    // key, rows, columns, networks, vertical lines, Delete, Cut, Copy and Paste) with Undo
    // and Redo from the Edit menu between them: each edit that changes the program is one
    // undo step, each Undo and Redo gives the program the undo model holds, the Edit menu
    // offers exactly what the model can undo and redo, and Undo of everything gives the
    // first program, Redo of everything the last.
    void randomEditsFollowTheUndoModel_data()
    {
        QTest::addColumn<uint>("seed");
        for (uint seed : {7u, 19u, 42u, 88u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void randomEditsFollowTheUndoModel()
    {
        QFETCH(uint, seed);
        MainWindow &w = m_shell->window();
        showWindow(w);
        // A subroutine to copy and paste in the tree between the edits.
        const QString path = m_shell->home().path("projects/Model.tvp");
        QVERIFY(shelltest::makeProject(path, QString(), "0", {"MAIN", "SBR_1"}));
        QVERIFY(m_shell->openThroughFileMenu(path));
        programWnd *p = mainProgram(w);
        QVERIFY(p);
        TV_TRY_COMPARE(w.middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(p));
        programTableView *view = p->getTableView();
        const ladderData &grid = *view->getNetworkData();
        ActionEdit *edit = w.actionEdit();
        actionLadderTool *tools = w.actionLadder();
        // The sequence of this generator follows from its seed alone, so the seed in a failure
        // message is enough to draw the same numbers again. pick() takes a plain remainder because
        // the results of the standard distributions may differ between libraries; pick(22) gives 0
        // to 21.
        std::mt19937 random(seed);
        auto pick = [&](int n) { return int(random() % uint(n)); };
        const QStringList lines{"LD X%1", "AND M%1", "OUT Y%1", "MOV K%1 D%1", "LDI X%1"};
        // The undo model: states[at] is the program as it should be now, the entries before it can
        // be undone to and those after it redone to. With four states and at = 1, one Undo and two
        // Redos are possible.
        std::vector<QStringList> states{ladderState(grid)};
        size_t at = 0;
        int steps = 0;
        QStringList done;
        // At a random cell a command may well be disabled. It is then left out, and the step must
        // pass as one that changed nothing.
        const auto trigger = [&](QAction *action) {
            if (action->isEnabled())
                TV_TRIGGER(action);
        };
        for (int step = 0; step < 60; ++step) {
            // The dialogs, menus and other windows of the last step may have taken the activation,
            // and the keys of this step need the main window active and the view focused.
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
            tvtest::ScriptedInteraction ui;
            view->setFocus();
            // Checked before each step, so a menu state left wrong by the previous step is caught
            // here, with the list of steps that led to it.
            QVERIFY2(edit->undoAction->isEnabled() == (at > 0), qPrintable(done.join(' ')));
            QVERIFY2(edit->redoAction->isEnabled() == (at + 1 < states.size()),
                     qPrintable(done.join(' ')));
            const int kind = pick(22);
            if (kind >= 14 && kind < 18) {
                // 14 and 15 are Undo, 16 and 17 Redo; they never get to the switch below. 0 to 13
                // and 18 to 21 are edits.
                const bool undo = kind < 16;
                // With nothing to undo or redo the step is spent without an action, so fewer than
                // 60 steps may actually do something.
                if (undo ? at == 0 : at + 1 == states.size())
                    continue;
                done << (undo ? QStringLiteral("undo") : QStringLiteral("redo"));
                // A user moves about between the steps: Undo and Redo act where the edit
                // was made, not at the current cell.
                view->setCurrentCell(pick(qMin(grid.rowCount(), 16)), 1 + pick(9));
                TV_TRIGGER(undo ? edit->undoAction : edit->redoAction);
                at = undo ? at - 1 : at + 1;
                QVERIFY2(ladderState(grid) == states[at],
                         qPrintable(firstChange(ladderState(grid), states[at]) + QLatin1Char('\n') +
                                    done.join(' ')));
                continue;
            }
            // Edits stay within the first 16 rows and columns 1 to 9, so that they often meet each
            // other's elements, lines and networks and don't spread over the whole program.
            const int rows = qMin(grid.rowCount(), 16);
            const int row = pick(rows);
            const int column = 1 + pick(9);
            view->setCurrentCell(row, column);
            // The index of the undo stack before the edit; its difference afterwards is the number
            // of steps the edit pushed.
            const int before = view->undoStack()->index();
            const QString n = QString::number(pick(8));
            QString what;
            switch (kind) {
            case 0:
            case 1:
                what = QStringLiteral("type");
                // arg() fills each "%1" of the line, so with n = 3 the fourth pattern becomes "MOV
                // K3 D3". The view may refuse a line at the drawn cell; the step then counts as no
                // change.
                answerLine(ui, lines.at(pick(lines.size())).arg(n));
                QTest::keyClick(view, Qt::Key_L);
                break;
            case 2:
                what = QStringLiteral("contact");
                answerContact(ui, QStringLiteral("X") + n);
                pressShortcut(tools->action(actionLadderTool::NormalOpen));
                break;
            case 3:
                what = QStringLiteral("insert row");
                trigger(edit->insertRowAction);
                break;
            case 4:
                what = QStringLiteral("delete row");
                trigger(edit->delRowAction);
                break;
            case 5:
                what = QStringLiteral("insert column");
                trigger(edit->insertColAction);
                break;
            case 6:
                what = QStringLiteral("delete column");
                trigger(edit->delColAction);
                break;
            case 7:
                what = QStringLiteral("network");
                trigger(pick(2) ? edit->addNetworkAction : edit->addNetworkDownAction);
                break;
            case 8:
                what = QStringLiteral("delete network");
                trigger(edit->delNetworkAction);
                break;
            case 9:
                what = QStringLiteral("delete");
                trigger(edit->deleteAction);
                break;
            case 10:
                what = QStringLiteral("vertical line");
                trigger(tools->action(pick(2) ? actionLadderTool::VerticalLine
                                              : actionLadderTool::RemoveVerticalLine));
                break;
            case 11:
                what = QStringLiteral("cut");
                trigger(edit->cutAction);
                break;
            case 12:
            case 13:
                what = QStringLiteral("copy, paste");
                trigger(edit->copyAction);
                // The paste goes to another random cell, so it can meet an element, a header or
                // the copied place itself.
                view->setCurrentCell(pick(rows), 1 + pick(9));
                trigger(edit->pasteAction);
                break;
            case 18:
                // A check lays the ladder out again from its lines.
                what = QStringLiteral("compile all");
                trigger(w.actionPlc()->compileAllAction);
                break;
            case 19:
                what = QStringLiteral("simulate");
                trigger(w.actionDebug()->simulatingAction);
                // Whether simulation starts depends on the program drawn so far. If it did, it is
                // switched off again, so that the following steps find the ladder ready for
                // editing.
                if (w.actionDebug()->simulatingAction->isChecked())
                    TV_TRIGGER(w.actionDebug()->simulatingAction);
                QVERIFY(!w.actionDebug()->simulatingAction->isChecked());
                break;
            case 20: {
                what = QStringLiteral("note");
                // Goes up from the drawn row to the header of its network, where the note belongs.
                // Row 0 ends the search at the latest.
                int header = row;
                while (header > 0 && grid.rowAt(header)->kind() != ladderRow::Header)
                    --header;
                view->setCurrentCell(header, 1);
                trigger(edit->editNetworkAnnotationAction);
                QWidget *editor = QApplication::focusWidget();
                // If the focus is still in the view, no editor opened, and the keys must not be
                // typed into the ladder, where a letter would start an instruction.
                if (editor && editor != view) {
                    QTest::keyClicks(editor, QStringLiteral("note %1").arg(n));
                    QTest::keyClick(editor, Qt::Key_Return);
                }
                break;
            }
            default: {
                what = QStringLiteral("tree paste");
                ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
                // Chooses an entry from the context menu of a tree item. The entry is queued first
                // because the menu runs inside the signal. It returns false when the item is not
                // found or the queued entry was not used.
                const auto menu = [tree](const QString &item, const QString &entry) {
                    tvtest::ScriptedInteraction answers;
                    answers.answerMenu(entry);
                    const QList<QStandardItem *> found =
                        tree->getModel()->findItems(item, Qt::MatchExactly | Qt::MatchRecursive);
                    if (found.isEmpty())
                        return false;
                    emit tree->customContextMenuRequested(
                        tree->visualRect(found.first()->index()).center());
                    return answers.pendingAnswers() == 0;
                };
                QVERIFY(menu(QStringLiteral("SBR_1"), QStringLiteral("Copy")));
                // Pasting adds a program to the project and leaves the ladder of MAIN alone. The
                // check after the switch therefore expects either no undo step and an unchanged
                // program or a single step.
                QVERIFY(menu(QStringLiteral("MAIN"), QStringLiteral("Paste")));
                QVERIFY(w.actionFile()->saveAction()->isEnabled());
                // The steps after this one work on the view of MAIN, so its window has to be the
                // current one again, whatever the paste brought to the front.
                w.middleWin()->showMiddleContent("MAIN", WND_PROGRAM);
                TV_TRY_COMPARE(w.middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(p));
                break;
            }
            }
            done << QStringLiteral("%1@%2,%3").arg(what).arg(row).arg(column);
            const QStringList now = ladderState(grid);
            const int pushed = view->undoStack()->index() - before;
            // An edit may push one step, or none if the program is unchanged. Two steps for one
            // command, or a change without a step, would make a single Undo give back the wrong
            // program.
            QVERIFY2(pushed == 1 || (pushed == 0 && now == states[at]),
                     qPrintable(QStringLiteral("seed %1, %2 steps pushed: %3\n%4")
                                    .arg(seed)
                                    .arg(pushed)
                                    .arg(done.join(' '), firstChange(now, states[at]))));
            if (pushed == 1) {
                // A new edit drops what could be redone, as the undo stack does. With four states
                // and at = 1, the list is cut to two, the new state becomes the third, and at
                // moves to 2.
                states.resize(at + 1);
                states.push_back(now);
                ++at;
                ++steps;
            }
        }
        // Guards against a run in which nearly all commands were refused: it would agree with the
        // model without having tested much.
        QVERIFY2(steps >= 10, qPrintable(done.join(' ')));
        QApplication::setActiveWindow(&w);
        view->setFocus();
        // Walks back through all recorded states, comparing each, so an Undo that goes wrong only
        // in a longer chain shows up at its own step.
        while (at > 0) {
            TV_TRIGGER(edit->undoAction);
            --at;
            QVERIFY2(ladderState(grid) == states[at], qPrintable(done.join(' ')));
        }
        QVERIFY(!edit->undoAction->isEnabled());
        QCOMPARE(ladderState(grid), states.front());
        // On the way forward the states in between were compared by the random steps where they
        // came up; here the end of the chain is what counts.
        while (at + 1 < states.size()) {
            TV_TRIGGER(edit->redoAction);
            ++at;
        }
        QVERIFY(!edit->redoAction->isEnabled());
        QCOMPARE(ladderState(grid), states.back());
    }

    // Insert Row next to a collapsed network, from the Edit menu: the network the cursor
    // comes to is shown, and Undo gives back the program as it was, collapsed networks
    // and all; Redo gives the same program as the insertion did.
    void insertRowByCollapsedNetworkUndoesExactly_data()
    {
        QTest::addColumn<QList<int>>("collapsed");
        QTest::addColumn<int>("network");
        QTest::newRow("on the collapsed network's header") << QList<int>{3} << 3;
        QTest::newRow("below a collapsed network") << QList<int>{2} << 3;
        QTest::newRow("both collapsed") << QList<int>{2, 3} << 3;
    }
    void insertRowByCollapsedNetworkUndoesExactly()
    {
        QFETCH(QList<int>, collapsed);
        QFETCH(int, network);
        MainWindow &w = m_shell->window();
        // The test clicks at positions in the viewport, so the window must be large enough for the
        // networks it clicks on to be in view.
        w.resize(1280, 900);
        showWindow(w);
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = mainProgram(w);
        QVERIFY(p);
        TV_TRY_COMPARE(w.middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(p));
        programTableView *view = p->getTableView();
        ladderData &grid = *view->getNetworkData();
        // A collapsed network's rows are missing from the view, so a data row has to be turned
        // into a view row before its place on the screen can be asked for.
        const auto centre = [view](int row, int column) {
            const QModelIndex index =
                view->tableModel()->index(view->viewRowOfDataRow(row), column);
            return view->visualRect(index).center();
        };
        for (int n : collapsed) {
            const int header = grid.headerRowOf(n);
            // A click in column 1 of a header folds the network. The click in column 5 further
            // down only sets the cursor there.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre(header, 1));
            QVERIFY(grid.rowAt(header)->isCollapsed());
        }
        const int header = grid.headerRowOf(network);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre(header, 5));
        QCOMPARE(view->currentDataRow(), header);
        const QStringList before = ladderState(grid);

        ActionEdit *edit = w.actionEdit();
        TV_TRIGGER(edit->insertRowAction);
        const QStringList inserted = ladderState(grid);
        // One line is a pair of rows, so the program grows by two.
        QCOMPARE(inserted.size(), before.size() + 2);
        // The new line lands at the end of the network above, where the cursor goes.
        const int at = view->currentDataRow();
        // If the header stood at row h, the new pair takes rows h and h + 1 and pushes the header
        // to h + 2. The cursor keeps the number h and so stands on the new line, in the network
        // above.
        QCOMPARE(at, header);
        QVERIFY2(grid.rowAt(at)->isVisible() && view->viewRowOfDataRow(at) >= 0,
                 qPrintable(inserted.join('\n')));
        const int above = grid.rowAt(at)->networkNumber();
        // That network may have been collapsed, as in the rows with network 2 folded. It has to be
        // open now, or the cursor would stand on a row nobody sees.
        QVERIFY(!grid.rowAt(grid.headerRowOf(above))->isCollapsed());

        TV_TRIGGER(edit->undoAction);
        QVERIFY2(ladderState(grid) == before, qPrintable(firstChange(ladderState(grid), before)));
        for (int n : collapsed) {
            const int h = grid.headerRowOf(n);
            // The comparison above covers the data; this one makes sure that the view, too, leaves
            // out the rows of the folded networks again.
            QVERIFY(view->viewRowOfDataRow(h + 1) < 0);
        }
        TV_TRIGGER(edit->redoAction);
        QVERIFY2(ladderState(grid) == inserted,
                 qPrintable(firstChange(ladderState(grid), inserted)));
        // A second Undo after the Redo shows that the step can be repeated and did not use up what
        // it needs for restoring the folding.
        TV_TRIGGER(edit->undoAction);
        QVERIFY2(ladderState(grid) == before, qPrintable(firstChange(ladderState(grid), before)));
    }

    // A copy of a blocked program, made with Copy and Paste in the tree, is as blocked as
    // its source: it does not show what the source withholds.
    void copyOfBlockedProgramStaysBlocked()
    {
        const QString path = m_shell->home().path("projects/Blocked.tvp");
        // The "1" makes the programs blocked; the other tests pass "0" here. It matches the lock
        // state of 1 checked on the copy below.
        QVERIFY(shelltest::makeProject(path, QString(), QStringLiteral("1"),
                                       {QStringLiteral("MAIN"), QStringLiteral("SBR_1")}));
        MainWindow &w = m_shell->window();
        showWindow(w);
        QVERIFY(m_shell->openThroughFileMenu(path));
        ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
        const auto rightClick = [tree](const QString &text, const QString &entry) {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu(entry);
            const QList<QStandardItem *> found =
                tree->getModel()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
            if (found.isEmpty())
                return false;
            // The item is scrolled into view first, since the menu is asked for at its position in
            // the tree.
            tree->scrollTo(found.first()->index());
            emit tree->customContextMenuRequested(
                tree->visualRect(found.first()->index()).center());
            return ui.pendingAnswers() == 0;
        };
        QVERIFY(rightClick(QStringLiteral("SBR_1"), QStringLiteral("Copy")));
        QVERIFY(rightClick(QStringLiteral("SBR_1"), QStringLiteral("Paste")));
        QStringList programs;
        tree->getProgramNames(programs);
        // MAIN, SBR_1 and the copy, which stands last in the list.
        QCOMPARE(programs.size(), 3);
        const QString copy = programs.last();
        MdiWindowBase *made = w.middleWin()->findWnd(WND_PROGRAM, copy);
        QVERIFY(made);
        QCOMPARE(w.middleWin()->getWndLockState(WND_PROGRAM, copy), 1);

        // No answer is queued: the click is expected to bring up the message alone, which is
        // recorded here, and no dialog that would open the program.
        tvtest::ScriptedInteraction ui;
        const QList<QStandardItem *> item =
            tree->getModel()->findItems(copy, Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY(!item.isEmpty());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualRect(item.first()->index()).center());
        QCOMPARE(ui.messageTexts(), QStringList{QStringLiteral("This program is blocked")});
        // The copy has a window from the moment it is pasted, so the test has to check that it
        // stays hidden and not merely that it exists.
        QVERIFY(!made->isVisible());
    }

    // A collapsed network deleted or cut from the Edit menu comes back collapsed on Undo,
    // as it was, and Redo removes it again.
    void deletedCollapsedNetworkComesBackCollapsed_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("delete network") << "delete network";
        QTest::newRow("delete selected networks") << "delete";
        QTest::newRow("cut selected networks") << "cut";
    }
    void deletedCollapsedNetworkComesBackCollapsed()
    {
        QFETCH(QString, how);
        MainWindow &w = m_shell->window();
        w.resize(1280, 900);
        showWindow(w);
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = mainProgram(w);
        QVERIFY(p);
        TV_TRY_COMPARE(w.middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(p));
        programTableView *view = p->getTableView();
        ladderData &grid = *view->getNetworkData();
        const auto centre = [view](int row, int column) {
            return view->visualRect(view->tableModel()->index(view->viewRowOfDataRow(row), column))
                .center();
        };
        // The position is worked out anew for each click, because folding one network moves the
        // rows below it in the view.
        const auto click = [&](int row, int column, Qt::KeyboardModifiers mods = {}) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, centre(row, column));
        };
        for (int n : {3, 4}) {
            click(grid.headerRowOf(n), 1);
            QVERIFY(grid.rowAt(grid.headerRowOf(n))->isCollapsed());
        }
        const QStringList before = ladderState(grid);
        ActionEdit *edit = w.actionEdit();
        if (how == "delete network") {
            // Delete Network acts on the network the cursor is in, so a plain click on its header
            // is enough. Column 5 is used because column 1 would unfold it.
            click(grid.headerRowOf(3), 5);
            TV_TRIGGER(edit->delNetworkAction);
        } else {
            // Column 0 selects whole networks; the click with Shift extends the selection from
            // network 3 to network 4, so both folded ones go in one step.
            click(grid.headerRowOf(3), 0);
            click(grid.headerRowOf(4), 0, Qt::ShiftModifier);
            TV_TRIGGER(how == "cut" ? edit->cutAction : edit->deleteAction);
        }
        const QStringList removed = ladderState(grid);
        QVERIFY(removed.size() < before.size());
        TV_TRIGGER(edit->undoAction);
        QVERIFY2(ladderState(grid) == before, qPrintable(firstChange(ladderState(grid), before)));
        // The row under the header of network 3 has no place in the view: the network is not only
        // marked as collapsed but also shown so.
        QCOMPARE(view->viewRowOfDataRow(grid.headerRowOf(3) + 1), -1);
        TV_TRIGGER(edit->redoAction);
        QVERIFY2(ladderState(grid) == removed, qPrintable(firstChange(ladderState(grid), removed)));
    }

    // A hit inside a collapsed network, by Find or by a Find All result: the network is
    // expanded and the cursor stands on the hit where the user sees it, not on a hidden
    // row that the next key would edit unseen.
    void findHitInCollapsedNetworkIsShown_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("find") << false;
        QTest::newRow("find all, result chosen") << true;
    }
    void findHitInCollapsedNetworkIsShown()
    {
        QFETCH(bool, all);
        MainWindow &w = m_shell->window();
        w.resize(1280, 900);
        showWindow(w);
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        programWnd *p = mainProgram(w);
        QVERIFY(p);
        TV_TRY_COMPARE(w.middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(p));
        programTableView *view = p->getTableView();
        ladderData &grid = *view->getNetworkData();
        const int header = grid.headerRowOf(3);
        insModule *ins = insModule::instance();
        // Put into the data directly, which the view does not hear of; refreshRows() then brings
        // it up to date before the clicks rely on its rows.
        grid.setElementAt(header + 1, 2,
                          ins->createElement(ins->definitionByName(QStringLiteral("LD")), {"X3"}));
        view->refreshRows();
        const auto centre = [view](int row, int column) {
            return view->visualRect(view->tableModel()->index(view->viewRowOfDataRow(row), column))
                .center();
        };
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre(header, 1));
        QVERIFY(grid.rowAt(header)->isCollapsed());
        QCOMPARE(view->viewRowOfDataRow(header + 1), -1);
        // Moves the cursor to a known place outside network 3, so the later position can only come
        // from the search.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre(1, 1));
        QCOMPARE(view->currentDataRow(), 1);

        tvtest::ScriptedInteraction ui;
        TV_TRIGGER(w.actionEdit()->findAction);
        auto *find = qobject_cast<findInsDlg *>(w.middleWin()->findDialog());
        QVERIFY(find && find->isVisible());
        find->setFindPlace(1);
        find->setFindDirection(2);
        find->setFindType(1);
        find->setFindText(QStringLiteral("X3"));
        if (all) {
            QTest::mouseClick(find->findAllButton(), Qt::LeftButton);
            QTableWidget *results = find->resultDialog()->table();
            // One result shows that the search looked into the folded network and that X3 occurs
            // nowhere else. The double click is then given as the table's own signal.
            QCOMPARE(results->rowCount(), 1);
            emit results->cellDoubleClicked(0, 0);
        } else {
            QTest::mouseClick(find->findButton(), Qt::LeftButton);
        }
        QCOMPARE(ui.messageTexts(), QStringList());
        find->hide();
        // The hit is where the element was put: the first row under the header, column 2.
        QCOMPARE(view->currentDataRow(), header + 1);
        QCOMPARE(view->currentDataColumn(), 2);
        QVERIFY(!grid.rowAt(header)->isCollapsed());
        QVERIFY(view->viewRowOfDataRow(header + 1) >= 0);
        // The data position and the view's current index are kept in different row numbers; both
        // have to name the hit, since the next key goes to the view's cell.
        QCOMPARE(view->currentIndex(),
                 view->tableModel()->index(view->viewRowOfDataRow(header + 1), 2));
    }

    // A project's other programs get their windows hidden, kept for the MDI area: no
    // window of the project shows outside the main window.
    void subroutinesStayHidden()
    {
        MainWindow &w = m_shell->window();
        showWindow(w);
        const QString path = m_shell->home().path("projects/Subs.tvp");
        QVERIFY(shelltest::makeProject(path, QString(), "0", {"MAIN", "SUB1", "SUB2"}));
        QVERIFY(m_shell->openThroughFileMenu(path));
        // Lets pending events run first, so a window that would show itself late is already
        // visible when it is looked for.
        QCoreApplication::processEvents();
        for (const char *name : {"SUB1", "SUB2"}) {
            MdiWindowBase *sub = w.middleWin()->findWnd(WND_PROGRAM, name);
            QVERIFY2(sub, name);
            // Hidden and not among the subwindows are two conditions: a window without a place in
            // the area would be a window of its own as soon as it was shown.
            QVERIFY2(!sub->isVisible(), name);
            QVERIFY2(!w.middleWin()->subWindowList().contains(sub), name);
        }
        QStringList outside;
        // Collects each visible window besides the main one by class and title, so that a failure
        // names the window that strayed.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != &w && top->isVisible())
                outside << top->metaObject()->className() + QString(" ") + top->windowTitle();
        QCOMPARE(outside, QStringList());

        // Shown from the project tree, a subroutine becomes a tab of the area.
        w.middleWin()->showMiddleContent("SUB1", WND_PROGRAM);
        MdiWindowBase *sub = w.middleWin()->findWnd(WND_PROGRAM, "SUB1");
        QVERIFY(w.middleWin()->subWindowList().contains(sub));
        QVERIFY(sub->isVisible());
        // It now belongs to the area of the main window, so showing it did not make it a separate
        // window.
        QCOMPARE(sub->mdiArea(), static_cast<QMdiArea *>(w.middleWin()));
    }

private:
    // Made in init() and released in cleanup(), so the tests can take it as present throughout.
    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_path;
};

// The class with Q_OBJECT is declared in a source file and not in a header, so its moc output has
// to be included below, after the class.
TV_TEST_CLASS(TestProgramWindow)
#include "tst_programwindow.moc"
