// Keyboard and mouse of the ladder view; the table's own navigation, selection and
// dragging are replaced entirely.
#include "editmenuhooks.h"
#include "globalstate.h"
#include "insdialogs.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "laddercommands.h"
#include "ladderhost.h"
#include "programtableview.h"
#include "programtableviewmodel.h"
#include "typedinstruction.h"
#include "userinteraction.h"
#include "wscrollbar.h"
#include "writeregdlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QUndoStack>

// Does not call the base class, so a key without a case here has no effect. The current cell is
// moved by the move functions below, which work on data rows and not on view rows.
void programTableView::keyPressEvent(QKeyEvent *event)
{
    if (m_data->rowCount() == 0)
        return;
    const int key = event->key();
    // Arrow keys can carry the keypad modifier, which would make the exact comparisons with
    // ControlModifier below fail.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // While monitoring or simulating, the arrows just move, even with Ctrl held, so no key can
    // edit the program.
    if (isMonitoringOrSimulating()) {
        switch (key) {
        case Qt::Key_Left: moveLeft(); break;
        case Qt::Key_Right: moveRight(); break;
        case Qt::Key_Up: moveUp(); break;
        case Qt::Key_Down: moveDown(); break;
        default: break;
        }
        return;
    }
    // Qt gives the same key code for upper and lower case, so this range takes in both. A letter
    // that does not start typing is dropped here too.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        if (startsInstructionTyping(event))
            typeInstruction(typedInstructionLetter(event));
        return;
    }
    switch (key) {
    case Qt::Key_Return:
    // The empty text tells typeInstruction to edit an element already in the cell instead of
    // replacing it.
    case Qt::Key_Enter: typeInstruction(QString()); break;
    case Qt::Key_Up:
        if (mods == Qt::ControlModifier)
            eraseVLineUp();
        else
            moveUp();
        break;
    case Qt::Key_Left:
        if (mods == Qt::ControlModifier)
            eraseLineLeft();
        else
            moveLeft();
        break;
    case Qt::Key_Right: moveRight(); break;
    case Qt::Key_Down: moveDown(); break;
    case Qt::Key_Backspace:
        deleteSelected();
        moveLeft();
        break;
    default: break;
    }
}

// ---- moves ----

void programTableView::moveLeft()
{
    if (m_currentColumn >= 2) {
        int c = m_currentColumn - 1;
        // Passes over covered cells to land on an uncovered one, going no further left than column
        // 1.
        while (c > 1 && m_data->cellAt(m_currentRow, c) &&
               m_data->cellAt(m_currentRow, c)->isCovered())
            --c;
        setCurrentCell(m_currentRow, c);
    } else {
        setCurrentCell(m_currentRow, m_currentColumn);
    }
}

void programTableView::moveRight()
{
    if (m_currentColumn >= 0 && m_currentColumn <= 30) {
        // If no uncovered cell follows, the loop runs out and the current cell is set again where
        // it was.
        for (int c = m_currentColumn + 1; c < ladderRow::kColumns; ++c) {
            const ladderCell *cell = m_data->cellAt(m_currentRow, c);
            if (cell && !cell->isCovered()) {
                setCurrentCell(m_currentRow, c);
                return;
            }
        }
    }
    setCurrentCell(m_currentRow, m_currentColumn);
}

// Grid rows come in pairs, a main row and its continuation, so a step within a network is two data
// rows. With a header at 10 and grid rows 11 to 14, moving up from 13 gives 11, and from 11 gives
// the header at 10.
void programTableView::moveUp()
{
    const int row = m_currentRow;
    if (row <= 0 || !m_data->rowAt(row)) {
        setCurrentCell(row, m_currentColumn);
        return;
    }
    if (!isHeaderRow(row)) {
        setCurrentCell(isHeaderRow(row - 1) ? row - 1 : row - 2, m_currentColumn);
        return;
    }
    // From a header the step goes to the last main row of the network above, provided its rows are
    // shown. If they are collapsed, the loop below walks back to that network's header.
    const ladderRow *above = m_data->rowAt(row - 1);
    if (above && above->isVisible() && row - 2 >= 0) {
        setCurrentCell(isHeaderRow(row - 1) ? row - 1 : row - 2, m_currentColumn);
        return;
    }
    for (int i = row - 1; i >= 0; --i) {
        if (isHeaderRow(i)) {
            setCurrentCell(i, m_currentColumn);
            return;
        }
    }
    setCurrentCell(0, m_currentColumn);
}

void programTableView::moveDown()
{
    const int row = m_currentRow;
    const int count = m_data->rowCount();
    // The last main row is count - 2, as its continuation takes count - 1. With 15 rows, row 13 is
    // the last stop.
    if (row < 0 || row >= count - 2) {
        setCurrentCell(row, m_currentColumn);
        return;
    }
    if (!isHeaderRow(row)) {
        // Two rows on is either the next main row or, after the last pair of a network, the next
        // header.
        setCurrentCell(row + 2, m_currentColumn);
        return;
    }
    const ladderRow *next = m_data->rowAt(row + 1);
    if (next && (next->kind() == ladderRow::Header || next->isVisible())) {
        setCurrentCell(row + 1, m_currentColumn);
        return;
    }
    // The rows of a collapsed network are passed over up to the next header. If the last network
    // is the collapsed one, no header follows and the current cell goes to row 0.
    for (int i = row + 1; i < count; ++i) {
        if (isHeaderRow(i)) {
            setCurrentCell(i, m_currentColumn);
            return;
        }
    }
    setCurrentCell(0, m_currentColumn);
}

// Removes the line at the left of the current cell, then steps up one main row, so repeated
// presses erase upward. It stops at the first row of the network and does not step onto the
// header.
void programTableView::eraseVLineUp()
{
    if (isHeaderRow(m_currentRow) || !m_data->rowAt(m_currentRow))
        return;
    const ladderCell *cell = m_data->cellAt(m_currentRow, m_currentColumn);
    if (cell && cell->links() != 0)
        removeLeftVLine();
    if (m_currentRow - 1 >= 0 && !isHeaderRow(m_currentRow - 1))
        setCurrentCell(m_currentRow - 2, m_currentColumn);
}

void programTableView::eraseLineLeft()
{
    const ladderCell *cell = m_data->cellAt(m_currentRow, m_currentColumn);
    // Just an element of type code 0 is deleted; the cursor passes over other elements and leaves
    // them in place.
    if (cell && cell->element() && cell->element()->typeCode() == 0)
        deleteSelectedElements();
    moveLeft();
}

// ---- typing ----

void programTableView::typeInstruction(const QString &text)
{
    clearCellSelection();
    setCurrentCell(m_currentRow, m_currentColumn);
    // Kept in locals so that the new element goes into the cell the dialog was opened for.
    const int row = m_currentRow, column = m_currentColumn;
    const ladderRow *r = m_data->rowAt(row);
    // Column 0 and header rows hold no instruction, and this check also guards the cellAt()
    // dereference below.
    if (column <= 0 || !r || r->kind() == ladderRow::Header)
        return;
    const int vr = viewRowOfDataRow(row);
    // Return edits the element; a letter typed over it starts its replacement with that
    // letter, as on an empty cell.
    if (text.isEmpty() && m_data->cellAt(row, column)->element()) {
        editElementAt(m_model->index(vr, column));
        return;
    }
    editInsDlg dlg(text, this);
    dlg.move(dialogPosition(vr, column));
    if (tv::ui::execTypedDialog(&dlg) != QDialog::Accepted)
        return;
    const int type = dlg.instructionType();
    QStringList ops;
    dlg.operands(ops);
    insModule *ins = insModule::instance();
    const instructionDefinition *def = ins ? ins->definitionByType(type) : nullptr;
    if (!def || !checkInsertPosition(row, column, def))
        return;
    pushAdd(row, column, type, ops, true);
}

// ---- mouse ----

void programTableView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    const Qt::KeyboardModifiers mods = event->modifiers();
    // A press with Shift or Ctrl is ignored, except Shift on the network column, which extends the
    // network selection.
    if (mods & (Qt::ShiftModifier | Qt::ControlModifier)) {
        if ((mods & Qt::ShiftModifier) && index.isValid() && index.column() == 0)
            pressNetworkColumn(index, true);
        return;
    }
    if (!index.isValid())
        return;
    // The press is kept as a data row, which still names the same row when a drag scrolls the
    // view.
    m_pressRow = dataRowOfViewRow(index.row());
    m_pressColumn = index.column();
    if (index.column() == 0) {
        pressNetworkColumn(index, false);
        return;
    }
    // Finds the grid rows of the pressed network, the limits dragTo keeps to. With headers at 10
    // and 15 they are 11 and 14.
    const int header = headerOfDataRow(m_pressRow);
    int last = header + 1;
    while (last + 1 < m_data->rowCount() && !isHeaderRow(last + 1))
        ++last;
    m_pressFirstRow = header + 1;
    m_pressLastRow = last;
    pressCell(index, event->button() == Qt::RightButton);
}

// A plain press selects one network and makes it the anchor; Shift selects from the anchor to the
// pressed one. With the anchor at 4, Shift on 7 gives 4 to 7, and Shift on 2 then gives 2 to 4.
// Shift without a network selection to follow acts as a plain press.
void programTableView::pressNetworkColumn(const QModelIndex &index, bool shift)
{
    const int network = networkOfDataRow(dataRowOfViewRow(index.row()));
    if (shift && followNetworkSelection()) {
        m_restoring = true;
        // NoUpdate moves the current index without touching the selection, which is rebuilt
        // separately below.
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        m_restoring = false;
        if (network != m_anchorNetwork) {
            m_firstNetwork = std::min(m_anchorNetwork, network);
            m_lastNetwork = std::max(m_anchorNetwork, network);
        }
        holdNetworkSelection();
        selectionModel()->clearSelection();
        selectNetworkRows(m_firstNetwork, m_lastNetwork);
    } else {
        m_networkSelection = true;
        clearCellSelection();
        m_restoring = true;
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        m_restoring = false;
        m_currentRow = dataRowOfViewRow(index.row());
        m_currentColumn = 0;
        m_firstNetwork = m_lastNetwork = m_anchorNetwork = network;
        holdNetworkSelection();
        selectNetworkRows(network, network);
    }
    if (m_editMenu)
        m_editMenu->showForLadderCell(false);
    viewport()->update();
}

void programTableView::pressCell(const QModelIndex &index, bool rightButton)
{
    const int row = dataRowOfViewRow(index.row());
    // A right press inside the selection keeps it, so the context menu can act on all the selected
    // cells.
    if (rightButton) {
        for (const auto &p : qAsConst(m_selectedCells)) {
            if (p.first == row && p.second == index.column())
                return;
        }
    }
    m_networkSelection = false;
    clearCellSelection();
    selectCell(row, index.column());
    const ladderRow *r = m_data->rowAt(m_currentRow);
    if (!r)
        return;
    if (r->kind() == ladderRow::Grid) {
        if (m_editMenu)
            m_editMenu->showForLadderCell(false);
        writeRegDlg *dlg = ladderEditorHost::current().writeRegisterDialog();
        const ladderCell *cell = m_data->cellAt(m_currentRow, m_currentColumn);
        // An open register dialog follows the pressed element while online or simulating. Elements
        // of type code 0 or without operands leave its contents as they are.
        if (isOnlineOrSimulating() && dlg && dlg->isVisible() && cell && cell->element() &&
            cell->element()->typeCode() != 0 && !cell->element()->operands().isEmpty())
            dlg->setOperands(cell->element()->operands());
        return;
    }
    ladderRow *header = m_data->rowAt(m_currentRow);
    if (index.column() == 1) {
        // The header holds the collapsed flag and the network's rows get the opposite as their
        // visibility. refreshRows() has to come before the view row is looked up, because the
        // mapping changes with the rows shown.
        header->setCollapsed(!header->isCollapsed());
        m_data->setNetworkVisible(header->networkNumber(), !header->isCollapsed());
        programChanged();
        refreshRows();
        const int vr = viewRowOfDataRow(m_currentRow);
        if (vr >= 0)
            setTableCurrent(vr, 1);
    }
    const int vr = viewRowOfDataRow(m_currentRow);
    if (vr >= 0)
        selectViewRect(vr, 1, vr, ladderRow::kColumns - 1);
    if (m_editMenu)
        m_editMenu->showForLadderCell(true);
}

void programTableView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        return;
    if (!(event->buttons() & Qt::LeftButton))
        return;
    dragTo(event);
}

// Left empty on purpose of keeping the table's own release handling out: the selection is already
// complete from the press and the drag.
void programTableView::mouseReleaseEvent(QMouseEvent *) {}

// Scrolls when the pointer nears an edge, then selects the rectangle between the pressed cell and
// the target cell, within the pressed network. Scrolling goes one step per move event.
void programTableView::dragTo(QMouseEvent *event)
{
    const QPoint pos = event->pos();
    QScrollBar *h = horizontalScrollBar();
    const int column = columnAt(pos.x());
    // Counts the columns that fit beside a 50 pixel margin. With a width of 850 and cells of 80
    // that is 10, so at scroll value 3 a pointer on column 14 scrolls right.
    const int fit = (viewport()->width() - 50) / m_cellWidth;
    if (column >= 0 && column >= h->value() + fit + 1 && h->value() < h->maximum())
        h->setValue(h->value() + 1);
    else if (column >= 0 && column <= h->value() && h->value() > 0)
        h->setValue(h->value() - 1);

    if (pos.x() < 0 || pos.x() >= viewport()->width())
        return;
    if (m_pressRow < 0 || isHeaderRow(m_pressRow) || m_pressColumn < 1)
        return;
    const int vrUnder = rowAt(pos.y());
    int underRow = vrUnder >= 0 ? dataRowOfViewRow(vrUnder) : -1;
    if (underRow >= 0 && !isHeaderRow(underRow)) {
        const ladderRow *r = m_data->rowAt(underRow);
        // A continuation row stands for the main row above it, so the target keeps to main rows.
        if (r && r->isContinuation())
            --underRow;
    }
    if (underRow >= 0 && (underRow < m_pressFirstRow || underRow > m_pressLastRow))
        return;
    const int underColumn = std::max(1, column);
    if (m_selectedCells.isEmpty()) {
        if (underRow >= 0)
            m_selectedCells << qMakePair(underRow, underColumn);
        return;
    }
    const QPair<int, int> under(underRow, underColumn);
    // A pointer still on a corner cell of the selection changes nothing, so the rebuild is
    // skipped.
    if (underRow >= 0 && (under == m_selectedCells.first() || under == m_selectedCells.last()))
        return;

    int targetRow = underRow;
    const auto stepBar = [this](int delta) {
        if (!m_bar)
            return;
        {
            // With the bar's signals blocked, its listeners do not hear of the new value, so
            // m_lastScroll and the rows are brought up to date by hand.
            const QSignalBlocker block(m_bar);
            m_bar->setValue(m_bar->value() + delta);
        }
        m_lastScroll = m_bar->value();
        refreshRows();
    };
    // Outside the rows there is no cell under the pointer, so the target is the main row next to
    // the selection. The two later branches scroll ahead while the pointer is still on a row, and
    // keep that row as target.
    if (pos.y() < 0) {
        targetRow = m_selectedCells.first().first - 2;
        stepBar(-1);
    } else if (vrUnder < 0) {
        targetRow = m_selectedCells.last().first + 2;
        stepBar(1);
    } else if (pos.y() > viewport()->height() - 28 && viewRowOfDataRow(m_currentRow + 2) < 0 &&
               m_currentRow + 2 < m_data->rowCount()) {
        stepBar(1);
    } else if (m_currentRow - 2 >= 0 && viewRowOfDataRow(m_currentRow - 2) < 0 &&
               !isHeaderRow(m_currentRow - 1)) {
        stepBar(-1);
    }
    // Also stops a target of -1, as the first grid row of a network is at least 1.
    if (targetRow < m_pressFirstRow || targetRow > m_pressLastRow || isHeaderRow(targetRow))
        return;
    const int top = std::min(m_pressRow, targetRow), bottom = std::max(m_pressRow, targetRow);
    const int left = std::min(m_pressColumn, underColumn),
              right = std::max(m_pressColumn, underColumn);
    QList<QPair<int, int>> cells;
    // Steps over the continuation rows: from (11, 3) to (15, 5) the rows are 11, 13 and 15, giving
    // nine cells.
    for (int r = top; r <= bottom; r += 2) {
        for (int c = left; c <= right; ++c)
            cells << qMakePair(r, c);
    }
    m_restoring = true;
    // Looked up after the scrolling, which may have moved the target onto the view. If it is still
    // off the view, the current cell and the list of cells stay as they were.
    const int vt = viewRowOfDataRow(targetRow);
    if (vt >= 0) {
        m_currentRow = targetRow;
        m_currentColumn = underColumn;
        selectionModel()->setCurrentIndex(m_model->index(vt, underColumn),
                                          QItemSelectionModel::NoUpdate);
        m_selectedCells = cells;
    }
    selectionModel()->clearSelection();
    int firstV = -1, lastV = -1;
    // The list of cells may include rows scrolled out of view, but the table can mark only rows it
    // shows, so the rectangle runs from the first to the last of those.
    for (int r = top; r <= bottom; r += 2) {
        const int v = viewRowOfDataRow(r);
        if (v < 0)
            continue;
        if (firstV < 0)
            firstV = v;
        lastV = v;
    }
    if (firstV >= 0)
        selectViewRect(firstV, left, lastV, right);
    m_restoring = false;
    if (vt >= 0)
        refreshPosition();
    viewport()->update();
}

void programTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid())
        editElementAt(index);
}

void programTableView::wheelEvent(QWheelEvent *event)
{
    QTableView::wheelEvent(event);
    // The bar is a separate widget from the table's own scroll bars, so the wheel event is passed
    // on to it as well.
    if (m_bar)
        QApplication::sendEvent(m_bar, event);
}

void programTableView::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_data->rowCount() > 0 && m_editMenu)
        m_editMenu->popupAtCursor(event);
}

void programTableView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    if (m_editMenu) {
        // The menu's undo and redo states are taken from this view's own stack each time it gets
        // the focus.
        m_editMenu->setUndoEnabled(m_undoStack->canUndo());
        m_editMenu->setRedoEnabled(m_undoStack->canRedo());
    }
    if (m_data->rowAt(m_currentRow))
        refreshPosition();
}
