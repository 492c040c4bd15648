#pragma once

#include <QList>
#include <QModelIndexList>
#include <QString>
#include <QUndoCommand>

#include "symboltable.h"

class symbolTableView;
class symbolTableViewModel;

// The programs' uses of symbols whose names a command takes away or changes. A name
// taken away gives way to the row's address; undo gives the uses their name back unless
// the address had uses of its own, which cannot be told apart from them.
class SymbolUseRenames
{
public:
    // Before the row's symbol cell takes its new text.
    void add(symbolTableViewModel *m, int row, const QString &newSymbol);
    void redo(symbolTableView *view) const;
    void undo(symbolTableView *view) const;
    void clear() { m_renames.clear(); }

private:
    struct Rename
    {
        QString from;
        QString to;
        bool reversible = true;
    };
    QList<Rename> m_renames;
};

// The symbol table's undoable changes. Each changes cells only through the model's
// content update, which checks a stored text as typing does, and skips a step whose
// row is no longer in the table (an import may have replaced the rows).

// A step of the symbol table: one that changed no text when it was pushed (a Cut or
// Delete of empty cells, a paste of the texts already there) is dropped at once, so an
// Undo always takes back a change the user can see.
class symbolTableCommand : public QUndoCommand
{
public:
    explicit symbolTableCommand(symbolTableView *view)
        : m_tableView(view)
    {}
    void redo() final;

protected:
    virtual void apply() = 0;

private:
    symbolTableView *m_tableView;
    bool m_pushed = false;
};
class addRowUndoCommand : public symbolTableCommand
{
public:
    addRowUndoCommand(int row, int column, symbolTableView *view);
    void apply() override;
    void undo() override;

private:
    int m_row;
    int m_column;
    symbolTableView *m_view;
};

class delRowUndoCommand : public symbolTableCommand
{
public:
    delRowUndoCommand(int row, int column, symbolTableView *view);
    void apply() override;
    void undo() override;

private:
    int m_row;
    int m_column;
    QString m_symbol;
    QString m_address;
    QString m_note;
    SymbolUseRenames m_uses;
    symbolTableView *m_view;
};

// Cells set to new texts (a typed cell, Replace, Replace All): a symbol renamed here is
// renamed in every program, and back on undo.
class editContentUndoCommand : public symbolTableCommand
{
public:
    editContentUndoCommand(const QList<SymbolCellItem> &cells, symbolTableView *view);
    void apply() override;
    void undo() override;

private:
    QList<SymbolCellItem> m_cells;
    QList<SymbolCellItem> m_old;
    SymbolUseRenames m_uses;
    symbolTableView *m_view;
};

// An imported file in place of the rows: symbols it renames (by address) are renamed in
// the programs, those it drops go back to their addresses; undo puts the rows back.
class symbolImportCommand : public symbolTableCommand
{
public:
    symbolImportCommand(const QList<QStringList> &lines, symbolTableView *view);
    void apply() override;
    void undo() override;

private:
    void setRows(const QList<QStringList> &rows);

    QList<QStringList> m_lines;
    QList<QStringList> m_before;
    QList<QStringList> m_after;
    struct Rename
    {
        QString from;
        QString to;
        bool toAddress = false;
    };
    QList<Rename> m_renames;
    bool m_done = false;
    symbolTableView *m_view;
};

// A sort by a click on a column title: the rows change places, so that the steps before
// it find their rows where they left them when it is undone.
class symbolSortCommand : public symbolTableCommand
{
public:
    symbolSortCommand(int column, Qt::SortOrder indicatorOrder, symbolTableView *view);
    void apply() override;
    void undo() override;

private:
    int m_column;
    Qt::SortOrder m_indicatorOrder;
    // Row i after the sort is the row that stood at m_order[i] before it.
    QList<int> m_order;
    bool m_sorted = false;
    symbolTableView *m_view;
};

class delContentUndoCommand : public symbolTableCommand
{
public:
    delContentUndoCommand(const QModelIndexList &cells, symbolTableView *view);
    void apply() override;
    void undo() override;

private:
    QList<SymbolCellItem> m_cells;
    SymbolUseRenames m_uses;
    symbolTableView *m_view;
};

class symbolCutCommand : public symbolTableCommand
{
public:
    symbolCutCommand(const QList<SymbolCellItem> &items, symbolTableView *view);
    void apply() override;
    void undo() override;

private:
    symbolTableView *m_view;
    QList<SymbolCellItem> m_cut;
    QList<SymbolCellItem> m_saved;
    SymbolUseRenames m_uses;
};

class symbolPasteCommand : public symbolTableCommand
{
public:
    symbolPasteCommand(const QList<SymbolCellItem> &items, symbolTableView *view);
    void apply() override;
    void undo() override;

private:
    QList<SymbolCellItem> m_pasted;
    symbolTableView *m_view;
    QList<SymbolCellItem> m_saved;
    QList<int> m_addedRows;
    SymbolUseRenames m_uses;
};
