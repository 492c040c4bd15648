// The commands by id: the main window registers its action groups once, the menus and
// toolbars are built from the ids, and no two commands share a shortcut.
#include "actiondebug.h"
#include "actionedit.h"
#include "actionfile.h"
#include "actionhelp.h"
#include "actionplc.h"
#include "commandregistry.h"
#include "mainwindow.h"
#include "menuedit.h"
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
        QCOMPARE(r.ids().size(), 67);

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

    // A key sequence reaches one command only.
    void shortcutsAreUnique()
    {
        shelltest::Shell shell;
        const CommandRegistry &r = CommandRegistry::of(&shell.window());
        for (const QString &id : r.ids()) {
            const QKeySequence keys = r.command(id)->shortcut();
            if (keys.isEmpty())
                continue;
            QCOMPARE(r.idsForShortcut(keys), QStringList{id});
        }
        QCOMPARE(r.idsForShortcut(QKeySequence(QStringLiteral("Ctrl+X"))), QStringList{"edit.cut"});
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
