// Arithmetic: the four basic operations on 16-bit, 32-bit and single-precision values,
// increment and decrement.
#include "siminstructionframe.h"
#include "simfamilies.h"

#include <cmath>
#include <limits>

namespace simarithmetic {
using namespace simframe;
namespace {

// Computes integer and single-precision arithmetic for instruction lines. Operations with two
// sources read slots 0 and 1 and write slot 2, while increment and decrement read and rewrite slot
// 0. Integer addition and subtraction pass their exact result through one helper, which sets the
// flag relays and picks the value to store. Divisions and powers that refuse their operands report
// an operation error and return before the write, so the destination keeps its old value. The
// handler rows at the end bind each operation to a mnemonic and share this one pulse memory.
PulseMemory g_pulse;

// Writes the flags for the exact result of an addition or subtraction and gives the
// value to store: beyond a limit the result wraps around the opposite limit in the
// controller's way (one past the maximum stores 0, one below the minimum stores 0).
std::int32_t setArithmeticFlags(std::int64_t v, std::int32_t max, std::int32_t min)
{
    // Zero is judged on the exact result, before any wrap: 32767 + 1 stores 0 but leaves this
    // relay off, because v is 32768.
    writeRelay(kZeroFlag, v == 0);
    if (v < min) {
        writeRelay(kBorrowFlag, true);
        writeRelay(kCarryFlag, false);
        // For 16 bits this adds 32769, so -32769 becomes 0 and -32770 becomes -1. The sum is
        // formed on 64 bits because max + 2 does not fit an int32 in the 32-bit case.
        return std::int32_t(v + std::int64_t(max) + 2);
    }
    if (v > max) {
        writeRelay(kBorrowFlag, false);
        writeRelay(kCarryFlag, true);
        // For 16 bits this subtracts 32768: 32767 + 32767 = 65534 is stored as 32766. Ordinary
        // two's complement wrapping would give -2 instead.
        return std::int32_t(v - (std::int64_t(max) + 1));
    }
    return std::int32_t(v);
}

void add16(SimLineOperands &o)
{
    const std::int64_t v = std::int64_t(o.int16Low(0)) + o.int16Low(1);
    o.write(2, SlotMode::Word, std::uint32_t(setArithmeticFlags(v, 32767, -32768)));
}
void sub16(SimLineOperands &o)
{
    const std::int64_t v = std::int64_t(o.int16Low(0)) - o.int16Low(1);
    o.write(2, SlotMode::Word, std::uint32_t(setArithmeticFlags(v, 32767, -32768)));
}
void add32(SimLineOperands &o)
{
    // Widening the first operand makes the whole sum 64-bit. An int32 addition would overflow
    // before setArithmeticFlags could compare the result with the limits.
    const std::int64_t v = std::int64_t(o.int32(0)) + o.int32(1);
    o.write(2, SlotMode::DoubleWord,
            std::uint32_t(setArithmeticFlags(v, std::numeric_limits<std::int32_t>::max(),
                                             std::numeric_limits<std::int32_t>::min())));
}
void sub32(SimLineOperands &o)
{
    const std::int64_t v = std::int64_t(o.int32(0)) - o.int32(1);
    o.write(2, SlotMode::DoubleWord,
            std::uint32_t(setArithmeticFlags(v, std::numeric_limits<std::int32_t>::max(),
                                             std::numeric_limits<std::int32_t>::min())));
}

void mul16(SimLineOperands &o)
{
    // The product of two 16-bit values always fits 32 bits; the largest, -32768 * -32768, is
    // 1073741824. The destination is therefore a double word although the sources are words.
    const std::int32_t product = std::int32_t(o.int16Low(0)) * std::int32_t(o.int16Low(1));
    o.write(2, SlotMode::DoubleWord, std::uint32_t(product));
}
void mul32(SimLineOperands &o)
{
    o.write(2, SlotMode::DoubleWord, std::uint32_t(wrapMul32(o.int32(0), o.int32(1))));
}

void div16(SimLineOperands &o)
{
    // Both operands are widened before dividing, and the quotient is cut toward zero: -7 / 2
    // stores -3.
    const std::int32_t a = o.int16Low(0);
    const std::int32_t b = o.int16Low(1);
    if (b == 0) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    // Formed on 32 bits: -32768 / -1 gives 32768, stored as its low 16 bits.
    o.write(2, SlotMode::Word, std::uint32_t(a / b));
}
void div32(SimLineOperands &o)
{
    const std::int32_t a = o.int32(0);
    const std::int32_t b = o.int32(1);
    // The smallest int32 divided by -1 would be 2147483648, which int32 cannot hold, and the
    // division itself is undefined in C++. It must be caught before the quotient is formed; div16
    // escapes this by dividing on 32 bits.
    if (b == 0 || (a == std::numeric_limits<std::int32_t>::min() && b == -1)) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    o.write(2, SlotMode::DoubleWord, std::uint32_t(a / b));
}

// The body of the four single-precision instructions.
void executeFloatArithmetic(int operation, SimLineOperands &o)
{
    const float a = o.floatValue(0, SlotMode::SourceFloat);
    const float b = o.floatValue(1, SlotMode::SourceFloat);
    float r = 0;
    switch (operation) {
    case 0: r = a + b; break;
    case 1: r = a - b; break;
    case 2: r = a * b; break;
    default:
        // Negative zero compares equal to 0.0f, so it is refused as a divisor too.
        if (b == 0.0f) {
            reportOperationError(kSimOperandRefused);
            return;
        }
        r = a / b;
        break;
    }
    o.write(2, SlotMode::DoubleWord, floatBits(r));
}
void addFloat(SimLineOperands &o)
{
    executeFloatArithmetic(0, o);
}
void subFloat(SimLineOperands &o)
{
    executeFloatArithmetic(1, o);
}
void mulFloat(SimLineOperands &o)
{
    executeFloatArithmetic(2, o);
}
void divFloat(SimLineOperands &o)
{
    executeFloatArithmetic(3, o);
}

// Integer powers S1 ** S2 (the structured-text operator "**"): formed by repeated
// multiplication and kept to the width of the result, as MUL keeps its low words. A
// negative exponent leaves the integer part of 1 / S1 ** -S2; 0 to a negative power is
// refused.
std::int64_t integerPower(std::int64_t base, std::int64_t exponent, bool &refused)
{
    refused = false;
    if (exponent < 0) {
        if (base == 0) {
            refused = true;
            return 0;
        }
        if (base == 1)
            return 1;
        // The remainder of a negative odd exponent is -1, not 1, so parity is tested against 0: -1
        // ** -3 gives -1 and -1 ** -2 gives 1.
        if (base == -1)
            return (exponent % 2) == 0 ? 1 : -1;
        // For any other base the magnitude of the quotient is below 1, so its integer part is 0,
        // as in 2 ** -1.
        return 0;
    }
    // Unsigned arithmetic wraps modulo 2 to the 64th without undefined behaviour, so the low 16 or
    // 32 bits the callers keep stay exact even when the full power is far larger. Starting from 1
    // makes exponent 0 give 1, also for base 0.
    std::uint64_t result = 1;
    std::uint64_t factor = std::uint64_t(base);
    // Each round squares factor and uses it where the exponent has a set bit, so an int32 exponent
    // needs at most 31 rounds. For 3 ** 5 the first round makes result 3 and factor 9, the second
    // only squares factor to 81, and the third gives 3 * 81 = 243.
    for (std::int64_t e = exponent; e > 0; e >>= 1) {
        if (e & 1)
            result *= factor;
        factor *= factor;
    }
    return std::int64_t(result);
}
void power16(SimLineOperands &o)
{
    bool refused = false;
    const std::int64_t v = integerPower(o.int16Low(0), o.int16Low(1), refused);
    if (refused) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    // Keeps the low word without touching the flag relays: 2 ** 15 is stored as the bits of
    // -32768, and 2 ** 16 as 0.
    o.write(2, SlotMode::Word, std::uint32_t(v) & 0xFFFF);
}
void power32(SimLineOperands &o)
{
    bool refused = false;
    const std::int64_t v = integerPower(o.int32(0), o.int32(1), refused);
    if (refused) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    o.write(2, SlotMode::DoubleWord, std::uint32_t(v));
}
// Single precision: a result that is no number (a negative base to a broken power, 0 to a
// negative one) is refused and nothing is written.
void powerFloat(SimLineOperands &o)
{
    // A negative exponent keeps its fraction here: 2 ** -1 gives 0.5, where the integer forms give
    // 0.
    const double a = o.floatValue(0, SlotMode::SourceFloat);
    const double b = o.floatValue(1, SlotMode::SourceFloat);
    const double r = std::pow(a, b);
    if (!std::isfinite(r)) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    o.write(2, SlotMode::DoubleWord, floatBits(float(r)));
}

void inc16(SimLineOperands &o)
{
    // The operand is source and destination at once, so it is read as a device and written back to
    // the same slot. The step bypasses setArithmeticFlags, so the wrap rule of ADD does not apply
    // here.
    const std::int16_t v = asInt16(o.deviceBits(0, SlotMode::Word));
    o.write(0, SlotMode::Word, std::uint32_t(wrapAdd16(v, 1)));
}
void dec16(SimLineOperands &o)
{
    const std::int16_t v = asInt16(o.deviceBits(0, SlotMode::Word));
    o.write(0, SlotMode::Word, std::uint32_t(wrapAdd16(v, -1)));
}
void inc32(SimLineOperands &o)
{
    const std::int32_t v = asInt32(o.deviceBits(0, SlotMode::DoubleWord));
    o.write(0, SlotMode::DoubleWord, std::uint32_t(wrapAdd32(v, 1)));
}
void dec32(SimLineOperands &o)
{
    const std::int32_t v = asInt32(o.deviceBits(0, SlotMode::DoubleWord));
    o.write(0, SlotMode::DoubleWord, std::uint32_t(wrapSub32(v, 1)));
}

} // namespace
} // namespace simarithmetic

// A new operation needs a row here, and passing the same g_pulse keeps it covered by the clear
// function below.
TV_SIM_HANDLER_PAIR(ADD, simarithmetic::add16, simarithmetic::g_pulse)
TV_SIM_HANDLER_PAIR(SUB, simarithmetic::sub16, simarithmetic::g_pulse)
TV_SIM_HANDLER_PAIR(MUL, simarithmetic::mul16, simarithmetic::g_pulse)
TV_SIM_HANDLER_PAIR(DIV, simarithmetic::div16, simarithmetic::g_pulse)
TV_SIM_HANDLER_PAIR(DADD, simarithmetic::add32, simarithmetic::g_pulse)
TV_SIM_HANDLER_PAIR(DSUB, simarithmetic::sub32, simarithmetic::g_pulse)
TV_SIM_HANDLER_PAIR(DMUL, simarithmetic::mul32, simarithmetic::g_pulse)
TV_SIM_HANDLER_PAIR(DDIV, simarithmetic::div32, simarithmetic::g_pulse)
TV_SIM_HANDLER_PAIR(DEADD, simarithmetic::addFloat, simarithmetic::g_pulse)
TV_SIM_HANDLER_PAIR(DESUB, simarithmetic::subFloat, simarithmetic::g_pulse)
TV_SIM_HANDLER_PAIR(DEMUL, simarithmetic::mulFloat, simarithmetic::g_pulse)
TV_SIM_HANDLER_PAIR(DEDIV, simarithmetic::divFloat, simarithmetic::g_pulse)
TV_SIM_HANDLER_PAIR(POWER, simarithmetic::power16, simarithmetic::g_pulse)
TV_SIM_HANDLER_PAIR(DPOWER, simarithmetic::power32, simarithmetic::g_pulse)
TV_SIM_HANDLER_PAIR(DEPOWER, simarithmetic::powerFloat, simarithmetic::g_pulse)
TV_SIM_HANDLER_PAIR(INC, simarithmetic::inc16, simarithmetic::g_pulse)
TV_SIM_HANDLER_PAIR(DINC, simarithmetic::inc32, simarithmetic::g_pulse)
TV_SIM_HANDLER_PAIR(DEC, simarithmetic::dec16, simarithmetic::g_pulse)
TV_SIM_HANDLER_PAIR(DDEC, simarithmetic::dec32, simarithmetic::g_pulse)

void clearArithmeticPulseState()
{
    // Empties the edge memory of the whole family at once; a single instruction's entry cannot be
    // cleared through this function.
    simarithmetic::g_pulse.clear();
}
