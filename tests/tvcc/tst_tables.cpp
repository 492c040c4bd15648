// Device areas, type descriptors, instruction classes and the text helpers.
#include "coretables.h"
#include "texthelpers.h"
#include "testregistry.h"

#include <QTest>

using namespace tvcc;

// These tests pin down the device area table, type descriptors, instruction classes and text
// helpers through fixed inputs and expected results. Qt runs a function ending in _data before the
// test of the same name, then repeats that test for each row, and the test fetches the columns by
// name. Device lookups are checked by position in the area table, so the order of that table is
// part of what is tested. The classes share no state with one another; each test builds its inputs
// afresh and reads the library's tables and functions directly.
class TestDeviceAreas : public QObject
{
    Q_OBJECT
private slots:
    // Fixes the size and both ends of the area table, because the find rows name areas by index.
    // Adding or moving an area shifts the later indices, and the row column of find_data then has
    // to change with it.
    void tableShape()
    {
        const auto& rows = deviceAreas();
        QCOMPARE(rows.size(), std::size_t(23));
        QCOMPARE(QString::fromStdString(rows.front().name), QString("X"));
        QCOMPARE(QString::fromStdString(rows.back().name), QString("Z"));
        // These arrays are read by position: entry 14 of the names is $14, while entries 3 and 5
        // of the values are a constant and a device. Reordering them would change what an index
        // means without any compile error.
        QCOMPARE(QString::fromStdString(fixedRegisterNames[14]), QString("$14"));
        QCOMPARE(QString::fromStdString(fixedRegisterValues[3]), QString("K-1"));
        QCOMPARE(QString::fromStdString(fixedRegisterValues[5]), QString("SM8000"));
        QCOMPARE(QString::fromStdString(temporaryPrefix), QString("%%"));
    }

    // Covers the edges of the areas: the last valid number, the first one past it, and names that
    // share leading letters. A row of -1 means no match, and the remaining columns are then not
    // compared.
    void find_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");  // index of the matching row, -1 none
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("flags");
        // X and Y numbers are read as octal, so Y17 gives 1*8+7 = 15 and X1777 gives 1023, the
        // highest X number. A digit 8 makes the text no address at all, as X8 and Y18 show.
        QTest::newRow("Y17 octal") << "Y17" << 1 << 15 << 0 << 0;
        QTest::newRow("X1777 last") << "X1777" << 0 << 1023 << 0 << 0;
        QTest::newRow("X8 not octal") << "X8" << -1 << 0 << 0 << 0;
        QTest::newRow("Y18") << "Y18" << -1 << 0 << 0 << 0;
        QTest::newRow("X alone") << "X" << -1 << 0 << 0 << 0;
        QTest::newRow("lower case") << "y7" << -1 << 0 << 0 << 0;
        // SM numbers are spread over three rows: 11 holds 100 and 4094, 12 holds only the flagged
        // SM8000, and 13 takes over at 8001. SM4095 lies in the gap between them and must match
        // nothing.
        QTest::newRow("SM100 via S row") << "SM100" << 11 << 100 << 0 << 0;
        QTest::newRow("SM4094") << "SM4094" << 11 << 4094 << 0 << 0;
        QTest::newRow("SM4095 gap") << "SM4095" << -1 << 0 << 0 << 0;
        QTest::newRow("SD4095") << "SD4095" << 19 << 4095 << 2 << 0;
        QTest::newRow("SM8000 own row") << "SM8000" << 12 << 8000 << 0 << 1;
        QTest::newRow("SM8001") << "SM8001" << 13 << 8001 << 0 << 0;
        QTest::newRow("M7688") << "M7688" << 2 << 7688 << 0 << 0;
        QTest::newRow("M7689") << "M7689" << -1 << 0 << 0 << 0;
        QTest::newRow("M8000") << "M8000" << -1 << 0 << 0 << 0;
        QTest::newRow("D7999") << "D7999" << 17 << 7999 << 2 << 0;
        QTest::newRow("D8000") << "D8000" << -1 << 0 << 0 << 0;
        QTest::newRow("V7") << "V7" << 21 << 7 << 2 << 0;
        QTest::newRow("Z7") << "Z7" << 22 << 7 << 2 << 0;
        QTest::newRow("Z8") << "Z8" << -1 << 0 << 0 << 0;
        // The same CN prefix leads to two rows, since width changes with the number: up to 199 it
        // is 2, from 200 on it is 4. A lookup that stopped at the prefix would report the wrong
        // width for one side.
        QTest::newRow("CN199 word") << "CN199" << 14 << 199 << 2 << 0;
        QTest::newRow("CN200 dword") << "CN200" << 15 << 200 << 4 << 0;
        QTest::newRow("CN250") << "CN250" << 15 << 250 << 4 << 0;
        QTest::newRow("TC5 coil") << "TC5" << 8 << 5 << 0 << 16;
        QTest::newRow("CC3 coil") << "CC3" << 10 << 3 << 0 << 4;
        QTest::newRow("I12") << "I12" << 4 << 12 << 0 << 64;
        QTest::newRow("P20") << "P20" << 5 << 20 << 0 << 32;
        // C and T alone are not device names here, although CN, CC and TC are. The lookup must not
        // fall back to part of a longer prefix.
        QTest::newRow("C5") << "C5" << -1 << 0 << 0 << 0;
        QTest::newRow("T3") << "T3" << -1 << 0 << 0 << 0;
        QTest::newRow("SM alone") << "SM" << -1 << 0 << 0 << 0;
        QTest::newRow("sign") << "D-1" << -1 << 0 << 0 << 0;
        // The number has 23 digits, more than an int can hold. It has to be refused as out of
        // range and must not wrap round into a valid D number.
        QTest::newRow("huge number") << "D99999999999999999999999" << -1 << 0 << 0 << 0;
        QTest::newRow("empty") << "" << -1 << 0 << 0 << 0;
    }
    void find()
    {
        QFETCH(QString, text);
        QFETCH(int, row);
        QFETCH(int, number);
        QFETCH(int, width);
        QFETCH(int, flags);
        // An arbitrary marker that no row expects as a number. If the lookup fails, it must still
        // be there afterwards, which proves that a miss leaves the caller's variable untouched.
        int got = -12345;
        const DeviceArea* area = findDeviceArea(text.toStdString(), got);
        if (row < 0) {
            QVERIFY(!area);
            QCOMPARE(got, -12345);
            return;
        }
        QVERIFY(area);
        // The subtraction gives the row index only if the returned pointer points into the table
        // itself. A lookup that returned the address of a copy would break this check.
        QCOMPARE(int(area - deviceAreas().data()), row);
        QCOMPARE(got, number);
        QCOMPARE(area->width, width);
        QCOMPARE(area->flags, flags);
    }

    // The offset is added to the number and the result is written back in the numbering of its
    // device. For X7 plus 1 the sum is 8, which in octal becomes X10. Text that is no device
    // address, such as the constant K5, gives an empty string.
    void offset_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("expected");
        QTest::newRow("word") << "D10" << 5 << "D15";
        QTest::newRow("octal carry") << "X7" << 1 << "X10";
        QTest::newRow("counter keeps its name") << "CN3" << 2 << "CN5";
        QTest::newRow("no address") << "K5" << 1 << "";
    }
    void offset()
    {
        QFETCH(QString, address);
        QFETCH(int, offset);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(addressWithOffset(address.toStdString(), offset)), expected);
    }
};
TV_TEST_CLASS(TestDeviceAreas)

struct TypeDescPair
{
    TypeDesc target;
    TypeDesc source;
};
// Lets Qt's meta-type system store the pair, which a test data column relies on. It has to stand
// at namespace scope, after the struct is complete, and the struct must stay default constructible
// and copyable.
Q_DECLARE_METATYPE(TypeDescPair)

class TestTypeDesc : public QObject
{
    Q_OBJECT
private slots:
    // The array size is a count, while the text shows index bounds, so 10 elements print as [0..9]
    // and 1 element as [0..0]. Size 0 means no array and adds no suffix.
    void text_data()
    {
        QTest::addColumn<int>("typeClass");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("arraySize");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default") << 0 << 0 << 0 << ""
                                 << "NONE";
        QTest::newRow("bool") << 0 << 1 << 0 << ""
                              << "BOOL";
        QTest::newRow("dword") << 0 << 3 << 0 << ""
                               << "DWORD";
        QTest::newRow("word array") << 0 << 2 << 10 << ""
                                    << "WORD[0..9]";
        QTest::newRow("string constant") << 0 << 5 << 0 << ""
                                         << "NONE";
        QTest::newRow("real one element") << 0 << 4 << 1 << ""
                                          << "REAL[0..0]";
        // For a struct the name decides the text and the value type is left out: type 2 is set
        // here, yet WORD does not appear. An enum, further down, gives an empty text even though
        // it has a name.
        QTest::newRow("struct array") << 1 << 2 << 4 << "AXIS"
                                      << "%STRUCT.AXIS[0..3]";
        QTest::newRow("fb") << 2 << 0 << 0 << "TON"
                            << "%FB.TON";
        QTest::newRow("enum") << 3 << 2 << 0 << "COLOR"
                              << "";
    }
    void text()
    {
        QFETCH(int, typeClass);
        QFETCH(int, type);
        QFETCH(int, arraySize);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(TypeDesc(typeClass, type, arraySize, name.toStdString(), 0).toString()),
                 expected);
    }

    // A descriptor counts as 32 bit only if its class is 0 and its type is REAL or DWORD. An array
    // of three DWORDs still qualifies, as the element decides, but a struct or enum with the same
    // type code does not.
    void defaults()
    {
        const TypeDesc d;
        QCOMPARE(d.type, 0);
        QCOMPARE(d.typeClass, 0);
        QVERIFY(!d.checked);
        QVERIFY(TypeDesc(0, ValueReal, 0, "", 0).is32Bit());
        QVERIFY(TypeDesc(0, ValueDWord, 3, "", 0).is32Bit());
        QVERIFY(!TypeDesc(0, ValueWord, 0, "", 0).is32Bit());
        QVERIFY(!TypeDesc(1, ValueDWord, 0, "S", 0).is32Bit());
        QVERIFY(!TypeDesc(3, ValueReal, 0, "", 0).is32Bit());
    }

    // Each row asks whether the target may receive the source. The order matters, since the rules
    // are not symmetric: a target without a type takes a struct, and a constant target is more
    // lenient than a plain one.
    void accepts_data()
    {
        QTest::addColumn<TypeDescPair>("pair");
        QTest::addColumn<bool>("compareFlags");
        QTest::addColumn<bool>("expected");
        // Fixes the order in which values are streamed, which must match the order of the columns
        // added above.
        auto row = [](const char* name, TypeDesc target, TypeDesc source, bool cmp, bool ok) {
            QTest::newRow(name) << TypeDescPair{target, source} << cmp << ok;
        };
        const TypeDesc word(0, ValueWord, 0, "", 0), real(0, ValueReal, 0, "", 0);
        const TypeDesc constWord(0, ValueWord, 0, "", FlagConst), constDword(0, ValueDWord, 0, "", FlagConst);
        row("word <- real", word, real, false, false);
        // The constant flag on the target loosens the match among numeric types: REAL and DWORD
        // are both accepted for a WORD, while the plain WORD above refuses REAL. BOOL stays
        // refused even then.
        row("const word <- real", constWord, real, false, true);
        row("const word <- const dword", constWord, constDword, false, true);
        row("const word <- bool", constWord, TypeDesc(0, ValueBool, 0, "", 0), false, false);
        row("string only by its code", TypeDesc(0, ValueAny, 0, "", FlagConst), word, false, false);
        row("none target takes struct", TypeDesc(), TypeDesc(1, 0, 0, "AXIS", 0), false, true);
        // The source has class 1 but type 0, and an untyped source is accepted before the classes
        // are compared. With a real type code, struct against word is refused, as a later row
        // shows.
        row("classless struct source", word, TypeDesc(1, 0, 0, "AXIS", 0), false, true);
        // The element types agree, so it is the differing array sizes, 4 and 5, that cause the
        // refusal.
        row("bool[4] <- bool[5]", TypeDesc(0, ValueBool, 4, "", 0), TypeDesc(0, ValueBool, 5, "", 0), false, false);
        row("enum and elementary", TypeDesc(3, ValueWord, 0, "COLOR", 0), word, false, true);
        row("same struct", TypeDesc(1, ValueWord, 0, "AXIS", 0), TypeDesc(1, ValueWord, 0, "AXIS", 0), false, true);
        row("other struct", TypeDesc(1, ValueWord, 0, "AXIS", 0), TypeDesc(1, ValueWord, 0, "PID", 0), false, false);
        // Equal names are enough for structs, but function block instances are refused even when
        // both descriptors are identical.
        row("fb instances", TypeDesc(2, ValueWord, 0, "TON", 0), TypeDesc(2, ValueWord, 0, "TON", 0), false, false);
        row("struct vs word", TypeDesc(1, ValueWord, 0, "AXIS", 0), word, false, false);
        // The flag rows show that coil flags count only when compareFlags is set. The same pair is
        // refused with it and accepted without it, and a coil target needs a source with the same
        // coil flag. The always-true flag of a source does not hinder a plain target.
        row("flags: coil into plain", TypeDesc(0, ValueBool, 0, "", 0), TypeDesc(0, ValueBool, 0, "", FlagTmrCoil),
            true, false);
        row("flags: coil ignored", TypeDesc(0, ValueBool, 0, "", 0), TypeDesc(0, ValueBool, 0, "", FlagTmrCoil), false,
            true);
        row("flags: plain takes SM8000", TypeDesc(0, ValueBool, 0, "", 0),
            TypeDesc(0, ValueBool, 0, "", FlagAlwaysTrue), true, true);
        row("flags: coil wants coil", TypeDesc(0, ValueBool, 0, "", FlagCntCoil),
            TypeDesc(0, ValueBool, 0, "", FlagCntCoil), true, true);
        row("flags: coil refuses plain", TypeDesc(0, ValueBool, 0, "", FlagCntCoil), TypeDesc(0, ValueBool, 0, "", 0),
            true, false);
        // A target of type none would otherwise take the BOOL. The refusal shows that the flag
        // comparison has to come before that shortcut.
        row("flags checked before none", TypeDesc(0, 0, 0, "", FlagTmrCoil), TypeDesc(0, ValueBool, 0, "", 0), true,
            false);
    }
    void accepts()
    {
        QFETCH(TypeDescPair, pair);
        QFETCH(bool, compareFlags);
        QFETCH(bool, expected);
        QCOMPARE(pair.target.accepts(pair.source, compareFlags), expected);
    }
};
TV_TEST_CLASS(TestTypeDesc)

class TestInstructionClass : public QObject
{
    Q_OBJECT
private slots:
    // Class 0 holds a fixed set of mnemonics, class 1 the LD contacts and LD comparisons, and
    // class 2 is the answer for the rest.
    void classes_data()
    {
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<int>("expected");
        for (const char* s : {"LBL", "EI", "DI", "FEND", "END", "FOR", "NEXT", "IRET", "SRET", "STL", "RET", "MC",
                              "MCR", "NET_DIV", "BLOCK_JMP"})
            QTest::newRow(s) << s << 0;
        for (const char* s : {"LD", "LDI", "LDP", "LDF", "LD>=", "LDD>="})
            QTest::newRow(s) << s << 1;
        // Near misses that must end in class 2. An LD prefix is not enough, as LDPULSE and LDD<>=
        // show, and the match is case sensitive, so ld and fend are not recognised.
        for (const char* s : {"LDPULSE", "OUT", "ld", "", "fend", "MOV", "LDD<>="})
            QTest::newRow(s[0] ? s : "empty") << s << 2;
    }
    void classes()
    {
        QFETCH(QString, mnemonic);
        QFETCH(int, expected);
        QCOMPARE(instructionClass(mnemonic.toStdString()), expected);
    }
};
TV_TEST_CLASS(TestInstructionClass)

class TestTextHelpers : public QObject
{
    Q_OBJECT
private slots:
    void upper()
    {
        QCOMPARE(QString::fromStdString(toUpperCopy("ab_9Cd$z")), QString("AB_9CD$Z"));
        // The first two bytes form one non-ASCII UTF-8 character. They must pass through
        // unchanged, because altering single bytes would corrupt it; only the x after them becomes
        // upper case.
        QCOMPARE(QString::fromStdString(toUpperCopy("\xc3\xa4x")), QString::fromStdString("\xc3\xa4X"));
    }

    // Splitting keeps empty pieces, so n delimiters give n+1 pieces: "A.B." has two points and
    // yields A, B and an empty string. Empty text therefore yields one empty piece and not an
    // empty list.
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("trailing") << "A.B."
                                  << "." << QStringList{"A", "B", ""};
        QTest::newRow("none") << "ABC"
                              << "," << QStringList{"ABC"};
        QTest::newRow("empty") << ""
                               << "," << QStringList{""};
        QTest::newRow("double") << "a,,b"
                                << "," << QStringList{"a", "", "b"};
        QTest::newRow("longer delimiter") << "x::y"
                                          << "::" << QStringList{"x", "y"};
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        QFETCH(QStringList, pieces);
        // The old entry must be gone after the call, which shows that splitText replaces the
        // contents of the vector and does not append to them.
        std::vector<std::string> out{"stale"};
        splitText(text.toStdString(), delimiter.toStdString(), out);
        QStringList got;
        for (const auto& p : out)
            got << QString::fromStdString(p);
        QCOMPARE(got, pieces);
    }

    // Runs five checks on the same text to show where they overlap. The digits 15 are decimal,
    // integer and hex at once but not a real text, whereas -15 counts as an integer and as a real
    // text.
    void literals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<bool>("integer");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<bool>("real");
        QTest::addColumn<bool>("realText");
        QTest::newRow("empty") << "" << false << false << false << false << false;
        QTest::newRow("15") << "15" << true << true << true << false << false;
        QTest::newRow("-15") << "-15" << false << true << false << false << true;
        // The integer check accepts a minus without digits, so a true result does not promise that
        // the text can be converted to a number.
        QTest::newRow("minus alone") << "-" << false << true << false << false << false;
        QTest::newRow("+1") << "+1" << false << false << false << false << false;
        QTest::newRow("1.5") << "1.5" << false << false << false << true << true;
        QTest::newRow("-1.5") << "-1.5" << false << false << false << true << true;
        QTest::newRow("1.E3") << "1.E3" << false << false << false << true << true;
        QTest::newRow(".5") << ".5" << false << false << false << false << false;
        QTest::newRow("-.5") << "-.5" << false << false << false << false << false;
        QTest::newRow("1.") << "1." << false << false << false << false << false;
        QTest::newRow("1.2.3") << "1.2.3" << false << false << false << false << false;
        // The real literal check looks for one point with text on both sides and also lets letters
        // through, so it does not prove that the text is numeric.
        QTest::newRow("A.B") << "A.B" << false << false << false << true << true;
        QTest::newRow("0FfA") << "0FfA" << false << false << true << false << false;
        QTest::newRow("G1") << "G1" << false << false << false << false << false;
        // The exponent forms of structured-text reals are real texts, not real literals.
        QTest::newRow("1.5e-3") << "1.5e-3" << false << false << false << false << true;
        QTest::newRow("-2e+3") << "-2e+3" << false << false << false << false << true;
        // With no point or sign, 2e3 consists of hex digits only and is also a real text with an
        // exponent. Code that calls both checks has to decide by their order.
        QTest::newRow("2e3") << "2e3" << false << false << true << false << true;
        QTest::newRow("1.5e") << "1.5e" << false << false << false << true << true;
        QTest::newRow("2e") << "2e" << false << false << true << false << false;
        QTest::newRow("e3") << "e3" << false << false << true << false << false;
        QTest::newRow("1.5e-") << "1.5e-" << false << false << false << false << false;
    }
    void literals()
    {
        QFETCH(QString, text);
        QFETCH(bool, decimal);
        QFETCH(bool, integer);
        QFETCH(bool, hex);
        QFETCH(bool, real);
        QFETCH(bool, realText);
        const std::string t = text.toStdString();
        QCOMPARE(isDecimalDigits(t), decimal);
        QCOMPARE(isIntegerLiteral(t), integer);
        QCOMPARE(isHexDigits(t), hex);
        QCOMPARE(isRealLiteral(t), real);
        QCOMPARE(isRealText(t), realText);
    }

    // Digits are produced by repeated division, and zero must still give "0" and not an empty
    // text.
    void baseDigits_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("base");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0 << 8 << "0";
        QTest::newRow("8 octal") << 8 << 8 << "10";
        QTest::newRow("1023 octal") << 1023 << 8 << "1777";
        QTest::newRow("decimal") << 4095 << 10 << "4095";
        // Remainders above 9 are written as decimal numbers, not letters: 26 in base 16 is 1 with
        // remainder 10, which gives "1" followed by "10".
        QTest::newRow("remainder over 9") << 26 << 16 << "110";
    }
    void baseDigits()
    {
        QFETCH(int, value);
        QFETCH(int, base);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(toBaseDigits(value, base)), expected);
    }

    // The expected value is the deepest level reached, not the number of elements. A self-closing
    // element counts as a level of its own, while the XML declaration and the doctype do not.
    void xmlNesting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("depth");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("declaration and root") << "<?xml version=\"1.0\"?><A/>" << 1;
        QTest::newRow("nested") << "<A><B><C x=\"1\"/></B><B/></A>" << 3;
        QTest::newRow("closed tag") << "<A><B><C></C></B></A>" << 3;
        // Markup inside attribute quotes is plain text: the quoted /> must not close A, and the
        // quoted <B> must not open an element. Only the real B inside A leads to depth 2.
        QTest::newRow("quoted markup") << "<A x=\"/>\" y='<B>'><B/></A>" << 2;
        QTest::newRow("comment and CDATA") << "<A><!-- <B><B> --><![CDATA[<B><B>]]></A>" << 1;
        QTest::newRow("doctype") << "<!DOCTYPE A><A><B/></A>" << 2;
        // The text ends inside an attribute value. The scan must stop at the end of the input and
        // still count the opened B, which gives 2.
        QTest::newRow("cut off") << "<A><B x=\"" << 2;
    }
    void xmlNesting()
    {
        QFETCH(QString, text);
        QFETCH(int, depth);
        QCOMPARE(xmlNestingDepth(text.toStdString()), depth);
    }

    // popOperand both returns the top entry and removes it, unlike std::stack, where top and pop
    // are separate steps. The size check confirms that exactly one entry is gone.
    void pop()
    {
        std::stack<std::string> s;
        s.push("a");
        s.push("b");
        QCOMPARE(QString::fromStdString(popOperand(s)), QString("b"));
        QCOMPARE(s.size(), std::size_t(1));
    }
};
TV_TEST_CLASS(TestTextHelpers)

#include "tst_tables.moc"
