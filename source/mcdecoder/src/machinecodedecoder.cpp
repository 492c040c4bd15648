/*
 * Walks the controller's words from front to back and rebuilds one text line per instruction.
 * decodeMachineCode leaves the walk to decodeWords, which looks up each opcode through insModule
 * and reads each operand as a two-word value. The low 24 bits of that value are an address, which
 * becomes a device name through deviceText or a constant read from the pool. Apart from the word
 * position, only noteAt carries over from one instruction to the next. Words or constants that end
 * too early stop the walk with a "Machine code missing" line.
 */
#include "machinecodedecoder.h"

#include "insmodule.h"
#include "instructiondefinition.h"
#include "numbertext.h"

#include <QTextCodec>
#include <cstring>

namespace {

// Addresses from here up are not devices. The distance to this base is a byte position in the
// constant pool, or the N number for MC and MCR.
const quint32 kConstantBase = 0x800000;

// The offset counts characters, two per byte. Outside the pool the result is 0, so poolDword needs
// no check of its own near the end.
quint8 poolByte(const QString &pool, int offset)
{
    if (offset < 0 || offset + 2 > pool.size())
        return 0;
    return quint8(pool.midRef(offset, 2).toUInt(nullptr, 16));
}

// The pool stores the low byte first: the characters 78563412 give 0x12345678.
quint32 poolDword(const QString &pool, int offset)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(poolByte(pool, offset + 2 * i)) << (8 * i);
    return v;
}

QString floatText(quint32 bits)
{
    float f = 0;
    // Copies the bits instead of converting the integer: 0x3F800000 has to become 1.0, not
    // 1065353216.
    std::memcpy(&f, &bits, 4);
    return tv::exactNumberText(f);
}

// One range of operand addresses: the device letters, the first address of the range,
// the address of device number 0 and the bytes per device; X and Y count in octal.
struct AddressRange
{
    quint32 last;
    const char *letters;
    quint32 base;
    quint32 bytes;
    quint32 firstNumber;
};

// deviceText takes the first row whose last is not below the address, so the rows must stay in
// ascending order of last. The base may lie below the start of its row: the SM row that begins at
// 40960 has base 32960, so its first device is SM8000.
const AddressRange kRanges[] = {
    {4095, "X", 0, 1, 0},
    {8191, "Y", 4096, 1, 0},
    {32767, "M", 8192, 1, 0},
    {40959, "S", 32768, 1, 0},
    {49151, "SM", 32960, 1, 0},
    {53247, "T", 49152, 1, 0},
    {57343, "C", 53248, 1, 0},
    {81919, "SM", 57344, 1, 0},
    {131071, "SD", 81920, 2, 0},
    {143359, "T", 131072, 2, 0},
    {143760, "C", 143360, 2, 0},
    {155647, "C", 143760, 4, 200},
    {196607, "SD", 155648, 2, 8000},
    {262143, "D", 196608, 2, 0},
    {2097151, "R", 262144, 2, 0},
    {7864319, "L", 2097152, 1, 0},
    {7929855, "P", 7864320, 1, 0},
    {7995391, "I", 7929856, 1, 0},
};

// The device text of an operand address below the constant area.
QString deviceText(quint32 a)
{
    for (const AddressRange &r : kRanges) {
        if (a > r.last)
            continue;
        // With four bytes per device, address 143764 gives (143764 - 143760) / 4 = 1, and
        // firstNumber 200 makes it C201.
        const quint32 n = (a - r.base) / r.bytes;
        // Words 80 to 95 of the upper SD area are the index registers Z0, V0, Z1, ...
        if (r.firstNumber == 8000 && n >= 80 && n <= 95)
            return QString(n % 2 == 0 ? QLatin1Char('Z') : QLatin1Char('V')) +
                   QString::number((n - 80) / 2);
        // Addresses up to 8191 are the X and Y rows: 4104 is Y number 8, written Y10.
        const bool octal = a <= 8191;
        return QLatin1String(r.letters) + QString::number(n + r.firstNumber, octal ? 8 : 10);
    }
    // Past the last row the address counts from 7995392, which is the 0x7A0000 that FB_CALL
    // subtracts.
    return QStringLiteral("FB") + QString::number(a - 7995392);
}

// The low word comes first: the words 0005 and 0080 give 0x800005. Both words are read unchecked,
// so the caller must have made sure that m + 1 exists.
quint32 valueAt(const QStringList &words, int m)
{
    return words.at(m).toUInt(nullptr, 16) + words.at(m + 1).toUInt(nullptr, 16) * 65536u;
}

} // namespace

// The operand type picks the form. A null definition counts as type 0 and ends in the 32-bit
// integer form at the bottom; hex matters to the integer forms only.
QString decodeConstantOperand(const instructionDefinition *definition, int operandIndex, int offset,
                              bool hex, const QString &pool)
{
    const int type = definition ? definition->operandType(operandIndex) : 0;
    const QString mnemonic = definition ? definition->mnemonic() : QString();
    if (type == 6) {
        int count = 0;
        if (mnemonic.startsWith(QLatin1String("MC_GroupAbsLinear")) ||
            mnemonic.startsWith(QLatin1String("MC_GroupRelLinear")))
            count = 3;
        else if (mnemonic.startsWith(QLatin1String("MC_GroupAbsCircular")) ||
                 mnemonic.startsWith(QLatin1String("MC_GroupRelCircular")))
            count = 2;
        // Each float takes eight characters of the pool. Type 6 operands of other mnemonics keep
        // count 0 and fall through to the integer form.
        if (count) {
            QStringList parts;
            for (int i = 0; i < count; ++i)
                parts << QLatin1Char('E') + floatText(poolDword(pool, offset + 8 * i));
            return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
        }
    }
    if (type == 5) {
        QByteArray bytes;
        // Collects the raw bytes up to the NUL or the pool's end and decodes them together,
        // because a GB2312 character can take two bytes.
        for (int o = offset; o + 2 <= pool.size(); o += 2) {
            const quint8 b = poolByte(pool, o);
            if (!b)
                break;
            bytes.append(char(b));
        }
        QTextCodec *codec = QTextCodec::codecForName("GB2312");
        const QString text = codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes);
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    const quint32 v = poolDword(pool, offset);
    if (type == 4)
        return QLatin1Char('E') + floatText(v);
    // Only the low 16 bits count: FFFF reads HFFFF in hex and K-1 in decimal, where the cast to
    // qint16 restores the sign.
    if (type == 2) {
        if (hex)
            return QLatin1Char('H') + QString::number(v & 0xFFFF, 16).toUpper();
        return QLatin1Char('K') + QString::number(qint16(quint16(v)));
    }
    if (hex)
        return QLatin1Char('H') + QString::number(v, 16).toUpper();
    return QLatin1Char('K') + QString::number(qint32(v));
}

namespace {

// The decoding; noteAt is where the next unused note starts (the notes are taken off
// the front once, at the end, so that many notes cost no more than one pass).
void decodeWords(const QStringList &words, QStringList &lines, const QString &pool,
                 const QString &notes, int &noteAt)
{
    insModule *ins = insModule::instance();
    const QString missing = QStringLiteral("Machine code missing");
    int m = 0;
    while (m < words.size()) {
        const int word = int(words.at(m).toUInt(nullptr, 16));
        int opcode = word & 0x3FFF;
        const bool hasNote = word & 0x4000;
        // Subtracting 52 maps these opcodes to 1024 to 1038, whose definitions they share. The
        // flag remembers the difference, so that x is later written as a bit number and not as an
        // index register.
        const bool bitOfWord = opcode >= 1076 && opcode <= 1090;
        if (bitOfWord)
            opcode -= 52;
        // Without a definition the operand count is unknown, so only this word is skipped and the
        // next one is tried as an opcode. If there is no insModule, every word ends up here.
        const instructionDefinition *def = ins ? ins->definitionByOpcode(opcode) : nullptr;
        if (!def) {
            lines << QStringLiteral("Unrecognized instruction code ") + words.at(m);
            ++m;
            continue;
        }
        const QString mnemonic = def->mnemonic();
        QString line = mnemonic;
        int n = def->operandCount();
        // One word for the opcode and two per operand. Returning keeps the finished lines and
        // drops the one begun; notes already used stay counted in noteAt.
        if (words.size() < m + 2 * n + 1) {
            lines << missing;
            return;
        }
        if (mnemonic == QLatin1String("CREATE_VAR")) {
            if (words.size() < m + 5) {
                lines << missing;
                return;
            }
            // The low 24 bits less 0x200000, the first L address in kRanges, give the device
            // number: a v1 of 0x03200005 prints L5 3, followed by the top four bits of v2.
            const quint32 v1 = valueAt(words, m + 1);
            const quint32 v2 = valueAt(words, m + 3);
            line += QStringLiteral(" L%1 %2 %3")
                        .arg(qint64(v1 & 0xFFFFFF) - 0x200000)
                        .arg(v1 >> 24)
                        .arg(v2 >> 28);
            m += 5;
        } else {
            if (mnemonic == QLatin1String("FB_CALL")) {
                if (words.size() < m + 3) {
                    lines << missing;
                    return;
                }
                const quint32 v = valueAt(words, m + 1);
                line += QStringLiteral(" FB") + QString::number(qint64(v & 0xFFFFFF) - 0x7A0000);
                // The top byte replaces the definition's operand count: 0x027A0001 is FB1 with two
                // operands, which start after the opcode and this value.
                n = int(v >> 24);
                m += 3;
                if (words.size() < m + 2 * n) {
                    lines << missing;
                    return;
                }
            } else {
                m += 1;
            }
            const bool pdo = def->typeCode() == 2100 || def->typeCode() == 2101;
            const bool outWithOne = mnemonic == QLatin1String("OUT") && def->operandCount() == 1;
            for (int i = 0; i < n; ++i) {
                // Still needed after the length checks above, because an OUT can raise n to 2
                // inside this loop.
                if (m + 1 >= words.size()) {
                    lines << missing;
                    return;
                }
                const quint32 v = valueAt(words, m);
                m += 2;
                const quint32 a = v & 0xFFFFFF;
                const quint32 t = v >> 24;
                // The top byte packs two figures as 9 * x + d. On M0, a t of 13 gives d = 4 and x
                // = 1, hence K4M0Z0. On a constant, a d other than 0 selects hex.
                const quint32 d = t % 9;
                const quint32 x = t / 9;
                QString text;
                if (a >= kConstantBase) {
                    if (mnemonic == QLatin1String("MC") || mnemonic == QLatin1String("MCR")) {
                        text = QStringLiteral("N") + QString::number(a - kConstantBase);
                    } else {
                        const int offset = int(2 * (a - kConstantBase));
                        // A constant the pool does not hold: the pool came cut short, and
                        // a K0 in its place would pass for the program.
                        if (offset + 2 > pool.size()) {
                            lines << missing;
                            return;
                        }
                        // The first three constants of these types have their own layout, and the
                        // second prints nothing. The continue also skips the suffixes added
                        // further down.
                        if (pdo && i <= 2) {
                            if (i == 0) {
                                // The whole 32-bit constant: slave and entry do not fit a word.
                                const qint64 c = poolDword(pool, offset);
                                // Bit 16 picks RX or TX between the slave above it and the entry
                                // below: 0x00031600 prints Slave_1 RX_#x1600.
                                line += QStringLiteral(" Slave_%1 %2#x%3")
                                            .arg(c >> 17)
                                            .arg((c & 0x10000) ? QStringLiteral("RX_")
                                                               : QStringLiteral("TX_"))
                                            .arg(QString::number(c & 0xFFFF, 16).toUpper());
                            } else if (i == 2) {
                                line += QLatin1Char(' ') +
                                        decodeConstantOperand(def, 2, offset, d != 0, pool).mid(1);
                            }
                            continue;
                        }
                        text = decodeConstantOperand(def, i, offset, d != 0, pool);
                    }
                } else {
                    text = deviceText(a);
                }
                // For bit-of-word opcodes x is the bit, written even when 0: 15 on D0 gives D0.F.
                // Otherwise 0 means no index, 1 is Z0, 2 is V0 and 3 is Z1.
                if (bitOfWord)
                    text += QLatin1Char('.') + QString::number(x, 16).toUpper();
                else if (x != 0)
                    text += (x % 2) ? QStringLiteral("Z%1").arg(x / 2)
                                    : QStringLiteral("V%1").arg(x / 2 - 1);
                if (d != 0 && a < kConstantBase &&
                    (text.startsWith(QLatin1Char('S')) || text.startsWith(QLatin1Char('M')) ||
                     text.startsWith(QLatin1Char('Y')) || text.startsWith(QLatin1Char('X'))))
                    text = QStringLiteral("K%1").arg(d) + text;
                line += QLatin1Char(' ') + text;
                // An OUT on a T or C address in this range is followed by a second operand that
                // its definition does not count. Without the raise, that operand would be read as
                // the next opcode.
                if (outWithOne && i == 0 && n == 1 && a >= 49152 && a <= 57343)
                    n = 2;
            }
        }
        if (hasNote) {
            const int nul = notes.indexOf(QChar(0), noteAt);
            const int end = nul >= 0 ? nul : notes.size();
            line += QLatin1String(" //");
            line.append(notes.midRef(noteAt, end - noteAt));
            // A note without its NUL is the rest of the notes, and is not used up.
            if (nul >= 0)
                noteAt = nul + 1;
        }
        lines << line;
    }
}

} // namespace

void decodeMachineCode(const QStringList &words, QStringList &lines, const QString &pool,
                       QString &notes)
{
    int noteAt = 0;
    decodeWords(words, lines, pool, notes, noteAt);
    if (noteAt > 0)
        notes = notes.mid(noteAt);
}
