// File > Add to, Import to and Export from program library, every dialog answered
// through the interaction seam.
#include "shellfixture.h"

#include "actionfile.h"
#include "addtoprolibdlg.h"
#include "mainwindow.h"
#include "menufile.h"
#include "middlewin.h"
#include "programwnd.h"

#include "globalstate.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

namespace {

// A file that can't be opened reads as empty, so a comparison with non-empty content also proves
// that the file exists.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data)
{
    // Creates the missing parent folders, so tests can write into the library or a source folder
    // without preparing it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The dialog gets the name and its Confirm is pressed.
std::function<int(QDialog *)> enterName(const QString &name)
{
    // The name is captured by value because the callback runs later, after enterName has returned.
    return [name](QDialog *d) {
        auto *dlg = qobject_cast<addToProLibDlg *>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        dlg->nameEdit()->setText(name);
        dlg->accept();
        // When accept refuses the name, the dialog's result is still Rejected, and that is what
        // gets passed on.
        return dlg->result();
    };
}

// Compared character for character, including the blanks before the line breaks. The import test
// appends its own sentence to this text.
const QString kFull = "Program library is full. \nFor RZC7, max count is 64. \nFor RZC9, max "
                      "count is 128.";

} // namespace

// Each test starts from a new shell and project, then plants files straight into the library
// folder to set up the case. The menu action is triggered with its answers already queued, and
// both the messages shown and the files on disk are checked.
class TestProgLib : public QObject
{
    Q_OBJECT
private slots:
    // The factory must be in place before a test calls open, which waits for a program window to
    // appear. It is set once for the whole class, and the empty factory in cleanupTestCase takes
    // it away again.
    void initTestCase() { registerProgramWindow(); }
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_PROGRAM, {}); }
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        const QString path = m_shell->home().path("projects/Plant.tvp");
        QVERIFY(shelltest::makeProject(path));
        // Asked for only after the shell has been set up with its home folder.
        m_lib = programLibraryPath();
    }
    void cleanup() { m_shell.reset(); }

    // The entries sit in the File menu and follow the shown project.
    void menuEntries()
    {
        ActionFile *f = m_shell->window().actionFile();
        const QList<QAction *> actions = m_shell->window().menuFile()->menu()->actions();
        QStringList texts;
        for (QAction *a : actions)
            texts << a->text();
        // indexOf gives -1 for a missing entry, so the check below fails before mid is used with a
        // bad start.
        const int at = texts.indexOf("PLC Type Modify");
        QVERIFY(at > 0);
        // The empty strings are separators, so this fixes the grouping of the entries as well as
        // their order.
        QCOMPARE(
            texts.mid(at, 7),
            QStringList({"PLC Type Modify", "Project Type Modify", "", "Add to program library",
                         "Import to program library", "Export from program library", ""}));
        QCOMPARE(texts.last(), QString("Exit(&Q)"));
        // Checked before, during and after an open project: the entries are disabled, enabled and
        // disabled again.
        QVERIFY(!f->addToProgLibAction()->isEnabled() && !f->plcTypeModifyAction()->isEnabled());
        open();
        QVERIFY(f->addToProgLibAction()->isEnabled() && f->importToProgLibAction()->isEnabled() &&
                f->exportFromProgLibAction()->isEnabled() && f->plcTypeModifyAction()->isEnabled());
        TV_TRIGGER(f->closeAction());
        QVERIFY(!f->addToProgLibAction()->isEnabled() && !f->plcTypeModifyAction()->isEnabled());
    }

    // Entry names: the prefix is added unless present, then all is upper case; an
    // existing file stops before anything is compiled.
    void addNames_data()
    {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("file");
        QTest::newRow("abc") << "abc"
                             << "LIB_ABC.plb";
        QTest::newRow("LIB_abc") << "LIB_abc"
                                 << "LIB_ABC.plb";
        // The test for the prefix is case-sensitive: Lib_ doesn't count as LIB_, so the name
        // becomes LIB_Lib_abc and then, in upper case, LIB_LIB_ABC.
        QTest::newRow("Lib_abc") << "Lib_abc"
                                 << "LIB_LIB_ABC.plb";
    }
    void addNames()
    {
        QFETCH(QString, entered);
        QFETCH(QString, file);
        open();
        // Planting a file under the expected name makes the refusal quote the name the program
        // built, so the naming rule can be checked without compiling.
        writeFile(m_lib + "/" + file, "old");
        tvtest::ScriptedInteraction ui;
        ui.answerDialog(enterName(entered));
        TV_TRIGGER(m_shell->window().actionFile()->addToProgLibAction());
        QCOMPARE(ui.messageTexts(), QStringList{"\"" + file + "\"\nFile already exist"});
        QCOMPARE(ui.shown().at(0).title, QString("Add to program library"));
        QCOMPARE(readAll(m_lib + "/" + file), QByteArray("old"));
    }

    // The blocks build on one another and their order matters. The library filled in the third
    // block stays full and the windows closed in the fourth stay closed, so the later refusals
    // also show which check comes first.
    void addAndRefusals()
    {
        open();
        ActionFile *f = m_shell->window().actionFile();
        {
            // A new name: the program is compiled into the entry and the library lists it.
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(enterName("motor"));
            TV_TRIGGER(f->addToProgLibAction());
            QVERIFY(ui.messageTexts().isEmpty());
            // The size of a missing file is 0, so this checks both that the entry exists and that
            // something was written to it.
            QVERIFY(QFileInfo(m_lib + "/LIB_MOTOR.plb").size() > 0);
            QStringList names;
            getProgramLibraryNames(names);
            QCOMPARE(names, QStringList{"LIB_MOTOR"});
        }
        {
            // The dialog refuses an empty name and stays open.
            tvtest::ScriptedInteraction ui;
            // Built directly and not through the menu, so accept can be called on an untouched
            // name field and the dialog examined afterwards.
            addToProLibDlg dlg("Add to program library");
            dlg.accept();
            QCOMPARE(ui.messageTexts(), QStringList{"The input file name is empty"});
            QCOMPARE(dlg.result(), int(QDialog::Rejected));
        }
        {
            // A full library: nothing is asked.
            for (int i = 0; i < 128; ++i)
                writeFile(QString("%1/LIB_E%2.plb").arg(m_lib).arg(i), "x");
            // With LIB_MOTOR from the first block there are now 129 entries, over either limit. No
            // answer is queued, and the single item shown is the message, so the name dialog never
            // opened.
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(f->addToProgLibAction());
            QCOMPARE(ui.messageTexts(), QStringList{kFull});
            QCOMPARE(ui.shown().size(), 1);
        }
        {
            // No active window.
            MiddleWin *area = m_shell->window().middleWin();
            area->closeAllSubWindows();
            // Closing may finish only once events have been processed, hence the wait.
            TV_TRY_VERIFY(!area->currentSubWindow());
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(f->addToProgLibAction());
            // The library is still full here, so the check for an active window comes before the
            // count.
            QCOMPARE(ui.messageTexts(), QStringList{"No acitive program table"});
        }
        {
            // An SFC project refuses before anything else.
            project::instance()->setCodeMode(2);
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(f->addToProgLibAction());
            QCOMPARE(ui.messageTexts(),
                     QStringList{"SFC project does not support program library."});
        }
    }

    // x.plb is stored as LIB_x.plb, LIB_y.plb keeps its name; an existing entry is
    // replaced on Yes and kept on No.
    void importFiles()
    {
        open();
        const QString src = m_shell->home().path("outside");
        writeFile(src + "/x.plb", "new x");
        writeFile(src + "/LIB_y.plb", "new y");
        writeFile(src + "/z.plb", "new z");
        writeFile(m_lib + "/LIB_y.plb", "old y");
        writeFile(m_lib + "/LIB_z.plb", "old z");
        tvtest::ScriptedInteraction ui;
        // x meets no existing entry and raises no question, so Yes goes to LIB_y and No to LIB_z,
        // in the order the files are given.
        ui.answerFiles({src + "/x.plb", src + "/LIB_y.plb", src + "/z.plb"});
        ui.answerButton(QMessageBox::Yes);
        ui.answerButton(QMessageBox::No);
        TV_TRIGGER(m_shell->window().actionFile()->importToProgLibAction());
        QCOMPARE(ui.shown().at(0).call, QString("openMany"));
        QCOMPARE(ui.messageTexts(),
                 QStringList({"\"LIB_y.plb\"\nDo you replace the original file ?",
                              "\"LIB_z.plb\"\nDo you replace the original file ?"}));
        QCOMPARE(ui.shown().at(1).title, QString("File already exists"));
        // Import adds the prefix but keeps the case of the name, unlike adding a program, which
        // turns it to upper case.
        QCOMPARE(readAll(m_lib + "/LIB_x.plb"), QByteArray("new x"));
        QCOMPARE(readAll(m_lib + "/LIB_y.plb"), QByteArray("new y"));
        QCOMPARE(readAll(m_lib + "/LIB_z.plb"), QByteArray("old z"));
        QStringList names;
        getProgramLibraryNames(names);
        QCOMPARE(names, QStringList({"LIB_x", "LIB_y", "LIB_z"}));
    }

    // A file of the library itself, answered Yes, is left as it is.
    void importSameFile()
    {
        // Source and target are the same file here. A replace that removed the target first would
        // destroy the only copy, so the content has to survive a Yes.
        open();
        writeFile(m_lib + "/LIB_k.plb", "keep");
        tvtest::ScriptedInteraction ui;
        ui.answerFiles({m_lib + "/LIB_k.plb"});
        ui.answerButton(QMessageBox::Yes);
        TV_TRIGGER(m_shell->window().actionFile()->importToProgLibAction());
        QCOMPARE(ui.messageTexts().size(), 1);
        QCOMPARE(readAll(m_lib + "/LIB_k.plb"), QByteArray("keep"));
    }

    void importLimit_data()
    {
        QTest::addColumn<int>("present");
        QTest::addColumn<bool>("copied");
        // The limit counts the entries present plus those chosen: 127 + 1 = 128 still fits, while
        // 128 + 1 = 129 is refused.
        QTest::newRow("127 + 1") << 127 << true;
        QTest::newRow("128 + 1") << 128 << false;
    }
    void importLimit()
    {
        QFETCH(int, present);
        QFETCH(bool, copied);
        open();
        for (int i = 0; i < present; ++i)
            writeFile(QString("%1/LIB_E%2.plb").arg(m_lib).arg(i), "x");
        const QString src = m_shell->home().path("outside/one.plb");
        writeFile(src, "one");
        tvtest::ScriptedInteraction ui;
        ui.answerFiles({src});
        TV_TRIGGER(m_shell->window().actionFile()->importToProgLibAction());
        QCOMPARE(QFile::exists(m_lib + "/LIB_one.plb"), copied);
        // A refused import shows the usual message with advice added, and a permitted one shows
        // nothing.
        QCOMPARE(ui.messageTexts(),
                 copied ? QStringList()
                        : QStringList{kFull + " \nPlease import less program library"});
    }

    // Entries go to the chosen folder, an existing copy is replaced without asking, a
    // failed copy is reported.
    void exportEntries()
    {
        open();
        writeFile(m_lib + "/LIB_A.plb", "a");
        writeFile(m_lib + "/LIB_B.plb", "b");
        const QString out = m_shell->home().path("export");
        // An older copy in the target folder, which the export must overwrite without a question.
        writeFile(out + "/LIB_B.plb", "stale");
        {
            tvtest::ScriptedInteraction ui;
            // The folder is asked for first and the entries second; the second prompt repeats the
            // chosen folder.
            ui.answerText(out);
            ui.answerFiles({m_lib + "/LIB_A.plb", m_lib + "/LIB_B.plb"});
            TV_TRIGGER(m_shell->window().actionFile()->exportFromProgLibAction());
            QCOMPARE(ui.shown().at(0).call, QString("directory"));
            QCOMPARE(ui.shown().at(1).text, "Export files from program library to " + out);
            QVERIFY(ui.messageTexts().isEmpty());
            QCOMPARE(readAll(out + "/LIB_A.plb"), QByteArray("a"));
            QCOMPARE(readAll(out + "/LIB_B.plb"), QByteArray("b"));
        }
        {
            tvtest::ScriptedInteraction ui;
            // This folder is never created, so the copy has to fail.
            ui.answerText(m_shell->home().path("no/such/folder"));
            ui.answerFiles({m_lib + "/LIB_A.plb"});
            TV_TRIGGER(m_shell->window().actionFile()->exportFromProgLibAction());
            QCOMPARE(ui.messageTexts().size(), 1);
            // Only the opening words are compared, as the rest of the message depends on the
            // files.
            QVERIFY(ui.messageTexts().at(0).startsWith("These files could not be copied:"));
        }
    }

private:
    // Opens the fixture with its program MAIN as the current window.
    void open()
    {
        // A failed check here returns from open only, and the calling test goes on.
        QVERIFY(m_shell->openThroughFileMenu(m_shell->home().path("projects/Plant.tvp")));
        MainWindow &w = m_shell->window();
        w.middleWin()->showMiddleContentByType("MAIN", 0);
        // Adding to the library works on the active program window, so the test must not continue
        // until there is one.
        TV_TRY_VERIFY(w.middleWin()->currentSubWindow());
    }

    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_lib;
};

TV_TEST_CLASS(TestProgLib)
#include "tst_proglib.moc"
