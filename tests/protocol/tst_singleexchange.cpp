// Module data, warm start and forced clearance: frames, reply decoding and the text
// lines of the clearance, byte for byte.
#include "singlesendreceive.h"
#include "testregistry.h"
#include "vl408driver.h"

#include <QTest>

using tvemu::Controller;
using tvemu::Fault;

namespace {
QByteArray frameOf(const QByteArray &body)
{
    return programCommunication::textFrame(body);
}

QByteArray frameFor(singleSendReceive &s, const QString &action, int *expected = nullptr,
                    bool *unknown = nullptr)
{
    s.setActionType(action);
    char buffer[vl408::FrameBufferSize] = {};
    int length = 0;
    bool lengthUnknown = false;
    const int e = s.getSendFrame(buffer, length, lengthUnknown);
    if (expected)
        *expected = e;
    if (unknown)
        *unknown = lengthUnknown;
    return QByteArray(buffer, length);
}

int deal(singleSendReceive &s, QByteArray reply, QStringList &lines)
{
    return s.dealRcvFrame(reply.data(), reply.size(), &lines);
}
int deal(Recover &r, QByteArray reply, QStringList &lines)
{
    return r.dealRcvFrame(reply.data(), reply.size(), &lines);
}
} // namespace

class TestSingleExchange : public QObject
{
    Q_OBJECT
private slots:
    void frames_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("expected");
        QTest::newRow("module data") << "MODULE"
                                     << QByteArray("\x02"
                                                   "8\x03"
                                                   "3B")
                                     << 400;
        QTest::newRow("warm start") << "WARM_START"
                                    << QByteArray("\x02!04\x03"
                                                  "88")
                                    << 0;
        QTest::newRow("unknown action") << "COLD_START" << QByteArray() << 0;
    }
    void frames()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, frame);
        QFETCH(int, expected);
        singleSendReceive s;
        int e = -1;
        bool unknown = false;
        QCOMPARE(frameFor(s, action, &e, &unknown), frame);
        QCOMPARE(e, expected);
        QVERIFY(unknown);
    }

    void moduleReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("two records")
            << frameOf("0001A0B2") << 6 << QStringList{"Module offline data", "0001", "A0B2"};
        QTest::newRow("five bytes") << frameOf("1") << 6 << QStringList{"Module offline data"};
        QTest::newRow("zero byte cuts a record")
            << frameOf(QByteArray("01\0\0A0B2", 8)) << 6
            << QStringList{"Module offline data", "01", "A0B2"};
        QTest::newRow("damaged") << QByteArray(frameOf("0001A0B2")).replace(10, 2, "00") << 4
                                 << QStringList{};
    }
    void moduleReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, result);
        QFETCH(QStringList, lines);
        singleSendReceive s;
        frameFor(s, "MODULE");
        QStringList out;
        QCOMPARE(deal(s, reply, out), result);
        QCOMPARE(out, lines);
    }

    void warmStartReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("result");
        QTest::newRow("ACK") << QByteArray(1, vl408::ACK) << 6;
        QTest::newRow("nothing") << QByteArray() << 6;
        QTest::newRow("damaged frame") << QByteArray("\x02!\x03"
                                                     "00")
                                       << 4;
    }
    void warmStartReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, result);
        singleSendReceive s;
        frameFor(s, "WARM_START");
        QStringList out;
        QCOMPARE(deal(s, reply, out), result);
        QVERIFY(out.isEmpty());
    }

    void naksAreResentThreeTimes()
    {
        singleSendReceive s;
        frameFor(s, "MODULE");
        QStringList out;
        const QByteArray nak(1, vl408::NAK);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(deal(s, nak, out), int(READ_OK));
        QCOMPARE(deal(s, nak, out), int(READ_ERROR));
        QVERIFY(out.isEmpty());
    }

    void againstTheController()
    {
        Controller c;
        c.setModuleRecords({"0001", "A0B2", "7"});
        singleSendReceive s;
        s.setActionType("MODULE");
        const auto frame = [&](char *b, int &l) {
            bool unknown = false;
            s.getSendFrame(b, l, unknown);
        };
        const auto reply = [&](char *r, int l, QStringList *lines) {
            return s.dealRcvFrame(r, l, lines);
        };
        Exchange ex = runInProcess(c, frame, reply);
        QCOMPARE(ex.result, int(COMM_OK));
        QCOMPARE(ex.lines, QStringList({"Module offline data", "0001", "A0B2", "7"}));
        c.addFault(Fault(Fault::Nak, "8", -1));
        ex = runInProcess(c, frame, reply);
        QCOMPARE(ex.result, int(READ_ERROR));
        QCOMPARE(ex.frames.size(), 4);
        s.setActionType("WARM_START");
        ex = runInProcess(c, frame, reply);
        QCOMPARE(ex.result, int(TIME_OUT)); // the in-process loop has nothing to hand over
        QCOMPARE(c.warmStartCount(), 1);
    }
};
TV_TEST_CLASS(TestSingleExchange)

class TestRecover : public QObject
{
    Q_OBJECT
private slots:
    void listensAnswersAndConfirms()
    {
        Recover r;
        char buffer[64] = {};
        int length = 99;
        QCOMPARE(r.getInitSendData(buffer, length), 20);
        QCOMPARE(length, 0);
        QStringList out{"x"};
        QCOMPARE(deal(r, "tv?recover\r\n", out), int(READ_OK));
        QVERIFY(out.isEmpty());
        QCOMPARE(r.getSendData(buffer, length), 12);
        QCOMPARE(QByteArray(buffer, length), QByteArray("tv!recover\r\n"));
        QCOMPARE(deal(r, "tv:success\r\n", out), int(COMM_OK));
        QCOMPARE(out, QStringList{"RECOVER_OK"});
        QCOMPARE(r.getSendData(buffer, length), 20);
        QCOMPARE(length, 0);
    }

    void wrongConfirmation_data()
    {
        QTest::addColumn<QByteArray>("confirmation");
        QTest::newRow("other twelve bytes") << QByteArray("tv:failure\r\n");
        QTest::newRow("shorter") << QByteArray("tv:success\r");
        QTest::newRow("longer") << QByteArray("tv:success\r\n\n");
        QTest::newRow("nothing") << QByteArray();
    }
    void wrongConfirmation()
    {
        QFETCH(QByteArray, confirmation);
        Recover r;
        QStringList out;
        QCOMPARE(deal(r, "tv?recover\r\n", out), int(READ_OK));
        QCOMPARE(deal(r, confirmation, out), int(COMM_OK));
        QCOMPARE(out, QStringList{"RECOVER_FAIL"});
    }

    void announcementMustMatchExactly()
    {
        Recover r;
        QStringList out{"x"};
        QCOMPARE(deal(r, "tv?recover\r\n\n", out), int(COMM_OK));
        QVERIFY(out.isEmpty());
        char buffer[64];
        int length = 5;
        QCOMPARE(r.getSendData(buffer, length), 20);
        QCOMPARE(length, 0);
        // Operation 18 always listens again, even with an answer built.
        QCOMPARE(deal(r, "tv?recover\r\n", out), int(READ_OK));
        QCOMPARE(r.getInitSendData(buffer, length), 20);
        QVERIFY(!r.answerPending());
    }
};
TV_TEST_CLASS(TestRecover)

#include "tst_singleexchange.moc"
