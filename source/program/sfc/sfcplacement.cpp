// The placement rules of the step chart: how a symbol goes into a cell, what it does to
// the branch lines around it, and the number bookkeeping that follows every change.
#include "sfcchart.h"

namespace {

// The family (4, 7, 10, 13) of a branch-line kind; 0 for any other kind.
int familyOf(int kind)
{
    if (kind < ParallelDivergenceLeft || kind > SelectionConvergenceEnd)
        return 0;
    // Integer division drops the offset inside the family: with ParallelDivergenceLeft at 4, kind
    // 8 gives 4 + 4 / 3 * 3 = 7, so 7, 8 and 9 all map to 7.
    return ParallelDivergenceLeft + (kind - ParallelDivergenceLeft) / 3 * 3;
}

bool isStart(int kind)
{
    // The zero test matters: kinds outside the branch lines have family 0, so without it kind 0
    // would pass as a start, and in the two tests below kind 1 as a middle and kind 2 as an end.
    return familyOf(kind) != 0 && kind == familyOf(kind);
}

bool isMiddle(int kind)
{
    return familyOf(kind) != 0 && kind == familyOf(kind) + 1;
}

bool isEnd(int kind)
{
    return familyOf(kind) != 0 && kind == familyOf(kind) + 2;
}

} // namespace

// A negative search result means that no number is free, and 999 is returned instead.
// placeSymbol() refuses that number for a transition, so a full block gets no new one.
int SfcChart::firstFreeNumber(int kind, int row) const
{
    if (kind == Transition) {
        const int n = firstFreeTransition();
        return n < 0 ? 999 : n;
    }
    const int n = firstFreeStep(row == 0);
    return n < 0 ? 999 : n;
}

// Empties a cell without releasing its number, so the caller must first have released it or handed
// it to another cell. The monitor state is written back and outlasts the emptying.
void SfcChart::clearRaw(int row, int column)
{
    if (SFCChartCell *cell = cellAt(row, column)) {
        const int monitor = cell->monitorState();
        cell->clear();
        cell->setMonitorState(monitor);
    }
}

// The number travels with the cell: only what the target held is released, and the source is
// emptied raw, so the moved number stays claimed throughout. The two positions must differ, as the
// source is emptied after the copy.
void SfcChart::moveCell(int fromRow, int fromColumn, int toRow, int toColumn)
{
    SFCChartCell *from = cellAt(fromRow, fromColumn);
    SFCChartCell *to = cellAt(toRow, toColumn);
    if (!from || !to)
        return;
    release(*to);
    to->setNumber(from->number());
    to->setKind(from->kind());
    to->setLines(from->lines());
    to->setResetJump(from->resetJump());
    to->setNote(from->note());
    clearRaw(fromRow, fromColumn);
    m_touched = QPoint(fromColumn, fromRow);
    m_stepCacheValid = false;
}

// A line's cells hold no numbers; a numbered cell the erasing passes over releases its
// number, so the tables keep matching the cells.
void SfcChart::eraseBranchLine(int row, int column)
{
    if (row < 0 || row >= rowCount() || column >= sfc::kColumns - 1)
        return;
    const int k = kindAt(row, column);
    const auto erase = [this, row](int c) {
        if (SFCChartCell *cell = cellAt(row, c)) {
            if (cell->kind() == Step || cell->kind() == Transition)
                m_touched = QPoint(c, row);
            release(*cell);
            clearRaw(row, c);
        }
    };
    // Stops after the line's end; with no end on the way it empties the row up to its edge. The
    // kind is read before erase(), which wipes it.
    const auto clearRight = [this, row, &erase](int from) {
        for (int c = from; c < sfc::kColumns; ++c) {
            const int kind = kindAt(row, c);
            erase(c);
            if (isEnd(kind))
                break;
        }
    };
    const auto clearLeft = [this, row, &erase](int from) {
        for (int c = from; c >= 0; --c) {
            const int kind = kindAt(row, c);
            erase(c);
            if (isStart(kind))
                break;
        }
    };
    // The whole line goes, whichever cell is hit: with a start in column 2, a middle in 3 and an
    // end in 4, column 3 erases itself, then 4, then 2. A start one column to the right counts as
    // a hit too.
    if (isStart(k) || isStart(kindAt(row, column + 1))) {
        erase(column);
        clearRight(column + 1);
    } else if (isEnd(k)) {
        erase(column);
        clearLeft(column - 1);
    } else if (isMiddle(k)) {
        erase(column);
        clearRight(column + 1);
        clearLeft(column - 1);
    }
}

// Of each three rows the first holds steps and the other two share the lines: parallel divergences
// and selection convergences lie in the lower, the other two families in the upper. A parallel
// divergence asked for at row 4 has lineRow 5: a line in row 4 is erased, one in row 5 only if its
// family differs, so a line of the same family can be extended.
void SfcChart::clearBranchConflicts(int kind, int row, int column)
{
    const int k = familyOf(kind);
    const int rowKind = row % 3;
    int lineRow = row;
    if (k == ParallelDivergenceLeft || k == SelectionConvergenceLeft) {
        if (rowKind == 1)
            lineRow = row + 1;
        eraseBranchLine(lineRow - 1, column);
    } else {
        if (rowKind == 2)
            lineRow = row - 1;
        eraseBranchLine(lineRow + 1, column);
    }
    if (familyOf(kindAt(lineRow, column)) != k)
        eraseBranchLine(lineRow, column);
}

// Conflicting lines are cleared and transitions moved before the cell itself is written, and the
// row and kind written (placeRow, placeKind) can differ from those asked for. A refusal is silent:
// the method just returns.
void SfcChart::placeSymbol(int row, int column, int kind, int number, bool resetJump,
                           const QString &note)
{
    SFCChartCell *target = cellAt(row, column);
    if (!target)
        return;
    if (row == 0 && !(column == 0 && kind == Step))
        return;
    // Numbers outside their tables are refused (a full block offers TR 999).
    if ((kind == Transition && (number < 0 || number >= sfc::kTransitionNumbers)) ||
        ((kind == Step || kind == Jump) && (number < 0 || number >= sfc::kStepNumbers)))
        return;
    m_stepCacheValid = false;
    const int oldKind = target->kind();
    const int oldNumber = target->number();
    // The number is already claimed by this cell, so releasing and claiming are skipped.
    if (kind == oldKind && number == oldNumber) {
        if (kind == Jump)
            target->setResetJump(resetJump);
        target->setNote(note);
        return;
    }
    const int rowKind = row % 3;
    int placeRow = row;
    int placeKind = kind;
    if (isStart(kind)) {
        const int k = kind;
        const int m = k + 1;
        const bool lowerLine = k == ParallelDivergenceLeft || k == SelectionConvergenceLeft;
        // A line asked for in the wrong row of the pair goes to the partner row: a selection
        // divergence at row 5 is drawn in row 4, a parallel divergence at row 4 in row 5.
        int lineRow = row;
        if (lowerLine && rowKind == 1)
            lineRow = row + 1;
        else if (!lowerLine && rowKind == 2)
            lineRow = row - 1;
        // The row to which a transition can make way for the line. In a step row there is no
        // partner, and -1 turns the moves below off.
        int otherRow = -1;
        if (rowKind != 0) {
            if (lineRow % 3 == 1)
                otherRow = lineRow + 1;
            else
                otherRow = lineRow - 1;
        }
        if (oldKind == m)
            return;
        if (lineRow != row && (kindAt(lineRow, column) == k || kindAt(lineRow, column) == m))
            return;
        clearBranchConflicts(k, row, column);
        const bool parallel = k == ParallelDivergenceLeft || k == ParallelConvergenceLeft;
        if (column + 1 >= sfc::kColumns && parallel)
            return;
        // A parallel line is refused when a transition stands in its right column; a selection
        // line pushes the transitions of both columns into the other row.
        if (parallel) {
            if (kindAt(lineRow, column + 1) == Transition ||
                (otherRow >= 0 && kindAt(otherRow, column + 1) == Transition))
                return;
            if (otherRow >= 0 && kindAt(lineRow, column) == Transition)
                moveCell(lineRow, column, otherRow, column);
        } else {
            if (otherRow >= 0 && kindAt(lineRow, column) == Transition)
                moveCell(lineRow, column, otherRow, column);
            if (column + 1 >= sfc::kColumns)
                return;
            if (otherRow >= 0 && kindAt(lineRow, column + 1) == Transition)
                moveCell(lineRow, column + 1, otherRow, column + 1);
        }
        SFCChartCell *right = cellAt(lineRow, column + 1);
        if (!right)
            return;
        // A line that starts in the next column is joined: its start turns into a middle.
        // Otherwise the next column gets the end, since a line spans at least two cells.
        if (right->kind() == k) {
            right->setKind(m);
        } else {
            release(*right);
            right->clear();
            right->setKind(k + 2);
            right->setNumber(number);
        }
        // Extending to the right: for a line with its start in column 2 and its end in 3, placing
        // at 3 has just made column 4 the end; column 3 was k + 2 and becomes m, so the line runs
        // from 2 to 4.
        const int lineOld = kindAt(lineRow, column);
        placeKind = (lineOld == k + 2 || kindAt(lineRow, column - 1) == k) ? m : k;
        placeRow = lineRow;
    } else if (kind == Transition) {
        // A row pair holds one transition, so a second one is refused. One in the upper row gets a
        // vertical line in the empty cell below it, which carries the path on to the next step
        // row.
        if (rowKind == 1) {
            if (kindAt(row + 1, column) == Transition)
                return;
            if (row + 1 < rowCount() && kindAt(row + 1, column) == Empty)
                placeSymbol(row + 1, column, VerticalLine, 1, false, QString());
        } else if (rowKind == 2 && kindAt(row - 1, column) == Transition) {
            return;
        }
    }
    if (kind == Transition || kind == VerticalLine) {
        const int left = kindAt(row, column - 1);
        // The new symbol cuts the line on its left: a middle there becomes the end, while a start
        // would be left as a line of one cell and is deleted.
        if (isMiddle(left)) {
            cellAt(row, column - 1)->setKind(familyOf(left) + 2);
        } else if (isStart(left)) {
            deleteCell(row, column - 1);
        }
    } else if (isMiddle(kind) || isEnd(kind)) {
        clearBranchConflicts(kind, row, column);
    }
    SFCChartCell *cell = cellAt(placeRow, column);
    if (!cell)
        return;
    // Read afresh instead of using oldKind, because the clearing and moving above, or the change
    // to the partner row, may give this cell other contents.
    const int before = cell->kind();
    const int beforeNumber = cell->number();
    // A transition moved out of the way (or kept while the line went to the partner
    // row) keeps its number: only what this cell held is released.
    if (before != placeKind || beforeNumber != number)
        release(*cell);
    // Lines are kept when the old or the new kind is a step or transition, so renumbering one does
    // not lose its instructions.
    if (before != Step && before != Transition && placeKind != Step && placeKind != Transition)
        cell->lines().clear();
    cell->setKind(placeKind);
    cell->setNumber(number);
    cell->setResetJump(placeKind == Jump && resetJump);
    cell->setNote(placeKind == Step ? note : QString());
    if (before != placeKind || beforeNumber != number)
        claim(*cell);
}

void SfcChart::deleteCell(int row, int column)
{
    SFCChartCell *cell = cellAt(row, column);
    if (!cell)
        return;
    m_stepCacheValid = false;
    // The first cell cannot be removed: it loses its lines but keeps its kind and number.
    if (row == 0 && column == 0) {
        cell->lines().clear();
        return;
    }
    const int k = cell->kind();
    if (k == Step || k == Transition || k == VerticalLine || k == Jump) {
        if (k == Step || k == Transition)
            m_touched = QPoint(column, row);
        release(*cell);
        clearRaw(row, column);
        return;
    }
    // The rest of the line: an end goes, a middle begins the line on the right; other
    // symbols beside the line stay.
    SFCChartCell *right = cellAt(row, column + 1);
    const int family = familyOf(k);
    // In a line over columns 2 to 5, deleting 3 leaves two lines, 2 to 3 and 4 to 5: column 3
    // becomes an end and 4 a start. Deleting the start of a two-cell line takes the end along, so
    // no single cell remains.
    if (isStart(k) || isMiddle(k)) {
        if (isStart(k))
            clearRaw(row, column);
        else
            cell->setKind(family + 2);
        if (right && right->kind() == family + 2)
            clearRaw(row, column + 1);
        else if (right && right->kind() == family + 1)
            right->setKind(family);
    }
}

// Empty cells are recorded as well, so restore() also empties cells filled since. The range is
// clipped to the chart, and one wholly outside gives an empty list.
QList<SFCCellSnapshot> SfcChart::snapshotRows(int first, int last) const
{
    QList<SFCCellSnapshot> out;
    for (int r = qMax(0, first); r <= qMin(last, rowCount() - 1); ++r)
        for (int c = 0; c < sfc::kColumns; ++c) {
            const SFCChartCell *cell = cellAt(r, c);
            SFCCellSnapshot s;
            s.number = cell->number();
            s.kind = cell->kind();
            s.column = c;
            s.row = r;
            s.lines = cell->lines();
            s.resetJump = cell->resetJump() != 0;
            s.note = cell->note();
            out << s;
        }
    return out;
}

// Two passes: a number may move between cells of the rows (a transition moved out of a
// line's way), so every cell lets go of its number before any takes one back.
void SfcChart::restore(const QList<SFCCellSnapshot> &cells)
{
    for (const SFCCellSnapshot &s : cells) {
        SFCChartCell *cell = cellAt(s.row, s.column);
        if (!cell)
            continue;
        if (cell->number() != s.number && (cell->kind() == Step || cell->kind() == Transition))
            m_touched = QPoint(s.column, s.row);
        release(*cell);
    }
    for (const SFCCellSnapshot &s : cells) {
        SFCChartCell *cell = cellAt(s.row, s.column);
        if (!cell)
            continue;
        // Number and kind must be in the cell before claim(), which is handed nothing else.
        cell->setNumber(s.number);
        cell->setKind(s.kind);
        cell->setResetJump(s.resetJump);
        cell->setNote(s.note);
        cell->setLines(s.lines);
        claim(*cell);
    }
    m_stepCacheValid = false;
}
