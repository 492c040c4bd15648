// The usage lists of the cross-reference window, the grids drawn from them and the
// orders of its own sorts.
#include "crossrefusage.h"

#include "waitprogress.h"

#include <QHash>

#include <QObject>
#include <QVarLengthArray>
#include <QVector>

#include <cstring>

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// Whether the text holds one of the letters (a sort compares millions of pairs: no
// regular expression here).
bool containsAny(const QString &text, const char *letters)
{
    // Code 0 has to be ruled out, because strchr also finds the terminator of letters and would
    // report a match. The limit of 128 keeps a wider character from being cut down to one of the
    // letters by the cast.
    for (const QChar c : text)
        if (c.unicode() != 0 && c.unicode() < 128 && std::strchr(letters, char(c.unicode())))
            return true;
    return false;
}

} // namespace

// Gives the record that already has this number, left as it is, or else the newly inserted copy.
// The pointer leads into the list, so it lasts no longer than that record does.
UsageRecord *insertUsageRecord(QList<UsageRecord> &list, const UsageRecord &record)
{
    // The list is ordered by number, so the place is found by halving, not by walking.
    auto at = std::lower_bound(list.begin(), list.end(), record.number,
                               [](const UsageRecord &r, int n) { return r.number < n; });
    if (at != list.end() && at->number == record.number)
        return &*at;
    // The place is kept as an index because the insertion may make the iterator invalid.
    const int index = int(at - list.begin());
    list.insert(index, record);
    return &list[index];
}

// Here a record is told apart by number, block and network together, so several may share a
// number. If one with all three is present it is returned unchanged, and the size and count of the
// new record are not taken over.
UsageRecord *insertBlockUsageRecord(QList<UsageRecord> &list, const UsageRecord &record)
{
    auto at = std::lower_bound(list.begin(), list.end(), record.number,
                               [](const UsageRecord &r, int n) { return r.number < n; });
    // The walk stops behind the last record of this number. A new one is inserted there, which
    // keeps the list ordered by number and equal numbers in the order of their filing.
    for (; at != list.end() && at->number == record.number; ++at)
        if (at->block == record.block && at->network == record.network)
            return &*at;
    const int index = int(at - list.begin());
    list.insert(index, record);
    return &list[index];
}

void CrossRefUsage::renameBlock(const QString &oldName, const QString &newName)
{
    // A name that is not in the set has no records, so the walk through all the lists is saved.
    // The change flags stay as they are, since the grids take nothing from a record's block.
    if (!m_filedBlocks.remove(oldName))
        return;
    m_filedBlocks.insert(newName);
    for (QList<UsageRecord> &l : m_lists)
        for (UsageRecord &r : l)
            if (r.block == oldName)
                r.block = newName;
}

void CrossRefUsage::markChanged(List which)
{
    if (isByteList(which))
        byteUsageChanged = true;
    else
        bitUsageChanged = true;
}

void CrossRefUsage::clear()
{
    for (QList<UsageRecord> &l : m_lists)
        l.clear();
    // The set says which blocks may have records, so it is emptied together with the lists.
    m_filedBlocks.clear();
}

void CrossRefUsage::file(List which, const QString &letter, int number, const QString &block,
                         int sizeCode, int network, int count)
{
    UsageRecord r;
    r.letter = letter;
    r.block = block;
    r.number = number;
    r.sizeCode = sizeCode;
    r.network = network;
    r.count = count;
    insertBlockUsageRecord(m_lists[which], r);
    markChanged(which);
}

// Replaces what a block has filed: its old records go first, all of them or those of one network
// when networkBased is set, then the new entries are filed. With no entries the call just removes.
void CrossRefUsage::updateUsageLists(const QString &block, const QList<CrossRefEntry> &entries,
                                     bool networkBased, int network)
{
    // A block that was never filed skips the removal in every list. A block stays in the set even
    // after its last record is gone, which costs a walk but loses nothing.
    for (int i = 0; i < ListCount && m_filedBlocks.contains(block); ++i) {
        QList<UsageRecord> &l = m_lists[i];
        // remove_if keeps the remaining records in their order, which the binary search of the
        // next insertion depends on.
        const auto gone = std::remove_if(l.begin(), l.end(), [&](const UsageRecord &r) {
            tv::GuiWorkProgress::keepResponsive();
            return r.block == block && (!networkBased || r.network == network);
        });
        // A list that lost nothing does not raise its change flag here.
        if (gone == l.end())
            continue;
        l.erase(gone, l.end());
        markChanged(List(i));
    }
    // Without this the next update would skip the removal and leave stale records, and renameBlock
    // would return early.
    if (!entries.isEmpty())
        m_filedBlocks.insert(block);
    for (const CrossRefEntry &e : entries) {
        tv::GuiWorkProgress::keepResponsive();
        fileEntry(e, block, network);
    }
}

// Files one operand under its device and, if it is indexed, under the index register too. D100V2
// files V 2 first, is cut to D100 and then files D 100, both with the size and count of the entry.
void CrossRefUsage::fileEntry(const CrossRefEntry &entry, const QString &block, int network)
{
    QString name = entry.operand;
    const int size = entry.operandKind;
    const int count = entry.deviceCount;
    // A leading V or Z is the device itself, not an index on another one; the prefix table below
    // files it.
    const bool indexable = !name.startsWith(QLatin1Char('V')) && !name.startsWith(QLatin1Char('Z'));
    for (const char index : {'V', 'Z'}) {
        const int at = indexable ? name.indexOf(QLatin1Char(index)) : -1;
        if (at < 0)
            continue;
        file(index == 'V' ? V : Z, QString(QLatin1Char(index)), name.mid(at + 1).toInt(), block,
             size, network, count);
        name.truncate(at);
        break;
    }
    // A subroutine label reads like an S device; it files nothing.
    if (name.startsWith(QLatin1String("SBR_")))
        return;

    struct Prefix
    {
        const char *text;
        List list;
    };
    static const Prefix prefixes[] = {{"X", X}, {"Y", Y}, {"S", S}, {"M", M}, {"C", C},
                                      {"T", T}, {"D", D}, {"R", R}, {"V", V}, {"Z", Z}};
    // This must come before the table, where SM8000 would match the prefix S and, with M8000 not
    // readable as a number, be filed as S 0.
    if (name.startsWith(QLatin1String("SM")) || name.startsWith(QLatin1String("SD"))) {
        const bool sm = name.at(1) == QLatin1Char('M');
        const int n = name.mid(2).toInt();
        // Numbers from 8000 on have lists of their own, so 7999 goes to the low list and 8000 to
        // the high one. The grids draw the high lists with an offset of 8000 and rely on this
        // split.
        const List l = sm ? (n > 7999 ? SMHigh : SMLow) : (n > 7999 ? SDHigh : SDLow);
        file(l, name.left(2), n, block, size, network, count);
        return;
    }
    for (const Prefix &p : prefixes) {
        if (!name.startsWith(QLatin1String(p.text)))
            continue;
        const int n = name.mid(1).toInt();
        int sizeCode = size;
        // An output coil on a counter or timer: 16 bits up to number 200, 32 above.
        if ((p.list == C || p.list == T) && entry.typeCode == 20)
            sizeCode = n <= 200 ? 2 : 4;
        file(p.list, QLatin1String(p.text), n, block, sizeCode, network, count);
        return;
    }
    if (!name.startsWith(QLatin1Char('K')))
        return;
    // A digit group of bit devices, K4M0: four bits a digit from the start device.
    const QString start = name.mid(2);
    // K100 has none of these letters and is a plain constant, so no device is filed for it.
    bool known = containsAny(name, "XYSM");
    List l = M;
    QString letter;
    int first = 0;
    if (known) {
        // SM is tried before the single letters, as its S would match there too.
        if (start.startsWith(QLatin1String("SM"))) {
            first = start.mid(2).toInt();
            l = first > 7999 ? SMHigh : SMLow;
            letter = QStringLiteral("SM");
        } else if (!start.isEmpty() && QStringLiteral("SMXY").contains(start.at(0))) {
            first = start.mid(1).toInt();
            letter = start.left(1);
            l = letter == QLatin1String("S")   ? S
                : letter == QLatin1String("M") ? M
                : letter == QLatin1String("X") ? X
                                               : Y;
        } else {
            // A letter further back is not enough: the device must follow the one digit directly.
            known = false;
        }
    }
    if (!known) {
        bitUsageChanged = true;
        return;
    }
    // K4M0 gives 16 bits and files M 0 to M 15, one record for each. The group size is read from a
    // single character.
    const int bits = 4 * name.mid(1, 1).toInt();
    for (int k = 0; k < bits; ++k)
        file(l, letter, first + k, block, size, network, count);
}

// ---- grids

namespace {

// One list to draw: the text in front of its row labels and the device number that its first cell
// stands for.
struct GridList
{
    CrossRefUsage::List list;
    const char *label;
    int offset;
};

// Marks of one list in its rows: a cell of each address, so a later record sees the
// mark an earlier one left.
class GridCells
{
public:
    explicit GridCells(int rows)
        : m_cells(rows * 10, 0)
    {}
    // The address is not checked here, so callers ask holds() first.
    char &at(int address) { return m_cells[address]; }
    bool holds(int address) const { return address >= 0 && address < m_cells.size(); }
    void appendTo(UsageGrid &grid, int base) const
    {
        // Addresses run from right to left in a row: one ending in 0 lands in column 10, one
        // ending in 9 in column 1. Unmarked cells add nothing to the grid.
        for (int a = 0; a < m_cells.size(); ++a)
            if (m_cells.at(a))
                grid.marks.append({base + a / 10, 10 - a % 10, m_cells.at(a)});
    }

private:
    QVector<char> m_cells;
};

// In the byte grid a 32-bit device covers two neighbouring addresses; in the bit grid each device
// takes one cell, whatever its size.
int spanOf(const UsageRecord &r, bool byteGrid)
{
    return byteGrid && r.sizeCode == 4 ? 2 * r.count : r.count;
}

// Adds the rows of each list below those already in the grid. A list without records takes no row,
// so the base row is read from the labels drawn so far.
void drawLists(UsageGrid &grid, const CrossRefUsage &usage, const GridList *lists, int n,
               bool byteGrid)
{
    for (int i = 0; i < n; ++i) {
        const QList<UsageRecord> &records = usage.list(lists[i].list);
        if (records.isEmpty())
            continue;
        const int offset = lists[i].offset;
        int highest = 0;
        // The last address covered decides the number of rows. D100 with size code 4 and a count
        // of 3 reaches 100 + 6 - 1 = 105, which makes 11 rows, labelled D0 to D100.
        for (const UsageRecord &r : records)
            highest = std::max(highest, r.number - offset + spanOf(r, byteGrid) - 1);
        const int rows = highest / 10 + 1;
        const int base = grid.labels.size();
        for (int r = 0; r < rows; ++r)
            grid.labels << QLatin1String(lists[i].label) + QString::number(offset + 10 * r);
        GridCells cells(rows);
        for (const UsageRecord &r : records) {
            const int a0 = r.number - offset;
            for (int k = 0; k < r.count; ++k) {
                // A 16-bit mark wins over a 32-bit one in either order: D is not written over W,
                // while W below overwrites whatever is there. D10 as 32 bits and D11 as 16 bits
                // leave D at 10 and W at 11.
                if (byteGrid && r.sizeCode == 4) {
                    for (int a : {a0 + 2 * k, a0 + 2 * k + 1})
                        if (cells.holds(a) && cells.at(a) != 'W')
                            cells.at(a) = 'D';
                } else if (byteGrid) {
                    if (cells.holds(a0 + k))
                        cells.at(a0 + k) = 'W';
                } else if (cells.holds(a0 + k) && cells.at(a0 + k) != 'b') {
                    // A bit mark stays once set and replaces W or D, so a device used both as a
                    // bit and as a value shows b. Between W and D the later record wins.
                    cells.at(a0 + k) = r.sizeCode == 2 ? 'W' : r.sizeCode == 4 ? 'D' : 'b';
                }
            }
        }
        // Marks are appended after all records of the list have been seen, so each cell gives at
        // most one, with its final letter.
        cells.appendTo(grid, base);
    }
}

} // namespace

UsageGrid byteUsageGrid(const CrossRefUsage &usage)
{
    // SD is drawn in two parts, so the numbers between the low ones in use and 8000 take no rows.
    // The count passed to drawLists must match this table.
    static const GridList lists[] = {{CrossRefUsage::D, "D", 0},
                                     {CrossRefUsage::SDLow, "SD", 0},
                                     {CrossRefUsage::SDHigh, "SD", 8000},
                                     {CrossRefUsage::R, "R", 0}};
    UsageGrid grid;
    drawLists(grid, usage, lists, 4, true);
    // The index registers take one row each, whatever their numbers.
    for (const auto &[list, label, mark] : {std::make_tuple(CrossRefUsage::V, "V0", 'W'),
                                            std::make_tuple(CrossRefUsage::Z, "Z0", 'D')}) {
        const QList<UsageRecord> &records = usage.list(list);
        if (records.isEmpty())
            continue;
        const int row = grid.labels.size();
        grid.labels << QLatin1String(label);
        // One mark for each column is enough: numbers 3 and 13 share column 7. Negative numbers
        // are passed over below, since their remainder would index outside the vector.
        QVector<bool> marked(10, false);
        for (const UsageRecord &r : records)
            if (r.number >= 0 && !marked[r.number % 10]) {
                marked[r.number % 10] = true;
                grid.marks.append({row, 10 - r.number % 10, mark});
            }
    }
    return grid;
}

UsageGrid bitUsageGrid(const CrossRefUsage &usage)
{
    // As in the byte grid, the high SM numbers are a separate entry whose labels start at SM8000.
    // The count given to drawLists has to follow any change to this table.
    static const GridList lists[] = {
        {CrossRefUsage::X, "X", 0},      {CrossRefUsage::Y, "Y", 0},
        {CrossRefUsage::S, "S", 0},      {CrossRefUsage::M, "M", 0},
        {CrossRefUsage::SMLow, "SM", 0}, {CrossRefUsage::SMHigh, "SM", 8000},
        {CrossRefUsage::C, "C", 0},      {CrossRefUsage::T, "T", 0}};
    UsageGrid grid;
    drawLists(grid, usage, lists, 8, false);
    return grid;
}

// Builds a format for a single text and so looks up the translations on each call; a caller with
// many rows does better to keep one CrossRefPositionFormat.
QString crossRefPositionText(int row, int column, bool networkBased, int network)
{
    return CrossRefPositionFormat().text(row, column, networkBased, network);
}

// The translated words are fetched once and kept, so a format goes on using the language it was
// built in.
CrossRefPositionFormat::CrossRefPositionFormat()
    : m_row(QObject::tr("Row") + QLatin1Char(':'))
    , m_column(QLatin1String("  ") + QObject::tr("Column") + QLatin1Char(':'))
    , m_network(QObject::tr("Network") + QLatin1Char(':'))
{}

// Gives, untranslated, a text like "Network:3  Row:5  Column:2"; a negative column is left out.
// positionNumbers reads such texts back by their blanks and colons, so the two must change
// together.
QString CrossRefPositionFormat::text(int row, int column, bool networkBased, int network) const
{
    QString text;
    text.reserve(40);
    if (networkBased)
        text += m_network + QString::number(network) + QLatin1String("  ");
    text += m_row + QString::number(row);
    if (column >= 0)
        text += m_column + QString::number(column);
    return text;
}

// ---- sort orders

namespace crossref {

// An element name taken apart once for sorting: the letters that decide how two names
// compare and the number its digits read as, so no comparison parses text.
struct PreparedName
{
    QString name;
    QString kPrefix;
    QString suffix;
    ushort first = 0;     // the first letter of name, 0 when name is empty
    char pair = 0;        // 'M' or 'D' for SM and SD names
    bool special = false; // SM, SD and SBR_ names only compare as text with other names
    qint64 number = 0;    // SM/SD: decimal after two letters; X, Y: octal; H: hex; else decimal
    double real = 0;      // E names
};

} // namespace crossref

namespace {

using crossref::PreparedName;

// Takes the digit group off the front, then the index off the back, and reads the number from what
// is left. K4M10V2 becomes prefix K4, name M10, suffix V2 and number 10.
PreparedName prepare(const QString &text)
{
    PreparedName p{text, QString(), QString()};
    // K100 has no device letter, so it stays whole and is compared by its number.
    if (p.name.startsWith(QLatin1Char('K')) && p.name.size() > 2 && containsAny(p.name, "XYSM")) {
        p.kPrefix = p.name.left(2);
        p.name.remove(0, 2);
    }
    if (containsAny(p.name, "VZ") && !p.name.startsWith(QLatin1Char('V')) &&
        !p.name.startsWith(QLatin1Char('Z'))) {
        // The index is taken to be one letter and one digit, the last two characters.
        p.suffix = p.name.right(2);
        p.name.chop(2);
    }
    if (p.name.isEmpty())
        return p;
    p.first = p.name.at(0).unicode();
    // The number starts after two letters here; read from the second character on, it would fail
    // and give 0.
    if (p.name.startsWith(QLatin1String("SM")) || p.name.startsWith(QLatin1String("SD"))) {
        p.pair = char(p.name.at(1).unicode());
        p.special = true;
        p.number = p.name.midRef(2).toInt();
        return p;
    }
    p.special = p.name.startsWith(QLatin1String("SBR_"));
    const QStringRef tail = p.name.midRef(1);
    switch (p.first) {
    case 'X':
    // X10 counts as 8, and digits that are not octal read as 0.
    case 'Y': p.number = tail.toInt(nullptr, 8); break;
    // The 32 bits are taken as signed, so HFFFFFFFF is -1 and sorts before H0.
    case 'H': p.number = qint32(tail.toUInt(nullptr, 16)); break;
    case 'E': p.real = tail.toDouble(); break;
    default: p.number = tail.toInt(); break;
    }
    return p;
}

int compareTexts(const QString &a, const QString &b)
{
    return b < a ? 1 : (a < b ? -1 : 0);
}

template <class T>
int compareValues(T a, T b)
{
    return a > b ? 1 : (a < b ? -1 : 0);
}

} // namespace

namespace {

int comparePrepared(const PreparedName &a, const PreparedName &b);

} // namespace

// Takes both names apart on every call. For whole lists crossRefSortOrder recognises this function
// and prepares each distinct name once.
int compareElementNames(const QString &first, const QString &second)
{
    return comparePrepared(prepare(first), prepare(second));
}

namespace {

// The two names as texts. Names that differ in their first letter are told apart by it
// alone, as the texts would be (an empty name's 0 sorts first, as the empty text does);
// a sort of many names then seldom reads their scattered texts.
int compareNameTexts(const PreparedName &a, const PreparedName &b)
{
    return a.first != b.first ? compareValues(a.first, b.first) : compareTexts(a.name, b.name);
}

// Compares by number where both names are of one kind, otherwise as text. D9 comes before D10,
// which plain text would reverse. A result of 0 does not mean equal texts: M1 and M01 tie.
int comparePrepared(const PreparedName &a, const PreparedName &b)
{
    const bool same = a.first == b.first;
    int result = 0;
    if (a.pair != 0 && a.pair == b.pair) {
        result = compareValues(a.number, b.number);
    } else if (same && (a.first == 'X' || a.first == 'Y' || a.first == 'H')) {
        result = compareValues(a.number, b.number);
    } else if (same && a.first == 'E') {
        // Real numbers are settled by value and then by suffix, without looking at the digit
        // group.
        const int r = compareValues(a.real, b.real);
        return r != 0 ? r : compareTexts(a.suffix, b.suffix);
    } else if ((same && a.first == '[') || a.first == '"' || b.first == '"') {
        return compareNameTexts(a, b);
    } else {
        // S5 and SM10 share their first letter but are not of one kind, so the text decides and S5
        // comes first.
        if (a.first == 0 || b.first == 0 || !same || a.special || b.special)
            return compareNameTexts(a, b);
        result = compareValues(a.number, b.number);
    }
    if (result != 0)
        return result;
    // With equal numbers, a name without a digit group comes before one with it: M0, K1M0, K4M0.
    // The index suffix decides last.
    result = compareTexts(a.kPrefix, b.kPrefix);
    return result != 0 ? result : compareTexts(a.suffix, b.suffix);
}

} // namespace

namespace {

// The numbers of a Position text, field by field: each blank-separated field read from
// after its last colon (0 where that is no number).
QVarLengthArray<int, 4> positionNumbers(const QString &text)
{
    QVarLengthArray<int, 4> numbers;
    const int n = text.size();
    int i = 0;
    while (i < n) {
        while (i < n && text.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        const int start = i;
        while (i < n && !text.at(i).isSpace())
            ++i;
        // Walks back to just behind the last colon; a field without a colon is read from its
        // start.
        int from = i;
        while (from > start && text.at(from - 1) != QLatin1Char(':'))
            --from;
        // As toInt reads it: an optional sign and digits, else 0.
        bool negative = false;
        if (from < i && (text.at(from) == QLatin1Char('-') || text.at(from) == QLatin1Char('+')))
            negative = text.at(from++) == QLatin1Char('-');
        qint64 value = 0;
        bool ok = from < i;
        for (int k = from; k < i && ok; ++k) {
            // isDigit also accepts digits of other scripts, hence the limit to ASCII. The bound on
            // value stops a long run of digits before the 64-bit number could overflow.
            ok = text.at(k).isDigit() && text.at(k).unicode() < 128 && value < 100000000000LL;
            value = value * 10 + (text.at(k).unicode() - '0');
        }
        // The negative side reaches one further than the positive one, as in a 32-bit int.
        if (ok && value > (negative ? 2147483648LL : 2147483647LL))
            ok = false;
        // An unreadable field still adds a 0, so the fields after it keep their places in the
        // comparison.
        numbers.append(ok ? int(negative ? -value : value) : 0);
    }
    return numbers;
}

// The first field that differs decides, so the network, when shown, weighs more than the row, and
// the row more than the column.
int compareNumbers(const QVarLengthArray<int, 4> &pa, const QVarLengthArray<int, 4> &pb)
{
    for (int i = 0; i < pa.size() && i < pb.size(); ++i)
        if (pa[i] != pb[i])
            return pa[i] > pb[i] ? 1 : -1;
    return 0;
}

} // namespace

int comparePositions(const QString &a, const QString &b)
{
    return compareNumbers(positionNumbers(a), positionNumbers(b));
}

// Returns row indexes, not keys: element k is the row that belongs at place k. The two comparisons
// known here have their keys parsed once before sorting; any other is called on the texts for each
// pair.
QVector<int> crossRefSortOrder(const QStringList &keys,
                               int (*compare)(const QString &, const QString &), bool descending)
{
    QVector<int> order(keys.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    if (compare == compareElementNames) {
        ElementNameTable names;
        QVector<int> ids(keys.size());
        for (int i = 0; i < keys.size(); ++i)
            ids[i] = names.idOf(keys.at(i));
        return crossRefSortOrder(ids, names, descending);
    }
    if (compare == comparePositions) {
        QVector<QVarLengthArray<int, 4>> numbers;
        numbers.reserve(keys.size());
        for (const QString &key : keys)
            numbers << positionNumbers(key);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = compareNumbers(numbers.at(a), numbers.at(b));
            return descending ? c > 0 : c < 0;
        });
        return order;
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = compare(keys.at(a), keys.at(b));
        // Descending turns the test round instead of reversing the result, so equal rows keep
        // their original order in both directions.
        return descending ? c > 0 : c < 0;
    });
    return order;
}

// An id is the index of its name in prepared, so both containers must grow and be emptied
// together.
struct ElementNameTable::Names
{
    QHash<QString, int> ids;
    QVector<crossref::PreparedName> prepared;
};

ElementNameTable::ElementNameTable()
    : d(new Names)
{}

// Defaulted below the body of Names, so that type is complete where the members are destroyed.
ElementNameTable::~ElementNameTable() = default;

// Ids count up from 0 in order of first appearance and go by the exact text, so M1 and M01 get
// different ids although they compare equal.
int ElementNameTable::idOf(const QString &name)
{
    auto it = d->ids.find(name);
    if (it == d->ids.end()) {
        it = d->ids.insert(name, d->prepared.size());
        d->prepared << prepare(name);
    }
    return it.value();
}

// Ids handed out before this call no longer hold, as numbering starts again at 0.
void ElementNameTable::clear()
{
    d->ids.clear();
    d->prepared.clear();
}

// Gives for each id its rank among the distinct names, with last as the highest rank. Names that
// compare equal share one, so their rows count as ties.
QVector<int> ElementNameTable::places(int &last) const
{
    const QVector<PreparedName> &names = d->prepared;
    QVector<int> distinct(names.size());
    for (int i = 0; i < distinct.size(); ++i)
        distinct[i] = i;
    std::stable_sort(distinct.begin(), distinct.end(),
                     [&](int a, int b) { return comparePrepared(names.at(a), names.at(b)) < 0; });
    QVector<int> place(names.size());
    last = 0;
    for (int k = 0; k < distinct.size(); ++k) {
        // In sorted order equal names are neighbours, so comparing each with the one before it is
        // enough.
        if (k > 0 && comparePrepared(names.at(distinct.at(k - 1)), names.at(distinct.at(k))) != 0)
            ++last;
        place[distinct.at(k)] = last;
    }
    return place;
}

// The ids must come from this table since its last clear, because they index the ranks directly.
QVector<int> crossRefSortOrder(const QVector<int> &nameIds, const ElementNameTable &names,
                               bool descending)
{
    // Each distinct name is placed once, and the rows then follow their name's place in
    // one counting pass, in their own order among equals (as a stable sort of all the
    // rows leaves them).
    int last = 0;
    const QVector<int> place = names.places(last);
    // Counts are stored one slot further on, so that after the summing start[p] is the number of
    // rows ahead of rank p. Rows of ranks 1, 0, 1 give 0, 1, 3 and the order 1, 0, 2.
    QVector<int> start(last + 2, 0);
    for (const int id : nameIds) {
        const int p = place.at(id);
        ++start[(descending ? last - p : p) + 1];
    }
    for (int p = 1; p < start.size(); ++p)
        start[p] += start[p - 1];
    QVector<int> order(nameIds.size());
    for (int i = 0; i < nameIds.size(); ++i) {
        const int p = place.at(nameIds.at(i));
        // Each row takes the next free slot of its rank. Descending mirrors the rank but still
        // walks the rows forward, which keeps ties in their original order.
        order[start[descending ? last - p : p]++] = i;
    }
    return order;
}
