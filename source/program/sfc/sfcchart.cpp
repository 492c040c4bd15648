/*
 * Holds the grid of one SFC chart and keeps the usage counts of step, jump and transition numbers
 * in line with its cells. placeCell and clearCell give back the old cell's number with release,
 * count a new one with claim and drop the cached list of step cells. Step and jump counts live in
 * tables that charts can share, while transition counts belong to the chart. The monitor uses the
 * cached list to write step states into the cells and to report which ones changed.
 */
#include "sfcchart.h"

#include "commonfunctions.h"

namespace {
// The rows of column 0 a new chart fills: step, transition, line and jump.
constexpr int kNewBlockRows = 4;
} // namespace

// Wipes the content without giving back the number, so a counted cell has to pass through release
// first. The monitor state is left as it is.
void SFCChartCell::clear()
{
    m_number = -1;
    m_kind = 0;
    m_lines.clear();
    m_note.clear();
    m_resetJump = 0;
}

SFCChartCell *SFCChartRow::cellAt(int column)
{
    return column >= 0 && column < sfc::kColumns ? &m_cells[size_t(column)] : nullptr;
}

const SFCChartCell *SFCChartRow::cellAt(int column) const
{
    return column >= 0 && column < sfc::kColumns ? &m_cells[size_t(column)] : nullptr;
}

// Touches no usage counts; clearAll, which calls this, resets them itself.
void SFCChartRow::clearCells()
{
    for (SFCChartCell &c : m_cells)
        if (!c.isEmpty())
            c.clear();
}

// Without tables the chart makes its own, so m_tables is set either way. The row argument runs 0,
// 1, 2, 0 and so on down the grid.
SfcChart::SfcChart(std::shared_ptr<SfcNumberTables> tables, bool newBlock, int blockMode)
    : m_tables(tables ? std::move(tables) : std::make_shared<SfcNumberTables>())
{
    m_rows.reserve(sfc::kRows);
    for (int r = 0; r < sfc::kRows; ++r)
        m_rows.emplace_back(r % 3);
    if (newBlock) {
        if (blockMode == 2) {
            m_blockMode = 2;
            m_rows[0].cellAt(0)->setKind(LadderBlockMark);
        } else {
            initFirstStep();
        }
    }
}

// Gives the numbers back, because shared tables may outlive this chart and would go on showing
// them as used.
SfcChart::~SfcChart()
{
    for (SFCChartRow &row : m_rows)
        for (int c = 0; c < sfc::kColumns; ++c)
            release(*row.cellAt(c));
}

SFCChartRow *SfcChart::rowAt(int row)
{
    return row >= 0 && row < rowCount() ? &m_rows[size_t(row)] : nullptr;
}

SFCChartCell *SfcChart::cellAt(int row, int column)
{
    SFCChartRow *r = rowAt(row);
    return r ? r->cellAt(column) : nullptr;
}

const SFCChartCell *SfcChart::cellAt(int row, int column) const
{
    return row >= 0 && row < rowCount() ? m_rows[size_t(row)].cellAt(column) : nullptr;
}

int SfcChart::kindAt(int row, int column) const
{
    const SFCChartCell *c = cellAt(row, column);
    return c ? c->kind() : 0;
}

void SfcChart::setBlockMode(int mode)
{
    m_blockMode = mode;
    if (mode == 2)
        makeLadderBlockCells();
}

bool SfcChart::renameOperand(const OperandRename &rename)
{
    bool changed = false;
    const auto renameLines = [&](QStringList &lines) {
        // The rename stands left of || so that it still runs on later lines once changed is true.
        for (QString &line : lines)
            changed = renameOperandInLine(line, rename) || changed;
    };
    for (SFCChartRow &row : m_rows)
        for (int c = 0; c < sfc::kColumns; ++c)
            renameLines(row.cellAt(c)->lines());
    renameLines(m_stlLines);
    return changed;
}

void SfcChart::collectOperandUses(const QString &text, QStringList &out,
                                  const QStringList *skip) const
{
    const auto collect = [&](const QStringList &lines) {
        // Compares addresses, not text: another list with equal lines is still searched.
        if (&lines == skip)
            return;
        for (const QString &line : lines) {
            const QString use = operandUseInLine(line, text);
            if (!use.isEmpty())
                out << use;
        }
    };
    for (const SFCChartRow &row : m_rows)
        for (int c = 0; c < sfc::kColumns; ++c)
            collect(row.cellAt(c)->lines());
    collect(m_stlLines);
}

void SfcChart::clearAll()
{
    for (SFCChartRow &row : m_rows)
        row.clearCells();
    m_tables->clear();
    m_trUsed.fill(0);
    m_stlLines.clear();
    m_comment.clear();
    m_stepCacheValid = false;
}

// Fills rows 0 to 3 of column 0. If no initial step number is free, firstFreeStep gives -1 and
// qMax falls back to 0, which is then counted once more.
void SfcChart::initFirstStep()
{
    const int step = qMax(0, firstFreeStep(true));
    placeCell(0, 0, Step, step);
    placeCell(1, 0, Transition, qMax(0, firstFreeTransition()));
    placeCell(2, 0, VerticalLine);
    // The main column ends in a jump back to the initial step, so that a new chart
    // passes the check and compiles as it is made.
    placeCell(kNewBlockRows - 1, 0, Jump, step);
}

// clearCell gives the numbers back before the mark goes in. The mark carries no number, so it is
// set directly without claim.
void SfcChart::makeLadderBlockCells()
{
    for (int r = 0; r < kNewBlockRows; ++r)
        clearCell(r, 0);
    m_rows[0].cellAt(0)->setKind(LadderBlockMark);
    m_stepCacheValid = false;
}

// Initial steps take numbers below kInitialSteps, other steps those from there up; -1 means the
// range is used up.
int SfcChart::firstFreeStep(bool initial) const
{
    const int from = initial ? 0 : sfc::kInitialSteps;
    const int to = initial ? sfc::kInitialSteps : sfc::kStepNumbers;
    for (int n = from; n < to; ++n)
        if (!m_tables->stepUsed[size_t(n)])
            return n;
    return -1;
}

int SfcChart::firstFreeTransition() const
{
    for (int n = 0; n < sfc::kTransitionNumbers; ++n)
        if (!m_trUsed[size_t(n)])
            return n;
    return -1;
}

// The test for a count above zero keeps it from going negative when the tables were cleared in the
// meantime.
void SfcChart::release(const SFCChartCell &cell)
{
    const int n = cell.number();
    switch (cell.kind()) {
    case Step:
        if (n >= 0 && n < sfc::kStepNumbers && m_tables->stepUsed[size_t(n)] > 0)
            --m_tables->stepUsed[size_t(n)];
        break;
    case Jump:
        if (n >= 0 && n < sfc::kStepNumbers && m_tables->jumpCount[size_t(n)] > 0)
            --m_tables->jumpCount[size_t(n)];
        break;
    case Transition:
        if (n >= 0 && n < sfc::kTransitionNumbers && m_trUsed[size_t(n)] > 0)
            --m_trUsed[size_t(n)];
        break;
    default: break;
    }
}

// Counts uses instead of setting a flag, because a number may occur twice. Two steps with one
// number give a count of 2, and clearing one leaves 1, so firstFreeStep still passes the number
// over.
void SfcChart::claim(const SFCChartCell &cell)
{
    const int n = cell.number();
    const bool step = n >= 0 && n < sfc::kStepNumbers;
    switch (cell.kind()) {
    case Step:
        if (step)
            ++m_tables->stepUsed[size_t(n)];
        break;
    case Jump:
        if (step)
            ++m_tables->jumpCount[size_t(n)];
        break;
    case Transition:
        if (n >= 0 && n < sfc::kTransitionNumbers)
            ++m_trUsed[size_t(n)];
        break;
    default: break;
    }
}

// Checks the position, kind and number before it changes anything, so a false return leaves the
// cell and the counts as they were.
bool SfcChart::placeCell(int row, int column, int kind, int number, bool resetJump,
                         const QString &note, const QStringList &lines)
{
    SFCChartCell *cell = cellAt(row, column);
    if (!cell || kind < Empty || kind > LadderBlockMark)
        return false;
    if ((kind == Step || kind == Jump) && (number < 0 || number >= sfc::kStepNumbers))
        return false;
    if (kind == Transition && (number < 0 || number >= sfc::kTransitionNumbers))
        return false;
    // Has to run while the cell still holds its old kind and number; clear() wipes both.
    release(*cell);
    const int monitor = cell->monitorState();
    cell->clear();
    cell->setMonitorState(monitor);
    cell->setKind(kind);
    if (kind == Step || kind == Jump || kind == Transition)
        cell->setNumber(number);
    if (kind == Jump)
        cell->setResetJump(resetJump);
    if (kind == Step)
        cell->setNote(note);
    if (kind == Step || kind == Transition)
        cell->setLines(lines);
    claim(*cell);
    m_stepCacheValid = false;
    return true;
}

bool SfcChart::clearCell(int row, int column)
{
    SFCChartCell *cell = cellAt(row, column);
    if (!cell)
        return false;
    release(*cell);
    cell->clear();
    m_stepCacheValid = false;
    return true;
}

// Rebuilds the list only after an edit has marked it stale. A point holds the column as x and the
// row as y.
const std::vector<QPoint> &SfcChart::stepCells() const
{
    if (!m_stepCacheValid) {
        m_stepCache.clear();
        for (int r = 0; r < rowCount(); ++r)
            for (int c = 0; c < sfc::kColumns; ++c)
                if (m_rows[size_t(r)].cellAt(c)->kind() == Step)
                    m_stepCache.emplace_back(c, r);
        m_stepCacheValid = true;
    }
    return m_stepCache;
}

// Appends to changed without emptying it first. Without a reader, steps count as state 0.
void SfcChart::monitorPass(const std::function<int(int)> &readStep, std::vector<QPoint> &changed)
{
    for (const QPoint &p : stepCells()) {
        SFCChartCell *cell = m_rows[size_t(p.y())].cellAt(p.x());
        const int state = readStep ? readStep(cell->number()) : 0;
        if (state != cell->monitorState()) {
            cell->setMonitorState(state);
            changed.push_back(p);
        }
    }
}

// After this, the next monitorPass reports each step whose state is read as anything but -1.
void SfcChart::resetMonitor()
{
    for (SFCChartRow &row : m_rows)
        for (int c = 0; c < sfc::kColumns; ++c)
            row.cellAt(c)->setMonitorState(-1);
}
