// The main window's menu bar and toolbars: built around the action groups, driven by
// the MDI area's window changes and closed off by the online modes.
#include "mainwindow.h"

#include "commandregistry.h"
#include "menuedit.h"
#include "menufile.h"
#include "menuladder.h"
#include "menus.h"
#include "toolbars.h"

#include "communication.h"
#include "editmenuhooks.h"
#include "mdiwindowbase.h"
#include "middlewin.h"
#include "outputdock.h"
#include "programwnd.h"
#include "sfcrighttablewidgetrz50.h"
#include "systemparameterdlg.h"
#include "programwndmanage.h"
#include "project.h"
#include "projecttreedock.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QKeySequence>
#include <QMenu>

namespace {

// The SFC chart's view of the menus: the Edit menu's chart state and the SFC and
// ladder menus and toolbars.
class SfcChartMenus : public ChartMenuHooks
{
public:
    // The pointers are borrowed and used without a null check, so this object can be made only
    // once the three menus and both toolbars exist. buildMenusAndToolbars creates it after the
    // last of them.
    SfcChartMenus(MenuEdit *edit, MenuSFC *sfc, MenuLadder *ladder, toolBarSFC *sfcTools,
                  actionSFCTool *sfcActions, toolBarLadder *ladderTools,
                  actionLadderTool *ladderActions)
        : m_edit(edit)
        , m_sfc(sfc)
        , m_ladder(ladder)
        , m_sfcTools(sfcTools)
        , m_sfcActions(sfcActions)
        , m_ladderTools(ladderTools)
        , m_ladderActions(ladderActions)
    {}
    void showSfcMenu() override
    {
        // The two menus trade places on the bar: a step's code shows the ladder menu and hides
        // this one, and the return to the chart goes through here.
        m_sfc->setMenuVisible(true);
        m_ladder->setMenuVisible(false);
    }
    // The flag reaches the SFC side alone; the ladder toolbar and its actions go off whatever its
    // value, because a chart takes no ladder elements. Switching the ladder toolbar off also
    // closes the gate of the ladder commands, which reads that toolbar's enabled state.
    void showForSfcChart(bool sfcEnabled) override
    {
        m_edit->showForSfcChart();
        m_sfc->setMenuEnabled(sfcEnabled);
        m_sfcTools->setEnabled(sfcEnabled);
        m_sfcActions->setActionsEnabled(sfcEnabled);
        m_ladderTools->setEnabled(false);
        m_ladderActions->setActionsEnabled(false);
    }
    // The toolbar's own enabled state is the record, so there is no second flag to keep in step.
    // After a click in a step's code it answers false, since the handler of stepCodeAreaEntered
    // disables this toolbar.
    bool sfcToolsEnabled() const override { return m_sfcTools->isEnabled(); }
    EditMenuHooks *editMenu() override { return m_edit; }

private:
    MenuEdit *m_edit;
    MenuSFC *m_sfc;
    MenuLadder *m_ladder;
    toolBarSFC *m_sfcTools;
    actionSFCTool *m_sfcActions;
    toolBarLadder *m_ladderTools;
    actionLadderTool *m_ladderActions;
};

} // namespace

// Runs once the MDI area, the edit router and the project tree, output and monitor docks exist, as
// it uses them all. The order inside matters too: commands, then menus and toolbars, then the
// gates and hooks that point at them, and the connections last.
void MainWindow::buildMenusAndToolbars()
{
    // Every command by id, before the menus and toolbars look them up.
    CommandRegistry &commands = CommandRegistry::of(this);
    m_actionEdit.registerCommands(commands);
    m_actionDebug.registerCommands(commands);
    m_actionPLC.registerCommands(commands);
    m_actionFile.registerCommands(commands);
    m_actionHelp.registerCommands(commands);
    m_actionView.registerCommands(commands);
    m_actionSetting.registerCommands(commands);
    m_actionTool.registerCommands(commands);
    m_actionSFC.registerCommands(commands);
    m_actionLadder.registerCommands(commands);

    // The bar's order is the order of creation.
    m_menuFile = new MenuFile(&m_actionFile, this);
    m_menuEdit = new MenuEdit(&m_actionEdit, this);
    m_menuView = new MenuView(&m_actionView, this);
    m_menuLadder = new MenuLadder(&m_actionLadder, this);
    m_menuSFC = new MenuSFC(&m_actionSFC, this);
    m_menuPlc = new MenuPlc(&m_actionPLC, this);
    m_menuDebug = new MenuDebug(&m_actionDebug, this);
    m_menuTool = new MenuTool(&m_actionTool, this);
    m_menuSetting = new MenuSetting(&m_actionSetting, this);
    m_menuHelp = new MenuHelp(&m_actionHelp, this);

    // First row: standard, edit, debug, tool; second row: PLC, SFC, ladder.
    m_toolStand = new toolBarStand(&m_actionFile, this);
    m_toolEdit = new toolBarEdit(&m_actionEdit, this);
    // A disabled Edit toolbar does more than look grey: the gate set further down reads this
    // state, so the Edit commands are closed until a project enables it.
    m_toolEdit->setEnabled(false);
    m_toolDebug = new toolBarDebug(&m_actionDebug, this);
    m_toolDebug->setEnabled(false);
    m_toolTool = new toolBarTool(&m_actionTool, this);
    addToolBarBreak(Qt::TopToolBarArea);
    m_toolPLC = new toolbarPLC(&m_actionPLC, this);
    m_toolPLC->setNoProjectState();
    m_toolSFC = new toolBarSFC(&m_actionSFC, this);
    // This toolbar starts hidden, where its neighbours start disabled but in view.
    // closeProjectMenus hides it again, so a window without a project shows no SFC tools at all.
    m_toolSFC->hide();
    m_toolLadder = new toolBarLadder(&m_actionLadder, this);
    m_toolLadder->setEnabled(false);

    // The SFC toolbar is missing from the list on purpose of its different handling: it is hidden
    // and shown by the program, and an entry here would let the user toggle it. The toggle actions
    // belong to the bars, and Qt keeps their check marks in step with what is visible.
    for (QToolBar *bar : std::initializer_list<QToolBar *>{m_toolStand, m_toolEdit, m_toolDebug,
                                                           m_toolTool, m_toolPLC, m_toolLadder})
        m_menuView->toolbarMenu()->addAction(bar->toggleViewAction());
    m_menuView->windowsMenu()->addAction(m_projectTreeDock->toggleViewAction());
    m_menuView->windowsMenu()->addAction(m_outputDock->toggleViewAction());
    m_actionView.setMdiArea(m_middleWin);

    // These six menus need a project. File, View, Setting and Help stay on the bar from the start,
    // and closeProjectMenus hides the same six again.
    m_menuLadder->setMenuVisible(false);
    m_menuSFC->setMenuVisible(false);
    m_menuPlc->setMenuVisible(false);
    m_menuDebug->setMenuVisible(false);
    m_menuTool->setMenuVisible(false);
    m_menuEdit->setMenuVisible(false);

    // The toolbars' enabled states are the gates of the Edit and ladder commands.
    m_actionEdit.setGate([this] { return m_toolEdit->isEnabled(); });
    // The gate is a function and not a stored value, so it reports the toolbar's state at the
    // moment it is asked. Code that enables or disables the toolbar has nothing further to update.
    m_actionLadder.setGate([this] { return m_toolLadder->isEnabled(); });
    programWnd::setDefaultEditMenu(m_menuEdit);
    SFCRightTableWidgetRZ50::setDefaultEditMenu(m_menuEdit);
    // m_chartMenus owns the object, while the global hook below holds a bare pointer to it. The
    // hook is valid just as long as m_chartMenus keeps this object, so replacing or resetting the
    // one means setting the other.
    m_chartMenus = std::make_unique<SfcChartMenus>(m_menuEdit, m_menuSFC, m_menuLadder, m_toolSFC,
                                                   &m_actionSFC, m_toolLadder, &m_actionLadder);
    tv::chartMenuHooks() = m_chartMenus.get();

    // These three come after all the menus and toolbars have been created: a connect to a null
    // receiver fails with no more than a runtime warning, and connectOnlineModes copies the
    // pointers as they are at that moment.
    connectWindowChanges();
    connectOnlineModes();
    connectEditCommands();
    // The other builders set their captions while they are built.
    m_menuLadder->retranslate();
    m_menuSFC->retranslate();
    m_menuDebug->retranslate();
}

// One signal of the MDI area drives nine menus and toolbars, and each decides for itself what the
// new window allows. Direct connections run in the order they were made, so the five menus are
// refreshed before the four toolbars.
void MainWindow::connectWindowChanges()
{
    MiddleWin *area = m_middleWin;
    connect(area, &MiddleWin::sigMiddleWndChange, m_menuView, &MenuView::refreshShow);
    connect(area, &MiddleWin::sigMiddleWndChange, m_menuSFC, &MenuSFC::refreshShow);
    connect(area, &MiddleWin::sigMiddleWndChange, m_menuLadder, &MenuLadder::refreshShow);
    connect(area, &MiddleWin::sigMiddleWndChange, m_menuEdit, &MenuEdit::refreshShow);
    connect(area, &MiddleWin::sigMiddleWndChange, m_menuDebug, &MenuDebug::refreshShow);
    connect(area, &MiddleWin::sigMiddleWndChange, m_toolLadder, &toolBarLadder::refreshShow);
    connect(area, &MiddleWin::sigMiddleWndChange, m_toolDebug, &toolBarDebug::refreshShow);
    connect(area, &MiddleWin::sigMiddleWndChange, m_toolPLC, &toolbarPLC::refreshShow);
    connect(area, &MiddleWin::sigMiddleWndChange, m_toolSFC, &toolBarSFC::refreshShow);
    // A step's code is ladder: a click in it trades the SFC menu and toolbar for the
    // ladder ones.
    connect(m_menuEdit, &MenuEdit::stepCodeAreaEntered, this, [this] {
        // MenuEdit emits the signal after it has put its own actions into step-code mode, so just
        // the SFC and ladder parts are left to switch. Enabling the ladder toolbar also opens the
        // gate of the ladder commands. SfcChartMenus makes the opposite switch when the chart is
        // shown again.
        m_menuSFC->setMenuVisible(false);
        m_menuLadder->setMenuVisible(true);
        m_toolSFC->setEnabled(false);
        m_toolLadder->setEnabled(true);
    });
}

// The Edit, Ladder, SFC and View commands go to the edit router, which hands them to
// the active window.
void MainWindow::connectEditCommands()
{
    programWndManage *r = m_programWndManage;
    ActionEdit *e = &m_actionEdit;
    connect(e, &ActionEdit::copyData, r, &programWndManage::onActionEditCopySlot);
    connect(e, &ActionEdit::deleteData, r, &programWndManage::onActionEditDelSlot);
    connect(e, &ActionEdit::pasteData, r, &programWndManage::onActionEditPasteSlot);
    connect(e, &ActionEdit::cutData, r, &programWndManage::onActionEditCutSlot);
    connect(e, &ActionEdit::selectAllData, r, &programWndManage::onActionselectAllSlot);
    connect(e, &ActionEdit::redoData, r, &programWndManage::onRedoSlot);
    connect(e, &ActionEdit::undoData, r, &programWndManage::onUndoSlot);
    connect(e, &ActionEdit::insertIns, r, &programWndManage::onActionEditInsertInstruction);
    connect(e, &ActionEdit::insertRowData, r, &programWndManage::onActionEditInsertRowSlot);
    connect(e, &ActionEdit::insertColData, r, &programWndManage::onActionEditInsertColSlot);
    connect(e, &ActionEdit::delRowData, r, &programWndManage::onActionEditDelRowSlot);
    connect(e, &ActionEdit::delColData, r, &programWndManage::onACtionEditDelColSlot);
    connect(e, &ActionEdit::addNetworkData, r, &programWndManage::onActionEditAddNetworkSlot);
    connect(e, &ActionEdit::editNetworkAnnotaionData, r,
            &programWndManage::onActionEdit2NetworkAnnotationSlot);
    connect(e, &ActionEdit::delNetworkData, r, &programWndManage::onACtionEditDelNetworkSlot);
    connect(e, &ActionEdit::editComponentAnnotationData, r,
            &programWndManage::onActionEdit2ComponentAnnotationSlot);
    connect(e, &ActionEdit::editComponentSymbolData, r,
            &programWndManage::onActionEdit2ComponentSymbolSlot);
    // The cursor moves have no menu entry: Home, End, Ctrl+Home and Ctrl+End typed in the
    // monitor dock move its cursor, typed in the editor area the active window's. Elsewhere
    // (the project tree, a dialog's fields) the keys keep their usual meaning.
    const std::pair<const char *, void (programWndManage::*)()> moves[] = {
        {"Home", &programWndManage::onToStartPosRow},
        {"End", &programWndManage::onToEndPosRow},
        {"Ctrl+Home", &programWndManage::onToStartPosAll},
        {"Ctrl+End", &programWndManage::onToEndPosAll}};
    // An action fires for the widgets it was added to, so one action added to both areas serves
    // both. With a window-wide context it would take Home and End away from text fields elsewhere.
    // The slots have no parameters, so the checked flag of triggered is dropped.
    for (const auto &[keys, slot] : moves) {
        auto *move = new QAction(this);
        move->setShortcut(QKeySequence(QLatin1String(keys)));
        move->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_middleWin->addAction(move);
        m_monitorDock->addAction(move);
        connect(move, &QAction::triggered, r, slot);
    }
    // Go to, find and replace open a dialog of the main window, so these three signals bypass the
    // router and share one function that takes the page as its argument.
    connect(e, &ActionEdit::gotoData, this, [this] { showEditDialog(EditDialog::GoTo); });
    connect(e, &ActionEdit::findData, this, [this] { showEditDialog(EditDialog::Find); });
    connect(e, &ActionEdit::replaceData, this, [this] { showEditDialog(EditDialog::Replace); });

    // A click in the instruction tree ends in this same slot, so a change to insertInstruction
    // affects the ladder commands and the tree alike.
    connect(&m_actionLadder, &actionLadderTool::insterIns, r, &programWndManage::insertInstruction);
    connect(&m_actionLadder, &actionLadderTool::insterVLine, r, &programWndManage::insterLeftVLine);
    connect(&m_actionLadder, &actionLadderTool::removeIns, r, &programWndManage::removeInstruction);
    connect(&m_actionSFC, &actionSFCTool::insterSFCBlock, r, &programWndManage::onInsterSFCBlock);
    connect(&m_actionSFC, &actionSFCTool::removeSFCBlock, r,
            &programWndManage::onRemoveInstruction);

    connect(&m_actionView, &ActionView::changeCodeModel, r, &programWndManage::setCodeMode);
    connect(m_actionView.elementNoteAction(), &QAction::toggled, r,
            &programWndManage::noteDisplayChanged);
    // The mode now shown re-applies what depends on it, as a window change would.
    connect(r, &programWndManage::codeModeShown, this, [this](int kind, int mode, QString name) {
        // The signal carries the window type as a plain int, while refreshShow takes the enum. For
        // a program window whose mode is CODE_IL, the call to MenuEdit selects its instruction
        // list state. Five of the nine receivers of a window change are called here; the SFC parts
        // and the PLC and debug toolbars are not.
        const WND_TYPE type = WND_TYPE(kind);
        m_menuView->refreshShow(type, mode, name);
        m_menuLadder->refreshShow(type, mode, name);
        m_menuEdit->refreshShow(type, mode, name);
        m_menuDebug->refreshShow(type, mode, name);
        m_toolLadder->refreshShow(type, mode, name);
    });
}

void MainWindow::connectOnlineModes()
{
    setOnlineActions(m_actionDebug.monitoringAction, m_actionDebug.monitoringWriteAction,
                     m_actionDebug.simulatingAction);
    // The struct holds bare pointers taken from the members, so it has to be filled after
    // buildMenusAndToolbars has created them. A menu or toolbar that the online modes are to
    // switch must be entered here.
    OnlineTargets targets;
    targets.menuLadder = m_menuLadder;
    targets.menuEdit = m_menuEdit;
    targets.menuView = m_menuView;
    targets.menuSFC = m_menuSFC;
    targets.toolTool = m_toolTool;
    targets.toolPLC = m_toolPLC;
    targets.toolLadder = m_toolLadder;
    targets.toolSFC = m_toolSFC;
    targets.toolEdit = m_toolEdit;
    m_actionDebug.setTargets(targets);
    m_actionDebug.setHost(this);
    connect(&m_actionDebug, &ActionDebug::monitorOnline, m_middleWin,
            &MiddleWin::enterOrLeaveMonitor);
    connect(&m_actionDebug, &ActionDebug::writeRegData, m_middleWin, &MiddleWin::writeRegDataSlot);
    connect(&m_actionDebug, &ActionDebug::simulatorOnline, m_middleWin,
            &MiddleWin::enterOrLeaveSimulator);
    // The simulator signal has two receivers. The MDI area was connected first, so it enters or
    // leaves simulation before the window's panel is shown or hidden.
    connect(&m_actionDebug, &ActionDebug::simulatorOnline, this, &MainWindow::showSimulatorPanel);
    connect(&m_actionDebug, &ActionDebug::jumpToFaultPos, m_middleWin, &MiddleWin::jumpToFaultPos);
}

// Brings the bar back to the state buildMenusAndToolbars left it in: the same six menus hidden,
// three toolbars disabled, the PLC toolbar without a project and the SFC toolbar hidden. Disabling
// the Edit and ladder toolbars also closes both command gates.
void MainWindow::closeProjectMenus()
{
    m_menuView->setModeItemsVisible(false);
    m_menuTool->setMenuVisible(false);
    m_menuLadder->setMenuVisible(false);
    m_menuSFC->setMenuVisible(false);
    m_menuDebug->setMenuVisible(false);
    m_menuPlc->setMenuVisible(false);
    m_menuPlc->setPasswordLoginEnabled(false);
    m_menuEdit->setMenuVisible(false);
    m_toolLadder->setEnabled(false);
    m_toolEdit->setEnabled(false);
    m_toolDebug->setEnabled(false);
    m_toolPLC->setNoProjectState();
    m_toolSFC->hide();
}

void MainWindow::disableEditingWhileOnline()
{
    m_actionDebug.disableEditingWhileOnline();
}

// ---- DebugHost

int MainWindow::currentWndType() const
{
    return m_middleWin->getCurrentWndType();
}

// Returns -1 when there is no code mode to speak of: the active window is not a standalone
// program, or it offers no program operations. The cast gives null when no window is active or it
// is of another class, and has() is asked with that null too.
int MainWindow::activeProgramCodeMode() const
{
    auto *w = qobject_cast<MdiWindowBase *>(m_middleWin->activeSubWindow());
    if (!tv::wndkinds::has(w, WndStandaloneProgram))
        return -1;
    const ProgramWndOps *ops = programOps(w);
    return ops ? ops->codeMode() : -1;
}

// Without an open project the name is empty, so a caller can tell the two apart only if projects
// are never nameless.
QString MainWindow::projectName() const
{
    const project *p = project::instance();
    return p ? p->name() : QString();
}

bool MainWindow::checkProject()
{
    return checkPrograms();
}

void MainWindow::allProgramStl(QStringList &lines)
{
    // The count is an output the call insists on; the host interface wants the lines alone, so it
    // is dropped.
    int count = 0;
    m_middleWin->getAllProgramStl(lines, count);
}

// A missing link object counts as a failed test, and the null check has to come first because the
// test is run on the object.
bool MainWindow::testConnection()
{
    communication *link = communication::instance();
    return link && link->testConnection();
}

// Online, the find dialog offers no replacing; offline it offers it again.
void MainWindow::setReplaceEnabled(bool enabled)
{
    if (m_middleWin)
        m_middleWin->setReplaceEnabled(enabled);
}

// On false, which means that the dialog has not been created, both output arguments are left as
// the caller passed them. Read them only after true.
bool MainWindow::shownSystemParameters(QString &capacity, QList<int> &latch)
{
    if (!m_systemParameterDlg)
        return false;
    // This comes before the two reads so that they return the values after the dialog has caught
    // up with the stored record.
    m_systemParameterDlg->followStoredRecord();
    capacity = m_systemParameterDlg->capacityText();
    latch = m_systemParameterDlg->latchRangeValues();
    return true;
}

// No link object means not busy. In testConnection the same null means failure, so a false from
// here does not say that a connection exists.
bool MainWindow::linkBusy() const
{
    const communication *link = communication::instance();
    return link && link->isRunning();
}
