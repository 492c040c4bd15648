/*
 * Carries out and takes back edits of the ladder grid. Commands that remove or place elements let
 * the view fill m_copies when they are built, and redo() and undo() create fresh elements from the
 * type codes and operands in those copies. Pointers could not be kept, because a cell destroys its
 * element when it is cleared or replaced. Changes go through the grid model, and finish() then
 * brings spans, view, dirty flag and current cell up to date. A rename of operands has to be
 * applied to the stored copies too.
 */
#include "sfcrightcommands.h"

#include "insmodule.h"
#include "instructionbaseclass.h"
#include "sfcrighttableview.h"

namespace {

// Yields null for a negative type code, which is what an empty cell reports. The cell's
// setElement() accepts null and simply ends up empty.
instructionBaseClass *makeElement(int typeCode, const QStringList &operands)
{
    insModule *ins = insModule::instance();
    return ins && typeCode >= 0 ? ins->createElementByType(typeCode, operands) : nullptr;
}

// A copy back into its cell, the lower half of its vertical line included.
void restore(SFCRightTableView *view, const SFCRightCellCopy &copy)
{
    SFCRightTableViewModel *model = view->gridModel();
    model->setElement(makeElement(copy.typeCode, copy.operands), copy.links, copy.row, copy.column);
    // setElement() rebuilds the links from the upper flag alone, so the line leading down has to
    // be added after it, on both sides.
    if (copy.links & SFCRightCell::LinkDown) {
        if (SFCRightCell *below = model->cellAt(copy.row + 1, copy.column))
            below->addLinks(SFCRightCell::LinkUp);
        if (SFCRightCell *cell = model->cellAt(copy.row, copy.column))
            cell->addLinks(SFCRightCell::LinkDown);
    }
}

void putElement(SFCRightTableView *view, const SFCRightCellCopy &copy)
{
    if (SFCRightCell *cell = view->gridModel()->cellAt(copy.row, copy.column))
        cell->setElement(makeElement(copy.typeCode, copy.operands));
}

void clearElement(SFCRightTableView *view, int row, int column)
{
    if (SFCRightCell *cell = view->gridModel()->cellAt(row, column))
        cell->clearElement();
}

// The order matters: refresh() resets the model, which makes the view lose its current index, so
// the current cell is set last.
void finish(SFCRightTableView *view, int row, int column)
{
    view->updateSpans();
    view->gridModel()->refresh();
    view->setDirty(true);
    view->setCurrentCell(row, column);
}

// Needs a non-empty list; the commands return early when they have no copies.
void finishAtLast(SFCRightTableView *view, const QList<SFCRightCellCopy> &copies)
{
    const SFCRightCellCopy &last = copies.last();
    finish(view, last.row, last.column);
}

// Sets or removes one vertical line, which runs from the cell in this row to the one below. In the
// bottom row there is no lower cell, and just the upper half changes.
void setHalves(SFCRightTableView *view, int row, int column, bool on)
{
    SFCRightTableViewModel *model = view->gridModel();
    SFCRightCell *cell = model->cellAt(row, column);
    SFCRightCell *below = model->cellAt(row + 1, column);
    if (on) {
        if (cell)
            cell->addLinks(SFCRightCell::LinkDown);
        if (below)
            below->addLinks(SFCRightCell::LinkUp);
    } else {
        if (cell)
            cell->removeLink(SFCRightCell::LinkDown);
        if (below)
            below->removeLink(SFCRightCell::LinkUp);
    }
}

} // namespace

RightInsertRowCommand::RightInsertRowCommand(int row, int column, SFCRightTableView *view)
    : m_row(row)
    , m_column(column)
    , m_view(view)
{}

void RightInsertRowCommand::redo()
{
    m_view->insertEmptyRow(m_row, false);
    finish(m_view, m_row, m_column);
}

void RightInsertRowCommand::undo()
{
    m_view->removeRowAt(m_row, false);
    finish(m_view, m_row, m_column);
}

RightAddLeftVerLineCommand::RightAddLeftVerLineCommand(int row, int column, SFCRightTableView *view)
    : m_row(row)
    , m_column(column)
    , m_view(view)
{}

void RightAddLeftVerLineCommand::redo()
{
    // Columns 0 and 1 take no vertical line. undo() has the same test, so a command that did
    // nothing also takes nothing back.
    if (m_column < 2)
        return;
    setHalves(m_view, m_row, m_column, true);
    finish(m_view, m_row, m_column);
}

void RightAddLeftVerLineCommand::undo()
{
    if (m_column < 2)
        return;
    setHalves(m_view, m_row, m_column, false);
    finish(m_view, m_row, m_column);
}

RightDelLeftVerLineCommand::RightDelLeftVerLineCommand(int row, int column, SFCRightTableView *view)
    : m_row(row)
    , m_column(column)
    , m_view(view)
{}

void RightDelLeftVerLineCommand::redo()
{
    if (m_column < 2)
        return;
    setHalves(m_view, m_row, m_column, false);
    finish(m_view, m_row, m_column);
}

void RightDelLeftVerLineCommand::undo()
{
    if (m_column < 2)
        return;
    setHalves(m_view, m_row, m_column, true);
    finish(m_view, m_row, m_column);
}

RightDelRowCommand::RightDelRowCommand(int row, int column, SFCRightTableView *view)
    : m_row(row)
    , m_column(column)
    , m_view(view)
{
    // The copies must be taken here, while the row still exists.
    view->fillCommandList(m_copies, true);
}

void RightDelRowCommand::redo()
{
    m_view->removeRowAt(m_row, true);
    // Deleting the last row would leave the current cell outside the grid: with two rows left and
    // m_row 2, the cursor goes to row 1.
    finish(m_view, qMin(m_row, m_view->rows().size() - 1), m_column);
}

void RightDelRowCommand::undo()
{
    // The empty row has to be in place first, since the copies are restored by their row and
    // column numbers.
    m_view->insertEmptyRow(m_row, true);
    for (const SFCRightCellCopy &c : qAsConst(m_copies))
        restore(m_view, c);
    finish(m_view, m_row, m_column);
}

RightAddCommand::RightAddCommand(int row, int column, SFCRightTableView *view, int typeCode,
                                 const QStringList &operands, bool replace)
    : m_row(row)
    , m_column(column)
    , m_typeCode(typeCode)
    , m_operands(operands)
    , m_view(view)
    , m_replace(replace)
{
    view->fillCommandList(m_copies, true);
}

void RightAddCommand::redo()
{
    if (m_copies.isEmpty())
        return;
    // When replacing, the copies describe the old contents. The cell in m_column loses its element
    // but keeps its lines, while the cells in other columns lose their lines as well.
    if (m_replace) {
        for (const SFCRightCellCopy &c : qAsConst(m_copies)) {
            if (c.column == m_column)
                clearElement(m_view, c.row, c.column);
            else
                m_view->gridModel()->resetCellAndLinks(c.row, c.column);
        }
        if (SFCRightCell *cell = m_view->gridModel()->cellAt(m_row, m_column))
            cell->setElement(makeElement(m_typeCode, m_operands));
    } else {
        // Without m_replace the copies are themselves the elements to place, and m_typeCode and
        // m_operands are not used.
        for (const SFCRightCellCopy &c : qAsConst(m_copies))
            putElement(m_view, c);
    }
    finish(m_view, m_row, m_column);
}

void RightAddCommand::undo()
{
    if (m_copies.isEmpty())
        return;
    if (m_replace) {
        clearElement(m_view, m_row, m_column);
        // The new element's width is gone: the cells it covered come back uncovered.
        m_view->updateSpans();
        // The cell in m_column kept its links during redo(), so its element is enough. The others
        // were reset completely and need their links back too.
        for (const SFCRightCellCopy &c : qAsConst(m_copies)) {
            if (c.column == m_column)
                putElement(m_view, c);
            else
                restore(m_view, c);
        }
    } else {
        for (const SFCRightCellCopy &c : qAsConst(m_copies))
            clearElement(m_view, c.row, c.column);
    }
    finish(m_view, m_row, m_column);
}

RightDelCommand::RightDelCommand(SFCRightTableView *view)
    : m_view(view)
{
    view->fillCommandList(m_copies, true);
}

// Removes each element with the line leading down from it. Lines leading up stay unless the cell
// above is deleted as well.
void RightDelCommand::redo()
{
    if (m_copies.isEmpty())
        return;
    for (const SFCRightCellCopy &c : qAsConst(m_copies))
        m_view->gridModel()->clearCellAndLowerLink(c.row, c.column);
    finishAtLast(m_view, m_copies);
}

void RightDelCommand::undo()
{
    if (m_copies.isEmpty())
        return;
    // Mirrors redo(): the element returns, and the line below it returns in both cells if the copy
    // had one. The upper link was not touched through this cell.
    for (const SFCRightCellCopy &c : qAsConst(m_copies)) {
        putElement(m_view, c);
        if (c.links & SFCRightCell::LinkDown)
            setHalves(m_view, c.row, c.column, true);
    }
    finishAtLast(m_view, m_copies);
}

RightCutCommand::RightCutCommand(SFCRightTableView *view)
    : m_view(view)
{
    view->fillCommandList(m_copies, true);
}

// Unlike deleting, cutting takes the line leading up from each cell and leaves the one leading
// down.
void RightCutCommand::redo()
{
    if (m_copies.isEmpty())
        return;
    for (const SFCRightCellCopy &c : qAsConst(m_copies))
        m_view->gridModel()->clearCellAndUpperLink(c.row, c.column);
    finishAtLast(m_view, m_copies);
}

void RightCutCommand::undo()
{
    if (m_copies.isEmpty())
        return;
    // restore() goes through the model's setElement(), which also gives the row above its half of
    // the line again.
    for (const SFCRightCellCopy &c : qAsConst(m_copies))
        if (c.hasContent())
            restore(m_view, c);
    finishAtLast(m_view, m_copies);
}

// The copies hold two groups in one list: the first beforeCount entries are the cells as they
// were, the rest are the pasted ones. With beforeCount 3 and five copies, entries 0 to 2 are old
// and 3 to 4 are new.
RightPasteCommand::RightPasteCommand(int beforeCount, SFCRightTableView *view)
    : m_beforeCount(beforeCount)
    , m_view(view)
{
    view->fillCommandList(m_copies, false);
}

void RightPasteCommand::redo()
{
    // A count equal to the list size means that nothing was pasted, so there is nothing to do or
    // undo.
    if (m_copies.isEmpty() || m_beforeCount < 0 || m_beforeCount >= m_copies.size())
        return;
    SFCRightTableViewModel *model = m_view->gridModel();
    for (int i = 0; i < m_beforeCount; ++i)
        model->resetCellAndLinks(m_copies.at(i).row, m_copies.at(i).column);
    // LinkDown in a copy is not applied here. It comes about when the row below is placed with its
    // upper flag, because setElement() then links the cell above.
    for (int i = m_beforeCount; i < m_copies.size(); ++i) {
        const SFCRightCellCopy &c = m_copies.at(i);
        model->setElement(makeElement(c.typeCode, c.operands), c.links, c.row, c.column);
    }
    finishAtLast(m_view, m_copies);
}

void RightPasteCommand::undo()
{
    if (m_copies.isEmpty() || m_beforeCount < 0 || m_beforeCount >= m_copies.size())
        return;
    SFCRightTableViewModel *model = m_view->gridModel();
    for (int i = m_beforeCount; i < m_copies.size(); ++i)
        model->resetCellAndLinks(m_copies.at(i).row, m_copies.at(i).column);
    // Pasted wide elements may have covered neighbours, and covering a cell destroys its element.
    // The spans are therefore recomputed before the old contents return.
    m_view->updateSpans();
    for (int i = 0; i < m_beforeCount; ++i)
        restore(m_view, m_copies.at(i));
    finishAtLast(m_view, m_copies);
}

// ---- copies after a rename of the programs

void SFCRightCommand::renameCopies(QList<SFCRightCellCopy> &copies, const OperandRename &rename)
{
    for (SFCRightCellCopy &c : copies)
        renameElementOperands(c.typeCode, c.operands, rename);
}

// Rows and lines only: nothing to rename.
void RightInsertRowCommand::renameOperands(const OperandRename &) {}
void RightAddLeftVerLineCommand::renameOperands(const OperandRename &) {}
void RightDelLeftVerLineCommand::renameOperands(const OperandRename &) {}

void RightDelRowCommand::renameOperands(const OperandRename &rename)
{
    renameCopies(m_copies, rename);
}

// The new element's own operands are stored apart from the copies and need the rename as well.
void RightAddCommand::renameOperands(const OperandRename &rename)
{
    renameElementOperands(m_typeCode, m_operands, rename);
    renameCopies(m_copies, rename);
}

void RightDelCommand::renameOperands(const OperandRename &rename)
{
    renameCopies(m_copies, rename);
}

void RightCutCommand::renameOperands(const OperandRename &rename)
{
    renameCopies(m_copies, rename);
}

void RightPasteCommand::renameOperands(const OperandRename &rename)
{
    renameCopies(m_copies, rename);
}
