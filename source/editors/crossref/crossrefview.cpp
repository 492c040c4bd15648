#include "crossrefview.h"

#include "insmodule.h"
#include "instructiondefinition.h"

#include <QHeaderView>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const char kTableStyle[] =
    "QTableWidget{border-top: 1px solid #828790; border-left: 1px solid transparent;"
    " border-right: 1px solid transparent; border-bottom: 1px solid transparent;"
    " background-color: rgb(255,255,255); selection-color: black;"
    " selection-background-color: lightblue;}"
    "QHeaderView::section{background-color: white; padding-top: 0px; padding-bottom: 0px;"
    " padding-left: 3px;}";

QString tabBarStyle(int minWidth, int maxHeight)
{
    return QStringLiteral("QTabBar::tab{min-width: %1px; max-height: %2px;"
                          " border: 1px solid lightgray; border-top-left-radius: 5px;"
                          " border-top-right-radius: 5px;}"
                          "QTabBar::tab:!selected{margin-top: 5px;}"
                          "QTabBar::tab:selected{font-weight: bold;}")
        .arg(minWidth)
        .arg(maxHeight);
}

QStringList digitHeaders(const QString &title)
{
    QStringList headers{title};
    for (int d = 9; d >= 0; --d)
        headers << QString::number(d);
    return headers;
}

void setUpGrid(QTableWidget *t, const QString &title)
{
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setColumnCount(11);
    t->setHorizontalHeaderLabels(digitHeaders(title));
    QHeaderView *h = t->horizontalHeader();
    h->setStretchLastSection(true);
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setDefaultAlignment(Qt::AlignCenter);
    h->setFixedHeight(24);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(18);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->setFixedWidth(630);
    t->setColumnWidth(0, 110);
    for (int c = 1; c < 11; ++c)
        t->setColumnWidth(c, 50);
}

} // namespace

CrossRefView::CrossRefView(QWidget *parent)
    : QWidget(parent)
{
    setStyleSheet(QLatin1String(kTableStyle));
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setAutoFillBackground(true);
    m_tabs->tabBar()->setStyleSheet(tabBarStyle(200, 24));
    layout->addWidget(m_tabs);

    m_usageTable = new QTableWidget(this);
    QTableWidget *u = m_usageTable;
    u->setSelectionBehavior(QAbstractItemView::SelectItems);
    u->setSelectionMode(QAbstractItemView::SingleSelection);
    u->setEditTriggers(QAbstractItemView::NoEditTriggers);
    u->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    u->setSortingEnabled(false);
    u->setColumnCount(4);
    QHeaderView *h = u->horizontalHeader();
    h->setStretchLastSection(true);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    h->setFixedHeight(24);
    u->verticalHeader()->setDefaultSectionSize(18);
    u->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    u->verticalHeader()->setFixedWidth(40);
    u->setFixedWidth(800);
    u->setColumnWidth(0, 150);
    u->setColumnWidth(1, 180);
    u->setColumnWidth(2, 200);
    connect(u, &QTableWidget::cellDoubleClicked, this, &CrossRefView::tableDoubleClick);
    connect(h, &QHeaderView::sectionClicked, this, &CrossRefView::onTableHorHeadClicked);

    m_byteUsageTable = new QTableWidget(this);
    m_bitUsageTable = new QTableWidget(this);
    setUpGrid(m_byteUsageTable, QObject::tr("BYTE"));
    setUpGrid(m_bitUsageTable, QObject::tr("BIT"));
    for (QTableWidget *t : {m_usageTable, m_byteUsageTable, m_bitUsageTable})
        connect(t, &QTableWidget::currentCellChanged, this,
                [this](int row, int column) { emit currentCellChanged(row, column); });

    m_tabs->addTab(m_usageTable, QString());
    m_tabs->addTab(m_byteUsageTable, QString());
    m_tabs->addTab(m_bitUsageTable, QString());
    retranslate();
    connect(m_tabs, &QTabWidget::currentChanged, this, &CrossRefView::onTabChanged);
}

void CrossRefView::retranslate()
{
    m_usageTable->setHorizontalHeaderLabels({QObject::tr("Element Name"),
                                             QObject::tr("Program Block"), QObject::tr("Context"),
                                             QObject::tr("Position")});
    m_tabs->setTabText(0, QObject::tr("Soft components"));
    m_tabs->setTabText(1, QObject::tr("Byte Usage"));
    m_tabs->setTabText(2, QObject::tr("Bit Usage"));
}

void CrossRefView::addBlockReferences(const QString &blockName, const QList<CrossRefEntry> &entries,
                                      bool networkBased, int network)
{
    const int first = m_usageTable->rowCount();
    m_usageTable->setRowCount(first + entries.size());
    const insModule *ins = insModule::instance();
    for (int i = 0; i < entries.size(); ++i) {
        const CrossRefEntry &e = entries.at(i);
        QString context = e.instruction;
        if (context.isEmpty() && ins)
            if (const instructionDefinition *d = ins->definitionByType(e.typeCode))
                context = d->mnemonic();
        const QString texts[4] = {e.operand, blockName, context,
                                  crossRefPositionText(e.row, e.column, networkBased, network)};
        // The jump data goes in before the cell joins the table: no change signal each.
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            item->setData(BlockRole, blockName);
            item->setData(RowRole, e.row);
            item->setData(ColumnRole, e.column);
            item->setData(NetworkRole, network);
            m_usageTable->setItem(first + i, c, item);
        }
    }
    m_usage.updateUsageLists(blockName, entries, networkBased, network);
}

void CrossRefView::clear()
{
    for (QTableWidget *t : {m_usageTable, m_byteUsageTable, m_bitUsageTable}) {
        t->clearContents();
        t->setRowCount(0);
    }
    m_usage.clear();
}

void CrossRefView::drawGrid(QTableWidget *table, const UsageGrid &grid)
{
    // Drawn afresh from the lists: a mark of a number no block uses any more goes.
    table->clearContents();
    table->setRowCount(grid.labels.size());
    for (int r = 0; r < grid.labels.size(); ++r)
        table->setItem(r, 0, new QTableWidgetItem(grid.labels.at(r)));
    for (const UsageGrid::Mark &m : grid.marks) {
        auto *item = new QTableWidgetItem(QString(QLatin1Char(m.text)));
        item->setTextAlignment(Qt::AlignCenter);
        table->setItem(m.row, m.column, item);
    }
}

void CrossRefView::refreshByteUsage()
{
    if (!m_usage.byteUsageChanged)
        return;
    m_usage.byteUsageChanged = false;
    drawGrid(m_byteUsageTable, byteUsageGrid(m_usage));
}

void CrossRefView::refreshBitUsage()
{
    if (!m_usage.bitUsageChanged)
        return;
    m_usage.bitUsageChanged = false;
    drawGrid(m_bitUsageTable, bitUsageGrid(m_usage));
}

void CrossRefView::refreshUsageTab()
{
    onTabChanged(m_tabs->currentIndex());
}

void CrossRefView::onTabChanged(int index)
{
    if (index == 1)
        refreshByteUsage();
    else if (index == 2)
        refreshBitUsage();
}

void CrossRefView::tableDoubleClick(int row, int column)
{
    const QTableWidgetItem *item = m_usageTable->item(row, column);
    if (!item)
        return;
    emit useActivated(item->data(BlockRole).toString(), item->data(RowRole).toInt(),
                      item->data(ColumnRole).toInt(), item->data(NetworkRole).toInt());
}

// ---- sorting

void CrossRefView::onTableHorHeadClicked(int index)
{
    const bool blocked = m_usageTable->blockSignals(true);
    if (index == 0 || index == 3) {
        bool &descendingNext =
            index == 0 ? m_elementSortDescendingNext : m_positionSortDescendingNext;
        bool descending = false;
        if (m_lastSortColumn != index) {
            descendingNext = true;
        } else {
            descending = descendingNext;
            descendingNext = !descendingNext;
        }
        if (index == 0)
            descending ? sortByElementDescending() : sortByElementAscending();
        else
            descending ? sortByPositionDescending() : sortByPositionAscending();
    } else if (index == 1 || index == 2) {
        m_usageTable->sortByColumn(index, m_usageTable->horizontalHeader()->sortIndicatorOrder());
    }
    m_lastSortColumn = index;
    m_usageTable->blockSignals(blocked);
}

void CrossRefView::sortByElementAscending()
{
    sortUsageRows(0, compareElementNames, false);
}

void CrossRefView::sortByElementDescending()
{
    sortUsageRows(0, compareElementNames, true);
}

void CrossRefView::sortByPositionAscending()
{
    sortUsageRows(3, comparePositions, false);
}

void CrossRefView::sortByPositionDescending()
{
    sortUsageRows(3, comparePositions, true);
}

void CrossRefView::sortUsageRows(int keyColumn, int (*compare)(const QString &, const QString &),
                                 bool descending)
{
    const int n = m_usageTable->rowCount();
    if (n < 2)
        return;
    QStringList keys;
    keys.reserve(n);
    for (int r = 0; r < n; ++r) {
        const QTableWidgetItem *item = m_usageTable->item(r, keyColumn);
        keys << (item ? item->text() : QString());
    }
    // The rows move once, after the order is known, not cell by cell.
    const QVector<int> order = crossRefSortOrder(keys, compare, descending);
    const int columns = m_usageTable->columnCount();
    QVector<QTableWidgetItem *> items(n * columns);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < columns; ++c)
            items[r * columns + c] = m_usageTable->takeItem(r, c);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < columns; ++c)
            if (QTableWidgetItem *item = items.at(order.at(r) * columns + c))
                m_usageTable->setItem(r, c, item);
}

// ---- find and cursor

int CrossRefView::findColumn(int findType)
{
    return findType == 1 ? 0 : findType == 2 ? 2 : 1;
}

void CrossRefView::find(const QString &text, int findType, bool down, bool wrap, bool &found)
{
    found = false;
    const int n = m_usageTable->rowCount();
    if (n == 0)
        return;
    const int column = findColumn(findType);
    const QString wanted = text.toUpper();
    const int cr = m_usageTable->currentRow();
    const int cc = m_usageTable->currentColumn();
    const auto matches = [&](int r) {
        if (r < 0 || r >= n)
            return false;
        const QTableWidgetItem *item = m_usageTable->item(r, column);
        return (item ? item->text() : QString()).toUpper() == wanted;
    };
    QVector<int> rows;
    if (down) {
        if (cc < column)
            rows << cr;
        for (int r = cr + 1; r < n; ++r)
            rows << r;
        if (wrap && cr >= 0)
            for (int r = 0; r <= cr; ++r)
                rows << r;
    } else {
        if (cc > column)
            rows << cr;
        for (int r = cr - 1; r >= 0; --r)
            rows << r;
        if (wrap && cr <= n - 1)
            for (int r = n - 1; r >= cr && r >= 0; --r)
                rows << r;
    }
    for (int r : qAsConst(rows))
        if (matches(r)) {
            m_usageTable->setCurrentCell(r, column);
            found = true;
            return;
        }
}

void CrossRefView::findAll(const QString &text, int findType, const QString &windowName,
                           QList<FIND_RESULT> &hits) const
{
    const int column = findColumn(findType);
    const QString wanted = findType == 1 || findType == 2 ? text : text.toUpper();
    for (int r = 0; r < m_usageTable->rowCount(); ++r) {
        const QTableWidgetItem *item = m_usageTable->item(r, column);
        if ((item ? item->text() : QString()).toUpper() != wanted)
            continue;
        FIND_RESULT hit;
        hit.wndType = WND_CROSS;
        hit.wndName = windowName;
        hit.row = r;
        hit.column = column;
        hit.codeMode = 0;
        hit.network = 0;
        hits << hit;
    }
}

void CrossRefView::gotoPos(int row, int column)
{
    m_usageTable->setCurrentCell(row, column);
}

void CrossRefView::gotoIndex(int row, int column)
{
    if (row > m_usageTable->rowCount())
        row = m_usageTable->currentRow();
    if (column > m_usageTable->columnCount())
        column = m_usageTable->currentColumn();
    gotoPos(row, column);
}

QTableWidget *CrossRefView::currentTable() const
{
    switch (m_tabs->currentIndex()) {
    case 1: return m_byteUsageTable;
    case 2: return m_bitUsageTable;
    default: return m_usageTable;
    }
}

void CrossRefView::toStartPosRow()
{
    QTableWidget *t = currentTable();
    if (t == m_usageTable) {
        t->setCurrentCell(t->currentRow(), 0);
        return;
    }
    t->clearSelection();
    t->setCurrentCell(0, 0);
}

void CrossRefView::toEndPosRow()
{
    QTableWidget *t = currentTable();
    if (t == m_usageTable) {
        t->setCurrentCell(t->currentRow(), t->columnCount() - 1);
        return;
    }
    t->clearSelection();
    t->setCurrentCell(t->rowCount() - 1, 0);
}

void CrossRefView::toStartPosAll()
{
    QTableWidget *t = currentTable();
    t->clearSelection();
    t->setCurrentCell(0, 0);
}

void CrossRefView::toEndPosAll()
{
    QTableWidget *t = currentTable();
    t->clearSelection();
    t->setCurrentCell(t->rowCount() - 1, 0);
}
