// The controller's monitoring service: a registration of device addresses written to the
// request area (1400h; RZ60: 00700000h) makes the result area (1790h; RZ60: 00710000h)
// report those devices' values; devices may be refused with the 40h reply.
#include "controller.h"
#include "framefields.h"
#include "devicemap.h"

#include <QMutexLocker>

namespace tvemu {

using frame::ACK;
using frame::anyCaseHex;
using frame::anyCaseHexField;
using frame::endAddress;
using frame::hexOf;
using frame::NAK;

namespace {

// Serves monitoring by walking a registered list of device addresses and returning the present
// value of each entry. For the 16-bit families the list of session 0 lies in controller memory and
// that of a further session in m_sessionAreas; requestArea hides the difference from the code that
// walks it. The Rz60 form reads its list straight from Rz60 memory. setDevice and device reach the
// same memory by device name, and refuseDevice marks addresses that turn a reply touching them
// into a refusal.
constexpr quint32 RequestArea = 0x1400;
constexpr quint32 Rz60RequestArea = 0x00700000;
constexpr quint32 Rz60ResultArea = 0x00710000;
constexpr int UnusedResultBytes = 32;
// Caps the bit count taken from a two-byte field, which could otherwise ask for 65535 slots.
constexpr int MaxBitSlots = 9600;
constexpr quint32 ResultArea = 0x1790;
constexpr int RequestAreaSize = int(ResultArea - RequestArea);

// Little-endian value of at most the first four bytes: 34h 12h gives 1234h, and an empty array
// gives 0.
quint32 le(const QByteArray &bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes.size() && i < 4; ++i)
        v |= quint32(quint8(bytes.at(i))) << (8 * i);
    return v;
}

} // namespace

QByteArray Controller::refusal()
{
    return textFrame("@21");
}

// The registration of a session: session 0 reads the memory itself.
QByteArray Controller::requestArea(int session, int offset, int count) const
{
    if (session == 0)
        return readMemory(Data, RequestArea + quint32(offset), count);
    // An unknown session yields an empty array, which the padding turns into count zero bytes, so
    // it reads as a registration of no words and no bits.
    QByteArray area = m_sessionAreas.value(session).mid(offset, count);
    return area + QByteArray(count - area.size(), '\0');
}

bool Controller::refusedWord(quint32 address) const
{
    return m_refusedWords.contains(address);
}
bool Controller::refusedBit(quint32 address) const
{
    return m_refusedBits.contains(address);
}

void Controller::installMonitorCommands()
{
    // The result area of the 16-bit families.
    addCommand("E001790", 9, [this](const QByteArray &o) {
        if (!anyCaseHexField(o))
            return QByteArray(1, NAK);
        return resultArea16(int(hexOf(o)));
    });
    // Memory writes, refused for a refused register.
    addCommand("E10", -1, [this](const QByteArray &o) {
        if (o.size() >= 6 && anyCaseHexField(o.left(6))) {
            const quint32 address = hexOf(o.left(4));
            const quint32 count = hexOf(o.mid(4, 2));
            // Rounding down to an even address catches a write that starts in the upper byte of a
            // register: address 1403h with count 2 checks 1402h and 1404h.
            for (quint32 a = address & ~1u; a < address + count; a += 2)
                if (refusedWord(a))
                    return refusal();
            // A further connection's registration lands in its own request area.
            const QByteArray data = o.mid(6);
            // Only a write lying wholly inside the request area is diverted; others, and those of
            // session 0, go to the shared memory through writeHandler below.
            if (m_session != 0 && address >= RequestArea &&
                address + count <= RequestArea + RequestAreaSize && data.size() == 2 * int(count) &&
                anyCaseHex(data)) {
                QByteArray &area = m_sessionAreas[m_session];
                // Growing to full size first lets a registration arrive in several writes at
                // different offsets, each replacing bytes in place.
                if (area.size() < RequestAreaSize)
                    area.append(QByteArray(RequestAreaSize - area.size(), '\0'));
                area.replace(int(address - RequestArea), int(count), QByteArray::fromHex(data));
                return QByteArray(1, ACK);
            }
        }
        return writeHandler(Data, 4, 2)(o);
    });
    // File registers: address 2n.
    addCommand("E16", -1, writeHandler(Files, 4, 2));
    // Forcing a bit on or off sets its bit in the memory image.
    for (const bool on : {true, false}) {
        addCommand(on ? "E7" : "E8", 6, [this, on](const QByteArray &o) {
            if (o.size() != 4 || !anyCaseHexField(o))
                return QByteArray(1, NAK);
            // The operand carries the low byte first: "3412" means bit 1234h.
            const quint32 bit = hexOf(o.mid(2, 2) + o.left(2));
            if (refusedBit(bit))
                return refusal();
            const QByteArray reply = force(o, on);
            // The image changes only once force has acknowledged, so a rejected request leaves the
            // monitored value alone.
            if (reply == QByteArray(1, ACK)) {
                quint8 byte = quint8(readMemory(Data, bitImageByte(bit), 1).at(0));
                byte = on ? quint8(byte | (1u << (bit % 8))) : quint8(byte & ~(1u << (bit % 8)));
                writeMemory(Data, bitImageByte(bit), QByteArray(1, char(byte)));
            }
            return reply;
        });
    }
}

// Session 0 is not stored by the E10 handler in this map, since its registration lies in the
// memory itself.
QList<int> Controller::registrationSessions() const
{
    QMutexLocker lock(&m_mutex);
    return m_sessionAreas.keys();
}

QList<quint32> Controller::registeredAddresses(int session) const
{
    QMutexLocker lock(&m_mutex);
    QList<quint32> out;
    if (session == 0 && memoryFamily(m_config.model, m_config.firmware) == MemoryFamily::Rz60)
        return out;
    // Byte 0 holds the word count and bytes 2 and 3 the bit count; two-byte slots follow from
    // offset 4, words before bits.
    const QByteArray head = requestArea(session, 0, 4);
    const int words = quint8(head.at(0));
    const int bits = qMin(MaxBitSlots, int(le(head.mid(2, 2))));
    int s = 0;
    // Each call consumes one slot, so the order of the calls is the order of the list.
    // resultArea16 must walk it the same way.
    const auto slot = [&] { return le(requestArea(session, 4 + 2 * s++, 2)); };
    for (int w = 0; w < words; ++w) {
        const quint32 a = slot();
        out.append(a);
        // FFC0h announces a file register whose number is in the next slot. The pair counts as one
        // word but adds two entries here.
        if (a == 0xFFC0)
            out.append(slot());
    }
    for (int k = 0; k < bits; ++k)
        out.append(slot());
    return out;
}

// Lays out the word values, a block of zero bytes, then the packed bits. Two plain words and ten
// bits give 4 + 32 + 2 = 38 bytes before fitting to count.
QByteArray Controller::resultArea16(int count)
{
    const QByteArray head = requestArea(m_session, 0, 4);
    const int words = quint8(head.at(0));
    const int bits = qMin(MaxBitSlots, int(le(head.mid(2, 2))));
    int s = 0;
    const auto slot = [&] { return le(requestArea(m_session, 4 + 2 * s++, 2)); };
    QByteArray area;
    for (int w = 0; w < words; ++w) {
        const quint32 a = slot();
        if (a == 0xFFC0) {
            const quint32 n = slot();
            area += readMemory(Files, 2 * n, 2);
            continue;
        }
        // One refused device replaces the whole answer; values already gathered are dropped.
        if (refusedWord(a))
            return refusal();
        // A long counter takes four bytes for its single slot, which shifts everything after it.
        area += readMemory(Data, a, isLongCounterAddress(a) ? 4 : 2);
    }
    area += QByteArray(UnusedResultBytes, '\0');
    QByteArray packed((bits + 7) / 8, '\0');
    // Bits are packed by their place in the list, not by address: the tenth (k = 9) lands in byte
    // 1, bit 1.
    for (int k = 0; k < bits; ++k) {
        const quint32 a = slot();
        if (refusedBit(a))
            return refusal();
        if ((quint8(readMemory(Data, bitImageByte(a), 1).at(0)) >> (a % 8)) & 1)
            packed[k / 8] = char(quint8(packed.at(k / 8)) | (1u << (k % 8)));
    }
    area += packed;
    area = area.left(count);
    if (area.size() < count)
        area += QByteArray(count - area.size(), '\0');
    return textFrame(hexBytes(area));
}

QByteArray Controller::resultArea60(quint32 address, int count)
{
    // Request and result entries are both four bytes wide, so the offset carries over: a read at
    // 00710008h starts with entry 2, whose address is held at 00700008h.
    const quint32 first = (address - Rz60ResultArea) / 4;
    QByteArray data;
    for (int i = 0; i < count / 4; ++i) {
        const quint32 a = le(readMemory(Rz60, Rz60RequestArea + 4 * (first + quint32(i)), 4));
        if (rz60IsBitAddress(a)) {
            if (refusedBit(a))
                return refusal();
            // The three zero bytes keep a bit entry as wide as a word entry, so later entries stay
            // at their offsets.
            data += readMemory(Rz60, rz60BitByte(a), 1) + QByteArray(3, '\0');
        } else {
            if (refusedWord(a))
                return refusal();
            data += readMemory(Rz60, a, 4);
        }
    }
    const QByteArray echo = endAddress(address, count);
    return textFrame(echo + hexBytes(data));
}

// A device that locateDevice does not find valid is ignored without a report.
void Controller::setDevice(const QString &name, int number, qint64 value)
{
    QMutexLocker lock(&m_mutex);
    const MemoryFamily family = memoryFamily(m_config.model, m_config.firmware);
    const DeviceLocation l = locateDevice(family, name, number);
    if (!l.valid)
        return;
    if (l.bit) {
        if (family == MemoryFamily::Rz60) {
            writeMemory(Rz60, rz60BitByte(l.address), QByteArray(1, value ? char(1) : char(0)));
            return;
        }
        // Eight bits share a byte in the 16-bit families, so the neighbours are read and written
        // back; Rz60 above gives each bit its own byte.
        quint8 byte = quint8(readMemory(Data, bitImageByte(l.address), 1).at(0));
        byte = value ? quint8(byte | (1u << (l.address % 8)))
                     : quint8(byte & ~(1u << (l.address % 8)));
        writeMemory(Data, bitImageByte(l.address), QByteArray(1, char(byte)));
        return;
    }
    // Low byte first, cut to the device's width: -2 in two bytes is stored as FEh FFh.
    QByteArray bytes;
    for (int i = 0; i < l.width; ++i)
        bytes.append(char((quint64(value) >> (8 * i)) & 0xFF));
    writeMemory(l.fileRegister                 ? Files
                : family == MemoryFamily::Rz60 ? Rz60
                                               : Data,
                l.address, bytes);
}

qint64 Controller::device(const QString &name, int number) const
{
    QMutexLocker lock(&m_mutex);
    const MemoryFamily family = memoryFamily(m_config.model, m_config.firmware);
    const DeviceLocation l = locateDevice(family, name, number);
    if (!l.valid)
        return 0;
    if (l.bit) {
        if (family == MemoryFamily::Rz60)
            return quint8(readMemory(Rz60, rz60BitByte(l.address), 1).at(0)) & 1;
        return (quint8(readMemory(Data, bitImageByte(l.address), 1).at(0)) >> (l.address % 8)) & 1;
    }
    const QByteArray bytes = readMemory(l.fileRegister                 ? Files
                                        : family == MemoryFamily::Rz60 ? Rz60
                                                                       : Data,
                                        l.address, l.width);
    // The value comes back unsigned, so a -2 stored in two bytes reads as 65534.
    return l.width == 4 ? qint64(le(bytes)) : qint64(le(bytes) & 0xFFFF);
}

void Controller::refuseDevice(const QString &name, int number)
{
    QMutexLocker lock(&m_mutex);
    const DeviceLocation l =
        locateDevice(memoryFamily(m_config.model, m_config.firmware), name, number);
    if (!l.valid)
        return;
    // Bits and words are kept in separate sets because the same number can be an address of either
    // kind.
    if (l.bit)
        m_refusedBits.insert(l.address);
    else
        m_refusedWords.insert(l.address);
}

// -- storage clean-up
void Controller::clearStorage(char area)
{
    // setDevice takes m_mutex again while it is held here, so the mutex has to be recursive.
    // Holding it throughout keeps other users of the lock from seeing a half-cleared area.
    QMutexLocker lock(&m_mutex);
    if (area == '2') {
        for (int n = 0; n < 8000; ++n)
            setDevice(QStringLiteral("D"), n, 0);
    } else if (area == '3') {
        for (int n = 0; n < 7680; ++n)
            setDevice(QStringLiteral("M"), n, 0);
    }
}

} // namespace tvemu
