// The log set-up: folder, file name, line format and rotation.
#include "logsetup.h"
#include "testregistry.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <spdlog/spdlog.h>

// Tests the log set-up with HOME pointing to a temporary folder. The default logger and HOME
// belong to the process, so init saves both and cleanup restores them around each test. The folder
// itself is shared by the tests, which therefore use different file names.
class TestLogSetup : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_previous = spdlog::default_logger();
        m_oldHome = qgetenv("HOME");
        QVERIFY(m_dir.isValid());
        // Must precede setupLog, whose log folder is then found below this path.
        qputenv("HOME", m_dir.path().toLocal8Bit());
    }
    void cleanup()
    {
        spdlog::set_default_logger(m_previous);
        qputenv("HOME", m_oldHome);
    }

    void fileInDateFolder()
    {
        // The date is taken before and after the set-up, so a run across midnight still matches
        // one of the two.
        const QString before = QDateTime::currentDateTime().toString("yyyyMMdd");
        setupLog("app");
        SPDLOG_INFO("LOG inited");
        const QString after = QDateTime::currentDateTime().toString("yyyyMMdd");
        const QStringList days =
            QDir(m_dir.path() + "/tolvex/log").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(days.size(), 1);
        QVERIFY(days.first() == before || days.first() == after);
        const QString folder = m_dir.path() + "/tolvex/log/" + days.first();
        const QStringList files = QDir(folder).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        // The name carries 17 digits. "app_log." is eight characters long, so mid(8, 8) below
        // picks the first eight digits, which must equal the date folder.
        QVERIFY2(QRegularExpression("^app_log\\.\\d{17}\\.txt$").match(files.first()).hasMatch(),
                 qPrintable(files.first()));
        QCOMPARE(files.first().mid(8, 8), days.first());
        QCOMPARE(QString::fromStdString(spdlog::default_logger()->name()), QString("default"));
        // Read while the logger is still open and without a flush here, so an info line has to
        // reach the file at once. The pattern spans the whole text: the set-up adds no line of its
        // own, and lines end in CR LF. The file name and line number in it come from the
        // SPDLOG_INFO macro.
        QFile f(folder + "/" + files.first());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY2(
            QRegularExpression("^\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\]\\[default\\]\\[-I-\\]"
                               "\\[thread \\d+\\]\\[tst_logsetup\\.cpp:\\d+\\] LOG inited\r\n$")
                .match(text)
                .hasMatch(),
            qPrintable(text));
    }

    void rotation()
    {
        const QString path = m_dir.path() + "/rot_log.txt";
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("from the previous run\r\n");
        }
        QVERIFY(logsetup::installDefaultLogger(path.toStdString(), 1, false));
        // Rotated on open: the earlier content moved to ".1".
        QFile first(m_dir.path() + "/rot_log.1.txt");
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), QByteArray("from the previous run\r\n"));
        first.close();

        // 10600 lines of at least 1000 characters make more than 10.6 million bytes. That is
        // enough for one rotation: over 10 million bytes end in the ".1" file, replacing the
        // earlier run's content, and under a million remain in the current one.
        const std::string line(1000, 'x');
        for (int i = 0; i < 10600; ++i)
            spdlog::info("{}", line);
        QVERIFY(QFileInfo(m_dir.path() + "/rot_log.1.txt").size() > 10000000);
        QVERIFY(QFileInfo(m_dir.path() + "/rot_log.1.txt").size() <=
                qint64(logsetup::kMaxFileBytes));
        QVERIFY(QFileInfo(path).size() < 1000000);
        QVERIFY(!QFileInfo::exists(m_dir.path() + "/rot_log.2.txt")); // one rotated file kept
    }

    // When the file cannot be opened, installDefaultLogger returns false and the very same logger
    // object stays in place, so logging goes on as before.
    void failureKeepsPreviousLogger()
    {
        auto before = spdlog::default_logger();
        // The folder is a plain file, so the log file cannot be opened.
        QFile blocker(m_dir.path() + "/blocked");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!logsetup::installDefaultLogger((m_dir.path() + "/blocked/app.txt").toStdString(),
                                                1, false));
        QCOMPARE(spdlog::default_logger(), before);
    }

private:
    // A member, so it lasts for the whole class, and files of one test are still there in the
    // next.
    QTemporaryDir m_dir;
    // Shares ownership, which keeps the earlier logger alive while a test has its own installed.
    std::shared_ptr<spdlog::logger> m_previous;
    QByteArray m_oldHome;
};
TV_TEST_CLASS(TestLogSetup)

#include "tst_logsetup.moc"
