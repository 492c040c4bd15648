// The C interface as a host sees it.
#include "tvcc.h"
#include "testregistry.h"
#include "tvcctestutil.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

// Calls the exported functions as a host would and checks return codes, output buffers and effects
// on disk. The library keeps its instruction table, error count and event queue between calls, so
// cleanup() releases them after each test. Reported diagnostics enter the queue, and the host
// takes them one per call, oldest first, until the call returns 0. Tests that redirect diagnostics
// to a local stream must point them back to std::cout before that stream ends.
class TestCInterface : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        tvccDeinit();
        tvccClean(nullptr);
    }

    void exportsAndVersion()
    {
        QLibrary lib(TVCC_LIBRARY_PATH);
        QVERIFY2(lib.load(), qPrintable(lib.errorString()));
        // The names are looked up as strings at run time, so an exported spelling such as
        // tvccComileAll must match letter for letter or a host fails to load it.
        for (const char* name : {"tvccGetVersion", "tvccInit", "tvccDeinit", "tvccCompile", "tvccComileAll",
                                 "tvccClean", "tvccAquireEvent", "tvccCreateAnalyzer", "tvccAnalysisIns"})
            QVERIFY2(lib.resolve(name), name);
        // resolve() returns an untyped function pointer. The compiler cannot check this cast, so
        // it has to follow the declaration by hand.
        auto version = reinterpret_cast<const char* (*)()>(lib.resolve("tvccGetVersion"));
        QCOMPARE(QString(version()), QString("v1.01b"));
        QCOMPARE(QString(tvccGetVersion()), QString("v1.01b"));
    }

    void initFailures()
    {
        QTemporaryDir dir;
        tvcctest::CoutCapture log;
        QCOMPARE(tvccInit(qPrintable(dir.filePath("none.xml")), "base"), -2);
        QFile bad(dir.filePath("bad.xml"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("<functionTable><group>");
        bad.close();
        QCOMPARE(tvccInit(qPrintable(bad.fileName()), "base"), -2);
        // Matches up to a bare line feed, so this message must not end in a carriage return,
        // unlike the format error checked next.
        QCOMPARE(QString::fromStdString(log.text()).section('\n', 0, 0), QString::fromUtf8("Error: 找不到指令表"));
        QVERIFY(QString::fromStdString(log.text()).contains(QString::fromUtf8("Error: 指令表格式错误\r\n")));
        QCOMPARE(tvccInit(TVCC_TABLE_PATH, "base"), 0);
        // A failed init returns -2 even when a good table was loaded just before.
        QCOMPARE(tvccInit(qPrintable(dir.filePath("none.xml")), "base"), -2);
    }

    void aquireEvent()
    {
        std::ostringstream sink;
        tvcc::resetDiagnostics(sink);
        // The fill text and the -7 values show that an empty queue leaves the outputs as they
        // were.
        char message[4096] = "untouched";
        char file[512] = "untouched";
        int code = -7, line = -7, column = -7;
        QCOMPARE(tvccAquireEvent(message, &code, file, &line, &column), 0);
        QCOMPARE(QString(message), QString("untouched"));
        QCOMPARE(code, -7);

        // The buffers hold 4096 and 512 bytes including the terminator. The message of 5000 is cut
        // to 4095, a file name of 511 just fits, and the one of 512 in the next record loses its
        // last character.
        tvcc::ErrorDesc(20001, 3, 4, std::string(5000, 'm'), std::string(511, 'f')).report();
        tvcc::ErrorDesc(10002, 5, 6, "second", std::string(512, 'g')).report();
        QCOMPARE(tvccAquireEvent(message, &code, file, &line, &column), 1);
        QCOMPARE(std::strlen(message), std::size_t(4095));
        QCOMPARE(std::strlen(file), std::size_t(511));
        QCOMPARE(code, 20001);
        QCOMPARE(line, 3);
        QCOMPARE(column, 4);
        QCOMPARE(tvccAquireEvent(message, &code, file, &line, &column), 1);
        QCOMPARE(QString(message), QString("second"));
        QCOMPARE(std::strlen(file), std::size_t(511));
        QCOMPARE(code, 10002);
        QCOMPARE(tvccAquireEvent(message, &code, file, &line, &column), 0);
        tvcc::resetDiagnostics(std::cout);
    }

    void cleanRemovesOutAndQueue()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("out/sub"));
        QFile keep(dir.filePath("MAIN.st"));
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.close();
        std::ostringstream sink;
        tvcc::resetDiagnostics(sink);
        tvcc::ErrorDesc(20000, "x").report();
        // Removes the out folder with its subfolder, zeroes the error count and empties the queue,
        // but leaves the source file alone.
        tvccClean(qPrintable(dir.path()));
        QVERIFY(!QDir(dir.filePath("out")).exists());
        QVERIFY(keep.exists());
        QCOMPARE(tvcc::errorCount(), 0);
        int code = 0;
        char message[4096], file[512];
        int line, column;
        QCOMPARE(tvccAquireEvent(message, &code, file, &line, &column), 0);
        tvccClean(qPrintable(dir.path()));  // nothing to remove
    }
};
TV_TEST_CLASS(TestCInterface)

#include "tst_capi.moc"
