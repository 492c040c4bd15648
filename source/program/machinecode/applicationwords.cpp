// Operand words of application instructions on the classic models.
#include "instructionbaseclass.h"
#include "machinecode.h"
#include "mcutil.h"
#include "plc.h"
#include "registerofplc.h"

#include <cstring>

using namespace mcutil;

namespace {

// Builds the words of one application-instruction operand and appends them to the caller's list.
// applicationOperandWords finds the device in the register table, turns its number into an offset
// and spreads the offset's bytes over two or four words. applicationTypeWords supplies the flags
// added to those bytes, while text goes through textWords and needs none. An operand that fails
// leaves the output list as it was.
bool isTimerOrCounterForm(const QString &form)
{
    static const QStringList forms{QStringLiteral("C"), QStringLiteral("CV"), QStringLiteral("CZ"),
                                   QStringLiteral("T"), QStringLiteral("TV"), QStringLiteral("TZ")};
    return forms.contains(form);
}

// Eight character words of a name operand, or the words of a string constant.
void textWords(const QByteArray &bytes, int count, QStringList &out)
{
    for (int i = 0; i < count; ++i) {
        // Positions past the end of the text become spaces (0x20); "AB" with a count of 3 gives
        // 0x8A41, 0x8042, 0x8A20.
        const int b = i < bytes.size() ? quint8(bytes.at(i)) : 0x20;
        out << hex4((i % 2 == 0 ? 0x8A00 : 0x8000) + b);
    }
}

} // namespace

// Appends four flags for each table entry that fits, or returns false with out untouched. The
// caller reads the first four, so table order decides between several matches.
bool machineCode::applicationTypeWords(const QString &form, int number, int kind,
                                       QList<qint32> &out) const
{
    const bool timerOrCounter = isTimerOrCounterForm(form);
    bool any = false;
    for (const ApplicationEntry &e : m_applicationTypes) {
        if (e.device != form)
            continue;
        if (timerOrCounter) {
            // Odd kinds take the bit entries and even kinds the others, except kind 3, which is
            // odd but takes the non-bit ones.
            const bool take = (e.isBit && kind == 5) || (!e.isBit && kind == 3) ||
                              (int(e.isBit) == (kind & 1) && kind != 3 && kind != 5);
            if (!take)
                continue;
        }
        if (e.rangeDependent && !(e.min <= number && number <= e.max))
            continue;
        out << e.typeFlag1 << e.typeFlag2 << e.typeFlag3 << e.typeFlag4;
        any = true;
    }
    return any;
}

bool machineCode::applicationOperandWords(const OperandAddr &operand, int kind, bool wide,
                                          QStringList &out) const
{
    const DeviceAddr *d = operand.device;
    if (!d)
        return false;
    const bool indexV4 = operand.index && operand.index->name == QLatin1String("V") && kind == 4;
    const int typeKind = indexV4 ? 2 : kind;
    QList<qint32> t;

    if (operand.form == QLatin1String("SDxy") || operand.form == QLatin1String("Dxy")) {
        if (!applicationTypeWords(operand.form, d->number, typeKind, t))
            return false;
        const int n = operand.form == QLatin1String("SDxy") ? d->number - 8000 : d->number;
        // For D100 bit 5, v is 0x4000 + 200 = 0x40C8: the first word gets 0xC8 and the second
        // 0x100 + 0x40, each plus its type flag.
        const int v = (d->bit % 4) * 0x4000 + 2 * n;
        out << hex4((v & 0xFE) + t.at(0));
        out << hex4((d->bit / 4) * 0x100 + t.at(1) + ((v >> 8) & 0xFF));
        if (wide)
            out << QStringLiteral("8000") << QStringLiteral("8000");
        return true;
    }

    qint64 u = d->number;
    if (d->name == QLatin1String("E")) {
        const float f = float(d->value);
        quint32 bits = 0;
        std::memcpy(&bits, &f, 4);
        u = bits;
    }
    int deviceKind = d->kind;
    if (kind == 3 && d->name == QLatin1String("C") && u > 199)
        deviceKind = 4;
    // Only the register search uses the complement, so 0x80000000 is looked up as 0x7FFFFFFF; the
    // value encoded stays in u.
    qint64 lookup = u;
    if (d->name == QLatin1String("H") && (quint32(u) & 0x80000000u))
        lookup = qint32(~quint32(u));
    const registerOfPLC *r =
        regAt(d->name, deviceKind, d->name == QLatin1String("E") ? qint32(quint32(u)) : lookup);
    qint64 o = 0;
    if (r) {
        const qint64 diff = u - r->numberSub();
        if (diff < 0) {
            if ((d->name == QLatin1String("D") || d->name == QLatin1String("SD")) && u > 999)
                u -= 1000;
        } else {
            u = diff;
        }
        const bool z = d->name == QLatin1String("Z");
        if (!z && d->name != QLatin1String("V")) {
            o = r->numberAdd() + u * r->numberMul();
            if (d->name == QLatin1String("M") && diff >= 0)
                o += 0x2000;
        } else if (isRZ50Series()) {
            o = u * r->numberMul() + r->numberAdd() + (z ? 160 : 162);
        } else if (u == 0) {
            o = r->numberAdd() + (z ? 56 : 58);
        } else {
            o = (u - 1) * r->numberMul() + r->numberAdd() + (z ? 364 : 366);
        }
    } else if (kind == 64) {
        textWords(toLocal8(operand.text), 8, out);
        return true;
    } else if (d->name.startsWith(QLatin1Char('"'))) {
        QByteArray bytes = toLocal8(d->name.mid(1, d->name.size() - 2));
        const int b = bytes.size();
        QStringList words;
        textWords(bytes, b, words);
        if (b >= 3) {
            // The second word also carries the length, rounded up to even and less 2, in its high
            // byte: "ABC" gives 2, so 0x8042 becomes 0x8242.
            const int m = ((b - 2) & ~1) + 2 * (b % 2);
            words[1] = hex4(words.at(1).toInt(nullptr, 16) + (m << 8));
        }
        if (b % 2)
            words << QStringLiteral("8000");
        out << words;
        return true;
    } else {
        return false;
    }

    // The flags are chosen by the device's full number, not by u, which may have been reduced
    // above.
    if (!applicationTypeWords(operand.form, d->number, typeKind, t))
        return false;
    qint64 term = 0;
    if (operand.index && operand.form != QLatin1String("RV") &&
        operand.form != QLatin1String("RZ")) {
        const registerOfPLC *ir = regAt(operand.index->name, typeKind, operand.index->number);
        if (!ir)
            return false;
        qint64 c = operand.index->number - ir->numberSub();
        if (c < 0)
            c = operand.index->number;
        if (d->name == QLatin1String("K") || d->name == QLatin1String("H"))
            term = (c + ir->numberAdd()) * 256;
        else
            term = (ir->numberAdd() + c * ir->numberMul()) * 16;
    } else if (operand.index) {
        // Forms RV and RZ need no register for the index: its number goes straight into the high
        // byte of the second word.
        t[1] += 256 * operand.index->number;
    }
    // The unsigned copy turns a negative offset into two's complement, so -1 puts 0xFF in each
    // byte. Bytes go out lowest first, and without wide the upper two are dropped.
    const quint64 uo = quint64(o);
    out << hex4((uo & 0xFF) + quint64(t.at(0)));
    out << hex4(((uo >> 8) & 0xFF) + quint64(t.at(1)) + quint64(term));
    if (wide) {
        out << hex4(((uo >> 16) & 0xFF) + quint64(t.at(2)));
        out << hex4(((uo >> 24) & 0xFF) + quint64(t.at(3)));
    }
    return true;
}
