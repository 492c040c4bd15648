/*
 * Shows one network of a function-block program either as plain text or as a grid of 32 columns,
 * the choice being fixed by the code mode given at construction. In text mode the events go to
 * QTextEdit, and each edit writes the text and its height back to the network. In grid mode the
 * mouse and the keys move a cursor held in m_row and m_column, and from there open an in-place
 * editor or the instruction dialog, whose result goes to the surrounding content frame. Painting
 * reads the same cursor and the grid's selected block, then draws the cells over them. The cursor
 * row may equal the row count, which is the empty line below the last row.
 */
#include "fbcodearea.h"

#include "codeareamodel.h"
#include "codeareapainter.h"
#include "fbcontentframe.h"
#include "instructiondefinition.h"
#include "fbbody.h"
#include "globalstate.h"
#include "instructionbaseclass.h"
#include "insdialogs.h"
#include "ladderhost.h"
#include "typedinstruction.h"
#include "userinteraction.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QTextBlock>

#include <algorithm>

// The text is loaded before textChanged is connected, and fitSize() comes last, when m_loading is
// off again, so that a stored height is respected. setCellWidth() uses the in-place editors, so it
// may be called only after setUpEditors() has run.
fbCodeArea::fbCodeArea(int networkNumber, int codeMode, fbbody::Network *network, QWidget *parent)
    : QTextEdit(parent)
    , m_network(network)
    , m_networkNumber(networkNumber)
    , m_codeMode(codeMode)
{
    int rowHeight = 0;
    ladderEditorHost::current().cellSize(m_cellWidth, rowHeight);
    // A narrower width from the host is raised to 40 pixels; hitCell() divides by this value, so
    // it may not reach zero.
    m_cellWidth = std::max(40, m_cellWidth);
    ladderEditorHost::current().programFonts(m_registerFamily, m_registerSize, m_noteFamily,
                                             m_noteSize);
    setFocusPolicy(Qt::ClickFocus);
    setTabStopDistance(60);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (m_codeMode != 0) {
        setReadOnly(false);
        viewport()->setCursor(Qt::IBeamCursor);
        m_loading = true;
        setPlainText(m_network->text);
        colourAllLines();
        m_loading = false;
    } else {
        setReadOnly(true);
        viewport()->setCursor(Qt::ArrowCursor);
    }
    connect(this, &QTextEdit::textChanged, this, &fbCodeArea::onTextChangedResizeCodeArea);
    setUpEditors();
    fitSize();
}

int fbCodeArea::rowCount() const
{
    return m_network->grid->rowCount();
}

// The width is kept at 1 or more because mouse positions are divided by it. Both in-place editors
// are one cell wide and have to follow the change.
void fbCodeArea::setCellWidth(int width)
{
    m_cellWidth = std::max(1, width);
    m_operandEditor->setFixedWidth(m_cellWidth);
    m_noteEditor->setFixedWidth(m_cellWidth);
    fitSize();
}

void fbCodeArea::setFonts(const QString &registerFamily, int registerSize,
                          const QString &noteFamily, int noteSize)
{
    m_registerFamily = registerFamily;
    m_registerSize = registerSize;
    m_noteFamily = noteFamily;
    m_noteSize = noteSize;
    viewport()->update();
}

void fbCodeArea::fitSize()
{
    // With cells 40 pixels wide this gives 40 * 32 + 1 = 1281 pixels.
    const int width = m_cellWidth * 32 + 1;
    if (m_codeMode == 0) {
        // The base height is added below the rows, which leaves room for the cursor line after the
        // last row.
        setFixedSize(width, rowCount() * kRowHeight + kBaseHeight + 1);
        return;
    }
    const int h = kTextPadding + int(document()->size().height());
    // A stored height is the network's own until its text changes.
    setFixedSize(
        width, std::max(m_loading || m_network->height <= 0 ? h : m_network->height, kBaseHeight));
}

// Stores the edit in mode 1 only, and not while text is being loaded, so that opening a network
// does not mark the project modified. The new height is stored together with the text, because
// fitSize() prefers a stored height to a measured one and would otherwise return to the old size.
// The signal carries the caret's line and column in place of a grid cell.
void fbCodeArea::onTextChangedResizeCodeArea()
{
    if (m_codeMode != 1 || m_loading)
        return;
    m_network->text = toPlainText();
    const int h = std::max(kTextPadding + int(document()->size().height()), kBaseHeight);
    m_network->height = h;
    setFixedHeight(h);
    if (fbContentFrame *frame = contentFrame())
        frame->markEdited();
    setProjectModified();
    const QTextCursor c = textCursor();
    emit currentFcousChangedCodeArea(c.blockNumber(), c.columnNumber());
}

// Takes the position as given: it is not clamped, not moved off a covered cell and not announced
// by a signal, so the caller has to pass a valid one.
void fbCodeArea::setCursorPos(int row, int column)
{
    if (row == m_row && column == m_column)
        return;
    m_row = row;
    m_column = column;
    viewport()->update();
}

// Goes up one row and then on through covered cells to the element that covers them. With a box at
// row 2 covering rows 3 and 4, the cursor goes from row 5 straight to row 2. Row 0 ends the search
// in any case.
void fbCodeArea::cursorUp()
{
    if (m_row > 0)
        --m_row;
    while (m_row > 0) {
        const codeAreaCell *cell = m_network->grid->cellAt(m_row, m_column);
        if (!cell || !cell->isCovered())
            break;
        --m_row;
    }
    viewport()->update();
    emit currentFcousChangedCodeArea(m_row, m_column);
}

// Skips the covered cells under a box: from a box at row 2 that covers rows 3 and 4 the cursor
// lands on row 5. It may come to rest on rowCount(), one past the last row, where a new
// instruction can be entered.
void fbCodeArea::cursorDown()
{
    while (m_row < rowCount()) {
        ++m_row;
        const codeAreaCell *cell = m_network->grid->cellAt(m_row, m_column);
        if (!cell || !cell->isCovered())
            break;
    }
    viewport()->update();
    emit currentFcousChangedCodeArea(m_row, m_column);
}

// After the step to the side the cursor may stand on a covered cell, so it climbs to the box's own
// row. In column 0 it stays in its column, but the position is still announced.
void fbCodeArea::cursorLeft()
{
    if (m_column > 0)
        --m_column;
    for (const codeAreaCell *cell = m_network->grid->cellAt(m_row, m_column);
         cell && cell->isCovered() && m_row > 0; cell = m_network->grid->cellAt(m_row, m_column))
        --m_row;
    viewport()->update();
    emit currentFcousChangedCodeArea(m_row, m_column);
}

// Column 31 is the last one. As in cursorLeft(), a covered cell sends the cursor up to the row of
// its box.
void fbCodeArea::cursorRight()
{
    if (m_column != 31)
        ++m_column;
    for (const codeAreaCell *cell = m_network->grid->cellAt(m_row, m_column);
         cell && cell->isCovered() && m_row > 0; cell = m_network->grid->cellAt(m_row, m_column))
        --m_row;
    viewport()->update();
    emit currentFcousChangedCodeArea(m_row, m_column);
}

// The column is always one of 0 to 31, while the row may be rowCount() for a press below the grid.
// With cells 40 pixels wide, x = 100 gives column 2; in a grid of three rows, a press five row
// heights down gives row 3.
QPair<int, int> fbCodeArea::hitCell(const QPoint &pos) const
{
    // A row's band holds its annotation line, its operand lines and its rung.
    const int row = std::max(0, pos.y() / kRowHeight);
    const int column = std::clamp(pos.x() / m_cellWidth, 0, 31);
    return {std::min(row, rowCount()), column};
}

// In grid mode a press first moves the cursor and announces it. Only a left press that did not end
// a selection of networks goes on to the element, either as an online action or as an edit.
void fbCodeArea::mousePressEvent(QMouseEvent *event)
{
    // A press into a network ends a selection of whole networks, so that the edits that
    // follow act where the user pressed, not on networks no longer marked.
    fbContentFrame *frame = contentFrame();
    const bool endedSelection =
        event->buttons() & Qt::LeftButton && frame && frame->clearNetworkSelections();
    if (m_codeMode != 0) {
        QTextEdit::mousePressEvent(event);
        const QTextCursor c = textCursor();
        emit currentFcousChangedCodeArea(c.blockNumber(), c.columnNumber());
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPair<int, int> hit = hitCell(event->pos());
    // A right press inside a block keeps the block for the context menu.
    const QList<QPair<int, int>> block = selectionCells();
    // A single selected cell does not count as a block; here as elsewhere it takes two. The
    // corners are sorted because the first and last cell need not be the upper left and lower
    // right.
    if (event->button() == Qt::RightButton && block.size() >= 2) {
        const int r0 = std::min(block.first().first, block.last().first);
        const int r1 = std::max(block.first().first, block.last().first);
        const int c0 = std::min(block.first().second, block.last().second);
        const int c1 = std::max(block.first().second, block.last().second);
        if (hit.first >= r0 && hit.first <= r1 && hit.second >= c0 && hit.second <= c1)
            return;
    }
    clearSelectionCells();
    const int line = (std::max(0, event->pos().y()) % kRowHeight) / kLineHeight;
    m_editPos = event->pos();
    m_row = hit.first;
    m_column = hit.second;
    // Below the last row there is no cell to press, so the cursor is placed there and nothing is
    // opened.
    if (m_row >= rowCount()) {
        hideEditors();
        emitPosition();
        return;
    }
    // A press on a covered cell selects the box above it.
    while (m_row > 0) {
        const codeAreaCell *cell = m_network->grid->cellAt(m_row, m_column);
        if (!cell || !cell->isCovered())
            break;
        --m_row;
    }
    viewport()->update();
    emit currentFcousChangedCodeArea(m_row, m_column);
    if (event->button() != Qt::LeftButton || endedSelection)
        return;
    if (isMonitoringOrSimulating()) {
        // The row that was pressed is passed, not m_row, which may have climbed to the top of a
        // box; otherwise a press on a lower row of a box would be taken for its first row.
        pressOnline(hit.first, hit.second, line);
    } else if (!isOnlineOrSimulating()) {
        // Nothing is edited in place while the program is online.
        hideEditors();
        pressOnElement(hit.first, hit.second, line);
    }
    viewport()->update();
}

// Drags out a rectangular block. The cursor cell is the fixed corner and does not move during the
// drag; it was set by the press, so for a covered cell it is the box's top cell.
void fbCodeArea::mouseMoveEvent(QMouseEvent *event)
{
    if (m_codeMode != 0) {
        QTextEdit::mouseMoveEvent(event);
        return;
    }
    if (!(event->buttons() & Qt::LeftButton) || m_row < 0 || m_column < 0 || m_row >= rowCount())
        return;
    // The check above guarantees at least one row, so the upper limit of the clamp is never below
    // zero.
    const int row = std::clamp(event->pos().y() / kRowHeight, 0, rowCount() - 1);
    const int x = event->pos().x();
    const int column = x < 0 ? 0 : x / m_cellWidth;
    // Right of the last column the block stays as it was, while left of the first one the pointer
    // counts as column 0.
    if (column >= 32)
        return;
    // Back on the starting cell there is no block any more, only the cursor.
    if (row == m_row && column == m_column) {
        clearSelectionCells();
        return;
    }
    QList<QPair<int, int>> cells;
    // Cells are listed from the upper left to the lower right, so the first and last entries give
    // the corners that painting and the right press read. From cell (3, 5) to (1, 4) this lists
    // six cells, beginning with (1, 4) and ending with (3, 5).
    for (int r = std::min(row, m_row); r <= std::max(row, m_row); ++r)
        for (int c = std::min(column, m_column); c <= std::max(column, m_column); ++c)
            cells << qMakePair(r, c);
    // The pointer moves many times inside one cell; comparing first avoids a repaint for each of
    // these moves.
    if (cells != selectionCells())
        setSelectionCells(cells);
}

// Offline, the instruction dialog opens for the cell, with the element's line if there is one.
// Online, the pressed row and text line are passed on instead and the program stays unchanged.
void fbCodeArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_codeMode != 0) {
        QTextEdit::mouseDoubleClickEvent(event);
        return;
    }
    const QPair<int, int> hit = hitCell(event->pos());
    const int line = (std::max(0, event->pos().y()) % kRowHeight) / kLineHeight;
    m_editPos = event->pos();
    m_row = hit.first;
    m_column = hit.second;
    while (m_row > 0 && cellAt(m_row, m_column) && cellAt(m_row, m_column)->isCovered())
        --m_row;
    if (isOnlineOrSimulating()) {
        doubleClickOnline(hit.first, hit.second, line);
        return;
    }
    hideEditors();
    if (!cellAt(m_row, m_column))
        openEditDialog(QString(), false);
    else
        openEditDialog(QString(), true);
}

void fbCodeArea::keyPressEvent(QKeyEvent *event)
{
    if (m_codeMode != 0) {
        // Read before QTextEdit handles the key, since afterwards the caret may already be on
        // another line.
        const int blockBefore = textCursor().blockNumber();
        QTextEdit::keyPressEvent(event);
        textModeKeyPress(event, blockBefore);
        return;
    }
    const int key = event->key();
    // Tested before the switch, so a key that begins an instruction never acts as a cursor key.
    if (startsInstructionTyping(event)) {
        typeAtCursor(typedInstructionLetter(event));
        event->accept();
        return;
    }
    switch (key) {
    case Qt::Key_Return:
        clearSelectionCells();
        editAtCursor();
        break;
    case Qt::Key_Up:
        clearSelectionCells();
        // With Ctrl held, the vertical line is deleted while the cursor is still on its old cell;
        // only then does it move up.
        if (event->modifiers() & Qt::ControlModifier)
            if (fbContentFrame *frame = contentFrame())
                frame->deleteLeftVLine();
        cursorUp();
        break;
    case Qt::Key_Down:
        clearSelectionCells();
        cursorDown();
        break;
    case Qt::Key_Left:
        clearSelectionCells();
        cursorLeft();
        break;
    case Qt::Key_Right:
        clearSelectionCells();
        cursorRight();
        break;
    case Qt::Key_Backspace:
        if (fbContentFrame *frame = contentFrame())
            frame->deleteAtCursor();
        // The cursor steps back after a single deletion. If a block is still selected after the
        // deletion, it stays where it is.
        if (selectionCells().size() < 2)
            cursorLeft();
        break;
    // An ignored key event is offered to the parent widget by Qt, so shortcuts handled further out
    // keep working.
    default: event->ignore(); return;
    }
    event->accept();
}

namespace {

// The box a covered cell belongs to: the nearest element above it in its column.
const codeAreaCell *boxCovering(const CodeAreaModel &grid, int row, int column)
{
    // The search starts above the given row. An uncovered cell without an element ends it, because
    // no box can reach down past such a cell. The cells are used unchecked, so the column must be
    // inside the grid.
    for (int r = row - 1; r >= 0; --r) {
        const codeAreaCell *cell = grid.cellAt(r, column);
        if (cell->element())
            return cell;
        if (!cell->isCovered())
            return nullptr;
    }
    return nullptr;
}

} // namespace

// Chooses what Enter edits: the first operand of an element, the pin of a neighbouring box, or a
// new instruction through the dialog when the cell is free or lies below the last row.
void fbCodeArea::editAtCursor()
{
    const codeAreaCell *cell = cellAt(m_row, m_column);
    if (!cell) {
        openEditDialog(QString(), false);
        return;
    }
    if (isOnlineOrSimulating())
        return;
    const int x = m_column * m_cellWidth, top = m_row * kRowHeight;
    if (instructionBaseClass *e = cell->element()) {
        // The element's first operand, on the line where it is drawn.
        const int kind = CodeAreaModel::drawingClass(e);
        // For kind 5 editing starts at operand 1, not at operand 0.
        const int shift = kind == 5 ? 1 : 0;
        // Kinds 1, 2 and 4 carry the operand in their own cell, on its second text line. Kinds 3
        // and 5 have their pins in the columns beside the box, inputs on the left and outputs on
        // the right, one row below the top. A kind 5 box with inputs at row 2, column 4 therefore
        // opens operand 1 at row 3, column 3. An output is chosen only if there are no inputs.
        if (kind == 4 || kind == 1 || kind == 2)
            openOperandEditor(e, 0, x, top + kLineHeight, false);
        else if ((kind == 3 || kind == 5) && e->inputLineCount() > 0)
            openOperandEditor(e, shift, x - m_cellWidth, top + kRowHeight, false);
        else if ((kind == 3 || kind == 5) && e->outputLineCount() > 0)
            openOperandEditor(e, shift, x + m_cellWidth, top + kRowHeight, false);
        return;
    }
    const codeAreaCell *right = cellAt(m_row, m_column + 1);
    const codeAreaCell *left = cellAt(m_row, m_column - 1);
    // The covered flag alone does not say that a box is there, so the element above it is looked
    // up as well.
    if ((right && right->isCovered() && boxCovering(*grid(), m_row, m_column + 1)) ||
        (left && left->isCovered() && boxCovering(*grid(), m_row, m_column - 1))) {
        // A pin of the box beside the cell: the first pin of this row.
        const Pin p = pinAt(m_row, m_column, 0);
        if (p.operand >= 0)
            openOperandEditor(p.box, p.operand, x, top, false);
        // A cell beside a box is reserved for its pins, so the dialog is not opened even when this
        // row has no pin.
        return;
    }
    openEditDialog(QString(), false);
}

// Typing on a free cell or below the last row starts a new instruction, with the typed text
// already in the dialog. Beside a box no instruction may start, since those cells belong to its
// pins.
void fbCodeArea::typeAtCursor(const QString &text)
{
    const codeAreaCell *cell = cellAt(m_row, m_column);
    if (!cell) {
        openEditDialog(text, false);
        return;
    }
    if (cell->element()) {
        // Typed over, the element is replaced by what is typed, its first letter too.
        openEditDialog(text, true);
        return;
    }
    const codeAreaCell *right = cellAt(m_row, m_column + 1);
    const codeAreaCell *left = cellAt(m_row, m_column - 1);
    if (right && right->isCovered())
        return; // an input pin of the box on the right
    if (left && left->isCovered()) {
        // An output pin of the box on the left takes the operand in place.
        const Pin p = isOnlineOrSimulating() ? Pin() : pinAt(m_row, m_column, 0);
        if (p.operand >= 0)
            openOperandEditor(p.box, p.operand, m_column * m_cellWidth, m_row * kRowHeight, false);
        return;
    }
    openEditDialog(text, false);
}

// Lets the user enter one instruction line and passes it to the content frame as a mnemonic
// followed by its operands. The grid is not changed here; a cancelled dialog, a missing frame or a
// line that cannot be parsed leaves everything as it was.
void fbCodeArea::openEditDialog(const QString &text, bool editExisting)
{
    if (isOnlineOrSimulating() || m_codeMode != 0)
        return;
    // The dialog opens one text line below the top of the cursor's row, and half a cell to the
    // left except in the first column. With cells 80 pixels wide and the cursor in column 2, that
    // is 160 - 40 = 120 pixels from the area's left edge.
    QPoint at = mapToGlobal(QPoint(0, 0)) +
                QPoint(m_column * m_cellWidth, m_row * kRowHeight + kLineHeight);
    if (m_column > 0)
        at.rx() -= m_cellWidth / 2;
    QString initial = text;
    const codeAreaCell *cell = cellAt(m_row, m_column);
    const instructionBaseClass *element = cell ? cell->element() : nullptr;
    if (editExisting) {
        if (element) {
            // Without a typed text the element's own line is edited.
            if (initial.isEmpty())
                initial =
                    element->getILText().replace(QLatin1Char('\t'), QLatin1Char(' ')).trimmed();
        } else {
            // There is no element to edit, so the dialog becomes an insertion and starts empty.
            editExisting = false;
            initial.clear();
        }
    }
    editInsRZ50Dlg dlg(initial, this);
    dlg.move(at);
    if (tv::ui::execTypedDialog(&dlg) != QDialog::Accepted)
        return;
    fbContentFrame *frame = contentFrame();
    if (!frame)
        return;
    QStringList operands;
    const instructionDefinition *d = CodeAreaModel::parseInstructionLine(dlg.text(), operands);
    if (!d)
        return;
    // The mnemonic comes from the definition that was found, not from the text as typed.
    const QStringList tokens = QStringList{d->mnemonic()} + operands;
    if (editExisting)
        frame->editInstructionAtCursor(tokens);
    else
        frame->insertInstructionText(tokens);
}

// The order sets what lies on top: the text edit's background, then the filled cursor frame, then
// the cells. Drawn later, the frame's fill would hide the element under the cursor.
void fbCodeArea::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    if (m_codeMode != 0)
        return;
    QPainter painter(viewport());
    // An open in-place editor marks the position itself, so the cursor frame is left out.
    const bool editing = m_operandEditor->isVisible() || m_noteEditor->isVisible();
    if (m_row >= 0 && m_column >= 0 && !editing) {
        painter.setPen(QPen(QColor(0, 0, 255), 1));
        painter.setBrush(QColor(230, 245, 255));
        // An element's frame covers its box lines; the line below the last row is one
        // text line high.
        const codeAreaCell *at = cellAt(m_row, m_column);
        const instructionBaseClass *e = at ? at->element() : nullptr;
        // One less than the height in pixels; the frame adds it back. An element with three box
        // lines gets a frame of three line heights, an empty cell one of a full row.
        const int h = !at ? 17
                      : e ? std::max(1, e->boxLineCount()) * kLineHeight - 1
                          : kRowHeight - 1;
        QRect frame(m_column * m_cellWidth, m_row * kRowHeight, m_cellWidth, h + 1);
        const QList<QPair<int, int>> block = selectionCells();
        if (block.size() >= 2) {
            // The block: from its first cell to its last.
            const int r0 = std::min(block.first().first, block.last().first);
            const int r1 = std::max(block.first().first, block.last().first);
            const int c0 = std::min(block.first().second, block.last().second);
            const int c1 = std::max(block.first().second, block.last().second);
            frame = QRect(c0 * m_cellWidth, r0 * kRowHeight, (c1 - c0 + 1) * m_cellWidth,
                          (r1 - r0 + 1) * kRowHeight);
        }
        // With a pen one pixel wide, drawRect() reaches one pixel past the rectangle's width and
        // height, so it is reduced to stay inside the cell.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        painter.setBrush(Qt::NoBrush);
    }
    CodeAreaPainter::Style style;
    style.cellWidth = m_cellWidth;
    // The shared painters place a row's rung 46 pixels below the row's 72-pixel band,
    // which is this area's row top (18 pixels lower) plus 28.
    style.top = 0;
    style.operandFamily = m_registerFamily;
    style.operandSize = m_registerSize;
    style.noteFamily = m_noteFamily;
    style.noteSize = m_noteSize;
    style.monitoring = m_monitoring;
    CodeAreaPainter cells(painter, style);
    cells.paintGrid(*m_network->grid, event->rect());
}

// Open editors are closed on switching either way, because what a press does in the grid depends
// on this state.
void fbCodeArea::setMonitoring(bool on)
{
    m_monitoring = on;
    if (m_codeMode == 0)
        hideEditors();
    viewport()->update();
}

// Resets the elements only and asks for no repaint. Elements with type code 0 hold no instruction
// to monitor and are passed over, as in rowElements().
void fbCodeArea::resetMonitor()
{
    const CodeAreaModel &grid = *m_network->grid;
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < CodeAreaModel::kColumns; ++c)
            if (instructionBaseClass *e = grid.cellAt(r, c)->element())
                if (e->typeCode() != 0)
                    e->resetMonitor();
}

// Finds the elements that take part in a row. A box starting at row 1 and covering rows 2 and 3 is
// returned for row 3 only if covered cells are included. A row outside the grid gives an empty
// list.
QList<const instructionBaseClass *> fbCodeArea::rowElements(int row, bool includeCovered) const
{
    QList<const instructionBaseClass *> out;
    const CodeAreaModel &grid = *m_network->grid;
    if (row < 0 || row >= grid.rowCount())
        return out;
    for (int c = 0; c < CodeAreaModel::kColumns; ++c) {
        const codeAreaCell *cell = grid.cellAt(row, c);
        if (const instructionBaseClass *e = cell->element()) {
            if (e->typeCode() != 0)
                out << e;
        } else if (includeCovered && cell->isCovered()) {
            for (int r = row - 1; r >= 0; --r) {
                const codeAreaCell *above = grid.cellAt(r, c);
                if (const instructionBaseClass *e = above->element()) {
                    // Several covered cells of one row may lead to the same element, which is
                    // listed only once.
                    if (e->typeCode() != 0 && !out.contains(e))
                        out << e;
                    break;
                }
                if (!above->isCovered())
                    break;
            }
        }
    }
    return out;
}

// Adds to the caller's list without emptying it, so the variables of several rows can be gathered
// by repeated calls.
void fbCodeArea::getMonitorList(int row, bool includeCovered, QList<VARIABLE> &list) const
{
    for (const instructionBaseClass *e : rowElements(row, includeCovered))
        e->getMonitorList(list);
}

bool fbCodeArea::refreshMonitorRow(int row, bool includeCovered)
{
    bool changed = false;
    // The update stands before the "or" on purpose: the other way round, the first change would
    // keep the remaining elements of the row from being updated.
    for (const instructionBaseClass *e : rowElements(row, includeCovered))
        changed = const_cast<instructionBaseClass *>(e)->updateMonitorState() || changed;
    if (changed)
        viewport()->update();
    return changed;
}

// In text mode, or on a cell without an element, the write is still offered, but with no element
// to start from.
void fbCodeArea::writeRegisterAtCursor()
{
    const codeAreaCell *cell = m_codeMode == 0 ? cellAt(m_row, m_column) : nullptr;
    showRegisterWriteFor(cell ? cell->element() : nullptr);
}

// Returns true once the dialog has been shown, whether or not a symbol was changed, and false if
// the cursor is not on an element that can have one.
bool fbCodeArea::editElementSymbol()
{
    if (m_codeMode != 0 || !m_network || !m_network->grid)
        return false;
    const CodeAreaModel &grid = *m_network->grid;
    if (m_row < 0 || m_row >= grid.rowCount() || m_column < 0 ||
        m_column >= CodeAreaModel::kColumns)
        return false;
    instructionBaseClass *element = grid.cellAt(m_row, m_column)->element();
    if (!element || element->typeCode() == 0)
        return false;
    editElementSymbolDlg dlg(element, this);
    ElementSymbolTable table;
    // Each of these functions asks for the current host when it is called, so the dialog keeps no
    // reference to a particular host.
    table.symbolOf = [](const QString &a) { return ladderEditorHost::current().symbolOf(a); };
    table.addressOf = [](const QString &s) {
        return ladderEditorHost::current().addressOfSymbol(s);
    };
    table.isValid = [](const QString &s) { return ladderEditorHost::current().isValidSymbol(s); };
    table.refusal = [](const QString &s) { return ladderEditorHost::current().symbolRefusal(s); };
    table.write = [](const QString &a, const QString &s) {
        ladderEditorHost::current().writeSymbol(a, s);
    };
    dlg.setSymbolTable(std::move(table));
    // Repaints the grid at each symbol update while the dialog is still open; the repaint after it
    // closes covers the final state.
    const QMetaObject::Connection c = connect(&dlg, &editElementSymbolDlg::updateSymbol, viewport(),
                                              qOverload<>(&QWidget::update));
    tv::ui::execDialog(&dlg);
    disconnect(c);
    viewport()->update();
    return true;
}
