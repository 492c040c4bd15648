// The visible, enabled and checked states of every menu and toolbar over window kind,
// the window's value and the online mode, as the MDI area's window change leaves them.
#include "menusfixture.h"

#include "actiondebug.h"
#include "actionedit.h"
#include "actiongroups.h"
#include "actionfile.h"
#include "actionladdertool.h"
#include "actionplc.h"
#include "communication.h"
#include "globalstate.h"
#include "mainwindow.h"
#include "menuedit.h"
#include "menuladder.h"
#include "menus.h"
#include "middlewin.h"
#include "optionsetdlg.h"
#include "outputdock.h"
#include "plc.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "toolbars.h"
#include "useraction.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

using menustest::Online;

Q_DECLARE_METATYPE(Online)

namespace {

bool anyEnabled(const QVector<QAction *> &actions)
{
    for (const QAction *a : actions)
        if (a->isEnabled())
            return true;
    return false;
}

bool allEnabled(const QVector<QAction *> &actions)
{
    for (const QAction *a : actions)
        if (!a->isEnabled())
            return false;
    return true;
}

} // namespace

class TestMenuStates : public QObject
{
    Q_OBJECT
private slots:
    void noProject()
    {
        shelltest::Shell shell;
        MainWindow &w = shell.window();
        // Setting offers Option and Help its entries; the project's menus stay hidden.
        QCOMPARE(menustest::visibleMenus(w),
                 QStringList({"File(&F)", "View(&V)", "Setting(&S)", "Help(&H)"}));
        QVERIFY(!w.editToolBar()->isEnabled());
        QVERIFY(!w.debugToolBar()->isEnabled());
        QVERIFY(!w.ladderToolBar()->isEnabled());
        QVERIFY(w.sfcToolBar()->isHidden());
        // Without a project the PLC menu stays hidden; the PLC toolbar offers its requests,
        // of which only Read is enabled. The Tool toolbar offers Communication Config: the
        // connection test can make the project of the controller found.
        QVERIFY(!w.menuPlc()->menu()->menuAction()->isVisible());
        QVERIFY(!w.plcToolBar()->isHidden() && !w.toolToolBar()->isHidden());
        QVERIFY(w.actionPlc()->readAction->isVisible() && w.actionPlc()->readAction->isEnabled());
        for (QAction *a : {w.actionPlc()->compileAction, w.actionPlc()->runAction})
            QVERIFY(a->isVisible() && !a->isEnabled());
        QVERIFY(w.actionTool()->commConfig()->isVisible());
        // Two rows: standard, edit, debug, tool; then PLC, SFC, ladder.
        QVERIFY(w.toolBarBreak(w.plcToolBar()));
        QCOMPARE(w.toolBarArea(w.ladderToolBar()), Qt::TopToolBarArea);
        const QStringList toolbarMenu = [&] {
            QStringList t;
            for (QAction *a : w.menuView()->toolbarMenu()->actions())
                t << a->text();
            return t;
        }();
        QCOMPARE(toolbarMenu, QStringList({"Stand Toolbar", "Edit Toolbar", "Debug Toolbar",
                                           "Tool Toolbar", "PLC Toolbar", "Ladder Toolbar"}));
    }

    // Shown as their issues will show them, the controller requests follow their rules.
    void noProjectRequests()
    {
        menustest::OnlineShell s;
        ActionPLC *plc = s.window().actionPlc();
        QVERIFY(plc->readAction->isEnabled());
        for (QAction *a : {plc->writeAction, plc->compileAllAction, plc->compileAction,
                           plc->runAction, plc->stopAction, plc->onlineModificationAction})
            QVERIFY(!a->isEnabled());
    }

    void byWindowAndMode_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("value");
        QTest::addColumn<Online>("online");
        const QList<QPair<int, int>> windows{{0, 0}, {0, 1}, {8, 0}, {1, 0},
                                             {2, 0}, {4, 0}, {6, 0}, {7, 0}};
        const QList<QPair<Online, const char *>> modes{{Online::Off, "editing"},
                                                       {Online::Monitoring, "monitoring"},
                                                       {Online::MonitoringWrite, "write"},
                                                       {Online::Simulating, "simulating"}};
        for (const auto &m : modes)
            for (const auto &k : windows)
                QTest::addRow("%s kind %d value %d", m.second, k.first, k.second)
                    << k.first << k.second << m.first;
    }
    // The online mode first, then the window change.
    void byWindowAndMode()
    {
        QFETCH(int, kind);
        QFETCH(int, value);
        QFETCH(Online, online);
        menustest::OnlineShell s;
        QVERIFY(s.openProject());
        tvtest::ScriptedInteraction ui;
        MainWindow &w = s.window();
        QVERIFY2(s.enter(online), qPrintable(w.outputDock()->messages().join('|')));
        s.activate(WND_TYPE(kind), value);

        const bool mon = online == Online::Monitoring;
        const bool write = online == Online::MonitoringWrite;
        const bool sim = online == Online::Simulating;
        const bool closed = mon || sim; // monitoring or simulating
        const bool program = kind == 0 || kind == 8;
        const bool ladderView = program && value == 0;

        // View
        ActionView *view = w.actionView();
        QCOMPARE(view->ladderAction()->isVisible(), program && !mon && !write);
        QCOMPARE(view->instructionListAction()->isVisible(), program && !mon && !write);
        QCOMPARE(view->elementNoteAction()->isVisible(), ladderView || kind == 6);
        if (program) {
            QCOMPARE(view->ladderAction()->isChecked(), value == 0);
            QCOMPARE(view->instructionListAction()->isChecked(), value == 1);
            QCOMPARE(view->mode(), value);
        }

        // Ladder Diagram menu and toolbar; the toolbar is the gate
        QMenu *ladder = w.menuLadder()->menu();
        QCOMPARE(ladder->menuAction()->isVisible(), kind != 6);
        QCOMPARE(ladder->menuAction()->isEnabled(), ladderView);
        QCOMPARE(allEnabled(w.actionLadder()->actions()), ladderView && !closed);
        QCOMPARE(anyEnabled(w.actionLadder()->actions()), ladderView && !closed);
        QCOMPARE(w.ladderToolBar()->isEnabled(), ladderView && !closed);

        // SFC menu and toolbar
        QCOMPARE(w.menuSfc()->menu()->menuAction()->isVisible(), kind == 6);
        QCOMPARE(!w.sfcToolBar()->isHidden(), kind == 6);
        QCOMPARE(anyEnabled(w.actionSfc()->actions()), kind == 6 && !closed);

        // Edit menu: shown for every kind with edit commands (programs, blocks, SFC and the
        // tables 1-5), hidden for the others.
        ActionEdit *edit = w.actionEdit();
        const bool editShown = program || (kind >= 1 && kind <= 6);
        QCOMPARE(w.menuEdit()->menu()->menuAction()->isVisible(), editShown);
        const QMap<int, bool> rowsOffline{{0, value == 0}, {8, true},  {1, true}, {2, true},
                                          {4, false},      {6, false}, {7, true}};
        QCOMPARE(edit->insertRowAction->isEnabled(), closed ? kind == 2 : rowsOffline.value(kind));
        QCOMPARE(edit->cutAction->isEnabled(), kind == 2 || !closed);
        QCOMPARE(edit->replaceAction->isEnabled(), kind == 2 || !closed);
        if (closed) {
            QVERIFY(!edit->insertColAction->isEnabled());
            QVERIFY(!edit->addNetworkAction->isEnabled());
            QVERIFY(!edit->selectAllAction->isEnabled());
        } else if (ladderView) {
            QVERIFY(edit->insertColAction->isEnabled());
            QVERIFY(edit->addNetworkAction->isEnabled());
            QVERIFY(!edit->selectAllAction->isVisible()); // RZ30: not of the RZ50 series
            QVERIFY(edit->editComponentAnnotationAction->isVisible());
            QVERIFY(!edit->editComponentSymbolAction->isVisible());
        }
        // The edit gate: monitoring and simulation switch items off, not the gate.
        QVERIFY(w.editToolBar()->isEnabled());

        // Debug menu and toolbar: the menu opens where an entry can act, the tools where
        // the toolbar works, a mode that is on wherever it is left.
        const bool tools = program || kind == 2 || kind == 6;
        QCOMPARE(w.menuDebug()->menu()->menuAction()->isEnabled(), tools || online != Online::Off);
        QCOMPARE(w.debugToolBar()->isEnabled(), tools);
        ActionDebug *debug = w.actionDebug();
        QCOMPARE(debug->monitoringAction->isEnabled(), tools || mon);
        QCOMPARE(debug->monitoringWriteAction->isEnabled(), tools || write);
        QCOMPARE(debug->writeValueAction->isEnabled(), tools);
        QCOMPARE(debug->simulatingAction->isEnabled(), program || kind == 6 || sim);
        QCOMPARE(debug->monitoringAction->isChecked(), mon);
        QCOMPARE(debug->monitoringWriteAction->isChecked(), write);
        QCOMPARE(debug->simulatingAction->isChecked(), sim);

        // PLC toolbar: offline all four; monitoring write keeps Write Program.
        ActionPLC *plc = w.actionPlc();
        const bool offline = online == Online::Off;
        QCOMPARE(plc->readAction->isEnabled(), offline);
        QCOMPARE(plc->compileAction->isEnabled(), offline);
        QCOMPARE(plc->compileAllAction->isEnabled(), offline);
        QCOMPARE(plc->writeAction->isEnabled(), offline || write);
        QCOMPARE(plc->runAction->isEnabled(), !sim);
        QCOMPARE(plc->stopAction->isEnabled(), !sim);

        // Tool: Communication Config closed while online
        QCOMPARE(w.actionTool()->commConfig()->isEnabled(), offline);
    }

    // A table reached from a window without Edit commands (a CAM table, or no window
    // at all) still has its Edit commands in the menu bar.
    void tableAfterWindowWithoutEdit_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("kind");
        for (int before : {int(WND_CAM), int(WND_NONE)})
            for (int kind : {1, 2, 3, 4, 5})
                QTest::addRow("kind %d after %d", kind, before) << before << kind;
    }
    void tableAfterWindowWithoutEdit()
    {
        QFETCH(int, before);
        QFETCH(int, kind);
        menustest::OnlineShell s;
        QVERIFY(s.openProject());
        MainWindow &w = s.window();
        s.activate(WND_TYPE(before), 0);
        QVERIFY(!menustest::visibleMenus(w).contains("Edit(&E)"));
        s.activate(WND_TYPE(kind), 0);
        QVERIFY(menustest::visibleMenus(w).contains("Edit(&E)"));
        ActionEdit *edit = w.actionEdit();
        for (QAction *a : {edit->findAction, edit->replaceAction, edit->gotoAction})
            QCOMPARE(tvtest::unreachableReason(a), QString());
    }

    // With monitoring write on, an activation keeps Write Program but not Read.
    void monitoringWriteActivation()
    {
        menustest::OnlineShell s;
        QVERIFY(s.openProject());
        QVERIFY(s.enter(Online::MonitoringWrite));
        ActionPLC *plc = s.window().actionPlc();
        for (const auto &k : QList<QPair<int, int>>{{4, 0}, {2, 0}, {0, 1}}) {
            s.activate(WND_TYPE(k.first), k.second);
            QVERIFY(plc->writeAction->isEnabled());
            QVERIFY(!plc->readAction->isEnabled());
            QVERIFY(!plc->compileAction->isEnabled());
        }
    }

    // A password-locked project has no Read Program and Login/Modify: not after another
    // window was activated, nor after monitoring; clearing the password brings them.
    void passwordLockedProject()
    {
        menustest::OnlineShell s;
        const QString path = s.shell().home().path("projects/Locked.tvp");
        QVERIFY(shelltest::makeProject(path, QStringLiteral("secret")));
        MainWindow &w = s.window();
        ActionPLC *plc = w.actionPlc();
        tvtest::ScriptedInteraction ui;
        ui.answerText(path);
        ui.answerText(QString(), false); // the password question is cancelled
        TV_TRIGGER(w.actionFile()->openAction());
        QVERIFY(project::instance() && project::instance()->isPasswordLocked());
        QVERIFY(!plc->readAction->isEnabled());
        QVERIFY(plc->writeAction->isEnabled());
        QVERIFY(!plc->passwordLoginAction->isEnabled());
        s.activate(WND_SYMBOL, 0);
        QVERIFY(!plc->readAction->isEnabled());
        QVERIFY(plc->writeAction->isEnabled());
        communication::instance()->setLinkType(4); // the emulator, as openProject sets it
        s.activate(WND_PROGRAM, 0);
        QVERIFY(s.enter(Online::Monitoring));
        TV_TRIGGER(w.actionDebug()->monitoringAction);
        QVERIFY(!isMonitoringOrSimulating());
        QVERIFY(plc->writeAction->isEnabled() && plc->compileAction->isEnabled());
        QVERIFY(!plc->readAction->isEnabled());
        QVERIFY(!plc->passwordLoginAction->isEnabled());

        // File > Clear Project Password with the password typed, Confirm pressed.
        ui.answerDialog([](QDialog *d) {
            d->findChild<QLineEdit *>()->setText("secret");
            for (QPushButton *b : d->findChildren<QPushButton *>())
                if (b->text() == "Confirm")
                    b->click();
            return d->result();
        });
        ui.answerButton(QMessageBox::Ok); // "Password cleared successfully."
        TV_TRIGGER(w.actionFile()->clearPasswordAction());
        QCOMPARE(ui.shown().last().text, QString("Password cleared successfully."));
        QVERIFY(!project::instance()->isPasswordLocked());
        QVERIFY(plc->readAction->isEnabled());
        QVERIFY(plc->passwordLoginAction->isEnabled());
    }

    // Project close takes the project's menus and toolbars back.
    void projectClose()
    {
        menustest::OnlineShell s;
        QVERIFY(s.openProject());
        s.activate(WND_PROGRAM, 0);
        MainWindow &w = s.window();
        QVERIFY(menustest::visibleMenus(w).contains("Ladder Diagram"));
        TV_TRIGGER(w.actionFile()->closeAction());
        QCOMPARE(menustest::visibleMenus(w),
                 QStringList({"File(&F)", "View(&V)", "Setting(&S)", "Help(&H)"}));
        QVERIFY(!w.editToolBar()->isEnabled() && !w.ladderToolBar()->isEnabled() &&
                !w.debugToolBar()->isEnabled());
        QVERIFY(!w.actionPlc()->writeAction->isEnabled());
        QVERIFY(!w.actionView()->elementNoteAction()->isVisible());
    }

    // "Warm start" is offered only for the RZ60.
    void warmStartByModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("RZ60") << "RZ60" << true;
        QTest::newRow("RZ50") << "RZ50" << false;
        QTest::newRow("QV30") << "QV30" << false;
    }
    void warmStartByModel()
    {
        QFETCH(QString, model);
        QFETCH(bool, enabled);
        menustest::OnlineShell s;
        QVERIFY(s.openProject());
        specificPLC::instance()->setModel(model, QString());
        MainWindow &w = s.window();
        w.menuPlc()->setMenuVisible(true);
        QCOMPARE(w.actionPlc()->warmStartAction->isEnabled(), enabled);
        w.menuPlc()->setMenuVisible(false);
        QVERIFY(!w.actionPlc()->warmStartAction->isEnabled());
    }

    // The RZ50 series edits its ladder with select-all and symbols instead of element
    // notes; a network header row takes the column items away, and while simulating
    // the network items stay off even there.
    void editModesByModel()
    {
        menustest::OnlineShell s;
        QVERIFY(s.openProject());
        MainWindow &w = s.window();
        ActionEdit *e = w.actionEdit();
        specificPLC::instance()->setModel(QStringLiteral("RZ52"), QString());
        s.activate(WND_PROGRAM, 0);
        QVERIFY(e->selectAllAction->isVisible());
        QVERIFY(e->editComponentSymbolAction->isVisible() &&
                e->editComponentSymbolAction->isEnabled());
        QVERIFY(!e->editComponentAnnotationAction->isVisible());
        s.activate(WND_PROGRAM, 1);
        QVERIFY(e->addNetworkAction->isEnabled() && e->selectAllAction->isEnabled());
        QVERIFY(!e->insertRowAction->isEnabled());

        specificPLC::instance()->setModel(QStringLiteral("RZ30"), QString());
        s.activate(WND_PROGRAM, 1);
        QVERIFY(!e->addNetworkAction->isEnabled() && !e->selectAllAction->isEnabled());
        s.activate(WND_PROGRAM, 0);
        w.menuEdit()->showForLadderCell(true);
        QVERIFY(!e->insertColAction->isEnabled() && e->editNetworkAnnotationAction->isEnabled());
        QVERIFY(e->addNetworkAction->isEnabled());
        QVERIFY(s.enter(Online::Simulating));
        w.menuEdit()->showForLadderCell(true);
        QVERIFY(!e->addNetworkAction->isEnabled());
        QVERIFY(e->editNetworkAnnotationAction->isEnabled());
        // Leaving the simulation applies the remembered header mode again.
        w.actionDebug()->simulatingAction->setChecked(false);
        QCOMPARE(w.menuEdit()->mode(), 9);
        QVERIFY(e->addNetworkAction->isEnabled() && !e->insertColAction->isEnabled());
    }

    // Captions: the source texts and their untranslated suffixes.
    void captions()
    {
        shelltest::Shell shell;
        MainWindow &w = shell.window();
        QCOMPARE(w.menuLadder()->menu()->title(), QString("Ladder Diagram"));
        QCOMPARE(w.actionLadder()->action(actionLadderTool::Output)->text(), QString("Outpue"));
        QCOMPARE(w.actionLadder()->action(actionLadderTool::Output)->toolTip(),
                 QString("Outpue(Ctrl+5)"));
        QCOMPARE(w.actionLadder()->action(actionLadderTool::ProgramLibrary)->toolTip(),
                 QString("Programe library(Ctrl+0)"));
        QCOMPARE(w.actionSfc()->action(actionSFCTool::Delete)->shortcut(), QKeySequence("Ctrl+D"));
        QCOMPARE(w.actionSfc()->action(actionSFCTool::Delete)->toolTip(), QString("Delete(Del)"));
        QCOMPARE(w.actionEdit()->addNetworkAction->toolTip(), QString("Add NetWork(Shift + Ins)"));
        QCOMPARE(w.menuDebug()->menu()->title(), QString("Debug(&D)"));
        QCOMPARE(w.actionDebug()->monitoringAction->toolTip(), QString("Monitoring(Alt+M)"));
        QCOMPARE(w.menuPlc()->menu()->title(), QString("PLC(&P)"));
        QCOMPARE(w.actionPlc()->compileAllAction->shortcut(), QKeySequence("Ctrl+F7"));
        QCOMPARE(w.menuView()->menu()->title(), QString("View(&V)"));
    }

    // Setting stands in the menu bar with a project open; opened with the mouse or with
    // Alt+S, its Option entry is enabled and runs the option dialog on the language in use.
    void settingMenuRunsOption_data()
    {
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("mouse") << false;
        QTest::newRow("keys") << true;
    }
    void settingMenuRunsOption()
    {
        QFETCH(bool, keyboard);
        menustest::OnlineShell s;
        QVERIFY(s.openProject());
        MainWindow &w = s.window();
        QVERIFY(menustest::visibleMenus(w).contains("Setting(&S)"));
        QMenu *menu = w.menuSetting()->menu();
        QAction *option = w.actionSetting()->optionAction();
        QCOMPARE(menu->actions(), QList<QAction *>{option});
        QVERIFY(option->isVisible() && option->isEnabled());
        QCOMPARE(option->text(), QString("Option"));

        tvtest::ScriptedInteraction ui;
        QString language;
        ui.answerDialog([&language](QDialog *d) {
            if (auto *dlg = qobject_cast<optionSetDlg *>(d))
                language = dlg->englishBox()->isChecked() ? "English" : "Chinese";
            return int(QDialog::Rejected);
        });
        if (keyboard) {
            QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
            TV_TRY_VERIFY(menu->isVisible());
            // Opened from the keys, the menu has its first entry selected.
            QCOMPARE(menu->activeAction(), option);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QMenuBar *bar = w.menuBar();
            const QRect title = bar->actionGeometry(menu->menuAction());
            QVERIFY(title.isValid());
            QTest::mouseClick(bar, Qt::LeftButton, {}, title.center());
            TV_TRY_VERIFY(menu->isVisible());
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(option).center());
        }
        TV_TRY_VERIFY(!menu->isVisible());
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(ui.shown().at(0).call, QString("dialog"));
        QCOMPARE(language, QString("English"));
    }

    // Every toolbar button carries its picture and shows it instead of its caption.
    void toolbarPictures()
    {
        shelltest::Shell shell;
        MainWindow &w = shell.window();
        const QList<QToolBar *> bars = w.findChildren<QToolBar *>();
        QVERIFY(bars.size() >= 7);
        int buttons = 0;
        for (const QToolBar *bar : bars) {
            QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
            for (const QAction *a : bar->actions()) {
                if (a->isSeparator())
                    continue;
                ++buttons;
                const QPixmap picture = a->icon().pixmap(bar->iconSize());
                QVERIFY2(!picture.isNull(), qPrintable(bar->objectName() + ": " + a->toolTip()));
                QVERIFY(picture.hasAlphaChannel());
            }
        }
        QVERIFY(buttons >= 40);
    }
};

TV_TEST_CLASS(TestMenuStates)
#include "tst_menustates.moc"
