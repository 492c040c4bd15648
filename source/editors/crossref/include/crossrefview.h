#pragma once

#include "crossrefusage.h"
#include "wndtype.h"

#include <QWidget>

#include <deque>
#include <functional>

class QTabWidget;
class QTableView;
class QTableWidget;

// The three tabs of the cross-reference window: "Soft components", one row per use,
// and the "Byte Usage" and "Bit Usage" grids of ten addresses a row drawn from the
// usage lists when their tab is shown.
class CrossRefView : public QWidget
{
    Q_OBJECT
public:
    // The jump data every cell of a usage row carries.
    enum Role { BlockRole = Qt::UserRole, RowRole, ColumnRole, NetworkRole };

    // One use as the four cells of its row show it.
    struct Use
    {
        // The device; a use written through a symbol also keeps the symbol, shown beside it.
        QString element;
        QString symbol;
        QString block;
        QString context;
        const CrossRefPositionFormat *position;
        int row;
        int column;
        int network;
        bool networkBased;
        bool shownFromOne;
        // What the usage lists file the use by, kept for filing it again.
        int typeCode;
        int operandKind;
        int deviceCount;
    };

    // A row of the usage table: the use it shows and that use's place among the uses.
    // A sort rewrites these and leaves the uses alone.
    struct Row
    {
        const Use *use;
        int index;
    };

    explicit CrossRefView(QWidget *parent = nullptr);
    ~CrossRefView() override;

    QTabWidget *tabs() const { return m_tabs; }
    QTableView *usageTable() const { return m_usageTable; }
    QTableWidget *byteUsageTable() const { return m_byteUsageTable; }
    QTableWidget *bitUsageTable() const { return m_bitUsageTable; }
    const CrossRefUsage &usage() const { return m_usage; }

    // Appends one row per use and files the uses into the usage lists (in place of what
    // the block, or its network when networkBased, filed before); a use written as a
    // symbol is listed and filed under its device, the symbol beside it.
    void addBlockReferences(const QString &blockName, const QList<CrossRefEntry> &entries,
                            bool networkBased, int network);
    // The same in place of the rows the block (its network when networkBased) had: what
    // a program feeds when it is converted again.
    void setBlockReferences(const QString &blockName, const QList<CrossRefEntry> &entries,
                            bool networkBased, int network);
    // A program removed: its rows and its marks go.
    void removeBlock(const QString &blockName);
    // A program renamed: its rows and records take the new name.
    void renameBlock(const QString &oldName, const QString &newName);
    // A symbol renamed in the programs (or, cleared, replaced by its address): the uses
    // written through it are written through the new text. resolveNames lists them anew.
    void renameOperand(const QString &oldText, const QString &newText);
    // The symbol tables changed: every use reads the device its written name stands for
    // again, and the usage lists are filed anew from the uses.
    void resolveNames();
    void clear();
    void refreshUsageTab();
    void refreshByteUsage();
    void refreshBitUsage();
    void retranslate();

    // Find in the usage table: findType 1 the Element Name column, 2 Context, any other
    // Program Block.
    void find(const QString &text, int findType, bool down, bool wrap, bool &found);
    void findAll(const QString &text, int findType, const QString &windowName,
                 QList<FIND_RESULT> &hits) const;
    void gotoPos(int row, int column);
    void gotoIndex(int row, int column);
    void toStartPosRow();
    void toEndPosRow();
    void toStartPosAll();
    void toEndPosAll();

    void sortByElementAscending();
    void sortByElementDescending();
    void sortByPositionAscending();
    void sortByPositionDescending();

signals:
    // A double click on a use: its block, row, column and network.
    void useActivated(const QString &block, int row, int column, int network);
    void currentCellChanged(int row, int column);

public slots:
    void onTabChanged(int index);
    void onTableHorHeadClicked(int index);
    void tableDoubleClick(int row, int column);

private:
    void sortUsageRows(int keyColumn, int (*compare)(const QString &, const QString &),
                       bool descending);
    void placeRows(QVector<int> order);
    void permuteRows(QVector<int> order);
    void drawGrid(QTableWidget *table, const UsageGrid &grid);
    QTableView *currentTable() const;
    static int findColumn(int findType);
    // Takes the rows of the block's uses (of one network when networkBased) out.
    void removeUses(const QString &blockName, bool networkBased, int network);
    void feedUses(const QString &blockName, const QList<CrossRefEntry> &entries, bool networkBased,
                  int network);
    void resolveUses();
    // Runs a change of the uses; a resolveNames asked for meanwhile runs after it.
    void whileBusy(const std::function<void()> &work);

    class UsageModel;

    QTabWidget *m_tabs = nullptr;
    QTableView *m_usageTable = nullptr;
    UsageModel *m_model = nullptr;
    QTableWidget *m_byteUsageTable = nullptr;
    QTableWidget *m_bitUsageTable = nullptr;
    CrossRefUsage m_usage;
    // Uses are being fed or read again (events pass meanwhile), and a change of the symbols
    // waits for the end of it.
    bool m_busy = false;
    bool m_resolveWaiting = false;
    // The uses the usage table shows, kept in place while it grows (the rows point into
    // it); emptied with the table.
    std::deque<Use> m_uses;
    // The table's rows in their order, read in place by its model: a deque grows without
    // copying what it holds.
    std::deque<Row> m_rows;
    // The element names of the uses and each use's name id, in the uses' order: filled
    // at an element sort for the uses fed since the last one.
    ElementNameTable m_elementNames;
    QVector<int> m_nameIds;
    CrossRefPositionFormat m_position;
    int m_lastSortColumn = -1;
    bool m_elementSortDescendingNext = true;
    bool m_positionSortDescendingNext = true;
};
