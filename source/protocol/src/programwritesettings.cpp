// The serial-port and Ethernet items of a download: the COM and Ethernet images, the
// protocol, Modbus RTU, address, protocol-connection and Modbus-TCP frames, and the items
// that send them.
#include "programwrite.h"
#include "programwriteutil.h"

#include <algorithm>

using namespace vl408write;
// The write pattern's bits.
using namespace vl408;

namespace {

// These names take the place of "MachineCode.tmp" in the path the caller passes, so both images
// are looked for beside that file; a path without that text is opened unchanged.
const char *const ImageEthernet = "EthernetConfig.tmp";
const char *const ImageCom = "COMConfig.tmp";
// A row takes 12 bytes and the frame gives its byte count in two hexadecimal digits: 20 rows make
// 240, sent as "F0". More than 21 rows would no longer fit that count.
constexpr int RtuRowsPerFrame = 20;
// Start of each port's memory block. The frames below add offsets from 0x1000 up to 0x3FE00, which
// stay under the 0x40000 between the two bases.
constexpr quint32 Rz60Eth1 = 0x60100000;
constexpr quint32 Rz60Eth2 = 0x60140000;

quint32 portBase(int port)
{
    return port == 2 ? Rz60Eth2 : Rz60Eth1;
}

int number(const QString &text)
{
    // Text that is no number gives 0 and reports no failure, so whatever needs a range check must
    // get it elsewhere, as the connection counts do in unusableSettings.
    return text.toInt();
}

// Bounded row count of an image: false when it is no count a table can have.
bool rowCount(qint64 n, int &out)
{
    // The check runs on the 64-bit count, before it is narrowed to int. Both 0 and MaxTableRows
    // pass, and a refused count leaves out untouched.
    if (n < 0 || n > MaxTableRows)
        return false;
    out = int(n);
    return true;
}

} // namespace

// ---- images ---------------------------------------------------------------------------

bool programWrite::setEthernetConfigData(const QString &path)
{
    // Everything is reset before the file is opened, so a missing or damaged image cannot leave an
    // earlier download's values or a half-sent sequence behind.
    m_ipAddress1.clear();
    m_modbusInfo1.clear();
    m_ipAddress2.clear();
    m_modbusInfo2.clear();
    std::fill(std::begin(m_connections1), std::end(m_connections1), 0);
    std::fill(std::begin(m_connections2), std::end(m_connections2), 0);
    m_connectionsSent = false;
    m_modbusInfoDone = false;
    m_modbusInfoIndex = 0;
    m_ipFrameSent = false;
    // unusableSettings relies on these bits: a section counts as present only once it has been
    // read to its end in this call.
    m_sectionsRead &= ~quint32(EthernetBits);
    ImageReader in(imagePath(path, ImageEthernet));
    QString key;
    qint32 connectPort = 0;
    // "ConnectPort" has to be the first key. A file that did not open also ends here, because
    // readText then returns false.
    if (!in.readText(key) || key != QLatin1String("ConnectPort") || !in.readValue(connectPort))
        return false;
    m_connectPort = connectPort;
    // A section that breaks off discards the lists of both ports, even if port 1 was already
    // complete. The connection counts may keep their values, since clearing the section bits is
    // enough for unusableSettings to refuse them.
    const auto failed = [this] {
        m_ipAddress1.clear();
        m_modbusInfo1.clear();
        m_ipAddress2.clear();
        m_modbusInfo2.clear();
        m_sectionsRead &= ~quint32(EthernetBits);
        return false;
    };
    // The loop always holds one key read ahead. A section may be absent, but the order is fixed: a
    // key that does not match stays in hand for the next test, and one that matches nothing leaves
    // the rest of the file unread.
    bool more = in.readText(key);
    bool connectionsRead[2] = {false, false};
    bool tableRead[2] = {false, false};
    for (int p = 1; p <= 2; ++p) {
        const QString n = QString::number(p);
        QStringList &address = p == 1 ? m_ipAddress1 : m_ipAddress2;
        qint32 *connections = p == 1 ? m_connections1 : m_connections2;
        QList<ModbusInfo> &table = p == 1 ? m_modbusInfo1 : m_modbusInfo2;
        if (more && key == QLatin1String("IP address ") + n) {
            for (int i = 0; i < 3; ++i) {
                QString text;
                if (!in.readText(text))
                    return failed();
                address.append(text);
            }
            // Set only after all three texts have arrived; whether they are valid addresses is
            // decided later, in unusableSettings.
            m_sectionsRead |= p == 1 ? Eth1AddressBit : Eth2AddressBit;
            more = in.readText(key);
        }
        if (more && key == QLatin1String("Protocol connections info ") + n) {
            for (int i = 0; i < 4; ++i) {
                QString text;
                if (!in.readText(text))
                    return failed();
                connections[i] = number(text);
            }
            connectionsRead[p - 1] = true;
            more = in.readText(key);
        }
        if (more && key == QLatin1String("Modbus info ") + n) {
            QString countText;
            int rows = 0;
            if (!in.readText(countText) || !rowCount(countText.toLongLong(), rows))
                return failed();
            for (int r = 0; r < rows; ++r) {
                ModbusInfo row;
                // The image holds eight texts a row, and the last one goes to field 9 because
                // modbusFrame takes it from there. Fields 0 and 8 are not filled.
                static const int fields[8] = {1, 2, 3, 4, 5, 6, 7, 9};
                for (const int f : fields)
                    if (!in.readText(row.fields[size_t(f)]))
                        return failed();
                table.append(row);
            }
            tableRead[p - 1] = true;
            more = in.readText(key);
        }
        // Connections and table travel as one item.
        if (connectionsRead[p - 1] && tableRead[p - 1])
            m_sectionsRead |= p == 1 ? Eth1ModbusBit : Eth2ModbusBit;
    }
    // Reaching the end of the file leaves the stream's status good, so an image that stops after a
    // complete section succeeds. This catches a stream that went bad while a key was being read.
    if (!in.ok())
        return failed();
    return true;
}

// Reads the sections of COM0 to COM2 in that order, for each port the protocol before the RTU
// table, with the same read-ahead key as the Ethernet image. True does not mean that a port was
// found: an empty file succeeds too, and the bits in m_sectionsRead tell what was there.
bool programWrite::setCOMConfigData(const QString &path)
{
    for (int n = 0; n < 3; ++n) {
        m_comModbusRtu[n].clear();
        std::fill(std::begin(m_comModbusConfig[n]), std::end(m_comModbusConfig[n]), 0);
        // What an earlier download read is never sent again for a port whose section is
        // missing now.
        m_comProtocol[n].clear();
        m_comModbusMode[n].clear();
        std::fill(std::begin(m_comRs2Config[n]), std::end(m_comRs2Config[n]), 0);
    }
    m_rtuRowIndex = 0;
    m_rtuRowsDone = false;
    m_sectionsRead &= ~quint32(ComBits);
    ImageReader in(imagePath(path, ImageCom));
    if (!in.isOpen())
        return false;
    const auto failed = [this] {
        for (int n = 0; n < 3; ++n) {
            m_comModbusRtu[n].clear();
            m_comProtocol[n].clear();
        }
        m_sectionsRead &= ~quint32(ComBits);
        return false;
    };
    QString key;
    bool more = in.readText(key);
    for (int n = 0; n < 3; ++n) {
        const QString port = QStringLiteral("COM") + QString::number(n);
        // Each port owns two neighbouring bits, the protocol and above it the RTU table, so COM2's
        // pair lies four bits above COM0's.
        const quint32 protocolBit = quint32(Com0ProtocolBit) << (2 * n);
        if (more && key == port + QLatin1String(" Protocol")) {
            QString protocol;
            if (!in.readText(protocol))
                return failed();
            // A protocol other than "RS2" or "MODBUS" is remembered but has no values to read and
            // sets no section bit, so unusableSettings refuses it if it is wanted.
            m_comProtocol[n] = protocol;
            if (protocol == QLatin1String("RS2")) {
                for (qint32 &v : m_comRs2Config[n])
                    if (!in.readValue(v))
                        return failed();
                m_sectionsRead |= protocolBit;
            } else if (protocol == QLatin1String("MODBUS")) {
                if (!in.readText(m_comModbusMode[n]))
                    return failed();
                for (qint32 &v : m_comModbusConfig[n])
                    if (!in.readValue(v))
                        return failed();
                m_sectionsRead |= protocolBit;
            }
            more = in.readText(key);
        }
        if (more && key == port + QLatin1String(" ModbusRTU")) {
            qint32 count = 0;
            int rows = 0;
            // The count is a binary number here, while the Ethernet image stores its count as
            // text.
            if (!in.readValue(count) || !rowCount(count, rows))
                return failed();
            for (int r = 0; r < rows; ++r) {
                ModbusRtuInfo row;
                // Eight texts are read to keep the stream in step, although getComModbusRtuFrame
                // sends only fields 2 to 8.
                for (int f = 2; f < 10; ++f)
                    if (!in.readText(row.fields[size_t(f)]))
                        return failed();
                m_comModbusRtu[n].append(row);
            }
            m_sectionsRead |= protocolBit << 1;
            more = in.readText(key);
        }
    }
    if (!in.ok())
        return failed();
    return true;
}

bool programWrite::dottedParts(const QString &text, int parts[4])
{
    const QStringList p = text.split(QLatin1Char('.'));
    if (p.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int v = p.at(i).toInt(&ok);
        if (!ok || v < 0 || v > 255)
            return false;
        parts[i] = v;
    }
    return true;
}

// Returns the wanted Ethernet and COM items that must not be sent, as bits of the write pattern; 0
// means that all of them can go. It changes neither the pattern nor the tables.
quint32 programWrite::unusableSettings() const
{
    quint32 refused = 0;
    int parts[4];
    const auto addressesGood = [&](const QStringList &list) {
        if (list.size() != 3)
            return false;
        for (const QString &a : list)
            if (!dottedParts(a, parts))
                return false;
        return true;
    };
    // Only the address text is checked, because addressData skips a bad one and the row would go
    // out four bytes short, shifting everything after it. An empty table passes.
    const auto rowsGood = [&](const QList<ModbusInfo> &rows) {
        for (const ModbusInfo &r : rows)
            if (!dottedParts(r.fields[1], parts))
                return false;
        return true;
    };
    // Limiting the checks to wanted items keeps a bad section that nobody asked for from being
    // reported.
    const quint32 wanted = m_writePattern & (EthernetBits | ComBits);
    // A section the image lacks would be sent from what the tables held before.
    refused |= wanted & ~m_sectionsRead;
    if ((wanted & Eth1AddressBit) && !addressesGood(m_ipAddress1))
        refused |= Eth1AddressBit;
    if ((wanted & Eth2AddressBit) && !addressesGood(m_ipAddress2))
        refused |= Eth2AddressBit;
    // Each count travels as one hexadecimal digit: -1 would go out as "F".
    const auto countsGood = [](const qint32 *c) {
        // All four counts are checked, although the fourth is sent only to the RZ30 series.
        return std::all_of(c, c + 4, [](qint32 v) { return v >= 0 && v <= 15; });
    };
    if ((wanted & Eth1ModbusBit) && (!rowsGood(m_modbusInfo1) || !countsGood(m_connections1)))
        refused |= Eth1ModbusBit;
    if ((wanted & Eth2ModbusBit) && (!rowsGood(m_modbusInfo2) || !countsGood(m_connections2)))
        refused |= Eth2ModbusBit;
    // Only the RZ60 has a second Ethernet port.
    if (!isRZ60Series())
        refused |= wanted & (Eth2AddressBit | Eth2ModbusBit);
    return refused;
}

// ---- serial-port frames ---------------------------------------------------------------

int programWrite::modbusDeviceValue(const QString &text, bool hostBuffer)
{
    // The first character is taken as the device letter and the rest as a decimal number. "S5"
    // gives 0x2005 when hostBuffer is false, "R10" gives 0x214A when it is true, and "D100" gives
    // 100 either way.
    if (text.isEmpty())
        return 0;
    int value = text.mid(1).toInt();
    const QChar first = text.at(0);
    if (!hostBuffer && first == QLatin1Char('S'))
        value += 0x2000;
    if (hostBuffer && first == QLatin1Char('R'))
        value += 0x2140;
    return value;
}

namespace {

int portIndex(const QString &port)
{
    // Only the last character counts: "COM1" gives 1. The bound keeps the result a valid index
    // into the three-port arrays, whatever the text is.
    const int n = port.right(1).toInt();
    return qBound(0, n, 2);
}

} // namespace

void programWrite::getComProtocolFrame(const QString &port, FRAME_FUN &frame)
{
    const int n = portIndex(port);
    const qint32 *s = m_comModbusConfig[n];
    // The values do not go out in image order: the second one, s[1], is sent last. field keeps
    // only the low digits, so 300 in a two-digit place would be sent as "2C".
    const QString body =
        QStringLiteral("60") +
        (m_comModbusMode[n] == QLatin1String("Empty") ? QStringLiteral("0") : QStringLiteral("9")) +
        field(n, 2) + field(s[0], 4) + field(s[2], 4) + field(s[3], 4) + field(s[4], 2) +
        field(s[1], 2);
    buildFrame(frame, body.toLatin1(), 1, 0, 0, 0);
    m_progress = 1;
}

void programWrite::getRSProtocolFrame(const QString &port, FRAME_FUN &frame)
{
    const int n = portIndex(port);
    QString body = QStringLiteral("01") + field(n, 2) + QStringLiteral("0D");
    for (const qint32 v : m_comRs2Config[n])
        body += field(v, 4);
    // The leading 0x18 is one raw byte, not two hexadecimal digits, so it is put in front after
    // the text has been converted.
    buildFrame(frame, QByteArray(1, char(0x18)) + body.toLatin1(), 1, 0, 0, 0);
    m_progress = 1;
}

// Each call sends the next rows from m_rtuRowIndex and returns true once the last one is in a
// frame. 45 rows take three calls with 20, 20 and 5 rows. The index is not reset here; comItem
// does that after the end frame.
bool programWrite::getComModbusRtuFrame(const QString &port, FRAME_FUN &frame)
{
    const int n = portIndex(port);
    const QList<ModbusRtuInfo> &rows = m_comModbusRtu[n];
    const int total = rows.size();
    // The byte offset of the first row in this frame, so it must be taken before the loop moves
    // the index on: the second full frame starts at 20 * 12 = 240, "00F0".
    QString body = QStringLiteral("701") + field(m_rtuRowIndex * 12, 4);
    if (total == 0) {
        // An empty table still sends a frame, with a byte count of 1 and the port number as its
        // only data.
        body += QStringLiteral("0001") + QStringLiteral("0") + QString::number(n);
        buildFrame(frame, body.toLatin1(), 1, 0, 0, 0);
        m_progress = 1;
        return true;
    }
    QString data;
    int count = 0;
    while (count < RtuRowsPerFrame && m_rtuRowIndex < total) {
        const auto &f = rows.at(m_rtuRowIndex).fields;
        // One row is 12 bytes: the port, three one-byte values and four two-byte values. A change
        // here must also be made in both factors of 12 and in RtuRowsPerFrame.
        data += QStringLiteral("0") + QString::number(n) + field(number(f[2]), 2) +
                field(number(f[3]), 2) + field(number(f[4]), 2) +
                field(modbusDeviceValue(f[5], false), 4) + field(number(f[6]), 4) +
                field(number(f[7]), 4) + field(modbusDeviceValue(f[8], true), 4);
        ++m_rtuRowIndex;
        ++count;
    }
    body += QStringLiteral("00") + field(12 * count, 2) + data;
    buildFrame(frame, body.toLatin1(), 1, 0, 0, 0);
    m_progress = float(m_rtuRowIndex) / float(total);
    return m_rtuRowIndex >= total;
}

void programWrite::getComModbusRtuEndFrame(FRAME_FUN &frame)
{
    buildFrame(frame, "702", 1, 0, 0, 0);
}

// ---- Ethernet frames ------------------------------------------------------------------

namespace {

QString addressData(const QStringList &list)
{
    QString data;
    int parts[4];
    for (const QString &a : list) {
        if (!programWrite::dottedParts(a, parts))
            continue; // refused before the item starts; never reached in a download
        for (const int p : parts)
            data += field(p, 2);
    }
    return data;
}

} // namespace

void programWrite::getIpAddressFrame(FRAME_FUN &frame)
{
    const QString data = addressData(m_ipAddress1);
    // Three addresses give 24 digits, so the byte count reads "0C".
    buildFrame(frame, (QStringLiteral("C01") + field(data.size() / 2, 2) + data).toLatin1(), 1, 0,
               0, 0);
    m_progress = 1;
}

void programWrite::getIpAddressFrame2(FRAME_FUN &frame, int port)
{
    const QString data = addressData(port == 2 ? m_ipAddress2 : m_ipAddress1);
    // An empty list still sends its count of 12 bytes with no data: the controller keeps
    // its settings then (the item is refused before it gets here in a download).
    const QString body =
        QStringLiteral("d") + field(portBase(port) + 0x1000, 8) + QStringLiteral("000C") + data;
    buildFrame(frame, body.toLatin1(), 12, 0, 0, 0);
    m_progress = 1;
}

void programWrite::getProtocolConnectionsFrame(FRAME_FUN &frame)
{
    const qint32 *c = m_connections1;
    const QString fourth = isRZ30Series() ? field(c[3], 1) : QStringLiteral("0");
    // The four counts fill two bytes, one digit each and last count first: 1, 2, 3, 4 go out as
    // "4321" on the RZ30 series and as "0321" on the others.
    const QString body =
        QStringLiteral("C0402") + fourth + field(c[2], 1) + field(c[1], 1) + field(c[0], 1);
    buildFrame(frame, body.toLatin1(), 1, 0, 0, ModbusSequenceStep);
}

void programWrite::getProtocolConnectionsFrame2(FRAME_FUN &frame, int port)
{
    const qint32 *c = port == 2 ? m_connections2 : m_connections1;
    // Here each count has a byte of its own, again in reverse: 1, 2, 3 become "030201". The fourth
    // count is not sent.
    const QString data = QStringLiteral("0") + field(c[2], 1) + QStringLiteral("0") +
                         field(c[1], 1) + QStringLiteral("0") + field(c[0], 1);
    buildWrite60(frame, portBase(port) + 0x2000, data, ModbusSequenceStep);
}

bool programWrite::modbusFrame(FRAME_FUN &frame, int port, bool rz60)
{
    const QList<ModbusInfo> &table = port == 2 ? m_modbusInfo2 : m_modbusInfo1;
    const int total = table.size();
    // Since the index returns to 0 after the last group, this is the case of an empty table: a
    // write without rows is sent and the sequence is finished.
    if (m_modbusInfoIndex >= total) {
        m_modbusInfoIndex = 0;
        m_progress = 1;
        if (rz60)
            buildWrite60(frame, portBase(port) + 0x3000, QString(), ModbusSequenceStep);
        else
            buildFrame(frame, "C0300", 1, 0, 0, ModbusSequenceStep);
        return true;
    }
    const int first = m_modbusInfoIndex;
    const QString groupAddress = table.at(first).fields[1];
    int end = first;
    // A group is the run of rows for one slave address, cut at the rows one frame holds.
    while (end < total && end - first < MaxModbusGroupRows &&
           table.at(end).fields[1] == groupAddress)
        ++end;
    // The RZ60 takes two-byte values low byte first, the others high byte first: 0x2005 is sent as
    // "0520" or "2005".
    const auto value = [rz60](int v) {
        return rz60 ? littleEndianHex(quint32(v), 2) : field(v, 4);
    };
    QString data;
    for (int i = first; i < end; ++i) {
        const auto &f = table.at(i).fields;
        // Texts 1 to 7 of the image in fields 1 to 7, text 8 (the station) in field 9.
        data += addressData({f[1]}) + field(number(f[2]), 2) + field(number(f[3]), 2) +
                value(modbusDeviceValue(f[4], false)) + value(number(f[5])) + value(number(f[6])) +
                value(modbusDeviceValue(f[7], true)) + field(number(f[9]), 2) + field(i + 1, 2);
    }
    const int rows = end - first;
    if (rz60)
        buildWrite60(frame, portBase(port) + 0x3000 + quint32(16 * first), data,
                     ModbusSequenceStep);
    else
        buildFrame(frame,
                   (QStringLiteral("C03") + field(rows, 1) + QStringLiteral("0") + data).toLatin1(),
                   1, 0, 0, ModbusSequenceStep);
    m_progress = float(end) / float(total);
    if (end >= total) {
        m_modbusInfoIndex = 0;
        return true;
    }
    // Keeps the place for the next call; false tells ethernetModbusItem to come back for another
    // group.
    m_modbusInfoIndex = end;
    return false;
}

bool programWrite::getModbusInfoFrame(FRAME_FUN &frame)
{
    return modbusFrame(frame, 1, false);
}

bool programWrite::getModbusInfoFrame2(FRAME_FUN &frame, int port)
{
    return modbusFrame(frame, port, true);
}

void programWrite::getModbusEndFrame(FRAME_FUN &frame)
{
    buildFrame(frame, "C05", 1, 0, 0, 0);
}

void programWrite::getModbusEndFrame2(FRAME_FUN &frame, int port)
{
    buildWrite60(frame, portBase(port) + 0x3FE00, QStringLiteral("01"));
}

// ---- the items ------------------------------------------------------------------------

void programWrite::resetModbusSequence()
{
    // Both ports share these fields, so they must be cleared when one port's item ends, or the
    // other port would skip its connections frame.
    m_connectionsSent = false;
    m_modbusInfoIndex = 0;
    m_modbusInfoDone = false;
}

int programWrite::endItem(quint32 bit, int resultCode, QStringList *lines)
{
    // Taking the bit out marks the item as handled. The caller must have built its last frame in
    // m_frame before this.
    m_writePattern &= ~bit;
    m_resultCode = resultCode;
    m_writeStep = 8;
    appendStatus(lines);
    return READ_OK;
}

int programWrite::comItem(quint32 bit, QStringList *lines)
{
    int n = 0;
    // Finds the port whose pair of bits contains the item. The search stops at 2, so a bit in
    // neither of the first two pairs is treated as COM2.
    while (n < 2 && !(bit & (quint32(0x3) << (14 + 2 * n))))
        ++n;
    const QString port = QStringLiteral("COM") + QString::number(n);
    // Codes run in pairs, protocol then RTU: 11 and 12 for COM0, 13 and 14 for COM1, 15 and 16 for
    // COM2.
    const int code = 11 + 2 * n + ((bit & (quint32(Com0RtuBit) << (2 * n))) ? 1 : 0);
    if (bit == (quint32(Com0ProtocolBit) << (2 * n))) {
        if (m_comProtocol[n] == QLatin1String("RS2"))
            getRSProtocolFrame(port, m_frame);
        else
            getComProtocolFrame(port, m_frame);
        return endItem(bit, code, lines);
    }
    // An RTU item needs one call for each row frame and one more for the end frame, so 45 rows
    // take four calls. The item's bit stays set until the last of them.
    if (!m_rtuRowsDone) {
        m_rtuRowsDone = getComModbusRtuFrame(port, m_frame);
        appendStatus(lines);
        return READ_OK;
    }
    getComModbusRtuEndFrame(m_frame);
    // The next port's table must start from its first row, as the index and the flag are shared by
    // the three ports.
    m_rtuRowIndex = 0;
    m_rtuRowsDone = false;
    return endItem(bit, code, lines);
}

// Each call builds one frame: first the connection counts, then the table group by group, then the
// end frame. The member flags carry the position between calls, so the two ports' items must not
// be interleaved.
int programWrite::ethernetModbusItem(int port, QStringList *lines)
{
    const bool rz60 = isRZ60Series();
    const quint32 bit = port == 2 ? Eth2ModbusBit : Eth1ModbusBit;
    const quint32 addressBit = port == 2 ? Eth2AddressBit : Eth1AddressBit;
    if (!m_connectionsSent) {
        if (rz60)
            getProtocolConnectionsFrame2(m_frame, port);
        else
            getProtocolConnectionsFrame(m_frame);
        m_connectionsSent = true;
        appendStatus(lines);
        return READ_OK;
    }
    if (!m_modbusInfoDone) {
        m_modbusInfoDone = rz60 ? getModbusInfoFrame2(m_frame, port) : getModbusInfoFrame(m_frame);
        // Leaving out the end frame is right only while the address item of the same port is still
        // to come. If that item is not wanted or was refused, this one has to send its own.
        if (m_modbusInfoDone && rz60 && (m_writePattern & addressBit) &&
            !(m_refusedItems & addressBit)) {
            // The address item's end frame commits both.
            m_statusText = tr("Network port %1").arg(port) +
                           tr(" Protocol connections number write successful!");
            resetModbusSequence();
            return endItem(bit, port == 2 ? 19 : 17, lines);
        }
        appendStatus(lines);
        return READ_OK;
    }
    if (rz60)
        getModbusEndFrame2(m_frame, port);
    else
        getModbusEndFrame(m_frame);
    m_statusText = rz60 ? tr("Network port %1").arg(port) +
                              tr(" Protocol connections number write successful!")
                        : tr(" Protocol connections number write successful!");
    resetModbusSequence();
    // The RZ60 reports 17 for port 1 and 19 for port 2; the other series have one port and report
    // 6.
    return endItem(bit, rz60 ? (port == 2 ? 19 : 17) : 6, lines);
}

int programWrite::ethernetAddressItem(int port, QStringList *lines)
{
    const quint32 bit = port == 2 ? Eth2AddressBit : Eth1AddressBit;
    // Other series take the addresses in a single frame, with no end frame after it.
    if (!isRZ60Series()) {
        getIpAddressFrame(m_frame);
        return endItem(bit, 5, lines);
    }
    if (!m_ipFrameSent) {
        getIpAddressFrame2(m_frame, port);
        m_ipFrameSent = true;
        appendStatus(lines);
        return READ_OK;
    }
    // The second call on the RZ60 sends the end frame, which also covers a Modbus item of this
    // port that left its own out. The flag is then cleared for the other port.
    getModbusEndFrame2(m_frame, port);
    m_ipFrameSent = false;
    return endItem(bit, port == 2 ? 20 : 18, lines);
}
