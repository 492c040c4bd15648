// Encoding of instruction-list lines for the RZ50 family: an opcode word and one 32-bit
// operand per operand, constants placed in the constant pool.
#include "ethercatpdolist.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "machinecode.h"
#include "mcutil.h"
#include "operandtext.h"
#include "plc.h"
#include "registerofplc.h"

#include <QRegularExpression>

using namespace mcutil;

namespace {

// Low word first: 0x12345678 is appended as "5678", "1234".
void appendValue(quint32 value, QStringList &words)
{
    words << hex4(value & 0xFFFF) << hex4(value >> 16);
}

// True for a single operand such as D10.5, where the last character is the bit and the one before
// it a point. Both the opcode and the operand encoder depend on this test, so they must keep using
// the same one.
bool isBitOfWord(const instructionDefinition *def, const QStringList &operands)
{
    if (def->typeCode() >= 23 || operands.size() != 1)
        return false;
    const QString &s = operands.first();
    return (s.startsWith(QLatin1String("SD")) || s.startsWith(QLatin1Char('D'))) && s.size() >= 2 &&
           s.at(s.size() - 2) == QLatin1Char('.');
}

} // namespace

// Handles CREATE_VAR on its own path; other lines are cleaned, split, looked up by mnemonic and
// passed to encodeOperandsRZ50. Words, steps and notes change only after the last check that can
// fail, so a failed line leaves all three as they were.
bool machineCode::generateLineRZ50(const QString &line, QStringList &words, int &steps,
                                   QStringList &notes, QString *error) const
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Cannot encode \"%1\": %2").arg(line, why);
        return false;
    };
    insModule *ins = insModule::instance();
    if (line.startsWith(QLatin1String("CREATE_VAR"))) {
        const QStringList t = line.split(QLatin1Char(' '));
        // A CREATE_VAR line without exactly five blank-separated parts is accepted but adds no
        // words, steps or note.
        if (t.size() != 5)
            return true;
        const instructionDefinition *def =
            ins ? ins->definitionByName(QStringLiteral("CREATE_VAR")) : nullptr;
        if (!def)
            return fail(QStringLiteral("unknown instruction"));
        bool ok1 = false, ok2 = false, ok3 = false;
        const int n = t.at(1).mid(1).toInt(&ok1, 10);
        const qint64 top = t.at(2).toLongLong(&ok2, 10);
        const qint64 high = t.at(3).toLongLong(&ok3, 10);
        const registerOfPLC *r = ok1 ? regAt(QStringLiteral("L"), 2, n) : nullptr;
        if (!r || !ok2 || !ok3)
            return fail(QStringLiteral("not a local variable declaration"));
        steps += def->stepCount();
        // The first two characters of the fifth part are dropped and the rest becomes the note. As
        // a note is added each time, the opcode below carries the 0x4000 note flag
        // unconditionally.
        notes << t.at(4).mid(2);
        words << hex4((def->opcode() + 0x4000) & 0xFFFF);
        // The register entry maps the number into the lower bits, and the third part of the line
        // goes into the top byte.
        appendValue(
            quint32(qint64(n - r->numberSub()) * r->numberMul() + r->numberAdd() + (top << 24)),
            words);
        // Only the low four bits of the fourth part survive the shift into 32 bits: 3 gives
        // 0x30000000, appended as "0000", "3000".
        appendValue(quint32(high << 28), words);
        return true;
    }

    QString text = line;
    QString note;
    bool hasNote = false;
    const int slash = text.indexOf(QLatin1String("//"));
    if (slash >= 0) {
        note = text.mid(slash + 2);
        // An empty note is no note: the flag and the notes list stay in step.
        hasNote = !note.isEmpty();
        // Trimming matters here because lineTokens keeps empty parts: the blank before the slashes
        // would otherwise become an empty last operand.
        text = text.left(slash).simplified();
    }
    static const QRegularExpression tabs(QStringLiteral("[\\t]+"));
    static const QRegularExpression commas(QStringLiteral("\\s*,\\s*"));
    text.replace(tabs, QStringLiteral(" "));
    // Blanks round commas would split a bracketed list into several tokens; "[K1, K2]" must reach
    // the tokenizer as "[K1,K2]".
    if (text.contains(QLatin1Char(',')))
        text.replace(commas, QStringLiteral(","));
    const QStringList tokens = lineTokens(text);
    if (tokens.isEmpty() || tokens.first().isEmpty())
        return fail(QStringLiteral("no instruction"));
    const instructionDefinition *def = ins ? ins->definitionByName(tokens.first()) : nullptr;
    if (!def)
        return fail(QStringLiteral("unknown instruction"));
    QStringList operands = tokens.mid(1);
    int lineSteps = def->stepCount();
    if (def->mnemonic() == QLatin1String("OUT") && operands.size() == 2)
        lineSteps += 4;
    // The token count includes the mnemonic, so this adds four steps for each operand after the
    // first: three operands make four tokens and 4 * 4 - 8 = 8 extra steps.
    if (def->mnemonic() == QLatin1String("FB_CALL") && operands.size() >= 2)
        lineSteps += 4 * tokens.size() - 8;

    // The base opcode is raised by 0x34 for the bit-of-word form and by 0x4000 for a note; both
    // can apply to the same line.
    int opcode = def->opcode();
    if (isBitOfWord(def, operands))
        opcode += 0x34;
    if (hasNote)
        opcode += 0x4000;

    const int type = def->typeCode();
    // Packs the first two operands into one number: a from bit 17 up, bit 16 set for RX_, and the
    // hexadecimal part of the second operand below. With a = 1 and hexadecimal 10 after RX_ the
    // result is 131072 + 65536 + 16 = 196624, written as K196624.
    if ((type == 2100 || type == 2101) && operands.size() >= 4) {
        bool okA = false, okB = false;
        const qint64 a = operands.at(0).mid(6).toLongLong(&okA, 10);
        qint64 b = operands.at(1).mid(5).toLongLong(&okB, 16);
        if (operands.at(1).startsWith(QLatin1String("RX_")))
            b += 0x10000;
        // The address must be looked up before the operands are overwritten below, as the lookup
        // takes them in their original form.
        const QString address = EtherCatPdoList().pdoVariableAddress(operands);
        if (!okA || !okB || address.isEmpty())
            return fail(QStringLiteral("unknown EtherCAT process data %1 %2 %3")
                            .arg(operands.at(0), operands.at(1), operands.at(2)));
        operands[1] = QLatin1Char('K') + address;
        operands[0] = QLatin1Char('K') + QString::number((a << 17) | b);
        operands[2] = QLatin1Char('K') + operands.at(2);
    }

    QStringList out;
    out << hex4(opcode & 0xFFFF);
    QString why;
    if (!encodeOperandsRZ50(def, operands, out, &why))
        return fail(why);
    steps += lineSteps;
    if (hasNote)
        notes << note;
    words << out;
    return true;
}

// Turns each operand into one 32-bit value of two words. Index, bit or group suffixes are first
// taken off and summed in m, then the rest is resolved to a device and number, and the register
// entry maps that number to an address with m in the top byte. Words are collected in out, so a
// failing operand leaves the caller's list unchanged.
bool machineCode::encodeOperandsRZ50(const instructionDefinition *definition,
                                     const QStringList &operands, QStringList &words,
                                     QString *error) const
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    specificPLC *plc = specificPLC::instance();
    ConstantPool *pool = plc ? plc->constantPool() : nullptr;
    if (!definition || !pool)
        return fail(QStringLiteral("no controller model"));
    const bool bitOfWord = isBitOfWord(definition, operands);
    const bool fbCall = definition->mnemonic() == QLatin1String("FB_CALL");
    QStringList out;
    for (int i = 0; i < operands.size(); ++i) {
        QString s = operands.at(i);
        const QString original = s;
        qint64 m = 0;
        if (bitOfWord) {
            bool ok = false;
            // The bit is one hexadecimal digit, taken in steps of 9: D10.A gives m = 90 and leaves
            // D10 as the device.
            m = 9 * s.right(1).toInt(&ok, 16);
            if (!ok)
                return fail(QStringLiteral("bad bit number in %1").arg(original));
            s = s.left(s.size() - 2);
        } else {
            if (s.size() > 2 && tv::operand::isBitGroup(s)) {
                const tv::operand::DigitGroup g = tv::operand::splitDigitGroup(s);
                m = g.digit;
                s = g.body;
            }
            // An operand that itself starts with V or Z is a device, and a quoted text may contain
            // these letters, so neither is searched for an index suffix.
            if ((s.contains(QLatin1Char('V')) || s.contains(QLatin1Char('Z'))) &&
                !s.startsWith(QLatin1Char('"')) && !s.startsWith(QLatin1Char('V')) &&
                !s.startsWith(QLatin1Char('Z')) && s.size() > 2) {
                const QChar letter = s.at(s.size() - 2);
                const int r = s.right(1).toInt();
                // D10V2 gives 18 * 2 + 18 = 54 and D10Z2 gives 18 * 2 + 9 = 45. All index values
                // are multiples of 9, which leaves room for a group digit from 0 to 8 in the same
                // sum.
                if (letter == QLatin1Char('V'))
                    m += 18 * r + 18;
                else if (letter == QLatin1Char('Z'))
                    m += 18 * r + 9;
                else
                    return fail(QStringLiteral("bad index register in %1").arg(original));
                s.chop(2);
            }
        }

        QString device;
        qint64 number = 0;
        bool ok = true;
        // Here -2 means that no constant was stored, -1 that the pool is full, and zero or more is
        // a position in the pool.
        qint32 offset = -2;
        const tv::operand::Constant constant =
            s.size() > 1 ? tv::operand::constantKind(s) : tv::operand::Constant::None;
        if (constant == tv::operand::Constant::Decimal) {
            offset = pool->allocateDword(qint32(tv::operand::decimalValue(s, &ok)));
        } else if (constant == tv::operand::Constant::Hex) {
            offset = pool->allocateDword(quint32(tv::operand::hexValue(s, &ok)));
            // The added 1 ends up in the top byte and sets a hexadecimal constant apart from a
            // decimal one.
            m += 1;
        } else if (constant == tv::operand::Constant::Float) {
            offset = pool->allocateDword(float(tv::operand::floatValue(s, &ok)));
        } else if (s.startsWith(QLatin1Char('"'))) {
            const QByteArray bytes = toLocal8(s.mid(1, s.size() - 2));
            offset = pool->allocateString(bytes.constData());
        } else if (s.startsWith(QLatin1Char('['))) {
            QString list = s;
            list.remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char(' '));
            // Float and decimal elements are stored in list order, but only the position of the
            // first one goes into the operand. Both failures are tested inside the loop, since the
            // next element would overwrite o and may overwrite ok.
            for (const QString &e : list.split(QLatin1Char(','))) {
                qint32 o = -2;
                const tv::operand::Constant c = tv::operand::constantKind(e);
                if (c == tv::operand::Constant::Float)
                    o = pool->allocateDword(float(tv::operand::floatValue(e, &ok)));
                else if (c == tv::operand::Constant::Decimal)
                    o = pool->allocateDword(qint32(tv::operand::decimalValue(e, &ok)));
                if (o == -1)
                    return fail(QStringLiteral("the constant pool is full"));
                if (!ok)
                    return fail(QStringLiteral("bad constant in %1").arg(original));
                if (offset == -2)
                    offset = o;
            }
            if (offset == -2)
                return fail(QStringLiteral("no constant in %1").arg(original));
        }
        if (!ok)
            return fail(QStringLiteral("bad constant %1").arg(original));
        if (offset == -1)
            return fail(QStringLiteral("the constant pool is full"));

        // A stored constant continues as device K with its pool position as the number, so it
        // passes through the same register mapping as other devices.
        if (offset >= 0) {
            device = QStringLiteral("K");
            number = offset;
        } else if (s.startsWith(QLatin1String("SM")) || s.startsWith(QLatin1String("SD")) ||
                   s.startsWith(QLatin1String("FB"))) {
            device = s.left(2);
            number = s.mid(2).toLongLong(&ok, 10);
            // The function block operand carries the number of operands after it: a call with
            // three operands puts 2 in the top byte.
            if (fbCall && i == 0 && device == QLatin1String("FB"))
                m = operands.size() - 1;
        } else if (s.startsWith(QLatin1Char('X')) || s.startsWith(QLatin1Char('Y'))) {
            device = s.left(1);
            number = s.mid(1).toLongLong(&ok, tv::operand::deviceRadix(device));
        } else if (s.startsWith(QLatin1Char('V')) || s.startsWith(QLatin1Char('Z'))) {
            const qint64 n = s.mid(1).toLongLong(&ok, 10);
            device = QStringLiteral("SD");
            // Used as plain operands, V and Z are interleaved SD registers: Z0 is SD8080, V0 is
            // SD8081, Z3 is SD8086 and V3 is SD8087.
            number = 2 * n + (s.startsWith(QLatin1Char('V')) ? 8081 : 8080);
        } else {
            device = s.left(1);
            number = s.mid(1).toLongLong(&ok, 10);
        }
        if (!ok || device.isEmpty())
            return fail(QStringLiteral("operand %1 is not a device of this model").arg(original));

        int kind = definition->operandKind(i);
        // Kind 3 is narrowed by device: C200 and above take kind 4, lower C numbers and T take
        // kind 2, and other devices keep 3.
        if (kind == 3) {
            if (device == QLatin1String("C") && number > 199)
                kind = 4;
            else if (device == QLatin1String("C") || device == QLatin1String("T"))
                kind = 2;
        }
        // The entry of the wanted kind comes first; only when there is none does an entry of any
        // kind that covers the number serve.
        const registerOfPLC *r = regAt(device, kind, number);
        if (!r)
            r = regInRange(device, number);
        if (!r)
            return fail(QStringLiteral("operand %1 is not a device of this model").arg(original));
        // For an entry with numberSub 0, numberMul 2 and numberAdd 100, number 10 maps to 120, or
        // 0x78. With m = 54, or 0x36, the value is 0x36000078, appended as "0078", "3600".
        const qint64 value =
            (number - r->numberSub()) * r->numberMul() + r->numberAdd() + m * 0x1000000;
        appendValue(quint32(value), out);
    }
    words << out;
    return true;
}
