// The ST and PIL generators end to end: fixture projects compiled through the
// C interface and compared file by file with listings written by hand.
#include "driver.h"
#include "generators.h"
#include "tvcc.h"
#include "testregistry.h"
#include "tvcctestutil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <iterator>

using tvcctest::CoutCapture;

namespace {

// A file that can't be opened reads as <missing>, not as empty, so an absent listing can't pass
// for an empty one when contents are compared.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Just the plain files of the folder are copied; subfolders such as expected/ stay behind.
// QFile::copy refuses to overwrite, so the target must not hold files of the same name, which
// fixture() ensures by clearing it first.
bool copyFixtureFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
            return false;
    }
    return true;
}

// Description shared by the tests that write their own project, built so that faulty sources have
// something to hit: noaddr has no address, Ghost gets no source file, Put has no RESULT, and Rec
// holds a Rec. The listings expected below depend on its addresses, for example flag at M0 and
// flag2 at M1. selfExpandingBlockRefusedAtOnce() replaces the label line of Rec by exact text, so
// that line can't be reworded alone.
const char* const kDiagnosticsProject = R"(<StructProject>
  <ProgramList>
    <Program Name="Main"><LabelList>
      <Label Name="count" Class="VAR" Type="WORD" Addr="D0"/>
      <Label Name="flag" Class="VAR" Type="BOOL" Addr="M0"/>
      <Label Name="flag2" Class="VAR" Type="BOOL" Addr="M1"/>
      <Label Name="ok" Class="VAR" Type="BOOL" Addr="M2"/>
      <Label Name="noaddr" Class="VAR" Type="WORD"/>
      <Label Name="t1" Class="VAR" Type="Blk" TypeClass="F" Addr="M100,D100"/>
      <Label Name="r1" Class="VAR" Type="Rec" TypeClass="F" Addr="M200,D200"/>
    </LabelList></Program>
    <Program Name="Ghost"/>
    <Program Name="P" Lang="PIL"><LabelList>
      <Label Name="t2" Class="VAR" Type="Blk" TypeClass="F" Addr="M120,D120"/>
    </LabelList></Program>
  </ProgramList>
  <FunctionList><Function Name="Add3"><LabelList>
    <Label Name="a" Class="VAR_INPUT" Type="WORD" Addr="D400"/>
    <Label Name="b" Class="VAR_INPUT" Type="WORD" Addr="D401"/>
    <Label Name="r" Class="RESULT" Type="WORD" Addr="D402"/>
  </LabelList></Function>
  <Function Name="Put"><LabelList><Label Name="v" Class="VAR_INPUT" Type="WORD" Addr="D410"/></LabelList></Function>
  </FunctionList>
  <FBList>
    <FB Name="Blk"><LabelList><Label Name="x" Class="VAR_INPUT" Type="BOOL" Off="0"/></LabelList></FB>
    <FB Name="Rec"><LabelList><Label Name="inner" Class="VAR" Type="Rec" TypeClass="F" Off="0,0"/></LabelList></FB>
  </FBList>
</StructProject>)";

// Sources for random and cut-off compiles: pieces of both languages.
const char* const kStPieces[] = {
    "count", ":=",      "1",     ";",         "IF",     "THEN",  "ELSE",       "END_IF",   "(",      ")",      "+",
    "-",     "*",       "/",     "MOD",       "AND",    "OR",    "NOT",        "flag",     "t1",     "Add3",   ",",
    "[",     "]",       ".",     "CASE",      "OF",     ":",     "..",         "END_CASE", "FOR",    "TO",     "BY",
    "DO",    "END_FOR", "WHILE", "END_WHILE", "REPEAT", "UNTIL", "END_REPEAT", "EXIT",     "RETURN", "r1",     "x",
    "=",     "<",       ">=",    "TRUE",      "-3",     "2.5",   "\"s\"",      "(*c*)",    "\n",     "nosuch", "**"};
// These pieces are joined without a separator, so blanks, tabs and line breaks are pieces of their
// own. The ST pieces get a blank after each one instead.
const char* const kPilPieces[] = {
    "LD", "OUT", "X0", "Y0", "D0", "K-5", "E1.5", " ",  "\t", "\r\n", "\n",   "FUN_CALL", "FB_CALL", "Add3", "t1",  "(",
    ")",  ",",   ":=", "[",  "]",  ".",   "MOV",  "D1", "=",  "<",    "TRUE", "\"s\"",    "nosuch",  "//c",  "FEND"};

}  // namespace

// The library is set up once in initTestCase() and shared by the tests, each of which builds its
// project in its own subfolder of dir_, so that sources and out/ files of one test don't reach
// another. A usual test writes StructProject.xml and the sources, compiles, and then compares the
// return value, the drained diagnostics or the files in out/. The .moc include has to follow the
// class because Q_OBJECT stands in a .cpp file.
class TestGenerators : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;

    QString fixture(const QString& name)
    {
        const QString target = dir_.filePath(name);
        QDir(target).removeRecursively();
        if (!copyFixtureFolder(QStringLiteral(TVCC_DATA_DIR) + "/" + name, target))
            return QString();
        return target;
    }

    // Every file of expected/ must equal the file of the same name in out/.
    void compareOutputs(const QString& fixtureName, const QString& project)
    {
        const QDir expected(QStringLiteral(TVCC_DATA_DIR) + "/" + fixtureName + "/expected");
        const QDir out(project + "/out");
        const QStringList produced = out.entryList(QDir::Files, QDir::Name);
        QStringList wanted = expected.entryList(QDir::Files, QDir::Name);
        // Names are compared before contents, both lists sorted by name, so a file too many in
        // out/ fails just like one too few.
        QCOMPARE(produced, wanted);
        for (const QString& name : wanted) {
            const QByteArray actual = readFile(out.filePath(name));
            const QByteArray want = readFile(expected.filePath(name));
            // This has to come before the check, because QVERIFY2 returns from the method on
            // failure. The path is relative to the working directory.
            if (actual != want) {
                // The produced file next to the test, for a look at the difference.
                QDir().mkpath("generator-actual/" + fixtureName);
                QFile f("generator-actual/" + fixtureName + "/" + name);
                if (f.open(QIODevice::WriteOnly))
                    f.write(actual);
            }
            QVERIFY2(actual == want, qPrintable(name + ":\n" + QString::fromUtf8(actual)));
        }
    }

private slots:
    // Qt Test runs this before the other slots and skips them if it fails, so the tests can count
    // on registered generators and an initialised library.
    void initTestCase()
    {
        registerBuiltInGenerators();
        QCOMPARE(tvccInit(TVCC_TABLE_PATH, qPrintable(dir_.path())), 0);
    }
    void cleanupTestCase()
    {
        tvccDeinit();
        tvccClean(nullptr);
    }

    // Each expected text is code, line:column and message, with lines counted from 1 and columns
    // from 0. In "count := 1" the 1 stands at column 9, hence 1:9 for the missing semicolon, which
    // is reported at the last token. Since diagnostics() compares the whole list, a row also
    // proves that no follow-up error is reported.
    void diagnostics_data()
    {
        QTest::addColumn<QString>("pou");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("expected");
        // A null source gives a null QString, which diagnostics() takes as a sign to write no
        // source file. An empty string would instead produce an empty file.
        auto row = [](const char* name, const char* pou, const char* source, QStringList expected) {
            QTest::newRow(name) << QString(pou) << QString(source) << expected;
        };
        row("21102 statement without ;", "Main", "count := 1", {"21102 1:9 expectat ';'"});
        row("21103 = for :=", "Main", "count = 1;", {"21103 1:6 Grammar missing, expectat ':'"});
        row("21104 no target", "Main", ":= 1;", {"21104 1:0 Assignment statement missing left value"});
        row("21105 no value", "Main", "count := ;", {"21105 1:6 Assignment statement missing right value"});
        row("21201 lone ;", "Main", "count := 1;;", {"21201 1:11 invalid ';'"});
        // The name is folded to upper case in this message, so nosuch appears as NOSUCH; the
        // signed case after it keeps the spelling of the source.
        row("21204 undeclared", "Main", "IF nosuch THEN count := 1; END_IF;", {"21204 1:3 symobl 'NOSUCH' not found"});
        row("21205 signed unknown name", "Main", "IF -nosuch THEN count := 1; END_IF;",
            {"21205 1:3 '-nosuch' undefined"});
        // A sign before a variable negates it; a BOOL has no negation.
        row("20001 negated BOOL", "Main", "IF -flag THEN count := 1; END_IF;",
            {"20001 1:3 arithmetic operator '-' types are inconsistent"});
        row("21206 undefined callee", "Main", "count := 1;\n  nosuch(1);", {"21206 2:2 function 'NOSUCH' undefined."});
        row("21208 no value", "Main", "count := t1();", {"21208 1:9 function 'T1' has no return value ."});
        // Too few arguments are reported at the first one, column 14; with none given, as in the
        // next row, the position is the closing parenthesis at 15.
        row("20104 argument count", "Main", "count := Add3(1);", {"20104 1:14 parameter number error"});
        row("20104 empty parentheses", "Main", "count := Add3( );", {"20104 1:15 parameter number error"});
        row("20000 argument type", "Main", "count := Add3(1, flag);", {"20000 1:17 type error"});
        row("20001 operand types", "Main", "count := count + flag;",
            {"20001 1:9 arithmetic operator '+' types are inconsistent"});
        row("20001 logic", "Main", "ok := flag AND count;", {"20001 1:6 logic operator 'AND' type must be 'BOOL'"});
        row("unreadable source", "Ghost", nullptr, {"21110 0:0 source file 'Ghost.st' cannot be read"});
        row("block expanding itself", "Main", "r1();", {"21209 1:0 function block 'Rec' expands itself"});
        row("PIL FUN_CALL of no function", "P", "FUN_CALL nosuch(D0)\r\n", {"21206 1:9 function 'NOSUCH' undefined."});
        // MOV is an entry of the instruction table, but FUN_CALL looks for functions of the
        // project, so being in the table isn't enough.
        row("PIL FUN_CALL of a table entry", "P", "FUN_CALL MOV(D0,D1)\r\n", {"21206 1:9 function 'MOV' undefined."});
        // Add3 has two inputs and a RESULT, so it takes up to three arguments here. With four, the
        // error is placed at D2, column 20, the first one past the inputs.
        row("PIL argument count", "P", "FUN_CALL Add3(D0,D1,D2,D3)\r\n", {"20104 1:20 parameter num error"});
        // Without RESULT there is no place for a last argument to take the value from.
        row("PIL FUN_CALL without RESULT", "P", "FUN_CALL Put(D0,D1)\r\n", {"20104 1:16 parameter num error"});
        row("PIL inputs left unset", "P", "FUN_CALL Add3()\r\n", {"20104 1:14 parameter num error"});
        row("PIL argument type", "P", "FUN_CALL Add3(D0,M0)\r\n", {"20000 1:17 type error"});
        // A source the recovery had to repair (a token dropped or assumed) is not what was
        // written: it does not compile, also where nothing else objects.
        row("PIL missing )", "P", "FUN_CALL Add3(D0,D1\r\nLD X0\r\n", {"21100 1:19 missing ')' at '\\r\\n'"});
        // Column 23 is the second parenthesis; the one at 22 closes the call. The list in the
        // message holds real tab and line break characters, while the row above expects a
        // backslash form in its quoted token.
        row("PIL extra )", "P", "FUN_CALL Add3(D0,D1,D2))\r\n",
            {"21100 1:23 extraneous input ')' expecting {'\t', ' ', '\n', '\r\n'}"});
        row("PIL extra , in arguments", "P", "FUN_CALL Add3(D0,,D1,D2)\r\n",
            {"21100 1:17 extraneous input ',' expecting {'\t', ' ', 'K', 'k', 'E', 'e', TRUE, FALSE, IDENT, "
             "STRING_LITERAL}"});
        row("PIL extra token after operand", "P", "LD X0\r\nOUT Y0 )\r\n",
            {"21100 2:7 extraneous input ')' expecting {'\n', '\r\n'}"});
        // A named argument the block does not declare would be dropped without a word.
        row("21204 named argument the block lacks", "Main", "t1(xx := flag);", {"21204 1:3 symobl 'T1.XX' not found"});
        // x is declared and passes; xx at column 14 is reported, so one good argument doesn't hide
        // a bad one.
        row("21204 named constant the block lacks", "Main", "t1(x := TRUE, xx := TRUE);",
            {"21204 1:14 symobl 'T1.XX' not found"});
        // Only a function block takes arguments by name; a function called so was dropped.
        row("21211 function called by name", "Main", "count := 1;\n  Add3(a := count, b := count);",
            {"21211 2:7 function 'ADD3' takes its arguments in order, not by name"});
        // v is the declared input of Put, so the name itself is right; it is the named form that
        // is refused.
        row("21211 constant by name", "Main", "Put(v := 3);",
            {"21211 1:4 function 'PUT' takes its arguments in order, not by name"});
        // EXIT ends a loop; with none around it the statements after it would still run.
        row("21212 EXIT outside a loop", "Main", "IF flag THEN\n  EXIT;\nEND_IF;\ncount := 1;",
            {"21212 2:2 EXIT outside a loop"});
        row("PIL named argument the block lacks", "P", "FB_CALL t2(x:=M0,xx:=M1)\r\n",
            {"21204 1:17 symobl 'T2.XX' not found"});
        // A block called by its type name has no instance to keep its labels: its body would
        // reach the listing with operands that address nothing.
        row("21213 block called by type, no arguments", "Main", "count := 1;\n  Blk();",
            {"21213 2:2 function block 'Blk' is called without an instance"});
        row("21213 block called by type, named", "Main", "Blk(x := flag);",
            {"21213 1:0 function block 'Blk' is called without an instance"});
        row("21213 PIL block called by type", "P", "FB_CALL Blk(x:=M0)\r\n",
            {"21213 1:8 function block 'Blk' is called without an instance"});
        // A label the description gives no address would reach the listing as its name.
        row("21911 label without address written", "Main", "noaddr := 1;", {"21911 0:0 'NOADDR' has no address"});
        // Both directions are covered: the row before assigns to noaddr, this one reads it.
        // Neither message carries a source position, hence 0:0.
        row("21911 label without address read", "Main", "count := noaddr + 1;", {"21911 0:0 'NOADDR' has no address"});
        // The statement list ends at a token that begins no statement; what follows it
        // would be left out of the program without a word.
        row("21100 stray END_IF", "Main", "count := 1;\nEND_IF\ncount := 2;",
            {"21100 2:0 extraneous input 'END_IF' expecting <EOF>"});
        row("21100 stray ELSE", "Main", "IF flag THEN count := 1; END_IF;\nELSE count := 2;",
            {"21100 2:0 extraneous input 'ELSE' expecting <EOF>"});
        row("PIL undeclared", "P", "LD nosuch\r\n", {"21204 1:3 symobl 'NOSUCH' not found"});
    }

    void diagnostics()
    {
        QFETCH(QString, pou);
        QFETCH(QString, source);
        QFETCH(QStringList, expected);
        const QString project = dir_.filePath("diag");
        // Rows share the folder, so it is emptied first; a source or out/ file of the row before
        // must not count for this one.
        QDir(project).removeRecursively();
        QDir().mkpath(project);
        // QVERIFY inside the lambda returns from the lambda alone. QFile closes when it goes out
        // of scope, which hands the data to the file before the compile starts.
        auto write = [&](const QString& name, const QByteArray& data) {
            QFile f(QDir(project).filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(data);
        };
        write("StructProject.xml", kDiagnosticsProject);
        // Rec.st calls its own inner instance of type Rec, which is the endless expansion that the
        // r1() row needs. The other bodies are there so that calls to them have a file to read.
        write("Rec.st", "inner();");
        write("Blk.st", "");
        write("Add3.st", "r := a + b;");
        write("Put.st", "");
        if (!source.isNull())
            write(pou + (pou == "P" ? ".pil" : ".st"), source.toUtf8());
        CoutCapture log;
        QCOMPARE(tvccCompile(qPrintable(project), qPrintable(pou)), -1);
        QCOMPARE(tvcctest::drainText(), expected);
    }

    void boolComparisonsHoldForEqualOperands()
    {
        const QString project = dir_.filePath("cmp");
        QDir().mkpath(project);
        QFile xml(project + "/StructProject.xml");
        QVERIFY(xml.open(QIODevice::WriteOnly));
        xml.write(kDiagnosticsProject);
        // These file objects live to the end of the method, so they must be closed by hand;
        // otherwise the compile could read a file whose data is still buffered.
        xml.close();
        QFile st(project + "/Main.st");
        QVERIFY(st.open(QIODevice::WriteOnly));
        // With flag at M0 and flag2 at M1, the <= line becomes LDI M0, OR M1. For 0 and 0 that is
        // 1 or 0 = 1; for 1 and 0 it is 0 or 0 = 0. The >= line mirrors it with LD M0, ORI M1.
        st.write("ok := flag <= flag2;\nok := flag >= flag2;");
        st.close();
        CoutCapture log;
        QCOMPARE(tvccCompile(qPrintable(project), "Main"), 0);
        // Both hold when both operands are off: not a or b, a or not b.
        QCOMPARE(readFile(project + "/out/Main.til"),
                 QByteArray("LDI\tM0\r\nOR\tM1\r\nOUT\tM2\r\nLD\tM0\r\nORI\tM1\r\nOUT\tM2\r\nFEND\r\n"));
    }

    // A file saved without a line break after its last instruction compiles that
    // instruction like the others; an empty file stays an empty program.
    void pilLastLineWithoutLineBreak_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("listing");
        QTest::newRow("last instruction")
            << QByteArray("LD X0\r\nOUT Y0") << QByteArray("LD\tX0\r\nOUT\tY0\r\nFEND\r\n");
        QTest::newRow("last operand and blank")
            << QByteArray("LD X0\nOUT Y0 ") << QByteArray("LD\tX0\r\nOUT\tY0\r\nFEND\r\n");
        QTest::newRow("comment last") << QByteArray("LD X0\r\nOUT Y0 // done")
                                      << QByteArray("LD\tX0\r\nOUT\tY0\r\nFEND\r\n");
        QTest::newRow("empty") << QByteArray() << QByteArray("FEND\r\n");
    }
    void pilLastLineWithoutLineBreak()
    {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, listing);
        const QString project = dir_.filePath("lastline");
        QDir().mkpath(project);
        QFile xml(project + "/StructProject.xml");
        QVERIFY(xml.open(QIODevice::WriteOnly));
        xml.write(kDiagnosticsProject);
        xml.close();
        QFile pil(project + "/P.pil");
        QVERIFY(pil.open(QIODevice::WriteOnly));
        pil.write(source);
        pil.close();
        CoutCapture log;
        QCOMPARE(tvccCompile(qPrintable(project), "P"), 0);
        // The list has to be empty too: a missing last line break must not be reported as
        // something the recovery repaired.
        QCOMPARE(tvcctest::drainText(), QStringList());
        QCOMPARE(readFile(project + "/out/P.til"), listing);
    }

    // Lines after the first may be indented: the blanks the recovery drops are no error.
    void pilIndentedLinesCompile()
    {
        const QString project = dir_.filePath("indent");
        QDir().mkpath(project);
        QFile xml(project + "/StructProject.xml");
        QVERIFY(xml.open(QIODevice::WriteOnly));
        xml.write(kDiagnosticsProject);
        xml.close();
        QFile pil(project + "/P.pil");
        QVERIFY(pil.open(QIODevice::WriteOnly));
        // Two blanks and a tab are tried as indentation after the first line, and neither shows up
        // in the listing.
        pil.write("LD X0\r\n  OUT Y0\r\n\tOUT Y1\r\n");
        pil.close();
        CoutCapture log;
        QCOMPARE(tvccCompile(qPrintable(project), "P"), 0);
        QCOMPARE(tvcctest::drainText(), QStringList());
        QCOMPARE(readFile(project + "/out/P.til"), QByteArray("LD\tX0\r\nOUT\tY0\r\nOUT\tY1\r\nFEND\r\n"));
    }

    void lineAnalysisWritesTemporaryDump()
    {
        const QString project = dir_.filePath("analysis");
        QDir().mkpath(project);
        QFile xml(project + "/StructProject.xml");
        QVERIFY(xml.open(QIODevice::WriteOnly));
        xml.write(kDiagnosticsProject);
        xml.close();
        CoutCapture log;
        // The analyzer is created once for the project; the two analyses after it name the program
        // and hand over a line of text, so no P.pil is written.
        QCOMPARE(tvccCreateAnalyzer(qPrintable(project)), 0);
        QCOMPARE(tvccAnalysisIns("P", "ld x0"), 0);
        QCOMPARE(readFile(project + "/out/P.temp.vrec"), QByteArray("NAME\tTYPE\tLINE\tCOLUMN\r\n$15\tBOOL\t1\t3\r\n"));
        QVERIFY(!QFile::exists(project + "/out/P.vrec"));
        // A failing line still replaces the dump: nosuch at column 4 leaves no record, while D0 at
        // column 11 does, and the BOOL record of the line before is gone.
        QCOMPARE(tvccAnalysisIns("P", "MOV nosuch D0"), -1);
        QCOMPARE(tvcctest::drainText(), QStringList{"21204 1:4 symobl 'NOSUCH' not found"});
        QCOMPARE(readFile(project + "/out/P.temp.vrec"),
                 QByteArray("NAME\tTYPE\tLINE\tCOLUMN\r\n$15\tWORD\t1\t11\r\n"));
        QCOMPARE(QString::fromStdString(log.text()), QString("Analysis instruct ok!\nAnalysis instruct failed!\n"));
    }
    // A line is checked to its end, as the compile of its file reads it; blanks and a line
    // break may end it.
    void lineAnalysisReadsTheWholeLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("diagnostics");
        QTest::newRow("plain") << "LD X0" << 0 << QStringList();
        QTest::newRow("trailing-blank") << "LD X0 " << 0 << QStringList();
        QTest::newRow("line-break") << "LD X0\r\n" << 0 << QStringList();
        QTest::newRow("stray-bracket") << "LD X0)" << -1
                                       << QStringList{"21100 1:5 extraneous input ')' expecting <EOF>"};
        // With two blanks X0 starts at column 4 and is reported as left over: one blank is
        // accepted between instruction and operand, not two.
        QTest::newRow("two-blanks-before-operand")
            << "LD  X0" << -1 << QStringList{"21100 1:4 extraneous input 'X0' expecting <EOF>"};
        // A line break may close the line, but a second instruction after it is refused at 2:0.
        QTest::newRow("second-line") << "LD X0\nOUT Y0" << -1
                                     << QStringList{"21100 2:0 extraneous input 'OUT' expecting <EOF>"};
    }
    void lineAnalysisReadsTheWholeLine()
    {
        QFETCH(QString, line);
        QFETCH(int, result);
        QFETCH(QStringList, diagnostics);
        const QString project = dir_.filePath("analysis-tail");
        QDir().mkpath(project);
        QFile xml(project + "/StructProject.xml");
        QVERIFY(xml.open(QIODevice::WriteOnly));
        xml.write(kDiagnosticsProject);
        xml.close();
        CoutCapture log;
        QCOMPARE(tvccCreateAnalyzer(qPrintable(project)), 0);
        QCOMPARE(tvccAnalysisIns("P", qPrintable(line)), result);
        QCOMPARE(tvcctest::drainText(), diagnostics);
    }

    // Token soups and cut-off sources end in diagnostics, never in a crash.
    void randomAndTruncatedSourcesNeverCrash()
    {
        const QString project = dir_.filePath("random");
        QDir().mkpath(project);
        QFile xml(project + "/StructProject.xml");
        QVERIFY(xml.open(QIODevice::WriteOnly));
        xml.write(kDiagnosticsProject);
        xml.close();
        auto write = [&](const QString& name, const QByteArray& data) {
            QFile f(project + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(data);
        };
        // Here Rec.st is empty, so a call of r1 doesn't run into the self-expansion that
        // diagnostics() tests.
        write("Rec.st", "");
        write("Blk.st", "IF x THEN x := FALSE; END_IF;");
        write("Add3.st", "r := a + b;");
        // The seed is fixed, so each run compiles the same sources and a failure can be repeated.
        // Changing it, or the order of the draws below, changes the sources.
        std::uint32_t seed = 20240611;
        auto next = [&seed](std::uint32_t n) {
            // The product wraps at 32 bits, which is defined for unsigned values. The low bits of
            // such a generator repeat quickly, so 8 of them are shifted out before the remainder
            // is taken. The result lies in 0 to n - 1, and n must not be 0.
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % n;
        };
        const QByteArray full = readFile(QStringLiteral(TVCC_DATA_DIR) + "/stproject/Main.st")
                                    .replace("t1(", "r1(")
                                    .replace("Add3(count, k)", "Add3(count, count)");
        CoutCapture log;
        int failures = 0;
        // Each round compiles one ST and one PIL source, 480 compiles in total, of which more than
        // 200 have to fail.
        for (int round = 0; round < 240; ++round) {
            QByteArray st, pil;
            const int length = 1 + static_cast<int>(next(40));
            for (int i = 0; i < length; ++i) {
                st += kStPieces[next(std::size(kStPieces))];
                st += ' ';
                pil += kPilPieces[next(std::size(kPilPieces))];
            }
            // Every third round, 80 of 240, swaps the ST soup for a cut-off program. The length
            // drawn is below full.size(), so at least one byte is missing, and the cut may leave
            // nothing at all.
            if (round % 3 == 0)
                st = full.left(static_cast<int>(next(static_cast<std::uint32_t>(full.size()))));
            write("Main.st", st);
            write("P.pil", pil);
            const int stResult = tvccCompile(qPrintable(project), "Main");
            const int pilResult = tvccCompile(qPrintable(project), "P");
            QVERIFY(stResult == 0 || stResult == -1);
            QVERIFY(pilResult == 0 || pilResult == -1);
            failures += (stResult != 0) + (pilResult != 0);
            // Draining in each round ties a diagnostic to the sources that caused it. Its code
            // must stay within 20000 to 29999 whatever the input.
            for (const auto& d : tvcctest::drain())
                QVERIFY2(d.code >= 20000 && d.code <= 29999, d.message.c_str());
        }
        // The soups are mostly wrong: a generator that accepted everything would fail this.
        QVERIFY(failures > 200);
    }

    void compileAllFixture()
    {
        // Working on a copy keeps the generated out/ folder away from the fixture data; expected/
        // is read from the original place.
        const QString project = fixture("stproject");
        QVERIFY(!project.isEmpty());
        CoutCapture log;
        QCOMPARE(tvccComileAll(qPrintable(project)), 0);
        // A mismatch returns from compareOutputs() alone, so the lines after it still run and the
        // test is marked failed all the same.
        compareOutputs("stproject", project);
        char message[4096], file[512];
        int code = 0, line = 0, column = 0;
        QCOMPARE(tvccAquireEvent(message, &code, file, &line, &column), 0);
    }

    // A block whose body reaches itself is refused where it first comes back, so each
    // other fault of its body is reported once; one expansion more would report it twice.
    void selfExpandingBlockRefusedAtOnce_data()
    {
        QTest::addColumn<QByteArray>("rec");
        QTest::addColumn<QByteArray>("via");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("itself") << QByteArray("inner();\nnosuch := 1;") << QByteArray()
                                << QStringList{"21209 1:0 function block 'Rec' expands itself",
                                               "21204 2:0 symobl 'NOSUCH' not found"};
        // Rec calls Via and Via calls Rec again, so the refusal comes at back() in Via.st. The
        // message names Rec, the block that comes back, and 2:0 is nosuch in Rec.st, still checked
        // after the refused call and reported once.
        QTest::newRow("through another block")
            << QByteArray("inner();\nnosuch := 1;") << QByteArray("back();")
            << QStringList{"21209 1:0 function block 'Rec' expands itself", "21204 2:0 symobl 'NOSUCH' not found"};
    }
    void selfExpandingBlockRefusedAtOnce()
    {
        QFETCH(QByteArray, rec);
        QFETCH(QByteArray, via);
        QFETCH(QStringList, expected);
        const QString project = dir_.filePath("selfexpansion");
        QDir(project).removeRecursively();
        QDir().mkpath(project);
        auto write = [&](const QString& name, const QByteArray& data) {
            QFile f(QDir(project).filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(data);
        };
        QByteArray xml(kDiagnosticsProject);
        if (!via.isEmpty()) {
            // Rec's instance is a Via, whose own instance is a Rec again.
            xml.replace(R"(<Label Name="inner" Class="VAR" Type="Rec" TypeClass="F" Off="0,0"/></LabelList></FB>)",
                        R"(<Label Name="inner" Class="VAR" Type="Via" TypeClass="F" Off="0,0"/></LabelList></FB>)"
                        R"(<FB Name="Via"><LabelList><Label Name="back" Class="VAR" Type="Rec" TypeClass="F")"
                        R"( Off="0,0"/></LabelList></FB>)");
            // replace() does nothing when the text isn't found, and the row would then quietly
            // test something else; this check catches a project description that has changed.
            QVERIFY(xml.contains("Name=\"Via\""));
            write("Via.st", via);
        }
        write("StructProject.xml", xml);
        write("Rec.st", rec);
        write("Main.st", "r1();");
        CoutCapture log;
        QCOMPARE(tvccCompile(qPrintable(project), "Main"), -1);
        QCOMPARE(tvcctest::drainText(), expected);
    }
};
TV_TEST_CLASS(TestGenerators)

#include "tst_generators.moc"
