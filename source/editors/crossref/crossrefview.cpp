#include "crossrefview.h"

#include "globalstate.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "waitprogress.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>
#include <utility>

namespace {

const char kTableStyle[] =
    "QTableView{border-top: 1px solid #828790; border-left: 1px solid transparent;"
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
    case 0:
        return use.symbol.isEmpty()
                   ? use.element
                   : use.element + QStringLiteral(" (") + use.symbol + QLatin1Char(')');
    case 1: return use.block;
    case 2: return use.context;
    default: {
        const int shift = use.shownFromOne ? 1 : 0;
        return use.position->text(use.row + shift, use.column + shift, use.networkBased,
                                  use.network);
    }
    }
}

// Whether a find of the column matches the use: the device or the symbol of an element.
bool useMatches(const CrossRefView::Use &use, int column, const QString &upper)
{
    if (column == 0 && !use.symbol.isEmpty() &&
        (use.element.toUpper() == upper || use.symbol.toUpper() == upper))
        return true;
    return useText(use, column).toUpper() == upper;
}

// A text that may be a symbol: not a device or constant form, which is one or two
// letters and then a digit, a sign or a point.
bool mayBeSymbol(const QString &operand)
{
    if (operand.isEmpty() || !(operand.at(0).isLetter() || operand.at(0) == QLatin1Char('_')))
        return false;
    int letters = 1;
    if (operand.size() > 1 && operand.at(1).isLetter())
        letters = 2;
    if (letters >= operand.size())
        return true;
    const QChar next = operand.at(letters);
    return !(next.isDigit() || next == QLatin1Char('-') || next == QLatin1Char('.'));
}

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

void setCurrentCell(QTableView *table, int row, int column)
{
    table->setCurrentIndex(table->model()->index(row, column));
}

int rowCount(const QTableView *table)
{
    return table->model()->rowCount();
}

int currentRow(const QTableView *table)
{
    return table->currentIndex().row();
}

} // namespace

// The usage table's content, read from the view's rows: a large project has millions of
// uses, and an object per cell cost hundreds of bytes each.
class CrossRefView::UsageModel : public QAbstractTableModel
{
public:
    explicit UsageModel(CrossRefView *view)
        : QAbstractTableModel(view)
        , m_view(view)
    {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_view->m_rows.size());
    }

    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : 4;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        const Use &use = *m_view->m_rows[size_t(index.row())].use;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return useText(use, index.column());
        case BlockRole: return use.block;
        case RowRole: return use.row;
        case ColumnRole: return use.column;
        case NetworkRole: return use.network;
        default: return QVariant();
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal)
            return (role == Qt::DisplayRole || role == Qt::EditRole) && section >= 0 &&
                           section < m_labels.size()
                       ? QVariant(m_labels.at(section))
                       : QVariant();
        // Row numbers, on the left of their header as a table widget's are.
        if (role == Qt::DisplayRole)
            return section + 1;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignVCenter);
        return QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    // A stable sort by the column's text; the current cell and the selection move with
    // their rows.
    void sort(int column, Qt::SortOrder order) override
    {
        std::deque<Row> &rows = m_view->m_rows;
        const int n = int(rows.size());
        if (n < 2 || column < 0 || column >= columnCount())
            return;
        QStringList keys;
        keys.reserve(n);
        for (const Row &row : rows)
            keys << useText(*row.use, column);
        const QVector<int> sorted = crossRefSortOrder(
            keys, [](const QString &a, const QString &b) { return a.compare(b); },
            order == Qt::DescendingOrder);
        QVector<int> placeOf(n);
        for (int r = 0; r < n; ++r)
            placeOf[sorted.at(r)] = r;
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        m_view->permuteRows(sorted);
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex &i : from)
            to << index(placeOf.at(i.row()), i.column());
        changePersistentIndexList(from, to);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    void setHeaderLabels(const QStringList &labels)
    {
        m_labels = labels;
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }

    // Shows the uses stored from the first given on, in one step: the event loop runs
    // while they are stored, and a table that grows a row at a time pays for each.
    void showUsesFrom(int firstUse)
    {
        std::deque<Row> &rows = m_view->m_rows;
        const int uses = int(m_view->m_uses.size());
        if (firstUse >= uses)
            return;
        const int first = int(rows.size());
        beginInsertRows(QModelIndex(), first, first + uses - firstUse - 1);
        for (int i = firstUse; i < uses; ++i)
            rows.push_back({&m_view->m_uses[size_t(i)], i});
        endInsertRows();
    }

    // The rows show other uses: their cells are read again.
    void rowsRewritten()
    {
        if (const int n = rowCount())
            emit dataChanged(index(0, 0), index(n - 1, columnCount() - 1));
    }

    void clear()
    {
        beginResetModel();
        m_view->m_rows.clear();
        m_view->m_uses.clear();
        endResetModel();
    }

    // The rows change as a whole (uses taken out): the view reads them again.
    void beginRewrite() { beginResetModel(); }
    void endRewrite() { endResetModel(); }

private:
    CrossRefView *m_view;
    QStringList m_labels;
};

CrossRefView::CrossRefView(QWidget *parent)
    : QWidget(parent)
{
    setStyleSheet(QLatin1String(kTableStyle));
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setAutoFillBackground(true);
    m_tabs->tabBar()->setStyleSheet(tabBarStyle(200, 24));
    layout->addWidget(m_tabs);

    m_usageTable = new QTableView(this);
    m_model = new UsageModel(this);
    QTableView *u = m_usageTable;
    u->setModel(m_model);
    u->setSelectionBehavior(QAbstractItemView::SelectItems);
    u->setSelectionMode(QAbstractItemView::SingleSelection);
    u->setEditTriggers(QAbstractItemView::NoEditTriggers);
    u->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    u->setSortingEnabled(false);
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
    connect(u, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { tableDoubleClick(index.row(), index.column()); });
    connect(h, &QHeaderView::sectionClicked, this, &CrossRefView::onTableHorHeadClicked);

    m_byteUsageTable = new QTableWidget(this);
    m_bitUsageTable = new QTableWidget(this);
    setUpGrid(m_byteUsageTable, QObject::tr("BYTE"));
    setUpGrid(m_bitUsageTable, QObject::tr("BIT"));
    for (QTableWidget *t : {m_byteUsageTable, m_bitUsageTable})
        connect(t, &QTableWidget::currentCellChanged, this,
                [this](int row, int column) { emit currentCellChanged(row, column); });
    connect(u->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                // a header click blocks the table's signals while it sorts
                if (!m_usageTable->signalsBlocked())
                    emit currentCellChanged(current.row(), current.column());
            });

    m_tabs->addTab(m_usageTable, QString());
    m_tabs->addTab(m_byteUsageTable, QString());
    m_tabs->addTab(m_bitUsageTable, QString());
    retranslate();
    connect(m_tabs, &QTabWidget::currentChanged, this, &CrossRefView::onTabChanged);
}

void CrossRefView::retranslate()
{
    m_position = CrossRefPositionFormat();
    m_model->setHeaderLabels({QObject::tr("Element Name"), QObject::tr("Program Block"),
                              QObject::tr("Context"), QObject::tr("Position")});
    m_tabs->setTabText(0, QObject::tr("Soft components"));
    m_tabs->setTabText(1, QObject::tr("Byte Usage"));
    m_tabs->setTabText(2, QObject::tr("Bit Usage"));
    // The grids' title columns are words of the interface as well.
    if (QTableWidgetItem *title = m_byteUsageTable->horizontalHeaderItem(0))
        title->setText(QObject::tr("BYTE"));
    if (QTableWidgetItem *title = m_bitUsageTable->horizontalHeaderItem(0))
        title->setText(QObject::tr("BIT"));
}

void CrossRefView::addBlockReferences(const QString &blockName, const QList<CrossRefEntry> &entries,
                                      bool networkBased, int network)
{
    whileBusy([&] { feedUses(blockName, entries, networkBased, network); });
}

void CrossRefView::whileBusy(const std::function<void()> &work)
{
    // The work lets events through: a change of the symbols met meanwhile is followed
    // when it is done.
    const bool outer = !m_busy;
    m_busy = true;
    work();
    if (!outer)
        return;
    m_busy = false;
    if (m_resolveWaiting)
        resolveNames();
}

void CrossRefView::feedUses(const QString &blockName, const QList<CrossRefEntry> &entries,
                            bool networkBased, int network)
{
    const insModule *ins = insModule::instance();
    // A use written as a symbol is the use of its device: listed and filed under it.
    QList<CrossRefEntry> devices;
    QStringList symbols;
    for (int i = 0; i < entries.size(); ++i) {
        const QString &operand = entries.at(i).operand;
        const QString address = mayBeSymbol(operand) ? symbolToAddress(operand) : QString();
        if (address.isEmpty())
            continue;
        if (devices.isEmpty()) {
            devices = entries;
            symbols = QVector<QString>(entries.size()).toList();
        }
        devices[i].operand = address;
        symbols[i] = operand;
    }
    const QList<CrossRefEntry> &uses = devices.isEmpty() ? entries : devices;
    // A large program has millions of uses: the running work (an import, a compile)
    // stays responsive while they are stored, and the table shows them a piece at a time.
    constexpr int kPiece = 8192;
    for (int from = 0; from < uses.size(); from += kPiece) {
        const int to = std::min<int>(from + kPiece, uses.size());
        const int firstUse = int(m_uses.size());
        for (int i = from; i < to; ++i) {
            tv::GuiWorkProgress::keepResponsive();
            const CrossRefEntry &e = uses.at(i);
            QString context = e.instruction;
            if (context.isEmpty() && ins)
                if (const instructionDefinition *d = ins->definitionByType(e.typeCode))
                    context = d->mnemonic();
            m_uses.push_back({e.operand, symbols.value(i), blockName, context, &m_position, e.row,
                              e.column, network, networkBased, e.shownFromOne, e.typeCode,
                              e.operandKind, e.deviceCount});
        }
        // Each time the row header's store doubles it is copied whole (70 ms at two
        // million rows): the loop runs just before, so that the pause is that copy alone.
        tv::GuiWorkProgress::keepResponsiveNow();
        m_model->showUsesFrom(firstUse);
    }
    m_usage.updateUsageLists(blockName, uses, networkBased, network);
}

void CrossRefView::setBlockReferences(const QString &blockName, const QList<CrossRefEntry> &entries,
                                      bool networkBased, int network)
{
    whileBusy([&] {
        removeUses(blockName, networkBased, network);
        addBlockReferences(blockName, entries, networkBased, network);
    });
}

void CrossRefView::removeUses(const QString &blockName, bool networkBased, int network)
{
    const auto gone = [&](const Use &u) {
        return u.block == blockName && (!networkBased || u.network == network);
    };
    if (std::none_of(m_uses.begin(), m_uses.end(), gone))
        return;
    // The uses kept, in their order, and the rows in theirs; the name ids of the uses
    // an element sort read follow their uses.
    std::deque<Use> kept;
    std::vector<int> newIndex(m_uses.size(), -1);
    QVector<int> nameIds;
    for (size_t i = 0; i < m_uses.size(); ++i) {
        if (gone(m_uses[i]))
            continue;
        newIndex[i] = int(kept.size());
        if (int(i) < m_nameIds.size())
            nameIds << m_nameIds.at(int(i));
        kept.push_back(std::move(m_uses[i]));
    }
    m_model->beginRewrite();
    std::deque<Row> rows;
    for (const Row &r : m_rows)
        if (const int at = newIndex[size_t(r.index)]; at >= 0)
            rows.push_back({&kept[size_t(at)], at});
    m_uses = std::move(kept);
    m_rows = std::move(rows);
    m_nameIds = nameIds;
    m_model->endRewrite();
}

void CrossRefView::removeBlock(const QString &blockName)
{
    whileBusy([&] {
        removeUses(blockName, false, -1);
        m_usage.updateUsageLists(blockName, {}, false, -1);
    });
}

void CrossRefView::renameBlock(const QString &oldName, const QString &newName)
{
    if (oldName == newName)
        return;
    whileBusy([&] {
        // A program of the new name that is no more gives way first.
        removeUses(newName, false, -1);
        m_usage.updateUsageLists(newName, {}, false, -1);
        for (Use &u : m_uses)
            if (u.block == oldName)
                u.block = newName;
        m_model->rowsRewritten();
        m_usage.renameBlock(oldName, newName);
    });
}

void CrossRefView::renameOperand(const QString &oldText, const QString &newText)
{
    if (oldText.isEmpty() || newText.isEmpty())
        return;
    // The programs match a symbol ignoring case; so do their uses here.
    for (Use &u : m_uses) {
        QString &written = u.symbol.isEmpty() ? u.element : u.symbol;
        if (written.compare(oldText, Qt::CaseInsensitive) == 0)
            written = newText;
    }
}

void CrossRefView::resolveNames()
{
    if (m_busy) {
        m_resolveWaiting = true;
        return;
    }
    m_resolveWaiting = false;
    whileBusy([this] { resolveUses(); });
}

void CrossRefView::resolveUses()
{
    bool changed = false;
    for (size_t i = 0; i < m_uses.size(); ++i) {
        Use &u = m_uses[i];
        const QString written = u.symbol.isEmpty() ? u.element : u.symbol;
        const QString address = mayBeSymbol(written) ? symbolToAddress(written) : QString();
        const QString element = address.isEmpty() ? written : address;
        const QString symbol = address.isEmpty() ? QString() : written;
        if (element == u.element && symbol == u.symbol)
            continue;
        changed = true;
        u.element = element;
        u.symbol = symbol;
        if (int(i) < m_nameIds.size())
            m_nameIds[int(i)] = m_elementNames.idOf(element);
    }
    if (!changed)
        return;
    m_model->rowsRewritten();
    // The lists again from the uses, one feed per block and network as the editors feed.
    struct Feed
    {
        QString block;
        bool networkBased;
        int network;
        QList<CrossRefEntry> entries;
    };
    std::vector<Feed> feeds;
    QHash<QString, size_t> feedOf;
    for (const Use &u : m_uses) {
        const QString key = u.block + QLatin1Char('\n') + QString::number(u.networkBased) +
                            QLatin1Char('\n') + QString::number(u.network);
        auto at = feedOf.find(key);
        if (at == feedOf.end()) {
            at = feedOf.insert(key, feeds.size());
            feeds.push_back({u.block, u.networkBased, u.network, {}});
        }
        CrossRefEntry e;
        e.operand = u.element;
        e.typeCode = u.typeCode;
        e.operandKind = u.operandKind;
        e.deviceCount = u.deviceCount;
        feeds[*at].entries << e;
    }
    m_usage.clear();
    for (const Feed &f : feeds)
        m_usage.updateUsageLists(f.block, f.entries, f.networkBased, f.network);
    // Marks that no use files any more go too.
    m_usage.byteUsageChanged = true;
    m_usage.bitUsageChanged = true;
    refreshUsageTab();
}

CrossRefView::~CrossRefView()
{
    // The model reads the rows: it goes first.
    delete m_model;
}

void CrossRefView::clear()
{
    for (QTableWidget *t : {m_byteUsageTable, m_bitUsageTable}) {
        t->clearContents();
        t->setRowCount(0);
    }
    m_model->clear();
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
    const QModelIndex cell = m_model->index(row, column);
    if (!cell.isValid())
        return;
    emit useActivated(cell.data(BlockRole).toString(), cell.data(RowRole).toInt(),
                      cell.data(ColumnRole).toInt(), cell.data(NetworkRole).toInt());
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
    // The current cell stays on its row, which now shows another use.
    permuteRows(std::move(order));
    m_model->rowsRewritten();
}

void CrossRefView::permuteRows(QVector<int> order)
{
    // In place, cycle by cycle (a copy of the rows would be fresh memory, first touched
    // at each sort); a row whose place is filled has its order entry set to -1.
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
}

// ---- find and cursor

int CrossRefView::findColumn(int findType)
{
    return findType == 1 ? 0 : findType == 2 ? 2 : 1;
}

void CrossRefView::find(const QString &text, int findType, bool down, bool wrap, bool &found)
{
    found = false;
    const int n = int(m_rows.size());
    if (n == 0)
        return;
    const int column = findColumn(findType);
    const QString wanted = text.toUpper();
    const int cr = m_usageTable->currentIndex().row();
    const int cc = m_usageTable->currentIndex().column();
    const auto matches = [&](int r) {
        if (r < 0 || r >= n)
            return false;
        return useMatches(*m_rows[size_t(r)].use, column, wanted);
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
            setCurrentCell(m_usageTable, r, column);
            found = true;
            return;
        }
}

void CrossRefView::findAll(const QString &text, int findType, const QString &windowName,
                           QList<FIND_RESULT> &hits) const
{
    const int column = findColumn(findType);
    // Compared as Find next compares: a quoted text the dialog kept in its case matches.
    const QString wanted = text.toUpper();
    for (int r = 0; r < int(m_rows.size()); ++r) {
        if (!useMatches(*m_rows[size_t(r)].use, column, wanted))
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
    setCurrentCell(m_usageTable, row, column);
}

void CrossRefView::gotoIndex(int row, int column)
{
    // A position past the last row or column names no cell: the current one stays, as in
    // the other tables, instead of the table losing its current cell.
    if (row < 0 || row >= m_model->rowCount())
        row = m_usageTable->currentIndex().row();
    if (column < 0 || column >= m_model->columnCount())
        column = m_usageTable->currentIndex().column();
    gotoPos(row, column);
}

QTableView *CrossRefView::currentTable() const
{
    switch (m_tabs->currentIndex()) {
    case 1: return m_byteUsageTable;
    case 2: return m_bitUsageTable;
    default: return m_usageTable;
    }
}

void CrossRefView::toStartPosRow()
{
    QTableView *t = currentTable();
    if (t == m_usageTable) {
        setCurrentCell(t, currentRow(t), 0);
        return;
    }
    t->clearSelection();
    setCurrentCell(t, 0, 0);
}

void CrossRefView::toEndPosRow()
{
    QTableView *t = currentTable();
    if (t == m_usageTable) {
        setCurrentCell(t, currentRow(t), t->model()->columnCount() - 1);
        return;
    }
    t->clearSelection();
    setCurrentCell(t, rowCount(t) - 1, 0);
}

void CrossRefView::toStartPosAll()
{
    QTableView *t = currentTable();
    t->clearSelection();
    setCurrentCell(t, 0, 0);
}

void CrossRefView::toEndPosAll()
{
    QTableView *t = currentTable();
    t->clearSelection();
    setCurrentCell(t, rowCount(t) - 1, 0);
}
