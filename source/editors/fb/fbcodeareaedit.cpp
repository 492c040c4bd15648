// The function-block code area's grid editing: the grid rules of the shared code-area
// model with this area's cursor, its messages and its size, and the operations of a
// network that the model does not have (column removal, covered flags per column).
#include "fbcodearea.h"

#include "codearea.h"
#include "codeareamodel.h"
#include "fbbody.h"
#include "fbcontentframe.h"
#include "fbparamatertable.h"
#include "globalstate.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "userinteraction.h"

#include <algorithm>

// The network keeps ownership of the grid. Null is returned without a network or a grid, and many
// methods below use the result unchecked, so they may be called in grid mode only.
CodeAreaModel *fbCodeArea::grid() const
{
    return m_network ? m_network->grid.get() : nullptr;
}

// Callers rely on null for a position without a cell, such as the line below the last row or the
// column beside the edge.
codeAreaCell *fbCodeArea::cellAt(int row, int column) const
{
    return grid() ? grid()->cellAt(row, column) : nullptr;
}

// Searches all ancestors, because other widgets may lie between the area and its frame. Null means
// the area is not inside one.
fbContentFrame *fbCodeArea::contentFrame() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *frame = qobject_cast<fbContentFrame *>(w))
            return frame;
    return nullptr;
}

// The model has a cursor of its own, which has to be set before an operation that works at the
// cursor. Negative values, meaning no position, become 0. The old refusal is dropped so that
// showRefusal() reports only the operation that follows.
void fbCodeArea::syncGridCursor() const
{
    grid()->setCurrentCell(std::max(0, m_row), std::max(0, m_column));
    grid()->clearRefusal();
}

// The counterpart of syncGridCursor(), for operations after which the model's cursor may stand
// elsewhere.
void fbCodeArea::takeGridCursor()
{
    m_row = grid()->currentRow();
    m_column = grid()->currentColumn();
}

bool fbCodeArea::showRefusal()
{
    const CodeAreaModel::Refusal r = grid()->lastRefusal();
    // Cleared before the message is shown, so the same refusal cannot be reported a second time.
    grid()->clearRefusal();
    if (r.text.isEmpty())
        return false;
    tv::ui::information(this, r.title, r.text, tv::UserInteraction::Yes);
    return true;
}

void fbCodeArea::emitPosition()
{
    viewport()->update();
    emit currentFcousChangedCodeArea(m_row, m_column);
}

// The size has to be set first, since the stored height is read back from the widget; the signal
// comes last, when both agree.
void fbCodeArea::rowsChanged()
{
    fitSize();
    // The body file keeps the height the rows give.
    m_network->height = height();
    emit resizeCodeArea();
}

void fbCodeArea::recomputeCovered()
{
    grid()->updateCovered();
    viewport()->update();
}

void fbCodeArea::updateCoveredColumns(const QList<int> &columns)
{
    updateCoveredColumns(*grid(), columns);
    viewport()->update();
}

// Works down each listed column and counts the cells the last element still covers. An element
// spanning 3 rows at row 1 sets the count to 2, so rows 2 and 3 become covered and row 4 is
// cleared. Columns outside the grid are skipped.
void fbCodeArea::updateCoveredColumns(CodeAreaModel &grid, const QList<int> &columns)
{
    const int rows = grid.rowCount();
    for (const int c : columns) {
        if (c < 0 || c >= CodeAreaModel::kColumns)
            continue;
        int left = 0; // cells the box above still covers
        for (int r = 0; r < rows; ++r) {
            codeAreaCell *cell = grid.cellAt(r, c);
            if (instructionBaseClass *e = cell->element()) {
                // An element ends the box above; it is never covered itself.
                left = CodeAreaModel::spanOf(e) - 1;
                continue;
            }
            if (left > 0) {
                cell->setCovered(true);
                --left;
            } else {
                cell->setCovered(false);
            }
        }
    }
}

// The cursor may be below the last row, so the row is limited to an existing one: in a grid of
// three rows, cursor row 3 becomes row 2.
bool fbCodeArea::insertColumns(int column, int count)
{
    return insertColumnsAtRow(std::min(std::max(m_row, 0), rowCount() - 1), column, count);
}

// Returns whether the model made the insertion; if it refused, the user has already been told why.
bool fbCodeArea::insertColumnsAtRow(int row, int column, int count)
{
    grid()->clearRefusal();
    const bool done = grid()->insertColumnsAt(row, column, count);
    showRefusal();
    viewport()->update();
    return done;
}

void fbCodeArea::insertColumnAtCursor()
{
    if (m_column != -1)
        insertColumns(m_column, 1);
}

void fbCodeArea::removeColumns(int column, int count)
{
    hideEditors();
    if (column < 0 || column >= CodeAreaModel::kColumns || count <= 0)
        return;
    if (m_column == 0) {
        // The element that would move into the first column may not be a box.
        for (int r = 0; r < rowCount(); ++r) {
            const codeAreaCell *cell = cellAt(r, count);
            if (cell && CodeAreaModel::drawingClass(cell->element()) > 2) {
                tv::ui::information(this, tr("Warning"),
                                    tr("Boxs may not be placed in the first column of a network"),
                                    tv::UserInteraction::Yes);
                return;
            }
        }
    }
    // A refusal above returns before any row is touched, so the network is never left with only
    // some of its rows shortened.
    for (codeAreaCells *row : grid()->rows())
        codeAreaRow::removeCells(*row, column, count);
    viewport()->update();
}

void fbCodeArea::deleteElementAt(int row, int column)
{
    hideEditors();
    grid()->deleteElementAt(row, column);
    viewport()->update();
}

// A row equal to the row count is the cursor line below the grid, which has nothing to delete.
void fbCodeArea::deleteElement(int row, int column)
{
    if (row != rowCount())
        deleteElementAt(row, column);
}

// The editors are closed first, because one may be open on the element that is about to go.
void fbCodeArea::deleteAtCursor()
{
    hideEditors();
    syncGridCursor();
    grid()->deleteAtCursor();
    viewport()->update();
}

// Only the elements go; the rows stay, and with them the height of the area.
void fbCodeArea::clearElements()
{
    hideEditors();
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < CodeAreaModel::kColumns; ++c)
            cellAt(r, c)->clearElement();
    viewport()->update();
}

// A vertical line is stored in both cells it joins, as link 2 in the upper and link 1 in the
// lower, so both have to be removed. For a line from row 1 to row 3, the first call at row 1 moves
// the cursor to row 2, and a second call there removes the rest.
void fbCodeArea::deleteVerticalLineBelow(int row, int column)
{
    codeAreaCell *cell = cellAt(row, column);
    codeAreaCell *below = cellAt(row + 1, column);
    if (!cell)
        return;
    cell->removeLink(2);
    if (below) {
        below->removeLink(1);
        if (below->links() & 2) {
            // The line goes on below: the cursor follows it.
            m_row = row + 1;
            emitPosition();
        }
    }
    viewport()->update();
}

// The last row is left out because no row follows it for a line to lead to.
void fbCodeArea::deleteVerticalLineAtCursor()
{
    if (m_row >= 0 && m_row < rowCount() - 1)
        deleteVerticalLineBelow(m_row, m_column);
}

// The line belongs to the left side of the cell, so column 0 is excluded. The cursor and the size
// are taken over only if the model accepted the line.
void fbCodeArea::insertVerticalLineDown()
{
    if (m_column <= 0 || m_row < 0 || m_row >= rowCount())
        return;
    syncGridCursor();
    const bool done = grid()->insertLeftVerticalLine();
    showRefusal();
    if (!done)
        return;
    takeGridCursor();
    rowsChanged();
    emitPosition();
}

// An index outside the grid appends a row, so inserting with the cursor below the last row extends
// the network.
void fbCodeArea::insertRow(int index)
{
    if (index < 0 || index >= rowCount())
        grid()->appendRow();
    else
        grid()->insertRows(index, 1);
    rowsChanged();
    viewport()->update();
}

void fbCodeArea::insertRowAtCursor()
{
    insertRow(m_row);
}

void fbCodeArea::insertRows(int index, int count)
{
    if (count <= 0)
        return;
    grid()->insertRows(index, count);
    rowsChanged();
    viewport()->update();
}

void fbCodeArea::removeRows(int index, int count)
{
    if (index < 0 || index >= rowCount())
        return;
    hideEditors();
    grid()->removeRows(index, count);
    // The cursor may have stood on a removed row. With five rows and the cursor at row 4, removing
    // two leaves three, and the cursor goes to row 2.
    if (m_row >= rowCount()) {
        m_row = rowCount() - 1;
        emitPosition();
    }
    rowsChanged();
    viewport()->update();
}

void fbCodeArea::appendRowAndResize()
{
    grid()->appendRow();
    rowsChanged();
}

// Resizes once after all rows are added, and unlike appendRowAndResize() does not emit
// resizeCodeArea, so a caller that needs the surroundings laid out again has to see to that.
void fbCodeArea::appendRows(int count)
{
    for (int i = 0; i < count; ++i)
        grid()->appendRow();
    fitSize();
    m_network->height = height();
}

// Places an element at the cursor and returns it, or null if nothing was placed. The cursor is
// copied to the model before and back after, since placing may move it.
instructionBaseClass *fbCodeArea::insertInstruction(const instructionDefinition *definition,
                                                    const QStringList *operands)
{
    if (!definition || !grid())
        return nullptr;
    // Closed before the focus moves: an open edit must not be stored inside a command.
    hideEditors();
    setFocus(Qt::OtherFocusReason);
    const int rowsBefore = rowCount();
    syncGridCursor();
    // A function-block call is built from its operands (its box follows them); every
    // other element starts with placeholders and takes the operands afterwards.
    const bool call = definition->typeCode() == 120;
    instructionBaseClass *e = grid()->placeInstruction(definition, call ? operands : nullptr);
    takeGridCursor();
    showRefusal();
    // Placing an element may add rows, for instance for a tall box; the size is renewed only in
    // that case.
    if (rowCount() != rowsBefore) {
        rowsChanged();
    }
    if (e && operands && !call)
        applyOperands(e, *operands);
    emitPosition();
    return e;
}

// With a variable table each operand is looked up by name: a variable found there is set together
// with its data type, anything else as plain text. Without a table the operands are set as a whole
// and then validated again.
void fbCodeArea::applyOperands(instructionBaseClass *element, const QStringList &operands)
{
    if (!element)
        return;
    if (m_variableTable) {
        for (int i = 0; i < operands.size(); ++i) {
            QString name = operands.at(i);
            const QString type = fbParamaterTable::variableDataType(m_variableTable, name);
            if (!type.isEmpty())
                element->setParamOperand(i, name, type);
            else
                element->setOperand(i, operands.at(i));
        }
        return;
    }
    // A call with type code 120 received its operands when it was placed, so here they are only
    // validated.
    if (element->typeCode() != 120)
        element->setOperands(operands);
    element->revalidateOperands();
}

QList<QPair<int, int>> fbCodeArea::selectionCells() const
{
    return grid() ? grid()->selection() : QList<QPair<int, int>>();
}

void fbCodeArea::setSelectionCells(const QList<QPair<int, int>> &cells)
{
    grid()->setSelection(cells);
    viewport()->update();
}

// Repaints only if there was a selection, since this runs on each press and cursor key.
void fbCodeArea::clearSelectionCells()
{
    if (grid() && !grid()->selection().isEmpty()) {
        grid()->clearSelection();
        viewport()->update();
    }
}

namespace {

// Link bit 2 is the vertical line leading down. With elements set to false only that line counts,
// and a missing cell holds nothing.
bool holds(const codeAreaCell *cell, bool elements)
{
    return cell && ((elements && cell->element()) || (cell->links() & 2));
}

} // namespace

// Fewer than two selected cells are no block, so the cell at the cursor is judged instead. A line
// leading down counts as content even without an element.
bool fbCodeArea::isSelectionEmpty() const
{
    const QList<QPair<int, int>> cells = selectionCells();
    if (cells.size() < 2)
        return !holds(cellAt(m_row, m_column), true);
    for (const auto &p : cells)
        if (holds(cellAt(p.first, p.second), true))
            return false;
    return true;
}

// Elements are disregarded here: a block full of them still gives true if no cell has a line
// leading down.
bool fbCodeArea::selectionHasNoDownLink() const
{
    const QList<QPair<int, int>> cells = selectionCells();
    if (cells.size() < 2)
        return !holds(cellAt(m_row, m_column), false);
    for (const auto &p : cells)
        if (holds(cellAt(p.first, p.second), false))
            return false;
    return true;
}
