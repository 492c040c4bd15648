// A QV20 project walked through its expansion-module and board windows as a user goes:
// the windows opened from the project tree, modules chosen in the real chooser with the
// mouse, the start address dialog left with Escape and then filled in with the keys,
// written to and read from the controller emulator over TCP, and the project closed
// through the File menu. Its dialogs are shown as their run shows them, so that only
// what a user can reach on the screen is reached.
#include "../monitor/emulatedshell.h"

#include "actionfile.h"
#include "bdconfig.h"
#include "controller.h"
#include "extensionconfig.h"
#include "linktest.h"
#include "mainwindow.h"
#include "mdiwindowbase.h"
#include "middlewin.h"
#include "modulewindows.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "testregistry.h"
#include "testtiming.h"

#include "datacenterinterface.h"
#include "domain.h"
#include "useraction.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

const char *const kVisible = "ui.projectTree.moduleConfig.visible";

// "slot:type" of the modules the database of that connection holds.
QStringList installed(const QString &connection)
{
    QStringList out;
    QSqlQuery q(QSqlDatabase::database(connection));
    q.exec("SELECT slot, type FROM module_set ORDER BY slot");
    while (q.next())
        out << QStringLiteral("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toString());
    return out;
}

QStringList extensionModules()
{
    compiled::ExtensionConfigDomain *d = compiled::DataCenterInterface::extensionConfig();
    return d ? installed(d->connectionName()) : QStringList{"<no database>"};
}

// Every row of every table of the expansion-module database, as text.
QStringList extensionDatabaseRows()
{
    compiled::ExtensionConfigDomain *d = compiled::DataCenterInterface::extensionConfig();
    if (!d)
        return {"<no database>"};
    QSqlDatabase db = QSqlDatabase::database(d->connectionName());
    QStringList rows;
    for (const QString &table : db.tables()) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        while (q.next()) {
            QStringList values;
            for (int c = 0; c < q.record().count(); ++c)
                values << q.value(c).toString();
            rows << table + QLatin1Char(':') + values.join(QLatin1Char(','));
        }
    }
    rows.sort();
    return rows;
}

// Each module's slot, type and name with each of its settings, whatever row ids a read
// gave them.
QStringList extensionSettings()
{
    compiled::ExtensionConfigDomain *d = compiled::DataCenterInterface::extensionConfig();
    if (!d)
        return {"<no database>"};
    QSqlQuery q(QSqlDatabase::database(d->connectionName()));
    q.exec("SELECT s.slot, s.type, s.name, c.key, c.value FROM module_set s LEFT JOIN "
           "module_config c ON c.moduleId = s.rowid");
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (int c = 0; c < 5; ++c)
            values << q.value(c).toString();
        rows << values.join(QLatin1Char(','));
    }
    rows.sort();
    return rows;
}

QStringList boards()
{
    compiled::ConfigBDDomain *d = compiled::DataCenterInterface::configBD();
    return d ? installed(d->connectionName()) : QStringList{"<no database>"};
}

// A click where w is on the screen, handed to the window there as the platform hands it:
// only what really lies under the pointer gets it.
void clickOnScreen(QWidget *w, QPoint at = QPoint())
{
    QWidget *top = w->window();
    const QPoint p = w->mapTo(top, at.isNull() ? w->rect().center() : at);
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, p);
}

// A key pressed where the keyboard is: the window that has the focus.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(QGuiApplication::focusWindow(), key, modifiers);
}

QPushButton *buttonOf(QDialog *d, const QString &text)
{
    for (QPushButton *b : d->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Shows the dialog as its run shows it (modal, over the main window) and says what keeps
// a user from working it: not a window of its own, never active, a button out of it.
QString showAsRun(QDialog *d)
{
    d->setAttribute(Qt::WA_ShowModal, true);
    d->setResult(QDialog::Rejected);
    d->show();
    if (!d->isWindow() || d->windowType() != Qt::Dialog)
        return QStringLiteral("%1 is drawn inside its parent").arg(d->windowTitle());
    if (!QTest::qWaitForWindowActive(d))
        return QStringLiteral("%1 does not become active").arg(d->windowTitle());
    const QRect inside(QPoint(), d->size());
    for (QPushButton *b : d->findChildren<QPushButton *>())
        if (!inside.contains(QRect(b->mapTo(d, QPoint()), b->size())))
            return QStringLiteral("%1 lies outside %2").arg(b->text(), d->windowTitle());
    return QString();
}

} // namespace

class TestQvModuleRoad : public QObject
{
    Q_OBJECT

    std::unique_ptr<monitortest::EmulatedShell> m_env;
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;
    // What kept the walk from a dialog, found while the dialog ran.
    QStringList m_problems;

    MainWindow &window() { return m_env->window(); }
    ProjectTreeView *tree() { return window().projectTreeDock()->getTreeView(); }
    QStandardItem *extensionNode() { return tree()->getModel()->extensionModuleItem(); }
    QStandardItem *boardNode()
    {
        QStandardItem *extension = extensionNode();
        QStandardItem *parent = extension ? extension->parent() : nullptr;
        for (int r = 0; parent && r < parent->rowCount(); ++r)
            if (parent->child(r)->text() == "BD module")
                return parent->child(r);
        return nullptr;
    }

    void start()
    {
        qputenv(kVisible, "1");
        registerModuleWindows();
        m_env = std::make_unique<monitortest::EmulatedShell>();
        QVERIFY(m_env->start(QStringLiteral("Plant"), monitortest::EmulatedShell::qv20()));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
        QVERIFY(extensionNode() && boardNode());
    }

    // The window of that kind the tree item opens.
    template <class Window>
    Window *openFromTree(QStandardItem *item, WND_TYPE kind)
    {
        for (QStandardItem *p = item->parent(); p; p = p->parent())
            tree()->expand(p->index());
        tree()->scrollTo(item->index());
        // The expanded rows are laid out on the next pass of the event loop.
        (void)QTest::qWaitFor([&] { return tree()->visualRect(item->index()).isValid(); },
                              tvtest::scaledMs(2000));
        clickOnScreen(tree()->viewport(), tree()->visualRect(item->index()).center());
        Window *w = nullptr;
        const bool opened = QTest::qWaitFor(
            [&] {
                MdiWindowBase *found = window().middleWin()->findWnd(kind, item->text());
                w = found ? qobject_cast<Window *>(found->widget()) : nullptr;
                return w != nullptr;
            },
            tvtest::scaledMs(5000));
        return opened ? w : nullptr;
    }

    enum class Choose { Confirm, DoubleClick };

    // "add module" from the slot's context menu; the type picked in the chooser and
    // Confirm clicked with the mouse, or the type double-clicked.
    void addModule(QWidget *w, int slot, const QString &type, Choose how = Choose::Confirm)
    {
        auto *list = w->findChild<QListWidget *>();
        m_ui->answerMenu("add module");
        m_ui->answerDialog([this, type, how](QDialog *d) {
            const QString problem = showAsRun(d);
            if (!problem.isEmpty()) {
                m_problems << problem;
                return int(QDialog::Rejected);
            }
            auto *types = d->findChild<QListWidget *>();
            const auto found = types->findItems(type, Qt::MatchExactly);
            if (found.isEmpty()) {
                m_problems << type + " is not offered";
                return int(QDialog::Rejected);
            }
            types->scrollToItem(found.first());
            const QPoint at = types->visualItemRect(found.first()).center();
            clickOnScreen(types->viewport(), at);
            if (how == Choose::DoubleClick) {
                // The second press of a double click, as a mouse delivers it.
                QTest::mouseDClick(types->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseRelease(types->viewport(), Qt::LeftButton, {}, at);
                if (d->isVisible())
                    m_problems << "a double click left the chooser open";
            } else {
                clickOnScreen(buttonOf(d, "Confirm"));
                if (d->isVisible())
                    m_problems << "Confirm left the chooser open";
            }
            return d->result();
        });
        // The menu's event itself: the chooser runs inside the press that opens the menu, so
        // a right click made here would hold its button down while the chooser is clicked.
        const QRect r = list->visualItemRect(list->item(slot - 1));
        QContextMenuEvent event(QContextMenuEvent::Mouse, r.center(),
                                list->viewport()->mapToGlobal(r.center()));
        QCoreApplication::sendEvent(list->viewport(), &event);
        QCOMPARE(m_ui->pendingAnswers(), 0);
    }

    void clickTool(QWidget *w, const QString &text)
    {
        QToolButton *button = nullptr;
        for (QToolButton *b : w->findChildren<QToolButton *>())
            if (b->text() == text)
                button = b;
        QVERIFY(button);
        QVERIFY(button->isVisible() && button->isEnabled());
        clickOnScreen(button);
    }

    // Runs the tool button and waits for the message its exchange ends with.
    void exchange(QWidget *w, const QString &tool, const QString &message)
    {
        m_ui->clear();
        clickTool(w, tool);
        QVERIFY(linktest::linkIdle());
        TV_TRY_COMPARE(m_ui->messageTexts(), QStringList{message});
    }

    // File > Close from the menu bar with the mouse.
    void closeThroughFileMenu()
    {
        QAction *close = window().actionFile()->closeAction();
        QMenuBar *bar = window().menuBar();
        QMenu *menu = nullptr;
        for (QAction *a : bar->actions())
            if (a->menu() && a->menu()->actions().contains(close))
                menu = a->menu();
        QVERIFY(menu && menu->menuAction()->isVisible());
        QVERIFY(close->isVisible() && close->isEnabled());
        clickOnScreen(bar, bar->actionGeometry(menu->menuAction()).center());
        TV_TRY_VERIFY(menu->isVisible());
        clickOnScreen(menu, menu->actionGeometry(close).center());
    }

private slots:
    void cleanup()
    {
        m_ui.reset();
        if (m_env && m_env->started())
            window().middleWin()->clearWndList();
        m_env.reset();
        MiddleWin::setWndFactory(WND_EXTENSION, {});
        MiddleWin::setWndFactory(WND_BOARD, {});
        qunsetenv(kVisible);
        m_problems.clear();
    }

    void walk()
    {
        start();
        if (QTest::currentTestFailed())
            return;

        // The expansion modules: two chosen, the start address left alone with Escape,
        // then typed in.
        auto *ext = openFromTree<qv::ExtensionConfig>(extensionNode(), WND_EXTENSION);
        QVERIFY(ext);
        addModule(ext, 1, "QV90-8DI8DO");
        addModule(ext, 2, "QV90-4AD4DA", Choose::DoubleClick);
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join("; ")));
        QCOMPARE(extensionModules(), QStringList({"1:QV90-8DI8DO", "2:QV90-4AD4DA"}));
        auto *address = ext->findChild<QLabel *>();
        QCOMPARE(address->text(), QString("  start address: 1"));

        bool left = false;
        m_ui->answerDialog([this, &left](QDialog *d) {
            const QString problem = showAsRun(d);
            if (!problem.isEmpty()) {
                m_problems << problem;
                return int(QDialog::Rejected);
            }
            pressKey(Qt::Key_Escape);
            left = !d->isVisible();
            return d->result();
        });
        clickTool(ext, "set start address");
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join("; ")));
        QVERIFY(left);
        QCOMPARE(address->text(), QString("  start address: 1"));

        m_ui->answerDialog([this](QDialog *d) {
            const QString problem = showAsRun(d);
            if (!problem.isEmpty()) {
                m_problems << problem;
                return int(QDialog::Rejected);
            }
            auto *spin = d->findChild<QSpinBox *>();
            if (!spin->hasFocus())
                m_problems << "the address does not have the keyboard";
            pressKey(Qt::Key_A, Qt::ControlModifier);
            pressKey(Qt::Key_1);
            pressKey(Qt::Key_7);
            clickOnScreen(buttonOf(d, "OK"));
            return d->result();
        });
        clickTool(ext, "set start address");
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join("; ")));
        QCOMPARE(address->text(), QString("  start address: 17"));

        exchange(ext, "write to PLC", "write to PLC finished!");
        // count 2, start address 17, then the first record's type and length.
        QCOMPARE(m_env->controller().expansionModules().left(8).toHex(),
                 QByteArray("02001100120a0a00"));
        exchange(ext, "read from PLC", "read from PLC finished!");
        QCOMPARE(extensionModules(), QStringList({"1:QV90-8DI8DO", "2:QV90-4AD4DA"}));
        QCOMPARE(address->text(), QString("  start address: 17"));

        // The board: one chosen, written, and a board of another kind read back.
        auto *bd = openFromTree<qv::BDConfig>(boardNode(), WND_BOARD);
        QVERIFY(bd);
        addModule(bd, 1, "QV05-2PT");
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join("; ")));
        QCOMPARE(boards(), QStringList({"1:QV05-2PT"}));
        exchange(bd, "write to PLC", "write to PLC finished!");
        QCOMPARE(m_env->controller().boardRecord().left(2).toHex(), QByteArray("0605"));
        // type 0504 (QV05-2AD), cfg_len 4, words 1, 10, 0, 200
        m_env->controller().setBoardRecord(QByteArray::fromHex("0405040001000a000000c800"));
        exchange(bd, "read from PLC", "read from PLC finished!");
        QCOMPARE(boards(), QStringList({"1:QV05-2AD"}));
        QCOMPARE(bd->findChild<QListWidget *>()->item(0)->text(), QString("#1 QV05-2AD"));

        // Closed, the changes saved on the question.
        m_ui->clear();
        m_ui->answerButton(QMessageBox::Yes);
        closeThroughFileMenu();
        TV_TRY_VERIFY(!project::instance());
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QVERIFY(window().middleWin()->subWindowList().isEmpty());
        const QByteArray kept = shelltest::memberData(m_env->projectPath(), "ExtensionModules.syc");
        QVERIFY(kept.contains("QV90-8DI8DO") && kept.contains("QV90-4AD4DA"));
    }

    // A controller whose record of the second module is shorter than its type needs: the
    // read names that module and the project keeps its modules and their settings.
    void shortModuleRecordKeepsTheProject()
    {
        start();
        if (QTest::currentTestFailed())
            return;
        auto *ext = openFromTree<qv::ExtensionConfig>(extensionNode(), WND_EXTENSION);
        QVERIFY(ext);
        addModule(ext, 1, "QV90-8DI8DO");
        addModule(ext, 2, "QV90-4AD4DA");
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join("; ")));
        exchange(ext, "write to PLC", "write to PLC finished!");
        exchange(ext, "read from PLC", "read from PLC finished!");
        const QStringList before = extensionDatabaseRows();
        QVERIFY(before.size() > 2);

        // count, start address, then type and length of each record: the second record,
        // after the first one's ten bytes, keeps 8 of its 32 bytes.
        QByteArray payload = m_env->controller().expansionModules();
        QCOMPARE(payload.size(), 4 + 4 + 10 + 4 + 32);
        payload[20] = char(8);
        payload.truncate(22 + 8);
        m_env->controller().setExpansionModules(payload);
        exchange(ext, "read from PLC",
                 "The settings of module #2 QV90-4AD4DA could not be read from the PLC (its "
                 "record is too short): the project keeps its modules as they were.");
        QCOMPARE(extensionModules(), QStringList({"1:QV90-8DI8DO", "2:QV90-4AD4DA"}));
        QCOMPARE(extensionDatabaseRows(), before);
        QCOMPARE(ext->findChild<QListWidget *>()->item(1)->text(), QString("#2 QV90-4AD4DA"));
    }

    // Module reads with a fault of the emulator drawn on some frame, from a controller
    // holding one of two module sets or a record cut short: each ends either with "read
    // from PLC finished!" and the modules the controller holds, as a fault-free read gives
    // them, or with a failure told and the project's modules as they were.
    void moduleReadsTellTheTruth()
    {
        start();
        if (QTest::currentTestFailed())
            return;
        auto *ext = openFromTree<qv::ExtensionConfig>(extensionNode(), WND_EXTENSION);
        QVERIFY(ext);
        addModule(ext, 1, "QV90-8DI8DO");
        addModule(ext, 2, "QV90-4AD4DA");
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join("; ")));
        exchange(ext, "write to PLC", "write to PLC finished!");
        tvemu::Controller &c = m_env->controller();
        // Two module sets the controller may hold: both modules, or the first alone.
        const QByteArray both = c.expansionModules();
        QByteArray first = both.left(4 + 4 + 10);
        first[0] = char(1);
        QList<QStringList> reference;
        for (const QByteArray &payload : {both, first}) {
            c.setExpansionModules(payload);
            exchange(ext, "read from PLC", "read from PLC finished!");
            reference << extensionSettings();
        }
        QVERIFY(reference.at(0) != reference.at(1));
        QVERIFY(reference.at(0).size() > 2);
        // And one the controller cannot give: the second record cut to 8 of its 32 bytes.
        QByteArray cut = both;
        cut[20] = char(8);
        cut.truncate(22 + 8);
        static const char *const kinds[] = {"silence",   "nak",       "checksum", "short",
                                            "truncated", "oversized", "garbage",  "drop",
                                            "split",     "foreign",   "huge"};
        QRandomGenerator g(2027);
        for (int round = 0; round < 12; ++round) {
            const int held = g.bounded(3);
            c.setExpansionModules(held == 0 ? both : held == 1 ? first : cut);
            const QString fault = QStringLiteral("%1:%2:%3:1")
                                      .arg(QLatin1String(kinds[g.bounded(int(std::size(kinds)))]))
                                      .arg(g.bounded(2) ? QStringLiteral("8") : QString())
                                      .arg(g.bounded(3));
            tvemu::Fault f;
            QVERIFY(tvemu::parseFault(fault, f));
            const QStringList before = extensionSettings();
            m_ui->clear();
            c.addFault(f);
            clickTool(ext, "read from PLC");
            QVERIFY(linktest::linkIdle());
            // A failed connection test is told by the main window's dialog.
            QVERIFY2(QTest::qWaitFor([this] { return !m_ui->shown().isEmpty(); },
                                     tvtest::scaledMs(5000)),
                     qPrintable(fault + ": nothing told"));
            c.clearFaults();
            QStringList texts;
            for (const tvtest::ScriptedInteraction::Shown &t : m_ui->shown())
                texts << (t.text.isEmpty() ? t.title : t.text);
            const QString told = texts.join('\n');
            const QString what = QStringLiteral("round %1, %2: %3").arg(round).arg(fault, told);
            if (told == QLatin1String("read from PLC finished!"))
                QVERIFY2(held < 2 && extensionSettings() == reference.at(held), qPrintable(what));
            else
                QVERIFY2(extensionSettings() == before, qPrintable(what));
        }
    }

    // A window taken down while its dialog runs (the project closed under it) takes the
    // dialog with it, and what ran the dialog touches neither afterwards.
    void windowGoesUnderItsDialog()
    {
        start();
        if (QTest::currentTestFailed())
            return;
        auto *ext = openFromTree<qv::ExtensionConfig>(extensionNode(), WND_EXTENSION);
        QVERIFY(ext);
        QPointer<QDialog> dialog;
        m_ui->answerDialog([this, &dialog](QDialog *d) {
            dialog = d;
            const QString problem = showAsRun(d);
            if (!problem.isEmpty())
                m_problems << problem;
            QAction *close = window().actionFile()->closeAction();
            QString why;
            if (!tvtest::triggerAsUser(close, &why))
                m_problems << why;
            return int(QDialog::Rejected);
        });
        clickTool(ext, "set start address");
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join("; ")));
        QVERIFY(!project::instance());
        QVERIFY(window().middleWin()->subWindowList().isEmpty());
        QVERIFY(!dialog);
    }
};
TV_TEST_CLASS(TestQvModuleRoad)

#include "tst_qvmoduleroad.moc"
