/*
 * Routes menu, toolbar, instruction-tree and find-dialog commands to the editor window that is
 * current in the MDI area. A command slot takes the window from active(), and the small helpers at
 * the top narrow it to a ladder view, an instruction-list editor or an editing interface,
 * returning null when kind or language does not fit, so a command that suits no branch simply does
 * nothing. Find and replace requests arrive through the connections made by connectFindDialog,
 * pass the refusal rules first, and the "all" variants then spread over the windows chosen by
 * searchTargets. Code mode changes also use the stored output dock and report the resulting mode
 * by signal.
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

#include <QMetaMethod>

// Defined out of line so that the destructors of both interfaces are emitted here and not in every
// file that includes the header.
EditTargetOps::~EditTargetOps() = default;
MonitorDockCursor::~MonitorDockCursor() = default;

namespace {

// Accepts a null window, so callers can pass active() straight in. The kind is tested before the
// cast, and a window of another kind gives null.
programWnd *asProgram(MdiWindowBase *w)
{
    return w && w->getWndType() == WND_PROGRAM ? qobject_cast<programWnd *>(w) : nullptr;
}

// Non-null only for a program window now in ladder mode. For one program at most one of ladderOf
// and listOf returns an editor, because both test the same code mode; the if/else chains below
// rely on that.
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

// The window of kind, reached through its editing interface.
EditTargetOps *ofKind(MdiWindowBase *w, std::initializer_list<int> kinds)
{
    if (!w)
        return nullptr;
    for (int k : kinds) {
        if (w->getWndType() == k)
            return editOps(w);
    }
    return nullptr;
}

// A function-block window whose language is ladder.
EditTargetOps *ladderLanguageBlock(MdiWindowBase *w)
{
    // The language is read through the program interface and the edits go through the editing
    // interface, so both must be present. A function block in another language gives null, which
    // keeps grid commands such as column insertion away from it.
    EditTargetOps *ops = ofKind(w, {WND_FUNCTION_BLOCK});
    ProgramWndOps *program = programOps(w);
    return ops && program && program->codeMode() == CODE_LD ? ops : nullptr;
}

// The instruction table has an offered definition with this type code.
bool knownAndAvailable(int id)
{
    // With no instruction table loaded, or with an unknown type code, the answer is false and the
    // insertion is dropped.
    insModule *ins = insModule::instance();
    const instructionDefinition *def = ins ? ins->definitionByType(id) : nullptr;
    return def && def->isAvailable();
}

// Refusals of the find requests by find type and window kind.
enum class Request { Find, FindAll, Replace, ReplaceAll };

// True means the request must not reach the window. For example, find type 2 in a data block
// refuses Find but lets FindAll through, while in a symbol table the same type refuses all four
// requests.
bool refused(Request request, int findType, int kind)
{
    const bool table = kind == WND_SYMBOL || kind == WND_MONITOR;
    if (findType == 2) {
        if (table)
            return true;
        if (request == Request::Find && kind == WND_DATA_BLOCK)
            return true;
    }
    if (findType == 3 && kind == WND_MONITOR)
        return true;
    // Batch monitor windows refuse every request, whatever the find type.
    if (kind == WND_BATCH_MONITOR)
        return true;
    // Only the two replacing requests stop here; finding in this kind of window stays possible.
    if ((request == Request::Replace || request == Request::ReplaceAll) && kind == WND_CROSS)
        return true;
    return false;
}

} // namespace

// Without an explicit parent the MDI area becomes the parent, so Qt deletes this object together
// with the area.
programWndManage::programWndManage(MiddleWin *area, QObject *parent)
    : QObject(parent ? parent : area)
    , m_area(area)
{}

void programWndManage::setOutputDock(OutputDock *dock)
{
    m_outputDock = dock;
}

MdiWindowBase *programWndManage::active() const
{
    // The current tab rather than the active one: while the find dialog has the focus
    // the main window is not active, and no sub-window counts as active.
    return m_area ? qobject_cast<MdiWindowBase *>(m_area->currentSubWindow()) : nullptr;
}

// Links the dialog's four request signals to the slots here by signature text. The strings must
// match the declared names exactly, including the spelling "repalce", since no compiler checks
// them.
void programWndManage::connectFindDialog(QObject *dialog)
{
    if (!dialog)
        return;
    // By name: the dialog lives in a library below this one's callers.
    const QMetaObject *mo = dialog->metaObject();
    auto link = [&](const char *signal, const char *slot) {
        const int s = mo->indexOfSignal(QMetaObject::normalizedSignature(signal));
        const int t = metaObject()->indexOfSlot(QMetaObject::normalizedSignature(slot));
        // A signature missing on either side is skipped silently. The connection must be direct
        // because the slots write their result into the caller's bool or list by reference, before
        // the emit returns. The unique flag keeps a second call with the same dialog from running
        // each search twice.
        if (s >= 0 && t >= 0)
            connect(dialog, mo->method(s), this, metaObject()->method(t),
                    Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
    };
    link("findStart(QString,bool&)", "findStartSlot(QString,bool&)");
    link("findAllStart(QString,QList<FIND_RESULT>&)",
         "findAllStartSlot(QString,QList<FIND_RESULT>&)");
    link("replaceStart(QString,QString,bool&)", "repalceStartSlot(QString,QString,bool&)");
    link("replaceAllStart(QString,QString,bool&)", "repalceAllStartSlot(QString,QString,bool&)");
}

// ---- tool actions and the instruction tree

void programWndManage::insertInstruction(int id)
{
    // A program in instruction-list mode matches none of the branches, so nothing is inserted
    // there.
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w)) {
        if (knownAndAvailable(id))
            view->insertInstruction(id);
    } else if (EditTargetOps *sfc = ofKind(w, {WND_SFC})) {
        if (knownAndAvailable(id))
            sfc->insertInstruction(id);
    } else if (EditTargetOps *fb = ladderLanguageBlock(w)) {
        // The code -100 skips the table check, but only for function blocks; in a ladder program
        // or an SFC window it must pass the check like any other code.
        if (id == -100 || knownAndAvailable(id))
            fb->insertInstruction(id);
    }
}

void programWndManage::insterLeftVLine(bool addOrRemove)
{
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w)) {
        // True adds the line, false removes it; the SFC and function-block branch below follows
        // the same convention.
        if (addOrRemove)
            view->addLeftVLine();
        else
            view->removeLeftVLine();
    } else if (EditTargetOps *ops = ofKind(w, {WND_SFC}) ? editOps(w) : ladderLanguageBlock(w)) {
        if (addOrRemove)
            ops->insertLeftVLine();
        else
            ops->deleteLeftVLine();
    }
}

void programWndManage::removeInstruction()
{
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->deleteSelected();
    else if (EditTargetOps *ops = ofKind(w, {WND_SFC}) ? editOps(w) : ladderLanguageBlock(w))
        ops->deleteSelection();
}

void programWndManage::onInsterSFCBlock(int id)
{
    if (EditTargetOps *sfc = ofKind(active(), {WND_SFC}))
        sfc->insertSfcBlock(id);
}

void programWndManage::onRemoveInstruction()
{
    if (EditTargetOps *sfc = ofKind(active(), {WND_SFC}))
        sfc->removeInstruction();
}

// Switches the current program or function block to the given language. Programs go through
// switchProgramCodeMode, while function blocks convert through their editing interface, wrapped in
// the same output dock framing.
void programWndManage::setCodeMode(CODE_MODE mode)
{
    MdiWindowBase *w = active();
    if (!w || (w->getWndType() != WND_PROGRAM && w->getWndType() != WND_FUNCTION_BLOCK))
        return;
    const project *p = project::instance();
    const QString name = p ? p->name() : QString();
    bool ok = false;
    if (asProgram(w)) {
        ok = switchProgramCodeMode(w, mode, m_outputDock, name);
    } else {
        EditTargetOps *fb = editOps(w);
        // A block without an editing interface counts as a failed conversion, so the dock still
        // gets its outcome and the signal below is still sent.
        ok = runCodeModeConversion(m_outputDock, name,
                                   [fb, mode] { return fb && fb->setCodeMode(mode); });
    }
    // Listeners are told the mode really in force, not the one requested. If a switch to CODE_LD
    // fails, CODE_IL is reported, so a control that has already changed can return to its former
    // state.
    const int shown = ok ? int(mode) : (mode == CODE_LD ? CODE_IL : CODE_LD);
    emit codeModeShown(w->getWndType(), shown, w->getWndName());
}

// ---- Edit commands

void programWndManage::onActionEditDelSlot()
{
    // Deleting depends on the form shown: the ladder loses its selection, the instruction list its
    // current line. Function blocks are reached in either language here, unlike in the row and
    // column commands.
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->deleteSelected();
    else if (programTextEdit *edit = listOf(w))
        edit->deleteCurrentLine();
    else if (EditTargetOps *ops =
                 ofKind(w, {WND_SYMBOL, WND_MONITOR, WND_DATA_BLOCK, WND_SFC, WND_FUNCTION_BLOCK}))
        ops->deleteSelection();
}

void programWndManage::onActionEditCutSlot()
{
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->cut();
    else if (programTextEdit *edit = listOf(w))
        edit->cut();
    else if (EditTargetOps *ops =
                 ofKind(w, {WND_SYMBOL, WND_MONITOR, WND_DATA_BLOCK, WND_SFC, WND_FUNCTION_BLOCK}))
        ops->cut();
}

void programWndManage::onActionEditCopySlot()
{
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->copy();
    else if (programTextEdit *edit = listOf(w))
        edit->copy();
    else if (EditTargetOps *ops =
                 ofKind(w, {WND_SYMBOL, WND_MONITOR, WND_DATA_BLOCK, WND_SFC, WND_FUNCTION_BLOCK}))
        ops->copy();
}

void programWndManage::onActionEditPasteSlot()
{
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->paste();
    else if (programTextEdit *edit = listOf(w))
        edit->paste();
    else if (EditTargetOps *ops =
                 ofKind(w, {WND_SYMBOL, WND_MONITOR, WND_DATA_BLOCK, WND_SFC, WND_FUNCTION_BLOCK}))
        ops->paste();
}

void programWndManage::onActionselectAllSlot()
{
    // Acts on function blocks only; with any other current window the command has no effect.
    if (EditTargetOps *fb = ofKind(active(), {WND_FUNCTION_BLOCK}))
        fb->selectAll();
}

void programWndManage::onUndoSlot()
{
    // Undo needs no choice by kind, since it is a virtual method that each window class implements
    // for itself.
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

void programWndManage::onActionEditInsertRowSlot()
{
    MdiWindowBase *w = active();
    // Rows exist in the ladder, the tables, the data block, SFC and ladder function blocks. The
    // conditional takes the interface directly for the listed kinds and otherwise applies the
    // language test, so instruction-list text is never asked for a row.
    if (programTableView *view = ladderOf(w))
        view->insertRow();
    else if (EditTargetOps *ops = ofKind(w, {WND_SYMBOL, WND_MONITOR, WND_DATA_BLOCK, WND_SFC})
                                      ? editOps(w)
                                      : ladderLanguageBlock(w))
        ops->insertRow();
}

void programWndManage::onActionEditInsertColSlot()
{
    MdiWindowBase *w = active();
    // Narrower than the row command: only ladder programs and ladder function blocks take columns.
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
    else if (EditTargetOps *ops = ofKind(w, {WND_SYMBOL, WND_MONITOR, WND_DATA_BLOCK, WND_SFC})
                                      ? editOps(w)
                                      : ladderLanguageBlock(w))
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

void programWndManage::onActionEditAddNetworkSlot(bool isUp)
{
    MdiWindowBase *w = active();
    // The flag is handed on unchanged. Function blocks are accepted here without a language test,
    // while a program must be in ladder mode.
    if (programTableView *view = ladderOf(w))
        view->addNetwork(isUp);
    else if (EditTargetOps *fb = ofKind(w, {WND_FUNCTION_BLOCK}))
        fb->addNetwork(isUp);
}

void programWndManage::onACtionEditDelNetworkSlot()
{
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->delNetwork();
    else if (EditTargetOps *fb = ofKind(w, {WND_FUNCTION_BLOCK}))
        fb->deleteNetwork();
}

void programWndManage::onActionEdit2NetworkAnnotationSlot()
{
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->editNetworkNote();
    else if (EditTargetOps *fb = ofKind(w, {WND_FUNCTION_BLOCK}))
        fb->editNetworkNote();
}

void programWndManage::onActionEdit2ComponentAnnotationSlot()
{
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->editComponentAnnotation();
    else if (EditTargetOps *sfc = ofKind(w, {WND_SFC}))
        sfc->editElementNote();
}

void programWndManage::onActionEdit2ComponentSymbolSlot()
{
    // Reaches ladder function blocks only; a ladder program does not respond to this command.
    if (EditTargetOps *fb = ladderLanguageBlock(active()))
        fb->editElementSymbol();
}

// ---- cursor moves

void programWndManage::onToStartPosRow()
{
    // The monitor dock is no MDI window, so active() would still name an editor while the user
    // works in the dock. Asking the dock for focus first keeps the cursor move where the user is
    // typing; the other three moves follow the same order.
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
    // Any place other than 2 means the current window alone, and no lock is tested on this path.
    if (tv::currentFindOptions().findPlace != 2)
        return {current};
    QList<MdiWindowBase *> out;
    const int kind = current->getWndType();
    // Place 2 takes all windows of the current one's kind, so a search started in a program never
    // enters a symbol table. Locked programs and function blocks are left out, even the current
    // one, so the result can be empty. For instance, three programs with one locked give two
    // targets.
    for (MdiWindowBase *w : m_area->getWndList()) {
        if (w->getWndType() != kind)
            continue;
        if (kind == WND_PROGRAM) {
            ProgramWndOps *ops = programOps(w);
            if (ops && ops->lockState() != 0)
                continue;
        } else if (kind == WND_FUNCTION_BLOCK) {
            EditTargetOps *ops = editOps(w);
            if (ops && ops->isLocked())
                continue;
        }
        out << w;
    }
    return out;
}

void programWndManage::findStartSlot(QString text, bool &res)
{
    MdiWindowBase *w = active();
    if (!w)
        return;
    // A refusal answers false explicitly, whereas without a current window res keeps the value the
    // caller gave it.
    if (refused(Request::Find, tv::currentFindOptions().findType, w->getWndType())) {
        res = false;
        return;
    }
    w->find(text, res);
}

void programWndManage::findAllStartSlot(QString text, QList<FIND_RESULT> &list)
{
    MdiWindowBase *w = active();
    // A refused request leaves the list as it came in; there is no separate flag for the refusal.
    if (!w || refused(Request::FindAll, tv::currentFindOptions().findType, w->getWndType()))
        return;
    // The targets receive the same list one after another, in the order of the area's window list.
    for (MdiWindowBase *target : searchTargets(w))
        target->findAll(text, list);
}

void programWndManage::repalceStartSlot(QString findText, QString repalceText, bool &res)
{
    MdiWindowBase *w = active();
    if (!w)
        return;
    if (refused(Request::Replace, tv::currentFindOptions().findType, w->getWndType())) {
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
    // The refusal is decided once from the current window's kind. That suffices for all targets,
    // because searchTargets returns only windows of this kind.
    if (refused(Request::ReplaceAll, tv::currentFindOptions().findType, w->getWndType())) {
        res = false;
        return;
    }
    for (MdiWindowBase *target : searchTargets(w))
        target->replaceAll(findText, repalceText, res);
}

// ---- generated blocks and instruction uses

void programWndManage::pasteInstructionList(QList<QStringList> &block)
{
    // Function blocks and SFC windows get the block whatever their language, but a program takes
    // it only while its ladder is shown.
    MdiWindowBase *w = active();
    if (programTableView *view = ladderOf(w))
        view->pasteInstructionList(block);
    else if (EditTargetOps *ops = ofKind(w, {WND_FUNCTION_BLOCK, WND_SFC}))
        ops->pasteInstructionList(block);
}

void programWndManage::collectInstructionUses(const QString &text, QStringList &out)
{
    if (!m_area)
        return;
    // Walks all windows of the area, not just the current one, and leaves locked ones in. Each
    // program is asked through the editor of its present code mode, so its uses are not collected
    // twice. Function blocks and table windows contribute nothing.
    for (MdiWindowBase *w : m_area->getWndList()) {
        if (programTableView *view = ladderOf(w)) {
            view->collectInstructionUses(text, out);
        } else if (programTextEdit *edit = listOf(w)) {
            edit->collectInstructionUses(text, out);
        } else if (EditTargetOps *sfc = ofKind(w, {WND_SFC})) {
            sfc->collectInstructionUses(text, out);
        }
    }
}
