// The 7-Zip runner: exit codes, the overridable wait, what ends an extraction and
// file-name checks.
#include "sevenzip.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>

using compiled::SevenZip;

class TestSevenZip : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        SevenZip::setProgramOverride({});
        SevenZip::setWaitMs(30000);
    }

    void plainFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("file") << "MAIN.pgm" << true;
        QTest::newRow("spaces") << "Data Block" << true;
        QTest::newRow("dots inside") << "a..b.xml" << true;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("current") << "." << false;
        QTest::newRow("drive") << "C:x" << false;
        QTest::newRow("control") << QString("a\nb") << false;
        QTest::newRow("empty") << "" << false;
    }
    void plainFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(SevenZip::isPlainFileName(name), plain);
    }

    void failuresAreReported()
    {
        tvtest::TempHome home;
        const QString script = home.path("fake7za");
        auto writeScript = [&](const QByteArray &body) {
            QFile f(script);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n" + body);
            f.close();
            QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner);
        };
        SevenZip::setProgramOverride(script);
        QString error;

        writeScript("echo broken >&2\nexit 2\n");
        QVERIFY(!SevenZip::pack(home.root(), home.path("a.7z"), {"x"}, &error));
        QVERIFY2(error.contains("exit code 2") && error.contains("broken"), qPrintable(error));

        // A run that outlasts the wait is stopped and fails.
        writeScript("exec sleep 60\n");
        SevenZip::setWaitMs(150);
        QElapsedTimer t;
        t.start();
        QVERIFY(!SevenZip::pack(home.root(), home.path("a.7z"), {"x"}, &error));
        QVERIFY(t.elapsed() < tvtest::scaledMs(3000));
        QVERIFY2(error.contains("150 ms"), qPrintable(error));

        SevenZip::setProgramOverride(home.path("missing"));
        QVERIFY(!SevenZip::extract(home.path("a.7z"), home.root(), &error));
        QVERIFY(!error.isEmpty());
    }

    // An extraction is ended by what it does, never by the clock alone: one that keeps
    // showing progress may outlast the wait, one that shows none for the wait is stopped,
    // and one that writes past the size its listing gives is stopped there. The stand-in
    // lists one file of 10 bytes; "ticks" stands for progress lines, "gap" for a pause of
    // a fifth of the wait.
    void extractionEndsOnProgressAndSize_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("outlasts"); // the run takes longer than the wait
        QTest::addColumn<QString>("error"); // empty: unpacked
        QTest::newRow("progress figures, then the file")
            << QByteArray("ticks\nprintf 0123456789\n") << true << QString();
        QTest::newRow("the file a little at a time")
            << QByteArray("for c in 0 1 2 3 4 5 6 7 8 9; do printf $c; gap; done\n") << true
            << QString();
        QTest::newRow("stuck before the file")
            << QByteArray("exec sleep 60\n") << false
            << "7-Zip showed no progress for %1 ms and was stopped.";
        QTest::newRow("stuck part-way") << QByteArray("printf 01234\nexec sleep 60\n") << false
                                        << "7-Zip showed no progress for %1 ms and was stopped.";
        QTest::newRow("more than listed, without end")
            << QByteArray("exec yes 0123456789\n") << false
            << "\"a.txt\" in the archive a.7z unpacks to more than the 10 bytes its listing "
               "gives; it was not unpacked.";
        QTest::newRow("fails after progress figures")
            << QByteArray("printf '  5%%\\b\\b\\b\\b    \\b\\b\\b\\b' >&2\n"
                          "echo 'ERROR: broken' >&2\nexit 2\n")
            << false << "7-Zip failed (exit code 2): ERROR: broken";
    }
    void extractionEndsOnProgressAndSize()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, outlasts);
        QFETCH(QString, error);
        const int wait = tvtest::scaledMs(600);
        // Progress lines 50 ms apart for twice the wait; a pause of a fifth of it.
        const QByteArray ticks = QByteArray::number(2 * wait / 50 + 1);
        const QByteArray gap = QByteArray::number(wait / 5 / 1000.0, 'f', 3);
        tvtest::TempHome home;
        const QString script = home.path("fake7za");
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(
            "#!/bin/sh\n"
            "if [ \"$1\" = l ]; then\n"
            "  printf 'Path = a.txt\\nSize = 10\\nFolder = -\\nAttributes = A -rw-r--r--\\n\\n'\n"
            "  exit 0\n"
            "fi\n"
            "ticks() { i=0; while [ $i -lt " +
            ticks +
            " ]; do printf '.' >&2; sleep 0.05; i=$((i + 1)); done; }\n"
            "gap() { sleep " +
            gap + "; }\n" + body);
        f.close();
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner));
        SevenZip::setProgramOverride(script);
        SevenZip::setWaitMs(wait);
        QString said;
        QElapsedTimer took;
        took.start();
        const bool unpacked = SevenZip::extract(home.path("a.7z"), home.path("out"), &said);
        const qint64 elapsed = took.elapsed();
        if (error.isEmpty()) {
            QVERIFY2(unpacked, qPrintable(said));
            QFile file(home.path("out/a.txt"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("0123456789"));
        } else {
            QVERIFY(!unpacked);
            QCOMPARE(said, error.contains("%1") ? error.arg(wait) : error);
        }
        // Otherwise the row would not show that the wait is no limit on the whole run.
        if (outlasts)
            QVERIFY2(elapsed > wait, qPrintable(QString::number(elapsed)));
    }

    // However a run ends, it says why, leaves no child to reap and no descriptor open.
    // "wd" is the run's working folder, "gone" one that does not exist; without a folder the
    // row is an extraction of the one file of 10 bytes the stand-in lists.
    void runsLeaveNothingBehind_data()
    {
        QTest::addColumn<QByteArray>("body"); // empty: no program there
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QString>("workDir");
        QTest::addColumn<QString>("error"); // empty: it succeeds; %1 the wait, %2 the folder
        const QString stalled = "7-Zip showed no progress for %1 ms and was stopped.";
        QTest::newRow("succeeds") << QByteArray("exit 0\n") << true << "wd" << QString();
        QTest::newRow("extracts") << QByteArray("printf 0123456789\n") << true << QString()
                                  << QString();
        QTest::newRow("runs in its working folder")
            << QByteArray("pwd >&2\nexit 3\n") << true << "wd"
            << "7-Zip failed (exit code 3): %2";
        QTest::newRow("ended by a signal") << QByteArray("kill -9 $$\n") << true << "wd"
                                           << "7-Zip failed (exit code 9): ";
        QTest::newRow("stalls") << QByteArray("exec sleep 60\n") << true << "wd" << stalled;
        QTest::newRow("stalls extracting")
            << QByteArray("exec sleep 60\n") << true << QString() << stalled;
        QTest::newRow("output refused")
            << QByteArray("exec yes 0123456789\n") << true << QString()
            << "\"a.txt\" in the archive a.7z unpacks to more than the 10 bytes its listing "
               "gives; it was not unpacked.";
        QTest::newRow("not there") << QByteArray() << true << "wd"
                                   << "7-Zip could not be started: No such file or directory";
        QTest::newRow("not executable") << QByteArray("exit 0\n") << false << "wd"
                                        << "7-Zip could not be started: Permission denied";
        QTest::newRow("working folder gone")
            << QByteArray("exit 0\n") << true << "gone"
            << "7-Zip could not be started: No such file or directory";
    }
    void runsLeaveNothingBehind()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, executable);
        QFETCH(QString, workDir);
        QFETCH(QString, error);
        tvtest::TempHome home;
        const QString script = home.path("fake7za");
        if (!body.isEmpty()) {
            QFile f(script);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n"
                    "if [ \"$1\" = l ]; then\n"
                    "  printf 'Path = a.txt\\nSize = 10\\nFolder = -\\nAttributes = A "
                    "-rw-r--r--\\n\\n'\n"
                    "  exit 0\n"
                    "fi\n" +
                    body);
            f.close();
            QVERIFY(QFile::setPermissions(script, executable
                                                      ? QFile::ReadOwner | QFile::ExeOwner
                                                      : QFile::ReadOwner | QFile::WriteOwner));
        }
        QVERIFY(QDir().mkpath(home.path("wd")));
        const QString folder = QFileInfo(home.path("wd")).canonicalFilePath();
        SevenZip::setProgramOverride(script);
        const int wait = tvtest::scaledMs(300);
        SevenZip::setWaitMs(wait);
        const auto openFds = [] { return QDir("/proc/self/fd").entryList(QDir::Files).size(); };
        const int fdsBefore = openFds();
        QString said;
        const bool ok = workDir.isEmpty()
                            ? SevenZip::extract(home.path("a.7z"), home.path("out"), &said)
                            : SevenZip::pack(home.path(workDir), home.path("a.7z"), {"x"}, &said);
        QCOMPARE(said, error.contains("%1") ? error.arg(wait) : error.arg(folder));
        QCOMPARE(ok, error.isEmpty());
        errno = 0;
        QCOMPARE(::waitpid(-1, nullptr, WNOHANG), pid_t(-1));
        QCOMPARE(errno, ECHILD);
        QCOMPARE(openFds(), fdsBefore);
    }

    // The files of an archive come out of one run, each cut at its listed size from what
    // 7-Zip writes in the order of its listing: empty files and folders included. Output
    // that ends inside a file, or goes past the last, refuses the archive; so does a run
    // whose end another part of the program took (SIGCHLD ignored).
    void extractsEveryFileInOneRun_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<bool>("ignoreChildren");
        QTest::addColumn<QString>("error");
        QTest::newRow("as listed") << QByteArray("abcdefg") << false << QString();
        QTest::newRow("a file shorter than listed")
            << QByteArray("abcde") << false
            << "\"d/e.txt\" in the archive a.7z unpacks to 2 bytes, not the 4 bytes its listing "
               "gives; it was not unpacked.";
        QTest::newRow("more than listed")
            << QByteArray("abcdefgh") << false
            << "\"d/e.txt\" in the archive a.7z unpacks to more than the 4 bytes its listing "
               "gives; it was not unpacked.";
        QTest::newRow("an end that cannot be seen")
            << QByteArray("abcdefg") << true
            << "7-Zip ended, but whether it succeeded cannot be told: its end was taken by "
               "another part of the program.";
    }
    void extractsEveryFileInOneRun()
    {
        QFETCH(QByteArray, output);
        QFETCH(bool, ignoreChildren);
        QFETCH(QString, error);
        tvtest::TempHome home;
        const QString script = home.path("fake7za");
        const QString log = home.path("runs.log");
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n"
                "echo \"$1\" >> '" +
                QFile::encodeName(log) +
                "'\n"
                "if [ \"$1\" = l ]; then\n"
                "  printf 'Path = a.txt\\nSize = 3\\nAttributes = A -rw-r--r--\\n\\n'\n"
                "  printf 'Path = empty.txt\\nSize = 0\\nAttributes = A -rw-r--r--\\n\\n'\n"
                "  printf 'Path = d\\nSize = 0\\nAttributes = D drwxr-xr-x\\n\\n'\n"
                "  printf 'Path = d/e.txt\\nSize = 4\\nAttributes = A -rw-r--r--\\n\\n'\n"
                "  exit 0\n"
                "fi\n"
                "printf '" +
                output + "'\n");
        f.close();
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner));
        SevenZip::setProgramOverride(script);
        // The test process plays a program that lets the system reap its children.
        struct sigaction ignore = {}, before = {};
        ignore.sa_handler = SIG_IGN;
        if (ignoreChildren)
            QCOMPARE(::sigaction(SIGCHLD, &ignore, &before), 0);
        QString said;
        const bool ok = SevenZip::extract(home.path("a.7z"), home.path("out"), &said);
        if (ignoreChildren)
            QCOMPARE(::sigaction(SIGCHLD, &before, nullptr), 0);
        QCOMPARE(said, error);
        QCOMPARE(ok, error.isEmpty());
        QFile runs(log);
        QVERIFY(runs.open(QIODevice::ReadOnly));
        QCOMPARE(runs.readAll(), ignoreChildren ? QByteArray("l\n") : QByteArray("l\nx\n"));
        if (!error.isEmpty())
            return;
        QFile a(home.path("out/a.txt"));
        QFile e(home.path("out/d/e.txt"));
        QVERIFY(a.open(QIODevice::ReadOnly) && e.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), QByteArray("abc"));
        QCOMPARE(e.readAll(), QByteArray("defg"));
        QCOMPARE(QFileInfo(home.path("out/empty.txt")).size(), qint64(0));
        QVERIFY(QFileInfo(home.path("out/empty.txt")).isFile());
    }
};
TV_TEST_CLASS(TestSevenZip)

#include "tst_sevenzip.moc"
