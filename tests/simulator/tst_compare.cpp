// The comparison family: contacts on the logic accumulator, CMP and ZCP in three widths.
#include "simbasic.h"
#include "simerrors.h"
#include "simlinecase.h"
#include "simregistry.h"
#include "simtest.h"
#include "testregistry.h"

#include <QTest>

using namespace simtest;

// Runs single comparison lines on the simulator and checks what they leave behind: result bits,
// the logic accumulator and the error state. CMP and ZCP rows go through addLineRows and
// checkLineRow, while the contact tests set logicAccumulator themselves, call dispatchLines and
// read it back. The accumulator is eight bits used as a stack with the newest result in bit 0,
// which is why its expected values are written in binary.
class TestSimCompare : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase() { releaseCatalogueModel(); }

    // A row holds a name, the device values set first, the line, the values expected afterwards
    // and the error code, 0 for none. The three result bits mean greater, equal and less, so K6
    // against K5 gives M0=1. K40000 is greater than D0=-25536 because the constant keeps its full
    // value; cut to 16 bits the two would be equal.
    void compare_data()
    {
        // With ZCP limits K100 K50 the upper limit counts as 100, so 75 is below, 100 inside and
        // 150 above. NaN turns on the third bit. An unreadable source compares as 0, so D9000
        // against K0 raises 6706 and still sets M1. A result running past SM8511 also raises 6706
        // but keeps the bits that fit.
        addLineRows({
            {"CMP 5 5", "M0=1 M2=1", "CMP K5 K5 M0", "M0=0 M1=1 M2=0", 0},
            {"CMP 6 5", "M1=1", "CMP K6 K5 M0", "M0=1 M1=0 M2=0", 0},
            {"CMP 4 5", "M0=1", "CMP K4 K5 M0", "M0=0 M1=0 M2=1", 0},
            {"CMP signed words", "D0=-1 D1=1", "CMP D0 D1 M0", "M2=1", 0},
            {"CMP constant keeps full value", "D0=-25536", "CMP K40000 D0 M0", "M0=1", 0},
            {"CMP into octal Y", "", "CMP K1 K0 Y7", "Y7=1 Y10=0 Y11=0", 0},
            {"CMP unresolved D", "", "CMP K1 K0 D0", "D0=0", 0},
            {"CMP result past the area", "", "CMP K1 K0 SM8510", "SM8510=1 SM8511=0", 6706},
            {"CMP source out of range", "", "CMP D9000 K0 M0", "M1=1", 6706},
            {"DCMP", "D0:d=70000", "DCMP D0 K69999 M0", "M0=1", 0},
            {"DCMP equal", "D0:d=-70000", "DCMP K-70000 D0 M0", "M1=1", 0},
            {"DECMP 0 and 1e-8", "", "DECMP E0 E1e-8 M0", "M1=1", 0},
            {"DECMP 1e-8 and 0", "", "DECMP E1e-8 E0 M0", "M0=1", 0},
            {"DECMP K and E", "", "DECMP K2 E2 M0", "M1=1", 0},
            {"DECMP NaN", "D0:H=H7FC00000", "DECMP D0 E1 M0", "M2=1", 0},
            {"ZCP S1>S2 below", "D0=75", "ZCP K100 K50 D0 M0", "M0=1", 0},
            {"ZCP S1>S2 inside", "D0=100", "ZCP K100 K50 D0 M0", "M1=1", 0},
            {"ZCP S1>S2 above", "D0=150", "ZCP K100 K50 D0 M0", "M2=1", 0},
            {"ZCP zone", "D0=60", "ZCP K50 K100 D0 M10", "M11=1", 0},
            {"DZCP", "D0:d=100000", "DZCP K0 K99999 D0 M0", "M2=1", 0},
            {"DEZCP", "D0:f=0.5", "DEZCP E0 E1 D0 M0", "M1=1", 0},
            {"DEZCP NaN", "D0:H=H7FC00000", "DEZCP E0 E1 D0 M0", "M2=1", 0},
            {"CMPP first sight", "", "CMPP K1 K1 M0", "M1=1", 0},
        });
    }
    void compare() { checkLineRow(); }

    // Contacts: the accumulator before, the line, the accumulator after.
    void contacts_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("errors");
        struct Row
        {
            const char *name;
            int before;
            const char *line;
            int after;
            bool error;
        };
        // LD forms shift the stack left and put their result in bit 0, so 0b1010101 with a true
        // result becomes 0b10101011. AND and OR forms change bit 0 only. They skip their operands
        // when bit 0 already decides the outcome, so D9000 raises no error for AND with bit 0 off
        // or OR with bit 0 on.
        const Row rows[] = {
            {"LD= K40000 never", 0, "LD= D0 K40000", 0b0, false},
            {"LD< K40000 always", 1, "LD< D0 K40000", 0b11, false},
            {"LD= pushes", 0b1010101, "LD= K3 K3", 0b10101011, false},
            {"LD<> equal", 1, "LD<> K3 K3", 0b10, false},
            {"LD>= and LD<=", 0, "LD>= K3 K3", 1, false},
            {"LD<= greater", 0, "LD<= K4 K3", 0, false},
            {"LDD= 32-bit", 0, "LDD= K70000 K70000", 1, false},
            {"LDD> signed", 0, "LDD> K-1 K1", 0, false},
            {"AND> off reads nothing", 0b10, "AND> D9000 K0", 0b10, false},
            {"AND> on reads", 0b11, "AND> D9000 K0", 0b10, true},
            {"ANDD< keeps", 0b1, "ANDD< K1 K2", 1, false},
            {"OR> on reads nothing", 0b1, "OR> D9000 K0", 1, false},
            {"OR= sets", 0b100, "OR= K0 D9000", 0b101, true},
            {"ORD<> sets", 0, "ORD<> K1 K2", 1, false},
        };
        for (const char *model : {"RZ30", "RZ50"}) {
            for (const Row &r : rows)
                QTest::addRow("%s %s", r.name, model)
                    << QString(model) << r.before << QString(r.line) << r.after
                    << (r.error ? QStringLiteral("1 6706 0 0 1 6706 0") : kNoError);
        }
    }
    void contacts()
    {
        QFETCH(QString, model);
        QFETCH(int, before);
        QFETCH(QString, line);
        QFETCH(int, after);
        QFETCH(QString, errors);
        useCatalogueModel(model);
        logicAccumulator = std::uint8_t(before);
        dispatchLines({line});
        QCOMPARE(int(logicAccumulator), after);
        QCOMPARE(errorState(), errors);
    }

    void contactsUnderMasterControl()
    {
        useCatalogueModel(QStringLiteral("RZ30"));
        pushMcEntry(0, false);
        logicAccumulator = 0b11;
        dispatchLines({"LD= K1 K1", "AND= K1 K2", "OR= K1 K1"});
        QCOMPARE(int(logicAccumulator), 0b11); // no push, no change
        // ANB joins the two lowest levels, 1 and 1, into one. Had the LD line pushed a level, 0b11
        // would be left here instead of 0b1.
        dispatchLines({"ANB"});
        QCOMPARE(int(logicAccumulator), 0b1); // the two levels that were there
        clearMcStack();
    }

    // Nine LD-type contacts without a block instruction keep the last eight results.
    void nineLevels()
    {
        useCatalogueModel(QStringLiteral("RZ50"));
        logicAccumulator = 0;
        dispatchLines({"LD= K1 K1", "LD= K1 K2", "LD= K1 K1", "LD= K1 K2", "LD= K1 K1", "LD= K1 K2",
                       "LD= K1 K1", "LD= K1 K2", "LD= K1 K1"});
        // Results 1 0 1 0 1 0 1 0 1, the newest in bit 0: the first is gone.
        QCOMPARE(int(logicAccumulator), 0b01010101);
        // Losing the oldest level raises no error.
        QCOMPARE(errorState(), kNoError);
    }
};

TV_TEST_CLASS(TestSimCompare)
#include "tst_compare.moc"
