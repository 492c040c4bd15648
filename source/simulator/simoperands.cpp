/*
 * Turns operand text such as D10V0, K4X0, D10.F or K5 into a place in simulated device memory or a
 * constant, and moves values to and from it. resolveOperandValue parses the text into a
 * SimOperand; readResolvedOperand and writeResolvedOperand then use it, fetching the index
 * register anew at each access. parseOperandAddressCount is a separate path that adds the index at
 * once and gives back a letter and a number. Several functions strip prefixes and suffixes from
 * the caller's string, so keep a copy if the full text is needed later.
 */
#include "simoperands.h"

#include "operandtext.h"
#include "plc.h"
#include "registerofplc.h"

#include <limits>

namespace {

// Digits of one radix only: no sign, no blanks, not empty.
bool parseDigits(const QString &text, int radix, int &out)
{
    if (text.isEmpty())
        return false;
    // Held in 64 bits and checked after each digit, so v reaches at most 2147483647 * 16 + 15
    // before the check and cannot overflow itself.
    qint64 v = 0;
    for (const QChar ch : text) {
        int d = -1;
        const ushort u = ch.unicode();
        if (u >= '0' && u <= '9')
            d = u - '0';
        else if (u >= 'A' && u <= 'F')
            d = u - 'A' + 10;
        else if (u >= 'a' && u <= 'f')
            d = u - 'a' + 10;
        // A character that is no digit leaves d at -1. A digit too large for the radix is refused
        // too: 8 fails in radix 8, F is 15 in radix 16.
        if (d < 0 || d >= radix)
            return false;
        v = v * radix + d;
        if (v > std::numeric_limits<int>::max())
            return false;
    }
    out = int(v);
    return true;
}

// Gives 0 for text that is not a decimal number, so a caller cannot tell that from a real 0;
// parseDigits is the strict form that reports failure.
int decimalOrZero(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

// Cuts the index suffix (from the first V or Z, when that is not the first character).
using tv::operand::takeIndexSuffix;

// The value of an index register: 16-bit signed, or 32-bit when asked; 0 when the
// register cannot be read (its own read reports the fault).
int indexValue(bool isZ, int n, int words, bool as32)
{
    unsigned char b[4] = {0, 0, 0, 0};
    if (!readArea(isZ ? SimArea::IndexZ : SimArea::IndexV, n, words, b))
        return 0;
    const std::uint32_t v = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                            (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
    // The low word is sign-extended: 0xFFFF gives -1, so an index can also move an address down.
    // With as32 and a zero upper word the same bytes give 65535.
    return as32 ? std::int32_t(v) : std::int16_t(std::uint16_t(v & 0xFFFF));
}

int indexValueOf(const QString &suffix, int words, bool as32)
{
    return indexValue(suffix.startsWith(QLatin1Char('Z')), decimalOrZero(suffix.mid(1)), words,
                      as32);
}

// The simulator runs bit groups and word groups (K4D0) alike.
bool kDigitGroup(const QString &text)
{
    return tv::operand::hasGroupLetter(text, tv::operand::SimulatedGroupLetters);
}

int digitAfterK(const QString &text)
{
    return qMax(0, tv::operand::groupDigit(text));
}

// Writes low byte first whatever the host's byte order, and all four bytes each time, so out needs
// room for four even when the operand is a bit or a word.
void storeInt32(void *out, std::int32_t v)
{
    auto *b = static_cast<unsigned char *>(out);
    const auto u = std::uint32_t(v);
    b[0] = u & 0xFF;
    b[1] = (u >> 8) & 0xFF;
    b[2] = (u >> 16) & 0xFF;
    b[3] = (u >> 24) & 0xFF;
}

SimArea counterValueArea(int n)
{
    return n < simarea::CV32First ? SimArea::CV : SimArea::CV32;
}

} // namespace

// --- addresses ----------------------------------------------------------------------

namespace {
// W (words) and B (bits) hold compiled structured text's temporaries; the controller has
// them beside the areas of its register table.
bool isWorkArea(const QString &letter, int width)
{
    return letter == QLatin1String(width == 1 ? "B" : "W");
}
} // namespace

// On false, text may already have lost its group prefix and index suffix, and letter, number and
// count may be partly filled; use them only after true.
bool parseOperandAddressCount(QString &text, int width, QString &letter, int &number, int &count)
{
    count = width >= 4 ? 2 : 1;
    if (kDigitGroup(text)) {
        // A group digit of 2 gives 8 bits, whatever the caller's width. Setting width to 1 makes
        // the lookup ask for a bit device and keeps the index read below at 16 bits.
        count = 4 * digitAfterK(text);
        text.remove(0, 2);
        width = 1;
    }
    const QString index = takeIndexSuffix(text);
    const specificPLC *plc = specificPLC::instance();
    if (!plc)
        return false;
    refreshModelAreas();

    // Two-letter names go first, so that SD10 is tried as SD and 10 before S and D10.
    letter = text.left(2);
    QString digits = text.mid(2);
    const registerOfPLC *row = plc->findRegisterInRange(letter, width, decimalOrZero(digits));
    if (!row) {
        letter = text.left(1);
        digits = text.mid(1);
        if (letter == QLatin1String("S") || letter == QLatin1String("M") ||
            letter == QLatin1String("X") || letter == QLatin1String("Y")) {
            // X and Y are numbered in octal: X17 is looked up as 15. Digits that do not parse are
            // looked up as 0 here and refused by the parse further down.
            const int base =
                (letter == QLatin1String("X") || letter == QLatin1String("Y")) ? 8 : 10;
            int n = 0;
            if (!parseDigits(digits, base, n))
                n = 0;
            row = plc->findRegisterInRange(letter, width, n);
        } else {
            row = plc->findRegister(letter, width);
        }
        // A W or B temporary passes with row still null; its number is then read in radix 10.
        if (!row && !isWorkArea(letter, width))
            return false;
    }
    number = 0;
    if (!parseDigits(digits, row ? row->radix() : 10, number)) {
        number = 0;
        return false;
    }
    if (!index.isEmpty())
        number += indexValueOf(index, width == 4 ? 2 : 1, width == 4);
    // Word access to a counter or timer means its value, not its contact. The index is already
    // added: C195 with an index of 10 is 205 and becomes 32CV, while plain C195 becomes CV.
    if (width > 1) {
        if (letter == QLatin1String("C"))
            letter = number > 199 ? QStringLiteral("32CV") : QStringLiteral("CV");
        else if (letter == QLatin1String("T"))
            letter = QStringLiteral("TV");
    }
    return true;
}

bool parseOperandAddress(QString &text, int width, QString &letter, int &number)
{
    int count = 0;
    return parseOperandAddressCount(text, width, letter, number, count);
}

// --- values -------------------------------------------------------------------------

bool parseConstantOperand(QString &operand, int width, void *out)
{
    if (kDigitGroup(operand))
        return false;
    const tv::operand::Constant kind = tv::operand::constantKind(operand);
    const bool decimal = kind == tv::operand::Constant::Decimal;
    if (!decimal && kind != tv::operand::Constant::Hex)
        return false;
    const QString index = tv::operand::takeIndexSuffix(operand, 0);
    // K takes what fits an int, H what fits 32 bits; anything else reads as 0.
    bool ok = false;
    std::int32_t value = 0;
    if (decimal) {
        const qint64 v = tv::operand::decimalValue(operand, &ok);
        ok = ok && v >= std::numeric_limits<std::int32_t>::min() &&
             v <= std::numeric_limits<std::int32_t>::max();
        value = ok ? std::int32_t(v) : 0;
    } else {
        const quint64 v = tv::operand::hexValue(operand, &ok);
        ok = ok && v <= std::numeric_limits<std::uint32_t>::max();
        value = ok ? std::int32_t(std::uint32_t(v)) : 0;
    }
    if (!index.isEmpty()) {
        const int words = width == 4 ? 2 : 1;
        const int iv = indexValueOf(index, words, width == 4);
        // The sum wraps at the instruction's width: K32767 with an index of 1 gives -32768 in 16
        // bits. The 32-bit branch adds as unsigned, because signed overflow is undefined in C++.
        if (width < 4)
            value = std::int16_t(std::uint16_t((value + iv) & 0xFFFF));
        else
            value = std::int32_t(std::uint32_t(value) + std::uint32_t(iv));
    }
    // Stored even when ok is false: an out-of-range constant leaves 0, plus any index, in out. The
    // earlier returns leave out untouched.
    storeInt32(out, value);
    return ok;
}

bool parseFloatOperand(QString &operand, int width, float &out)
{
    if (width != 4 || tv::operand::constantKind(operand) != tv::operand::Constant::Float)
        return false;
    // QString's float conversion: a value beyond float's range is refused, not rounded.
    bool ok = false;
    out = operand.mid(1).toFloat(&ok);
    return ok;
}

namespace {
// The work areas of compiled structured text: temporaries live in W (words) and B (bits),
// which the controller has beside the areas of its register table.
bool resolveWorkArea(const QString &operand, int width, int count, const QString &index,
                     int callerWidth, bool group, SimOperand &out)
{
    const bool words = operand.startsWith(QLatin1Char('W'));
    if ((!words && !operand.startsWith(QLatin1Char('B'))) || (words ? width == 1 : width != 1))
        return false;
    int element = 0;
    if (!parseDigits(operand.mid(1), 10, element))
        return false;
    SimOperand r;
    r.element = element;
    r.count = count;
    r.area = words ? SimArea::W : SimArea::B;
    if (!index.isEmpty()) {
        r.indexed = true;
        r.indexIsZ = index.startsWith(QLatin1Char('Z'));
        r.indexNumber = decimalOrZero(index.mid(1));
        // callerWidth is the width before a group reduced it to 1. A group in a 32-bit instruction
        // reads two index words but uses only the low one, since index32 is off for groups.
        r.indexWords = callerWidth == 4 ? 2 : 1;
        r.index32 = callerWidth == 4 && !group;
    }
    out = r;
    return true;
}
} // namespace

namespace {
// The area a register row's device is simulated in; None for a row without one.
SimArea areaOfRow(const registerOfPLC &row, int width, bool &counterValue)
{
    counterValue = false;
    const QString name = row.name();
    // SM and SD rows are split by their first number: those below SpecialHighFirst have areas of
    // their own, the others share M and D with the ordinary devices.
    const bool low = row.first() < simarea::SpecialHighFirst;
    if (name == QLatin1String("X"))
        return SimArea::X;
    if (name == QLatin1String("Y"))
        return SimArea::Y;
    if (name == QLatin1String("C")) {
        // The value area stays open, because an index may carry a counter from one area into the
        // other; effectiveElement picks it per access. The caller must test counterValue before
        // treating None as failure.
        counterValue = width != 1;
        return width == 1 ? SimArea::C : SimArea::None;
    }
    if (name == QLatin1String("T"))
        return width == 1 ? SimArea::T : SimArea::TV;
    if (name == QLatin1String("S"))
        return SimArea::S;
    if (name == QLatin1String("M"))
        return SimArea::M;
    if (name == QLatin1String("SM"))
        return low ? SimArea::SML : SimArea::M;
    if (name == QLatin1String("D"))
        return SimArea::D;
    if (name == QLatin1String("SD"))
        return low ? SimArea::SDL : SimArea::D;
    if (name == QLatin1String("R"))
        return SimArea::R;
    if (name == QLatin1String("Z"))
        return SimArea::IndexZ;
    if (name == QLatin1String("V"))
        return SimArea::IndexV;
    // RZ60 has the work areas of compiled structured text as rows of its own.
    if (name == QLatin1String("W"))
        return width == 1 ? SimArea::None : SimArea::W;
    if (name == QLatin1String("B"))
        return width == 1 ? SimArea::B : SimArea::None;
    if (name == QLatin1String("L"))
        return width == 1 ? SimArea::None : SimArea::L;
    return SimArea::None;
}

// A bit of a data word: the word's text and the bit (one hex digit after the point).
bool splitWordBit(const QString &operand, QString &word, int &bit)
{
    const int dot = operand.indexOf(QLatin1Char('.'));
    // The point must stand second from the end with text before it: D10.F has size 5 and dot 3 and
    // gives bit 15, while D10.12 is refused.
    if (dot < 1 || dot != operand.size() - 2)
        return false;
    if (!parseDigits(operand.mid(dot + 1), 16, bit))
        return false;
    word = operand.left(dot);
    return true;
}
} // namespace

// Records which index register applies, not its value, so the result can serve many accesses. out
// is written only on success, and for a group the count passed in is replaced.
bool resolveOperandValue(QString &operand, int width, int count, SimOperand &out)
{
    const int callerWidth = width;
    bool group = false;
    if (tv::operand::isKForm(operand)) {
        count = 4 * digitAfterK(operand);
        width = 1;
        operand.remove(0, 2);
        group = true;
    }
    if (width == 1 && !group) {
        QString word;
        int bit = 0;
        if (splitWordBit(operand, word, bit)) {
            // One bit of a word: the word resolved as a word, the bit taken at each access.
            SimOperand w;
            // Width 2 keeps the recursion to one level, since the split is tried only at width 1.
            // Counter values are refused, as only a plain area can become a WordBit.
            if (!resolveOperandValue(word, 2, 1, w) || w.kind != SimOperand::Kind::Area)
                return false;
            w.kind = SimOperand::Kind::WordBit;
            // An index moves the word, not the bit: D10V0.3 with V0 = 2 is bit 3 of D12.
            w.wordBit = std::uint8_t(bit);
            w.count = 1;
            w.indexWords = 1;
            w.index32 = false;
            operand = word;
            out = w;
            return true;
        }
    }
    const QString index = takeIndexSuffix(operand);
    const specificPLC *plc = specificPLC::instance();
    if (!plc)
        return false;
    refreshModelAreas();
    QString digits = operand.mid(2);
    const registerOfPLC *row =
        plc->findRegisterInRange(operand.left(2), width, decimalOrZero(digits));
    if (!row) {
        digits = operand.mid(1);
        // One-letter names are looked up by letter and width, without the number. A miss may still
        // be a W or B temporary.
        row = plc->findRegister(operand.left(1), width);
        if (!row)
            return resolveWorkArea(operand, width, count, index, callerWidth, group, out);
    }
    int element = 0;
    if (!parseDigits(digits, row->radix(), element))
        return false;

    SimOperand r;
    r.element = element;
    r.count = count;
    if (!index.isEmpty()) {
        r.indexed = true;
        r.indexIsZ = index.startsWith(QLatin1Char('Z'));
        r.indexNumber = decimalOrZero(index.mid(1));
        r.indexWords = callerWidth == 4 ? 2 : 1;
        r.index32 = callerWidth == 4 && !group;
    }
    bool counterValue = false;
    r.area = areaOfRow(*row, width, counterValue);
    if (counterValue)
        r.kind = SimOperand::Kind::CounterValue;
    else if (r.area == SimArea::None)
        return false;
    out = r;
    return true;
}

namespace {
// The element an access addresses and, for counter values, its area.
inline int effectiveElement(const SimOperand &op, SimArea &area)
{
    // For D10V0 a V0 of 5 gives element 15, and a later change of V0 is followed without resolving
    // again.
    int n = op.element;
    if (op.indexed)
        n += indexValue(op.indexIsZ, op.indexNumber, op.indexWords, op.index32);
    area = op.kind == SimOperand::Kind::CounterValue ? counterValueArea(n) : op.area;
    return n;
}
} // namespace

bool readResolvedOperand(const SimOperand &operand, void *out)
{
    SimArea area = SimArea::None;
    const int n = effectiveElement(operand, area);
    if (operand.kind == SimOperand::Kind::WordBit) {
        unsigned char w[4] = {0, 0, 0, 0};
        if (!readArea(area, n, 1, w))
            return false;
        const unsigned value = unsigned(w[0]) | (unsigned(w[1]) << 8);
        storeInt32(out, std::int32_t((value >> operand.wordBit) & 1));
        return true;
    }
    return readArea(area, n, operand.count, out);
}

bool writeResolvedOperand(const SimOperand &operand, const void *in)
{
    SimArea area = SimArea::None;
    const int n = effectiveElement(operand, area);
    if (operand.kind == SimOperand::Kind::WordBit) {
        // The other 15 bits of the word keep their values.
        unsigned char w[4] = {0, 0, 0, 0};
        // n was worked out once, so the read and the write back address the same word. If the read
        // fails, nothing is written.
        if (!readArea(area, n, 1, w))
            return false;
        const unsigned mask = 1u << operand.wordBit;
        unsigned value = unsigned(w[0]) | (unsigned(w[1]) << 8);
        // Only bit 0 of the first input byte counts. With wordBit 2 and a 1 coming in, 0x00F0
        // becomes 0x00F4.
        value = (static_cast<const unsigned char *>(in)[0] & 1) ? (value | mask) : (value & ~mask);
        w[0] = value & 0xFF;
        w[1] = (value >> 8) & 0xFF;
        return writeArea(area, n, 1, w);
    }
    return writeArea(area, n, operand.count, in);
}

bool readOperandValue(QString &operand, int width, int count, void *out)
{
    SimOperand r;
    return resolveOperandValue(operand, width, count, r) && readResolvedOperand(r, out);
}

bool writeOperandValue(QString &operand, int width, int count, const void *in)
{
    SimOperand r;
    return resolveOperandValue(operand, width, count, r) && writeResolvedOperand(r, in);
}

// Returns 0 both for a step that is off and for text not starting with S; only in the second case
// is step left unset.
int readStepState(QString operand, int &step)
{
    if (!operand.startsWith(QLatin1Char('S')))
        return 0;
    step = decimalOrZero(operand.mid(1));
    unsigned char b[4] = {0, 0, 0, 0};
    readSArea(step, 1, b);
    return b[0] & 1;
}

// Without an index the two texts must be identical. With one, the numbers are compared and both
// strings are edited on the way.
bool jumpTargetMatches(QString &jump, QString &label)
{
    if (!jump.contains(QLatin1Char('V')) && !jump.contains(QLatin1Char('Z')))
        return jump == label;
    // The suffix must be one letter and one digit, since exactly two characters are cut. For P10V1
    // with V1 = 3 the rest gives 10, and 10 + 3 matches label P13.
    QString suffix = jump.right(2);
    unsigned char b[4] = {0, 0, 0, 0};
    readOperandValue(suffix, 2, 1, b);
    const int index = std::int16_t(std::uint16_t(b[0] | (b[1] << 8)));
    jump.chop(2);
    jump.remove(QLatin1Char('P'));
    label.remove(QLatin1Char('P'));
    bool okJump = false, okLabel = false;
    const int j = jump.toInt(&okJump, 10);
    const int l = label.toInt(&okLabel, 10);
    return okJump && okLabel && j + index == l;
}
