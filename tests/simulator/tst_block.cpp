// The block family: element-wise sums, differences and comparisons.
#include "simlinecase.h"
#include "simtest.h"
#include "testregistry.h"

#include <QTest>

using namespace simtest;

// Checks the block instructions row by row: each row names its inputs, one or more lines separated
// by semicolons, the devices expected afterwards and the expected error code. The data functions
// hold the cases, and checkLineRow() runs and compares the current one. A ":d" after a device
// marks a double word. Refused rows also list destination devices, to show that nothing was
// written.
class TestSimBlock : public QObject
{
    Q_OBJECT
private slots:
    // Runs once after the last row, so the model is released a single time and not between rows.
    void cleanupTestCase() { releaseCatalogueModel(); }

    void blockArithmetic_data()
    {
        // Ranges are judged as if they reached one element past n. With n=10, S1 at D10 and D at
        // D0 merely touch, yet give 6706, while S1 at D20 is accepted. Likewise R32761 with n=7 is
        // refused and R32760 accepted. K65537 is 65536+1, so its low half adds 1. Zero or negative
        // n does nothing and raises no error.
        addLineRows({
            {"BK+ wraps without flags", "D0=1 D1=2 D2=32767 D100=10 D101=20 D102=1",
             "BK+ D0 D100 D200 K3", "D200=11 D201=22 D202=-32768 D203=0", 0},
            {"BK- constant", "D0=7 D1=-3", "BK- D0 K5 D200 K2", "D200=2 D201=-8 D202=0", 0},
            {"BK+ constant above 16 bits keeps the low half", "D0=1", "BK+ D0 K65537 D200 K1",
             "D200=2", 0},
            {"DBK+ double words", "D0:d=100000 D2:d=-5 D100:d=1 D102:d=7", "DBK+ D0 D100 D200 K2",
             "D200:d=100001 D202:d=2 D204:d=0", 0},
            {"DBK- wraps", "D0:d=-2147483648 D100:d=1", "DBK- D0 D100 D200 K1", "D200:d=2147483647",
             0},
            {"BK+ S1 is D", "D0=1 D100=2", "BK+ D0 D100 D0 K10", "", 6706},
            {"BK+ S1 directly behind D", "D10=1 D100=2", "BK+ D10 D100 D0 K10", "D0=0", 6706},
            {"BK+ S1 ending at D", "D0=1 D100=2", "BK+ D0 D100 D10 K10", "D10=0", 6706},
            {"BK+ S2 overlapping D", "D20=1 D5=2", "BK+ D20 D5 D0 K5", "D0=0", 6706},
            {"BK+ clear of D", "D20=1 D100=2", "BK+ D20 D100 D0 K10", "D0=3", 0},
            {"BK+ same numbers other area", "R0=1 D100=2", "BK+ R0 D100 D0 K2", "D0=3", 0},
            {"BK+ up to the area end is refused", "R32761=1", "BK+ R32761 R0 R100 K7", "R100=0",
             6706},
            {"BK+ just below the area end", "R32760=1 R32766=4", "BK+ R32760 R0 R100 K7",
             "R100=1 R106=4", 0},
            {"BK+ constant S1 refused", "", "BK+ K1 D0 D200 K1", "D200=0", 6706},
            {"BK+ n 0", "D0=1", "BK+ D0 D100 D200 K0", "D200=0", 0},
            {"BK+ device n 0", "D0=1 D50=0", "BK+ D0 D100 D200 D50", "D200=0", 0},
            {"BK+ device n negative", "D0=1 D50=-1", "BK+ D0 D100 D200 D50", "D200=0", 0},
            {"BK+ device n", "D0=1 D1=2 D50=2", "BK+ D0 K1 D200 D50", "D200=2 D201=3 D202=0", 0},
            {"BK+ unknown operand", "D0=1", "BK+ D0 Q100 D200 K1", "D200=0", 0},
            {"BK+P first sight", "D0=1", "BK+P D0 K1 D200 K1", "D200=2", 0},
        });
    }
    void blockArithmetic() { checkLineRow(); }

    void blockCompare_data()
    {
        // SM8090 comes on only when every comparison of a line holds, and in rows with several
        // lines it shows the last line. For 1,2 against 2,2, <= gives 1,1 but the final >= gives
        // 0,1, hence SM8090=0. A negative n sets it without writing M0, while n=0 leaves it as it
        // was. Unlike in BK+, K65537 is not cut to 16 bits, so it differs from D0=1. Nine elements
        // from Y0 end at Y10, because Y numbers are octal. Double-word forms count two words per
        // element, so S4092 with K2 is refused like K4 above.
        addLineRows({
            {"BKCMP= constant not all", "D0=5 D1=5 D2=4 D3=5", "BKCMP= K5 D0 M0 K4",
             "M0=1 M1=1 M2=0 M3=1 SM8090=0", 0},
            {"BKCMP= constant all", "D0=5 D1=5 D2=5 D3=5 M4=1", "BKCMP= K5 D0 M0 K4",
             "M0=1 M1=1 M2=1 M3=1 SM8090=1", 0},
            {"BKCMP> signed", "D0=-1 D10=0 M0=1", "BKCMP> D0 D10 M0 K1", "M0=0 SM8090=0", 0},
            {"BKCMP< signed", "D0=-1 D10=0", "BKCMP< D0 D10 M0 K1", "M0=1 SM8090=1", 0},
            {"BKCMP<> BKCMP<= BKCMP>=", "D0=1 D1=2 D10=2 D11=2",
             "BKCMP<> D0 D10 M0 K2;BKCMP<= D0 D10 M10 K2;BKCMP>= D0 D10 M20 K2",
             "M0=1 M1=0 M10=1 M11=1 M20=0 M21=1 SM8090=0", 0},
            {"BKCMP= constant beyond 16 bits", "D0=1", "BKCMP= K65537 D0 M0 K1", "M0=0", 0},
            {"BKCMP steps X and Y in octal", "X0=1 X10=1", "BKCMP= K1 X0 Y0 K9",
             "Y0=1 Y1=0 Y7=0 Y10=1 Y11=0 SM8090=0", 0},
            {"BKCMP negative n sets SM8090", "D50=-1 M0=1", "BKCMP<> D0 D10 M0 D50",
             "M0=1 SM8090=1", 0},
            {"BKCMP n 0 keeps SM8090", "SM8090=1", "BKCMP<> D0 D10 M0 K0", "SM8090=1 M0=0", 0},
            {"BKCMP into SM refused", "SM8090=1", "BKCMP= D0 D10 SM8100 K1", "SM8090=1 SM8100=0",
             6706},
            {"BKCMP constant S2 refused", "", "BKCMP= D0 K0 M0 K1", "M0=0", 6706},
            {"BKCMP destination at the area end", "", "BKCMP= D0 D10 S4092 K4", "S4092=0", 6706},
            {"BKCMP counter above 199", "", "BKCMP= D0 C200 M0 K1", "M0=0", 6705},
            {"BKCMP counter words", "C0=1 C1=2", "BKCMP= K1 C0 M0 K2", "M0=1 M1=0 SM8090=0", 0},
            {"DBKCMP= double words", "D0:d=70000 D100:d=70000 D2:d=1 D102:d=2",
             "DBKCMP= D0 D100 M0 K2", "M0=1 M1=0 SM8090=0", 0},
            {"DBKCMP>= and <= signed", "D0:d=-1 D100:d=0",
             "DBKCMP>= D0 D100 M0 K1;DBKCMP<= D0 D100 M1 K1", "M0=0 M1=1 SM8090=1", 0},
            {"DBKCMP destination span doubles", "", "DBKCMP= D0 D100 S4092 K2", "S4092=0", 6706},
            {"DBKCMP= constant", "D0:d=100000", "DBKCMP= K100000 D0 M0 K1", "M0=1 SM8090=1", 0},
        });
    }
    void blockCompare() { checkLineRow(); }
};

TV_TEST_CLASS(TestSimBlock)
#include "tst_block.moc"
