// The MDI area's routing: monitoring with a recording controller model object, and the
// services that span windows (instruction list, checks, fault positions, new blocks).
#include "workspacefixture.h"
#include "../shell/shellfixture.h"

#include "mainwindow.h"
#include "middlewin.h"
#include "outputdock.h"

#include "communication.h"
#include "globalstate.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>

using wstest::ProjectSpec;
using wstest::scripts;

namespace {

// Names the subroutines of the project tree.
class SubroutineNames : public GlobalStateProvider
{
public:
    // Appends to the caller's list without clearing it, so the names already in there stay.
    void getSubroutineNames(QStringList &names) const override { names << list; }
    // The online state stays the main window's.
    bool isMonitoring() const override { return previous && previous->isMonitoring(); }
    // Forwards to the provider that was installed before. With no previous provider the answer is
    // false, as for the other two state queries.
    bool isSimulating() const override { return previous && previous->isSimulating(); }
    bool isMonitoringOrSimulating() const override
    {
        return previous && previous->isMonitoringOrSimulating();
    }
    // Filled by newBlocks() with as many names as the row asks for, so a subroutine count can be
    // tested without opening that many windows.
    QStringList list;
    // Not owned. It has to be set before this object is installed; otherwise the monitoring state
    // reads false and the "monitoring" row of newBlocks() would lose its refusal.
    GlobalStateProvider *previous = nullptr;
};

} // namespace

// Each test fills scripts() with what the test windows should answer, opens a project made from a
// ProjectSpec, calls the area or the main window, and then compares callLog(), whose entries have
// the form "window:call".
class TestWorkspaceRouting : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    // These belong to the test object and outlive the shell of a single test, so their checked
    // state has to be reset by hand between tests.
    QAction m_monitoring, m_write, m_simulation;

    // Valid between init() and cleanup(), because it dereferences the shell that those two create
    // and destroy.
    MainWindow &window() { return m_shell->window(); }
    MiddleWin &area() { return *window().middleWin(); }
    // Writes the project file and then opens it; a failed write skips the opening and returns
    // false. The tests set their scripts() entries before calling this.
    bool open(const ProjectSpec &spec)
    {
        const QString path = m_shell->home().path("projects/Cell.tvp");
        return wstest::writeProject(path, spec) && wstest::openProject(window(), path);
    }

private slots:
    // Qt Test runs this before every test function and again for every data row, so each row
    // starts with a new shell and unchecked actions.
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        // An empty handler replaces the default reaction to a failed connection, so a failure
        // reported through it has no effect on a test.
        communication::setConnectFailHandler([](int) {});
        // Has to come before a project is opened, since the tests rely on the windows of that
        // project writing to callLog().
        wstest::registerTestWindows();
        for (QAction *a : {&m_monitoring, &m_write, &m_simulation}) {
            a->setCheckable(true);
            a->setChecked(false);
        }
        window().setOnlineActions(&m_monitoring, &m_write, &m_simulation);
        window().show();
        // Several tests compare the active sub window, so they start once the main window is
        // really active. A failure here makes Qt Test skip the test function.
        QVERIFY(QTest::qWaitForWindowActive(&window()));
    }
    // Runs after failed tests too. The project is closed while its window still exists, then the
    // shell goes, and the test windows are unregistered last.
    void cleanup()
    {
        // A test that stops at a failed check may leave an action checked, and a checked
        // monitoring action makes the main window report that it is monitoring.
        for (QAction *a : {&m_monitoring, &m_write, &m_simulation})
            a->setChecked(false);
        wstest::closeProject(window());
        m_shell.reset();
        wstest::unregisterTestWindows();
    }

    void monitoringFollowsTheTabs()
    {
        // The numbers come back as D registers: 1 and 2 appear as D1 and D2 in the calls recorded
        // by the controller model, and 7 appears as D7.
        scripts()["MAIN"].monitored = {1, 2};
        scripts()["SBR_1"].monitored = {7};
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "SBR_1"};
        QVERIFY(open(spec));
        wstest::RecordingPlc plc;
        area().setControllerModel(&plc);
        // Captured by reference below, so changing it later in the test changes what the area is
        // told at the next hand-over.
        bool dockMonitoring = true;
        area().setMonitorDockSource({[&] { return dockMonitoring; },
                                     [](QList<VARIABLE> &l) {
                                         VARIABLE v;
                                         v.name = "M";
                                         v.number = 100;
                                         l << v;
                                     },
                                     {}});
        QSignalSpy online(&area(), &MiddleWin::sigOnlineStatusBar);
        QSignalSpy faults(&area(), &MiddleWin::sigFaultCode);

        m_monitoring.setChecked(true);
        area().enterOrLeaveMonitor(true);
        // The polled list joins the current tab's registers with the dock's M100. D7 is absent
        // because SBR_1 is not the current tab.
        QCOMPARE(plc.calls, QStringList({"merge:D1,D2,M100", "diagnosis:1"}));
        QCOMPARE(plc.communicateType(), 4);
        QVERIFY(wstest::callLog().contains("MAIN:startMonitor"));
        QVERIFY(wstest::callLog().contains("SBR_1:resetMonitor"));
        QCOMPARE(online.last().first().toBool(), true);

        // A fault while monitoring reaches the status bar.
        emit plc.faultCode(1, 17, "overflow");
        // The spy keeps counting to the end of the test, so this 1 is also the expected count
        // after monitoring has stopped.
        QCOMPARE(faults.count(), 1);
        QVERIFY(window().statusTexts().contains("Error: code 17 overflow"));

        // Another program tab replaces the polled list.
        plc.calls.clear();
        // With the dock switched off M100 drops out, which leaves D7 from SBR_1 as the whole new
        // list.
        dockMonitoring = false;
        area().showWindow(WND_PROGRAM, "SBR_1", 0);
        TV_TRY_COMPARE(plc.calls, QStringList({"update:D7", "diagnosis:1"}));

        // A table without monitoring keeps the list and hides the register write.
        plc.calls.clear();
        area().showWindow(WND_SYMBOL, "GlobalSymbol", 0);
        // Proves an absence: the hand-over the program tab queued above does not come
        // in a scaled moment.
        QTest::qWait(tvtest::scaledMs(20));
        QCOMPARE(plc.calls, QStringList());

        m_monitoring.setChecked(false);
        area().enterOrLeaveMonitor(false);
        QCOMPARE(online.last().first().toBool(), false);
        emit plc.faultCode(2, 18, "late");
        // Still the one fault from before: the area no longer forwards faults once monitoring has
        // ended, although the controller model is still set.
        QCOMPARE(faults.count(), 1);
        QVERIFY(!window().statusTexts().contains("Error: code 18 late"));
        // The model is a local object, so the area has to let go of it before it is destroyed at
        // the end of this function.
        area().setControllerModel(nullptr);
    }

    // Simulation runs here without a controller model. The current window, MAIN, starts
    // monitoring, while the data block window is reset.
    void simulationStartsTheCurrentWindow()
    {
        ProjectSpec spec;
        QVERIFY(open(spec));
        // Drops the calls logged while the project was opening, so the checks below see those made
        // by the simulator switch.
        wstest::callLog().clear();
        QSignalSpy online(&area(), &MiddleWin::sigOnlineStatusBar);
        area().enterOrLeaveSimulator(true);
        QCOMPARE(online.last().first().toBool(), true);
        QVERIFY(wstest::callLog().contains("MAIN:startMonitor"));
        QVERIFY(wstest::callLog().contains("Data Block:resetMonitor"));
        area().enterOrLeaveSimulator(false);
        QCOMPARE(online.last().first().toBool(), false);
    }

    // byWindow tells who handles the request: the ladder window itself, or the shared dialog when
    // the program is shown as an instruction list.
    void writeRegisterFollowsTheView_data()
    {
        QTest::addColumn<int>("codeMode");
        QTest::addColumn<bool>("byWindow");
        QTest::newRow("ladder") << 0 << true;
        QTest::newRow("instruction list") << 1 << false;
    }
    void writeRegisterFollowsTheView()
    {
        QFETCH(int, codeMode);
        QFETCH(bool, byWindow);
        scripts()["MAIN"].codeMode = codeMode;
        QVERIFY(open(ProjectSpec()));
        // Created up front and returned by the factory, so the test can compare the pointer and
        // see whether the area uses this very dialog.
        auto *dialog = new QDialog;
        MiddleWin::setDialogFactory(MiddleWin::WriteRegisterDialog,
                                    [dialog](MiddleWin *) { return dialog; });
        area().clearWndList(); // the dialog comes with the next project show
        wstest::closeProject(window());
        QVERIFY(open(ProjectSpec()));
        // The factory is static and would outlast this test, handing a later one the pointer
        // captured here.
        MiddleWin::setDialogFactory(MiddleWin::WriteRegisterDialog, {});
        QCOMPARE(area().getWriteRegDlg(), dialog);
        area().writeRegDataSlot();
        // Exactly one of the two reacts: either the window logs the call and the dialog stays
        // hidden, or the dialog opens and the window logs nothing.
        QCOMPARE(wstest::callLog().contains("MAIN:writeRegister"), byWindow);
        QCOMPARE(dialog->isVisible(), !byWindow);
    }

    // The lists are joined in the order of the programs, and one END closes the whole. SBR_2 has
    // no window any more and adds nothing.
    void allProgramStl()
    {
        scripts()["MAIN"].stl = QStringList{"LD\tX0", "OUT\tY0"};
        scripts()["SBR_1"].stl = QStringList{"LBL\tSBR_1", "LD\tX1", "RET"};
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "SBR_1", "SBR_2"};
        QVERIFY(open(spec));
        area().removeMiddleContent("SBR_2", WND_PROGRAM); // listed in the tree, no window
        QStringList lines;
        int count = 0;
        area().getAllProgramStl(lines, count);
        QCOMPARE(lines, QStringList({"LD\tX0", "OUT\tY0", "LBL\tSBR_1", "LD\tX1", "RET", "END"}));
        // The closing END is not counted: 2 lines of MAIN and 3 of SBR_1 make 5, although the list
        // holds 6 entries.
        QCOMPARE(count, 5);
    }

    void sfcProgramStl()
    {
        ProjectSpec spec;
        spec.codeMode = 2;
        spec.sfcBlocks = QStringList{"000:Start"};
        QVERIFY(open(spec));
        QStringList lines;
        int count = 0;
        area().getAllProgramStl(lines, count);
        QCOMPARE(lines, QStringList({"LD\tM8002", "SET\tS0", "END"}));
        QVERIFY(window().checkPrograms());
        QVERIFY(window().checkCurrentProgram());
    }

    // A plain name in "failing" makes that program's check fail. The prefix "gone:" removes its
    // window instead, which also ends the run but reports a message in the output dock.
    void checksStopAtTheFirstFailure_data()
    {
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("all pass") << QStringList() << true << QStringList{"MAIN", "SBR_1", "SBR_2"}
                                  << QStringList();
        QTest::newRow("second fails")
            << QStringList{"SBR_1"} << false << QStringList{"MAIN", "SBR_1"} << QStringList();
        QTest::newRow("window missing") << QStringList{"gone:SBR_1"} << false << QStringList{"MAIN"}
                                        << QStringList{"Subroutine SBR_1 is missing ."};
    }
    void checksStopAtTheFirstFailure()
    {
        QFETCH(QStringList, failing);
        QFETCH(bool, result);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, errors);
        for (const QString &f : failing)
            if (!f.startsWith("gone:"))
                scripts()[f].checkResult = false;
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "SBR_1", "SBR_2"};
        QVERIFY(open(spec));
        // Windows can be removed once the project is open, unlike the check results, which are
        // scripted before. mid(5) cuts off the five characters of "gone:".
        for (const QString &f : failing)
            if (f.startsWith("gone:"))
                area().removeMiddleContent(f.mid(5), WND_PROGRAM);
        window().outputDock()->clearMessages();
        wstest::callLog().clear();
        QCOMPARE(window().checkPrograms(), result);
        QStringList seen;
        // Other calls are logged as well, so the check calls are filtered out, and the part before
        // the colon gives the order in which programs were visited.
        for (const QString &call : wstest::callLog())
            if (call.endsWith(":checkProgram"))
                seen << call.section(':', 0, 0);
        QCOMPARE(seen, checked);
        QCOMPARE(window().outputDock()->messages(), errors);
    }

    void checkCurrentProgram()
    {
        scripts()["SBR_1"].checkResult = false;
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "SBR_1"};
        QVERIFY(open(spec));
        // MAIN is current after opening and passes; the scripted failure of SBR_1 does not matter
        // until its tab is active.
        QVERIFY(window().checkCurrentProgram());
        area().showWindow(WND_PROGRAM, "SBR_1", 0);
        TV_TRY_COMPARE(area().activeSubWindow()->windowTitle(), QString("SBR_1"));
        QVERIFY(!window().checkCurrentProgram());
        QVERIFY(!area().sfcCheckCurrent()); // no SFC window
    }

    void faultPositions_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("secondLine");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("landing"); // empty: nothing moves
        QTest::newRow("in MAIN") << "RZ30"
                                 << "LD\tX1" << 7 << "MAIN:gotoStep(7)";
        // MAIN takes the first 10 steps, so step 15 is 5 steps into the subroutine. Without a
        // label line one more is taken off, giving 4.
        QTest::newRow("subroutine without label") << "RZ30"
                                                  << "LD\tX1" << 15 << "SBR_1:gotoStep(4)";
        // The label is part of the program here, so nothing more is taken off: 15 - 10 = 5.
        QTest::newRow("subroutine with label") << "RZ30"
                                               << "LBL SBR_1" << 15 << "SBR_1:gotoStep(5)";
        // The two programs hold 10 + 20 = 30 steps, so step 40 belongs to neither and no window is
        // moved.
        QTest::newRow("beyond all programs") << "RZ30"
                                             << "LD\tX1" << 40 << "";
        // On this model 22 steps are taken off, 30 - 22 = 8, against 11 for an unlabelled
        // subroutine on the RZ30.
        QTest::newRow("function block") << "RZ50"
                                        << "LD\tX1" << 30 << "SBR_1:gotoStep(8)";
    }
    void faultPositions()
    {
        QFETCH(QString, model);
        QFETCH(QString, secondLine);
        QFETCH(int, step);
        QFETCH(QString, landing);
        scripts()["MAIN"].steps = 10;
        scripts()["SBR_1"].steps = 20;
        // The comment line comes first on purpose: the label must be found on the second line, so
        // the search has to skip comments.
        scripts()["SBR_1"].stl = QStringList{"// note", secondLine, "RET"};
        ProjectSpec spec;
        spec.model = model;
        spec.programs = QStringList{"MAIN", "SBR_1"};
        QVERIFY(open(spec));
        wstest::callLog().clear();
        area().jumpToFaultPos(step);
        QStringList moves;
        for (const QString &call : wstest::callLog())
            if (call.contains(":gotoStep("))
                moves << call;
        QCOMPARE(moves, landing.isEmpty() ? QStringList() : QStringList{landing});
        if (!landing.isEmpty())
            TV_TRY_COMPARE(area().activeSubWindow()->windowTitle(), landing.section(':', 0, 0));
    }

    void faultInALockedProgram()
    {
        scripts()["MAIN"].steps = 10;
        scripts()["SBR_1"].steps = 20;
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "SBR_1"};
        // One state per program in the same order, so SBR_1 is the locked one. Step 12 lies past
        // MAIN's 10 steps and therefore falls into it.
        spec.lockStates = QStringList{"0", "1"};
        QVERIFY(open(spec));
        tvtest::ScriptedInteraction ui;
        wstest::callLog().clear();
        area().jumpToFaultPos(12);
        QCOMPARE(ui.messageTexts(),
                 QStringList{"The program at the wrong jump location is encrypted!"});
        QVERIFY(!wstest::callLog().join(' ').contains("gotoStep"));
    }

    // An empty refusal means the block may be added. The limit lies between the first two rows:
    // with 127 subroutines one more is accepted, with 128 it is refused.
    void newBlocks_data()
    {
        QTest::addColumn<int>("codeMode");
        QTest::addColumn<int>("subroutines");
        QTest::addColumn<bool>("monitoring");
        QTest::addColumn<bool>("unconverted");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("127 subroutines") << 0 << 127 << false << false << "";
        QTest::newRow("128 subroutines")
            << 0 << 128 << false << false
            << "Can not add new table!\nSubroutine program count reached limit.";
        QTest::newRow("SFC ignores the count") << 2 << 200 << false << false << "";
        QTest::newRow("monitoring")
            << 0 << 0 << true << false
            << "Can not add new table!\nStop Simulating or Monitoring first.";
        QTest::newRow("SFC code not converted")
            << 2 << 0 << false << true
            << "Can not add new table !\nSFC right table did not compile.";
    }
    void newBlocks()
    {
        QFETCH(int, codeMode);
        QFETCH(int, subroutines);
        QFETCH(bool, monitoring);
        QFETCH(bool, unconverted);
        QFETCH(QString, refusal);
        ProjectSpec spec;
        spec.codeMode = codeMode;
        spec.sfcBlocks = QStringList{"000:Start"};
        QVERIFY(open(spec));
        SubroutineNames names;
        for (int i = 1; i <= subroutines; ++i)
            names.list << QStringLiteral("SBR_%1").arg(i);
        // Fetched before the swap, so that "names" can pass the online state on to the provider it
        // replaces.
        names.previous = globalStateProvider();
        GlobalStateProvider *previous = setGlobalStateProvider(&names);
        // The cast gives null in the ladder rows, which have no SFC test window, and the flag is
        // then left out.
        if (auto *sfc = dynamic_cast<wstest::TestSfcWnd *>(area().sfcWnd()))
            sfc->unconverted = unconverted;
        m_monitoring.setChecked(monitoring);
        tvtest::ScriptedInteraction ui;
        QCOMPARE(area().canAddNewBlock(), refusal.isEmpty());
        // "names" is a local object, so the earlier provider has to be back in place before this
        // function returns.
        setGlobalStateProvider(previous);
        m_monitoring.setChecked(false);
        QCOMPARE(ui.messageTexts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        if (!refusal.isEmpty())
            QCOMPARE(ui.shown().first().title, QString("Warning"));
    }

    // Error positions from the output dock and the find results reach the right view.
    void positionsReachTheWindows()
    {
        scripts()["SBR_1"].codeMode = 1;
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "SBR_1"};
        QVERIFY(open(spec));
        wstest::callLog().clear();
        area().setConvertErrorPos(4, 2, "SBR_1");
        // A negative row activates the window of MAIN but moves no position in it, so the log
        // below holds the entry of SBR_1 alone.
        area().setConvertErrorPos(-1, 1, "MAIN");
        QCOMPARE(wstest::callLog(), QStringList{"SBR_1:gotoErrorPos(0,4,2)"});
        TV_TRY_COMPARE(area().activeSubWindow()->windowTitle(), QString("MAIN"));

        FIND_RESULT hit;
        hit.wndType = WND_PROGRAM;
        hit.wndName = "SBR_1";
        hit.codeMode = 0; // found in the ladder view, now shown as instruction list
        hit.row = 3;
        wstest::callLog().clear();
        area().gotoSearchedPos(hit);
        QCOMPARE(wstest::callLog(), QStringList());
        // Once the hit's view matches the one the window shows, the same call goes through to row
        // 3.
        hit.codeMode = 1;
        area().gotoSearchedPos(hit);
        QCOMPARE(wstest::callLog(), QStringList{"SBR_1:gotoPos(3,0)"});
    }
};

TV_TEST_CLASS(TestWorkspaceRouting)
#include "tst_routing.moc"
