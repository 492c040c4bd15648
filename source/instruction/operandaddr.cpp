/*
 * Turns an instruction's operand texts into OperandAddr records that hold a device with its number
 * and kind, an optional index part and their sizes. encodeInstruction picks the kind for each text
 * and hands both to resolve, which tries the possible forms in a fixed order, from plain text down
 * to a simple device. lexOperand supplies the names and numbers for most forms, and registers are
 * looked up in the current specificPLC instance. The records are heap objects: those placed in the
 * output list are released with freeOperandAddrs.
 */
#include "operandaddr.h"

#include "instructiondefinition.h"
#include "operandtext.h"
#include "plc.h"
#include "registerofplc.h"

namespace {

// Sign and point count as digits so that "-5" or "1.5" stays one number. With hex set, the letters
// A to F do as well.
bool isTextDigit(QChar c, bool hex)
{
    if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.'))
        return true;
    const char l = c.toLatin1();
    return hex && ((l >= 'A' && l <= 'F') || (l >= 'a' && l <= 'f'));
}

registerOfPLC *registerByKind(const QString &name, int kind)
{
    specificPLC *plc = specificPLC::instance();
    return plc ? plc->findRegister(name, kind) : nullptr;
}

// kind narrowed to the register's data type; the kind itself when they share nothing.
int narrowed(int kind, int dataType)
{
    // Kinds act as bit masks: kind 5 with data type 1 gives 1, while kind 4 with data type 2
    // shares no bit and stays 4.
    const int n = kind & dataType;
    return n ? n : kind;
}

bool readNumber(const QString &text, int radix, int &out)
{
    bool ok = false;
    // Hexadecimal is read as unsigned 32 bits, so FFFFFFFF is accepted and stored as -1. For other
    // radixes, a value of 1 or less falls back to 10.
    if (radix == 16) {
        const quint32 v = text.toUInt(&ok, 16);
        out = int(v);
        return ok;
    }
    const qint64 v = text.toLongLong(&ok, radix > 1 ? radix : 10);
    out = int(v);
    return ok;
}

OperandAddr *textOperand(const QString &text, int kind)
{
    auto *a = new OperandAddr;
    a->form = text;
    a->text = text;
    a->device = new DeviceAddr;
    a->device->name = text;
    a->device->kind = kind;
    return a;
}

// The index part of an operand: name with number, looked up with kind 2 for V when
// the operand is a double word.
bool makeIndex(OperandAddr *a, const QString &name, const QString &number, int k)
{
    const int kind = (name == QLatin1String("V") && k == 4) ? 2 : k;
    registerOfPLC *r = registerByKind(name, kind);
    int n = 0;
    // Fails before a->index is allocated; the record stays with the caller, which frees it.
    if (!r || !readNumber(number, r->radix(), n))
        return false;
    a->index = new DeviceAddr;
    a->index->name = name;
    a->index->number = n;
    a->index->kind = narrowed(kind, r->dataType());
    // V under kind 4 is looked up as kind 2, so its narrowed kind is 2 and its size 1.
    a->indexSize = a->index->kind == 4 ? 2 : 1;
    return true;
}

// On failure a may be left partly filled; encodeInstruction releases it. The text forms come first
// because their content must not be taken apart as a device.
bool resolve(const QString &text, int k, int typeCode, int operandIndex, OperandAddr *&a)
{
    if ((typeCode == 2100 || typeCode == 2101) && operandIndex <= 2) {
        a = textOperand(text, k);
        return true;
    }
    if (k == 64) {
        a = textOperand(text, 64);
        return true;
    }
    if (text.startsWith(QLatin1Char('"'))) {
        a = textOperand(text, k);
        return true;
    }
    a = new OperandAddr;
    a->text = text;
    if (text.startsWith(QLatin1Char('['))) {
        a->form = QStringLiteral("E");
        a->device = new DeviceAddr{QStringLiteral("E"), 0, k, 0, 0};
        a->deviceSize = 2;
        return true;
    }
    QStringList names, numbers;
    lexOperand(text, names, numbers);
    // Guards the at(0) calls below; forms that need a second name and number test for them
    // separately.
    if (names.isEmpty() || numbers.isEmpty())
        return false;
    const bool indexed = tv::operand::indexStart(text) >= 0;

    if (tv::operand::isKForm(text)) {
        // "K4M0" yields device M, number 0, size 4 * 4 = 16 and form "K4". "K4M0Z1" adds index Z
        // with number 1, looked up with kind 2, and its form is "K4Z".
        if (tv::operand::isBitGroup(text)) {
            if (names.size() < 2 || numbers.size() < 2)
                return false;
            const QString digit = numbers.at(0);
            const QString name = names.at(1);
            registerOfPLC *r = registerByKind(name, 1);
            int n = 0;
            if (!r || !readNumber(numbers.at(1), r->radix(), n))
                return false;
            a->device = new DeviceAddr{name, n, 1, 0, 0};
            a->deviceSize = 4 * digit.toInt();
            if (names.size() >= 3 && numbers.size() >= 3) {
                a->form = QStringLiteral("K") + digit + names.at(2);
                return makeIndex(a, names.at(2), numbers.at(2), 2);
            }
            a->form = QStringLiteral("K") + digit;
            return true;
        }
        registerOfPLC *r = registerByKind(QStringLiteral("K"), k);
        int n = 0;
        if (!r || !readNumber(numbers.at(0), r->radix(), n))
            return false;
        int kind = narrowed(k, r->dataType());
        // For type code 20 a constant outside the signed 16-bit range is raised to kind 4: K40000
        // exceeds 32767, K100 keeps its narrowed kind.
        if (typeCode == 20) {
            const qint64 v = numbers.at(0).toLongLong();
            if (v < -32768 || v > 32767)
                kind = 4;
        }
        a->device = new DeviceAddr{QStringLiteral("K"), n, kind, 0, 0};
        a->deviceSize = 2;
        if (names.size() >= 2 && numbers.size() >= 2) {
            a->form = QStringLiteral("K") + names.at(1);
            return makeIndex(a, names.at(1), numbers.at(1), k);
        }
        a->form = QStringLiteral("K");
        return true;
    }

    if (indexed) {
        if (names.size() < 2 || numbers.size() < 2)
            return false;
        const QString name = names.at(0);
        registerOfPLC *r = registerByKind(name, k);
        int n = 0;
        // H is always read in base 16, whatever radix its register reports.
        if (!r || !readNumber(numbers.at(0), name == QLatin1String("H") ? 16 : r->radix(), n))
            return false;
        a->form = name + names.at(1);
        a->device = new DeviceAddr{name, n, narrowed(k, r->dataType()), 0, 0};
        a->deviceSize = k == 4 ? 2 : 1;
        return makeIndex(a, names.at(1), numbers.at(1), k);
    }

    const int dot = text.lastIndexOf(QLatin1Char('.'));
    // Matches a point just before the last character. In "D10.A" the point is at 3 and the size is
    // 5, so the number is 10 and the bit, read as hexadecimal, is 10.
    if ((k == 1 || k == 5) && text.size() >= 3 && dot == text.size() - 2 &&
        (text.startsWith(QLatin1String("SD")) || text.startsWith(QLatin1Char('D')))) {
        const bool sd = text.startsWith(QLatin1String("SD"));
        bool nOk = false, bOk = false;
        const int n = text.mid(sd ? 2 : 1, dot - (sd ? 2 : 1)).toInt(&nOk, 10);
        const int bit = text.mid(dot + 1).toInt(&bOk, 16);
        if (!nOk || !bOk)
            return false;
        a->form = sd ? QStringLiteral("SDxy") : QStringLiteral("Dxy");
        a->device = new DeviceAddr{sd ? QStringLiteral("SD") : QStringLiteral("D"), n, 1, 0, bit};
        a->deviceSize = 1;
        return true;
    }

    const QString name = names.at(0);
    registerOfPLC *r = registerByKind(name, k);
    if (!r)
        return false;
    int kind = r->dataType() & k;
    // For kind 5, V keeps its full data type, while other registers keep only the bits they share
    // with 5.
    if (k == 5)
        kind = name == QLatin1String("V") ? r->dataType() : (r->dataType() & 5);
    if (!kind)
        kind = k;
    a->form = name;
    a->device = new DeviceAddr{name, 0, kind, 0, 0};
    a->deviceSize = k == 4 ? 2 : 1;
    // The value goes into a floating-point field and number stays 0. lexOperand passes on
    // everything after the E, so "E1.5E-3" still has its exponent here.
    if (name == QLatin1String("E")) {
        bool ok = false;
        a->device->value = numbers.at(0).toDouble(&ok);
        return ok;
    }
    bool ok = false;
    const quint32 v = numbers.at(0).toUInt(&ok, r->radix() > 1 ? r->radix() : 10);
    a->device->number = int(v);
    return ok;
}

} // namespace

void lexOperand(const QString &text, QStringList &names, QStringList &numbers)
{
    // An E text is not split further, since its exponent would otherwise be cut into another name
    // and number.
    if (text.startsWith(QLatin1Char('E'))) {
        names << QStringLiteral("E");
        numbers << text.mid(1);
        return;
    }
    // One H anywhere makes A to F digits throughout the text: "H1FV0" becomes names H and V with
    // numbers 1F and 0.
    const bool hex = text.contains(QLatin1Char('H')) || text.contains(QLatin1Char('h'));
    int p = 0;
    while (p < text.size()) {
        const int start = p;
        if (isTextDigit(text.at(p), hex)) {
            while (p < text.size() && isTextDigit(text.at(p), hex))
                ++p;
            numbers << text.mid(start, p - start);
        } else if (text.at(p).isLetter() || text.at(p) == QLatin1Char('_')) {
            // A name runs up to the next digit character, whatever lies between; characters that
            // can start neither a name nor a number are skipped.
            while (p < text.size() && !isTextDigit(text.at(p), hex))
                ++p;
            names << text.mid(start, p - start);
        } else {
            ++p;
        }
    }
}

// On failure, records already made for earlier operands remain in out for the caller to free.
// failedOperand is set only when an operand does not resolve, not when the element, its definition
// or its operands are absent.
bool encodeInstruction(instructionBaseClass *element, QList<OperandAddr *> &out, int *failedOperand)
{
    if (!element || !element->definition())
        return false;
    QStringList texts;
    element->getResolvedOperands(texts);
    if (texts.isEmpty())
        return false;
    const instructionDefinition *def = element->definition();
    const bool fbCall = def->mnemonic() == QLatin1String("FB_CALL");
    for (int i = 0; i < texts.size(); ++i) {
        // In an FB_CALL the definition gives the kind of the first operand only; the others come
        // from the element itself.
        const int k = fbCall && i > 0 ? element->operandTypes(i) : def->operandKind(i);
        OperandAddr *a = nullptr;
        const bool ok = resolve(texts.at(i), k, def->typeCode(), i, a);
        if (!ok) {
            if (a) {
                // Wrapped in a list so that the device and index parts are freed along with the
                // record.
                QList<OperandAddr *> failed{a};
                freeOperandAddrs(failed);
            }
            if (failedOperand)
                *failedOperand = i;
            return false;
        }
        out << a;
    }
    return true;
}

void freeOperandAddrs(QList<OperandAddr *> &list)
{
    for (OperandAddr *a : qAsConst(list)) {
        delete a->device;
        // An operand without an index has a null pointer here, which delete ignores.
        delete a->index;
        delete a;
    }
    list.clear();
}
