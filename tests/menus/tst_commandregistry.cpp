// The commands by id: the main window registers its action groups once, the menus and
// toolbars are built from the ids, and no two commands share a shortcut.
#include "actiondebug.h"
#include "actionedit.h"
#include "actionfile.h"
#include "actiongroups.h"
#include "actionhelp.h"
#include "actionladdertool.h"
#include "actionplc.h"
#include "commandregistry.h"
#include "mainwindow.h"
#include "menuedit.h"
#include "menuladder.h"
#include "menus.h"
#include "shellfixture.h"
#include "testregistry.h"
#include "toolbars.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QTest>

namespace {

QList<QAction *> withoutSeparators(const QList<QAction *> &actions)
{
    QList<QAction *> out;
    for (QAction *a : actions)
        if (!a->isSeparator())
            out << a;
    return out;
}

} // namespace

class TestCommandRegistry : public QObject
{
    Q_OBJECT
private slots:
    // Each id names the group's action; the Edit and Debug menus and toolbars hold
    // exactly the registry's commands in their order.
    void menusReadTheRegistry()
    {
        shelltest::Shell shell;
        MainWindow &w = shell.window();
        const CommandRegistry &r = CommandRegistry::of(&w);
        ActionEdit *edit = w.actionEdit();
        QCOMPARE(r.command("edit.cut"), edit->cutAction);
        QCOMPARE(r.command("edit.goto"), edit->gotoAction);
        QCOMPARE(r.command("debug.simulating"), w.actionDebug()->simulatingAction);
        QVERIFY(!r.command("edit.nothing"));
        QCOMPARE(r.command("plc.write"), w.actionPlc()->writeAction);
        QCOMPARE(r.command("file.save"), w.actionFile()->saveAction());
        QCOMPARE(r.command("file.recent.4"), w.actionFile()->recentAction(4));
        QCOMPARE(r.command("help.about"), w.actionHelp()->aboutAction());
        QCOMPARE(r.command("view.instructionList"), w.actionView()->instructionListAction());
        QCOMPARE(r.command("setting.option"), w.actionSetting()->optionAction());
        QCOMPARE(r.command("setting.chinese"), w.actionSetting()->chineseAction());
        QCOMPARE(r.command("tool.commConfig"), w.actionTool()->commConfig());
        QCOMPARE(r.command("sfc.jumpReset"), w.actionSfc()->action(actionSFCTool::JumpReset));
        QCOMPARE(r.command("ladder.programLibrary"),
                 w.actionLadder()->action(actionLadderTool::ProgramLibrary));
        QCOMPARE(r.command("ladder.deleteInstruction"),
                 w.actionLadder()->action(actionLadderTool::DeleteInstruction));
        QCOMPARE(r.ids().size(), 104);
        // Every action of the five groups has its own id.
        for (int i = 0; i < actionSFCTool::Count; ++i)
            QCOMPARE(r.command(actionSFCTool::commandId(i)), w.actionSfc()->action(i));
        for (int i = 0; i < actionLadderTool::Count; ++i)
            QCOMPARE(r.command(actionLadderTool::commandId(i)), w.actionLadder()->action(i));

        const QList<QAction *> menu = withoutSeparators(w.menuEdit()->menu()->actions());
        QCOMPARE(menu.size(), 20);
        QCOMPARE(menu.first(), edit->undoAction);
        QCOMPARE(menu.last(), edit->gotoAction);
        QVERIFY(!menu.contains(edit->insertInstructionAction));
        QCOMPARE(withoutSeparators(w.debugToolBar()->actions()),
                 r.commands({"debug.addToMonitorTable", "debug.faultDiagnosis", "debug.monitoring",
                             "debug.monitoringWrite", "debug.sequenceMonitoring",
                             "debug.trajectory", "debug.writeValue", "debug.simulating"}));
        QCOMPARE(withoutSeparators(w.menuDebug()->menu()->actions()).size(), 8);
        // The PLC menu's first two commands, then its verify submenu.
        const QList<QAction *> plc = w.menuPlc()->menu()->actions();
        QCOMPARE(plc.mid(0, 2), r.commands({"plc.read", "plc.write"}));
        QVERIFY(plc.at(2)->menu());
        QCOMPARE(plc.at(2)->menu()->actions(), r.commands({"plc.verify", "plc.verifyResult"}));
    }

    // The View, Setting, Tool, SFC and Ladder Diagram menus and the tool, SFC and ladder
    // toolbars hold the registry's commands in their order, separators where they were.
    void elementMenusReadTheRegistry()
    {
        shelltest::Shell shell;
        MainWindow &w = shell.window();
        const CommandRegistry &r = CommandRegistry::of(&w);
        const auto entries = [&r](const QList<QAction *> &actions) {
            QStringList out;
            for (QAction *a : actions) {
                if (a->isSeparator()) {
                    out << QStringLiteral("-");
                    continue;
                }
                if (a->menu()) {
                    out << QStringLiteral("menu");
                    continue;
                }
                QString id;
                for (const QString &candidate : r.ids())
                    if (r.command(candidate) == a)
                        id = candidate;
                out << (id.isEmpty() ? QStringLiteral("?") : id);
            }
            return out.join(QLatin1Char(' '));
        };
        QCOMPARE(entries(w.menuView()->menu()->actions()),
                 QString("view.ladder view.instructionList - view.elementNote - menu menu"));
        QCOMPARE(entries(w.menuSetting()->menu()->actions()), QString("setting.option"));
        QCOMPARE(entries(w.menuTool()->menu()->actions()), QString("tool.commConfig"));
        QCOMPARE(entries(w.toolToolBar()->actions()), QString("tool.commConfig -"));
        const QString sfc = "sfc.step sfc.transition - sfc.jumpOut sfc.jumpReset - "
                            "sfc.doubleDivergence sfc.doubleConvergence - "
                            "sfc.singleDivergence sfc.singleConvergence - "
                            "sfc.verticalLine sfc.delete -";
        QCOMPARE(entries(w.menuSfc()->menu()->actions()), sfc);
        QCOMPARE(entries(w.sfcToolBar()->actions()), sfc);
        QCOMPARE(entries(w.menuLadder()->menu()->actions()),
                 QString("ladder.normalOpen ladder.normalClose ladder.pulse ladder.fall - "
                         "ladder.output ladder.set ladder.reset - "
                         "ladder.recombination ladder.subProgram - "
                         "ladder.horizontalLine ladder.resultPulse ladder.resultFall "
                         "ladder.inversion ladder.verticalLine - "
                         "ladder.removeVerticalLine ladder.deleteInstruction -"));
        QCOMPARE(entries(w.ladderToolBar()->actions()),
                 QString("ladder.normalOpen ladder.normalClose - ladder.pulse ladder.fall - "
                         "ladder.output ladder.set ladder.reset - "
                         "ladder.recombination ladder.subProgram ladder.programLibrary - "
                         "ladder.horizontalLine ladder.resultPulse ladder.resultFall "
                         "ladder.inversion ladder.verticalLine - "
                         "ladder.removeVerticalLine ladder.deleteInstruction"));
        // The texts stay those of the menus.
        QCOMPARE(r.command("view.elementNote")->text(), QString("Element Note(&E)"));
        QCOMPARE(r.command("ladder.output")->text(), QString("Outpue"));
        QCOMPARE(r.command("sfc.step")->text(), QString("Step"));
        QCOMPARE(r.command("tool.commConfig")->text(), QString("Communication Config"));
    }

    // A key sequence reaches one command only among those that may be enabled together:
    // the ladder view's and the SFC chart's element keys are the same, and only one of
    // the two editors is active.
    void shortcutsAreUnique()
    {
        shelltest::Shell shell;
        const CommandRegistry &r = CommandRegistry::of(&shell.window());
        for (const QString &id : r.ids()) {
            const QKeySequence keys = r.command(id)->shortcut();
            if (keys.isEmpty())
                continue;
            QCOMPARE(r.idsForShortcut(keys, r.context(id)), QStringList{id});
        }
        QCOMPARE(r.idsForShortcut(QKeySequence(QStringLiteral("Ctrl+X"))), QStringList{"edit.cut"});
        const QKeySequence ctrl1(QStringLiteral("Ctrl+1"));
        QCOMPARE(r.idsForShortcut(ctrl1), (QStringList{"sfc.step", "ladder.normalOpen"}));
        QCOMPARE(r.idsForShortcut(ctrl1, "ladder"), QStringList{"ladder.normalOpen"});
        QCOMPARE(r.context("sfc.step"), QString("sfc"));
        QCOMPARE(r.context("edit.cut"), QString());
    }

    // A builder outside the main window registers its group itself, once per window;
    // an id keeps its first action; a window gone takes its registry along.
    void buildersOutsideTheMainWindow()
    {
        ActionEdit first;
        ActionEdit second;
        QMainWindow window;
        new MenuEdit(&first, &window);
        auto *again = new MenuEdit(&second, &window);
        CommandRegistry &r = CommandRegistry::of(&window);
        QCOMPARE(r.ids().size(), 21);
        QCOMPARE(r.command("edit.cut"), first.cutAction);
        QVERIFY(withoutSeparators(again->menu()->actions()).contains(first.cutAction));
        QVERIFY(!r.add(QStringLiteral("edit.cut"), second.cutAction));
        QVERIFY(!r.add(QStringLiteral("edit.new"), nullptr));
        QVERIFY(r.add(QStringLiteral("edit.new"), second.cutAction));

        MenuEdit free(&first);
        QCOMPARE(withoutSeparators(free.menu()->actions()).size(), 20);
    }
};

TV_TEST_CLASS(TestCommandRegistry)
#include "tst_commandregistry.moc"
