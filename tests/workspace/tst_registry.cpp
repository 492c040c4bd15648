// The MDI area's registry: windows at project open, find-or-create, locks, batch names,
// closing tabs and the teardown at project close.
#include "workspacefixture.h"
#include "../shell/shellfixture.h"

#include "mainwindow.h"
#include "buttonstabledock.h"
#include "middlewin.h"

#include "communication.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using wstest::ProjectSpec;

// Drives a real shell window against project files written on the spot, and checks what its MDI
// area then holds. Each test describes a project in a ProjectSpec, writes and opens it, acts
// through showWindow(), the close slots or the tab menu, and compares two views: the registry,
// which lists the known windows, and the tabs, which list the shown ones. The two differ on
// purpose, since a closed program tab stays registered. Qt Test calls init() and cleanup() around
// every test row, so no shell or project carries over from one row to the next.
class TestWindowRegistry : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;

    // Valid only between init() and cleanup(), because it dereferences the shell those two create
    // and destroy.
    MiddleWin &area() { return *m_shell->window().middleWin(); }
    QString pathOf(const QString &name)
    {
        return m_shell->home().path("projects/" + name + ".tvp");
    }
    // The file is written first and opened only if that succeeded, so false means either step
    // failed. Tests that must script a password dialog call the two steps themselves.
    bool open(const ProjectSpec &spec, const QString &name = QStringLiteral("Cell"))
    {
        return wstest::writeProject(pathOf(name), spec) &&
               wstest::openProject(m_shell->window(), pathOf(name));
    }

private slots:
    // The window factories are registered before any test opens a project, since opening already
    // creates windows.
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        // The empty handler takes the place of whatever would otherwise react to a failed
        // connection, so such a failure does not disturb a test.
        communication::setConnectFailHandler([](int) {});
        wstest::registerTestWindows();
        m_shell->window().show();
    }
    // The order matters: closing the project needs the window, so the shell goes only afterwards,
    // and the test window classes are unregistered once no area is left that could use them.
    void cleanup()
    {
        wstest::closeProject(m_shell->window());
        m_shell.reset();
        wstest::unregisterTestWindows();
    }

    // Registry entries read "kind:name", with the number of the WND_TYPE in front: 0 for a
    // program, 2 for a monitor table, 8 for a function block. The tabs column is much shorter
    // because opening a project registers all its windows but shows only MAIN.
    void orderAtOpen_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("codeMode");
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QStringList>("registry");
        QTest::addColumn<QStringList>("tabs");
        // Cam1 is listed here although an RZ30 project does not keep it; orderAtOpen() strikes it
        // out, so nine entries are written and eight expected.
        QTest::newRow("RZ30 ladder") << "RZ30" << 0 << QStringList{"MAIN", "SBR_1", "INT_3"}
                                     << QStringList{"4:Cross Reference Table",
                                                    "5:Data Block",
                                                    "1:SymbolTable_1",
                                                    "1:GlobalSymbol",
                                                    "0:MAIN",
                                                    "0:SBR_1",
                                                    "0:INT_3",
                                                    "2:Watch",
                                                    "7:Cam1"}
                                     << QStringList{"MAIN"};
        // Function blocks, MAIN last, and the motion-control symbols.
        QTest::newRow("RZ50 function blocks") << "RZ50" << 0 << QStringList{"MAIN", "FB_1"}
                                              << QStringList{"4:Cross Reference Table",
                                                             "5:Data Block",
                                                             "1:SymbolTable_1",
                                                             "1:GlobalSymbol",
                                                             "1:MotContSymbol",
                                                             "8:FB_1",
                                                             "8:MAIN",
                                                             "2:Watch",
                                                             "7:Cam1"}
                                              << QStringList{"MAIN"};
        // The program list is empty, yet a window named MAIN is expected under kind 6: in code
        // mode 2 the SFC window takes the place of the program windows.
        QTest::newRow("RZ30 SFC") << "RZ30" << 2 << QStringList()
                                  << QStringList{"4:Cross Reference Table",
                                                 "5:Data Block",
                                                 "1:SymbolTable_1",
                                                 "1:GlobalSymbol",
                                                 "6:MAIN",
                                                 "2:Watch",
                                                 "7:Cam1"}
                                  << QStringList{"MAIN"};
    }
    void orderAtOpen()
    {
        QFETCH(QString, model);
        QFETCH(int, codeMode);
        QFETCH(QStringList, programs);
        QFETCH(QStringList, registry);
        QFETCH(QStringList, tabs);
        ProjectSpec spec;
        spec.model = model;
        spec.codeMode = codeMode;
        spec.programs = programs;
        // Blocks, monitors and cams are given in every row, whatever the model or mode. What shows
        // up therefore depends on model and codeMode alone: the ladder row has the same two blocks
        // but expects no entry of kind 6.
        spec.sfcBlocks = QStringList{"000:Start", "001:Run"};
        spec.monitors = QStringList{"Watch"};
        spec.cams = QStringList{"Cam1"};
        // Cam tables are kept by RZ50-family projects only.
        if (model != "RZ50")
            registry.removeAll("7:Cam1");
        QVERIFY(open(spec));
        QCOMPARE(wstest::registryOf(area()), registry);
        QCOMPARE(wstest::tabsOf(area()), tabs);
        QVERIFY(area().getCrossWnd());
        // The spec names no symbol tables, so these are its defaults; the first one registered
        // holds the primary role.
        QCOMPARE(area().getFirstSymbolWnd()->getWndName(), QString("SymbolTable_1"));
        QCOMPARE(area().motContSymbolWnd() != nullptr, model == "RZ50");
        QCOMPARE(area().sfcWnd() != nullptr, codeMode == 2);
        // Two blocks are in the project and the first of them is shown at open.
        if (codeMode == 2)
            QVERIFY(wstest::callLog().contains("MAIN:showBlock(000:Start)"));
    }

    // A shown window is found again, a missing one made; kinds without a window class
    // or made only at open create nothing.
    void findOrCreate()
    {
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "SBR_1"};
        QVERIFY(open(spec));
        // The spy is created after the open, so first() below is the signal of the first
        // showWindow() and not one from opening the project.
        QSignalSpy change(&area(), &MiddleWin::sigMiddleWndChange);
        const int before = area().getWndList().size();
        area().showWindow(WND_PROGRAM, "SBR_1", 0);
        QCOMPARE(area().getWndList().size(), before);
        QCOMPARE(change.first().at(0).value<WND_TYPE>(), WND_PROGRAM);
        QCOMPARE(change.first().at(2).toString(), QString("SBR_1"));
        TV_TRY_COMPARE(area().activeSubWindow()->windowTitle(), QString("SBR_1"));

        change.clear();
        // SBR_2 is not in the project, so this call has to create it: the registry grows by one,
        // the new window is initialised as new, and it becomes the active one at once.
        area().showWindow(WND_PROGRAM, "SBR_2", 0);
        QCOMPARE(area().getWndList().size(), before + 1);
        QVERIFY(wstest::callLog().contains("SBR_2:initNewWnd"));
        QCOMPARE(area().activeSubWindow()->windowTitle(), QString("SBR_2"));
        QCOMPARE(change.last().at(1).toInt(), 0);

        area().showWindow(WND_MONITOR, "Table 2", 0);
        QCOMPARE(wstest::registryOf(area()).last(), QString("2:Table 2"));
        // The signal's second argument tells the kinds apart here: it was 0 for the program shown
        // above and is -1 for a monitor table, though both calls passed 0.
        QCOMPARE(change.last().at(1).toInt(), -1);

        // None of the names below is registered, so each call misses in the lookup and would have
        // to create a window to succeed. The unchanged count shows that none did.
        const int now = area().getWndList().size();
        area().showWindow(WND_CROSS, "Other", 0);
        area().showWindow(WND_DATA_BLOCK, "Other", 0);
        area().showWindow(WND_TYPE(9), "Other", 0);
        area().showWindow(WND_BOARD, "Board", 0); // no board library registered here
        QCOMPARE(area().getWndList().size(), now);

        // A closed tab stays registered and comes back with the same object.
        QPointer<MdiWindowBase> sbr = area().findWnd(WND_PROGRAM, "SBR_1");
        // Closing takes the tab away but not the object. The QPointer would turn null if the
        // window were deleted, so the comparison after the next showWindow() shows that the old
        // object was reused and not replaced.
        sbr->close();
        QVERIFY(!wstest::tabsOf(area()).contains("SBR_1"));
        area().showWindow(WND_PROGRAM, "SBR_1", 0);
        QCOMPARE(area().findWnd(WND_PROGRAM, "SBR_1"), sbr.data());
        TV_TRY_COMPARE(area().activeSubWindow(), static_cast<QMdiSubWindow *>(sbr.data()));
    }

    // Older interrupt names are renamed by the walk; marked and renamed names stay.
    void interruptNamesRenamedByTheWalk()
    {
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "INT_3", "INT_2###EXT_1###", "INT_4(I004)", "SBR_9"};
        QVERIFY(open(spec));
        // Opening alone leaves the names as they are, as "0:INT_3" in orderAtOpen() shows. SBR_9
        // stands last among the programs, so a search for it from the front passes all the
        // interrupt names first.
        area().showWindow(WND_PROGRAM, "SBR_9", 0);
        QStringList programs;
        for (const QString &entry : wstest::registryOf(area()))
            if (entry.startsWith("0:"))
                programs << entry.mid(2);
        // Only INT_3 changes, with its number padded to three digits: INT_3 becomes INT_3(I003).
        // The order of the entries is kept as well.
        QCOMPARE(programs,
                 QStringList({"MAIN", "INT_3(I003)", "INT_2###EXT_1###", "INT_4(I004)", "SBR_9"}));
    }

    // The states go with the programs by position, so {"0", "1"} leaves MAIN free and blocks
    // SBR_1. The password rows use "0" for both, so that their refusal can come only from the
    // project password.
    void lockRefusals_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("blocked program")
            << "RZ30"
            << "" << QStringList{"0", "1"} << "This program is blocked";
        QTest::newRow("blocked function block")
            << "RZ50"
            << "" << QStringList{"0", "1"} << "This program is blocked";
        QTest::newRow("project opened without password")
            << "RZ30"
            << "secret" << QStringList{"0", "0"} << "The project is encrypted";
        QTest::newRow("RZ50 opened without password")
            << "RZ50"
            << "secret" << QStringList{"0", "0"} << "The project is encrypted";
    }
    void lockRefusals()
    {
        QFETCH(QString, model);
        QFETCH(QString, password);
        QFETCH(QStringList, states);
        QFETCH(QString, refusal);
        ProjectSpec spec;
        spec.model = model;
        spec.programs = QStringList{"MAIN", "SBR_1"};
        spec.lockStates = states;
        spec.password = password;
        QVERIFY(wstest::writeProject(pathOf("Locked"), spec));
        // The scripted answers must be in place before the project opens, because the password
        // question comes up during the open. Cancelling it still lets the open succeed, with the
        // contents locked.
        tvtest::ScriptedInteraction ui;
        ui.answerCancel(); // the project password, when asked
        QVERIFY(wstest::openProject(m_shell->window(), pathOf("Locked")));
        // An RZ50 project registers its programs as function blocks, so asking for WND_PROGRAM
        // there would look for the wrong kind.
        const WND_TYPE kind = model == "RZ50" ? WND_FUNCTION_BLOCK : WND_PROGRAM;
        // Drops whatever was shown during the open, so that exactly one message is left to count
        // after the refusal.
        ui.clear();
        QSignalSpy change(&area(), &MiddleWin::sigMiddleWndChange);
        const QStringList tabs = wstest::tabsOf(area());
        area().showWindow(kind, "SBR_1", 0);
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(ui.shown().first().title, QString("Tips"));
        QCOMPARE(ui.shown().first().text, refusal);
        // A refused window leaves no trace: no change signal is sent and the tabs stay as they
        // were before the call.
        QCOMPARE(change.count(), 0);
        QCOMPARE(wstest::tabsOf(area()), tabs);
        // The lock state is 1 for a program blocked on its own and 2 for one locked because the
        // project password was not given.
        QCOMPARE(area().getWndLockState(kind, "SBR_1"), password.isEmpty() ? 1 : 2);
        QStringList saved;
        area().getWndLockStates(kind, saved);
        // One state for each of the two programs, MAIN and SBR_1, not just for the locked one.
        QCOMPARE(saved.size(), 2);

        // Clearing the password unlocks all but the blocked programs.
        area().unlockAllWnds();
        // State 2 drops to 0, while state 1 stays 1, so a block set on a single program survives
        // the unlocking.
        QCOMPARE(area().getWndLockState(kind, "SBR_1"), password.isEmpty() ? 1 : 0);
    }

    // A project opened without its password keeps its monitor tables locked, as its
    // programs, until the password is given.
    void monitorTablesLockedWithoutPassword()
    {
        ProjectSpec spec;
        spec.monitors = QStringList{"Table 1"};
        spec.password = "secret";
        QVERIFY(wstest::writeProject(pathOf("Locked"), spec));
        tvtest::ScriptedInteraction ui;
        ui.answerCancel(); // the project password
        QVERIFY(wstest::openProject(m_shell->window(), pathOf("Locked")));
        // Makes sure that the cancelled question left the project open but locked; without this
        // the refusals below would have another cause.
        QVERIFY(project::instance()->isPasswordLocked());
        ui.clear();
        QSignalSpy change(&area(), &MiddleWin::sigMiddleWndChange);
        const QStringList tabs = wstest::tabsOf(area());
        area().showWindow(WND_MONITOR, "Table 1", 0);
        QCOMPARE(ui.messageTexts(), QStringList{"The project is encrypted"});
        QCOMPARE(change.count(), 0);
        QCOMPARE(wstest::tabsOf(area()), tabs);
        // The quick button's way to the first table meets the same lock.
        ui.clear();
        // The button is picked by position, the fourth in the dock, so a change in the dock's
        // button order must be followed here.
        QToolButton *tableButton = m_shell->window().quickButtonDock()->buttons().at(3);
        // A disabled button would swallow the click, so this check separates that case from a
        // missing refusal.
        QVERIFY(tableButton->isEnabled());
        QTest::mouseClick(tableButton, Qt::LeftButton);
        QCOMPARE(ui.messageTexts(), QStringList{"The project is encrypted"});
        QCOMPARE(change.count(), 0);
        QCOMPARE(wstest::tabsOf(area()), tabs);

        // Given the password, the table opens.
        area().unlockAllWnds();
        // Two separate states are released by hand, in place of a password dialog: the locks on
        // the area's windows and the project's own password flag.
        project::instance()->setPasswordLocked(false);
        ui.clear();
        area().showWindow(WND_MONITOR, "Table 1", 0);
        QCOMPARE(ui.messageTexts(), QStringList());
        QVERIFY(wstest::tabsOf(area()).contains("Table 1"));
    }

    // Batch windows do not follow the find-or-create rule: each call with the base name makes
    // another window, numbered with the lowest free suffix. Closing also differs from programs, as
    // a closed batch window leaves the registry and frees its number.
    void batchNamesReused()
    {
        QVERIFY(open(ProjectSpec()));
        QSignalSpy change(&area(), &MiddleWin::sigMiddleWndChange);
        for (int i = 0; i < 3; ++i)
            area().showWindow(WND_BATCH_MONITOR, "Batch Monitoring", 0);
        QStringList tabs = wstest::tabsOf(area());
        QCOMPARE(tabs.mid(tabs.size() - 3),
                 QStringList({"Batch Monitoring_1", "Batch Monitoring_2", "Batch Monitoring_3"}));
        // The signal carries the base name that was asked for, without the suffix the window
        // received.
        QCOMPARE(change.last().at(2).toString(), QString("Batch Monitoring"));
        QCOMPARE(change.last().at(1).toInt(), -1);

        QPointer<MdiWindowBase> second = area().findWnd(WND_BATCH_MONITOR, "Batch Monitoring_2");
        second->close();
        // The window is out of the registry as soon as close() returns, while the object itself
        // may be deleted a little later. That is why the null check on the pointer uses the
        // waiting form.
        QVERIFY(!area().findWnd(WND_BATCH_MONITOR, "Batch Monitoring_2"));
        TV_TRY_VERIFY(second.isNull());
        // With _1 and _3 still open the free number is 2, so the new window becomes _2. A plain
        // running counter would have produced _4.
        area().showWindow(WND_BATCH_MONITOR, "Batch Monitoring", 0);
        QVERIFY(area().findWnd(WND_BATCH_MONITOR, "Batch Monitoring_2"));
        QVERIFY(!area().findWnd(WND_BATCH_MONITOR, "Batch Monitoring_4"));
    }

    void closeRefusedWhileMonitoring()
    {
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "SBR_1"};
        QVERIFY(open(spec));
        // The window is given pointers to these local actions, so the end of the test takes them
        // back before they go out of scope.
        QAction monitoring, write, simulation;
        // Qt ignores setChecked() on an action that is not checkable, so without this the
        // monitoring state could not be switched on.
        for (QAction *a : {&monitoring, &write, &simulation})
            a->setCheckable(true);
        m_shell->window().setOnlineActions(&monitoring, &write, &simulation);
        // Gives the area a table tab beside MAIN. MAIN remains the only program shown, which is
        // the case in which closing is refused.
        area().showWindow(WND_SYMBOL, "GlobalSymbol", 0);
        monitoring.setChecked(true);

        tvtest::ScriptedInteraction ui;
        MdiWindowBase *main = area().findWnd(WND_PROGRAM, "MAIN");
        MdiWindowBase *symbols = area().findWnd(WND_SYMBOL, "GlobalSymbol");
        QSignalSpy mainClosed(main, &MdiWindowBase::sigClose);
        QSignalSpy symbolsClosed(symbols, &MdiWindowBase::sigClose);
        // A refused close returns false and must not emit sigClose, or listeners would treat a
        // window still on screen as gone.
        QVERIFY(!main->close());
        QCOMPARE(mainClosed.count(), 0);
        QCOMPARE(ui.messageTexts(), QStringList{"Please stop Simulating or Monitoring first"});
        QCOMPARE(ui.shown().first().kind, tv::UserInteraction::MessageKind::Warning);
        QVERIFY(wstest::tabsOf(area()).contains("MAIN"));

        // Tables always close; with a second program the last but one closes too.
        QVERIFY(symbols->close());
        QCOMPARE(symbolsClosed.count(), 1);
        area().showWindow(WND_PROGRAM, "SBR_1", 0);
        // Monitoring is still switched on here; the close succeeds because SBR_1 is now shown too.
        // The message count stays at the one warning from the first attempt.
        QVERIFY(main->close());
        QCOMPARE(mainClosed.count(), 1);
        QCOMPARE(ui.messageTexts().size(), 1);

        monitoring.setChecked(false);
        m_shell->window().setOnlineActions(nullptr, nullptr, nullptr);
    }

    // The current value is a position in the tab row MAIN, A, B, C, counted from 0. Closing to the
    // right of 1 keeps MAIN and A, and closing to the left of 2 keeps B and C.
    void tabCloseSlots_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("current"); // -1: none
        QTest::addColumn<QStringList>("left");
        QTest::newRow("right of the second") << "closeRightTab" << 1 << QStringList{"MAIN", "A"};
        // With no active window the slot counts from the first tab, so everything but MAIN closes.
        QTest::newRow("right without current") << "closeRightTab" << -1 << QStringList{"MAIN"};
        QTest::newRow("left of the third") << "closeLeftTab" << 2 << QStringList{"B", "C"};
        QTest::newRow("others of the second") << "closeRLTab" << 1 << QStringList{"A"};
        QTest::newRow("this") << "closeThisTab" << 1 << QStringList{"MAIN", "B", "C"};
        QTest::newRow("all") << "closeAllTab" << 2 << QStringList();
    }
    void tabCloseSlots()
    {
        QFETCH(QString, slot);
        QFETCH(int, current);
        QFETCH(QStringList, left);
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "A", "B", "C"};
        QVERIFY(open(spec));
        // Opening shows only MAIN; the others are shown one by one so that the tabs stand in a
        // known order.
        for (const char *n : {"A", "B", "C"})
            area().showWindow(WND_PROGRAM, n, 0);
        QCOMPARE(wstest::tabsOf(area()), QStringList({"MAIN", "A", "B", "C"}));
        // Creation order does not shift when windows are activated, so the row's index picks the
        // tab at the same position.
        const QList<QMdiSubWindow *> subs = area().subWindowList(QMdiArea::CreationOrder);
        area().setActiveSubWindow(current < 0 ? nullptr : subs.at(current));
        QSignalSpy change(&area(), &MiddleWin::sigMiddleWndChange);
        // The slot is called by name through the meta-object; a misspelt or missing slot makes
        // invokeMethod() return false and fails the test here.
        QVERIFY(QMetaObject::invokeMethod(&area(), slot.toLatin1().constData()));
        QCOMPARE(wstest::tabsOf(area()), left);
        // Four programs plus the windows every project gets at open: the cross reference table,
        // the data block and the two default symbol tables.
        QCOMPARE(area().getWndList().size(), 4 + 4); // closed tabs stay registered
        // Once the last tab is gone the area reports that nothing is current, with WND_NONE in the
        // signal and an empty name.
        if (left.isEmpty()) {
            QCOMPARE(change.last().at(0).value<WND_TYPE>(), WND_NONE);
            QCOMPARE(area().getCurrentWndName(), QString());
        }
    }

    // The tab bar opens a tab's menu without making that tab active: the entries count
    // from the tab that was clicked, not from the active one.
    void tabMenuActsOnTheClickedTab_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QStringList>("left");
        // C is active in every row and is never the tab clicked. Counting from C by mistake would
        // leave MAIN, A and B here, and would close nothing in the row for the right tabs.
        QTest::newRow("this") << "Close this tab" << 1 << QStringList{"MAIN", "B", "C"};
        QTest::newRow("right") << "Close right tabs" << 1 << QStringList{"MAIN", "A"};
        QTest::newRow("left") << "Close left tabs" << 2 << QStringList{"B", "C"};
        QTest::newRow("others") << "Close other tabs" << 0 << QStringList{"MAIN"};
        QTest::newRow("all") << "Close all tabs" << 1 << QStringList();
    }
    void tabMenuActsOnTheClickedTab()
    {
        QFETCH(QString, entry);
        QFETCH(int, clicked);
        QFETCH(QStringList, left);
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "A", "B", "C"};
        QVERIFY(open(spec));
        for (const char *n : {"A", "B", "C"})
            area().showWindow(WND_PROGRAM, n, 0);
        QCOMPARE(wstest::tabsOf(area()), QStringList({"MAIN", "A", "B", "C"}));
        // C was shown last and sits at index 3. Waiting until it is active makes sure the clicked
        // tab differs from the active one.
        QMdiSubWindow *active = area().subWindowList(QMdiArea::CreationOrder).at(3);
        TV_TRY_COMPARE(area().activeSubWindow(), active);
        QTabBar *bar = area().findChild<QTabBar *>();
        QVERIFY(bar);
        QCOMPARE(bar->count(), 4);

        bool chosen = false;
        // Queued before the event is sent, because the open menu holds up the test until it
        // closes. The timer fires in the menu's own event loop and makes the choice from there.
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // The entry must match by its exact text and be enabled; a greyed-out entry counts as
            // not found.
            for (QAction *a : menu->actions())
                if (a->text() == entry && a->isEnabled()) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                    chosen = true;
                    return;
                }
            // Without a match the menu is closed by hand, or the call that opened it would never
            // return. The flag stays false and the test then fails at its check.
            menu->close();
        });
        // The tab's rectangle is in the bar's coordinates, and the event needs the global position
        // as well.
        const QPoint at = bar->tabRect(clicked).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &event);
        // Checked straight after sendEvent(), so the choice must have been made while the event
        // was being handled.
        QVERIFY(chosen);
        TV_TRY_COMPARE(wstest::tabsOf(area()), left);
        QCOMPARE(area().getWndList().size(), 4 + 4); // closed tabs stay registered
    }

    void nothingDanglesAfterClear()
    {
        // This model and code mode together give a project with a data block, an SFC window and
        // the motion-control symbols, so that each of the area's separate window pointers is set
        // before the clear.
        ProjectSpec spec;
        spec.model = "RZ50";
        spec.codeMode = 2;
        spec.sfcBlocks = QStringList{"000:Start"};
        QVERIFY(open(spec));
        // QPointers turn null when their window is deleted, which lets the loop after the clear
        // test for deletion without touching freed memory.
        QList<QPointer<MdiWindowBase>> windows;
        for (MdiWindowBase *w : area().getWndList())
            windows << w;
        QVERIFY(area().dataBlockWnd() && area().sfcWnd() && area().motContSymbolWnd());
        // The windows must be gone when the call returns; the checks below run no event loop in
        // which a deferred deletion could still happen.
        area().clearWndList();
        for (const auto &w : windows)
            QVERIFY(w.isNull());
        QVERIFY(area().getWndList().isEmpty());
        QVERIFY(area().subWindowList().isEmpty());
        QVERIFY(!area().getFirstSymbolWnd() && !area().getCrossWnd() && !area().dataBlockWnd() &&
                !area().sfcWnd() && !area().motContSymbolWnd());
        // A closed project leaves nothing to show; a save of nothing carries nothing.
        area().showWindow(WND_SFC, "000:Start", 0);
        // An SFC window can be made again even with the registry empty, and it sets the area's
        // pointer anew. The second clear has to reset that pointer too.
        QVERIFY(area().sfcWnd());
        area().clearWndList();
        QVERIFY(!area().sfcWnd());
    }

    // Removing the primary symbol table hands the role on; a kind without its window
    // class is carried through a save.
    void removalAndCarrying()
    {
        ProjectSpec spec;
        // Naming the tables replaces the default ones. Tools comes first and so starts as the
        // primary table; after its removal the role passes to Axes, the next in order.
        spec.symbols = QStringList{"Tools", "Axes", "GlobalSymbol"};
        QVERIFY(open(spec));
        QCOMPARE(area().getFirstSymbolWnd()->getWndName(), QString("Tools"));
        area().removeMiddleContent("Tools", WND_SYMBOL);
        QCOMPARE(area().getFirstSymbolWnd()->getWndName(), QString("Axes"));
        QVERIFY(!area().findWnd(WND_SYMBOL, "Tools"));

        // The new name comes first and the old one second. The rename changes both the name the
        // window is found under and its title.
        area().renameMiddleWndTitle("Spindle", "Axes", WND_SYMBOL);
        QCOMPARE(area().findWnd(WND_SYMBOL, "Spindle")->windowTitle(), QString("Spindle"));

        QTemporaryDir dir;
        QVERIFY(area().saveWnd(WND_PROGRAM, "MAIN", dir.path()));
        QVERIFY(QFileInfo::exists(dir.filePath("MAIN.pgm")));
        // A program name that is not registered makes the save fail, unlike the kind without a
        // factory below, which reports success.
        QVERIFY(!area().saveWnd(WND_PROGRAM, "NOPE", dir.path()));
        // Set on the class and not on this area, so the empty factory applies to every MiddleWin
        // and outlasts this test's shell.
        MiddleWin::setWndFactory(WND_CAM, {});
        QVERIFY(area().saveWnd(WND_CAM, "Cam1", dir.path()));
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in a source file
// and not in a header.
TV_TEST_CLASS(TestWindowRegistry)
#include "tst_registry.moc"
