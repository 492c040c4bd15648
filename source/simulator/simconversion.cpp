// Conversion: integer, packed BCD, single precision, the decimal scientific notation
// (mantissa word, exponent word) and decimal text in word devices.
#include "siminstructionframe.h"
#include "simfamilies.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace simconversion {
using namespace simframe;
namespace {

// Pulse memory shared by the fourteen handler pairs below; ASCI and HEX do not use it. The bodies
// take their source from operand 0 and write the result to operand 1. The numeric bodies skip the
// write silently when a value has no result, while the text bodies report a refused operand.
PulseMemory g_pulse;

constexpr int kTextEnd = 8091; // on: BINDA writes no closing NUL word, DBINDA ends with a space

// --- BCD ------------------------------------------------------------------------------------

bool allNibblesDecimal(std::uint32_t v, int nibbles)
{
    for (int k = 0; k < nibbles; ++k) {
        // Nibble k is shifted down to the lowest four bits. 0x12A4 fails at k = 1, where the
        // nibble is 10.
        if (((v >> (4 * k)) & 0xF) > 9)
            return false;
    }
    return true;
}

// Sources are device values only: a constant text is not read and counts as 0.
template <int Width, bool ToBcd>
void convertBcdBinary(SimLineOperands &o)
{
    const SlotMode mode = Width == 16 ? SlotMode::Word : SlotMode::DoubleWord;
    const std::uint32_t s = o.deviceBits(0, mode);
    const int bytes = Width == 16 ? 2 : 4;
    if (ToBcd) {
        const std::int32_t v = Width == 16 ? std::int32_t(asInt16(s)) : asInt32(s);
        // Four BCD digits hold at most 9999 and eight at most 99999999, and there is no sign. Any
        // other value leaves the destination unchanged, without an error.
        if (v < 0 || v > (Width == 16 ? 9999 : 99999999))
            return;
        // The 16-bit form fills two bytes only; the other two must be 0 because bufferU32 takes
        // all four.
        unsigned char b[4] = {0, 0, 0, 0};
        intToBcdBytes(v, b, bytes);
        o.write(1, mode, bufferU32(b));
    } else {
        // Two digits per byte give four or eight nibbles to test. A nibble above 9, as in 0x12A4,
        // ends the conversion with the destination unchanged.
        const std::uint32_t v = Width == 16 ? (s & 0xFFFF) : s;
        if (!allNibblesDecimal(v, 2 * bytes))
            return;
        o.write(1, mode, std::uint32_t(bcdBytesToInt(v, bytes)));
    }
}

// --- float and integer -------------------------------------------------------------------------

template <int Width, bool ToInteger>
void convertFloatInteger(SimLineOperands &o)
{
    if (ToInteger) {
        // The floating-point side takes a double word in both widths; Width describes the integer
        // side only.
        const float x = bitsFloat(o.deviceBits(0, SlotMode::DoubleWord));
        // The extreme integers of the width are never written, nor is a NaN or an infinity.
        if (Width == 16) {
            // The range test has to come before the cast, since casting a float outside the
            // integer's range is undefined in C++. The cast cuts towards zero: 3.9 gives 3 and
            // -3.9 gives -3.
            if (x > -32768.0f && x < 32767.0f)
                o.write(1, SlotMode::Word, std::uint32_t(std::int32_t(x)));
        } else if (x > -2147483648.0f && x < 2147483647.0f) {
            // 2147483647.0f is rounded to 2147483648 in single precision, so the largest value
            // that passes is 2147483520.
            o.write(1, SlotMode::DoubleWord, std::uint32_t(std::int32_t(x)));
        }
        return;
    }
    const std::uint32_t s = o.deviceBits(0, Width == 16 ? SlotMode::Word : SlotMode::DoubleWord);
    // A 16-bit integer converts exactly. A 32-bit one may be rounded, as single precision has 24
    // significant bits: 16777217 becomes 16777216.
    const float f = Width == 16 ? float(asInt16(s)) : float(asInt32(s));
    o.write(1, SlotMode::DoubleWord, floatBits(f));
}

// --- scientific notation -----------------------------------------------------------------------

void setConversionFlags(int kind)
{
    // Kind 0 is a zero result, 1 a value too small, 2 a value too large and 3 an ordinary one.
    // Each kind writes all three flags, so none is left over from an earlier conversion.
    switch (kind) {
    case 0:
        writeRelay(kZeroFlag, true);
        writeRelay(kBorrowFlag, false);
        writeRelay(kCarryFlag, false);
        break;
    case 1:
        writeRelay(kZeroFlag, false);
        writeRelay(kCarryFlag, false);
        writeRelay(kBorrowFlag, true);
        break;
    case 2:
        writeRelay(kZeroFlag, false);
        writeRelay(kBorrowFlag, false);
        writeRelay(kCarryFlag, true);
        break;
    case 3:
        writeRelay(kZeroFlag, false);
        writeRelay(kBorrowFlag, false);
        writeRelay(kCarryFlag, false);
        break;
    default: break;
    }
}

// x multiplied count times by 10, in extended precision.
long double multiplyByPowerOfTen(float x, int count)
{
    long double r = x;
    for (int k = 0; k < count; ++k)
        r *= 10;
    return r;
}

// Mantissa in the low word, exponent in the high word, each in two's complement. The masks keep a
// negative mantissa from spilling into the exponent: 1234 and -3 give 0xFFFD04D2.
std::uint32_t scientific(int mantissa, int exponent)
{
    return (std::uint32_t(mantissa) & 0xFFFF) | ((std::uint32_t(exponent) & 0xFFFF) << 16);
}

// DEBCD: a mantissa of four digits (1000 to 9999, with the sign), truncated; the value
// is scaled in extended precision.
void floatToScientific(SimLineOperands &o)
{
    const float x = bitsFloat(o.deviceBits(0, SlotMode::DoubleWord));
    // A NaN would fail every comparison below and leave the destination unwritten; here it gives 0
    // instead.
    if (std::isnan(x)) {
        o.write(1, SlotMode::DoubleWord, 0);
        return;
    }
    const float a = std::fabs(x);
    const auto inRange = [](long double f) {
        const long double m = fabsl(f);
        return m >= 1000 && m < 10000;
    };
    if (a >= 1000 && a < 10000) {
        o.write(1, SlotMode::DoubleWord, scientific(int(x), 0));
        return;
    }
    long double f = x;
    if (a < 1000) {
        // k counts the multiplications, so the exponent is -k: 0.5 reaches 5000 at k = 4 and is
        // written as 5000 and -4.
        for (int k = 1; k <= 42; ++k) {
            f *= 10;
            if (inRange(f)) {
                o.write(1, SlotMode::DoubleWord, scientific(int(f), -k));
                return;
            }
        }
        return; // zero, or below 1.0E-39
    }
    // Large values are divided down: 123456 becomes 1234.56 at k = 2 and is written as 1234 and 2.
    // The largest finite single value needs 35 steps; an infinity never comes into range and
    // writes nothing.
    for (int k = 1; k <= 36; ++k) {
        f /= 10;
        if (inRange(f)) {
            o.write(1, SlotMode::DoubleWord, scientific(int(f), k));
            return;
        }
    }
}

// DEBIN: mantissa word without sign, exponent word with sign; the range limits of single
// precision give its extreme values with the borrow or carry flag.
void scientificToFloat(SimLineOperands &o)
{
    const std::uint32_t s = o.deviceBits(0, SlotMode::DoubleWord);
    const std::uint32_t m = s & 0xFFFF;
    const int e = asInt16(s >> 16);
    if (m == 0) {
        setConversionFlags(0);
        o.write(1, SlotMode::DoubleWord, floatBits(0.0f));
        return;
    }
    // A 16-bit mantissa fits single precision exactly, so no scaling and no range test is needed.
    if (e == 0) {
        setConversionFlags(3);
        o.write(1, SlotMode::DoubleWord, floatBits(float(m)));
        return;
    }
    // n becomes the number of decimal digits less one, 3 for 1234, so the value has the decimal
    // exponent e + n.
    int n = 0;
    for (std::uint32_t v = m; v >= 10; v /= 10)
        ++n;
    if (e > 0) {
        const int k = e + n;
        // An exponent of 39 is beyond single precision; at 38 the leading digits decide. Mantissa
        // 3500 with e = 35 gives k = 38, and 3500 is above 3402.823, so the largest value is
        // written with the carry flag.
        if (k >= 39 || (k == 38 && (long double)m > multiplyByPowerOfTen(3.402823f, n))) {
            setConversionFlags(2);
            o.write(1, SlotMode::DoubleWord, floatBits(FLT_MAX));
            return;
        }
    } else {
        const int k = -e - n;
        // The same test at the small end, with k as the negated exponent. Mantissa 1 with e = -38
        // gives k = 38 and lies below 1.175494, so the smallest normal value is written. Mantissa
        // 1234 with e = -41 also gives k = 38 but passes 1175.494 and is converted.
        if (k >= 39 || (k == 38 && (long double)m < multiplyByPowerOfTen(1.175494f, n))) {
            setConversionFlags(1);
            o.write(1, SlotMode::DoubleWord, floatBits(FLT_MIN));
            return;
        }
    }
    setConversionFlags(3);
    // Negative exponents use powers of 0.1 rounded to single precision, slightly above 0.1. The
    // last digits therefore differ from those of a division by a power of ten.
    const double base = e > 0 ? 10.0 : double(0.1f);
    const int ae = e > 0 ? e : -e;
    float result = 0;
    // Up to 37 both 10 and 0.1 raised to ae are normal single-precision values, so the power can
    // be held in a float.
    if (ae <= 37) {
        const float p = float(std::pow(base, ae));
        result = float(double(p) * double(m));
    } else {
        long double mm = m;
        // The exponent beyond 37 is moved into the mantissa first. With 1234 and e = -40, three
        // divisions give 1.234, which is then scaled by the 37th power.
        for (int k = 0; k < ae - 37; ++k)
            mm = e > 0 ? mm * 10 : mm / 10;
        const float p = float(std::pow(base, 37));
        result = float(double(p) * double(mm));
    }
    o.write(1, SlotMode::DoubleWord, floatBits(result));
}

// --- decimal text --------------------------------------------------------------------------

// Sign character and 5 (width 2) or 10 (width 4) digits, leading zeros as spaces.
int formatDecimalText(std::int32_t v, char *buffer, int width)
{
    const int digits = width == 4 ? 10 : 5;
    buffer[0] = v < 0 ? '-' : ' ';
    // The magnitude is held unsigned, so that of -2147483648 fits as well.
    std::uint32_t a = magnitude32(v);
    for (int k = digits; k >= 1; --k) {
        buffer[k] = char('0' + a % 10);
        a /= 10;
    }
    // The loop stops before the last digit, so 0 still shows one digit. With width 2, -42 becomes
    // "-   42".
    for (int k = 1; k < digits && buffer[k] == '0'; ++k)
        buffer[k] = ' ';
    return digits;
}

void writeWordAt(const SimAddress &d, int offset, std::uint32_t value)
{
    unsigned char b[4];
    setBufferU32(b, value);
    writeArea(d.area, d.number + offset, 1, b);
}

// The first character of a pair goes into the low byte: "12" gives 0x3231. The casts keep a
// negative char from setting higher bits.
std::uint32_t charPair(const char *text, int i)
{
    return std::uint32_t(static_cast<unsigned char>(text[2 * i])) |
           (std::uint32_t(static_cast<unsigned char>(text[2 * i + 1])) << 8);
}

// BINDA: a value beyond five digits has no text of this form and is refused with 6706.
void binaryToText16(SimLineOperands &o)
{
    const std::int32_t v = o.int16Full(0);
    const bool noClosingWord = readRelay(kTextEnd);
    const SimAddress d = o.address(1, SlotMode::Address2);
    if (!d.ok)
        return;
    const int count = noClosingWord ? 3 : 4;
    // The whole range, three words or four with the closing one, is checked before the first
    // write, so a refused operation leaves no partial text. The limit of 99999 matters for
    // constants, which are not cut to 16 bits.
    if (magnitude32(v) > 99999 || !isSoftComponentRangeValid(*d.letter, d.number, count)) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    char text[12] = {};
    formatDecimalText(v, text, 2);
    // -42 is written as 0x202D, 0x2020 and 0x3234.
    for (int i = 0; i < 3; ++i)
        writeWordAt(d, i, charPair(text, i));
    if (!noClosingWord)
        writeWordAt(d, 3, 0);
}

// The text has eleven characters and takes six words whatever the state of the relay, which
// changes only the last byte here. Ten digits hold every 32-bit value, so no magnitude test is
// needed.
void binaryToText32(SimLineOperands &o)
{
    const std::int32_t v = o.int32(0);
    char text[12] = {};
    formatDecimalText(v, text, 4);
    const SimAddress d = o.address(1, SlotMode::Address4);
    if (!d.ok)
        return;
    if (!isSoftComponentRangeValid(*d.letter, d.number, 6)) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    for (int i = 0; i < 5; ++i)
        writeWordAt(d, i, charPair(text, i));
    // The eleventh character takes the low byte, a space or NUL the high byte. A final digit 7
    // gives 0x2037 with the relay on and 0x0037 with it off.
    const std::uint32_t last =
        static_cast<unsigned char>(text[10]) | (std::uint32_t(readRelay(kTextEnd) ? ' ' : 0) << 8);
    writeWordAt(d, 5, last);
}

// DABIN and DDABIN: a space or "-", then digits, where a space or NUL counts as 0.
template <int Width>
void textToBinary(SimLineOperands &o)
{
    const bool wide = Width == 32;
    const SimAddress s = o.address(0, wide ? SlotMode::Address4 : SlotMode::Address2);
    if (!s.ok)
        return;
    const int words = wide ? 6 : 3;
    if (!isSoftComponentRangeValid(*s.letter, s.number, words)) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    char text[13] = {};
    for (int i = 0; i < words; ++i) {
        // The buffer starts at 0 for each word, so a read that stores nothing yields two NULs, not
        // the previous word's characters.
        unsigned char b[4] = {0, 0, 0, 0};
        readArea(s.area, s.number + i, 1, b);
        text[2 * i] = char(b[0]);
        text[2 * i + 1] = char(b[1]);
    }
    if (wide)
        text[11] = 0; // the high byte of the sixth word is not part of the text
    // The first position belongs to the sign; a digit there is refused, even if the rest is a
    // valid number.
    if (text[0] != ' ' && text[0] != '-') {
        reportOperationError(kSimOperandRefused);
        return;
    }
    const int digits = wide ? 10 : 5;
    // Ten digits can reach 9999999999, more than 32 bits hold, so the sum is built in 64 bits and
    // checked afterwards.
    std::int64_t value = 0;
    for (int k = 1; k <= digits; ++k) {
        char c = text[k];
        // Blanks count as 0 wherever they stand, not only in front: "-   42" gives -42, but " 1 2
        // " gives 10200.
        if (c == 0 || c == ' ')
            c = '0';
        if (c < '0' || c > '9') {
            reportOperationError(kSimOperandRefused);
            return;
        }
        value = value * 10 + (c - '0');
    }
    // The sign is applied before the range check, so "-32768" is accepted by the 16-bit form while
    // " 32768" is refused.
    if (text[0] == '-')
        value = -value;
    const std::int64_t lo = wide ? std::numeric_limits<std::int32_t>::min() : -32768;
    const std::int64_t hi = wide ? std::numeric_limits<std::int32_t>::max() : 32767;
    if (value < lo || value > hi) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    o.write(1, wide ? SlotMode::DoubleWord : SlotMode::Word, std::uint32_t(value));
}

// These names stand in for template arguments with a comma, which the preprocessor would split
// into separate macro arguments. textToBinary has a single argument and is passed to the macro
// directly.
constexpr SimBody kBcd = convertBcdBinary<16, true>;
constexpr SimBody kDbcd = convertBcdBinary<32, true>;
constexpr SimBody kBin = convertBcdBinary<16, false>;
constexpr SimBody kDbin = convertBcdBinary<32, false>;
constexpr SimBody kInt = convertFloatInteger<16, true>;
constexpr SimBody kDint = convertFloatInteger<32, true>;
constexpr SimBody kFlt = convertFloatInteger<16, false>;
constexpr SimBody kDflt = convertFloatInteger<32, false>;

} // namespace
} // namespace simconversion

TV_SIM_HANDLER_PAIR(BCD, simconversion::kBcd, simconversion::g_pulse)
TV_SIM_HANDLER_PAIR(DBCD, simconversion::kDbcd, simconversion::g_pulse)
TV_SIM_HANDLER_PAIR(BIN, simconversion::kBin, simconversion::g_pulse)
TV_SIM_HANDLER_PAIR(DBIN, simconversion::kDbin, simconversion::g_pulse)
TV_SIM_HANDLER_PAIR(INT, simconversion::kInt, simconversion::g_pulse)
TV_SIM_HANDLER_PAIR(DINT, simconversion::kDint, simconversion::g_pulse)
TV_SIM_HANDLER_PAIR(FLT, simconversion::kFlt, simconversion::g_pulse)
TV_SIM_HANDLER_PAIR(DFLT, simconversion::kDflt, simconversion::g_pulse)
TV_SIM_HANDLER_PAIR(DEBCD, simconversion::floatToScientific, simconversion::g_pulse)
TV_SIM_HANDLER_PAIR(DEBIN, simconversion::scientificToFloat, simconversion::g_pulse)
TV_SIM_HANDLER_PAIR(BINDA, simconversion::binaryToText16, simconversion::g_pulse)
TV_SIM_HANDLER_PAIR(DBINDA, simconversion::binaryToText32, simconversion::g_pulse)
TV_SIM_HANDLER_PAIR(DABIN, simconversion::textToBinary<16>, simconversion::g_pulse)
TV_SIM_HANDLER_PAIR(DDABIN, simconversion::textToBinary<32>, simconversion::g_pulse)

// ASCI and HEX are accepted and do nothing, not even look at the master control.
void sim_ASCI(QStringList, int) {}
void sim_ASCIP(QStringList, int) {}
void sim_HEX(QStringList, int) {}
void sim_HEXP(QStringList, int) {}

void clearConversionPulseState()
{
    // Resets all fourteen conversion pairs together, because none has a pulse memory of its own.
    simconversion::g_pulse.clear();
}
