// Symbols, register table, temporaries, addressing, the code buffer and the
// listing writers.
#include "addressing.h"
#include "codebuffer.h"
#include "functiontable.h"
#include "listing.h"
#include "symbols.h"
#include "testregistry.h"
#include "tvcctestutil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tvcc;
using tvcctest::CoutCapture;

namespace {

// Minimal project that the fixture writes to disk. Label a exists both in Main as a WORD array and
// globally as a BOOL, so lookup order shows in the type found. Structures and function blocks have
// two bases, bits first and words second: s starts at M0 and D300, and Axis advances 2 bits and 5
// words per element. Many expected addresses below are sums of these numbers, so changing an Addr,
// Off or Size here changes them too.
const char* const kBackendProject = R"(<StructProject>
  <ProgramList><Program Name="Main"><LabelList>
    <Label Name="a" Class="VAR" Type="WORD" ArraySize="10" Addr="D100"/>
    <Label Name="d" Class="VAR" Type="DWORD" ArraySize="4" Addr="D200"/>
    <Label Name="i" Class="VAR" Type="WORD" Addr="D10"/>
    <Label Name="j" Class="VAR" Type="WORD" Addr="D11"/>
    <Label Name="y" Class="VAR" Type="BOOL" ArraySize="16" Addr="Y10"/>
    <Label Name="s" Class="VAR" Type="Axis" TypeClass="T" ArraySize="3" Addr="M0,D300"/>
    <Label Name="ton1" Class="VAR" Type="Ton" TypeClass="F" Addr="M100,D600"/>
    <Label Name="n" Class="VAR_CONSTANT" Type="WORD" Addr="2"/>
    <Label Name="h" Class="VAR_CONSTANT" Type="WORD" UserAddr="H10"/>
    <Label Name="kk" Class="VAR_CONSTANT" Type="WORD" UserAddr="-"/>
    <Label Name="noval" Class="VAR_CONSTANT" Type="WORD"/>
    <Label Name="noaddr" Class="VAR" Type="WORD"/>
  </LabelList></Program></ProgramList>
  <FBList><FB Name="Ton"><LabelList>
    <Label Name="q" Class="VAR_OUTPUT" Type="BOOL" Off="2"/>
    <Label Name="et" Class="VAR" Type="WORD" Off="7"/>
  </LabelList></FB></FBList>
  <GlobalList><Global><LabelList>
    <Label Name="a" Class="VAR_GLOBAL" Type="BOOL" Addr="M7"/>
    <Label Name="g" Class="VAR_GLOBAL" Type="REAL" Addr="D900"/>
  </LabelList></Global></GlobalList>
  <StructList><Struct Name="Axis" Size="2,5"><MemberList>
    <Member Name="pos" Type="WORD" Off="1"/><Member Name="on" Type="BOOL" Off="1"/><Member Name="v" Type="DWORD" Off="2"/>
  </MemberList></Struct></StructList>
</StructProject>)";

// Gives each test its own loaded project and empty tables. Member order matters: context is built
// with the address of table and is declared after it, so it is destroyed first. Diagnostics go to
// sink while the fixture lives, and the destructor body points them back at std::cout before sink
// itself is destroyed.
struct BackendFixture
{
    QTemporaryDir dir;
    std::ostringstream sink;
    FunctionTable table;
    std::unique_ptr<CompileContext> context;

    BackendFixture()
    {
        resetDiagnostics(sink);
        QFile f(dir.filePath("StructProject.xml"));
        if (f.open(QIODevice::WriteOnly))
            f.write(kBackendProject);
        // Closing flushes QFile's buffer. The project is read back by path just below, so without
        // this the loader could see an empty or partial file.
        f.close();
        context = std::make_unique<CompileContext>(dir.path().toStdString(), std::string(), &table);
        loadProject(context->project, context->projectPath, "");
        // Unqualified operands resolve against the current unit before the globals. The tests need
        // that unit to be Main, because a, s, ton1 and the constants are its labels.
        context->project.currentPou = &context->project.pous[0];
        // Refills the fixed entries $0 to $14, so the first constant or address a test adds is $15
        // and the second $16. Several expected texts depend on that numbering.
        context->registers.reset();
        // Sets 32768 as the first address for temporaries, for bits (B32768) and words (W32768)
        // alike. The reset also leaves %%0 to %%7 in place as DWORDs, which is why the first
        // temporary a test creates is %%8.
        context->temporaries.reset(32768);
    }
    ~BackendFixture() { resetDiagnostics(std::cout); }
};

// Converts to QString so that a failing QCOMPARE prints both texts. fromStdString reads the bytes
// as UTF-8, which the Chinese messages need.
QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

}  // namespace

// Exercises the register table alone. It needs no project, so the tests build a RegisterTable
// directly and call reset() to get the fixed entries.
class TestRegisterTable : public QObject
{
    Q_OBJECT
private slots:
    // A register's name is $ plus its position in the table, so these checks pin positions that
    // other code writes out literally: $0 to $3 hold small constants, $5 is the always-true bit,
    // and $7 to $14 are the index registers Z0 to Z7. Inserting an entry in the middle would shift
    // the later names.
    void fixedEntries()
    {
        RegisterTable t;
        t.reset();
        QCOMPARE(t.entries().size(), std::size_t(15));
        QCOMPARE(q(std::get<std::string>(t.find("$3")->initialValue)), QString("K-1"));
        QCOMPARE(t.find("$5")->type.flags, int(FlagAlwaysTrue));
        QVERIFY(t.find("$14")->type.checked);
        QCOMPARE(q(t.find("$14")->name), QString("Z7"));
        // Zero and -1 are answered from the fixed entries, whereas K5 is appended anew on every
        // request. Z3 likewise maps to its fixed place, $7 + 3 = $10.
        QCOMPARE(q(t.intConstant("0", false)), QString("$0"));
        QCOMPARE(q(t.realConstant("0.0")), QString("$4"));
        QCOMPARE(q(t.address("Z3", false)), QString("$10"));
        QCOMPARE(q(t.intConstant("K5", false)), QString("$15"));
        QCOMPARE(q(t.intConstant("K5", false)), QString("$16"));  // no merging
        QCOMPARE(q(t.intConstantOf(-1)), QString("$3"));
        // find() must answer null for a malformed number, a negative one, one past the end ($99
        // with 17 entries present) and text without the $ prefix.
        for (const char* bad : {"$", "$A", "$-1", "$99", "", "5"})
            QVERIFY2(!t.find(bad), bad);
    }

    // The last column is the numeric value type, 2 for a word and 3 for a double word. Decimals
    // are sized by signed range, so 32767 and -32768 fit a word while 32768 does not. Hexadecimal
    // is sized by bit width: HFFFF is still a word although it is 65535, and H10000 is the first
    // double word.
    void kinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");  // empty: refused
        QTest::addColumn<int>("type");
        QTest::newRow("32767") << "32767"
                               << "K32767" << 2;
        QTest::newRow("-32768") << "-32768"
                                << "K-32768" << 2;
        QTest::newRow("32768") << "32768"
                               << "K32768" << 3;
        QTest::newRow("K-40000") << "K-40000"
                                 << "K-40000" << 3;
        QTest::newRow("H7FFF") << "H7FFF"
                               << "H7FFF" << 2;
        QTest::newRow("HFFFF") << "HFFFF"
                               << "HFFFF" << 2;
        QTest::newRow("H10000") << "H10000"
                                << "H10000" << 3;
        QTest::newRow("K12A") << "K12A"
                              << "" << 0;
        QTest::newRow("K") << "K"
                           << "" << 0;
        QTest::newRow("H") << "H"
                           << "" << 0;
        QTest::newRow("HXYZ") << "HXYZ"
                              << "" << 0;
    }
    void kinds()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(int, type);
        RegisterTable t;
        t.reset();
        const std::string name = t.intConstant(text.toStdString(), false);
        if (value.isEmpty()) {
            QVERIFY(name.empty());
            // A refused text must leave no trace. An entry added before the check failed would
            // shift the number of every later register.
            QCOMPARE(t.entries().size(), std::size_t(15));
            return;
        }
        const Label* e = t.find(name);
        QVERIFY(e);
        QCOMPARE(q(std::get<std::string>(e->initialValue)), value);
        QCOMPARE(e->type.type, type);
        QCOMPARE(e->type.flags, int(FlagConst));
    }

    void operands()
    {
        RegisterTable t;
        t.reset();
        // Gives the value type of the register made for an operand, or -1 when operand() refuses
        // the text and returns an empty name.
        auto typeOf = [&](const std::string& text) {
            const std::string n = t.operand(text, false);
            return n.empty() ? -1 : t.find(n)->type.type;
        };
        QCOMPARE(typeOf("100"), int(ValueWord));
        QCOMPARE(typeOf("1.5"), int(ValueReal));
        QCOMPARE(q(std::get<std::string>(t.entries().back().initialValue)), QString("E1.5"));
        QCOMPARE(q(std::get<std::string>(t.find(t.realConstant("12"))->initialValue)), QString("E12"));
        QCOMPARE(typeOf("D100"), int(ValueWord));
        QCOMPARE(typeOf("CN250"), int(ValueDWord));
        QCOMPARE(typeOf("\"\""), int(ValueAny));
        QCOMPARE(typeOf("\""), -1);
        QCOMPARE(typeOf("M8000"), -1);
        // Digits that are well formed but too large for the integer type raise an exception; they
        // do not come back as an empty name the way malformed text does.
        QVERIFY_EXCEPTION_THROWN(t.intConstant("K99999999999", false), std::out_of_range);
        // The size before the calls is the number the next new entry gets. Index 1 reuses the
        // fixed $1 and adds nothing, so the entry made for index 7 lands exactly at this position.
        const std::size_t before = t.entries().size();
        QCOMPARE(q(indexedElementText(t, "A", 1)), QString("A[$1]"));
        QCOMPARE(q(indexedElementText(t, "A", 7)), QString("A[$%1]").arg(before));
    }
};
TV_TEST_CLASS(TestRegisterTable)

class TestSymbols : public QObject
{
    Q_OBJECT
private slots:
    void pathHelpers()
    {
        std::string base, index;
        // The split is made at the last opening bracket, so a nested index yields the innermost
        // one: A[B[1]] gives A[B and 1. baseName works from the other end and keeps only what
        // precedes the first bracket or dot.
        QVERIFY(splitIndex("A[B[1]]", &base, &index));
        QCOMPARE(q(base + "|" + index), QString("A[B|1]"));
        QVERIFY(splitIndex("A]", &base, &index));
        QCOMPARE(q(base + "|" + index), QString("A]|A"));
        QVERIFY(!splitIndex("A", &base, &index));
        QCOMPARE(q(baseName("X[1].Y")), QString("X"));
        std::vector<std::string> c;
        std::string second, last;
        // A dot inside brackets does not separate components, so A.B[I.J].C[K] has three: A, B and
        // C. The indexes of the second and the last component come back separately, and joinPath
        // puts the same text together again from these pieces.
        splitPath("A.B[I.J].C[K]", c, &second, &last);
        QCOMPARE(c.size(), std::size_t(3));
        QCOMPARE(q(c[1] + "|" + second + "|" + c[2] + "|" + last), QString("B|I.J|C|K"));
        QCOMPARE(q(joinPath(c, second, last)), QString("A.B[I.J].C[K]"));
        // A trailing dot still produces a second, empty component, while empty text produces none.
        // Callers that do not want the indexes may pass null for both outputs.
        splitPath("A.", c, nullptr, nullptr);
        QCOMPARE(c.size(), std::size_t(2));
        splitPath("", c, nullptr, nullptr);
        QVERIFY(c.empty());
    }

    // Declared names match in any letter case. An element has the element type while the bare
    // array name keeps its bounds, so a[3] is WORD but A is WORD[0..9]. The slash form names a
    // label of a function block type directly, without an instance.
    void typeOf_data()
    {
        QTest::addColumn<QString>("operand");
        QTest::addColumn<QString>("type");
        QTest::newRow("none") << "<NONE>"
                              << "NONE";
        QTest::newRow("local wins, element") << "a[3]"
                                             << "WORD";
        QTest::newRow("array") << "A"
                               << "WORD[0..9]";
        QTest::newRow("global") << "g"
                                << "REAL";
        QTest::newRow("struct member") << "s.pos"
                                       << "WORD";
        QTest::newRow("struct element member") << "s[2].v"
                                               << "DWORD";
        QTest::newRow("fb member") << "TON1.Q"
                                   << "BOOL";
        QTest::newRow("register") << "$5"
                                  << "BOOL";
        QTest::newRow("temporary") << "%%3"
                                   << "DWORD";
        QTest::newRow("absolute") << "/TON/ET"
                                  << "WORD";
    }
    void typeOf()
    {
        QFETCH(QString, operand);
        QFETCH(QString, type);
        BackendFixture f;
        QCOMPARE(q(f.context->typeOf(operand.toStdString()).toString()), type);
    }

    // The special operand <NONE> is matched exactly: in lower case it is looked up as an ordinary
    // name and fails. Names in the messages appear in upper case whatever the input, and the texts
    // are compared letter for letter.
    void typeOfErrors_data()
    {
        QTest::addColumn<QString>("operand");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("lower none") << "<none>" << 21204 << "symobl '<NONE>' not found";
        QTest::newRow("unknown") << "zz" << 21204 << "symobl 'ZZ' not found";
        QTest::newRow("fb member") << "ton1.nope" << 21204 << "symobl 'TON1.NOPE' not found";
        QTest::newRow("struct member") << "s.x" << 20002 << "'AXIS' undefined member 'S.X'";
    }
    void typeOfErrors()
    {
        QFETCH(QString, operand);
        QFETCH(int, code);
        QFETCH(QString, message);
        BackendFixture f;
        try {
            f.context->typeOf(operand.toStdString());
            QFAIL("no error");
        } catch (const ErrorDesc& e) {
            QCOMPARE(e.code, code);
            QCOMPARE(e.line, -1);
            QCOMPARE(q(e.message), message);
        }
    }

    // Covers which operands count as compile-time constants and how temporaries are named and
    // indexed. A VAR_CONSTANT without a value and an ordinary variable are both answered with
    // false, but a value that is not a number, as in KK, raises std::invalid_argument.
    void constantsAndTemporaries()
    {
        BackendFixture f;
        CompileContext& c = *f.context;
        int v = -99;
        QVERIFY(c.constantValue("N", v));
        QCOMPARE(v, 2);
        QVERIFY(!c.constantValue("H", v));  // the project's word constants are K texts: KH10
        QVERIFY(c.constantValue(c.registers.intConstant("H10", false), v));
        QCOMPARE(v, 16);
        QVERIFY(!c.constantValue("NOVAL", v));
        QVERIFY(!c.constantValue("G", v));
        QVERIFY_EXCEPTION_THROWN(c.constantValue("KK", v), std::invalid_argument);
        QVERIFY(c.constantValue("$2", v));
        QCOMPARE(v, 2);
        std::string base;
        QVERIFY(c.constantIndex("A[N]", base, v));
        QVERIFY(!c.constantIndex("A[3]", base, v));  // a bare literal is no constant here
        QCOMPARE(q(c.newTemp(TypeDesc(0, ValueDWord, 4, "", 0))), QString("%%8"));
        QCOMPARE(q(c.typeOf("%%8[N]").toString()), QString("DWORD"));
        QCOMPARE(q(c.typeOf("%%8[I]").toString()), QString("DWORD[0..3]"));
        QCOMPARE(q(c.typeOf("%%8[3]").toString()), QString("DWORD[0..3]"));
        int element = 0;
        QCOMPARE(c.tempIndex("%%8[N]", &element), 8);
        QCOMPARE(element, 2);
        QVERIFY_EXCEPTION_THROWN(c.tempIndex("%%X", nullptr), std::invalid_argument);
        // findTemp ignores the index and returns the entry itself, not a copy, so counters changed
        // through the pointer reach the table.
        QCOMPARE(c.findTemp("%%8[I]"), &c.temporaries.entries()[8]);
        QVERIFY(!c.findTemp("%%99"));
        QVERIFY(!c.findTemp("D8"));
        QCOMPARE(q(c.newJumpLabel()), QString("P2048"));
        QCOMPARE(q(c.newJumpLabel()), QString("P2049"));
    }
};
TV_TEST_CLASS(TestSymbols)

class TestAddressing : public QObject
{
    Q_OBJECT
private slots:
    // The test registers K3 as $15 and K9 as $16. Element size depends on the device: a double
    // word at D100 advances 2 per element, 100 + 3 * 2 = 106, but a 32-bit counter is one device,
    // so C210 becomes C213. Y addresses count in octal: Y10 is 8, plus 9 is 17, written Y21. In a
    // structure, the struct index times the size comes first: 200 + 2 * 5 + 1 = 211. An index
    // register cannot be added now, so its name is appended.
    void joinAddresses_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("structIndex");
        QTest::addColumn<QString>("index");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("structSize");
        QTest::addColumn<QString>("expected");
        QTest::newRow("word") << "D100"
                              << ""
                              << "$15" << 2 << 0 << "D103";
        QTest::newRow("dword") << "D100"
                               << ""
                               << "$15" << 3 << 0 << "D106";
        QTest::newRow("32-bit counter") << "C210"
                                        << ""
                                        << "$15" << 3 << 0 << "C213";
        QTest::newRow("octal") << "Y10"
                               << ""
                               << "$16" << 1 << 0 << "Y21";
        QTest::newRow("struct element") << "D200"
                                        << "$2"
                                        << "$1" << 2 << 5 << "D211";
        QTest::newRow("counter family") << "C5"
                                        << ""
                                        << "$15" << 2 << 0 << "C8";
        QTest::newRow("index 0 anywhere") << "K5"
                                          << ""
                                          << "$0" << 2 << 0 << "K5";
        QTest::newRow("variable index") << "D100"
                                        << ""
                                        << "$14" << 2 << 0 << "D100Z7";
    }
    void joinAddresses()
    {
        QFETCH(QString, base);
        QFETCH(QString, structIndex);
        QFETCH(QString, index);
        QFETCH(int, type);
        QFETCH(int, structSize);
        QFETCH(QString, expected);
        BackendFixture f;
        f.context->registers.intConstant("K3", false);  // $15
        f.context->registers.intConstant("K9", false);  // $16
        QCOMPARE(q(joinAddr(*f.context, base.toStdString(), structIndex.toStdString(), index.toStdString(),
                            TypeDesc(0, type, 0, "", 0), structSize)),
                 expected);
    }

    // An unknown device family is reported twice, as a console line and as the exception.
    // CoutCapture holds the console text so that it can be compared.
    void notBuiltIn()
    {
        BackendFixture f;
        CoutCapture log;
        try {
            offsetAddress(2, false, "Q5");
            QFAIL("no error");
        } catch (const ErrorDesc& e) {
            QCOMPARE(e.code, 21300);
            QCOMPARE(q(e.message), QString("'Q5' not a built-in type"));
        }
        QCOMPARE(q(log.text()), QString::fromUtf8("Q5不是内置类型\n"));
        // A struct index far beyond every area, from a damaged description.
        const std::string big = f.context->registers.intConstant("K70000", false);
        // 70000 times 2^30 is about 7.5e13, far beyond a 32-bit int. The required outcome is an
        // ErrorDesc, not an address computed from a wrapped product.
        QVERIFY_EXCEPTION_THROWN(joinAddr(*f.context, "D0", big, "", TypeDesc(0, ValueWord, 0, "", 0), 1 << 30),
                                 ErrorDesc);
    }

    // The return value is positive when the instruction was a conversion and its code was written.
    // It is 0 for anything else, and the output then stays empty, so a caller can go on to write
    // the instruction normally.
    void conversions()
    {
        std::string out;
        QVERIFY(expandConversion({"WORD_TO_DWORD", "D5", "D20"}, out) > 0);
        // Widening keeps the sign. The low word is copied, the high word D21 is cleared, and if
        // the copy is negative the high word is filled with ones. For -2 the pair becomes FFFE and
        // FFFF, which is again -2 as a double word.
        QCOMPARE(q(out), QString("MOV D5 D20\nRST D21\nLD< D20 K0\nMOV K-1 D21\n"));
        out.clear();
        QVERIFY(expandConversion({"BOOL_TO_WORD", "M1", "D2"}, out) > 0);
        // Two complementary conditions, LD and LDI on the same bit, make exactly one of the moves
        // run in each scan, so the target is written for both states.
        QCOMPARE(q(out), QString("LD M1\nMOV K1 D2\nLDI M1\nMOV K0 D2\n"));
        out.clear();
        QVERIFY(expandConversion({"REAL_TO_DWORD", "D1", "D4"}, out) > 0);
        QCOMPARE(q(out), QString("DINT D1 D4\n"));
        out.clear();
        QCOMPARE(expandConversion({"MOV", "D1", "D2"}, out), 0);
        QVERIFY(out.empty());
        QVERIFY_EXCEPTION_THROWN(expandConversion({"WORD_TO_DWORD2", "D1", "W"}, out), std::bad_cast);
    }

    // A member is placed from the base matching its type: s.on is a bit, so M0 + 1 = M1, while
    // s.pos is a word, so D300 + 1 = D301. For s[$15].pos, with $15 holding 3, the sum is 300 + 3
    // * 5 + 1 = 316. Function block members work alike: 100 + 2 = M102 and 600 + 7 = D607.
    void resolve_data()
    {
        QTest::addColumn<QString>("operand");
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "i"
                               << "D10";
        QTest::newRow("constant index") << "a[$15]"
                                        << "D103";
        QTest::newRow("variable index") << "d[$12]"
                                        << "D200Z5";
        QTest::newRow("struct member") << "s.pos"
                                       << "D301";
        QTest::newRow("struct bit member") << "s.on"
                                           << "M1";
        QTest::newRow("struct element") << "s[$15].pos"
                                        << "D316";
        QTest::newRow("fb member bit") << "ton1.q"
                                       << "M102";
        QTest::newRow("fb member word") << "ton1.et"
                                        << "D607";
        QTest::newRow("register") << "$5"
                                  << "SM8000";
        QTest::newRow("constant") << "K5"
                                  << "K5";
        QTest::newRow("device") << "d100"
                                << "D100";
        QTest::newRow("timer family") << "$16"
                                      << "T5";
    }
    void resolve()
    {
        QFETCH(QString, operand);
        QFETCH(QString, address);
        BackendFixture f;
        // The order of these two calls fixes the numbers: the rows refer to $15 and $16 by name.
        f.context->registers.intConstant("K3", false);  // $15
        f.context->registers.address("TN5", false);     // $16
        QCOMPARE(q(resolveOperand(*f.context, operand.toStdString())), address);
    }

    // An operand without an address does not throw. It is logged as an error and returned in upper
    // case, so the listing can still be written. A whole structure falls under this too, since
    // only its members have addresses.
    void unresolvable()
    {
        BackendFixture f;
        CoutCapture log;
        QCOMPARE(q(resolveOperand(*f.context, "noaddr")), QString("NOADDR"));
        QCOMPARE(q(resolveOperand(*f.context, "s")), QString("S"));
        QCOMPARE(q(resolveOperand(*f.context, "s.zz")), QString("S.ZZ"));
        QCOMPARE(q(log.text()), QString("ERROR: VAR 'NOADDR' not assign addr'.\n"
                                        "ERROR: STRUCT 'AXIS(S)' can't assign addr'.\n"
                                        "ERROR: STRUCT 'AXIS(S.ZZ)' not exist member 'ZZ'.\n"));
    }

    void temporaries()
    {
        BackendFixture f;
        CompileContext& c = *f.context;
        const std::string t1 = c.newTemp(TypeDesc(0, ValueDWord, 0, "", 0));
        const std::string t2 = c.newTemp(TypeDesc(0, ValueDWord, 0, "", 0));
        // Slots are handed out when a temporary is first resolved, not when it is created. A DWORD
        // takes two words, so the second one follows at 32770.
        QCOMPARE(q(resolveOperand(c, t1)), QString("W32768"));
        QCOMPARE(q(resolveOperand(c, t2)), QString("W32770"));
        c.temporaries.release(*c.findTemp(t1));
        const std::string t3 = c.newTemp(TypeDesc(0, ValueWord, 0, "", 0));
        QCOMPARE(q(resolveOperand(c, t3)), QString("W32768"));
        const std::string arr = c.newTemp(TypeDesc(0, ValueDWord, 2, "", 0));
        // Two DWORDs need four consecutive words. The gap left at 32769 is a single word and t2
        // holds 32770 and 32771, so the first fitting run starts at 32772.
        QCOMPARE(q(resolveOperand(c, arr)), QString("W32772"));
        QCOMPARE(c.findTemp(arr)->slotsTaken, 4);
        QCOMPARE(q(resolveOperand(c, arr + "[$2]")), QString("W32776"));  // element 2 of DWORDs
        const std::string bit = c.newTemp(TypeDesc(0, ValueBool, 0, "", 0));
        // Bits are numbered in an area of their own, so B32768 is free although W32768 is taken.
        QCOMPARE(q(resolveOperand(c, bit)), QString("B32768"));
        QCOMPARE(errorCount(), 0);
        CoutCapture log;
        const std::string huge = c.newTemp(TypeDesc(0, ValueDWord, 1 << 30, "", 0));
        QCOMPARE(q(resolveOperand(c, huge)), q(huge));  // no room: reported, written unresolved
        QCOMPARE(errorCount(), 1);
    }

    // Two separate limits. A start address beyond the allowed range is reported but still written
    // out, whereas exhausting the area is an error of its own: 256 bit temporaries fit and the
    // next one does not. The error count runs on across drain() and temporaries.reset(), hence 1
    // and then 2.
    void temporariesOutOfRange()
    {
        BackendFixture f;
        CompileContext& c = *f.context;
        CoutCapture log;
        c.temporaries.reset(600000);
        const std::string t = c.newTemp(TypeDesc(0, ValueBool, 0, "", 0));
        QCOMPARE(q(resolveOperand(c, t)), QString("B600000"));
        QCOMPARE(errorCount(), 1);
        QCOMPARE(tvcctest::drain().at(0).code, int(CodeTemporaryOutOfRange));
        c.temporaries.reset(0);
        for (int i = 0; i < 256; ++i)
            resolveOperand(c, c.newTemp(TypeDesc(0, ValueBool, 0, "", 0)));
        QCOMPARE(errorCount(), 1);
        resolveOperand(c, c.newTemp(TypeDesc(0, ValueBool, 0, "", 0)));
        QCOMPARE(errorCount(), 2);
        QVERIFY(log.text().find("内存分配异常") != std::string::npos);
    }

    void dumps()
    {
        BackendFixture f;
        CompileContext& c = *f.context;
        // Resolving only %%2 shows the difference in the dump: it gets slot 0, counted from the
        // start of the area, and the unresolved entries around it show -1.
        resolveOperand(c, "%%2");
        std::ostringstream temps, pool;
        dumpTemporaries(c, temps);
        dumpLiteralPool(c, pool);
        QVERIFY(q(temps.str()).startsWith("%%0\t: -1\t: DWORD\n%%1\t: -1\t: DWORD\n%%2\t: 0\t: DWORD\n"));
        QVERIFY(q(temps.str()).endsWith("%%7\t: -1\t: DWORD\ntempBMax: 0\ntempWMax: 0\n"));
        QVERIFY(q(pool.str()).startsWith("$0\t: K0\t: WORD\n$1\t: K1\t: WORD\n"));
        QVERIFY(q(pool.str()).contains("$5\t: SM8000\t: BOOL\n"));
    }
};
TV_TEST_CLASS(TestAddressing)

class TestCodeBuffer : public QObject
{
    Q_OBJECT

    static QStringList text(const CodeBuffer& b)
    {
        QStringList out;
        for (const auto& line : b.lines()) {
            QStringList t;
            for (const auto& s : line)
                t << q(s);
            out << t.join(' ');
        }
        return out;
    }

private slots:
    // Instructions are simplified as they are appended. A load followed by ORB or ANB merges into
    // one contact, so LDI X7 and ORB become ORI X7, and a repeated FEND is dropped.
    void peephole()
    {
        BackendFixture f;
        CodeBuffer b(*f.context, &f.table);
        b.append({"LD", "X0"});
        b.append({"LDI", "X7"});
        b.append({"ORB"});
        b.append({"LD>=", "D0", "K5"});
        b.append({"ANB"});
        b.append({"FEND"});
        b.append({"FEND"});
        b.append({"MOV", "K1", "D0"});  // after a structural instruction: condition TRUE first
        b.append({"LD", "X1"});         // the TRUE load is then pointless
        b.appendLine("// note");
        b.append({"SRET"});
        // LD $5 remains here because the MOV after it runs under that condition. Only a TRUE load
        // with no instruction between it and the next load is turned into a comment, as the second
        // buffer shows.
        QCOMPARE(text(b), QStringList({"LD X0", "ORI X7", "AND>= D0 K5", "FEND", "LD $5", "MOV K1 D0", "LD X1",
                                       "// note", "SRET"}));
        // The position counts comment lines as well, so the note at 7 puts SRET at 8. In token(),
        // a negative line or token number counts from the end, and a line past the end yields
        // empty text.
        QCOMPARE(b.lastInstruction(), 8);
        QCOMPARE(q(b.token(-1, 0)), QString("SRET"));
        QCOMPARE(q(b.token(4, -1)), QString("$5"));
        QCOMPARE(q(b.token(40, 0)), QString());

        CodeBuffer c(*f.context, &f.table);
        c.append({"LD", "$5"});
        c.append({"LD", "X0"});  // a load straight after the condition TRUE makes it pointless
        c.append({"OUT", "Y0"});
        QCOMPARE(text(c), QStringList({"// $5", "LD X0", "OUT Y0"}));
    }

    void tempUses()
    {
        BackendFixture f;
        CodeBuffer b(*f.context, &f.table);
        const std::string t = f.context->newTemp(TypeDesc(0, ValueWord, 0, "", 0));
        b.append({"MOV", "K1", t});
        b.append({"ADD", t, t, "D0"});
        // Uses are counted per occurrence, not per instruction: one in the MOV and two in the ADD.
        // The instruction list writer relies on this count to know when a temporary's slot can be
        // released.
        QCOMPARE(f.context->findTemp(t)->useCount, 3);
    }

    void indexed()
    {
        BackendFixture f;
        CodeBuffer b(*f.context, &f.table);
        b.append({"LD", "X0"});
        b.append({"MOV", "A[I]", "D[J]"});
        QCOMPARE(text(b), QStringList({"LD X0", "MOV I $7", "MUL J K2 $8", "MOV K0 $15", "MOV A[$7] D[$8]"}));
        QCOMPARE(f.context->indexRegistersUsed, 2);
        CodeBuffer c(*f.context, &f.table);
        c.append({"LD", "X0"});
        c.append({"MOV", "S[I].POS", "D0"});
        c.append({"MOV", "A[N]", "D0"});  // a constant index needs no code
        // The structure index is multiplied by the word size of Axis, 5. That constant is $16 here
        // because both buffers share the fixture's register table and the first one already took
        // $15. The index registers, by contrast, start again at $7 for each instruction.
        QCOMPARE(text(c), QStringList({"LD X0", "MUL I $16 $7", "MOV S[$7].POS D0", "MOV A[N] D0"}));
        QCOMPARE(q(std::get<std::string>(f.context->registers.find("$16")->initialValue)), QString("K5"));

        // A contact, a load or an OUT reads its element whether the condition is on or off;
        // its set-up runs as a block of its own, and the condition is as before after it.
        CodeBuffer d(*f.context, &f.table);
        d.append({"LD", "X0"});
        d.append({"OR", "A[I]"});
        d.append({"LD", "X1"});
        d.append({"LD", "A[J]"});
        d.append({"ORB"});
        d.append({"OUT", "A[I]"});
        d.append({"MOV", "K1", "A[I]"});  // runs under the condition, as its set-up does
        // LD $5 opens a block that is always true, so the MOV into $7 runs in every case. ANB then
        // combines that TRUE with the earlier condition, which leaves the earlier condition
        // unchanged. Without the block, a false X0 would skip the MOV and the contact would read
        // through an old index.
        QCOMPARE(text(d),
                 QStringList({"LD X0", "LD $5", "MOV I $7", "ANB", "OR A[$7]", "LD X1", "LD $5", "MOV J $7", "ANB",
                              "OR A[$7]", "LD $5", "MOV I $7", "ANB", "OUT A[$7]", "MOV I $7", "MOV K1 A[$7]"}));
        // A condition TRUE turned into a comment by the load after it is no longer the condition.
        CodeBuffer e(*f.context, &f.table);
        e.append({"LD", "X0"});
        e.append({"OUT", "Y0"});
        e.append({"LD", "$5"});
        e.append({"LD", "A[I]"});
        QCOMPARE(text(e), QStringList({"LD X0", "OUT Y0", "// $5", "LD $5", "MOV I $7", "ANB", "LD A[$7]"}));
    }

    // Runs one buffer through both writers. The first shows the operands as stored; the second
    // looks up real names, replaces and counts parameters, expands conversions and resolves
    // addresses.
    void listings()
    {
        BackendFixture f;
        QTemporaryDir dir;
        QFile xml(dir.filePath("t.xml"));
        QVERIFY(xml.open(QIODevice::WriteOnly));
        xml.write(
            "<functionTable><group>"
            "<function name=\"OUT\"><parameters><p/></parameters></function>"
            "<function name=\"SWP\" realName=\"SWAPX\"><parameters><p/><p replace=\"2\"/><p/></parameters></function>"
            "<function name=\"ENF\" en=\"1\"><parameters><p/><p/><p/></parameters></function>"
            "</group></functionTable>");
        xml.close();
        loadFunctionTable(f.table, xml.fileName().toStdString());
        CodeBuffer b(*f.context, &f.table);
        const std::string t = f.context->newTemp(TypeDesc(0, ValueBool, 0, "", 0));
        b.append({"LD", "X0"});
        b.appendLine("// between");
        b.append({"OUT", t});
        b.append({"LD", t});
        b.append({"SWP", "D1", "D2", "D3"});
        b.append({"ENF", "D1", "D2", "D3"});
        b.append({"WORD_TO_REAL", "i", "g"});
        std::ostringstream ir, il;
        writeIrListing(b, ir);
        // Only instructions are numbered, so the comment line does not use up a number. Names keep
        // the case in which they were appended, and every token is followed by a tab, including
        // the last.
        QCOMPARE(q(ir.str()), QString("0 LD\tX0\t\n// between\t\n1 OUT\t%%8\t\n2 LD\t%%8\t\n3 SWP\tD1\tD2\tD3\t\n"
                                      "4 ENF\tD1\tD2\tD3\t\n5 WORD_TO_REAL\tI\tG\t\n")
                                  .replace("I\tG", "i\tg"));
        writeInstructionList(b, il);
        // SWP takes its second operand from the argument at zero-based position 2, hence D1 D3 D3.
        // ENF declares three parameters but its en flag makes three arguments a mismatch, which is
        // noted above the instruction and does not stop the writer. LD has no table entry and goes
        // out as it stands.
        QCOMPARE(q(il.str()), QString("LD\tX0\nOUT\tB32768\nLD\tB32768\nSWAPX\tD1\tD3\tD3\n"
                                      "// The number of parameters does not match\nENF\tD1\tD2\tD3\n"
                                      "FLT D10 D900\n"));
        QCOMPARE(f.context->findTemp(t)->usesSeen, 2);
        // Released after its last use: the next BOOL temporary takes the slot again.
        const std::string t2 = f.context->newTemp(TypeDesc(0, ValueBool, 0, "", 0));
        QCOMPARE(q(resolveOperand(*f.context, t2)), QString("B32768"));
    }
};
TV_TEST_CLASS(TestCodeBuffer)

#include "tst_backend.moc"
