// Online monitor: value store, registration planning and the frame cycle.
#include "onlinemonitor.h"

#include "controllerversion.h"
#include "plcdiagnosis.h"
#include "replytext.h"

#include <QMutexLocker>
#include <QVarLengthArray>

#include <spdlog/spdlog.h>

#include <cstring>

using namespace monitormap;
using vl408text::hex2;
using vl408text::hex4;
using vl408text::hex8;
using vl408text::hexByte;

namespace {

// Model text of the project's controller, as the last model broadcast gave it.
QMutex g_typeLock;
// Read and written only under g_typeLock, through setPLCType() and plcType(). Until the first
// setPLCType() call the family is worked out from this default text.
QString g_PLCType = QStringLiteral("RZ30");

// getSendFrame() leaves the kind of the frame it hands out in frameKind, and dealReply() reads the
// next reply by it. A reply therefore has to be dealt with before the next frame is fetched, or it
// is judged as the answer to the wrong kind.
constexpr int KindWrite = 1;
constexpr int KindRead = 2;
constexpr int KindRegistration = 3;
constexpr int KindGroupRead = 4;
constexpr int KindWordBitRead = 5;
constexpr int KindDiagnosis = 6;

// Registration frames write the entry addresses from the first base on, and read frames fetch the
// values from the second. Both advance by 0x100 per 64 entries, so entry n has the same offset, 4
// * n bytes, in both areas.
constexpr quint32 Rz60RegistrationArea = 0x00700000;
constexpr quint32 Rz60ResultArea = 0x00710000;

// The kind decides how getData() packs a value: one bit, two bytes or four bytes per element. For
// OtherArea nothing is written to the caller's buffer.
enum AreaKind { OtherArea, BitArea, WordArea, LongArea };

// Value reads come from the GUI thread for every visible device: classify without a scan.
AreaKind areaKind(const QString &name)
{
    const int n = name.size();
    if (n == 1) {
        switch (name.at(0).unicode()) {
        case 'X':
        case 'Y':
        case 'M':
        case 'S':
        case 'B':
        case 'T':
        case 'C': return BitArea;
        case 'D':
        case 'V':
        case 'Z':
        case 'R':
        case 'W': return WordArea;
        default: return OtherArea;
        }
    }
    // Both characters are compared directly, so no temporary strings are built on this often used
    // path.
    if (n == 2) {
        const ushort a = name.at(0).unicode(), b = name.at(1).unicode();
        if ((a == 'S' && b == 'M') || (a == 'C' && b == 'O') || (a == 'T' && b == 'O'))
            return BitArea;
        if ((a == 'S' && b == 'D') || (a == 'T' && b == 'V') || (a == 'C' && b == 'V'))
            return WordArea;
        return OtherArea;
    }
    // 32CV is the one name longer than two characters that has a kind of its own. Since it is
    // LongArea, isWordName() is false for it.
    return name == QLatin1String("32CV") ? LongArea : OtherArea;
}

bool isWordName(const QString &name)
{
    return areaKind(name) == WordArea;
}

} // namespace

// The single monitor object behind the monitorOnLine_ functions at the end, so all their callers
// share one registration, one value store and one frame cycle.
onlineMonitor driver;

// ---- value store ----------------------------------------------------------------------

MonitorValueStore::Slot *MonitorValueStore::lookupLocked(const QString &name, qint32 number) const
{
    // The caller must hold m_lock. The index maps name and number to a position in m_slots; the
    // const_cast lets the const readers and the storing code share this one lookup.
    const auto device = m_index.constFind(name);
    if (device == m_index.constEnd())
        return nullptr;
    const auto it = device->constFind(number);
    return it == device->constEnd() ? nullptr : const_cast<Slot *>(&m_slots[size_t(*it)]);
}

// Returns a copy, so the caller needs no lock afterwards. An address that was never stored comes
// back with missing set, which tells it apart from a stored zero.
_DATA_ MonitorValueStore::find(const QString &name, qint32 number) const
{
    _DATA_ d;
    QMutexLocker lock(&m_lock);
    const Slot *s = lookupLocked(name, number);
    if (!s) {
        d.missing = true;
        return d;
    }
    d.name = s->name;
    d.number = s->number;
    const quint32 v = s->value.load(std::memory_order_relaxed);
    // Lowest byte first: 0x1234 gives value[0] = 0x34, value[1] = 0x12 and zeros in the other two.
    for (int i = 0; i < 4; ++i)
        d.value[i] = quint8(v >> (8 * i));
    return d;
}

// Gives the same index for the same name and number every time, so one address has one slot
// however many entries refer to it. Slots are only appended, and an index stays valid until
// clear().
int MonitorValueStore::findOrAddIndex(const QString &name, qint32 number)
{
    QMutexLocker lock(&m_lock);
    QHash<qint32, int> &device = m_index[name];
    const auto it = device.constFind(number);
    if (it != device.constEnd())
        return *it;
    m_slots.emplace_back(name, number);
    const int index = int(m_slots.size()) - 1;
    device.insert(number, index);
    return index;
}

// The returned pointer may be kept and written without the lock, because the value is atomic and
// appending does not move a slot. It ends with clear(), so whoever clears the store must also drop
// the pointers kept from it.
MonitorValueStore::Slot *MonitorValueStore::findOrAdd(const QString &name, qint32 number)
{
    const int index = findOrAddIndex(name, number);
    QMutexLocker lock(&m_lock);
    return &m_slots[size_t(index)]; // elements of a deque never move on append
}

// Fills out with count values for consecutive numbers under one lock. Addresses without a slot
// read as 0, so the caller cannot tell them from a real zero; find() can. The array must have room
// for count elements.
void MonitorValueStore::values(const QString &name, qint32 first, int count, quint32 *out) const
{
    QMutexLocker lock(&m_lock);
    const auto device = m_index.constFind(name);
    for (int i = 0; i < count; ++i) {
        out[i] = 0;
        if (device == m_index.constEnd())
            continue;
        const auto it = device->constFind(first + i);
        if (it != device->constEnd())
            out[i] = m_slots[size_t(*it)].value.load(std::memory_order_relaxed);
    }
}

// Destroys the slots, so each pointer from findOrAdd() or at() is dangling afterwards. addrMerge()
// calls this under m_cycleLock and resets the slot caches through applyPlan() before it lets go of
// the lock.
void MonitorValueStore::clear()
{
    QMutexLocker lock(&m_lock);
    m_index.clear();
    m_slots.clear();
}

int MonitorValueStore::size() const
{
    QMutexLocker lock(&m_lock);
    return int(m_slots.size());
}

// Walks the slots in the order they were added, together with size(). An index outside the store
// gives null, which also covers a store that was cleared between the two calls.
const MonitorValueStore::Slot *MonitorValueStore::at(int index) const
{
    QMutexLocker lock(&m_lock);
    return index >= 0 && size_t(index) < m_slots.size() ? &m_slots[size_t(index)] : nullptr;
}

// ---- family and value access ----------------------------------------------------------

onlineMonitor::onlineMonitor()
{
    bitEntries_.reserve(9600);
    wordEntries_.reserve(4800);
}

void onlineMonitor::setPLCType(const QString &type)
{
    QMutexLocker lock(&g_typeLock);
    if (g_PLCType != type)
        g_PLCType = type;
}

// Hands out a copy taken under the lock, so a model broadcast on another thread cannot change the
// text while a caller compares it.
QString onlineMonitor::plcType()
{
    QMutexLocker lock(&g_typeLock);
    return g_PLCType;
}

bool isNewRZ60Series()
{
    return tv::ControllerModel(onlineMonitor::plcType(),
                               tv::FirmwareVersion::fromText(programCommunication::m_plcVersion))
        .isNewRZ60();
}

// An exact text comparison that also takes in RZ60. Code that needs the RZ60 frame format asks
// family() instead.
bool isRZ50SeriesType()
{
    const QString type = onlineMonitor::plcType();
    return type == QLatin1String("RZ50") || type == QLatin1String("RZ52") ||
           type == QLatin1String("RZ60");
}

// Worked out anew on each call from the current model text and firmware version, so the answer can
// change between two calls. Replies are therefore decoded by m_builtFamily, the family the read
// frames were built for.
Family onlineMonitor::family()
{
    return vl408map::familyOf(plcType(), programCommunication::m_plcVersion);
}

// Copies stored values only and sends nothing to the controller. It takes the store's lock but not
// m_cycleLock, so a window does not wait for a frame being dealt with. The result is 1 in every
// case, also for a null buffer, a count of zero or an unknown area, so it does not tell whether
// values were found.
int onlineMonitor::getData(const QString &area, int address, int count, unsigned char *buffer) const
{
    if (!buffer || count <= 0)
        return 1;
    // Monitor windows ask for a few elements at a time; bound what one call reads.
    count = qMin(count, 4096);
    // Up to 64 elements stay on the stack; only larger requests allocate memory.
    QVarLengthArray<quint32, 64> values(count);
    const AreaKind kind = areaKind(area);
    if (kind == BitArea) {
        m_store.values(area, address, count, values.data());
        // The caller's buffer needs one bit per element, rounded up to bytes. Ten elements take 2
        // bytes, and element 9 is bit 1 of the second byte. The bytes are zeroed first because the
        // loop only sets bits.
        const int bytes = (count + 7) / 8;
        std::memset(buffer, 0, size_t(bytes));
        for (int i = 0; i < count; ++i)
            if (values[i] & 0xFF)
                buffer[i / 8] |= quint8(1u << (i % 8));
    } else if (kind == WordArea) {
        m_store.values(area, address, count, values.data());
        if (area == QLatin1String("Z") && count > 1) {
            // A Z register's high word is the V register of the same number.
            quint32 high = 0;
            m_store.values(QStringLiteral("V"), address, 1, &high);
            values[1] = high;
        }
        // Two bytes per element, low byte first, so the buffer needs 2 * count bytes.
        for (int i = 0; i < count; ++i) {
            buffer[2 * i] = quint8(values[i]);
            buffer[2 * i + 1] = quint8(values[i] >> 8);
        }
    } else if (kind == LongArea) {
        // Here count is in 16-bit words, two for each 32-bit value. A count of 4 reads two numbers
        // and fills 8 bytes; an odd last word is left out.
        const int n = count / 2;
        m_store.values(area, address, n, values.data());
        for (int i = 0; i < n; ++i)
            for (int b = 0; b < 4; ++b)
                buffer[4 * i + b] = quint8(values[i] >> (8 * b));
    }
    return 1;
}

void onlineMonitor::getVZData(const QString &name, int number, int count,
                              unsigned char *buffer) const
{
    getData(name, number, count, buffer);
}

// ---- registration ---------------------------------------------------------------------

void onlineMonitor::allAddrMerge(Plan &plan, const QList<VARIABLE> &list, bool resolve) const
{
    // Turns each requested variable into single entries in the word list and the bit list of the
    // plan. Only the plan is changed, so a plan that is refused later leaves the running monitor
    // as it was.
    const bool rz60 = family() == RZ60;
    for (const VARIABLE &source : list) {
        VARIABLE v = source;
        // The caller's offset is discarded. An entry has an offset only when resolve is set and
        // the variable is indexed.
        v.offset = 0;
        if (v.count <= 0)
            continue;
        if (v.name == QLatin1String("Z") && v.count > 2) {
            // No layout exists for more than the Z/V pair: this variable alone is left out.
            SPDLOG_WARN("VL408 monitor: Z{} with {} elements is not monitored", v.number,
                        int(v.count));
            continue;
        }
        if (!v.indexName.isEmpty()) {
            // Noted even when the offset is not resolved, because noteIndexChange() looks
            // registers up in this list. After addrMerge() the entries start at offset 0 and move
            // as soon as a reply shows a changed index register.
            plan.indexRegisters.append({v.indexName, v.indexNumber});
            if (resolve)
                v.offset = indexOffset(v);
        }
        const auto word = [&](const QString &name, int number, int count) {
            // Each entry starts as a copy of the whole variable, so it keeps the index register
            // and the offset. A TV entry made from an indexed T thus moves along with it.
            VARIABLE e = v;
            e.name = name;
            e.number = number;
            e.count = qint8(count);
            plan.words.regPush(std::move(e));
        };
        const auto bit = [&](const QString &name, int number) {
            VARIABLE e = v;
            e.name = name;
            e.number = number;
            e.count = 1;
            plan.bits.regPush(std::move(e));
        };
        const QString &name = v.name;
        if (v.count == 1) {
            if (isWordName(name)) {
                word(name, v.number, 1);
                continue;
            }
            bit(name, v.number);
            // The program passes timers and counters as T and C; their values are words.
            // The RZ60 family has no address for the contacts TO and CO: they get no entry.
            if (name == QLatin1String("C")) {
                // Counters below 200 hold 16 bits, those from 200 on 32 bits. C199 gives CV199
                // with count 1, C200 gives 32CV200 with count 2.
                if (v.number < 200)
                    word(QStringLiteral("CV"), v.number, 1);
                else
                    word(QStringLiteral("32CV"), v.number, 2);
                if (!rz60)
                    bit(QStringLiteral("CO"), v.number);
            } else if (name == QLatin1String("T")) {
                word(QStringLiteral("TV"), v.number, 1);
                if (!rz60)
                    bit(QStringLiteral("TO"), v.number);
            }
            continue;
        }
        for (int j = 0; j < v.count; ++j) {
            const int n = v.number + j;
            if (name == QLatin1String("D") || name == QLatin1String("SD") ||
                name == QLatin1String("V") || name == QLatin1String("W")) {
                word(name, n, 1);
            } else if (name == QLatin1String("C") || name == QLatin1String("CV") ||
                       name == QLatin1String("32CV")) {
                // In a run the count is in words, so a 32-bit counter takes two of them and ends
                // the run. 32CV200 with count 2 gives one entry, and C198 with count 3 gives
                // CV198, CV199 and 32CV200.
                if (n < 200) {
                    word(QStringLiteral("CV"), n, 1);
                } else {
                    word(QStringLiteral("32CV"), n, 2);
                    break;
                }
            } else if (name == QLatin1String("T") || name == QLatin1String("TV")) {
                word(QStringLiteral("TV"), n, 1);
            } else if (name == QLatin1String("Z")) {
                // Both halves of the pair have the same number: Z3 with count 2 gives Z3 and V3,
                // not Z3 and Z4. getData() joins them the same way.
                word(j == 0 ? QStringLiteral("Z") : QStringLiteral("V"), v.number, 1);
            } else if (name == QLatin1String("R")) {
                // R numbers from 32768 on get no entry; the part of the run below that limit is
                // still monitored.
                if (n < 32768)
                    word(name, n, 1);
            } else {
                bit(name, n);
            }
        }
    }
}

// Builds the whole registration in plan and checks it against the limits without touching the
// monitor's own state. On false the caller only has to drop the plan.
bool onlineMonitor::buildPlan(const QList<VARIABLE> &list, bool resolve, Plan &plan) const
{
    plan.bits.reserve(qMin(9600, list.size() * 2 + 1));
    plan.words.reserve(qMin(4800, list.size() * 2));
    // SM8000 is pushed ahead of the list, so it is asked for even when the list is empty.
    VARIABLE run;
    run.name = QStringLiteral("SM");
    run.number = 8000;
    run.count = 1;
    run.indexSize = 0;
    run.indexNumber = 0;
    plan.bits.regPush(run);
    allAddrMerge(plan, list, resolve);
    plan.bits.finalize();
    plan.words.finalize();
    // The address text follows the order of the finished lists, and the reply carries values by
    // position only. Reordering the lists after this call would store values under the wrong
    // devices.
    if (!madeAddr(plan)) {
        SPDLOG_ERROR("VL408 monitor: {} word and {} bit entries exceed the registration; the list "
                     "is refused",
                     plan.words.size(), plan.bits.size());
        return false;
    }
    // Only the families other than RZ60 fetch all values with one read, so only they have these
    // limits; the RZ60 read is split into as many frames as it needs.
    if (family() != RZ60) {
        // A 32-bit counter counts once in words and once more in longEntries, which makes 4 bytes.
        // Ten bits and three words, one of them 32-bit, give 2 + 2 * (3 + 1) = 10 bytes.
        const int valueBytes =
            (plan.bits.size() + 7) / 8 + 2 * (plan.words.size() + plan.longEntries);
        if (plan.words.size() > MaxWordEntries16 || valueBytes > MaxValueBytes16) {
            SPDLOG_ERROR("VL408 monitor: {} word entries and {} value bytes exceed one "
                         "registration (at most {} "
                         "and {}); the list is refused",
                         plan.words.size(), valueBytes, MaxWordEntries16, MaxValueBytes16);
            return false;
        }
    }
    return true;
}

// Takes over a plan that passed buildPlan(); the plan is emptied by the moves. The caller holds
// m_cycleLock and has already removed the old registration frames, because madeSendFrame()
// appends. The slot caches are sized by the new lists, so they are reset after the moves. Returns
// the number of entries.
int onlineMonitor::applyPlan(Plan &plan)
{
    bitEntries_ = std::move(plan.bits);
    wordEntries_ = std::move(plan.words);
    indexRegisters = std::move(plan.indexRegisters);
    longEntries_ = plan.longEntries;
    rEntries_ = plan.rEntries;
    addressBuffer = std::move(plan.address);
    resetSlotCache();
    madeSendFrame();
    return wordEntries_.size() + bitEntries_.size();
}

// A refused list changes nothing: the controller keeps the registration that the current
// entry lists and read frames describe, and monitoring goes on with it.
int onlineMonitor::addrMerge(const QList<VARIABLE> &list)
{
    QMutexLocker lock(&m_cycleLock);
    Plan plan;
    if (!buildPlan(list, false, plan))
        return -1;
    // Reached only with an accepted plan. Unlike addrUpdate(), this starts afresh: queued writes,
    // waiting bit-group writes and stored values all go.
    writeQueue.clear();
    registrationFrames.clear();
    m_store.clear();
    return applyPlan(plan);
}

// Replaces the entries while monitoring goes on: stored values and queued writes stay, and index
// offsets are resolved from the start. Returns -1 for a refused list, otherwise the number of
// entries.
int onlineMonitor::addrUpdate(const QList<VARIABLE> &list)
{
    QMutexLocker lock(&m_cycleLock);
    Plan plan;
    if (!buildPlan(list, true, plan))
        return -1;
    dropRegistration();
    return applyPlan(plan);
}

// Queues the current registration once more, for example when the controller no longer holds it.
// Entries and values stay as they are, and without an address text nothing is queued.
void onlineMonitor::refreshAddr()
{
    QMutexLocker lock(&m_cycleLock);
    dropRegistration();
    if (!addressBuffer.isEmpty())
        madeSendFrame();
}

// Sets the size as well as the content: one empty pointer per entry. It has to run whenever the
// lists are replaced or the store is cleared, or the caches point to other devices or to destroyed
// slots.
void onlineMonitor::resetSlotCache()
{
    m_wordSlots.fill(nullptr, wordEntries_.size());
    m_bitSlots.fill(nullptr, bitEntries_.size());
}

// Looks the slot up at the first use of an entry and then keeps the pointer, so storing a reply
// costs no hash lookup per value. The slot belongs to the address including the index offset, so a
// kept pointer is right only as long as that offset stays the same.
MonitorValueStore::Slot *onlineMonitor::wordSlot(int i)
{
    MonitorValueStore::Slot *&s = m_wordSlots[i];
    if (!s) {
        const VARIABLE &w = wordEntries_.at(i);
        s = m_store.findOrAdd(w.name, w.number + w.offset);
    }
    return s;
}

MonitorValueStore::Slot *onlineMonitor::bitSlot(int i)
{
    MonitorValueStore::Slot *&s = m_bitSlots[i];
    if (!s) {
        const VARIABLE &b = bitEntries_.at(i);
        s = m_store.findOrAdd(b.name, b.number + b.offset);
    }
    return s;
}

// Appends registration frames and rebuilds the read frames. Earlier registration frames must be
// gone by then, or the controller would get the old list first. The family is kept because the
// layout of the reply depends on it.
void onlineMonitor::madeSendFrame()
{
    m_builtFamily = family();
    if (m_builtFamily == RZ60)
        madeSendFrame_RZ60();
    else
        madeSendFrame_RZC8();
}

void onlineMonitor::madeSendFrame_RZC8()
{
    const int W = wordEntries_.size();
    const int B = bitEntries_.size();
    // S counts addresses, each 4 characters of addressBuffer and 2 bytes in the frame. Words come
    // before bits, the order in which storeReply16() reads the values back.
    const int S = W + rEntries_ + B;
    // The first frame also carries 4 bytes with the word and bit counts, so it has room for 125
    // addresses: 2 * 125 + 4 = 254 bytes. The later ones hold 127 addresses, again 254 bytes.
    const int first = qMin(S, 125);
    QByteArray text = "E10"
                      "1400" +
                      hex2(2 * first + 4) + hex2(W) + "C1" + hex2(B) + hex2(B >> 8) +
                      addressBuffer.left(4 * first);
    registrationFrames.append({programCommunication::textFrame(text), 1, VARIABLE()});
    for (int done = first, k = 1; done < S; ++k) {
        const int count = qMin(127, S - done);
        // With 300 addresses the frames carry 125, 127 and 48. The third has k = 2 and goes to
        // 0x1400 + 508 = 0x15FC with 96 bytes.
        text = "E10" + hex4(0x1400 + 254 * k) + hex2(2 * count) +
               addressBuffer.mid(4 * done, 4 * count);
        registrationFrames.append({programCommunication::textFrame(text), 1, VARIABLE()});
        done += count;
    }
    // The read asks for the values plus 32 bytes that storeReply16() skips. In the reply each byte
    // is two characters, with 4 more for the frame around them: 10 value bytes give 2 * 42 + 4 =
    // 88 characters.
    const int valueBytes = (B + 7) / 8 + 2 * (W + longEntries_);
    readFrame_ = programCommunication::textFrame("E00"
                                                 "1790" +
                                                 hex2(valueBytes + 32));
    readReplyLength_ = 2 * (valueBytes + 32) + 4;
}

void onlineMonitor::madeSendFrame_RZ60()
{
    rz60ReadFrames_.clear();
    // Each entry, word or bit, takes 8 address characters and 4 bytes here, so 64 entries fill a
    // frame of 0x100 bytes. With 150 entries there are frames of 64, 64 and 22; the last goes to
    // 0x00700200 with length 0x58.
    const int E = wordEntries_.size() + bitEntries_.size();
    const int first = qMin(E, 64);
    registrationFrames.append(
        {programCommunication::textFrame("d" + hex8(Rz60RegistrationArea) + hex4(4 * first) +
                                         addressBuffer.left(8 * first)),
         1, VARIABLE()});
    if (E > 64) {
        // Starts at 1 because the first 64 entries went out above. With exactly 128 entries this
        // sends the second frame and no remainder follows.
        for (int k = 1; k < E / 64; ++k)
            registrationFrames.append(
                {programCommunication::textFrame("d" + hex8(Rz60RegistrationArea + 0x100 * k) +
                                                 "0100" + addressBuffer.mid(8 * 64 * k, 8 * 64)),
                 1, VARIABLE()});
        if (E % 64)
            registrationFrames.append(
                {programCommunication::textFrame(
                     "d" + hex8(Rz60RegistrationArea + 0x100 * quint32(E / 64)) +
                     hex4(4 * (E % 64)) + addressBuffer.mid(8 * 64 * (E / 64))),
                 1, VARIABLE()});
    }
    // Read frames are cut at the same 64-entry steps as the registration, so entry j of read frame
    // f is entry 64 * f + j of the lists. storeReply60() relies on this.
    for (int k = 0; k < E / 64; ++k)
        rz60ReadFrames_.append(
            {programCommunication::textFrame("u" + hex8(Rz60ResultArea + 0x100 * k) + "0100"), 64});
    if (E % 64)
        rz60ReadFrames_.append(
            {programCommunication::textFrame("u" + hex8(Rz60ResultArea + 0x100 * quint32(E / 64)) +
                                             hex4(4 * (E % 64))),
             E % 64});
    rz60ReadIndex = 0;
}

// ---- frame cycle ----------------------------------------------------------------------

int onlineMonitor::hand(const QByteArray &frame, char *buffer, int &length, bool rememberRz60)
{
    // The caller's buffer must hold FrameBufferSize bytes; a longer frame is cut there. The frame
    // is remembered only when check_rcv_data() has to compare the address echoed in the reply with
    // it.
    const int n = qMin(frame.size(), int(vl408::FrameBufferSize));
    std::memcpy(buffer, frame.constData(), size_t(n));
    length = n;
    if (rememberRz60)
        lastSentFrame = frame;
    return n;
}

// Chooses the next frame by a fixed order: pending registration frames, queued writes, group
// reads, word-bit reads, a diagnosis round that is due, and last the value read. Returns the reply
// length to wait for, or 0 with length 0 when there is nothing to send. Where a frame is sent the
// result is at least 7, the length of the refusal that dealReply() recognises.
int onlineMonitor::getSendFrame(char *buffer, int &length)
{
    QMutexLocker lock(&m_cycleLock);
    const bool rz60 = family() == RZ60;
    if (!registrationFrames.isEmpty()) {
        frameKind = KindRegistration;
        hand(registrationFrames.first().frame, buffer, length, rz60);
        // A new registration starts the value reads at the first frame again, so a half-finished
        // pass over the old entries is not continued.
        rz60ReadIndex = 0;
        return 7;
    }
    // writeRun counts the writes since the last value read. After three in a row this branch is
    // passed over, so a long queue of writes cannot keep the displayed values from being
    // refreshed.
    if (!writeQueue.isEmpty() && writeRun < 3) {
        currentWrite = writeQueue.first();
        ++writeRun;
        frameKind = KindWrite;
        getWriteFrame(currentWrite);
        // The pending list was empty above, so a frame in it now is the one for this write. It
        // stays there, and the write stays in its queue, until the reply acknowledges or refuses
        // it.
        if (!registrationFrames.isEmpty()) {
            hand(registrationFrames.last().frame, buffer, length, rz60);
            return 7;
        }
        // A write without a frame of this family: dropped, the cycle goes on reading.
        writeQueue.removeFirst();
    }
    if (!groupReads.isEmpty()) {
        frameKind = KindGroupRead;
        hand(groupReads.first().frame, buffer, length, false);
        return qMax(groupReads.first().replyLen, 7);
    }
    if (!wordBitReads.isEmpty()) {
        frameKind = KindWordBitRead;
        hand(wordBitReads.first().frame, buffer, length, false);
        return qMax(wordBitReads.first().replyLen, 7);
    }
    // diagnosisCycle goes up only with good value reads. It stays at 10 between the request and
    // the result of a round, so both frames go out through this branch.
    if (diagnosisOn && diagnosisCycle == 10) {
        frameKind = KindDiagnosis;
        return qMax(getDiagnosisSendFrame(buffer, length), 7);
    }
    if (bitEntries_.isEmpty() && wordEntries_.isEmpty()) {
        writeRun = 0;
        length = 0;
        return 0;
    }
    writeRun = 0;
    frameKind = KindRead;
    if (!rz60) {
        hand(readFrame_, buffer, length, false);
        return qMax(readReplyLength_, 7);
    }
    if (rz60ReadFrames_.isEmpty()) {
        length = 0;
        return 0;
    }
    // After the last frame was stored the index is one past the end, and the pass starts over
    // here.
    if (rz60ReadIndex >= rz60ReadFrames_.size() || rz60ReadIndex < 0)
        rz60ReadIndex = 0;
    const RZ60_1790FRAME &f = rz60ReadFrames_.at(rz60ReadIndex);
    hand(f.frame, buffer, length, true);
    // One start character, 8 characters of echoed address, 8 for each entry, and 3 at the end.
    // storeReply60() expects the same length.
    return 8 * f.entries + 12;
}

// Classifies a reply: 0 is unusable, 1 is data, 2 is an acknowledgement. Whether that kind fits
// the frame last sent is decided in dealReply().
int onlineMonitor::check_rcv_data(const char *reply, int length) const
{
    if (length == 1)
        return reply[0] == vl408::ACK ? 2 : 0;
    if (family() == RZ60 && length > 11) {
        const bool framed = reply[0] == vl408::STX && reply[length - 3] == vl408::ETX;
        if (framed && !vl408text::checksumMatches(reply, length))
            return 0;
        // The reply echoes the end address of the frame it answers.
        bool ok = false;
        const quint32 echoed = QByteArray(reply + 1, 8).toUInt(&ok, 16);
        // Characters 2 to 9 of the sent frame are its address and 10 to 13 its byte count. A read
        // of 0x00710100 with length 0100 must be answered with 00710200. Without this test a late
        // reply of equal length would be stored under the entries of another read frame.
        if (lastSentFrame.size() >= 14) {
            const quint32 address = lastSentFrame.mid(2, 8).toUInt(nullptr, 16);
            const quint32 count = lastSentFrame.mid(10, 4).toUInt(nullptr, 16);
            if (ok && echoed == address + count)
                return lastSentFrame.at(1) == 'u' ? 1 : 2;
        }
        // The echo names another request: its data are not this request's.
        return 0;
    }
    if (length <= 3)
        return 0;
    return vl408text::isDataFrame(reply, length) ? 1 : 0;
}

// Bad replies are tolerated up to the limit; from there every further one is an error, so
// the link sees them in a row and can end the exchange. Only a good reply clears the count.
int onlineMonitor::badReply()
{
    // With a limit of 3, the first two bad replies in a row still return READ_OK, and the third
    // and each later one return READ_ERROR.
    const int result = errorCount + 1 >= errorLimit ? READ_ERROR : READ_OK;
    if (result == READ_ERROR)
        errorFlag = 1;
    ++errorCount;
    return result;
}

// Takes the reply to the frame last handed out and holds m_cycleLock for all of the processing, so
// the helpers below it must not take that lock again. Report texts are added to messages; when it
// is null, reports of unsendable writes stay queued for a later call.
int onlineMonitor::dealRcvFrame(const char *reply, int length, QStringList *messages)
{
    QMutexLocker lock(&m_cycleLock);
    const int result = dealReply(reply, length, messages);
    // A write that could not be sent is told as a refused one, with the first reply that
    // carries no report of its own.
    if (messages && messages->isEmpty() && !refusedWrites.isEmpty()) {
        const QPair<QString, int> w = refusedWrites.takeFirst();
        *messages << QStringLiteral("Register write refused") << w.first
                  << QString::number(w.second);
    }
    return result;
}

void onlineMonitor::refuseWrite(const QString &area, int start)
{
    SPDLOG_WARN("VL408 monitor: {}{} cannot be written on this controller", area.toStdString(),
                start);
    // The queue is bounded because it empties by only one report per reply. Beyond the limit a
    // refusal appears in the log alone.
    if (refusedWrites.size() < MaxQueuedWrites)
        refusedWrites.append({area, start});
}

int onlineMonitor::dealReply(const char *reply, int length, QStringList *messages)
{
    if (!reply || length <= 0)
        return badReply();
    // The controller refuses reading or writing the registers asked for. A refused write
    // ends that write alone: it is told, and monitoring goes on.
    if (length == 7 && reply[1] == '@' && (hexByte(reply, 2) & 0x20)) {
        if (frameKind != KindWrite || writeQueue.isEmpty())
            return PROHIBIT_READ_WRITE_REG;
        // The refused write is at the head of its queue, and getSendFrame() put its frame at the
        // end of the pending list. Both must go, or the same write would be sent and refused again
        // and again.
        const VARIABLE refused = writeQueue.takeFirst();
        if (!registrationFrames.isEmpty())
            registrationFrames.removeLast();
        writeRun = 0;
        errorCount = 0;
        SPDLOG_WARN("VL408 monitor: the controller refused the write of {}{}",
                    refused.name.toStdString(), refused.number);
        if (messages)
            *messages << QStringLiteral("Register write refused") << refused.name
                      << QString::number(refused.number);
        return READ_OK;
    }
    switch (frameKind) {
    case KindGroupRead: return specialSetKM_dealRcvFrame(reply, length);
    case KindWordBitRead: return specialSetDxy_dealRcvFrame(reply, length);
    case KindDiagnosis: return monitorDiagnosis_dealRcvFrame(reply, length, messages);
    default: break;
    }
    // Only the answer the frame asked for counts: an acknowledgement for a registration or
    // a write, a data reply for a read. A data reply to a registration, or an
    // acknowledgement to a read, answers another request and is a bad reply.
    const int kind = check_rcv_data(reply, length);
    const bool awaitsAck = frameKind == KindRegistration || frameKind == KindWrite;
    if (kind == 2 && awaitsAck) {
        errorFlag = 0;
        // Each acknowledgement settles one pending frame. A registration in several frames is thus
        // sent in order, and the reads begin only after the last part was acknowledged.
        if (!registrationFrames.isEmpty()) {
            registrationFrames.removeFirst();
            if (registrationFrames.isEmpty())
                dealListWhenFinish();
        }
        errorCount = 0;
        return READ_OK;
    }
    if (kind == 1 && frameKind == KindRead) {
        const bool stored =
            m_builtFamily == RZ60 ? storeReply60(reply, length) : storeReply16(reply, length);
        // Neither the diagnosis counter nor the error count is touched for a reply of the wrong
        // length, so it counts as a bad one although its frame was intact.
        if (!stored)
            return badReply(); // not the length the read asked for
        ++diagnosisCycle;
        errorFlag = 0;
        errorCount = 0;
        return READ_OK;
    }
    return badReply();
}

// Called when the last pending frame was acknowledged. The kind has to be checked: after a
// registration the head of the write queue has not been sent yet and must stay.
void onlineMonitor::dealListWhenFinish()
{
    if (frameKind == KindWrite && !writeQueue.isEmpty())
        writeQueue.removeFirst();
}

// Decodes the single read of the families other than RZ60. The length is checked before the first
// value is stored, so a reply that does not fit leaves the store unchanged.
bool onlineMonitor::storeReply16(const char *reply, int length)
{
    const int W = wordEntries_.size();
    const int B = bitEntries_.size();
    // Characters the entry lists need: words, the 32 bytes not evaluated, the bit bytes.
    // A reply of another length answers another read.
    const int needed = 1 + 4 * (W + longEntries_) + 64 + 2 * ((B + 7) / 8) + 3;
    if (length != needed)
        return false;
    int p = 1;
    QList<VZ_> changed;
    for (int i = 0; i < W; ++i) {
        const VARIABLE &w = wordEntries_.at(i);
        if (w.name == QLatin1String("32CV")) {
            quint32 v = 0;
            for (int b = 0; b < 4; ++b)
                v |= quint32(hexByte(reply, p + 2 * b)) << (8 * b);
            wordSlot(i)->value.store(v, std::memory_order_relaxed);
            p += 8;
            continue;
        }
        const quint32 v = quint32(hexByte(reply, p)) | (quint32(hexByte(reply, p + 2)) << 8);
        MonitorValueStore::Slot *s = wordSlot(i);
        // The old value has to be read before the new one is stored, or a change of an index
        // register would go unnoticed.
        noteIndexChange(w, s->value.load(std::memory_order_relaxed) & 0xFFFF, v, changed);
        s->value.store(v, std::memory_order_relaxed);
        p += 4;
    }
    // Skips the 32 extra bytes the read frame asks for, at two characters each. The bits begin
    // behind them.
    p += 64;
    for (int k = 0; k < B; ++k) {
        // Eight bits share one byte, lowest bit first: entry 10 is bit 2 of the second bit byte.
        const quint8 byte = hexByte(reply, p + 2 * (k / 8));
        bitSlot(k)->value.store((byte >> (k % 8)) & 1, std::memory_order_relaxed);
    }
    reAddress(changed);
    return true;
}

// Decodes one of the RZ60 read frames; the frame at rz60ReadIndex tells which entries it holds.
// The index moves on only after the length was accepted, so a frame with a wrong reply is asked
// for again.
bool onlineMonitor::storeReply60(const char *reply, int length)
{
    if (rz60ReadFrames_.isEmpty())
        return true;
    const int f = qBound(0, rz60ReadIndex, rz60ReadFrames_.size() - 1);
    const int m = rz60ReadFrames_.at(f).entries;
    if (m < 1) {
        ++rz60ReadIndex;
        return true;
    }
    if (length != 1 + 8 + 8 * m + 3)
        return false;
    ++rz60ReadIndex;
    const int W = wordEntries_.size();
    const int total = W + bitEntries_.size();
    QList<VZ_> changed;
    for (int j = 0; j < m && 64 * f + j < total; ++j) {
        const int e = 64 * f + j;
        // Values begin after the start character and the 8 echoed address characters. In frame 1,
        // j = 5 is entry 69 and begins at character 49; with 60 word entries it is bit entry 9.
        const int p = 9 + 8 * j;
        if (e < W) {
            quint32 v = 0;
            for (int b = 0; b < 4; ++b)
                v |= quint32(hexByte(reply, p + 2 * b)) << (8 * b);
            MonitorValueStore::Slot *s = wordSlot(e);
            noteIndexChange(wordEntries_.at(e), s->value.load(std::memory_order_relaxed) & 0xFFFF,
                            v & 0xFFFF, changed);
            s->value.store(v, std::memory_order_relaxed);
        } else {
            // A bit also takes a whole 4-byte place here, and only the lowest bit of its first
            // byte counts.
            bitSlot(e - W)->value.store(hexByte(reply, p) & 1, std::memory_order_relaxed);
        }
    }
    reAddress(changed);
    return true;
}

// Adds a V or Z register to changed when its value differs and some monitored variable is indexed
// by it. The values come from the word entries, so only a register that is itself monitored is
// noticed. The list may name a register several times, once for each variable using it; the search
// stops at the first match.
void onlineMonitor::noteIndexChange(const VARIABLE &w, quint32 before, quint32 after,
                                    QList<VZ_> &changed) const
{
    if (before == after || (w.name != QLatin1String("V") && w.name != QLatin1String("Z")))
        return;
    const int n = w.number + w.offset;
    for (const VZ_ &r : indexRegisters) {
        if (r.name == w.name && r.number == n) {
            changed.append(r);
            return;
        }
    }
}

// The values of this reply belong to the old addresses; the entries indexed by a changed
// register move to their new addresses only after the whole reply is stored, and the new
// registration goes out before the next read.
void onlineMonitor::reAddress(const QList<VZ_> &changed)
{
    if (changed.isEmpty())
        return;
    // The order matters: first the entries move, then the old registration is dropped, then the
    // new one is built from the moved addresses.
    for (const VZ_ &r : changed)
        modifyAddr(r.name, r.number);
    dropRegistration();
    madeSendFrame();
}

// ---- diagnosis rounds -----------------------------------------------------------------

void onlineMonitor::setDiagnosis(bool on)
{
    QMutexLocker lock(&m_cycleLock);
    if (on) {
        initDiagnosisSendFrame();
        diagnosisOn = true;
        // The round is due at 10, so two good value reads come first after switching on. Later
        // rounds start from 0 and wait for ten.
        diagnosisCycle = 8;
    } else {
        diagnosisOn = false;
        diagnosisCycle = 0;
    }
}

// The frames and the expected reply length are fixed here for the model known at this moment. A
// later change of the model does not reach them until this runs again.
void onlineMonitor::initDiagnosisSendFrame()
{
    diagnosisLayout = plcdiagnosis::layoutOf(plcType(), programCommunication::m_plcVersion);
    diagnosisRequest = plcdiagnosis::requestFrame(diagnosisLayout);
    diagnosisResult = plcdiagnosis::resultFrame(diagnosisLayout);
    diagnosisResultReply = plcdiagnosis::resultReplyLength(diagnosisLayout);
}

// A round takes two calls: the first sends the request, the second reads the result.
// diagnosisToggle is true while the request is the frame last sent, and the reply handler uses it
// to tell which of the two is being answered.
int onlineMonitor::getDiagnosisSendFrame(char *buffer, int &length)
{
    if (!diagnosisToggle) {
        diagnosisToggle = true;
        hand(diagnosisRequest, buffer, length, false);
        return 1;
    }
    diagnosisToggle = false;
    hand(diagnosisResult, buffer, length, false);
    return diagnosisResultReply;
}

int onlineMonitor::monitorDiagnosis_dealRcvFrame(const char *reply, int length,
                                                 QStringList *messages)
{
    // The request is acknowledged; an ACK to the result read answers another request, and
    // taken as good it would keep a controller that answers nothing right monitored.
    if (diagnosisToggle && plcdiagnosis::acknowledgesRequest(diagnosisLayout, reply, length)) {
        errorCount = 0;
        return READ_OK;
    }
    QStringList report;
    if (!diagnosisToggle && length == diagnosisResultReply &&
        vl408text::isDataFrame(reply, length) &&
        plcdiagnosis::report(diagnosisLayout, reply, length, report)) {
        // The next round comes after ten good reads. Without this reset the cycle would stay at 10
        // and start another round at once.
        diagnosisCycle = 0;
        // The diagnosis list replaced the monitor's registration in the controller.
        dropRegistration();
        madeSendFrame();
        if (messages) {
            messages->append(report);
            messages->prepend(QStringLiteral("Fault Diagnosis"));
        }
        return READ_OK;
    }
    // Counted with the monitor's own bad replies and never reset here: a controller that
    // keeps answering badly is reported on every reply from the limit on, until a good one.
    // The round ends with it: asked again at once, the request's acknowledgement would
    // clear the count each time, and the round would stand in for the reads for good, the
    // view keeping old values and nothing reported. The reads go on after the monitor's
    // registration, which the acknowledged request replaced, and the next round comes
    // after ten good reads.
    diagnosisCycle = 0;
    diagnosisToggle = false;
    dropRegistration();
    madeSendFrame();
    return badReply();
}

// Takes the registration and register-write frames out of the pending list, so that
// madeSendFrame() can append a new registration. A register write is not lost by this: it still
// stands in writeQueue and gets a new frame from there.
void onlineMonitor::dropRegistration()
{
    // A bit-group write has no other record: dropped with the registration, it would be
    // lost without a word.
    QList<FRAME_PRO> kept;
    for (const FRAME_PRO &f : qAsConst(registrationFrames))
        if (f.groupWrite)
            kept.append(f);
    registrationFrames = kept;
}

// ---- views ----------------------------------------------------------------------------

QList<VARIABLE> onlineMonitor::bitEntries() const
{
    QMutexLocker lock(&m_cycleLock);
    return bitEntries_.items();
}

QList<VARIABLE> onlineMonitor::wordEntries() const
{
    QMutexLocker lock(&m_cycleLock);
    return wordEntries_.items();
}

// The views return copies taken under m_cycleLock, so they show a consistent state between two
// steps of the cycle and may be used after it has moved on.
QList<QByteArray> onlineMonitor::pendingFrames() const
{
    QMutexLocker lock(&m_cycleLock);
    QList<QByteArray> out;
    for (const FRAME_PRO &f : registrationFrames)
        out.append(f.frame);
    return out;
}

QByteArray onlineMonitor::readFrame() const
{
    QMutexLocker lock(&m_cycleLock);
    return readFrame_;
}

int onlineMonitor::readReplyLength() const
{
    QMutexLocker lock(&m_cycleLock);
    return readReplyLength_;
}

QList<RZ60_1790FRAME> onlineMonitor::rz60ReadFrames() const
{
    QMutexLocker lock(&m_cycleLock);
    return rz60ReadFrames_;
}

QByteArray onlineMonitor::addressText() const
{
    QMutexLocker lock(&m_cycleLock);
    return addressBuffer;
}

// A write counts here until it is acknowledged, refused or dropped, so one that was sent and is
// still waiting for its reply is included.
int onlineMonitor::writeQueueSize() const
{
    QMutexLocker lock(&m_cycleLock);
    return writeQueue.size();
}

int onlineMonitor::longEntries() const
{
    QMutexLocker lock(&m_cycleLock);
    return longEntries_;
}

int onlineMonitor::rEntries() const
{
    QMutexLocker lock(&m_cycleLock);
    return rEntries_;
}

// Bad replies since the last good one. The count keeps rising beyond the limit, as badReply() only
// adds to it.
int onlineMonitor::errors() const
{
    QMutexLocker lock(&m_cycleLock);
    return errorCount;
}

// ---- module functions -----------------------------------------------------------------

int monitorOnLine_getData(const QString &area, int address, int count, unsigned char *buffer)
{
    return driver.getData(area, address, count, buffer);
}

int monitorOnLine_setData(const QString &area, int start, int count, unsigned char *buffer)
{
    return driver.setData(area, start, count, buffer);
}

int monitorOnLine_addrMerge(const QList<VARIABLE> &list)
{
    return driver.addrMerge(list);
}
int monitorOnLine_addrUpdate(const QList<VARIABLE> &list)
{
    return driver.addrUpdate(list);
}
void monitorOnLine_refreshAddr()
{
    driver.refreshAddr();
}
void monitorOnLine_setDiagnosis(bool on)
{
    driver.setDiagnosis(on);
}
int monitorOnLine_getSendFrame(char *buffer, int &length)
{
    return driver.getSendFrame(buffer, length);
}
int monitorOnLine_dealRcvFrame(char *reply, int length, QStringList *messages)
{
    return driver.dealRcvFrame(reply, length, messages);
}
