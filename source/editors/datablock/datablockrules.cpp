/*
 * Checks the rows of a data block and converts them into the 16-bit words a controller holds, and
 * back into text. Register names go through resolve(), which parseRegister() and
 * nextRegisterName() share, so both split a name and count its registers alike. For a transfer,
 * orderEntries() must come before buildRuns(), which joins only neighbours in the list and takes
 * the data from wordsOf(). uploadedText() goes the other way and writes texts that checkValue()
 * accepts for the same type and base. Apart from the register table behind
 * specificPLC::instance(), the functions share no state.
 */
#include "datablockrules.h"

#include <limits>

#include <cmath>

#include "plc.h"
#include "registerofplc.h"

#include <QtEndian>

#include <cstring>
#include <map>

namespace tv::datablock {

// The comparison is exact and case-sensitive, so "word" gives 0.
int typeCodeOf(const QString &text)
{
    if (text == QLatin1String("BIT"))
        return TypeBit;
    if (text == QLatin1String("WORD"))
        return TypeWord;
    if (text == QLatin1String("DWORD"))
        return TypeDword;
    if (text == QLatin1String("FLOAT"))
        return TypeFloat;
    return 0;
}

QString typeTextOf(int code)
{
    switch (code) {
    case TypeBit: return QStringLiteral("BIT");
    case TypeWord: return QStringLiteral("WORD");
    case TypeDword: return QStringLiteral("DWORD");
    case TypeFloat: return QStringLiteral("FLOAT");
    }
    return QString();
}

bool isDoubleWordType(int type)
{
    return type == TypeDword || type == TypeFloat;
}

bool isAllowedRegisterName(const QString &text)
{
    if (text.simplified().isEmpty())
        return true;
    // One character cannot hold both a prefix and a number.
    if (text.size() < 2)
        return false;
    const QString upper = text.toUpper();
    const QString two = upper.left(2);
    // D100 splits into D and 100. Only SM and SD are read as two letters; any other two-letter
    // prefix leaves a letter in the number text, which then fails the conversion below.
    const QString prefix =
        (two == QLatin1String("SM") || two == QLatin1String("SD")) ? two : upper.left(1);
    static const QStringList refusedPrefixes{QStringLiteral("V"),  QStringLiteral("Z"),
                                             QStringLiteral("X"),  QStringLiteral("Y"),
                                             QStringLiteral("SM"), QStringLiteral("SD")};
    if (refusedPrefixes.contains(prefix))
        return false;
    bool ok = false;
    const int number = upper.mid(prefix.size()).toInt(&ok, 10);
    if (!ok)
        return false;
    // Without a controller model there is no table to ask, so every name that is not blank is
    // refused.
    const specificPLC *plc = specificPLC::instance();
    if (!plc || !plc->findRegisterAt(prefix, number))
        return false;
    return !(prefix == QLatin1String("C") && number > 199);
}

namespace {

// Steps shared by the register parse and the next name: the register of the name for
// the type, its prefix, number and the extra register a double word takes.
const registerOfPLC *resolve(const QString &name, int type, QString &prefix, qint64 &number,
                             int &extra)
{
    if (name.size() < 2)
        return nullptr;
    const specificPLC *plc = specificPLC::instance();
    if (!plc)
        return nullptr;
    // The two-letter prefix is tried first. For D100 this asks for prefix D1, and only when
    // nothing is found does the one-letter split below apply. A rest that is not a number is
    // looked up as 0 here and refused by the conversion further down.
    const registerOfPLC *reg =
        plc->findRegisterInRange(name.left(2).toUpper(), type, name.mid(2).toInt(nullptr, 10));
    QString numberText;
    if (reg) {
        prefix = name.left(2).toUpper();
        numberText = name.mid(2);
    } else {
        prefix = name.left(1).toUpper();
        numberText = name.mid(1);
        int kind = type;
        bool ok = false;
        const int decimal = numberText.toInt(&ok, 10);
        // Counters up to C199 are looked up as words even in a DWORD row, which then takes two of
        // them: C10 also uses C11. From C200 on the DWORD kind itself is looked up.
        if (prefix == QLatin1String("C") && type == TypeDword && ok && decimal <= 199)
            kind = TypeWord;
        // These prefixes are looked up together with the number, X and Y in octal, so X17 asks for
        // number 15. The other prefixes are found by kind alone, which is why the callers still
        // have to compare the number with first() and last().
        if (prefix == QLatin1String("S") || prefix == QLatin1String("M") ||
            prefix == QLatin1String("X") || prefix == QLatin1String("Y")) {
            const int base =
                (prefix == QLatin1String("X") || prefix == QLatin1String("Y")) ? 8 : 10;
            reg = plc->findRegisterInRange(prefix, kind, numberText.toInt(nullptr, base));
        } else {
            reg = plc->findRegister(prefix, kind);
        }
    }
    if (!reg || numberText.isEmpty())
        return nullptr;
    bool ok = false;
    // The number that counts is read again in the register's own radix; a radix of 0 or 1 stands
    // for decimal. Digits that do not belong to the radix refuse the name.
    const int radix = reg->radix() > 1 ? reg->radix() : 10;
    number = numberText.toLongLong(&ok, radix);
    if (!ok)
        return nullptr;
    const bool counterOrTimer = prefix == QLatin1String("C") || prefix == QLatin1String("T");
    if (counterOrTimer && type == TypeFloat)
        return nullptr;
    // Of the type codes, DWORD (4) and FLOAT (7) lie above 3 and take a second register. Z and the
    // counters from C200 on count as one register even then.
    extra = (type > 3 && !(prefix == QLatin1String("C") && number >= 200) &&
             prefix != QLatin1String("Z"))
                ? 1
                : 0;
    return reg;
}

} // namespace

bool parseRegister(const QString &name, int type, QString &prefix, int &number)
{
    QString p;
    qint64 n = 0;
    int extra = 0;
    const registerOfPLC *reg = resolve(name, type, p, n, extra);
    // Both ends of the row must lie in the range: if a register ends at 7999, a DWORD at 7999
    // fails because its second word would be 8000. The output arguments are written only after
    // this test, so a refused name leaves them unchanged.
    if (!reg || reg->first() > n || n + extra > reg->last())
        return false;
    prefix = p;
    number = int(n);
    return true;
}

// A DWORD is converted as a signed number, so in base 16 7FFFFFFF passes and FFFFFFFF does not; -1
// is written with its sign. A type text that is none of the four passes with any value.
bool checkValue(const QString &value, const QString &typeText, int base)
{
    bool ok = false;
    // BIT compares the text itself and ignores the base, so "01" or " 1" is refused.
    if (typeText == QLatin1String("BIT"))
        return value == QLatin1String("0") || value == QLatin1String("1");
    // A WORD takes 0 to 65535, and in decimal also a signed 16-bit value (-32768 to -1),
    // sent as its bit pattern.
    if (typeText == QLatin1String("WORD")) {
        value.toUShort(&ok, base);
        if (!ok && base == 10)
            value.toShort(&ok, base);
    } else if (typeText == QLatin1String("DWORD"))
        value.toInt(&ok, base);
    else if (typeText == QLatin1String("FLOAT")) {
        // A number a float holds: not "nan" or "inf", nor beyond its range (1e39).
        const double d = value.toDouble(&ok);
        return ok && std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max());
    } else
        return true;
    return ok;
}

bool nextRegisterName(QString &name, int type)
{
    QString prefix;
    qint64 n = 0;
    int extra = 0;
    const registerOfPLC *reg = resolve(name, type, prefix, n, extra);
    if (!reg || reg->first() > n || n + extra > reg->last())
        return false;
    // D10 as WORD leads to D11, as DWORD to D12. The name is changed only on success, so a caller
    // can go on using it after false.
    const qint64 next = n + extra + 1;
    // C198 as DWORD also takes C199, so the next number is 200. The register found for C198 may
    // end before that, and without this exception a series of counters could not step over to
    // C200.
    const bool counterEdge = prefix == QLatin1String("C") && (next == 200 || next == 201);
    if (next + extra > reg->last() && !counterEdge)
        return false;
    const int radix = reg->radix() > 1 ? reg->radix() : 10;
    // In a register of radix 8 the name after 7 is written with 10.
    name = prefix + QString::number(next, radix).toUpper();
    return true;
}

QList<Entry> orderEntries(const QList<Entry> &candidates)
{
    // Sorted as they come: a map per prefix keyed by number, so a large table (all of R)
    // is ordered in n log n, not by insertion into a growing list.
    QList<QString> groups;
    // The map sorts its prefixes alphabetically, so groups keeps the order in which they first
    // came; the inner map sorts the numbers.
    std::map<QString, std::map<int, QList<Entry>>> byPrefix;
    for (const Entry &e : candidates) {
        auto group = byPrefix.find(e.prefix);
        if (group == byPrefix.end()) {
            groups.append(e.prefix);
            group = byPrefix.emplace(e.prefix, std::map<int, QList<Entry>>()).first;
        }
        // The first place belongs to the entry that counts for the register. D10 as DWORD and then
        // as WORD gives both, DWORD first; a later FLOAT replaces the DWORD and leaves the WORD
        // behind it. In the other order, WORD and then DWORD, only the DWORD remains.
        QList<Entry> &same = group->second[e.number];
        if (same.isEmpty())
            same.append(e);
        else if (!isDoubleWordType(e.type) && isDoubleWordType(same.first().type))
            same.insert(1, e);
        else
            same[0] = e;
    }
    QList<Entry> ordered;
    ordered.reserve(candidates.size());
    for (const QString &prefix : qAsConst(groups))
        for (const auto &number : byPrefix[prefix])
            ordered.append(number.second);
    return ordered;
}

QList<Run> buildRuns(const QList<Entry> &ordered, bool withWords)
{
    QList<Run> runs;
    Run run;
    bool open = false;
    auto finish = [&] {
        if (open && (!withWords || !run.words.isEmpty()))
            runs.append(run);
    };
    for (const Entry &e : ordered) {
        // A new run starts at a new prefix, at a gap and at a number already covered, such as a
        // WORD D10 right behind a DWORD D10. The sum is made in 64 bits so that a last of INT_MAX
        // does not overflow.
        if (!open || e.prefix != run.name || qint64(e.number) != qint64(run.last) + 1) {
            finish();
            run = Run();
            run.name = e.prefix;
            run.first = e.number;
            // The run starts out empty, one before its first register, so that the step below can
            // add every entry alike. D10 as WORD, D11 as DWORD and D13 as WORD move last through
            // 9, 10, 12 and 13 and make one run.
            run.last = e.number - 1;
            open = true;
        }
        run.last += isDoubleWordType(e.type) ? 2 : 1;
        if (withWords)
            run.words.append(wordsOf(e));
    }
    // The loop closes a run only when the next one begins, so the last one is closed here. An
    // empty list never opened a run and gives none.
    finish();
    return runs;
}

// One shared register is enough: SD8000 to SD8013 touches the area, SD8000 to SD8012 does not. The
// name must be in upper case.
bool touchesProtectedArea(const QString &name, qint64 first, qint64 last)
{
    if (name == QLatin1String("SD"))
        return first < 8020 && last > 8012;
    if (name == QLatin1String("R"))
        return first < 32768 && last > 29999;
    return false;
}

QList<qint16> wordsOf(const Entry &e)
{
    const int base = e.scale == ScaleHexadecimal ? 16 : 10;
    bool ok = false;
    if (e.type == TypeDword) {
        qint32 v = e.value.toInt(&ok, base);
        if (!ok)
            v = 0;
        // The low word goes first: hexadecimal 12345678 becomes 5678 and 1234. The unsigned copy
        // keeps the sign out of the shift.
        const quint32 bits = quint32(v);
        return {qint16(quint16(bits & 0xFFFF)), qint16(quint16(bits >> 16))};
    }
    if (e.type == TypeFloat) {
        float f = e.value.toFloat(&ok);
        if (!ok)
            f = 0;
        quint32 bits = 0;
        // Copies the bits without converting the number: 1.0 is 3F800000, so the words are 0 and
        // 3F80.
        std::memcpy(&bits, &f, sizeof bits);
        return {qint16(quint16(bits & 0xFFFF)), qint16(quint16(bits >> 16))};
    }
    // A WORD value above 32767 is accepted by the Value check: it goes as its pattern.
    qint16 v = e.value.toShort(&ok, base);
    // The signed reading is tried first and takes -1; 40000 fails it, is read unsigned and leaves
    // as -25536, the same 16 bits.
    if (!ok) {
        const quint16 u = e.value.toUShort(&ok, base);
        v = ok ? qint16(u) : qint16(0);
    }
    return {v};
}

QString uploadedText(int type, int scale, quint16 low, quint16 high, bool hasHigh)
{
    const bool hex = scale == ScaleHexadecimal;
    if (hasHigh && type == TypeFloat) {
        // The high word is widened before the shift, so its top bit lands in bit 31 without
        // passing through a signed type.
        const quint32 bits = quint32(low) | (quint32(high) << 16);
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        return QString::number(double(f), 'g', 7);
    }
    if (hasHigh && type == TypeDword) {
        const qint32 v = qint32(quint32(low) | (quint32(high) << 16));
        // A negative value is written as a minus and its magnitude, -2 and not FFFFFFFE, which the
        // signed DWORD check would refuse. The magnitude is taken in 64 bits because -2147483648
        // has no positive 32-bit counterpart.
        return hex ? QString::number(qint64(v) < 0 ? -qint64(v) : qint64(v), 16)
                         .toUpper()
                         .prepend(v < 0 ? QStringLiteral("-") : QString())
                   : QString::number(v);
    }
    if (type == TypeDword || type == TypeFloat) {
        // Only the low word came: the register's own signed value.
        const qint16 v = qint16(low);
        return hex ? QString::number(qint64(v) < 0 ? -qint64(v) : qint64(v), 16)
                         .toUpper()
                         .prepend(v < 0 ? QStringLiteral("-") : QString())
                   : QString::number(v);
    }
    // WORD and BIT rows take 0..65535: the word as it is, never a negative text the
    // Value check would refuse.
    return hex ? QString::number(low, 16).toUpper() : QString::number(low);
}

bool equationSeries(qint32 start, QChar op, qint32 operand, int count, QList<qint32> &values)
{
    // Cleared before the operator is checked, so a refused call leaves no values of an earlier
    // one.
    values.clear();
    const char c = op.toLatin1();
    if ((c != '+' && c != '-' && c != '*' && c != '/') || (c == '/' && operand == 0))
        return false;
    // 64 bits hold every sum, difference, product and quotient of two 32-bit values
    // (INT_MIN / -1 included); the result wraps to 32 bits as the controller's would.
    qint64 v = start;
    // The value is stored before the step, so the first one is start itself: 100 with '*' and 3
    // gives 100, 300, 900. A count of 0 or less gives an empty list and still true.
    for (int i = 0; i < count; ++i) {
        values.append(qint32(v));
        const qint64 a = qint32(v);
        qint64 r = 0;
        switch (c) {
        case '+': r = a + operand; break;
        case '-': r = a - operand; break;
        case '*': r = a * operand; break;
        default: r = a / operand; break;
        }
        // Keeps the low 32 bits: 2147483647 plus 1 goes on as -2147483648.
        v = qint64(qint32(quint32(quint64(r) & 0xFFFFFFFFu)));
    }
    return true;
}

} // namespace tv::datablock
