// The communication thread over a scripted link: reply framing, write retries, time-outs,
// function mode and the lent mutex.
#include "communicationthread.h"
#include "linktest.h"
#include "managerbase.h"
#include "testregistry.h"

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
    bool openOk = true;
    std::atomic<int> failWrites{0};
    std::atomic<int> writeCalls{0};
    QList<QByteArray> replyChunks; // handed out after every written frame

    void configure(const QString &, const QString &, const QString &, const QString &, const QString &,
                   bool) override {}
    void settings(QString &, QString &, QString &, QString &, QString &) override {}
    bool openConnect() override { return openOk; }
    void close() override {}
    bool write(const char *data, int length) override
    {
        ++writeCalls;
        if (failWrites.fetch_sub(1) > 0)
            return false;
        QMutexLocker lock(&m_mutex);
        m_written.append(QByteArray(data, length));
        m_pending = replyChunks;
        return true;
    }
    bool writeChecked(const char *data, int length) override { return write(data, length); }
    QByteArray readAll() override
    {
        QMutexLocker lock(&m_mutex);
        return m_pending.isEmpty() ? QByteArray() : m_pending.takeFirst();
    }
    QByteArray read(int) override { return readAll(); }
    void setPortName(const QString &) override {}
    QList<QByteArray> written()
    {
        QMutexLocker lock(&m_mutex);
        return m_written;
    }

private:
    QMutex m_mutex;
    QList<QByteArray> m_written;
    QList<QByteArray> m_pending;
};

const QByteArray kFrame("\x02" "E00" "\x03" "C8", 6);

} // namespace

class TestCommThread : public QObject
{
    Q_OBJECT

    struct Run
    {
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
                ++run.producerCalls;
                memcpy(buffer, kFrame.constData(), size_t(kFrame.size()));
                length = kFrame.size();
                return true;
            },
            [&run, wantMore](char *reply, int length) {
                run.handed << QByteArray(reply, length);
                return wantMore(run.handed.last());
            });
        QVERIFY(thread.wait(10000));
    }

private slots:
    void replyEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("complete");
        QTest::newRow("ACK") << QByteArray("\x06") << true;
        QTest::newRow("NAK") << QByteArray("\x15") << true;
        QTest::newRow("two ACKs") << QByteArray("\x06\x06") << false;
        QTest::newRow("ETX and checksum") << QByteArray("\x02" "12" "\x03" "AB") << true;
        QTest::newRow("three bytes from ETX") << QByteArray("\x03" "AB") << false;
        QTest::newRow("ETX without checksum") << QByteArray("\x02" "1234" "\x03") << false;
        QTest::newRow("other byte") << QByteArray("\x05") << false;
    }
    void replyEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, complete);
        QCOMPARE(communicationThread::replyComplete(bytes), complete);
    }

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
        QCOMPARE(link.writeCalls.load(), qMin(failures, 3) + 1);
        if (failures > 0)
            QVERIFY(timer.elapsed() >= qMin(failures, 3) * tvlink::timings().writeRetryMs);
        if (error < 0) {
            QCOMPARE(errors.count(), 0);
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

    void functionModeReadsUntilTheHandlerIsSatisfied()
    {
        linktest::FastTimings fast;
        communicationThread thread;
        ScriptedLink link;
        // The reply arrives in parts; the first part alone is not a whole reply.
        link.replyChunks = {QByteArray("\x02" "AB" "\x03"), QByteArray("12"), QByteArray(), QByteArray("\x06")};
        Run run;
        int calls = 0;
        runFunctions(thread, link, run, [&calls](const QByteArray &) { return ++calls < 2; });
        QCOMPARE(run.producerCalls, 1);
        QCOMPARE(link.written(), QList<QByteArray>{kFrame});
        QCOMPARE(run.handed, QList<QByteArray>({QByteArray("\x02" "AB" "\x03" "12"),
                                                QByteArray("\x02" "AB" "\x03" "12" "\x06")}));
        QCOMPARE(thread.lastResult(), 6);
    }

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
        QCOMPARE(errors.first().first().toInt(), 3);
        QCOMPARE(thread.lastResult(), 5);
        const tvlink::LinkTimings &t = tvlink::timings();
        QVERIFY(timer.elapsed() >= (t.serialMaxEmptyReads - 1) * t.emptyReadSleepMs);
        QVERIFY(run.handed.isEmpty());
    }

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

    void lockedMutexHoldsTheExchangeAndCancelEndsIt()
    {
        linktest::FastTimings fast;
        communicationThread thread;
        ScriptedLink link;
        link.replyChunks = {QByteArray("\x06")};
        std::atomic<int> produced{0};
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
        thread.startWithFunctions(&link, [](char *, int &) { return false; }, [](char *, int) { return false; });
        QTest::qWait(60);
        QCOMPARE(produced.load(), 0);
        QVERIFY(thread.isRunning());
        thread.unlock(true);
        QVERIFY(thread.wait(5000));
        QCOMPARE(produced.load(), 0);
        QVERIFY(!thread.isBusy());
    }
};

TV_TEST_CLASS(TestCommThread)
#include "tst_thread.moc"
