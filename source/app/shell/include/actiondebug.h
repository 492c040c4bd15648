#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QToolBar>

class MenuDebug;
class MenuEdit;
class MenuLadder;
class MenuSFC;
class MenuView;
class OutputDock;
class CommandRegistry;
class QAction;
class QDialog;
class faultDiagnosisDlg;
class transportControlTrajectoryDlg;
class toolBarTool;
class toolbarPLC;

// What the Debug group needs of the workspace: the active window, the project check,
// the programs' instruction lists and the information output. The main window answers.
class DebugHost
{
public:
    virtual ~DebugHost() = default;
    virtual int currentWndType() const = 0;
    // The code mode of the active sub-window when it is a program window, else -1.
    virtual int activeProgramCodeMode() const = 0;
    virtual QString projectName() const = 0;
    // The check of the whole project (the SFC structure of an SFC project).
    virtual bool checkProject() = 0;
    virtual void allProgramStl(QStringList &lines) = 0;
    virtual OutputDock *outputDock() const = 0;
    // The find dialog's replace part follows the editing state.
    virtual void setReplaceEnabled(bool) {}
    // Starts the connection test; false when the controller does not answer.
    virtual bool testConnection() = 0;
    virtual bool linkBusy() const = 0;
    // The program capacity and the ten latch values (start and end of M, S, C 16-bit,
    // C 32-bit, D) as the system parameter settings show them; false when there are
    // none to ask, and the stored record counts.
    virtual bool shownSystemParameters(QString &capacity, QList<int> &latch)
    {
        Q_UNUSED(capacity)
        Q_UNUSED(latch)
        return false;
    }
};

// The menus and toolbars the online modes close off and reopen (none owned; any may be
// missing).
struct OnlineTargets
{
    QPointer<MenuLadder> menuLadder;
    QPointer<MenuEdit> menuEdit;
    QPointer<MenuView> menuView;
    QPointer<MenuSFC> menuSFC;
    QPointer<toolBarTool> toolTool;
    QPointer<toolbarPLC> toolPLC;
    QPointer<QToolBar> toolLadder;
    QPointer<QToolBar> toolSFC;
    QPointer<QToolBar> toolEdit;
};

// The Debug group: the three online modes (monitoring, monitoring write, simulation),
// whose check marks are the program's online state, and the debugging tools.
class ActionDebug : public QObject
{
    Q_OBJECT
public:
    explicit ActionDebug(QObject *parent = nullptr);
    ~ActionDebug() override;

    void setHost(DebugHost *host) { m_host = host; }
    void setTargets(const OnlineTargets &targets) { m_targets = targets; }

    // Registers every action under its "debug." id.
    void registerCommands(CommandRegistry &registry) const;

    QAction *monitoringAction;
    QAction *monitoringWriteAction;
    QAction *sequenceMonitoringAction;
    QAction *trajectoryAction;
    // The register trace oscilloscope once the Debug entry has opened it, else null.
    transportControlTrajectoryDlg *traceWindow() const;
    QAction *faultDiagnosisAction;
    QAction *writeValueAction;
    QAction *addToMonitorTableAction;
    QAction *addToQuickMonitorTableAction;
    QAction *simulatingAction;

    bool startSimulation();
    void refreshProgramMenus();
    // Closes off editing while monitoring or simulating; nothing otherwise.
    void disableEditingWhileOnline();
    // True while the action's start waits for its connection test: the mode is not on yet.
    bool isStarting(const QAction *action) const { return action && action == m_starting; }
    // The active window: whether the debugging tools work on it (monitored) and whether a
    // simulation can start from it. Each action is enabled exactly when it can act; a mode
    // that is on can always be left.
    void followWindow(bool monitored, bool simulationStarts);
    static bool simulationStartsFrom(int kind);

signals:
    void monitorOnline(bool start);
    void writeRegData();
    void sigAddToMonitorTable();
    void simulatorOnline(bool start);
    // The fault diagnosis asks to open the program at this step.
    void jumpToFaultPos(int step);
    // Which actions can act changed.
    void availabilityChanged();

public slots:
    void monitoringActionSlot(bool on);
    void monitoringWriteActionSlot(bool checked);
    void simulatingingActionSlot(bool check);
    void faultDiagnosisActionSlot();
    bool readProgramSTL(QStringList &stl);
    bool readLibStlList(QString ins, QStringList &list);
    void sequenceMonitoringActionSlot();
    void transportControlTrajectoryActionSlot();
    void historicalFailureViewActionSlot();
    void writeActionSlot();
    void addToMonitirTableActionSlot();
    void addToQuickMonitirTableActionSlot();

private:
    static QStringList unsimulatedInstructions(const QStringList &stl);
    void applyAvailability();
    void commonMonitoringSwitch(bool e);
    // The windows that follow the online monitor stop showing it when it ends: the
    // live fault diagnosis, and with withTrace the register trace.
    void closeMonitorWindows(bool withTrace);
    void reopenEditGate();
    void setChecked(QAction *action, bool on);
    bool linkAnswers(QAction *starting);

    DebugHost *m_host = nullptr;
    // Made at the first request and kept (a child of the main window).
    QPointer<faultDiagnosisDlg> m_faultDiagnosis;
    QPointer<transportControlTrajectoryDlg> m_trace;
    OnlineTargets m_targets;
    // Set while a slot changes check marks on its own, so that a refused start can be
    // undone without the "off" side of the mode running.
    bool m_reverting = false;
    // The action whose start waits for its connection test.
    QAction *m_starting = nullptr;
    // Set while entering simulation ends the monitoring modes.
    bool m_enteringSimulation = false;
    bool m_windowMonitored = true;
    bool m_simulationStarts = true;
};
