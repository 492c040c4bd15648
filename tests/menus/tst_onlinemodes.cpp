// The Debug menu's online modes on the running window, the link on the controller
// emulator: hand-overs keep the link running, simulation ends both monitoring modes,
// a silent controller leaves the mode unchanged, and the simulator gets the program.
#include "menusfixture.h"

#include "actiondebug.h"
#include "actionedit.h"
#include "actiongroups.h"
#include "actionladdertool.h"
#include "actionplc.h"
#include "communication.h"
#include "controller.h"
#include "globalstate.h"
#include "linksettings.h"
#include "mainwindow.h"
#include "menuedit.h"
#include "menuladder.h"
#include "middlewin.h"
#include "outputdock.h"
#include "plc.h"
#include "scriptedinteraction.h"
#include "simthread.h"
#include "testregistry.h"
#include "testtiming.h"
#include "toolbars.h"
#include "useraction.h"
#include "vl408/vl408types.h"
#include "workspacefixture.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using menustest::Online;

Q_DECLARE_METATYPE(Online)

namespace {

QList<bool> values(const QSignalSpy &spy)
{
    QList<bool> out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toBool();
    return out;
}

bool linkRunning()
{
    const communication *link = communication::instance();
    return link && link->isRunning();
}

// Opens a stand-in window of the kind in the MDI area and makes it the active one.
bool showStandIn(MiddleWin *area, WND_TYPE kind, const QString &name)
{
    MiddleWin::setWndFactory(kind, [](const WndRequest &r) -> MdiWindowBase * {
        if (r.type == WND_SFC)
            return new wstest::TestSfcWnd(r.name);
        return new wstest::TestFbWnd(r.name);
    });
    area->showWindow(kind, name, 0);
    MiddleWin::setWndFactory(kind, {});
    QTest::qWaitFor([&] { return area->getCurrentWndType() == kind; }, tvtest::waitMs());
    return area->getCurrentWndType() == kind;
}

} // namespace

class TestOnlineModes : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_shell = std::make_unique<menustest::OnlineShell>();
        QVERIFY(m_shell->openProject());
        m_shell->activate(WND_PROGRAM, 0);
    }
    void cleanup()
    {
        m_shell.reset();
        wstest::callLog().clear(); // what the stand-in windows recorded
    }

    void monitoringOnAndOff()
    {
        ActionDebug *d = m_shell->window().actionDebug();
        QSignalSpy online(d, &ActionDebug::monitorOnline);
        QVERIFY(m_shell->enter(Online::Monitoring));
        QCOMPARE(values(online), QList<bool>{true});
        TV_TRY_VERIFY(linkRunning());
        MainWindow &w = m_shell->window();
        QVERIFY(!w.ladderToolBar()->isEnabled());
        // The decision for the Ladder menu: the entry stays, its actions are closed.
        QVERIFY(w.menuLadder()->menu()->menuAction()->isEnabled());
        QVERIFY(!w.actionLadder()->action(actionLadderTool::Output)->isEnabled());
        QVERIFY(!w.actionEdit()->cutAction->isEnabled());
        d->monitoringAction->setChecked(false);
        QCOMPARE(values(online), QList<bool>({true, false}));
        TV_TRY_VERIFY(!linkRunning());
        QVERIFY(w.ladderToolBar()->isEnabled());
        QVERIFY(w.actionLadder()->action(actionLadderTool::Output)->isEnabled());
        QVERIFY(w.actionEdit()->cutAction->isEnabled());
        QVERIFY(w.actionView()->ladderAction()->isVisible());
    }

    // Monitoring to monitoring write: the link keeps running, editing reopens, but the
    // mode pair and Communication Config stay closed.
    void monitoringHandsOverToWrite()
    {
        MainWindow &w = m_shell->window();
        ActionDebug *d = w.actionDebug();
        QVERIFY(m_shell->enter(Online::Monitoring));
        TV_TRY_VERIFY(linkRunning());
        QSignalSpy online(d, &ActionDebug::monitorOnline);
        QVERIFY(m_shell->enter(Online::MonitoringWrite));
        QVERIFY(online.isEmpty());
        QVERIFY(!d->monitoringAction->isChecked());
        QVERIFY(linkRunning());
        QVERIFY(w.actionLadder()->action(actionLadderTool::Output)->isEnabled());
        QVERIFY(w.ladderToolBar()->isEnabled());
        QVERIFY(w.actionEdit()->cutAction->isEnabled());
        QVERIFY(w.editToolBar()->isEnabled());
        QVERIFY(!w.actionView()->ladderAction()->isVisible());
        QVERIFY(!w.actionView()->instructionListAction()->isVisible());
        QVERIFY(!w.actionTool()->commConfig()->isEnabled());
        QVERIFY(w.actionPlc()->writeAction->isEnabled());
        QVERIFY(!w.actionPlc()->readAction->isEnabled());
    }

    void writeHandsOverToMonitoring()
    {
        MainWindow &w = m_shell->window();
        ActionDebug *d = w.actionDebug();
        QVERIFY(m_shell->enter(Online::MonitoringWrite));
        TV_TRY_VERIFY(linkRunning());
        QSignalSpy online(d, &ActionDebug::monitorOnline);
        QVERIFY(m_shell->enter(Online::Monitoring));
        QVERIFY(online.isEmpty());
        QVERIFY(!d->monitoringWriteAction->isChecked());
        QVERIFY(linkRunning());
        QVERIFY(!w.ladderToolBar()->isEnabled());
        QVERIFY(!w.actionPlc()->writeAction->isEnabled());
        // Monitoring write off by its own action while monitoring runs: nothing stops.
        d->monitoringAction->setChecked(false);
        QCOMPARE(values(online), QList<bool>{false});
    }

    void simulationEndsMonitoring_data()
    {
        QTest::addColumn<Online>("from");
        QTest::newRow("monitoring") << Online::Monitoring;
        QTest::newRow("monitoring write") << Online::MonitoringWrite;
    }
    // The monitoring ends once; the simulation starts once, never cancelled and
    // restarted on the way.
    void simulationEndsMonitoring()
    {
        QFETCH(Online, from);
        ActionDebug *d = m_shell->window().actionDebug();
        QVERIFY(m_shell->enter(from));
        TV_TRY_VERIFY(linkRunning());
        QSignalSpy online(d, &ActionDebug::monitorOnline);
        QSignalSpy simulator(d, &ActionDebug::simulatorOnline);
        QVERIFY(m_shell->enter(Online::Simulating));
        QCOMPARE(values(online), QList<bool>{false});
        QCOMPARE(values(simulator), QList<bool>{true});
        TV_TRY_VERIFY(!linkRunning());
        QVERIFY(!d->monitoringAction->isChecked() && !d->monitoringWriteAction->isChecked());
        QVERIFY(isSimulating());
        // Monitoring from simulation ends the simulation.
        QVERIFY(m_shell->enter(Online::Monitoring));
        QCOMPARE(values(simulator), QList<bool>({true, false}));
        QVERIFY(!d->simulatingAction->isChecked());
    }

    void silentController_data()
    {
        QTest::addColumn<Online>("mode");
        QTest::newRow("monitoring") << Online::Monitoring;
        QTest::newRow("monitoring write") << Online::MonitoringWrite;
    }
    // The refused start is taken back without an "off" reaching the workspace.
    void silentController()
    {
        QFETCH(Online, mode);
        MainWindow &w = m_shell->window();
        ActionDebug *d = w.actionDebug();
        m_shell->controller().addFault(tvemu::Fault(tvemu::Fault::Silence, {}, 1000));
        QSignalSpy online(d, &ActionDebug::monitorOnline);
        QSignalSpy statusBar(w.middleWin(), &MiddleWin::sigOnlineStatusBar);
        QVERIFY(!m_shell->enter(mode));
        QVERIFY(online.isEmpty());
        QVERIFY(statusBar.isEmpty());
        QVERIFY(!isMonitoring());
        TV_TRY_VERIFY(!m_shell->failures.isEmpty());
        QVERIFY(w.ladderToolBar()->isEnabled());
        QVERIFY(w.actionView()->ladderAction()->isVisible());
        QVERIFY(w.actionTool()->commConfig()->isEnabled());
        QVERIFY(w.actionPlc()->readAction->isEnabled());
    }

    // Windows coming up while monitoring's start waits for its connection test (the
    // project's first window, the user's clicks): the mode is not on yet, so they leave the
    // test's exchange alone, and monitoring starts on the controller's answer.
    void windowActivatedDuringConnectionTest()
    {
        MainWindow &w = m_shell->window();
        MiddleWin *mdi = w.middleWin();
        QVERIFY(!mdi->subWindowList().isEmpty());
        specificPLC *plc = specificPLC::instance();
        QVERIFY(plc);
        // Each frame is followed by a long pause: the test's exchange is surely still
        // under way when the controller has its first frame.
        const int afterWrite = tvlink::timings().afterWriteMs;
        tvlink::timings().afterWriteMs = 1000;
        m_shell->controller().clearReceivedFrames();
        bool probed = false;
        bool testRunning = false;
        bool onDuringTest = true;
        bool testKept = false;
        QTimer probe;
        probe.setInterval(1);
        connect(&probe, &QTimer::timeout, this, [&] {
            if (probed || m_shell->controller().receivedFrames().isEmpty())
                return;
            probed = true;
            testRunning = linkRunning() && plc->communicateType() == COMM_TEST;
            onDuringTest = isMonitoring();
            for (QMdiSubWindow *sub : mdi->subWindowList())
                emit mdi->subWindowActivated(sub);
            testKept = linkRunning() && plc->communicateType() == COMM_TEST;
        });
        probe.start();
        const bool entered = m_shell->enter(Online::Monitoring);
        probe.stop();
        tvlink::timings().afterWriteMs = afterWrite;
        QVERIFY(probed);
        QVERIFY(testRunning);
        QVERIFY(!onDuringTest);
        QVERIFY(testKept);
        QVERIFY(entered);
        QVERIFY(isMonitoring());
        TV_TRY_VERIFY(linkRunning());
        QCOMPARE(plc->communicateType(), int(COMM_MONITOR));
        QVERIFY(m_shell->failures.isEmpty());
    }

    // The user switches the mode off again while its start still waits for the
    // controller: the start ends there, nothing comes online.
    void switchedOffDuringConnectionTest_data()
    {
        QTest::addColumn<Online>("mode");
        QTest::newRow("monitoring") << Online::Monitoring;
        QTest::newRow("monitoring write") << Online::MonitoringWrite;
    }
    void switchedOffDuringConnectionTest()
    {
        QFETCH(Online, mode);
        MainWindow &w = m_shell->window();
        ActionDebug *d = w.actionDebug();
        QAction *action =
            mode == Online::Monitoring ? d->monitoringAction : d->monitoringWriteAction;
        const int afterWrite = tvlink::timings().afterWriteMs;
        tvlink::timings().afterWriteMs = 1000;
        m_shell->controller().clearReceivedFrames();
        bool clicked = false;
        QTimer probe;
        probe.setInterval(1);
        connect(&probe, &QTimer::timeout, this, [&] {
            if (clicked || m_shell->controller().receivedFrames().isEmpty())
                return;
            clicked = true;
            action->setChecked(false);
        });
        QSignalSpy online(d, &ActionDebug::monitorOnline);
        probe.start();
        m_shell->enter(mode);
        probe.stop();
        tvlink::timings().afterWriteMs = afterWrite;
        QVERIFY(clicked);
        QVERIFY(!action->isChecked());
        QVERIFY(!isMonitoring());
        QVERIFY(online.isEmpty());
        TV_TRY_VERIFY(!linkRunning());
        QVERIFY(w.ladderToolBar()->isEnabled());
        QVERIFY(w.actionView()->ladderAction()->isVisible());
        QVERIFY(w.actionPlc()->readAction->isEnabled());
    }

    // A function-block window's ladder toolbar closes and reopens with monitoring, as a
    // program window's does.
    void monitoringWithABlockWindow()
    {
        MainWindow &w = m_shell->window();
        QVERIFY(showStandIn(w.middleWin(), WND_FUNCTION_BLOCK, QStringLiteral("FB_1")));
        QVERIFY(w.ladderToolBar()->isEnabled());
        QVERIFY(m_shell->enter(Online::Monitoring));
        QVERIFY(!w.ladderToolBar()->isEnabled());
        w.actionDebug()->monitoringAction->setChecked(false);
        QVERIFY(w.ladderToolBar()->isEnabled());
    }

    // Simulation starts from a program, SFC or function-block window.
    void simulationByWindowKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("starts");
        QTest::newRow("SFC") << int(WND_SFC) << true;
        QTest::newRow("function block") << int(WND_FUNCTION_BLOCK) << true;
    }
    void simulationByWindowKind()
    {
        QFETCH(int, kind);
        QFETCH(bool, starts);
        MainWindow &w = m_shell->window();
        QVERIFY(showStandIn(w.middleWin(), WND_TYPE(kind), QStringLiteral("Block")));
        QSignalSpy simulator(w.actionDebug(), &ActionDebug::simulatorOnline);
        QCOMPARE(m_shell->enter(Online::Simulating), starts);
        QCOMPARE(isSimulating(), starts);
        QCOMPARE(simulator.count(), starts ? 1 : 0);
        QCOMPARE(!w.actionEdit()->cutAction->isEnabled(), starts);
    }

    // Simulating hands the checked program, the seven parameters and the latch ranges of
    // the controller model's system parameters to the simulator thread.
    void simulationHandsOverProgram()
    {
        specificPLC *plc = specificPLC::instance();
        SystemParameter p;
        plc->getSystemParameter(p);
        p.capacity = 16000;
        p.latchRanges[0].latchStart = 500; // M
        p.latchRanges[0].latchEnd = 1023;
        p.latchRanges[4].latchStart = 200; // D
        p.latchRanges[4].latchEnd = 400;
        plc->setSystemParameter(p);

        QVERIFY(m_shell->enter(Online::Simulating));
        // The programs' lists as the check before the simulation made them.
        QStringList expected;
        int count = 0;
        m_shell->window().middleWin()->getAllProgramStl(expected, count);
        expected = expected.mid(0, expected.indexOf("END") + 1);
        QCOMPARE(expected, QStringList({"FEND", "END"}));
        simulaterThread *sim = simulaterThread::instance();
        QVERIFY(sim);
        QCOMPARE(sim->program(), expected);

        QCOMPARE(sim->parameters(),
                 QStringList({"200", "24000", "16000", "30", "1000", "1000", "1000"}));
        const QVector<int> latch = sim->latch();
        QCOMPARE(latch.size(), 10);
        QCOMPARE(latch.mid(0, 2), QVector<int>({500, 1023}));
        QCOMPARE(latch.mid(8, 2), QVector<int>({200, 400}));
        const QStringList out = m_shell->window().outputDock()->messages();
        QCOMPARE(out.value(0), QString("------------ Tolvex : Project(Line) DownLoad message "
                                       "------------"));
        QCOMPARE(out.value(1), QString("Start compile..."));
        QVERIFY(out.contains("Compile succeed ."));
    }

    // Only while monitoring or simulating does a click closing off editing change anything.
    void disableEditingWhileOnline_data()
    {
        QTest::addColumn<Online>("mode");
        QTest::addColumn<bool>("closes");
        QTest::newRow("editing") << Online::Off << false;
        QTest::newRow("monitoring write") << Online::MonitoringWrite << false;
        QTest::newRow("monitoring") << Online::Monitoring << true;
        QTest::newRow("simulating") << Online::Simulating << true;
    }
    void disableEditingWhileOnline()
    {
        QFETCH(Online, mode);
        QFETCH(bool, closes);
        MainWindow &w = m_shell->window();
        QVERIFY(m_shell->enter(mode));
        const bool modePair = w.actionView()->ladderAction()->isVisible();
        const bool commConfig = w.actionTool()->commConfig()->isEnabled();
        ::disableEditingWhileOnline();
        QCOMPARE(!w.menuEdit()->menu()->isEnabled(), closes);
        QCOMPARE(!w.editToolBar()->isEnabled(), closes);
        QCOMPARE(w.actionView()->ladderAction()->isVisible(), modePair && !closes);
        QCOMPARE(w.actionTool()->commConfig()->isEnabled(), commConfig && !closes);
        if (closes) {
            QVERIFY(!w.ladderToolBar()->isEnabled());
            QVERIFY(!w.actionLadder()->action(actionLadderTool::NormalOpen)->isEnabled());
            QVERIFY(!w.actionPlc()->readAction->isEnabled());
            // With the gate closed no Edit command gets through, not even from a menu.
            QSignalSpy copy(w.actionEdit(), &ActionEdit::copyData);
            w.actionEdit()->copyActionSlot();
            QVERIFY(copy.isEmpty());
        }
        // Leaving the mode opens editing again: the Edit menu and its commands.
        ActionDebug *d = w.actionDebug();
        QAction *modeAction = mode == Online::Monitoring        ? d->monitoringAction
                              : mode == Online::MonitoringWrite ? d->monitoringWriteAction
                              : mode == Online::Simulating      ? d->simulatingAction
                                                                : nullptr;
        if (modeAction)
            TV_TRIGGER(modeAction);
        QVERIFY(!isOnlineOrSimulating());
        QVERIFY(w.menuEdit()->menu()->isEnabled());
        QVERIFY(w.editToolBar()->isEnabled());
        QVERIFY(w.ladderToolBar()->isEnabled());
        QSignalSpy copy(w.actionEdit(), &ActionEdit::copyData);
        TV_TRIGGER(w.actionEdit()->copyAction);
        QCOMPARE(copy.count(), 1);
    }

    void changeValueNeedsOnline()
    {
        ActionDebug *d = m_shell->window().actionDebug();
        QSignalSpy write(d, &ActionDebug::writeRegData);
        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::Yes);
        d->writeActionSlot();
        QVERIFY(write.isEmpty());
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(ui.shown().first().title, QString("Warning"));
        QCOMPARE(ui.shown().first().text, QString("Please start monitro online first !"));
        QVERIFY(m_shell->enter(Online::Simulating));
        d->writeActionSlot();
        QCOMPARE(write.count(), 1);
        QCOMPARE(ui.shown().size(), 1);
    }

private:
    std::unique_ptr<menustest::OnlineShell> m_shell;
};

TV_TEST_CLASS(TestOnlineModes)
#include "tst_onlinemodes.moc"
