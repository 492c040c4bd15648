/*
 * Keeps a project's list of monitored elements in a dock, shows their current values and writes
 * typed values to the device. Each table row has a record at the same index in m_rows, and both
 * must be inserted, removed and reset together. An edited cell goes through tableCellChanged,
 * which resolves the element and type into the record; the timer then reads the valid records and
 * fills the value column. Code that writes cells either relies on that handler or holds it off
 * with disconnectCells or blocked signals. Saving and loading cover the element and type columns,
 * and a file that was refused on loading is guarded by m_kept until the user agrees to replace it.
 */
#include "monitordock.h"

#include "monitordevices.h"
#include "monitorfiles.h"
#include "monitorvalues.h"

#include "globalstate.h"
#include "project.h"
#include "userinteraction.h"
#include "vl408/vl408variable.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

namespace {

// A QPointer turns null by itself when the registered widget is destroyed, so the focus test
// cannot meet a dangling pointer.
QPointer<QWidget> &registeredDock()
{
    static QPointer<QWidget> d;
    return d;
}

// In milliseconds and shared by all docks of the process. A change counts from the next start of
// the timer: the first applies after monitoring begins, the second between the end of one pass and
// the next.
int s_firstPollMs = 1000;
int s_nextPollMs = 10;

// The order gives the type box its indexes, and tableCurrentCellChanged selects by the index from
// indexOfText, so the two must agree.
const char *const kTypeNames[] = {"BIT", "WORD", "DWORD", "FLOAT"};

} // namespace

MonitorDock::MonitorDock(QMainWindow *window)
    : QDockWidget(window)
{
    setObjectName(QStringLiteral("MonitorDock"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setStyleSheet(QStringLiteral(
        "QDockWidget::title {text-align: left; background-color: rgb(165,165,165); color: "
        "#aca899; border: 1px solid rgb(72,72,72);}"));
    if (window)
        window->addDockWidget(Qt::BottomDockWidgetArea, this, Qt::Horizontal);
    // retranslateUi sets texts on the table and the actions, so both must have been created before
    // it.
    setupUi();
    createActions();
    retranslateUi();
    setMinimumHeight(100);
    m_timer = new QTimer(this);
    // Single shot: onTimtOut starts the timer again when its pass is done, so slow device reads
    // stretch the interval instead of piling up passes.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &MonitorDock::onTimtOut);
    setDockWidget(this);
}

MonitorDock::~MonitorDock()
{
    // Another widget may have been registered since; that registration must stay.
    if (registeredDock() == this)
        setDockWidget(nullptr);
}

void MonitorDock::setPollIntervals(int firstMs, int nextMs)
{
    s_firstPollMs = firstMs;
    s_nextPollMs = nextMs;
}

void MonitorDock::setupUi()
{
    m_table = new QTableWidget(this);
    m_table->setStyleSheet(QStringLiteral(
        "QTableWidget{ background-color: rgb(240, 240, 240); gridline-color : rgb(216, 216, "
        "216)}QTableWidget::item{background-color: rgb(255, 255, 255)}QTableWidget::item:selected "
        "{ color: rgb(0, 0, 0); background-color: lightblue}QHeaderView{background-color: "
        "rgb(240, 240, 240);}QHeaderView::section{background-color: white;}"));
    m_table->setColumnCount(5);
    // Typing into a cell opens its editor.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    // The rows must exist before resetRows, which fills them but does not change the row count.
    m_table->setRowCount(kInitialRows);
    resetRows(kInitialRows);
    QHeaderView *h = m_table->horizontalHeader();
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    h->setStretchLastSection(true);
    // The heights 26 and 22 and the width 30 set here are repeated as plain numbers where
    // tableCurrentCellChanged places the type box; change them together.
    h->setFixedHeight(26);
    h->setDefaultSectionSize(100);
    QHeaderView *v = m_table->verticalHeader();
    v->setFixedWidth(30);
    v->setMinimumSectionSize(22);
    v->setDefaultSectionSize(22);
    v->setSectionResizeMode(QHeaderView::Fixed);

    // One box serves all rows. It is a child of the dock that floats over the table, not a cell
    // widget, so it has to be placed by hand and hidden when the cells move.
    m_typeBox = new QComboBox(this);
    m_typeBox->setObjectName(QStringLiteral("MonitorDockTypeBox"));
    m_typeBox->setView(new QListView(m_typeBox));
    for (const char *name : kTypeNames)
        m_typeBox->addItem(QLatin1String(name));
    m_typeBox->hide();
    m_typeBox->setFixedSize(100, 23);
    m_typeBox->setStyleSheet(QStringLiteral("QComboBox{border:1px solid grey;}"));

    setWidget(m_table);

    connect(m_table, &QTableWidget::cellPressed, this, &MonitorDock::tableCurrentCellPressed);
    connect(m_table, &QTableWidget::currentCellChanged, this,
            &MonitorDock::tableCurrentCellChanged);
    connectCells();
    connect(m_typeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { regTypeChanged(m_typeBox->itemText(index)); });
    connect(h, &QHeaderView::sectionResized, this, &MonitorDock::onTableHorHeadSeceionResize);
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &MonitorDock::tableScroll);
}

void MonitorDock::createActions()
{
    m_delRow = new QAction(this);
    m_insRow = new QAction(this);
    m_monitorAction = new QAction(this);
    m_menu = new QMenu(this);
    m_menu->addAction(m_delRow);
    m_menu->addAction(m_insRow);
    m_menu->addAction(m_monitorAction);
    connect(m_delRow, &QAction::triggered, this, &MonitorDock::onActDelRow);
    connect(m_insRow, &QAction::triggered, this, &MonitorDock::onActInsRow);
    connect(m_monitorAction, &QAction::triggered, this, &MonitorDock::onMonitor);
}

void MonitorDock::retranslateUi()
{
    m_table->setHorizontalHeaderLabels({tr("Soft element/Label"), tr("Data type"),
                                        tr("Current value"), QObject::tr("Change current value"),
                                        QObject::tr("Notes")});
    // Sections grow to their titles in either language; none shrinks below its default.
    QHeaderView *h = m_table->horizontalHeader();
    for (int i = 0; i < h->count(); ++i)
        h->resizeSection(i, qMax(h->sectionSize(i), h->sectionSizeHint(i)));
    setWindowTitle(tr("Monitor list"));
    m_delRow->setText(tr("Delete Row"));
    m_insRow->setText(tr("Insert Row"));
    // The text follows the state, so a language change while monitoring still offers the stop.
    m_monitorAction->setText(m_monitoring ? tr("Monitor stop") : tr("Monitor start"));
}

// The unique connection makes a repeated call harmless; a double connection would handle each edit
// twice. Calls are not counted: within nested pairs of disconnectCells and connectCells the first
// connect switches the handler on again.
void MonitorDock::connectCells()
{
    connect(m_table, &QTableWidget::cellChanged, this, &MonitorDock::tableCellChanged,
            Qt::UniqueConnection);
}

void MonitorDock::disconnectCells()
{
    disconnect(m_table, &QTableWidget::cellChanged, this, &MonitorDock::tableCellChanged);
}

// The entry column gets no item. QTableWidget lets the user edit such a cell and creates the item
// then, so code reading that column must expect null. Of the cells made here, only the element can
// be typed into; the type is changed through the box.
void MonitorDock::initRowItems(int row)
{
    for (int c : {ElementColumn, TypeColumn, ValueColumn, NotesColumn}) {
        auto *item = new QTableWidgetItem;
        if (c != ElementColumn)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(row, c, item);
    }
}

// The count must equal the table's row count. Signals are blocked because the new items would
// otherwise run the cell handler, and the earlier blocking state is put back rather than simply
// switched off. The model is a separate object, so the view still repaints.
void MonitorDock::resetRows(int count)
{
    m_rows.clear();
    const bool blocked = m_table->blockSignals(true);
    for (int r = 0; r < count; ++r) {
        m_rows.append(MONITOR_DOCK_ROW());
        initRowItems(r);
    }
    m_table->blockSignals(blocked);
}

// A row outside the table is clamped: a negative one inserts at the top, one past the end appends.
// The record goes in at the same index, which keeps m_rows parallel to the table.
void MonitorDock::insertRowAt(int row)
{
    row = qBound(0, row, m_table->rowCount());
    m_table->insertRow(row);
    const bool blocked = m_table->blockSignals(true);
    m_rows.insert(row, MONITOR_DOCK_ROW());
    initRowItems(row);
    m_table->blockSignals(blocked);
}

QString MonitorDock::cellText(int row, int column) const
{
    const QTableWidgetItem *item = m_table->item(row, column);
    return item ? item->text() : QString();
}

// Signals stay on, so a changed text runs tableCellChanged unless the caller has held the handler
// off. loadFromFile and keyPressEvent count on this to have their rows resolved.
void MonitorDock::setCellText(int row, int column, const QString &text)
{
    QTableWidgetItem *item = m_table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        if (column != ElementColumn && column != EntryColumn)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(row, column, item);
    }
    item->setText(text);
}

QString MonitorDock::noteOf(const QString &text) const
{
    return m_noteOf ? m_noteOf(text) : QString();
}

// ---- the cell handler

void MonitorDock::tableCellChanged(int row, int column)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // What the user lists changes the project; values shown by the poll and typed entries
    // do not.
    if ((column == ElementColumn || column == TypeColumn) && !m_loading) {
        setProjectModified();
        m_kept.markEdited();
    }
    const QString typed = cellText(row, column);
    const QString upper = typed.toUpper();
    // The corrected text is written with the handler off, or this edit would be handled a second
    // time.
    if (upper != typed) {
        disconnectCells();
        setCellText(row, column, upper);
        connectCells();
    }
    MONITOR_DOCK_ROW &rec = m_rows[row];
    // Both states are needed: this dock polls, and the application monitors online. In the
    // simulator startAllMonitor is not sent.
    const bool online = m_monitoring && ::isMonitoring();
    switch (column) {
    case ElementColumn: {
        // The record takes the upper-case name, the form just put into the cell.
        rec.reg = upper;
        // The note belongs to the element the row held: it goes with it.
        if (upper.isEmpty()) {
            rec.valid = false;
            setCellText(row, ValueColumn, QString());
            setCellText(row, NotesColumn, QString());
            return;
        }
        disconnectCells();
        const QString current = cellText(row, TypeColumn);
        // Some elements dictate their type. It goes into the cell and the record together, since
        // the type case, which would normally fill the record, is held off here.
        const QString imposed = tvmonitor::dockImposedType(upper, current);
        if (imposed != current) {
            setCellText(row, TypeColumn, imposed);
            rec.type = codeOfText(imposed);
        }
        // valid decides whether the poll reads the row and whether collectMonitorVariables lists
        // it. An invalid row shows "--", which stopMonitor leaves standing.
        rec.valid = checkRegister(rec);
        if (!rec.valid) {
            setCellText(row, ValueColumn, QStringLiteral("--"));
            setCellText(row, NotesColumn, QString());
        } else {
            setCellText(row, ValueColumn, QString());
            setCellText(row, NotesColumn, noteOf(typed));
        }
        connectCells();
        if (rec.valid && online)
            emit startAllMonitor();
        return;
    }
    case TypeColumn: {
        if (!m_table->item(row, ElementColumn))
            return;
        const QString element = cellText(row, ElementColumn);
        rec.reg = element.toUpper();
        rec.type = codeOfText(upper);
        if (rec.reg.isEmpty())
            return;
        rec.valid = checkRegister(rec);
        if (!rec.valid) {
            setCellText(row, ValueColumn, QStringLiteral("--"));
            return;
        }
        // The old value was formatted for the previous type, so it is emptied until the next poll.
        setCellText(row, ValueColumn, QString());
        disconnectCells();
        setCellText(row, NotesColumn, noteOf(element));
        connectCells();
        if (online)
            emit startAllMonitor();
        return;
    }
    case EntryColumn: entryChanged(row); return;
    default: return;
    }
}

// Takes the text and empties the cell at once, so the column is ready for the next entry and the
// same value can be entered again. The cell is emptied with the handler off, because that change
// would otherwise come back here. Outside monitoring, or when dockEntry rejects the text, the
// entry is dropped without a write.
void MonitorDock::entryChanged(int row)
{
    QTableWidgetItem *item = m_table->item(row, EntryColumn);
    const QString text = item ? item->text() : QString();
    disconnectCells();
    if (item)
        item->setText(QString());
    connectCells();
    const MONITOR_DOCK_ROW &rec = m_rows.at(row);
    if (!m_monitoring)
        return;
    tvmonitor::DeviceWrite w;
    if (!tvmonitor::dockEntry(rec, text, w))
        return;
    // Low byte first, the order in which onTimtOut puts read values together: 1000 is 0x3E8 and
    // becomes E8 03 00 00.
    uchar bytes[4] = {uchar(w.buffer & 0xFF), uchar((w.buffer >> 8) & 0xFF),
                      uchar((w.buffer >> 16) & 0xFF), uchar((w.buffer >> 24) & 0xFF)};
    writeValue(w.name, rec.addr, w.count, bytes);
}

void MonitorDock::writeValue(const QString &name, int number, int count, uchar *buffer)
{
    tvmonitor::deviceAccess().write(name, number, count, buffer);
}

// ---- the type editor

void MonitorDock::tableCurrentCellChanged(int row, int column, int, int)
{
    // With several cells selected the box stays away, as it stands for one row.
    if (m_table->selectedItems().size() > 1 || column != TypeColumn || row < 0) {
        m_typeBox->hide();
        return;
    }
    // Selecting the row's own type is no edit; unblocked, it would reach regTypeChanged and be
    // written into the current cell.
    const bool blocked = m_typeBox->blockSignals(true);
    m_typeBox->setCurrentIndex(indexOfText(cellText(row, TypeColumn)));
    m_typeBox->blockSignals(blocked);
    m_typeBox->setFixedWidth(m_table->columnWidth(TypeColumn));
    const QRect g = m_table->geometry();
    const QScrollBar *bar = m_table->verticalScrollBar();
    // The scroll bar counts rows, so with row 5 current and 2 rows scrolled away the box lies 26 +
    // 3 * 22 = 92 pixels below the table's top.
    int y = g.y() + 26 + (row - bar->value()) * 22;
    // At the end of its range the view aligns the last row with the bottom edge, and the top row
    // may be cut, so the place is counted from below: in a table of 20 rows, row 19 starts 22
    // pixels above the edge, less 2.
    if (bar->value() != 0 && bar->value() == bar->maximum())
        y = g.y() + g.height() - 2 - (m_table->rowCount() - row) * 22;
    m_typeBox->move(g.x() + m_table->columnWidth(ElementColumn) + 30, y);
    m_typeBox->show();
    m_typeBox->raise();
}

// Pressing the cell that is already current sends no currentCellChanged, so without this the box
// could not be brought back after a scroll or a column resize had hidden it.
void MonitorDock::tableCurrentCellPressed(int row, int column)
{
    if (column == TypeColumn && m_typeBox->isHidden())
        tableCurrentCellChanged(row, column, row, column);
}

// Writing the cell triggers tableCellChanged, which records and checks the new type. The box is
// shown only while a type cell is current, so the current item is the right one.
void MonitorDock::regTypeChanged(const QString &str)
{
    if (QTableWidgetItem *item = m_table->currentItem())
        item->setText(str);
}

void MonitorDock::onTableHorHeadSeceionResize(int, int, int)
{
    m_typeBox->hide();
}

void MonitorDock::tableScroll(int)
{
    m_typeBox->hide();
}

// ---- rows

void MonitorDock::onActInsRow()
{
    if (m_table->rowCount() >= kMaxEditedRows) {
        tv::ui::information(this, tr("Insert Failed"), tr("Can't insert more lines !"),
                            tv::UserInteraction::Yes);
        return;
    }
    const int row = m_table->currentRow();
    if (row < 0)
        return;
    // Inserting pushes the current cell down with its row; setting it again puts the cursor on the
    // new empty row, in the same column.
    const int column = qMax(0, m_table->currentColumn());
    insertRowAt(row);
    m_table->setCurrentCell(row, column);
    m_kept.markEdited();
    setProjectModified();
}

void MonitorDock::onActDelRow()
{
    // The item is set only while contextMenuEvent runs its menu, so this works on the row under
    // the mouse, not on the current one. Triggered at another time, it does nothing.
    const int row = m_contextItem ? m_contextItem->row() : -1;
    if (row < 0 || row >= m_table->rowCount())
        return;
    setProjectModified();
    m_kept.markEdited();
    m_typeBox->hide();
    if (m_table->rowCount() >= 2) {
        // Removing the row deletes the item, so the pointer is dropped first.
        m_contextItem = nullptr;
        m_table->removeRow(row);
        m_rows.removeAt(row);
        return;
    }
    // The last row is emptied instead of removed, so the table keeps a place to type in. Clearing
    // the element also marks the record invalid and clears the note, through tableCellChanged.
    setCellText(row, ElementColumn, QString());
    setCellText(row, TypeColumn, QString());
    setCellText(row, ValueColumn, QString());
}

void MonitorDock::contextMenuEvent(QContextMenuEvent *event)
{
    // The event's position is relative to the dock, while itemAt expects viewport coordinates,
    // which exclude the headers.
    const QPoint inViewport = m_table->viewport()->mapFrom(this, event->pos());
    m_contextItem = m_table->itemAt(inViewport);
    m_delRow->setEnabled(m_contextItem != nullptr);
    m_monitorAction->setEnabled(isOnlineOrSimulating());
    m_insRow->setEnabled(true);
    tv::ui::execMenu(m_menu, event->globalPos());
    m_contextItem = nullptr;
}

// Enter on an element adds a row below it with the following element and the same type. The event
// is accepted whatever the key, so it does not travel on to the main window.
void MonitorDock::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return;
    const int row = m_table->currentRow();
    // The same limit as in onActInsRow, but reaching it here is silent.
    if (m_table->rowCount() > kMaxEditedRows - 1 || m_table->currentColumn() != ElementColumn ||
        row < 0 || !m_table->item(row, ElementColumn))
        return;
    QString text = cellText(row, ElementColumn);
    const QString typeText = cellText(row, TypeColumn);
    // nextRegister replaces text with the following element; when it has none, no row is added.
    if (!nextRegister(text, codeOfText(typeText)))
        return;
    insertRowAt(row + 1);
    // The element goes first, because its handler may impose a type; the type written next then
    // stands. Both writes also mark the project as modified, so nothing here has to.
    setCellText(row + 1, ElementColumn, text);
    // Types are copied down, except on reaching C200 from a WORD row: the new row becomes DWORD,
    // and rows added after it inherit that.
    const bool toDWord = text == QLatin1String("C200") && typeText == QLatin1String("WORD");
    setCellText(row + 1, TypeColumn, toDWord ? QStringLiteral("DWORD") : typeText);
    m_table->setCurrentCell(row + 1, ElementColumn);
}

void MonitorDock::closeEvent(QCloseEvent *event)
{
    // A closed dock would otherwise go on polling the device unseen.
    if (m_monitoring)
        stopMonitor();
    QDockWidget::closeEvent(event);
}

// ---- navigation

void MonitorDock::toRowStart()
{
    // Without a current cell the row is -1, which is raised to 0.
    m_table->setCurrentCell(qMax(0, m_table->currentRow()), 0);
}

void MonitorDock::toRowEnd()
{
    m_table->setCurrentCell(qMax(0, m_table->currentRow()), m_table->columnCount() - 1);
}

void MonitorDock::toTableStart()
{
    m_table->clearSelection();
    m_table->setCurrentCell(0, 0);
}

void MonitorDock::toTableEnd()
{
    m_table->clearSelection();
    m_table->setCurrentCell(m_table->rowCount() - 1, 0);
}

// ---- monitoring

void MonitorDock::onMonitor()
{
    // The dock reads its own rows: it monitors whichever window is in front.
    if (!isOnlineOrSimulating())
        return;
    if (m_monitoring) {
        stopMonitor();
        return;
    }
    // Set before the signal, so that whatever it starts already finds the dock monitoring.
    m_monitoring = true;
    m_monitorAction->setText(tr("Monitor stop"));
    if (::isMonitoring())
        emit startAllMonitor();
    m_timer->start(s_firstPollMs);
}

// Clears the values, as they would soon be out of date, but leaves "--", which marks a row that
// cannot be read. Writing the value column does not mark the project as modified.
void MonitorDock::stopMonitor()
{
    m_timer->stop();
    m_monitoring = false;
    m_monitorAction->setText(tr("Monitor start"));
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const QString shown = cellText(r, ValueColumn);
        if (shown != QLatin1String("--") && !shown.isEmpty())
            setCellText(r, ValueColumn, QString());
    }
}

void MonitorDock::onTimtOut()
{
    MonitorDeviceAccess &devices = tvmonitor::deviceAccess();
    for (int r = 0; r < m_rows.size(); ++r) {
        const MONITOR_DOCK_ROW &rec = m_rows.at(r);
        if (!rec.valid)
            continue;
        QString name;
        int count = 0;
        tvmonitor::readSpec(rec, name, count);
        // Zeroed for each row, so a read that fills fewer than four bytes leaves the upper part of
        // the value 0: E8 03 gives 1000.
        uchar bytes[4] = {0, 0, 0, 0};
        devices.read(name, rec.addr, count, bytes);
        const quint32 v = quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 |
                          quint32(bytes[3]) << 24;
        // The cell handler upper-cases whatever is written, so the text must be upper case before
        // the comparison; otherwise a value with a lower-case letter would differ on each pass and
        // be written again.
        const QString text = tvmonitor::formatDockValue(v, rec.type).toUpper();
        if (cellText(r, ValueColumn) != text)
            setCellText(r, ValueColumn, text);
    }
    // Asked after the pass, so that a stop during it is not undone by a new start.
    if (m_monitoring)
        m_timer->start(s_nextPollMs);
}

// Appends to the caller's list without emptying it; an element listed in two rows is added twice.
void MonitorDock::collectMonitorVariables(QList<VARIABLE> &list) const
{
    for (const MONITOR_DOCK_ROW &rec : m_rows)
        if (rec.valid)
            list.append(tvmonitor::monitorVariable(rec));
}

// ---- the dock file

bool MonitorDock::saveToFile(const QString &folder)
{
    QList<tvmonitor::DockFileRow> rows;
    rows.reserve(m_table->rowCount());
    // Empty rows are written too, so the gaps the user left come back on loading. Values and notes
    // are not saved: they are worked out again from the element and type.
    for (int r = 0; r < m_table->rowCount(); ++r)
        rows.append({cellText(r, ElementColumn), cellText(r, TypeColumn)});
    const project *p = project::instance();
    // A refused file stays as it is until the user agrees that the list goes in its place.
    if (m_kept.keeps())
        m_kept.compareContent(listFingerprint());
    // Without a project nobody can be asked, and the answer is no.
    const auto ask = [this, p] {
        return p && p->replacesRefusedFile(window(), project::RefusedFile::MonitorList);
    };
    const auto write = [&] {
        return tvmonitor::writeMonitorDock(folder, p ? p->password() : QString(), rows);
    };
    return m_kept.save(tvmonitor::monitorDockPath(folder), ask, write);
}

// Covers the same two columns as the file, so polled values and notes do not count as a change of
// the list.
QByteArray MonitorDock::listFingerprint() const
{
    QList<QStringList> rows;
    for (int r = 0; r < m_table->rowCount(); ++r)
        rows.append({cellText(r, ElementColumn), cellText(r, TypeColumn)});
    return tv::textRowsFingerprint(rows);
}

// Releases the guard on a refused file, so a caller that wants one must set it afterwards. The row
// count is set before resetRows, which relies on it, and contents are cleared first so that no old
// item is left.
void MonitorDock::showEmptyRows(int count)
{
    m_kept.release();
    m_typeBox->hide();
    m_table->clearContents();
    m_table->setRowCount(count);
    resetRows(count);
}

void MonitorDock::clearList()
{
    if (m_monitoring)
        stopMonitor();
    showEmptyRows(kInitialRows);
}

// Without a project the list stays as it is; a file that is missing or cannot be read empties it.
// A false return therefore does not by itself mean an error: m_fileError holds the reason, if
// there was one.
bool MonitorDock::loadFromFile()
{
    m_fileError.clear();
    const project *p = project::instance();
    if (!p)
        return false;
    QList<tvmonitor::DockFileRow> read;
    const tvmonitor::FileResult result =
        tvmonitor::readMonitorDock(tvmonitor::monitorDockPath(p->workDir()), p->password(), read);
    if (result.status != tvmonitor::FileStatus::Ok) {
        // The list is the project's own: without a file it starts empty.
        clearList();
        m_fileError = result.error;
        if (result.status == tvmonitor::FileStatus::Refused) {
            // Must follow clearList, which releases the guard. The fingerprint is taken of the
            // emptied list, so a later save can tell whether the user has entered something since.
            m_kept.keep(tvmonitor::monitorDockPath(p->workDir()), result.error);
            m_kept.setShownContent(listFingerprint());
        }
        return false;
    }
    showEmptyRows(read.size());
    // The rows are resolved as if typed; loading is no change of the project.
    m_loading = true;
    for (int r = 0; r < read.size(); ++r) {
        // The element comes before the type: its handler may impose a type, and the type from the
        // file, written second, then has the last word.
        setCellText(r, ElementColumn, read.at(r).element);
        setCellText(r, TypeColumn, read.at(r).type);
    }
    m_loading = false;
    return true;
}

// ---- the keyboard claim

void MonitorDock::setDockWidget(QWidget *widget)
{
    registeredDock() = widget;
}

QWidget *MonitorDock::dockWidget()
{
    return registeredDock();
}

// isAncestorOf does not count a widget as its own ancestor, so focus on the dock itself is tested
// separately.
bool MonitorDock::hasFocusWithin()
{
    QWidget *d = registeredDock();
    QWidget *focus = QApplication::focusWidget();
    return d && focus && (focus == d || d->isAncestorOf(focus));
}

// Only answers the question and leaves the event untouched; holding the shortcut back is up to the
// caller. A null event gives false.
bool MonitorDock::swallowsShortcut(const QEvent *event)
{
    return event && event->type() == QEvent::Shortcut && hasFocusWithin();
}
