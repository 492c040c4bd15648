/*
 * Holds the samples of trace channels and translates channel addresses between text, PLC read
 * requests and CSV. A typed address is split by parseChannelAddress() into letters, number and an
 * optional K prefix, and the functions that build read lists and requests work on those parts.
 * Sampled bytes become numbers in sampleValue() and are stored with their times by appendSample().
 * csvText() writes the channels out and channelsFromCsv() reads them back, after which
 * parseImportedChannel() can settle each channel's type. The ascending flag is shared state: it
 * decides how valueAt() searches and how csvText() lays out its lines.
 */
#include "tracechannel.h"

#include "numbertext.h"
#include "plc.h"
#include "registerofplc.h"
#include "tracethread.h"
#include "vl408/vl408variable.h"

#include <QObject>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>

TraceRing::TraceRing(int capacity)
    : m_capacity(qMax(1, capacity))
{}

// Once full, the oldest value is overwritten and m_start moves on to the next oldest. With
// capacity 3, appending 1, 2, 3, 4 leaves 4, 2, 3 in m_data with m_start at 1, so reading from
// there gives 2, 3, 4.
void TraceRing::append(double value)
{
    if (m_size < m_capacity) {
        if (m_data.size() < m_capacity)
            m_data.append(value);
        else
            m_data[(m_start + m_size) % m_capacity] = value;
        ++m_size;
        return;
    }
    m_data[m_start] = value;
    m_start = (m_start + 1) % m_capacity;
}

void TraceRing::clear()
{
    m_data.clear();
    m_start = 0;
    m_size = 0;
}

void TraceChannel::appendSample(double time, double value)
{
    appendTime(time);
    values.append(value);
}

void TraceChannel::appendTime(double time)
{
    // Equal times still count as ascending. One step back clears the flag for good, until
    // clearSamples() sets it again, because the binary search in valueAt() needs sorted times.
    if (!times.isEmpty() && time < times.last())
        ascending = false;
    times.append(time);
}

void TraceChannel::clearSamples()
{
    values.clear();
    times.clear();
    ascending = true;
}

// Returns the value sampled at t or, failing that, the one nearest in time. The nearest is used
// only if the channel has at least t / largestInterval samples; otherwise the result is 0, which a
// caller cannot tell from a sampled 0. With times 0, 100, 200 and interval 100, t = 140 gives the
// sample at 100, while t = 500 gives 0 because 3 samples are fewer than 5.
double TraceChannel::valueAt(double t, int largestInterval) const
{
    const int n = times.size();
    if (values.isEmpty() || n == 0)
        return 0;
    int found = -1;
    if (ascending) {
        int lo = 0;
        int hi = n;
        // Ends with lo at the first time not below t, or at n if all times are earlier.
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (times.at(mid) < t)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo < n && times.at(lo) == t) {
            found = lo;
        } else if (largestInterval > 0 && n >= t / largestInterval) {
            // The neighbours of t are lo - 1 and lo, and a tie goes to the earlier one. Past the
            // end only lo - 1 exists.
            if (lo == n || (lo > 0 && t - times.at(lo - 1) <= times.at(lo) - t))
                found = lo - 1;
            else
                found = lo;
        }
    } else {
        // With unsorted times every entry has to be looked at: first for an exact match, then for
        // the smallest distance, where the first of equally near samples wins.
        for (int i = 0; i < n && found < 0; ++i)
            if (times.at(i) == t)
                found = i;
        if (found < 0 && largestInterval > 0 && n >= t / largestInterval) {
            double best = 0;
            for (int i = 0; i < n; ++i) {
                const double d = std::fabs(times.at(i) - t);
                if (found < 0 || d < best) {
                    found = i;
                    best = d;
                }
            }
        }
    }
    // After an import a channel can hold fewer values than time stamps.
    return found >= 0 && found < values.size() ? values.at(found) : 0;
}

// An address that did not parse is shown as typed. A parsed one is put together again, with X and
// Y numbers in octal: number 8 gives X10 but D8.
QString TraceChannel::cellText() const
{
    if (!valid)
        return address;
    const bool octal = address == QLatin1String("X") || address == QLatin1String("Y");
    return prefix + address + QString::number(number, octal ? 8 : 10);
}

namespace tvtrace {

int typeCode(const QString &text)
{
    if (text == QLatin1String("BIT"))
        return TraceChannel::Bit;
    if (text == QLatin1String("WORD"))
        return TraceChannel::Word;
    if (text == QLatin1String("DWORD"))
        return TraceChannel::DWord;
    if (text == QLatin1String("FLOAT"))
        return TraceChannel::Float;
    return TraceChannel::None;
}

QString typeText(int code)
{
    switch (code) {
    case TraceChannel::Bit: return QStringLiteral("BIT");
    case TraceChannel::Word: return QStringLiteral("WORD");
    case TraceChannel::DWord: return QStringLiteral("DWORD");
    case TraceChannel::Float: return QStringLiteral("FLOAT");
    default: return QString();
    }
}

// Expects the full typed text in channel.address and replaces it by the letters alone, so a parsed
// channel cannot be parsed again: "D" is already too short. The channel is written only at the
// very end, so on failure it is unchanged, and parseImportedChannel() relies on that when it tries
// several types.
bool parseChannelAddress(TraceChannel &channel, const specificPLC *plc)
{
    QString a = channel.address;
    const int t = channel.type;
    if (a.size() < 2 || !plc)
        return false;
    QString prefix;
    // A prefix such as K4 in K4X10 groups bits, four per digit. Up to 4 digits (16 bits) fit a
    // WORD, 5 to 8 need a DWORD, and other types are refused.
    if (a.startsWith(QLatin1Char('K')) && a.size() > 2 &&
        (a.contains(QLatin1Char('S')) || a.contains(QLatin1Char('M')) ||
         a.contains(QLatin1Char('X')) || a.contains(QLatin1Char('Y')))) {
        prefix = a.left(2);
        a = a.mid(2);
        bool ok = false;
        const int digits = prefix.mid(1).toInt(&ok, 10);
        if (!ok || digits < 1 || digits > 8)
            return false;
        if (t != TraceChannel::Word && t != TraceChannel::DWord)
            return false;
        if (digits > 4 && t != TraceChannel::DWord)
            return false;
    }
    // Two letters are tried first so that SD10 is not taken for an S device. If the PLC has no
    // such register, the text is split again after one letter.
    QString letters = a.left(2).toUpper();
    QString numberText = a.mid(2);
    const registerOfPLC *record =
        plc->findRegisterInRange(letters, t, numberText.toInt(nullptr, 10));
    if (!record) {
        letters = a.left(1);
        numberText = a.mid(1);
        int mask = t;
        bool ok = false;
        const int decimal = numberText.toInt(&ok, 10);
        // Counters up to 199 are looked up as WORD even for a DWORD channel, which
        // buildSamplingAddressList() reads as two neighbouring 16-bit counters.
        if (letters == QLatin1String("C") && t == TraceChannel::DWord && ok && decimal <= 199)
            mask = TraceChannel::Word;
        // A bit group is made of single bits, so its device is looked up as BIT whatever type the
        // channel has.
        if (!prefix.isEmpty())
            mask = TraceChannel::Bit;
        if (letters == QLatin1String("S") || letters == QLatin1String("M") ||
            letters == QLatin1String("X") || letters == QLatin1String("Y")) {
            const int base =
                letters == QLatin1String("X") || letters == QLatin1String("Y") ? 8 : 10;
            bool converted = false;
            // X and Y numbers are octal: X10 is number 8, and X18 fails to convert.
            const int n = numberText.toInt(&converted, base);
            if (!converted)
                return false;
            record = plc->findRegisterInRange(letters, mask, n);
        } else {
            record = plc->findRegister(letters, mask);
        }
        if (!record)
            return false;
    }
    if (numberText.isEmpty())
        return false;
    bool ok = false;
    const int number = numberText.toInt(&ok, record->radix() > 1 ? record->radix() : 10);
    if (!ok)
        return false;
    if ((letters == QLatin1String("C") || letters == QLatin1String("T")) &&
        t == TraceChannel::Float)
        return false;
    // A 32-bit value takes the next register too, which must also be in range: if the range ends
    // at 7999, D7999 is refused as DWORD. Z is exempt because its second half is V with the same
    // number, and counters from 200 because one counter holds the whole value. The 64-bit sum
    // keeps a huge number from overflowing.
    int extra = 0;
    if ((t == TraceChannel::DWord || t == TraceChannel::Float) && letters != QLatin1String("Z") &&
        !(letters == QLatin1String("C") && number >= 200))
        extra = 1;
    if (number < record->first() || qint64(number) + extra > record->last())
        return false;
    channel.address = letters;
    channel.number = number;
    channel.prefix = prefix;
    return true;
}

bool parseImportedChannel(TraceChannel &channel, const specificPLC *plc)
{
    // A trace file names its columns but not their types: a column the window exported
    // (a counter or timer, a bit group, the last register of a range) parses under one of
    // the types the window lets it have.
    const int preferred = channel.type;
    // C5 arrives from channelsFromCsv() as FLOAT, which counters refuse, and is then tried as
    // WORD. K8X0 arrives as BIT, is too wide for WORD and is next tried as DWORD. The type that
    // parsed stays in the channel; if none did, the preferred one is put back.
    for (int t :
         {preferred, int(TraceChannel::Word), int(TraceChannel::DWord), int(TraceChannel::Bit)}) {
        channel.type = t;
        if (parseChannelAddress(channel, plc))
            return true;
    }
    channel.type = preferred;
    return false;
}

// Appends to out without clearing it, one entry for each 16-bit word, bit or 32-bit counter to
// sample. Channels that are not valid add nothing.
void buildSamplingAddressList(const QList<TraceChannel *> &channels, QList<TraceAddress> &out)
{
    for (const TraceChannel *c : channels) {
        if (!c->valid)
            continue;
        const QString &l = c->address;
        const int n = c->number;
        if (c->prefix.startsWith(QLatin1Char('K'))) {
            // K2M10 covers 2 * 4 = 8 bits and adds M10 to M17.
            const int bits = c->prefix.mid(1).toInt() * 4;
            for (int i = 0; i < bits; ++i)
                out.append({l, n + i});
            continue;
        }
        const bool isC = l == QLatin1String("C");
        const bool isT = l == QLatin1String("T");
        switch (c->type) {
        case TraceChannel::Word:
            out.append({isC ? QStringLiteral("CV") : isT ? QStringLiteral("TV") : l, n});
            break;
        case TraceChannel::DWord:
        case TraceChannel::Float:
            // A 32-bit value on C10 is read as CV10 and CV11, while C200 needs the single entry
            // 32CV.
            if (isC && n < 199) {
                out.append({QStringLiteral("CV"), n});
                out.append({QStringLiteral("CV"), n + 1});
            } else if (isC && n >= 200) {
                out.append({QStringLiteral("32CV"), n});
            } else if (isC) {
                // C199 has no 16-bit neighbour to pair with.
            } else if (isT) {
                out.append({QStringLiteral("TV"), n});
                out.append({QStringLiteral("TV"), n + 1});
            } else if (l == QLatin1String("Z")) {
                out.append({QStringLiteral("Z"), n});
                out.append({QStringLiteral("V"), n});
            } else {
                out.append({l, n});
                out.append({l, n + 1});
            }
            break;
        default: out.append({l, n}); break;
        }
    }
}

void collectMonitorVariables(const QList<TraceChannel *> &channels, QList<VARIABLE> &out)
{
    for (const TraceChannel *c : channels) {
        if (!c->valid)
            continue;
        VARIABLE v;
        v.name = c->address;
        v.number = c->number;
        v.count = qint8(c->type == TraceChannel::DWord || c->type == TraceChannel::Float ? 2 : 1);
        out.append(v);
    }
}

// Value types read a counter or timer by its current value, CV or TV, whereas a BIT channel keeps
// the plain letter. Counters from 200 ask for a count of 2 even as WORD.
void readRequest(const TraceChannel &channel, QString &name, int &count)
{
    name = channel.address.toUpper();
    count = 1;
    const bool wide = channel.type == TraceChannel::DWord || channel.type == TraceChannel::Float;
    const bool valueType = wide || channel.type == TraceChannel::Word;
    if (name == QLatin1String("C") && valueType) {
        name = QStringLiteral("CV");
        if (channel.number >= 200) {
            name = QStringLiteral("32CV");
            count = 2;
        }
    } else if (name == QLatin1String("T") && valueType) {
        name = QStringLiteral("TV");
    }
    if (wide)
        count = 2;
    // This has to come last, since for a bit group the count is a number of bits and replaces the
    // 1 or 2 set above: K8 gives 32.
    if (channel.prefix.startsWith(QLatin1Char('K')))
        count = channel.prefix.mid(1).toInt() * 4;
}

// The bytes are taken lowest first, so 0x34, 0x12, 0, 0 is 4660. WORD uses only the lower two and
// is signed, so 0xFF, 0xFF gives -1. BIT and DWORD use all four bytes, so the caller must zero
// those it did not read.
double sampleValue(const TraceChannel &channel, const uchar buffer[4])
{
    const quint32 raw = quint32(buffer[0]) | quint32(buffer[1]) << 8 | quint32(buffer[2]) << 16 |
                        quint32(buffer[3]) << 24;
    switch (channel.type) {
    case TraceChannel::Word: return double(qint16(quint16(raw & 0xFFFF)));
    case TraceChannel::Float: {
        float f = 0;
        std::memcpy(&f, &raw, sizeof f);
        return double(f);
    }
    default: return double(qint32(raw));
    }
}

QString csvText(const QList<TraceChannel *> &channels, const CsvHeader &header)
{
    QList<const TraceChannel *> exported;
    const TraceChannel *longest = nullptr;
    for (const TraceChannel *c : channels) {
        if (!c->valid || c->values.isEmpty())
            continue;
        exported.append(c);
        if (!longest || c->values.size() > longest->values.size())
            longest = c;
    }
    // Every digit, so that an imported trace holds the values and times exported.
    const auto number = [](double v) { return tv::exactNumberText(v); };
    QString text;
    text += QObject::tr("PLCType:") + QLatin1Char(',') + header.plcType + QLatin1Char('\n');
    text += QObject::tr("projectName:") + QLatin1Char(',') + header.projectName + QLatin1Char('\n');
    text += QObject::tr("writeTime:") + QLatin1Char(',') +
            header.writeTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ddd")) +
            QLatin1Char('\n');
    text += QObject::tr("TableType:") + QLatin1Char(',') + QObject::tr("Oscilloscope") +
            QLatin1Char('\n');
    // Not translated, unlike the labels above, because channelsFromCsv() finds the header line by
    // this exact text.
    text += QStringLiteral("X-axis");
    for (const TraceChannel *c : qAsConst(exported))
        text += QLatin1Char(',') + c->cellText();
    text += QLatin1Char('\n');
    if (!longest)
        return text;
    // A channel that became valid while sampling ran starts later than the others: each
    // value goes on the line of the time it was sampled at, a channel without a sample
    // at a time leaving its field empty (trailing empty fields are left out). Channels
    // whose times went back (a Start after an import) keep the lines by index.
    bool ascending = true;
    // The merge below uses one index for both the time and the value of a sample, so it also needs
    // as many values as times in every channel.
    for (const TraceChannel *c : qAsConst(exported))
        ascending = ascending && c->ascending && c->times.size() == c->values.size();
    if (!ascending) {
        const int rows = longest->times.size();
        for (int i = 0; i < rows; ++i) {
            text += number(longest->times.at(i));
            for (const TraceChannel *c : qAsConst(exported))
                if (i < c->values.size())
                    text += QLatin1Char(',') + number(c->values.at(i));
            text += QLatin1Char('\n');
        }
        return text;
    }
    // next holds, per channel, the first sample not yet written. Each round takes the earliest
    // pending time and advances every channel that has it, so the loop ends when all are used up.
    // With A at 0, 100 and B at 100, the lines are 0 with A alone, then 100 with both.
    QVector<int> next(exported.size(), 0);
    for (;;) {
        bool any = false;
        double t = 0;
        for (int k = 0; k < exported.size(); ++k) {
            const TraceChannel *c = exported.at(k);
            if (next.at(k) < c->times.size() && (!any || c->times.at(next.at(k)) < t)) {
                t = c->times.at(next.at(k));
                any = true;
            }
        }
        if (!any)
            break;
        QStringList fields;
        int filled = 0;
        for (int k = 0; k < exported.size(); ++k) {
            const TraceChannel *c = exported.at(k);
            // Comparing doubles for equality works here because t is a copy of one of these times.
            if (next.at(k) < c->times.size() && c->times.at(next.at(k)) == t) {
                fields << number(c->values.at(next.at(k)));
                ++next[k];
                filled = k + 1;
            } else {
                fields << QString();
            }
        }
        text += number(t);
        for (int k = 0; k < filled; ++k)
            text += QLatin1Char(',') + fields.at(k);
        text += QLatin1Char('\n');
    }
    return text;
}

// The channels are allocated here and belong to the caller. Without a header line the list is
// empty. Addresses are stored as text only and still have to be parsed.
QList<TraceChannel *> channelsFromCsv(const QList<QStringList> &records)
{
    QList<TraceChannel *> channels;
    int header = -1;
    for (int i = 0; i < records.size() && header < 0; ++i)
        if (records.at(i).value(0).startsWith(QLatin1String("X-axis")))
            header = i;
    if (header < 0)
        return channels;
    static const QStringList wordStarts{"SD", "D", "R", "V", "Z", "C", "T"};
    QStringList columns = records.at(header);
    if (!columns.isEmpty())
        columns.last() = columns.last().trimmed();
    for (int k = 1; k < columns.size(); ++k) {
        auto *c = new TraceChannel;
        c->address = columns.at(k).trimmed().toUpper();
        // A provisional type: FLOAT for names that start like a word device, BIT for the rest,
        // including bit groups such as K4X0.
        c->type = TraceChannel::Bit;
        for (const QString &s : wordStarts)
            if (c->address.startsWith(s))
                c->type = TraceChannel::Float;
        // A channel is added for every column, even one with an odd name, since the values below
        // find their channel by position: field k belongs to channel k - 1.
        channels.append(c);
    }
    for (int i = header + 1; i < records.size(); ++i) {
        const QStringList &fields = records.at(i);
        if (fields.size() <= 1)
            continue;
        // Each value with the time of its line; an empty field is no sample of that
        // channel at this time (it started later, or its samples ended).
        const double time = fields.first().toDouble();
        for (int k = 1; k < fields.size() && k - 1 < channels.size(); ++k)
            if (!fields.at(k).trimmed().isEmpty())
                channels[k - 1]->appendSample(time, fields.at(k).toDouble());
    }
    return channels;
}

} // namespace tvtrace
