// Nothing is lost through the File menu and the project tree: saves, exports and library
// copies on a disk that fills up keep the old file and say so; imports refuse names the
// project cannot keep and keep lines that do not convert; a project opened from its
// index keeps its files; a renamed program exports and saves under its new name.
#include "shellfixture.h"
#include "treefixture.h"

#include "actionfile.h"
#include "mainwindow.h"
#include "mdiwindowbase.h"
#include "menufile.h"
#include "middlewin.h"
#include "newfilenamedlg.h"
#include "outputdock.h"
#include "programwnd.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "tablecsv.h"

#include "globalstate.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "writebudget.h"
#include "useraction.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStandardItem>
#include <QTest>

#include <cerrno>
#include <functional>
#include <cstring>

namespace nl {

using shelltest::bytesOf;
using shelltest::putFile;

const QString kNoSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));

using shelltest::exchangeFile;

const QStringList kMain{"LD X0", "OUT Y0"};
const QStringList kSub1{"LD X1", "OUT Y1"};
const QStringList kSub2{"LD X2", "OUT Y2"};

} // namespace nl

class TestNothingLost : public QObject
{
    Q_OBJECT

    std::unique_ptr<shelltest::Shell> m_shell;
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;
    QString m_path;

    MainWindow &window() { return m_shell->window(); }
    ActionFile &file() { return *window().actionFile(); }
    MiddleWin &area() { return *window().middleWin(); }
    ProjectTreeView &tree() { return *window().projectTreeDock()->getTreeView(); }
    ProjectTreeModel &model() { return *qobject_cast<ProjectTreeModel *>(tree().model()); }
    QStringList output() { return window().outputDock()->messages(); }

    QModelIndex indexAt(const QStringList &path)
    {
        QStandardItem *item = shelltest::treeItem(window(), path);
        return item ? item->index() : QModelIndex();
    }
    QStringList programItems()
    {
        QStringList out;
        const QModelIndex block = indexAt({"Program Block"});
        for (int r = 0; r < model().rowCount(block); ++r)
            out << model().index(r, 0, block).data().toString();
        return out;
    }
    // A right click on the tree item with the entry chosen; the dialogs that follow are
    // answered by then (a file name, a name dialog), the boxes with buttons.
    void choose(const QStringList &path, const QString &entry,
                const QList<QMessageBox::StandardButton> &buttons = {},
                const std::function<void()> &then = {})
    {
        m_ui->answerMenu(entry);
        if (then)
            then();
        for (QMessageBox::StandardButton b : buttons)
            m_ui->answerButton(b);
        const QModelIndex index = indexAt(path);
        QVERIFY2(index.isValid(), qPrintable(path.join('/')));
        tree().scrollTo(index);
        tree().setCurrentIndex(index);
        emit tree().customContextMenuRequested(tree().visualRect(index).center());
    }
    void typeName(const QString &name)
    {
        m_ui->answerDialog([name](QDialog *d) {
            auto *dlg = qobject_cast<newFileNameDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->findChild<QLineEdit *>()->setText(name);
            dlg->accept();
            return dlg->result();
        });
    }
    // The program's lines as its export block holds them.
    QStringList programBody(const QString &name)
    {
        auto *ops = dynamic_cast<ProgramExchangeOps *>(area().findWnd(WND_PROGRAM, name));
        QStringList lines;
        if (!ops || !ops->exportProgram(lines))
            return {"<no program " + name + ">"};
        const int start = lines.indexOf("Network Stl Start");
        const int end = lines.indexOf("Program Stl End");
        QStringList body;
        for (const QString &l : lines.mid(start + 1, end - start - 1))
            if (!l.isEmpty() && !l.startsWith("//") && l != "FEND" && l != "END")
                body << l.simplified();
        return body;
    }
    QString exchangeName(const QString &name)
    {
        auto *ops = dynamic_cast<ProgramExchangeOps *>(area().findWnd(WND_PROGRAM, name));
        QStringList lines;
        if (!ops || !ops->exportProgram(lines))
            return QString();
        return lines.value(lines.indexOf("Program Title") + 1);
    }
    // The tree's Import on the program block with the file's content.
    void importFile(const QByteArray &content)
    {
        const QString path = m_shell->home().path("source/in.pgm");
        QVERIFY(nl::putFile(path, content));
        choose({"Program Block"}, "Import", {}, [&] { m_ui->answerText(path); });
    }
    bool save()
    {
        window().setProjectModified();
        if (!tvtest::triggerAsUserOrWarn(file().saveAction()))
            return false;
        return !file().saveAction()->isEnabled();
    }
    bool reopen(const QString &path)
    {
        if (!tvtest::triggerAsUserOrWarn(file().closeAction()))
            return false;
        if (project::instance())
            return false;
        m_ui->answerText(path);
        if (!tvtest::triggerAsUserOrWarn(file().openAction()))
            return false;
        return project::instance() != nullptr;
    }
    // The project with MAIN, SUB1 and SUB2, saved.
    void makeThreePrograms()
    {
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        importFile(nl::exchangeFile(
            "AllProgram", {{"MAIN", nl::kMain}, {"SUB1", nl::kSub1}, {"SUB2", nl::kSub2}}));
        QCOMPARE(output(), QStringList{"Import succeed ."});
        QVERIFY(save());
    }
    QStringList strayFiles(const QString &folder)
    {
        QStringList out;
        for (const QString &f : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            // The open project's lock stays beside its file.
            if (!f.endsWith(".tvp") && !f.endsWith(".tvm") && !f.endsWith(".pgm") &&
                !f.endsWith(".tvp.autosave") && !(f.startsWith('.') && f.endsWith(".tvp.lock")))
                out << f;
        return out;
    }

private slots:
    void initTestCase() { registerProgramWindow(); }
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_PROGRAM, {}); }
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Plant.tvp");
        QVERIFY(shelltest::makeProject(m_path));
        window().show();
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
    }
    void cleanup()
    {
        tv::setSafeWriteBudget(-1);
        m_ui.reset();
        m_shell.reset();
    }

    // ---- a disk that fills up

    // File > Save, Save As and the autosave with the disk full at several points of
    // the write: each says so (the autosave in the log) and leaves the file it would
    // replace as it was; with room again the project saves and reopens.
    void fullDiskSave_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<qint64>("shortBy");
        for (const char *command : {"save", "saveAs", "autosave"}) {
            QTest::addRow("%s, no room", command) << command << qint64(-1);
            QTest::addRow("%s, last byte", command) << command << qint64(1);
            QTest::addRow("%s, last 12 KB", command) << command << qint64(12 * 1024);
            QTest::addRow("%s, half", command) << command << qint64(-2);
        }
    }
    void fullDiskSave()
    {
        QFETCH(QString, command);
        QFETCH(qint64, shortBy);
        makeThreePrograms();
        const QString copy = m_shell->home().path("projects/Copy.tvp");
        QString target = m_path;
        auto run = [&] {
            if (command == "save") {
                TV_TRIGGER(file().saveAction());
            } else if (command == "saveAs") {
                m_ui->answerText(copy);
                TV_TRIGGER(file().saveAsAction());
            } else {
                QVERIFY(QMetaObject::invokeMethod(&window(), "autoSaveProjectSlot"));
            }
        };
        if (command == "saveAs") {
            target = copy;
            // Save As reopens the copy, whose programs are read only when needed: the
            // save measured starts from there too, as the one on the full disk does.
            window().setProjectModified();
            run();
            m_ui->clear();
        } else if (command == "autosave")
            target = m_shell->home().path("projects/Plant.tvp.autosave");

        window().setProjectModified();
        const qint64 used = tvtest::WriteBudget::usedBy(run);
        QVERIFY(used > 0);
        const QByteArray before = nl::bytesOf(target);
        QVERIFY(before.size() > 100);
        const QByteArray project = nl::bytesOf(m_path);
        m_ui->clear();

        window().setProjectModified();
        const qint64 room = shortBy == -1 ? 0 : shortBy == -2 ? used / 2 : used - shortBy;
        {
            tvtest::WriteBudget budget(room);
            run();
        }
        QCOMPARE(nl::bytesOf(target), before);
        QCOMPARE(nl::bytesOf(m_path), project);
        QCOMPARE(strayFiles(QFileInfo(target).absolutePath()), QStringList());
        if (command == "autosave") {
            QVERIFY(m_ui->shown().isEmpty());
        } else {
            const QStringList shown = m_ui->messageTexts();
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.first().contains("could not be saved") &&
                         shown.first().contains(nl::kNoSpace),
                     qPrintable(shown.first()));
            QVERIFY(file().saveAction()->isEnabled()); // still unsaved
            QVERIFY(project::instance());
        }

        // With room again the save goes through and the project reopens whole.
        m_ui->clear();
        window().setProjectModified();
        run();
        QVERIFY(m_ui->messageTexts().isEmpty());
        QVERIFY(nl::bytesOf(target) != QByteArray("<missing>"));
        if (command != "autosave") {
            QVERIFY(reopen(target));
            QCOMPARE(programItems(), (QStringList{"MAIN", "SUB1", "SUB2"}));
            QCOMPARE(programBody("SUB2"), nl::kSub2);
        }
    }

    // The program export and the program library copies on a full disk.
    void fullDiskExports_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::newRow("no room") << qint64(0);
        QTest::newRow("a few bytes") << qint64(10);
    }
    void fullDiskExports()
    {
        QFETCH(qint64, room);
        makeThreePrograms();
        const QByteArray old(102404, 'o');

        // Export of all programs from the tree.
        const QString exported = m_shell->home().path("source/all.pgm");
        QVERIFY(nl::putFile(exported, old));
        {
            tvtest::WriteBudget budget(room);
            choose({"Program Block"}, "Export", {}, [&] { m_ui->answerText(exported); });
        }
        QCOMPARE(output().last(), QString("Export failed ."));
        QCOMPARE(nl::bytesOf(exported), old);

        // File > Export from program library, then Import to program library.
        const QString lib = programLibraryPath();
        QVERIFY(nl::putFile(lib + "/LIB_PUMP.plb", QByteArray(102404, 'n')));
        const QString outFolder = m_shell->home().path("exported");
        QVERIFY(nl::putFile(outFolder + "/LIB_PUMP.plb", old));
        m_ui->clear();
        {
            tvtest::WriteBudget budget(room);
            m_ui->answerText(outFolder);
            m_ui->answerFiles({lib + "/LIB_PUMP.plb"});
            TV_TRIGGER(file().exportFromProgLibAction());
        }
        QCOMPARE(nl::bytesOf(outFolder + "/LIB_PUMP.plb"), old);
        QCOMPARE(m_ui->messageTexts().size(), 1);
        QVERIFY2(m_ui->messageTexts().first().contains("could not be copied") &&
                     m_ui->messageTexts().first().contains(nl::kNoSpace),
                 qPrintable(m_ui->messageTexts().first()));

        const QString incoming = m_shell->home().path("incoming/LIB_PUMP.plb");
        QVERIFY(nl::putFile(incoming, QByteArray(102404, 'i')));
        const QByteArray inLibrary = nl::bytesOf(lib + "/LIB_PUMP.plb");
        m_ui->clear();
        {
            tvtest::WriteBudget budget(room);
            m_ui->answerFiles({incoming});
            m_ui->answerButton(QMessageBox::Yes); // replace the entry
            TV_TRIGGER(file().importToProgLibAction());
        }
        QCOMPARE(nl::bytesOf(lib + "/LIB_PUMP.plb"), inLibrary);
        QVERIFY(m_ui->messageTexts().last().contains(nl::kNoSpace));
        QCOMPARE(QDir(lib).entryList(QDir::Files | QDir::Hidden), QStringList{"LIB_PUMP.plb"});
    }

    // The CSV writer of the tables on a full disk.
    void fullDiskCsv()
    {
        const QString path = m_shell->home().path("tables/sym.csv");
        QVERIFY(nl::putFile(path, "old table"));
        QList<QStringList> rows;
        for (int i = 0; i < 2000; ++i)
            rows << QStringList{QString("X%1").arg(i), "a comment"};
        QString error;
        {
            tvtest::WriteBudget budget(1000);
            QVERIFY(!writeCsvTable(tablecsv::kSymbolType, path, rows, &error));
        }
        QCOMPARE(error, nl::kNoSpace);
        QCOMPARE(nl::bytesOf(path), QByteArray("old table"));
    }

    // ---- imports

    // A line that does not convert to ladder keeps its program as an instruction list
    // and says so; nothing of the file or the other programs is lost.
    void importKeepsALineThatDoesNotConvert()
    {
        makeThreePrograms();
        const QStringList bad{"LD X1", "OUTT Y4", "OUT Y1"};
        importFile(nl::exchangeFile("AllProgram",
                                    {{"MAIN", nl::kMain}, {"SUB1", bad}, {"SUB2", nl::kSub2}}));
        const QStringList lines = output();
        QCOMPARE(lines.value(0), QString("Import succeed ."));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(1).startsWith("The program SUB1 was kept as instruction list:") &&
                     lines.at(1).contains("OUTT"),
                 qPrintable(lines.at(1)));
        auto *sub1 = dynamic_cast<ProgramWndOps *>(area().findWnd(WND_PROGRAM, "SUB1"));
        QVERIFY(sub1);
        QCOMPARE(sub1->codeMode(), 1);
        QCOMPARE(programBody("SUB1"), bad);
        QCOMPARE(programBody("MAIN"), nl::kMain);
        QCOMPARE(programBody("SUB2"), nl::kSub2);
        QVERIFY(save());
        QVERIFY(reopen(m_path));
        QCOMPARE(programBody("SUB1"), bad);
        QCOMPARE(programBody("MAIN"), nl::kMain);
        QCOMPARE(programBody("SUB2"), nl::kSub2);
    }

    // Names the project cannot keep refuse the whole file before anything changes.
    void importRefusesNamesTheProjectCannotKeep_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("message");
        const QString unusable = "The program name \"%1\" cannot be used .";
        // A leading dot is a name like any other (the save keeps it): not refused here.
        for (const char *name : {"F####FunctionBlock###", "P###EXT_1###", "TAB\tNAME", "BELL\aNAME",
                                 "LOCK$$$1", "INT_X", "INT_5(I5)"})
            QTest::addRow("%s", QByteArray(name).replace('\t', "\\t").replace('\a', "\\a").data())
                << "SignalProgram" << QStringList{name} << unusable.arg(name);
        QTest::newRow("twice") << "AllProgram" << QStringList{"MAIN", "SUB9", "SUB9"}
                               << "The program \"SUB9\" appears twice .";
        QTest::newRow("twice as bare and full interrupt name")
            << "AllProgram" << QStringList{"MAIN", "INT_5", "INT_5(I005)"}
            << "The program \"INT_5(I005)\" appears twice .";
    }
    void importRefusesNamesTheProjectCannotKeep()
    {
        QFETCH(QString, header);
        QFETCH(QStringList, names);
        QFETCH(QString, message);
        makeThreePrograms();
        const QByteArray container = nl::bytesOf(m_path);
        QList<QPair<QString, QStringList>> programs;
        for (const QString &n : names)
            programs << qMakePair(n, QStringList{"LD X7", "OUT Y7"});
        importFile(nl::exchangeFile(header, programs));
        QCOMPARE(output(), (QStringList{"Import failed .", message}));
        QCOMPARE(programItems(), (QStringList{"MAIN", "SUB1", "SUB2"}));
        QCOMPARE(programBody("MAIN"), nl::kMain);
        QCOMPARE(programBody("SUB1"), nl::kSub1);
        QVERIFY(!file().saveAction()->isEnabled());
        QCOMPARE(nl::bytesOf(m_path), container);
    }

    // A bare interrupt name of an AllProgram file becomes the name the tree shows, so
    // the program saves and comes back.
    void importedBareInterruptNameSaves()
    {
        makeThreePrograms();
        importFile(nl::exchangeFile("AllProgram", {{"MAIN", nl::kMain}, {"INT_5", nl::kSub2}}));
        QCOMPARE(output(), QStringList{"Import succeed ."});
        QCOMPARE(programItems(), (QStringList{"MAIN", "INT_5(I005)"}));
        QVERIFY(area().findWnd(WND_PROGRAM, "INT_5(I005)"));
        QVERIFY(save());
        QVERIFY(m_ui->messageTexts().isEmpty());
        QVERIFY(reopen(m_path));
        QCOMPARE(programItems(), (QStringList{"MAIN", "INT_5(I005)"}));
        QCOMPARE(programBody("INT_5(I005)"), nl::kSub2);
    }

    // ---- renaming and removing

    // A project opened from its index: rename SUB1, remove SUB2, close with Yes. The
    // index beside them still names both, so their files stay and it reopens whole.
    void indexProjectSavedKeepsTheFilesItsIndexNames()
    {
        makeThreePrograms();
        const QString folder = m_shell->home().path("projects/Index");
        QVERIFY(QDir().mkpath(folder));
        for (const shelltest::Member &m : shelltest::members(m_path)) {
            if (m.name.endsWith(".7z"))
                continue;
            const QString name = m.name.endsWith(".tvm") ? QString("Plant.tvm") : m.name;
            QVERIFY(nl::putFile(folder + "/" + name, m.data));
        }
        const QByteArray sub1 = nl::bytesOf(folder + "/SUB1.pgm");
        const QByteArray sub2 = nl::bytesOf(folder + "/SUB2.pgm");
        QVERIFY(sub1 != QByteArray("<missing>") && sub2 != QByteArray("<missing>"));
        QVERIFY(reopen(folder + "/Plant.tvm"));
        QCOMPARE(programBody("SUB1"), nl::kSub1);

        choose({"Program Block", "SUB1"}, "Rename", {}, [&] { typeName("MIXER"); });
        choose({"Program Block", "SUB2"}, "Remove", {QMessageBox::Yes});
        QCOMPARE(programItems(), (QStringList{"MAIN", "MIXER"}));
        m_ui->answerButton(QMessageBox::Yes); // save before closing
        TV_TRIGGER(file().closeAction());
        QVERIFY(!project::instance());
        QCOMPARE(nl::bytesOf(folder + "/SUB1.pgm"), sub1);
        QCOMPARE(nl::bytesOf(folder + "/SUB2.pgm"), sub2);

        // The index's project as it was, and the container the save wrote beside it.
        m_ui->answerText(folder + "/Plant.tvm");
        TV_TRIGGER(file().openAction());
        QVERIFY(project::instance());
        QCOMPARE(programItems(), (QStringList{"MAIN", "SUB1", "SUB2"}));
        QCOMPARE(programBody("SUB1"), nl::kSub1);
        QCOMPARE(programBody("SUB2"), nl::kSub2);
        QVERIFY(reopen(folder + "/Plant.tvp"));
        QCOMPARE(programItems(), (QStringList{"MAIN", "MIXER"}));
        QCOMPARE(programBody("MIXER"), nl::kSub1);
    }

    // A renamed program exports and saves under its new name, in ladder and in list.
    void renamedProgramExportsAndSavesItsNewName_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("ladder") << 0;
        QTest::newRow("instruction list") << 1;
    }
    void renamedProgramExportsAndSavesItsNewName()
    {
        QFETCH(int, mode);
        makeThreePrograms();
        auto *sub1 = dynamic_cast<programWnd *>(area().findWnd(WND_PROGRAM, "SUB1"));
        QVERIFY(sub1);
        if (mode == 1)
            QVERIFY(sub1->switchCodeMode(1));
        choose({"Program Block", "SUB1"}, "Rename", {}, [&] { typeName("MIXER"); });
        QCOMPARE(programItems(), (QStringList{"MAIN", "MIXER", "SUB2"}));
        QCOMPARE(exchangeName("MIXER"), QString("MIXER"));

        const QString path = m_shell->home().path("source/mixer.pgm");
        choose({"Program Block", "MIXER"}, "Export", {}, [&] { m_ui->answerText(path); });
        QCOMPARE(output().last(), QString("Export succeed ."));
        QStringList lines = QString::fromLatin1(nl::bytesOf(path)).split('\n');
        QCOMPARE(lines.value(0), QString("SignalProgram"));
        QCOMPARE(lines.value(2), QString("MIXER"));

        QVERIFY(save());
        QVERIFY(reopen(m_path));
        QCOMPARE(programItems(), (QStringList{"MAIN", "MIXER", "SUB2"}));
        QCOMPARE(programBody("MIXER"), nl::kSub1);
    }
};

TV_TEST_CLASS(TestNothingLost)
#include "tst_nothinglost.moc"
