// One project file, one owner: a second running program is told at once that the file
// is open in the first; a file another writer replaced while this window opened or saved
// it is never replaced unseen; the autosave copy never takes a file that is the user's;
// and every command that saves asks before replacing a file changed on disk.
#include "keepfixture.h"

#include "actionfile.h"
#include "actionplc.h"
#include "mainwindow.h"
#include "menufile.h"
#include "middlewin.h"
#include "newprojectdlg.h"
#include "outputdock.h"
#include "programwnd.h"

#include "commonfunctions.h"
#include "lastsessionsettings.h"
#include "project.h"
#include "sevenzip.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "theapp.h"
#include "useraction.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

using keeptest::bytesOf;
using keeptest::putFile;

namespace {

const QString kChanged = QStringLiteral(" was changed on disk since this project was opened");
const QStringList kOwnMain{"LD X0", "OUT Y0"};
const QStringList kOwnSub1{"LD X1", "OUT Y1"};
const QStringList kOwnSub2{"LD X2", "OUT Y2"};
const QStringList kOwnTyped{"LD X5", "OUT Y5"};

// The program again, in a process of its own, with the project named on its command line:
// it keeps the project open until a line comes on stdin.
class SecondProgram
{
public:
    // tmp: a temporary folder of its own (TMPDIR), as a program started from another
    // shell or by a desktop's launcher may have.
    explicit SecondProgram(const QString &project, const QString &tmp = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TOLVEX_PROBE_HOLD"), QStringLiteral("1"));
        if (!tmp.isEmpty())
            env.insert(QStringLiteral("TMPDIR"), tmp);
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(QDir::tempPath());
        m_process.start(QStringLiteral(TOLVEX_STARTUP_PROBE), {project});
    }
    ~SecondProgram()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        quit();
        if (!m_process.waitForFinished(tvtest::scaledMs(30000))) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // Everything it printed so far.
    QString output()
    {
        m_output += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        return m_output;
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    bool holding() { return output().contains(QStringLiteral("\nholding yes")); }
    bool ended() { return m_process.state() == QProcess::NotRunning; }
    // Has it close the project and leave.
    void quit() { m_process.closeWriteChannel(); }

private:
    QProcess m_process;
    QString m_output;
};

} // namespace

class TestOneOwner : public QObject
{
    Q_OBJECT

    std::unique_ptr<keeptest::Fixture> m_fx;

    keeptest::Fixture &fx() { return *m_fx; }

    // Another project's bytes, as another program would save them over the file. Made
    // through the project model, which leaves no project open.
    QByteArray theirs()
    {
        const QString other = fx().shell().home().path("other/Plant.tvp");
        if (!QFileInfo::exists(other) &&
            !shelltest::makeProject(other, QString(), "0", {"MAIN", "SUB9"}))
            return QByteArray();
        return bytesOf(other);
    }
    // Replaces the project file as a save of another program does: a new file renamed
    // over it.
    bool writeTheirs(const QString &path)
    {
        const QByteArray bytes = theirs();
        return !bytes.isEmpty() && putFile(path + ".other", bytes) &&
               ::rename(QFile::encodeName(path + ".other").constData(),
                        QFile::encodeName(path).constData()) == 0;
    }

    // The fixture's project with three programs, open and saved.
    void makeProject()
    {
        QVERIFY(shelltest::makeProject(fx().path()));
        QVERIFY(fx().shell().openThroughFileMenu(fx().path()));
        fx().importPrograms(keeptest::exchangeFile(
            "AllProgram", {{"MAIN", kOwnMain}, {"SUB1", kOwnSub1}, {"SUB2", kOwnSub2}}));
        QCOMPARE(fx().output(), QStringList{"Import succeed ."});
        QVERIFY(fx().save());
        fx().ui().clear();
    }

private slots:
    void initTestCase() { registerProgramWindow(); }
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_PROGRAM, {}); }
    void init()
    {
        m_fx = std::make_unique<keeptest::Fixture>();
        fx().window().show();
    }
    void cleanup()
    {
        compiled::SevenZip::setProgramOverride(QString());
        MainWindow::setAutoSaveInterval(300000);
        m_fx.reset();
    }

    // The project file changed on disk after it was opened (another window saved it): Save
    // asks first. Yes writes over it, No saves under another name and leaves it, Cancel
    // writes nothing. A file unchanged since the last save is saved without a question.
    // The same when the save comes from closing the project, opening another or making a
    // new one, opening a recent one or closing the main window: a save under another name
    // replaces the project, and what follows (the closing) is done on the project open
    // then, the copy.
    void fileChangedOnDiskAsksBeforeSave_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("how");
        QTest::newRow("replace") << int(QMessageBox::Yes) << "save";
        QTest::newRow("save as") << int(QMessageBox::No) << "save";
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << "save";
        QTest::newRow("cancel while closing") << int(QMessageBox::Cancel) << "close";
        QTest::newRow("save as while closing") << int(QMessageBox::No) << "close";
        QTest::newRow("save as while opening another") << int(QMessageBox::No) << "open";
        QTest::newRow("save as while making a new one") << int(QMessageBox::No) << "new";
        QTest::newRow("save as while opening a recent one") << int(QMessageBox::No) << "recent";
        QTest::newRow("save as while closing the main window") << int(QMessageBox::No) << "exit";
    }
    void fileChangedOnDiskAsksBeforeSave()
    {
        QFETCH(int, answer);
        QFETCH(QString, how);
        makeProject();
        // What another window saves over the file: the project with SUB1 changed, made
        // here in a copy.
        const QString other = fx().shell().home().path("other/Plant.tvp");
        QVERIFY(QDir().mkpath(QFileInfo(other).absolutePath()));
        QVERIFY(QFile::copy(fx().path(), other));
        QVERIFY(fx().reopen(other));
        fx().importPrograms(keeptest::exchangeFile(
            "AllProgram", {{"MAIN", kOwnMain}, {"SUB1", kOwnTyped}, {"SUB2", kOwnSub2}}));
        QVERIFY(fx().save());
        QVERIFY(fx().reopen(fx().path()));
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        // The other window saves while this one has the project open.
        QVERIFY(QFile::remove(fx().path()) && QFile::copy(other, fx().path()));
        const QByteArray theirs = bytesOf(fx().path());

        const QString copy = fx().shell().home().path("projects/Mine.tvp");
        const QString fresh = fx().shell().home().path("projects/Fresh.tvp");
        const bool closing = how != "save";
        if (how == "open")
            fx().ui().answerText(other); // the project to open instead
        if (how == "recent") {
            theApp::lastSessionSettings()->addRecentFile(other);
            fx().file().updateRecentActions();
            QCOMPARE(fx().file().recentAction(0)->text(), other);
        }
        if (how == "new")
            fx().ui().answerDialog([&](QDialog *d) {
                auto *dlg = qobject_cast<newProjectDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                // Filled in and confirmed as the user does, while it is shown.
                QTimer::singleShot(0, dlg, [&, dlg] {
                    const bool chosen = dlg->selectPlcType("RZ series", "RZ30");
                    dlg->setProjectName("Fresh");
                    dlg->setSaveFolder(QFileInfo(fresh).absolutePath());
                    if (chosen)
                        dlg->accept();
                    else
                        dlg->reject();
                });
                return dlg->exec();
            });
        if (closing)
            fx().ui().answerButton(QMessageBox::Yes); // save before closing
        fx().ui().answerButton(QMessageBox::StandardButton(answer));
        if (answer == QMessageBox::No)
            fx().ui().answerText(copy);
        // In the program other work takes the memory of a project object once it is
        // freed; here a block of its size does, so that the object made next lies
        // elsewhere, as it does for the user, and nothing reaches the freed one unseen.
        std::vector<std::unique_ptr<char[]>> taken;
        const QMetaObject::Connection taking =
            connect(&fx().file(), &ActionFile::closeProject, this, [&taken] {
                if (!project::instance())
                    taken.emplace_back(new char[sizeof(project)]());
            });
        fx().window().setProjectModified();
        QAction *command = how == "close"    ? fx().file().closeAction()
                           : how == "open"   ? fx().file().openAction()
                           : how == "new"    ? fx().file().newAction()
                           : how == "recent" ? fx().file().recentAction(0)
                           : how == "exit"   ? fx().file().exitAction()
                                             : fx().file().saveAction();
        TV_TRIGGER(command);
        disconnect(taking);
        if (how == "exit") {
            QVERIFY(!fx().window().isVisible());
            fx().window().show();
        }
        const QStringList shown = fx().ui().messageTexts();
        QCOMPARE(shown.size(), closing ? 2 : 1);
        QVERIFY2(shown.last().startsWith("The project file " + fx().path() +
                                         " was changed on disk since this project was opened"),
                 qPrintable(shown.last()));
        QCOMPARE(fx().ui().pendingAnswers(), 0);
        if (answer == QMessageBox::Yes) {
            QVERIFY(project::instance());
            QVERIFY(bytesOf(fx().path()) != theirs);
            fx().ui().clear();
            QVERIFY(fx().save()); // asked once: the file is this window's again
            QCOMPARE(fx().ui().messageTexts(), QStringList());
            QVERIFY(fx().reopen(fx().path()));
            QCOMPARE(fx().programBody("SUB1"), kOwnSub1);
            return;
        }
        QCOMPARE(bytesOf(fx().path()), theirs);
        if (answer == QMessageBox::No) {
            // The copy was the project open when the command went on: closed, or in
            // place of the one opened or made, its unpacked files gone with it.
            const QString expected = how == "open" || how == "recent" ? other
                                     : how == "new"                   ? fresh
                                     : how == "save"                  ? copy
                                                                      : QString();
            QCOMPARE(project::instance() ? project::instance()->path() : QString(), expected);
            if (how != "save") {
                // Only the folders of the project open now are left.
                QStringList left = QDir(workFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
                if (const project *p = project::instance()) {
                    left.removeAll(QFileInfo(p->workDir()).fileName());
                    left.removeAll(QFileInfo(p->etherCatFolder()).fileName());
                }
                QCOMPARE(left, QStringList());
            }
            QVERIFY(fx().reopen(copy));
            QCOMPARE(fx().programBody("SUB1"), kOwnSub1);
        } else {
            QVERIFY(project::instance()); // a cancelled save keeps the project open
            QVERIFY(fx().file().saveAction()->isEnabled()); // still unsaved
            fx().ui().answerButton(QMessageBox::No);        // closed without saving
        }
        QVERIFY(fx().reopen(fx().path()));
        QCOMPARE(fx().programBody("SUB1"), kOwnTyped);
    }

    // Another program puts the project file back with the bytes it holds, at a later time
    // (a touch, a sync client) or as a copy renamed over it: no other writer's change, and
    // Save writes without a question. Other bytes are a change: of the same length written
    // in place within the same second, of another length with the time the save left (as
    // a copy that keeps times writes them), or of the same length and time in a new file
    // renamed over it. Save asks first, and Cancel leaves the file as the other program
    // wrote it.
    void fileRewrittenInPlaceAsksBeforeSave_data()
    {
        QTest::addColumn<QString>("bytes"); // same, altered (same length), theirs
        QTest::addColumn<bool>("renamedOver");
        QTest::addColumn<qint64>("laterNs"); // after the time the save left
        QTest::newRow("the same bytes, touched a second later") << "same" << false << qint64(1e9);
        QTest::newRow("the same bytes copied and renamed over it") << "same" << true << qint64(2e9);
        QTest::newRow("other bytes of the same length within the same second")
            << "altered" << false << qint64(1);
        QTest::newRow("other length, same time") << "theirs" << false << qint64(0);
        QTest::newRow("other bytes of the same length and time, renamed over it")
            << "altered" << true << qint64(0);
    }
    void fileRewrittenInPlaceAsksBeforeSave()
    {
        QFETCH(QString, bytes);
        QFETCH(bool, renamedOver);
        QFETCH(qint64, laterNs);
        const QByteArray other = bytes == "theirs" ? theirs() : QByteArray();
        makeProject();
        const QString path = fx().path();
        const QByteArray name = QFile::encodeName(path);
        struct stat saved;
        QVERIFY(::stat(name.constData(), &saved) == 0);
        QByteArray written = bytes == "theirs" ? other : bytesOf(path);
        QVERIFY(!written.isEmpty());
        if (bytes == "altered")
            written[written.size() - 1] = char(written.at(written.size() - 1) ^ 0x5a);
        QCOMPARE(qint64(written.size()) == qint64(saved.st_size), bytes != "theirs");
        const QString target = renamedOver ? path + ".other" : path;
        const QByteArray targetName = QFile::encodeName(target);
        QVERIFY(putFile(target, written));
        struct timespec times[2] = {saved.st_atim, saved.st_mtim};
        // Within the second the save left when the step is below one: a second-based
        // time would not tell them apart.
        if (laterNs >= 1000000000)
            times[1].tv_sec += laterNs / 1000000000;
        else if (laterNs > 0)
            times[1].tv_nsec = times[1].tv_nsec >= 999999999 - laterNs ? times[1].tv_nsec - laterNs
                                                                       : times[1].tv_nsec + laterNs;
        QVERIFY(::utimensat(AT_FDCWD, targetName.constData(), times, 0) == 0);
        if (renamedOver)
            QVERIFY(::rename(targetName.constData(), name.constData()) == 0);
        struct stat now;
        QVERIFY(::stat(name.constData(), &now) == 0);
        QCOMPARE(quint64(now.st_ino) == quint64(saved.st_ino), !renamedOver);
        QCOMPARE(now.st_mtim.tv_sec == saved.st_mtim.tv_sec, laterNs < 1000000000);
        QCOMPARE(now.st_mtim.tv_nsec == saved.st_mtim.tv_nsec, laterNs == 0 || laterNs >= 1e9);

        if (bytes == "same") {
            fx().window().setProjectModified();
            TV_TRIGGER(fx().file().saveAction());
            QCOMPARE(fx().ui().messageTexts(), QStringList());
            QVERIFY(!fx().file().saveAction()->isEnabled()); // saved
            QVERIFY(fx().reopen(path));
            QCOMPARE(fx().programBody("SUB1"), kOwnSub1);
            return;
        }
        fx().ui().answerButton(QMessageBox::Cancel);
        fx().window().setProjectModified();
        TV_TRIGGER(fx().file().saveAction());
        const QStringList shown = fx().ui().messageTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith("The project file " + path + kChanged),
                 qPrintable(shown.first()));
        QCOMPARE(fx().ui().pendingAnswers(), 0);
        QCOMPARE(bytesOf(path), written);
        QVERIFY(fx().file().saveAction()->isEnabled()); // still unsaved
        fx().ui().answerButton(QMessageBox::No);        // closed without saving
        QVERIFY(tvtest::triggerAsUserOrWarn(fx().file().closeAction()));
        QVERIFY(!project::instance());
        QCOMPARE(bytesOf(path), written);
    }

    // A project file open in one running program is not opened in a second one: the
    // second says so at once, whichever comes first, and the file stays the first one's.
    // Once the first has closed it, it opens.
    void secondProgramIsToldAtOnce_data()
    {
        QTest::addColumn<bool>("otherFirst");
        QTest::newRow("the other program has it open") << true;
        QTest::newRow("this window has it open") << false;
    }
    void secondProgramIsToldAtOnce()
    {
        QFETCH(bool, otherFirst);
        QVERIFY(shelltest::makeProject(fx().path()));
        const QByteArray before = bytesOf(fx().path());
        if (otherFirst) {
            SecondProgram other(fx().path());
            TV_TRY_VERIFY2(other.holding() || other.ended(), qPrintable(other.output()));
            QVERIFY2(other.holding(), qPrintable(other.output()));
            fx().ui().answerText(fx().path());
            TV_TRIGGER(fx().file().openAction());
            const QStringList told = fx().ui().messageTexts();
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.first().contains("The project file " + fx().path() +
                                           " is open in another Tolvex window"),
                     qPrintable(told.first()));
            QVERIFY(!project::instance());
            QVERIFY(other.running());
            other.quit();
            TV_TRY_VERIFY(other.ended());
            QVERIFY2(other.output().contains("\nclosed yes"), qPrintable(other.output()));
            fx().ui().clear();
            QVERIFY(fx().reopen(fx().path()));
            QCOMPARE(fx().ui().messageTexts(), QStringList());
        } else {
            QVERIFY(fx().reopen(fx().path()));
            SecondProgram other(fx().path());
            TV_TRY_VERIFY(other.ended());
            const QString said = other.output();
            QVERIFY2(said.contains("is open in another Tolvex window"), qPrintable(said));
            QVERIFY2(!said.contains("\nproject "), qPrintable(said));
            QCOMPARE(bytesOf(fx().path()), before);
            QVERIFY(fx().save());
            QCOMPARE(fx().ui().messageTexts(), QStringList());
        }
    }

    // The lock is of the file, not of its name or the path that names it: a second running
    // program is refused the file this window has open, whatever its temporary folder,
    // through whatever folder or hard link names it (one made after a save too, which puts
    // a new file in place) or through its autosave copy, and opens a copy of it or another
    // project of the same name at once. This window keeps saving its own file without a
    // question.
    void lockTellsOneFileFromAnother_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the same file") << "same" << true;
        QTest::newRow("the same file from another temporary folder") << "tmp" << true;
        QTest::newRow("the same file through a linked folder") << "linked" << true;
        QTest::newRow("a hard link of the file in another folder") << "hardlink" << true;
        QTest::newRow("a hard link made after a save") << "hardlinkAfterSave" << true;
        QTest::newRow("its autosave copy, which opens as the file") << "autosave" << true;
        QTest::newRow("a copy of the file") << "copy" << false;
        QTest::newRow("another project of the same name") << "namesake" << false;
    }
    void lockTellsOneFileFromAnother()
    {
        QFETCH(QString, kind);
        QFETCH(bool, refused);
        const QByteArray namesake = kind == "namesake" ? theirs() : QByteArray();
        QVERIFY(shelltest::makeProject(fx().path()));
        QString target = fx().path();
        if (kind == "linked") {
            target = fx().shell().home().path("linked/Plant.tvp");
            QVERIFY(QFile::link(QFileInfo(fx().path()).absolutePath(),
                                QFileInfo(target).absolutePath()));
        } else if (kind == "autosave") {
            target = fx().path() + ".autosave";
            QVERIFY(QFile::copy(fx().path(), target));
        } else if (kind == "copy") {
            target = fx().shell().home().path("copies/Plant.tvp");
            QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
            QVERIFY(QFile::copy(fx().path(), target));
        } else if (kind == "namesake") {
            target = fx().shell().home().path("other/Plant.tvp");
            QVERIFY(!namesake.isEmpty());
        }
        const QString hardLink = fx().shell().home().path("links/Unit.tvp");
        if (kind.startsWith("hardlink")) {
            target = hardLink;
            QVERIFY(QDir().mkpath(QFileInfo(hardLink).absolutePath()));
        }
        if (kind == "hardlink")
            QVERIFY(::link(QFile::encodeName(fx().path()).constData(),
                           QFile::encodeName(hardLink).constData()) == 0);
        QVERIFY(fx().reopen(fx().path()));
        if (kind == "hardlinkAfterSave") {
            QVERIFY(fx().save());
            QVERIFY(::link(QFile::encodeName(fx().path()).constData(),
                           QFile::encodeName(hardLink).constData()) == 0);
        }
        const QString otherTmp = fx().shell().home().path("tmp2");
        if (kind == "tmp")
            QVERIFY(QDir().mkpath(otherTmp));
        const QByteArray before = bytesOf(target);
        SecondProgram other(target, kind == "tmp" ? otherTmp : QString());
        TV_TRY_VERIFY2(other.holding() || other.ended(), qPrintable(other.output()));
        const QString said = other.output();
        QCOMPARE(said.contains("is open in another Tolvex window"), refused);
        QCOMPARE(other.holding(), !refused);
        if (!refused)
            QVERIFY2(said.contains("\nproject " + target), qPrintable(said));
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        if (!refused) {
            QCOMPARE(bytesOf(target), before); // the other program's file, untouched
            other.quit();
            TV_TRY_VERIFY(other.ended());
            QVERIFY2(other.output().contains("\nclosed yes"), qPrintable(other.output()));
        }
    }

    // A lock file beside the project that another user, another machine or a program
    // that ended left (made here by hand). A live holder of another user or machine is
    // named, with the lock file to delete once it holds the project no more: File > Open
    // refuses before the project open here is closed, and Save As does not write over
    // the file. A holder that ended on this machine, since its last start or before, holds
    // nothing: the project opens and the lock becomes this program's, gone at the close.
    void handMadeLockIsToldOrTakenOver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("told");
        QTest::newRow("another user's, on this machine")
            << "user"
            << "is open in Tolvex of the user mallory on %host (process 1)";
        QTest::newRow("another machine's") << "host"
                                           << " on faraway.example (process 1)";
        QTest::newRow("unreadable") << "junk"
                                    << "is locked by %lock, which cannot be read";
        QTest::newRow("of a program that ended") << "ended"
                                                 << "";
        QTest::newRow("of an earlier start of this machine") << "boot"
                                                             << "";
    }
    void handMadeLockIsToldOrTakenOver()
    {
        QFETCH(QString, kind);
        QFETCH(QString, told);
        const QString plant = fx().path();
        const QString lockFile = QFileInfo(plant).absolutePath() + "/.Plant.tvp.lock";
        const QString other = fx().shell().home().path("other/Other.tvp");
        QVERIFY(shelltest::makeProject(plant));
        QVERIFY(shelltest::makeProject(other, QString(), "0", {"MAIN", "SUB9"}));
        const QByteArray plantBytes = bytesOf(plant);
        QVERIFY(fx().reopen(other));
        fx().ui().clear();

        QFile bootFile("/proc/sys/kernel/random/boot_id");
        QVERIFY(bootFile.open(QIODevice::ReadOnly));
        const QByteArray boot = bootFile.readAll().trimmed();
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        qint64 endedPid = 0;
        if (kind == "ended") {
            QProcess ended;
            ended.start("true", QStringList());
            QVERIFY(ended.waitForStarted());
            endedPid = ended.processId();
            QVERIFY(ended.waitForFinished());
        }
        QByteArray lock = "Tolvex project lock\n";
        if (kind == "user")
            lock += "user=mallory\nuid=4242\nhost=" + host + "\nboot=" + boot + "\npid=1\n";
        else if (kind == "host")
            lock += "user=me\nuid=" + QByteArray::number(::getuid()) +
                    "\nhost=faraway.example\nboot=" + boot + "\npid=1\n";
        else if (kind == "ended")
            lock += "user=me\nuid=" + QByteArray::number(::getuid()) + "\nhost=" + host +
                    "\nboot=" + boot + "\npid=" + QByteArray::number(endedPid) + "\n";
        else if (kind == "boot")
            lock += "user=me\nuid=" + QByteArray::number(::getuid()) + "\nhost=" + host +
                    "\nboot=00000000-0000-0000-0000-000000000000\npid=1\n";
        else
            lock = "locked by hand\n";
        lock += "path=" + QFile::encodeName(plant) + "\n";
        QVERIFY(putFile(lockFile, lock));
        told.replace("%host", QString::fromUtf8(host)).replace("%lock", lockFile);

        fx().ui().answerText(plant);
        TV_TRIGGER(fx().file().openAction());
        if (!told.isEmpty()) {
            QStringList shown = fx().ui().messageTexts();
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.first().contains("The project " + plant + " could not be opened."),
                     qPrintable(shown.first()));
            QVERIFY2(shown.first().contains(told), qPrintable(shown.first()));
            if (kind != "junk")
                QVERIFY2(shown.first().contains("delete the lock file " + lockFile),
                         qPrintable(shown.first()));
            // Refused before the project in front was closed.
            QVERIFY(project::instance());
            QCOMPARE(project::instance()->path(), other);
            QCOMPARE(bytesOf(lockFile), lock);

            fx().ui().clear();
            fx().ui().answerText(plant);
            TV_TRIGGER(fx().file().saveAsAction());
            shown = fx().ui().messageTexts();
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.first().contains(told), qPrintable(shown.first()));
            QCOMPARE(bytesOf(plant), plantBytes);
            QCOMPARE(project::instance()->path(), other);
            return;
        }
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QVERIFY(project::instance());
        QCOMPARE(project::instance()->path(), plant);
        const QByteArray taken = bytesOf(lockFile);
        QVERIFY2(taken.contains("\npid=" + QByteArray::number(QCoreApplication::applicationPid()) +
                                "\n"),
                 taken.constData());
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QVERIFY(tvtest::triggerAsUserOrWarn(fx().file().closeAction()));
        QVERIFY(!project::instance());
        QVERIFY(!QFileInfo::exists(lockFile));
    }

    // A project opened from its index beside its unpacked members: the lock beside the
    // file it saves to is no member of that file.
    void lockIsNoMemberOfTheFile()
    {
        QVERIFY(shelltest::makeProject(fx().path()));
        const QString folder = fx().shell().home().path("unpacked");
        QVERIFY(QDir().mkpath(folder));
        for (const shelltest::Member &m : shelltest::members(fx().path()))
            QVERIFY(putFile(folder + '/' + m.name, m.data));
        const QString index = folder + "/Plant.tvm";
        QVERIFY(QFileInfo(index).isFile());
        QVERIFY(fx().reopen(index));
        QVERIFY(QFileInfo(folder + "/.Plant.tvp.lock").isFile());
        QVERIFY(fx().save());
        QStringList names;
        for (const shelltest::Member &m : shelltest::members(folder + "/Plant.tvp"))
            names << m.name;
        QVERIFY2(names.contains("Plant.tvm") && !names.contains(".Plant.tvp.lock"),
                 qPrintable(names.join(", ")));
    }

    // Another program writes the project file while this window opens it (the stamp is
    // of the bytes the open read) or while it saves it (looked at again right before the
    // replacing): the save does not replace it unseen, and asks before it does.
    void writerWhileOpeningOrSavingIsNotReplaced_data()
    {
        QTest::addColumn<bool>("whileSaving");
        QTest::newRow("while opening") << false;
        QTest::newRow("while saving") << true;
    }
    void writerWhileOpeningOrSavingIsNotReplaced()
    {
        QFETCH(bool, whileSaving);
        const QString real = compiled::SevenZip::program();
        if (real.isEmpty())
            QSKIP("7za is not installed");
        QVERIFY(shelltest::makeProject(fx().path()));
        const QByteArray other = theirs();
        QVERIFY(!other.isEmpty());
        // The other writer comes while 7-Zip runs: the open unpacks the EtherCAT archive,
        // the save packs it.
        const QString trigger = fx().shell().home().path("bin/write-now");
        const QString wrapper = fx().shell().home().path("bin/7za");
        QVERIFY(putFile(wrapper, QStringLiteral("#!/bin/sh\n"
                                                "if [ -e '%1' ]; then\n"
                                                "  rm -f '%1'\n"
                                                "  cp '%2' '%3.other' && mv '%3.other' '%3'\n"
                                                "fi\n"
                                                "exec '%4' \"$@\"\n")
                                     .arg(trigger, fx().shell().home().path("other/Plant.tvp"),
                                          fx().path(), real)
                                     .toLocal8Bit()));
        QVERIFY(
            QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        compiled::SevenZip::setProgramOverride(wrapper);

        if (!whileSaving)
            QVERIFY(putFile(trigger, "1"));
        QVERIFY(fx().reopen(fx().path()));
        if (whileSaving) {
            QVERIFY(putFile(trigger, "1"));
            QVERIFY(!fx().save());
            QVERIFY(!QFileInfo::exists(trigger)); // the other writer came
            const QStringList told = fx().ui().messageTexts();
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.first().contains(kChanged), qPrintable(told.first()));
            QVERIFY(fx().file().saveAction()->isEnabled()); // still unsaved
        } else {
            QVERIFY(!QFileInfo::exists(trigger));
        }
        QCOMPARE(bytesOf(fx().path()), other);

        // Saving now asks; Cancel keeps their file, Yes replaces it.
        fx().ui().clear();
        fx().ui().answerButton(QMessageBox::Cancel);
        QVERIFY(!fx().save());
        QCOMPARE(fx().ui().messageTexts().size(), 1);
        QVERIFY2(fx().ui().messageTexts().first().startsWith("The project file " + fx().path() +
                                                             kChanged),
                 qPrintable(fx().ui().messageTexts().first()));
        QCOMPARE(bytesOf(fx().path()), other);
        fx().ui().clear();
        fx().ui().answerButton(QMessageBox::Yes);
        QVERIFY(fx().save());
        QVERIFY(bytesOf(fx().path()) != other);
        fx().ui().clear();
        QVERIFY(fx().save()); // the file is this window's again: no question
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QVERIFY(fx().reopen(fx().path()));
        QCOMPARE(fx().childTexts({"Program Block"}), QStringList{"MAIN"});
    }

    // The autosave copy takes a name no project is saved under: a project of the user's
    // beside it, named as the copy once was (P_tolvex_temp.tvp, perhaps the copy of an
    // earlier crash the user went on with), is neither replaced by the autosave nor
    // removed by the save, and the project gets its copy all the same. The copy the
    // autosave wrote goes with the next save.
    void autosaveNeverTakesTheUsersFile()
    {
        QVERIFY(shelltest::makeProject(fx().path()));
        const QString users = fx().shell().home().path("projects/Plant_tolvex_temp.tvp");
        QVERIFY(shelltest::makeProject(users, QString(), "0", {"MAIN", "SUB7"}));
        const QByteArray theirs = bytesOf(users);
        const QString copy = fx().path() + ".autosave";
        MainWindow::setAutoSaveInterval(150);
        QVERIFY(fx().reopen(fx().path()));
        MainWindow &w = fx().window();
        QSignalSpy fired(w.autoSaveTimer(), &QTimer::timeout);
        w.setProjectModified();
        TV_TRY_COMPARE(fired.count(), 1);
        QVERIFY2(QFileInfo(copy).isFile(), qPrintable(fx().output().join('\n')));
        QCOMPARE(fx().output().filter("could not be saved automatically"), QStringList());
        QCOMPARE(bytesOf(users), theirs);
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QVERIFY(!QFileInfo::exists(copy));
        QCOMPARE(bytesOf(users), theirs);

        // The user's project, opened and saved as a project of its own, and the first one
        // saved after it: each file stays the one its own project wrote.
        QVERIFY(fx().reopen(users));
        QCOMPARE(fx().childTexts({"Program Block"}), (QStringList{"MAIN", "SUB7"}));
        QVERIFY(fx().save());
        const QByteArray saved = bytesOf(users);
        QVERIFY(fx().reopen(fx().path()));
        QVERIFY(fx().save());
        QCOMPARE(bytesOf(users), saved);
        QVERIFY(fx().reopen(users));
        QCOMPARE(fx().childTexts({"Program Block"}), (QStringList{"MAIN", "SUB7"}));
    }

    // An autosave copy left when the program ended without saving (run 1): opening the file
    // says a newer copy is there. Run 2 goes on with the file: its autosave still works,
    // under a name of its own, and its save tells that the left copy is older now. Run 3
    // opens the old copy: it asks, naming both times, before the copy is recovered over
    // the newer file; No opens nothing, Yes recovers a project that is modified (Save
    // enabled, Close asks) and whose save writes the file and takes the copy away.
    void autosaveCopyLeftBehindRecoversTheProject()
    {
        makeProject();
        const QString copy = fx().path() + ".autosave";
        const QString second = fx().path() + ".1.autosave";
        MainWindow::setAutoSaveInterval(150);
        MainWindow &w = fx().window();
        fx().importPrograms(keeptest::exchangeFile(
            "AllProgram", {{"MAIN", kOwnMain}, {"SUB1", kOwnTyped}, {"SUB2", kOwnSub2}}));
        QSignalSpy fired(w.autoSaveTimer(), &QTimer::timeout);
        w.setProjectModified();
        TV_TRY_COMPARE(fired.count(), 1);
        QVERIFY(QFileInfo(copy).isFile());
        const QByteArray autosaved = bytesOf(copy);
        fx().ui().answerButton(QMessageBox::No); // ended without saving: the copy stays
        QVERIFY(fx().reopen(fx().path()));
        QCOMPARE(bytesOf(copy), autosaved);
        const QString newer = "An autosave copy of this project, " + copy + ", made at ";
        QVERIFY2(fx().output().filter(newer).join('\n').contains("is newer than the project file"),
                 qPrintable(fx().output().join('\n')));
        QCOMPARE(fx().programBody("SUB1"), kOwnSub1);

        // Run 2: the autosave writes a copy of its own beside the left one.
        fx().importPrograms(keeptest::exchangeFile("AllProgram", {{"SUB3", kOwnSub1}}));
        QSignalSpy again(w.autoSaveTimer(), &QTimer::timeout);
        w.setProjectModified();
        TV_TRY_COMPARE(again.count(), 1);
        QCOMPARE(fx().output().filter("could not be saved automatically"), QStringList());
        QVERIFY(QFileInfo(second).isFile());
        QCOMPARE(bytesOf(copy), autosaved);
        QVERIFY(fx().save());
        QVERIFY(!QFileInfo::exists(second)); // its own copy served
        QCOMPARE(bytesOf(copy), autosaved);
        QVERIFY2(fx().output().join('\n').contains("The autosave copy " + copy + ", made at "),
                 qPrintable(fx().output().join('\n')));
        QVERIFY(fx().output().join('\n').contains("is older than the project just saved"));
        const QByteArray run2 = bytesOf(fx().path());
        QVERIFY(fx().reopen(fx().path()));
        QVERIFY2(fx().output().filter(copy).join('\n').contains("is older than the project file"),
                 qPrintable(fx().output().join('\n')));

        // Run 3: the old copy over the newer file asks first, naming both times.
        TV_TRIGGER(fx().file().closeAction());
        fx().ui().clear();
        fx().ui().answerText(copy);
        fx().ui().answerButton(QMessageBox::No);
        TV_TRIGGER(fx().file().openAction());
        QVERIFY(!project::instance());
        QStringList told = fx().ui().messageTexts();
        QVERIFY2(!told.isEmpty() &&
                     told.first().startsWith("The autosave copy " + copy + " was made at "),
                 qPrintable(told.join('|')));
        const QString savedAt =
            QFileInfo(fx().path()).lastModified().toString("yyyy-MM-dd hh:mm:ss");
        QVERIFY2(told.first().contains("(it was saved at " + savedAt + ")"),
                 qPrintable(told.first()));
        QCOMPARE(bytesOf(fx().path()), run2);
        QCOMPARE(bytesOf(copy), autosaved);

        fx().ui().clear();
        fx().ui().answerText(copy);
        fx().ui().answerButton(QMessageBox::Yes);
        TV_TRIGGER(fx().file().openAction());
        QVERIFY(project::instance());
        QCOMPARE(project::instance()->path(), fx().path());
        QVERIFY2(
            fx().output().join('\n').contains(copy + " is the autosave copy of " + fx().path()),
            qPrintable(fx().output().join('\n')));
        QCOMPARE(fx().programBody("SUB1"), kOwnTyped);
        QCOMPARE(bytesOf(fx().path()), run2); // nothing written by opening
        // Recovered is modified: Save is there, and Close asks.
        QVERIFY(fx().file().saveAction()->isEnabled());
        fx().ui().clear();
        fx().ui().answerButton(QMessageBox::Cancel);
        TV_TRIGGER(fx().file().closeAction());
        QCOMPARE(fx().ui().messageTexts(), QStringList{"Whether to save the current project?"});
        QVERIFY(project::instance());
        fx().ui().clear();
        TV_TRIGGER(fx().file().saveAction());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QVERIFY(!fx().file().saveAction()->isEnabled());
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(fx().reopen(fx().path()));
        QCOMPARE(fx().programBody("SUB1"), kOwnTyped);
        QVERIFY(!fx().output().join('\n').contains("An autosave copy of this project"));
    }

    // A copy made from the file as it is now recovers without a question.
    void autosaveCopyOfTheFileAsItIsRecoversAtOnce()
    {
        makeProject();
        const QString copy = fx().path() + ".autosave";
        MainWindow::setAutoSaveInterval(150);
        MainWindow &w = fx().window();
        fx().importPrograms(keeptest::exchangeFile("AllProgram", {{"SUB1", kOwnTyped}}));
        QSignalSpy fired(w.autoSaveTimer(), &QTimer::timeout);
        w.setProjectModified();
        TV_TRY_COMPARE(fired.count(), 1);
        fx().ui().answerButton(QMessageBox::No);
        const QByteArray before = bytesOf(fx().path());
        QVERIFY(fx().reopen(copy));
        QCOMPARE(fx().ui().messageTexts(), QStringList{"Whether to save the current project?"});
        QCOMPARE(fx().programBody("SUB1"), kOwnTyped);
        QCOMPARE(bytesOf(fx().path()), before);
        QVERIFY(fx().file().saveAction()->isEnabled());
    }

    // A "copy" that holds another project (another model, another name) never recovers
    // over the file: it is refused, both named, and neither file changes.
    void autosaveCopyOfAnotherProjectIsRefused_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("name");
        QTest::newRow("another model") << "RZ50/60TD"
                                       << "Plant";
        QTest::newRow("another QV model") << "QV30-32"
                                          << "Plant";
        QTest::newRow("another name") << "RZ30"
                                      << "Other";
    }
    void autosaveCopyOfAnotherProjectIsRefused()
    {
        QFETCH(QString, model);
        QFETCH(QString, name);
        QVERIFY(shelltest::makeProject(fx().path()));
        const QString other = fx().shell().home().path("elsewhere/" + name + ".tvp");
        QVERIFY(shelltest::makeProject(other, QString(), "0", {"MAIN", "SUB7"}, model));
        const QString copy = fx().path() + ".autosave";
        QVERIFY(QFile::copy(other, copy));
        const QByteArray file = bytesOf(fx().path());
        fx().ui().answerText(copy);
        TV_TRIGGER(fx().file().openAction());
        QVERIFY(!project::instance());
        const QStringList told = fx().ui().messageTexts();
        QVERIFY2(told.size() == 1 &&
                     told.first().contains(copy + " is not an autosave copy of " + fx().path()),
                 qPrintable(told.join('|')));
        QCOMPARE(bytesOf(fx().path()), file);
        QVERIFY(QFile::exists(copy));
    }

    // A project opened from its index, autosaved again and again: no copy holds the copy
    // before it, and the save leaves every copy out.
    void indexProjectNeverPacksItsOwnCopy()
    {
        QVERIFY(shelltest::makeProject(fx().path()));
        const QString folder = fx().shell().home().path("unpacked");
        QVERIFY(QDir().mkpath(folder));
        for (const shelltest::Member &m : shelltest::members(fx().path()))
            if (m.name != "ProjectMembers.lst")
                QVERIFY(putFile(folder + "/" + m.name, m.data));
        const QString index = folder + "/Plant.tvm";
        const QString copy = folder + "/Plant.tvp.autosave";
        MainWindow::setAutoSaveInterval(150);
        QVERIFY(fx().reopen(index));
        MainWindow &w = fx().window();
        qint64 first = 0;
        for (int i = 0; i < 3; ++i) {
            QSignalSpy fired(w.autoSaveTimer(), &QTimer::timeout);
            w.setProjectModified();
            TV_TRY_COMPARE(fired.count(), 1);
            QVERIFY2(QFileInfo(copy).isFile(), qPrintable(fx().output().join('\n')));
            QStringList names;
            for (const shelltest::Member &m : shelltest::members(copy))
                names << m.name;
            QVERIFY2(names.filter("autosave").isEmpty(), qPrintable(names.join('|')));
            if (i == 0)
                first = QFileInfo(copy).size();
            else
                QCOMPARE(QFileInfo(copy).size(), first);
        }
        QVERIFY(fx().save());
        QStringList names;
        for (const shelltest::Member &m : shelltest::members(folder + "/Plant.tvp"))
            names << m.name;
        QVERIFY2(names.filter("autosave").isEmpty(), qPrintable(names.join('|')));
    }

    // Compile All saves the project as File > Save does: over a file changed on disk only
    // when the user agrees, and never without a word.
    void compileAllAsksBeforeReplacingAChangedFile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("cancel") << int(QMessageBox::Cancel);
        QTest::newRow("replace") << int(QMessageBox::Yes);
    }
    void compileAllAsksBeforeReplacingAChangedFile()
    {
        QFETCH(int, answer);
        QVERIFY(shelltest::makeProject(fx().path()));
        QVERIFY(!theirs().isEmpty()); // made before: making it closes the open project
        QVERIFY(fx().reopen(fx().path()));
        QVERIFY(writeTheirs(fx().path()));
        const QByteArray other = bytesOf(fx().path());
        fx().window().setProjectModified();
        fx().ui().answerButton(QMessageBox::StandardButton(answer));
        TV_TRIGGER(fx().window().actionPlc()->compileAllAction);
        const QStringList told = fx().ui().messageTexts();
        QVERIFY2(told.size() == 1, qPrintable(fx().output().join('\n')));
        QVERIFY2(told.first().startsWith("The project file " + fx().path() + kChanged),
                 qPrintable(told.first()));
        if (answer == QMessageBox::Cancel) {
            QCOMPARE(bytesOf(fx().path()), other);
            QVERIFY(fx().file().saveAction()->isEnabled());
        } else {
            QVERIFY(bytesOf(fx().path()) != other);
            QVERIFY(!fx().file().saveAction()->isEnabled());
        }
    }
};

TV_TEST_CLASS(TestOneOwner)
#include "tst_oneowner.moc"
