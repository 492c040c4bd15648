/*
 * Holds the simulated controller's devices in static arrays and gives range-checked access to them
 * by area, by letter and by index register. A transfer goes from the letter to a SimArea, on to
 * that area's reader or writer and into a shared bit or word transfer, which refuses a bad range
 * before touching buffer or array. The extents that depend on the loaded model come from
 * refreshModelAreas(), which has to run after a model change. The accessors take no lock
 * themselves: DeviceMemoryGuard serves ordinary threads and ScanMemoryHold the scan, both over one
 * mutex. The clearing functions work on the same arrays and honour or ignore the latch ranges.
 */
#include "simdevicememory.h"

#include "operandtext.h"
#include "plc.h"
#include "registerofplc.h"
#include "simerrors.h"

#include <QThread>
#include <cstring>
#include <mutex>

namespace {

// Bit devices take one byte each, holding 0 or 1. Arrays whose extent depends on the model are
// allocated at their maximum, so a model change alters only the admitted size and never moves
// memory.
std::uint8_t g_x[simarea::XYMax];
std::uint8_t g_y[simarea::XYMax];
std::uint8_t g_c[simarea::C];
// Coil memory of the counters, separate from their contacts in g_c; the timers have the same pair
// in g_t and g_to.
std::uint8_t g_co[simarea::C];
std::uint8_t g_t[simarea::T];
std::uint8_t g_to[simarea::T];
std::uint8_t g_s[simarea::S];
// Holds M and also SM from SpecialHighFirst on; lower SM numbers live in g_sml.
std::uint8_t g_m[simarea::M];
std::int16_t g_cv[simarea::CV];
// Indexed by counter number minus CV32First, unlike g_c and g_co, which run over all counters.
std::int32_t g_cv32[simarea::CV32];
std::int16_t g_tv[simarea::T];
// Holds D, SD from SpecialHighFirst on, and the index registers, which are elements of this array
// too.
std::int16_t g_d[simarea::D];
std::int16_t g_r[simarea::R];
std::int16_t g_w[simarea::W];
std::uint8_t g_b[simarea::B];
std::uint8_t g_sml[simarea::SpecialLowMax];
std::int16_t g_sdl[simarea::SpecialLowMax];
std::int16_t g_l[simarea::LocalsMax];

// The current model's extents (read on every access; written when the model changes).
std::atomic<int> g_xSize{simarea::X};
std::atomic<int> g_ySize{simarea::Y};
// With an extent of 0, any transfer of at least one element is refused; the low special devices
// and L exist only if the model has rows for them.
std::atomic<int> g_smlSize{0};
std::atomic<int> g_sdlSize{0};
std::atomic<int> g_lSize{0};
inline int sizeOf(const std::atomic<int> &s)
{
    // Relaxed order is enough: each size stands alone, and even an outdated one stays within the
    // allocated array.
    return s.load(std::memory_order_relaxed);
}

// Not recursive, so a thread must never lock it twice. The depth below tells a thread inside a
// scan that it already owns the mutex.
std::mutex g_deviceMutex;
thread_local int t_scanHoldDepth = 0;

// A bit transfer travels in a single 32-bit value, a word transfer in at most two words of the
// same four bytes.
constexpr int kMaxBits = 32;
constexpr int kMaxWords = 2;
constexpr int kOutOfRange = 6706;

// index + count past size (or index below 0) is out of range; 64-bit so no overflow.
inline bool outOfRange(int index, int count, int size)
{
    // A negative count is taken as 0, so only the index is then checked. Index 255 with 2 elements
    // in an area of 256 ends at 257 and is refused; index 256 with 0 elements passes.
    return index < 0 || qint64(index) + qint64(count < 0 ? 0 : count) > size;
}

// Written byte by byte with the low byte first, so the buffer has the same layout on any host and
// needs no alignment.
inline void storeU32(void *buffer, std::uint32_t v)
{
    auto *b = static_cast<unsigned char *>(buffer);
    b[0] = v & 0xFF;
    b[1] = (v >> 8) & 0xFF;
    b[2] = (v >> 16) & 0xFF;
    b[3] = (v >> 24) & 0xFF;
}

inline std::int16_t loadWord(const void *buffer, int word)
{
    const auto *b = static_cast<const unsigned char *>(buffer) + 2 * word;
    return std::int16_t(std::uint16_t(b[0] | (b[1] << 8)));
}

inline void storeWord(void *buffer, int word, std::int16_t v)
{
    auto *b = static_cast<unsigned char *>(buffer) + 2 * word;
    b[0] = std::uint16_t(v) & 0xFF;
    b[1] = (std::uint16_t(v) >> 8) & 0xFF;
}

// The common admission of a transfer: a count over the limit is refused silently, a
// range past the area's end (or below its start) with operation error 6706.
bool admitted(int index, int count, int size, int maxCount, bool extraRefused = false)
{
    if (count > maxCount)
        return false;
    // extraRefused lets a caller add a refusal of its own that is reported with the same error as
    // a range past the end.
    if (extraRefused || outOfRange(index, count, size)) {
        reportOperationError(kOutOfRange);
        return false;
    }
    return true;
}

// What a bit writer does besides storing the bit: zero the current value of a contact
// written 0.
enum class BitSideEffect { None, Counter, Timer };

bool readBits(const std::uint8_t *area, int size, int index, int count, void *buffer)
{
    if (!admitted(index, count, size, kMaxBits))
        return false;
    std::uint32_t sum = 0;
    // Element index + i becomes bit i of the result: with only the third of four elements on, the
    // value is 4.
    for (int i = 0; i < count; ++i)
        sum |= std::uint32_t(area[index + i] & 1) << i;
    // Four bytes are stored whatever the count, so the buffer must have room for them even when a
    // single bit is read. A count of 0 stores 0.
    storeU32(buffer, sum);
    return true;
}

bool writeBits(std::uint8_t *area, int size, int index, int count, const void *buffer,
               BitSideEffect effect = BitSideEffect::None)
{
    if (!admitted(index, count, size, kMaxBits))
        return false;
    const auto *b = static_cast<const unsigned char *>(buffer);
    for (int i = 0; i < count; ++i) {
        // Bits are taken from the low end of each byte, the order in which readBits packs them;
        // element 9 of a transfer is bit 1 of the second byte.
        const std::uint8_t bit = (b[i / 8] >> (i % 8)) & 1;
        const int n = index + i;
        area[n] = bit;
        // The side effect belongs to writing 0 and not to a change: a contact that was already off
        // still has its current value zeroed. Writing 1 leaves the value alone.
        if (bit)
            continue;
        if (effect == BitSideEffect::Counter) {
            // The contact number decides which array holds the value, and the 32-bit one needs its
            // offset removed.
            if (n < simarea::CV32First)
                g_cv[n] = 0;
            else
                g_cv32[n - simarea::CV32First] = 0;
        } else if (effect == BitSideEffect::Timer) {
            g_tv[n] = 0;
        }
    }
    return true;
}

// extraRefused: an additional out-of-range case (D7999 with two words).
bool readWords(const std::int16_t *area, int size, int index, int count, void *buffer,
               bool extraRefused = false)
{
    if (!admitted(index, count, size, kMaxWords, extraRefused))
        return false;
    // An empty transfer succeeds once its index is admitted, and leaves the buffer as it was.
    if (count <= 0)
        return true;
    // Each word fills just two bytes. After a one-word read the upper half of a four-byte buffer
    // still holds what the caller put there, so a caller that reads it as 32 bits has to zero it
    // first.
    storeWord(buffer, 0, area[index]);
    if (count == 2)
        storeWord(buffer, 1, area[index + 1]);
    return true;
}

bool writeWords(std::int16_t *area, int size, int index, int count, const void *buffer,
                bool extraRefused = false)
{
    if (!admitted(index, count, size, kMaxWords, extraRefused))
        return false;
    if (count <= 0)
        return true;
    area[index] = loadWord(buffer, 0);
    if (count == 2)
        area[index + 1] = loadWord(buffer, 1);
    return true;
}

inline bool dStraddles(int index, int count)
{
    // Two words at 7999 would join the last ordinary register with SD8000, the first special one.
    return index == 7999 && count == 2;
}

// Zeroes elements first..last of an array, both clipped to 0..size-1.
template <typename T>
void zeroSpan(T *area, int size, int first, int last)
{
    first = qMax(first, 0);
    last = qMin(last, size - 1);
    // An interval that is empty or reversed after clipping clears nothing. The functions below
    // rely on this and pass such intervals freely.
    if (first <= last)
        std::memset(area + first, 0, sizeof(T) * size_t(last - first + 1));
}

// One latch pair, clipped into lo..hi; empty when it does not lie there.
struct LatchPair
{
    // The default is an empty pair, so a device without a latch setting keeps nothing.
    int start = 0;
    int end = -1;
    bool empty() const { return start > end; }
};

LatchPair latchPair(const QVector<int> &ranges, int pair, int lo, int hi)
{
    LatchPair p;
    // A list too short to contain this pair counts as no latch at all.
    if (ranges.size() < 2 * pair + 2)
        return p;
    // Pair k sits at elements 2k and 2k + 1. A range wholly outside lo..hi comes out empty by
    // itself: 1200..1300 clipped into 0..999 gives 1200..999.
    p.start = qMax(ranges.at(2 * pair), lo);
    p.end = qMin(ranges.at(2 * pair + 1), hi);
    return p;
}

// Zeroes first..last except the latched pair.
template <typename T>
void zeroAllBut(T *area, int size, int first, int last, const LatchPair &keep, int offset = 0)
{
    if (keep.empty()) {
        zeroSpan(area, size, first - offset, last - offset);
        return;
    }
    // Two spans are cleared, one on each side of the kept pair: 0..7999 with 500..1023 kept clears
    // 0..499 and 1024..7999. The limits are device numbers; offset turns them into array positions
    // only at the call. qMin keeps the first span from running past last when the pair begins
    // beyond it.
    zeroSpan(area, size, first - offset, qMin(keep.start - 1, last) - offset);
    // When the pair reaches or passes last there is nothing behind it to clear.
    if (keep.end < last)
        zeroSpan(area, size, qMax(keep.end + 1, first) - offset, last - offset);
}

template <typename T>
void zeroPair(T *area, int size, const LatchPair &p, int offset = 0)
{
    if (!p.empty())
        zeroSpan(area, size, p.start - offset, p.end - offset);
}

// Positions of the pairs in the latch list: M takes elements 0 and 1, and D takes elements 8 and
// 9. The order must match the list the callers pass.
enum LatchIndex { LatchM = 0, LatchS = 1, LatchC16 = 2, LatchC32 = 3, LatchD = 4 };

struct LatchSet
{
    LatchPair m, s, c16, c32, d;
    // Each pair is clipped to its own devices. A 16-bit counter range that runs on past its area
    // therefore cannot keep or clear 32-bit counters.
    explicit LatchSet(const QVector<int> &r)
        : m(latchPair(r, LatchM, 0, simarea::M - 1))
        , s(latchPair(r, LatchS, 0, simarea::S - 1))
        , c16(latchPair(r, LatchC16, 0, simarea::CV - 1))
        , c32(latchPair(r, LatchC32, simarea::CV32First, simarea::C - 1))
        , d(latchPair(r, LatchD, 0, simarea::D - 1))
    {}
};

// The non-latched clears; keepSystem keeps SM8000-SM8511 and SD8000-SD8511.
void clearNonLatched(const QVector<int> &ranges, bool keepSystem)
{
    const LatchSet l(ranges);
    // These areas have no latch pair and are cleared whole, including the part beyond the model's
    // present extent.
    std::memset(g_x, 0, sizeof g_x);
    std::memset(g_y, 0, sizeof g_y);
    std::memset(g_t, 0, sizeof g_t);
    std::memset(g_to, 0, sizeof g_to);
    std::memset(g_tv, 0, sizeof g_tv);
    std::memset(g_r, 0, sizeof g_r);
    std::memset(g_w, 0, sizeof g_w);
    std::memset(g_b, 0, sizeof g_b);
    std::memset(g_l, 0, sizeof g_l);
    // The low special relays and registers go with SM8000 and SD8000.
    if (!keepSystem) {
        std::memset(g_sml, 0, sizeof g_sml);
        std::memset(g_sdl, 0, sizeof g_sdl);
    }
    // Counter contacts and coil memory: the 16-bit counters' coil memory keeps its latch
    // pair and the 32-bit counters' keeps theirs (only at SM8031; at STOP all goes).
    std::memset(g_c, 0, sizeof g_c);
    // Contacts have just been cleared without regard to the latch; only coil memory and current
    // values can survive.
    if (keepSystem) {
        zeroAllBut(g_co, simarea::C, 0, simarea::CV - 1, l.c16);
        zeroAllBut(g_co, simarea::C, simarea::CV32First, simarea::C - 1, l.c32);
    } else {
        std::memset(g_co, 0, sizeof g_co);
    }
    // Current values keep their latch pair in both cases, also where the coil memory was cleared
    // whole.
    zeroAllBut(g_cv, simarea::CV, 0, simarea::CV - 1, l.c16);
    zeroAllBut(g_cv32, simarea::CV32, simarea::CV32First, simarea::C - 1, l.c32,
               simarea::CV32First);
    // Stopping at 7999 is what protects the special relays kept in the same array. Without
    // keepSystem they are cleared as well, apart from any inside the latch pair; the registers
    // below follow the same rule.
    const int lastM = keepSystem ? 7999 : simarea::M - 1;
    zeroAllBut(g_m, simarea::M, 0, lastM, l.m);
    zeroAllBut(g_s, simarea::S, 0, simarea::S - 1, l.s);
    const int lastD = keepSystem ? 7999 : simarea::D - 1;
    zeroAllBut(g_d, simarea::D, 0, lastD, l.d);
}

} // namespace

// --- the per-area family ------------------------------------------------------------

// Each area's reader and writer are the shared bit or word transfer on its array.
#define TV_SIM_BIT_AREA(Name, array, size, effect)                                                 \
    bool read##Name##Area(int index, int count, void *buffer)                                      \
    {                                                                                              \
        return readBits(array, size, index, count, buffer);                                        \
    }                                                                                              \
    bool write##Name##Area(int index, int count, const void *buffer)                               \
    {                                                                                              \
        return writeBits(array, size, index, count, buffer, effect);                               \
    }
#define TV_SIM_WORD_AREA(Name, array, size)                                                        \
    bool read##Name##Area(int index, int count, void *buffer)                                      \
    {                                                                                              \
        return readWords(array, size, index, count, buffer);                                       \
    }                                                                                              \
    bool write##Name##Area(int index, int count, const void *buffer)                               \
    {                                                                                              \
        return writeWords(array, size, index, count, buffer);                                      \
    }

// The size argument is pasted into each function body, so sizeOf is evaluated at every call and
// follows a model change. Only the contacts of C and T have a side effect; writing 0 to their coil
// memory CO or TO leaves the current value as it is.
TV_SIM_BIT_AREA(X, g_x, sizeOf(g_xSize), BitSideEffect::None)
TV_SIM_BIT_AREA(Y, g_y, sizeOf(g_ySize), BitSideEffect::None)
TV_SIM_BIT_AREA(C, g_c, simarea::C, BitSideEffect::Counter)
TV_SIM_BIT_AREA(CO, g_co, simarea::C, BitSideEffect::None)
TV_SIM_BIT_AREA(T, g_t, simarea::T, BitSideEffect::Timer)
TV_SIM_BIT_AREA(TO, g_to, simarea::T, BitSideEffect::None)
TV_SIM_BIT_AREA(S, g_s, simarea::S, BitSideEffect::None)
TV_SIM_BIT_AREA(M, g_m, simarea::M, BitSideEffect::None)
TV_SIM_WORD_AREA(CV, g_cv, simarea::CV)
TV_SIM_WORD_AREA(TV, g_tv, simarea::T)
TV_SIM_WORD_AREA(R, g_r, simarea::R)
TV_SIM_WORD_AREA(W, g_w, simarea::W)
TV_SIM_BIT_AREA(B, g_b, simarea::B, BitSideEffect::None)
TV_SIM_BIT_AREA(SMLow, g_sml, sizeOf(g_smlSize), BitSideEffect::None)
TV_SIM_WORD_AREA(SDLow, g_sdl, sizeOf(g_sdlSize))
TV_SIM_WORD_AREA(L, g_l, sizeOf(g_lSize))

#undef TV_SIM_BIT_AREA
#undef TV_SIM_WORD_AREA

namespace {
// A 32-bit counter moves as one value of two words; 0 or 1 words move nothing.
bool cv32Refused(int index, int count)
{
    // Two words make one counter, hence count / 2: at the last counter, index + 1 equals the
    // area's end and is admitted. Numbers below CV32First belong to the 16-bit counters and are
    // refused.
    return index < simarea::CV32First || qint64(index) + count / 2 > simarea::C;
}
} // namespace

bool read32CVArea(int index, int count, void *buffer)
{
    // The count passed on is 0 because the area is measured in counters and the caller's count in
    // words; the range itself is judged by cv32Refused, whose refusal is reported as any other.
    if (!admitted(index, 0, simarea::C, kMaxWords, cv32Refused(index, count)))
        return false;
    if (count / 2 != 1)
        return true;
    storeU32(buffer, std::uint32_t(g_cv32[index - simarea::CV32First]));
    return true;
}

bool write32CVArea(int index, int count, const void *buffer)
{
    if (!admitted(index, 0, simarea::C, kMaxWords, cv32Refused(index, count)))
        return false;
    if (count / 2 != 1)
        return true;
    const auto *b = static_cast<const unsigned char *>(buffer);
    // Assembled low byte first through unsigned values, so the top byte is not shifted into a sign
    // bit.
    g_cv32[index - simarea::CV32First] =
        std::int32_t(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                     (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24));
    return true;
}

bool readDArea(int index, int count, void *buffer)
{
    if (count > kMaxWords)
        return false;
    // The check for D7999 with two words has to be added here because both registers lie inside
    // the one array, where the ordinary range check would admit them.
    return readWords(g_d, simarea::D, index, count, buffer, dStraddles(index, count));
}
bool writeDArea(int index, int count, const void *buffer)
{
    if (count > kMaxWords)
        return false;
    return writeWords(g_d, simarea::D, index, count, buffer, dStraddles(index, count));
}

// --- index registers ----------------------------------------------------------------

int indexRegisterElement(bool isZ, int n)
{
    if (n < 0)
        return -1;
    // The registers numbered 0 have places of their own, outside the regular spacing used below.
    if (n == 0)
        return isZ ? 8028 : 8029;
    // Z and V alternate from 8182 on: Z1 is 8182, V1 is 8183 and Z2 is 8184. Computed in 64 bits
    // so that a large n cannot overflow before it is limited.
    const qint64 e = 8180 + 2 * qint64(n) + (isZ ? 0 : 1);
    return e > simarea::D ? simarea::D : int(e); // past the end: refused by the D reader
}

namespace {
// The pointer that is set decides the direction: with readInto the register is read, otherwise it
// is written from writeFrom. Two words of Z1 take V1 as the high half, since the two are
// neighbours in the D array.
bool indexRegisterAccess(bool isZ, int n, int count, void *readInto, const void *writeFrom)
{
    // Refused without a report; the D reader would answer the element -1 of a negative number with
    // an operation error.
    if (count > kMaxWords || n < 0)
        return false;
    const int e = indexRegisterElement(isZ, n);
    // Z0 and V0 are fixed elements: two words of V0 take SD8030 as the high half.
    return readInto ? readDArea(e, count, readInto) : writeDArea(e, count, writeFrom);
}
} // namespace

bool readIndexRegister(const QString &letter, int n, int count, void *buffer)
{
    // Any letter other than Z is treated as V, so the caller has to have settled the letter
    // beforehand.
    return indexRegisterAccess(letter == QLatin1String("Z"), n, count, buffer, nullptr);
}

bool writeIndexRegister(const QString &letter, int n, int count, const void *buffer)
{
    return indexRegisterAccess(letter == QLatin1String("Z"), n, count, nullptr, buffer);
}

// --- the model's extents -------------------------------------------------------------

namespace {
// The register table the extents were taken from: every load has its own generation.
struct ModelKey
{
    // Keeps the state without a model apart from a model whose generation happens to be 0.
    bool hasModel = false;
    quint64 generation = 0;
    bool operator==(const ModelKey &o) const
    {
        return hasModel == o.hasModel && generation == o.generation;
    }
};
// Orders refreshes among themselves. Readers of the sizes do not take it; they use the atomics
// alone.
std::mutex g_modelMutex;
ModelKey g_modelKey;

SimModelAreas areasOfRows(const QList<registerOfPLC *> &rows)
{
    SimModelAreas a;
    // Collected from 0 and not from the defaults in a, so a model with fewer inputs than the
    // default can lower the extent: a last row ending at 127 gives 128.
    int x = 0, y = 0;
    const auto extent = [](const registerOfPLC *r, int max) {
        // The extent is one more than the last number, limited to the array's length. This limit
        // is what lets the transfers trust the size without checking the array itself.
        return int(qBound<qint64>(0, r->last() + 1, max));
    };
    // A letter may appear in several rows; the one reaching furthest sets the extent, and gaps
    // between rows count as present.
    for (const registerOfPLC *r : rows) {
        const QString &name = r->name();
        if (name == QLatin1String("X"))
            x = qMax(x, extent(r, simarea::XYMax));
        else if (name == QLatin1String("Y"))
            y = qMax(y, extent(r, simarea::XYMax));
        else if (name == QLatin1String("SM") && r->first() < simarea::SpecialHighFirst)
            a.specialRelaysLow = qMax(a.specialRelaysLow, extent(r, simarea::SpecialLowMax));
        else if (name == QLatin1String("SD") && r->first() < simarea::SpecialHighFirst)
            a.specialRegistersLow = qMax(a.specialRegistersLow, extent(r, simarea::SpecialLowMax));
        else if (name == QLatin1String("L"))
            a.locals = qMax(a.locals, extent(r, simarea::LocalsMax));
    }
    // A model without X or Y rows (no workbook) keeps the usual 256.
    if (x > 0)
        a.x = x;
    if (y > 0)
        a.y = y;
    return a;
}
} // namespace

void refreshModelAreas()
{
    const specificPLC *plc = specificPLC::instance();
    ModelKey key;
    key.hasModel = plc != nullptr;
    key.generation = plc ? plc->registersGeneration() : 0;
    std::lock_guard<std::mutex> lock(g_modelMutex);
    // The usual case, which makes it cheap to call this before each outside access.
    if (key == g_modelKey)
        return;
    // From here on the same model is not examined again, so a change to its rows is noticed only
    // if it also brings a new generation.
    g_modelKey = key;
    const SimModelAreas a = plc ? areasOfRows(plc->registers()) : SimModelAreas();
    // Only the sizes change; device contents stay as they are. The stores are separate, so a
    // reader running at the same time may see old and new extents side by side, each valid for its
    // own array.
    g_xSize.store(a.x);
    g_ySize.store(a.y);
    g_smlSize.store(a.specialRelaysLow);
    g_sdlSize.store(a.specialRegistersLow);
    g_lSize.store(a.locals);
}

SimModelAreas modelAreas()
{
    SimModelAreas a;
    a.x = sizeOf(g_xSize);
    a.y = sizeOf(g_ySize);
    a.specialRelaysLow = sizeOf(g_smlSize);
    a.specialRegistersLow = sizeOf(g_sdlSize);
    a.locals = sizeOf(g_lSize);
    return a;
}

bool isLowSpecial(const QString &letter, int index)
{
    // A negative index counts as low too, and is then refused by the low area's own range check.
    return index < simarea::SpecialHighFirst &&
           (letter == QLatin1String("SM") || letter == QLatin1String("SD"));
}

int areaSize(SimArea area)
{
    switch (area) {
    case SimArea::X: return sizeOf(g_xSize);
    case SimArea::Y: return sizeOf(g_ySize);
    case SimArea::C:
    case SimArea::CO: return simarea::C;
    case SimArea::T:
    case SimArea::TO:
    case SimArea::TV: return simarea::T;
    case SimArea::S: return simarea::S;
    case SimArea::M: return simarea::M;
    case SimArea::CV: return simarea::CV;
    // The size is the counter count and not the array's length, because positions in this area are
    // counter numbers starting at CV32First.
    case SimArea::CV32: return simarea::C;
    case SimArea::D: return simarea::D;
    case SimArea::R: return simarea::R;
    case SimArea::W: return simarea::W;
    case SimArea::B: return simarea::B;
    case SimArea::SML: return sizeOf(g_smlSize);
    case SimArea::SDL: return sizeOf(g_sdlSize);
    case SimArea::L: return sizeOf(g_lSize);
    // Index registers have no extent of their own: their elements are checked as D when they are
    // accessed.
    case SimArea::IndexZ:
    case SimArea::IndexV:
    case SimArea::None: break;
    }
    return 0;
}

// --- by area and by letter ----------------------------------------------------------

SimArea areaOfLetter(const QString &letter)
{
    struct Entry
    {
        const char *name;
        SimArea area;
    };
    static const Entry kOrder[] = {
        {"X", SimArea::X},      {"Y", SimArea::Y},       {"C", SimArea::C}, {"CO", SimArea::CO},
        {"CV", SimArea::CV},    {"32CV", SimArea::CV32}, {"T", SimArea::T}, {"TO", SimArea::TO},
        {"TV", SimArea::TV},    {"S", SimArea::S},       {"M", SimArea::M}, {"SM", SimArea::M},
        {"D", SimArea::D},      {"SD", SimArea::D},      {"R", SimArea::R}, {"V", SimArea::IndexV},
        {"Z", SimArea::IndexZ}, {"W", SimArea::W},       {"B", SimArea::B}, {"L", SimArea::L},
    };
    // Letters must match exactly. SM and M share one area, as do SD and D, so the result is right
    // only for special devices in the high range; areaOfLetterAt handles the low ones.
    for (const Entry &e : kOrder) {
        if (letter == QLatin1String(e.name))
            return e.area;
    }
    return SimArea::None;
}

SimArea areaOfLetterAt(const QString &letter, int index)
{
    // Tested first because the plain lookup would send a low number such as SM100 to M100.
    if (isLowSpecial(letter, index))
        return letter == QLatin1String("SM") ? SimArea::SML : SimArea::SDL;
    return areaOfLetter(letter);
}

bool readArea(SimArea area, int index, int count, void *buffer)
{
    switch (area) {
    case SimArea::X: return readXArea(index, count, buffer);
    case SimArea::Y: return readYArea(index, count, buffer);
    case SimArea::C: return readCArea(index, count, buffer);
    case SimArea::CO: return readCOArea(index, count, buffer);
    case SimArea::CV: return readCVArea(index, count, buffer);
    case SimArea::CV32: return read32CVArea(index, count, buffer);
    case SimArea::T: return readTArea(index, count, buffer);
    case SimArea::TO: return readTOArea(index, count, buffer);
    case SimArea::TV: return readTVArea(index, count, buffer);
    case SimArea::S: return readSArea(index, count, buffer);
    case SimArea::M: return readMArea(index, count, buffer);
    case SimArea::D: return readDArea(index, count, buffer);
    case SimArea::R: return readRArea(index, count, buffer);
    case SimArea::W: return readWArea(index, count, buffer);
    case SimArea::B: return readBArea(index, count, buffer);
    case SimArea::IndexZ: return indexRegisterAccess(true, index, count, buffer, nullptr);
    case SimArea::IndexV: return indexRegisterAccess(false, index, count, buffer, nullptr);
    case SimArea::SML: return readSMLowArea(index, count, buffer);
    case SimArea::SDL: return readSDLowArea(index, count, buffer);
    case SimArea::L: return readLArea(index, count, buffer);
    // An unknown letter ends here: the transfer fails without an operation error, and the buffer
    // is left alone.
    case SimArea::None: break;
    }
    return false;
}

// Writing through this function keeps the side effects of the single areas, such as zeroing the
// current value when a C or T contact is written 0.
bool writeArea(SimArea area, int index, int count, const void *buffer)
{
    switch (area) {
    case SimArea::X: return writeXArea(index, count, buffer);
    case SimArea::Y: return writeYArea(index, count, buffer);
    case SimArea::C: return writeCArea(index, count, buffer);
    case SimArea::CO: return writeCOArea(index, count, buffer);
    case SimArea::CV: return writeCVArea(index, count, buffer);
    case SimArea::CV32: return write32CVArea(index, count, buffer);
    case SimArea::T: return writeTArea(index, count, buffer);
    case SimArea::TO: return writeTOArea(index, count, buffer);
    case SimArea::TV: return writeTVArea(index, count, buffer);
    case SimArea::S: return writeSArea(index, count, buffer);
    case SimArea::M: return writeMArea(index, count, buffer);
    case SimArea::D: return writeDArea(index, count, buffer);
    case SimArea::R: return writeRArea(index, count, buffer);
    case SimArea::W: return writeWArea(index, count, buffer);
    case SimArea::B: return writeBArea(index, count, buffer);
    case SimArea::IndexZ: return indexRegisterAccess(true, index, count, nullptr, buffer);
    case SimArea::IndexV: return indexRegisterAccess(false, index, count, nullptr, buffer);
    case SimArea::SML: return writeSMLowArea(index, count, buffer);
    case SimArea::SDL: return writeSDLowArea(index, count, buffer);
    case SimArea::L: return writeLArea(index, count, buffer);
    case SimArea::None: break;
    }
    return false;
}

// Gives direct access to the bytes, bypassing range check, error report and side effects. The
// caller has to stay below size, and has to zero the current value itself where a counter or timer
// contact calls for it. Word areas give a null pointer and size 0.
std::uint8_t *bitAreaData(SimArea area, int &size)
{
    switch (area) {
    case SimArea::X: size = sizeOf(g_xSize); return g_x;
    case SimArea::Y: size = sizeOf(g_ySize); return g_y;
    case SimArea::C: size = simarea::C; return g_c;
    case SimArea::CO: size = simarea::C; return g_co;
    case SimArea::T: size = simarea::T; return g_t;
    case SimArea::TO: size = simarea::T; return g_to;
    case SimArea::S: size = simarea::S; return g_s;
    case SimArea::M: size = simarea::M; return g_m;
    case SimArea::B: size = simarea::B; return g_b;
    case SimArea::SML: size = sizeOf(g_smlSize); return g_sml;
    default: break;
    }
    size = 0;
    return nullptr;
}

bool readSoftComponent(const QString &letter, int index, int count, void *buffer)
{
    return readArea(areaOfLetterAt(letter, index), index, count, buffer);
}

bool writeSoftComponent(QString &letter, int index, int count, const void *buffer)
{
    // The change reaches the caller: its string is left without the group prefix. The area must be
    // looked up after this, since the lookup accepts bare letters only.
    letter = tv::operand::withoutGroupPrefix(letter);
    return writeArea(areaOfLetterAt(letter, index), index, count, buffer);
}

bool simulatorReadDevice(QString letter, int index, int count, void *buffer)
{
    // Brings the extents up to date first, as an access from outside may be the first one after a
    // model was loaded. The device mutex is not taken here.
    refreshModelAreas();
    return readSoftComponent(letter, index, count, buffer);
}

bool simulatorWriteDevice(QString letter, int index, int count, const void *buffer)
{
    // letter is this function's own copy, so the prefix removal in writeSoftComponent does not
    // reach the outside caller.
    refreshModelAreas();
    return writeSoftComponent(letter, index, count, buffer);
}

// --- range services -----------------------------------------------------------------

int softComponentAreaSize(const QString &letter)
{
    struct Entry
    {
        const char *name;
        int size;
    };
    // Extents that follow the model are read at each call; in the static table below they would
    // stay at the value of the first call.
    if (letter == QLatin1String("X"))
        return sizeOf(g_xSize);
    if (letter == QLatin1String("Y"))
        return sizeOf(g_ySize);
    if (letter == QLatin1String("L"))
        return sizeOf(g_lSize);
    static const Entry kSizes[] = {{"S", simarea::S},  {"T", simarea::T}, {"TV", simarea::T},
                                   {"C", simarea::C},  {"M", simarea::M}, {"D", simarea::D},
                                   {"SD", simarea::D}, {"R", simarea::R}, {"W", simarea::W},
                                   {"B", simarea::B}};
    for (const Entry &e : kSizes) {
        if (letter == QLatin1String(e.name))
            return e.size;
    }
    // A letter not listed gives 0, which includes SM and the separate counter value names.
    return 0;
}

bool isSoftComponentRangeValid(const QString &letter, int start, int count)
{
    // A negative start (an index register moving an operand below 0) is refused too.
    if (start < 0)
        return false;
    // One past the last element, in 64 bits, so a large count cannot wrap round to a valid end.
    const qint64 end = qint64(start) + count;
    if (isLowSpecial(letter, start))
        return end <= areaSize(letter == QLatin1String("SM") ? SimArea::SML : SimArea::SDL);
    if (letter == QLatin1String("L"))
        return end <= sizeOf(g_lSize);
    if (letter == QLatin1String("S") || letter == QLatin1String("T") ||
        letter == QLatin1String("TV"))
        return end <= softComponentAreaSize(letter);
    // The start decides which kind of counter is meant, and the range has to end within that kind:
    // two elements from the last 16-bit counter on are refused, although the contact array would
    // hold both.
    if (letter == QLatin1String("C") || letter == QLatin1String("CV") ||
        letter == QLatin1String("32CV"))
        return end <= (start < simarea::CV32First ? simarea::CV : simarea::C);
    // Ordinary and special registers are kept apart: D7999 with a count of 2 ends at 8001 and is
    // refused, while D8000 with the same count is measured against the whole array.
    if (letter == QLatin1String("D") || letter == QLatin1String("SD"))
        return end <= (start <= 7999 ? 8000 : simarea::D);
    if (letter == QLatin1String("R"))
        return end <= simarea::R;
    if (letter == QLatin1String("W") || letter == QLatin1String("B"))
        return end <= simarea::W;
    // Tighter than the limit of a direct transfer, which admits M up to the length of the array it
    // shares with SM.
    if (letter == QLatin1String("M"))
        return end <= 7680;
    if (letter == QLatin1String("SM"))
        return end <= simarea::M;
    if (letter == QLatin1String("X"))
        return end <= sizeOf(g_xSize);
    if (letter == QLatin1String("Y"))
        return end <= sizeOf(g_ySize);
    // Letters without a limit here pass, among them V and Z, whose elements are checked at the
    // access itself.
    return true;
}

void clearSoftComponentRange(const QString &letter, int start, int end)
{
    // The end is inclusive, and one that lies before the start is raised to it, so at least the
    // start element is addressed.
    if (end <= start)
        end = start;
    // Elements outside the letter's area are never touched (zeroSpan clips).
    const auto is = [&letter](const char *a, const char *b = nullptr) {
        return letter == QLatin1String(a) || (b && letter == QLatin1String(b));
    };
    if (isLowSpecial(letter, start)) {
        // Below 8000 the range stays in the low area (clipped at its end).
        if (is("SM"))
            zeroSpan(g_sml, sizeOf(g_smlSize), start, end);
        else
            zeroSpan(g_sdl, sizeOf(g_sdlSize), start, end);
    } else if (is("X")) {
        zeroSpan(g_x, sizeOf(g_xSize), start, end);
    } else if (is("Y")) {
        zeroSpan(g_y, sizeOf(g_ySize), start, end);
    } else if (is("L")) {
        zeroSpan(g_l, sizeOf(g_lSize), start, end);
    } else if (is("S")) {
        zeroSpan(g_s, simarea::S, start, end);
    } else if (is("M", "SM")) {
        zeroSpan(g_m, simarea::M, start, end);
    } else if (is("D", "SD")) {
        zeroSpan(g_d, simarea::D, start, end);
    } else if (is("R")) {
        zeroSpan(g_r, simarea::R, start, end);
    } else if (is("W")) {
        zeroSpan(g_w, simarea::W, start, end);
    } else if (is("B")) {
        zeroSpan(g_b, simarea::B, start, end);
    } else if (is("C", "CV") || is("32CV")) {
        // Contact and current value are cleared together for whichever counter name was given; the
        // coil memory keeps its state.
        zeroSpan(g_c, simarea::C, start, end);
        // The start selects the value array. Positions past its end are cut off by zeroSpan, so a
        // range beginning in the 16-bit counters leaves 32-bit values alone.
        if (start < simarea::CV32First)
            zeroSpan(g_cv, simarea::CV, start, end);
        else
            zeroSpan(g_cv32, simarea::CV32, start - simarea::CV32First, end - simarea::CV32First);
    } else if (is("T", "TV")) {
        // As with counters, contact and current value go together and the coil memory stays.
        zeroSpan(g_t, simarea::T, start, end);
        zeroSpan(g_tv, simarea::T, start, end);
    }
}

void clearAllSoftComponents()
{
    refreshModelAreas();
    // Arrays are cleared at their full length, not just up to the model's extent, so no old value
    // can appear when a later model is larger. Latched devices go as well.
    std::memset(g_sml, 0, sizeof g_sml);
    std::memset(g_sdl, 0, sizeof g_sdl);
    std::memset(g_l, 0, sizeof g_l);
    std::memset(g_x, 0, sizeof g_x);
    std::memset(g_y, 0, sizeof g_y);
    std::memset(g_c, 0, sizeof g_c);
    std::memset(g_co, 0, sizeof g_co);
    std::memset(g_t, 0, sizeof g_t);
    std::memset(g_to, 0, sizeof g_to);
    std::memset(g_s, 0, sizeof g_s);
    std::memset(g_m, 0, sizeof g_m);
    std::memset(g_cv, 0, sizeof g_cv);
    std::memset(g_cv32, 0, sizeof g_cv32);
    std::memset(g_tv, 0, sizeof g_tv);
    std::memset(g_d, 0, sizeof g_d);
    std::memset(g_r, 0, sizeof g_r);
    std::memset(g_w, 0, sizeof g_w);
    std::memset(g_b, 0, sizeof g_b);
}

void clearLatchedDevices(const QVector<int> &latchRanges)
{
    const LatchSet l(latchRanges);
    // Coil memory covers all counters under their own numbers and needs no offset, while the
    // 32-bit values below do. Counter contacts are not touched here. The pairs are clipped as in
    // clearNonLatched, so the two functions agree on what is latched.
    zeroPair(g_co, simarea::C, l.c16);
    zeroPair(g_co, simarea::C, l.c32);
    zeroPair(g_cv, simarea::CV, l.c16);
    zeroPair(g_cv32, simarea::CV32, l.c32, simarea::CV32First);
    zeroPair(g_m, simarea::M, l.m);
    zeroPair(g_s, simarea::S, l.s);
    zeroPair(g_d, simarea::D, l.d);
}

void clearNonLatchedDevices(const QVector<int> &latchRanges)
{
    // Special relays and registers survive this form, the low ones included.
    clearNonLatched(latchRanges, true);
}

void clearNonLatchedAtStop(QVector<int> latchRanges)
{
    // Special devices are cleared here too, and the counters' coil memory goes without regard to
    // its latch.
    clearNonLatched(latchRanges, false);
}

// --- run flag and lock --------------------------------------------------------------

void setInterpreterRunFlag(bool on)
{
    simdetail::interpreterRunFlag.store(on);
}

namespace simdetail {
// Counts threads between announcing themselves and obtaining the memory. A mutex gives no promise
// of turns, so the scan could keep retaking it; this count tells it when to step back.
std::atomic<int> deviceMemoryWaiters{0};
std::atomic<bool> interpreterRunFlag{true};

void handOverDeviceMemory()
{
    // A thread that does not hold the memory must leave here, as unlocking a mutex it does not own
    // is undefined.
    if (t_scanHoldDepth == 0)
        return;
    // One unlock frees the memory at any nesting depth, because only the outermost hold locked it.
    // Other threads may change devices until the lock below, so values read before this call can
    // be outdated after it.
    g_deviceMutex.unlock();
    // Give every thread that announced itself the chance to take the memory; bounded,
    // so a waiter that is slow to wake cannot hold the scan for long.
    for (int i = 0; i < 1000 && deviceMemoryWaiters.load(std::memory_order_acquire) != 0; ++i)
        QThread::yieldCurrentThread();
    // Retaken before returning, which restores what the unchanged depth promises to the holds
    // still open on this thread.
    g_deviceMutex.lock();
}
} // namespace simdetail

DeviceMemoryGuard::DeviceMemoryGuard()
{
    if (t_scanHoldDepth > 0)
        return; // the scan thread already holds it
    // Announced before blocking, so that a scan which is running now already sees someone waiting
    // when it next offers the memory.
    simdetail::deviceMemoryWaiters.fetch_add(1, std::memory_order_acq_rel);
    g_deviceMutex.lock();
    // Withdrawn only once the mutex is held. The scan's waiting loops end at this point, and the
    // scan then blocks on the mutex until this guard is gone.
    simdetail::deviceMemoryWaiters.fetch_sub(1, std::memory_order_acq_rel);
}

DeviceMemoryGuard::~DeviceMemoryGuard()
{
    // Repeats the constructor's test, so the depth has to be the same at both ends. A guard may
    // live inside a scan hold, but a hold must not be opened on the same thread under a guard, as
    // it would lock the mutex twice.
    if (t_scanHoldDepth == 0)
        g_deviceMutex.unlock();
}

ScanMemoryHold::ScanMemoryHold()
    : m_outer(t_scanHoldDepth == 0)
{
    // A nested hold only counts; the memory is already held by the outer one, and yielding here
    // would let nobody in.
    if (m_outer) {
        // Scans follow each other without pause: let announced waiters in first.
        for (int i = 0;
             i < 1000 && simdetail::deviceMemoryWaiters.load(std::memory_order_acquire) != 0; ++i)
            QThread::yieldCurrentThread();
        // The wait above is bounded, so this may still have to queue behind a guard that holds the
        // memory.
        g_deviceMutex.lock();
    }
    // Raised after the mutex is obtained, so guards made later on this thread can take a depth
    // above 0 as proof of ownership.
    ++t_scanHoldDepth;
}

ScanMemoryHold::~ScanMemoryHold()
{
    --t_scanHoldDepth;
    // Decided by the remembered role of this object; inner holds lower the depth and leave the
    // memory locked for the outer one.
    if (m_outer)
        g_deviceMutex.unlock();
}
