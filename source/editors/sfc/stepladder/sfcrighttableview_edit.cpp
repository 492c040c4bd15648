// Editing of the step ladder grid: placement rules, instruction input, rows and vertical
// lines, cell copies and the clipboard, and the conversion back into the chart cell.
#include "commonfunctions.h"
#include "globalstate.h"
#include "insdialogs.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "ladderhost.h"
#include "sfcrightcommands.h"
#include "sfcrightconversion.h"
#include "sfcrighttableview.h"
#include "userinteraction.h"

#include <QScrollBar>
#include <QUndoStack>

namespace {

// Changes the step ladder grid through undoable commands and converts it back into the chart
// cell's instruction lines. Typed, toolbar and pasted instructions pass canInsertAt() first; the
// cells they overwrite are then recorded as copies and a command is pushed. QUndoStack::push()
// runs the command's redo at once, so the copies must be complete before it, while spans, model
// refresh and editDone() come after. The ladder occupies columns 1 to 31. convertToCell() writes
// the lines back only when the operand check and the list builder both succeed.
instructionDefinition *definitionOf(int type)
{
    insModule *ins = insModule::instance();
    return ins && type >= 0 ? ins->definitionByType(type) : nullptr;
}

bool isInput(const instructionDefinition *d)
{
    // Input here means that another instruction may stand to the right. A missing definition
    // counts as not an input, so nothing can be placed behind such an element.
    return d && d->allowsFollowing();
}

} // namespace

// ---- placement rules ----

bool SFCRightTableView::canInsertAt(int row, int column, const instructionDefinition *def)
{
    // A null definition asks about a vertical line, not an instruction. An unavailable instruction
    // is refused silently; the other refusals show a tip, so calling this as a mere query can open
    // a message.
    if (def && !def->isAvailable())
        return false;
    // Column 31 is the last one: width 3 fits at column 29 (29 + 3 = 32) and fails at 30. A width
    // of 0 counts as 1.
    if (def && column + qMax(1, def->width()) > 32) {
        tip(tr("This position cannot be inserted into this instruction, and it is beyond the "
               "boundary."));
        return false;
    }
    // Nothing stands to the left of column 1 that could forbid a line there.
    if (!def && column <= 1)
        return true;
    if (column > 1) {
        // Empty cells on the way do not matter; a single element that lets nothing follow closes
        // the row for all columns behind it.
        for (int c = 1; c < column; ++c) {
            const SFCRightCell *cell = m_model->cellAt(row, c);
            if (cell && cell->element() && !isInput(cell->element()->definition())) {
                tip(tr("instruction can not be insterted after out/application instruction"));
                return false;
            }
        }
    }
    if (!def)
        return true;
    if (!isInput(def)) {
        // An output ends its row, so nothing may stand to its right. The search starts right
        // behind its first cell, so an element that a wide output would cover refuses it too.
        for (int c = column + 1; c <= 31; ++c) {
            const SFCRightCell *cell = m_model->cellAt(row, c);
            if (cell && cell->element()) {
                tip(tr("out/application instruction can not be insterted before other "
                       "instruction"));
                return false;
            }
        }
    }
    // What remains is an output that allows nothing before it; it is accepted in column 1 only.
    if (isInput(def) || def->allowsPreceding() || column == 1)
        return true;
    tip(tr("This instruction is only be insterted in column 1"));
    return false;
}

// ---- instruction input ----

// What a step's action or a transition's condition may hold; a refusal is shown.
bool SFCRightTableView::passesSfcRules(int type, const QStringList &operands,
                                       const instructionDefinition *def)
{
    // Type 117 passes in a transition only, where the other instructions accepted are those that
    // let something follow. In the other branch, type 20 is refused when its first operand starts
    // with S, such as S20. A LadderBlock would land in that branch as well, so editInstructionAt()
    // skips the call for it.
    if (m_cellKind == Transition) {
        if (type != 117 && !isInput(def)) {
            tv::ui::information(
                this, tr("Input Instruction Error"),
                tr("Error of instruction input format. \nAn unusable instruction of SFC TR."));
            return false;
        }
    } else if ((type == 20 && !operands.isEmpty() &&
                operands.first().startsWith(QLatin1Char('S'))) ||
               type == 117) {
        tv::ui::information(
            this, tr("Input Instruction Error"),
            tr("Error of instruction input format. \nAn unusable instruction of SFC Step."));
        return false;
    }
    return true;
}

void SFCRightTableView::editInstructionAt(int row, int column, const QString &typed, bool fromCell)
{
    if (column == 0)
        return;
    // Moves the cursor first, so that the cell is scrolled into view before the dialog is placed
    // over the grid.
    setCurrentCell(row, column);
    m_workCells.clear();
    const SFCRightCell *cell = m_model->cellAt(row, column);
    if (!cell)
        return;
    std::unique_ptr<editInsDlg> dlg;
    // A double click opens the dialog with the cell's element, or blank on an empty cell. The
    // keyboard opens it with the typed letter, or with an empty string for Enter, and ignores what
    // the cell holds.
    if (fromCell && cell->element())
        dlg = std::make_unique<editInsDlg>(cell->typeCode(), cell->element(), this);
    else if (fromCell)
        dlg = std::make_unique<editInsDlg>(-1, nullptr, this);
    else
        dlg = std::make_unique<editInsDlg>(typed, this);
    dlg->setSfcMode(m_cellKind == Transition ? 2 : m_cellKind == LadderBlock ? 0 : 1);
    const QPoint origin = viewport()->mapToGlobal(QPoint(0, 0));
    // Places the dialog just below the cell: for row 7 with row 5 on top, it opens 3 row heights
    // under the viewport's upper edge. The limits 1190 and 600 are global coordinates and keep it
    // from drifting further right or down.
    const int x = qMin(columnWidth(1) * (column - 1) + columnWidth(0) + origin.x(), 1190);
    const int y = qMin(origin.y() + (row - verticalScrollBar()->value() + 1) * rowHeight(0), 600);
    dlg->move(x, y);
    if (tv::ui::execTypedDialog(dlg.get()) != QDialog::Accepted)
        return;
    const int type = dlg->instructionType();
    QStringList operands;
    dlg->operands(operands);
    // The dialog may have been given the cell's element, which the steps below can replace, so it
    // is destroyed as soon as its results are copied out.
    dlg.reset();
    // Type 20 is measured by its operand count as well as by its definition's width: with 3
    // operands it fits up to column 29.
    if (type == 20 && column + operands.size() > 32) {
        tip(tr("This position cannot be inserted into this instruction, and it is beyond the "
               "boundary."));
        return;
    }
    const instructionDefinition *def = definitionOf(type);
    if (!def || !def->isAvailable() || !canInsertAt(row, column, def))
        return;
    // The typed line keeps to the chart cell's rules as the toolbar does.
    if (m_cellKind != LadderBlock && !passesSfcRules(type, operands, def))
        return;
    placeElement(row, column, type, operands);
}

// One element into (row, column) as one command: with copies of the cells it overwrites
// the command replaces them, else it records the new cell.
void SFCRightTableView::pushAdd(int row, int column, int type, const QStringList &operands)
{
    insModule *ins = insModule::instance();
    const instructionDefinition *def = definitionOf(type);
    if (!ins || !def)
        return;
    // From here to the push, m_workCells must hold just this command's cells, so leftovers of an
    // earlier edit are dropped.
    m_workCells.clear();
    // Records over the instruction's whole width: width 3 at column 4 looks at columns 4 to 6 and
    // keeps copies of those in use.
    for (int c = column; c < column + qMax(1, def->width()); ++c)
        if (!m_model->isCellEmpty(row, c))
            recordCell(row, c, false, false);
    if (!m_workCells.isEmpty()) {
        // The command's redo puts the element in over the recorded cells.
        m_undoStack->push(new RightAddCommand(row, column, this, type, operands, true));
        return;
    }
    // Over free cells the element goes in before the push, and the copy taken is that of the new
    // cell. The last constructor argument tells the command which case it has: true for
    // overwritten cells, false for a new one.
    m_model->cellAt(row, column)->setElement(ins->createElementByType(type, operands));
    recordCell(row, column, false, false);
    m_undoStack->push(new RightAddCommand(row, column, this, type, operands, false));
}

// The dialog's element into (row, column), with the output rule of the first cell and
// the cursor moved on.
void SFCRightTableView::placeElement(int row, int column, int type, const QStringList &operands)
{
    const instructionDefinition *def = definitionOf(type);
    if (!def)
        return;
    // Only the very first cell gets this treatment; in other rows an output goes to the column it
    // was given.
    if (!isInput(def) && row == 0 && column == 1) {
        // An output cannot touch the rail: a line leads to it, and both go back together.
        m_undoStack->beginMacro(QString());
        pushAdd(0, 1, 0, QStringList());
        pushAdd(0, 2, type, operands);
        m_undoStack->endMacro();
        // The output went one column further right, and the cursor step below must start from
        // there.
        column = 2;
    } else {
        pushAdd(row, column, type, operands);
    }
    updateSpans();
    m_model->refresh();
    editDone();
    const int width = qMax(1, def->width());
    // After an output the cursor goes down one row in the same column, after an input it goes
    // right past the element: width 3 at column 4 leads to 7. It stays put on the last row, or
    // when the step would pass column 31.
    if (!isInput(def)) {
        if (row + 1 < m_rows.size())
            setCurrentCell(row + 1, column);
    } else if (column + width <= 31) {
        setCurrentCell(row, column + width);
    }
}

bool SFCRightTableView::insertInstruction(int id, bool sfcRules)
{
    // Returns true only when an instruction went in; a cancelled dialog or a refusal gives false
    // and pushes no command.
    const QModelIndex current = currentIndex();
    if (!current.isValid() || current.column() == 0)
        return false;
    // Taken before any dialog opens, so the instruction goes where the cursor stood when the
    // command was chosen.
    const int row = current.row(), column = current.column();
    m_workCells.clear();
    setCurrentCell(row, column);
    int type = id;
    QStringList operands;
    QWidget *parent = ladderEditorHost::current().dialogParent();
    // These ids take no operands, so no dialog opens and the empty list is passed on.
    if (id == 0 || id == 18 || id == 29 || id == 30) {
    } else if (id >= 1 && id <= 17) {
        addTouchSpotDlg dlg(id, parent ? parent : this);
        if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
            return false;
        dlg.operands(operands);
    } else if (id == 20 || id == 21 || id == 22) {
        addRecombinationInsDlg dlg(id, this);
        if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
            return false;
        dlg.operands(operands);
        if (id == 20 && column + operands.size() > 32) {
            tip(tr("This position cannot be inserted into this instruction, and it is beyond "
                   "the boundary."));
            return false;
        }
    } else if (id == 100 || id == 101) {
        QStringList names;
        ::getSubroutineNames(names);
        for (QString &n : names)
            n = n.toUpper();
        addSubroutine dlg(id, names, this);
        if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
            return false;
        dlg.operands(operands);
        // The pulse choice in the dialog decides between 100 and 101, whichever of the two ids was
        // asked for.
        type = dlg.isPulseMode() ? 101 : 100;
    } else if (id == 116) {
        QStringList names;
        ::getProgramLibraryNames(names);
        for (QString &n : names)
            n = n.toUpper();
        if (names.isEmpty()) {
            tv::ui::warning(this, tr("Warning"), tr("No program in program library !"));
            return false;
        }
        AddLibPrograme dlg(116, names, this);
        if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
            return false;
        dlg.selectedProgram(operands);
    } else {
        addRecombinationInsDlg dlg(id, this);
        if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
            return false;
        // The dialog may settle on another instruction than the id it was opened with, so the type
        // is read back and looked up before its operands are touched.
        type = dlg.instructionType();
        dlg.operands(operands);
        const instructionDefinition *d = definitionOf(type);
        if (!d || !d->isAvailable() || !canInsertAt(row, column, d))
            return false;
        // Types 1316 to 1319 get K2 put before each operand: M0 becomes K2M0.
        if (type >= 1316 && type <= 1319)
            for (QString &op : operands)
                op.prepend(QLatin1String("K2"));
    }
    // Looks up the type, which the dialogs may have changed, and not the id that was passed in.
    const instructionDefinition *def = definitionOf(type);
    if (!def || !def->isAvailable())
        return false;
    const int width = qMax(1, def->width());
    if (column + width > 32) {
        tip(tr("This position cannot be inserted into this instruction, and it is beyond the "
               "boundary."));
        return false;
    }
    // The toolbar's contacts, coils and calls keep to the rules a typed line keeps to.
    if (!canInsertAt(row, column, def))
        return false;
    // Left to the caller through sfcRules; typed input decides the same question by the kind of
    // the cell.
    if (sfcRules && !passesSfcRules(type, operands, def))
        return false;
    pushAdd(row, column, type, operands);
    updateSpans();
    m_model->refresh();
    editDone();
    if (!isInput(def)) {
        if (row + 1 < m_rows.size())
            setCurrentCell(row + 1, column);
    } else if (column + width <= 31) {
        setCurrentCell(row, column + width);
    }
    return true;
}

// ---- rows and vertical lines ----

void SFCRightTableView::insertRow()
{
    QModelIndex noted = currentIndex();
    if (!noted.isValid())
        noted = m_model->index(0, 1);
    // The new row goes below the cursor: with the cursor in row 4 the command gets row 5.
    m_undoStack->push(new RightInsertRowCommand(m_curRow + 1, m_curColumn, this));
    editDone();
    // The noted position is needed only if the command left no valid current index behind.
    if (!currentIndex().isValid())
        setCurrentCell(noted.row(), noted.column());
}

void SFCRightTableView::deleteRow()
{
    // The last remaining row cannot be deleted, so the grid does not become empty this way.
    if (!currentIndex().isValid() || m_rows.size() <= 1)
        return;
    // The row's filled cells are recorded before the push, because its redo runs at once and takes
    // the row away.
    m_workCells.clear();
    for (int c = 1; c <= 31; ++c)
        if (!m_model->isCellEmpty(m_curRow, c))
            recordCell(m_curRow, c, false, false);
    const int column = m_curColumn;
    m_undoStack->push(new RightDelRowCommand(m_curRow, m_curColumn, this));
    editDone();
    const QModelIndex i = currentIndex();
    // If the deletion left no valid current index, the cursor goes to the row above with the old
    // column.
    const int r = i.isValid() ? i.row() : m_curRow - 1;
    const int c = i.isValid() ? i.column() : column;
    if (!m_model->cellAt(r, c)) {
        setCurrentCell(r, 1);
        return;
    }
    // The row now at this position may have a wide instruction over the cursor's column; the
    // search goes left to its first cell.
    for (int k = c; k >= 0; --k)
        if (uncovered(r, k))
            return setCurrentCell(r, k);
}

void SFCRightTableView::insertEmptyRow(int row, bool noLinkContinuation)
{
    // A row equal to the row count appends. Nothing is recorded or refreshed here; both are up to
    // the caller.
    if (row < 0 || row > m_rows.size())
        return;
    auto *fresh = new SFCRightRow;
    m_rows.insert(row, fresh);
    if (noLinkContinuation || row == 0)
        return;
    // A vertical line leaving the row above has to run through the new row, or it would be cut in
    // two: where the cell above has LinkDown, the new cell gets both LinkUp and LinkDown. Column 1
    // is left out because insertLeftVLine() allows no line there.
    const SFCRightRow *above = m_rows.at(row - 1);
    for (int c = 2; c <= 31; ++c)
        if (above->cellAt(c)->links() & SFCRightCell::LinkDown)
            fresh->cellAt(c)->addLinks(SFCRightCell::LinkUp | SFCRightCell::LinkDown);
}

void SFCRightTableView::removeRowAt(int row, bool resetCells)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // The cells are reset while the row is still in the list, because the model finds them by row
    // number.
    if (resetCells)
        for (int c = 1; c <= 31; ++c)
            m_model->resetCellAndLinks(row, c);
    delete m_rows.takeAt(row);
}

bool SFCRightTableView::insertLeftVLine()
{
    const QModelIndex i = currentIndex();
    const int r = i.row(), c = i.column();
    // An invalid index gives -1 for row and column, so reading both before this test does no harm.
    // Vertical lines start at column 2.
    if (!i.isValid() || r < 0 || c <= 1)
        return false;
    // The line joins the cursor's row with the one below, so the last row has no place for it.
    if (r + 1 >= m_rows.size())
        return false;
    // Both ends have to allow a line; an output further left in either row refuses it.
    if (!canInsertAt(r, c, nullptr) || !canInsertAt(r + 1, c, nullptr))
        return false;
    // The lower end must not fall inside a wide instruction, where its cell is hidden under the
    // span.
    if (m_model->cellAt(r + 1, c)->isCovered()) {
        tip(tr("this position can not be insterted a vertical line"));
        return false;
    }
    // The line is already there: the cursor just follows it down and this counts as success, so
    // calling it repeatedly walks along an existing line.
    if (m_model->cellAt(r, c)->links() & SFCRightCell::LinkDown) {
        setCurrentCell(r + 1, c);
        return true;
    }
    m_undoStack->push(new RightAddLeftVerLineCommand(r, c, this));
    editDone();
    return true;
}

void SFCRightTableView::deleteLeftVLine()
{
    const QModelIndex i = currentIndex();
    const int r = i.row(), c = i.column();
    // A line is recognised by LinkDown in its upper cell, so the cursor must stand at the upper
    // end. Cell (r, c) is read only after the index has proved valid.
    if (!i.isValid() || r < 0 || c <= 1 ||
        !(m_model->cellAt(r, c)->links() & SFCRightCell::LinkDown))
        return;
    m_undoStack->push(new RightDelLeftVerLineCommand(r, c, this));
    editDone();
    setCurrentCell(r, c);
}

// ---- cell copies and the clipboard ----

SFCRightCellCopy SFCRightTableView::cellCopy(int row, int column) const
{
    SFCRightCellCopy copy;
    copy.row = row;
    copy.column = column;
    // A position without a cell gives a copy holding just row and column. A cell without an
    // element still passes on its links, so a bare vertical line can be copied.
    if (const SFCRightCell *cell = m_model->cellAt(row, column)) {
        if (cell->element()) {
            copy.typeCode = cell->typeCode();
            cell->getOperands(copy.operands);
        }
        copy.links = cell->links();
    }
    return copy;
}

bool SFCRightTableView::recordCell(int row, int column, bool toBefore, bool toAfter)
{
    const SFCRightCellCopy copy = cellCopy(row, column);
    // With both flags off the copy is kept even when blank, so callers wanting filled cells only
    // test isCellEmpty() first. Copy and cut leave that test out, which keeps the blanks of the
    // selected block.
    if (!toBefore && !toAfter)
        m_workCells << copy;
    // The before and after lists take filled cells only, so a paste over free cells leaves the
    // before list empty.
    if (copy.hasContent()) {
        if (toBefore)
            m_beforeCells << copy;
        if (toAfter)
            m_afterCells << copy;
    }
    return copy.hasContent();
}

void SFCRightTableView::fillCommandList(QList<SFCRightCellCopy> &out, bool fromWork) const
{
    out.clear();
    if (fromWork)
        out = m_workCells;
    else
        out << m_beforeCells << m_afterCells;
}

void SFCRightTableView::copySelection()
{
    if (!currentIndex().isValid())
        return;
    m_workCells.clear();
    bool any = false;
    for (const QModelIndex &i : selectedIndexes())
        any |= recordCell(i.row(), i.column(), false, false);
    // A selection of blank cells leaves the earlier clipboard as it was.
    if (any)
        m_clipboard = m_workCells;
    else
        tip(tr("No instructions checked!"));
}

void SFCRightTableView::cutSelection()
{
    if (!currentIndex().isValid())
        return;
    m_workCells.clear();
    bool any = false;
    for (const QModelIndex &i : selectedIndexes())
        any |= recordCell(i.row(), i.column(), false, false);
    if (!any) {
        tip(tr("No instructions checked!"));
        return;
    }
    // The clipboard is filled once the selection is known to hold something, and before the push
    // empties the grid cells.
    m_clipboard = m_workCells;
    m_undoStack->push(new RightCutCommand(this));
    updateSpans();
    m_model->refresh();
    editDone();
}

void SFCRightTableView::deleteSelection()
{
    if (!currentIndex().isValid())
        return;
    m_workCells.clear();
    // Unlike a cut, this skips blank cells and leaves the clipboard alone.
    for (const QModelIndex &i : selectedIndexes())
        if (!m_model->isCellEmpty(i.row(), i.column()))
            recordCell(i.row(), i.column(), false, false);
    if (m_workCells.isEmpty()) {
        tip(tr("No instructions checked!"));
        return;
    }
    m_undoStack->push(new RightDelCommand(this));
    updateSpans();
    m_model->refresh();
    editDone();
    m_workCells.clear();
}

void SFCRightTableView::paste()
{
    // Works on a copy, so the clipboard can be pasted again. placeCopies() writes to the before
    // and after lists only and does not disturb the list it is reading.
    m_workCells = m_clipboard;
    placeCopies(m_workCells);
}

bool SFCRightTableView::placeCopies(const QList<SFCRightCellCopy> &source)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return false;
    if (source.isEmpty()) {
        tip(tr("No instruction for paste ! "));
        return false;
    }
    const int r0 = current.row(), c0 = current.column();
    // The smallest row and column are found separately and need not belong to one cell. That
    // corner lands on the cursor: copies from rows 5 and 6, columns 3 and 4, pasted at row 10,
    // column 2, go to rows 10 and 11, columns 2 and 3.
    int minRow = source.first().row, minColumn = source.first().column;
    for (const SFCRightCellCopy &c : source) {
        minRow = qMin(minRow, c.row);
        minColumn = qMin(minColumn, c.column);
    }
    // Lines outside the ladder's columns (left of column 1, right of column 31) are
    // dropped: a copy without an element is not checked and could land there. An
    // instruction there refuses the whole paste: a part of what was copied is not it.
    QList<SFCRightCellCopy> copies;
    // Taken by value, so shifting the position does not change the source list.
    for (SFCRightCellCopy c : source) {
        c.row = r0 + c.row - minRow;
        c.column = c0 + c.column - minColumn;
        if (c.column >= 1 && c.column <= 31) {
            copies << c;
        } else if (c.typeCode > 0 && definitionOf(c.typeCode)) {
            tip(tr("This position cannot be inserted into this instruction, and it is beyond "
                   "the boundary."));
            return false;
        }
    }
    insModule *ins = insModule::instance();
    // The whole block is checked before a cell is changed, so a refusal leaves the ladder's
    // content as it was. Rows appended to make room stay, hence the refresh before returning.
    for (const SFCRightCellCopy &c : qAsConst(copies)) {
        while (m_rows.size() <= c.row)
            insertEmptyRow(m_rows.size(), false);
        if (const instructionDefinition *def = definitionOf(c.typeCode))
            if (!canInsertAt(c.row, c.column, def)) {
                m_model->refresh();
                return false;
            }
    }
    m_beforeCells.clear();
    m_afterCells.clear();
    for (const SFCRightCellCopy &c : qAsConst(copies)) {
        instructionBaseClass *element = nullptr;
        if (const instructionDefinition *def = definitionOf(c.typeCode)) {
            // Clears the full width of the incoming instruction. Each cell in use is recorded
            // first, since the reset destroys what an undo has to bring back.
            for (int k = c.column; k < c.column + qMax(1, def->width()); ++k) {
                if (!m_model->isCellEmpty(c.row, k)) {
                    recordCell(c.row, k, true, false);
                    m_model->resetCellAndLinks(c.row, k);
                }
            }
            element = ins ? ins->createElementByType(c.typeCode, c.operands) : nullptr;
        } else if (!m_model->isCellEmpty(c.row, c.column)) {
            // A copy without an instruction still clears its target, so blanks inside the copied
            // block overwrite what was there.
            recordCell(c.row, c.column, true, false);
            m_model->cellAt(c.row, c.column)->reset();
        }
        m_model->setElement(element, c.links, c.row, c.column);
        // Recorded after the cell is set, so the after list holds what the grid now contains.
        recordCell(c.row, c.column, false, true);
    }
    updateSpans();
    m_model->refresh();
    // Blanks pasted over blanks change nothing, so no empty undo step is pushed.
    if (m_afterCells.isEmpty() && m_beforeCells.isEmpty())
        return false;
    // The pasted cells are already in; the command's redo puts them in again.
    m_undoStack->push(new RightPasteCommand(m_beforeCells.size(), this));
    editDone();
    return true;
}

bool SFCRightTableView::pasteInstructionList(const QList<QStringList> &items)
{
    // The block: a contact, the moves one under another on a branch behind it, then the
    // trigger contact and the instruction it enables below the last move. The PID wizard
    // writes 2 to 10 moves.
    if (!isEnabled() || items.size() < 4 || !currentIndex().isValid())
        return false;
    const int n = items.size();
    // Three items are not moves: the leading contact, the trigger contact and the instruction it
    // enables. Six items therefore give 3 moves.
    const int moves = n - 3;
    const int r0 = currentIndex().row(), c0 = currentIndex().column();
    auto make = [](const QStringList &item, int fields, int row, int column, int links) {
        SFCRightCellCopy c;
        c.typeCode = item.value(0).toInt();
        // Field 0 of an item is its type code and the operands follow. Fields beyond the given
        // count are dropped, and a shorter item gives fewer operands.
        c.operands = item.mid(1, fields);
        c.row = row;
        c.column = column;
        c.links = links;
        return c;
    };
    const int both = SFCRightCell::LinkUp | SFCRightCell::LinkDown;
    m_workCells.clear();
    // The moves on consecutive rows, so that the branch has no gap; the last move closes
    // it, so that the trigger contact below feeds the instruction only.
    const auto moveRow = [r0](int j) { return r0 + j; };
    // For six items at row 2, column 1: the contact goes to (2, 1), the moves to rows 2 to 4 in
    // column 2, the trigger contact to (5, 1) and its instruction to (5, 2).
    m_workCells << make(items.at(0), 1, r0, c0, 0);
    for (int j = 0; j < moves; ++j)
        m_workCells << make(items.at(j + 1), 2, moveRow(j), c0 + 1,
                            j == 0 ? int(SFCRightCell::LinkDown)
                                   : (j == moves - 1 ? int(SFCRightCell::LinkUp) : both));
    const int rLast = moveRow(moves - 1) + 1;
    m_workCells << make(items.at(n - 2), 1, rLast, c0, 0);
    m_workCells << make(items.at(n - 1), 4, rLast, c0 + 1, 0);
    // The block already starts at the cursor, so placeCopies() shifts nothing; it adds the
    // placement checks and makes the whole block a single undo step.
    return placeCopies(m_workCells);
}

void SFCRightTableView::replaceOperand(const OperandRename &rename)
{
    // A rename is not pushed as a command of its own, so it cannot be undone from this grid. Plain
    // lines and elements without a definition are passed over.
    for (SFCRightRow *row : qAsConst(m_rows)) {
        for (int c = 1; c <= 31; ++c) {
            instructionBaseClass *e = row->cellAt(c)->element();
            if (!e || e->typeCode() == 0 || !e->definition())
                continue;
            QStringList ops;
            e->getOperands(ops);
            // Operands are written back only when renameOperandList() reports a change, so the
            // other elements stay untouched.
            if (renameOperandList(e->definition()->mnemonic(), ops, rename))
                e->setOperands(ops);
        }
    }
    // The history and the copied cells follow: no undo, redo or paste puts the old name
    // back.
    renameUndoRecords(*m_undoStack, rename);
    for (SFCRightCellCopy &c : m_clipboard)
        renameElementOperands(c.typeCode, c.operands, rename);
    viewport()->update();
}

void SFCRightTableView::collectInstructionUses(const QString &operand, QStringList &out) const
{
    for (const SFCRightRow *row : m_rows) {
        for (int c = 1; c <= 31; ++c) {
            const SFCRightCell *cell = row->cellAt(c);
            if (!cell->element())
                continue;
            QStringList ops;
            cell->getOperands(ops);
            // Compares whole operands without regard to case: x1 finds X1 but not X10. An
            // instruction using the operand twice is listed once.
            if (ops.contains(operand, Qt::CaseInsensitive))
                out << cell->mnemonic() + QLatin1Char(' ') + ops.join(QLatin1Char(' '));
        }
    }
}

// ---- conversion ----

bool SFCRightTableView::convertToCell()
{
    // The cursor is remembered here and put back on both ways out; without a current cell it goes
    // to row 0, column 1.
    QModelIndex remembered = currentIndex();
    if (!remembered.isValid())
        remembered = m_model->index(0, 1);
    // The grid is not bound to a chart cell, so there is nowhere to write the result.
    if (!m_cellLines) {
        setCurrentIndex(remembered);
        return false;
    }
    QStringList lines;
    const bool ok = convertGrid(lines);
    // The chart cell's lines are replaced only after a complete conversion. On failure the old
    // lines stay and the grid remains dirty.
    if (ok) {
        *m_cellLines = lines;
        m_dirty = false;
        m_model->refresh();
    }
    setCurrentIndex(remembered);
    return ok;
}

bool SFCRightTableView::convertGrid(QStringList &out)
{
    // The cell as the title bar names it ("Block(Step: 20)").
    message({windowTitle() + QStringLiteral(".pgm")}, false);
    // Operands are checked before the list is built, so an invalid symbol is reported with its row
    // and column.
    if (!checkSymbolOperands())
        return false;
    SFCRightListBuilder builder;
    builder.networksToList(m_rows, m_cellKind);
    // The list is used for both outcomes: instruction lines on success, error messages on failure.
    // The caller must look at the return value before using it as a ladder.
    if (builder.takeResult(out))
        return true;
    message(out, true);
    return false;
}

bool SFCRightTableView::checkSymbolOperands()
{
    for (int r = 0; r < m_rows.size(); ++r) {
        for (int c = 1; c <= 31; ++c) {
            const instructionBaseClass *e = m_rows.at(r)->cellAt(c)->element();
            if (!e || e->typeCode() == 0 || !e->definition())
                continue;
            const instructionDefinition *def = e->definition();
            QStringList ops;
            e->getOperands(ops);
            for (int k = 0; k < ops.size(); ++k) {
                // Operands that yield no address are skipped here. The check stops at the first
                // invalid operand, so one error is reported per run.
                const QString address = ::symbolToAddress(ops.at(k));
                if (address.isEmpty())
                    continue;
                // SM and SD are tested first, as a single letter would turn SM10 into S. D10 gives
                // D.
                const QString prefix = address.startsWith(QLatin1String("SM")) ||
                                               address.startsWith(QLatin1String("SD"))
                                           ? address.left(2)
                                           : address.left(1);
                const bool counterOrTimer =
                    prefix == QLatin1String("C") || prefix == QLatin1String("T");
                bool valid = true;
                if (e->typeCode() == 20) {
                    // With two operands, the first must be a C or T address and the second is left
                    // to the range check below. With any other count, no operand may be C or T.
                    if (ops.size() == 2 ? (k == 0 && !counterOrTimer) : counterOrTimer)
                        valid = false;
                }
                // For operand kind 2 the counter number must stay below 200: C199 passes, C200 is
                // refused.
                if (valid && def->operandKind(k) == 2 && prefix == QLatin1String("C") &&
                    address.mid(1).toInt() > 199)
                    valid = false;
                // Last comes the instruction's own list for this operand position; an address
                // whose prefix is not in it is invalid.
                if (valid) {
                    QStringList allowed;
                    def->operandRangeList(k, allowed);
                    valid = allowed.contains(prefix);
                }
                if (!valid) {
                    message({tr("Row [%1] column [%2] error:").arg(r).arg(c),
                             tr("%1 is invalid").arg(ops.at(k))},
                            true);
                    return false;
                }
            }
        }
    }
    return true;
}
