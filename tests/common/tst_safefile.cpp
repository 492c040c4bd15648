// The write-then-replace writer every user file goes through: a write that fails, a
// short write nobody looked at and a tail the disk refuses at the final flush all
// leave the old file as it was.
#include "safefile.h"
#include "testregistry.h"
#include "writebudget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

QByteArray pattern(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char('a' + i % 26);
    return b;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Only the target: no temporary file left beside it.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden);
}

// While it lives, no file of this process may grow beyond limit bytes: writes past it
// fail with "File too large" (the signal that would end the process is ignored).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = m_old;
        l.rlim_cur = limit;
        m_ok = ::setrlimit(RLIMIT_FSIZE, &l) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
    bool m_ok = false;
};

} // namespace

class TestSafeFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_target;
    const QByteArray m_old = QByteArray("the project as it was");

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        for (const QString &f : filesIn(m_dir.path()))
            QFile::remove(m_dir.filePath(f));
        m_target = m_dir.filePath("Plant.tvp");
        QFile f(m_target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(m_old), qint64(m_old.size()));
    }

    void writesAndReplaces()
    {
        const QByteArray data = pattern(100000);
        QString cause = "untouched";
        QVERIFY(tv::writeFileSafely(m_target, data, &cause));
        QCOMPARE(cause, QString("untouched"));
        QCOMPARE(readAll(m_target), data);
        QCOMPARE(filesIn(m_dir.path()), QStringList{"Plant.tvp"});
    }

    // The budget stands for a disk with that much room; the write that meets its end
    // fails and the target stays.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<qint64>("room");
        QTest::newRow("no room") << 100 << qint64(0);
        QTest::newRow("one byte short") << 100 << qint64(99);
        QTest::newRow("large, half") << 102404 << qint64(51200);
        QTest::newRow("large, last page") << 102404 << qint64(102404 - 4096);
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(int, size);
        QFETCH(qint64, room);
        tvtest::WriteBudget budget(room);
        QString cause;
        QVERIFY(!tv::writeFileSafely(m_target, pattern(size), &cause));
        QCOMPARE(cause, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        QCOMPARE(readAll(m_target), m_old);
        QCOMPARE(filesIn(m_dir.path()), QStringList{"Plant.tvp"});
        QCOMPARE(budget.left(), qint64(0));
    }

    // A caller that writes once and never looks at the count still cannot replace the
    // target with the part that was written.
    void shortWriteNobodyCheckedFailsTheCommit()
    {
        tvtest::WriteBudget budget(4096);
        tv::SafeFile file(m_target);
        QVERIFY(file.open());
        const QByteArray data = pattern(102404);
        QCOMPARE(file.write(data), qint64(4096));
        QVERIFY(file.failed());
        QVERIFY(!file.commit());
        QCOMPARE(readAll(m_target), m_old);
        QCOMPARE(filesIn(m_dir.path()), QStringList{"Plant.tvp"});
    }

    // Small writes sit in the file's buffer; the system refuses them only when the
    // buffer goes out at the commit. The target must stay then too.
    void tailRefusedAtTheFinalFlush()
    {
        tv::SafeFile file(m_target);
        QVERIFY(file.open());
        const QByteArray piece = pattern(100);
        bool written = true;
        {
            FileSizeLimit limit(1000);
            if (!limit.ok())
                QSKIP("the file size limit cannot be set here");
            for (int i = 0; i < 50; ++i)
                written = file.write(piece) == piece.size() && written;
            QVERIFY(written); // all of it still buffered
            QVERIFY(!file.commit());
        }
        QCOMPARE(file.cause(), QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(readAll(m_target), m_old);
        QCOMPARE(filesIn(m_dir.path()), QStringList{"Plant.tvp"});
    }

    void unwritableFolderNamesTheCause()
    {
        QString cause;
        QVERIFY(!tv::writeFileSafely(m_dir.filePath("missing/Plant.tvp"), "x", &cause));
        QVERIFY(!cause.isEmpty());
        QCOMPARE(filesIn(m_dir.path()), QStringList{"Plant.tvp"});
    }

    void droppedWithoutCommit()
    {
        {
            tv::SafeFile file(m_target);
            QVERIFY(file.open());
            QVERIFY(file.writeAll("half of it"));
        }
        QCOMPARE(readAll(m_target), m_old);
        QCOMPARE(filesIn(m_dir.path()), QStringList{"Plant.tvp"});
    }

    // Only paths inside the scratch folder of the living guard are scratch; an inner
    // guard gives the outer one back.
    void scratchFolderMarksItsPathsOnly()
    {
        const QString scratch = m_dir.filePath("stage");
        QVERIFY(!tv::isScratchPath(scratch + "/MAIN.pgm"));
        {
            tv::ScratchFolder outer(scratch);
            QVERIFY(tv::isScratchPath(scratch + "/MAIN.pgm"));
            QVERIFY(!tv::isScratchPath(scratch + "2/MAIN.pgm"));
            QVERIFY(!tv::isScratchPath(scratch + "/../Plant.tvp"));
            QVERIFY(!tv::isScratchPath(m_target));
            {
                tv::ScratchFolder none{QString()};
                QVERIFY(!tv::isScratchPath(scratch + "/MAIN.pgm"));
            }
            QVERIFY(tv::isScratchPath(scratch + "/MAIN.pgm"));
        }
        QVERIFY(!tv::isScratchPath(scratch + "/MAIN.pgm"));
    }

    // A scratch file is written straight to its name; whatever fails, or is never
    // committed, leaves no file, and the failure reads as that of a safe file.
    void scratchFileWrittenOrGone_data()
    {
        QTest::addColumn<qint64>("room"); // -1: no limit
        QTest::addColumn<bool>("commit");
        QTest::addColumn<bool>("kept");
        QTest::newRow("written") << qint64(-1) << true << true;
        QTest::newRow("disk full half way") << qint64(51200) << true << false;
        QTest::newRow("dropped without commit") << qint64(-1) << false << false;
    }
    void scratchFileWrittenOrGone()
    {
        QFETCH(qint64, room);
        QFETCH(bool, commit);
        QFETCH(bool, kept);
        const QString path = m_dir.filePath("MAIN.pgm");
        const QByteArray data = pattern(102404);
        tv::takeLastSafeWriteFailure();
        {
            tvtest::WriteBudget budget(room);
            tv::ScratchFile file(path);
            QVERIFY(file.open());
            file.write(data);
            if (commit)
                QCOMPARE(file.commit(), kept);
            if (room >= 0) {
                QCOMPARE(file.cause(), QString::fromLocal8Bit(std::strerror(ENOSPC)));
                QCOMPARE(tv::takeLastSafeWriteFailure(), file.cause());
            }
        }
        QCOMPARE(QFileInfo::exists(path), kept);
        if (kept)
            QCOMPARE(readAll(path), data);
        QCOMPARE(readAll(m_target), m_old);
    }
};
TV_TEST_CLASS(TestSafeFile)

#include "tst_safefile.moc"
