#pragma once

#include <QList>
#include <QStringList>
#include <QUndoCommand>

#include "monitortableview.h"

class QTableWidget;

// A cell a command changed, with its display text before the change.
struct MONITOR_CELL
{
    qint32 row = 0;
    qint32 column = 0;
    QString text;
};

// The monitor table's Edit commands. Each push is one undo step; a command refers to
// its table and never owns it. The cell commands act on the cells selected when their
// redo runs and restore every cell they changed, in order, on undo.
class insertMonitorRowUndoCommand : public QUndoCommand
{
public:
    insertMonitorRowUndoCommand(int row, int column, MonitorTableView *window);
    void undo() override;
    void redo() override;

private:
    int m_row;
    int m_column;
    MonitorTableView *m_window;
};

class deleteMonitorRowUndoCommand : public QUndoCommand
{
public:
    deleteMonitorRowUndoCommand(int row, int column, MonitorTableView *window);
    void undo() override;
    void redo() override;

private:
    int m_row;
    int m_column;
    MonitorTableView *m_window;
    MONITOR_ROW_TEXTS m_texts;
};

class MonitorCellCommand : public QUndoCommand
{
public:
    explicit MonitorCellCommand(QTableWidget *table);
    void undo() override;

protected:
    void save(int row, int column);
    void write(int row, int column, const QString &text);
    QTableWidget *m_table;
    QList<MONITOR_CELL> m_cells;
};

class deleteMonitorUndoCommand : public MonitorCellCommand
{
public:
    explicit deleteMonitorUndoCommand(QTableWidget *table);
    void redo() override;
};

class cutMonitorUndoCommand : public MonitorCellCommand
{
public:
    explicit cutMonitorUndoCommand(QTableWidget *table);
    void redo() override;
};

// A paste longer than the rows below its start adds rows at the end, up to what a
// monitor table holds; undo takes them away again.
class pasteMonitorUndoCommand : public MonitorCellCommand
{
public:
    pasteMonitorUndoCommand(MonitorTableView *window, QTableWidget *table,
                            const QStringList &lines);
    void undo() override;
    void redo() override;
    // Lines that take a row: a last empty line (the text after a final line feed) fills
    // a row that is there but adds none.
    static int rowsWanted(const QStringList &lines);

private:
    MonitorTableView *m_window;
    QStringList m_lines;
    int m_added = 0;
};
