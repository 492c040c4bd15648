/*
 * Undo commands for the data block table: adding a row, filling a register range, clearing cells,
 * deleting rows and pasting. Each redo changes the table through dataBlockTableWnd, and where undo
 * needs more than the constructor was given, redo records it first. An undo therefore expects the
 * table just as its redo left it. Texts go in through setCellText, so the window's cell check runs
 * on them and keeps the row records in step.
 */
#include "datablockundocommands.h"

#include "datablockwnd.h"

#include <QTableWidget>

#include <algorithm>

namespace {

// What a cleared cell shows: type and scale fall back to a word their combo boxes offer, the other
// columns go empty.
QString defaultText(int column)
{
    if (column == 1)
        return QStringLiteral("BIT");
    if (column == 2)
        return dataBlockTableWnd::tr("Decimal");
    return QString();
}

void resetRow(dataBlockTableWnd *wnd, int row)
{
    // Column 0 comes first: with the name gone, the type and scale that follow are not judged
    // against the old register.
    for (int c = 0; c < 5; ++c)
        wnd->setCellText(row, c, defaultText(c));
}

// Type and scale before the name, as a file row is read: the row's record ends as it
// was when the texts were taken.
void writeRow(dataBlockTableWnd *wnd, const DataBlockRowSnapshot &s)
{
    wnd->setCellText(s.row, 1, s.type);
    wnd->setCellText(s.row, 2, s.scale);
    wnd->setCellText(s.row, 0, s.name);
    wnd->setCellText(s.row, 3, s.value);
    wnd->setCellText(s.row, 4, s.note);
}

} // namespace

dataBlockAddRowCommand::dataBlockAddRowCommand(int row, int column, dataBlockTableWnd *wnd)
    : m_row(row)
    , m_column(column)
    , m_wnd(wnd)
{}

dataBlockAddRowCommand::~dataBlockAddRowCommand() = default;

void dataBlockAddRowCommand::redo()
{
    m_wnd->insertEmptyRow(m_row);
    m_wnd->selectCell(m_row, m_column);
}

void dataBlockAddRowCommand::undo()
{
    m_wnd->removeRowAt(m_row);
    m_wnd->selectCell(m_row, m_column);
}

dataBlockBatchRegCommand::dataBlockBatchRegCommand(const QString &registerKind,
                                                   const QString &dataType, const QString &scale,
                                                   int start, int end, const QString &value,
                                                   dataBlockTableWnd *wnd)
    : m_start(start)
    , m_end(end)
    , m_kind(registerKind)
    , m_type(dataType)
    , m_scale(scale)
    , m_value(value)
    , m_wnd(wnd)
{}

dataBlockBatchRegCommand::~dataBlockBatchRegCommand() = default;

int dataBlockBatchRegCommand::rowsUsed() const
{
    // Both ends count, and a two-word type takes every other register: 0 to 4 as DWORD gives n = 5
    // and 5 / 2 + 1 = 3 rows. This must agree with the count in batchRegisterInput, or undo would
    // touch the wrong rows.
    const int n = m_end - m_start + 1;
    if (n < 1)
        return 0;
    const bool pairs = m_type == QLatin1String("DWORD") || m_type == QLatin1String("FLOAT");
    return pairs ? n / 2 + n % 2 : n;
}

void dataBlockBatchRegCommand::redo()
{
    QTableWidget *t = m_wnd->table();
    // Read before the fill, with the same fallback to row 0 that batchRegisterInput uses, so that
    // undo starts at the row the fill started at.
    m_startRow = qMax(0, t->currentRow());
    m_column = qMax(0, t->currentColumn());
    m_rowCount = t->rowCount();
    m_wnd->batchRegisterInput(m_kind, m_type, m_scale, m_start, m_end, m_value);
}

void dataBlockBatchRegCommand::undo()
{
    const int u = rowsUsed();
    const int d = m_wnd->table()->rowCount() - m_rowCount;
    // Of the u rows filled, the first u - d were empty rows already there and the last d were
    // inserted. With start row 2, u = 5 and d = 2, rows 5 and 6 are removed and rows 2 to 4 are
    // reset.
    if (d > 0)
        m_wnd->removeRowsAt(m_startRow + u - d, d);
    for (int r = m_startRow; r < m_startRow + u - d; ++r)
        resetRow(m_wnd, r);
    m_wnd->selectCell(m_startRow, m_column);
}

dataBlockCutDelCommand::dataBlockCutDelCommand(const QList<TableCellText> &cells,
                                               dataBlockTableWnd *wnd)
    : m_wnd(wnd)
    , m_cells(cells)
{}

dataBlockCutDelCommand::~dataBlockCutDelCommand() = default;

void dataBlockCutDelCommand::redo()
{
    for (const TableCellText &c : qAsConst(m_cells))
        m_wnd->setCellText(c.row, c.column, defaultText(c.column));
}

void dataBlockCutDelCommand::undo()
{
    for (const TableCellText &c : qAsConst(m_cells))
        m_wnd->setCellText(c.row, c.column, c.text);
}

dataBlockDelRowCommand::dataBlockDelRowCommand(int row, int column, const QList<int> &rows,
                                               dataBlockTableWnd *wnd)
    : m_row(row)
    , m_column(column)
    , m_rows(rows)
    , m_wnd(wnd)
{
    std::sort(m_rows.begin(), m_rows.end());
    m_rows.erase(std::unique(m_rows.begin(), m_rows.end()), m_rows.end());
}

dataBlockDelRowCommand::~dataBlockDelRowCommand() = default;

void dataBlockDelRowCommand::redo()
{
    // All texts are taken before the first row goes, while the row numbers still hold; a repeated
    // redo takes them afresh.
    m_snapshots.clear();
    for (int r : qAsConst(m_rows)) {
        DataBlockRowSnapshot s;
        s.name = m_wnd->cellText(r, 0);
        s.type = m_wnd->cellText(r, 1);
        s.scale = m_wnd->cellText(r, 2);
        s.value = m_wnd->cellText(r, 3);
        s.note = m_wnd->cellText(r, 4);
        s.row = r;
        m_snapshots.append(s);
    }
    m_rowCount = m_wnd->table()->rowCount();
    // From the bottom up, so that a removal does not shift the rows still to be handled.
    for (int i = m_rows.size() - 1; i >= 0; --i) {
        if (m_wnd->table()->rowCount() > kKeptRows)
            m_wnd->removeRowAt(m_rows.at(i));
        else
            resetRow(m_wnd, m_rows.at(i));
    }
}

void dataBlockDelRowCommand::undo()
{
    const int k = m_rowCount - m_wnd->table()->rowCount();
    const int n = m_snapshots.size();
    for (int i = 0; i < n; ++i) {
        const DataBlockRowSnapshot &s = m_snapshots.at(i);
        // Redo removed rows from the bottom until the limit was reached, so the last k snapshots
        // are the removed rows and the earlier ones were only reset. With n = 3 and k = 2, the
        // first is rewritten in place and the other two are inserted again, in ascending order so
        // that each lands on its old number.
        if (i >= n - k)
            m_wnd->insertEmptyRow(s.row);
        writeRow(m_wnd, s);
    }
    m_wnd->selectCell(m_row, m_column);
}

dataBlockPasteCommand::dataBlockPasteCommand(const QList<TableCellText> &cells,
                                             dataBlockTableWnd *wnd)
    : m_cells(cells)
    , m_wnd(wnd)
{}

dataBlockPasteCommand::~dataBlockPasteCommand() = default;

void dataBlockPasteCommand::redo()
{
    m_previous.clear();
    m_appended.clear();
    // A pasted name fills its row's type, scale and value: undo gives back whole rows.
    QList<int> rows;
    for (const TableCellText &c : qAsConst(m_cells)) {
        if (c.row >= m_wnd->table()->rowCount()) {
            m_wnd->insertEmptyRow(c.row);
            m_appended.append(c.row);
        } else if (!rows.contains(c.row) && !m_appended.contains(c.row)) {
            rows.append(c.row);
        }
    }
    // Five entries for each row, columns 0 to 4 in order: undo reads them back in groups of five.
    for (int r : qAsConst(rows))
        for (int column = 0; column < 5; ++column)
            m_previous.append({r, column, m_wnd->cellText(r, column)});
    for (const TableCellText &c : qAsConst(m_cells))
        m_wnd->setCellText(c.row, c.column, c.text);
}

void dataBlockPasteCommand::undo()
{
    // Last appended row first, so the numbers of the others stay right.
    for (int i = m_appended.size() - 1; i >= 0; --i)
        m_wnd->removeRowAt(m_appended.at(i));
    for (int i = 0; i + 4 < m_previous.size(); i += 5) {
        DataBlockRowSnapshot s;
        s.row = m_previous.at(i).row;
        s.name = m_previous.at(i).text;
        s.type = m_previous.at(i + 1).text;
        s.scale = m_previous.at(i + 2).text;
        s.value = m_previous.at(i + 3).text;
        s.note = m_previous.at(i + 4).text;
        writeRow(m_wnd, s);
    }
}
