// Device writes while monitoring: plain writes are queued and sent between the reads; a
// bit group (K4M3) or a register bit (D100.5) is read first and written back merged, so
// the neighbouring bits keep their values.
#include "onlinemonitor.h"
#include "replytext.h"

#include "operandtext.h"

#include <QMutexLocker>

#include <spdlog/spdlog.h>

using namespace monitormap;
using vl408text::hex2;
using vl408text::hex4;
using vl408text::hex8;
using vl408text::hexByte;

namespace {

bool isWordWriteArea(const QString &area)
{
    for (const char *w : {"D", "SD", "TV", "CV", "V", "Z", "R", "W"})
        if (area == QLatin1String(w))
            return true;
    return false;
}

// The devices a bit group may name.
bool isGroupDevice(const QString &device)
{
    for (const char *d : {"X", "Y", "M", "S", "SM", "T", "C", "CO", "TO"})
        if (device == QLatin1String(d))
            return true;
    return false;
}

// 16-bit families: the byte image of a bit device, 8000h + (bit address of the family's
// map) / 8; byteStart is a multiple of 8, as is every area's first bit address.
bool groupImageAddress(Family family, const QString &device, int byteStart, quint32 &address)
{
    if (!isGroupDevice(device) || byteStart < 0)
        return false;
    address = 0x8000 + bitAddress(family, device, byteStart, byteStart) / 8;
    return address <= 0xFFFF;
}

} // namespace

int onlineMonitor::setData(const QString &areaIn, int start, int count, const unsigned char *buffer)
{
    if (!buffer)
        return 1;
    QString area = areaIn;
    if (area == QLatin1String("D") && start > 7999)
        area = QStringLiteral("SD");
    QMutexLocker lock(&m_cycleLock);
    if (tv::operand::isKForm(area)) {
        if (!getSpecialReadFrame(area, start, count, buffer))
            refuseWrite(area, start);
        return 1;
    }
    if (area == QLatin1String("Dxy") || area == QLatin1String("SDxy")) {
        getSpecialReadDxyFrame(area, start, buffer);
        return 1;
    }
    VARIABLE e;
    e.name = area;
    e.indexNumber = 0;
    if (isBitDevice(area)) {
        for (int i = 0; i < count; ++i) {
            e.number = start + i;
            e.count = 1;
            e.data[0] = buffer[i];
            addVarToList(e);
        }
        return 1;
    }
    const bool word = isWordWriteArea(area);
    const bool pair = area == QLatin1String("32CV") && count == 2;
    // The frame carries at most the four bytes of one entry.
    if ((!word && !pair) || count < 1 || (word && count > 2) ||
        (area == QLatin1String("32CV") && count > 2)) {
        refuseWrite(area, start);
        return 1;
    }
    e.number = start;
    e.count = qint8(count);
    for (int i = 0; i < 4; ++i)
        e.data[i] = buffer[i];
    addVarToList(e);
    return 1;
}

void onlineMonitor::addVarToList(const VARIABLE &e)
{
    const int s = writeQueue.size();
    if (s >= 3) {
        // A newer value for a device still waiting replaces the older one; the first two
        // entries may be on their way already.
        for (int i = s - 1; i >= 2; --i) {
            const VARIABLE &q = writeQueue.at(i);
            if (q.name == e.name && q.number == e.number && q.count == e.count) {
                writeQueue[i] = e;
                return;
            }
        }
    }
    if (s >= MaxQueuedWrites) {
        writeQueue[MaxQueuedWrites - 1] = e;
        return;
    }
    writeQueue.append(e);
}

void onlineMonitor::getWriteFrame(const VARIABLE &e)
{
    const Family f = family();
    const int n = e.number;
    QByteArray text;
    if (f == RZ60) {
        const bool bit = isBitDevice(e.name);
        const quint32 address =
            bit ? bitAddress(f, e.name, n, n) + 0x1000000 : wordAddress(f, e.name, n, n);
        const int bytes = qBound(0, bit ? int(e.count) : 2 * e.count, 4);
        text = "d" + hex8(address) + hex4(bytes);
        for (int i = 0; i < bytes; ++i)
            text += hex2(e.data[i]);
    } else if (isBitDevice(e.name) && e.name != QLatin1String("B")) {
        text = (e.data[0] == 1 ? "E7" : "E8") + slot16(bitAddress(f, e.name, n, n));
    } else {
        if (e.name == QLatin1String("B") || e.name == QLatin1String("W")) {
            // The 16-bit families have no write address for these devices.
            refuseWrite(e.name, n);
            return;
        }
        const int bytes = qBound(0, 2 * int(e.count), 4);
        if (e.name == QLatin1String("R"))
            text = "E16" + hex4(2 * n);
        else
            text = "E10" + hex4(int(writeWordAddress(f, e.name, n)));
        text += hex2(bytes);
        for (int i = 0; i < bytes; ++i)
            text += hex2(e.data[i]);
    }
    registrationFrames.append({programCommunication::textFrame(text), 1, e});
}

bool onlineMonitor::getSpecialReadFrame(const QString &area, int start, int count,
                                        const unsigned char *buffer)
{
    READ_KM_FRAME_PRO g;
    g.device = tv::operand::splitDigitGroup(area).body;
    g.byteStart = start - start % 8;
    g.bitOffset = start % 8;
    g.bitCount = count;
    g.byteCount = (count + g.bitOffset + 7) / 8;
    if (start < 0 || count < 1 || g.byteCount > 8)
        return false;
    const Family f = family();
    if (f == RZ60)
        return groupWrite60(g.device, start, count, buffer);
    quint32 address = 0;
    if (!groupImageAddress(f, g.device, g.byteStart, address))
        return false;
    for (int i = 0; i < 4; ++i)
        g.value[i] = buffer[i];
    g.frame = programCommunication::textFrame("E00" + hex4(int(address)) + hex2(g.byteCount));
    g.replyLen = 2 * g.byteCount + 4;
    groupReads.append(g);
    return true;
}

// RZ60 keeps one byte per bit: the group's bits are written as they are, its neighbours
// are not touched, and nothing needs reading first.
bool onlineMonitor::groupWrite60(const QString &device, int start, int count,
                                 const unsigned char *buffer)
{
    // The 32-bit map has no addresses for the coil states TO and CO.
    if (!isGroupDevice(device) || device == QLatin1String("TO") || device == QLatin1String("CO"))
        return false;
    const quint32 value = quint32(buffer[0]) | (quint32(buffer[1]) << 8) |
                          (quint32(buffer[2]) << 16) | (quint32(buffer[3]) << 24);
    // As in the 16-bit merge: the whole digits take the value, bits beyond them become 0.
    const int valueBits = 4 * (count / 4);
    QByteArray text =
        "d" + hex8(vl408map::Rz60BitBytes + bitAddress(RZ60, device, start, start)) + hex4(count);
    for (int i = 0; i < count; ++i)
        text += hex2(i < valueBits && i < 32 ? int((value >> i) & 1) : 0);
    registrationFrames.append({programCommunication::textFrame(text), 1, VARIABLE(), true});
    return true;
}

QByteArray onlineMonitor::specialWriteFrame(const QString &device, int byteStart, int byteCount,
                                            quint64 image) const
{
    quint32 address = 0;
    groupImageAddress(family(), device, byteStart, address);
    QByteArray text = "E10" + hex4(int(address)) + hex2(byteCount);
    for (int i = 0; i < byteCount; ++i)
        text += hex2(int((image >> (8 * i)) & 0xFF));
    return programCommunication::textFrame(text);
}

int onlineMonitor::specialSetKM_dealRcvFrame(const char *reply, int length)
{
    const auto finish = [this] {
        if (!groupReads.isEmpty())
            groupReads.removeFirst();
        errorFlag = 0;
        errorCount = 0;
        return int(READ_OK);
    };
    if (groupReads.isEmpty())
        return READ_OK;
    if (length == 1 && reply[0] == vl408::ACK)
        return finish();
    const READ_KM_FRAME_PRO &g = groupReads.first();
    // The bytes written back come from this reply: only the read asked for will do.
    if (vl408text::isDataFrame(reply, length) && length == 2 * g.byteCount + 4) {
        quint64 image = 0;
        for (int k = 0; k < g.byteCount && k < 8; ++k)
            image |= quint64(hexByte(reply, 1 + 2 * k)) << (8 * k);
        const quint64 span = g.bitCount >= 64 ? ~quint64(0) : ((quint64(1) << g.bitCount) - 1);
        image &= ~(span << g.bitOffset);
        if (g.bitCount >= 4) {
            const int bits = 4 * (g.bitCount / 4);
            const quint32 value = quint32(g.value[0]) | (quint32(g.value[1]) << 8) |
                                  (quint32(g.value[2]) << 16) | (quint32(g.value[3]) << 24);
            const quint64 mask = bits >= 32 ? 0xFFFFFFFFull : ((quint64(1) << bits) - 1);
            image |= (quint64(value) & mask) << g.bitOffset;
        }
        registrationFrames.append(
            {specialWriteFrame(g.device, g.byteStart, g.byteCount, image), 1, VARIABLE(), true});
        return finish();
    }
    const int result = badReply();
    if (result == READ_ERROR)
        registrationFrames.clear();
    return result;
}

void onlineMonitor::getSpecialReadDxyFrame(const QString &area, int start,
                                           const unsigned char *buffer)
{
    if (start < 0) {
        refuseWrite(area, start);
        return;
    }
    READ_Dxy_FRAME_PRO r;
    r.bit = start % 16;
    r.reg = start / 16;
    r.device = area == QLatin1String("Dxy") ? QStringLiteral("D") : QStringLiteral("SD");
    const Family f = family();
    r.address = wordAddress(f, r.device, r.reg, r.reg);
    r.rz60 = f == RZ60;
    if (r.rz60) {
        // The word is read with the family's own frame; its reply echoes address + 2.
        r.frame = programCommunication::textFrame("u" + hex8(r.address) + "0002");
        r.replyLen = 1 + 8 + 4 + 3;
    } else {
        if (r.address > 0xFFFF) {
            refuseWrite(area, start);
            return;
        }
        r.frame = programCommunication::textFrame("E00" + hex4(int(r.address)) + "02");
        r.replyLen = 8;
    }
    for (int i = 0; i < 4; ++i)
        r.data[i] = buffer[i];
    wordBitReads.append(r);
}

int onlineMonitor::specialSetDxy_dealRcvFrame(const char *reply, int length)
{
    const auto finish = [this] {
        if (!wordBitReads.isEmpty())
            wordBitReads.removeFirst();
        errorFlag = 0;
        errorCount = 0;
        return int(READ_OK);
    };
    if (wordBitReads.isEmpty())
        return READ_OK;
    if (length == 1 && reply[0] == vl408::ACK)
        return finish();
    const READ_Dxy_FRAME_PRO &r = wordBitReads.first();
    int at = 1;
    bool answered = vl408text::isDataFrame(reply, length) && length == r.replyLen;
    if (answered && r.rz60) {
        // Only the reply to this read: its echo is the end of the word read.
        bool ok = false;
        answered = QByteArray(reply + 1, 8).toUInt(&ok, 16) == r.address + 2 && ok;
        at = 9;
    }
    if (answered) {
        quint16 w = quint16(hexByte(reply, at) | (hexByte(reply, at + 2) << 8));
        const bool on = r.data[0] == 1;
        if (bool((w >> r.bit) & 1) != on) {
            w = on ? quint16(w | (1u << r.bit)) : quint16(w & ~(1u << r.bit));
            VARIABLE e;
            e.name = r.device;
            e.number = r.reg;
            e.count = 1;
            e.indexNumber = 0;
            e.data[0] = quint8(w);
            e.data[1] = quint8(w >> 8);
            addVarToList(e);
        }
        return finish();
    }
    return badReply();
}
