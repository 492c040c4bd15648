#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// One row of a symbol table: a symbol name given to a device address, with a note.
// Each row is shared by pointer between its table's row list and globalSymbolList(),
// which therefore holds the rows of every symbol table of the open project. The texts
// change only through the setters, so that the list's lookup index stays right.
class SymbolTableRow
{
public:
    SymbolTableRow();
    SymbolTableRow(const QString &symbol, const QString &address, const QString &note);
    ~SymbolTableRow();
    SymbolTableRow(const SymbolTableRow &) = delete;
    SymbolTableRow &operator=(const SymbolTableRow &) = delete;

    const QString &symbol() const { return m_symbol; }
    const QString &address() const { return m_address; }
    const QString &note() const { return m_note; }
    void setSymbol(const QString &symbol);
    void setAddress(const QString &address);
    void setNote(const QString &note);
    // All three texts empty.
    bool isBlank() const;

    // False paints the symbol (the address) red.
    bool symbolValid = false;
    bool addressValid = false;

private:
    friend class GlobalSymbolList;
    QString m_symbol;
    QString m_address;
    QString m_note;
    bool m_listed = false;
};

// The rows of every symbol table of the open project, in creation order (a row inserted
// into a table goes after its predecessor there). It owns no row: each table puts its
// rows in and takes them out. Lookups compare ignoring case and answer the first row in
// list order; they run once per painted program element, so they go through an index
// built lazily from the list and kept up to date on appends.
class GlobalSymbolList
{
public:
    int size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    SymbolTableRow *at(int i) const { return m_rows.at(i); }
    const QList<SymbolTableRow *> &rows() const { return m_rows; }
    int indexOf(const SymbolTableRow *row) const;

    void append(SymbolTableRow *row);
    void insert(int position, SymbolTableRow *row);
    // Removes the first occurrence; false when the row is not in the list.
    bool removeOne(SymbolTableRow *row);
    // Removes every one of rows in a single pass (a table that goes).
    void removeAll(const QList<SymbolTableRow *> &rows);

    // Called after every change of a listed row's symbol or address and whenever rows join
    // or leave the list: what shows the programs' symbols follows them. One listener.
    void setChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }

    // Position of the first row whose address (symbol) equals text ignoring case, or -1.
    int firstWithAddress(const QString &text) const;
    int firstWithSymbol(const QString &text) const;
    // The first row whose address or, failing that, symbol equals text ignoring case.
    int firstWithAddressOrSymbol(const QString &text) const;
    // Position of the first row whose symbol equals text exactly, or -1.
    int firstWithExactSymbol(const QString &text) const;
    // How many rows have this symbol (address), ignoring case.
    int countWithSymbol(const QString &text) const;
    int countWithAddress(const QString &text) const;

private:
    friend class SymbolTableRow;
    struct Entry
    {
        int first = -1;
        int count = 0;
    };
    using Index = QHash<QString, Entry>;
    using Text = const QString &(SymbolTableRow::*)() const;

    void index() const;
    void indexRow(int position) const;
    // A listed row's symbol or address changed from old: its entries move, so that a
    // run of edits (an import) costs no rebuild of the whole index per cell.
    void symbolChanged(const SymbolTableRow *row, const QString &old);
    void addressChanged(const SymbolTableRow *row, const QString &old);
    void moveEntry(Index &index, int position, const QString &oldKey, const QString &newKey,
                   Text text, bool folded);

    void changed() const
    {
        if (m_listener)
            m_listener();
    }

    QList<SymbolTableRow *> m_rows;
    std::function<void()> m_listener;
    mutable bool m_indexed = true;
    mutable Index m_byAddress;
    mutable Index m_bySymbol;
    mutable Index m_byExactSymbol;
    mutable QHash<const SymbolTableRow *, int> m_position;
};

// The one list of the process (GUI thread only).
GlobalSymbolList &globalSymbolList();
