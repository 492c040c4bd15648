#pragma once

#include "commonfunctions.h"
#include "sfcrightcell.h"

#include <QList>
#include <QStringList>
#include <QUndoCommand>

class SFCRightTableView;

// The base of the step ladder's commands: the operand texts of the copies a command keeps
// follow a rename of the programs, so that neither its undo nor its redo writes the old
// name back.
class SFCRightCommand : public QUndoCommand, public OperandRecords
{
protected:
    static void renameCopies(QList<SFCRightCellCopy> &copies, const OperandRename &rename);
};

// The step ladder's undo commands. Each keeps the position of its edit and value copies
// of the cells it destroys or creates; the view takes the copies before it pushes the
// command, whose redo then performs the edit.
class RightInsertRowCommand : public SFCRightCommand
{
public:
    RightInsertRowCommand(int row, int column, SFCRightTableView *view);
    void undo() override;
    void redo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    int m_row, m_column;
    SFCRightTableView *m_view;
};

class RightAddLeftVerLineCommand : public SFCRightCommand
{
public:
    RightAddLeftVerLineCommand(int row, int column, SFCRightTableView *view);
    void undo() override;
    void redo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    int m_row, m_column;
    SFCRightTableView *m_view;
};

class RightDelLeftVerLineCommand : public SFCRightCommand
{
public:
    RightDelLeftVerLineCommand(int row, int column, SFCRightTableView *view);
    void undo() override;
    void redo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    int m_row, m_column;
    SFCRightTableView *m_view;
};

class RightDelRowCommand : public SFCRightCommand
{
public:
    RightDelRowCommand(int row, int column, SFCRightTableView *view);
    void undo() override;
    void redo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    int m_row, m_column;
    SFCRightTableView *m_view;
    QList<SFCRightCellCopy> m_copies;
};

class RightAddCommand : public SFCRightCommand
{
public:
    RightAddCommand(int row, int column, SFCRightTableView *view, int typeCode,
                    const QStringList &operands, bool replace);
    void undo() override;
    void redo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    int m_row, m_column;
    int m_typeCode;
    QStringList m_operands;
    SFCRightTableView *m_view;
    bool m_replace;
    QList<SFCRightCellCopy> m_copies;
};

class RightDelCommand : public SFCRightCommand
{
public:
    explicit RightDelCommand(SFCRightTableView *view);
    void undo() override;
    void redo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    SFCRightTableView *m_view;
    QList<SFCRightCellCopy> m_copies;
};

class RightCutCommand : public SFCRightCommand
{
public:
    explicit RightCutCommand(SFCRightTableView *view);
    void undo() override;
    void redo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    SFCRightTableView *m_view;
    QList<SFCRightCellCopy> m_copies;
};

class RightPasteCommand : public SFCRightCommand
{
public:
    RightPasteCommand(int beforeCount, SFCRightTableView *view);
    void undo() override;
    void redo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    int m_beforeCount;
    SFCRightTableView *m_view;
    QList<SFCRightCellCopy> m_copies;
};
