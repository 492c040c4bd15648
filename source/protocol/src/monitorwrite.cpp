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

// Byte image of a bit device: 8000h + base + j / 8.
bool groupImageAddress(const QString &device, int byteStart, quint32 &address)
{
    int base = -1;
    int j = byteStart;
    if (device == QLatin1String("X")) {
        base = byteStart < 256 ? 0x0CA0 : 0;
        j = byteStart < 256 ? byteStart : byteStart - 256;
    } else if (device == QLatin1String("Y")) {
        base = byteStart < 256 ? 0x0BC0 : 0x0080;
        j = byteStart < 256 ? byteStart : byteStart - 256;
    } else if (device == QLatin1String("M")) {
        base = 0x0800;
    } else if (device == QLatin1String("S")) {
        base = 0x0CE0;
    } else if (device == QLatin1String("SM")) {
        base = byteStart < 4096 ? 0x0EE0 : 0x0C00;
        j = byteStart < 4096 ? byteStart : byteStart - 8000;
    } else if (device == QLatin1String("T")) {
        base = 0x0C60;
    } else if (device == QLatin1String("C")) {
        base = 0x0C40;
    } else if (device == QLatin1String("TO")) {
        base = 0x1300;
    } else if (device == QLatin1String("CO")) {
        base = 0x12E0;
    }
    if (base < 0 || j < 0)
        return false;
    address = quint32(0x8000 + base + j / 8);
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
        getSpecialReadFrame(area, start, count, buffer);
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
    if (!word && !pair)
        return 1;
    if (count < 1 || (word && count > 2) || (area == QLatin1String("32CV") && count > 2)) {
        // The frame carries at most the four bytes of one entry.
        SPDLOG_WARN("VL408 monitor: a write of {} values to {}{} is refused", count,
                    area.toStdString(), start);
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
            SPDLOG_WARN("VL408 monitor: {}{} cannot be written on this controller",
                        e.name.toStdString(), n);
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
    quint32 address = 0;
    if (start < 0 || count < 1 || g.byteCount > 8 ||
        !groupImageAddress(g.device, g.byteStart, address))
        return false;
    for (int i = 0; i < 4; ++i)
        g.value[i] = buffer[i];
    g.frame = programCommunication::textFrame("E00" + hex4(int(address)) + hex2(g.byteCount));
    g.replyLen = 2 * g.byteCount + 4;
    groupReads.append(g);
    return true;
}

QByteArray onlineMonitor::specialWriteFrame(const QString &device, int byteStart, int byteCount,
                                            quint64 image) const
{
    quint32 address = 0;
    groupImageAddress(device, byteStart, address);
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
            {specialWriteFrame(g.device, g.byteStart, g.byteCount, image), 1, VARIABLE()});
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
    if (start < 0)
        return;
    READ_Dxy_FRAME_PRO r;
    r.bit = start % 16;
    r.reg = start / 16;
    quint32 address = 0;
    if (area == QLatin1String("Dxy")) {
        r.device = QStringLiteral("D");
        address = quint32(0x4000 + 2 * r.reg);
    } else {
        r.device = QStringLiteral("SD");
        address =
            start < 0x10000 ? quint32(0x1E00 + 2 * r.reg) : quint32(0x8000 + 2 * (r.reg - 8000));
    }
    if (address > 0xFFFF)
        return;
    for (int i = 0; i < 4; ++i)
        r.data[i] = buffer[i];
    r.frame = programCommunication::textFrame("E00" + hex4(int(address)) + "02");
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
    if (vl408text::isDataFrame(reply, length) && length == 8) {
        const READ_Dxy_FRAME_PRO &r = wordBitReads.first();
        quint16 w = quint16(hexByte(reply, 1) | (hexByte(reply, 3) << 8));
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
