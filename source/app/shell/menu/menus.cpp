/*
 * Builds the View, SFC, PLC, Tool, Setting, Help and Debug menus from shared actions fetched by
 * command id. Each builder gets its QMenu from menuplacement::addMenu(), fills it, and deletes it
 * again only if the menu bar does not own it. Later changes come by two routes: refreshShow()
 * reacts to the window in front, while Setting, Help and Debug also listen to signals from their
 * actions. MenuSFC and MenuDebug set no captions on construction, so their retranslate() must be
 * called from outside before a title appears.
 */
#include "menus.h"

#include "actiondebug.h"
#include "actiongroups.h"
#include "actionhelp.h"
#include "actionplc.h"
#include "commandregistry.h"
#include "menuplacement.h"

#include "globalstate.h"
#include "plc.h"
#include "wndkindprovider.h"

#include <QAction>
#include <algorithm>
#include <QActionGroup>
#include <QMenu>

// Searches submenus recursively, because a submenu counts only through what it contains. A menu
// holding two separators and a submenu whose actions are all hidden therefore yields false, as
// does an empty menu. Disabled entries still count: the test is about being visible, not usable.
bool hasVisibleEntry(const QMenu *menu)
{
    for (const QAction *a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (const QMenu *sub = a->menu()) {
            if (hasVisibleEntry(sub))
                return true;
            // The submenu's own title is visible but leads to nothing, so go on to the next entry
            // instead of accepting it.
            continue;
        }
        return true;
    }
    return false;
}

namespace {

// A menu shown by whether it offers an entry: its entries' changes (an action made
// visible once its dialog is registered) show or hide it again.
template <class Builder>
void followEntries(QMenu *menu, Builder *builder)
{
    // Connects just the actions present now, so call it after the menu is filled. QAction::changed
    // also fires for captions and enabled states; the extra refreshes are harmless since
    // refreshVisible() alters the menu's own action, not an entry, and so cannot trigger itself.
    // With the builder as receiver, the connections end when it is destroyed.
    for (QAction *a : menu->actions())
        QObject::connect(a, &QAction::changed, builder, &Builder::refreshVisible);
}

} // namespace

// ---- View

MenuView::MenuView(ActionView *actions, QObject *parent)
    : QObject(parent)
    , m_actions(actions)
    , m_menu(menuplacement::addMenu(parent, &m_ownsMenu))
{
    // Falling back to this keeps the second argument non-null when the menu is built without a
    // parent.
    const CommandRegistry &r = commandsOf(actions, parent ? parent : this);
    m_menu->addActions(r.commands({"view.ladder", "view.instructionList"}));
    m_menu->addSeparator();
    m_menu->addActions(r.commands({"view.elementNote"}));
    m_menu->addSeparator();
    // Both submenus must exist before retranslate() runs below, as it sets their titles through
    // these pointers.
    m_toolbarMenu = m_menu->addMenu(QString());
    m_windowsMenu = m_menu->addMenu(QString());
    // No window has been reported yet, so the mode entries stay hidden until refreshShow() finds
    // one that uses them.
    setModeItemsVisible(false);
    retranslate();
}

MenuView::~MenuView()
{
    // The bar deletes the menus it created. When the main window is torn down the bar can go
    // before this object, leaving m_menu dangling, so the flag must be tested before the pointer
    // is used. The other destructors here follow the same rule.
    if (m_ownsMenu)
        delete m_menu;
}

void MenuView::retranslate()
{
    m_menu->setTitle(QObject::tr("View") + QLatin1String("(&V)"));
    m_actions->ladderAction()->setText(QObject::tr("Ladder") + QLatin1String("(&L)"));
    m_actions->instructionListAction()->setText(QObject::tr("Instruction List") +
                                                QLatin1String("(&I)"));
    m_actions->elementNoteAction()->setText(QObject::tr("Element Note") + QLatin1String("(&E)"));
    m_toolbarMenu->setTitle(QObject::tr("Toolbar"));
    m_windowsMenu->setTitle(QObject::tr("Show/Hide Windows"));
}

void MenuView::setModeItemsVisible(bool visible)
{
    setModeGroupVisible(visible);
    m_actions->elementNoteAction()->setVisible(visible);
}

// Kept apart from the element note entry because a chart window shows the note without the ladder
// and instruction list choice.
void MenuView::setModeGroupVisible(bool visible)
{
    m_actions->ladderAction()->setVisible(visible);
    m_actions->instructionListAction()->setVisible(visible);
}

// Picks the entries by window kind. With code modes, both mode entries appear and the current one
// is ticked, while the element note is offered for ladder only: CODE_IL ticks the instruction list
// and hides the note. A chart offers the note alone, and other windows offer none of the three.
void MenuView::refreshShow(WND_TYPE type, int currentValue, QString)
{
    if (tv::wndkinds::has(type, WndCodeModes)) {
        setModeGroupVisible(true);
        m_actions->setMode(currentValue);
        m_actions->ladderAction()->setChecked(currentValue == CODE_LD);
        m_actions->instructionListAction()->setChecked(currentValue == CODE_IL);
        m_actions->elementNoteAction()->setVisible(currentValue == CODE_LD);
    } else if (tv::wndkinds::has(type, WndChart)) {
        setModeGroupVisible(false);
        m_actions->elementNoteAction()->setVisible(true);
    } else {
        setModeItemsVisible(false);
    }
    // Has to come after the branches, since the first one shows the mode entries again. In a
    // monitored ladder view the two entries disappear but the element note stays.
    if (isMonitoring())
        setModeGroupVisible(false);
}

// ---- SFC

MenuSFC::MenuSFC(actionSFCTool *actions, QObject *parent)
    : QObject(parent)
    , m_menu(menuplacement::addMenu(parent, &m_ownsMenu))
    , m_actions(actions)
{
    const CommandRegistry &r = commandsOf(actions, parent ? parent : this);
    // Each pair is followed by a separator, the last one too; QMenu by default does not draw a
    // separator at the end.
    for (const auto &pair :
         {r.commands({"sfc.step", "sfc.transition"}), r.commands({"sfc.jumpOut", "sfc.jumpReset"}),
          r.commands({"sfc.doubleDivergence", "sfc.doubleConvergence"}),
          r.commands({"sfc.singleDivergence", "sfc.singleConvergence"}),
          r.commands({"sfc.verticalLine", "sfc.delete"})}) {
        m_menu->addActions(pair);
        m_menu->addSeparator();
    }
}

MenuSFC::~MenuSFC()
{
    if (m_ownsMenu)
        delete m_menu;
}

void MenuSFC::retranslate()
{
    m_menu->setTitle(QStringLiteral("SFC"));
    // These symbols are the same in each language and bypass tr(). Position is the action index,
    // so "Step" goes to action(0) and "--C" to action(7); reordering either side would mislabel
    // the entries.
    const char *const fixed[] = {"Step", "TR", "Jump OUT", "Jump RST", "==D", "==C", "--D", "--C"};
    for (int i = 0; i < 8; ++i)
        m_actions->action(i)->setText(QLatin1String(fixed[i]));
    m_actions->action(actionSFCTool::VerticalLine)->setText(QObject::tr("Vertical Line"));
    m_actions->action(actionSFCTool::Delete)->setText(QObject::tr("Delete"));
}

// Hiding also disables the actions, so their shortcuts cannot fire while no chart is in front.
void MenuSFC::setMenuVisible(bool visible)
{
    m_menu->menuAction()->setVisible(visible);
    setMenuEnabled(visible);
}

void MenuSFC::setMenuEnabled(bool enabled)
{
    m_menu->menuAction()->setEnabled(enabled);
    m_actions->setActionsEnabled(enabled);
}

void MenuSFC::refreshShow(WND_TYPE type, int, QString)
{
    setMenuVisible(tv::wndkinds::has(type, WndChart));
}

// ---- PLC

MenuPlc::MenuPlc(ActionPLC *actions, QObject *parent)
    : QObject(parent)
    , m_actions(actions)
    , m_menu(menuplacement::addMenu(parent, &m_ownsMenu))
{
    const CommandRegistry &r = commandsOf(actions, parent ? parent : this);
    m_menu->addActions(r.commands({"plc.read", "plc.write"}));
    // The verify and password submenus are created untitled and must both exist before the closing
    // retranslate() call names them.
    m_verifyMenu = m_menu->addMenu(QString());
    m_verifyMenu->addActions(r.commands({"plc.verify", "plc.verifyResult"}));
    m_menu->addSeparator();
    m_menu->addActions(r.commands({"plc.compileAll", "plc.compile"}));
    m_menu->addSeparator();
    m_menu->addActions(r.commands({"plc.run", "plc.stop"}));
    m_menu->addSeparator();
    m_menu->addActions(r.commands({"plc.onlineModification"}));
    m_menu->addSeparator();
    m_menu->addActions(r.commands({"plc.cleanStorage", "plc.recover"}));
    m_menu->addSeparator();
    m_menu->addActions(
        r.commands({"plc.setTime", "plc.lookMessage", "plc.warmStart", "plc.boardInfo"}));
    m_menu->addSeparator();
    m_menu->addActions(r.commands({"plc.updateRom"}));
    m_passwordMenu = m_menu->addMenu(QString());
    m_passwordMenu->addActions(r.commands({"plc.passwordLogin", "plc.passwordClear"}));
    retranslate();
}

MenuPlc::~MenuPlc()
{
    if (m_ownsMenu)
        delete m_menu;
}

void MenuPlc::retranslate()
{
    ActionPLC *a = m_actions;
    m_menu->setTitle(QStringLiteral("PLC(&P)"));
    // The second argument of tr() is a disambiguation text for the translation lookup, and it is
    // not displayed: without a translation the English source appears. It lets "Verify" on the
    // submenu and "Verify" on the action below it have different translations.
    a->readAction->setText(QObject::tr("Read Program", "读取程序"));
    a->writeAction->setText(QObject::tr("Write Program", "写入程序"));
    m_verifyMenu->setTitle(QObject::tr("Verify"));
    a->verifyAction->setText(QObject::tr("Verify", "校验"));
    a->verifyResultAction->setText(QObject::tr("Last Verify Result", "最近一次的校验结果"));
    a->compileAllAction->setText(QObject::tr("Compile All", "全部编译"));
    a->compileAction->setText(QObject::tr("Compile", "编译"));
    a->runAction->setText(QObject::tr("Run", "运行"));
    a->stopAction->setText(QObject::tr("Stop", "停止"));
    a->onlineModificationAction->setText(QObject::tr("Online Modification", "在线修改模式"));
    a->cleanStorageAction->setText(QObject::tr("Cleanup PLC Storage", "PLC存储器清除"));
    a->recoverAction->setText(QObject::tr("PLC Forced Clearance", "PLC强制清除"));
    a->setTimeAction->setText(QObject::tr("PLC Set Time", "PLC时间设置"));
    a->lookMessageAction->setText(QObject::tr("Look Message", "查看信息"));
    a->warmStartAction->setText(QObject::tr("Warm start", "暖启动"));
    a->boardInfoAction->setText(QObject::tr("BD Board Info", "BD板信息"));
    a->updateRomAction->setText(QObject::tr("Upgrade PLC"));
    m_passwordMenu->setTitle(QObject::tr("PLC Password Setup"));
    a->passwordLoginAction->setText(QObject::tr("Login/Modify", "登录/设定"));
    a->passwordClearAction->setText(QObject::tr("Clear", "取消密码"));
}

// A request to show is granted only if some entry is visible, so a PLC menu with nothing to offer
// stays hidden.
void MenuPlc::setMenuVisible(bool visible)
{
    m_menu->menuAction()->setVisible(visible && hasVisibleEntry(m_menu));
    specificPLC *plc = specificPLC::instance();
    // Warm start depends on the request and the model, not on whether the title ended up visible.
    // A missing PLC instance or another model string disables it, and so does hiding the menu.
    m_actions->warmStartAction->setEnabled(visible && plc &&
                                           plc->getModel() == QLatin1String("RZ60"));
}

void MenuPlc::setPasswordLoginEnabled(bool enabled)
{
    m_actions->passwordLoginAction->setEnabled(enabled);
}

// ---- Tool

MenuTool::MenuTool(ActionTool *actions, QObject *parent)
    : QObject(parent)
    , m_actions(actions)
    , m_menu(menuplacement::addMenu(parent, &m_ownsMenu))
{
    m_menu->addActions(commandsOf(actions, parent ? parent : this).commands({"tool.commConfig"}));
    retranslate();
    // Starts hidden whatever it contains; setMenuVisible(true) is needed to bring it up.
    m_menu->menuAction()->setVisible(false);
}

MenuTool::~MenuTool()
{
    if (m_ownsMenu)
        delete m_menu;
}

void MenuTool::retranslate()
{
    m_menu->setTitle(QObject::tr("Tool") + QLatin1String("(&T)"));
    m_actions->commConfig()->setText(QObject::tr("Communication Config"));
}

// The entries are examined at the moment of the call. Unlike Setting and Help, this menu does not
// follow later changes of its entries, so call it again after one.
void MenuTool::setMenuVisible(bool visible)
{
    m_menu->menuAction()->setVisible(visible && hasVisibleEntry(m_menu));
}

// ---- Setting

MenuSetting::MenuSetting(ActionSetting *actions, QObject *parent)
    : QObject(parent)
    , m_menu(menuplacement::addMenu(parent, &m_ownsMenu))
    , m_actions(actions)
{
    m_menu->addActions(commandsOf(actions, parent ? parent : this).commands({"setting.option"}));
    retranslate();
    refreshVisible();
    // Connected last, so that the captions set by retranslate() above do not each cause a refresh
    // during construction.
    followEntries(m_menu, this);
}

MenuSetting::~MenuSetting()
{
    if (m_ownsMenu)
        delete m_menu;
}

void MenuSetting::retranslate()
{
    m_menu->setTitle(QObject::tr("Setting") + QLatin1String("(&S)"));
    m_actions->optionAction()->setText(QObject::tr("Option"));
}

// Must stay public enough for followEntries() to connect to it, and cheap, as it runs on each
// change of an entry.
void MenuSetting::refreshVisible()
{
    m_menu->menuAction()->setVisible(hasVisibleEntry(m_menu));
}

// ---- Help

MenuHelp::MenuHelp(ActionHelp *actions, QObject *parent)
    : QObject(parent)
    , m_actions(actions)
    , m_menu(menuplacement::addMenu(parent, &m_ownsMenu))
{
    const CommandRegistry &r = commandsOf(actions, parent ? parent : this);
    m_menu->addActions(r.commands({"help.help", "help.checkUpdate", "help.about"}));
    retranslate();
    // The first evaluation is made by hand, because followEntries() reports only changes that come
    // after it.
    refreshVisible();
    followEntries(m_menu, this);
}

MenuHelp::~MenuHelp()
{
    if (m_ownsMenu)
        delete m_menu;
}

void MenuHelp::retranslate()
{
    m_menu->setTitle(QObject::tr("Help") + QLatin1String("(&H)"));
    m_actions->helpAction()->setText(QObject::tr("Help"));
    m_actions->checkUpdateAction()->setText(QObject::tr("Check Update"));
    m_actions->aboutAction()->setText(QObject::tr("About"));
}

void MenuHelp::refreshVisible()
{
    m_menu->menuAction()->setVisible(hasVisibleEntry(m_menu));
}

// ---- Debug

MenuDebug::MenuDebug(ActionDebug *actions, QObject *parent)
    : QObject(parent)
    , m_menu(menuplacement::addMenu(parent, &m_ownsMenu))
    , m_actions(actions)
{
    const CommandRegistry &r = commandsOf(actions, parent ? parent : this);
    m_menu->addActions(
        r.commands({"debug.monitoring", "debug.monitoringWrite", "debug.addToMonitorTable",
                    "debug.faultDiagnosis", "debug.sequenceMonitoring", "debug.trajectory",
                    "debug.writeValue", "debug.simulating"}));
    // The title is enabled exactly when an entry can act: a menu that would open with
    // nothing to choose stays shut and looks it.
    connect(actions, &ActionDebug::availabilityChanged, this, [this] {
        // Read afresh on each signal, so entries hidden or disabled since the last one are taken
        // into account. One usable entry is enough: with monitoring enabled and the other seven
        // greyed, the title opens. Until the first signal arrives the title keeps the state it was
        // created with.
        const QList<QAction *> entries = m_menu->actions();
        setMenuEnabled(std::any_of(entries.begin(), entries.end(), [](const QAction *a) {
            return !a->isSeparator() && a->isVisible() && a->isEnabled();
        }));
    });
}

MenuDebug::~MenuDebug()
{
    if (m_ownsMenu)
        delete m_menu;
}

void MenuDebug::retranslate()
{
    ActionDebug *a = m_actions;
    m_menu->setTitle(QObject::tr("Debug") + QLatin1String("(&D)"));
    a->monitoringAction->setText(QObject::tr("Monitoring", "监视"));
    a->monitoringWriteAction->setText(QObject::tr("Monitoring Write", "监控写入"));
    a->sequenceMonitoringAction->setText(QObject::tr("Sequence Monitoring", "时序监控图"));
    a->trajectoryAction->setText(QObject::tr("Transport Control Trajectory", "运控轨迹图"));
    a->faultDiagnosisAction->setText(QObject::tr("Fault Diagnosis", "故障判断"));
    a->writeValueAction->setText(QObject::tr("Change current value", "更改当前值"));
    a->addToMonitorTableAction->setText(QObject::tr("Fast Monitor Table", "快速监视列表"));
    a->simulatingAction->setText(QObject::tr("Simulating", "离线模拟"));
}

void MenuDebug::setMenuVisible(bool visible)
{
    m_menu->menuAction()->setVisible(visible);
}

// Sets the title alone and leaves the actions as they are. The next availabilityChanged signal
// recomputes this state, so a value set from outside lasts only until then.
void MenuDebug::setMenuEnabled(bool enabled)
{
    m_menu->menuAction()->setEnabled(enabled);
}

// Changes nothing in the menu directly. Both answers go to the action group, and the title follows
// through the availabilityChanged handler set up in the constructor.
void MenuDebug::refreshShow(WND_TYPE type, int, QString)
{
    // The debugging tools work where the debug toolbar does; a simulation starts from
    // the project's code.
    m_actions->followWindow(tv::wndkinds::has(type, WndMonitored),
                            ActionDebug::simulationStartsFrom(type));
}
