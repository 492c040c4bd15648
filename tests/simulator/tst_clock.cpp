// The clock family: time comparisons, addition and subtraction, the clock read, and the
// hour meters as the hand-stepped timer counts them.
#include "simbasic.h"
#include "simerrors.h"
#include "siminterpreter.h"
#include "simlinecase.h"
#include "simregistry.h"
#include "simtest.h"
#include "simtimer.h"
#include "testregistry.h"

#include <QDateTime>
#include <QTest>

#include <memory>

using namespace simtest;

namespace {

// Checks time comparison, time arithmetic, clock reading and the hour meters. Table rows go
// through checkLineRow(), while the clock tests replace the timer's clock source and the hour
// meter tests drive the timer by calling its tick by hand. The timer is one shared instance, so a
// test that changes its source or scanning probe has to put it back before it ends. HOUR lines
// only register an entry under their key; the ticks do the counting.
simulaterTimer *timer()
{
    return simulaterTimer::instance();
}

// Calls the timer's slot directly, so hours of metering pass without an event loop or real
// waiting. A hundred calls make one second.
void tick(int n)
{
    for (int i = 0; i < n; ++i)
        timer()->onTimtOut();
}

} // namespace

class TestSimClock : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase() { releaseCatalogueModel(); }

    void timeArithmetic_data()
    {
        const char ref[] = "D0=10 D1=20 D2=30";
        // TCMP sets M0, M1 or M2 when the operand time is later than, equal to or earlier than the
        // time in D0 to D2. TZCP sets them for below, inside (bounds included) and above. With
        // crossed bounds 12 and 10, 11 is below, 12 inside and 13 above, so the upper bound acts
        // as 12. TADD wraps at 24 hours: 23+23 = 46 gives 22 with the carry SM8022. TSUB wraps the
        // other way and sets SM8021. An invalid time stops TZCP with 6706 but TADD without an
        // error.
        addLineRows({
            {"TCMP equal", ref, "TCMP K10 K20 K30 D0 M0", "M0=0 M1=1 M2=0", 0},
            {"TCMP reference later", "D0=9 D1=59 D2=59 M1=1", "TCMP K10 K20 K30 D0 M0",
             "M0=1 M1=0 M2=0", 0},
            {"TCMP reference earlier", "D0=10 D1=20 D2=31", "TCMP K10 K20 K30 D0 M0",
             "M0=0 M1=0 M2=1", 0},
            {"TCMP hour 25 untested", ref, "TCMP K25 K0 K0 D0 M0", "M0=1", 0},
            {"TCMP device HFFFF is -1", "D0=0 D1=0 D2=0 D10=-1", "TCMP D10 K0 K0 D0 M0", "M2=1", 0},
            {"TCMP constant K65535", "D0=23 D1=0 D2=0", "TCMP K65535 K0 K0 D0 M0", "M0=1", 0},
            {"TCMP unresolved S skips", "M1=1", "TCMP K10 K20 K30 K5 M0", "M1=1", 0},
            {"TCMP unresolved D writes nothing", "D0=10", "TCMP K10 K20 K30 D0 K5", "", 0},
            {"TZCP below", "D0=10 D3=12 D6=9 D7=59 D8=59", "TZCP D0 D3 D6 M0", "M0=1", 0},
            {"TZCP at lower bound", "D0=10 D3=12 D6=10", "TZCP D0 D3 D6 M0", "M1=1", 0},
            {"TZCP at upper bound", "D0=10 D3=12 D6=12", "TZCP D0 D3 D6 M0", "M1=1", 0},
            {"TZCP above", "D0=10 D3=12 D6=12 D8=1", "TZCP D0 D3 D6 M0", "M2=1", 0},
            {"TZCP crossed bounds below", "D0=12 D3=10 D6=11", "TZCP D0 D3 D6 M0", "M0=1", 0},
            {"TZCP crossed bounds at lower", "D0=12 D3=10 D6=12", "TZCP D0 D3 D6 M0", "M1=1", 0},
            {"TZCP crossed bounds above", "D0=12 D3=10 D6=13", "TZCP D0 D3 D6 M0", "M2=1", 0},
            {"TZCP hour 24", "D0=24 M1=1", "TZCP D0 D3 D6 M0", "M1=1", 6706},
            {"TZCP minute 60", "D4=60 M1=1", "TZCP D0 D3 D6 M0", "M1=1", 6706},
            {"TZCP negative second", "D8=-1 M1=1", "TZCP D0 D3 D6 M0", "M1=1", 6706},
            {"TADD", "D0=10 D1=20 D2=30 D3=1 D4=2 D5=3 SM8021=1", "TADD D0 D3 D10",
             "D10=11 D11=22 D12=33 SM8021=1", 0},
            {"TADD to midnight", "D0=23 D1=59 D2=59 D5=1", "TADD D0 D3 D10",
             "D10=0 D11=0 D12=0 SM8020=1 SM8022=1", 0},
            {"TADD past 24 hours", "D0=12 D1=30 D3=12", "TADD D0 D3 D10", "D10=0 D11=30 SM8022=1",
             0},
            {"TADD 23 plus 23", "D0=23 D3=23", "TADD D0 D3 D10", "D10=22 SM8022=1", 0},
            {"TADD invalid minute", "D4=60 D10=9 SM8020=1 SM8022=1", "TADD D0 D3 D10",
             "D10=9 SM8020=1 SM8022=1", 0},
            {"TADD unresolved D still sets flags", "D0=23 D1=59 D2=59 D5=1", "TADD D0 D3 K5",
             "SM8020=1 SM8022=1", 0},
            {"TSUB below midnight", "D5=1 SM8022=1", "TSUB D0 D3 D10",
             "D10=23 D11=59 D12=59 SM8021=1 SM8022=1", 0},
            {"TSUB equal", "D0=12 D3=12 D10=9", "TSUB D0 D3 D10", "D10=0 SM8020=1", 0},
            {"TSUB borrow through minutes", "D0=10 D3=9 D4=59 D5=59", "TSUB D0 D3 D10",
             "D10=0 D11=0 D12=1", 0},
            {"TWR does nothing", "D0=1", "TWR D0;TWRP D0", "D0=1", 0},
        });
    }
    void timeArithmetic() { checkLineRow(); }

    void clockRead_data()
    {
        // The seven words are two-digit year, month, day, hour, minute, second and weekday, with
        // Monday as 1 and Sunday as 7. The year 2000 reads as 0, and 999 milliseconds are dropped,
        // not rounded up.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("words");
        QTest::newRow("Sunday") << QDateTime(QDate(2024, 5, 19), QTime(13, 45, 7, 999))
                                << QStringLiteral("24 5 19 13 45 7 7");
        QTest::newRow("Monday") << QDateTime(QDate(2024, 5, 20), QTime(0, 0, 0))
                                << QStringLiteral("24 5 20 0 0 0 1");
        QTest::newRow("Saturday 2000") << QDateTime(QDate(2000, 12, 30), QTime(23, 59, 59, 500))
                                       << QStringLiteral("0 12 30 23 59 59 6");
    }
    void clockRead()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, words);
        useCatalogueModel(QStringLiteral("RZ30"));
        timer()->setClockSource([now] { return now; });
        runLinesWithCondition({"TRD D100"});
        // The default source is restored before the comparisons, because a failing QCOMPARE
        // returns at once and would leave the fixed time in place for later tests.
        timer()->setClockSource({});
        QStringList got;
        for (int i = 0; i < 7; ++i)
            got << QString::number(word("D", 100 + i));
        QCOMPARE(got.join(' '), words);
        QCOMPARE(errorState(), kNoError);
    }

    // The default source: the PC's local time, broken down once a second per thread.
    void clockReadDefaultSource()
    {
        useCatalogueModel(QStringLiteral("RZ30"));
        for (int attempt = 0; attempt < 3; ++attempt) {
            // The time is taken before and after the read. Only when both show the same second
            // must the read show it too; otherwise the attempt is repeated, up to three times.
            const QDateTime before = QDateTime::currentDateTime();
            runLinesWithCondition({"TRD D100"});
            const QDateTime after = QDateTime::currentDateTime();
            if (before.time().second() != after.time().second())
                continue; // a second turned over during the read
            QCOMPARE(word("D", 100), before.date().year() % 100);
            QCOMPARE(word("D", 101), before.date().month());
            QCOMPARE(word("D", 102), before.date().day());
            QCOMPARE(word("D", 103), before.time().hour());
            QCOMPARE(word("D", 104), before.time().minute());
            QCOMPARE(word("D", 105), before.time().second());
            QCOMPARE(word("D", 106), before.date().dayOfWeek());
            return;
        }
        QFAIL("the second turned over at every attempt");
    }

    // In a scan every clock read sees the clock as of the scan's first read, as a controller
    // reads its clock once per scan; the next scan reads it again. Read outside a scan, the
    // clock is taken at each read. The source here moves on a second at every look.
    void clockReadOncePerScan_data()
    {
        QTest::addColumn<bool>("inScan");
        QTest::addColumn<QString>("words");
        // Each group is hour, minute and second of one read. The first two reads share a scan and
        // both show second 1; the third is in a new scan and shows 2.
        QTest::newRow("two scans") << true << QStringLiteral("0 0 1 | 0 0 1 | 0 0 2");
        QTest::newRow("outside a scan") << false << QStringLiteral("0 0 1 | 0 0 2 | 0 0 3");
    }
    void clockReadOncePerScan()
    {
        QFETCH(bool, inScan);
        QFETCH(QString, words);
        useCatalogueModel(QStringLiteral("RZ30"));
        // The counter is shared so that every copy of the source function advances the same
        // number.
        auto looks = std::make_shared<int>(0);
        timer()->setClockSource(
            [looks] { return QDateTime(QDate(2024, 5, 20), QTime(0, 0, 0)).addSecs(++*looks); });
        // SM8000 is switched on by hand to give the programs a true condition.
        setBits("SM", 8000, 1);
        const QStringList first{"LD SM8000", "TRD D100", "TRD D110"};
        const QStringList second{"LD SM8000", "TRD D120"};
        if (inScan) {
            QVERIFY(executeProgram(first, 0, QStringLiteral("MAIN")));
            QVERIFY(executeProgram(second, 0, QStringLiteral("MAIN")));
        } else {
            // The LD line is dropped here because runLinesWithCondition() supplies the condition
            // itself.
            runLinesWithCondition(first.mid(1));
            runLinesWithCondition(second.mid(1));
        }
        timer()->setClockSource({});
        QStringList got;
        for (int start : {100, 110, 120}) {
            QStringList read;
            for (int i = 3; i < 6; ++i) // hour, minute, second
                read << QString::number(word("D", start + i));
            got << read.join(' ');
        }
        QCOMPARE(got.join(" | "), words);
        QCOMPARE(errorState(), kNoError);
        resetSimulator();
    }

    void clockPulseForms()
    {
        useCatalogueModel(QStringLiteral("RZ30"));
        setWord("D", 5, 1);
        // Repeating the line with the same operands would give 1 either way. The proof of the
        // pulse comes below, where D5 changes to 2 under a held condition and D12 still shows 1.
        for (int i = 0; i < 3; ++i)
            runLinesWithCondition({"TADDP D0 D3 D10"}, 20);
        QCOMPARE(word("D", 12), 1);
        setWord("D", 5, 2);
        runLinesWithCondition({"TADDP D0 D3 D10"}, 20);
        QCOMPARE(word("D", 12), 1);
        // A pass with the condition off rearms the pulse. The key 20 has to be the same in all
        // calls, since it is what ties them to one instruction.
        logicAccumulator = 0;
        dispatchLines({"TADDP D0 D3 D10"}, 20);
        runLinesWithCondition({"TADDP D0 D3 D10"}, 20);
        QCOMPARE(word("D", 12), 2);
    }

    // HOUR registers while its condition is on; the timer adds a second each 100 ticks,
    // carries 3600 seconds into an hour and rewrites the alarm.
    void hourMeter()
    {
        useCatalogueModel(QStringLiteral("RZ30"));
        // Hand stepping makes tick() the only source of time, so the exact counts below hold.
        timer()->setHandStepped(true);
        timer()->setScanningProbe([] { return true; });
        const QStringList line{"HOUR K1 D100 Y0"};
        runLinesWithCondition(line, 5);
        QCOMPARE(timer()->timedInstructions("HOUR").keys(), QList<int>{5});
        // Stops one second short of the hour. The next 100 ticks reach 3600, which carries to 1
        // hour and 0 seconds, and the alarm comes on at the setting of 1.
        tick(100 * 3599);
        QCOMPARE(word("D", 101), 3599);
        QCOMPARE(word("D", 100), 0);
        QCOMPARE(bits("Y", 0), 0u);
        tick(100);
        QCOMPARE(word("D", 100), 1);
        QCOMPARE(word("D", 101), 0);
        QCOMPARE(bits("Y", 0), 1u);

        // Master control off: the entry stays and the meter counts on.
        pushMcEntry(0, false);
        // The accumulator is off as well, yet the closed gate keeps HOUR from withdrawing its
        // entry. The same off condition without the gate removes it further down.
        logicAccumulator = 0;
        dispatchInstruction("HOUR", {"K1", "D100", "Y0"}, 5);
        clearMcStack();
        tick(100);
        QCOMPARE(word("D", 101), 1);

        // Condition off: withdrawn; the words and the alarm keep their values.
        logicAccumulator = 0;
        dispatchLines(line, 5);
        QVERIFY(timer()->timedInstructions("HOUR").isEmpty());
        // Three more seconds pass without a count, which shows that the entry is really gone and
        // that D100 can be used again under another key.
        tick(300);
        QCOMPARE(word("D", 101), 1);
        QCOMPARE(bits("Y", 0), 1u);
        QCOMPARE(errorState(), kNoError);

        // At its maximum the meter stands still.
        setWord("D", 100, 32767);
        setWord("D", 101, 3599);
        runLinesWithCondition({"HOUR K32767 D100 Y1"}, 6);
        // Two seconds would carry the hours past 32767, the largest signed 16-bit value. Both
        // words stay put, and the alarm is on because the setting is reached.
        tick(200);
        QCOMPARE(word("D", 100), 32767);
        QCOMPARE(word("D", 101), 3599);
        QCOMPARE(bits("Y", 1), 1u);
        timer()->setScanningProbe({});
        resetSimulator();
    }

    // DHOUR takes a word-device setting as two words.
    void doubleHourMeter()
    {
        useCatalogueModel(QStringLiteral("RZ30"));
        timer()->setHandStepped(true);
        timer()->setScanningProbe([] { return true; });
        setDword("D", 10, 100001); // 16 bits alone would read 34465
        // The hours take the double word at D200 and the seconds follow in D202.
        setDword("D", 200, 99999);
        setWord("D", 202, 3599);
        runLinesWithCondition({"DHOUR D10 D200 Y1"}, 8);
        // One second turns 99999 hours and 3599 seconds into 100000 hours. That is still below
        // 100001, so Y1 stays off; a setting read as 34465 would have switched it on.
        tick(100);
        QCOMPARE(dword("D", 200), 100000);
        QCOMPARE(word("D", 202), 0);
        QCOMPARE(bits("Y", 1), 0u);
        // The setting is lowered while the meter runs, without dispatching the line again. Y1
        // comes on at the next second, so the timer reads the setting from the device as it
        // counts.
        setDword("D", 10, 100000);
        tick(100);
        QCOMPARE(word("D", 202), 1);
        QCOMPARE(bits("Y", 1), 1u);
        timer()->setScanningProbe({});
        resetSimulator();
    }
};

TV_TEST_CLASS(TestSimClock)
#include "tst_clock.moc"
