// The controller's side of an upload: the program end search, the settings blocks of the
// serial and Ethernet ports, the cam properties, the "#" reads of the axis parameters and
// the data-block reads of device values. Program, annotation and head areas, and every
// block of the RZ60, are plain memory reads served by the controller itself.
#include "controller.h"
#include "framefields.h"

#include <QMutexLocker>

namespace tvemu {

using frame::hexDigits;
using frame::hexOf;
using frame::NAK;
using frame::upperHexField;

namespace {

int blockKey(Controller::UploadBlock block, int index)
{
    return int(block) * 256 + (index & 0xFF);
}

// A block's bytes cut or padded with zero bytes to size.
QByteArray sized(QByteArray bytes, int size)
{
    bytes.truncate(size);
    return bytes + QByteArray(size - bytes.size(), '\0');
}

struct DeviceCode
{
    const char *code;
    const char *device;
    int bytes;
};

// The data-block device codes: one answer byte per bit device, two per word device.
const DeviceCode DeviceCodes[] = {
    {"02", "M", 1}, {"03", "S", 1}, {"06", "T", 2}, {"07", "C", 2}, {"09", "D", 2}, {"11", "R", 2},
};

const DeviceCode *deviceOf(const QByteArray &code)
{
    for (const DeviceCode &d : DeviceCodes)
        if (code == d.code)
            return &d;
    return nullptr;
}

} // namespace

void Controller::setUploadBlock(UploadBlock block, int index, const QByteArray &bytes)
{
    QMutexLocker lock(&m_mutex);
    m_uploadBlocks.insert(blockKey(block, index), bytes);
}

void Controller::installUploadCommands()
{
    const QByteArray nak(1, NAK);
    // An absent protocol block answers three characters (a 7-byte answer).
    const QByteArray absent = textFrame("000");

    // Program end search: bank digit, start address, the end word in memory order. The
    // answer is the address of the end word in the same five-digit notation, or "FFFF".
    addCommand("E4", 11, [this, nak](const QByteArray &o) {
        if (!upperHexField(o) || o.at(0) < '1' || o.at(0) > '9')
            return nak;
        const quint32 bank = quint32(o.at(0) - '1');
        const quint32 start = hexOf(o.mid(1, 4));
        const QByteArray word = QByteArray::fromHex(o.mid(5, 4));
        const quint32 limit = quint32(programCapacitySteps()) * 2;
        for (quint32 offset = 0; offset + 1 < limit; offset += 2) {
            const quint32 address = (bank << 16) | (start + offset);
            if (readMemory(Code, address, 2) == word)
                return textFrame(hexDigits(((bank + 1) << 16) | (start + offset), 5));
        }
        return textFrame("FFFF");
    });

    // Serial ports: MODBUS settings (8 bytes), RS2 settings (12 bytes), Modbus RTU table
    // (12 bytes an entry): count, then entries by first entry and count.
    addCommand("\x19"
               "0",
               3, [this, nak, absent](const QByteArray &o) {
                   if (o.at(0) < '0' || o.at(0) > '2')
                       return nak;
                   const QByteArray b = m_uploadBlocks.value(blockKey(ComProtocol, o.at(0) - '0'));
                   return b.isEmpty() ? absent : textFrame(hexBytes(sized(b, 8)));
               });
    addCommand("\x18"
               "020",
               5, [this, nak, absent](const QByteArray &o) {
                   if (o.at(0) < '0' || o.at(0) > '2')
                       return nak;
                   const QByteArray b = m_uploadBlocks.value(blockKey(Rs2Settings, o.at(0) - '0'));
                   return b.isEmpty() ? absent : textFrame(hexBytes(sized(b, 12)));
               });
    addCommand("\x20"
               "010",
               5, [this, nak](const QByteArray &o) {
                   if (o.at(0) < '0' || o.at(0) > '2')
                       return nak;
                   const int count =
                       m_uploadBlocks.value(blockKey(ModbusRtu, o.at(0) - '0')).size() / 12;
                   return textFrame(hexDigits(quint32(qMin(count, 255)), 2));
               });
    addCommand("\x20"
               "020",
               9, [this, nak](const QByteArray &o) {
                   if (o.at(0) < '0' || o.at(0) > '2' || !upperHexField(o.mid(1)))
                       return nak;
                   const QByteArray table =
                       m_uploadBlocks.value(blockKey(ModbusRtu, o.at(0) - '0'));
                   const int first = int(hexOf(o.mid(1, 2))), count = int(hexOf(o.mid(3, 2)));
                   if (count == 0 || 12 * (first + count) > table.size())
                       return nak;
                   return textFrame(hexBytes(table.mid(12 * first, 12 * count)));
               });

    // Ethernet port 1 of the models other than the RZ60: protocol connections (3 bytes)
    // and Modbus TCP connections 0 to 7 (address, entry count, eight 12-byte entries).
    addCommand("C08", 3, [this](const QByteArray &) {
        return textFrame(hexBytes(sized(m_uploadBlocks.value(blockKey(EthConnections, 0)), 3)));
    });
    addCommand("C07", 5, [this, nak](const QByteArray &o) {
        if (!upperHexField(o) || hexOf(o) > 7)
            return nak;
        const QByteArray b = m_uploadBlocks.value(blockKey(EthModbus, int(hexOf(o))));
        return b.isEmpty() ? textFrame("00000") : textFrame(hexBytes(sized(b, 101)));
    });

    // Cam properties: eight 24-byte table records.
    addCommand("D03", 3, [this](const QByteArray &) {
        return textFrame(hexBytes(sized(m_uploadBlocks.value(blockKey(CamProperties, 0)), 192)));
    });

    // "#" reads of the motion memory answer like "u" reads: end address, then the bytes.
    addCommand("#", 13, [this, nak](const QByteArray &o) {
        if (!upperHexField(o))
            return nak;
        const quint32 address = hexOf(o.left(8));
        const int count = int(hexOf(o.mid(8, 4)));
        return textFrame(hexDigits(address + quint32(count), 8) +
                         hexBytes(readMemory(Motion, address, count)));
    });

    // Data blocks: device values, low byte first, one byte a bit device, two a word.
    addCommand("E07", -1, [this, nak](const QByteArray &o) {
        if (o.size() < 2 || !upperHexField(o))
            return nak;
        const int listLength = int(hexOf(o.left(2)));
        const QByteArray entries = o.mid(2);
        if (listLength % 3 != 0 || entries.size() != 2 * listLength)
            return nak;
        QByteArray data;
        for (int i = 0; i < entries.size(); i += 6) {
            const DeviceCode *d = deviceOf(entries.mid(i, 2));
            if (!d)
                return nak;
            const qint64 v = device(QLatin1String(d->device), int(hexOf(entries.mid(i + 2, 4))));
            data.append(char(v & 0xFF));
            if (d->bytes == 2)
                data.append(char((v >> 8) & 0xFF));
        }
        return textFrame(hexBytes(data));
    });
    addCommand("E08", 11, [this, nak](const QByteArray &o) {
        const DeviceCode *d = deviceOf(o.left(2));
        if (!d || !upperHexField(o.mid(2)))
            return nak;
        const int first = int(hexOf(o.mid(2, 4)));
        const int count = int(hexOf(o.mid(6, 2))) / d->bytes;
        QByteArray data;
        for (int i = 0; i < count; ++i) {
            const qint64 v = device(QLatin1String(d->device), first + i);
            data.append(char(v & 0xFF));
            if (d->bytes == 2)
                data.append(char((v >> 8) & 0xFF));
        }
        return textFrame(hexBytes(data));
    });

    // The read password of older controllers is answered with the old password protocol
    // (passwordcommands.cpp).
}

} // namespace tvemu
