// The monitor table's positions, search and replace, clipboard and Edit commands.
#include "monitortableview.h"

#include "findoptions.h"
#include "userinteraction.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTableWidget>
#include <QUndoStack>

#include <algorithm>

// ---- positions

void MonitorTableView::gotoPos(int row, int column)
{
    m_table->setCurrentCell(row, column);
}

void MonitorTableView::gotoIndex(int row, int column)
{
    // An index past the end falls back to the current row or column, so with 10 rows a call for
    // row 12 stays on the present row and can still change the column. Negative values are not
    // caught here and go on to the table as they are.
    if (row >= m_table->rowCount())
        row = m_table->currentRow();
    if (column >= m_table->columnCount())
        column = m_table->currentColumn();
    m_table->setCurrentCell(row, column);
}

void MonitorTableView::toStartPosRow()
{
    // The current-cell connection is taken down around the move and the position is reported once
    // by hand afterwards, so the order of these four calls matters. With no current row (-1), qMax
    // falls back to row 0.
    disconnectCurrent();
    m_table->setCurrentCell(qMax(0, m_table->currentRow()), 1);
    connectCurrent();
    reportPosition();
}

void MonitorTableView::toEndPosRow()
{
    disconnectCurrent();
    m_table->setCurrentCell(qMax(0, m_table->currentRow()), m_table->columnCount() - 1);
    connectCurrent();
    reportPosition();
}

void MonitorTableView::toStartPosAll()
{
    disconnectCurrent();
    // The old selection is dropped explicitly before the jump, which the two moves within a row do
    // not do.
    m_table->clearSelection();
    m_table->setCurrentCell(0, 0);
    connectCurrent();
    reportPosition();
}

void MonitorTableView::toEndPosAll()
{
    disconnectCurrent();
    m_table->clearSelection();
    m_table->setCurrentCell(m_table->rowCount() - 1, 0);
    connectCurrent();
    reportPosition();
}

// ---- search

bool MonitorTableView::matches(int row, const QString &text, int &column) const
{
    // The symbol is compared first and case-sensitively, the register without regard to case. When
    // both cells match, the symbol column wins. The column argument is written only on a match.
    if (cellText(row, SymbolColumn) == text) {
        column = SymbolColumn;
        return true;
    }
    if (cellText(row, RegColumn).toUpper() == text.toUpper()) {
        column = RegColumn;
        return true;
    }
    return false;
}

void MonitorTableView::find(const QString &text, bool &found)
{
    found = false;
    const tv::FindOptions options = tv::currentFindOptions();
    const int current = m_table->currentRow();
    const int rows = m_table->rowCount();
    // The rows are listed in visiting order first, so one loop below serves both directions. With
    // 5 rows and current row 2, searching backwards gives 1, 0 and, with wrap-around, 4, 3, 2;
    // forwards gives 3, 4 and then 0, 1, 2. The current row comes last, so a sole match on it is
    // still found when wrapping.
    QList<int> order;
    if (options.findDirection == 1) {
        for (int r = current - 1; r >= 0; --r)
            order << r;
        if (options.loopLookup)
            for (int r = rows - 1; r >= qMax(current, 0); --r)
                order << r;
    } else {
        for (int r = current + 1; r < rows; ++r)
            order << r;
        // Without a current row (-1) the loop above has already covered the table from row 0, so
        // there is nothing left to wrap to.
        if (options.loopLookup && current >= 0)
            for (int r = 0; r <= current; ++r)
                order << r;
    }
    for (int r : qAsConst(order)) {
        int column = 0;
        if (matches(r, text, column)) {
            m_table->setCurrentCell(r, column);
            found = true;
            return;
        }
    }
}

void MonitorTableView::findAll(const QString &text, QList<FIND_RESULT> &hits)
{
    for (int r = 0; r < m_table->rowCount(); ++r) {
        // Both columns are tested on their own, so unlike find() one row can give two hits. Hits
        // are appended and whatever the list already holds is kept.
        for (int c : {SymbolColumn, RegColumn}) {
            const bool hit = c == SymbolColumn ? cellText(r, c) == text
                                               : cellText(r, c).toUpper() == text.toUpper();
            if (!hit)
                continue;
            FIND_RESULT f;
            f.wndType = WND_MONITOR;
            f.wndName = m_name;
            f.row = r;
            f.column = c;
            hits.append(f);
        }
    }
}

bool MonitorTableView::checkReplacement(const QString &text, int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    MONITOR_ROW probe = m_rows.at(row);
    probe.reg = text;
    const QString typeCell = cellText(row, TypeColumn);
    const QString forced = tvmonitor::tableForcedType(text, typeCell);
    // A register can dictate its type. The probe takes that type over before the check, so the new
    // register is judged together with the type it would end up with and not the one now in the
    // cell.
    if (forced != typeCell)
        probe.type = codeOfText(forced);
    // Checked on a copy: a refused replacement leaves the row's record as it is (the
    // accepted one is entered into the cell, which resolves the row again).
    return checkRegister(probe);
}

void MonitorTableView::replace(const QString &findText, const QString &replaceText, bool &done)
{
    done = false;
    const int row = m_table->currentRow();
    const int column = m_table->currentColumn();
    // A replacement happens only when the current cell itself holds the searched text. Otherwise
    // the call ends as a plain search that moves to the next match and leaves done false, so
    // repeated calls alternate between finding and replacing as needed.
    if (row >= 0 && column == SymbolColumn && cellText(row, column) == findText) {
        // A missing hook counts as a refusal: no symbol is entered unless something has confirmed
        // its name. The cursor then stays on the cell.
        if (!m_hooks.isValidSymbolName || !m_hooks.isValidSymbolName(replaceText))
            return;
        editRows(row, 1, [&] { setCell(row, SymbolColumn, replaceText); });
        bool found = false;
        // The search moves on to the next match after the edit, ready for the next call. Its
        // result does not affect done, which reports the replacement alone.
        find(findText, found);
        done = true;
        return;
    }
    if (row >= 0 && column == RegColumn && cellText(row, column).toUpper() == findText.toUpper()) {
        const QString upper = replaceText.toUpper();
        if (!checkReplacement(upper, row))
            return;
        editRows(row, 1, [&] { setCell(row, RegColumn, upper); });
        bool found = false;
        find(findText.toUpper(), found);
        done = true;
        return;
    }
    bool found = false;
    find(findText, found);
}

void MonitorTableView::replaceAll(const QString &findText, const QString &replaceText, bool &done)
{
    done = false;
    // The whole table is passed as one span, so all the replacements run inside a single
    // editRows() call instead of one per row.
    editRows(0, rowCount(), [&] { replaceEach(findText, replaceText, done); });
}

void MonitorTableView::replaceEach(const QString &findText, const QString &replaceText, bool &done)
{
    for (int r = 0; r < m_table->rowCount(); ++r) {
        // An empty search text would equal every blank cell, so it is excluded here and in the
        // register test below.
        if (cellText(r, SymbolColumn) == findText && !findText.isEmpty()) {
            done = m_hooks.isValidSymbolName && m_hooks.isValidSymbolName(replaceText);
            if (done)
                setCell(r, SymbolColumn, replaceText);
        }
        if (cellText(r, RegColumn).toUpper() == findText.toUpper() && !findText.isEmpty()) {
            const QString upper = replaceText.toUpper();
            done = checkReplacement(upper, r);
            if (done)
                setCell(r, RegColumn, upper);
        }
    }
}

// ---- clipboard and commands

void MonitorTableView::copy()
{
    QList<QTableWidgetItem *> items;
    for (QTableWidgetItem *item : m_table->selectedItems())
        if (item->column() >= RegColumn && item->column() <= ScaleColumn)
            items.append(item);
    if (items.isEmpty())
        return;
    // Qt does not promise an order for selectedItems(), so the cells are sorted by row and then
    // column before they are joined.
    std::sort(items.begin(), items.end(), [](QTableWidgetItem *a, QTableWidgetItem *b) {
        return a->row() != b->row() ? a->row() < b->row() : a->column() < b->column();
    });
    QString text;
    int row = items.first()->row();
    bool first = true;
    for (QTableWidgetItem *item : qAsConst(items)) {
        // The separator is written before each cell but the first: a tab within a row, a newline
        // when the row changes. D0 and WORD in one row and D1 in the next give "D0\tWORD\nD1",
        // with no newline at the end. Unselected cells in between leave no empty field.
        if (!first)
            text += item->row() != row ? QLatin1Char('\n') : QLatin1Char('\t');
        row = item->row();
        first = false;
        text += item->text();
    }
    QApplication::clipboard()->setText(text);
}

void MonitorTableView::editRows(int first, int count, const std::function<void()> &edit)
{
    // Table edits pass through here with the span of rows they may touch. Callers' lambdas capture
    // their locals by reference, so edit must not be kept beyond this call.
    TableRowsCommand::run(m_undo, this, first, count, edit);
}

QStringList MonitorTableView::undoRowTexts(int row) const
{
    // The order register, type, scale is a contract with undoSpliceRows(), which reads the texts
    // back by index.
    return {cellText(row, RegColumn), cellText(row, TypeColumn), cellText(row, ScaleColumn)};
}

void MonitorTableView::undoSpliceRows(int row, int count, const QList<QStringList> &rows)
{
    hideEditors();
    // Rows present on both sides are overwritten in place and only the difference is removed or
    // inserted behind them. Replacing 3 rows by 1 removes 2 at row + 1; replacing 1 by 3 inserts 2
    // there.
    const int kept = qMin(count, rows.size());
    if (count > kept)
        removeRowsAt(row + kept, count - kept);
    else if (rows.size() > kept)
        insertRowsAt(row + kept, rows.size() - kept);
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &texts = rows.at(i);
        const MONITOR_ROW_TEXTS wanted{texts.value(0), texts.value(1), texts.value(2)};
        setRowTexts(row + i, wanted);
        // A register can force its type and a type its scale: the row is entered once
        // more where the first pass was overruled.
        if (undoRowTexts(row + i) != texts)
            setRowTexts(row + i, wanted);
    }
    markModified();
}

QPoint MonitorTableView::undoCurrentCell() const
{
    // The point holds the column as x and the row as y; undoSetCurrentCell() unpacks it the same
    // way.
    return {m_table->currentColumn(), m_table->currentRow()};
}

void MonitorTableView::undoSetCurrentCell(QPoint cell)
{
    if (m_table->rowCount() == 0)
        return;
    // The stored cell may lie outside the table after rows have gone, so it is clamped: row 7 in a
    // table of 5 becomes row 4, and -1 becomes 0.
    m_table->setCurrentCell(qBound(0, cell.y(), m_table->rowCount() - 1),
                            qBound(0, cell.x(), m_table->columnCount() - 1));
}

void MonitorTableView::cut()
{
    bool taken = false;
    int first = m_table->rowCount();
    int last = -1;
    for (QTableWidgetItem *item : m_table->selectedItems()) {
        taken = taken || (item->column() >= RegColumn && item->column() <= ScaleColumn);
        first = qMin(first, item->row());
        last = qMax(last, item->row());
    }
    // The copy has to come before the cells are reset, since it reads their texts.
    copy();
    if (!taken)
        return;
    editRows(first, last - first + 1, [this] {
        for (QTableWidgetItem *item : m_table->selectedItems()) {
            switch (item->column()) {
            case RegColumn: item->setText(QString()); break;
            // Type and scale go back to a default instead of blank. Cells outside the three copied
            // columns keep their text, though they do widen the row span.
            case TypeColumn: item->setText(QStringLiteral("WORD")); break;
            case ScaleColumn: item->setText(scaleText(1)); break;
            default: break;
            }
        }
    });
}

int MonitorTableView::rowsWanted(const QStringList &lines)
{
    // Text ending in a newline splits into a last empty line that needs no row: "D0\nD1\n" gives
    // three lines but counts as 2. A single empty line still counts as 1.
    return lines.size() > 1 && lines.last().isEmpty() ? lines.size() - 1 : lines.size();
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

void MonitorTableView::pasteLines(int startRow, int startColumn, const QStringList &lines)
{
    // The table grows just enough for the lines, up to the row limit. Starting at row 3 with 4
    // lines in a table of 5 rows, need is 7 and 2 rows are appended.
    const int need = qMin(startRow + rowsWanted(lines), tvmonitor::kMaxTableRows);
    if (rowCount() < need)
        insertRowsAt(rowCount(), need - rowCount());
    for (int i = 0; i < lines.size(); ++i) {
        const int row = startRow + i;
        if (row >= m_table->rowCount())
            break;
        const QStringList f = lines.at(i).split(QLatin1Char('\t'));
        // The start column decides what the first field of a line means. The register is entered
        // before type and scale because it can force the type, and the type the scale. A type or
        // scale field that is not a known name is skipped and the cell keeps its value.
        switch (startColumn) {
        case RegColumn:
            setCell(row, RegColumn, f.at(0));
            if (f.size() >= 2 && isTypeName(f.at(1)))
                setCell(row, TypeColumn, f.at(1));
            if (f.size() >= 3 && isScaleName(f.at(2)))
                setCell(row, ScaleColumn, f.at(2));
            break;
        case TypeColumn:
            if (isTypeName(f.at(0)))
                setCell(row, TypeColumn, f.at(0));
            if (f.size() >= 2 && isScaleName(f.at(1)))
                setCell(row, ScaleColumn, f.at(1));
            break;
        case ScaleColumn:
            if (isScaleName(f.at(0)))
                setCell(row, ScaleColumn, f.at(0));
            break;
        default: return;
        }
    }
}

void MonitorTableView::paste()
{
    const QList<QTableWidgetItem *> selected = m_table->selectedItems();
    if (selected.isEmpty())
        return;
    int start = m_table->rowCount();
    for (const QTableWidgetItem *item : selected)
        start = qMin(start, item->row());
    const int column = m_table->currentColumn();
    if (column < RegColumn || column > ScaleColumn) {
        tv::ui::information(this, tr("Tip"), tr("Paste into the Reg Name, Type or Scale column."));
        return;
    }
    hideEditors();
    const QStringList lines = pastedTableLines(QApplication::clipboard()->text());
    const int wanted = rowsWanted(lines);
    // Lines that do not fit below the start row are counted before the edit. With room for 2 rows
    // and 5 lines wanted, left is 3; zero or less means all fit and no message appears.
    const int left = wanted - qMax(0, tvmonitor::kMaxTableRows - start);
    // The span runs from the start row to the end of the table, as the lines may overwrite any of
    // these rows and add more after them.
    editRows(start, rowCount() - start, [&] { pasteLines(start, column, lines); });
    if (left > 0)
        tv::ui::information(this, tr("Tip"),
                            tr("%1 of the %2 pasted lines were not taken: a monitor table "
                               "holds at most %3 rows.")
                                .arg(left)
                                .arg(wanted)
                                .arg(tvmonitor::kMaxTableRows));
}

void MonitorTableView::deleteSelection()
{
    const QList<QTableWidgetItem *> selected = m_table->selectedItems();
    const QPair<int, int> span = selectedRowSpan(m_table);
    if (span.second == 0)
        return;
    editRows(span.first, span.second, [&] {
        for (QTableWidgetItem *item : selected) {
            switch (item->column()) {
            case RegColumn:
            // Unlike cut(), deleting also empties the value column.
            case ValueColumn: item->setText(QString()); break;
            case TypeColumn: item->setText(QStringLiteral("WORD")); break;
            case ScaleColumn: item->setText(scaleText(1)); break;
            default: break;
            }
        }
    });
}

void MonitorTableView::insertRow()
{
    const int row = m_table->currentRow();
    // Without a current cell there is no place for the row.
    if (row < 0 || refuseFullTable())
        return;
    hideEditors();
    const int column = qMax(0, m_table->currentColumn());
    // The span is empty because no existing row is changed; the new row appears at its position
    // and pushes the current one down.
    editRows(row, 0, [&] {
        insertRowAt(row);
        gotoPos(row, column);
    });
}

void MonitorTableView::deleteRow()
{
    const int row = m_table->currentRow();
    // The last remaining row is never deleted.
    if (m_table->rowCount() <= 1 || row < 0)
        return;
    const int column = qMax(0, m_table->currentColumn());
    editRows(row, 1, [&] {
        removeRowAt(row);
        // The cursor stays at the same index, now holding the following row, or steps up if the
        // bottom row went: deleting row 4 of 5 leads to row 3.
        gotoPos(row < rowCount() ? row : row - 1, column);
    });
    hideEditors();
}

void MonitorTableView::undo()
{
    m_undo->undo();
}

void MonitorTableView::redo()
{
    m_undo->redo();
}
