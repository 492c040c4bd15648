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
#include "outputdock.h"
#include "programwnd.h"

#include "project.h"
#include "sevenzip.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using keeptest::bytesOf;
using keeptest::putFile;

namespace {

const QString kChanged = QStringLiteral(" was changed on disk since this project was opened");

// The program again, in a process of its own, with the project named on its command line:
// it keeps the project open until a line comes on stdin.
class SecondProgram
{
public:
    explicit SecondProgram(const QString &project)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TOLVEX_PROBE_HOLD"), QStringLiteral("1"));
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
                                     .arg(trigger,
                                          fx().shell().home().path("other/Plant.tvp"),
                                          fx().path(), real)
                                     .toLocal8Bit()));
        QVERIFY(QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner));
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

    // A file beside the project with the autosave copy's name that this open project did
    // not write (the user's own project, perhaps an earlier copy they went on with) is
    // neither replaced by the autosave nor removed by the save; the copy the autosave
    // wrote itself goes with the next save.
    void autosaveNeverTakesTheUsersFile()
    {
        QVERIFY(shelltest::makeProject(fx().path()));
        const QString copy = fx().shell().home().path("projects/Plant_tolvex_temp.tvp");
        QVERIFY(shelltest::makeProject(copy, QString(), "0", {"MAIN", "SUB7"}));
        const QByteArray users = bytesOf(copy);
        MainWindow::setAutoSaveInterval(150);
        QVERIFY(fx().reopen(fx().path()));
        MainWindow &w = fx().window();
        QSignalSpy fired(w.autoSaveTimer(), &QTimer::timeout);
        w.setProjectModified();
        TV_TRY_COMPARE(fired.count(), 1);
        QVERIFY2(fx().output().join('\n').contains(
                     "The project could not be saved automatically: " + copy +
                     " is not this project's autosave copy; it was left as it is."),
                 qPrintable(fx().output().join('\n')));
        QCOMPARE(bytesOf(copy), users);
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QCOMPARE(bytesOf(copy), users);
        QVERIFY(fx().reopen(copy));
        QCOMPARE(fx().childTexts({"Program Block"}), (QStringList{"MAIN", "SUB7"}));

        // Without it, the autosave writes its copy and the save takes it away.
        QVERIFY(fx().reopen(fx().path()));
        QVERIFY(QFile::remove(copy));
        QSignalSpy again(w.autoSaveTimer(), &QTimer::timeout);
        w.setProjectModified();
        TV_TRY_COMPARE(again.count(), 1);
        QVERIFY(QFileInfo::exists(copy));
        QVERIFY(fx().save());
        QVERIFY(!QFileInfo::exists(copy));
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
