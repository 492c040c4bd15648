// The settings items of a download: serial-port protocols and Modbus RTU tables, the
// Ethernet address, protocol connections and Modbus-TCP tables, cam tables and axes. The
// exact frames, the images they come from, refused items, and whole downloads into the
// emulated controller.
#include "downloadfixture.h"
#include "testregistry.h"

#include <QDataStream>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

using downloadtest::Download;
using downloadtest::frameBodies;
using downloadtest::frameBody;
using downloadtest::startsInOrder;
using downloadtest::texts;
using downloadtest::writeImage;
using downloadtest::Writer;

// Copies exactly frameLen bytes, so what a longer earlier frame left behind in a reused FRAME_FUN
// stays out of the comparison. The body excludes the start byte, the end byte and the two checksum
// digits, which is why the tests expect frameLen to be the body length plus 4: 21 characters of
// body give 25.
QString body(const FRAME_FUN &f)
{
    return frameBody(QByteArray(f.buf, f.frameLen));
}

// The eight texts go into fields 2 to 9 counted from 0, the places where the COM reader puts them
// too; fields 0 and 1 stay empty. A list shorter than eight leaves the remaining fields empty,
// because value() returns an empty string past the end.
programCommunication::ModbusRtuInfo rtuRow(const QStringList &eight)
{
    programCommunication::ModbusRtuInfo r;
    for (int i = 0; i < 8; ++i)
        r.fields[size_t(i + 2)] = eight.value(i);
    return r;
}

// Fills fields 1 to 9 counted from 0. The empty text keeps field 8 free, so the station "1" lands
// in field 9, as the Ethernet reader leaves it.
programCommunication::ModbusInfo tcpRow(const QString &ip)
{
    programCommunication::ModbusInfo r;
    const QStringList f{ip, "0", "3", "M100", "100", "10", "D100", "", "1"};
    for (int i = 0; i < f.size(); ++i)
        r.fields[size_t(i + 1)] = f.at(i);
    return r;
}

// The texts and the row they must become, 12 bytes as 24 hex digits: port 00, then 01, 00 and 03
// as single bytes, S20 as 2014, 100 as 0064, 10 as 000A and R0 as 2140. The eighth text has no
// place in the row.
const QStringList RtuExample{"1", "0", "3", "S20", "100", "10", "R0", "x"};
const QString RtuExampleRow = QStringLiteral("0001000320140064000A2140");
const QString TcpRow = QStringLiteral("00030064"
                                      "0064000A006401");

// Prefixes of the four frames expected ahead of the first item. The refusal test also uses the
// length of this list to skip them before it looks for forbidden frames.
const QStringList Start{"00E0202", "E0", "E008C0001", "E72560"};

// The sections carry no lengths, so the order and the types are the format: names and table cells
// are strings, while the settings and the row count are 32-bit integers. COM0 gets five settings
// and a one-row table, COM1 gets six RS2 settings and no table.
void comImage(QDataStream &out)
{
    out << QString("COM0 Protocol") << QString("MODBUS") << QString("MasterSlave");
    for (const qint32 v : {0x6829, 1, 100, 5, 3})
        out << v;
    out << QString("COM0 ModbusRTU") << qint32(1);
    texts(out, RtuExample);
    out << QString("COM1 Protocol") << QString("RS2");
    for (const qint32 v : {0x48A9, 10, 1, 2, 3, 4})
        out << v;
}

// Writes one group of sections per port, with the same address on each port. The connected port is
// a 32-bit integer, but the row count of the Modbus table is the text "2". The two rows name
// different slaves, so they cannot share a frame and a download sends two table frames per port.
void ethernetImage(QDataStream &out, int ports, const QString &address = "192.168.1.10")
{
    out << QString("ConnectPort") << qint32(1);
    for (int p = 1; p <= ports; ++p) {
        const QString n = QString::number(p);
        texts(out, {"IP address " + n, address, "255.255.255.0", "192.168.1.1"});
        texts(out, {"Protocol connections info " + n, "1", "2", "3", "4"});
        texts(out, {"Modbus info " + n, "2"});
        texts(out, {"192.168.1.20", "0", "3", "M100", "100", "10", "D100", "1"});
        texts(out, {"192.168.1.21", "1", "16", "S5", "7", "2", "R3", "2"});
    }
}

} // namespace

// These tests set the members of programWrite directly or through its readers and call the frame
// builders without a controller. One FRAME_FUN is usually reused within a test, so each check has
// to follow its own build call.
class TestDownloadSettingsFrames : public QObject
{
    Q_OBJECT
private slots:
    // The version is a static member and outlives the programWrite object of a test. Clearing it
    // after each test function and data row keeps one model's version from reaching the next.
    void cleanup() { programCommunication::m_plcVersion.clear(); }

    // Covers the protocol frames and the paged RTU tables of the serial ports. The table builder
    // returns true with the last frame of a table and keeps its place in m_rtuRowIndex between
    // calls.
    void serialFrames()
    {
        programWrite w;
        w.setPlcType("RZ30");
        const qint32 modbus[5] = {0x6829, 1, 100, 5, 3};
        std::copy(modbus, modbus + 5, w.m_comModbusConfig[0]);
        w.m_comModbusMode[0] = "MasterSlave";
        FRAME_FUN f{};
        w.getComProtocolFrame("COM0", f);
        // The third digit depends on the mode, 9 for MasterSlave and 0 for Empty below. The
        // setting 0x6829 follows as 6829, then 100, 5 and 3 as 0064, 0005 and 03.
        QCOMPARE(body(f), QString("609006829006400050301"));
        QCOMPARE(f.frameLen, 25);
        w.m_comModbusMode[0] = "Empty";
        w.getComProtocolFrame("COM0", f);
        QCOMPARE(body(f), QString("600006829006400050301"));
        const qint32 rs2[6] = {0x48A9, 10, 1, 2, 3, 4};
        std::copy(rs2, rs2 + 6, w.m_comRs2Config[2]);
        w.getRSProtocolFrame("COM2", f);
        // The literal is split after the escape because a hex escape takes in all hex digits that
        // follow it; joined, \x18 would swallow the digits of the port. The second byte, 02, is
        // COM2, and the six settings follow as four digits each.
        QCOMPARE(body(f), QString("\x18"
                                  "01020D48A9000A0001000200030004"));
        QCOMPARE(f.frameLen, 35);
        QCOMPARE(int(f.replyLen), 1);

        // One row on COM0 as the controller keeps it.
        w.m_comModbusRtu[0] = {rtuRow(RtuExample)};
        QVERIFY(w.getComModbusRtuFrame("COM0", f));
        // 000C counts bytes, not digits: one row is 12 bytes, written as 24 hex digits. The four
        // digits before it are the offset, 0000 for the first frame.
        QCOMPARE(body(f), "7010000000C" + RtuExampleRow);
        w.getComModbusRtuEndFrame(f);
        // Compares the raw frame to cover the checksum, which is the sum of the body and the end
        // byte without the start byte: 37 + 30 + 32 + 03 = 9C in hex.
        QCOMPARE(QByteArray(f.buf, f.frameLen), QByteArray("\x02"
                                                           "702\x03"
                                                           "9C"));
        // 25 rows on COM1: 20, then 5 from offset 00F0.
        w.m_rtuRowIndex = 0;
        for (int i = 0; i < 25; ++i)
            w.m_comModbusRtu[1].append(rtuRow(RtuExample));
        // False means that rows remain. The first frame takes 20 rows of 12 bytes, 240 or 00F0 in
        // hex; the next call starts at that offset with the last 5 rows, 60 bytes or 003C.
        QVERIFY(!w.getComModbusRtuFrame("COM1", f));
        QCOMPARE(body(f).left(11), QString("701000000F0"));
        QCOMPARE(body(f).size(), 11 + 20 * 24);
        // Each row starts with its port number, so the same texts that gave 00 on COM0 give 01
        // here.
        QCOMPARE(body(f).mid(11, 2), QString("01"));
        QVERIFY(w.getComModbusRtuFrame("COM1", f));
        QCOMPARE(body(f).left(11), QString("70100F0003C"));
        QCOMPARE(body(f).size(), 11 + 5 * 24);
        // An empty table: count 1 and the port alone.
        w.m_rtuRowIndex = 0;
        // An empty table still produces a frame and reports it as the last one. The length 0001
        // covers the port byte 02, which makes 13 characters of body and 17 with the framing.
        QVERIFY(w.getComModbusRtuFrame("COM2", f));
        QCOMPARE(body(f), QString("701000000010"
                                  "2"));
        QCOMPARE(f.frameLen, 17);
    }

    // The same four numbers are sent to both models and only the expected connection frame
    // differs. The numbers go out in reverse order, one hex digit each, so 1, 2, 3, 4 becomes 4321
    // and the fourth number is the leading digit.
    void ethernetFrames_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("connections");
        QTest::newRow("RZ30 sends the fourth number") << "RZ30"
                                                      << "C04024321";
        QTest::newRow("RZ52 sends 0 in its place") << "RZ52"
                                                   << "C04020321";
    }
    void ethernetFrames()
    {
        QFETCH(QString, model);
        QFETCH(QString, connections);
        programWrite w;
        w.setPlcType(model);
        w.m_ipAddress1 = QStringList{"192.168.1.10", "255.255.255.0", "192.168.1.1"};
        const qint32 c[4] = {1, 2, 3, 4};
        std::copy(c, c + 4, w.m_connections1);
        FRAME_FUN f{};
        w.getIpAddressFrame(f);
        QCOMPARE(body(f), QString("C010CC0A8010AFFFFFF00C0A80101"));
        QCOMPARE(f.frameLen, 33);
        w.getProtocolConnectionsFrame(f);
        QCOMPARE(body(f), connections);
        // The connection frame belongs to the same restartable sequence as the Modbus table
        // frames, so a refusal of it repeats the sequence and not just this frame.
        QCOMPARE(f.replyKind, programWrite::ModbusSequenceStep);
        w.getModbusEndFrame(f);
        // Raw comparison for the checksum again: 43 + 30 + 35 + 03 = AB in hex.
        QCOMPARE(QByteArray(f.buf, f.frameLen), QByteArray("\x02"
                                                           "C05\x03"
                                                           "AB"));
    }

    // Modbus-TCP groups: rows of one slave address, at most 15 to a frame.
    void modbusGroups_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QStringList>("heads");
        QTest::addColumn<QList<int>>("rowsPerFrame");
        QTest::newRow("two slaves")
            << "RZ30" << QStringList{"192.168.1.10", "192.168.1.10", "192.168.1.11"}
            << QStringList{"C0320", "C0310"} << QList<int>{2, 1};
        // Two rows more than a frame takes, all for one slave, so the split comes from the row
        // limit and not from a change of address.
        QStringList seventeen;
        for (int i = 0; i < 17; ++i)
            seventeen << "192.168.1.10";
        QTest::newRow("17 rows of one slave")
            << "RZ30" << seventeen << QStringList{"C03F0", "C0320"} << QList<int>{15, 2};
        QTest::newRow("RZ60 port 2")
            << "RZ60" << QStringList{"192.168.1.10", "192.168.1.10", "192.168.1.11"}
            << QStringList{"d601430000020", "d601430200010"} << QList<int>{2, 1};
        QTest::newRow("RZ60 17 rows")
            << "RZ60" << seventeen << QStringList{"d6014300000F0", "d601430F00020"}
            << QList<int>{15, 2};
        // An empty table still needs one frame, of length 0, and that frame counts as the last.
        // Without it the controller would get no table frame for the port at all.
        QTest::newRow("empty table")
            << "RZ30" << QStringList() << QStringList{"C0300"} << QList<int>{0};
        QTest::newRow("RZ60 empty table")
            << "RZ60" << QStringList() << QStringList{"d601430000000"} << QList<int>{0};
    }
    // Drives the builder of either model through the expected frames and checks the return value,
    // head, size and rows of each. The builder keeps its own row index, so the calls must run in
    // sequence on one programWrite.
    void modbusGroups()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, addresses);
        QFETCH(QStringList, heads);
        QFETCH(QList<int>, rowsPerFrame);
        programWrite w;
        w.setPlcType(model);
        const bool rz60 = model == "RZ60";
        QList<programCommunication::ModbusInfo> rows;
        for (const QString &a : addresses)
            rows.append(tcpRow(a));
        (rz60 ? w.m_modbusInfo2 : w.m_modbusInfo1) = rows;
        FRAME_FUN f{};
        // Counts rows over the whole table and does not restart with a new frame. The last byte of
        // a row is this position from 1, so the second frame of the 17-row case begins with 16,
        // sent as 10 in hex.
        int position = 0;
        for (int i = 0; i < heads.size(); ++i) {
            const bool last = rz60 ? w.getModbusInfoFrame2(f, 2) : w.getModbusInfoFrame(f);
            QCOMPARE(last, i == heads.size() - 1);
            const QString b = body(f);
            QCOMPARE(b.left(heads.at(i).size()), heads.at(i));
            // What follows the head is whole rows of 32 hex digits. A row cut in two by a frame
            // boundary would show here as a wrong size.
            QCOMPARE(b.size() - heads.at(i).size(), 32 * rowsPerFrame.at(i));
            // Two digits per byte, so the limit is 254 data bytes: 15 rows take 480 digits of 508,
            // while 16 rows would take 512.
            QVERIFY(2 * 16 * rowsPerFrame.at(i) <= 2 * 254);
            for (int r = 0; r < rowsPerFrame.at(i); ++r) {
                const QString row = b.mid(heads.at(i).size() + 32 * r, 32);
                ++position;
                QCOMPARE(row.right(2).toInt(nullptr, 16), position);
                QCOMPARE(row.left(8),
                         QString(addresses.at(position - 1) == "192.168.1.11" ? "C0A8010B"
                                                                              : "C0A8010A"));
                // The values low byte first on the RZ60.
                QCOMPARE(row.mid(8, 16),
                         rz60 ? QString("0003640064000A00") : QString("000300640064000A"));
            }
            QCOMPARE(f.replyKind, programWrite::ModbusSequenceStep);
        }
        // The last frame puts the index back to 0, so the next pass over the table begins at its
        // first row.
        QCOMPARE(w.m_modbusInfoIndex, 0);
    }

    // On the RZ60 these items are memory writes: the letter d, an eight-digit address, a
    // four-digit byte count and the data. The final argument picks the port and with it the
    // address.
    void rz60EthernetFrames()
    {
        programWrite w;
        w.setPlcType("RZ60");
        w.m_ipAddress2 = QStringList{"192.168.2.10", "255.255.255.0", "192.168.2.1"};
        const qint32 c[4] = {1, 2, 3, 4};
        std::copy(c, c + 4, w.m_connections2);
        FRAME_FUN f{};
        w.getIpAddressFrame2(f, 2);
        // The 12 address bytes keep their written order; the low-byte-first rule of the table
        // values does not apply to them.
        QCOMPARE(body(f), QString("d60141000000CC0A8020AFFFFFF00C0A80201"));
        QCOMPARE(f.frameLen, 41);
        QCOMPARE(int(f.replyLen), 12);
        w.getProtocolConnectionsFrame2(f, 2);
        // Three connection numbers go out as whole bytes in reverse order, 03, 02, 01. The fourth
        // number has no byte in this frame.
        QCOMPARE(body(f), QString("d601420000003030201"));
        QCOMPARE(f.frameLen, 23);
        w.getModbusEndFrame2(f, 1);
        QCOMPARE(body(f), QString("d6013FE00000101"));
        QCOMPARE(f.frameLen, 19);
    }

    // An S device adds 2000 hex to its number, so S20 is 2014. An R device adds 2140, but only
    // when it is the host buffer: R0 becomes 2140 there, while R5 as a trigger stays 5. M and D
    // numbers pass unchanged, and text without a valid number gives 0.
    void deviceValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hostBuffer");
        QTest::addColumn<int>("value");
        QTest::newRow("S trigger") << "S20" << false << 0x2014;
        QTest::newRow("M trigger") << "M100" << false << 100;
        QTest::newRow("R buffer") << "R0" << true << 0x2140;
        QTest::newRow("D buffer") << "D100" << true << 100;
        QTest::newRow("R trigger adds nothing") << "R5" << false << 5;
        QTest::newRow("not a number") << "Mx" << false << 0;
    }
    void deviceValues()
    {
        QFETCH(QString, text);
        QFETCH(bool, hostBuffer);
        QFETCH(int, value);
        QCOMPARE(programWrite::modbusDeviceValue(text, hostBuffer), value);
    }

    // Cam nodes are paged per cam, 20 nodes of 20 bytes to a frame, and two cams never share a
    // frame. Each cam starts 1000 hex above the one before it.
    void camFrames()
    {
        programWrite w;
        w.setPlcType("RZ50");
        programCommunication::CamNode node;
        node.byte1 = 1;
        node.byte2 = 2;
        node.flag2 = true;
        node.value1 = 1.0f; // 3F800000
        w.m_camNodes = {{node}, QList<programCommunication::CamNode>()};
        for (int i = 0; i < 45; ++i)
            w.m_camNodes[1].append(node);
        w.m_camNodes.append({node});
        FRAME_FUN f{};
        QStringList heads;
        bool last = false;
        // The bound stops the loop if the builder never reports its last frame, so such an error
        // shows as a wrong list of heads and not as a hang.
        for (int guard = 0; guard < 10 && !last; ++guard) {
            last = w.getECAMCurvesSendFrame(f);
            heads << body(f).left(15);
        }
        // Eight digits of address and four of length follow D02. The 45 nodes of the middle cam
        // need three frames: 400 bytes (0190) at 1000 and at 1190, then the last 5 nodes, 100
        // bytes (0064), at 1320. The third cam starts afresh at 2000.
        QCOMPARE(heads, QStringList({"D02000000000014", "D02000010000190", "D02000011900190",
                                     "D02000013200064", "D02000020000014"}));
        // The frame still holds the single node of the last cam: two bytes, two flags with the
        // second one set, and four floats with the high byte first. That is 4 + 16 = 20 bytes.
        QCOMPARE(body(f).mid(15), QString("01020001"
                                          "3F800000"
                                          "00000000"
                                          "00000000"
                                          "00000000"));

        // Tappets: only the middle cam has any.
        programCommunication::CamTappet t;
        t.byte1 = 1;
        t.byte2 = 2;
        t.byte3 = 3;
        t.value2 = -2.0f; // C0000000
        w.m_camTappets = {{}, {t, t, t}, {}};
        // Points the builder at the middle cam. Its frame is also the last one, because the cam
        // after it has no tappets.
        w.m_camIndex = 1;
        QVERIFY(w.getECAMTappetsSendFrame(f));
        // Three tappets of 12 bytes are 36, or 0024. Each has byte 1, a zero byte, bytes 2 and 3,
        // then two floats, so the zero sits between the first and the second byte.
        QCOMPARE(body(f).left(15), QString("D05000010000024"));
        QCOMPARE(body(f).mid(15, 24), QString("01000203"
                                              "00000000"
                                              "C0000000"));

        // RZ60: the same at its addresses, floats in memory order.
        programWrite r;
        r.setPlcType("RZ60");
        r.m_camNodes = {{node}};
        QVERIFY(r.getECAMCurvesSendFrameRZ60(f));
        QCOMPARE(body(f), QString("d605020000014"
                                  "01020001"
                                  "0000803F"
                                  "00000000"
                                  "00000000"
                                  "00000000"));
        // The progress reaches 1 once the only node of the only cam is in a frame.
        QCOMPARE(r.m_progress, 1.0f);
    }

    // The cam image: properties, node lists per cam marker, tappet lists.
    void camImage()
    {
        QTemporaryDir dir;
        writeImage(dir.filePath("CamMachineCode.tmp"), [](QDataStream &out) {
            out << QString("Cam Property") << qint32(1);
            texts(out, {"0", "1", "0", "360.5", "100", "0", "1", "1"});
            // The last two texts of a node are its flags, and the third is its first float. Number
            // 1 is skipped on purpose: the lists follow the order of the markers, so the cam
            // marked 2 ends up at index 1.
            texts(out, {"Number: 0", "1", "1", "0", "0", "10", "0", "0", "1"});
            texts(out, {"Number: 2", "2", "3", "360.5", "100", "0", "0", "1", "0"});
            texts(out, {"Cam Tappet", "Number: 1", "1", "2", "3", "4.5", "5"});
        });
        programWrite w;
        w.setPlcType("RZ50");
        // The reader is given the path of MachineCode.tmp, which is not written here, and reads
        // the cam image that lies beside it.
        QVERIFY(w.setECAMCurvesData(dir.filePath("MachineCode.tmp")));
        QCOMPARE(w.m_camProperties.size(), 1);
        // The master maximum keeps its fraction.
        QCOMPARE(w.m_camProperties.at(0).property2, 360.5f);
        QCOMPARE(w.m_camProperties.at(0).nodeCount, quint16(1));
        QCOMPARE(w.m_camNodes.size(), 2);
        QCOMPARE(w.m_camNodes.at(1).at(0).value1, 360.5f);
        QVERIFY(w.m_camNodes.at(0).at(0).flag2);
        QCOMPARE(w.m_camTappets.size(), 1);
        QCOMPARE(w.m_camTappets.at(0).at(0).value1, 4.5f);
        FRAME_FUN f{};
        w.getAllECAMCurvesPropertyFrame(f);
        // 360.5 is 43B44000 and 100 is 42C80000. Truncating the maximum to 360 would give
        // 43B40000, so the frame itself proves that the fraction survives.
        QCOMPARE(body(f), QString("D01"
                                  "0100"
                                  "0001"
                                  "43B44000"
                                  "42C80000"
                                  "00000000"
                                  "3F800000"
                                  "3F800000"));
        programWrite r;
        r.setPlcType("RZ60");
        r.m_camProperties = w.m_camProperties;
        r.getAllECAMCurvesPropertyFrameRZ60(f);
        // The same record of 24 bytes (0018), now with the node count and the floats low byte
        // first: 0001 becomes 0100 and 43B44000 becomes 0040B443.
        QCOMPARE(body(f), QString("d605000000018"
                                  "0100"
                                  "0100"
                                  "0040B443"
                                  "0000C842"
                                  "00000000"
                                  "0000803F"
                                  "0000803F"));

        // A damaged image fails the reader and leaves no table.
        writeImage(dir.filePath("CamMachineCode.tmp"), [](QDataStream &out) {
            out << QString("Cam Property") << qint32(2);
            texts(out, {"0", "1", "0", "360"});
        });
        QVERIFY(!w.setECAMCurvesData(dir.filePath("MachineCode.tmp")));
        QVERIFY(w.m_camProperties.isEmpty());
    }

    // Builds axis records for the RZ60 and the RZ52, which differ in size, address and byte order.
    // Distinct values in a few fields make a shifted or swapped field visible.
    void axisFrames()
    {
        programCommunication::AxisParam a;
        a.axisNo = 2;
        a.value1 = 0x01020304;
        a.value2 = 1.0f;
        a.value3 = 5;
        a.flag1 = true;
        a.flag3 = true;
        a.value11 = 0x1234;
        a.flag8 = true;
        programWrite r;
        r.setPlcType("RZ60");
        r.m_axisParams = {a};
        FRAME_FUN f{};
        QVERIFY(r.getAxisConfigSendFrameRZ60(f));
        const QString b = body(f);
        // 0049 is 73 bytes per axis, so the frame is 13 characters of head, 146 digits of data and
        // 4 of framing, 163 in all. Offsets into the data below count digits, two per byte: 56 is
        // byte 28.
        QCOMPARE(b.left(13), QString("d604000000049"));
        QCOMPARE(f.frameLen, 163);
        const QString data = b.mid(13);
        QCOMPARE(data.left(4), QString("0200"));
        QCOMPARE(data.mid(4, 4), QString("0100"));       // values 12 and 13
        QCOMPARE(data.mid(8, 8), QString("04030201"));   // value 2
        QCOMPARE(data.mid(16, 8), QString("0000803F"));  // value 3
        QCOMPARE(data.mid(24, 8), QString("05000000"));  // value 4
        QCOMPARE(data.mid(56, 8), QString("00010000"));  // 0, value 14, 0, 0
        QCOMPARE(data.mid(104, 8), QString("34120000")); // value 19, 0, 0
        QCOMPARE(data.right(2), QString("01"));          // value 24
        r.getAxisConfigEndFrameRZ60(f);
        // The end frame carries the number of axes as two bytes with the high byte first, unlike
        // the axis number in the record, which is 0200 for axis 2.
        QCOMPARE(body(f), QString("d604FFE0000020001"));

        // RZ52: 47-byte records one after the other, then the end frame with the count.
        programWrite w;
        w.setPlcType("RZ52");
        w.m_axisParams = {a, a};
        // One axis goes into each frame, so the first of two calls returns false. The second frame
        // starts at offset 002F, 47 bytes further on.
        QVERIFY(!w.getAxisConfigSendFrame(f));
        QCOMPARE(body(f).left(13), QString("\x22"
                                           "000400000"
                                           "02F")
                                       .left(13));
        // The record mixes byte orders: the integer goes out high byte first as 01020304, while
        // the float 1.0 stays in memory order as 0000803F.
        QCOMPARE(body(f).mid(13, 16), QString("01020304"
                                              "0000803F"));
        QCOMPARE(f.frameLen, 111);
        QCOMPARE(int(f.replyLen), 12);
        QVERIFY(w.getAxisConfigSendFrame(f));
        QCOMPARE(body(f).left(13), QString("\x22"
                                           "0004002F002F"));
        w.getAxisConfigEndFrame(f);
        QCOMPARE(body(f), QString("\x22"
                                  "0004FE0000020002"));
        QCOMPARE(f.frameLen, 21);
    }

    // Runs the three settings readers on good, partial and damaged images. One object serves all
    // of them, so later reads also have to replace what earlier ones stored.
    void readers()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("MachineCode.tmp");
        programWrite w;
        w.setPlcType("RZ30");
        writeImage(dir.filePath("EthernetConfig.tmp"), [](QDataStream &out) {
            out << QString("ConnectPort") << qint32(1) << QString("Modbus info 1") << QString("0");
        });
        // A missing section is no reading error: the reader succeeds and leaves the address empty.
        // Whether the item can be sent without it is decided later, in the download.
        QVERIFY(w.setEthernetConfigData(path));
        QCOMPARE(w.m_connectPort, 1);
        QVERIFY(w.m_ipAddress1.isEmpty());
        QVERIFY(w.m_modbusInfo1.isEmpty());
        writeImage(dir.filePath("EthernetConfig.tmp"),
                   [](QDataStream &out) { ethernetImage(out, 2); });
        QVERIFY(w.setEthernetConfigData(path));
        QCOMPARE(w.m_ipAddress2.size(), 3);
        QCOMPARE(w.m_connections2[3], 4);
        QCOMPARE(w.m_modbusInfo2.size(), 2);
        // Texts 1 to 7 in fields 2 to 8, the station in field 10 (counted from 1).
        QCOMPARE(w.m_modbusInfo2.at(1).fields[1], QString("192.168.1.21"));
        QCOMPARE(w.m_modbusInfo2.at(1).fields[3], QString("16"));
        QCOMPARE(w.m_modbusInfo2.at(1).fields[9], QString("2"));
        QVERIFY(w.m_modbusInfo2.at(1).fields[8].isEmpty());
        // A row count beyond any table fails the reader.
        writeImage(dir.filePath("EthernetConfig.tmp"), [](QDataStream &out) {
            out << QString("ConnectPort") << qint32(1) << QString("Modbus info 1")
                << QString("99999999");
        });
        QVERIFY(!w.setEthernetConfigData(path));

        writeImage(dir.filePath("COMConfig.tmp"), comImage);
        // The fourth text of the row, S20, arrives in field 5 counted from 0, the same layout that
        // rtuRow builds for the frame tests.
        QVERIFY(w.setCOMConfigData(path));
        QCOMPARE(w.m_comProtocol[0], QString("MODBUS"));
        QCOMPARE(w.m_comModbusConfig[0][2], 100);
        QCOMPARE(w.m_comModbusRtu[0].size(), 1);
        QCOMPARE(w.m_comModbusRtu[0].at(0).fields[5], QString("S20"));
        QCOMPARE(w.m_comProtocol[1], QString("RS2"));
        QCOMPARE(w.m_comRs2Config[1][5], 4);

        writeImage(dir.filePath("AxisConfig.tmp"), [](QDataStream &out) {
            // The image has no axis count: records follow the marker until the data ends. Here the
            // axis number is 1, followed by one integer, one float, eight integers, seven flags,
            // five integers and a final flag. The flags must be written as bool, since a wider
            // type would shift everything after them.
            out << QString("Axis Config") << qint32(1) << qint32(2) << 1.5f;
            for (int i = 0; i < 8; ++i)
                out << qint32(i);
            for (int i = 0; i < 7; ++i)
                out << bool(i % 2);
            for (int i = 0; i < 5; ++i)
                out << qint32(10 + i);
            out << true;
        });
        QVERIFY(w.setAxisConfigData(path));
        QCOMPARE(w.m_axisParams.size(), 1);
        QCOMPARE(w.m_axisParams.at(0).value2, 1.5f);
        QCOMPARE(w.m_axisParams.at(0).value15, 14);
        QVERIFY(w.m_axisParams.at(0).flag8);
        writeImage(dir.filePath("AxisConfig.tmp"), [](QDataStream &out) {
            // The record ends after two of its 24 values. The read must fail and leave no axes,
            // although the previous image had filled the table.
            out << QString("Axis Config") << qint32(1) << qint32(2);
        });
        QVERIFY(!w.setAxisConfigData(path));
        QVERIFY(w.m_axisParams.isEmpty());
    }
};
TV_TEST_CLASS(TestDownloadSettingsFrames)

class TestDownloadSettingsRun : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { programCommunication::m_plcVersion.clear(); }

    // Serial and Ethernet items of an RZ30: frame order, reconnections, what landed.
    void rz30Settings()
    {
        Download d("RZ30", "v1.35");
        writeImage(d.image("COMConfig.tmp"), comImage);
        writeImage(d.image("EthernetConfig.tmp"), [](QDataStream &out) { ethernetImage(out, 1); });
        // Selects, in this order, the COM0 protocol, the COM0 table, the COM1 protocol, the port 1
        // connections with their Modbus table, and the port 1 address.
        d.start(0x4000 | 0x8000 | 0x10000 | 0x20 | 0x10);
        const Exchange ex = d.run();
        QCOMPARE(ex.result, int(COMM_OK));
        // A "B" frame closes each item. The Modbus item precedes the address item here because its
        // third connection number is not 0. The two C0310 frames are one row each, for two
        // different slaves.
        QVERIFY(startsInOrder(frameBodies(ex.frames),
                              Start + QStringList{"609006829", "B", "7010000000C", "702", "B",
                                                  "\x18"
                                                  "01010D48A9",
                                                  "B", "C04024321", "C0310", "C0310", "C05", "B",
                                                  "C010CC0A8010A", "B", "E82560"}));
        QCOMPARE(d.reconnects,
                 QList<int>({int(ETHERNET_RE_CONNECT_IP), int(ETHERNET_RE_CONNECT_IP)}));
        // The lines are compared whole, so leading and doubled spaces and the exact spelling are
        // part of what is expected.
        for (const char *line :
             {" COM0 communication protocol write successful!",
              " COM0 ModbusRtu config write successful!",
              " COM1 communication protocol write successful!",
              " Protocol connections number write successful!",
              " Modbus infomation write successful!", " IP adress  write successful!"})
            QVERIFY2(ex.lines.contains(line), line);
        QCOMPARE(d.controller.comProtocol(0), QString("609006829006400050301"));
        QCOMPARE(d.controller.comProtocol(1), QString("RS248A9000A0001000200030004"));
        QCOMPARE(d.controller.rtuRows(0), QStringList{RtuExampleRow});
        QCOMPARE(d.controller.ethConnections(), QString("4321"));
        QCOMPARE(d.controller.modbusRows().size(), 2);
        QCOMPARE(d.controller.modbusRows().at(1), QString("C0A80115011020050007000221430202"));
        QCOMPARE(d.controller.network(1),
                 QStringList({"192.168.1.10", "255.255.255.0", "192.168.1.1"}));
        QCOMPARE(d.controller.settingsEnds(), QStringList({"702", "C05"}));
    }

    // Without a third protocol connection the host cannot reach the controller over
    // Ethernet after the Modbus table: that item goes last, after the port's address, and
    // the stop-to-run reset still follows it; the end says the link is gone.
    void modbusEnd_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::newRow("Modbus table alone") << 0x20;
        QTest::newRow("Modbus table and port 1 address") << 0x30;
    }
    void modbusEnd()
    {
        QFETCH(int, pattern);
        Download d("RZ30", "v1.35");
        writeImage(d.image("EthernetConfig.tmp"), [](QDataStream &out) {
            // The third connection number is 0, which is the condition for the special ending. The
            // table has no rows, yet its sequence still has to run through to C05.
            out << QString("ConnectPort") << qint32(1);
            texts(out, {"IP address 1", "192.168.1.20", "255.255.255.0", "192.168.1.1",
                        "Protocol connections info 1", "1", "2", "0", "0", "Modbus info 1", "0"});
        });
        d.start(pattern);
        const Exchange ex = d.run();
        QCOMPARE(ex.result, int(COMM_OK));
        QVERIFY(!d.reconnects.contains(int(ETHERNET_RE_CONNECT_MODBUS_END)));
        QCOMPARE(ex.lines.mid(ex.lines.size() - 2), QStringList({"OVER", "Modbus end"}));
        const QStringList frames = d.controller.receivedFrames();
        QCOMPARE(frames.last(), QString("E82560"));
        if (pattern & 0x10) {
            // The pattern has to cover the whole frame text, hence the trailing wildcard. With the
            // third connection present the order is the reverse, Modbus before address.
            const int address = frames.indexOf(QRegularExpression("^C01.*"));
            QVERIFY(address >= 0);
            QVERIFY(address < frames.indexOf(QRegularExpression("^C04.*")));
            QCOMPARE(d.controller.network(1).value(0), QString("192.168.1.20"));
        }
        QCOMPARE(d.controller.settingsEnds(), QStringList{"C05"});
    }

    // A NAK to a protocol-connection or Modbus frame starts the port's sequence again,
    // ten times; the eleventh ends the download.
    void modbusSequenceRestarts_data()
    {
        // Ten is the largest number of refusals that still succeeds, so the rows cover one
        // restart, the limit and the first count beyond it.
        QTest::addColumn<int>("naks");
        QTest::addColumn<int>("result");
        QTest::newRow("one NAK") << 1 << int(COMM_OK);
        QTest::newRow("ten NAKs") << 10 << int(COMM_OK);
        QTest::newRow("eleven NAKs") << 11 << int(READ_ERROR);
    }

    // Restarts of the Modbus sequence leave a later frame its own three repeats.
    void restartsKeepLaterRepeats()
    {
        Download d("RZ30", "v1.35");
        writeImage(d.image("EthernetConfig.tmp"), [](QDataStream &out) { ethernetImage(out, 1); });
        d.start(0x20);
        // Five refusals of C03 use five restarts of the sequence, then C05 is refused three times.
        // If both drew on one counter of three, C05 would have no repeats left and the download
        // would fail.
        d.controller.addFault(Fault(Fault::Nak, "C03", 5));
        d.controller.addFault(Fault(Fault::Nak, "C05", 3));
        const Exchange ex = d.run();
        QCOMPARE(ex.result, int(COMM_OK));
        QVERIFY(ex.lines.contains(" Modbus infomation write successful!"));
        QCOMPARE(d.controller.settingsEnds(), QStringList{"C05"});
    }
    // Refuses the first table frames a given number of times and counts how often the sequence
    // started, using the connection frame that opens each pass.
    void modbusSequenceRestarts()
    {
        QFETCH(int, naks);
        QFETCH(int, result);
        Download d("RZ30", "v1.35");
        writeImage(d.image("EthernetConfig.tmp"), [](QDataStream &out) { ethernetImage(out, 1); });
        d.start(0x20);
        d.controller.addFault(Fault(Fault::Nak, "C03", naks));
        const Exchange ex = d.run();
        QCOMPARE(ex.result, result);
        const QStringList frames = frameBodies(ex.frames);
        const int connections =
            int(std::count_if(frames.cbegin(), frames.cend(),
                              [](const QString &f) { return f.startsWith("C0402"); }));
        // One C04 for the first pass and one for each restart: one NAK gives 2 and ten give 11.
        // Eleven NAKs also give 11, because the last one ends the download instead of starting
        // another pass.
        QCOMPARE(connections, qMin(naks, 10) + (result == COMM_OK ? 1 : 1));
        if (result == COMM_OK)
            QCOMPARE(d.controller.modbusRows().size(), 2);
    }

    // RZ60: cams, axes and both Ethernet ports land at their addresses.
    void rz60Settings()
    {
        Download d("RZ60", "v1.10");
        writeImage(d.image("CamMachineCode.tmp"), [](QDataStream &out) {
            out << QString("Cam Property") << qint32(1);
            texts(out, {"0", "1", "0", "360.5", "100", "0", "1", "1"});
            texts(out, {"Number: 0", "1", "1", "0", "0", "10", "0", "0", "1"});
            // No marker comes before this node, so it joins cam 0. Two nodes of 20 bytes explain
            // the length 0028 in the node frame below.
            texts(out, {"2", "3", "360.5", "100", "0", "0", "1", "0"});
            texts(out, {"Cam Tappet", "Number: 1", "1", "2", "3", "4.5", "5"});
        });
        writeImage(d.image("AxisConfig.tmp"), [](QDataStream &out) {
            out << QString("Axis Config") << qint32(1) << qint32(2) << 1.5f;
            for (int i = 0; i < 8; ++i)
                out << qint32(i);
            for (int i = 0; i < 7; ++i)
                out << true;
            for (int i = 0; i < 5; ++i)
                out << qint32(10 + i);
            out << true;
        });
        writeImage(d.image("EthernetConfig.tmp"), [](QDataStream &out) { ethernetImage(out, 2); });
        // Cams, axes and the address and Modbus items of both ports; 0x400 and 0x800 are those of
        // port 2.
        d.start(0x40 | 0x80 | 0x10 | 0x20 | 0x400 | 0x800);
        const Exchange ex = d.run();
        QCOMPARE(ex.result, int(COMM_OK));
        // Unlike on the RZ30, the end frame of a port follows its address and not its Modbus
        // table. The addresses of port 2 lie 40000 hex above those of port 1, for example 60102000
        // and 60142000.
        QVERIFY(startsInOrder(frameBodies(ex.frames), Start + QStringList{"d605000000018",
                                                                          "d605020000028",
                                                                          "d60700000000C",
                                                                          "B",
                                                                          "d604000000049",
                                                                          "d604FFE000002",
                                                                          "B",
                                                                          "d601020000003",
                                                                          "d601030000010",
                                                                          "d601030100010",
                                                                          "B",
                                                                          "d60101000000C",
                                                                          "d6013FE000001",
                                                                          "B",
                                                                          "d601420000003",
                                                                          "d601430000010",
                                                                          "d601430100010",
                                                                          "B",
                                                                          "d60141000000C",
                                                                          "d6017FE000001",
                                                                          "B",
                                                                          "E82560"}));
        // The connected port is 1: its address item ends with a reconnection.
        QCOMPARE(d.reconnects, QList<int>{int(ETHERNET_RE_CONNECT_IP)});
        QVERIFY(ex.lines.contains("Network port 1 IP adress  write successful!"));
        QVERIFY(ex.lines.contains("Network port 2 Modbus infomation write successful!"));
        QVERIFY(ex.lines.contains(" ECAM curves write successful!"));
        QVERIFY(ex.lines.contains(" Axis config write successful!"));
        const Controller &c = d.controller;
        QCOMPARE(c.readMemory(Controller::Rz60, 0x60500000, 8),
                 QByteArray::fromHex("010001000040B443"));
        // The second node starts 20 bytes after the first. Its flags from the texts "1" and "0"
        // are the third and fourth bytes, followed by 360.5 in memory order.
        QCOMPARE(c.readMemory(Controller::Rz60, 0x60502000 + 20, 8),
                 QByteArray::fromHex("020301000040B443"));
        // A tappet from 1, 2, 3, 4.5 and 5: the zero byte stands after the first byte, and the
        // floats are 00009040 and 0000A040, low byte first.
        QCOMPARE(c.readMemory(Controller::Rz60, 0x60700000, 12),
                 QByteArray::fromHex("01000203000090400000A040"));
        // The axis count has its high byte first, the axis number on the next line its low byte
        // first. Both are 1, so swapping either order would fail one of the two checks.
        QCOMPARE(c.readMemory(Controller::Rz60, 0x604FFE00, 2), QByteArray::fromHex("0001"));
        QCOMPARE(c.readMemory(Controller::Rz60, 0x60400000, 2), QByteArray::fromHex("0100"));
        QCOMPARE(c.network(2), QStringList({"192.168.1.10", "255.255.255.0", "192.168.1.1"}));
        QCOMPARE(c.readMemory(Controller::Rz60, 0x60142000, 3), QByteArray::fromHex("030201"));
        // The second row lies 16 bytes into the table. S5, 2005 hex, is stored as 0520 and the
        // buffer R3, 2143 hex, as 4321, while the slave address keeps its order.
        QCOMPARE(c.readMemory(Controller::Rz60, 0x60143010, 16),
                 QByteArray::fromHex("C0A8011501100520070002004321"
                                     "0202"));
        QCOMPARE(c.readMemory(Controller::Rz60, 0x6017FE00, 1), QByteArray::fromHex("01"));
    }

    // An empty axis table still sends its end frame, with no axes.
    void emptyAxisTable()
    {
        Download d("RZ52", "v1.10");
        writeImage(d.image("AxisConfig.tmp"),
                   [](QDataStream &out) { out << QString("Axis Config"); });
        d.start(0x80);
        const Exchange ex = d.run();
        QCOMPARE(ex.result, int(COMM_OK));
        // The data is the two-byte count 0000, and no axis record comes before it. Sending the
        // count even for an empty table is what tells the controller that there are no axes.
        QVERIFY(startsInOrder(frameBodies(ex.frames), Start + QStringList{"\x22"
                                                                          "0004FE0000020000",
                                                                          "B", "E82560"}));
        QCOMPARE(d.controller.readMemory(Controller::Rz60, 0x604FFE00, 2), QByteArray(2, '\0'));
        QVERIFY(ex.lines.contains(" Axis config write successful!"));
    }

    // A missing section or a malformed address refuses its item: nothing of it goes out,
    // not even what an earlier download read.
    void refusedSettings_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("forbidden");
        QTest::newRow("COM0 protocol section missing") << 0x4000 << "COMConfig.tmp" << 0 << "60";
        QTest::newRow("COM0 table section missing") << 0x8000 << "COMConfig.tmp" << 1 << "701";
        QTest::newRow("unknown COM0 protocol") << 0x4000 << "COMConfig.tmp" << 2 << "60";
        QTest::newRow("address section missing") << 0x10 << "EthernetConfig.tmp" << 0 << "C01";
        QTest::newRow("address of three parts") << 0x10 << "EthernetConfig.tmp" << 1 << "C01";
        QTest::newRow("address part above 255") << 0x10 << "EthernetConfig.tmp" << 2 << "C01";
        QTest::newRow("slave address malformed") << 0x20 << "EthernetConfig.tmp" << 3 << "C0";
        QTest::newRow("connections missing") << 0x20 << "EthernetConfig.tmp" << 4 << "C0";
        // A count of -1 would go out as the digit "F".
        QTest::newRow("connections of -1") << 0x20 << "EthernetConfig.tmp" << 5 << "C0";
        // Each number has one hex digit in the frame, so 15 is the largest that fits and 16 is
        // refused.
        QTest::newRow("a connection count above one digit")
            << 0x20 << "EthernetConfig.tmp" << 6 << "C0";
        QTest::newRow("cam image missing") << 0x40 << "" << 0 << "D0";
        // The image is well formed here; the item is refused because of the model.
        QTest::newRow("axes on an RZ30") << 0x80 << "AxisConfig.tmp" << 0 << "\x22";
    }
    // Loads complete images first and spoiled ones second into the same object. Without the first
    // load, a value kept from an earlier download could not show up in the frames.
    void refusedSettings()
    {
        QFETCH(int, pattern);
        QFETCH(QString, file);
        QFETCH(int, variant);
        QFETCH(QString, forbidden);
        Download d(pattern == 0x40 ? "RZ50" : "RZ30", "v1.35");
        // A first download that reads complete images...
        writeImage(d.image("COMConfig.tmp"), comImage);
        writeImage(d.image("EthernetConfig.tmp"), [](QDataStream &out) { ethernetImage(out, 1); });
        // Reads the selected images without running a download. The check on the next line makes
        // sure that there really is older data to leak.
        d.op.setWritePattern(0x4000 | 0x8000 | 0x10 | 0x20, d.path());
        QVERIFY(!d.op.m_comProtocol[0].isEmpty());
        // ...then the images of this one.
        if (file == "COMConfig.tmp") {
            // Variant 0 has no COM0 section at all, variant 1 has the protocol but no table
            // section, and the last one names a protocol that is not known.
            writeImage(d.image("COMConfig.tmp"), [variant](QDataStream &out) {
                if (variant == 0)
                    out << QString("COM1 Protocol") << QString("XYZ");
                else if (variant == 1)
                    out << QString("COM0 Protocol") << QString("XYZ");
                else
                    out << QString("COM0 Protocol") << QString("MODBUS2");
            });
        } else if (file == "EthernetConfig.tmp") {
            // Variant 0 leaves out the address and variant 4 the connections. The table row is
            // written in each case, so the refusal can be traced to the one part that is missing
            // or wrong.
            writeImage(d.image("EthernetConfig.tmp"), [variant](QDataStream &out) {
                out << QString("ConnectPort") << qint32(1);
                if (variant == 1)
                    texts(out, {"IP address 1", "192.168.1", "255.255.255.0", "192.168.1.1"});
                if (variant == 2)
                    texts(out, {"IP address 1", "192.168.1.256", "255.255.255.0", "192.168.1.1"});
                if (variant == 5)
                    texts(out, {"Protocol connections info 1", "-1", "-1", "-1", "-1"});
                else if (variant == 6)
                    texts(out, {"Protocol connections info 1", "1", "16", "3", "4"});
                else if (variant != 4)
                    texts(out, {"Protocol connections info 1", "1", "2", "3", "4"});
                texts(out, {"Modbus info 1", "1"});
                texts(out, {variant == 3 ? "192.168.1" : "192.168.1.20", "0", "3", "M1", "1", "1",
                            "D1", "1"});
            });
        } else if (!file.isEmpty()) {
            writeImage(d.image(qPrintable(file)),
                       [](QDataStream &out) { out << QString("Axis Config"); });
        }
        d.start(pattern);
        const Exchange ex = d.run();
        // A refused item does not fail the download: it is reported in a line with "fails", the
        // closing E82560 still goes out, and the result stays COMM_OK.
        QCOMPARE(ex.result, int(COMM_OK));
        const QStringList frames = frameBodies(ex.frames);
        // Starts after the opening frames, so the check covers just the frames that items could
        // have produced.
        for (int i = Start.size(); i < frames.size(); ++i)
            QVERIFY2(!frames.at(i).startsWith(forbidden), qPrintable(frames.at(i)));
        QVERIFY(std::any_of(ex.lines.cbegin(), ex.lines.cend(),
                            [](const QString &l) { return l.contains("fails"); }));
        QCOMPARE(frames.last(), QString("E82560"));
        // A refused address must not make the host reconnect, since the controller keeps its
        // current one.
        QVERIFY(d.reconnects.isEmpty());
    }
};
TV_TEST_CLASS(TestDownloadSettingsRun)

#include "tst_downloadsettings.moc"
