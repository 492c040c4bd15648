// The floating-point function and data move families.
#include "simlinecase.h"
#include "simtest.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QElapsedTimer>
#include <QTest>

using namespace simtest;

// Runs single instruction lines against the simulator and compares the devices and the error code
// they leave. Each table row holds a name, the devices to set first, the line, the devices
// expected afterwards and the error code, with 0 for none; addLineRows takes the rows and
// checkLineRow judges the current one. The last method has no table: it runs four lines with huge
// counts under one time limit and then looks at the far ends of two areas. The catalogue model is
// released once, after the last test.
class TestSimFloatAndMove : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase() { releaseCatalogueModel(); }

    void floatFunctions_data()
    {
        // Rows that expect no write preset D0 to 9, so an untouched D0 can be told from a result
        // of 0. DASIN and DACOS outside -1 to 1 keep it with 6706, while DATAN of 1e17, infinity
        // or NaN keeps it with no error. A refused source still gives a result: D9000 counts as 0,
        // so DCOS writes 1 beside 6706. The cosine of E1.5707964 is not 0 because that 32-bit
        // float lies slightly above a quarter turn.
        addLineRows({
            {"DSIN quarter turn", "", "DSIN E1.5707964 D0", "D0:f=1", 0},
            {"DCOS 0", "", "DCOS E0 D0", "D0:f=1", 0},
            {"DCOS quarter turn", "", "DCOS E1.5707964 D0", "D0:f=-4.3711388e-08", 0},
            {"DTAN quarter turn", "", "DTAN E1.5707964 D0", "D0:f=-22877332", 0},
            {"DTAN device float", "D10:f=0", "DTAN D10 D0", "D0:f=0", 0},
            {"DASIN 1", "", "DASIN E1 D0", "D0:f=1.5707964", 0},
            {"DACOS -1", "", "DACOS E-1 D0", "D0:f=3.1415927", 0},
            {"DASIN above 1", "D0:f=9", "DASIN E1.0001 D0", "D0:f=9", 6706},
            {"DACOS below -1", "D0:f=9", "DACOS E-1.0001 D0", "D0:f=9", 6706},
            {"DASIN NaN", "D10:H=H7FC00000", "DASIN D10 D0", "D0:f=nan", 0},
            {"DATAN 1", "", "DATAN E1 D0", "D0:f=0.78539819", 0},
            {"DATAN 1e17", "D0:f=9", "DATAN E1.0E17 D0", "D0:f=9", 0},
            {"DATAN -1e17", "D0:f=9", "DATAN E-1.0E17 D0", "D0:f=9", 0},
            {"DATAN infinity", "D0:f=9 D10:f=inf", "DATAN D10 D0", "D0:f=9", 0},
            {"DATAN NaN", "D0:f=9 D10:H=H7FC00000", "DATAN D10 D0", "D0:f=9", 0},
            {"DRAD 180", "", "DRAD E180 D0", "D0:f=3.1415927", 0},
            {"DRAD 90", "", "DRAD E90 D0", "D0:f=1.5707964", 0},
            {"DDEG 1", "", "DDEG E1 D0", "D0:f=57.29578", 0},
            {"DDEG pi", "", "DDEG E3.1415927 D0", "D0:f=180", 0},
            {"DCOS K text is read as a device", "", "DCOS K5 D0", "D0:f=1", 0},
            {"DCOS refused source", "", "DCOS D9000 D0", "D0:f=1", 6706},
            {"DSINP first sight", "", "DSINP E0 D0", "D0:f=0", 0},
        });
    }
    void floatFunctions() { checkLineRow(); }

    // SMOV rows count digits from the right, starting at 1. With D0=1234, K4 K2 takes the two
    // digits from position 4 down, 12, and K3 puts them at positions 3 and 2 of 5678, giving 5128.
    // A D1 of 12345 first loses its fifth digit, and 2345 becomes 2125. With SM8168 on the digits
    // are hexadecimal and a source of HFFFF is accepted.
    void dataMove_data()
    {
        // Fills that leave an area write the elements that fit and report 6706: with Z1=-4, FMOV
        // K3 D0Z1 K10 starts four below D0, so its last six elements land in D0 to D5. In DFMOV K1
        // D7997 K3 the middle pair would be D7999 and SD8000 and is skipped whole, while the third
        // is written at SD8001. A BMOV count of 513, by contrast, copies nothing.
        addLineRows({
            {"MOV K-1", "", "MOV K-1 D0", "D0:h=HFFFF D1=0", 0},
            {"CML K0", "", "CML K0 D0", "D0:h=HFFFF D1=0", 0},
            {"DCML K0", "", "DCML K0 D0", "D0:H=HFFFFFFFF", 0},
            {"DMOV K70000", "", "DMOV K70000 D0", "D0:d=70000", 0},
            {"MOV K70000 low half", "", "MOV K70000 D0", "D0=4464 D1=0", 0},
            {"MOV octal groups", "X10=1 X17=1", "MOV K2X10 K2Y0", "Y0=1 Y7=1 Y1=0 Y10=0", 0},
            {"MOV indexed both", "Z0=2 V1=3 D2=11", "MOV D0Z0 D10V1", "D13=11", 0},
            {"MOV refused read", "D1=5", "MOV D9000 D1", "D1=0", 6706},
            {"CML refused read", "D1=5", "CML D9000 D1", "D1:h=HFFFF", 6706},
            {"DEMOV E1.5", "", "DEMOV E1.5 D0", "D0=0 D1:h=H3FC0", 0},
            {"DEMOV keeps any bits", "D10:H=H7FC00001", "DEMOV D10 D0", "D0:H=H7FC00001", 0},
            {"DEMOV K text is read as a device", "D0=3", "DEMOV K5 D0", "D0=0", 0},
            {"SMOV BCD", "D0=1234 D1=5678", "SMOV D0 K4 K2 D1 K3", "D1=5128", 0},
            {"SMOV hexadecimal", "SM8168=1 D0:h=H1234 D1:h=H5678", "SMOV D0 K4 K2 D1 K3",
             "D1:h=H5128", 0},
            {"SMOV m2 above n", "D0=1234 D1=5678", "SMOV D0 K4 K3 D1 K2", "", 0},
            {"SMOV m1 0", "D0=1234 D1=5678", "SMOV D0 K0 K1 D1 K3", "", 0},
            {"SMOV n 5", "D0=1234 D1=5678", "SMOV D0 K4 K1 D1 K5", "", 0},
            {"SMOV device position", "D0=1234 D1=5678 D5=4", "SMOV D0 D5 K2 D1 K3", "", 0},
            {"SMOV BCD source 10000", "D0=10000 D1=5678", "SMOV D0 K4 K2 D1 K3", "", 0},
            {"SMOV BCD source -1", "D0=-1 D1=5678", "SMOV D0 K4 K2 D1 K3", "", 0},
            {"SMOV BCD D above 9999", "D0=1234 D1=12345", "SMOV D0 K4 K2 D1 K3", "D1=2125", 0},
            {"SMOV hex any source", "SM8168=1 D0:h=HFFFF D1:h=H0000", "SMOV D0 K4 K1 D1 K1",
             "D1:h=H000F", 0},
            {"BMOV 512", "D0=7 D511=9", "BMOV D0 D1000 K512", "D1000=7 D1511=9", 0},
            {"BMOV 513", "D0=7", "BMOV D0 D1000 K513", "D1000=0", 6706},
            {"BMOV 0", "D0=7", "BMOV D0 D1000 K0", "D1000=0", 0},
            {"BMOV negative", "D0=7", "BMOV D0 D1000 K-1", "D1000=0", 0},
            {"BMOV device -1 is 65535", "D0=7 D5=-1", "BMOV D0 D1000 D5", "D1000=0", 6706},
            {"BMOV overlap upward", "D0=1 D1=2 D2=3 D3=4", "BMOV D0 D1 K3", "D0=1 D1=1 D2=1 D3=1",
             0},
            {"BMOV overlap downward", "D0=1 D1=2 D2=3 D3=4", "BMOV D1 D0 K3", "D0=2 D1=3 D2=4 D3=4",
             0},
            {"BMOV reversed", "SM8024=1 D20=5 D21=6", "BMOV D10 D20 K2", "D10=5 D11=6", 0},
            {"BMOV words to digit groups", "D0=5 D1=10", "BMOV D0 K1M0 K2",
             "M0=1 M1=0 M2=1 M3=0 M4=0 M5=1 M6=0 M7=1 M8=0", 0},
            {"BMOV octal group to words", "X0=1 X7=1 X10=1", "BMOV K1X0 D0 K3", "D0=1 D1=8 D2=1",
             0},
            {"BMOV past the area", "R32767=4", "BMOV R32767 D0 K2", "D0=4 D1=0", 6706},
            {"FMOV 0", "", "FMOV K7 D0 K0", "D0=0", 0},
            {"FMOV device count", "D5=3", "FMOV K7 D0 D5", "D0=0", 0},
            {"DFMOV K70000", "", "DFMOV K70000 D0 K2", "D0:d=70000 D2:d=70000 D4=0", 0},
            {"FMOV digit groups", "", "FMOV K1 K1M0 K3", "M0=1 M1=0 M4=1 M5=0 M8=1 M12=0", 0},
            {"FMOV past the end", "", "FMOV K5 R32766 K4", "R32765=0 R32766=5 R32767=5", 6706},
            {"FMOV count 2^31-1", "", "FMOV K9 R32760 K2147483647", "R32759=0 R32760=9 R32767=9",
             6706},
            {"FMOV below the area", "Z1=-4", "FMOV K3 D0Z1 K10", "D0=3 D5=3 D6=0", 6706},
            {"DFMOV into SD across D7999", "", "DFMOV K1 D7997 K3",
             "D7997:d=1 D7999=0 SD8000=0 SD8001:d=1", 6706},
            {"MOVP first sight", "", "MOVP K3 D0", "D0=3", 0},
        });
    }
    void dataMove() { checkLineRow(); }

    // Counts up to 2^31 end in no more time than the area is long.
    void hugeCountsEnd()
    {
        useCatalogueModel(QStringLiteral("RZ30"));
        QElapsedTimer t;
        t.start();
        runLinesWithCondition({"DFMOV K1 R0 K2147483647", "SFTR M0 S10 K2147483647 K2147483647",
                               "FMOV K1 K4S0 K2147483647", "WSFL D0 R5 K2147483647 K1"});
        QVERIFY2(t.elapsed() < tvtest::scaledMs(5000),
                 "a huge count must not run element by element");
        // Before WSFL the pairs of 1 leave a high word, 0, in R32767, so the 1 here proves that
        // the shift reached this register.
        QCOMPARE(word("R", 32767), 1); // the low word of R32766's pair, shifted up by one
        // FMOV writes 1 to each group of 16 relays, so in the group S4080 to S4095 only the first
        // is on.
        QCOMPARE(bits("S", 4080, 16), 1u);
        QCOMPARE(errorState().left(6), QStringLiteral("1 6706"));
    }
};

TV_TEST_CLASS(TestSimFloatAndMove)
#include "tst_floatmove.moc"
