// The expansion read and write tasks: the frames they send, the replies they take and
// the ones they refuse.
#include "commtaskutils.h"
#include "extensioncommtask.h"

#include "testregistry.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Wraps text as STX, text, ETX and a checksum: the byte sum of text and ETX, without STX, modulo
// 256, as two upper-case hexadecimal digits. For "8" the sum is 0x38 + 0x03 = 0x3B, so the frame
// ends in "3B"; rightJustified keeps the leading zero of a sum below 0x10.
QByteArray frameOf(const QByteArray &text)
{
    quint32 sum = 0;
    for (char c : text + '\x03')
        sum += quint8(c);
    return '\x02' + text + '\x03' +
           QByteArray::number(sum & 0xFF, 16).rightJustified(2, '0').toUpper();
}

// count, start address, then records of type, length and bytes, as hexadecimal text.
QByteArray payload(int count, int start, const QList<QByteArray> &records)
{
    QByteArray bytes;
    // Both numbers go low byte first, so payload(2, 17, ...) starts with "02001100".
    bytes.append(char(count & 0xFF)).append(char((count >> 8) & 0xFF));
    bytes.append(char(start & 0xFF)).append(char((start >> 8) & 0xFF));
    for (const QByteArray &r : records)
        bytes += r;
    return bytes.toHex().toUpper();
}

// present sets how many data bytes really follow, while length stays what the record claims:
// rec(0x0A11, 4, 2) claims four bytes and carries two. Left at -1, the two agree.
QByteArray rec(quint16 type, int length, int present = -1)
{
    QByteArray r;
    r.append(char(type & 0xFF)).append(char(type >> 8));
    r.append(char(length & 0xFF)).append(char((length >> 8) & 0xFF));
    r += QByteArray(present < 0 ? length : present, '\x07');
    return r;
}

} // namespace

class TestExtensionTasks : public QObject
{
    Q_OBJECT
private slots:
    // records and start are what the task should hold after the reply, failed replies included.
    // read() compares start only on success or when records were kept, so in the other rows its
    // value is not checked.
    void read_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("start");
        QTest::newRow("two records")
            << frameOf(payload(2, 17, {rec(0x0A10, 16), rec(0x0A11, 4)})) << true << 2 << 17;
        QTest::newRow("count 0 keeps the address") << frameOf(payload(0, 5, {})) << true << 0 << 5;
        // 0x8001 is negative as a signed 16-bit number; the reply still counts as good, with no
        // records and the address taken.
        QTest::newRow("negative count") << frameOf(payload(0x8001, 6, {})) << true << 0 << 6;
        QTest::newRow("bad checksum")
            << QByteArray(frameOf(payload(0, 5, {})).chopped(1) + "Z") << false << 0 << 1;
        QTest::newRow("nak") << QByteArray(1, '\x15') << false << 0 << 1;
        // The second record lacks two of its bytes. The task fails but still holds the first
        // record and the address, so a user of the list has to go by the signal.
        QTest::newRow("record cut off")
            << frameOf(payload(2, 9, {rec(0x0A10, 16), rec(0x0A11, 4, 2)})) << false << 1 << 9;
        // All 300 bytes are there, so it is the length itself that is refused.
        QTest::newRow("cfg_len 300")
            << frameOf(payload(1, 9, {rec(0x0A31, 300)})) << false << 0 << 9;
        QTest::newRow("odd text") << frameOf("0000010") << false << 0 << 1;
        // Six digits make three bytes, one fewer than count and start address need.
        QTest::newRow("short text") << frameOf("000001") << false << 0 << 1;
        QTest::newRow("not hexadecimal") << frameOf("0000010G") << false << 0 << 1;
        // The front is a valid payload of 48 digits; with 16400 more the whole reply is refused
        // instead of being read up to the limit.
        QTest::newRow("past the decoding buffer")
            << frameOf(payload(1, 3, {rec(0x0A10, 16)}) + QByteArray(16400, '0')) << false << 0
            << 1;
    }
    void read()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QFETCH(int, records);
        QFETCH(int, start);
        qv::extension::commtask::ReadFromPLC task;
        QSignalSpy good(&task, &qv::extension::commtask::ReadFromPLC::success);
        QSignalSpy bad(&task, &qv::extension::commtask::ReadFromPLC::errorOccurred);
        char request[2048] = {};
        int len = 0;
        QVERIFY(task.getSendData(request, len));
        QCOMPARE(QByteArray(request, len), frameOf("8"));
        // dealRcvData returns false for good and bad replies alike; the signals tell them apart.
        QVERIFY(!task.dealRcvData(reply.data(), reply.size()));
        QCOMPARE(good.count(), ok ? 1 : 0);
        QCOMPARE(bad.count(), ok ? 0 : 1);
        QCOMPARE(task.getModuleList().size(), records);
        if (ok || records > 0)
            QCOMPARE(int(task.getStartAddress()), start);
    }

    void write()
    {
        qv::extension::commtask::WriteToPLC task;
        QSignalSpy good(&task, &qv::extension::commtask::WriteToPLC::success);
        QSignalSpy bad(&task, &qv::extension::commtask::WriteToPLC::errorOccurred);
        qv::extension::md_cfg_t r;
        r.type = 0x0A11;
        r.cfg_len = 4;
        r.cfg[1] = 0xFF;
        task.setStartAddress(3);
        task.setModuleList({r});
        char request[2048] = {};
        int len = 0;
        QVERIFY(task.getSendData(request, len));
        // The text reads 5, then 0100 (count), 0300 (start), 110A (type), 0400 (length) and
        // 00FF0000 (data).
        QCOMPARE(QByteArray(request, len), frameOf("5010003001"
                                                   "10A0400"
                                                   "00FF0000"));
        char ack = '\x06';
        QVERIFY(!task.dealRcvData(&ack, 1));
        QCOMPARE(good.count(), 1);
        // A correctly framed reply is no confirmation of a write: the task takes the single ACK
        // byte and counts this as an error.
        const QByteArray data = frameOf("00");
        QVERIFY(!task.dealRcvData(const_cast<char *>(data.constData()), data.size()));
        QCOMPARE(bad.count(), 1);

        // A list that would not fit the request buffer is not sent as a frame.
        qv::extension::md_cfg_t big;
        big.type = 0x0A31;
        big.cfg_len = 256;
        // Each record takes 4 + 256 bytes, 520 digits, so five need 2600 digits against a buffer
        // of 2048.
        task.setModuleList(QList<qv::extension::md_cfg_t>() << big << big << big << big << big);
        QVERIFY(task.getSendData(request, len));
        QVERIFY(len < 2048);
        QVERIFY(request[0] != '\x02');
        // Even an ACK must not turn the unsent list into a success: good stays at 1 and bad rises
        // to 2.
        QVERIFY(!task.dealRcvData(&ack, 1));
        QCOMPARE(good.count(), 1);
        QCOMPARE(bad.count(), 2);
    }

    // The hand-over both configuration windows use: the runner gets the task's request
    // and hands the reply back to it; without a runner nothing is sent.
    void handOver_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        QTest::newRow("ack") << QByteArray(1, '\x06') << true;
        QTest::newRow("nak") << QByteArray(1, '\x15') << false;
    }
    void handOver()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        qv::extension::commtask::WriteToPLC task;
        task.setStartAddress(2);
        QSignalSpy good(&task, &qv::extension::commtask::WriteToPLC::success);
        QSignalSpy bad(&task, &qv::extension::commtask::WriteToPLC::errorOccurred);
        QVERIFY(!task.runWith({}));
        QCOMPARE(good.count() + bad.count(), 0);

        QByteArray request;
        // The lambda plays the runner and finishes before runWith returns, so the signals can be
        // counted at once. runWith returns true for a NAK too: it reports that the runner was
        // used, not how the write ended.
        const bool ran = task.runWith(
            [&](std::function<bool(char *, int &)> send, std::function<bool(char *, int)> receive) {
                QByteArray buffer(2048, '\0');
                int len = 0;
                if (!send(buffer.data(), len))
                    return;
                request = buffer.left(len);
                QByteArray answer = reply;
                receive(answer.data(), answer.size());
            });
        QVERIFY(ran);
        // An empty module list is still sent: 5, count 0000, start 0200.
        QCOMPARE(request, frameOf("500000200"));
        QCOMPARE(good.count(), ok ? 1 : 0);
        QCOMPARE(bad.count(), ok ? 0 : 1);
    }

    // The board and the module windows ask the same model and version question.
    void modelAndVersionFrame()
    {
        auto frame = std::make_unique<qv::CommTaskFRAME_FUN>();
        qv::extension::commtask::getModelAndVersionNew(*frame);
        QCOMPARE(QByteArray(frame->buf, frame->frameLen), frameOf("E0080DC06"));
        frame = std::make_unique<qv::CommTaskFRAME_FUN>();
        qv::extension::commtask::getModuleSendFrame(*frame);
        QCOMPARE(QByteArray(frame->buf, frame->frameLen), frameOf("8"));
    }
};
TV_TEST_CLASS(TestExtensionTasks)

#include "tst_tasks.moc"
