/*
 * Carries out the editor's changes to networks and their cells as commands that can be undone and
 * redone. The commands keep network indexes and recorded cells, not pointers to items or elements,
 * and look the code area up again whenever they run. Most undo paths go through
 * restoreNetworkSnapshot, which fits the rows and builds the elements anew from type code,
 * operands and comment. Stored network indexes count from 0, while the frame's focus position
 * counts networks from 1. After a rename, renameOperands rewrites the stored operands, so that a
 * later undo or redo does not bring old names back.
 */
#include "fbcommands.h"

#include "codearea.h"
#include "codeareamodel.h"
#include "fbclipboardcodec.h"
#include "fbcodearea.h"
#include "fbcontentframe.h"
#include "fblistitem.h"
#include "fbparamatertable.h"
#include "fbtextmode.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"

#include <algorithm>

namespace {

fbCodeArea *areaOf(fbContentFrame *frame, int network)
{
    fbListItem *item = frame ? frame->item(network) : nullptr;
    return item ? item->codeArea() : nullptr;
}

// Grid rows an element's box takes: four box lines to a row; 0 without an element.
int rowsOf(const instructionBaseClass *element)
{
    if (!element)
        return 0;
    const int lines = element->boxLineCount();
    // Rounds up: 8 lines take 2 rows, 9 lines take 2 + 1 = 3.
    return lines / 4 + (lines % 4 ? 1 : 0);
}

// Gives null when there is no insModule or it makes no element for the type; callers then set no
// element. The step address is not part of the arguments, so a caller that restores it copies it
// afterwards.
instructionBaseClass *buildElement(fbContentFrame *frame, int typeCode, const QStringList &operands,
                                   const QString &annotation)
{
    insModule *ins = insModule::instance();
    instructionBaseClass *e = ins ? ins->createElementByType(typeCode, operands) : nullptr;
    if (!e)
        return nullptr;
    applyElementOperands(frame, e, operands);
    e->setComment(annotation);
    return e;
}

// Writes the layout values of the cell only. The element is a separate step for the caller,
// because a record may have none.
void writeCell(codeAreaCell *cell, const fbCellSnapshot &r)
{
    cell->setHeight(r.height);
    cell->setWidth(r.width);
    cell->setLinks(r.links);
    cell->setCovered(r.covered);
}

// The cursor to a stored network, or to the last one when the stored one is gone.
void focusClamped(fbContentFrame *frame, int network, int row, int column)
{
    // With 3 networks, stored index 2 gives focus position 3; stored index 3 no longer exists and
    // gives 3 as well, the last network.
    const int last = frame->networkCount();
    if (network < last)
        frame->setCurrentFocusPos(network + 1, row, column);
    else
        frame->setCurrentFocusPos(last, row, column);
}

// An empty title or note is skipped, so it leaves the text the network already has instead of
// clearing it.
void setTexts(fbContentFrame *frame, int network, const QString &title, const QString &note)
{
    if (!frame->existingItem(network) && network >= 0 && network < frame->networkCount()) {
        // A network without its item takes the texts itself; its item shows them.
        fbbody::Network &n = *frame->body().networks[size_t(network)];
        if (!title.isEmpty())
            n.title = title;
        if (!note.isEmpty())
            n.note = note;
        return;
    }
    if (fbListItem *item = frame->item(network)) {
        if (!title.isEmpty())
            item->setTitle(title);
        if (!note.isEmpty())
            item->setNote(note);
    }
}

// The frame lays the networks out once, when the command is done with them.
struct LayoutDeferred
{
    explicit LayoutDeferred(fbContentFrame *f)
        : frame(f)
    {
        frame->deferLayout(true);
    }
    ~LayoutDeferred() { done(); }
    // Lays out now, before the cursor is placed.
    void done()
    {
        // The pointer is null after the first call, so an explicit done() followed by the
        // destructor ends the deferral once.
        if (frame)
            frame->deferLayout(false);
        frame = nullptr;
    }
    // A copy would hold the same frame and end the deferral a second time.
    LayoutDeferred(const LayoutDeferred &) = delete;
    LayoutDeferred &operator=(const LayoutDeferred &) = delete;
    fbContentFrame *frame;
};

} // namespace

// Gives an element its operands in one of two ways. Without a variable table the whole list is set
// at once and the element revalidates it. With a table the operands are set one by one, together
// with the data type the table finds for them.
void applyElementOperands(fbContentFrame *frame, instructionBaseClass *element,
                          const QStringList &operands)
{
    if (!element)
        return;
    const fbParamaterTable *table = frame ? frame->variableTable() : nullptr;
    if (!table) {
        // With 4 placeholders and 2 operands given, mid(2) adds the last 2 placeholders. A list at
        // least as long as the placeholders gets nothing added.
        QStringList all = operands;
        // A call built for its block has a placeholder for each parameter: a shorter
        // list names the first ones and leaves the rest to be filled in.
        if (element->typeCode() == 120)
            all << element->operands().mid(operands.size());
        element->setOperands(all);
        element->revalidateOperands();
        return;
    }
    // A call's box height follows its operands.
    if (element->typeCode() == 120)
        element->resetOperands(operands);
    // An empty type means the table has none for this operand, which is then set as it was given,
    // without a type.
    for (int i = 0; i < operands.size(); ++i) {
        QString name = operands.at(i);
        const QString type = fbParamaterTable::variableDataType(table, name);
        if (!type.isEmpty())
            element->setParamOperand(i, name, type);
        else
            element->setOperand(i, operands.at(i));
    }
}

// The same into the grid of a network that has no item: many networks brought back at
// once make no widgets.
static void restoreIntoGrid(fbContentFrame *frame, fbbody::Network &network,
                            const fbCellSnapshots &snapshot)
{
    // The caller has checked that the snapshot is not empty, which first() below relies on.
    CodeAreaModel &grid = *network.grid;
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < CodeAreaModel::kColumns; ++c)
            grid.cellAt(r, c)->clearElement();
    // The recorded row count is the same target for the whole snapshot, so the first record
    // serves; at least one row stays. A grid of 7 rows with 4 recorded loses 7 - 4 = 3 rows from
    // the top, whose elements were cleared above.
    const int rows = std::max(1, snapshot.first().rowCount);
    if (grid.rowCount() > rows)
        grid.removeRows(0, grid.rowCount() - rows);
    while (grid.rowCount() < rows)
        grid.appendRow();
    QList<int> recheck;
    for (const fbCellSnapshot &r : snapshot) {
        codeAreaCell *cell = grid.cellAt(r.row, r.column);
        // A record whose position gives no cell is passed over, and the others are still restored.
        if (!cell)
            continue;
        writeCell(cell, r);
        if (!r.hasElement)
            continue;
        instructionBaseClass *e = buildElement(frame, r.typeCode, r.operands, r.annotation);
        if (!e)
            continue;
        e->stepAddress = r.stepAddress;
        cell->setElement(e);
        // The box of a type 120 element follows its operands, so the rebuilt box can differ from
        // the recorded height. The covered flags just written would then not fit, and the column
        // is noted, once, for a new calculation.
        if (e->typeCode() == 120 && e->boxLineCount() != r.height && !recheck.contains(r.column))
            recheck << r.column;
    }
    // Waits until the loop is over, because writeCell on a later record would overwrite covered
    // flags calculated earlier.
    if (!recheck.isEmpty())
        fbCodeArea::updateCoveredColumns(grid, recheck);
    // Only in code mode 0 does the height follow from the number of rows; in the other modes the
    // network keeps the height it has.
    if (frame->currentCodeMode() == 0)
        network.height = grid.rowCount() * fbCodeArea::kRowHeight + fbCodeArea::kBaseHeight + 1;
}

// Brings one network back to its recorded cells; the first record names the network and the row
// count, and an empty snapshot changes nothing. A network without an item is filled through its
// grid in the body, one with an item through its code area. Both ways clear the elements, fit the
// rows, write the cells and then correct the covered columns.
void restoreNetworkSnapshot(fbContentFrame *frame, const fbCellSnapshots &snapshot)
{
    if (snapshot.isEmpty())
        return;
    const int index = snapshot.first().network;
    if (!frame->existingItem(index) && index >= 0 && index < frame->networkCount()) {
        restoreIntoGrid(frame, *frame->body().networks[size_t(index)], snapshot);
        // No code area takes part on this path, so the frame is told directly that the size may
        // have changed.
        frame->onResizeCodeArea();
        return;
    }
    fbCodeArea *area = areaOf(frame, snapshot.first().network);
    if (!area || !area->grid())
        return;
    area->clearElements();
    const int rows = std::max(1, snapshot.first().rowCount);
    // Rows are taken from or added at the top until the count matches. The elements are cleared
    // before this, so a row removed here takes none with it.
    while (area->rowCount() > rows)
        area->removeRows(0, 1);
    while (area->rowCount() < rows)
        area->insertRow(0);
    QList<int> recheck;
    for (const fbCellSnapshot &r : snapshot) {
        codeAreaCell *cell = area->cellAt(r.row, r.column);
        if (!cell)
            continue;
        writeCell(cell, r);
        if (!r.hasElement)
            continue;
        instructionBaseClass *e = buildElement(frame, r.typeCode, r.operands, r.annotation);
        if (!e)
            continue;
        e->stepAddress = r.stepAddress;
        cell->setElement(e);
        // As in the grid path, a call whose box no longer matches the recorded height has its
        // column corrected after the loop.
        if (e->typeCode() == 120 && e->boxLineCount() != r.height && !recheck.contains(r.column))
            recheck << r.column;
    }
    if (!recheck.isEmpty())
        area->updateCoveredColumns(recheck);
    area->viewport()->update();
}

// ---- commands that run a code-area operation at each position

template <typename Op>
void fbCursorOperation::runAtEach(Op op) const
{
    // Positions are handled in their stored order. The cursor is moved before the operation runs,
    // because the operations passed in work at the cursor and take no row or column. A position
    // whose network has no code area is skipped.
    for (const fbCellSnapshot &p : positions) {
        frame->setCurrentFocusPos(p.network + 1, p.row, p.column);
        if (fbCodeArea *area = areaOf(frame, p.network))
            op(area, p);
    }
}

void fbCursorOperation::focusFirst() const
{
    if (!positions.isEmpty())
        frame->setCurrentFocusPos(positions.first().network + 1, positions.first().row,
                                  positions.first().column);
}

// The cursor is placed after the restore, since the restore can remove or add rows and the
// recorded position belongs to the restored grid.
void fbCursorOperation::restore() const
{
    restoreNetworkSnapshot(frame, snapshot);
    focusFirst();
}

// The insertion runs again at the recorded positions, while undo does not remove a row but
// rewrites the network from its snapshot.
void fbInsertRowUndoCommand::redo()
{
    m_op.runAtEach([](fbCodeArea *a, const fbCellSnapshot &) { a->insertRowAtCursor(); });
}

void fbInsertRowUndoCommand::undo()
{
    m_op.restore();
}

// Follows the same scheme with a column; the snapshot's widths, links and covered flags spare undo
// from working out what the insertion shifted.
void fbInsertColUndoCommand::redo()
{
    m_op.runAtEach([](fbCodeArea *a, const fbCellSnapshot &) { a->insertColumnAtCursor(); });
}

void fbInsertColUndoCommand::undo()
{
    m_op.restore();
}

void fbInsertLetfVerLineCommand::redo()
{
    m_op.runAtEach([](fbCodeArea *a, const fbCellSnapshot &) { a->insertVerticalLineDown(); });
}

// No opposite operation is run: the snapshot holds the links of the cells, and writing those back
// takes the line away.
void fbInsertLetfVerLineCommand::undo()
{
    m_op.restore();
}

void fbDelLetfVerLineCommand::redo()
{
    m_op.runAtEach([](fbCodeArea *a, const fbCellSnapshot &) { a->deleteVerticalLineAtCursor(); });
}

// The deleted line returns the same way, through the recorded links.
void fbDelLetfVerLineCommand::undo()
{
    m_op.restore();
}

void fbDelUndoCommand::redo()
{
    m_op.runAtEach([](fbCodeArea *a, const fbCellSnapshot &) { a->deleteAtCursor(); });
}

void fbDelUndoCommand::undo()
{
    // The cells go back where they were; the rows stay as the deletion left them.
    for (const fbCellSnapshot &r : m_op.snapshot) {
        // The area is looked up for each record, so the records may belong to different networks.
        fbCodeArea *area = areaOf(m_op.frame, r.network);
        codeAreaCell *cell = area ? area->cellAt(r.row, r.column) : nullptr;
        if (!cell)
            continue;
        writeCell(cell, r);
        // Clearing comes before the test for an element, so that a cell recorded as empty ends up
        // empty even if something stands there now.
        cell->clearElement();
        if (r.hasElement)
            if (instructionBaseClass *e =
                    buildElement(m_op.frame, r.typeCode, r.operands, r.annotation))
                cell->setElement(e);
    }
    if (!m_op.snapshot.isEmpty())
        if (fbCodeArea *area = areaOf(m_op.frame, m_op.snapshot.first().network))
            area->viewport()->update();
    m_op.focusFirst();
}

// The position record does double duty here: besides the place, it carries the type code and the
// operands of the instruction to insert. A type code without a definition inserts nothing.
void fbInsertInsUndoCommand::redo()
{
    m_op.runAtEach([](fbCodeArea *a, const fbCellSnapshot &p) {
        insModule *ins = insModule::instance();
        const instructionDefinition *d = ins ? ins->definitionByType(p.typeCode) : nullptr;
        // A record without operands passes null rather than an empty list, so insertInstruction
        // can tell that none were given.
        if (d)
            a->insertInstruction(d, p.operands.isEmpty() ? nullptr : &p.operands);
    });
}

void fbInsertInsUndoCommand::undo()
{
    m_op.restore();
}

// ---- paste of cells

fbPasteUndoCommand::fbPasteUndoCommand(fbContentFrame *frame, const fbCellSnapshots &records,
                                       const fbCellSnapshots &snapshot)
    : m_frame(frame)
    , m_records(records)
    , m_snapshot(snapshot)
{}

// Puts the copied records into the cells they name. An instruction is inserted at the cursor first
// and gets its operands and comment afterwards; then the record's downward line is added. The row
// count is asked for anew at each step, because the grid can grow while the loop runs.
void fbPasteUndoCommand::redo()
{
    insModule *ins = insModule::instance();
    for (const fbCellSnapshot &r : qAsConst(m_records)) {
        m_frame->setCurrentFocusPos(r.network + 1, r.row, r.column);
        fbCodeArea *area = areaOf(m_frame, r.network);
        if (!area)
            continue;
        const instructionDefinition *d = ins ? ins->definitionByType(r.typeCode) : nullptr;
        if (d) {
            // The operands are left out of the insertion and applied next, so that they pass
            // through applyElementOperands and get their data types from the variable table.
            if (instructionBaseClass *e = area->insertInstruction(d, nullptr)) {
                applyElementOperands(m_frame, e, r.operands);
                e->setComment(r.annotation);
            }
        } else if (r.row == area->rowCount() - 1) {
            // A record without a known instruction adds no element, but on the last row it still
            // gets a new row below: in a grid of 4 rows, row 3 makes it 5.
            area->appendRowAndResize();
        }
        // A vertical line has two halves: link 2 in the upper cell and link 1 in the cell below.
        // Links of 3 contain the value 2, so the line is drawn; links of 1 do not. Column 0 is
        // left out.
        if ((r.links & 2) && r.column > 0) {
            if (codeAreaCell *cell = area->cellAt(r.row, r.column))
                cell->addLinks(2);
            // The lower half needs a cell to stand in, so a line starting on the last row gets a
            // row appended first.
            if (r.row == area->rowCount() - 1)
                area->appendRowAndResize();
            if (codeAreaCell *below = area->cellAt(r.row + 1, r.column))
                below->addLinks(1);
        }
        area->viewport()->update();
    }
}

// The cells are restored from the snapshot, which also fits the row count; only then does the
// cursor go to the first pasted cell.
void fbPasteUndoCommand::undo()
{
    restoreNetworkSnapshot(m_frame, m_snapshot);
    if (!m_records.isEmpty())
        m_frame->setCurrentFocusPos(m_records.first().network + 1, m_records.first().row,
                                    m_records.first().column);
}

// ---- rows and columns

fbDelRowUndoCommand::fbDelRowUndoCommand(fbContentFrame *frame, int column, const QList<int> &rows,
                                         const fbCellSnapshots &snapshot)
    : m_frame(frame)
    , m_column(column)
    , m_rows(rows)
    , m_snapshot(snapshot)
{}

// The listed rows or columns, the last first, so that each index still names its own.
static QList<int> descending(QList<int> list)
{
    // Sorting comes first because std::unique drops only neighbouring duplicates: 1, 4, 1, 2
    // becomes 4, 2, 1, 1 and then 4, 2, 1. A duplicate left in would remove the row that had moved
    // up into the place of the first. The list is a copy, so the caller's order stays.
    std::sort(list.begin(), list.end(), std::greater<int>());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

// The network is known only from the snapshot's first record, so without a snapshot there is
// nothing to act on.
void fbDelRowUndoCommand::redo()
{
    if (m_snapshot.isEmpty() || m_rows.isEmpty())
        return;
    fbCodeArea *area = areaOf(m_frame, m_snapshot.first().network);
    if (!area)
        return;
    for (const int r : descending(m_rows))
        area->removeRows(r, 1);
    // The selection may name rows that are gone now, so it is dropped.
    area->clearSelectionCells();
}

void fbDelRowUndoCommand::undo()
{
    restoreNetworkSnapshot(m_frame, m_snapshot);
    // m_rows still has the order it was given in, so the cursor goes to the first row listed,
    // which need not be the topmost.
    if (!m_snapshot.isEmpty() && !m_rows.isEmpty())
        m_frame->setCurrentFocusPos(m_snapshot.first().network + 1, m_rows.first(), m_column);
}

fbDelColUndoCommand::fbDelColUndoCommand(fbContentFrame *frame, int row, const QList<int> &columns,
                                         const fbCellSnapshots &snapshot)
    : m_frame(frame)
    , m_row(row)
    , m_columns(columns)
    , m_snapshot(snapshot)
{}

void fbDelColUndoCommand::redo()
{
    if (m_snapshot.isEmpty() || m_columns.isEmpty())
        return;
    fbCodeArea *area = areaOf(m_frame, m_snapshot.first().network);
    if (!area)
        return;
    // With columns 2 and 5, column 5 goes first; removing 2 first would shift the other one to
    // index 4.
    for (const int c : descending(m_columns))
        area->removeColumns(c, 1);
    area->clearSelectionCells();
}

// The snapshot brings back the cells of the deleted columns; the cursor returns to the stored row
// in the first column listed.
void fbDelColUndoCommand::undo()
{
    restoreNetworkSnapshot(m_frame, m_snapshot);
    if (!m_snapshot.isEmpty() && !m_columns.isEmpty())
        m_frame->setCurrentFocusPos(m_snapshot.first().network + 1, m_row, m_columns.first());
}

// ---- replace

fbReplaceCommand::fbReplaceCommand(fbContentFrame *frame, int network, int row, int column,
                                   int typeCode, const QStringList &operands)
    : m_frame(frame)
    , m_network(network)
    , m_row(row)
    , m_column(column)
    , m_typeCode(typeCode)
    , m_operands(operands)
{}

// Puts an element back for undo, which has deleted the replacement by then. The rows under its
// first one are marked as covered: an element of 3 rows at row 4 covers rows 5 and 6. Rows outside
// the grid are skipped.
void fbReplaceCommand::place(int typeCode, const QStringList &operands, const QString &annotation)
{
    fbCodeArea *area = areaOf(m_frame, m_network);
    codeAreaCell *cell = area ? area->cellAt(m_row, m_column) : nullptr;
    if (!cell)
        return;
    instructionBaseClass *e = buildElement(m_frame, typeCode, operands, annotation);
    if (!e)
        return;
    const int height = rowsOf(e);
    cell->setElement(e);
    for (int r = m_row + 1; r < m_row + height; ++r)
        if (codeAreaCell *below = area->cellAt(r, m_column))
            below->setCovered(true);
}

// Swaps the element in one cell and notes what undo needs: the old type, operands and comment, and
// how many rows were inserted. These are recorded again at each redo, from the cell as it is then.
void fbReplaceCommand::redo()
{
    fbListItem *item = m_frame->item(m_network);
    fbCodeArea *area = item ? item->codeArea() : nullptr;
    codeAreaCell *cell = area ? area->cellAt(m_row, m_column) : nullptr;
    if (!cell)
        return;
    item->unfold();
    const instructionBaseClass *old = cell->element();
    // The old element is read here, before deleteElement takes it out of the cell. A type code of
    // -1 records that the cell had no element.
    m_oldTypeCode = old ? old->typeCode() : -1;
    m_oldOperands = old ? old->operands() : QStringList();
    m_oldAnnotation = old ? old->comment() : QString();
    const int oldHeight = rowsOf(old);
    area->deleteElement(m_row, m_column);

    insModule *ins = insModule::instance();
    instructionBaseClass *e = ins ? ins->createElementByType(m_typeCode, m_operands) : nullptr;
    // Cleared before the early return below, so that undo does not remove rows counted by an
    // earlier redo.
    m_inserted = false;
    m_insertedRows = 0;
    // When no element can be made, the cell stays without one and undo can still put the old one
    // back.
    if (!e) {
        area->viewport()->update();
        return;
    }
    applyElementOperands(m_frame, e, m_operands);
    // The comment is carried over only when the type stays the same; a different instruction does
    // not take it.
    if (m_typeCode == m_oldTypeCode)
        e->setComment(m_oldAnnotation);
    const int height = rowsOf(e);
    area->cellAt(m_row, m_column)->setElement(e);
    // Only the missing rows are inserted: going from 2 rows to 3 adds 3 - 2 = 1 row under the
    // first. A replacement of equal or smaller height adds none.
    if (height > oldHeight) {
        m_insertedRows = height - oldHeight;
        area->insertRows(m_row + 1, m_insertedRows);
        m_inserted = true;
    }
    // Marking waits until the rows are inserted, so the flags land on the cells that finally lie
    // under the element.
    for (int r = m_row + 1; r < m_row + height; ++r)
        if (codeAreaCell *below = area->cellAt(r, m_column))
            below->setCovered(true);
    area->viewport()->update();
}

// Goes back in steps: the replacement is deleted, the rows that redo inserted are removed, and
// only then is the old element placed, so that its covered cells are counted in the original grid.
void fbReplaceCommand::undo()
{
    fbListItem *item = m_frame->item(m_network);
    fbCodeArea *area = item ? item->codeArea() : nullptr;
    if (!area)
        return;
    item->unfold();
    area->deleteElement(m_row, m_column);
    if (m_inserted)
        area->removeRows(m_row + 1, m_insertedRows);
    if (m_oldTypeCode != -1)
        place(m_oldTypeCode, m_oldOperands, m_oldAnnotation);
    area->viewport()->update();
}

// ---- network title and note

fbNetworkAnnotationCommand::fbNetworkAnnotationCommand(fbContentFrame *frame, int kind, int network,
                                                       const QString &text)
    : m_frame(frame)
    , m_kind(kind)
    , m_network(network)
    , m_text(text)
{}

// Kind 1 stands for the title, and any other value for the note.
void fbNetworkAnnotationCommand::set(const QString &text)
{
    fbListItem *item = m_frame->item(m_network);
    if (!item)
        return;
    if (m_kind == 1)
        item->setTitle(text);
    else
        item->setNote(text);
}

void fbNetworkAnnotationCommand::redo()
{
    // The present text is read before it is replaced, since undo has no other source for it.
    if (fbListItem *item = m_frame->item(m_network))
        m_oldText = m_kind == 1 ? item->titleText() : item->noteText();
    set(m_text);
}

void fbNetworkAnnotationCommand::undo()
{
    set(m_oldText);
}

// ---- whole networks

fbAddNetworkCommand::fbAddNetworkCommand(fbContentFrame *frame, const fbCellSnapshots &positions,
                                         bool above)
    : m_frame(frame)
    , m_positions(positions)
    , m_above(above)
{}

void fbAddNetworkCommand::redo()
{
    for (const fbCellSnapshot &p : qAsConst(m_positions))
        m_frame->addNetworkItem(p.network, m_above, p.row, p.column);
}

// Removal works on the network that has the focus, so the new one is focused first. For position
// 3, a network added above has index 3 and focus position 4; one added below has index 4 and focus
// position 5.
void fbAddNetworkCommand::undo()
{
    for (const fbCellSnapshot &p : qAsConst(m_positions)) {
        m_frame->setCurrentFocusPos(m_above ? p.network + 1 : p.network + 2, p.row, p.column);
        m_frame->removeCurrentNetworkItem();
    }
}

fbDelNetworkCommand::fbDelNetworkCommand(fbContentFrame *frame, const fbCellSnapshots &positions,
                                         const fbCellSnapshots &snapshot, const QString &title,
                                         const QString &note)
    : m_frame(frame)
    , m_positions(positions)
    , m_snapshot(snapshot)
    , m_title(title)
    , m_note(note)
{}

void fbDelNetworkCommand::redo()
{
    // The network is named by the focus and not by an argument, hence the cursor move before each
    // removal.
    for (const fbCellSnapshot &p : qAsConst(m_positions)) {
        m_frame->setCurrentFocusPos(p.network + 1, p.row, p.column);
        m_frame->removeCurrentNetworkItem();
    }
}

// The command holds one snapshot, one title and one note, so one network comes back, at the first
// position. It is inserted first, because the restore and the texts need a network at that index.
void fbDelNetworkCommand::undo()
{
    if (m_positions.isEmpty())
        return;
    const fbCellSnapshot &p = m_positions.first();
    // The insertion index is kept within the count: with 2 networks left, index 2 adds the network
    // at the end.
    m_frame->insertNetworkItem(std::min(p.network, m_frame->networkCount()));
    restoreNetworkSnapshot(m_frame, m_snapshot);
    if (fbListItem *item = m_frame->item(p.network)) {
        item->setTitle(m_title);
        item->setNote(m_note);
    }
    focusClamped(m_frame, p.network, p.row, p.column);
}

fbDelStlNetworkCommand::fbDelStlNetworkCommand(fbContentFrame *frame, int network, int line,
                                               int column, const QString &text,
                                               const QString &title, const QString &note)
    : m_frame(frame)
    , m_network(network)
    , m_line(line)
    , m_column(column)
    , m_text(text)
    , m_title(title)
    , m_note(note)
{}

void fbDelStlNetworkCommand::redo()
{
    m_frame->setCurrentFocusPos(m_network + 1, m_line, m_column);
    m_frame->removeCurrentNetworkItem();
}

// This kind of network comes back from its plain text; no cells were recorded for it. Title and
// note are set separately because the text does not hold them.
void fbDelStlNetworkCommand::undo()
{
    m_frame->insertNetworkItem(std::min(m_network, m_frame->networkCount()));
    if (fbListItem *item = m_frame->item(m_network)) {
        item->codeArea()->setPlainText(m_text);
        item->setTitle(m_title);
        item->setNote(m_note);
    }
    focusClamped(m_frame, m_network, m_line, m_column);
}

fbDelPartCommand::fbDelPartCommand(fbContentFrame *frame, const fbCellSnapshots &positions,
                                   const QList<int> &networks,
                                   const QList<fbCellSnapshots> &snapshots,
                                   const QStringList &titles, const QStringList &notes)
    : m_frame(frame)
    , m_positions(positions)
    , m_networks(networks)
    , m_snapshots(snapshots)
    , m_titles(titles)
    , m_notes(notes)
{}

// Deletes the listed networks from the highest index down, so that the remaining indexes stay
// valid. Layout is held back meanwhile and done once before the cursor is placed.
void fbDelPartCommand::redo()
{
    LayoutDeferred deferred(m_frame);
    m_reset = false;
    for (const int index : descending(m_networks)) {
        // The last network left is reset instead of removed. When 0, 1 and 2 are deleted, 2 and 1
        // are removed and the count is then 1, so 0 is reset and m_reset tells undo about it.
        if (m_frame->networkCount() == 1) {
            m_frame->resetToSingleNetwork();
            m_reset = true;
        } else {
            m_frame->removeNetworkItem(index);
        }
    }
    m_frame->clearSelectedNetworks();
    deferred.done();
    if (!m_positions.isEmpty())
        focusClamped(m_frame, m_positions.first().network, m_positions.first().row,
                     m_positions.first().column);
}

void fbDelPartCommand::undo()
{
    LayoutDeferred deferred(m_frame);
    // value(0) gives a default record when there are no positions, where first() would need one.
    const fbCellSnapshot p = m_positions.value(0);
    focusClamped(m_frame, p.network, p.row, p.column);
    for (int k = 0; k < m_networks.size(); ++k) {
        const int index = m_networks.at(k);
        // After a reset one network is still there and takes the contents of index 0; inserting
        // another would leave one too many.
        if (!(m_reset && index == 0))
            m_frame->insertNetworkItem(std::min(index, m_frame->networkCount()));
        // value(k) yields an empty entry past the end of a list, and an empty snapshot or text
        // changes nothing.
        restoreNetworkSnapshot(m_frame, m_snapshots.value(k));
        setTexts(m_frame, index, m_titles.value(k), m_notes.value(k));
    }
    deferred.done();
    focusClamped(m_frame, p.network, p.row, p.column);
}

fbDelSelectCommand::fbDelSelectCommand(fbContentFrame *frame, const fbCellSnapshots &positions,
                                       const QList<fbCellSnapshots> &snapshots,
                                       const QStringList &titles, const QStringList &notes)
    : m_frame(frame)
    , m_positions(positions)
    , m_snapshots(snapshots)
    , m_titles(titles)
    , m_notes(notes)
{}

// Clears the whole frame down to one network and puts the cursor on its first cell.
void fbDelSelectCommand::redo()
{
    m_frame->resetToSingleNetwork();
    m_frame->setFocus(Qt::OtherFocusReason);
    m_frame->setCurrentFocusPos(1, 0, 0);
}

void fbDelSelectCommand::undo()
{
    LayoutDeferred deferred(m_frame);
    const fbCellSnapshot p = m_positions.value(0);
    focusClamped(m_frame, p.network, p.row, p.column);
    // The network left by redo takes the first snapshot, so insertions begin with the second:
    // three snapshots need two of them.
    for (int i = 0; i < m_snapshots.size(); ++i) {
        const fbCellSnapshots &s = m_snapshots.at(i);
        // An empty snapshot cannot name its network, so its place in the list is used.
        const int index = s.isEmpty() ? i : s.first().network;
        if (i > 0)
            m_frame->insertNetworkItem(std::min(index, m_frame->networkCount()));
        restoreNetworkSnapshot(m_frame, s);
        setTexts(m_frame, index, m_titles.value(i), m_notes.value(i));
    }
    deferred.done();
    focusClamped(m_frame, p.network, p.row, p.column);
}

fbPasteUndoAllCommand::fbPasteUndoAllCommand(fbContentFrame *frame, int index,
                                             const QList<fbCellSnapshots> &networks,
                                             const QStringList &texts)
    : m_frame(frame)
    , m_index(index)
    , m_networks(networks)
    , m_texts(texts)
{}

void fbPasteUndoAllCommand::redo()
{
    LayoutDeferred deferred(m_frame);
    for (int k = 0; k < m_networks.size(); ++k) {
        const int i = m_index + k;
        m_frame->insertNetworkItem(i);
        // The records name the networks they were taken from, so a local copy is pointed at the
        // target: with m_index 3, the second network goes to 3 + 1 = 4. The member stays unchanged
        // for the next redo.
        fbCellSnapshots cells = m_networks.at(k);
        for (fbCellSnapshot &r : cells)
            r.network = i;
        QString note, title;
        fbClipboard::splitNetworkText(m_texts.value(k), note, title);
        setTexts(m_frame, i, title, note);
        restoreNetworkSnapshot(m_frame, cells);
        // Converting has to wait for the restore, because it works from the network's contents in
        // the body.
        if (m_frame->currentCodeMode() != 0) {
            // The list view shows a pasted network as the text of its ladder.
            QStringList errors;
            fbtext::convertToInstructionList(*m_frame->body().networks[size_t(i)], i + 1,
                                             m_frame->variableTable(), errors);
        }
    }
    deferred.done();
    m_frame->setFocus(Qt::OtherFocusReason);
    m_frame->setCurrentFocusPos(m_index + 1, 0, 0);
}

void fbPasteUndoAllCommand::undo()
{
    LayoutDeferred deferred(m_frame);
    // Each removal moves the next pasted network up to m_index, so the same index is removed as
    // many times as networks were pasted.
    for (int k = 0; k < m_networks.size(); ++k)
        m_frame->removeNetworkItem(m_index);
    deferred.done();
    m_frame->setFocus(Qt::OtherFocusReason);
    m_frame->setCurrentFocusPos(m_index + 1, 0, 0);
}

// ---- records after a rename of the programs

void renameSnapshots(fbCellSnapshots &cells, const OperandRename &rename)
{
    // The records are changed in place; the type code goes along with the operands it belongs to.
    for (fbCellSnapshot &c : cells)
        renameElementOperands(c.typeCode, c.operands, rename);
}

void renameSnapshots(QList<fbCellSnapshots> &networks, const OperandRename &rename)
{
    for (fbCellSnapshots &cells : networks)
        renameSnapshots(cells, rename);
}

void fbCursorOperation::renameOperands(const OperandRename &rename)
{
    // An instruction's insertion carries its operands in the position.
    renameSnapshots(positions, rename);
    renameSnapshots(snapshot, rename);
}

// The commands built on fbCursorOperation leave the rename to it, which covers the positions used
// by redo and the snapshot used by undo.
void fbInsertRowUndoCommand::renameOperands(const OperandRename &rename)
{
    m_op.renameOperands(rename);
}

void fbInsertColUndoCommand::renameOperands(const OperandRename &rename)
{
    m_op.renameOperands(rename);
}

void fbInsertLetfVerLineCommand::renameOperands(const OperandRename &rename)
{
    m_op.renameOperands(rename);
}

void fbDelLetfVerLineCommand::renameOperands(const OperandRename &rename)
{
    m_op.renameOperands(rename);
}

void fbDelUndoCommand::renameOperands(const OperandRename &rename)
{
    m_op.renameOperands(rename);
}

void fbInsertInsUndoCommand::renameOperands(const OperandRename &rename)
{
    m_op.renameOperands(rename);
}

void fbPasteUndoCommand::renameOperands(const OperandRename &rename)
{
    // Redo pastes from the records and undo restores from the snapshot; with only one of them
    // renamed, the other direction would bring back old names.
    renameSnapshots(m_records, rename);
    renameSnapshots(m_snapshot, rename);
}

void fbDelRowUndoCommand::renameOperands(const OperandRename &rename)
{
    // The column and row numbers hold no names, so the snapshot is the only part to change.
    renameSnapshots(m_snapshot, rename);
}

void fbDelColUndoCommand::renameOperands(const OperandRename &rename)
{
    renameSnapshots(m_snapshot, rename);
}

void fbReplaceCommand::renameOperands(const OperandRename &rename)
{
    // Both sides are renamed, each with its own type code: the new operands for redo, the old ones
    // for undo.
    renameElementOperands(m_typeCode, m_operands, rename);
    renameElementOperands(m_oldTypeCode, m_oldOperands, rename);
}

// Titles and notes are the user's text: a rename leaves them.
void fbNetworkAnnotationCommand::renameOperands(const OperandRename &) {}

void fbAddNetworkCommand::renameOperands(const OperandRename &rename)
{
    renameSnapshots(m_positions, rename);
}

void fbDelNetworkCommand::renameOperands(const OperandRename &rename)
{
    renameSnapshots(m_positions, rename);
    renameSnapshots(m_snapshot, rename);
}

// The network is stored as text here, so the rename goes through it line by line. The text is put
// together again only if a line changed.
void fbDelStlNetworkCommand::renameOperands(const OperandRename &rename)
{
    QStringList lines = m_text.split(QLatin1Char('\n'));
    bool changed = false;
    // The call stands on the left of || on purpose: on the right it would be skipped once changed
    // is true, and the later lines would keep the old name.
    for (QString &line : lines)
        changed = renameOperandInLine(line, rename) || changed;
    if (changed)
        m_text = lines.join(QLatin1Char('\n'));
}

void fbDelPartCommand::renameOperands(const OperandRename &rename)
{
    renameSnapshots(m_positions, rename);
    // The overload for a list of networks takes the snapshots one after the other.
    renameSnapshots(m_snapshots, rename);
}

void fbDelSelectCommand::renameOperands(const OperandRename &rename)
{
    renameSnapshots(m_positions, rename);
    renameSnapshots(m_snapshots, rename);
}

void fbPasteUndoAllCommand::renameOperands(const OperandRename &rename)
{
    // m_texts holds only titles and notes, which a rename does not touch.
    renameSnapshots(m_networks, rename);
}
