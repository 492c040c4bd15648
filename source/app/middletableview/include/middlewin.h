#pragma once

#include "wndkindprovider.h"
#include "wndtype.h"

#include <QList>
#include <QMdiArea>
#include <QPointer>
#include <QStringList>

#include <functional>

class MdiWindowBase;
class ProgramWndOps;
class MiddleWin;
struct DataBlockRecord;
struct OperandRename;
struct DataBlockRange;
struct UploadedCamNode;
struct UploadedCamProperty;
struct UploadedCamTappet;
class OutputDock;
class ProjectTreeView;
class QDialog;
class PLC;
class specificPLC;
struct VARIABLE;

// What a window factory is asked to build.
struct WndRequest
{
    WND_TYPE type = WND_NONE;
    QString name;
    int programType = 0;
    // A copy of this window is wanted (program and function-block copies).
    MdiWindowBase *source = nullptr;
    MiddleWin *area = nullptr;
};

// Somebody else whose variables are monitored with the current window's: the monitor
// dock and the register trace.
struct MonitorSource
{
    std::function<bool()> isActive;
    std::function<void(QList<VARIABLE> &)> collect;
    std::function<void()> stop; // may be empty
};

// The central MDI area: keeps every editor window of the open project in a registry,
// shown as tabs or hidden, finds a window by kind and name, and routes monitoring,
// checks and positions to the windows.
//
// Each kind of window has its provider (WndKindProvider), which the area asks how to
// open, show, find, save and close the kind's windows; the windows themselves are made
// by the factory registered for their kind. A kind without a factory
// has its elements carried: their files in the project folder are written back
// unchanged when the project is saved and their lock states are kept, so that saving
// never drops what this build cannot show.
class MiddleWin : public QMdiArea
{
    Q_OBJECT
public:
    enum DialogKind { FindDialog, GotoDialog, WriteRegisterDialog };
    using DialogFactory = std::function<QDialog *(MiddleWin *area)>;

    // Process-wide: registered once at start-up (tests register their own windows).
    // A kind registered again keeps its place in the opening order.
    static void registerWndKind(std::unique_ptr<WndKindProvider> provider);
    static void unregisterWndKind(int kind);
    static void setWndFactory(WND_TYPE type, WndFactory factory);
    static bool hasWndFactory(WND_TYPE type);
    static void setDialogFactory(DialogKind kind, DialogFactory factory);

    explicit MiddleWin(QWidget *parent);
    ~MiddleWin() override;

    // Where error lines of the checks go (the Information Output dock).
    void setOutputDock(OutputDock *dock);
    // The project tree, which gets the items of imported programs.
    void setProjectTreeView(ProjectTreeView *view);
    // The controller model object monitoring talks to; null: the process-wide one.
    void setControllerModel(specificPLC *plc) { m_plc = plc; }
    specificPLC *controllerModel() const;
    void setMonitorDockSource(const MonitorSource &source) { m_dockSource = source; }
    void setTraceSource(const MonitorSource &source) { m_traceSource = source; }
    // Appends the variables of the monitor dock and the trace while they monitor.
    void collectMonitorSources(QList<VARIABLE> &list) const;

    // ---- registry and lifecycle
    // At project show: the dialogs and the project's windows, all hidden.
    void createProjectWnds();
    void openDefaultWnd(int programMode);
    void showWindow(WND_TYPE type, QString name, int programType);
    void showMiddleContentByType(const QString &name, int type);
    void addMonitorTableWnd(const QString &name, int kind);
    void addProgramWndFromFile(const QString &name);
    // Deletes every window and dialog and forgets the carried elements.
    void clearWndList();

    const QList<MdiWindowBase *> &getWndList() const { return m_wndList; }
    // First window of that kind and name in registry order.
    MdiWindowBase *findWnd(int kind, const QString &name) const;
    WND_TYPE getCurrentWndType() const { return m_curWndType; }
    QString getCurrentWndName() const { return m_curWndName; }
    MdiWindowBase *getFirstSymbolWnd() const;
    MdiWindowBase *getCrossWnd() const;
    // The cross-reference window's content: emptied before a full check or an upload
    // rebuilds it, its current grid redrawn afterwards.
    void clearCrossReference();
    void refreshCrossReference();
    MdiWindowBase *sfcWnd() const;
    MdiWindowBase *dataBlockWnd() const;
    MdiWindowBase *motContSymbolWnd() const { return m_motContSymbolWnd; }
    QDialog *getWriteRegDlg() const { return m_writeRegDialog; }
    QDialog *findDialog() const { return m_findDlg; }
    QDialog *gotoDialog() const { return m_gotoDialog; }
    MdiWindowBase *findMonitorTableWnd(const QString &name) const;
    MdiWindowBase *findSymbolWnd(const QString &title) const;

    // ---- saving, renaming, teardown
    // The window of that kind and name writes its element file into folder. An element
    // carried for want of its window counts as saved (carryElementFiles writes it).
    bool saveWnd(int kind, const QString &name, const QString &folder);
    // Writes the carried element files into folder, leaving alone every file a window
    // or dialog already wrote there.
    bool carryElementFiles(const QString &folder);
    bool compileCurrentWnd(const QString &name);
    void retranslate();
    // New cell size and editor fonts to every open window.
    void applyDisplaySettings(int width, int height, const QString &registerFont, int registerSize,
                              const QString &noteFont, int noteSize);

    // ---- monitoring and simulation
    void restartMonitoring(bool start, bool updateAddresses);
    void stopAllMonitor();

    // ---- cross-window services
    void replaceOperandInAllPrograms(const QString &oldText, const QString &newText);
    // The one path of every rename of the programs' operands.
    void replaceOperandInAllPrograms(const OperandRename &rename);
    bool checkProgram(const QString &name);
    bool checkAllPrograms();
    void getAllProgramStl(QStringList &lines, int &lineCount);
    // The compiled lines of an SFC project's function blocks, in tree order.
    void getSfcFunctionBlockStl(QStringList &lines, int &lineCount);
    void jumpToFaultPos(int step);
    bool canAddNewBlock();
    bool sfcConvertProgram();
    bool sfcCheck();
    bool sfcCheckCurrent();
    // The compile error for the first operand of the lines that is neither a device nor a
    // symbol (nor one of the locals); empty when every operand resolves.
    static QString unresolvedOperandError(const QString &program, const QStringList &lines,
                                          const QStringList &locals = {});

    // Symbol tables. parameter names a motion parameter whose enumeration symbols the
    // motion-control table answers first (empty: none).
    QString symbolToAddress(const QString &symbol) const;
    QString addressToSymbol(const QString &address, const QString &parameter) const;
    bool getSymbolInfo(const QString &address, QString &symbol, QString &note,
                       const QString &parameter) const;
    void writeSymbol(const QString &address, const QString &symbol);
    // The element notes of the program editors, answered by the first symbol table.
    QString noteOf(const QString &text) const;
    void setAddressNote(const QString &address, const QString &note);
    bool checkSymbol(const QString &text) const;
    // Why checkSymbol refuses the text, for the user; empty when no reason is known.
    QString symbolRefusal(const QString &text) const;
    bool checkAddress(const QString &text) const;
    bool isSymbolName(const QString &name) const;
    void updateMotContSymbols(const QString &parameter, QStringList &symbols,
                              QStringList &values) const;
    // Note and address of every row of the user symbol tables (the global and the
    // motion-control table left out).
    void collectLocalSymbols(QStringList &notes, QStringList &addresses) const;
    bool hasSeveralUserSymbolTables() const;

    // The data block window; each does nothing without it.
    void dataBlockExchange(const QList<DataBlockRecord> &singles,
                           const QList<DataBlockRecord> &runs);
    void buildDataBlockDownload(QList<DataBlockRecord> &records, bool &guarded);
    QStringList refusedDataBlockRows() const;
    void loadDataBlockUpload(QList<DataBlockRange> &ranges, bool *guarded);
    void getDataBlockRows(QList<QStringList> &rows) const;
    void importDataBlockCsv(const QList<QStringList> &rows);

    // CAM tables: badName gets the first table whose curve is too long, or cannot be
    // downloaded at all (why, when given, then gets the reason).
    bool checkCamTables(QString &badName, QString *why = nullptr) const;
    void getCamDownloadData(QStringList &properties, QStringList &nodes,
                            QStringList &tappets) const;

    // Function blocks.
    void getFbParamTable(const QString &fbName, QStringList &rows) const;
    bool clearFbSelection();
    void selectAllInCurrentFbWnd();
    int getCurrentFbGotoInfo() const;

    // The find dialog's options, as they are at the moment of asking.
    int getFindType() const;
    int getFindDirection() const;
    int getFindPlace() const;
    bool isCaseSensitive() const;
    bool isWholeMatching() const;
    bool isLoopLookup() const;
    void setReplaceEnabled(bool enabled);

    // ---- programs read back from the controller
    // What the controller withheld: the main program, the subroutines and interrupts;
    // the other two fields are kept as delivered.
    void setShieldResult(qint32 mainShielded, qint32 subroutinesShielded, qint32 third,
                         qint32 fourth);
    // The upload replaces every program but MAIN's window, which takes the main part;
    // withheld programs are built locked. False when a window was built locked.
    bool loadUploadedPrograms(const QStringList &lines);
    // The same for the function-block models, with function-block windows.
    void loadUploadedProgramsWithFb(const QStringList &lines);
    // An SFC program read back: every SFC window rebuilds its chart from the list and the
    // tree its blocks; the first block is shown. Nothing changes for an empty list.
    void loadUploadedSfcBlocks(const QStringList &lines);
    // CAM tables read back from the controller replace the project's: one per property
    // record that has a node list; the tappet lists go in order to the CAMs with tappets.
    void loadUploadedCamTables(const QList<UploadedCamProperty> &properties,
                               const QList<QList<UploadedCamNode>> &nodeLists,
                               const QList<QList<UploadedCamTappet>> &tappetLists);
    // A CAM table window took a new title: its tree item follows.
    void renameCamTableItem(const QString &newName, const QString &oldName);
    // The project changes between ladder/instruction list and SFC: every program window
    // goes and the whole instruction list becomes one MAIN of the new type. blockTexts
    // gets the SFC blocks' texts; false when the SFC chart could not be built.
    bool convertProjectType(QStringList &blockTexts);
    // Deletes every program, SFC and function-block window.
    void removeProgramWnds();
    // True when a program name can become a window and an element file.
    static bool isUsableProgramName(const QString &name);

    int getWndLockState(WND_TYPE kind, const QString &name) const;
    void getWndLockStates(int kind, QStringList &states) const;
    // One state per name, in the order given.
    void getWndLockStates(int kind, const QStringList &names, QStringList &states) const;
    void unlockAllWnds();

public slots:
    void showMiddleContent(QString strName, int wndType, int programType);
    void showMiddleContent(QString strName, int wndType);
    void showMonitoringTable(int kind);
    void onCopyProgram(QString sourTitle, QString newTitle);
    void removeMiddleContent(QString strName, int type);
    void renameMiddleWndTitle(QString newName, QString oldName, int type);
    void onSubWndClose(QMdiSubWindow *wnd);
    void closeThisTab();
    void closeRightTab();
    void closeLeftTab();
    void closeRLTab();
    void closeAllTab();

    void enterOrLeaveMonitor(bool bEnter);
    void enterOrLeaveSimulator(bool bEnter);
    void startAllMonitorSlot();
    void updateSFCMonitor();
    void setFaultCodeSlot(int errLevel, int nTemp, QString describe);
    void writeRegDataSlot();

    void findDlgShow();
    void gotoDlgShow();
    void gotoIndex(int no, int row, int col);
    void gotoSearchedPos(FIND_RESULT r);
    void setConvertErrorPos(int row, int col, QString title);
    void importCAMTable(QString title);
    // The tree's Property entry: the active program or SFC window edits its property;
    // the project is then modified.
    void editPropertyBlockDataSlot(QString note);
    // The active SFC window rebuilds its block list.
    void showSFCBlockListSlot();
    // The program export file: all programs or the one named title; and back.
    void onExportProgram(bool isAllProgram, QString title);
    void onImportProgram();
    void exportCAMTable(QString title, bool isNote);

signals:
    void sigActiveWnd(QMdiSubWindow *wnd);
    void sigMiddleWndChange(WND_TYPE type, int mode, QString name);
    void sigAddProgram(QString name, int type);
    void extensionModuleModified(int type, int slot, QString name);
    // The status bar's online look and the controller's fault codes (the main window
    // shows them).
    void sigOnlineStatusBar(bool online);
    void sigFaultCode(int errLevel, int nTemp, QString describe);

private slots:
    void activeWndChange(QMdiSubWindow *window);
    void setActiveWnd(QMdiSubWindow *wnd);

private:
    // The symbol tables changed: the cross reference reads its uses' devices again.
    void symbolsChanged();
    // A program an import made and then cancelled goes from the tree and the windows.
    void removeImportedProgram(MdiWindowBase *program);
    friend class WndKindProvider;

    MdiWindowBase *makeWnd(WND_TYPE type, const QString &name, int programType,
                           MdiWindowBase *source = nullptr);
    // Appended to the registry, its close reported to the area.
    void registerWnd(MdiWindowBase *w);
    void setupTabMenu(QMdiSubWindow *w);
    enum class TabClose { This, Right, Left, Others, All };
    // Closes tabs counted from the tab whose menu was opened (the active one for the slots).
    void closeTabs(QMdiSubWindow *pivot, TabClose which);
    bool dropProgramWndsButMain(WND_TYPE kind);
    MdiWindowBase *addUploadedProgram(WND_TYPE kind, const QString &name, int programType,
                                      bool locked, const QStringList &lines);
    void fillUploadedMain(WND_TYPE kind, const QStringList &lines, bool mainWasTab);
    // A new window: menu, added, shown, made active, registered.
    void presentNew(MdiWindowBase *w);
    // A registered hidden window back as a tab.
    void presentAgain(MdiWindowBase *w);
    void activateOrPresent(MdiWindowBase *w);
    bool isSubWindow(const MdiWindowBase *w) const;
    MdiWindowBase *currentWnd() const;
    // Symbol windows other than the global and the motion-control table.
    QList<MdiWindowBase *> userSymbolWnds() const;
    void appendError(const QString &line);
    // Every operand of the program's checked lines is a device or a symbol; the first
    // that is neither is reported.
    bool operandsResolve(MdiWindowBase *w, ProgramWndOps *ops);
    void hideWriteRegDialog();
    QDialog *makeDialog(DialogKind kind);

    MdiWindowBase *m_firstSymbolWnd = nullptr;
    MdiWindowBase *m_motContSymbolWnd = nullptr;
    QList<MdiWindowBase *> m_wndList;
    QString m_curWndName;
    WND_TYPE m_curWndType = WND_PROGRAM;
    QDialog *m_findDlg = nullptr;
    QDialog *m_gotoDialog = nullptr;
    QDialog *m_writeRegDialog = nullptr;
    int m_shieldResult[4] = {0, 0, 0, 0};

    QPointer<OutputDock> m_outputDock;
    QPointer<QObject> m_treeView; // the ProjectTreeView
    QPointer<QMdiSubWindow> m_lastPresented;
    specificPLC *m_plc = nullptr;
    MonitorSource m_dockSource;
    MonitorSource m_traceSource;
    QPointer<PLC> m_faultSource;

    // Carried elements: whether the shown project has any, its folder, the files the
    // save must not take from it, and the lock states the index held.
    bool m_carrying = false;
    // A follow-up of the symbol tables' changes is queued.
    bool m_symbolsChangePending = false;
    QString m_carryFolder;
    QStringList m_carryExcluded;
    QStringList m_carriedLockStates;
    QStringList m_carriedLockNames;
};
