#pragma once

#include "actiondebug.h"
#include "actionedit.h"
#include "actionfile.h"
#include "actiongroups.h"
#include "actionhelp.h"
#include "actionladdertool.h"
#include "actionplc.h"

#include "appshell.h"
#include "projecthost.h"

#include <QColor>
#include <QMap>
#include <QMainWindow>
#include <QMutex>
#include <QPointer>
#include <memory>

#include <memory>

class ChartMenuHooks;
class MenuDebug;
class MenuEdit;
class MenuFile;
class MenuHelp;
class MenuLadder;
class MenuPlc;
class MenuSFC;
class MenuSetting;
class MenuTool;
class MenuView;
class toolBarDebug;
class toolBarEdit;
class toolBarLadder;
class toolBarSFC;
class toolBarStand;
class toolBarTool;
class toolbarPLC;
class MiddleWin;
class OutputDock;
class MonitorDock;
class ProjectTreeDock;
class InstructionTreeDock;
class ButtonsTableDock;
class ProLibDock;
class QAction;
class QLabel;
class QTimer;
class QUrl;
class MonitorClashChooser;
class TableCsvWnd;
class MonitorFileRepeatDlg;
class commConfigDlg;
class project;
class programWndManage;
class MonitorDockCursor;

// The program's one top-level window: holds the action groups, builds the menus,
// docks, MDI area and status bar around them, shows and closes projects and arms
// the autosave.
class simulatePLCStateDlg;
class ladderEditorHost;
class SystemParameterDlg;
class moduleConfigDlg;
class axisConfigDlg;
struct AxisRecord;

class MainWindow : public QMainWindow, public AppShell, public ProjectHost, public DebugHost
{
    Q_OBJECT
public:
    static const char *const kMenuStyle;
    static const char *const kVersionText; // "1.60"
    static constexpr int kDefaultAutoSaveMs = 300000;
    // The autosave countdown; tests shorten it.
    static int autoSaveInterval();
    static void setAutoSaveInterval(int ms);

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    ActionFile *actionFile() { return &m_actionFile; }
    ActionEdit *actionEdit() { return &m_actionEdit; }
    ActionView *actionView() { return &m_actionView; }
    ActionSetting *actionSetting() { return &m_actionSetting; }
    ActionTool *actionTool() { return &m_actionTool; }
    actionSFCTool *actionSfc() { return &m_actionSFC; }
    ActionWizard *actionWizard() { return &m_actionWizard; }
    ActionPLC *actionPlc() { return &m_actionPLC; }
    ActionHelp *actionHelp() { return &m_actionHelp; }
    ActionDebug *actionDebug() { return &m_actionDebug; }
    actionLadderTool *actionLadder() { return &m_actionLadder; }
    MenuFile *menuFile() const { return m_menuFile; }
    MenuEdit *menuEdit() const { return m_menuEdit; }
    MenuView *menuView() const { return m_menuView; }
    MenuLadder *menuLadder() const { return m_menuLadder; }
    MenuSFC *menuSfc() const { return m_menuSFC; }
    MenuPlc *menuPlc() const { return m_menuPlc; }
    MenuDebug *menuDebug() const { return m_menuDebug; }
    MenuTool *menuTool() const { return m_menuTool; }
    MenuSetting *menuSetting() const { return m_menuSetting; }
    MenuHelp *menuHelp() const { return m_menuHelp; }
    toolBarStand *standToolBar() const { return m_toolStand; }
    toolBarEdit *editToolBar() const { return m_toolEdit; }
    toolBarDebug *debugToolBar() const { return m_toolDebug; }
    toolBarTool *toolToolBar() const { return m_toolTool; }
    toolbarPLC *plcToolBar() const { return m_toolPLC; }
    toolBarSFC *sfcToolBar() const { return m_toolSFC; }
    toolBarLadder *ladderToolBar() const { return m_toolLadder; }
    MiddleWin *middleWin() const { return m_middleWin; }
    // The edit command router: the Edit, Ladder and View commands go to its slots.
    programWndManage *editRouter() const { return m_programWndManage; }
    ProjectTreeDock *projectTreeDock() const { return m_projectTreeDock; }
    MonitorDock *monitorDock() const { return m_monitorDock; }
    InstructionTreeDock *instructionTreeDock() const { return m_insTreeDock; }
    ButtonsTableDock *quickButtonDock() const { return m_quickButtonDock; }
    ProLibDock *programLibraryDock() const { return m_proLibDock; }
    QTimer *autoSaveTimer() const { return m_autoSaveTimer; }

    // Edit > Find, Replace and Go to: shows the dialog (Replace: the find dialog on its
    // replace page).
    enum class EditDialog { Find, Replace, GoTo };
    void showEditDialog(EditDialog which);

    void retranslateAll();
    void switchLanguage(int language) override;
    void applyNormalFont(const QString &size, const QString &family) override;
    void applyProgramDisplay(int &width, int &height, QString &registerFont, int &registerSize,
                             QString &noteFont, int &noteSize) override;
    // Restores the last session's connection choice: the link type, the link label and
    // the controller's IP address.
    void applySavedConnection();
    void rememberConnection();
    // Where the Ethernet link connects: the controller's IP address and TCP port. Asked
    // by the communication thread at every connection attempt series.
    void ethernetTarget(QString &ip, int &port) const;
    commConfigDlg *communicationConfig() const { return m_commConfigDlg; }
    // The system parameter dialog of the shown project; null while none is shown.
    SystemParameterDlg *systemParameterDlg() const;
    bool isProjectShown() const override { return m_projectShown; }

    void setAutoSaveArmed(bool armed);
    void setProjectModified() override;
    void adoptSavedProjectPath(const QString &path);

    // What a drop of these files does: one ".tvm" index opens when no project is open.
    void openDroppedFiles(const QList<QUrl> &urls);

    // The Debug group's monitoring, monitoring-write and simulation actions (not owned).
    void setOnlineActions(QAction *monitoring, QAction *monitoringWrite, QAction *simulation);
    bool isOnlineActionChecked(OnlineAction action) const override;
    void disableEditingWhileOnline() override;

    // DebugHost: what the Debug group needs of the workspace.
    int currentWndType() const override;
    int activeProgramCodeMode() const override;
    QString projectName() const override;
    bool checkProject() override;
    void allProgramStl(QStringList &lines) override;
    OutputDock *outputDock() const override { return m_outputDock; }
    bool testConnection() override;
    bool linkBusy() const override;
    bool shownSystemParameters(QString &capacity, QList<int> &latch) override;
    void setReplaceEnabled(bool enabled) override;

    // Status bar.
    void showEditPosition(int row, int column, int step, int stepTotal) override;
    void showEditPositionBytes(int network, int row, int column, int byteValue,
                               int byteTotal) override;
    void showTablePosition(int row, int column) override;
    void setCommStatusText(const QString &text) override;
    void setOnlineStatusBar(bool online);
    void showFaultCode(int level, int code, const QString &text);
    void setPlcRunLabel(bool running) override;
    void retranslateStatusBar();
    QStringList statusTexts() const;
    static QString stepCountText(int value, int total, bool bytes);

    // ProjectHost: what the project save needs of the windows and the project tree.
    void getProgramNames(QStringList &names) override;
    void getSubroutineNames(QStringList &names) override;
    void getFunctionBlockNames(QStringList &names) override;
    void getFbParamTable(const QString &fbName, QStringList &rows) const override;
    void getProgramFileNames(QStringList &names) override;
    void getMainChildNames(QStringList &names) override;
    void getMonitorTableNames(QStringList &names) override;
    void getSymbolTableNames(QStringList &names) override;
    void getCamTableNames(QStringList &names) override;
    void getAxisNames(QStringList &names) override;
    void getWndLockStates(int windowKind, QStringList &states) override;
    bool saveElementWindow(int windowKind, const QString &name, const QString &folder) override;
    bool saveSectionFiles(const QString &folder) override;
    bool compileCurrentWindow(const QString &path) override;
    int getCurrentWndType() const override;
    bool programLibraryNames(QStringList &names) const override;
    void reloadProgramLibrary() override;
    QString symbolToAddress(const QString &text) const override;
    QString addressToSymbol(const QString &address, const QString &scope) const override;

    // The check before compile-all, write, verify, export and conversions: the SFC
    // structure of an SFC project, else every program in project-tree order.
    bool checkPrograms();
    // The check before compiling the current program.
    bool checkCurrentProgram();

    // A failed controller exchange: leaves online monitoring when it runs, then shows
    // the connection failure help for the link's reason code.
    void showConnectFailDialog(int errorCode);

    // Shows a project made from a program read from a controller: no file, no recent
    // entry, no autosave until it has been saved under a name.
    void showUploadedProject();

    // A program read from the controller replaces the project's programs: MAIN, the
    // subroutines and interrupts (and function blocks on the function-block models)
    // each in its window; in an SFC project the chart and its blocks. The address notes
    // (device and note in turn) go to the first symbol table.
    void loadUploadedPrograms(const QStringList &lines, const QStringList &parameters,
                              const QStringList &addressNotes);
    // The controller's first port-1 IP address becomes the Ethernet link's target.
    void applyPlcIpToCommConfig();
    // The monitor table import's clash question (not owned; null: clashing files are
    // not imported).
    void setMonitorClashChooser(MonitorClashChooser *chooser) { m_monitorClash = chooser; }
    // Imports one monitor table file folder + baseName + ".csv"; askAlways asks the
    // clash question even when its apply-to-the-following box is checked.
    // Imports one monitor table file; true when it came to the clash question (asked, or
    // answered by the last answer), false when it was refused or made a table of its own.
    bool importMonitorFile(const QString &folder, const QString &baseName, bool askAlways);

public slots:
    // Table export and import of the project tree's menus.
    void exportSymbolSlot(QString title);
    void exportMonitorSlot(QString title, int wndType);
    void exportAllMonitorSlot(int wndType);
    void exportDataBlockSlot();
    void importSymbolSlot(QString title);
    void importMonitorSlot();
    void importAllMonitorSlot();
    void importDataBlockSlot();
    void showProject();
    void projectClose();
    // File > Project Type Modify confirmed: the project turns between ladder and SFC
    // language; a failed check or conversion leaves it as it was.
    void projectTypeModify();
    void autoSaveProjectSlot();
    // Makes a new project from what was read from a controller (model text and the
    // controller's identification).
    void onReadPlcProject(const QString &plcMode, const QMap<QString, QString> &info);
    // Tool > Communication Config.
    void showCommunicateTextDlgSlot();
    // A settings entry of the project tree: "IP Config" opens the net port's settings.
    void showCommunicateConfigDlgSlot(QString title);
    // The project tree's "System Parameter": the dialog, modal; the project counts as
    // modified afterwards whatever the answer.
    void showSystemParameterSlot();
    // The project tree's "Module Config": the module table, modal, while the link is idle;
    // a confirmed table marks the project modified.
    void showModuleConfigDlgSlot();
    // The project tree's "EtherCat Config": a fresh network dialog, modal.
    void showEtherCatConfigDlgSlot();
    // The project tree's axis items and their context menu, passed to the axis dialog of
    // the shown project; nothing while none is shown.
    void showAxisConfigDlgSlot(QString title, int index);
    void onAddAxis(int axisNumber);
    void onRestorAxis();
    void onCopyAxis(int index);
    void onPasteAxis(int index, QString name);
    void onRemoveAxis(int index);
    // An extension program's "Resource Usage Table", modal.
    void showResourceUsageSlot(int blockNumber);
    // The axis dialog of the shown project; null while none is shown.
    axisConfigDlg *axisConfigDialog() const;
    // The axes of a PLC Read replace the project's.
    void setUploadedAxisRecords(const QList<AxisRecord> &records);

private:
    void createAxisConfigDlg();

public:
    // The quick button "PID Config": the PID wizard, modal; its instruction list goes into
    // the active program editor at the cursor as one undo step. Nothing while simulating.
    void showPIDConfigSlot();
    // The project tree's "New Features": the release notes, modal.
    void showNewFeaturesSlot();
    // Debug > Fast Monitor Table: the monitor list, tabbed with the output dock, raised.
    void slotAddToMonitorTable();
    // A double click in the program library dock: the entry as a program window.
    void slotAddWndFromProgLibFile(const QModelIndex &index);

protected:
    // A double click on the status bar's fault indicator while monitoring opens the fault
    // diagnosis.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Minimised, the window takes the simulator's state panel with it.
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The table files: asks for the file, writes it, reports a failed write.
    bool exportCsvFile(const QString &tableType, const QString &defaultName,
                       const QList<QStringList> &rows);
    // The rows of a table file, its refusals reported; a file of more rows than a table
    // takes is reported here unless tooManyRows takes its count. With table, the rows it
    // refuses are left out, each line named with the reason; so are those of a file of
    // type whose kind has a row check (tablecsv::rowCheck), its blank lines skipped.
    QList<QStringList> readCsvForImport(const QString &path, int *tooManyRows = nullptr,
                                        const TableCsvWnd *table = nullptr,
                                        const char *type = nullptr);
    void connectTableCommands();
    // False when the import ends: with typeError when the type differs, with a message
    // when the file at path (read into rows) holds no table rows; silently when it could
    // not be read (said already).
    bool csvTypeMatches(const QList<QStringList> &rows, const char *type, const QString &typeError,
                        const QString &path);
    void refuseEmptyCsv(const QString &path);
    // The find and go-to dialogs the MDI area makes for a shown project.
    void registerEditDialogs();
    void connectProjectTree();
    // The instruction tree, quick button and program library docks: made at start-up,
    // filled with each shown project, emptied at its close.
    void createEditingDocks();
    void showEditingDocks();
    void clearEditingDocks();
    void retranslateEditingDocks();
    void connectMonitorDock();
    // The menu bar, the toolbars and the online modes around the action groups.
    void buildMenusAndToolbars();
    void connectWindowChanges();
    void connectOnlineModes();
    void connectEditCommands();
    // The PLC group's window, its monitoring restart and the menu entries it offers.
    void connectPlcRequests();
    void registerOptionDialog();
    // Project close: the menus and toolbars of an open project are hidden or closed.
    void closeProjectMenus();
    void buildStatusBar();
    // The model and cursor labels as without a project.
    void resetStatusBar();
    // Stores and shows an editor's cursor report.
    void showCursor(int row, int column, int step, int stepTotal, const QString &stepText,
                    const QString &positionText);
    // Puts the project's path first in the recent list and refreshes the File menu.
    void rememberRecentProject();
    // A fresh, idle single-shot autosave countdown for the shown project.
    void createAutoSaveTimer();
    void createSimulatorPanel();
    void showSimulatorPanel(bool start);
    // What showing a project with or without a file has in common: the model, its
    // catalogue, the docks, the windows, the simulator panel and the File commands.
    void showProjectContent(const project &p);
    // Reads the project's communication parameters into the controller model object.
    void loadCommunicationParameters(const project &p);

    ActionFile m_actionFile;
    ActionEdit m_actionEdit;
    ActionView m_actionView;
    ActionSetting m_actionSetting;
    ActionTool m_actionTool;
    actionSFCTool m_actionSFC;
    ActionWizard m_actionWizard;
    ActionPLC m_actionPLC;
    ActionHelp m_actionHelp;
    ActionDebug m_actionDebug;
    actionLadderTool m_actionLadder;
    MenuFile *m_menuFile = nullptr;
    MenuEdit *m_menuEdit = nullptr;
    MenuView *m_menuView = nullptr;
    MenuLadder *m_menuLadder = nullptr;
    MenuSFC *m_menuSFC = nullptr;
    MenuPlc *m_menuPlc = nullptr;
    MenuDebug *m_menuDebug = nullptr;
    MenuTool *m_menuTool = nullptr;
    MenuSetting *m_menuSetting = nullptr;
    MenuHelp *m_menuHelp = nullptr;
    toolBarStand *m_toolStand = nullptr;
    toolBarEdit *m_toolEdit = nullptr;
    toolBarDebug *m_toolDebug = nullptr;
    toolBarTool *m_toolTool = nullptr;
    toolbarPLC *m_toolPLC = nullptr;
    toolBarSFC *m_toolSFC = nullptr;
    toolBarLadder *m_toolLadder = nullptr;
    // What the SFC chart asks of the menus and toolbars.
    std::unique_ptr<ChartMenuHooks> m_chartMenus;
    ProjectTreeDock *m_projectTreeDock = nullptr;
    OutputDock *m_outputDock = nullptr;
    MonitorDock *m_monitorDock = nullptr;
    InstructionTreeDock *m_insTreeDock = nullptr;
    ButtonsTableDock *m_quickButtonDock = nullptr;
    ProLibDock *m_proLibDock = nullptr;
    // The shown project's monitor file clash dialog, installed as the clash chooser.
    MonitorFileRepeatDlg *m_monitorClashDlg = nullptr;
    std::unique_ptr<MonitorDockCursor> m_monitorDockCursor;
    MiddleWin *m_middleWin = nullptr;
    programWndManage *m_programWndManage = nullptr;
    // The verify result dialog "Last Verify Result" shows again, and its face for the
    // PLC group.
    QDialog *m_verifyResultDlg = nullptr;
    QDialog *m_newFeaturesDlg = nullptr;
    std::unique_ptr<PlcVerifyResultDialog> m_verifyResults;

    QLabel *m_messageLabel = nullptr;
    QLabel *m_plcStateLabel = nullptr;
    QLabel *m_faultLabel = nullptr;
    QLabel *m_modelLabel = nullptr;
    QLabel *m_stepLabel = nullptr;
    QLabel *m_positionLabel = nullptr;
    QLabel *m_linkLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    QString m_modelText;
    int m_lastNetwork = 0;
    int m_lastRow = 0;
    int m_lastColumn = 0;
    int m_lastStep = 0;
    int m_lastStepTotal = 0;
    // The counter's unit as last shown: bytes for a function-block program.
    bool m_lastCountInBytes = false;
    // The position as last shown named its network (a function-block program's code area).
    bool m_lastPositionInNetwork = false;
    QColor m_statusColour;

    bool m_projectShown = false;
    MonitorClashChooser *m_monitorClash = nullptr;
    QTimer *m_autoSaveTimer = nullptr;
    QPointer<QAction> m_monitoringAction;
    QPointer<QAction> m_monitoringWriteAction;
    QPointer<QAction> m_simulationAction;
    // The simulated controller's front, while a project is shown.
    QPointer<simulatePLCStateDlg> m_simulatorPanel;
    // Built for each shown project once its parameter sections are read.
    QPointer<SystemParameterDlg> m_systemParameterDlg;
    QPointer<moduleConfigDlg> m_moduleConfigDlg;
    QPointer<axisConfigDlg> m_axisConfigDlg;
    std::unique_ptr<ladderEditorHost> m_ladderHost;

    commConfigDlg *m_commConfigDlg = nullptr;
};
