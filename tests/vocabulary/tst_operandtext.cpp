// Operand texts as every library reads them: digit groups, constants, index suffixes,
// device letters and numbering. The rows hold the readings the language checks, the
// machine code, the simulator and the register dialog relied on before they shared
// this code, their odd corners included.
#include "operandtext.h"
#include "testregistry.h"

#include <QTest>

using namespace tv::operand;

// Each _data slot lists operand texts with the expected readings, and the slot of the same name
// passes every row to the functions under test. The functions work on the bare text and keep no
// state, so rows are independent. Several of them look only at positions or first letters and
// accept texts that are no valid operand; the rows pin down those readings too. A change in one of
// them therefore alters what callers get for malformed input.
class TestOperandText : public QObject
{
    Q_OBJECT
private slots:
    // A text is a group when it starts with a capital K and contains a group letter somewhere
    // after it. The digit is read separately from the second character, whatever the first one is,
    // and is -1 when that character is missing or no digit.
    void groups_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bit");
        QTest::addColumn<bool>("word");
        QTest::addColumn<bool>("simulated");
        QTest::addColumn<int>("digit");
        // text                                 bit   word   sim    digit
        QTest::newRow("K4X0") << "K4X0" << true << false << true << 4;
        QTest::newRow("K2M10V1") << "K2M10V1" << true << false << true << 2;
        QTest::newRow("K8Y17") << "K8Y17" << true << false << true << 8;
        QTest::newRow("K1S0") << "K1S0" << true << false << true << 1;
        QTest::newRow("K4SM0 is a bit group by its S and M")
            << "K4SM0" << true << false << true << 4;
        QTest::newRow("K4D0 word group") << "K4D0" << false << true << true << 4;
        QTest::newRow("K4T5 word group") << "K4T5" << false << true << true << 4;
        QTest::newRow("K2C0") << "K2C0" << false << true << true << 2;
        // R is a word group letter but is not among SimulatedGroupLetters, so the word and
        // simulated columns differ in this row.
        QTest::newRow("K4R0: word group the simulator does not run")
            << "K4R0" << false << true << false << 4;
        // The text holds both S, a bit letter, and D, a word letter. The bit reading wins, which
        // keeps the two kinds exclusive, as the last check of groups() demands.
        QTest::newRow("K4SD0: S makes it a bit group") << "K4SD0" << true << false << true << 4;
        // groupDigit() gives only one digit: 1 for K100, not 100. A digit alone therefore does not
        // show that a text is a group; X10 below also gives 1.
        QTest::newRow("plain constant") << "K100" << false << false << false << 1;
        QTest::newRow("negative constant") << "K-5" << false << false << false << -1;
        // V is an index letter and not a group letter, so an indexed constant does not turn into a
        // group.
        QTest::newRow("indexed constant K5V1") << "K5V1" << false << false << false << 5;
        QTest::newRow("K alone") << "K" << false << false << false << -1;
        QTest::newRow("KX: no digit still a bit group") << "KX" << true << false << true << -1;
        QTest::newRow("K9X0: the digit is not checked here")
            << "K9X0" << true << false << true << 9;
        QTest::newRow("letter anywhere counts: K1V0X") << "K1V0X" << true << false << true << 1;
        QTest::newRow("lower case k is no group") << "k4x0" << false << false << false << 4;
        QTest::newRow("lower-case letters are no group letters")
            << "K4x0" << false << false << false << 4;
        QTest::newRow("hex constant") << "H4D" << false << false << false << 4;
        QTest::newRow("device X10") << "X10" << false << false << false << 1;
        QTest::newRow("empty") << "" << false << false << false << -1;
        // The character after K is the Arabic-Indic digit four. groupDigit() takes it as 4,
        // whereas startsGroupOf() accepts ASCII digits only and refuses the same text.
        QTest::newRow("non-ASCII digit")
            << QString::fromUtf8("K\u0664X0") << true << false << true << 4;
    }
    void groups()
    {
        QFETCH(QString, text);
        QFETCH(bool, bit);
        QFETCH(bool, word);
        QFETCH(bool, simulated);
        QFETCH(int, digit);
        QCOMPARE(isBitGroup(text), bit);
        QCOMPARE(isWordGroup(text), word);
        QCOMPARE(hasGroupLetter(text, SimulatedGroupLetters), simulated);
        QCOMPARE(groupDigit(text), digit);
        QVERIFY(!(isBitGroup(text) && isWordGroup(text)));
    }

    // The prefix is the first two characters, or fewer if the text is shorter, and the body is the
    // rest. Nothing checks that the second one is a digit: KM0 splits into KM and 0 with digit -1.
    // K12M0 splits into K1 and 2M0.
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("digit");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("K4X0") << "K4X0" << 4 << "K4"
                              << "X0"
                              << "X0";
        QTest::newRow("K2M10V1") << "K2M10V1" << 2 << "K2"
                                 << "M10V1"
                                 << "M10V1";
        QTest::newRow("K8SM100") << "K8SM100" << 8 << "K8"
                                 << "SM100"
                                 << "SM100";
        QTest::newRow("two-digit group keeps its second digit in the body") << "K12M0" << 1 << "K1"
                                                                            << "2M0"
                                                                            << "2M0";
        QTest::newRow("K") << "K" << -1 << "K"
                           << ""
                           << "";
        QTest::newRow("KM0") << "KM0" << -1 << "KM"
                             << "0"
                             << "0";
        // splitDigitGroup() cuts after two characters even without a leading K, so M0 leaves an
        // empty body. withoutGroupPrefix() does look for the K and returns this text whole.
        QTest::newRow("device text is not stripped") << "M0" << 0 << "M0"
                                                     << ""
                                                     << "M0";
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(int, digit);
        QFETCH(QString, prefix);
        QFETCH(QString, body);
        QFETCH(QString, stripped);
        const DigitGroup g = splitDigitGroup(text);
        QCOMPARE(g.digit, digit);
        QCOMPARE(g.prefix, prefix);
        QCOMPARE(g.body, body);
        QCOMPARE(withoutGroupPrefix(text), stripped);
    }

    // The test is for a K followed by exactly the digit n, with no look at what comes next, so K40
    // passes for 4 just as K4X0 does. Since n is compared with one digit, 10 never matches.
    void startsGroup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("starts");
        QTest::newRow("K4X0 4") << "K4X0" << 4 << true;
        QTest::newRow("K8M0 8") << "K8M0" << 8 << true;
        QTest::newRow("K8M0 4") << "K8M0" << 4 << false;
        QTest::newRow("K40 4: a constant starts the same") << "K40" << 4 << true;
        QTest::newRow("K") << "K" << 4 << false;
        QTest::newRow("ASCII only") << QString::fromUtf8("K\u0664X0") << 4 << false;
        QTest::newRow("out of range n") << "K4X0" << 10 << false;
    }
    void startsGroup()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(bool, starts);
        QCOMPARE(startsGroupOf(text, n), starts);
    }

    // The shape is K, one digit and then a letter. K40 fails on its third character, K4 has none,
    // and KM0 lacks the digit. Unlike isBitGroup() and isWordGroup(), this accepts letters that
    // form no group, such as Q.
    void groupShape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shaped");
        QTest::newRow("K4M0") << "K4M0" << true;
        QTest::newRow("K2Q1: any letter") << "K2Q1" << true;
        QTest::newRow("K4D: no number needed") << "K4D" << true;
        QTest::newRow("K40") << "K40" << false;
        QTest::newRow("KM0") << "KM0" << false;
        QTest::newRow("K4") << "K4" << false;
        QTest::newRow("H4M0") << "H4M0" << false;
    }
    void groupShape()
    {
        QFETCH(QString, text);
        QFETCH(bool, shaped);
        QCOMPARE(hasGroupShape(text), shaped);
    }

    // The suffix runs from the first capital V or Z at or after position from to the end of the
    // text. In D0V1Z2 that is position 2, so both indexes are taken together as V1Z2. The start is
    // -1 when there is none, and then the suffix is empty.
    void index_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("D0V1") << "D0V1" << 1 << 2 << "D0"
                              << "V1";
        QTest::newRow("K5Z0") << "K5Z0" << 1 << 2 << "K5"
                              << "Z0";
        QTest::newRow("first of two") << "D0V1Z2" << 1 << 2 << "D0"
                                      << "V1Z2";
        // Starting at 1 skips the first character, so the device V1 is not mistaken for an index.
        // Starting at 0, as in the next row, takes the whole text as suffix and leaves nothing.
        QTest::newRow("V device itself") << "V1" << 1 << -1 << "V1"
                                         << "";
        QTest::newRow("V device from 0") << "V1" << 0 << 0 << ""
                                         << "V1";
        QTest::newRow("none") << "D100" << 1 << -1 << "D100"
                              << "";
        QTest::newRow("empty") << "" << 1 << -1 << ""
                               << "";
        QTest::newRow("lower case is no index") << "D0v1" << 1 << -1 << "D0v1"
                                                << "";
        QTest::newRow("negative from reads from 0") << "Z0" << -3 << 0 << ""
                                                    << "Z0";
    }
    void index()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, start);
        QFETCH(QString, rest);
        QFETCH(QString, suffix);
        QCOMPARE(indexStart(text, from), start);
        // takeIndexSuffix() cuts the suffix off its argument, so it gets a copy, and what is left
        // of that copy is checked against rest.
        QString t = text;
        QCOMPARE(takeIndexSuffix(t, from), suffix);
        QCOMPARE(t, rest);
    }

    // The kind comes from the first character alone. The three value functions skip that character
    // and parse the remainder, whatever the kind, so one text can have several readings: K100 is
    // 100 as decimal and 0x100, that is 256, as hex. A failed reading gives 0 and a false flag.
    void constants_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("decOk");
        QTest::addColumn<qint64>("dec");
        QTest::addColumn<bool>("hexOk");
        QTest::addColumn<quint64>("hex");
        QTest::addColumn<bool>("floatOk");
        QTest::addColumn<double>("real");
        // The kinds are stored as int, so the enum needs no metatype registration to be a column.
        const int D = int(Constant::Decimal), H = int(Constant::Hex), E = int(Constant::Float),
                  N = int(Constant::None);
        QTest::newRow("K100") << "K100" << D << true << qint64(100) << true << quint64(0x100)
                              << true << 100.0;
        QTest::newRow("K-32768") << "K-32768" << D << true << qint64(-32768) << false << quint64(0)
                                 << true << -32768.0;
        QTest::newRow("K+5") << "K+5" << D << true << qint64(5) << true << quint64(5) << true
                             << 5.0;
        // The value functions do not limit the number to 32 bits: 3000000000 is above the largest
        // signed 32-bit value and is still returned whole. Callers that need a narrower range have
        // to check it themselves.
        QTest::newRow("K beyond 32 bits") << "K3000000000" << D << true << qint64(3000000000LL)
                                          << true << quint64(0x3000000000ULL) << true << 3e9;
        QTest::newRow("blanks around")
            << "K 12 " << D << true << qint64(12) << true << quint64(0x12) << true << 12.0;
        QTest::newRow("K alone") << "K" << D << false << qint64(0) << false << quint64(0) << false
                                 << 0.0;
        // The kind is Decimal because of the K, yet no number can be read. The kind alone does not
        // prove a valid constant; the ok flag is needed as well.
        QTest::newRow("K4X0 is no number")
            << "K4X0" << D << false << qint64(0) << false << quint64(0) << false << 0.0;
        QTest::newRow("HFF") << "HFF" << H << false << qint64(0) << true << quint64(0xFF) << false
                             << 0.0;
        QTest::newRow("Hff lower case")
            << "Hff" << H << false << qint64(0) << true << quint64(0xFF) << false << 0.0;
        QTest::newRow("H0x1F") << "H0x1F" << H << false << qint64(0) << true << quint64(0x1F)
                               << false << 0.0;
        QTest::newRow("HFFFFFFFF") << "HFFFFFFFF" << H << false << qint64(0) << true
                                   << quint64(0xFFFFFFFFULL) << false << 0.0;
        QTest::newRow("E1.5") << "E1.5" << E << false << qint64(0) << false << quint64(0) << true
                              << 1.5;
        QTest::newRow("E-2e3") << "E-2e3" << E << false << qint64(0) << false << quint64(0) << true
                               << -2000.0;
        // D100 is no constant, but the value functions still read 100 after its first letter. A
        // caller that must tell devices from constants has to ask constantKind() first.
        QTest::newRow("device") << "D100" << N << true << qint64(100) << true << quint64(0x100)
                                << true << 100.0;
        QTest::newRow("empty") << "" << N << false << qint64(0) << false << quint64(0) << false
                               << 0.0;
        QTest::newRow("lower-case k is no constant")
            << "k5" << N << true << qint64(5) << true << quint64(5) << true << 5.0;
    }
    void constants()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(bool, decOk);
        QFETCH(qint64, dec);
        QFETCH(bool, hexOk);
        QFETCH(quint64, hex);
        QFETCH(bool, floatOk);
        QFETCH(double, real);
        QCOMPARE(int(constantKind(text)), kind);
        // The flag starts as the opposite of the expected result, so a function that forgets to
        // set it fails the check. The same is done before the other two readings.
        bool ok = !decOk;
        QCOMPARE(decimalValue(text, &ok), dec);
        QCOMPARE(ok, decOk);
        ok = !hexOk;
        QCOMPARE(hexValue(text, &ok), hex);
        QCOMPARE(ok, hexOk);
        ok = !floatOk;
        QCOMPARE(floatValue(text, &ok), real);
        QCOMPARE(ok, floatOk);
        // isKForm() asks only for a leading capital K. K4X0 and a lone K qualify although they
        // hold no number, and k5 does not.
        QCOMPARE(isKForm(text), text.startsWith(QLatin1Char('K')));
    }

    // The leading run of letters is split from everything after it, and the number stays as text,
    // so 10.F keeps its dot and bit digit. X and Y are numbered in octal: the 17 of X17 stands for
    // 15. Other letters give radix 10, and so does an empty text.
    void devices_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("radix");
        QTest::newRow("X17 octal") << "X17"
                                   << "X"
                                   << "17" << 8;
        QTest::newRow("Y0 octal") << "Y0"
                                  << "Y"
                                  << "0" << 8;
        QTest::newRow("M100") << "M100"
                              << "M"
                              << "100" << 10;
        QTest::newRow("SM8000") << "SM8000"
                                << "SM"
                                << "8000" << 10;
        QTest::newRow("SD8080") << "SD8080"
                                << "SD"
                                << "8080" << 10;
        QTest::newRow("D10.F bit of word") << "D10.F"
                                           << "D"
                                           << "10.F" << 10;
        // The split stops at the first character that is not a letter, so a group yields K and
        // 4M0. To reach the device M inside it, the group prefix has to be removed first.
        QTest::newRow("K4M0: the K alone are letters") << "K4M0"
                                                       << "K"
                                                       << "4M0" << 10;
        QTest::newRow("letters only") << "ABC"
                                      << "ABC"
                                      << "" << 10;
        QTest::newRow("number only") << "12"
                                     << ""
                                     << "12" << 10;
        QTest::newRow("empty") << ""
                               << ""
                               << "" << 10;
    }
    void devices()
    {
        QFETCH(QString, text);
        QFETCH(QString, letters);
        QFETCH(QString, number);
        QFETCH(int, radix);
        const DeviceText d = splitDevice(text);
        QCOMPARE(d.letters, letters);
        QCOMPARE(d.number, number);
        // The radix functions take the letters and not the whole operand, so the text has to go
        // through splitDevice() first.
        QCOMPARE(deviceRadix(d.letters), radix);
        QCOMPARE(isOctalDevice(d.letters), radix == 8);
    }
};

TV_TEST_CLASS(TestOperandText)
#include "tst_operandtext.moc"
