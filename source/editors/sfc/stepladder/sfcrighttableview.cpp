// The step ladder grid: binding to a chart cell, the cursor, keys and mouse, monitoring.
#include "sfcrighttableview.h"

#include "editmenuhooks.h"
#include "globalstate.h"
#include "insdialogs.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "ladderhost.h"
#include "plc.h"
#include "sfcrightcommands.h"
#include "sfcrightconversion.h"
#include "sfcrighttableitemdelegate.h"
#include "typedinstruction.h"
#include "userinteraction.h"
#include "writeregdlg.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QUndoStack>

namespace {

// Binds a grid of ladder cells to one chart cell and handles its cursor, mouse, keys and
// monitoring. showCell() turns the cell's instruction lines into networks and fillFromNetworks()
// copies these into m_rows, which the model presents and this view owns. The cursor lives in Qt's
// current index and again in m_curRow and m_curColumn, which currentChanged() and setCurrentCell()
// keep up to date for the editing code. Changes to the elements need updateSpans() and a model
// refresh, since spans and covered flags follow from the instruction widths. While monitoring, a
// timer that re-arms itself polls the elements.
EditMenuHooks *editMenu()
{
    ChartMenuHooks *hooks = tv::chartMenuHooks();
    return hooks ? hooks->editMenu() : nullptr;
}

} // namespace

SFCRightTableView::SFCRightTableView(QWidget *parent)
    : QTableView(parent)
{
    // The host's cell size has to be known first, because the row height and the column widths
    // below are taken from it.
    ladderEditorHost::current().cellSize(m_cellWidth, m_cellHeight);
    verticalHeader()->setDefaultSectionSize(m_cellHeight);
    verticalHeader()->hide();
    verticalHeader()->setSectionsClickable(false);
    horizontalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSectionsClickable(false);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(false);
    setStyleSheet(QStringLiteral(
        "QTableView{border:1px solid #828790;border-left-color:transparent;"
        "border-right-color:transparent;border-bottom-color:transparent;"
        "selection-background-color:rgb(230,245,255);background-color:rgb(255,255,255);}"));
    m_model = new SFCRightTableViewModel(this);
    setModel(m_model);
    // The model gets a pointer to the view's own row list. initRows() then fills that same list
    // before the first refresh.
    m_model->setRows(&m_rows);
    initRows();
    m_model->refresh();
    setColumnWidth(0, 50);
    for (int c = 1; c < SFCRightRow::kColumns; ++c)
        setColumnWidth(c, m_cellWidth);
    m_delegate = new SFCRightTableItemDelegate(selectionModel(), this);
    setItemDelegate(m_delegate);
    // Needs initRows() to have run, as that creates the undo stack along with the rows. The
    // signal's flag is dropped because updateUndoState() reads both states itself.
    connect(m_undoStack, &QUndoStack::canUndoChanged, this, [this](bool) { updateUndoState(); });
    connect(m_undoStack, &QUndoStack::canRedoChanged, this, [this](bool) { updateUndoState(); });
    m_monitorTimer = new QTimer(this);
    // Single shot, so the next tick is armed only once onTimeOut() has finished a pass; a slow
    // pass cannot pile up further ticks.
    m_monitorTimer->setSingleShot(true);
    connect(m_monitorTimer, &QTimer::timeout, this, &SFCRightTableView::onTimeOut);
}

void SFCRightTableView::applyDisplaySettings(int cellWidth, int cellHeight,
                                             const QString &operandFont, int operandSize,
                                             const QString &noteFont, int noteSize)
{
    // A size of zero or less keeps the current one, and an unchanged size skips the relayout.
    // Column 0 stays 50 pixels wide whatever the cell width.
    if (cellWidth > 0 && cellWidth != m_cellWidth) {
        m_cellWidth = cellWidth;
        setColumnWidth(0, 50);
        for (int c = 1; c < SFCRightRow::kColumns; ++c)
            setColumnWidth(c, m_cellWidth);
    }
    if (cellHeight > 0 && cellHeight != m_cellHeight) {
        m_cellHeight = cellHeight;
        verticalHeader()->setDefaultSectionSize(m_cellHeight);
    }
    m_delegate->setFonts(operandFont, operandSize, noteFont, noteSize);
    viewport()->update();
}

SFCRightTableView::~SFCRightTableView()
{
    m_monitorTimer->stop();
    // The commands hold no cell; the rows go after them.
    m_undoStack->clear();
    // The view owns the row objects. Clearing the list afterwards leaves no deleted pointers in
    // the list the model was given.
    qDeleteAll(m_rows);
    m_rows.clear();
}

void SFCRightTableView::initRows()
{
    // Thirty empty rows to start with. fillFromNetworks() pads up to the same count, while
    // deleteRow() may go below it.
    for (int i = 0; i < 30; ++i)
        m_rows << new SFCRightRow;
    m_undoStack = new QUndoStack(this);
}

void SFCRightTableView::message(const QStringList &lines, bool errors)
{
    // Without an output callback, or with no lines, the message is dropped and the caller is not
    // told.
    if (m_output && !lines.isEmpty())
        m_output(lines, errors);
}

void SFCRightTableView::tip(const QString &text)
{
    tv::ui::information(this, tr("Tip"), text);
}

void SFCRightTableView::updateUndoState()
{
    EditMenuHooks *menu = editMenu();
    // The menu is set only while this view is the editor in use, so that a stack changing in the
    // background does not overwrite the state shown for another one. The hook below is told in
    // either case.
    if (menu && tv::editorInUse(this)) {
        menu->setUndoEnabled(m_undoStack->canUndo());
        menu->setRedoEnabled(m_undoStack->canRedo());
    }
    if (m_undoHook)
        m_undoHook(m_undoStack->canUndo(), m_undoStack->canRedo());
}

void SFCRightTableView::editDone()
{
    // Sets the flag directly: setDirty() returns early when the grid is already dirty and would
    // then skip the repaint.
    m_dirty = true;
    ::setProjectModified();
    updateUndoState();
    viewport()->update();
}

void SFCRightTableView::setDirty(bool dirty)
{
    if (m_dirty == dirty)
        return;
    m_dirty = dirty;
    viewport()->update();
}

bool SFCRightTableView::showCell(int kind, int number, QStringList *lines, bool live)
{
    // The pointer to the lines is kept, because convertToCell() writes through it later; the list
    // must outlive the binding. Null or empty lines give an empty grid and count as success, so
    // false means that the lines could not be converted. The undo history is left as it is;
    // clearUndoStack() is a separate call.
    m_cellKind = kind;
    m_cellNumber = number;
    m_cellLines = lines;
    // Polling halts until the new cell is loaded. Further down, simulation restarts the timer
    // after 100 ms, whereas monitoring emits updateMonitorAddr() and does not start it here.
    if (live && m_monitorTimer->isActive())
        m_monitorTimer->stop();
    bool ok = true;
    if (!lines || lines->isEmpty()) {
        clearAllCells();
        m_model->refresh();
        updateSpans();
    } else {
        QList<ladderBlock *> networks;
        SFCRightGridBuilder builder(&networks);
        QStringList errors;
        if (builder.listToNetworks(*lines, errors)) {
            fillFromNetworks(networks);
            // The grid has created its own elements from type codes and operands by now, so the
            // builder's networks can go.
            builder.freeNetworks();
        } else {
            // Never leave another cell's ladder on show, where it would be taken (and
            // converted) as this cell's.
            clearAllCells();
            m_model->refresh();
            updateSpans();
            message(errors, true);
            ok = false;
        }
    }
    if (live) {
        if (isMonitoring()) {
            emit updateMonitorAddr();
        } else if (isSimulating()) {
            resetMonitor();
            m_monitorTimer->start(100);
        }
    }
    return ok;
}

void SFCRightTableView::fillFromNetworks(const QList<ladderBlock *> &networks)
{
    // The networks are laid one under another: k runs on across them, so a network of 2 rows
    // followed by one of 3 fills grid rows 0 to 4. Column 0 is not copied. Elements are built anew
    // through insModule; without it only the links arrive.
    clearAllCells();
    insModule *ins = insModule::instance();
    int k = 0;
    for (const ladderBlock *b : networks) {
        for (const ladderRow *lr : b->rows) {
            // Grows on demand for ladders longer than the grid. Rows left from a longer earlier
            // cell are not removed, they just stay empty.
            while (m_rows.size() <= k)
                m_rows << new SFCRightRow;
            SFCRightRow *row = m_rows.at(k);
            for (int c = 1; c < SFCRightRow::kColumns; ++c) {
                const ladderCell *from = lr->cell(c);
                SFCRightCell *to = row->cellAt(c);
                to->setLinks(from->links());
                if (const instructionBaseClass *e = from->element()) {
                    if (ins)
                        to->setElement(ins->createElementByType(e->typeCode(), e->operands()));
                }
            }
            ++k;
        }
    }
    while (m_rows.size() < 30)
        m_rows << new SFCRightRow;
    m_model->refresh();
    updateSpans();
    setCurrentIndex(m_model->index(0, 1));
}

void SFCRightTableView::clearGrid()
{
    // Empties the cells but keeps the rows, the binding to the chart cell and the undo stack.
    // Nothing is recorded, so this cannot be undone.
    for (SFCRightRow *row : qAsConst(m_rows))
        for (int c = 0; c < SFCRightRow::kColumns; ++c)
            if (!row->cellAt(c)->isEmpty())
                row->cellAt(c)->reset();
    m_model->refresh();
    updateSpans();
}

void SFCRightTableView::clearAllCells()
{
    for (SFCRightRow *row : qAsConst(m_rows))
        row->resetCells();
}

void SFCRightTableView::selectFirstCell()
{
    // Sends a made-up left press, so that menu, undo state and selection are handled as for a real
    // click. Scrolling to the origin first makes the point fall into row 0, and x = 51 lies in
    // column 1 because column 0 is 50 wide.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(columnWidth(0) + 1, rowHeight(0) / 2.0),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    mousePressEvent(&press);
}

void SFCRightTableView::updateSpans()
{
    // Walks a row by whole instructions, not by columns: a width of 3 at column 4 spans columns 4
    // to 6, marks 5 and 6 as covered and goes on at 7. The cursor moves and insertLeftVLine()
    // trust these flags, so run this after elements are added, removed or moved.
    clearSpans();
    for (int r = 0; r < m_rows.size(); ++r) {
        SFCRightRow *row = m_rows.at(r);
        for (int c = 0; c < SFCRightRow::kColumns;) {
            SFCRightCell *cell = row->cellAt(c);
            cell->setCovered(false);
            // At least 1, as a width of 0 would keep the walk from advancing.
            const int w = qMax(1, cell->width());
            if (w > 1) {
                setSpan(r, c, 1, qMin(w, SFCRightRow::kColumns - c));
                for (int k = c + 1; k < c + w && k < SFCRightRow::kColumns; ++k)
                    row->cellAt(k)->setCovered(true);
            }
            c += w;
        }
    }
}

// ---- cursor ----

void SFCRightTableView::setCurrentCell(int row, int column)
{
    // A position outside the grid is ignored and the cursor stays where it was.
    if (row < 0 || row >= m_rows.size() || column < 0 || column > 31)
        return;
    QScrollBar *v = verticalScrollBar();
    const int vv = v->value();
    // Scroll values are read as row numbers. Moving to row 20 with row 5 on top (15 > 8) puts row
    // 15 on top, five rows above the cursor. Going up, row 12 puts row 7 on top, while rows 0 to 8
    // become the top row themselves.
    if (row - vv > 8)
        v->setValue(row - 5);
    else if (row < vv)
        v->setValue(row <= 8 ? row : row - 5);
    QScrollBar *h = horizontalScrollBar();
    const int hv = h->value();
    // Same idea sideways, but going left to a column below 9 keeps one column visible before it.
    // Column 0 asks for -1, which the scroll bar clamps to its minimum.
    if (column - hv > 8)
        h->setValue(column - 5);
    else if (column < hv)
        h->setValue(column >= 9 ? column - 5 : column - 1);
    // Column 0 goes into the cursor fields only; the current index stays on its old cell. The
    // fields are therefore set here as well and not left to currentChanged().
    if (column != 0)
        setCurrentIndex(m_model->index(row, column));
    m_curRow = row;
    m_curColumn = column;
}

void SFCRightTableView::gotoCell(int row, int column)
{
    // Limits the upper ends only; a negative value goes on to setCurrentCell(), which ignores it.
    setCurrentCell(qMin(row, m_rows.size() - 1), qMin(column, 31));
}

bool SFCRightTableView::uncovered(int row, int column) const
{
    // Covered cells lie under the span of a wider instruction and must not receive the cursor.
    const SFCRightCell *cell = m_model->cellAt(row, column);
    return cell && !cell->isCovered();
}

void SFCRightTableView::moveLeft()
{
    const QModelIndex i = currentIndex();
    if (!i.isValid())
        return;
    // With an instruction of width 3 at column 4, a move left from column 7 passes the covered
    // cells 6 and 5 and lands on 4.
    for (int c = i.column() - 1; c >= 0; --c)
        if (uncovered(i.row(), c))
            return gotoCell(i.row(), c);
}

void SFCRightTableView::moveRight()
{
    const QModelIndex i = currentIndex();
    if (!i.isValid())
        return;
    for (int c = i.column() + 1; c <= 31; ++c)
        if (uncovered(i.row(), c))
            return gotoCell(i.row(), c);
}

void SFCRightTableView::moveUp()
{
    const QModelIndex i = currentIndex();
    if (!i.isValid() || i.row() == 0)
        return;
    // If the cell above is covered, the search goes left to the first cell of the instruction
    // covering it, so the move still ends one row up.
    for (int c = i.column(); c >= 0; --c)
        if (uncovered(i.row() - 1, c))
            return gotoCell(i.row() - 1, c);
}

void SFCRightTableView::moveDown()
{
    const QModelIndex i = currentIndex();
    if (!i.isValid() || i.row() + 1 >= m_rows.size())
        return;
    for (int c = i.column(); c >= 0; --c)
        if (uncovered(i.row() + 1, c))
            return gotoCell(i.row() + 1, c);
}

void SFCRightTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Qt calls this when the current index changes, whether by mouse, key or code, which keeps the
    // cursor fields in step with it.
    QTableView::currentChanged(current, previous);
    if (m_rows.isEmpty() || !current.isValid())
        return;
    m_curRow = current.row();
    m_curColumn = current.column();
    // Step position: rows above count in full, the cursor's row up to its column. With rows of 3
    // and 5 steps, and 2 steps counted up to the cursor in the second row, it reports 5 of 8.
    int before = 0, total = 0;
    for (int r = 0; r < m_rows.size(); ++r) {
        const int steps = m_rows.at(r)->stepCount(32);
        total += steps;
        if (r < m_curRow)
            before += steps;
        else if (r == m_curRow)
            before += m_rows.at(r)->stepCount(m_curColumn);
    }
    ::showEditPosition(m_curRow + 1, m_curColumn, before, total);
}

// ---- mouse and keys ----

void SFCRightTableView::mousePressEvent(QMouseEvent *e)
{
    // QTableView's own press handler is not called; current cell and selection are set by hand
    // below.
    if (EditMenuHooks *menu = editMenu())
        menu->showForSfcStepCodeArea();
    updateUndoState();
    disableEditingWhileOnline();
    if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        e->ignore();
        return;
    }
    const QModelIndex index = indexAt(e->pos());
    if (!index.isValid())
        return;
    m_curRow = index.row();
    m_curColumn = index.column();
    bool context = false;
    if (e->button() == Qt::RightButton) {
        // A right press inside the selection keeps it, so the menu can act on the whole block;
        // outside it, the pressed cell becomes current first.
        if (!selectionModel()->isSelected(index))
            setCurrentIndex(index);
        context = true;
    } else {
        setCurrentIndex(index);
    }
    // A press on column 0 selects columns 1 to 31 of the row. The current column is then 0, where
    // insertInstruction() and editInstructionAt() refuse to work.
    if (index.column() == 0) {
        selectionModel()->clearSelection();
        selectionModel()->select(
            QItemSelection(m_model->index(index.row(), 1), m_model->index(index.row(), 31)),
            QItemSelectionModel::Select);
    }
    if (context && !isMonitoringOrSimulating())
        if (EditMenuHooks *menu = editMenu())
            menu->popupAtCursor(nullptr);
    viewport()->update();
}

void SFCRightTableView::mouseMoveEvent(QMouseEvent *e)
{
    if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        e->ignore();
        return;
    }
    const QModelIndex index = indexAt(e->pos());
    // Moves over column 0 are not handed to the base class, so they do not extend a drag
    // selection.
    if (index.isValid() && index.column() >= 1) {
        QTableView::mouseMoveEvent(e);
        viewport()->update();
    }
    if (currentIndex().isValid())
        scrollTo(currentIndex());
}

void SFCRightTableView::mouseDoubleClickEvent(QMouseEvent *e)
{
    const QModelIndex index = indexAt(e->pos());
    if (!index.isValid() || index.column() == 0)
        return;
    // While values are being watched, a double click opens the register dialog in place of the
    // instruction editor. An empty cell or a plain line (type 0) sets no operands, but the dialog
    // is still shown.
    if (isMonitoringOrSimulating()) {
        writeRegDlg *dlg = ladderEditorHost::current().writeRegisterDialog();
        const SFCRightCell *cell = m_model->cellAt(index.row(), index.column());
        if (dlg) {
            if (cell && cell->element() && cell->typeCode() != 0)
                dlg->setOperands(cell->element()->operands());
            dlg->show();
        }
        return;
    }
    editInstructionAt(index.row(), index.column(), QString(), true);
}

void SFCRightTableView::keyPressEvent(QKeyEvent *e)
{
    if (isMonitoringOrSimulating() || !currentIndex().isValid())
        return;
    const QModelIndex i = currentIndex();
    const int key = e->key();
    // Tested before the cursor keys, so a key that starts an instruction goes to the editor as its
    // first letter. Keys that match no branch are dropped, since the base class is not called.
    if (startsInstructionTyping(e)) {
        editInstructionAt(i.row(), i.column(), typedInstructionLetter(e), false);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        editInstructionAt(i.row(), i.column(), QString(), false);
    } else if (key == Qt::Key_Up) {
        moveUp();
    } else if (key == Qt::Key_Down) {
        moveDown();
    } else if (key == Qt::Key_Left) {
        moveLeft();
    } else if (key == Qt::Key_Right) {
        moveRight();
    } else if (key == Qt::Key_A && e->modifiers() == Qt::ControlModifier) {
        selectAll();
    } else if (key == Qt::Key_Backspace) {
        // The cursor steps left even when there was nothing to delete and deleteSelection() just
        // showed its tip.
        deleteSelection();
        moveLeft();
    }
}

// ---- monitoring ----

void SFCRightTableView::startMonitor()
{
    // Delays the first pass by 300 ms; from then on onTimeOut() sets the pace.
    m_monitorTimer->start(300);
}

void SFCRightTableView::stopMonitor()
{
    m_monitorTimer->stop();
    viewport()->update();
}

bool SFCRightTableView::isMonitorTimerActive() const
{
    return m_monitorTimer->isActive();
}

void SFCRightTableView::resetMonitor()
{
    for (SFCRightRow *row : qAsConst(m_rows))
        for (int c = 0; c < SFCRightRow::kColumns; ++c)
            if (instructionBaseClass *e = row->cellAt(c)->element())
                if (e->typeCode() != 0)
                    e->resetMonitor();
}

void SFCRightTableView::getMonitorList(QList<VARIABLE> &list) const
{
    // Appends to the caller's list without clearing it; plain lines (type 0) are left out.
    for (const SFCRightRow *row : m_rows)
        for (int c = 0; c < SFCRightRow::kColumns; ++c)
            if (const instructionBaseClass *e = row->cellAt(c)->element())
                if (e->typeCode() != 0)
                    e->getMonitorList(list);
}

void SFCRightTableView::onTimeOut()
{
    bool any = false;
    for (int r = 0; r < m_rows.size(); ++r) {
        for (int c = 1; c < SFCRightRow::kColumns; ++c) {
            instructionBaseClass *e = m_rows.at(r)->cellAt(c)->element();
            if (!e || e->typeCode() == 0)
                continue;
            any = true;
            // Only cells whose element reports a change are updated, which keeps the repeated
            // passes from repainting the whole grid.
            if (e->updateMonitor())
                m_model->updateCell(r, c);
        }
    }
    // With no element to poll, the pass refreshes the PLC's run state instead.
    if (!any)
        if (specificPLC *plc = specificPLC::instance())
            plc->refreshRunState();
    // Returns to the event loop between passes, so input is still handled. stopMonitor() ends the
    // chain, because a stopped timer brings no further pass to re-arm it.
    m_monitorTimer->start(1);
}

void SFCRightTableView::editNote()
{
    const SFCRightCell *cell = m_model->cellAt(m_curRow, m_curColumn);
    if (!cell || !cell->element()) {
        tv::ui::warning(this, tr("Warning"), tr("No symbol selected !"), tv::ui::UI::Yes);
        return;
    }
    editElementNoteDlg dlg(cell->element(), this);
    if (!dlg.hasElements()) {
        tip(tr("This instruction has not a element can edit notes!"));
        return;
    }
    dlg.setNoteLookup(
        [](const QString &address) { return ladderEditorHost::current().noteOf(address); });
    // A note belongs to the address, not to the element. It is stored through the host and marks
    // the project modified, but it is not an undo step and does not make the grid dirty.
    connect(&dlg, &editElementNoteDlg::updateNote, this,
            [this](const QString &address, const QString &note) {
                ladderEditorHost::current().setAddressNote(address, note);
                viewport()->update();
                ::setProjectModified();
            });
    tv::ui::execDialog(&dlg);
}

void SFCRightTableView::showWriteRegDialog()
{
    writeRegDlg *dlg = ladderEditorHost::current().writeRegisterDialog();
    if (!dlg)
        return;
    // Works from the cursor fields, not from the current index, and does not ask whether
    // monitoring is on.
    const SFCRightCell *cell = m_model->cellAt(m_curRow, m_curColumn);
    if (cell && cell->element() && cell->typeCode() != 0)
        dlg->setOperands(cell->element()->operands());
    dlg->show();
}

void SFCRightTableView::undo()
{
    m_undoStack->undo();
    updateUndoState();
}

void SFCRightTableView::redo()
{
    m_undoStack->redo();
    updateUndoState();
}

void SFCRightTableView::clearUndoStack()
{
    m_undoStack->clear();
    updateUndoState();
}
