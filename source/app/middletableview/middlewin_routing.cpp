// The MDI area's routing across windows: monitoring and simulation, checks, the
// instruction list of the project, and the positions of search hits, conversion errors
// and controller faults.
#include "middlewin.h"

#include "mdiwindowbase.h"

#include "commonfunctions.h"
#include "communication.h"
#include "globalstate.h"
#include "insmodule.h"
#include "outputdock.h"
#include "plc.h"
#include "project.h"
#include "userinteraction.h"
#include "vl408/vl408variable.h"
#include "waitprogress.h"

#include <QDialog>

namespace {

// Walks the window registry m_wndList to start and stop monitoring, check programs, gather the
// project's instruction list and turn a step number or search hit into a place in a window. What a
// window can do is asked through tv::wndkinds and the ops helpers, whose null answer means the
// window is passed over. A monitoring restart has a fixed order: windows and communication thread
// stop, the variables of the current window and of the active dock and trace sources go to the
// controller model, then the thread and the window start again. Checks run program by program and
// stop at the first failure.
bool takesPartInMonitoring(const MdiWindowBase *w)
{
    return tv::wndkinds::has(w, WndMonitored);
}

// The callbacks of a source are optional. One without isActive counts as inactive and adds nothing
// to the list, even if it could collect.
void collectFrom(const MonitorSource &source, QList<VARIABLE> &list)
{
    if (source.isActive && source.collect && source.isActive())
        source.collect(list);
}

void stopSource(const MonitorSource &source)
{
    if (source.stop)
        source.stop();
}

} // namespace

// While no dock is set, appendError drops its lines silently, so a failed check then shows only in
// its return value.
void MiddleWin::setOutputDock(OutputDock *dock)
{
    m_outputDock = dock;
}

void MiddleWin::appendError(const QString &line)
{
    if (m_outputDock)
        m_outputDock->appendError(line);
}

void MiddleWin::hideWriteRegDialog()
{
    if (m_writeRegDialog)
        m_writeRegDialog->hide();
}

// ---- monitoring and simulation

void MiddleWin::collectMonitorSources(QList<VARIABLE> &list) const
{
    // Only the sources outside the windows are listed here. A window's own variables come from
    // getMonitorList, which restartMonitoring calls itself before it adds these two.
    collectFrom(m_dockSource, list);
    collectFrom(m_traceSource, list);
}

// Stops everything first and, with start false, leaves it stopped. Otherwise the address list is
// built anew from the current window and the active sources. All windows are stopped, not just the
// current one, because the front window may have changed since the last start.
void MiddleWin::restartMonitoring(bool start, bool updateAddresses)
{
    for (MdiWindowBase *w : qAsConst(m_wndList))
        w->stopMonitor();
    communication *link = communication::instance();
    // Has to be read before stopThread; afterwards the link would no longer tell whether it had
    // been running, and the choice between addrUpdate and addrMerge below depends on it.
    const bool wasRunning = link && link->isRunning();
    if (link)
        link->stopThread();
    specificPLC *plc = controllerModel();

    if (!start) {
        // Forgetting the fault source as well as disconnecting it lets the next start set up the
        // connection from scratch.
        if (m_faultSource)
            disconnect(m_faultSource, &PLC::faultCode, this, &MiddleWin::setFaultCodeSlot);
        m_faultSource = nullptr;
        emit sigOnlineStatusBar(false);
        return;
    }

    MdiWindowBase *current = currentWnd();
    QList<VARIABLE> list;
    if (plc)
        plc->setCommunicateType(4);
    if (current)
        current->getMonitorList(list);
    collectFrom(m_dockSource, list);
    collectFrom(m_traceSource, list);
    if (plc) {
        // startAllMonitorSlot passes updateAddresses as true and so gets addrUpdate. Entering
        // monitoring passes false, which with a link at rest leads to addrMerge.
        if (updateAddresses || (wasRunning && plc->communicateType() == 4))
            plc->addrUpdate(list);
        else
            plc->addrMerge(list);
        plc->setDiagnosis(true);
        // The controller model can be a different object than at the last start. The old one is
        // disconnected first, so that faults arrive from one model at a time.
        if (m_faultSource != plc) {
            if (m_faultSource)
                disconnect(m_faultSource, &PLC::faultCode, this, &MiddleWin::setFaultCodeSlot);
            m_faultSource = plc;
        }
        // A restart on the same model comes through here again; without Qt::UniqueConnection each
        // restart would add a connection and a single fault would be reported several times.
        connect(plc, &PLC::faultCode, this, &MiddleWin::setFaultCodeSlot, Qt::UniqueConnection);
    }
    // The thread starts only now that the address list is in place, and the window only after the
    // thread.
    if (link)
        link->monitorOnLine();
    if (current)
        current->startMonitor();
    emit sigOnlineStatusBar(true);
}

// Entering resets every window before the restart. Leaving also stops the dock source and hides
// the register dialog, which restartMonitoring does not do.
void MiddleWin::enterOrLeaveMonitor(bool bEnter)
{
    if (bEnter) {
        for (MdiWindowBase *w : qAsConst(m_wndList))
            w->resetMonitor();
        restartMonitoring(true, false);
        return;
    }
    stopSource(m_dockSource);
    hideWriteRegDialog();
    restartMonitoring(false, false);
}

// Unlike monitoring, this touches neither the communication thread nor the model's address list:
// only the windows, the dock source and the status signal change. Every window is stopped and
// reset in both directions, so the current one starts from a clean state.
void MiddleWin::enterOrLeaveSimulator(bool bEnter)
{
    for (MdiWindowBase *w : qAsConst(m_wndList)) {
        w->stopMonitor();
        w->resetMonitor();
    }
    MdiWindowBase *current = currentWnd();
    if (bEnter) {
        emit sigOnlineStatusBar(true);
        if (current)
            current->startMonitor();
        return;
    }
    emit sigOnlineStatusBar(false);
    if (current)
        current->stopMonitor();
    stopSource(m_dockSource);
    hideWriteRegDialog();
}

// The dock asks: its rows are registered whichever window is in front, or they would show
// values nobody read.
void MiddleWin::startAllMonitorSlot()
{
    restartMonitoring(true, true);
}

// A restart for the chart alone, run when its set of monitored variables changes;
// convertProjectType connects the chart's updateMonitorAddr signal to it. The thread is stopped
// before the addresses are replaced and the chart is reset before its variables are collected.
// Without a chart window nothing is stopped.
void MiddleWin::updateSFCMonitor()
{
    MdiWindowBase *chart = sfcWnd();
    if (!chart)
        return;
    chart->stopMonitor();
    if (communication *link = communication::instance())
        link->stopThread();
    specificPLC *plc = controllerModel();
    if (plc)
        plc->setCommunicateType(4);
    chart->resetMonitor();
    QList<VARIABLE> list;
    chart->getMonitorList(list);
    collectFrom(m_dockSource, list);
    if (plc)
        plc->addrUpdate(list);
    if (communication *link = communication::instance())
        link->monitorOnLine();
    chart->startMonitor();
    emit sigOnlineStatusBar(true);
}

// Ends the display in the windows and the dock only. The communication thread keeps its state and
// no status signal is sent; restartMonitoring(false, ...) is the call that stops the link too.
void MiddleWin::stopAllMonitor()
{
    for (MdiWindowBase *w : qAsConst(m_wndList))
        w->stopMonitor();
    stopSource(m_dockSource);
}

// Passes the model's fault on as the area's own signal, so listeners need not reconnect when
// restartMonitoring switches to another controller model.
void MiddleWin::setFaultCodeSlot(int errLevel, int nTemp, QString describe)
{
    emit sigFaultCode(errLevel, nTemp, describe);
}

void MiddleWin::writeRegDataSlot()
{
    auto *w = qobject_cast<MdiWindowBase *>(activeSubWindow());
    if (!w || !takesPartInMonitoring(w))
        return;
    // The window's kind has the first turn. When its writeRegister returns true the request is
    // dealt with, and the general dialog stays closed.
    const WndKindProvider *k = tv::wndkinds::provider(w->getWndType());
    if (k && k->writeRegister(w))
        return;
    if (m_writeRegDialog)
        m_writeRegDialog->show();
}

// ---- checks and the project's instruction list

void MiddleWin::replaceOperandInAllPrograms(const QString &oldText, const QString &newText)
{
    replaceOperandInAllPrograms(OperandRename{oldText, newText});
}

void MiddleWin::replaceOperandInAllPrograms(const OperandRename &rename)
{
    if (rename.isNoop())
        return;
    // Every program of every kind: ladder and list, chart, and the function-block windows
    // that hold each program of some models.
    for (MdiWindowBase *w : qAsConst(m_wndList)) {
        if (!(tv::wndkinds::capsOf(w) & (WndProjectCode | WndCodeModes)))
            continue;
        // The program interface is tried first and the chart's only if it is missing, so a window
        // offering both is renamed once.
        if (ProgramWndOps *ops = programOps(w))
            ops->replaceOperand(rename);
        else if (SfcWndOps *sfc = sfcOps(w))
            sfc->replaceOperand(rename);
    }
    // The cross reference lists uses by their text: a device written like a program's old
    // name is no use of it; the calls are listed anew by the next compile.
    if (auto *cross = dynamic_cast<CrossRefWndOps *>(getCrossWnd())) {
        if (!rename.programName)
            cross->renameOperand(rename.oldText, rename.newText);
        symbolsChanged();
    }
}

// Checks the first code window of that name: its own check must pass before its operands are
// looked at. On the way, windows with the older interrupt names are renamed before the comparison:
// INT_5 becomes INT_5(I005), the number padded to three digits. A name without a window is
// reported and counts as a failure.
bool MiddleWin::checkProgram(const QString &name)
{
    const bool pointerInName = controllerCapabilities().interruptPointerInName;
    for (MdiWindowBase *w : qAsConst(m_wndList)) {
        const QString n = w->getWndName();
        // Older projects named interrupt programs INT_n.
        if (pointerInName && n.startsWith(QLatin1String("INT_")) && !n.contains(QLatin1Char('(')))
            w->setWndName(
                QStringLiteral("%1(I%2)").arg(n).arg(n.mid(4).toInt(), 3, 10, QLatin1Char('0')));
        if (tv::wndkinds::has(w, WndCodeModes) && w->getWndName() == name) {
            ProgramWndOps *ops = programOps(w);
            return ops && ops->checkProgram() && operandsResolve(w, ops);
        }
    }
    appendError(tr("Subroutine %1 is missing .").arg(name));
    return false;
}

bool MiddleWin::operandsResolve(MdiWindowBase *w, ProgramWndOps *ops)
{
    QStringList lines;
    int count = 0;
    ops->getProgramStl(lines, count);
    // A function block's own variables are names of its table, not symbols.
    QStringList locals;
    if (FbWndOps *fb = fbOps(w)) {
        QStringList rows;
        fb->paramTable(rows);
        // The variable's name is the part of the row before the first '#'.
        for (const QString &row : qAsConst(rows))
            locals << row.section(QLatin1Char('#'), 0, 0);
    }
    const QString error = unresolvedOperandError(w->getWndName(), lines, locals);
    if (error.isEmpty())
        return true;
    appendError(error);
    return false;
}

// Returns the message for the first operand that cannot be resolved; an empty string means that
// all lines passed. Without an instruction catalogue nothing can be judged, and the program passes
// as well.
QString MiddleWin::unresolvedOperandError(const QString &program, const QStringList &lines,
                                          const QStringList &locals)
{
    const insModule *catalogue = insModule::instance();
    if (!catalogue)
        return {};
    for (const QString &line : lines) {
        const QString operand = catalogue->unresolvedOperand(line, locals);
        if (!operand.isEmpty())
            return tr("%1: the operand %2 of \"%3\" is neither a device nor a symbol .")
                .arg(program, operand, line.simplified());
    }
    return {};
}

void MiddleWin::clearCrossReference()
{
    if (auto *cross = dynamic_cast<CrossRefWndOps *>(getCrossWnd()))
        cross->clear();
}

void MiddleWin::refreshCrossReference()
{
    if (auto *cross = dynamic_cast<CrossRefWndOps *>(getCrossWnd()))
        cross->refreshUsageTab();
}

bool MiddleWin::checkAllPrograms()
{
    // The pool is reset once for the whole run, as checkProgram does not do it for the single
    // program.
    if (controllerCapabilities().constantPool)
        if (specificPLC *plc = controllerModel())
            if (ConstantPool *pool = plc->constantPool())
                pool->reset();
    // Every check converts its program and so feeds the cross-reference again.
    clearCrossReference();
    QStringList names;
    getProgramNames(names);
    // A large project shows its progress; Cancel stops between programs (the caller
    // asks the work whether the false was a cancel).
    tv::GuiWorkProgress work(tr("Compiling programs ..."));
    // The progress call stands first, so a cancel takes effect before the next program is
    // converted. On a cancel or a failed check the usage tab is not refreshed.
    for (int i = 0; i < names.size(); ++i)
        if (!work.progress(i, names.size()) || !checkProgram(names.at(i)))
            return false;
    refreshCrossReference();
    return true;
}

// In code mode 2 the chart supplies the list, otherwise the programs do in the order of
// getProgramNames. jumpToFaultPos walks the same order, so the two must stay in step. END is added
// even when no program was found, and lineCount is not raised for it here.
void MiddleWin::getAllProgramStl(QStringList &lines, int &lineCount)
{
    const project *p = project::instance();
    if (p && p->codeMode() == 2) {
        if (SfcWndOps *sfc = sfcOps(sfcWnd()))
            sfc->getProgramStl(lines, lineCount);
    } else {
        QStringList names;
        getProgramNames(names);
        const WND_TYPE kind = tv::wndkinds::programKind();
        for (const QString &n : qAsConst(names))
            if (ProgramWndOps *ops = programOps(findWnd(kind, n)))
                ops->getProgramStl(lines, lineCount);
    }
    lines << QStringLiteral("END");
}

void MiddleWin::getSfcFunctionBlockStl(QStringList &lines, int &lineCount)
{
    for (const QString &name : functionBlockWindowNames()) {
        for (MdiWindowBase *w : qAsConst(m_wndList))
            if (tv::wndkinds::has(w, WndCodeModes) && w->getWndName() == name) {
                if (ProgramWndOps *ops = programOps(w))
                    ops->getProgramStl(lines, lineCount);
                // Leaves the window loop after the first match, so a second window of the same
                // name cannot list the block twice.
                break;
            }
    }
}

bool MiddleWin::sfcConvertProgram()
{
    SfcWndOps *sfc = sfcOps(sfcWnd());
    return sfc && sfc->convertProgram();
}

// The chart's structure comes first; its function blocks are checked only if that holds, and the
// first failing block ends the run.
bool MiddleWin::sfcCheck()
{
    SfcWndOps *sfc = sfcOps(sfcWnd());
    if (!sfc || !sfc->checkStructure())
        return false;
    // A chart project keeps function blocks beside its chart: each is checked as in any
    // other project.
    for (const QString &name : functionBlockWindowNames()) {
        if (!checkProgram(name))
            return false;
    }
    return true;
}

bool MiddleWin::sfcCheckCurrent()
{
    SfcWndOps *sfc = sfcOps(sfcWnd());
    return sfc && sfc->checkCurrent();
}

// refusal holds the first reason that applies, 0 meaning none. It counts from 1, so reason 3 picks
// texts[2].
bool MiddleWin::canAddNewBlock()
{
    int refusal = 0;
    const project *p = project::instance();
    if (isMonitoringOrSimulating()) {
        refusal = 1;
    } else if (SfcWndOps *sfc = sfcOps(sfcWnd()); sfc && sfc->hasUnconvertedCode()) {
        refusal = 2;
    } else if (!(p && p->codeMode() == 2)) {
        QStringList subroutines;
        getSubroutineNames(subroutines);
        // With 127 subroutines one more is allowed, with 128 it is refused. Chart projects skip
        // this count.
        if (subroutines.size() >= 128)
            refusal = 3;
    }
    if (refusal == 0)
        return true;
    const QString texts[] = {tr("Can not add new table!\nStop Simulating or Monitoring first."),
                             tr("Can not add new table !\nSFC right table did not compile."),
                             tr("Can not add new table!\nSubroutine program count reached limit.")};
    tv::ui::warning(this, tr("Warning"), texts[refusal - 1]);
    return false;
}

// ---- positions

void MiddleWin::jumpToFaultPos(int step)
{
    QStringList names;
    getProgramNames(names);
    const bool rz50 = controllerCapabilities().functionBlockPrograms;
    const WND_TYPE kind = tv::wndkinds::programKind();
    for (const QString &name : qAsConst(names)) {
        MdiWindowBase *w = findWnd(kind, name);
        ProgramWndOps *ops = programOps(w);
        if (!ops)
            continue;
        const bool subroutine =
            name != QLatin1String("MAIN") && !name.startsWith(QLatin1String("Extension_"));
        if (rz50) {
            if (subroutine)
                step -= 12;
        } else if (subroutine) {
            // A subroutine's label line counts no step of its own.
            QStringList lines;
            int count = 0;
            ops->getProgramStl(lines, count);
            if (!(lines.size() > 1 && lines.at(1).startsWith(QLatin1String("LBL "))))
                step -= 1;
        }
        // A function-block window knows its length without a compile.
        const FbWndOps *fb = rz50 ? fbOps(w) : nullptr;
        const int steps = fb ? fb->programLength() : ops->getStepCount();
        if (step >= steps) {
            step -= steps;
            continue;
        }
        auto encrypted = [this] {
            tv::ui::information(this, tr("Tips"),
                                tr("The program at the wrong jump location is encrypted!"));
        };
        if (rz50) {
            if (ops->lockState() != 0) {
                encrypted();
                return;
            }
            ops->gotoStep(step);
            emit sigMiddleWndChange(kind, ops->codeMode(), name);
            activateOrPresent(w);
            return;
        }
        emit sigMiddleWndChange(kind, ops->codeMode(), name);
        if (isSubWindow(w)) {
            ops->gotoStep(step);
            setActiveSubWindow(w);
        } else if (ops->lockState() == 0) {
            ops->gotoStep(step);
            presentAgain(w);
        } else {
            encrypted();
        }
        return;
    }
}

void MiddleWin::findDlgShow()
{
    if (!m_findDlg)
        return;
    // The find dialog decides itself whether it serves the active window's kind.
    if (m_findDlg->metaObject()->indexOfMethod("showFor()") >= 0) {
        QMetaObject::invokeMethod(m_findDlg, "showFor");
        return;
    }
    m_findDlg->show();
    m_findDlg->raise();
}

void MiddleWin::gotoDlgShow()
{
    if (m_gotoDialog) {
        m_gotoDialog->show();
        m_gotoDialog->raise();
    }
}

void MiddleWin::gotoIndex(int no, int row, int col)
{
    // The current tab: while the modeless dialog has the focus no sub-window is active.
    auto *w = qobject_cast<MdiWindowBase *>(currentSubWindow());
    if (!w)
        return;
    if (const WndKindProvider *k = tv::wndkinds::provider(w->getWndType()))
        k->gotoIndex(w, no, row, col);
}

void MiddleWin::gotoSearchedPos(FIND_RESULT r)
{
    // The loop runs over a copy, because gotoHit receives this object and may change the registry
    // while the loop is under way.
    const QList<MdiWindowBase *> windows = m_wndList;
    for (MdiWindowBase *w : windows) {
        if (w->getWndType() != r.wndType || w->getWndName() != r.wndName)
            continue;
        const WndKindProvider *k = tv::wndkinds::provider(r.wndType);
        // A false from gotoHit ends the search; true goes on to the next window of the same kind
        // and name.
        if (k && !k->gotoHit(*this, w, r))
            return;
    }
}

// Offers the position to each window's kind in registry order until one accepts it. Row, column
// and title are read by the kind, not here.
void MiddleWin::setConvertErrorPos(int row, int col, QString title)
{
    const QList<MdiWindowBase *> windows = m_wndList;
    for (MdiWindowBase *w : windows) {
        const WndKindProvider *k = tv::wndkinds::provider(w->getWndType());
        if (k && k->gotoConvertError(*this, w, row, col, title))
            return;
    }
}
