// The serial port protocol rules: format words both ways, defaults and the range checks
// made at Confirm.
#include "portprotocolrules.h"
#include "testregistry.h"

#include <QTest>

using namespace portproto;

// The Shown structs hold what the user sees, list indexes and texts; the records hold the packed
// format word and plain numbers. The conversions are tested in both directions, the range checks
// on the shown texts, before conversion.
class TestPortProtocolRules : public QObject
{
    Q_OBJECT
private slots:
    void modbusWord_data()
    {
        QTest::addColumn<int>("hw");
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("parity");
        QTest::addColumn<int>("stop");
        QTest::addColumn<int>("word");
        // The words in these rows fit 0x6000 + hw * 0x800 + role * 0x80 + (baud + 1) * 0x10 + stop
        // * 8 + parity * 2 + 1. The last row gives 0x6000 + 0x800 + 0x80 + 0x60 + 0 + 4 + 1 =
        // 0x68E5.
        QTest::newRow("slave 19200 odd one stop RS232") << 0 << 0 << 2 << 1 << 0 << 0x6033;
        QTest::newRow("the same as master") << 0 << 1 << 2 << 1 << 0 << 0x60B3;
        QTest::newRow("default RS485") << 1 << 0 << 1 << 0 << 1 << 0x6829;
        QTest::newRow("default RS232") << 0 << 0 << 1 << 0 << 1 << 0x6029;
        QTest::newRow("115200 even master RS485") << 1 << 1 << 5 << 2 << 0 << 0x68E5;
    }
    void modbusWord()
    {
        QFETCH(int, hw);
        QFETCH(int, role);
        QFETCH(int, baud);
        QFETCH(int, parity);
        QFETCH(int, stop);
        QFETCH(int, word);
        ModbusShown s;
        s.hwType = hw;
        s.role = role;
        s.baud = baud;
        s.parity = parity;
        s.stopBits = stop;
        s.station = "12";
        s.timeout = "";
        s.delay = "40";
        s.retries = "5";
        const ModbusComConfig c = modbusRecord(s);
        QCOMPARE(c.format, word);
        QCOMPARE(c.station, 12);
        QCOMPARE(c.timeoutMs, 0); // an empty field stores 0
        QCOMPARE(c.frameDelayMs, 40);
        QCOMPARE(c.retries, 5);
        const ModbusShown back = modbusShown(c);
        QCOMPARE(back.hwType, hw);
        QCOMPARE(back.role, role);
        QCOMPARE(back.baud, baud);
        QCOMPARE(back.parity, parity);
        QCOMPARE(back.stopBits, stop);
        QCOMPARE(back.station, QString("12"));
        // Compares the records, not the shown texts: an empty timeout and a timeout of 0 are the
        // same record.
        QCOMPARE(modbusRecord(back), c);
    }

    void freePortWord_data()
    {
        QTest::addColumn<int>("hw");
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<int>("parity");
        QTest::addColumn<int>("stop");
        QTest::addColumn<int>("word");
        // The words in these rows fit 0x4000 + hw * 0x800 + (frame + 1) * 0x80 + (baud + 1) * 0x10
        // + stop * 8 + parity * 2 + dataBits. This one is 0x4000 + 0x800 + 0x180 + 0x20 + 8 + 4 +
        // 0 = 0x49AC.
        QTest::newRow("9600 7 bits even two stops Data+Tail RS485")
            << 1 << 2 << 1 << 0 << 2 << 1 << 0x49AC;
        QTest::newRow("default RS485") << 1 << 0 << 1 << 1 << 0 << 1 << 0x48A9;
        QTest::newRow("default RS232") << 0 << 0 << 1 << 1 << 0 << 1 << 0x40A9;
        QTest::newRow("last frame format 38400") << 0 << 11 << 3 << 1 << 1 << 0 << 0x4643;
    }
    void freePortWord()
    {
        QFETCH(int, hw);
        QFETCH(int, frame);
        QFETCH(int, baud);
        QFETCH(int, dataBits);
        QFETCH(int, parity);
        QFETCH(int, stop);
        QFETCH(int, word);
        FreePortShown s;
        s.hwType = hw;
        s.frameFormat = frame;
        s.baud = baud;
        s.dataBits = dataBits;
        s.parity = parity;
        s.stopBits = stop;
        s.timeout = "25";
        // Four header bytes, then four tail bytes, in hex with or without a leading zero. "02" and
        // "0A" pack to 0x0A02, "d" and the empty field to 0x000D, "1" and "2" to 0x0201.
        s.bytes = {"02", "0A", "d", "", "FF", "0", "1", "2"};
        const RS2ComConfig c = freePortRecord(s);
        QCOMPARE(c.format, word);
        QCOMPARE(c.timeout10ms, 25);
        QCOMPARE(c.header12, 0x0A02); // the odd-numbered byte low
        QCOMPARE(c.header34, 0x000D);
        QCOMPARE(c.tail12, 0x00FF);
        QCOMPARE(c.tail34, 0x0201);
        const FreePortShown back = freePortShown(c);
        QCOMPARE(back.frameFormat, frame);
        QCOMPARE(back.dataBits, dataBits);
        QCOMPARE(back.hwType, hw);
        // Bytes come back in lower-case hex without a leading zero.
        QCOMPARE(back.bytes[1], QString("a"));
        QCOMPARE(back.bytes[2], QString("d"));
        // The texts may change on the way, "0A" comes back as "a", but the record built from them
        // must not.
        QCOMPARE(freePortRecord(back), c);
    }

    void frameFormatsCarry()
    {
        const QStringList formats = frameFormats();
        QCOMPARE(formats.size(), kFrameFormatCount);
        // The two predicates take an index into this list, so they have to agree with the names. A
        // format added or moved in the list needs both functions kept in step.
        for (int i = 0; i < formats.size(); ++i) {
            QCOMPARE(frameHasHeader(i), formats.at(i).contains("Header"));
            QCOMPARE(frameHasTail(i), formats.at(i).contains("Tail"));
        }
    }

    void defaults()
    {
        // 0x6829 is 0x6029 with the RS485 bit 0x800 added. It becomes the default when the second
        // argument is true, and for the first argument 2 even when it is false.
        QCOMPARE(defaultModbus(0, false).format, 0x6029);
        QCOMPARE(defaultModbus(0, true).format, 0x6829);
        QCOMPARE(defaultModbus(2, false).format, 0x6829);
        QCOMPARE(defaultModbus(1, false).retries, 3);
        QCOMPARE(defaultFreePort(0, false).format, 0x40A9);
        QCOMPARE(defaultFreePort(1, false).format, 0x48A9);
        QCOMPARE(defaultFreePort(0, true).timeout10ms, 10);
    }

    void modbusRanges_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QStringList>("fields"); // station, timeout, delay, retries
        QTest::addColumn<int>("bad");
        // The expected value is the index of the first bad field in the order station, timeout,
        // delay, retries, or -1. A slave is checked for its station alone, so "x" passes in the
        // other three.
        QTest::newRow("slave fits") << 0 << QStringList{"247", "x", "x", "x"} << -1;
        QTest::newRow("station 999") << 0 << QStringList{"999", "0", "0", "3"} << 0;
        QTest::newRow("station 0") << 0 << QStringList{"0", "0", "0", "3"} << 0;
        QTest::newRow("station empty") << 0 << QStringList{"", "0", "0", "3"} << 0;
        // For a master the station is not checked: 999 passes here and fails for the slave in the
        // next-but-two row above.
        QTest::newRow("master fits") << 1 << QStringList{"999", "32767", "3000", "20"} << -1;
        QTest::newRow("timeout 40000") << 1 << QStringList{"1", "40000", "0", "3"} << 1;
        QTest::newRow("delay 3001") << 1 << QStringList{"1", "0", "3001", "3"} << 2;
        QTest::newRow("retries 25") << 1 << QStringList{"1", "0", "0", "25"} << 3;
    }
    void modbusRanges()
    {
        QFETCH(int, role);
        QFETCH(QStringList, fields);
        QFETCH(int, bad);
        ModbusShown s;
        s.role = role;
        s.station = fields.at(0);
        s.timeout = fields.at(1);
        s.delay = fields.at(2);
        s.retries = fields.at(3);
        QCOMPARE(firstBadModbusField(s), bad);
    }

    void freePortRanges_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("timeout");
        QTest::addColumn<QStringList>("bytes");
        // 0 means the timeout and 1 to 8 the header and tail bytes, so an empty bytes[1] gives 2
        // and an empty bytes[6] gives 7. -1 means that nothing is wrong.
        QTest::addColumn<int>("bad");
        const QStringList zeros{"0", "0", "0", "0", "0", "0", "0", "0"};
        QTest::newRow("fits") << 0 << "10" << zeros << -1;
        QTest::newRow("timeout 0") << 0 << "0" << zeros << 0;
        QTest::newRow("timeout 300") << 0 << "300" << zeros << 0;
        // Frame format 2 is Data+Tail, as in freePortWord_data, so the empty first header byte is
        // passed over.
        QTest::newRow("unused header not checked")
            << 2 << "10" << QStringList{"", "0", "0", "0", "0", "0", "0", "0"} << -1;
        QTest::newRow("empty header used")
            << 6 << "10" << QStringList{"1", "", "0", "0", "0", "0", "0", "0"} << 2;
        QTest::newRow("empty tail used")
            << 8 << "10" << QStringList{"1", "2", "3", "4", "5", "6", "", "0"} << 7;
    }
    void freePortRanges()
    {
        QFETCH(int, frame);
        QFETCH(QString, timeout);
        QFETCH(QStringList, bytes);
        QFETCH(int, bad);
        FreePortShown s;
        s.timeout = timeout;
        for (int i = 0; i < kHeaderTailBytes; ++i)
            s.bytes[size_t(i)] = bytes.at(i);
        QCOMPARE(firstBadFreePortField(s, frame), bad);
    }
};
TV_TEST_CLASS(TestPortProtocolRules)

#include "tst_portprotocolrules.moc"
