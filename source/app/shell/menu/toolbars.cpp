/*
 * Builds the main window's toolbars from the same command ids the menus use and controls when
 * their buttons work. Each constructor styles the bar, adds its actions, docks it if the parent is
 * a main window, then sets the tooltips. Two kinds of switch must be kept apart: enabling a bar
 * affects only its buttons, while enabling a QAction affects each menu and shortcut that shares
 * it. The PLC bar works purely on actions, through methods for project state, monitoring and
 * simulation that overwrite one another, so the latest call decides.
 */
#include "toolbars.h"

#include "actiondebug.h"
#include "actionedit.h"
#include "actionfile.h"
#include "actiongroups.h"
#include "actionladdertool.h"
#include "actionplc.h"
#include "commandregistry.h"

#include "globalstate.h"
#include "project.h"
#include "wndkindprovider.h"

#include <QAction>
#include <QMainWindow>

namespace {

// Shared by the bars through setUp(). The selectors name Qt classes, so they apply to a bar and
// the buttons inside it without any object name.
const char *const kStyle =
    "QToolBar{background-color: rgb(165,165,165);border: 1px solid "
    "rgb(72,72,72);}QToolBar::separator{width:1px;background-color:rgb(202,198,175);}"
    "QToolButton:pressed{background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 "
    "#e1f1ff, stop:1 #8c969f);}";

// The common set-up; the object names are made distinct (nothing looks a toolbar up
// by its name or saves the layout).
void setUp(QToolBar *bar, const char *objectName)
{
    bar->setObjectName(QLatin1String(objectName));
    bar->setIconSize(QSize(22, 22));
    bar->setStyleSheet(QLatin1String(kStyle));
}

// With any other parent, or none, the bar is not docked and remains a plain widget; the cast also
// copes with null.
void place(QToolBar *bar, QWidget *parent)
{
    if (auto *window = qobject_cast<QMainWindow *>(parent))
        window->addToolBar(Qt::TopToolBarArea, bar);
}

// Only the text is translated; the suffix is added unchanged, so "Save" with "(Ctrl + S)" reads
// "Save(Ctrl + S)" in English. Callers mark the text with QT_TRANSLATE_NOOP because the extraction
// tool cannot see through a variable passed to tr(). The suffix is display text and sets no
// shortcut, so a changed shortcut has to be changed here as well.
void tip(QAction *a, const char *text, const char *suffix = "")
{
    a->setToolTip(QObject::tr(text) + QLatin1String(suffix));
}

// A toolbar none of whose buttons is offered is not shown either.
bool offersSomething(const QToolBar *bar)
{
    // Visibility is what counts, not the enabled state: a bar whose buttons are all greyed still
    // offers something.
    for (const QAction *a : bar->actions())
        if (!a->isSeparator() && a->isVisible())
            return true;
    return false;
}

} // namespace

// ---- standard

toolBarStand::toolBarStand(ActionFile *actions, QWidget *parent)
    : QToolBar(parent)
    , m_actions(actions)
{
    // Naming and styling come first, docking after the actions are in, and captions last; the
    // other bars keep this order.
    setUp(this, "m_standToolBar");
    const CommandRegistry &r = commandsOf(actions, parent ? static_cast<QObject *>(parent) : this);
    addActions(r.commands({"file.new", "file.open", "file.save"}));
    addSeparator();
    place(this, parent);
    retranslate();
}

void toolBarStand::retranslate()
{
    setWindowTitle(QObject::tr("Stand Toolbar"));
    tip(m_actions->newAction(), QT_TRANSLATE_NOOP("QObject", "New Project"), "(Ctrl + N)");
    tip(m_actions->openAction(), QT_TRANSLATE_NOOP("QObject", "Open Project"), "(Ctrl + O)");
    tip(m_actions->saveAction(), QT_TRANSLATE_NOOP("QObject", "Save"), "(Ctrl + S)");
}

// ---- edit

toolBarEdit::toolBarEdit(ActionEdit *actions, QWidget *parent)
    : QToolBar(parent)
    , m_actions(actions)
{
    setUp(this, "m_editToolBar");
    const CommandRegistry &r = commandsOf(actions, parent ? static_cast<QObject *>(parent) : this);
    addActions(r.commands({"edit.undo", "edit.redo"}));
    addSeparator();
    addActions(r.commands({"edit.cut", "edit.copy", "edit.paste", "edit.delete"}));
    addSeparator();
    addActions(r.commands({"edit.addNetwork", "edit.deleteNetwork"}));
    addSeparator();
    addActions(r.commands({"edit.insertRow", "edit.deleteRow"}));
    addSeparator();
    addActions(r.commands({"edit.find"}));
    addSeparator();
    place(this, parent);
    retranslate();
}

// Sets tooltips only. The text of these actions is left alone, so a menu entry sharing one keeps
// its own caption.
void toolBarEdit::retranslate()
{
    ActionEdit *a = m_actions;
    setWindowTitle(QObject::tr("Edit Toolbar"));
    tip(a->undoAction, QT_TRANSLATE_NOOP("QObject", "Undo"), "(Ctrl + Z)");
    tip(a->redoAction, QT_TRANSLATE_NOOP("QObject", "Redo"), "(Ctrl + Y)");
    tip(a->cutAction, QT_TRANSLATE_NOOP("QObject", "Cut"), "(Ctrl + X)");
    tip(a->copyAction, QT_TRANSLATE_NOOP("QObject", "Copy"), "(Ctrl + C)");
    tip(a->pasteAction, QT_TRANSLATE_NOOP("QObject", "Paste"), "(Ctrl + V)");
    tip(a->deleteAction, QT_TRANSLATE_NOOP("QObject", "Del"), "(Del)");
    tip(a->addNetworkAction, QT_TRANSLATE_NOOP("QObject", "Add NetWork"), "(Shift + Ins)");
    tip(a->delNetworkAction, QT_TRANSLATE_NOOP("QObject", "Delete NetWork"), "(Shift + Del)");
    tip(a->insertRowAction, QT_TRANSLATE_NOOP("QObject", "Insert Row"), "(Ctrl + Ins)");
    tip(a->delRowAction, QT_TRANSLATE_NOOP("QObject", "Delete Row"), "(Ctrl + Del)");
    tip(a->findAction, QT_TRANSLATE_NOOP("QObject", "Find"), "(Ctrl + F)");
}

// ---- debug

toolBarDebug::toolBarDebug(ActionDebug *actions, QWidget *parent)
    : QToolBar(parent)
    , m_actions(actions)
{
    setUp(this, "m_debugToolBar");
    const CommandRegistry &r = commandsOf(actions, parent ? static_cast<QObject *>(parent) : this);
    addActions(r.commands({"debug.addToMonitorTable", "debug.faultDiagnosis", "debug.monitoring",
                           "debug.monitoringWrite", "debug.sequenceMonitoring", "debug.trajectory",
                           "debug.writeValue", "debug.simulating"}));
    addSeparator();
    place(this, parent);
    retranslate();
}

void toolBarDebug::retranslate()
{
    ActionDebug *a = m_actions;
    setWindowTitle(QObject::tr("Debug Toolbar"));
    tip(a->addToMonitorTableAction, QT_TRANSLATE_NOOP("QObject", "Fast Monitor Table"), "(Alt+C)");
    tip(a->faultDiagnosisAction, QT_TRANSLATE_NOOP("QObject", "Fault Diagnosis"), "(Alt+A)");
    tip(a->monitoringAction, QT_TRANSLATE_NOOP("QObject", "Monitoring"), "(Alt+M)");
    tip(a->monitoringWriteAction, QT_TRANSLATE_NOOP("QObject", "Monitoring Write"), "(Alt+L)");
    // No suffix is passed for this action and the next, so their tooltips show the translated name
    // alone.
    tip(a->sequenceMonitoringAction, QT_TRANSLATE_NOOP("QObject", "Sequence Monitoring"));
    tip(a->trajectoryAction, QT_TRANSLATE_NOOP("QObject", "Transport Control Trajectory"));
    tip(a->writeValueAction, QT_TRANSLATE_NOOP("QObject", "Change current value"), "(Alt+U)");
    tip(a->simulatingAction, QT_TRANSLATE_NOOP("QObject", "Simulating"), "(Alt+R)");
}

// Greys the buttons without touching the actions, so the entries of the Debug menu are not
// affected from here. MenuDebug passes the same WndMonitored test to the action group.
void toolBarDebug::refreshShow(WND_TYPE type, int, QString)
{
    setEnabled(tv::wndkinds::has(type, WndMonitored));
}

// ---- tool

toolBarTool::toolBarTool(ActionTool *actions, QWidget *parent)
    : QToolBar(parent)
    , m_actions(actions)
{
    setUp(this, "m_toolToolBar");
    addActions(commandsOf(actions, parent ? static_cast<QObject *>(parent) : this)
                   .commands({"tool.commConfig"}));
    addSeparator();
    place(this, parent);
    retranslate();
    // Decided once, after the actions are in. Hiding the bar is not enough: its toggle action
    // would still list it in the main window's toolbar menu, so that is hidden too.
    if (!offersSomething(this)) {
        hide();
        toggleViewAction()->setVisible(false);
    }
}

// The button gets no tooltip here; Qt falls back to the action's text when none has been set.
void toolBarTool::retranslate()
{
    setWindowTitle(QObject::tr("Tool Toolbar"));
}

// Acts on the shared action, so the entry in the Tool menu is enabled or greyed along with the
// button.
void toolBarTool::setActionEnabled(bool enabled)
{
    m_actions->commConfig()->setEnabled(enabled);
}

// ---- PLC

toolbarPLC::toolbarPLC(ActionPLC *actions, QWidget *parent)
    : QToolBar(parent)
    , m_actions(actions)
{
    setUp(this, "m_plcToolBar");
    const CommandRegistry &r = commandsOf(actions, parent ? static_cast<QObject *>(parent) : this);
    addActions(r.commands({"plc.read", "plc.write"}));
    addSeparator();
    addActions(r.commands({"plc.compileAll", "plc.compile"}));
    addSeparator();
    addActions(r.commands({"plc.run", "plc.stop"}));
    addSeparator();
    addActions(r.commands({"plc.onlineModification"}));
    addSeparator();
    addActions(r.commands({"plc.cleanStorage"}));
    addSeparator();
    addActions(r.commands({"plc.setTime", "plc.lookMessage", "plc.warmStart", "plc.boardInfo"}));
    addSeparator();
    place(this, parent);
    retranslate();
    // The same test as for the tool bar: if each PLC action is hidden, the bar and its toggle
    // entry both go.
    if (!offersSomething(this)) {
        hide();
        toggleViewAction()->setVisible(false);
    }
}

void toolbarPLC::retranslate()
{
    ActionPLC *a = m_actions;
    setWindowTitle(QObject::tr("PLC Toolbar"));
    // Only these four get a tooltip with a key. For the remaining buttons Qt shows the action's
    // text unless a tooltip was set elsewhere.
    tip(a->readAction, QT_TRANSLATE_NOOP("QObject", "Read Program"), "(F9)");
    tip(a->writeAction, QT_TRANSLATE_NOOP("QObject", "Write Program"), "(F8)");
    tip(a->compileAllAction, QT_TRANSLATE_NOOP("QObject", "Compile All"), "(Ctrl + F7)");
    tip(a->compileAction, QT_TRANSLATE_NOOP("QObject", "Compile"), "(F7)");
}

// Turns on the eight commands that need a project. Reading is judged separately and needs both the
// caller's flag and the project's own state to be unlocked: passing false while the project
// reports a lock still leaves it off.
void toolbarPLC::setProjectState(bool passwordLocked)
{
    ActionPLC *a = m_actions;
    for (QAction *x :
         {a->writeAction, a->compileAllAction, a->compileAction, a->runAction, a->stopAction,
          a->cleanStorageAction, a->setTimeAction, a->lookMessageAction})
        x->setEnabled(true);
    a->readAction->setEnabled(!passwordLocked && readAllowed());
}

// Without a project there is no lock to respect, so reading is allowed.
bool toolbarPLC::readAllowed()
{
    const project *p = project::instance();
    return !p || !p->isPasswordLocked();
}

// The counterpart of setProjectState(), with the same eight actions switched off; keep the two
// lists equal, or a command would stay enabled after its project is closed. Reading stays
// available, since it does not need an open project here.
void toolbarPLC::setNoProjectState()
{
    ActionPLC *a = m_actions;
    a->readAction->setEnabled(true);
    for (QAction *x :
         {a->writeAction, a->compileAllAction, a->compileAction, a->runAction, a->stopAction,
          a->cleanStorageAction, a->setTimeAction, a->lookMessageAction})
        x->setEnabled(false);
}

// The innermost of three nested switches. It covers eleven actions and leaves write, run and stop
// alone; setEnabledForMonitoring() adds write, and setEnabledForSimulation() adds run and stop,
// making fourteen. An action added here is therefore switched by all three.
void toolbarPLC::setEnabledForMonitoringWrite(bool enabled)
{
    ActionPLC *a = m_actions;
    for (QAction *x : {a->compileAllAction, a->compileAction, a->lookMessageAction,
                       a->setTimeAction, a->cleanStorageAction, a->verifyAction,
                       a->verifyResultAction, a->updateRomAction, a->passwordClearAction})
        x->setEnabled(enabled);
    // Switching back on does not override a password lock: with a locked project and enabled true,
    // compile returns but read and login stay off.
    for (QAction *x : {a->readAction, a->passwordLoginAction})
        x->setEnabled(enabled && readAllowed());
}

void toolbarPLC::setEnabledForMonitoring(bool enabled)
{
    setEnabledForMonitoringWrite(enabled);
    m_actions->writeAction->setEnabled(enabled);
}

void toolbarPLC::setEnabledForSimulation(bool enabled)
{
    // Going through the monitoring switch keeps the password check on read and login in force.
    setEnabledForMonitoring(enabled);
    m_actions->runAction->setEnabled(enabled);
    m_actions->stopAction->setEnabled(enabled);
}

// Ignores the window and works from the global online state alone. Run and stop are not touched,
// so they keep what the last project or mode call gave them.
void toolbarPLC::refreshShow(WND_TYPE, int, QString)
{
    ActionPLC *a = m_actions;
    const bool online = isOnlineOrSimulating();
    for (QAction *x : {a->writeAction, a->compileAction, a->compileAllAction})
        x->setEnabled(!online);
    // The lock is checked again here, because a mere change of window would otherwise enable
    // reading on a locked project.
    a->readAction->setEnabled(!online && readAllowed());
    // Must follow the loop, which has just switched write off for the online case.
    if (online && isMonitoring() && !isMonitoringOrSimulating())
        a->writeAction->setEnabled(true);
}

// ---- SFC

toolBarSFC::toolBarSFC(actionSFCTool *actions, QWidget *parent)
    : QToolBar(parent)
    , m_actions(actions)
{
    setUp(this, "m_sfcToolBar");
    const CommandRegistry &r = commandsOf(actions, parent ? static_cast<QObject *>(parent) : this);
    // The same pairs in the same order as in MenuSFC, each closed by a separator.
    for (const auto &pair :
         {r.commands({"sfc.step", "sfc.transition"}), r.commands({"sfc.jumpOut", "sfc.jumpReset"}),
          r.commands({"sfc.doubleDivergence", "sfc.doubleConvergence"}),
          r.commands({"sfc.singleDivergence", "sfc.singleConvergence"}),
          r.commands({"sfc.verticalLine", "sfc.delete"})}) {
        addActions(pair);
        addSeparator();
    }
    place(this, parent);
    retranslate();
}

void toolBarSFC::retranslate()
{
    setWindowTitle(QObject::tr("SFC Toolbar"));
    // Position is the action index and the key number is one higher: action(4) gets "==D(Ctrl+5)".
    // The order must match the table in MenuSFC::retranslate(), which labels the same indices.
    const char *const fixed[] = {"Step(Ctrl+1)",     "TR(Ctrl+2)",  "Jump OUT(Ctrl+3)",
                                 "Jump RST(Ctrl+4)", "==D(Ctrl+5)", "==C(Ctrl+6)",
                                 "--D(Ctrl+7)",      "--C(Ctrl+8)"};
    for (int i = 0; i < 8; ++i)
        m_actions->action(i)->setToolTip(QLatin1String(fixed[i]));
    tip(m_actions->action(actionSFCTool::VerticalLine),
        QT_TRANSLATE_NOOP("QObject", "Vertical Line"), "(Ctrl+9)");
    tip(m_actions->action(actionSFCTool::Delete), QT_TRANSLATE_NOOP("QObject", "Delete"), "(Del)");
}

// Outside charts the bar vanishes altogether, unlike the ladder bar, which is only greyed. In a
// chart it stays visible and enabled during monitoring or simulation, but its actions are off, so
// the buttons appear grey.
void toolBarSFC::refreshShow(WND_TYPE type, int, QString)
{
    const bool sfc = tv::wndkinds::has(type, WndChart);
    setVisible(sfc);
    setEnabled(sfc);
    m_actions->setActionsEnabled(sfc && !isMonitoringOrSimulating());
}

// ---- ladder

toolBarLadder::toolBarLadder(actionLadderTool *actions, QWidget *parent)
    : QToolBar(parent)
    , m_actions(actions)
{
    setUp(this, "m_ladderToolBar");
    const CommandRegistry &r = commandsOf(actions, parent ? static_cast<QObject *>(parent) : this);
    // The separator flag exists for the last group, which passes false so that the bar does not
    // end in a divider.
    const auto add = [this](const QList<QAction *> &items, bool separator = true) {
        addActions(items);
        if (separator)
            addSeparator();
    };
    add(r.commands({"ladder.normalOpen", "ladder.normalClose"}));
    add(r.commands({"ladder.pulse", "ladder.fall"}));
    add(r.commands({"ladder.output", "ladder.set", "ladder.reset"}));
    // The program library command is on the bar but not among the entries MenuLadder adds.
    add(r.commands({"ladder.recombination", "ladder.subProgram", "ladder.programLibrary"}));
    add(r.commands({"ladder.horizontalLine", "ladder.resultPulse", "ladder.resultFall",
                    "ladder.inversion", "ladder.verticalLine"}));
    add(r.commands({"ladder.removeVerticalLine", "ladder.deleteInstruction"}), false);
    place(this, parent);
    retranslate();
}

void toolBarLadder::retranslate()
{
    using A = actionLadderTool;
    setWindowTitle(QObject::tr("Ladder Toolbar"));
    // Rows are matched by their index, not their position, so they can be reordered freely. An
    // empty suffix leaves the translated name as the whole tooltip.
    const struct
    {
        int index;
        const char *text;
        const char *suffix;
    } tips[] = {
        {A::NormalOpen, QT_TRANSLATE_NOOP("QObject", "Normal Open"), "(Ctrl+1)"},
        {A::NormalClose, QT_TRANSLATE_NOOP("QObject", "Normal Close"), "(Ctrl+2)"},
        {A::Pulse, QT_TRANSLATE_NOOP("QObject", "Pulse"), "(Ctrl+3)"},
        {A::Fall, QT_TRANSLATE_NOOP("QObject", "Fall"), "(Ctrl+4)"},
        {A::Output, QT_TRANSLATE_NOOP("QObject", "Outpue"), "(Ctrl+5)"},
        {A::Set, QT_TRANSLATE_NOOP("QObject", "Set"), "(Ctrl+6)"},
        {A::Reset, QT_TRANSLATE_NOOP("QObject", "Reset"), "(Ctrl+7)"},
        {A::Recombination, QT_TRANSLATE_NOOP("QObject", "Recombination"), "(Ctrl+8)"},
        {A::SubProgram, QT_TRANSLATE_NOOP("QObject", "Sub Program"), "(Ctrl+9)"},
        {A::ProgramLibrary, QT_TRANSLATE_NOOP("QObject", "Programe library"), "(Ctrl+0)"},
        {A::HorizontalLine, QT_TRANSLATE_NOOP("QObject", "Horizontal Line"), "(Ctrl+Right)"},
        {A::ResultPulse, QT_TRANSLATE_NOOP("QObject", "Result Pulse"), ""},
        {A::ResultFall, QT_TRANSLATE_NOOP("QObject", "Result Fall"), ""},
        {A::Inversion, QT_TRANSLATE_NOOP("QObject", "Inversion"), ""},
        {A::VerticalLine, QT_TRANSLATE_NOOP("QObject", "Vertical Line"), "(Ctrl+Down)"},
        {A::RemoveVerticalLine, QT_TRANSLATE_NOOP("QObject", "Remove Vertical Line"), ""},
        {A::DeleteInstruction, QT_TRANSLATE_NOOP("QObject", "Delete Instruction"), "(Ctrl+D)"},
    };
    for (const auto &t : tips)
        tip(m_actions->action(t.index), t.text, t.suffix);
}

void toolBarLadder::refreshShow(WND_TYPE type, int currentValue, QString)
{
    // All three conditions are needed: a window with code modes, ladder as its current mode, and
    // neither monitoring nor simulation. Switching the same window to CODE_IL is enough to turn
    // the bar off.
    const bool on = tv::wndkinds::has(type, WndCodeModes) && currentValue == CODE_LD &&
                    !isMonitoringOrSimulating();
    setEnabled(on);
    // Disabling the bar alone would leave shortcuts and menu entries active, so the actions get
    // the same answer.
    m_actions->setActionsEnabled(on);
}
