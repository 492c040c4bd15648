/*
 * Turns edits of the data block table into Qt undo commands: adding a row, entering a register
 * range, cutting or deleting cells, deleting rows and pasting. QUndoStack::push() calls redo() at
 * once, so redo() makes the first edit as well as later repeats. The commands hold row and column
 * numbers, not table items, so undo() and redo() rely on the stack's strict order to find the rows
 * where they left them.
 */
#pragma once

#include <QList>
#include <QString>
#include <QUndoCommand>

class dataBlockTableWnd;

struct TableCellText
{
    int row = 0;
    int column = 0;
    QString text;
};

// Holds the row's texts by value, so they outlive the removal of the row itself.
struct DataBlockRowSnapshot
{
    QString name;
    QString type;
    QString scale;
    QString value;
    QString note;
    int row = 0;
};

// The undoable edits of the data block table. Each writes cells with the table's signals
// open, so the window checks every text as if it had been typed.
class dataBlockAddRowCommand : public QUndoCommand
{
public:
    dataBlockAddRowCommand(int row, int column, dataBlockTableWnd *wnd);
    ~dataBlockAddRowCommand() override;
    void undo() override;
    void redo() override;

private:
    int m_row;
    int m_column;
    // A plain pointer does not notice the window's deletion, so the window must outlive the
    // command.
    dataBlockTableWnd *m_wnd;
};

class dataBlockBatchRegCommand : public QUndoCommand
{
public:
    dataBlockBatchRegCommand(const QString &registerKind, const QString &dataType,
                             const QString &scale, int start, int end, const QString &value,
                             dataBlockTableWnd *wnd);
    ~dataBlockBatchRegCommand() override;
    void undo() override;
    void redo() override;

private:
    int rowsUsed() const;

    int m_startRow = 0;
    int m_column = 0;
    int m_rowCount = 0;
    // Unlike the row fields above, m_start and m_end have no default, so the constructor must set
    // both.
    int m_start;
    int m_end;
    QString m_kind;
    QString m_type;
    QString m_scale;
    QString m_value;
    dataBlockTableWnd *m_wnd;
};

class dataBlockCutDelCommand : public QUndoCommand
{
public:
    dataBlockCutDelCommand(const QList<TableCellText> &cells, dataBlockTableWnd *wnd);
    ~dataBlockCutDelCommand() override;
    void undo() override;
    void redo() override;

private:
    dataBlockTableWnd *m_wnd;
    QList<TableCellText> m_cells;
};

// With 32 rows and five to delete, kKeptRows lets two go and leaves three to be reset.
class dataBlockDelRowCommand : public QUndoCommand
{
public:
    // The table keeps at least this many rows: further deleted rows are reset instead.
    static constexpr int kKeptRows = 30;

    dataBlockDelRowCommand(int row, int column, const QList<int> &rows, dataBlockTableWnd *wnd);
    ~dataBlockDelRowCommand() override;
    void undo() override;
    void redo() override;

private:
    int m_row;
    int m_column;
    int m_rowCount = 0;
    QList<int> m_rows;
    dataBlockTableWnd *m_wnd;
    QList<DataBlockRowSnapshot> m_snapshots;
};

class dataBlockPasteCommand : public QUndoCommand
{
public:
    dataBlockPasteCommand(const QList<TableCellText> &cells, dataBlockTableWnd *wnd);
    ~dataBlockPasteCommand() override;
    void undo() override;
    void redo() override;

private:
    QList<TableCellText> m_cells;
    dataBlockTableWnd *m_wnd;
    // Separate from m_cells, so the pasted texts remain available for a redo() after an undo().
    QList<TableCellText> m_previous;
    QList<int> m_appended;
};
