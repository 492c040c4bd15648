/*
 * Routes editing, find and cursor commands to the window of the current tab. A command usually
 * fetches that window through active(), tries it as a ladder program, in places as a list program,
 * and then by its kind's capability flags through the editing interface. The first match takes the
 * command, and a window that matches nothing is left alone without a message. Find requests arrive
 * by signals that connectFindDialog() joins by name, and may spread to other windows through
 * searchTargets().
 */
#include "programwndmanage.h"

#include "findoptions.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "middlewin.h"
#include "outputdock.h"
#include "programtableview.h"
#include "programtextedit.h"
#include "programwnd.h"
#include "project.h"
#include "wndkindprovider.h"

#include <QMetaMethod>

EditTargetOps::~EditTargetOps() = default;
MonitorDockCursor::~MonitorDockCursor() = default;

namespace {

// The commands hand over active() unchecked, so w is null when no tab is open, and that null goes
// on into the capability query. The kind is asked before the cast: a programWnd of a kind without
// WndStandaloneProgram also gives null.
programWnd *asProgram(MdiWindowBase *w)
{
    return tv::wndkinds::has(w, WndStandaloneProgram) ? qobject_cast<programWnd *>(w) : nullptr;
}

// Null unless the program is in ladder mode at this moment, so the same window moves from this
// branch to the listOf() one when its language is switched.
programTableView *ladderOf(MdiWindowBase *w)
{
    programWnd *p = asProgram(w);
    return p && p->getCodeMode() == CODE_LD ? p->getTableView() : nullptr;
}

programTextEdit *listOf(MdiWindowBase *w)
{
    programWnd *p = asProgram(w);
    return p && p->getCodeMode() == CODE_IL ? p->getTextEdit() : nullptr;
}

// A window of a kind with one of the capabilities, reached through its editing
// interface.
EditTargetOps *ofKind(MdiWindowBase *w, WndCaps any)
{
    // The flags are a mask and one shared bit is enough: WndRowEditing | WndChart | WndNetworks
    // takes a window that has WndChart alone. editOps() may still give null, so callers test the
    // result.
    return (tv::wndkinds::capsOf(w) & any) ? editOps(w) : nullptr;
}

// A function-block window whose language is ladder.
EditTargetOps *ladderLanguageBlock(MdiWindowBase *w)
{
    // The language comes from the program interface, but what is returned is the editing
    // interface. A block now shown in another language gives null and the command passes it by.
    EditTargetOps *ops = ofKind(w, WndNetworks);
    ProgramWndOps *program = programOps(w);
    return ops && program && program->codeMode() == CODE_LD ? ops : nullptr;
}

// The instruction table has an offered definition with this type code.
bool knownAndAvailable(int id)
{
    // No instruction table, an unknown id and a definition that is not offered all give false, so
    // callers need a single test before inserting.
    insModule *ins = insModule::instance();
    const instructionDefinition *def = ins ? ins->definitionByType(id) : nullptr;
    return def && def->isAvailable();
}

// Asks the window's kind, not the window itself, so the answer holds for other windows of that
// type too. A kind without a provider refuses nothing. w is dereferenced and must not be null.
bool refused(WndFindRequest request, int findType, const MdiWindowBase *w)
{
    const WndKindProvider *k = tv::wndkinds::provider(w->getWndType());
    return k && k->refusesFind(request, findType);
}

} // namespace

// Without an explicit parent the area becomes the owner, so this object is deleted along with it.
programWndManage::programWndManage(MiddleWin *area, QObject *parent)
    : QObject(parent ? parent : area)
    , m_area(area)
{}

void programWndManage::setOutputDock(OutputDock *dock)
{
    m_outputDock = dock;
}

// Null when there is no area, no tab, or a sub-window that is not an MdiWindowBase. Callers either
// test for it or pass it to the helpers above.
MdiWindowBase *programWndManage::active() const
{
    // The current tab rather than the active one: while the find dialog has the focus
    // the main window is not active, and no sub-window counts as active.
    return m_area ? qobject_cast<MdiWindowBase *>(m_area->currentSubWindow()) : nullptr;
}

void programWndManage::connectFindDialog(QObject *dialog)
{
    if (!dialog)
        return;
    // By name: the dialog lives in a library below this one's callers.
    const QMetaObject *mo = dialog->metaObject();
    // Direct, because the slots answer through reference arguments: the dialog reads bool& or the
    // result list as soon as its emit returns, and a queued call would not have run by then.
    // Unique, so connecting the same dialog again does not make one request run twice. A signature
    // that either side lacks is skipped silently.
    auto link = [&](const char *signal, const char *slot) {
        const int s = mo->indexOfSignal(QMetaObject::normalizedSignature(signal));
        const int t = metaObject()->indexOfSlot(QMetaObject::normalizedSignature(slot));
        if (s >= 0 && t >= 0)
            connect(dialog, mo->method(s), this, metaObject()->method(t),
                    Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
    };
    link("findStart(QString,bool&)", "findStartSlot(QString,bool&)");
    link("findAllStart(QString,QList<FIND_RESULT>&)",
         "findAllStartSlot(QString,QList<FIND_RESULT>&)");
    // The slot strings must match the declared names letter for letter, "repalce" included.
    // Renaming a slot without its string still compiles, but the lookup gives -1 and the
    // connection is not made.
    link("replaceStart(QString,QString,bool&)", "repalceStartSlot(QString,QString,bool&)");
    link("replaceAllStart(QString,QString,bool&)", "repalceAllStartSlot(QString,QString,bool&)");
}

// ---- tool actions and the instruction tree

void programWndManage::insertInstruction(int id)
{
    // A program in list mode has no branch of its own here. For a ladder program -100 gets no
    // exception and has to pass the table lookup like other ids.
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w)) {
        if (knownAndAvailable(id))
            view->insertInstruction(id);
    } else if (EditTargetOps *sfc = ofKind(w, WndChart)) {
        // -100 asks the RZ50 step code area for its motion-control instruction dialog.
        if (knownAndAvailable(id) || (id == -100 && isRZ50FamilyProject()))
            sfc->insertInstruction(id);
    } else if (EditTargetOps *fb = ladderLanguageBlock(w)) {
        // Unlike the chart branch, -100 passes here whatever the project's PLC family is; other
        // ids must be offered by the table.
        if (id == -100 || knownAndAvailable(id))
            fb->insertInstruction(id);
    }
}

void programWndManage::insterLeftVLine(bool addOrRemove)
{
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w)) {
        if (addOrRemove)
            view->addLeftVLine();
        else
            view->removeLeftVLine();
    } else if (EditTargetOps *ops = ofKind(w, WndChart) ? editOps(w) : ladderLanguageBlock(w)) {
        // A chart window is taken without a look at its language, a function block only while it
        // shows ladder.
        if (addOrRemove)
            ops->insertLeftVLine();
        else
            ops->deleteLeftVLine();
    }
}

// Narrower than onActionEditDelSlot(): the list editor is not tried, and a function block is
// reached only in ladder.
void programWndManage::removeInstruction()
{
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->deleteSelected();
    else if (EditTargetOps *ops = ofKind(w, WndChart) ? editOps(w) : ladderLanguageBlock(w))
        ops->deleteSelection();
}

void programWndManage::onInsterSFCBlock(int id)
{
    if (EditTargetOps *sfc = ofKind(active(), WndChart))
        sfc->insertSfcBlock(id);
}

// Calls the chart's own removeInstruction(), whereas removeInstruction() of this class asks a
// chart for deleteSelection().
void programWndManage::onRemoveInstruction()
{
    if (EditTargetOps *sfc = ofKind(active(), WndChart))
        sfc->removeInstruction();
}

// Windows whose kind has no WndCodeModes leave before anything is converted or signalled.
// Standalone programs and the other kinds convert by different routes, but both end in the same
// signal.
void programWndManage::setCodeMode(CODE_MODE mode)
{
    MdiWindowBase *w = active();
    if (!tv::wndkinds::has(w, WndCodeModes))
        return;
    const project *p = project::instance();
    const QString name = p ? p->name() : QString();
    bool ok = false;
    if (asProgram(w)) {
        ok = switchProgramCodeMode(w, mode, m_outputDock, name);
    } else {
        EditTargetOps *fb = editOps(w);
        // The switch is passed as a callback for the conversion helper to run. A missing editing
        // interface makes the callback return false, the same answer as a switch that failed.
        ok = runCodeModeConversion(m_outputDock, name,
                                   [fb, mode] { return fb && fb->setCodeMode(mode); });
    }
    // A failed switch reports the other of the two languages: asking for CODE_IL and failing emits
    // CODE_LD. The signal goes out on failure as well, so a display that already moved to the
    // requested language can move back.
    const int shown = ok ? int(mode) : (mode == CODE_LD ? CODE_IL : CODE_LD);
    emit codeModeShown(w->getWndType(), shown, w->getWndName());
}

// Reaches the current ladder view alone; ladder programs in other tabs are not told from here.
void programWndManage::noteDisplayChanged()
{
    if (programTableView *view = ladderOf(active()))
        view->updateAnnotationAction();
}

// ---- Edit commands

void programWndManage::onActionEditDelSlot()
{
    // In a list program this removes the line the cursor is on, while the other branches delete a
    // selection.
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->deleteSelected();
    else if (programTextEdit *edit = listOf(w))
        edit->deleteCurrentLine();
    else if (EditTargetOps *ops = ofKind(w, WndRowEditing | WndChart | WndNetworks))
        ops->deleteSelection();
}

// Cut, copy and paste share the order of the delete command: ladder view, list editor, then the
// capability mask.
void programWndManage::onActionEditCutSlot()
{
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->cut();
    else if (programTextEdit *edit = listOf(w))
        edit->cut();
    else if (EditTargetOps *ops = ofKind(w, WndRowEditing | WndChart | WndNetworks))
        ops->cut();
}

void programWndManage::onActionEditCopySlot()
{
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->copy();
    else if (programTextEdit *edit = listOf(w))
        edit->copy();
    else if (EditTargetOps *ops = ofKind(w, WndRowEditing | WndChart | WndNetworks))
        ops->copy();
}

void programWndManage::onActionEditPasteSlot()
{
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->paste();
    else if (programTextEdit *edit = listOf(w))
        edit->paste();
    else if (EditTargetOps *ops = ofKind(w, WndRowEditing | WndChart | WndNetworks))
        ops->paste();
}

// There is no ladder or list branch here: the window needs WndNetworks and an editing interface.
void programWndManage::onActionselectAllSlot()
{
    if (EditTargetOps *fb = ofKind(active(), WndNetworks))
        fb->selectAll();
}

// Goes through the window base class with no test of kind or language, so each window type answers
// for itself.
void programWndManage::onUndoSlot()
{
    if (MdiWindowBase *w = active())
        w->undo();
}

void programWndManage::onRedoSlot()
{
    if (MdiWindowBase *w = active())
        w->redo();
}

void programWndManage::onActionEditInsertInstruction()
{
    // The Edit menu's Insert instruction acts in no window.
}

// Row-editing and chart windows take rows in any language, a function block only in ladder. List
// programs have no branch.
void programWndManage::onActionEditInsertRowSlot()
{
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->insertRow();
    else if (EditTargetOps *ops =
                 ofKind(w, WndRowEditing | WndChart) ? editOps(w) : ladderLanguageBlock(w))
        ops->insertRow();
}

// Columns exist here for ladder alone, so the row-editing and chart kinds accepted for rows are
// left out.
void programWndManage::onActionEditInsertColSlot()
{
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->insertColumn();
    else if (EditTargetOps *fb = ladderLanguageBlock(w))
        fb->insertColumn();
}

void programWndManage::onActionEditDelRowSlot()
{
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->delRow();
    else if (EditTargetOps *ops =
                 ofKind(w, WndRowEditing | WndChart) ? editOps(w) : ladderLanguageBlock(w))
        ops->deleteRow();
}

void programWndManage::onACtionEditDelColSlot()
{
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->delColumn();
    else if (EditTargetOps *fb = ladderLanguageBlock(w))
        fb->deleteColumn();
}

// Tests WndNetworks without the language, so a function block gets the network commands in list
// mode too, unlike the row and column commands.
void programWndManage::onActionEditAddNetworkSlot(bool isUp)
{
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->addNetwork(isUp);
    else if (EditTargetOps *fb = ofKind(w, WndNetworks))
        fb->addNetwork(isUp);
}

void programWndManage::onACtionEditDelNetworkSlot()
{
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->delNetwork();
    else if (EditTargetOps *fb = ofKind(w, WndNetworks))
        fb->deleteNetwork();
}

void programWndManage::onActionEdit2NetworkAnnotationSlot()
{
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->editNetworkNote();
    else if (EditTargetOps *fb = ofKind(w, WndNetworks))
        fb->editNetworkNote();
}

void programWndManage::onActionEdit2ComponentAnnotationSlot()
{
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->editComponentAnnotation();
    else if (EditTargetOps *sfc = ofKind(w, WndChart))
        sfc->editElementNote();
}

// Standalone ladder programs are not served here, although they do take the component annotation
// command above.
void programWndManage::onActionEdit2ComponentSymbolSlot()
{
    if (EditTargetOps *fb = ladderLanguageBlock(active()))
        fb->editElementSymbol();
}

// ---- cursor moves

void programWndManage::onToStartPosRow()
{
    // The dock has to be asked first: active() still returns the current tab while the focus is in
    // the dock, so a key pressed there would otherwise move the editor's cursor.
    if (m_monitorDock && m_monitorDock->hasFocusWithin())
        m_monitorDock->toRowStart();
    else if (MdiWindowBase *w = active())
        w->toStartPosRow();
}

void programWndManage::onToEndPosRow()
{
    if (m_monitorDock && m_monitorDock->hasFocusWithin())
        m_monitorDock->toRowEnd();
    else if (MdiWindowBase *w = active())
        w->toEndPosRow();
}

void programWndManage::onToStartPosAll()
{
    if (m_monitorDock && m_monitorDock->hasFocusWithin())
        m_monitorDock->toTableStart();
    else if (MdiWindowBase *w = active())
        w->toStartPosAll();
}

void programWndManage::onToEndPosAll()
{
    if (m_monitorDock && m_monitorDock->hasFocusWithin())
        m_monitorDock->toTableEnd();
    else if (MdiWindowBase *w = active())
        w->toEndPosAll();
}

// ---- find and replace

QList<MdiWindowBase *> programWndManage::searchTargets(MdiWindowBase *current) const
{
    // Place 2 widens the request to the area's windows of the same type; other values keep it to
    // the current window, returned without a look at its lock. Under place 2 the current window
    // passes the same filter and drops out if locked. current must not be null.
    if (tv::currentFindOptions().findPlace != 2)
        return {current};
    QList<MdiWindowBase *> out;
    const int kind = current->getWndType();
    for (MdiWindowBase *w : m_area->getWndList()) {
        if (w->getWndType() != kind)
            continue;
        // Locked programs are left out; a function block tells through its editing.
        if (tv::wndkinds::has(w, WndNetworks)) {
            // WndNetworks is tested first, so a kind that also has WndCodeModes is judged by
            // isLocked() and not by lockState().
            EditTargetOps *ops = editOps(w);
            if (ops && ops->isLocked())
                continue;
        } else if (tv::wndkinds::has(w, WndCodeModes)) {
            ProgramWndOps *ops = programOps(w);
            if (ops && ops->lockState() != 0)
                continue;
        }
        // Windows with neither capability, or with no interface to ask, count as unlocked and stay
        // in.
        out << w;
    }
    return out;
}

void programWndManage::findStartSlot(QString text, bool &res)
{
    MdiWindowBase *w = active();
    // Without a window nothing was searched: not a hit.
    if (!w || refused(WndFindRequest::Find, tv::currentFindOptions().findType, w)) {
        res = false;
        return;
    }
    // searchTargets() is not consulted for a single find: the request goes to the current window,
    // which sets res.
    w->find(text, res);
}

void programWndManage::findAllStartSlot(QString text, QList<FIND_RESULT> &list)
{
    MdiWindowBase *w = active();
    if (!w || refused(WndFindRequest::FindAll, tv::currentFindOptions().findType, w))
        return;
    // One refusal test covers the whole loop, since the targets share the current window's type.
    // The same list is handed to them in turn and is not cleared here.
    for (MdiWindowBase *target : searchTargets(w))
        target->findAll(text, list);
}

void programWndManage::repalceStartSlot(QString findText, QString repalceText, bool &res)
{
    MdiWindowBase *w = active();
    // With no window res keeps the value the caller put in, whereas a refusal sets it to false.
    if (!w)
        return;
    if (refused(WndFindRequest::Replace, tv::currentFindOptions().findType, w)) {
        res = false;
        return;
    }
    w->replace(findText, repalceText, res);
}

void programWndManage::repalceAllStartSlot(QString findText, QString repalceText, bool &res)
{
    MdiWindowBase *w = active();
    if (!w)
        return;
    if (refused(WndFindRequest::ReplaceAll, tv::currentFindOptions().findType, w)) {
        res = false;
        return;
    }
    // Under place 2 locked windows are already filtered out, so a replacement across windows does
    // not reach them.
    for (MdiWindowBase *target : searchTargets(w))
        target->replaceAll(findText, repalceText, res);
}

// ---- generated blocks and instruction uses

bool programWndManage::pasteInstructionList(QList<QStringList> &block)
{
    // The result tells whether a window took the block: false also stands for no tab and for a
    // window that matches neither branch.
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        return view->pasteInstructionList(block);
    if (EditTargetOps *ops = ofKind(w, WndNetworks | WndChart))
        return ops->pasteInstructionList(block);
    return false;
}

void programWndManage::collectInstructionUses(const QString &text, QStringList &out)
{
    if (!m_area)
        return;
    // Walks the area's whole window list, not just the current tab, with no filter on type or
    // lock. Each window is asked once, in the language it shows now, and they share one out list.
    for (MdiWindowBase *w : m_area->getWndList()) {
        if (programTableView *view = ladderOf(w)) {
            view->collectInstructionUses(text, out);
        } else if (programTextEdit *edit = listOf(w)) {
            edit->collectInstructionUses(text, out);
        } else if (EditTargetOps *other = ofKind(w, WndChart | WndNetworks)) {
            // The chart, and the function-block windows of every kind.
            other->collectInstructionUses(text, out);
        }
    }
}
