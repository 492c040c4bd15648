#pragma once

// What every handler of the instruction library shares: the gate and the edge rule of
// the pulse forms, each family's edge memory, bounds-safe operand access, operand texts
// resolved once per instruction line, and wrapping arithmetic without signed overflow.

#include "simbasic.h"
#include "simdevicememory.h"
#include "simerrors.h"
#include "simoperands.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

// The code of an operand value or element range an instruction cannot accept.
constexpr int kSimOperandRefused = 6706;

// One family's edge memory: the condition each pulse-form line had when the family last
// looked at it, by instruction key. Only the scan thread uses it (and the thread that
// resets the simulator once the scan thread has ended).
class PulseMemory
{
public:
    // The stored condition; a key seen for the first time stores current and gives false.
    bool previousCondition(int key, bool current);
    // Replaces the stored condition of a key that has one.
    void storeCondition(int key, bool condition);
    void clear();
    int size() const;

private:
    static constexpr int kFlatKeys = 1 << 20;
    std::vector<std::int8_t> m_flat; // -1: no entry
    QHash<int, bool> m_other;
    int m_count = 0;
};

namespace simframe {

// Condition of an output or application instruction: master control on and bit 0 set.
inline bool gateOpen()
{
    return mcConditionOn() && simacc::bit0();
}

// The edge rule of a pulse form, after the master-control gate: true on a rising edge
// of bit 0 (first sight counts as one). The memory is updated either way.
inline bool risingEdge(PulseMemory &memory, int key)
{
    const bool current = simacc::bit0();
    const bool previous = memory.previousCondition(key, current);
    memory.storeCondition(key, current);
    return current && !previous;
}

// Operand i of a line, or an empty text when the line has fewer: an empty text is
// neither a constant nor a device, so its read yields 0 and its write is refused.
const QString &operandAt(const QStringList &operands, int i);

// --- bytes of the 4-byte transfer buffer -----------------------------------------------

inline std::uint32_t bufferU32(const unsigned char *b)
{
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
           (std::uint32_t(b[3]) << 24);
}
inline void setBufferU32(unsigned char *b, std::uint32_t v)
{
    b[0] = static_cast<unsigned char>(v & 0xFF);
    b[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
    b[2] = static_cast<unsigned char>((v >> 16) & 0xFF);
    b[3] = static_cast<unsigned char>((v >> 24) & 0xFF);
}
inline std::int16_t asInt16(std::uint32_t v)
{
    return std::int16_t(std::uint16_t(v & 0xFFFF));
}
inline std::int32_t asInt32(std::uint32_t v)
{
    return std::int32_t(v);
}
std::uint32_t floatBits(float f);
float bitsFloat(std::uint32_t bits);
// Single precision rounded from double without the undefined conversion of a value beyond
// its range: such a value becomes an infinity of its sign, as rounding to nearest gives.
float toSingle(double v);

// --- wrapping arithmetic: computed unsigned, never a signed overflow or an oversized shift

inline std::int32_t wrapAdd32(std::int32_t a, std::int32_t b)
{
    return std::int32_t(std::uint32_t(a) + std::uint32_t(b));
}
inline std::int32_t wrapSub32(std::int32_t a, std::int32_t b)
{
    return std::int32_t(std::uint32_t(a) - std::uint32_t(b));
}
inline std::int32_t wrapMul32(std::int32_t a, std::int32_t b)
{
    return std::int32_t(std::uint32_t(a) * std::uint32_t(b));
}
inline std::int32_t wrapNeg32(std::int32_t a)
{
    return std::int32_t(0u - std::uint32_t(a));
}
inline std::int16_t wrapAdd16(std::int32_t a, std::int32_t b)
{
    return asInt16(std::uint32_t(a) + std::uint32_t(b));
}
// |v| without overflow: the most negative value gives 2^31.
inline std::uint32_t magnitude32(std::int32_t v)
{
    return v < 0 ? 0u - std::uint32_t(v) : std::uint32_t(v);
}
// Shifts that give 0 from the width on instead of being undefined.
inline std::uint32_t shiftLeft32(std::uint32_t v, unsigned s)
{
    return s >= 32 ? 0u : v << s;
}
inline std::uint32_t shiftRight32(std::uint32_t v, unsigned s)
{
    return s >= 32 ? 0u : v >> s;
}
// Rotations by any count (taken modulo the width).
inline std::uint32_t rotateRight32(std::uint32_t v, unsigned r)
{
    r &= 31u;
    return r == 0 ? v : (v >> r) | (v << (32u - r));
}
inline std::uint32_t rotateLeft32(std::uint32_t v, unsigned r)
{
    r &= 31u;
    return r == 0 ? v : (v << r) | (v >> (32u - r));
}
inline std::uint16_t rotateRight16(std::uint16_t v, unsigned r)
{
    r &= 15u;
    return r == 0 ? v : std::uint16_t((unsigned(v) >> r) | (unsigned(v) << (16u - r)));
}
inline std::uint16_t rotateLeft16(std::uint16_t v, unsigned r)
{
    r &= 15u;
    return r == 0 ? v : std::uint16_t((unsigned(v) << r) | (unsigned(v) >> (16u - r)));
}

// --- single bits of the M/SM area (flags and mode relays) --------------------------------

bool readRelay(int number);
void writeRelay(int number, bool on);

// The arithmetic flags SM8020 (zero), SM8021 (borrow), SM8022 (carry).
constexpr int kZeroFlag = 8020;
constexpr int kBorrowFlag = 8021;
constexpr int kCarryFlag = 8022;

// --- operand texts resolved once per line ------------------------------------------------

// How a slot turns its operand text into something to read or write.
enum class SlotMode : std::uint8_t {
    Source16,     // K/H constant (full value) at width 2, else a device word
    Source32,     // K/H constant at width 4, else a device double word
    SourceFloat,  // K/H constant as a number, else an E constant, else a device float
    SourceFloatE, // E constant, else a device float (K and H are read as devices)
    Bit,          // device bit (width 1, count 1)
    Word,         // device word (width 2, count 1)
    DoubleWord,   // device double word (width 4, count 2)
    Constant16,   // K/H constant only, at width 2
    Constant32,   // K/H constant only, at width 4
    Address1,     // area, element and element size, at width 1
    Address2,     // ... at width 2
    Address4,     // ... at width 4
};

// A value read from a source slot.
struct SimValue
{
    enum class Kind : std::uint8_t { None, Integer, Float, Device };
    Kind kind = Kind::None;
    std::uint32_t bits = 0; // integer constant, float bits, or the device buffer
    bool ok = false;        // false: nothing read (the value is 0)
    bool isConstant() const { return kind == Kind::Integer || kind == Kind::Float; }
};

// A resolved device address with the index register added.
struct SimAddress
{
    bool ok = false;
    const QString *letter = nullptr; // area name as the range services take it
    SimArea area = SimArea::None;
    int number = 0;
    int size = 1; // element size: 1 word or bit, 2 words, or the bits of a digit group
};

// The operands of one instruction line during one execution. The texts are resolved
// the first time a line (its key, its operand list and its handler) is met, and kept
// until the program changes; index registers are read at every access.
class SimLineOperands
{
public:
    SimLineOperands(const QStringList &operands, int key, const void *tag);
    ~SimLineOperands();
    SimLineOperands(const SimLineOperands &) = delete;
    SimLineOperands &operator=(const SimLineOperands &) = delete;

    const QString &text(int i) const { return operandAt(m_ops, i); }
    int size() const { return m_ops.size(); }

    SimValue read(int i, SlotMode mode);
    // Convenience views of read().
    std::int32_t int16Full(int i); // Source16: a constant's full value, a device word signed
    std::int16_t int16Low(int i);  // Source16: the low 16 bits, signed
    std::int32_t int32(int i);     // Source32
    float floatValue(int i, SlotMode mode);         // SourceFloat or SourceFloatE
    std::uint32_t deviceBits(int i, SlotMode mode); // Bit, Word or DoubleWord: the buffer
    // A K/H constant only (Constant16/32); false (and 0) for any other text.
    bool constant(int i, SlotMode mode, std::int32_t &value);

    // Writes to a device operand (Bit, Word or DoubleWord); a text that is no device is
    // refused silently.
    bool write(int i, SlotMode mode, std::uint32_t bits);

    SimAddress address(int i, SlotMode mode);

    // What is kept per line (defined with the cache).
    struct Slot;
    struct Entry;

private:
    Slot *slot(int i, SlotMode mode);
    const QStringList &m_ops;
    Entry *m_entry;
    std::unique_ptr<Slot> m_spare; // when a line needs more slots than an entry keeps
};

// Forgets every resolved operand text (a new program, model or reset).
void invalidateResolvedOperands();

// --- handler shapes ------------------------------------------------------------------------

using SimBody = void (*)(SimLineOperands &);

// An output or application instruction: its body runs while the gate is open.
template <SimBody Body>
void runBase(const QStringList &operands, int key)
{
    if (!gateOpen())
        return;
    SimLineOperands o(operands, key, reinterpret_cast<const void *>(Body));
    Body(o);
}

// Its pulse form: the same body once per rising edge of the condition.
template <SimBody Body>
void runPulse(PulseMemory &memory, const QStringList &operands, int key)
{
    if (!mcConditionOn() || !risingEdge(memory, key))
        return;
    SimLineOperands o(operands, key, reinterpret_cast<const void *>(Body));
    Body(o);
}

// Defines the handler of a base instruction and of its pulse form around one body.
#define TV_SIM_HANDLER_PAIR(Name, Body, Memory)                                                    \
    void sim_##Name(QStringList operands, int key)                                                 \
    {                                                                                              \
        simframe::runBase<Body>(operands, key);                                                    \
    }                                                                                              \
    void sim_##Name##P(QStringList operands, int key)                                              \
    {                                                                                              \
        simframe::runPulse<Body>(Memory, operands, key);                                           \
    }

// --- runs of elements --------------------------------------------------------------------

// The element numbers an area may accept: outside [first, end) every access is refused.
void areaElementBounds(SimArea area, int &first, int &end);

// For a block of n elements of the given size from start: the indices whose element may
// lie inside its area, [lo, hi). refusedOutside tells whether some element lies outside
// (each such access would be refused with 6706).
void blockIndexRange(SimArea area, std::int64_t start, int size, std::int64_t n, std::int64_t &lo,
                     std::int64_t &hi, bool &refusedOutside);

} // namespace simframe
