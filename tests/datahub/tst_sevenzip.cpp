// The 7-Zip runner: exit codes, the overridable wait and file-name checks.
#include "sevenzip.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QElapsedTimer>
#include <QTest>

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
};
TV_TEST_CLASS(TestSevenZip)

#include "tst_sevenzip.moc"
