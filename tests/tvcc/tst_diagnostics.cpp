// Diagnostic records: severity, formatting, counting, the queue and the
// recognizers' error listener.
#include "diagnostics.h"
#include "recognizers.h"
#include "testregistry.h"
#include "tvcctestutil.h"

#include <QTest>

#include <atomic>
#include <thread>

using namespace tvcc;
using tvcctest::CoutCapture;

// Reports diagnostic records and checks the three places they reach: a text stream, the error and
// warning counters, and a queue that is drained separately. The parser tests feed bad source text
// and look at what the error listener turns into records. All of this state is global, so init()
// resets it and attaches stream_ before each test and data row. cleanup() then detaches the
// stream, which dies with the test object.
class TestDiagnostics : public QObject
{
    Q_OBJECT
    std::ostringstream stream_;

private slots:
    void init()
    {
        // The reset below switches streams but is not relied on to erase earlier text, so the text
        // is cleared here.
        stream_.str(std::string());
        resetDiagnostics(stream_);
    }
    void cleanup() { resetDiagnostics(std::cout); }

    // The rows sit on both sides of the range limits: 10000 to 19999 are warnings, 20000 to 29999
    // are errors, and other codes, negative ones included, are notes that count as neither.
    void severity_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("errors");
        QTest::addColumn<int>("warnings");
        QTest::newRow("9999") << 9999 << "NOTE" << 0 << 0;
        QTest::newRow("10000") << 10000 << "WARNNING" << 0 << 1;
        QTest::newRow("19999") << 19999 << "WARNNING" << 0 << 1;
        QTest::newRow("20000") << 20000 << "ERROR" << 1 << 0;
        QTest::newRow("29999") << 29999 << "ERROR" << 1 << 0;
        QTest::newRow("30000") << 30000 << "NOTE" << 0 << 0;
        QTest::newRow("negative") << -5 << "NOTE" << 0 << 0;
    }
    void severity()
    {
        QFETCH(int, code);
        QFETCH(QString, word);
        QFETCH(int, errors);
        QFETCH(int, warnings);
        QCOMPARE(QString(severityWord(code)), word);
        ErrorDesc(code, 1, 2, "m", "f.st").report();
        QCOMPARE(errorCount(), errors);
        QCOMPARE(warningCount(), warnings);
        QCOMPARE(QString::fromStdString(stream_.str()), QString("f.st(1:2): %1#%2: m\n").arg(word).arg(code));
    }

    void formatAndQueue()
    {
        ErrorDesc(21204, 12, 4, "x", "MAIN.st").report();
        ErrorDesc unplaced(20001, "types are inconsistent");
        // A line of -1 marks a record without a position. report() changes it to 0 in the record
        // itself, so the text and the queued copy both show 0:0.
        QCOMPARE(unplaced.line, -1);
        unplaced.report();
        QCOMPARE(unplaced.line, 0);
        QCOMPARE(QString::fromStdString(stream_.str()),
                 QString("MAIN.st(12:4): ERROR#21204: x\n(0:0): ERROR#20001: types are inconsistent\n"));
        QCOMPARE(errorCount(), 2);
        const auto queued = tvcctest::drain();
        QCOMPARE(queued.size(), std::size_t(2));
        QCOMPARE(queued[0].code, 21204);
        QCOMPARE(QString::fromStdString(queued[0].file), QString("MAIN.st"));
        QCOMPARE(queued[1].line, 0);
        QCOMPARE(queued[1].column, 0);
        ErrorDesc none(0, std::string());
        QVERIFY(!takeDiagnostic(none));
    }

    void positionInnermostWins()
    {
        ErrorDesc e(21204, "symobl 'A' not found");
        QVERIFY(e.setPosition(3, 7));
        // The first position set is kept. An inner construct can place an error exactly, and outer
        // ones can call setPosition again without moving it.
        QVERIFY(!e.setPosition(9, 9));
        QCOMPARE(e.line, 3);
        QCOMPARE(e.column, 7);
        ErrorDesc reported(1, "n");
        reported.report();
        // Reporting has already turned the position into 0:0, which counts as set.
        QVERIFY(!reported.setPosition(5, 5));
        QCOMPARE(reported.line, 0);
    }

    void longMessageCutInLineOnly()
    {
        // The limit covers the whole formatted line. The prefix "f(1:1): ERROR#20000: " takes 21
        // characters, so 4074 of the 5000 letters remain in the text, while the queue keeps the
        // full message.
        const std::string longText(5000, 'a');
        ErrorDesc(20000, 1, 1, longText, "f").report();
        std::string line = stream_.str();
        QCOMPARE(line.size(), std::size_t(4095 + 1));  // cut text plus the line end
        const auto queued = tvcctest::drain();
        QCOMPARE(queued.at(0).message.size(), std::size_t(5000));
    }

    void resetEmptiesAndZeroes()
    {
        ErrorDesc(20000, "a").report();
        ErrorDesc(20000, "b").report();
        std::ostringstream other;
        resetDiagnostics(other);
        QCOMPARE(errorCount(), 0);
        QVERIFY(tvcctest::drain().empty());
        ErrorDesc(10001, "w").report();
        QCOMPARE(errorCount(), 0);
        // The reset also moved the output, so the old stream must not receive the new warning.
        QVERIFY(stream_.str().find("w") == std::string::npos);
        QCOMPARE(QString::fromStdString(other.str()), QString("(0:0): WARNNING#10001: w\n"));
    }

    void drainWhileReporting()
    {
        std::atomic<bool> done{false};
        std::atomic<int> taken{0};
        std::thread host([&] {
            ErrorDesc d(0, std::string());
            // The flag is looked at only after a failed take, so the thread keeps emptying the
            // queue while records are available.
            for (;;) {
                if (takeDiagnostic(d))
                    ++taken;
                else if (done)
                    break;
            }
        });
        // The codes run from 20000 to 20009, all errors, so the final count must equal the number
        // of reports.
        for (int i = 0; i < 2000; ++i)
            ErrorDesc(20000 + i % 10, i, 0, "m", "f").report();
        done = true;
        host.join();
        // A last record can arrive between the thread's failed take and its look at the flag. It
        // is then left in the queue and has to be added here, after the join.
        taken += int(tvcctest::drain().size());
        QCOMPARE(taken.load(), 2000);
        QCOMPARE(errorCount(), 2000);
    }

    void listenerNoViableAlternative()
    {
        CoutCapture log;
        parseTreeText(Grammar::St, "END_IF", "MAIN.st");
        // Lines count from 1 and columns from 0, so an error on the first token is at 1:0.
        QCOMPARE(tvcctest::drainText(), QStringList{"21101 1:0 no viable alternative at 'END_IF'"});
        QCOMPARE(QString::fromStdString(log.text()), QString("Caught exception No viable alternative\n"));
        QCOMPARE(QString::fromStdString(stream_.str()),
                 QString("MAIN.st(1:0): ERROR#21101: no viable alternative at 'END_IF'\n"));
    }

    void listenerIgnoresRepairs()
    {
        CoutCapture log;
        // The recovery assumes the missing ')' and drops the extra one, without exceptions.
        parseTreeText(Grammar::Pil, "FUN_CALL F(A\nLD X0 )\n", "MAIN.pil");
        QCOMPARE(tvcctest::drainText(), QStringList());
        QCOMPARE(errorCount(), 0);
        QVERIFY(log.text().empty());
    }
};
TV_TEST_CLASS(TestDiagnostics)

#include "tst_diagnostics.moc"
