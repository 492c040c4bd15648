/*
 * Builds the section part of an upload file in memory and checks what readUploadSections hands on.
 * Config and annotation lines come back in two string lists, while port, cam, axis and data block
 * settings arrive as callbacks on a sink that records their order and contents. The sections carry
 * no overall length, so the reader finds the next key only by consuming exactly the values of the
 * current one; the writers here must match it value for value. The damaged cases separate input
 * that is merely unexpected, which still returns true, from a broken stream, which returns false.
 */
#include "testregistry.h"
#include "uploadsections.h"

#include <QBuffer>
#include <QDataStream>
#include <QTest>

namespace {

// The calls list keeps the order and port of each callback, while the other members hold just the
// latest data, because a second callback of the same kind overwrites them.
class RecordingSink : public UploadSectionSink
{
public:
    QStringList calls;
    QList<ModbusRtuItem> rtu;
    QList<ModbusInfo> tcp;
    ProtocolConnections counts;
    ModbusComConfig modbus;
    RS2ComConfig rs2;
    QList<UploadedCamProperty> camProperties;
    QList<QList<UploadedCamNode>> camNodes;
    QList<QList<UploadedCamTappet>> camTappets;
    QList<UploadedAxisRecord> axes;
    QList<UploadedDataBlock> singles, ranges;

    void setComModbus(int port, const ModbusComConfig &c) override
    {
        calls << QStringLiteral("modbus %1").arg(port);
        modbus = c;
    }
    void setComRS2(int port, const RS2ComConfig &c) override
    {
        calls << QStringLiteral("rs2 %1").arg(port);
        rs2 = c;
    }
    void setComNone(int port) override { calls << QStringLiteral("none %1").arg(port); }
    void setComRtuList(int port, const QList<ModbusRtuItem> &rows) override
    {
        calls << QStringLiteral("rtu %1").arg(port);
        rtu = rows;
    }
    void setProtocolConnections(int port, const ProtocolConnections &c,
                                const QList<ModbusInfo> &rows) override
    {
        calls << QStringLiteral("tcp %1").arg(port);
        counts = c;
        tcp = rows;
    }
    // Properties, nodes and tappets come from three sections but arrive in one callback, so a
    // complete cam group adds a single "cam" entry.
    void setCamTables(const QList<UploadedCamProperty> &p, const QList<QList<UploadedCamNode>> &n,
                      const QList<QList<UploadedCamTappet>> &t) override
    {
        calls << QStringLiteral("cam");
        camProperties = p;
        camNodes = n;
        camTappets = t;
    }
    void setAxisRecords(const QList<UploadedAxisRecord> &r) override
    {
        calls << QStringLiteral("axis");
        axes = r;
    }
    void setDataBlocks(const QList<UploadedDataBlock> &s,
                       const QList<UploadedDataBlock> &r) override
    {
        calls << QStringLiteral("blocks");
        singles = s;
        ranges = r;
    }
};

struct Reading
{
    RecordingSink sink;
    QStringList config, notes;
};

// Reads bytes as an upload file's sections, the first key read first as the caller does.
bool readAll(const QByteArray &bytes, Reading &r)
{
    // The stream keeps QDataStream's default version, byte order and floating-point precision, as
    // do the writing streams in the tests. Changing these on one side only would shift or garble
    // the values that follow.
    QDataStream in(bytes);
    QString first;
    in >> first;
    return readUploadSections(first, in, r.config, r.notes, r.sink);
}

void writeTexts(QDataStream &s, const QStringList &list)
{
    // The cast fixes the count at four bytes; the type returned by size() differs in width between
    // Qt versions.
    s << qint32(list.size());
    for (const QString &t : list)
        s << t;
}

void writeCamProperties(QDataStream &s)
{
    // One record: two bytes, two 16-bit numbers, then the five floats 0.5 to 4.5. Distinct values
    // let a test tell which position reached which field: tappetCount must be 4 and cycleTime 4.5.
    s << QStringLiteral("ECAM Property") << qint32(1) << qint8(1) << qint8(2) << qint16(3)
      << qint16(4);
    for (int i = 0; i < 5; ++i)
        s << float(i + 0.5f);
}

} // namespace

// The configuration sections of an upload result file.
class TestUploadSections : public QObject
{
    Q_OBJECT
private slots:
    void linesAndPorts()
    {
        QByteArray bytes;
        QDataStream s(&bytes, QIODevice::WriteOnly);
        s << QStringLiteral("Config");
        writeTexts(s, {"K1", "K2"});
        s << QStringLiteral("Anntation");
        writeTexts(s, {"X0 start"});
        // The port number is taken from the key text, and the numbers run on from 1 to 11 across
        // the two port blocks. A field read from the wrong place therefore shows a wrong value, as
        // with station 2, retries 5 and tail34 11.
        s << QStringLiteral("COM0 protocol config") << QStringLiteral("MODBUS") << qint32(1)
          << qint32(2) << qint32(3) << qint32(4) << qint32(5);
        s << QStringLiteral("COM1 protocol config") << QStringLiteral("NO PROTOCOL");
        s << QStringLiteral("COM2 protocol config") << QStringLiteral("RS2") << qint32(6)
          << qint32(7) << qint32(8) << qint32(9) << qint32(10) << qint32(11);
        // Each RTU row is seven separate texts; the bars serve only to split the literals and
        // never reach the stream. COM1 was already reported as having no protocol, and its list is
        // still delivered.
        s << QStringLiteral("COM1 modbusRTU config") << qint32(2);
        for (const char *row : {"dev1|0|3|K9|D0|10|D100", "dev2|7|99|K1|D5|2|D200"})
            for (const QString &f : QString::fromLatin1(row).split('|'))
                s << f;
        // The four connection counts and the table form a pair: the second key must follow
        // directly and name the same port. Both are then delivered in one "tcp 2" callback. Rows
        // here have eight texts, one more than RTU rows, the last being the station.
        s << QStringLiteral("Etherne modbus protocol connections 2") << qint32(1) << qint32(2)
          << qint32(3) << qint32(4) << QStringLiteral("Etherne modbus config 2") << qint32(2);
        for (const char *row :
             {"192.168.1.5|1|4|M0|D0|8|D300|1", "192.168.1.6|9|77|M1|D2|4|D400|2"})
            for (const QString &f : QString::fromLatin1(row).split('|'))
                s << f;

        Reading r;
        QVERIFY(readAll(bytes, r));
        QCOMPARE(r.config, (QStringList{"K1", "K2"}));
        QCOMPARE(r.notes, QStringList{"X0 start"});
        QCOMPARE(r.sink.calls, (QStringList{"modbus 0", "none 1", "rs2 2", "rtu 1", "tcp 2"}));
        QCOMPARE(r.sink.modbus.station, 2);
        QCOMPARE(r.sink.modbus.retries, 5);
        QCOMPARE(r.sink.rs2.tail34, 11);

        QCOMPARE(r.sink.rtu.size(), 2);
        const auto &a = r.sink.rtu.at(0).fields;
        QCOMPARE(a[0], QStringLiteral("slave"));
        QCOMPARE(a[1], QStringLiteral("Modbus RTU"));
        // In the first row mode code 0 becomes "circle" and function code 3 becomes "Keep register
        // readout". The row does carry the trigger K9, but it is dropped in this mode.
        QCOMPARE(a[2], QStringLiteral("dev1"));
        QCOMPARE(a[3], QStringLiteral("circle"));
        QCOMPARE(a[4], QStringLiteral("Keep register readout"));
        QVERIFY(a[5].isEmpty()); // no trigger in circle mode
        QCOMPARE(a[8], QStringLiteral("D100"));
        QCOMPARE(a[9], QStringLiteral("1"));
        // Codes 7 and 99 give "trigger" and "Batch Register Writing" rather than repeating the
        // first row's texts, unlike the TCP table below.
        const auto &b = r.sink.rtu.at(1).fields;
        QCOMPARE(b[3], QStringLiteral("trigger"));
        QCOMPARE(b[4], QStringLiteral("Batch Register Writing"));
        QCOMPARE(b[5], QStringLiteral("K1"));

        QCOMPARE(r.sink.counts.monitor, 3);
        QCOMPARE(r.sink.tcp.size(), 2);
        QCOMPARE(r.sink.tcp.at(0).deviceName, QStringLiteral("slave"));
        QCOMPARE(r.sink.tcp.at(0).protocol, QStringLiteral("Modbus TCP"));
        QCOMPARE(r.sink.tcp.at(0).slaveIp, QStringLiteral("192.168.1.5"));
        QCOMPARE(r.sink.tcp.at(0).mode, QStringLiteral("trigger"));
        QCOMPARE(r.sink.tcp.at(0).function, QStringLiteral("Input register readout"));
        // The port is not among the eight stored texts; the reader supplies it, as it does the
        // device name and protocol.
        QCOMPARE(r.sink.tcp.at(0).port, QStringLiteral("502"));
        QCOMPARE(r.sink.tcp.at(0).station, QStringLiteral("1"));
        // unknown codes keep the previous row's texts in a TCP table
        QCOMPARE(r.sink.tcp.at(1).mode, QStringLiteral("trigger"));
        QCOMPARE(r.sink.tcp.at(1).function, QStringLiteral("Input register readout"));
    }

    void camAxisAndBlocks()
    {
        QByteArray bytes;
        QDataStream s(&bytes, QIODevice::WriteOnly);
        writeCamProperties(s);
        // Two node tables are announced, but "Bogus" stands where the second "Number:" text
        // belongs. The reader must consume that text, stop the node tables and still find the
        // tappet key right after it.
        s << QStringLiteral("ECAM Nodes") << qint32(2) << QStringLiteral("Number: 0") << qint32(1)
          << qint8(1) << qint8(2) << true << false << 1.0f << 2.0f << 3.0f << 4.0f
          << QStringLiteral("Bogus");
        s << QStringLiteral("ECAM Tappets") << qint32(1) << QStringLiteral("Number: 0") << qint32(1)
          << qint8(7) << qint8(8) << qint8(9) << 1.5f << 2.5f;
        // An axis record is two integers, a float, eight integers, seven flags, five integers and
        // a last flag. Checking values[7] as 17, tail[4] as 24 and the last flag confirms that the
        // groups in between were read at full length.
        s << QStringLiteral("Axis Config") << qint32(1) << qint32(3) << qint32(4) << 0.25f;
        for (int i = 0; i < 8; ++i)
            s << qint32(10 + i);
        for (int i = 0; i < 7; ++i)
            s << (i % 2 == 0);
        for (int i = 0; i < 5; ++i)
            s << qint32(20 + i);
        s << true;
        // Single blocks come first, then ranges, each group with its own count. A single stores
        // one value directly after its two addresses, while a range stores a value count first:
        // 200 to 202 inclusive gives 3 values.
        s << QStringLiteral("Data Block") << qint32(1) << QStringLiteral("D") << qint32(100)
          << qint32(100) << qint16(-5) << qint32(1) << QStringLiteral("D") << qint32(200)
          << qint32(202) << qint32(3) << qint16(1) << qint16(2) << qint16(3);

        Reading r;
        QVERIFY(readAll(bytes, r));
        QCOMPARE(r.sink.calls, (QStringList{"cam", "axis", "blocks"}));
        QCOMPARE(r.sink.camProperties.size(), 1);
        QCOMPARE(r.sink.camProperties.at(0).tappetCount, qint16(4));
        QCOMPARE(r.sink.camProperties.at(0).cycleTime, 4.5f);
        // the table without its "Number:" text ends the node tables; the one before stays
        QCOMPARE(r.sink.camNodes.size(), 1);
        QCOMPARE(r.sink.camNodes.at(0).at(0).acceleration, 4.0f);
        QCOMPARE(r.sink.camTappets.at(0).at(0).reverseAction, quint8(9));
        QCOMPARE(r.sink.axes.size(), 1);
        QCOMPARE(r.sink.axes.at(0).value2, 0.25f);
        QCOMPARE(r.sink.axes.at(0).values[7], 17);
        QCOMPARE(r.sink.axes.at(0).tail[4], 24);
        QVERIFY(r.sink.axes.at(0).lastFlag);
        QCOMPARE(r.sink.singles.size(), 1);
        QCOMPARE(r.sink.singles.at(0).values, QList<qint16>{-5});
        QCOMPARE(r.sink.ranges.at(0).values, (QList<qint16>{1, 2, 3}));
        QCOMPARE(r.sink.ranges.at(0).last, 202);
    }

    // Damaged or unexpected input: what was handed on before stays, nothing after.
    void damaged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("config");
        // True means the reader returned normally, not that each section was accepted: several
        // rows expect true together with no callbacks at all.
        QTest::addColumn<bool>("intact");

        QByteArray camKey;
        {
            QDataStream s(&camKey, QIODevice::WriteOnly);
            writeCamProperties(s);
            s << QStringLiteral("ECAM Tappets") << qint32(0);
        }
        // The properties are well formed, but the tappet key follows where the node key is
        // required. Nothing of the cam group is handed on, not even the properties already read.
        QTest::newRow("cam without node key") << camKey << QStringList() << QStringList() << true;

        QByteArray unknown;
        {
            QDataStream s(&unknown, QIODevice::WriteOnly);
            s << QStringLiteral("Something") << QStringLiteral("Config");
            writeTexts(s, {"K7"});
        }
        // Only the unknown text itself is skipped, since its data has no known length. The next
        // text is tried as a key, so Config is still read and yields K7.
        QTest::newRow("unknown key, next text is a key")
            << unknown << QStringList() << QStringList{"K7"} << true;

        QByteArray shortRtu;
        {
            QDataStream s(&shortRtu, QIODevice::WriteOnly);
            s << QStringLiteral("COM0 protocol config") << QStringLiteral("NO")
              << QStringLiteral("COM0 modbusRTU config") << qint32(2) << QStringLiteral("dev");
        }
        // The port setting was delivered before the damage and stays. The table announces two rows
        // but holds one text, so no partial list may reach the sink.
        QTest::newRow("rtu cut short")
            << shortRtu << QStringList{"none 0"} << QStringList() << false;

        QByteArray hugeCount;
        {
            QDataStream s(&hugeCount, QIODevice::WriteOnly);
            s << QStringLiteral("Config") << qint32(0x7FFFFFFF);
        }
        QTest::newRow("count beyond bound") << hugeCount << QStringList() << QStringList() << false;

        QByteArray negative;
        {
            QDataStream s(&negative, QIODevice::WriteOnly);
            s << QStringLiteral("Data Block") << qint32(-1);
        }
        // A count of -1 must be refused rather than treated as an empty list, which would have
        // produced a "blocks" call.
        QTest::newRow("negative count") << negative << QStringList() << QStringList() << false;

        QByteArray wrongEth;
        {
            QDataStream s(&wrongEth, QIODevice::WriteOnly);
            s << QStringLiteral("Etherne modbus protocol connections") << qint32(1) << qint32(2)
              << qint32(3) << qint32(4) << QStringLiteral("Etherne modbus config 2") << qint32(0);
        }
        // The first key lacks the 2 that the second one carries, so the counts are not delivered.
        // The stream itself is readable, hence the true result.
        QTest::newRow("ethernet follow-up key of the other port")
            << wrongEth << QStringList() << QStringList() << true;

        // The length announces eight bytes of text and only six follow, so even the first key is
        // incomplete. The explicit size is needed because the data contains zero bytes.
        QTest::newRow("garbage") << QByteArray("\x00\x00\x00\x08\x00C\x00o\xff\xff", 10)
                                 << QStringList() << QStringList() << false;
    }
    void damaged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, config);
        QFETCH(bool, intact);
        Reading r;
        // The return value is checked along with what was delivered, since a failed reading may
        // still have made valid callbacks earlier.
        QCOMPARE(readAll(bytes, r), intact);
        QCOMPARE(r.sink.calls, calls);
        QCOMPARE(r.config, config);
    }
};

// The moc output included below defines the meta-object of a class declared in this source file,
// so it has to come after the class.
TV_TEST_CLASS(TestUploadSections)
#include "tst_uploadsections.moc"
