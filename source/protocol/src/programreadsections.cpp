// The settings sections of the upload file, one per requested settings block.
#include "programread.h"

namespace {

// The count goes first because the stream has no end mark for a list.
void writeTexts(QDataStream &s, const QStringList &list)
{
    s << qint32(list.size());
    for (const QString &t : list)
        s << t;
}

void writeModbusTcp(QDataStream &s, const QString &name, const std::array<qint32, 4> &connections,
                    const QString &listName, const QList<programCommunication::ModbusInfo> &list)
{
    // The four connection values follow the name without a count, while the table carries its own
    // name and count.
    s << name;
    for (const qint32 v : connections)
        s << v;
    s << listName << qint32(list.size());
    // Indexes 0 and 8 are not part of the file, so an entry gives eight numbers.
    static const int fields[] = {1, 2, 3, 4, 5, 6, 7, 9};
    for (const auto &e : list)
        for (const int f : fields)
            s << e.fields[size_t(f)];
}

// The tag after the title tells a reader which values follow, and NO PROTOCOL is followed by none.
// MODBUS wins should both flags be set.
void writeComProtocol(QDataStream &s, int port, const programRead::ComPort &com)
{
    s << QStringLiteral("COM%1 protocol config").arg(port);
    if (com.modbusPresent) {
        s << QStringLiteral("MODBUS");
        for (const qint32 v : com.modbus)
            s << v;
    } else if (com.rs2Present) {
        s << QStringLiteral("RS2");
        for (const qint32 v : com.rs2)
            s << v;
    } else {
        s << QStringLiteral("NO PROTOCOL");
    }
}

// Seven numbers per entry, fields 2 to 8, after the entry count.
void writeComRtu(QDataStream &s, int port, const programRead::ComPort &com)
{
    s << QStringLiteral("COM%1 modbusRTU config").arg(port) << qint32(com.rtuList.size());
    for (const auto &e : com.rtuList)
        for (int f = 2; f <= 8; ++f)
            s << e.fields[size_t(f)];
}

// Entries that received no value are not written; the count says how many follow.
void writeDataBlocks(QDataStream &s, const QList<programCommunication::DataBlock> &list, bool range)
{
    // The count has to precede the entries in the stream, hence a first pass with the same test as
    // the second.
    qint32 written = 0;
    for (const auto &e : list)
        written += e.values.isEmpty() ? 0 : 1;
    s << written;
    for (const auto &e : list) {
        if (e.values.isEmpty())
            continue;
        s << e.device << qint32(e.first) << qint32(e.last);
        if (range) {
            // A range states how many values follow instead of leaving it to first and last: 10 to
            // 13, fully read, gives 10, 13, 4 and four values. A single writes one value with no
            // count.
            s << qint32(e.values.size());
            for (const qint16 v : e.values)
                s << v;
        } else {
            s << e.values.first();
        }
    }
}

} // namespace

void programRead::commonMachineCode2Ins(QDataStream &s) const
{
    // The requested pattern, not the pending one: the bits of m_readPattern are cleared as the
    // parts finish, so by now it would select nothing.
    const quint32 p = m_requestedPattern;
    if (p & ReadConfig) {
        s << QStringLiteral("Config");
        writeTexts(s, m_configValue);
    }
    if (p & ReadAnnotation) {
        QStringList annotations;
        anntationString(annotations);
        // Section names are data in the file. Correcting their spelling, here or below, would
        // change the format.
        s << QStringLiteral("Anntation");
        writeTexts(s, annotations);
    }
    if (p & ReadEthernet1)
        writeModbusTcp(s, QStringLiteral("Etherne modbus protocol connections"), m_eth1Connections,
                       QStringLiteral("Etherne modbus config"), m_eth1ModbusList);
    if (p & ReadEthernet2)
        writeModbusTcp(s, QStringLiteral("Etherne modbus protocol connections 2"),
                       m_eth2Connections, QStringLiteral("Etherne modbus config 2"),
                       m_eth2ModbusList);
    // The shift relies on the protocol and RTU bits alternating from port to port, so port 2 lies
    // four bits above port 0.
    for (int port = 0; port < 3; ++port) {
        if (p & (quint32(ReadCom0Protocol) << (2 * port)))
            writeComProtocol(s, port, m_com[size_t(port)]);
        if (p & (quint32(ReadCom0Rtu) << (2 * port)))
            writeComRtu(s, port, m_com[size_t(port)]);
    }
    if (p & ReadCam) {
        s << QStringLiteral("ECAM Property") << qint32(m_camProperties.size());
        for (const CamProperty &c : m_camProperties)
            s << c.property1 << c.tableCount << c.nodeCount << c.tappetCount << c.property2
              << c.property3 << c.property4 << c.property5 << c.property6;
        s << QStringLiteral("ECAM Nodes") << qint32(m_camNodes.size());
        // The number is the position in the list. An empty table still writes its title and a zero
        // count.
        for (int i = 0; i < m_camNodes.size(); ++i) {
            s << QStringLiteral("Number: %1").arg(i) << qint32(m_camNodes.at(i).size());
            for (const CamNode &n : m_camNodes.at(i))
                s << n.byte1 << n.byte2 << n.flag1 << n.flag2 << n.value1 << n.value2 << n.value3
                  << n.value4;
        }
        s << QStringLiteral("ECAM Tappets") << qint32(m_camTappets.size());
        for (int i = 0; i < m_camTappets.size(); ++i) {
            s << QStringLiteral("Number: %1").arg(i) << qint32(m_camTappets.at(i).size());
            for (const CamTappet &t : m_camTappets.at(i))
                s << t.byte1 << t.byte2 << t.byte3 << t.value1 << t.value2;
        }
    }
    // The members go out in this mixed order of values and flags; moving one shifts everything
    // after it for a reader.
    if (p & ReadAxis) {
        s << QStringLiteral("Axis Config") << qint32(m_axisParams.size());
        for (const AxisParam &a : m_axisParams)
            s << a.axisNo << a.value1 << a.value2 << a.value3 << a.value4 << a.value5 << a.value6
              << a.value7 << a.value8 << a.value9 << a.value10 << a.flag1 << a.flag2 << a.flag3
              << a.flag4 << a.flag5 << a.flag6 << a.flag7 << a.value11 << a.value12 << a.value13
              << a.value14 << a.value15 << a.flag8;
    }
    // Singles and ranges follow each other under one title, each group with its own count, even
    // when that is zero.
    if (p & ReadDataBlock) {
        s << QStringLiteral("Data Block");
        writeDataBlocks(s, m_dataBlockSingles, false);
        writeDataBlocks(s, m_dataBlockRanges, true);
    }
}
