// The arithmetic and word logic families: flags, wrapping, division refusals, constants
// narrowed to 16 bits, and single-precision operations.
#include "simlinecase.h"
#include "simtest.h"
#include "testregistry.h"

#include <QTest>

using namespace simtest;

// Pins down results at the limits of the 16-bit and 32-bit ranges. SM8020 to SM8022 are compared
// in every row, so a row that does not list them also states that the instruction leaves them at
// 0.
class TestSimArithmetic : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase() { releaseCatalogueModel(); }

    void arithmetic_data()
    {
        // ADD and SUB do not wrap in two's complement. Above the range 32768 is subtracted and
        // SM8022 set: 32767 + 32767 = 65534 gives 32766. Below it 32769 is added and SM8021 set:
        // -32768 + -32768 = -65536 gives -32767. A 0 reached this way does not set SM8020, and a
        // later result in range does not clear the carry. INC and DEC wrap plainly from 32767 to
        // -32768 and back, without flags. A refused source counts as 0, so ADD D9000 K1 still
        // stores 1 besides reporting 6706.
        addLineRows({
            {"ADD 32767+1", "D0=32767", "ADD D0 K1 D2", "D2=0 SM8022=1", 0},
            {"ADD -32768+-1", "D0=-32768 D1=-1", "ADD D0 D1 D2", "D2=0 SM8021=1", 0},
            {"ADD -32768+-32768", "D0=-32768", "ADD D0 D0 D2", "D2=-32767 SM8021=1", 0},
            {"ADD 32767+32767", "D0=32767", "ADD D0 D0 D2", "D2=32766 SM8022=1", 0},
            {"ADD zero keeps carry", "SM8022=1 SM8021=1 D0=5", "ADD D0 K-5 D2",
             "D2=0 SM8020=1 SM8022=1 SM8021=1", 0},
            {"ADD in range after carry", "D0=32767", "ADD D0 K1 D2;ADD K1 K2 D3",
             "D2=0 D3=3 SM8022=1", 0},
            {"ADD K40000 narrowed", "", "ADD K40000 K0 D2", "D2=-25536", 0},
            {"ADD HFFFF is -1", "", "ADD HFFFF K0 D2", "D2=-1", 0},
            {"ADD K4M0 signed", "M15=1", "ADD K4M0 K0 D2", "D2=-32768", 0},
            {"ADD K2M0 unsigned", "M7=1", "ADD K2M0 K0 D2", "D2=128", 0},
            {"ADD K2X10 octal", "X10=1 X17=1", "ADD K2X10 K0 D2", "D2=129", 0},
            {"ADD into Y octal group", "", "ADD K5 K0 K1Y10", "Y10=1 Y11=0 Y12=1 Y7=0", 0},
            {"ADD indexed", "Z1=3 D3=7", "ADD D0Z1 K1Z1 D10", "D10=11", 0},
            {"ADD out of range source", "", "ADD D9000 K1 D2", "D2=1", 6706},
            {"SUB 32767--32768", "D0=32767 D1=-32768", "SUB D0 D1 D2", "D2=32767 SM8022=1", 0},
            {"SUB -32768-32767", "D0=-32768 D1=32767", "SUB D0 D1 D2", "D2=-32766 SM8021=1", 0},
            {"DADD max+1", "D0:d=2147483647", "DADD D0 K1 D4", "D4:d=0 SM8022=1", 0},
            {"DADD min+min", "D0:d=-2147483648", "DADD D0 D0 D4", "D4:d=-2147483647 SM8021=1", 0},
            {"DSUB zero", "D0:d=70000", "DSUB D0 K70000 D4", "D4:d=0 SM8020=1", 0},
            {"MUL 32767x32767", "D0=32767", "MUL D0 D0 D4", "D4:d=1073676289", 0},
            {"MUL -32768x-32768", "D0=-32768", "MUL D0 D0 D4", "D4:d=1073741824", 0},
            {"DMUL 65536x65536", "D6=5", "DMUL K65536 K65536 D4", "D4:d=0 D6=5", 0},
            {"DMUL max x 2", "", "DMUL K2147483647 K2 D4", "D4:d=-2", 0},
            {"DIV 7/2", "D5=9", "DIV K7 K2 D4", "D4=3 D5=9", 0},
            {"DIV -7/2", "", "DIV K-7 K2 D4", "D4=-3", 0},
            {"DIV by 0", "D4=12", "DIV K7 K0 D4", "D4=12", 6706},
            {"DIV -32768/-1", "D0=-32768", "DIV D0 K-1 D4", "D4=-32768", 0},
            {"DDIV min/-1", "D0:d=-2147483648 D4:d=12", "DDIV D0 K-1 D4", "D4:d=12", 6706},
            {"DDIV by 0", "D4:d=12", "DDIV K5 K0 D4", "D4:d=12", 6706},
            {"DDIV -7/2", "", "DDIV K-7 K2 D4", "D4:d=-3 D6=0", 0},
            {"DEADD H3F800000 as integer", "", "DEADD H3F800000 E0 D4", "D4:f=1065353216", 0},
            {"DEADD device floats", "D0:f=1.5 D2:f=2.25", "DEADD D0 D2 D4", "D4:f=3.75", 0},
            {"DESUB", "", "DESUB E1 K3 D4", "D4:f=-2", 0},
            {"DEMUL overflow", "", "DEMUL E3.0E38 E10 D4", "D4:f=inf", 0},
            {"DEDIV by E0", "D4:f=7", "DEDIV E1 E0 D4", "D4:f=7", 6706},
            {"DEDIV by E-0", "D4:f=7", "DEDIV E1 E-0 D4", "D4:f=7", 6706},
            {"DEDIV by NaN", "D0:H=H7FC00000", "DEDIV E0 D0 D4", "D4:f=nan", 0},
            {"INC 32767", "D0=32767", "INC D0", "D0=-32768", 0},
            {"DEC -32768", "D0=-32768", "DEC D0", "D0=32767", 0},
            {"DINC max", "D0:d=2147483647", "DINC D0", "D0:d=-2147483648", 0},
            {"DDEC min", "D0:d=-2147483648", "DDEC D0", "D0:d=2147483647", 0},
            {"INC constant refused", "", "INC K5", "", 0},
            {"ADDP first sight", "D0=1", "ADDP D0 K1 D0", "D0=2", 0},
            {"too few operands", "D0=4", "ADD D0;DADD", "D0=4 SM8020=1", 0},
            {"missing divisor", "D0=4", "DIV K1", "D0=4", 6706},
        });
    }
    // Only the last line of a row may report the expected error, since the step compared is the
    // sum over all its lines.
    void arithmetic() { checkLineRow(); }

    // Logic and negation set no flags: WXOR of a value with itself gives 0 while SM8020 stays 0.
    // NEG of -32768 has no positive counterpart in 16 bits and returns the same value.
    void wordLogic_data()
    {
        // Constants keep their low half: K70000 is H11170, so WOR stores H1170 and leaves D2
        // alone. A refused source reads as 0, which gives 0 AND 7 = 0 but 0 OR 7 = 7, both with
        // error 6706. In the K4Y0 row the result H8001 has bits 0 and 15 set, and bit 15 is Y17
        // because outputs are numbered in octal.
        addLineRows({
            {"WXOR self", "D0=1234 SM8020=0", "WXOR D0 D0 D1", "D1=0", 0},
            {"WAND H0FF", "D0:h=H1234", "WAND D0 H0FF D1", "D1:h=H0034", 0},
            {"WOR H8000", "D0:h=H0001", "WOR D0 H8000 D1", "D1:h=H8001", 0},
            {"WOR K70000 low half", "", "WOR K70000 K0 D1", "D1:h=H1170 D2=0", 0},
            {"DAND pairs", "D0:H=HFFFF0F0F", "DAND D0 H70F0FFFF D2", "D2:H=H70F00F0F", 0},
            {"DOR pairs", "D0:H=H00010000", "DOR D0 K1 D2", "D2:H=H00010001", 0},
            {"DXOR pairs", "D0:H=H12345678", "DXOR D0 D0 D2", "D2:H=H00000000", 0},
            {"NEG 0", "D0=0", "NEG D0", "D0=0", 0},
            {"NEG min", "D0=-32768", "NEG D0", "D0=-32768", 0},
            {"NEG 1", "D0=1", "NEG D0", "D0:h=HFFFF", 0},
            {"DNEG min", "D0:d=-2147483648", "DNEG D0", "D0:d=-2147483648", 0},
            {"DNEG", "D0:d=70000", "DNEG D0", "D0:d=-70000", 0},
            {"NEG twice alternates", "D0=5", "NEG D0;NEG D0", "D0=5", 0},
            {"WAND refused source", "D1=3", "WAND D9000 K7 D1", "D1=0", 6706},
            {"WOR refused source", "D1=3", "WOR D9000 K7 D1", "D1=7", 6706},
            {"WAND into K4Y0", "", "WAND HFFFF H8001 K4Y0", "Y0=1 Y17=1 Y1=0", 0},
        });
    }
    void wordLogic() { checkLineRow(); }
};

TV_TEST_CLASS(TestSimArithmetic)
#include "tst_arithmetic.moc"
