#pragma once

#include "symboltable.h"
#include "symbolundocommands.h"

#include <QTableView>

#include <functional>

class QUndoStack;
class symbolTableItemDelegate;
class symbolTableViewModel;

// The grid of one symbol table: symbol, address and note over the table's rows. Cells
// are edited only through the delegate's editors; every change is a command on the
// view's own undo stack.
class symbolTableView : public QTableView
{
    Q_OBJECT
public:
    // Operand renames in the open programs (old text, new text).
    using RenameOperands = std::function<void(const QString &, const QString &)>;
    // The Edit menu's Undo and Redo states.
    using UndoState = std::function<void(bool canUndo, bool canRedo)>;

    symbolTableView(const QString &title, QWidget *parent);
    ~symbolTableView() override;

    SymbolTable &table() { return m_table; }
    symbolTableViewModel *tableModel() { return m_table.model(); }
    symbolTableItemDelegate *delegate() const { return m_delegate; }
    QUndoStack *undoStack() const { return m_undoStack; }

    void setRenameOperands(RenameOperands rename) { m_rename = std::move(rename); }
    void setUndoState(UndoState state) { m_undoState = std::move(state); }
    void renameOperands(const QString &oldText, const QString &newText);

    // Edit operations.
    void insertRow();
    void deleteRow();
    void deleteSelection();
    void copy();
    void cut();
    void paste();
    void undo();
    void redo();

    // Navigation.
    void showCell(const QModelIndex &index);
    void gotoPos(int row, int column);
    void gotoCell(int row, int column);
    void toStartPosRow();
    void toEndPosRow();
    void toStartPosAll();
    void toEndPosAll();

    // The whole table from an imported symbol file, as one undo step that renames the
    // programs' uses of the symbols it renames or drops; false when a symbol's name is
    // refused or a moved symbol's uses cannot take its new address (the user is told).
    bool importSymbols(const QList<QStringList> &lines);
    // Cells set to new texts as one undo step: symbol names checked, addresses checked
    // against the programs' uses of their symbols, renamed symbols renamed in the
    // programs. False when refused (the user is told) or nothing changes.
    bool editCells(const QList<SymbolCellItem> &cells);

public slots:
    void editContent(int row, int col, QString strContent);
    void onHorizontalHeaderClick(int column);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void onUndoStackChanged();
    void refreshCells();
    // The checks a typed cell passes, whatever path brings the cells (a symbol name must
    // be one, an address moved under a used symbol must suit its uses); the user is told
    // what is refused.
    bool passesChecks(const QList<SymbolCellItem> &cells);
    // No symbol name the cells give is held by another row once they are written.
    bool namesFree(const QList<SymbolCellItem> &cells);
    // Every text may name a symbol; the first that may not is told to the user.
    bool namesPass(const QStringList &symbols);

    SymbolTable m_table;
    symbolTableItemDelegate *m_delegate = nullptr;
    QUndoStack *m_undoStack = nullptr;
    QList<SymbolCellItem> m_copyBuffer;
    RenameOperands m_rename;
    UndoState m_undoState;
};
