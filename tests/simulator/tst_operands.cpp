// Operand texts: addresses, constants, values, K-digit groups, index registers.
#include "simdevicememory.h"
#include "simoperands.h"
#include "simtest.h"
#include "testregistry.h"

#include <QTest>
#include <cstring>

using namespace simtest;

namespace {

// Puts four bytes together lowest first. Each byte is widened to unsigned before its shift,
// because shifting a byte of 0x80 or more by 24 in a signed int would overflow; FF FF FF FF comes
// out as -1.
std::int32_t asInt(const unsigned char *b)
{
    return std::int32_t(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                        (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24));
}
} // namespace

// Two outcomes of a failed call are kept apart throughout: a text that is merely not an operand of
// the asked kind returns false and leaves errorState() at kNoError, while a well-formed operand
// that lands outside its area returns false and sets k6706. Index registers are loaded before the
// call they should affect.
class TestSimOperands : public QObject
{
    Q_OBJECT
private slots:
    // Width is the size asked for in bytes, with 1 standing for a bit. Count is the number of
    // elements covered, and rest is what the call leaves in the text: the K-digit prefix and index
    // suffix are cut off, and a refused text stays whole.
    void parseAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("z2"); // Z2 and V2 as one 32-bit value
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("rest");
        QTest::newRow("D100") << "D100" << 2 << 0 << true << "D" << 100 << 1 << "D100";
        QTest::newRow("SM8002") << "SM8002" << 1 << 0 << true << "SM" << 8002 << 1 << "SM8002";
        QTest::newRow("SD8000 dword")
            << "SD8000" << 4 << 0 << true << "SD" << 8000 << 2 << "SD8000";
        // X and Y numbers are octal: 17 is 1*8+7 = 15. The digit 8 in the next row makes that text
        // no address at all.
        QTest::newRow("Y17 octal") << "Y17" << 1 << 0 << true << "Y" << 15 << 1 << "Y17";
        QTest::newRow("Y18 not octal") << "Y18" << 1 << 0 << false << "" << 0 << 1 << "Y18";
        QTest::newRow("X400 out of table") << "X400" << 1 << 0 << false << "" << 0 << 1 << "X400";
        // Each K digit covers four bits, so K4 gives 16 elements from M0, and K2Y10 gives 8 from
        // octal 10, which is element 8.
        QTest::newRow("K4M0") << "K4M0" << 2 << 0 << true << "M" << 0 << 16 << "M0";
        QTest::newRow("K2Y10") << "K2Y10" << 2 << 0 << true << "Y" << 8 << 8 << "Y10";
        // The width chooses the area for T and C: a bit is the contact, a word the current value.
        // Counter values change area at 200, from CV to 32CV.
        QTest::newRow("T5 bit") << "T5" << 1 << 0 << true << "T" << 5 << 1 << "T5";
        QTest::newRow("T5 word") << "T5" << 2 << 0 << true << "TV" << 5 << 1 << "T5";
        QTest::newRow("C199 word") << "C199" << 2 << 0 << true << "CV" << 199 << 1 << "C199";
        QTest::newRow("C200 word") << "C200" << 2 << 0 << true << "32CV" << 200 << 1 << "C200";
        QTest::newRow("C200 dword") << "C200" << 4 << 0 << true << "32CV" << 200 << 2 << "C200";
        QTest::newRow("C5 bit") << "C5" << 1 << 0 << true << "C" << 5 << 1 << "C5";
        QTest::newRow("D100Z2 -3") << "D100Z2" << 2 << -3 << true << "D" << 97 << 1 << "D100";
        // A 4-byte operand adds the whole 32-bit index: 100 + 0x10000 = 65636. Parsing accepts
        // that number although it may lie past the area, since the range is tested at the access.
        // The narrow row below uses the low word only: 0x10001 counts as 1, giving 101.
        QTest::newRow("D100Z2 wide")
            << "D100Z2" << 4 << 0x10000 << true << "D" << 65636 << 2 << "D100";
        QTest::newRow("D100Z2 narrow")
            << "D100Z2" << 2 << 0x10001 << true << "D" << 101 << 1 << "D100";
        // The index moves the start of a bit group, 10 + 4 = 14, and leaves its length at 8.
        QTest::newRow("K2M10Z2") << "K2M10Z2" << 2 << 4 << true << "M" << 14 << 8 << "M10";
        // An index register named alone is the operand itself; its letter must not be cut off as a
        // suffix.
        QTest::newRow("V0 itself") << "V0" << 2 << 0 << true << "V" << 0 << 1 << "V0";
        QTest::newRow("sign refused") << "D-1" << 2 << 0 << false << "" << 0 << 1 << "D-1";
        QTest::newRow("empty digits") << "D" << 2 << 0 << false << "" << 0 << 1 << "D";
        // B and W hold compiled structured text's temporaries: bits and words only.
        QTest::newRow("work bits as a word") << "B0" << 2 << 0 << false << "" << 0 << 1 << "B0";
        QTest::newRow("work words as a bit") << "W0" << 1 << 0 << false << "" << 0 << 1 << "W0";
    }
    void parseAddress()
    {
        ModelScope model;
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, z2);
        QFETCH(bool, ok);
        QFETCH(QString, letter);
        QFETCH(int, number);
        QFETCH(int, count);
        QFETCH(QString, rest);
        setDword("Z", 2, z2);
        // The parser rewrites its text argument, so it gets a copy.
        QString t = text, l;
        int n = -1, c = -1;
        QCOMPARE(parseOperandAddressCount(t, width, l, n, c), ok);
        QCOMPARE(t, rest);
        // After a refusal only the text and the error state are compared; the letter, number and
        // count in those rows are fillers.
        if (ok) {
            QCOMPARE(l, letter);
            QCOMPARE(n, number);
            QCOMPARE(c, count);
        }
        QCOMPARE(errorState(), kNoError);
    }

    // The value column shows how far a refused text got: -999 means the buffer was never written,
    // 0 means the text was taken as a constant and failed.
    void constants_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("z0");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("K100") << "K100" << 2 << 0 << true << 100;
        QTest::newRow("K-5") << "K-5" << 2 << 0 << true << -5;
        QTest::newRow("H0FF") << "H0FF" << 2 << 0 << true << 255;
        QTest::newRow("H1C") << "H1C" << 2 << 0 << true << 28;
        // The width does not cut a plain constant: all 32 bits are stored even when a word is
        // asked for.
        QTest::newRow("wide K in 16 bits") << "K100000" << 2 << 0 << true << 100000;
        QTest::newRow("HFFFFFFFF") << "HFFFFFFFF" << 4 << 0 << true << -1;
        QTest::newRow("K10Z0 -3") << "K10Z0" << 2 << -3 << true << 7;
        // In 16 bits 10 + 32767 = 32777 wraps to 32777 - 65536 = -32759. With width 4, as in the
        // next row, the full 70000 is added without wrapping.
        QTest::newRow("K10Z0 wraps") << "K10Z0" << 2 << 32767 << true << -32759;
        QTest::newRow("K10Z0 wide") << "K10Z0" << 4 << 70000 << true << 70010;
        QTest::newRow("bad digits") << "KX1" << 2 << 0 << false << -999; // group: untouched
        QTest::newRow("not a number") << "H0G" << 2 << 0 << false << 0;
        QTest::newRow("K4M0 group") << "K4M0" << 2 << 0 << false << -999;
        QTest::newRow("device") << "D0" << 2 << 0 << false << -999;
        // K takes what fits an int and H what fits 32 bits; beyond, 0 and a refusal.
        QTest::newRow("K2147483647") << "K2147483647" << 4 << 0 << true << 2147483647;
        QTest::newRow("K2147483648") << "K2147483648" << 4 << 0 << false << 0;
        QTest::newRow("K-2147483648") << "K-2147483648" << 4 << 0 << true << int(0x80000000u);
        QTest::newRow("H100000000") << "H100000000" << 4 << 0 << false << 0;
        QTest::newRow("K4D0 word group") << "K4D0" << 2 << 0 << false << -999;
        QTest::newRow("K4R0 is read as a constant") << "K4R0" << 2 << 0 << false << 0;
        QTest::newRow("K alone") << "K" << 2 << 0 << false << 0;
        QTest::newRow("index from the K on: KZ0") << "KZ0" << 2 << 0 << false << 0;
    }
    void constants()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, z0);
        QFETCH(bool, ok);
        QFETCH(int, value);
        resetSimulator();
        setDword("Z", 0, z0);
        unsigned char b[4];
        std::memset(b, 0, 4);
        // A marker that no accepted row expects, so an untouched buffer can be told from one set
        // to 0.
        const std::int32_t untouched = -999;
        std::memcpy(b, &untouched, 4);
        QString t = text;
        QCOMPARE(parseConstantOperand(t, width, b), ok);
        QCOMPARE(asInt(b), value);
    }

    void floats()
    {
        float f = -1.0f;
        QString e = QStringLiteral("E1.5");
        QVERIFY(parseFloatOperand(e, 4, f));
        QCOMPARE(f, 1.5f);
        f = -1.0f;
        e = QStringLiteral("E1.5");
        // A float needs four bytes, so width 2 is refused and the earlier value of f must survive.
        QVERIFY(!parseFloatOperand(e, 2, f));
        QCOMPARE(f, -1.0f);
        e = QStringLiteral("K1");
        QVERIFY(!parseFloatOperand(e, 4, f));
        e = QStringLiteral("E1e39"); // beyond float's range
        QVERIFY(!parseFloatOperand(e, 4, f));
        e = QStringLiteral("e1.5"); // upper case only
        QVERIFY(!parseFloatOperand(e, 4, f));
    }

    void values()
    {
        ModelScope model;
        unsigned char b[4] = {0, 0, 0, 0};
        // K4M0: 16 bits M0-M15; K8M0 32 bits; K9M0 refused without a fault.
        setBits("M", 0, 0xA5A5F00Fu, 32);
        QString op = "K4M0";
        QVERIFY(readOperandValue(op, 2, 1, b));
        QCOMPARE(asInt(b), 0xF00F);
        op = "K8M0";
        // The group's own length decides how much is stored: eight digits fill all four bytes
        // although the width asked for is 2.
        QVERIFY(readOperandValue(op, 2, 1, b));
        QCOMPARE(std::uint32_t(asInt(b)), 0xA5A5F00Fu);
        op = "K9M0";
        QVERIFY(!readOperandValue(op, 2, 1, b));
        // D0Z0 with Z0 = 5 reads D5.
        setWord("D", 5, 4321);
        setWord("Z", 0, 5);
        op = "D0Z0";
        QVERIFY(readOperandValue(op, 2, 1, b));
        // The mask drops the upper two bytes, which may still hold the A5A5 of the K8M0 read.
        QCOMPARE(asInt(b) & 0xFFFF, 4321);
        QCOMPARE(errorState(), kNoError);
        // A negative element number is refused as out of range.
        setWord("Z", 0, -1);
        op = "D0Z0";
        QVERIFY(!readOperandValue(op, 2, 1, b));
        QCOMPARE(errorState(), k6706);
        // Clears the 6706 just provoked, so that the next errorState() check sees only its own
        // calls.
        resetSimulator();
        // 32-bit counter values.
        setDword("32CV", 200, 123456);
        op = "C200";
        // The filler shows that a one-word read of a 32-bit counter reports success yet stores
        // nothing. Only the two-word read further down delivers 123456.
        std::memset(b, 0x77, 4);
        QVERIFY(readOperandValue(op, 2, 1, b));
        QCOMPARE(int(b[0]), 0x77);
        op = "C200";
        QVERIFY(readOperandValue(op, 4, 2, b));
        QCOMPARE(asInt(b), 123456);
        // The reverse case: C199 is a 16-bit counter, and reading it as a double word is an
        // operation error.
        op = "C199";
        QVERIFY(!readOperandValue(op, 4, 2, b));
        QCOMPARE(errorState(), k6706);
        resetSimulator();
        // Writing a timer contact 0 zeroes its current value.
        setBits("T", 3, 1);
        setWord("TV", 3, 40);
        op = "T3";
        const unsigned char zero[4] = {0, 0, 0, 0};
        QVERIFY(writeOperandValue(op, 1, 1, zero));
        QCOMPARE(bits("T", 3), 0u);
        QCOMPARE(word("TV", 3), 0);
        // M8000 reaches SM8000 through the M row; SM8000 directly too.
        setBits("SM", 8000, 1);
        op = "SM8000";
        QVERIFY(readOperandValue(op, 1, 1, b));
        QCOMPARE(int(b[0]), 1);
        // A constant is no device; an unknown name gives false without a fault.
        op = "K100";
        QVERIFY(!readOperandValue(op, 2, 1, b));
        op = "Q5";
        QVERIFY(!readOperandValue(op, 2, 1, b));
        QVERIFY(!writeOperandValue(op, 2, 1, b));
        QCOMPARE(errorState(), kNoError);
        // Y400 passes the table (octal 256) and is refused by the area.
        op = "Y400";
        QVERIFY(!writeOperandValue(op, 1, 1, b));
        QCOMPARE(errorState(), k6706);
    }

    void indexOutOfArea()
    {
        ModelScope model;
        // Z7 lies at SD8194: a valid register; D10Z7 with 8000 reads past D.
        setWord("Z", 7, 8600);
        unsigned char b[4] = {0, 0, 0, 0};
        // 10 + 8600 = 8610 is past the end of D. The fault comes from the indexed element, as
        // reading Z7 itself is valid.
        QString op = "D10Z7";
        QVERIFY(!readOperandValue(op, 2, 1, b));
        QCOMPARE(errorState(), k6706);
    }

    // A resolved operand keeps which index register to use, not its value, so one SimOperand can
    // be reused while the register changes.
    void resolvedOnce()
    {
        ModelScope model;
        QString op = "D10Z1";
        SimOperand r;
        QVERIFY(resolveOperandValue(op, 2, 1, r));
        // The index register is read at each access.
        const unsigned char v[4] = {7, 0, 0, 0};
        setWord("Z", 1, 0);
        QVERIFY(writeResolvedOperand(r, v));
        // The same r now reaches 10 + 2 = 12, while the first write stays in D10 and D11 is never
        // touched.
        setWord("Z", 1, 2);
        QVERIFY(writeResolvedOperand(r, v));
        QCOMPARE(word("D", 10), 7);
        QCOMPARE(word("D", 12), 7);
        QCOMPARE(word("D", 11), 0);
        // A counter value picks its area by the indexed element number.
        QString c = "C198Z1";
        // Z1 still holds 2, so the element is 198 + 2 = 200 and the 32-bit area applies, though
        // the written number 198 belongs to the 16-bit one.
        QVERIFY(resolveOperandValue(c, 2, 1, r));
        setDword("32CV", 200, 55);
        unsigned char b[4] = {0, 0, 0, 0};
        QVERIFY(readResolvedOperand(r, b)); // C200, one word: nothing moves
        QCOMPARE(asInt(b), 0);
        c = "C198Z1";
        QVERIFY(resolveOperandValue(c, 4, 2, r));
        // A 4-byte operand takes its index from 32 bits, so the register is set as a double word
        // to leave no stray upper half.
        setDword("Z", 1, 2);
        QVERIFY(readResolvedOperand(r, b));
        QCOMPARE(asInt(b), 55);
    }

    // The result is the state of the step and the number comes back through the second argument. A
    // result of 0 alone is ambiguous: S21 is a step that is off and sets step to 21, whereas M20
    // is no step and leaves step at -1.
    void stepState()
    {
        ModelScope model;
        setBits("S", 20, 1);
        int step = -1;
        QCOMPARE(readStepState("S20", step), 1);
        QCOMPARE(step, 20);
        QCOMPARE(readStepState("S21", step), 0);
        QCOMPARE(step, 21);
        step = -1;
        QCOMPARE(readStepState("M20", step), 0);
        QCOMPARE(step, -1);
    }

    // The index is added to the number in the jump's text before it is compared with the label:
    // P10Z0 with Z0 = 5 meets P15, and with -3 it meets P7.
    void jumpTargets_data()
    {
        QTest::addColumn<QString>("jump");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("z0");
        QTest::addColumn<bool>("match");
        QTest::newRow("plain") << "P10"
                               << "P10" << 0 << true;
        QTest::newRow("plain other") << "P10"
                                     << "P15" << 0 << false;
        QTest::newRow("indexed 5") << "P10Z0"
                                   << "P15" << 5 << true;
        QTest::newRow("indexed 4") << "P10Z0"
                                   << "P15" << 4 << false;
        QTest::newRow("negative") << "P10Z0"
                                  << "P7" << -3 << true;
        // Without digits there is no number to index, so even a label that lacks a number as well
        // must not match.
        QTest::newRow("no number") << "PXZ0"
                                   << "P" << 0 << false;
    }
    void jumpTargets()
    {
        ModelScope model;
        QFETCH(QString, jump);
        QFETCH(QString, label);
        QFETCH(int, z0);
        QFETCH(bool, match);
        setWord("Z", 0, z0);
        QCOMPARE(jumpTargetMatches(jump, label), match);
    }
};

TV_TEST_CLASS(TestSimOperands)
#include "tst_operands.moc"
