// The parameter image of the system parameters and the annotation image of the
// device comments.
#include "machinecode.h"
#include "mcutil.h"
#include "plc.h"

using namespace mcutil;

namespace {

// The cast to 32 bits makes a negative value eight digits long, so -1000 becomes "fffffc18"; other
// values are not padded.
QString lowerHex(qint64 v)
{
    return QString::number(quint32(v), 16);
}

} // namespace

// The image is positional: capacity, 3 zero words, 20 words of blanks, 5 latch ranges as start and
// end, 4 zero words, the remainder r, the chunk count, the run input and 5 zero words. That is 46
// words for a capacity listed in the switch, so adding or dropping one moves every word behind it.
void generateParameterCode(QStringList &words, QStringList &values)
{
    PLCSystemParameter p;
    if (specificPLC *plc = specificPLC::instance())
        plc->getSystemParameter(p);
    const qint32 capacity = p.capacity;
    const qint32 a = p.chunkCount;
    qint64 r = 0;
    // The word is the capacity in thousands, held at 0080 from 128000 up: 16000 gives 0010, which
    // is 16. Up to 32000, r is counted in thousands, so 8000 with 3 chunks leaves (15 - 3) * 1000
    // = 12000. From 64000 on it is a plain count, and 3 chunks leave 125.
    switch (capacity) {
    case 2000:
        words << QStringLiteral("0002");
        r = (3 - a) * 1000;
        break;
    case 4000:
        words << QStringLiteral("0004");
        r = (7 - a) * 1000;
        break;
    case 8000:
        words << QStringLiteral("0008");
        r = (15 - a) * 1000;
        break;
    case 16000:
        words << QStringLiteral("0010");
        r = (31 - a) * 1000;
        break;
    case 32000:
        words << QStringLiteral("0020");
        r = (63 - a) * 1000;
        break;
    case 64000:
        words << QStringLiteral("0040");
        r = 128 - a;
        break;
    case 128000:
    case 1024000:
    case 4096000:
        words << QStringLiteral("0080");
        r = 256 - a;
        break;
    default: break;
    }
    for (int i = 0; i < 3; ++i)
        words << QStringLiteral("0000");
    for (int i = 0; i < 20; ++i)
        words << QStringLiteral("2020");
    // Offsets for the first four latch ranges; a start of 500 in the first becomes 500 + 0x800 =
    // 2548, written "9f4". The fifth range is doubled instead, so its entry here is not read.
    static const int adds[5] = {0x800, 0, 0xE00, 0xE00, 0};
    for (int b = 0; b < 5; ++b) {
        const qint64 start = p.latchRanges[b].latchStart;
        const qint64 end = p.latchRanges[b].latchEnd;
        if (b == 4) {
            words << lowerHex(start * 2) << lowerHex(end * 2);
        } else {
            words << lowerHex(start + adds[b]) << lowerHex(end + adds[b]);
        }
    }
    for (int i = 0; i < 4; ++i)
        words << QStringLiteral("0000");
    // Without chunks the remainder is written as zero whatever the switch computed; the decimal
    // list at the end applies the same condition, and the two must agree.
    words << (a != 0 ? lowerHex(r) : QStringLiteral("0000"));
    words << lowerHex(a);
    const QString run = p.runInput;
    // Six blanks stand for no run input. Otherwise the number is read as octal and raised by 128:
    // "X10" is 8, giving 136 or "88", while X0 gives "80" and so stays distinct from the zero word
    // of no input.
    if (run == QString(6, QLatin1Char(' '))) {
        words << QStringLiteral("0000");
    } else {
        QString digits = run;
        digits.remove(QLatin1Char('X'));
        bool ok = false;
        const int n = digits.trimmed().toInt(&ok, 8);
        words << (ok ? lowerHex(n + 128) : QStringLiteral("0000"));
    }
    for (int i = 0; i < 5; ++i)
        words << QStringLiteral("0000");
    values << QString::number(p.programSteps) << QString::number(a)
           << (a != 0 ? QString::number(r) : QStringLiteral("0"));
}

// Builds three bytes as six hex digits: a device byte, then the number with its low byte first.
// M300 is 0x012C and gives "4D2c01"; X17 is octal, thus 15, and gives "580f00". For an unknown
// device or an unreadable number out is left untouched, so the caller passes an empty string and
// tests it afterwards.
void machineCode::noteDeviceCode(const QString &device, const QString &number, QString &out)
{
    const bool octal = device == QLatin1String("X") || device == QLatin1String("Y");
    bool ok = false;
    const uint n = number.toUInt(&ok, octal ? 8 : 10);
    if (!ok)
        return;
    const uint lo = n & 0xFF;
    const uint hi = (n >> 8) & 0xFF;
    static const struct
    {
        const char *device;
        uint base;
    } shortForms[] = {{"X", 0x5800}, {"Y", 0x5900}, {"S", 0x5300}, {"SM", 0x4D00},
                      {"T", 0x5400}, {"C", 0x4300}, {"P", 0x5000}};
    // Adding the low byte to a base whose low byte is zero cannot carry into the device byte.
    for (const auto &f : shortForms) {
        if (device == QLatin1String(f.device)) {
            out = QString::number(f.base + lo, 16) +
                  QStringLiteral("%1").arg(hi, 2, 16, QLatin1Char('0'));
            return;
        }
    }
    QString prefix;
    if (device == QLatin1String("M"))
        prefix = QStringLiteral("4D");
    else if (device == QLatin1String("D") || device == QLatin1String("SD"))
        prefix = QStringLiteral("44");
    else if (device == QLatin1String("R"))
        prefix = QStringLiteral("52");
    else
        return;
    out = prefix +
          QStringLiteral("%1%2").arg(lo, 2, 16, QLatin1Char('0')).arg(hi, 2, 16, QLatin1Char('0'));
}

// Comments and addresses are paired by index, and an address without a comment gets a blank one.
// Addresses that yield no device code are skipped, so out can be shorter than addresses and its
// indexes need not match.
void machineCode::generateNoteCode(const QStringList &comments, const QStringList &addresses,
                                   QStringList &out, QStringList *cut) const
{
    for (int i = 0; i < addresses.size(); ++i) {
        const QString &address = addresses.at(i);
        int split = 0;
        // Splits after the leading ASCII letters, "D100" into "D" and "100". An address of letters
        // alone, or one starting with a digit, leaves device empty and is skipped below.
        while (split < address.size()) {
            const ushort c = address.at(split).unicode();
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
                break;
            ++split;
        }
        QString device, number;
        if (split < address.size()) {
            device = address.left(split);
            number = address.mid(split);
        }
        QString code;
        if (!device.isEmpty())
            noteDeviceCode(device, number, code);
        // The controller keeps 20-byte records (device code, number, 17 comment bytes) and
        // reads them back so: a record without its code, or one byte short, would shift
        // every later note by its difference.
        if (code.isEmpty())
            continue;
        // Cut at a character: half of a two-byte character reads back as another one.
        QByteArray bytes;
        const QString comment = comments.value(i);
        for (int at = 0; at < comment.size();) {
            // A surrogate pair is converted as a unit, since neither half is a character by
            // itself.
            const int units = comment.at(at).isHighSurrogate() && at + 1 < comment.size() ? 2 : 1;
            const QByteArray one = toLocal8(comment.mid(at, units));
            // Fifteen ASCII letters followed by a two-byte character would need 17 bytes, so the
            // character is dropped whole and a blank fills the sixteenth byte.
            if (bytes.size() + one.size() > 16) {
                if (cut)
                    cut->append(address);
                break;
            }
            bytes += one;
            at += units;
        }
        // Blanks fill up to 16 bytes and the zero is the seventeenth, which with the 3 code bytes
        // makes the 20-byte record, 40 hex digits.
        bytes = bytes.leftJustified(16, ' ');
        bytes.append('\0');
        out << code + QString::fromLatin1(bytes.toHex().toUpper());
    }
}
