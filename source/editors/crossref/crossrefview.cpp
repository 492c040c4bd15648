#include "crossrefview.h"

#include "insmodule.h"
#include "instructiondefinition.h"
#include "waitprogress.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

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

// The text of a use's cell in the column.
QString useText(const CrossRefView::Use &use, int column)
{
    switch (column) {
    case 0: return use.element;
    case 1: return use.block;
    case 2: return use.context;
    default: return use.position->text(use.row, use.column, use.networkBased, use.network);
    }
}

// A cell of the usage table: its column (in the item type) and a pointer to its row,
// whose use answers the text and the four jump roles. A large project has hundreds of
// thousands of these cells: a stored value per role would cost each an allocation and
// several times the memory.
class UseItem : public QTableWidgetItem
{
public:
    UseItem(const CrossRefView::Row *row, int column)
        : QTableWidgetItem(UserType + column)
        , m_row(row)
    {}

    QVariant data(int role) const override
    {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return text();
        case CrossRefView::BlockRole: return use().block;
        case CrossRefView::RowRole: return use().row;
        case CrossRefView::ColumnRole: return use().column;
        case CrossRefView::NetworkRole: return use().network;
        default: return QTableWidgetItem::data(role);
        }
    }

    QString text() const { return useText(use(), type() - UserType); }

    QTableWidgetItem *clone() const override { return new UseItem(*this); }

    const CrossRefView::Use &use() const { return *m_row->use; }
    const CrossRefView::Row *row() const { return m_row; }
    void setRow(const CrossRefView::Row *row) { m_row = row; }

private:
    const CrossRefView::Row *m_row;
};

// A cell of a usage grid: a row label, or a centred mark.
class GridItem : public QTableWidgetItem
{
public:
    GridItem(const QString &text, bool centred)
        : QTableWidgetItem(UserType)
        , m_text(text)
        , m_centred(centred)
    {}

    QVariant data(int role) const override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_text;
        if (role == Qt::TextAlignmentRole && m_centred)
            return int(Qt::AlignCenter);
        return QTableWidgetItem::data(role);
    }

    QTableWidgetItem *clone() const override { return new GridItem(*this); }

private:
    QString m_text;
    bool m_centred;
};

// Cells put into a table whose rows were just added: each would tell the model's
// listeners of its change one by one; the view repaints once afterwards instead.
class QuietFill
{
public:
    explicit QuietFill(QTableWidget *table)
        : m_table(table)
        , m_blocker(table->model())
    {}
    ~QuietFill()
    {
        m_blocker.unblock();
        m_table->viewport()->update();
    }

private:
    QTableWidget *m_table;
    QSignalBlocker m_blocker;
};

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
    // 800 where the window has the room; on a narrow screen the last column gives way.
    u->setMinimumWidth(700);
    u->setMaximumWidth(800);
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
    m_position = CrossRefPositionFormat();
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
    const insModule *ins = insModule::instance();
    // A large program's uses are millions of cells: the running work (an import, a
    // compile) stays responsive while they are made. The rows come a piece at a time,
    // each with its cells: adding millions at once is a long pause of its own.
    constexpr int kPiece = 8192;
    for (int from = 0; from < entries.size(); from += kPiece) {
        const int to = std::min<int>(from + kPiece, entries.size());
        const int first = m_usageTable->rowCount();
        m_usageTable->setRowCount(first + to - from);
        QuietFill quiet(m_usageTable);
        for (int i = from; i < to; ++i) {
            tv::GuiWorkProgress::keepResponsive();
            const CrossRefEntry &e = entries.at(i);
            QString context = e.instruction;
            if (context.isEmpty() && ins)
                if (const instructionDefinition *d = ins->definitionByType(e.typeCode))
                    context = d->mnemonic();
            m_uses.push_back({e.operand, blockName, context, &m_position, e.row, e.column, network,
                              networkBased});
            m_rows.push_back({&m_uses.back(), int(m_uses.size()) - 1});
            for (int c = 0; c < 4; ++c)
                m_usageTable->setItem(first + i - from, c, new UseItem(&m_rows.back(), c));
        }
    }
    m_usage.updateUsageLists(blockName, entries, networkBased, network);
}

CrossRefView::~CrossRefView()
{
    // The cells point into the uses: they go first.
    m_usageTable->clearContents();
}

void CrossRefView::clear()
{
    for (QTableWidget *t : {m_usageTable, m_byteUsageTable, m_bitUsageTable}) {
        t->clearContents();
        t->setRowCount(0);
    }
    m_rows.clear();
    m_uses.clear();
    m_nameIds.clear();
    m_elementNames.clear();
    m_usage.clear();
}

void CrossRefView::drawGrid(QTableWidget *table, const UsageGrid &grid)
{
    // Drawn afresh from the lists: a mark of a number no block uses any more goes.
    table->clearContents();
    table->setRowCount(grid.labels.size());
    QuietFill quiet(table);
    for (int r = 0; r < grid.labels.size(); ++r)
        table->setItem(r, 0, new GridItem(grid.labels.at(r), false));
    // Three kinds of mark: their texts are shared, not made anew for every cell.
    const QString texts[3] = {QStringLiteral("W"), QStringLiteral("D"), QStringLiteral("b")};
    for (const UsageGrid::Mark &m : grid.marks) {
        const QString text = m.text == 'W'   ? texts[0]
                             : m.text == 'D' ? texts[1]
                             : m.text == 'b' ? texts[2]
                                             : QString(QLatin1Char(m.text));
        table->setItem(m.row, m.column, new GridItem(text, true));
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
        rowsFromCells();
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
    const int n = int(m_rows.size());
    if (n < 2)
        return;
    if (compare == compareElementNames && keyColumn == 0) {
        // Each use's name is read once, in the order the uses were fed (their texts lie
        // scattered over the heap; read row by row after a sort they cost a cache miss
        // each); a sort then reads only the compact ids.
        m_nameIds.reserve(int(m_uses.size()));
        for (int i = m_nameIds.size(); i < int(m_uses.size()); ++i)
            m_nameIds << m_elementNames.idOf(m_uses[i].element);
        QVector<int> ids(n);
        for (int r = 0; r < n; ++r)
            ids[r] = m_nameIds.at(m_rows[r].index);
        placeRows(crossRefSortOrder(ids, m_elementNames, descending));
        return;
    }
    QStringList keys;
    keys.reserve(n);
    for (int r = 0; r < n; ++r)
        keys << useText(*m_rows[r].use, keyColumn);
    placeRows(crossRefSortOrder(keys, compare, descending));
}

void CrossRefView::placeRows(QVector<int> order)
{
    // The cells stay where they are: their rows are pointed at the uses that sort to them,
    // which costs a few bytes a row where moving the cells cost the model's bookkeeping
    // twice a cell. The rows are permuted in place, cycle by cycle (a copy of them would
    // be fresh memory, first touched at each sort); a row whose place is filled has its
    // order entry set to -1.
    for (int start = 0; start < order.size(); ++start) {
        if (order.at(start) < 0)
            continue;
        const Row first = m_rows[start];
        int r = start;
        while (order.at(r) != start) {
            const int from = order.at(r);
            m_rows[r] = m_rows[from];
            order[r] = -1;
            r = from;
        }
        m_rows[r] = first;
        order[r] = -1;
    }
    m_usageTable->viewport()->update();
}

void CrossRefView::rowsFromCells()
{
    // The table's own sort moved the cells with their rows: the rows are put back in
    // table order and the cells pointed at their row again.
    const int n = m_usageTable->rowCount();
    const int columns = m_usageTable->columnCount();
    std::vector<Row> shown(n);
    for (int r = 0; r < n; ++r)
        // only addBlockReferences fills this table, every cell of a row showing one use
        shown[r] = *static_cast<const UseItem *>(m_usageTable->item(r, 0))->row();
    for (int r = 0; r < n; ++r) {
        m_rows[r] = shown[r];
        for (int c = 0; c < columns; ++c)
            static_cast<UseItem *>(m_usageTable->item(r, c))->setRow(&m_rows[r]);
    }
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
