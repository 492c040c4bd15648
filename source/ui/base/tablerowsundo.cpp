/*
 * Turns an edit of table rows into one undo step by comparing the rows' texts before and after it.
 * run() takes the texts before, lets the edit happen, takes the texts after and pushes a command
 * only if they differ. Undo and redo then swap one block of rows for the other through the editor
 * and put the matching current cell back. The two helpers at the end split pasted text into lines
 * and find the rows a selection spans.
 */
#include "tablerowsundo.h"

#include <QTableWidget>
#include <QUndoStack>

TableRowsCommand::TableRowsCommand(TableRowsEditor *editor, int first, int count)
    : m_editor(editor)
    , m_first(qBound(0, first, editor->undoRowCount()))
    , m_rowsBefore(editor->undoRowCount())
    , m_cellBefore(editor->undoCurrentCell())
{
    // A count past the end is cut: first 3 and count 5 in a table of 6 rows keep rows 3 to 5.
    const int last = qMin(m_first + qMax(0, count), m_rowsBefore);
    m_before.reserve(last - m_first);
    for (int r = m_first; r < last; ++r)
        m_before.append(editor->undoRowTexts(r));
}

bool TableRowsCommand::finish()
{
    m_cellAfter = m_editor->undoCurrentCell();
    // The edit may add or remove rows, but only inside the span: 2 rows kept and a table grown
    // from 6 to 7 give 3 rows to read back.
    const int count = m_before.size() + m_editor->undoRowCount() - m_rowsBefore;
    m_after.reserve(qMax(0, count));
    for (int r = m_first; r < m_first + count; ++r)
        m_after.append(m_editor->undoRowTexts(r));
    // Rows alike at either end are no part of the change.
    int same = 0;
    while (same < m_before.size() && same < m_after.size() && m_before.at(same) == m_after.at(same))
        ++same;
    int tail = 0;
    // The tail stops short of the rows matched from the front, so no row counts twice: A, A turned
    // into A gives same 1 and tail 0, one A removed at the second row.
    while (tail < m_before.size() - same && tail < m_after.size() - same &&
           m_before.at(m_before.size() - 1 - tail) == m_after.at(m_after.size() - 1 - tail))
        ++tail;
    m_before = m_before.mid(same, m_before.size() - same - tail);
    m_after = m_after.mid(same, m_after.size() - same - tail);
    m_first += same;
    return !m_before.isEmpty() || !m_after.isEmpty();
}

void TableRowsCommand::undo()
{
    m_editor->undoSpliceRows(m_first, m_after.size(), m_before);
    m_editor->undoSetCurrentCell(m_cellBefore);
    m_applied = false;
}

void TableRowsCommand::redo()
{
    // The first redo is the push of an edit already made.
    if (m_applied)
        return;
    m_editor->undoSpliceRows(m_first, m_before.size(), m_after);
    m_editor->undoSetCurrentCell(m_cellAfter);
    m_applied = true;
}

bool TableRowsCommand::run(QUndoStack *stack, TableRowsEditor *editor, int first, int count,
                           const std::function<void()> &edit)
{
    auto *command = new TableRowsCommand(editor, first, count);
    edit();
    if (!command->finish()) {
        delete command;
        return false;
    }
    stack->push(command);
    return true;
}

UndoableCellDelegate::UndoableCellDelegate(QUndoStack *stack, TableRowsEditor *editor,
                                           QObject *parent)
    : QStyledItemDelegate(parent)
    , m_stack(stack)
    , m_editor(editor)
{}

void UndoableCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                        const QModelIndex &index) const
{
    // An editor closed without changing the row's texts leaves no undo step.
    TableRowsCommand::run(m_stack, m_editor, index.row(), 1,
                          [&] { QStyledItemDelegate::setModelData(editor, model, index); });
}

QStringList pastedTableLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // A closing line break adds no row: "a\nb\n" gives a and b, while an empty text stays one
    // empty line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QPair<int, int> selectedRowSpan(const QTableWidget *table)
{
    const QList<QTableWidgetItem *> selected = table->selectedItems();
    if (selected.isEmpty())
        return {0, 0};
    int first = table->rowCount();
    int last = -1;
    for (const QTableWidgetItem *item : selected) {
        first = qMin(first, item->row());
        last = qMax(last, item->row());
    }
    // Rows between selected ones count too: rows 2 and 5 give first 2 and count 4.
    return {first, last - first + 1};
}
