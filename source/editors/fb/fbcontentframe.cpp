/*
 * Shows the networks of a function-block body as widgets in a scroll area and keeps cursor, undo
 * stack and online monitoring in step with them. The body owns the program data; the item list has
 * a slot for each network that stays null until its widget is made, so code that must reach the
 * whole program walks the body instead. Cursor moves go through setCurrentFocusPos(), which
 * stores, reports and scrolls to the position. Movement of the undo stack marks the byte counts
 * stale and announces an edit. While monitoring, scrolling pauses the refresh and a short timer
 * resumes it with the rows then in view.
 */
#include "fbcontentframe.h"

#include "communication.h"
#include "fbcodearea.h"
#include "fblistitem.h"
#include "fbparamatertable.h"
#include "globalstate.h"
#include "codeareamodel.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "ladderhost.h"
#include "plc.h"
#include "vl408/vl408variable.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>

fbContentFrame::fbContentFrame(int codeMode, bool isMainProgram, QWidget *parent)
    : QFrame(parent)
    , m_defaultNetworkCount(isMainProgram ? 15 : 10)
{
    // Must be set before resetToDefault() at the end, which carries the mode over into the fresh
    // body and derives the network heights from it.
    m_body.codeMode = codeMode;
    int rowHeight = 0;
    ladderEditorHost::current().cellSize(m_cellWidth, rowHeight);
    // cellSize() fills the width by reference; a result of 25 is raised to 40, and
    // setCurrentFocusPos() multiplies columns by it. The row height it returns is not used here,
    // since rows are measured with kRowHeight.
    m_cellWidth = std::max(40, m_cellWidth);

    m_selectionStrip = new QWidget(this);
    m_selectionStrip->setFixedWidth(20);
    m_selectionStrip->setMouseTracking(true);
    m_scrollArea = new QScrollArea(this);
    m_codeFrame = new QFrame;
    m_codeFrame->setObjectName(QStringLiteral("CodeFrame"));
    // The selector names the object, so the border is drawn on this frame alone and is not
    // inherited by the QFrame-based widgets placed inside it.
    m_codeFrame->setStyleSheet(QStringLiteral("QFrame#CodeFrame{border-left: 2px solid "
                                              "black;border-right: none;border-top: "
                                              "none;border-bottom: none}"));
    m_scrollArea->setWidget(m_codeFrame);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_selectionStrip);
    layout->addWidget(m_scrollArea);

    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &fbContentFrame::onScroll);
    m_scrollArea->viewport()->installEventFilter(this);
    setObjectName(QStringLiteral("ContentWidget"));
    setStyleSheet(QStringLiteral("QFrame#ContentWidget{border: 1px solid #828790;}"));
    m_undoStack = new QUndoStack(this);
    connect(m_undoStack, &QUndoStack::canUndoChanged, this, &fbContentFrame::onCanUndoSlot);
    connect(m_undoStack, &QUndoStack::canRedoChanged, this, &fbContentFrame::onCanRedoSlot);
    connect(m_undoStack, &QUndoStack::indexChanged, this, [this] {
        m_bytesStale = true;
        // A cleared stack emits too; only a command pushed, undone or redone is an edit.
        if (m_undoStack->count() > 0)
            m_edited = true;
        emit programEdited();
    });
    setFocusPolicy(Qt::ClickFocus);
    setAcceptDrops(true);

    m_monitorTimer = new QTimer(this);
    connect(m_monitorTimer, &QTimer::timeout, this, &fbContentFrame::onMonitorTimtOut);
    m_scrollTimer = new QTimer(this);
    // Starting a running QTimer restarts its wait, so this one fires once scrolling has been quiet
    // for 100 ms, not at every scroll step. The release timer below works the same way with 500
    // ms.
    m_scrollTimer->setSingleShot(true);
    m_scrollTimer->setInterval(100);
    connect(m_scrollTimer, &QTimer::timeout, this, &fbContentFrame::onScrTimeOut);
    m_releaseTimer = new QTimer(this);
    m_releaseTimer->setSingleShot(true);
    m_releaseTimer->setInterval(500);
    connect(m_releaseTimer, &QTimer::timeout, this, &fbContentFrame::releaseFarItems);
    // Comes last because building the items uses the code frame and scroll area created above.
    resetToDefault();
}

fbContentFrame::~fbContentFrame()
{
    // The stack signals while it clears itself: no slot may run on a frame being torn down.
    disconnect(m_undoStack, nullptr, this, nullptr);
    delete m_undoStack;
    // Deleting the items can move the keyboard focus, which may still call reportUndoState(); its
    // null check then finds no stack and does nothing.
    m_undoStack = nullptr;
    qDeleteAll(m_items);
    m_items.clear();
}

// Takes over the given body. The items point into the networks of the body they were made for, so
// they are rebuilt as soon as the new one is in place, and a newly set body counts as unedited.
void fbContentFrame::setBody(fbbody::Body &&body)
{
    m_bytesStale = true;
    m_body = std::move(body);
    rebuildItems();
    m_edited = false;
}

void fbContentFrame::resetToDefault()
{
    m_bytesStale = true;
    // Saved because the fresh Body assigned next would otherwise lose the mode of this editor.
    const int mode = m_body.codeMode;
    m_body = fbbody::Body();
    m_body.codeMode = mode;
    m_body.resetToDefault(m_defaultNetworkCount);
    // A ladder network starts with room for one row on top of the base height, a text network with
    // the base height alone.
    for (const auto &n : m_body.networks)
        n->height = mode == 0 ? fbCodeArea::kRowHeight + fbCodeArea::kBaseHeight + 1
                              : fbCodeArea::kBaseHeight;
    rebuildItems();
    m_edited = false;
}

// A live table holds the current rows and takes precedence; the cells kept in the body serve only
// while no table is attached.
QStringList fbContentFrame::tableCells() const
{
    if (!m_paramTable)
        return m_body.tableCells;
    QStringList cells;
    m_paramTable->rowsAsStrings(cells);
    return cells;
}

bool fbContentFrame::writeBodyFile(const QString &path, const QString &title,
                                   const QString &password, bool withTable, QString *error)
{
    // Brings the body's copy of the table up to date first, since writeFile() is handed the body
    // and not the table widget.
    m_body.tableCells = tableCells();
    // A network shown in an item is written by the item; the others from the body.
    return fbbody::writeFile(path, title, password, m_body, withTable, error,
                             [this](QDataStream &out, size_t i) {
                                 // value() returns null for a missing index as well as for an
                                 // empty slot and makes no item, so saving does not build widgets
                                 // for networks that were not shown.
                                 if (const fbListItem *made = m_items.value(int(i)))
                                     out << *made;
                                 else
                                     fbbody::writeNetworkRecord(out, *m_body.networks[i]);
                             });
}

void fbContentFrame::focusCurrentNote()
{
    if (fbListItem *it = item(m_currentNetwork))
        it->focusNote();
}

// Builds the widget for the network at a zero-based index; the widget itself is numbered from 1.
// Position, selection and monitoring are read from the frame's own state, which is why that state
// must be current even while no widget shows it.
fbListItem *fbContentFrame::makeItem(int index, fbbody::Network *network)
{
    auto *item = new fbListItem(index + 1, m_body.codeMode, network, m_codeFrame);
    item->setContext(this, m_scrollArea);
    item->codeArea()->setVariableTable(m_paramTable);
    connect(item, &fbListItem::resizeCodeArea, this, &fbContentFrame::onResizeCodeArea);
    connect(item, &fbListItem::currentFcousChangedListItem, this,
            &fbContentFrame::setCurrentFocusPos);
    // A network made late looks as the others do now.
    if (m_monitoring)
        item->codeArea()->setMonitoring(true);
    if (m_allSelected || m_selectedNetworks.contains(index))
        item->setSelectedLook();
    // Only the current ladder network shows a cursor, and none is shown while the whole program is
    // selected.
    if (m_body.codeMode == 0 && index == m_currentNetwork && !m_allSelected)
        item->codeArea()->setCursorPos(m_currentRow, m_currentColumn);
    return item;
}

void fbContentFrame::rebuildItems()
{
    qDeleteAll(m_items);
    m_items.clear();
    m_currentNetwork = 0;
    m_currentRow = 0;
    m_currentColumn = 0;
    // Fills the list with empty slots, one for each network, so that an item index and a network
    // index mean the same thing throughout.
    for (size_t i = 0; i < m_body.networks.size(); ++i)
        m_items << nullptr;
    onResizeCodeArea();
    if (!m_items.isEmpty() && m_body.codeMode == 0)
        item(0)->codeArea()->setCursorPos(0, 0);
}

// Stored cells are loaded into the table only if there are some. Items that exist are rewired
// here; those made later receive the table in makeItem().
void fbContentFrame::setParamTable(fbParamaterTable *table)
{
    m_paramTable = table;
    m_bytesStale = true;
    if (table && !m_body.tableCells.isEmpty())
        table->loadRows(m_body.tableCells);
    for (fbListItem *item : qAsConst(m_items))
        if (item)
            item->codeArea()->setVariableTable(table);
}

// Checks the ladder operands again against the attached table. It walks the grids, so networks
// without a widget are covered too; without a table nothing changes.
void fbContentFrame::revalidateVariableOperands()
{
    if (!m_paramTable)
        return;
    for (const std::unique_ptr<fbbody::Network> &network : m_body.networks) {
        if (!network || !network->grid)
            continue;
        const CodeAreaModel &grid = *network->grid;
        for (int r = 0; r < grid.rowCount(); ++r) {
            for (int c = 0; c < CodeAreaModel::kColumns; ++c) {
                instructionBaseClass *e = grid.cellAt(r, c)->element();
                if (!e || e->typeCode() == 0)
                    continue;
                // Kept so that the leading flags can be put back after revalidateOperands(). For
                // type 2100 with five operands, flags 0 to 2 return to these values and 3 and 4
                // follow the table.
                QList<bool> before;
                e->getOperandFlags(before);
                const QStringList operands = e->operands();
                // An element whose flags were never filled as a whole keeps them empty.
                if (before.size() != operands.size())
                    continue;
                // The PDO operands are checked against the network, not the table.
                const int own = (e->typeCode() == 2100 || e->typeCode() == 2101) ? 3 : 0;
                e->revalidateOperands();
                QList<bool> flags;
                e->getOperandFlags(flags);
                for (int i = 0; i < own && i < flags.size(); ++i)
                    flags[i] = before.at(i);
                // The operand's text stays as written; only its check follows the table.
                const instructionDefinition *def = e->definition();
                for (int i = own; i < operands.size() && i < flags.size(); ++i) {
                    QString name = operands.at(i);
                    // An empty type leaves the flag as revalidateOperands() set it. With a known
                    // type the definition decides, and an element without a definition gets false.
                    const QString type = fbParamaterTable::variableDataType(m_paramTable, name);
                    if (!type.isEmpty())
                        flags[i] = def && def->acceptsVariableType(i, type);
                }
                e->assignOperandFlags(flags);
            }
        }
    }
    for (fbListItem *item : qAsConst(m_items))
        if (item)
            item->codeArea()->viewport()->update();
}

void fbContentFrame::retranslate()
{
    for (fbListItem *item : qAsConst(m_items))
        if (item)
            item->retranslate();
}

void fbContentFrame::reportPosition()
{
    // A statement of its own, so that bytesBefore() has finished before m_programBytes is read; as
    // arguments of a single call their order would be unspecified.
    const int before = bytesBefore();
    showEditPositionBytes(m_currentNetwork + 1, m_currentRow + 1, m_currentColumn + 1, before,
                          m_programBytes);
}

// Makes a position current: No counts from 1, Row and Col from 0. In text mode it stores, reports
// and scrolls only, and the caller places the text cursor; in ladder mode it also moves the cell
// cursor.
void fbContentFrame::setCurrentFocusPos(int No, int Row, int Col)
{
    m_currentNetwork = No - 1;
    m_currentRow = Row;
    m_currentColumn = Col;
    const int before = bytesBefore();
    showEditPositionBytes(No, Row + 1, Col + 1, before, m_programBytes);
    QScrollBar *h = m_scrollArea->horizontalScrollBar();
    // Scrolls sideways just far enough. With 40-pixel cells and a 400-pixel page at 0, column 10
    // ends at 440, so the bar moves to 40; columns 0 and 31 go straight to the ends.
    if (Col == 0)
        h->setValue(0);
    else if (Col == 31)
        h->setValue(h->maximum());
    else if (Col * m_cellWidth < h->value())
        h->setValue(Col * m_cellWidth);
    else if ((Col + 1) * m_cellWidth >= h->value() + h->pageStep())
        h->setValue((Col + 1) * m_cellWidth - h->pageStep());
    if (m_currentNetwork >= 0 && m_currentNetwork < m_items.size()) {
        // Top of the target row: network top, header, then whole rows, taken as 16 pixels each in
        // text mode. If that point is outside the view, the row is brought to its upper edge.
        const int target = networkTop(m_currentNetwork) + networkHeaderHeight(m_currentNetwork) +
                           (m_body.codeMode == 0 ? Row * kRowHeight : Row * 16);
        QScrollBar *v = m_scrollArea->verticalScrollBar();
        if (target < v->value() || target >= v->value() + v->pageStep())
            v->setValue(target);
    }
    if (m_body.codeMode != 0)
        return;
    // Removes the cell cursor from the other networks. Empty slots are skipped, as a network
    // without a widget shows no cursor.
    for (int i = 0; i < m_items.size(); ++i) {
        if (i == m_currentNetwork)
            continue;
        if (fbListItem *other = m_items.at(i))
            other->codeArea()->setCursorPos(-1, -1);
    }
    if (fbListItem *it = item(m_currentNetwork)) {
        it->unfold();
        if (it->codeArea()->rowCount() < Row)
            m_currentRow = 0;
        it->codeArea()->setCursorPos(m_currentRow, Col);
    }
}

void fbContentFrame::selectAllNetworks()
{
    if (m_items.isEmpty())
        return;
    m_allSelected = true;
    for (fbListItem *item : qAsConst(m_items))
        if (item)
            item->setSelectedLook();
    // Hides the cursor but keeps the stored row and column, from which keyPressEvent() restores it
    // when the selection ends.
    if (fbListItem *item = m_items.value(m_currentNetwork))
        item->codeArea()->setCursorPos(-1, -1);
}

void fbContentFrame::clearNetworkSelection()
{
    for (fbListItem *item : qAsConst(m_items))
        if (item)
            item->setNormalLook();
    m_allSelected = false;
}

void fbContentFrame::clearPartSelection()
{
    for (fbListItem *item : qAsConst(m_items))
        if (item)
            item->setNormalLook();
    m_partSelecting = false;
}

bool fbContentFrame::clearNetworkSelections()
{
    // Read before clearing, which resets both flags; the result tells the caller whether there was
    // a selection to drop.
    const bool had = m_allSelected || m_partSelecting;
    if (m_allSelected)
        clearNetworkSelection();
    if (m_partSelecting)
        clearPartSelection();
    return had;
}

// A key pressed without modifiers drops the selection and brings the cursor back to its stored
// place. Keys with a modifier, such as Ctrl+C, leave the selection standing.
void fbContentFrame::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier && (m_allSelected || m_partSelecting)) {
        clearNetworkSelection();
        clearPartSelection();
        if (fbListItem *it = item(m_currentNetwork))
            it->codeArea()->setCursorPos(m_currentRow, m_currentColumn);
    }
}

void fbContentFrame::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    if (fbListItem *it = item(m_currentNetwork))
        it->codeArea()->setFocus(Qt::OtherFocusReason);
}

void fbContentFrame::undo()
{
    m_undoStack->undo();
    // The step may have changed elements, so their monitoring state is started afresh.
    if (m_monitoring)
        resetMonitor();
}

void fbContentFrame::redo()
{
    m_undoStack->redo();
    if (m_monitoring)
        resetMonitor();
}

// The stack signals this only when the ability to undo flips, not at each command, so the first
// command on an empty stack is what marks the project here.
void fbContentFrame::onCanUndoSlot(bool)
{
    setProjectModified();
    reportUndoState();
}

void fbContentFrame::onCanRedoSlot(bool)
{
    reportUndoState();
}

void fbContentFrame::setUndoState(UndoState state)
{
    m_undoState = std::move(state);
    if (!m_undoState)
        return;
    // The code areas take the focus, not the frame: any focus inside it counts.
    connect(
        qApp, &QApplication::focusChanged, this,
        [this](QWidget *, QWidget *now) {
            if (now && isAncestorOf(now))
                reportUndoState();
        },
        Qt::UniqueConnection);
}

void fbContentFrame::reportUndoState()
{
    if (m_undoState && m_undoStack)
        m_undoState(m_undoStack->canUndo(), m_undoStack->canRedo());
}

void fbContentFrame::startMonitor()
{
    m_monitorTimer->start(100);
    // The flag also serves makeItem(), which switches monitoring on in widgets made from now on.
    m_monitoring = true;
    for (fbListItem *item : qAsConst(m_items))
        if (item)
            item->codeArea()->setMonitoring(true);
}

void fbContentFrame::stopMonitor()
{
    m_monitoring = false;
    for (fbListItem *item : qAsConst(m_items))
        if (item)
            item->codeArea()->setMonitoring(false);
    m_monitorTimer->stop();
    // Without this, a timeout still pending from a scroll would run onScrTimeOut() and call
    // monitorOnLine() again after monitoring had ended.
    m_scrollTimer->stop();
}

void fbContentFrame::resetMonitor()
{
    for (const auto &n : m_body.networks) {
        const CodeAreaModel &grid = *n->grid;
        for (int r = 0; r < grid.rowCount(); ++r)
            for (int c = 0; c < CodeAreaModel::kColumns; ++c)
                if (instructionBaseClass *e = grid.cellAt(r, c)->element())
                    if (e->typeCode() != 0)
                        e->resetMonitor();
    }
}

// Lists the ladder rows that overlap the view as pairs of network and row index, top to bottom.
// Say rows are 60 high under a header of 30 and the view covers 100 to 200: row bottoms are 90,
// 150 and 210, so row 0 is left out, row 1 is taken, and row 2 is taken and ends the walk. Folded
// networks add height but no rows; text mode gives an empty list.
QList<QPair<int, int>> fbContentFrame::visibleRows() const
{
    QList<QPair<int, int>> rows;
    if (m_body.codeMode != 0)
        return rows;
    const int v = m_scrollArea->verticalScrollBar()->value();
    const int H = m_scrollArea->viewport()->height();
    // From the networks' own heights: the items out of view may not be made. The walk
    // starts at the network at the top of the view.
    const int first = std::max(0, networkAtY(v));
    int t = networkTop(first);
    for (int i = first; i < networkCount(); ++i) {
        const int b = t + networkHeight(i);
        if (!isNetworkFolded(i)) {
            const int h = networkHeaderHeight(i);
            if (v + h < b) {
                const int count = m_body.networks[size_t(i)]->grid->rowCount();
                for (int j = 0; j < count; ++j) {
                    const int rowBottom = t + h + (j + 1) * kRowHeight;
                    if (rowBottom > v)
                        rows << qMakePair(i, j);
                    if (rowBottom > v + H)
                        return rows;
                }
            } else if (v + H < b) {
                return rows;
            }
        }
        t = b;
        if (t > v + H)
            break;
    }
    return rows;
}

void fbContentFrame::getMonitorList(QList<VARIABLE> &list)
{
    // True for the first visible row only, so that a code area can tell the start of a pass from
    // its continuation.
    bool first = true;
    for (const auto &r : visibleRows()) {
        item(r.first)->codeArea()->getMonitorList(r.second, first, list);
        first = false;
    }
}

void fbContentFrame::onMonitorTimtOut()
{
    bool first = true;
    for (const auto &r : visibleRows()) {
        item(r.first)->codeArea()->refreshMonitorRow(r.second, first);
        first = false;
    }
}

void fbContentFrame::onScroll(int)
{
    // Makes the items now needed first; the release timer then starts again, putting off the
    // removal of distant ones while scrolling goes on.
    ensureVisibleItems();
    m_releaseTimer->start();
    if (m_monitoring && isMonitoring()) {
        // Polling pauses while the user scrolls.
        if (communication *c = communication::instance())
            c->stopThread();
        m_monitorTimer->stop();
        m_scrollTimer->start();
    }
}

void fbContentFrame::onScrTimeOut()
{
    // The rows now in view are the ones the controller is asked for.
    QList<VARIABLE> list;
    // The order matters: rows in view are collected, the callback is given the list, the
    // controller receives it, and only then does communication go back to monitoring.
    getMonitorList(list);
    if (m_monitorSources)
        m_monitorSources(list);
    if (specificPLC *plc = specificPLC::instance())
        plc->addrUpdate(list);
    if (communication *c = communication::instance())
        c->monitorOnLine();
    // Resumes the refresh that onScroll() stopped.
    if (m_monitoring)
        m_monitorTimer->start(100);
}
