/*
 * Carries out and takes back the changes to a symbol table, and keeps the operands in the programs
 * in step with its symbols. Each command does its work in apply, which the shared redo calls both
 * on the push and on later redos. Commands that can drop or replace a symbol note the renames
 * while the old texts are still in the model, change the cells, then rename through the view; undo
 * restores the cells and runs the renames backwards. Rows are remembered by number, so a command
 * fits only the table state in which the stack runs it.
 */
#include "symbolundocommands.h"

#include "symboltableview.h"

#include "symboltablemodel.h"

#include <QHash>
#include <QSet>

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
    // Only the row directly after the last is added: with 3 rows, an item for row 3 creates it,
    // while one for row 5 is dropped. Items for new rows must therefore come in rising order.
    if (item.row == m->rowCount())
        m->insertEmptyRow(item.row);
    if (inTable(m, item.row))
        m->updateContent(item.row, item.column, item.text);
}

} // namespace

// Call this before the row's texts change, because the old symbol and address are read from the
// model. A row lacking either one records nothing, nor does a symbol that stays the same.
void SymbolUseRenames::add(symbolTableViewModel *m, int row, const QString &newSymbol)
{
    if (!inTable(m, row))
        return;
    const QString old = m->cellText(row, 0);
    const QString address = m->cellText(row, 1);
    if (old.isEmpty() || address.isEmpty() || old == newSymbol)
        return;
    // A new name can always be turned back. A cleared symbol gives way to its address, which can
    // be turned back only if no program used that address before: once "Pump" has become "X0"
    // beside other uses of "X0", the two cannot be told apart.
    if (!newSymbol.isEmpty())
        m_renames.append({old, newSymbol, true});
    else
        m_renames.append({old, address, !m->hasUses(address)});
}

namespace {

// Renames done one after another would merge names that trade places (a to b, b to a):
// such renames go through names no program holds.
void renameAll(symbolTableView *view, const QList<QPair<QString, QString>> &renames)
{
    QSet<QString> sources;
    for (const auto &r : renames)
        sources.insert(r.first);
    bool crossing = false;
    // One target that is also a source is enough. Besides swaps this catches chains: with a to b
    // and b to c, the uses of a would otherwise end up as c.
    for (const auto &r : renames)
        crossing = crossing || sources.contains(r.second);
    if (!crossing) {
        for (const auto &r : renames)
            view->renameOperands(r.first, r.second);
        return;
    }
    // For a to b and b to a, the first loop parks a under name 0 and b under name 1; the second
    // turns name 0 into b and name 1 into a. All sources must be parked before any target is
    // written.
    for (int i = 0; i < renames.size(); ++i)
        view->renameOperands(renames.at(i).first, QStringLiteral("__tv_rename_%1").arg(i));
    for (int i = 0; i < renames.size(); ++i)
        view->renameOperands(QStringLiteral("__tv_rename_%1").arg(i), renames.at(i).second);
}

} // namespace

void SymbolUseRenames::redo(symbolTableView *view) const
{
    QList<QPair<QString, QString>> renames;
    for (const Rename &r : m_renames)
        renames.append({r.from, r.to});
    renameAll(view, renames);
}

void SymbolUseRenames::undo(symbolTableView *view) const
{
    QList<QPair<QString, QString>> renames;
    // Last rename first, with the two ends exchanged. Those that cannot be reversed are left out,
    // so these uses keep the plain address after an undo.
    for (int i = m_renames.size() - 1; i >= 0; --i)
        if (m_renames.at(i).reversible)
            renames.append({m_renames.at(i).to, m_renames.at(i).from});
    renameAll(view, renames);
}

// QUndoStack calls this once from push and again for each redo. Only the first call compares the
// table before and after; if nothing changed, the command is marked obsolete and the stack
// discards it, so that no empty step is left to undo.
void symbolTableCommand::redo()
{
    if (m_pushed) {
        apply();
        return;
    }
    m_pushed = true;
    const QByteArray before = m_tableView->table().contentFingerprint();
    apply();
    if (m_tableView->table().contentFingerprint() == before)
        setObsolete(true);
}

addRowUndoCommand::addRowUndoCommand(int row, int column, symbolTableView *view)
    : symbolTableCommand(view)
    , m_row(row)
    , m_column(column)
    , m_view(view)
{}

void addRowUndoCommand::apply()
{
    symbolTableViewModel *m = m_view->tableModel();
    // A row equal to the row count is allowed and appends, which is what the Down key on the last
    // row asks for.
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
    // If the removed row was the last, the cursor goes to the new last one: taking row 3 out of 4
    // rows gives min(3, 2) = 2.
    m_view->showCell(m->index(qMin(m_row, m->rowCount() - 1), m_column));
}

delRowUndoCommand::delRowUndoCommand(int row, int column, symbolTableView *view)
    : symbolTableCommand(view)
    , m_row(row)
    , m_column(column)
    , m_view(view)
{
    // The texts are read now, because undo has to rebuild a row that no longer exists by then.
    symbolTableViewModel *m = view->tableModel();
    m_symbol = m->cellText(row, 0);
    m_address = m->cellText(row, 1);
    m_note = m->cellText(row, 2);
}

void delRowUndoCommand::apply()
{
    symbolTableViewModel *m = m_view->tableModel();
    if (!inTable(m, m_row))
        return;
    // Started afresh on each run: a redo must not double the list, and whether the address has
    // uses of its own is asked again.
    m_uses.clear();
    // The rename has to be noted before the row is removed; afterwards its symbol and address
    // cannot be read.
    m_uses.add(m, m_row, QString());
    m->removeRowAt(m_row);
    m_uses.redo(m_view);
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
    m_uses.undo(m_view);
    m_view->showCell(m->index(m_row, m_column));
}

editContentUndoCommand::editContentUndoCommand(const QList<SymbolCellItem> &cells,
                                               symbolTableView *view)
    : symbolTableCommand(view)
    , m_cells(cells)
    , m_view(view)
{}

void editContentUndoCommand::apply()
{
    symbolTableViewModel *m = m_view->tableModel();
    m_old.clear();
    m_uses.clear();
    for (const SymbolCellItem &c : qAsConst(m_cells)) {
        if (!inTable(m, c.row))
            continue;
        // The programs follow the symbol: renamed with it, or back to the plain address
        // when it is gone.
        if (c.column == 0)
            m_uses.add(m, c.row, c.text);
        // Saved right before the write, in step with the loop, so undo can walk the same cells
        // backwards.
        m_old.append({c.row, c.column, m->cellText(c.row, c.column)});
        m->updateContent(c.row, c.column, c.text);
    }
    m_uses.redo(m_view);
}

void editContentUndoCommand::undo()
{
    symbolTableViewModel *m = m_view->tableModel();
    // Going backwards matters if a cell is listed twice: "a" overwritten by "b" and then "c" saves
    // "a" and "b", and writing "a" last brings back the first text.
    for (int i = m_old.size() - 1; i >= 0; --i) {
        const SymbolCellItem &c = m_old.at(i);
        if (inTable(m, c.row))
            m->updateContent(c.row, c.column, c.text);
    }
    m_uses.undo(m_view);
}

// The old rows and the renames are worked out here, before the import runs, as the old symbols are
// gone afterwards.
symbolImportCommand::symbolImportCommand(const QList<QStringList> &lines, symbolTableView *view)
    : symbolTableCommand(view)
    , m_lines(lines)
    , m_after(SymbolTable::importedRows(lines))
    , m_view(view)
{
    symbolTableViewModel *m = view->tableModel();
    QHash<QString, QString> newSymbolOfAddress;
    QSet<QString> newSymbols;
    QHash<QString, int> holders; // rows of the file per name, letter case ignored
    for (const QStringList &r : qAsConst(m_after)) {
        if (!r.at(0).isEmpty())
            newSymbols.insert(r.at(0));
        if (!r.at(0).isEmpty())
            ++holders[r.at(0).toCaseFolded()];
        // If the file gives one address to several symbols, the first of them takes over the uses.
        if (!r.at(0).isEmpty() && !r.at(1).isEmpty() && !newSymbolOfAddress.contains(r.at(1)))
            newSymbolOfAddress.insert(r.at(1), r.at(0));
    }
    for (int row = 0; row < m->rowCount(); ++row) {
        const QStringList r{m->cellText(row, 0), m->cellText(row, 1), m->cellText(row, 2)};
        m_before.append(r);
        // A symbol the file still holds keeps its uses; one it gives another name (at the
        // same address) takes it, one it drops gives way to the address.
        if (r.at(0).isEmpty() || r.at(1).isEmpty() || newSymbols.contains(r.at(0)))
            continue;
        // Say "Pump" at X0 is missing from the file. If the file has "Motor" at X0, uses of "Pump"
        // become "Motor"; if it has no symbol for X0, the lookup is empty and they become X0,
        // marked as gone to the address.
        QString to = newSymbolOfAddress.value(r.at(1));
        // A name the file gives more rows names no one device: the uses keep theirs by
        // the plain address rather than merge with another symbol's.
        if (holders.value(to.toCaseFolded()) > 1)
            to.clear();
        m_renames.append({r.at(0), to.isEmpty() ? r.at(1) : to, to.isEmpty()});
    }
}

void symbolImportCommand::setRows(const QList<QStringList> &rows)
{
    symbolTableViewModel *m = m_view->tableModel();
    // Rows are taken from the end and added at the end, so the count is matched first and the
    // texts are then written by position.
    while (m->rowCount() > rows.size())
        m->removeRowAt(m->rowCount() - 1);
    while (m->rowCount() < rows.size())
        m->insertEmptyRow(m->rowCount());
    // Emptied first, so texts moved between rows never meet as duplicates.
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < 3; ++column)
            m->updateContent(row, column, QString());
    // A row with fewer than three fields leaves its remaining cells empty.
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < 3; ++column)
            m->updateContent(row, column, rows.at(row).value(column));
    m->refresh();
}

void symbolImportCommand::apply()
{
    // Only the first run uses the table's own import; a redo writes the rows worked out in the
    // constructor. Both must give the same table, so importedRows has to agree with importSymbols.
    if (m_done)
        setRows(m_after);
    else
        m_view->table().importSymbols(m_lines);
    m_done = true;
    for (const Rename &r : qAsConst(m_renames))
        m_view->renameOperands(r.from, r.to);
}

void symbolImportCommand::undo()
{
    setRows(m_before);
    // Uses that went back to a plain address stay so: the address may have had uses of
    // its own.
    for (int i = m_renames.size() - 1; i >= 0; --i)
        if (!m_renames.at(i).toAddress)
            m_view->renameOperands(m_renames.at(i).to, m_renames.at(i).from);
}

symbolSortCommand::symbolSortCommand(int column, Qt::SortOrder indicatorOrder,
                                     symbolTableView *view)
    : symbolTableCommand(view)
    , m_column(column)
    , m_indicatorOrder(indicatorOrder)
    , m_view(view)
{}

void symbolSortCommand::apply()
{
    SymbolTable &table = m_view->table();
    // A redo repeats the recorded order instead of sorting again, so later commands find their
    // rows under the numbers they saved.
    if (m_sorted) {
        table.setRowOrder(m_order);
        return;
    }
    m_sorted = true;
    // Rows are recognised by address in memory, which works because sorting moves the row objects.
    // m_order then holds, for each new place, the old one: C, A, B sorted to A, B, C gives 1, 2,
    // 0.
    QHash<const SymbolTableRow *, int> before;
    for (int i = 0; i < table.rowCount(); ++i)
        before.insert(table.rows().at(i), i);
    table.onHorizontalHeaderClick(m_column, m_indicatorOrder);
    m_order.clear();
    for (const SymbolTableRow *r : table.rows())
        m_order.append(before.value(r, -1));
}

void symbolSortCommand::undo()
{
    // Filled beforehand because the loop below writes its places out of sequence. It inverts the
    // order: 1, 2, 0 becomes 2, 0, 1, which turns A, B, C back into C, A, B.
    QList<int> back;
    for (int i = 0; i < m_order.size(); ++i)
        back.append(-1);
    for (int i = 0; i < m_order.size(); ++i)
        if (m_order.at(i) >= 0 && m_order.at(i) < back.size())
            back[m_order.at(i)] = i;
    m_view->table().setRowOrder(back);
}

delContentUndoCommand::delContentUndoCommand(const QModelIndexList &cells, symbolTableView *view)
    : symbolTableCommand(view)
    , m_view(view)
{
    // Row and column numbers are stored instead of the indexes, since a QModelIndex is not meant
    // to be kept across changes to the model.
    symbolTableViewModel *m = view->tableModel();
    for (const QModelIndex &i : cells)
        m_cells.append({i.row(), i.column(), m->cellText(i.row(), i.column())});
}

void delContentUndoCommand::apply()
{
    symbolTableViewModel *m = m_view->tableModel();
    m_uses.clear();
    // All renames are noted before any cell is emptied. If a row's address cell went first, add
    // would find no address and the uses of its symbol would not be changed.
    for (const SymbolCellItem &c : m_cells)
        if (c.column == 0)
            m_uses.add(m, c.row, QString());
    for (const SymbolCellItem &c : m_cells)
        if (inTable(m, c.row))
            m->updateContent(c.row, c.column, QString());
    m_uses.redo(m_view);
}

void delContentUndoCommand::undo()
{
    symbolTableViewModel *m = m_view->tableModel();
    for (const SymbolCellItem &c : m_cells)
        if (inTable(m, c.row))
            m->updateContent(c.row, c.column, c.text);
    m_uses.undo(m_view);
}

symbolCutCommand::symbolCutCommand(const QList<SymbolCellItem> &items, symbolTableView *view)
    : symbolTableCommand(view)
    , m_view(view)
    , m_cut(items)
{}

void symbolCutCommand::apply()
{
    symbolTableViewModel *m = m_view->tableModel();
    m_saved.clear();
    m_uses.clear();
    // A separate pass for the same reason as in delContentUndoCommand: the symbol's row must still
    // hold its address.
    for (const SymbolCellItem &c : m_cut)
        if (c.column == 0)
            m_uses.add(m, c.row, QString());
    for (const SymbolCellItem &c : m_cut) {
        if (!inTable(m, c.row))
            continue;
        // Taken from the model at each run, so undo returns what the cells held at that moment.
        m_saved.append({c.row, c.column, m->cellText(c.row, c.column)});
        clearCell(m, c.row, c.column);
    }
    m_uses.redo(m_view);
}

void symbolCutCommand::undo()
{
    symbolTableViewModel *m = m_view->tableModel();
    for (const SymbolCellItem &c : m_cut)
        clearCell(m, c.row, c.column);
    for (const SymbolCellItem &s : m_saved)
        restoreCell(m, s);
    m_uses.undo(m_view);
}

symbolPasteCommand::symbolPasteCommand(const QList<SymbolCellItem> &items, symbolTableView *view)
    : symbolTableCommand(view)
    , m_pasted(items)
    , m_view(view)
{}

void symbolPasteCommand::apply()
{
    symbolTableViewModel *m = m_view->tableModel();
    m_saved.clear();
    m_addedRows.clear();
    m_uses.clear();
    // Rows past the end are skipped by add: they hold no symbol yet, so no program needs to follow
    // them.
    for (const SymbolCellItem &c : m_pasted)
        if (c.column == 0)
            m_uses.add(m, c.row, c.text);
    // Every target is emptied before any is filled, so texts swapped between rows
    // never meet as duplicates.
    for (const SymbolCellItem &c : m_pasted) {
        if (c.column >= m->columnCount())
            return;
        // Pasting two lines at row 2 of a 3-row table fills row 2 and adds row 3. The number is
        // noted so that undo can remove the row again.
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
    m_uses.redo(m_view);
}

void symbolPasteCommand::undo()
{
    symbolTableViewModel *m = m_view->tableModel();
    for (const SymbolCellItem &c : m_pasted) {
        if (c.column >= m->columnCount())
            return;
        clearCell(m, c.row, c.column);
    }
    // The targets are all empty by now, so old texts that belong in different rows do not meet the
    // pasted ones.
    for (const SymbolCellItem &s : m_saved)
        restoreCell(m, s);
    // Removed from the highest down, so the numbers still to come stay right: of added rows 3 and
    // 4, row 4 goes first.
    for (int i = m_addedRows.size() - 1; i >= 0; --i)
        if (inTable(m, m_addedRows.at(i)))
            m->removeRowAt(m_addedRows.at(i));
    m_uses.undo(m_view);
}
