/*
 * Carries out the undoable edits of the code area as redo and undo pairs. Most redos replay their
 * operation at the stored target cells, and most undos write an earlier snapshot into the model,
 * put the cursor back at the edit and refresh. SFCReplaceCommand differs: its redo records the old
 * element and its undo rebuilds the cell from that record, so undo relies on the redo before it.
 * After a rename of programs, renameOperands rewrites the operands in the stored snapshots.
 */
#include "codeareacommands.h"

#include "codeareamodel.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "sfcrighttablewidgetrz50.h"

SFCCodeAreaCommand::SFCCodeAreaCommand(const SFCCodeCellSnapshots &targets,
                                       SFCRightTableWidgetRZ50 *codeArea,
                                       const SFCCodeCellSnapshots &before)
    : m_codeArea(codeArea)
    , m_targets(targets)
    , m_before(before)
{}

void SFCCodeAreaCommand::undo()
{
    // The grid goes back before the cursor moves, because the edit may have shifted the rows that
    // the target is counted in.
    m_codeArea->model().restoreGrid(m_before);
    if (!m_targets.isEmpty())
        m_codeArea->setCurrentCell(m_targets.first().row, m_targets.first().column);
    m_codeArea->refresh();
}

void SFCInsertRowUndoCommand::redo()
{
    for (const SFCCodeCellSnapshot &t : qAsConst(m_targets)) {
        m_codeArea->setCurrentCell(t.row, t.column);
        m_codeArea->insertRowAt(t.row);
    }
    m_codeArea->refresh();
}

void SFCPasteUndoCommand::redo()
{
    for (const SFCCodeCellSnapshot &t : qAsConst(m_targets))
        m_codeArea->model().pasteRecord(t);
    m_codeArea->showRefusal();
    m_codeArea->refresh();
}

void SFCInsertLetfVerLineCommand::redo()
{
    for (const SFCCodeCellSnapshot &t : qAsConst(m_targets)) {
        // The insert call takes no position, so the cursor must stand on the target first;
        // otherwise each pass would repeat at the same cell.
        m_codeArea->setCurrentCell(t.row, t.column);
        m_codeArea->insertLeftVerticalLine();
    }
    m_codeArea->refresh();
}

void SFCDelUndoCommand::redo()
{
    for (const SFCCodeCellSnapshot &t : qAsConst(m_targets)) {
        m_codeArea->setCurrentCell(t.row, t.column);
        m_codeArea->deleteAtCursor();
    }
    m_codeArea->refresh();
}

void SFCDelUndoCommand::undo()
{
    // Hands m_before to restoreCells, where the base class undo would pass it to restoreGrid.
    m_codeArea->model().restoreCells(m_before);
    if (!m_targets.isEmpty())
        m_codeArea->setCurrentCell(m_targets.first().row, m_targets.first().column);
    m_codeArea->refresh();
}

void SFCDelLetfVerLineCommand::redo()
{
    for (const SFCCodeCellSnapshot &t : qAsConst(m_targets)) {
        m_codeArea->setCurrentCell(t.row, t.column);
        m_codeArea->removeVerticalLinkBelow(t.row, t.column);
    }
    m_codeArea->refresh();
}

void SFCInsertInsUndoCommand::redo()
{
    insModule *ins = insModule::instance();
    for (const SFCCodeCellSnapshot &t : qAsConst(m_targets)) {
        m_codeArea->setCurrentCell(t.row, t.column);
        // Without a module instance the definition is null and is passed on as null. An empty
        // operand list also becomes a null pointer, not a pointer to an empty list.
        const instructionDefinition *def = ins ? ins->definitionByType(t.typeCode) : nullptr;
        m_codeArea->placeInstruction(def, t.operands.isEmpty() ? nullptr : &t.operands);
    }
    m_codeArea->refresh();
}

SFCDelRowUndoCommand::SFCDelRowUndoCommand(int column, const QList<int> &rows,
                                           SFCRightTableWidgetRZ50 *codeArea,
                                           const SFCCodeCellSnapshots &before)
    : m_codeArea(codeArea)
    , m_column(column)
    , m_deletedRows(rows)
    , m_before(before)
{}

void SFCDelRowUndoCommand::redo()
{
    // Only the first row and the count are used, so the list must be ascending and without gaps:
    // rows 4, 5, 6 become removeRows(4, 3).
    if (!m_deletedRows.isEmpty())
        m_codeArea->removeRows(m_deletedRows.first(), m_deletedRows.size());
    m_codeArea->clearSelection();
    m_codeArea->refresh();
}

void SFCDelRowUndoCommand::undo()
{
    m_codeArea->model().restoreGrid(m_before);
    if (!m_deletedRows.isEmpty())
        m_codeArea->setCurrentCell(m_deletedRows.first(), m_column);
    m_codeArea->refresh();
}

SFCGridEditCommand::SFCGridEditCommand(SFCRightTableWidgetRZ50 *codeArea,
                                       const SFCCodeCellSnapshots &before,
                                       const SFCCodeCellSnapshots &after, int row, int column)
    : m_codeArea(codeArea)
    , m_before(before)
    , m_after(after)
    , m_row(row)
    , m_column(column)
{}

void SFCGridEditCommand::redo()
{
    // While m_done is set, one redo only clears the flag and leaves the grid alone; later redos
    // write m_after.
    if (m_done) {
        m_done = false;
        return;
    }
    write(m_after);
}

void SFCGridEditCommand::undo()
{
    write(m_before);
}

void SFCGridEditCommand::write(const SFCCodeCellSnapshots &grid)
{
    m_codeArea->model().restoreGrid(grid);
    m_codeArea->setCurrentCell(m_row, m_column);
    m_codeArea->refresh();
}

SFCReplaceCommand::SFCReplaceCommand(int row, int column, SFCRightTableWidgetRZ50 *codeArea,
                                     int newType, const QStringList &newOperands)
    : m_row(row)
    , m_column(column)
    , m_newType(newType)
    , m_newOperands(newOperands)
    , m_codeArea(codeArea)
{
    // -1 stands for no old element. Zero would not do, since undo accepts type codes from 0
    // upwards when it rebuilds.
    m_old.typeCode = -1;
}

void SFCReplaceCommand::redo()
{
    insModule *ins = insModule::instance();
    codeAreaCell *cell = m_codeArea->cellAt(m_row, m_column);
    if (!ins || !cell)
        return;
    int oldSpan = 0;
    // Filled anew on each redo, after a reset, so nothing from an earlier run survives when the
    // cell is now empty.
    m_old = SFCCodeCellSnapshot();
    m_old.typeCode = -1;
    if (const instructionBaseClass *e = cell->element()) {
        m_old.hasElement = true;
        m_old.typeCode = e->typeCode();
        m_old.operands = e->operands();
        m_old.note = e->comment();
        m_old.boxLineCount = e->boxLineCount();
        oldSpan = CodeAreaModel::spanOf(e);
        m_codeArea->deleteElement(m_row, m_column);
    }
    instructionBaseClass *e = ins->createElementByType(m_newType, m_newOperands);
    if (!e)
        return;
    // The note outlives the replacement only if the instruction type stays the same, for example
    // when just the operands change.
    if (m_old.typeCode == m_newType)
        e->setComment(m_old.note);
    cell->setElement(e);
    const int span = CodeAreaModel::spanOf(e);
    // A taller element gets the missing rows directly below its first row: replacing span 2 by
    // span 5 inserts 3 rows. The count is kept so that undo removes exactly these.
    if (oldSpan < span) {
        m_codeArea->insertRows(m_row + 1, span - oldSpan);
        m_rowsInserted = true;
        m_insertedRowCount = span - oldSpan;
    }
    // Runs after the insertion so the marks land on the final rows. The first row holds the
    // element itself: span 3 at row 5 covers rows 6 and 7.
    for (int r = m_row + 1; r < m_row + span; ++r)
        if (codeAreaCell *below = m_codeArea->cellAt(r, m_column))
            below->setCovered(true);
    m_codeArea->model().setUnconverted(true);
    m_codeArea->refresh();
}

void SFCReplaceCommand::undo()
{
    insModule *ins = insModule::instance();
    m_codeArea->deleteElement(m_row, m_column);
    codeAreaCell *cell = m_codeArea->cellAt(m_row, m_column);
    int span = 0;
    if (ins && cell && m_old.typeCode >= 0) {
        if (instructionBaseClass *e = ins->createElementByType(m_old.typeCode, m_old.operands)) {
            e->setComment(m_old.note);
            cell->setElement(e);
            span = CodeAreaModel::spanOf(e);
        }
    }
    if (m_rowsInserted) {
        // The added rows must go before the covered marks are set below, or the marks would fall
        // on rows about to be removed.
        m_codeArea->removeRows(m_row + 1, m_insertedRowCount);
        m_rowsInserted = false;
        m_insertedRowCount = 0;
    }
    for (int r = m_row + 1; r < m_row + span; ++r)
        if (codeAreaCell *below = m_codeArea->cellAt(r, m_column))
            below->setCovered(true);
    m_codeArea->refresh();
}

// ---- cells after a rename of the programs

void SFCCodeCommand::renameCells(SFCCodeCellSnapshots &cells, const OperandRename &rename)
{
    for (SFCCodeCellSnapshot &c : cells)
        renameElementOperands(c.typeCode, c.operands, rename);
}

void SFCCodeAreaCommand::renameOperands(const OperandRename &rename)
{
    // An instruction's insertion and a paste carry their operands in the targets.
    renameCells(m_targets, rename);
    // The snapshots for undo follow the rename too, or undo would bring the old names back.
    renameCells(m_before, rename);
}

void SFCDelRowUndoCommand::renameOperands(const OperandRename &rename)
{
    renameCells(m_before, rename);
}

void SFCGridEditCommand::renameOperands(const OperandRename &rename)
{
    renameCells(m_before, rename);
    renameCells(m_after, rename);
}

void SFCReplaceCommand::renameOperands(const OperandRename &rename)
{
    renameElementOperands(m_newType, m_newOperands, rename);
    // Before the first redo m_old has type -1 and no operands; afterwards it holds what undo will
    // recreate.
    renameElementOperands(m_old.typeCode, m_old.operands, rename);
}
