// The providers of the workspace's window kinds, and the area's lookups of the kinds
// that have a single window.
#include "wndkindprovider.h"
#include "symboltablenames.h"

#include "mdiwindowbase.h"
#include "middlewin.h"
#include "moduleslot.h"

#include "globalstate.h"
#include "plc.h"
#include "project.h"
#include "treekinds.h"
#include "userinteraction.h"

#include <QCoreApplication>

#include <initializer_list>

namespace {

// The motion-control table, opened after the project's symbol tables on models that
// have it.
const QLatin1String kMotionEntry("#MotContSymbol");

// Strips the function-block marker alone; unlike bareProgramName() it leaves the extension markers
// in place.
QString functionBlockName(const QString &name)
{
    return name.endsWith(QLatin1String("####FunctionBlock###")) ? name.chopped(20) : name;
}

// The first window of that kind in registry order.
MdiWindowBase *firstOf(const MiddleWin &area, WND_TYPE kind)
{
    return area.findWnd(kind, QString());
}

// The context must equal the one in the QT_TRANSLATE_NOOP marks of the texts passed in, or the
// translation is not found.
QString treeTr(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

// What the project tree asks of a kind: the elements that open in it and their file.
class TreeAnswer : public TreeElementKind
{
public:
    TreeAnswer(WND_TYPE kind, std::initializer_list<TreeElement> elements,
               QString suffix = QString())
        : m_kind(kind)
        , m_elements(elements)
        , m_suffix(std::move(suffix))
    {}
    bool opens(TreeElement element) const override { return m_elements.contains(element); }
    int treeWndKind() const override { return m_kind; }
    QString elementFileSuffix() const override { return m_suffix; }

private:
    WND_TYPE m_kind;
    QList<TreeElement> m_elements;
    QString m_suffix;
};

// The lowest n from 1 that no name ends with "_n", stopping past most.
int lowestFreeNumber(const QStringList &names, int most)
{
    int j = 1;
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).endsWith(QStringLiteral("_%1").arg(j))) {
            // Past the limit the scan stops and the result is most + 1, so ten names ending in _1
            // to _10 give 11.
            if (++j > most)
                break;
            // A new candidate has to be compared with names already passed, so the scan restarts.
            // For "T_2", "T_1" it finds 1 taken, then 2, and answers 3.
            i = -1;
        }
    }
    return j;
}

// The monitor and symbol tables: up to ten, named by a word and the lowest free number.
class RegisterTableAnswer : public TreeAnswer
{
public:
    RegisterTableAnswer(WND_TYPE kind, TreeElement element, const char *suffix, const char *word,
                        const char *limitText, int nameKind)
        : TreeAnswer(kind, {element}, QLatin1String(suffix))
        , m_word(word)
        , m_limitText(limitText)
        , m_nameKind(nameKind)
    {}
    QString tableLimitText() const override { return treeTr(m_limitText); }
    // The word is translated when the name is made, while the number depends on the endings alone,
    // so tables named in another language still count as taken.
    QString newTableName(const QStringList &names) const override
    {
        return QStringLiteral("%1_%2").arg(treeTr(m_word)).arg(lowestFreeNumber(names, 10));
    }
    int renameDialogKind() const override { return m_nameKind; }

private:
    // Kept as plain pointers and translated on each request, so the texts follow a language
    // change. They must outlive this object; the callers pass string literals.
    const char *m_word;
    const char *m_limitText;
    int m_nameKind;
};

// Differs from the monitor tables in its texts and in protecting some tables from renaming and
// removal.
class SymbolTableAnswer : public RegisterTableAnswer
{
public:
    SymbolTableAnswer()
        : RegisterTableAnswer(WND_SYMBOL, TreeElement::SymbolTable, ".smb",
                              QT_TRANSLATE_NOOP("QObject", "SymbolTable"),
                              QT_TRANSLATE_NOOP("QObject", "Maximum number of symbol tables"), 5)
    {}
    // The global and the motion-control tables stay as they are.
    bool mayRenameOrRemove(const QString &name) const override
    {
        return tv::isUserSymbolTableName(name);
    }
};

// The CAM tables: 16 on the RZ60, 8 on the others, each named ECAM_j(n) with the CAM
// number n, which a rename keeps.
class CamTableAnswer : public TreeAnswer
{
public:
    CamTableAnswer()
        : TreeAnswer(WND_CAM, {TreeElement::CamTable}, QStringLiteral(".cam"))
    {}
    int mostTables() const override { return isRZ60() ? 16 : 8; }
    QString tableLimitText() const override
    {
        return treeTr(QT_TRANSLATE_NOOP("QObject", "Maximum number of CAM tables"));
    }
    QString newTableName(const QStringList &names) const override
    {
        // The lowest sequence number no table's name ends with, and the lowest CAM
        // number no table carries.
        const int most = mostTables();
        // Numbers may be entered twice because the scan restarts. That does no harm, as the list
        // is only asked whether it contains a number.
        QStringList used;
        int j = 1;
        // One scan serves both numbers. For "ECAM_1(1)" and "ECAM_2(5)" the sequence number rises
        // to 3, the used CAM numbers are 1 and 5, and the new name is ECAM_3(2).
        for (int i = 0; i < names.size(); ++i) {
            const QString &t = names.at(i);
            const int open = t.lastIndexOf(QLatin1Char('('));
            const int close = t.lastIndexOf(QLatin1Char(')'));
            if (open >= 0 && close > open)
                used << t.mid(open + 1, close - open - 1);
            // The sequence number stands before the bracket, so the tail is cut off first;
            // "ECAM_1(1)" as a whole does not end with "_1".
            const QString prefix = open >= 0 ? t.left(open) : t;
            if (prefix.endsWith(QStringLiteral("_%1").arg(j))) {
                if (++j > most)
                    break;
                i = -1;
            }
        }
        int n = 1;
        while (n <= 64 && used.contains(QString::number(n)))
            ++n;
        // With all 64 CAM numbers in use the name falls back to number 1, which then appears
        // twice.
        if (n > 64)
            n = 1;
        return QStringLiteral("ECAM_%1(%2)").arg(j).arg(n);
    }
    int renameDialogKind() const override { return 8; }
    // For "ECAM_3(2)" the kept tail is "(2)"; a name without an opening bracket keeps nothing.
    QString keptNameTail(const QString &name) const override
    {
        const int at = name.lastIndexOf(QLatin1Char('('));
        return at >= 0 ? name.mid(at) : QString();
    }
};

// Function blocks; on the models whose programs are function blocks, the programs too.
class FunctionBlockAnswer : public TreeAnswer
{
public:
    FunctionBlockAnswer()
        : TreeAnswer(WND_FUNCTION_BLOCK, {TreeElement::FunctionBlock}, QStringLiteral(".pgm"))
    {}
    bool opens(TreeElement element) const override
    {
        // Asks for the program kind at each call instead of storing it. The program provider
        // accepts program elements on every model, so it is the reversed search in the tree source
        // that makes this answer take precedence.
        return TreeAnswer::opens(element) ||
               (element == TreeElement::Program && tv::wndkinds::programKind() == treeWndKind());
    }
};

// Windows whose go-to and search positions are rows and columns.
class PositionedProvider : public WndKindProvider
{
public:
    using WndKindProvider::WndKindProvider;
    // The network argument is dropped: these windows have a single grid of rows and columns.
    void gotoIndex(MdiWindowBase *w, int, int row, int column) const override
    {
        w->gotoPos(row, column);
    }
};

// The last program or SFC window cannot close while the controller is monitored or
// simulated.
bool keepsLastProjectCode(MdiWindowBase *w)
{
    if (!isMonitoringOrSimulating())
        return true;
    int programs = 0;
    if (QMdiArea *area = w->mdiArea()) {
        // Counts the windows of kinds carrying WndProjectCode, which are the program and SFC
        // kinds. Function-block windows lack that capability, so they neither count here nor keep
        // the last program closable.
        for (QMdiSubWindow *s : area->subWindowList(QMdiArea::CreationOrder)) {
            auto *base = qobject_cast<MdiWindowBase *>(s);
            if (base && tv::wndkinds::has(base, WndProjectCode))
                ++programs;
        }
    }
    // The window being closed is still in the area and is part of the count, so 1 means that it is
    // the last.
    if (programs != 1)
        return true;
    tv::ui::warning(w, MdiWindowBase::tr("Warning"),
                    MdiWindowBase::tr("Please stop Simulating or Monitoring first"),
                    QMessageBox::Yes);
    return false;
}

// Gives 2 when the whole project is locked by its password, 1 when the program itself is locked
// and 0 otherwise. The project lock is tested first and hides the single program's state.
int lockStateAtOpen(const QString &name, const project &p)
{
    if (p.isPasswordLocked())
        return 2;
    QStringList names, states;
    p.programNames(names);
    p.programLockStates(states);
    const int at = names.indexOf(name);
    // Names and states are parallel lists matched by index. If their lengths differ the pairing
    // cannot be relied on, and an unknown name has no index; both count as unlocked.
    if (states.size() != names.size() || at < 0)
        return 0;
    bool ok = false;
    // The comparison and the conversion check together form the condition, so a state text that is
    // not a number gives 0.
    return states.at(at).toInt(&ok, 10) == 1 && ok ? 1 : 0;
}

// Program and function-block windows: a code mode and a lock state.
class CodeProvider : public PositionedProvider
{
public:
    using PositionedProvider::PositionedProvider;
    WndEditProfile editProfile() const override { return WndEditProfile::Program; }

    // Looks the lock up by the project's entry, not by the window's title, because the two can
    // differ: a function block's title has lost its marker. Without an open project the window's
    // own state stays as it was.
    void opened(MiddleWin &, MdiWindowBase *w, const QString &entry) const override
    {
        if (ProgramWndOps *ops = programOps(w))
            if (const project *p = project::instance())
                ops->setLockState(lockStateAtOpen(entry, *p));
    }

    // A state other than 0 refuses the window; 1 and 2, the values lockStateAtOpen() gives, also
    // tell the user why.
    bool mayShow(QWidget *parent, MdiWindowBase *w) const override
    {
        const int lock = lockState(w);
        if (lock == 1)
            tv::ui::information(parent, MiddleWin::tr("Tips"),
                                MiddleWin::tr("This program is blocked"));
        else if (lock == 2)
            tv::ui::information(parent, MiddleWin::tr("Tips"),
                                MiddleWin::tr("The project is encrypted"));
        return lock == 0;
    }

    // Acts in the CODE_LD view alone. False tells the caller that nothing was written.
    bool writeRegister(MdiWindowBase *w) const override
    {
        ProgramWndOps *ops = programOps(w);
        if (!ops || ops->codeMode() != CODE_LD)
            return false;
        ops->writeRegister();
        return true;
    }
};

// Serves programs on the models that do not keep them as function blocks. Its windows carry
// WndProjectCode, so they count when the last one is about to close.
class ProgramProvider : public CodeProvider
{
    // The tree is given a pointer to this member, so the pointer stays valid as long as the
    // provider is registered and no longer.
    TreeAnswer m_tree{WND_PROGRAM, {TreeElement::Program}, QStringLiteral(".pgm")};

public:
    const TreeElementKind *treeElementKind() const override { return &m_tree; }
    ProgramProvider()
        : CodeProvider(WND_PROGRAM, WndCodeModes | WndProjectCode | WndStandaloneProgram |
                                        WndMonitored | WndSimulated | WndUndoStack)
    {}

    // Three providers share the project's programs so that MAIN is opened by one of them: the
    // chart takes it when the code mode is 2, otherwise the function-block kind on models with
    // function-block programs, otherwise this one.
    QStringList projectEntries(const project &p) const override
    {
        QStringList names;
        if (p.codeMode() != 2 && !controllerCapabilities().functionBlockPrograms)
            p.programNames(names);
        return names;
    }

    // Repeats the base method's steps because a new program needs initNewWnd() where the base
    // calls initWnd().
    MdiWindowBase *openNew(MiddleWin &area, QString &name, int programType,
                           QString &) const override
    {
        WndRequest request;
        request.type = kind();
        request.name = name;
        request.programType = programType;
        request.area = &area;
        MdiWindowBase *w = create(request);
        if (ProgramWndOps *ops = programOps(w))
            ops->initNewWnd();
        return w;
    }

    bool closeQuery(MdiWindowBase *w) const override { return keepsLastProjectCode(w); }

    bool gotoHit(MiddleWin &area, MdiWindowBase *w, const FIND_RESULT &hit) const override
    {
        // The hit belongs to the other view of the program.
        ProgramWndOps *ops = programOps(w);
        // Declines before showing anything, so a hit found in one view does not bring up the
        // window in the other.
        if (ops && ops->codeMode() != hit.codeMode)
            return false;
        return CodeProvider::gotoHit(area, w, hit);
    }

    // Answers true only for the window's own title with a negative row, where showing the window
    // is all there is to do. After moving to a position it answers false, the same as for another
    // window's title.
    bool gotoConvertError(MiddleWin &area, MdiWindowBase *w, int row, int column,
                          const QString &title) const override
    {
        if (w->getWndName() != title)
            return false;
        area.showWindow(kind(), title, 0);
        if (row < 0)
            return true;
        if (ProgramWndOps *ops = programOps(w))
            ops->gotoErrorPos(0, row, column);
        return false;
    }
};

// Serves function blocks and, on the models that keep them that way, the programs as well.
// Positions here need a network number besides row and column.
class FunctionBlockProvider : public CodeProvider
{
    FunctionBlockAnswer m_tree;

public:
    const TreeElementKind *treeElementKind() const override { return &m_tree; }
    // Leaves out WndProjectCode, so these windows are not counted by keepsLastProjectCode() and
    // can close while the controller is monitored.
    FunctionBlockProvider()
        : CodeProvider(WND_FUNCTION_BLOCK, WndCodeModes | WndNetworks | WndMonitored | WndUndoStack)
    {}

    QStringList projectEntries(const project &p) const override
    {
        QStringList names;
        if (!controllerCapabilities().functionBlockPrograms)
            return names;
        p.programNames(names);
        // Taken out and added again at the end, which puts MAIN after the other blocks in the list
        // of entries, wherever the project keeps it.
        names.removeAll(QStringLiteral("MAIN"));
        // An SFC project's MAIN is its chart; its function blocks are windows of this kind.
        if (p.codeMode() != 2)
            names << QStringLiteral("MAIN");
        return names;
    }

    // A function block is titled by its bare name, the name the project tree asks for.
    QString windowName(const QString &entry) const override { return functionBlockName(entry); }

    void gotoIndex(MdiWindowBase *w, int network, int row, int column) const override
    {
        if (FbWndOps *ops = fbOps(w))
            ops->gotoIndex(network, row, column);
    }

    // The base method would lose the network number and land in the wrong place, so it is
    // replaced; a window without program operations still gets row and column.
    bool gotoHit(MiddleWin &area, MdiWindowBase *w, const FIND_RESULT &hit) const override
    {
        area.showWindow(kind(), hit.wndName, 0);
        if (ProgramWndOps *ops = programOps(w))
            ops->gotoNetworkPos(hit.network, hit.row, hit.column);
        else
            w->gotoPos(hit.row, hit.column);
        return true;
    }

    // Titled RZ50_<block>_<network>.
    bool gotoConvertError(MiddleWin &area, MdiWindowBase *w, int row, int column,
                          const QString &title) const override
    {
        // The first and last underscores bound the block name, so the name may contain underscores
        // itself. "RZ50_Pump_A_3" gives the positions 4 and 11, the block "Pump_A" and network 3.
        const int first = title.indexOf(QLatin1Char('_'));
        const int last = title.lastIndexOf(QLatin1Char('_'));
        // Also guards the cutting below: a title without an underscore leaves both positions at -1
        // and is turned away here.
        if (!title.contains(QLatin1String("RZ50_")) ||
            title.left(last) != QStringLiteral("RZ50_") + w->getWndName())
            return false;
        area.showWindow(kind(), title.mid(first + 1, last - first - 1), 0);
        if (row < 0)
            return true;
        if (ProgramWndOps *ops = programOps(w))
            ops->gotoErrorPos(title.mid(last + 1).toInt(), row, column);
        return false;
    }
};

// One window holds the whole chart; the names shown, renamed, removed and saved are
// its blocks'.
class SfcProvider : public PositionedProvider
{
    TreeAnswer m_tree{WND_SFC, {TreeElement::SfcBlock}};

public:
    const TreeElementKind *treeElementKind() const override { return &m_tree; }
    SfcProvider()
        : PositionedProvider(WND_SFC,
                             WndChart | WndProjectCode | WndMonitored | WndSimulated | WndUndoStack)
    {}
    WndEditProfile editProfile() const override { return WndEditProfile::Chart; }

    QStringList projectEntries(const project &p) const override
    {
        return p.codeMode() == 2 ? QStringList{QStringLiteral("MAIN")} : QStringList();
    }

    // Covers the window opened with the project; a chart created later is connected in
    // showItself().
    void opened(MiddleWin &area, MdiWindowBase *w, const QString &) const override
    {
        followMonitorAddresses(area, w);
    }

    // Since the chart has one window, a request for a block switches the existing window to that
    // block and creates a window only when there is none. It answers true on each path, even when
    // creation fails.
    bool showItself(MiddleWin &area, const QString &name, int programType) const override
    {
        if (MdiWindowBase *chart = area.sfcWnd()) {
            auto *ops = sfcOps(chart);
            // The block is switched before the signal goes out and the window comes forward, so
            // listeners and the user meet the chart with the requested block in place.
            if (ops)
                ops->showBlock(name);
            emit area.sigMiddleWndChange(kind(), -1, chart->getWndName());
            activateOrPresent(area, chart);
            // An existing chart returns to its first cell only in chart mode 2; a newly created
            // one goes there in any mode.
            if (ops && ops->chartMode() == 2)
                ops->toFirstCell();
            return true;
        }
        WndRequest request;
        request.type = kind();
        request.name = name;
        request.programType = programType;
        request.area = &area;
        MdiWindowBase *w = create(request);
        if (!w)
            return true;
        // The window is initialised before it is presented, and the change is announced after
        // that, so listeners can already find it in the area.
        w->initWnd();
        presentNew(area, w);
        emit area.sigMiddleWndChange(kind(), 2, name);
        followMonitorAddresses(area, w);
        if (SfcWndOps *ops = sfcOps(w))
            ops->toFirstCell();
        return true;
    }

    void renamed(MiddleWin &area, const QString &oldName, const QString &newName) const override
    {
        if (SfcWndOps *ops = sfcOps(area.sfcWnd()))
            ops->renameBlock(oldName, newName);
    }

    // Answers true whether or not a block was removed, where the base method answers false.
    bool remove(MiddleWin &area, const QString &name) const override
    {
        if (SfcWndOps *ops = sfcOps(area.sfcWnd()))
            ops->removeBlock(name);
        return true;
    }

    // The base method matches window names, which cannot find a block because the blocks share one
    // window. The chart is asked to write the block instead.
    bool save(const MiddleWin &area, const QString &name, const QString &folder) const override
    {
        SfcWndOps *ops = sfcOps(area.sfcWnd());
        return ops && ops->saveBlock(name, folder);
    }

    bool closeQuery(MdiWindowBase *w) const override { return keepsLastProjectCode(w); }

    void gotoIndex(MdiWindowBase *w, int, int row, int column) const override
    {
        if (SfcWndOps *sfc = sfcOps(w))
            sfc->gotoIndex(row, column);
    }

    // Does not compare the title with the window's name as the other code kinds do, because the
    // chart's one window stands for many block names.
    bool gotoConvertError(MiddleWin &, MdiWindowBase *w, int row, int column,
                          const QString &title) const override
    {
        // The window knows its blocks' names.
        if (SfcWndOps *sfc = sfcOps(w))
            sfc->showErrorPos(row, column, title);
        return false;
    }

    bool writeRegister(MdiWindowBase *w) const override
    {
        if (SfcWndOps *sfc = sfcOps(w))
            sfc->writeRegister();
        return true;
    }

private:
    // The signal is looked up first because a connection by text to a missing signal fails at run
    // time with a warning. The unique connection keeps a repeated call from running the slot twice
    // for one signal.
    static void followMonitorAddresses(MiddleWin &area, MdiWindowBase *w)
    {
        if (w->metaObject()->indexOfSignal("updateMonitorAddr()") >= 0)
            QObject::connect(w, SIGNAL(updateMonitorAddr()), &area, SLOT(updateSFCMonitor()),
                             Qt::UniqueConnection);
    }
};

// Serves the project's symbol tables and the motion-control table. It also records in the area
// which window came first and which is the motion-control one.
class SymbolProvider : public PositionedProvider
{
    SymbolTableAnswer m_tree;

public:
    const TreeElementKind *treeElementKind() const override { return &m_tree; }
    SymbolProvider()
        : PositionedProvider(WND_SYMBOL, WndRowEditing | WndSymbolTable | WndUndoStack)
    {}
    WndEditProfile editProfile() const override { return WndEditProfile::SymbolTable; }

    // The motion-control entry is a fixed key, not a title, and comes last; windowName() turns it
    // into the title shown.
    QStringList projectEntries(const project &p) const override
    {
        QStringList names;
        p.symbolTableNames(names);
        if (controllerCapabilities().motionSymbolTable)
            names << kMotionEntry;
        return names;
    }

    QString windowName(const QString &entry) const override
    {
        return entry == kMotionEntry ? tv::motionSymbolTableName() : entry;
    }

    // Tells the tables apart by entry, since the key is gone from the window's title. The
    // motion-control table is kept out of the first-table slot here, and later tables do not
    // displace the first.
    void opened(MiddleWin &area, MdiWindowBase *w, const QString &entry) const override
    {
        if (entry == kMotionEntry)
            motContSymbolWnd(area) = w;
        else if (!firstSymbolWnd(area))
            firstSymbolWnd(area) = w;
    }

    MdiWindowBase *openNew(MiddleWin &area, QString &name, int programType,
                           QString &reported) const override
    {
        MdiWindowBase *w = PositionedProvider::openNew(area, name, programType, reported);
        // Matters in a project that opened without symbol tables: the first one the user creates
        // then takes the slot.
        if (w && !firstSymbolWnd(area))
            firstSymbolWnd(area) = w;
        return w;
    }

    bool refusesFind(WndFindRequest, int findType) const override { return findType == 2; }
};

// Serves the monitoring tables. Unlike the code windows, which have a lock state each, these are
// held back by the project's password alone.
class MonitorProvider : public PositionedProvider
{
    RegisterTableAnswer m_tree{
        WND_MONITOR,
        TreeElement::MonitorTable,
        ".mnt",
        QT_TRANSLATE_NOOP("QObject", "MonitorTable"),
        QT_TRANSLATE_NOOP("QObject", "Maximum number of component monitoring tables"),
        3};

public:
    const TreeElementKind *treeElementKind() const override { return &m_tree; }
    MonitorProvider()
        : PositionedProvider(WND_MONITOR, WndMonitored | WndSimulated | WndRowEditing |
                                              WndEditableOnline | WndUndoStack)
    {}
    WndEditProfile editProfile() const override { return WndEditProfile::RegisterTable; }

    // A project whose password was not given keeps its tables locked, as its programs.
    bool mayShow(QWidget *parent, MdiWindowBase *w) const override
    {
        const project *p = project::instance();
        // Without a project there is nothing locked, so the base method decides.
        if (!p || !p->isPasswordLocked())
            return PositionedProvider::mayShow(parent, w);
        tv::ui::information(parent, MiddleWin::tr("Tips"),
                            MiddleWin::tr("The project is encrypted"));
        return false;
    }

    // Go-to keeps the current row or column for one past the table's; a search hit's
    // position (gotoPos) is taken as it is.
    void gotoIndex(MdiWindowBase *w, int, int row, int column) const override
    {
        // Falls back to plain positioning when the window does not offer the monitor interface, so
        // the request is not lost.
        if (auto *monitor = dynamic_cast<MonitorWndOps *>(w))
            monitor->gotoIndex(row, column);
        else
            w->gotoPos(row, column);
    }

    QStringList projectEntries(const project &p) const override
    {
        QStringList names;
        p.monitorTableNames(names);
        return names;
    }

    bool refusesFind(WndFindRequest, int findType) const override
    {
        return findType == 2 || findType == 3;
    }
};

// Each batch monitor is a new window under a numbered name, gone when its tab closes.
class BatchMonitorProvider : public WndKindProvider
{
    TreeAnswer m_tree{WND_BATCH_MONITOR, {TreeElement::BatchMonitor}};

public:
    const TreeElementKind *treeElementKind() const override { return &m_tree; }
    BatchMonitorProvider()
        : WndKindProvider(WND_BATCH_MONITOR, WndMonitored | WndSimulated | WndTransient)
    {}
    WndEditProfile editProfile() const override { return WndEditProfile::BatchMonitor; }

    // Changes the caller's name to the numbered one, so the caller goes on with the window's real
    // name. If no number is free it gives null and leaves the name as it was.
    MdiWindowBase *openNew(MiddleWin &area, QString &name, int programType,
                           QString &reported) const override
    {
        if (!makeUniqueName(area, name))
            return nullptr;
        // A fixed text without the number, handed back separately from the window's own name.
        reported = QStringLiteral("Batch Monitoring");
        return WndKindProvider::openNew(area, name, programType, reported);
    }

    bool refusesFind(WndFindRequest, int) const override { return true; }

private:
    // Tries the endings _1 to _64 and takes the first one free: with "Batch_1" and "Batch_3" open,
    // "Batch" becomes "Batch_2". Numbers of closed windows are thus used again.
    static bool makeUniqueName(const MiddleWin &area, QString &name)
    {
        for (int i = 1; i <= 64; ++i) {
            const QString candidate = name + QLatin1Char('_') + QString::number(i);
            bool taken = false;
            // Compares with windows of every kind, so the new name is unique in the whole area and
            // not just among batch monitors.
            for (const MdiWindowBase *w : area.getWndList())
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
};

// The cross-reference table: one window, opened with the project, never made anew.
class CrossProvider : public PositionedProvider
{
    TreeAnswer m_tree{WND_CROSS, {TreeElement::CrossReference}};

public:
    const TreeElementKind *treeElementKind() const override { return &m_tree; }
    CrossProvider()
        : PositionedProvider(WND_CROSS, 0)
    {}
    WndEditProfile editProfile() const override { return WndEditProfile::CrossReference; }
    // The entry is the translated title itself, so the window opened with the project is named in
    // the current language.
    QStringList projectEntries(const project &) const override { return {fixedTitle()}; }
    QString fixedTitle() const override { return MiddleWin::tr("Cross Reference Table"); }

    // Overrides the base method so that no second table can be created, even if a factory is set
    // for the kind.
    MdiWindowBase *openNew(MiddleWin &, QString &, int, QString &) const override
    {
        return nullptr;
    }

    // Lets the table send the user to a program position through the area's slot. It can run many
    // times for the same window, hence the unique connection; without it one click would jump
    // repeatedly.
    void presentedAgain(MiddleWin &area, MdiWindowBase *w) const override
    {
        if (w->metaObject()->indexOfSignal("skipToProgramWnd(int,int,QString)") >= 0)
            QObject::connect(w, SIGNAL(skipToProgramWnd(int, int, QString)), &area,
                             SLOT(setConvertErrorPos(int, int, QString)), Qt::UniqueConnection);
    }

    // The table can be searched but not written to through find and replace.
    bool refusesFind(WndFindRequest request, int) const override
    {
        return request == WndFindRequest::Replace || request == WndFindRequest::ReplaceAll;
    }

    // Prefers the window's own go-to, which takes no network, and otherwise uses the row and
    // column of the base class.
    void gotoIndex(MdiWindowBase *w, int network, int row, int column) const override
    {
        if (auto *cross = dynamic_cast<CrossRefWndOps *>(w))
            cross->gotoIndex(row, column);
        else
            PositionedProvider::gotoIndex(w, network, row, column);
    }
};

// The data block: one window, opened with the project, saved as "Data Block" whatever
// its translated title.
class DataBlockProvider : public WndKindProvider
{
    TreeAnswer m_tree{WND_DATA_BLOCK, {TreeElement::DataBlock}};

public:
    const TreeElementKind *treeElementKind() const override { return &m_tree; }
    DataBlockProvider()
        : WndKindProvider(WND_DATA_BLOCK, WndRowEditing)
    {}
    WndEditProfile editProfile() const override { return WndEditProfile::RegisterTable; }
    QStringList projectEntries(const project &) const override { return {fixedTitle()}; }
    QString fixedTitle() const override { return MiddleWin::tr("Data Block"); }

    MdiWindowBase *openNew(MiddleWin &, QString &, int, QString &) const override
    {
        return nullptr;
    }

    bool save(const MiddleWin &area, const QString &name, const QString &folder) const override
    {
        // The fixed name would not match a translated title in the base search, so it is resolved
        // through the single window. Any other name, or a missing window, goes on to the base
        // method.
        if (name == QLatin1String("Data Block"))
            if (MdiWindowBase *w = area.dataBlockWnd())
                return w->saveWnd(folder);
        return WndKindProvider::save(area, name, folder);
    }

    // Refuses one find type for a plain find only; replace requests of that type pass.
    bool refusesFind(WndFindRequest request, int findType) const override
    {
        return findType == 2 && request == WndFindRequest::Find;
    }
};

// Adds the table names and the tree's answers; opening, saving and closing are left to the base
// class. The numbering rules sit in CamTableAnswer.
class CamProvider : public WndKindProvider
{
    CamTableAnswer m_tree;

public:
    const TreeElementKind *treeElementKind() const override { return &m_tree; }
    CamProvider()
        : WndKindProvider(WND_CAM, WndCamTable)
    {}

    QStringList projectEntries(const project &p) const override
    {
        QStringList names;
        p.camTableNames(names);
        return names;
    }
};

// The expansion-module window selects the slot the project tree asked for.
class ExtensionProvider : public WndKindProvider
{
    TreeAnswer m_tree{WND_EXTENSION, {TreeElement::ExtensionModule}};

public:
    const TreeElementKind *treeElementKind() const override { return &m_tree; }
    ExtensionProvider()
        : WndKindProvider(WND_EXTENSION, 0)
    {}
    // The project tree's node names the window, in the language of the moment.
    QString fixedTitle() const override
    {
        return QCoreApplication::translate("ProjectTreeModel", "extension module");
    }

    // The requested slot arrives through an environment variable that is read once, just before
    // the window is shown. A value of -1 means no request, and the window keeps its current slot.
    void aboutToShow(MiddleWin &, MdiWindowBase *w) const override
    {
        const int slot = getExtensionSlotFromEnv(QLatin1String(kExtensionSlotVariable));
        if (slot == -1)
            return;
        // Cleared so that showing the window again later does not jump back to this slot; an empty
        // value reads as -1.
        qputenv(kExtensionSlotVariable, QByteArray());
        // Calls the slot by its name, so this code needs no knowledge of the widget's class. A
        // renamed method or a parameter other than int would fail at run time, not when compiling.
        if (w->widget())
            QMetaObject::invokeMethod(w->widget(), "setCurrentSlot", Q_ARG(int, slot));
    }
};

// Differs from the extension window in having no slot to select; its title comes from the project
// tree's translations in the same way.
class BoardProvider : public WndKindProvider
{
    TreeAnswer m_tree{WND_BOARD, {TreeElement::BoardModule}};

public:
    const TreeElementKind *treeElementKind() const override { return &m_tree; }
    BoardProvider()
        : WndKindProvider(WND_BOARD, 0)
    {}
    QString fixedTitle() const override
    {
        return QCoreApplication::translate("ProjectTreeModel", "BD module");
    }
};

} // namespace

void registerStandardWndKinds()
{
    // The order is the order of the windows opened at project show.
    tv::wndkinds::add(std::make_unique<CrossProvider>());
    tv::wndkinds::add(std::make_unique<DataBlockProvider>());
    tv::wndkinds::add(std::make_unique<SymbolProvider>());
    tv::wndkinds::add(std::make_unique<SfcProvider>());
    tv::wndkinds::add(std::make_unique<ProgramProvider>());
    // Must stay after the program provider: the tree source searches backwards, and on models with
    // function-block programs this kind has to be met first.
    tv::wndkinds::add(std::make_unique<FunctionBlockProvider>());
    tv::wndkinds::add(std::make_unique<MonitorProvider>());
    tv::wndkinds::add(std::make_unique<CamProvider>());
    tv::wndkinds::add(std::make_unique<BatchMonitorProvider>());
    tv::wndkinds::add(std::make_unique<ExtensionProvider>());
    tv::wndkinds::add(std::make_unique<BoardProvider>());
}

// Depends on the controller model alone. A project with an SFC chart is not considered here,
// although its MAIN opens in the chart window.
WND_TYPE tv::wndkinds::programKind()
{
    return controllerCapabilities().functionBlockPrograms ? WND_FUNCTION_BLOCK : WND_PROGRAM;
}

// ---- the area's single windows

MdiWindowBase *MiddleWin::getCrossWnd() const
{
    return firstOf(*this, WND_CROSS);
}

// Null while no chart is open, which showItself() takes as the sign to create one.
MdiWindowBase *MiddleWin::sfcWnd() const
{
    return firstOf(*this, WND_SFC);
}

MdiWindowBase *MiddleWin::dataBlockWnd() const
{
    return firstOf(*this, WND_DATA_BLOCK);
}

// Asks the list of open windows and not the pointer recorded by the symbol provider, so the answer
// follows the order of that list.
MdiWindowBase *MiddleWin::getFirstSymbolWnd() const
{
    return firstOf(*this, WND_SYMBOL);
}
