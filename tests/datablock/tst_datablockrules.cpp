// The row rules without the table: register names against the RZ30 register table,
// value checks, the ordered runs of the controller transfers, the words and uploaded
// texts, and the batch equation series.
#include "datablockrules.h"

#include "modelfixture.h"
#include "testregistry.h"

#include <QTest>

#include <limits>

namespace db = tv::datablock;

// Checks the rules for data block rows as plain function calls, with no window or controller:
// which names and values a row takes, how rows become transfer runs, and how uploaded words turn
// back into text. The register checks rest on the RZ30 model, loaded before the first test and
// unloaded after the last. For the runs, entries are built, ordered, joined and then flattened
// into one line of text, so a whole expected transfer fits in one column of test data. The
// metatype declarations let the list types serve as such columns.
Q_DECLARE_METATYPE(QList<qint16>)
Q_DECLARE_METATYPE(QList<tv::datablock::Entry>)
Q_DECLARE_METATYPE(QList<qint32>)

namespace {

// Types are passed as bare numbers throughout these tests; the case names show them as 1 BIT, 2
// WORD, 4 DWORD and 7 FLOAT. The scale is the number base, so 16 marks a hexadecimal value text.
db::Entry entry(const QString &prefix, int number, int type, const QString &value,
                int scale = db::ScaleDecimal)
{
    db::Entry e;
    e.prefix = prefix;
    e.number = number;
    e.type = type;
    e.value = value;
    e.scale = scale;
    return e;
}

// Writes each run as name, first-last and its words in hexadecimal, runs parted by a space: D10 to
// D13 holding 1, 1, 1, 3 becomes "D10-13[1,1,1,3]".
QString describe(const QList<db::Run> &runs)
{
    QStringList parts;
    for (const db::Run &r : runs) {
        QStringList words;
        // The cast to quint16 prints the bit pattern: a word of -2 shows as fffe instead of a
        // signed number.
        for (qint16 w : r.words)
            words << QString::number(quint16(w), 16);
        parts << QStringLiteral("%1%2-%3[%4]")
                     .arg(r.name)
                     .arg(r.first)
                     .arg(r.last)
                     .arg(words.join(QLatin1Char(',')));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestDataBlockRules : public QObject
{
    Q_OBJECT
private slots:
    // Limits such as D7999 come from this model. If loading fails, Qt Test runs none of the
    // class's tests, which spares a string of misleading failures.
    void initTestCase() { QVERIFY(tvtest::loadShippedModel(QStringLiteral("RZ30"))); }
    void cleanupTestCase() { tvtest::unloadModel(); }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("D100") << "D100" << true;
        QTest::newRow("lower case") << "d100" << true;
        // An empty name is allowed, since a row may stand unfilled in the table.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("M100") << "M100" << true;
        QTest::newRow("C199") << "C199" << true;
        QTest::newRow("C200") << "C200" << false;
        QTest::newRow("X0") << "X0" << false;
        QTest::newRow("Y0") << "Y0" << false;
        QTest::newRow("V0") << "V0" << false;
        QTest::newRow("Z0") << "Z0" << false;
        QTest::newRow("SM8000") << "SM8000" << false;
        QTest::newRow("SD8000") << "SD8000" << false;
        QTest::newRow("one letter") << "D" << false;
        QTest::newRow("not a number") << "D1x" << false;
        QTest::newRow("beyond D") << "D99999" << false;
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        // The test upper-cases the name itself, so the "lower case" row covers the caller's habit
        // and does not show that the function ignores case.
        QCOMPARE(db::isAllowedRegisterName(name.toUpper()), allowed);
    }

    void registers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("number");
        QTest::newRow("D100 WORD") << "D100" << 2 << true << "D" << 100;
        QTest::newRow("D7999 WORD") << "D7999" << 2 << true << "D" << 7999;
        // A double word takes two registers. D7999 is the last D, so it fits a WORD but leaves no
        // room for the high word.
        QTest::newRow("D7999 DWORD needs D8000") << "D7999" << 4 << false << "" << -1;
        QTest::newRow("C199 WORD") << "C199" << 2 << true << "C" << 199;
        QTest::newRow("C199 DWORD") << "C199" << 4 << false << "" << -1;
        QTest::newRow("C FLOAT") << "C10" << 7 << false << "" << -1;
        QTest::newRow("T FLOAT") << "T10" << 7 << false << "" << -1;
        // SD8000 parses here although isAllowedRegisterName refuses it: the two functions answer
        // different questions, and a caller that needs both rules must ask both.
        QTest::newRow("SD8000") << "SD8000" << 2 << true << "SD" << 8000;
        QTest::newRow("M100 BIT") << "M100" << 1 << true << "M" << 100;
        QTest::newRow("R32767 WORD") << "R32767" << 2 << true << "R" << 32767;
        QTest::newRow("spaces") << "   " << 2 << false << "" << -1;
    }
    void registers()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(bool, ok);
        QFETCH(QString, prefix);
        QFETCH(int, number);
        QString p;
        int n = -1;
        QCOMPARE(db::parseRegister(name, type, p, n), ok);
        // Prefix and number are compared only after success; the "" and -1 in the refused rows are
        // fillers and promise nothing about the outputs.
        if (ok) {
            QCOMPARE(p, prefix);
            QCOMPARE(n, number);
        }
    }

    void nextNames()
    {
        QString name = QStringLiteral("D100");
        // The name is changed in place, by the width of the type: a DWORD at D100 covers D100 and
        // D101, so the next free name is D102.
        QVERIFY(db::nextRegisterName(name, db::TypeDword));
        QCOMPARE(name, QStringLiteral("D102"));
        name = QStringLiteral("D100");
        QVERIFY(db::nextRegisterName(name, db::TypeWord));
        QCOMPARE(name, QStringLiteral("D101"));
        // The step goes to C200 even though a row may not be named C200, so success here does not
        // mean the new name passes the name check.
        name = QStringLiteral("C199");
        QVERIFY(db::nextRegisterName(name, db::TypeWord));
        QCOMPARE(name, QStringLiteral("C200"));
        name = QStringLiteral("D7999");
        QVERIFY(!db::nextRegisterName(name, db::TypeWord));
    }

    void values_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("base");
        QTest::addColumn<bool>("ok");
        QTest::newRow("BIT 1") << "1"
                               << "BIT" << 10 << true;
        QTest::newRow("BIT 2") << "2"
                               << "BIT" << 10 << false;
        // In decimal a WORD takes both readings of 16 bits, from -32768 to 65535; 65536 and -32769
        // are the first values outside.
        QTest::newRow("WORD 65535") << "65535"
                                    << "WORD" << 10 << true;
        QTest::newRow("WORD 65536") << "65536"
                                    << "WORD" << 10 << false;
        QTest::newRow("WORD -1, a signed 16-bit value") << "-1"
                                                        << "WORD" << 10 << true;
        QTest::newRow("WORD -32768") << "-32768"
                                     << "WORD" << 10 << true;
        QTest::newRow("WORD -32769") << "-32769"
                                     << "WORD" << 10 << false;
        // A hexadecimal WORD is a bit pattern without a sign, so -1 has to be entered as FFFF.
        QTest::newRow("WORD -1 in hexadecimal") << "-1"
                                                << "WORD" << 16 << false;
        QTest::newRow("WORD FFFF") << "FFFF"
                                   << "WORD" << 16 << true;
        QTest::newRow("DWORD -1") << "-1"
                                  << "DWORD" << 16 << true;
        // Unlike a WORD, a DWORD is signed in hexadecimal too. FFFFFFFF is 4294967295, above the
        // limit of 2147483647, and the same bits are entered as -1.
        QTest::newRow("DWORD FFFFFFFF") << "FFFFFFFF"
                                        << "DWORD" << 16 << false;
        QTest::newRow("FLOAT 1.5") << "1.5"
                                   << "FLOAT" << 10 << true;
        QTest::newRow("FLOAT x") << "x"
                                 << "FLOAT" << 10 << false;
    }
    void values()
    {
        QFETCH(QString, value);
        QFETCH(QString, type);
        QFETCH(int, base);
        QFETCH(bool, ok);
        QCOMPARE(db::checkValue(value, type, base), ok);
    }

    // The runs of the download and the read: consecutive registers of a prefix join, the
    // prefixes keep the order of their first row.
    void runs_data()
    {
        QTest::addColumn<QList<db::Entry>>("rows");
        QTest::addColumn<QString>("runs");
        // 65537 is 0x00010001, so the DWORD puts 1 in D11 and 1 in D12. D13 then follows without a
        // gap and all three rows make one run.
        QTest::newRow("D10, D11 DWORD, D13")
            << QList<db::Entry>{entry("D", 10, 2, "1"), entry("D", 11, 4, "65537"),
                                entry("D", 13, 2, "3")}
            << "D10-13[1,1,1,3]";
        QTest::newRow("and D20") << QList<db::Entry>{entry("D", 10, 2, "1"),
                                                     entry("D", 11, 4, "65537"),
                                                     entry("D", 13, 2, "3"), entry("D", 20, 2, "4")}
                                 << "D10-13[1,1,1,3] D20-20[4]";
        // R comes first because its first row does, and R101 still joins R100 across the D row
        // between them.
        QTest::newRow("R100, D5, R101")
            << QList<db::Entry>{entry("R", 100, 2, "1"), entry("D", 5, 2, "2"),
                                entry("R", 101, 2, "3")}
            << "R100-101[1,3] D5-5[2]";
        QTest::newRow("later D7 replaces")
            << QList<db::Entry>{entry("D", 7, 2, "1"), entry("D", 7, 2, "2")} << "D7-7[2]";
        // A repeated register replaces the earlier row only when the type matches too. Here both
        // stay: the DWORD fills D7 and D8 with 1 and 0, and the WORD gets a run of its own behind
        // it, so D7 ends with 2.
        QTest::newRow("WORD D7 behind DWORD D7")
            << QList<db::Entry>{entry("D", 7, 4, "1"), entry("D", 7, 2, "2")}
            << "D7-8[1,0] D7-7[2]";
        QTest::newRow("unsorted rows")
            << QList<db::Entry>{entry("D", 3, 2, "3"), entry("D", 1, 2, "1"), entry("D", 2, 2, "2")}
            << "D1-3[1,2,3]";
        // 40000 is 0x9C40, so the decimal and the hexadecimal row send the same word; -2 goes out
        // as fffe.
        QTest::newRow("WORD 40000 as its pattern")
            << QList<db::Entry>{entry("D", 0, 2, "40000"), entry("D", 1, 2, "9C40", 16),
                                entry("D", 2, 2, "-2")}
            << "D0-2[9c40,9c40,fffe]";
        // 1.5 as a 32-bit float is 0x3FC00000; the low word 0 goes to D0 and the high word 3fc0 to
        // D1.
        QTest::newRow("FLOAT 1.5") << QList<db::Entry>{entry("D", 0, 7, "1.5")} << "D0-1[0,3fc0]";
        // The unreadable DWORD still takes its two words, so the words keep matching the registers
        // of the run.
        QTest::newRow("unreadable value gives 0")
            << QList<db::Entry>{entry("D", 0, 4, "x")} << "D0-1[0,0]";
    }
    void runs()
    {
        QFETCH(QList<db::Entry>, rows);
        QFETCH(QString, runs);
        // The flag asks for the words: true for a download, false for a read, where the controller
        // supplies them.
        QCOMPARE(describe(db::buildRuns(db::orderEntries(rows), true)), runs);
        // A read asks for the same registers without words.
        for (const db::Run &r : db::buildRuns(db::orderEntries(rows), false))
            QVERIFY(r.words.isEmpty());
    }

    void protectedAreas_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("touches");
        QTest::newRow("SD8000-8020") << "SD" << 8000 << 8020 << true;
        QTest::newRow("SD8013") << "SD" << 8013 << 8013 << true;
        // 8013 is inside the protected part and 8020 is not, so a span starting at 8020 is free
        // while 8000 to 8020 is caught by what lies between.
        QTest::newRow("SD8020-8030") << "SD" << 8020 << 8030 << false;
        // One shared register is enough: this span only reaches R30000 with its last one, and
        // ending at R29999 frees it. D30000 has the same number but another prefix.
        QTest::newRow("R29990-30000") << "R" << 29990 << 30000 << true;
        QTest::newRow("R29990-29999") << "R" << 29990 << 29999 << false;
        QTest::newRow("R32768 up") << "R" << 32768 << 32800 << false;
        QTest::newRow("D30000") << "D" << 30000 << 30000 << false;
    }
    void protectedAreas()
    {
        QFETCH(QString, name);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(bool, touches);
        QCOMPARE(db::touchesProtectedArea(name, first, last), touches);
    }

    // Uploaded words come back in the row's scale and in the range its Value check takes,
    // so the next download sends them again.
    void uploadedTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<bool>("hasHigh");
        QTest::addColumn<QString>("text");
        QTest::newRow("WORD 0xFFFF") << 2 << 10 << 0xFFFF << 0 << false << "65535";
        QTest::newRow("WORD hex") << 2 << 16 << 0x9C40 << 0 << false << "9C40";
        // High 0xFFFF and low 0x0001 make 0xFFFF0001, which is -65535 as a signed double word.
        QTest::newRow("DWORD -65535") << 4 << 10 << 0x0001 << 0xFFFF << true << "-65535";
        // The sign is kept in hexadecimal because FFFF0001 would be beyond the signed range and
        // fail the value check at the end of the test.
        QTest::newRow("DWORD hex -65535") << 4 << 16 << 0x0001 << 0xFFFF << true << "-FFFF";
        // With no high word, the low one is taken as a signed 16-bit number, so 0xFFFF becomes -1
        // and not 65535.
        QTest::newRow("DWORD without high") << 4 << 10 << 0xFFFF << 0 << false << "-1";
        QTest::newRow("FLOAT 1.5") << 7 << 10 << 0x0000 << 0x3FC0 << true << "1.5";
        QTest::newRow("BIT 1") << 1 << 10 << 1 << 0 << false << "1";
    }
    void uploadedTexts()
    {
        QFETCH(int, type);
        QFETCH(int, scale);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(bool, hasHigh);
        QFETCH(QString, text);
        const QString got = db::uploadedText(type, scale, quint16(low), quint16(high), hasHigh);
        QCOMPARE(got, text);
        const QString typeText = db::typeTextOf(type);
        QVERIFY(db::checkValue(got, typeText, scale));
    }

    void equations_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("operand");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QList<qint32>>("values");
        // The count includes the start value, so 3 values from 100 by +5 end at 110.
        QTest::newRow("+5") << 100 << "+" << 5 << 3 << true << QList<qint32>{100, 105, 110};
        QTest::newRow("*2") << 3 << "*" << 2 << 4 << true << QList<qint32>{3, 6, 12, 24};
        // Each value is worked out from the one before with whole-number division: 7 / 2 gives 3,
        // then 3 / 2 gives 1.
        QTest::newRow("/2") << 7 << "/" << 2 << 3 << true << QList<qint32>{7, 3, 1};
        QTest::newRow("-1") << 0 << "-" << 1 << 3 << true << QList<qint32>{0, -1, -2};
        QTest::newRow("/0") << 7 << "/" << 0 << 3 << false << QList<qint32>{};
        QTest::newRow("other operator") << 7 << "%" << 2 << 3 << false << QList<qint32>{};
        const int min = std::numeric_limits<qint32>::min();
        const int max = std::numeric_limits<qint32>::max();
        // The true quotient, 2147483648, does not fit in 32 bits, and plain C++ leaves this
        // division undefined. The series must wrap back to the minimum instead.
        QTest::newRow("INT_MIN / -1 wraps")
            << min << "/" << -1 << 3 << true << QList<qint32>{min, min, min};
        QTest::newRow("sum wraps") << max << "+" << 1 << 2 << true << QList<qint32>{max, min};
        // 65536 * 65536 is 2 to the power 32, whose low 32 bits are 0.
        QTest::newRow("product wraps")
            << 65536 << "*" << 65536 << 2 << true << QList<qint32>{65536, 0};
    }
    void equations()
    {
        QFETCH(int, start);
        QFETCH(QString, op);
        QFETCH(int, operand);
        QFETCH(int, count);
        QFETCH(bool, ok);
        QFETCH(QList<qint32>, values);
        // The leftover 42 shows that the output is replaced, not appended to, and that a refused
        // equation such as "/0" leaves it empty.
        QList<qint32> got{42};
        QCOMPARE(db::equationSeries(start, op.at(0), operand, count, got), ok);
        QCOMPARE(got, values);
    }
};

TV_TEST_CLASS(TestDataBlockRules)
#include "tst_datablockrules.moc"
