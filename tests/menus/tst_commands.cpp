// Live commands of the running window: Ctrl+1 to Ctrl+0 insert into the ladder view
// through the router, only while the ladder toolbar is enabled; the Edit commands act
// only with the edit gate open; View switches between ladder and list; keys typed into
// the monitor dock are no commands.
#include "menusfixture.h"

#include "actiondebug.h"
#include "actionedit.h"
#include "actiongroups.h"
#include "actionladdertool.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "ladderdata.h"
#include "mainwindow.h"
#include "menuedit.h"
#include "menuladder.h"
#include "middlewin.h"
#include "plc.h"
#include "programtableview.h"
#include "programwnd.h"
#include "scriptedinteraction.h"
#include "shortcutguard.h"
#include "testregistry.h"
#include "testtiming.h"
#include "toolbars.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QShortcutEvent>
#include <QSignalSpy>
#include <QPushButton>
#include <QTest>

#include "findinsdlg.h"
#include "insdialogs.h"
#include "useraction.h"

using menustest::Online;

namespace {

// What the shortcut map does once a key matches an action's shortcut: it sends the
// action a shortcut event (which the action's event filters see first).
void pressShortcut(QAction *action)
{
    QShortcutEvent event(action->shortcut(), 0);
    QCoreApplication::sendEvent(action, &event);
}

QList<int> codes(const QSignalSpy &spy)
{
    QList<int> out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toInt();
    return out;
}

} // namespace

class TestCommands : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_shell = std::make_unique<menustest::OnlineShell>();
        MainWindow &w = m_shell->window();
        QVERIFY(m_shell->openProject());
        m_program =
            qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, QStringLiteral("MAIN")));
        QVERIFY(m_program);
        TV_TRY_VERIFY(w.middleWin()->currentSubWindow() == m_program);
        TV_TRY_VERIFY(w.ladderToolBar()->isEnabled());
        view()->setCurrentCell(1, 1);
    }
    void cleanup()
    {
        shortcutguard::setFocusOwner(nullptr);
        m_shell.reset();
    }

    // Each key asks for its instruction; the editor's operand dialog shows up for it.
    void ladderKeys()
    {
        QSignalSpy spy(m_shell->window().actionLadder(), &actionLadderTool::insterIns);
        tvtest::ScriptedInteraction ui;
        QStringList dialogs;
        for (int i = 0; i < 10; ++i)
            ui.answerDialog([&dialogs](QDialog *d) {
                dialogs << QString::fromLatin1(d->metaObject()->className());
                return int(QDialog::Rejected);
            });
        actionLadderTool *tool = m_shell->window().actionLadder();
        const char *const keys[] = {"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5",
                                    "Ctrl+6", "Ctrl+7", "Ctrl+8", "Ctrl+9", "Ctrl+0"};
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(tool->action(i)->shortcut(), QKeySequence(QLatin1String(keys[i])));
            pressShortcut(tool->action(i));
        }
        QCOMPARE(codes(spy), QList<int>({1, 4, 7, 10, 20, 21, 22, 200, 100, 116}));
        QCOMPARE(dialogs.mid(0, 4), QStringList({"addTouchSpotDlg", "addTouchSpotDlg",
                                                 "addTouchSpotDlg", "addTouchSpotDlg"}));
        QCOMPARE(dialogs.value(4), QString("addRecombinationInsDlg"));
    }

    // Ctrl+1 with an operand puts the contact into the ladder at the cursor.
    void contactInserted()
    {
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([](QDialog *d) {
            auto *dlg = qobject_cast<addTouchSpotDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->setText(QStringLiteral("X3"));
            return dlg->acceptLine() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        pressShortcut(m_shell->window().actionLadder()->action(actionLadderTool::NormalOpen));
        const ladderCell *cell = view()->getNetworkData()->cellAt(1, 1);
        QVERIFY(cell && cell->element());
        QCOMPARE(cell->element()->typeCode(), 1);
        QCOMPARE(cell->element()->operands(), QStringList{"X3"});
    }

    // A closed ladder toolbar blocks every path: the key, the menu item, the slot.
    void closedLadderGate_data()
    {
        QTest::addColumn<bool>("monitoring");
        QTest::newRow("instruction list") << false;
        QTest::newRow("monitoring") << true;
    }
    void closedLadderGate()
    {
        QFETCH(bool, monitoring);
        MainWindow &w = m_shell->window();
        if (monitoring)
            QVERIFY(m_shell->enter(Online::Monitoring));
        else
            TV_TRIGGER(w.actionView()->instructionListAction());
        QVERIFY(!w.ladderToolBar()->isEnabled());
        QSignalSpy spy(w.actionLadder(), &actionLadderTool::insterIns);
        tvtest::ScriptedInteraction ui;
        pressShortcut(w.actionLadder()->action(actionLadderTool::Output));
        w.actionLadder()->addOutputSlot();
        w.actionLadder()->action(actionLadderTool::Output)->trigger(); // closed on purpose
        QVERIFY(spy.isEmpty());
        QVERIFY(ui.shown().isEmpty());
    }

    // View > Instruction List switches the program window and the menus follow it.
    void viewSwitchesCodeMode()
    {
        MainWindow &w = m_shell->window();
        TV_TRIGGER(w.actionView()->instructionListAction());
        QCOMPARE(m_program->getCodeMode(), 1);
        QVERIFY(w.actionView()->instructionListAction()->isChecked());
        QVERIFY(!w.menuLadder()->menu()->menuAction()->isEnabled());
        QCOMPARE(w.menuEdit()->mode(), 3);
        QVERIFY(!w.actionView()->elementNoteAction()->isVisible());
        TV_TRIGGER(w.actionView()->ladderAction());
        QCOMPARE(m_program->getCodeMode(), 0);
        QVERIFY(w.menuLadder()->menu()->menuAction()->isEnabled());
        QVERIFY(w.ladderToolBar()->isEnabled());
        QCOMPARE(w.menuEdit()->mode(), 1);
    }

    // Del reaches the ladder view only through an open edit gate.
    void editGate()
    {
        MainWindow &w = m_shell->window();
        insModule *ins = insModule::instance();
        view()->getNetworkData()->setElementAt(
            1, 1, ins->createElement(ins->definitionByName(QStringLiteral("LD")), {"X3"}));
        view()->setCurrentCell(1, 1);
        w.editToolBar()->setEnabled(false);
        w.actionEdit()->deleteAction->trigger(); // through the closed gate, on purpose
        QVERIFY(view()->getNetworkData()->cellAt(1, 1)->element());
        w.editToolBar()->setEnabled(true);
        TV_TRIGGER(w.actionEdit()->deleteAction);
        QVERIFY(!view()->getNetworkData()->cellAt(1, 1)->element());
    }

    // Keys typed into the monitor dock are not commands; Insert/Delete Column keep theirs.
    void monitorDockKeepsItsKeys()
    {
        MainWindow &w = m_shell->window();
        // A stand-in for the monitor dock, holding the focus.
        QWidget dock;
        auto *field = new QLineEdit(&dock);
        dock.show();
        QApplication::setActiveWindow(&dock);
        QVERIFY(QTest::qWaitForWindowActive(&dock));
        field->setFocus();
        TV_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(field));
        shortcutguard::setFocusOwner(&dock);
        QSignalSpy insert(w.actionLadder(), &actionLadderTool::insterIns);
        QSignalSpy remove(w.actionLadder(), &actionLadderTool::removeIns);
        QSignalSpy copy(w.actionEdit(), &ActionEdit::copyData);
        QSignalSpy column(w.actionEdit(), &ActionEdit::insertColData);
        tvtest::ScriptedInteraction ui;
        pressShortcut(w.actionLadder()->action(actionLadderTool::NormalOpen));
        pressShortcut(w.actionLadder()->action(actionLadderTool::DeleteInstruction));
        pressShortcut(w.actionEdit()->copyAction);
        pressShortcut(w.actionEdit()->insertColAction);
        QVERIFY(insert.isEmpty());
        QVERIFY(remove.isEmpty());
        QVERIFY(copy.isEmpty());
        QCOMPARE(column.count(), 1);
        // Chosen from the menu, the same command still runs.
        TV_TRIGGER(w.actionEdit()->copyAction);
        QCOMPARE(copy.count(), 1);
    }

    // Edit > Find and Replace open the one find dialog, Goto the go-to dialog; going
    // online takes the replacing away.
    void findReplaceGoto()
    {
        MainWindow &w = m_shell->window();
        ActionEdit *e = w.actionEdit();
        TV_TRIGGER(e->findAction);
        auto *find = qobject_cast<findInsDlg *>(w.middleWin()->findDialog());
        QVERIFY(find && find->isVisible());
        QVERIFY(find->isReplaceEnabled());
        // A program is searched in upper case, a symbol table as typed.
        QStringList requested;
        connect(find, &findInsDlg::findStart, this,
                [&requested](QString text, bool &) { requested << text; });
        QTest::keyClicks(find->findField(), QStringLiteral("ld  x0"));
        QTest::mouseClick(find->findButton(), Qt::LeftButton);
        m_shell->activate(WND_SYMBOL, 0);
        QTest::mouseClick(find->findButton(), Qt::LeftButton);
        m_shell->activate(WND_PROGRAM, 0);
        QTest::mouseClick(find->findButton(), Qt::LeftButton);
        QCOMPARE(requested, QStringList({"LD X0", "ld x0", "LD X0"}));
        disconnect(find, &findInsDlg::findStart, this, nullptr);
        find->hide();
        TV_TRIGGER(e->replaceAction);
        QCOMPARE(qobject_cast<findInsDlg *>(w.middleWin()->findDialog()), find);
        QVERIFY(find->isVisible() && find->isReplaceEnabled());
        TV_TRIGGER(e->gotoAction);
        QVERIFY(w.middleWin()->gotoDialog() && w.middleWin()->gotoDialog()->isVisible());
        QVERIFY(m_shell->enter(Online::Monitoring));
        QVERIFY(!find->isReplaceEnabled());
        QVERIFY(!e->replaceAction->isEnabled());
        find->hide();
        w.middleWin()->gotoDialog()->hide();
    }

    // Recombination asks for the RZ50 series' own element.
    void recombinationByModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("code");
        QTest::newRow("RZ52") << "RZ52" << -100;
        QTest::newRow("RZ30") << "RZ30" << 200;
        QTest::newRow("QV30") << "QV30" << 200;
    }
    void recombinationByModel()
    {
        QFETCH(QString, model);
        QFETCH(int, code);
        specificPLC::instance()->setModel(model, QString());
        QSignalSpy spy(m_shell->window().actionLadder(), &actionLadderTool::insterIns);
        m_shell->window().actionLadder()->addRecombinationSlot();
        QCOMPARE(codes(spy), QList<int>{code});
    }

private:
    programTableView *view() const { return m_program->getTableView(); }
    std::unique_ptr<menustest::OnlineShell> m_shell;
    programWnd *m_program = nullptr;
};

TV_TEST_CLASS(TestCommands)
#include "tst_commands.moc"
