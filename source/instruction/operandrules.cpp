/*
 * Decides whether one operand is acceptable and, for device operands, rewrites it in a normal
 * form. The device rules cut the text into letters, number and optional index suffix, look the
 * letters up in the current controller model, and build the normal text piece by piece. The
 * Context carries the operand's position, kind and permitted devices in, and the error code out;
 * the first refusal sets that code and ends the rule. The text is replaced only after the last
 * test has passed, so a failed call does not alter it.
 */
#include "operandrules.h"

#include "csvreader.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "numbertext.h"
#include "operandtext.h"
#include "plc.h"
#include "registerofplc.h"

#include <QTextCodec>
#include <QtMath>
#include <limits>

namespace opcheck {

qint64 numberOr0(const QString &text, int radix)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok, radix);
    return ok ? v : 0;
}

registerOfPLC *findAt(const QString &name, int kind, qint64 number)
{
    specificPLC *plc = specificPLC::instance();
    // Clamping first keeps the narrowing to int from wrapping: 4294967296 would otherwise become 0
    // and could match a register range it lies far outside.
    const int n = static_cast<int>(
        qBound<qint64>(std::numeric_limits<int>::min(), number, std::numeric_limits<int>::max()));
    return plc ? plc->findRegisterInRange(name, kind, n) : nullptr;
}

registerOfPLC *find(const QString &name, int kind)
{
    specificPLC *plc = specificPLC::instance();
    return plc ? plc->findRegister(name, kind) : nullptr;
}

registerOfPLC *indexRegister(const QString &letter)
{
    specificPLC *plc = specificPLC::instance();
    if (!plc)
        return nullptr;
    QList<registerOfPLC *> regs;
    plc->indexRegisters(regs);
    for (registerOfPLC *r : qAsConst(regs)) {
        if (r->name() == letter)
            return r;
    }
    return nullptr;
}

bool isOneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *n : names) {
        if (name == QLatin1String(n))
            return true;
    }
    return false;
}

QString inRadix(qint64 v, int radix)
{
    return QString::number(v, radix).toUpper();
}

namespace {

const double kFloatLimit = 3.402823e38;

// The number in the register's radix appended to normal, then its range; the two
// codes are those of a bad number and of a number out of range.
bool appendNumber(Context &c, const registerOfPLC *reg, const QString &number, QString &normal,
                  int badCode, int rangeCode, qint64 &value)
{
    // The text is converted and written back, so leading zeros vanish: 007 becomes 7. The radix is
    // the register's own, hence the same digits can mean different numbers for different devices.
    bool ok = false;
    value = number.toLongLong(&ok, reg->radix());
    if (!ok)
        return c.fail(badCode);
    normal += inRadix(value, reg->radix());
    if (!reg->holds(value))
        return c.fail(rangeCode);
    return true;
}

// The index suffix (letter and number) of an operand; appends it to normal.
bool indexSuffix(Context &c, const QString &letter, const QString &number, QString &normal)
{
    if (number.isEmpty())
        return c.fail(14);
    normal += letter;
    if (c.def && c.def->is32Bit() && letter != QLatin1String("Z"))
        return c.fail(13);
    registerOfPLC *reg = indexRegister(letter);
    if (!reg)
        return c.fail(13);
    qint64 n = 0;
    return appendNumber(c, reg, number, normal, 15, 16, n);
}

// An index suffix at p on an operand that must be indexable (rule E).
bool indexedTail(Context &c, const QString &text, int p, QString &normal)
{
    if (!c.def || !c.def->isOperandIndexable(c.k))
        return c.fail(12);
    return indexSuffix(c, text.mid(p, 1), text.mid(p + 1), normal);
}

// Device letters and number text of a device operand (rule B). Null with the code set
// when the operand is refused.
registerOfPLC *deviceEntry(Context &c, const QString &d, bool indexed, QString &name,
                           QString &number)
{
    // Without a definition the type is -1, which passes the upper-bound tests below but not the
    // comparisons with 22.
    const int type = c.def ? c.def->typeCode() : -1;
    int kind = c.kind;
    name = d.left(2);
    number = d.mid(2);
    // Two letters are tried before one, so that SM100 is not read as S followed by M100. SM and SD
    // are looked up with their number, which picks the entry by range; other two-letter names are
    // looked up by letters alone.
    registerOfPLC *entry =
        isOneOf(name, {"SM", "SD"}) ? findAt(name, kind, numberOr0(number, 10)) : find(name, kind);
    if (entry && indexed) {
        if ((name == QLatin1String("SM") && type <= 199) ||
            (name == QLatin1String("SD") && type == 22)) {
            c.fail(12, false);
            return nullptr;
        }
    }
    if (!entry) {
        name = d.left(1);
        number = d.mid(1);
        const qint64 n = numberOr0(number, 10);
        if (indexed) {
            if ((name == QLatin1String("S") && type <= 199) ||
                (isOneOf(name, {"D", "R"}) && type == 22)) {
                c.fail(12, false);
                return nullptr;
            }
            // Indexed counters from C200 up are refused in OUT and for type codes up to 6; C199Z0
            // gets past this test.
            const bool bigCounter = name == QLatin1String("C") && n > 199;
            if (bigCounter && (c.mnemonic == QLatin1String("OUT") || type <= 6)) {
                c.fail(12);
                return nullptr;
            }
        }
        // Counters split at 200 by kind: C200 asked for with kind 3 is searched as kind 4, and C10
        // asked for with kind 4 as kind 2. Other combinations keep the operand's kind.
        if (name == QLatin1String("C")) {
            if (kind == 4 && n <= 199)
                kind = 2;
            else if (kind == 3 && n > 199)
                kind = 4;
        }
        // A K constant takes kind 4 when the first of two operands is C200 or higher, so the entry
        // found, and with it the range, can differ from that for C10. An indexed first operand
        // such as C200Z0 does not convert, counts as 0 and leaves the kind alone.
        if (!indexed && !c.twoOperandFirst.isNull() && name == QLatin1String("K")) {
            const QString first = c.twoOperandFirst.toUpper();
            if (first.startsWith(QLatin1Char('C')) && numberOr0(first.mid(1), 10) >= 200)
                kind = 4;
        }
        if (isOneOf(name, {"S", "M", "X", "Y"})) {
            entry = findAt(name, kind, numberOr0(number, tv::operand::deviceRadix(name)));
        } else {
            entry = find(name, kind);
        }
    }
    if (!entry) {
        c.fail(7);
        return nullptr;
    }
    // Being known to the model is not enough: the operand's own device list must name the device
    // too. Unknown gives 7, not permitted 8, missing number 9, in that order.
    if (!c.devices.contains(name)) {
        c.fail(8);
        return nullptr;
    }
    if (number.isEmpty()) {
        c.fail(9);
        return nullptr;
    }
    return entry;
}

// Rule C: the number in the entry's radix and the normal form.
bool numberPart(Context &c, registerOfPLC *entry, const QString &name, const QString &number,
                QString &normal, qint64 &value)
{
    normal = name;
    return appendNumber(c, entry, number, normal, 10, 11, value);
}

bool floatInRange(double v)
{
    return v >= -kFloatLimit && v <= kFloatLimit;
}

// Rule D: an E constant.
bool floatPart(Context &c, const QString &number, QString &normal)
{
    bool ok = false;
    const double v = number.toDouble(&ok);
    if (!ok || qIsNaN(v))
        return c.fail(10);
    // The range is tested on the double, before the narrowing to float: 3.5e38 is refused with 11
    // instead of being turned into a single-precision value.
    if (!floatInRange(v)) {
        normal = QLatin1Char('E') + tv::exactNumberText(v);
        return c.fail(11);
    }
    // The controller holds the constant in single precision: the normal form is the
    // shortest text of that very value, the same in both checks and in the read-back.
    normal = QLatin1Char('E') + tv::exactNumberText(float(v));
    return true;
}

// Element check of a FLOAT ARR operand: E values separated by ",", as many as the
// group move takes.
bool floatArray(Context &c, const QString &text)
{
    // The mnemonic fixes the length: three values for the linear moves, two for the circular ones.
    // Other instructions leave wanted at 0 and are refused whatever the list holds.
    const QString m = c.def ? c.def->mnemonic() : QString();
    int wanted = 0;
    if (isOneOf(m, {"MC_GroupAbsLinear", "MC_GroupRelLinear"}))
        wanted = 3;
    else if (isOneOf(m, {"MC_GroupAbsCircular", "MC_GroupRelCircular"}))
        wanted = 2;
    const QStringList values = text.split(QLatin1Char(','));
    if (wanted == 0 || values.size() != wanted)
        return c.fail(0);
    for (const QString &raw : values) {
        const QString v = raw.simplified();
        bool ok = false;
        const double d = tv::operand::floatValue(v, &ok);
        if (tv::operand::constantKind(v) != tv::operand::Constant::Float || !ok || qIsNaN(d) ||
            !floatInRange(d))
            return c.fail(0);
    }
    return true;
}

// Motion-control operands that occupy two words must name an even register.
bool motionEven(const Context &c, qint64 value)
{
    if (!c.def || (value % 2) == 0)
        return true;
    const QString m = c.def->mnemonic();
    if (isOneOf(m, {"MC_TouchProbe", "MC_MoveSuperimposed"}) && c.k == c.def->operandCount() - 1)
        return false;
    if (c.def->groupId() == 20 && c.def->operandType(c.k) == 4)
        return false;
    return true;
}

} // namespace

Context::Context(const instructionDefinition *d, int position, Style s)
    : def(d)
    , k(position)
    , kind(d ? d->operandKind(position) : 0)
    , style(s)
    , mnemonic(d ? d->mnemonic() : QString())
{
    // Without a definition, kind stays 0 and the device list empty, so rules that consult the list
    // refuse. twoOperandFirst stays null until the caller sets it.
    if (d)
        d->operandRangeList(position, devices);
}

const QRegExp &indexPattern()
{
    static const QRegExp pattern(QStringLiteral("[VZ]"), Qt::CaseSensitive, QRegExp::RegExp);
    return pattern;
}

int indexStart(const QString &text, const QRegExp &pattern)
{
    QRegExp re(pattern); // QRegExp keeps match state; work on a copy
    // Searching from position 1 keeps a leading V or Z as the device itself: D10Z2 gives 3, Z2
    // gives -1.
    return text.size() > 1 ? re.indexIn(text, 1) : -1;
}

bool isBitGroup(const QString &text)
{
    return tv::operand::isBitGroup(text);
}

bool isWordGroup(const QString &text)
{
    return tv::operand::isWordGroup(text);
}

bool bitGroupRule(Context &c, QString &text, const QRegExp &pattern)
{
    if (c.kind == 1 || text.size() < 2)
        return c.fail(7);
    const tv::operand::DigitGroup group = tv::operand::splitDigitGroup(text);
    const int n = group.digit;
    // The group digit runs from 1 to 8, or to 4 at most with kind 2. Data types 4 and 5 then
    // narrow this to 4 or 8, so with kind 2 only 4 is left.
    if (n < 1 || n > 8 || (c.kind == 2 && n > 4))
        return c.fail(7);
    const int dataType = c.def ? c.def->operandType(c.k) : 0;
    if ((dataType == 4 || dataType == 5) && n != 4 && n != 8)
        return c.fail(20);
    if (!c.line() && c.def && c.def->operandHelp(c.k).startsWith(QLatin1Char('D')) &&
        text.contains(QLatin1Char('X')))
        return c.fail(0); // input relays cannot be a destination
    QString body = group.body;
    QString normal = group.prefix;
    // indexStart does not look at the first character, so a body that begins with the index
    // letter, with no device before it, has to be caught here.
    if (body.startsWith(QLatin1Char('V')) || body.startsWith(QLatin1Char('Z')))
        return c.fail(14);
    const int p = indexStart(body, pattern);
    const QString device = p >= 0 ? body.left(p) : body;
    QString name = device.left(2);
    QString number = device.mid(2);
    registerOfPLC *entry =
        name == QLatin1String("SM") ? findAt(name, 1, numberOr0(number, 10)) : find(name, 1);
    if (!entry) {
        name = device.left(1);
        number = device.mid(1);
        if (isOneOf(name, {"S", "M", "X", "Y"})) {
            entry = findAt(name, 1, numberOr0(number, tv::operand::deviceRadix(name)));
        } else {
            entry = find(name, 1);
        }
    }
    if (!entry)
        return c.fail(7);
    normal += name;
    if (number.isEmpty())
        return c.fail(9);
    qint64 v = 0;
    if (!appendNumber(c, entry, number, normal, 10, 11, v))
        return false;
    if (p >= 0 && !indexSuffix(c, body.mid(p, 1), body.mid(p + 1), normal))
        return false;
    text = normal;
    return true;
}

bool asciiTextFits(const QString &text)
{
    // The limit is in bytes, not characters: a character that encodes to two bytes uses two of the
    // eight. Without a codec the UTF-8 length is used.
    QTextCodec *codec = tv::csv::eightBitCodec();
    return (codec ? codec->fromUnicode(text).size() : text.toUtf8().size()) <= 8;
}

bool quotedRule(Context &c, QString &text)
{
    // The first quote after the opening one must be the last character, so an inner quote is
    // refused, as is an empty pair. The opening quote itself is tested by checkOperands.
    const int len = text.size();
    if (len <= 2 || text.indexOf(QLatin1Char('"'), 1) != len - 1)
        return c.fail(7);
    if (!c.devices.contains(QLatin1String("Str")))
        return c.fail(8);
    // At most 32 characters between the quotes. A longer text is refused in both checks:
    // cut, it would lose what was typed without a word.
    if (len > 34)
        return c.fail(c.line() ? insModule::TextTooLongError : 0);
    return true;
}

bool indexedRule(Context &c, QString &text)
{
    const int p = indexStart(text);
    QString name, number, normal;
    registerOfPLC *entry = deviceEntry(c, text.left(p), true, name, number);
    if (!entry)
        return false;
    if (name == QLatin1String("E")) {
        if (!floatPart(c, number, normal))
            return false;
    } else {
        qint64 value = 0;
        if (!numberPart(c, entry, name, number, normal, value))
            return false;
    }
    if (!indexedTail(c, text, p, normal))
        return false;
    text = normal;
    return true;
}

bool plainRule(Context &c, QString &text, bool bitsOfWordApply, Form &form)
{
    form = Form::Other;
    if (bitsOfWordApply) {
        QString name;
        if (text.startsWith(QLatin1String("SD")) && text.mid(2).contains(QLatin1Char('.')))
            name = QStringLiteral("SD");
        else if (text.startsWith(QLatin1Char('D')) && text.contains(QLatin1Char('.')))
            name = QStringLiteral("D");
        if (!name.isEmpty()) {
            const QString number = text.mid(name.size());
            const int len = number.size();
            // The dot must stand second from the end, leaving exactly one hexadecimal bit digit:
            // D10.F passes this test, D10.15 does not.
            if (len < 2 || number.indexOf(QLatin1Char('.')) != len - 2)
                return c.fail(0);
            bool wordOk = false, bitOk = false;
            const qint64 word = number.left(len - 2).toLongLong(&wordOk, 10);
            const int bit = number.right(1).toInt(&bitOk, 16);
            if (!wordOk || !bitOk || !findAt(name, 2, word))
                return c.fail(0);
            text = name + QString::number(word) + QLatin1Char('.') + inRadix(bit, 16);
            return true;
        }
    }
    QString name, number, normal;
    registerOfPLC *entry = deviceEntry(c, text, false, name, number);
    if (!entry)
        return false;
    if (name == QLatin1String("E")) {
        // The entry was found from the letter E alone, so a list of values gets here as well; only
        // the element check with operand type 6 reads it as a list, and leaves it as typed.
        if (!c.line() && c.def && c.def->operandType(c.k) == 6)
            return floatArray(c, text);
        if (!floatPart(c, number, normal))
            return false;
        text = normal;
        return true;
    }
    qint64 value = 0;
    if (!numberPart(c, entry, name, number, normal, value))
        return false;
    if (!c.line() && !motionEven(c, value))
        return c.fail(0);
    text = normal;
    // Set on this path alone: bits of a word and E constants leave the form at Other.
    form = Form::Device;
    return true;
}

bool labelRule(Context &c, QString &text)
{
    const int p = indexStart(text);
    const QString device = p >= 0 ? text.left(p) : text;
    QString name = device.left(2);
    QString number = device.mid(2);
    // The letters alone pick the entry, so the counter split at 200 in deviceEntry plays no part.
    // The number is still tested against the entry's range by numberPart.
    registerOfPLC *entry = find(name, c.kind);
    if (!entry) {
        name = device.left(1);
        number = device.mid(1);
        entry = find(name, c.kind);
    }
    if (!entry)
        return c.fail(7);
    if (!c.devices.contains(name))
        return c.fail(8);
    if (number.isEmpty())
        return c.fail(9);
    QString normal;
    qint64 value = 0;
    if (!numberPart(c, entry, name, number, normal, value))
        return false;
    if (p >= 0 && !indexedTail(c, text, p, normal))
        return false;
    text = normal;
    return true;
}

} // namespace opcheck
