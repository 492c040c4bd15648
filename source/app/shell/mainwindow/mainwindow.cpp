#include "mainwindow.h"
#include "newprojectdlg.h"
#include "newfeaturesdlg.h"
#include "optionsetdlg.h"

#include "ladderhost.h"
#include "simulateplcstatedlg.h"
#include "writeregdlg.h"

#include "menuedit.h"
#include "findinsdlg.h"
#include "gotodlg.h"
#include "menufile.h"
#include "menuladder.h"
#include "menus.h"
#include "toolbars.h"
#include "mdiwindowbase.h"
#include "programwnd.h"
#include "sfcrighttablewidgetrz50.h"
#include "simthread.h"
#include "middlewin.h"
#include "menuplcwritedialog.h"
#include "plcpassworddialogs.h"
#include "plcpasswordlogin.h"
#include "readprojectdlg.h"
#include "clockdlg.h"
#include "plcstorageoperationdlg.h"
#include "projectpassworddlg.h"
#include "lookmessagedlg.h"
#include "plcrecoverdlg.h"
#include "updateromdlg.h"
#include "warmstartdlg.h"
#include "transfersources.h"
#include "verifyprojectdlg.h"
#include "verifyresultdlg.h"
#include "monitordock.h"
#include "outputdock.h"
#include "programwnd.h"
#include "programwndmanage.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "shortcutguard.h"

#include "commonfunctions.h"
#include "communication.h"
#include "commconfigdlg.h"
#include "connectfaildlg.h"
#include "axisconfigdlg.h"
#include "ethernetconfigdlg.h"
#include "modbustabledlg.h"
#include "moduleconfigdlg.h"
#include "plccommprotocolconfigdlg.h"
#include "resourceusagedlg.h"
#include "systemparameterdlg.h"
#include "datacenterinterface.h"
#include "ecathelpers.h"
#include "ethercatdlg.h"
#include "ethercatpdolist.h"
#include "insmodule.h"
#include "lastsessionsettings.h"
#include "linksettings.h"
#include "plc.h"
#include "plcpassworddialogs.h"
#include "project.h"
#include "appsettings.h"
#include "theapp.h"
#include "userinteraction.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStandardItem>
#include <QMimeData>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QUrl>
#include <spdlog/spdlog.h>

namespace {

// The ladder editor reaches the MDI area's register write dialog and the symbol
// tables' element notes through this.
class WorkspaceLadderHost : public ladderEditorHost
{
public:
    WorkspaceLadderHost(MiddleWin *area, QAction *elementNote)
        : m_area(area)
        , m_elementNote(elementNote)
    {}
    // The View menu's Element Note check mark, read at every paint.
    bool showNotesOnLadder() const override { return !m_elementNote || m_elementNote->isChecked(); }
    QString noteOf(const QString &operand) const override
    {
        return m_area ? m_area->noteOf(operand) : QString();
    }
    void setAddressNote(const QString &address, const QString &note) override
    {
        if (m_area)
            m_area->setAddressNote(address, note);
    }
    QString symbolOf(const QString &address) const override
    {
        return m_area ? m_area->addressToSymbol(address, QString()) : QString();
    }
    QString addressOfSymbol(const QString &symbol) const override
    {
        return m_area ? m_area->symbolToAddress(symbol) : QString();
    }
    bool isValidSymbol(const QString &symbol) const override
    {
        return m_area && m_area->checkSymbol(symbol);
    }
    QString symbolRefusal(const QString &symbol) const override
    {
        return m_area ? m_area->symbolRefusal(symbol) : QString();
    }
    void writeSymbol(const QString &address, const QString &symbol) override
    {
        if (m_area)
            m_area->writeSymbol(address, symbol);
    }
    bool symbolInfo(const QString &address, QString &symbol, QString &note,
                    const QString &parameter) const override
    {
        return m_area && m_area->getSymbolInfo(address, symbol, note, parameter);
    }
    writeRegDlg *writeRegisterDialog() const override
    {
        return m_area ? qobject_cast<writeRegDlg *>(m_area->getWriteRegDlg()) : nullptr;
    }
    void motionSymbols(const QString &parameter, QStringList &names,
                       QStringList &values) const override
    {
        if (m_area)
            m_area->updateMotContSymbols(parameter, names, values);
    }

private:
    QPointer<MiddleWin> m_area;
    QPointer<QAction> m_elementNote;
};

int s_autoSaveMs = MainWindow::kDefaultAutoSaveMs;
const char *const kTitle = "Tolvex[*]";
const int kEthernetLink = 4;

// A dotted quad of four decimal numbers 0..255.
bool isDottedQuad(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok, 10);
        if (!ok || part.isEmpty() || part.size() > 3 || value < 0 || value > 255 ||
            part.startsWith(QLatin1Char('+')) || part.startsWith(QLatin1Char('-')))
            return false;
    }
    return true;
}

QString menuBarStyle()
{
    auto gradient = [](const char *selector, const char *a, const char *b) {
        return QStringLiteral("%1{color: rgb(255, 255, 255);background-color: "
                              "qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:0.78, "
                              "stop:0 rgb(220,220,220), stop:%2 rgb(100,100,100), "
                              "stop:%3 rgb(50,50,50), stop:1 rgb(10,10,10));}")
            .arg(QLatin1String(selector), QLatin1String(a), QLatin1String(b));
    };
    return QString::fromLatin1(MainWindow::kMenuStyle) + gradient("QMenuBar", "0.68", "0.69") +
           gradient("QMenuBar::item", "0.72", "0.73") +
           QStringLiteral(
               "QMenuBar::item::selected{background-color: rgb(49,106,197);color:#ffffff;}"
               // A menu that cannot open must not look as one that can.
               "QMenuBar::item:disabled{color: rgb(140,140,140);}");
}

// The Edit menu's row and table moves while the focus is in the monitor dock.
class DockCursor : public MonitorDockCursor
{
public:
    explicit DockCursor(MonitorDock *dock)
        : m_dock(dock)
    {}
    bool hasFocusWithin() const override { return MonitorDock::hasFocusWithin(); }
    void toRowStart() override { m_dock->toRowStart(); }
    void toRowEnd() override { m_dock->toRowEnd(); }
    void toTableStart() override { m_dock->toTableStart(); }
    void toTableEnd() override { m_dock->toTableEnd(); }

private:
    MonitorDock *m_dock;
};

} // namespace

const char *const MainWindow::kMenuStyle =
    "QMenu {background-color: #ffffff; border: 1px solid #aca899;}QMenu::item{min-height: "
    "1.5em;spacing: 3px;padding: 2px 25px 2px 20px;border: 1px solid "
    "transparent;}QMenu::item:selected{background-color: rgb(49,106,197);margin-top: 2px; "
    "margin-bottom: 2px; color:#ffffff;}QMenu::separator {height: 1px;background: #aca899;}";
const char *const MainWindow::kVersionText = "1.60";

int MainWindow::autoSaveInterval()
{
    return s_autoSaveMs;
}

void MainWindow::setAutoSaveInterval(int ms)
{
    s_autoSaveMs = ms;
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    theApp::setMainWindow(this);
    theApp::setShell(this);
    setProjectHost(this);

    QString size, family;
    if (AppSettings *s = theApp::settings())
        s->normalFont(size, family);
    if (!size.isEmpty())
        setStyleSheet(QStringLiteral("font-size: %1px; ").arg(size) +
                      QStringLiteral("font-family: %1;").arg(family));
    setWindowTitle(QLatin1String(kTitle));
    buildStatusBar();
    setAcceptDrops(true);

    // The docks of this build: the project tree, the information output and the monitor
    // list, hidden until the Debug menu shows it.
    m_projectTreeDock = new ProjectTreeDock(this);
    m_outputDock = new OutputDock(this);
    m_monitorDock = new MonitorDock(this);
    m_monitorDock->hide();
    // Keys typed into the dock are not the Edit, ladder or SFC commands of the window
    // behind it.
    shortcutguard::setFocusOwner(m_monitorDock);
    m_projectTreeDock->raise();

    // The MDI area's register write dialog, which the ladder editor reaches too.
    MiddleWin::setDialogFactory(MiddleWin::WriteRegisterDialog,
                                [](MiddleWin *area) -> QDialog * { return new writeRegDlg(area); });
    m_middleWin = new MiddleWin(this);
    m_ladderHost =
        std::make_unique<WorkspaceLadderHost>(m_middleWin, m_actionView.elementNoteAction());
    ladderEditorHost::install(m_ladderHost.get());
    setCentralWidget(m_middleWin);
    m_middleWin->showMaximized();
    m_middleWin->setOutputDock(m_outputDock);
    m_programWndManage = new programWndManage(m_middleWin, this);
    connectMonitorDock();
    m_programWndManage->setOutputDock(m_outputDock);
    programWnd::setOutputDock(m_outputDock);
    registerEditDialogs();
    connect(m_outputDock, &OutputDock::convertErrorItemSelect, m_middleWin,
            &MiddleWin::setConvertErrorPos);
    connect(m_middleWin, &MiddleWin::sigOnlineStatusBar, this, &MainWindow::setOnlineStatusBar);
    connect(m_middleWin, &MiddleWin::sigFaultCode, this, &MainWindow::showFaultCode);
    connectProjectTree();
    createEditingDocks();

    buildMenusAndToolbars();
    connectPlcRequests();
    registerOptionDialog();
    menuBar()->setStyleSheet(menuBarStyle());

    connect(&m_actionFile, &ActionFile::openProject, this, &MainWindow::showProject);
    connect(&m_actionFile, &ActionFile::closeProject, this, &MainWindow::projectClose);
    connect(&m_actionFile, &ActionFile::changeProjectType, this, &MainWindow::projectTypeModify);

    // The controller model object starts without a model; the communication facade
    // reads its link capabilities, so it comes second (and goes first).
    specificPLC::createInstance(QStringLiteral("NONE"));
    // One reading of the serial ports serves the link's first port and the settings
    // dialog's list (the dialog reads them again whenever it is shown).
    QStringList serialPorts;
    serialPortNames(serialPorts);
    communication::createInstance(serialPorts);
    // The controller's run state may change in the communication thread; the label
    // is set on this thread.
    PLC::setRunLabelHandler([this](bool running) {
        QMetaObject::invokeMethod(this, [this, running] {
            if (!isOnlineActionChecked(OnlineAction::Simulation))
                setPlcRunLabel(running);
        });
    });
    communication::setConnectFailHandler([this](int code) { showConnectFailDialog(code); });
    // The communication settings live for the whole run: they hold the Ethernet target.
    m_commConfigDlg = new commConfigDlg(serialPorts, this);
    commConfigDlg::setLinkStore(m_commConfigDlg);
    connect(m_commConfigDlg, &commConfigDlg::readPlcProject, this, &MainWindow::onReadPlcProject);
    connect(&m_actionTool, &ActionTool::commConfigAction, this,
            &MainWindow::showCommunicateTextDlgSlot);
    tvlink::setEthernetTargetProvider([this](QString &ip, int &port) { ethernetTarget(ip, port); });
    // The password checks of the transfer dialogs ask the controller for its extension
    // blocks over the link.
    PLCPassWordCheckLog::setExtensionQuery([] {
        if (communication *link = communication::instance())
            link->passwordExtension();
    });
    ecatproject::setNameSource([] {
        const project *p = project::instance();
        return p ? p->sideName() : QString();
    });
    ecatproject::setFolderSource([] {
        const project *p = project::instance();
        return p ? p->etherCatFolder() : QString();
    });
    // A protected project asks for its password in its own dialog, without a parent.
    project::setPasswordPrompt([] {
        projectPasswordDlg dlg(1, nullptr);
        return tv::ui::execDialog(&dlg) == QDialog::Accepted;
    });

    for (QTabBar *bar : findChildren<QTabBar *>())
        bar->setDrawBase(false);
}

MainWindow::~MainWindow()
{
    ladderEditorHost::install(nullptr);
    // The editor windows go while the menus and the action groups they report to still
    // exist: an editor's undo stack tells the Edit menu when it is cleared.
    m_middleWin->clearWndList();
    m_middleWin->setMonitorDockSource({});
    programWnd::setDefaultEditMenu(nullptr);
    SFCRightTableWidgetRZ50::setDefaultEditMenu(nullptr);
    if (tv::chartMenuHooks() == m_chartMenus.get())
        tv::chartMenuHooks() = nullptr;
    m_actionDebug.setHost(nullptr);
    setTransferSources(TransferSources());
    simulaterThread::destroyInstance();
    // The facade joins the communication thread, so no handler below is running or
    // called while it is taken away.
    communication::destroyInstance();
    PLC::setRunLabelHandler({});
    communication::setConnectFailHandler({});
    tvlink::setEthernetTargetProvider({});
    PLCPassWordCheckLog::setExtensionQuery({});
    ecatproject::setNameSource({});
    ecatproject::setFolderSource({});
    project::setPasswordPrompt({});
    programWnd::setProgramOrder({}, {});
    specificPLC::destroyInstance();
    if (projectHost() == this)
        setProjectHost(nullptr);
    if (theApp::shell() == this)
        theApp::setShell(nullptr);
    if (theApp::mainWindow() == this)
        theApp::setMainWindow(nullptr);
}

void MainWindow::registerEditDialogs()
{
    // The area makes its dialogs when a project is shown; the find dialog's requests go
    // to the edit router of the main window the area sits in.
    MiddleWin::setDialogFactory(MiddleWin::FindDialog, [](MiddleWin *area) -> QDialog * {
        auto *dialog = new findInsDlg(area);
        if (auto *main = qobject_cast<MainWindow *>(area->window()))
            main->editRouter()->connectFindDialog(dialog);
        connect(dialog, &findInsDlg::sigFindReslutSelected, area, &MiddleWin::gotoSearchedPos);
        connect(area, &MiddleWin::sigMiddleWndChange, dialog, &findInsDlg::onMiddleWndChanged);
        return dialog;
    });
    MiddleWin::setDialogFactory(MiddleWin::GotoDialog, [](MiddleWin *area) -> QDialog * {
        auto *dialog = new gotoDlg(area);
        dialog->setNetworkLimitQuery([area] { return area->getCurrentFbGotoInfo(); });
        connect(dialog, &gotoDlg::gotoIndex, area, &MiddleWin::gotoIndex);
        return dialog;
    });
}

void MainWindow::showEditDialog(EditDialog which)
{
    if (which == EditDialog::GoTo) {
        if (auto *dialog = qobject_cast<gotoDlg *>(m_middleWin->gotoDialog()))
            dialog->setNetworkMode(
                tv::wndkinds::has(m_middleWin->getCurrentWndType(), WndNetworks));
        m_middleWin->gotoDlgShow();
        return;
    }
    // Find and Replace show the one dialog.
    m_middleWin->findDlgShow();
}

void MainWindow::retranslateAll()
{
    m_menuFile->retranslate();
    m_menuEdit->retranslate();
    m_menuView->retranslate();
    m_menuLadder->retranslate();
    m_menuSFC->retranslate();
    m_menuPlc->retranslate();
    m_menuDebug->retranslate();
    m_menuTool->retranslate();
    m_menuSetting->retranslate();
    m_menuHelp->retranslate();
    m_commConfigDlg->retranslateUi();
    if (m_axisConfigDlg)
        m_axisConfigDlg->retranslateUi();
    m_monitorDock->retranslateUi();
    m_toolStand->retranslate();
    m_toolEdit->retranslate();
    m_toolDebug->retranslate();
    m_toolTool->retranslate();
    m_toolPLC->retranslate();
    m_toolSFC->retranslate();
    m_toolLadder->retranslate();
    m_projectTreeDock->retranslate();
    retranslateEditingDocks();
    m_middleWin->retranslate();
    if (auto *dlg = qobject_cast<writeRegDlg *>(m_middleWin->getWriteRegDlg()))
        dlg->retranslateUi();
    if (m_simulatorPanel)
        m_simulatorPanel->retranslateUi();
    if (m_systemParameterDlg)
        m_systemParameterDlg->retranslateUi();
    if (m_moduleConfigDlg)
        m_moduleConfigDlg->retranslateUi();
    m_outputDock->retranslate();
    retranslateStatusBar();
}

void MainWindow::switchLanguage(int language)
{
    if (theApp *app = theApp::instance())
        app->applyLanguage(language);
    else if (AppSettings *s = theApp::settings())
        s->applyLanguage(language);
    retranslateAll();
}

void MainWindow::applyNormalFont(const QString &size, const QString &family)
{
    setStyleSheet(QStringLiteral("font-size: %1px; ").arg(size) +
                  QStringLiteral("font-family: %1;").arg(family));
    if (AppSettings *s = theApp::settings())
        s->setNormalFont(size, family);
}

void MainWindow::applyProgramDisplay(int &width, int &height, QString &registerFont,
                                     int &registerSize, QString &noteFont, int &noteSize)
{
    if (AppSettings *s = theApp::settings())
        s->saveProgramInfo(width, height, registerFont, QString::number(registerSize), noteFont,
                           QString::number(noteSize));
    m_middleWin->applyDisplaySettings(width, height, registerFont, registerSize, noteFont,
                                      noteSize);
}

void MainWindow::applySavedConnection()
{
    const LastSessionSettings *last = theApp::lastSessionSettings();
    if (!last)
        return;
    QString portText, ip, serialParameters;
    last->connection(portText, ip, serialParameters);
    if (!portText.isEmpty() || !ip.isEmpty())
        m_commConfigDlg->applySavedSettings(portText, ip, serialParameters);
}

void MainWindow::ethernetTarget(QString &ip, int &port) const
{
    m_commConfigDlg->ethernetTarget(ip, port);
}

void MainWindow::rememberConnection()
{
    if (LastSessionSettings *last = theApp::lastSessionSettings())
        last->setConnection(m_commConfigDlg->portName(), m_commConfigDlg->startingIp(),
                            m_commConfigDlg->serialParameterString());
}

void MainWindow::showCommunicateTextDlgSlot()
{
    m_commConfigDlg->initPortSettings();
    tv::ui::execDialog(m_commConfigDlg);
    // Kept at once: the next start takes the link chosen here, also after a crash.
    rememberConnection();
}

void MainWindow::showCommunicateConfigDlgSlot(QString title)
{
    if (title.startsWith(tr("IP Config"))) {
        EthernetConfigDlg dlg(title, this);
        connect(&dlg, &EthernetConfigDlg::controllerIpRead, m_commConfigDlg,
                &commConfigDlg::setIpRange);
        tv::ui::execDialog(&dlg);
        return;
    }
    if (title.startsWith(QCoreApplication::translate("QObject", "Ethernet TCP Config"))) {
        modbusTcpConfigDlg dlg(title, this);
        tv::ui::execDialog(&dlg);
        return;
    }
    static const QStringList serialPorts{QStringLiteral("COM0"), QStringLiteral("COM1"),
                                         QStringLiteral("COM2")};
    if (!serialPorts.contains(title) && title.startsWith(QLatin1String("COM"))) {
        modbusRtuConfigDlg dlg(title, this);
        tv::ui::execDialog(&dlg);
        return;
    }
    if (serialPorts.contains(title)) {
        PLCCommProtocolConfigDlg dlg(title, this);
        // The port's settings travel with the project: a confirmed change asks for a save.
        if (tv::ui::execDialog(&dlg) == QDialog::Accepted)
            setProjectModified();
    }
}

void MainWindow::createAxisConfigDlg()
{
    delete m_axisConfigDlg.data();
    ProjectTreeView *view = m_projectTreeDock->getTreeView();
    QPointer<ProjectTreeView> tree(view);
    axisConfigDlg::TreeHooks hooks;
    hooks.setAxisCount = [tree](int count) {
        if (tree)
            tree->setAxisCount(count);
    };
    hooks.setAxisNames = [tree](const QStringList &names) {
        if (tree)
            tree->setAxisItems(names);
    };
    hooks.relabel = [tree](int position, bool isReal) {
        if (!tree)
            return;
        QStringList names;
        tree->getAxisNames(names);
        if (position < 0 || position >= names.size())
            return;
        const QString real = QCoreApplication::translate("QObject", "Real axis");
        const QString imaginary = QCoreApplication::translate("QObject", "Imaginary axis");
        names[position].replace(isReal ? imaginary : real, isReal ? real : imaginary);
        tree->setAxisItems(names);
    };
    m_axisConfigDlg = new axisConfigDlg(QString(), this, hooks);
    if (m_axisConfigDlg->sectionFileRefused())
        m_outputDock->appendMessage(
            tr("The settings in %1 could not be read; the defaults apply and the file is "
               "kept until they are changed.")
                .arg(QDir::toNativeSeparators(axisfile::path(
                    project::instance() ? project::instance()->workDir() : QString()))));
}

axisConfigDlg *MainWindow::axisConfigDialog() const
{
    return m_axisConfigDlg.data();
}

void MainWindow::showAxisConfigDlgSlot(QString title, int index)
{
    if (m_axisConfigDlg)
        m_axisConfigDlg->showAxis(title, index);
}

void MainWindow::onAddAxis(int axisNumber)
{
    if (m_axisConfigDlg)
        m_axisConfigDlg->addAxis(axisNumber);
}

void MainWindow::onRestorAxis()
{
    if (m_axisConfigDlg) {
        m_axisConfigDlg->restoreDefaultAxes();
        setProjectModified();
    }
}

void MainWindow::onCopyAxis(int index)
{
    if (m_axisConfigDlg)
        m_axisConfigDlg->selectAxis(index);
}

void MainWindow::onPasteAxis(int index, QString name)
{
    // Paste with nothing copied pastes nothing: the project stays as it was.
    if (m_axisConfigDlg && m_axisConfigDlg->pasteAxis(index, name))
        setProjectModified();
}

void MainWindow::onRemoveAxis(int index)
{
    if (m_axisConfigDlg)
        m_axisConfigDlg->removeAxis(index);
}

void MainWindow::setUploadedAxisRecords(const QList<AxisRecord> &records)
{
    if (m_axisConfigDlg)
        m_axisConfigDlg->setAxisRecords(records);
}

void MainWindow::showResourceUsageSlot(int blockNumber)
{
    if (!project::instance())
        return;
    ResourceUsageDlg dlg(blockNumber, this);
    tv::ui::execDialog(&dlg);
}

SystemParameterDlg *MainWindow::systemParameterDlg() const
{
    return m_systemParameterDlg.data();
}

void MainWindow::showSystemParameterSlot()
{
    if (!m_systemParameterDlg)
        return;
    m_systemParameterDlg->loadRecord();
    tv::ui::execDialog(m_systemParameterDlg);
    m_menuFile->setSaveEnabled(true);
}

void MainWindow::showModuleConfigDlgSlot()
{
    if (!m_moduleConfigDlg || linkBusy())
        return;
    m_moduleConfigDlg->loadRecords();
    tv::ui::execDialog(m_moduleConfigDlg);
}

void MainWindow::showEtherCatConfigDlgSlot()
{
    EtherCatDlg dlg(this);
    tv::ui::execDialog(&dlg);
}

void MainWindow::showConnectFailDialog(int errorCode)
{
    // Unchecking the monitoring action runs its handler, which leaves monitoring.
    if (m_monitoringAction && m_monitoringAction->isChecked())
        m_monitoringAction->setChecked(false);
    connectFailDlg dialog(errorCode, this);
    tv::ui::execDialog(&dialog);
}

void MainWindow::setOnlineActions(QAction *monitoring, QAction *monitoringWrite,
                                  QAction *simulation)
{
    m_monitoringAction = monitoring;
    m_monitoringWriteAction = monitoringWrite;
    m_simulationAction = simulation;
}

bool MainWindow::isOnlineActionChecked(OnlineAction action) const
{
    const QAction *a = nullptr;
    switch (action) {
    case OnlineAction::Monitoring: a = m_monitoringAction; break;
    case OnlineAction::MonitoringWrite: a = m_monitoringWriteAction; break;
    case OnlineAction::Simulation: a = m_simulationAction; break;
    }
    // A monitoring start still waiting for its connection test is not online yet: a window
    // activated meanwhile must not restart the link under the test.
    return a && a->isChecked() && !m_actionDebug.isStarting(a);
}

// ---- showing and closing a project

void MainWindow::showProject()
{
    project *p = project::instance();
    if (!p)
        return;
    rememberRecentProject();

    m_projectShown = true;
    showProjectContent(*p);
    loadCommunicationParameters(*p);
    setWindowTitle(windowTitle() + QStringLiteral("--") + p->path());
    createAutoSaveTimer();
    // What a recovered project holds is in no project file yet.
    if (p->isRecovered())
        setProjectModified();
    EtherCatPdoList().loadFromProject();
    // A project without a dock file shows an empty list.
    if (!m_monitorDock->loadFromFile() && !m_monitorDock->lastFileError().isEmpty())
        m_outputDock->appendMessage(tr("The monitor list was not read and its file is kept: %1")
                                        .arg(m_monitorDock->lastFileError()));
}

// The monitor dock's part in monitoring, its note lookups and its cursor moves.
void MainWindow::connectMonitorDock()
{
    MonitorDock *dock = m_monitorDock;
    m_middleWin->setMonitorDockSource(
        {[dock] { return dock->isMonitoring(); },
         [dock](QList<VARIABLE> &list) { dock->collectMonitorVariables(list); },
         [dock] { dock->stopMonitor(); }});
    connect(dock, &MonitorDock::startAllMonitor, m_middleWin, &MiddleWin::startAllMonitorSlot);
    dock->setNoteLookup([this](const QString &text) { return m_middleWin->noteOf(text); });
    m_monitorDockCursor = std::make_unique<DockCursor>(dock);
    m_programWndManage->setMonitorDock(m_monitorDockCursor.get());
    connect(&m_actionDebug, &ActionDebug::sigAddToMonitorTable, this,
            &MainWindow::slotAddToMonitorTable);
}

void MainWindow::slotAddToMonitorTable()
{
    m_monitorDock->show();
    tabifyDockWidget(m_outputDock, m_monitorDock);
    m_monitorDock->raise();
}

// The simulated controller's front: shown with each simulation, whose end closes it;
// closing it ends the simulation.
void MainWindow::createSimulatorPanel()
{
    delete m_simulatorPanel.data();
    m_simulatorPanel = new simulatePLCStateDlg(this);
    m_simulatorPanel->hide();
    // Starting the simulation leaves the keyboard with the main window; and once the user
    // works the panel, the menus' shortcuts (Alt+R to stop among them) still reach them.
    m_simulatorPanel->setAttribute(Qt::WA_ShowWithoutActivating);
    QList<QMenu *> menus;
    for (QAction *top : menuBar()->actions())
        if (top->menu())
            menus << top->menu();
    for (int i = 0; i < menus.size(); ++i)
        for (QAction *a : menus.at(i)->actions()) {
            if (a->menu())
                menus << a->menu();
            else if (!a->shortcuts().isEmpty() && a->shortcutContext() == Qt::WindowShortcut)
                m_simulatorPanel->addAction(a);
        }
    // The menu bar's own keys (Alt+D for the Debug menu and the others) open its menus
    // from the panel too; each follows its menu's title through a change of language.
    for (QAction *top : menuBar()->actions()) {
        if (!top->menu())
            continue;
        auto *opener = new QAction(m_simulatorPanel);
        const auto follow = [opener, top] {
            opener->setShortcut(QKeySequence::mnemonic(top->text()));
        };
        follow();
        connect(top, &QAction::changed, opener, follow);
        connect(opener, &QAction::triggered, this, [this, top] {
            if (!top->isVisible() || !top->isEnabled())
                return;
            activateWindow();
            menuBar()->setActiveAction(top);
        });
        m_simulatorPanel->addAction(opener);
    }
    connect(m_simulatorPanel.data(), &simulatePLCStateDlg::dlgClose, this, [this] {
        if (m_simulationAction && m_simulationAction->isChecked())
            m_simulationAction->setChecked(false);
    });
    connect(m_simulatorPanel.data(), &simulatePLCStateDlg::showFaultDiagnosis, &m_actionDebug,
            &ActionDebug::faultDiagnosisActionSlot);
    // While simulating, the status bar shows the simulated controller's state.
    connect(m_simulatorPanel.data(), &simulatePLCStateDlg::runStateChanged, this, [this](bool run) {
        if (isOnlineActionChecked(OnlineAction::Simulation))
            setPlcRunLabel(run);
    });
}

void MainWindow::showSimulatorPanel(bool start)
{
    if (!m_simulatorPanel)
        return;
    if (start) {
        m_simulatorPanel->show();
        m_simulatorPanel->startRunning();
    } else if (m_simulatorPanel->isVisible()) {
        m_simulatorPanel->close();
    }
}

void MainWindow::showProjectContent(const project &p)
{
    if (AppSettings *s = theApp::settings())
        s->loadProgramInfo();

    // The model first, then its catalogue, then the windows that use both.
    if (specificPLC *plc = specificPLC::instance()) {
        plc->setModel(p.plcType(), p.plcUID());
        if (!plc->configWorkbookLoaded())
            m_outputDock->appendMessage(plc->configWorkbookError());
        // The model's parameters until the project's section file is read with the
        // communication parameters, so that a download has the model's program capacity.
        plc->resetSystemParameters();
    }
    m_commConfigDlg->updateBaudRates();
    delete m_systemParameterDlg.data();
    m_systemParameterDlg = new SystemParameterDlg(this);
    delete m_moduleConfigDlg.data();
    m_moduleConfigDlg = new moduleConfigDlg(this);
    // Also when a late controller read reopened the dialog by itself.
    connect(m_moduleConfigDlg, &moduleConfigDlg::confirmed, this, &MainWindow::setProjectModified);
    if (insModule *ins = insModule::instance()) {
        ins->loadInstructionTable();
        if (!ins->lastLoadError().isEmpty()) {
            SPDLOG_WARN("{}", ins->lastLoadError().toStdString());
            m_outputDock->appendMessage(ins->lastLoadError());
        }
    }

    m_projectTreeDock->loadProject(p.name());
    // A project read from a controller is simulated like one opened from a file.
    createSimulatorPanel();
    createAxisConfigDlg();
    showEditingDocks();
    m_middleWin->createProjectWnds();
    m_middleWin->openDefaultWnd(p.codeMode());

    m_actionFile.setCloseSaveAsEnabled(true);
    m_actionFile.setProjectCommandsEnabled(true);

    m_toolEdit->setEnabled(true);
    m_toolTool->setActionEnabled(true);
    m_toolPLC->setProjectState(p.isPasswordLocked());
    m_menuTool->setMenuVisible(true);
    m_menuDebug->setMenuVisible(true);
    m_menuPlc->setMenuVisible(true);
    m_menuPlc->setPasswordLoginEnabled(!p.isPasswordLocked());
}

void MainWindow::loadCommunicationParameters(const project &p)
{
    specificPLC *plc = specificPLC::instance();
    if (plc && m_systemParameterDlg && m_moduleConfigDlg) {
        plc->resetSystemParameters();
        plc->resetModuleRecords();
        // A file that is there and was not applied was refused.
        QStringList refused;
        if (!m_systemParameterDlg->loadSycFile() && !p.workDir().isEmpty() &&
            QFileInfo::exists(paramsections::systemParameterPath(p.workDir()))) {
            // Values the model does not take are named; they never reach a controller.
            const QStringList values = plc->refusedSystemParameterValues();
            const QString file =
                QDir::toNativeSeparators(paramsections::systemParameterPath(p.workDir()));
            const QString told =
                values.isEmpty()
                    ? tr("The settings in %1 could not be read; the defaults apply and the file "
                         "is kept until they are changed.")
                          .arg(file)
                    : tr("The system parameters in %1 hold values this controller does not take; "
                         "the defaults apply and the file is kept until they are changed.")
                          .arg(file);
            m_outputDock->appendMessage(told);
            for (const QString &value : values)
                m_outputDock->appendMessage(value);
            // Told where the user looks as the project opens, not only in the output: the
            // defaults decide what a PLC Write sends.
            tv::ui::warning(this, tr("Warning"),
                            values.isEmpty()
                                ? told
                                : told + QLatin1Char('\n') + values.join(QLatin1Char('\n')));
        }
        if (!m_moduleConfigDlg->loadSycFile() && !p.workDir().isEmpty() &&
            QFileInfo::exists(paramsections::moduleConfigPath(p.workDir())))
            refused << paramsections::moduleConfigPath(p.workDir());
        for (const QString &file : qAsConst(refused))
            m_outputDock->appendMessage(
                tr("The settings in %1 could not be read; the defaults apply and the file is "
                   "kept until they are changed.")
                    .arg(QDir::toNativeSeparators(file)));
    }
    // A project that has not been saved yet has no folder of its own to read from.
    if (!plc || p.workDir().isEmpty())
        return;
    // What the project's file does not hold is the defaults, never the settings of the
    // project shown before: a save would make them this project's.
    plc->initDefaultParameters();
    if (plc->loadProjectSystemParameters() || !plc->keepsCommConfig())
        return;
    const QString file = p.workDir() + QStringLiteral("/COM Config.syc");
    m_outputDock->appendMessage(
        tr("The settings in %1 could not be read; the defaults apply and the file is kept until "
           "they are changed.")
            .arg(QDir::toNativeSeparators(file)));
}

void MainWindow::showUploadedProject()
{
    if (const project *p = project::instance())
        showProjectContent(*p);
}

void MainWindow::onReadPlcProject(const QString &plcMode, const QMap<QString, QString> &info)
{
    project::createInstance();
    const QString origVersion = info.value(QStringLiteral("origVersion"));
    const QString point = info.value(QStringLiteral("point"));
    QString series;
    QString model;
    if (origVersion.startsWith(QLatin1String("QV"))) {
        series = QStringLiteral("QV series");
        if (origVersion.contains(QLatin1String("QV35")) ||
            origVersion.contains(QLatin1String("QV20")) ||
            origVersion.contains(QLatin1String("QV30")))
            model = origVersion + QLatin1Char('-') + point;
    } else {
        series = QStringLiteral("RZ series");
        model = origVersion;
    }
    compiled::DataCenterInterface::onDBEvent(compiled::NewProject, QString());
    project *p = project::instance();
    p->initProject(QString(), plcMode, 0, QString(), series + QLatin1Char('/') + model);
    // No file yet: the project is named as New Project names one the user leaves unnamed,
    // until Save gives it the name of its file.
    p->setUnsavedName(newProjectDlg::proposedName());
    p->addDefaultSymbolTables();
    showUploadedProject();
    // The controller's own type code reaches the protocol library.
    if (specificPLC *plc = specificPLC::instance())
        plc->setPLCType(plcMode);
}

void MainWindow::projectClose()
{
    if (const project *p = project::instance()) {
        if (LastSessionSettings *last = theApp::lastSessionSettings())
            last->setLastProject(p->plcType(), p->codeMode());
    }
    rememberConnection();
    m_projectShown = false;
    // Their handlers leave monitoring and simulation while the project still exists.
    for (QAction *a :
         {m_monitoringAction.data(), m_monitoringWriteAction.data(), m_simulationAction.data()})
        if (a && a->isChecked())
            a->setChecked(false);

    m_middleWin->clearWndList();
    m_projectTreeDock->closeProject();
    clearEditingDocks();
    // Closing stops its monitoring; its rows and their notes belong to the closed project.
    m_monitorDock->close();
    m_monitorDock->clearList();

    m_actionFile.setCloseSaveAsEnabled(false);
    m_actionFile.setProjectCommandsEnabled(false);
    m_menuFile->setSaveEnabled(false);
    closeProjectMenus();
    delete m_simulatorPanel.data();
    delete m_systemParameterDlg.data();
    delete m_moduleConfigDlg.data();
    delete m_axisConfigDlg.data();
    simulaterThread::destroyInstance();

    if (specificPLC *plc = specificPLC::instance())
        plc->setModel(QStringLiteral("NONE"), QString());
    project::destroyInstance();

    m_outputDock->clearMessages();
    // The last verify result is the closed project's: the next project starts without one.
    if (auto *results = qobject_cast<verifyResultDlg *>(m_verifyResultDlg)) {
        results->hide();
        results->clearResults();
    }
    m_menuEdit->disableWithoutWindow();
    resetStatusBar();
    setWindowTitle(QLatin1String(kTitle));
    if (m_autoSaveTimer) {
        m_autoSaveTimer->stop();
        delete m_autoSaveTimer;
        m_autoSaveTimer = nullptr;
    }
    EtherCatPdoList().clear();
}

void MainWindow::setAutoSaveArmed(bool armed)
{
    if (!m_autoSaveTimer)
        return;
    if (!armed)
        m_autoSaveTimer->stop();
    else if (!m_autoSaveTimer->isActive())
        m_autoSaveTimer->start(s_autoSaveMs);
}

void MainWindow::setProjectModified()
{
    m_menuFile->setSaveEnabled(true);
}

void MainWindow::autoSaveProjectSlot()
{
    project *p = project::instance();
    if (!p || !m_menuFile->isSaveEnabled())
        return;
    if (p->autoSave()) {
        m_messageLabel->setText(tr("Ready"));
        return;
    }
    const QString why = p->errorString();
    SPDLOG_ERROR("autosave failed: {}", why.toStdString());
    // The user relies on the copy: say that there is none, and keep the changes unsaved.
    m_outputDock->appendMessage(tr("The project could not be saved automatically: %1").arg(why));
    m_messageLabel->setText(tr("Autosave failed"));
    m_menuFile->setSaveEnabled(true);
}

void MainWindow::adoptSavedProjectPath(const QString &path)
{
    m_projectTreeDock->getTreeView()->setProjectTitle(project::nameOfPath(path));
    rememberRecentProject();
    // The title names the new file in place of the old one.
    setWindowTitle(QLatin1String(kTitle) + QStringLiteral("--") + path);
    createAutoSaveTimer();
}

void MainWindow::rememberRecentProject()
{
    const project *p = project::instance();
    if (LastSessionSettings *last = theApp::lastSessionSettings(); last && p)
        last->addRecentFile(p->path());
    m_actionFile.updateRecentActions();
    m_menuFile->setRecentMenuEnabled(true);
}

void MainWindow::createAutoSaveTimer()
{
    delete m_autoSaveTimer;
    m_autoSaveTimer = new QTimer(this);
    m_autoSaveTimer->setSingleShot(true);
    connect(m_autoSaveTimer, &QTimer::timeout, this, &MainWindow::autoSaveProjectSlot);
}

// ---- window events

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_actionFile.closeProjectQuery())
        event->accept();
    else
        event->ignore();
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_simulatorPanel &&
        !m_simulatorPanel->isHidden())
        m_simulatorPanel->showMinimized();
    QMainWindow::changeEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    openDroppedFiles(event->mimeData()->urls());
}

void MainWindow::openDroppedFiles(const QList<QUrl> &urls)
{
    if (urls.size() != 1)
        return;
    QString path = urls.first().toLocalFile();
    if (path.isEmpty())
        path = urls.first().path();
    // The files File > Open offers, opened the way it opens them.
    if (!path.endsWith(QLatin1String(".tvm")) && !path.endsWith(QLatin1String(".tvp")) &&
        !path.endsWith(QLatin1String(".tvp.autosave")))
        return;
    m_actionFile.openDropped(path);
}

// The tree's requests go to the MDI area; the dialogs they ask for come with their windows.
void MainWindow::connectProjectTree()
{
    ProjectTreeView *view = m_projectTreeDock->getTreeView();
    // The step lists close the last main or extension program with "FEND".
    QPointer<ProjectTreeView> tree(view);
    programWnd::setProgramOrder(
        [tree] { return tree && tree->isMainLastProgram(); },
        [tree](const QString &name) { return tree && tree->isLastExtension(name); });
    connect(view, &ProjectTreeView::showMiddleWnd, m_middleWin,
            qOverload<QString, int, int>(&MiddleWin::showMiddleContent));
    connect(view, &ProjectTreeView::removeMiddleWnd, m_middleWin, &MiddleWin::removeMiddleContent);
    connect(view, &ProjectTreeView::renameMiddleWnd, m_middleWin, &MiddleWin::renameMiddleWndTitle);
    connect(view, &ProjectTreeView::sigCopyProgram, m_middleWin, &MiddleWin::onCopyProgram);
    connect(view, &ProjectTreeView::editPropertyBlockData, m_middleWin,
            &MiddleWin::editPropertyBlockDataSlot);
    connect(view, &ProjectTreeView::showSFCBlockList, m_middleWin,
            &MiddleWin::showSFCBlockListSlot);
    connect(view, &ProjectTreeView::sigExportProgram, m_middleWin, &MiddleWin::onExportProgram);
    connect(view, &ProjectTreeView::sigImportProgram, m_middleWin, &MiddleWin::onImportProgram);
    connect(view, &ProjectTreeView::showCommunicateConfigDlg, this,
            &MainWindow::showCommunicateConfigDlgSlot);
    connect(view, &ProjectTreeView::showSystemParameterDlg, this,
            &MainWindow::showSystemParameterSlot);
    connect(view, &ProjectTreeView::showModuleConfigDlg, this,
            &MainWindow::showModuleConfigDlgSlot);
    connect(view, &ProjectTreeView::showEtherCatConfigDlg, this,
            &MainWindow::showEtherCatConfigDlgSlot);
    connect(view, &ProjectTreeView::showAxisConfigDlg, this, &MainWindow::showAxisConfigDlgSlot);
    rightButtonMenu *menu = view->rightMenu();
    connect(menu, &rightButtonMenu::sigAddAxis, this, &MainWindow::onAddAxis);
    connect(menu, &rightButtonMenu::sigRestorAxis, this, &MainWindow::onRestorAxis);
    connect(menu, &rightButtonMenu::sigCopyAxis, this, &MainWindow::onCopyAxis);
    connect(menu, &rightButtonMenu::sigPasteAxis, this, &MainWindow::onPasteAxis);
    connect(menu, &rightButtonMenu::sigRemoveAxis, this, &MainWindow::onRemoveAxis);
    connect(menu, &rightButtonMenu::sigResourceUsage, this, &MainWindow::showResourceUsageSlot);
    connect(view, &ProjectTreeView::showNewFeaturesDlg, this, &MainWindow::showNewFeaturesSlot);
    connectTableCommands();
    m_middleWin->setProjectTreeView(view);
    view->rightMenu()->setNewBlockCheck([this] { return m_middleWin->canAddNewBlock(); });
    view->rightMenu()->setDialogParent(this);
    view->rightMenu()->setUserSymbolTablesQuery(
        [this] { return m_middleWin->hasSeveralUserSymbolTables(); });
    view->rightMenu()->setLockStateQuery([this](int kind, const QString &name) {
        return m_middleWin->getWndLockState(WND_TYPE(kind), name);
    });
    view->rightMenu()->setLockStateSetter([this](int kind, const QString &name, int state) {
        if (ProgramWndOps *ops = programOps(m_middleWin->findWnd(kind, name)))
            ops->setLockState(state);
    });
    connect(m_middleWin, &MiddleWin::sigMiddleWndChange, view,
            [view](WND_TYPE type, int mode, const QString &name) {
                view->setItemSeled(type, mode, name);
            });
    connect(m_middleWin, &MiddleWin::extensionModuleModified, view,
            &ProjectTreeView::extensionModuleModified);
}

// Setting > Option, filled with the settings in use; Confirm applies its changes through
// switchLanguage, applyNormalFont and applyProgramDisplay.
void MainWindow::registerOptionDialog()
{
    m_actionSetting.setOptionDialogFactory([](QWidget *parent) -> QDialog * {
        auto *dlg = new optionSetDlg(parent);
        dlg->setLanguage(theApp::language() == 1 ? QStringLiteral("Chinese")
                                                 : QStringLiteral("English"));
        if (const AppSettings *s = theApp::settings()) {
            QString size, style, regStyle, regSize, noteStyle, noteSize;
            int width = 0, height = 0;
            s->normalFont(size, style);
            s->programDisplaySettings(width, height, regStyle, regSize, noteStyle, noteSize);
            dlg->setNormalFont(size, style);
            dlg->setEditorSettings(width, height, regStyle, regSize, noteStyle, noteSize);
        }
        return dlg;
    });
}

// The release notes are built once and keep their expanded builds between openings.
void MainWindow::showNewFeaturesSlot()
{
    if (!m_newFeaturesDlg)
        m_newFeaturesDlg = new NewFeaturesDlg(this);
    tv::ui::execDialog(m_newFeaturesDlg);
}

// ---- the services the project save uses

void MainWindow::getProgramNames(QStringList &names)
{
    m_projectTreeDock->getTreeView()->getProgramNames(names);
}

void MainWindow::getSubroutineNames(QStringList &names)
{
    for (QStandardItem *item : m_projectTreeDock->getTreeView()->getSubroutineItems())
        names << item->text();
}

void MainWindow::getFunctionBlockNames(QStringList &names)
{
    for (QStandardItem *item : m_projectTreeDock->getTreeView()->getFunctionBlockItems())
        names << item->text();
}

void MainWindow::getFbParamTable(const QString &fbName, QStringList &rows) const
{
    m_middleWin->getFbParamTable(fbName, rows);
}

void MainWindow::getProgramFileNames(QStringList &names)
{
    m_projectTreeDock->getTreeView()->getProgramFileNames(names);
}

void MainWindow::getMainChildNames(QStringList &names)
{
    m_projectTreeDock->getTreeView()->getMainChildNames(names);
}

void MainWindow::getMonitorTableNames(QStringList &names)
{
    m_projectTreeDock->getTreeView()->getMonitorTableNames(names);
}

void MainWindow::getSymbolTableNames(QStringList &names)
{
    m_projectTreeDock->getTreeView()->getSymbolTableNames(names);
}

void MainWindow::getCamTableNames(QStringList &names)
{
    m_projectTreeDock->getTreeView()->getCamTableNames(names);
}

void MainWindow::getAxisNames(QStringList &names)
{
    m_projectTreeDock->getTreeView()->getAxisNames(names);
}

void MainWindow::getWndLockStates(int windowKind, QStringList &states)
{
    // The index writes the states beside the tree's names, so they follow those names.
    QStringList names;
    getProgramNames(names);
    m_middleWin->getWndLockStates(windowKind, names, states);
}

bool MainWindow::saveElementWindow(int windowKind, const QString &name, const QString &folder)
{
    return m_middleWin->saveWnd(windowKind, name, folder);
}

bool MainWindow::saveSectionFiles(const QString &folder)
{
    // The settings dialogs write their section files here once they exist; until
    // then the files the project came with are carried over with the elements.
    if (!m_middleWin->carryElementFiles(folder))
        return false;
    specificPLC *plc = specificPLC::instance();
    if (!plc)
        return true;
    // The settings dialogs write their own files; both exist while a project is shown.
    if (m_systemParameterDlg && m_moduleConfigDlg) {
        if (!m_systemParameterDlg->saveSycFile(folder) || !m_moduleConfigDlg->saveSycFile(folder))
            return false;
    } else {
        const project *p = project::instance();
        QString error;
        if (!plc->saveParameterSections(folder, p ? p->password() : QString(), &error)) {
            SPDLOG_ERROR("{}", error.toStdString());
            return false;
        }
    }
    if (m_axisConfigDlg && !m_axisConfigDlg->saveSycFile(folder))
        return false;
    if (!m_monitorDock->saveToFile(folder))
        return false;
    return plc->saveSystemParameterFile(folder);
}

bool MainWindow::compileCurrentWindow(const QString &path)
{
    return m_middleWin->compileCurrentWnd(path);
}

QString MainWindow::symbolToAddress(const QString &text) const
{
    return m_middleWin ? m_middleWin->symbolToAddress(text) : QString();
}

QString MainWindow::addressToSymbol(const QString &address, const QString &scope) const
{
    return m_middleWin ? m_middleWin->addressToSymbol(address, scope) : QString();
}

int MainWindow::getCurrentWndType() const
{
    return m_middleWin->getCurrentWndType();
}

bool MainWindow::checkPrograms()
{
    const project *p = project::instance();
    if (p && p->codeMode() == 2)
        return m_middleWin->sfcCheck();
    return m_middleWin->checkAllPrograms();
}

void MainWindow::projectTypeModify()
{
    const project *p = project::instance();
    if (!p)
        return;
    // An SFC project is one program: the user agrees to the merge before it is made.
    QStringList programs;
    if (ProjectTreeView *tree = m_projectTreeDock->getTreeView(); tree && p->codeMode() != 2)
        tree->getProgramNames(programs);
    if (programs.size() > 1 &&
        tv::ui::question(this, QObject::tr("Project Type Modify"),
                         QObject::tr("The programs %1 become one SFC program MAIN. Change the "
                                     "project type?")
                             .arg(programs.join(QStringLiteral(", "))),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    m_outputDock->showMessages(
        true, {QObject::tr("------------ Tolvex : Project(%1) Convert message ------------")
                   .arg(p->name()),
               QObject::tr("Start conversion...")});
    QStringList blocks;
    if (!checkPrograms() || !m_middleWin->convertProjectType(blocks)) {
        m_outputDock->appendMessage(QObject::tr("Convert failed ."));
        m_outputDock->showLatest();
        return;
    }
    // Back to ladder the area laid out the tree's programs with their windows.
    if (ProjectTreeView *tree = m_projectTreeDock->getTreeView(); tree && p->codeMode() == 2)
        tree->resetProgramItems(blocks);
    m_menuFile->setSaveEnabled(true);
    m_outputDock->appendMessage(QObject::tr("Convert succeed ."));
    m_outputDock->showLatest();
}

bool MainWindow::checkCurrentProgram()
{
    const project *p = project::instance();
    if (p && p->codeMode() == 2)
        return m_middleWin->sfcCheckCurrent();
    const QMdiSubWindow *current = m_middleWin->currentSubWindow();
    return current && m_middleWin->checkProgram(current->windowTitle());
}

void MainWindow::connectPlcRequests()
{
    m_actionPLC.setMainWindow(this);
    // Every PLC request's dialog, registered once.
    PlcDialogFactory &dialogs = m_actionPLC.dialogFactory();
    dialogs.registerWriteDialog<MenuPLCWriteDialog>();
    dialogs.registerReadDialog<readProjectDlg>();
    dialogs.registerVerifyDialog<verifyProjectDlg>();
    auto *results = new verifyResultDlg(tr("Last Verify result"), this);
    m_verifyResultDlg = results;
    m_verifyResults = std::make_unique<PlcVerifyResultDialogAdapter<verifyResultDlg>>(results);
    dialogs.registerVerifyResult(m_verifyResults.get());
    using M = PlcDialogFactory::Modal;
    dialogs.registerModal(M::PasswordLogin, [](QWidget *p) { return new PLCPassWordLogin(p); });
    dialogs.registerModal(M::PasswordLoginOld,
                          [](QWidget *p) { return new PLCPassWordLoginOld(p); });
    dialogs.registerModal(M::PasswordClearOld,
                          [](QWidget *p) { return new PLCPassWordClearOld(p); });
    dialogs.registerPasswordClearHandler([](QWidget *p) { return new checkPwdHandle(p); });
    dialogs.registerModal(M::Clock, [](QWidget *p) { return new clockDlg(p); });
    dialogs.registerModal(M::Storage, [](QWidget *p) { return new PLCStorageOperationDlg(p); });
    // The administration requests: information, warm start, firmware, clearance; the
    // board information is built but never offered.
    dialogs.registerLookMessageDialog<lookMessageDlg>();
    dialogs.registerBoardInfoDialog<BDBoardInfoDlg>();
    dialogs.registerModal(M::WarmStart, [](QWidget *p) { return new WarmStartDlg(p); });
    dialogs.registerModal(M::Recover, [](QWidget *p) { return new PLCRecoverDlg(p); });
    dialogs.registerFirmware([](const QByteArray &header, const QString &body, QWidget *p) {
        return new updateRomDlg(header, body, p);
    });
    // The write dialog restarts the controller after new IP settings; the next
    // connection goes to the new address.
    TransferSources sources;
    sources.applyPlcIp = [this] { applyPlcIpToCommConfig(); };
    // The notes of the local symbol tables go down as the controller's annotations.
    sources.localSymbols = [this](QStringList &notes, QStringList &addresses) {
        m_middleWin->collectLocalSymbols(notes, addresses);
    };
    // The project's module records, slot 1 first, each with the words in use.
    sources.moduleRecords = [this] {
        QList<MenuPLCWriteImages::ModuleRecord> out;
        QList<paramsections::ModuleRecord> records;
        if (m_moduleConfigDlg)
            m_moduleConfigDlg->appendModuleRecords(records);
        for (const paramsections::ModuleRecord &r : qAsConst(records)) {
            MenuPLCWriteImages::ModuleRecord record;
            record.first = r.type;
            for (int i = 0; i < qBound(0, r.count, paramsections::kModuleWords); ++i)
                record.values << r.words[size_t(i)];
            out << record;
        }
        return out;
    };
    // The data block window's rows: runs with their words down, register ranges up.
    sources.dataBlocks = [this] {
        QList<MenuPLCWriteImages::DataBlockRecord> out;
        QList<DataBlockRecord> runs;
        bool guarded = false;
        m_middleWin->buildDataBlockDownload(runs, guarded);
        for (const DataBlockRecord &r : qAsConst(runs))
            out.append({r.device, r.first, r.last, r.values});
        return out;
    };
    sources.refusedDataBlockRows = [this] { return m_middleWin->refusedDataBlockRows(); };
    sources.dataBlockRanges = [this] {
        QList<DataBlockReadRange> out;
        QList<DataBlockRange> ranges;
        m_middleWin->loadDataBlockUpload(ranges, nullptr);
        for (const DataBlockRange &r : qAsConst(ranges))
            out.append({r.device, r.first, r.last});
        return out;
    };
    // The CAM table windows' download lists, and their sampled length check.
    sources.camTables = [this] {
        QStringList properties, nodes, tappets;
        m_middleWin->getCamDownloadData(properties, nodes, tappets);
        return camTablesFromLists(properties, nodes, tappets);
    };
    sources.camLengthCheck = [this](QString &failed, QString &why) {
        return m_middleWin->checkCamTables(failed, &why);
    };
    // The axes go down in their declaration order.
    sources.axisRecords = [this] {
        QList<MenuPLCWriteImages::AxisRecord> out;
        QList<AxisRecord> axes;
        if (m_axisConfigDlg)
            m_axisConfigDlg->axisRecords(axes);
        for (const AxisRecord &a : qAsConst(axes)) {
            MenuPLCWriteImages::AxisRecord r;
            r.ints1[0] = a.axisNumber;
            r.ints1[1] = a.pulsesPerRevolution;
            r.value = a.distancePerRevolution;
            const qint32 ints[8] = {a.maxSpeed,
                                    a.maxAcceleration,
                                    a.maxDeceleration,
                                    a.maxJerk,
                                    a.maxRotationPosition,
                                    a.minRotationPosition,
                                    a.forwardLimitDevice,
                                    a.reverseLimitDevice};
            std::copy(std::begin(ints), std::end(ints), r.ints2);
            const bool flags[7] = {a.isRealAxis,
                                   a.isRotationAxis,
                                   a.isSCurve,
                                   a.forwardLimitInverted,
                                   a.reverseLimitInverted,
                                   a.originSignalInverted,
                                   a.nearPointSignalInverted};
            std::copy(std::begin(flags), std::end(flags), r.flags);
            const qint32 tail[5] = {a.originReturnMode, a.originReturnFirstSpeed,
                                    a.originReturnSecondSpeed, a.originReturnAcceleration,
                                    a.originEncoderValue};
            std::copy(std::begin(tail), std::end(tail), r.ints3);
            r.lastFlag = a.targetArrivalSignalValid;
            out << r;
        }
        return out;
    };
    setTransferSources(sources);
    connect(&m_actionPLC, &ActionPLC::monitorOnline, m_middleWin, &MiddleWin::enterOrLeaveMonitor);
    connect(&m_actionPLC, &ActionPLC::newProject, &m_actionFile, &ActionFile::newActionSlot);
    // The tree's "Export Machine Code" (QV20 projects).
    connect(m_projectTreeDock->getTreeView()->rightMenu(),
            &rightButtonMenu::sigExportProgramMachineCode, &m_actionPLC,
            &ActionPLC::onExportProgramMachineCode);
    // A dialog kind registered later brings its entries: the menu and its sub-menus show
    // only what is offered.
    auto refresh = [this] {
        m_menuPlc->verifyMenu()->menuAction()->setVisible(hasVisibleEntry(m_menuPlc->verifyMenu()));
        m_menuPlc->passwordMenu()->menuAction()->setVisible(
            hasVisibleEntry(m_menuPlc->passwordMenu()));
        m_menuPlc->setMenuVisible(m_projectShown);
    };
    connect(&m_actionPLC, &ActionPLC::offeredRequestsChanged, this, refresh);
    refresh();
}

void MainWindow::loadUploadedPrograms(const QStringList &lines, const QStringList &,
                                      const QStringList &addressNotes)
{
    const project *p = project::instance();
    if (p && p->codeMode() == 2) {
        m_middleWin->loadUploadedSfcBlocks(lines);
        setProjectModified();
    } else if (specificPLC::instance() && isRZ50Series() &&
               m_middleWin->findWnd(tv::wndkinds::kindWith(WndNetworks), QStringLiteral("MAIN"))) {
        // Function-block windows only where the project holds its programs as such.
        m_middleWin->loadUploadedProgramsWithFb(lines);
    } else {
        m_middleWin->loadUploadedPrograms(lines);
        m_menuFile->setPasswordActionEnabled(true);
    }
    // The controller's annotations, device and note in turn, land in the first symbol
    // table.
    if (auto *symbols = dynamic_cast<SymbolWndOps *>(m_middleWin->getFirstSymbolWnd()))
        for (int i = 1; i < addressNotes.size(); i += 2)
            symbols->setAddressNote(addressNotes.at(i - 1), addressNotes.at(i));
}

void MainWindow::applyPlcIpToCommConfig()
{
    const specificPLC *plc = specificPLC::instance();
    if (!plc)
        return;
    QStringList settings;
    plc->getIPAddress1(settings);
    if (settings.isEmpty() || !isDottedQuad(settings.first()))
        return;
    m_commConfigDlg->setIpRange(settings.first());
    const communication *link = communication::instance();
    if (link && link->linkType() == kEthernetLink)
        setCommStatusText(settings.first());
}
