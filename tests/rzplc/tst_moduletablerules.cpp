// The expansion-module table: register areas, the chain rule through the row operations,
// and the records the table opens from and confirms into.
#include "moduletablerules.h"
#include "testregistry.h"

#include <QTest>

using namespace moduletable;
using moduleio::ModuleTable;

namespace {

// The table's types as one text: "16DI|--|" ...
QString types(const ModuleTable &t)
{
    // Seven rows give six bars, and an empty row leaves nothing between them: a table without
    // modules reads "||||||".
    QStringList out;
    for (const auto &row : t)
        out << row.type;
    return out.join('|');
}

ModuleTable tableFrom(const QStringList &names)
{
    ModuleTable t;
    // A row with a module gets one word that tells its starting row, 0x0189 for row 0 and 0x018A
    // for row 1. Empty rows and "--" get none, as the chain rule demands. Names beyond the seventh
    // are ignored.
    for (int i = 0; i < names.size() && i < 7; ++i)
        t[size_t(i)] = {names.at(i), names.at(i).isEmpty() || names.at(i) == "--"
                                         ? QList<qint32>{}
                                         : QList<qint32>{0x0189 + i}};
    return t;
}

} // namespace

// The chain rule is checked through setType, moveUp and moveDown, each starting from a table built
// for that row of data. An empty type is a gap in the chain, "--" is its end.
class TestModuleTableRules : public QObject
{
    Q_OBJECT
private slots:
    void areas_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("areas"); // inputs, start, outputs, start
        // Each slot owns 50 registers from 7501 on, and the outputs follow the inputs: 7501 + 16 =
        // 7517.
        QTest::newRow("16DI16DO slot 1") << "16DI16DO" << 0 << QList<int>{16, 7501, 16, 7517};
        // Row 1 starts at 7501 + 50 = 7551, and its outputs come after four inputs, at 7555.
        QTest::newRow("4AI2AO slot 2") << "4AI2AO" << 1 << QList<int>{4, 7551, 2, 7555};
        QTest::newRow("4RTD slot 7") << "4RTD" << 6 << QList<int>{4, 7801, 0, 0};
        // The number of inputs is not the figure in the name, so it can't be parsed from there.
        QTest::newRow("4TC has eight inputs") << "4TC" << 0 << QList<int>{8, 7501, 0, 0};
        // Without inputs the outputs start at the slot's first register, 7501 + 2 * 50 = 7601. An
        // area of size 0 reports start 0.
        QTest::newRow("16DO") << "16DO" << 2 << QList<int>{0, 0, 16, 7601};
        QTest::newRow("unknown name") << "9XY" << 0 << QList<int>{0, 0, 0, 0};
        QTest::newRow("chain end") << "--" << 0 << QList<int>{0, 0, 0, 0};
    }
    void areas()
    {
        QFETCH(QString, type);
        QFETCH(int, row);
        QFETCH(QList<int>, areas);
        const IoAreas a = ioAreas(type, row);
        QCOMPARE((QList<int>{a.inputs, a.inputStart, a.outputs, a.outputStart}), areas);
    }

    void chainRule_data()
    {
        QTest::addColumn<QStringList>("start");
        // The row in an operation counts from 0, whereas the slot in a test name counts from 1.
        QTest::addColumn<QString>("operation"); // type:<row>:<name>, up:<row>, down:<row>
        QTest::addColumn<QString>("types");
        const QStringList empty{"", "", "", "", "", "", ""};
        // The end reaches down to the last row: the 8AI in row 3 is removed and the gap before it
        // is filled with "--".
        QTest::newRow("-- ends the chain")
            << QStringList{"16DI", "4AI", "", "8AI", "", "", ""} << "type:2:--"
            << "16DI|4AI|--|--|--|--|--";
        // Rows 2 and 3 turn from "--" into gaps, because an end may not stand before a module.
        // Rows 5 and 6 lie after the new module and stay ends.
        QTest::newRow("a module after the end empties the ends before it")
            << QStringList{"16DI", "4AI", "--", "--", "--", "--", "--"} << "type:4:8AI"
            << "16DI|4AI|||8AI|--|--";
        // The swap puts "--" in row 1 and 8AI in row 2. The end that moved up then rules the rows
        // after it, so the 8AI is lost.
        QTest::newRow("up moves -- over a module and removes it")
            << QStringList{"16DI", "8AI", "--", "--", "--", "--", "--"} << "up:2"
            << "16DI|--|--|--|--|--|--";
        // The same two rows change places as in the case above, but here the moved module wins:
        // the "--" now before it becomes a gap. The result depends on the direction, not just on
        // the swap.
        QTest::newRow("down moves the module and leaves an empty slot")
            << QStringList{"16DI", "8AI", "--", "--", "--", "--", "--"} << "down:1"
            << "16DI||8AI|--|--|--|--";
        QTest::newRow("up on slot 1") << QStringList{"16DI", "8AI", "", "", "", "", ""} << "up:0"
                                      << "16DI|8AI|||||";
        QTest::newRow("down on slot 7") << QStringList{"", "", "", "", "", "", "4TC"} << "down:6"
                                        << "||||||4TC";
        QTest::newRow("modules swap") << QStringList{"16DI", "8AI", "", "", "", "", ""} << "up:1"
                                      << "8AI|16DI|||||";
        // Row 7 is one past the last row; the call has to leave the table unchanged.
        QTest::newRow("outside the table") << empty << "type:7:16DI"
                                           << "||||||";
    }
    void chainRule()
    {
        QFETCH(QStringList, start);
        QFETCH(QString, operation);
        QFETCH(QString, types);
        ModuleTable t = tableFrom(start);
        const QStringList op = operation.split(':');
        const int row = op.at(1).toInt();
        if (op.at(0) == "type")
            setType(t, row, op.at(2));
        else if (op.at(0) == "up")
            moveUp(t, row);
        else
            moveDown(t, row);
        // The fetched column named types hides the helper function, hence the leading colons.
        QCOMPARE(::types(t), types);
        // Rows turned into "--" or emptied carry no settings words.
        for (const auto &r : t)
            if (r.type.isEmpty() || r.type == "--")
                QVERIFY(r.words.isEmpty());
    }

    // A new type clears the row's words; the same type keeps them.
    void typeChangeClearsWords()
    {
        ModuleTable t = tableFrom({"4AI", "", "", "", "", "", ""});
        // Setting the type a row already has must not cost the user its settings, so the word from
        // tableFrom is still there.
        setType(t, 0, "4AI");
        QCOMPARE(t[0].words, QList<qint32>{0x0189});
        setType(t, 0, "8AI");
        QVERIFY(t[0].words.isEmpty());
    }

    void recordsRoundTrip()
    {
        paramsections::ModuleRecords none;
        const ModuleTable opened = tableOf(none); // never confirmed: seven empty rows
        QCOMPARE(::types(opened), QString("||||||"));
        const paramsections::ModuleRecords confirmed = recordsOf(opened);
        for (const auto &r : confirmed) {
            // A gap is stored as kNoModuleCode and not as 0, because 0 is the code of the chain
            // end "--", as the records further down show.
            QCOMPARE(r.type, kNoModuleCode);
            QCOMPARE(r.count, 0);
        }

        // Covers a full row, a row with too many words, a name the catalogue lacks and the chain
        // end in one table.
        ModuleTable t = tableFrom({"4AI2AO", "8TC", "9XY", "--", "--", "--", "--"});
        t[0].words = {0x0189, 0x0002};
        t[1].words = {0x6543, 0x0101, 1, 2, 3, 4, 5, 6, 7}; // nine: eight are kept
        const paramsections::ModuleRecords records = recordsOf(t);
        QCOMPARE(records[0].type, 0x0232);
        QCOMPARE(records[0].count, 2);
        QCOMPARE(records[0].words[1], 0x0002);
        QCOMPARE(records[1].type, 0x2240);
        QCOMPARE(records[1].count, 8);
        QCOMPARE(records[2].type, kNoModuleCode); // a name the catalogue lacks
        QCOMPARE(records[2].count, 0);
        QCOMPARE(records[3].type, 0);

        const ModuleTable back = tableOf(records);
        // The unknown 9XY comes back as a gap, not as "--": its name is lost, but the chain isn't
        // cut at that row.
        QCOMPARE(::types(back), QString("4AI2AO|8TC||--|--|--|--"));
        QCOMPARE(back[0].words, (QList<qint32>{0x0189, 0x0002}));
        QCOMPARE(back[1].words.size(), 8);
        paramsections::ModuleRecords unknown;
        // A stored code without a catalogue entry opens as a row without a type.
        unknown[0] = {0x7777, 1, {1, 0, 0, 0, 0, 0, 0, 0}};
        QCOMPARE(tableOf(unknown)[0].type, QString());
    }

    void catalogueLookups()
    {
        QCOMPARE(pickableTypes().size(), 15);
        // typeNamed returns a pointer that is null for an unknown name, so a pickable type without
        // an entry fails here, with its name in the message.
        for (const QString &name : pickableTypes())
            QVERIFY2(typeNamed(name), qPrintable(name));
        QCOMPARE(typeNamed("4TC")->code, 0x2230);
        QCOMPARE(nameOfCode(0x0103), QString("16DO"));
        // isNull tells the two cases apart where isEmpty could not: a code without an entry gives
        // a null string, while 0xFFFF has an entry, whatever its text.
        QVERIFY(nameOfCode(0x7777).isNull());
        QVERIFY(!nameOfCode(0xFFFF).isNull());
    }
};
TV_TEST_CLASS(TestModuleTableRules)

#include "tst_moduletablerules.moc"
