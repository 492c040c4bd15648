// The project model: model mapping, names and the small list operations.
#include "project.h"
#include "temphome.h"
#include "testregistry.h"

#include <QTest>

// Checks how a project object turns the type, point count and model identifier it is given into
// the values it reports, and how it keeps its names, passwords, table lists and temporary files.
// The two model tests are data driven: each row holds the inputs first and the expected results
// after them, and the test body runs once per row. Every test builds its own local project, so
// nothing carries over between them. The exception is the shared instance, which namesAndTests
// creates and destroys itself because the free family checks read it.
class TestProjectModel : public QObject
{
    Q_OBJECT
private slots:
    // The first three columns feed initProject and the last three are what the project must report
    // afterwards. An empty uid makes the project build one from the mapped type: RZC5 becomes RZ10
    // and then "RZ series/RZ10".
    void initProjectMapsModels_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("plcType");
        QTest::addColumn<QString>("pointCount");
        QTest::addColumn<QString>("plcUID");
        QTest::newRow("hardware code") << "RZC5"
                                       << ""
                                       << ""
                                       << "RZ10"
                                       << ""
                                       << "RZ series/RZ10";
        QTest::newRow("protocol code") << "VL409"
                                       << ""
                                       << ""
                                       << "RZ30"
                                       << ""
                                       << "RZ series/RZ30";
        QTest::newRow("type code stays") << "RZ52"
                                         << "60"
                                         << ""
                                         << "RZ52"
                                         << "60"
                                         << "RZ series/RZ52";
        // The points argument and the uid disagree here, and the uid wins: 16 goes in, QV30-32 is
        // named, and 32 comes out.
        QTest::newRow("model name as type") << "QV30-32"
                                            << "16"
                                            << "QV series/QV30-32"
                                            << "QV30-32"
                                            << "32"
                                            << "QV series/QV30-32";
        // Only the uid changes: QV20-16 is reported as QV35-16 while type and points stay. The
        // next row shows that the 32-point QV20 is not mapped this way.
        QTest::newRow("16-point QV20") << "RZ30"
                                       << "16"
                                       << "QV series/QV20-16"
                                       << "RZ30"
                                       << "16"
                                       << "QV series/QV35-16";
        QTest::newRow("QV20-32 kept") << "RZ30"
                                      << "32"
                                      << "QV series/QV20-32"
                                      << "RZ30"
                                      << "32"
                                      << "QV series/QV20-32";
    }
    void initProjectMapsModels()
    {
        QFETCH(QString, type);
        QFETCH(QString, points);
        QFETCH(QString, uid);
        // Declared before the project so that it is destroyed after it.
        tvtest::TempHome home;
        project p;
        // A backslash is a character of a file name on this system: kept as it stands.
        p.initProject("/work/A\\pump.tvp", type, 1, points, uid);
        QCOMPARE(p.path(), QString("/work/A\\pump.tvp"));
        // Only the forward slash separates folders here, so the name keeps "A\" and loses just the
        // directory and the extension.
        QCOMPARE(p.name(), QString("A\\pump"));
        QTEST(p.plcType(), "plcType");
        QTEST(p.pointCount(), "pointCount");
        QTEST(p.plcUID(), "plcUID");
        QCOMPARE(p.codeMode(), 1);
        p.close();
    }

    void setPLCModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("plcType");
        QTest::addColumn<QString>("pointCount");
        QTest::addColumn<QString>("plcUID");
        // With no points given, the count comes from the model's suffix, and the type follows it:
        // QV35-32 gives RZ10 with 32, QV35-16 gives RZ30 with 16.
        QTest::newRow("QV35-32") << "QV35-32"
                                 << ""
                                 << "RZ10"
                                 << "32"
                                 << "QV series/QV35-32";
        QTest::newRow("QV35-16") << "QV35-16"
                                 << ""
                                 << "RZ30"
                                 << "16"
                                 << "QV series/QV35-16";
        // setPLCModel clears the 60 for this model, whereas initProject keeps the same 60 for type
        // RZ52.
        QTest::newRow("RZ52 drops points") << "RZ52"
                                           << "60"
                                           << "RZ52"
                                           << ""
                                           << "RZ series/RZ52";
        QTest::newRow("RZ50 60TD") << "RZ50"
                                   << "60TD"
                                   << "RZ50"
                                   << "60TD"
                                   << "RZ series/RZ50";
    }
    void setPLCModel()
    {
        QFETCH(QString, model);
        QFETCH(QString, points);
        project p;
        p.setPLCModel(model, points);
        QTEST(p.plcType(), "plcType");
        QTEST(p.pointCount(), "pointCount");
        QTEST(p.plcUID(), "plcUID");
        // The expectation is computed from the inputs, so the rows need no extra column; it is
        // true only for the RZ50 row with 60TD.
        QCOMPARE(p.isRZ50Model60TD(), model == "RZ50" && points == "60TD");
    }

    void namesAndTests()
    {
        project p;
        p.setPath("D:/work/pump.tvp");
        QCOMPARE(p.name(), QString("pump"));
        QCOMPARE(p.projectDir(), QString("D:/work"));
        p.setPath("D:/work/noextension");
        QCOMPARE(p.name(), QString("noextension"));
        // Number 3 is set before number 1, so the answers for the unset numbers 0 and 7 show that
        // they do not simply get the latest password.
        p.setExtensionPassword(3, "third");
        p.setExtensionPassword(1, "first");
        QCOMPARE(p.extensionPassword(0), QString("third"));
        QCOMPARE(p.extensionPassword(7), QString("third"));
        QCOMPARE(p.extensionPassword(1), QString("first"));
        // An unset password is an empty string but not a null one, a difference QString keeps.
        QVERIFY(p.password().isEmpty() && !p.password().isNull());

        QVERIFY(isQV20_32Uid("QV series/QV20-32"));
        // The series part counts too: a QV20 model under the RZ series is refused.
        QVERIFY(!isQV20Uid("RZ series/QV20"));
        QVERIFY(isQV30Uid("QV series/QV30-16"));
        // QV30 appearing later in the model name is not enough for a match.
        QVERIFY(!isQV30Uid("QV series/QV35-QV30"));
        QVERIFY(isQV35_60Uid("QV series/QV35-60"));
        // The local project does not count here: this check looks at the shared instance, so it
        // must run before createInstance.
        QVERIFY(!isRZ50FamilyProject()); // no instance
        project::createInstance();
        // RZ60 satisfies both the wider RZ50 family check and its own.
        project::instance()->setPLCModel("RZ60", "");
        QVERIFY(isRZ50FamilyProject());
        QVERIFY(isRZ60Project());
        project::destroyInstance();
        QVERIFY(!project::instance());
    }

    void monitorPathsAndClose()
    {
        tvtest::TempHome home;
        project p;
        p.initProject(home.path("p/a.tvm"), "RZ10", 0, "", "");
        p.addMonitorTablePath("C:\\one\\t1", false);
        p.addMonitorTablePath("C:\\two\\t2", false);
        // This path ends in t1 like the first one. Afterwards the first is gone and the new one
        // stands last, behind t2.
        p.addMonitorTablePath("D:\\other\\t1", true);
        QStringList paths;
        p.monitorTablePaths(paths);
        QCOMPARE(paths, QStringList({"C:\\two\\t2", "D:\\other\\t1"}));
        p.addDefaultSymbolTables();
        QStringList symbols;
        p.symbolTableNames(symbols);
        QCOMPARE(symbols, QStringList({"SymbolTable_1", "GlobalSymbol"}));
        p.close();
        // The list still holds the two earlier names, so finding it empty shows that the call
        // resets it as well as that close dropped the tables.
        p.symbolTableNames(symbols);
        QVERIFY(symbols.isEmpty());
        p.monitorTablePaths(paths);
        QCOMPARE(paths.size(), 2);
    }

    void clearFolderFilesKeepsUserFiles()
    {
        tvtest::TempHome home;
        project p;
        p.setPath(home.path("p/a.tvp"));
        QDir().mkpath(home.path("p/temp"));
        QString dir;
        // The call reports success with nothing to remove, and fills dir with the temp folder
        // beside the project file.
        QVERIFY(p.clearFolderFiles(dir)); // nothing there
        QCOMPARE(dir, home.path("p/temp"));
        // Each file is created empty and closed when f leaves scope.
        for (const char *n : {"mine.tmp", "users.txt"}) {
            QFile f(home.path("p/temp/") + n);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Only this file is noted as the project's own, which is what separates it from users.txt
        // in the same folder.
        p.noteCreatedFile(home.path("p/temp/mine.tmp"));
        dir.clear();
        QVERIFY(p.clearFolderFiles(dir));
        QVERIFY(!QFileInfo::exists(home.path("p/temp/mine.tmp")));
        QVERIFY(QFileInfo::exists(home.path("p/temp/users.txt")));
    }

    // What one open project placed beside it is its own: another project, or the same
    // one after it was closed, removes nothing of it, and a file the user put in its
    // place since is the user's.
    void clearFolderFilesTakesOnlyThisOpensFiles()
    {
        tvtest::TempHome home;
        project first;
        first.setPath(home.path("p/a.tvp"));
        QDir().mkpath(home.path("p/temp"));
        const QString made = home.path("p/temp/made.tmp");
        const QString replaced = home.path("p/temp/replaced.tmp");
        for (const QString &path : {made, replaced}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("program") == 7);
            // Closing first puts the seven bytes on disk before the path is noted.
            f.close();
            first.noteCreatedFile(path);
        }
        // The user's own file under the name of one of them.
        QVERIFY(QFile::remove(replaced));
        QFile users(replaced);
        // The replacement has the same path but different content and length, 14 bytes against 7,
        // so the path alone cannot identify the noted file.
        QVERIFY(users.open(QIODevice::WriteOnly) && users.write("the user's own") == 14);
        users.close();

        // Both project files lie in p, so both projects share p/temp. The second one clears first,
        // while made.tmp still exists; in the other order its survival could not be checked.
        project second;
        second.setPath(home.path("p/b.tvp"));
        QString dir;
        QVERIFY(second.clearFolderFiles(dir));
        QVERIFY(QFileInfo::exists(made));
        dir.clear();
        QVERIFY(first.clearFolderFiles(dir));
        QVERIFY(!QFileInfo::exists(made));
        QVERIFY(QFileInfo::exists(replaced));
        // Reading the content back shows the file was left untouched, which its existence alone
        // would not.
        QFile kept(replaced);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the user's own"));
    }
};
TV_TEST_CLASS(TestProjectModel)

#include "tst_projectmodel.moc"
