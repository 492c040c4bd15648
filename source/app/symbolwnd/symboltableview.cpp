/*
 * Shows a symbol table as a grid of symbol, address and note columns, and turns what the user does
 * to it into commands on the view's own undo stack. Typed texts and replacements meet in
 * editCells; these, pastes and deletions of selected cells are checked as a whole by passesChecks
 * before a command is pushed, so a refused change leaves table and stack as they were. Pushing a
 * command runs it at once: it changes the model and calls back into the view to rename operands in
 * the programs or to show a cell. An open editor holds text the model lacks, so steps that move or
 * replace rows commit it first.
 */
#include "symboltableview.h"

#include "symboltableitemdelegate.h"

#include "globalstate.h"
#include "symboltablemodel.h"
#include "symboltablerow.h"
#include "tablerowsundo.h"
#include "userinteraction.h"

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QUndoStack>

#include <algorithm>

namespace {

const char kStyle[] =
    "QTableView{                  border: 1px solid #828790;                  border-left: "
    "transparent;                  border-right: transparent;                  border-bottom: "
    "transparent;                  background-color: rgb(240,240,240);                  "
    "selection-background-color: lightblue;}QHeaderView{background-color: "
    "rgb(240,240,240);}QHeaderView::section{background-color: white; margin-left: 2px; "
    "margin-top: 0px; margin-right: 0px; margin-bottom: 0px;}";

} // namespace

symbolTableView::symbolTableView(const QString &title, QWidget *parent)
    : QTableView(parent)
    , m_table(title)
{
    setWindowTitle(title);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt starts no editor by itself on a key or click. Editing begins through the delegate, to
    // which keyPressEvent hands a made-up double click for Enter.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    // Sorting stays out of Qt's hands: a header click reaches onHorizontalHeaderClick, which makes
    // it a step that can be undone.
    setSortingEnabled(false);
    setStyleSheet(QString::fromLatin1(kStyle));

    QHeaderView *h = horizontalHeader();
    h->setStretchLastSection(true);
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    h->setFixedHeight(25);
    h->setContentsMargins(2, 0, 0, 0);
    QHeaderView *v = verticalHeader();
    v->setDefaultSectionSize(20);
    v->setFixedWidth(50);
    v->setSectionResizeMode(QHeaderView::Fixed);
    v->setContentsMargins(2, 0, 0, 0);

    m_undoStack = new QUndoStack(this);
    setModel(m_table.model());
    m_delegate = new symbolTableItemDelegate(this);
    setItemDelegate(m_delegate);
    // Widths can be set only once the model is in place, because the header ignores sections it
    // does not have yet.
    setColumnWidth(0, 200);
    setColumnWidth(1, 180);

    connect(m_delegate, &symbolTableItemDelegate::updateContent, this,
            &symbolTableView::editContent);
    // Replace and Replace All change cells as typing does.
    m_table.setCellWriter([this](const QList<SymbolCellItem> &cells) { return editCells(cells); });
    connect(h, &QHeaderView::sectionClicked, this, &symbolTableView::onHorizontalHeaderClick);
    connect(m_undoStack, &QUndoStack::canUndoChanged, this, [this](bool) {
        setProjectModified();
        onUndoStackChanged();
    });
    connect(m_undoStack, &QUndoStack::canRedoChanged, this, [this](bool) { onUndoStackChanged(); });
    // A check of one row can mark rows of any table red; the cells show it at the next
    // change of the model instead of being repainted all the time.
    connect(m_table.model(), &QAbstractItemModel::dataChanged, this,
            [this] { viewport()->update(); });
}

symbolTableView::~symbolTableView()
{
    // The undo stack, a child, goes after this part of the view: its last signals must not
    // reach the view's slots.
    m_undoStack->disconnect(this);
    m_copyBuffer.clear();
    // The model belongs to the table, which goes after the view's QTableView part.
    setModel(nullptr);
}

// The undo commands call this so that the programs follow a change of symbol. An empty text on
// either side is ignored: it would match no operand or leave one blank.
void symbolTableView::renameOperands(const QString &oldText, const QString &newText)
{
    if (m_rename && !oldText.isEmpty() && !newText.isEmpty())
        m_rename(oldText, newText);
}

// Also called when the view gains focus, so that the receiver learns this stack's state even
// though nothing on the stack has just changed.
void symbolTableView::onUndoStackChanged()
{
    if (m_undoState)
        m_undoState(m_undoStack->canUndo(), m_undoStack->canRedo());
}

void symbolTableView::refreshCells()
{
    viewport()->update();
}

void symbolTableView::editContent(int row, int col, QString strContent)
{
    editCells({{row, col, strContent}});
}

// Returns true only if a command was pushed. Cells that already hold their new text are left out:
// of three cells with one unchanged, the command gets two. If none is left, the result is false
// without a message.
bool symbolTableView::editCells(const QList<SymbolCellItem> &cells)
{
    symbolTableViewModel *m = tableModel();
    QList<SymbolCellItem> changed;
    for (const SymbolCellItem &c : cells) {
        // One cell outside the table refuses the whole list, so a batch is never applied in part.
        if (c.row < 0 || c.row >= m->rowCount() || c.column < 0 || c.column > 2)
            return false;
        if (c.text != m->cellText(c.row, c.column))
            changed.append(c);
    }
    if (changed.isEmpty() || !passesChecks(changed))
        return false;
    m_undoStack->push(new editContentUndoCommand(changed, this));
    return true;
}

// Shows the message of the first refused name and stops there. The texts of cleared cells come
// through here as well, so refusing an empty name would keep deleteSelection from clearing a
// symbol.
bool symbolTableView::namesPass(const QStringList &symbols)
{
    for (const QString &symbol : symbols) {
        const QString refusal = symbolTableViewModel::symbolNameRefusal(symbol);
        if (!refusal.isEmpty()) {
            tv::ui::warning(this, tr("Error"), refusal, QMessageBox::Yes);
            return false;
        }
    }
    return true;
}

// Counts how many rows would hold each name after the change, letter case ignored, over the global
// symbol list and not just this table. With rows "A" and "B", swapping the two leaves one holder
// each and passes; writing "a" over "B" gives "a" two holders and is refused.
bool symbolTableView::namesFree(const QList<SymbolCellItem> &cells)
{
    // A name another row keeps would merge the two symbols' uses in the programs, and an
    // undo could not tell them apart again. Names are judged as they stand after the
    // change, so that names trading places between rows pass.
    symbolTableViewModel *m = tableModel();
    const QList<SymbolTableRow *> *rows = m->rowList();
    QHash<const SymbolTableRow *, QString> renamed;
    QList<QString> added; // names of cells in rows the list does not hold yet
    for (const SymbolCellItem &c : cells) {
        if (c.column != 0)
            continue;
        // Rows are matched by pointer, because a row's number in this table need not be its number
        // in the global list.
        if (rows && c.row >= 0 && c.row < rows->size())
            renamed.insert(rows->at(c.row), c.text);
        else
            added.append(c.text);
    }
    QHash<QString, int> holders;
    const auto hold = [&holders](const QString &name) {
        // Rows without a symbol are not counted, so many rows may be blank at once.
        if (!name.isEmpty())
            ++holders[name.toCaseFolded()];
    };
    for (const SymbolTableRow *row : globalSymbolList().rows())
        hold(renamed.value(row, row->symbol()));
    for (const QString &name : qAsConst(added))
        hold(name);
    // Only the names being written are looked up. Two untouched rows that already share a name do
    // not block an unrelated edit.
    for (const SymbolCellItem &c : cells) {
        if (c.column != 0 || c.text.isEmpty() || holders.value(c.text.toCaseFolded()) < 2)
            continue;
        tv::ui::warning(this, tr("Error"),
                        tr("\"%1\" cannot be a symbol name: another row holds it.").arg(c.text),
                        QMessageBox::Yes);
        return false;
    }
    return true;
}

// Changes nothing itself. The form of the names comes first, then their uniqueness, then the
// address changes; the first failure shows its message and ends the checks.
bool symbolTableView::passesChecks(const QList<SymbolCellItem> &cells)
{
    symbolTableViewModel *m = tableModel();
    QStringList symbols;
    for (const SymbolCellItem &c : cells)
        if (c.column == 0)
            symbols << c.text;
    if (!namesPass(symbols))
        return false;
    if (!namesFree(cells))
        return false;
    // Gathered in a pass of its own, because a row's address cell may come before its symbol cell
    // in the list.
    QSet<int> symbolCleared;
    for (const SymbolCellItem &c : cells)
        if (c.column == 0 && c.text.isEmpty())
            symbolCleared.insert(c.row);
    for (const SymbolCellItem &c : cells) {
        // A row that loses its symbol leaves the programs its address: no use of the
        // symbol is left to hold to the new one.
        if (c.column != 1 || c.row < 0 || c.row >= m->rowCount() ||
            c.text == m->cellText(c.row, 1) || symbolCleared.contains(c.row))
            continue;
        QString message;
        // The new address goes first and the present one second. Cells of rows still to be added
        // never get here, as they have no present address to compare with.
        if (!m->checkAddressChange(c.text, m->cellText(c.row, 1), message)) {
            tv::ui::warning(this, tr("Error"), QStringLiteral("%1").arg(message), QMessageBox::Yes);
            return false;
        }
    }
    return true;
}

void symbolTableView::onHorizontalHeaderClick(int column)
{
    m_delegate->commitOpenEditor();
    // The rows change places: a step of its own, so that undo finds every row an
    // earlier step changed.
    m_undoStack->push(
        new symbolSortCommand(column, horizontalHeader()->sortIndicatorOrder(), this));
    refreshCells();
}

// The blank row takes the place of the current one, which moves down.
void symbolTableView::insertRow()
{
    const QModelIndex cur = currentIndex();
    if (!cur.isValid())
        return;
    // A toolbar click leaves the editor open: what it holds goes to its row first.
    m_delegate->commitOpenEditor();
    m_undoStack->push(new addRowUndoCommand(cur.row(), cur.column(), this));
}

void symbolTableView::deleteRow()
{
    const QModelIndex cur = currentIndex();
    if (!cur.isValid())
        return;
    m_delegate->commitOpenEditor();
    // Closing the editor may have moved the current cell, so the one read before is made current
    // again.
    setCurrentIndex(cur);
    // The last remaining row is emptied instead of removed. Without a row there would be no
    // current cell, and insertRow and paste do nothing without one.
    symbolTableViewModel *m = tableModel();
    // The programs' uses of the row's symbol give way to its address in the command.
    if (m->rowCount() == 1)
        m_undoStack->push(
            new delContentUndoCommand({m->index(0, 0), m->index(0, 1), m->index(0, 2)}, this));
    else
        m_undoStack->push(new delRowUndoCommand(cur.row(), cur.column(), this));
}

// Empties the selected cells and leaves their rows in place. The check sees the cells with empty
// texts, while the command reads the old texts itself for undo.
void symbolTableView::deleteSelection()
{
    const QModelIndexList cells = selectionModel()->selectedIndexes();
    if (cells.isEmpty())
        return;
    QList<SymbolCellItem> emptied;
    for (const QModelIndex &i : cells)
        emptied.append({i.row(), i.column(), QString()});
    if (!passesChecks(emptied))
        return;
    m_undoStack->push(new delContentUndoCommand(cells, this));
}

// With nothing selected the buffer keeps the cells of the previous copy, and their text is put on
// the clipboard again.
void symbolTableView::copy()
{
    const QModelIndexList cells = selectionModel()->selectedIndexes();
    if (!cells.isEmpty()) {
        m_copyBuffer.clear();
        for (const QModelIndex &i : cells)
            m_copyBuffer.append({i.row(), i.column(), tableModel()->cellText(i.row(), i.column())});
        // The selection lists cells in the order they were picked; the separators below need them
        // row by row, left to right.
        std::stable_sort(m_copyBuffer.begin(), m_copyBuffer.end(),
                         [](const SymbolCellItem &a, const SymbolCellItem &b) {
                             return a.row != b.row ? a.row < b.row : a.column < b.column;
                         });
    }
    QString text;
    // A tab joins cells of one row and a line break starts the next: "Pump" and "X0" in row 0 with
    // "Lamp" in row 1 give two lines, the first with two fields. paste splits text the same way.
    for (int i = 0; i < m_copyBuffer.size(); ++i) {
        if (i > 0)
            text += m_copyBuffer.at(i).row == m_copyBuffer.at(i - 1).row ? QLatin1Char('\t')
                                                                         : QLatin1Char('\n');
        text += m_copyBuffer.at(i).text;
    }
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void symbolTableView::cut()
{
    // Nothing selected: the buffer holds an earlier copy's cells, which are not cut.
    if (selectionModel()->selectedIndexes().isEmpty())
        return;
    // Must come first, as it fills the buffer from which the command takes its cells.
    copy();
    m_undoStack->push(new symbolCutCommand(m_copyBuffer, this));
}

void symbolTableView::paste()
{
    const QModelIndex cur = currentIndex();
    if (!cur.isValid() || cur.row() < 0 || cur.column() < 0)
        return;
    const int columns = 3;
    const QStringList lines =
        pastedTableLines(QApplication::clipboard()->text(QClipboard::Clipboard));
    QList<SymbolCellItem> items;
    for (int k = 0; k < lines.size(); ++k) {
        // Empty fields are kept so that later ones stay in their columns: a line with nothing
        // between its two tabs clears the middle cell.
        const QStringList fields = lines.at(k).split(QLatin1Char('\t'), Qt::KeepEmptyParts);
        // From column 1, two fields fit (1 + 2 = 3) and three do not (1 + 3 = 4). Since the cells
        // are only being collected here, one line that is too wide refuses the whole paste.
        if (fields.size() > 3 || cur.column() + fields.size() > columns) {
            tv::ui::warning(this, tr("Warnning"), tr("The information cannot be pasted!"),
                            QMessageBox::Yes);
            return;
        }
        for (int j = 0; j < fields.size(); ++j) {
            const int column = cur.column() + j;
            // As the cell editors would take the texts typed.
            const QString &text = fields.at(j);
            // Rows may run past the end of the table; symbolPasteCommand adds them. It relies on
            // the cells coming in rising row order, as these loops produce them.
            items.append({cur.row() + k, column,
                          column == 0   ? symbolTableItemDelegate::symbolText(text)
                          : column == 1 ? symbolTableItemDelegate::addressText(text)
                                        : text});
        }
    }
    if (!passesChecks(items))
        return;
    m_undoStack->push(new symbolPasteCommand(items, this));
}

void symbolTableView::undo()
{
    m_undoStack->undo();
}

void symbolTableView::redo()
{
    m_undoStack->redo();
}

void symbolTableView::showCell(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // Scroll values are compared with row numbers, which fits a view that scrolls by whole rows.
    // With first row 10 and a page of 8, row 5 scrolls to 5, while row 25 scrolls to 25 + 1 - 8 =
    // 18 and becomes the last one shown.
    QScrollBar *bar = verticalScrollBar();
    const int v = bar->value();
    const int p = bar->pageStep();
    const int r = index.row();
    if (r < v)
        bar->setValue(r);
    else if (r > v + p)
        bar->setValue(r + 1 - p);
    setCurrentIndex(index);
}

void symbolTableView::gotoPos(int row, int column)
{
    showCell(tableModel()->index(row, column));
}

// A row or column past the end falls back to the current one, each independently of the other.
// Unlike gotoPos, this does not move the scroll bar.
void symbolTableView::gotoCell(int row, int column)
{
    symbolTableViewModel *m = tableModel();
    if (row >= m->rowCount())
        row = currentIndex().row();
    if (column >= m->columnCount())
        column = currentIndex().column();
    setCurrentIndex(m->index(row, column));
}

void symbolTableView::toStartPosRow()
{
    const int r = currentIndex().row();
    if (r < 0)
        return;
    QScrollBar *bar = verticalScrollBar();
    // An estimate of how many rows fit. At a height of 420 it is 20: with row 5 on top, row 30
    // lies beyond 5 + 20, so the bar goes to 30 - 20 + 1 = 11.
    const int n = height() / 21;
    if (r < bar->value())
        bar->setValue(r);
    else if (r >= bar->value() + n)
        bar->setValue(r - n + 1);
    setCurrentIndex(tableModel()->index(r, 0));
}

void symbolTableView::toEndPosRow()
{
    const int r = currentIndex().row();
    if (r < 0)
        return;
    QScrollBar *bar = verticalScrollBar();
    const int n = height() / 21;
    if (r < bar->value())
        bar->setValue(r);
    else if (r >= bar->value() + n)
        bar->setValue(r - n + 1);
    setCurrentIndex(tableModel()->index(r, tableModel()->columnCount() - 1));
}

void symbolTableView::toStartPosAll()
{
    clearSelection();
    verticalScrollBar()->setValue(0);
    setCurrentIndex(tableModel()->index(0, 0));
}

// Ends in the first column of the last row, not in its last cell.
void symbolTableView::toEndPosAll()
{
    clearSelection();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    setCurrentIndex(tableModel()->index(tableModel()->rowCount() - 1, 0));
}

// Returns false, with the table unchanged, if a name or a moved address is refused. Old and new
// rows are matched by symbol rather than by row number, since the file may list them in another
// order.
bool symbolTableView::importSymbols(const QList<QStringList> &lines)
{
    m_delegate->commitOpenEditor();
    // A symbol the file moves to another address is checked as a typed address is.
    symbolTableViewModel *m = tableModel();
    const QList<QStringList> rows = SymbolTable::importedRows(lines);
    QStringList symbols;
    for (const QStringList &r : rows)
        symbols << r.at(0);
    if (!namesPass(symbols))
        return false;
    // If the file names a symbol twice, its first address counts.
    QHash<QString, QString> addressOfSymbol;
    for (const QStringList &r : rows)
        if (!r.at(0).isEmpty() && !addressOfSymbol.contains(r.at(0)))
            addressOfSymbol.insert(r.at(0), r.at(1));
    for (int row = 0; row < m->rowCount(); ++row) {
        const QString symbol = m->cellText(row, 0);
        const QString address = m->cellText(row, 1);
        const auto moved = addressOfSymbol.constFind(symbol);
        if (symbol.isEmpty() || address.isEmpty() || moved == addressOfSymbol.constEnd() ||
            moved.value() == address)
            continue;
        QString message;
        if (!m->checkAddressChange(moved.value(), address, message)) {
            tv::ui::warning(this, tr("Error"), QStringLiteral("%1").arg(message), QMessageBox::Yes);
            return false;
        }
    }
    m_undoStack->push(new symbolImportCommand(lines, this));
    // The import may have removed the row that was current, so the view starts again at the top.
    setCurrentIndex(tableModel()->index(0, 0));
    return true;
}

void symbolTableView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_Up || key == Qt::Key_Down || enter)
        setFocus(Qt::OtherFocusReason);
    // Down on the last row appends a row. The command makes that row current itself, so the base
    // handler called next finds no further row to move to.
    if (key == Qt::Key_Down) {
        const QModelIndex cur = currentIndex();
        if (cur.isValid() && cur.row() == tableModel()->rowCount() - 1)
            m_undoStack->push(new addRowUndoCommand(tableModel()->rowCount(), cur.column(), this));
    }
    QTableView::keyPressEvent(event);
    if (enter) {
        const QModelIndex cur = currentIndex();
        if (cur.isValid()) {
            // With edit triggers off, edit() opens nothing on its own, but it offers the event to
            // the delegate first. The made-up double click lets Enter act there as the mouse does.
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
            edit(cur, QAbstractItemView::DoubleClicked, &dbl);
        }
    }
}

// Undo state and cell position are otherwise reported only when they change, so both are sent
// again on focus. Row and column are -1 if no cell is current.
void symbolTableView::focusInEvent(QFocusEvent *)
{
    onUndoStackChanged();
    const QModelIndex cur = currentIndex();
    showTablePosition(cur.row(), cur.column());
}

// The base version, which would scroll to the new current cell, is not called. Methods that must
// bring a cell into view therefore set the scroll bar themselves, as showCell does.
void symbolTableView::currentChanged(const QModelIndex &current, const QModelIndex &)
{
    showTablePosition(current.row(), current.column());
}

void symbolTableView::contextMenuEvent(QContextMenuEvent *)
{
    // The Edit menu pops up from the window, which knows the main window's menus.
    emit customContextMenuRequested(QCursor::pos());
}
