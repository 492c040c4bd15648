/*
 * Keeps the rows of one symbol table and loads, saves, searches, replaces, sorts, imports and
 * exports them. The table owns its rows, but they are also listed in globalSymbolList(), so they
 * must leave that list before they are deleted. The view model works on the same row list through
 * a pointer and is refreshed after the rows are loaded, reordered or imported. Replacing goes
 * through writeCells(), which can hand the edits to an installed writer, while an import writes
 * straight through the model. A file that could not be read is held in m_kept, and saving then
 * writes that file back instead of the rows.
 */
#include "symboltable.h"
#include "symboltablenames.h"

#include "operandtext.h"

#include "safefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QVector>

#include <algorithm>

namespace {

constexpr int kLastColumn = 2;
// The smallest total after an import, not a number of rows added: two imported rows are followed
// by 28 blank ones.
constexpr int kEmptyRowsAfterImport = 30;
// An imported symbol file starts with five header lines and ends with the empty text
// after its last line break.
constexpr int kImportHeaderLines = 5;

int sign(int c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Compares instead of subtracting, so that values far apart cannot overflow into the wrong sign.
template <typename T>
int compareValues(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

// The model gets the address of m_rows, not a copy. Code here may therefore assign a new order to
// m_rows, but has to refresh the model afterwards.
SymbolTable::SymbolTable(const QString &title)
    : m_title(title)
{
    m_model.setRowList(&m_rows);
}

SymbolTable::~SymbolTable()
{
    clearRows();
}

// The order matters: the global list goes through the row pointers and their texts, so the rows
// leave it while they still exist. Only then are they deleted and the dangling pointers dropped.
void SymbolTable::clearRows()
{
    globalSymbolList().removeAll(m_rows);
    qDeleteAll(m_rows);
    m_rows.clear();
}

bool SymbolTable::isGlobalTableName(const QString &title)
{
    return tv::isGlobalSymbolTableName(title);
}

bool SymbolTable::isGlobalTable() const
{
    return isGlobalTableName(m_title);
}

void SymbolTable::fillDefaults()
{
    if (isGlobalTable())
        m_model.addSystemRegisters();
    else
        m_model.appendEmptyRows();
}

// Both a missing and a refused file leave the table with default rows, and the returned status
// tells the two apart. File rows are appended without clearing, and the row number i given to the
// uniqueness checks matches the place in m_rows only when the table starts empty.
tv::symbols::ReadResult SymbolTable::load(const QString &folder, const QString &projectPassword)
{
    using namespace tv::symbols;
    QList<SymbolFileRow> read;
    const QString path = symbolFilePath(folder, m_title);
    ReadResult result;
    if (path.isEmpty())
        result = {ReadStatus::Refused,
                  QCoreApplication::translate("SymbolFile",
                                              "\"%1\" cannot be the name of a symbol table file.")
                      .arg(m_title)};
    else
        result = readSymbolFile(path, projectPassword, read);
    // Drops what an earlier load kept, so that a later save cannot write back an outdated file.
    m_kept.release();
    if (result.status == ReadStatus::Refused) {
        // Kept byte for byte: the save writes it back until the user agrees to replace it.
        if (path.isEmpty())
            m_kept.keepBytes(path, QByteArray(), result.error);
        else
            m_kept.keep(path, result.error);
    }
    if (result.status != ReadStatus::Ok) {
        fillDefaults();
        m_model.refresh();
        // Taken after the default rows are in, so the fingerprint describes what the table shows
        // in place of the refused file.
        if (m_kept.keeps())
            m_kept.setShownContent(contentFingerprint());
        return result;
    }
    GlobalSymbolList &global = globalSymbolList();
    m_rows.reserve(m_rows.size() + read.size());
    for (int i = 0; i < read.size(); ++i) {
        const SymbolFileRow &r = read.at(i);
        // The row is built and checked before it joins either list, so it is not among the rows it
        // is compared with. An invalid name or address skips the uniqueness check altogether and
        // so marks no earlier row as a clash.
        auto *row = new SymbolTableRow(r.symbol, r.address, r.note);
        // Each row is checked against the rows listed before it (earlier tables and
        // the earlier rows of this file); a clash marks the earlier holder too.
        row->symbolValid = symbolTableViewModel::isValidSymbolName(r.symbol) &&
                           m_model.checkSymbolUnique(r.symbol, i);
        row->addressValid = symbolTableViewModel::isValidAddress(r.address) &&
                            m_model.checkAddressUnique(r.address, i);
        m_rows.append(row);
        global.append(row);
    }
    m_model.refresh();
    return result;
}

bool SymbolTable::save(const QString &folder, const QString &projectPassword, QString *error)
{
    // While a refused file is kept, m_rows is not written at all. If writing the kept bytes fails
    // too, the message gives that cause or, when there is none, the reason the file was refused.
    if (m_kept.keeps()) {
        // The refused file goes into the saved project as it came.
        const QString path = tv::symbols::symbolFilePath(folder, m_title);
        QString cause;
        if (!path.isEmpty() && m_kept.writeKept(path, &cause))
            return true;
        if (error)
            *error = QCoreApplication::translate("SymbolFile",
                                                 "The symbol table \"%1\" was not saved: its file "
                                                 "could not be read and is kept as it is (%2).")
                         .arg(m_title, cause.isEmpty() ? m_kept.reason() : cause);
        return false;
    }
    return tv::symbols::writeSymbolFile(tv::symbols::symbolFilePath(folder, m_title),
                                        projectPassword, m_rows, error);
}

// Entry i of order is the present index of the row that moves to place i: rows A, B, C with order
// 2, 0, 1 become C, A, B. The new list is built aside, so a wrong length, an index out of range or
// a duplicate leaves the table as it was. The global list keeps its own order.
void SymbolTable::setRowOrder(const QList<int> &order)
{
    if (order.size() != m_rows.size())
        return;
    QList<SymbolTableRow *> rows;
    QVector<bool> taken(m_rows.size(), false);
    for (int from : order) {
        if (from < 0 || from >= m_rows.size() || taken.at(from))
            return;
        taken[from] = true;
        rows.append(m_rows.at(from));
    }
    m_rows = rows;
    m_model.refresh();
}

// Covers the three texts of each row in table order. The validity flags are left out, so a change
// of those alone does not count as a change of content.
QByteArray SymbolTable::contentFingerprint() const
{
    QList<QStringList> texts;
    texts.reserve(m_rows.size());
    for (const SymbolTableRow *r : m_rows)
        texts.append({r->symbol(), r->address(), r->note()});
    return tv::textRowsFingerprint(texts);
}

// ---- search

bool SymbolTable::matchesString(const QString &cell, const QString &text,
                                const tv::FindOptions &options) const
{
    const Qt::CaseSensitivity cs = options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (options.wholeMatching)
        return QString::compare(cell, text, cs) == 0;
    return cell.contains(text, cs);
}

bool SymbolTable::matchesCell(int row, int column, const QString &text,
                              const tv::FindOptions &options) const
{
    // The string search reads symbols and notes, never addresses.
    return column != 1 && matchesString(m_model.cellText(row, column), text, options);
}

// Compares whole texts ignoring case, whatever the options say. The symbol is tried first, so a
// row whose symbol and address both match reports column 0.
bool SymbolTable::matchesRow(int row, const QString &text, int &column) const
{
    const SymbolTableRow *r = m_rows.at(row);
    if (QString::compare(r->symbol(), text, Qt::CaseInsensitive) == 0) {
        column = 0;
        return true;
    }
    if (QString::compare(r->address(), text.toUpper(), Qt::CaseInsensitive) == 0) {
        column = 1;
        return true;
    }
    return false;
}

// On entry row and column are the cell to start from, on success they are the hit, and on failure
// they stay unchanged. The starting cell is not tested at first and comes up again only when the
// search wraps. With find type 3 the search goes cell by cell, otherwise row by row. For example,
// going down from row 2 of 5 it tries rows 3 and 4, then with wrapping 0, 1 and 2.
bool SymbolTable::find(const QString &text, const tv::FindOptions &options, int &row,
                       int &column) const
{
    const int last = m_rows.size() - 1;
    const int r = row;
    const int c = column;
    const bool down = options.findDirection == 2;
    const auto hit = [&](int hr, int hc) {
        row = hr;
        column = hc;
        return true;
    };
    if (options.findType == 3) {
        // The cells of row sr from column from towards column to, in the search's direction.
        const auto scanRow = [&](int sr, int from, int to) {
            // A start beyond the target column tests nothing: from the note column downwards the
            // scan would begin at 3, and from the symbol column upwards at -1.
            const int step = down ? 1 : -1;
            for (int sc = from; down ? sc <= to : sc >= to; sc += step)
                if (matchesCell(sr, sc, text, options))
                    return sc;
            return -1;
        };
        if (down) {
            if (r >= 0 && r <= last)
                if (const int sc = scanRow(r, c + 1, kLastColumn); sc >= 0)
                    return hit(r, sc);
            for (int sr = qMax(0, r + 1); sr <= last; ++sr)
                if (const int sc = scanRow(sr, 0, kLastColumn); sc >= 0)
                    return hit(sr, sc);
            // Includes the starting row again, because its cells up to the starting one have not
            // been tested yet. From row -1 the loop above has already covered the whole table, so
            // there is nothing to wrap to.
            if (options.loopLookup && r >= 0)
                for (int sr = 0; sr <= qMin(r, last); ++sr)
                    if (const int sc = scanRow(sr, 0, kLastColumn); sc >= 0)
                        return hit(sr, sc);
        } else {
            if (r >= 0 && r <= last)
                if (const int sc = scanRow(r, c - 1, 0); sc >= 0)
                    return hit(r, sc);
            for (int sr = qMin(r - 1, last); sr >= 0; --sr)
                if (const int sc = scanRow(sr, kLastColumn, 0); sc >= 0)
                    return hit(sr, sc);
            // Upwards from row -1 the loop above is empty, so this one searches the whole table.
            // Unlike the downward case it therefore runs for a negative row too.
            if (options.loopLookup)
                for (int sr = last; sr >= qMax(r, 0); --sr)
                    if (const int sc = scanRow(sr, kLastColumn, 0); sc >= 0)
                        return hit(sr, sc);
        }
        return false;
    }
    // The row search ignores the starting column and goes on with the neighbouring row, so one row
    // gives at most one hit per pass.
    int sc = 0;
    if (down) {
        for (int sr = qMax(0, r + 1); sr <= last; ++sr)
            if (matchesRow(sr, text, sc))
                return hit(sr, sc);
        if (options.loopLookup && r >= 0)
            for (int sr = 0; sr <= qMin(r, last); ++sr)
                if (matchesRow(sr, text, sc))
                    return hit(sr, sc);
    } else {
        for (int sr = qMin(r - 1, last); sr >= 0; --sr)
            if (matchesRow(sr, text, sc))
                return hit(sr, sc);
        if (options.loopLookup)
            for (int sr = last; sr >= qMax(r, 0); --sr)
                if (matchesRow(sr, text, sc))
                    return hit(sr, sc);
    }
    return false;
}

// Appends to results without clearing them, so hits from several tables can be collected in one
// list. A row can give two hits here, symbol and address, where find() would stop at the symbol.
void SymbolTable::findAll(const QString &text, const tv::FindOptions &options,
                          QList<FIND_RESULT> &results) const
{
    const auto add = [&](int row, int column) {
        FIND_RESULT f;
        f.wndType = WND_SYMBOL;
        f.wndName = m_title;
        f.row = row;
        f.column = column;
        results.append(f);
    };
    for (int row = 0; row < m_rows.size(); ++row) {
        const SymbolTableRow *r = m_rows.at(row);
        if (options.findType == 3) {
            if (matchesString(r->symbol(), text, options))
                add(row, 0);
            if (matchesString(r->note(), text, options))
                add(row, 2);
        } else {
            if (QString::compare(r->symbol(), text, Qt::CaseInsensitive) == 0)
                add(row, 0);
            if (QString::compare(r->address(), text, Qt::CaseInsensitive) == 0)
                add(row, 1);
        }
    }
}

// An installed writer takes over the whole step and its answer is returned as it is. Without one,
// all symbol names are checked before the first cell changes, so a refused name leaves the table
// untouched. Addresses are not checked here; replace() and replaceAll() do that before they call.
bool SymbolTable::writeCells(const QList<SymbolCellItem> &cells)
{
    if (cells.isEmpty())
        return false;
    if (m_cellWriter)
        return m_cellWriter(cells);
    for (const SymbolCellItem &c : cells)
        if (c.column == 0 && !symbolTableViewModel::symbolNameRefusal(c.text).isEmpty())
            return false;
    for (const SymbolCellItem &c : cells)
        m_model.updateContent(c.row, c.column, c.text);
    return true;
}

// Replaces the cell at row and column if it matches, then moves on to the next hit. On a cell that
// does not match it only searches, so the first call usually finds and the next one replaces.
// Where the search type or the column rules out a replacement, done keeps the caller's value.
void SymbolTable::replace(const QString &findText, const QString &replaceText,
                          const tv::FindOptions &options, int &row, int &column, bool &done)
{
    if (options.findType == 2)
        return;
    if (options.findType == 3) {
        if (column != 0 && column != 2)
            return;
        const Qt::CaseSensitivity cs =
            options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const QString cell = m_model.cellText(row, column);
        bool replaced = false;
        if (row >= 0 && row < m_rows.size()) {
            if (options.wholeMatching) {
                if (QString::compare(cell, findText, cs) == 0)
                    replaced = writeCells({{row, column, replaceText}});
            } else if (const int at = cell.indexOf(findText, 0, cs); at >= 0) {
                // Changes only the first occurrence in the cell: replacing ab by x turns "ab ab"
                // into "x ab". replaceAll() changes every occurrence.
                QString changed = cell;
                changed.replace(at, findText.size(), replaceText);
                replaced = writeCells({{row, column, changed}});
            }
        }
        const bool found = find(findText, options, row, column);
        // A replacement counts as success even when no further hit follows, and so does a hit
        // without a replacement.
        done = replaced || found;
        return;
    }
    QString from = findText;
    QString to = replaceText;
    // Addresses are compared and written in upper case; symbols keep the case that was typed.
    if (column == 1) {
        from = from.toUpper();
        to = to.toUpper();
    }
    if (QString::compare(m_model.cellText(row, column), from, Qt::CaseInsensitive) != 0 ||
        row < 0 || row >= m_rows.size()) {
        done = find(findText, options, row, column);
        return;
    }
    if (column == 0 || column == 1) {
        // A symbol name is checked where every cell is written, which tells the user.
        const bool valid = column == 0 || symbolTableViewModel::isValidAddress(to);
        // A refused value leaves row and column where they are, so the user stays on the cell in
        // question.
        if (!valid || !writeCells({{row, column, to}})) {
            done = false;
            return;
        }
        // The search result is dropped on purpose: the cell has been replaced, so done is true
        // even if this was the last match.
        find(findText, options, row, column);
        done = true;
    }
}

// When nothing matches and nothing was refused, done keeps the caller's value. Otherwise it is
// true only if every matching cell could be written.
void SymbolTable::replaceAll(const QString &findText, const QString &replaceText,
                             const tv::FindOptions &options, bool &done)
{
    if (options.findType == 2)
        return;
    const Qt::CaseSensitivity cs = options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Every change is collected first and written as one: one check, one undo step.
    QList<SymbolCellItem> cells;
    // An invalid new address drops just that cell from the step. The others are still written, but
    // done ends up false.
    bool refused = false;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (options.findType == 3) {
            for (int column : {0, 2}) {
                const QString cell = m_model.cellText(row, column);
                QString changed = cell;
                if (options.wholeMatching) {
                    if (QString::compare(cell, findText, cs) == 0)
                        changed = replaceText;
                } else if (!findText.isEmpty()) {
                    changed.replace(findText, replaceText, cs);
                }
                // Cells whose text would stay the same are left out, so a replacement by the same
                // text makes no edit.
                if (changed != cell)
                    cells.append({row, column, changed});
            }
            continue;
        }
        // A refused name refuses the whole step where the cells are written.
        if (QString::compare(m_rows.at(row)->symbol(), findText, Qt::CaseInsensitive) == 0)
            cells.append({row, 0, replaceText});
        if (QString::compare(m_rows.at(row)->address(), findText.toUpper(), Qt::CaseInsensitive) ==
            0) {
            if (symbolTableViewModel::isValidAddress(replaceText.toUpper()))
                cells.append({row, 1, replaceText.toUpper()});
            else
                refused = true;
        }
    }
    if (cells.isEmpty()) {
        if (refused)
            done = false;
        return;
    }
    // The write stands first in the condition so that it also runs when an address was refused.
    done = writeCells(cells) && !refused;
}

// ---- sort

void SymbolTable::onHorizontalHeaderClick(int column, Qt::SortOrder indicatorOrder)
{
    // The address column ignores the header's indicator and keeps its own direction: clicks in a
    // row sort ascending, descending, ascending. After a click on another column it starts with
    // ascending again.
    if (column == 1) {
        const int last = m_rows.size() - 1;
        if (m_lastSortColumn == 1 && m_addressSortedAscending) {
            sortByAddressDescending(0, last);
            m_addressSortedAscending = false;
        } else {
            sortByAddressAscending(0, last);
            m_addressSortedAscending = true;
        }
    } else {
        m_model.sort(column, indicatorOrder);
    }
    m_lastSortColumn = column;
}

// Orders two addresses by their number first, then by the group prefix, then by the index suffix.
// Empty addresses compare as greater, so blank rows go to the end in ascending order and to the
// top in descending order. A body whose number cannot be parsed counts as 0.
int SymbolTable::compareAddressText(const QString &first, const QString &second)
{
    if (first.isEmpty())
        return second.isEmpty() ? 0 : 1;
    if (second.isEmpty())
        return -1;
    struct Parts
    {
        QString body;
        QString prefix;
        QString suffix;
    };
    const auto split = [](const QString &text) {
        Parts p{text, QString(), QString()};
        // A bit group: K4X0 compares as X0, with its K4 deciding between equal numbers.
        if (p.body.size() > 2 &&
            tv::operand::hasGroupLetter(p.body, tv::operand::BitGroupLetters)) {
            p.prefix = p.body.left(2);
            p.body = p.body.mid(2);
        }
        // An index register at the end is split off, so D10V2 compares as D10 with the suffix V2.
        // An address that itself starts with V or Z stays whole.
        const bool indexed = p.body.contains(QLatin1Char('V')) || p.body.contains(QLatin1Char('Z'));
        if (indexed && !p.body.startsWith(QLatin1Char('V')) &&
            !p.body.startsWith(QLatin1Char('Z'))) {
            p.suffix = p.body.right(2);
            p.body.chop(2);
        }
        return p;
    };
    const Parts a = split(first);
    const Parts b = split(second);
    const auto text = [](const QString &x, const QString &y) {
        return sign(QString::compare(x, y));
    };
    const auto both = [&](const char *start) {
        return a.body.startsWith(QLatin1String(start)) && b.body.startsWith(QLatin1String(start));
    };
    const auto decimal = [](const QString &s) { return s.toLongLong(); };
    int c = 0;
    // The two-letter kinds come first, because their number starts after two characters. SM
    // against SD matches neither pair and is ordered as text further down.
    if (both("SM") || both("SD")) {
        c = compareValues(decimal(a.body.mid(2)), decimal(b.body.mid(2)));
    } else if (both("X") || both("Y")) {
        // X and Y numbers are octal: X10 is 8 and follows X7.
        c = compareValues(a.body.mid(1).toLongLong(nullptr, 8),
                          b.body.mid(1).toLongLong(nullptr, 8));
    } else if (both("H")) {
        // The 32 bits are read as signed, so HFFFFFFFF is -1 and sorts before H0.
        c = compareValues(static_cast<qint32>(a.body.mid(1).toUInt(nullptr, 16)),
                          static_cast<qint32>(b.body.mid(1).toUInt(nullptr, 16)));
    } else if (both("E")) {
        c = compareValues(a.body.mid(1).toFloat(), b.body.mid(1).toFloat());
        return c != 0 ? c : text(a.suffix, b.suffix);
    } else if (both("[") || a.body.startsWith(QLatin1Char('"')) ||
               b.body.startsWith(QLatin1Char('"'))) {
        // Bracketed and quoted texts have no single number to compare, so their bodies are ordered
        // as plain text.
        return text(a.body, b.body);
    } else if (a.body.at(0) == b.body.at(0) && !a.body.startsWith(QLatin1String("SM")) &&
               !a.body.startsWith(QLatin1String("SD")) &&
               !a.body.startsWith(QLatin1String("SBR_")) &&
               !b.body.startsWith(QLatin1String("SM")) && !b.body.startsWith(QLatin1String("SD")) &&
               !b.body.startsWith(QLatin1String("SBR_"))) {
        // The same first letter means the same kind, and numbers decide: D9 comes before D10,
        // which text order would reverse. The names excluded above have more than one letter
        // before their number.
        c = compareValues(decimal(a.body.mid(1)), decimal(b.body.mid(1)));
    } else {
        return text(a.body, b.body);
    }
    if (c != 0)
        return c;
    // Reached only with equal numbers: X0 comes before K4X0, because its prefix is empty, and K4X0
    // before K8X0.
    if (const int p = text(a.prefix, b.prefix); p != 0)
        return p;
    return text(a.suffix, b.suffix);
}

// Both bounds are inclusive and are clamped to the table; fewer than two rows need no work. Only
// m_rows is reordered, so lookups in the global list still answer the same first row after a sort.
void SymbolTable::sortByAddress(int first, int last, bool ascending)
{
    first = qMax(first, 0);
    last = qMin(last, m_rows.size() - 1);
    if (first >= last)
        return;
    // Stable and without recursion into the data's depth: equal addresses keep their
    // order, whatever the table holds.
    std::stable_sort(m_rows.begin() + first, m_rows.begin() + last + 1,
                     [ascending](const SymbolTableRow *a, const SymbolTableRow *b) {
                         const int c = compareAddressText(a->address(), b->address());
                         // Descending turns the test around instead of reversing a sorted list,
                         // because reversing would also reverse rows with equal addresses.
                         return ascending ? c < 0 : c > 0;
                     });
    m_model.refresh();
}

void SymbolTable::sortByAddressAscending(int first, int last)
{
    sortByAddress(first, last, true);
}

void SymbolTable::sortByAddressDescending(int first, int last)
{
    sortByAddress(first, last, false);
}

// ---- bulk

void SymbolTable::exportSymbols(QList<QStringList> &lines) const
{
    // The rows go out bare, blank ones included. The header lines that an import skips are not
    // produced here.
    for (const SymbolTableRow *r : m_rows)
        lines.append(QStringList{r->symbol(), r->address(), r->note()});
}

// Fills two parallel lists, where entry i of one belongs to entry i of the other. An address
// without a note still adds an empty note, which keeps them in step.
void SymbolTable::addressNotes(QStringList &notes, QStringList &addresses) const
{
    for (const SymbolTableRow *r : m_rows) {
        if (!r->addressValid)
            continue;
        notes.append(r->note());
        addresses.append(r->address());
    }
}

void SymbolTable::setAddressNotes(const QStringList &pairs)
{
    // The list is flat, and each text at an even index goes with the one after it. A last text
    // without a partner is ignored: five texts make two calls.
    for (int i = 1; i < pairs.size(); i += 2)
        m_model.setAddressNote(pairs.at(i - 1), pairs.at(i));
}

int SymbolTable::annotatedRowCount() const
{
    // This table's own rows: walking the global list for as many entries counts another
    // table's rows whenever this one was not loaded first.
    int count = 0;
    // simplified() reduces a text of spaces to nothing, so such a note or address does not count.
    // Whether the address is valid plays no part.
    for (const SymbolTableRow *r : m_rows)
        if (!r->note().simplified().isEmpty() && !r->address().simplified().isEmpty())
            ++count;
    return count;
}

QList<QStringList> SymbolTable::importedRows(const QList<QStringList> &lines)
{
    const int n = lines.size();
    const int wanted = qMax(n - kImportHeaderLines, kEmptyRowsAfterImport);
    QList<QStringList> rows;
    for (int i = 0; i < wanted; ++i) {
        QStringList row{QString(), QString(), QString()};
        const int source = i + kImportHeaderLines;
        if (n > kImportHeaderLines + 1 && source <= n - 2)
            for (int j = 0; j < qMin(3, lines.at(source).size()); ++j)
                row[j] = lines.at(source).at(j);
        rows.append(row);
    }
    return rows;
}

// Replaces the whole content of the table. All rows are created blank and listed globally first,
// because updateContent() addresses them by row number. The texts then pass through the model cell
// by cell, unlike load(), which builds its rows with their texts.
void SymbolTable::importSymbols(const QList<QStringList> &lines)
{
    clearRows();
    // The save asks before these rows go in place of a refused file.
    m_kept.markEdited();
    const int n = lines.size();
    const int wanted = qMax(n - kImportHeaderLines, kEmptyRowsAfterImport);
    GlobalSymbolList &global = globalSymbolList();
    while (m_rows.size() < wanted) {
        auto *row = new SymbolTableRow;
        m_rows.append(row);
        global.append(row);
    }
    if (n > kImportHeaderLines + 1)
        for (int i = kImportHeaderLines; i <= n - 2; ++i)
            for (int j = 0; j < qMin(3, lines.at(i).size()); ++j)
                m_model.updateContent(i - kImportHeaderLines, j, lines.at(i).at(j));
    // Needed even when no line was imported, since the rows the model showed before have been
    // deleted.
    m_model.refresh();
}
