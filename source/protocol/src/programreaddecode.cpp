// Machine code of the classic models back to instruction-list text: operand words and
// one-word, double-word contact and applied-instruction lines.
#include "programread.h"

#include <QTextCodec>

#include <cstring>

namespace {

QString dec(qint64 v)
{
    return QString::number(v);
}
QString oct(qint64 v)
{
    return QString::number(v, 8);
}
QString lowerHex(quint32 v)
{
    return QString::number(v, 16);
}

QString floatText(quint32 pattern)
{
    float f;
    std::memcpy(&f, &pattern, sizeof f);
    // Seven digits where they hold the value, up to the nine a single-precision value
    // may need, so that the text compiles back to the bits read.
    for (int digits = 7; digits < 9; ++digits) {
        const QString text = QString::asprintf("%.*g", digits, double(f));
        // A NaN equals nothing, itself included, so it fails both passes and takes the nine-digit
        // form below. For 3DCCCCCDh seven digits give 0.1, which reads back to the same bits and
        // is returned.
        if (text.toFloat() == f)
            return text;
    }
    return QString::asprintf("%.9g", double(f));
}

// Devices of the one-word instructions and of the double-word contact table.
QString bitDevice(int value)
{
    const int v = value & 0xFFFF;
    // The high byte picks the page; the low byte, or the low twelve bits where a device spans
    // several pages, gives the number. 0410h is page 04h with 16 left, and X counts in octal, so
    // it reads X20.
    const int h = v >> 8, l = v & 0xFF, a = v & 0xFFF;
    if (h <= 0x03)
        return QStringLiteral("S") + dec(a);
    if (h == 0x04)
        return QStringLiteral("X") + oct(l);
    if (h == 0x05)
        return QStringLiteral("Y") + oct(l);
    if (h == 0x06)
        return QStringLiteral("T") + dec(l);
    if (h == 0x07)
        return QStringLiteral("T") + dec(l + 256);
    // M lies in three runs that join without a gap: 0800h to 0DFFh is M0 to M1535, 2800h to 2FFFh
    // is M1536 to M3583, and 3000h to 3FFFh is M3584 to M7679.
    if (h >= 0x08 && h <= 0x0D)
        return QStringLiteral("M") + dec(a - 2048);
    if (h == 0x0E)
        return QStringLiteral("C") + dec(l);
    if (h == 0x0F)
        return QStringLiteral("SM") + dec(l + 8000);
    if (h == 0x10)
        return QStringLiteral("SM") + dec(l + 8256);
    // S goes on where pages 00h to 03h end: 1400h keeps 400h in its low twelve bits, so it is
    // S1024.
    if (h >= 0x14 && h <= 0x1F)
        return QStringLiteral("S") + dec(a);
    if (h >= 0x28 && h <= 0x2F)
        return QStringLiteral("M") + dec(a - 512);
    if (h >= 0x30 && h <= 0x3F)
        return QStringLiteral("M") + dec(a + 3584);
    // Pages 11h to 13h, 20h to 27h and everything from 40h up hold no device; the empty text is
    // how a caller learns of it.
    return {};
}

// The typed operand's text; empty when the type gives none. More words (a character
// string) are taken through next, which returns -1 at the end of the program.
template <typename Next>
QString typedOperand(int t, quint32 i, bool form16, Next next)
{
    // In the 16-bit form the sign comes from bit 15: index FFFFh reads as K-1, while the 32-bit
    // form gives K65535 for it.
    const qint32 i16 = qint16(quint16(i));
    const qint32 i32 = qint32(i);
    const qint32 k = form16 ? i16 : i32;
    const qint32 half = i32 / 2;
    // Word devices are stored as byte offsets, hence the halving. Indexed operands keep part of
    // the index register number in bits 14 and 15, so the offset is masked below them: C00Ah gives
    // r11 = 5 and q = 3.
    const int r11 = (i >> 1) & 0x7FF;
    const int r13 = (i >> 1) & 0x1FFF;
    const int q = (i >> 14) & 3;
    const int m = i & 0x3FFF;
    // Two bits reach only from 0 to 3, and an odd type adds 4. Type 9481h with index C405h gives x
    // = 7 and m = 0405h, which reads X5V7.
    const int x = (t & 1) ? q + 4 : q;
    const auto counter = [&](int n) { return QStringLiteral("C") + dec(n); };
    // Indexed word devices, the same for V (9680h) and Z (A680h).
    const auto indexedWord = [&](int base, const QString &reg) -> QString {
        const int d = t - base;
        const QString suffix = reg + dec(x);
        // Types come in pairs that differ only in the extra 4 of x, so half the distance picks the
        // device: 9686h and 9687h are both D.
        switch (d >> 1) {
        case 0: return QStringLiteral("SD") + dec(r11 + 8000) + suffix;
        case 1: return QStringLiteral("T") + dec(r11) + suffix;
        case 2: {
            const int low = int(i & 0xFFF);
            // Counters from C200 take four bytes each and start at offset 512, so 512 is C200 and
            // 516 is C201. Lower ones take two bytes: offset 10 is C5.
            return counter(low >= 512 ? ((low - 512) >> 2) + 200 : r11) + suffix;
        }
        case 3: return QStringLiteral("D") + dec(r11) + suffix;
        case 4: return QStringLiteral("D") + dec(r13 + 1000) + suffix;
        default: return {};
        }
    };

    if (t == 0x8080)
        return QStringLiteral("K") + dec(k);
    if (t == 0x8090 || t == 0x8290)
        return QStringLiteral("E") + floatText(i);
    if (t == 0x8280)
        return QStringLiteral("H") + lowerHex(i);
    if (t == 0x8480)
        return bitDevice(int(i));
    // Even types give the group size as half their distance from 8480h: 8484h with index 0800h is
    // K2M0, and 8490h is K8.
    if (t >= 0x8482 && t <= 0x8490 && !(t & 1)) {
        const QString dev = bitDevice(int(i));
        return dev.isEmpty() ? QString() : QStringLiteral("K") + dec((t - 0x8480) / 2) + dev;
    }
    // The index registers lie among the SD words and must be picked out first, or offset 56 would
    // read as SD8028. Z and V alternate in steps of two: 364 is Z1, 366 is V1, 368 is Z2.
    if (t == 0x8680) {
        if (i == 56)
            return QStringLiteral("Z0");
        if (i == 58)
            return QStringLiteral("V0");
        if (i >= 364 && i <= 394)
            return ((i & 3) ? QStringLiteral("V") : QStringLiteral("Z")) +
                   dec(((i - 364) >> 2) + 1);
        return QStringLiteral("SD") + dec(half + 8000);
    }
    if (t == 0x8682)
        return QStringLiteral("T") + dec(half);
    if (t == 0x8684)
        return (i & 0xF00) == 0x200 ? counter((i32 - 512) / 4 + 200) : counter(half);
    if (t == 0x8686)
        return QStringLiteral("D") + dec(half);
    if (t == 0x8688)
        return QStringLiteral("D") + dec(half + 1000);
    // Bit of a word: the type gives the upper two bits of the bit number and q the lower two. Type
    // 8692h with index C00Ah is word 5, bit 2 * 4 + 3 = 11, written SD8005.b.
    if (t >= 0x8690 && t <= 0x8693)
        return QStringLiteral("SD") + dec(r13 + 8000) + QLatin1Char('.') +
               lowerHex((t - 0x8690) * 4 + q);
    if (t >= 0x8694 && t <= 0x8697)
        return QStringLiteral("D") + dec(r13) + QLatin1Char('.') + lowerHex((t - 0x8694) * 4 + q);
    if (t == 0x8698)
        return QStringLiteral("R") + dec(half);
    if (t == 0x8880)
        return QStringLiteral("P") + dec(half);
    if (t == 0x8882)
        return QStringLiteral("I") + dec(half);
    // The index carries the first two bytes, and the distance from 8A80h says how many words
    // follow with one byte each in their low half: 8A83h takes three more. A word 8000h counts
    // among them but adds no byte.
    if (t >= 0x8A80 && t <= 0x8A9E) {
        QByteArray bytes;
        bytes.append(char(i & 0xFF));
        bytes.append(char((i >> 8) & 0xFF));
        for (int n = t - 0x8A80; n > 0; --n) {
            const int w = next();
            if (w < 0)
                break; // the program ends inside the string: keep what was read
            if (w != 0x8000)
                bytes.append(char(w & 0xFF));
        }
        // Local 8-bit code page of the controller's texts.
        static QTextCodec *const codec = QTextCodec::codecForName("GB2312");
        // Qt returns no codec when it was built without this code page; Latin-1 then still yields
        // one character for each byte.
        const QString s = codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes);
        return QLatin1Char('"') + s + QLatin1Char('"');
    }
    if (t >= 0x9080 && t <= 0x9087)
        return QStringLiteral("K") + dec(k) + QStringLiteral("V") + dec(t - 0x9080);
    if (t >= 0x9280 && t <= 0x9287)
        return QStringLiteral("H") + lowerHex(i) + QStringLiteral("V") + dec(t - 0x9280);
    // V-indexed bit groups: K1 to K8 like the Z-indexed ones.
    if (t >= 0x9480 && t <= 0x9491) {
        const QString dev = bitDevice(m);
        // Without this test an unmapped page would leave a bare prefix and suffix such as K2V3,
        // which looks like an operand.
        if (dev.isEmpty())
            return {};
        // Zero, from the first pair of types, means a single bit and gets no K prefix.
        const int n = (t - 0x9480) >> 1;
        return (n ? QStringLiteral("K") + dec(n) : QString()) + dev + QStringLiteral("V") + dec(x);
    }
    if (t >= 0x9680 && t <= 0x9689)
        return indexedWord(0x9680, QStringLiteral("V"));
    if (t >= 0x9698 && t <= 0x969F)
        return QStringLiteral("R") + dec(half) + QStringLiteral("V") + dec(t - 0x9698);
    if (t == 0x9880 || t == 0x9881)
        return QStringLiteral("P") + dec(r11) + QStringLiteral("V") + dec(x);
    if (t >= 0xA080 && t <= 0xA087)
        return QStringLiteral("K") + dec(k) + QStringLiteral("Z") + dec(t - 0xA080);
    if (t >= 0xA280 && t <= 0xA287)
        return QStringLiteral("H") + lowerHex(i) + QStringLiteral("Z") + dec(t - 0xA280);
    if (t >= 0xA480 && t <= 0xA491) {
        const QString dev = bitDevice(m);
        if (dev.isEmpty())
            return {};
        const int n = (t - 0xA480) >> 1;
        return (n ? QStringLiteral("K") + dec(n) : QString()) + dev + QStringLiteral("Z") + dec(x);
    }
    if (t >= 0xA680 && t <= 0xA689)
        return indexedWord(0xA680, QStringLiteral("Z"));
    if (t == 0xA68A)
        return QStringLiteral("SD") + dec(half);
    if (t == 0xA68C)
        return QStringLiteral("SM") + dec(i32);
    if (t >= 0xA698 && t <= 0xA69F)
        return QStringLiteral("R") + dec(half) + QStringLiteral("Z") + dec(t - 0xA698);
    if (t == 0xA880 || t == 0xA881)
        return QStringLiteral("P") + dec(r11) + QStringLiteral("Z") + dec(x);
    if (t == 0xAA80)
        return QStringLiteral("X") + dec(half);
    if (t == 0xAA82)
        return QStringLiteral("Y") + dec(i32);
    return {};
}

} // namespace

// Adds to the words already held, so a program read in several frames must arrive in order. Four
// digits make a word, low byte first: 0F00 becomes 000Fh, the END word. One to three digits left
// at the end are dropped.
void programRead::appendProgramWords(const QString &replyData)
{
    m_programWords.reserve(m_programWords.size() + replyData.size() / 4);
    for (int p = 0; p + 4 <= replyData.size(); p += 4) {
        bool ok = false;
        const qint64 lo = hexNumber(replyData.mid(p, 2), &ok);
        bool ok2 = false;
        const qint64 hi = hexNumber(replyData.mid(p + 2, 2), &ok2);
        // An unreadable group still takes its place as a zero word, so the words after it keep
        // their positions.
        m_programWords.append(ok && ok2 ? quint16((hi << 8) | lo) : quint16(0));
    }
}

// Leaves text as it was when the word maps to no device, so callers pass in an empty text and test
// it afterwards.
void programRead::whichBitElement(int value, QString &text) const
{
    const QString dev = bitDevice(value);
    if (!dev.isEmpty())
        text = dev;
}

void programRead::anasisRegAndNum(int word, QString &text) const
{
    // The input block 8400h-84FFh decodes as the bit-device map gives it (X), so that
    // every contact the encoder writes reads back.
    if (word >= 0x8000 && word <= 0xBFFF)
        whichBitElement(word - 0x8000, text);
}

// The whole distance from 8000h is the device number, without the 8000 that the page map adds:
// 9F40h is SM8000.
void programRead::anasisRegAndNumSM0(int word, QString &text) const
{
    text = QStringLiteral("SM") + dec(word - 0x8000);
}

// The type is made of the two high bytes and the index of the two low bytes, the first word giving
// the lower half. 8664h and 8600h give type 8686h and index 100, which reads D50.
int programRead::calculateTypeAndIndex(int w1, int w2, int &type, int &index)
{
    type = (w1 & 0xFF00) | ((w2 >> 8) & 0xFF);
    index = (w1 & 0xFF) | ((w2 & 0xFF) << 8);
    return index;
}

// The type still comes from the first two words alone; the high bytes of the third and fourth are
// ignored. The index keeps all 32 bits, which a negative constant or a float pattern needs.
int programRead::calculateTypeAndIndex_32Bit(int w1, int w2, int w3, int w4, int &type, int &index)
{
    type = (w1 & 0xFF00) | ((w2 >> 8) & 0xFF);
    const quint32 i = quint32(w1 & 0xFF) | (quint32(w2 & 0xFF) << 8) | (quint32(w3 & 0xFF) << 16) |
                      (quint32(w4 & 0xFF) << 24);
    index = qint32(i);
    return index;
}

// Steps first and reads afterwards, so m_wordIndex rests on the last word taken. Beyond the end it
// gives 0 but still steps.
int programRead::getRegValue()
{
    ++m_wordIndex;
    return m_wordIndex >= 0 && m_wordIndex < m_programWords.size() ? m_programWords.at(m_wordIndex)
                                                                   : 0;
}

int programRead::regTypeAndIndex_16(int type, int index, bool form16, QString &text, QString)
{
    const quint32 i = form16 ? quint32(index & 0xFFFF) : quint32(index);
    const QString s = typedOperand(type & 0xFFFF, i, form16, [this]() {
        // A string may ask for more words than the program has. The index is then put past the
        // last word, and -1 lets typedOperand tell the end from a genuine zero word.
        if (m_wordIndex + 1 >= m_programWords.size()) {
            m_wordIndex = m_programWords.size();
            return -1;
        }
        return getRegValue();
    });
    if (!s.isEmpty())
        text = s;
    return 0;
}

// Unlike getRegValue, this expects m_wordIndex on the word itself and moves it past that word when
// it returns true. On false the index is untouched, so the word can be tried as another kind of
// line.
bool programRead::oneWordInstruction(int word, QString &text)
{
    const int w = word & 0xFFFF;
    const int h = w >> 8, l = w & 0xFF, n = h & 0x0F;
    const auto accept = [&](const QString &line) {
        text = line;
        ++m_wordIndex;
        return true;
    };
    switch (w) {
    case 0x000F: return accept(QStringLiteral("END"));
    case 0x001C: return accept(QStringLiteral("FEND"));
    case 0x0264: return accept(QStringLiteral("MEP"));
    case 0x0266: return accept(QStringLiteral("MEF"));
    case 0xFFF8: return accept(QStringLiteral("ANB"));
    case 0xFFF9: return accept(QStringLiteral("ORB"));
    case 0xFFFA: return accept(QStringLiteral("MPS"));
    case 0xFFFB: return accept(QStringLiteral("MRD"));
    case 0xFFFC: return accept(QStringLiteral("MPP"));
    case 0xFFFD: return accept(QStringLiteral("INV"));
    default: break;
    }
    // Must follow the switch, which names FFF8h to FFFDh. Other FFxxh words are stepped over as
    // handled, with text left as the caller had it.
    if (h == 0xFF) {
        ++m_wordIndex;
        return true;
    }
    // Twelve bits reach only pages 00h to 0Fh, all of which are mapped, so device is never empty
    // here. The top digit picks the contact: 2405h is LD X5 and 5405h is ANI X5.
    const QString device = bitDevice(w & 0x0FFF);
    static const char *const contacts[] = {"LD ", "LDI ", "AND ", "ANI ", "OR ", "ORI "};
    if (h >= 0x20 && h <= 0x7F)
        return accept(QLatin1String(contacts[(h >> 4) - 2]) + device);
    if (h == 0xB0)
        return accept(QStringLiteral("LBL P") + dec(l));
    // The low two bits of the high byte extend the number past 255: B90Ah is 256 + 10, so INT_266.
    if (h >= 0xB8 && h <= 0xBB)
        return accept(QStringLiteral("INT_") + dec(256 * (h - 0xB8) + l));
    // These pages are Y, M and SM. Timers, pages 6 and 7, are accepted for OUT alone, and SET or
    // RST on one returns false.
    const bool outputs = n == 5 || (n >= 8 && n <= 0xD) || n == 0xF;
    if (h >= 0xC0 && h <= 0xCF && (outputs || n == 6 || n == 7))
        return accept(QStringLiteral("OUT ") + device);
    if (h >= 0xD0 && h <= 0xDF && outputs)
        return accept(QStringLiteral("SET ") + device);
    if (h >= 0xE0 && h <= 0xEF && outputs)
        return accept(QStringLiteral("RST ") + device);
    if (h >= 0xF0 && h <= 0xF3)
        return accept(QStringLiteral("STL ") + device);
    return false;
}

// Takes the operand word after the instruction and, on success, leaves m_wordIndex on it. The low
// digit of insWord plays no part in the choice of operand form.
bool programRead::doubleWordIns(QString mnemonic, QString &text, int insWord)
{
    const int w = getRegValue();
    QString operand;
    switch (insWord & 0xFFF0) {
    case 0x03D0: anasisRegAndNumSM0(w, operand); break;
    case 0x03E0: operand = QStringLiteral("X") + oct(w); break;
    case 0x03F0: operand = QStringLiteral("Y") + oct(w); break;
    default: anasisRegAndNum(w, operand); break;
    }
    // Gives the operand word back, so that after a failure the index stands where it was on entry.
    if (operand.isEmpty()) {
        --m_wordIndex;
        return false;
    }
    text = mnemonic + QLatin1Char(' ') + operand;
    return true;
}

// Has its own block map and does not reject a word: an unlisted block leaves the mnemonic followed
// by a space. X and Y are octal here too, so 8408h is X10.
int programRead::calculateIns_double(QString mnemonic, QString &text)
{
    const int w = getRegValue();
    const int block = w & 0xFF00;
    QString operand;
    if (block == 0x0000 || (block >= 0x8000 && block <= 0x8300))
        operand = QStringLiteral("S") + dec(w & 0xFFF);
    else if (block == 0x8400)
        operand = QStringLiteral("X") + oct(w & 0xFF);
    else if (block == 0x8500)
        operand = QStringLiteral("Y") + oct(w & 0xFF);
    else if (block == 0x8600)
        operand = QStringLiteral("T") + dec(w & 0xFF);
    else if (block == 0x8700)
        operand = QStringLiteral("T") + dec((w & 0xFF) + 256);
    else if (block >= 0x8800 && block <= 0x8D00)
        operand = QStringLiteral("M") + dec((w & 0xFFF) - 2048);
    else if (block == 0x8E00)
        operand = QStringLiteral("C") + dec(w & 0xFF);
    else if (block == 0x8F00)
        operand = QStringLiteral("SM") + dec((w & 0xFF) + 8000);
    text = mnemonic + QLatin1Char(' ') + operand;
    return 0;
}

void programRead::readTyped(int words, bool form16, QString &operand)
{
    // The words read are m_wordIndex + 1 to m_wordIndex + words. From index 10 two words need a
    // size of at least 13. When they are not there, the index still moves on and operand stays as
    // passed.
    if (m_wordIndex + words >= m_programWords.size()) {
        m_wordIndex += words;
        return;
    }
    // Callers ask for two or four words, which the array size relies on.
    int w[4] = {};
    for (int n = 0; n < words; ++n)
        w[n] = getRegValue();
    int type = 0, index = 0;
    if (words == 2)
        calculateTypeAndIndex(w[0], w[1], type, index);
    else
        calculateTypeAndIndex_32Bit(w[0], w[1], w[2], w[3], type, index);
    regTypeAndIndex_16(type, index, form16, operand);
}

// An operand takes two words, plus those a string pulls in through regTypeAndIndex_16, so the next
// one starts where the last ended.
void programRead::ins16Bit(QString mnemonic, int count, QString &text)
{
    text = mnemonic;
    for (int n = 0; n < count; ++n) {
        // A fresh text for each operand; otherwise one that cannot be decoded would repeat the one
        // before it.
        QString operand;
        readTyped(2, true, operand);
        text += QLatin1Char(' ') + operand;
    }
}

// Same as ins16Bit with four words per operand and constants taken at full width.
void programRead::ins32Bit(QString mnemonic, int count, QString &text)
{
    text = mnemonic;
    for (int n = 0; n < count; ++n) {
        QString operand;
        readTyped(4, false, operand);
        text += QLatin1Char(' ') + operand;
    }
}

int programRead::calculateIns_16Bit(QString &operand, QString)
{
    readTyped(2, true, operand);
    return 0;
}

int programRead::calculateIns_32Bit(QString &operand, QString)
{
    readTyped(4, false, operand);
    return 0;
}
