#pragma once

#include "networkconversion.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>
#include <memory>

// One filed use of a device number.
struct UsageRecord
{
    QString letter;
    QString block;
    int number = 0;
    int sizeCode = 0;
    int network = -1;
    int count = 1;
};

// Files record into a list ordered by number that holds one record per number: the
// record already there for that number stays. Returns the record held for the number.
UsageRecord *insertUsageRecord(QList<UsageRecord> &list, const UsageRecord &record);
// The same with one record per number and block (and network): a number two blocks use
// stays filed while either still uses it.
UsageRecord *insertBlockUsageRecord(QList<UsageRecord> &list, const UsageRecord &record);

// The usage lists the Byte Usage and Bit Usage grids are drawn from, one per device
// letter, and their change flags. Core only: the window draws the grids.
class CrossRefUsage
{
public:
    enum List { X, Y, S, M, SMLow, SMHigh, C, T, D, SDLow, SDHigh, R, V, Z, ListCount };

    // A block's uses replace what the block filed before (a network's uses only that
    // network's, when networkBased).
    void updateUsageLists(const QString &block, const QList<CrossRefEntry> &entries,
                          bool networkBased, int network);
    // Empties every list; the flags keep their values.
    void clear();
    // The block's records under its new name.
    void renameBlock(const QString &oldName, const QString &newName);

    const QList<UsageRecord> &list(List which) const { return m_lists[which]; }
    static bool isByteList(List which) { return which >= D; }

    bool byteUsageChanged = false;
    bool bitUsageChanged = false;

private:
    void file(List which, const QString &letter, int number, const QString &block, int sizeCode,
              int network, int count);
    void fileEntry(const CrossRefEntry &entry, const QString &block, int network);
    void markChanged(List which);

    std::array<QList<UsageRecord>, ListCount> m_lists;
    // The blocks that filed records since the last clear: a block fed for the first time
    // has nothing to take out of the lists.
    QSet<QString> m_filedBlocks;
};

// One grid of ten addresses a row: the row labels and the marks by row and column
// (column 1 holds digit 9, column 10 digit 0).
struct UsageGrid
{
    struct Mark
    {
        int row;
        int column;
        char text; // 'W', 'D' or 'b'
    };
    QStringList labels;
    QList<Mark> marks;
};

// The Byte Usage grid: D, SD low, SD high and R, then the V and Z rows.
UsageGrid byteUsageGrid(const CrossRefUsage &usage);
// The Bit Usage grid: X, Y, S, M, SM low, SM high, C and T.
UsageGrid bitUsageGrid(const CrossRefUsage &usage);

// The usage table's Position text: "Row:3  Column:5", "Network:2  Row:3  Column:5".
QString crossRefPositionText(int row, int column, bool networkBased, int network);

// The same texts for many uses: the translated words are looked up once.
class CrossRefPositionFormat
{
public:
    CrossRefPositionFormat();
    QString text(int row, int column, bool networkBased, int network) const;

private:
    QString m_row;
    QString m_column;
    QString m_network;
};

// The element sort's order of two operand texts: 1 when a sorts after b, -1 before,
// 0 equal.
int compareElementNames(const QString &a, const QString &b);
// The position sort's order of two Position texts.
int comparePositions(const QString &a, const QString &b);

// The order of the rows whose keys are given, ascending by compare or descending: the
// row indices in their new order. Rows with equal keys keep their order. A merge sort:
// the table's rows are often in order already, which would make a quicksort on the first
// key quadratic.
QVector<int> crossRefSortOrder(const QStringList &keys,
                               int (*compare)(const QString &, const QString &), bool descending);

// The distinct element names of a set of uses, each taken apart once when first met: an
// element sort then reads a small id per use, not the use's text.
class ElementNameTable
{
public:
    ElementNameTable();
    ~ElementNameTable();
    ElementNameTable(const ElementNameTable &) = delete;
    ElementNameTable &operator=(const ElementNameTable &) = delete;

    // The name's id, a new one when the name is new.
    int idOf(const QString &name);
    void clear();
    // The place of every id in the element order, from 0 up to last; names that compare
    // equal share a place.
    QVector<int> places(int &last) const;

private:
    struct Names;
    std::unique_ptr<Names> d;
};

// The element order of the rows whose names have the given ids, ascending or descending:
// the row indices in their new order. Rows with equal names keep their order.
QVector<int> crossRefSortOrder(const QVector<int> &nameIds, const ElementNameTable &names,
                               bool descending);
