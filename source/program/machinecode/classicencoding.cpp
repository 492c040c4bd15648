// Encoding of instruction-list lines for the classic models.
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "machinecode.h"
#include "mcutil.h"
#include "operandaddr.h"
#include "plc.h"
#include "registerofplc.h"

using namespace mcutil;

namespace {

// Encodes one instruction-list line into machine words. generateLine builds a temporary element
// from the line, has its operands resolved, fetches the opcode through basicCode and passes
// everything to encodeWords. That method picks a word layout by instructionKind and either merges
// the address into the opcode, writes it as a word of its own, or leaves the operand to
// applicationOperandWords. The words gather in a local list, so a line that fails adds nothing to
// the caller's.
bool isSplitDevice(const QString &name)
{
    return name == QLatin1String("S") || name == QLatin1String("M") ||
           name == QLatin1String("SM") || name == QLatin1String("X") || name == QLatin1String("Y");
}

// The register of an address word: split devices by number, the others by kind alone.
registerOfPLC *addressRegister(const DeviceAddr &d, int kind)
{
    return isSplitDevice(d.name) ? regAt(d.name, kind, d.number) : reg(d.name, kind);
}

// A number below the register's numberSub is kept whole: with a numberSub of 8000, 8013 becomes 13
// but 5 stays 5.
qint64 termBeforeMul(const registerOfPLC *r, qint64 n)
{
    const qint64 d = n - r->numberSub();
    return d >= 0 ? d : n;
}

// Brings table codes and formatted opcodes to one form, so that encodeWords can compare them with
// literals: "0x000a" becomes "000A".
QString stripCode(const QString &code)
{
    QString c = code;
    if (c.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        c = c.mid(2);
    return c.toUpper();
}

QString operandName(const OperandAddr &a)
{
    return a.text.isEmpty() ? a.form : a.text;
}

} // namespace

// Changes words and steps only on success; an interrupt line adds its word but leaves steps alone.
// The error pointer may be null.
bool machineCode::generateLine(const QString &line, QStringList &words, int &steps,
                               QString *error) const
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Cannot encode \"%1\": %2").arg(line, why);
        return false;
    };
    if (line.startsWith(QLatin1String("INT_"))) {
        registerOfPLC *r = reg(QStringLiteral("I"), 32);
        if (!r)
            return fail(QStringLiteral("the model has no interrupt pointers"));
        QString rest = line;
        rest.remove(QStringLiteral("INT_"));
        QString number = rest;
        // Skips the bracket and the one character after it, then takes three digits: "(I101)"
        // gives 101.
        if (!isRZ50Series() && rest.contains(QLatin1Char('(')))
            number = rest.mid(rest.indexOf(QLatin1Char('(')) + 2, 3);
        bool ok = false;
        const int n = number.toInt(&ok, 10);
        if (!ok)
            return fail(QStringLiteral("no interrupt pointer number"));
        words << hex4(r->numberAdd() + n);
        return true;
    }

    const QStringList tokens = lineTokens(line);
    if (tokens.isEmpty() || tokens.first().isEmpty())
        return fail(QStringLiteral("no instruction"));
    insModule *ins = insModule::instance();
    instructionDefinition *def = ins ? ins->definitionByName(tokens.first()) : nullptr;
    if (!def)
        return fail(QStringLiteral("unknown instruction"));
    instructionBaseClass *element = ins->createElement(def, tokens.mid(1));
    if (!element)
        return fail(QStringLiteral("unknown instruction"));

    QList<OperandAddr *> operands;
    // From here on the element and the operand addresses must be released, so failures are
    // recorded in ok and why and reported after the cleanup instead of returning at once.
    int failed = -1;
    QStringList out;
    QString why;
    bool ok = true;
    if (!encodeInstruction(element, operands, &failed)) {
        // A failed index names the operand that could not be resolved. Token 0 is the mnemonic, so
        // failed + 1 is both the operand's token and its number counted from one. With the index
        // still at -1 the instruction is written as its bare opcode.
        if (failed >= 0) {
            ok = false;
            why = QStringLiteral("operand %1 (%2) is not a device of this model")
                      .arg(failed + 1)
                      .arg(tokens.value(failed + 1));
        } else {
            out << QStringLiteral("%1").arg(def->opcode(), 4, 16, QLatin1Char('0')).toUpper();
        }
    } else {
        bool found = true;
        const QString code =
            basicCode(element, operands.first()->form,
                      operands.first()->device ? operands.first()->device->number : 0, &found);
        // A failed table search is passed on as an empty code, because "0x0000" has a meaning of
        // its own in encodeWords: it selects the label encoding.
        ok = encodeWords(element, found ? code : QString(), operands, out, &why);
    }
    // Read before the element is deleted below.
    const int elementSteps = element->stepCount();
    freeOperandAddrs(operands);
    ins->deleteElement(element);
    if (!ok)
        return fail(why);
    steps += elementSteps;
    appendPadded(out, words);
    return true;
}

// Type 20 and instructions with a variable opcode take the first table entry that matches form,
// mnemonic and number and has a code; the others use the opcode of their definition. The result
// may carry a "0x" prefix, which stripCode removes.
QString machineCode::basicCode(const instructionBaseClass *element, const QString &form, int number,
                               bool *found) const
{
    if (found)
        *found = true;
    const instructionDefinition *def = element ? element->definition() : nullptr;
    if (!def)
        return QStringLiteral("0x0000");
    if (def->typeCode() == 20 || def->hasVariableOpcode()) {
        for (const MachineCodeEntry &e : m_machineCodes) {
            if (e.device == form && e.mnemonic == def->mnemonic() && e.min <= number &&
                number <= e.max && !e.code.isEmpty())
                return e.code;
        }
        if (found)
            *found = false;
        return QStringLiteral("0x0000");
    }
    return QStringLiteral("%1").arg(def->opcode(), 4, 16, QLatin1Char('0')).toUpper();
}

int machineCode::instructionKind(const instructionBaseClass *element,
                                 const QList<OperandAddr *> &operands) const
{
    const instructionDefinition *def = element ? element->definition() : nullptr;
    if (!def)
        return Single_Word_Ins;
    const int type = def->typeCode();
    // Types up to 115 are basic apart from 100, 101 and 106 to 109: 105 and 110 are basic, 106 is
    // not. The rest skip the table and are encoded as application instructions.
    const bool basic = type <= 115 && type != 100 && type != 101 && (type < 106 || type > 109);
    if (!basic)
        return Application_Ins;
    const OperandAddr *first = operands.value(0);
    const int n = first && first->device ? first->device->number : 0;
    for (const InstructionTypeEntry &e : m_instructionTypes) {
        if (e.mnemonic == def->mnemonic() && first && e.device == first->form && e.min <= n &&
            n <= e.max)
            return e.kind;
    }
    // Without a table entry, types 25 and 26 take the double-word layout and other basic types the
    // single-word one.
    return (type == 25 || type == 26) ? Double_Word_Ins : Single_Word_Ins;
}

int machineCode::doubleWordOffset(const QString &device, int number) const
{
    for (const DoubleWordEntry &e : m_doubleWordOffsets) {
        if (e.device == device && e.min <= number && number <= e.max)
            return e.offset;
    }
    return 0;
}

bool machineCode::bitAddressWord(const OperandAddr &operand, const QString &code, int kind,
                                 QStringList &out) const
{
    if (!operand.device || code.isEmpty())
        return false;
    const registerOfPLC *r = addressRegister(*operand.device, kind);
    if (!r)
        return false;
    bool ok = false;
    const qint64 base = stripCode(code).toLongLong(&ok, 16);
    if (!ok)
        return false;
    // The whole sum is multiplied here, whereas applicationOperandWords multiplies the number
    // alone. With numberSub 0, numberAdd 0x10 and numberMul 1, number 5 gives 0x15, and code 2000
    // becomes 0x2015.
    const qint64 offset =
        (termBeforeMul(r, operand.device->number) + r->numberAdd()) * r->numberMul();
    out << hex4(base + offset);
    return true;
}

bool machineCode::doubleWordAddressWord(const OperandAddr &operand, int kind,
                                        QStringList &out) const
{
    if (!operand.device)
        return false;
    const registerOfPLC *r = addressRegister(*operand.device, kind);
    if (!r)
        return false;
    const DeviceAddr &d = *operand.device;
    // The opcode is not part of this word, so the caller must write it first. The extra offset is
    // found by the full device number and is multiplied along with the rest.
    out << hex4((termBeforeMul(r, d.number) + doubleWordOffset(d.name, d.number) + r->numberAdd()) *
                r->numberMul());
    return true;
}

// Searches by kind alone, even for the split devices, and assigns the word instead of appending
// it, so the caller can use the call as a mere check.
bool machineCode::wordAddressWord(const OperandAddr &operand, int kind, QString &out) const
{
    if (!operand.device)
        return false;
    const registerOfPLC *r = reg(operand.device->name, kind);
    if (!r)
        return false;
    out = hex4((termBeforeMul(r, operand.device->number) + r->numberAdd()) * r->numberMul());
    return true;
}

// Needs at least one operand, since the first is read unchecked. On false, out may already hold
// part of the words; generateLine then throws the list away.
bool machineCode::encodeWords(const instructionBaseClass *element, const QString &code,
                              const QList<OperandAddr *> &operands, QStringList &out,
                              QString *error) const
{
    const instructionDefinition *def = element ? element->definition() : nullptr;
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!def)
        return fail(QStringLiteral("no instruction"));
    const QString mnemonic = def->mnemonic();
    const QString c = stripCode(code);
    const auto kindOf = [def](int i) { return def->operandKind(i); };
    const auto noAddress = [&](const OperandAddr *a) {
        return fail(QStringLiteral("no address for operand %1").arg(operandName(*a)));
    };
    const auto codeWord = [&]() {
        if (code.isEmpty())
            return fail(QStringLiteral("no machine code for %1 with operand %2")
                            .arg(mnemonic, operandName(*operands.first())));
        out << c;
        return true;
    };
    // Whatever makes the operand fail is reported as a missing address.
    const auto appWords = [&](const OperandAddr *a, int kind, bool wide) {
        return applicationOperandWords(*a, kind, wide, out) || noAddress(a);
    };

    switch (instructionKind(element, operands)) {
    case Not_Allowed_Ins:
        return fail(QStringLiteral("%1 does not accept operand %2")
                        .arg(mnemonic, operandName(*operands.first())));
    case Single_Word_Ins: {
        const OperandAddr *first = operands.first();
        // S1022 and above do not go into the opcode word: 000E is written, followed by a separate
        // address word. S1021 is the last to take the single-word path.
        if (c == QLatin1String("F000") && operands.size() == 1 && first->device &&
            first->device->name == QLatin1String("S") && first->device->number > 1021) {
            out << QStringLiteral("000E");
            return doubleWordAddressWord(*first, kindOf(0), out) || noAddress(first);
        }
        // With an empty code this call writes nothing and only sets the error.
        if (code.isEmpty())
            return codeWord();
        for (int i = 0; i < operands.size(); ++i) {
            if (!bitAddressWord(*operands.at(i), code, kindOf(i), out))
                return noAddress(operands.at(i));
        }
        return true;
    }
    case Double_Word_Ins: {
        // From M3584 on, the second operand is written as application words and the opcode becomes
        // 020A; the first keeps its plain address word.
        if (c == QLatin1String("000A") && operands.size() == 2 && operands.at(1)->device &&
            operands.at(1)->device->name == QLatin1String("M") &&
            operands.at(1)->device->number > 3583) {
            out << QStringLiteral("020A");
            if (!doubleWordAddressWord(*operands.at(0), kindOf(0), out))
                return noAddress(operands.at(0));
            return appWords(operands.at(1), kindOf(1), false);
        }
        if (!codeWord())
            return false;
        for (int i = 0; i < operands.size(); ++i) {
            if (!doubleWordAddressWord(*operands.at(i), kindOf(i), out))
                return noAddress(operands.at(i));
        }
        return true;
    }
    case Far_Word_Ins: {
        bool wideNext = false;
        for (int i = 0; i < operands.size(); ++i) {
            const OperandAddr *a = operands.at(i);
            if (mnemonic == QLatin1String("OUT") && a->form != QLatin1String("Dxy") &&
                a->form != QLatin1String("SDxy")) {
                QString word;
                if (!wordAddressWord(*a, kindOf(i), word))
                    return noAddress(a);
                // Counters from C200 up ask for the wide form of the operand that follows, such as
                // four words instead of two for a constant.
                if (a->device && a->device->name == QLatin1String("C") && a->device->number > 199)
                    wideNext = true;
                // With a single operand the address word is not written; computing it above still
                // rejects a device that has none.
                if (def->operandCount() == 1) {
                    if (!codeWord() || !appWords(a, kindOf(i), false))
                        return false;
                } else {
                    out << word;
                    if (i + 1 < operands.size()) {
                        // Moves past the operand encoded here, so the loop does not encode it a
                        // second time.
                        ++i;
                        if (!appWords(operands.at(i), kindOf(i), wideNext))
                            return false;
                    }
                }
                continue;
            }
            // The opcode is repeated in front of each operand.
            if (!codeWord() || !appWords(a, kindOf(i), false))
                return false;
        }
        return true;
    }
    default: break;
    }

    // Application instructions.
    if (mnemonic == QLatin1String("OUT")) {
        for (int i = 0; i < operands.size(); ++i) {
            const OperandAddr *a = operands.at(i);
            const DeviceAddr *d = a->device;
            if (d && a->index && (d->name == QLatin1String("T") || d->name == QLatin1String("C"))) {
                // T300 with index V3 gives 300 - 256 = 44, so 0x52C, and then 0x8000 + 6 + 1 =
                // 0x8007. T10 gives 0x40A and C5 gives 0xC05.
                int n = d->number;
                int base = 0xC00;
                if (d->name == QLatin1String("T")) {
                    base = n > 255 ? 0x500 : 0x400;
                    if (n > 255)
                        n -= 256;
                }
                out << hex4((n & 0xFF) + base);
                out << hex4(0x8000 + 2 * a->index->number +
                            (a->index->name == QLatin1String("V") ? 1 : 0));
                continue;
            }
            if (!appWords(a, kindOf(i), false))
                return false;
        }
        return true;
    }
    if (code.isEmpty())
        return codeWord();
    // Code 0000 stands for no opcode: the label number below then forms the words by itself.
    if (c != QLatin1String("0000")) {
        out << c;
        for (int i = 0; i < operands.size(); ++i) {
            if (!appWords(operands.at(i), kindOf(i), def->is32Bit()))
                return false;
        }
        return true;
    }
    const DeviceAddr *label = operands.first()->device;
    if (!label)
        return noAddress(operands.first());
    const int n = label->number;
    // Label 255 still fits one word, 0xB0FF. Label 300 (0x12C) needs two, low byte first: 0xB12C
    // and 0xB201.
    if (n <= 255) {
        out << hex4(0xB000 + n);
    } else {
        out << hex4(0xB100 + (n & 0xFF));
        out << hex4(0xB200 + ((n >> 8) & 0xFF));
    }
    return true;
}
