/*
 * Keeps a ladder grid as a list of owned rows and turns it into instruction lines and back.
 * showCell lays a cell's lines out in the grid, editing calls change rows, links and elements, and
 * convertToLines checks the grid, writes the lines and lays the grid out again from them. Two
 * kinds of state must stay consistent between neighbouring rows: vertical links, where bit 1 goes
 * up and bit 2 goes down and both cells carry their half, and covered flags, which mark the cells
 * under a box taller than one row. The current row may stand one past the last row, where cellAt
 * gives null.
 */
#include "codeareamodel.h"

#include "commonfunctions.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "listtoladder.h"
#include "networkconversion.h"

#include <algorithm>

CodeAreaModel::CodeAreaModel()
{
    for (int i = 0; i < kMinRows; ++i)
        m_rows << codeAreaGridKind::newRow();
}

CodeAreaModel::~CodeAreaModel()
{
    for (codeAreaCells *row : qAsConst(m_rows))
        codeAreaGridKind::deleteRow(row);
}

// Gives null outside the grid, which lets callers probe the row above or below without a range
// check of their own. Callers that use the result unchecked must pass a position inside the grid.
codeAreaCell *CodeAreaModel::cellAt(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= kColumns)
        return nullptr;
    return codeAreaRow::cellAt(*m_rows.at(row), column);
}

int CodeAreaModel::spanOf(const instructionBaseClass *element)
{
    if (!element)
        return 1;
    // Rounds up to whole rows: 4 box lines give 7 / 4 = 1 row, 5 lines give 8 / 4 = 2. An element
    // reporting 0 lines still takes one row.
    return std::max(1, (element->boxLineCount() + 3) / 4);
}

void CodeAreaModel::setCurrentCell(int row, int column)
{
    // The upper bound is the row count itself, not the last index, so the cursor can rest just
    // below the grid. The column has no such extra position.
    m_row = std::max(0, std::min(row, m_rows.size()));
    m_column = std::max(0, std::min(column, kColumns - 1));
}

// Takes ownership of the given rows and deletes the old ones first, so the list must not share a
// row with the current grid. The rows are not padded to kMinRows, and the covered flags stay as
// they came.
void CodeAreaModel::adoptRows(const QList<codeAreaCells *> &rows)
{
    for (codeAreaCells *row : qAsConst(m_rows))
        codeAreaGridKind::deleteRow(row);
    m_rows = rows;
    clampCurrentRow();
}

void CodeAreaModel::fillToMinimum()
{
    while (m_rows.size() < kMinRows)
        m_rows << codeAreaGridKind::newRow();
}

// Drops rows from the end without looking at what they hold. Call it only when the grid has no
// instructions left to lose.
void CodeAreaModel::trimToMinimum()
{
    while (m_rows.size() > kMinRows)
        codeAreaGridKind::deleteRow(m_rows.takeLast());
}

void CodeAreaModel::clampCurrentRow()
{
    if (m_row > m_rows.size())
        m_row = m_rows.size();
}

bool CodeAreaModel::showCell(int kind, int number, QStringList *lines, QStringList &errors)
{
    m_cellKind = kind;
    m_cellNumber = number;
    // The pointer itself is kept and convertToLines later writes through it, so the list must
    // outlive its use here or be replaced by another showCell.
    m_lines = lines;
    m_unconverted = false;
    m_loadFailed = false;
    // Without lines the cells are reset but the row count stays as the previous cell left it. This
    // counts as success, not as a failed load.
    if (!lines || lines->isEmpty()) {
        for (codeAreaCells *row : qAsConst(m_rows))
            codeAreaRow::resetCells(*row);
        return true;
    }
    codeAreaGrid grid(&m_rows);
    QStringList found;
    if (!grid.listToNetwork(*lines, found)) {
        // The converter keeps the rows it had, which show the previously selected cell:
        // empty them so that another cell's code is never shown, or saved, as this one's.
        for (codeAreaCells *row : qAsConst(m_rows))
            codeAreaRow::resetCells(*row);
        m_loadFailed = true;
        errors << found;
        return false;
    }
    fillToMinimum();
    clampCurrentRow();
    return true;
}

// Walks the cells row by row and stops at the first fault, putting its text in error. Elements
// with a type code of 0 or less have their operands checked but do not count as instructions, so a
// grid with nothing else gives OnlyLines.
int CodeAreaModel::checkCells(QString &error, const QStringList &functionBlocks,
                              const QStringList &subroutines) const
{
    bool first = true;
    for (int r = 0; r < m_rows.size(); ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const instructionBaseClass *e = cellAt(r, c)->element();
            if (!e)
                continue;
            const QString mnemonic = e->definition() ? e->definition()->mnemonic() : QString();
            const QString softError =
                tr("Row [%1] column [%2] error: %3 instruction soft element error.")
                    .arg(r)
                    .arg(c)
                    .arg(mnemonic);
            if (!e->isAllOperandsValid()) {
                error = softError;
                return CheckFailed;
            }
            if (e->typeCode() <= 0)
                continue;
            // The first instruction found skips the name checks below, though its operands were
            // already checked above. It also settles the result: once first is false the grid
            // counts as HasInstructions.
            if (first) {
                first = false;
                continue;
            }
            const QStringList operands = e->operands();
            if (e->typeCode() == 120) {
                if (operands.isEmpty()) {
                    error = softError;
                    return CheckFailed;
                }
                if (!functionBlocks.contains(operands.first())) {
                    error = tr("Row [%1] column [%2] error: %3 function block is missing.")
                                .arg(r)
                                .arg(c)
                                .arg(mnemonic);
                    return CheckFailed;
                }
            } else if (e->typeCode() == 100 || e->typeCode() == 101) {
                if (operands.isEmpty()) {
                    error = softError;
                    return CheckFailed;
                }
                // Only an operand that passes checkPointerLabel has to be in the subroutine list;
                // other operands are accepted here as they are.
                if (checkPointerLabel(operands.first()) &&
                    !subroutines.contains(operands.first())) {
                    error = tr("Row [%1] column [%2] error: %3 Subroutine is missing.")
                                .arg(r)
                                .arg(c)
                                .arg(mnemonic);
                    return CheckFailed;
                }
            }
        }
    }
    return first ? OnlyLines : HasInstructions;
}

bool CodeAreaModel::convertToLines(QStringList &errors, const QStringList &functionBlocks,
                                   const QStringList &subroutines)
{
    // Cleared before any return, so linesWritten() speaks of this call alone and not of an earlier
    // one.
    m_linesWritten = false;
    // Lines that could not be laid out stay as they are until the user replaces them.
    if (m_loadFailed && !m_unconverted)
        return true;
    QString error;
    const int check = checkCells(error, functionBlocks, subroutines);
    if (check == CheckFailed) {
        errors << error;
        return false;
    }
    if (check == OnlyLines) {
        // A grid emptied by the user empties the cell's code, as the step ladder does;
        // the old lines would come back the next time the cell is shown.
        if (m_unconverted && m_lines && !m_lines->isEmpty()) {
            // Runs only after an edit. A grid that was merely shown with nothing but lines leaves
            // the stored text alone.
            m_lines->clear();
            m_linesWritten = true;
        }
        trimToMinimum();
        clampCurrentRow();
        m_unconverted = false;
        return true;
    }
    codeAreaGrid out;
    QStringList converted;
    // The result is held back rather than tested at once, because takeLines must run in both
    // cases: on failure it fills converted with the messages that are reported below.
    const bool listed = out.networkToList(m_rows);
    // takeLines gives the error texts when the conversion failed.
    if (!out.takeLines(converted) || !listed) {
        errors << converted;
        return false;
    }
    // Done before the lines are stored and laid out again, so that the grid is built from exactly
    // the text the cell keeps.
    for (QString &line : converted)
        line.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (m_lines)
        *m_lines = converted;
    m_linesWritten = true;
    if (converted.isEmpty()) {
        trimToMinimum();
    } else {
        codeAreaGrid in(&m_rows);
        QStringList found;
        if (in.listToNetwork(converted, found))
            fillToMinimum();
        else
            errors << found;
    }
    clampCurrentRow();
    m_unconverted = false;
    m_loadFailed = false;
    return true;
}

QList<CrossRefEntry>
CodeAreaModel::crossReferences(const std::function<int(int, int, int)> &usage) const
{
    QList<CrossRefEntry> uses;
    // Empty cells and elements whose definition takes no operands are passed over. The others give
    // one entry per operand, so an element with three operands adds three entries with the same
    // row and column.
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < kColumns; ++c) {
            const codeAreaCell *cell = cellAt(r, c);
            const instructionBaseClass *element = cell ? cell->element() : nullptr;
            const instructionDefinition *d = element ? element->definition() : nullptr;
            if (!d || d->operandCount() <= 0)
                continue;
            const QStringList operands = element->operands();
            for (int k = 0; k < operands.size(); ++k) {
                CrossRefEntry use;
                use.operand = operands.at(k);
                use.instruction = d->symbolText();
                use.typeCode = d->typeCode();
                use.row = r;
                use.column = c;
                use.shownFromOne = true;
                use.operandKind = d->operandKind(k);
                use.deviceCount = usage ? usage(d->typeCode(), k, int(operands.size())) : 1;
                uses << use;
            }
        }
    return uses;
}

void CodeAreaModel::insertRows(int index, int count)
{
    // An index out of range is clamped, so a negative one inserts at the top and one past the end
    // appends.
    index = std::max(0, std::min(index, m_rows.size()));
    for (int i = 0; i < count; ++i) {
        const int at = index + i;
        m_rows.insert(at, codeAreaGridKind::newRow());
        // A new first or last row has a neighbour on one side only, so no vertical line or box can
        // run through it and nothing needs joining.
        if (at == 0 || at + 1 >= m_rows.size())
            continue;
        for (int j = 0; j < kColumns; ++j) {
            codeAreaCell *above = cellAt(at - 1, j);
            codeAreaCell *fresh = cellAt(at, j);
            codeAreaCell *below = cellAt(at + 1, j);
            // The row above has a line going down, which the new row would cut. Setting both bits
            // carries the line through to the row below.
            if (above->links() & 2)
                fresh->setLinks(3);
            if (!below->isCovered())
                continue;
            // Inside a box's span: the box keeps its height, so its last covered cell
            // is given up for the new one.
            fresh->setCovered(true);
            // For example, a box in row 4 covers rows 5 and 6. After an insert at row 5 the old
            // covered cells are rows 6 and 7, last stops at 7, and clearing it leaves rows 5 and 6
            // covered again. The search cannot run into a second box, because a box's own top cell
            // is not covered.
            int last = at + 1;
            while (last + 1 < m_rows.size() && cellAt(last + 1, j)->isCovered())
                ++last;
            cellAt(last, j)->setCovered(false);
        }
    }
}

void CodeAreaModel::insertRowAt(int row)
{
    // Only -1 means append; other values go through the clamping in insertRows.
    if (row == -1)
        appendRow();
    else
        insertRows(row, 1);
}

void CodeAreaModel::appendRow()
{
    m_rows << codeAreaGridKind::newRow();
}

void CodeAreaModel::deleteElementAt(int row, int column)
{
    codeAreaCell *cell = cellAt(row, column);
    if (!cell || !cell->element())
        return;
    // The span must be read while the element is still there, since it comes from the element's
    // box lines. The cells below are uncovered first, then the element goes. The cell's vertical
    // links are left as they are.
    const int span = spanOf(cell->element());
    for (int r = row + 1; r < row + span && r < m_rows.size(); ++r)
        cellAt(r, column)->setCovered(false);
    cell->clearElement();
    cell->setHeight(1);
}

void CodeAreaModel::removeRows(int row, int count)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // Each pass removes the same index, because the rows below move up by one. The loop ends early
    // when row passes the end of the grid.
    for (int n = 0; n < count && row < m_rows.size(); ++n) {
        // The last remaining row is replaced by a blank one, so that the grid is never left
        // without rows.
        if (m_rows.size() == 1) {
            codeAreaGridKind::deleteRow(m_rows.takeFirst());
            m_rows << codeAreaGridKind::newRow();
            continue;
        }
        for (int j = 0; j < kColumns; ++j) {
            codeAreaCell *s = cellAt(row, j);
            codeAreaCell *up = cellAt(row - 1, j);
            codeAreaCell *down = cellAt(row + 1, j);
            const int links = s->links();
            // Mends vertical lines that end in the removed row. If this cell was the lower end (1)
            // and the cell above passed the line on (3), the line now ends above (1); if the cell
            // above was the other end (2), no line is left (0). The next cases mirror this
            // downwards. A cell with both bits needs no repair, as its neighbours' halves meet
            // once the row is gone.
            if (links == 1 && up && up->links() == 3) {
                up->setLinks(1);
                continue;
            }
            if (links == 2 && down && down->links() == 3) {
                down->setLinks(2);
                continue;
            }
            if (links == 1 && up && up->links() == 2) {
                up->setLinks(0);
                continue;
            }
            if (links == 2 && down && down->links() == 1) {
                down->setLinks(0);
                continue;
            }
            if (!s->isCovered()) {
                if (s->element())
                    deleteElementAt(row, j);
                continue;
            }
            // The removed row cuts through a box whose element sits higher up in this column. The
            // nearest element above is that box, and it is deleted whole.
            for (int r = row - 1; r >= 0; --r) {
                if (cellAt(r, j)->element()) {
                    deleteElementAt(r, j);
                    break;
                }
            }
        }
        codeAreaGridKind::deleteRow(m_rows.takeAt(row));
    }
    // A box removed with its row while a link repair skipped its column leaves covered
    // cells behind; the spans decide again.
    updateCovered();
    // Here the cursor is kept on a real row, not on the position one past the end that
    // setCurrentCell allows.
    if (m_row >= m_rows.size())
        m_row = m_rows.size() - 1;
}

void CodeAreaModel::appendCellSnapshot(int row, int column, SFCCodeCellSnapshots &out) const
{
    SFCCodeCellSnapshot r;
    const codeAreaCell *cell = cellAt(row, column);
    // A position outside the grid still gives a record: it carries the current cell's position and
    // type code 0. A real cell without an element keeps the default of -1, so the two can be told
    // apart.
    if (!cell) {
        r.row = m_row;
        r.column = m_column;
        r.typeCode = 0;
        out << r;
        return;
    }
    r.row = row;
    r.column = column;
    r.height = cell->height();
    r.width = cell->width();
    r.links = cell->links();
    r.covered = cell->isCovered();
    r.rowCount = m_rows.size();
    if (const instructionBaseClass *e = cell->element()) {
        r.hasElement = true;
        r.boxLineCount = e->boxLineCount();
        r.typeCode = e->typeCode();
        e->getOperands(r.operands);
        r.note = e->comment();
    }
    out << r;
}

void CodeAreaModel::snapshotRow(int row, SFCCodeCellSnapshots &out) const
{
    // Without this check a bad row would add one placeholder record per column.
    if (row < 0 || row >= m_rows.size())
        return;
    for (int c = 0; c < kColumns; ++c)
        appendCellSnapshot(row, c, out);
}

void CodeAreaModel::snapshotGrid(SFCCodeCellSnapshots &out) const
{
    for (int r = 0; r < m_rows.size(); ++r)
        snapshotRow(r, out);
}

// Returns false in every case, so a rule can store its message and refuse in a single return
// statement.
bool CodeAreaModel::refuse(const QString &title, const QString &text)
{
    m_refusal = {title, text};
    return false;
}

void CodeAreaModel::updateCovered()
{
    // All flags are cleared in a pass of their own. Clearing while marking would wipe the marks a
    // box had just set on the rows below it.
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < kColumns; ++c)
            cellAt(r, c)->setCovered(false);
    for (int r = 0; r < m_rows.size(); ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int span = spanOf(cellAt(r, c)->element());
            // A span that would run past the last row is cut off at the grid's end.
            for (int k = 1; k < span && r + k < m_rows.size(); ++k)
                cellAt(r + k, c)->setCovered(true);
        }
    }
}

void CodeAreaModel::deleteElement(int row, int column)
{
    if (row != m_rows.size())
        deleteElementAt(row, column);
}

void CodeAreaModel::deleteAtCursor()
{
    if (m_row != m_rows.size())
        deleteElementAt(m_row, m_column);
    codeAreaCell *cell = cellAt(m_row, m_column);
    // A line going down from the cell is deleted along with the element, and both halves go
    // together. The grid is marked as edited even when there was nothing to delete.
    if (cell && (cell->links() & 2)) {
        cell->removeLink(2);
        if (codeAreaCell *below = cellAt(m_row + 1, m_column))
            below->removeLink(1);
    }
    m_unconverted = true;
}

// The column is not checked here and must lie inside the grid. The last row is refused because it
// has no row below to link to.
void CodeAreaModel::removeVerticalLinkBelow(int row, int column)
{
    if (row < 0 || row >= m_rows.size() - 1)
        return;
    cellAt(row, column)->removeLink(2);
    codeAreaCell *below = cellAt(row + 1, column);
    below->removeLink(1);
    // When the line goes on further down, the cursor follows it one row, so that a repeated call
    // at the cursor takes away the next piece.
    if (below->links() & 2)
        m_row = row + 1;
}

bool CodeAreaModel::insertColumnsAt(int row, int column, int count)
{
    // A count of zero or less succeeds with nothing done. A position outside the grid fails
    // without setting a message.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= kColumns || count <= 0)
        return count <= 0;
    // The last count columns must be free of elements in the whole grid, not just in the rows that
    // will shift. With count 2, an element in either of the last two columns of any row refuses
    // the insert.
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = std::max(0, kColumns - count); c < kColumns; ++c)
            if (cellAt(r, c)->element())
                return refuse(tr("Warning"), tr("This request exceeds the maximum number of "
                                                "columns allowed in the network."));
    // Looks only from the insert column rightwards, since those are the cells that move. Rows
    // joined there by vertical lines have to shift together or the lines would no longer meet;
    // links further left do not pull a row in.
    auto hasLink = [this, column](int r, int bit) {
        for (int c = column; c < kColumns; ++c)
            if (cellAt(r, c)->links() & bit)
                return true;
        return false;
    };
    // Links that run off the grid's edges end the search there.
    int top = row;
    while (top > 0 && hasLink(top, 1))
        --top;
    int bottom = row;
    while (bottom < m_rows.size() - 1 && hasLink(bottom, 2))
        ++bottom;
    for (int r = top; r <= bottom; ++r)
        codeAreaRow::insertCells(*m_rows.at(r), column, count);
    // The shift can move elements away from the covered flags below them, so the flags are worked
    // out afresh from the spans.
    updateCovered();
    return true;
}

bool CodeAreaModel::checkInsertPosition(int row, int column,
                                        const instructionDefinition *definition)
{
    // Emptied first, so that the plain false for an unavailable instruction shows up as a silent
    // refusal and not with an older message.
    m_refusal = {};
    if (definition) {
        if (!definition->isAvailable())
            return false;
        if (column + definition->width() > kColumns)
            return refuse(tr("Tip"), tr("This position cannot be inserted into this "
                                        "instruction, and it is beyond the boundary."));
    } else if (column == 0 || column == 1) {
        return true;
    }
    // Column 0 holds the rail's line and takes no part in these rules.
    for (int c = 1; c < column; ++c) {
        const instructionBaseClass *e = cellAt(row, c) ? cellAt(row, c)->element() : nullptr;
        if (e && e->definition() && !e->definition()->allowsFollowing())
            return refuse(tr("Tip"),
                          tr("instruction can not be insterted after out/application instruction"));
    }
    if (!definition)
        return true;
    // An instruction that allows nothing after it must also have no element to its right in the
    // row.
    if (!definition->allowsFollowing()) {
        for (int c = column + 1; c < kColumns; ++c)
            if (cellAt(row, c) && cellAt(row, c)->element())
                return refuse(tr("Tip"), tr("out/application instruction can not be insterted "
                                            "before other instruction"));
    }
    // What is left to refuse is an instruction that allows neither a following nor a preceding
    // one: it must stand in column 1.
    if (definition->allowsFollowing() || definition->allowsPreceding() || column == 1)
        return true;
    return refuse(tr("Tip"), tr("This instruction is only be insterted in column 1"));
}

void CodeAreaModel::cursorUp()
{
    if (m_row <= 0)
        return;
    --m_row;
    // Climbs from a covered cell to the box that covers it. With a box in row 2 covering rows 3
    // and 4, moving up from row 5 lands on row 2.
    while (m_row > 0 && cellAt(m_row, m_column) && cellAt(m_row, m_column)->isCovered())
        --m_row;
}

void CodeAreaModel::cursorDown()
{
    const int last = m_rows.size() - 1;
    if (m_row >= last)
        return;
    ++m_row;
    // Steps over the covered cells of a box to the first cell below it. If the box reaches the
    // grid's end, the cursor stops on the last row even though that cell is covered.
    while (m_row < last && cellAt(m_row, m_column)->isCovered())
        ++m_row;
}

void CodeAreaModel::cursorLeft()
{
    if (m_column > 0)
        --m_column;
    // The new column may have a box at this height, so the cursor climbs to its top cell, where
    // the element is. The null test matters when the cursor stands one past the last row.
    while (m_row > 0 && cellAt(m_row, m_column) && cellAt(m_row, m_column)->isCovered())
        --m_row;
}

void CodeAreaModel::cursorRight()
{
    if (m_column < kColumns - 1)
        ++m_column;
    while (m_row > 0 && cellAt(m_row, m_column) && cellAt(m_row, m_column)->isCovered())
        --m_row;
}
