// The project tree's table export and import commands on the running main window,
// with small table windows standing in for the symbol, monitor and data block windows.
#include "shellfixture.h"

#include "mainwindow.h"
#include "mdiwindowbase.h"
#include "middlewin.h"
#include "tablecsv.h"
#include "tablewndops.h"

#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "rightbuttonmenu.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "writebudget.h"
#include "useraction.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace tabletest {

using Rows = QList<QStringList>;

// Stands in for three kinds of window at once. A test fills rows with what an export should find
// and reads in imported what an import delivered; the two are separate, so an import never changes
// what a later export writes.
class TableWnd : public MdiWindowBase, public TableCsvWnd, public DataBlockWndOps
{
public:
    TableWnd(WND_TYPE kind, const QString &name)
        : MdiWindowBase(name, nullptr)
        , m_kind(kind)
    {}
    Rows rows;
    Rows imported;

    // csvRows() and allRowTexts() both give out rows, and importCsvLines() and importCsvRows()
    // both fill imported, so a test reads the same two fields whichever pair of calls a command
    // uses.
    QList<QStringList> csvRows() const override { return rows; }
    // Replaces the earlier lines instead of adding to them, so imported holds the last import
    // alone.
    void importCsvLines(const QList<QStringList> &lines) override { imported = lines; }
    void exchangeRows(const QList<DataBlockRecord> &, const QList<DataBlockRecord> &) override {}
    void buildDownloadData(QList<DataBlockRecord> &, bool &) override {}
    void buildReadRanges(QList<DataBlockRange> &, bool *) override {}
    void allRowTexts(QList<QStringList> &out) const override { out = rows; }
    void importCsvRows(const QList<QStringList> &lines) override { imported = lines; }

    void initWnd() override {}
    WND_TYPE getWndType() const override { return m_kind; }
    // Reports success without writing, so a save leaves no file for this window.
    bool saveWnd(const QString &) override { return true; }
    bool compileWnd(const QString &) override { return false; }
    void undo() override {}
    void redo() override {}
    void resetMonitor() override {}
    void getMonitorList(QList<VARIABLE> &) override {}
    void startMonitor() override {}
    void stopMonitor() override {}
    void find(const QString &, bool &) override {}
    void findAll(const QString &, QList<FIND_RESULT> &) override {}
    void replace(const QString &, const QString &, bool &) override {}
    void replaceAll(const QString &, const QString &, bool &) override {}
    void gotoPos(int, int) override {}
    void toStartPosRow() override {}
    void toEndPosRow() override {}
    void toStartPosAll() override {}
    void toEndPosAll() override {}

private:
    WND_TYPE m_kind;
};

// Answers the clash question from a script and counts the times it was asked.
class Chooser : public MonitorClashChooser
{
public:
    int choiceValue = CopyAndInstead;
    // With the defaults, a question is accepted as "copy and instead" for one file only; a test
    // changes just the fields it is about.
    bool accept = true;
    bool all = false;
    int asked = 0;
    int remaining = 0;
    QStringList infos;

    void setFileInfo(const QString &importPath, const QString &existingPath,
                     const QString &fileName) override
    {
        // Joins the three values in a fixed order, so one string comparison checks the imported
        // path, the existing path and the table name together.
        infos << importPath + "|" + existingPath + "|" + fileName;
    }
    int remainingCount() const override { return remaining; }
    void setRemainingCount(int count) override { remaining = count; }
    void ask() override { ++asked; }
    int choice() const override { return choiceValue; }
    bool isAccepted() const override { return accept; }
    // Derived from accept, so the chooser can never report accepted and cancelled at the same
    // time.
    bool isCancelled() const override { return !accept; }
    bool applyToAll() const override { return all; }
};

TableWnd *table(MainWindow &w, WND_TYPE kind, const QString &name)
{
    MdiWindowBase *b = kind == WND_SYMBOL ? w.middleWin()->findSymbolWnd(name)
                                          : w.middleWin()->findMonitorTableWnd(name);
    return dynamic_cast<TableWnd *>(b);
}

QStringList monitorNames(MainWindow &w)
{
    QStringList names;
    w.getMonitorTableNames(names);
    return names;
}

// Two rows of four cells. "0000" must stay text with its zeros, and the comma in "ON, latched"
// forces quoting on the way out, without which the row would come back with a cell too many.
const Rows kMonitorRows = {{"D0", "DEC", "0000", "12"}, {"M1", "BIT", "", "ON, latched"}};

} // namespace tabletest

using namespace tabletest;

class TestTableCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The factories have to be in place before init() opens a project, because windows made
        // before that would not be TableWnd and the casts in table() would give null.
        for (WND_TYPE k : {WND_SYMBOL, WND_MONITOR, WND_DATA_BLOCK})
            MiddleWin::setWndFactory(k, [](const WndRequest &r) -> MdiWindowBase * {
                return new TableWnd(r.type, r.name);
            });
    }
    void cleanupTestCase()
    {
        // The factories are set through a static function and so do not go away with this object;
        // empty ones take their place when the class is done.
        for (WND_TYPE k : {WND_SYMBOL, WND_MONITOR, WND_DATA_BLOCK})
            MiddleWin::setWndFactory(k, {});
    }
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        // The project must be open before a test starts: the slots work on the current project and
        // its windows.
        const QString path = m_shell->home().path("projects/Plant.tvp");
        QVERIFY(shelltest::makeProject(path));
        QVERIFY(m_shell->openThroughFileMenu(path));
        // Lies under the shell's own home, so the files of one test do not meet those of another.
        m_files = m_shell->home().path("files");
        QVERIFY(QDir().mkpath(m_files));
        m_shell->window().setMonitorClashChooser(&m_chooser);
        // Assigned in place: the window already holds the address of m_chooser, which stays valid
        // while the counters, infos and answers of the previous test are dropped.
        m_chooser = Chooser();
    }
    void cleanup()
    {
        // Unhooked while the window still exists; after the reset below there is no window left to
        // call.
        m_shell->window().setMonitorClashChooser(nullptr);
        m_shell.reset();
    }

    // A new monitor file becomes a table of its name with the file's lines; a symbol
    // table file is refused by type and leaves nothing behind.
    void importMonitor()
    {
        MainWindow &w = m_shell->window();
        const QString file = writeMonitorFile("Mon1");
        tvtest::ScriptedInteraction ui;
        // Answers are queued first because the slot asks its questions and finishes within the one
        // call below.
        ui.answerText(file);
        w.importMonitorSlot();
        QVERIFY(ui.messageTexts().isEmpty());
        QCOMPARE(monitorNames(w), QStringList{"Mon1"});
        TableWnd *t = table(w, WND_MONITOR, "Mon1");
        QVERIFY(t);
        // Four header lines, the titles, two rows and the closing empty line make 8: the window
        // gets the whole file, not just its rows.
        QCOMPARE(t->imported.size(), 4 + 1 + 2 + 1);
        QCOMPARE(t->imported.at(6), kMonitorRows.at(1) + QStringList{""});
        QStringList paths;
        project::instance()->monitorTablePaths(paths);
        // The project records the folder and the table name, without the ".csv" of the file that
        // was read.
        QCOMPARE(paths, QStringList{m_files + "/Mon1"});

        QVERIFY(writeCsvTable(tablecsv::kSymbolType, m_files + "/Sym.csv", {{"a", "X0", ""}}));
        ui.answerText(m_files + "/Sym.csv");
        w.importMonitorSlot();
        QCOMPARE(ui.messageTexts(), QStringList{"File type error, need Component table file!"});
        // The refused file makes no table and records no path.
        QCOMPARE(monitorNames(w), QStringList{"Mon1"});
        QVERIFY(!table(w, WND_MONITOR, "Sym"));
        // Emptied first so that the comparison sees only what this call puts in.
        paths.clear();
        project::instance()->monitorTablePaths(paths);
        QCOMPARE(paths, QStringList{m_files + "/Mon1"});
        // Nor is the user asked about a name it would clash with.
        QVERIFY(QDir().mkpath(m_files + "/other"));
        // The same base name as the existing table but the wrong type, so both the type check and
        // the clash question could apply; the type has to decide first.
        QVERIFY(
            writeCsvTable(tablecsv::kSymbolType, m_files + "/other/Mon1.csv", {{"a", "X0", ""}}));
        // Drops the message of the previous refusal, so that exactly one is expected below.
        ui.clear();
        ui.answerText(m_files + "/other/Mon1.csv");
        w.importMonitorSlot();
        QCOMPARE(ui.messageTexts(), QStringList{"File type error, need Component table file!"});
        QCOMPARE(m_chooser.asked, 0);
        QCOMPARE(monitorNames(w), QStringList{"Mon1"});
        // Still the 8 lines of the first import: the refused file did not overwrite the table.
        QVERIFY(table(w, WND_MONITOR, "Mon1")->imported.size() == 8);
    }

    // A file name that cannot name a table is refused before anything is made.
    void importBadName()
    {
        MainWindow &w = m_shell->window();
        // The file itself is a valid monitor table, so the blank in its name is the only reason
        // left for a refusal.
        const QString file = writeMonitorFile("a b");
        tvtest::ScriptedInteraction ui;
        ui.answerText(file);
        w.importMonitorSlot();
        QCOMPARE(ui.messageTexts(), QStringList{"\"a b\" cannot be the name of a monitor table."});
        QVERIFY(monitorNames(w).isEmpty());
    }

    // Each row gives the chooser's answer and what should be left afterwards. "cancel" uses the
    // same choice 0 as "copy and instead" but is not accepted, which shows that the choice counts
    // for nothing once the question is cancelled.
    void clash_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("copy and instead") << 0 << true << QStringList{"Mon1"} << true;
        QTest::newRow("copy and add") << 1 << true << QStringList{"Mon1", "Mon1(2)"} << false;
        QTest::newRow("skip") << 2 << true << QStringList{"Mon1"} << false;
        QTest::newRow("cancel") << 0 << false << QStringList{"Mon1"} << false;
    }
    void clash()
    {
        QFETCH(int, choice);
        QFETCH(bool, accepted);
        QFETCH(QStringList, names);
        QFETCH(bool, replaced);
        MainWindow &w = m_shell->window();
        importNew(writeMonitorFile("Mon1"));
        // Emptied after the first import, so lines found here later can only come from the second
        // one.
        table(w, WND_MONITOR, "Mon1")->imported.clear();
        QVERIFY(QDir().mkpath(m_files + "/other"));
        // Same base name in another folder: the clash is about the table name, not about the
        // file's path.
        const QString again = writeMonitorFile("other/Mon1");
        m_chooser.choiceValue = choice;
        m_chooser.accept = accepted;
        tvtest::ScriptedInteraction ui;
        ui.answerText(again);
        w.importMonitorSlot();
        QCOMPARE(m_chooser.asked, 1);
        // Both paths come without ".csv", the imported one first, then the one recorded for the
        // existing table.
        QCOMPARE(m_chooser.infos, QStringList{m_files + "/other/Mon1|" + m_files + "/Mon1|Mon1"});
        QCOMPARE(monitorNames(w), names);
        QCOMPARE(!table(w, WND_MONITOR, "Mon1")->imported.isEmpty(), replaced);
        if (choice == 1)
            QCOMPARE(table(w, WND_MONITOR, "Mon1(2)")->imported.size(), 8);
        // An import of a clashing name replaces the recorded path of that name.
        QStringList paths;
        project::instance()->monitorTablePaths(paths);
        // Skip and cancel leave the first path alone. Choice 0 puts the other folder's path in its
        // place; choice 1 keeps it and adds the new table name in the imported file's folder,
        // though the file there is still called Mon1.csv.
        QStringList expected{m_files + "/Mon1"};
        if (accepted && choice == 0)
            expected = QStringList{m_files + "/other/Mon1"};
        else if (accepted && choice == 1)
            expected << m_files + "/other/Mon1(2)";
        QCOMPARE(paths, expected);
    }

    // Three clashing files with the box checked in the first question: one question,
    // then "Import Finished!"; three new names: no question and no box.
    void importAll()
    {
        MainWindow &w = m_shell->window();
        const QStringList names = {"T1", "T2", "T3"};
        QStringList files;
        for (const QString &n : names)
            files << writeMonitorFile(n);
        tvtest::ScriptedInteraction ui;
        // The multiple import takes a list of files as its answer, unlike the single import, which
        // takes one text.
        ui.answerFiles(files);
        w.importAllMonitorSlot();
        QVERIFY(ui.messageTexts().isEmpty());
        QCOMPARE(m_chooser.asked, 0);
        QCOMPARE(monitorNames(w), names);

        // Set only for the second round. The same three files now clash with the tables of the
        // first round, and the one answer has to serve T1, T2 and T3.
        m_chooser.all = true;
        m_chooser.choiceValue = MonitorClashChooser::CopyAndAdd;
        ui.answerFiles(files);
        w.importAllMonitorSlot();
        QCOMPARE(m_chooser.asked, 1);
        QCOMPARE(ui.messageTexts(), QStringList{"Import Finished!"});
        // The copies follow the originals, in the order of the files, each with "(2)" added to its
        // name.
        QCOMPARE(monitorNames(w), QStringList({"T1", "T2", "T3", "T1(2)", "T2(2)", "T3(2)"}));
    }

    // Export of one table, of all tables, and the refusals.
    void exportMonitor()
    {
        MainWindow &w = m_shell->window();
        tvtest::ScriptedInteraction ui;
        w.exportAllMonitorSlot(2);
        // No folder answer has been queued: with no tables the command ends with this message
        // alone.
        QCOMPARE(ui.messageTexts(), QStringList{"Export Tables Empty!"});
        ui.clear();
        importNew(writeMonitorFile("Mon1"));
        importNew(writeMonitorFile("Mon2"));
        // The import above filled only imported; rows is what the export reads, so it has to be
        // set by hand.
        table(w, WND_MONITOR, "Mon1")->rows = kMonitorRows;
        table(w, WND_MONITOR, "Mon2")->rows = {{"D9", "HEX", "", "1"}};

        const QString one = m_files + "/out/one.csv";
        // The export does not make missing folders, as the last case of this test shows, so this
        // one is made beforehand.
        QVERIFY(QDir().mkpath(m_files + "/out"));
        ui.answerText(one);
        w.exportMonitorSlot("Mon1", 2);
        Rows read;
        QVERIFY(readCsvTable(one, read));
        // Skips the four header lines and takes the titles and both rows. The titles are not in
        // the window's rows, so the export has added them itself.
        QCOMPARE(read.mid(4, 3), Rows({tablecsv::monitorColumns() + QStringList{""},
                                       kMonitorRows.at(0) + QStringList{""},
                                       kMonitorRows.at(1) + QStringList{""}}));

        // Deliberately not created: the export of all tables makes its folder and refuses one that
        // is there.
        const QString folder = m_files + "/all";
        ui.answerText(folder);
        w.exportAllMonitorSlot(2);
        QCOMPARE(ui.messageTexts(), QStringList{"Export Multiple Monitor Tables Finished!"});
        QVERIFY(QFile::exists(folder + "/Mon1.csv") && QFile::exists(folder + "/Mon2.csv"));
        // The folder exists now: nothing is written into it again, and the user is told.
        QFile::remove(folder + "/Mon1.csv");
        ui.clear();
        ui.answerText(folder);
        w.exportAllMonitorSlot(2);
        QCOMPARE(ui.messageTexts(),
                 QStringList{folder + " exists already: the tables go into a new folder. "
                                      "Nothing was exported."});
        // Mon1.csv was removed above, so its absence proves that the second export wrote nothing,
        // which a file left from the first export could not show.
        QVERIFY(!QFile::exists(folder + "/Mon1.csv"));
        // Nor can it be made where its parent folder is missing.
        ui.clear();
        ui.answerText(m_files + "/none/all");
        w.exportAllMonitorSlot(2);
        QCOMPARE(ui.messageTexts(), QStringList{"The folder " + m_files +
                                                "/none/all could not be created. "
                                                "Nothing was exported."});
        // The missing parent must not be made either, or a refused export would leave an empty
        // folder behind.
        QVERIFY(!QFileInfo::exists(m_files + "/none"));

        // A file that cannot be written is reported.
        ui.clear();
        ui.answerText(m_files + "/no/such/dir/x.csv");
        w.exportMonitorSlot("Mon1", 2);
        QCOMPARE(ui.messageTexts().size(), 1);
        // Only the start is compared, since the reason that follows it comes from the system.
        QVERIFY(ui.messageTexts().at(0).startsWith("The file " + m_files +
                                                   "/no/such/dir/x.csv"
                                                   " could not be written."));
    }

    // Symbol tables by window title: export, import back, and a file of another kind.
    void symbols()
    {
        MainWindow &w = m_shell->window();
        TableWnd *t = table(w, WND_SYMBOL, "GlobalSymbol");
        QVERIFY(t);
        // Rows without titles. The comma in "start, now" checks the quoting in both directions,
        // and Lamp has an empty last cell.
        t->rows = {{"Start", "X0", "start, now"}, {"Lamp", "Y1", ""}};
        const QString file = m_files + "/SymbolTable.csv";
        tvtest::ScriptedInteraction ui;
        ui.answerText(file);
        w.exportSymbolSlot("GlobalSymbol");
        QCOMPARE(ui.shown().at(0).title, QString("Excel file"));
        ui.answerText(file);
        w.importSymbolSlot("GlobalSymbol");
        // 4 header lines, 1 of titles, 2 rows and the closing empty line.
        QCOMPARE(t->imported.size(), 8);
        // Index 5 is the first row after the titles at 4; the comma is back inside one cell, and
        // the last "" stems from the row's final ",".
        QCOMPARE(t->imported.at(5), QStringList({"Start", "X0", "start, now", ""}));
        ui.answerText(writeMonitorFile("Mon1"));
        // Emptied before the refused import, otherwise the 8 lines of the good one would hide
        // whether anything was delivered.
        t->imported.clear();
        w.importSymbolSlot("GlobalSymbol");
        QCOMPARE(ui.messageTexts(), QStringList{"File type error, need symbol table file!"});
        QVERIFY(t->imported.isEmpty());
    }

    // The data block: its rows out and back, the empty last line left out.
    void dataBlock()
    {
        MainWindow &w = m_shell->window();
        // Looked up by kind and title directly, because table() knows only symbol and monitor
        // windows.
        auto *t = dynamic_cast<TableWnd *>(w.middleWin()->findWnd(WND_DATA_BLOCK, "Data Block"));
        if (!t)
            QSKIP("the data block window is not opened by this project");
        t->rows = {{"D100", "DEC", "1", "5", "speed"}};
        const QString file = m_files + "/DataBlock.csv";
        tvtest::ScriptedInteraction ui;
        ui.answerText(file);
        w.exportDataBlockSlot();
        ui.answerText(file);
        w.importDataBlockSlot();
        // Four header lines, the titles and one row. The symbol and monitor imports hand on the
        // closing empty line as well, which would make 7 here.
        QCOMPARE(t->imported.size(), 6);
        QCOMPARE(t->imported.at(4), tablecsv::dataBlockColumns() + QStringList{""});
        QCOMPARE(t->imported.at(5), QStringList({"D100", "DEC", "1", "5", "speed", ""}));
    }

    // The tree's context menus reach the commands.
    void throughTreeMenus()
    {
        MainWindow &w = m_shell->window();
        ProjectTreeView *view = w.projectTreeDock()->getTreeView();
        ProjectTreeModel *model = view->getModel();
        TableWnd *t = table(w, WND_SYMBOL, "GlobalSymbol");
        QVERIFY(t);
        t->rows = {{"Start", "X0", ""}};
        const QModelIndex symbol = findItem(model, "GlobalSymbol");
        // Both indexes are taken before any command runs. A QModelIndex is not kept up to date
        // when the model changes, so after the import at the end they would have to be fetched
        // again.
        const QModelIndex monitors = model->indexFromItem(model->monitorTableNode());
        QVERIFY(symbol.isValid() && monitors.isValid());
        tvtest::ScriptedInteraction ui;
        ui.answerText(m_files + "/tree.csv");
        QVERIFY(runEntry(view, symbol, "Export"));
        Rows read;
        QVERIFY(readCsvTable(m_files + "/tree.csv", read));
        // value() gives an empty list when the file has too few lines, so a short file fails the
        // comparison instead of stopping the program.
        QCOMPARE(read.value(5), QStringList({"Start", "X0", "", ""}));
        QVERIFY(runEntry(view, monitors, "All Export"));
        QCOMPARE(ui.messageTexts(), QStringList{"Export Tables Empty!"});
        // The file is written while the answer is being queued; an empty path would result if that
        // write failed, and the name check below would then fail.
        ui.answerFiles({writeMonitorFile("FromTree")});
        QVERIFY(runEntry(view, monitors, "Multiple Import"));
        QCOMPARE(monitorNames(w), QStringList{"FromTree"});
    }

    // A disk that fills up while a table goes out from the tree: the user is told why,
    // and the file the export would have replaced keeps what it held.
    void exportOnAFullDiskKeepsTheOldFile()
    {
        MainWindow &w = m_shell->window();
        ProjectTreeView *view = w.projectTreeDock()->getTreeView();
        TableWnd *t = table(w, WND_SYMBOL, "GlobalSymbol");
        QVERIFY(t);
        // Each row takes at least 17 bytes ("S0,M0,a comment," and a line feed), so the table is
        // over 8500 bytes and cannot fit in either budget used below.
        for (int i = 0; i < 500; ++i)
            t->rows << QStringList{QString("S%1").arg(i), QString("M%1").arg(i), "a comment"};
        const QString file = m_files + "/SymbolTable.csv";
        {
            // The inner block closes the file, so the old text is on disk before the export
            // starts.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("old table") == 9);
        }
        const QModelIndex symbol = findItem(view->getModel(), "GlobalSymbol");
        QVERIFY(symbol.isValid());
        // With room for 0 bytes the very first write fails; with 100 the disk fills up partway
        // through the table, when some of the new text is already out.
        for (qint64 room : {qint64(0), qint64(100)}) {
            tvtest::ScriptedInteraction ui;
            ui.answerText(file);
            {
                // The budget ends with this block, so the reads and the comparisons after it run
                // without the limit.
                tvtest::WriteBudget budget(room);
                QVERIFY(runEntry(view, symbol, "Export"));
            }
            QCOMPARE(ui.messageTexts().size(), 1);
            const QString shown = ui.messageTexts().first();
            // The message has to carry the system's own text for a full disk, not just say that
            // the write failed.
            QVERIFY2(shown.startsWith("The file " + file + " could not be written.") &&
                         shown.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
                     qPrintable(shown));
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("old table"));
            // The old file is the only one listed, so the failed export has left no partly written
            // file beside it.
            QCOMPARE(QDir(m_files).entryList(QDir::Files), QStringList{"SymbolTable.csv"});
        }
    }

private:
    // Searches depth first, an item before its children and those before its next sibling, and
    // returns the first whose text matches exactly. An invalid parent means the top of the model,
    // and an invalid result means there is no such item.
    static QModelIndex findItem(QAbstractItemModel *m, const QString &text,
                                const QModelIndex &parent = QModelIndex())
    {
        for (int r = 0; r < m->rowCount(parent); ++r) {
            const QModelIndex i = m->index(r, 0, parent);
            if (i.data().toString() == text)
                return i;
            const QModelIndex inner = findItem(m, text, i);
            if (inner.isValid())
                return inner;
        }
        return {};
    }
    // Goes the way of a right click: build the menu for the item, prepare for the same item,
    // trigger the entry with that exact text. Returns false when the item has no menu or the menu
    // has no such entry, so a renamed entry fails the test.
    static bool runEntry(ProjectTreeView *view, const QModelIndex &index, const QString &entry)
    {
        // The menu is owned here and has to outlive the trigger, since its actions are used until
        // the function returns.
        std::unique_ptr<QMenu> menu(view->rightMenu()->buildMenu(index, nullptr));
        if (!menu)
            return false;
        view->rightMenu()->prepare(index);
        for (QAction *a : menu->actions())
            if (a->text() == entry)
                return tvtest::triggerAsUserIn(a, menu.get());
        return false;
    }

    // Writes kMonitorRows under the monitor titles; the four header lines are added by
    // writeCsvTable(). A subfolder in relative has to exist already. Returns the full path, or an
    // empty string when the write fails.
    QString writeMonitorFile(const QString &relative)
    {
        const QString path = m_files + "/" + relative + ".csv";
        // A copy, so that putting the titles in front leaves the shared rows as they are for other
        // tests.
        Rows rows = kMonitorRows;
        rows.prepend(tablecsv::monitorColumns());
        return writeCsvTable(tablecsv::kMonitorType, path, rows) ? path : QString();
    }
    // Setup step for files whose table does not exist yet. QVERIFY leaves only this helper when it
    // fails, so the calling test is marked as failed but goes on with its next line.
    void importNew(const QString &file)
    {
        tvtest::ScriptedInteraction ui;
        ui.answerText(file);
        m_shell->window().importMonitorSlot();
        QVERIFY(ui.messageTexts().isEmpty());
    }

    // Made in init() and dropped in cleanup(), so it is null between tests.
    std::unique_ptr<shelltest::Shell> m_shell;
    // A member rather than a local, because the window keeps a pointer to it for the whole test.
    Chooser m_chooser;
    QString m_files;
};

// The .moc file included after this line is needed because a class with Q_OBJECT is defined in a
// .cpp and not in a header.
TV_TEST_CLASS(TestTableCommands)
#include "tst_tablecommands.moc"
