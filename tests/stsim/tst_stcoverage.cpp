// What the compiler writes for the simulator: every mnemonic it emits has a handler (or is
// program flow the interpreter runs itself), and listings keep the shapes that the
// controller relies on.
#include "simregistry.h"
#include "simtest.h"
#include "stsimharness.h"
#include "testregistry.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Every path of the code generators: each operator on each type, the conditions that
// statements build (CASE ranges, FOR with a variable step on each type), moves of
// elements, arrays and structures, indexed operands, calls, blocks and conversions.
const char kWalk[] = R"(
x := a + b; x := a - b; x := a * b; x := a / b; x := a MOD b; x := a ** b; x := -a;
da := db + dc; da := db - dc; da := db * dc; da := db / dc; da := db MOD dc; da := db ** dc; da := -db;
r := m + n; r := m - n; r := m * n; r := m / n; r := m ** n; r := -m; r := 3;
c := a = b; c := a <> b; c := a < b; c := a <= b; c := a > b; c := a >= b;
c := db = dc; c := db <> dc; c := db < dc; c := db <= dc; c := db > dc; c := db >= dc;
c := m = n; c := m <> n; c := m < n; c := m <= n; c := m > n; c := m >= n;
c := f0 = f1; c := f0 <> f1; c := f0 < f1; c := f0 <= f1; c := f0 > f1; c := f0 >= f1;
c := f0 AND f1; c := f0 OR f1; c := f0 XOR f1; c := NOT f0; c := TRUE;
CASE a OF 1..3: x := 1; 5: x := 2; ELSE x := 3; END_CASE;
CASE db OF 1..3: x := 1; END_CASE;
CASE a OF 1, 3..5: x := 2; END_CASE;
FOR i := 0 TO 5 BY b DO x := 1; END_FOR;
FOR da := 0 TO 5 BY db DO x := 1; END_FOR;
FOR r := 0.0 TO 5.0 BY m DO x := 1; END_FOR;
WHILE c DO c := FALSE; END_WHILE;
REPEAT x := 1; IF x = 1 THEN EXIT; END_IF; UNTIL TRUE END_REPEAT;
arr[i] := a; darr[i] := da; rarr[i] := r; flags[i] := c; x := arr[i] + arr[i + 1];
arr2 := arr; sarr2 := sarr; s2 := s; s.spd := da; sarr[i].pos := a;
x := SQ(a); da := DSQ(db); r := HALF(m); x := SIGN3(a); x := SUMTO(a); x := POLY(a);
ctr(en := c); fl(a := a, b := b); hd(v := a);
x := BOOL_TO_WORD(c); da := BOOL_TO_DWORD(c); c := WORD_TO_BOOL(a); da := WORD_TO_DWORD(a);
da := WORD_TO_DWORD2(a); r := WORD_TO_REAL(a); c := DWORD_TO_BOOL(da); x := DWORD_TO_WORD(da);
r := DWORD_TO_REAL(da); x := REAL_TO_WORD(r); da := REAL_TO_DWORD(r);
dwb := dwa; rb := ra; sb := sa; flags2 := flags; x := a MOD 0;
x := MIX3(1, MIX3(2, 3, 4), 5); mb(a := 1, b := MIX3(2, 3, 4), c := a);
IF a > 0 THEN RETURN; END_IF;
x := 1;
)";

const char kWalkLabels[] = " arr2:WORD[8]@D140 sarr:Axis[2]@M400,D400 sarr2:Axis[2]@M410,D410 "
                           "cc:DWORD@C210 flags2:BOOL[8]@M110";

// One operand of an instruction as its definition gives it: the devices it accepts and
// whether it is written.
struct OperandRule
{
    QString name;
    QStringList devices;
    bool output = false;
};
using Catalogue = QHash<QString, QList<OperandRule>>;

// The operand specifications of the controller's instruction catalogue (the 23-column
// layout names each operand and marks it "<" read or ">" written).
Catalogue readCatalogue(const QString &folder)
{
    Catalogue catalogue;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.wb")}, QDir::Files)) {
        QFile f(QDir(folder).filePath(name));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            QStringList cells = line.split(QLatin1Char('\t'));
            if (!cells.isEmpty() && cells.first().startsWith(QLatin1Char('{')))
                cells.removeFirst(); // a model filter
            bool isCount = false;
            const int count = cells.size() > 22 ? cells.at(22).toInt(&isCount) : 0;
            if (!isCount || cells.size() < 23 + count || cells.at(7).isEmpty() ||
                cells.at(7).at(0).isDigit())
                continue;
            QList<OperandRule> rules;
            for (int i = 0; i < count; ++i) {
                const QString spec = cells.at(23 + i);
                const int pin = std::max(spec.lastIndexOf(QLatin1Char('<')),
                                         spec.lastIndexOf(QLatin1Char('>')));
                OperandRule rule;
                rule.devices = spec.section(QLatin1Char('|'), 1)
                                   .section(QLatin1Char('$'), 0, 0)
                                   .split(QLatin1Char('/'), Qt::SkipEmptyParts);
                if (pin >= 0) {
                    rule.output = spec.at(pin) == QLatin1Char('>');
                    rule.name = spec.mid(pin + 1).toUpper();
                }
                rules << rule;
            }
            catalogue.insert(cells.at(7), rules);
        }
    }
    return catalogue;
}

// The compiler's table of the instructions and functions it calls: operand names and types.
Catalogue readFunctionTable(const QString &path)
{
    Catalogue table;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return table;
    QXmlStreamReader xml(&f);
    QString function;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("function")) {
            function = xml.attributes().value(QLatin1String("name")).toString();
            table.insert(function, {});
        } else if (xml.name() == QLatin1String("param") && !function.isEmpty()) {
            OperandRule rule;
            rule.name = xml.attributes().value(QLatin1String("name")).toString().toUpper();
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const bool constant =
                xml.attributes().value(QLatin1String("isConst")) == QLatin1String("1");
            rule.output = rule.name == QLatin1String("D");
            if (type == QLatin1String("BOOL"))
                rule.devices = QStringList{"M"};
            else if (constant)
                rule.devices = QStringList{"K", "H"};
            else
                rule.devices = QStringList{"D", "K", "H", "E"};
            table[function] << rule;
        }
    }
    return table;
}

// What an operand text is: "K" a constant, "P" a label, "bit", "word", "T" or "C".
QString operandClass(const QString &text)
{
    static const QRegularExpression device(QStringLiteral("^([A-Z]+)\\d"));
    if (QRegularExpression(QStringLiteral("^K\\d+[XYMS]\\d")).match(text).hasMatch())
        return QStringLiteral("word"); // a digit group
    const QString letters = device.match(text).captured(1);
    if (text.startsWith(QLatin1Char('K')) || text.startsWith(QLatin1Char('H')) ||
        text.startsWith(QLatin1Char('E')))
        return QStringLiteral("K");
    if (letters == QLatin1String("P"))
        return letters;
    if (letters == QLatin1String("T") || letters == QLatin1String("C"))
        return letters;
    // The compiler's temporaries live in B (bits) and W (words).
    static const QStringList bits{"X", "Y", "M", "S", "SM", "B"};
    return bits.contains(letters) ? QStringLiteral("bit") : QStringLiteral("word");
}

// Why the operand does not fit the rule; empty when it does.
QString misfit(const QString &operand, const OperandRule &rule)
{
    static const QStringList constants{"K", "H", "E"};
    static const QStringList bits{"X", "Y", "M", "S", "SM"};
    static const QStringList words{"D", "SD", "R", "V", "Z"};
    const auto accepts = [&rule](const QStringList &kinds) {
        for (const QString &k : kinds)
            if (rule.devices.contains(k))
                return true;
        return false;
    };
    const QString kind = operandClass(operand);
    if (kind == QLatin1String("P"))
        return QString();
    if (kind == QLatin1String("K"))
        return rule.output || !accepts(constants)
                   ? QStringLiteral("a constant where %1 takes none").arg(rule.name)
                   : QString();
    if (kind == QLatin1String("T") || kind == QLatin1String("C")) // a contact or a value
        return accepts({kind}) || accepts(words) || accepts(bits)
                   ? QString()
                   : QStringLiteral("%1 takes no %2").arg(rule.name, kind);
    if (kind == QLatin1String("bit"))
        return accepts(bits) ? QString()
                             : QStringLiteral("a bit where %1 takes none").arg(rule.name);
    return accepts(words) || accepts({"T", "C"})
               ? QString()
               : QStringLiteral("a word where %1 takes none").arg(rule.name);
}

QStringList mnemonicsOf(const QStringList &listing)
{
    QStringList out;
    for (const QString &line : listing) {
        const QString m = line.simplified().section(QLatin1Char(' '), 0, 0);
        if (!m.isEmpty() && !m.startsWith(QLatin1String("//")) && !out.contains(m))
            out << m;
    }
    return out;
}

// Index of the first line matching re from `from` on; -1 when none.
int find(const QStringList &listing, const QString &pattern, int from = 0)
{
    const QRegularExpression re(pattern);
    for (int i = from; i < listing.size(); ++i) {
        if (re.match(listing.at(i).simplified()).hasMatch())
            return i;
    }
    return -1;
}

} // namespace

class TestStListings : public QObject
{
    Q_OBJECT
    std::unique_ptr<simtest::ModelScope> m_model;

private slots:
    void initTestCase()
    {
        m_model = std::make_unique<simtest::ModelScope>();
        registerAllInstructionHandlers();
    }
    void cleanupTestCase() { m_model.reset(); }

    // The registry ignores a mnemonic it does not know, so a missing handler would
    // silently compute nothing.
    void emittedMnemonicsHaveHandlers()
    {
        stsim::Project project(stsim::standardLabels() + QLatin1String(kWalkLabels),
                               QString::fromLatin1(kWalk));
        const stsim::Outcome out = project.compileAndLink();
        QVERIFY2(out.compiled, qPrintable(out.diagnostics.join('\n') + '\n' + out.log));
        QVERIFY2(out.diagnostics.isEmpty(), qPrintable(out.diagnostics.join('\n')));
        const QSet<QString> flow{"LBL", "CJ", "CJP", "CALL", "CALLP", "FEND", "SRET", "END"};
        const QStringList walked = mnemonicsOf(out.listing);
        QStringList missing;
        for (const QString &m : walked) {
            if (!flow.contains(m) && !isInstructionRegistered(m))
                missing << m;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(' ')));
        // The walk reaches every family of emitted code, so it can fail.
        for (const char *m :
             {"XMOV",  "BMOV",  "MOV",   "DMOV",  "DEMOV", "POWER", "DPOWER", "DEPOWER", "MUL",
              "DMUL",  "DEMUL", "DIV",   "DDIV",  "DEDIV", "SUB",   "DSUB",   "DESUB",   "LD<>",
              "LDD<=", "LDE>=", "ANDD>", "ANDE<", "OR>",   "ORD>",  "ORB",    "ANB",     "XMOV",
              "RST",   "FLT",   "DFLT",  "INT",   "DINT",  "LDI",   "ANI",    "OUT"})
            QVERIFY2(walked.contains(QLatin1String(m)), m);
    }

    // Every line the generators write gives each operand the place the instruction's
    // definition gives it: as many operands, constants only where they are read and
    // accepted, bits where bits go, and the compiler's own table naming them in the
    // catalogue's order.
    void emittedOperandsFollowTheCatalogue()
    {
        const Catalogue catalogue = readCatalogue(QStringLiteral(TV_CATALOGUE_DIR));
        const Catalogue table = readFunctionTable(QStringLiteral(TVCC_TABLE_PATH));
        QVERIFY(catalogue.size() > 500);
        QCOMPARE(catalogue.value("BMOV").size(), 3);
        QVERIFY(table.contains("XMOV"));
        stsim::Project project(stsim::standardLabels() + QLatin1String(kWalkLabels),
                               QString::fromLatin1(kWalk));
        const stsim::Outcome out = project.compileAndLink();
        QVERIFY2(out.compiled, qPrintable(out.diagnostics.join('\n') + '\n' + out.log));
        QStringList problems;
        QSet<QString> checked;
        for (const QString &line : out.listing) {
            const QStringList tokens = line.simplified().split(QLatin1Char(' '));
            const QString mnemonic = tokens.first();
            if (mnemonic.startsWith(QLatin1String("//")))
                continue;
            const bool inCatalogue = catalogue.contains(mnemonic);
            if (!inCatalogue && !table.contains(mnemonic)) {
                problems << line + QStringLiteral(": no definition");
                continue;
            }
            const QList<OperandRule> rules =
                inCatalogue ? catalogue.value(mnemonic) : table.value(mnemonic);
            // OUT's set value belongs to timer and counter coils only.
            const bool bitCoil = mnemonic == QLatin1String("OUT") && tokens.size() == 2;
            if (rules.size() != tokens.size() - 1 && !bitCoil) {
                problems << line + QStringLiteral(": %1 operands defined").arg(rules.size());
                continue;
            }
            for (int i = 0; i < tokens.size() - 1; ++i) {
                const QString why = misfit(tokens.at(i + 1), rules.at(i));
                if (!why.isEmpty())
                    problems << line + QStringLiteral(": ") + why;
            }
            // The compiler's table names the operands as the catalogue does where the
            // catalogue names them (box instructions).
            if (inCatalogue && table.contains(mnemonic) && !checked.contains(mnemonic)) {
                QStringList names, tableNames;
                for (const OperandRule &r : rules)
                    names << r.name;
                names.removeAll(QString());
                for (const OperandRule &r : table.value(mnemonic))
                    tableNames << r.name;
                if (names.size() == rules.size() && names != tableNames)
                    problems << mnemonic + QStringLiteral(
                                               ": the compiler's table names %1, the catalogue %2")
                                               .arg(tableNames.join(','), names.join(','));
            }
            checked.insert(mnemonic);
        }
        problems.removeDuplicates();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        for (const char *m : {"BMOV", "XMOV", "MOV", "DMOV", "DEMOV", "ADD", "DSUB", "DEDIV",
                              "POWER", "LD<>", "CALL", "OUT"})
            QVERIFY2(checked.contains(QLatin1String(m)), m);
    }

    // What stays refused: operations with no instruction that computes them.
    void refused_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("diagnostic");
        QTest::newRow("real-mod") << QStringLiteral("r := m MOD n;")
                                  << QStringLiteral(
                                         "20001 arithmetic operator 'MOD' types are inconsistent");
        QTest::newRow("word-plus-dword")
            << QStringLiteral("x := a + da;")
            << QStringLiteral("20001 arithmetic operator '+' types are inconsistent");
        QTest::newRow("real-constant-into-int")
            << QStringLiteral("x := a + 1.5;")
            << QStringLiteral("20001 arithmetic operator '+' types are inconsistent");
        QTest::newRow("negated-bool")
            << QStringLiteral("c := -f0;")
            << QStringLiteral("20001 arithmetic operator '-' types are inconsistent");
        QTest::newRow("unknown") << QStringLiteral("x := nosuch;")
                                 << QStringLiteral("21204 symobl 'NOSUCH' not found");
        QTest::newRow("signed-unknown")
            << QStringLiteral("x := -nosuch;") << QStringLiteral("21205 '-nosuch' undefined");
        // An element whose offset leaves every device area has no address: the element
        // of a structure array is not written as element 0 in its place.
        QTest::newRow("array-element-beyond-area")
            << QStringLiteral("arr[70000] := 5;")
            << QStringLiteral("21300 'D100' not a built-in type");
        QTest::newRow("struct-element-beyond-area")
            << QStringLiteral("sa[30000].pos := 5; x := 1;")
            << QStringLiteral("21300 'D220' not a built-in type");
        QTest::newRow("struct-bool-element-beyond-area")
            << QStringLiteral("sa[70000].on := TRUE;")
            << QStringLiteral("21300 'M220' not a built-in type");
    }
    void refused()
    {
        QFETCH(QString, source);
        QFETCH(QString, diagnostic);
        stsim::Project project(stsim::standardLabels(), source);
        const stsim::Outcome out = project.compileAndLink();
        QVERIFY(!out.compiled);
        QCOMPARE(out.diagnostics.join(QLatin1String(" | ")), diagnostic);
    }

    // A literal beyond the width it is used at is an error at the literal, not a value
    // cut to the width.
    void refusedConstants_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("diagnostic");
        QTest::newRow("word-target") << "x := 70000;"
                                     << "21210 1:5 constant '70000' out of range of WORD";
        QTest::newRow("word-operand") << "x := a + 40000;"
                                      << "21210 1:9 constant '40000' out of range of WORD";
        QTest::newRow("word-comparison") << "c := a > 1 + 70000;"
                                         << "21210 1:13 constant '70000' out of range of WORD";
        QTest::newRow("word-loop-bound") << "FOR i := 0 TO 40000 DO x := 1; END_FOR;"
                                         << "21210 1:14 constant '40000' out of range of WORD";
        QTest::newRow("folded-into-word") << "x := 70000 - 69999;"
                                          << "21210 1:5 constant '70000' out of range of WORD";
        QTest::newRow("no-word-value") << "x := 7 / (256 * 256);"
                                       << "21210 1:0 constant expression has no WORD value";
        QTest::newRow("dword-literal") << "da := 3000000000;"
                                       << "21210 1:6 constant '3000000000' out of range of DWORD";
    }
    void refusedConstants()
    {
        QFETCH(QString, source);
        QFETCH(QString, diagnostic);
        stsim::Project project(stsim::standardLabels(), source);
        const stsim::Outcome out = project.compileAndLink();
        QVERIFY(!out.compiled);
        QCOMPARE(out.diagnostics.size(), 1);
        QCOMPARE(out.diagnostics.first().section(' ', 0, 0) + ' ' + out.positions.first() + ' ' +
                     out.diagnostics.first().section(' ', 1),
                 diagnostic);
    }

    void listingShapes_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("checks");
        // EXIT inside REPEAT leaves the loop: its jump goes to a label after the back jump.
        QTest::newRow("exit-in-repeat")
            << QStringLiteral("x := 0; REPEAT x := x + 1; IF x = 3 THEN EXIT; END_IF; UNTIL x > 10 "
                              "END_REPEAT; y := 1;")
            << QStringList{"exit-after-loop"};
        // A 32-bit counter as the first operand keeps the move to the target.
        QTest::newRow("counter-32") << QStringLiteral("da := cc + 1;")
                                    << QStringList{"^DADD C210 K1 (W\\d+)$", "^DMOV W\\d+ D10$"};
        // An indexed target from an operator keeps its index register.
        QTest::newRow("indexed-target")
            << QStringLiteral("arr[i] := i * i;")
            << QStringList{"^MUL D4 D4 W\\d+$", "^MOV D4 Z0$", "^MOV W\\d+ D100Z0$"};
        // A REAL target takes an integer constant as the REAL constant.
        QTest::newRow("real-constant")
            << QStringLiteral("r := 3;") << QStringList{"^DEMOV E3 D20$"};
        // Conversions write constants, not pool names.
        QTest::newRow("conversion-constants")
            << QStringLiteral("da := WORD_TO_DWORD(a); x := BOOL_TO_WORD(c);")
            << QStringList{"^LD< D10 K0$", "^MOV K-1 D11$", "^MOV K1 D2$", "^MOV K0 D2$"};
    }
    void listingShapes()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, checks);
        stsim::Project project(stsim::standardLabels() + QLatin1String(kWalkLabels), source);
        const stsim::Outcome out = project.compileAndLink();
        QVERIFY2(out.compiled, qPrintable(out.diagnostics.join('\n') + '\n' + out.log));
        const QString text = out.listing.join('\n');
        if (checks == QStringList{"exit-after-loop"}) {
            // The loop: LBL H ... LDI c, CJ H (the last jump to H); the EXIT jump is the
            // one jump inside whose label follows that back jump.
            const int head = find(out.listing, "^LBL P\\d+$");
            QVERIFY(head >= 0);
            const QString h = out.listing.at(head).simplified().section(' ', 1);
            int back = -1;
            for (int at = head; (at = find(out.listing, "^CJ " + h + "$", at + 1)) >= 0;)
                back = at;
            QVERIFY2(back > head, qPrintable(text));
            QStringList exits;
            for (int i = head + 1; i < back; ++i) {
                const QString l = out.listing.at(i).simplified();
                if (l.startsWith("CJ ") &&
                    find(out.listing, "^LBL " + l.section(' ', 1) + "$") > back)
                    exits << l;
            }
            // The IF's own skip lands inside the loop; the EXIT jump lands after it.
            QVERIFY2(exits.size() == 1, qPrintable(text));
            return;
        }
        int from = 0;
        for (const QString &pattern : checks) {
            const int at = find(out.listing, pattern, from);
            QVERIFY2(at >= 0, qPrintable(pattern + " in\n" + text));
            from = at + 1;
        }
    }

    // The controller keeps a 32-bit counter's sum in a temporary and moves it on: from
    // C200, the first 32-bit counter, to C255; a 16-bit counter writes its target at once.
    void counterResultsMoveOn_data()
    {
        QTest::addColumn<QString>("labels");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("checks");
        QTest::newRow("C200") << " cc:DWORD@C200" << QStringLiteral("da := cc + 1;")
                              << QStringList{"^DADD C200 K1 (W\\d+)$", "^DMOV W\\d+ D10$"};
        QTest::newRow("C255") << " cc:DWORD@C255" << QStringLiteral("da := cc - db;")
                              << QStringList{"^DSUB C255 D12 (W\\d+)$", "^DMOV W\\d+ D10$"};
        QTest::newRow("C199 16-bit")
            << " cw:WORD@C199" << QStringLiteral("x := cw + 1;") << QStringList{"^ADD C199 K1 D2$"};
    }
    void counterResultsMoveOn()
    {
        QFETCH(QString, labels);
        QFETCH(QString, source);
        QFETCH(QStringList, checks);
        stsim::Project project(stsim::standardLabels() + labels, source);
        const stsim::Outcome out = project.compileAndLink();
        QVERIFY2(out.compiled, qPrintable(out.diagnostics.join('\n') + '\n' + out.log));
        const QString text = out.listing.join('\n');
        int from = 0;
        for (const QString &pattern : checks) {
            const int at = find(out.listing, pattern, from);
            QVERIFY2(at >= 0, qPrintable(pattern + " in\n" + text));
            from = at + 1;
        }
    }
};
TV_TEST_CLASS(TestStListings)

#include "tst_stcoverage.moc"
