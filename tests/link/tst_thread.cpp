// The communication thread over a scripted link: reply framing, write retries, time-outs,
// function mode and the lent mutex.
#include "communicationthread.h"
#include "linktest.h"
#include "logcapture.h"
#include "managerbase.h"
#include "plc.h"
#include "testregistry.h"
#include "testtiming.h"
#include "vl408/vl408types.h"

#include <spdlog/spdlog.h>

#include <QElapsedTimer>
#include <QMutex>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

namespace {

// A link whose writes fail a given number of times and whose reads hand out scripted
// chunks, one per read, after each written frame.
class ScriptedLink : public managerBase
{
public:
    // Set it, like replyChunks, before the thread starts; neither is protected against a change
    // during a run.
    bool openOk = true;
    // Atomic, like the two counters below, because the communication thread changes it while the
    // test's thread may read it.
    std::atomic<int> failWrites{0};
    std::atomic<int> writeCalls{0};
    std::atomic<int> emptyReads{0};
    QList<QByteArray> replyChunks; // handed out after every written frame

    void configure(const QString &, const QString &, const QString &, const QString &,
                   const QString &, bool) override
    {}
    void settings(QString &, QString &, QString &, QString &, QString &) override {}
    bool openConnect() override { return openOk; }
    void close() override {}
    bool write(const char *data, int length) override
    {
        ++writeCalls;
        // fetch_sub() returns the value before the subtraction. With 3 set, the calls see 3, 2 and
        // 1 and fail, the fourth sees 0 and succeeds, and so do later ones as the number goes
        // below zero. A failed write is counted but leaves no frame and no reply.
        if (failWrites.fetch_sub(1) > 0)
            return false;
        QMutexLocker lock(&m_mutex);
        m_written.append(QByteArray(data, length));
        // Replaces what is left of the previous reply instead of adding to it, so each written
        // frame starts the script from its first chunk.
        m_pending = replyChunks;
        return true;
    }
    bool writeChecked(const char *data, int length) override { return write(data, length); }
    QByteArray readAll() override
    {
        QMutexLocker lock(&m_mutex);
        // Counts a read only when the script has run out. An empty chunk placed in the script also
        // returns nothing but goes through takeFirst() below and is not counted.
        if (m_pending.isEmpty()) {
            ++emptyReads;
            return QByteArray();
        }
        return m_pending.takeFirst();
    }
    // The requested length is ignored: a read hands out one whole chunk, so the chunks alone
    // decide how a reply is split up.
    QByteArray read(int) override { return readAll(); }
    void setPortName(const QString &) override {}
    // Returns a copy made under the lock, so a test may look at it while the thread is still
    // running.
    QList<QByteArray> written()
    {
        QMutexLocker lock(&m_mutex);
        return m_written;
    }

private:
    // Guards the two lists below, which the communication thread changes and the test reads.
    QMutex m_mutex;
    QList<QByteArray> m_written;
    QList<QByteArray> m_pending;
};

const QByteArray kFrame("\x02"
                        "E00"
                        "\x03"
                        "C8",
                        6);

} // namespace

class TestCommThread : public QObject
{
    Q_OBJECT
    linktest::FakeLibrary m_fake;

    struct Run
    {
        // Filled in by the lambdas on the communication thread and read by the test after wait()
        // has returned, so it needs no lock.
        int producerCalls = 0;
        QList<QByteArray> handed;
    };
    // One exchange in function mode: the producer hands out kFrame once, the handler
    // wants more while wantMore says so.
    static void runFunctions(communicationThread &thread, ScriptedLink &link, Run &run,
                             std::function<bool(const QByteArray &)> wantMore)
    {
        thread.startWithFunctions(
            &link,
            [&run](char *buffer, int &length) {
                // The producer fills the thread's buffer, sets the length and returns true to have
                // the frame sent.
                ++run.producerCalls;
                memcpy(buffer, kFrame.constData(), size_t(kFrame.size()));
                length = kFrame.size();
                return true;
            },
            [&run, wantMore](char *reply, int length) {
                // Copies the bytes, because the buffer belongs to the thread and may change as
                // more of the reply comes in.
                run.handed << QByteArray(reply, length);
                return wantMore(run.handed.last());
            });
        // A failed check here returns from this helper alone; the calling test goes on to its own
        // comparisons.
        QVERIFY(thread.wait(tvtest::waitMs()));
    }

private slots:
    // The rows mark out when a reply counts as whole. One byte is enough if it is ACK or NAK. A
    // longer reply has ETX with two checksum characters behind it and something in front: STX 1 2
    // ETX A B passes, while ETX A B by itself is too short and STX 1 2 3 4 ETX still lacks its
    // checksum.
    void replyEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("complete");
        QTest::newRow("ACK") << QByteArray("\x06") << true;
        QTest::newRow("NAK") << QByteArray("\x15") << true;
        QTest::newRow("two ACKs") << QByteArray("\x06\x06") << false;
        // The literals are cut after each escape because a hex escape takes in all hex digits that
        // follow: written in one piece, the 12 would become part of the STX escape.
        QTest::newRow("ETX and checksum") << QByteArray("\x02"
                                                        "12"
                                                        "\x03"
                                                        "AB")
                                          << true;
        QTest::newRow("three bytes from ETX") << QByteArray("\x03"
                                                            "AB")
                                              << false;
        QTest::newRow("ETX without checksum") << QByteArray("\x02"
                                                            "1234"
                                                            "\x03")
                                              << false;
        QTest::newRow("other byte") << QByteArray("\x05") << false;
    }
    void replyEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, complete);
        QCOMPARE(communicationThread::replyComplete(bytes), complete);
    }

    // An error of -1 stands for no signal at all. The rows sit on both sides of the limit of three
    // retries after the first attempt.
    void writeRetries_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("error");
        QTest::newRow("written at once") << 0 << -1;
        QTest::newRow("third retry succeeds") << 3 << -1;
        QTest::newRow("fourth failure gives up") << 4 << 2;
    }
    void writeRetries()
    {
        QFETCH(int, failures);
        QFETCH(int, error);
        linktest::FastTimings fast;
        communicationThread thread;
        QSignalSpy errors(&thread, SIGNAL(communicationError(int)));
        ScriptedLink link;
        link.failWrites = failures;
        link.replyChunks = {QByteArray("\x06")};
        Run run;
        QElapsedTimer timer;
        timer.start();
        runFunctions(thread, link, run, [](const QByteArray &) { return false; });
        // One first attempt plus at most three retries: 0 failures give 1 call, 3 give 4, and 4
        // also give 4, since nothing is tried after the fourth.
        QCOMPARE(link.writeCalls.load(), qMin(failures, 3) + 1);
        if (failures > 0)
            QVERIFY(timer.elapsed() >= qMin(failures, 3) * tvlink::timings().writeRetryMs);
        if (error < 0) {
            QCOMPARE(errors.count(), 0);
            // The handler was satisfied with the ACK, which ends the exchange with result 6. When
            // writing fails for good, the result is 0 and the handler is never called.
            QCOMPARE(thread.lastResult(), 6);
            QCOMPARE(run.handed, QList<QByteArray>{QByteArray("\x06")});
        } else {
            QCOMPARE(errors.count(), 1);
            QCOMPARE(errors.first().first().toInt(), error);
            QCOMPARE(thread.lastResult(), 0);
            QVERIFY(run.handed.isEmpty());
        }
        QVERIFY(!thread.isBusy());
    }

    // Shows how a reply is put together from several reads, and that the handler's return value
    // decides whether the thread goes on reading.
    void functionModeReadsUntilTheHandlerIsSatisfied()
    {
        linktest::FastTimings fast;
        communicationThread thread;
        ScriptedLink link;
        // The reply arrives in parts; the first part alone is not a whole reply.
        link.replyChunks = {QByteArray("\x02"
                                       "AB"
                                       "\x03"),
                            QByteArray("12"), QByteArray(), QByteArray("\x06")};
        Run run;
        int calls = 0;
        // True on the first call and false on the second, so the thread reads on once and then
        // ends.
        runFunctions(thread, link, run, [&calls](const QByteArray &) { return ++calls < 2; });
        QCOMPARE(run.producerCalls, 1);
        QCOMPARE(link.written(), QList<QByteArray>{kFrame});
        // The first hand-over waits for the 12, which completes the checksum. The second holds the
        // earlier bytes plus the ACK: asking for more extends the reply and does not start a new
        // one. The empty read in between does no harm.
        QCOMPARE(run.handed, QList<QByteArray>({QByteArray("\x02"
                                                           "AB"
                                                           "\x03"
                                                           "12"),
                                                QByteArray("\x02"
                                                           "AB"
                                                           "\x03"
                                                           "12"
                                                           "\x06")}));
        QCOMPARE(thread.lastResult(), 6);
    }

    // No reply chunks are set, so each read comes back empty until the thread gives up.
    void silenceTimesOut()
    {
        linktest::FastTimings fast;
        communicationThread thread;
        QSignalSpy errors(&thread, SIGNAL(communicationError(int)));
        ScriptedLink link;
        Run run;
        QElapsedTimer timer;
        timer.start();
        runFunctions(thread, link, run, [](const QByteArray &) { return false; });
        QCOMPARE(errors.count(), 1);
        // Signal and result use different numbers for the same event: a time-out is error 3 but
        // result 5.
        QCOMPARE(errors.first().first().toInt(), 3);
        QCOMPARE(thread.lastResult(), 5);
        const tvlink::LinkTimings &t = tvlink::timings();
        // One pause less than the number of reads, as the bound makes no claim about a pause after
        // the last one. With 5 reads it asks for 4 pauses.
        QVERIFY(timer.elapsed() >= (t.serialMaxEmptyReads - 1) * t.emptyReadSleepMs);
        // One frame, and exactly the configured number of empty reads before giving up.
        QCOMPARE(link.writeCalls.load(), 1);
        QCOMPARE(link.emptyReads.load(), t.serialMaxEmptyReads);
        QVERIFY(run.handed.isEmpty());
    }

    // The failure to open is reported as error 0 before any frame is asked for, so the producer
    // must not have been called.
    void linkThatDoesNotOpen()
    {
        communicationThread thread;
        QSignalSpy errors(&thread, SIGNAL(communicationError(int)));
        ScriptedLink link;
        link.openOk = false;
        Run run;
        runFunctions(thread, link, run, [](const QByteArray &) { return false; });
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().toInt(), 0);
        QCOMPARE(thread.lastResult(), 0);
        QCOMPARE(run.producerCalls, 0);
        // The link is back on this thread for the next configuration.
        QCOMPARE(link.thread(), QThread::currentThread());
    }

    // Each row scripts what the library returns, call by call, and states what the thread must
    // make of it: the errors signalled, the final result, the reply length the library saw at each
    // call, and the communicationDown signals. Link type 1 stands for serial and 4 for Ethernet,
    // as the row names show.
    void libraryResults_data()
    {
        QTest::addColumn<int>("linkType");
        QTest::addColumn<int>("operation");
        QTest::addColumn<QList<int>>("results");
        QTest::addColumn<QList<int>>("errors");
        QTest::addColumn<int>("last");
        QTest::addColumn<QList<int>>("lengths");
        QTest::addColumn<QList<bool>>("down");
        using L = QList<int>;
        const QList<bool> noDown;
        // Operation 4 puts up with bad replies for a while: four results of 4 followed by a 6 end
        // cleanly, and the fifth 4 is reported. The test operation further down ends on its first.
        QTest::newRow("monitor skips four bad replies")
            << 1 << 4 << L{4, 4, 4, 4, 6} << L{} << 6 << L{1, 1, 1, 1, 1} << noDown;
        QTest::newRow("fifth bad reply ends monitoring")
            << 1 << 4 << L{4, 4, 4, 4, 4} << L{4} << 4 << L{1, 1, 1, 1, 1} << noDown;
        QTest::newRow("bad reply ends the test") << 1 << 1 << L{4} << L{4} << 4 << L{1} << noDown;
        // Result 2 asks for another exchange, so the library is called twice; the 10 then ends the
        // run with error 1.
        QTest::newRow("not matching") << 4 << 1 << L{2, 10} << L{1} << 10 << L{1, 1} << noDown;
        QTest::newRow("prohibited registers") << 1 << 21 << L{11} << L{5} << 11 << L{1} << noDown;
        QTest::newRow("library time-out") << 1 << 1 << L{5} << L{3} << 5 << L{1} << noDown;
        QTest::newRow("library send error") << 1 << 1 << L{0} << L{2} << 0 << L{1} << noDown;
        QTest::newRow("unknown result ends") << 1 << 1 << L{12} << L{} << 12 << L{1} << noDown;
        // The same result 8 is treated differently by link: over Ethernet it is the end, over
        // serial another frame follows and the 6 ends it.
        QTest::newRow("Modbus end over Ethernet") << 4 << 10 << L{8} << L{} << 8 << L{1} << noDown;
        QTest::newRow("Modbus end over serial goes on")
            << 1 << 10 << L{8, 6} << L{} << 6 << L{1, 1} << noDown;
        QTest::newRow("new IP over Ethernet reopens")
            << 4 << 10 << L{7, 6} << L{} << 6 << L{1, 1} << noDown;
        QTest::newRow("wait") << 1 << 22 << L{9, 6} << L{} << 6 << L{1, 1} << noDown;
        // After result 1 or 3 the reply is kept and added to, so the second call sees 2 bytes.
        // After results such as 2, 7 or 9 it starts afresh and the second call sees 1 byte again.
        QTest::newRow("continued reply is handed over whole")
            << 1 << 2 << L{1, 6} << L{} << 6 << L{1, 2} << noDown;
        QTest::newRow("retry keeps the reply")
            << 1 << 2 << L{3, 6} << L{} << 6 << L{1, 2} << noDown;
        // These two rows alone expect communicationDown, true for a clock that was written and
        // false for one that failed.
        QTest::newRow("clock written")
            << 1 << 8 << L{2, 6} << L{} << 6 << L{1, 1} << QList<bool>{true};
        QTest::newRow("clock failed") << 4 << 8 << L{4} << L{4} << 4 << L{1} << QList<bool>{false};
    }
    void libraryResults()
    {
        QFETCH(int, linkType);
        QFETCH(int, operation);
        QFETCH(QList<int>, results);
        linktest::FastTimings fast;
        linktest::PlcScope scope(linktest::fakeLibraryFolder(), QStringLiteral("RZ30"));
        QVERIFY(scope.plc()->isLibraryLoaded());
        scope.plc()->setCommunicateType(operation);
        // Forgets calls made before this point, so replyLengths() covers this run only.
        m_fake.clearCalls();
        m_fake.script({QStringLiteral("OVER")}, COMM_OK);
        m_fake.scriptResults(results);
        communicationThread thread;
        thread.setLinkTypeSource([linkType] { return linkType; });
        QSignalSpy errorSpy(&thread, SIGNAL(communicationError(int)));
        QSignalSpy downSpy(&thread, SIGNAL(communicationDown(bool)));
        ScriptedLink link;
        // Two chunks, because a continued reply is read without another frame being written. Where
        // a new frame is sent instead, the link starts the script again and the second chunk goes
        // unused.
        link.replyChunks = {QByteArray("\x06"), QByteArray("\x06")};
        // wait() would block this thread without handling its events, so the report mentioned
        // below could never be taken up. The end is therefore polled, unlike in runFunctions().
        thread.startWithManager(&link);
        // After WAIT_1S the thread waits for this thread to take up the step's report.
        TV_TRY_VERIFY(thread.isFinished());
        QList<int> codes;
        for (const QList<QVariant> &e : errorSpy)
            codes << e.first().toInt();
        QList<bool> downs;
        for (const QList<QVariant> &d : downSpy)
            downs << d.first().toBool();
        QFETCH(QList<int>, errors);
        QFETCH(int, last);
        QFETCH(QList<int>, lengths);
        QFETCH(QList<bool>, down);
        QCOMPARE(codes, errors);
        QCOMPARE(thread.lastResult(), last);
        QCOMPARE(m_fake.replyLengths(), lengths);
        QCOMPARE(downs, down);
        // One frame per library call, except where result 1 or 3 keeps the exchange going. {9, 6}
        // makes two calls and two frames, {1, 6} two calls but one frame.
        QCOMPARE(link.written().size(),
                 lengths.size() - (results.contains(1) || results.contains(3) ? 1 : 0));
    }

    // Three exchanges have two pauses between them, so 60 ms from the variable means at least 120
    // ms in all. The second value ends in the letter O and is no number, so the default interval
    // applies and a low bound of 10 ms is enough.
    void monitorPacing_data()
    {
        QTest::addColumn<QByteArray>("interval");
        QTest::addColumn<int>("atLeastMs");
        QTest::newRow("from the variable") << QByteArray("60") << 120;
        QTest::newRow("not a number: default") << QByteArray("6O") << 10;
    }
    void monitorPacing()
    {
        QFETCH(QByteArray, interval);
        QFETCH(int, atLeastMs);
        linktest::FastTimings fast;
        linktest::PlcScope scope(linktest::fakeLibraryFolder(), QStringLiteral("RZ30"));
        scope.plc()->setCommunicateType(COMM_MONITOR);
        m_fake.script({QStringLiteral("MonitorData")}, COMM_OK);
        // The two READ_OK results keep the monitor going and COMM_OK ends it, which fixes the run
        // at three frames.
        m_fake.scriptResults({READ_OK, READ_OK, COMM_OK});
        qputenv("plc.communication.monitorOnline.interval.ms", interval);
        communicationThread thread;
        ScriptedLink link;
        link.replyChunks = {QByteArray("\x06")};
        QElapsedTimer timer;
        timer.start();
        thread.startWithManager(&link);
        const bool ended = thread.wait(tvtest::waitMs());
        const qint64 elapsed = timer.elapsed();
        // Removed before the first check: a failed QVERIFY leaves the function at once and would
        // otherwise pass the variable on to later tests.
        qunsetenv("plc.communication.monitorOnline.interval.ms");
        QVERIFY(ended);
        QVERIFY2(elapsed >= atLeastMs, qPrintable(QString::number(elapsed)));
        // The upper bound catches an interval that is far too long, for example one misread from
        // the variable.
        QVERIFY2(elapsed < atLeastMs + 1000, qPrintable(QString::number(elapsed)));
        QCOMPARE(link.written().size(), 3);
    }

    // Sends a frame with a password in it and searches the log for that password, both as plain
    // text and as hex digits.
    void passwordFramesStayOutOfTheLog()
    {
        linktest::FastTimings fast;
        tvtest::LogCapture log;
        communicationThread thread;
        ScriptedLink link;
        link.replyChunks = {QByteArray("\x02"
                                       "@0"
                                       "\x03"
                                       "73")};
        const QByteArray frame("\x02"
                               "@1S3cr3t"
                               "\x03"
                               "00");
        thread.startWithFunctions(
            &link,
            [&frame](char *buffer, int &length) {
                // The frame is captured by reference, which holds because the test waits for the
                // thread before the frame goes out of scope.
                memcpy(buffer, frame.constData(), size_t(frame.size()));
                length = frame.size();
                return true;
            },
            [](char *, int) { return false; });
        QVERIFY(thread.wait(tvtest::waitMs()));
        const QString text = log.text();
        // mid(1, 8) skips the STX and takes the 8 characters up to the ETX, that is the command
        // together with the password.
        QVERIFY2(!text.contains(QString::fromLatin1(frame.mid(1, 8).toHex())), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("S3cr3t")), qPrintable(text));
        // The counterpart to the two checks above: the send was logged, so they did not pass
        // merely because the log was empty.
        QVERIFY2(text.contains(QStringLiteral("communicationThread::sendData: <")),
                 qPrintable(text));
        QCOMPARE(link.written(), QList<QByteArray>{frame});
    }

    // While another thread holds the lent mutex, a started exchange must wait before it asks for
    // its first frame; if it is then cancelled, it must end without sending anything.
    void lockedMutexHoldsTheExchangeAndCancelEndsIt()
    {
        linktest::FastTimings fast;
        communicationThread thread;
        ScriptedLink link;
        link.replyChunks = {QByteArray("\x06")};
        std::atomic<int> produced{0};
        // Taken before the start, otherwise the thread could produce a frame before it is held.
        thread.lock();
        thread.startWithFunctions(
            &link,
            [&produced](char *buffer, int &length) {
                ++produced;
                buffer[0] = 0x05;
                length = 1;
                return true;
            },
            [](char *, int) { return true; });
        // A second start while the exchange runs is ignored.
        thread.startWithFunctions(
            &link, [](char *, int &) { return false; }, [](char *, int) { return false; });
        // Proves an absence: the held exchange produces nothing in a scaled moment.
        QTest::qWait(tvtest::scaledMs(60));
        QCOMPARE(produced.load(), 0);
        QVERIFY(thread.isRunning());
        // The argument true makes this a cancel as well as a release: the thread wakes up and
        // ends, and the producer count below is still 0.
        thread.unlock(true);
        QVERIFY(thread.wait(tvtest::waitMs()));
        QCOMPARE(produced.load(), 0);
        QVERIFY(!thread.isBusy());
    }
};

TV_TEST_CLASS(TestCommThread)
#include "tst_thread.moc"
