#pragma once

#include <QList>
#include <QPair>
#include <QPoint>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QUndoCommand>

#include <functional>

class QTableWidget;
class QUndoStack;

// The rows from the first to the last that hold a selected cell, as (first, count);
// count 0 when nothing is selected.
QPair<int, int> selectedRowSpan(const QTableWidget *table);

// The lines of a text pasted into a table, without their carriage returns. The line break
// that ends the last line (as a spreadsheet's copy has one) starts no line of its own,
// which would empty the cell below the pasted ones.
QStringList pastedTableLines(const QString &text);

// A table editor as its undo steps see it: rows of the texts each is entered with. The
// editor writes restored rows as if they were typed, so everything that follows from a
// text (checks, records, derived cells) follows again.
class TableRowsEditor
{
public:
    virtual ~TableRowsEditor() = default;
    virtual int undoRowCount() const = 0;
    virtual QStringList undoRowTexts(int row) const = 0;
    // Puts rows in place of the count rows from row.
    virtual void undoSpliceRows(int row, int count, const QList<QStringList> &rows) = 0;
    // The current cell as (column, row); (-1, -1) for none.
    virtual QPoint undoCurrentCell() const = 0;
    virtual void undoSetCurrentCell(QPoint cell) = 0;
};

// One undo step of a table editor: the rows an edit replaced and the rows it left in
// their place. Every change of the table's content is such a step, so the rows a step
// names are where it left them whenever it is undone or redone.
class TableRowsCommand : public QUndoCommand
{
public:
    // Takes the count rows from first as they are before the edit.
    TableRowsCommand(TableRowsEditor *editor, int first, int count);
    // Takes the rows the edit left in place of those (their count changed by as many as
    // the table's); false when the edit changed no text.
    bool finish();
    void undo() override;
    void redo() override;

    // Runs edit as one undo step on stack over the count rows from first (the rows the
    // edit may touch, rows it adds or removes among them). Nothing is pushed when no text
    // changed. Answers whether a step was pushed.
    static bool run(QUndoStack *stack, TableRowsEditor *editor, int first, int count,
                    const std::function<void()> &edit);

private:
    TableRowsEditor *m_editor;
    int m_first;
    int m_rowsBefore;
    QList<QStringList> m_before;
    QList<QStringList> m_after;
    QPoint m_cellBefore;
    QPoint m_cellAfter;
    bool m_applied = true;
};

// The item delegate of a table editor: each text committed from a cell editor is one
// undo step over its row.
class UndoableCellDelegate : public QStyledItemDelegate
{
public:
    UndoableCellDelegate(QUndoStack *stack, TableRowsEditor *editor, QObject *parent);
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    QUndoStack *m_stack;
    TableRowsEditor *m_editor;
};
