// Module records: packing the settings rows of each module type into the controller's
// bytes and unpacking them again; the settings store and its bound widgets.
#include "modextfixture.h"

#include "moduleconfig.h"
#include "modulepages.h"
#include "modulestore.h"

#include "testregistry.h"

#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using qv::extension::md_cfg_t;
using Settings = QMap<QString, QString>;

// Lets the map be a column of the test tables. The alias is needed because the comma in
// QMap<QString, QString> would split the macro's argument.
Q_DECLARE_METATYPE(Settings)

namespace {

// Records what unpacking writes, in order.
class RecordingVisitor : public qv::extension::INKVVisitor
{
public:
    // A key written twice stands here twice, while rows holds its last value.
    QStringList keys;
    Settings rows;
    bool has(QString key) override { return rows.contains(key); }
    // Leaves value alone when the key is missing, the same rule visitorStoresVerbatim checks for
    // the stored settings.
    bool get(QString key, QString &value) override
    {
        if (!rows.contains(key))
            return false;
        value = rows.value(key);
        return true;
    }
    void set(QString key, QString value) override
    {
        keys << key;
        rows.insert(key, value);
    }
};

// The ids are hexadecimal text that packModule turns into the record's type code. "zz" is no
// number on purpose: the 4TM4PT row of pack_data expects code 0 for it.
QList<qv::extension::ModuleInfo> definitions()
{
    return {{"QV90-16DI", {{"id", "0A10"}}},   {"QV90-16DO", {{"id", "0A11"}}},
            {"QV90-8DI8DO", {{"id", "0A12"}}}, {"QV90-8AD", {{"id", "0A20"}}},
            {"QV90-8DA", {{"id", "0A21"}}},    {"QV90-4AD4DA", {{"id", "0A22"}}},
            {"QV90-4TM4TC", {{"id", "0A30"}}}, {"QV90-4TM4PT", {{"id", "zz"}}}};
}

// Copies cfg_len bytes and not the whole array, so the comparison in pack also checks the length.
QByteArray bytesOf(const md_cfg_t &r)
{
    return QByteArray(reinterpret_cast<const char *>(r.cfg), r.cfg_len);
}

// A length of -1 takes the size of bytes. A smaller length still copies all the bytes, which lets
// a test put data behind the stated end and see that it is ignored. bytes must fit into cfg, which
// holds 256.
md_cfg_t record(const QByteArray &bytes, int length = -1)
{
    md_cfg_t r;
    r.cfg_len = quint16(length < 0 ? bytes.size() : length);
    memcpy(r.cfg, bytes.constData(), size_t(bytes.size()));
    return r;
}

// Builds the key of a temperature channel setting: tc(1, "adjust") gives
// "basicSettings.channel_1_adjust". The TC and PT modules share this form.
QString tc(int c, const char *s)
{
    return QStringLiteral("basicSettings.channel_%1_%2").arg(c).arg(s);
}

} // namespace

class TestModuleRecords : public QObject
{
    Q_OBJECT
private slots:
    void pack_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("bytes");

        Settings filters;
        // Points are numbered in octal, so 8 and 9 don't exist and X10 follows X7.
        for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17})
            filters.insert(QStringLiteral("basicSettings.input.X%1.filter_time").arg(n), "10");
        QTest::newRow("16DI filters 10")
            << "QV90-16DI" << filters << 0x0A10 << QByteArray(16, '\x0A');
        // Each point keeps its own filter time: X10-X17 fill the second eight bytes.
        Settings distinct;
        QByteArray distinctBytes;
        for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17}) {
            distinct.insert(QStringLiteral("basicSettings.input.X%1.filter_time").arg(n),
                            QString::number(n + 1));
            // The value comes from the point's number, not its position: X7 gives 8 and X10, the
            // next byte, gives 11.
            distinctBytes.append(char(n + 1));
        }
        QTest::newRow("16DI filters per point")
            << "QV90-16DI" << distinct << 0x0A10 << distinctBytes;
        // Eight filter bytes come first, then a byte of output values and a byte of output modes,
        // one bit per point. 300 is 0x12C and keeps its low byte 2C. Y0 and Y7 are "set", giving
        // modes 0x81, and Y0 alone is "on", giving values 0x01. "ON" in capitals does not count.
        QTest::newRow("8DI8DO outputs 0 and 7")
            << "QV90-8DI8DO" << Settings{{"basicSettings.output.Y0.mode", "set"},
                                         {"basicSettings.output.Y0.value", "on"},
                                         {"basicSettings.output.Y7.mode", "set"},
                                         {"basicSettings.output.Y7.value", "off"},
                                         {"basicSettings.output.Y1.value", "ON"},
                                         {"basicSettings.input.X3.filter_time", "300"}}
            << 0x0A12 << QByteArray("\0\0\0\x2C\0\0\0\0\x01\x81", 10);
        // A channel takes four bytes: mode, filter, then the offset as a signed 16-bit number, low
        // byte first. So -5 is FB FF in bytes 2 and 3, and the filter "x", which is no number,
        // leaves byte 5 at 0.
        Settings analog{{"basicSettings.input.channel.0.offset", "-5"},
                        {"basicSettings.input.channel.0.input_mode", "7"},
                        {"basicSettings.input.channel.1.filter_parameters", "x"}};
        QByteArray ad(32, '\0');
        ad[0] = 7;
        ad[2] = char(0xFB);
        ad[3] = char(0xFF);
        QTest::newRow("8AD offset -5") << "QV90-8AD" << analog << 0x0A20 << ad;
        QByteArray da(32, '\0');
        // Output channels have four bytes too: mode, status code, then the preset value, low byte
        // first. Channel 4 gives 4, 1, 104, 0.
        for (int c = 0; c < 8; ++c) {
            da[4 * c] = char(c);
            da[4 * c + 1] = char(c % 3);
            da[4 * c + 2] = char(100 + c);
        }
        Settings outputs;
        // A name's index here is its code in the record: 0, 1 and 2.
        const char *const statuses[] = {"clear", "hold", "preset"};
        for (int c = 0; c < 8; ++c) {
            const QString base = QStringLiteral("basicSettings.output.channel.%1.").arg(c);
            outputs.insert(base + "output_mode", QString::number(c));
            outputs.insert(base + "output_status", statuses[c % 3]);
            outputs.insert(base + "preset_value", QString::number(100 + c));
        }
        QTest::newRow("8DA all eight channels") << "QV90-8DA" << outputs << 0x0A21 << da;
        // Outputs keep their channel number in the layout, so channel 4 starts at byte 16 and the
        // value of channel 7 lies at bytes 30 and 31, where 32767 is FF 7F. The setting for output
        // channel 0 names no output of this module and leaves no trace.
        QByteArray mixed(32, '\0');
        mixed[16] = 3;
        mixed[17] = 2;
        mixed[30] = char(0xFF);
        mixed[31] = char(0x7F);
        QTest::newRow("4AD4DA outputs numbered 4 to 7")
            << "QV90-4AD4DA"
            << Settings{{"basicSettings.output.channel.4.output_mode", "3"},
                        {"basicSettings.output.channel.4.output_status", "preset"},
                        {"basicSettings.output.channel.7.preset_value", "32767"},
                        {"basicSettings.output.channel.0.output_mode", "5"}}
            << 0x0A22 << mixed;
        // Four bytes per channel, two for the enable flag and two for the sensor code, low byte
        // first; N is code 6. Channels without settings are filled with FF and not 0, since 0 is
        // the code of a real sensor, J.
        QByteArray thermo(16, '\xFF');
        thermo[0] = 1;
        thermo[1] = 0;
        thermo[2] = 6;
        thermo[3] = 0;
        QTest::newRow("4TM4TC missing channels FF")
            << "QV90-4TM4TC"
            << Settings{{tc(0, "enable_channel"), "1"}, {tc(0, "sensor_type"), "N"}} << 0x0A30
            << thermo;
        // Three bytes per channel, so channel 1 starts at byte 3. The four switches give 0x0F,
        // with usecalibrate 3 ending as a single bit, and 255 ends as 127, the largest seven-bit
        // number. The record stays 72 bytes long although four channels fill twelve.
        QByteArray rtd(72, '\0');
        rtd[3] = char(0x0F);
        rtd[4] = 20;
        rtd[5] = 127;
        QTest::newRow("4TM4PT bits; bad id gives 0")
            << "QV90-4TM4PT"
            << Settings{{tc(1, "adjust"), "1"},         {tc(1, "sensor_type"), "PT1000"},
                        {tc(1, "enable_channel"), "1"}, {tc(1, "usecalibrate"), "3"},
                        {tc(1, "filter_time"), "20"},   {tc(1, "sampling_period"), "255"}}
            << 0 << rtd;
        // A type packModule doesn't know gives an empty record with code 0 and raises no error.
        QTest::newRow("unknown type all zero") << "QV90-X" << Settings{} << 0 << QByteArray();
    }
    void pack()
    {
        QFETCH(QString, type);
        QFETCH(Settings, settings);
        QFETCH(int, code);
        QFETCH(QByteArray, bytes);
        const md_cfg_t r = qv::extension::packModule(type, settings, definitions());
        QCOMPARE(int(r.type), code);
        // Hexadecimal text makes a differing byte readable in the failure message.
        QCOMPARE(bytesOf(r).toHex(), bytes.toHex());
        // Nothing past the written length.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(r.cfg) + r.cfg_len, 256 - r.cfg_len),
                 QByteArray(256 - r.cfg_len, '\0'));
    }

    void unpack_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("length");
        QTest::addColumn<Settings>("expected"); // a subset of the rows written
        // The number of all rows written. Together with the subset it catches rows that should not
        // be there.
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QString>("error");

        Settings filters;
        for (int n : {0, 7, 10, 17})
            filters.insert(QStringLiteral("basicSettings.input.X%1.filter_time").arg(n), "10");
        QTest::newRow("16DI") << "QV90-16DI" << QByteArray(16, '\x0A') << -1 << filters << 16
                              << QString();
        // The ninth byte belongs to X10, so it reads back as 9: here the position counts and not
        // the octal number.
        QByteArray perPoint;
        for (int i = 1; i <= 16; ++i)
            perPoint.append(char(i));
        QTest::newRow("16DI filters per point")
            << "QV90-16DI" << perPoint << -1
            << Settings{{"basicSettings.input.X0.filter_time", "1"},
                        {"basicSettings.input.X7.filter_time", "8"},
                        {"basicSettings.input.X10.filter_time", "9"},
                        {"basicSettings.input.X17.filter_time", "16"}}
            << 16 << QString();
        // The bytes go in pairs, values before modes, for Y0-Y7 and then Y10-Y17. FF in the second
        // byte makes the first eight outputs "set" with value "off"; the others are "keep".
        // Sixteen points with two rows each give 32.
        QTest::newRow("16DO 00 FF 00 00") << "QV90-16DO" << QByteArray("\x00\xFF\x00\x00", 4) << -1
                                          << Settings{{"basicSettings.output.Y0.mode", "set"},
                                                      {"basicSettings.output.Y7.value", "off"},
                                                      {"basicSettings.output.Y10.mode", "keep"},
                                                      {"basicSettings.output.Y17.value", "off"}}
                                          << 32 << QString();
        // Byte 5 is the filter of channel 1. It must come back as 200 and not -56, although the
        // offset beside it is signed. Eight channels with three rows each give 24.
        QByteArray ad(32, '\0');
        ad[2] = char(0xFB);
        ad[3] = char(0xFF);
        ad[5] = char(200);
        QTest::newRow("8AD offset FB FF")
            << "QV90-8AD" << ad << -1
            << Settings{{"basicSettings.input.channel.0.offset", "-5"},
                        {"basicSettings.input.channel.1.filter_parameters", "200"}}
            << 24 << QString();
        // Byte 1 is the status of channel 0 and byte 5 that of channel 1. Code 7 has no name and
        // falls back to "clear" without an error.
        QByteArray da(32, '\0');
        da[1] = 7;
        da[5] = 2;
        QTest::newRow("8DA status 7 is clear")
            << "QV90-8DA" << da << -1
            << Settings{{"basicSettings.output.channel.0.output_status", "clear"},
                        {"basicSettings.output.channel.1.output_status", "preset"}}
            << 24 << QString();
        // Exactly 32 bytes are accepted, as in the rows above. One byte less raises the error
        // before any row is written.
        QTest::newRow("8AD length 31") << "QV90-8AD" << QByteArray(31, '\0') << -1 << Settings{}
                                       << 0 << "expected cfg_len greater than 32";
        QTest::newRow("8DI8DO length 9") << "QV90-8DI8DO" << QByteArray(9, '\0') << -1 << Settings{}
                                         << 0 << "expected cfg_len greater than 10";
        // Length 6 covers one whole channel and half of the next, so one channel with two rows is
        // read. The second channel's bytes are present in the array but lie partly behind the
        // stated length. Length 3 covers no whole channel and gives no rows and no error.
        QByteArray thermo("\x01\x00\x06\x00", 4);
        thermo += QByteArray("\x00\x00\x01\x00", 4);
        QTest::newRow("TC length 6 one channel")
            << "QV90-4TM4TC" << thermo << 6
            << Settings{{tc(0, "enable_channel"), "1"}, {tc(0, "sensor_type"), "N"}} << 2
            << QString();
        QTest::newRow("TC length 3 none")
            << "QV90-4TM4TC" << thermo << 3 << Settings{} << 0 << QString();
        // Rows are written as the bytes are read, and what was written before an error stays: both
        // rows of channel 0 and the enable flag of channel 1 make three.
        QTest::newRow("TC sensor code 7")
            << "QV90-4TM4TC" << QByteArray("\x01\x00\x00\x00\x01\x00\x07\x00", 8) << -1
            << Settings{{tc(0, "sensor_type"), "J"}} << 3 << "get sensor_type for '7' failed.";
        // Channel 3 starts at byte 9. Its filter time is read from five bits, so FF gives 31, and
        // its sampling period from seven, giving 127. Four channels with six rows each give 24;
        // channel 0 is all zero and reads as PT100.
        QByteArray rtd(72, '\0');
        rtd[9] = char(0x0F);
        rtd[10] = char(0xFF);
        rtd[11] = char(0xFF);
        QTest::newRow("PT length 72 four channels")
            << "QV90-4TM4PT" << rtd << -1
            << Settings{{tc(3, "enable_channel"), "1"}, {tc(3, "sensor_type"), "PT1000"},
                        {tc(3, "filter_time"), "31"},   {tc(3, "sampling_period"), "127"},
                        {tc(3, "adjust"), "1"},         {tc(3, "usecalibrate"), "1"},
                        {tc(0, "sensor_type"), "PT100"}}
            << 24 << QString();
        // Seventeen bytes would hold five channels of three bytes, yet nothing is read: the stated
        // length decides how many channels exist, not the bytes they use.
        QTest::newRow("PT length 17 none")
            << "QV90-4TM4PT" << rtd << 17 << Settings{} << 0 << QString();
        // A record of the full 256 bytes still gives the module's four channels only.
        QTest::newRow("PT length 256 four channels")
            << "QV90-4TM4PT" << QByteArray(256, '\x04') << -1
            << Settings{{tc(3, "enable_channel"), "1"}} << 24 << QString();
    }
    void unpack()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, bytes);
        QFETCH(int, length);
        QFETCH(Settings, expected);
        QFETCH(int, rowCount);
        QFETCH(QString, error);
        RecordingVisitor v;
        QString raised;
        // The error text is kept rather than ending the test, so the rows written before the throw
        // can be checked as well.
        try {
            qv::extension::unpackModule(record(bytes, length), type, v);
        } catch (const std::exception &e) {
            raised = e.what();
        }
        QCOMPARE(raised, error);
        QCOMPARE(v.rows.size(), rowCount);
        // A missing key reads as an empty string, which differs from every expected value in the
        // table.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(v.rows.value(it.key()), it.value());
    }

    // What the pages store comes back unchanged through the controller's bytes.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("16DO") << "QV90-16DO";
        QTest::newRow("8DI8RO") << "QV90-8DI8RO";
        QTest::newRow("4AD4DA") << "QV90-4AD4DA";
        QTest::newRow("4TM4TC") << "QV90-4TM4TC";
        QTest::newRow("4TM4PT") << "QV90-4TM4PT";
    }
    void roundTrip()
    {
        QFETCH(QString, type);
        RecordingVisitor first;
        md_cfg_t r;
        // Long enough for the largest of these modules, the PT one; the others use the front part
        // of it.
        r.cfg_len = 72;
        // 37 and 5 are odd, so the bytes alternate 1, 0, 1, 0. Both are valid for every field
        // here, whereas an arbitrary byte could be a sensor code that makes unpackModule throw.
        for (int i = 0; i < 72; ++i)
            r.cfg[i] = static_cast<unsigned char>((i * 37 + 5) & 0x01);
        qv::extension::unpackModule(r, type, first);
        const md_cfg_t packed = qv::extension::packModule(type, first.rows, definitions());
        RecordingVisitor second;
        qv::extension::unpackModule(packed, type, second);
        // Two empty maps would be equal, so the comparison below would prove nothing without this.
        QVERIFY(!first.rows.isEmpty());
        // The rows are compared and not the bytes, since the packed record may be shorter than the
        // 72 bytes it came from.
        QCOMPARE(second.rows, first.rows);
    }
};
TV_TEST_CLASS(TestModuleRecords)

class TestModuleStore : public QObject
{
    Q_OBJECT
private slots:
    // Quotes and SQL text in a key or value are stored as they are and touch no other
    // module's rows.
    void visitorStoresVerbatim()
    {
        // Gives the visitors a database for the length of the test; noDatabase runs without one.
        modexttest::ExtensionStore store;
        qv::extension::ModuleKVVisitor a(1);
        qv::extension::ModuleKVVisitor b(2);
        // Either kind of quote would end a literal in SQL put together from text, and the value
        // carries a whole statement after its quotes.
        const QString key = "basicSettings.x\"y'z";
        const QString value = "a\"b'; DELETE FROM module_config; --";
        QVERIFY(!a.has(key));
        a.set(key, value);
        // The same key under another module: a row is found by module and key together.
        b.set(key, "other");
        QVERIFY(a.has(key));
        QString got = "unchanged";
        QVERIFY(a.get(key, got));
        QCOMPARE(got, value);
        // A second write replaces the value, and the row of module 2 stays as it was.
        a.set(key, "2");
        QCOMPARE(store.settings(1), Settings({{key, "2"}}));
        QCOMPARE(store.settings(2), Settings({{key, "other"}}));
        QVERIFY(!a.get("missing", got));
        QCOMPARE(got, value); // a failed read leaves the value as it was
    }

    void boundWidgets()
    {
        modexttest::ExtensionStore store;
        qv::extension::ModuleKVVisitor kv(5);
        // The blank matters: " 1" is not the checked value "1", so the box starts unchecked, and
        // building the widget must not tidy the stored text.
        kv.set("basicSettings.box", " 1");
        kv.set("basicSettings.combo", "9");
        // Declared before the widgets so that it is destroyed after them. They leave its list of
        // children first; the other way round it would delete objects that live on the stack. The
        // visitor stands above them for a like reason, as they are given its address.
        QWidget parent;
        qv::extension::CheckBox unset("basicSettings.fresh", "f", "1", &kv, &parent);
        qv::extension::CheckBox odd("basicSettings.box", "b", "1", &kv, &parent);
        qv::extension::FixedItemComboBox combo({{"A", "a"}, {"B", "b"}}, "basicSettings.combo", "b",
                                               &kv, &parent);
        // Without a default, the first item's value is taken, here "a".
        qv::extension::FixedItemComboBox first({{"A", "a"}, {"B", "b"}}, "basicSettings.first", &kv,
                                               &parent);
        qv::extension::FixedItemComboBox otherDefault({{"A", "a"}}, "basicSettings.other", "z", &kv,
                                                      &parent);
        // Answers whether the text is acceptable and hands back the replacement to use if not:
        // "abc" gives false and "0".
        const auto checker = [](QString text, QString &corrected) {
            bool ok = false;
            text.toInt(&ok);
            corrected = "0";
            return ok;
        };
        qv::extension::LineEdit edit("basicSettings.edit", "7", &kv, &parent, checker);
        QVERIFY(unset.isChecked());
        QVERIFY(!odd.isChecked());
        // Values no item has are shown as they are stored.
        QCOMPARE(combo.currentText(), QString("9"));
        QCOMPARE(otherDefault.currentText(), QString("z"));
        QCOMPARE(first.currentText(), QString("A"));
        QCOMPARE(edit.text(), QString("7"));
        // Building a widget writes its default when the key is missing, and leaves a stored value
        // alone even if no item has it.
        QCOMPARE(store.settings(5), Settings({{"basicSettings.box", " 1"},
                                              {"basicSettings.combo", "9"},
                                              {"basicSettings.fresh", "1"},
                                              {"basicSettings.first", "a"},
                                              {"basicSettings.other", "z"},
                                              {"basicSettings.edit", "7"}}));
        odd.click();
        // The first item is a choice as any other.
        combo.setCurrentIndex(0);
        edit.setText("abc");
        // setText doesn't emit this signal, which normally follows Return or loss of focus, so the
        // test sends it to set off the check and the storing.
        emit edit.editingFinished();
        QCOMPARE(edit.text(), QString("0"));
        const Settings after = store.settings(5);
        QCOMPARE(after.value("basicSettings.box"), QString("1"));
        QCOMPARE(after.value("basicSettings.combo"), QString("a"));
        QCOMPARE(after.value("basicSettings.edit"), QString("0"));
    }

    // The modules travel with the project in its folder; a damaged file is refused, leaves
    // the tables as they were and is written back unchanged by the next save.
    void projectFile()
    {
        modexttest::ExtensionStore store;
        QTemporaryDir folder;
        QSqlQuery q(store.db());
        // No id is given; the settings written below belong to module 1, counting on that being
        // the number of the first row.
        QVERIFY(
            q.exec("INSERT INTO module_set (type, name, slot) VALUES ('QV90-8AD', 'QV90-8AD', 2)"));
        qv::extension::ModuleKVVisitor kv(1);
        kv.set("basicSettings.k'\"", "v'\"");
        compiled::ExtensionConfigDomain *domain = compiled::DataCenterInterface::extensionConfig();
        QVERIFY(domain->saveToFolder(folder.path()));
        // Empties both tables, so what is found after loading can have come only from the file.
        QVERIFY(q.exec("DELETE FROM module_config") && q.exec("DELETE FROM module_set"));
        domain->loadFromFolder(folder.path());
        QCOMPARE(store.modules(), QStringList({"2:QV90-8AD"}));
        // The module's number has to survive the trip as well, or its settings would lose their
        // owner.
        QCOMPARE(store.settings(1), Settings({{"basicSettings.k'\"", "v'\""}}));

        const QString path = folder.filePath(compiled::ExtensionConfigDomain::ProjectFileName);
        // Well-formed JSON with both lists; slot 12, past the eight slots, is what makes it
        // refused.
        const QByteArray damaged("{\"modules\": [{\"id\": 1, \"type\": \"QV90-8AD\", "
                                 "\"name\": \"QV90-8AD\", \"slot\": 12}], \"settings\": []}");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(damaged) == damaged.size());
        // Flushes the bytes to disk before the domain reads the file.
        f.close();
        domain->loadFromFolder(folder.path());
        QCOMPARE(store.modules(), QStringList({"2:QV90-8AD"}));
        // A new folder, so the file read below can only be the one this save wrote.
        QTemporaryDir next;
        QVERIFY(domain->saveToFolder(next.path()));
        QFile saved(next.filePath(compiled::ExtensionConfigDomain::ProjectFileName));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Compared byte for byte: the refused content must be kept as it was read and not rebuilt
        // from the tables, which hold a different module.
        QCOMPARE(saved.readAll(), damaged);
    }

    // A file that would put two modules in one slot, or give a setting a fractional module
    // number, is refused with its reason like one that is no module file at all; the
    // tables keep the module they had.
    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        // The start of the reason, as it follows the fixed prefix in loadError.
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << QByteArray() << "not JSON";
        QTest::newRow("cut off") << QByteArray("{\"modules\": [") << "not JSON";
        QTest::newRow("no settings")
            << QByteArray("{\"modules\": []}") << "no \"modules\" and \"settings\" lists";
        // The entries are bare numbers and would be damaged rows too; the expected reason shows
        // that the count is checked before the rows.
        QTest::newRow("nine modules")
            << QByteArray("{\"modules\": [1,2,3,4,5,6,7,8,9], \"settings\": []}")
            << "more modules than 8 slots";
        // Slots run from 1, and so does the row number in the message.
        QTest::newRow("slot 0") << QByteArray("{\"modules\": [{\"id\": 1, \"type\": \"A\", "
                                              "\"name\": \"A\", \"slot\": 0}], \"settings\": []}")
                                << "module row 1 is damaged";
        // Either row is good alone, so this needs a check across the rows. The next case does the
        // same for the module number, with different slots.
        QTest::newRow("two modules in a slot")
            << QByteArray("{\"modules\": [{\"id\": 1, \"type\": \"A\", \"name\": \"A\", \"slot\": "
                          "4}, {\"id\": 2, \"type\": \"B\", \"name\": \"B\", \"slot\": 4}], "
                          "\"settings\": []}")
            << "two modules in slot 4";
        QTest::newRow("one number twice")
            << QByteArray("{\"modules\": [{\"id\": 3, \"type\": \"A\", \"name\": \"A\", \"slot\": "
                          "1}, {\"id\": 3, \"type\": \"B\", \"name\": \"B\", \"slot\": 2}], "
                          "\"settings\": []}")
            << "two modules numbered 3";
        // 1.5 must be refused and not rounded to a whole number that might belong to another
        // module.
        QTest::newRow("fractional module id")
            << QByteArray("{\"modules\": [{\"id\": 1.5, \"type\": \"A\", \"name\": \"A\", "
                          "\"slot\": 1}], \"settings\": []}")
            << "module row 1 is damaged";
        // The first setting is good, so the message has to name row 2.
        QTest::newRow("fractional setting owner")
            << QByteArray("{\"modules\": [{\"id\": 1, \"type\": \"A\", \"name\": \"A\", \"slot\": "
                          "1}], \"settings\": [{\"moduleId\": 1, \"key\": \"k\", \"value\": "
                          "\"v\"}, {\"moduleId\": 0.5, \"key\": \"k\", \"value\": \"v\"}]}")
            << "settings row 2 is damaged";
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        modexttest::ExtensionStore store;
        QSqlQuery q(store.db());
        // The module that must still be there after the refusal.
        QVERIFY(q.exec("INSERT INTO module_set (type, name, slot) VALUES ('QV90-8AD', 'QV90-8AD', "
                       "2)"));
        compiled::ExtensionConfigDomain *domain = compiled::DataCenterInterface::extensionConfig();
        QTemporaryDir folder;
        QFile f(folder.filePath(compiled::ExtensionConfigDomain::ProjectFileName));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(file) == file.size());
        f.close();
        domain->loadFromFolder(folder.path());
        // Compares the beginning only, so the message may add details after the reason; a failure
        // prints it in full.
        QVERIFY2(domain->loadError().startsWith("ExtensionModules.syc is refused: " + reason),
                 qPrintable(domain->loadError()));
        QCOMPARE(store.modules(), QStringList({"2:QV90-8AD"}));
        // A good file afterwards is taken and clears the reason.
        const QByteArray good("{\"modules\": [{\"id\": 7, \"type\": \"QV90-4TC\", \"name\": "
                              "\"QV90-4TC\", \"slot\": 5}], \"settings\": []}");
        // The same file is opened again and cut to nothing first, or the tail of a longer damaged
        // text could remain behind the good one.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(good) == good.size());
        f.close();
        domain->loadFromFolder(folder.path());
        QCOMPARE(domain->loadError(), QString());
        // Loading replaces the tables and doesn't merge: the module in slot 2 is gone.
        QCOMPARE(store.modules(), QStringList({"5:QV90-4TC"}));
    }

    // Without a database every widget shows its default and nothing throws.
    void noDatabase()
    {
        // No store is created here, so the visitor has nothing to read from or write to.
        qv::extension::ModuleKVVisitor kv(1);
        QWidget parent;
        qv::extension::CheckBox box("basicSettings.b", "b", "1", &kv, &parent);
        qv::extension::FixedItemComboBox combo({{"A", "a"}, {"B", "b"}}, "basicSettings.c", "b",
                                               &kv, &parent);
        QVERIFY(box.isChecked());
        // Index 1 is the item with the value "b", the default; a fallback to the first item would
        // give 0.
        QCOMPARE(combo.currentIndex(), 1);
        // The box was built with a default for this key, yet the key is still absent: without a
        // database the write is dropped quietly.
        QVERIFY(!kv.has("basicSettings.b"));
    }
};
TV_TEST_CLASS(TestModuleStore)

#include "tst_records.moc"
