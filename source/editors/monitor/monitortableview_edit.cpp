// The monitor table's positions, search and replace, clipboard and Edit commands.
#include "monitortableview.h"

#include "monitorundocommands.h"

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
    if (row >= m_table->rowCount())
        row = m_table->currentRow();
    if (column >= m_table->columnCount())
        column = m_table->currentColumn();
    m_table->setCurrentCell(row, column);
}

void MonitorTableView::toStartPosRow()
{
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
    if (row >= 0 && column == SymbolColumn && cellText(row, column) == findText) {
        if (!m_hooks.isValidSymbolName || !m_hooks.isValidSymbolName(replaceText))
            return;
        setCell(row, SymbolColumn, replaceText);
        bool found = false;
        find(findText, found);
        done = true;
        return;
    }
    if (row >= 0 && column == RegColumn && cellText(row, column).toUpper() == findText.toUpper()) {
        const QString upper = replaceText.toUpper();
        if (!checkReplacement(upper, row))
            return;
        setCell(row, RegColumn, upper);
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
    for (int r = 0; r < m_table->rowCount(); ++r) {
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
    std::sort(items.begin(), items.end(), [](QTableWidgetItem *a, QTableWidgetItem *b) {
        return a->row() != b->row() ? a->row() < b->row() : a->column() < b->column();
    });
    QString text;
    int row = items.first()->row();
    bool first = true;
    for (QTableWidgetItem *item : qAsConst(items)) {
        if (!first)
            text += item->row() != row ? QLatin1Char('\n') : QLatin1Char('\t');
        row = item->row();
        first = false;
        text += item->text();
    }
    QApplication::clipboard()->setText(text);
}

void MonitorTableView::cut()
{
    bool taken = false;
    for (QTableWidgetItem *item : m_table->selectedItems())
        taken = taken || (item->column() >= RegColumn && item->column() <= ScaleColumn);
    copy();
    if (taken)
        m_undo->push(new cutMonitorUndoCommand(m_table));
}

void MonitorTableView::paste()
{
    const int column = m_table->currentColumn();
    if (m_table->selectedItems().isEmpty() || column == SymbolColumn || column == ValueColumn ||
        column == NotesColumn)
        return;
    hideEditors();
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    const int start = m_table->selectedItems().first()->row();
    const int wanted = pasteMonitorUndoCommand::rowsWanted(lines);
    const int left = wanted - qMax(0, tvmonitor::kMaxTableRows - start);
    m_undo->push(new pasteMonitorUndoCommand(this, m_table, lines));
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
    if (!m_table->selectedItems().isEmpty())
        m_undo->push(new deleteMonitorUndoCommand(m_table));
}

void MonitorTableView::insertRow()
{
    const int row = m_table->currentRow();
    // Without a current cell there is no place for the row.
    if (row < 0 || refuseFullTable())
        return;
    hideEditors();
    m_undo->push(new insertMonitorRowUndoCommand(row, qMax(0, m_table->currentColumn()), this));
}

void MonitorTableView::deleteRow()
{
    const int row = m_table->currentRow();
    if (m_table->rowCount() <= 1 || row < 0)
        return;
    m_undo->push(new deleteMonitorRowUndoCommand(row, qMax(0, m_table->currentColumn()), this));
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
