/*
 * Holds a ladder program as a list of rows, a header opening each network and grid rows following
 * in pairs, one pair per line, and edits, lays out, searches and scrolls that list. A row reads
 * its cells from a layout set shared between rows, from a packed block of the cells that differ,
 * or from a full array; asking for a changeable cell unpacks it and share() shrinks it again.
 * Loaded rows are laid out before they are installed. rowsChanged() logs changes to the list, and
 * the header and hidden-row counters must follow them. The window methods use the page size given
 * to setScrollMaximum().
 */
#include "ladderdata.h"

#include "cellelement.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "waitprogress.h"

#include <QMutex>
#include <QtAlgorithms>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

// Columns an element takes up by its definition. It is at least 1, also for no element or one
// without a definition.
int catalogueWidth(const instructionBaseClass *element)
{
    return element && element->definition() ? std::max(1, element->definition()->width()) : 1;
}

// An element of type code 0 without operands, used to bridge a gap in a line. It is null when
// there is no insModule, and setElement() then leaves the cell empty.
instructionBaseClass *horizontalLine()
{
    insModule *ins = insModule::instance();
    return ins ? ins->createElementByType(0, QStringList()) : nullptr;
}

bool hasElementOrLinks(const ladderCell *cell)
{
    return cell && (cell->element() || cell->links() != 0);
}

} // namespace

// Elements go back to insModule while there is one; plain delete is only the fallback. A null
// element is accepted, so cells can call this without looking first.
void releaseCellElement(instructionBaseClass *&element)
{
    if (!element)
        return;
    if (insModule *ins = insModule::instance()) {
        ins->deleteElement(element);
    } else {
        delete element;
        element = nullptr;
    }
}

// ---- ladderCell ----

namespace {

// Saturates rather than wraps: 40000 becomes 32767, where a bare cast would give -25536.
qint16 to16(int v)
{
    return qint16(std::clamp(v, -32768, 32767));
}

} // namespace

static_assert(sizeof(void *) != 8 || sizeof(ladderCell) <= 16,
              "a ladder cell fits 16 bytes on 64-bit systems");

// Height comes first in the arguments, as in reset(), although width is stored first.
ladderCell::ladderCell(int height, int width)
    : m_width(to16(width))
    , m_height(to16(height))
{}

ladderCell::~ladderCell()
{
    releaseCellElement(m_element);
}

void ladderCell::reset(int height, int width)
{
    releaseCellElement(m_element);
    m_width = to16(width);
    m_height = to16(height);
    m_links = 0;
    m_covered = false;
}

// Moves the element and copies the layout. The source keeps its layout but no longer owns an
// element, so destroying it afterwards releases nothing. The source must be another cell, since
// this cell's own element is released first.
void ladderCell::takeFrom(ladderCell &other)
{
    releaseCellElement(m_element);
    m_element = other.m_element;
    other.m_element = nullptr;
    m_width = other.m_width;
    m_height = other.m_height;
    m_links = other.m_links;
    m_covered = other.m_covered;
}

void ladderCell::setHeight(int h)
{
    m_height = to16(h);
}

void ladderCell::setWidth(int w)
{
    m_width = to16(w);
}

// Covering a cell drops its element and narrows it to one column, because a neighbour is drawn
// over it; links and height stay. Uncovering brings neither the element nor the old width back.
void ladderCell::setCovered(bool covered)
{
    if (covered) {
        releaseCellElement(m_element);
        m_width = 1;
    }
    m_covered = covered;
}

void ladderCell::clearElement()
{
    releaseCellElement(m_element);
    m_width = 1;
}

// Takes ownership of the element. Passing the one already held only refreshes the width; without
// that test it would be released and then stored again. The width always becomes the catalogue's,
// so a different width has to be set after this call.
void ladderCell::setElement(instructionBaseClass *element)
{
    if (element != m_element)
        releaseCellElement(m_element);
    m_element = element;
    m_width = to16(catalogueWidth(element));
}

// Unlike setElement(), this does not release what the cell held, so it is for a cell that holds no
// element yet.
void ladderCell::adoptElement(instructionBaseClass *element)
{
    m_element = element;
    m_width = to16(catalogueWidth(element));
}

// An empty cell leaves the list as the caller passed it.
void ladderCell::elementOperands(QStringList &out) const
{
    if (m_element)
        m_element->getOperands(out);
}

void ladderCell::elementMonitorTexts(QStringList &out) const
{
    if (m_element)
        m_element->getMonitorValues(out);
}

QString ladderCell::symbolText() const
{
    return m_element && m_element->definition() ? m_element->definition()->symbolText() : QString();
}

// Removes a link by keeping the opposite one: 1 masks with LinkDown and so drops the upward link,
// 2 masks with LinkUp and drops the downward one. Other values change nothing.
void ladderCell::removeLink(int which)
{
    if (which == 1)
        m_links &= LinkDown;
    else if (which == 2)
        m_links &= LinkUp;
}

// Layout means width, height, links and cover. The element is left out on purpose, as shared sets
// are compared and filled with layouts only.
void ladderCell::copyLayout(const ladderCell &other)
{
    m_width = other.m_width;
    m_height = other.m_height;
    m_links = other.m_links;
    m_covered = other.m_covered;
}

bool ladderCell::sameLayout(const ladderCell &other) const
{
    return m_width == other.m_width && m_height == other.m_height && m_links == other.m_links &&
           m_covered == other.m_covered;
}

// ---- ladderRow ----

namespace {

// The read-only cells that shared rows read: one set per layout, kept to the end of the
// process. Programs use a handful of layouts; past the limit rows keep their own cells.
class sharedLayouts
{
public:
    // Allocated once and never deleted, so rows destroyed late in the process can still read their
    // shared cells.
    static sharedLayouts &instance()
    {
        static auto *const layouts = new sharedLayouts;
        return *layouts;
    }

    // The shared set laid out as cells (elements aside), or null when the table is full.
    const ladderCell *find(const ladderCell *cells)
    {
        // The lock covers both search and insertion, so two threads asking for the same new layout
        // cannot both add it.
        QMutexLocker lock(&m_mutex);
        for (const auto &set : m_sets) {
            bool same = true;
            for (int c = 0; c < ladderRow::kColumns && same; ++c)
                same = set[c].sameLayout(cells[c]);
            if (same)
                return set.get();
        }
        // Null tells the caller to keep cells of its own. The limit also bounds the linear search
        // above.
        if (m_sets.size() >= kMaxSets)
            return nullptr;
        std::unique_ptr<ladderCell[]> set(new ladderCell[ladderRow::kColumns]);
        for (int c = 0; c < ladderRow::kColumns; ++c)
            set[c].copyLayout(cells[c]);
        m_sets.push_back(std::move(set));
        // The pointer stays valid as the vector grows: only the unique_ptrs move, not the arrays
        // they own. Sets are never removed or changed, so rows may hold on to it.
        return m_sets.back().get();
    }

private:
    static const size_t kMaxSets = 64;
    QMutex m_mutex;
    std::vector<std::unique_ptr<ladderCell[]>> m_sets;
};

bool hasOwnContent(const ladderCell &cell)
{
    return cell.element() || cell.links() != 0;
}

} // namespace

// The cells of a packed row: those that differ from the row's base layout, in column
// order, one mask bit per column held.
struct ladderRow::Packed
{
    // Bit c is set when column c has a cell in the block. Only the low 32 bits are used; the
    // 64-bit type gives the header the alignment the cells behind it need.
    quint64 mask;

    // The cells lie in the same allocation, directly behind this header.
    ladderCell *cells() { return reinterpret_cast<ladderCell *>(this + 1); }
    int count() const { return qPopulationCount(quint32(mask)); }

    // Allocates header and cells as one raw block and constructs each part in place. Such a block
    // has to be freed by destroy(), as a plain delete would skip the cells' destructors.
    static Packed *make(quint32 columns)
    {
        const int n = qPopulationCount(columns);
        void *raw = ::operator new(sizeof(Packed) + size_t(n) * sizeof(ladderCell));
        auto *p = new (raw) Packed{columns};
        for (int i = 0; i < n; ++i)
            new (p->cells() + i) ladderCell;
        return p;
    }

    // The count is read first because it comes from the mask in the header destroyed below. Each
    // cell's destructor releases the element it still holds.
    static void destroy(Packed *p)
    {
        const int n = p->count();
        for (int i = 0; i < n; ++i)
            p->cells()[i].~ladderCell();
        p->~Packed();
        ::operator delete(p);
    }
};

// A stricter cell alignment would need padding behind the header, which cells() does not account
// for.
static_assert(alignof(ladderCell) <= alignof(quint64),
              "a packed row's cells follow its 8-byte mask");
static_assert(sizeof(void *) != 8 || sizeof(ladderRow) <= 40,
              "a ladder row fits 40 bytes on 64-bit systems");

namespace {

// Packed cells a row gave up when it unpacked, freed a while later: a caller may still
// read a cell it was given before it asked for one to change (its element has moved to
// the unpacked row, as it would have from a shared one).
class retiredCells
{
public:
    using Free = void (*)(void *);
    // Queues a block and frees the oldest one once more than kKept are waiting. The block comes
    // with its own free function because the list knows nothing of its type. A stale cell pointer
    // therefore stays readable only until 64 further blocks have been retired, and it shows no
    // element, since that has moved on.
    static void retire(void *block, Free free)
    {
        static auto *const list = new retiredCells;
        QMutexLocker lock(&list->m_mutex);
        list->m_blocks.push_back({block, free});
        if (list->m_blocks.size() > kKept) {
            const auto oldest = list->m_blocks.front();
            list->m_blocks.erase(list->m_blocks.begin());
            oldest.second(oldest.first);
        }
    }

private:
    static const size_t kKept = 64;
    QMutex m_mutex;
    std::vector<std::pair<void *, Free>> m_blocks;
};

} // namespace

// A new row normally owns nothing and reads the shared set for its kind. Only when the table has
// no room does it build the same layout in a full array; m_shared is then null and must not be
// read. The kind's number doubles as the height of the cells.
ladderRow::ladderRow(int kind)
    : m_kind(kind)
{
    m_shared = baseLayout(kind);
    if (!m_shared) {
        auto *cells = new ladderCell[kColumns];
        for (int c = 0; c < kColumns; ++c)
            cells[c].m_height = to16(kind);
        if (kind == Header)
            cells[2].m_width = 10;
        m_own = cells;
    }
}

// The new row's layout: cells as tall as the kind, a header's note over ten columns.
const ladderCell *ladderRow::baseLayout(int kind)
{
    // Looked up once, so creating a header or grid row needs no table search. Another kind
    // searches each time and may get null.
    static const ladderCell *const header = freshLayout(Header);
    static const ladderCell *const grid = freshLayout(Grid);
    return kind == Header ? header : kind == Grid ? grid : freshLayout(kind);
}

// The temporary cells serve only as a pattern; find() returns an equal set or stores a copy.
const ladderCell *ladderRow::freshLayout(int kind)
{
    ladderCell cells[kColumns];
    for (ladderCell &cell : cells)
        cell.m_height = to16(kind);
    if (kind == Header)
        cells[2].m_width = 10;
    return sharedLayouts::instance().find(cells);
}

ladderRow::~ladderRow()
{
    freeOwn();
}

// Frees the cells in the way they were allocated and leaves m_shared alone. A row that lives on
// needs a usable m_shared or new cells before it is read again.
void ladderRow::freeOwn()
{
    if (!m_own)
        return;
    if (m_packed)
        Packed::destroy(packed());
    else
        delete[] full();
    m_own = nullptr;
    m_packed = false;
}

// Brings the row to a full array of its own from either smaller form. It can be const because the
// row reads the same before and after; only the storage changes. Rows already unpacked return at
// once, so pointers into their array stay valid.
void ladderRow::unpack() const
{
    if (m_own && !m_packed)
        return;
    auto *cells = new ladderCell[kColumns];
    if (!m_own) {
        for (int c = 0; c < kColumns; ++c)
            cells[c].copyLayout(m_shared[c]);
    } else {
        Packed *p = packed();
        const quint32 mask = quint32(p->mask);
        // The block holds its cells in column order, so one running index is enough: with columns
        // 1 and 4 packed, column 1 takes cell 0 and column 4 takes cell 1. The other columns come
        // from the shared layout.
        int i = 0;
        for (int c = 0; c < kColumns; ++c) {
            if (mask & (1u << c))
                cells[c].takeFrom(p->cells()[i++]);
            else
                cells[c].copyLayout(m_shared[c]);
        }
        // Retired instead of freed, as callers may still hold cells from cell(). The elements were
        // moved out above, so freeing the block later releases none of them.
        retiredCells::retire(p, [](void *b) { Packed::destroy(static_cast<Packed *>(b)); });
    }
    m_own = cells;
    m_packed = false;
}

// Keeps only the cells that have an element or links or differ from the kind's base layout.
// Pointers from cellAt() are invalid afterwards, because the full array is deleted here.
void ladderRow::pack()
{
    if (!m_own || m_packed)
        return;
    const ladderCell *base = baseLayout(m_kind);
    if (!base)
        return;
    ladderCell *cells = full();
    quint32 mask = 0;
    for (int c = 0; c < kColumns; ++c) {
        if (hasOwnContent(cells[c]) || !cells[c].sameLayout(base[c]))
            mask |= 1u << c;
    }
    if (mask == 0xFFFFFFFFu)
        return; // nothing to gain
    Packed *p = Packed::make(mask);
    int i = 0;
    for (int c = 0; c < kColumns; ++c) {
        if (mask & (1u << c))
            p->cells()[i++].takeFrom(cells[c]);
    }
    // Cells with content were emptied by takeFrom(), so this deletes no element that the block now
    // owns.
    delete[] cells;
    m_own = p;
    m_packed = true;
    // Needed because the unpacked columns are now read from m_shared, and the mask was worked out
    // against this base. The set used before may have had a different layout.
    m_shared = base;
}

// Gives a cell the caller may change, and for that unpacks the row even if nothing is changed in
// the end. Use cell() for plain reading. The pointer holds until the row is shared or its content
// is dropped or moved; a column outside the row gives null.
ladderCell *ladderRow::cellAt(int column) const
{
    if (column < 0 || column >= kColumns)
        return nullptr;
    unpack();
    return &full()[column];
}

// Reads a cell without changing how the row is stored. The result may belong to a set used by many
// rows, so it must not be altered through a cast.
const ladderCell *ladderRow::cell(int column) const
{
    if (column < 0 || column >= kColumns)
        return nullptr;
    if (!m_own)
        return &m_shared[column];
    if (!m_packed)
        return &full()[column];
    Packed *p = packed();
    const quint32 mask = quint32(p->mask);
    const quint32 bit = 1u << column;
    if (!(mask & bit))
        return &m_shared[column];
    // The cell's index is the number of packed columns to its left. With columns 1 and 4 packed
    // the mask is 10010 in binary; for column 4 the bits below it leave 00010, so the index is 1.
    return &p->cells()[qPopulationCount(mask & (bit - 1))];
}

// Runs a change on all cells of the row and leaves it stored as small as it was. Packed rows are
// unpacked and packed again, which works out the mask anew. A row on a shared set is changed in a
// local copy, since writing to the set would alter every row that reads it.
template <typename Change>
void ladderRow::changeLayout(Change change)
{
    if (m_own) {
        const bool wasPacked = m_packed;
        unpack();
        change(full());
        if (wasPacked)
            pack();
        return;
    }
    ladderCell cells[kColumns];
    for (int c = 0; c < kColumns; ++c)
        cells[c].copyLayout(m_shared[c]);
    change(cells);
    if (const ladderCell *shared = sharedLayouts::instance().find(cells)) {
        m_shared = shared;
        return;
    }
    // No room for another shared layout: the row gets its own cells, first filled from the old set
    // and then overwritten with the changed layout.
    unpack();
    for (int c = 0; c < kColumns; ++c)
        full()[c].copyLayout(cells[c]);
}

void ladderRow::setAllCovered(bool covered)
{
    setCoveredRange(0, kColumns - 1, covered);
}

// The range is inclusive and cut to the row, so callers may pass an end beyond the last column. An
// empty range does nothing.
void ladderRow::setCoveredRange(int first, int last, bool covered)
{
    first = std::max(0, first);
    last = std::min(kColumns - 1, last);
    if (first > last)
        return;
    // Every read lays its rows out again: a row already so needs no unpacking.
    bool same = true;
    for (int c = first; c <= last && same; ++c)
        same = cell(c)->isCovered() == covered;
    if (same)
        return;
    changeLayout([first, last, covered](ladderCell *cells) {
        for (int c = first; c <= last; ++c)
            cells[c].setCovered(covered);
    });
}

// Shrinks an unpacked row once editing is done. Without elements or links it can use a shared set
// outright; with them, or when the table is full, it is packed. Do not keep cellAt() pointers
// across this call.
void ladderRow::share()
{
    if (!m_own || m_packed)
        return;
    ladderCell *cells = full();
    bool content = false;
    for (int c = 0; c < kColumns && !content; ++c)
        content = hasOwnContent(cells[c]);
    if (!content) {
        if (const ladderCell *shared = sharedLayouts::instance().find(cells)) {
            delete[] cells;
            m_own = nullptr;
            m_shared = shared;
            return;
        }
    }
    pack();
}

// Empties the cells and returns to the kind's fresh layout. Network number, note and flags are
// kept.
void ladderRow::dropContent()
{
    if (!m_own)
        return; // a shared row holds nothing of its own
    freeOwn();
    ladderRow fresh(m_kind);
    // The row owns nothing at this point, so the temporary row is left with nothing to free.
    std::swap(m_own, fresh.m_own);
    std::swap(m_packed, fresh.m_packed);
    m_shared = fresh.m_shared;
}

// Moves cells, kind, number, note and flags here without copying elements. The source stays usable
// as an empty row of its kind and keeps its own number, note and flags.
void ladderRow::takeContentFrom(ladderRow &other)
{
    if (&other == this)
        return;
    freeOwn();
    m_kind = other.m_kind;
    m_networkNumber = other.m_networkNumber;
    m_visible = other.m_visible;
    m_collapsed = other.m_collapsed;
    m_continuation = other.m_continuation;
    m_note = other.m_note;
    m_own = other.m_own;
    m_packed = other.m_packed;
    m_shared = other.m_shared;
    other.m_own = nullptr;
    other.m_packed = false;
    // The source has lost its cells, and m_shared alone may not describe a fresh row, so it takes
    // over the storage of a new one.
    ladderRow fresh(other.m_kind);
    std::swap(other.m_own, fresh.m_own);
    std::swap(other.m_packed, fresh.m_packed);
    other.m_shared = fresh.m_shared;
}

// Shifts the row to the right from column c and then mends the gap, so that a connected line stays
// connected. The row is left unpacked until share() is called.
void ladderRow::insertCell(int c)
{
    if (c < 0 || c >= kColumns)
        return;
    unpack();
    ladderCell *cells = full();
    // The last cell falls off the row; the ones from c move one to the right.
    for (int k = kColumns - 1; k > c; --k)
        cells[k].takeFrom(cells[k - 1]);
    ladderCell *cell = &cells[c];
    // After the shift this cell has no element but still the old layout, which would otherwise
    // show up twice.
    cell->reset(m_kind, 1);
    // Null when c is the last column; hasElementOrLinks() accepts that.
    ladderCell *right = cellAt(c + 1);
    if (c == 0) {
        if (right && right->element())
            cell->setElement(horizontalLine());
    } else if (right && right->isCovered()) {
        // Inserted inside a wide element: follow its covered run.
        cell->setCovered(true);
        // The covered run is now one cell longer than the wide element needs. Say an element of
        // width 3 at column 4 covers 5 and 6, and another stands at 7. Inserting at 5 gives a run
        // from 5 to 7 with the other element at 8. Column 7 then becomes a horizontal line, and 5
        // and 6 stay covered.
        int k = c + 1;
        while (k < kColumns && cells[k].isCovered())
            ++k;
        if (k < kColumns && hasElementOrLinks(&cells[k])) {
            ladderCell *before = &cells[k - 1];
            before->setCovered(false);
            before->setElement(horizontalLine());
        }
    } else {
        // A line is drawn only between two occupied sides; next to an empty side the new cell
        // stays empty.
        const ladderCell *left = cellAt(c - 1);
        if (left && (left->element() || left->isCovered()) && hasElementOrLinks(right))
            cell->setElement(horizontalLine());
    }
}

// The first move releases the removed cell's element, and the rest follow one column to the left.
// The last column is then reset, as its content has moved away.
void ladderRow::removeCell(int c)
{
    if (c < 0 || c >= kColumns)
        return;
    unpack();
    ladderCell *cells = full();
    for (int k = c; k + 1 < kColumns; ++k)
        cells[k].takeFrom(cells[k + 1]);
    cells[kColumns - 1].reset(m_kind, 1);
}

// ---- ladderData ----

ladderData::ladderData(QObject *parent)
    : QObject(parent)
{}

ladderData::~ladderData()
{
    clearRows();
}

// m_networkCounter and m_hiddenRowCount are not touched here; reset() sets them after calling
// this.
void ladderData::clearRows()
{
    rowsChanged(0);
    qDeleteAll(m_rows);
    m_rows.clear();
    m_headerRows = 0;
    m_hiddenGridRows = 0;
}

// Raises the version and notes the first row affected, keeping the latest 32 entries. It covers
// changes to the rows present and their visibility; setElementAt() and clearElementAt() do not log
// anything.
void ladderData::rowsChanged(int from)
{
    ++m_rowsVersion;
    m_rowChanges.append(qMakePair(m_rowsVersion, std::max(0, from)));
    if (m_rowChanges.size() > 32)
        m_rowChanges.removeFirst();
}

// How many rows from the top are untouched since a version the caller remembers. With 30 rows and
// later changes logged from 12 and from 7, the answer is 7.
int ladderData::rowsUnchangedBefore(quint64 since) const
{
    if (since == m_rowsVersion)
        return m_rows.size();
    // Changes older than the ones kept are not known: nothing is known to be unchanged.
    if (since > m_rowsVersion || m_rowChanges.isEmpty() || m_rowChanges.first().first > since + 1)
        return 0;
    int from = m_rows.size();
    for (const QPair<quint64, int> &change : m_rowChanges) {
        if (change.first > since)
            from = std::min(from, change.second);
    }
    return from;
}

// Counts anew after the whole list was replaced. Single insertions and removals adjust the two
// counters instead.
void ladderData::recountRows()
{
    m_headerRows = 0;
    m_hiddenGridRows = 0;
    for (const ladderRow *row : qAsConst(m_rows)) {
        if (row->kind() == ladderRow::Header)
            ++m_headerRows;
        else if (!row->isVisible())
            ++m_hiddenGridRows;
    }
}

// To be called before the row is deleted, while its visibility is still the one it was counted
// with.
void ladderData::uncountRow(const ladderRow *row)
{
    if (row->kind() == ladderRow::Header)
        --m_headerRows;
    else if (!row->isVisible())
        --m_hiddenGridRows;
}

ladderRow *ladderData::rowAt(int i) const
{
    return i >= 0 && i < m_rows.size() ? m_rows.at(i) : nullptr;
}

// Unpacks the row it reaches into, as ladderRow::cellAt() does. Positions outside the grid give
// null.
ladderCell *ladderData::cellAt(int row, int column) const
{
    const ladderRow *r = rowAt(row);
    return r ? r->cellAt(column) : nullptr;
}

// The cell takes over the element. Outside the grid nothing is stored, so the element remains the
// caller's.
void ladderData::setElementAt(int row, int column, instructionBaseClass *element)
{
    if (ladderCell *cell = cellAt(row, column))
        cell->setElement(element);
}

void ladderData::clearElementAt(int row, int column)
{
    if (ladderCell *cell = cellAt(row, column))
        cell->clearElement();
}

// Counts the headers in the list, whereas m_networkCounter is a separate number kept for
// scrolling.
int ladderData::networkCount() const
{
    return std::count_if(m_rows.begin(), m_rows.end(),
                         [](const ladderRow *r) { return r->kind() == ladderRow::Header; });
}

int ladderData::headerRowOf(int number) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i)->kind() == ladderRow::Header && m_rows.at(i)->networkNumber() == number)
            return i;
    }
    return -1;
}

// Includes the header itself, so a network with one line gives 3; an unknown number gives 0.
int ladderData::networkRowCount(int number) const
{
    const int header = headerRowOf(number);
    if (header < 0)
        return 0;
    int i = header + 1;
    while (i < m_rows.size() && m_rows.at(i)->kind() != ladderRow::Header)
        ++i;
    return i - header;
}

// Top rows of the lines: the grid rows at even distance from their header.
QList<int> ladderData::lineTopRows() const
{
    QList<int> tops;
    int offset = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i)->kind() == ladderRow::Header) {
            offset = 0;
            continue;
        }
        if (offset++ % 2 == 0)
            tops << i;
    }
    return tops;
}

// For rows above the first header the search gives -1, so the walk begins at row 0 and the same
// parity rule holds.
QList<int> ladderData::lineTopRowsOfNetwork(int row) const
{
    const int header = nearestHeaderAtOrAbove(row);
    QList<int> tops;
    for (int i = header + 1, offset = 0;
         i < m_rows.size() && m_rows.at(i)->kind() != ladderRow::Header; ++i, ++offset) {
        if (offset % 2 == 0)
            tops << i;
    }
    return tops;
}

// A line's top row: a grid row at even distance below its header (rows above the first
// header count from the start).
bool ladderData::isLineTop(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_rows.at(row)->kind() == ladderRow::Header)
        return false;
    const int header = nearestHeaderAtOrAbove(row);
    // With the header at 3, row 4 gives 0 and is a top, row 5 gives 1 and is not. Without a header
    // the -1 cancels out and the row number itself is tested.
    return (row - header - 1) % 2 == 0;
}

// A row past the end starts from the last one, and a negative row finds nothing, so callers need
// not clamp first.
int ladderData::nearestHeaderAtOrAbove(int row) const
{
    for (int i = std::min(row, m_rows.size() - 1); i >= 0; --i) {
        if (m_rows.at(i)->kind() == ladderRow::Header)
            return i;
    }
    return -1;
}

// The first row becomes the header and the rest grid rows, so an odd rowCount keeps the lines in
// whole pairs. The caller adjusts m_networkCounter.
void ladderData::insertNetworkRows(int at, int number, int rowCount)
{
    rowsChanged(at);
    for (int k = 0; k < rowCount; ++k) {
        auto *row = new ladderRow(k == 0 ? ladderRow::Header : ladderRow::Grid);
        row->setNetworkNumber(number);
        m_rows.insert(at + k, row);
        if (k == 0)
            ++m_headerRows;
    }
}

// Builds an empty program of 15 networks, each a header and one line, which makes 45 rows.
void ladderData::reset()
{
    clearRows();
    for (int n = 1; n <= 15; ++n)
        insertNetworkRows(m_rows.size(), n, 3);
    m_networkCounter = 15;
    m_hiddenRowCount = 0;
}

namespace {

// Lays out the spans and covers of rows, appending the rows a tall element needs below
// the last one, and shares their layouts. False as soon as step says stop: the rows are
// then partly laid out.
bool layOutRows(QList<ladderRow *> &rows, const std::function<bool()> &step)
{
    int r = 0;
    while (r < rows.size()) {
        if (!step())
            return false;
        ladderRow *row = rows.at(r);
        // Clears an earlier layout first, so rows can be laid out again after their elements have
        // changed.
        row->setContinuation(false);
        row->setAllCovered(false);
        int h = 1;
        int c = 0;
        while (c < ladderRow::kColumns) {
            const ladderCell *cell = row->cell(c);
            h = std::max(h, cell->height());
            // Height and width are both read before the range is covered, since that can move the
            // row to other storage and leave the cell pointer stale.
            const int w = cell->width();
            if (w > 1)
                row->setCoveredRange(c + 1, c + w - 1, true);
            // A width of 3 at column 4 covers 5 and 6 and goes on at 7. The lower bound of 1 keeps
            // the loop moving should a width be zero or less.
            c += std::max(1, w);
        }
        for (int k = 1; k < h; ++k) {
            // The new row joins the caller's list and is owned along with the others, so a tall
            // element on the last line has room.
            if (r + k >= rows.size()) {
                auto *extra = new ladderRow(ladderRow::Grid);
                extra->setNetworkNumber(row->networkNumber());
                rows.append(extra);
            }
            ladderRow *under = rows.at(r + k);
            // Covering the whole row also drops any elements in it: it belongs to the tall element
            // above.
            under->setAllCovered(true);
            under->setContinuation(true);
        }
        // Skips the rows just covered. A height of 4 at row 5 takes rows 6 to 8, and the walk goes
        // on at row 9; laying those out as rows of their own would uncover them again.
        r += h;
    }
    for (ladderRow *row : qAsConst(rows)) {
        if (!step())
            return false;
        row->share();
    }
    return true;
}

} // namespace

// Takes over the rows and deletes the former ones. It works on a copy of the list, so the caller's
// list still names rows that now belong here.
void ladderData::loadRows(const QList<ladderRow *> &rows, int networkCount)
{
    QList<ladderRow *> laid = rows;
    QList<ladderRow *> replaced;
    takeRows(laid, networkCount, false, replaced);
    qDeleteAll(replaced);
}

// Lays the rows out and then swaps them in. When mayStop is set and the step reports a stop, the
// result is false, the present rows are untouched, and the given ones, with any appended to them,
// stay with the caller. On success rows comes back empty and the caller must delete what is in
// replaced.
bool ladderData::takeRows(QList<ladderRow *> &rows, int networkCount, bool mayStop,
                          QList<ladderRow *> &replaced)
{
    const bool laid = layOutRows(rows, [mayStop] {
        if (mayStop)
            return tv::GuiWorkProgress::stepRunning();
        tv::GuiWorkProgress::keepResponsive();
        return true;
    });
    if (!laid)
        return false;
    installRows(rows, networkCount, replaced);
    return true;
}

void ladderData::installRows(QList<ladderRow *> &rows, int networkCount,
                             QList<ladderRow *> &replaced)
{
    rowsChanged(0);
    // After this m_rows holds whatever replaced contained, and the next swap passes that to rows,
    // where it is cleared without being deleted. So replaced has to be empty on entry.
    replaced.swap(m_rows);
    m_rows.swap(rows);
    rows.clear();
    m_hiddenRowCount = 0;
    m_networkCounter = networkCount;
    rowsChanged(0);
    recountRows();
}

// Makes this a deep copy, reusing the rows already present. Elements are created anew from type
// code and operands, so the two programs share none. Without an insModule the cells come out
// empty.
void ladderData::copyFrom(const ladderData &other)
{
    if (&other == this)
        return;
    m_networkCounter = other.networkCount();
    m_hiddenRowCount = other.m_hiddenRowCount;
    while (m_rows.size() < other.m_rows.size())
        m_rows.append(new ladderRow(ladderRow::Grid));
    while (m_rows.size() > other.m_rows.size())
        delete m_rows.takeLast();
    insModule *ins = insModule::instance();
    for (int i = 0; i < m_rows.size(); ++i) {
        const ladderRow *src = other.m_rows.at(i);
        ladderRow *dst = m_rows.at(i);
        dst->setKind(src->kind());
        dst->setNetworkNumber(src->networkNumber());
        dst->setNote(src->note());
        dst->setContinuation(src->isContinuation());
        dst->setCollapsed(src->isCollapsed());
        dst->setVisible(src->isVisible());
        for (int c = 0; c < ladderRow::kColumns; ++c) {
            const ladderCell *s = src->cell(c);
            ladderCell *d = dst->cellAt(c);
            // The order of these steps matters. Covering drops an element and narrows the cell,
            // and setElement() sets the catalogue width, so the source's height and width are
            // written last to have the final say.
            d->setCovered(s->isCovered());
            d->setLinks(s->links());
            if (s->element()) {
                instructionBaseClass *copy =
                    ins ? ins->createElementByType(s->element()->typeCode(),
                                                   s->element()->operands())
                        : nullptr;
                d->setElement(copy);
            } else if (d->element()) {
                d->clearElement();
            }
            d->setHeight(s->height());
            d->setWidth(s->width());
        }
        // cellAt() unpacked the row for writing; this shrinks it again before the next one is
        // filled.
        dst->share();
    }
    rowsChanged(0);
    recountRows();
}

// Compares content and layout, not addresses or monitor values. Kind, number, note and the
// collapsed and visible flags count for every row, cells only for the top row of each line.
bool ladderData::sameAs(const ladderData &other) const
{
    if (m_rows.size() != other.m_rows.size() || networkCount() != other.networkCount())
        return false;
    int offset = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        const ladderRow *a = m_rows.at(i);
        const ladderRow *b = other.m_rows.at(i);
        if (a->kind() != b->kind() || a->networkNumber() != b->networkNumber() ||
            a->note() != b->note() || a->isCollapsed() != b->isCollapsed() ||
            a->isVisible() != b->isVisible())
            return false;
        // A header's cells and the lower row of each line only carry the layout of what
        // is drawn over them, made when first shown.
        offset = a->kind() == ladderRow::Header ? 0 : offset + 1;
        // Headers have offset 0 and lower rows 2, 4 and so on, so only the odd offsets, the line
        // tops, go on to the cell comparison.
        if (offset % 2 == 0)
            continue;
        if (a->isContinuation() != b->isContinuation())
            return false;
        for (int c = 0; c < ladderRow::kColumns; ++c) {
            const ladderCell *x = a->cell(c);
            const ladderCell *y = b->cell(c);
            if (x->isCovered() != y->isCovered() || x->links() != y->links() ||
                x->height() != y->height() || x->width() != y->width() ||
                bool(x->element()) != bool(y->element()))
                return false;
            if (x->element() && (x->element()->typeCode() != y->element()->typeCode() ||
                                 x->element()->operands() != y->element()->operands()))
                return false;
        }
    }
    return true;
}

// ---- lines and networks ----

void ladderData::insertLineAt(int r)
{
    // Looks above r, so a line inserted at a header's row joins the network that ends there, not
    // the one beginning there. Without a header the number is 0.
    const int header = nearestHeaderAtOrAbove(r - 1);
    const int number = header >= 0 ? m_rows.at(header)->networkNumber() : 0;
    r = qBound(0, r, m_rows.size());
    rowsChanged(r);
    for (int k = 0; k < 2; ++k) {
        auto *row = new ladderRow(ladderRow::Grid);
        row->setNetworkNumber(number);
        m_rows.insert(r + k, row);
    }
}

// r should be a header or the lower row of a line, so that the two new rows do not split a pair. A
// header at r is found by the search and gives its own number.
void ladderData::insertLineAfter(int r)
{
    const int header = nearestHeaderAtOrAbove(r);
    const int number = header >= 0 ? m_rows.at(header)->networkNumber() : 0;
    const int at = qBound(0, r + 1, m_rows.size());
    rowsChanged(at);
    for (int k = 0; k < 2; ++k) {
        auto *row = new ladderRow(ladderRow::Grid);
        row->setNetworkNumber(number);
        m_rows.insert(at + k, row);
    }
}

// Takes two rows at the same index, as the second moves up when the first is gone. r should be a
// line's top row.
void ladderData::deleteLineAt(int r)
{
    rowsChanged(r);
    for (int k = 0; k < 2 && r >= 0 && r < m_rows.size(); ++k) {
        ladderRow *row = m_rows.takeAt(r);
        uncountRow(row);
        delete row;
    }
}

int ladderData::insertNetwork(int number)
{
    return insertNetworkOfRows(number, 3);
}

// Returns the row of the new header. A number beyond the present count appends the network;
// otherwise it goes in front of the one with that number.
int ladderData::insertNetworkOfRows(int number, int rowCount)
{
    rowCount = std::max(1, rowCount);
    int at;
    if (networkCount() < number) {
        at = m_rows.size();
        insertNetworkRows(at, number, rowCount);
    } else {
        at = std::max(0, headerRowOf(number));
        // Renumbers before inserting, so the new rows are not raised as well. Inserting 2 among 1,
        // 2, 3 turns the old 2 and 3 into 3 and 4.
        for (int i = at; i < m_rows.size(); ++i) {
            if (m_rows.at(i)->networkNumber() >= number)
                m_rows.at(i)->setNetworkNumber(m_rows.at(i)->networkNumber() + 1);
        }
        insertNetworkRows(at, number, rowCount);
    }
    ++m_networkCounter;
    return at;
}

// Removes the networks numbered first to last and closes the gap in the numbers. Every number in
// the range should exist, since the later ones and m_networkCounter drop by the size of the range.
// The result is the row where the following network now begins, or else the last header left; it
// is -1 if nothing matched or no row remains.
int ladderData::deleteNetworks(int first, int last)
{
    if (m_rows.isEmpty())
        return -1;
    int firstHeader = -1;
    QList<bool> gone;
    bool inside = false;
    for (int i = 0; i < m_rows.size(); ++i) {
        ladderRow *row = m_rows.at(i);
        // Membership is decided at the header and holds for the rows below it, so rows above the
        // first header are kept.
        if (row->kind() == ladderRow::Header)
            inside = row->networkNumber() >= first && row->networkNumber() <= last;
        if (inside && firstHeader < 0)
            firstHeader = i;
        gone << inside;
    }
    if (firstHeader < 0)
        return -1;
    rowsChanged(firstHeader);
    const int removed = last - first + 1;
    QList<ladderRow *> kept;
    for (int i = 0; i < m_rows.size(); ++i) {
        ladderRow *row = m_rows.at(i);
        if (gone.at(i)) {
            if (row->kind() != ladderRow::Header && !row->isVisible())
                --m_hiddenRowCount;
            uncountRow(row);
            delete row;
        } else {
            // Deleting 2 to 3 out of 1 to 5 lowers the old 4 and 5 by two, to 2 and 3.
            if (row->networkNumber() > last)
                row->setNetworkNumber(row->networkNumber() - removed);
            kept << row;
        }
    }
    m_rows = kept;
    m_networkCounter -= removed;
    if (firstHeader < m_rows.size())
        return firstHeader;
    for (int i = m_rows.size() - 1; i >= 0; --i) {
        if (m_rows.at(i)->kind() == ladderRow::Header)
            return i;
    }
    return m_rows.isEmpty() ? -1 : firstHeader;
}

int ladderData::deleteNetwork(int number)
{
    const int header = headerRowOf(number);
    if (header < 0)
        return -1;
    const int result = deleteNetworks(number, number);
    // With no header left the deleted header's index is the answer.
    return result < 0 ? header : result;
}

// Appends one snapshot for each network in the range, holding plain values and no element
// pointers, so it outlives later edits. The numbers are expected to rise down the list, because
// the walk ends at the first header above last.
void ladderData::snapshotNetworks(int first, int last, QList<ladderNetworkSnapshot> &out) const
{
    ladderNetworkSnapshot *current = nullptr;
    int offset = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        const ladderRow *row = m_rows.at(i);
        if (row->kind() == ladderRow::Header) {
            if (row->networkNumber() > last)
                break;
            current = nullptr;
            offset = 0;
            if (row->networkNumber() >= first) {
                out.append(ladderNetworkSnapshot());
                // Points into the list, where an append might move the entries. It stays usable
                // because it is renewed with each append.
                current = &out.last();
                current->rowCount = 1;
                current->headerRow = i;
                current->note = row->note();
            }
            continue;
        }
        if (!current)
            continue;
        ++current->rowCount;
        // Lower rows add to rowCount but give no cells. The cell rows stored below are indices
        // into the whole program; subtract headerRow to place them within the network.
        if (offset++ % 2 != 0)
            continue;
        for (int c = 1; c < ladderRow::kColumns; ++c) {
            const ladderCell *cell = row->cell(c);
            if (!cell->element() && cell->links() == 0)
                continue;
            ladderCellSnapshot s;
            // -1 marks a cell that has links but no element.
            s.typeCode = cell->element() ? cell->element()->typeCode() : -1;
            if (cell->element())
                s.operands = cell->element()->operands();
            s.links = cell->links();
            s.row = i;
            s.column = c;
            current->cells << s;
        }
    }
}

// ---- columns ----

void ladderData::blockRowRange(int r, int c, int &top, int &bottom) const
{
    const auto hasLink = [this, c](int i, int bit) {
        for (int col = std::max(0, c); col < ladderRow::kColumns; ++col) {
            if (m_rows.at(i)->cell(col)->links() & bit)
                return true;
        }
        return false;
    };
    for (int i = r; i >= 0 && i < m_rows.size(); i -= 2) {
        if (!hasLink(i, ladderCell::LinkUp) ||
            (i > 0 && m_rows.at(i - 1)->kind() == ladderRow::Header)) {
            top = i;
            break;
        }
    }
    for (int i = r; i >= 0 && i < m_rows.size(); i += 2) {
        if (!hasLink(i, ladderCell::LinkDown)) {
            bottom = i;
            break;
        }
        if (m_rows.at(i)->kind() == ladderRow::Header) {
            bottom = i - 2;
            break;
        }
    }
}

// Shifts the top row of each line in the range. Moving linked lines together keeps their vertical
// links in the same column.
void ladderData::insertCellInRows(int top, int bottom, int column)
{
    for (int i = std::max(0, top); i <= bottom && i < m_rows.size(); i += 2)
        m_rows.at(i)->insertCell(column);
}

// Returns the first index not visited: from 5 to 9 it handles 5, 7 and 9 and returns 11. Rows
// outside the list are passed over.
int ladderData::removeCellInRows(int top, int bottom, int column)
{
    int i = top;
    for (; i <= bottom; i += 2) {
        if (ladderRow *row = rowAt(i))
            row->removeCell(column);
    }
    return i;
}

void ladderData::insertColumn(int row, int column)
{
    for (int top : lineTopRowsOfNetwork(row))
        m_rows.at(top)->insertCell(column);
}

void ladderData::removeColumn(int row, int column)
{
    for (int top : lineTopRowsOfNetwork(row))
        m_rows.at(top)->removeCell(column);
}

// Inserting pushes the last column off the row, so that column must hold neither an element nor
// the end of a wide one on any line of the network.
bool ladderData::canInsertColumn(int row) const
{
    for (int top : lineTopRowsOfNetwork(row)) {
        const ladderCell *last = m_rows.at(top)->cell(ladderRow::kColumns - 1);
        if (last->element() || last->isCovered())
            return false;
    }
    return true;
}

// ---- visibility ----

void ladderData::setNetworkVisible(int number, bool visible)
{
    const int header = headerRowOf(number);
    if (header < 0)
        return;
    bool changed = false;
    for (int i = header + 1; i < m_rows.size(); ++i) {
        ladderRow *row = m_rows.at(i);
        if (row->kind() == ladderRow::Header && row->networkNumber() > number)
            break;
        if (row->kind() == ladderRow::Header)
            continue;
        if (row->isVisible() != visible) {
            // Logged once per call, at the first row that really changes, so hiding a hidden
            // network does not raise the version.
            if (!changed)
                rowsChanged(header);
            changed = true;
            m_hiddenGridRows += visible ? -1 : 1;
        }
        row->setVisible(visible);
        m_hiddenRowCount += visible ? -1 : 1;
    }
}

// Shows the rows above r up to the header, clears the header's collapsed flag, and then shows the
// rows from r to the next header. r should be a grid row: from a header the upward walk would
// enter the network above.
void ladderData::showNetworkOf(int r)
{
    bool changed = false;
    const auto show = [this, &changed](ladderRow *row) {
        if (!row->isVisible()) {
            if (!changed)
                rowsChanged(0);
            changed = true;
            row->setVisible(true);
            --m_hiddenRowCount;
            --m_hiddenGridRows;
        }
    };
    for (int i = std::min(r - 1, m_rows.size() - 1); i >= 0; --i) {
        ladderRow *row = m_rows.at(i);
        if (row->kind() == ladderRow::Header) {
            row->setCollapsed(false);
            break;
        }
        show(row);
    }
    for (int i = std::max(0, r); i < m_rows.size(); ++i) {
        ladderRow *row = m_rows.at(i);
        if (row->kind() == ladderRow::Header)
            break;
        show(row);
    }
}

// ---- program steps ----

// Summed step counts of the counted elements before (row, column), and the highest
// end of their given step addresses; the greater of the two.
int ladderData::stepsBefore(int r, int c) const
{
    int sum = 0;
    int highest = 0;
    for (int top : lineTopRows()) {
        if (top > r)
            break;
        const int end = top == r ? c : ladderRow::kColumns;
        for (int col = 1; col < end; ++col) {
            const instructionBaseClass *e = m_rows.at(top)->cell(col)->element();
            if (!e || e->typeCode() <= 0)
                continue;
            const int steps = e->stepCount();
            sum += steps;
            if (e->stepAddress >= highest)
                highest = e->stepAddress + steps;
        }
    }
    return std::max(sum, highest);
}

int ladderData::stepAddressAt(int r, int c) const
{
    if (r < 0 || r >= m_rows.size() || c > 31)
        return 0;
    return stepsBefore(r, c);
}

// A row past the end makes every line count over its full width.
int ladderData::totalSteps() const
{
    return stepsBefore(m_rows.size(), 0);
}

// Finds the first element, in reading order, whose running sum passes s or whose own address range
// contains it. With 2 and 3 steps, step 3 is not below 2 but is below 5, so the second element is
// taken.
void ladderData::positionOfStep(int s, int &row, int &column) const
{
    int sum = 0;
    int lastRow = -1;
    int lastColumn = 0;
    for (int top : lineTopRows()) {
        for (int col = 1; col < ladderRow::kColumns; ++col) {
            const instructionBaseClass *e = m_rows.at(top)->cell(col)->element();
            if (!e || e->typeCode() <= 0)
                continue;
            const int steps = e->stepCount();
            sum += steps;
            if (s < sum || (s >= e->stepAddress && s < e->stepAddress + steps)) {
                row = top;
                column = col;
                return;
            }
            lastRow = top;
            // Remembers the place just behind the latest element, which is the answer for a step
            // past the end. It is held to column 31 so it stays on the row.
            lastColumn = std::min(31, col + catalogueWidth(e));
        }
    }
    if (lastRow < 0) {
        row = 1;
        column = 1;
    } else {
        row = lastRow;
        column = lastColumn;
    }
}

// Looks for an element of type code 100 or 101 whose only operand is the name. If there is none,
// row and column keep what the caller put in, so preset them to a value that can be recognised.
void ladderData::findCall(const QString &name, int &row, int &column) const
{
    for (int top : lineTopRows()) {
        for (int col = 1; col < ladderRow::kColumns; ++col) {
            const instructionBaseClass *e = m_rows.at(top)->cell(col)->element();
            if (!e || (e->typeCode() != 100 && e->typeCode() != 101))
                continue;
            const QStringList ops = e->operands();
            if (ops.size() == 1 && ops.at(0) == name) {
                row = top;
                column = col;
                return;
            }
        }
    }
}

// ---- the window of rows ----

void ladderData::setScrollBarMaximum(int max)
{
    max = std::max(0, max);
    m_scrollValue = std::min(m_scrollValue, max);
    if (max == m_scrollMaximum)
        return;
    m_scrollMaximum = max;
    emit viewRangeChanged(max);
}

void ladderData::setScrollValue(int value)
{
    m_scrollValue = std::clamp(value, 0, m_scrollMaximum);
}

// Scrolling counts one unit for a header and one for a line of two rows. With 45 rows in 15
// networks that is 15 + 15 = 30 units, and a page of 20 leaves a maximum of 10.
void ladderData::setScrollMaximum(int pageRows)
{
    m_pageRows = pageRows;
    setScrollBarMaximum(m_networkCounter + (m_rows.size() - m_networkCounter) / 2 - pageRows);
}

// Turns the scroll value into the first row to show. Hidden rows take no unit. For a header, one
// line and another header, in rows 0 to 3, value 2 gives row 3, provided enough rows follow to
// fill the page.
int ladderData::firstWindowRow() const
{
    const int value = m_scrollValue;
    int units = -1;
    int lastCounted = 0;
    int i = 0;
    while (i < m_rows.size()) {
        if (i + m_pageRows >= m_rows.size())
            return i; // the last page stays full
        const ladderRow *row = m_rows.at(i);
        if (row->kind() != ladderRow::Header && !row->isVisible()) {
            ++i;
            continue;
        }
        ++units;
        lastCounted = i;
        if (units >= value)
            return i;
        i += row->kind() == ladderRow::Header ? 1 : 2;
    }
    // Only hidden rows remained: show from the last row that counted.
    return lastCounted;
}

// Fills the window with the rows to draw and records which data row each came from. The map is
// valid until the next call, so it must be run again after rows or the scroll position change.
void ladderData::updateRowOffsets(QList<ladderRow *> &viewRows)
{
    viewRows.clear();
    m_viewRowMap.clear();
    if (m_rows.isEmpty()) {
        setScrollBarMaximum(0);
        return;
    }
    int limit = m_pageRows;
    int passed = 0;
    int gridRows = 0;
    int lastShown = -1;
    int i = firstWindowRow();
    for (; i < m_rows.size() && passed < limit; ++i, ++passed) {
        ladderRow *row = m_rows.at(i);
        if (row->kind() == ladderRow::Header || row->isVisible()) {
            m_viewRowMap.insert(viewRows.size(), i);
            viewRows << row;
            lastShown = i;
            if (row->kind() != ladderRow::Header)
                ++gridRows;
        } else {
            // A hidden row uses up a turn of the loop but no place in the window, so the limit
            // moves along with it.
            ++limit;
        }
    }
    // Never ends the window on half a line: the lower row is added even if that makes one row more
    // than the page.
    if (lastShown >= 0 && isLineTop(lastShown) && lastShown + 1 < m_rows.size()) {
        m_viewRowMap.insert(viewRows.size(), lastShown + 1);
        viewRows << m_rows.at(lastShown + 1);
        ++gridRows;
    }
    // Units in all minus units shown. With 45 rows, 15 networks, none hidden and a page of 20 from
    // the top, 21 rows are shown, 14 of them grid rows: 15 + 15 + 7 - 21 = 16.
    setScrollBarMaximum(m_networkCounter +
                        (m_rows.size() - m_hiddenRowCount - m_networkCounter) / 2 + gridRows / 2 -
                        viewRows.size());
}

// The counterpart of firstWindowRow(): a header adds one unit and each visible grid row half. For
// a header, one line and a second header at row 3 this gives 3 - 1 = 2. Halves are cut off, so a
// line's top row gives the unit before its own.
int ladderData::scrollValueForRow(int r) const
{
    if (r < 0)
        return -1;
    double units = 0;
    for (int i = 0; i <= r && i < m_rows.size(); ++i) {
        const ladderRow *row = m_rows.at(i);
        if (row->kind() == ladderRow::Header)
            units += 1;
        else if (row->isVisible())
            units += 0.5;
    }
    const int value = static_cast<int>(units) - 1;
    return std::min(value, m_scrollMaximum);
}

// A window row not in the map is treated as data row 0. When no header stands at or above the row
// the result is false and the outputs are unchanged.
bool ladderData::networkOfViewRow(int windowRow, int &number, int &headerRow) const
{
    const int r = m_viewRowMap.value(windowRow, 0);
    if (r < 0 || r >= m_rows.size())
        return false;
    for (int i = r; i >= 0; --i) {
        if (m_rows.at(i)->kind() == ladderRow::Header) {
            number = m_rows.at(i)->networkNumber();
            headerRow = i;
            return true;
        }
    }
    return false;
}

// Gives 0 for a window row that is not shown, the same as for the program's first row.
int ladderData::dataRowOfViewRow(int windowRow) const
{
    return m_viewRowMap.value(windowRow, 0);
}

// Searches the map by value, which is cheap as it holds only the window's rows. -1 means the row
// is not in the window.
int ladderData::viewRowOfDataRow(int row) const
{
    for (auto it = m_viewRowMap.cbegin(); it != m_viewRowMap.cend(); ++it) {
        if (it.value() == row)
            return it.key();
    }
    return -1;
}

void ladderData::resetMonitorValues()
{
    for (ladderRow *row : qAsConst(m_rows)) {
        if (row->kind() == ladderRow::Header)
            continue;
        for (int c = 0; c < ladderRow::kColumns; ++c) {
            // Reads through cell(), so going over the whole program does not unpack its rows.
            instructionBaseClass *e = row->cell(c)->element();
            if (e && e->typeCode() != 0)
                e->resetMonitor();
        }
    }
}
