/*
 * Manages the editor windows of the open project. m_wndList holds each registered window, shown or
 * not, while the MDI area holds just those that have a tab. createProjectWnds makes windows
 * through registered factories without showing them, and showWindow finds one by kind and name or
 * makes it. Closing a tab takes the window out of the area but keeps it, with its content, in the
 * list; batch monitor windows are deleted instead. clearWndList deletes everything and has to run
 * before createProjectWnds is called again, since that only adds.
 */
#include "middlewin.h"

#include "mdiwindowbase.h"
#include "moduleslot.h"

#include "plc.h"
#include "project.h"
#include "safefile.h"
#include "userinteraction.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <spdlog/spdlog.h>

namespace {

// A function-local static is built on first use, so factories can be registered from static
// initializers elsewhere whatever their order. The table is shared by all MiddleWin objects.
QHash<int, WndFactory> &wndFactories()
{
    static QHash<int, WndFactory> factories;
    return factories;
}

QHash<int, MiddleWin::DialogFactory> &dialogFactories()
{
    static QHash<int, MiddleWin::DialogFactory> factories;
    return factories;
}

// Older projects named interrupt programs INT_n; they are shown as INT_n(Innn).
bool isBareInterruptName(const QString &name, bool exceptExtensions)
{
    // INT_3 is bare, INT_3(I003) is not. With exceptExtensions set, INT_3###EXT_1### does not
    // count as bare either and keeps its name.
    if (!name.startsWith(QLatin1String("INT_")) || name.contains(QLatin1Char('(')))
        return false;
    if (exceptExtensions)
        for (const char *m : {"###EXT_1###", "###EXT_2###", "###EXT_3###"})
            if (name.endsWith(QLatin1String(m)))
                return false;
    return true;
}

QString interruptName(const QString &name)
{
    // The number starts at index 4, after INT_, and is padded to three digits: INT_5 gives
    // INT_5(I005). A tail that is no number reads as 0.
    return QStringLiteral("%1(I%2)").arg(name).arg(name.mid(4).toInt(), 3, 10, QLatin1Char('0'));
}

// A program entry of an extension program carries its marker; the project saves it
// under the bare name.
QString bareProgramName(const QString &name)
{
    // The project saves a function block under its bare name too.
    if (name.endsWith(QLatin1String("####FunctionBlock###")))
        return name.chopped(20);
    // Each marker is 11 characters long, so SUB_1###EXT_2### becomes SUB_1. The count has to
    // change along with the markers.
    for (const char *m : {"###EXT_1###", "###EXT_2###", "###EXT_3###"})
        if (name.endsWith(QLatin1String(m)))
            return name.chopped(11);
    return name;
}

QString functionBlockName(const QString &name)
{
    // The marker is 20 characters long; a name without it comes back unchanged.
    return name.endsWith(QLatin1String("####FunctionBlock###")) ? name.chopped(20) : name;
}

} // namespace

// An empty factory removes the entry. That also changes saving: saveWnd treats an element whose
// kind has no factory as one carried by its file.
void MiddleWin::setWndFactory(WND_TYPE type, WndFactory factory)
{
    if (factory)
        wndFactories().insert(type, std::move(factory));
    else
        wndFactories().remove(type);
}

bool MiddleWin::hasWndFactory(WND_TYPE type)
{
    return wndFactories().contains(type);
}

void MiddleWin::setDialogFactory(DialogKind kind, DialogFactory factory)
{
    if (factory)
        dialogFactories().insert(kind, std::move(factory));
    else
        dialogFactories().remove(kind);
}

MiddleWin::MiddleWin(QWidget *parent)
    : QMdiArea(parent)
{
    // Qt can pass these types through queued connections and named invocations only once they are
    // registered.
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
    setTabsClosable(true);
    setDocumentMode(true);
    setStyleSheet(QStringLiteral("QMdiArea{border: 1px solid #828790;}"));
    // Queued, so that activation waits until the code now adding and showing the window has
    // returned to the event loop.
    connect(this, &MiddleWin::sigActiveWnd, this, &MiddleWin::setActiveWnd, Qt::QueuedConnection);
    connect(this, &QMdiArea::subWindowActivated, this, &MiddleWin::activeWndChange);
}

MiddleWin::~MiddleWin()
{
    // removeSubWindow takes the parent from a closed window, so Qt's deletion of children would
    // miss it. Only the list still reaches it.
    clearWndList();
}

specificPLC *MiddleWin::controllerModel() const
{
    // A model set on this object takes precedence over the global one.
    return m_plc ? m_plc : specificPLC::instance();
}

// ---- creating windows

MdiWindowBase *MiddleWin::makeWnd(WND_TYPE type, const QString &name, int programType,
                                  MdiWindowBase *source)
{
    // A kind without a factory yields null, which callers treat as a window they have to do
    // without. The result is neither loaded nor registered yet; both are left to the caller.
    const auto it = wndFactories().constFind(type);
    if (it == wndFactories().constEnd())
        return nullptr;
    WndRequest request;
    request.type = type;
    request.name = name;
    request.programType = programType;
    request.source = source;
    request.area = this;
    return (*it)(request);
}

QDialog *MiddleWin::makeDialog(DialogKind kind)
{
    const auto it = dialogFactories().constFind(kind);
    if (it == dialogFactories().constEnd())
        return nullptr;
    QDialog *dialog = (*it)(this);
    if (dialog)
        dialog->hide();
    return dialog;
}

// Call this once per window. The list does not check for duplicates, and clearWndList would delete
// a window listed twice two times.
void MiddleWin::registerWnd(MdiWindowBase *w)
{
    m_wndList.append(w);
    connect(w, &MdiWindowBase::sigClose, this, &MiddleWin::onSubWndClose, Qt::UniqueConnection);
}

void MiddleWin::setupTabMenu(QMdiSubWindow *w)
{
    QMenu *menu = w->systemMenu();
    if (!menu) {
        menu = new QMenu(w);
        w->setSystemMenu(menu);
    }
    // The menu is emptied first because this runs again on the same window when it is presented
    // again or the language changes. It also removes the standard entries.
    menu->clear();
    auto add = [&](const QString &text, void (MiddleWin::*slot)()) {
        QAction *a = menu->addAction(text);
        a->setShortcut(QKeySequence());
        connect(a, &QAction::triggered, this, slot);
    };
    add(tr("Close this tab"), &MiddleWin::closeThisTab);
    menu->addSeparator();
    add(tr("Close right tabs"), &MiddleWin::closeRightTab);
    add(tr("Close left tabs"), &MiddleWin::closeLeftTab);
    add(tr("Close other tabs"), &MiddleWin::closeRLTab);
    menu->addSeparator();
    add(tr("Close all tabs"), &MiddleWin::closeAllTab);
}

// For a window made just now. It has to be in the area before it can be activated, so addSubWindow
// comes first.
void MiddleWin::presentNew(MdiWindowBase *w)
{
    setupTabMenu(w);
    addSubWindow(w, Qt::SubWindow);
    w->show();
    setActiveSubWindow(w);
    registerWnd(w);
}

// For a window already registered whose tab was closed. It is not appended to the list again, but
// the close signal is reconnected, since onSubWndClose cut that connection.
void MiddleWin::presentAgain(MdiWindowBase *w)
{
    setupTabMenu(w);
    addSubWindow(w, Qt::SubWindow);
    w->show();
    // Marks the window the queued request is meant for. If A and then B are added back before the
    // event loop runs, the request for A is ignored and only B becomes active.
    m_lastPresented = w;
    emit sigActiveWnd(w);
    connect(w, &MdiWindowBase::sigClose, this, &MiddleWin::onSubWndClose, Qt::UniqueConnection);
}

// A window that still has a tab is just brought to the front; it must not be added to the area
// twice.
void MiddleWin::activateOrPresent(MdiWindowBase *w)
{
    if (isSubWindow(w))
        setActiveSubWindow(w);
    else
        presentAgain(w);
}

bool MiddleWin::isSubWindow(const MdiWindowBase *w) const
{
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
    m_lastPresented = nullptr;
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

// A project opened without its password gives 2 for every program, whatever the stored states say.
// Otherwise names and states are matched by position: with names MAIN, SUB_1 and states 0, 1,
// SUB_1 gets 1. Lists of different length, an unknown name or a state other than 1 give 0.
int MiddleWin::lockStateAtOpen(const QString &name, const QStringList &names,
                               const QStringList &states, bool passwordLocked) const
{
    if (passwordLocked)
        return 2;
    const int at = names.indexOf(name);
    if (states.size() != names.size() || at < 0)
        return 0;
    bool ok = false;
    return states.at(at).toInt(&ok, 10) == 1 && ok ? 1 : 0;
}

void MiddleWin::createProjectWnds()
{
    const project *p = project::instance();
    if (!p)
        return;
    // From here until clearWndList, saveWnd reports success for kinds without a factory, because
    // carryElementFiles copies their files from this folder.
    m_carrying = true;
    m_carryFolder = p->workDir();
    const QString projectName = p->name();
    // The index is rewritten and the side files are copied by the project save.
    m_carryExcluded =
        QStringList{projectName + QStringLiteral(".xml"), projectName + QStringLiteral(".ini")};
    p->programLockStates(m_carriedLockStates);

    m_findDlg = makeDialog(FindDialog);
    m_gotoDialog = makeDialog(GotoDialog);
    m_writeRegDialog = makeDialog(WriteRegisterDialog);

    // Makes a window and loads its content, but does not give it a tab. It stays out of sight
    // until showWindow presents it.
    auto open = [this](WND_TYPE type, const QString &name, int programType = 0) {
        MdiWindowBase *w = makeWnd(type, name, programType);
        if (w)
            w->initWnd();
        return w;
    };

    if ((m_crossRefWnd = open(WND_CROSS, tr("Cross Reference Table"))))
        registerWnd(m_crossRefWnd);
    if ((m_dataBlockWnd = open(WND_DATA_BLOCK, tr("Data Block"))))
        registerWnd(m_dataBlockWnd);
    QStringList names;
    p->symbolTableNames(names);
    for (const QString &n : qAsConst(names)) {
        if (MdiWindowBase *w = open(WND_SYMBOL, n)) {
            // Remembers the first table that could be made, which need not be the first name in
            // the list.
            if (!m_firstSymbolWnd)
                m_firstSymbolWnd = w;
            registerWnd(w);
        }
    }
    const bool rz50 = controllerCapabilities().functionBlockPrograms;
    if (controllerCapabilities().motionSymbolTable &&
        (m_motContSymbolWnd = open(WND_SYMBOL, tr("MotContSymbol"))))
        registerWnd(m_motContSymbolWnd);

    QStringList programs;
    p->programNames(programs);
    const bool locked = p->isPasswordLocked();
    // Mode 2 has a single chart window for all its blocks, in place of one window per program.
    if (p->codeMode() == 2) {
        if ((m_sfcWnd = open(WND_SFC, QStringLiteral("MAIN")))) {
            registerWnd(m_sfcWnd);
            // The base class does not declare this signal, so it is looked up by name. Without the
            // test, connecting a window that lacks it would log a warning.
            if (m_sfcWnd->metaObject()->indexOfSignal("updateMonitorAddr()") >= 0)
                connect(m_sfcWnd, SIGNAL(updateMonitorAddr()), this, SLOT(updateSFCMonitor()));
        }
    } else {
        const WND_TYPE kind = rz50 ? WND_FUNCTION_BLOCK : WND_PROGRAM;
        QStringList order = programs;
        // MAIN is moved to the end, so MAIN, FB_A opens as FB_A, MAIN. It is appended even when
        // the project does not list it.
        if (rz50) {
            order.removeAll(QStringLiteral("MAIN"));
            order << QStringLiteral("MAIN");
        }
        for (const QString &n : qAsConst(order)) {
            // A function block is titled by its bare name, the name the project tree
            // asks for.
            MdiWindowBase *w = open(kind, functionBlockName(n));
            if (!w)
                continue;
            // The lookup uses the full name n and the unsorted list programs, because the stored
            // states follow that order. The window's bare name or the list order would pick the
            // wrong state.
            if (ProgramWndOps *ops = programOps(w))
                ops->setLockState(lockStateAtOpen(n, programs, m_carriedLockStates, locked));
            registerWnd(w);
        }
    }

    p->monitorTableNames(names);
    for (const QString &n : qAsConst(names))
        if (MdiWindowBase *w = open(WND_MONITOR, n))
            registerWnd(w);
    p->camTableNames(names);
    for (const QString &n : qAsConst(names))
        if (MdiWindowBase *w = open(WND_CAM, n))
            registerWnd(w);
}

// In mode 2 the first block of the project is shown, or one named Block when there is none.
// Otherwise MAIN is shown in the window kind the controller uses.
void MiddleWin::openDefaultWnd(int programMode)
{
    if (programMode == 2) {
        QStringList blocks;
        if (const project *p = project::instance())
            p->sfcBlockNames(blocks);
        showWindow(WND_SFC, blocks.isEmpty() ? QStringLiteral("Block") : blocks.first(), 0);
        return;
    }
    showWindow(controllerCapabilities().functionBlockPrograms ? WND_FUNCTION_BLOCK : WND_PROGRAM,
               QStringLiteral("MAIN"), 0);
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

// Every request to show a window ends here. The chart window is handled first, as it is one window
// whatever block is named. Other kinds are searched for in m_wndList, and only when none matches
// is a new window made.
void MiddleWin::showWindow(WND_TYPE type, QString name, int programType)
{
    if (type == WND_SFC) {
        if (m_sfcWnd) {
            auto *ops = dynamic_cast<SfcWndOps *>(m_sfcWnd);
            if (ops)
                ops->showBlock(name);
            emit sigMiddleWndChange(WND_SFC, -1, m_sfcWnd->getWndName());
            activateOrPresent(m_sfcWnd);
            // In chart mode 2 the block shown is a plain ladder, so the cursor is placed in its
            // first cell.
            if (ops && ops->chartMode() == 2)
                ops->toFirstCell();
            return;
        }
        MdiWindowBase *w = makeWnd(WND_SFC, name, programType);
        if (!w)
            return;
        w->initWnd();
        m_sfcWnd = w;
        presentNew(w);
        emit sigMiddleWndChange(WND_SFC, 2, name);
        if (w->metaObject()->indexOfSignal("updateMonitorAddr()") >= 0)
            connect(w, SIGNAL(updateMonitorAddr()), this, SLOT(updateSFCMonitor()),
                    Qt::UniqueConnection);
        if (auto *ops = dynamic_cast<SfcWndOps *>(w))
            ops->toFirstCell();
        return;
    }

    for (int i = 0; i < m_wndList.size(); ++i) {
        MdiWindowBase *w = m_wndList.at(i);
        // Older interrupt names are changed on the way, before the comparison, so a request for
        // INT_3(I003) also finds a window still called INT_3.
        const QString old = w->getWndName();
        if (isBareInterruptName(old, true))
            renameMiddleWndTitle(interruptName(old), old, WND_PROGRAM);
        if (w->getWndType() != type || w->getWndName() != name)
            continue;

        int mode = 0;
        if (type == WND_PROGRAM || type == WND_FUNCTION_BLOCK) {
            ProgramWndOps *ops = programOps(w);
            // A locked program is never shown: the user gets a message, and neither the signal nor
            // the active tab changes.
            const int lock = ops ? ops->lockState() : 0;
            if (lock == 1) {
                tv::ui::information(this, tr("Tips"), tr("This program is blocked"));
                return;
            }
            if (lock == 2) {
                tv::ui::information(this, tr("Tips"), tr("The project is encrypted"));
                return;
            }
            mode = ops ? ops->codeMode() : 0;
        } else if (type == WND_EXTENSION) {
            // The slot to open at is handed over in an environment variable, with -1 meaning none.
            // The variable is emptied once used, so the next opening does not jump to the same
            // slot. The content widget's class is not known here, hence the call by name.
            const int slot = getExtensionSlotFromEnv(QLatin1String(kExtensionSlotVariable));
            if (slot != -1 && w->widget()) {
                qputenv(kExtensionSlotVariable, QByteArray());
                QMetaObject::invokeMethod(w->widget(), "setCurrentSlot", Q_ARG(int, slot));
            }
        }
        emit sigMiddleWndChange(type, mode, name);
        if (isSubWindow(w)) {
            setActiveSubWindow(w);
        } else {
            presentAgain(w);
            // A unique connection, because this runs each time the closed table is shown again and
            // a second one would make every jump happen twice.
            if (type == WND_CROSS &&
                w->metaObject()->indexOfSignal("skipToProgramWnd(int,int,QString)") >= 0)
                connect(w, SIGNAL(skipToProgramWnd(int, int, QString)), this,
                        SLOT(setConvertErrorPos(int, int, QString)), Qt::UniqueConnection);
        }
        return;
    }

    MdiWindowBase *w = nullptr;
    int mode = -1;
    QString reported = name;
    switch (type) {
    case WND_PROGRAM:
        // A program that is in no window yet is a new one, so it starts empty and nothing is
        // loaded. Function blocks below go through initWnd.
        if ((w = makeWnd(type, name, programType))) {
            if (ProgramWndOps *ops = programOps(w)) {
                ops->initNewWnd();
                mode = ops->codeMode();
            }
        }
        break;
    case WND_BATCH_MONITOR: {
        QString unique = name;
        // Each request opens a further batch window under a numbered name. The signal still
        // carries the fixed text Batch Monitoring.
        if (!makeUniqueName(unique))
            return;
        if ((w = makeWnd(type, unique, programType)))
            w->initWnd();
        reported = QStringLiteral("Batch Monitoring");
        break;
    }
    case WND_FUNCTION_BLOCK:
        if ((w = makeWnd(type, name, programType))) {
            w->initWnd();
            if (ProgramWndOps *ops = programOps(w))
                mode = ops->codeMode();
        }
        break;
    case WND_SYMBOL:
    case WND_MONITOR:
    case WND_CAM:
    case WND_EXTENSION:
    case WND_BOARD:
        if ((w = makeWnd(type, name, programType)))
            w->initWnd();
        break;
    // The cross reference and data block windows come only from createProjectWnds, so a request
    // for a missing one ends here.
    default: return;
    }
    if (!w)
        return;
    if (type == WND_SYMBOL && !m_firstSymbolWnd)
        m_firstSymbolWnd = w;
    if (type == WND_EXTENSION) {
        const int slot = getExtensionSlotFromEnv(QLatin1String(kExtensionSlotVariable));
        if (slot != -1) {
            qputenv(kExtensionSlotVariable, QByteArray());
            if (w->widget())
                QMetaObject::invokeMethod(w->widget(), "setCurrentSlot", Q_ARG(int, slot));
        }
    }
    presentNew(w);
    emit sigMiddleWndChange(type, mode, reported);
}

// Tries suffixes 1 to 64 against the names of all kinds of window: with Batch_1 open, Batch gives
// Batch_2. When all are taken it returns false and leaves name alone, and showWindow then opens
// nothing.
bool MiddleWin::makeUniqueName(QString &name) const
{
    for (int i = 1; i <= 64; ++i) {
        const QString candidate = name + QLatin1Char('_') + QString::number(i);
        bool taken = false;
        for (const MdiWindowBase *w : m_wndList)
            if (w->getWndName() == candidate) {
                taken = true;
                break;
            }
        if (!taken) {
            name = candidate;
            return true;
        }
    }
    return false;
}

// Runs whenever the area activates a tab, by mouse or by code. Besides reporting the change, it
// moves monitoring to the window now in front.
void MiddleWin::activeWndChange(QMdiSubWindow *window)
{
    auto *w = qobject_cast<MdiWindowBase *>(window);
    if (!w)
        return;
    w->setFocus(Qt::OtherFocusReason);
    const WND_TYPE kind = w->getWndType();
    // Activating the same window again must not report a change or restart monitoring. The stored
    // name is cleared when the last tab goes, so reopening that window counts as a change.
    if (w->getWndName() == m_curWndName && kind == m_curWndType)
        return;
    m_curWndName = w->getWndName();
    m_curWndType = kind;
    int mode = 0;
    if (kind == WND_PROGRAM || kind == WND_FUNCTION_BLOCK)
        if (ProgramWndOps *ops = programOps(w))
            mode = ops->codeMode();
    emit sigMiddleWndChange(kind, mode, m_curWndName);
    if (m_curWndName.isEmpty())
        return;
    // Kinds that show no live values just hide the register write dialog, which belongs to the
    // window left behind.
    if (isMonitoring()) {
        if (kind == WND_PROGRAM || kind == WND_MONITOR || kind == WND_BATCH_MONITOR ||
            kind == WND_SFC || kind == WND_FUNCTION_BLOCK)
            restartMonitoring(true, true);
        else
            hideWriteRegDialog();
    } else if (isSimulating()) {
        if (kind == WND_PROGRAM || kind == WND_MONITOR || kind == WND_BATCH_MONITOR ||
            kind == WND_SFC)
            enterOrLeaveSimulator(true);
        else
            hideWriteRegDialog();
    }
}

void MiddleWin::showMonitoringTable(int kind)
{
    // The empty name matches any, so this is the first registered window of the kind.
    MdiWindowBase *w = findWnd(kind, QString());
    if (!w)
        return;
    emit sigMiddleWndChange(WND_TYPE(kind), 0, w->getWndName());
    activateOrPresent(w);
}

void MiddleWin::onCopyProgram(QString sourTitle, QString newTitle)
{
    // Ordinary programs are searched before function blocks, and the copy gets the kind of its
    // source. The source goes to the factory, so initWnd is not called. The copy is registered but
    // gets no tab yet.
    MdiWindowBase *source = findWnd(WND_PROGRAM, sourTitle);
    WND_TYPE kind = WND_PROGRAM;
    if (!source) {
        source = findWnd(WND_FUNCTION_BLOCK, sourTitle);
        kind = WND_FUNCTION_BLOCK;
    }
    if (!source)
        return;
    if (MdiWindowBase *copy = makeWnd(kind, newTitle, 0, source))
        registerWnd(copy);
}

void MiddleWin::addMonitorTableWnd(const QString &name, int kind)
{
    if (kind != WND_MONITOR)
        return;
    if (MdiWindowBase *w = makeWnd(WND_MONITOR, name, 0)) {
        w->initWnd();
        registerWnd(w);
    }
}

void MiddleWin::addProgramWndFromFile(const QString &name)
{
    MdiWindowBase *w = makeWnd(WND_PROGRAM, name, 0);
    if (!w)
        return;
    ProgramWndOps *ops = programOps(w);
    // The window is registered before showWindow runs, whose search then finds it; otherwise an
    // empty program would be made. Its own name is used there, as loading may have changed it. A
    // window that fails to load was never registered and is deleted here.
    if (ops && ops->initWndFromFile(name)) {
        registerWnd(w);
        showWindow(w->getWndType(), w->getWndName(), 0);
        return;
    }
    tv::ui::information(this, tr("Open Failed"), tr("Library file %1 is damaged !").arg(name));
    delete w;
}

// ---- lookups

MdiWindowBase *MiddleWin::findWnd(int kind, const QString &name) const
{
    // An empty name acts as a wildcard and gives the first window of the kind in list order.
    // Callers that change or delete the result have to rule out an empty name themselves.
    for (MdiWindowBase *w : m_wndList)
        if (w->getWndType() == kind && (name.isEmpty() || w->getWndName() == name))
            return w;
    return nullptr;
}

MdiWindowBase *MiddleWin::getFirstSymbolWnd() const
{
    return findWnd(WND_SYMBOL, QString());
}

MdiWindowBase *MiddleWin::findMonitorTableWnd(const QString &name) const
{
    for (MdiWindowBase *w : m_wndList)
        if (w->getWndType() == WND_MONITOR && w->getWndName() == name)
            return w;
    return nullptr;
}

MdiWindowBase *MiddleWin::findSymbolWnd(const QString &title) const
{
    for (MdiWindowBase *w : m_wndList)
        if (w->getWndType() == WND_SYMBOL && w->windowTitle() == title)
            return w;
    return nullptr;
}

MdiWindowBase *MiddleWin::currentWnd() const
{
    // No sub-window is active while the application is in the background. currentSubWindow then
    // names the one that would be, so commands still find their target.
    QMdiSubWindow *s = activeSubWindow();
    return qobject_cast<MdiWindowBase *>(s ? s : currentSubWindow());
}

// ---- renaming, removal, closing, saving and teardown

void MiddleWin::renameMiddleWndTitle(QString newName, QString oldName, int type)
{
    // The test for an empty old name is needed because findWnd would otherwise return, and this
    // would rename, the first window of the kind.
    if (MdiWindowBase *w = findWnd(type, oldName); w && !oldName.isEmpty())
        w->setWndName(newName);
    if (type == WND_SFC && m_sfcWnd)
        if (auto *ops = dynamic_cast<SfcWndOps *>(m_sfcWnd))
            ops->renameBlock(oldName, newName);
}

// Deletes an element's window for good, unlike closing its tab. For the chart, only the named
// block is removed and the window stays.
void MiddleWin::removeMiddleContent(QString strName, int type)
{
    if (type == WND_SFC) {
        if (auto *ops = dynamic_cast<SfcWndOps *>(m_sfcWnd))
            ops->removeBlock(strName);
        return;
    }
    MdiWindowBase *w = strName.isEmpty() ? nullptr : findWnd(type, strName);
    if (!w)
        return;
    w->hide();
    // Passes the role on to another symbol table. The two system tables are skipped by their
    // translated titles, and the pointer stays null when no other table is left.
    if (w == m_firstSymbolWnd) {
        m_firstSymbolWnd = nullptr;
        for (MdiWindowBase *other : qAsConst(m_wndList)) {
            if (other == w || other->getWndType() != WND_SYMBOL)
                continue;
            const QString title = other->windowTitle();
            if (title != tr("GlobalSymbol") && title != tr("MotContSymbol")) {
                m_firstSymbolWnd = other;
                break;
            }
        }
    }
    // No special pointer may outlive its window.
    for (MdiWindowBase **p : {&m_motContSymbolWnd, &m_crossRefWnd, &m_dataBlockWnd, &m_sfcWnd})
        if (*p == w)
            *p = nullptr;
    // Cut before the window leaves the area, so that no close handling runs on a window about to
    // be deleted.
    disconnect(w, &MdiWindowBase::sigClose, this, &MiddleWin::onSubWndClose);
    if (isSubWindow(w))
        removeSubWindow(w);
    m_wndList.removeAll(w);
    delete w;
    // With the last tab gone no activation follows, so the empty workspace has to be reported
    // here.
    if (subWindowList().isEmpty()) {
        emit sigMiddleWndChange(WND_NONE, 0, QString());
        m_curWndName.clear();
    }
}

void MiddleWin::onSubWndClose(QMdiSubWindow *wnd)
{
    auto *w = qobject_cast<MdiWindowBase *>(wnd);
    if (!w)
        return;
    // presentAgain makes this connection again when the window returns.
    disconnect(w, &MdiWindowBase::sigClose, this, &MiddleWin::onSubWndClose);
    // The neighbour is activated while the closing window is still in the area, since the step is
    // counted from its position.
    if (wnd == activeSubWindow() || !activeSubWindow())
        activatePreviousSubWindow();
    removeSubWindow(wnd);
    // Each batch window has a name of its own and is not reopened, so it leaves the list too and
    // would otherwise pile up.
    if (w->getWndType() == WND_BATCH_MONITOR) {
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
    closeActiveSubWindow();
}

void MiddleWin::closeAllTab()
{
    closeAllSubWindows();
}

void MiddleWin::closeRightTab()
{
    // The list is a copy, so closing tabs does not shift the indexes. With A, B, C, D open and B
    // active, k is 1 and C and D are closed. With no active tab, -1 is raised to 0 and the first
    // tab counts as the current one.
    const QList<QMdiSubWindow *> list = subWindowList(QMdiArea::CreationOrder);
    const int k = qMax(0, list.indexOf(activeSubWindow()));
    for (int i = k + 1; i < list.size(); ++i)
        list.at(i)->close();
}

void MiddleWin::closeLeftTab()
{
    const QList<QMdiSubWindow *> list = subWindowList(QMdiArea::CreationOrder);
    const int k = qMax(0, list.indexOf(activeSubWindow()));
    for (int i = 0; i < k && i < list.size(); ++i)
        list.at(i)->close();
}

void MiddleWin::closeRLTab()
{
    // The current window is fetched before the loop, because closing tabs can change which one is
    // active.
    const QList<QMdiSubWindow *> list = subWindowList(QMdiArea::CreationOrder);
    QMdiSubWindow *current = activeSubWindow();
    for (QMdiSubWindow *s : list)
        if (s != current)
            s->close();
}

// Returns false when no window holds the element, so the caller can tell that nothing was written.
bool MiddleWin::saveWnd(int kind, const QString &name, const QString &folder)
{
    // An element without a window class is carried with its file.
    if (!hasWndFactory(WND_TYPE(kind)))
        return m_carrying;
    if (kind == WND_SFC) {
        auto *ops = dynamic_cast<SfcWndOps *>(m_sfcWnd);
        return ops && ops->saveBlock(name, folder);
    }
    // An exact name wins over the bare-name search that follows, where SUB_1 also finds a window
    // called SUB_1###EXT_1###. The data block window is matched by its fixed name, whatever kind
    // is asked for.
    for (MdiWindowBase *w : qAsConst(m_wndList)) {
        if ((w->getWndType() == kind && w->getWndName() == name) ||
            (w->getWndType() == WND_DATA_BLOCK && name == QLatin1String("Data Block")))
            return w->saveWnd(folder);
    }
    // The project saves an extension program under its bare name.
    for (MdiWindowBase *w : qAsConst(m_wndList))
        if (w->getWndType() == kind && bareProgramName(w->getWndName()) == bareProgramName(name))
            return w->saveWnd(folder);
    return false;
}

// Copies the files of elements that have no window when a project is saved to another folder. With
// no folder remembered, or when saving in place, there is nothing to copy and the result is true.
bool MiddleWin::carryElementFiles(const QString &folder)
{
    if (m_carryFolder.isEmpty() || QDir(m_carryFolder) == QDir(folder))
        return true;
    const auto files = QDir(m_carryFolder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &fi : files) {
        const QString suffix = fi.suffix().toLower();
        if (fi.isSymLink() || suffix == QLatin1String("tvm") || suffix == QLatin1String("tvp") ||
            m_carryExcluded.contains(fi.fileName()))
            continue;
        // A file already in the target folder is kept, so what a window has written there is not
        // replaced by the older copy.
        const QString target = folder + QLatin1Char('/') + fi.fileName();
        if (QFileInfo::exists(target))
            continue;
        QFile in(fi.filePath());
        // The first failure ends the copying. Files copied up to then stay in the target folder.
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
    // Only a program window can be compiled this way; any other kind in front, or none, gives
    // false.
    return w && w->getWndType() == WND_PROGRAM && w->compileWnd(name);
}

// Only windows with a tab get a new menu here. The others receive theirs, in the language then in
// use, when presentAgain sets it up.
void MiddleWin::retranslate()
{
    if (m_crossRefWnd)
        m_crossRefWnd->setWndName(tr("Cross Reference Table"));
    const auto list = subWindowList();
    for (QMdiSubWindow *s : list)
        setupTabMenu(s);
}

void MiddleWin::clearWndList()
{
    const auto shown = subWindowList();
    // Works on a copy of the list, since each step shortens the real one. The close signal is cut
    // before close, or onSubWndClose would activate further tabs and report changes during the
    // teardown.
    for (QMdiSubWindow *s : shown) {
        removeSubWindow(s);
        if (auto *w = qobject_cast<MdiWindowBase *>(s))
            disconnect(w, &MdiWindowBase::sigClose, this, &MiddleWin::onSubWndClose);
        s->close();
    }
    // The member list is emptied before the windows are deleted, so code that runs during their
    // destruction finds no half-deleted window in it.
    const QList<MdiWindowBase *> windows = m_wndList;
    m_wndList.clear();
    qDeleteAll(windows);
    m_firstSymbolWnd = m_motContSymbolWnd = m_crossRefWnd = m_dataBlockWnd = m_sfcWnd = nullptr;
    for (QDialog **d : {&m_findDlg, &m_gotoDialog, &m_writeRegDialog}) {
        delete *d;
        *d = nullptr;
    }
    m_carrying = false;
    m_carryFolder.clear();
    m_carryExcluded.clear();
    m_carriedLockStates.clear();
}

// ---- lock states

int MiddleWin::getWndLockState(WND_TYPE kind, const QString &name) const
{
    if (kind != WND_PROGRAM && kind != WND_FUNCTION_BLOCK)
        return 0;
    // A missing window gives a null pointer, which passes through the cast and ends as 0, not
    // locked.
    ProgramWndOps *ops = programOps(findWnd(kind, name));
    return ops ? ops->lockState() : 0;
}

// Appends one state per window in list order, which for function blocks has MAIN last.
void MiddleWin::getWndLockStates(int kind, QStringList &states) const
{
    if (kind != WND_PROGRAM && kind != WND_FUNCTION_BLOCK)
        return;
    bool any = false;
    for (MdiWindowBase *w : m_wndList) {
        if (w->getWndType() == kind) {
            ProgramWndOps *ops = programOps(w);
            states << QString::number(ops ? ops->lockState() : 0);
            any = true;
        }
    }
    // Without any window of this kind, the states read when the project was opened are handed
    // back, so saving does not lose them.
    if (!any)
        states << m_carriedLockStates;
}

// Lifts the project-wide lock, state 2, once the password is known. A program blocked on its own,
// state 1, stays blocked.
void MiddleWin::unlockAllWnds()
{
    const WND_TYPE kind =
        controllerCapabilities().functionBlockPrograms ? WND_FUNCTION_BLOCK : WND_PROGRAM;
    for (MdiWindowBase *w : qAsConst(m_wndList)) {
        ProgramWndOps *ops = w->getWndType() == kind ? programOps(w) : nullptr;
        if (ops && ops->lockState() != 1)
            ops->setLockState(0);
    }
}
