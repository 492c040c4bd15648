/*
 * Serves a three-column table of symbols, addresses and notes to a Qt view, and holds the rules
 * for which texts may stand in it. Rows live in a list set by setRowList(), and the rows the model
 * adds go into the process-wide globalSymbolList() too, which answers most lookups and the
 * duplicate checks. An edit runs through updateContent(): the new text is checked against the
 * global list, then stored, then the rows sharing the old text are rechecked. Refused text is
 * still stored, with a flag that data() turns into red.
 */
#include "symboltablemodel.h"

#include "systemregisters_p.h"

#include "globalstate.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "operandtext.h"
#include "plc.h"

#include <QColor>
#include <QRegExp>
#include <QTextCodec>

#include <algorithm>

namespace {

constexpr int kColumns = 3;
constexpr int kEmptyRowsOfNewTable = 30;

bool sameIgnoringCase(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool isDecimalDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The float attempt widens what counts as a number: 10 passes as an integer, while 1.5 and 1E5
// pass only as floats. An empty rest fails both, so a lone device letter does not read as a
// number.
bool convertsToNumber(const QString &rest)
{
    bool ok = false;
    rest.toInt(&ok);
    if (ok)
        return true;
    rest.toFloat(&ok);
    return ok;
}

} // namespace

symbolTableViewModel::symbolTableViewModel() = default;

void symbolTableViewModel::setRowList(QList<SymbolTableRow *> *rows)
{
    // The list is borrowed, so it must outlive its use here. No reset is sent; refresh() is what
    // makes a view read the new rows.
    m_rows = rows;
}

int symbolTableViewModel::rowCount(const QModelIndex &) const
{
    return m_rows ? m_rows->size() : 0;
}

int symbolTableViewModel::columnCount(const QModelIndex &) const
{
    return kColumns;
}

QVariant symbolTableViewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this || !m_rows || index.row() < 0 ||
        index.column() < 0 || index.row() >= m_rows->size())
        return QVariant();
    const SymbolTableRow *row = m_rows->at(index.row());
    switch (role) {
    case Qt::DisplayRole: return cellText(index.row(), index.column());
    case Qt::BackgroundRole: return QColor(255, 255, 255);
    case Qt::ForegroundRole:
        if (index.column() == 0)
            return QColor(row->symbolValid ? Qt::black : Qt::red);
        if (index.column() == 1)
            return QColor(row->addressValid ? Qt::black : Qt::red);
        return QColor(Qt::black);
    default: return QVariant();
    }
}

QVariant symbolTableViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal) {
        if (section == 0)
            return tr("Symbol");
        if (section == 1)
            return tr("Address");
        return tr("Note");
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Reorders the table's own list in place. A column outside 0 to 2 compares as equal texts
// everywhere, so the stable sort leaves the order as it was.
void symbolTableViewModel::sort(int column, Qt::SortOrder order)
{
    if (!m_rows)
        return;
    const auto text = [column](const SymbolTableRow *r) -> const QString & {
        static const QString none;
        switch (column) {
        case 0: return r->symbol();
        case 1: return r->address();
        case 2: return r->note();
        default: return none;
        }
    };
    // Equal texts keep their order; the global list keeps its own.
    std::stable_sort(m_rows->begin(), m_rows->end(),
                     [&](const SymbolTableRow *a, const SymbolTableRow *b) {
                         const int c = QString::compare(text(a), text(b), Qt::CaseInsensitive);
                         // Both directions use a strict comparison. Negating the ascending test
                         // for descending would call equal texts less than each other, which
                         // std::stable_sort does not allow.
                         return order == Qt::AscendingOrder ? c < 0 : c > 0;
                     });
    refresh();
}

void symbolTableViewModel::refresh()
{
    beginResetModel();
    endResetModel();
}

void symbolTableViewModel::notifyCellChanged(int row, int column)
{
    // An empty role list means all roles changed, so the colour is repainted along with the text.
    emit dataChanged(index(row, column), index(row, column), {});
}

QString symbolTableViewModel::cellText(int row, int column) const
{
    if (!m_rows || row < 0 || row >= m_rows->size())
        return QString();
    const SymbolTableRow *r = m_rows->at(row);
    switch (column) {
    case 0: return r->symbol();
    case 1: return r->address();
    case 2: return r->note();
    default: return QString();
    }
}

// ---- row maintenance

void symbolTableViewModel::appendNew(SymbolTableRow *row)
{
    m_rows->append(row);
    globalSymbolList().append(row);
}

void symbolTableViewModel::appendEmptyRows()
{
    if (!m_rows)
        return;
    for (int i = 0; i < kEmptyRowsOfNewTable; ++i)
        appendNew(new SymbolTableRow);
}

void symbolTableViewModel::appendRow(const QString &symbol, const QString &address,
                                     const QString &note)
{
    if (!m_rows)
        return;
    auto *row = new SymbolTableRow(symbol, address, note);
    row->symbolValid = row->addressValid = true;
    appendNew(row);
    refresh();
}

void symbolTableViewModel::insertEmptyRow(int row)
{
    if (!m_rows)
        return;
    auto *fresh = new SymbolTableRow;
    m_rows->insert(qBound(0, row, m_rows->size()), fresh);
    GlobalSymbolList &global = globalSymbolList();
    // The first table row has no predecessor to anchor on, so a row inserted there goes to the end
    // of the global list, and the two orders differ.
    if (row <= 0 || row > m_rows->size()) {
        global.append(fresh);
    } else {
        // Right after the table's previous row, at the front when that one is not listed.
        const int before = global.indexOf(m_rows->at(row - 1));
        global.insert(before + 1, fresh);
    }
    refresh();
}

void symbolTableViewModel::removeRowAt(int row)
{
    if (m_rows && row >= 0 && row < m_rows->size()) {
        SymbolTableRow *gone = m_rows->takeAt(row);
        globalSymbolList().removeOne(gone);
        // A row pointer can stand in a list more than once. The row is freed only when its last
        // entry is gone from both lists, so the destructor's assertion on m_listed holds.
        if (!m_rows->contains(gone) && globalSymbolList().indexOf(gone) < 0)
            delete gone;
    }
    refresh();
}

// Tries three places in turn: the first row anywhere with this address, the first blank row of the
// global list, and last a new row in this table. The blank row taken may stand outside this table.
void symbolTableViewModel::setAddressNote(const QString &address, const QString &note)
{
    GlobalSymbolList &global = globalSymbolList();
    const int hit = global.firstWithAddress(address);
    if (hit >= 0) {
        global.at(hit)->setNote(note);
        return;
    }
    for (SymbolTableRow *r : global.rows()) {
        if (r->isBlank()) {
            r->setAddress(address);
            r->setNote(note);
            r->addressValid = true;
            return;
        }
    }
    if (!m_rows)
        return;
    auto *row = new SymbolTableRow(QLatin1String(""), address, note);
    row->symbolValid = false;
    row->addressValid = true;
    appendNew(row);
    refresh();
}

// The address decides first: if a row holds it, that row is renamed. Otherwise the row already
// holding the name moves to the new address, so the name is not listed twice: with start at M5 and
// no row for M6, a call with M6 and start turns that row into M6. Only then is a blank row filled,
// from this table and not from the global list, or a new one appended.
void symbolTableViewModel::setAddressSymbol(const QString &address, const QString &symbol)
{
    // The callers check the name first; a name refused never reaches a row.
    if (!symbolNameRefusal(symbol).isEmpty())
        return;
    GlobalSymbolList &global = globalSymbolList();
    int hit = global.firstWithAddress(address);
    if (hit >= 0) {
        global.at(hit)->setSymbol(symbol);
        global.at(hit)->symbolValid = true;
        return;
    }
    hit = global.firstWithSymbol(symbol);
    if (hit >= 0) {
        global.at(hit)->setAddress(address);
        global.at(hit)->addressValid = true;
        return;
    }
    if (!m_rows)
        return;
    for (SymbolTableRow *r : *m_rows) {
        if (r->isBlank()) {
            r->setSymbol(symbol);
            r->setAddress(address);
            r->symbolValid = r->addressValid = true;
            return;
        }
    }
    appendRow(symbol, address, QLatin1String(""));
}

// ---- lookups

QString symbolTableViewModel::noteOf(const QString &text)
{
    const GlobalSymbolList &global = globalSymbolList();
    const int hit = global.firstWithAddressOrSymbol(text);
    return hit >= 0 ? global.at(hit)->note() : QString();
}

QString symbolTableViewModel::addressOfSymbol(const QString &text)
{
    // Rows without a name are indexed under the empty text, so an empty query would find the first
    // of them and return its address.
    if (text.trimmed().isEmpty())
        return QString();
    QString name = text;
    // Only the part before the last colon is the name: start:M5 looks up start, and a:b:c looks up
    // a:b.
    const int colon = name.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0)
        name.truncate(colon);
    const GlobalSymbolList &global = globalSymbolList();
    const int hit = global.firstWithSymbol(name);
    return hit >= 0 ? global.at(hit)->address() : QString();
}

QString symbolTableViewModel::symbolOfAddress(const QString &text)
{
    const GlobalSymbolList &global = globalSymbolList();
    const int hit = global.firstWithAddress(text);
    return hit >= 0 ? global.at(hit)->symbol() : QString();
}

// Both outputs keep their earlier values when no row has the address, so a caller sets them
// beforehand to tell the cases apart.
void symbolTableViewModel::symbolAndNoteOfAddress(const QString &address, QString &symbol,
                                                  QString &note)
{
    const GlobalSymbolList &global = globalSymbolList();
    const int hit = global.firstWithAddress(address);
    if (hit < 0)
        return;
    symbol = global.at(hit)->symbol();
    note = global.at(hit)->note();
}

bool symbolTableViewModel::containsSymbol(const QString &text)
{
    // Case matters here, unlike in addressOfSymbol(): with Start listed, start is not found.
    return globalSymbolList().firstWithExactSymbol(text) >= 0;
}

QString symbolTableViewModel::localSymbolOfAddress(const QString &text) const
{
    if (!m_rows)
        return QString();
    for (const SymbolTableRow *r : *m_rows)
        if (r->address() == text)
            return r->symbol();
    return QString();
}

// ---- checks

bool symbolTableViewModel::isValidAddress(const QString &text)
{
    if (text.simplified().isEmpty() || text.size() < 2)
        return false;
    const QString upper = text.toUpper();
    // SM and SD are tested before a single letter is taken; otherwise SM400 would split into S and
    // M400, which is no number.
    const bool twoLetters =
        upper.startsWith(QLatin1String("SM")) || upper.startsWith(QLatin1String("SD"));
    const QString device = upper.left(twoLetters ? 2 : 1);
    const QString number = upper.mid(twoLetters ? 2 : 1);
    const specificPLC *plc = specificPLC::instance();
    if (!plc)
        return false;
    bool ok = false;
    // The radix follows the device, and a digit outside it fails the conversion. A number that
    // converts is valid only if the PLC object finds a register for it.
    const int n = number.toInt(&ok, tv::operand::deviceRadix(device));
    if (ok)
        return plc->findRegisterAt(device, n) != nullptr;
    if (device == QLatin1String("D") && number.contains(QLatin1Char('.'))) {
        // A bit of a word: D200.F.
        const int dot = number.indexOf(QLatin1Char('.'));
        bool wordOk = false;
        bool bitOk = false;
        // The bit is read as hexadecimal: D200.F gives word 200 and bit 15 and passes, while
        // D200.10 gives bit 16 and is refused. The PLC object is asked about the word, not the
        // bit.
        const int word = number.left(dot).toInt(&wordOk, 10);
        const int bit = number.mid(dot + 1).toInt(&bitOk, 16);
        if (wordOk && bitOk && bit <= 15)
            return plc->findRegisterAt(device, word) != nullptr;
    }
    return false;
}

bool symbolTableViewModel::isConstantLiteral(const QString &text)
{
    if (text.isEmpty())
        return true;
    static const QRegExp single(QStringLiteral("^'.{,256}'$"));
    static const QRegExp dbl(QStringLiteral("^\".{,256}\"$"));
    if ((single.exactMatch(text) || dbl.exactMatch(text)) && hasValidStringEscapes(text))
        return true;
    // exactMatch() spans the whole text, so the patterns without ^ and $ are as strict as the
    // others. They accept 2#1010, 16#FF, -12 and 1.5e-3. The integer form refuses leading zeros,
    // so 007 is no constant, though 00.5 passes as a float.
    static const QRegExp patterns[] = {
        QRegExp(QStringLiteral("^2#[01]+")),
        QRegExp(QStringLiteral("^16#[A-Fa-f0-9]+$")),
        QRegExp(QStringLiteral("[+-]{,1}(([1-9][0-9]+)|([0-9]))")),
        QRegExp(QStringLiteral("([-+]{,1}[0-9]+)[.]([0-9]+)([eE][-+]{,1}[0-9]+){,1}|"
                               "([-+]{,1}[0-9]+)[eE][-+]{,1}[0-9]+")),
    };
    for (const QRegExp &p : patterns)
        if (p.exactMatch(text))
            return true;
    return false;
}

bool symbolTableViewModel::hasValidStringEscapes(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('$'))
            continue;
        if (i + 1 >= text.size())
            return false;
        const QChar next = text.at(i + 1);
        if (!QStringLiteral("TNPR$\"'").contains(next))
            return false;
        // Skips the escaped character, so $$A reads as an escaped dollar sign followed by A;
        // without the skip the second dollar sign would open an escape of its own and be refused.
        ++i;
    }
    return true;
}

bool symbolTableViewModel::hasValidNameCharacters(const QString &text)
{
    // Looked up once and kept. If the codec is not available, every character above ASCII is
    // accepted.
    static QTextCodec *const local = QTextCodec::codecForName("GB2312");
    for (const QChar c : text.trimmed()) {
        const ushort u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_')
            continue;
        if (u < 128)
            return false;
        if (!local)
            continue;
        // A character of the GB2312 code page outside ASCII; one it cannot encode
        // comes back as '?' or not at all.
        const QByteArray bytes = local->fromUnicode(QString(c));
        if (bytes.isEmpty() || static_cast<uchar>(bytes.at(0)) < 0x80)
            return false;
    }
    return true;
}

// Splits the text at its first digit and accepts two shapes: a plain number, or a number with one
// octal digit after a dot. Which one a device needs depends on its place in the list below.
bool symbolTableViewModel::looksLikeDeviceAddress(const QString &text)
{
    const QString upper = text.toUpper();
    int digit = 0;
    while (digit < upper.size() && !isDecimalDigit(upper.at(digit)))
        ++digit;
    const QString device = upper.left(digit).trimmed();
    const QString number = upper.mid(digit).trimmed();
    static const QRegExp plainForm(QStringLiteral("[0-9]+"));
    static const QRegExp dottedForm(QStringLiteral("([0-9]+[.][0-7])"));
    const bool plain = plainForm.exactMatch(number);
    const bool dotted = dottedForm.exactMatch(number);
    if (!plain && !dotted)
        return false;
    // The order matters: the test on index 7 makes the first seven, X to C, need the dotted form
    // and the rest the plain one. So M3.7 and D200 match, while M3 does not; nameFault() has
    // caught that one before by its letter and number.
    const QStringList devices = (QStringLiteral("X,Y,S,M,V,SM,C,D,T") + QLatin1Char(',') +
                                 QStringLiteral("SD,R,Z,K,H,P,I,N"))
                                    .split(QLatin1Char(','));
    const int at = devices.indexOf(device);
    if (at < 0)
        return false;
    return at < 7 ? dotted : plain;
}

bool symbolTableViewModel::isValidIdentifier(const QString &text)
{
    if (text.trimmed().isEmpty())
        return true;
    if (looksLikeDeviceAddress(text))
        return false;
    for (int i = 0; i < text.size(); ++i) {
        if (isDecimalDigit(text.at(i))) {
            if (i == 0)
                return false;
            break;
        }
    }
    return hasValidNameCharacters(text);
}

namespace {

// The result of nameFault(), where the first test that applies decides. Device also covers a name
// that starts with a digit.
enum class NameFault { None, Device, Reserved, Characters };

// Operand forms past a device's letters and number: a digit group (K4M0), an indexed
// device (D10Z0) and a bit of a word (D200.F).
bool readsAsDeviceOperand(const QString &upper)
{
    // Only capitals are in the patterns, so the caller passes uppercase text. The bit part is
    // looser than in isValidAddress(): D200.1F is refused as a name although its bit is above 15.
    static const QRegExp indexed(QStringLiteral("(X|Y|S|M|SM|SD|C|T|D|R|V|Z|K)[0-9]+[VZ][0-9]+"));
    static const QRegExp wordBit(QStringLiteral("D[0-9]+[.][0-9A-F]+"));
    return tv::operand::hasGroupShape(upper) || indexed.exactMatch(upper) ||
           wordBit.exactMatch(upper);
}

// The order of the tests decides which message the user sees for a name with several faults.
// Control characters are looked for in the untrimmed text, since hasValidNameCharacters() trims
// and would let a tab at the end pass.
NameFault nameFault(const QString &text)
{
    if (!text.isEmpty() && isDecimalDigit(text.at(0)))
        return NameFault::Device;
    // A control character (a NUL read from a file) is no part of a name.
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return NameFault::Characters;
    const QString upper = text.toUpper();
    // Two-letter prefixes come first because S alone would leave M400 of SM400, which does not
    // convert. A name is refused when all that follows the prefix is a number: D10 leaves 10,
    // while MOTOR leaves OTOR and goes on to the next tests.
    if (upper.startsWith(QLatin1String("SM")) || upper.startsWith(QLatin1String("SD")) ||
        upper.startsWith(QLatin1String("FB"))) {
        if (convertsToNumber(upper.mid(2)))
            return NameFault::Device;
    } else if (!upper.isEmpty() && QStringLiteral("XYMSTCDVZRKHNPI").contains(upper.at(0))) {
        if (convertsToNumber(upper.mid(1)))
            return NameFault::Device;
    }
    // A program reads such a name as the device it looks like: uses renamed to it would
    // become that device.
    if (readsAsDeviceOperand(upper) || symbolTableViewModel::looksLikeDeviceAddress(text))
        return NameFault::Device;
    if (!symbolTableViewModel::isValidIdentifier(text))
        return NameFault::Characters;
    QStringList names;
    getSubroutineNames(names);
    getFunctionBlockNames(names);
    for (const QString &name : qAsConst(names))
        if (sameIgnoringCase(name, text))
            return NameFault::Reserved;
    // The uppercase text is compared as it is, so mov is caught by a catalogue entry MOV. Without
    // a catalogue this test is left out.
    if (const insModule *catalogue = insModule::instance())
        for (const instructionDefinition *d : catalogue->definitions())
            if (d->mnemonic() == upper)
                return NameFault::Reserved;
    return NameFault::None;
}

} // namespace

bool symbolTableViewModel::isValidSymbolName(const QString &text)
{
    return nameFault(text) == NameFault::None;
}

// An empty result means accepted, which is how setAddressSymbol() tests it; otherwise it is a
// translated sentence to show.
QString symbolTableViewModel::symbolNameRefusal(const QString &text)
{
    // An empty text takes the name away, which is no name to check.
    if (text.isEmpty())
        return QString();
    switch (nameFault(text)) {
    case NameFault::None: return QString();
    case NameFault::Device:
        return tr("\"%1\" cannot be a symbol name: it reads as a device or a number.").arg(text);
    case NameFault::Reserved:
        return tr("\"%1\" cannot be a symbol name: it is the name of an instruction, a "
                  "subroutine or a function block.")
            .arg(text);
    case NameFault::Characters:
        return tr("\"%1\" cannot be a symbol name: a name holds only letters, digits and "
                  "\"_\".")
            .arg(text);
    }
    return QString();
}

// Must run before the text is stored in the row: afterwards the row would match its own text and
// pass at once. That exemption lets Start be retyped as start; row -1 exempts no row. A clash has
// a side effect: the first row holding the text loses its valid flag, so the older entry is marked
// as well as the new one.
bool symbolTableViewModel::checkSymbolUnique(const QString &text, int row)
{
    if (text.isEmpty())
        return true;
    if (m_rows && row >= 0 && row < m_rows->size() &&
        sameIgnoringCase(m_rows->at(row)->symbol(), text))
        return true;
    const GlobalSymbolList &global = globalSymbolList();
    const int hit = global.firstWithSymbol(text);
    if (hit < 0)
        return true;
    global.at(hit)->symbolValid = false;
    return false;
}

bool symbolTableViewModel::checkAddressUnique(const QString &text, int row)
{
    if (text.isEmpty())
        return true;
    if (m_rows && row >= 0 && row < m_rows->size() &&
        sameIgnoringCase(m_rows->at(row)->address(), text))
        return true;
    const GlobalSymbolList &global = globalSymbolList();
    const int hit = global.firstWithAddress(text);
    if (hit < 0)
        return true;
    global.at(hit)->addressValid = false;
    return false;
}

// Clears the mark of a former duplicate. With start in two rows and one renamed to stop, the count
// for start falls to 1 and the remaining row becomes valid again. It must run after the new text
// is stored, as the count would still be 2 before. A text that is itself invalid keeps its flag.
void symbolTableViewModel::revalidateDuplicates(const QString &oldText, int column)
{
    const GlobalSymbolList &global = globalSymbolList();
    if (column == 0) {
        if (isValidSymbolName(oldText) && global.countWithSymbol(oldText) == 1)
            global.at(global.firstWithSymbol(oldText))->symbolValid = true;
    } else if (column == 1) {
        if (isValidAddress(oldText) && global.countWithAddress(oldText) == 1)
            global.at(global.firstWithAddress(oldText))->addressValid = true;
    }
}

void symbolTableViewModel::updateContent(int row, int col, QString str)
{
    if (!m_rows || row < 0 || row >= m_rows->size())
        return;
    SymbolTableRow *r = m_rows->at(row);
    if (col == 0) {
        const bool valid = isValidSymbolName(str);
        const bool unique = checkSymbolUnique(str, row);
        const QString old = r->symbol();
        r->setSymbol(str);
        r->symbolValid = valid && unique;
        revalidateDuplicates(old, 0);
    } else if (col == 1) {
        const bool valid = isValidAddress(str);
        const bool unique = checkAddressUnique(str, row);
        const QString old = r->address();
        r->setAddress(str);
        r->addressValid = valid && unique;
        revalidateDuplicates(old, 1);
    } else if (col == 2) {
        r->setNote(str);
    }
    notifyCellChanged(row, col);
}

// Copies the texts over the table's rows from the top and appends new rows for the rest: 40 source
// rows on a table of 30 overwrite 30 and add 10. With fewer source rows the table's remaining ones
// stay as they are. The source rows are only read and stay with the caller.
void symbolTableViewModel::loadRows(const QList<SymbolTableRow *> &rows)
{
    if (!m_rows)
        return;
    for (int i = 0; i < rows.size(); ++i) {
        const SymbolTableRow *source = rows.at(i);
        // The single & runs both checks even when the first fails. With && an invalid name would
        // skip checkSymbolUnique(), and the row it clashes with would not be marked.
        const bool symbolValid =
            isValidSymbolName(source->symbol()) & checkSymbolUnique(source->symbol(), -1);
        const bool addressValid =
            isValidAddress(source->address()) & checkAddressUnique(source->address(), -1);
        SymbolTableRow *target = nullptr;
        if (i < m_rows->size()) {
            target = m_rows->at(i);
            target->setSymbol(source->symbol());
            target->setAddress(source->address());
            target->setNote(source->note());
        } else {
            target = new SymbolTableRow(source->symbol(), source->address(), source->note());
            appendNew(target);
        }
        target->symbolValid = symbolValid;
        target->addressValid = addressValid;
    }
}

bool symbolTableViewModel::hasUses(const QString &text) const
{
    if (text.isEmpty() || !m_uses)
        return false;
    QStringList lines;
    m_uses(text, lines);
    return !lines.isEmpty();
}

// Checks whether the lines that use the symbol of the old address can take the new one. The symbol
// comes from this table only, and with no symbol or no callback the change passes. The search
// stops at the first misfit, so at most one sentence is appended to message.
bool symbolTableViewModel::checkAddressChange(const QString &newAddress, const QString &oldAddress,
                                              QString &message) const
{
    const QString sym = localSymbolOfAddress(oldAddress);
    if (sym.isEmpty() || !m_uses)
        return true;
    QStringList lines;
    m_uses(sym, lines);
    // SM400 gives SM and M100 gives M. The test is case-sensitive, so the address is expected in
    // capitals.
    const QString reg =
        newAddress.startsWith(QLatin1String("SM")) || newAddress.startsWith(QLatin1String("SD"))
            ? newAddress.left(2)
            : newAddress.left(1);
    const insModule *catalogue = insModule::instance();
    for (const QString &line : qAsConst(lines)) {
        const QStringList parts = line.simplified().split(QLatin1Char(' '));
        const QString &mnemonic = parts.first();
        const instructionDefinition *definition =
            catalogue ? catalogue->definitionByName(mnemonic) : nullptr;
        // A line without a catalogue entry has no operand rules to hold the address to;
        // converting the program reports the line itself.
        if (!definition)
            continue;
        for (int k = 1; k < parts.size(); ++k) {
            if (parts.at(k) != sym)
                continue;
            // Part 0 is the mnemonic, so operands count from 0: in MOV start D10 the symbol is
            // part 1 and operand 0.
            const int operand = k - 1;
            QStringList allowed;
            definition->operandRangeList(operand, allowed);
            if (mnemonic == QLatin1String("OUT") && k == 1) {
                const bool timerOrCounter = reg == QLatin1String("C") || reg == QLatin1String("T");
                // With a second operand, as in OUT T0 K10, the first must be a timer or counter;
                // without one, as in OUT M0, it must not be.
                if (parts.size() == 3 ? !timerOrCounter : timerOrCounter) {
                    message += tr("The number of %1 operands of the %2 instruction does not find "
                                  "the %3 register")
                                   .arg(operand)
                                   .arg(mnemonic, reg);
                    return false;
                }
            }
            // For this operand kind C199 passes and C200 is refused. The list tested below holds
            // device letters, not numbers, so the limit needs its own test.
            if (definition->operandKind(operand) == 2 && reg == QLatin1String("C") &&
                newAddress.mid(1).toInt() > 199) {
                message += tr("The %1 operand of the %2 instruction is the C register. It is the "
                              "WORD type, and the value range is (0~199).")
                               .arg(operand)
                               .arg(mnemonic);
                return false;
            }
            if (!allowed.contains(reg)) {
                message += tr("The number of %1 operands of the %2 instruction does not support "
                              "the %3 register.")
                               .arg(operand)
                               .arg(mnemonic, reg);
                return false;
            }
        }
    }
    return true;
}

// ---- special registers

void symbolTableViewModel::addSystemRegisters()
{
    // The QV models run on the RZ30 code but have the register map of the general list.
    addRegisters(isRZ30Class() && !isQVSeries());
}

void symbolTableViewModel::addSystemRegistersRZ30Class()
{
    addRegisters(true);
}

void symbolTableViewModel::addSystemRegistersGeneral()
{
    addRegisters(false);
}

void symbolTableViewModel::addRegisters(bool rz30Class)
{
    if (!m_rows)
        return;
    using namespace tv::symbols;
    const SystemRegisterEntry *list = rz30Class ? kRz30ClassRegisters : kGeneralRegisters;
    const int count = rz30Class ? kRz30ClassRegistersCount : kGeneralRegistersCount;
    m_rows->reserve(m_rows->size() + count);
    for (int i = 0; i < count; ++i) {
        // Addresses are converted as Latin-1 and notes as UTF-8. The rows come without a symbol,
        // and their addresses are taken as valid without asking the PLC object. A second call
        // would add the rows again.
        auto *row = new SymbolTableRow(QLatin1String(""), QString::fromLatin1(list[i].address),
                                       QString::fromUtf8(list[i].note));
        row->symbolValid = false;
        row->addressValid = true;
        appendNew(row);
    }
}
