// The instruction registry: the full handler table, a handler for every mnemonic, and
// dispatch.
#include "simbasic.h"
#include "simregistry.h"
#include "simtest.h"
#include "simtimer.h"
#include "testregistry.h"

#include <QSet>
#include <QTest>

using namespace simtest;

namespace {
// What recordingHandler saw at its last call, kept at file scope because a handler is a plain
// function pointer with no object to write to.
QStringList g_seenOperands;
int g_seenKey = -1;
int g_calls = 0;

void recordingHandler(QStringList operands, int key)
{
    ++g_calls;
    g_seenOperands = operands;
    g_seenKey = key;
    operands.clear(); // must not reach the caller's list
}
} // namespace

// The tests share one global registry, filled once in initTestCase(), and QtTest runs the slots in
// the order they are declared. The name TESTOP that dispatch() registers can therefore still be
// there when the later tests run.
class TestSimRegistry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerAllInstructionHandlers(); }

    void table()
    {
        const QStringList order = instructionRegistrationOrder();
        QCOMPARE(order.size(), 399);
        // The list keeps repeats and the registry does not: WAND is listed twice, so 399 entries
        // give 398 names, in this set and in the registry alike.
        const QSet<QString> distinct(order.begin(), order.end());
        QCOMPARE(distinct.size(), 398);
        QCOMPARE(order.count("WAND"), 2);
        QCOMPARE(registeredInstructionCount(), 398);
        for (const QString &m : order)
            QVERIFY2(isInstructionRegistered(m), qPrintable(m));
        // Program flow is the interpreter's own; block delimiters are not registered.
        for (const char *m : {"FOR", "NEXT", "CJ", "CJP", "CALL", "CALLP", "STL", "RET", "FEND",
                              "SRET", "IRET", "LBL"})
            QVERIFY2(!isInstructionRegistered(QLatin1String(m)), m);
        // Family sizes, in registration order.
        QMap<QString, int> perFamily;
        // A QMap iterates in key order, so this list remembers the order in which the families
        // first appear; the expected sizes below depend on it.
        QStringList familyOrder;
        for (const QString &m : order) {
            const QString f = instructionFamily(m);
            if (!familyOrder.contains(f))
                familyOrder << f;
            ++perFamily[f];
        }
        QStringList sizes;
        for (const QString &f : familyOrder)
            sizes << QString::number(perFamily.value(f));
        // The sizes add up to 399, not 398, since both WAND entries are counted. An instruction
        // added to the list changes this line as well as the totals above.
        QCOMPARE(sizes.join(' '), QStringLiteral("22 5 38 16 20 17 66 32 32 49 14 4 28 24 32"));
        QCOMPARE(order.first(), QStringLiteral("LD"));
        QCOMPARE(order.last(), QStringLiteral("DBKCMP>=P"));
        QVERIFY(order.contains("DDABINP"));
        QVERIFY(order.contains("$+P"));
    }

    void basicHandlers_data()
    {
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<quintptr>("handler");
        const struct
        {
            const char *m;
            SimInstructionHandler h;
        } rows[] = {
            {"LD", basicLD},   {"AND", basicAND},   {"OR", basicOR},     {"LDI", basicLDI},
            {"ANI", basicANI}, {"ORI", basicORI},   {"LDP", basicLDP},   {"ANDP", basicANDP},
            {"ORP", basicORP}, {"LDF", basicLDF},   {"ANDF", basicANDF}, {"ORF", basicORF},
            {"OUT", basicOUT}, {"INV", basicINV},   {"SET", basicSET},   {"RST", basicRST},
            {"PLS", basicPLS}, {"PLF", basicPLF},   {"MC", basicMC},     {"MCR", basicMCR},
            {"WDT", basicWDT}, {"WDTP", basicWDTP}, {"ANB", basicANB},   {"ORB", basicORB},
            {"MPS", basicMPS}, {"MRD", basicMRD},   {"MPP", basicMPP}};
        for (const auto &r : rows)
            QTest::newRow(r.m) << QString(r.m) << quintptr(r.h);
    }
    void basicHandlers()
    {
        QFETCH(QString, mnemonic);
        QFETCH(quintptr, handler);
        QCOMPARE(quintptr(instructionHandler(mnemonic)), handler);
    }

    // Collects the handler addresses seen so far, so that a mnemonic wired to another one's
    // function fails under its own name. WAND is excused because its second entry looks up the
    // same address again.
    void distinctHandlers()
    {
        QSet<quintptr> seen;
        for (const QString &m : instructionRegistrationOrder()) {
            const SimInstructionHandler h = instructionHandler(m);
            // A null handler is left to noHandlerMissing(); without this test two missing ones
            // would be reported here as a shared handler.
            if (h)
                QVERIFY2(!seen.contains(quintptr(h)) || m == "WAND", qPrintable(m));
            seen.insert(quintptr(h));
        }
    }

    // Every registered mnemonic has its handler.
    void noHandlerMissing()
    {
        // Gathers the names first, so that one failure lists all the mnemonics without a handler
        // and not just the first.
        QStringList missing;
        for (const QString &m : instructionRegistrationOrder()) {
            if (!instructionHandler(m))
                missing << m;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(' ')));
    }

    void dispatch()
    {
        ModelScope model;
        registerInstructionHandler("TESTOP", recordingHandler);
        const QStringList ops{"D1", "K2"};
        g_calls = 0;
        dispatchInstruction("TESTOP", ops, 42);
        QCOMPARE(g_calls, 1);
        QCOMPARE(g_seenOperands, ops);
        QCOMPARE(g_seenKey, 42);
        QCOMPARE(ops, (QStringList{"D1", "K2"}));
        dispatchInstruction("testop", ops, 1); // case-sensitive
        dispatchInstruction("LBL", {"P5"}, 1);
        dispatchInstruction("SRET", {}, 1);
        QCOMPARE(g_calls, 1);
        // Replacing a handler; a null handler is ignored.
        registerInstructionHandler("TESTOP", nullptr);
        dispatchInstruction("TESTOP", ops, 1);
        QCOMPARE(g_calls, 1);
        // An operand-less mnemonic reaches its handler with an empty list.
        logicAccumulator = 0b10;
        // Two stacked results, 1 and 0, are merged into one: 0b10 becomes 1. A value still at 2
        // would mean that the handler was not reached.
        dispatchInstruction("ORB", {}, 0);
        QCOMPARE(int(logicAccumulator), 1);
        // Unknown, lower-case and misspelt lines change nothing.
        logicAccumulator = 1;
        // With X0 off and the accumulator at 1, a name wrongly taken for LD would bring in a 0 and
        // alter the value checked below.
        setBits("X", 0, 0);
        for (const char *m : {"ld", "LDD", "OUTT", "IRET"})
            dispatchInstruction(QLatin1String(m), {"X0"}, 0);
        QCOMPARE(int(logicAccumulator), 1);
        QCOMPARE(errorState(), kNoError);
    }

    void registrationClearsMemoryAndRepeats()
    {
        ModelScope model;
        setWord("D", 100, 9);
        // The later comparison uses a count taken here and not 398, because dispatch() has
        // registered TESTOP by now.
        const int before = registeredInstructionCount();
        registerAllInstructionHandlers();
        QCOMPARE(word("D", 100), 0);
        QCOMPARE(registeredInstructionCount(), before);
        QCOMPARE(quintptr(instructionHandler("WAND")), quintptr(instructionHandler("WAND")));
    }

    void timedLists()
    {
        simulaterTimer *t = simulaterTimer::instance();
        // The timer object is shared between tests, so its lists are emptied here and again at the
        // end; leftovers would upset the sizes checked.
        t->clearTimedInstructions();
        t->addTimedInstruction("OUT", 5, {"T0", "K10"});
        // Key 5 is already taken under OUT. The first entry stays, so the check below reads T0 K10
        // and not T9 K99. Keys count per mnemonic: HOUR and DHOUR can both use 2.
        t->addTimedInstruction("OUT", 5, {"T9", "K99"});
        t->addTimedInstruction("HOUR", 2, {"K1", "D0", "Y0"});
        t->addTimedInstruction("DHOUR", 2, {"K1", "D2", "Y1"});
        t->addTimedInstruction("ANS", 3, {"T1", "K10", "S900"});
        t->addTimedInstruction("MOV", 3, {"K1", "D0"});
        QCOMPARE(t->timedInstructions("OUT").value(5), (QStringList{"T0", "K10"}));
        QCOMPARE(t->timedInstructions("HOUR").size(), 1);
        QCOMPARE(t->timedInstructions("DHOUR").size(), 1);
        QCOMPARE(t->timedInstructions("ANS").size(), 1);
        // None of these three matches an entry: OUT was added under key 5, MOV under 3 and HOUR
        // under 2. The OUT list must still hold its one entry afterwards.
        t->removeTimedInstruction("OUT", 6);
        t->removeTimedInstruction("MOV", 5);
        t->removeTimedInstruction("HOUR", 5);
        QCOMPARE(t->timedInstructions("OUT").size(), 1);
        t->removeTimedInstruction("OUT", 5);
        QVERIFY(t->timedInstructions("OUT").isEmpty());
        t->clearTimedInstructions();
    }
};

TV_TEST_CLASS(TestSimRegistry)
#include "tst_registry.moc"
