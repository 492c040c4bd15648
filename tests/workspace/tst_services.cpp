// The MDI area's cross-window services over test windows of every kind: symbol lookups,
// data block, CAM and function-block data, the find options, and the tab and title
// behaviour a tree click relies on.
#include "workspacefixture.h"
#include "../shell/shellfixture.h"

#include "mainwindow.h"
#include "middlewin.h"

#include "communication.h"
#include "findoptions.h"
#include "ladderhost.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using wstest::ProjectSpec;
using wstest::scripts;

namespace {

// Answers with whatever its public field holds at the moment of the call and hands out a copy. A
// function can therefore change the options after installing the object. It is installed by
// address, so it must stay alive until the source is replaced or removed.
class FixedOptions : public tv::FindOptionsSource
{
public:
    tv::FindOptions findOptions() const override { return options; }
    tv::FindOptions options;
};

} // namespace

// The functions share one order of work: fill scripts() with what the test windows shall answer,
// open a project that names those windows, then ask the area. The script entries are keyed by
// window name, so a name in the spec and its key must match.
class TestWorkspaceServices : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;

    MiddleWin &area() { return *m_shell->window().middleWin(); }
    // The && keeps a project that could not be written from being opened; the caller's QVERIFY
    // then reports the failure of either step.
    bool open(const ProjectSpec &spec)
    {
        const QString path = m_shell->home().path("projects/Cell.tvp");
        return wstest::writeProject(path, spec) && wstest::openProject(m_shell->window(), path);
    }

private slots:
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        communication::setConnectFailHandler([](int) {});
        wstest::registerTestWindows();
        m_shell->window().show();
    }
    void cleanup()
    {
        // The source goes first because it may be an object local to the function that has just
        // ended. The project is closed while its window still exists, the shell follows, and the
        // test windows are unregistered once nothing uses them.
        tv::installFindOptionsSource(nullptr);
        wstest::closeProject(m_shell->window());
        m_shell.reset();
        wstest::unregisterTestWindows();
    }

    void symbolLookups()
    {
        // Tools comes first in the list of symbol tables below, so it is the table that answers
        // for addresses, symbols and notes. D20 in Axes is there to show that a second table is
        // not asked.
        scripts()["Tools"].rows = {{"D10", "Speed", "spindle speed"}, {"D12", "Feed", ""}};
        scripts()["Axes"].rows = {{"D20", "Pos", "axis position"}};
        scripts()["GlobalSymbol"].rows = {{"D30", "Shared", "global"}};
        ProjectSpec spec;
        spec.symbols = QStringList{"Tools", "Axes", "GlobalSymbol"};
        QVERIFY(open(spec));
        QCOMPARE(area().symbolToAddress("Speed"), QString("D10"));
        QCOMPARE(area().symbolToAddress("Pos"), QString()); // only the first table answers
        // Without the motion-control table the parameter is ignored.
        QCOMPARE(area().addressToSymbol("D10", "Mode"), QString("Speed"));
        // The outputs are filled beforehand to show that a failed lookup leaves both strings as
        // they were: "keep" and "keep" still join to "keepkeep".
        QString symbol = "keep", note = "keep";
        QVERIFY(!area().getSymbolInfo("D99", symbol, note, QString()));
        QCOMPARE(symbol + note, QString("keepkeep"));
        QVERIFY(area().getSymbolInfo("D10", symbol, note, QString()));
        QCOMPARE(note, QString("spindle speed"));
        // The element notes of the editors: the first table answers, by address or symbol.
        QCOMPARE(area().noteOf("D10"), QString("spindle speed"));
        QCOMPARE(area().noteOf("Speed"), QString("spindle speed"));
        QCOMPARE(area().noteOf("D20"), QString());
        // Written by address and read back by symbol: D12 and Feed are one row, so the note given
        // to D12 has to appear under Feed.
        area().setAddressNote("D12", "feed rate");
        QCOMPARE(area().noteOf("Feed"), QString("feed rate"));
        // The ladder editor asks the main window's host, which asks the area.
        QCOMPARE(ladderEditorHost::current().noteOf("D12"), QString("feed rate"));
        // No row holds D14 yet. The note alone creates one, which the symbol written below then
        // joins; the collected lists show D14 once, still with the note "depth".
        ladderEditorHost::current().setAddressNote("D14", "depth");
        QCOMPARE(area().noteOf("D14"), QString("depth"));

        area().writeSymbol("D14", "Depth");
        QCOMPARE(area().symbolToAddress("Depth"), QString("D14"));
        QVERIFY(area().checkSymbol("Depth") && !area().checkSymbol("1x"));
        QVERIFY(area().checkAddress("D1") && !area().checkAddress("Q1"));
        // Any table knows a symbol name, the global one included.
        QVERIFY(area().isSymbolName("Pos") && area().isSymbolName("Shared"));
        QVERIFY(!area().isSymbolName("Nope"));

        QStringList notes, addresses;
        area().collectLocalSymbols(notes, addresses);
        // The rows come table by table in project order: three from Tools, the added D14 included,
        // then D20 from Axes. D30 is absent because the global table is not collected.
        QCOMPARE(addresses, QStringList({"D10", "D12", "D14", "D20"}));
        QCOMPARE(notes, QStringList({"spindle speed", "feed rate", "depth", "axis position"}));
        QVERIFY(area().hasSeveralUserSymbolTables());
        // Tools and GlobalSymbol remain after this, and the answer turns to false: the global
        // table does not count as a user table.
        area().removeMiddleContent("Axes", WND_SYMBOL);
        QVERIFY(!area().hasSeveralUserSymbolTables());
    }

    void withoutSymbolTables()
    {
        // An empty factory means that no symbol window can be made, so every lookup below runs
        // with no table at all. It has to be cleared before the project opens.
        MiddleWin::setWndFactory(WND_SYMBOL, {});
        QVERIFY(open(ProjectSpec()));
        QVERIFY(!area().getFirstSymbolWnd());
        QCOMPARE(area().symbolToAddress("Speed"), QString());
        QCOMPARE(area().addressToSymbol("D10", QString()), QString());
        QString symbol, note;
        QVERIFY(!area().getSymbolInfo("D10", symbol, note, QString()));
        // Writing with no table must neither fail nor leave anything behind, which the check after
        // it shows; the note set below is tested the same way.
        area().writeSymbol("D10", "Speed");
        QVERIFY(!area().checkSymbol("Speed"));
        area().setAddressNote("D10", "speed");
        QCOMPARE(area().noteOf("D10"), QString());
        // The two checks differ without a table: an address passes whatever it is, a symbol is
        // refused.
        QVERIFY(area().checkAddress("anything"));
        QVERIFY(!area().isSymbolName("Speed"));
        QVERIFY(!area().hasSeveralUserSymbolTables());
    }

    // On RZ50 the motion-control table answers its enumeration symbols first.
    void motionControlSymbols()
    {
        // The value 3 is placed in both tables on purpose. As an ordinary address it is named
        // Three, as a value of Mode it is named Absolute, so the answer tells which table was
        // asked.
        scripts()["Tools"].rows = {{"D10", "Speed", "spindle speed"}, {"3", "Three", "a number"}};
        scripts()["MotContSymbol"].rows = {{"Mode", "3", "Absolute", "absolute positioning"},
                                           {"Mode", "4", "Relative", "relative positioning"}};
        ProjectSpec spec;
        spec.model = "RZ50";
        spec.symbols = QStringList{"Tools", "GlobalSymbol"};
        QVERIFY(open(spec));
        QVERIFY(area().motContSymbolWnd());
        QCOMPARE(area().symbolToAddress("Absolute"), QString("3"));
        QCOMPARE(area().symbolToAddress("Speed"), QString("D10"));
        QCOMPARE(area().addressToSymbol("3", "Mode"), QString("Absolute"));
        // Speed names no group in the motion-control table, so the same address 3 falls through to
        // Tools and gives Three.
        QCOMPARE(area().addressToSymbol("3", "Speed"), QString("Three"));
        QString symbol, note;
        QVERIFY(area().getSymbolInfo("4", symbol, note, "Mode"));
        QCOMPARE(symbol + "/" + note, QString("Relative/relative positioning"));
        // Mode has the values 3 and 4 only. D10 is not among them, so the lookup goes on to the
        // ordinary table in spite of the parameter.
        QVERIFY(area().getSymbolInfo("D10", symbol, note, "Mode"));
        QCOMPARE(symbol, QString("Speed"));

        QStringList symbols, values;
        area().updateMotContSymbols("Mode", symbols, values);
        QCOMPARE(symbols, QStringList({"Absolute", "Relative"}));
        QCOMPARE(values, QStringList({"3", "4"}));
        QStringList notes, addresses;
        area().collectLocalSymbols(notes, addresses);
        // Only the two rows of Tools are collected. The 3 comes from the row named Three, and the
        // value 4, which exists in the motion-control table alone, is missing.
        QCOMPARE(addresses, QStringList({"D10", "3"}));
    }

    void dataBlock_data()
    {
        QTest::addColumn<bool>("window");
        QTest::newRow("with the window") << true;
        QTest::newRow("without") << false;
    }
    void dataBlock()
    {
        QFETCH(bool, window);
        // Cleared before opening, so the second data row runs the same calls with no data block
        // window. They must then leave their outputs empty and log nothing.
        if (!window)
            MiddleWin::setWndFactory(WND_DATA_BLOCK, {});
        scripts()["Data Block"].rows = {{"R100", "INT", "DEC", "5", "speed"}};
        QVERIFY(open(ProjectSpec()));
        QCOMPARE(area().dataBlockWnd() != nullptr, window);

        // One record and an empty second list, which is what the log entry exchangeRows(1,0)
        // counts.
        area().dataBlockExchange({DataBlockRecord{}}, {});
        QList<DataBlockRecord> records;
        bool guarded = false;
        area().buildDataBlockDownload(records, guarded);
        QCOMPARE(records.size(), window ? 1 : 0);
        QCOMPARE(guarded, window);
        if (window)
            QCOMPARE(records.first().values, QList<qint16>({1, 2, 3, 4, 5}));
        QList<DataBlockRange> ranges;
        bool flag = false;
        area().loadDataBlockUpload(ranges, &flag);
        QCOMPARE(ranges.size(), window ? 1 : 0);
        QList<QStringList> rows;
        area().getDataBlockRows(rows);
        QCOMPARE(rows.size(), window ? 1 : 0);
        // Six rows are passed, four of them empty, and the log must say 6: the area hands over all
        // rows without dropping the empty ones.
        area().importDataBlockCsv({{"Data Block"}, {}, {}, {}, {}, {"R1", "INT"}});
        const QStringList expected =
            window ? QStringList{"Data Block:exchangeRows(1,0)",
                                 "Data Block:buildReadRanges(guard)", "Data Block:importCsvRows(6)"}
                   : QStringList();
        QStringList calls = wstest::callLog().filter("Data Block:");
        // The windows log their initialisation too. Those entries belong to opening the project
        // and would disturb the comparison of the service calls.
        calls.removeAll("Data Block:initWnd");
        QCOMPARE(calls, expected);
    }

    void camTables()
    {
        // Cam1 passes and Cam2 fails, so the name returned must be Cam2. With the result set back
        // to true all three pass and the name stays empty.
        scripts()["Cam2"].checkResult = false;
        ProjectSpec spec;
        spec.model = "RZ50";
        spec.cams = QStringList{"Cam1", "Cam2", "Cam3"};
        QVERIFY(open(spec));
        QString bad;
        QVERIFY(!area().checkCamTables(bad));
        QCOMPARE(bad, QString("Cam2"));
        scripts()["Cam2"].checkResult = true;
        bad.clear();
        QVERIFY(area().checkCamTables(bad));
        QVERIFY(bad.isEmpty());

        QStringList properties, nodes, tappets;
        area().getCamDownloadData(properties, nodes, tappets);
        QCOMPARE(properties, QStringList({"Cam1:property", "Cam2:property", "Cam3:property"}));
        // The node and tappet lists share one running number. The table at position i gets 2i for
        // its nodes and 2i+1 for its tappets, so Cam2 at position 1 has 2 and 3.
        QCOMPARE(nodes, QStringList({"Number: 0", "Cam1:node", "Number: 2", "Cam2:node",
                                     "Number: 4", "Cam3:node"}));
        QCOMPARE(tappets, QStringList({"Number: 1", "Cam1:tappet", "Number: 3", "Cam2:tappet",
                                       "Number: 5", "Cam3:tappet"}));

        // Emptied so that the comparison below sees nothing but the import and export calls, not
        // those made while opening.
        wstest::callLog().clear();
        area().importCAMTable("Cam2");
        area().exportCAMTable("Cam3", true);
        area().importCAMTable(QString()); // names no table
        area().exportCAMTable("Cam9", false);
        QCOMPARE(wstest::callLog(), QStringList({"Cam2:importCsv", "Cam3:exportCsv(1)"}));
    }

    // A function block's window carries the bare name, so the tree finds it, the save
    // writes it and the instruction check and parameter rows reach it.
    void functionBlocks()
    {
        scripts()["Scale"].rows = {{"In", "IN", "WORD"}, {"Out", "OUT", "WORD"}};
        scripts()["Scale"].steps = 2;
        ProjectSpec spec;
        spec.model = "RZ50";
        // The marker behind the name makes the program entry a function block. It must not reach
        // the window, which is found and titled as plain Scale.
        spec.programs = QStringList{"MAIN", "Scale####FunctionBlock###"};
        QVERIFY(open(spec));
        MdiWindowBase *fb = area().findWnd(WND_FUNCTION_BLOCK, "Scale");
        QVERIFY(fb);
        QCOMPARE(fb->windowTitle(), QString("Scale"));
        // Showing a block that is already open has to activate its window, so the number of
        // windows must not grow.
        const int before = area().getWndList().size();
        area().showMiddleContent("Scale", WND_FUNCTION_BLOCK);
        QCOMPARE(area().getWndList().size(), before);
        TV_TRY_COMPARE(area().activeSubWindow(), static_cast<QMdiSubWindow *>(fb));
        QCOMPARE(area().getCurrentWndName(), QString("Scale"));

        QStringList rows;
        area().getFbParamTable("Scale", rows);
        QCOMPARE(rows, QStringList({"In#IN#WORD", "Out#OUT#WORD"}));
        rows.clear();
        area().getFbParamTable(QString(), rows);
        area().getFbParamTable("Other", rows);
        QVERIFY(rows.isEmpty());
        // Scale was given 2 steps and answers 42, while MAIN, with no steps set here, answers 40
        // further down. The difference shows that the active window is the one asked.
        QCOMPARE(area().getCurrentFbGotoInfo(), 42);

        auto *test = dynamic_cast<wstest::TestFbWnd *>(fb);
        // The result says whether there was a selection to clear: false with nothing selected,
        // true for cells, and true once for cells and networks together, after which both must be
        // gone.
        QVERIFY(!area().clearFbSelection());
        test->cellsSelected = true;
        QVERIFY(area().clearFbSelection());
        QVERIFY(!test->cellsSelected);
        test->networkSelected = test->cellsSelected = true;
        QVERIFY(area().clearFbSelection());
        QVERIFY(!test->networkSelected && !test->cellsSelected);
        area().selectAllInCurrentFbWnd();
        QVERIFY(wstest::callLog().contains("Scale:selectAllNetworks"));

        QTemporaryDir dir;
        QVERIFY(area().saveWnd(WND_FUNCTION_BLOCK, "Scale", dir.path()));
        // The name with its marker is accepted as well and leads to the same file, Scale.pgm.
        QVERIFY(area().saveWnd(WND_FUNCTION_BLOCK, "Scale####FunctionBlock###", dir.path()));
        QVERIFY(QFileInfo::exists(dir.filePath("Scale.pgm")));

        // Another kind active: no go-to information.
        area().showWindow(WND_FUNCTION_BLOCK, "MAIN", 0);
        TV_TRY_COMPARE(area().getCurrentWndName(), QString("MAIN"));
        QCOMPARE(area().getCurrentFbGotoInfo(), 40);
        area().showWindow(WND_MONITOR, "Table 1", 0);
        TV_TRY_COMPARE(area().getCurrentWndType(), WND_MONITOR);
        QCOMPARE(area().getCurrentFbGotoInfo(), 0);
        QVERIFY(!area().clearFbSelection());
    }

    void findOptions_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("defaults") << false;
        QTest::newRow("from the dialog") << true;
    }
    void findOptions()
    {
        QFETCH(bool, installed);
        // Each value differs from the default expected below, so an answer shows whether it came
        // from this object. cleanup() removes the source after this local has gone, before
        // anything else is done.
        FixedOptions dialog;
        dialog.options.findType = 3;
        dialog.options.findDirection = 1;
        dialog.options.findPlace = 2;
        dialog.options.caseSensitive = true;
        dialog.options.wholeMatching = true;
        dialog.options.loopLookup = true;
        if (installed)
            tv::installFindOptionsSource(&dialog);
        QCOMPARE(area().getFindType(), installed ? 3 : 1);
        QCOMPARE(area().getFindDirection(), installed ? 1 : 2);
        QCOMPARE(area().getFindPlace(), installed ? 2 : 1);
        QCOMPARE(area().isCaseSensitive(), installed);
        QCOMPARE(area().isWholeMatching(), installed);
        QCOMPARE(area().isLoopLookup(), installed);
        // Read at the moment of asking, not kept.
        dialog.options.wholeMatching = false;
        QVERIFY(!area().isWholeMatching());
    }

    // Closing the only tab, then opening it again from the tree, makes it the active tab.
    void reopenAfterTheOnlyTabClosed()
    {
        QVERIFY(open(ProjectSpec()));
        // A QPointer turns null when its object is deleted. Comparing the active window with it
        // after the close thus also shows that closing kept the window and that opening brought
        // back the same one.
        QPointer<MdiWindowBase> main = area().findWnd(WND_PROGRAM, "MAIN");
        TV_TRY_COMPARE(area().activeSubWindow(), static_cast<QMdiSubWindow *>(main.data()));
        QSignalSpy change(&area(), &MiddleWin::sigMiddleWndChange);
        main->close();
        QVERIFY(area().subWindowList().isEmpty());
        // The signal carries the window type as its first argument and the window name as its
        // third; with no tab left the type is WND_NONE.
        QCOMPARE(change.last().at(0).value<WND_TYPE>(), WND_NONE);
        area().showMiddleContent("MAIN", WND_PROGRAM);
        QCOMPARE(wstest::tabsOf(area()), QStringList({"MAIN"}));
        TV_TRY_COMPARE(area().activeSubWindow(), static_cast<QMdiSubWindow *>(main.data()));
        QCOMPARE(area().getCurrentWndName(), QString("MAIN"));
        QCOMPARE(change.last().at(2).toString(), QString("MAIN"));
        // And once more.
        main->close();
        area().showMiddleContent("MAIN", WND_PROGRAM);
        TV_TRY_COMPARE(area().activeSubWindow(), static_cast<QMdiSubWindow *>(main.data()));
        QCOMPARE(area().getCurrentWndName(), QString("MAIN"));
    }
};

TV_TEST_CLASS(TestWorkspaceServices)
#include "tst_services.moc"
