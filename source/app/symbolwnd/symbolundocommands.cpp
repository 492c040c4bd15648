#include "symbolundocommands.h"

#include "symboltableview.h"

#include "symboltablemodel.h"

namespace {

bool inTable(symbolTableViewModel *m, int row)
{
    return row >= 0 && row < m->rowCount();
}

void clearCell(symbolTableViewModel *m, int row, int column)
{
    if (!inTable(m, row))
        return;
    m->updateContent(row, column, QString());
    m->notifyCellChanged(row, column);
}

// Puts a saved text back, adding the row when it is the one past the end.
void restoreCell(symbolTableViewModel *m, const SymbolCellItem &item)
{
    if (item.row == m->rowCount())
        m->insertEmptyRow(item.row);
    if (inTable(m, item.row))
        m->updateContent(item.row, item.column, item.text);
}

} // namespace

addRowUndoCommand::addRowUndoCommand(int row, int column, symbolTableView *view)
    : m_row(row)
    , m_column(column)
    , m_view(view)
{}

void addRowUndoCommand::redo()
{
    symbolTableViewModel *m = m_view->tableModel();
    if (m_row < 0 || m_row > m->rowCount())
        return;
    m->insertEmptyRow(m_row);
    m_view->showCell(m->index(m_row, m_column));
}

void addRowUndoCommand::undo()
{
    symbolTableViewModel *m = m_view->tableModel();
    if (!inTable(m, m_row))
        return;
    m->removeRowAt(m_row);
    m_view->showCell(m->index(qMin(m_row, m->rowCount() - 1), m_column));
}

delRowUndoCommand::delRowUndoCommand(int row, int column, symbolTableView *view)
    : m_row(row)
    , m_column(column)
    , m_view(view)
{
    symbolTableViewModel *m = view->tableModel();
    m_symbol = m->cellText(row, 0);
    m_address = m->cellText(row, 1);
    m_note = m->cellText(row, 2);
}

void delRowUndoCommand::redo()
{
    symbolTableViewModel *m = m_view->tableModel();
    if (!inTable(m, m_row))
        return;
    m->removeRowAt(m_row);
    m_view->showCell(m->index(m_row > 0 ? m_row - 1 : 0, m_column));
}

void delRowUndoCommand::undo()
{
    symbolTableViewModel *m = m_view->tableModel();
    if (m_row < 0 || m_row > m->rowCount())
        return;
    m->insertEmptyRow(m_row);
    m->updateContent(m_row, 0, m_symbol);
    m->updateContent(m_row, 1, m_address);
    m->updateContent(m_row, 2, m_note);
    m_view->showCell(m->index(m_row, m_column));
}

editContentUndoCommand::editContentUndoCommand(int row, int column, symbolTableView *view,
                                               const QString &newText)
    : m_row(row)
    , m_column(column)
    , m_newText(newText)
    , m_view(view)
{}

void editContentUndoCommand::redo()
{
    symbolTableViewModel *m = m_view->tableModel();
    if (!inTable(m, m_row))
        return;
    m_oldText = m->cellText(m_row, m_column);
    m->updateContent(m_row, m_column, m_newText);
    if (m_column != 0 || m_oldText.isEmpty())
        return;
    const QString address = m->cellText(m_row, 1);
    if (address.isEmpty())
        return;
    // The programs follow the symbol: renamed with it, or back to the plain address
    // when it is gone.
    m_view->renameOperands(m_oldText, m_newText.isEmpty() ? address : m_newText);
}

void editContentUndoCommand::undo()
{
    symbolTableViewModel *m = m_view->tableModel();
    if (!inTable(m, m_row))
        return;
    m->updateContent(m_row, m_column, m_oldText);
    if (m_column == 0 && !m_oldText.isEmpty() && !m_newText.isEmpty() &&
        !m->cellText(m_row, 1).isEmpty())
        m_view->renameOperands(m_newText, m_oldText);
}

delContentUndoCommand::delContentUndoCommand(const QModelIndexList &cells, symbolTableView *view)
    : m_view(view)
{
    symbolTableViewModel *m = view->tableModel();
    for (const QModelIndex &i : cells)
        m_cells.append({i.row(), i.column(), m->cellText(i.row(), i.column())});
}

void delContentUndoCommand::redo()
{
    symbolTableViewModel *m = m_view->tableModel();
    for (const SymbolCellItem &c : m_cells)
        if (inTable(m, c.row))
            m->updateContent(c.row, c.column, QString());
}

void delContentUndoCommand::undo()
{
    symbolTableViewModel *m = m_view->tableModel();
    for (const SymbolCellItem &c : m_cells)
        if (inTable(m, c.row))
            m->updateContent(c.row, c.column, c.text);
}

symbolCutCommand::symbolCutCommand(const QList<SymbolCellItem> &items, symbolTableView *view)
    : m_view(view)
    , m_cut(items)
{}

void symbolCutCommand::redo()
{
    symbolTableViewModel *m = m_view->tableModel();
    m_saved.clear();
    for (const SymbolCellItem &c : m_cut) {
        if (!inTable(m, c.row))
            continue;
        m_saved.append({c.row, c.column, m->cellText(c.row, c.column)});
        clearCell(m, c.row, c.column);
    }
}

void symbolCutCommand::undo()
{
    symbolTableViewModel *m = m_view->tableModel();
    for (const SymbolCellItem &c : m_cut)
        clearCell(m, c.row, c.column);
    for (const SymbolCellItem &s : m_saved)
        restoreCell(m, s);
}

symbolPasteCommand::symbolPasteCommand(const QList<SymbolCellItem> &items, symbolTableView *view)
    : m_pasted(items)
    , m_view(view)
{}

void symbolPasteCommand::redo()
{
    symbolTableViewModel *m = m_view->tableModel();
    m_saved.clear();
    m_addedRows.clear();
    // Every target is emptied before any is filled, so texts swapped between rows
    // never meet as duplicates.
    for (const SymbolCellItem &c : m_pasted) {
        if (c.column >= m->columnCount())
            return;
        if (c.row == m->rowCount()) {
            m->insertEmptyRow(c.row);
            m_addedRows.append(c.row);
        }
        if (!inTable(m, c.row))
            continue;
        m_saved.append({c.row, c.column, m->cellText(c.row, c.column)});
        clearCell(m, c.row, c.column);
    }
    for (const SymbolCellItem &c : m_pasted)
        restoreCell(m, c);
}

void symbolPasteCommand::undo()
{
    symbolTableViewModel *m = m_view->tableModel();
    for (const SymbolCellItem &c : m_pasted) {
        if (c.column >= m->columnCount())
            return;
        clearCell(m, c.row, c.column);
    }
    for (const SymbolCellItem &s : m_saved)
        restoreCell(m, s);
    for (int i = m_addedRows.size() - 1; i >= 0; --i)
        if (inTable(m, m_addedRows.at(i)))
            m->removeRowAt(m_addedRows.at(i));
}
