/*
 * Stores the texts of symbol rows and keeps one ordered, process-wide list of them with lookups by
 * address and symbol. The lookup tables are built on the first query and give each text the
 * position of its first row and the number of rows holding it. A listed row reports a changed
 * symbol or address, and moveEntry() patches the tables in place; inserting before the end or
 * removing shifts positions, so the tables are dropped and the next query rebuilds them. The list
 * holds plain pointers and frees none of the rows.
 */
#include "symboltablerow.h"

namespace {

QString key(const QString &text)
{
    return text.toCaseFolded();
}

} // namespace

SymbolTableRow::SymbolTableRow()
    : m_symbol(QLatin1String(""))
    , m_address(QLatin1String(""))
    , m_note(QLatin1String(""))
{}

SymbolTableRow::SymbolTableRow(const QString &symbol, const QString &address, const QString &note)
    : m_symbol(symbol)
    , m_address(address)
    , m_note(note)
{}

SymbolTableRow::~SymbolTableRow()
{
    // A row still listed would leave a dangling pointer behind.
    Q_ASSERT(!m_listed);
}

// The new text is stored before the list is told, because symbolChanged() reads it from the row;
// the old one goes along to find the entry to take out.
void SymbolTableRow::setSymbol(const QString &symbol)
{
    const QString old = m_symbol;
    m_symbol = symbol;
    if (m_listed)
        globalSymbolList().symbolChanged(this, old);
}

void SymbolTableRow::setAddress(const QString &address)
{
    const QString old = m_address;
    m_address = address;
    if (m_listed)
        globalSymbolList().addressChanged(this, old);
}

// Notes are not indexed, so the list is not told.
void SymbolTableRow::setNote(const QString &note)
{
    m_note = note;
}

bool SymbolTableRow::isBlank() const
{
    return m_symbol.isEmpty() && m_address.isEmpty() && m_note.isEmpty();
}

int GlobalSymbolList::indexOf(const SymbolTableRow *row) const
{
    return m_rows.indexOf(const_cast<SymbolTableRow *>(row));
}

void GlobalSymbolList::append(SymbolTableRow *row)
{
    m_rows.append(row);
    row->m_listed = true;
    // Appending keeps every earlier first match: the index only grows.
    if (m_indexed)
        indexRow(m_rows.size() - 1);
    changed();
}

void GlobalSymbolList::insert(int position, SymbolTableRow *row)
{
    if (position >= m_rows.size()) {
        append(row);
        return;
    }
    m_rows.insert(qMax(0, position), row);
    row->m_listed = true;
    m_indexed = false;
    changed();
}

bool GlobalSymbolList::removeOne(SymbolTableRow *row)
{
    if (!m_rows.removeOne(row))
        return false;
    // The same row may be listed twice; the mark stays until its last entry is gone.
    row->m_listed = m_rows.contains(row);
    m_indexed = false;
    changed();
    return true;
}

// Uses m_listed as a marker: the rows to go are unmarked first, then one pass keeps those still
// marked. This takes out every entry of a row without searching the list for each one.
void GlobalSymbolList::removeAll(const QList<SymbolTableRow *> &rows)
{
    if (rows.isEmpty())
        return;
    for (SymbolTableRow *row : rows)
        row->m_listed = false;
    QList<SymbolTableRow *> kept;
    kept.reserve(m_rows.size());
    for (SymbolTableRow *row : qAsConst(m_rows))
        if (row->m_listed)
            kept.append(row);
    m_rows.swap(kept);
    m_indexed = false;
    changed();
}

// Positions have to come in rising order, as the first one seen for a text is kept as its first
// match.
void GlobalSymbolList::indexRow(int position) const
{
    const SymbolTableRow *row = m_rows.at(position);
    const auto add = [position](Entry &e) {
        if (e.first < 0)
            e.first = position;
        ++e.count;
    };
    add(m_byAddress[key(row->address())]);
    add(m_bySymbol[key(row->symbol())]);
    add(m_byExactSymbol[row->symbol()]);
    m_position.insert(row, position);
}

// Moves one row from the entry of its old key to that of the new. Say rows 0, 2 and 5 hold start
// and row 0 becomes stop: the count for start falls from 3 to 2, and the scan from row 1 finds row
// 2 as the new first. If row 4 led stop, row 0 leads it now.
void GlobalSymbolList::moveEntry(Index &index, int position, const QString &oldKey,
                                 const QString &newKey, Text text, bool folded)
{
    if (oldKey == newKey)
        return;
    auto old = index.find(oldKey);
    if (old != index.end()) {
        if (--old->count <= 0) {
            index.erase(old);
        } else if (old->first == position) {
            // The row led its key: the next holder, which stands after it, leads now.
            int next = position + 1;
            while (next < m_rows.size()) {
                const QString &t = (m_rows.at(next)->*text)();
                if ((folded ? key(t) : t) == oldKey)
                    break;
                ++next;
            }
            old->first = next < m_rows.size() ? next : -1;
        }
    }
    Entry &fresh = index[newKey];
    if (fresh.first < 0 || position < fresh.first)
        fresh.first = position;
    ++fresh.count;
}

void GlobalSymbolList::symbolChanged(const SymbolTableRow *row, const QString &old)
{
    changed();
    if (!m_indexed)
        return;
    const int position = m_position.value(row, -1);
    // A row the index does not know cannot be patched, so the index is dropped and the next query
    // rebuilds it.
    if (position < 0) {
        m_indexed = false;
        return;
    }
    // A change of case only, start to Start, leaves the folded keys equal and moves just the exact
    // entry.
    moveEntry(m_bySymbol, position, key(old), key(row->symbol()), &SymbolTableRow::symbol, true);
    moveEntry(m_byExactSymbol, position, old, row->symbol(), &SymbolTableRow::symbol, false);
}

void GlobalSymbolList::addressChanged(const SymbolTableRow *row, const QString &old)
{
    changed();
    if (!m_indexed)
        return;
    const int position = m_position.value(row, -1);
    if (position < 0) {
        m_indexed = false;
        return;
    }
    moveEntry(m_byAddress, position, key(old), key(row->address()), &SymbolTableRow::address, true);
}

void GlobalSymbolList::index() const
{
    if (m_indexed)
        return;
    m_byAddress.clear();
    m_bySymbol.clear();
    m_byExactSymbol.clear();
    m_position.clear();
    m_byAddress.reserve(m_rows.size());
    m_bySymbol.reserve(m_rows.size());
    m_byExactSymbol.reserve(m_rows.size());
    m_position.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        indexRow(i);
    m_indexed = true;
}

int GlobalSymbolList::firstWithAddress(const QString &text) const
{
    index();
    // An unknown text adds no entry; value() gives a default one, whose first is negative, the
    // callers' sign for not found.
    return m_byAddress.value(key(text)).first;
}

int GlobalSymbolList::firstWithSymbol(const QString &text) const
{
    index();
    return m_bySymbol.value(key(text)).first;
}

int GlobalSymbolList::firstWithAddressOrSymbol(const QString &text) const
{
    const int a = firstWithAddress(text);
    const int s = firstWithSymbol(text);
    if (a < 0)
        return s;
    if (s < 0)
        return a;
    return qMin(a, s);
}

int GlobalSymbolList::firstWithExactSymbol(const QString &text) const
{
    index();
    return m_byExactSymbol.value(text).first;
}

int GlobalSymbolList::countWithSymbol(const QString &text) const
{
    index();
    return m_bySymbol.value(key(text)).count;
}

int GlobalSymbolList::countWithAddress(const QString &text) const
{
    index();
    return m_byAddress.value(key(text)).count;
}

GlobalSymbolList &globalSymbolList()
{
    static GlobalSymbolList list;
    return list;
}
