// Small structured-text programs with known results: compiled through the C interface,
// linked as Simulate links them, run in the simulator, and the devices compared with
// values worked out by hand.
#include "simregistry.h"
#include "simtest.h"
#include "stsimharness.h"
#include "testregistry.h"

#include <QTest>

class TestStValues : public QObject
{
    Q_OBJECT
    std::unique_ptr<simtest::ModelScope> m_model;
    QString m_modelName = QStringLiteral("RZ30");

    // The models whose temporaries and devices live apart: RZ60 has W and B as rows of its
    // own, the RZ50 family its low SM and SD rows.
    static QStringList models() { return {"RZ30", "RZ50", "RZ60"}; }
    void useModel(const QString &model)
    {
        if (model == m_modelName)
            return;
        m_model.reset();
        m_model = std::make_unique<simtest::ModelScope>(model);
        m_modelName = model;
    }

private slots:
    void initTestCase()
    {
        m_model = std::make_unique<simtest::ModelScope>();
        registerAllInstructionHandlers();
    }
    void cleanupTestCase() { m_model.reset(); }

    void values_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("presets");
        QTest::addColumn<int>("scans");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, const char *source, const char *presets,
                            const char *expected, int scans = 1) {
            for (const QString &model : models())
                QTest::addRow("%s %s", name, qPrintable(model))
                    << model << QString::fromLatin1(source) << QString::fromLatin1(presets) << scans
                    << QString::fromLatin1(expected);
        };
        // Statement forms.
        row("assign", "x := 7;", "", "D2=7");
        row("if-then",
            "IF a > 5 THEN x := 1; ELSIF a > 2 THEN x := 2; ELSE x := 3; END_IF; y := 9;", "D0=7",
            "D2=1 D3=9");
        row("if-elsif",
            "IF a > 5 THEN x := 1; ELSIF a > 2 THEN x := 2; ELSE x := 3; END_IF; y := 9;", "D0=3",
            "D2=2 D3=9");
        row("if-else",
            "IF a > 5 THEN x := 1; ELSIF a > 2 THEN x := 2; ELSE x := 3; END_IF; y := 9;", "D0=0",
            "D2=3 D3=9");
        row("case-range",
            "CASE a OF 1: x := 10; 2..4: x := 20; 5, 7: x := 30; ELSE x := 99; END_CASE;", "D0=3",
            "D2=20");
        row("case-list",
            "CASE a OF 1: x := 10; 2..4: x := 20; 5, 7: x := 30; ELSE x := 99; END_CASE;", "D0=7",
            "D2=30");
        row("case-else",
            "CASE a OF 1: x := 10; 2..4: x := 20; 5, 7: x := 30; ELSE x := 99; END_CASE;", "D0=6",
            "D2=99");
        // The last element's skip ends at the end label, not in the element.
        row("case-no-else-miss", "CASE a OF 1: x := 10; 2: x := 20; END_CASE; y := 5;", "D0=9",
            "D2=0 D3=5");
        row("case-no-else-last", "CASE a OF 1: x := 10; 2: x := 20; END_CASE; y := 5;", "D0=2",
            "D2=20 D3=5");
        row("for", "FOR i := 1 TO 10 DO x := x + i; END_FOR;", "", "D2=55 D4=11");
        row("for-down", "FOR i := 10 TO 1 BY -3 DO x := x + 1; END_FOR;", "", "D2=4 D4=-2");
        row("for-variable-step", "b := 2; FOR i := 0 TO 9 BY b DO x := x + 1; END_FOR;", "",
            "D2=5 D4=10");
        row("for-empty", "FOR i := 5 TO 1 DO x := x + 1; END_FOR; y := 3;", "", "D2=0 D3=3");
        row("while", "x := 1; WHILE x < 100 DO x := x * 3; END_WHILE; y := 2;", "", "D2=243 D3=2");
        row("repeat", "x := 0; REPEAT x := x + 2; UNTIL x >= 7 END_REPEAT; y := 42;", "",
            "D2=8 D3=42");
        row("exit-for",
            "FOR i := 0 TO 9 DO IF i = 4 THEN EXIT; END_IF; x := x + 1; END_FOR; y := 7;", "",
            "D2=4 D3=7 D4=4");
        row("exit-while",
            "WHILE TRUE DO x := x + 1; IF x > 4 THEN EXIT; END_IF; END_WHILE; y := 1;", "",
            "D2=5 D3=1");
        row("exit-inner-only",
            "FOR i := 0 TO 2 DO FOR k := 0 TO 9 DO IF k = 2 THEN EXIT; END_IF; x := x + 1; "
            "END_FOR; "
            "END_FOR;",
            "", "D2=6 D4=3");
        row("return", "x := 1; IF a > 0 THEN RETURN; END_IF; x := 2;", "D0=1", "D2=1");
        row("no-return", "x := 1; IF a > 0 THEN RETURN; END_IF; x := 2;", "D0=0", "D2=2");

        // Each statement starts its own condition.
        row("after-compare", "c := a > b; x := 42;", "D0=5 D1=7", "M0=0 D2=42");
        row("after-compare-true", "c := a > b; x := 42;", "D0=9 D1=7", "M0=1 D2=42");
        row("after-repeat", "REPEAT x := x + 1; UNTIL x = 3 END_REPEAT; y := 42;", "",
            "D2=3 D3=42");
        row("after-word-to-dword", "da := WORD_TO_DWORD(a); y := 42;", "D0=5", "D10:d=5 D3=42");
        row("after-word-to-bool", "c := WORD_TO_BOOL(a); y := 42;", "D0=0", "M0=0 D3=42");
        row("after-fb-bool", "fl(a := a, b := b); c := fl.q; x := 42;", "D0=5 D1=7",
            "M310=0 M0=0 D2=42");
        row("for-bool-body", "FOR i := 0 TO 7 DO flags[i] := i > 3; END_FOR;", "",
            "M100=0 M103=0 M104=1 M107=1 D4=8");

        // INT (16-bit): each operator and its edges.
        row("int-add", "x := a + b;", "D0=1200 D1=-34", "D2=1166");
        row("int-add-wrap", "x := a + b;", "D0=32767 D1=1", "D2=0");
        row("int-sub", "x := a - b;", "D0=3 D1=10", "D2=-7");
        row("int-mul", "x := a * b;", "D0=-7 D1=6", "D2=-42");
        row("int-mul-low-word", "x := a * b;", "D0=300 D1=200", "D2=-5536");
        row("int-div", "x := a / b;", "D0=-7 D1=2", "D2=-3");
        row("int-mod", "x := a MOD b;", "D0=17 D1=5", "D2=2");
        row("int-mod-negative", "x := a MOD b; y := b MOD a;", "D0=-7 D1=2", "D2=-1 D3=2");
        row("int-mod-divisor-negative", "x := a MOD b;", "D0=7 D1=-2", "D2=1");
        row("int-mul-next-var", "p := x * 2;", "D2=300 D6=77", "D5=600 D6=77");
        row("int-constants", "x := ((1+2)+3) + (4*5); y := 7 / 2 * 3 - 10 MOD 4;", "",
            "D2=26 D3=7");
        row("int-mul-live-temp", "x := ((a+2)+3) + (b*5); y := (b*5) + ((a+2)+3);", "D0=1 D1=4",
            "D2=26 D3=26");
        row("real-from-constants", "r := 2 + 3; m := 7 / 2; n := 1.5 * 2;", "",
            "D20:r=5 D22:r=3 D24:r=3");
        row("dint-from-constants", "da := 300 * 300; db := 5 + 6;", "", "D10:d=90000 D12:d=11");
        row("int-precedence", "x := a + b * 2 - 3;", "D0=4 D1=5", "D2=11");
        row("int-left-assoc", "x := a - b - 3;", "D0=10 D1=4", "D2=3");
        row("int-power", "x := a ** 3; y := 2 ** 3 ** 2;", "D0=3", "D2=27 D3=64");
        row("int-negate", "x := -a; y := -(a + 1);", "D0=5", "D2=-5 D3=-6");
        row("int-const-left", "x := 100 - a;", "D0=30", "D2=70");
        row("int-compare", "c := a < b; f0 := a >= b; f1 := a = b; f2 := a <> b;", "D0=3 D1=3",
            "M0=0 M1=1 M2=1 M3=0");
        row("int-compare-chain", "c := a < b = f0;", "D0=1 D1=2 M1=1", "M0=1");

        // DINT (32-bit).
        row("dint-add", "da := db + dc;", "D12:d=70000 D14:d=-1", "D10:d=69999");
        row("dint-add-wrap", "da := db + dc;", "D12:d=2147483647 D14:d=1", "D10:d=0");
        row("dint-sub", "da := db - dc;", "D12:d=-70000 D14:d=70000", "D10:d=-140000");
        row("dint-mul", "da := db * dc;", "D12:d=100000 D14:d=3", "D10:d=300000");
        row("dint-div", "da := db / dc;", "D12:d=-100001 D14:d=1000", "D10:d=-100");
        row("dint-mod", "da := db MOD dc;", "D12:d=-100001 D14:d=1000", "D10:d=-1");
        row("dint-const-left", "da := 1 + db;", "D12:d=70000", "D10:d=70001");
        row("dint-const-mul-left", "da := 3 * db;", "D12:d=70000", "D10:d=210000");
        row("dint-negate", "da := -(db); dc := -db;", "D12:d=70000", "D10:d=-70000 D14:d=-70000");
        row("dint-power", "da := db ** 2;", "D12:d=300", "D10:d=90000");
        row("dint-compare", "c := db > 70000; f0 := db = dc; f1 := 1 < db;",
            "D12:d=70001 D14:d=70001", "M0=1 M1=1 M2=1");

        // REAL.
        row("real-const", "r := 3;", "", "D20:r=3");
        // Every real the grammar reads, the exponent with its sign and without a fraction too.
        row("real-exponent", "r := 1.5e-3; m := 1.0e+2; n := 2e3;", "",
            "D20:r=0.0015 D22:r=100 D24:r=2000");
        row("real-exponent-negative", "r := -2.5e-1; m := n * 1e-2;", "D24:r=300",
            "D20:r=-0.25 D22:r=3");
        row("real-negative-const", "r := -2;", "", "D20:r=-2");
        row("real-add", "r := m + n;", "D22:r=1.5 D24:r=2.25", "D20:r=3.75");
        row("real-sub-int-const", "r := m - 10;", "D22:r=1.5", "D20:r=-8.5");
        row("real-mul", "r := m * 2; n := 2 * m;", "D22:r=1.5", "D20:r=3 D24:r=3");
        row("real-div", "r := m / 4;", "D22:r=1.5", "D20:r=0.375");
        row("real-negate", "r := -m; n := -(m);", "D22:r=1.5", "D20:r=-1.5 D24:r=-1.5");
        row("real-power", "r := m ** 2.0; n := 2.0 ** 10.0;", "D22:r=1.5", "D20:r=2.25 D24:r=1024");
        row("real-compare", "c := m < n; f0 := m = 1.5; f1 := m <> n; f2 := n >= 3;",
            "D22:r=1.5 D24:r=2.25", "M0=1 M1=1 M2=1 M3=0");

        // BOOL.
        row("bool-constants", "c := TRUE; f0 := FALSE;", "M1=1", "M0=1 M1=0");
        row("bool-and-or", "c := f0 AND f1; f2 := f0 OR f1;", "M1=1 M2=0", "M0=0 M3=1");
        row("bool-xor-not", "c := f0 XOR f1; f2 := NOT f0;", "M1=1 M2=0", "M0=1 M3=0");
        row("bool-ampersand", "c := f0 & f1;", "M1=1 M2=1", "M0=1");
        row("bool-compare", "c := f0 < f1; f2 := f0 = f1;", "M1=0 M2=1", "M0=1 M3=0");

        // Arrays with computed indexes.
        row("index-op", "FOR i := 0 TO 7 DO arr[i] := i * i; END_FOR;", "",
            "D100=0 D101=1 D102=4 D103=9 D107=49");
        row("index-add", "FOR i := 0 TO 3 DO arr[i] := i + 10; END_FOR;", "",
            "D100=10 D101=11 D102=12 D103=13");
        row("index-expression", "i := 2; arr[i + 1] := 5; x := arr[i + 1] + arr[i];", "D102=4",
            "D103=5 D2=9");
        row("index-nested", "arr[arr[0]] := 9;", "D100=3", "D103=9");
        row("index-dword", "i := 2; darr[i] := 70000; da := darr[i] + 1;", "",
            "D124:d=70000 D10:d=70001");
        row("index-real", "i := 3; rarr[i] := 1.5; r := rarr[i] * 2;", "", "D136:r=1.5 D20:r=3");
        row("index-bool", "i := 5; flags[i] := TRUE; c := flags[i];", "", "M105=1 M0=1");
        // An element read in a condition that is off so far: its index is set all the same.
        row("index-after-off-contact", "c := f0 OR flags[i];", "D4=3 M103=1", "M0=1");
        row("index-in-second-block", "c := (f0 AND f1) OR (flags[i] AND f2);", "D4=3 M103=1 M3=1",
            "M0=1");
        row("index-in-condition", "IF f0 OR flags[i] THEN x := 5; END_IF;", "D4=3 M103=1", "D2=5");

        // Structures.
        row("struct-members", "s.pos := 5; s.on := TRUE; s.spd := 70000; x := s.pos + 1;", "",
            "D200=5 M200=1 D201:d=70000 D2=6");
        row("struct-copy", "s.pos := 5; s.on := TRUE; s.spd := 70000; s2 := s;", "",
            "D210=5 M210=1 D211:d=70000");

        // Whole arrays: the block move takes source, destination, count; the word after
        // the target block stays as it was.
        row("array-copy-word", "wb := wa;", "D150=1 D151=-2 D152=3 D156=77",
            "D153=1 D154=-2 D155=3 D156=77 D150=1");
        row("array-copy-dword", "dwb := dwa;", "D160:d=70000 D162:d=-5 D164:d=-100000",
            "D166:d=70000 D168:d=-5 D170:d=-100000 D160:d=70000");
        row("array-copy-real", "rb := ra;", "D172:r=1.5 D174:r=-2.25 D176:r=-0.125",
            "D178:r=1.5 D180:r=-2.25 D182:r=-0.125");
        row("array-copy-struct", "sb := sa;", "M220=0 M221=1 D220=5 D221:d=70000 D223=-7 D224:d=-1",
            "M230=0 M231=1 D230=5 D231:d=70000 D233=-7 D234:d=-1");

        // A call inside an argument runs before any input of the outer call is written.
        row("call-nested-first", "x := MIX3(MIX3(1, 2, 3), 4, 5);", "", "D2=12345");
        row("call-nested-middle", "x := MIX3(1, MIX3(2, 3, 4), 5);", "", "D2=2445");
        row("call-nested-last", "x := MIX3(1, 2, MIX3(3, 4, 5));", "", "D2=465");
        row("call-nested-both-ends", "x := ADDW(5, ADDW(1, 2)); y := ADDW(ADDW(1, 2), 5);", "",
            "D2=8 D3=8");
        row("call-nested-variables", "x := MIX3(a, MIX3(b, a, b), b);", "D0=1 D1=2", "D2=2222");
        row("fb-nested-first", "mb(a := MIX3(1, 2, 3), b := 4, c := 5); x := mb.r;", "",
            "D333=12345 D2=12345");
        row("fb-nested-middle", "mb(a := 1, b := MIX3(2, 3, 4), c := 5); x := mb.r;", "",
            "D2=2445");
        row("fb-nested-last", "mb(a := a, b := b, c := MIX3(3, 4, 5)); x := mb.r;", "D0=1 D1=2",
            "D2=465");
        // Inputs by position go to the instance's members.
        row("fb-positional", "mb(a, 2, b); x := mb.r;", "D0=1 D1=3", "D330=1 D2=123");
        row("fb-positional-nested-first", "mb(MIX3(1, 2, 3), 4, 5); x := mb.r;", "", "D2=12345");
        row("fb-positional-nested-middle", "mb(1, MIX3(2, 3, 4), 5); x := mb.r;", "", "D2=2445");
        row("fb-positional-nested-last", "mb(1, 2, MIX3(3, 4, 5)); x := mb.r;", "", "D2=465");

        // Constants folded by the compiler give what the instructions give for the same
        // operation over variables of the same type.
        row("fold-int-max-plus-one", "x := 32767 + 1; y := a + b;", "D0=32767 D1=1", "D2=0 D3=0");
        row("fold-int-sum-past-max", "x := 30000 + 30000; y := a + b;", "D0=30000 D1=30000",
            "D2=27232 D3=27232");
        row("fold-int-min-minus-one", "x := -32768 - 1; y := a - b;", "D0=-32768 D1=1",
            "D2=0 D3=0");
        row("fold-int-negate-min", "x := -(-32768); y := -a;", "D0=-32768", "D2=0 D3=0");
        row("fold-int-product", "x := 300 * 300; y := a * b;", "D0=300 D1=300",
            "D2=24464 D3=24464");
        row("fold-int-quotient", "x := -32768 / -1; y := a / b;", "D0=-32768 D1=-1",
            "D2=-32768 D3=-32768");
        row("fold-int-power", "x := 200 ** 2; y := a ** b;", "D0=200 D1=2", "D2=-25536 D3=-25536");
        row("fold-int-chain", "x := (32767 + 1) - 1; y := (a + b) - b;", "D0=32767 D1=1",
            "D2=-1 D3=-1");
        row("fold-int-in-dint", "da := 30000 + 30000; db := dc + dd;", "D14:d=30000 D16:d=30000",
            "D10:d=60000 D12:d=60000");
        row("fold-dint-max-plus-one", "da := 2147483647 + 1; db := dc + dd;",
            "D14:d=2147483647 D16:d=1", "D10:d=0 D12:d=0");
        row("fold-dint-min-minus-one", "da := -2147483648 - 1; db := dc - dd;",
            "D14:d=-2147483648 D16:d=1", "D10:d=0 D12:d=0");
        row("fold-dint-product", "da := 70000 * 70000; db := dc * dd;", "D14:d=70000 D16:d=70000",
            "D10:d=605032704 D12:d=605032704");
        row("fold-each-width", "x := a + (30000 + 30000); da := db + (30000 + 30000);",
            "D0=1 D12:d=1", "D2=27233 D10:d=60001");

        // Functions, nested and with control flow.
        row("two-calls", "x := SQ(2) + SQ(3);", "", "D2=13");
        row("nested-call", "x := POLY(3);", "", "D2=16");
        row("call-in-argument", "x := SQ(SQ(2));", "", "D2=16");
        row("function-with-if", "x := SIGN3(a); y := SIGN3(b);", "D0=-4 D1=0", "D2=-1 D3=0");
        row("function-with-for", "x := SUMTO(4);", "", "D2=10");
        row("function-dint", "da := DSQ(300);", "", "D10:d=90000");
        row("function-real", "r := HALF(m);", "D22:r=1.5", "D20:r=0.75");

        // Function blocks keep their state across scans.
        row("fb-edges", "f0 := NOT f0; ctr(en := f0); x := ctr.cnt;", "", "D300=3 D2=3", 5);
        row("fb-max", "k := k + 1; hd(v := 10 - k); x := hd.top;", "", "D321=9 D2=9", 4);
        // A local named in the call is set before the body, from a variable as from a
        // constant: the edge it remembers is then already seen.
        row("fb-named-local-variable", "ctr(en := c, last := f0);", "M0=1 M1=1", "D300=0 M301=1");
        row("fb-named-local-variable-off", "ctr(en := c, last := f0);", "M0=1 M1=0",
            "D300=1 M301=1");
        row("fb-named-local-true", "ctr(en := c, last := TRUE);", "M0=1", "D300=0 M301=1");
        row("fb-named-output-constant", "hd(v := a, top := 50);", "D0=7", "D321=50");

        // Conversions.
        row("bool-to-word", "x := BOOL_TO_WORD(TRUE); y := BOOL_TO_WORD(f0);", "", "D2=1 D3=0");
        row("bool-to-dword", "da := BOOL_TO_DWORD(f0);", "M1=1", "D10:d=1");
        row("word-to-dword", "da := WORD_TO_DWORD(-5);", "", "D10:d=-5");
        row("word-to-dword2", "da := WORD_TO_DWORD2(a);", "D0=-1", "D10:d=65535");
        row("word-to-bool", "c := WORD_TO_BOOL(a);", "D0=-3", "M0=1");
        row("word-to-real", "r := WORD_TO_REAL(a);", "D0=-7", "D20:r=-7");
        row("real-to-word", "x := REAL_TO_WORD(m);", "D22:r=-2.75", "D2=-2");
        row("real-to-dword", "da := REAL_TO_DWORD(m);", "D22:r=100000.5", "D10:d=100000");
        row("dword-to-word", "x := DWORD_TO_WORD(db);", "D12:d=70000", "D2=4464");
        row("dword-to-real", "r := DWORD_TO_REAL(db);", "D12:d=-70000", "D20:r=-70000");
        row("dword-to-bool", "c := DWORD_TO_BOOL(db); f0 := DWORD_TO_BOOL(dc);", "D12:d=65536",
            "M0=1 M1=0");
    }
    void values()
    {
        QFETCH(QString, model);
        useModel(model);
        QFETCH(QString, source);
        QFETCH(QString, presets);
        QFETCH(int, scans);
        QFETCH(QString, expected);
        const stsim::Outcome out =
            stsim::compileAndRun(stsim::standardLabels(), source, scans, presets);
        QVERIFY2(out.compiled, qPrintable(out.diagnostics.join('\n') + '\n' + out.log));
        QVERIFY2(out.diagnostics.isEmpty(), qPrintable(out.diagnostics.join('\n')));
        // The compiler notes operands it could not place on its standard output.
        QVERIFY2(!out.log.contains("join_addr"), qPrintable(out.log));
        const QString actual = stsim::readDevices(expected) + " | " + out.errorCodes;
        if (actual != expected + " | 0/0")
            qInfo("%s", qPrintable(out.listing.join('\n')));
        QCOMPARE(actual, expected + " | 0/0");
    }

    // An operator on constants sets the arithmetic flags its instruction sets, as the same
    // operation over variables holding the constants does: zero (SM8020), borrow (SM8021)
    // and carry (SM8022), in the order the expression computes them.
    void constantsSetTheFlags_data()
    {
        QTest::addColumn<QString>("constants");
        QTest::addColumn<QString>("variables");
        QTest::addColumn<QString>("presets");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, const char *constants, const char *variables,
                            const char *presets, const char *expected) {
            QTest::newRow(name) << QString::fromLatin1(constants) << QString::fromLatin1(variables)
                                << QString::fromLatin1(presets) << QString::fromLatin1(expected);
        };
        row("int-carry", "x := 30000 + 30000;", "x := a + b;", "D0=30000 D1=30000",
            "D2=27232 SM8020=0 SM8021=0 SM8022=1");
        row("int-borrow", "x := -30000 - 30000;", "x := a - b;", "D0=-30000 D1=30000",
            "D2=-27231 SM8020=0 SM8021=1 SM8022=0");
        // Within the range only the zero flag is written; borrow and carry keep theirs.
        row("int-zero", "x := 5 - 5;", "x := a - b;", "D0=5 D1=5 SM8021=1 SM8022=1",
            "D2=0 SM8020=1 SM8021=1 SM8022=1");
        row("int-not-zero", "x := 2 + 3;", "x := a + b;", "D0=2 D1=3 SM8020=1",
            "D2=5 SM8020=0 SM8021=0 SM8022=0");
        row("dint-carry", "da := 2147483647 + 1;", "da := dc + dd;", "D14:d=2147483647 D16:d=1",
            "D10:d=0 SM8020=0 SM8021=0 SM8022=1");
        row("dint-borrow", "da := -2147483648 - 1;", "da := dc - dd;", "D14:d=-2147483648 D16:d=1",
            "D10:d=0 SM8020=0 SM8021=1 SM8022=0");
        // At 32 bits the sum is in range: no carry.
        row("int-sum-in-dint", "da := 30000 + 30000;", "da := dc + dd;", "D14:d=30000 D16:d=30000",
            "D10:d=60000 SM8020=0 SM8021=0 SM8022=0");
        row("each-width", "x := a + (30000 + 30000);", "x := a + (p + q);",
            "D0=1 D5=30000 D6=30000", "D2=27233 SM8020=0 SM8021=0 SM8022=1");
        row("chain", "x := (32767 + 1) - 1;", "x := (a + b) - b;", "D0=32767 D1=1",
            "D2=-1 SM8020=0 SM8021=0 SM8022=1");
        // Folded at 16 bits, used at 32: the inner sum's carry is the 32-bit one (none).
        row("dint-chain", "da := (32767 + 1) - 1;", "da := (dc + dd) - dd;", "D14:d=32767 D16:d=1",
            "D10:d=32767 SM8020=0 SM8021=0 SM8022=0");
        // A folded end value of a loop sets its flags at the control variable's width: the
        // 32-bit loop leaves no carry.
        row("for-end", "FOR da := 32767 TO 32767 + 1 DO y := y + 1; END_FOR;",
            "FOR da := 32767 TO dc + dd DO y := y + 1; END_FOR;", "D14:d=32767 D16:d=1",
            "D10:d=32769 D3=2 SM8020=0 SM8021=0 SM8022=0");
        // Folded at 16 bits inside a sum only the 32-bit instructions compute: the inner
        // sum's carry is the 32-bit one (none).
        row("dint-chain-beyond-int", "da := (32767 + 1) + 70000;", "da := (dc + dd) + db;",
            "D12:d=70000 D14:d=32767 D16:d=1", "D10:d=102768 SM8020=0 SM8021=0 SM8022=0");
        row("constants-first", "x := (30000 + 30000) + (a - b);", "x := (p + q) + (a - b);",
            "D0=-30000 D1=30000 D5=30000 D6=30000", "D2=1 SM8020=0 SM8021=1 SM8022=0");
        row("constants-last", "x := (a - b) + (30000 + 30000);", "x := (a - b) + (p + q);",
            "D0=-30000 D1=30000 D5=30000 D6=30000", "D2=1 SM8020=0 SM8021=0 SM8022=1");
        row("negated", "x := -(-32768);", "x := -a;", "D0=-32768",
            "D2=0 SM8020=0 SM8021=0 SM8022=1");
        // A remainder subtracts the product from the dividend.
        row("remainder", "x := 10 MOD 5;", "x := a MOD b;", "D0=10 D1=5", "D2=0 SM8020=1");
        row("product-sets-none", "x := 300 * 300;", "x := a * b;",
            "D0=300 D1=300 SM8020=1 SM8021=1", "D2=24464 SM8020=1 SM8021=1 SM8022=0");
        row("compared", "c := 30000 + 30000 > x;", "c := a + b > x;", "D0=30000 D1=30000",
            "M0=1 SM8022=1");
        row("index", "arr[1 + 1] := 7;", "arr[a + b] := 7;", "D0=1 D1=1 SM8020=1",
            "D102=7 SM8020=0");
        row("argument", "x := SQ(30000 + 30000 - 27230);", "x := SQ(a + b - p);",
            "D0=30000 D1=30000 D5=27230", "D2=4 SM8022=1");
    }
    void constantsSetTheFlags()
    {
        QFETCH(QString, constants);
        QFETCH(QString, variables);
        QFETCH(QString, presets);
        QFETCH(QString, expected);
        for (const QString &source : {constants, variables}) {
            const stsim::Outcome out =
                stsim::compileAndRun(stsim::standardLabels(), source, 1, presets);
            QVERIFY2(out.compiled && out.diagnostics.isEmpty(),
                     qPrintable(source + '\n' + out.diagnostics.join('\n')));
            const QString actual = stsim::readDevices(expected) + " | " + out.errorCodes;
            if (actual != expected + " | 0/0")
                qInfo("%s", qPrintable(out.listing.join('\n')));
            QCOMPARE(source + ": " + actual, source + ": " + expected + " | 0/0");
        }
    }

    // A division or remainder by zero reports operation error 6706 and leaves its target
    // as it was; the statements after it run as usual.
    void divisionByZero_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("presets");
        QTest::addColumn<QString>("expected");
        QTest::newRow("int-div") << "x := a / b; y := 5;"
                                 << "D0=7 D1=0 D2=99"
                                 << "D2=99 D3=5 | 0/6706";
        QTest::newRow("int-mod") << "x := a MOD b; y := 5;"
                                 << "D0=7 D1=0 D2=99"
                                 << "D2=99 D3=5 | 0/6706";
        QTest::newRow("int-mod-constant") << "x := a MOD 0; y := 5;"
                                          << "D0=7 D2=99"
                                          << "D2=99 D3=5 | 0/6706";
        QTest::newRow("dint-mod") << "da := db MOD dc; y := 5;"
                                  << "D10:d=99 D12:d=70000"
                                  << "D10:d=99 D3=5 | 0/6706";
        QTest::newRow("int-mod-nonzero") << "x := a MOD b; y := 5;"
                                         << "D0=7 D1=4 D2=99"
                                         << "D2=3 D3=5 | 0/0";
        // The one 32-bit quotient that does not fit is the division's error, also when
        // both operands are constants.
        QTest::newRow("dint-min-by-minus-one") << "da := db / dc; y := 5;"
                                               << "D10:d=99 D12:d=-2147483648 D14:d=-1"
                                               << "D10:d=99 D3=5 | 0/6706";
        QTest::newRow("dint-min-by-minus-one-constants") << "da := -2147483648 / -1; y := 5;"
                                                         << "D10:d=99"
                                                         << "D10:d=99 D3=5 | 0/6706";
    }
    void divisionByZero()
    {
        QFETCH(QString, source);
        QFETCH(QString, presets);
        QFETCH(QString, expected);
        const stsim::Outcome out =
            stsim::compileAndRun(stsim::standardLabels(), source, 1, presets);
        QVERIFY2(out.compiled, qPrintable(out.diagnostics.join('\n') + '\n' + out.log));
        const QString devices = expected.section(QLatin1String(" | "), 0, 0);
        QCOMPARE(stsim::readDevices(devices) + " | " + out.errorCodes, expected);
    }

    // A function calling itself runs, nested, up to a bound; past it the call is refused
    // with operation error 6702 instead of exhausting the stack.
    void recursionIsBounded_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("depth 4") << 3 << QStringLiteral("D2=3 | 0/0");
        // The refused 17th call ends that level only; the 16 levels above go on after
        // their calls, the inner 15 of them adding their 1.
        QTest::newRow("depth 40") << 39 << QStringLiteral("D2=15 | 0/6702");
    }
    void recursionIsBounded()
    {
        QFETCH(int, n);
        QFETCH(QString, expected);
        stsim::Project project(stsim::standardLabels(), QStringLiteral("x := REC(a);"));
        project.addFunction(
            QStringLiteral("REC"), QStringLiteral("VAR_INPUT/n:WORD@D7100 RESULT/r:WORD@D7101"),
            QStringLiteral("IF n > 0 THEN r := REC(n - 1) + 1; ELSE r := 0; END_IF;"));
        const stsim::Outcome out = project.compileAndLink();
        QVERIFY2(out.compiled, qPrintable(out.diagnostics.join('\n') + '\n' + out.log));
        simtest::resetSimulator();
        stsim::applyPresets(QStringLiteral("D0=%1").arg(n));
        QString codes;
        stsim::Project::run(out.listing, 1, &codes);
        // readDevices names the device; the value after "=" is the one read.
        QCOMPARE(stsim::readDevices(QStringLiteral("D2=0")) + " | " + codes, expected);
    }

    // Loops and CASE statements whose jumps must land past the statement, and 32-bit
    // counters (C200 and above) read and written as DWORD values.
    void flowAndCounters_data()
    {
        QTest::addColumn<QString>("labels");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("presets");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, const char *labels, const char *source,
                            const char *presets, const char *expected) {
            QTest::newRow(name) << QString::fromLatin1(labels) << QString::fromLatin1(source)
                                << QString::fromLatin1(presets) << QString::fromLatin1(expected);
        };
        // EXIT leaves a REPEAT before its condition holds; back at the head the loop
        // would go on to x = 5.
        row("exit-repeat", "",
            "x := 0; REPEAT x := x + 1; IF x = 2 THEN EXIT; END_IF; UNTIL x >= 5 END_REPEAT; "
            "y := 7;",
            "", "D2=2 D3=7");
        row("exit-repeat-inner-only", "",
            "FOR i := 0 TO 2 DO k := 0; REPEAT k := k + 1; IF k = 2 THEN EXIT; END_IF; "
            "UNTIL k >= 5 END_REPEAT; x := x + k; END_FOR;",
            "", "D2=6 D4=3");
        row("exit-repeat-from-case", "",
            "REPEAT x := x + 1; CASE x OF 3: EXIT; END_CASE; UNTIL x >= 9 END_REPEAT; y := 1;", "",
            "D2=3 D3=1");
        // A CASE without ELSE whose selector matches nothing runs none of its elements
        // and goes on after END_CASE, also with another CASE after it.
        row("case-no-else-none", "", "CASE a OF 1: x := 10; 2: x := 20; END_CASE; y := 5;", "D0=3",
            "D2=0 D3=5");
        row("case-no-else-single", "", "CASE a OF 1: x := 10; END_CASE; y := 5;", "D0=4",
            "D2=0 D3=5");
        row("case-no-else-then-case", "",
            "CASE a OF 1: x := 10; 2: x := 20; END_CASE; CASE b OF 1: y := 1; 2: y := 2; "
            "END_CASE; p := 3;",
            "D0=7 D1=2", "D2=0 D3=2 D5=3");
        row("case-no-else-in-loop", "",
            "FOR i := 0 TO 3 DO CASE i OF 1: x := x + 10; 2: x := x + 20; END_CASE; END_FOR;", "",
            "D2=30 D4=4");
        // C200 is the first 32-bit counter: its value is a DWORD, and counters next to it
        // are one number, not two, apart.
        row("counter-200-read", "cc:DWORD@C200", "da := cc + 1; db := cc;", "32CV200:d=70000",
            "D10:d=70001 D12:d=70000");
        row("counter-200-write", "cc:DWORD@C200", "cc := 70000 + da;", "D10:d=5",
            "32CV200:d=70005");
        row("counter-array-from-200", "carr:DWORD[3]@C200",
            "carr[1] := 70000; carr[2] := -2; da := carr[1];", "",
            "32CV201:d=70000 32CV202:d=-2 D10:d=70000");
    }
    void flowAndCounters()
    {
        QFETCH(QString, labels);
        QFETCH(QString, source);
        QFETCH(QString, presets);
        QFETCH(QString, expected);
        const stsim::Outcome out = stsim::compileAndRun(
            stsim::standardLabels() + QLatin1Char(' ') + labels, source, 1, presets);
        QVERIFY2(out.compiled, qPrintable(out.diagnostics.join('\n') + '\n' + out.log));
        QVERIFY2(out.diagnostics.isEmpty(), qPrintable(out.diagnostics.join('\n')));
        const QString actual = stsim::readDevices(expected) + " | " + out.errorCodes;
        if (actual != expected + " | 0/0")
            qInfo("%s", qPrintable(out.listing.join('\n')));
        QCOMPARE(actual, expected + " | 0/0");
    }
};
TV_TEST_CLASS(TestStValues)

#include "tst_stvalues.moc"
