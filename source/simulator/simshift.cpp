// Rotation and shift: rotations with and without the carry SM8022, arithmetic shifts of
// one word, bit and word shift registers over device blocks, and a first-in-first-out
// table in word devices.
#include "operandtext.h"
#include "siminstructionframe.h"
#include "simfamilies.h"

#include <limits>

namespace simshift {
using namespace simframe;
namespace {

PulseMemory g_pulse;

int position(std::int64_t p)
{
    if (p > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (p < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(p);
}

// A count: a constant as written, else a device word without sign.
std::int64_t countValue(SimLineOperands &o, int i)
{
    const SimValue v = o.read(i, SlotMode::Source16);
    return v.kind == SimValue::Kind::Integer ? std::int64_t(asInt32(v.bits))
                                             : std::int64_t(v.bits & 0xFFFF);
}

// Only a word (K4 group for 16 bits, K8 for 32 bits) is rotated; other digit groups
// leave D and the carry as they are.
bool destinationRotates(SimLineOperands &o, int width)
{
    const QString &d = o.text(0);
    if (!tv::operand::isKForm(d))
        return true;
    return tv::operand::startsGroupOf(d, width == 16 ? 4 : 8);
}

SlotMode wordMode(int width)
{
    return width == 16 ? SlotMode::Word : SlotMode::DoubleWord;
}

template <int Width, bool Right>
void rotateValue(SimLineOperands &o)
{
    if (!destinationRotates(o, Width))
        return;
    const std::uint32_t d = o.deviceBits(0, wordMode(Width));
    const std::int64_t n = countValue(o, 1);
    const std::uint32_t r = std::uint32_t(n < 0 ? -n : n); // the sign is dropped
    std::uint32_t result = 0;
    bool carry = false;
    if (Width == 16) {
        const std::uint16_t w = std::uint16_t(d & 0xFFFF);
        result = Right ? rotateRight16(w, r) : rotateLeft16(w, r);
        // The bit (r - 1) mod 32 of D widened with its sign; for r = 0 that is bit 15.
        const std::uint32_t widened = std::uint32_t(std::int32_t(asInt16(d)));
        carry = Right && ((widened >> ((r + 31u) & 31u)) & 1u);
    } else {
        result = Right ? rotateRight32(d, r) : rotateLeft32(d, r);
        carry = Right && ((d >> ((r + 31u) & 31u)) & 1u);
    }
    o.write(0, wordMode(Width), result);
    writeRelay(kCarryFlag, carry);
}

// D and the carry as one quantity of Width + 1 bits. Counts above the width rotate that
// quantity modulo Width + 1 (a count of Width + 1 leaves both unchanged).
template <int Width, bool Right>
void rotateThroughCarry(SimLineOperands &o)
{
    const std::uint64_t c = readRelay(kCarryFlag) ? 1 : 0;
    if (!destinationRotates(o, Width))
        return;
    const std::uint64_t mask = (std::uint64_t(1) << Width) - 1;
    const std::uint64_t d = o.deviceBits(0, wordMode(Width)) & mask;
    const std::int64_t n = countValue(o, 1);
    const std::uint64_t r = std::uint64_t(n < 0 ? -n : n);
    std::uint64_t result = d;
    bool carry = false;
    if (r == 0) {
        carry = false;
    } else {
        const unsigned k = unsigned(r <= std::uint64_t(Width) ? r : r % (Width + 1));
        if (k == 0) {
            carry = c != 0;
        } else if (Right) {
            result = ((d >> k) | (c << (Width - k)) |
                      ((d & ((std::uint64_t(1) << (k - 1)) - 1)) << (Width + 1 - k))) &
                     mask;
            carry = (d >> (k - 1)) & 1;
        } else {
            result = ((d << k) | (c << (k - 1)) | (d >> (Width + 1 - k))) & mask;
            carry = (d >> (Width - k)) & 1;
        }
    }
    o.write(0, wordMode(Width), std::uint32_t(result));
    writeRelay(kCarryFlag, carry);
}

// SFR and SFL: shift by n modulo 16; the carry is only ever set, never cleared.
template <bool Right>
void shiftWord(SimLineOperands &o)
{
    const std::uint16_t d = std::uint16_t(o.deviceBits(0, SlotMode::Word) & 0xFFFF);
    const std::int32_t n = o.int16Full(1);
    if (n < 0) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    const unsigned k = unsigned(n) & 15u;
    std::uint16_t result = d;
    if (Right) {
        if (k > 0 && ((d >> (k - 1)) & 1u))
            writeRelay(kCarryFlag, true);
        const unsigned fill = (d & 0x8000u) ? (0xFFFFu << (16 - k)) & 0xFFFFu : 0u;
        result = std::uint16_t(k == 0 ? d : ((unsigned(d) >> k) | fill));
    } else {
        if (k > 0 && ((d >> k) & 1u))
            writeRelay(kCarryFlag, true);
        result = std::uint16_t((unsigned(d) << k) & 0xFFFFu);
    }
    o.write(0, SlotMode::Word, result);
}

// One element of a block moved: read into a cleared buffer, then written.
void moveElement(const SimAddress &from, std::int64_t fromIndex, const SimAddress &to,
                 std::int64_t toIndex)
{
    unsigned char b[4] = {0, 0, 0, 0};
    readArea(from.area, position(from.number + fromIndex * from.size), from.size, b);
    writeArea(to.area, position(to.number + toIndex * to.size), to.size, b);
}

// Runs body(i) for the indices first..first+n-1 whose target element of D lies in its
// area, in ascending or descending order; the others would be refused: one report.
template <typename Body>
void forTargets(const SimAddress &d, std::int64_t first, std::int64_t n, bool descending, Body body)
{
    std::int64_t lo = 0, hi = 0;
    bool refused = false;
    blockIndexRange(d.area, d.number + first * d.size, d.size, n, lo, hi, refused);
    if (descending) {
        for (std::int64_t j = hi - 1; j >= lo; --j)
            body(first + j);
    } else {
        for (std::int64_t j = lo; j < hi; ++j)
            body(first + j);
    }
    if (refused)
        reportOperationError(kSimOperandRefused);
}

// SFTR, SFTL, WSFR, WSFL. N2 above N1 counts as N1; a count of 0 or below moves nothing.
template <bool Bits, bool Right>
void shiftBlock(SimLineOperands &o)
{
    const std::int64_t n1 = countValue(o, 2);
    std::int64_t n2 = countValue(o, 3);
    const SlotMode mode = Bits ? SlotMode::Address1 : SlotMode::Address2;
    const SimAddress s = o.address(0, mode);
    const SimAddress d = o.address(1, mode);
    if (n1 <= 0 || n2 <= 0 || !d.ok)
        return;
    if (n2 > n1)
        n2 = n1;
    if (Right) {
        forTargets(d, 0, n1 - n2, false, [&](std::int64_t i) { moveElement(d, i + n2, d, i); });
        forTargets(d, n1 - n2, n2, false,
                   [&](std::int64_t i) { moveElement(s, i - (n1 - n2), d, i); });
    } else {
        forTargets(d, n2, n1 - n2, true, [&](std::int64_t i) { moveElement(d, i - n2, d, i); });
        forTargets(d, 0, n2, false, [&](std::int64_t i) { moveElement(s, i, d, i); });
    }
}

// The shift registers refuse S equal to D on every execution, whatever the condition.
template <bool Bits, bool Right>
void shiftRegister(const QStringList &ops, int key, PulseMemory *pulse)
{
    if (operandAt(ops, 0) == operandAt(ops, 1)) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    if (pulse)
        runPulse<shiftBlock<Bits, Right>>(*pulse, ops, key);
    else
        runBase<shiftBlock<Bits, Right>>(ops, key);
}

// SFWR: appends S to the table headed by D of n words (the head holds the count).
void fifoWrite(SimLineOperands &o)
{
    const std::int64_t p = o.deviceBits(1, SlotMode::Word) & 0xFFFF;
    std::int32_t n = 0;
    o.constant(2, SlotMode::Constant16, n);
    if (p >= std::int64_t(n) - 1)
        return; // full, or no constant length
    unsigned char b[4];
    setBufferU32(b, o.read(0, SlotMode::Source16).bits);
    const SimAddress d = o.address(1, SlotMode::Address2);
    if (d.ok)
        writeArea(d.area, position(d.number + p + 1), 1, b);
    o.write(1, SlotMode::Word, std::uint32_t(p + 1));
}

// SFRD: the oldest entry goes to D, the others move down by one, the freed word is
// cleared and the count lowered.
void fifoRead(SimLineOperands &o)
{
    const std::int64_t p = o.deviceBits(0, SlotMode::Word) & 0xFFFF;
    if (p == 0)
        return;
    const SimAddress s = o.address(0, SlotMode::Address2);
    if (!s.ok)
        return;
    unsigned char b[4] = {0, 0, 0, 0};
    readArea(s.area, position(s.number + 1), 1, b);
    o.write(1, SlotMode::Word, bufferU32(b));
    SimAddress entries = s;
    entries.number = position(s.number + 1);
    entries.size = 1;
    forTargets(entries, 0, p - 1, false,
               [&](std::int64_t j) { moveElement(entries, j + 1, entries, j); });
    const unsigned char zero[4] = {0, 0, 0, 0};
    writeArea(s.area, position(s.number + p), 1, zero);
    o.write(0, SlotMode::Word, std::uint32_t(p - 1));
}

constexpr SimBody kRor = rotateValue<16, true>;
constexpr SimBody kDror = rotateValue<32, true>;
constexpr SimBody kRol = rotateValue<16, false>;
constexpr SimBody kDrol = rotateValue<32, false>;
constexpr SimBody kRcr = rotateThroughCarry<16, true>;
constexpr SimBody kDrcr = rotateThroughCarry<32, true>;
constexpr SimBody kRcl = rotateThroughCarry<16, false>;
constexpr SimBody kDrcl = rotateThroughCarry<32, false>;

} // namespace
} // namespace simshift

TV_SIM_HANDLER_PAIR(ROR, simshift::kRor, simshift::g_pulse)
TV_SIM_HANDLER_PAIR(DROR, simshift::kDror, simshift::g_pulse)
TV_SIM_HANDLER_PAIR(ROL, simshift::kRol, simshift::g_pulse)
TV_SIM_HANDLER_PAIR(DROL, simshift::kDrol, simshift::g_pulse)
TV_SIM_HANDLER_PAIR(RCR, simshift::kRcr, simshift::g_pulse)
TV_SIM_HANDLER_PAIR(DRCR, simshift::kDrcr, simshift::g_pulse)
TV_SIM_HANDLER_PAIR(RCL, simshift::kRcl, simshift::g_pulse)
TV_SIM_HANDLER_PAIR(DRCL, simshift::kDrcl, simshift::g_pulse)
TV_SIM_HANDLER_PAIR(SFR, simshift::shiftWord<true>, simshift::g_pulse)
TV_SIM_HANDLER_PAIR(SFL, simshift::shiftWord<false>, simshift::g_pulse)
TV_SIM_HANDLER_PAIR(SFWR, simshift::fifoWrite, simshift::g_pulse)
TV_SIM_HANDLER_PAIR(SFRD, simshift::fifoRead, simshift::g_pulse)

#define TV_SIM_SHIFT_REGISTER(Name, Bits, Right)                                                   \
    void sim_##Name(QStringList ops, int key)                                                      \
    {                                                                                              \
        simshift::shiftRegister<Bits, Right>(ops, key, nullptr);                                   \
    }                                                                                              \
    void sim_##Name##P(QStringList ops, int key)                                                   \
    {                                                                                              \
        simshift::shiftRegister<Bits, Right>(ops, key, &simshift::g_pulse);                        \
    }
TV_SIM_SHIFT_REGISTER(SFTR, true, true)
TV_SIM_SHIFT_REGISTER(SFTL, true, false)
TV_SIM_SHIFT_REGISTER(WSFR, false, true)
TV_SIM_SHIFT_REGISTER(WSFL, false, false)
#undef TV_SIM_SHIFT_REGISTER

void clearShiftPulseState()
{
    simshift::g_pulse.clear();
}
