#pragma once

#include <QList>
#include <QModelIndexList>
#include <QString>
#include <QUndoCommand>

class symbolTableView;

// One cell of a copy, cut, paste or clear: its position and a text.
struct SymbolCellItem
{
    int row = 0;
    int column = 0;
    QString text;
};

// The symbol table's undoable changes. Each changes cells only through the model's
// content update, which checks a stored text as typing does, and skips a step whose
// row is no longer in the table (an import may have replaced the rows).
class addRowUndoCommand : public QUndoCommand
{
public:
    addRowUndoCommand(int row, int column, symbolTableView *view);
    void redo() override;
    void undo() override;

private:
    int m_row;
    int m_column;
    symbolTableView *m_view;
};

class delRowUndoCommand : public QUndoCommand
{
public:
    delRowUndoCommand(int row, int column, symbolTableView *view);
    void redo() override;
    void undo() override;

private:
    int m_row;
    int m_column;
    QString m_symbol;
    QString m_address;
    QString m_note;
    symbolTableView *m_view;
};

class editContentUndoCommand : public QUndoCommand
{
public:
    editContentUndoCommand(int row, int column, symbolTableView *view, const QString &newText);
    void redo() override;
    void undo() override;

private:
    int m_row;
    int m_column;
    QString m_newText;
    symbolTableView *m_view;
    QString m_oldText;
};

class delContentUndoCommand : public QUndoCommand
{
public:
    delContentUndoCommand(const QModelIndexList &cells, symbolTableView *view);
    void redo() override;
    void undo() override;

private:
    QList<SymbolCellItem> m_cells;
    symbolTableView *m_view;
};

class symbolCutCommand : public QUndoCommand
{
public:
    symbolCutCommand(const QList<SymbolCellItem> &items, symbolTableView *view);
    void redo() override;
    void undo() override;

private:
    symbolTableView *m_view;
    QList<SymbolCellItem> m_cut;
    QList<SymbolCellItem> m_saved;
};

class symbolPasteCommand : public QUndoCommand
{
public:
    symbolPasteCommand(const QList<SymbolCellItem> &items, symbolTableView *view);
    void redo() override;
    void undo() override;

private:
    QList<SymbolCellItem> m_pasted;
    symbolTableView *m_view;
    QList<SymbolCellItem> m_saved;
    QList<int> m_addedRows;
};
