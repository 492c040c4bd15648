/*
 * Builds the debug actions and runs the three modes behind them: monitoring, monitoring write and
 * simulation, of which a newly started one ends the others. A toggled action enters its slot,
 * which tests the connection or compiles the project, emits an online signal for the rest of the
 * program, and closes or reopens the editing menus and toolbars. Slots switch each other's actions
 * and so re-enter one another; m_reverting, m_starting and m_enteringSimulation tell such nested
 * calls from a user's click. Starting a simulation also gathers the program listing and system
 * settings and hands them to the simulator thread.
 */
#include "resourceicon.h"
#include "actiondebug.h"

#include "commandregistry.h"

#include "faultdiagnosisdlg.h"

#include "menuedit.h"
#include "menuladder.h"
#include "menus.h"
#include "outputdock.h"
#include "plc.h"
#include "plclinking.h"
#include "simregistry.h"
#include "simthread.h"
#include "toolbars.h"
#include "traceoscilloscope.h"

#include "globalstate.h"
#include "insmodule.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "theapp.h"
#include "userinteraction.h"

#include <QAction>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QSet>

namespace {

// Window kinds as compared with the host's currentWndType(). Where there is no host the code uses
// -1, which matches none of them.
constexpr int kProgramWnd = 0;
constexpr int kSfcWnd = 6;
constexpr int kFbProgramWnd = 8;

// The new action belongs to group, which deletes it as its QObject parent. The icon name becomes a
// resource path, so "debug_Write" gives ":/images/debug_Write.png"; a null shortcut leaves the
// action without a key.
QAction *make(QObject *group, const char *icon, const char *shortcut, bool checkable, bool enabled)
{
    auto *a = new QAction(group);
    a->setIcon(tv::resourceIcon(QStringLiteral(":/images/%1.png").arg(QLatin1String(icon))));
    if (shortcut)
        a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    a->setCheckable(checkable);
    a->setEnabled(enabled);
    return a;
}

// A plain file name inside the library folder: no separator, no parent step, bounded.

} // namespace

ActionDebug::ActionDebug(QObject *parent)
    : QObject(parent)
{
    // These actions start enabled whatever window is in front; the first applyAvailability() call
    // brings them in line with it.
    monitoringAction = make(this, "debug_Monitoring", "Alt+M", true, true);
    monitoringWriteAction = make(this, "debug_Monitoring_Write", "Alt+L", true, true);
    sequenceMonitoringAction = make(this, "debug_SequenceMonitoring", nullptr, false, false);
    trajectoryAction = make(this, "debug_TransportControlTrajectory", nullptr, false, true);
    faultDiagnosisAction = make(this, "debug_FaultDiagnosis", "Alt+A", false, true);
    writeValueAction = make(this, "debug_Write", "Alt+U", false, true);
    addToMonitorTableAction = make(this, "debug_AddToMonitorTable", "Alt+C", false, true);
    addToQuickMonitorTableAction =
        make(this, "debug_AddToQuickMonitorTable", nullptr, false, false);
    simulatingAction = make(this, "debug_Simulating", "Alt+R", true, true);

    // The three modes listen to toggled, not triggered, so a change made from code runs the slot
    // just as a click does. The mode slots are connected before applyAvailability, and Qt calls
    // them in that order, so availability is worked out from the state the slot leaves behind.
    connect(monitoringAction, &QAction::toggled, this, &ActionDebug::monitoringActionSlot);
    connect(monitoringWriteAction, &QAction::toggled, this,
            &ActionDebug::monitoringWriteActionSlot);
    connect(sequenceMonitoringAction, &QAction::triggered, this,
            &ActionDebug::sequenceMonitoringActionSlot);
    connect(trajectoryAction, &QAction::triggered, this,
            &ActionDebug::transportControlTrajectoryActionSlot);
    connect(faultDiagnosisAction, &QAction::triggered, this,
            &ActionDebug::faultDiagnosisActionSlot);
    connect(writeValueAction, &QAction::triggered, this, &ActionDebug::writeActionSlot);
    connect(addToMonitorTableAction, &QAction::triggered, this,
            &ActionDebug::addToMonitirTableActionSlot);
    connect(addToQuickMonitorTableAction, &QAction::triggered, this,
            &ActionDebug::addToQuickMonitirTableActionSlot);
    connect(simulatingAction, &QAction::toggled, this, &ActionDebug::simulatingingActionSlot);
    // A mode switched off where it could not be switched on goes off for good.
    for (QAction *mode : {monitoringAction, monitoringWriteAction, simulatingAction})
        connect(mode, &QAction::toggled, this, &ActionDebug::applyAvailability);
}

ActionDebug::~ActionDebug() = default;

// Tests the same three kinds as simulatingingActionSlot() does before it starts; a change to one
// list has to be made in the other, or the action would be offered where the start is refused.
bool ActionDebug::simulationStartsFrom(int kind)
{
    return kind == kProgramWnd || kind == kSfcWnd || kind == kFbProgramWnd;
}

// Both answers are stored because applyAvailability() also runs on each mode toggle, when no
// window has changed and nobody passes them in.
void ActionDebug::followWindow(bool monitored, bool simulationStarts)
{
    m_windowMonitored = monitored;
    m_simulationStarts = simulationStarts;
    applyAvailability();
}

// A mode that is on stays enabled even over a window that does not support it, so the user can
// still switch it off. Example: monitoring is on and a window with monitored = false comes to the
// front; the action stays enabled, is switched off, and this slot then runs again and disables it.
// The sequence monitoring and quick monitor table actions are not touched here.
void ActionDebug::applyAvailability()
{
    const bool tools = m_windowMonitored;
    monitoringAction->setEnabled(tools || monitoringAction->isChecked());
    monitoringWriteAction->setEnabled(tools || monitoringWriteAction->isChecked());
    trajectoryAction->setEnabled(tools);
    faultDiagnosisAction->setEnabled(tools);
    writeValueAction->setEnabled(tools);
    addToMonitorTableAction->setEnabled(tools);
    simulatingAction->setEnabled(m_simulationStarts || simulatingAction->isChecked());
    emit availabilityChanged();
}

// The ids are the keys under which the actions are found in the registry, so renaming one breaks
// whoever looks it up by the old text.
void ActionDebug::registerCommands(CommandRegistry &registry) const
{
    const std::pair<const char *, QAction *> table[] = {
        {"debug.monitoring", monitoringAction},
        {"debug.monitoringWrite", monitoringWriteAction},
        {"debug.sequenceMonitoring", sequenceMonitoringAction},
        {"debug.trajectory", trajectoryAction},
        {"debug.faultDiagnosis", faultDiagnosisAction},
        {"debug.writeValue", writeValueAction},
        {"debug.addToMonitorTable", addToMonitorTableAction},
        {"debug.addToQuickMonitorTable", addToQuickMonitorTableAction},
        {"debug.simulating", simulatingAction},
    };
    for (const auto &[id, action] : table)
        registry.add(QLatin1String(id), action);
}

// A real change emits toggled, and the connected slot runs to its end before this returns. Callers
// therefore have to set their guard flags first and must expect menus and modes to have changed
// afterwards.
void ActionDebug::setChecked(QAction *action, bool on)
{
    if (action->isChecked() != on)
        action->setChecked(on);
}

// Decides whether a mode may start. Without a host, or while the link is busy, it agrees without a
// test. m_starting is set just for the length of the test, so that an "off" arriving meanwhile is
// recognised by the slots as a start being withdrawn.
bool ActionDebug::linkAnswers(QAction *starting)
{
    if (!m_host || m_host->linkBusy())
        return true;
    m_starting = starting;
    const bool ok = m_host->testConnection();
    m_starting = nullptr;
    return ok;
}

// Opens (e true) or closes (e false) the editing side when monitoring ends or starts. Targets that
// were not set are skipped.
void ActionDebug::commonMonitoringSwitch(bool e)
{
    if (m_targets.menuLadder)
        m_targets.menuLadder->setEditingOpen(e);
    if (m_targets.menuEdit)
        m_targets.menuEdit->setAllEnabled(e);
    if (m_targets.menuView)
        m_targets.menuView->setModeGroupVisible(e);
    if (m_targets.toolTool)
        m_targets.toolTool->setActionEnabled(e);
    if (m_targets.toolPLC)
        m_targets.toolPLC->setEnabledForMonitoring(e);
    const int kind = m_host ? m_host->currentWndType() : -1;
    if (m_targets.toolLadder && (kind == kProgramWnd || kind == kFbProgramWnd || kind == kSfcWnd))
        m_targets.toolLadder->setEnabled(e);
    // Has to follow the ladder toolbar step, since it may take that back. With e true, window kind
    // 0 and code mode 1, the toolbar is enabled above and disabled again here.
    refreshProgramMenus();
    if (m_host)
        m_host->setReplaceEnabled(e);
    if (e)
        reopenEditGate();
}

// A click into the SFC editor while online closed the Edit menu and the edit gate;
// leaving the mode opens them again.
void ActionDebug::reopenEditGate()
{
    if (m_targets.menuEdit)
        m_targets.menuEdit->menu()->setEnabled(true);
    if (m_targets.toolEdit)
        m_targets.toolEdit->setEnabled(true);
}

// Starts or ends monitoring. Monitoring and monitoring write share one online state, so
// monitorOnline is emitted just when the first of them starts or the last one ends, not when one
// hands over to the other.
void ActionDebug::monitoringActionSlot(bool on)
{
    // A start still waiting for its connection test has started nothing to end.
    if (m_reverting || (!on && m_starting))
        return;
    // The simulation ends before the connection test, so a refused start does not bring it back.
    // While a simulation is being entered this is skipped, or the nested call would end the very
    // mode that asked for it.
    if (!m_enteringSimulation)
        setChecked(simulatingAction, false);
    if (on) {
        // m_reverting makes the nested toggled call return at once; without it, taking the tick
        // back would run the "off" side, emit monitorOnline(false) and reopen menus that were not
        // closed.
        if (!linkAnswers(monitoringAction)) {
            // The refused start is only taken back: monitoring never ran.
            m_reverting = true;
            setChecked(monitoringAction, false);
            m_reverting = false;
            return;
        }
        // Switched off again while the test ran: the start ends here.
        if (!monitoringAction->isChecked())
            return;
        // Handover from monitoring write: the monitor is already online, so no signal is needed.
        // The write slot sees monitoring checked and leaves the line up.
        if (monitoringWriteAction->isChecked())
            setChecked(monitoringWriteAction, false);
        else
            emit monitorOnline(true);
        if (!m_enteringSimulation)
            setChecked(simulatingAction, false);
        commonMonitoringSwitch(false);
        return;
    }
    // If monitoring write is checked, it is taking over and the monitor has to stay online with
    // its windows open.
    if (!monitoringWriteAction->isChecked()) {
        emit monitorOnline(false);
        closeMonitorWindows(true);
    }
    setChecked(monitoringAction, false);
    commonMonitoringSwitch(true);
}

// Closes the windows that live on the monitor cycle, if they are in sight. Ending monitoring also
// closes the trace window; ending monitoring write passes false and leaves it open.
void ActionDebug::closeMonitorWindows(bool withTrace)
{
    if (m_faultDiagnosis && m_faultDiagnosis->isVisible())
        m_faultDiagnosis->close();
    if (withTrace && m_trace && m_trace->isVisible())
        m_trace->close();
}

// The counterpart of monitoringActionSlot(), with the same guards and the same shared online
// state. Unlike there, a running simulation is ended after the connection test, so a refused start
// leaves it running.
void ActionDebug::monitoringWriteActionSlot(bool checked)
{
    if (m_reverting || (!checked && m_starting))
        return;
    // b is the state the editing controls should get: closed while the mode is on, open once it is
    // off.
    const bool b = !checked;
    if (checked) {
        if (!linkAnswers(monitoringWriteAction)) {
            m_reverting = true;
            setChecked(monitoringWriteAction, false);
            m_reverting = false;
            return;
        }
        if (!monitoringWriteAction->isChecked())
            return;
        if (!monitoringAction->isChecked())
            emit monitorOnline(true);
    } else if (!monitoringAction->isChecked()) {
        emit monitorOnline(false);
        closeMonitorWindows(false);
    }
    setChecked(monitoringWriteAction, checked);
    if (m_targets.menuView)
        m_targets.menuView->setModeGroupVisible(b);
    if (m_targets.toolTool)
        m_targets.toolTool->setActionEnabled(b);
    refreshProgramMenus();
    // On a start this switches monitoring off, and its slot finds monitoring write checked and
    // keeps the monitor online. On an end b is true, monitoring is already checked and nothing
    // happens.
    if (monitoringAction->isChecked())
        setChecked(monitoringAction, b);
    if (checked && simulatingAction->isChecked() && !m_enteringSimulation)
        setChecked(simulatingAction, false);
    // Comes after the two mode switches above, because their "off" sides set the PLC toolbar as
    // well and would otherwise have the last word.
    if (m_targets.toolPLC)
        m_targets.toolPLC->setEnabledForMonitoringWrite(b);
    if (m_targets.menuEdit)
        m_targets.menuEdit->menu()->setEnabled(true);
    if (m_targets.toolEdit)
        m_targets.toolEdit->setEnabled(true);
    // Handing over from monitoring ran monitoring's "off" side, which reopens the mode
    // pair and Communication Config; monitoring write keeps them closed.
    if (checked) {
        if (m_targets.menuView)
            m_targets.menuView->setModeGroupVisible(false);
        if (m_targets.toolTool)
            m_targets.toolTool->setActionEnabled(false);
    }
}

// Enters or leaves simulation. Entering first ends both monitoring modes, then needs a suitable
// window and a successful startSimulation(); controls are closed only after that, so a failed
// start has none of them to reopen. The monitoring modes stay off after such a failure.
void ActionDebug::simulatingingActionSlot(bool check)
{
    if (m_reverting || m_enteringSimulation)
        return;
    const bool e = !check;
    if (check) {
        // Ending the monitoring modes must not end the simulation being entered.
        m_enteringSimulation = true;
        setChecked(monitoringAction, false);
        setChecked(monitoringWriteAction, false);
        m_enteringSimulation = false;
        const int kind = m_host ? m_host->currentWndType() : -1;
        // The order of the tests matters: the project is compiled only if the window kind fits and
        // the action is still checked after the monitoring modes were ended.
        const bool started = (kind == kProgramWnd || kind == kSfcWnd || kind == kFbProgramWnd) &&
                             simulatingAction->isChecked() && startSimulation();
        if (!started) {
            m_reverting = true;
            setChecked(simulatingAction, false);
            m_reverting = false;
            return;
        }
        // Sent once the simulator thread has its program, so that receivers find it loaded.
        emit simulatorOnline(true);
    } else {
        setChecked(simulatingAction, false);
        emit simulatorOnline(false);
    }
    if (m_targets.menuLadder)
        m_targets.menuLadder->setEditingOpen(e);
    if (m_targets.menuEdit)
        m_targets.menuEdit->setAllEnabled(e);
    if (m_targets.menuView)
        m_targets.menuView->setModeGroupVisible(e);
    if (m_targets.toolTool)
        m_targets.toolTool->setActionEnabled(e);
    if (m_targets.menuSFC)
        m_targets.menuSFC->setMenuEnabled(e);
    if (m_targets.toolSFC)
        m_targets.toolSFC->setEnabled(e);
    if (m_targets.toolPLC)
        m_targets.toolPLC->setEnabledForSimulation(e);
    const int kind = m_host ? m_host->currentWndType() : -1;
    if (m_targets.toolLadder && (kind == kProgramWnd || kind == kSfcWnd))
        m_targets.toolLadder->setEnabled(e);
    // Runs after the SFC menu and toolbar were set to e, and closes them again if a program code
    // mode is active.
    refreshProgramMenus();
    if (m_host)
        m_host->setReplaceEnabled(e);
    if (e)
        reopenEditGate();
}

// Narrows the menus to the active program. A negative mode means there is none and leaves
// everything as it is; mode 1 closes the ladder menu and toolbar, and any mode from 0 up closes
// the SFC ones. It only ever disables, so callers enable first and call this last.
void ActionDebug::refreshProgramMenus()
{
    const int mode = m_host ? m_host->activeProgramCodeMode() : -1;
    if (mode < 0)
        return;
    if (mode == 1) {
        if (m_targets.menuLadder)
            m_targets.menuLadder->setMenuEnabled(false);
        if (m_targets.toolLadder)
            m_targets.toolLadder->setEnabled(false);
    }
    if (m_targets.toolSFC)
        m_targets.toolSFC->setEnabled(false);
    if (m_targets.menuSFC)
        m_targets.menuSFC->setMenuEnabled(false);
}

// Closes the editing controls again while a mode is running, and does nothing otherwise. It has no
// opening side: the controls come back when the mode slots run their "off" side.
void ActionDebug::disableEditingWhileOnline()
{
    if (!isMonitoringOrSimulating())
        return;
    if (m_targets.menuEdit)
        m_targets.menuEdit->menu()->setEnabled(false);
    if (m_targets.toolEdit)
        m_targets.toolEdit->setEnabled(false);
    if (m_targets.menuView)
        m_targets.menuView->setModeGroupVisible(false);
    if (m_targets.toolTool)
        m_targets.toolTool->setActionEnabled(false);
    if (m_targets.toolSFC)
        m_targets.toolSFC->setEnabled(false);
    if (m_targets.menuSFC)
        m_targets.menuSFC->setMenuEnabled(false);
    if (m_targets.toolPLC)
        m_targets.toolPLC->setEnabledForMonitoring(false);
    if (m_targets.menuLadder)
        m_targets.menuLadder->setEditingOpen(false);
    if (m_targets.toolLadder)
        m_targets.toolLadder->setEnabled(false);
}

// Compiles the project, collects its listing and settings, and loads them into the simulator. It
// returns false if compiling or reading the listing fails, before the simulator is touched;
// progress goes to the output dock.
bool ActionDebug::startSimulation()
{
    // The dock comes from the host, so a non-null dock also proves the host that projectName() is
    // called on. Without a dock the messages are dropped and the start goes on.
    OutputDock *dock = m_host ? m_host->outputDock() : nullptr;
    const auto finish = [dock](const QString &line) {
        if (dock) {
            dock->appendMessage(line);
            dock->showLatest();
        }
    };
    if (dock)
        dock->showMessages(true,
                           {tr("------------ Tolvex : Project(%1) DownLoad message ------------")
                                .arg(m_host->projectName()),
                            tr("Start compile...")});
    if (!m_host || !m_host->checkProject()) {
        finish(tr("Compile failed ."));
        return false;
    }
    finish(tr("Compile succeed ."));
    QStringList stl;
    if (!readProgramSTL(stl)) {
        finish(tr("Simulating failed ."));
        return false;
    }
    // A notice only: the simulation starts even if some instructions will have no effect.
    const QStringList skipped = unsimulatedInstructions(stl);
    if (!skipped.isEmpty())
        finish(tr("The simulator does not execute %1: these instructions do nothing while "
                  "simulating .")
                   .arg(skipped.join(QStringLiteral(", "))));

    // The settings as shown, a cancelled edit included; the stored record without them.
    QString capacity;
    QList<int> shownLatch;
    QVector<int> latch;
    // The shown values count only if there is a start and an end for each latch block; any other
    // length falls back to the stored record, which also overwrites capacity.
    if (m_host && m_host->shownSystemParameters(capacity, shownLatch) &&
        shownLatch.size() == 2 * LatchRangeTable::EntryCount) {
        latch = shownLatch.toVector();
    } else {
        SystemParameter system;
        if (specificPLC *plc = specificPLC::instance())
            plc->getSystemParameter(system);
        capacity = QString::number(system.capacity);
        latch.clear();
        // Flattens the blocks into start and end pairs, the layout the shown list has too: block 0
        // fills places 0 and 1, block 1 places 2 and 3.
        for (int block = 0; block < LatchRangeTable::EntryCount; ++block)
            latch << system.latchRanges[block].latchStart << system.latchRanges[block].latchEnd;
    }
    // Passed on as a plain list, so the simulator can tell the entries apart by position alone;
    // capacity has to stay third.
    const QStringList parameters{
        QStringLiteral("200"), QStringLiteral("24000"), capacity,
        QStringLiteral("30"),  QStringLiteral("1000"),  QStringLiteral("1000"),
        QStringLiteral("1000")};
    // The thread object is created on the first simulation and reused later, each start giving it
    // a new program.
    simulaterThread *sim = simulaterThread::instance();
    if (!sim)
        sim = simulaterThread::createInstance();
    sim->setProgram(stl, parameters, latch);
    return true;
}

// The catalogue's instructions among the lines that the simulator would pass over
// without a word, each named once in the order met.
QStringList ActionDebug::unsimulatedInstructions(const QStringList &stl)
{
    QStringList skipped;
    QSet<QString> seen;
    const insModule *ins = insModule::instance();
    for (const QString &line : stl) {
        // The instruction is the first word once blanks are reduced: "  LD   X0" becomes "LD X0"
        // and yields "LD". Blank lines give an empty word and are passed over.
        const QString m = line.simplified().section(QLatin1Char(' '), 0, 0);
        if (m.isEmpty() || seen.contains(m))
            continue;
        seen.insert(m);
        // Words the catalogue does not know are left out of the notice; without a catalogue the
        // result is empty.
        if (!simulatorExecutes(m) && ins && ins->definitionByName(m))
            skipped << m;
    }
    return skipped;
}

// Builds the listing for the simulator from the host's program lines. Lines starting with "LIB"
// are replaced by the listing they refer to, the others get their symbols replaced by addresses.
// On failure stl may already hold the lines read so far, so the caller must not use it.
bool ActionDebug::readProgramSTL(QStringList &stl)
{
    QStringList lines;
    if (m_host)
        m_host->allProgramStl(lines);
    OutputDock *dock = m_host ? m_host->outputDock() : nullptr;
    for (const QString &line : qAsConst(lines)) {
        if (line.startsWith(QLatin1String("LIB"))) {
            QStringList libLines;
            if (!readLibStlList(line, libLines)) {
                if (dock) {
                    dock->appendError(tr("LIB file ## %1 ## load failed .").arg(line));
                    dock->showLatest();
                }
                return false;
            }
            // Library lines go in as loaded; the symbol replacement below is not applied to them.
            stl += libLines;
        } else {
            // The same replacement as the download's: the simulator runs what would go down.
            stl << substituteSymbols(line, [](const QString &t) { return ::symbolToAddress(t); });
        }
        // Tested after the line was added, so END itself is part of the listing and whatever
        // follows it is dropped. Only a line that is exactly "END" counts.
        if (line == QLatin1String("END"))
            break;
    }
    return true;
}

// Looks the listing up in the program library folder; false means it could not be loaded and makes
// readProgramSTL() give up.
bool ActionDebug::readLibStlList(QString ins, QStringList &list)
{
    return loadLibraryListing(ins, getProgramLibraryPath(), list);
}

// While monitoring the diagnosis rides on the monitor cycle and stays open beside the
// program; otherwise it reads the controller (after a connection test) or the simulator
// in a modal run.
void ActionDebug::faultDiagnosisActionSlot()
{
    // A window not in sight is built anew: its error registers, texts and buttons are
    // those of the project, language and simulation of this opening.
    if (m_faultDiagnosis && !m_faultDiagnosis->isVisible())
        delete m_faultDiagnosis.data();
    // Deleting the hidden window has cleared the guarded pointer, so this builds a new one; a
    // window still in sight is kept along with its connection.
    if (!m_faultDiagnosis) {
        m_faultDiagnosis = new faultDiagnosisDlg(theApp::mainWindow());
        connect(m_faultDiagnosis.data(), &faultDiagnosisDlg::jumpToFault, this,
                &ActionDebug::jumpToFaultPos);
    }
    if (monitoringAction->isChecked() || monitoringWriteAction->isChecked()) {
        m_faultDiagnosis->showDiagnosis();
        return;
    }
    // A simulation needs no connection test. If the test fails, the dialog built above stays
    // hidden and is replaced at the next request.
    if (!simulatingAction->isChecked() && !(m_host && m_host->testConnection()))
        return;
    if (m_faultDiagnosis->isRunning())
        m_faultDiagnosis->close(); // the reading beside the program ends first
    m_faultDiagnosis->beginFullMode();
    tv::ui::execDialog(m_faultDiagnosis.data());
}

// Sequence monitoring comes with its own window; the action stays disabled until then.
void ActionDebug::sequenceMonitoringActionSlot() {}

transportControlTrajectoryDlg *ActionDebug::traceWindow() const
{
    return m_trace.data();
}

// The oscilloscope is made once, a child of the main window, and shown on every request;
// without a running mode the controller must answer first.
void ActionDebug::transportControlTrajectoryActionSlot()
{
    if (!monitoringAction->isChecked() && !monitoringWriteAction->isChecked() &&
        !simulatingAction->isChecked() && !(m_host && m_host->testConnection()))
        return;
    if (!m_trace) {
        MainWindow *main = theApp::mainWindow();
        m_trace = new transportControlTrajectoryDlg(main);
        if (MiddleWin *area = main ? main->middleWin() : nullptr) {
            // The callbacks hold a guarded pointer, not the member or a raw pointer: once the
            // trace window is destroyed they report it as not visible and add no variables.
            QPointer<transportControlTrajectoryDlg> trace = m_trace;
            // The traced variables ride along when the online monitor starts.
            area->setTraceSource({[trace] { return trace && trace->isVisible(); },
                                  [trace](QList<VARIABLE> &list) {
                                      if (trace)
                                          trace->collectMonitorVariables(list);
                                  },
                                  {}});
            m_trace->setAddressCheck(
                [area](const QString &text) { return area->checkAddress(text); });
        }
    }
    m_trace->show();
    m_trace->raise();
}
void ActionDebug::historicalFailureViewActionSlot() {}
void ActionDebug::addToQuickMonitirTableActionSlot() {}

// Any of the three modes is enough. The slot only passes the request on by signal; without a
// running mode it warns and sends nothing.
void ActionDebug::writeActionSlot()
{
    if (monitoringAction->isChecked() || monitoringWriteAction->isChecked() ||
        simulatingAction->isChecked()) {
        emit writeRegData();
        return;
    }
    tv::ui::warning(theApp::mainWindow(), tr("Warning"), tr("Please start monitro online first !"),
                    QMessageBox::Yes);
}

// Unlike writeActionSlot(), this asks for no running mode.
void ActionDebug::addToMonitirTableActionSlot()
{
    emit sigAddToMonitorTable();
}
