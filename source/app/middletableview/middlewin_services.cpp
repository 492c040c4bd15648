// The MDI area's services that span windows: symbol lookups, the data block, CAM and
// function-block data, and the find dialog's options. Each is a short walk over the
// registry; a missing window answers empty, false or 0.
#include "middlewin.h"
#include "symboltablenames.h"

#include "mdiwindowbase.h"

#include "findoptions.h"
#include "projecttreeview.h"
#include "globalstate.h"

#include <QDialog>

namespace {

// Answers questions that concern a whole group of windows by finding the right one in the
// registry, or through a remembered symbol window, and passing the call to its ops interface.
// Symbol lookups try the motion table's enumerations before the first symbol table, and need that
// first table to exist at all. Data block, CAM and function-block calls find their window by kind,
// and by name where there can be several. When no window answers, output lists keep what the
// caller put in them. The find options are read from the shared settings at each call.
SymbolWndOps *symbolTable(MdiWindowBase *w)
{
    return w ? symbolOps(w) : nullptr;
}

// The first window of that kind whose name is exactly name (an empty name names none).
MdiWindowBase *namedWnd(const QList<MdiWindowBase *> &list, int kind, const QString &name)
{
    for (MdiWindowBase *w : list)
        if (w->getWndType() == kind && !name.isEmpty() && w->getWndName() == name)
            return w;
    return nullptr;
}

} // namespace

// ---- symbol tables

QList<MdiWindowBase *> MiddleWin::userSymbolWnds() const
{
    QList<MdiWindowBase *> list;
    for (MdiWindowBase *w : m_wndList) {
        if (!tv::wndkinds::has(w, WndSymbolTable))
            continue;
        // The table's title decides, not its kind, since every symbol table has the same
        // capability, the motion table included.
        if (tv::isUserSymbolTableName(w->windowTitle()))
            list << w;
    }
    return list;
}

// The motion table's enumeration names win over ordinary symbols. An empty enumValue means the
// name is unknown there, and the first symbol table decides.
QString MiddleWin::symbolToAddress(const QString &symbol) const
{
    SymbolWndOps *first = symbolTable(m_firstSymbolWnd);
    if (!first)
        return QString();
    if (SymbolWndOps *motion = symbolTable(m_motContSymbolWnd)) {
        const QString value = motion->enumValue(symbol);
        if (!value.isEmpty())
            return value;
    }
    return first->addressOf(symbol);
}

// The reverse of symbolToAddress, with the same precedence. The parameter goes to the motion table
// only; the first symbol table is asked by address alone.
QString MiddleWin::addressToSymbol(const QString &address, const QString &parameter) const
{
    SymbolWndOps *first = symbolTable(m_firstSymbolWnd);
    if (!first)
        return QString();
    if (SymbolWndOps *motion = symbolTable(m_motContSymbolWnd)) {
        const QString symbol = motion->enumSymbol(parameter, address);
        if (!symbol.isEmpty())
            return symbol;
    }
    return first->symbolOf(address);
}

// Without a first symbol table the answer is false, and symbol and note stay as the caller passed
// them.
bool MiddleWin::getSymbolInfo(const QString &address, QString &symbol, QString &note,
                              const QString &parameter) const
{
    SymbolWndOps *first = symbolTable(m_firstSymbolWnd);
    if (!first)
        return false;
    if (SymbolWndOps *motion = symbolTable(m_motContSymbolWnd))
        if (motion->enumSymbolInfo(parameter, address, symbol, note))
            return true;
    return first->symbolInfo(address, symbol, note);
}

// Tables are asked in registry order and the first that accepts the rename ends the walk. Only
// when none does is the pair written to the first symbol table.
void MiddleWin::writeSymbol(const QString &address, const QString &symbol)
{
    // The table that holds the address's symbol renames it, whichever table that is.
    for (MdiWindowBase *w : qAsConst(m_wndList))
        if (SymbolWndOps *table = symbolTable(w); table && table->renameSymbolOf(address, symbol))
            return;
    if (SymbolWndOps *first = symbolTable(m_firstSymbolWnd))
        first->writeSymbol(address, symbol);
}

QString MiddleWin::noteOf(const QString &text) const
{
    SymbolWndOps *first = symbolTable(m_firstSymbolWnd);
    return first ? first->noteOf(text) : QString();
}

void MiddleWin::setAddressNote(const QString &address, const QString &note)
{
    if (SymbolWndOps *first = symbolTable(m_firstSymbolWnd))
        first->setAddressNote(address, note);
}

// With no symbol table the name is refused, whereas checkAddress accepts its text in the same
// situation.
bool MiddleWin::checkSymbol(const QString &text) const
{
    SymbolWndOps *first = symbolTable(m_firstSymbolWnd);
    return first && first->isValidSymbolName(text);
}

// An empty answer can mean that the name is acceptable or that there is no table to ask;
// checkSymbol tells the two apart.
QString MiddleWin::symbolRefusal(const QString &text) const
{
    SymbolWndOps *first = symbolTable(m_firstSymbolWnd);
    return first ? first->symbolNameRefusal(text) : QString();
}

// Without a table there are no rules to break, so any text passes.
bool MiddleWin::checkAddress(const QString &text) const
{
    SymbolWndOps *first = symbolTable(m_firstSymbolWnd);
    return !first || first->isValidAddress(text);
}

// Looks through every symbol table, not just the first or the user's own, and ends at the first
// one that holds the name.
bool MiddleWin::isSymbolName(const QString &name) const
{
    for (MdiWindowBase *w : m_wndList)
        if (tv::wndkinds::has(w, WndSymbolTable))
            if (SymbolWndOps *ops = symbolOps(w); ops && ops->containsSymbol(name))
                return true;
    return false;
}

void MiddleWin::updateMotContSymbols(const QString &parameter, QStringList &symbols,
                                     QStringList &values) const
{
    for (MdiWindowBase *w : m_wndList) {
        if (tv::wndkinds::has(w, WndSymbolTable) && tv::isMotionSymbolTableName(w->windowTitle())) {
            if (SymbolWndOps *ops = symbolOps(w))
                ops->motionOptions(parameter, symbols, values);
            // Only the first motion table counts. The walk ends here even if that window offers no
            // symbol interface, and both lists then stay as they were.
            return;
        }
    }
}

void MiddleWin::collectLocalSymbols(QStringList &notes, QStringList &addresses) const
{
    const auto tables = userSymbolWnds();
    for (MdiWindowBase *w : tables)
        if (SymbolWndOps *ops = symbolOps(w))
            ops->collectNotes(notes, addresses);
}

bool MiddleWin::hasSeveralUserSymbolTables() const
{
    return userSymbolWnds().size() > 1;
}

// ---- data block

void MiddleWin::dataBlockExchange(const QList<DataBlockRecord> &singles,
                                  const QList<DataBlockRecord> &runs)
{
    if (DataBlockWndOps *ops = dataBlockOps(dataBlockWnd()))
        ops->exchangeRows(singles, runs);
}

// Without a data block window neither records nor guarded is written, so the caller must give both
// a starting value.
void MiddleWin::buildDataBlockDownload(QList<DataBlockRecord> &records, bool &guarded)
{
    if (DataBlockWndOps *ops = dataBlockOps(dataBlockWnd()))
        ops->buildDownloadData(records, guarded);
}

// An empty list means that no row was refused or that there is no data block window.
QStringList MiddleWin::refusedDataBlockRows() const
{
    if (DataBlockWndOps *ops = dataBlockOps(dataBlockWnd()))
        return ops->refusedDownloadRows();
    return {};
}

void MiddleWin::loadDataBlockUpload(QList<DataBlockRange> &ranges, bool *guarded)
{
    if (DataBlockWndOps *ops = dataBlockOps(dataBlockWnd()))
        ops->buildReadRanges(ranges, guarded);
}

void MiddleWin::getDataBlockRows(QList<QStringList> &rows) const
{
    if (DataBlockWndOps *ops = dataBlockOps(dataBlockWnd()))
        ops->allRowTexts(rows);
}

void MiddleWin::importDataBlockCsv(const QList<QStringList> &rows)
{
    if (DataBlockWndOps *ops = dataBlockOps(dataBlockWnd()))
        ops->importCsvRows(rows);
}

// ---- CAM tables

void MiddleWin::importCAMTable(QString title)
{
    // The title must match the window's name exactly. An empty or unknown title finds no window,
    // and nothing is imported.
    if (CamWndOps *ops = camOps(namedWnd(m_wndList, tv::wndkinds::kindWith(WndCamTable), title)))
        ops->importCsv();
}

void MiddleWin::exportCAMTable(QString title, bool isNote)
{
    if (CamWndOps *ops = camOps(namedWnd(m_wndList, tv::wndkinds::kindWith(WndCamTable), title)))
        ops->exportCsv(isNote);
}

// Changes the tree's entry only; the CAM window and its name are not touched here.
void MiddleWin::renameCamTableItem(const QString &newName, const QString &oldName)
{
    if (auto *tree = qobject_cast<ProjectTreeView *>(m_treeView.data()))
        tree->renameCamTableItem(newName, oldName);
}

// Stops at the first table that fails and gives its name in badName. The caller may pass null for
// why.
bool MiddleWin::checkCamTables(QString &badName, QString *why) const
{
    for (MdiWindowBase *w : m_wndList) {
        if (!tv::wndkinds::has(w, WndCamTable))
            continue;
        CamWndOps *ops = camOps(w);
        const QString problem = ops ? ops->camProblem() : QString();
        if (!problem.isEmpty()) {
            badName = w->getWndName();
            if (why)
                *why = problem;
            return false;
        }
        // A wrong length sets no text: *why keeps its earlier value, so a caller that clears it
        // first can tell this failure from a described one.
        if (ops && !ops->checkCamLength()) {
            badName = w->getWndName();
            return false;
        }
    }
    return true;
}

// Each table takes two numbers, the even one for its nodes and the next odd one for its tappets:
// the first table gets 0 and 1, the second 2 and 3. The headings are written even for a window
// without a CAM interface, so the numbering of the two lists stays in step.
void MiddleWin::getCamDownloadData(QStringList &properties, QStringList &nodes,
                                   QStringList &tappets) const
{
    int n = 0;
    for (MdiWindowBase *w : m_wndList) {
        if (!tv::wndkinds::has(w, WndCamTable))
            continue;
        CamWndOps *ops = camOps(w);
        nodes << QStringLiteral("Number: %1").arg(n);
        if (ops) {
            ops->appendProperty(properties);
            ops->appendKeyNodes(nodes);
        }
        tappets << QStringLiteral("Number: %1").arg(n + 1);
        if (ops)
            ops->appendTappets(tappets);
        n += 2;
    }
}

// ---- function blocks

void MiddleWin::getFbParamTable(const QString &fbName, QStringList &rows) const
{
    if (FbWndOps *ops = fbOps(namedWnd(m_wndList, tv::wndkinds::kindWith(WndNetworks), fbName)))
        ops->paramTable(rows);
}

// True when something was selected before the call, be it networks or cells; both kinds are
// cleared in one go. The window is the one recorded in m_curWndName and m_curWndType, not the
// active sub-window.
bool MiddleWin::clearFbSelection()
{
    for (MdiWindowBase *w : qAsConst(m_wndList)) {
        if (w->getWndName() != m_curWndName || w->getWndType() != m_curWndType)
            continue;
        FbWndOps *ops = fbOps(w);
        if (!ops)
            return false;
        bool had = false;
        if (ops->hasNetworkSelection()) {
            ops->clearNetworkSelection();
            had = true;
        }
        if (ops->hasCellSelection()) {
            ops->clearCellSelection();
            had = true;
        }
        return had;
    }
    return false;
}

void MiddleWin::selectAllInCurrentFbWnd()
{
    for (MdiWindowBase *w : qAsConst(m_wndList))
        if (w->getWndName() == m_curWndName && w->getWndType() == m_curWndType)
            if (FbWndOps *ops = fbOps(w))
                ops->selectAllNetworks();
}

// Asks the current tab rather than the active sub-window, as gotoIndex does, so it works while a
// dialog has the focus. 0 also stands for a tab that is no network window.
int MiddleWin::getCurrentFbGotoInfo() const
{
    auto *w = qobject_cast<MdiWindowBase *>(currentSubWindow());
    if (!tv::wndkinds::has(w, WndNetworks))
        return 0;
    FbWndOps *ops = fbOps(w);
    return ops ? ops->gotoInfo() : 0;
}

// ---- the tree's block entries

void MiddleWin::editPropertyBlockDataSlot(QString note)
{
    // The item the menu was opened on names its program, whichever window is in use (a
    // locked one keeps its content to itself); an SFC block names no window, and the
    // chart in use edits it.
    MdiWindowBase *w = nullptr;
    for (MdiWindowBase *candidate : qAsConst(m_wndList))
        if (!note.isEmpty() && candidate->getWndName() == note &&
            tv::wndkinds::has(candidate, WndProjectCode)) {
            // A locked program ends the call here, before the active window could be taken instead
            // and before the project is marked as modified.
            if (getWndLockState(candidate->getWndType(), note) != 0)
                return;
            w = candidate;
            break;
        }
    if (!w)
        w = qobject_cast<MdiWindowBase *>(activeSubWindow());
    // The window's capability is tested again because the active window, taken when no name
    // matched, may be of any kind or missing.
    if (tv::wndkinds::has(w, WndProjectCode))
        if (auto *ops = dynamic_cast<PropertyWndOps *>(w))
            ops->editProperty(note);
    setProjectModified();
}

void MiddleWin::showSFCBlockListSlot()
{
    auto *w = qobject_cast<MdiWindowBase *>(activeSubWindow());
    if (tv::wndkinds::has(w, WndChart))
        if (auto *ops = dynamic_cast<SfcBlockListOps *>(w))
            ops->rebuildBlockList();
}

// ---- the find dialog's options

int MiddleWin::getFindType() const
{
    return tv::currentFindOptions().findType;
}

int MiddleWin::getFindDirection() const
{
    return tv::currentFindOptions().findDirection;
}

int MiddleWin::getFindPlace() const
{
    return tv::currentFindOptions().findPlace;
}

bool MiddleWin::isCaseSensitive() const
{
    return tv::currentFindOptions().caseSensitive;
}

bool MiddleWin::isWholeMatching() const
{
    return tv::currentFindOptions().wholeMatching;
}

bool MiddleWin::isLoopLookup() const
{
    return tv::currentFindOptions().loopLookup;
}

void MiddleWin::setReplaceEnabled(bool enabled)
{
    // The slot is looked up by its full signature first. A dialog that has no such slot is left
    // alone, where a blind invokeMethod would fail with a runtime warning.
    if (m_findDlg && m_findDlg->metaObject()->indexOfMethod("setReplaceEnabled(bool)") >= 0)
        QMetaObject::invokeMethod(m_findDlg, "setReplaceEnabled", Q_ARG(bool, enabled));
}
