// Block instructions: element-wise sums and differences of two blocks (or a block and a
// constant) and element-wise comparisons into a run of result bits, with SM8090 telling
// whether every comparison held.
//
// Blocks step through their area by element: X and Y blocks therefore run in octal
// (X7 is followed by X10), as their operands are numbered. A block whose elements the
// area refuses (an index register moving it below 0) stops at the first refused element.
#include "siminstructionframe.h"
#include "simfamilies.h"

#include <limits>

namespace simblock {
using namespace simframe;
namespace {

PulseMemory g_pulse;

constexpr int kAllTrue = 8090;
constexpr int kCounterRefused = 6705;
constexpr int kLastSixteenBitCounter = 199;

enum Relation { Equal = 2, Greater, Less, NotEqual, LessEqual, GreaterEqual };

int position(std::int64_t p)
{
    if (p > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (p < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(p);
}

// One block operand: a constant, or the first element of a device block.
struct Block
{
    bool constant = false;
    std::int32_t value = 0; // a constant's full value
    SimAddress at;          // at.letter is not kept: a line's spare slot may be reused
    QString letter;
};

// Splits an operand as the block instructions need it: a K/H constant, else a device
// address at width 2, else at width 1. False: the operand names nothing.
bool splitOperand(SimLineOperands &o, int i, bool wide, Block &b)
{
    std::int32_t c = 0;
    if (o.constant(i, wide ? SlotMode::Constant32 : SlotMode::Constant16, c)) {
        b.constant = true;
        b.value = c;
        return true;
    }
    b.at = o.address(i, wide ? SlotMode::Address4 : SlotMode::Address2);
    if (!b.at.ok)
        b.at = o.address(i, SlotMode::Address1);
    if (!b.at.ok)
        return false;
    b.letter = *b.at.letter;
    b.at.letter = nullptr;
    return true;
}

std::int64_t count(SimLineOperands &o, bool wide)
{
    return wide ? o.int32(3) : o.int16Full(3);
}

// Counter words are measured against the counters.
int areaSize(const Block &b)
{
    if (b.at.area == SimArea::CV || b.at.area == SimArea::CV32)
        return softComponentAreaSize(QStringLiteral("C"));
    return softComponentAreaSize(b.letter);
}

// The block fits when its end lies strictly below the size of its area.
bool fits(const Block &b, std::int64_t span)
{
    return b.constant || std::int64_t(b.at.number) + span < areaSize(b);
}

// Element i of a value block (two words a value in the wide forms).
bool readElement(const Block &b, std::int64_t i, bool wide, std::uint32_t &bits)
{
    if (b.constant) {
        bits = std::uint32_t(b.value);
        return true;
    }
    const int step = wide ? 2 : 1;
    unsigned char buf[4] = {0, 0, 0, 0};
    if (!readArea(b.at.area, position(b.at.number + i * step), step, buf))
        return false;
    bits = bufferU32(buf);
    return true;
}

std::int32_t signedValue(std::uint32_t bits, bool wide, bool constant)
{
    if (constant || wide)
        return std::int32_t(bits);
    return asInt16(bits);
}

template <bool Wide, bool Subtract>
void blockArithmetic(SimLineOperands &o)
{
    const std::int64_t n = count(o, Wide);
    if (n == 0)
        return;
    Block s1, s2, d, nb;
    if (!splitOperand(o, 0, Wide, s1) || !splitOperand(o, 1, Wide, s2) ||
        !splitOperand(o, 2, Wide, d) || !splitOperand(o, 3, Wide, nb))
        return;
    const std::int64_t w = Wide ? 2 * n : n;
    // Both ends count: a source directly before or behind D is refused too.
    for (const Block *s : {&s1, &s2}) {
        if (s->constant || d.constant || s->letter != d.letter)
            continue;
        const std::int64_t sn = s->at.number, dn = d.at.number;
        if ((dn <= sn && sn <= dn + w) || (dn <= sn + w && sn + w <= dn + w)) {
            reportOperationError(kSimOperandRefused);
            return;
        }
    }
    if (s1.constant || d.constant || !fits(s1, w) || !fits(d, w) || !fits(s2, w)) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    const int step = Wide ? 2 : 1;
    for (std::int64_t i = 0; i < n; ++i) {
        std::uint32_t a = 0, b = 0;
        if (!readElement(s1, i, Wide, a) || !readElement(s2, i, Wide, b))
            return;
        const std::uint32_t r = Subtract ? a - b : a + b;
        unsigned char buf[4];
        setBufferU32(buf, Wide ? r : (r & 0xFFFFu));
        if (!writeArea(d.at.area, position(d.at.number + i * step), step, buf))
            return;
    }
}

bool holds(int relation, std::int32_t a, std::int32_t b)
{
    switch (relation) {
    case Equal: return a == b;
    case Greater: return a > b;
    case Less: return a < b;
    case NotEqual: return a != b;
    case LessEqual: return a <= b;
    default: return a >= b;
    }
}

// A 16-bit counter's word is the only counter word a 16-bit comparison can take.
bool isWideCounter(SimLineOperands &o, int i, const Block &b)
{
    const QString &t = o.text(i);
    return !b.constant && t.size() > 1 && t.at(0) == QLatin1Char('C') && t.at(1).isDigit() &&
           b.at.number > kLastSixteenBitCounter;
}

template <bool Wide, int Relation>
void blockCompare(SimLineOperands &o)
{
    const std::int64_t n = count(o, Wide);
    if (n == 0)
        return;
    Block s1, s2, d, nb;
    if (!splitOperand(o, 0, Wide, s1) || !splitOperand(o, 1, Wide, s2) ||
        !splitOperand(o, 2, Wide, d) || !splitOperand(o, 3, Wide, nb))
        return;
    // The bit destination is measured with the span of the compared values.
    const std::int64_t w = Wide ? 2 * n : n;
    if (s2.constant || d.constant || !fits(s2, w) || !fits(d, w) || !fits(s1, w)) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    if (!Wide && (isWideCounter(o, 0, s1) || isWideCounter(o, 1, s2))) {
        reportOperationError(kCounterRefused);
        return;
    }
    bool all = true;
    for (std::int64_t i = 0; i < n; ++i) {
        std::uint32_t a = 0, b = 0;
        if (!readElement(s1, i, Wide, a) || !readElement(s2, i, Wide, b))
            return;
        const bool bit =
            holds(Relation, signedValue(a, Wide, s1.constant), signedValue(b, Wide, false));
        all = all && bit;
        const unsigned char buf[4] = {static_cast<unsigned char>(bit ? 1 : 0), 0, 0, 0};
        if (!writeArea(d.at.area, position(d.at.number + i), 1, buf))
            return;
    }
    writeRelay(kAllTrue, all);
}

} // namespace

constexpr SimBody kBKADD = blockArithmetic<false, false>;
constexpr SimBody kBKSUB = blockArithmetic<false, true>;
constexpr SimBody kDBKADD = blockArithmetic<true, false>;
constexpr SimBody kDBKSUB = blockArithmetic<true, true>;
constexpr SimBody kBKCMPEQ = blockCompare<false, Equal>;
constexpr SimBody kBKCMPGT = blockCompare<false, Greater>;
constexpr SimBody kBKCMPLT = blockCompare<false, Less>;
constexpr SimBody kBKCMPNE = blockCompare<false, NotEqual>;
constexpr SimBody kBKCMPLE = blockCompare<false, LessEqual>;
constexpr SimBody kBKCMPGE = blockCompare<false, GreaterEqual>;
constexpr SimBody kDBKCMPEQ = blockCompare<true, Equal>;
constexpr SimBody kDBKCMPGT = blockCompare<true, Greater>;
constexpr SimBody kDBKCMPLT = blockCompare<true, Less>;
constexpr SimBody kDBKCMPNE = blockCompare<true, NotEqual>;
constexpr SimBody kDBKCMPLE = blockCompare<true, LessEqual>;
constexpr SimBody kDBKCMPGE = blockCompare<true, GreaterEqual>;

} // namespace simblock

TV_SIM_HANDLER_PAIR(BK_ADD, simblock::kBKADD, simblock::g_pulse)
TV_SIM_HANDLER_PAIR(BK_SUB, simblock::kBKSUB, simblock::g_pulse)
TV_SIM_HANDLER_PAIR(DBK_ADD, simblock::kDBKADD, simblock::g_pulse)
TV_SIM_HANDLER_PAIR(DBK_SUB, simblock::kDBKSUB, simblock::g_pulse)
TV_SIM_HANDLER_PAIR(BKCMP_EQ, simblock::kBKCMPEQ, simblock::g_pulse)
TV_SIM_HANDLER_PAIR(BKCMP_GT, simblock::kBKCMPGT, simblock::g_pulse)
TV_SIM_HANDLER_PAIR(BKCMP_LT, simblock::kBKCMPLT, simblock::g_pulse)
TV_SIM_HANDLER_PAIR(BKCMP_NE, simblock::kBKCMPNE, simblock::g_pulse)
TV_SIM_HANDLER_PAIR(BKCMP_LE, simblock::kBKCMPLE, simblock::g_pulse)
TV_SIM_HANDLER_PAIR(BKCMP_GE, simblock::kBKCMPGE, simblock::g_pulse)
TV_SIM_HANDLER_PAIR(DBKCMP_EQ, simblock::kDBKCMPEQ, simblock::g_pulse)
TV_SIM_HANDLER_PAIR(DBKCMP_GT, simblock::kDBKCMPGT, simblock::g_pulse)
TV_SIM_HANDLER_PAIR(DBKCMP_LT, simblock::kDBKCMPLT, simblock::g_pulse)
TV_SIM_HANDLER_PAIR(DBKCMP_NE, simblock::kDBKCMPNE, simblock::g_pulse)
TV_SIM_HANDLER_PAIR(DBKCMP_LE, simblock::kDBKCMPLE, simblock::g_pulse)
TV_SIM_HANDLER_PAIR(DBKCMP_GE, simblock::kDBKCMPGE, simblock::g_pulse)

void clearBlockPulseState()
{
    simblock::g_pulse.clear();
}
