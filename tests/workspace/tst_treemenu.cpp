// The project tree's context menus: which entries each item gets and which are greyed,
// over item kind, model, program mode, online and locked state; and the program
// handlers with their limits, next names, questions and window requests.
#include "workspacefixture.h"
#include "../shell/shellfixture.h"

#include "mainwindow.h"
#include "middlewin.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "rightbuttonmenu.h"

#include "communication.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QStandardItem>
#include <QSignalSpy>
#include <QTest>

using wstest::ProjectSpec;

namespace {

// Entry texts, a "-" in front of a greyed one; "(disabled)" first when the whole menu is.
QString describe(QMenu *menu)
{
    if (!menu)
        return QStringLiteral("<none>");
    QStringList out;
    if (!menu->isEnabled())
        out << QStringLiteral("(disabled)");
    for (QAction *a : menu->actions())
        out << (a->isEnabled() ? QString() : QStringLiteral("-")) + a->text();
    return out.join(QLatin1Char('|'));
}

} // namespace

class TestTreeMenu : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    QAction m_monitoring, m_write, m_simulation;

    MainWindow &window() { return m_shell->window(); }
    MiddleWin &area() { return *window().middleWin(); }
    ProjectTreeView &tree() { return *window().projectTreeDock()->getTreeView(); }
    ProjectTreeModel &model() { return *qobject_cast<ProjectTreeModel *>(tree().model()); }
    bool open(const ProjectSpec &spec)
    {
        const QString path = m_shell->home().path("projects/Cell.tvp");
        return wstest::writeProject(path, spec) && wstest::openProject(window(), path);
    }
    // The index reached from the root through the texts of path.
    QModelIndex indexAt(const QStringList &path)
    {
        QStandardItem *item = model().rootItem();
        for (const QString &text : path) {
            QStandardItem *next = nullptr;
            for (int r = 0; item && r < item->rowCount() && !next; ++r)
                if (item->child(r)->text() == text)
                    next = item->child(r);
            item = next;
        }
        return item ? item->index() : QModelIndex();
    }
    QStringList childTexts(const QStringList &path)
    {
        QStringList out;
        const QModelIndex parent = indexAt(path);
        for (int r = 0; r < model().rowCount(parent); ++r)
            out << model().index(r, 0, parent).data().toString();
        return out;
    }
    // Right click on the item with the entry chosen; the boxes that follow get buttons.
    void choose(const QStringList &path, const QString &entry,
                const QList<QMessageBox::StandardButton> &buttons = {})
    {
        tvtest::ScriptedInteraction *ui = m_ui.get();
        ui->answerMenu(entry);
        for (QMessageBox::StandardButton b : buttons)
            ui->answerButton(b);
        const QModelIndex index = indexAt(path);
        QVERIFY(index.isValid());
        tree().scrollTo(index);
        const QPoint pos = tree().visualRect(index).center();
        emit tree().customContextMenuRequested(pos);
    }
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;

private slots:
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        communication::setConnectFailHandler([](int) {});
        wstest::registerTestWindows();
        for (QAction *a : {&m_monitoring, &m_write, &m_simulation}) {
            a->setCheckable(true);
            a->setChecked(false);
        }
        window().setOnlineActions(&m_monitoring, &m_write, &m_simulation);
        window().show();
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
    }
    void cleanup()
    {
        for (QAction *a : {&m_monitoring, &m_write, &m_simulation})
            a->setChecked(false);
        m_ui.reset();
        wstest::closeProject(window());
        m_shell.reset();
        wstest::unregisterTestWindows();
    }

    void menus_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("codeMode");
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<bool>("simulating");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("menu");

        const QStringList plain{"MAIN", "SBR_0"};
        const QString programBlock =
            "Insert Subroutine|Insert Interrupt|Insert Extension|Import|Export";
        QTest::newRow("program block") << "RZ30" << 0 << plain << QStringList{"Program Block"}
                                       << false << false << programBlock;
        QTest::newRow("program block while simulating")
            << "RZ30" << 0 << plain << QStringList{"Program Block"} << true << false
            << "(disabled)|" + programBlock;
        QTest::newRow("program block with an extension")
            << "RZ30" << 0 << QStringList{"MAIN", "Extension_1"} << QStringList{"Program Block"}
            << false << false
            << "Insert Subroutine|Insert Interrupt|Insert Extension|-Import|-Export";
        QTest::newRow("program block, SFC")
            << "RZ30" << 2 << QStringList{"MAIN"} << QStringList{"Program Block"} << false << false
            << "<none>";
        QTest::newRow("MAIN") << "RZ30" << 0 << plain << QStringList{"Program Block", "MAIN"}
                              << false << false
                              << "-Copy|Paste|-Rename|-Remove|Property|Import|Export";
        QTest::newRow("subroutine")
            << "RZ30" << 0 << plain << QStringList{"Program Block", "SBR_0"} << false << false
            << "Copy|Paste|Rename|Remove|Property|Import|Export";
        QTest::newRow("subroutine while simulating")
            << "RZ30" << 0 << plain << QStringList{"Program Block", "SBR_0"} << true << false
            << "-Copy|-Paste|-Rename|-Remove|Property|-Import|-Export";
        QTest::newRow("locked subroutine")
            << "RZ30" << 0 << plain << QStringList{"Program Block", "SBR_0"} << false << true
            << "Copy|Paste|-Rename|Remove|Property|-Import|-Export";
        QTest::newRow("SFC MAIN") << "RZ30" << 2 << QStringList{"MAIN"}
                                  << QStringList{"Program Block", "MAIN"} << false << false
                                  << "New Block|Remove|Open Block List";
        QTest::newRow("symbol table")
            << "RZ30" << 0 << plain << QStringList{"Symbol Table", "SymbolTable_1"} << false
            << false << "Rename|Remove|Import|Export";
        QTest::newRow("global symbol table")
            << "RZ30" << 0 << plain << QStringList{"Symbol Table", "GlobalSymbol"} << false << false
            << "-Rename|-Remove|Import|Export";
        QTest::newRow("symbol node") << "RZ30" << 0 << plain << QStringList{"Symbol Table"} << false
                                     << false << "Insert Symbol Table";
        QTest::newRow("monitor node")
            << "RZ30" << 0 << plain << QStringList{"Component Monitoring Table"} << false << false
            << "Insert Monitor Table|Multiple Import|All Export";
        QTest::newRow("data block") << "RZ30" << 0 << plain << QStringList{"Data Block"} << false
                                    << false << "Data Block Import|Data Block Export";
        QTest::newRow("cross reference")
            << "RZ30" << 0 << plain << QStringList{"Cross Reference Table"} << false << false
            << "<none>";
        QTest::newRow("axis node, RZ52") << "RZ52" << 0 << plain << QStringList{"Axis config"}
                                         << false << false << "Add Axis|Restore Defaults";
        QTest::newRow("axis node, RZ60")
            << "RZ60" << 0 << plain << QStringList{"Axis config"} << false << false
            << "Add Local Axis|Add Remote Axis|Restore Defaults";
        QTest::newRow("function block folder, RZ50")
            << "RZ50" << 0 << plain << QStringList{"Program Block", "Function Block"} << false
            << false << "Insert Function Block|Import|Export";
        QTest::newRow("extension program") << "RZ30" << 0 << QStringList{"MAIN", "Extension_1"}
                                           << QStringList{"Program Block", "Extension_1"} << false
                                           << false << "Remove Extension|Resource Usage Table";
    }
    void menus()
    {
        QFETCH(QString, model);
        QFETCH(int, codeMode);
        QFETCH(QStringList, programs);
        QFETCH(QStringList, path);
        QFETCH(bool, simulating);
        QFETCH(bool, locked);
        QFETCH(QString, menu);
        ProjectSpec spec;
        spec.model = model;
        spec.codeMode = codeMode;
        spec.programs = programs;
        if (codeMode == 2)
            spec.sfcBlocks = QStringList{"000:Block"};
        QVERIFY(open(spec));
        if (locked)
            programOps(area().findWnd(WND_PROGRAM, path.last()))->setLockState(1);
        m_simulation.setChecked(simulating);
        const QModelIndex index = indexAt(path);
        QVERIFY2(index.isValid(), qPrintable(path.join('/')));
        std::unique_ptr<QMenu> built(tree().rightMenu()->buildMenu(index, nullptr));
        QCOMPARE(describe(built.get()), menu);

        // The right click shows the same menu.
        m_ui->clear();
        m_ui->answerCancel();
        emit tree().customContextMenuRequested(tree().visualRect(index).center());
        const QStringList shown = [this] {
            QStringList out;
            for (const auto &s : m_ui->shown())
                if (s.call == "menu")
                    out << s.text;
            return out;
        }();
        if (menu == "<none>") {
            QVERIFY(shown.isEmpty());
        } else {
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first(), QString(menu).remove("(disabled)|").remove('-'));
        }
    }

    void noMenusWithoutThePassword()
    {
        ProjectSpec spec;
        spec.password = "secret";
        QVERIFY(open(spec));
        QVERIFY(project::instance()->isPasswordLocked());
        m_ui->clear();
        const QModelIndex index = indexAt({"Program Block"});
        QVERIFY(index.isValid());
        emit tree().customContextMenuRequested(tree().visualRect(index).center());
        for (const auto &s : m_ui->shown())
            QVERIFY(s.call != "menu");
    }

    void insertPrograms_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("wndType");
        QTest::addColumn<int>("programType");
        QTest::newRow("lowest free subroutine")
            << "RZ30" << QStringList{"MAIN", "SBR_0", "SBR_1", "SBR_2", "SBR_4", "SBR_5"}
            << QStringList{"Program Block"} << "Insert Subroutine"
            << "SBR_3" << 0 << 0;
        QTest::newRow("subroutine on RZ50")
            << "RZ50" << QStringList{"MAIN"} << QStringList{"Program Block"} << "Insert Subroutine"
            << "SBR_0" << 8 << 0;
        QTest::newRow("interrupt")
            << "RZ30" << QStringList{"MAIN"} << QStringList{"Program Block"} << "Insert Interrupt"
            << "INT_0(I000)" << 0 << 0;
        QTest::newRow("extension")
            << "RZ30" << QStringList{"MAIN"} << QStringList{"Program Block"} << "Insert Extension"
            << "Extension_1" << 0 << 0;
        QTest::newRow("function block")
            << "RZ50" << QStringList{"MAIN"} << QStringList{"Program Block", "Function Block"}
            << "Insert Function Block"
            << "FB_0" << 8 << 10003;
    }
    void insertPrograms()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, programs);
        QFETCH(QStringList, path);
        QFETCH(QString, entry);
        QFETCH(QString, name);
        QFETCH(int, wndType);
        QFETCH(int, programType);
        ProjectSpec spec;
        spec.model = model;
        spec.programs = programs;
        QVERIFY(open(spec));
        QSignalSpy added(tree().rightMenu(), &rightButtonMenu::sigAddProgram);
        choose(path, entry);
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.first().at(0).toString(), name);
        QCOMPARE(added.first().at(1).toInt(), wndType);
        QCOMPARE(added.first().at(2).toInt(), programType);
        // The tree holds it and the MDI area shows its window.
        QVERIFY(area().findWnd(wndType, name));
        QTRY_COMPARE(area().activeSubWindow()->windowTitle(), name);
    }

    void limits_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("message");
        QTest::newRow("subroutines")
            << "RZ30"
            << "SBR_" << 100 << QStringList{"Program Block"} << "Insert Subroutine"
            << "Maximum number of subroutine program";
        QTest::newRow("extensions")
            << "RZ30"
            << "Extension_" << 3 << QStringList{"Program Block"} << "Insert Extension"
            << "Maximum number of extension";
        QTest::newRow("function blocks")
            << "RZ50"
            << "FB_" << 100 << QStringList{"Program Block", "Function Block"}
            << "Insert Function Block"
            << "Maximum number of function block";
    }
    void limits()
    {
        QFETCH(QString, model);
        QFETCH(QString, prefix);
        QFETCH(int, count);
        QFETCH(QStringList, path);
        QFETCH(QString, entry);
        QFETCH(QString, message);
        ProjectSpec spec;
        spec.model = model;
        spec.programs = QStringList{"MAIN"};
        const bool fb = prefix == "FB_";
        for (int i = prefix == "Extension_" ? 1 : 0; spec.programs.size() <= count; ++i)
            spec.programs << prefix + QString::number(i) +
                                 (fb ? QStringLiteral("####FunctionBlock###") : QString());
        QVERIFY(open(spec));
        QSignalSpy added(tree().rightMenu(), &rightButtonMenu::sigAddProgram);
        const int windows = area().getWndList().size();
        choose(path, entry, {QMessageBox::Ok});
        QCOMPARE(added.count(), 0);
        QCOMPARE(m_ui->messageTexts(), QStringList{message});
        QCOMPARE(area().getWndList().size(), windows);

        // One less: the next one goes in.
        const QString last = prefix + QString::number(prefix == "Extension_" ? count : count - 1);
        choose(fb ? QStringList{"Program Block", "Function Block", last}
                  : QStringList{"Program Block", last},
               prefix == "Extension_" ? "Remove Extension" : "Remove", {QMessageBox::Yes});
        QVERIFY(!indexAt({"Program Block", last}).isValid());
        choose(path, entry);
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.first().at(0).toString(), last);
    }

    // MAIN stays; a removal asks first; the element file waits for the next save.
    void removePrograms()
    {
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "SBR_0", "SBR_1"};
        QVERIFY(open(spec));
        const QString work = project::instance()->workDir();
        QFile file(work + "/SBR_0.pgm");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("program");
        file.close();
        QSignalSpy removed(tree().rightMenu(), &rightButtonMenu::sigRemoveMiddleWnd);

        // Remove is greyed on MAIN; the slot itself refuses too.
        tree().rightMenu()->prepare(indexAt({"Program Block", "MAIN"}));
        tree().rightMenu()->removeProgram();
        QCOMPARE(m_ui->messageTexts().last(), QString("Can not delete the main program !"));
        QVERIFY(indexAt({"Program Block", "MAIN"}).isValid());

        choose({"Program Block", "SBR_0"}, "Remove", {QMessageBox::No});
        QCOMPARE(m_ui->messageTexts().last(), QString("Are you sure to delete this program ?"));
        QVERIFY(indexAt({"Program Block", "SBR_0"}).isValid());
        QCOMPARE(removed.count(), 0);

        choose({"Program Block", "SBR_0"}, "Remove", {QMessageBox::Yes});
        QVERIFY(!indexAt({"Program Block", "SBR_0"}).isValid());
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().at(0).toString(), QString("SBR_0"));
        QVERIFY(!area().findWnd(WND_PROGRAM, "SBR_0"));
        // Closed unsaved, the project keeps the file; a save takes it away.
        QVERIFY(QFile::exists(work + "/SBR_0.pgm"));
        QCOMPARE(tree().rightMenu()->pendingDeletions(), QStringList{work + "/SBR_0.pgm"});
        tree().commitPendingDeletions();
        QVERIFY(!QFile::exists(work + "/SBR_0.pgm"));
    }

    // A name back in the tree by the save keeps its file.
    void deletionSkipsANameBackInTheTree()
    {
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "SBR_0"};
        QVERIFY(open(spec));
        const QString work = project::instance()->workDir();
        QFile file(work + "/SBR_0.pgm");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        choose({"Program Block", "SBR_0"}, "Remove", {QMessageBox::Yes});
        choose({"Program Block"}, "Insert Subroutine"); // SBR_0 again
        QVERIFY(indexAt({"Program Block", "SBR_0"}).isValid());
        tree().commitPendingDeletions();
        QVERIFY(QFile::exists(work + "/SBR_0.pgm"));
        QVERIFY(tree().rightMenu()->pendingDeletions().isEmpty());
    }

    void removeExtensionWithItsPrograms()
    {
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "Extension_1"};
        QVERIFY(open(spec));
        QStandardItem *extension = model().itemFromIndex(indexAt({"Program Block", "Extension_1"}));
        QVERIFY(extension);
        extension->appendRow(new QStandardItem("INT_1###EXT_1###"));
        extension->appendRow(new QStandardItem("INT_2###EXT_1###"));
        const QStringList children = childTexts({"Program Block", "Extension_1"});
        QCOMPARE(children.size(), 2);
        QSignalSpy removed(tree().rightMenu(), &rightButtonMenu::sigRemoveMiddleWnd);
        choose({"Program Block", "Extension_1"}, "Remove Extension", {QMessageBox::Yes});
        QStringList order;
        for (const auto &call : removed)
            order << call.at(0).toString();
        QCOMPARE(order, (QStringList{"Extension_1", children.at(1), children.at(0)}));
        QVERIFY(!indexAt({"Program Block", "Extension_1"}).isValid());
    }

    void exportRequests_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("title");
        QTest::newRow("program block") << QStringList{"Program Block"} << true << "MAIN";
        QTest::newRow("MAIN") << QStringList{"Program Block", "MAIN"} << true << "MAIN";
        QTest::newRow("subroutine") << QStringList{"Program Block", "SBR_0"} << false << "SBR_0";
    }
    void exportRequests()
    {
        QFETCH(QStringList, path);
        QFETCH(bool, all);
        QFETCH(QString, title);
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "SBR_0"};
        QVERIFY(open(spec));
        QSignalSpy exported(tree().rightMenu(), &rightButtonMenu::sigExportProgram);
        choose(path, "Export");
        QCOMPARE(exported.count(), 1);
        QCOMPARE(exported.first().at(0).toBool(), all);
        QCOMPARE(exported.first().at(1).toString(), title);
    }
};

TV_TEST_CLASS(TestTreeMenu)
#include "tst_treemenu.moc"
