// The upload's reads against the emulated controller, over TCP and over a pty pair: each
// frame comes from programRead's builders, each answer goes through its analysers.
#include "identity.h"
#include "programread.h"
#include "testregistry.h"
#include "testtiming.h"

#include "controller.h"
#include "ptypair.h"
#include "serialemulator.h"
#include "tcpemulator.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using tvemu::Controller;

// What came back for one frame: the bytes, or why there is no usable answer.
struct Answer
{
    enum Status { Ok, Refused, Silent, BadSum } status = Silent;
    QByteArray bytes;
};

bool complete(const QByteArray &r)
{
    if (r.size() == 1)
        return r.at(0) == 0x06 || r.at(0) == 0x15;
    return r.size() > 3 && r.at(0) == 0x02 && r.at(r.size() - 3) == 0x03;
}

Answer judge(const QByteArray &r)
{
    Answer a;
    a.bytes = r;
    if (r.isEmpty() || !complete(r))
        a.status = Answer::Silent;
    else if (r.size() == 1)
        a.status = r.at(0) == 0x06 ? Answer::Ok : Answer::Refused;
    else
        a.status = programCommunication::textFrame(r.mid(1, r.size() - 4)) == r ? Answer::Ok
                                                                                : Answer::BadSum;
    return a;
}

// One end of the wire: writes a frame, reads until a whole answer or a quiet spell.
class Link
{
public:
    virtual ~Link() = default;
    virtual bool open() = 0;
    virtual Answer exchange(const QByteArray &frame) = 0;
    // How long a reply may keep the line quiet before it counts as complete.
    static int quietMs() { return tvtest::scaledMs(400); }
};

class TcpLink : public Link
{
public:
    explicit TcpLink(Controller *c)
        : m_server(c)
    {}
    bool open() override
    {
        if (!m_server.start())
            return false;
        m_socket.connectToHost(QHostAddress::LocalHost, m_server.port());
        return m_socket.waitForConnected(tvtest::waitMs());
    }
    Answer exchange(const QByteArray &frame) override
    {
        m_socket.write(frame);
        m_socket.waitForBytesWritten(tvtest::waitMs());
        QByteArray r;
        while (!complete(r) && m_socket.waitForReadyRead(quietMs()))
            r += m_socket.readAll();
        // An oversized answer may still be arriving: take what follows at once.
        while (m_socket.waitForReadyRead(tvtest::scaledMs(50)))
            r += m_socket.readAll();
        return judge(r);
    }

private:
    tvemu::TcpEmulator m_server;
    QTcpSocket m_socket;
};

class PtyLink : public Link
{
public:
    explicit PtyLink(Controller *c)
        : m_serial(c)
    {}
    // The emulator and the client end close before the pair goes.
    ~PtyLink() override
    {
        m_serial.stop();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool open() override
    {
        if (!m_pty.start() || !m_serial.start(m_pty.controller()))
            return false;
        m_fd = ::open(QFile::encodeName(m_pty.client()).constData(), O_RDWR | O_NOCTTY);
        if (m_fd < 0)
            return false;
        termios tio{};
        ::tcgetattr(m_fd, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(m_fd, TCSANOW, &tio);
        return true;
    }
    Answer exchange(const QByteArray &frame) override
    {
        if (::write(m_fd, frame.constData(), size_t(frame.size())) != frame.size())
            return {};
        QByteArray r;
        for (;;) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, complete(r) ? tvtest::scaledMs(50) : quietMs()) <= 0)
                break;
            char buf[4096];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0)
                break;
            r.append(buf, int(n));
        }
        return judge(r);
    }

private:
    tvemu::PtyPair m_pty{QStringLiteral("upload")};
    tvemu::SerialEmulator m_serial;
    int m_fd = -1;
};

struct Model : private Identity
{
    explicit Model(const QString &model, const QString &firmware = "v1.35")
        : Identity(model, firmware)
    {
        r.setPlcType(model);
        std::memset(&f, 0, sizeof f);
    }
    QByteArray frame() const { return QByteArray(f.buf, f.frameLen); }
    programRead r;
    FRAME_FUN f;
};

QByteArray pattern(int size, int seed)
{
    QByteArray b;
    for (int i = 0; i < size; ++i)
        b.append(char((i * 7 + seed) & 0xFF));
    return b;
}

QByteArray le32(quint32 v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

// The data bytes of a chunk answer from the frame's data start on.
QByteArray chunkData(const Answer &a, const FRAME_FUN &f)
{
    // "u" reads answer the end address (eight characters) before the data.
    const int echo = QByteArray(f.buf, f.frameLen).startsWith("\x02u") ? 8 : 0;
    return QByteArray::fromHex(a.bytes.mid(f.dataStart + echo, f.dataLen));
}

vl408upload::DataBlock block(const QString &device, int first, int last)
{
    vl408upload::DataBlock b;
    b.device = device;
    b.first = first;
    b.last = last;
    return b;
}

} // namespace

class UploadLinkTest : public QObject
{
    Q_OBJECT

    Controller m_controller;
    std::unique_ptr<Link> m_link;

    bool connect(const QString &transport, const tvemu::ControllerConfig &config)
    {
        m_controller.reset(config);
        if (transport == "tcp")
            m_link.reset(new TcpLink(&m_controller));
        else
            m_link.reset(new PtyLink(&m_controller));
        return m_link->open();
    }
    static tvemu::ControllerConfig config(const QString &model, const QString &firmware = "v1.35")
    {
        tvemu::ControllerConfig c;
        c.model = model;
        c.firmware = firmware;
        return c;
    }
    static void transports()
    {
        QTest::addColumn<QString>("transport");
        QTest::newRow("tcp") << "tcp";
        QTest::newRow("pty") << "pty";
    }

private slots:
    void cleanup() { m_link.reset(); }

    void programAndAnnotation_data() { transports(); }
    void programAndAnnotation()
    {
        QFETCH(QString, transport);
        QVERIFY(connect(transport, config("RZ30")));
        // 600 program bytes, the END word after them, annotations elsewhere.
        const QByteArray program = pattern(600, 3).replace(char(0x0F), char(0x1F));
        m_controller.writeMemory(Controller::Code, 0x805C, program + QByteArray("\x0F\x00", 2));
        const QByteArray notes = pattern(400, 9);
        m_controller.writeMemory(Controller::Code, 0x9000, notes);

        Model m("RZ30");
        m.r.getEndIndex(m.f);
        Answer a = m_link->exchange(m.frame());
        QCOMPARE(a.status, Answer::Ok);
        QCOMPARE(a.bytes, programCommunication::textFrame("182B4"));
        m.r.analyProgramEnd(a.bytes.constData(), a.bytes.size());
        QCOMPARE(m.r.m_programLength, 602); // the END word is read too

        QByteArray read;
        int chunks = 0;
        int more = 1;
        while (more != 0 && chunks < 10) {
            more = m.r.getReadProgram(m.f);
            a = m_link->exchange(m.frame());
            QCOMPARE(a.status, Answer::Ok);
            QCOMPARE(a.bytes.size(), m.f.replyLen);
            read += chunkData(a, m.f);
            m.r.appendProgramWords(QString::fromLatin1(a.bytes.mid(m.f.dataStart, m.f.dataLen)));
            ++chunks;
        }
        QCOMPARE(chunks, 3); // 254, 254, 94
        QCOMPARE(read, program + QByteArray("\x0F\x00", 2));
        QCOMPARE(m.r.m_programWords.size(), 301);
        QCOMPARE(m.r.m_progress, 1.0f);

        m.r.m_annotationOffset = 0x1000;
        m.r.m_annotationLength = 200;
        read.clear();
        do {
            more = m.r.getReadAnnotation(m.f);
            a = m_link->exchange(m.frame());
            QCOMPARE(a.status, Answer::Ok);
            read += chunkData(a, m.f);
        } while (more != 0);
        QCOMPARE(read, notes);

        // No END word at all: "FFFF", a program of 0 bytes.
        m_controller.writeMemory(Controller::Code, 0x805C + 600, QByteArray(2, '\x11'));
        m.r.getEndIndex(m.f);
        a = m_link->exchange(m.frame());
        QCOMPARE(a.bytes, programCommunication::textFrame("FFFF"));
        m.r.analyProgramEnd(a.bytes.constData(), a.bytes.size());
        QCOMPARE(m.r.m_programLength, 0);
    }

    // Head information, then the program after it, on the models that keep a head.
    void headAndProgram_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<int>("space");
        QTest::addColumn<quint32>("head");
        for (const char *t : {"tcp", "pty"}) {
            QTest::addRow("%s RZ50 v1.09", t) << t << "RZ50"
                                              << "v1.09" << int(Controller::Code) << 0x805Cu;
            QTest::addRow("%s RZ50 v1.10", t) << t << "RZ50"
                                              << "v1.10" << int(Controller::Rz50) << 0x200000u;
            // Versions by their numbers: v1.9 is v1.09, v1.100 comes after v1.35, and a
            // version that is none counts as the oldest.
            QTest::addRow("%s RZ50 v1.9", t) << t << "RZ50"
                                             << "v1.9" << int(Controller::Code) << 0x805Cu;
            QTest::addRow("%s RZ50 v1.100", t) << t << "RZ50"
                                               << "v1.100" << int(Controller::Rz50) << 0x200000u;
            QTest::addRow("%s RZ50 malformed", t) << t << "RZ50"
                                                  << "x1.20" << int(Controller::Code) << 0x805Cu;
            QTest::addRow("%s RZ60", t) << t << "RZ60"
                                        << "v1.35" << int(Controller::Rz60) << 0x70000000u;
        }
    }
    void headAndProgram()
    {
        QFETCH(QString, transport);
        QFETCH(QString, model);
        QFETCH(QString, firmware);
        QFETCH(int, space);
        QFETCH(quint32, head);
        QVERIFY(connect(transport, config(model, firmware)));
        const QByteArray body = pattern(300 + 80 + 20, 5);
        const QByteArray headBytes =
            QByteArray::fromHex("FFFF0100") + le32(300) + le32(80) + le32(20);
        m_controller.writeMemory(Controller::Space(space), head,
                                 headBytes + QByteArray(64 - headBytes.size(), '\0') + body);

        Model m(model, firmware);
        if (model == "RZ60")
            m.r.getProgramHeadInfoX6(m.f);
        else
            m.r.getProgramHeadInfo(m.f);
        Answer a = m_link->exchange(m.frame());
        QCOMPARE(a.status, Answer::Ok);
        QVERIFY(model == "RZ60" ? m.r.analyProgramHeadInfoX6(a.bytes.constData(), a.bytes.size())
                                : m.r.analyProgramHeadInfo(a.bytes.constData(), a.bytes.size()));
        QCOMPARE(m.r.m_programLength, 464);
        QCOMPARE(m.r.m_sectionSize2, 80);

        QByteArray read;
        int more = 1, chunks = 0;
        while (more != 0 && chunks < 10) {
            more = model == "RZ60" ? m.r.getReadProgram_RZ60(m.f) : m.r.getReadProgram_RZ50(m.f);
            a = m_link->exchange(m.frame());
            QCOMPARE(a.status, Answer::Ok);
            read += chunkData(a, m.f);
            ++chunks;
        }
        QCOMPARE(chunks, 2);
        QCOMPARE(read, body);
    }

    void oldFirmwarePassword_data() { transports(); }
    void oldFirmwarePassword()
    {
        QFETCH(QString, transport);
        auto c = config("RZ30", "v1.20");
        c.passwords.insert("upload", "AB12");
        QVERIFY(connect(transport, c));
        m_controller.writeMemory(Controller::Code, 0x805C, pattern(300, 1));
        Model m("RZ30", "v1.20");
        m.r.m_programLength = 300;
        m.r.setPasswordToWrite("AB12");
        QStringList kinds;
        int more = 1;
        for (int i = 0; i < 6 && more != 0; ++i) {
            more = m.r.getReadProgram(m.f);
            const Answer a = m_link->exchange(m.frame());
            QCOMPARE(a.status, Answer::Ok);
            kinds << (a.bytes.size() == 1 ? "password" : "chunk");
        }
        QCOMPARE(kinds, QStringList({"password", "chunk", "password", "chunk"}));
        m.r.setPasswordToWrite("WRONG");
        m.r.getReadProgram(m.f);
        QCOMPARE(m_link->exchange(m.frame()).status, Answer::Refused);
    }

    void serialSettings_data() { transports(); }
    void serialSettings()
    {
        QFETCH(QString, transport);
        QVERIFY(connect(transport, config("RZ30")));
        m_controller.setUploadBlock(Controller::ComProtocol, 1,
                                    QByteArray::fromHex("0001000200031405"));
        m_controller.setUploadBlock(Controller::Rs2Settings, 2,
                                    QByteArray::fromHex("000100020003000400050006"));
        QByteArray table;
        for (int k = 0; k < 45; ++k)
            table +=
                QByteArray::fromHex("00010203") + QByteArray("\x00\x20\x05\x00\x06\x00\x40\x21", 8);
        table[12 * 44 + 4] = char(0xFF); // the last entry's bit device M8191
        table[12 * 44 + 5] = 0x1F;
        m_controller.setUploadBlock(Controller::ModbusRtu, 1, table);

        Model m("RZ30");
        m.r.getComProtocolFrame(1, m.f);
        Answer a = m_link->exchange(m.frame());
        QVERIFY(m.r.analyComProtocol(1, a.bytes.constData(), a.bytes.size()));
        QVERIFY(m.r.m_com[1].modbusPresent);
        QCOMPARE(m.r.m_com[1].modbus, (std::array<qint32, 5>{1, 5, 2, 3, 0x14}));

        m.r.getComProtocolFrame(2, m.f);
        a = m_link->exchange(m.frame());
        QCOMPARE(a.bytes.size(), 7);
        QVERIFY(m.r.analyComProtocol(2, a.bytes.constData(), a.bytes.size()));
        QVERIFY(!m.r.m_com[2].modbusPresent);
        m.r.getRS2ProtocolFrame(2, m.f);
        a = m_link->exchange(m.frame());
        QVERIFY(m.r.analyRS2Protocol(2, a.bytes.constData(), a.bytes.size()));
        QCOMPARE(m.r.m_com[2].rs2, (std::array<qint32, 6>{1, 2, 3, 4, 5, 6}));

        m.r.getComModbusRtuCountFrame(1, m.f);
        a = m_link->exchange(m.frame());
        QVERIFY(m.r.analyComModbusRtuCount(1, a.bytes.constData(), a.bytes.size()));
        QCOMPARE(m.r.m_com[1].rtuCount, 45);
        QList<int> lengths;
        bool last = false;
        for (int i = 0; i < 5 && !last; ++i) {
            last = m.r.getComModbusRtuInfoFrame(1, m.f);
            a = m_link->exchange(m.frame());
            lengths << a.bytes.size();
            QVERIFY(m.r.analyComModbusRtuInfo(1, a.bytes.constData(), a.bytes.size()));
        }
        QCOMPARE(lengths, QList<int>({484, 484, 124}));
        QCOMPARE(m.r.m_com[1].rtuList.size(), 45);
        QCOMPARE(m.r.m_com[1].rtuList.first().fields[5], QString("S0"));
        QCOMPARE(m.r.m_com[1].rtuList.last().fields[5], QString("M8191"));
        QCOMPARE(m.r.m_com[1].rtuList.first().fields[8], QString("R0")); // 8512
        QCOMPARE(m.r.m_statusText, programRead::rtuReadText("COM1"));

        m.r.getComModbusRtuCountFrame(0, m.f);
        a = m_link->exchange(m.frame());
        QVERIFY(m.r.analyComModbusRtuCount(0, a.bytes.constData(), a.bytes.size()));
        QCOMPARE(m.r.m_statusText, programRead::rtuMissingText("COM0"));
    }

    void ethernetCamAxes_data() { transports(); }
    void ethernetCamAxes()
    {
        QFETCH(QString, transport);
        QVERIFY(connect(transport, config("RZ30")));
        m_controller.setUploadBlock(Controller::EthConnections, 0, QByteArray::fromHex("010203"));
        m_controller.setUploadBlock(Controller::EthModbus, 0,
                                    QByteArray::fromHex("C0A80107") + QByteArray(1, 2) +
                                        QByteArray::fromHex("010109000A000B000100FF00") +
                                        QByteArray::fromHex("000005000C000D000200FF00"));
        QByteArray cams = QByteArray::fromHex("0201") + QByteArray("\x05\x00", 2);
        cams += QByteArray(20, '\0');
        cams += cams;
        m_controller.setUploadBlock(Controller::CamProperties, 0, cams);
        m_controller.writeMemory(Controller::Motion, 0x4FE00, QByteArray("\x02\x00", 2));
        m_controller.writeMemory(Controller::Motion, 0x40000, le32(1000) + QByteArray(43, '\0'));
        m_controller.writeMemory(Controller::Motion, 0x40000 + 47,
                                 le32(2000) + QByteArray(43, '\0'));

        Model m("RZ30");
        m.r.getEthernetProtocolConnectionsFrame(m.f);
        Answer a = m_link->exchange(m.frame());
        QVERIFY(m.r.analyEthernetProtocolConnections(a.bytes.constData(), a.bytes.size()));
        QCOMPARE(m.r.m_eth1Connections, (std::array<qint32, 4>{1, 2, 3, 0}));
        for (int i = 0; i < 8 && !m.r.m_ethModbusDone; ++i) {
            m.r.getEthernetModbusInfoFrame(m.f);
            a = m_link->exchange(m.frame());
            QVERIFY(m.r.analyEthernetModbusInfo(a.bytes.constData(), a.bytes.size()));
        }
        QVERIFY(m.r.m_ethModbusDone);
        QCOMPARE(m.r.m_eth1ModbusList.size(), 2);
        QCOMPARE(m.r.m_eth1ModbusList.at(0).fields[1], QString("192.168.1.7"));
        QCOMPARE(m.r.m_eth1ModbusList.at(0).fields[4], QString("M9"));
        QVERIFY(m.r.m_eth1ModbusList.at(1).fields[4].isEmpty()); // cyclic: no trigger

        m.r.getCamPropertyFrame(m.f);
        a = m_link->exchange(m.frame());
        QCOMPARE(a.bytes.size(), 388);
        QVERIFY(m.r.analyCamProperty(a.bytes.constData(), a.bytes.size()));
        QCOMPARE(m.r.m_camProperties.size(), 2);
        QCOMPARE(int(m.r.m_camProperties.at(1).nodeCount), 5);

        m.r.getAxisCountFrame(m.f);
        a = m_link->exchange(m.frame());
        QVERIFY(m.r.analyAxisCount(a.bytes.constData(), a.bytes.size()));
        QCOMPARE(m.r.m_axisCount, 2);
        m.r.m_readPattern = programRead::ReadAxis;
        for (int i = 0; i < 2; ++i) {
            m.r.getAxisDataFrame(m.f);
            a = m_link->exchange(m.frame());
            QVERIFY(m.r.analyAxisData(a.bytes.constData(), a.bytes.size()));
        }
        QCOMPARE(m.r.m_axisParams.size(), 2);
        QCOMPARE(m.r.m_axisParams.at(1).value1, 2000);
        QCOMPARE(m.r.m_readPattern & programRead::ReadAxis, 0u);
    }

    void rz60Ethernet_data() { transports(); }
    void rz60Ethernet()
    {
        QFETCH(QString, transport);
        QVERIFY(connect(transport, config("RZ60")));
        m_controller.writeMemory(Controller::Rz60, 0x60142000, QByteArray::fromHex("030201"));
        m_controller.writeMemory(Controller::Rz60, 0x60143000,
                                 QByteArray::fromHex("0A000005010114000100020064000300"));
        Model m("RZ60");
        m.r.getEthernetProtocolConnectionsFrame2(2, m.f);
        Answer a = m_link->exchange(m.frame());
        QVERIFY(m.r.analyEthernetProtocolConnections2(a.bytes.constData(), a.bytes.size(), 2));
        QCOMPARE(m.r.m_eth2Connections[0], 1);
        QCOMPARE(m.r.m_eth2Connections[2], 3);
        m.r.getEthernetModbusInfoFrame2(m.f);
        a = m_link->exchange(m.frame());
        QCOMPARE(a.bytes.size(), 12 + 2 * 0x140);
        QVERIFY(m.r.analyEthernetModbusInfo2(a.bytes.constData(), a.bytes.size(), 2));
        QVERIFY(m.r.m_ethModbusDone); // the second entry starts with byte 0
        QCOMPARE(m.r.m_eth2ModbusList.size(), 1);
        QCOMPARE(m.r.m_eth2ModbusList.at(0).fields[1], QString("10.0.0.5"));
    }

    void rz60CamAxes_data() { transports(); }
    void rz60CamAxes()
    {
        QFETCH(QString, transport);
        QVERIFY(connect(transport, config("RZ60")));
        m_controller.writeMemory(Controller::Rz60, 0x60500000,
                                 QByteArray::fromHex("0100") + QByteArray("\x07\x00", 2));
        m_controller.writeMemory(Controller::Rz60, 0x60400000,
                                 QByteArray::fromHex("0100") + QByteArray(2, '\0') + le32(500));
        m_controller.writeMemory(Controller::Rz60, 0x60400200,
                                 QByteArray::fromHex("0200") + QByteArray(2, '\0') + le32(600));
        Model m("RZ60");
        m.r.getCamPropertyFrame(m.f);
        Answer a = m_link->exchange(m.frame());
        QCOMPARE(a.bytes.size(), 780);
        QVERIFY(m.r.analyCamProperty(a.bytes.constData(), a.bytes.size()));
        QCOMPARE(m.r.m_camProperties.size(), 1);
        QCOMPARE(int(m.r.m_camProperties.at(0).nodeCount), 7);

        m.r.m_readPattern = programRead::ReadAxis;
        for (int i = 0; i < 5 && (m.r.m_readPattern & programRead::ReadAxis); ++i) {
            m.r.getAxisDataFrame(m.f);
            a = m_link->exchange(m.frame());
            QCOMPARE(a.bytes.size(), 158);
            QVERIFY(m.r.analyAxisDataX6(a.bytes.constData(), a.bytes.size()));
        }
        // Two axes, then a block without an axis number ends the axis block.
        QCOMPARE(m.r.m_axisParams.size(), 2);
        QCOMPARE(m.r.m_axisParams.at(1).axisNo, 2);
        QCOMPARE(m.r.m_axisParams.at(1).value1, 600);
    }

    void dataBlocks_data() { transports(); }
    void dataBlocks()
    {
        QFETCH(QString, transport);
        QVERIFY(connect(transport, config("RZ30")));
        for (int i = 0; i < 100; ++i)
            m_controller.setDevice("D", i, 1000 + i);
        m_controller.setDevice("M", 5, 1);
        Model m("RZ30");
        m.r.m_dataBlockSingles = {block("M", 5, 5), block("Q", 1, 1), block("D", 7, 7)};
        QCOMPARE(m.r.getDataBlockSendFrame(m.f), 1);
        Answer a = m_link->exchange(m.frame());
        QCOMPARE(a.bytes.size(), m.f.replyLen);
        QCOMPARE(a.bytes, programCommunication::textFrame("01EF03"));

        m.r.m_dataBlockRanges = {block("D", 0, 99)};
        QCOMPARE(m.r.getDataBlockRangSendFrame(m.f), 1);
        a = m_link->exchange(m.frame());
        QCOMPARE(a.bytes.size(), 404);
        QCOMPARE(a.bytes.mid(1 + 4 * 99, 4), QByteArray("4B04")); // D99 = 1099
    }

    // A spoiled answer gives the driver no usable reply, or the analyser refuses it; the
    // values read before stay as they were.
    void spoiledAnswers_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        for (const char *t : {"tcp", "pty"}) {
            QTest::addRow("%s nak", t) << t << int(tvemu::Fault::Nak) << int(Answer::Refused);
            QTest::addRow("%s silence", t)
                << t << int(tvemu::Fault::Silence) << int(Answer::Silent);
            QTest::addRow("%s checksum", t)
                << t << int(tvemu::Fault::BadChecksum) << int(Answer::BadSum);
            QTest::addRow("%s short", t) << t << int(tvemu::Fault::Short) << int(Answer::Ok);
            QTest::addRow("%s oversized", t)
                << t << int(tvemu::Fault::Oversized) << int(Answer::Ok);
            QTest::addRow("%s truncated", t)
                << t << int(tvemu::Fault::Truncated) << int(Answer::Silent);
        }
    }
    void spoiledAnswers()
    {
        QFETCH(QString, transport);
        QFETCH(int, kind);
        QFETCH(int, status);
        QVERIFY(connect(transport, config("RZ50", "v1.10")));
        m_controller.writeMemory(Controller::Rz50, 0x200000,
                                 QByteArray::fromHex("FFFF0100") + le32(300));
        m_controller.setUploadBlock(Controller::ComProtocol, 0,
                                    QByteArray::fromHex("0001000200031405"));
        m_controller.writeMemory(Controller::Motion, 0x4FE00, QByteArray("\x02\x00", 2));
        m_controller.addFault(tvemu::Fault(tvemu::Fault::Kind(kind), {}, -1));

        Model m("RZ50", "v1.10");
        m.r.m_programLength = 7;
        m.r.getProgramHeadInfo(m.f);
        Answer a = m_link->exchange(m.frame());
        QCOMPARE(int(a.status), status);
        if (a.status == Answer::Ok)
            QVERIFY(!m.r.analyProgramHeadInfo(a.bytes.constData(), a.bytes.size()));
        QCOMPARE(m.r.m_programLength, 7);

        m.r.getAxisCountFrame(m.f);
        a = m_link->exchange(m.frame());
        QCOMPARE(int(a.status), status);
        if (a.status == Answer::Ok) {
            QVERIFY(!m.r.analyAxisCount(a.bytes.constData(), a.bytes.size()));
            QCOMPARE(m.r.m_axisCount, 0);
        }

        m.r.getComProtocolFrame(0, m.f);
        a = m_link->exchange(m.frame());
        QCOMPARE(int(a.status), status);
        if (a.status == Answer::Ok && kind == tvemu::Fault::Short)
            QVERIFY(!m.r.analyComProtocol(0, a.bytes.constData(), a.bytes.size()));

        // The link is still usable once the faults are gone.
        m_controller.clearFaults();
        m.r.getProgramHeadInfo(m.f);
        a = m_link->exchange(m.frame());
        QCOMPARE(a.status, Answer::Ok);
        QVERIFY(m.r.analyProgramHeadInfo(a.bytes.constData(), a.bytes.size()));
        QCOMPARE(m.r.m_programLength, 364);
    }
};

TV_TEST_CLASS(UploadLinkTest)
#include "tst_uploadlink.moc"
