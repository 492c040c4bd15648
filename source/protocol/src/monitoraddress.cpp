// Device address maps of the online monitor, the entry lists, and the address buffer
// with its slot rewrite when an index register changes.
#include "onlinemonitor.h"
#include "replytext.h"

#include <algorithm>

namespace monitormap {

namespace {
bool is(const QString &name, const char *letters) { return name == QLatin1String(letters); }
} // namespace

bool isBitDevice(const QString &name)
{
    return is(name, "X") || is(name, "Y") || is(name, "M") || is(name, "S") || is(name, "SM") || is(name, "T")
           || is(name, "C") || is(name, "B");
}

quint32 wordAddress(Family family, const QString &name, int number, int n)
{
    if (family == RZ60) {
        if (is(name, "D"))
            return 0x30000 + 2 * n;
        if (is(name, "SD"))
            return number < 4096 ? 0x14000 + 2 * n : 0x26000 + 2 * (n - 8000);
        if (is(name, "TV"))
            return 0x20000 + 2 * n;
        if (is(name, "CV"))
            return 0x23000 + 2 * n;
        if (is(name, "32CV"))
            return quint32(0x23190 + 4 * (n - 200));
        if (is(name, "V"))
            return quint32(0x260A2 + 4 * number);
        if (is(name, "Z"))
            return quint32(0x260A0 + 4 * number);
        if (is(name, "R"))
            return 0x40000 + 2 * n;
        if (is(name, "W"))
            return 0x400000 + 2 * n;
        return quint32(n);
    }
    if (is(name, "D"))
        return 0x4000 + 2 * n;
    if (is(name, "SD")) {
        const int threshold = family == RZ50 ? 4096 : 1024;
        return quint32(number < threshold ? 0x1E00 + 2 * n : 0x8000 + 2 * (n - 8000));
    }
    if (is(name, "TV"))
        return 0x1000 + 2 * n;
    if (is(name, "CV"))
        return 0x0A00 + 2 * n;
    if (is(name, "32CV"))
        return 0x0C00 + 4 * qBound(0, n - 200, 55);
    if (is(name, "V")) {
        if (family == RZ50)
            return quint32(0x80A2 + 4 * n);
        return n == 0 ? 0x803A : quint32(0x816E + 4 * (n - 1));
    }
    if (is(name, "Z")) {
        if (family == RZ50)
            return quint32(0x80A0 + 4 * n);
        return n == 0 ? 0x8038 : quint32(0x816C + 4 * (n - 1));
    }
    return quint32(2 * n);
}

quint32 writeWordAddress(Family family, const QString &name, int n)
{
    if (is(name, "32CV"))
        return quint32(0x0C00 + 4 * (n - 200));
    return wordAddress(family, name, n, n);
}

quint32 bitAddress(Family family, const QString &name, int number, int n)
{
    if (family == RZ60) {
        if (is(name, "X"))
            return quint32(n);
        if (is(name, "Y"))
            return quint32(0x1000 + n);
        if (is(name, "M"))
            return quint32(0x2000 + n);
        if (is(name, "S"))
            return quint32(0x8000 + n);
        if (is(name, "SM"))
            return quint32(number < 4096 ? 0xE000 + n : 0xA000 + (n - 8000));
        if (is(name, "T"))
            return quint32(0xC000 + n);
        if (is(name, "C"))
            return quint32(0xD000 + n);
        if (is(name, "B"))
            return quint32(0x300000 + n);
        return quint32(n);
    }
    if (is(name, "X"))
        return quint32(n < 256 ? 0x6500 + n : n - 256);
    if (is(name, "Y"))
        return quint32(n < 256 ? 0x5E00 + n : 0x0400 + (n - 256));
    if (is(name, "M"))
        return quint32(0x4000 + n);
    if (is(name, "S"))
        return quint32(0x6700 + n);
    if (is(name, "SM")) {
        const int threshold = family == RZ50 ? 4096 : 1024;
        return quint32(number < threshold ? 0x7700 + n : 0x6000 + (n - 8000));
    }
    if (is(name, "T"))
        return quint32(0x6300 + n);
    if (is(name, "C"))
        return quint32(0x6200 + n);
    if (is(name, "TO"))
        return quint32(0x9800 + n);
    if (is(name, "CO"))
        return quint32(0x9700 + n);
    return quint32(n);
}

QByteArray slot16(quint32 address)
{
    return vl408text::hex2(int(address & 0xFF)) + vl408text::hex2(int((address >> 8) & 0xFF));
}

QByteArray slot32(quint32 address)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out += vl408text::hex2(int((address >> (8 * i)) & 0xFF));
    return out;
}

} // namespace monitormap

// ---- entry lists ----------------------------------------------------------------------

void MonitorEntryList::clear()
{
    m_items.clear();
    m_runs.clear();
}

void MonitorEntryList::insertAt(int pos, const VARIABLE &e)
{
    m_items.insert(pos, e);
    for (auto it = m_runs.begin(); it != m_runs.end(); ++it) {
        if (it.key() == e.name)
            continue;
        if (it->start >= pos)
            ++it->start;
    }
}

void MonitorEntryList::pushIndexRegister(const VARIABLE &e)
{
    const int n = m_items.size();
    for (int i = 0; i < n; ++i) {
        const VARIABLE &x = m_items.at(i);
        if (x.name != e.name)
            continue;
        if (x.number == e.number)
            return; // an index register is entered once
        if (x.number >= e.number) {
            insertAt(i, e);
            return;
        }
        if (i + 1 < n && m_items.at(i + 1).name != e.name) {
            insertAt(i + 1, e);
            return;
        }
    }
    insertAt(0, e);
}

void MonitorEntryList::regPush(const VARIABLE &e)
{
    if (e.name == QLatin1String("V") || e.name == QLatin1String("Z")) {
        pushIndexRegister(e);
        return;
    }
    auto run = m_runs.find(e.name);
    if (run == m_runs.end()) {
        m_runs.insert(e.name, {m_items.size(), 1});
        m_items.append(e);
        return;
    }
    // The run is ascending: the first element not below e decides.
    const int start = run->start;
    const int end = start + run->length;
    int lo = start, hi = end;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (m_items.at(mid).number < e.number)
            lo = mid + 1;
        else
            hi = mid;
    }
    // Equal device elements read with the same index are one entry; with another index
    // they stay separate, the new one first.
    for (int i = lo; i < end && m_items.at(i).number == e.number; ++i) {
        const VARIABLE &x = m_items.at(i);
        if (x.indexName == e.indexName && x.indexNumber == e.indexNumber)
            return;
    }
    ++run->length;
    insertAt(lo, e);
}

// ---- address buffer -------------------------------------------------------------------

bool onlineMonitor::madeAddr(Plan &plan) const
{
    using namespace monitormap;
    const Family f = family();
    plan.address.clear();
    plan.longEntries = 0;
    plan.rEntries = 0;
    int rCount = 0;
    for (const VARIABLE &w : plan.words.items())
        if (w.name == QLatin1String("R"))
            ++rCount;
    const int entries = plan.words.size() + plan.bits.size();
    if (f == RZ60 ? entries > MaxEntries60 : entries + rCount > MaxSlots16)
        return false;

    plan.address.reserve(f == RZ60 ? 8 * entries : 4 * (entries + rCount));
    for (const VARIABLE &w : plan.words.items()) {
        const int n = w.number + w.offset;
        if (w.name == QLatin1String("32CV"))
            ++plan.longEntries;
        if (f == RZ60) {
            plan.address += slot32(wordAddress(f, w.name, w.number, n));
        } else if (w.name == QLatin1String("R")) {
            ++plan.rEntries;
            plan.address += slot16(0xFFC0) + slot16(quint32(n));
        } else {
            plan.address += slot16(wordAddress(f, w.name, w.number, n));
        }
    }
    for (const VARIABLE &b : plan.bits.items()) {
        const quint32 a = bitAddress(f, b.name, b.number, b.number + b.offset);
        plan.address += f == RZ60 ? slot32(a) : slot16(a);
    }
    return true;
}

void onlineMonitor::modifyAddr(const QString &name, int number)
{
    using namespace monitormap;
    const Family f = family();
    // Slot positions in characters: RZ60 entries take 8, the others 4 ("R" two slots).
    int pos = 0;
    for (int i = 0; i < wordEntries_.size(); ++i) {
        VARIABLE &w = wordEntries_[i];
        const bool isR = w.name == QLatin1String("R");
        const int width = f == RZ60 ? 8 : (isR ? 8 : 4);
        if (w.indexName == name && w.indexNumber == number) {
            w.offset = indexOffset(w);
            m_wordSlots[i] = nullptr;
            const int n = w.number + w.offset;
            QByteArray text;
            if (f == RZ60)
                text = slot32(wordAddress(f, w.name, w.number, n));
            else if (isR)
                text = slot16(0xFFC0) + slot16(quint32(n));
            else
                text = slot16(wordAddress(f, w.name, w.number, n));
            if (pos + text.size() <= addressBuffer.size())
                addressBuffer.replace(pos, text.size(), text);
        }
        pos += width;
    }
    for (int k = 0; k < bitEntries_.size(); ++k) {
        VARIABLE &b = bitEntries_[k];
        const int width = f == RZ60 ? 8 : 4;
        if (b.indexName == name && b.indexNumber == number) {
            b.offset = indexOffset(b);
            m_bitSlots[k] = nullptr;
            const quint32 a = bitAddress(f, b.name, b.number, b.number + b.offset);
            const QByteArray text = f == RZ60 ? slot32(a) : slot16(a);
            if (pos + text.size() <= addressBuffer.size())
                addressBuffer.replace(pos, text.size(), text);
        }
        pos += width;
    }
}

int onlineMonitor::indexOffset(const VARIABLE &v) const
{
    unsigned char bytes[4] = {0, 0, 0, 0};
    getVZData(v.indexName, v.indexNumber, v.indexSize == 1 ? 1 : 2, bytes);
    if (v.indexSize == 1)
        return qint16(quint16(bytes[0] | (bytes[1] << 8)));
    return qint32(quint32(bytes[0]) | (quint32(bytes[1]) << 8) | (quint32(bytes[2]) << 16) | (quint32(bytes[3]) << 24));
}
