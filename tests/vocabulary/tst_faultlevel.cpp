// The fault levels the controller model emits and the status bar and the diagnosis
// window read.
#include "faultlevel.h"
#include "testregistry.h"

#include <QTest>

// Each row gives a level and whether it counts as an error or a warning; the test puts the level
// to all three predicates. Levels 1 and 2 are errors, 3 is a warning, and the neighbours 0, 4 and
// -1 are neither. A fault is exactly an error or a warning.
class TestFaultLevel : public QObject
{
    Q_OBJECT
private slots:
    void levels_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("warning");
        QTest::newRow("0 no fault") << 0 << false << false;
        QTest::newRow("1 error") << 1 << true << false;
        QTest::newRow("2 error") << 2 << true << false;
        QTest::newRow("3 warning") << 3 << false << true;
        QTest::newRow("4 no fault") << 4 << false << false;
        QTest::newRow("-1 no fault") << -1 << false << false;
    }
    void levels()
    {
        QFETCH(int, level);
        QFETCH(bool, error);
        QFETCH(bool, warning);
        QCOMPARE(tv::fault::isErrorLevel(level), error);
        QCOMPARE(tv::fault::isWarningLevel(level), warning);
        QCOMPARE(tv::fault::isFaultLevel(level), error || warning);
    }
};

TV_TEST_CLASS(TestFaultLevel)
#include "tst_faultlevel.moc"
