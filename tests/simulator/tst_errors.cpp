// Error relays and registers, the error step, the master-control stack and BCD.
#include "insmodule.h"
#include "simdevicememory.h"
#include "simerrors.h"
#include "simtest.h"
#include "testregistry.h"
#include "workbookcells.h"

#include <QTest>

using namespace simtest;

class TestSimErrors : public QObject
{
    Q_OBJECT
private slots:
    void init() { resetSimulator(); }
    void cleanup()
    {
        resetSimulator();
        insModule::destroy();
        specificPLC::destroyInstance();
        setWorkbookFolder(":/configs/");
    }

    void smallestCodeStays_data()
    {
        QTest::addColumn<QList<int>>("reports"); // > 0 operation, < 0 program error
        QTest::addColumn<QString>("state");
        QTest::newRow("6706 then 6630") << QList<int>{6706, -6630} << "1 6630 1 6630 1 6706 0";
        QTest::newRow("6630 then 6706") << QList<int>{-6630, 6706} << "1 6630 1 6630 1 6706 0";
        QTest::newRow("latest of a kind") << QList<int>{6706, 6701} << "1 6701 0 0 1 6701 0";
        QTest::newRow("equal code") << QList<int>{-6621, -6621} << "1 6621 1 6621 0 0 0";
    }
    void smallestCodeStays()
    {
        QFETCH(QList<int>, reports);
        QFETCH(QString, state);
        for (int r : reports) {
            if (r > 0)
                reportOperationError(r);
            else
                reportProgramError(-r);
        }
        QCOMPARE(errorState(), state);
    }

    void watchdog()
    {
        reportOperationError(6706);
        setWord("D", 8069, 17);
        raiseWatchdogError();
        QCOMPARE(errorState(), QStringLiteral("1 6105 0 0 1 6706 17"));
        QCOMPARE(bits("SM", 8061), 1u);
        QCOMPARE(word("SD", 8061), 6105);
        // A smaller code already recorded stays.
        resetSimulator();
        reportProgramError(6021); // below 6105
        raiseWatchdogError();
        QCOMPARE(word("D", 8004), 6021);
    }

    // Needs catalogue step counts: a fixture catalogue with LD 1, OUT 2, MOV 5 steps;
    // contacts and coils take their element's operand-dependent size instead (OUT of a
    // 32-bit counter with its set value is 5 steps on RZ30).
    void errorStep()
    {
        specificPLC::destroyInstance();
        specificPLC *plc = specificPLC::createInstance("RZ30");
        plc->setModel("RZ30", QString());
        setWorkbookFolder(":/simfixture/");
        insModule::create();
        insModule::instance()->loadInstructionTable();
        QVERIFY2(insModule::instance()->definitionByName("MOV"), "fixture catalogue not loaded");

        const QStringList program{"LD  X0", "OUT C200 K10", "MOV K1 D0", "ld X1", "NOSUCH 1"};
        setErrorStepProgram(program);
        setErrorStepIndex(2);
        reportOperationError(6706);
        QCOMPARE(word("D", 8069), 1 + 5 + 5);
        // Lower-case and unknown mnemonics add nothing.
        setErrorStepIndex(4);
        reportOperationError(6706);
        QCOMPARE(word("D", 8069), 11);
        // An index at or past the end leaves D8069 alone.
        setWord("D", 8069, 99);
        setErrorStepIndex(5);
        reportProgramError(6630);
        QCOMPARE(word("D", 8069), 99);
        setErrorStepProgram(QStringList());
        setErrorStepIndex(0);
        reportProgramError(6630);
        QCOMPARE(word("D", 8069), 99);
        // A finer counter for operand-dependent sizes replaces the catalogue's.
        setErrorStepProgram(program);
        setErrorStepIndex(1);
        setErrorStepCounter(
            [](const instructionDefinition &, const QStringList &ops) { return 10 + ops.size(); });
        reportProgramError(6630);
        setErrorStepCounter(nullptr);
        QCOMPARE(word("D", 8069), 11 + 12);
    }

    void mcStack()
    {
        QVERIFY(mcConditionOn());
        pushMcEntry(0, true);
        pushMcEntry(3, true);
        pushMcEntry(5, false);
        QVERIFY(!mcConditionOn());
        QVERIFY(mcTopIsLevel(5));
        QVERIFY(mcStackHasLevel(3));
        QVERIFY(!mcStackHasLevel(4));
        popMcThroughLevel(3);
        QCOMPARE(mcStackDepth(), 1);
        QVERIFY(mcTopIsLevel(0));
        QVERIFY(mcConditionOn());
        pushMcEntry(3, true);
        pushMcEntry(5, true);
        popMcThroughLevel(7);
        QCOMPARE(mcStackDepth(), 0);
        popMcThroughLevel(1);
        QCOMPARE(mcStackDepth(), 0);
        pushMcEntry(2, false);
        clearMcStack();
        QVERIFY(mcConditionOn());
    }

    void bcd()
    {
        unsigned char out[4] = {0, 0, 0, 0};
        intToBcdBytes(1234, out, 2);
        QCOMPARE(int(out[0]), 0x34);
        QCOMPARE(int(out[1]), 0x12);
        QCOMPARE(bcdBytesToInt(std::uint32_t(out[0]) | (std::uint32_t(out[1]) << 8), 2), 1234);
        intToBcdBytes(98765432, out, 4);
        QCOMPARE(bcdBytesToInt(std::uint32_t(out[0]) | (std::uint32_t(out[1]) << 8) |
                                   (std::uint32_t(out[2]) << 16) | (std::uint32_t(out[3]) << 24),
                               4),
                 98765432);
        // Digits beyond the bytes are dropped; nibbles above 9 count their binary value.
        intToBcdBytes(12345, out, 2);
        QCOMPARE(int(out[1]), 0x23);
        QCOMPARE(bcdBytesToInt(0x1F, 1), 25);
    }
};

TV_TEST_CLASS(TestSimErrors)
#include "tst_errors.moc"
