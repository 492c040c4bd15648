#include "monitortableview.h"

#include "monitordevices.h"
#include "monitorvalues.h"

#include "editmenuhooks.h"
#include "globalstate.h"
#include "userinteraction.h"
#include "vl408/vl408variable.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

int s_firstPollMs = 100;
int s_nextPollMs = 1;
int s_relinkMs = 100;

const char *const kTypeNames[] = {"BIT", "WORD", "DWORD", "FLOAT"};
const char *const kScaleNames[] = {QT_TRANSLATE_NOOP("MonitorTableView", "Binary"),
                                   QT_TRANSLATE_NOOP("MonitorTableView", "Decimal"),
                                   QT_TRANSLATE_NOOP("MonitorTableView", "Hexadecimal"), "ASCII"};
const int kScaleCodes[] = {2, 10, 16, 20};
// The scale names a Chinese interface writes: a file or a paste may come from it.
const char *const kChineseScaleNames[] = {
    "\xe4\xba\x8c\xe8\xbf\x9b\xe5\x88\xb6", "\xe5\x8d\x81\xe8\xbf\x9b\xe5\x88\xb6",
    "\xe5\x8d\x81\xe5\x85\xad\xe8\xbf\x9b\xe5\x88\xb6", "ASCII"};

const char *const kBaseStyle =
    "QTableWidget{ background-color: rgb(240, 240, 240); gridline-color : rgb(216, 216, "
    "216)}QTableWidget::item{background-color: rgb(255, 255, 255)}QTableWidget::item:selected { "
    "color: rgb(0, 0, 0); background-color: lightblue}QHeaderView{background-color: rgb(240, "
    "240, 240);}QHeaderView::section{background-color: white;}";

} // namespace

MonitorTableView::MonitorTableView(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
{
    setFocusPolicy(Qt::StrongFocus);
    m_undo = new QUndoStack(this);
    connect(m_undo, &QUndoStack::canRedoChanged, this, &MonitorTableView::canRedo);
    connect(m_undo, &QUndoStack::canUndoChanged, this, &MonitorTableView::canUndo);
    m_pollTimer = new QTimer(this);
    m_pollTimer->setSingleShot(true);
    connect(m_pollTimer, &QTimer::timeout, this, &MonitorTableView::onTimtOut);
    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setSingleShot(true);
    connect(m_scrollTimer, &QTimer::timeout, this, &MonitorTableView::onScrTimtOut);
}

MonitorTableView::~MonitorTableView()
{
    // The commands refer to the table; they go first.
    m_undo->clear();
}

void MonitorTableView::setIntervals(int firstPollMs, int nextPollMs, int relinkMs)
{
    s_firstPollMs = firstPollMs;
    s_nextPollMs = nextPollMs;
    s_relinkMs = relinkMs;
}

// ---- texts and codes

QString MonitorTableView::scaleText(int index)
{
    if (index < 0 || index > 3)
        return QString();
    return index == 3 ? QStringLiteral("ASCII") : tr(kScaleNames[index]);
}

int MonitorTableView::codeOfText(const QString &text)
{
    if (const int type = tvmonitor::typeCode(text))
        return type;
    const int i = indexOfText(text);
    return i >= 0 && tvmonitor::typeIndex(text) < 0 ? kScaleCodes[i] : 0;
}

int MonitorTableView::indexOfText(const QString &text)
{
    const int type = tvmonitor::typeIndex(text);
    if (type >= 0)
        return type;
    for (int i = 0; i < 4; ++i)
        if (text == scaleText(i) || text == QLatin1String(kScaleNames[i]) ||
            text == QString::fromUtf8(kChineseScaleNames[i]))
            return i;
    // The tag the files write for it: a data block file's rows are a monitor file's too.
    if (text == QLatin1String("Hex"))
        return 2;
    return -1;
}

// ---- building

void MonitorTableView::setupTable(bool loaded)
{
    setStyleSheet(
        QLatin1String(kBaseStyle) +
        (loaded ? QString() : QStringLiteral("QLineEdit{background-color: rgb(173, 216, 230);}")) +
        QStringLiteral("QComboBox{border:1px solid grey;}"));
    m_table = new QTableWidget(kInitialRows, 6, this);
    m_table->setObjectName(QStringLiteral("MonitorTable"));
    QHeaderView *h = m_table->horizontalHeader();
    h->setFixedHeight(25);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    h->setDefaultSectionSize(120);
    h->setStretchLastSection(true);
    QHeaderView *v = m_table->verticalHeader();
    v->setFixedWidth(40);
    v->setDefaultSectionSize(20);
    v->setSectionResizeMode(QHeaderView::Fixed);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Typing into a cell opens its editor.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    m_table->installEventFilter(this);
    m_table->setItemDelegate(new UndoableCellDelegate(m_undo, this, m_table));

    resetRows(kInitialRows);
    {
        const bool blocked = m_table->blockSignals(true);
        for (int r = 0; r < kInitialRows; ++r)
            initRow(r);
        m_table->blockSignals(blocked);
    }

    m_typeEditor = new QComboBox(this);
    m_typeEditor->setObjectName(QStringLiteral("MonitorTypeEditor"));
    m_scaleEditor = new QComboBox(this);
    m_scaleEditor->setObjectName(QStringLiteral("MonitorScaleEditor"));
    for (QComboBox *box : {m_typeEditor, m_scaleEditor}) {
        box->setView(new QListView(box));
        box->setFixedSize(120, 21);
        box->hide();
    }
    for (const char *t : kTypeNames)
        m_typeEditor->addItem(QLatin1String(t));
    for (int i = 0; i < 4; ++i)
        m_scaleEditor->addItem(scaleText(i));
    retranslateUi();

    connect(m_table, &QTableWidget::cellPressed, this, &MonitorTableView::tableCurrentCellPressed);
    connectCurrent();
    connectCells();
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &MonitorTableView::tableScroll);
    connect(m_table, &QTableWidget::doubleClicked, this, &MonitorTableView::onItmeDoubleClicked);
    for (QComboBox *box : {m_typeEditor, m_scaleEditor})
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, box](int index) { regTypeScaleChanged(box->itemText(index)); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &MonitorTableView::onScroll);
    connect(h, &QHeaderView::sectionResized, this, &MonitorTableView::onTableHorHeadSeceionResize);
}

void MonitorTableView::retranslateUi()
{
    if (!m_table)
        return;
    m_table->setHorizontalHeaderLabels(
        {tr("Symbol"), tr("Reg Name"), tr("Type"), tr("Scale"), tr("Value"), tr("Notes")});
    const bool blocked = m_scaleEditor->blockSignals(true);
    const int count = m_scaleEditor->count();
    for (int i = 0; i < count; ++i)
        m_scaleEditor->setItemText(i, m_scaleEditor->itemText(i) == QLatin1String("ASCII")
                                          ? QStringLiteral("ASCII")
                                          : scaleText(indexOfText(m_scaleEditor->itemText(i))));
    m_scaleEditor->blockSignals(blocked);
    disconnectCells();
    for (int r = 0; r < m_table->rowCount(); ++r)
        if (QTableWidgetItem *item = m_table->item(r, ScaleColumn)) {
            const QVariant index = item->data(Qt::UserRole);
            if (index.isValid())
                item->setText(scaleText(index.toInt()));
        }
    connectCells();
}

void MonitorTableView::connectCells()
{
    connect(m_table, &QTableWidget::cellChanged, this, &MonitorTableView::tableCellChanged,
            Qt::UniqueConnection);
}

void MonitorTableView::disconnectCells()
{
    disconnect(m_table, &QTableWidget::cellChanged, this, &MonitorTableView::tableCellChanged);
}

void MonitorTableView::connectCurrent()
{
    connect(m_table, &QTableWidget::currentCellChanged, this,
            &MonitorTableView::tableCurrentCellChanged, Qt::UniqueConnection);
}

void MonitorTableView::disconnectCurrent()
{
    disconnect(m_table, &QTableWidget::currentCellChanged, this,
               &MonitorTableView::tableCurrentCellChanged);
}

// ---- rows

void MonitorTableView::initRow(int row)
{
    const QString texts[6] = {QString(),    QString(), QStringLiteral("WORD"),
                              scaleText(1), QString(), QString()};
    for (int c = 0; c < 6; ++c) {
        auto *item = new QTableWidgetItem(texts[c]);
        if (c != RegColumn)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        if (c == ScaleColumn)
            item->setData(Qt::UserRole, 1);
        m_table->setItem(row, c, item);
    }
}

void MonitorTableView::resetRows(int count)
{
    m_rows.clear();
    for (int i = 0; i < count; ++i)
        m_rows.append(MONITOR_ROW());
}

void MonitorTableView::insertRowAt(int row)
{
    row = qBound(0, row, m_table->rowCount());
    const bool blocked = m_table->blockSignals(true);
    m_table->insertRow(row);
    m_rows.insert(row, MONITOR_ROW());
    initRow(row);
    m_table->blockSignals(blocked);
}

void MonitorTableView::insertRowsAt(int row, int count)
{
    row = qBound(0, row, m_table->rowCount());
    if (count <= 0)
        return;
    const bool blocked = m_table->blockSignals(true);
    m_table->model()->insertRows(row, count);
    m_rows = m_rows.mid(0, row) + QVector<MONITOR_ROW>(count).toList() + m_rows.mid(row);
    for (int r = row; r < row + count; ++r)
        initRow(r);
    m_table->blockSignals(blocked);
}

void MonitorTableView::removeRowsAt(int row, int count)
{
    row = qBound(0, row, m_table->rowCount());
    count = qBound(0, count, m_table->rowCount() - row);
    if (count == 0)
        return;
    const bool blocked = m_table->blockSignals(true);
    m_table->model()->removeRows(row, count);
    m_rows.erase(m_rows.begin() + qMin(row, m_rows.size()),
                 m_rows.begin() + qMin(row + count, m_rows.size()));
    m_table->blockSignals(blocked);
    rowsMovedUp();
}

void MonitorTableView::rowsMovedUp()
{
    // Rows from below the visible ones move into view: the link must read them too, or
    // they would show values nobody read.
    if (isMonitoring())
        restartLinkMonitor();
}

void MonitorTableView::removeRowAt(int row)
{
    if (row < 0 || row >= m_table->rowCount())
        return;
    const bool blocked = m_table->blockSignals(true);
    m_table->removeRow(row);
    if (row < m_rows.size())
        m_rows.removeAt(row);
    m_table->blockSignals(blocked);
    rowsMovedUp();
}

MONITOR_ROW_TEXTS MonitorTableView::rowTexts(int row) const
{
    return {cellText(row, RegColumn), cellText(row, TypeColumn), cellText(row, ScaleColumn)};
}

void MonitorTableView::setRowTexts(int row, const MONITOR_ROW_TEXTS &texts)
{
    setCell(row, RegColumn, texts.reg);
    setCell(row, TypeColumn, texts.type);
    setCell(row, ScaleColumn, texts.scale);
}

int MonitorTableView::rowCount() const
{
    return m_table ? m_table->rowCount() : 0;
}

QString MonitorTableView::cellText(int row, int column) const
{
    const QTableWidgetItem *item = m_table->item(row, column);
    return item ? item->text() : QString();
}

void MonitorTableView::setCell(int row, int column, const QString &text)
{
    QTableWidgetItem *item = m_table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        if (column != RegColumn)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(row, column, item);
    }
    item->setText(text);
}

void MonitorTableView::markModified()
{
    if (m_loading)
        return;
    m_edited = true;
    setProjectModified();
}

bool MonitorTableView::edited() const
{
    // A step taken (undone or not) or a cell changed since the rows were loaded.
    return m_edited || m_undo->count() > 0;
}

// ---- the file and the CSV rows

void MonitorTableView::loadRows(const QList<tvmonitor::TableFileRow> &rows)
{
    m_loading = true;
    // Rows read from the file: no earlier step applies to them.
    m_undo->clear();
    m_table->clearContents();
    m_table->setRowCount(rows.size());
    resetRows(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const bool blocked = m_table->blockSignals(true);
        for (int c = 0; c < 6; ++c)
            m_table->setItem(r, c, new QTableWidgetItem);
        m_table->blockSignals(blocked);
        const tvmonitor::TableFileRow &f = rows.at(r);
        const int radix = tvmonitor::radixOfScaleCode(f.scale);
        int scaleIndex = -1;
        for (int i = 0; i < 4; ++i)
            if (kScaleCodes[i] == radix)
                scaleIndex = i;
        setRowTexts(r, {f.reg, f.type, scaleIndex >= 0 ? scaleText(scaleIndex) : f.scale});
        for (int c : {SymbolColumn, TypeColumn, ScaleColumn, ValueColumn, NotesColumn})
            if (QTableWidgetItem *item = m_table->item(r, c))
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
    keepARow();
    m_loading = false;
}

QList<tvmonitor::TableFileRow> MonitorTableView::fileRows() const
{
    QList<tvmonitor::TableFileRow> rows;
    rows.reserve(rowCount());
    for (int r = 0; r < rowCount(); ++r) {
        const QTableWidgetItem *reg = m_table->item(r, RegColumn);
        const QString scale = cellText(r, ScaleColumn);
        const int index = indexOfText(scale);
        rows.append({reg ? reg->text() : QString(), cellText(r, TypeColumn),
                     tvmonitor::scaleCodeOf(index >= 0 && index < 3 ? kScaleCodes[index] : 20)});
    }
    return rows;
}

void MonitorTableView::exportRows(QList<QStringList> &rows) const
{
    for (int r = 0; r < rowCount(); ++r)
        rows.append({cellText(r, RegColumn), cellText(r, TypeColumn), cellText(r, ScaleColumn),
                     cellText(r, ValueColumn)});
}

void MonitorTableView::importRows(const QList<QStringList> &lines)
{
    // Five header lines and a closing line around the data rows; a shorter file gives no
    // rows, and the table and its records stay in step.
    const int count = qBound(0, lines.size() - 6, tvmonitor::kMaxTableRows);
    hideEditors();
    // One undo step: the whole table before and after.
    editRows(0, rowCount(), [&] { importLines(lines, count); });
}

void MonitorTableView::importLines(const QList<QStringList> &lines, int count)
{
    m_table->clearContents();
    m_table->setRowCount(count);
    resetRows(count);
    for (int r = 0; r < count; ++r) {
        const bool blocked = m_table->blockSignals(true);
        for (int c = 0; c < 6; ++c)
            m_table->setItem(r, c, new QTableWidgetItem);
        m_table->blockSignals(blocked);
        // A short line leaves a fresh row's type and scale: an empty scale would be none.
        const QStringList &fields = lines.at(5 + r);
        setRowTexts(r, {fields.value(0), fields.value(1, QStringLiteral("WORD")),
                        fields.value(2, scaleText(1))});
        for (int c : {SymbolColumn, TypeColumn, ScaleColumn, ValueColumn, NotesColumn})
            if (QTableWidgetItem *item = m_table->item(r, c))
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
    keepARow();
}

void MonitorTableView::keepARow()
{
    // A table without rows offers nothing to type into, and Insert Row needs a current row.
    if (m_table->rowCount() > 0)
        return;
    insertRowAt(0);
    m_table->setCurrentCell(0, RegColumn);
}

// ---- the cell handler

void MonitorTableView::tableCellChanged(int row, int column)
{
    if (row < 0 || row >= m_rows.size())
        return;
    MONITOR_ROW &rec = m_rows[row];
    switch (column) {
    case RegColumn: {
        if (!m_table->item(row, TypeColumn) || !m_table->item(row, ScaleColumn))
            return;
        const QString typed = cellText(row, RegColumn);
        QString text = typed.toUpper();
        // A symbol typed for its device: the row monitors the device and shows the symbol
        // as it is written.
        QString symbol;
        if (m_hooks.addressOf && !typed.trimmed().isEmpty()) {
            const QString device = m_hooks.addressOf(typed.trimmed());
            if (!device.isEmpty()) {
                symbol = typed.trimmed();
                text = device.toUpper();
            }
        }
        if (text != typed) {
            const bool blocked = m_table->blockSignals(true);
            m_table->item(row, RegColumn)->setText(text);
            m_table->blockSignals(blocked);
        }
        rec.reg = text;
        if (text.isEmpty()) {
            rec.valid = false;
            setCell(row, SymbolColumn, QString());
            setCell(row, ValueColumn, QString());
            setCell(row, NotesColumn, QString());
            markModified();
            return;
        }
        disconnectCells();
        bool binary = false;
        const QString current = cellText(row, TypeColumn);
        const QString forced = tvmonitor::tableForcedType(text, current, &binary);
        if (forced != current || binary) {
            setCell(row, TypeColumn, forced);
            rec.type = codeOfText(forced);
        }
        if (binary) {
            setCell(row, ScaleColumn, scaleText(0));
            m_table->item(row, ScaleColumn)->setData(Qt::UserRole, 0);
            rec.radix = 2;
        }
        rec.valid = checkRegister(rec);
        if (!rec.valid) {
            setCell(row, ValueColumn, QStringLiteral("--"));
            setCell(row, SymbolColumn, QString());
            setCell(row, NotesColumn, QString());
        } else {
            setCell(row, ValueColumn, QString());
            if (isMonitoring())
                restartLinkMonitor();
            if (rec.kPrefix.isEmpty()) {
                const QString name = tvmonitor::canonicalName(rec);
                if (symbol.isEmpty() && m_hooks.symbolOf)
                    symbol = m_hooks.symbolOf(name);
                setCell(row, SymbolColumn, symbol);
                setCell(row, NotesColumn, m_hooks.noteOf ? m_hooks.noteOf(name) : QString());
            }
        }
        connectCells();
        markModified();
        return;
    }
    case TypeColumn: {
        if (!m_table->item(row, RegColumn))
            return;
        const QString text = cellText(row, TypeColumn);
        rec.reg = cellText(row, RegColumn);
        rec.type = codeOfText(text);
        if (rec.reg.isEmpty())
            return;
        if (text == QLatin1String("BIT"))
            setCell(row, ScaleColumn, scaleText(0));
        else if (text == QLatin1String("FLOAT"))
            setCell(row, ScaleColumn, scaleText(1));
        rec.valid = checkRegister(rec);
        if (!rec.valid) {
            setCell(row, ValueColumn, QStringLiteral("--"));
        } else {
            setCell(row, ValueColumn, QString());
            if (isMonitoring())
                restartLinkMonitor();
        }
        markModified();
        return;
    }
    case ScaleColumn: {
        const QString text = cellText(row, ScaleColumn);
        rec.radix = codeOfText(text);
        const int index = indexOfText(text);
        if (QTableWidgetItem *item = m_table->item(row, ScaleColumn)) {
            item->setData(Qt::UserRole, index);
            // A scale named in the other language is shown in the one in use.
            if (index >= 0 && tvmonitor::typeIndex(text) < 0 && text != scaleText(index)) {
                const bool blocked = m_table->blockSignals(true);
                item->setText(scaleText(index));
                m_table->blockSignals(blocked);
            }
        }
        markModified();
        return;
    }
    default:
        // Symbol, value and note cells follow from the register: a value shown by the
        // poll is no change of the project.
        return;
    }
}

// ---- the floating editors

void MonitorTableView::hideEditors()
{
    if (m_typeEditor)
        m_typeEditor->hide();
    if (m_scaleEditor)
        m_scaleEditor->hide();
}

void MonitorTableView::tableCurrentCellChanged(int row, int column, int, int)
{
    if (m_table->selectedItems().size() >= 2) {
        hideEditors();
        reportPosition();
        return;
    }
    const QScrollBar *bar = m_table->verticalScrollBar();
    const QRect g = m_table->geometry();
    const int x =
        g.x() + m_table->verticalHeader()->width() + 1 + m_table->columnViewportPosition(column);
    int y = g.y() + 25 + (row - bar->value()) * 20;
    if (bar->value() == bar->maximum() && bar->value() != 0)
        y = g.y() + g.height() - 2 - (m_table->rowCount() - row) * 20;
    switch (column) {
    case TypeColumn: {
        const bool blocked = m_typeEditor->blockSignals(true);
        m_typeEditor->setCurrentIndex(indexOfText(cellText(row, TypeColumn)));
        m_typeEditor->blockSignals(blocked);
        m_typeEditor->setFixedWidth(m_table->columnWidth(column));
        m_typeEditor->move(x, y);
        m_typeEditor->show();
        m_typeEditor->raise();
        m_scaleEditor->hide();
        break;
    }
    case ScaleColumn: {
        const QString type = cellText(row, TypeColumn);
        const bool blocked = m_scaleEditor->blockSignals(true);
        m_scaleEditor->clear();
        if (type == QLatin1String("BIT")) {
            m_scaleEditor->addItem(scaleText(0));
            m_scaleEditor->setCurrentIndex(0);
        } else if (type == QLatin1String("FLOAT")) {
            m_scaleEditor->addItem(scaleText(1));
            m_scaleEditor->setCurrentIndex(0);
        } else {
            for (int i = 0; i < 4; ++i)
                m_scaleEditor->addItem(scaleText(i));
            m_scaleEditor->setCurrentIndex(indexOfText(cellText(row, ScaleColumn)));
        }
        m_scaleEditor->blockSignals(blocked);
        m_scaleEditor->setFixedWidth(m_table->columnWidth(column));
        m_scaleEditor->move(x, y);
        m_scaleEditor->show();
        m_scaleEditor->raise();
        m_typeEditor->hide();
        break;
    }
    default:
        hideEditors();
        if (column == RegColumn || column == ValueColumn)
            presetWriteDialog(row, false);
        break;
    }
    reportPosition();
}

void MonitorTableView::tableCurrentCellPressed(int row, int column)
{
    if ((column == TypeColumn && m_typeEditor->isHidden()) ||
        (column == ScaleColumn && m_scaleEditor->isHidden()))
        tableCurrentCellChanged(row, column, row, column);
}

void MonitorTableView::regTypeScaleChanged(const QString &str)
{
    if (QTableWidgetItem *item = m_table->currentItem())
        editRows(item->row(), 1, [&] { item->setText(str); });
}

void MonitorTableView::tableScroll(int)
{
    hideEditors();
}

void MonitorTableView::onTableHorHeadSeceionResize(int, int, int)
{
    hideEditors();
}

void MonitorTableView::reportPosition()
{
    showTablePosition(m_table->currentRow() + 1, m_table->currentColumn() + 1);
}

// ---- monitoring

void MonitorTableView::visibleRange(int &first, int &last) const
{
    const int top = m_table->verticalScrollBar()->value();
    last = qMin(top + kVisibleRows, m_rows.size()) - 1;
    // Scrolled to the end, the view lays the last row on its bottom edge and the row
    // above the scroll bar's value shows in part at the top: it is shown, so polled.
    const int shownFirst = m_table->rowAt(0);
    first = shownFirst >= 0 && shownFirst < top ? shownFirst : top;
}

void MonitorTableView::startMonitor()
{
    m_pollTimer->start(s_firstPollMs);
}

void MonitorTableView::stopMonitor()
{
    m_pollTimer->stop();
    if (!m_table)
        return;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const QString shown = cellText(r, ValueColumn);
        if (shown != QLatin1String("--") && !shown.isEmpty())
            setCell(r, ValueColumn, QString());
    }
}

void MonitorTableView::getMonitorList(QList<VARIABLE> &list) const
{
    if (!m_table)
        return;
    int first = 0, last = -1;
    visibleRange(first, last);
    for (int r = first; r <= last; ++r)
        if (m_rows.at(r).valid)
            list.append(tvmonitor::monitorVariable(m_rows.at(r)));
}

void MonitorTableView::onTimtOut()
{
    int first = 0, last = -1;
    visibleRange(first, last);
    MonitorDeviceAccess &devices = tvmonitor::deviceAccess();
    bool anyValid = false;
    for (int r = first; r <= last; ++r) {
        MONITOR_ROW &rec = m_rows[r];
        if (!rec.valid)
            continue;
        anyValid = true;
        QString name;
        int count = 0;
        tvmonitor::readSpec(rec, name, count);
        uchar bytes[4] = {0, 0, 0, 0};
        devices.read(name, rec.addr, count, bytes);
        if (rec.radix != 2 && rec.radix != 10 && rec.radix != 16 && rec.radix != 20)
            rec.radix = 10;
        const quint32 v = quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 |
                          quint32(bytes[3]) << 24;
        const QString text = tvmonitor::formatTableValue(v, rec.type, rec.radix);
        if (cellText(r, ValueColumn) != text)
            setCell(r, ValueColumn, text);
    }
    if (!anyValid)
        devices.refreshRunState();
    m_pollTimer->start(s_nextPollMs);
}

void MonitorTableView::onScroll(int)
{
    if (isMonitoring())
        restartLinkMonitor();
}

void MonitorTableView::restartLinkMonitor()
{
    tvmonitor::deviceAccess().stopLink();
    m_scrollTimer->start(s_relinkMs);
}

void MonitorTableView::onScrTimtOut()
{
    QList<VARIABLE> list;
    getMonitorList(list);
    if (m_hooks.relink)
        m_hooks.relink(list);
    else
        tvmonitor::deviceAccess().relink(list);
}

void MonitorTableView::presetWriteDialog(int row, bool show)
{
    if (!m_hooks.writeRegister || row < 0 || row >= m_rows.size() || !m_rows.at(row).valid)
        return;
    // Followed only while the dialog is open, unless it is to be shown.
    if (!show && !m_hooks.writeRegister(QString(), QString(), 0, false))
        return;
    m_hooks.writeRegister(cellText(row, RegColumn), cellText(row, TypeColumn), m_rows.at(row).radix,
                          show);
}

void MonitorTableView::onItmeDoubleClicked(const QModelIndex &index)
{
    if (!isOnlineOrSimulating() || index.column() != ValueColumn)
        return;
    presetWriteDialog(index.row(), true);
}

void MonitorTableView::refreshSymbols()
{
    if (!m_table)
        return;
    disconnectCells();
    for (int r = 0; r < m_rows.size(); ++r) {
        if (!m_rows.at(r).valid)
            continue;
        const QString name = tvmonitor::canonicalName(m_rows.at(r));
        setCell(r, SymbolColumn, m_hooks.symbolOf ? m_hooks.symbolOf(name) : QString());
        setCell(r, NotesColumn, m_hooks.noteOf ? m_hooks.noteOf(name) : QString());
    }
    connectCells();
}

// ---- events

void MonitorTableView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new interface language: the headers and the scale names follow.
    if (event->type() == QEvent::LanguageChange) {
        // The steps hold the scale names of the language they were taken in.
        m_undo->clear();
        retranslateUi();
    }
}

void MonitorTableView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (m_hooks.editMenu) {
        m_hooks.editMenu->setUndoEnabled(m_undo->canUndo());
        m_hooks.editMenu->setRedoEnabled(m_undo->canRedo());
    }
    if (m_table)
        reportPosition();
}

void MonitorTableView::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_hooks.editMenu)
        m_hooks.editMenu->popupAtCursor(event);
}

// An import changes the table while another window may be in use: the Edit menu shows
// that window's state, and this one's when it is taken up.
void MonitorTableView::canUndo(bool can)
{
    if (m_hooks.editMenu && (!m_hooks.inUse || m_hooks.inUse()))
        m_hooks.editMenu->setUndoEnabled(can);
}

void MonitorTableView::canRedo(bool can)
{
    if (m_hooks.editMenu && (!m_hooks.inUse || m_hooks.inUse()))
        m_hooks.editMenu->setRedoEnabled(can);
}

bool MonitorTableView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress &&
        handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    if (watched == m_table && event->type() == QEvent::FocusIn && m_hooks.editMenu) {
        m_hooks.editMenu->setUndoEnabled(m_undo->canUndo());
        m_hooks.editMenu->setRedoEnabled(m_undo->canRedo());
    }
    return QWidget::eventFilter(watched, event);
}

void MonitorTableView::keyPressEvent(QKeyEvent *event)
{
    handleKey(event);
    event->accept();
}

void MonitorTableView::appendFreshRow(int column)
{
    const int row = m_table->rowCount();
    insertRowAt(row);
    m_table->setCurrentCell(row, qMax(0, column));
}

bool MonitorTableView::refuseFullTable()
{
    if (m_table->rowCount() < tvmonitor::kMaxTableRows)
        return false;
    tv::ui::information(this, tr("Tip"),
                        tr("A monitor table holds at most %1 rows.").arg(tvmonitor::kMaxTableRows));
    return true;
}

bool MonitorTableView::handleKey(QKeyEvent *event)
{
    // An open cell editor takes its keys itself; these reach the table only.
    if (!m_table)
        return false;
    const int row = m_table->currentRow();
    const int column = m_table->currentColumn();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool last = row >= 0 && row == m_table->rowCount() - 1;
    // Both ways below add a row: a full table says so and stays as it is.
    if (enter && column == RegColumn && row >= 0 && m_table->item(row, RegColumn)) {
        QString text = cellText(row, RegColumn);
        const QString type = cellText(row, TypeColumn);
        if (nextRegister(text, codeOfText(type))) {
            if (refuseFullTable())
                return true;
            editRows(row + 1, 0, [&] {
                insertRowAt(row + 1);
                const bool toDWord = text == QLatin1String("C200") && type == QLatin1String("WORD");
                setCell(row + 1, TypeColumn, toDWord ? QStringLiteral("DWORD") : type);
                setCell(row + 1, RegColumn, text);
                setCell(row + 1, ScaleColumn, cellText(row, ScaleColumn));
                disconnectCurrent();
                m_table->setCurrentCell(row + 1, RegColumn);
                connectCurrent();
            });
            reportPosition();
            return true;
        }
    }
    if ((enter || event->key() == Qt::Key_Down) && last) {
        if (!refuseFullTable())
            editRows(rowCount(), 0, [&] { appendFreshRow(column); });
        return true;
    }
    return false;
}
