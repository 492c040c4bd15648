// The ST and PIL generators end to end: fixture projects compiled through the
// C interface and compared file by file with listings written by hand.
#include "driver.h"
#include "generators.h"
#include "tvcc.h"
#include "testregistry.h"
#include "tvcctestutil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using tvcctest::CoutCapture;

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool copyFixtureFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
            return false;
    }
    return true;
}

}  // namespace

class TestGenerators : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;

    QString fixture(const QString& name)
    {
        const QString target = dir_.filePath(name);
        QDir(target).removeRecursively();
        if (!copyFixtureFolder(QStringLiteral(TVCC_DATA_DIR) + "/" + name, target))
            return QString();
        return target;
    }

    // Every file of expected/ must equal the file of the same name in out/.
    void compareOutputs(const QString& fixtureName, const QString& project)
    {
        const QDir expected(QStringLiteral(TVCC_DATA_DIR) + "/" + fixtureName + "/expected");
        const QDir out(project + "/out");
        const QStringList produced = out.entryList(QDir::Files, QDir::Name);
        QStringList wanted = expected.entryList(QDir::Files, QDir::Name);
        QCOMPARE(produced, wanted);
        for (const QString& name : wanted) {
            const QByteArray actual = readFile(out.filePath(name));
            const QByteArray want = readFile(expected.filePath(name));
            if (actual != want) {
                // The produced file next to the test, for a look at the difference.
                QDir().mkpath("generator-actual/" + fixtureName);
                QFile f("generator-actual/" + fixtureName + "/" + name);
                if (f.open(QIODevice::WriteOnly))
                    f.write(actual);
            }
            QVERIFY2(actual == want, qPrintable(name + ":\n" + QString::fromUtf8(actual)));
        }
    }

private slots:
    void initTestCase()
    {
        registerBuiltInGenerators();
        QCOMPARE(tvccInit(TVCC_TABLE_PATH, qPrintable(dir_.path())), 0);
    }
    void cleanupTestCase()
    {
        tvccDeinit();
        tvccClean(nullptr);
    }

    void compileAllFixture()
    {
        const QString project = fixture("stproject");
        QVERIFY(!project.isEmpty());
        CoutCapture log;
        QCOMPARE(tvccComileAll(qPrintable(project)), 0);
        compareOutputs("stproject", project);
        char message[4096], file[512];
        int code = 0, line = 0, column = 0;
        QCOMPARE(tvccAquireEvent(message, &code, file, &line, &column), 0);
    }
};
TV_TEST_CLASS(TestGenerators)

#include "tst_generators.moc"
