// Program windows rebuilt from a program read back from the controller: the split of the
// list into MAIN, subroutines, interrupts and function blocks, withheld programs built
// locked, names that cannot become files left out, the CAM tables' tappet lists, and the
// change of project type between ladder and SFC.
#include "workspacefixture.h"
#include "../shell/shellfixture.h"

#include "actionfile.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "outputdock.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "uploadsplit.h"

#include "communication.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"

#include <QStandardItem>
#include <QTest>

using wstest::ProjectSpec;

namespace {

// Keeps only the first line of each block, the one that names it, so a split can be compared as a
// flat list. value(0) gives an empty string for an empty block, so a bad split shows up as a
// mismatch instead of an assertion.
QStringList blockNames(const QList<QStringList> &blocks)
{
    QStringList out;
    for (const QStringList &b : blocks)
        out << b.value(0);
    return out;
}

// One block of each kind: main up to FEND, a subroutine from LBL P1 to SRET, an interrupt from
// INT_2(I002) to IRET. Several tests derive their expected names from it, such as SBR_1 from P1,
// so a change here has to be carried into them.
const QStringList kUpload{"LD X0", "OUT Y0",      "FEND",  "LBL P1", "LD X1", "OUT Y1",
                          "SRET",  "INT_2(I002)", "LD X2", "OUT Y2", "IRET"};

} // namespace

// The split and tappet tests call plain functions; the others open a project, run an upload or a
// type change, and then compare windows, tree items, tabs, locks and the lists held in
// wstest::scripts() under the window name.
class TestUpload : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    // Declared after m_shell, so even without cleanup() it would be destroyed before the shell.
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;

    // This and the two accessors below dereference what the shell owns, so they are valid only
    // between init() and cleanup().
    MainWindow &window() { return m_shell->window(); }
    MiddleWin &area() { return *window().middleWin(); }
    ProjectTreeView &tree() { return *window().projectTreeDock()->getTreeView(); }
    // The project is written under the shell's own home and opened only if the write succeeded.
    // Tests wrap the call in QVERIFY so that they stop here when there is no project to work on.
    bool open(const ProjectSpec &spec)
    {
        const QString path = m_shell->home().path("projects/Upload.tvp");
        return wstest::writeProject(path, spec) && wstest::openProject(window(), path);
    }
    // Reads the direct children of the tree's program node in row order, so comparisons check the
    // order as well as the names.
    QStringList programItems()
    {
        auto *model = qobject_cast<ProjectTreeModel *>(tree().model());
        QStringList out;
        QStandardItem *node = model->programBlockNode();
        for (int r = 0; r < node->rowCount(); ++r)
            out << node->child(r)->text();
        return out;
    }
    // Window names of one kind in the order of the area's list. A window counts even when it has
    // no tab: after an upload three programs are listed while only MAIN has a tab.
    QStringList programWnds(WND_TYPE kind)
    {
        QStringList out;
        for (const MdiWindowBase *w : area().getWndList())
            if (w->getWndType() == kind)
                out << w->getWndName();
        return out;
    }
    // Gives -1 when no such window exists, since dynamic_cast of a null pointer is null, and also
    // when the window has no ProgramWndOps. Comparing with 0 or 1 therefore also checks that the
    // window is there.
    int lockOf(WND_TYPE kind, const QString &name)
    {
        auto *ops = dynamic_cast<ProgramWndOps *>(area().findWnd(kind, name));
        return ops ? ops->lockState() : -1;
    }

private slots:
    // Qt Test runs this before each test function and each data row, so no row sees another's
    // windows. The shell comes first because window() depends on it.
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        // An empty handler, so a failed connection has no effect on the test through this route.
        communication::setConnectFailHandler([](int) {});
        wstest::registerTestWindows();
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
    }
    // Runs even when a check has ended the test early. The project is closed while the main window
    // still exists, and the test windows are unregistered only after the shell is gone.
    void cleanup()
    {
        m_ui.reset();
        wstest::closeProject(window());
        m_shell.reset();
        wstest::unregisterTestWindows();
    }

    // The main column holds the whole expected program, while the other two hold only the first
    // line of each block, matching blockNames().
    void split_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("main");
        QTest::addColumn<QStringList>("subroutines");
        QTest::addColumn<QStringList>("interrupts");
        QTest::newRow("main, subroutine, interrupt")
            << kUpload << QStringList{"LD X0", "OUT Y0", "FEND"} << QStringList{"LBL P1"}
            << QStringList{"INT_2(I002)"};
        // Without a FEND the list still becomes main, and its END stays in it.
        QTest::newRow("main only") << QStringList{"LD X0", "END"} << QStringList{"LD X0", "END"}
                                   << QStringList() << QStringList();
        // After FEND a line belongs to a block only between its opening line and its return, so
        // both NOPs vanish.
        QTest::newRow("lines between blocks dropped")
            << QStringList{"FEND", "NOP", "LBL P3", "SRET", "NOP", "LBL P4", "SRET"}
            << QStringList{"FEND"} << QStringList{"LBL P3", "LBL P4"} << QStringList();
        // INT_5 has no IRET and is dropped, while P1, closed by SRET before it, is kept.
        QTest::newRow("open block at the end dropped")
            << QStringList{"FEND", "LBL P1", "SRET", "INT_5(I005)", "LD X0"} << QStringList{"FEND"}
            << QStringList{"LBL P1"} << QStringList();
    }
    void split()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, main);
        QFETCH(QStringList, subroutines);
        QFETCH(QStringList, interrupts);
        const UploadedPrograms out = splitUploadedPrograms(lines);
        QCOMPARE(out.main, main);
        QCOMPARE(blockNames(out.subroutines), subroutines);
        QCOMPARE(blockNames(out.interrupts), interrupts);
        // Block bodies are compared for this row only. first() has an element here, because a
        // failed QCOMPARE above would already have returned.
        if (lines == kUpload) {
            QCOMPARE(out.subroutines.first(), (QStringList{"LBL P1", "LD X1", "OUT Y1", "SRET"}));
            QCOMPARE(out.interrupts.first(),
                     (QStringList{"INT_2(I002)", "LD X2", "OUT Y2", "IRET"}));
        }
    }

    // In a call, the comment takes the place of the block's number: "FB_CALL  FB1 IN1 //Valve"
    // becomes "FB_CALL Valve IN1", with the double space reduced to one. A call without a comment,
    // or a line that is no call, passes unchanged.
    void fbSplit_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("inMain");
        QTest::newRow("call with comment") << "FB_CALL  FB1 IN1 //Valve"
                                           << "FB_CALL Valve IN1";
        QTest::newRow("subroutine call") << "CALL P1 //Motor"
                                         << "CALL Motor";
        QTest::newRow("no comment") << "FB_CALL FB1 IN1"
                                    << "FB_CALL FB1 IN1";
        QTest::newRow("not a call") << "LD X0 //note"
                                    << "LD X0 //note";
    }
    void fbSplit()
    {
        QFETCH(QString, line);
        QFETCH(QString, inMain);
        // The row's line opens main and the rest is fixed. A block's first line is replaced by its
        // name: the comment if there is one ("LBL P1 //Motor" gives "Motor"), otherwise the label
        // ("LBL I2" gives "I2"). P4 is never closed, so it appears in no list.
        const UploadedPrograms out = splitUploadedFbPrograms(
            {line, "FEND", "LBL P1 //Motor", "LD X1", "SRET", "LBL I2", "LD X2", "IRET",
             "LBL FB1 //Valve", "LD X3", "FB_RET", "LBL P4", "LD X4"});
        QCOMPARE(out.main, (QStringList{inMain, "FEND"}));
        QCOMPARE(out.subroutines, (QList<QStringList>{{"Motor", "LD X1", "SRET"}}));
        QCOMPARE(out.interrupts, (QList<QStringList>{{"I2", "LD X2", "IRET"}}));
        QCOMPARE(out.functionBlocks, (QList<QStringList>{{"Valve", "LD X3", "FB_RET"}}));
    }

    // Three CAM tables, only the second with tappets, one tappet list: the second gets it.
    void camTappets()
    {
        // The result has one entry per table: the index of its tappet list, or -1. Lists are
        // handed out in order to the tables that have tappets, so with three such tables and two
        // lists the third gets -1, and lists without tables give an empty result.
        QCOMPARE(assignCamTappets({false, true, false}, 1), (QList<int>{-1, 0, -1}));
        QCOMPARE(assignCamTappets({true, true, true}, 2), (QList<int>{0, 1, -1}));
        QCOMPARE(assignCamTappets({}, 3), QList<int>());
    }

    void uploadRebuildsPrograms()
    {
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "SBR_0", "SBR_3", "INT_1(I001)"};
        QVERIFY(open(spec));
        // Opens a tab on a program the upload will remove, so the later tab check also covers
        // closing it.
        area().showWindow(WND_PROGRAM, "SBR_0", 0);
        window().loadUploadedPrograms(kUpload, {}, {});
        // The old SBR_0, SBR_3 and INT_1 are gone. The names come from the list: "LBL P1" gives
        // SBR_1, and the interrupt's own first line is its window name.
        QCOMPARE(programWnds(WND_PROGRAM), (QStringList{"MAIN", "SBR_1", "INT_2(I002)"}));
        QCOMPARE(programItems(), (QStringList{"MAIN", "SBR_1", "INT_2(I002)"}));
        // MAIN's closing FEND is the compile's: the program keeps only a FEND typed in it.
        QCOMPARE(wstest::scripts()["MAIN"].stl, (QStringList{"LD X0", "OUT Y0"}));
        QCOMPARE(wstest::scripts()["SBR_1"].stl,
                 (QStringList{"LBL P1", "LD X1", "OUT Y1", "SRET"}));
        // The interrupt's name line is not part of its program.
        QCOMPARE(wstest::scripts()["INT_2(I002)"].stl, (QStringList{"LD X2", "OUT Y2", "IRET"}));
        QCOMPARE(wstest::tabsOf(area()), QStringList{"MAIN"});
        QCOMPARE(lockOf(WND_PROGRAM, "SBR_1"), 0);
        QCOMPARE(lockOf(WND_PROGRAM, "MAIN"), 0);
    }

    void emptyUploadChangesNothing()
    {
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "SBR_0"};
        QVERIFY(open(spec));
        const QStringList registry = wstest::registryOf(area());
        // An empty list returns true, as an upload with nothing locked does, but the existing
        // programs stay.
        QVERIFY(area().loadUploadedPrograms({}));
        QCOMPARE(wstest::registryOf(area()), registry);
        QCOMPARE(programItems(), (QStringList{"MAIN", "SBR_0"}));
    }

    void withheldProgramsLocked_data()
    {
        QTest::addColumn<int>("mainShielded");
        QTest::addColumn<int>("subsShielded");
        QTest::addColumn<int>("mainLock");
        QTest::addColumn<int>("subLock");
        QTest::newRow("nothing withheld") << 0 << 0 << 0 << 0;
        QTest::newRow("subroutines withheld") << 0 << 1 << 0 << 1;
        QTest::newRow("main withheld") << 1 << 0 << 1 << 0;
    }
    void withheldProgramsLocked()
    {
        QFETCH(int, mainShielded);
        QFETCH(int, subsShielded);
        QFETCH(int, mainLock);
        QFETCH(int, subLock);
        QVERIFY(open(ProjectSpec()));
        // The flags must be set before the load, which turns them into locks. The first covers
        // MAIN, the second both subroutines and interrupts.
        area().setShieldResult(mainShielded, subsShielded, 0, 0);
        const bool unlocked = area().loadUploadedPrograms(kUpload);
        // The result is true only if no program was locked, so one withheld group is enough to
        // make it false.
        QCOMPARE(unlocked, mainLock == 0 && subLock == 0);
        QCOMPARE(lockOf(WND_PROGRAM, "MAIN"), mainLock);
        QCOMPARE(lockOf(WND_PROGRAM, "SBR_1"), subLock);
        QCOMPARE(lockOf(WND_PROGRAM, "INT_2(I002)"), subLock);
        // A withheld MAIN is not shown.
        QCOMPARE(wstest::tabsOf(area()).contains("MAIN"), mainLock == 0);
        // MAIN's closing FEND is the compile's: the program keeps only a FEND typed in it.
        QCOMPARE(wstest::scripts()["MAIN"].stl, (QStringList{"LD X0", "OUT Y0"}));
    }

    // Names the controller sends become files: one that would leave the project folder
    // or repeat another is left out and reported.
    void unusableNamesLeftOut()
    {
        QVERIFY(open(ProjectSpec()));
        // P1/../../x and ../y would lead out of the folder, and the second P2 repeats a name,
        // which makes three blocks left out and one kept.
        area().loadUploadedPrograms({"FEND", "LBL P1/../../x", "SRET", "INT_../y", "IRET", "LBL P2",
                                     "SRET", "LBL P2", "LD X0", "SRET"});
        QCOMPARE(programWnds(WND_PROGRAM), (QStringList{"MAIN", "SBR_2"}));
        QCOMPARE(programItems(), (QStringList{"MAIN", "SBR_2"}));
        // Of two blocks with the same name the first wins: the body has no LD X0, which only the
        // second contains.
        QCOMPARE(wstest::scripts()["SBR_2"].stl, (QStringList{"LBL P2", "SRET"}));
        const QStringList dock = window().outputDock()->messages();
        // The fixture's index names a symbol table it has no file for, told at open.
        const QStringList left = dock.filter("read from the PLC has an unusable name");
        // Checked before first() is used, and it ties each rejected block to one message.
        QCOMPARE(left.size(), 3);
        QVERIFY(left.first().contains("SBR_1/../../x"));
    }

    // The function-block models: programs as function-block windows, calls named by
    // their comment in MAIN.
    void uploadWithFunctionBlocks()
    {
        ProjectSpec spec;
        // With this model the same upload call yields function-block windows instead of ladder
        // ones.
        spec.model = "RZ52";
        QVERIFY(open(spec));
        area().setShieldResult(0, 1, 0, 0);
        window().loadUploadedPrograms({"FB_CALL FB1 IN1 //Valve", "FEND", "LBL P1 //Motor", "LD X1",
                                       "SRET", "LBL I2", "LD X2", "IRET", "LBL FB1 //Valve",
                                       "LD X3", "FB_RET"},
                                      {}, {});
        // "LBL I2" has no comment, so its window is named INT_2, while Motor and Valve take their
        // names from the comments.
        QCOMPARE(programWnds(WND_FUNCTION_BLOCK), (QStringList{"MAIN", "Motor", "INT_2", "Valve"}));
        // Unlike in the ladder upload, FEND stays in MAIN here, and the other programs lose their
        // name line.
        QCOMPARE(wstest::scripts()["MAIN"].stl, (QStringList{"FB_CALL Valve IN1", "FEND"}));
        QCOMPARE(wstest::scripts()["Motor"].stl, (QStringList{"LD X1", "SRET"}));
        QCOMPARE(wstest::scripts()["Valve"].stl, (QStringList{"LD X3", "FB_RET"}));
        QCOMPARE(lockOf(WND_FUNCTION_BLOCK, "Motor"), 1);
        QCOMPARE(lockOf(WND_FUNCTION_BLOCK, "INT_2"), 1);
        // The second shield flag locks the subroutine and the interrupt but not the function
        // block.
        QCOMPARE(lockOf(WND_FUNCTION_BLOCK, "Valve"), 0);
        QVERIFY(programItems().contains("Motor"));
        QVERIFY(programItems().contains("INT_2"));
    }

    // An SFC project: the chart rebuilt from the list, the tree's blocks from its texts.
    void sfcFromUpload()
    {
        ProjectSpec spec;
        spec.codeMode = 2;
        spec.sfcBlocks = QStringList{"000:Block", "001:Old"};
        QVERIFY(open(spec));
        area().showWindow(WND_SFC, "000:Block", 0);
        // Taken before the upload, as the key for both the script and the call log below.
        const QString sfc = area().sfcWnd()->getWndName();
        // Cleared after showWindow, so the showBlock entry found later can only come from the
        // upload.
        wstest::callLog().clear();
        // Saving starts disabled, so finding it enabled at the end shows that the upload marked
        // the project as changed.
        QVERIFY(!window().actionFile()->saveAction()->isEnabled());
        window().loadUploadedPrograms({"STL S0", "LD X0", "STL S1", "END"}, {}, {});
        QCOMPARE(wstest::scripts()[sfc].stl, (QStringList{"STL S0", "LD X0", "STL S1", "END"}));
        auto *model = qobject_cast<ProjectTreeModel *>(tree().model());
        QStringList blocks;
        for (QStandardItem *item : model->sfcBlockItems())
            blocks << item->text();
        // The project began with two blocks, so three shows that the list was rebuilt. The two STL
        // lines account for the blocks at 1 and 2, after the one at 0.
        QCOMPARE(blocks.size(), 3);
        QVERIFY(blocks.at(1).contains("STL S0"));
        QVERIFY(blocks.at(2).contains("STL S1"));
        QVERIFY(wstest::callLog().contains(sfc + ":showBlock(000:Block)"));
        QVERIFY(window().actionFile()->saveAction()->isEnabled());
    }

    // Three CAM tables read back, only the second with tappets, and one tappet list: the
    // second gets it; the old tables go.
    void camTablesFromUpload()
    {
        ProjectSpec spec;
        spec.model = "RZ50";
        spec.cams = QStringList{"ECAM_1(1)", "ECAM_2(2)"};
        QVERIFY(open(spec));
        // Drops calls logged while opening, since the whole log is compared below.
        wstest::callLog().clear();
        const auto property = [](int id, int tappets) {
            UploadedCamProperty p;
            p.camId = quint8(id);
            p.tappetCount = qint16(tappets);
            return p;
        };
        // Builds one table's nodes from their master positions alone, the only field the log check
        // looks at.
        const auto at = [](std::initializer_list<float> masters) {
            QList<UploadedCamNode> nodes;
            for (float m : masters) {
                UploadedCamNode n;
                n.masterPos = m;
                nodes << n;
            }
            return nodes;
        };
        UploadedCamTappet t1, t2;
        t1.masterPos = 10;
        t2.masterPos = 20;
        // Four properties but only three node lists: the table with id 9 has no nodes and gets no
        // window. The single tappet list goes to id 5, the first table with a tappet count above
        // zero.
        area().loadUploadedCamTables(
            {property(4, 0), property(5, 2), property(7, 0), property(9, 1)},
            {at({100}), at({200, 360}), at({300})}, {{t1, t2}});
        // The number after ECAM_ is the table's position in the upload and the one in brackets its
        // id, so the third table, id 7, is ECAM_3(7).
        QCOMPARE(programWnds(WND_CAM), (QStringList{"ECAM_1(4)", "ECAM_2(5)", "ECAM_3(7)"}));
        auto *model = qobject_cast<ProjectTreeModel *>(tree().model());
        QStringList items;
        for (QStandardItem *item : model->camTableItems())
            items << item->text();
        QCOMPARE(items, (QStringList{"ECAM_1(4)", "ECAM_2(5)", "ECAM_3(7)"}));
        // Each table gets its property, then its tappets, then its nodes. Tables without tappets
        // still receive an empty tappet list.
        QCOMPARE(wstest::callLog(),
                 (QStringList{"ECAM_1(4):setCamProperty(4,0)", "ECAM_1(4):setCamTappets()",
                              "ECAM_1(4):setCamNodes(100)", "ECAM_2(5):setCamProperty(5,2)",
                              "ECAM_2(5):setCamTappets(10,20)", "ECAM_2(5):setCamNodes(200,360)",
                              "ECAM_3(7):setCamProperty(7,0)", "ECAM_3(7):setCamTappets()",
                              "ECAM_3(7):setCamNodes(300)"}));
    }

    // An SFC project becomes one ladder MAIN built from the SFC's list and "END".
    void sfcToLadder()
    {
        ProjectSpec spec;
        spec.codeMode = 2;
        spec.sfcBlocks = QStringList{"000:Block", "001:Block"};
        QVERIFY(open(spec));
        area().showWindow(WND_SFC, "000:Block", 0);
        // Makes sure the chart window exists first, so that its absence after the conversion means
        // something.
        QVERIFY(area().sfcWnd());
        QStringList blocks;
        QVERIFY(area().convertProjectType(blocks));
        QCOMPARE(project::instance()->codeMode(), 0);
        QVERIFY(!area().sfcWnd());
        QCOMPARE(programWnds(WND_SFC), QStringList());
        QCOMPARE(programWnds(WND_PROGRAM), QStringList{"MAIN"});
        QCOMPARE(wstest::scripts()["MAIN"].stl, (QStringList{"LD\tM8002", "SET\tS0", "END"}));
        QCOMPARE(wstest::tabsOf(area()), QStringList{"MAIN"});
    }

    // The flag serves twice: as the check result given to the new SFC window and as the return
    // value expected from the conversion.
    void ladderToSfc_data()
    {
        QTest::addColumn<bool>("chartBuilt");
        QTest::newRow("chart built") << true;
        QTest::newRow("no chart") << false;
    }
    void ladderToSfc()
    {
        QFETCH(bool, chartBuilt);
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "SBR_0"};
        QVERIFY(open(spec));
        // Set after opening, so these lists are what the conversion reads. The new SFC window is
        // also called MAIN and so shares this entry.
        wstest::scripts()["MAIN"].stl = QStringList{"STL S0", "LD X0", "FEND"};
        wstest::scripts()["SBR_0"].stl = QStringList{"LBL P0", "SRET"};
        wstest::scripts()["MAIN"].checkResult = chartBuilt; // read by the new SFC window
        const QStringList before = programWnds(WND_PROGRAM);
        QStringList blocks;
        QCOMPARE(area().convertProjectType(blocks), chartBuilt);
        // The failed case ends in this branch; the checks after it hold only for a finished
        // conversion.
        if (!chartBuilt) {
            // A change that fails leaves the ladder project as it was.
            QCOMPARE(project::instance()->codeMode(), 0);
            QCOMPARE(programWnds(WND_PROGRAM), before);
            QVERIFY(!area().sfcWnd());
            QVERIFY(blocks.isEmpty());
            return;
        }
        QCOMPARE(project::instance()->codeMode(), 2);
        QCOMPARE(programWnds(WND_PROGRAM), QStringList());
        QVERIFY(area().sfcWnd());
        QCOMPARE(area().sfcWnd()->getWndName(), QString("MAIN"));
        // The ladder programs are joined in window order, MAIN and then SBR_0, with FEND kept and
        // END added last.
        QCOMPARE(wstest::scripts()["MAIN"].stl,
                 (QStringList{"STL S0", "LD X0", "FEND", "LBL P0", "SRET", "END"}));
        // The caller's list receives the chart's block texts; the single STL line gives a single
        // entry.
        QCOMPARE(blocks, QStringList{"STL S0"});
    }
};

TV_TEST_CLASS(TestUpload)
#include "tst_upload.moc"
