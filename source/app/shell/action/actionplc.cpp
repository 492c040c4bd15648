/*
 * Carries out the PLC menu: compiling, run and stop, writing, exporting, reading and verifying
 * programs, and the smaller controller requests. Most requests follow one path: check the project
 * and the link, test the connection, then run a dialog obtained from the m_dialogs factory and
 * report in the output dock. A write compiles first, then links all programs into one listing for
 * the dialog. A read goes the other way, from the upload result file into the open project. Write,
 * export, run and stop pause monitoring and bring it back through scope guards.
 */
#include "resourceicon.h"
#include "actionplc.h"

#include "actionfile.h"

#include "axisrecord.h"

#include "commandregistry.h"
#include "commconfigdlg.h"

#include "commonfunctions.h"
#include "communication.h"
#include "firmwareimage.h"
#include "globalstate.h"
#include "machinecode.h"
#include "machinecodeexport.h"
#include "mainwindow.h"
#include "menufile.h"
#include "mdiwindowbase.h"
#include "middlewin.h"
#include "outputdock.h"
#include "plc.h"
#include "plcclockjob.h"
#include "plclinking.h"
#include "project.h"
#include "registerofplc.h"
#include "scramble.h"
#include "systemparameterdlg.h"
#include "constantpool.h"
#include "uploadresult.h"
#include "uploadsections.h"
#include "userinteraction.h"
#include "vl408/vl408types.h"
#include "waitprogress.h"

#include <QAction>
#include <QBuffer>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QScopeGuard>

#include <spdlog/spdlog.h>

#include <memory>
#include <stdexcept>

// The selection last used for a write or an export, shared by both and offered again in the next
// dialog. It is static, so it lasts as long as the program runs.
int ActionPLC::lastWriteSelectionMode = 0;

namespace {

using UI = tv::UserInteraction;

// The value of linkType() that runOrStop treats as Ethernet.
constexpr int kEthernetLink = 4;
// Far above any controller's firmware image; a larger file is not read into memory.
constexpr qint64 kMaxFirmwareFile = 64 * 1024 * 1024;

// The group becomes the parent and owner of the action. Icon and shortcut are both optional; null
// leaves them out.
QAction *make(QObject *group, const char *icon, const char *shortcut)
{
    auto *a = new QAction(group);
    if (icon)
        a->setIcon(tv::resourceIcon(QStringLiteral(":/images/%1.png").arg(QLatin1String(icon))));
    if (shortcut)
        a->setShortcut(QKeySequence(QString::fromLatin1(shortcut), QKeySequence::PortableText));
    return a;
}

// Keeps the controller's serial and Ethernet settings of an upload until the whole file
// has been read, so that a damaged file changes nothing.
class HeldSettingsSink : public UploadSectionSink
{
public:
    // Each communication setting is stored as a closure with its own copy of the arguments.
    // applyTo replays the closures later in the order they arrived, so the real sink sees the same
    // sequence of calls as if it had been filled directly.
    void setComModbus(int port, const ModbusComConfig &config) override
    {
        m_calls.push_back([=](UploadSectionSink &s) { s.setComModbus(port, config); });
    }
    void setComRS2(int port, const RS2ComConfig &config) override
    {
        m_calls.push_back([=](UploadSectionSink &s) { s.setComRS2(port, config); });
    }
    void setComNone(int port) override
    {
        m_calls.push_back([=](UploadSectionSink &s) { s.setComNone(port); });
    }
    void setComRtuList(int port, const QList<ModbusRtuItem> &rows) override
    {
        m_calls.push_back([=](UploadSectionSink &s) { s.setComRtuList(port, rows); });
    }
    void setProtocolConnections(int port, const ProtocolConnections &counts,
                                const QList<ModbusInfo> &rows) override
    {
        m_calls.push_back(
            [=](UploadSectionSink &s) { s.setProtocolConnections(port, counts, rows); });
    }
    // The data block values go to the data block window once the whole file was read.
    void setDataBlocks(const QList<UploadedDataBlock> &singles,
                       const QList<UploadedDataBlock> &ranges) override
    {
        m_singles = singles;
        m_ranges = ranges;
    }
    // The cam tables replace the project's once the whole file was read.
    void setCamTables(const QList<UploadedCamProperty> &properties,
                      const QList<QList<UploadedCamNode>> &nodes,
                      const QList<QList<UploadedCamTappet>> &tappets) override
    {
        m_camProperties = properties;
        m_camNodes = nodes;
        m_camTappets = tappets;
    }
    void applyCamTables(MiddleWin *area) const
    {
        // An upload without cam properties leaves the project's cam tables as they are.
        if (area && !m_camProperties.isEmpty())
            area->loadUploadedCamTables(m_camProperties, m_camNodes, m_camTappets);
    }
    // The axes replace the axis dialog's once the whole file was read.
    void setAxisRecords(const QList<UploadedAxisRecord> &records) override
    {
        m_axes = records;
        // Tells an upload that had an axis section with no records from one that had no such
        // section. The first replaces the axes with an empty list, the second changes nothing.
        m_hasAxes = true;
    }
    void applyAxisRecords(MainWindow *window) const
    {
        if (!window || !m_hasAxes)
            return;
        QList<AxisRecord> axes;
        for (const UploadedAxisRecord &u : m_axes) {
            AxisRecord a;
            a.axisNumber = u.axisNo;
            a.pulsesPerRevolution = u.value1;
            a.distancePerRevolution = u.value2;
            // The uploaded values carry no names, so the position decides the field: values[0]
            // becomes maxSpeed, values[4] maxRotationPosition and values[5] minRotationPosition.
            // The order of this array must not change on its own.
            qint32 *ints[8] = {&a.maxSpeed,
                               &a.maxAcceleration,
                               &a.maxDeceleration,
                               &a.maxJerk,
                               &a.maxRotationPosition,
                               &a.minRotationPosition,
                               &a.forwardLimitDevice,
                               &a.reverseLimitDevice};
            for (int i = 0; i < 8; ++i)
                *ints[i] = u.values[i];
            // Mapped by position as well; flags[2], for example, becomes isSCurve. The last flag
            // of the record is kept apart and assigned below as targetArrivalSignalValid.
            bool *flags[7] = {&a.isRealAxis,
                              &a.isRotationAxis,
                              &a.isSCurve,
                              &a.forwardLimitInverted,
                              &a.reverseLimitInverted,
                              &a.originSignalInverted,
                              &a.nearPointSignalInverted};
            for (int i = 0; i < 7; ++i)
                *flags[i] = u.flags[i];
            // The five origin return values close the record, again in fixed order from tail[0] to
            // tail[4].
            qint32 *tail[5] = {&a.originReturnMode, &a.originReturnFirstSpeed,
                               &a.originReturnSecondSpeed, &a.originReturnAcceleration,
                               &a.originEncoderValue};
            for (int i = 0; i < 5; ++i)
                *tail[i] = u.tail[i];
            a.targetArrivalSignalValid = u.lastFlag;
            axes << a;
        }
        window->setUploadedAxisRecords(axes);
    }
    void applyTo(UploadSectionSink &sink) const
    {
        // Call this only after the upload was read successfully. It leaves the stored calls in
        // place and does not cover data blocks, cam tables or axes, which have their own apply
        // methods.
        for (const auto &call : m_calls)
            call(sink);
    }
    void applyDataBlocks(MiddleWin *area) const
    {
        // With neither single values nor ranges in the upload, the data block window keeps its
        // contents.
        if (!area || (m_singles.isEmpty() && m_ranges.isEmpty()))
            return;
        const auto records = [](const QList<UploadedDataBlock> &blocks) {
            QList<DataBlockRecord> out;
            // The braces fill DataBlockRecord by member order: name, first, last, values.
            for (const UploadedDataBlock &b : blocks)
                out.append({b.name, b.first, b.last, b.values});
            return out;
        };
        area->dataBlockExchange(records(m_singles), records(m_ranges));
    }

private:
    std::vector<std::function<void(UploadSectionSink &)>> m_calls;
    QList<UploadedDataBlock> m_singles;
    QList<UploadedDataBlock> m_ranges;
    QList<UploadedCamProperty> m_camProperties;
    QList<QList<UploadedCamNode>> m_camNodes;
    QList<QList<UploadedCamTappet>> m_camTappets;
    QList<UploadedAxisRecord> m_axes;
    bool m_hasAxes = false;
};

// True for windows that can show code or a chart. Compile uses it to ignore the command while some
// other kind of window is active.
bool isProgramWindowKind(int kind)
{
    return (tv::wndkinds::caps(kind) & (WndCodeModes | WndChart)) != 0;
}

} // namespace

ActionPLC::ActionPLC(QObject *parent)
    : QObject(parent)
{
    writeAction = make(this, "PLC_DownLoad", "F8");
    readAction = make(this, "PLC_UpLoad", "F9");
    compileAllAction = make(this, "PLC_AllCompile", "Ctrl+F7");
    compileAction = make(this, "PLC_Compile", "F7");
    runAction = make(this, "PLC_Run", nullptr);
    stopAction = make(this, "PLC_Stop", nullptr);
    verifyAction = make(this, nullptr, nullptr);
    verifyResultAction = make(this, nullptr, nullptr);
    onlineModificationAction = make(this, "PLC_OnlineModification", nullptr);
    // Enabled and visible are separate here: this action, Warm Start and Recover start disabled,
    // and showOfferedRequests changes only what is visible.
    onlineModificationAction->setEnabled(false);
    cleanStorageAction = make(this, "PLC_CleanStorage", nullptr);
    setTimeAction = make(this, "PLC_TimeSet", nullptr);
    lookMessageAction = make(this, "PLC_LookMessage", nullptr);
    warmStartAction = make(this, "PLC_ResetDevice", nullptr);
    warmStartAction->setEnabled(false);
    boardInfoAction = make(this, "PLC_BDLookMessage", nullptr);
    updateRomAction = make(this, "PLC_UpGrade", nullptr);
    passwordLoginAction = make(this, nullptr, nullptr);
    passwordClearAction = make(this, nullptr, nullptr);
    recoverAction = make(this, "PLC_Recover", nullptr);
    recoverAction->setEnabled(false);

    // These connections are resolved by name at run time. A renamed slot still compiles but leaves
    // its menu entry dead, so the strings have to be changed with it.
    connect(writeAction, SIGNAL(triggered()), this, SLOT(writeProgramActionSlot()));
    connect(readAction, SIGNAL(triggered()), this, SLOT(readProgramActionSlot()));
    connect(compileAllAction, SIGNAL(triggered()), this, SLOT(compileAllActionSlot()));
    connect(compileAction, SIGNAL(triggered()), this, SLOT(compileActionSlot()));
    connect(runAction, SIGNAL(triggered()), this, SLOT(runActionSlot()));
    connect(stopAction, SIGNAL(triggered()), this, SLOT(stopActionSlot()));
    connect(verifyAction, SIGNAL(triggered()), this, SLOT(verifyActionSlot()));
    connect(verifyResultAction, SIGNAL(triggered()), this, SLOT(verifyResultActionSlot()));
    connect(cleanStorageAction, SIGNAL(triggered()), this, SLOT(cleanupPLCStorageActionSlot()));
    connect(setTimeAction, SIGNAL(triggered()), this, SLOT(PLCTimeSet()));
    connect(lookMessageAction, SIGNAL(triggered()), this, SLOT(lookMessage()));
    connect(warmStartAction, SIGNAL(triggered()), this, SLOT(resetDevice()));
    connect(boardInfoAction, SIGNAL(triggered()), this, SLOT(BDBoardInfoSlot()));
    connect(updateRomAction, SIGNAL(triggered()), this, SLOT(PLCUpdateROMSlot()));
    connect(passwordLoginAction, SIGNAL(triggered()), this, SLOT(PLCPasswordLoginOrModify()));
    connect(passwordClearAction, SIGNAL(triggered()), this, SLOT(PLCPasswordClear()));
    connect(recoverAction, SIGNAL(triggered()), this, SLOT(PLCRecover()));

    // Dialogs can be supplied after construction, so every change in the factory updates the menu
    // entries. The direct call below sets the state for what is there now.
    m_dialogs.setChangedHandler([this] { showOfferedRequests(); });
    showOfferedRequests();
}

void ActionPLC::registerCommands(CommandRegistry &registry) const
{
    // The ids are the link between the registry and these actions; each pair stands on its own, so
    // the order of the table does not tie an id to its action.
    const std::pair<const char *, QAction *> table[] = {
        {"plc.write", writeAction},
        {"plc.read", readAction},
        {"plc.verify", verifyAction},
        {"plc.verifyResult", verifyResultAction},
        {"plc.compileAll", compileAllAction},
        {"plc.run", runAction},
        {"plc.stop", stopAction},
        {"plc.compile", compileAction},
        {"plc.onlineModification", onlineModificationAction},
        {"plc.cleanStorage", cleanStorageAction},
        {"plc.setTime", setTimeAction},
        {"plc.boardInfo", boardInfoAction},
        {"plc.lookMessage", lookMessageAction},
        {"plc.warmStart", warmStartAction},
        {"plc.updateRom", updateRomAction},
        {"plc.passwordLogin", passwordLoginAction},
        {"plc.passwordClear", passwordClearAction},
        {"plc.recover", recoverAction},
    };
    for (const auto &[id, action] : table)
        registry.add(QLatin1String(id), action);
}

void ActionPLC::setMainWindow(MainWindow *window)
{
    m_window = window;
}

void ActionPLC::showOfferedRequests()
{
    using M = PlcDialogFactory::Modal;
    const PlcDialogFactory &f = m_dialogs;
    // Compile, Compile All, Run and Stop need no dialog of their own.
    for (QAction *a : {compileAction, compileAllAction, runAction, stopAction})
        a->setVisible(true);
    writeAction->setVisible(f.hasWrite());
    readAction->setVisible(f.hasRead());
    // Verify needs two dialogs, one to choose the scope and one to show the outcome, so it is
    // offered only when both exist.
    verifyAction->setVisible(f.hasVerify() && f.hasVerifyResult());
    verifyResultAction->setVisible(f.hasVerifyResult());
    cleanStorageAction->setVisible(f.hasModal(M::Storage));
    setTimeAction->setVisible(f.hasModal(M::Clock));
    warmStartAction->setVisible(f.hasModal(M::WarmStart));
    recoverAction->setVisible(f.hasModal(M::Recover));
    // Which login dialog is needed is known only after the connection test has shown the firmware
    // generation, so both must be available beforehand.
    passwordLoginAction->setVisible(f.hasModal(M::PasswordLogin) &&
                                    f.hasModal(M::PasswordLoginOld));
    // The same holds for clearing: older firmware uses the dialog, newer firmware the handler.
    passwordClearAction->setVisible(f.hasModal(M::PasswordClearOld) && f.hasPasswordClearHandler());
    updateRomAction->setVisible(f.hasFirmware());
    lookMessageAction->setVisible(f.hasLookMessage());
    // Online modification has no entry, and the board information is never offered
    // (its request is built all the same).
    onlineModificationAction->setVisible(false);
    boardInfoAction->setVisible(false);
    // Sent last, so that listeners find every visibility already settled.
    emit offeredRequestsChanged();
}

// ---- compile

void ActionPLC::startCompileOutput(const QString &header)
{
    // The header must contain %1 for the project name, which is empty without a project. m_window
    // is used unchecked, so callers test it first.
    const project *p = project::instance();
    m_window->outputDock()->showMessages(
        true, {header.arg(p ? p->name() : QString()), QObject::tr("Start compile...")});
}

void ActionPLC::compileAllActionSlot()
{
    project *p = project::instance();
    if (!p || !m_window)
        return;
    startCompileOutput(
        QObject::tr("------------ Tolvex : Project(%1) Compile message ------------"));
    OutputDock *out = m_window->outputDock();
    // Created before the check so that it covers the whole run and can afterwards tell whether the
    // user cancelled.
    tv::GuiWorkProgress work(QObject::tr("Compiling programs ..."));
    const bool ok = m_window->checkPrograms();
    if (work.wasCancelled()) {
        // Part of the programs were checked: no result, and the project is not saved.
        out->appendMessage(QObject::tr("Compile cancelled ."));
        out->showLatest();
        return;
    }
    out->appendMessage(ok ? QObject::tr("Compile succeed .") : QObject::tr("Compile failed ."));
    out->showLatest();
    // The project is saved after a failed compile too; only a cancelled one returns before this
    // point.
    saveAfterWork();
}

void ActionPLC::saveAfterWork()
{
    // File > Save's own: a file changed on disk is not replaced unasked, and a save that
    // fails is told. A project without a file is left for the user to save.
    const project *p = project::instance();
    if (p && !p->projectDir().isEmpty())
        m_window->actionFile()->saveProject();
}

void ActionPLC::compileActionSlot()
{
    if (!project::instance() || !m_window)
        return;
    // Only a window that holds a program can be compiled. In any other window the key does nothing
    // and the output stays untouched.
    if (!isProgramWindowKind(m_window->middleWin()->getCurrentWndType()))
        return;
    startCompileOutput(
        QObject::tr("------------ Tolvex : Project(%1) Compile message ------------"));
    OutputDock *out = m_window->outputDock();
    // Checks the current program alone and, unlike Compile All, saves nothing afterwards.
    const bool ok = m_window->checkCurrentProgram();
    out->appendMessage(ok ? QObject::tr("Compile succeed .") : QObject::tr("Compile failed ."));
    out->showLatest();
}

// ---- run and stop

void ActionPLC::runActionSlot()
{
    runOrStop(true);
}

void ActionPLC::stopActionSlot()
{
    runOrStop(false);
}

void ActionPLC::runOrStop(bool run)
{
    // No is the preset answer, so a hasty Enter does not change the state of the machine.
    const int answer = tv::ui::warning(m_window, QObject::tr("Tip"),
                                       run ? QObject::tr("Perform the Run operations?")
                                           : QObject::tr("Perform the Stop operations?"),
                                       UI::Yes | UI::No, UI::No);
    if (answer != UI::Yes)
        return;
    communication *link = communication::instance();
    specificPLC *plc = specificPLC::instance();
    if (!link || !plc)
        return;
    // Taken before the thread is stopped, because the guard below must act on the state at the
    // start and not on what the command leaves behind.
    const bool monitoring = isMonitoring();
    if (monitoring)
        link->stopThread();
    // Monitoring comes back however the command ends, a refused connection test included.
    const auto resume = qScopeGuard([&] {
        if (!monitoring)
            return;
        // The link may still be busy with the last command. Monitoring starts only after the wait
        // has ended, so that the two do not overlap.
        link->wait();
        // After a Stop request over Ethernet the monitor addresses are refreshed before monitoring
        // starts again. Run and the other link types go straight on.
        if (!run && link->linkType() == kEthernetLink)
            plc->refreshMonitorAddr();
        link->monitorOnLine();
    });
    if (!link->testConnection())
        return;
    // A controller already in the wanted state gets no command.
    const bool running = plc->isPLCRun();
    if (run && !running)
        link->runPLC();
    else if (!run && running)
        link->stopPLC();
}

// ---- write, export

void ActionPLC::stopMonitoringExchange()
{
    // Does something only when the link thread runs and monitoring is on. Each caller pairs it
    // with a scope guard on resumeMonitoring, so later returns need no code of their own.
    communication *link = communication::instance();
    if (link && link->isRunning() && isMonitoring()) {
        link->stopThread();
        m_window->middleWin()->stopAllMonitor();
    }
}

void ActionPLC::resumeMonitoring()
{
    // Asks for monitoring only when it is still switched on and no link thread is running. Calling
    // it when nothing was stopped therefore changes nothing.
    const communication *link = communication::instance();
    if ((!link || !link->isRunning()) && isMonitoring())
        emit monitorOnline(true);
}

bool ActionPLC::buildLinkedListing(QStringList &listing, int &programSize)
{
    QStringList combined;
    // The size starts at zero here and is handed by reference to the calls that collect program
    // text, so the caller's earlier value never counts.
    programSize = 0;
    m_window->middleWin()->getAllProgramStl(combined, programSize);
    // Errors go to the Information Output.
    OutputDock *output = m_window->outputDock();
    // The linker reports each error through this callback. Callers can therefore just return on
    // failure, as the reason already stands in the output dock.
    ProjectLinkingContext context([output](const QString &line) {
        if (!output)
            return;
        output->appendError(line);
        output->showLatest();
    });
    const project *p = project::instance();
    // Mode 2 takes the SFC path, where function blocks are collected separately and linked with
    // the chart. Every other mode, and a missing project, uses the plain program listing.
    if (p && p->codeMode() == 2) {
        // The chart's steps may call the project's function blocks: they go with it.
        QStringList blocks;
        m_window->middleWin()->getSfcFunctionBlockStl(blocks, programSize);
        return linkSfcProgramListing(combined, blocks, isRZ50Series(), context, listing);
    }
    return linkProgramListing(combined, isRZ50Series(), context, listing);
}

// Shared by write and export so that both give the dialog the same listing, size, selection and
// password state before it is used.
void ActionPLC::prepareWriteDialog(PlcWriteDialog &dialog, const QStringList &listing, int size)
{
    dialog.setExtensionBlockList(listing);
    dialog.setProgramSize(size);
    dialog.applySelectionMode(lastWriteSelectionMode);
    // Without a controller model the mode stays 0 and the password empty. The dialog receives the
    // password only after scramblePassword.
    int mode = 0;
    QString password;
    if (const specificPLC *plc = specificPLC::instance())
        plc->getDownloadPassword(mode, password);
    dialog.setPasswordInfo(mode, scramblePassword(password));
}

void ActionPLC::warnCutComments(OutputDock *out)
{
    // The controller keeps 16 bytes of each comment written with the annotations.
    specificPLC *plc = specificPLC::instance();
    machineCode *generator = plc ? plc->machineCodeGenerator() : nullptr;
    if (!generator)
        return;
    QStringList notes, addresses, texts, cut;
    m_window->middleWin()->collectLocalSymbols(notes, addresses);
    // The generator runs here only to learn which comments are cut; the texts it makes are
    // dropped. The warnings do not hold up the write.
    generator->generateNoteCode(notes, addresses, texts, &cut);
    for (const QString &address : qAsConst(cut))
        out->appendMessage(
            QObject::tr("Warning: the comment of %1 is longer than 16 bytes: the controller "
                        "keeps its first 16 bytes when the annotations are written.")
                .arg(address));
}

void ActionPLC::writeProgramActionSlot()
{
    project *p = project::instance();
    if (!p || !m_window || !m_dialogs.hasWrite())
        return;
    // Monitoring and the write use the same link, so the exchange is stopped before the connection
    // is tested.
    stopMonitoringExchange();
    // Monitoring comes back however the write ends, a refused test or link included.
    const auto resume = qScopeGuard([this] { resumeMonitoring(); });
    communication *link = communication::instance();
    if (!link || !link->testConnection())
        return;
    OutputDock *out = m_window->outputDock();
    startCompileOutput(
        QObject::tr("------------ Tolvex : Project(%1) DownLoad message ------------"));
    // The programs must compile before they are linked; a failure ends the write before a dialog
    // opens, and the guard brings monitoring back.
    if (!m_window->checkPrograms()) {
        out->appendMessage(QObject::tr("Compile failed ."));
        out->showLatest();
        return;
    }
    out->appendMessage(QObject::tr("Compile succeed ."));
    warnCutComments(out);
    out->showLatest();

    QStringList listing;
    int size = 0;
    if (!buildLinkedListing(listing, size))
        return;
    if (isRZ50Series()) {
        // The constant pool of the RZ50 series is reset after linking and before the dialog is
        // created, so that this write does not begin with constants left from earlier work.
        if (specificPLC *plc = specificPLC::instance())
            if (ConstantPool *pool = plc->constantPool())
                pool->reset();
    }
    std::unique_ptr<PlcWriteDialog> dialog = m_dialogs.write(m_window);
    prepareWriteDialog(*dialog, listing, size);
    // Connected by name, so a dialog from the factory only has to declare these signals. Both
    // arrive while execDialog is running.
    connect(dialog->dialog(), SIGNAL(startWrite()), this, SLOT(startDownLoad()));
    connect(dialog->dialog(), SIGNAL(resetDeviceAfterSetIp()), this,
            SLOT(resetDeviceAfterSetIpSlot()));
    // Only the result 1 counts as a finished download. Closing or cancelling the dialog is
    // reported as failed too.
    const int result = tv::ui::execDialog(dialog->dialog());
    out->appendMessage(result == 1 ? QObject::tr("Download succeed .")
                                   : QObject::tr("Download failed ."));
    out->showLatest();
    // The selection must be read before the reset below destroys the dialog. It is kept even when
    // the download failed, so a retry starts with the same choice.
    lastWriteSelectionMode = dialog->selectionMode();
    dialog.reset();
    saveAfterWork();
}

void ActionPLC::startDownLoad()
{
    if (m_window)
        m_window->outputDock()->appendMessage(QObject::tr("Start download..."));
}

void ActionPLC::resetDeviceAfterSetIpSlot()
{
    if (!m_window)
        return;
    m_window->outputDock()->appendMessage(QObject::tr("After Set Ip Restart PLC..."));
    communication *link = communication::instance();
    if (!link)
        return;
    // The restart is sent only when the link has finished its current work. The second wait lets
    // the command end before the new address is taken over into the communication settings.
    link->wait();
    link->singleSendReceive(QStringLiteral("WARM_START"));
    link->wait();
    m_window->applyPlcIpToCommConfig();
}

// Takes the path of a write up to the dialog, but the dialog is never shown: it produces the
// machine code into a buffer, which is then turned into text and saved. The connection is not
// tested, since the result goes to disk. The command is limited to the models accepted by
// isQV20OrQV35_16.
void ActionPLC::onExportProgramMachineCode()
{
    const project *p = project::instance();
    if (!p || !m_window || !m_dialogs.hasWrite())
        return;
    stopMonitoringExchange();
    // Monitoring comes back however the export ends, a cancelled file choice included.
    const auto resume = qScopeGuard([this] { resumeMonitoring(); });
    if (!isQV20OrQV35_16())
        return;
    OutputDock *out = m_window->outputDock();
    startCompileOutput(QObject::tr(
        "------------ Tolvex : Project(%1) Export Program Machine Code message ------------"));
    if (!m_window->checkPrograms()) {
        out->appendMessage(QObject::tr("Compile failed ."));
        out->showLatest();
        return;
    }
    out->appendMessage(QObject::tr("Compile succeed ."));
    out->showLatest();
    const QString path = tv::ui::getSaveFileNameWithSuffix(
        m_window, QObject::tr("Export Program Machine Code"), sourceFolderPath(),
        QStringLiteral("Files (*.mc)"), {QStringLiteral(".mc")});
    // An empty path means the user cancelled. The compile messages stay, and neither success nor
    // failure is reported.
    if (path.isEmpty())
        return;
    QStringList listing;
    int size = 0;
    if (!buildLinkedListing(listing, size))
        return;
    try {
        std::unique_ptr<PlcWriteDialog> dialog = m_dialogs.write(m_window);
        prepareWriteDialog(*dialog, listing, size);
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        {
            // The inner block ends the writing stream before the same buffer is rewound and read
            // through a second one.
            QDataStream stream(&buffer);
            // A false result is turned into an exception so that it ends in the same message as an
            // error thrown while the export is converted or written.
            if (!dialog->exportMachineCode(stream))
                throw std::runtime_error("exportMachineCode failed.");
        }
        // Writing left the position at the end of the buffer; without going back to 0 the second
        // stream would find nothing to read.
        buffer.seek(0);
        QDataStream in(&buffer);
        const QByteArray code = machineCodeExportText(in);
        writeMachineCodeExport(path, machineCodeExportFile(code, QDateTime::currentDateTime()));
        out->appendMessage(QObject::tr("Export succeed ."));
        out->showLatest();
        // Reached only after a successful export, whereas a write keeps the selection in either
        // case.
        lastWriteSelectionMode = dialog->selectionMode();
    } catch (const std::exception &e) {
        SPDLOG_WARN("exception: {}", e.what());
        out->appendMessage(QObject::tr("Export failed ."));
        out->showLatest();
    }
}

// ---- read and verify

bool ActionPLC::readUploadedProgram(QStringList &lines, QStringList &config, QStringList &notes,
                                    bool applySettings)
{
    // Collects the settings while the file is parsed. If parsing fails, the function returns
    // before anything is applied and before the caller's lists are touched.
    HeldSettingsSink held;
    UploadedProgram program;
    // Both Read and Verify find the uploaded program under this name in the work folder, so it is
    // read right after the dialog has run.
    const QString path = QDir(workFolder()).filePath(QStringLiteral("ReadMachineCode.tmp"));
    if (!readUploadResult(path, isRZ50Series(), program, held))
        return false;
    lines = program.instructions;
    config = program.config;
    notes = program.annotations;
    // Read passes true and takes over the settings; Verify passes false and gets only the three
    // lists to compare.
    if (applySettings) {
        // The serial and system parameter settings need the controller object. Data blocks, cam
        // tables and axes go to windows and are applied even without it.
        if (specificPLC *plc = specificPLC::instance()) {
            PlcUploadSectionSink sink(*plc);
            held.applyTo(sink);
            if (!config.isEmpty())
                plc->takeSystemParameterList(config);
        }
        held.applyDataBlocks(m_window ? m_window->middleWin() : nullptr);
        held.applyCamTables(m_window ? m_window->middleWin() : nullptr);
        held.applyAxisRecords(m_window);
    }
    return true;
}

void ActionPLC::readProgramActionSlot()
{
    if (!m_window || !m_dialogs.hasRead())
        return;
    // An open project only needs a working connection. Without one, the communication dialog has
    // to create the project first.
    if (project::instance()) {
        communication *link = communication::instance();
        if (!link || !link->testConnection())
            return;
    } else {
        // The communication settings come first: their connection test makes the project
        // of the controller found. The request goes out whether or not the Tool menu is
        // offered yet. Confirm alone makes no project, so the dialog says what the read
        // waits for.
        commConfigDlg *config = m_window->communicationConfig();
        if (config)
            config->setWaitingFor(
                tr("Read Program goes on when Test has found the controller and Yes has made "
                   "its project. Confirm only keeps the settings."));
        // The signal is emitted on the tool group's behalf. The project test below relies on the
        // receiver running its dialog to the end before the emit returns.
        emit m_window->actionTool()->commConfigAction();
        // The hint is removed again, so that opening the settings for another purpose does not
        // speak of a waiting read.
        if (config)
            config->setWaitingFor(QString());
        if (!project::instance())
            return;
    }
    std::unique_ptr<PlcReadDialog> dialog = m_dialogs.read(m_window);
    dialog->applySelectionMode(0);
    connect(dialog->dialog(), SIGNAL(startRead()), this, SLOT(startUnload()));
    // Programs the controller withholds are rebuilt locked; stand-in dialogs need not
    // report them.
    if (dialog->dialog()->metaObject()->indexOfSignal("sendShield(SHEID_RESULT)") >= 0)
        connect(dialog->dialog(), SIGNAL(sendShield(SHEID_RESULT)), this,
                SLOT(sendShieldSlot(SHEID_RESULT)));
    // Clears what an earlier read reported about locked programs. The dialog's sendShield signal,
    // if it comes, sets the new values during the run, before the programs are loaded.
    if (MiddleWin *area = m_window->middleWin())
        area->setShieldResult(0, 0, 0, 0);
    const int result = tv::ui::execDialog(dialog->dialog());
    dialog.reset();
    OutputDock *out = m_window->outputDock();
    QStringList lines, config, notes;
    // A missing or damaged upload result file is a failed upload: nothing is rebuilt.
    if (result != 1 || !readUploadedProgram(lines, config, notes, true)) {
        out->appendMessage(QObject::tr("Upload failed ."));
        out->showLatest();
        return;
    }
    // Has to come before the load, because it takes the extension code out of the lines that are
    // about to become the main program.
    keepExtensionPrograms(lines, out);
    m_window->loadUploadedPrograms(lines, config, notes);
    out->appendMessage(QObject::tr("Upload succeed ."));
    out->showLatest();
    // The project now differs from its saved state. Nothing is saved here; the mark leaves that
    // decision to the user.
    m_window->setProjectModified();
}

// Compares the end of the uploaded main program with the project's own extension programs. With
// none in the project, or an empty upload, the lines stay as they are. If takeExtensionCode finds
// them, it removes them from the lines; otherwise the user is told to check MAIN. For two programs
// named A and B the message speaks of "A, B".
void ActionPLC::keepExtensionPrograms(QStringList &lines, OutputDock *out)
{
    // The read keeps the project's extension programs: the controller sends them back
    // unmarked behind the main program, where they are looked for and taken out.
    QStringList combined;
    int size = 0;
    m_window->middleWin()->getAllProgramStl(combined, size);
    QStringList names;
    withoutExtensionMarkers(combined, &names);
    if (names.isEmpty() || lines.isEmpty())
        return;
    const QString list = names.join(QStringLiteral(", "));
    if (takeExtensionCode(lines, combined))
        out->appendMessage(QObject::tr("The PLC does not mark extension programs: %1 found "
                                       "behind its main program and kept as the project's .")
                               .arg(list));
    else
        out->appendMessage(
            QObject::tr("Warning: the PLC does not mark extension programs, and its main program "
                        "does not end with %1: MAIN takes all the PLC holds, and the project "
                        "keeps %1 as it was; check MAIN before the next PLC Write .")
                .arg(list));
}

// Passes the lock result on to the window area while the read dialog is still running, so that the
// programs loaded afterwards can follow it.
void ActionPLC::sendShieldSlot(SHEID_RESULT result)
{
    if (m_window && m_window->middleWin())
        m_window->middleWin()->setShieldResult(result.mainShielded, result.subroutinesShielded,
                                               result.mainShieldFirst, result.mainShieldSecond);
}

// Called when the dialog starts reading. It replaces the previous output with the upload header,
// to which the success or failure line is added later.
void ActionPLC::startUnload()
{
    if (!m_window)
        return;
    const project *p = project::instance();
    m_window->outputDock()->showMessages(
        true, {QObject::tr("------------ Tolvex : Project(%1) UpLoad message ------------")
                   .arg(p ? p->name() : QString()),
               QObject::tr("Start upload...")});
}

// Compares the project with the controller and changes neither the programs nor the settings. The
// programs must compile and the connection must work before the scope dialog opens; its result
// must be 1 for the comparison to go on.
void ActionPLC::verifyActionSlot()
{
    if (!m_window || !project::instance() || !m_dialogs.hasVerify() || !m_dialogs.hasVerifyResult())
        return;
    if (!m_window->checkPrograms())
        return;
    communication *link = communication::instance();
    if (!link || !link->testConnection())
        return;
    std::unique_ptr<PlcVerifyDialog> dialog = m_dialogs.verify(m_window);
    if (tv::ui::execDialog(dialog->dialog()) != 1)
        return;
    // The scope is a set of bits: 1 for the programs, 2 for the parameters, so 3 asks for both. It
    // is read before the dialog is destroyed.
    const int scope = dialog->verifyScope();
    dialog.reset();

    QStringList listing;
    int size = 0;
    buildLinkedListing(listing, size); // after a library failure the listing so far counts
    QStringList lines, config, notes;
    // Verifying compares; the controller's settings never replace the project's.
    if (!readUploadedProgram(lines, config, notes, false)) {
        // Without the controller's program nothing can be said to fit.
        OutputDock *out = m_window->outputDock();
        out->appendMessage(QObject::tr("Upload failed ."));
        out->showLatest();
        return;
    }
    QString programResult, parameterResult;
    if (scope & 1) {
        // A controller without instructions is compared as a program that holds the single line
        // END, not as an empty list.
        if (lines.isEmpty())
            lines << QStringLiteral("END");
        // The controller sends the extension programs back unmarked, inside the main
        // program: both sides are compared as it holds them, and the user is told.
        QStringList extensions;
        const QStringList compared = withoutExtensionMarkers(listing, &extensions);
        // The markers are taken out of the project's side only, because the uploaded lines come
        // without them.
        programResult = compareProgramListings(compared, lines) ? QObject::tr("fit")
                                                                : QObject::tr("inconformity");
        if (!extensions.isEmpty()) {
            OutputDock *out = m_window->outputDock();
            out->appendMessage(QObject::tr("The PLC does not mark extension programs: %1 "
                                           "compared as part of the main program .")
                                   .arg(extensions.join(QStringLiteral(", "))));
            out->showLatest();
        }
    }
    if (scope & 2) {
        // The settings as the dialog shows them (a cancelled edit included), else the
        // stored record.
        bool fits = false;
        // An existing parameter dialog first follows the stored record and is then compared. If
        // there is neither a dialog nor a controller model, the result stays at no fit.
        if (SystemParameterDlg *shown = m_window->systemParameterDlg()) {
            shown->followStoredRecord();
            fits = shown->compareWithList(config);
        } else if (const specificPLC *plc = specificPLC::instance()) {
            fits = plc->systemParameterMatches(config);
        }
        parameterResult = fits ? QObject::tr("fit") : QObject::tr("inconformity");
    }
    // This dialog is borrowed from the factory and must not be deleted here. It outlives the call,
    // which lets verifyResultActionSlot show the last outcome again. Old results are cleared
    // first, and a part outside the scope is passed on as an empty text.
    PlcVerifyResultDialog *results = m_dialogs.verifyResult();
    results->clearResults();
    results->setResults(scope, programResult, parameterResult);
    results->showForCurrentProject();
}

void ActionPLC::verifyResultActionSlot()
{
    if (PlcVerifyResultDialog *results = m_dialogs.verifyResult())
        results->showForCurrentProject();
}

// ---- the small requests

int ActionPLC::runModal(PlcDialogFactory::Modal kind)
{
    // The dialog belongs to this call and is destroyed when it returns. A missing dialog gives 0,
    // the same as a rejected one.
    std::unique_ptr<QDialog> dialog(m_dialogs.modal(kind, m_window));
    return dialog ? tv::ui::execDialog(dialog.get()) : 0;
}

void ActionPLC::cleanupPLCStorageActionSlot()
{
    communication *link = communication::instance();
    // The connection test stands last in the condition, so the controller is contacted only when a
    // project and a link exist.
    if (!project::instance() || !link || !link->testConnection())
        return;
    runModal(PlcDialogFactory::Modal::Storage);
}

void ActionPLC::PLCTimeSet()
{
    communication *link = communication::instance();
    specificPLC *plc = specificPLC::instance();
    if (!project::instance() || !link || !plc || !link->testConnection())
        return;
    // Asked before the dialog opens, so a refused clock access is explained with its own title and
    // text and no dialog follows.
    const PlcJobResult access = PlcClockJob::checkClockAccess();
    if (!access.isOk()) {
        tv::ui::warning(m_window, access.title(), access.message(), UI::Yes);
        return;
    }
    runModal(PlcDialogFactory::Modal::Clock);
}

void ActionPLC::lookMessage()
{
    if (!project::instance() || !m_dialogs.hasLookMessage())
        return;
    std::unique_ptr<PlcLookMessageDialog> dialog = m_dialogs.lookMessage(m_window);
    // The information is read before the dialog is shown. The connection is not tested in this
    // slot beforehand.
    dialog->readPlcInfo();
    tv::ui::execDialog(dialog->dialog());
}

void ActionPLC::BDBoardInfoSlot()
{
    communication *link = communication::instance();
    specificPLC *plc = specificPLC::instance();
    if (!project::instance() || !link || !plc || !m_dialogs.hasBoardInfo() ||
        !link->testConnection())
        return;
    std::unique_ptr<PlcBoardInfoDialog> dialog = m_dialogs.boardInfo(m_window);
    // The result of this read is looked up through lastResult() below. After a failure the list
    // stays empty and the dialog is dropped without being shown.
    link->informationReading();
    QStringList info;
    // A failed read (the link told the user) has nothing to show.
    if (link->lastResult() == COMM_OK)
        plc->informationReading(&info);
    // A list with no entry or just one holds nothing worth a dialog; two entries are the least
    // that is shown.
    if (info.size() <= 1)
        return;
    dialog->showBoardInfo(info);
    tv::ui::execDialog(dialog->dialog());
}

void ActionPLC::resetDevice()
{
    communication *link = communication::instance();
    if (!project::instance() || !link || !link->testConnection())
        return;
    runModal(PlcDialogFactory::Modal::WarmStart);
}

void ActionPLC::PLCPasswordLoginOrModify()
{
    if (!project::instance())
        return;
    communication *link = communication::instance();
    const specificPLC *plc = specificPLC::instance();
    // The order matters: the firmware question is asked only after a successful test. Without a
    // link, or when the test fails, the newer dialog opens all the same, so the older one appears
    // only for a connected controller that is not known to have new firmware.
    if (!link || !link->testConnection() || (plc && plc->isNewPLCFirmware()))
        runModal(PlcDialogFactory::Modal::PasswordLogin);
    else
        runModal(PlcDialogFactory::Modal::PasswordLoginOld);
}

void ActionPLC::PLCPasswordClear()
{
    communication *link = communication::instance();
    const specificPLC *plc = specificPLC::instance();
    if (!project::instance() || !link || !plc || !link->testConnection())
        return;
    // Newer firmware is served by a handler object that works on after this slot has returned;
    // older firmware by a modal dialog that ends with it.
    if (plc->isNewPLCFirmware()) {
        // The handler carries on by itself; its parent, the main window, owns it. Only the
        // last one is remembered.
        if (QObject *handler = m_dialogs.passwordClearHandler(m_window))
            passwordClearHandler = handler;
        return;
    }
    runModal(PlcDialogFactory::Modal::PasswordClearOld);
}

void ActionPLC::PLCRecover()
{
    // Unlike the requests around it, this one asks for neither a project nor a connection before
    // its dialog opens.
    runModal(PlcDialogFactory::Modal::Recover);
}

void ActionPLC::PLCUpdateROMSlot()
{
    communication *link = communication::instance();
    if (!project::instance() || !link || !m_dialogs.hasFirmware() || !link->testConnection())
        return;
    const QString path = tv::ui::getOpenFileName(m_window, tr("Open File"), QString(),
                                                 QStringLiteral("ROM (*.doro *.rzimg)"));
    if (path.isEmpty())
        return;
    auto warn = [this](const QString &text) {
        tv::ui::warning(m_window, QObject::tr("Warning"), text, UI::Yes);
    };
    QFile file(path);
    // The size is tested before the read, so an oversized file never reaches memory. The limit is
    // 64 * 1024 * 1024 = 67108864 bytes, and a file of exactly that size is still accepted.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFirmwareFile) {
        warn(QObject::tr("ROM read failed !"));
        return;
    }
    const QByteArray bytes = file.readAll();
    // readAll reports no error of its own. A read that broke off shows only as fewer bytes than
    // the file has, and a partial image must not go further.
    if (bytes.size() != file.size()) {
        warn(QObject::tr("ROM read failed !"));
        return;
    }
    file.close();
    FirmwareImage image;
    // The check is told whether the model is an RZ60, and fills image with the header and body
    // used below. Until it returns None, no update dialog is created.
    const FirmwareImageError error = checkFirmwareImage(bytes, isRZ60(), image);
    if (error != FirmwareImageError::None) {
        warn(firmwareImageErrorText(error));
        return;
    }
    // One character per byte, zero bytes included.
    const QString body = QString::fromLatin1(image.body.constData(), image.body.size());
    // The dialog gets header and body separately and carries out the update itself. It is
    // destroyed at the end of this slot, and without one nothing happens.
    std::unique_ptr<QDialog> dialog(m_dialogs.firmware(image.header, body, m_window));
    if (dialog)
        tv::ui::execDialog(dialog.get());
}
