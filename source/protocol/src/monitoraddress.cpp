// Device address maps of the online monitor, the entry lists, and the address buffer
// with its slot rewrite when an index register changes.
#include "onlinemonitor.h"
#include "replytext.h"

#include <algorithm>

namespace {
const char HexDigits[] = "0123456789ABCDEF";
void putByte(char *out, quint32 byte)
{
    out[0] = HexDigits[(byte >> 4) & 0xF];
    out[1] = HexDigits[byte & 0xF];
}
} // namespace

namespace monitormap {

namespace {
bool is(const QString &name, const char *letters)
{
    return name == QLatin1String(letters);
}
} // namespace

bool isBitDevice(const QString &name)
{
    return is(name, "X") || is(name, "Y") || is(name, "M") || is(name, "S") || is(name, "SM") ||
           is(name, "T") || is(name, "C") || is(name, "B");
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
    char text[4];
    putByte(text, address);
    putByte(text + 2, address >> 8);
    return QByteArray(text, 4);
}

QByteArray slot32(quint32 address)
{
    char text[8];
    for (int i = 0; i < 4; ++i)
        putByte(text + 2 * i, address >> (8 * i));
    return QByteArray(text, 8);
}

} // namespace monitormap

// ---- entry lists ----------------------------------------------------------------------

void MonitorEntryList::clear()
{
    m_items.clear();
    m_indexRegisters.clear();
    m_runOrder.clear();
    m_runs.clear();
    m_sequence = 0;
}

void MonitorEntryList::pushIndexRegister(const VARIABLE &e)
{
    QVector<VARIABLE> &list = m_indexRegisters;
    const int n = list.size();
    for (int i = 0; i < n; ++i) {
        const VARIABLE &x = list.at(i);
        if (x.name != e.name)
            continue;
        if (x.number == e.number)
            return; // an index register is entered once
        if (x.number >= e.number) {
            list.insert(i, e);
            return;
        }
        if (i + 1 < n && list.at(i + 1).name != e.name) {
            list.insert(i + 1, e);
            return;
        }
    }
    list.prepend(e);
}

void MonitorEntryList::regPush(VARIABLE e)
{
    if (e.name == QLatin1String("V") || e.name == QLatin1String("Z")) {
        pushIndexRegister(e);
        return;
    }
    auto run = m_runs.find(e.name);
    if (run == m_runs.end()) {
        m_runOrder.append(e.name);
        run = m_runs.insert(e.name, {});
    }
    run->push_back({std::move(e), m_sequence++});
}

void MonitorEntryList::finalize()
{
    m_items = m_indexRegisters;
    for (const QString &name : qAsConst(m_runOrder)) {
        std::vector<Pending> &run = m_runs[name];
        std::sort(run.begin(), run.end(), [](const Pending &a, const Pending &b) {
            return a.v.number != b.v.number ? a.v.number < b.v.number : a.sequence < b.sequence;
        });
        for (size_t i = 0; i < run.size();) {
            size_t end = i;
            while (end < run.size() && run[end].v.number == run[i].v.number)
                ++end;
            // Within one number: the first of each index is kept, the latest comes first.
            const int first = m_items.size();
            for (size_t k = i; k < end; ++k) {
                bool seen = false;
                for (size_t j = i; j < k && !seen; ++j)
                    seen = run[j].v.indexName == run[k].v.indexName &&
                           run[j].v.indexNumber == run[k].v.indexNumber;
                if (!seen)
                    m_items.insert(first, run[k].v);
            }
            i = end;
        }
    }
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
    for (int i = 0; i < plan.words.size(); ++i)
        if (plan.words.at(i).name == QLatin1String("R"))
            ++rCount;
    const int entries = plan.words.size() + plan.bits.size();
    if (f == RZ60 ? entries > MaxEntries60 : entries + rCount > MaxSlots16)
        return false;

    // Written in place: one buffer for all slots.
    plan.address.resize(f == RZ60 ? 8 * entries : 4 * (entries + rCount));
    char *out = plan.address.data();
    const auto put16 = [&out](quint32 a) {
        putByte(out, a);
        putByte(out + 2, a >> 8);
        out += 4;
    };
    const auto put32 = [&out](quint32 a) {
        for (int i = 0; i < 4; ++i)
            putByte(out + 2 * i, a >> (8 * i));
        out += 8;
    };
    for (int i = 0; i < plan.words.size(); ++i) {
        const VARIABLE &w = plan.words.at(i);
        const int n = w.number + w.offset;
        if (w.name == QLatin1String("32CV"))
            ++plan.longEntries;
        if (f == RZ60) {
            put32(wordAddress(f, w.name, w.number, n));
        } else if (w.name == QLatin1String("R")) {
            ++plan.rEntries;
            put16(0xFFC0);
            put16(quint32(n));
        } else {
            put16(wordAddress(f, w.name, w.number, n));
        }
    }
    for (int i = 0; i < plan.bits.size(); ++i) {
        const VARIABLE &b = plan.bits.at(i);
        const quint32 a = bitAddress(f, b.name, b.number, b.number + b.offset);
        if (f == RZ60)
            put32(a);
        else
            put16(a);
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
    return qint32(quint32(bytes[0]) | (quint32(bytes[1]) << 8) | (quint32(bytes[2]) << 16) |
                  (quint32(bytes[3]) << 24));
}
