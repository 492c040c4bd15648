// Tables, limits and scaling: deletion from and insertion into a counted word table,
// clamping, dead band and bias zones, and linear interpolation in a table of points.
#include "siminstructionframe.h"
#include "simfamilies.h"

#include <cmath>
#include <limits>

namespace simtable {
using namespace simframe;
namespace {

// The P forms' edge memory; a reset of the simulator empties it as it does every family's.
PulseMemory g_pulse;

// While ok is false the other fields hold no address and must not be used.
struct Table
{
    bool ok = false;
    SimArea area = SimArea::None;
    QString letter;
    int start = 0;
};

// Resolves operand i to the first word of a table; wide asks for the address form of double word
// tables. A refused address comes back with ok false, and it is the callers that report the error.
Table tableAt(SimLineOperands &o, int i, bool wide)
{
    Table t;
    const SimAddress a = o.address(i, wide ? SlotMode::Address4 : SlotMode::Address2);
    if (!a.ok)
        return t;
    t.ok = true;
    t.area = a.area;
    t.letter = *a.letter;
    t.start = a.number;
    return t;
}

// The word count derives from a value in device memory, so it is kept in 64 bits and held against
// the int range before the cast, which could otherwise turn a huge count into a small one.
bool fits(const Table &t, std::int64_t words)
{
    if (!t.ok || words > std::numeric_limits<int>::max())
        return false;
    return isSoftComponentRangeValid(t.letter, t.start, int(words));
}

// Sign extends the word, so a stored 0xFFFF reads as -1 and a count of that kind fails the
// callers' lower bound.
std::int16_t word(const Table &t, std::int64_t offset)
{
    unsigned char b[4] = {0, 0, 0, 0};
    readArea(t.area, int(t.start + offset), 1, b);
    return asInt16(bufferU32(b));
}
std::int32_t dword(const Table &t, std::int64_t offset)
{
    unsigned char b[4] = {0, 0, 0, 0};
    readArea(t.area, int(t.start + offset), 2, b);
    return asInt32(bufferU32(b));
}
void setWord(const Table &t, std::int64_t offset, std::int32_t v)
{
    unsigned char b[4];
    setBufferU32(b, std::uint32_t(v) & 0xFFFFu);
    writeArea(t.area, int(t.start + offset), 1, b);
}

// Word 0 holds the count c and the entries stand at 1 to c, so n is both position and offset. With
// c = 4, entries 10, 20, 30, 40 and n = 2, operand 0 receives 20 and the table becomes 3, 10, 30,
// 40, 0.
void deleteEntry(SimLineOperands &o)
{
    const std::int32_t n = o.int16Full(2);
    if (n < 1) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    const Table t = tableAt(o, 1, false);
    const std::int32_t c = t.ok ? word(t, 0) : 0;
    if (c < 1 || c < n || !fits(t, std::int64_t(c) + 1)) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    // The entry must be copied out before the loop, whose first step overwrites it.
    o.write(0, SlotMode::Word, std::uint32_t(word(t, n)));
    for (std::int32_t k = n + 1; k <= c; ++k)
        setWord(t, k - 1, word(t, k));
    setWord(t, c, 0);
    setWord(t, 0, c - 1);
}

// Inserts only at an existing position: an empty table or a position past the last
// entry is refused.
void insertEntry(SimLineOperands &o)
{
    const std::int32_t n = o.int16Full(2);
    if (n < 1) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    const Table t = tableAt(o, 1, false);
    const std::int32_t c = t.ok ? word(t, 0) : 0;
    // The table grows by a word, so the range has to hold the count, the c entries and one more.
    if (c < 1 || c < n || !fits(t, std::int64_t(c) + 2)) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    // Read before any entry moves, so a source inside the table is taken with its old value.
    const std::int32_t s = asInt16(o.deviceBits(0, SlotMode::Word));
    // Runs from the last entry down so that each word is copied before its place is overwritten.
    // With entries 10, 20, 30, n = 2 and a new value of 99, the table ends as 4, 10, 99, 20, 30.
    for (std::int32_t k = c; k >= n; --k)
        setWord(t, k + 1, word(t, k));
    setWord(t, n, s);
    setWord(t, 0, c + 1);
}

std::int32_t source(SimLineOperands &o, int i, bool wide)
{
    return wide ? o.int32(i) : o.int16Full(i);
}
void result(SimLineOperands &o, bool wide, std::int32_t v)
{
    o.write(3, wide ? SlotMode::DoubleWord : SlotMode::Word, std::uint32_t(v));
}

template <bool Wide>
void limit(SimLineOperands &o)
{
    const std::int32_t lo = source(o, 0, Wide), hi = source(o, 1, Wide), v = source(o, 2, Wide);
    // Crossed limits are refused before the choice below, which would have no meaning for them;
    // operand 3 keeps its value.
    if (lo > hi) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    result(o, Wide, v < lo ? lo : v >= hi ? hi : v);
}

// Gives how far v lies outside lo to hi: with -10 and 10, 25 gives 15, -13 gives -3 and 10 gives
// 0.
template <bool Wide>
void band(SimLineOperands &o)
{
    const std::int32_t lo = source(o, 0, Wide), hi = source(o, 1, Wide), v = source(o, 2, Wide);
    if (lo > hi) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    result(o, Wide, v < lo ? wrapSub32(v, lo) : v > hi ? wrapSub32(v, hi) : 0);
}

// Shifts v away by the bias of its sign, and zero stays zero: with -100 and 100, -5 gives -105 and
// 5 gives 105.
template <bool Wide>
void zone(SimLineOperands &o)
{
    const std::int32_t neg = source(o, 0, Wide), pos = source(o, 1, Wide), v = source(o, 2, Wide);
    result(o, Wide, v < 0 ? wrapAdd32(v, neg) : v > 0 ? wrapAdd32(v, pos) : 0);
}

// A result that is no number or lies beyond 32 bits becomes the most negative value.
std::int32_t truncated(double r)
{
    // Tested before the cast, because converting a double that does not fit is undefined in C++.
    // The lower bound is one below the smallest value, since -2147483648.5 still truncates to one
    // that fits.
    if (std::isnan(r) || r >= 2147483648.0 || r <= -2147483649.0)
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(std::trunc(r));
}

// After the count, Pairs stores x1, y1, x2, y2 and so on, while Blocks stores the x values first
// and then the y values.
enum class Layout { Pairs, Blocks };

template <bool Wide, Layout L>
void scale(SimLineOperands &o)
{
    const std::int32_t x = source(o, 0, Wide);
    const Table t = tableAt(o, 1, Wide);
    if (!t.ok) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    std::int64_t n = 0;
    if (!Wide)
        n = word(t, 0);
    else if (L == Layout::Pairs)
        n = word(t, 0); // the low word of the count's double word
    else
        n = dword(t, 0);
    // The count takes one value and each point two, so three points need 7 words, or 14 when wide.
    const std::int64_t words = Wide ? 4 * n + 2 : 2 * n + 1;
    if (n <= 1 || !fits(t, words)) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    const auto px = [&](std::int64_t j) -> std::int32_t {
        if (!Wide)
            return L == Layout::Pairs ? word(t, 2 * j - 1) : word(t, j);
        return L == Layout::Pairs ? dword(t, 4 * j - 2) : dword(t, 2 * j);
    };
    // Points are numbered from 1. With three wide points, Pairs has its y values at offsets 4, 8,
    // 12 and Blocks at 8, 10, 12.
    const auto py = [&](std::int64_t j) -> std::int32_t {
        if (!Wide)
            return L == Layout::Pairs ? word(t, 2 * j) : word(t, n + j);
        return L == Layout::Pairs ? dword(t, 4 * j) : dword(t, 2 * n + 2 * j);
    };
    for (std::int64_t j = 1; j < n; ++j) {
        const std::int32_t xj = px(j), yj = py(j), xk = px(j + 1);
        if (xj <= x && x <= xk) {
            // A segment ending at a step ends at the value after the step.
            std::int32_t ye = py(j + 1);
            if (j + 2 <= n && px(j + 2) == xk)
                ye = py(j + 2);
            const double q = double(wrapSub32(yj, ye)) / double(wrapSub32(xj, xk));
            // The added half rounds a positive result to nearest: from (0, 0) to (10, 25), x = 5
            // gives 12.5 + 0.5 = 13.
            const double r = (double(yj) - double(xj) * q) + double(x) * q + 0.5;
            const std::int32_t v = truncated(r);
            o.write(2, Wide ? SlotMode::DoubleWord : SlotMode::Word, std::uint32_t(v));
            return;
        }
        // The x values must not fall; the search ends at the first drop, though an earlier segment
        // that holds x has already been used.
        if (xj > xk)
            break;
    }
    // Reached when no segment holds x, so a value outside the points is refused, not extrapolated.
    reportOperationError(kSimOperandRefused);
}

} // namespace

constexpr SimBody kLimit = limit<false>;
constexpr SimBody kDLimit = limit<true>;
constexpr SimBody kBand = band<false>;
constexpr SimBody kDBand = band<true>;
constexpr SimBody kZone = zone<false>;
constexpr SimBody kDZone = zone<true>;
// The named constants also keep the comma of the template arguments out of the handler macros,
// which would split on it.
constexpr SimBody kScl = scale<false, Layout::Pairs>;
constexpr SimBody kDScl = scale<true, Layout::Pairs>;
constexpr SimBody kScl2 = scale<false, Layout::Blocks>;
constexpr SimBody kDScl2 = scale<true, Layout::Blocks>;

} // namespace simtable

void clearTablePulseState()
{
    simtable::g_pulse.clear();
}

TV_SIM_HANDLER_PAIR(FDEL, simtable::deleteEntry, simtable::g_pulse)
TV_SIM_HANDLER_PAIR(FINS, simtable::insertEntry, simtable::g_pulse)
TV_SIM_HANDLER_PAIR(LIMIT, simtable::kLimit, simtable::g_pulse)
TV_SIM_HANDLER_PAIR(DLIMIT, simtable::kDLimit, simtable::g_pulse)
TV_SIM_HANDLER_PAIR(BAND, simtable::kBand, simtable::g_pulse)
TV_SIM_HANDLER_PAIR(DBAND, simtable::kDBand, simtable::g_pulse)
TV_SIM_HANDLER_PAIR(ZONE, simtable::kZone, simtable::g_pulse)
TV_SIM_HANDLER_PAIR(DZONE, simtable::kDZone, simtable::g_pulse)
TV_SIM_HANDLER_PAIR(SCL, simtable::kScl, simtable::g_pulse)
TV_SIM_HANDLER_PAIR(DSCL, simtable::kDScl, simtable::g_pulse)
TV_SIM_HANDLER_PAIR(SCL2, simtable::kScl2, simtable::g_pulse)
TV_SIM_HANDLER_PAIR(DSCL2, simtable::kDScl2, simtable::g_pulse)
