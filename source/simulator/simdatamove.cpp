// Data move: word, double-word and float moves, complemented moves, the digit move,
// the block move and the fills.
#include "siminstructionframe.h"
#include "simfamilies.h"

#include <limits>

namespace simdatamove {
using namespace simframe;
namespace {

PulseMemory g_pulse;

constexpr int kBlockMoveDirection = 8024; // on: BMOV copies from its D block to its S block
constexpr int kDigitKind = 8168;          // on: SMOV moves hexadecimal digits
constexpr int kBlockMoveLimit = 512;

// An element position as the area services take it; positions beyond int are refused
// by the area as any position past its end.
int position(std::int64_t p)
{
    if (p > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (p < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(p);
}

void mov16(SimLineOperands &o)
{
    o.write(1, SlotMode::Word, o.read(0, SlotMode::Source16).bits);
}
void mov32(SimLineOperands &o)
{
    o.write(1, SlotMode::DoubleWord, o.read(0, SlotMode::Source32).bits);
}
void cml16(SimLineOperands &o)
{
    o.write(1, SlotMode::Word, ~o.read(0, SlotMode::Source16).bits);
}
void cml32(SimLineOperands &o)
{
    o.write(1, SlotMode::DoubleWord, ~o.read(0, SlotMode::Source32).bits);
}
// Bit for bit: only an E constant is converted; anything else is copied unchanged.
void movFloat(SimLineOperands &o)
{
    o.write(1, SlotMode::DoubleWord, o.read(0, SlotMode::SourceFloatE).bits);
}

std::uint32_t toBcd4(std::uint32_t v)
{
    std::uint32_t r = 0;
    for (int d = 0; d < 4; ++d) {
        r |= (v % 10) << (4 * d);
        v /= 10;
    }
    return r;
}

std::uint32_t fromBcd4(std::uint32_t v)
{
    std::uint32_t r = 0;
    for (int d = 3; d >= 0; --d)
        r = r * 10 + ((v >> (4 * d)) & 0xF);
    return r;
}

// SMOV: digits m1-m2+1..m1 of S replace digits n-m2+1..n of D.
void moveDigits(SimLineOperands &o)
{
    std::int32_t m1 = 0, m2 = 0, n = 0;
    // Digit positions are constants; a device there leaves the instruction without effect.
    if (!o.constant(1, SlotMode::Constant16, m1) || !o.constant(2, SlotMode::Constant16, m2) ||
        !o.constant(4, SlotMode::Constant16, n))
        return;
    if (m1 < 1 || m1 > 4 || m2 < 1 || m2 > 4 || n < 1 || n > 4 || m2 > m1 || m2 > n)
        return;
    const bool hexDigits = readRelay(kDigitKind);
    const std::uint32_t s = o.deviceBits(0, SlotMode::Word) & 0xFFFF;
    const std::uint32_t d = o.deviceBits(3, SlotMode::Word) & 0xFFFF;
    const std::uint32_t mask = ((1u << (4 * m2)) - 1u) << (4 * (n - m2));
    const auto field = [&](std::uint32_t src) {
        return ((src & ((1u << (4 * m1)) - 1u)) >> (4 * (m1 - m2))) << (4 * (n - m2));
    };
    std::uint32_t result = 0;
    if (hexDigits) {
        result = (d & ~mask) | field(s);
    } else {
        if (s > 9999)
            return;
        result = fromBcd4(((toBcd4(d % 10000) & ~mask) | field(toBcd4(s))) & 0xFFFF);
    }
    o.write(3, SlotMode::Word, result);
}

// BMOV: element by element, each written before the next is read.
void moveBlock(SimLineOperands &o)
{
    // A device count is a word without sign; a constant keeps its value.
    const std::int32_t n = asInt32(o.read(2, SlotMode::Source16).bits);
    if (n > kBlockMoveLimit) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    const SimAddress s = o.address(0, SlotMode::Address2);
    const SimAddress d = o.address(1, SlotMode::Address2);
    const bool reverse = readRelay(kBlockMoveDirection);
    const SimAddress &from = reverse ? d : s;
    const SimAddress &to = reverse ? s : d;
    for (std::int64_t i = 0; i < n; ++i) {
        // A source element its area refuses moves as 0.
        unsigned char b[4] = {0, 0, 0, 0};
        readArea(from.area, position(from.number + i * from.size), from.size, b);
        writeArea(to.area, position(to.number + i * to.size), to.size, b);
    }
}

// XMOV: n bits from S on to D on, the structured-text compiler's move of BOOL values and
// arrays. All bits are read before the first is written, so overlapping blocks move whole.
void moveBits(SimLineOperands &o)
{
    const std::int32_t n = asInt32(o.read(1, SlotMode::Source16).bits);
    if (n < 0 || n > kBlockMoveLimit) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    const SimAddress s = o.address(0, SlotMode::Address1);
    const SimAddress d = o.address(2, SlotMode::Address1);
    if (!s.ok || !d.ok)
        return;
    std::uint8_t bits[kBlockMoveLimit];
    for (std::int32_t i = 0; i < n; ++i) {
        unsigned char b[4] = {0, 0, 0, 0};
        readArea(s.area, position(s.number + std::int64_t(i)), 1, b);
        bits[i] = b[0] & 1;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        const unsigned char b[4] = {bits[i], 0, 0, 0};
        writeArea(d.area, position(d.number + std::int64_t(i)), 1, b);
    }
}

// FMOV and DFMOV: n copies of S from D on. Elements outside D's area are refused, each
// with 6706; they are passed over in one step, so a count up to 2^31 costs no more than
// the area is long.
void fillBlock(int width, SimLineOperands &o)
{
    std::int32_t n = 0;
    if (!o.constant(2, width == 4 ? SlotMode::Constant32 : SlotMode::Constant16, n) || n <= 0)
        return;
    unsigned char b[4];
    setBufferU32(b, o.read(0, width == 4 ? SlotMode::Source32 : SlotMode::Source16).bits);
    const SimAddress d = o.address(1, width == 4 ? SlotMode::Address4 : SlotMode::Address2);
    if (!d.ok)
        return;
    std::int64_t lo = 0, hi = 0;
    bool refused = false;
    blockIndexRange(d.area, d.number, d.size, n, lo, hi, refused);
    for (std::int64_t i = lo; i < hi; ++i)
        writeArea(d.area, position(d.number + i * d.size), d.size, b);
    if (refused)
        reportOperationError(kSimOperandRefused);
}
void fill16(SimLineOperands &o)
{
    fillBlock(2, o);
}
void fill32(SimLineOperands &o)
{
    fillBlock(4, o);
}

} // namespace
} // namespace simdatamove

TV_SIM_HANDLER_PAIR(MOV, simdatamove::mov16, simdatamove::g_pulse)
TV_SIM_HANDLER_PAIR(DMOV, simdatamove::mov32, simdatamove::g_pulse)
TV_SIM_HANDLER_PAIR(DEMOV, simdatamove::movFloat, simdatamove::g_pulse)
TV_SIM_HANDLER_PAIR(CML, simdatamove::cml16, simdatamove::g_pulse)
TV_SIM_HANDLER_PAIR(DCML, simdatamove::cml32, simdatamove::g_pulse)
TV_SIM_HANDLER_PAIR(SMOV, simdatamove::moveDigits, simdatamove::g_pulse)
TV_SIM_HANDLER_PAIR(BMOV, simdatamove::moveBlock, simdatamove::g_pulse)
TV_SIM_HANDLER_PAIR(XMOV, simdatamove::moveBits, simdatamove::g_pulse)
TV_SIM_HANDLER_PAIR(FMOV, simdatamove::fill16, simdatamove::g_pulse)
TV_SIM_HANDLER_PAIR(DFMOV, simdatamove::fill32, simdatamove::g_pulse)

void clearMovePulseState()
{
    simdatamove::g_pulse.clear();
}
