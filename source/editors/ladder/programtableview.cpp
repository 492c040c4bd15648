/*
 * Shows a ladder program one page at a time: the table model sees just the rows that computePage
 * picks for the scroll value, and maps translate between view rows and data rows. The cursor and
 * selection are remembered as data rows, so they survive the model reset that comes with each new
 * page and are put back afterwards. A network is a header row followed by grid rows, two to a
 * ladder line. Step addresses come from a prefix cache that edits mark dirty by network and the
 * next query rebuilds.
 */
#include "programtableview.h"

#include "editmenuhooks.h"
#include "editnotesdlg.h"
#include "globalstate.h"
#include "instructionbaseclass.h"
#include "ladderhost.h"
#include "programtableviewmodel.h"
#include "tableitemdelegate.h"
#include "wscrollbar.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>

// The parent argument is not used: the view starts without a parent, so its owner has to delete it
// or give it one.
programTableView::programTableView(WScrollBar *bar, const QString &title, QWidget *)
    : QTableView(nullptr)
    , m_bar(bar)
{
    m_undoStack = new QUndoStack(this);
    setWindowTitle(title);
    int width = 100, height = 60;
    ladderEditorHost::current().cellSize(width, height);
    // Both sizes are kept at 1 or more because setCurrentCell divides by the cell width and
    // applyPageSize by the row height. A row is half a cell high, since a ladder line takes two
    // grid rows.
    m_cellWidth = std::max(1, width);
    m_rowHeight = std::max(1, height / 2);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(m_rowHeight);
    horizontalHeader()->setMinimumSectionSize(1);

    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    // The look comes with the first show (showEvent): a style sheet gives the view a style
    // of its own and each of its nineteen widgets rules of their own, about half of what
    // the view holds, and a project keeps a view for every program read, shown or not.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The view moves the page itself; the grid never touches the bar.
    m_data = new ladderData(nullptr);
    m_data->reset();
    m_model = new ProgramTableViewModel(nullptr);
    // The model reads m_shownRows through this pointer. Whoever changes the list has to reset the
    // model afterwards, as refreshRows and refillForScroll do after computePage.
    m_model->setRows(&m_shownRows);
    setModel(m_model);
    // setModel creates the selection model that the delegate is given, so the delegate has to be
    // made after it.
    m_delegate = new TableItemDelegate(selectionModel(), nullptr);
    setItemDelegate(m_delegate);
    setColumnWidths();

    m_mimeType = QStringLiteral("application/tolvex_ld");

    // The view also works without a bar; the scroll value then counts as 0.
    if (m_bar)
        connect(m_bar, &QScrollBar::valueChanged, this, &programTableView::onScroll);
    connect(m_undoStack, &QUndoStack::canRedoChanged, this, &programTableView::onCanRedoSlot);
    connect(m_undoStack, &QUndoStack::canUndoChanged, this, &programTableView::onCanUndoSlot);
    // A command that announces no change (a network note) still moves the stack.
    connect(m_undoStack, &QUndoStack::indexChanged, this, [this] { gridChanged(); });

    m_monitorTimer = new QTimer(this);
    m_monitorTimer->setSingleShot(true);
    connect(m_monitorTimer, &QTimer::timeout, this, &programTableView::onTimtOut);
    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setSingleShot(true);
    connect(m_scrollTimer, &QTimer::timeout, this, &programTableView::onScrTimtOut);
    setMouseTracking(true);
}

programTableView::~programTableView()
{
    // The undo commands point at the view; they go first.
    m_undoStack->clear();
    // Delegate and model were created without a parent, so they are detached from the view and
    // deleted here by hand. The data goes last because the shown rows are its rows.
    setItemDelegate(nullptr);
    delete m_delegate;
    setModel(nullptr);
    delete m_model;
    delete m_data;
}

void programTableView::undo()
{
    m_undoStack->undo();
}

void programTableView::redo()
{
    m_undoStack->redo();
}

void programTableView::setColumnWidths()
{
    // QHeaderView ignores a resize to the size a section already has. Going through 0 makes the
    // second call a real change in any case.
    setColumnWidth(0, 0);
    setColumnWidth(0, 50);
    for (int c = 1; c < ladderRow::kColumns; ++c) {
        setColumnWidth(c, 0);
        setColumnWidth(c, m_cellWidth);
    }
}

// ---- the page ----

bool programTableView::isHeaderRow(int row) const
{
    const ladderRow *r = m_data->rowAt(row);
    return r && r->kind() == ladderRow::Header;
}

int programTableView::headerOfDataRow(int row) const
{
    // A header row is its own header. A row past the end is searched from the last row, and -1
    // comes back for a negative row or when no header lies above.
    for (int i = std::min(row, m_data->rowCount() - 1); i >= 0; --i) {
        if (isHeaderRow(i))
            return i;
    }
    return -1;
}

int programTableView::networkOfDataRow(int row) const
{
    const int h = headerOfDataRow(row);
    return h >= 0 ? m_data->rowAt(h)->networkNumber() : 0;
}

int programTableView::dataRowOfViewRow(int viewRow) const
{
    return viewRow >= 0 && viewRow < m_viewToData.size() ? m_viewToData.at(viewRow) : -1;
}

// One scroll unit per header row and per visible line; hidden rows count nothing. The
// index is scanned until it holds a stop at fullFrom or the unit.
void programTableView::extendScrollIndex(int fullFrom, int unit) const
{
    const QList<ladderRow *> &rows = m_data->rows();
    ScrollIndex &x = m_scrollIndex;
    if (x.version != m_data->rowsVersion()) {
        // Entries below this row are still right for the new version, so an edit near the end of a
        // long program costs a short rescan instead of a full one.
        const int unchanged = m_data->rowsUnchangedBefore(x.version);
        while (!x.stops.isEmpty() && x.stops.last() >= unchanged)
            x.stops.removeLast();
        while (!x.unitRows.isEmpty() && x.unitRows.last() >= unchanged)
            x.unitRows.removeLast();
        // The last kept stop is scanned again: the row after it may have changed.
        x.scanAt = 0;
        if (!x.stops.isEmpty()) {
            x.scanAt = x.stops.takeLast();
            if (!x.unitRows.isEmpty() && x.unitRows.last() == x.scanAt)
                x.unitRows.removeLast();
        }
        x.version = m_data->rowsVersion();
    }
    // With a header at 0, visible grid rows 1 to 4 and a header at 5, the scan gives stops 0, 1,
    // 3, 5, and the units 0 to 3 start at the same rows. Hidden rows become stops but get no unit.
    // Both lists stay in ascending order, which the trimming above and the binary search in
    // firstWindowRow rely on.
    while (x.scanAt < rows.size() && (x.stops.isEmpty() || x.stops.last() < fullFrom) &&
           x.unitRows.size() <= unit) {
        const int i = x.scanAt;
        x.stops << i;
        const ladderRow *row = rows.at(i);
        if (row->kind() != ladderRow::Header && !row->isVisible()) {
            x.scanAt = i + 1;
            continue;
        }
        x.unitRows << i;
        x.scanAt = i + (row->kind() == ladderRow::Header ? 1 : 2);
    }
}

// The first row of the page at the scroll value: the row of that unit, or sooner the
// first stop from which the rest fills a page (the last page stays full).
int programTableView::firstWindowRow(int value) const
{
    // With 40 rows and a page of 10, fullFrom is 30: a unit that starts at row 34 gives way to the
    // first stop at or after 30. In a program shorter than the page fullFrom is negative, and the
    // page starts at row 0.
    const int fullFrom = m_data->rowCount() - m_pageRows;
    const int unit = std::max(0, value);
    extendScrollIndex(fullFrom, unit);
    const ScrollIndex &x = m_scrollIndex;
    const auto stop = std::lower_bound(x.stops.cbegin(), x.stops.cend(), fullFrom);
    int first = -1;
    if (stop != x.stops.cend())
        first = *stop;
    if (unit < x.unitRows.size() && (first < 0 || x.unitRows.at(unit) < first))
        first = x.unitRows.at(unit);
    if (first >= 0)
        return first;
    // Only hidden rows remained: show from the last row that counted.
    return x.unitRows.isEmpty() ? 0 : x.unitRows.last();
}

int programTableView::scrollValueForRow(int r) const
{
    if (r < 0)
        return -1;
    double units = 0;
    const QList<ladderRow *> &rows = m_data->rows();
    // A grid row counts half a unit. For a header at 0 and visible grid rows 1 to 4, row 4 gives
    // int(1 + 4 * 0.5) - 1 = 2, the unit of its own line, while row 3 gives int(2.5) - 1 = 1, the
    // line above it.
    for (int i = 0; i <= r && i < rows.size(); ++i) {
        if (rows.at(i)->kind() == ladderRow::Header)
            units += 1;
        else if (rows.at(i)->isVisible())
            units += 0.5;
    }
    const int value = static_cast<int>(units) - 1;
    return m_bar ? std::min(value, m_bar->maximum()) : value;
}

// Fills the shown rows and both row maps together and sets the range of the bar, without telling
// the model. Callers must reset the model and then run updateSpans, since spans are set by view
// row.
void programTableView::computePage(int value)
{
    m_shownRows.clear();
    m_viewToData.clear();
    m_dataToView.clear();
    const QList<ladderRow *> &rows = m_data->rows();
    if (rows.isEmpty()) {
        if (m_bar) {
            const QSignalBlocker block(m_bar);
            m_bar->setMaximum(0);
        }
        return;
    }
    const int first = firstWindowRow(value);
    // Which shown grid rows are the top rows of their lines.
    int offset = 0;
    // A page may start inside a network, so the rows back to its header are counted. An even
    // offset marks the upper row of a line.
    for (int i = first - 1; i >= 0 && rows.at(i)->kind() != ladderRow::Header; --i)
        ++offset;
    int limit = m_pageRows;
    int passed = 0;
    int gridRows = 0;
    int lastShown = -1;
    bool lastIsTop = false;
    for (int i = first; i < rows.size() && passed < limit; ++i, ++passed) {
        ladderRow *row = rows.at(i);
        const bool header = row->kind() == ladderRow::Header;
        const bool top = !header && offset % 2 == 0;
        offset = header ? 0 : offset + 1;
        if (header || row->isVisible()) {
            m_dataToView.insert(i, m_shownRows.size());
            m_viewToData << i;
            m_shownRows << row;
            lastShown = i;
            lastIsTop = top;
            if (!header)
                ++gridRows;
        } else {
            // A hidden row takes no room: raising the limit lets the loop pass one more row. With
            // a page of 10 and 4 hidden rows it passes 14.
            ++limit;
        }
    }
    // A page that ends on the upper row of a line takes the lower row as well, so that the line is
    // not split. The page can thus hold one row more than m_pageRows.
    if (lastShown >= 0 && lastIsTop && lastShown + 1 < rows.size()) {
        m_dataToView.insert(lastShown + 1, m_shownRows.size());
        m_viewToData << lastShown + 1;
        m_shownRows << rows.at(lastShown + 1);
        ++gridRows;
    }
    const int headers = m_data->headerRowCount();
    const int visibleGrid = rows.size() - headers - m_data->hiddenGridRowCount();
    // The maximum is all units less the units on this page. With 5 headers and 40 visible grid
    // rows there are 25 units; a page of 2 headers and 8 grid rows holds 6 of them, and 5 + 20 + 4
    // - 10 gives 19.
    const int max = std::max(0, headers + visibleGrid / 2 + gridRows / 2 - m_shownRows.size());
    if (m_bar) {
        // Lowering the maximum can change the bar's value, and the signal would start another
        // refill from within this one. refreshRows compares the value afterwards instead.
        const QSignalBlocker block(m_bar);
        m_bar->setMaximum(max);
        m_bar->setPageStep(std::max(1, m_pageRows / 2));
    }
}

void programTableView::updateSpans()
{
    clearSpans();
    const int count = m_shownRows.size();
    int r = 0;
    while (r < count) {
        ladderRow *row = m_shownRows.at(r);
        row->setContinuation(false);
        row->setAllCovered(false);
        int tallest = 1;
        int c = 0;
        while (c < ladderRow::kColumns) {
            // Only the first row of a tall group is scanned. Its cells set the spans, and stepping
            // by the cell width skips the columns they cover; the minimum of 1 keeps the loop
            // moving when a cell reports 0.
            const ladderCell *cell = row->cell(c);
            const int w = std::max(1, cell->width());
            const int h = std::max(1, cell->height());
            if (w > 1 || h > 1)
                setSpan(r, c, std::min(h, count - r), std::min(w, ladderRow::kColumns - c));
            if (w > 1)
                row->setCoveredRange(c + 1, c + w - 1, true);
            tallest = std::max(tallest, h);
            c += w;
        }
        for (int k = 1; k < tallest && r + k < count; ++k) {
            ladderRow *under = m_shownRows.at(r + k);
            // The continuation mark lets selectCell step up from here to the row above, and the
            // covered mark keeps these cells out of the collected selection.
            under->setAllCovered(true);
            under->setContinuation(true);
        }
        r += tallest;
    }
}

void programTableView::refreshRows()
{
    m_inRefresh = true;
    const int value = m_bar ? m_bar->value() : 0;
    computePage(value);
    // computePage may have lowered the maximum below the old value, which moves the bar. The page
    // is then computed again for the value the bar really has.
    if (m_bar && m_bar->value() != value)
        computePage(m_bar->value());
    m_lastScroll = m_bar ? m_bar->value() : 0;
    m_model->reset();
    updateSpans();
    m_inRefresh = false;
}

void programTableView::setBarValue(int value)
{
    if (!m_bar)
        return;
    // QScrollBar sends no valueChanged when the value stays the same, so onScroll is called
    // directly in that case. The page is then handled even if the bar was already in place.
    value = qBound(0, value, m_bar->maximum());
    if (m_bar->value() == value)
        onScroll(value);
    else
        m_bar->setValue(value);
}

void programTableView::setTableCurrent(int viewRow, int column)
{
    selectionModel()->setCurrentIndex(m_model->index(viewRow, column),
                                      QItemSelectionModel::ClearAndSelect);
}

void programTableView::selectViewRect(int viewRow1, int column1, int viewRow2, int column2)
{
    if (viewRow1 < 0 || viewRow2 < 0)
        return;
    const QItemSelection sel(
        m_model->index(std::min(viewRow1, viewRow2), std::min(column1, column2)),
        m_model->index(std::max(viewRow1, viewRow2), std::max(column1, column2)));
    // Adds to the selection instead of replacing it; callers that want a fresh one clear it first.
    // Negative rows, meaning rows that are not on the page, select nothing.
    selectionModel()->select(sel, QItemSelectionModel::Select);
}

void programTableView::selectNetworkRows(int first, int last)
{
    int from = -1, to = -1;
    int network = 0;
    for (int v = 0; v < m_shownRows.size(); ++v) {
        const ladderRow *row = m_shownRows.at(v);
        network = row->networkNumber();
        // The arguments are network numbers, not rows. Networks partly or wholly off the page are
        // cut to what is shown, and column 0 stays out of the selection.
        if (network >= first && network <= last) {
            if (from < 0)
                from = v;
            to = v;
        }
    }
    if (from >= 0)
        selectViewRect(from, 1, to, ladderRow::kColumns - 1);
}

void programTableView::holdNetworkSelection()
{
    const auto hold = [this](int network, HeldNetwork &held) {
        // The header row itself is remembered along with its index, because network numbers and
        // positions can shift when networks are inserted or removed. An unknown number leaves the
        // header null, and following it fails.
        held = HeldNetwork();
        for (int r = 0; r < m_data->rowCount(); ++r) {
            const ladderRow *row = m_data->rowAt(r);
            if (row->kind() == ladderRow::Header && row->networkNumber() == network) {
                held.header = row;
                held.row = r;
                return;
            }
        }
    };
    hold(m_firstNetwork, m_firstHeld);
    hold(m_lastNetwork, m_lastHeld);
    hold(m_anchorNetwork, m_anchorHeld);
}

bool programTableView::followNetworkSelection()
{
    if (!m_networkSelection)
        return false;
    const auto follow = [this](HeldNetwork &held) {
        if (!held.header)
            return false;
        // Where it was seen: the common case costs no search.
        if (m_data->rowAt(held.row) != held.header)
            held.row = m_data->rows().indexOf(const_cast<ladderRow *>(held.header));
        // The index test comes first on purpose: a header that is no longer in the list may be
        // gone, and its pointer may then be compared but not followed.
        return held.row >= 0 && held.header->kind() == ladderRow::Header;
    };
    if (!follow(m_firstHeld) || !follow(m_lastHeld)) {
        m_networkSelection = false;
        return false;
    }
    m_firstNetwork = m_firstHeld.header->networkNumber();
    m_lastNetwork = m_lastHeld.header->networkNumber();
    // Losing the first or last network ends the network selection, but a lost anchor merely falls
    // back to the first network.
    m_anchorNetwork = follow(m_anchorHeld) ? m_anchorHeld.header->networkNumber() : m_firstNetwork;
    return true;
}

void programTableView::refillForScroll(int value)
{
    if (m_inRefresh)
        return;
    if (value < m_lastScroll)
        scrollToTop();
    m_lastScroll = value;
    m_inRefresh = true;
    computePage(value);
    m_model->reset();
    updateSpans();
    m_inRefresh = false;
    // The last page can hold one row more than fits the viewport, so at the end of the program the
    // table itself is scrolled down to show it.
    if (m_bar && value == m_bar->maximum() && value > 0)
        scrollToBottom();
    // Put back what was current and selected.
    m_restoring = true;
    if (followNetworkSelection()) {
        selectNetworkRows(m_firstNetwork, m_lastNetwork);
    } else {
        const int vr = viewRowOfDataRow(m_currentRow);
        if (vr >= 0 && m_currentColumn >= 0) {
            setTableCurrent(vr, m_currentColumn);
            if (isHeaderRow(m_currentRow)) {
                selectViewRect(vr, 1, vr, ladderRow::kColumns - 1);
                if (m_editMenu)
                    m_editMenu->showForLadderCell(true);
                m_restoring = false;
                return;
            }
        }
        // Remembered cells that are off this page are skipped. The first and last of those still
        // shown become the corners of the rectangle selected again.
        int firstV = -1, firstC = 0, lastV = -1, lastC = 0;
        for (const auto &cell : qAsConst(m_selectedCells)) {
            const int v = viewRowOfDataRow(cell.first);
            if (v < 0)
                continue;
            if (firstV < 0) {
                firstV = v;
                firstC = cell.second;
            }
            lastV = v;
            lastC = cell.second;
        }
        if (firstV >= 0)
            selectViewRect(firstV, firstC, lastV, lastC);
    }
    m_restoring = false;
}

void programTableView::restoreCurrentCell()
{
    m_restoring = true;
    const int vr = viewRowOfDataRow(m_currentRow);
    if (vr >= 0 && m_currentColumn >= 0) {
        setTableCurrent(vr, m_currentColumn);
        if (isHeaderRow(m_currentRow))
            selectViewRect(vr, 1, vr, ladderRow::kColumns - 1);
    }
    if (!m_selectedCells.isEmpty()) {
        const int v1 = viewRowOfDataRow(m_selectedCells.first().first);
        const int v2 = viewRowOfDataRow(m_selectedCells.last().first);
        // Unlike refillForScroll, this selects the old rectangle only when both of its end cells
        // are on the page.
        if (v1 >= 0 && v2 >= 0)
            selectViewRect(v1, m_selectedCells.first().second, v2, m_selectedCells.last().second);
    }
    m_restoring = false;
}

void programTableView::scrollToEnd()
{
    if (m_bar)
        setBarValue(m_bar->maximum());
    scrollToBottom();
}

void programTableView::clearCellSelection()
{
    selectionModel()->clearSelection();
    m_selectedCells.clear();
}

// ---- the current cell ----

void programTableView::setCurrentCell(int row, int column)
{
    if (m_data->rowCount() == 0)
        return;
    QScrollBar *h = horizontalScrollBar();
    const int v = h->value();
    // The horizontal bar counts columns, and column 0 takes 50 pixels while it is in sight. With a
    // viewport of 650, cells of 100 and the bar at 0, usable is 600, so n is 6 and rem 0; going to
    // column 8 sets the bar to 8 + 1 - 6 = 3.
    const int W = viewport()->width() - 1;
    const int usable = v > 0 ? W + 1 : W - 49;
    const int n = std::max(0, usable) / m_cellWidth;
    const int rem = std::max(0, usable) % m_cellWidth;
    if (column < v || column > v + n + (rem ? 1 : 0))
        h->setValue(std::max(0, column + (rem == 0 ? 1 : 0) - n));
    else if (column == ladderRow::kColumns - 1)
        h->setValue(h->maximum());

    // A position inside a collapsed network (a find hit, a go-to or error position)
    // expands the network: the cursor never stands on a row the user cannot see.
    if (const ladderRow *r = m_data->rowAt(row);
        r && r->kind() == ladderRow::Grid && !r->isVisible()) {
        m_data->showNetworkOf(row);
        programChanged();
        refreshRows();
    }
    if (viewRowOfDataRow(row) < 0 && m_bar) {
        const int value = std::max(0, scrollValueForRow(row));
        setBarValue(value);
        // For the upper row of the program's last line, scrollValueForRow can land one unit short
        // of the end. If the row is still not shown, one more unit brings it in.
        if (viewRowOfDataRow(row) < 0 && value == m_bar->maximum() - 1 &&
            row + 2 == m_data->rowCount())
            setBarValue(value + 1);
    }
    selectCell(row, column);
}

void programTableView::selectCell(int row, int column)
{
    // The row must already be on the page, otherwise the call has no effect; setCurrentCell
    // scrolls first for that reason.
    int vr = viewRowOfDataRow(row);
    if (vr < 0)
        return;
    clearCellSelection();
    if (m_shownRows.at(vr)->kind() == ladderRow::Grid && m_shownRows.at(vr)->isContinuation() &&
        vr > 0) {
        // A continuation row belongs to the tall cells above it, so the cursor goes to the row
        // that holds them. View row and data row move together to stay a pair.
        --vr;
        --row;
    }
    column = qBound(0, column, ladderRow::kColumns - 1);
    const ladderRow *r = m_shownRows.at(vr);
    // Walks left from a covered column to the cell that spans it, and stops at column 0 at the
    // latest.
    for (int steps = column; steps > 0 && r->cell(column)->isCovered(); --steps)
        --column;
    m_currentRow = row;
    m_currentColumn = column;
    setTableCurrent(vr, column);
    // The table reports no change when the cell was current already.
    collectSelectionFromTable();
    if (r->kind() == ladderRow::Header) {
        selectViewRect(vr, 1, vr, ladderRow::kColumns - 1);
        if (m_editMenu)
            m_editMenu->showForLadderCell(true);
    }
}

void programTableView::collectSelectionFromTable()
{
    m_selectedCells.clear();
    for (const QModelIndex &i : selectionModel()->selectedIndexes()) {
        const ladderCell *cell = m_model->cell(i.row(), i.column());
        // Cells hidden under a span are left out, so the list holds real cells. Rows are stored as
        // data rows because view rows change with each page.
        if (!cell || cell->isCovered())
            continue;
        m_selectedCells << qMakePair(dataRowOfViewRow(i.row()), i.column());
    }
}

void programTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // An invalid index, as comes when the table loses its current cell, must not overwrite the
    // remembered position, and neither must a restore in progress.
    if (!selectionModel() || m_restoring || !current.isValid())
        return;
    m_currentRow = dataRowOfViewRow(current.row());
    m_currentColumn = current.column();
    collectSelectionFromTable();
    refreshPosition();
    updateAnnotationAction();
}

void programTableView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // The view moves sideways only when the user moves the cursor out of sight (or not
    // wholly into it while it would fit). Putting the cursor back after the rows were
    // laid out anew (a resize, monitoring, another language) keeps the position, and so
    // does a cell wider than the view, which would push the network numbers and the
    // first columns out. A cell of several columns (a network's note bar, a box) is in
    // sight with its first column: showing its far end would push them out too.
    const QRect cell = visualRect(index);
    const int room = viewport()->width();
    const int firstLeft = columnViewportPosition(index.column());
    const bool seen = cell.right() >= 0 && cell.left() < room;
    const bool whole = firstLeft >= 0 && firstLeft + columnWidth(index.column()) <= room;
    const bool keep = index.isValid() && (m_restoring || (seen && (whole || cell.width() > room)));
    const int sideways = horizontalScrollBar()->value();
    // The base class may scroll both ways. Its vertical move is kept, and the sideways one is
    // undone when the cell was already well enough in sight.
    QTableView::scrollTo(index, hint);
    if (keep)
        horizontalScrollBar()->setValue(sideways);
}

editNotesDlg *programTableView::notesEditor()
{
    // Made when a note is first edited: a project keeps a view for every program read.
    if (!m_notesEditor) {
        m_notesEditor = new editNotesDlg(this);
        m_notesEditor->hide();
        connect(m_notesEditor, &editNotesDlg::notesEditDown, this,
                &programTableView::onNotesEditDownSlot);
    }
    return m_notesEditor;
}

// ---- step positions ----

int programTableView::elementSteps(const instructionBaseClass *e)
{
    const QStringList operands = e->operands();
    // The key uses the address of the first operand in Qt's shared list data. The stored copy
    // keeps that data allocated, so no other list can take over the address while the entry
    // exists. The operands are still compared before the steps are reused.
    const QPair<int, quintptr> key(e->typeCode(),
                                   operands.isEmpty() ? 0 : quintptr(&operands.constFirst()));
    auto it = m_elementSteps.find(key);
    if (it != m_elementSteps.end() && it->operands == operands)
        return it->steps;
    const int steps = e->stepCount();
    m_elementSteps.insert(key, StepEntry{operands, steps});
    return steps;
}

void programTableView::networkChanged(int row)
{
    gridChanged();
    const int count = m_data->rowCount();
    int first = 0, tail = 0;
    if (row >= 0 && row < count) {
        // A line inserted at a header row ends the network above it.
        first = row > 0 ? std::max(0, headerOfDataRow(row - 1)) : 0;
        // The clean part is counted from the end because an insertion shifts row numbers above it.
        // With headers at 0, 10 and 20 in 30 rows, a change at row 12 gives first = 10 and tail =
        // 10, while one at header row 10 gives first = 0.
        int next = row + 1;
        while (next < count && !isHeaderRow(next))
            ++next;
        tail = count - next;
    }
    if (m_stepCacheValid) {
        m_stepCacheValid = false;
    } else {
        // Several changes before the next count: their networks and all between them.
        first = std::min(m_stepsDirtyFirst, first);
        tail = std::min(m_stepsCleanTail, tail);
    }
    m_stepsDirtyFirst = first;
    m_stepsCleanTail = tail;
    // These two rows are landmarks: rebuildStepCache checks that they still stand at the borders
    // of the dirty range and counts everything if they do not.
    m_stepsFirstRow = m_data->rowAt(first);
    m_stepsTailRow = tail > 0 ? m_data->rowAt(count - tail) : nullptr;
}

void programTableView::countRowSteps(int row, QVector<QPair<int, int>> &out)
{
    out.clear();
    const ladderRow *r = m_data->rowAt(row);
    for (int c = 1; c < ladderRow::kColumns; ++c) {
        const instructionBaseClass *e = r->cell(c)->element();
        if (!e || e->typeCode() <= 0)
            continue;
        out.append(qMakePair(e->stepAddress, elementSteps(e)));
    }
}

void programTableView::rebuildStepCache()
{
    const QList<ladderRow *> &rows = m_data->rows();
    const int count = rows.size();
    // Keys hold addresses, so entries of replaced operand lists are never hit again and would pile
    // up. For 1000 rows the table is emptied above 33024 entries.
    if (m_elementSteps.size() > 4 * count * 8 + 1024)
        m_elementSteps.clear(); // entries of long-gone elements
    int first = m_stepsDirtyFirst, tail = m_stepsCleanTail;
    const int kept = m_rowSteps.size();
    if (m_stepCache.size() != kept + 1 || first + tail > kept || first + tail > count ||
        (first > 0 &&
         (rows.at(first) != m_stepsFirstRow || rows.at(first)->kind() != ladderRow::Header)) ||
        (tail > 0 && (rows.at(count - tail) != m_stepsTailRow ||
                      rows.at(count - tail)->kind() != ladderRow::Header))) {
        first = 0; // the rows changed in a way nobody announced: count them all
        tail = 0;
    }
    // The unchanged ends keep their records; the changed rows are counted again.
    if (m_rowFold.size() != kept) {
        first = tail = 0;
        m_rowSteps.clear();
        m_rowFold.clear();
    }
    // The middle is resized so that the kept tail records line up with their rows again. With 30
    // records, first = 10 and tail = 10, a program grown to 32 rows gets two empty records
    // inserted at 10.
    const int oldMiddle = m_rowSteps.size() - first - tail, newMiddle = count - first - tail;
    if (newMiddle > oldMiddle) {
        m_rowSteps.insert(first, newMiddle - oldMiddle, QVector<QPair<int, int>>());
        m_rowFold.insert(first, newMiddle - oldMiddle, RowFold());
    } else if (newMiddle < oldMiddle) {
        m_rowSteps.remove(first, oldMiddle - newMiddle);
        m_rowFold.remove(first, oldMiddle - newMiddle);
    }
    int offset = 0;
    QVector<QPair<int, int>> counted;
    for (int i = first; i < count - tail; ++i) {
        RowFold &fold = m_rowFold[i];
        // The records of a row are kept only where the fold reads them: a row of
        // elements at address 0 (a ladder as drawn) is summed up by its fold alone.
        m_rowSteps[i] = QVector<QPair<int, int>>();
        fold = RowFold();
        if (rows.at(i)->kind() == ladderRow::Header) {
            offset = 0;
            continue;
        }
        // Elements are counted on the upper row of each line only; counting the lower row too
        // could add them twice.
        if (offset++ % 2 != 0)
            continue;
        countRowSteps(i, counted);
        for (const QPair<int, int> &e : qAsConst(counted)) {
            fold.sum += e.second;
            fold.addressed = fold.addressed || e.first != 0 || e.second < 0;
            if (fold.firstSteps == 0)
                fold.firstSteps = e.second;
        }
        if (fold.addressed)
            m_rowSteps[i] = QVector<QPair<int, int>>(counted.cbegin(), counted.cend());
    }

    // The prefix before first holds: fold the records from there.
    m_stepCache.resize(count + 1);
    int sum = first > 0 ? m_stepCache.at(first).first : 0;
    int highest = first > 0 ? m_stepCache.at(first).second : 0;
    for (int i = first; i < count; ++i) {
        m_stepCache[i] = qMakePair(sum, highest);
        const RowFold &fold = m_rowFold.at(i);
        // For elements at address 0 the test against highest passes only until highest exceeds 0,
        // so the first nonzero step count settles it. From sum 0 and highest 0, steps of 1 and 3
        // give sum 4 and highest 1, just as the loop below would. Rows with addresses or negative
        // counts need that loop.
        if (!fold.addressed) {
            sum += fold.sum;
            if (highest == 0)
                highest = fold.firstSteps;
            continue;
        }
        for (const QPair<int, int> &e : qAsConst(m_rowSteps.at(i))) {
            sum += e.second;
            if (e.first >= highest)
                highest = e.first + e.second;
        }
    }
    // Entry i holds the totals before row i, so this extra entry holds those of the whole program.
    // Rows after the dirty part are folded again from their kept records because their prefixes
    // shift.
    m_stepCache[count] = qMakePair(sum, highest);
    m_stepCacheValid = true;
    m_stepsDirtyFirst = 0;
    m_stepsCleanTail = 0;
    m_stepsFirstRow = m_stepsTailRow = nullptr;
}

int programTableView::cachedStepAddress(int row, int column)
{
    if (m_stepCacheValid && m_stepCache.size() != m_data->rowCount() + 1)
        programChanged(); // rows came or went unannounced
    if (!m_stepCacheValid)
        rebuildStepCache();
    // The cache is brought up to date before this return, since refreshPosition reads the program
    // total from it even when no cell is current and the row is -1.
    if (row < 0 || row >= m_data->rowCount() || column > 31)
        return 0;
    int sum = m_stepCache.at(row).first, highest = m_stepCache.at(row).second;
    const ladderRow *r = m_data->rowAt(row);
    const int header = headerOfDataRow(row);
    // On the upper row of a line the elements left of the column are added to the prefix. With the
    // header at 10, row 13 is an upper row; for row 12 the prefix already includes row 11.
    if (r->kind() != ladderRow::Header && (row - header - 1) % 2 == 0) {
        for (int c = 1; c < column; ++c) {
            const instructionBaseClass *e = r->cell(c)->element();
            if (!e || e->typeCode() <= 0)
                continue;
            const int steps = elementSteps(e);
            sum += steps;
            if (e->stepAddress >= highest)
                highest = e->stepAddress + steps;
        }
    }
    return std::max(sum, highest);
}

void programTableView::refreshPosition()
{
    if (m_positionDeferred)
        return;
    m_stepAddress = cachedStepAddress(m_currentRow, m_currentColumn);
    const QPair<int, int> &total = m_stepCache.at(m_data->rowCount());
    m_programSteps = std::max(total.first, total.second);
    // The closing steps come from an optional callback and are added to the displayed total alone,
    // not to m_programSteps.
    const int closing = m_closingSteps ? m_closingSteps() : 0;
    showEditPosition(m_currentRow, m_currentColumn, m_stepAddress, m_programSteps + closing);
}

// ---- navigation ----

void programTableView::gotoPos(int row, int column)
{
    setCurrentCell(row, column);
}

void programTableView::gotoNetworkPos(int row, int column)
{
    // A row or column past the end means "stay where the cursor is" in that direction.
    if (row >= m_data->rowCount())
        row = m_currentRow;
    if (column >= ladderRow::kColumns)
        column = m_currentColumn;
    setCurrentCell(row, column);
}

void programTableView::gotoStep(int step)
{
    int row = 0, column = 0;
    m_data->positionOfStep(step, row, column);
    // Row or column 0 leaves the cursor where it is; positionOfStep starts from zeros here.
    if (row > 0 && column > 0)
        setCurrentCell(row, column);
}

void programTableView::toStartPosRow()
{
    const int vr = viewRowOfDataRow(m_currentRow);
    if (vr < 0) {
        // Off the page, setCurrentCell has to scroll the row in first. On a header row the cursor
        // stays, because the whole row is selected, and the view just moves sideways.
        m_currentColumn = 1;
        setCurrentCell(m_currentRow, 1);
    } else if (!isHeaderRow(m_currentRow)) {
        setTableCurrent(vr, 1);
    }
    horizontalScrollBar()->setValue(0);
}

void programTableView::toEndPosRow()
{
    const int vr = viewRowOfDataRow(m_currentRow);
    if (vr < 0) {
        m_currentColumn = 31;
        setCurrentCell(m_currentRow, 31);
    } else if (!isHeaderRow(m_currentRow)) {
        setTableCurrent(vr, 31);
    }
    horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
}

void programTableView::toStartPosAll()
{
    if (m_data->rowCount() > 0)
        setCurrentCell(0, 1);
}

void programTableView::toEndPosAll()
{
    // A header and one line of two grid rows make three rows; below that the cursor does not move.
    if (m_data->rowCount() >= 3)
        setCurrentCell(m_data->rowCount() - 1, 1);
}

// ---- size and display ----

void programTableView::applyPageSize()
{
    // Only whole rows count: a viewport of 610 with rows of 30 gives 20. The minimum of 1 keeps
    // computePage from producing an empty page while the view has no height.
    m_pageRows = std::max(1, viewport()->height() / m_rowHeight);
}

void programTableView::applyDisplaySettings(int &width, int &height, QString &registerFont,
                                            int &registerSize, QString &noteFont, int &noteSize)
{
    if (width != m_cellWidth && width > 0) {
        m_cellWidth = width;
        setColumnWidths();
    }
    m_rowHeight = std::max(1, height / 2);
    verticalHeader()->setDefaultSectionSize(m_rowHeight);
    // The page size has to be known before refreshRows, which fills the page by it. The cursor
    // follows last, as the refresh resets the model.
    applyPageSize();
    refreshRows();
    // No cursor was ever set: start on the row under the first header, or on the single row there
    // is.
    if (m_currentRow == -1 && m_currentColumn == -1) {
        if (m_shownRows.size() > 1)
            setTableCurrent(1, 1);
        else if (!m_shownRows.isEmpty())
            setTableCurrent(0, 0);
    } else {
        restoreCurrentCell();
    }
    m_delegate->setFonts(registerFont, registerSize, noteFont, noteSize);
    viewport()->update();
}

void programTableView::showEvent(QShowEvent *event)
{
    if (styleSheet().isEmpty())
        setStyleSheet(QStringLiteral(
            "QTableView{border: 1px solid #828790;border-left: transparent;"
            "border-right: transparent;border-bottom: transparent;"
            "selection-background-color:rgb(230,245,255);background-color:rgb(255,255,255);}"));
    QTableView::showEvent(event);
}

void programTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    applyPageSize();
    refreshRows();
    if (m_currentRow != -1 || m_currentColumn != -1) {
        restoreCurrentCell();
    } else if (m_shownRows.size() > 1) {
        setTableCurrent(1, 1);
    } else if (!m_shownRows.isEmpty()) {
        setTableCurrent(0, 0);
    }
}

void programTableView::onCanUndoSlot(bool canUndo)
{
    // The menu is updated only while this view is the editor in use, so that a view in the
    // background does not change the undo state of another.
    if (m_editMenu && tv::editorInUse(this))
        m_editMenu->setUndoEnabled(canUndo);
    setProjectModified();
}

void programTableView::onCanRedoSlot(bool canRedo)
{
    if (m_editMenu && tv::editorInUse(this))
        m_editMenu->setRedoEnabled(canRedo);
}

// Monitoring refresh belongs to the program window's monitor cycle; the timers only
// repaint what is on the page.
