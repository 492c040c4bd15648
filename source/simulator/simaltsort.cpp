// Alternation and sorting: ALT inverts a bit; SORT and SORT2 reorder the rows of a table
// of words stored column by column, by one key column, and report completion on SM8029.
#include "siminstructionframe.h"
#include "simfamilies.h"

#include <limits>
#include <vector>

namespace simaltsort {
using namespace simframe;
namespace {

PulseMemory g_pulse; // ALTP only: the sorts keep their state in SM8029

constexpr int kSortDone = 8029;       // shared by every sort of the program
constexpr int kSortDescending = 8165; // read by SORT2 only
constexpr int kMaxRows = 32;
constexpr int kMaxColumns = 6;
const char kSortTags[2] = {0, 0}; // tells the operand cache SORT from SORT2

int position(std::int64_t p)
{
    if (p > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (p < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(p);
}

void alternate(SimLineOperands &o)
{
    const std::uint32_t v = o.deviceBits(0, SlotMode::Bit) & 1u;
    o.write(0, SlotMode::Bit, v ? 0u : 1u);
}

// Runs on every scan, condition on or off: an off condition clears the completion relay
// so that the next on condition sorts again.
void sortTable(const QStringList &operands, int key, bool mayDescend)
{
    if (!gateOpen()) {
        writeRelay(kSortDone, false);
        return;
    }
    if (readRelay(kSortDone))
        return;
    SimLineOperands o(operands, key, &kSortTags[mayDescend ? 1 : 0]);
    const std::int32_t m1 = o.int16Full(1);
    const std::int32_t m2 = o.int16Full(2);
    const std::int32_t n = o.int16Full(4);
    if (m1 < 1 || m1 > kMaxRows || m2 < 1 || m2 > kMaxColumns || n < 1 || n > m2) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    const SimAddress s = o.address(0, SlotMode::Address2);
    const SimAddress d = o.address(3, SlotMode::Address2);

    // The whole table is read before D is written, so S and D may overlap.
    std::vector<std::int16_t> rows(std::size_t(m1 * m2)); // row-major: rows[r * m2 + c]
    std::int16_t last = 0; // an element its area refuses takes the value read before it
    for (int c = 0; c < m2; ++c) {
        for (int r = 0; r < m1; ++r) {
            unsigned char b[4] = {0, 0, 0, 0};
            if (readArea(s.area, position(std::int64_t(s.number) + std::int64_t(c) * m1 + r), 1, b))
                last = std::int16_t(std::uint16_t(b[0] | (b[1] << 8)));
            rows[std::size_t(r * m2 + c)] = last;
        }
    }

    const bool descending = mayDescend && readRelay(kSortDescending);
    const int k = n - 1;
    for (int i = 0; i < m1 - 1; ++i) {
        for (int j = i + 1; j < m1; ++j) {
            const std::int16_t a = rows[std::size_t(i * m2 + k)];
            const std::int16_t b = rows[std::size_t(j * m2 + k)];
            if (descending ? a < b : a > b) {
                for (int c = 0; c < m2; ++c)
                    std::swap(rows[std::size_t(i * m2 + c)], rows[std::size_t(j * m2 + c)]);
            }
        }
    }

    for (int c = 0; c < m2; ++c) {
        for (int r = 0; r < m1; ++r) {
            const std::uint16_t v = std::uint16_t(rows[std::size_t(r * m2 + c)]);
            const unsigned char b[4] = {static_cast<unsigned char>(v & 0xFF),
                                        static_cast<unsigned char>(v >> 8), 0, 0};
            writeArea(d.area, position(std::int64_t(d.number) + std::int64_t(c) * m1 + r), 1, b);
        }
    }
    writeRelay(kSortDone, true);
}

} // namespace
} // namespace simaltsort

TV_SIM_HANDLER_PAIR(ALT, simaltsort::alternate, simaltsort::g_pulse)

void sim_SORT(QStringList operands, int key)
{
    simaltsort::sortTable(operands, key, false);
}

void sim_SORT2(QStringList operands, int key)
{
    simaltsort::sortTable(operands, key, true);
}

void clearAltSortPulseState()
{
    simaltsort::g_pulse.clear();
}
