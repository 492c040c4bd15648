/*
 * Checks that Edit menu actions are enabled and disabled as the cursor moves and as commands are
 * done and undone, and that a closed gate keeps a triggered action from sending its signal. The
 * view is handed the menu, and the tests then read the shared action objects directly.
 */
#include "actionedit.h"
#include "editorfixture.h"
#include "menuedit.h"
#include "testregistry.h"
#include "useraction.h"

#include <QAction>
#include <QSignalSpy>

using namespace editortest;

// The view keeps the Edit menu's actions in step with the cell and the undo stack.
class TestEditMenu : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(tvtest::loadShippedModel(QStringLiteral("RZ30")));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
    }
    void cleanup()
    {
        m_ui.reset();
        tvtest::unloadModel();
    }

    void followsTheView()
    {
        // The order of these locals matters: the view is destroyed before the menu it was given,
        // and the menu before the actions.
        ActionEdit actions;
        MenuEdit menu(&actions);
        Editor e;
        e.view->setEditMenu(&menu);
        menu.showForLadder();
        // Row 3 is the header of network 2, since network 1 takes rows 0 to 2. A header offers the
        // network annotation but no column commands; row 4, in a line, offers the reverse.
        e.click(3, 5);
        QVERIFY(actions.editNetworkAnnotationAction->isEnabled());
        QVERIFY(!actions.insertColAction->isEnabled());
        QVERIFY(!actions.delColAction->isEnabled());
        e.click(4, 5);
        QVERIFY(!actions.editNetworkAnnotationAction->isEnabled());
        QVERIFY(actions.insertColAction->isEnabled());
        QVERIFY(actions.delColAction->isEnabled());
        QVERIFY(!actions.undoAction->isEnabled());
        typeLine(*m_ui, QStringLiteral("LD X0"));
        e.key(Qt::Key_Return);
        QVERIFY(actions.undoAction->isEnabled());
        // An element with operands enables its annotation while notes are shown.
        QVERIFY(!actions.editComponentAnnotationAction->isEnabled());
        e.view->setCurrentCell(4, 5);
        QVERIFY(actions.editComponentAnnotationAction->isEnabled());
        // The typed instruction is the only command on the stack, so one undo leaves nothing but a
        // redo.
        e.view->undo();
        QVERIFY(actions.redoAction->isEnabled());
        QVERIFY(!actions.undoAction->isEnabled());
        QCOMPARE(actions.undoAction->text(), QStringLiteral("Undo(&U)"));
    }

    void closedGateStopsCommands()
    {
        ActionEdit actions;
        QSignalSpy spy(&actions, &ActionEdit::addNetworkData);
        // trigger() has no effect on a disabled action, so it is enabled first. The signal counted
        // here shows that the path works, which ties the unchanged count below to the gate.
        actions.addNetworkDownAction->setEnabled(true);
        actions.addNetworkDownAction->trigger(); // an action group alone, without menus
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        actions.setGate([] { return false; });
        actions.addNetworkDownAction->trigger();
        QCOMPARE(spy.count(), 1);
    }

private:
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;
};

TV_TEST_CLASS(TestEditMenu)
#include "tst_editmenu.moc"
