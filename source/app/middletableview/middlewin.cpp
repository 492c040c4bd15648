/*
 * Runs the tabbed MDI area: it makes editor windows through the provider of their kind, keeps them
 * in a list, and shows, finds, renames, saves and closes them. A window in the list need not have
 * a tab; project windows are opened hidden, and closing a tab keeps the window unless its kind is
 * transient. A show request ends in showWindow, which reuses a listed window or asks the provider
 * for a new one, and every change of the active window is reported through sigMiddleWndChange.
 * Files and lock states of elements without a window are remembered at project show, until
 * clearWndList drops them with the windows.
 */
#include "middlewin.h"
#include "symboltablenames.h"

#include "mdiwindowbase.h"
#include "moduleslot.h"
#include "networkconversion.h"
#include "outputdock.h"

#include "commonfunctions.h"
#include "globalstate.h"
#include "plc.h"
#include "project.h"
#include "safefile.h"
#include "symboltablerow.h"
#include "treekinds.h"
#include "userinteraction.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <spdlog/spdlog.h>

namespace {

// Built on first use, so factories can be set before an area exists; they are shared by every
// area.
QHash<int, MiddleWin::DialogFactory> &dialogFactories()
{
    static QHash<int, MiddleWin::DialogFactory> factories;
    return factories;
}

// Older projects named interrupt programs INT_n; they are shown as INT_n(Innn).
bool isBareInterruptName(const QString &name, bool exceptExtensions)
{
    if (!name.startsWith(QLatin1String("INT_")) || name.contains(QLatin1Char('(')))
        return false;
    // A name carrying an extension marker keeps its form, since text appended after the marker
    // would stop endsWith from recognising it.
    if (exceptExtensions)
        for (const char *m : {"###EXT_1###", "###EXT_2###", "###EXT_3###"})
            if (name.endsWith(QLatin1String(m)))
                return false;
    return true;
}

// The number after the four characters "INT_" is padded to three digits: INT_2 becomes
// INT_2(I002). If the rest is no number, toInt gives 0 and the suffix is (I000).
QString interruptName(const QString &name)
{
    return QStringLiteral("%1(I%2)").arg(name).arg(name.mid(4).toInt(), 3, 10, QLatin1Char('0'));
}

// The provider of a kind, registered with the standard ones or by a test.
WndKindProvider *kindOf(int kind)
{
    return tv::wndkinds::provider(kind);
}

// The first kind with that capability.
WndKindProvider *kindWith(WndCap cap)
{
    return tv::wndkinds::provider(tv::wndkinds::kindWith(cap));
}

} // namespace

void MiddleWin::registerWndKind(std::unique_ptr<WndKindProvider> provider)
{
    tv::wndkinds::add(std::move(provider));
}

void MiddleWin::unregisterWndKind(int kind)
{
    tv::wndkinds::remove(kind);
}

void MiddleWin::setWndFactory(WND_TYPE type, WndFactory factory)
{
    // Clearing the factory of an unregistered kind passes silently; setting one is logged, because
    // its windows could not be made.
    if (WndKindProvider *k = kindOf(type))
        k->setFactory(std::move(factory));
    else if (factory)
        SPDLOG_WARN("no window kind {} is registered; its factory is ignored", int(type));
}

bool MiddleWin::hasWndFactory(WND_TYPE type)
{
    const WndKindProvider *k = kindOf(type);
    return k && k->hasFactory();
}

void MiddleWin::setDialogFactory(DialogKind kind, DialogFactory factory)
{
    // An empty factory takes the entry out, after which makeDialog returns null for that kind.
    if (factory)
        dialogFactories().insert(kind, std::move(factory));
    else
        dialogFactories().remove(kind);
}

namespace {

MiddleWin *&symbolListener()
{
    static MiddleWin *area = nullptr;
    return area;
}

} // namespace

MiddleWin::MiddleWin(QWidget *parent)
    : QMdiArea(parent)
{
    qRegisterMetaType<WND_TYPE>("WND_TYPE");
    qRegisterMetaType<FIND_RESULT>("FIND_RESULT");
    setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setActivationOrder(QMdiArea::CreationOrder);
    setObjectName(QStringLiteral("m_pMiddWin"));
    setBackground(QBrush(Qt::white, Qt::SolidPattern));
    setViewMode(QMdiArea::TabbedView);
    setTabPosition(QTabWidget::North);
    setWindowTitle(QStringLiteral("Kestar"));
    setWindowIcon(QIcon());
    setFrameShadow(QFrame::Sunken);
    setFrameShape(QFrame::WinPanel);
    setTabShape(QTabWidget::Triangular);
    tv::treekinds::setSource(tv::wndkinds::treeSource());
    // The program editors hand their uses to the cross-reference window of this area.
    setCrossRefSink([this](const QString &block, const QList<CrossRefEntry> &uses,
                           bool networkBased, int network) {
        if (auto *cross = dynamic_cast<CrossRefWndOps *>(getCrossWnd()))
            cross->addBlockReferences(block, uses, networkBased, network);
    });
    // Looked up at each call and not stored, because the cross-reference window comes and goes
    // with the project.
    setCrossRefWanted([this] { return dynamic_cast<CrossRefWndOps *>(getCrossWnd()) != nullptr; });
    // The cross reference lists a symbol's device: it follows every change of the tables.
    // The area built last listens.
    symbolListener() = this;
    // The listener captures no area but looks it up when called, so a change goes to the area
    // built last and is dropped once that one is gone.
    globalSymbolList().setChangeListener([] {
        if (MiddleWin *area = symbolListener())
            area->symbolsChanged();
    });
    setTabsClosable(true);
    setDocumentMode(true);
    setStyleSheet(QStringLiteral("QMdiArea{border: 1px solid #828790;}"));
    // Queued, so the activation runs from the event loop after the tab has been added;
    // setActiveWnd then discards the requests that have become stale.
    connect(this, &MiddleWin::sigActiveWnd, this, &MiddleWin::setActiveWnd, Qt::QueuedConnection);
    connect(this, &QMdiArea::subWindowActivated, this, &MiddleWin::activeWndChange);
}

MiddleWin::~MiddleWin()
{
    // An area built later may have taken over the listener; in that case it must stay set.
    if (symbolListener() == this) {
        symbolListener() = nullptr;
        globalSymbolList().setChangeListener({});
    }
    clearWndList();
    setCrossRefSink({});
    setCrossRefWanted({});
    if (tv::treekinds::source() == tv::wndkinds::treeSource())
        tv::treekinds::setSource(nullptr);
}

void MiddleWin::symbolsChanged()
{
    // A run of changes (an import, a table removed) is followed once, when it is done.
    if (m_symbolsChangePending)
        return;
    m_symbolsChangePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the names are resolved, so a change arriving during that work queues
            // another pass instead of being lost.
            m_symbolsChangePending = false;
            if (auto *cross = dynamic_cast<CrossRefWndOps *>(getCrossWnd()))
                cross->resolveNames();
        },
        Qt::QueuedConnection);
}

specificPLC *MiddleWin::controllerModel() const
{
    // A model set on this area takes precedence over the global instance.
    return m_plc ? m_plc : specificPLC::instance();
}

// ---- creating windows

MdiWindowBase *MiddleWin::makeWnd(WND_TYPE type, const QString &name, int programType,
                                  MdiWindowBase *source)
{
    const WndKindProvider *k = kindOf(type);
    if (!k)
        return nullptr;
    WndRequest request;
    request.type = type;
    request.name = name;
    request.programType = programType;
    request.source = source;
    request.area = this;
    // The result is unparented and in no list yet: the caller must initialise it where needed and
    // then register or delete it.
    return k->create(request);
}

QDialog *MiddleWin::makeDialog(DialogKind kind)
{
    const auto it = dialogFactories().constFind(kind);
    // Without a factory there is no dialog, so the dialog members can be null and need a test
    // before use.
    if (it == dialogFactories().constEnd())
        return nullptr;
    QDialog *dialog = (*it)(this);
    if (dialog)
        dialog->hide();
    return dialog;
}

void MiddleWin::registerWnd(MdiWindowBase *w)
{
    // The list holds windows with and without a tab, and clearWndList deletes what is in it. The
    // unique connection keeps a window that is presented repeatedly from running the close handler
    // twice.
    m_wndList.append(w);
    connect(w, &MdiWindowBase::sigClose, this, &MiddleWin::onSubWndClose, Qt::UniqueConnection);
}

void MiddleWin::setupTabMenu(QMdiSubWindow *w)
{
    QMenu *menu = w->systemMenu();
    if (!menu) {
        menu = new QMenu(w);
        w->setSystemMenu(menu);
        // Ctrl+F4 closes the window, as the Close of the title-bar menu it was made without.
        auto *close = new QAction(menu);
        close->setShortcuts(QKeySequence::Close);
        connect(close, &QAction::triggered, w, &QWidget::close);
        // The action is added to the window and not to the menu, so the clear() below leaves it
        // alive when the menu is filled again, and it is made just once.
        w->addAction(close);
    }
    // Refilled each time, which is also how the entries get their texts in a new language.
    menu->clear();
    // The tab bar opens the menu of the tab under the mouse without making it active:
    // the entries count from that tab.
    QPointer<QMdiSubWindow> tab(w);
    auto add = [&](const QString &text, TabClose which) {
        QAction *a = menu->addAction(text);
        a->setShortcut(QKeySequence());
        connect(a, &QAction::triggered, this, [this, tab, which] {
            // The guarded pointer turns null if the window was deleted; then, or when it has left
            // the area, the active tab is the starting point.
            closeTabs(tab && subWindowList().contains(tab) ? tab.data() : activeSubWindow(), which);
        });
    };
    add(tr("Close this tab"), TabClose::This);
    menu->addSeparator();
    add(tr("Close right tabs"), TabClose::Right);
    add(tr("Close left tabs"), TabClose::Left);
    add(tr("Close other tabs"), TabClose::Others);
    menu->addSeparator();
    add(tr("Close all tabs"), TabClose::All);
}

void MiddleWin::presentNew(MdiWindowBase *w)
{
    // For a window shown for the first time. The menu has to exist before the tab does, and
    // registration comes last, so the window is not yet in the list while it is being activated.
    setupTabMenu(w);
    addSubWindow(w, Qt::SubWindow);
    w->show();
    setActiveSubWindow(w);
    registerWnd(w);
}

void MiddleWin::presentAgain(MdiWindowBase *w)
{
    setupTabMenu(w);
    addSubWindow(w, Qt::SubWindow);
    w->show();
    // Marked after show(), because adding and showing can activate a window at once, and
    // activeWndChange clears the mark when a different window is activated.
    m_lastPresented = w;
    emit sigActiveWnd(w);
    // onSubWndClose removed this connection when the tab was closed, so it is made again here.
    connect(w, &MdiWindowBase::sigClose, this, &MiddleWin::onSubWndClose, Qt::UniqueConnection);
}

void MiddleWin::activateOrPresent(MdiWindowBase *w)
{
    if (isSubWindow(w))
        setActiveSubWindow(w);
    else
        presentAgain(w);
}

bool MiddleWin::isSubWindow(const MdiWindowBase *w) const
{
    // Being in the area means having a tab; m_wndList also holds windows that have none.
    const auto list = subWindowList();
    for (const QMdiSubWindow *s : list)
        if (s == w)
            return true;
    return false;
}

void MiddleWin::setActiveWnd(QMdiSubWindow *wnd)
{
    // Only the window added back last becomes the active tab; earlier requests still
    // queued are stale.
    if (!wnd || wnd != m_lastPresented)
        return;
    // The mark serves one request: a second queued signal for the same window finds it cleared and
    // does nothing.
    m_lastPresented = nullptr;
    // The tab may have been closed between the request and its delivery.
    if (!subWindowList().contains(wnd))
        return;
    // A window closed while active may still count as active; activate it afresh.
    if (wnd == activeSubWindow())
        setActiveSubWindow(nullptr);
    setActiveSubWindow(wnd);
    if (activeSubWindow() != wnd) {
        // Closed as the only tab, the window still counts itself active, so the area
        // never takes it for activated; deactivate it first.
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(wnd, &deactivate);
        setActiveSubWindow(wnd);
    }
}

void MiddleWin::createProjectWnds()
{
    const project *p = project::instance();
    if (!p)
        return;
    // While this is set, saveWnd reports success for an element whose kind has no window class,
    // because carryElementFiles copies its file from the work folder.
    m_carrying = true;
    m_carryFolder = p->workDir();
    // The index is rewritten and the network is written under the project's name by the
    // project save.
    m_carryExcluded = p->sideMemberNames();
    // States and names are parallel lists matched by index. They answer getWndLockStates for
    // programs that have no window.
    p->programLockStates(m_carriedLockStates);
    p->programNames(m_carriedLockNames);
    // Windows are named without the index's markers.
    for (QString &n : m_carriedLockNames)
        n = bareProgramName(n);

    m_findDlg = makeDialog(FindDialog);
    m_gotoDialog = makeDialog(GotoDialog);
    m_writeRegDialog = makeDialog(WriteRegisterDialog);

    // What the open found amiss in the file comes first.
    if (m_outputDock && !p->openReports().isEmpty()) {
        m_outputDock->appendErrors(p->openReports());
        m_outputDock->showLatest();
    }

    // Each kind opens its elements, hidden, in the order the kinds were registered.
    for (const WndKindProvider *k : tv::wndkinds::all()) {
        const QStringList entries = k->projectEntries(*p);
        for (const QString &entry : entries) {
            // Without a factory no window is made and the entry is skipped; its file is still
            // carried when the project is saved.
            MdiWindowBase *w = makeWnd(k->kind(), k->windowName(entry), 0);
            if (!w)
                continue;
            // The window is initialised before the provider finishes it, and registered after
            // both, so lookups by name cannot return a half-built window.
            w->initWnd();
            k->opened(*this, w, entry);
            registerWnd(w);
            const QString refused = w->refusedFileReport();
            if (!refused.isEmpty() && m_outputDock) {
                m_outputDock->appendError(refused);
                m_outputDock->showLatest();
            }
        }
    }
}

void MiddleWin::openDefaultWnd(int programMode)
{
    // Mode 2 opens the chart at its first block, or at the name "Block" when the project lists
    // none. Other modes open MAIN in the kind the controller model uses.
    if (programMode == 2) {
        QStringList blocks;
        if (const project *p = project::instance())
            p->sfcBlockNames(blocks);
        if (const WndKindProvider *chart = kindWith(WndChart))
            showWindow(chart->kind(), blocks.isEmpty() ? QStringLiteral("Block") : blocks.first(),
                       0);
        return;
    }
    showWindow(tv::wndkinds::programKind(), QStringLiteral("MAIN"), 0);
}

void MiddleWin::showMiddleContent(QString strName, int wndType, int programType)
{
    showWindow(WND_TYPE(wndType), strName, programType);
}

void MiddleWin::showMiddleContent(QString strName, int wndType)
{
    showWindow(WND_TYPE(wndType), strName, 0);
}

void MiddleWin::showMiddleContentByType(const QString &name, int type)
{
    showMiddleContent(name, type, 0);
}

void MiddleWin::showWindow(WND_TYPE type, QString name, int programType)
{
    const WndKindProvider *k = kindOf(type);
    // An unknown kind shows nothing, and a kind that shows its windows itself has finished the
    // request here.
    if (!k || k->showItself(*this, name, programType))
        return;

    // Looks for a listed window first. Older interrupt names met on the way are brought to the
    // current form, which changes names but not the length of the list.
    for (int i = 0; i < m_wndList.size(); ++i) {
        MdiWindowBase *w = m_wndList.at(i);
        const QString old = w->getWndName();
        if (isBareInterruptName(old, true) && tv::wndkinds::has(w, WndStandaloneProgram))
            renameMiddleWndTitle(interruptName(old), old, w->getWndType());
        // The name is read again because the step above may have changed it: a window called INT_2
        // is found in the same pass when INT_2(I002) is requested.
        if (w->getWndType() != type || w->getWndName() != name)
            continue;
        // A refusal ends the request; going on would open a second window for the same element.
        if (!k->mayShow(this, w))
            return;
        const int mode = k->mode(w);
        k->aboutToShow(*this, w);
        emit sigMiddleWndChange(type, mode, name);
        if (isSubWindow(w)) {
            setActiveSubWindow(w);
        } else {
            // The window exists but its tab was closed or not yet shown, so it is added to the
            // area again and the provider gets its chance to follow up.
            presentAgain(w);
            k->presentedAgain(*this, w);
        }
        return;
    }

    // openNew takes both strings by reference: it may make the name unique, and it decides which
    // name the change signal carries.
    QString reported = name;
    MdiWindowBase *w = k->openNew(*this, name, programType, reported);
    if (!w)
        return;
    // Kinds without code modes report -1 when newly opened.
    const int mode = k->has(WndCodeModes) ? k->mode(w) : -1;
    k->aboutToShow(*this, w);
    presentNew(w);
    emit sigMiddleWndChange(type, mode, reported);
}

void MiddleWin::activeWndChange(QMdiSubWindow *window)
{
    // A window activated after one was added back (the user's click on another tab) is
    // the later choice: the queued activation of the added one must not undo it.
    if (window && window != m_lastPresented)
        m_lastPresented = nullptr;
    auto *w = qobject_cast<MdiWindowBase *>(window);
    // Qt reports a null window when none is active; the remembered name and kind then stay as they
    // are.
    if (!w)
        return;
    w->setFocus(Qt::OtherFocusReason);
    const WND_TYPE kind = w->getWndType();
    // Name and kind are compared together, because windows of different kinds may share a name.
    // Reactivating the same window reports nothing and does not restart monitoring.
    if (w->getWndName() == m_curWndName && kind == m_curWndType)
        return;
    m_curWndName = w->getWndName();
    m_curWndType = kind;
    const WndKindProvider *k = kindOf(kind);
    emit sigMiddleWndChange(kind, k ? k->mode(w) : 0, m_curWndName);
    if (m_curWndName.isEmpty())
        return;
    if (auto *cross = dynamic_cast<CrossRefWndOps *>(w))
        cross->onWindowActivated();
    // Monitoring and simulation follow the active window. On a window whose kind takes no part,
    // the write-register dialog is hidden, as it would have no registers to act on there.
    if (isMonitoring()) {
        if (tv::wndkinds::has(kind, WndMonitored))
            restartMonitoring(true, true);
        else
            hideWriteRegDialog();
    } else if (isSimulating()) {
        if (tv::wndkinds::has(kind, WndSimulated))
            enterOrLeaveSimulator(true);
        else
            hideWriteRegDialog();
    }
}

void MiddleWin::showMonitoringTable(int kind)
{
    // The empty name selects the first window of the kind, whether it has a tab or not.
    MdiWindowBase *w = findWnd(kind, QString());
    if (!w)
        return;
    // The quick button meets the same locks as the tree.
    if (const WndKindProvider *k = kindOf(kind); k && !k->mayShow(this, w))
        return;
    emit sigMiddleWndChange(WND_TYPE(kind), 0, w->getWndName());
    activateOrPresent(w);
}

void MiddleWin::onCopyProgram(QString sourTitle, QString newTitle)
{
    // The first kind holding a program of that name makes the copy.
    for (const WndKindProvider *k : tv::wndkinds::all()) {
        if (!k->has(WndCodeModes))
            continue;
        if (MdiWindowBase *source = findWnd(k->kind(), sourTitle)) {
            // The source travels in the request, so the factory can take the content from it;
            // initWnd is not called here. The copy is registered without a tab until someone shows
            // it.
            if (MdiWindowBase *copy = makeWnd(k->kind(), newTitle, 0, source)) {
                // A copy withholds what its source withholds.
                if (ProgramWndOps *ops = programOps(copy))
                    ops->setLockState(k->lockState(source));
                registerWnd(copy);
            }
            // The search ends at the first program of that name, even when the copy could not be
            // made.
            return;
        }
    }
}

void MiddleWin::addMonitorTableWnd(const QString &name, int kind)
{
    const WndKindProvider *k = kindOf(kind);
    // Only kinds that stay editable while monitoring are accepted; other requests are ignored.
    if (!k || !k->has(WndEditableOnline))
        return;
    // The table is made without a tab; showWindow finds it in the list later.
    if (MdiWindowBase *w = makeWnd(k->kind(), name, 0)) {
        w->initWnd();
        registerWnd(w);
    }
}

namespace {
// The property naming the library entry a window shows.
constexpr char kLibraryEntry[] = "tvLibraryEntry";
} // namespace

void MiddleWin::addProgramWndFromFile(const QString &name)
{
    // One window per library entry: opened again, it comes to the front.
    for (MdiWindowBase *open : qAsConst(m_wndList))
        if (open->property(kLibraryEntry).toString() == name) {
            activateOrPresent(open);
            return;
        }
    const WndKindProvider *k = kindWith(WndStandaloneProgram);
    MdiWindowBase *w = k ? makeWnd(k->kind(), name, 0) : nullptr;
    if (!w)
        return;
    ProgramWndOps *ops = programOps(w);
    if (ops && ops->initWndFromFile(name)) {
        w->setProperty(kLibraryEntry, name);
        registerWnd(w);
        // Registered first, so that showWindow finds this window instead of opening another. The
        // name is asked of the window, since loading may have given it a different one from the
        // library entry.
        showWindow(w->getWndType(), w->getWndName(), 0);
        // It has no tree item: the user is told it is not a program of the project.
        if (m_outputDock)
            m_outputDock->appendMessage(
                tr("%1 is the program library entry %2.plb: it is not part of the project.")
                    .arg(w->getWndName(), name));
        return;
    }
    tv::ui::information(this, tr("Open Failed"), tr("Library file %1 is damaged !").arg(name));
    // The window was neither registered nor added to the area, so it has to be deleted here.
    delete w;
}

// ---- lookups

MdiWindowBase *MiddleWin::findWnd(int kind, const QString &name) const
{
    // An empty name matches the first window of the kind, which suits kinds with a single window.
    // Callers that mean one particular element must rule out an empty name first.
    for (MdiWindowBase *w : m_wndList)
        if (w->getWndType() == kind && (name.isEmpty() || w->getWndName() == name))
            return w;
    return nullptr;
}

MdiWindowBase *MiddleWin::findMonitorTableWnd(const QString &name) const
{
    const WndKindProvider *k = kindWith(WndEditableOnline);
    // The empty name is refused here, because findWnd would answer it with the first table.
    return k && !name.isEmpty() ? findWnd(k->kind(), name) : nullptr;
}

MdiWindowBase *MiddleWin::findSymbolWnd(const QString &title) const
{
    for (MdiWindowBase *w : m_wndList)
        if (tv::wndkinds::editProfile(w->getWndType()) == WndEditProfile::SymbolTable &&
            w->windowTitle() == title)
            return w;
    return nullptr;
}

MdiWindowBase *MiddleWin::currentWnd() const
{
    QMdiSubWindow *s = activeSubWindow();
    // No subwindow is active while the focus is outside the area, for example in a dialog; the
    // current one is then used.
    return qobject_cast<MdiWindowBase *>(s ? s : currentSubWindow());
}

// ---- renaming, removal, closing, saving and teardown

void MiddleWin::renameMiddleWndTitle(QString newName, QString oldName, int type)
{
    // With an empty old name findWnd returns the first window of the kind, so the second condition
    // keeps an unrelated window from being renamed.
    if (MdiWindowBase *w = findWnd(type, oldName); w && !oldName.isEmpty())
        w->setWndName(newName);
    // The uses of a program follow it under its new name.
    if (tv::wndkinds::caps(type) & (WndCodeModes | WndChart))
        if (auto *cross = dynamic_cast<CrossRefWndOps *>(getCrossWnd());
            cross && !oldName.isEmpty())
            cross->renameBlock(oldName, newName);
    if (const WndKindProvider *k = kindOf(type))
        k->renamed(*this, oldName, newName);
    // The CALL and FB_CALL lines of every program name a subroutine or function block
    // under its new name; left alone they would call one that no longer exists. Interrupt
    // programs (INT_ names, which nothing else may take) are never called by name.
    if ((tv::wndkinds::caps(type) & WndCodeModes) && !oldName.isEmpty() && !newName.isEmpty() &&
        oldName != newName && !oldName.startsWith(QLatin1String("INT_")))
        replaceOperandInAllPrograms(OperandRename{oldName, newName, true});
}

void MiddleWin::removeMiddleContent(QString strName, int type)
{
    // The uses are dropped before the provider is asked, because a kind that removes the element
    // itself ends the method in the next step.
    if (tv::wndkinds::caps(type) & (WndCodeModes | WndChart))
        if (auto *cross = dynamic_cast<CrossRefWndOps *>(getCrossWnd());
            cross && !strName.isEmpty())
            cross->removeBlock(strName);
    // A chart is one window for many blocks: the provider takes out the block, and the window must
    // survive.
    if (const WndKindProvider *k = kindOf(type); k && k->remove(*this, strName))
        return;
    MdiWindowBase *w = strName.isEmpty() ? nullptr : findWnd(type, strName);
    if (!w)
        return;
    w->hide();
    // Symbol lookups start from this table, so the first other user table of the same kind takes
    // over; with none left the pointer stays null.
    if (w == m_firstSymbolWnd) {
        m_firstSymbolWnd = nullptr;
        for (MdiWindowBase *other : qAsConst(m_wndList)) {
            if (other == w || other->getWndType() != w->getWndType())
                continue;
            if (tv::isUserSymbolTableName(other->windowTitle())) {
                m_firstSymbolWnd = other;
                break;
            }
        }
    }
    // No special pointer may outlive its window.
    if (w == m_motContSymbolWnd)
        m_motContSymbolWnd = nullptr;
    // Cut before the window leaves the area, so that the close handler cannot run on a window
    // about to be deleted.
    disconnect(w, &MdiWindowBase::sigClose, this, &MiddleWin::onSubWndClose);
    if (isSubWindow(w))
        removeSubWindow(w);
    m_wndList.removeAll(w);
    delete w;
    if (subWindowList().isEmpty()) {
        emit sigMiddleWndChange(WND_NONE, 0, QString());
        // Otherwise reopening the window shown last would look like no change in activeWndChange
        // and would not be reported.
        m_curWndName.clear();
    }
}

void MiddleWin::onSubWndClose(QMdiSubWindow *wnd)
{
    auto *w = qobject_cast<MdiWindowBase *>(wnd);
    if (!w)
        return;
    disconnect(w, &MdiWindowBase::sigClose, this, &MiddleWin::onSubWndClose);
    // The neighbour is activated while the closing window is still in the area, since the
    // activation history is lost with its removal.
    if (wnd == activeSubWindow() || !activeSubWindow())
        activatePreviousSubWindow();
    // This takes the tab away without deleting the window. It stays in m_wndList with its content,
    // ready for presentAgain, unless its kind is transient.
    removeSubWindow(wnd);
    if (tv::wndkinds::has(w, WndTransient)) {
        m_wndList.removeAll(w);
        // Still inside the window's own close handling.
        w->deleteLater();
    }
    if (subWindowList().isEmpty()) {
        emit sigMiddleWndChange(WND_NONE, 0, QString());
        m_curWndName.clear();
    }
}

void MiddleWin::closeThisTab()
{
    closeTabs(activeSubWindow(), TabClose::This);
}

void MiddleWin::closeAllTab()
{
    closeTabs(activeSubWindow(), TabClose::All);
}

void MiddleWin::closeRightTab()
{
    closeTabs(activeSubWindow(), TabClose::Right);
}

void MiddleWin::closeLeftTab()
{
    closeTabs(activeSubWindow(), TabClose::Left);
}

void MiddleWin::closeRLTab()
{
    closeTabs(activeSubWindow(), TabClose::Others);
}

void MiddleWin::closeTabs(QMdiSubWindow *pivot, TabClose which)
{
    if (which == TabClose::This) {
        if (pivot)
            pivot->close();
        return;
    }
    if (which == TabClose::All) {
        // Each window still gets its close event, so its kind can refuse and keep the tab.
        closeAllSubWindows();
        return;
    }
    // The list is a copy, so closing tabs does not shift the positions compared below.
    const QList<QMdiSubWindow *> list = subWindowList(QMdiArea::CreationOrder);
    // With five tabs and the pivot at position 2, Right closes 3 and 4, Left closes 0 and 1, and
    // Others closes all four around it. A pivot that is not in the list counts as position 0.
    const int k = qMax(0, list.indexOf(pivot));
    for (int i = 0; i < list.size(); ++i) {
        const bool close = which == TabClose::Right  ? i > k
                           : which == TabClose::Left ? i < k
                                                     : list.at(i) != pivot;
        if (close)
            list.at(i)->close();
    }
}

bool MiddleWin::saveWnd(int kind, const QString &name, const QString &folder)
{
    // An element without a window class is carried with its file.
    const WndKindProvider *k = kindOf(kind);
    if (!k || !k->hasFactory())
        return m_carrying;
    return k->save(*this, name, folder);
}

bool MiddleWin::carryElementFiles(const QString &folder)
{
    // Nothing was remembered, or the project is saved into the folder it was opened from, where
    // the files already are.
    if (m_carryFolder.isEmpty() || QDir(m_carryFolder) == QDir(folder))
        return true;
    const auto files = QDir(m_carryFolder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &fi : files) {
        const QString suffix = fi.suffix().toLower();
        // A project file's lock (".P.tvp.lock") belongs to the running program, not the project.
        const bool lock = fi.fileName().startsWith(QLatin1Char('.')) &&
                          fi.fileName().endsWith(QLatin1String(".tvp.lock"));
        // Links, project files, locks and the names the project save writes itself are left out.
        if (fi.isSymLink() || suffix == QLatin1String("tvm") || suffix == QLatin1String("tvp") ||
            lock || m_carryExcluded.contains(fi.fileName()))
            continue;
        // Only what the project holds: never a copy, nor another file of its folder.
        const project *p = project::instance();
        if (p && !p->carries(fi.fileName()))
            continue;
        const QString target = folder + QLatin1Char('/') + fi.fileName();
        // A file already in the target wins over the carried one, so whatever the windows have
        // saved there before this call is kept.
        if (QFileInfo::exists(target))
            continue;
        QFile in(fi.filePath());
        // The first failure ends the walk with false; files copied before it remain in the folder.
        if (!in.open(QIODevice::ReadOnly) || !tv::writeFileSafely(target, in.readAll())) {
            SPDLOG_ERROR("the element file {} could not be copied into {}",
                         fi.filePath().toStdString(), folder.toStdString());
            return false;
        }
    }
    return true;
}

bool MiddleWin::compileCurrentWnd(const QString &name)
{
    MdiWindowBase *w = currentWnd();
    // False also when no window is current or its kind is not compiled alone.
    return w && tv::wndkinds::has(w, WndStandaloneProgram) && w->compileWnd(name);
}

void MiddleWin::retranslate()
{
    // A fixed title belongs to a kind with a single window, so the empty name finds it, with or
    // without a tab.
    for (const WndKindProvider *k : tv::wndkinds::all()) {
        const QString title = k->fixedTitle();
        if (!title.isEmpty())
            if (MdiWindowBase *w = findWnd(k->kind(), QString()))
                w->setWndName(title);
    }
    // The motion-control table is known by its name in the current language.
    if (m_motContSymbolWnd)
        m_motContSymbolWnd->setWndName(tv::motionSymbolTableName());
    const auto list = subWindowList();
    // Only tabs need this: a window without one gets its menu filled again when it is presented.
    for (QMdiSubWindow *s : list)
        setupTabMenu(s);
    // The dialogs are held as plain QDialog pointers, so the method is looked up by name, and a
    // dialog that lacks it is left alone.
    for (QDialog *d : {m_findDlg, m_gotoDialog})
        if (d && d->metaObject()->indexOfMethod("retranslate()") >= 0)
            QMetaObject::invokeMethod(d, "retranslate");
}

void MiddleWin::applyDisplaySettings(int width, int height, const QString &registerFont,
                                     int registerSize, const QString &noteFont, int noteSize)
{
    // Windows without a tab are included, so they have the right sizes and fonts when they are
    // shown later.
    for (MdiWindowBase *w : qAsConst(m_wndList))
        w->applyDisplaySettings(width, height, registerFont, registerSize, noteFont, noteSize);
}

void MiddleWin::clearWndList()
{
    const auto shown = subWindowList();
    for (QMdiSubWindow *s : shown) {
        removeSubWindow(s);
        // Disconnected before the close below: the close handler would otherwise activate other
        // tabs and schedule transient windows for a second deletion.
        if (auto *w = qobject_cast<MdiWindowBase *>(s))
            disconnect(w, &MdiWindowBase::sigClose, this, &MiddleWin::onSubWndClose);
        s->close();
    }
    // The member is emptied before the windows are deleted, so a lookup made from a destructor
    // finds no window that is already gone.
    const QList<MdiWindowBase *> windows = m_wndList;
    m_wndList.clear();
    qDeleteAll(windows);
    // Both pointed into the list just deleted.
    m_firstSymbolWnd = m_motContSymbolWnd = nullptr;
    // Deleted and set to null through their addresses, so the next createProjectWnds starts from
    // empty members.
    for (QDialog **d : {&m_findDlg, &m_gotoDialog, &m_writeRegDialog}) {
        delete *d;
        *d = nullptr;
    }
    m_carrying = false;
    m_carryFolder.clear();
    m_carryExcluded.clear();
    m_carriedLockStates.clear();
    m_carriedLockNames.clear();
}

// ---- lock states

int MiddleWin::getWndLockState(WND_TYPE kind, const QString &name) const
{
    const WndKindProvider *k = kindOf(kind);
    if (!k || !k->has(WndCodeModes))
        return 0;
    MdiWindowBase *w = findWnd(kind, name);
    // A program without a window reports 0 here; the states remembered from the project are not
    // consulted.
    return w ? k->lockState(w) : 0;
}

void MiddleWin::getWndLockStates(int kind, QStringList &states) const
{
    const WndKindProvider *k = kindOf(kind);
    if (!k || !k->has(WndCodeModes))
        return;
    bool any = false;
    for (MdiWindowBase *w : m_wndList) {
        if (w->getWndType() == kind) {
            states << QString::number(k->lockState(w));
            any = true;
        }
    }
    // The remembered states stand in for the whole kind, and only when it has no window at all;
    // the two sources are not mixed in one answer.
    if (!any)
        states << m_carriedLockStates;
}

void MiddleWin::getWndLockStates(int kind, const QStringList &names, QStringList &states) const
{
    const WndKindProvider *k = kindOf(kind);
    if (!k || !k->has(WndCodeModes))
        return;
    // Each name's own state: the windows were made in another order than the tree's
    // (an extension program sits before the subroutines made earlier).
    for (const QString &name : names) {
        if (MdiWindowBase *w = findWnd(WND_TYPE(kind), name)) {
            states << QString::number(k->lockState(w));
            continue;
        }
        // With names MAIN, SBR_1 and states 0, 2, a request for SBR_1 without a window yields 2.
        // Lists of different length cannot be matched by index, so then, as for an unknown name,
        // the answer is "0".
        const int at = m_carriedLockNames.indexOf(name);
        states << (m_carriedLockNames.size() == m_carriedLockStates.size() && at >= 0
                       ? m_carriedLockStates.at(at)
                       : QStringLiteral("0"));
    }
}

void MiddleWin::unlockAllWnds()
{
    // Limited to the kind the project's programs are shown in; windows of other kinds keep their
    // state.
    const WND_TYPE kind = tv::wndkinds::programKind();
    for (MdiWindowBase *w : qAsConst(m_wndList)) {
        ProgramWndOps *ops = w->getWndType() == kind ? programOps(w) : nullptr;
        // State 1 is left as it is; other states become 0.
        if (ops && ops->lockState() != 1)
            ops->setLockState(0);
    }
}
