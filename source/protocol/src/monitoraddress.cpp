// Device address maps of the online monitor, the entry lists, and the address buffer
// with its slot rewrite when an index register changes.
#include "onlinemonitor.h"
#include "replytext.h"

#include <algorithm>

namespace {
const char HexDigits[] = "0123456789ABCDEF";
// Writes exactly two characters and no terminator. Both nibbles are masked, so a caller may pass a
// whole shifted address and only its lowest eight bits count.
void putByte(char *out, quint32 byte)
{
    out[0] = HexDigits[(byte >> 4) & 0xF];
    out[1] = HexDigits[byte & 0xF];
}
} // namespace

namespace monitormap {

// "32CV" takes four bytes per number, counted from 200, so n = 201 gives 0x0C04. Other names share
// the map used for reading.
quint32 writeWordAddress(Family family, const QString &name, int n)
{
    if (name == QLatin1String("32CV"))
        return quint32(0x0C00 + 4 * (n - 200));
    return wordAddress(family, name, n, n);
}

// The low byte comes first: 0x805C becomes "5C80".
QByteArray slot16(quint32 address)
{
    char text[4];
    putByte(text, address);
    putByte(text + 2, address >> 8);
    return QByteArray(text, 4);
}

// Four bytes, lowest first: 0x12345678 becomes "78563412".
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

// V and Z go straight into their own list. Other entries are only collected per name here and
// reach m_items when finalize() runs.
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
    // The name has already served as the key, so the entry can be moved from here. The sequence
    // number keeps the order of arrival for finalize().
    run->push_back({std::move(e), m_sequence++});
}

// Puts the index registers first, then the other names in the order they first appeared, each
// sorted by number. The collected runs are kept, so a second call rebuilds the same list.
void MonitorEntryList::finalize()
{
    m_items = m_indexRegisters;
    for (const QString &name : qAsConst(m_runOrder)) {
        std::vector<Pending> &run = m_runs[name];
        // std::sort does not keep equal elements in order, so the sequence number has to decide
        // between entries with the same number.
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
                // Inserting at the fixed position first pushes the earlier ones back: one number
                // entered with index A, then B, then A again ends up as B, A.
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
    // RZ60 is limited by entries, the other families by slots, where an "R" counts twice. Ten
    // words, two of them "R", and three bits make 13 entries but 15 slots, or 60 characters. On
    // refusal the address stays empty and both counters are 0.
    if (f == RZ60 ? entries > MaxEntries60 : entries + rCount > MaxSlots16)
        return false;

    // Written in place: one buffer for all slots.
    plan.address.resize(f == RZ60 ? 8 * entries : 4 * (entries + rCount));
    // Taken after the resize, which may move the buffer. put16 and put32 advance this pointer
    // without a bounds check, so the widths they write must add up to the size reserved above.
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
            // An "R" entry is a fixed first slot followed by the register number itself instead of
            // a mapped address: number 5 gives "C0FF0500".
            put16(0xFFC0);
            put16(quint32(n));
        } else {
            put16(wordAddress(f, w.name, w.number, n));
        }
    }
    // Bits follow after the last word; modifyAddr() counts its positions in the same order.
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

// Finds the entries indexed by this register, reads their offset again and overwrites just their
// slots. The walk has to match the order and widths of madeAddr(): on a 16-bit family a "D", an
// "R" and a bit start at characters 0, 4 and 12.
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
            // Old and new text have the same length, so later slots stay where they are. A slot
            // outside the buffer is skipped, because replacing past the end would change the
            // buffer's size.
            if (pos + text.size() <= addressBuffer.size())
                addressBuffer.replace(pos, text.size(), text);
        }
        // Entries that do not match count too, otherwise the following positions would be wrong.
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

// Returns a signed offset, so an index can also point below the written number: with indexSize 1
// the bytes FF FF give -1. Other sizes combine four bytes, lowest first.
int onlineMonitor::indexOffset(const VARIABLE &v) const
{
    unsigned char bytes[4] = {0, 0, 0, 0};
    getVZData(v.indexName, v.indexNumber, v.indexSize == 1 ? 1 : 2, bytes);
    if (v.indexSize == 1)
        return qint16(quint16(bytes[0] | (bytes[1] << 8)));
    return qint32(quint32(bytes[0]) | (quint32(bytes[1]) << 8) | (quint32(bytes[2]) << 16) |
                  (quint32(bytes[3]) << 24));
}
