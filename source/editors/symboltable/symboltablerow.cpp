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

void SymbolTableRow::setSymbol(const QString &symbol)
{
    m_symbol = symbol;
    if (m_listed)
        globalSymbolList().invalidate();
}

void SymbolTableRow::setAddress(const QString &address)
{
    m_address = address;
    if (m_listed)
        globalSymbolList().invalidate();
}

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
}

bool GlobalSymbolList::removeOne(SymbolTableRow *row)
{
    if (!m_rows.removeOne(row))
        return false;
    row->m_listed = m_rows.contains(row);
    m_indexed = false;
    return true;
}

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
}

void GlobalSymbolList::indexRow(int position) const
{
    const SymbolTableRow *row = m_rows.at(position);
    Entry &a = m_byAddress[key(row->address())];
    if (a.first < 0)
        a.first = position;
    ++a.count;
    Entry &s = m_bySymbol[key(row->symbol())];
    if (s.first < 0)
        s.first = position;
    ++s.count;
    if (!m_byExactSymbol.contains(row->symbol()))
        m_byExactSymbol.insert(row->symbol(), position);
}

void GlobalSymbolList::index() const
{
    if (m_indexed)
        return;
    m_byAddress.clear();
    m_bySymbol.clear();
    m_byExactSymbol.clear();
    m_byAddress.reserve(m_rows.size());
    m_bySymbol.reserve(m_rows.size());
    m_byExactSymbol.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        indexRow(i);
    m_indexed = true;
}

int GlobalSymbolList::firstWithAddress(const QString &text) const
{
    index();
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
    return m_byExactSymbol.value(text, -1);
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
