// Small structured-text programs with known results: compiled through the C interface,
// linked as Simulate links them, run in the simulator, and the devices compared with
// values worked out by hand.
#include "simregistry.h"
#include "simtest.h"
#include "stsimharness.h"
#include "testregistry.h"

#include <QTest>

namespace {

// The labels every row may use.
const QString kLabels = QStringLiteral(
    "a:WORD@D0 b:WORD@D1 x:WORD@D2 y:WORD@D3 i:WORD@D4 p:WORD@D5 q:WORD@D6 k:WORD@D7 "
    "c:BOOL@M0 f0:BOOL@M1 f1:BOOL@M2 f2:BOOL@M3 "
    "da:DWORD@D10 db:DWORD@D12 dc:DWORD@D14 "
    "r:REAL@D20 m:REAL@D22 n:REAL@D24 "
    "arr:WORD[8]@D100 darr:DWORD[4]@D120 rarr:REAL[4]@D130 flags:BOOL[8]@M100 "
    "s:Axis@M200,D200 s2:Axis@M210,D210 "
    "ctr:Ctr@M300,D300 fl:Flag@M310,D310 hd:Hold@M320,D320");

} // namespace

class TestStValues : public QObject
{
    Q_OBJECT
    std::unique_ptr<simtest::ModelScope> m_model;

private slots:
    void initTestCase()
    {
        m_model = std::make_unique<simtest::ModelScope>();
        registerAllInstructionHandlers();
    }
    void cleanupTestCase() { m_model.reset(); }

    void values_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("presets");
        QTest::addColumn<int>("scans");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, const char *source, const char *presets,
                            const char *expected, int scans = 1) {
            QTest::newRow(name) << QString::fromLatin1(source) << QString::fromLatin1(presets)
                                << scans << QString::fromLatin1(expected);
        };
        // Each statement starts its own condition.
        row("after-compare", "c := a > b; x := 42;", "D0=5 D1=7", "M0=0 D2=42");
        row("after-compare-true", "c := a > b; x := 42;", "D0=9 D1=7", "M0=1 D2=42");
        row("mod", "x := a MOD b; y := a / b;", "D0=17 D1=5", "D2=2 D3=3");
        row("mul-next-var", "p := x * 2;", "D2=300 D6=77", "D5=600 D6=77");
        row("mul-temp", "x := ((1+2)+3) + (4*5);", "", "D2=26");
        row("index-op", "FOR i := 0 TO 7 DO arr[i] := i * i; END_FOR;", "",
            "D100=0 D101=1 D102=4 D103=9 D107=49");
        row("two-calls", "x := SQ(2) + SQ(3);", "", "D2=13");
        row("nested-call", "x := POLY(3);", "", "D2=16");
        row("real-const", "r := 3;", "", "D20:r=3");
        row("bool-assign", "c := TRUE;", "", "M0=1");
        row("power", "r := 2.0 ** 10.0;", "", "D20:r=1024");
    }
    void values()
    {
        QFETCH(QString, source);
        QFETCH(QString, presets);
        QFETCH(int, scans);
        QFETCH(QString, expected);
        const stsim::Outcome out = stsim::compileAndRun(kLabels, source, scans, presets);
        QVERIFY2(out.compiled, qPrintable(out.diagnostics.join('\n') + '\n' + out.log));
        QVERIFY2(out.diagnostics.isEmpty(), qPrintable(out.diagnostics.join('\n')));
        const QString actual = stsim::readDevices(expected) + " | " + out.errorCodes;
        if (actual != expected + " | 0/0")
            qInfo("%s", qPrintable(out.listing.join('\n')));
        QCOMPARE(actual, expected + " | 0/0");
    }
};
TV_TEST_CLASS(TestStValues)

#include "tst_stvalues.moc"
