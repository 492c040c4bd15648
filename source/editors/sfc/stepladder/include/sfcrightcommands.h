#pragma once

#include "sfcrightcell.h"

#include <QList>
#include <QStringList>
#include <QUndoCommand>

class SFCRightTableView;

// The step ladder's undo commands. Each keeps the position of its edit and value copies
// of the cells it destroys or creates; the view takes the copies before it pushes the
// command, whose redo then performs the edit.
class RightInsertRowCommand : public QUndoCommand
{
public:
    RightInsertRowCommand(int row, int column, SFCRightTableView *view);
    void undo() override;
    void redo() override;

private:
    int m_row, m_column;
    SFCRightTableView *m_view;
};

class RightAddLeftVerLineCommand : public QUndoCommand
{
public:
    RightAddLeftVerLineCommand(int row, int column, SFCRightTableView *view);
    void undo() override;
    void redo() override;

private:
    int m_row, m_column;
    SFCRightTableView *m_view;
};

class RightDelLeftVerLineCommand : public QUndoCommand
{
public:
    RightDelLeftVerLineCommand(int row, int column, SFCRightTableView *view);
    void undo() override;
    void redo() override;

private:
    int m_row, m_column;
    SFCRightTableView *m_view;
};

class RightDelRowCommand : public QUndoCommand
{
public:
    RightDelRowCommand(int row, int column, SFCRightTableView *view);
    void undo() override;
    void redo() override;

private:
    int m_row, m_column;
    SFCRightTableView *m_view;
    QList<SFCRightCellCopy> m_copies;
};

class RightAddCommand : public QUndoCommand
{
public:
    RightAddCommand(int row, int column, SFCRightTableView *view, int typeCode,
                    const QStringList &operands, bool replace);
    void undo() override;
    void redo() override;

private:
    int m_row, m_column;
    int m_typeCode;
    QStringList m_operands;
    SFCRightTableView *m_view;
    bool m_replace;
    QList<SFCRightCellCopy> m_copies;
};

class RightDelCommand : public QUndoCommand
{
public:
    explicit RightDelCommand(SFCRightTableView *view);
    void undo() override;
    void redo() override;

private:
    SFCRightTableView *m_view;
    QList<SFCRightCellCopy> m_copies;
};

class RightCutCommand : public QUndoCommand
{
public:
    explicit RightCutCommand(SFCRightTableView *view);
    void undo() override;
    void redo() override;

private:
    SFCRightTableView *m_view;
    QList<SFCRightCellCopy> m_copies;
};

class RightPasteCommand : public QUndoCommand
{
public:
    RightPasteCommand(int beforeCount, SFCRightTableView *view);
    void undo() override;
    void redo() override;

private:
    int m_beforeCount;
    SFCRightTableView *m_view;
    QList<SFCRightCellCopy> m_copies;
};
