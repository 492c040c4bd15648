/*
 * Stores the operands of a ladder element with their validity flags, checks and normalises operand
 * text, and derives instruction-list text and program step counts from it. Common data sits in the
 * element itself, while rarer data such as the comment, function-block parameters, pulse timer and
 * overflowing flags goes into a side part found in a process-wide table by the element's address.
 * Text given to setOperand() is resolved from symbol to address where possible, then passes
 * through checkOperand(), which sends function-block parameters to checkDeviceOperand() and
 * ordinary operands to the definition. The definition's type code steers many of the branches.
 */
#include "instructionbaseclass.h"
#include "instructionextra_p.h"
#include "elementpool_p.h"

#include "elementkinds.h"
#include "globalstate.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "operandrules.h"
#include "operandtext.h"
#include "plc.h"
#include "registerofplc.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QTimer>
#include <algorithm>

namespace {

const QString kPlaceholder = QStringLiteral("????");

// The first three operands of these types skip the check in checkOperand(), and setOperand()
// stores them exactly as given.
bool isPdoInstruction(int typeCode)
{
    return typeCode == 2100 || typeCode == 2101;
}

// Register kind mask of a function-block parameter type.
int kindOfParamType(const QString &type)
{
    if (type == QLatin1String("BOOL"))
        return 1;
    if (type == QLatin1String("WORD"))
        return 2;
    // Every other type name, an empty one included, ends up here; with mask 4 checkDeviceOperand()
    // normally wants room for a second device number.
    return 4;
}

using opcheck::numberOr0;

// Equal operand lists and flag lists share one copy: a program uses the same few
// thousand operands over and over, and an element that changes its list detaches from
// the shared one. Lists no element holds any longer are dropped whenever the pool has
// doubled since the last sweep.
template <typename List>
class listPool
{
public:
    void intern(List &list)
    {
        if (list.isEmpty())
            return;
        // Lookup, sweep and insertion share one lock, so no other thread can alter the set between
        // them.
        QMutexLocker lock(&m_mutex);
        const auto it = m_lists.constFind(list);
        if (it != m_lists.constEnd()) {
            list = *it;
            return;
        }
        if (m_lists.size() >= m_sweepAt)
            sweep();
        m_lists.insert(list);
    }

private:
    void sweep()
    {
        for (auto it = m_lists.begin(); it != m_lists.end();) {
            // A detached list has no holder but the pool, so erasing it frees it. Lists still used
            // by an element are shared and stay.
            if (it->isDetached())
                it = m_lists.erase(it);
            else
                ++it;
        }
        // With 5000 lists left the next sweep waits for 10000; with 1000 left it waits for 4096,
        // so a small pool is not swept at each insertion.
        m_sweepAt = std::max(4096, 2 * m_lists.size());
    }

    QMutex m_mutex;
    QSet<List> m_lists;
    int m_sweepAt = 4096;
};

void internOperands(QList<QString> &operands)
{
    // Left to the end of the process: elements may outlive static destruction.
    static auto *const pool = new listPool<QList<QString>>;
    pool->intern(operands);
}

} // namespace

static_assert(sizeof(void *) != 8 || sizeof(instructionBaseClass) <= elementpool::kBlock,
              "an element fits a block of the element pool on 64-bit systems");

namespace {

// The rarely used parts of the elements that have one.
struct extraTable
{
    // Guards the hash only. ex() returns a reference that outlives the lock, so concurrent work on
    // the part of one element needs its own ordering.
    QMutex mutex;
    QHash<const instructionBaseClass *, instructionBaseClass::Extra *> parts;

    static extraTable &instance()
    {
        // Left to the end of the process: elements may outlive static destruction.
        static auto *const table = new extraTable;
        return *table;
    }
};

} // namespace

void *instructionBaseClass::operator new(std::size_t size)
{
    return elementpool::allocate(size);
}

void instructionBaseClass::operator delete(void *block, std::size_t size)
{
    elementpool::release(block, size);
}

// This non-const form creates the part on first use, even when the caller only reads. The const
// form never allocates one.
instructionBaseClass::Extra &instructionBaseClass::ex()
{
    extraTable &table = extraTable::instance();
    QMutexLocker lock(&table.mutex);
    // The lookup inserts a null entry for an element not yet known, and the reference lets the new
    // part be stored without a second lookup.
    Extra *&part = table.parts[this];
    if (!part) {
        part = new Extra;
        m_hasExtra = 1;
    }
    return *part;
}

const instructionBaseClass::Extra &instructionBaseClass::ex() const
{
    static const Extra none;
    // The bit in the element spares the lock and the hash lookup for elements that have no part.
    if (!m_hasExtra)
        return none;
    extraTable &table = extraTable::instance();
    QMutexLocker lock(&table.mutex);
    const Extra *part = table.parts.value(this);
    return part ? *part : none;
}

QString instructionBaseClass::comment() const
{
    return ex().comment;
}

void instructionBaseClass::setComment(const QString &text)
{
    // Setting an empty comment on an element without a part does nothing, which avoids allocating
    // a part just to hold empty text.
    if (m_hasExtra || !text.isEmpty())
        ex().comment = text;
}

int instructionBaseClass::flagCount() const
{
    // Once the flags are held apart, m_flagCount contains the marker kFlagsApart and no longer a
    // number of flags.
    return flagsApart() ? ex().operandValid.size() : m_flagCount;
}

bool instructionBaseClass::flagAt(int i) const
{
    if (flagsApart())
        return ex().operandValid.value(i, false);
    // The range test comes before the shift, so a negative or too large position simply reads as
    // not valid.
    return i >= 0 && i < m_flagCount && (m_flagBits >> i) & 1;
}

void instructionBaseClass::setFlagAt(int i, bool valid)
{
    if (i < 0 || i >= flagCount())
        return;
    if (flagsApart())
        ex().operandValid[i] = valid;
    else if (valid)
        m_flagBits = quint16(m_flagBits | (1u << i));
    else
        m_flagBits = quint16(m_flagBits & ~(1u << i));
}

void instructionBaseClass::appendFlag(bool valid)
{
    if (flagsApart()) {
        ex().operandValid << valid;
    } else if (m_flagCount < kInlineFlags) {
        // The count must grow first, because setFlagAt() ignores positions at or beyond
        // flagCount().
        ++m_flagCount;
        setFlagAt(m_flagCount - 1, valid);
    } else {
        // The inline bits are full. The flags are copied out with the new one added, and
        // setFlagList() moves them to the side part because the list now exceeds kInlineFlags.
        QList<bool> flags = flagList();
        flags << valid;
        setFlagList(flags);
    }
}

void instructionBaseClass::removeLastFlag()
{
    // Flags held apart stay there even when the remaining ones would fit inline again; it takes
    // clearFlags() to return to the inline bits.
    if (flagsApart())
        ex().operandValid.removeLast();
    else if (m_flagCount > 0)
        m_flagBits = quint16(m_flagBits & ~(1u << --m_flagCount));
}

void instructionBaseClass::clearFlags()
{
    // The side list has to be emptied before m_flagCount is reset, since the reset removes the
    // marker that shows the flags are there.
    if (flagsApart())
        ex().operandValid.clear();
    m_flagCount = 0;
    m_flagBits = 0;
}

QList<bool> instructionBaseClass::flagList() const
{
    if (flagsApart())
        return ex().operandValid;
    QList<bool> flags;
    for (int i = 0; i < m_flagCount; ++i)
        flags << flagAt(i);
    return flags;
}

void instructionBaseClass::setFlagList(const QList<bool> &flags)
{
    // Starting from an empty inline state lets appendFlag() fill the bits from position 0,
    // whatever form the old flags had.
    clearFlags();
    if (flags.size() > kInlineFlags) {
        ex().operandValid = flags;
        m_flagCount = kFlagsApart;
        return;
    }
    for (bool f : flags)
        appendFlag(f);
}

QString instructionBaseClass::fbName() const
{
    return ex().fbName;
}

void instructionBaseClass::getMonitorValues(QStringList &out) const
{
    out.append(ex().monitorValues);
}

QList<OperandAddr *> &instructionBaseClass::operandAddrs()
{
    // Asking for the list gives the element a side part, even if the list then stays empty.
    return ex().operandAddrs;
}

QTimer *instructionBaseClass::pulseTimer() const
{
    return ex().pulseTimer;
}

bool instructionBaseClass::pulseExpired() const
{
    return ex().pulseExpired;
}

instructionBaseClass::instructionBaseClass(instructionDefinition *definition,
                                           const QStringList *ops, bool check)
    : m_flagCount(0)
    , m_hasExtra(0)
    , m_definition(definition)
{
    // Works here because the initialiser list has already set m_definition; without a definition
    // the type is -1.
    const int type = typeCode();
    if (ops && definition) {
        if (!isRZ50Series()) {
            // Outside the RZ50 series the operands are taken over unchecked and without flags, so
            // flagCount() stays 0.
            m_operands = *ops;
        } else if (type == 120) {
            if (!ops->isEmpty()) {
                ex().fbName = ops->at(0);
                m_operands << ops->at(0);
                appendFlag(true);
                ex().boxLines = 4;
                getFbParamTable(ex().fbName, ex().paramTable);
                for (int r = 0; r < ex().paramTable.size(); ++r) {
                    // A row splits at '#' into the parameter name, its direction and its data
                    // type, read below as parts 0, 1 and 2.
                    const QStringList parts = ex().paramTable.at(r).split(QLatin1Char('#'));
                    ex().paramNames << parts.value(0);
                    if (r + 1 < ops->size()) {
                        QString t = ops->at(r + 1);
                        m_operands << t;
                        if (check) {
                            // The check rewrites t to its normal form. That form is stored only on
                            // success, so a rejected operand remains as it was given.
                            const bool ok = checkDeviceOperand(t, kindOfParamType(parts.value(2)));
                            appendFlag(ok);
                            if (ok)
                                m_operands.last() = t;
                        } else {
                            appendFlag(true);
                        }
                    } else {
                        // A parameter with no operand supplied gets the placeholder and a false
                        // flag, which keeps operands and flags aligned with the table. Operands
                        // beyond the last row are dropped.
                        m_operands << kPlaceholder;
                        appendFlag(false);
                    }
                    if (parts.value(1) == QLatin1String("OUT"))
                        ++ex().outputCount;
                    else
                        ++ex().inputCount;
                }
                // The longer of the two parameter groups sets the height: 3 inputs and 2 outputs
                // give 4 + 3 = 7 lines.
                ex().boxLines = 4 + std::max(ex().inputCount, ex().outputCount);
            }
        } else {
            // OUT may keep two operands whatever its definition counts, since a timer or counter
            // coil carries a preset as well. Operands beyond the limit are dropped.
            const int n =
                definition->mnemonic() == QLatin1String("OUT") ? 2 : definition->operandCount();
            const int count = std::min(n, ops->size());
            for (int k = 0; k < count; ++k) {
                m_operands << ops->at(k);
                if (check) {
                    QString t = ops->at(k);
                    // The operand is appended before the check because checkOperand() is given the
                    // list as built so far, position k included.
                    const bool ok = checkOperand(m_operands, k, t);
                    appendFlag(ok);
                    if (ok)
                        m_operands[k] = t;
                } else {
                    appendFlag(true);
                }
            }
        }
    }
    // Sharing waits until the list is complete; a later append would detach it from the pooled
    // copy again.
    internOperands(m_operands);
    if (type >= 7 && type <= 12) {
        // Owned by the element and deleted before it: the timer is the connection's context.
        ex().pulseTimer = new QTimer;
        ex().pulseTimer->setSingleShot(true);
        QObject::connect(ex().pulseTimer, &QTimer::timeout, ex().pulseTimer,
                         [this] { onTimtOut(); });
    }
}

instructionBaseClass::~instructionBaseClass()
{
    if (!m_hasExtra)
        return;
    // Must run while the part is still in the table: a later non-const ex() would create a new
    // part for an element that is going away.
    clearMonitorRecords();
    Extra *part = nullptr;
    {
        extraTable &table = extraTable::instance();
        QMutexLocker lock(&table.mutex);
        // Only the removal happens under the lock; the timer and the part are deleted after it is
        // released, so their destructors do not hold up other elements.
        part = table.parts.take(this);
    }
    if (part)
        delete part->pulseTimer;
    delete part;
}

int instructionBaseClass::typeCode() const
{
    // The -1 matches none of the type codes tested in this code, and stepCount(), whose
    // upper-bound test would admit it, leaves earlier when there is no definition.
    return m_definition ? m_definition->typeCode() : -1;
}

bool instructionBaseClass::isFbCall() const
{
    return typeCode() == 120 && isRZ50Series();
}

void instructionBaseClass::onTimtOut()
{
    // Only records that the time is up; the state is read back through pulseExpired().
    ex().pulseExpired = true;
}

// ---- instruction-list text ----

QString instructionBaseClass::getOperandText() const
{
    return m_operands.join(QLatin1Char(' '));
}

namespace {
// As the head, a blank and the joined operands, built in one piece.
template <class Head>
QString joinedILText(const Head &head, const QStringList &operands)
{
    // A single empty operand counts as none, so the text does not end in a stray blank.
    if (operands.isEmpty() || (operands.size() == 1 && operands.first().isEmpty()))
        return QString(head);
    // The exact length is reserved up front: "OUT" with T0 and K10 needs 3 + 3 + 4 = 10
    // characters, so appending does not reallocate.
    int size = head.size();
    for (const QString &op : operands)
        size += 1 + op.size();
    QString text;
    text.reserve(size);
    text += head;
    for (const QString &op : operands) {
        text += QLatin1Char(' ');
        text += op;
    }
    return text;
}
} // namespace

QString instructionBaseClass::makeILText(const QString &head) const
{
    return joinedILText(head, m_operands);
}

QString instructionBaseClass::blockText(int code)
{
    static const char *const texts[] = {"ANB", "ORB", "MPS", "MRD", "MPP"};
    // A code outside 0 to 4 gives a null string instead of reading past the table.
    return code >= 0 && code < 5 ? QString::fromLatin1(texts[code]) : QString();
}

QString instructionBaseClass::relationText(int link, const char *load, const char *series,
                                           const char *parallel) const
{
    // Link 0 is a series connection and 1 a parallel one; any other value selects the load form.
    const char *head = link == 0 ? series : link == 1 ? parallel : load;
    return joinedILText(QLatin1String(head), m_operands);
}

QString instructionBaseClass::symbolILText(int link) const
{
    const QString symbol = m_definition ? m_definition->symbolText() : QString();
    if (!m_definition || !m_definition->needsLogicPrefix())
        return makeILText(symbol);
    // The prefix is joined to the symbol without a blank: link 0 and the symbol "=" give "AND=",
    // followed by the operands.
    const char *prefix = link == 0 ? "AND" : link == 1 ? "OR" : "LD";
    return makeILText(QLatin1String(prefix) + symbol);
}

// ---- operands ----

void instructionBaseClass::setOperands(const QStringList &list)
{
    if (&list == &m_operands || list == m_operands)
        return;
    // The flags are left alone here, so after a list of another length flagCount() no longer
    // matches until revalidateOperands() or resetOperands() rebuilds them.
    m_operands = list;
    internOperands(m_operands);
}

void instructionBaseClass::resetOperands(const QStringList &list)
{
    // An equal list returns early, so flags already earned by a check survive; a different one
    // starts with all flags false.
    if (&list == &m_operands || list == m_operands)
        return;
    m_operands = list;
    clearFlags();
    for (int i = 0; i < m_operands.size(); ++i)
        appendFlag(false);
    internOperands(m_operands);
}

void instructionBaseClass::setOperand(int i, const QString &text)
{
    if (i < 0 || i >= m_operands.size())
        return;
    const int type = typeCode();
    if (isPdoInstruction(type) && i <= 2) {
        m_operands[i] = text;
        return;
    }
    // An element whose flags were never filled as a whole keeps them empty.
    const bool hasFlags = flagCount() == m_operands.size();
    // Must be resolved before upper-casing, because the lookup is given the symbol as it was
    // typed.
    const QString address = symbolToAddress(text);
    bool ok;
    if (!address.isEmpty()) {
        // A symbol is stored as the address it stands for. The check works on the copy t, so its
        // normalised spelling is not written back here.
        m_operands[i] = address;
        QString t = address;
        ok = checkOperand(m_operands, i, t);
    } else {
        QString u = text.toUpper();
        ok = checkOperand(m_operands, i, u);
        // A valid operand is kept in the upper-case form the check returned. An invalid one stays
        // as typed, and so does a quoted string, which upper-casing would alter.
        m_operands[i] = ok && !u.startsWith(QLatin1Char('"')) ? u : text;
    }
    if (hasFlags)
        setFlagAt(i, ok);

    if (type == 20 && i == 0 && m_definition) {
        // A symbol counts as the device it names, as the preset's own check reads it: by
        // its name alone a timer's symbol would drop the preset and an output's gain one.
        const QString coil = deviceOfOperand(text);
        const bool timerOrCounter = coil.startsWith(QLatin1Char('T'), Qt::CaseInsensitive) ||
                                    coil.startsWith(QLatin1Char('C'), Qt::CaseInsensitive);
        if (timerOrCounter && m_definition->operandCount() == 1) {
            // This writes to the definition itself, so the element must own it, as outPut does
            // with its copy; on a shared catalogue entry the change would reach every other user
            // of it.
            m_definition->setOperandCount(2);
            if (m_operands.size() == 1) {
                // Changing the coil from Y0 to T0 adds an empty preset with a false flag, so the
                // element counts as incomplete until the preset is entered.
                m_operands << kPlaceholder;
                if (hasFlags)
                    appendFlag(false);
            }
        } else if (!timerOrCounter && m_definition->operandCount() == 2) {
            m_definition->setOperandCount(1);
            if (m_operands.size() >= 2) {
                // Changing T0 back to Y0 removes the preset and its flag together; dropping just
                // one would break the match between the two lists.
                m_operands.removeLast();
                if (hasFlags)
                    removeLastFlag();
            }
        }
    }
}

void instructionBaseClass::assignOperandFlags(const QList<bool> &flags)
{
    // Lists of different length are tolerated: surplus flags are ignored, and flags without a
    // counterpart keep their value.
    const int n = std::min(flags.size(), flagCount());
    for (int k = 0; k < n; ++k)
        setFlagAt(k, flags.at(k));
}

void instructionBaseClass::setParamOperand(int i, const QString &text, const QString &typeName)
{
    if (i < 0 || i >= m_operands.size())
        return;
    m_operands[i] = text;
    // The flag depends on the variable's type name, not on the text, which is stored without a
    // device check. Without a definition it becomes false.
    if (i < flagCount())
        setFlagAt(i, m_definition && m_definition->acceptsVariableType(i, typeName));
}

void instructionBaseClass::setOperandFlags(bool a, bool b, bool c)
{
    // With fewer than three flags nothing is changed at all, not even the ones that exist.
    if (flagCount() < 3)
        return;
    setFlagAt(0, a);
    setFlagAt(1, b);
    setFlagAt(2, c);
}

void instructionBaseClass::getOperands(QStringList &out) const
{
    out.append(m_operands);
}

QString instructionBaseClass::getOperand(int i) const
{
    return m_operands.value(i);
}

void instructionBaseClass::getOperandFlags(QList<bool> &out) const
{
    out.append(flagList());
}

bool instructionBaseClass::isOperandValid(int i) const
{
    return flagAt(i);
}

bool instructionBaseClass::isAllOperandsValid() const
{
    for (int i = 0, n = flagCount(); i < n; ++i)
        if (!flagAt(i))
            return false;
    // An element without flags also counts as valid, since the loop finds no false one.
    return true;
}

void instructionBaseClass::getResolvedOperands(QStringList &out) const
{
    for (const QString &op : m_operands) {
        const QString address = symbolToAddress(op);
        // Text that names no symbol is passed on unchanged, so out gains exactly one entry for
        // each operand.
        out << (address.isEmpty() ? op : address);
    }
}

void instructionBaseClass::revalidateOperands()
{
    QList<bool> flags;
    // Position 0 has to come first: in a function-block call its check reloads the parameter table
    // when the name has changed, and the later operands are checked against that table.
    for (int i = 0; i < m_operands.size(); ++i) {
        const QString address = symbolToAddress(m_operands.at(i));
        QString t = address.isEmpty() ? m_operands.at(i) : address;
        // Only the flags are updated; the normalised text in t is discarded and the stored
        // operands keep their spelling.
        flags << checkOperand(m_operands, i, t);
    }
    setFlagList(flags);
}

void instructionBaseClass::loadFbParams()
{
    // The loop below appends names and increments the counters, so leftovers of the previous block
    // would otherwise be added to the new one's.
    ex().paramTable.clear();
    ex().paramNames.clear();
    ex().inputCount = 0;
    ex().outputCount = 0;
    getFbParamTable(ex().fbName, ex().paramTable);
    for (const QString &row : qAsConst(ex().paramTable)) {
        const QStringList parts = row.split(QLatin1Char('#'));
        ex().paramNames << parts.value(0);
        // Only an exact "OUT" makes an output; any other direction, an empty one included, counts
        // as an input.
        if (parts.value(1) == QLatin1String("OUT"))
            ++ex().outputCount;
        else
            ++ex().inputCount;
    }
    ex().boxLines = 4 + std::max(ex().inputCount, ex().outputCount);
}

bool instructionBaseClass::checkOperand(const QStringList &operands, int i, QString &text)
{
    if (!m_definition)
        return false;
    if (isFbCall()) {
        if (i < 0)
            return false;
        QStringList names;
        getFunctionBlockNames(names);
        if (i == 0) {
            const QString name = operands.value(0);
            // With the name unchanged the table is not read again; only the continued existence of
            // the block is tested.
            if (ex().fbName == name)
                return names.contains(ex().fbName);
            ex().fbName = name;
            if (!names.contains(ex().fbName))
                return false;
            loadFbParams();
            return true;
        }
        // Operand 0 is the block name, so operand i belongs to row i - 1: a table of 3 rows allows
        // positions up to 3.
        if (i > ex().paramTable.size())
            return false;
        const QStringList parts = ex().paramTable.at(i - 1).split(QLatin1Char('#'));
        return checkDeviceOperand(text, kindOfParamType(parts.value(2)));
    }
    if (isPdoInstruction(typeCode()) && i < 3)
        return true;
    return m_definition->checkOperands(operands, i, text);
}

QString instructionBaseClass::getSuggestedOperand(int i) const
{
    if (i < 0 || i >= m_operands.size())
        return QString();
    if (i == 0)
        return m_operands.at(0);
    const QString current = m_operands.at(i);
    // Only an operand still holding a '?' gets a suggestion, and only when the one before it is
    // valid, since the number is derived from that one.
    if (!current.contains(QLatin1Char('?')) || !flagAt(i - 1))
        return current;
    const QString p = m_operands.at(i - 1);
    const tv::operand::Constant constant = tv::operand::constantKind(p);
    // After a decimal or float constant there is no next device to propose, so the placeholder is
    // returned.
    if (constant == tv::operand::Constant::Float || constant == tv::operand::Constant::Decimal)
        return current;
    QString letters;
    qint64 number;
    if (p.startsWith(QLatin1String("SM")) || p.startsWith(QLatin1String("SD"))) {
        letters = p.left(2);
        number = numberOr0(p.mid(2), 10);
    } else if (p.startsWith(QLatin1Char('X')) || p.startsWith(QLatin1Char('Y'))) {
        letters = p.left(1);
        // Reading and printing use the same radix for these devices: in radix 8, X7 is read as 7
        // and followed by X10.
        number = numberOr0(p.mid(1), tv::operand::deviceRadix(letters));
    } else {
        letters = p.left(1);
        number = numberOr0(p.mid(1), 10);
    }
    const int kPrev = m_definition ? m_definition->operandKind(i - 1) : 0;
    const int kCur = m_definition ? m_definition->operandKind(i) : 0;
    // Operands that share kind bit 4 occupy two numbers each, so after D0 the suggestion is D2; D1
    // would overlap.
    if (kPrev == kCur && (kPrev & 4))
        return letters + QString::number(number + 2);
    if (kPrev == kCur)
        return letters + QString::number(number + 1, tv::operand::deviceRadix(letters));
    // When the kinds differ, the number is kept and the letter changes: M10 before an operand of
    // kind 2 suggests D10.
    return (kCur == 1 ? QStringLiteral("M") : QStringLiteral("D")) + QString::number(number);
}

// ---- function-block call ----

QString instructionBaseClass::paramName(int k) const
{
    return ex().paramNames.value(k);
}

int instructionBaseClass::operandTypes(int i) const
{
    // Position 0 is the block name and has no parameter type, so it gives 0, as do positions past
    // the table.
    if (i < 1 || i > ex().paramTable.size())
        return 0;
    return kindOfParamType(ex().paramTable.at(i - 1).split(QLatin1Char('#')).value(2));
}

int instructionBaseClass::paramDataType(int i) const
{
    if (i < 1 || i > ex().paramTable.size())
        return 0;
    const QString type = ex().paramTable.at(i - 1).split(QLatin1Char('#')).value(2);
    // These results are plain type numbers, not the masks of operandTypes(): DWORD and REAL are
    // told apart here but share mask 4 there.
    if (type == QLatin1String("BOOL"))
        return 1;
    if (type == QLatin1String("WORD"))
        return 2;
    if (type == QLatin1String("DWORD"))
        return 3;
    if (type == QLatin1String("REAL"))
        return 4;
    return 0;
}

int instructionBaseClass::boxLineCount() const
{
    // The size of a call depends on the block it names, so it comes from the loaded parameters and
    // not from the definition.
    if (isFbCall())
        return ex().boxLines;
    return m_definition ? m_definition->boxLineCount() : 1;
}

int instructionBaseClass::inputLineCount() const
{
    if (isFbCall())
        return ex().inputCount;
    return m_definition ? m_definition->inputLineCount() : 0;
}

int instructionBaseClass::outputLineCount() const
{
    if (isFbCall())
        return ex().outputCount;
    return m_definition ? m_definition->outputLineCount() : 0;
}

bool instructionBaseClass::checkFbCallOperands(QString &line, const QStringList &parts)
{
    if (parts.size() < 2)
        return false;
    QStringList names;
    getFunctionBlockNames(names);
    QString block;
    for (const QString &n : qAsConst(names)) {
        // The name matches in any letter case, and the declared spelling is the one that goes into
        // the rebuilt line.
        if (n.compare(parts.at(1), Qt::CaseInsensitive) == 0) {
            block = n;
            break;
        }
    }
    if (block.isNull())
        return false;
    // From here on the caller's line is overwritten, so a later failure leaves it partly rebuilt.
    line = parts.at(0).toUpper() + QLatin1Char(' ') + block;
    QStringList rows;
    getFbParamTable(block, rows);
    // The first two parts are the mnemonic and the block name: a block with 3 parameters needs
    // exactly 5 parts.
    if (parts.size() - 2 != rows.size())
        return false;
    for (int k = 2; k < parts.size(); ++k) {
        const QString address = symbolToAddress(parts.at(k));
        QString operand;
        if (!address.isEmpty()) {
            operand = address;
            line += QLatin1Char(' ') + addressToSymbol(address, QString());
        } else {
            operand = parts.at(k).toUpper();
            // The line takes the operand before the check normalises it, so it holds the
            // upper-cased input and not the checked spelling.
            line += QLatin1Char(' ') + operand;
        }
        const QString type = rows.at(k - 2).split(QLatin1Char('#')).value(2);
        if (!checkDeviceOperand(operand, kindOfParamType(type)))
            return false;
    }
    return true;
}

// ---- device operands and program steps ----

bool instructionBaseClass::checkDeviceOperand(QString &text, int kindMask)
{
    if (text.size() < 2)
        return false;
    QString group;
    QString body = text;
    const bool bitGroup = text.size() >= 3 && tv::operand::isBitGroup(text);
    if (bitGroup) {
        const tv::operand::DigitGroup g = tv::operand::splitDigitGroup(text);
        // Digit groups suit word and double-word operands only. A digit of 4 passes with both
        // masks, one of 5 only with mask 4.
        if (g.digit < 1 || g.digit > 8 || (kindMask != 2 && kindMask != 4) ||
            (kindMask == 2 && g.digit > 4))
            return false;
        group = g.prefix;
        body = g.body;
    }
    QString letters = body.left(2).toUpper();
    QString rest = body.mid(2);
    // Two letters are tried before one, so that SM10 is not taken for device S with the rest
    // "M10".
    registerOfPLC *entry = opcheck::findAt(letters, kindMask, numberOr0(rest, 10));
    if (!entry) {
        letters = body.left(1).toUpper();
        rest = body.mid(1);
        int kind = kindMask;
        // For mask 4, counters above 199 are looked up as double words and the lower ones as
        // words: C200 uses kind 4, C199 kind 2.
        if (kindMask == 4 && letters == QLatin1String("C"))
            kind = numberOr0(rest, 10) > 199 ? 4 : 2;
        // The device inside a digit group is a bit device, whatever mask the whole operand has.
        if (bitGroup)
            kind = 1;
        if (letters == QLatin1String("S") || letters == QLatin1String("M") ||
            letters == QLatin1String("X") || letters == QLatin1String("Y")) {
            // For these four letters the number takes part in the lookup, read in the device's own
            // radix; other devices are found by letter and kind alone.
            entry =
                opcheck::findAt(letters, kind, numberOr0(rest, tv::operand::deviceRadix(letters)));
        } else {
            entry = opcheck::find(letters, kind);
        }
        if (!entry)
            return false;
    }
    if (rest.isEmpty())
        return false;
    bool ok = false;
    const qint64 value = rest.toLongLong(&ok, entry->radix());
    if (!ok)
        return false;
    if ((letters == QLatin1String("C") || letters == QLatin1String("T")) && kindMask == 7)
        return false;
    const bool bigCounter = letters == QLatin1String("C") && value > 199;
    // A double-word operand also occupies the next number: if the last register is D7999, D7998
    // passes and D7999 fails. Z and counters above 199 are exempt.
    const qint64 extra = (kindMask >= 4 && letters != QLatin1String("Z") && !bigCounter) ? 1 : 0;
    if (!(entry->first() <= value && value + extra <= entry->last()))
        return false;
    // Writes the normal form back to the caller, with capital letters and no leading zeros: d007
    // becomes D7. On failure the text is left untouched.
    text = group + letters + QString::number(value, entry->radix());
    return true;
}

namespace {

// The instruction type of a device and number: the two fixed cases, then the model's table.
bool kindOfDevice(const QString &mnemonic, QStringView device, qint64 n, int &insType)
{
    // This case and the next are decided before the model's table and work without a model: MC on
    // M3584 gives 4, OUT on C200 gives 5.
    if (mnemonic == QLatin1String("MC") && device == QLatin1String("M") && n > 3583) {
        insType = 4;
        return true;
    }
    if (mnemonic == QLatin1String("OUT") && device == QLatin1String("C") && n > 199) {
        insType = 5;
        return true;
    }
    const specificPLC *plc = specificPLC::instance();
    if (!plc)
        return false;
    return plc->instructionKindOf(mnemonic, device, n, insType);
}

// Any operand text, read as QString::toLongLong reads numbers.
bool lookupInsTypeOfText(const QString &operand, int &insType, const QString &mnemonic)
{
    const bool twoLetters =
        operand.startsWith(QLatin1String("SM")) || operand.startsWith(QLatin1String("SD"));
    QString letters = operand.left(twoLetters ? 2 : 1);
    QString rest = operand.mid(letters.size());
    // The index letter joins the device letters and the index number is dropped: D10V2 is looked
    // up as device "DV" with number 10.
    if (rest.contains(QLatin1Char('V'))) {
        letters += QLatin1Char('V');
        rest = rest.left(rest.indexOf(QLatin1Char('V')));
    } else if (rest.contains(QLatin1Char('Z'))) {
        letters += QLatin1Char('Z');
        rest = rest.left(rest.indexOf(QLatin1Char('Z')));
    }
    bool ok = false;
    qint64 n = rest.toLongLong(&ok, 10);
    if (!ok) {
        // A register bit such as D10.A is looked up as device "Dxy" with number 10; only D and SD
        // can be written this way.
        if (letters != QLatin1String("D") && letters != QLatin1String("SD"))
            return false;
        const int len = rest.size();
        if (len < 2 || rest.at(len - 2) != QLatin1Char('.'))
            return false;
        n = rest.left(len - 2).toLongLong(&ok, 10);
        bool bitOk = false;
        // The hexadecimal bit digit is only tested for being readable; its value does not affect
        // the lookup.
        rest.right(1).toInt(&bitOk, 16);
        if (!ok || !bitOk)
            return false;
        letters += QLatin1String("xy");
    }
    return kindOfDevice(mnemonic, letters, n, insType);
}

// A number of 1 to 18 ASCII digits, which QString::toLongLong(base 10) reads as the same
// value; false for anything else (signs, spaces, other digits, overflow), which the
// caller leaves to toLongLong itself.
bool plainDecimal(QStringView s, qint64 &n)
{
    // Eighteen nines stay below the qint64 limit of about 9.2 * 10^18, so the loop needs no
    // overflow test.
    if (s.isEmpty() || s.size() > 18)
        return false;
    qint64 v = 0;
    for (const QChar c : s) {
        const ushort u = c.unicode();
        if (u < '0' || u > '9')
            return false;
        v = v * 10 + (u - '0');
    }
    n = v;
    return true;
}

bool asciiHexDigit(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

} // namespace

bool instructionBaseClass::lookupInsType(const QString &operand, int &insType,
                                         const QString &mnemonic)
{
    return lookupInsType(QStringView(operand), insType, mnemonic);
}

// Every line counted asks this: the usual operand (letters, digits, maybe an index or a
// bit) is read in place; anything else goes the general way, which has the last word.
bool instructionBaseClass::lookupInsType(QStringView operand, int &insType, const QString &mnemonic)
{
    const bool twoLetters =
        operand.startsWith(QLatin1String("SM")) || operand.startsWith(QLatin1String("SD"));
    // An empty operand has no first letter, and the minimum keeps at() from reading past its end.
    const qsizetype lead = qMin<qsizetype>(twoLetters ? 2 : 1, operand.size());
    // Four places are the most used, for SD with "xy"; an index letter rules out the bit form,
    // because the device then no longer equals D or SD.
    QChar letters[5];
    qsizetype count = 0;
    for (; count < lead; ++count)
        letters[count] = operand.at(count);
    QStringView rest = operand.mid(lead);
    // V is searched before Z, in the same order as in lookupInsTypeOfText(), so both ways read an
    // operand alike.
    qsizetype index = rest.indexOf(QLatin1Char('V'));
    if (index >= 0) {
        letters[count++] = QLatin1Char('V');
    } else {
        index = rest.indexOf(QLatin1Char('Z'));
        if (index >= 0)
            letters[count++] = QLatin1Char('Z');
    }
    if (index >= 0)
        rest = rest.left(index);
    qint64 n = 0;
    if (!plainDecimal(rest, n)) {
        const QStringView device(letters, count);
        const qsizetype len = rest.size();
        // At least three characters are needed, as in "1.A", so that a digit stands before the
        // dot.
        if (!(device == QLatin1String("D") || device == QLatin1String("SD")) || len < 3 ||
            rest.at(len - 2) != QLatin1Char('.') || !plainDecimal(rest.left(len - 2), n) ||
            !asciiHexDigit(rest.at(len - 1)))
            return lookupInsTypeOfText(operand.toString(), insType, mnemonic);
        letters[count++] = QLatin1Char('x');
        letters[count++] = QLatin1Char('y');
    }
    return kindOfDevice(mnemonic, QStringView(letters, count), n, insType);
}

int instructionBaseClass::stepCount() const
{
    if (!m_definition)
        return 0;
    const int type = m_definition->typeCode();
    const int steps = m_definition->stepCount();
    const QString mnemonic = m_definition->mnemonic();
    if (type <= 24 && m_definition->operandCount() > 0) {
        // An element without operand text counts as its catalogue entry says.
        int t = 0;
        // The type number found for the device serves directly as the step count, so OUT on C200
        // counts 5 steps here. A failed lookup falls back to the catalogue's count.
        if (!m_operands.isEmpty() && lookupInsType(m_operands.at(0), t, mnemonic))
            return t;
        return steps;
    }
    if (type == 25 && m_operands.size() == 2) {
        int t = 0;
        // With two operands the second one is the device that decides the count, not the first.
        return lookupInsType(m_operands.at(1), t, mnemonic) ? t : steps;
    }
    const auto numberAfter = [this](QChar letter, bool &ok) {
        const QString op = m_operands.value(0);
        // ok ends up false when the letter is missing or no decimal number follows it; both
        // callers then count one step.
        ok = op.startsWith(letter);
        return ok ? op.mid(1).toLongLong(&ok, 10) : 0;
    };
    if (type == 106) {
        bool ok = false;
        const qint64 n = numberAfter(QLatin1Char('P'), ok);
        // P255 takes one step and P256 two.
        return ok && n >= 256 ? 2 : 1;
    }
    if (type == 113) {
        bool ok = false;
        const qint64 n = numberAfter(QLatin1Char('S'), ok);
        // The limit lies elsewhere for S: S1021 takes one step and S1022 two.
        return ok && n > 1021 ? 2 : 1;
    }
    if (m_definition->groupId() == 15) {
        int total = steps;
        for (const QString &op : m_operands) {
            if (!op.startsWith(QLatin1Char('"')))
                continue;
            // One word per byte, rounded up to even, against the two words the catalogue
            // counts: an empty string takes two steps fewer.
            const int len = op.size();
            // The length includes both quotes: "ABC" has 5 characters and adds 5 - 4 + 1 = 2
            // steps, and "ABCD" with 6 also adds 2.
            total += len - 4 + (len % 2);
        }
        return total;
    }
    return steps;
}

// ---- element kinds ----

outPut::outPut(instructionDefinition *d, const QStringList *ops, bool check)
    : instructionBaseClass(d, ops, check)
{
    if (!d)
        return;
    // The element needs its own copy because setOperand() changes the operand count, and the lines
    // below change pictures and width; the entry passed in must stay as it is.
    m_definition = new instructionDefinition(*d);
    if (ops && ops->size() == 2) {
        if (!isRZ50Series()) {
            QStringList paths;
            m_definition->picturePaths(paths);
            // The catalogue entry holds both halves in its second path; a definition that
            // was split before (a copy of another coil) keeps its halves.
            const QStringList halves = paths.value(1).split(QLatin1Char(' '));
            if (halves.size() == 2)
                m_definition->setPicturePaths({halves.value(0), halves.value(1)});
            m_definition->setWidth(2);
        }
        // Applies in both series. setOperand() drops the preset only when it finds a count of 2,
        // so a count of 1 would leave the preset behind after a change to Y0.
        m_definition->setOperandCount(2);
    }
}

outPut::~outPut()
{
    // Frees the copy made in the constructor. The pointer is cleared because the base destructor
    // runs next and must not find a deleted definition.
    delete m_definition;
    m_definition = nullptr;
}

QString outPut::getILText() const
{
    return makeILText(m_definition ? m_definition->mnemonic() : QString());
}
