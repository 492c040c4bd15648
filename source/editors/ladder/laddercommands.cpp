/*
 * Carries out the edits of the ladder grid so that each can be taken back: redo records what it is
 * about to destroy and changes the rows, and undo rebuilds them from those records. The shared
 * base helpers keep two rules: cells behind a wide element are marked covered, and a vertical link
 * is held at both of its ends. A line takes two rows, with its cells on the upper one, which is
 * why loops step by 2. Records hold row numbers, so undo must meet the grid as redo left it.
 * Renames also go through the stored records.
 */
#include "laddercommands.h"

#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "programtableviewmodel.h"

#include <functional>

// ---- shared ----

void ladderCommandBase::repaint(int row, int column)
{
    // The rows are refreshed first, because the edit may have added or removed some and the cursor
    // has to land in the new layout.
    m_view->refreshRows();
    m_view->setCurrentCell(row, column);
}

// Opens the network of a hidden grid row, so that an edit or its undo happens in view. Headers and
// missing rows are left alone.
void ladderCommandBase::reveal(int row)
{
    const ladderRow *r = data()->rowAt(row);
    if (r && r->kind() == ladderRow::Grid && !r->isVisible())
        data()->showNetworkOf(row);
}

bool ladderCommandBase::isCollapsed(int number) const
{
    const ladderRow *header = data()->rowAt(data()->headerRowOf(number));
    return header && header->kind() == ladderRow::Header && header->isCollapsed();
}

// The header's flag and the visibility of the rows are set together; with one alone, the header
// would disagree with what is shown.
void ladderCommandBase::collapse(int number)
{
    ladderRow *header = data()->rowAt(data()->headerRowOf(number));
    if (!header || header->kind() != ladderRow::Header)
        return;
    header->setCollapsed(true);
    data()->setNetworkVisible(number, false);
}

// Finds the upper row of the neighbouring line, or -1 if a header or the end of the grid is in
// between. With a header at row 4, row 7 going up gives 5, but row 5 going up gives -1, so links
// do not cross networks.
int ladderCommandBase::partnerRow(int row, bool up) const
{
    const ladderData *d = data();
    const int other = up ? row - 2 : row + 2;
    const ladderRow *between = d->rowAt(up ? row - 1 : row + 1);
    const ladderRow *target = d->rowAt(other);
    if (!between || !target || between->kind() != ladderRow::Grid ||
        target->kind() != ladderRow::Grid)
        return -1;
    return other;
}

// Sets the bits here and the opposite bit at the other end: LinkUp at row 7 also sets LinkDown at
// row 5. Without a neighbouring line the cell still gets its bit, and the lookup of row -1 is
// relied on to give no cell.
void ladderCommandBase::addLinksPaired(int row, int column, int bits)
{
    ladderCell *cell = data()->cellAt(row, column);
    if (!cell || !bits)
        return;
    cell->addLinks(bits);
    if (bits & ladderCell::LinkUp) {
        const int p = partnerRow(row, true);
        if (ladderCell *other = data()->cellAt(p, column))
            other->addLinks(ladderCell::LinkDown);
    }
    if (bits & ladderCell::LinkDown) {
        const int p = partnerRow(row, false);
        if (ladderCell *other = data()->cellAt(p, column))
            other->addLinks(ladderCell::LinkUp);
    }
}

void ladderCommandBase::removeLinksPaired(int row, int column, int bits)
{
    ladderCell *cell = data()->cellAt(row, column);
    if (!cell)
        return;
    // Bits the cell does not hold are dropped first, so that a neighbour loses a link only if this
    // cell had its end of it.
    bits &= cell->links();
    if (bits & ladderCell::LinkUp) {
        cell->removeLink(ladderCell::LinkUp);
        if (ladderCell *other = data()->cellAt(partnerRow(row, true), column))
            other->removeLink(ladderCell::LinkDown);
    }
    if (bits & ladderCell::LinkDown) {
        cell->removeLink(ladderCell::LinkDown);
        if (ladderCell *other = data()->cellAt(partnerRow(row, false), column))
            other->removeLink(ladderCell::LinkUp);
    }
}

// Puts a new element in a cell and marks the cells behind it covered. A negative type, meaning no
// element, changes nothing. Links are not touched; callers restore them separately.
void ladderCommandBase::placeElement(int row, int column, int type, const QStringList &operands)
{
    ladderRow *r = data()->rowAt(row);
    insModule *ins = insModule::instance();
    if (!r || !r->cellAt(column) || type < 0 || !ins)
        return;
    instructionBaseClass *e = ins->createElementByType(type, operands);
    if (!e)
        return;
    // The old element goes after the new one exists, so a failed creation leaves the cell as it
    // was. Removing it also uncovers the cells it spanned, which may be more than the new element
    // needs.
    removeElement(row, column);
    r->cellAt(column)->setCovered(false);
    r->cellAt(column)->setElement(e);
    // The width is read from the cell once it holds the new element. Width 3 at column 4 covers
    // columns 5 and 6; covering stops at the last column.
    const int w = r->cellAt(column)->width();
    for (int k = 1; k < w && column + k < ladderRow::kColumns; ++k)
        r->cellAt(column + k)->setCovered(true);
}

// Returns the width the element had, which callers use to find cells shifted behind it or to
// decide on new spans. A missing cell counts as 1.
int ladderCommandBase::removeElement(int row, int column)
{
    ladderRow *r = data()->rowAt(row);
    ladderCell *cell = r ? r->cellAt(column) : nullptr;
    if (!cell)
        return 1;
    // Read before clearing, since the cell can no longer tell afterwards how far its element
    // reached.
    const int w = cell->width();
    cell->clearElement();
    for (int k = 1; k < w && column + k < ladderRow::kColumns; ++k)
        r->cellAt(column + k)->setCovered(false);
    return w;
}

// Rebuilds the covered marks of a row from the widths of its elements. It is needed after cells
// were moved sideways, when the marks may no longer lie behind their elements.
void ladderCommandBase::relayoutRow(int row)
{
    ladderRow *r = data()->rowAt(row);
    if (!r)
        return;
    for (int c = 0; c < ladderRow::kColumns; ++c)
        r->cellAt(c)->setCovered(false);
    int c = 0;
    while (c < ladderRow::kColumns) {
        // At least 1, so the walk moves on even over a cell that reports no width. An element of
        // width 2 at column 6 covers 7, and the walk goes on at 8.
        const int w = std::max(1, r->cellAt(c)->width());
        for (int k = 1; k < w && c + k < ladderRow::kColumns; ++k)
            r->cellAt(c + k)->setCovered(true);
        c += w;
    }
}

// Goes up from the row to its header, then collects each second row until the next header: a
// header at 10 with two lines gives 11 and 13. A row past the end is taken as the last one.
QList<int> ladderCommandBase::lineTopsOfNetwork(int row) const
{
    const ladderData *d = data();
    int header = std::min(row, d->rowCount() - 1);
    while (header >= 0 && d->rowAt(header)->kind() != ladderRow::Header)
        --header;
    QList<int> tops;
    for (int i = header + 1, offset = 0;
         i < d->rowCount() && d->rowAt(i)->kind() != ladderRow::Header; ++i, ++offset) {
        if (offset % 2 == 0)
            tops << i;
    }
    return tops;
}

// Captures type, operands and links before a cell is changed. For a cell without an element the
// type keeps the record's default, and restoring code places an element only for types from 0 up.
ladderCellRecord ladderCommandBase::recordOf(int row, int column) const
{
    ladderCellRecord rec;
    rec.row = row;
    rec.column = column;
    if (const ladderCell *cell = data()->cellAt(row, column)) {
        if (const instructionBaseClass *e = cell->element()) {
            rec.typeCode = e->typeCode();
            rec.operands = e->operands();
        }
        rec.links = cell->links();
    }
    return rec;
}

// ---- AddCommand ----

AddCommand::AddCommand(int row, int column, programTableView *view, int type,
                       const QStringList &operands, bool overwrite)
    : ladderCommandBase(view)
    , m_overwrite(overwrite)
    , m_row(row)
    , m_column(column)
    , m_type(type)
    , m_operands(operands)
    , m_firstRow(row)
    , m_lastRow(row)
{}

// Shifting pushes cells towards the right edge, so the columns they would be pushed out of must be
// free on each line of the network. With 32 columns and w = 2, an element on the first target cell
// requires columns 30 and 31 to be empty, one on the second just column 31.
bool AddCommand::hasRoomToShift(int w) const
{
    const ladderData *d = data();
    for (int i = 0; i < w; ++i) {
        const ladderCell *cell = d->cellAt(m_row, m_column + i);
        if (!cell || !cell->element() || cell->element()->typeCode() <= 0)
            continue;
        for (int top : lineTopsOfNetwork(m_row)) {
            for (int col = ladderRow::kColumns - (w - i); col < ladderRow::kColumns; ++col) {
                const ladderCell *last = d->cellAt(top, col);
                if (last && (last->element() || last->isCovered()))
                    return false;
            }
        }
    }
    return true;
}

// Inserts the element in one of two ways: by pushing what is in its way to the right, if that is
// allowed and there is room, or by replacing it. m_shifted remembers which way was taken, because
// undo has to reverse the same one.
void AddCommand::redo()
{
    m_view->networkChanged(m_row);
    ladderData *d = data();
    insModule *ins = insModule::instance();
    const instructionDefinition *def = ins ? ins->definitionByType(m_type) : nullptr;
    ladderCell *cell = d->cellAt(m_row, m_column);
    if (!def || !cell)
        return;
    reveal(m_row);
    const int r = m_row, c = m_column;
    // The element's own width: outside the RZ50 family a coil with a set value (OUT T0
    // K50) is two cells where the catalogue says one.
    int w = std::max(1, def->width());
    if (instructionBaseClass *probe = ins->createElementByType(m_type, m_operands)) {
        if (probe->definition())
            w = std::max(1, probe->definition()->width());
        ins->deleteElement(probe);
    }
    // The width before the edit, compared further down to see whether the table's spans have to be
    // rebuilt.
    const int w0 = cell->width();
    m_snapshot.clear();
    const bool continuation = def->allowsFollowing();
    m_shifted = false;
    if (!m_overwrite && continuation && hasRoomToShift(w)) {
        m_shifted = true;
        for (int i = 0; i < w; ++i) {
            const ladderCell *ci = d->cellAt(r, c + i);
            if (ci &&
                ((ci->element() && ci->element()->typeCode() > 0) || (i > 0 && ci->links() != 0))) {
                // Free cells ahead of the first obstacle are used up and only the rest is
                // inserted. For w = 3 with the obstacle at i = 1, m_shift is 2: cell c is reused
                // and two cells are inserted at c + 1.
                m_shift = w - i;
                break;
            }
        }
        for (int i = 0; i < w - m_shift; ++i) {
            ladderCellRecord rec;
            const ladderCell *ci = d->cellAt(r, c + i);
            // The reused cells hold at most an element of type 0, so the record needs just 0 for
            // such an element or -1 for none.
            rec.typeCode = ci && ci->element() ? 0 : -1;
            rec.row = r;
            rec.column = c + i;
            m_snapshot << rec;
        }
        int top = r, bottom = r;
        d->blockRowRange(r, c + w - m_shift, top, bottom);
        // Kept so that undo removes the inserted cells from exactly these rows.
        m_firstRow = top;
        m_lastRow = bottom;
        for (int k = 0; k < m_shift; ++k)
            d->insertCellInRows(top, bottom, c + w - m_shift);
        for (int row = top; row <= bottom; row += 2)
            relayoutRow(row);
    } else {
        // Each cell is recorded before it loses anything. The first cell keeps its vertical links,
        // while the cells behind it lose theirs because the new element will cover them.
        for (int i = 0; i < w; ++i) {
            ladderCellRecord rec = recordOf(r, c + i);
            if (d->cellAt(r, c + i) && d->cellAt(r, c + i)->element())
                removeElement(r, c + i);
            if (i > 0)
                removeLinksPaired(r, c + i, ladderCell::LinkUp | ladderCell::LinkDown);
            m_snapshot << rec;
        }
    }
    placeElement(r, c, m_type, m_operands);
    m_view->clearCellSelection();
    m_view->tableModel()->updateCell(m_view->viewRowOfDataRow(r), c);
    // Other widths or moved cells change the spans of the table; otherwise updating the one cell
    // is enough.
    if (w0 != w || m_shift > 0 || m_shifted) {
        m_view->tableModel()->reset();
        m_view->updateSpans();
    }
    // After an element that allows others behind it, the cursor moves on to the next free place.
    // At c = 30 with w = 2 the next column would be 32, outside the table, so it stays at 30.
    const int next = continuation && c + w < ladderRow::kColumns ? c + w : c;
    m_view->setCurrentCell(r, next);
    m_view->refreshPosition();
}

void AddCommand::undo()
{
    m_view->networkChanged(m_row);
    ladderData *d = data();
    const int r = m_row, c = m_column;
    reveal(r);
    // The width of the removed element leads back to the insertion point: c + w - m_shift is the
    // column where redo inserted.
    const int w = removeElement(r, c);
    if (m_shifted) {
        for (int k = 0; k < m_shift; ++k)
            d->removeCellInRows(m_firstRow, m_lastRow, c + w - m_shift);
        for (int row = m_firstRow; row <= m_lastRow; row += 2)
            relayoutRow(row);
        for (int i = 0; i < m_snapshot.size(); ++i) {
            // The shifted cells are back in place by now; what is left to restore are the elements
            // of type 0 that the new one replaced.
            if (m_snapshot.at(i).typeCode == 0)
                placeElement(r, c + i, 0, QStringList());
        }
    } else {
        for (int i = 0; i < w && i < m_snapshot.size(); ++i) {
            const ladderCellRecord &rec = m_snapshot.at(i);
            if (rec.typeCode >= 0)
                placeElement(r, c + i, rec.typeCode, rec.operands);
            addLinksPaired(r, c + i, rec.links);
        }
    }
    repaint(r, c);
    m_view->refreshPosition();
}

// ---- DelCommand / CutCommand ----

DelCommand::DelCommand(const QList<ladderCellRecord> &positions, programTableView *view, bool cut)
    : ladderCommandBase(view)
    , m_positions(positions)
    , m_cut(cut)
{}

// Only the networks of the deleted cells change: their rows alone are counted again.
void DelCommand::announceChange()
{
    for (const ladderCellRecord &p : qAsConst(m_positions))
        m_view->networkChanged(p.row);
}

// Records and clears each position, and takes one of its vertical links along: the upward one for
// a cut, the downward one for a plain delete.
void DelCommand::redo()
{
    announceChange();
    m_snapshot.clear();
    bool wide = false;
    for (const ladderCellRecord &p : qAsConst(m_positions)) {
        const ladderCell *cell = data()->cellAt(p.row, p.column);
        if (!cell)
            continue;
        reveal(p.row);
        // Recorded before the removal. A record can already lack a link that an earlier position
        // took away at its other end; the paired restore in undo brings it back.
        m_snapshot << recordOf(p.row, p.column);
        if (cell->element() && removeElement(p.row, p.column) > 1)
            wide = true;
        if (m_cut)
            removeLinksPaired(p.row, p.column, ladderCell::LinkUp);
        else
            removeLinksPaired(p.row, p.column, ladderCell::LinkDown);
    }
    if (wide)
        m_view->updateSpans();
    m_view->viewport()->update();
    if (!m_positions.isEmpty())
        m_view->setCurrentCell(m_positions.last().row, m_positions.last().column);
    m_view->refreshPosition();
}

void DelCommand::undo()
{
    announceChange();
    if (!m_positions.isEmpty())
        reveal(m_positions.first().row);
    // All positions are cleared before any is restored. Done in one loop, clearing a later cell
    // would strip a link just given back to its neighbour.
    for (const ladderCellRecord &p : qAsConst(m_positions)) {
        if (!data()->cellAt(p.row, p.column))
            continue;
        removeElement(p.row, p.column);
        removeLinksPaired(p.row, p.column, ladderCell::LinkUp | ladderCell::LinkDown);
    }
    for (const ladderCellRecord &rec : qAsConst(m_snapshot)) {
        if (rec.typeCode >= 0)
            placeElement(rec.row, rec.column, rec.typeCode, rec.operands);
        // Deleting rows 5 and 7 removes the link between them while row 5 is handled, so the
        // record of row 7 has no LinkUp. Restoring LinkDown at row 5 sets both ends again.
        addLinksPaired(rec.row, rec.column, rec.links);
    }
    m_view->refreshRows();
    if (!m_snapshot.isEmpty())
        m_view->setCurrentCell(m_snapshot.last().row, m_snapshot.last().column);
    m_view->refreshPosition();
}

// ---- PasteCommand ----

PasteCommand::PasteCommand(const QList<ladderCellRecord> &cells, programTableView *view)
    : ladderCommandBase(view)
    , m_cells(cells)
{}

// Works in two passes: first all targets are recorded and cleared, then the cells are placed.
// Mixed, the clearing of a later target could remove a link that a pasted cell had just made.
void PasteCommand::redo()
{
    m_view->programChanged();
    ladderData *d = data();
    m_snapshot.clear();
    m_addedRows.clear();
    for (const ladderCellRecord &p : qAsConst(m_cells)) {
        const ladderCell *cell = d->cellAt(p.row, p.column);
        if (!cell || d->rowAt(p.row)->kind() != ladderRow::Grid)
            continue;
        reveal(p.row);
        m_snapshot << recordOf(p.row, p.column);
        removeElement(p.row, p.column);
        removeLinksPaired(p.row, p.column, ladderCell::LinkDown);
    }
    bool pasted = false;
    for (const ladderCellRecord &p : qAsConst(m_cells)) {
        const ladderRow *row = d->rowAt(p.row);
        if (!row || row->kind() != ladderRow::Grid || !row->cellAt(p.column))
            continue;
        pasted = true;
        if (p.typeCode >= 0)
            placeElement(p.row, p.column, p.typeCode, p.operands);
        const ladderRow *below = d->rowAt(p.row + 2);
        // Keeps a line below the pasted cell inside its network: if a header or the end of the
        // grid follows, a line is inserted and its row noted for undo.
        if (!below || below->kind() == ladderRow::Header) {
            d->insertLineAt(p.row + 2);
            m_addedRows << p.row + 2;
        }
        const ladderRow *above = d->rowAt(p.row - 1);
        const ladderCell *aboveCell = d->cellAt(p.row - 2, p.column);
        // Links are rebuilt from their lower end, and the paired call sets the upper one. A link
        // is left out in column 1, directly below a header, or where a wide element covers the
        // cell above.
        if (p.column > 1 && (p.links & ladderCell::LinkUp) && above &&
            above->kind() != ladderRow::Header && aboveCell && !aboveCell->isCovered())
            addLinksPaired(p.row, p.column, ladderCell::LinkUp);
    }
    // If no target was a grid cell, nothing changed, and the cursor stays where it was.
    if (pasted) {
        m_view->refreshRows();
        m_view->setCurrentCell(m_cells.last().row, m_cells.last().column);
        m_view->refreshPosition();
    }
}

void PasteCommand::undo()
{
    m_view->programChanged();
    ladderData *d = data();
    if (!m_cells.isEmpty())
        reveal(m_cells.first().row);
    for (const ladderCellRecord &p : qAsConst(m_cells)) {
        if (!d->cellAt(p.row, p.column) || d->rowAt(p.row)->kind() != ladderRow::Grid)
            continue;
        removeElement(p.row, p.column);
        removeLinksPaired(p.row, p.column, ladderCell::LinkUp | ladderCell::LinkDown);
    }
    for (const ladderCellRecord &rec : qAsConst(m_snapshot)) {
        if (rec.typeCode >= 0)
            placeElement(rec.row, rec.column, rec.typeCode, rec.operands);
        addLinksPaired(rec.row, rec.column, rec.links);
    }
    // Added lines go in reverse order of their insertion, so each stored row number still fits the
    // grid at the moment it is used.
    for (int k = m_addedRows.size() - 1; k >= 0; --k)
        d->deleteLineAt(m_addedRows.at(k));
    m_addedRows.clear();
    if (!m_snapshot.isEmpty())
        repaint(m_snapshot.first().row, m_snapshot.first().column);
    else
        m_view->refreshRows();
    m_view->refreshPosition();
}

// ---- rows ----

AddRowCommand::AddRowCommand(int row, int column, programTableView *view)
    : ladderCommandBase(view)
    , m_row(row)
    , m_column(column)
{}

// Inserts a line at the cursor row, opening collapsed networks first and carrying on vertical
// lines that cross the new line.
void AddRowCommand::redo()
{
    m_view->networkChanged(m_row);
    ladderData *d = data();
    // The network of a header the cursor is on, and the one the new line lands in, are
    // shown: the cursor goes to the new line.
    m_expanded.clear();
    int above = m_row - 1;
    while (above >= 0 && d->rowAt(above) && d->rowAt(above)->kind() != ladderRow::Header)
        --above;
    for (const int header : {m_row, above}) {
        ladderRow *r = d->rowAt(header);
        if (!r || r->kind() != ladderRow::Header || !r->isCollapsed() ||
            m_expanded.contains(r->networkNumber()))
            continue;
        // Remembered by network number, not by row, since inserting the line moves the headers
        // further down.
        m_expanded << r->networkNumber();
        r->setCollapsed(false);
        d->setNetworkVisible(r->networkNumber(), true);
    }
    d->insertLineAt(m_row);
    // The old line now starts at m_row + 2. Where it has a link upwards, the new line gets both
    // bits, so the vertical line runs through it; the cells above and below already hold their own
    // ends.
    for (int col = 1; col < ladderRow::kColumns; ++col) {
        const ladderCell *moved = d->cellAt(m_row + 2, col);
        if (moved && d->rowAt(m_row + 2)->kind() == ladderRow::Grid &&
            (moved->links() & ladderCell::LinkUp))
            d->cellAt(m_row, col)->setLinks(ladderCell::LinkUp | ladderCell::LinkDown);
    }
    m_view->refreshRows();
    if (m_row + 1 >= d->rowCount() - 1)
        m_view->scrollToEnd();
    m_view->setCurrentCell(m_row, m_column);
}

void AddRowCommand::undo()
{
    m_view->networkChanged(m_row);
    ladderData *d = data();
    d->deleteLineAt(m_row);
    for (const int number : qAsConst(m_expanded))
        collapse(number);
    repaint(m_row, m_column);
}

// Of rows, the first entry and the number of entries are used: that many neighbouring lines are
// deleted from the first one on.
DelRowCommand::DelRowCommand(int row, int column, const QList<int> &rows, programTableView *view)
    : ladderCommandBase(view)
    , m_row(row)
    , m_column(column)
    , m_rows(rows)
{}

void DelRowCommand::redo()
{
    m_view->networkChanged(m_rows.isEmpty() ? -1 : m_rows.first());
    ladderData *d = data();
    m_snapshot.clear();
    if (m_rows.isEmpty())
        return;
    // Stays the same through the loop, because after each deletion the next line has moved up to
    // r0. Meeting a header ends the loop early.
    int r0 = m_rows.first();
    for (int k = 0; k < m_rows.size(); ++k) {
        const ladderRow *row = d->rowAt(r0);
        if (!row || row->kind() != ladderRow::Grid)
            break;
        reveal(r0);
        QList<ladderCellRecord> records;
        for (int col = 1; col < ladderRow::kColumns; ++col) {
            records << recordOf(r0, col);
            const int bits = d->cellAt(r0, col)->links();
            // A vertical line that runs through the deleted line must survive. With links between
            // rows 5, 7 and 9, deleting 7 leaves LinkDown at 5 and LinkUp at 9, which then meet.
            // If the line started or ended at 7, the neighbour's loose end is removed.
            if (bits & ladderCell::LinkDown) {
                const ladderCell *above = d->cellAt(partnerRow(r0, true), col);
                if (!(above && (above->links() & ladderCell::LinkDown)))
                    if (ladderCell *below = d->cellAt(partnerRow(r0, false), col))
                        below->removeLink(ladderCell::LinkUp);
            }
            if (bits & ladderCell::LinkUp) {
                const ladderCell *below = d->cellAt(partnerRow(r0, false), col);
                if (!(below && (below->links() & ladderCell::LinkUp)))
                    if (ladderCell *above = d->cellAt(partnerRow(r0, true), col))
                        above->removeLink(ladderCell::LinkDown);
            }
        }
        m_snapshot << records;
        d->deleteLineAt(r0);
    }
    // The cursor row may have vanished with the last lines; step back by a whole line, or by one
    // row if a header is now last.
    if (m_row >= d->rowCount() && d->rowCount() > 0) {
        const ladderRow *last = d->rowAt(d->rowCount() - 1);
        r0 -= last->kind() == ladderRow::Grid ? 2 : 1;
    }
    repaint(std::max(0, r0), m_column);
}

void DelRowCommand::undo()
{
    m_view->networkChanged(m_rows.isEmpty() ? -1 : m_rows.first());
    ladderData *d = data();
    if (m_rows.isEmpty())
        return;
    const int r0 = m_rows.first();
    // Lines return last first, all at r0: with A and B deleted, B is inserted, then A pushes it
    // down to r0 + 2. The paired links of A also restore the end that B lost when A was deleted.
    while (!m_snapshot.isEmpty()) {
        const QList<ladderCellRecord> records = m_snapshot.takeLast();
        d->insertLineAt(r0);
        for (const ladderCellRecord &rec : records) {
            if (rec.typeCode >= 0)
                placeElement(r0, rec.column, rec.typeCode, rec.operands);
            addLinksPaired(r0, rec.column, rec.links);
        }
    }
    repaint(m_row, m_column);
}

// ---- columns ----

AddColumnCommand::AddColumnCommand(int firstRow, int lastRow, int column, programTableView *view)
    : ladderCommandBase(view)
    , m_firstRow(firstRow)
    , m_lastRow(lastRow)
    , m_cursorRow(lastRow)
    , m_column(column)
{}

// Widens the rows to the top of the first row's block and the bottom of the last row's, then
// inserts a cell in them. The widened range stays in the fields, so undo works on the same rows,
// while m_cursorRow keeps the row for the cursor.
void AddColumnCommand::redo()
{
    m_view->programChanged();
    ladderData *d = data();
    int top1 = m_firstRow, bottom1 = m_firstRow, top2 = m_lastRow, bottom2 = m_lastRow;
    d->blockRowRange(m_firstRow, m_column, top1, bottom1);
    d->blockRowRange(m_lastRow, m_column, top2, bottom2);
    m_firstRow = std::min(m_firstRow, top1);
    m_lastRow = std::max(m_lastRow, bottom2);
    d->insertCellInRows(m_firstRow, m_lastRow, m_column);
    repaint(m_cursorRow, m_column);
}

void AddColumnCommand::undo()
{
    m_view->programChanged();
    data()->removeCellInRows(m_firstRow, m_lastRow, m_column);
    // The cells have moved back to the left, so the covered marks of each line are worked out
    // anew.
    for (int r = m_firstRow; r <= m_lastRow; r += 2)
        relayoutRow(r);
    repaint(m_cursorRow, m_column);
}

// The first entry of columns and their number are used: redo removes at the first column that many
// times.
DelColumnCommand::DelColumnCommand(int row, int column, const QList<int> &columns,
                                   programTableView *view)
    : ladderCommandBase(view)
    , m_row(row)
    , m_column(column)
    , m_columns(columns)
{}

void DelColumnCommand::redo()
{
    m_view->programChanged();
    ladderData *d = data();
    m_snapshot.clear();
    if (m_columns.isEmpty())
        return;
    const int c0 = m_columns.first();
    // Taken once, because removing columns does not change the rows.
    const QList<int> tops = lineTopsOfNetwork(m_row);
    for (int k = 0; k < m_columns.size(); ++k) {
        QList<ladderCellRecord> records;
        for (int top : tops) {
            // Where a wide element covers c0, the next uncovered cell to the right is recorded
            // instead, together with its own column. An element of width 2 at column 4 with c0 = 5
            // gives a record for column 6.
            int col = c0;
            while (col < ladderRow::kColumns && d->cellAt(top, col)->isCovered())
                ++col;
            ladderCellRecord rec =
                col < ladderRow::kColumns ? recordOf(top, col) : recordOf(top, c0);
            // No uncovered cell is left to the right, so the record keeps the position and links
            // of c0 but no element.
            if (col >= ladderRow::kColumns) {
                rec.typeCode = -1;
                rec.operands.clear();
            }
            records << rec;
        }
        m_snapshot << records;
        d->removeColumn(m_row, c0);
        for (int top : tops)
            relayoutRow(top);
    }
    repaint(m_row, c0);
}

void DelColumnCommand::undo()
{
    m_view->programChanged();
    ladderData *d = data();
    if (m_columns.isEmpty())
        return;
    const int c0 = m_columns.first();
    const QList<int> tops = lineTopsOfNetwork(m_row);
    // The column removed last comes back first. Elements go to the column in their record, which
    // can lie to the right of c0.
    while (!m_snapshot.isEmpty()) {
        const QList<ladderCellRecord> records = m_snapshot.takeLast();
        d->insertColumn(m_row, c0);
        for (int i = 0; i < records.size() && i < tops.size(); ++i) {
            const ladderCellRecord &rec = records.at(i);
            ladderCell *cell = d->cellAt(tops.at(i), rec.column);
            if (!cell)
                break;
            if (rec.typeCode >= 0)
                placeElement(tops.at(i), rec.column, rec.typeCode, rec.operands);
            // The plain call is enough here: each line of the network has its own record with its
            // own end of a link.
            cell->addLinks(rec.links);
        }
        for (int top : tops)
            relayoutRow(top);
    }
    repaint(m_row, m_column);
}

// ---- networks ----

AddNetWorkCommand::AddNetWorkCommand(int number, programTableView *view)
    : ladderCommandBase(view)
    , m_number(number + 1)
{}

// m_number is one more than the number handed to the constructor, so the new network goes in
// behind that one. The header row is kept for the cursor in undo.
void AddNetWorkCommand::redo()
{
    m_view->programChanged();
    m_headerRow = data()->insertNetwork(m_number);
    m_view->refreshRows();
    if (m_headerRow + 1 >= data()->rowCount() - 1)
        m_view->scrollToEnd();
    m_view->setCurrentCell(m_headerRow, 1);
}

void AddNetWorkCommand::undo()
{
    m_view->programChanged();
    data()->deleteNetwork(m_number);
    repaint(std::min(m_headerRow, data()->rowCount() - 1), 1);
}

DelNetWorkCommand::DelNetWorkCommand(int number, programTableView *view)
    : ladderCommandBase(view)
    , m_number(number)
{}

void DelNetWorkCommand::redo()
{
    m_view->programChanged();
    QList<ladderNetworkRecord> records;
    data()->snapshotNetworks(m_number, m_number, records);
    // Emptied before the early return: a row count of 0 tells undo that nothing was deleted.
    m_note.clear();
    m_rowCount = 0;
    m_cells.clear();
    if (records.isEmpty())
        return;
    // Asked before the deletion, as the header that holds this state disappears with its network.
    m_collapsed = isCollapsed(m_number);
    m_note = records.first().note;
    m_rowCount = records.first().rowCount;
    m_headerRow = records.first().headerRow;
    m_cells = records.first().cells;
    const int row = data()->deleteNetwork(m_number);
    repaint(std::max(0, row), 1);
}

void DelNetWorkCommand::undo()
{
    m_view->programChanged();
    if (m_rowCount <= 0)
        return;
    ladderData *d = data();
    const int header = d->insertNetworkOfRows(m_number, m_rowCount);
    d->rowAt(header)->setNote(m_note);
    // The stored cells carry their old row numbers. If the header was at 10 and now lands at 12, a
    // cell from row 11 goes to row 13.
    const int offset = header - m_headerRow;
    for (const ladderCellRecord &rec : qAsConst(m_cells)) {
        if (ladderCell *cell = d->cellAt(rec.row + offset, rec.column))
            cell->addLinks(rec.links);
        if (rec.typeCode >= 0)
            placeElement(rec.row + offset, rec.column, rec.typeCode, rec.operands);
    }
    if (m_collapsed)
        collapse(m_number);
    m_view->refreshRows();
    if (header + 1 >= d->rowCount() - 1)
        m_view->scrollToEnd();
    m_view->setCurrentCell(header, 1);
}

namespace {

// Inserts network number with the record's rows, note and cells; returns its header.
int insertRecord(ladderData *d, int number, const ladderNetworkRecord &rec,
                 const std::function<void(int, int, int, const QStringList &)> &place)
{
    // At least one row, because a network cannot do without its header.
    const int header = d->insertNetworkOfRows(number, std::max(1, rec.rowCount));
    d->rowAt(header)->setNote(rec.note);
    const int offset = header - rec.headerRow;
    for (const ladderCellRecord &c : rec.cells) {
        const int row = c.row + offset;
        const ladderRow *r = d->rowAt(row);
        // Cells that would land outside the new network are dropped. With the header at 20 and 5
        // rows, rows 21 to 24 are accepted, so a wrong record cannot write into a neighbouring
        // network.
        if (!r || r->kind() != ladderRow::Grid || row <= header || row >= header + rec.rowCount)
            continue;
        d->cellAt(row, c.column)->addLinks(c.links);
        if (c.typeCode >= 0)
            place(row, c.column, c.typeCode, c.operands);
    }
    return header;
}

} // namespace

DelSomeNetWorkCommand::DelSomeNetWorkCommand(int first, int last, programTableView *view)
    : ladderCommandBase(view)
    , m_first(first)
    , m_last(last)
{}

// Stores the networks from m_first to m_last, both included, and which of them were collapsed,
// before deleting them in one go. Record k belongs to network m_first + k, and undo numbers them
// the same way.
void DelSomeNetWorkCommand::redo()
{
    m_view->programChanged();
    m_snapshot.clear();
    data()->snapshotNetworks(m_first, m_last, m_snapshot);
    m_collapsed.clear();
    for (int k = 0; k < m_snapshot.size(); ++k)
        if (isCollapsed(m_first + k))
            m_collapsed << m_first + k;
    const int row = data()->deleteNetworks(m_first, m_last);
    repaint(std::max(0, row), 1);
}

void DelSomeNetWorkCommand::undo()
{
    m_view->programChanged();
    ladderData *d = data();
    int header = 0;
    const auto place = [this](int r, int c, int t, const QStringList &ops) {
        placeElement(r, c, t, ops);
    };
    // Goes upwards, so that the networks before number m_first + k are in place when it is
    // inserted. header ends up at the last one, where the cursor goes.
    for (int k = 0; k < m_snapshot.size(); ++k)
        header = insertRecord(d, m_first + k, m_snapshot.at(k), place);
    for (const int number : qAsConst(m_collapsed))
        collapse(number);
    m_view->refreshRows();
    if (header + 1 >= d->rowCount() - 1)
        m_view->scrollToEnd();
    m_view->setCurrentCell(header, 1);
}

PasteSomeNetworkCommand::PasteSomeNetworkCommand(int position,
                                                 const QList<ladderNetworkRecord> &networks,
                                                 programTableView *view)
    : ladderCommandBase(view)
    , m_position(position)
    , m_networks(networks)
{}

// Inserts the networks one after the other from m_position on. The row numbers in the records come
// from where they were copied; insertRecord converts them to the new place, so the records can be
// used again for a later redo.
void PasteSomeNetworkCommand::redo()
{
    m_view->programChanged();
    ladderData *d = data();
    int header = 0;
    const auto place = [this](int r, int c, int t, const QStringList &ops) {
        placeElement(r, c, t, ops);
    };
    for (int k = 0; k < m_networks.size(); ++k)
        header = insertRecord(d, m_position + k, m_networks.at(k), place);
    m_view->refreshRows();
    if (header + 1 >= d->rowCount() - 1)
        m_view->scrollToEnd();
    m_view->setCurrentCell(header, 1);
}

void PasteSomeNetworkCommand::undo()
{
    m_view->programChanged();
    // Without networks the range would end before it starts, so nothing may be deleted.
    if (m_networks.isEmpty())
        return;
    const int row = data()->deleteNetworks(m_position, m_position + m_networks.size() - 1);
    repaint(std::max(0, row), 1);
}

NetworkAnnotationCommand::NetworkAnnotationCommand(int headerRow, const QString &note,
                                                   programTableView *view)
    : ladderCommandBase(view)
    , m_newNote(note)
    , m_headerRow(headerRow)
{}

// Swaps the note on the header row. The rows stay as they are, so one cell is updated, and
// updateCell ignores a header whose view row is -1.
void NetworkAnnotationCommand::redo()
{
    ladderRow *row = data()->rowAt(m_headerRow);
    if (!row || row->kind() != ladderRow::Header)
        return;
    m_oldNote = row->note();
    row->setNote(m_newNote);
    m_view->tableModel()->updateCell(m_view->viewRowOfDataRow(m_headerRow), 2);
}

void NetworkAnnotationCommand::undo()
{
    ladderRow *row = data()->rowAt(m_headerRow);
    if (!row || row->kind() != ladderRow::Header)
        return;
    row->setNote(m_oldNote);
    m_view->tableModel()->updateCell(m_view->viewRowOfDataRow(m_headerRow), 2);
}

// ---- vertical lines ----

AddLetfVerLine::AddLetfVerLine(int row, int column, programTableView *view)
    : ladderCommandBase(view)
    , m_row(row)
    , m_column(column)
{}

void AddLetfVerLine::redo()
{
    m_view->programChanged();
    ladderData *d = data();
    const ladderRow *below = d->rowAt(m_row + 2);
    m_addedRow = false;
    // A downward link needs a line to end in. Before a header or the end of the grid, one is
    // inserted first; otherwise the link would have no partner.
    if (!below || below->kind() == ladderRow::Header) {
        d->insertLineAt(m_row + 2);
        m_addedRow = true;
    }
    addLinksPaired(m_row, m_column, ladderCell::LinkDown);
    m_view->refreshRows();
    if (m_row + 3 >= d->rowCount() - 1)
        m_view->scrollToEnd();
    m_view->setCurrentCell(m_row + 2, m_column);
}

void AddLetfVerLine::undo()
{
    m_view->programChanged();
    reveal(m_row);
    // The link goes while the lower line still exists, so both ends are cleared. That line is then
    // deleted if redo had added it.
    removeLinksPaired(m_row, m_column, ladderCell::LinkDown);
    if (m_addedRow)
        data()->deleteLineAt(m_row + 2);
    repaint(m_row, m_column);
}

DelLetfVerLine::DelLetfVerLine(const QList<QPair<int, int>> &positions, programTableView *view)
    : ladderCommandBase(view)
    , m_positions(positions)
{}

void DelLetfVerLine::redo()
{
    m_view->programChanged();
    // All bits are read before any link is removed. Removing the link at one position also clears
    // LinkUp two rows below, and that cell may be in the list as well.
    m_bits.clear();
    for (const auto &p : qAsConst(m_positions)) {
        const ladderCell *cell = data()->cellAt(p.first, p.second);
        m_bits << (cell ? cell->links() : 0);
    }
    for (const auto &p : qAsConst(m_positions))
        removeLinksPaired(p.first, p.second, ladderCell::LinkDown);
    m_view->refreshRows();
    if (!m_positions.isEmpty())
        m_view->setCurrentCell(m_positions.last().first, m_positions.last().second);
}

void DelLetfVerLine::undo()
{
    m_view->programChanged();
    if (m_positions.isEmpty())
        return;
    reveal(m_positions.first().first);
    // Every restored bit gets its partner back, so both ends stay paired.
    for (int i = 0; i < m_positions.size() && i < m_bits.size(); ++i) {
        const auto &p = m_positions.at(i);
        if (ladderCell *cell = data()->cellAt(p.first, p.second)) {
            cell->setLinks(m_bits.at(i));
            addLinksPaired(p.first, p.second, m_bits.at(i));
        }
    }
    m_view->refreshRows();
    m_view->setCurrentCell(m_positions.last().first, m_positions.last().second);
}

// ---- records after a rename of the programs

void ladderCommandBase::renameRecords(QList<ladderCellRecord> &records, const OperandRename &rename)
{
    // Without this, a later undo or redo would bring elements back with the old names in their
    // operands.
    for (ladderCellRecord &r : records)
        renameElementOperands(r.typeCode, r.operands, rename);
}

void ladderCommandBase::renameRecords(QList<QList<ladderCellRecord>> &records,
                                      const OperandRename &rename)
{
    for (QList<ladderCellRecord> &list : records)
        renameRecords(list, rename);
}

void ladderCommandBase::renameRecords(QList<ladderNetworkRecord> &records,
                                      const OperandRename &rename)
{
    for (ladderNetworkRecord &n : records)
        renameRecords(n.cells, rename);
}

// Both directions are covered: redo creates the element from m_operands, and undo restores the
// replaced ones from m_snapshot.
void AddCommand::renameOperands(const OperandRename &rename)
{
    renameElementOperands(m_type, m_operands, rename);
    renameRecords(m_snapshot, rename);
}

void DelCommand::renameOperands(const OperandRename &rename)
{
    renameRecords(m_snapshot, rename);
}

// m_cells feeds the next redo and m_snapshot the next undo, so the new names must reach both.
void PasteCommand::renameOperands(const OperandRename &rename)
{
    renameRecords(m_cells, rename);
    renameRecords(m_snapshot, rename);
}

void DelRowCommand::renameOperands(const OperandRename &rename)
{
    renameRecords(m_snapshot, rename);
}

void DelColumnCommand::renameOperands(const OperandRename &rename)
{
    renameRecords(m_snapshot, rename);
}

void DelNetWorkCommand::renameOperands(const OperandRename &rename)
{
    renameRecords(m_cells, rename);
}

void DelSomeNetWorkCommand::renameOperands(const OperandRename &rename)
{
    renameRecords(m_snapshot, rename);
}

// These are the networks redo inserts again; undo needs no operands because it just deletes them.
void PasteSomeNetworkCommand::renameOperands(const OperandRename &rename)
{
    renameRecords(m_networks, rename);
}

// ---- rebuild ----

RebuildCommand::RebuildCommand(std::shared_ptr<ladderData> shown, programTableView *view)
    : ladderCommandBase(view)
    , m_other(std::move(shown))
{}

// Exchanges the live grid with the one held aside, so the same step serves undo and redo. The live
// content is saved before it is overwritten, and the live ladderData object itself stays while its
// content is replaced.
void RebuildCommand::swapGrids()
{
    auto now = std::make_shared<ladderData>();
    now->copyFrom(*data());
    data()->copyFrom(*m_other);
    m_other = std::move(now);
    m_view->programChanged();
    m_view->refreshRows();
    m_view->setCurrentCell(1, 1);
}

void RebuildCommand::redo()
{
    // Pushed once the rebuild stands.
    if (m_done) {
        // Used up by the first call, when the grid already shows the rebuilt state; swapping then
        // would put the old grid back. Later calls do swap.
        m_done = false;
        return;
    }
    swapGrids();
}

void RebuildCommand::undo()
{
    swapGrids();
}

// Renames in the grid held aside; the one on screen is not touched here.
void RebuildCommand::renameOperands(const OperandRename &rename)
{
    if (m_other)
        renameGridOperands(*m_other, rename);
}

// Renames the operands of the elements in the grid rows and tells whether any changed. Elements of
// type 0 or without a definition are skipped, as the mnemonic is needed to treat the operands.
bool renameGridOperands(ladderData &grid, const OperandRename &rename)
{
    bool changed = false;
    for (ladderRow *row : grid.rows()) {
        if (row->kind() != ladderRow::Grid)
            continue;
        for (int c = 1; c < ladderRow::kColumns; ++c) {
            instructionBaseClass *e = row->cell(c)->element();
            if (!e || e->typeCode() == 0 || !e->definition())
                continue;
            // Works on its own list and hands it back to the element only if the rename changed
            // something.
            QStringList ops = e->operands();
            if (!renameOperandList(e->definition()->mnemonic(), ops, rename))
                continue;
            e->setOperands(ops);
            changed = true;
        }
    }
    return changed;
}
