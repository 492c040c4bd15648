// The expansion-module window from the running program: opened from the project tree of
// a QV project, modules installed and removed through its slot list, kept over save and
// reopen, written to and read from the controller emulator over TCP, with damaged
// replies that leave the project as it was.
#include "../monitor/emulatedshell.h"

#include "actionfile.h"
#include "communication.h"
#include "controller.h"
#include "extensionconfig.h"
#include "extensiondialogs.h"
#include "linksettings.h"
#include "linktest.h"
#include "mainwindow.h"
#include "mdiwindowbase.h"
#include "menufile.h"
#include "middlewin.h"
#include "modulewindows.h"
#include "plc.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "tcpemulator.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"

#include "datacenterinterface.h"
#include "domain.h"
#include "useraction.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QContextMenuEvent>
#include <QTest>
#include <QToolButton>

#include <memory>

using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

// start() sets this variable before the shell is built and then checks that the tree has the
// extension node; cleanup() unsets it, so the setting does not leak into later tests.
const char *const kVisible = "ui.projectTree.moduleConfig.visible";

// A null item gives an empty list, just like an item without children. An expected empty list
// therefore does not prove that the node exists; start() checks that separately.
QStringList childTexts(const QStandardItem *item)
{
    QStringList out;
    for (int r = 0; item && r < item->rowCount(); ++r)
        out << item->child(r)->text();
    return out;
}

// "slot:type" of the project's installed modules.
QStringList installed()
{
    QStringList out;
    compiled::ExtensionConfigDomain *d = compiled::DataCenterInterface::extensionConfig();
    // Without a database the result is a marker entry, not an empty list, so a comparison with "no
    // modules" fails instead of passing by accident.
    if (!d)
        return {"<no database>"};
    // The query goes through the program's own named connection, so it reads the same database
    // that the open project uses.
    QSqlQuery q(QSqlDatabase::database(d->connectionName()));
    // Ordering by slot makes the result independent of the order of installation: QV90-16DO put in
    // slot 3 before a QV90-4TM4TC in slot 1 still reads as 1, then 3.
    q.exec("SELECT slot, type FROM module_set ORDER BY slot");
    while (q.next())
        out << QStringLiteral("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toString());
    return out;
}

} // namespace

using linktest::linkIdle;

// Most tests here call start(), which builds a shell with a controller emulator, open the window
// by a click in the project tree, and then work it through contextMenu() and clickTool(). Each
// result is checked on several sides: the database rows through installed(), the tree through
// childTexts(), the widgets, the saved project member and the bytes held by the emulator. Dialogs
// and menus are answered by m_ui, whose answers must be queued before the click that needs them.
// The two tests that need no controller build a plain shell of their own and leave m_env and m_ui
// empty.
class TestExtensionRoad : public QObject
{
    Q_OBJECT

    std::unique_ptr<monitortest::EmulatedShell> m_env;
    // Dropped before each openThroughFileMenu() and built anew after it, so that the messages
    // collected belong to the reopened project and not to the opening itself.
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;

    // Dereferences m_env, so this and the accessors built on it may be used only after start() and
    // before cleanup() has dropped the shell.
    MainWindow &window() { return m_env->window(); }
    ProjectTreeView *tree() { return window().projectTreeDock()->getTreeView(); }
    // Looked up on each call and never stored, because projects are closed and reopened within a
    // test. The result can be null.
    QStandardItem *extensionNode() { return tree()->getModel()->extensionModuleItem(); }

    // The item must be non-null and belong to the tree's model. With twice set, a double click is
    // delivered instead of a single one.
    void clickTreeItem(QStandardItem *item, bool twice = false)
    {
        // A row below a collapsed ancestor has no valid visual rectangle, so the whole chain up to
        // the top-level item is expanded first.
        for (QStandardItem *p = item->parent(); p; p = p->parent())
            tree()->expand(p->index());
        tree()->scrollTo(item->index());
        // The expanded rows are laid out on the next pass of the event loop.
        QTest::qWaitFor([&] { return tree()->visualRect(item->index()).isValid(); },
                        tvtest::scaledMs(2000));
        // The rectangle is taken only after the wait and is in viewport coordinates, which is why
        // the mouse events go to the viewport and not to the view itself.
        const QPoint at = tree()->visualRect(item->index()).center();
        if (twice) {
            // Press, release and the second press as a mouse delivers them.
            QTest::mousePress(tree()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(tree()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {}, at);
        } else
            QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, at);
    }

    // Finds the window by its kind and by the text of the tree node. Null means that no such
    // window is open or that it holds another kind of widget.
    qv::ExtensionConfig *openedWindow()
    {
        MdiWindowBase *w = window().middleWin()->findWnd(WND_EXTENSION, extensionNode()->text());
        return w ? qobject_cast<qv::ExtensionConfig *>(w->widget()) : nullptr;
    }

    // Returns null when the window has not appeared in time, so each caller checks the result
    // before using it.
    qv::ExtensionConfig *openFromTree()
    {
        clickTreeItem(extensionNode());
        qv::ExtensionConfig *w = nullptr;
        // The lambda stores the pointer while polling, so the window that ended the wait is the
        // one returned.
        if (!QTest::qWaitFor([&] { return (w = openedWindow()) != nullptr; },
                             tvtest::scaledMs(5000)))
            return nullptr;
        return w;
    }

    // Slots count from 1. An entry that opens no dialog, such as "delete", is called without a
    // type, and then only the menu answer is queued.
    void contextMenu(qv::ExtensionConfig *w, int slot, const QString &entry,
                     const QString &type = QString())
    {
        auto *list = w->findChild<QListWidget *>();
        // Queued ahead of the event, because the menu and the dialog run inside the sendEvent()
        // call below and nothing here could answer them once it has begun.
        m_ui->answerMenu(entry);
        if (!type.isEmpty())
            m_ui->answerDialog([type](QDialog *d) {
                auto *types = d->findChild<QListWidget *>();
                const auto found =
                    types ? types->findItems(type, Qt::MatchExactly) : QList<QListWidgetItem *>();
                // A type that is not in the list rejects the dialog rather than accepting
                // whichever row happens to be current, so the caller's check of the installed
                // modules shows the mistake.
                if (found.isEmpty())
                    return int(QDialog::Rejected);
                types->setCurrentItem(found.first());
                return int(QDialog::Accepted);
            });
        // Rows count from 0, so slot 3 is row 2.
        const QRect r = list->visualItemRect(list->item(slot - 1));
        // The event carries the same point twice, in viewport coordinates to find the row and in
        // global ones to place the menu.
        QContextMenuEvent event(QContextMenuEvent::Mouse, r.center(),
                                list->viewport()->mapToGlobal(r.center()));
        QCoreApplication::sendEvent(list->viewport(), &event);
    }

    void clickTool(qv::ExtensionConfig *w, const QString &text)
    {
        // Clicking runs the exchange, during which pages of the window may go: the
        // button is found first.
        QToolButton *button = nullptr;
        for (QToolButton *b : w->findChildren<QToolButton *>())
            if (b->text() == text)
                button = b;
        // A failed check returns from this helper only; the calling test goes on with its next
        // line.
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // A failed QVERIFY leaves only this method, so every caller asks QTest::currentTestFailed()
    // right after it and returns before touching a shell that may not be there.
    void start()
    {
        // The variable and the window factories are in place before the shell exists, so that the
        // project it opens finds both.
        qputenv(kVisible, "1");
        registerModuleWindows();
        m_env = std::make_unique<monitortest::EmulatedShell>();
        QVERIFY(m_env->start(QStringLiteral("Plant"), monitortest::EmulatedShell::qv20()));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
        QVERIFY(extensionNode());
    }

private slots:
    // Qt Test runs this after every test function and every data row, including those that failed
    // halfway. It must therefore cope with a shell that was never built or did not start.
    void cleanup()
    {
        m_ui.reset();
        // The module windows are closed while the main window still exists; after the reset below,
        // window() would dereference a null pointer.
        if (m_env && m_env->started())
            window().middleWin()->clearWndList();
        m_env.reset();
        // Empty factories replace those set by registerModuleWindows(), so a following test with a
        // plain shell does not inherit them.
        MiddleWin::setWndFactory(WND_EXTENSION, {});
        MiddleWin::setWndFactory(WND_BOARD, {});
        qunsetenv(kVisible);
    }

    // A project whose module file is damaged opens with a warning that says why; the file
    // is kept and the next save writes it back unchanged.
    void damagedModuleFileKept()
    {
        // No controller here: the plain shell.
        shelltest::Shell shell;
        MainWindow &window = shell.window();
        const QString path = shell.home().path("projects/Damaged.tvp");
        QVERIFY(shelltest::makeProject(path, QString(), "0", {"MAIN"}, "QV30-32"));
        // This is well-formed JSON with different ids; what gets it refused is that both modules
        // claim slot 4.
        const QByteArray damaged("{\"modules\": [{\"id\": 1, \"type\": \"QV90-16DO\", \"name\": "
                                 "\"QV90-16DO\", \"slot\": 4}, {\"id\": 2, \"type\": "
                                 "\"QV90-8AD\", \"name\": \"QV90-8AD\", \"slot\": 4}], "
                                 "\"settings\": []}");
        {
            // A name and its bytes, streamed as a pair to the end of the project file, become one
            // more member of it. The inner scope closes the file, and so flushes it, before the
            // program reads it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::Append));
            QDataStream out(&f);
            out << QStringLiteral("ExtensionModules.syc") << damaged;
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        tvtest::ScriptedInteraction ui;
        // The path is queued as the answer to the file dialog that the open action brings up.
        ui.answerText(path);
        TV_TRIGGER(window.actionFile()->openAction());
        QVERIFY(project::instance());
        QCOMPARE(ui.messageTexts(),
                 QStringList{"The expansion modules of this project cannot be read and are kept "
                             "unchanged: ExtensionModules.syc is refused: two modules in slot 4"});
        // The empty list also shows that the database itself is open, since installed() would
        // otherwise return its marker entry.
        QCOMPARE(installed(), QStringList());
        // Save of an unchanged project, asked directly: the refused file survives any save.
        window.actionFile()->saveAction()->trigger();
        // The bytes are compared as a whole, so even an equivalent rewrite of the JSON would fail
        // here.
        QCOMPARE(shelltest::memberData(path, "ExtensionModules.syc"), damaged);
    }

    // A project opened while its configuration database cannot be opened (here the data
    // root's database folder is taken by a file): the user is told that the modules are
    // not shown, and the save writes the project's module files back as they came.
    void unopenedDatabaseToldAndModulesKept_data()
    {
        // The test runs once for each row with a fresh shell. The same bytes are stored under
        // either member name, so both files are held to the same rule.
        QTest::addColumn<QString>("member");
        QTest::newRow("expansion modules") << "ExtensionModules.syc";
        QTest::newRow("board") << "BoardModules.syc";
    }
    void unopenedDatabaseToldAndModulesKept()
    {
        QFETCH(QString, member);
        shelltest::Shell shell;
        MainWindow &window = shell.window();
        const QString path = shell.home().path("projects/Unopened.tvp");
        QVERIFY(shelltest::makeProject(path, QString(), "0", {"MAIN"}, "QV30-32"));
        // A single module in a single slot: the duplicate slot of the test above plays no part,
        // and the only obstacle is the database.
        const QByteArray modules("{\"modules\": [{\"id\": 1, \"type\": \"QV90-16DO\", \"name\": "
                                 "\"QV90-16DO\", \"slot\": 1}], \"settings\": []}");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::Append));
            QDataStream out(&f);
            out << member << modules;
        }
        {
            // The object is named after the database folder. The folder is removed and a plain
            // file is created under the same name, so no database file can be created below it.
            QFile blocker(compiled::DataCenterInterface::dataDBRoot());
            QVERIFY(QDir(blocker.fileName()).removeRecursively());
            // Creates the parent folder in case the data root has not been used yet; mkpath() also
            // succeeds when the folder is already there.
            QVERIFY(QDir().mkpath(QFileInfo(blocker).absolutePath()));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        tvtest::ScriptedInteraction ui;
        ui.answerText(path);
        TV_TRIGGER(window.actionFile()->openAction());
        QVERIFY(project::instance());
        // This null pointer is what makes installed() return its marker, so the test asks for it
        // directly.
        QVERIFY(!compiled::DataCenterInterface::extensionConfig());
        const QStringList told = ui.messageTexts();
        // Both databases fail to open, yet the user gets one message; the checks below find both
        // reasons in it.
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith("The configuration database cannot be opened ("),
                 qPrintable(told.first()));
        QVERIFY2(told.first().contains("extension_config: database open failed.") &&
                     told.first().contains("config_BD: database open failed."),
                 qPrintable(told.first()));
        QVERIFY2(told.first().endsWith("). Expansion modules, boards and axes are not shown and "
                                       "cannot be changed; the project's modules are saved as "
                                       "they are."),
                 qPrintable(told.first()));
        // The save action is available only for a changed project, and the mark forces a real
        // write, which is what could lose the member.
        window.setProjectModified();
        QVERIFY(window.actionFile()->saveAction()->isEnabled());
        TV_TRIGGER(window.actionFile()->saveAction());
        QCOMPARE(shelltest::memberData(path, member), modules);
        // QFile::remove() deletes files, not folders, so its success also shows that the blocker
        // stayed in place during the save. It frees the path for the database folder again.
        QVERIFY(QFile::remove(compiled::DataCenterInterface::dataDBRoot()));
    }

    // A refused module file is kept only until new content replaces it: the modules read
    // from the controller are what the next save writes, and they open again.
    void modulesReadReplaceARefusedFile()
    {
        start();
        if (QTest::currentTestFailed())
            return;
        qv::ExtensionConfig *w = openFromTree();
        QVERIFY(w);
        // The module is put into the controller first and then deleted from the project, so that
        // later only a read from the controller can bring it back.
        contextMenu(w, 1, "add module", "QV90-8DI8DO");
        clickTool(w, "write to PLC");
        QVERIFY(linkIdle());
        // value(0) gives an empty string while no message has come, which makes it fit for polling
        // where at(0) would go out of range.
        TV_TRY_COMPARE(m_ui->messageTexts().value(0), QString("write to PLC finished!"));
        contextMenu(w, 1, "delete");
        QCOMPARE(installed(), QStringList());
        window().setProjectModified();
        TV_TRIGGER(window().actionFile()->saveAction());
        TV_TRIGGER(window().actionFile()->closeAction());
        QVERIFY(!project::instance());
        const QString path = m_env->projectPath();
        // A project without modules has no such member at all, so the damaged one appended below
        // is the only one of its name.
        QCOMPARE(shelltest::memberData(path, "ExtensionModules.syc"), QByteArray("<missing>"));
        const QByteArray damaged("{\"modules\": [{\"id\": 1, \"type\": \"QV90-16DO\", \"name\": "
                                 "\"QV90-16DO\", \"slot\": 4}, {\"id\": 2, \"type\": "
                                 "\"QV90-8AD\", \"name\": \"QV90-8AD\", \"slot\": 4}], "
                                 "\"settings\": []}");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::Append));
            QDataStream out(&f);
            out << QStringLiteral("ExtensionModules.syc") << damaged;
        }
        m_ui.reset();
        QVERIFY(m_env->shell().openThroughFileMenu(path));
        // The warning about the refused file comes up during the opening, before this object
        // exists, so the first message it records is that of the read.
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
        w = openFromTree();
        QVERIFY(w);

        // The emulator belongs to m_env and outlives the closed project, so it still holds the
        // QV90-8DI8DO written above.
        clickTool(w, "read from PLC");
        QVERIFY(linkIdle());
        TV_TRY_COMPARE(m_ui->messageTexts().value(0), QString("read from PLC finished!"));
        QCOMPARE(installed(), QStringList({"1:QV90-8DI8DO"}));
        window().setProjectModified();
        TV_TRIGGER(window().actionFile()->saveAction());
        const QByteArray saved = shelltest::memberData(path, "ExtensionModules.syc");
        // Two separate checks: the old bytes are gone, and the new ones name the module that was
        // read.
        QVERIFY(saved != damaged);
        QVERIFY2(saved.contains("QV90-8DI8DO"), saved.constData());

        TV_TRIGGER(window().actionFile()->closeAction());
        m_ui.reset();
        // Opening again proves that the saved member is accepted, not merely that it contains the
        // right text.
        QVERIFY(m_env->shell().openThroughFileMenu(path));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
        QCOMPARE(installed(), QStringList({"1:QV90-8DI8DO"}));
        QCOMPARE(childTexts(extensionNode()), QStringList({"#1 QV90-8DI8DO"}));
    }

    // Modules added by hand over a refused module file: the save asks whether they go in
    // its place; Yes writes them, No keeps the old bytes. A window only looked at asks
    // nothing and keeps the file.
    void handEditsReplaceARefusedFile_data()
    {
        // The third row has replace set to false, so it ends in the same branch as "edited, kept"
        // and must find the old bytes too.
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("replace");
        QTest::newRow("edited, replaced") << true << true;
        QTest::newRow("edited, kept") << true << false;
        QTest::newRow("only opened") << false << false;
    }
    void handEditsReplaceARefusedFile()
    {
        QFETCH(bool, edit);
        QFETCH(bool, replace);
        start();
        if (QTest::currentTestFailed())
            return;
        const QString path = m_env->projectPath();
        // The project saved as it stands, then its module file damaged.
        window().setProjectModified();
        // Saved without modules, so the member appended below does not compete with an earlier
        // one.
        window().actionFile()->saveAction()->trigger();
        window().actionFile()->closeAction()->trigger();
        QVERIFY(!project::instance());
        const QByteArray damaged("{\"modules\": [{\"id\": 1, \"type\": \"QV90-16DO\", \"name\": "
                                 "\"QV90-16DO\", \"slot\": 4}, {\"id\": 2, \"type\": "
                                 "\"QV90-8AD\", \"name\": \"QV90-8AD\", \"slot\": 4}], "
                                 "\"settings\": []}");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::Append));
            QDataStream out(&f);
            out << QStringLiteral("ExtensionModules.syc") << damaged;
        }
        m_ui.reset();
        QVERIFY(m_env->shell().openThroughFileMenu(path));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
        qv::ExtensionConfig *w = openFromTree();
        QVERIFY(w);
        if (edit) {
            // Slot 3 is not used by the damaged file, so a result in slot 3 can come only from
            // this edit.
            contextMenu(w, 3, "add module", "QV90-16DO");
            QCOMPARE(installed(), QStringList({"3:QV90-16DO"}));
        }
        // Cleared before the answer is queued, so that the comparison below sees only the messages
        // of this save.
        m_ui->clear();
        // When the window was only opened, this answer stays unused; the empty message list
        // expected below shows that no question came up.
        m_ui->answerButton(replace ? QMessageBox::Yes : QMessageBox::No);
        // Set in every row, so even a project changed for some other reason must keep the refused
        // file without asking when its modules were not edited.
        window().setProjectModified();
        window().actionFile()->saveAction()->trigger();
        QCOMPARE(m_ui->messageTexts(),
                 edit ? QStringList{"The file of the expansion modules could not be read when the "
                                    "project was opened. Save the modules shown in its place? The "
                                    "old file will be replaced."}
                      : QStringList());
        const QByteArray saved = shelltest::memberData(path, "ExtensionModules.syc");
        if (!replace) {
            QCOMPARE(saved, damaged);
            return;
        }
        QVERIFY2(saved.contains("QV90-16DO") && saved != damaged, saved.constData());
        // Asked once: the next save writes the modules without a question.
        m_ui->clear();
        window().setProjectModified();
        window().actionFile()->saveAction()->trigger();
        QCOMPARE(m_ui->messageTexts(), QStringList());
        window().actionFile()->closeAction()->trigger();
        m_ui.reset();
        QVERIFY(m_env->shell().openThroughFileMenu(path));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
        QCOMPARE(installed(), QStringList({"3:QV90-16DO"}));
    }

    // Installed from the slot list: a row, the tree item, the tab; removed again; kept
    // over save and reopen.
    void installRemoveSaveReopen()
    {
        start();
        if (QTest::currentTestFailed())
            return;
        qv::ExtensionConfig *w = openFromTree();
        QVERIFY(w);
        auto *list = w->findChild<QListWidget *>();
        auto *tabs = w->findChild<QTabWidget *>();
        // The list has a row for each of the eight slots, filled or not; installing and deleting
        // change the texts and never the number of rows.
        QCOMPARE(list->count(), 8);
        QCOMPARE(childTexts(extensionNode()), QStringList());

        contextMenu(w, 3, "add module", "QV90-16DO");
        // Zero answers left means that both the menu entry and the type dialog were really used.
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(installed(), QStringList({"3:QV90-16DO"}));
        QCOMPARE(list->item(2)->text(), QString("#3 QV90-16DO"));
        QCOMPARE(childTexts(extensionNode()), QStringList({"#3 QV90-16DO"}));
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QString("#3 QV90-16DO"));
        // Only for the picture: let layout and paint settle.
        QTest::qWait(tvtest::scaledMs(50));
        const QString shot = QDir(QCoreApplication::applicationDirPath()).filePath("modext.png");
        QVERIFY(window().grab().save(shot));

        contextMenu(w, 3, "delete");
        QCOMPARE(installed(), QStringList());
        QCOMPARE(list->item(2)->text(), QString("#3 no module"));
        QCOMPARE(childTexts(extensionNode()), QStringList());
        QCOMPARE(tabs->count(), 0);

        contextMenu(w, 1, "add module", "QV90-4TM4TC");
        contextMenu(w, 3, "add module", "QV90-16DO");
        QCOMPARE(childTexts(extensionNode()), QStringList({"#1 QV90-4TM4TC", "#3 QV90-16DO"}));
        // A setting changed on the page.
        auto *sensor = tabs->widget(0)->findChildren<QComboBox *>().first();
        // Chosen by the stored value, not by the shown text. If "K" were missing, findData() would
        // give -1 and clear the selection, and the check after reopening would fail.
        sensor->setCurrentIndex(sensor->findData("K"));

        TV_TRIGGER(window().actionFile()->saveAction());
        TV_TRIGGER(window().actionFile()->closeAction());
        m_ui.reset();
        QVERIFY(m_env->shell().openThroughFileMenu(m_env->projectPath()));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
        QVERIFY(extensionNode());
        QCOMPARE(childTexts(extensionNode()), QStringList({"#1 QV90-4TM4TC", "#3 QV90-16DO"}));
        QCOMPARE(installed(), QStringList({"1:QV90-4TM4TC", "3:QV90-16DO"}));
        // The module item opens the window on its slot.
        clickTreeItem(extensionNode()->child(0), true);
        TV_TRY_VERIFY(openedWindow());
        // The window, list and tabs from before belong to the closed project, so all of them are
        // looked up again.
        w = openedWindow();
        list = w->findChild<QListWidget *>();
        TV_TRY_COMPARE(list->currentRow(), 0);
        tabs = w->findChild<QTabWidget *>();
        // Two modules are installed but only one tab is there: opening from the tree brings up the
        // page of the chosen slot alone.
        TV_TRY_COMPARE(tabs->count(), 1);
        sensor = tabs->widget(0)->findChildren<QComboBox *>().first();
        QCOMPARE(sensor->currentText(), QString("K"));
    }

    // The controller numbers its modules by their order: a module behind an empty slot is
    // not written as the one of that slot, and the user is told. A write whose modules
    // cannot be collected says so too. Nothing reaches the controller either way.
    void writeRefusedAndTold_data()
    {
        QTest::addColumn<QList<int>>("filled");
        QTest::addColumn<bool>("damageSettings");
        QTest::addColumn<QString>("message");
        // Each arg() fills the lowest-numbered place left, so the first number is the empty slot
        // and the second the filled one behind it. Slots 1 and 3 give 2 and 3; slot 2 alone gives
        // 1 and 2.
        const QString gap("Slot %1 has no module, but slot %2 has one. The controller takes the "
                          "modules one after another from slot 1, so nothing was written: "
                          "install the modules from slot 1 on without a gap.");
        QTest::newRow("slots 1 and 3") << QList<int>{1, 3} << false << gap.arg(2).arg(3);
        QTest::newRow("slot 2 alone") << QList<int>{2} << false << gap.arg(1).arg(2);
        // Slots 1 and 2 leave no gap, so the write passes the slot check and fails only on the
        // settings.
        QTest::newRow("settings unreadable")
            << QList<int>{1, 2} << true << QString("write to PLC error!");
    }
    void writeRefusedAndTold()
    {
        QFETCH(QList<int>, filled);
        QFETCH(bool, damageSettings);
        QFETCH(QString, message);
        start();
        if (QTest::currentTestFailed())
            return;
        qv::ExtensionConfig *w = openFromTree();
        QVERIFY(w);
        for (int slot : filled)
            contextMenu(w, slot, "add module", "QV90-16DO");
        if (damageSettings) {
            compiled::ExtensionConfigDomain *d = compiled::DataCenterInterface::extensionConfig();
            QSqlQuery q(QSqlDatabase::database(d->connectionName()));
            // With the table renamed, every query on the settings fails while module_set stays
            // readable, so the modules are still known but their settings cannot be collected.
            QVERIFY(q.exec("ALTER TABLE module_config RENAME TO module_config_gone"));
        }
        // The emulator's bytes are taken before the click; comparing them afterwards shows that
        // the refusal came before anything was sent.
        const QByteArray before = m_env->controller().expansionModules();
        m_ui->clear();
        clickTool(w, "write to PLC");
        QVERIFY(linkIdle());
        // The whole list is compared, so a second message after the expected one would fail the
        // test as well.
        TV_TRY_COMPARE(m_ui->messageTexts(), QStringList{message});
        QCOMPARE(m_env->controller().expansionModules(), before);
        if (damageSettings) {
            compiled::ExtensionConfigDomain *d = compiled::DataCenterInterface::extensionConfig();
            QSqlQuery q(QSqlDatabase::database(d->connectionName()));
            // Puts the table back under its own name before cleanup() closes the window and the
            // shell.
            QVERIFY(q.exec("ALTER TABLE module_config_gone RENAME TO module_config"));
        }
    }

    // A setting changed on a module's page is a change of the project: closing asks, and
    // the saved project holds it; a page only looked at changes nothing.
    void pageSettingAsksOnClose()
    {
        start();
        if (QTest::currentTestFailed())
            return;
        qv::ExtensionConfig *w = openFromTree();
        QVERIFY(w);
        contextMenu(w, 1, "add module", "QV90-4TM4TC");
        TV_TRIGGER(window().actionFile()->saveAction());
        // The starting point: directly after a save there is nothing to save, so the state checked
        // after the edit can come only from the edit.
        QVERIFY(!window().menuFile()->isSaveEnabled());
        auto *tabs = w->findChild<QTabWidget *>();
        auto *sensor = tabs->widget(0)->findChildren<QComboBox *>().first();
        // If "K" were already selected, setting it would emit no change signal and the test would
        // prove nothing.
        QVERIFY(sensor->currentText() != QString("K"));
        sensor->setCurrentIndex(sensor->findData("K"));
        QVERIFY(window().menuFile()->isSaveEnabled());
        m_ui->clear();
        // Yes to the question on closing; the setting found after reopening shows that this answer
        // did save the project.
        m_ui->answerButton(QMessageBox::Yes);
        TV_TRIGGER(window().actionFile()->closeAction());
        QCOMPARE(m_ui->messageTexts(), QStringList{"Whether to save the current project?"});
        QVERIFY(!project::instance());
        m_ui.reset();
        QVERIFY(m_env->shell().openThroughFileMenu(m_env->projectPath()));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
        clickTreeItem(extensionNode()->child(0), true);
        TV_TRY_VERIFY(openedWindow());
        tabs = openedWindow()->findChild<QTabWidget *>();
        TV_TRY_COMPARE(tabs->count(), 1);
        sensor = tabs->widget(0)->findChildren<QComboBox *>().first();
        QCOMPARE(sensor->currentText(), QString("K"));
        // Opened and looked at, the project has nothing to save.
        QVERIFY(!window().menuFile()->isSaveEnabled());
    }

    // The start address is the project's: set in the window, saved, and what the window
    // shows and writes after the project is opened again.
    void startAddressKeptWithTheProject()
    {
        start();
        if (QTest::currentTestFailed())
            return;
        qv::ExtensionConfig *w = openFromTree();
        QVERIFY(w);
        contextMenu(w, 1, "add module", "QV90-16DO");
        TV_TRIGGER(window().actionFile()->saveAction());
        QVERIFY(!window().menuFile()->isSaveEnabled());
        // Queued before the tool button is clicked, because the dialog runs inside that click.
        // Without a spin box it is rejected, and the label check below then fails.
        m_ui->answerDialog([](QDialog *d) {
            auto *spin = d->findChild<QSpinBox *>();
            if (!spin)
                return int(QDialog::Rejected);
            spin->setValue(17);
            return int(QDialog::Accepted);
        });
        clickTool(w, "set start address");
        QCOMPARE(w->findChild<QLabel *>()->text(), QString("  start address: 17"));
        QVERIFY(window().menuFile()->isSaveEnabled());
        m_ui->clear();
        m_ui->answerButton(QMessageBox::Yes);
        TV_TRIGGER(window().actionFile()->closeAction());
        QCOMPARE(m_ui->messageTexts(), QStringList{"Whether to save the current project?"});
        QVERIFY(!project::instance());

        m_ui.reset();
        QVERIFY(m_env->shell().openThroughFileMenu(m_env->projectPath()));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
        w = openFromTree();
        QVERIFY(w);
        QCOMPARE(w->findChild<QLabel *>()->text(), QString("  start address: 17"));
        QVERIFY(!window().menuFile()->isSaveEnabled());
        // The address is not set again after the reopening, so the bytes checked below can take it
        // only from the saved project.
        clickTool(w, "write to PLC");
        QVERIFY(linkIdle());
        TV_TRY_COMPARE(m_ui->messageTexts(), QStringList{"write to PLC finished!"});
        // count 1, start address 17
        QCOMPARE(m_env->controller().expansionModules().left(4).toHex(), QByteArray("01001100"));
    }

    // A start address read from the controller that the dialog can only show limited is
    // kept by an unchanged OK, and written as it was read.
    void unchangedOkKeepsAReadStartAddress_data()
    {
        // The dialog's spin box limits what it shows to 1 to 247, so an address of 0 appears as 1
        // and one of 300 as 247.
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("shown");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("300") << 300 << 247;
    }
    void unchangedOkKeepsAReadStartAddress()
    {
        QFETCH(int, address);
        QFETCH(int, shown);
        start();
        if (QTest::currentTestFailed())
            return;
        qv::ExtensionConfig *w = openFromTree();
        QVERIFY(w);
        contextMenu(w, 1, "add module", "QV90-16DO");
        clickTool(w, "write to PLC");
        QVERIFY(linkIdle());
        TV_TRY_COMPARE(m_ui->messageTexts().value(0), QString("write to PLC finished!"));
        QByteArray modules = m_env->controller().expansionModules();
        // The address takes bytes 2 and 3, low byte first: 300 is 0x012c, stored as 2c 01. The
        // rest stays as the program wrote it, so the read finds a valid module record.
        modules[2] = char(address & 0xff);
        modules[3] = char(address >> 8);
        m_env->controller().setExpansionModules(modules);
        m_ui->clear();
        clickTool(w, "read from PLC");
        QVERIFY(linkIdle());
        TV_TRY_COMPARE(m_ui->messageTexts().value(0), QString("read from PLC finished!"));
        const QString label = QStringLiteral("  start address: %1").arg(address);
        QCOMPARE(w->findChild<QLabel *>()->text(), label);

        // Captured by reference, which holds because the dialog is answered within the clickTool()
        // call below. A value of -1 means that the dialog had no spin box.
        int seen = -1;
        m_ui->answerDialog([&seen](QDialog *d) {
            auto *spin = d->findChild<QSpinBox *>();
            seen = spin ? spin->value() : -1;
            return int(QDialog::Accepted);
        });
        clickTool(w, "set start address");
        QCOMPARE(seen, shown);
        // The label must still show the address that was read, 0 or 300, and not the limited 1 or
        // 247 from the dialog.
        QCOMPARE(w->findChild<QLabel *>()->text(), label);
        m_ui->clear();
        clickTool(w, "write to PLC");
        QVERIFY(linkIdle());
        TV_TRY_COMPARE(m_ui->messageTexts().value(0), QString("write to PLC finished!"));
        // Only the two address bytes are compared; they must equal the ones planted in the
        // emulator above.
        QCOMPARE(m_env->controller().expansionModules().mid(2, 2), modules.mid(2, 2));
    }

    // A number typed into a page and not yet left is part of what "write to PLC" sends:
    // the tool button takes no focus, so the field alone would never finish its edit.
    void writeTakesTheFieldBeingEdited()
    {
        start();
        if (QTest::currentTestFailed())
            return;
        qv::ExtensionConfig *w = openFromTree();
        QVERIFY(w);
        contextMenu(w, 1, "add module", "QV90-8AD");
        auto *tabs = w->findChild<QTabWidget *>();
        TV_TRY_COMPARE(tabs->count(), 1);
        QLineEdit *offset = nullptr;
        // Several fields on the page share this placeholder. Only the first is kept, and the query
        // on channel 0 below confirms that it is the intended one.
        for (QLineEdit *e : tabs->widget(0)->findChildren<QLineEdit *>())
            if (e->placeholderText() == "-32768~32767" && !offset)
                offset = e;
        QVERIFY(offset);
        TV_TRY_VERIFY(offset->isVisible());
        // A field can take the keyboard focus only in an active window, so the window is activated
        // and waited for before typing.
        window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        QTest::mouseClick(offset, Qt::LeftButton);
        // With the old text selected, the typed digits replace it instead of being added to it.
        offset->selectAll();
        QTest::keyClicks(offset, "123");
        // The focus is still in the field, so no loss of focus has finished the edit before the
        // button is clicked.
        QVERIFY(offset->hasFocus());

        clickTool(w, "write to PLC");
        QVERIFY(linkIdle());
        TV_TRY_COMPARE(m_ui->messageTexts().value(0), QString("write to PLC finished!"));
        QCOMPARE(offset->text(), QString("123"));
        compiled::ExtensionConfigDomain *d = compiled::DataCenterInterface::extensionConfig();
        QSqlQuery q(QSqlDatabase::database(d->connectionName()));
        QVERIFY(q.exec("SELECT value FROM module_config WHERE "
                       "key='basicSettings.input.channel.0.offset'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("123"));
        // count, start address, type, length, then channel 0: mode, filter, offset 123
        QCOMPARE(m_env->controller().expansionModules().mid(10, 2).toHex(), QByteArray("7b00"));
    }

    // Written in slots 1 and 2, read back in the same slots with the start address;
    // damaged replies change nothing.
    void writeAndRead()
    {
        start();
        if (QTest::currentTestFailed())
            return;
        qv::ExtensionConfig *w = openFromTree();
        QVERIFY(w);
        // Slots 1 and 2 are filled without a gap, as the write demands, and with different types,
        // so swapped records would be noticed on reading back.
        contextMenu(w, 1, "add module", "QV90-8DI8DO");
        contextMenu(w, 2, "add module", "QV90-4AD4DA");
        m_ui->answerDialog([](QDialog *d) {
            auto *spin = d->findChild<QSpinBox *>();
            if (!spin)
                return int(QDialog::Rejected);
            spin->setValue(17);
            return int(QDialog::Accepted);
        });
        clickTool(w, "set start address");

        clickTool(w, "write to PLC");
        QVERIFY(linkIdle());
        TV_TRY_COMPARE(m_ui->messageTexts().value(0), QString("write to PLC finished!"));
        const QByteArray written = m_env->controller().expansionModules();
        // count 2, start address 17, then the two records (type, length, bytes).
        QCOMPARE(written.left(8).toHex(), QByteArray("02001100120a0a00"));
        // 4 bytes of count and address, then for each record 4 bytes of type and length before its
        // data: 4 + 14 + 36 = 54.
        QCOMPARE(written.size(), 4 + (4 + 10) + (4 + 32));

        // Otherwise the message of the write would still be the first in the list when the read is
        // checked.
        m_ui->clear();
        clickTool(w, "read from PLC");
        QVERIFY(linkIdle());
        TV_TRY_COMPARE(m_ui->messageTexts().value(0), QString("read from PLC finished!"));
        QCOMPARE(installed(), QStringList({"1:QV90-8DI8DO", "2:QV90-4AD4DA"}));
        QCOMPARE(childTexts(extensionNode()), QStringList({"#1 QV90-8DI8DO", "#2 QV90-4AD4DA"}));
        auto *list = w->findChild<QListWidget *>();
        QCOMPARE(list->item(1)->text(), QString("#2 QV90-4AD4DA"));
        QCOMPARE(list->item(2)->text(), QString("#3 no module"));
        QCOMPARE(w->findChild<QLabel *>()->text(), QString("  start address: 17"));

        // A damaged reply, a refusal and a record cut short: the project stays.
        QByteArray cut = written;
        // 49 of the 54 bytes remain: the first record is whole, but the second announces 32 data
        // bytes and has only 27. The intact first record must not be taken over alone.
        cut.chop(5);
        const QStringList before = installed();
        for (int round = 0; round < 3; ++round) {
            // Each round has just its own fault. The last one has none, since there the exchange
            // itself works and only the module data is too short.
            m_env->controller().clearFaults();
            if (round == 0)
                m_env->controller().addFault(Fault(Fault::BadChecksum, "8"));
            else if (round == 1)
                m_env->controller().addFault(Fault(Fault::Nak, "8"));
            else
                m_env->controller().setExpansionModules(cut);
            m_ui->clear();
            clickTool(w, "read from PLC");
            QVERIFY(linkIdle());
            // All three causes lead to the same single message, and the rows, the tree and the
            // slot list must stay as they were before.
            TV_TRY_COMPARE(m_ui->messageTexts(), QStringList({"read from PLC error!"}));
            QCOMPARE(installed(), before);
            QCOMPARE(childTexts(extensionNode()),
                     QStringList({"#1 QV90-8DI8DO", "#2 QV90-4AD4DA"}));
            QCOMPARE(list->count(), 8);
        }
    }
};
TV_TEST_CLASS(TestExtensionRoad)

#include "tst_extensionroad.moc"
