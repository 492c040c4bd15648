// The rotation and shift family and the conversion family.
#include "simlinecase.h"
#include "simtest.h"
#include "testregistry.h"

#include <QTest>

using namespace simtest;

// Each family is a table: the _data slot hands rows to addLineRows(), and the slot of the same
// name runs checkLineRow() for one row at a time. A row holds its name, the devices to set, the
// lines to run (separated by ';'), the devices expected afterwards and the error code, 0 for none.
// In device items :h is a hex word, :H a hex double word, :d a 32-bit integer, :f a float and :t
// text. The rows count on devices they do not set being 0: "RCR twice" needs the carry SM8022 off
// at the start.
class TestSimShiftAndConversion : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, after the last row of the last table. The rows share the model until then, so
    // nothing may release it between them.
    void cleanupTestCase() { releaseCatalogueModel(); }

    // Rotations reduce the count by the ring size. ROR has 16 places, so 17 acts as 1 and H0001
    // becomes H8000. RCR and RCL include the carry and have 17: RCR by 16 equals one step left, so
    // H8001 with carry 1 gives H0003 and carry 1, and RCL by 18 is by 1. A count of 0 still writes
    // the carry, whereas RCR by 17 keeps it. A negative constant counts by its size (K-3 moves
    // H0004 to H8000), but a register holding -1 is 65535, which is 15 places right: H0001 becomes
    // H0002.
    void shift_data()
    {
        // SFR copies the sign bit inwards, so H8000 by 4 gives HF800; its count wraps at 16 but a
        // negative one is error 6706. SFTR and SFTL move N1 bits by N2 and fill the gap from the
        // source: with K8 K3, M3 moves to M0 and M100 to M102 land in M5 to M7. X and Y numbers
        // are octal, so the tenth output from Y0 is Y11, and bit 15 of K4Y0 is Y17. In SFWR and
        // SFRD the first word is the fill count and is part of the length, so K5 holds four
        // values.
        addLineRows({
            {"ROR H8001 by 1", "D0:h=H8001", "ROR D0 K1", "D0:h=HC000 SM8022=1", 0},
            {"ROR by 0", "D0:h=H8001", "ROR D0 K0", "D0:h=H8001 SM8022=1", 0},
            {"ROR H0001 by 17", "D0:h=H0001 SM8022=1", "ROR D0 K17", "D0:h=H8000 SM8022=0", 0},
            {"ROR by -3", "D0:h=H0004", "ROR D0 K-3", "D0:h=H8000 SM8022=1", 0},
            {"ROR count register -1", "D0:h=H0001 D1=-1", "ROR D0 D1", "D0:h=H0002", 0},
            {"ROR by 2^31", "D0:h=H1234 SM8022=1", "ROR D0 K-2147483648", "D0:h=H1234 SM8022=0", 0},
            {"ROL H8000 by 1", "D0:h=H8000 SM8022=1", "ROL D0 K1", "D0:h=H0001 SM8022=0", 0},
            {"DROR by 1", "D0:H=H00000001", "DROR D0 K1", "D0:H=H80000000 SM8022=1", 0},
            {"DROR by 32", "D0:H=H80000001", "DROR D0 K32", "D0:H=H80000001 SM8022=1", 0},
            {"DROL by 33", "D0:H=H80000001", "DROL D0 K33", "D0:H=H00000003", 0},
            {"ROR K2Y0 untouched", "Y0=1 SM8022=1", "ROR K2Y0 K1", "Y0=1 SM8022=1", 0},
            {"ROR K4Y0 as a word", "Y0=1", "ROR K4Y0 K1", "Y0=0 Y17=1 SM8022=1", 0},
            {"RCR twice", "D0:h=H0001", "RCR D0 K1;RCR D0 K1", "D0:h=H8000 SM8022=0", 0},
            {"RCR once", "D0:h=H0001", "RCR D0 K1", "D0:h=H0000 SM8022=1", 0},
            {"RCL carry in", "D0:h=H8000 SM8022=1", "RCL D0 K1", "D0:h=H0001 SM8022=1", 0},
            {"RCR by 16", "D0:h=H8001 SM8022=1", "RCR D0 K16", "D0:h=H0003 SM8022=1", 0},
            {"DRCR by 32", "D0:H=H80000001", "DRCR D0 K32", "D0:H=H00000002 SM8022=1", 0},
            {"RCR by 0", "D0:h=H1234 SM8022=1", "RCR D0 K0", "D0:h=H1234 SM8022=0", 0},
            {"DRCL by 0", "D0:H=H12345678 SM8022=1", "DRCL D0 K0", "D0:H=H12345678 SM8022=0", 0},
            {"RCR by 17 keeps both", "D0:h=H1234 SM8022=1", "RCR D0 K17", "D0:h=H1234 SM8022=1", 0},
            {"RCL by 18 is by 1", "D0:h=H8000", "RCL D0 K18", "D0:h=H0000 SM8022=1", 0},
            {"SFR H8000 by 4", "D0:h=H8000", "SFR D0 K4", "D0:h=HF800 SM8022=0", 0},
            {"SFR H000F by 4", "D0:h=H000F", "SFR D0 K4", "D0:h=H0000 SM8022=1", 0},
            {"SFR by 16", "D0:h=H00FF", "SFR D0 K16", "D0:h=H00FF", 0},
            {"SFR by 20", "D0:h=H00F0", "SFR D0 K20", "D0:h=H000F", 0},
            {"SFR by -1", "D0:h=H00F0", "SFR D0 K-1", "D0:h=H00F0", 6706},
            {"SFR device count -1", "D0:h=H00F0 D1=-1", "SFR D0 D1", "D0:h=H00F0", 6706},
            {"SFL H0010 by 4", "D0:h=H0010", "SFL D0 K4", "D0:h=H0100 SM8022=1", 0},
            {"SFL H8000 by 1", "D0:h=H8000", "SFL D0 K1", "D0:h=H0000 SM8022=0", 0},
            {"SFTR bits", "M0=1 M2=1 M3=1 M6=1 M100=1 M102=1", "SFTR M100 M0 K8 K3",
             "M0=1 M1=0 M2=0 M3=1 M4=0 M5=1 M6=0 M7=1 M8=0", 0},
            {"SFTL bits", "M0=1 M2=1 M3=1 M6=1 M100=1 M102=1", "SFTL M100 M0 K8 K3",
             "M0=1 M1=0 M2=1 M3=1 M4=0 M5=1 M6=1 M7=0 M8=0", 0},
            {"SFTR octal Y", "Y7=1 X0=1", "SFTR X0 Y0 K10 K1", "Y6=1 Y7=0 Y11=1 Y12=0", 0},
            {"WSFR words", "D100=1 D101=2 D102=3 D103=4 D104=5 D10=10 D11=11",
             "WSFR D10 D100 K5 K2", "D100=3 D101=4 D102=5 D103=10 D104=11 D105=0", 0},
            {"WSFL words", "D100=1 D101=2 D102=3 D103=4 D104=5 D10=10 D11=11",
             "WSFL D10 D100 K5 K2", "D100=10 D101=11 D102=1 D103=2 D104=3 D105=0", 0},
            {"WSFR digit groups", "M16=1 M100=1 M101=1", "WSFR K4M100 K4M0 K2 K1",
             "M0=1 M16=1 M17=1", 0},
            {"SFTR same operands", "M0=1", "SFTR M0 M0 K4 K1", "M0=1", 6706},
            {"SFTR N2 above N1", "M100=1 M101=1 M3=1", "SFTR M100 M0 K3 K5", "M0=1 M1=1 M2=0 M3=1",
             0},
            {"SFTR negative N2", "M5=1", "SFTR M100 M0 K8 K-1", "M5=1", 0},
            {"SFTR past the area", "S4000=0 S4001=1 S4095=1", "SFTR M100 S4000 K2147483647 K1",
             "S4000=1 S4001=0 S4094=1 S4095=0", 6706},
            {"SFWR into empty", "D0=77", "SFWR D0 D100 K5", "D100=1 D101=77", 0},
            {"SFWR full", "D0=77 D100=4", "SFWR D0 D100 K5", "D105=0", 0},
            {"SFWR register length", "D0=77 D5=5", "SFWR D0 D100 D5", "D100=0 D101=0", 0},
            {"SFRD empty", "D0=9", "SFRD D100 D0 K5", "", 0},
            {"SFRD oldest first", "D100=3 D101=1 D102=2 D103=3", "SFRD D100 D0 K5",
             "D0=1 D100=2 D101=2 D102=3 D103=0", 0},
            {"SFWR and SFRD", "D0=5", "SFWR D0 D100 K4;SFWR K6 D100 K4;SFRD D100 D1 K4",
             "D1=5 D100=1 D101=6 D102=0", 0},
            {"RORP first sight", "D0:h=H0002", "RORP D0 K1", "D0:h=H0001", 0},
        });
    }
    // QtTest calls this once for each row that shift_data() added, so one failing row does not
    // stop the rest.
    void shift() { checkLineRow(); }

    // Numeric conversions leave the error code at 0 when the value is out of range. BCD takes 0 to
    // 9999 and BIN wants digits up to 9. INT cuts towards zero (-2.9 gives -2) and its limits are
    // exclusive: 32766.9 gives 32766, while 32767 itself is refused. The DINT row uses 2147483520
    // because that is the largest float below 2^31. DFLT of 2^24+1 gives 16777216, as a float has
    // only 24 significant bits. K2X10 reads X10 and X14 as bits 0 and 4, which is 17 and so H0017.
    void conversion_data()
    {
        // Text conversions do report 6706. DABIN reads a sign and five digits from three words,
        // with spaces and 0 bytes after the sign counting as the digit 0: __1_2_ is 01020, so
        // 1020. The first character of a pair sits in the low byte, so BINDA K123 stores a space
        // and '1' as H3120. BINDA then writes a 0 word, unless SM8091 is on. That word decides the
        // D7997 rows: three words end at D7999 and fit, a fourth does not. DBINDA has 11
        // characters, and SM8091 chooses whether the twelfth byte is 0 or a space.
        addLineRows({
            {"BCD 1234", "D0=1234", "BCD D0 D1", "D1:h=H1234", 0},
            {"BCD 9999", "D0=9999", "BCD D0 D1", "D1:h=H9999", 0},
            {"BCD 10000", "D0=10000 D1=5", "BCD D0 D1", "", 0},
            {"BCD -1", "D0=-1 D1=5", "BCD D0 D1", "", 0},
            {"BCD constant counts 0", "D1=5", "BCD K1234 D1", "D1=0", 0},
            {"DBCD", "D0:d=12345678", "DBCD D0 D2", "D2:h=H5678 D3:h=H1234", 0},
            {"DBCD too large", "D0:d=100000000 D2=5", "DBCD D0 D2", "", 0},
            {"BIN", "D0:h=H1234", "BIN D0 D1", "D1=1234", 0},
            {"BIN digit above 9", "D0:h=H12A4 D1=5", "BIN D0 D1", "", 0},
            {"BIN A000", "D0:h=HA000 D1=5", "BIN D0 D1", "", 0},
            {"DBIN", "D0:H=H99999999", "DBIN D0 D2", "D2:d=99999999", 0},
            {"BCD from octal inputs", "X10=1 X14=1", "BCD K2X10 D1", "D1:h=H0017", 0},
            {"INT 2.9", "D0:f=2.9", "INT D0 D2", "D2=2", 0},
            {"INT -2.9", "D0:f=-2.9", "INT D0 D2", "D2=-2", 0},
            {"INT 32766.9", "D0:f=32766.9", "INT D0 D2", "D2=32766", 0},
            {"INT -32767.9", "D0:f=-32767.9", "INT D0 D2", "D2=-32767", 0},
            {"INT 32767", "D0:f=32767 D2=5", "INT D0 D2", "", 0},
            {"INT -32768", "D0:f=-32768 D2=5", "INT D0 D2", "", 0},
            {"INT 40000", "D0:f=40000 D2=5", "INT D0 D2", "", 0},
            {"INT infinity", "D0:f=inf D2=5", "INT D0 D2", "", 0},
            {"INT NaN", "D0:H=H7FC00000 D2=5", "INT D0 D2", "", 0},
            {"DINT 2^31-128", "D0:f=2147483520", "DINT D0 D2", "D2:d=2147483520", 0},
            {"DINT 2^31", "D0:f=2147483648 D2=5", "DINT D0 D2", "", 0},
            {"DINT -2^31", "D0:f=-2147483648 D2=5", "DINT D0 D2", "", 0},
            {"FLT -32768", "D0=-32768", "FLT D0 D2", "D2:f=-32768", 0},
            {"DFLT 2^24+1", "D0:d=16777217", "DFLT D0 D2", "D2:f=16777216", 0},
            {"DFLT max", "D0:d=2147483647", "DFLT D0 D2", "D2:f=2147483648", 0},
            {"DABIN", "D0:t=_12345", "DABIN D0 D10", "D10=12345", 0},
            {"DABIN -32768", "D0:t=-32768", "DABIN D0 D10", "D10=-32768", 0},
            {"DABIN -1 with spaces", "D0:t=-____1", "DABIN D0 D10", "D10=-1", 0},
            {"DABIN inner spaces", "D0:t=__1_2_", "DABIN D0 D10", "D10=1020", 0},
            {"DABIN NULs", "D0:t=_12~~~", "DABIN D0 D10", "D10=12000", 0},
            {"DABIN 32768", "D0:t=_32768 D10=5", "DABIN D0 D10", "", 6706},
            {"DABIN plus sign", "D0:t=+12345 D10=5", "DABIN D0 D10", "", 6706},
            {"DABIN late sign", "D0:t=____-1 D10=5", "DABIN D0 D10", "", 6706},
            {"DABIN letter", "D0:t=_1234a D10=5", "DABIN D0 D10", "", 6706},
            {"DABIN past D7999", "D10=5", "DABIN D7998 D10", "", 6706},
            {"DABIN no device", "D10=5", "DABIN K5 D10", "", 0},
            {"DDABIN min", "D0:t=-2147483648~", "DDABIN D0 D10", "D10:d=-2147483648", 0},
            {"DDABIN 2^31", "D0:t=_2147483648~ D10=5", "DDABIN D0 D10", "", 6706},
            {"DDABIN last byte ignored", "D0:t=_0000000042x", "DDABIN D0 D10", "D10:d=42", 0},
            {"BINDA 123", "D3=7", "BINDA K123 D0", "D0:h=H2020 D1:h=H3120 D2:h=H3332 D3=0", 0},
            {"BINDA 123 without end word", "SM8091=1 D3=7", "BINDA K123 D0",
             "D0:h=H2020 D1:h=H3120 D2:h=H3332 D3=7", 0},
            {"BINDA -32768", "D10=-32768", "BINDA D10 D0", "D0:t=-32768~~", 0},
            {"BINDA 0", "", "BINDA K0 D0", "D0:t=_____0~~", 0},
            {"BINDA at D7997", "", "BINDA K1 D7997", "D7997=0", 6706},
            {"BINDA at D7997 without end word", "SM8091=1", "BINDA K1 D7997", "D7997:t=_____1", 0},
            {"BINDA beyond five digits", "D3=7", "BINDA K100000 D0", "D0=0 D3=7", 6706},
            {"BINDA no device", "", "BINDA K1 K5", "", 0},
            {"DBINDA -7", "", "DBINDA K-7 D0", "D0:t=-_________7~", 0},
            {"DBINDA -7 space end", "SM8091=1", "DBINDA K-7 D0", "D0:t=-_________7_", 0},
            {"DBINDA min", "D10:d=-2147483648", "DBINDA D10 D0", "D0:t=-2147483648~", 0},
            {"DBINDA past D7999", "", "DBINDA K1 D7995", "D7995=0", 6706},
            {"ASCI does nothing", "D0=1", "ASCI D0 D10 K4;HEXP D0 D10 K4", "D10=0", 0},
        });
    }
    void conversion() { checkLineRow(); }

#if defined(__x86_64__)
    // DEBCD scales and DEBIN checks its limits in extended precision: the exact values
    // here are those of x86-64 long double (64-bit significand).
    void scientificNotation_data()
    {
        // DEBCD writes a four-digit mantissa and a power of ten, cutting the rest off: 123.456
        // becomes 1234 and -1. The float nearest 0.7 lies just below it, hence 6999 and not 7000.
        // DEBIN goes the other way and clamps to the normal float range: 3403 e35 exceeds the
        // largest float, 3.4028235e38, and sets SM8022, while 1175 e-41 is under the smallest,
        // 1.1754944e-38, and sets SM8021. The expected values are those of the calculation and not
        // always the nearest float: 1234 e-2 gives 12.3400011. A change in the order of the
        // arithmetic can therefore break rows.
        addLineRows({
            {"DEBCD 1.0", "D0:f=1", "DEBCD D0 D2", "D2=1000 D3=-3", 0},
            {"DEBCD 0.1", "D0:f=0.1", "DEBCD D0 D2", "D2=1000 D3=-4", 0},
            {"DEBCD 0.7", "D0:f=0.7", "DEBCD D0 D2", "D2=6999 D3=-4", 0},
            {"DEBCD 123.456", "D0:f=123.456", "DEBCD D0 D2", "D2=1234 D3=-1", 0},
            {"DEBCD -1.5", "D0:f=-1.5", "DEBCD D0 D2", "D2=-1500 D3=-3", 0},
            {"DEBCD 9999.9", "D0:f=9999.9", "DEBCD D0 D2", "D2=9999 D3=0", 0},
            {"DEBCD 12345", "D0:f=12345", "DEBCD D0 D2", "D2=1234 D3=1", 0},
            {"DEBCD largest", "D0:f=3.4028235e38", "DEBCD D0 D2", "D2=3402 D3=35", 0},
            {"DEBCD 0", "D2=5 D3=5", "DEBCD D0 D2", "", 0},
            {"DEBCD -0", "D0:H=H80000000 D2=5", "DEBCD D0 D2", "", 0},
            {"DEBCD infinity", "D0:f=inf D2=5", "DEBCD D0 D2", "", 0},
            {"DEBCD NaN", "D0:H=H7FC00000 D2=5 D3=5", "DEBCD D0 D2", "D2=0 D3=0", 0},
            {"DEBIN 1234 e0", "D0=1234", "DEBIN D0 D2", "D2:f=1234", 0},
            {"DEBIN zero mantissa", "D1=30 SM8022=1", "DEBIN D0 D2", "D2:f=0 SM8020=1 SM8022=0", 0},
            {"DEBIN 1234 e2", "D0=1234 D1=2", "DEBIN D0 D2", "D2:f=123400", 0},
            {"DEBIN 15 e-1", "D0=15 D1=-1", "DEBIN D0 D2", "D2:f=1.5", 0},
            {"DEBIN 5 e-1", "D0=5 D1=-1", "DEBIN D0 D2", "D2:f=0.5", 0},
            {"DEBIN 3402 e35", "D0=3402 D1=35", "DEBIN D0 D2", "D2:f=3.4020002e+38", 0},
            {"DEBIN 3403 e35", "D0=3403 D1=35", "DEBIN D0 D2", "D2:f=3.4028235e+38 SM8022=1", 0},
            {"DEBIN 4 e38", "D0=4 D1=38", "DEBIN D0 D2", "D2:f=3.4028235e+38 SM8022=1", 0},
            {"DEBIN 1 e39", "D0=1 D1=39", "DEBIN D0 D2", "D2:f=3.4028235e+38 SM8022=1", 0},
            {"DEBIN 3 e38", "D0=3 D1=38", "DEBIN D0 D2", "D2:f=3.00000001e+38", 0},
            {"DEBIN 1175 e-41", "D0=1175 D1=-41", "DEBIN D0 D2", "D2:f=1.1754944e-38 SM8021=1", 0},
            {"DEBIN 1 e-38", "D0=1 D1=-38", "DEBIN D0 D2", "D2:f=1.1754944e-38 SM8021=1", 0},
            {"DEBIN 1176 e-41", "D0=1176 D1=-41", "DEBIN D0 D2", "D2:f=1.17600064e-38", 0},
            {"DEBIN 2 e-38", "D0=2 D1=-38", "DEBIN D0 D2", "D2:f=2.00000113e-38", 0},
            {"DEBIN 1 e-32768", "D0=1 D1=-32768", "DEBIN D0 D2", "D2:f=1.1754944e-38 SM8021=1", 0},
            {"DEBIN 1 e32767", "D0=1 D1=32767", "DEBIN D0 D2", "D2:f=3.4028235e+38 SM8022=1", 0},
            {"DEBIN 1 e-37", "D0=1 D1=-37", "DEBIN D0 D2", "D2:f=1.00000055e-37", 0},
            {"DEBIN 1234 e-2", "D0=1234 D1=-2", "DEBIN D0 D2", "D2:f=12.3400011", 0},
            {"DEBIN mantissa unsigned", "D0=-1", "DEBIN D0 D2", "D2:f=65535", 0},
            {"DEBINP first sight", "D0=2", "DEBINP D0 D2", "D2:f=2", 0},
        });
    }
    // QtTest pairs this slot with its table by the _data suffix, so both must stay inside the same
    // platform condition.
    void scientificNotation()
    {
        checkLineRow();
    }
#endif
};

TV_TEST_CLASS(TestSimShiftAndConversion)
#include "tst_shiftconversion.moc"
