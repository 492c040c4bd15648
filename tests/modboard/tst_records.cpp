// The board record: packing the stored settings of each board type for the controller,
// unpacking a record read back, and the range and sensor code tables.
#include "bdpages.h"
#include "bdrecord.h"

#include "testregistry.h"

#include <QTest>

#include <stdexcept>

using qv::BD::md_cfg_t;
using Settings = QMap<QString, QString>;
using Pairs = QList<QPair<QString, QString>>;

// QTest columns and QFETCH carry values through the meta-type system, so these types must be
// declared before the first addColumn that names them.
Q_DECLARE_METATYPE(Pairs)
Q_DECLARE_METATYPE(md_cfg_t)
Q_DECLARE_METATYPE(QList<qv::BD::ModuleInfo>)

namespace {

// The shipped board definitions.
QList<qv::BD::ModuleInfo> boards()
{
    QList<qv::BD::ModuleInfo> out;
    // The order fixes the ids: the loop numbers the entries from 1, so QV05-6DI gets "0501" and
    // QV05-2PT "0506". Inserting a type in the middle would shift the codes that the rows below
    // expect.
    const QStringList types = {"QV05-6DI", "QV05-6DO", "QV05-3DI3DO",
                               "QV05-2AD", "QV05-2DA", "QV05-2PT"};
    for (int i = 0; i < types.size(); ++i)
        out.append({types.at(i), {{"id", QString("050%1").arg(i + 1)}}});
    return out;
}

QString key(int channel, const QString &name)
{
    // The same key form that the board pages store, so what is packed here matches what they
    // write.
    return QString("basicSettings.channel_%1_%2").arg(channel).arg(name);
}

// A channel of the temperature board: enable, sensor, connect, filter, sampling,
// adjust, use calibrate.
Settings ptChannel(int c, const QStringList &v)
{
    // The names pair with the values by position, so v needs at least seven entries; at() does not
    // accept an index past the end.
    const QStringList names = {"enable_channel",  "sensor_type", "connect_type", "filter_time",
                               "sampling_period", "adjust",      "usecalibrate"};
    Settings s;
    for (int i = 0; i < names.size(); ++i)
        s.insert(key(c, names.at(i)), v.at(i));
    return s;
}

// The first map is taken by value and so the caller's map stays as it is. On equal keys the value
// from b wins.
Settings merged(Settings a, const Settings &b)
{
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        a.insert(it.key(), it.value());
    return a;
}

// The record as it travels: twelve bytes, lower-case hexadecimal.
QByteArray wire(const md_cfg_t &r)
{
    // The struct is read as raw memory, so the low byte of a word comes first on a little-endian
    // host: type 0x0506 appears as "0605".
    return QByteArray(reinterpret_cast<const char *>(&r), int(sizeof r)).toHex();
}

// Takes at most four words, because the loop has no bound of its own and a record holds no more.
// Words not given keep the value md_cfg_t starts with.
md_cfg_t record(qint16 type, quint16 length, std::initializer_list<quint16> words)
{
    md_cfg_t r;
    r.type = type;
    r.cfg_len = length;
    int w = 0;
    for (quint16 v : words)
        r.cfg[w++] = v;
    return r;
}

} // namespace

// Settings go through packBoard into a twelve-byte record, and unpackBoard turns a record back
// into settings. Both directions are first checked against fixed bytes and words, then against
// each other in the round trip. The fixed values matter because a layout error made alike in both
// directions would pass a round trip.
class TestBoardRecords : public QObject
{
    Q_OBJECT
private slots:
    void pack_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QByteArray>("bytes");
        // Channel 1 with its default values, shared by two rows; it packs to the bytes 10 05 05.
        const Settings ptDefault = ptChannel(1, {"1", "PT100", "0", "5", "5", "0", "0"});
        // flags 0x72 (sensor 1, enable, calibrate, connect 1), filter 5, sampling 5; the
        // second channel 0x10, 5, 5; word 3 zero.
        QTest::newRow("2PT example")
            << "QV05-2PT"
            << merged(ptChannel(0, {"1", "PT1000", "1", "5", "5", "0", "1"}), ptDefault)
            << QByteArray("060503007205051005050000");
        // The flag byte 0xcf is connect 3 in the top two bits (0xc0), the unknown sensor's -1 cut
        // to three bits (0x0e) and adjust (0x01); enable (0x10) and calibrate (0x20) are off. The
        // filter time 100 is 0x64, and 300 is 0x12c, of which 0x2c remains.
        QTest::newRow("2PT low byte of 300, adjust, unknown sensor")
            << "QV05-2PT"
            << merged(ptChannel(0, {"0", "pt100", "3", "100", "300", "1", "0"}), ptDefault)
            << QByteArray("06050300cf642c1005050000");
        // Type and length are written even without settings; absent values pack as zero, so the
        // channels come out disabled.
        QTest::newRow("2PT without settings")
            << "QV05-2PT" << Settings() << QByteArray("060503000000000000000000");
        // Four words: range code and period of channel 0, then those of channel 1. The period 10
        // becomes 0a00 and 200 becomes c800.
        QTest::newRow("2AD") << "QV05-2AD"
                             << Settings({{key(0, "input_range"), "0-20mA"},
                                          {key(0, "sampling_period"), "10"},
                                          {key(1, "input_range"), "-10V-10V"},
                                          {key(1, "sampling_period"), "200"}})
                             << QByteArray("0405040001000a000000c800");
        // An output range is unknown to the input table, whose 0xFFFF is cut to three bits and
        // gives 7. The period "x" packs as 0, and channel 1, which has no keys, stays zero instead
        // of getting the unknown code.
        QTest::newRow("2AD unknown range, period not a number")
            << "QV05-2AD"
            << Settings({{key(0, "input_range"), "0-10V"}, {key(0, "sampling_period"), "x"}})
            << QByteArray("040504000700000000000000");
        // The range of channel 0 is word 0 and that of channel 1 is word 2; the two words between
        // and after them stay zero.
        QTest::newRow("2DA") << "QV05-2DA"
                             << Settings({{key(0, "output_range"), "0-20mA"},
                                          {key(1, "output_range"), "0-10V"}})
                             << QByteArray("050504000100000000000000");
        QTest::newRow("6DI") << "QV05-6DI" << Settings() << QByteArray("010500000000000000000000");
        QTest::newRow("3DI3DO") << "QV05-3DI3DO" << Settings()
                                << QByteArray("030500000000000000000000");
        // A type that is not among the definitions gives an all-zero record and no exception, so
        // the caller can recognise it by type 0.
        QTest::newRow("type without definition")
            << "QV05-9XX" << Settings() << QByteArray("000000000000000000000000");
    }
    void pack()
    {
        QFETCH(QString, type);
        QFETCH(Settings, settings);
        QFETCH(QByteArray, bytes);
        QCOMPARE(wire(qv::BD::packBoard(type, settings, boards())), bytes);
    }

    void unpack_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<md_cfg_t>("rec");
        // The expected settings are a list and not a map, so their order is checked as well:
        // channel 0 before channel 1, in the order of the rows below.
        QTest::addColumn<Pairs>("settings");
        QTest::addColumn<QString>("error");
        QTest::newRow("2AD 1, 10, 0, 200") << "QV05-2AD" << record(0x0504, 4, {1, 10, 0, 200})
                                           << Pairs({{key(0, "input_range"), "0-20mA"},
                                                     {key(0, "sampling_period"), "10"},
                                                     {key(1, "input_range"), "-10V-10V"},
                                                     {key(1, "sampling_period"), "200"}})
                                           << QString();
        // Three bits of a range word count: 0xFFF9 leaves 1 and 8 leaves 0. A cfg_len above the
        // four words needed is accepted.
        QTest::newRow("2AD range bits only") << "QV05-2AD" << record(0x0504, 9, {0xFFF9, 5, 8, 7})
                                             << Pairs({{key(0, "input_range"), "0-20mA"},
                                                       {key(0, "sampling_period"), "5"},
                                                       {key(1, "input_range"), "-10V-10V"},
                                                       {key(1, "sampling_period"), "7"}})
                                             << QString();
        // The length 4 of the first row is enough and 3 is not, although the words themselves
        // would be valid.
        QTest::newRow("2AD cfg_len 3") << "QV05-2AD" << record(0x0504, 3, {1, 10, 0}) << Pairs()
                                       << "expected cfg_len greater than 4";
        // Code 2 fits into the three bits but has no text, and one such channel makes the whole
        // unpacking fail.
        QTest::newRow("2AD code 2") << "QV05-2AD" << record(0x0504, 4, {2, 10, 0, 200}) << Pairs()
                                    << "get input_range for '2' failed.";
        QTest::newRow("2DA") << "QV05-2DA" << record(0x0505, 4, {1, 0, 0, 0})
                             << Pairs({{key(0, "output_range"), "0-20mA"},
                                       {key(1, "output_range"), "0-10V"}})
                             << QString();
        QTest::newRow("2DA code 3") << "QV05-2DA" << record(0x0505, 4, {0, 0, 3, 0}) << Pairs()
                                    << "get output_range for '3' failed.";
        // Seen as bytes, the words are 72 05, 05 10 and 05 05. Each channel takes three of them,
        // flags, filter and sampling, so channel 1 begins in the high byte of the second word.
        QTest::newRow("2PT example") << "QV05-2PT" << record(0x0506, 3, {0x0572, 0x1005, 0x0505})
                                     << Pairs({{key(0, "enable_channel"), "1"},
                                               {key(0, "sensor_type"), "PT1000"},
                                               {key(0, "connect_type"), "1"},
                                               {key(0, "filter_time"), "5"},
                                               {key(0, "sampling_period"), "5"},
                                               {key(0, "adjust"), "0"},
                                               {key(0, "usecalibrate"), "1"},
                                               {key(1, "enable_channel"), "1"},
                                               {key(1, "sensor_type"), "PT100"},
                                               {key(1, "connect_type"), "0"},
                                               {key(1, "filter_time"), "5"},
                                               {key(1, "sampling_period"), "5"},
                                               {key(1, "adjust"), "0"},
                                               {key(1, "usecalibrate"), "0"}})
                                     << QString();
        // The flag byte 0x1A is 0001 1010 in binary: enable is set, and the three bits above the
        // lowest one read 101, which is 5.
        QTest::newRow("2PT sensor code 5") << "QV05-2PT" << record(0x0506, 3, {0x051A, 0, 0})
                                           << Pairs() << "get sensor_type for '5' failed.";
        // Two words are four bytes, while two channels of three bytes need six.
        QTest::newRow("2PT cfg_len 2") << "QV05-2PT" << record(0x0506, 2, {0x0572, 0x1005})
                                       << Pairs() << "expected cfg_len greater than 3";
        QTest::newRow("6DO carries nothing")
            << "QV05-6DO" << record(0x0502, 0, {}) << Pairs() << QString();
    }
    void unpack()
    {
        QFETCH(QString, type);
        QFETCH(md_cfg_t, rec);
        QFETCH(Pairs, settings);
        QFETCH(QString, error);
        // Either outcome is checked: a result when an error was expected fails at QVERIFY2, and an
        // exception when none was expected fails because its text differs from the empty error.
        try {
            const Pairs got = qv::BD::unpackBoard(rec, type);
            QVERIFY2(error.isEmpty(), qPrintable("no error, expected " + error));
            QCOMPARE(got, settings);
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString(e.what()), error);
        }
    }

    // Every setting the pages store comes back from the record it packs into.
    void packUnpackRoundTrip()
    {
        const Settings ad({{key(0, "input_range"), "0-20mA"},
                           {key(0, "sampling_period"), "199"},
                           {key(1, "input_range"), "-10V-10V"},
                           {key(1, "sampling_period"), "5"}});
        // Channel 0 is disabled but has its other settings filled in, so the test also shows that
        // a disabled channel loses nothing. The times stay below 256, since a larger one would
        // come back as its low byte.
        const Settings pt = merged(ptChannel(0, {"0", "PT1000", "1", "100", "200", "1", "1"}),
                                   ptChannel(1, {"1", "PT100", "0", "0", "0", "0", "0"}));
        for (const auto &c :
             {qMakePair(QString("QV05-2AD"), ad), qMakePair(QString("QV05-2PT"), pt)}) {
            // unpackBoard returns a list; collecting it into a map lets it be compared with the
            // settings that were packed.
            Settings back;
            for (const auto &p :
                 qv::BD::unpackBoard(qv::BD::packBoard(c.first, c.second, boards()), c.first))
                back.insert(p.first, p.second);
            QCOMPARE(back, c.second);
        }
    }

    void codeTables_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("text");
        // The column is an int so that it can hold both marks for an unknown text: 0xFFFF from the
        // range tables and -1 from the sensor table.
        QTest::addColumn<int>("code");
        QTest::newRow("input -10V-10V") << "input"
                                        << "-10V-10V" << 0;
        QTest::newRow("input 0-20mA") << "input"
                                      << "0-20mA" << 1;
        QTest::newRow("input 0-10V is an output range") << "input"
                                                        << "0-10V" << 0xFFFF;
        QTest::newRow("output 0-10V") << "output"
                                      << "0-10V" << 0;
        QTest::newRow("output 0-20mA") << "output"
                                       << "0-20mA" << 1;
        QTest::newRow("output -10V-10V is an input range") << "output"
                                                           << "-10V-10V" << 0xFFFF;
        QTest::newRow("sensor PT100") << "sensor"
                                      << "PT100" << 0;
        QTest::newRow("sensor PT1000") << "sensor"
                                       << "PT1000" << 1;
        QTest::newRow("sensor pt100 in lower case") << "sensor"
                                                    << "pt100" << -1;
    }
    void codeTables()
    {
        QFETCH(QString, table);
        QFETCH(QString, text);
        QFETCH(int, code);
        using qv::BD::AD_Module;
        using qv::BD::PT_Module;
        // The sensor function has to return a signed value despite its name: an unsigned 16-bit
        // result would arrive here as 65535 and not as -1.
        const int got = table == "input"    ? AD_Module::input_range_to_quint16(text)
                        : table == "output" ? AD_Module::output_range_to_quint16(text)
                                            : PT_Module::sensor_type_to_quint16(text);
        QCOMPARE(got, code);
        // The marks for an unknown text have no text of their own, so the way back is tried for
        // real codes alone.
        if (code < 0 || code == 0xFFFF)
            return;
        const QString back = table == "input"    ? AD_Module::quint16_to_input_range(code)
                             : table == "output" ? AD_Module::quint16_to_output_range(code)
                                                 : PT_Module::quint16_to_sensor_type(code);
        QCOMPARE(back, text);
    }

    void codesWithoutText()
    {
        // The tables end at code 1, so 2 is the first code without a text. The lookup answers with
        // an empty string and leaves the error to unpackBoard.
        QCOMPARE(qv::BD::AD_Module::quint16_to_input_range(2), QString());
        QCOMPARE(qv::BD::AD_Module::quint16_to_output_range(2), QString());
        QCOMPARE(qv::BD::PT_Module::quint16_to_sensor_type(2), QString());
    }

    void typeOfCode_data()
    {
        QTest::addColumn<QList<qv::BD::ModuleInfo>>("modules");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("result");
        QTest::newRow("2AD") << boards() << 0x0504 << "QV05-2AD";
        // The message gives the code in decimal: 0x0999 is 2304 + 144 + 9 = 2457.
        QTest::newRow("unknown") << boards() << 0x0999 << "get module type with id '2457' failed.";
        QList<qv::BD::ModuleInfo> damaged = boards();
        // Entry 1 lies between QV05-6DI and QV05-2AD. Ids are converted one after another during
        // the search, so the bad one stops the search for 0x0504, while 0x0501 matches before
        // reaching it.
        damaged[1].values["id"] = "x2";
        QTest::newRow("bad id before the match")
            << damaged << 0x0504 << "convert 'x2' to int with base 16 failed.";
        QTest::newRow("bad id after the match") << damaged << 0x0501 << "QV05-6DI";
    }
    void typeOfCode()
    {
        QFETCH(QList<qv::BD::ModuleInfo>, modules);
        QFETCH(int, code);
        QFETCH(QString, result);
        QString got;
        try {
            // The type found and the error text end up in the same variable, so one result column
            // serves both outcomes.
            got = qv::BD::boardTypeOfCode(qint16(code), modules);
        } catch (const std::runtime_error &e) {
            got = e.what();
        }
        QCOMPARE(got, result);
    }
};
TV_TEST_CLASS(TestBoardRecords)

#include "tst_records.moc"
