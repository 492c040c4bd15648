// Filling the expansion-module table from controller replies and exchanging it with
// CSV files.
#include "moduleconfigio.h"
#include "testregistry.h"

#include <QTest>
#include <QTextCodec>
#include <QVector>

using namespace moduleio;
using paramsections::ModuleRecord;

// QTest carries column values inside QVariant, so a type used with addColumn and QFETCH has to be
// a known metatype. The macro specialises a Qt template and therefore stands outside any
// namespace.
Q_DECLARE_METATYPE(moduleio::ModuleTable)
Q_DECLARE_METATYPE(moduleio::ReplyUse)

namespace {

// A small catalogue: 0x0130 16DI, 0x0230 4AI, 0x0310 8TC and a code with an empty name.
QString catalogue(int code)
{
    // The null string of the default case and the empty but non-null string of 0xFFFF mean
    // different things to the code under test: null is a code without an entry, empty is an entry
    // without a name. Code 0 falls to the default as well.
    switch (code) {
    case 0x0130: return QStringLiteral("16DI");
    case 0x0230: return QStringLiteral("4AI");
    case 0x0310: return QStringLiteral("8TC");
    case 0xFFFF: return QStringLiteral("");
    default: return QString();
    }
}

ModuleTable table(std::initializer_list<std::pair<int, ModuleRow>> rows)
{
    // Rows not listed stay as a new ModuleTable has them, with no type and no words. The index
    // counts from 0, so slot 7 is index 6, and it must lie inside the table.
    ModuleTable t;
    for (const auto &r : rows)
        t[size_t(r.first)] = r.second;
    return t;
}

// A register-read reply: the header, seven type values, fourteen settings values.
QStringList registerReply(const QList<int> &types, const QList<int> &settings)
{
    // With the header at index 0, the type of row r lands at index 1 + r and its two settings
    // words at 8 + 2r and 9 + 2r, which makes 22 strings in all.
    QStringList reply{"header"};
    for (int v : types)
        reply << QString::number(v);
    for (int v : settings)
        reply << QString::number(v);
    return reply;
}

// The tens digit is the slot and the units digit the word: 21 and 22 belong to slot 2. A word that
// ends up in the wrong row shows at once in the failure output.
const QList<int> kSettings{11, 12, 21, 22, 31, 32, 41, 42, 51, 52, 61, 62, 71, 72};

} // namespace

// Qt Test calls each _data slot first and then runs the slot of the same name once per row. The
// test slots build their own table, so they share no state and may run in any order.
class TestModuleConfigIo : public QObject
{
    Q_OBJECT
private slots:
    void registers_data()
    {
        QTest::addColumn<bool>("rz50");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("firstType");
        // Holds the names at indexes 7, 8, 19 and 20, the word pairs of the first and the last
        // slot. The pairs lie 50 registers apart per slot, so slot 7 starts at 7507 + 6 * 50 =
        // 7807.
        QTest::addColumn<QStringList>("slot1and7");
        QTest::newRow("RZ30 v1.28") << false << "v1.28"
                                    << "SD8260" << QStringList{"D7507", "D7508", "D7807", "D7808"};
        QTest::newRow("RZ30 v1.29") << false << "v1.29"
                                    << "SD8260" << QStringList{"D7509", "D7510", "D7809", "D7810"};
        // A version that can't be read gets the numbering from before v1.29, just like the
        // malformed one below.
        QTest::newRow("RZ30 no version")
            << false << "unknown"
            << "SD8260" << QStringList{"D7507", "D7508", "D7807", "D7808"};
        // Versions by their numbers.
        QTest::newRow("RZ30 v1.100") << false << "v1.100"
                                     << "SD8260" << QStringList{"D7509", "D7510", "D7809", "D7810"};
        // The major number decides first: 2 is above 1, although 5 is below 29.
        QTest::newRow("RZ30 v2.5") << false << "v2.5"
                                   << "SD8260" << QStringList{"D7509", "D7510", "D7809", "D7810"};
        // Compared as text, "1.9" would come after "1.29"; as a number 9 is below 29, so the
        // earlier registers are expected.
        QTest::newRow("RZ30 v1.9") << false << "v1.9"
                                   << "SD8260" << QStringList{"D7507", "D7508", "D7807", "D7808"};
        QTest::newRow("RZ30 malformed")
            << false << "V1.x"
            << "SD8260" << QStringList{"D7507", "D7508", "D7807", "D7808"};
        // The model counts before the version: 1.08 is below 1.29, yet the RZ50 uses the numbering
        // from 7509 on, and its type registers start elsewhere.
        QTest::newRow("RZ50 v1.08") << true << "v1.08"
                                    << "SD8421" << QStringList{"D7509", "D7510", "D7809", "D7810"};
    }
    void registers()
    {
        QFETCH(bool, rz50);
        QFETCH(QString, version);
        QFETCH(QString, firstType);
        QFETCH(QStringList, slot1and7);
        const QStringList names = onlineRegisterNames(rz50, version);
        QCOMPARE(names.size(), kOnlineValueCount);
        QCOMPARE(names.first(), firstType);
        // mid(2) cuts off "SD", so SD8260 must lead to SD8266 at index 6: the seven type registers
        // are consecutive.
        QCOMPARE(names.at(6), QString("SD%1").arg(firstType.mid(2).toInt() + 6));
        // The extra parentheses keep the preprocessor from taking the commas inside the braces as
        // further macro arguments.
        QCOMPARE((QStringList{names.at(7), names.at(8), names.at(19), names.at(20)}), slot1and7);
    }

    void onlineReply_data()
    {
        QTest::addColumn<QStringList>("reply");
        QTest::addColumn<ReplyUse>("use");
        QTest::addColumn<ModuleTable>("expected");
        // Type 0 ends the chain: the 0x310 in slots 4 to 7 is ignored along with its words 41 to
        // 72.
        QTest::newRow("slot 3 empty")
            << registerReply({0x130, 0x230, 0, 0x310, 0x310, 0x310, 0x310}, kSettings)
            << ReplyUse::Taken << table({{0, {"16DI", {11, 12}}}, {1, {"4AI", {21, 22}}}});
        // The words follow the type, whatever the next slot holds.
        QTest::newRow("last slot") << registerReply({0x130, 0x130, 0x130, 0x130, 0x130, 0x130, 560},
                                                    QVector<int>(14, 0).toList())
                                   << ReplyUse::Taken
                                   << table({{0, {"16DI", {0, 0}}},
                                             {1, {"16DI", {0, 0}}},
                                             {2, {"16DI", {0, 0}}},
                                             {3, {"16DI", {0, 0}}},
                                             {4, {"16DI", {0, 0}}},
                                             {5, {"16DI", {0, 0}}},
                                             {6, {"4AI", {0, 0}}}});
        // 0x999 has no entry, so slot 1 stays empty, words included, but the reading goes on.
        // 65535 is 0xFFFF, whose name is empty, and that row does keep its words 21 and 22. The 0
        // in slot 4 then ends the chain.
        QTest::newRow("unknown and empty names")
            << registerReply({0x999, 65535, 0x310, 0, 0, 0, 0}, kSettings) << ReplyUse::Taken
            << table({{1, {"", {21, 22}}}, {2, {"8TC", {31, 32}}}});
        // The link reports words as signed 16-bit numbers: 0xFFFF is -1, a unipolar
        // channel 4 makes a settings word negative.
        QTest::newRow("signed words")
            << registerReply({0x230, -1, 0, 0, 0, 0, 0},
                             {-28279, 5, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
            << ReplyUse::Taken << table({{0, {"4AI", {0x9189, 5}}}, {1, {"", {7, 8}}}});
        // Dropping the last string leaves the header and 20 values, one fewer than the 21
        // registers asked for. A wrong number of values marks the reply as an answer to some other
        // request.
        QStringList shortReply = registerReply({0x130, 0, 0, 0, 0, 0, 0}, kSettings);
        shortReply.removeLast();
        QTest::newRow("20 values") << shortReply << ReplyUse::Foreign << ModuleTable();
        QTest::newRow("22 values") << (registerReply({0x130, 0, 0, 0, 0, 0, 0}, kSettings) << "5")
                                   << ReplyUse::Foreign << ModuleTable();
        QTest::newRow("nothing") << QStringList() << ReplyUse::Foreign << ModuleTable();
        QStringList garbled = registerReply({0x130, 0x230, 0, 0, 0, 0, 0}, kSettings);
        // Index 9 is the second settings word of slot 1. The number of values is right, so the
        // reply is Malformed and not Foreign, and slot 2 isn't taken over either although its
        // values are fine.
        garbled[9] = "1x";
        QTest::newRow("not a number") << garbled << ReplyUse::Malformed << ModuleTable();
    }
    void onlineReply()
    {
        QFETCH(QStringList, reply);
        QFETCH(ReplyUse, use);
        QFETCH(ModuleTable, expected);
        // Slot 5 is filled beforehand so that both outcomes can be seen: a taken reply has to
        // clear it, a refused one has to leave it alone.
        ModuleTable t = table({{4, {"8TC", {7}}}});
        // Negative values are expected back as unsigned 16-bit words, for example -28279 + 65536 =
        // 37257 = 0x9189.
        QCOMPARE(applyOnlineReply(reply, catalogue, t), use);
        if (use == ReplyUse::Taken)
            QCOMPARE(t, expected);
        else
            QCOMPARE(t, table({{4, {"8TC", {7}}}})); // a foreign reply changes nothing
    }

    void offlineReply_data()
    {
        // The texts are a run of records: the type in hexadecimal, the count in decimal, then that
        // many words in hexadecimal. The record length varies, so one misread count would shift
        // whatever follows.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<ModuleTable>("expected");
        QTest::addColumn<bool>("wellFormed");
        QTest::newRow("two modules")
            << QStringList{"0130", "0000", "0230", "0001", "0009"} << QList<int>{0x130, 0x230}
            << QList<int>{0, 1} << table({{0, {"16DI", {}}}, {1, {"4AI", {9}}}}) << true;
        // Nine counted words: eight kept, and the data ends after a record of seven or more.
        QTest::newRow("nine words")
            << QStringList{"0310", "9", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0130", "0"}
            << QList<int>{0x310} << QList<int>{8} << table({{0, {"8TC", {1, 2, 3, 4, 5, 6, 7, 8}}}})
            << true;
        // Four words are announced but one is there. The record keeps what arrived and its count
        // drops to 1; running out of data is not a format error.
        QTest::newRow("words missing") << QStringList{"0230", "0004", "ffff"} << QList<int>{0x230}
                                       << QList<int>{1} << table({{0, {"4AI", {0xFFFF}}}}) << true;
        // A negative count gives no position for the next record, so parsing stops. This record is
        // dropped whole, the one before it stays.
        QTest::newRow("negative count")
            << QStringList{"0130", "0000", "0230", "-2", "0009", "0001"} << QList<int>{0x130}
            << QList<int>{0} << table({{0, {"16DI", {}}}}) << false;
        // A type without a count after it makes no record and still passes as well-formed.
        QTest::newRow("odd text") << QStringList{"0130"} << QList<int>{} << QList<int>{}
                                  << ModuleTable() << true;
        // The unreadable type still yields a record, with type 0, and clears the flag. Type 0
        // leaves its table row empty.
        QTest::newRow("no hex type")
            << QStringList{"0130", "0", "02G0", "0"} << QList<int>{0x130, 0} << QList<int>{0, 0}
            << table({{0, {"16DI", {}}}}) << false;
        // "1a" would be valid hexadecimal, but counts are decimal. The record stays with count 0.
        QTest::newRow("no decimal count") << QStringList{"0230", "1a", "0009"} << QList<int>{0x230}
                                          << QList<int>{0} << table({{0, {"4AI", {}}}}) << false;
        // An unreadable word is stored as 0 and still counted, so words after it would keep their
        // positions.
        QTest::newRow("no hex word") << QStringList{"0230", "0001", "zz"} << QList<int>{0x230}
                                     << QList<int>{1} << table({{0, {"4AI", {0}}}}) << false;
        // The unknown code keeps its place in the list. Without that record 16DI would slip from
        // slot 2 into slot 1.
        QTest::newRow("unknown code")
            << QStringList{"0777", "0", "0130", "0"} << QList<int>{0x777, 0x130} << QList<int>{0, 0}
            << table({{1, {"16DI", {}}}}) << true;
        QStringList nine;
        for (int i = 0; i < 9; ++i)
            nine << "0130"
                 << "0";
        // Parsing ends at seven records, one per table row; the last two pairs are not read into
        // records.
        QTest::newRow("nine modules")
            << nine << QVector<int>(7, 0x130).toList() << QVector<int>(7, 0).toList()
            << table({{0, {"16DI", {}}},
                      {1, {"16DI", {}}},
                      {2, {"16DI", {}}},
                      {3, {"16DI", {}}},
                      {4, {"16DI", {}}},
                      {5, {"16DI", {}}},
                      {6, {"16DI", {}}}})
            << true;
    }
    void offlineReply()
    {
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, types);
        QFETCH(QList<int>, counts);
        QFETCH(ModuleTable, expected);
        QFETCH(bool, wellFormed);
        // Starts as the opposite of the expected value, so the comparison fails if the parser
        // doesn't set the flag itself.
        bool good = !wellFormed;
        const QList<ModuleRecord> records = parseOfflineReply(texts, &good);
        QCOMPARE(good, wellFormed);
        QList<int> gotTypes, gotCounts;
        for (const ModuleRecord &r : records) {
            gotTypes << r.type;
            gotCounts << r.count;
        }
        QCOMPARE(gotTypes, types);
        QCOMPARE(gotCounts, counts);
        // Slot 7 is filled beforehand because the records replace the whole table. Even the empty
        // list of "odd text" has to clear it.
        ModuleTable t = table({{6, {"8TC", {7}}}});
        applyOfflineRecords(records, catalogue, t);
        QCOMPARE(t, expected);
    }

    void csvExport()
    {
        // The three rows cover no words, several words and a word with the top bit set.
        // qint32(0xFFFFFFFF) is -1 and has to be written as ffffffff, without a minus sign.
        const ModuleTable t = table({{0, {"16DI", {}}},
                                     {1, {"8TC", {0x3210, 0x6543}}},
                                     {2, {"4AI", {qint32(0xFFFFFFFF)}}}});
        const QByteArray bytes = exportCsv(t, "RZ30", QString::fromUtf8("装配线"),
                                           QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        // The file is GB2312, so the three characters of the project name become six bytes. The
        // day name follows the system locale and is therefore worked out here in the same way, not
        // written as a literal.
        const QByteArray expected = "PLCType:,RZ30\r\n"
                                    "projectName:,\xD7\xB0\xC5\xE4\xCF\xDF\r\n"
                                    "writeTime:,2026-03-04 05:06:07 " +
                                    QTextCodec::codecForName("GB2312")->fromUnicode(
                                        QLocale::system().toString(QDate(2026, 3, 4), "ddd")) +
                                    "\r\n"
                                    "Module Config:\r\n"
                                    "1,16DI\r\n"
                                    "2,8TC,3210,6543\r\n"
                                    "3,4AI,ffffffff\r\n"
                                    "4,\r\n5,\r\n6,\r\n7,\r\n";
        QCOMPARE(bytes, expected);

        // Back in, every slot as it was, the one without words included.
        ModuleTable back = table({{3, {"8TC", {1}}}});
        const QList<int> filled = importCsv(bytes, back);
        QCOMPARE(filled, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(back, t);
    }

    void csvImport_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<ModuleTable>("expected");
        QTest::addColumn<QString>("error");
        // Slots 1, 2, 6 and 7 are filled. With a file of two lines, slots 1 and 2 are emptied
        // before the lines are applied, while 6 and 7 survive unless a line names them.
        const ModuleTable before =
            table({{0, {"4AI", {1}}}, {1, {"4AI", {2}}}, {5, {"8TC", {6}}}, {6, {"16DI", {}}}});
        // The rows of the first line indexes are emptied; those from the line count on
        // keep what they held.
        QTest::newRow("two lines")
            << QByteArray("2,4AI,9\n5,8TC")
            << table({{1, {"4AI", {9}}}, {4, {"8TC", {}}}, {5, {"8TC", {6}}}, {6, {"16DI", {}}}})
            << QString();
        // A later line does not empty a row an earlier line filled.
        QTest::newRow("out of order")
            << QByteArray("7,4AI, 1a \r\n1,16DI\r\n")
            << table({{0, {"16DI", {}}}, {5, {"8TC", {6}}}, {6, {"4AI", {0x1a}}}}) << QString();
        // A spreadsheet's padding: empty fields at the end of a line.
        QTest::newRow("padded") << QByteArray("Module Config:,,,\r\n1,16DI,,,\r\n2,8TC,3210,,\r\n")
                                << table({{0, {"16DI", {}}},
                                          {1, {"8TC", {0x3210}}},
                                          {5, {"8TC", {6}}},
                                          {6, {"16DI", {}}}})
                                << QString();
        // Of ten words the first eight are kept, without an error. A file of one line empties slot
        // 1 alone, so slot 2 keeps its 4AI.
        QTest::newRow("ten words") << QByteArray("1,8TC,1,2,3,4,5,6,7,8,9,a")
                                   << table({{0, {"8TC", {1, 2, 3, 4, 5, 6, 7, 8}}},
                                             {1, {"4AI", {2}}},
                                             {5, {"8TC", {6}}},
                                             {6, {"16DI", {}}}})
                                   << QString();
        // Damaged files: the table stays as it was.
        QTest::newRow("no slot line") << QByteArray("0,4AI\r\n8,4AI\r\nx,4AI\r\n-1,4AI\r\n1\r\n")
                                      << before << "It holds no line of a module slot.";
        QTest::newRow("empty") << QByteArray() << before << "It holds no line of a module slot.";
        QTest::newRow("type not in the catalogue")
            << QByteArray("1,4AI\r\n2,RZ-4AD\r\n") << before
            << "Line 2: the module type \"RZ-4AD\" is not known.";
        // The line number in the message counts from 1 and includes heading lines such as PLCType.
        QTest::newRow("word no hex")
            << QByteArray("PLCType:,RZ30\r\n1,8TC,3210\r\n2,4AI,12g4\r\n") << before
            << "Line 3: the settings word \"12g4\" is no hexadecimal number.";
        // Nine hexadecimal digits don't fit into 32 bits. The word is refused, not cut, with the
        // same message as for a wrong digit.
        QTest::newRow("word too long") << QByteArray("1,8TC,123456789\r\n") << before
                                       << "Line 1: the settings word \"123456789\" is no "
                                          "hexadecimal number.";
        // Empty fields count as padding at the end of a line; here a 5 follows, so the gap is an
        // error.
        QTest::newRow("empty word") << QByteArray("1,8TC,,5\r\n") << before
                                    << "Line 1: the settings word \"\" is no hexadecimal number.";
        // The length is given because the data holds a zero byte, at which a plain C string would
        // end: five characters and three control bytes make 8.
        QTest::newRow("binary") << QByteArray("1,8TC\0\x01\x02", 8) << before
                                << "It is not a text file.";
    }
    void csvImport()
    {
        QFETCH(QByteArray, data);
        QFETCH(ModuleTable, expected);
        QFETCH(QString, error);
        // Must stay equal to the table named before in csvImport_data, since the error rows expect
        // exactly that one back.
        ModuleTable t =
            table({{0, {"4AI", {1}}}, {1, {"4AI", {2}}}, {5, {"8TC", {6}}}, {6, {"16DI", {}}}});
        // A successful import has to overwrite this text with an empty one; leaving the argument
        // alone would fail the comparison.
        QString why = QStringLiteral("untouched");
        const QList<int> filled = importCsv(data, t, &why);
        QCOMPARE(why, error);
        // An empty list and an error message go together, so a caller may test either one.
        QCOMPARE(filled.isEmpty(), !error.isEmpty());
        QCOMPARE(t, expected);
    }
};
// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// below it.
TV_TEST_CLASS(TestModuleConfigIo)
#include "tst_moduleconfigio.moc"
