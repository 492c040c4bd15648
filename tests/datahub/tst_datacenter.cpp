// The data center's lifecycle events, instance folders, locks and backups.
#include "datacenterinterface.h"
#include "sevenzip.h"
#include "temphome.h"
#include "testregistry.h"

#include <QLockFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using compiled::DataCenterInterface;

namespace {

// Hidden names are listed too, so a stray dot file would show up in an exact comparison; a folder
// that does not exist gives an empty list.
QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

// The key, the open domains and the instance lock sit behind static calls of DataCenterInterface,
// so they outlive a test object and a test function. The tests stay independent because init()
// gives a fresh data root and cleanup() drives the static state back through the same events the
// tests use.
class TestDataCenter : public QObject
{
    Q_OBJECT
private slots:
    // The home has to exist before the first data center call, since the folders the data center
    // uses are derived from its root.
    void init() { m_home = std::make_unique<tvtest::TempHome>(); }
    void cleanup()
    {
        // Release this instance's folder before its data root goes away.
        DataCenterInterface::onDBEvent(compiled::CloseProject, {});
        // Sent after CloseProject, which has dropped the domains and their connections by then, so
        // the wipe does not meet databases that are still open.
        DataCenterInterface::onDBEvent(compiled::InitAPP, {});
        // Events such as UninitApp leave the key set, so without this line the next test would
        // start with the key of this one.
        DataCenterInterface::instanceHashString.clear();
        // Comes last, because the events above still work on folders below this root.
        m_home.reset();
    }

    void keys()
    {
        // The 17 digits are a time stamp down to the millisecond (4+2+2+2+2+2+3); the argument of
        // makeInstanceKey() is the length of the suffix, so 8 gives 25 characters and 10 gives 27.
        const QRegularExpression re("^\\d{17}[A-Z0-9]+$");
        const QString load = DataCenterInterface::makeInstanceKey(8);
        const QString fresh = DataCenterInterface::makeInstanceKey(10);
        QCOMPARE(load.size(), 25);
        QCOMPARE(fresh.size(), 27);
        QVERIFY(re.match(load).hasMatch());
        QVERIFY(re.match(fresh).hasMatch());
        // The pattern accepts any digits, even a month 13; parsing them proves that they form a
        // real date and time.
        QVERIFY(QDateTime::fromString(load.left(17), "yyyyMMddhhmmsszzz").isValid());
    }

    void paths()
    {
        tvtest::TempHome &home = *m_home;
        // A key set by hand instead of by an event makes the expected paths exact. It is the last
        // path component in two separate trees, data/db and langc/wks.
        DataCenterInterface::instanceHashString = "K";
        QCOMPARE(DataCenterInterface::dataRoot(), home.root() + "/data");
        QCOMPARE(DataCenterInterface::dataDBRoot(), home.root() + "/data/db");
        QCOMPARE(DataCenterInterface::dataDBCurrentDir(), home.root() + "/data/db/K");
        QCOMPARE(DataCenterInterface::langcWksCurrentDir(), home.root() + "/langc/wks/K");
    }

    void lifecycle()
    {
        tvtest::TempHome &home = *m_home;
        // Left-overs of an earlier run that has ended.
        QDir().mkpath(home.path("data/db/OLDKEY/files"));
        // Neither OLDKEY folder holds a lock file, so nothing marks them as in use and the wipe
        // may take both.
        QDir().mkpath(home.path("langc/wks/OLDKEY"));
        QDir().mkpath(home.path("data/xml"));
        DataCenterInterface::onDBEvent(compiled::InitAPP, {});
        QVERIFY(!QFileInfo::exists(home.path("data/db/OLDKEY")));
        QVERIFY(!QFileInfo::exists(home.path("langc/wks/OLDKEY")));
        QVERIFY(QFileInfo::exists(home.path("data/xml"))); // other data stays

        DataCenterInterface::onDBEvent(compiled::NewProject, {});
        const QString first = DataCenterInterface::instanceHashString;
        QCOMPARE(first.size(), 27);
        QVERIFY(QFileInfo(DataCenterInterface::dataDBCurrentDir()).isDir());
        QVERIFY(QFileInfo(DataCenterInterface::langcWksCurrentDir()).isDir());
        // NewProject makes the key and the folders but opens no domain; that is left to
        // InitProject.
        QVERIFY(!DataCenterInterface::axisConfig());

        DataCenterInterface::onDBEvent(compiled::InitProject, {});
        QVERIFY(DataCenterInterface::axisConfig());
        QVERIFY(DataCenterInterface::extensionConfig());
        QVERIFY(DataCenterInterface::configBD());
        QVERIFY(!DataCenterInterface::langCMain());
        QVERIFY(QFileInfo::exists(DataCenterInterface::dataDBCurrentDir() + "/files/config_BD.db"));
        QVERIFY(QSqlDatabase::database(DataCenterInterface::configBD()->connectionName()).isOpen());

        DataCenterInterface::onDBEvent(compiled::CloseProject, {});
        QVERIFY(!DataCenterInterface::axisConfig());
        QVERIFY(!QSqlDatabase::contains("extension_config"));
        // Closing drops the domain objects and connections but keeps the database files, which
        // backupAndRestore() relies on when it archives them after CloseProject.
        QVERIFY(QFileInfo::exists(DataCenterInterface::dataDBCurrentDir() + "/files/config_BD.db"));

        QTest::qWait(2); // a different millisecond, a different key
        DataCenterInterface::onDBEvent(compiled::LoadProject, {});
        // The length tells which event made the key: 25 for LoadProject, 27 for NewProject above.
        QCOMPARE(DataCenterInterface::instanceHashString.size(), 25);
        QVERIFY(!QFileInfo::exists(home.path("data/db/" + first)));
        QVERIFY(!QFileInfo::exists(home.path("langc/wks/" + first)));
        // Comparing the whole listing shows that the new folder exists and that nothing else is
        // left beside it.
        QCOMPARE(entriesOf(home.path("data/db")),
                 QStringList{DataCenterInterface::instanceHashString});

        const QString key = DataCenterInterface::instanceHashString;
        DataCenterInterface::onDBEvent(compiled::UninitApp, {});
        // UninitApp removes neither key nor folder; a folder left like this is what the InitAPP
        // wipe at the top of this test clears.
        QCOMPARE(DataCenterInterface::instanceHashString, key);
        QVERIFY(QFileInfo::exists(DataCenterInterface::dataDBCurrentDir()));
        DataCenterInterface::onDBEvent(static_cast<compiled::DBEventType>(6), {});
        QCOMPARE(DataCenterInterface::instanceHashString, key);
    }

    void wipeSparesOtherRunningInstances()
    {
        tvtest::TempHome &home = *m_home;
        // Another running instance: its folder is locked by a live process.
        QDir().mkpath(home.path("data/db/OTHER/files"));
        QDir().mkpath(home.path("langc/wks/OTHER"));
        QLockFile other(home.path("data/db/OTHER/.instance.lock"));
        // A timeout of 0 means try once without waiting. The lock stays held until unlock() below,
        // across both the InitAPP and the LoadProject wipe.
        QVERIFY(other.tryLock(0));
        // A crashed instance: its lock names a process that no longer runs.
        QDir().mkpath(home.path("data/db/DEAD/files"));
        {
            QFile dead(home.path("data/db/DEAD/.instance.lock"));
            QVERIFY(dead.open(QIODevice::WriteOnly));
            // This is the layout QLockFile writes itself: process id, application name, host name,
            // one per line. The host must be this machine, because a process id can be checked for
            // life only on the machine it belongs to.
            dead.write("999999999\nTolvex\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        DataCenterInterface::onDBEvent(compiled::InitAPP, {});
        QVERIFY(QFileInfo::exists(home.path("data/db/OTHER/files")));
        // The lock file lies in data/db/OTHER alone, yet it has to protect the folder of the same
        // key under langc/wks as well.
        QVERIFY(QFileInfo::exists(home.path("langc/wks/OTHER")));
        QVERIFY(!QFileInfo::exists(home.path("data/db/DEAD")));

        DataCenterInterface::onDBEvent(compiled::LoadProject, {});
        QVERIFY(QFileInfo::exists(home.path("data/db/OTHER/files")));
        // Kept in a variable because dataDBCurrentDir() follows the key, which NewProject replaces
        // below.
        const QString mine = DataCenterInterface::dataDBCurrentDir();
        QVERIFY(QFileInfo::exists(mine + "/.instance.lock"));
        // This instance's folder is now locked against the others' wipes.
        QLockFile probe(mine + "/.instance.lock");
        // A second QLockFile object is refused even inside the same process, so the probe sees
        // what another instance would see.
        QVERIFY(!probe.tryLock(0));
        other.unlock();
        QTest::qWait(2);
        DataCenterInterface::onDBEvent(compiled::NewProject, {});
        QVERIFY(!QFileInfo::exists(home.path("data/db/OTHER")));
        // The data center must give up its own lock when the key changes, or its previous folder
        // would survive as one in use.
        QVERIFY(!QFileInfo::exists(mine));
    }

    void initProjectWithoutKeyAndFailingDomain()
    {
        tvtest::TempHome &home = *m_home;
        // With an empty key the current folder falls back to data/db itself, so the databases are
        // expected in data/db/files.
        DataCenterInterface::instanceHashString.clear();
        // The board domain's file is a folder, so that domain alone cannot open.
        QDir().mkpath(home.path("data/db/files/config_BD.db"));
        // A domain constructor throws when its database cannot be opened, so the event has to
        // contain that error, leave this one pointer null and still open the others.
        DataCenterInterface::onDBEvent(compiled::InitProject, {});
        QVERIFY(QFileInfo::exists(home.path("data/db/files/axis_config.db")));
        QVERIFY(DataCenterInterface::axisConfig());
        QVERIFY(DataCenterInterface::extensionConfig());
        QVERIFY(!DataCenterInterface::configBD());
    }

    void backupAndRestore()
    {
        tvtest::TempHome &home = *m_home;
        if (compiled::SevenZip::program().isEmpty())
            QSKIP("7za is not installed");
        DataCenterInterface::onDBEvent(compiled::NewProject, {});
        // NewProject has made the instance folder, but the database files come with InitProject;
        // with nothing to pack, backup() answers with an empty string.
        QVERIFY(DataCenterInterface::backup().isEmpty()); // no files yet
        DataCenterInterface::onDBEvent(compiled::InitProject, {});
        // Closed first, so that no connection holds the files while they are packed, deleted and
        // replaced.
        DataCenterInterface::onDBEvent(compiled::CloseProject, {});
        const QString files = DataCenterInterface::dataDBCurrentDir() + "/files";
        // A file that belongs to no domain shows that the folder is packed as a whole and not by a
        // list of known databases.
        QFile extra(files + "/note.txt");
        QVERIFY(extra.open(QIODevice::WriteOnly));
        extra.write("before");
        extra.close();

        const QString archive = DataCenterInterface::backup();
        // The archive lies beside the files folder, not in it, so a backup does not pack an
        // earlier archive.
        QCOMPARE(archive, DataCenterInterface::dataDBCurrentDir() + "/data_db_files.7z");
        QVERIFY(QFileInfo::exists(archive));

        // WriteOnly truncates, so "after" replaces "before". Together with the deletion below,
        // restore() has to overwrite a changed file and bring back a missing one.
        QVERIFY(extra.open(QIODevice::WriteOnly));
        extra.write("after");
        extra.close();
        QFile::remove(files + "/axis_config.db");
        QVERIFY(DataCenterInterface::restore(archive));
        QVERIFY(QFileInfo::exists(files + "/axis_config.db"));
        QVERIFY(extra.open(QIODevice::ReadOnly));
        QCOMPARE(extra.readAll(), QByteArray("before"));
        extra.close();

        // A missing archive leaves the files as they are.
        QVERIFY(!DataCenterInterface::restore(home.path("missing.7z")));
        // A failed restore must not have emptied the folder before finding out that there is
        // nothing to unpack.
        QVERIFY(QFileInfo::exists(files + "/axis_config.db"));
    }

private:
    // Held by pointer so that cleanup() can destroy the home at a chosen moment and init() can
    // make a new one.
    std::unique_ptr<tvtest::TempHome> m_home;
};
TV_TEST_CLASS(TestDataCenter)

#include "tst_datacenter.moc"
