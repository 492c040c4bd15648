/*
 * Turns the operand texts of instruction lines into constants, devices or addresses once and
 * reuses them on later scans, and keeps the earlier conditions that pulse instructions compare
 * with. An instruction body works through a SimLineOperands, whose constructor picks the cached
 * entry for the line's key. Its reads, writes and addresses go through slot(), which parses a text
 * on its first use in a given mode; after that only index registers and device memory are
 * consulted. The cache is global, so invalidateResolvedOperands() has to run before texts can get
 * a new meaning. The last functions work out which elements of a block lie inside an area.
 */
#include "siminstructionframe.h"

#include "operandtext.h"

#include <cstring>
#include <limits>
#include <unordered_map>

// --- edge memory ---------------------------------------------------------------------------

bool PulseMemory::previousCondition(int key, bool current)
{
    // Keys from 0 up to kFlatKeys index a vector that grows to the highest key used, where -1
    // marks a key not seen yet; other keys, negative ones included, go to the map.
    if (key >= 0 && key < kFlatKeys) {
        if (size_t(key) >= m_flat.size())
            m_flat.resize(size_t(key) + 1, -1);
        std::int8_t &slot = m_flat[size_t(key)];
        // The first call for a key stores the condition but returns false, so a condition that is
        // already on then looks like a rising edge to a caller that compares the two.
        if (slot < 0) {
            slot = current ? 1 : 0;
            ++m_count;
            return false;
        }
        return slot != 0;
    }
    const auto it = m_other.constFind(key);
    if (it == m_other.constEnd()) {
        m_other.insert(key, current);
        ++m_count;
        return false;
    }
    return it.value();
}

// Updates a key that previousCondition() has registered and ignores an unknown one, so the read
// has to come before the store.
void PulseMemory::storeCondition(int key, bool condition)
{
    if (key >= 0 && key < kFlatKeys) {
        if (size_t(key) < m_flat.size() && m_flat[size_t(key)] >= 0)
            m_flat[size_t(key)] = condition ? 1 : 0;
        return;
    }
    const auto it = m_other.find(key);
    if (it != m_other.end())
        it.value() = condition;
}

void PulseMemory::clear()
{
    // Swapping with an empty vector frees the storage, which clear() on the vector would keep.
    std::vector<std::int8_t>().swap(m_flat);
    m_other.clear();
    m_count = 0;
}

int PulseMemory::size() const
{
    return m_count;
}

namespace simframe {

const QString &operandAt(const QStringList &operands, int i)
{
    static const QString kMissing;
    return i >= 0 && i < operands.size() ? operands.at(i) : kMissing;
}

std::uint32_t floatBits(float f)
{
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float bitsFloat(std::uint32_t bits)
{
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

float toSingle(double v)
{
    // This is halfway between the largest float, 2^128 - 2^104, and 2^128, so from here on
    // rounding to nearest gives infinity. The tests come before the cast because casting a double
    // beyond the float range is undefined in C++. NaN fails both tests and reaches the cast.
    constexpr double kRoundsToInfinity = 3.4028235677973366e38; // 2^128 - 2^103
    if (v >= kRoundsToInfinity)
        return std::numeric_limits<float>::infinity();
    if (v <= -kRoundsToInfinity)
        return -std::numeric_limits<float>::infinity();
    return float(v);
}

bool readRelay(int number)
{
    unsigned char b[4] = {0, 0, 0, 0};
    readMArea(number, 1, b);
    return b[0] & 1;
}

void writeRelay(int number, bool on)
{
    const unsigned char b[4] = {static_cast<unsigned char>(on ? 1 : 0), 0, 0, 0};
    writeMArea(number, 1, b);
}

// --- resolved operand texts ----------------------------------------------------------------

// An index register suffix of an operand text.
struct IndexRef
{
    bool used = false;
    bool isZ = false;
    bool as32 = false;
    std::uint8_t words = 1;
    int number = 0;
};

namespace {

const QString kCounterValue = QStringLiteral("CV");
const QString kCounterValue32 = QStringLiteral("32CV");

int numberOrZero(const QString &text)
{
    // Text that is not a decimal number counts as 0, so a suffix of V or Z without digits selects
    // register 0.
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

// A K-digit group names bits: K followed by a digit and one of the device letters.
bool isDigitGroup(const QString &text)
{
    return tv::operand::hasGroupLetter(text, tv::operand::SimulatedGroupLetters);
}

IndexRef indexFrom(const QString &suffix, bool wide)
{
    IndexRef r;
    if (suffix.isEmpty())
        return r;
    r.used = true;
    r.isZ = suffix.startsWith(QLatin1Char('Z'));
    r.number = numberOrZero(suffix.mid(1));
    r.words = wide ? 2 : 1;
    r.as32 = wide;
    return r;
}

// The value of an index register; 0 when it cannot be read (its read reports the fault).
std::int32_t indexRegisterValue(const IndexRef &r)
{
    unsigned char b[4] = {0, 0, 0, 0};
    if (!readArea(r.isZ ? SimArea::IndexZ : SimArea::IndexV, r.number, r.words, b))
        return 0;
    const std::uint32_t v = bufferU32(b);
    return r.as32 ? asInt32(v) : asInt16(v);
}

int widthOf(SlotMode mode)
{
    switch (mode) {
    case SlotMode::Source16:
    case SlotMode::Word:
    case SlotMode::Constant16:
    case SlotMode::Address2: return 2;
    case SlotMode::Bit:
    case SlotMode::Address1: return 1;
    default: return 4;
    }
}

} // namespace

// One operand text resolved for one mode. Kind::Nothing means that the text did not fit the mode:
// read() then returns bits 0 and write() returns false.
struct SimLineOperands::Slot
{
    enum class Kind : std::uint8_t { Nothing, Integer, Float, Device, Address };
    int index = -1;
    SlotMode mode = SlotMode::Word;
    Kind kind = Kind::Nothing;
    std::int32_t constant = 0; // integer constant (without its index) or float bits
    IndexRef idx;
    SimOperand device;
    // Addresses.
    QString letter;
    SimArea area = SimArea::None;
    int number = 0;
    int size = 1;
    bool counterValue = false;

    void resolve(const QString &text, int i, SlotMode m);
    bool resolveConstant(const QString &text, int width);
    bool resolveDevice(const QString &text, int width);
    bool resolveAddress(const QString &text, int width);
};

struct SimLineOperands::Entry
{
    // A line that uses more than six pairs of operand and mode still works, but the further ones
    // go to the spare slot and are parsed again on each use.
    static constexpr int kSlots = 6;
    const void *tag = nullptr;
    unsigned epoch = 0;
    QStringList ops;
    Slot items[kSlots];
    int used = 0;
};

namespace {

// A new Entry has epoch 0, so starting at 1 makes its first comparison in the constructor fail.
unsigned g_epoch = 1;
constexpr int kFlatKeys = 1 << 20;
std::vector<std::unique_ptr<SimLineOperands::Entry>> g_flatEntries;
std::unordered_map<int, std::unique_ptr<SimLineOperands::Entry>> g_otherEntries;

} // namespace

bool SimLineOperands::Slot::resolveConstant(const QString &text, int width)
{
    // A digit group starts with K like a decimal constant, so it has to be ruled out before the
    // constant service sees the text.
    if (isDigitGroup(text))
        return false;
    const tv::operand::Constant constantKind = tv::operand::constantKind(text);
    if (constantKind != tv::operand::Constant::Decimal &&
        constantKind != tv::operand::Constant::Hex)
        return false;
    // Recognised by the constant service on the text without its index suffix; the
    // index register is added at each use.
    QString base = text;
    const QString suffix = tv::operand::takeIndexSuffix(base, 0);
    unsigned char b[4] = {0, 0, 0, 0};
    if (!parseConstantOperand(base, width, b))
        return false;
    kind = Kind::Integer;
    constant = asInt32(bufferU32(b));
    idx = indexFrom(suffix, width == 4);
    return true;
}

bool SimLineOperands::Slot::resolveDevice(const QString &text, int width)
{
    QString t = text;
    if (!resolveOperandValue(t, width, width == 4 ? 2 : 1, device))
        return false;
    kind = Kind::Device;
    return true;
}

bool SimLineOperands::Slot::resolveAddress(const QString &text, int width)
{
    QString t = text;
    // A digit group covers four bits per digit: K4M0 becomes address M0 with size 16. The width
    // drops to 1 because single bits are addressed, which also makes an index suffix a 16-bit one.
    int groupBits = -1;
    if (isDigitGroup(t)) {
        groupBits = 4 * qMax(0, tv::operand::groupDigit(t));
        t = tv::operand::withoutGroupPrefix(t);
        width = 1;
    }
    const QString suffix = tv::operand::takeIndexSuffix(t);
    QString l;
    int n = 0;
    int count = 0;
    if (!parseOperandAddressCount(t, width, l, n, count))
        return false;
    const bool counter = l == kCounterValue || l == kCounterValue32;
    // Constants (K, H, E) resolve to a letter but name no device.
    if (!counter && areaOfLetter(l) == SimArea::None)
        return false;
    kind = Kind::Address;
    letter = l;
    number = n;
    size = groupBits >= 0 ? groupBits : count;
    counterValue = l == kCounterValue || l == kCounterValue32;
    area = areaOfLetterAt(l, n);
    idx = indexFrom(suffix, width == 4);
    return true;
}

void SimLineOperands::Slot::resolve(const QString &text, int i, SlotMode m)
{
    index = i;
    mode = m;
    // Slots are reused for other texts, so the kind and index of the former text must not survive
    // a failed resolution.
    kind = Kind::Nothing;
    idx = IndexRef();
    const int width = widthOf(m);
    switch (m) {
    case SlotMode::Source16:
    case SlotMode::Source32:
        if (!resolveConstant(text, width))
            resolveDevice(text, width);
        break;
    case SlotMode::SourceFloat:
        // An integer constant is accepted in this mode only; SourceFloatE starts below, at the
        // float constant, and tries a K or H text as a device.
        if (resolveConstant(text, 4))
            break;
        [[fallthrough]];
    case SlotMode::SourceFloatE: {
        QString t = text;
        float f = 0;
        if (parseFloatOperand(t, 4, f)) {
            kind = Kind::Float;
            constant = asInt32(floatBits(f));
        } else {
            resolveDevice(text, 4);
        }
        break;
    }
    case SlotMode::Bit:
    case SlotMode::Word:
    case SlotMode::DoubleWord: resolveDevice(text, width); break;
    case SlotMode::Constant16:
    case SlotMode::Constant32: resolveConstant(text, width); break;
    case SlotMode::Address1:
    case SlotMode::Address2:
    case SlotMode::Address4: resolveAddress(text, width); break;
    }
}

SimLineOperands::SimLineOperands(const QStringList &operands, int key, const void *tag)
    : m_ops(operands)
    , m_entry(nullptr)
{
    // Entries are held by pointer, so growing the vector moves the pointers and leaves m_entry of
    // a SimLineOperands in use valid.
    std::unique_ptr<Entry> *holder = nullptr;
    if (key >= 0 && key < kFlatKeys) {
        if (size_t(key) >= g_flatEntries.size())
            g_flatEntries.resize(size_t(key) + 1);
        holder = &g_flatEntries[size_t(key)];
    } else {
        holder = &g_otherEntries[key];
    }
    if (!*holder)
        *holder = std::make_unique<Entry>();
    Entry *e = holder->get();
    // Lines that share a key (a subroutine's lines and the main program's) take turns.
    if (e->tag != tag || e->epoch != g_epoch || e->ops != operands) {
        e->tag = tag;
        e->epoch = g_epoch;
        e->used = 0;
    }
    // Holding the caller's list makes the next comparison a pointer test, also when the
    // same texts come from a program prepared anew.
    e->ops = operands;
    m_entry = e;
}

SimLineOperands::~SimLineOperands() = default;

SimLineOperands::Slot *SimLineOperands::slot(int i, SlotMode mode)
{
    Entry *e = m_entry;
    for (int k = 0; k < e->used; ++k) {
        if (e->items[k].index == i && e->items[k].mode == mode)
            return &e->items[k];
    }
    Slot *s = nullptr;
    if (e->used < Entry::kSlots) {
        s = &e->items[e->used++];
    } else {
        // The object has a single spare slot, so a pointer returned from it holds the wrong
        // operand after the next call that overflows.
        if (!m_spare)
            m_spare = std::make_unique<Slot>();
        s = m_spare.get();
    }
    s->resolve(operandAt(m_ops, i), i, mode);
    return s;
}

SimValue SimLineOperands::read(int i, SlotMode mode)
{
    Slot *s = slot(i, mode);
    SimValue v;
    switch (s->kind) {
    case Slot::Kind::Integer: {
        std::int32_t value = s->constant;
        if (s->idx.used) {
            const std::int32_t iv = indexRegisterValue(s->idx);
            value = widthOf(mode) == 4 ? wrapAdd32(value, iv) : std::int32_t(wrapAdd16(value, iv));
        }
        v.kind = SimValue::Kind::Integer;
        v.bits = std::uint32_t(value);
        v.ok = true;
        break;
    }
    case Slot::Kind::Float:
        v.kind = SimValue::Kind::Float;
        v.bits = std::uint32_t(s->constant);
        v.ok = true;
        break;
    case Slot::Kind::Device: {
        unsigned char b[4] = {0, 0, 0, 0};
        v.kind = SimValue::Kind::Device;
        // The kind stays Device when the read fails; only ok tells a failed read from a stored
        // zero.
        v.ok = readResolvedOperand(s->device, b);
        v.bits = bufferU32(b);
        break;
    }
    case Slot::Kind::Nothing:
    case Slot::Kind::Address: break;
    }
    return v;
}

std::int32_t SimLineOperands::int16Full(int i)
{
    // A constant keeps its 32 bits here, while a device word is sign-extended. Constant bits
    // 0x0000FFFF give 65535, where int16Low() gives -1.
    const SimValue v = read(i, SlotMode::Source16);
    return v.kind == SimValue::Kind::Integer ? asInt32(v.bits) : asInt16(v.bits);
}

std::int16_t SimLineOperands::int16Low(int i)
{
    return asInt16(read(i, SlotMode::Source16).bits);
}

std::int32_t SimLineOperands::int32(int i)
{
    return asInt32(read(i, SlotMode::Source32).bits);
}

float SimLineOperands::floatValue(int i, SlotMode mode)
{
    // An integer constant is converted by value, so K3 gives 3.0. Float constants and devices
    // already hold float bits, which are reinterpreted unchanged.
    const SimValue v = read(i, mode);
    if (v.kind == SimValue::Kind::Integer)
        return float(asInt32(v.bits));
    return bitsFloat(v.bits);
}

std::uint32_t SimLineOperands::deviceBits(int i, SlotMode mode)
{
    return read(i, mode).bits;
}

bool SimLineOperands::constant(int i, SlotMode mode, std::int32_t &value)
{
    const SimValue v = read(i, mode);
    value = v.kind == SimValue::Kind::Integer ? asInt32(v.bits) : 0;
    return v.kind == SimValue::Kind::Integer;
}

bool SimLineOperands::write(int i, SlotMode mode, std::uint32_t bits)
{
    Slot *s = slot(i, mode);
    if (s->kind != Slot::Kind::Device)
        return false;
    unsigned char b[4];
    setBufferU32(b, bits);
    return writeResolvedOperand(s->device, b);
}

SimAddress SimLineOperands::address(int i, SlotMode mode)
{
    Slot *s = slot(i, mode);
    SimAddress a;
    if (s->kind != Slot::Kind::Address)
        return a;
    a.ok = true;
    a.number = s->idx.used ? int(wrapAdd32(s->number, indexRegisterValue(s->idx))) : s->number;
    a.size = s->size;
    if (s->counterValue) {
        // The counter type is decided after indexing: number 198 with an index of 5 becomes 203
        // and is addressed as a 32-bit counter, although the text named a 16-bit one.
        const bool wide = a.number > 199;
        a.letter = wide ? &kCounterValue32 : &kCounterValue;
        a.area = wide ? SimArea::CV32 : SimArea::CV;
    } else {
        a.letter = &s->letter;
        a.area = s->area;
    }
    return a;
}

void invalidateResolvedOperands()
{
    ++g_epoch;
    // This destroys the entries, so no SimLineOperands built earlier may be used after the call.
    std::vector<std::unique_ptr<SimLineOperands::Entry>>().swap(g_flatEntries);
    g_otherEntries.clear();
}

// --- runs of elements ------------------------------------------------------------------------

void areaElementBounds(SimArea area, int &first, int &end)
{
    first = 0;
    switch (area) {
    case SimArea::CV32:
        first = simarea::CV32First;
        end = simarea::C;
        break;
    // Index registers live in the SD area: from V166 and Z166 on none is there.
    case SimArea::IndexZ:
    case SimArea::IndexV: end = 166; break;
    default: end = areaSize(area); break;
    }
}

// Finds the range lo to hi, hi excluded, of block indices whose elements lie wholly inside the
// area. With bounds 0 and 100, start -5, size 4 and n 30, lo is 8 / 4 = 2 (element 3) and hi is
// 101 / 4 + 1 = 26, as index 25 covers 95 to 98. Since 26 is below 30, refusedOutside is set.
void blockIndexRange(SimArea area, std::int64_t start, int size, std::int64_t n, std::int64_t &lo,
                     std::int64_t &hi, bool &refusedOutside)
{
    lo = 0;
    hi = 0;
    refusedOutside = false;
    if (n <= 0 || area == SimArea::None)
        return;
    if (size <= 0) {
        // Every element is the same empty run: one access decides for all.
        hi = 1;
        return;
    }
    int first = 0;
    int end = 0;
    areaElementBounds(area, first, end);
    // A 32-bit counter is addressed by its number: one value per element number.
    std::int64_t span = size;
    if (area == SimArea::CV32) {
        span = 1;
        if (size < 2)
            ++end; // a one-word access there moves nothing and is accepted up to C256
    }
    // Index registers below 0 are refused without a report; elsewhere with one.
    const bool belowReports = area != SimArea::IndexZ && area != SimArea::IndexV;
    if (start < first) {
        lo = (first - start + size - 1) / size;
    }
    const std::int64_t room = std::int64_t(end) - span - start;
    hi = room < 0 ? 0 : room / size + 1;
    // lo is limited to n first, because qBound needs its lower bound not to exceed the upper one.
    // A block entirely outside ends with lo equal to hi, an empty range.
    lo = qMin(lo, n);
    hi = qBound(lo, hi, n);
    refusedOutside = (lo > 0 && belowReports) || hi < n;
}

} // namespace simframe
