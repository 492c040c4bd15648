/*
 * Places constants in one byte image and keeps a bitmap with one bit per byte, so a later, smaller
 * constant can fill a gap that alignment left. The number allocators pass their bytes, lowest
 * first, to allocate, which steps through aligned offsets, while strings search the free runs.
 * Both end in store, which copies the bytes, marks them and raises the used end if needed. Start
 * hints spare repeated scans; they hold only for the current bitmap, so reset restarts them with
 * it.
 */
#include "constantpool.h"

#include <cstring>

// The buffer has at least four bytes even at capacity 0, because setUsedEnd writes there
// unconditionally; an alignment of at least 1 keeps the remainder in alignEnd defined.
ConstantPool::ConstantPool(qint32 capacity, qint32 alignment)
    : m_capacity(qMax(0, capacity))
    , m_alignment(qMax(1, alignment))
    , m_data(new quint8[size_t(qMax(4, m_capacity))])
    , m_map(new quint32[size_t((m_capacity + 31) / 32 + 1)])
{
    reset();
}

ConstantPool::~ConstantPool()
{
    delete[] m_data;
    delete[] m_map;
}

void ConstantPool::reset()
{
    std::memset(m_data, 0, size_t(qMax(4, m_capacity)));
    std::memset(m_map, 0, sizeof(quint32) * size_t((m_capacity + 31) / 32 + 1));
    if (m_capacity > 4)
        markRun(0, 4);
    setUsedEnd(4);
    m_next1 = m_next2 = m_next4 = 4;
    for (qint32 &hint : m_stringHints)
        hint = 4;
}

bool ConstantPool::isTaken(qint32 offset) const
{
    if (offset < 0 || offset > m_usedEnd || offset >= m_capacity)
        return false;
    return (m_map[offset >> 5] >> (offset & 31)) & 1u;
}

void ConstantPool::setUsedEnd(qint32 end)
{
    m_usedEnd = end;
    const quint32 v = quint32(end);
    for (int i = 0; i < 4; ++i)
        m_data[i] = quint8(v >> (8 * i));
}

void ConstantPool::markByte(qint32 offset)
{
    m_map[offset >> 5] |= 1u << (offset & 31);
}

namespace {

// Calls f(word index, mask of the run's bits in that word) for each map word the run
// touches, in order, until f returns true; returns the word offset where it stopped
// (-1 when it never did).
template <typename F>
qint32 forEachMapWord(qint32 offset, qint32 length, F f)
{
    // Offset 30 with length 5 visits word 0 with mask 0xC0000000, then word 1 with mask 0x7.
    qint32 o = offset;
    const qint32 end = offset + length;
    while (o < end) {
        const int bit = o & 31;
        const int n = qMin(32 - bit, end - o);
        // A full word is a separate case because shifting a 32-bit value by 32 is undefined.
        const quint32 mask = n == 32 ? 0xFFFFFFFFu : (((1u << n) - 1u) << bit);
        if (f(o >> 5, mask))
            return o & ~31;
        o += n;
    }
    return -1;
}

} // namespace

void ConstantPool::markRun(qint32 offset, qint32 length)
{
    forEachMapWord(offset, length, [this](qint32 word, quint32 mask) {
        m_map[word] |= mask;
        return false;
    });
}

qint32 ConstantPool::firstTakenIn(qint32 offset, qint32 length) const
{
    quint32 hit = 0;
    const qint32 base = forEachMapWord(offset, length, [this, &hit](qint32 word, quint32 mask) {
        hit = m_map[word] & mask;
        return hit != 0;
    });
    if (base < 0)
        return -1;
    int b = 0;
    while (!((hit >> b) & 1u))
        ++b;
    return base + b;
}

qint32 ConstantPool::firstFreeFrom(qint32 offset) const
{
    qint32 o = offset;
    while (o < m_capacity) {
        // Treats the bits below the offset as taken, so the scan cannot return an earlier byte.
        const quint32 word = m_map[o >> 5] | ((1u << (o & 31)) - 1u);
        if (word == 0xFFFFFFFFu) {
            o = (o & ~31) + 32;
            continue;
        }
        int b = o & 31;
        while ((word >> b) & 1u)
            ++b;
        return qMin(m_capacity, (o & ~31) + b);
    }
    return m_capacity;
}

void ConstantPool::store(qint32 offset, const void *bytes, qint32 length)
{
    std::memcpy(m_data + offset, bytes, size_t(length));
    markRun(offset, length);
    if (offset + length > m_usedEnd)
        setUsedEnd(offset + length);
}

// Each slot size has its own start hint: after a byte at 4, a dword goes to 8, a word to 6, and
// the next byte still fills 5.
qint32 ConstantPool::allocate(const void *bytes, qint32 length, qint32 slotSize)
{
    if (length <= 0 || !bytes)
        return -1;
    const qint32 step = slotSize >= 4 ? 4 : slotSize >= 2 ? 2 : 1;
    qint32 &next = step == 4 ? m_next4 : step == 2 ? m_next2 : m_next1;
    for (qint32 o = next; qint64(o) + length < m_capacity;) {
        const qint32 taken = firstTakenIn(o, length);
        // With o = 4, step 4 and byte 9 taken, o moves by (5 / 4 + 1) * 4 = 8 to 12, still
        // aligned.
        if (taken >= 0) {
            // The next candidate of this size past the taken byte.
            o += ((taken - o) / step + 1) * step;
            continue;
        }
        store(o, bytes, length);
        next = o + step;
        return o;
    }
    return -1;
}

qint32 ConstantPool::allocateByte(qint8 value)
{
    return allocate(&value, 1, 1);
}
qint32 ConstantPool::allocateByte(quint8 value)
{
    return allocate(&value, 1, 1);
}

qint32 ConstantPool::allocateWord(qint16 value)
{
    return allocateWord(quint16(value));
}
qint32 ConstantPool::allocateWord(quint16 value)
{
    const quint8 b[2] = {quint8(value), quint8(value >> 8)};
    return allocate(b, 2, 2);
}

qint32 ConstantPool::allocateDword(qint32 value)
{
    return allocateDword(quint32(value));
}
qint32 ConstantPool::allocateDword(quint32 value)
{
    const quint8 b[4] = {quint8(value), quint8(value >> 8), quint8(value >> 16),
                         quint8(value >> 24)};
    return allocate(b, 4, 4);
}
qint32 ConstantPool::allocateDword(float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, 4);
    return allocateDword(bits);
}

qint32 ConstantPool::allocateString(const char *text)
{
    if (!text)
        return -1;
    const qint32 length = qint32(std::strlen(text)) + 1;
    // A run too short for a shorter string is too short for this one as well.
    const int slot = qMin<qint32>(length, HintLengths);
    // The length includes the terminator. A hint of any shorter length applies too, so the search
    // starts at the highest of them.
    qint32 o = m_next1;
    for (int l = 1; l <= slot; ++l)
        o = qMax(o, m_stringHints[l]);
    o = firstFreeFrom(o);
    while (qint64(o) + length < m_capacity) {
        const qint32 taken = firstTakenIn(o, length);
        if (taken < 0) {
            store(o, text, length);
            // Strings over 64 bytes leave the hints alone: a gap too short for them may still fit
            // one of 64.
            if (length <= HintLengths)
                m_stringHints[slot] = o + 1;
            if (length == 1)
                m_next1 = o + 1;
            return o;
        }
        // Every start from o up to the taken byte would cover that byte, so the search resumes
        // behind it.
        o = firstFreeFrom(taken + 1);
    }
    // The failed search ruled out every start below o for this length, so the next one begins
    // there.
    if (length <= HintLengths)
        m_stringHints[slot] = qMax(m_stringHints[slot], o);
    return -1;
}

qint32 ConstantPool::alignEnd()
{
    // A used end of 13 with alignment 4 becomes 16. The padding is not marked, so later constants
    // may still fill it.
    const qint32 rest = m_usedEnd % m_alignment;
    if (rest)
        setUsedEnd(m_usedEnd + m_alignment - rest);
    return m_usedEnd;
}

void ConstantPool::toByteTexts(QStringList &out) const
{
    // alignEnd can round the used end past the capacity, so the count is capped at the buffer
    // size.
    const qint32 n = qMin(m_usedEnd, qMax(4, m_capacity));
    out.reserve(out.size() + n);
    for (qint32 i = 0; i < n; ++i)
        out << QStringLiteral("%1").arg(m_data[i], 2, 16, QLatin1Char('0')).toUpper();
}
