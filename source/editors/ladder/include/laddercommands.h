#pragma once

#include "commonfunctions.h"
#include "programtableview.h"

#include <QPair>
#include <QUndoCommand>

#include <memory>

class instructionBaseClass;

// Shared by the ladder undo commands: they hold records, never elements, and keep
// both ends of every vertical link in step. The operand texts of their records follow a
// rename of the programs.
class ladderCommandBase : public QUndoCommand, public OperandRecords
{
public:
    explicit ladderCommandBase(programTableView *view)
        : m_view(view)
    {}
    void renameOperands(const OperandRename &) override {}

protected:
    ladderData *data() const { return m_view->getNetworkData(); }
    void repaint(int row, int column);
    void reveal(int row);
    // Collapse is not part of the network records: commands that remove or expand a
    // collapsed network keep its number and collapse it again when they are undone.
    bool isCollapsed(int number) const;
    void collapse(int number);
    // The row of the line joined by an up (up = true) or down link, -1 when there is
    // no grid line of the same network there.
    int partnerRow(int row, bool up) const;
    void addLinksPaired(int row, int column, int bits);
    void removeLinksPaired(int row, int column, int bits);
    // Puts an element built from the record's type and operands, covering its width.
    void placeElement(int row, int column, int type, const QStringList &operands);
    // Removes the element and uncovers what it covered; returns its width.
    int removeElement(int row, int column);
    void relayoutRow(int row);
    QList<int> lineTopsOfNetwork(int row) const;
    ladderCellRecord recordOf(int row, int column) const;
    static void renameRecords(QList<ladderCellRecord> &records, const OperandRename &rename);
    static void renameRecords(QList<QList<ladderCellRecord>> &records, const OperandRename &rename);
    static void renameRecords(QList<ladderNetworkRecord> &records, const OperandRename &rename);

    programTableView *m_view;
};

class AddCommand : public ladderCommandBase
{
public:
    AddCommand(int row, int column, programTableView *view, int type, const QStringList &operands,
               bool overwrite);
    void undo() override;
    void redo() override;
    void renameOperands(const OperandRename &rename) override;
    bool hasRoomToShift(int w) const;

private:
    bool m_overwrite;
    int m_row;
    int m_column;
    int m_type;
    QStringList m_operands;
    QList<ladderCellRecord> m_snapshot;
    bool m_shifted = false;
    int m_shift = 0;
    int m_firstRow;
    int m_lastRow;
};

class DelCommand : public ladderCommandBase
{
public:
    DelCommand(const QList<ladderCellRecord> &positions, programTableView *view, bool cut = false);
    void undo() override;
    void redo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    void announceChange();

    QList<ladderCellRecord> m_positions;
    QList<ladderCellRecord> m_snapshot;
    bool m_cut;
};

class CutCommand : public DelCommand
{
public:
    CutCommand(const QList<ladderCellRecord> &positions, programTableView *view)
        : DelCommand(positions, view, true)
    {}
};

class PasteCommand : public ladderCommandBase
{
public:
    PasteCommand(const QList<ladderCellRecord> &cells, programTableView *view);
    void undo() override;
    void redo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    QList<ladderCellRecord> m_cells;
    QList<ladderCellRecord> m_snapshot;
    QList<int> m_addedRows;
};

class AddRowCommand : public ladderCommandBase
{
public:
    AddRowCommand(int row, int column, programTableView *view);
    void undo() override;
    void redo() override;

private:
    int m_row;
    int m_column;
    // Networks the insertion expanded; undo collapses them again.
    QList<int> m_expanded;
};

class DelRowCommand : public ladderCommandBase
{
public:
    DelRowCommand(int row, int column, const QList<int> &rows, programTableView *view);
    void undo() override;
    void redo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    int m_row;
    int m_column;
    QList<int> m_rows;
    QList<QList<ladderCellRecord>> m_snapshot;
};

class AddColumnCommand : public ladderCommandBase
{
public:
    AddColumnCommand(int firstRow, int lastRow, int column, programTableView *view);
    void undo() override;
    void redo() override;

private:
    int m_firstRow;
    int m_lastRow;
    int m_cursorRow;
    int m_column;
};

class DelColumnCommand : public ladderCommandBase
{
public:
    DelColumnCommand(int row, int column, const QList<int> &columns, programTableView *view);
    void undo() override;
    void redo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    int m_row;
    int m_column;
    QList<int> m_columns;
    QList<QList<ladderCellRecord>> m_snapshot;
};

class AddNetWorkCommand : public ladderCommandBase
{
public:
    AddNetWorkCommand(int number, programTableView *view);
    void undo() override;
    void redo() override;

private:
    int m_number;
    int m_headerRow = 0;
};

class DelNetWorkCommand : public ladderCommandBase
{
public:
    DelNetWorkCommand(int number, programTableView *view);
    void undo() override;
    void redo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    int m_number;
    QString m_note;
    int m_rowCount = 0;
    int m_headerRow = 0;
    QList<ladderCellRecord> m_cells;
    bool m_collapsed = false;
};

class DelSomeNetWorkCommand : public ladderCommandBase
{
public:
    DelSomeNetWorkCommand(int first, int last, programTableView *view);
    void undo() override;
    void redo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    int m_first;
    int m_last;
    QList<ladderNetworkRecord> m_snapshot;
    QList<int> m_collapsed;
};

class PasteSomeNetworkCommand : public ladderCommandBase
{
public:
    PasteSomeNetworkCommand(int position, const QList<ladderNetworkRecord> &networks,
                            programTableView *view);
    void undo() override;
    void redo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    int m_position;
    QList<ladderNetworkRecord> m_networks;
};

class NetworkAnnotationCommand : public ladderCommandBase
{
public:
    NetworkAnnotationCommand(int headerRow, const QString &note, programTableView *view);
    void undo() override;
    void redo() override;

private:
    QString m_oldNote;
    QString m_newNote;
    int m_headerRow;
};

class AddLetfVerLine : public ladderCommandBase
{
public:
    AddLetfVerLine(int row, int column, programTableView *view);
    void undo() override;
    void redo() override;

private:
    bool m_addedRow = false;
    int m_row;
    int m_column;
};

class DelLetfVerLine : public ladderCommandBase
{
public:
    DelLetfVerLine(const QList<QPair<int, int>> &positions, programTableView *view);
    void undo() override;
    void redo() override;

private:
    QList<QPair<int, int>> m_positions;
    QList<int> m_bits;
};

// Renames the operands of every element of grid as rename says; true when one changed.
bool renameGridOperands(ladderData &grid, const OperandRename &rename);

// A rebuild of the program from its lines that changed the grid, as one step: Undo gives
// back the grid as it was shown, Redo the rebuilt one. Made after the rebuild.
class RebuildCommand : public ladderCommandBase
{
public:
    RebuildCommand(std::shared_ptr<ladderData> shown, programTableView *view);
    void redo() override;
    void undo() override;
    // The grid kept for Undo follows a rename as the shown one does.
    void renameOperands(const OperandRename &rename) override;

private:
    void swapGrids();
    std::shared_ptr<ladderData> m_other;
    bool m_done = true;
};
