/*
 * Edits of the monitor table that can be undone and redone, in two families. The row commands
 * insert or remove one row through MonitorTableView and then call gotoPos for the place they
 * worked on. The cell commands share a base that records a cell's old text in m_cells before
 * overwriting it, so a derived class supplies redo() and the base undo() puts the texts back.
 * Pasting also counts in m_added the rows it had to append, so that its undo can take them away
 * again.
 */
#include "monitorundocommands.h"

#include <QTableWidget>

insertMonitorRowUndoCommand::insertMonitorRowUndoCommand(int row, int column,
                                                         MonitorTableView *window)
    : m_row(row)
    , m_column(column)
    , m_window(window)
{}

void insertMonitorRowUndoCommand::redo()
{
    m_window->insertRowAt(m_row);
    m_window->gotoPos(m_row, m_column);
}

void insertMonitorRowUndoCommand::undo()
{
    m_window->removeRowAt(m_row);
    m_window->gotoPos(m_row, m_column);
}

// The row's texts are read here, while the row still exists. redo() removes the row, and undo()
// has no other source to refill it from.
deleteMonitorRowUndoCommand::deleteMonitorRowUndoCommand(int row, int column,
                                                         MonitorTableView *window)
    : m_row(row)
    , m_column(column)
    , m_window(window)
    , m_texts(window->rowTexts(row))
{}

void deleteMonitorRowUndoCommand::redo()
{
    m_window->removeRowAt(m_row);
    // When the last row was removed, m_row no longer exists and the row above is used: deleting
    // row 4 of 5 leaves 4 rows, 4 < 4 fails, and the position becomes row 3.
    m_window->gotoPos(m_row < m_window->rowCount() ? m_row : m_row - 1, m_column);
}

void deleteMonitorRowUndoCommand::undo()
{
    m_window->insertRowAt(m_row);
    m_window->setRowTexts(m_row, m_texts);
    m_window->gotoPos(m_row, m_column);
}

MonitorCellCommand::MonitorCellCommand(QTableWidget *table)
    : m_table(table)
{}

void MonitorCellCommand::save(int row, int column)
{
    const QTableWidgetItem *item = m_table->item(row, column);
    m_cells.append({row, column, item ? item->text() : QString()});
}

// The derived commands change cells only through here, because the old text must be in m_cells
// before setText() replaces it. A cell without an item is recorded as empty, but no item is
// created for it.
void MonitorCellCommand::write(int row, int column, const QString &text)
{
    save(row, column);
    if (QTableWidgetItem *item = m_table->item(row, column))
        item->setText(text);
}

void MonitorCellCommand::undo()
{
    for (const MONITOR_CELL &cell : qAsConst(m_cells)) {
        // The table may have become shorter since the cell was saved, so records of vanished rows
        // are skipped.
        if (cell.row >= m_table->rowCount())
            continue;
        if (QTableWidgetItem *item = m_table->item(cell.row, cell.column))
            item->setText(cell.text);
    }
    // Each restored cell runs the table's change handling: the rows resolve again.
}

deleteMonitorUndoCommand::deleteMonitorUndoCommand(QTableWidget *table)
    : MonitorCellCommand(table)
{}

// Register and value cells become empty, while type and scale cells go back to a fixed choice,
// WORD and scaleText(1), instead of going blank. Selected cells of other columns stay untouched.
void deleteMonitorUndoCommand::redo()
{
    for (QTableWidgetItem *item : m_table->selectedItems()) {
        const int row = item->row();
        switch (item->column()) {
        case MonitorTableView::RegColumn:
        case MonitorTableView::ValueColumn: write(row, item->column(), QString()); break;
        case MonitorTableView::TypeColumn:
            write(row, item->column(), QStringLiteral("WORD"));
            break;
        case MonitorTableView::ScaleColumn:
            write(row, item->column(), MonitorTableView::scaleText(1));
            break;
        default: break;
        }
    }
}

cutMonitorUndoCommand::cutMonitorUndoCommand(QTableWidget *table)
    : MonitorCellCommand(table)
{}

// Works like the delete command except that there is no case for ValueColumn, so a selected value
// cell keeps its text.
void cutMonitorUndoCommand::redo()
{
    for (QTableWidgetItem *item : m_table->selectedItems()) {
        const int row = item->row();
        switch (item->column()) {
        case MonitorTableView::RegColumn: write(row, item->column(), QString()); break;
        case MonitorTableView::TypeColumn:
            write(row, item->column(), QStringLiteral("WORD"));
            break;
        case MonitorTableView::ScaleColumn:
            write(row, item->column(), MonitorTableView::scaleText(1));
            break;
        default: break;
        }
    }
}

pasteMonitorUndoCommand::pasteMonitorUndoCommand(MonitorTableView *window, QTableWidget *table,
                                                 const QStringList &lines)
    : MonitorCellCommand(table)
    , m_window(window)
    , m_lines(lines)
{}

// Text that ends in a line break splits into one extra empty entry, which needs no row: "D0",
// "D1", "" wants 2 rows. A single empty line still counts as 1.
int pasteMonitorUndoCommand::rowsWanted(const QStringList &lines)
{
    return lines.size() > 1 && lines.last().isEmpty() ? lines.size() - 1 : lines.size();
}

// The cells are restored first, while the appended rows still exist. Those rows were added at the
// end, so removing the last row m_added times takes away just them and brings the counter back to
// 0 for the next redo.
void pasteMonitorUndoCommand::undo()
{
    MonitorCellCommand::undo();
    for (; m_added > 0; --m_added)
        m_window->removeRowAt(m_window->rowCount() - 1);
}

namespace {
bool isTypeName(const QString &s)
{
    return tvmonitor::typeIndex(s) >= 0;
}
bool isScaleName(const QString &s)
{
    for (int i = 0; i < 4; ++i)
        if (s == MonitorTableView::scaleText(i))
            return true;
    return false;
}
} // namespace

void pasteMonitorUndoCommand::redo()
{
    const QList<QTableWidgetItem *> selected = m_table->selectedItems();
    if (selected.isEmpty())
        return;
    const int startRow = selected.first()->row();
    const int startColumn = selected.first()->column();
    if (startColumn < MonitorTableView::RegColumn || startColumn > MonitorTableView::ScaleColumn)
        return;
    m_added = 0;
    // Pasting 4 lines at row 3 needs 7 rows, so a table of 5 gets 2 more. The limit kMaxTableRows
    // can leave fewer rows than lines; the loop below then stops at the table's end.
    const int need = qMin(startRow + rowsWanted(m_lines), tvmonitor::kMaxTableRows);
    while (m_window && m_window->rowCount() < need) {
        m_window->insertRowAt(m_window->rowCount());
        ++m_added;
    }
    for (int i = 0; i < m_lines.size(); ++i) {
        const int row = startRow + i;
        if (row >= m_table->rowCount())
            break;
        const QStringList f = m_lines.at(i).split(QLatin1Char('\t'));
        // The first field belongs to the column the paste starts in, and later fields to the
        // columns after it. Starting at TypeColumn, field 0 is a type and field 1 a scale. A type
        // or scale text that is not recognised leaves its cell as it was.
        switch (startColumn) {
        case MonitorTableView::RegColumn:
            write(row, MonitorTableView::RegColumn, f.at(0));
            if (f.size() >= 2 && isTypeName(f.at(1)))
                write(row, MonitorTableView::TypeColumn, f.at(1));
            if (f.size() >= 3 && isScaleName(f.at(2)))
                write(row, MonitorTableView::ScaleColumn, f.at(2));
            break;
        case MonitorTableView::TypeColumn:
            if (isTypeName(f.at(0)))
                write(row, MonitorTableView::TypeColumn, f.at(0));
            if (f.size() >= 2 && isScaleName(f.at(1)))
                write(row, MonitorTableView::ScaleColumn, f.at(1));
            break;
        case MonitorTableView::ScaleColumn:
            if (isScaleName(f.at(0)))
                write(row, MonitorTableView::ScaleColumn, f.at(0));
            break;
        default: return;
        }
    }
}
