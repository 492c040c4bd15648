// Communication parameters of a project: defaults, and the "COM Config" and
// "EthernetConfig" files with their version rules.
#include "elementfile.h"
#include "linktest.h"
#include "plc.h"
#include "temphome.h"
#include "testregistry.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <QTest>

using linktest::PlcScope;

namespace {

// Each field gets its own text, so a field that is dropped or swapped on the way through the file
// shows up in a comparison. rtuRow("a") yields "a-0", "a-1" and so on up to FieldCount - 1.
ModbusRtuItem rtuRow(const QString &seed)
{
    ModbusRtuItem item;
    for (int i = 0; i < ModbusRtuItem::FieldCount; ++i)
        item.fields[i] = QStringLiteral("%1-%2").arg(seed).arg(i);
    return item;
}

ModbusInfo tcpRow(const QString &seed)
{
    ModbusInfo info;
    int i = 0;
    // fieldRefs() hands out pointers into info, so writing through them fills the row itself.
    // tcpRow("p2") yields "p2.0", "p2.1" and so on.
    for (QString *f : info.fieldRefs())
        *f = QStringLiteral("%1.%2").arg(seed).arg(i++);
    return info;
}

// Fills every setting of the object with values unlike the defaults.
void fillAll(PLC *plc)
{
    // COM0 gets Modbus settings and COM1 RS2 settings. Structures not named here, such as the COM1
    // Modbus table, keep what the object already holds, and snapshot() still compares them.
    plc->setCom0ProtocolType(ComModbusMaster);
    plc->setCom0ModbusConfig({0x6829, 17, 500, 20, 5});
    plc->setCom0ModbusRtuList({rtuRow("a"), rtuRow("b")});
    plc->setCom1ProtocolType(ComRS2Freeport);
    plc->setCom1RS2Config({0x48A8, 25, 0x0102, 0x0304, 0x0506, 0x0708});
    // COM2 holds a table although its protocol is ComNoProtocol. roundTrip() expects the table
    // back, so the file has to carry it whatever protocol is selected.
    plc->setCom2ProtocolType(ComNoProtocol);
    plc->setCom2ModbusRtuList({rtuRow("c")});
    plc->setIPAddress1({"10.0.0.5", "255.255.0.0", "10.0.0.1"});
    plc->setIPAddress2({"10.1.0.5", "255.255.255.0", "10.1.0.1"});
    // Port 1 has two rows and port 2 has one, with different numbers on each, so mixed up ports or
    // a wrong row count cannot compare equal.
    plc->setProtocolConnections1({1, 2, 3, 4}, {tcpRow("p1a"), tcpRow("p1b")});
    plc->setProtocolConnections2({5, 6, 7, 8}, {tcpRow("p2")});
    plc->setDownloadPassword(1, QStringLiteral("secret"));
    plc->setDownloadPasswordSecond(QStringLiteral("second"));
}

// Every value the files carry, as one comparable text per item.
QStringList snapshot(const PLC *plc)
{
    // The order of the items is fixed, because roundTrip() picks some out by position: 0 to 3 are
    // COM0, 4 to 7 COM1, 8 to 11 COM2, 12 and 13 the addresses of ports 1 and 2, 14 and 15 their
    // connections, 16 to 18 the download passwords. An item inserted earlier shifts the later
    // positions.
    QStringList s;
    // The numbers print in decimal, so a format of 0x6829 appears as 26665 in a failed comparison.
    const auto modbus = [](const ModbusComConfig &c) {
        return QStringLiteral("%1/%2/%3/%4/%5")
            .arg(c.format)
            .arg(c.station)
            .arg(c.timeoutMs)
            .arg(c.frameDelayMs)
            .arg(c.retries);
    };
    const auto rs2 = [](const RS2ComConfig &c) {
        return QStringLiteral("%1/%2/%3/%4/%5/%6")
            .arg(c.format)
            .arg(c.timeout10ms)
            .arg(c.header12)
            .arg(c.header34)
            .arg(c.tail12)
            .arg(c.tail34);
    };
    // All rows are flattened into one text without a mark between them. A missing row still shows,
    // since the text is then FieldCount entries shorter; an empty table gives an empty text.
    const auto rtu = [](const QList<ModbusRtuItem> &rows) {
        QStringList t;
        for (const ModbusRtuItem &r : rows)
            for (const QString &f : r.fields)
                t << f;
        return t.join('|');
    };
    // The four numbers come first, so the item has content even when the table is empty.
    const auto tcp = [](const ProtocolConnections &c, const QList<ModbusInfo> &rows) {
        QStringList t{QStringLiteral("%1/%2/%3/%4")
                          .arg(c.master)
                          .arg(c.slave)
                          .arg(c.monitor)
                          .arg(c.freeport)};
        for (const ModbusInfo &r : rows)
            for (const QString *f : r.fieldRefs())
                t << *f;
        return t.join('|');
    };
    // One list serves all three COM ports in turn. Each item shows a single port's rows only if
    // the getter replaces the content of the list instead of appending to it.
    QList<ModbusRtuItem> rows;
    s << QString::number(plc->getCom0ProtocolType()) << modbus(plc->getCom0ModbusConfig())
      << rs2(plc->getCom0RS2Config());
    plc->getCom0ModbusRtuList(rows);
    s << rtu(rows);
    s << QString::number(plc->getCom1ProtocolType()) << modbus(plc->getCom1ModbusConfig())
      << rs2(plc->getCom1RS2Config());
    plc->getCom1ModbusRtuList(rows);
    s << rtu(rows);
    s << QString::number(plc->getCom2ProtocolType()) << modbus(plc->getCom2ModbusConfig())
      << rs2(plc->getCom2RS2Config());
    plc->getCom2ModbusRtuList(rows);
    s << rtu(rows);
    QStringList ip;
    plc->getIPAddress1(ip);
    s << ip.join(',');
    plc->getIPAddress2(ip);
    s << ip.join(',');
    ProtocolConnections c;
    QList<ModbusInfo> table;
    plc->getProtocolConnections1(c, table);
    s << tcp(c, table);
    plc->getProtocolConnections2(c, table);
    s << tcp(c, table);
    int mode = 0;
    QString pw;
    plc->getDownloadPassword(mode, pw);
    s << QString::number(mode) << pw << plc->getDownloadPasswordSecond();
    return s;
}

QString comConfigPath(const QString &folder)
{
    // The name has to match the one saveCommConfig() writes, because saveAndEdit() opens this path
    // right after saving.
    return QDir(folder).filePath(QStringLiteral("COM Config.syc"));
}

// Saves the object's settings, then edits the saved file's bytes.
bool saveAndEdit(PLC *plc, const QString &folder, const std::function<void(QByteArray &)> &edit)
{
    if (!plc->saveCommConfig(folder, QString()))
        return false;
    QFile file(comConfigPath(folder));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    // The same QFile is opened again for writing, and open() fails on a device that is still open.
    file.close();
    edit(bytes);
    // WriteOnly on its own truncates the file, so when the edit shortens the bytes, no old tail
    // stays behind them.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write counts as failure. The QFile destructor flushes and closes the file on return,
    // before the caller loads it.
    return file.write(bytes) == bytes.size();
}

} // namespace

// Each test builds its own PlcScope, so no settings pass from one test to the next. The file tests
// share a pattern: fill the object, save, go back to defaults in the same or a new object, load,
// and compare. Without the step back to defaults, a load that reads nothing would go unnoticed.
class TestCommParameters : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        for (const QString model : {"RZ15", "RZ60", "RZ30", "NONE"}) {
            PlcScope scope(QStringLiteral("/nonexistent"), model);
            const PLC *plc = scope.plc();
            // Among these values only the COM0 Modbus format depends on the model: 0x6829 for RZ15
            // and RZ60, 0x6029 for the other two. The two formats differ in the single bit 0x0800,
            // as do the RS2 defaults 0x40A9 of COM0 and 0x48A9 of COM2.
            const bool rs485 = model == "RZ15" || model == "RZ60";
            QCOMPARE(plc->getCom0ModbusConfig().format, rs485 ? 0x6829 : 0x6029);
            QCOMPARE(plc->getCom1ModbusConfig().format, 0x6829);
            QCOMPARE(plc->getCom2ModbusConfig().format, 0x6829);
            QCOMPARE(plc->getCom0RS2Config().format, 0x40A9);
            QCOMPARE(plc->getCom2RS2Config().format, 0x48A9);
            QCOMPARE(plc->getCom1ProtocolType(), int(ComNoProtocol));
            QStringList ip;
            plc->getIPAddress1(ip);
            QCOMPARE(ip, QStringList({"192.168.1.1", "255.255.255.0", "192.168.1.1"}));
            plc->getIPAddress2(ip);
            QCOMPARE(ip, QStringList({"192.168.1.2", "255.255.255.0", "192.168.1.1"}));
            ProtocolConnections c;
            QList<ModbusInfo> t;
            plc->getProtocolConnections1(c, t);
            QVERIFY(c == ProtocolConnections({0, 4, 3, 0}));
        }
    }

    void resetsAndSystemParameter()
    {
        PlcScope scope(QStringLiteral("/nonexistent"), QStringLiteral("RZ30"));
        PLC *plc = scope.plc();
        // All three ports start from the same changed values, so the checks after each reset tell
        // which ports it touched and which it left alone.
        const RS2ComConfig changed{1, 2, 3, 4, 5, 6};
        plc->setCom0RS2Config(changed);
        plc->setCom1RS2Config(changed);
        plc->setCom2RS2Config(changed);
        // The argument is not a port index: 2 resets COM1 alone, and 5 resets COM0 and COM2. Both
        // calls fit a bit mask with bit 0 for COM0, so 5 = 1 + 4 selects the first and third port.
        plc->resetRS2Config(2);
        QVERIFY(plc->getCom0RS2Config() == changed);
        QVERIFY(plc->getCom1RS2Config() == RS2ComConfig({0x48A9, 10, 0, 0, 0, 0}));
        QVERIFY(plc->getCom2RS2Config() == changed);
        plc->resetRS2Config(5);
        QVERIFY(plc->getCom0RS2Config() == RS2ComConfig({0x40A9, 10, 0, 0, 0, 0}));
        QVERIFY(plc->getCom2RS2Config() == RS2ComConfig({0x48A9, 10, 0, 0, 0, 0}));

        SystemParameter sp;
        sp.capacity = 8000;
        sp.chunkCount = 1;
        sp.commentPoints = 2;
        sp.programSteps = 3;
        sp.runInput = QStringLiteral("run input");
        plc->setSystemParameter(sp);
        fillAll(plc);
        // Going back to defaults covers the communication settings but must leave the system
        // parameter as it was set. The COM0 protocol check at the end proves that the reset really
        // took place, since fillAll() had set ComModbusMaster.
        plc->initDefaultParameters();
        SystemParameter back;
        plc->getSystemParameter(back);
        QVERIFY(back == sp);
        QCOMPARE(back.capacity, 8000);
        QCOMPARE(plc->getCom0ProtocolType(), int(ComNoProtocol));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("password");
        QTest::newRow("RZ30") << "RZ30"
                              << "";
        QTest::newRow("RZ30 with project password") << "RZ30"
                                                    << "scrambled-pw";
        QTest::newRow("RZ60 two ports") << "RZ60"
                                        << "";
    }
    void roundTrip()
    {
        QFETCH(QString, model);
        QFETCH(QString, password);
        tvtest::TempHome home;
        const QString folder = home.root();
        QStringList defaults;
        {
            // The defaults come from a separate object of the same model, because the COM0 Modbus
            // default differs between models.
            PlcScope fresh(QStringLiteral("/nonexistent"), model);
            defaults = snapshot(fresh.plc());
        }
        PlcScope scope(QStringLiteral("/nonexistent"), model);
        PLC *plc = scope.plc();
        fillAll(plc);
        const QStringList saved = snapshot(plc);
        QVERIFY(plc->saveCommConfig(folder, password));
        plc->initDefaultParameters();
        // Guards the test itself: if the reset changed nothing, the comparison after loading would
        // pass even when the load reads nothing.
        QVERIFY(snapshot(plc) != saved);
        QVERIFY(plc->loadCommConfig(folder, password, QStringLiteral("1.0.6000")));
        QStringList expected = saved;
        // Positions 13 and 15 of snapshot() are port 2's address and its connections. For RZ30 the
        // load leaves them at the defaults set just before, while port 1 at 12 and 14 must come
        // back as saved.
        if (model != "RZ60") {
            // Port 2 is not part of the file of a single-port model.
            expected[13] = defaults[13];
            expected[15] = defaults[15];
        }
        QCOMPARE(snapshot(scope.plc()), expected);
    }

    void wrongPasswordChangesNothing()
    {
        tvtest::TempHome home;
        PlcScope scope(QStringLiteral("/nonexistent"), QStringLiteral("RZ30"));
        PLC *plc = scope.plc();
        fillAll(plc);
        QVERIFY(plc->saveCommConfig(home.root(), QStringLiteral("pw-a")));
        plc->initDefaultParameters();
        // The object holds defaults at this point and the file holds the fillAll() values, so
        // anything taken over from the file before the refusal would show as a difference.
        const QStringList before = snapshot(plc);
        QVERIFY(
            !plc->loadCommConfig(home.root(), QStringLiteral("pw-b"), QStringLiteral("1.0.6000")));
        QVERIFY(!plc->loadCommConfig(home.root() + QStringLiteral("/missing"), QString(),
                                     QStringLiteral("1.0.6000")));
        QCOMPARE(snapshot(plc), before);
    }

    void versionRules_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("fromEthernetConfig");
        // Two-part versions compare as decimals: 1.53 is older than 1.6, although 53 is greater
        // than 6. Three-part versions have a limit of their own between 1.0.5000 and 1.0.5216, so
        // 1.0.5216 counts as new while 1.4 counts as old. A suffix such as "_special" does not
        // change the outcome.
        QTest::newRow("1.53") << "RZ30"
                              << "1.53" << true;
        QTest::newRow("1.4") << "RZ30"
                             << "1.4" << true;
        QTest::newRow("1.53_special") << "RZ30"
                                      << "1.53_special" << true;
        QTest::newRow("1.0.5000") << "RZ30"
                                  << "1.0.5000" << true;
        QTest::newRow("1.6") << "RZ30"
                             << "1.6" << false;
        QTest::newRow("1.0.5216") << "RZ30"
                                  << "1.0.5216" << false;
        QTest::newRow("2.0") << "RZ30"
                             << "2.0" << false;
        QTest::newRow("RZ60 ignores the version") << "RZ60"
                                                  << "1.53" << false;
    }
    void versionRules()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(bool, fromEthernetConfig);
        tvtest::TempHome home;
        PlcScope scope(QStringLiteral("/nonexistent"), model);
        PLC *plc = scope.plc();
        fillAll(plc);
        // Both files lie in the same folder with different port 1 values, so the values found
        // after loading tell which file was used.
        QVERIFY(plc->saveCommConfig(home.root(), QString()));
        // The older file holds other port 1 settings.
        QVERIFY(elementfile::writeFile(
            QDir(home.root()).filePath(QStringLiteral("EthernetConfig.syc")),
            elementfile::Kind::ParameterSection, QString(), [](QDataStream &out) {
                // The layout is a tag followed by its values: three address texts, then a row
                // count and that many rows, then the protocol numbers. The count of 1 has to match
                // the single row written below.
                out << QStringLiteral("Ip Address") << QStringLiteral("172.16.0.9")
                    << QStringLiteral("255.255.0.0") << QStringLiteral("172.16.0.1")
                    << QStringLiteral("ModbusTcp Config") << qint32(1);
                // The row needs a name, because fieldRefs() returns pointers into it. Called on a
                // temporary, they would dangle once the loop begins.
                const ModbusInfo row = tcpRow("old");
                for (const QString *f : row.fieldRefs())
                    out << *f;
                // This section holds three numbers, not four. The check below therefore expects
                // {9, 8, 7, 0}, with 0 in the last place.
                out << QStringLiteral("Number of protocol") << qint32(9) << qint32(8) << qint32(7);
            }));
        plc->initDefaultParameters();
        QVERIFY(plc->loadCommConfig(home.root(), QString(), version));
        QStringList ip;
        plc->getIPAddress1(ip);
        ProtocolConnections c;
        QList<ModbusInfo> table;
        plc->getProtocolConnections1(c, table);
        if (fromEthernetConfig) {
            QCOMPARE(ip, QStringList({"172.16.0.9", "255.255.0.0", "172.16.0.1"}));
            QVERIFY(c == ProtocolConnections({9, 8, 7, 0}));
            QCOMPARE(table, QList<ModbusInfo>{tcpRow("old")});
            // The start value of -1 shows whether the getter wrote anything. COM Config holds mode
            // 1 in the same folder, so a 0 also proves that its password section was not used.
            int mode = -1;
            QString pw;
            plc->getDownloadPassword(mode, pw);
            QCOMPARE(mode, 0); // later sections are not read
        } else {
            QCOMPARE(ip, QStringList({"10.0.0.5", "255.255.0.0", "10.0.0.1"}));
            QVERIFY(c == ProtocolConnections({1, 2, 3, 4}));
        }
    }

    // A file written before the project took a model with another number of Ethernet
    // ports reads to its end: the file's own sections decide, not the model.
    void otherPortCountReadsWhole_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("reader");
        QTest::newRow("RZ60 file read as RZ30") << "RZ60"
                                                << "RZ30";
        QTest::newRow("RZ60 file read as RZ50") << "RZ60"
                                                << "RZ50";
        QTest::newRow("RZ50 file read as RZ60") << "RZ50"
                                                << "RZ60";
    }
    void otherPortCountReadsWhole()
    {
        QFETCH(QString, writer);
        QFETCH(QString, reader);
        tvtest::TempHome home;
        {
            // The writing object is gone before the reading one is created, so the values checked
            // below can come only from the file or from the reader's defaults.
            PlcScope from(QStringLiteral("/nonexistent"), writer);
            fillAll(from.plc());
            QVERIFY(from.plc()->saveCommConfig(home.root(), QString()));
        }
        PlcScope scope(QStringLiteral("/nonexistent"), reader);
        PLC *plc = scope.plc();
        QVERIFY(plc->loadCommConfig(home.root(), QString(), QStringLiteral("1.0.6000")));
        QStringList ip;
        plc->getIPAddress1(ip);
        QCOMPARE(ip, QStringList({"10.0.0.5", "255.255.0.0", "10.0.0.1"}));
        ProtocolConnections c;
        QList<ModbusInfo> table;
        plc->getProtocolConnections1(c, table);
        QVERIFY(c == ProtocolConnections({1, 2, 3, 4}));
        QCOMPARE(table, QList<ModbusInfo>({tcpRow("p1a"), tcpRow("p1b")}));
        int mode = -1;
        QString pw;
        plc->getDownloadPassword(mode, pw);
        QCOMPARE(mode, 1);
        QCOMPARE(pw, QStringLiteral("secret"));
        QCOMPARE(plc->getDownloadPasswordSecond(), QStringLiteral("second"));
        plc->getIPAddress2(ip);
        plc->getProtocolConnections2(c, table);
        if (writer == "RZ60") {
            QCOMPARE(ip, QStringList({"10.1.0.5", "255.255.255.0", "10.1.0.1"}));
            QVERIFY(c == ProtocolConnections({5, 6, 7, 8}));
        } else {
            QCOMPARE(ip, QStringList({"192.168.1.2", "255.255.255.0", "192.168.1.1"}));
            QVERIFY(c == ProtocolConnections({0, 4, 3, 0}));
        }
        // Written again for the new model, the file reads back to the same values (a
        // model with one port keeps port 2 out of its file).
        const QStringList read = snapshot(plc);
        QVERIFY(plc->saveCommConfig(home.root(), QString()));
        QVERIFY(plc->loadCommConfig(home.root(), QString(), QStringLiteral("1.0.6000")));
        QCOMPARE(snapshot(plc), read);
    }

    void com3BlockIsSkipped()
    {
        tvtest::TempHome home;
        PlcScope scope(QStringLiteral("/nonexistent"), QStringLiteral("RZ60"));
        PLC *plc = scope.plc();
        fillAll(plc);
        // Insert a COM3 block before the first Ethernet tag.
        QByteArray tag;
        {
            // Streaming the text gives the exact bytes to search for: a four-byte length, then two
            // bytes per character, so 4 + 2 * 21 = 46 bytes. As the match starts at the length,
            // the block goes in between two complete values and the stream stays aligned.
            QDataStream t(&tag, QIODevice::WriteOnly);
            t << QStringLiteral("Net Port 1 Ip Address");
        }
        QByteArray block;
        {
            QDataStream b(&block, QIODevice::WriteOnly);
            // The block has a tag with seven integers, then a table tag with a row count of 1 and
            // one row. The reader has to consume exactly this much to arrive at the Ethernet tag.
            b << QStringLiteral("COM3 Protocol") << qint32(2) << qint32(1) << qint32(2) << qint32(3)
              << qint32(4) << qint32(5) << qint32(6) << QStringLiteral("COM3 ModbusRTU")
              << qint32(1);
            for (const QString &f : rtuRow("com3").fields)
                b << f;
        }
        int at = -1;
        QVERIFY(saveAndEdit(plc, home.root(), [&](QByteArray &bytes) {
            at = bytes.indexOf(tag);
            bytes.insert(at, block);
        }));
        // indexOf() gives -1 when the tag is not found. Without this check the test could pass on
        // a file that never contained the block.
        QVERIFY(at > 0);
        const QStringList saved = snapshot(plc);
        plc->initDefaultParameters();
        QVERIFY(plc->loadCommConfig(home.root(), QString(), QStringLiteral("1.0.6000")));
        QCOMPARE(snapshot(plc), saved);
    }

    void damagedFileIsRefused_data()
    {
        // A positive value is the number of bytes kept from the start; a negative one is the
        // number cut from the end. So 60 keeps the first 60 bytes, and -120 keeps the size less
        // 120.
        QTest::addColumn<int>("keep");
        QTest::newRow("cut in the COM0 table") << 60;
        QTest::newRow("cut in the Ethernet table") << -120;
        QTest::newRow("header only") << 4;
    }
    void damagedFileIsRefused()
    {
        QFETCH(int, keep);
        tvtest::TempHome home;
        PlcScope scope(QStringLiteral("/nonexistent"), QStringLiteral("RZ30"));
        PLC *plc = scope.plc();
        fillAll(plc);
        QVERIFY(saveAndEdit(plc, home.root(), [keep](QByteArray &bytes) {
            bytes.truncate(keep > 0 ? keep : bytes.size() + keep);
        }));
        plc->initDefaultParameters();
        QVERIFY(!plc->loadCommConfig(home.root(), QString(), QStringLiteral("1.0.6000")));
        // No table is left half read.
        QList<ModbusRtuItem> rows;
        plc->getCom0ModbusRtuList(rows);
        // A refused load may still have taken over sections read before the cut, unlike a load
        // with a wrong password. fillAll() saved two rows in each table, so a size of 1 would mean
        // that a partly read table was stored.
        QVERIFY(rows.isEmpty() || rows.size() == 2);
        ProtocolConnections c;
        QList<ModbusInfo> table;
        plc->getProtocolConnections1(c, table);
        QVERIFY(table.isEmpty() || table.size() == 2);
    }
};

TV_TEST_CLASS(TestCommParameters)
#include "tst_parameters.moc"
