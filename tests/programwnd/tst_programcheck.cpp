// The program check before compile and download, the compile into the program library
// and the step list with its terminators and step counts.
#include "globalstate.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "ladderdata.h"
#include "laddertestutil.h"
#include "listtoladder.h"
#include "modelfixture.h"
#include "networkconversion.h"
#include "outputdock.h"
#include "programtableview.h"
#include "programtextedit.h"
#include "programwnd.h"
#include "temphome.h"
#include "testregistry.h"

#include <QDir>
#include <QMainWindow>
#include <QTest>

namespace {

// Gives the program check a set of names the test controls in place of the project's own. Both
// getters append to the caller's list and clear nothing. init() refills `list` for each test, and
// missingSubroutineIsLocated() empties it halfway to make a known call unknown.
class Subroutines : public GlobalStateProvider
{
public:
    void getSubroutineNames(QStringList &names) const override { names << list; }
    void getProgramLibraryNames(QStringList &names) const override { names << libraries; }
    QStringList list;
    // Both names are listed whatever is on disk. LIB_GONE gets no file in these tests, so its call
    // is refused for the failed load and not for an unknown name; LIB_OK gets its file in
    // libraryCallPassesWhenTheEntryLoads().
    QStringList libraries{"LIB_GONE", "LIB_OK"};
};

// The grid as text, with the step address of each element.
QStringList layoutOf(const ladderData &grid)
{
    // The step addresses follow the dump row by row and left to right, so two grids that look
    // alike but number their elements differently still compare unequal.
    QStringList out = laddertest::dump(grid);
    for (const ladderRow *row : grid.rows())
        for (int c = 0; c < ladderRow::kColumns; ++c)
            if (const instructionBaseClass *e = row->cell(c)->element())
                out << QStringLiteral("step %1").arg(e->stepAddress);
    return out;
}

// Covers a plain rung, a network with a title line only, an MPS/MPP branch, a block joined by ORB
// and a pulse contact. The title "//timers" is also the marker
// networkThatDoesNotConvertBackKeepsItsRows() searches for, so renaming it breaks that test.
const char *const kNetworks = "//first\nLD X0\nOR X1\nANI M0\nOUT Y0\n"
                              "//\n"
                              "//timers\nLD X2\nMPS\nAND X3\nOUT T0 K10\nMPP\nOUT Y1\n"
                              "//moves\nLD X4\nLD X5\nAND M1\nORB\nMOV K1 D0\nOUT Y2\n"
                              "//last\nLDP X6\nSET M10";

// Reads the catalogue of the loaded model, so it is of use only after init(). An unknown type code
// gives an empty string, which stepCounts() rejects before it builds a line from it.
QString mnemonicOf(int typeCode)
{
    const instructionDefinition *d = insModule::instance()->definitionByType(typeCode);
    return d ? d->mnemonic() : QString();
}

} // namespace

// The output dock, the program order and the global state provider are static or global, not part
// of a window. init() sets up the dock and the provider, single tests set the order, and cleanup()
// undoes all three so that no test sees what the one before it left.
class TestProgramCheck : public QObject
{
    Q_OBJECT
    std::unique_ptr<QMainWindow> m_main;
    // Not deleted here: it is created on m_main, and cleanup() takes it away from programWnd
    // before m_main is released.
    OutputDock *m_dock = nullptr;
    Subroutines m_subroutines;
    // The provider found by init(), put back by cleanup() so that no pointer to m_subroutines
    // stays installed after the test object is gone.
    GlobalStateProvider *m_previous = nullptr;
    std::unique_ptr<tvtest::TempHome> m_home;

    // A window showing the list.
    std::unique_ptr<programWnd> listProgram(const QString &name, const QString &text)
    {
        // The window has no parent; the returned pointer is its only owner, and it closes with the
        // test's scope.
        auto w = std::make_unique<programWnd>(name, nullptr);
        w->initNewWnd();
        // Mode 1 is the instruction list, mode 0 the ladder. The text goes into the list editor,
        // so the switch has to come first; if it is refused the result is null, which is why the
        // tests verify the pointer before using it.
        if (!w->switchCodeMode(1))
            return nullptr;
        // Sets the list text only. A test that needs the ladder switches to mode 0 itself, and
        // that switch converts these lines.
        w->getTextEdit()->setPlainText(text);
        return w;
    }

private slots:
    // The temporary home is made first and cleanup() releases it last, so the model, the dock and
    // the library entries a test writes all live within it.
    void init()
    {
        m_home = std::make_unique<tvtest::TempHome>();
        QVERIFY(tvtest::loadShippedModel(QStringLiteral("RZ30")));
        m_main = std::make_unique<QMainWindow>();
        m_dock = new OutputDock(m_main.get());
        programWnd::setOutputDock(m_dock);
        m_subroutines.list = QStringList{"SBR_1"};
        m_previous = setGlobalStateProvider(&m_subroutines);
    }
    // Undoes init() with the references first: the provider, the dock pointer and the order
    // callbacks are withdrawn before the objects behind them go, so nothing can call into a
    // destroyed dock.
    void cleanup()
    {
        setGlobalStateProvider(m_previous);
        programWnd::setOutputDock(nullptr);
        programWnd::setProgramOrder({}, {});
        m_main.reset();
        tvtest::unloadModel();
        m_home.reset();
    }

    void callsAreChecked_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("error");
        QTest::newRow("known subroutine") << "LD X0\nCALL SBR_1" << true << "";
        // P12 is not in the subroutine list and still passes: a pointer label is not looked up
        // among the subroutine names.
        QTest::newRow("pointer label") << "LD X0\nCALL P12" << true << "";
        QTest::newRow("listed library entry without its file")
            << "LIB LIB_GONE" << false << "LIB file LIB_GONE load failed .";
    }
    void callsAreChecked()
    {
        QFETCH(QString, program);
        QFETCH(bool, passes);
        QFETCH(QString, error);
        auto w = listProgram(QStringLiteral("MAIN"), program);
        QVERIFY(w);
        // Drops what building the window may have reported, so that the last message read below
        // comes from the check itself.
        m_dock->clearMessages();
        QCOMPARE(w->checkProgram(), passes);
        if (passes) {
            QVERIFY(!w->stlList().isEmpty());
            return;
        }
        // A failed check leaves no partial step list behind, so an empty stlList() goes together
        // with a false result.
        QVERIFY(w->stlList().isEmpty());
        QCOMPARE(m_dock->messages().last(), error);
    }

    // A ladder call of a subroutine the project tree no longer holds: reported with the
    // position of the call.
    void missingSubroutineIsLocated()
    {
        // The call stands in the second rung, so a report that just named the first rung would not
        // match.
        auto w =
            listProgram(QStringLiteral("MAIN"), QStringLiteral("LD X0\nOUT Y0\nLD X1\nCALL SBR_1"));
        QVERIFY(w);
        QVERIFY(w->switchCodeMode(0));
        int row = -1, column = -1;
        // Asks the view for the call's position while it is still valid; the message has to carry
        // the same row and column. Both start at -1 so that a search without a hit is noticed.
        w->getTableView()->findText(QStringLiteral("SBR_1"), row, column);
        QVERIFY(row >= 0);
        // Emptied only after the switch to the ladder, so the call is already an element of the
        // grid and the check alone has to find it missing.
        m_subroutines.list.clear();
        QVERIFY(!w->checkProgram());
        QCOMPARE(m_dock->messages().last(),
                 QStringLiteral("Row [%1] cloumn [%2] error: Subroutine SBR_1 is missing .")
                     .arg(row)
                     .arg(column));
        QVERIFY(w->stlList().isEmpty());
    }

    void libraryCallPassesWhenTheEntryLoads()
    {
        // The name is already in the provider's library list; the file is the one thing the call
        // still lacks.
        QVERIFY(writeProgLibFile(QStringLiteral("LIB_OK"), {"LD X0", "OUT Y0"}));
        auto w = listProgram(QStringLiteral("MAIN"), QStringLiteral("LIB LIB_OK"));
        QVERIFY(w && w->checkProgram());
    }

    // The rules the rows fix: a program other than MAIN opens with its name, a subroutine closes
    // with SRET, an interrupt with IRET, and FEND is added only when the program order calls the
    // program the last one.
    void stepListTerminators_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("last");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("subroutine")
            << "SBR_1"
            << "LD X0\nOUT Y0" << false << QStringList{"SBR_1", "LD X0", "OUT Y0", "SRET"};
        // An SRET the program already ends with is not doubled.
        QTest::newRow("subroutine with its SRET")
            << "SBR_1"
            << "LD X0\nOUT Y0\nSRET" << false << QStringList{"SBR_1", "LD X0", "OUT Y0", "SRET"};
        // The header carries the interrupt's number padded to three digits: INT_5 gives I005.
        QTest::newRow("interrupt")
            << "INT_5"
            << "LD X0\nOUT Y0" << false << QStringList{"INT_5(I005)", "LD X0", "OUT Y0", "IRET"};
        QTest::newRow("main, not the last program")
            << "MAIN"
            << "LD X0\nOUT Y0" << false << QStringList{"LD X0", "OUT Y0"};
        QTest::newRow("main, the last program")
            << "MAIN"
            << "LD X0\nOUT Y0" << true << QStringList{"LD X0", "OUT Y0", "FEND"};
        QTest::newRow("last extension")
            << "Extension_1"
            << "LD X0\nOUT Y0" << true << QStringList{"Extension_1", "LD X0", "OUT Y0", "FEND"};
    }
    void stepListTerminators()
    {
        QFETCH(QString, name);
        QFETCH(QString, program);
        QFETCH(bool, last);
        QFETCH(QStringList, expected);
        // Both callbacks give the row's answer, the one without an argument and the one that takes
        // a program name, so MAIN and Extension_1 can use the same setup.
        programWnd::setProgramOrder([last] { return last; },
                                    [last](const QString &) { return last; });
        auto w = listProgram(name, program);
        QVERIFY(w);
        // Read before the check, so the FEND compared below is one the window counts by itself and
        // not one left over from a compile.
        const int before = w->getStepCount();
        QVERIFY(w->checkProgram());
        QCOMPARE(w->stlList(), expected);
        // The dock's last line carries the step count.
        int steps = 0;
        QStringList out;
        // Delivers the lines and their step count together; the count is then matched against the
        // "(n Step)" ending of the dock's message.
        w->getStlList(out, steps);
        QCOMPARE(out, expected);
        QVERIFY(m_dock->messages().last().endsWith(QStringLiteral("(%1 Step)").arg(steps)));
        // The fault-position count includes the FEND the list adds.
        if (last && name != QLatin1String("SBR_1"))
            QCOMPARE(before, w->getTextEdit()->getStepCount() + 1);
    }

    void ladderCheckKeepsThePosition()
    {
        auto w =
            listProgram(QStringLiteral("MAIN"), QStringLiteral("LD X0\nOUT Y0\nLD X1\nOUT Y1"));
        QVERIFY(w);
        QVERIFY(w->switchCodeMode(0));
        programTableView *view = w->getTableView();
        view->gotoPos(1, 1);
        // Reads the position back instead of assuming 1 and 1, so the comparison holds whatever
        // cell gotoPos() settles on.
        const int row = view->currentDataRow(), column = view->currentDataColumn();
        QVERIFY(w->checkProgram());
        QCOMPARE(w->stlList(), (QStringList{"LD X0", "OUT Y0", "LD X1", "OUT Y1"}));
        QCOMPARE(view->currentDataRow(), row);
        QCOMPARE(view->currentDataColumn(), column);
        // The program needs only a few of the 15 networks; the empty ones must survive the check
        // too.
        QCOMPARE(view->getNetworkData()->networkCount(), 15);
    }

    // Compile All lays a ladder out again a network at a time: the result is the one the
    // whole program converted at once gives, step addresses included.
    void compileLaysOutEachNetworkAsTheWhole()
    {
        // Two windows get the same list: `w` is laid out again by its own check, `whole` by hand
        // in a single conversion, and the two grids are compared at the end.
        auto w = listProgram(QStringLiteral("MAIN"), QString::fromLatin1(kNetworks));
        auto whole = listProgram(QStringLiteral("MAIN"), QString::fromLatin1(kNetworks));
        QVERIFY(w && whole);
        QVERIFY(w->switchCodeMode(0));
        QVERIFY(whole->switchCodeMode(0));
        const QStringList before = layoutOf(*w->getTableView()->getNetworkData());
        // Guards the comparison below: two nearly empty grids would agree without proving
        // anything.
        QVERIFY(before.size() > 20);

        QVERIFY(w->checkProgram());
        QStringList lines;
        QVERIFY(whole->getTableView()->convertToStl(lines, false));
        QList<ladderBlock *> networks;
        ladderNetwork back(&networks);
        QStringList errors;
        QVERIFY(back.listToNetworks(lines, errors));
        // The blocks remain the test's to delete after the view has been built from them, since
        // the list holds plain pointers.
        whole->getTableView()->buildFromStl(&networks, true);
        for (ladderBlock *b : qAsConst(networks))
            DeleteBlock(b);
        QCOMPARE(layoutOf(*w->getTableView()->getNetworkData()),
                 layoutOf(*whole->getTableView()->getNetworkData()));
    }

    // Lines of a network that do not convert back leave that network and the ones after
    // it as they were.
    void networkThatDoesNotConvertBackKeepsItsRows()
    {
        auto w = listProgram(QStringLiteral("MAIN"), QString::fromLatin1(kNetworks));
        QVERIFY(w && w->switchCodeMode(0));
        programTableView *view = w->getTableView();
        const QStringList before = layoutOf(*view->getNetworkData());
        QStringList lines;
        QVERIFY(view->convertToStl(lines, false));
        const int third = lines.indexOf("//timers");
        QVERIFY(third > 0);
        // The bad line goes right behind the title, so the first two networks convert and the
        // third fails at its first instruction.
        lines.insert(third + 1, "OUTT Y4");
        QVERIFY(!view->rebuildFromLines(lines));
        // The whole grid is compared, so the networks ahead of the bad one must also come out with
        // the same elements and step addresses.
        QCOMPARE(layoutOf(*view->getNetworkData()), before);
        // The grid still converts to the program it was.
        lines.removeAt(third + 1);
        QStringList again;
        QVERIFY(view->convertToStl(again, false));
        QCOMPARE(again, lines);
    }

    // Each pair sits on both sides of a limit where the operand costs one step more: P255 takes 1
    // and P256 takes 2, S1021 takes 1 and S1022 takes 2, PLF M100 takes 2 and PLF M3584 takes 3.
    void stepCounts_data()
    {
        QTest::addColumn<int>("typeCode");
        QTest::addColumn<QString>("operand");
        QTest::addColumn<int>("steps");
        QTest::newRow("pointer 255") << 106 << "P255" << 1;
        QTest::newRow("pointer 256") << 106 << "P256" << 2;
        QTest::newRow("state 1021") << 113 << "S1021" << 1;
        QTest::newRow("state 1022") << 113 << "S1022" << 2;
        // Basic instructions up to the falling-edge pulse take their steps from the
        // operand's device and number, not from the catalogue.
        QTest::newRow("PLF M3584") << 24 << "M3584" << 3;
        QTest::newRow("PLF M100") << 24 << "M100" << 2;
        QTest::newRow("PLS M3584") << 23 << "M3584" << 3;
        QTest::newRow("LD M3584") << 1 << "M3584" << 3;
    }
    void stepCounts()
    {
        QFETCH(int, typeCode);
        QFETCH(QString, operand);
        QFETCH(int, steps);
        // Turns the type code into the text a step list would hold, so type code 24 with M3584 is
        // counted as the line "PLF M3584".
        const QString mnemonic = mnemonicOf(typeCode);
        QVERIFY(!mnemonic.isEmpty());
        QCOMPARE(programWnd::stepsOfLine(mnemonic + QLatin1Char(' ') + operand), steps);
        // An unknown mnemonic counts as no steps; it is not an error.
        QCOMPARE(programWnd::stepsOfLine(QStringLiteral("NOSUCH X0")), 0);
    }

    // Lines split at single spaces: any case of the mnemonic, empty words and odd operands
    // count as the operand's device and number say, else as the catalogue says.
    void stepsOfOddLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("steps"); // -1: the catalogue's count of the first word
        QTest::newRow("plain") << "LD M1536" << 2;
        QTest::newRow("lower-case mnemonic") << "ld M1536" << 2;
        QTest::newRow("mixed-case mnemonic") << "Ld M3584" << 3;
        // Splitting at single spaces makes the second word empty, so no operand is found and the
        // catalogue's count applies. The trailing space two rows below comes after the operand and
        // changes nothing.
        QTest::newRow("two spaces") << "LD  M1536" << -1;
        QTest::newRow("trailing space") << "LD M1536 " << 2;
        QTest::newRow("tab in the operand") << "LD M\t1536" << 2;
        QTest::newRow("no operand") << "LD" << -1;
        QTest::newRow("trailing letter") << "LD M1536A" << -1;
        QTest::newRow("bit of D") << "LD D100.5" << 3;
        QTest::newRow("bad bit of D") << "LD D100.G" << -1;
        QTest::newRow("indexed") << "LD M10V1" << 3;
        // Here the device that decides is the second operand: N0 is passed over and M3584 gives
        // the 4 steps. Without it, as in the next row, the catalogue decides.
        QTest::newRow("MC rule") << "MC N0 M3584" << 4;
        QTest::newRow("MC without device") << "MC N0" << -1;
        QTest::newRow("OUT rule") << "OUT C200 K5" << 5;
        QTest::newRow("OUT rule signed") << "OUT C+200 K5" << 5;
        QTest::newRow("pointer signed") << "LBL P+256" << 2;
        QTest::newRow("pointer leading zero") << "LBL P0256" << 2;
        QTest::newRow("pointer with letter") << "LBL P256x" << 1;
        // A number that does not fit an int falls back to 1 step and is not treated as a large
        // pointer.
        QTest::newRow("pointer beyond int") << "LBL P99999999999" << 1;
        QTest::newRow("pointer letter alone") << "LBL P" << 1;
        QTest::newRow("pointer split") << "LBL P 256" << 1;
        QTest::newRow("state") << "STL S1022" << 2;
        QTest::newRow("state with space before") << "STL S\t1022" << 2;
        QTest::newRow("empty line") << "" << -1;
        QTest::newRow("unknown") << "NOSUCH M1536" << 0;
    }
    void stepsOfOddLines()
    {
        QFETCH(QString, line);
        QFETCH(int, steps);
        if (steps < 0) {
            const instructionDefinition *d =
                insModule::instance()->definitionByName(line.section(QLatin1Char(' '), 0, 0));
            QVERIFY(d);
            steps = d->stepCount();
        }
        QCOMPARE(programWnd::stepsOfLine(line), steps);
    }

    // A step-list line counts as many steps as the element of the same instruction.
    void lineStepsAgreeWithElements_data()
    {
        QTest::addColumn<QString>("line");
        for (const char *line : {"LD X0", "LD M3000", "LD SM10", "OUT Y0", "OUT T0 K10",
                                 "OUT C210 K5", "SET M4000", "MOV K1 D0", "PLF M3584", "PLS M2000"})
            QTest::newRow(line) << QString::fromLatin1(line);
    }
    void lineStepsAgreeWithElements()
    {
        QFETCH(QString, line);
        // takeFirst() below removes the mnemonic, which leaves only the operands for
        // createElement(): "OUT T0 K10" becomes OUT with T0 and K10.
        QStringList words = line.split(QLatin1Char(' '));
        insModule *ins = insModule::instance();
        instructionDefinition *d = ins->definitionByName(words.takeFirst());
        QVERIFY(d);
        instructionBaseClass *e = ins->createElement(d, words);
        QVERIFY(e);
        QCOMPARE(programWnd::stepsOfLine(line), e->stepCount());
        // The element came from insModule and is handed back to it, not deleted directly.
        ins->deleteElement(e);
    }

    // A program counts the steps of its lines, each line of an instruction by its own
    // operand however often the instruction comes.
    void programStepsAreThoseOfItsLines()
    {
        // With no program counted as the last one, no FEND joins the list, so the sum covers just
        // the lines given here.
        programWnd::setProgramOrder([] { return false; }, [](const QString &) { return false; });
        // PLF comes once with M3584 for 3 steps and once with M100 for 2, so a count remembered
        // per mnemonic would give a wrong total.
        auto w = listProgram(QStringLiteral("MAIN"),
                             QStringLiteral("LD X0\nLD M3584\nANB\nOUT Y0\nLD X1\nPLF M3584\n"
                                            "LD X2\nPLF M100\nLD M100\nOUT Y1"));
        QVERIFY(w);
        QVERIFY(w->checkProgram());
        int expected = 0;
        for (const QString &line : w->stlList())
            expected += programWnd::stepsOfLine(line);
        // Some lines count more than one step, and not alike for the same instruction.
        QVERIFY(expected > w->stlList().size());
        QStringList out;
        int steps = 0;
        w->getStlList(out, steps);
        QCOMPARE(steps, expected);
    }

    // The fault diagnosis finds a step by the window's step count: a program counts the
    // same steps shown as a list as shown as a ladder, and as its compile counts.
    void stepCountIsTheSameInBothModes()
    {
        programWnd::setProgramOrder([] { return false; }, [](const QString &) { return false; });
        auto w = listProgram(QStringLiteral("MAIN"),
                             QStringLiteral("LD X0\nOUT C210 K5\nLD M3584\nSET M4000\n"
                                            "LD X1\nOUT T0 K10"));
        QVERIFY(w);
        // Taken before the check and before the switch to the ladder, so it rests on the list text
        // alone; the compile and the ladder are then measured against it.
        const int asList = w->getStepCount();
        QVERIFY(w->checkProgram());
        QStringList out;
        int compiled = 0;
        w->getStlList(out, compiled);
        // Makes sure some line takes more than one step; otherwise a plain count of lines would
        // pass as well.
        QVERIFY(compiled > out.size());
        QCOMPARE(asList, compiled);
        QVERIFY(w->switchCodeMode(0));
        QCOMPARE(w->getStepCount(), asList);
    }

    void compileWritesTheLibraryEntry()
    {
        auto w = listProgram(QStringLiteral("SBR_1"), QStringLiteral("LD X0\nOUT Y0"));
        QVERIFY(w);
        QVERIFY(w->compileWnd(QStringLiteral("LIB_NEW")));
        QCOMPARE(m_dock->messages().last(), QStringLiteral("Compile succeed ."));
        programTextEdit back(QStringLiteral("x"));
        QVERIFY(back.loadFromLibFile(QStringLiteral("LIB_NEW")));
        // The entry holds the program's own lines: the SBR_1 header and the SRET of the step list
        // are not stored with it.
        QCOMPARE(back.documentLines(), (QStringList{"LD X0", "OUT Y0"}));
    }

    // A good compile whose entry cannot be written is reported and fails.
    void failedLibraryWriteIsReported()
    {
        auto w = listProgram(QStringLiteral("SBR_1"), QStringLiteral("LD X0\nOUT Y0"));
        QVERIFY(w);
        // A directory takes the path of the entry's file, so opening that file for writing fails
        // whatever rights the user has.
        QVERIFY(QDir().mkpath(programLibraryPath() + QStringLiteral("/LIB_DIR.plb")));
        QVERIFY(!w->compileWnd(QStringLiteral("LIB_DIR")));
        const QStringList shown = m_dock->messages();
        // The compile still reports its own success; the failed write follows as the last message
        // and alone makes the result false.
        QVERIFY(shown.contains(QStringLiteral("Compile succeed .")));
        QCOMPARE(shown.last(),
                 QStringLiteral("The program library entry LIB_DIR could not be written."));
    }

    void failedCompileWritesNothing()
    {
        auto w = listProgram(QStringLiteral("SBR_1"), QStringLiteral("LD X0\nTRAN"));
        QVERIFY(w);
        QVERIFY(!w->compileWnd(QStringLiteral("LIB_BAD")));
        // The heading is printed before the outcome is known, so it also leads the messages of a
        // failed compile.
        QCOMPARE(m_dock->messages().first(),
                 QStringLiteral("------------ Tolvex : Project() Compile message ------------"));
        QCOMPARE(m_dock->messages().last(), QStringLiteral("Compile failed ."));
        QVERIFY(!QFile::exists(programLibraryPath() + QStringLiteral("/LIB_BAD.plb")));
    }

    void incompleteLadderIsReported()
    {
        // A contact with no output: its network does not convert.
        ladderData grid;
        grid.reset();
        QList<ladderBlock *> blocks;
        ladderNetwork conv(&blocks);
        QStringList errors;
        QVERIFY(conv.listToNetworks({"LD X0", "OUT Y0"}, errors));
        QList<ladderRow *> rows;
        // The rows still belong to their blocks and are only borrowed here, so the blocks are
        // deleted at the very end.
        for (ladderBlock *b : qAsConst(blocks))
            rows << b->rows;
        QVERIFY(!rows.isEmpty());
        QStringList shown;
        // The sink holds a reference to the local `shown`, so it has to be removed before this
        // function returns.
        programTableView::setOutputSink([&](const QString &t, bool) { shown << t; });
        // The complete rung must pass silently: the list compared below holds exactly one message,
        // the one from the second check.
        QVERIFY(checkLadderComplete(rows));
        // Take the coil away.
        for (ladderRow *r : qAsConst(rows))
            for (int c = 2; c < ladderRow::kColumns; ++c)
                r->cellAt(c)->clearElement();
        QVERIFY(!checkLadderComplete(rows));
        programTableView::setOutputSink({});
        QCOMPARE(shown, QStringList{"Incomplete Ladder Diagram"});
        for (ladderBlock *b : qAsConst(blocks))
            DeleteBlock(b);
    }
};

TV_TEST_CLASS(TestProgramCheck)
#include "tst_programcheck.moc"
