// The controller's side of the settings items of a download on the models other than the
// RZ60: serial-port protocols and Modbus RTU tables, the Ethernet address, protocol
// connections and Modbus-TCP table, cam tables and axes. Each write is kept whole, so a
// frame sent again does no harm.
#include "controller.h"
#include "framefields.h"

#include <QMutexLocker>

#include <algorithm>

namespace tvemu {

using frame::ACK;
using frame::endAddress;
using frame::hexOf;
using frame::NAK;
using frame::splitWrite;
using frame::upperHex;

namespace {

constexpr quint32 Network1 = 0x60101000;
constexpr quint32 CamPropertyAddress = 0x60500000;
constexpr quint32 CamNodes = 0x60502000;
constexpr quint32 CamTappets = 0x60700000;
constexpr quint32 Axes = 0x60400000;
constexpr quint32 AxisEnd = 0x604FFE00;
// Where the "#" reads of an upload find the axes: blocks of 47 bytes, the count at FE00h.
constexpr quint32 MotionAxes = 0x40000;

// The frames carry their multi-byte values most significant byte first; the controller
// keeps them low byte first, as its reads answer them. Reverses each field of the given
// width from offset on, count fields.
QByteArray &toMemoryOrder(QByteArray &bytes, int offset, int width, int count)
{
    for (int i = 0; i < count && offset + width * (i + 1) <= bytes.size(); ++i)
        std::reverse(bytes.begin() + offset + width * i, bytes.begin() + offset + width * (i + 1));
    return bytes;
}

} // namespace

void Controller::installSettingsCommands()
{
    const QByteArray ack(1, ACK), nak(1, NAK);
    // MODBUS settings of a serial port: mode digit, port, then 16 digits of settings.
    addCommand("60", 21, [this, ack, nak](const QByteArray &o) {
        const int port = int(hexOf(o.mid(1, 2)));
        if (!upperHex(o) || port > 2)
            return nak;
        m_comProtocol[port] = QStringLiteral("60") + QString::fromLatin1(o);
        return ack;
    });
    // RS2 settings: "01", port and "0D", six four-digit values.
    addCommand("\x18"
               "01",
               31, [this, ack, nak](const QByteArray &o) {
                   const int port = int(hexOf(o.left(2)));
                   if (!upperHex(o) || port > 2 || o.mid(2, 2) != "0D")
                       return nak;
                   m_comProtocol[port] = QStringLiteral("RS2") + QString::fromLatin1(o.mid(4));
                   return ack;
               });
    // Modbus RTU table: byte offset, byte count, 12-byte rows whose first byte is the port.
    addCommand("701", -1, [this, ack, nak](const QByteArray &o) {
        if (o.size() < 10 || !upperHex(o) || int(hexOf(o.mid(4, 4))) * 2 != o.size() - 8)
            return nak;
        const int offset = int(hexOf(o.left(4)));
        const QByteArray data = o.mid(8);
        if (data.size() == 2) { // an empty table: the port alone
            const int port = int(hexOf(data));
            if (port > 2)
                return nak;
            m_rtuRows[port].clear();
            keepRtuTable(port);
            return ack;
        }
        if (offset % 12 != 0 || data.size() % 24 != 0)
            return nak;
        for (int i = 0; i < data.size(); i += 24) {
            const int port = int(hexOf(data.mid(i, 2)));
            if (port > 2)
                return nak;
            m_rtuRows[port].insert(offset / 12 + i / 24, QString::fromLatin1(data.mid(i, 24)));
            keepRtuTable(port);
        }
        return ack;
    });
    addCommand("702", 3, [this, ack](const QByteArray &) {
        m_settingsEnds.append(QStringLiteral("702"));
        return ack;
    });
    // Ethernet port 1: address settings, protocol connections, Modbus-TCP rows, end.
    addCommand("C01", 29, [this, ack, nak](const QByteArray &o) {
        if (!upperHex(o) || o.left(2) != "0C")
            return nak;
        writeMemory(Rz60, Network1, QByteArray::fromHex(o.mid(2)));
        return ack;
    });
    addCommand("C04", 9, [this, ack, nak](const QByteArray &o) {
        if (!upperHex(o) || o.left(2) != "02")
            return nak;
        m_ethConnections = QString::fromLatin1(o.mid(2));
        // Kept as the upload reads them: 0, first; 0, second; fourth, third.
        const QByteArray c = o.mid(2);
        m_uploadBlocks.insert(
            int(EthConnections) * 256,
            QByteArray::fromHex("0" + c.mid(3, 1) + "0" + c.mid(2, 1) + c.mid(0, 1) + c.mid(1, 1)));
        return ack;
    });
    addCommand("C03", -1, [this, ack, nak](const QByteArray &o) {
        if (o.size() < 2 || !upperHex(o) || o.at(1) != '0' ||
            int(hexOf(o.left(1))) * 32 != o.size() - 2)
            return nak;
        for (int i = 2; i < o.size(); i += 32) {
            const QByteArray row = o.mid(i, 32);
            m_modbusRows.insert(int(hexOf(row.right(2))), QString::fromLatin1(row));
        }
        keepModbusConnections();
        return ack;
    });
    addCommand("C05", 3, [this, ack](const QByteArray &) {
        m_settingsEnds.append(QStringLiteral("C05"));
        return ack;
    });
    // Cam tables: all properties; nodes and tappets at their address.
    addCommand("D01", -1, [this, ack, nak](const QByteArray &o) {
        if (!upperHex(o) || o.size() % 48 != 0)
            return nak;
        writeMemory(Rz60, CamPropertyAddress, QByteArray::fromHex(o));
        keepCamProperties(QByteArray::fromHex(o));
        return ack;
    });
    const auto camWrite = [this, ack, nak](quint32 base) {
        return [this, ack, nak, base](const QByteArray &o) {
            quint32 offset = 0;
            QByteArray data;
            if (!splitWrite(o, 8, 4, offset, data))
                return nak;
            writeMemory(Rz60, base + offset, data);
            keepCamRecords(base == CamTappets, offset, data);
            return ack;
        };
    };
    addCommand("D02", -1, camWrite(CamNodes));
    addCommand("D05", -1, camWrite(CamTappets));
    // Axes: offset, byte count, data; the end record at FE00h. Answered with the end
    // address, as a memory write.
    addCommand("\x22"
               "0004",
               -1, [this, nak](const QByteArray &o) {
                   quint32 offset = 0;
                   QByteArray data;
                   if (!splitWrite(o, 4, 4, offset, data))
                       return nak;
                   const quint32 address = offset == 0xFE00 ? AxisEnd : Axes + offset;
                   writeMemory(Rz60, address, data);
                   // The same bytes where the "#" reads find them, in memory order: the
                   // count, or integer, float, eight integers and seven flags.
                   QByteArray kept = data;
                   if (offset == 0xFE00)
                       toMemoryOrder(kept, 0, kept.size(), 1);
                   else if (data.size() == 47)
                       toMemoryOrder(toMemoryOrder(kept, 0, 4, 1), 8, 4, 8);
                   writeMemory(Motion, MotionAxes + offset, kept);
                   return textFrame(endAddress(offset, data.size()));
               });
}

void Controller::keepRtuTable(int port)
{
    // Rows as the upload reads them: port, three bytes, four 16-bit values low byte first.
    QByteArray table;
    for (const QString &row : qAsConst(m_rtuRows[port])) {
        QByteArray bytes = QByteArray::fromHex(row.toLatin1());
        table += toMemoryOrder(bytes, 4, 2, 4);
    }
    m_uploadBlocks.insert(int(ModbusRtu) * 256 + port, table);
}

void Controller::keepModbusConnections()
{
    // Rows in position order grouped by slave address into at most eight connections of
    // at most eight entries each: address, entry count, then 12-byte entries (two bytes,
    // four 16-bit values low byte first, station, position).
    QList<QByteArray> connections;
    QByteArray address;
    for (const QString &row : qAsConst(m_modbusRows)) {
        QByteArray bytes = QByteArray::fromHex(row.toLatin1());
        if (bytes.size() != 16)
            continue;
        QByteArray entry = bytes.mid(4);
        toMemoryOrder(entry, 2, 2, 4);
        if (connections.isEmpty() || bytes.left(4) != address || connections.last().at(4) == 8) {
            address = bytes.left(4);
            connections.append(address + QByteArray(1, '\0'));
        }
        QByteArray &c = connections.last();
        c[4] = char(c.at(4) + 1);
        c += entry;
    }
    for (int i = 0; i < 8; ++i)
        m_uploadBlocks.insert(int(EthModbus) * 256 + i, connections.value(i));
}

QString Controller::comProtocol(int port) const
{
    QMutexLocker lock(&m_mutex);
    return m_comProtocol[qBound(0, port, 2)];
}

QStringList Controller::rtuRows(int port) const
{
    QMutexLocker lock(&m_mutex);
    return m_rtuRows[qBound(0, port, 2)].values();
}

QString Controller::ethConnections() const
{
    QMutexLocker lock(&m_mutex);
    return m_ethConnections;
}

QStringList Controller::modbusRows() const
{
    QMutexLocker lock(&m_mutex);
    return m_modbusRows.values();
}

QStringList Controller::settingsEnds() const
{
    QMutexLocker lock(&m_mutex);
    return m_settingsEnds;
}

} // namespace tvemu
