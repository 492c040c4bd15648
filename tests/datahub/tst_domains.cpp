// The configuration domains: their tables, seed rows and the installed-module query.
#include "datacenterinterface.h"
#include "temphome.h"
#include "testregistry.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// The CREATE statements as SQLite keeps them, in creation order.
QStringList schema(const QString &connection)
{
    // Looks up a connection that a domain has registered under this name, so the domain object
    // must still be alive when this is called.
    QSqlQuery q(QSqlDatabase::database(connection));
    QStringList out;
    // The name filter leaves out tables SQLite adds itself, such as sqlite_sequence, which appears
    // as soon as a table uses AUTOINCREMENT.
    q.exec("SELECT sql FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
           "ORDER BY rowid");
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Turns each result row into one string with its columns joined by '|', so id 1, name HSC0, type
// HSC becomes "1|HSC0|HSC" and a whole result fits into one comparison. NULL becomes an empty
// string.
QStringList column(const QString &connection, const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(connection));
    QStringList out;
    // A failing query comes back as a single "error: ..." entry, so the comparison in the test
    // fails and prints SQLite's reason instead of an unexplained empty list.
    if (!q.exec(sql))
        return {"error: " + q.lastError().text()};
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i).toString();
        out << row.join('|');
    }
    return out;
}

} // namespace

// The tests build domains directly on a temporary folder, without the data center's events, and
// look at the result through the helpers above. Both sides meet by connection name, and such a
// name is registered for the whole process, so a domain must be destroyed before another of its
// type is built; the inner blocks in the tests see to that.
class TestDomains : public QObject
{
    Q_OBJECT
private slots:
    void newInstanceCreatesTablesAndSeeds()
    {
        tvtest::TempHome home;
        // The test does not create this folder; the domain constructor has to make it along with
        // its files subfolder.
        const QString dir = home.path("inst");
        {
            // Lives in its own block so that its destructor runs before the check that the
            // connection name is gone.
            compiled::AxisConfigDomain axis(dir);
            QCOMPARE(axis.connectionName(), QString("axis_config"));
            QVERIFY(QFileInfo::exists(dir + "/files/axis_config.db"));
            // The comparison is on the literal SQL text and on creation order, so even a changed
            // space or a reordered CREATE statement fails here.
            QCOMPARE(
                schema("axis_config"),
                QStringList({
                    "CREATE TABLE \"axis_register\" (\"id\" INTEGER, \"name\" TEXT NOT NULL "
                    "UNIQUE, \"type\" TEXT NOT NULL, PRIMARY KEY(\"id\" AUTOINCREMENT))",
                    "CREATE TABLE \"axis_set\" (\"id\" INTEGER, \"name\" TEXT NOT NULL, "
                    "\"axisNum\" INTEGER, PRIMARY KEY(\"id\" AUTOINCREMENT))",
                    "CREATE TABLE \"axis_config\" (\"id\" INTEGER, \"axisId\" INTEGER, "
                    "\"key\" TEXT NOT NULL, \"value\" TEXT, PRIMARY KEY(\"id\" AUTOINCREMENT))",
                    "CREATE TABLE \"axis_msg\" (\"id\" INTEGER, \"axisId\" INTEGER, "
                    "\"axisNum\" INTEGER, \"PLS\" TEXT NOT NULL, \"DIR\" TEXT NOT NULL, "
                    "PRIMARY KEY(\"id\" AUTOINCREMENT))",
                    "CREATE TABLE \"axesGroup_set\" (\"id\" INTEGER, \"name\" TEXT NOT NULL, "
                    "\"groupNum\" INTEGER, PRIMARY KEY(\"id\" AUTOINCREMENT))",
                    "CREATE TABLE \"axesGroup_config\" (\"id\" INTEGER, \"groupId\" INTEGER, "
                    "\"key\" TEXT NOT NULL, \"value\" TEXT, PRIMARY KEY(\"id\" AUTOINCREMENT))",
                }));
            // Four HSC rows and eight Y rows make 12, numbered in insertion order: Yn gets id n +
            // 5, for example Y3 has id 9.
            QCOMPARE(column("axis_config", "SELECT id, name, type FROM axis_register ORDER BY id"),
                     QStringList({"1|HSC0|HSC", "2|HSC1|HSC", "3|HSC2|HSC", "4|HSC3|HSC", "5|Y0|Y",
                                  "6|Y1|Y", "7|Y2|Y", "8|Y3|Y", "9|Y4|Y", "10|Y5|Y", "11|Y6|Y",
                                  "12|Y7|Y"}));
            // Declared after the domain, so it is destroyed before it; a query should not outlive
            // the connection it uses when that connection is removed.
            QSqlQuery dup(QSqlDatabase::database("axis_config"));
            // Y3 is already among the seed rows, so the UNIQUE rule on name has to refuse it.
            QVERIFY(!dup.exec("INSERT INTO axis_register (name, type) VALUES ('Y3', 'Y')"));
        }
        QVERIFY(!QSqlDatabase::contains("axis_config"));

        // One expected schema serves both module domains: they have the same three tables, kept in
        // separate files.
        const QString moduleSchema[] = {
            "CREATE TABLE \"module_set\" (\"id\" INTEGER, \"type\" TEXT NOT NULL, \"name\" TEXT "
            "NOT NULL, \"slot\" INTEGER, PRIMARY KEY(\"id\" AUTOINCREMENT))",
            "CREATE TABLE \"module_config\" (\"id\" INTEGER, \"moduleId\" INTEGER, \"key\" TEXT "
            "NOT NULL, \"value\" TEXT, PRIMARY KEY(\"id\" AUTOINCREMENT))",
            "CREATE TABLE \"module_values\" (\"key\" TEXT NOT NULL PRIMARY KEY, \"value\" TEXT "
            "NOT NULL)"};
        compiled::ExtensionConfigDomain ext(dir);
        compiled::ConfigBDDomain bd(dir);
        QVERIFY(QFileInfo::exists(dir + "/files/extension_config.db"));
        QVERIFY(QFileInfo::exists(dir + "/files/config_BD.db"));
        const QStringList modules{moduleSchema[0], moduleSchema[1], moduleSchema[2]};
        QCOMPARE(schema("extension_config"), modules);
        QCOMPARE(schema("config_BD"), modules);
        // The constants must match the table names in the CREATE statements, as code that builds
        // SQL from them would otherwise miss the table.
        QCOMPARE(QString(compiled::AxisConfigDomain::TB_axis_msg), QString("axis_msg"));
        QCOMPARE(QString(compiled::ConfigBDDomain::TB_module_config), QString("module_config"));
    }

    void existingFileKeepsRowsAndGetsMissingTables()
    {
        tvtest::TempHome home;
        const QString dir = home.path("inst");
        {
            // The first pass creates and seeds the file, then changes it; the end of the block
            // closes it, so the second domain meets an existing file.
            compiled::AxisConfigDomain axis(dir);
            QSqlQuery q(QSqlDatabase::database("axis_config"));
            // Leaves 11 of the 12 seed rows. A second seeding would bring Y7 back and the count
            // below would show it.
            QVERIFY(q.exec("DELETE FROM axis_register WHERE name = 'Y7'"));
            QVERIFY(q.exec("DROP TABLE axis_msg"));
            // A row in a table that is not dropped shows that existing tables are not created
            // anew.
            QVERIFY(q.exec("INSERT INTO axis_set (name, axisNum) VALUES ('Axis1', 1)"));
        }
        compiled::AxisConfigDomain axis(dir);
        // No seed rows again, rows kept, only the missing table created.
        QCOMPARE(column("axis_config", "SELECT count(*) FROM axis_register"), QStringList{"11"});
        QCOMPARE(column("axis_config", "SELECT name FROM axis_set"), QStringList{"Axis1"});
        // The "0" proves that the table is back and empty; if it were still missing, column()
        // would return its error entry.
        QCOMPARE(column("axis_config", "SELECT count(*) FROM axis_msg"), QStringList{"0"});
        // Five tables that were kept plus the recreated axis_msg.
        QCOMPARE(schema("axis_config").size(), 6);
        // The pragma runs only on a new file; SQLite's default is off.
        QCOMPARE(column("axis_config", "PRAGMA foreign_keys"), QStringList{"0"});
    }

    void newFileHasForeignKeysOn()
    {
        tvtest::TempHome home;
        compiled::ConfigBDDomain bd(home.path("inst"));
        // SQLite keeps this setting per connection and not in the file, so it has to be asked
        // through the domain's own connection; another connection to the same file would report
        // its own value.
        QCOMPARE(column("config_BD", "PRAGMA foreign_keys"), QStringList{"1"});
    }

    void installedModules()
    {
        tvtest::TempHome home;
        compiled::ExtensionConfigDomain ext(home.path("inst"));
        // The table exists but has no rows yet, which gives an empty list.
        QVERIFY(ext.getInstalledModuleList().isEmpty());
        QSqlQuery q(QSqlDatabase::database("extension_config"));
        // The slots go in as 2, 1 and NULL, so insertion order differs from the slot order
        // expected below.
        QVERIFY(q.exec("INSERT INTO module_set (type, name, slot) VALUES ('AI', 'AI4', 2)"));
        QVERIFY(q.exec("INSERT INTO module_set (type, name, slot) VALUES ('DI', 'DI16', 1)"));
        QVERIFY(q.exec("INSERT INTO module_set (type, name, slot) VALUES ('DO', 'DO8', NULL)"));
        const auto list = ext.getInstalledModuleList();
        QCOMPARE(list.size(), 3);
        // SQLite sorts NULL before any number, so the module without a slot comes first, and its
        // NULL reads as 0. The display name is put together from slot and name: NULL and DO8 give
        // "#0 DO8", 2 and AI4 give "#2 AI4".
        QCOMPARE(list.at(0).value("name").toString(), QString("#0 DO8"));
        QCOMPARE(list.at(0).value("slot").toInt(), 0);
        QCOMPARE(list.at(1).value("name").toString(), QString("#1 DI16"));
        QCOMPARE(list.at(2).value("name").toString(), QString("#2 AI4"));
        QCOMPARE(list.at(2).value("slot").toInt(), 2);
        // The entries carry just these two keys; the id and type columns are not passed on.
        QCOMPARE(list.at(2).keys(), QStringList({"name", "slot"}));
        QVERIFY(q.exec("DROP TABLE module_set"));
        // A failed query must not throw; the caller gets the same empty list as for no modules.
        QVERIFY(ext.getInstalledModuleList().isEmpty()); // failure only logged
    }

    void unopenableDatabaseThrows()
    {
        tvtest::TempHome home;
        // "files" is a plain file, so the database folder cannot be made.
        QDir().mkpath(home.path("inst"));
        // Opening for writing creates the empty file, and a folder cannot be made where a file of
        // that name exists.
        QFile f(home.path("inst/files"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Without this flag the test would also pass if the constructor returned normally, since
        // the checks in the handler would not run.
        bool threw = false;
        try {
            compiled::AxisConfigDomain axis(home.path("inst"));
        } catch (const std::runtime_error &e) {
            threw = true;
            // The text is compared exactly, so rewording the message in the domain code breaks
            // this test. An exception not derived from std::runtime_error would not be caught here
            // at all.
            QCOMPARE(QString(e.what()), QString("database open failed."));
        }
        QVERIFY(threw);
    }
};
TV_TEST_CLASS(TestDomains)

#include "tst_domains.moc"
