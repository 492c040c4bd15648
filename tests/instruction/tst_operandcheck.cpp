// Operand checking and instruction-line checking against the shipped RZ50 and RZ30
// catalogues and register tables: normal forms, bit groups, indexed operands, bits of
// words, floats, strings, the special instructions, error codes and positions.
#include "elementkinds.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "modelfixture.h"
#include "testregistry.h"

#include <QTest>

namespace {

// The 38 characters between the quotes exceed the 32 that the string rows accept, so both tables
// using this value expect a refusal: code 22 at position 0 from the line check, plain false from
// the element check.
const QString kLong40 = "\"" + QString(38, 'a') + "\""; // 40 characters with quotes

} // namespace

// Qt Test fills a table from a "_data" slot, then calls the slot of the same name once per row,
// with init() before it and cleanup() after it. A row therefore starts from a fresh fake project
// state and has to load its model itself. The checks edit their text argument in place, so the
// tests compare the resulting text as well as the verdict.
class TestOperandCheck : public QObject
{
    Q_OBJECT
private:
    // Holds the names a project would supply. Rows such as "call SUB_a", "lib LIB_mix" and "LD
    // start" pass only while init() enters those names here.
    std::unique_ptr<tvtest::FakeGlobalState> m_state;

private slots:
    void init()
    {
        m_state.reset(new tvtest::FakeGlobalState);
        // The mixed case matters: "call SUB_a" must come back as "CALL Sub_A", which shows that
        // the lookup ignores case and the result takes the stored spelling.
        m_state->subroutines = QStringList{"Sub_A"};
        m_state->library = QStringList{"LIB_mix"};
        m_state->symbols["speed"] = "D0";
        m_state->symbols["start"] = "X1";
        // Unlike the other two symbols, whose names stay in the line, this one is replaced by its
        // value: "DEMOV ratio D0" becomes "DEMOV E1.5 D0".
        m_state->symbols["ratio"] = "E1.5";
    }
    void cleanup()
    {
        m_state.reset();
        tvtest::unloadModel();
    }

    void lineCheck_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("normal"); // the line afterwards
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("pos");
        // Accepted rows expect code 21 and position -1, the values lineCheck() presets, so a good
        // line must end with both unchanged. The input doubles as the row name, which puts the
        // tested line into a failure report.
        auto ok = [](const char *model, const char *in, const char *out) {
            QTest::newRow(in) << model << in << true << out << 21 << -1;
        };
        // Refused rows expect the input back exactly as typed: a check that fails at the second
        // operand must not leave the first one already normalised.
        auto bad = [](const char *model, const char *in, int code, int pos) {
            QTest::newRow(in) << model << in << false << in << code << pos;
        };
        bad("RZ50", "   ", 4, -1);
        bad("RZ50", "// only a comment", 5, -1);
        ok("RZ50", "ld x0", "LD X0");
        ok("RZ50", "ld  x0   // start", "LD X0 // start");
        ok("RZ50", "END", "END");
        ok("RZ50", "end // kept", "END // kept");
        // Code 6 covers a wrong operand count in both directions: END X0 has one too many, MOV K10
        // one too few. Position -1 says that the line as a whole is refused, whereas positions
        // from 0 up point at an operand.
        bad("RZ50", "END X0", 6, -1);
        bad("RZ50", "MOV K10", 6, -1);
        bad("RZ50", "MOVE K10 D0", 5, -1);
        bad("RZ50", "LD X0 X1", 6, -1);
        // Output coils: the set value of timers and counters.
        bad("RZ50", "OUT T0", 6, 0);
        ok("RZ50", "out t0 k10", "OUT T0 K10");
        bad("RZ50", "OUT Y0 K10", 6, 0);
        // The border between 16-bit and 32-bit counters lies between C199 and C200. C200 takes
        // K100000 but no indexed preset; C199 takes K10V1, and C100 refuses K100000 because it
        // does not fit in 16 bits.
        bad("RZ50", "OUT C200 K10V1", 12, 1);
        ok("RZ50", "OUT C199 K10V1", "OUT C199 K10V1"); // 16-bit counters take an indexed value
        ok("RZ50", "rst d100.a", "RST D100.A");
        bad("RZ50", "OUT Cx K10", 10, 0);
        ok("RZ50", "OUT C200 K100000", "OUT C200 K100000");
        bad("RZ50", "OUT C100 K100000", 11, 1);
        bad("RZ50", "OUT", 6, -1);
        // Special lines.
        bad("RZ50", "ZRST M0 K10", 18, -1);
        bad("RZ50", "ZRST M0", 6, -1);
        ok("RZ50", "zrst m0 m10", "ZRST M0 M10");
        ok("RZ50", "PRUN K4X0 K4M100", "PRUN K4X0 K4M100");
        ok("RZ50", "prun k4x0 k4y10 // copy", "PRUN K4X0 K4Y10 // copy");
        // K counts groups of four bits, so K8X0 is 32 bits wide and needs DPRUN. The rows after it
        // fix the direction: Y is refused as the source at position 0, X as the destination at
        // position 1.
        bad("RZ50", "PRUN K8X0 K4M0", 7, 0);
        ok("RZ50", "DPRUN K8X0 K8M0", "DPRUN K8X0 K8M0");
        bad("RZ50", "PRUN K4Y0 K4M0", 7, 0);
        bad("RZ50", "PRUN K4X0 K4X0", 7, 1);
        bad("RZ50", "PRUN K4X8 K4M0", 10, 0);
        bad("RZ50", "PRUN K4X0 K4M9000", 11, 1);
        bad("RZ50", "PRUN K4X0", 6, -1);
        ok("RZ50", "call SUB_a", "CALL Sub_A");
        ok("RZ50", "CALL P10 // jump", "CALL P10 // jump");
        bad("RZ50", "CALL P9999", 11, 0);
        bad("RZ50", "CALL Q1", 7, 0);
        // Here a refusal leaves the code at 21, the same value accepted lines end with. A caller
        // must therefore decide by the return value and not by the code.
        bad("RZ50", "LIB abc", 21, -1);
        bad("RZ50", "LIB LIB_none", 17, -1);
        ok("RZ50", "lib LIB_mix", "LIB LIB_mix");
        // With the text operand left out, the normal form has two blanks before D0, as if an empty
        // first operand had been joined in.
        ok("RZ50", "ASC D0", "ASC  D0");
        ok("RZ50", "ASC abcdefgh D0", "ASC abcdefgh D0");
        bad("RZ50", "ASC abcdefghi D0", 23, 0);
        // Symbols stay symbols; the plain devices after them keep their device text.
        ok("RZ50", "MOV speed d10", "MOV speed D10");
        ok("RZ50", "LD start", "LD start");
        ok("RZ50", "DEMOV ratio D0", "DEMOV E1.5 D0");
        // Number bases and ranges.
        bad("RZ50", "LD X8", 10, 0);
        bad("RZ50", "LD X9", 10, 0);
        // X numbers are octal, so the digits 8 and 9 are refused with code 10, while X70 is a
        // legal number (7 * 8 = 56 in decimal).
        ok("RZ50", "LD X70", "LD X70");
        ok("RZ50", "ld x7", "LD X7");
        // Numbers beyond the range do not share one code: M9000 on a contact gives 7, while D9000
        // as a MOV destination gives 11.
        bad("RZ50", "LD M9000", 7, 0);
        bad("RZ50", "MOV K0 D9000", 11, 1);
        bad("RZ50", "MOV K0 Q0", 7, 1);
        bad("RZ50", "LD D0", 7, 0);
        bad("RZ50", "MOV K0 K1", 8, 1);
        bad("RZ50", "MOV D D0", 9, 0);
        // Normalising drops leading zeros and raises the case: H0ff becomes HFF and D0100 becomes
        // D100.
        ok("RZ50", "MOV H0ff D0100", "MOV HFF D100");
        ok("RZ50", "MOV K007 D0", "MOV K7 D0");
        ok("RZ50", "MOV K-5 D0", "MOV K-5 D0");
        ok("RZ50", "DMOV C150 D0", "DMOV C150 D0");
        // Bit groups.
        ok("RZ50", "MOV k4m0 D0", "MOV K4M0 D0");
        ok("RZ50", "DMOV K8M0 D0", "DMOV K8M0 D0");
        bad("RZ50", "MOV K8M0 D0", 7, 0);
        bad("RZ50", "LD K4M0", 7, 0);
        bad("RZ50", "MOV K0M0 D0", 7, 0);
        // A three-group operand, 12 bits, has a code of its own for the float move, 20; four
        // groups pass.
        bad("RZ50", "DEMOV K3M0 D0", 20, 0);
        ok("RZ50", "DEMOV K4M0 D0", "DEMOV K4M0 D0");
        bad("RZ50", "MOV K4D0 D0", 7, 0);
        ok("RZ50", "MOV K2X70 D0", "MOV K2X70 D0");
        ok("RZ50", "MOV K4Y0Z1 D0", "MOV K4Y0Z1 D0");
        // V cannot index an operand of a 32-bit instruction, be it a bit group or a register; Z
        // can, as DMOV D100Z1 shows, and the 16-bit MOV takes V.
        bad("RZ50", "DMOV K4Y0V1 D0", 13, 0);
        bad("RZ50", "MOV K4M D0", 9, 0);
        bad("RZ50", "MOV K4X8 D0", 10, 0);
        bad("RZ50", "MOV K4M9000 D0", 7, 0);
        // The index part has its own codes, the same for bit groups and plain registers: 14 when
        // no number follows the letter, 16 when the number is too high, and 15 when something
        // other than a number follows.
        bad("RZ50", "MOV K4M0Z D0", 14, 0);
        bad("RZ50", "MOV K4M0Z9 D0", 16, 0);
        // The line check lets an input group through as a destination, while elementCheck_data()
        // expects the same operands to be refused at index 1. Moving the rule into the shared part
        // would break one of the two tables.
        ok("RZ50", "MOV D0 K4X0", "MOV D0 K4X0"); // the pin rule is the element's
        // Indexed operands.
        bad("RZ50", "DMOV D100V1 D0", 13, 0);
        ok("RZ50", "DMOV D100Z1 D0", "DMOV D100Z1 D0");
        ok("RZ50", "MOV d100v1 D0", "MOV D100V1 D0");
        bad("RZ50", "MOV D100V D0", 14, 0);
        bad("RZ50", "MOV D100V9 D0", 16, 0);
        bad("RZ50", "MOV D100Vx D0", 15, 0);
        // Code 12 refuses an index that the device or the instruction does not allow. The position
        // differs by case: -1 for SM8000V1, D0V1 and S0V1, but 0 for C210V1 and for LDP.
        bad("RZ50", "LD SM8000V1", 12, -1);
        bad("RZ50", "RST D0V1", 12, -1);
        bad("RZ50", "LD C210V1", 12, 0);
        bad("RZ50", "OUT C210V1 K5", 12, 0);
        bad("RZ50", "STL S0V1", 12, -1);
        bad("RZ50", "LDP X0V1", 12, 0); // not indexable
        // Bits of words.
        ok("RZ50", "ld d100.a", "LD D100.A");
        ok("RZ50", "LD SD8000.F", "LD SD8000.F");
        // The bit is one hexadecimal digit, 0 to F, so both 1F and 10 are refused after the point.
        bad("RZ50", "LD D10.1F", 21, -1);
        bad("RZ50", "LD D100.10", 21, -1);
        bad("RZ50", "MOV D10.1F D0", 10, 0);
        // Floats.
        bad("RZ50", "DEMOV E3.5e38 D0", 11, 0);
        // The largest single-precision value is about 3.40282347e38. E3.4028235e38 lies just above
        // it and is refused, although rounding would bring it back to that maximum.
        bad("RZ50", "DEMOV E3.4028235e38 D0", 11, 0);
        ok("RZ50", "DEMOV E3.402823e38 D0", "DEMOV E3.402823e+38 D0");
        // A float keeps the digits its single-precision value needs: up to nine.
        ok("RZ50", "DEMOV E1.23456789 D0", "DEMOV E1.2345679 D0");
        ok("RZ50", "DEMOV E1.2345678 D0", "DEMOV E1.2345678 D0");
        ok("RZ50", "DEMOV E0.123456791 D0", "DEMOV E0.12345679 D0");
        ok("RZ50", "DEMOV E10.0737705 D0", "DEMOV E10.0737705 D0");
        // 16777217 is 2^24 + 1, the first whole number single precision cannot hold, so the normal
        // form shows the neighbour that is really stored.
        ok("RZ50", "DEMOV E16777217 D0", "DEMOV E16777216 D0");
        bad("RZ50", "DEMOV Eabc D0", 10, 0);
        bad("RZ50", "DEMOV Enan D0", 10, 0);
        // Strings keep what was typed; more than 32 characters of content are refused.
        ok("RZ50", "$MOV \"ab  c\" d0", "$MOV \"ab  c\" D0");
        // The ok and bad helpers take plain C strings, so rows whose text is built at run time are
        // added directly. The next two rows pin the limit itself: 32 characters pass, 33 fail.
        QTest::newRow("long string") << "RZ50" << QString("$MOV %1 D0").arg(kLong40) << false
                                     << QString("$MOV %1 D0").arg(kLong40) << 22 << 0;
        QTest::newRow("string of 32")
            << "RZ50" << QString("$MOV \"%1\" D0").arg(QString(32, 'a')) << true
            << QString("$MOV \"%1\" D0").arg(QString(32, 'a')) << 21 << -1;
        QTest::newRow("string of 33")
            << "RZ50" << QString("$MOV \"%1\" D0").arg(QString(33, 'a')) << false
            << QString("$MOV \"%1\" D0").arg(QString(33, 'a')) << 22 << 0;
        bad("RZ50", "$MOV \"a\"b D0", 7, 0);
        bad("RZ50", "$MOV D0 \"abc\"", 8, 1);
        // The classic catalogue and table.
        ok("RZ30", "mov k4m0 d0", "MOV K4M0 D0");
        bad("RZ30", "LD M9000", 7, 0);
        bad("RZ30", "MOV K0 D9000", 11, 1);
    }
    // The line goes in and comes out through the same variable. Code and position are preset so
    // that a check that writes nothing on success still meets the expected 21 and -1.
    void lineCheck()
    {
        QFETCH(QString, model);
        QFETCH(QString, input);
        QFETCH(bool, valid);
        QFETCH(QString, normal);
        QFETCH(int, code);
        QFETCH(int, pos);
        QVERIFY2(tvtest::loadShippedModel(model), "shipped workbooks not built in");
        QString line = input;
        int errorCode = 21;
        int errorPos = -1;
        QCOMPARE(insModule::instance()->checkInstructionText(line, &errorCode, &errorPos), valid);
        QCOMPARE(line, normal);
        QCOMPARE(errorCode, code);
        QCOMPARE(errorPos, pos);
    }

    // A null code pointer makes even a good line fail, while a null position pointer is accepted.
    void lineCheckWithoutErrorCode()
    {
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
        QString line = "LD X0";
        QVERIFY(!insModule::instance()->checkInstructionText(line, nullptr, nullptr));
        int code = 21;
        QVERIFY(insModule::instance()->checkInstructionText(line, &code, nullptr));
    }

    // The device operands of function-block parameters: bit groups only for WORD (up
    // to K4) and DWORD (up to K8) parameters, X and Y in octal, the group kept in front.
    void deviceOperand_data()
    {
        QTest::addColumn<QString>("text");
        // The mask names the parameter types allowed: 1 for bit, 2 for WORD, 4 for DWORD. K8M0
        // therefore passes with 4 and fails with 2.
        QTest::addColumn<int>("kindMask");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("normal");
        QTest::newRow("K4M0 word") << "K4M0" << 2 << true << "K4M0";
        QTest::newRow("K8M0 dword") << "K8M0" << 4 << true << "K8M0";
        QTest::newRow("K8M0 word: too wide") << "K8M0" << 2 << false << "K8M0";
        QTest::newRow("K4M0 bit parameter") << "K4M0" << 1 << false << "K4M0";
        QTest::newRow("K0M0") << "K0M0" << 2 << false << "K0M0";
        QTest::newRow("K9M0") << "K9M0" << 4 << false << "K9M0";
        QTest::newRow("K2X17 octal") << "K2X17" << 2 << true << "K2X17";
        QTest::newRow("K2X8 not octal") << "K2X8" << 2 << false << "K2X8";
        QTest::newRow("K4Y010 normalised") << "K4Y010" << 2 << true << "K4Y10";
        QTest::newRow("K4S0") << "K4S0" << 2 << true << "K4S0";
        QTest::newRow("K4M: no number") << "K4M" << 2 << false << "K4M";
        QTest::newRow("KM: too short for a group") << "KM" << 2 << false << "KM";
        QTest::newRow("K4D0: no bit group, no device") << "K4D0" << 2 << false << "K4D0";
        QTest::newRow("K100: the table's K row takes it") << "K100" << 2 << true << "K100";
        QTest::newRow("x17 lower case") << "x17" << 1 << true << "X17";
        QTest::newRow("D0 word") << "D0" << 2 << true << "D0";
        QTest::newRow("SM8000 bit") << "SM8000" << 1 << true << "SM8000";
    }
    void deviceOperand()
    {
        QVERIFY(tvtest::loadShippedModel("RZ50"));
        QFETCH(QString, text);
        QFETCH(int, kindMask);
        QFETCH(bool, valid);
        QFETCH(QString, normal);
        QString t = text;
        QCOMPARE(instructionBaseClass::checkDeviceOperand(t, kindMask), valid);
        QCOMPARE(t, normal);
    }

    void elementCheck_data()
    {
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<QStringList>("operands");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("normal");
        // The full operand list is passed along with the index because some operands are judged by
        // their neighbours: K10 is a good preset after T0 but not after Y0. Refused rows leave the
        // expected text empty, as elementCheck() does not use it then.
        auto row = [](const char *name, const char *m, QStringList ops, int i, bool v,
                      const QString &n) { QTest::newRow(name) << m << ops << i << v << n; };
        row("float keeps its single-precision digits", "DEMOV", {"E1.2345678", "D0"}, 0, true,
            "E1.2345678");
        row("float past single precision", "DEMOV", {"E1.23456789", "D0"}, 0, true, "E1.2345679");
        row("float limit", "DEMOV", {"E3.4028235e38", "D0"}, 0, false, "");
        row("placeholder", "MOV", {"????", "D0"}, 0, false, "");
        // A question mark inside quotes is ordinary text, so only the unquoted placeholder is
        // refused.
        row("quoted placeholder", "$MOV", {"\"a?c\"", "D0"}, 0, true, "\"a?c\"");
        row("brackets dropped", "MOV", {"[d5]", "D0"}, 0, true, "D5");
        row("stray closing bracket", "MOV", {"D5]", "D0"}, 0, false, "");
        row("string of 34", "$MOV", {"\"" + QString(32, 'b') + "\"", "D0"}, 0, true,
            "\"" + QString(32, 'b') + "\"");
        row("string of 40", "$MOV", {kLong40, "D0"}, 0, false, "");
        row("ASC text of 8", "ASC", {"abcdefgh", "D0"}, 0, true, "abcdefgh");
        row("ASC text of 9", "ASC", {"abcdefghi", "D0"}, 0, false, "");
        // Two bytes to a Chinese character in the 8-bit code page.
        row("ASC text of 8 bytes", "ASC", {QString::fromUtf8("温度ab"), "D0"}, 0, true,
            QString::fromUtf8("温度ab"));
        // Bytes are counted, not characters: four characters of two bytes plus one letter make
        // nine bytes, over the limit of eight, although the text has just five characters.
        row("ASC text of 10 bytes", "ASC", {QString::fromUtf8("温度温度a"), "D0"}, 0, false, "");
        // Index 2 lies past the end of the list, so value() yields an empty text and the check
        // must return false rather than read an operand.
        row("index outside", "MOV", {"D0", "D1"}, 2, false, "");
        row("ZRST constant", "ZRST", {"K10", "M0"}, 0, false, "");
        row("subroutine name", "CALL", {"sub_a"}, 0, true, "Sub_A");
        row("label", "CALL", {"p10"}, 0, true, "P10");
        row("label out of range", "CALL", {"P9999"}, 0, false, "");
        row("library entry", "LIB", {"LIB_mix"}, 0, true, "LIB_mix");
        row("no library entry", "LIB", {"LIB_other"}, 0, false, "");
        row("timer preset", "OUT", {"T0", "k10"}, 1, true, "K10");
        row("preset without timer", "OUT", {"Y0", "K10"}, 1, false, "");
        row("indexed preset of C200", "OUT", {"C200", "K10V1"}, 1, false, "");
        row("32-bit counter preset", "OUT", {"C200", "K100000"}, 1, true, "K100000");
        row("16-bit counter preset", "OUT", {"C100", "K100000"}, 1, false, "");
        row("float array", "MC_GroupAbsLinear", {"K0", "M0", "E1.5,E2,E-3"}, 2, true,
            "E1.5,E2,E-3");
        row("float array short", "MC_GroupAbsLinear", {"K0", "M0", "E1.5,E2"}, 2, false, "");
        row("float array item", "MC_GroupAbsLinear", {"K0", "M0", "E1.5,2,E3"}, 2, false, "");
        // A single-precision value fills two registers, and this operand must start at an even
        // one: D1 is refused, D2 accepted.
        row("odd float register", "MC_GroupAbsLinear", {"K0", "M0", "D0", "D1"}, 3, false, "");
        row("even float register", "MC_GroupAbsLinear", {"K0", "M0", "D0", "D2"}, 3, true, "D2");
        row("input relays as destination", "MOV", {"D0", "K4X0"}, 1, false, "");
        row("bit group source", "MOV", {"K4X0", "D0"}, 0, true, "K4X0");
        row("SM indexed on a contact", "LD", {"SM8000V1"}, 0, false, "");
        row("bit of a word", "LD", {"d100.a"}, 0, true, "D100.A");
        row("bit of a word misplaced", "LD", {"D10.1F"}, 0, false, "");
        row("octal", "LD", {"x17"}, 0, true, "X17");
    }
    void elementCheck()
    {
        QFETCH(QString, mnemonic);
        QFETCH(QStringList, operands);
        QFETCH(int, index);
        QFETCH(bool, valid);
        QFETCH(QString, normal);
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
        const instructionDefinition *d = insModule::instance()->definitionByName(mnemonic);
        QVERIFY(d);
        QString text = operands.value(index);
        QCOMPARE(d->checkOperands(operands, index, text), valid);
        // On refusal the text must still equal the operand as given, so a failed check may not
        // leave a half-normalised text behind.
        QCOMPARE(text, valid ? normal : operands.value(index));
    }

    void elementsCheckAtConstructionOnTheRZ50Family()
    {
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
        insModule *ins = insModule::instance();
        // Type 308 is MOV in this catalogue. The checked route normalises d10, keeps the faulty q5
        // as typed and flags it false; the unchecked route further down keeps both texts and
        // reports them valid.
        instructionBaseClass *e = ins->createElementByType(308, {"d10", "q5", "D7"});
        QCOMPARE(e->operands(), QStringList({"D10", "q5"})); // beyond operandCount dropped
        QList<bool> flags;
        e->getOperandFlags(flags);
        QCOMPARE(flags, QList<bool>({true, false}));
        ins->deleteElement(e);
        e = ins->createElementUnchecked(ins->definitionByName("MOV"), {"d10", "q5"});
        QCOMPARE(e->operands(), QStringList({"d10", "q5"}));
        QVERIFY(e->isAllOperandsValid());
        ins->deleteElement(e);
    }

    void operandServices()
    {
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
        const instructionDefinition *mov = insModule::instance()->definitionByName("MOV");
        QStringList devices;
        mov->operandRangeList(1, devices);
        QCOMPARE(devices, QStringList({"D", "SD", "R", "C", "T", "V", "Z"}));
        // The list is emptied first so that isEmpty() proves that an operand number past the last
        // one adds nothing.
        devices.clear();
        mov->operandRangeList(2, devices);
        QVERIFY(devices.isEmpty());
        QStringList tips;
        mov->operandTooltips(tips);
        QCOMPARE(tips, QStringList({"S(IN): WORD", "D(OUT): WORD"}));
        tips.clear();
        insModule::instance()->definitionByName("LD")->operandTooltips(tips);
        QCOMPARE(tips, QStringList{"(IN): BIT"});
        tips.clear();
        insModule::instance()->definitionByName("SET")->operandTooltips(tips);
        QCOMPARE(tips, QStringList{"(OUT): BIT"});
        QString group = "K4M0";
        QVERIFY(mov->checkBitGroupOperand(group, QRegExp("[VZ]"), 0));
        int code = 21, pos = -1;
        QString k5 = "K5M0";
        // Five groups are 20 bits, more than the 16-bit MOV takes, hence code 7.
        QVERIFY(!insModule::checkBitGroupOperand(k5, &code, 2, &pos, QRegExp("[VZ]"), mov));
        QCOMPARE(code, 7);
        QCOMPARE(pos, 1);
    }
};

TV_TEST_CLASS(TestOperandCheck)
#include "tst_operandcheck.moc"
