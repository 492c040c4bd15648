// Compile runs through the C interface, as a host drives them, over project
// folders written by the tests. A small line generator stands in for the
// language generators: each source line is one instruction.
#include "driver.h"
#include "generators.h"
#include "tvcc.h"
#include "testregistry.h"
#include "tvcctestutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>

using namespace tvcc;
using tvcctest::CoutCapture;

namespace {

// "!temp T" makes a temporary of type T (BOOL or WORD) that later lines name as %%8, %%9 ...;
// "!error" reports an error; "!fail" fails without one; "!blocklist" puts a folder where
// the POU's listing is written.
class LineGenerator : public Generator
{
public:
    // Both references are kept and not owned, so the context and the buffer must outlive the
    // generator.
    LineGenerator(CompileContext& context, CodeBuffer& buffer)
        : context_(context)
        , buffer_(buffer)
    {}

    bool compilePou(PouInfo& pou, const std::string&) override
    {
        std::ifstream in(pou.sourcePath);
        // A missing source gives false without any diagnostic.
        if (!in)
            return false;
        std::string line;
        int row = 0;
        while (std::getline(in, line)) {
            // Counted before blank lines are skipped, so a reported row is the real line in the
            // source file.
            ++row;
            const QStringList tokens = QString::fromStdString(line).split(' ', Qt::SkipEmptyParts);
            if (tokens.isEmpty())
                continue;
            if (tokens[0] == "!temp") {
                // Only registers the temporary and adds no code. value(1) is empty when no type is
                // given, so a bare "!temp" makes a WORD.
                context_.newTemp(TypeDesc(0, tokens.value(1) == "BOOL" ? ValueBool : ValueWord, 0, "", 0));
            } else if (tokens[0] == "!error") {
                ErrorDesc(20000, row, 0, "generator error", pou.name + ".st").report();
            } else if (tokens[0] == "!fail") {
                return false;
            } else if (tokens[0] == "!blocklist") {
                // A folder where the listing goes: it cannot be written.
                std::filesystem::path in = context_.outputFolder / pou.name;
                // += joins the suffix to the last path part, giving out/Quiet.til, where / would
                // have made another folder level.
                std::filesystem::create_directory(in += ".til");
            } else if (tokens[0].startsWith("//")) {
                // Passed on as raw text, so it keeps its spacing and is not handled as an
                // instruction with operands.
                buffer_.appendLine(line);
            } else {
                CodeLine code;
                for (const QString& t : tokens)
                    code.push_back(t.toStdString());
                buffer_.append(code);
            }
        }
        // The counter covers everything reported since the last reset, not just this POU, so an
        // earlier error in the same run makes this false too.
        return errorCount() == 0;
    }

private:
    CompileContext& context_;
    CodeBuffer& buffer_;
};

// Covers the combinations the driver must tell apart: programs and a function block without a
// Lang, which the log shows as ST for Main, a subprogram in ST and a function in PIL. The order of
// the programs matters, because it decides which registers their temporaries get.
const char* const kDriverProject = R"(<StructProject>
  <ProgramList><Program Name="Main"/><Program Name="Second"/><Program Name="Third"/></ProgramList>
  <SubProgramList><SubProgram Name="Sub1" Lang="ST"/></SubProgramList>
  <FunctionList><Function Name="PilFun" Lang="PIL"/></FunctionList>
  <FBList><FB Name="Blk"/></FBList>
</StructProject>)";

// The marker text keeps a missing file apart from an empty one, which matters for err.tlog: it is
// empty when nothing was reported.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

class TestCompileDriver : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;
    QString project_;

    // A failed QVERIFY here leaves only this helper. The calling test is marked as failed but
    // carries on.
    void write(const QString& name, const QByteArray& data)
    {
        QFile f(QDir(project_).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // Sorted by name with capitals first, which is why err.tlog comes last in the expected lists.
    QStringList outFiles() const { return QDir(QDir(project_).filePath("out")).entryList(QDir::Files, QDir::Name); }
    QString out(const QString& name) const { return QDir(project_).filePath("out/" + name); }

private slots:
    void initTestCase()
    {
        project_ = dir_.filePath("proj");
        QDir().mkpath(project_);
        write("StructProject.xml", kDriverProject);
        write("Main.st", "LD X0\n// comment\nOUT Y0\n");
        write("Second.st", "!temp BOOL\nLD X1\nOUT %%8\nLD %%8\nOUT Y1\n");
        write("Third.st", "!temp WORD\nMOV K1 %%8\nMOV %%8 D0\n");
        write("Sub1.st", "LD X0\n");
        write("PilFun.pil", "LD X0\n");
        write("Blk.st", "LD X2\nOUT Y2\n");
        auto factory = [](CompileContext& c, CodeBuffer& b) { return std::make_unique<LineGenerator>(c, b); };
        // Registered for ST programs and ST function blocks only. Sub1 and PilFun are left without
        // a generator on purpose, since several tests expect them to fail.
        registerGenerator(PouLanguage::ST, PouKind::Program, factory);
        registerGenerator(PouLanguage::ST, PouKind::FB, factory);
        registerLineAnalyzer(nullptr);
    }
    void cleanupTestCase()
    {
        // Registrations are global and outlive this class, so the test factories are taken out
        // before the built-in generators return.
        unregisterGenerator(PouLanguage::ST, PouKind::Program);
        unregisterGenerator(PouLanguage::ST, PouKind::FB);
        registerBuiltInGenerators();
        tvccDeinit();
        tvccClean(nullptr);
    }

    void notInitialised()
    {
        tvccDeinit();
        QCOMPARE(tvccCompile(qPrintable(project_), "Main"), -2);
        QCOMPARE(tvccComileAll(qPrintable(project_)), -2);
        QCOMPARE(tvccCreateAnalyzer(qPrintable(project_)), -2);
        QCOMPARE(tvccAnalysisIns("Main", "LD X0"), -2);
        // The refused calls must not have touched the project folder.
        QVERIFY(!QDir(QDir(project_).filePath("out")).exists());
        QCOMPARE(tvccInit(TVCC_TABLE_PATH, qPrintable(dir_.path())), 0);
        // With a table loaded but no analyzer created, the code changes from -2 to -3.
        QCOMPARE(tvccAnalysisIns("Main", "LD X0"), -3);
    }

    void compileOneProgram()
    {
        CoutCapture log;
        // The name is matched without regard to case, while the log and the file names use the
        // spelling of the project description.
        QCOMPARE(tvccCompile(qPrintable(project_), "main"), 0);
        QCOMPARE(QString::fromStdString(log.text()),
                 QString("[Compile POU] Start compile 'Main', lang=ST\nCompile ok!\n"));
        QCOMPARE(outFiles(), QStringList({"Main.til", "Main.tir", "err.tlog"}));
        QCOMPARE(readAll(out("err.tlog")), QByteArray());
        // The listing has tabs between the parts and drops the comment line. The .tir file below
        // keeps the comment but gives it no number, so OUT is instruction 1.
        QCOMPARE(readAll(out("Main.til")), QByteArray("LD\tX0\r\nOUT\tY0\r\n"));
        const QByteArray tir = readAll(out("Main.tir"));
        QVERIFY2(
            tir.startsWith("IR:\r\n0 LD\tX0\t\r\n// comment\t\r\n1 OUT\tY0\t\r\n\r\nTEMP:\r\n%%0\t: -1\t: DWORD\r\n"),
            tir);
        QVERIFY(tir.contains("tempBMax: 0\r\ntempWMax: 0\r\n\r\nIID:\r\n$0\t: K0\t: WORD\r\n"));
        QVERIFY(tir.endsWith("$14\t: Z7\t: WORD\r\n"));

        // The next run leaves only its own files.
        QCOMPARE(tvccCompile(qPrintable(project_), "Blk"), 0);
        // A function block gets no .til, and its .tir stops after the instructions, without the
        // TEMP and IID tables a program has.
        QCOMPARE(outFiles(), QStringList({"Blk.tir", "err.tlog"}));
        QCOMPARE(readAll(out("Blk.tir")), QByteArray("IR:\r\n0 LD\tX2\t\r\n1 OUT\tY2\t\r\n"));
    }

    void unsupportedAndMissing()
    {
        CoutCapture log;
        QCOMPARE(tvccCompile(qPrintable(project_), "Sub1"), -1);
        QCOMPARE(tvccCompile(qPrintable(project_), "PilFun"), -1);
        QCOMPARE(tvccCompile(qPrintable(project_), "Nothing"), -1);
        // Three calls but two log entries: an unknown name fails before the start line is written.
        QCOMPARE(QString::fromStdString(log.text()),
                 QString("[Compile POU] Start compile 'Sub1', lang=ST\nCompile failed!\n"
                         "[Compile POU] Start compile 'PilFun', lang=PIL\nCompile failed!\n"));
        QCOMPARE(outFiles(), QStringList({"err.tlog"}));
    }

    void singleCompileUsesItsCompileAllWindow()
    {
        CoutCapture log;
        QCOMPARE(tvccCompile(qPrintable(project_), "Second"), 0);
        QCOMPARE(outFiles(), QStringList({"Second.til", "Second.tir", "err.tlog"}));
        // %%8 becomes the same register in both places. The expected registers fit a window of 256
        // per program: Second, one place after Main, gets 32768 + 256 = 33024, and Third gets
        // 32768 + 512 = 33280. Neither earlier program is compiled here, so the window follows
        // from the place in the project and not from what the others used.
        QCOMPARE(readAll(out("Second.til")), QByteArray("LD\tX1\r\nOUT\tB33024\r\nLD\tB33024\r\nOUT\tY1\r\n"));
        QCOMPARE(tvccCompile(qPrintable(project_), "Third"), 0);
        // The source starts with MOV and no condition, so LD SM8000 is put in front. The second
        // MOV follows on from it and gets none of its own.
        QCOMPARE(readAll(out("Third.til")), QByteArray("LD\tSM8000\r\nMOV\tK1\tW33280\r\nMOV\tW33280\tD0\r\n"));
        char message[4096], file[512];
        int code = 0, line = 0, column = 0;
        QCOMPARE(tvccAquireEvent(message, &code, file, &line, &column), 0);
    }

    void compileAllPlacesWindows()
    {
        CoutCapture log;
        // Sub1 and PilFun have no translation: each is an error, so the run fails.
        QCOMPARE(tvccComileAll(qPrintable(project_)), -1);
        QCOMPARE(readAll(out("err.tlog")),
                 QByteArray("Sub1(0:0): ERROR#21111: a subprogram written in ST cannot be compiled\r\n"
                            "PilFun(0:0): ERROR#21111: a function written in PIL cannot be compiled\r\n"));
        // One failing POU does not stop the run: the listings of the three programs are still
        // written, although the result is -1.
        QCOMPARE(outFiles(), QStringList({"Main.til", "Main.tir", "Second.til", "Second.tir", "Third.til", "Third.tir",
                                          "err.tlog"}));
        // Same registers as in the single compile, so a program compiled alone can replace its
        // listing from a full run.
        QCOMPARE(readAll(out("Second.til")), QByteArray("LD\tX1\r\nOUT\tB33024\r\nLD\tB33024\r\nOUT\tY1\r\n"));
        QCOMPARE(readAll(out("Third.til")), QByteArray("LD\tSM8000\r\nMOV\tK1\tW33280\r\nMOV\tW33280\tD0\r\n"));
        QVERIFY(!log.text().empty());
        // A function block is not compiled on its own in a full run, so its name never shows up in
        // the log.
        QVERIFY(log.text().find("'Blk'") == std::string::npos);
    }

    void generatorErrors()
    {
        write("Third.st", "!error\nLD X0\n");
        CoutCapture log;
        QCOMPARE(tvccComileAll(qPrintable(project_)), -1);
        // An error leaves no output for the POU that caused it, while Main, compiled before it,
        // keeps its listing.
        QVERIFY(!QFile::exists(out("Third.tir")));
        QVERIFY(QFile::exists(out("Main.til")));
        // Only the start is compared, because the errors for Sub1 and PilFun follow in the same
        // file.
        QVERIFY(readAll(out("err.tlog")).startsWith("Third.st(1:0): ERROR#20000: generator error\r\n"));
        char message[4096], file[512];
        int code = 0, line = 0, column = 0;
        QCOMPARE(tvccAquireEvent(message, &code, file, &line, &column), 1);
        QCOMPARE(QString(file), QString("Third.st"));
        QCOMPARE(line, 1);
        tvccClean(qPrintable(project_));
        QVERIFY(!QDir(QDir(project_).filePath("out")).exists());
        // Only one event was taken above, and the errors for Sub1 and PilFun were still waiting.
        // The clean has to drop them.
        QCOMPARE(tvccAquireEvent(message, &code, file, &line, &column), 0);
        // Puts back the source from initTestCase(), since the project folder is shared.
        write("Third.st", "!temp WORD\nMOV K1 %%8\nMOV %%8 D0\n");
    }

    // A POU that fails without a diagnostic, or whose listing cannot be written, fails the
    // run: the host is never told a program compiled that the controller would lack.
    void failuresWithoutListingFailTheRun_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("report");
        QTest::newRow("generator fails quietly") << QByteArray("!fail\n") << QString();
        QTest::newRow("listing cannot be written")
            << QByteArray("!blocklist\nLD X0\n") << QString("Quiet(0:0): ERROR#21112: cannot write ");
    }
    // Runs both entry points over a project where Main compiles and Quiet does not. Both must
    // return -1, even in the row where err.tlog stays empty and the return code and the log are
    // the only signs of failure.
    void failuresWithoutListingFailTheRun()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, report);
        QTemporaryDir dir;
        const QString folder = dir.filePath("quiet");
        QVERIFY(QDir().mkpath(folder));
        // Returns a bool so that the QVERIFY stands in the test itself and stops it, which a check
        // inside a helper would not do.
        const auto put = [&](const QString& name, const QByteArray& data) {
            QFile f(QDir(folder).filePath(name));
            return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
        };
        QVERIFY(put("StructProject.xml", "<StructProject><ProgramList><Program Name=\"Main\"/>"
                                         "<Program Name=\"Quiet\"/></ProgramList></StructProject>"));
        QVERIFY(put("Main.st", "LD X0\nOUT Y0\n"));
        QVERIFY(put("Quiet.st", source));
        const QString errors = QDir(folder).filePath("out/err.tlog");
        // The second pass starts with the out folder of the first still there, so a run must also
        // cope with the folder left under the listing's name.
        for (bool all : {false, true}) {
            CoutCapture log;
            QCOMPARE(all ? tvccComileAll(qPrintable(folder)) : tvccCompile(qPrintable(folder), "Quiet"), -1);
            QVERIFY2(log.text().find("'Quiet', lang=ST\nCompile failed!\n") != std::string::npos, log.text().c_str());
            // In the second row the blocking folder has the listing's name, so the path may exist,
            // but only as a folder and never as a written listing.
            QVERIFY(!QFile::exists(QDir(folder).filePath("out/Quiet.til")) ||
                    QFileInfo(QDir(folder).filePath("out/Quiet.til")).isDir());
            if (report.isEmpty())
                QCOMPARE(readAll(errors), QByteArray());
            else
                QVERIFY2(readAll(errors).startsWith(report.toUtf8()), readAll(errors).constData());
        }
        tvccClean(qPrintable(folder));
    }

    void projectWithoutDescription()
    {
        QTemporaryDir empty;
        CoutCapture log;
        // Without a description there is no POU named Main, so the single compile fails. A full
        // run has nothing to compile and succeeds, and it still creates out/err.tlog.
        QCOMPARE(tvccCompile(qPrintable(empty.path()), "Main"), -1);
        QCOMPARE(tvccComileAll(qPrintable(empty.path())), 0);
        QVERIFY(log.text().empty());
        QCOMPARE(readAll(empty.filePath("out/err.tlog")), QByteArray());
    }

    // A description that stops on an error fails the run with a diagnostic, also where the
    // programs read before the error would compile.
    void malformedDescription_data()
    {
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<QString>("reason");
        // The bad Align value comes after the program list, so Main has already been read when the
        // error occurs.
        QTest::newRow("bad number after the programs")
            << QByteArray("<StructProject><ProgramList><Program Name=\"Main\"/></ProgramList>"
                          "<StructList><Struct Name=\"S\" Align=\"-\"/></StructList></StructProject>")
            << QString("bad lexical cast");
        QTest::newRow("XML syntax error")
            << QByteArray("<StructProject><ProgramList><Program Name=\"Main\"/></ProgramList>") << QString();
        QTest::newRow("no root") << QByteArray("<Project/>") << QString("No such node");
    }
    // Main.st would compile, so only the description can be the cause of the failure. Both entry
    // points must return -1, write the reason to err.tlog, queue the event and produce no listing.
    void malformedDescription()
    {
        QFETCH(QByteArray, description);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString folder = dir.filePath("bad");
        QVERIFY(QDir().mkpath(folder));
        const auto put = [&](const QString& name, const QByteArray& data) {
            QFile f(QDir(folder).filePath(name));
            return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
        };
        QVERIFY(put("StructProject.xml", description));
        QVERIFY(put("Main.st", "LD X0\nOUT Y0\n"));
        const QByteArray expected = "StructProject.xml(0:0): ERROR#21113: the project description cannot be read: ";
        for (bool all : {false, true}) {
            CoutCapture log;
            QCOMPARE(all ? tvccComileAll(qPrintable(folder)) : tvccCompile(qPrintable(folder), "Main"), -1);
            const QByteArray errors = readAll(QDir(folder).filePath("out/err.tlog"));
            QVERIFY2(errors.startsWith(expected), errors.constData());
            QVERIFY2(errors.contains(reason.toUtf8()), errors.constData());
            // A partly read project must not produce a listing, even for a program that was read
            // completely.
            QVERIFY(!QFile::exists(QDir(folder).filePath("out/Main.til")));
            char message[4096] = {};
            char file[512] = {};
            int code = 0, line = -1, column = -1;
            QCOMPARE(tvccAquireEvent(message, &code, file, &line, &column), 1);
            QCOMPARE(code, 21113);
            QCOMPARE(QByteArray(file), QByteArray("StructProject.xml"));
        }
        tvccClean(qPrintable(folder));
    }

    void emptyProjectFolder()
    {
        CoutCapture log;
        // An empty path fails in both calls, unlike an existing folder without a description,
        // where a full run returns 0.
        QCOMPARE(tvccCompile("", "Main"), -1);
        QCOMPARE(tvccComileAll(""), -1);
    }

    void writeThenReplace()
    {
        QTemporaryDir dir;
        const std::filesystem::path target = dir.filePath("a.til").toStdString();
        QVERIFY(writeTextFile(target, "old\n"));
        // The second write replaces the first text instead of adding to it, and line feeds become
        // CR LF on disk. The folder listing then shows that no helper file remains beside the
        // target.
        QVERIFY(writeTextFile(target, "one\ntwo\n"));
        QCOMPARE(readAll(dir.filePath("a.til")), QByteArray("one\r\ntwo\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.til"});
        // A folder in the way: the write fails and nothing is left behind.
        QVERIFY(QDir(dir.path()).mkdir("b.til"));
        QVERIFY(!writeTextFile(dir.filePath("b.til").toStdString(), "x\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.til"});
        // A missing parent folder is not created, so the write fails.
        QVERIFY(!writeTextFile(dir.filePath("none/c.til").toStdString(), "x\n"));
    }

    void analysis()
    {
        CoutCapture log;
        // Creating the analyzer succeeds although no line analysis is registered. The lack shows
        // only when a line is analysed.
        QCOMPARE(tvccCreateAnalyzer(qPrintable(project_)), 0);
        QCOMPARE(tvccAnalysisIns("Main", "LD X0"), -1);    // not written in PIL
        QCOMPARE(tvccAnalysisIns("PilFun", "LD X0"), -1);  // no line analysis built in
        // Registered after the analyzer was created and used by the next call, so the function is
        // looked up at each call and no new analyzer is needed.
        registerLineAnalyzer(
            [](CompileContext& c, CodeBuffer&, PouInfo& pou, const std::string&, const std::string& text) {
                return pou.name == "PilFun" && c.temporaries.initialBase == 600000 && text == "LD X0";
            });
        // The name is given in lower case, but the callback compares with "PilFun" and so must
        // receive the POU from the description.
        QCOMPARE(tvccAnalysisIns("pilfun", "LD X0"), 0);
        QCOMPARE(tvccAnalysisIns("PilFun", "LD X1"), -1);
        QCOMPARE(tvccAnalysisIns("Nothing", "LD X0"), -1);
        // Five calls but four lines: two failures before the success and just one for the two
        // after it.
        QCOMPARE(QString::fromStdString(log.text()),
                 QString("Analysis instruct failed!\nAnalysis instruct failed!\nAnalysis instruct ok!\n"
                         "Analysis instruct failed!\n"));
        QCOMPARE(tvccInit(TVCC_TABLE_PATH, qPrintable(dir_.path())), 0);
        QCOMPARE(tvccAnalysisIns("PilFun", "LD X0"), -3);  // the analyzer went with the old table
        tvccDeinit();
        QCOMPARE(tvccAnalysisIns("PilFun", "LD X0"), -2);
        // The callback is global and would stay active after this test, so it is removed.
        registerLineAnalyzer(nullptr);
        // Loads the table again after the deinit above, which leaves the class in the state its
        // other tests expect.
        QCOMPARE(tvccInit(TVCC_TABLE_PATH, qPrintable(dir_.path())), 0);
    }
};
TV_TEST_CLASS(TestCompileDriver)

#include "tst_driver.moc"
