// The frame shared by the instruction families: edge memory, operand access by position,
// operand texts resolved once per line, wrapping arithmetic and runs of elements.
#include "simbasic.h"
#include "siminstructionframe.h"
#include "simlinecase.h"
#include "simoperands.h"
#include "simregistry.h"
#include "simtest.h"
#include "testregistry.h"

#include <QTest>
#include <limits>

using namespace simtest;
using namespace simframe;

// Checks the ground that the instruction handlers stand on, first piece by piece and then through
// whole lines. Pulse memory, operand access, wrapping arithmetic and block ranges are called
// directly; the later methods go through dispatchInstruction, whose last argument is the key of
// the line and whose condition comes from logicAccumulator. Devices, accumulator, master control
// stack and error state are shared, so the dispatching methods pick a model first and set the
// condition before they dispatch.
class TestSimInstructionFrame : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase() { releaseCatalogueModel(); }

    void pulseMemory()
    {
        PulseMemory m;
        QVERIFY(!m.previousCondition(5, true)); // first sight stores and answers off
        QVERIFY(m.previousCondition(5, false)); // the stored condition, unchanged
        // Asking about a known key does not replace what is stored, so the change from on to off
        // needs storeCondition.
        m.storeCondition(5, false);
        QVERIFY(!m.previousCondition(5, true));
        m.storeCondition(7, true); // no entry: nothing stored
        // Had storeCondition made an entry for key 7, the answer would be on.
        QVERIFY(!m.previousCondition(7, false));
        QVERIFY(!m.previousCondition(-3, true)); // keys outside the flat table
        QVERIFY(m.previousCondition(-3, false));
        QVERIFY(!m.previousCondition(1 << 24, true));
        // Keys 5, 7, -3 and 1 << 24; key 7 counts because the query above entered it.
        QCOMPARE(m.size(), 4);
        m.clear();
        QCOMPARE(m.size(), 0);
        QVERIFY(!m.previousCondition(5, true));
    }

    void operandAccessByPosition()
    {
        const QStringList ops{"D0", "K1"};
        QCOMPARE(operandAt(ops, 1), QStringLiteral("K1"));
        QVERIFY(operandAt(ops, 2).isEmpty());
        QVERIFY(operandAt(ops, -1).isEmpty());
        useCatalogueModel(QStringLiteral("RZ30"));
        SimLineOperands o(ops, 3, nullptr);
        // Position 4 lies past the two operands; the accesses below must fail without recording an
        // error.
        QVERIFY(!o.read(4, SlotMode::Source16).ok);
        QCOMPARE(o.int32(4), 0);
        QVERIFY(!o.write(4, SlotMode::Word, 1));
        QVERIFY(!o.address(4, SlotMode::Address2).ok);
        // Starts at 9 so that the 0 below shows the output being written even when constant()
        // fails.
        std::int32_t v = 9;
        QVERIFY(!o.constant(4, SlotMode::Constant16, v));
        QCOMPARE(v, 0);
        QCOMPARE(errorState(), kNoError);
    }

    void wrapping()
    {
        const std::int32_t min = std::numeric_limits<std::int32_t>::min();
        const std::int32_t max = std::numeric_limits<std::int32_t>::max();
        QCOMPARE(wrapAdd32(max, 1), min);
        QCOMPARE(wrapSub32(min, 1), max);
        QCOMPARE(wrapMul32(max, 2), -2);
        QCOMPARE(wrapNeg32(min), min);
        QCOMPARE(wrapAdd16(32767, 1), std::int16_t(-32768));
        // The smallest 32-bit value has no positive counterpart: wrapNeg32 returns it unchanged,
        // while the unsigned magnitude can hold 2147483648.
        QCOMPARE(magnitude32(min), 2147483648u);
        // Counts at or above the width give 0 here, where a plain C++ shift would be undefined;
        // the rotates below take the count modulo the width, 33 acting as 1.
        QCOMPARE(shiftLeft32(1, 32), 0u);
        QCOMPARE(shiftRight32(0x80000000u, 40), 0u);
        QCOMPARE(rotateRight32(1, 33), 0x80000000u);
        QCOMPARE(rotateLeft32(0x80000000u, 32), 0x80000000u);
        QCOMPARE(rotateRight16(1, 17), std::uint16_t(0x8000));
        QCOMPARE(rotateLeft16(0x8000, 1), std::uint16_t(1));
    }

    void blockRange_data()
    {
        // lo and hi bound the element numbers that fit, hi excluded. start and size are in devices
        // of the area, and refused tells whether leaving it counts as an error.
        QTest::addColumn<int>("area");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<int>("size");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<qint64>("lo");
        QTest::addColumn<qint64>("hi");
        QTest::addColumn<bool>("refused");
        QTest::newRow("inside") << int(SimArea::D) << qint64(0) << 1 << qint64(10) << qint64(0)
                                << qint64(10) << false;
        QTest::newRow("past the end")
            << int(SimArea::R) << qint64(32766) << 1 << qint64(4) << qint64(0) << qint64(2) << true;
        // Pairs start at D8508 and D8510; the third would start at D8512, past the end, so hi is
        // 2.
        QTest::newRow("pairs to the end")
            << int(SimArea::D) << qint64(8508) << 2 << qint64(3) << qint64(0) << qint64(2) << true;
        // Elements start at -5, -3, -1 and 1. The one at -1 lies half outside and is dropped
        // whole, so lo is 3.
        QTest::newRow("below 0") << int(SimArea::D) << qint64(-5) << 2 << qint64(10) << qint64(3)
                                 << qint64(10) << true;
        // 8512 relays make 532 groups of 16, however many are asked for.
        QTest::newRow("2^31 elements") << int(SimArea::M) << qint64(0) << 16 << qint64(2147483647)
                                       << qint64(0) << qint64(532) << true;
        QTest::newRow("32-bit counters") << int(SimArea::CV32) << qint64(250) << 2 << qint64(10)
                                         << qint64(0) << qint64(3) << true;
        // Elements below the first index register are left out here too, yet nothing is refused.
        QTest::newRow("index registers below 0") << int(SimArea::IndexZ) << qint64(-2) << 1
                                                 << qint64(4) << qint64(2) << qint64(4) << false;
        QTest::newRow("no area") << int(SimArea::None) << qint64(0) << 1 << qint64(4) << qint64(0)
                                 << qint64(0) << false;
        QTest::newRow("no elements")
            << int(SimArea::D) << qint64(0) << 1 << qint64(-4) << qint64(0) << qint64(0) << false;
    }
    void blockRange()
    {
        QFETCH(int, area);
        QFETCH(qint64, start);
        QFETCH(int, size);
        QFETCH(qint64, n);
        QFETCH(qint64, lo);
        QFETCH(qint64, hi);
        QFETCH(bool, refused);
        // The outputs start at values the row does not expect, so blockIndexRange must assign all
        // three to pass.
        std::int64_t l = -1, h = -1;
        bool r = !refused;
        blockIndexRange(SimArea(area), start, size, n, l, h, r);
        QCOMPARE(qint64(l), lo);
        QCOMPARE(qint64(h), hi);
        QCOMPARE(r, refused);
    }

    // Texts are resolved once per line; index registers are read at each execution.
    void indexReadEachTime()
    {
        useCatalogueModel(QStringLiteral("RZ30"));
        setWord("D", 5, 50);
        setWord("D", 6, 60);
        setWord("Z", 0, 5);
        logicAccumulator = 1;
        const QStringList ops{"D0Z0", "K1Z0", "D10Z0"};
        dispatchInstruction("ADD", ops, 7);
        // With Z0=5, D0Z0 is D5 and K1Z0 is 6, so 50 + 6 goes to D15; with Z0=6 it is 60 + 7 into
        // D16.
        QCOMPARE(word("D", 15), 56);
        setWord("Z", 0, 6);
        dispatchInstruction("ADD", ops, 7);
        QCOMPARE(word("D", 16), 67);
        // Another line under the same key (a subroutine's) is resolved on its own.
        dispatchInstruction("ADD", {"D5", "K1", "D20"}, 7);
        QCOMPARE(word("D", 20), 51);
        // Same key and same operands under another mnemonic: 50 - 1 shows that the ADD run before
        // is not repeated.
        dispatchInstruction("SUB", {"D5", "K1", "D20"}, 7);
        QCOMPARE(word("D", 20), 49);
        QCOMPARE(errorState(), kNoError);
    }

    // A resolved text follows the model: SD100 is a device of RZ50's table only.
    void modelChangeResolvesAgain()
    {
        const auto sd100 = [] {
            unsigned char b[4] = {0, 0, 0, 0};
            QString op = QStringLiteral("SD100");
            const bool ok = readOperandValue(op, 2, 1, b);
            return ok ? int(b[0]) : -1;
        };
        const QStringList ops{"K3", "SD100"};
        useCatalogueModel(QStringLiteral("RZ30"));
        logicAccumulator = 1;
        dispatchInstruction("MOV", ops, 1);
        QCOMPARE(sd100(), -1);
        useCatalogueModel(QStringLiteral("RZ50"));
        logicAccumulator = 1;
        // Same key and texts as before the change, so a resolution kept from RZ30 would still
        // refuse SD100.
        dispatchInstruction("MOV", ops, 1);
        QCOMPARE(sd100(), 3);
        QCOMPARE(errorState(), kNoError);
    }

    // The gate: no operand is read while the master control is off or the condition is.
    void gate()
    {
        useCatalogueModel(QStringLiteral("RZ30"));
        logicAccumulator = 0;
        // Reading D9000 would record 6706, so an error state still empty after these four lines
        // proves that none of them read it.
        dispatchInstruction("MOV", {"D9000", "D0"}, 1);
        dispatchInstruction("MOVP", {"D9000", "D0"}, 2);
        pushMcEntry(0, false);
        logicAccumulator = 1;
        dispatchInstruction("MOV", {"D9000", "D0"}, 3);
        dispatchInstruction("MOVP", {"D9000", "D0"}, 4);
        clearMcStack();
        QCOMPARE(errorState(), kNoError);
        // The shift registers check S against D before the gate.
        logicAccumulator = 0;
        dispatchInstruction("SFTRP", {"M0", "M0", "K4", "K1"}, 5);
        QCOMPARE(errorState(), k6706);
    }
};

TV_TEST_CLASS(TestSimInstructionFrame)
#include "tst_instructionframe.moc"
