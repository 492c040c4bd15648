// Program windows rebuilt from a program read back from the controller.
#include "middlewin.h"

#include "mdiwindowbase.h"
#include "outputdock.h"
#include "plc.h"
#include "project.h"
#include "projecttreeview.h"
#include "uploadedcam.h"
#include "uploadsplit.h"

namespace {

// Rebuilds the project's windows from instruction lines and CAM data read back from the
// controller, and converts a project between program and chart form. setShieldResult has to come
// before a program load, which takes the lock states from it. A load clears the old windows and
// tree entries, splits the lines into programs, creates a hidden registered window for each and
// fills MAIN last. Every removal first cuts the close signal, then takes the window out of the
// tabs and the registry, and only then deletes it.
constexpr int kSubroutineProgram = 10001;
constexpr int kInterruptProgram = 10002;
constexpr int kFunctionBlockProgram = 10003;

} // namespace

// The first two values steer the loads that follow: 1 in the first locks MAIN, 1 in the second
// locks all subroutines and interrupts. The other two are only stored here.
void MiddleWin::setShieldResult(qint32 mainShielded, qint32 subroutinesShielded, qint32 third,
                                qint32 fourth)
{
    m_shieldResult[0] = mainShielded;
    m_shieldResult[1] = subroutinesShielded;
    m_shieldResult[2] = third;
    m_shieldResult[3] = fourth;
}

// Removes every window of the kind but MAIN and the extension programs (the caller took
// their code out of the upload); true when MAIN was a tab.
bool MiddleWin::dropProgramWndsButMain(WND_TYPE kind)
{
    bool mainWasTab = false;
    // m_wndList shrinks inside the loop, so the walk goes over a copy whose indexes stay valid.
    const QList<MdiWindowBase *> registry = m_wndList;
    for (int i = registry.size() - 1; i >= 0; --i) {
        MdiWindowBase *w = registry.at(i);
        if (w->getWndType() != kind)
            continue;
        if (w->getWndName() == QLatin1String("MAIN")) {
            mainWasTab = mainWasTab || isSubWindow(w);
            continue;
        }
        if (w->getWndName().startsWith(QLatin1String("Extension_")))
            continue;
        // Cut before the window goes, so that its removal cannot run onSubWndClose for a window
        // this loop is already taking care of.
        disconnect(w, &MdiWindowBase::sigClose, this, &MiddleWin::onSubWndClose);
        if (isSubWindow(w))
            removeSubWindow(w);
        m_wndList.removeAll(w);
        delete w;
    }
    return mainWasTab;
}

// A program of the upload as a hidden window; null when its name cannot be one.
MdiWindowBase *MiddleWin::addUploadedProgram(WND_TYPE kind, const QString &uploadedName,
                                             int programType, bool locked, const QStringList &lines)
{
    // The window takes the name the tree shows and the project saves: outside the RZ50
    // series an interrupt program INT_5 is INT_5(I005).
    QString name = uploadedName;
    if (programType == kInterruptProgram && controllerCapabilities().interruptPointerInName &&
        name.startsWith(QLatin1String("INT_")) && !name.contains(QLatin1Char('(')))
        name =
            QStringLiteral("%1(I%2)").arg(name).arg(name.mid(4).toInt(), 3, 10, QLatin1Char('0'));
    // The clash is looked for with the completed name, because registered interrupt windows carry
    // the pointer suffix too.
    if (!isUsableProgramName(name) || findWnd(kind, name)) {
        // The controller's name would leave the project folder or clash: reported,
        // never made into a file.
        if (m_outputDock)
            m_outputDock->appendMessage(
                tr("The program \"%1\" read from the PLC has an unusable name and was left out .")
                    .arg(name));
        return nullptr;
    }
    MdiWindowBase *w = makeWnd(kind, name, programType);
    if (!w)
        return nullptr;
    if (auto *tree = qobject_cast<ProjectTreeView *>(m_treeView.data()))
        tree->addProgramItem(name, programType + 100);
    if (auto *ops = dynamic_cast<ProgramWndOps *>(w)) {
        ops->initNewWnd();
        ops->setLockState(locked ? 1 : 0);
    }
    w->hide();
    registerWnd(w);
    if (auto *ops = dynamic_cast<ProgramExchangeOps *>(w))
        ops->loadUploadedStl(lines);
    return w;
}

// MAIN is never rebuilt, only filled again, since dropProgramWndsButMain keeps its window. When
// shielded it is locked and taken out of the tabs but stays registered, so the program is still
// part of the project.
void MiddleWin::fillUploadedMain(WND_TYPE kind, const QStringList &lines, bool mainWasTab)
{
    MdiWindowBase *main = findWnd(kind, QStringLiteral("MAIN"));
    if (!main)
        return;
    if (auto *ops = dynamic_cast<ProgramExchangeOps *>(main))
        ops->loadUploadedStl(lines);
    auto *ops = dynamic_cast<ProgramWndOps *>(main);
    if (m_shieldResult[0] == 1) {
        if (ops)
            ops->setLockState(1);
        if (isSubWindow(main))
            removeSubWindow(main);
        main->hide();
        return;
    }
    // Lifts a lock that an earlier upload may have left on the window that is being reused.
    if (ops)
        ops->setLockState(0);
    if (mainWasTab)
        setActiveSubWindow(main);
    else
        showWindow(kind, QStringLiteral("MAIN"), 0);
}

// False means that at least one program came back locked, not that the load failed. An empty
// upload keeps the present windows and counts as success.
bool MiddleWin::loadUploadedPrograms(const QStringList &lines)
{
    // The programs are built again; their conversions feed the cross-reference anew.
    clearCrossReference();
    if (lines.isEmpty()) {
        refreshCrossReference();
        return true;
    }
    const WND_TYPE kind = tv::wndkinds::kindWith(WndStandaloneProgram);
    const bool mainWasTab = dropProgramWndsButMain(kind);
    auto *tree = qobject_cast<ProjectTreeView *>(m_treeView.data());
    if (tree) {
        tree->removeAllInterruptItems();
        tree->removeAllSubroutineItems();
    }
    UploadedPrograms split = splitUploadedPrograms(lines);
    // Only MAIN loses its closing FEND here; loadUploadedProgramsWithFb leaves its main part as
    // split.
    dropClosingFend(split.main);
    const bool subsLocked = m_shieldResult[1] == 1;
    bool anyLocked = false;
    for (const QStringList &block : split.subroutines) {
        // The first five characters of the block's first line are cut off, so a line "LBL P3"
        // gives the name SBR_3. The line stays in the block, as it belongs to the code; an
        // interrupt's first line is only its name and is taken out below.
        const QString name = QStringLiteral("SBR_") + block.first().mid(5);
        // A program left out for its name returns null and does not count as locked.
        if (addUploadedProgram(kind, name, kSubroutineProgram, subsLocked, block))
            anyLocked = anyLocked || subsLocked;
    }
    for (const QStringList &block : split.interrupts) {
        if (addUploadedProgram(kind, block.first(), kInterruptProgram, subsLocked, block.mid(1)))
            anyLocked = anyLocked || subsLocked;
    }
    // Filled after the others because this also brings MAIN to the front, unless it is shielded.
    fillUploadedMain(kind, split.main, mainWasTab);
    refreshCrossReference();
    if (m_shieldResult[0] == 1 && findWnd(kind, QStringLiteral("MAIN")))
        anyLocked = true;
    return !anyLocked;
}

// The counterpart for projects whose programs live in network windows. It also replaces the
// function blocks and, unlike loadUploadedPrograms, does not tell the caller whether anything was
// locked.
void MiddleWin::loadUploadedProgramsWithFb(const QStringList &lines)
{
    clearCrossReference();
    if (lines.isEmpty()) {
        refreshCrossReference();
        return;
    }
    const WND_TYPE kind = tv::wndkinds::kindWith(WndNetworks);
    const bool mainWasTab = dropProgramWndsButMain(kind);
    if (auto *tree = qobject_cast<ProjectTreeView *>(m_treeView.data())) {
        tree->removeAllInterruptItems();
        tree->removeAllSubroutineItems();
        tree->removeAllFunctionBlockItems();
    }
    const UploadedPrograms split = splitUploadedFbPrograms(lines);
    const bool subsLocked = m_shieldResult[1] == 1;
    for (const QStringList &block : split.subroutines)
        addUploadedProgram(kind, block.first(), kSubroutineProgram, subsLocked, block.mid(1));
    for (const QStringList &block : split.interrupts)
        addUploadedProgram(kind, QStringLiteral("INT_") + block.first().mid(1), kInterruptProgram,
                           subsLocked, block.mid(1));
    for (const QStringList &block : split.functionBlocks)
        addUploadedProgram(kind, block.first(), kFunctionBlockProgram, false, block.mid(1));
    fillUploadedMain(kind, split.main, mainWasTab);
    refreshCrossReference();
}

void MiddleWin::loadUploadedSfcBlocks(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    auto *tree = qobject_cast<ProjectTreeView *>(m_treeView.data());
    // The function blocks written behind the chart's FEND come back as the project's
    // function blocks, the steps calling them by name; the chart is what stands before.
    QStringList chart = lines;
    const UploadedPrograms split =
        isRZ50Series() ? splitUploadedFbPrograms(lines) : UploadedPrograms{};
    // The split is used only when it found function blocks and nothing else. If subroutines or
    // interrupts turn up too, the whole upload is taken as the chart and the function-block
    // windows stay.
    if (!split.functionBlocks.isEmpty() && split.subroutines.isEmpty() &&
        split.interrupts.isEmpty()) {
        chart = split.main;
        const WND_TYPE kind = tv::wndkinds::kindWith(WndNetworks);
        dropProgramWndsButMain(kind);
        if (tree)
            tree->removeAllFunctionBlockItems();
        for (const QStringList &block : split.functionBlocks)
            addUploadedProgram(kind, block.first(), kFunctionBlockProgram, false, block.mid(1));
    }
    // Emptied before the charts are rebuilt, because loadSfcBlocks below fills the tree with the
    // new block texts.
    if (tree)
        tree->removeAllSfcBlocks();
    const QList<MdiWindowBase *> registry = m_wndList;
    for (MdiWindowBase *w : registry) {
        auto *ops = tv::wndkinds::has(w, WndChart) ? dynamic_cast<SfcWndOps *>(w) : nullptr;
        if (!ops)
            continue;
        QStringList blockTexts;
        ops->rebuildFromStl(chart, blockTexts);
        if (tree)
            tree->loadSfcBlocks(blockTexts);
    }
    showWindow(tv::wndkinds::kindWith(WndChart), QStringLiteral("000:Block"), 0);
}

void MiddleWin::loadUploadedCamTables(const QList<UploadedCamProperty> &properties,
                                      const QList<QList<UploadedCamNode>> &nodeLists,
                                      const QList<QList<UploadedCamTappet>> &tappetLists)
{
    const QList<MdiWindowBase *> registry = m_wndList;
    for (int i = registry.size() - 1; i >= 0; --i) {
        MdiWindowBase *w = registry.at(i);
        if (!tv::wndkinds::has(w, WndCamTable))
            continue;
        disconnect(w, &MdiWindowBase::sigClose, this, &MiddleWin::onSubWndClose);
        if (isSubWindow(w))
            removeSubWindow(w);
        m_wndList.removeAll(w);
        delete w;
    }
    auto *tree = qobject_cast<ProjectTreeView *>(m_treeView.data());
    if (tree)
        tree->removeAllCamTableItems();
    // A table needs both its properties and its nodes; surplus entries of the longer list are
    // ignored.
    const int count = qMin(properties.size(), nodeLists.size());
    QList<bool> hasTappets;
    for (int j = 0; j < count; ++j)
        hasTappets << (properties.at(j).tappetCount != 0);
    // Tappet lists are handed out only to tables that report a tappet count other than 0. A
    // negative index in the result means that the table has no list.
    const QList<int> tappetOf = assignCamTappets(hasTappets, tappetLists.size());
    for (int j = 0; j < count; ++j) {
        const UploadedCamProperty &record = properties.at(j);
        const int number = record.camId;
        // The name joins the position, counted from 1, with the controller's own number: the first
        // table with camId 7 becomes ECAM_1(7).
        const QString name = QStringLiteral("ECAM_%1(%2)").arg(j + 1).arg(number);
        if (tree)
            tree->addCamTableItem(name);
        MdiWindowBase *w = makeWnd(tv::wndkinds::kindWith(WndCamTable), name, 0);
        if (!w)
            continue;
        w->hide();
        registerWnd(w);
        if (auto *ops = dynamic_cast<CamWndOps *>(w)) {
            ops->setCamProperty(record);
            // The window read a saved file of its name: a table the controller reports
            // without tappets has none, whatever that file held.
            ops->setCamTappets(tappetOf.at(j) >= 0 ? tappetLists.at(tappetOf.at(j))
                                                   : QList<UploadedCamTappet>());
            ops->setCamNodes(nodeLists.at(j));
        }
    }
}

// Clears all program and chart windows, MAIN and the extension programs included, which
// dropProgramWndsButMain would keep. The tree's entries are not touched.
void MiddleWin::removeProgramWnds()
{
    const QList<MdiWindowBase *> registry = m_wndList;
    for (MdiWindowBase *w : registry) {
        if (!(tv::wndkinds::capsOf(w) & (WndCodeModes | WndChart)))
            continue;
        w->hide();
        disconnect(w, &MdiWindowBase::sigClose, this, &MiddleWin::onSubWndClose);
        if (isSubWindow(w))
            removeSubWindow(w);
        m_wndList.removeAll(w);
        delete w;
    }
}

// The windows of the old type go only once the new one stands: a change that fails
// leaves the project, its code mode and its windows as they were.
bool MiddleWin::convertProjectType(QStringList &blockTexts)
{
    project *p = project::instance();
    if (!p)
        return false;
    QStringList lines;
    int count = 0;
    // Read while the old code mode is still set, because getAllProgramStl chooses between chart
    // and programs by that mode.
    getAllProgramStl(lines, count);
    // Collected before the new window is made, so that dropOld removes exactly the windows of the
    // old form.
    QList<MdiWindowBase *> old;
    for (MdiWindowBase *w : qAsConst(m_wndList))
        if (tv::wndkinds::capsOf(w) & (WndCodeModes | WndChart))
            old << w;
    const int oldMode = p->codeMode();
    const QString main = QStringLiteral("MAIN");
    const auto dropOld = [this, &old] {
        for (MdiWindowBase *w : qAsConst(old)) {
            w->hide();
            disconnect(w, &MdiWindowBase::sigClose, this, &MiddleWin::onSubWndClose);
            if (isSubWindow(w))
                removeSubWindow(w);
            m_wndList.removeAll(w);
            delete w;
        }
    };
    if (oldMode == 2) {
        p->setCodeMode(0);
        const WND_TYPE kind = tv::wndkinds::programKind();
        MdiWindowBase *w = makeWnd(kind, main, 0);
        if (!w) {
            // So far only the mode has changed, so putting it back is enough to undo the attempt.
            p->setCodeMode(oldMode);
            return false;
        }
        // Outside the RZ50 series the subroutines and interrupts behind MAIN's FEND
        // become programs of their own again, as they were before the change to SFC.
        const bool split = kind == tv::wndkinds::kindWith(WndStandaloneProgram) &&
                           !isRZ50Series() && lines.contains(QStringLiteral("FEND"));
        const UploadedPrograms programs =
            split ? programsOfConvertedList(lines) : UploadedPrograms{lines, {}, {}, {}};
        auto *ops = dynamic_cast<ProgramWndOps *>(w);
        if (ops)
            ops->initNewWnd();
        if (auto *exchange = dynamic_cast<ProgramExchangeOps *>(w))
            exchange->loadUploadedStl(programs.main);
        // Old windows go before the new one is presented, as both forms call their main window
        // MAIN and the registry would otherwise hold that name twice.
        dropOld();
        presentNew(w);
        if (auto *tree = qobject_cast<ProjectTreeView *>(m_treeView.data()))
            tree->resetProgramItems({});
        if (split) {
            // Has to follow dropOld: addUploadedProgram leaves out a program whose name is still
            // registered for that kind.
            for (const QStringList &block : programs.subroutines)
                addUploadedProgram(kind, block.first(), kSubroutineProgram, false, block.mid(1));
            for (const QStringList &block : programs.interrupts)
                addUploadedProgram(kind, block.first(), kInterruptProgram, false, block.mid(1));
        }
        emit sigMiddleWndChange(kind, ops ? ops->codeMode() : 0, main);
        return true;
    }
    p->setCodeMode(2);
    const WND_TYPE chart = tv::wndkinds::kindWith(WndChart);
    MdiWindowBase *w = makeWnd(chart, main, 0);
    auto *sfc = dynamic_cast<SfcWndOps *>(w);
    if (w)
        w->initWnd();
    // A missing window ends here too, since the cast of a null pointer gives null. The new window
    // is not yet registered or shown, so deleting it, emptying the block texts and restoring the
    // mode leaves the project as it was.
    if (!sfc || !sfc->rebuildFromStl(lines, blockTexts)) {
        delete w;
        blockTexts.clear();
        p->setCodeMode(oldMode);
        return false;
    }
    dropOld();
    presentNew(w);
    emit sigMiddleWndChange(chart, 2, main);
    // The signal is looked up by name because MdiWindowBase need not declare it; a chart window
    // without it is simply not connected.
    if (w->metaObject()->indexOfSignal("updateMonitorAddr()") >= 0)
        connect(w, SIGNAL(updateMonitorAddr()), this, SLOT(updateSFCMonitor()),
                Qt::UniqueConnection);
    sfc->toFirstCell();
    return true;
}
