// The monitor tables' and the monitor dock's rules over a real controller model: the
// check of a typed register and the next register, the value texts, the reads and the
// value entry, and the ".mnt" and "MonitorDock.syc" files with hostile inputs.
#include "monitorfiles.h"
#include "monitorrules.h"
#include "monitorvalues.h"

#include "elementfile.h"
#include "plc.h"
#include "project.h"
#include "registerofplc.h"
#include "testregistry.h"
#include "vl408/vl408variable.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

// Copies the bit pattern instead of converting the value, so a float can be compared with the raw
// 32-bit buffers the monitor functions take: 1.5f gives 0x3FC00000, not 1. memcpy does this
// without breaking the aliasing rules, as a pointer cast would.
quint32 floatBits(float f)
{
    quint32 v = 0;
    std::memcpy(&v, &f, sizeof v);
    return v;
}

// A file that can't be opened gives the same empty array as an empty file, so a caller can't tell
// the two apart from the result.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates, so a shorter content replaces a longer one completely; the truncation test
// relies on this when it writes many lengths to one path. The file is closed on return, before a
// reader opens it. A short write counts as failure.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Qt Test calls initTestCase once, then runs each slot that has a matching _data function once per
// row. The slots share only the project and PLC singletons; rows, strings and temporary
// directories are made anew inside each run, so the cases don't depend on their order.
class TestMonitorRules : public QObject
{
    Q_OBJECT
private slots:
    // The project has to exist and have its model before the PLC gets its own, because setModel
    // takes the UID from the project. A QVERIFY that fails here keeps Qt Test from running the
    // test slots at all.
    void initTestCase()
    {
        project::createInstance();
        project::instance()->setPLCModel(QStringLiteral("RZ30"), QString());
        specificPLC *plc = specificPLC::createInstance(QStringLiteral("NONE"));
        QVERIFY(plc);
        plc->setModel(QStringLiteral("RZ30"), project::instance()->plcUID());
        // Proves that the model really brought its register areas. Later tests look up D with the
        // same arguments and read its last number.
        QVERIFY(plc->findRegister(QStringLiteral("D"), 2));
    }
    // Tears down in the reverse order of creation, so the project outlives the PLC that was set up
    // with its UID.
    void cleanupTestCase()
    {
        specificPLC::destroyInstance();
        project::destroyInstance();
    }

    // The type codes are 1 for a bit, 2 for a word, 4 for a double word and 7 for a float. Refused
    // rows expect the typed text together with 77 and K9, the values the test puts in beforehand;
    // accepted rows expect the text split into letters, number and K prefix.
    void checkRegister_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("reg"); // after the check
        QTest::addColumn<int>("addr");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("D alone") << "D" << 2 << false << "D" << 77 << "K9";
        QTest::newRow("SD without number") << "SD" << 2 << false << "SD" << 77 << "K9";
        QTest::newRow("D100") << "D100" << 2 << true << "D" << 100 << "";
        QTest::newRow("SD8013 two letters") << "SD8013" << 2 << true << "SD" << 8013 << "";
        QTest::newRow("SM8000 bit") << "SM8000" << 1 << true << "SM" << 8000 << "";
        // X and Y numbers are octal, so the digits 8 and 9 can't occur in them. The same digits
        // are fine in decimal areas such as SD8013.
        QTest::newRow("X8 not octal") << "X8" << 1 << false << "X8" << 77 << "K9";
        QTest::newRow("Y9 not octal") << "Y9" << 1 << false << "Y9" << 77 << "K9";
        // Read as octal, 10 is 1 * 8 + 0 = 8, and 17 in the next row is 1 * 8 + 7 = 15. The row
        // stores this plain number, not the typed digits.
        QTest::newRow("Y10 is 8") << "Y10" << 1 << true << "Y" << 8 << "";
        QTest::newRow("Y17 is 15") << "Y17" << 1 << true << "Y" << 15 << "";
        // The digit after K counts groups of four bits: K4 covers 16 bits and fills a word. A
        // group can't be shown as a float, so the same text is refused with type 7.
        QTest::newRow("K4M0 word") << "K4M0" << 2 << true << "M" << 0 << "K4";
        QTest::newRow("K4M0 float") << "K4M0" << 7 << false << "K4M0" << 77 << "K9";
        // Five groups are 20 bits, too many for a word but within a double word, so only the type
        // decides between this row and the next. K9 would need 36 bits and fits neither; K without
        // a digit is refused too.
        QTest::newRow("K5M0 word") << "K5M0" << 2 << false << "K5M0" << 77 << "K9";
        QTest::newRow("K5M0 dword") << "K5M0" << 4 << true << "M" << 0 << "K5";
        QTest::newRow("K9M0") << "K9M0" << 4 << false << "K9M0" << 77 << "K9";
        QTest::newRow("KM0") << "KM0" << 2 << false << "KM0" << 77 << "K9";
        QTest::newRow("C5 float") << "C5" << 7 << false << "C5" << 77 << "K9";
        QTest::newRow("T5 float") << "T5" << 7 << false << "T5" << 77 << "K9";
        // C5 is a 16-bit counter, so a double word takes two neighbouring counters, whereas C200
        // holds 32 bits by itself. The check accepts both; the difference shows later in the name
        // used for reading and writing.
        QTest::newRow("C5 dword as 16-bit pair") << "C5" << 4 << true << "C" << 5 << "";
        QTest::newRow("C200 dword") << "C200" << 4 << true << "C" << 200 << "";
        QTest::newRow("Z0 dword") << "Z0" << 4 << true << "Z" << 0 << "";
        // Only digits may follow the letters. A lenient integer conversion would accept the sign,
        // so these rows hold the check to the stricter rule.
        QTest::newRow("sign refused") << "D-1" << 2 << false << "D-1" << 77 << "K9";
        QTest::newRow("blank refused") << "D 1" << 2 << false << "D 1" << 77 << "K9";
    }
    void checkRegister()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(bool, valid);
        QFETCH(QString, reg);
        QFETCH(int, addr);
        QFETCH(QString, prefix);
        MONITOR_DOCK_ROW row;
        row.reg = text;
        row.type = type;
        // A failed check leaves these as they were.
        row.addr = 77;
        // A stale prefix makes success visible as well: D100 must come out with an empty prefix,
        // so an accepted row has to clear K9 and not merely skip the field.
        row.kPrefix = QStringLiteral("K9");
        QCOMPARE(tvmonitor::checkRegister(row), valid);
        QCOMPARE(row.reg, reg);
        QCOMPARE(row.addr, addr);
        QCOMPARE(row.kPrefix, prefix);
        QVERIFY(!row.valid); // the caller sets it
    }

    // The last number of a word area takes no DWORD: its pair would leave the area.
    void lastWordOfAnAreaTakesNoDword()
    {
        const registerOfPLC *d = specificPLC::instance()->findRegister(QStringLiteral("D"), 2);
        QVERIFY(d);
        MONITOR_ROW row;
        row.reg = QStringLiteral("D%1").arg(d->last());
        row.type = 4;
        QVERIFY(!tvmonitor::checkRegister(row));
        // A successful check cuts reg down to its letters, so the full text is set again before
        // each call and the second check doesn't depend on what the first one left. The same
        // number passes as a word because one register is enough.
        row.reg = QStringLiteral("D%1").arg(d->last());
        row.type = 2;
        QVERIFY(tvmonitor::checkRegister(row));
    }

    // A checked row names its device as the user typed it: X and Y count in octal, so the
    // symbol and note of Y10 are those of Y10, not of Y8.
    void checkedRowKeepsItsName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::newRow("Y10") << "Y10" << 1;
        QTest::newRow("X17") << "X17" << 1;
        QTest::newRow("Y0") << "Y0" << 1;
        QTest::newRow("D100") << "D100" << 2;
        QTest::newRow("SM8000") << "SM8000" << 1;
        QTest::newRow("C200") << "C200" << 4;
    }
    // Round trip through the split form: Y10 is stored as Y and 8, and canonicalName must print
    // the 8 in octal again to get Y10. The check has to run first, since it fills in the letters
    // and number that the name is built from.
    void checkedRowKeepsItsName()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        MONITOR_ROW row;
        row.reg = text;
        row.type = type;
        QVERIFY(tvmonitor::checkRegister(row));
        QCOMPARE(tvmonitor::canonicalName(row), text);
    }

    // The step is the width of the type: one number for a bit or word, two for a double word, so
    // that consecutive rows don't overlap. D0 as a double word uses D0 and D1, hence D2 comes
    // next.
    void nextRegister_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("next"); // empty: none
        // Counting goes on in octal: 7 + 1 = 8 is written 10, so the device after Y7 is Y10.
        QTest::newRow("Y7 to Y10") << "Y7" << 1 << "Y10";
        QTest::newRow("D0 word") << "D0" << 2 << "D1";
        QTest::newRow("D0 dword") << "D0" << 4 << "D2";
        QTest::newRow("D100 dword") << "D100" << 4 << "D102";
        // Crossing from the 16-bit to the 32-bit counters is not treated as the end of the area.
        QTest::newRow("C199 to C200") << "C199" << 2 << "C200";
        QTest::newRow("bit group has none") << "K4M0" << 2 << "";
        QTest::newRow("too short") << "D" << 2 << "";
        QTest::newRow("invalid") << "X8" << 1 << "";
    }
    // nextRegister changes the text in place and reports success by its return value. Without a
    // successor it must return false and leave the text alone, which the second comparison checks
    // against the original.
    void nextRegister()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(QString, next);
        QString t = text;
        QCOMPARE(tvmonitor::nextRegister(t, type), !next.isEmpty());
        QCOMPARE(t, next.isEmpty() ? text : next);
    }

    // One past last() is outside the area, so there is no next register even for a single word.
    void nextRegisterStopsAtTheAreaEnd()
    {
        const registerOfPLC *d = specificPLC::instance()->findRegister(QStringLiteral("D"), 2);
        QString t = QStringLiteral("D%1").arg(d->last());
        QVERIFY(!tvmonitor::nextRegister(t, 2));
    }

    // The table and the dock follow different rules for the same register and current type. On D
    // the table lets FLOAT stand while the dock turns it into WORD; both replace BIT, which a word
    // register can't be, and both keep DWORD.
    void forcedTypes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("dock");
        QTest::newRow("D over BIT") << "D100"
                                    << "BIT"
                                    << "WORD"
                                    << "WORD";
        QTest::newRow("D over FLOAT") << "D100"
                                      << "FLOAT"
                                      << "FLOAT"
                                      << "WORD";
        QTest::newRow("D over DWORD") << "D100"
                                      << "DWORD"
                                      << "DWORD"
                                      << "DWORD";
        // The type follows from the group count: 4 * 4 = 16 bits give WORD, and 8 * 4 = 32 bits in
        // the next row give DWORD, whatever was chosen before.
        QTest::newRow("K4") << "K4M0"
                            << "BIT"
                            << "WORD"
                            << "WORD";
        QTest::newRow("K8") << "K8M0"
                            << "WORD"
                            << "DWORD"
                            << "DWORD";
        QTest::newRow("SM bit") << "SM8000"
                                << "WORD"
                                << "BIT"
                                << "BIT";
        QTest::newRow("SD word") << "SD8000"
                                 << "BIT"
                                 << "WORD"
                                 << "WORD";
        // A counter can be shown as a contact or as a value, so its letters alone settle nothing.
        // With no current type the table leaves the choice open and the dock falls back to WORD;
        // an existing BIT is kept by both.
        QTest::newRow("C into empty") << "C5"
                                      << ""
                                      << ""
                                      << "WORD";
        QTest::newRow("C keeps BIT") << "C5"
                                     << "BIT"
                                     << "BIT"
                                     << "BIT";
    }
    void forcedTypes()
    {
        QFETCH(QString, text);
        QFETCH(QString, current);
        QFETCH(QString, table);
        QFETCH(QString, dock);
        QCOMPARE(tvmonitor::tableForcedType(text, current), table);
        QCOMPARE(tvmonitor::dockImposedType(text, current), dock);
    }

    // Names are matched with case. An unknown name gives code 0 but index -1, because 0 is a valid
    // list position. Index and code are different numbers: DWORD has index 2, while its type code
    // is 4.
    void typeCodes()
    {
        QCOMPARE(tvmonitor::typeCode("FLOAT"), 7);
        QCOMPARE(tvmonitor::typeCode("word"), 0);
        QCOMPARE(tvmonitor::typeIndex("word"), -1);
        QCOMPARE(tvmonitor::typeIndex("DWORD"), 2);
    }

    // The buffer is always 32 bits wide and the type tells how much of it counts. Radix 20 is no
    // number base but the code for ASCII.
    void tableValues_data()
    {
        QTest::addColumn<quint32>("buffer");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("radix");
        QTest::addColumn<QString>("text");
        // Decimal shows the low 16 bits as a signed value, so 0xFFFF becomes -1. Hex and binary
        // show the bits themselves and must not carry the sign into the upper half, which would
        // give FFFFFFFF for a word.
        QTest::newRow("word -1 dec") << 0xFFFFu << 2 << 10 << "-1";
        QTest::newRow("word -1 hex") << 0xFFFFu << 2 << 16 << "FFFF";
        QTest::newRow("word -1 bin") << 0xFFFFu << 2 << 2 << QString(16, '1');
        QTest::newRow("dword -1 hex") << 0xFFFFFFFFu << 4 << 16 << "FFFFFFFF";
        QTest::newRow("dword -1 bin") << 0xFFFFFFFFu << 4 << 2 << QString(32, '1');
        QTest::newRow("word 255 hex") << 255u << 2 << 16 << "FF";
        QTest::newRow("word 255 bin") << 255u << 2 << 2 << "11111111";
        // The low byte comes first: 0x4241 holds 0x41, an A, in its low byte and 0x42, a B, in its
        // high byte. A high byte that is zero or a space is shown as two blanks in the next two
        // rows.
        QTest::newRow("word ascii AB") << 0x4241u << 2 << 20 << "AB";
        QTest::newRow("word ascii A") << 0x0041u << 2 << 20 << "A  ";
        QTest::newRow("word ascii space") << 0x2041u << 2 << 20 << "A  ";
        QTest::newRow("float 1.5") << floatBits(1.5f) << 7 << 10 << "1.5";
        // Floats are shown with seven significant digits, about what a 32-bit float can hold, and
        // without trailing zeros; large values change to exponent form.
        QTest::newRow("float third") << floatBits(1.0f / 3) << 7 << 10 << "0.3333333";
        QTest::newRow("float big") << floatBits(1e10f) << 7 << 10 << "1e+10";
        QTest::newRow("bit any scale") << 1u << 1 << 16 << "1";
        // An unknown radix falls back to decimal, but an unknown type gives an empty text, since
        // nothing says how many bits to read.
        QTest::newRow("unknown scale shows decimal") << 0xFFFFu << 2 << 3 << "-1";
        QTest::newRow("unknown type") << 5u << 3 << 10 << "";
    }
    void tableValues()
    {
        QFETCH(quint32, buffer);
        QFETCH(int, type);
        QFETCH(int, radix);
        QFETCH(QString, text);
        QCOMPARE(tvmonitor::formatTableValue(buffer, type, radix), text);
    }

    // The dock has no radix: words and double words are signed decimal, so 0x8000 as a word is
    // -32768. The float result is compared in upper case, which leaves the case of the exponent
    // letter open.
    void dockValues()
    {
        QCOMPARE(tvmonitor::formatDockValue(floatBits(2.5e-8f), 7).toUpper(), QString("2.5E-08"));
        QCOMPARE(tvmonitor::formatDockValue(floatBits(0.5f), 7), QString("0.5"));
        QCOMPARE(tvmonitor::formatDockValue(0x8000u, 2), QString("-32768"));
        QCOMPARE(tvmonitor::formatDockValue(0xFFFFFFFFu, 4), QString("-1"));
    }

    // The name for a read depends on type as well as letters. C5 as a bit reads the contact C, as
    // a word the counter value CV; from the 32-bit counters the value is 32CV. The count is in
    // units of that device: words for values, single bits for contacts and groups.
    void reads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("listed"); // count of the monitored variable
        QTest::newRow("C10 dword") << "C10" << 4 << "CV" << 2 << 2;
        QTest::newRow("C5 word") << "C5" << 2 << "CV" << 1 << 1;
        QTest::newRow("C200 dword") << "C200" << 4 << "32CV" << 2 << 2;
        QTest::newRow("C5 contact") << "C5" << 1 << "C" << 1 << 1;
        QTest::newRow("T5 word") << "T5" << 2 << "TV" << 1 << 1;
        QTest::newRow("T5 contact") << "T5" << 1 << "T" << 1 << 1;
        // A bit group is read as its single bits, 4 * 4 = 16 of them starting at M0, not as one
        // word.
        QTest::newRow("K4M0 word") << "K4M0" << 2 << "M" << 16 << 16;
        QTest::newRow("D100 float") << "D100" << 7 << "D" << 2 << 2;
    }
    void reads()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(int, count);
        QFETCH(int, listed);
        MONITOR_DOCK_ROW row;
        row.reg = text;
        row.type = type;
        QVERIFY(tvmonitor::checkRegister(row));
        QString n;
        int c = 0;
        tvmonitor::readSpec(row, n, c);
        QCOMPARE(n, name);
        QCOMPARE(c, count);
        // The monitored variable keeps the letters of the checked row, so for C5 as a word it says
        // C where readSpec says CV. Only the count has to agree with the read.
        const VARIABLE v = tvmonitor::monitorVariable(row);
        QCOMPARE(v.name, row.reg); // the bare letters
        QCOMPARE(int(v.count), listed);
        QCOMPARE(int(v.indexNumber), -1);
    }

    // Refused rows carry an empty name and zeros as fillers, which the test never compares.
    // Accepted ones give the device, count and raw buffer that are to be written.
    void valueEntry_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        QTest::addColumn<quint32>("buffer");
        // A word takes -32768 to 32767, and hex input is held to the same upper limit: 0x7FFF
        // passes, 0x8000 is 32768 and doesn't. The negative limit is stored in 16 bits, so -32768
        // becomes 0x8000.
        QTest::newRow("word 0x7FFF") << "D0" << 2 << "0x7FFF" << true << "D" << 1 << 0x7FFFu;
        QTest::newRow("word 0x8000") << "D0" << 2 << "0x8000" << false << "" << 0 << 0u;
        QTest::newRow("word -32768") << "D0" << 2 << "-32768" << true << "D" << 1 << 0x8000u;
        QTest::newRow("word 32768") << "D0" << 2 << "32768" << false << "" << 0 << 0u;
        QTest::newRow("word text") << "D0" << 2 << "1x" << false << "" << 0 << 0u;
        QTest::newRow("dword min") << "D0" << 4 << "-2147483648" << true << "D" << 2 << 0x80000000u;
        // For a double word the hex form may use the full 32 bits, unlike for a word. The same
        // value in decimal, 4294967295, is above the signed limit of 2147483647 and is refused.
        QTest::newRow("dword hex max")
            << "D0" << 4 << "0xFFFFFFFF" << true << "D" << 2 << 0xFFFFFFFFu;
        QTest::newRow("dword decimal too big")
            << "D0" << 4 << "4294967295" << false << "" << 0 << 0u;
        QTest::newRow("bit 2") << "M5" << 1 << "2" << false << "" << 0 << 0u;
        QTest::newRow("bit 1") << "M5" << 1 << "1" << true << "M" << 1 << 1u;
        QTest::newRow("float") << "D0" << 7 << "1.5" << true << "D" << 2 << floatBits(1.5f);
        QTest::newRow("counter word") << "C10" << 2 << "7" << true << "CV" << 1 << 7u;
        QTest::newRow("counter dword") << "C10" << 4 << "7" << true << "CV" << 2 << 7u;
        QTest::newRow("32-bit counter") << "C200" << 4 << "7" << true << "32CV" << 2 << 7u;
        QTest::newRow("timer") << "T5" << 2 << "7" << true << "TV" << 1 << 7u;
        // Writing a group keeps the K prefix in the name, K4M, while reading the same row uses
        // plain M; the count is 16 either way.
        QTest::newRow("bit group") << "K4M0" << 2 << "5" << true << "K4M" << 16 << 5u;
        QTest::newRow("empty") << "D0" << 2 << "" << false << "" << 0 << 0u;
    }
    void valueEntry()
    {
        QFETCH(QString, element);
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(bool, written);
        QFETCH(QString, name);
        QFETCH(int, count);
        QFETCH(quint32, buffer);
        MONITOR_DOCK_ROW row;
        row.reg = element;
        row.type = type;
        // checkRegister only returns its verdict, and dockEntry looks at the flag in the row, so
        // the caller has to store the result before an entry can be accepted.
        row.valid = tvmonitor::checkRegister(row);
        QVERIFY(row.valid);
        tvmonitor::DeviceWrite w;
        QCOMPARE(tvmonitor::dockEntry(row, typed, w), written);
        if (!written)
            return;
        QCOMPARE(w.name, name);
        QCOMPARE(w.count, count);
        QCOMPARE(w.buffer, buffer);
        // An invalid row writes nothing.
        row.valid = false;
        // Uses the text that was accepted a moment ago, so the cleared flag is the only possible
        // cause of the refusal.
        QVERIFY(!tvmonitor::dockEntry(row, typed, w));
    }

    // ---- files

    void tableFileRoundTrip_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("no password") << QString();
        QTest::newRow("password") << QStringLiteral("abc");
    }
    void tableFileRoundTrip()
    {
        QFETCH(QString, password);
        QTemporaryDir dir;
        const QString path = tvmonitor::monitorTablePath(dir.path(), QStringLiteral("Tab"));
        // Holds both a null and an empty register text. QDataStream writes the two differently, so
        // a blank row can keep its kind through the file.
        const QList<tvmonitor::TableFileRow> rows{{QStringLiteral("D100"), "WORD", "Hex"},
                                                  {QString(), "WORD", "Dex"},
                                                  {QStringLiteral(""), "BIT", "Bin"},
                                                  {QStringLiteral("D0"), "WORD", "ASCII"}};
        QVERIFY(tvmonitor::writeMonitorTable(path, password, QStringLiteral("Tab"), rows));
        // The layout: magic, password block only with a password, the name, the count.
        QDataStream in(fileBytes(path));
        qint32 magic = 0;
        QString first;
        in >> magic >> first;
        QCOMPARE(magic, elementfile::kMagic);
        // With a password the marker text stands right after the magic, where the table name would
        // otherwise be; that is how the two layouts differ.
        QCOMPARE(first,
                 password.isEmpty() ? QStringLiteral("Tab") : QStringLiteral("###Wkellabi###"));
        QList<tvmonitor::TableFileRow> back;
        QCOMPARE(int(tvmonitor::readMonitorTable(path, password, "Tab", back).status),
                 int(tvmonitor::FileStatus::Ok));
        QCOMPARE(back.size(), rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(back.at(i).reg, rows.at(i).reg);
            QCOMPARE(back.at(i).type, rows.at(i).type);
            QCOMPARE(back.at(i).scale, rows.at(i).scale);
        }
        // QCOMPARE treats a null and an empty QString as equal, so the loop above can't notice if
        // one turned into the other. These two checks do.
        QVERIFY(back.at(1).reg.isNull());
        QVERIFY(!back.at(2).reg.isNull());
    }

    // Whatever is wrong with a file, it is refused whole and the rows stay.
    void hostileTableFilesRefused_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("other table name") << "name";
        QTest::newRow("other password") << "password";
        QTest::newRow("negative count") << "negative";
        QTest::newRow("absurd count") << "huge";
        QTest::newRow("unknown magic") << "magic";
        QTest::newRow("path in the name") << "path";
    }
    // Builds a small file by hand with one row and a single kind of damage per run, because the
    // regular writer wouldn't produce such content. The list starts with a marker row X, which
    // must still be there after the refusal.
    void hostileTableFilesRefused()
    {
        QFETCH(QString, damage);
        QTemporaryDir dir;
        QString name = QStringLiteral("Tab");
        const QString path = tvmonitor::monitorTablePath(dir.path(), name);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            const qint32 magic = damage == "magic" ? 0x12345678 : elementfile::kMagic;
            out << magic;
            if (damage == "password")
                out << QStringLiteral("###Wkellabi###") << QStringLiteral("other");
            out << (damage == "name" ? QStringLiteral("Other") : name);
            // Neither count fits the single row that follows: -1 is below zero and 0x7FFFFFFF
            // promises over two billion rows. A reader must not size a list or run a loop on such
            // a number before checking it.
            out << qint32(damage == "negative" ? -1 : damage == "huge" ? 0x7FFFFFFF : 1);
            out << QStringLiteral("D0") << QStringLiteral("WORD") << QStringLiteral("Dex");
        }
        QVERIFY(writeBytes(path, bytes));
        QList<tvmonitor::TableFileRow> rows{{"X", "Y", "Z"}};
        // The name changes only after the file has been written under the plain one, so this case
        // tests the requested name, not the bytes.
        if (damage == "path")
            name = QStringLiteral("../Tab");
        const tvmonitor::FileResult r = tvmonitor::readMonitorTable(
            damage == "path" ? tvmonitor::monitorTablePath(dir.path(), name) : path, "mine", name,
            rows);
        QCOMPARE(int(r.status), int(tvmonitor::FileStatus::Refused));
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().reg, QStringLiteral("X"));
    }

    // Tries each possible cut of two well-formed files, from zero bytes to one byte short, so the
    // end falls inside the magic, the lengths, the texts and between rows. An empty file counts as
    // refused, not as missing.
    void truncatedFilesRefused()
    {
        QTemporaryDir dir;
        const QString path = tvmonitor::monitorTablePath(dir.path(), "Tab");
        QVERIFY(tvmonitor::writeMonitorTable(path, QString(), "Tab",
                                             {{"D100", "WORD", "Hex"}, {"M5", "BIT", "Bin"}}));
        const QByteArray whole = fileBytes(path);
        const QString dock = tvmonitor::monitorDockPath(dir.path());
        QVERIFY(
            tvmonitor::writeMonitorDock(dir.path(), QString(), {{"D100", "WORD"}, {"M5", "BIT"}}));
        const QByteArray wholeDock = fileBytes(dock);
        for (int cut = 0; cut < whole.size(); ++cut) {
            QVERIFY(writeBytes(path, whole.left(cut)));
            QList<tvmonitor::TableFileRow> rows;
            QCOMPARE(int(tvmonitor::readMonitorTable(path, QString(), "Tab", rows).status),
                     int(tvmonitor::FileStatus::Refused));
            // A cut inside the second row leaves a complete first row in the file; it must not
            // reach the caller either.
            QVERIFY(rows.isEmpty());
        }
        for (int cut = 0; cut < wholeDock.size(); ++cut) {
            QVERIFY(writeBytes(dock, wholeDock.left(cut)));
            QList<tvmonitor::DockFileRow> rows;
            QCOMPARE(int(tvmonitor::readMonitorDock(dock, QString(), rows).status),
                     int(tvmonitor::FileStatus::Refused));
        }
    }

    // The table reader takes the older magic; the dock reader does not. A dock file
    // without password section loads into a project with a password.
    void magicsAndPasswordSections()
    {
        QTemporaryDir dir;
        const QString path = tvmonitor::monitorTablePath(dir.path(), "Tab");
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // Apart from the magic the layout is the one in use now: name, count, then three texts
            // per row.
            out << elementfile::kOldMagic << QStringLiteral("Tab") << qint32(1)
                << QStringLiteral("D1") << QStringLiteral("WORD") << QStringLiteral("Dex");
        }
        QVERIFY(writeBytes(path, bytes));
        QList<tvmonitor::TableFileRow> rows;
        QCOMPARE(int(tvmonitor::readMonitorTable(path, QString(), "Tab", rows).status),
                 int(tvmonitor::FileStatus::Ok));
        QCOMPARE(rows.value(0).reg, QStringLiteral("D1"));

        const QString dock = tvmonitor::monitorDockPath(dir.path());
        QByteArray old;
        {
            QDataStream out(&old, QIODevice::WriteOnly);
            // A dock list without rows, so no row data can play a part in the refusal.
            out << elementfile::kOldMagic << QStringLiteral("MonitorDock") << qint32(0);
        }
        QVERIFY(writeBytes(dock, old));
        QList<tvmonitor::DockFileRow> docked;
        QCOMPARE(int(tvmonitor::readMonitorDock(dock, QString(), docked).status),
                 int(tvmonitor::FileStatus::Refused));

        // Replaces the old-magic file at the same path with one the dock reader accepts.
        QVERIFY(tvmonitor::writeMonitorDock(dir.path(), QString(), {{"D5", "WORD"}}));
        QCOMPARE(int(tvmonitor::readMonitorDock(dock, QStringLiteral("secret"), docked).status),
                 int(tvmonitor::FileStatus::Ok));
        QCOMPARE(docked.value(0).element, QStringLiteral("D5"));
        QVERIFY(tvmonitor::writeMonitorDock(dir.path(), QStringLiteral("one"), {{"D6", "WORD"}}));
        QCOMPARE(int(tvmonitor::readMonitorDock(dock, QStringLiteral("two"), docked).status),
                 int(tvmonitor::FileStatus::Refused));
        // The refused read must leave the list from the earlier successful one untouched: D5 stays
        // and D6 never shows up.
        QCOMPARE(docked.value(0).element, QStringLiteral("D5"));
        // A file that doesn't exist has its own status, so a caller can tell a project that has no
        // dock list yet from one whose list is damaged.
        QList<tvmonitor::DockFileRow> none;
        QCOMPARE(
            int(tvmonitor::readMonitorDock(dir.filePath("nothing.syc"), QString(), none).status),
            int(tvmonitor::FileStatus::Missing));
    }

    // These codes are the scale texts stored in the table files, so changing one would make
    // existing files read differently. A null code counts as decimal, radix 10.
    void scaleCodes()
    {
        QCOMPARE(tvmonitor::scaleCodeOf(10), QStringLiteral("Dex"));
        QCOMPARE(tvmonitor::scaleCodeOf(20), QStringLiteral("ASCII"));
        QCOMPARE(tvmonitor::radixOfScaleCode(QString()), 10);
        QCOMPARE(tvmonitor::radixOfScaleCode("ASCII"), 20);
        QCOMPARE(tvmonitor::radixOfScaleCode("Bin"), 2);
    }
};
// The class with Q_OBJECT is defined in a source file, so the moc output is included below, after
// the definition it needs; without it the meta-object code would be missing at link time.
TV_TEST_CLASS(TestMonitorRules)

#include "tst_monitorrules.moc"
