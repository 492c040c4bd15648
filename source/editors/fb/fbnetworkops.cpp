// The content frame's editing operations: each checks that it applies at the cursor,
// takes the snapshots its undo command holds and pushes the command, whose redo makes
// the change. Also the snapshots themselves and the network primitives the commands use.
#include "fbcontentframe.h"

#include "codearea.h"
#include "codeareamodel.h"
#include "fbcodearea.h"
#include "fbcommands.h"
#include "fblistitem.h"
#include "instructionbaseclass.h"

#include <QTextBlock>
#include <QUndoStack>

#include <algorithm>

namespace {

// A new ladder network has room for one row, a text network only for the base height.
int defaultHeight(int codeMode)
{
    return codeMode == 0 ? fbCodeArea::kRowHeight + fbCodeArea::kBaseHeight + 1
                         : fbCodeArea::kBaseHeight;
}

} // namespace

// ---- snapshots

void fbContentFrame::cellSnapshot(int index, int row, int column, fbCellSnapshots &list) const
{
    // Appends exactly one entry whether or not the cell exists, which is why callers may use
    // first() on a cursor snapshot without a check.
    fbCellSnapshot r;
    // From the network's grid: a snapshot makes no item.
    const CodeAreaModel *area = index >= 0 && size_t(index) < m_body.networks.size()
                                    ? m_body.networks[size_t(index)]->grid.get()
                                    : nullptr;
    const codeAreaCell *cell = area ? area->cellAt(row, column) : nullptr;
    if (!cell) {
        // The row below the last: only the cursor's place.
        r.network = m_currentNetwork;
        // The cursor's row and column are stored here, not the arguments, so a missing cell asked
        // for elsewhere still yields the cursor's place.
        r.row = m_currentRow;
        r.column = m_currentColumn;
        r.typeCode = 0;
        list << r;
        return;
    }
    r.network = index;
    r.row = row;
    r.column = column;
    r.height = cell->height();
    r.width = cell->width();
    r.links = cell->links();
    r.covered = cell->isCovered();
    r.rowCount = area->rowCount();
    if (const instructionBaseClass *e = cell->element()) {
        r.hasElement = true;
        r.boxLineCount = e->boxLineCount();
        r.typeCode = e->typeCode();
        r.operands = e->operands();
        r.annotation = e->comment();
        r.stepAddress = e->stepAddress;
    }
    list << r;
}

void fbContentFrame::cursorCellSnapshot(fbCellSnapshots &list) const
{
    cellSnapshot(m_currentNetwork, m_currentRow, m_currentColumn, list);
}

// Falls back to the cursor's cell for fewer than two selected cells, and also when there is no
// ladder area, so the list always gains at least one entry.
void fbContentFrame::selectionSnapshot(fbCellSnapshots &list) const
{
    const fbCodeArea *area = currentLadderArea();
    const QList<QPair<int, int>> cells = area ? area->selectionCells() : QList<QPair<int, int>>();
    if (cells.size() < 2) {
        cursorCellSnapshot(list);
        return;
    }
    for (const auto &p : cells)
        cellSnapshot(m_currentNetwork, p.first, p.second, list);
}

// Appends the cells row by row, so the cell at row 2, column 3 lies 2 * kColumns + 3 entries after
// the first one added. A network without a grid, or an index out of range, adds nothing.
void fbContentFrame::networkSnapshot(int index, fbCellSnapshots &list) const
{
    const CodeAreaModel *area = index >= 0 && size_t(index) < m_body.networks.size()
                                    ? m_body.networks[size_t(index)]->grid.get()
                                    : nullptr;
    if (!area)
        return;
    const int rows = area->rowCount();
    list.reserve(list.size() + rows * CodeAreaModel::kColumns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < CodeAreaModel::kColumns; ++c)
            cellSnapshot(index, r, c, list);
}

void fbContentFrame::currentNetworkSnapshot(fbCellSnapshots &list) const
{
    networkSnapshot(m_currentNetwork, list);
}

// The row is checked here because cellSnapshot would answer a missing row with the cursor's place,
// once for each column.
void fbContentFrame::rowSnapshot(int index, int row, fbCellSnapshots &list) const
{
    const CodeAreaModel *area = index >= 0 && size_t(index) < m_body.networks.size()
                                    ? m_body.networks[size_t(index)]->grid.get()
                                    : nullptr;
    if (!area || row < 0 || row >= area->rowCount())
        return;
    for (int c = 0; c < CodeAreaModel::kColumns; ++c)
        cellSnapshot(index, row, c, list);
}

// The gate of the ladder operations: null in text mode, without a current item, or when the
// network is folded, and the callers then do nothing.
fbCodeArea *fbContentFrame::currentLadderArea() const
{
    if (m_body.codeMode != 0)
        return nullptr;
    fbListItem *it = item(m_currentNetwork);
    if (!it || it->isFolded())
        return nullptr;
    return it->codeArea();
}

// Takes ownership of the command and pushes it only if it changes the network, so that no empty
// step lands in the undo history. The trial means that the command goes through redo, undo and
// redo again, and it must give the same result both times. Returns false when the command was
// dropped.
bool fbContentFrame::trialPush(QUndoCommand *command, int network, int row)
{
    fbListItem *it = item(network);
    // A row at or below the grid's end is pushed without a trial.
    if (!it || row >= it->codeArea()->rowCount()) {
        m_undoStack->push(command);
        return true;
    }
    // The whole network is compared: a block pasted whose first row changes nothing may
    // still change the rows below it.
    fbCellSnapshots before, after;
    networkSnapshot(network, before);
    // The trial has to be undone before the push, because QUndoStack::push calls redo itself and
    // the change would otherwise be made twice.
    command->redo();
    networkSnapshot(network, after);
    command->undo();
    if (before == after) {
        // The stack never received this command, so it must be deleted here.
        delete command;
        return false;
    }
    m_undoStack->push(command);
    return true;
}

// ---- rows, columns, lines and elements

void fbContentFrame::insertRow()
{
    if (!currentLadderArea())
        return;
    fbCellSnapshots position, snapshot;
    // The row is not checked against the grid, so a cursor below the last row is accepted; the
    // snapshot then holds just that place.
    cursorCellSnapshot(position);
    currentNetworkSnapshot(snapshot);
    m_undoStack->push(new fbInsertRowUndoCommand(this, position, snapshot));
}

void fbContentFrame::insertColumn()
{
    if (!currentLadderArea())
        return;
    fbCellSnapshots position, snapshot;
    cursorCellSnapshot(position);
    currentNetworkSnapshot(snapshot);
    m_undoStack->push(new fbInsertColUndoCommand(this, position, snapshot));
}

namespace {

// The distinct rows (or columns) of a block selection in selection order, else the
// cursor's.
QList<int> selectedLines(const fbCodeArea *area, bool rows, int cursor)
{
    // For the cells (1,0), (1,1), (2,0), (2,1) this gives rows 1, 2 or columns 0, 1. The result is
    // not sorted. A single selected cell counts as no block, as in selectionSnapshot.
    const QList<QPair<int, int>> cells = area->selectionCells();
    if (cells.size() < 2)
        return {cursor};
    QList<int> out;
    for (const auto &p : cells) {
        const int v = rows ? p.first : p.second;
        if (!out.contains(v))
            out << v;
    }
    return out;
}

} // namespace

void fbContentFrame::deleteRow()
{
    // Unlike an insertion, this needs a real row: with the cursor below the last one there is
    // nothing to delete.
    fbCodeArea *area = currentLadderArea();
    if (!area || m_currentRow < 0 || m_currentRow >= area->rowCount())
        return;
    fbCellSnapshots snapshot;
    currentNetworkSnapshot(snapshot);
    m_undoStack->push(new fbDelRowUndoCommand(this, m_currentColumn,
                                              selectedLines(area, true, m_currentRow), snapshot));
}

void fbContentFrame::deleteColumn()
{
    fbCodeArea *area = currentLadderArea();
    if (!area || m_currentColumn < 0 || m_currentColumn >= CodeAreaModel::kColumns)
        return;
    fbCellSnapshots snapshot;
    currentNetworkSnapshot(snapshot);
    m_undoStack->push(new fbDelColUndoCommand(
        this, m_currentRow, selectedLines(area, false, m_currentColumn), snapshot));
}

void fbContentFrame::insertLeftVLine()
{
    fbCodeArea *area = currentLadderArea();
    if (!area || m_currentRow >= area->rowCount())
        return;
    // The line may already be there, so the command goes through trialPush, which drops it when
    // the network would stay the same.
    fbCellSnapshots position, snapshot;
    cursorCellSnapshot(position);
    currentNetworkSnapshot(snapshot);
    trialPush(new fbInsertLetfVerLineCommand(this, position, snapshot), m_currentNetwork,
              position.first().row);
    if (m_monitoring)
        resetMonitor();
}

void fbContentFrame::deleteLeftVLine()
{
    fbCodeArea *area = currentLadderArea();
    // The test beforehand takes the place of a trial: without a down link in the selection there
    // is no line to remove, and no command is made.
    if (!area || area->selectionHasNoDownLink())
        return;
    fbCellSnapshots positions, snapshot;
    selectionSnapshot(positions);
    currentNetworkSnapshot(snapshot);
    m_undoStack->push(new fbDelLetfVerLineCommand(this, positions, snapshot));
}

void fbContentFrame::deleteAtCursor()
{
    if (m_body.codeMode != 0) {
        // The instruction-list text loses the line under its cursor; the text keeps
        // its own undo.
        if (fbListItem *it = item(m_currentNetwork)) {
            QTextCursor c = it->codeArea()->textCursor();
            // In Qt this selection includes the line break before the block, so the line goes
            // without leaving a gap. The first line has no break before it and is only emptied; if
            // nothing got selected, the block's own text is selected by hand.
            c.select(QTextCursor::BlockUnderCursor);
            if (!c.hasSelection()) {
                c.movePosition(QTextCursor::StartOfBlock);
                c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            }
            c.removeSelectedText();
        }
        return;
    }
    fbCodeArea *area = currentLadderArea();
    if (!area || m_currentRow >= area->rowCount() || area->isSelectionEmpty())
        return;
    fbCellSnapshots positions, snapshot;
    selectionSnapshot(positions);
    currentNetworkSnapshot(snapshot);
    m_undoStack->push(new fbDelUndoCommand(this, positions, snapshot));
}

void fbContentFrame::deletePart()
{
    if (!m_partSelecting || m_selectedNetworks.isEmpty())
        return;
    // A sorted copy, with snapshots, titles and notes built in the same order: entry k of each
    // list belongs to the network indexes[k]. An index past the end adds an empty snapshot and
    // empty strings, which keeps the lists the same length.
    QList<int> indexes = m_selectedNetworks;
    std::sort(indexes.begin(), indexes.end());
    fbCellSnapshots position;
    cursorCellSnapshot(position);
    QList<fbCellSnapshots> snapshots;
    QStringList titles, notes;
    for (const int i : qAsConst(indexes)) {
        fbCellSnapshots s;
        networkSnapshot(i, s);
        snapshots << s;
        titles << (i < networkCount() ? m_body.networks[size_t(i)]->title : QString());
        notes << (i < networkCount() ? m_body.networks[size_t(i)]->note : QString());
    }
    m_undoStack->push(new fbDelPartCommand(this, position, indexes, snapshots, titles, notes));
}

// Here the position in the lists is the network's index, since no network is left out; so no index
// list goes to the command, as it does in deletePart.
void fbContentFrame::deleteAll()
{
    if (!m_allSelected)
        return;
    fbCellSnapshots positions;
    selectionSnapshot(positions);
    QList<fbCellSnapshots> snapshots;
    QStringList titles, notes;
    for (int i = 0; i < networkCount(); ++i) {
        fbCellSnapshots s;
        networkSnapshot(i, s);
        snapshots << s;
        titles << m_body.networks[size_t(i)]->title;
        notes << m_body.networks[size_t(i)]->note;
    }
    m_undoStack->push(new fbDelSelectCommand(this, positions, snapshots, titles, notes));
    clearNetworkSelection();
}

// A selection of the whole body goes before a part, and a part before the cell or line at the
// cursor.
void fbContentFrame::deleteSelection()
{
    if (hasNetworkSelection())
        deleteAll();
    else if (hasPartSelection())
        deletePart();
    else
        deleteAtCursor();
}

// Replaces the former selection. Indexes out of range and duplicates are dropped and the rest
// sorted: with 5 networks, {4, 1, 1, 9} becomes {1, 4}. If nothing remains, m_partSelecting turns
// false and deletePart does nothing.
void fbContentFrame::setSelectedNetworks(const QList<int> &indexes)
{
    clearNetworkSelection();
    clearPartSelection();
    m_selectedNetworks.clear();
    for (const int i : indexes)
        if (i >= 0 && i < networkCount() && !m_selectedNetworks.contains(i))
            m_selectedNetworks << i;
    std::sort(m_selectedNetworks.begin(), m_selectedNetworks.end());
    m_partSelecting = !m_selectedNetworks.isEmpty();
    for (const int i : qAsConst(m_selectedNetworks))
        if (fbListItem *made = existingItem(i))
            made->setSelectedLook();
}

void fbContentFrame::clearSelectedNetworks()
{
    m_selectedNetworks.clear();
    clearPartSelection();
}

// ---- networks

void fbContentFrame::addNetwork(bool above)
{
    fbCellSnapshots position;
    cursorCellSnapshot(position);
    // The command needs an index from 0 up even when the cursor is on no network: -1 becomes 0.
    // The inner max keeps the upper bound from falling to -1 in an empty body, where clamp would
    // have its bounds reversed.
    position.first().network = std::clamp(m_currentNetwork, 0, std::max(0, networkCount() - 1));
    m_undoStack->push(new fbAddNetworkCommand(this, position, above));
}

void fbContentFrame::deleteNetwork()
{
    // The block always keeps one network.
    if (networkCount() <= 1 || m_currentNetwork < 0 || m_currentNetwork >= networkCount())
        return;
    fbListItem *it = item(m_currentNetwork);
    // A text network is restored from its plain text and the cursor's line and column, a ladder
    // network from its cells, so the two modes need different commands.
    if (m_body.codeMode != 0) {
        const QTextCursor c = it->codeArea()->textCursor();
        m_undoStack->push(new fbDelStlNetworkCommand(
            this, m_currentNetwork, c.blockNumber(), c.columnNumber(),
            it->codeArea()->toPlainText(), it->titleText(), it->noteText()));
        return;
    }
    fbCellSnapshots position, snapshot;
    cursorCellSnapshot(position);
    position.first().network = m_currentNetwork;
    currentNetworkSnapshot(snapshot);
    m_undoStack->push(
        new fbDelNetworkCommand(this, position, snapshot, it->titleText(), it->noteText()));
}

// m_body.networks and m_items run in parallel, one slot per network, and must be changed together.
// The new slot stays null until an item is made. An index equal to the count appends; the numbers
// are then given again from 1, since the networks behind have moved.
void fbContentFrame::insertNetworkItem(int index)
{
    index = std::clamp(index, 0, networkCount());
    auto n = std::make_unique<fbbody::Network>();
    n->height = defaultHeight(m_body.codeMode);
    m_body.networks.insert(m_body.networks.begin() + index, std::move(n));
    // Made when it comes into view or an operation asks for it.
    m_items.insert(index, nullptr);
    for (size_t i = 0; i < m_body.networks.size(); ++i)
        m_body.networks[i]->number = qint32(i + 1);
    onResizeCodeArea();
}

// For index 2, above inserts at 2 and pushes the old network down, below inserts at 3. The cursor
// goes to the new network in both cases.
void fbContentFrame::addNetworkItem(int index, bool above, int row, int column)
{
    const int at = above ? index : index + 1;
    insertNetworkItem(at);
    setCurrentFocusPos(std::clamp(at, 0, networkCount() - 1) + 1, row, column);
}

void fbContentFrame::removeNetworkItem(int index)
{
    if (index < 0 || index >= networkCount())
        return;
    // The slot may be null when no item was made yet, and delete accepts that. The item goes
    // before the network it shows.
    delete m_items.takeAt(index);
    m_body.networks.erase(m_body.networks.begin() + index);
    for (size_t i = 0; i < m_body.networks.size(); ++i)
        m_body.networks[i]->number = qint32(i + 1);
    onResizeCodeArea();
}

void fbContentFrame::removeCurrentNetworkItem()
{
    const int index = m_currentNetwork;
    if (index < 0 || index >= networkCount())
        return;
    // Copied first, because the cursor is set again only after the networks have changed.
    const int row = m_currentRow, column = m_currentColumn;
    removeNetworkItem(index);
    if (networkCount() == 0)
        insertNetworkItem(0);
    // The cursor stays at the index, where the next network has moved up, or goes to the new last
    // one: removing index 2 of 3 leaves index 1, passed as number 2.
    setCurrentFocusPos(std::min(index, networkCount() - 1) + 1, row, column);
}

// The layout is held back while the body is empty for a moment and runs at the end if it was asked
// for. The cursor is set only after that.
void fbContentFrame::resetToSingleNetwork()
{
    deferLayout(true);
    qDeleteAll(m_items);
    m_items.clear();
    m_body.networks.clear();
    insertNetworkItem(0);
    deferLayout(false);
    setCurrentFocusPos(1, 0, 0);
}

// Calls nest: each on must be matched by an off, and only the last off runs the layout, if one is
// pending. An off too many is ignored instead of taking the count below zero. The pending mark is
// cleared before the layout runs, so that a request made during it is not lost.
void fbContentFrame::deferLayout(bool on)
{
    if (on) {
        ++m_deferLayout;
        return;
    }
    if (m_deferLayout > 0 && --m_deferLayout == 0 && m_layoutPending) {
        m_layoutPending = false;
        onResizeCodeArea();
    }
}
