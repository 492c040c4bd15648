// Pulse forms of the instruction families through the interpreter and the scan thread:
// first sight is an edge, one execution per rising edge however often a line is reached,
// a stop keeps and a termination clears each family's edge memory.
#include "simbasic.h"
#include "simdevicememory.h"
#include "siminterpreter.h"
#include "simlinecase.h"
#include "simoperands.h"
#include "simregistry.h"
#include "simtest.h"
#include "simthread.h"
#include "simtimer.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QElapsedTimer>
#include <QTest>

using namespace simtest;

namespace {

const QStringList kParameters{"200", "24000", "16000", "30", "1000", "1000", "1000"};
const QVector<int> kLatch{500, 1023, 500, 999, 100, 199, 220, 255, 200, 511};

// One pulse form per family and the operand that shows that it ran (zeroed between scans).
void familyRows()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("probe");
    QTest::newRow("arithmetic") << "ADDP K1 K2 D10"
                                << "D10";
    QTest::newRow("float functions") << "DRADP E180 D10"
                                     << "D11";
    QTest::newRow("data move") << "MOVP K5 D10"
                               << "D10";
    QTest::newRow("word logic") << "WORP K5 K0 D10"
                                << "D10";
    QTest::newRow("comparison") << "CMPP K1 K2 M10"
                                << "K1M10";
    QTest::newRow("rotation and shift") << "SFWRP K7 D10 K5"
                                        << "D10";
    QTest::newRow("conversion") << "BINDAP K5 D10"
                                << "D10";
}

int probeValue(const QString &probe)
{
    unsigned char b[4] = {0, 0, 0, 0};
    QString p = probe;
    readOperandValue(p, 2, 1, b);
    return b[0] | (b[1] << 8);
}

void clearProbe(const QString &probe)
{
    const unsigned char zero[4] = {0, 0, 0, 0};
    QString p = probe;
    writeOperandValue(p, 2, 1, zero);
    if (!probe.startsWith(QLatin1Char('K'))) {
        p = probe;
        writeOperandValue(p, 4, 2, zero); // the word after too (float results)
    }
}

} // namespace

class TestSimPulseForms : public QObject
{
    Q_OBJECT
private:
    simulaterThread *sim() { return simulaterThread::instance(); }

    bool scans(int n)
    {
        const int target = sim()->scanCount() + n;
        QElapsedTimer t;
        t.start();
        while (sim()->scanCount() < target) {
            if (t.elapsed() > tvtest::waitMs())
                return false;
            QThread::yieldCurrentThread();
        }
        return true;
    }

    int deviceProbe(const QString &probe)
    {
        DeviceMemoryGuard guard;
        return probeValue(probe);
    }

    void zeroDeviceProbe(const QString &probe)
    {
        DeviceMemoryGuard guard;
        clearProbe(probe);
    }

private slots:
    void cleanupTestCase() { releaseCatalogueModel(); }
    // A row that failed half-way leaves no scan thread running into the next test.
    void cleanup()
    {
        if (simulaterThread::instance()) {
            simulaterThread::instance()->terminatePLC();
            simulaterThread::destroyInstance();
        }
        simulaterTimer::instance()->setHandStepped(false);
    }

    void edgesThroughInterpreter_data() { familyRows(); }
    void edgesThroughInterpreter()
    {
        QFETCH(QString, line);
        QFETCH(QString, probe);
        useCatalogueModel(QStringLiteral("RZ30"));
        const SimProgram program({"LD X0", line}, {});
        ScanMemoryHold hold;
        const auto scan = [&](bool x0) {
            setBits("X", 0, x0 ? 1 : 0);
            clearProbe(probe);
            executeProgram(program, 0, QStringLiteral("MAIN"));
            return probeValue(probe) != 0;
        };
        QVERIFY2(scan(true), "first sight with the condition on is an edge");
        QVERIFY(!scan(true));
        QVERIFY(!scan(false));
        QVERIFY(scan(true));
        QVERIFY(!scan(true));
        // While the master control is off the stored condition stays: no edge after it.
        const SimProgram gated({"LD X1", "MC N0 M900", "LD X0", line, "MCR N0"}, {});
        setBits("X", 1, 0);
        clearProbe(probe);
        setBits("X", 0, 0);
        executeProgram(gated, 100, QStringLiteral("MAIN"));
        setBits("X", 1, 1);
        setBits("X", 0, 1);
        executeProgram(gated, 100, QStringLiteral("MAIN"));
        QVERIFY(probeValue(probe) != 0); // off seen under MC on, now on: an edge
        clearProbe(probe);
        setBits("X", 1, 0);
        executeProgram(gated, 100, QStringLiteral("MAIN"));
        setBits("X", 0, 0);
        executeProgram(gated, 100, QStringLiteral("MAIN")); // MC off: the off is not seen
        setBits("X", 1, 1);
        setBits("X", 0, 1);
        executeProgram(gated, 100, QStringLiteral("MAIN"));
        QCOMPARE(probeValue(probe), 0);
        QCOMPARE(errorState(), kNoError);
    }

    // A pulse form in a subroutine called twice per scan, and in a FOR..NEXT body, runs
    // once per rising edge of its own condition.
    void onceWhenReachedTwice()
    {
        useCatalogueModel(QStringLiteral("RZ50"));
        setBits("SM", 8000, 1);
        const SimProgram program({"LD SM8000", "CALL P1", "CALL P1", "FOR K3", "LD X0", "DINCP D20",
                                  "NEXT", "FEND", "LBL P1", "LD X0", "INCP D10", "SRET"},
                                 {});
        ScanMemoryHold hold;
        const auto scan = [&](bool x0) {
            setBits("X", 0, x0 ? 1 : 0);
            executeProgram(program, 0, QStringLiteral("MAIN"));
        };
        scan(true);
        scan(true);
        QCOMPARE(word("D", 10), 1);
        QCOMPARE(dword("D", 20), 1);
        scan(false);
        scan(true);
        scan(true);
        QCOMPARE(word("D", 10), 2);
        QCOMPARE(dword("D", 20), 2);
        QCOMPARE(errorState(), kNoError);
    }

    // Nine LD-type comparison contacts keep eight levels: the first result is gone, so
    // eight ORBs find nothing true below the eight false levels.
    void nineLevelsThroughInterpreter()
    {
        useCatalogueModel(QStringLiteral("RZ30"));
        QStringList lines{"LD= K1 K1"};
        for (int i = 0; i < 8; ++i)
            lines << "LD= K1 K2";
        for (int i = 0; i < 8; ++i)
            lines << "ORB";
        lines << "OUT Y10";
        setBits("Y", 8, 1);
        QVERIFY(executeProgram(lines, 0, QStringLiteral("MAIN")));
        QCOMPARE(bits("Y", 8), 0u);
        // Eight levels are all kept: the true one under seven false ones is found.
        lines.removeAt(1);
        lines.removeAt(9);
        QVERIFY(executeProgram(lines, 0, QStringLiteral("MAIN")));
        QCOMPARE(bits("Y", 8), 1u);
    }

    void stopKeepsTerminationClears_data() { familyRows(); }
    void stopKeepsTerminationClears()
    {
        QFETCH(QString, line);
        QFETCH(QString, probe);
        useCatalogueModel(QStringLiteral("RZ30"));
        simulaterTimer::instance()->setHandStepped(true);
        simulaterThread::createInstance();
        sim()->setProgram({"LD SM8000", line}, kParameters, kLatch);
        sim()->runPLC();
        QVERIFY(scans(3));
        QVERIFY2(deviceProbe(probe) != 0, "runs in the first scan");
        zeroDeviceProbe(probe);
        QVERIFY(scans(3));
        QCOMPARE(deviceProbe(probe), 0);
        sim()->stopPLC();
        sim()->runPLC();
        QVERIFY(scans(3));
        QCOMPARE(deviceProbe(probe), 0); // the condition was on before the stop
        sim()->terminatePLC();
        sim()->runPLC();
        QVERIFY(scans(3));
        QVERIFY2(deviceProbe(probe) != 0, "a termination empties the edge memory");
        sim()->terminatePLC();
        simulaterThread::destroyInstance();
        simulaterTimer::instance()->setHandStepped(false);
        // The end of a run leaves the stop request set; later tests start from a fresh state.
        setInterpreterRunFlag(true);
        requestScanAbort(false);
    }
};

TV_TEST_CLASS(TestSimPulseForms)
#include "tst_pulseforms.moc"
