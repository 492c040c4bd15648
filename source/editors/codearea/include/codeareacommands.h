#pragma once

#include "codeareaclipboard.h"
#include "commonfunctions.h"

#include <QList>
#include <QStringList>
#include <QUndoCommand>

class SFCRightTableWidgetRZ50;

// The base of the code area's commands: the operand texts of the cells a command keeps
// follow a rename of the programs, so that neither its undo nor its redo writes the old
// name back.
class SFCCodeCommand : public QUndoCommand, public OperandRecords
{
protected:
    static void renameCells(SFCCodeCellSnapshots &cells, const OperandRename &rename);
};

// The undo commands of the RZ50 code area. Except for the replacement, redo repeats the
// operation at each target cell and undo writes the grid snapshot taken before back.
class SFCCodeAreaCommand : public SFCCodeCommand
{
public:
    SFCCodeAreaCommand(const SFCCodeCellSnapshots &targets, SFCRightTableWidgetRZ50 *codeArea,
                       const SFCCodeCellSnapshots &before);
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

protected:
    SFCRightTableWidgetRZ50 *m_codeArea;
    SFCCodeCellSnapshots m_targets;
    SFCCodeCellSnapshots m_before;
};

class SFCInsertRowUndoCommand : public SFCCodeAreaCommand
{
public:
    using SFCCodeAreaCommand::SFCCodeAreaCommand;
    void redo() override;
};

class SFCPasteUndoCommand : public SFCCodeAreaCommand
{
public:
    using SFCCodeAreaCommand::SFCCodeAreaCommand;
    void redo() override;
};

class SFCInsertLetfVerLineCommand : public SFCCodeAreaCommand
{
public:
    using SFCCodeAreaCommand::SFCCodeAreaCommand;
    void redo() override;
};

class SFCDelUndoCommand : public SFCCodeAreaCommand
{
public:
    using SFCCodeAreaCommand::SFCCodeAreaCommand;
    void redo() override;
    void undo() override;
};

class SFCDelLetfVerLineCommand : public SFCCodeAreaCommand
{
public:
    using SFCCodeAreaCommand::SFCCodeAreaCommand;
    void redo() override;
};

class SFCInsertInsUndoCommand : public SFCCodeAreaCommand
{
public:
    using SFCCodeAreaCommand::SFCCodeAreaCommand;
    void redo() override;
};

class SFCDelRowUndoCommand : public SFCCodeCommand
{
public:
    SFCDelRowUndoCommand(int column, const QList<int> &rows, SFCRightTableWidgetRZ50 *codeArea,
                         const SFCCodeCellSnapshots &before);
    void redo() override;
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    SFCRightTableWidgetRZ50 *m_codeArea;
    int m_column;
    QList<int> m_deletedRows;
    SFCCodeCellSnapshots m_before;
};

// An edit made in place (an operand, a note, Backspace, Cut): the grid before and after.
// The edit is done when the command is pushed; undo and redo write the grids back.
class SFCGridEditCommand : public SFCCodeCommand
{
public:
    SFCGridEditCommand(SFCRightTableWidgetRZ50 *codeArea, const SFCCodeCellSnapshots &before,
                       const SFCCodeCellSnapshots &after, int row, int column);
    void redo() override;
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    void write(const SFCCodeCellSnapshots &grid);

    SFCRightTableWidgetRZ50 *m_codeArea;
    SFCCodeCellSnapshots m_before;
    SFCCodeCellSnapshots m_after;
    int m_row;
    int m_column;
    bool m_done = true;
};

// An element's instruction replaced through the instruction line.
class SFCReplaceCommand : public SFCCodeCommand
{
public:
    SFCReplaceCommand(int row, int column, SFCRightTableWidgetRZ50 *codeArea, int newType,
                      const QStringList &newOperands);
    void redo() override;
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    int m_row;
    int m_column;
    int m_newType;
    QStringList m_newOperands;
    SFCRightTableWidgetRZ50 *m_codeArea;
    SFCCodeCellSnapshot m_old;
    bool m_rowsInserted = false;
    int m_insertedRowCount = 0;
};
