// The project tree's context menus: which entries each item gets and which are greyed,
// over item kind, model, program mode, online and locked state; and the program
// handlers with their limits, next names, questions and window requests.
#include "workspacefixture.h"
#include "../shell/shellfixture.h"

#include "actionfile.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "axisconfigdlg.h"
#include "interruptpropertydlg.h"
#include "newblockdlg.h"
#include "newfilenamedlg.h"
#include "outputdock.h"
#include "resourceusagedlg.h"
#include "rightbuttonmenu.h"

#include "communication.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QMenu>
#include <QMessageBox>
#include <QStandardItem>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

using wstest::ProjectSpec;

namespace {

// Entry texts, a "-" in front of a greyed one; "(disabled)" first when the whole menu is.
QString describe(QMenu *menu)
{
    // A null menu gets a text of its own, so that a data row can expect no menu in the same column
    // in which others list their entries.
    if (!menu)
        return QStringLiteral("<none>");
    QStringList out;
    // A disabled menu leaves the enabled state of its actions alone, so the mark stands once in
    // front and the entries behind it carry no "-" of their own.
    if (!menu->isEnabled())
        out << QStringLiteral("(disabled)");
    for (QAction *a : menu->actions())
        out << (a->isEnabled() ? QString() : QStringLiteral("-")) + a->text();
    return out.join(QLatin1Char('|'));
}

} // namespace

// The set-up every class of the tree menu tests shares: a fresh main window for each
// function, and the steps the functions take through the tree.
class TreeMenuCase : public QObject
{
    Q_OBJECT

protected:
    // Made anew in init() and destroyed in cleanup(), so no function sees the projects, windows or
    // messages of another.
    std::unique_ptr<shelltest::Shell> m_shell;
    // As members of the test object these outlive each function's shell, so the window never holds
    // a pointer to a destroyed action. Their checked state outlives it too and has to be reset.
    QAction m_monitoring, m_write, m_simulation;

    MainWindow &window() { return m_shell->window(); }
    MiddleWin &area() { return *window().middleWin(); }
    ProjectTreeView &tree() { return *window().projectTreeDock()->getTreeView(); }
    ProjectTreeModel &model() { return *qobject_cast<ProjectTreeModel *>(tree().model()); }
    // Every project goes to the same path in the shell's home, which is new for each function. A
    // function that reopens its project builds this path again.
    bool open(const ProjectSpec &spec)
    {
        const QString path = m_shell->home().path("projects/Cell.tvp");
        return wstest::writeProject(path, spec) && wstest::openProject(window(), path);
    }
    // The index reached from the root through the texts of path.
    QModelIndex indexAt(const QStringList &path)
    {
        // Goes down one level per text and takes the first child whose text matches exactly. After
        // a miss item is null, the inner loop is skipped for the remaining texts and the result is
        // an invalid index, which callers use to check that an item is absent.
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
        // An unknown path gives an invalid index, and to the model that means its top level. The
        // list then holds the top-level texts instead of being empty, so a path given here must
        // exist.
        const QModelIndex parent = indexAt(path);
        for (int r = 0; r < model().rowCount(parent); ++r)
            out << model().index(r, 0, parent).data().toString();
        return out;
    }
    // Right click on the item with the entry chosen; the boxes that follow get buttons.
    void choose(const QStringList &path, const QString &entry,
                const QList<QMessageBox::StandardButton> &buttons = {})
    {
        // The answers have to be queued before the signal is emitted, because the menu and the
        // boxes open and close within that call. The menu's answer goes in first, then one button
        // for each box in the order in which they appear.
        tvtest::ScriptedInteraction *ui = m_ui.get();
        ui->answerMenu(entry);
        for (QMessageBox::StandardButton b : buttons)
            ui->answerButton(b);
        const QModelIndex index = indexAt(path);
        QVERIFY(index.isValid());
        // The item is brought into view first, so that the centre of its rectangle is a viewport
        // position that leads back to this item when the view looks it up.
        tree().scrollTo(index);
        const QPoint pos = tree().visualRect(index).center();
        // The signal is emitted directly instead of sending a right mouse click. Unlike a click it
        // does not change the current item, so functions whose entry depends on the current item
        // set it themselves.
        emit tree().customContextMenuRequested(pos);
    }
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;

    // Types a name into the next naming dialog and presses OK; the dialog's own checks
    // decide whether it is accepted.
    void typeName(const QString &name)
    {
        // A dialog of another class is rejected, so a wrong dialog shows up in the caller's checks
        // and not as a null pointer here. The result is read after accept(), because the dialog
        // may refuse the name and then has not been accepted.
        m_ui->answerDialog([name](QDialog *d) {
            auto *dlg = qobject_cast<newFileNameDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->findChild<QLineEdit *>()->setText(name);
            dlg->accept();
            return dlg->result();
        });
    }

    QStringList axisTexts() { return childTexts({"Axis config"}); }

    // Code mode 2 makes MAIN a program of blocks. Each block is given as number and name, such as
    // "000:Start", which is also its text in the tree.
    bool openSfc(const QStringList &blocks)
    {
        ProjectSpec spec;
        spec.codeMode = 2;
        spec.sfcBlocks = blocks;
        return open(spec);
    }
    // Fills the next block dialog with a name (and a type index, -1 leaves it).
    void typeBlock(const QString &name, int typeIndex = -1, int *presetNumber = nullptr,
                   QString *presetName = nullptr, bool *typeEnabled = nullptr)
    {
        // The answer runs later, when the dialog opens, and by then this function has returned. It
        // copies the pointers, not what they point to, so the caller's variables must still exist
        // when the dialog is answered.
        m_ui->answerDialog([=](QDialog *d) {
            auto *dlg = qobject_cast<newBlockDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            auto *combo = dlg->findChild<QComboBox *>();
            // The presets are read before the name is typed; afterwards they would show the test's
            // own input instead of what the dialog offered.
            if (presetNumber)
                *presetNumber = dlg->blockNumber();
            if (presetName)
                *presetName = dlg->blockName();
            if (typeEnabled)
                *typeEnabled = combo->isEnabled();
            dlg->findChild<QLineEdit *>()->setText(name);
            if (typeIndex >= 0)
                combo->setCurrentIndex(typeIndex);
            dlg->accept();
            return dlg->result();
        });
    }

    // Gives count different lines, so numbered("LD", 3) is "LD X0", "LD X1", "LD X2". A lost or
    // moved line therefore shows in a comparison.
    QStringList numbered(const QString &prefix, int count)
    {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << QString("%1 X%2").arg(prefix).arg(i);
        return out;
    }
    QStringList readLines(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        // Empty lines are dropped, so comparisons do not depend on blank lines between program
        // blocks. A file that cannot be opened gives an empty list, the same as an empty file.
        return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // A project with a ladder MAIN of 10 lines and an instruction-list SBR_0 with a
    // comment.
    bool openExchangeProject(const QStringList &programs = {"MAIN", "SBR_0"})
    {
        // The scripts are set before the project opens. The two programs get different
        // instructions and different code modes, so the blocks of an exported file cannot be
        // mistaken for each other.
        wstest::scripts()["MAIN"].stl = numbered("LD", 10);
        wstest::scripts()["SBR_0"].stl = numbered("AND", 10);
        wstest::scripts()["SBR_0"].codeMode = 1;
        ProjectSpec spec;
        spec.programs = programs;
        if (!open(spec))
            return false;
        // A caller may leave SBR_0 out of the project. The comment is then skipped and the set-up
        // still counts as successful. The comment contains "||" on purpose, because the same
        // characters separate name and comment in the file.
        auto *sbr = dynamic_cast<wstest::TestProgramWnd *>(area().findWnd(WND_PROGRAM, "SBR_0"));
        if (sbr)
            sbr->comment = "mixing || stirring";
        return true;
    }
    QStringList dockLines() { return window().outputDock()->messages(); }

private slots:
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        communication::setConnectFailHandler([](int) {});
        wstest::registerTestWindows();
        // The actions keep their state between functions, so all three start unchecked here,
        // whatever the function before did.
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
        // The online states are taken back before the project closes, so that closing runs as it
        // does offline. The shell is destroyed after the project has closed, and the test windows
        // are unregistered last.
        for (QAction *a : {&m_monitoring, &m_write, &m_simulation})
            a->setChecked(false);
        m_ui.reset();
        wstest::closeProject(window());
        m_shell.reset();
        wstest::unregisterTestWindows();
    }
};

// Covers what each item's menu offers, the insertion and removal of programs with their limits,
// and the files behind them. A removed program's file is only noted at first and goes with the
// next save, so several functions check the tree, the windows and the disk separately.
class TestTreeMenu : public TreeMenuCase
{
    Q_OBJECT

private slots:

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
        // Shared by the plain row and the simulating row. While simulating the whole menu is
        // disabled, but its entries keep their own state, so the text only gains the mark in
        // front.
        const QString programBlock =
            "Insert Subroutine|Insert Interrupt|Insert Extension|Import|Export";
        QTest::newRow("program block") << "RZ30" << 0 << plain << QStringList{"Program Block"}
                                       << false << false << programBlock;
        QTest::newRow("program block while simulating")
            << "RZ30" << 0 << plain << QStringList{"Program Block"} << true << false
            << "(disabled)|" + programBlock;
        // One extension in the project is enough to grey Import and Export on the folder, while
        // the three insertions stay active.
        QTest::newRow("program block with an extension")
            << "RZ30" << 0 << QStringList{"MAIN", "Extension_1"} << QStringList{"Program Block"}
            << false << false
            << "Insert Subroutine|Insert Interrupt|Insert Extension|-Import|-Export";
        QTest::newRow("program block, SFC")
            << "RZ30" << 2 << QStringList{"MAIN"} << QStringList{"Program Block"} << false << false
            << "<none>";
        // MAIN can neither be copied, renamed nor removed, yet Paste stays active on it: a paste
        // adds a new program and does not replace the item that was clicked.
        QTest::newRow("MAIN") << "RZ30" << 0 << plain << QStringList{"Program Block", "MAIN"}
                              << false << false
                              << "-Copy|Paste|-Rename|-Remove|Property|Import|Export";
        QTest::newRow("subroutine")
            << "RZ30" << 0 << plain << QStringList{"Program Block", "SBR_0"} << false << false
            << "Copy|Paste|Rename|Remove|Property|Import|Export";
        QTest::newRow("subroutine while simulating")
            << "RZ30" << 0 << plain << QStringList{"Program Block", "SBR_0"} << true << false
            << "-Copy|-Paste|-Rename|-Remove|Property|-Import|-Export";
        // The lock greys Rename, Import and Export. Copy and Remove stay active, which separates
        // this row from the simulating one, where nothing but Property is left.
        QTest::newRow("locked subroutine")
            << "RZ30" << 0 << plain << QStringList{"Program Block", "SBR_0"} << false << true
            << "Copy|Paste|-Rename|Remove|Property|-Import|-Export";
        QTest::newRow("SFC MAIN") << "RZ30" << 2 << QStringList{"MAIN"}
                                  << QStringList{"Program Block", "MAIN"} << false << false
                                  << "New Block|Remove|Open Block List";
        QTest::newRow("symbol table")
            << "RZ30" << 0 << plain << QStringList{"Symbol Table", "SymbolTable_1"} << false
            << false << "Rename|Remove|Import|Export";
        // The global table shares its menu with the user tables but keeps its name and its place,
        // so Rename and Remove are greyed.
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
        // The entries for adding an axis depend on the model: one entry here, but two on RZ60,
        // where local and remote axes are added separately.
        QTest::newRow("axis node, RZ52") << "RZ52" << 0 << plain << QStringList{"Axis config"}
                                         << false << false << "Add Axis|Restore Defaults";
        QTest::newRow("axis node, RZ60")
            << "RZ60" << 0 << plain << QStringList{"Axis config"} << false << false
            << "Add Local Axis|Add Remote Axis|Restore Defaults";
        QTest::newRow("function block folder, RZ50")
            << "RZ50" << 0 << plain << QStringList{"Program Block", "Function Block"} << false
            << false << "Insert Function Block|Import|Export";
        QTest::newRow("extension program")
            << "RZ30" << 0 << QStringList{"MAIN", "Extension_1"}
            << QStringList{"Program Block", "Extension_1"} << false << false
            << "Remove Extension|Resource Usage Table|Password Clear";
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
        // In code mode 2 MAIN is made of blocks, so these rows get one; the other rows leave the
        // block list empty.
        if (codeMode == 2)
            spec.sfcBlocks = QStringList{"000:Block"};
        QVERIFY(open(spec));
        // The lock is set on the open window and not in the project file. It has to come after
        // open() and before the menu is built, because the menu's states are worked out at that
        // time.
        if (locked)
            programOps(area().findWnd(WND_PROGRAM, path.last()))->setLockState(1);
        m_simulation.setChecked(simulating);
        const QModelIndex index = indexAt(path);
        QVERIFY2(index.isValid(), qPrintable(path.join('/')));
        // Built without a parent, the menu belongs to this pointer alone. Building it directly is
        // the only way to check the greyed states, since the record of a shown menu holds just the
        // texts.
        std::unique_ptr<QMenu> built(tree().rightMenu()->buildMenu(index, nullptr));
        QCOMPARE(describe(built.get()), menu);

        // The right click shows the same menu.
        m_ui->clear();
        // The menu is dismissed without a choice, so the click cannot start any of the entries and
        // change the project.
        m_ui->answerCancel();
        emit tree().customContextMenuRequested(tree().visualRect(index).center());
        // The record also holds other things that were shown; only the menus count here, and there
        // must be exactly one, or none where the row expects no menu.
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
            // The marks are taken out of the expected text before it is compared. This removes
            // every "-", which works as long as no entry has a hyphen in its own text.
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
        // The item exists although the project is locked, so the missing menu is due to the lock
        // and not to a position that hits nothing.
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
        // The numbers 0, 1, 2, 4 and 5 are taken. The name must fill the gap at 3 instead of
        // following the highest number with 6.
        QTest::newRow("lowest free subroutine")
            << "RZ30" << QStringList{"MAIN", "SBR_0", "SBR_1", "SBR_2", "SBR_4", "SBR_5"}
            << QStringList{"Program Block"} << "Insert Subroutine"
            << "SBR_3" << 0 << 0;
        // The same entry as on RZ30 asks for another window type on this model, 8 instead of 0, so
        // the request must follow the model and not just the entry.
        QTest::newRow("subroutine on RZ50")
            << "RZ50" << QStringList{"MAIN"} << QStringList{"Program Block"} << "Insert Subroutine"
            << "SBR_0" << 8 << 0;
        QTest::newRow("interrupt")
            << "RZ30" << QStringList{"MAIN"} << QStringList{"Program Block"} << "Insert Interrupt"
            << "INT_0(I000)" << 0 << 0;
        QTest::newRow("extension")
            << "RZ30" << QStringList{"MAIN"} << QStringList{"Program Block"} << "Insert Extension"
            << "Extension_1" << 0 << 0;
        // Here the window type is the same as for a subroutine on this model; the third argument,
        // 10003 instead of 0, is what makes the request one for a function block.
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
        // The spy sits on the menu object, which sends the request. The checks after it show that
        // the request also reached the tree and the MDI area.
        QSignalSpy added(tree().rightMenu(), &rightButtonMenu::sigAddProgram);
        choose(path, entry);
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.first().at(0).toString(), name);
        QCOMPARE(added.first().at(1).toInt(), wndType);
        QCOMPARE(added.first().at(2).toInt(), programType);
        // The tree holds it and the MDI area shows its window.
        QVERIFY(area().findWnd(wndType, name));
        // Activation may come later through the event loop, so the title is waited for, while the
        // window itself must already exist in the line above.
        TV_TRY_COMPARE(area().activeSubWindow()->windowTitle(), name);
    }

    void limits_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("message");
        // The count is the highest number allowed, so each row starts with a full project: 100
        // subroutines, 3 extensions or 100 function blocks beside MAIN.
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
        // MAIN is already in the list, so the loop runs until there are count + 1 entries. With
        // 100 subroutines these are SBR_0 to SBR_99; extensions are counted from 1, giving
        // Extension_1 to Extension_3.
        for (int i = prefix == "Extension_" ? 1 : 0; spec.programs.size() <= count; ++i)
            spec.programs << prefix + QString::number(i) +
                                 (fb ? QStringLiteral("####FunctionBlock###") : QString());
        QVERIFY(open(spec));
        QSignalSpy added(tree().rightMenu(), &rightButtonMenu::sigAddProgram);
        const int windows = area().getWndList().size();
        // The refusal shows a message box, and its button has to be queued beforehand.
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
        // The removed program was the only gap, so the insertion must succeed and give exactly the
        // name that was just freed.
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
        // The test writes the element file itself, so its existence after the removal and its
        // absence after the save say something about the deletion alone.
        QFile file(work + "/SBR_0.pgm");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("program");
        file.close();
        QSignalSpy removed(tree().rightMenu(), &rightButtonMenu::sigRemoveMiddleWnd);

        // Remove is greyed on MAIN; the slot itself refuses too.
        tree().rightMenu()->prepare(indexAt({"Program Block", "MAIN"}));
        // prepare() tells the menu object which item its slots work on. The slot is then called
        // directly, because a greyed entry cannot be chosen from the menu.
        tree().rightMenu()->removeProgram();
        QCOMPARE(m_ui->messageTexts().last(), QString("Can not delete the main program !"));
        QVERIFY(indexAt({"Program Block", "MAIN"}).isValid());

        // With No nothing may happen: the item stays and no window is asked to close. The question
        // text is checked here because both answers follow from the same box.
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
        // The deletion is only a list of full paths until the project is saved. The save deletes
        // the files and empties the list, so a second save has nothing left to delete.
        QCOMPARE(tree().rightMenu()->pendingDeletions(), QStringList{work + "/SBR_0.pgm"});
        QVERIFY(project::instance()->save());
        QVERIFY(!QFile::exists(work + "/SBR_0.pgm"));
        QVERIFY(tree().rightMenu()->pendingDeletions().isEmpty());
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
        // Called directly instead of through a save. A save could write the file again and so hide
        // that it had been deleted; here the file can only exist because the deletion skipped it.
        tree().commitPendingDeletions();
        QVERIFY(QFile::exists(work + "/SBR_0.pgm"));
        // The skipped entry must leave the list as well. If it stayed, a later save could delete
        // the file of a program that is in use again.
        QVERIFY(tree().rightMenu()->pendingDeletions().isEmpty());
    }

    // A project opened from its index works in the user's folder: a removal and a
    // rename, then a close without saving, leave every file in place.
    void indexProjectClosedUnsavedKeepsTheFiles()
    {
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "SBR_0", "SBR_1"};
        QVERIFY(open(spec));
        const QString folder = m_shell->home().path("projects/Index");
        QVERIFY(QDir().mkpath(folder));
        // The index project is made by copying the working files of an ordinary one, because it
        // needs a folder that belongs to the user and holds the element files openly.
        const QDir work(project::instance()->workDir());
        for (const QString &f : work.entryList(QDir::Files))
            QVERIFY(QFile::copy(work.filePath(f), folder + "/" + f));
        // The two programs this test removes and renames need a file on disk, or there would be
        // nothing that a wrong deletion could take away. Files that were copied already are left
        // alone.
        for (const char *name : {"SBR_0", "SBR_1"}) {
            QFile element(folder + "/" + name + ".pgm");
            if (!element.exists()) {
                QVERIFY(element.open(QIODevice::WriteOnly));
                element.write("program");
                element.close();
            }
        }
        wstest::closeProject(window());
        // Taken after the first project has closed and the folder is complete. entryList() sorts
        // by name, so this list can be compared directly with the one at the end.
        const QStringList before = QDir(folder).entryList(QDir::Files);
        QVERIFY(before.contains("Cell.tvm"));

        QVERIFY(wstest::openProject(window(), folder + "/Cell.tvm"));
        // This is what makes the case dangerous: the working folder is the user's own folder and
        // not a temporary copy, so a file deleted too early would really be lost.
        QCOMPARE(QDir(project::instance()->workDir()), QDir(folder));
        choose({"Program Block", "SBR_0"}, "Remove", {QMessageBox::Yes});
        QVERIFY(!indexAt({"Program Block", "SBR_0"}).isValid());
        // The steps are written out because choose() can queue only message box buttons, and
        // Rename opens the naming dialog.
        m_ui->answerMenu("Rename");
        typeName("Mixer");
        const QModelIndex sbr1 = indexAt({"Program Block", "SBR_1"});
        tree().setCurrentIndex(sbr1);
        emit tree().customContextMenuRequested(tree().visualRect(sbr1).center());
        QVERIFY(indexAt({"Program Block", "Mixer"}).isValid());
        // The closing asks whether to save the changed project, so the answer is queued before
        // closeProject() is called.
        m_ui->answerButton(QMessageBox::No); // do not save
        wstest::closeProject(window());
        // The removed SBR_0 must still be there and no file named after Mixer may have appeared:
        // without a save neither change reaches the disk.
        QCOMPARE(QDir(folder).entryList(QDir::Files), before);
    }

    void removeExtensionWithItsPrograms()
    {
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "Extension_1"};
        QVERIFY(open(spec));
        QStandardItem *extension = model().itemFromIndex(indexAt({"Program Block", "Extension_1"}));
        QVERIFY(extension);
        // The two interrupt programs are put straight into the model as children of the extension,
        // so they exist in the tree only; what is tested is the order of the requests.
        extension->appendRow(new QStandardItem("INT_1###EXT_1###"));
        extension->appendRow(new QStandardItem("INT_2###EXT_1###"));
        const QStringList children = childTexts({"Program Block", "Extension_1"});
        QCOMPARE(children.size(), 2);
        QSignalSpy removed(tree().rightMenu(), &rightButtonMenu::sigRemoveMiddleWnd);
        choose({"Program Block", "Extension_1"}, "Remove Extension", {QMessageBox::Yes});
        QStringList order;
        // The extension is reported first, then its children from the last to the first. The texts
        // are read before the removal, since the items are gone afterwards.
        for (const auto &call : removed)
            order << call.at(0).toString();
        QCOMPARE(order, (QStringList{"Extension_1", children.at(1), children.at(0)}));
        QVERIFY(!indexAt({"Program Block", "Extension_1"}).isValid());
    }

    // The extension's resource usage table keeps the user's text: typed into its cells,
    // confirmed and opened again from the tree, "#", "/" and "%" come back as typed; a
    // file written the old way ("#" for "/") still reads as it did.
    void resourceUsageTableKeepsTheTypedText()
    {
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "Extension_1"};
        QVERIFY(open(spec));
        const QString file = ResourceUsageDlg::filePath();
        {
            // The block destroys the settings object before the dialog is opened, and its
            // destructor writes the values to the file. Without this the dialog could read a file
            // that is still empty.
            QSettings old(file, QSettings::IniFormat);
            // In the old form "/" ends a row and "#" stands for a "/" inside it. "Valve#A/" is
            // therefore one row reading "Valve/A", and the second row of the table stays empty.
            old.setValue("EXTENSION_1/REMARK", "Valve#A/");
            old.setValue("EXTENSION_1/DERANGE", "D0#D9/");
        }
        // Reads the first two columns row by row. A cell without an item counts as empty text, so
        // two rows always give four strings.
        const auto cells = [](QTableWidget *t) {
            QStringList out;
            for (int r = 0; r < t->rowCount(); ++r)
                for (int c = 0; c < 2; ++c)
                    out << (t->item(r, c) ? t->item(r, c)->text() : QString());
            return out;
        };
        // A double click on the cell, the text typed over what it holds, Return.
        const auto type = [](QTableWidget *t, int row, int column, const QString &text) {
            // The text is entered through real mouse and key events, so it passes the cell's
            // editor as the user's input would.
            const QRect cell = t->visualRect(t->model()->index(row, column));
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, cell.center());
            // The editor is open once a line edit has the focus. The macro returns from this
            // lambda if that never happens, so the null editor is not used below.
            TV_TRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            editor->selectAll();
            QTest::keyClicks(editor, text);
            QTest::keyClick(editor, Qt::Key_Return);
            // Return commits the editor; the cell is then watched until it holds the text, so that
            // the next cell is not clicked while this one is still being edited.
            TV_TRY_COMPARE(t->item(row, column) ? t->item(row, column)->text() : QString(), text);
        };
        // The entry chosen from the extension's context menu, the dialog then answered.
        const auto openTable = [this](const std::function<int(QDialog *)> &answer) {
            // The menu entry opens the dialog, so both answers must be queued before the signal is
            // emitted.
            m_ui->answerMenu("Resource Usage Table");
            m_ui->answerDialog(answer);
            const QModelIndex index = indexAt({"Program Block", "Extension_1"});
            QVERIFY(index.isValid());
            emit tree().customContextMenuRequested(tree().visualRect(index).center());
        };
        QStringList firstShown, typed, secondShown;
        openTable([&](QDialog *d) {
            auto *dlg = qobject_cast<ResourceUsageDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            // Mouse and key events need a window that is really on screen, so the dialog is shown
            // and waited for here. If that fails it is rejected and the comparisons after the call
            // report it.
            dlg->show();
            if (!QTest::qWaitForWindowExposed(dlg))
                return int(QDialog::Rejected);
            firstShown = cells(dlg->table());
            [&] {
                // The "%23" in this text looks like an escaped "#". It must come back as the three
                // characters that were typed, which fails if the text is decoded once more than it
                // was encoded.
                type(dlg->table(), 1, 0, "Pump #2 at 50%23");
                type(dlg->table(), 1, 1, "D100#D200/M7");
            }();
            typed = cells(dlg->table());
            QTest::mouseClick(dlg->confirmButton(), Qt::LeftButton);
            return dlg->result();
        });
        // No answer left over means that the menu and the dialog both appeared. Without this check
        // a dialog that never opened would only show as empty lists.
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(firstShown, (QStringList{"Valve/A", "D0/D9", "", ""}));
        // The row from the old file is still there beside the typed one, so confirming must write
        // both rows in a form that the next opening reads alike.
        QCOMPARE(typed, (QStringList{"Valve/A", "D0/D9", "Pump #2 at 50%23", "D100#D200/M7"}));
        QCOMPARE(m_ui->messageTexts(), QStringList());

        // The second opening reads what was saved and rejects the dialog, so that this visit
        // writes nothing.
        openTable([&](QDialog *d) {
            auto *dlg = qobject_cast<ResourceUsageDlg *>(d);
            if (dlg)
                secondShown = cells(dlg->table());
            return int(QDialog::Rejected);
        });
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(secondShown, typed);
    }
};

// Covers renaming, copying and pasting of programs, and the insertion, removal and renaming of
// tables. Most functions check three things together: the request sent by the menu, the item in
// the tree, and the old file noted for deletion.
class TestTreeMenuPrograms : public TreeMenuCase
{
    Q_OBJECT

private slots:
    void renamePrograms_data()
    {
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("renamed"); // empty: refused
        QTest::addColumn<QString>("message");
        QTest::newRow("subroutine") << QStringList{"MAIN", "SBR_0", "SBR_1"} << "SBR_0"
                                    << "Mixer"
                                    << "Mixer"
                                    << "";
        QTest::newRow("duplicate") << QStringList{"MAIN", "SBR_0", "SBR_1"} << "SBR_0"
                                   << "SBR_1"
                                   << ""
                                   << "Unable to enter a duplicate name";
        // The typed name has 21 letters, one more than the limit of 20 in the message.
        QTest::newRow("too long") << QStringList{"MAIN", "SBR_0"} << "SBR_0"
                                  << "ABCDEFGHIJKLMNOPQRSTU"
                                  << ""
                                  << "Name is too long(>20)";
        // The "INT_" form is kept for interrupts. It is typed in lower case here, so the refusal
        // must not depend on the case.
        QTest::newRow("interrupt name for a subroutine") << QStringList{"MAIN", "SBR_0"} << "SBR_0"
                                                         << "int_5"
                                                         << ""
                                                         << "This is a duplicate or illegal name!";
        // A bare number is enough for an interrupt: "7" becomes INT_7, and the source in brackets,
        // I001, is carried over from the old name. The row after it types the full name and must
        // end the same.
        QTest::newRow("interrupt keeps its source, number only")
            << QStringList{"MAIN", "INT_1"} << "INT_1(I001)"
            << "7"
            << "INT_7(I001)"
            << "";
        QTest::newRow("interrupt keeps its source, full name")
            << QStringList{"MAIN", "INT_1"} << "INT_1(I001)"
            << "INT_7"
            << "INT_7(I001)"
            << "";
    }
    void renamePrograms()
    {
        QFETCH(QStringList, programs);
        QFETCH(QString, item);
        QFETCH(QString, typed);
        QFETCH(QString, renamed);
        QFETCH(QString, message);
        ProjectSpec spec;
        spec.programs = programs;
        QVERIFY(open(spec));
        // The project lists the interrupt as INT_1, but the tree shows it with its source as
        // INT_1(I001). This line makes sure that the row names the item as the tree does.
        QVERIFY(indexAt({"Program Block", item}).isValid());
        QSignalSpy renames(tree().rightMenu(), &rightButtonMenu::sigRenameProgram);
        m_ui->answerMenu("Rename");
        typeName(typed);
        const QModelIndex index = indexAt({"Program Block", item});
        // The rename works on the selected program, and the emitted signal alone does not select
        // one, so the item is made current first.
        tree().setCurrentIndex(index);
        emit tree().customContextMenuRequested(tree().visualRect(index).center());
        if (renamed.isEmpty()) {
            QCOMPARE(renames.count(), 0);
            // value(0) gives an empty string when there was no message, so a missing refusal fails
            // the comparison instead of reading beyond the list.
            QCOMPARE(m_ui->messageTexts().value(0), message);
            QVERIFY(indexAt({"Program Block", item}).isValid());
            QVERIFY(tree().rightMenu()->pendingDeletions().isEmpty());
            return;
        }
        QCOMPARE(renames.count(), 1);
        QCOMPARE(renames.first().at(0).toString(), renamed);
        QVERIFY(indexAt({"Program Block", renamed}).isValid());
        QVERIFY(!indexAt({"Program Block", item}).isValid());
        // The file is named without the source: INT_1(I001) is cut at the bracket to INT_1, so the
        // file noted for deletion is INT_1.pgm.
        const QString bare = item.section('(', 0, 0);
        QCOMPARE(tree().rightMenu()->pendingDeletions(),
                 QStringList{project::instance()->workDir() + "/" + bare + ".pgm"});
        // The windows are checked for subroutines only. The old name must no longer find a window,
        // so the existing one was renamed and not doubled.
        if (!item.startsWith("INT_")) {
            QVERIFY(area().findWnd(WND_PROGRAM, renamed));
            QVERIFY(!area().findWnd(WND_PROGRAM, item));
        }
    }

    // On the function-block models an interrupt is renamed by its number in a spin box.
    void interruptNumberOnRZ52()
    {
        ProjectSpec spec;
        spec.model = "RZ52";
        spec.programs = QStringList{"MAIN", "INT_1", "INT_3"};
        QVERIFY(open(spec));
        QVERIFY(indexAt({"Program Block", "INT_1"}).isValid());
        QSignalSpy renames(tree().rightMenu(), &rightButtonMenu::sigRenameProgram);
        int preset = -1;
        const auto renameTo = [&](int number) {
            m_ui->answerMenu("Rename");
            // The spin box is read before it is set, to check that the dialog offered the
            // interrupt's present number. A dialog without a spin box is rejected, which leaves
            // preset at -1.
            m_ui->answerDialog([&preset, number](QDialog *d) {
                auto *box = d->findChild<QSpinBox *>();
                if (!box)
                    return int(QDialog::Rejected);
                preset = box->value();
                box->setValue(number);
                qobject_cast<newFileNameDlg *>(d)->accept();
                return d->result();
            });
            const QModelIndex index = indexAt({"Program Block", "INT_1"});
            tree().setCurrentIndex(index);
            emit tree().customContextMenuRequested(tree().visualRect(index).center());
        };
        // INT_3 exists, so 3 is refused and INT_1 keeps its name. That is why the second call can
        // look up INT_1 again.
        renameTo(3); // taken
        QCOMPARE(preset, 1);
        QCOMPARE(renames.count(), 0);
        QCOMPARE(m_ui->messageTexts().value(0), QString("Unable to enter a duplicate name"));
        renameTo(7);
        QCOMPARE(renames.count(), 1);
        // On this model the name has no source in brackets, so the request carries plain INT_7.
        QCOMPARE(renames.first().at(0).toString(), QString("INT_7"));
        QVERIFY(indexAt({"Program Block", "INT_7"}).isValid());
    }

    void mainIsNotRenamed()
    {
        QVERIFY(open(ProjectSpec()));
        // Rename is greyed on MAIN, so the slot is called directly after prepare() has given it
        // the item. It has to refuse by itself, since it can be reached without the menu.
        tree().rightMenu()->prepare(indexAt({"Program Block", "MAIN"}));
        tree().rightMenu()->renameProgram();
        QCOMPARE(m_ui->messageTexts(), QStringList{"Can not rename the main program !"});
    }

    void copyAndPaste()
    {
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "SBR_0", "INT_1"};
        QVERIFY(open(spec));
        // Copies are announced by the tree and not by the menu object, with the source as the
        // first argument and the new name as the second.
        QSignalSpy copies(&tree(), &ProjectTreeView::sigCopyProgram);
        // Nothing copied yet: a paste does nothing.
        choose({"Program Block", "MAIN"}, "Paste");
        QCOMPARE(copies.count(), 0);
        choose({"Program Block", "SBR_0"}, "Copy");
        choose({"Program Block", "MAIN"}, "Paste");
        // The paste takes the lowest free number of the source's kind: SBR_0 exists, so the copy
        // is SBR_1. The next paste of the same source below gives SBR_2.
        QCOMPARE(copies.count(), 1);
        QCOMPARE(copies.first().at(0).toString(), QString("SBR_0"));
        QCOMPARE(copies.first().at(1).toString(), QString("SBR_1"));
        QVERIFY(indexAt({"Program Block", "SBR_1"}).isValid());
        QVERIFY(area().findWnd(WND_PROGRAM, "SBR_1"));
        // MAIN is no copy source (its Copy is greyed; a copy request from elsewhere is
        // ignored); the remembered one stays.
        tree().setCurrentIndex(indexAt({"Program Block", "MAIN"}));
        // If this call replaced the remembered source by MAIN, the paste after it would not report
        // SBR_0 any more.
        tree().rightMenu()->copyProgram();
        choose({"Program Block", "MAIN"}, "Paste");
        QCOMPARE(copies.last().at(0).toString(), QString("SBR_0"));
        QCOMPARE(copies.last().at(1).toString(), QString("SBR_2"));
        // An interrupt copy is the next interrupt program.
        choose({"Program Block", "INT_1(I001)"}, "Copy");
        choose({"Program Block", "SBR_0"}, "Paste");
        QCOMPARE(copies.last().at(0).toString(), QString("INT_1(I001)"));
        QVERIFY(copies.last().at(1).toString().startsWith("INT_"));
        // The source gone: the user is told.
        choose({"Program Block", "INT_1(I001)"}, "Remove", {QMessageBox::Yes});
        // Only the name of the source is remembered, so the paste finds it missing after the
        // removal. It must add nothing and must tell the user, which the unchanged count and the
        // message show together.
        const int before = copies.count();
        choose({"Program Block", "SBR_0"}, "Paste");
        QCOMPARE(copies.count(), before);
        QCOMPARE(m_ui->messageTexts().last(),
                 QString("The duplicated source file name is missing. \nPlease duplicate it "
                         "again."));
    }

    // With 100 subroutines a copy is refused as an insertion is; one less, it goes in.
    void pasteAtTheSubroutineLimit()
    {
        ProjectSpec spec;
        // The project has no MAIN on purpose: all 100 entries are subroutines, SBR_0 to SBR_99,
        // and the limit is reached exactly.
        for (int i = 0; i < 100; ++i)
            spec.programs << QStringLiteral("SBR_%1").arg(i);
        QVERIFY(open(spec));
        QSignalSpy copies(&tree(), &ProjectTreeView::sigCopyProgram);
        choose({"Program Block", "SBR_0"}, "Copy");
        // Without a free number the paste ends in the same message as an insertion, and the queued
        // button closes it.
        choose({"Program Block", "SBR_0"}, "Paste", {QMessageBox::Ok});
        QCOMPARE(copies.count(), 0);
        QCOMPARE(m_ui->messageTexts(), QStringList{"Maximum number of subroutine program"});
        // SBR_99 is removed and not SBR_0, because SBR_0 is the remembered source and must exist
        // for the second paste. The freed number is then the one the copy gets.
        choose({"Program Block", "SBR_99"}, "Remove", {QMessageBox::Yes});
        choose({"Program Block", "SBR_0"}, "Paste");
        QCOMPARE(copies.count(), 1);
        QCOMPARE(copies.first().at(1).toString(), QString("SBR_99"));
    }

    void insertTables_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("monitors");
        QTest::addColumn<QStringList>("cams");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("wndType");
        QTest::newRow("monitor gap") << "RZ30" << QStringList{"MonitorTable_1", "MonitorTable_3"}
                                     << QStringList() << "Component Monitoring Table"
                                     << "Insert Monitor Table"
                                     << "MonitorTable_2" << 2;
        QTest::newRow("monitor next") << "RZ30" << QStringList{"MonitorTable_1", "MonitorTable_2"}
                                      << QStringList() << "Component Monitoring Table"
                                      << "Insert Monitor Table"
                                      << "MonitorTable_3" << 2;
        // The number 1 is taken by Trend_1 although its name is of another form, so the first new
        // table is MonitorTable_2.
        QTest::newRow("any name's number counts")
            << "RZ30" << QStringList{"Trend_1"} << QStringList() << "Component Monitoring Table"
            << "Insert Monitor Table"
            << "MonitorTable_2" << 2;
        // The row gives no symbol tables, and the result is still number 2: the spec's own list
        // already contains SymbolTable_1.
        QTest::newRow("symbol table") << "RZ30" << QStringList() << QStringList() << "Symbol Table"
                                      << "Insert Symbol Table"
                                      << "SymbolTable_2" << 1;
        // Two numbers are chosen apart from each other. The names use 1 and 2, so the new name is
        // ECAM_3; the CAM numbers in brackets use 1 and 3, so the gap 2 is taken. Together they
        // give ECAM_3(2).
        QTest::newRow("CAM table")
            << "RZ50" << QStringList() << QStringList{"ECAM_1(1)", "ECAM_2(3)"} << "E-CAM Chart"
            << "Insert CAM Table"
            << "ECAM_3(2)" << 7;
    }
    void insertTables()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, monitors);
        QFETCH(QStringList, cams);
        QFETCH(QString, node);
        QFETCH(QString, entry);
        QFETCH(QString, name);
        QFETCH(int, wndType);
        ProjectSpec spec;
        spec.model = model;
        spec.monitors = monitors;
        spec.cams = cams;
        QVERIFY(open(spec));
        QSignalSpy added(tree().rightMenu(), &rightButtonMenu::sigAddProgram);
        choose({node}, entry);
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.first().at(0).toString(), name);
        QCOMPARE(added.first().at(1).toInt(), wndType);
        // The request alone is not enough: the item must be in the tree under its folder and the
        // window must exist under the same name and type.
        QVERIFY(indexAt({node, name}).isValid());
        QVERIFY(area().findWnd(wndType, name));
    }

    void tableLimits_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("message");
        QTest::newRow("monitor tables")
            << "RZ30"
            << "monitor" << 10 << "Maximum number of component monitoring tables";
        QTest::newRow("symbol tables") << "RZ30"
                                       << "symbol" << 10 << "Maximum number of symbol tables";
        // The limit for CAM tables depends on the model, 8 here and 16 on RZ60, while the tables
        // of the other kinds are tested at 10.
        QTest::newRow("CAM tables, RZ50") << "RZ50"
                                          << "cam" << 8 << "Maximum number of CAM tables";
        QTest::newRow("CAM tables, RZ60") << "RZ60"
                                          << "cam" << 16 << "Maximum number of CAM tables";
    }
    void tableLimits()
    {
        QFETCH(QString, model);
        QFETCH(QString, kind);
        QFETCH(int, count);
        QFETCH(QString, message);
        ProjectSpec spec;
        spec.model = model;
        QStringList names;
        // Makes exactly count names. For CAM tables the index fills both places of the pattern,
        // since arg() replaces every %1, so the third name is ECAM_3(3).
        for (int i = 1; names.size() < count; ++i)
            names << (kind == "cam" ? QString("ECAM_%1(%1)").arg(i) : QString("T_%1").arg(i));
        QString node;
        if (kind == "monitor") {
            spec.monitors = names;
            node = "Component Monitoring Table";
        } else if (kind == "symbol") {
            spec.symbols = names;
            node = "Symbol Table";
        } else {
            spec.cams = names;
            node = "E-CAM Chart";
        }
        QVERIFY(open(spec));
        QSignalSpy added(tree().rightMenu(), &rightButtonMenu::sigAddProgram);
        choose({node},
               kind == "monitor"  ? "Insert Monitor Table"
               : kind == "symbol" ? "Insert Symbol Table"
                                  : "Insert CAM Table",
               {QMessageBox::Ok});
        // No request may be sent for a refused insertion; the message must be the only one shown.
        QCOMPARE(added.count(), 0);
        QCOMPARE(m_ui->messageTexts(), QStringList{message});
    }

    void removeTables()
    {
        ProjectSpec spec;
        // There is one user table beside the global one. The refusal below shows that the global
        // table does not count, and that the rule asks for at least one user table.
        spec.symbols = QStringList{"SymbolTable_1", "GlobalSymbol"};
        spec.monitors = QStringList{"MonitorTable_1"};
        QVERIFY(open(spec));
        // The last user symbol table stays.
        choose({"Symbol Table", "SymbolTable_1"}, "Remove");
        QCOMPARE(m_ui->messageTexts().last(), QString("Cannot delete all symbol tables !"));
        QVERIFY(indexAt({"Symbol Table", "SymbolTable_1"}).isValid());
        // With a second user table in place SymbolTable_1 is no longer the last one, so the same
        // entry now leads to the question instead of the refusal.
        choose({"Symbol Table"}, "Insert Symbol Table");
        choose({"Symbol Table", "SymbolTable_1"}, "Remove", {QMessageBox::Yes});
        QCOMPARE(m_ui->messageTexts().last(), QString("Are you sure to delete this table ?"));
        QVERIFY(!indexAt({"Symbol Table", "SymbolTable_1"}).isValid());
        QVERIFY(!area().findWnd(WND_SYMBOL, "SymbolTable_1"));

        choose({"Component Monitoring Table", "MonitorTable_1"}, "Remove", {QMessageBox::No});
        QVERIFY(indexAt({"Component Monitoring Table", "MonitorTable_1"}).isValid());
        choose({"Component Monitoring Table", "MonitorTable_1"}, "Remove", {QMessageBox::Yes});
        QVERIFY(!indexAt({"Component Monitoring Table", "MonitorTable_1"}).isValid());
        const QString work = project::instance()->workDir();
        // The files are noted in the order of the removals, each with the ending of its kind: .smb
        // for a symbol table and .mnt for a monitoring table.
        QCOMPARE(tree().rightMenu()->pendingDeletions(),
                 (QStringList{work + "/SymbolTable_1.smb", work + "/MonitorTable_1.mnt"}));
    }

    // A table's new name is refused when a table of its kind has it in any case; a table
    // of another kind may have it (their files differ).
    void renameTablesRefusesTakenNames_data()
    {
        QTest::addColumn<QStringList>("item");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        const QStringList monitor{"Component Monitoring Table", "MonitorTable_2"};
        const QStringList symbols{"Symbol Table", "SymbolTable_1"};
        QTest::newRow("monitor table, another's name in other case")
            << monitor << "monitortable_1" << true;
        QTest::newRow("monitor table, a symbol table's name")
            << monitor << "SymbolTable_1" << false;
        QTest::newRow("symbol table, another's name in other case")
            << symbols << "globalsymbol" << true;
        QTest::newRow("symbol table, a monitor table's name")
            << symbols << "MonitorTable_1" << false;
    }
    void renameTablesRefusesTakenNames()
    {
        QFETCH(QStringList, item);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        ProjectSpec spec;
        // Only the monitoring tables are named here. SymbolTable_1 and GlobalSymbol come with the
        // spec's own list, and the rows rely on both.
        spec.monitors = QStringList{"MonitorTable_1", "MonitorTable_2"};
        QVERIFY(open(spec));
        QVERIFY(indexAt(item).isValid());
        m_ui->answerMenu("Rename");
        typeName(typed);
        const QModelIndex index = indexAt(item);
        tree().setCurrentIndex(index);
        emit tree().customContextMenuRequested(tree().visualRect(index).center());
        // Checked first, because a naming dialog that never opened would also leave the old name
        // in place and look like a refusal.
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(m_ui->messageTexts(),
                 refused ? QStringList{"Unable to enter a duplicate name"} : QStringList());
        // Exactly one of the two names may exist afterwards: the old one after a refusal, the new
        // one after a rename.
        QCOMPARE(indexAt(item).isValid(), refused);
        QCOMPARE(indexAt({item.first(), typed}).isValid(), !refused);
    }

    // The CAM number stays with a renamed table.
    void renameCamTable()
    {
        ProjectSpec spec;
        spec.model = "RZ50";
        spec.cams = QStringList{"ECAM_1(1)", "ECAM_2(3)"};
        QVERIFY(open(spec));
        QString preset;
        m_ui->answerMenu("Rename");
        // The dialog offers the name without the CAM number, ECAM_2 for ECAM_2(3). The number is
        // put back after the dialog, so the typed Lift becomes Lift(3).
        m_ui->answerDialog([&preset](QDialog *d) {
            auto *edit = d->findChild<QLineEdit *>();
            preset = edit->text();
            edit->setText("Lift");
            d->accept();
            return d->result();
        });
        const QModelIndex index = indexAt({"E-CAM Chart", "ECAM_2(3)"});
        tree().setCurrentIndex(index);
        emit tree().customContextMenuRequested(tree().visualRect(index).center());
        QCOMPARE(preset, QString("ECAM_2"));
        QVERIFY(indexAt({"E-CAM Chart", "Lift(3)"}).isValid());
        QVERIFY(area().findWnd(WND_CAM, "Lift(3)"));
        // Unlike the source of an interrupt, the CAM number is part of the file name, so the old
        // file is ECAM_2(3).cam.
        QCOMPARE(tree().rightMenu()->pendingDeletions(),
                 QStringList{project::instance()->workDir() + "/ECAM_2(3).cam"});
    }
};

// Covers the axes, the blocks of an SFC program and the property of an interrupt. The axes exist
// twice, as items in the tree and as records in the axis window, so the functions check that both
// hold the same axes in the same order after each change.
class TestTreeMenuBlocks : public TreeMenuCase
{
    Q_OBJECT

private slots:
    void axesOnRZ52()
    {
        ProjectSpec spec;
        spec.model = "RZ52";
        QVERIFY(open(spec));
        QCOMPARE(axisTexts(), (QStringList{"Node:Axis_1(Real axis)", "Node:Axis_2(Real axis)",
                                           "Node:Axis_3(Real axis)", "Node:Axis_4(Real axis)"}));
        QSignalSpy added(tree().rightMenu(), &rightButtonMenu::sigAddAxis);
        // Four real axes come with the project. Four more fill it up to 8, and each new one is
        // imaginary and takes the next number, so the last request carries 8. A fifth is refused
        // with a message.
        for (int i = 0; i < 4; ++i)
            choose({"Axis config"}, "Add Axis");
        QCOMPARE(axisTexts().size(), 8);
        QCOMPARE(axisTexts().last(), QString("Node:Axis_8(Imaginary axis)"));
        QCOMPARE(added.last().at(0).toInt(), 8);
        choose({"Axis config"}, "Add Axis", {QMessageBox::Ok});
        QCOMPARE(m_ui->messageTexts(), QStringList{"Maximum number of Axis"});
        QCOMPARE(axisTexts().size(), 8);
        // Any removal takes the last imaginary axis; real ones have no Remove.
        QSignalSpy removed(tree().rightMenu(), &rightButtonMenu::sigRemoveAxis);
        // Axis 6 is chosen, but the list ends with axis 7 afterwards, so the numbering has closed
        // up without a gap. The signal carries 5, the item's position counted from 0, and not the
        // axis number 6.
        choose({"Axis config", "Node:Axis_6(Imaginary axis)"}, "Remove");
        QCOMPARE(removed.first().at(0).toInt(), 5);
        QCOMPARE(axisTexts().last(), QString("Node:Axis_7(Imaginary axis)"));
        QSignalSpy restored(tree().rightMenu(), &rightButtonMenu::sigRestorAxis);
        choose({"Axis config"}, "Restore Defaults");
        QCOMPARE(restored.count(), 1);
        // Of the seven axes left the three imaginary ones go, and the four real ones the project
        // began with remain.
        QCOMPARE(axisTexts().size(), 4);
    }

    // "Paste" on an axis with nothing copied pastes nothing, so the project stays saved;
    // after "Copy" the same entry pastes the copied axis and the project is changed.
    void axisPasteMarksOnlyWhatItPastes()
    {
        ProjectSpec spec;
        spec.model = "RZ52";
        QVERIFY(open(spec));
        // The save action is used as the sign of a changed project: it is disabled as long as
        // there is nothing to save.
        QAction *save = window().actionFile()->saveAction();
        QVERIFY(!save->isEnabled());
        axisConfigDlg *axes = window().axisConfigDialog();
        QVERIFY(axes);
        // A copy of the records, so that the empty paste can be compared with the full state and
        // not only with the number of axes.
        const QList<AxisRecord> before = axes->axes();
        QCOMPARE(before.size(), 4);

        choose({"Axis config", "Node:Axis_3(Real axis)"}, "Paste");
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QVERIFY(axes->axes() == before);
        QVERIFY(!save->isEnabled());

        // A copied axis differs from the target, so that the paste shows.
        AxisRecord source = before.at(0);
        // All axes start with the same settings. Without a different value on axis 1 a paste that
        // did nothing could not be told from one that worked.
        source.maxSpeed = 321;
        axes->setAxisRecords({source, before.at(1), before.at(2), before.at(3)});
        choose({"Axis config", "Node:Axis_1(Real axis)"}, "Copy");
        // Neither setting the records from here nor copying may mark the project as changed, or
        // the check after the paste would prove nothing.
        QVERIFY(!save->isEnabled());
        choose({"Axis config", "Node:Axis_3(Real axis)"}, "Paste");
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(axes->axes().at(2).maxSpeed, 321);
        // The settings come from axis 1, but the target keeps its own number 3. A copied number
        // would give two axes 1.
        QCOMPARE(axes->axes().at(2).axisNumber, 3);
        QVERIFY(save->isEnabled());
    }

    // "Remove" on a middle imaginary axis takes that axis out of the tree and of the
    // axis window alike: its settings go, the axes behind it close up with theirs, and
    // the saved project reopens the same way.
    void removeMiddleAxisOnRZ50()
    {
        ProjectSpec spec;
        spec.model = "RZ50";
        QVERIFY(open(spec));
        // Three imaginary axes are added to the four real ones, so there are axes behind the one
        // removed below whose settings can be followed.
        for (int i = 0; i < 3; ++i)
            choose({"Axis config"}, "Add Axis");
        QCOMPARE(axisTexts().size(), 7);
        axisConfigDlg *axes = window().axisConfigDialog();
        QVERIFY(axes);
        QCOMPARE(axes->axes().size(), 7);

        // Axis 6 gets a max speed of 321 through its window, axis 7 one of 456.
        const auto setSpeed = [this](const QString &item, const QString &speed) {
            m_ui->answerDialog([speed](QDialog *d) {
                auto *dlg = qobject_cast<axisConfigDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                // The cell's editor is found through the focus, and a window has to be active to
                // hold it. The dialog is therefore shown, activated and waited for before any
                // click.
                dlg->show();
                QApplication::setActiveWindow(dlg);
                if (!QTest::qWaitForWindowActive(dlg))
                    return int(QDialog::Rejected);
                QTableWidget *t = dlg->paramTable();
                // Row 4, column 1 is the cell that holds the maximum speed; the checks after both
                // calls confirm that the typed value arrived in maxSpeed.
                const QRect cell = t->visualRect(t->model()->index(4, 1));
                QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
                QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, cell.center());
                // The test macros return without a value, which this lambda cannot do because it
                // returns the dialog's result. So it waits by hand and rejects the dialog if no
                // editor came up.
                QTest::qWaitFor(
                    [] { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); },
                    tvtest::scaledMs(5000));
                auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                if (!editor)
                    return int(QDialog::Rejected);
                editor->selectAll();
                QTest::keyClicks(editor, speed);
                QTest::keyClick(editor, Qt::Key_Return);
                QTest::mouseClick(dlg->confirmButton(), Qt::LeftButton);
                return dlg->result();
            });
            const QModelIndex index = indexAt({"Axis config", item});
            QVERIFY(index.isValid());
            tree().scrollTo(index);
            const QPoint pos = tree().visualRect(index).center();
            // The axis window opens on a double click on the item, so the click here goes to the
            // tree's viewport and not through the context menu.
            QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, pos);
            QTest::mouseDClick(tree().viewport(), Qt::LeftButton, {}, pos);
            QCOMPARE(m_ui->pendingAnswers(), 0);
        };
        setSpeed("Node:Axis_6(Imaginary axis)", "321");
        setSpeed("Node:Axis_7(Imaginary axis)", "456");
        QCOMPARE(axes->axes().at(5).maxSpeed, 321);
        QCOMPARE(axes->axes().at(6).maxSpeed, 456);

        // Axis 5 still has its default settings. Axes 6 and 7 move up to 5 and 6 and must take
        // their speeds 321 and 456 with them; if only the last record were dropped, 456 would be
        // lost.
        choose({"Axis config", "Node:Axis_5(Imaginary axis)"}, "Remove");
        const QStringList expected{"Node:Axis_1(Real axis)",      "Node:Axis_2(Real axis)",
                                   "Node:Axis_3(Real axis)",      "Node:Axis_4(Real axis)",
                                   "Node:Axis_5(Imaginary axis)", "Node:Axis_6(Imaginary axis)"};
        // Number and speed of each axis the window holds, in tree order.
        const auto records = [](const axisConfigDlg *dlg) {
            QStringList out;
            // One text for each record, such as "5:321", so that a speed that ended up at the
            // wrong axis is visible in the failure message.
            for (const AxisRecord &r : dlg->axes())
                out << QStringLiteral("%1:%2").arg(r.axisNumber).arg(r.maxSpeed);
            return out;
        };
        const QStringList held{"1:200", "2:200", "3:200", "4:200", "5:321", "6:456"};
        QCOMPARE(axisTexts(), expected);
        QCOMPARE(records(axes), held);

        // The closed project is read back from its file, which shows that tree and axis window
        // were also saved alike.
        QVERIFY(project::instance()->save());
        const QString path = m_shell->home().path("projects/Cell.tvp");
        wstest::closeProject(window());
        QVERIFY(wstest::openProject(window(), path));
        QCOMPARE(axisTexts(), expected);
        // The axis window is asked for again after the reopening instead of using the pointer
        // taken before the project was closed.
        QVERIFY(window().axisConfigDialog());
        QCOMPARE(records(window().axisConfigDialog()), held);
    }

    // On a 60-point RZ50 the six real axes stay: no "Remove" on them, so the tree and
    // the axis window keep the same axes; an imaginary axis goes from both.
    void sixRealAxesStayOnRZ50With60Points()
    {
        ProjectSpec spec;
        spec.model = "RZ50";
        // The point count makes six axes real on this model, where an RZ50 without it starts with
        // four. Two added ones bring the total to 8.
        spec.pointCount = "60TD";
        QVERIFY(open(spec));
        choose({"Axis config"}, "Add Axis");
        choose({"Axis config"}, "Add Axis");
        QCOMPARE(axisTexts().size(), 8);
        QCOMPARE(axisTexts().at(4), QString("Node:Axis_5(Real axis)"));
        axisConfigDlg *axes = window().axisConfigDialog();
        QVERIFY(axes);
        QCOMPARE(axes->axes().size(), 8);
        QSignalSpy removed(tree().rightMenu(), &rightButtonMenu::sigRemoveAxis);
        for (const char *real : {"Node:Axis_5(Real axis)", "Node:Axis_6(Real axis)"}) {
            choose({"Axis config", real}, "Remove");
            // The queued Remove finds no such entry, so nothing is chosen. The text of the menu
            // that was shown proves that the entry is missing and not merely greyed.
            QCOMPARE(m_ui->shown().last().text, QString("Copy|Paste"));
        }
        QCOMPARE(removed.count(), 0);
        QCOMPARE(axisTexts().size(), 8);
        QCOMPARE(axes->axes().size(), 8);
        // Axis 7 is the first imaginary one. It goes from the tree and from the window, and the
        // former axis 8 becomes number 7, so the numbers run without a gap.
        choose({"Axis config", "Node:Axis_7(Imaginary axis)"}, "Remove");
        QCOMPARE(removed.count(), 1);
        QCOMPARE(axisTexts().size(), 7);
        QCOMPARE(axes->axes().size(), 7);
        QCOMPARE(axes->axes().at(5).axisNumber, 6);
        QCOMPARE(axes->axes().at(6).axisNumber, 7);
    }

    void axesOnRZ60()
    {
        ProjectSpec spec;
        spec.model = "RZ60";
        QVERIFY(open(spec));
        QCOMPARE(axisTexts().first(), QString("Node:Axis_1(Local Real axis)"));
        QCOMPARE(axisTexts().size(), 4);
        // The remote axes are added before the local ones on purpose. They must still stand behind
        // them and keep the numbers 9 and 10, while the four local ones fill 5 to 8.
        choose({"Axis config"}, "Add Remote Axis");
        choose({"Axis config"}, "Add Remote Axis");
        for (int i = 0; i < 4; ++i)
            choose({"Axis config"}, "Add Local Axis");
        // Eight local axes is the limit, so the fifth addition is refused although only ten axes
        // exist in all: local and remote axes are counted separately.
        choose({"Axis config"}, "Add Local Axis", {QMessageBox::Ok});
        QCOMPARE(m_ui->messageTexts(), QStringList{"Maximum number of local axis"});
        QStringList numbers;
        for (const QString &t : axisTexts())
            numbers << QString::number(ProjectTreeModel::axisNumber(t));
        QCOMPARE(numbers.join(','), QString("1,2,3,4,5,6,7,8,9,10"));
        QCOMPARE(axisTexts().at(4), QString("Node:Axis_5(Local Imaginary axis)"));
        QCOMPARE(axisTexts().at(8), QString("Node:Axis_9(Remote Imaginary axis)"));

        // Removing 5 closes up 6..8 and leaves the remote axes; removing 9 renumbers 10.
        choose({"Axis config", "Node:Axis_5(Local Imaginary axis)"}, "Remove");
        numbers.clear();
        for (const QString &t : axisTexts())
            numbers << QString::number(ProjectTreeModel::axisNumber(t));
        // Number 8 is missing now. The local axes close up to 7, but the remote ones do not move,
        // because their numbers start at 9 whatever the number of local axes is.
        QCOMPARE(numbers.join(','), QString("1,2,3,4,5,6,7,9,10"));
        choose({"Axis config", "Node:Axis_9(Remote Imaginary axis)"}, "Remove");
        QCOMPARE(axisTexts().last(), QString("Node:Axis_9(Remote Imaginary axis)"));
        QCOMPARE(axisTexts().size(), 8);
    }

    // The axis dialog's answers: names as given, a count trimmed or grown with
    // imaginary axes.
    void axisDialogAnswers()
    {
        ProjectSpec spec;
        spec.model = "RZ52";
        QVERIFY(open(spec));
        // The return value is the number of axes afterwards. Growing from 4 to 6 adds two
        // imaginary axes behind the real ones.
        QCOMPARE(tree().setAxisCount(6), 6);
        QCOMPARE(axisTexts().mid(3),
                 (QStringList{"Node:Axis_4(Real axis)", "Node:Axis_5(Imaginary axis)",
                              "Node:Axis_6(Imaginary axis)"}));
        // Trimming works from the end and does not stop at the real axes, so a count of 2 leaves
        // the first two real ones.
        QCOMPARE(tree().setAxisCount(2), 2);
        QCOMPARE(axisTexts(), (QStringList{"Node:Axis_1(Real axis)", "Node:Axis_2(Real axis)"}));
        // The texts are taken over unchanged, even one like "X" that is not in the form of an axis
        // name; an empty list leaves no axes.
        QCOMPARE(tree().setAxisItems({"Node:Axis_1(Real axis)", "X"}), 2);
        QCOMPARE(axisTexts(), (QStringList{"Node:Axis_1(Real axis)", "X"}));
        QCOMPARE(tree().setAxisItems({}), 0);
        QVERIFY(axisTexts().isEmpty());
    }

    // An RZ60 project changed to RZ50 "60TD": the remote axes go first, six real axes stay.
    void axesAfterModelChange()
    {
        ProjectSpec spec;
        spec.model = "RZ60";
        QVERIFY(open(spec));
        // One remote and three local axes beside the four real ones make 8, two more than the
        // target model's real axes.
        choose({"Axis config"}, "Add Remote Axis");
        for (int i = 0; i < 3; ++i)
            choose({"Axis config"}, "Add Local Axis");
        QCOMPARE(axisTexts().size(), 8);
        project *p = project::instance();
        // The project gets its new model first. rebuildAxisItems() is then told the old model and
        // point count, so it knows both what the items were and what they have to become.
        p->initProject(p->path(), "RZ50", 0, "60TD", "RZ series/RZ50");
        model().rebuildAxisItems("RZ60", "");
        QStringList expected;
        // Six real axes are expected although only four were real before: the fifth and sixth
        // change their kind, and the rest goes.
        for (int k = 1; k <= 6; ++k)
            expected << QStringLiteral("Node:Axis_%1(Real axis)").arg(k);
        QCOMPARE(axisTexts(), expected);
        // And back to RZ60: local axes, four real.
        p->initProject(p->path(), "RZ60", 0, "", "RZ series/RZ60");
        model().rebuildAxisItems("RZ50", "60TD");
        QCOMPARE(axisTexts(),
                 (QStringList{"Node:Axis_1(Local Real axis)", "Node:Axis_2(Local Real axis)",
                              "Node:Axis_3(Local Real axis)", "Node:Axis_4(Local Real axis)"}));
    }

    void newBlocks()
    {
        QVERIFY(openSfc({"000:Start"}));
        QCOMPARE(childTexts({"Program Block", "MAIN"}), QStringList{"000:Start"});
        QSignalSpy added(tree().rightMenu(), &rightButtonMenu::sigAddBlockData);
        int number = -1;
        m_ui->answerMenu("New Block");
        // The second entry of the type list is chosen, index 1, and it appears as "*2" behind the
        // name in the request. The tree shows the block without this ending.
        typeBlock("Conveyor", 1, &number);
        const QModelIndex mainIndex = indexAt({"Program Block", "MAIN"});
        emit tree().customContextMenuRequested(tree().visualRect(mainIndex).center());
        // The dialog offered 1, the next number after the block 000.
        QCOMPARE(number, 1);
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.first().at(0).toString(), QString("001:Conveyor*2"));
        QCOMPARE(added.first().at(1).toInt(), 6);
        QCOMPARE(childTexts({"Program Block", "MAIN"}), (QStringList{"000:Start", "001:Conveyor"}));

        // A name in use is refused by the dialog; nothing is added.
        m_ui->clear();
        m_ui->answerMenu("New Block");
        typeBlock("Start");
        emit tree().customContextMenuRequested(tree().visualRect(mainIndex).center());
        QCOMPARE(added.count(), 1);
        QCOMPARE(m_ui->messageTexts(), QStringList{"Unable to enter a duplicate name or number"});

        // While simulating the MDI area refuses.
        m_ui->clear();
        m_simulation.setChecked(true);
        // Choosing the entry is left out and the slot is called directly, so the refusal must come
        // from behind the menu and not from a greyed entry.
        tree().rightMenu()->prepare(mainIndex);
        tree().rightMenu()->newBlock();
        QCOMPARE(added.count(), 1);
        QCOMPARE(m_ui->messageTexts(),
                 QStringList{"Can not add new table!\nStop Simulating or Monitoring first."});
        m_simulation.setChecked(false);
    }

    void renameAndDeleteBlocks()
    {
        QVERIFY(openSfc({"000:Start", "001:Fill", "002:Drain"}));
        QSignalSpy renamed(tree().rightMenu(), &rightButtonMenu::sigRenameBlockData);
        int number = -1;
        QString preset;
        bool typeEnabled = true;
        m_ui->answerMenu("Rename");
        // The type index stays at -1, so the answer does not touch the list. The three pointers
        // collect what the dialog offered: number 1, the name Fill without its number, and the
        // type list disabled, since a block keeps its type when it is renamed.
        typeBlock("Lift", -1, &number, &preset, &typeEnabled);
        const QModelIndex fill = indexAt({"Program Block", "MAIN", "001:Fill"});
        tree().setCurrentIndex(fill);
        emit tree().customContextMenuRequested(tree().visualRect(fill).center());
        QCOMPARE(number, 1);
        QCOMPARE(preset, QString("Fill"));
        QVERIFY(!typeEnabled);
        QCOMPARE(renamed.first().at(0).toString(), QString("001:Lift"));
        QVERIFY(indexAt({"Program Block", "MAIN", "001:Lift"}).isValid());

        QSignalSpy removed(tree().rightMenu(), &rightButtonMenu::sigRemoveMiddleWnd);
        // Cancel keeps the block, and no request may go out. The same removal is then confirmed
        // with OK.
        choose({"Program Block", "MAIN", "002:Drain"}, "Remove", {QMessageBox::Cancel});
        QCOMPARE(m_ui->messageTexts().last(),
                 QString("Delete 002:Drain?\n Attention, this operation can not undo "));
        QCOMPARE(removed.count(), 0);
        choose({"Program Block", "MAIN", "002:Drain"}, "Remove", {QMessageBox::Ok});
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 6);
        QVERIFY(!indexAt({"Program Block", "MAIN", "002:Drain"}).isValid());

        // MAIN: every block goes to the window, the first stays in the tree.
        removed.clear();
        choose({"Program Block", "MAIN"}, "Remove", {QMessageBox::Ok});
        QStringList order;
        for (const auto &call : removed)
            order << call.at(0).toString();
        // The blocks are reported from the last to the first. 000:Start is reported too, although
        // it stays in the tree, so the window is told about more blocks than the tree loses.
        QCOMPARE(order, (QStringList{"001:Lift", "000:Start"}));
        QCOMPARE(childTexts({"Program Block", "MAIN"}), QStringList{"000:Start"});
        // The only block stays in the tree.
        removed.clear();
        choose({"Program Block", "MAIN", "000:Start"}, "Remove", {QMessageBox::Ok});
        // The request for the last block is still sent while its item stays, so the program keeps
        // at least one block in the tree.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(childTexts({"Program Block", "MAIN"}), QStringList{"000:Start"});

        QSignalSpy list(tree().rightMenu(), &rightButtonMenu::sigSFCBlockList);
        choose({"Program Block", "MAIN"}, "Open Block List");
        QCOMPARE(list.count(), 1);
    }

    void interruptProperty()
    {
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "SBR_0", "INT_1"};
        QVERIFY(open(spec));
        QSignalSpy renamed(tree().rightMenu(), &rightButtonMenu::sigRenameProgram);
        QSignalSpy property(tree().rightMenu(), &rightButtonMenu::sigPropertyBlockData);
        QString presetName, presetSource;
        m_ui->answerMenu("Property");
        m_ui->answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<InterruptPropertyDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            auto *edit = dlg->findChild<QLineEdit *>();
            presetName = edit->text();
            // The preview ends with the interrupt's source, and its last four characters are I001
            // for this program.
            presetSource = dlg->previewText().right(4);
            edit->setText("INT_3");
            // The kind is chosen before the number: index 2 below counts within the list that
            // belongs to the chosen kind. Here it gives the source I030.
            QTest::mouseClick(dlg->kindButton("Counter"), Qt::LeftButton);
            dlg->numberList()->setCurrentIndex(2);
            QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
            return dlg->result();
        });
        const QModelIndex index = indexAt({"Program Block", "INT_1(I001)"});
        QVERIFY(index.isValid());
        tree().setCurrentIndex(index);
        emit tree().customContextMenuRequested(tree().visualRect(index).center());
        QCOMPARE(presetName, QString("INT_1"));
        QCOMPARE(presetSource, QString("I001"));
        QCOMPARE(renamed.count(), 1);
        // One confirmation changes the name and the source together, from INT_1(I001) to
        // INT_3(I030), and it goes out as a rename.
        QCOMPARE(renamed.first().at(0).toString(), QString("INT_3(I030)"));
        QVERIFY(indexAt({"Program Block", "INT_3(I030)"}).isValid());
        // An interrupt's property is handled by its own dialog, so the signal meant for the other
        // programs must not be sent as well.
        QCOMPARE(property.count(), 0);

        // Any other program: the active window edits its property.
        choose({"Program Block", "SBR_0"}, "Property");
        QCOMPARE(property.count(), 1);
        QCOMPARE(property.first().at(0).toString(), QString());
    }
};

// Covers the program files and the requests for tables. The program functions compare the file on
// disk, the messages in the output dock and the state of the test windows. The table functions
// only follow which request a menu entry leads to.
class TestTreeMenuExchange : public TreeMenuCase
{
    Q_OBJECT

private slots:
    void exportAndImport_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("header");
        QTest::newRow("all programs") << "Program Block"
                                      << "AllProgram";
        // The header line tells the import which kind of file it reads, and the difference
        // matters: a file with all programs replaces the whole set, one with a single program
        // leaves the others alone.
        QTest::newRow("one program") << "SBR_0"
                                     << "SignalProgram";
    }
    void exportAndImport()
    {
        QFETCH(QString, item);
        QFETCH(QString, header);
        QVERIFY(openExchangeProject());
        const QString path = m_shell->home().path("source/out.pgm");
        // The folder does not exist in the new home yet, and opening a file for writing does not
        // create it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        const QStringList itemPath =
            item == "Program Block" ? QStringList{item} : QStringList{"Program Block", item};
        m_ui->answerMenu("Export");
        // Answers the question for the file name that follows the chosen entry.
        m_ui->answerText(path);
        const QModelIndex index = indexAt(itemPath);
        tree().setCurrentIndex(index);
        emit tree().customContextMenuRequested(tree().visualRect(index).center());
        QCOMPARE(dockLines().last(), QString("Export succeed ."));
        const QStringList lines = readLines(path);
        QCOMPARE(lines.value(0), header);
        // The title line joins name and comment with "||". SBR_0 is in mode 1 and has ten lines,
        // so its row count is 10.
        QStringList sbrBlock{"Program Title", "SBR_0||mixing || stirring", "ModeType:1",
                             "rowCount:10", "Network Stl Start"};
        sbrBlock << numbered("AND", 10) << "Program Stl End";
        if (header == "AllProgram") {
            // MAIN has no comment, so its title line has no "||" either. Its row count is 12 for
            // ten lines, two more than for SBR_0, which has ten lines as well but is in mode 1.
            QStringList mainBlock{"Program Title", "MAIN", "ModeType:0", "rowCount:12",
                                  "Network Stl Start"};
            mainBlock << numbered("LD", 10) << "Program Stl End";
            // Everything behind the header is compared, so an additional line or program in the
            // file fails too, as does another order of the two blocks.
            QCOMPARE(lines.mid(1), mainBlock + sbrBlock);
        } else {
            QCOMPARE(lines.mid(1), sbrBlock);
        }

        // Changed afterwards, then imported: the file's programs and comments return.
        wstest::scripts()["SBR_0"].stl = QStringList{"NOP"};
        wstest::scripts()["MAIN"].stl = QStringList{"NOP"};
        // The window is changed together with the scripts, so that the comment found after the
        // import can only come from the file.
        auto *sbr = dynamic_cast<wstest::TestProgramWnd *>(area().findWnd(WND_PROGRAM, "SBR_0"));
        sbr->comment.clear();
        area().showWindow(WND_PROGRAM, "SBR_1", 0); // a program the file does not hold
        QVERIFY(area().findWnd(WND_PROGRAM, "SBR_1"));
        m_ui->answerMenu("Import");
        m_ui->answerText(path);
        choose({"Program Block"}, "Import");
        // The list holds this one line only, so the message of the export before it has been
        // cleared away.
        QCOMPARE(dockLines(), QStringList{"Import succeed ."});
        QCOMPARE(wstest::scripts()["SBR_0"].stl, numbered("AND", 10));
        // The name cannot hold "|": the comment is everything after the first "||".
        QCOMPARE(sbr->comment, QString("mixing || stirring"));
        if (header == "AllProgram") {
            QCOMPARE(wstest::scripts()["MAIN"].stl, numbered("LD", 10));
            // Every program other than MAIN the file does not hold goes.
            QVERIFY(!area().findWnd(WND_PROGRAM, "SBR_1"));
        } else {
            // With a single program in the file neither the changed MAIN nor SBR_1 may be touched.
            QCOMPARE(wstest::scripts()["MAIN"].stl, QStringList{"NOP"});
            QVERIFY(area().findWnd(WND_PROGRAM, "SBR_1"));
        }
    }

    // A new program of a file gets its window and tree item.
    void importAddsNewPrograms()
    {
        // The project starts with MAIN alone, so SBR_7 from the file is certainly new.
        QVERIFY(openExchangeProject({"MAIN"}));
        const QString path = m_shell->home().path("source/new.pgm");
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Text));
        // The file is written by hand with blank lines at its end, which the import has to accept.
        f.write("SignalProgram\n"
                "Program Title\nSBR_7||second\nModeType:1\nrowCount:1\nNetwork Stl Start\n"
                "LD X1\nProgram Stl End\n\n\n");
        f.close();
        const int before = area().getWndList().size();
        m_ui->answerMenu("Import");
        m_ui->answerText(path);
        choose({"Program Block"}, "Import");
        QCOMPARE(dockLines(), QStringList{"Import succeed ."});
        // One window more and no fewer: a file for a single program adds its own and leaves MAIN
        // in place.
        QCOMPARE(area().getWndList().size(), before + 1);
        QCOMPARE(wstest::scripts()["SBR_7"].stl, QStringList{"LD X1"});
        QVERIFY(indexAt({"Program Block", "SBR_7"}).isValid());
    }

    void damagedImportChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        const QString damaged = "The file is not a program export file, or it is damaged.";
        QTest::newRow("empty") << QByteArray("\n\n") << damaged;
        QTest::newRow("wrong header") << QByteArray("Programs\nProgram Title\nSBR_0\n"
                                                    "Network Stl Start\nNOP\nProgram Stl End\n")
                                      << damaged;
        // The block is complete except for its closing line, which is how a file that was cut off
        // looks.
        QTest::newRow("bad last line")
            << QByteArray("SignalProgram\nProgram Title\nSBR_0\nNetwork Stl Start\nNOP\n")
            << damaged;
        // The first program in this file is in order. It must not be imported either, because the
        // second one has no name and the file is refused as a whole.
        QTest::newRow("empty name line")
            << QByteArray("AllProgram\nProgram Title\nSBR_0\nNetwork Stl Start\nNOP\n"
                          "Program Stl End\nProgram Title\n\nNetwork Stl Start\nNOP\n"
                          "Program Stl End\n")
            << damaged;
        // A program's name becomes part of a file name, so one with "../" would lead out of the
        // project's folder.
        QTest::newRow("name leaving the folder")
            << QByteArray("SignalProgram\nProgram Title\n../evil\nNetwork Stl Start\nNOP\n"
                          "Program Stl End\n")
            << "The program name \"../evil\" cannot be used .";
        // Which of the two would the project keep? Neither: the file is refused.
        QTest::newRow("a new name twice")
            << QByteArray("SignalProgram\nProgram Title\nSBR_7\nNetwork Stl Start\nLD X0\n"
                          "Program Stl End\nProgram Title\nSBR_7\nNetwork Stl Start\nLD X1\n"
                          "Program Stl End\n")
            << "The program \"SBR_7\" appears twice .";
    }
    void damagedImportChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QVERIFY(openExchangeProject());
        // A second tab is opened so that there is a state to lose; tabs and registry are recorded
        // after it.
        area().showWindow(WND_PROGRAM, "SBR_0", 0);
        const QStringList tabs = wstest::tabsOf(area());
        const QStringList registry = wstest::registryOf(area());
        const QString path = m_shell->home().path("source/bad.pgm");
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        m_ui->answerMenu("Import");
        m_ui->answerText(path);
        choose({"Program Block"}, "Import");
        const QStringList lines = dockLines();
        // Only the last two lines are compared: the failure first, then its reason. Other messages
        // may stand before them.
        QCOMPARE(lines.mid(lines.size() - 2), (QStringList{"Import failed .", reason}));
        QCOMPARE(wstest::tabsOf(area()), tabs);
        QCOMPARE(wstest::registryOf(area()), registry);
        // SBR_0 is named in some of the files with NOP as its only line. Its ten lines must be
        // unchanged, so nothing was taken over before the whole file had been checked.
        QCOMPARE(wstest::scripts()["SBR_0"].stl, numbered("AND", 10));
        QCOMPARE(wstest::scripts()["MAIN"].stl, numbered("LD", 10));
    }

    // A program that cannot be converted writes nothing; the file keeps what it held.
    void failedExportKeepsTheFile()
    {
        QVERIFY(openExchangeProject());
        const QString path = m_shell->home().path("source/keep.pgm");
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
        f.close();
        // Set after the project has been opened, so the failing check can only concern the export.
        wstest::scripts()["SBR_0"].checkResult = false; // the check fails
        choose({"Program Block"}, "Export");
        QCOMPARE(dockLines().last(), QString("Export failed ."));
        QFile back(path);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), QByteArray("old"));
    }

    // Import and export of the tables: the tree's request follows from the item's kind or
    // its parent's; the CAM table's window does the work.
    void tableRequests_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("request");
        const QStringList monitors{"Component Monitoring Table"};
        const QStringList table = monitors + QStringList{"MonitorTable_1"};
        const QStringList symbols{"Symbol Table", "SymbolTable_1"};
        const QStringList cam{"E-CAM Chart", "ECAM_1(1)"};
        QTest::newRow("all monitor tables out") << "RZ30" << monitors << "All Export"
                                                << "exportAllMonitorTable(103)";
        QTest::newRow("monitor tables in") << "RZ30" << monitors << "Multiple Import"
                                           << "importAllMonitorTable()";
        QTest::newRow("monitor table out") << "RZ30" << table << "Export"
                                           << "exportMonitorTable(MonitorTable_1,103)";
        // A monitoring table is imported as a new table, so the request names none. The symbol
        // table's request below names the clicked one, which is the one to be filled.
        QTest::newRow("monitor table in, as a new table") << "RZ30" << table << "Import"
                                                          << "importMonitorTable()";
        QTest::newRow("symbol table out") << "RZ30" << symbols << "Export"
                                          << "exportSymbolTable(SymbolTable_1)";
        QTest::newRow("symbol table in") << "RZ30" << symbols << "Import"
                                         << "importSymbolTable(SymbolTable_1)";
        // Node and curve exports use the same request and differ in its second argument, 1 for the
        // node and 0 for the curve.
        QTest::newRow("CAM table out") << "RZ50" << cam << "Export Node"
                                       << "exportCAMTable(ECAM_1(1),1)";
        QTest::newRow("CAM table in") << "RZ50" << cam << "Import Node"
                                      << "importCAMTable(ECAM_1(1))";
        QTest::newRow("CAM curve out") << "RZ50" << cam << "Export Curve"
                                       << "exportCAMTable(ECAM_1(1),0)";
    }
    void tableRequests()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, path);
        QFETCH(QString, entry);
        QFETCH(QString, request);
        ProjectSpec spec;
        spec.model = model;
        // Both kinds of table are given in every row, whatever the model, so that each path in the
        // data finds its item.
        spec.monitors = QStringList{"MonitorTable_1"};
        spec.cams = QStringList{"ECAM_1(1)"};
        QVERIFY(open(spec));
        QStringList seen;
        ProjectTreeView *view = &tree();
        // Each signal adds its name and arguments to one list. The comparison then shows the right
        // request and also that no other was sent beside it.
        connect(view, &ProjectTreeView::exportAllMonitorTable, this,
                [&](int t) { seen << QStringLiteral("exportAllMonitorTable(%1)").arg(t); });
        connect(view, &ProjectTreeView::exportMonitorTable, this, [&](QString n, int t) {
            seen << QStringLiteral("exportMonitorTable(%1,%2)").arg(n).arg(t);
        });
        connect(view, &ProjectTreeView::exportSymbolTable, this,
                [&](QString n) { seen << QStringLiteral("exportSymbolTable(%1)").arg(n); });
        connect(view, &ProjectTreeView::exportCAMTable, this, [&](QString n, bool note) {
            seen << QStringLiteral("exportCAMTable(%1,%2)").arg(n).arg(int(note));
        });
        connect(view, &ProjectTreeView::importAllMonitorTable, this,
                [&] { seen << QStringLiteral("importAllMonitorTable()"); });
        connect(view, &ProjectTreeView::importMonitorTable, this,
                [&] { seen << QStringLiteral("importMonitorTable()"); });
        connect(view, &ProjectTreeView::importSymbolTable, this,
                [&](QString n) { seen << QStringLiteral("importSymbolTable(%1)").arg(n); });
        connect(view, &ProjectTreeView::importCAMTable, this,
                [&](QString n) { seen << QStringLiteral("importCAMTable(%1)").arg(n); });
        wstest::callLog().clear();
        choose(path, entry);
        QCOMPARE(seen, QStringList{request});
        // For the CAM table the request is followed further, down to the call that its window
        // receives; the log is cleared before the choice, so the entry is a new one.
        if (path == QStringList{"E-CAM Chart", "ECAM_1(1)"}) {
            const QString call = request.startsWith("import") ? "importCsv"
                                 : request.endsWith(",1)")    ? "exportCsv(1)"
                                                              : "exportCsv(0)";
            QVERIFY2(wstest::callLog().contains("ECAM_1(1):" + call),
                     qPrintable(wstest::callLog().join(' ')));
        }
        // The lambdas write to the local list, but the view and this object live on until
        // cleanup(). Without the disconnect a signal sent while the project closes would write to
        // a list that no longer exists.
        view->disconnect(this);
    }

    // Items whose kind asks for no table: nothing is sent.
    void noTableRequests()
    {
        ProjectSpec spec;
        spec.programs = QStringList{"MAIN", "SBR_0"};
        QVERIFY(open(spec));
        QSignalSpy monitors(&tree(), &ProjectTreeView::exportAllMonitorTable);
        QSignalSpy symbols(&tree(), &ProjectTreeView::importSymbolTable);
        QSignalSpy cams(&tree(), &ProjectTreeView::exportCAMTable);
        QSignalSpy monitor(&tree(), &ProjectTreeView::exportMonitorTable);
        for (const QStringList &path :
             {QStringList{"Program Block"}, QStringList{"Program Block", "SBR_0"}}) {
            // Both functions are called directly, because the menus of these items lead their
            // Import and Export entries to the program exchange.
            tree().exportToExecl(indexAt(path));
            tree().importToExecl(indexAt(path));
        }
        // The counts are added up, so a single request from any of the four signals is enough to
        // fail.
        QCOMPARE(monitors.count() + symbols.count() + cams.count() + monitor.count(), 0);
    }

    void exportRequests_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("title");
        // The folder and MAIN both ask for all programs under the title MAIN; only another program
        // is exported alone, under its own name.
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

// Each class is handed over separately, so each gets its own init() and cleanup() runs. The moc
// file is included below because the Q_OBJECT classes are defined in this source file and not in a
// header.
TV_TEST_CLASS(TestTreeMenu)
TV_TEST_CLASS(TestTreeMenuPrograms)
TV_TEST_CLASS(TestTreeMenuBlocks)
TV_TEST_CLASS(TestTreeMenuExchange)
#include "tst_treemenu.moc"
