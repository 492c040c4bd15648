// The board read and write tasks: the frames they send, the replies they take and the
// ones they refuse.
#include "bdcommtask.h"
#include "commtaskutils.h"

#include "testregistry.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using qv::BD::md_cfg_t;
// Needed for the list column of writeFrame, since QTest passes its data through the meta-type
// system.
Q_DECLARE_METATYPE(QList<md_cfg_t>)

namespace {

// STX, text, ETX and the two-digit sum of text and ETX, computed here on its own.
QByteArray frameOf(const QByteArray &text)
{
    // For the text "I" the sum is 0x49 + 0x03 = 0x4C, so the frame ends in "4C". The cast to
    // quint8 keeps bytes above 0x7F from being added as negative numbers where char is signed.
    quint32 sum = 0;
    for (char c : text + '\x03')
        sum += quint8(c);
    // Only the low byte of the sum is sent, padded to two digits: a sum of 5 becomes "05".
    return '\x02' + text + '\x03' +
           QByteArray::number(sum & 0xFF, 16).rightJustified(2, '0').toUpper();
}

md_cfg_t record(qint16 type, quint16 length, std::initializer_list<quint16> words)
{
    // The caller passes at most four words; the loop does not check. Words left out are expected
    // as zeros in the frames below.
    md_cfg_t r;
    r.type = type;
    r.cfg_len = length;
    int w = 0;
    for (quint16 v : words)
        r.cfg[w++] = v;
    return r;
}

QByteArray sent(qv::BD::commtask::WriteToPLC &task)
{
    // getSendData writes into a plain buffer and reports the length through len, so the room must
    // be there beforehand. A refusal becomes a readable text that matches no frame.
    QByteArray buffer(2048, '\0');
    int len = 0;
    if (!task.getSendData(buffer.data(), len))
        return QByteArray("<refused>");
    return buffer.left(len);
}

} // namespace

// The tasks run without a connection: the tests take the bytes from getSendData and hand replies
// straight to dealRcvData. The outcome of a reply is read from the success and errorOccurred
// signals.
class TestBoardTasks : public QObject
{
    Q_OBJECT
private slots:
    void writeFrame_data()
    {
        QTest::addColumn<QList<md_cfg_t>>("list");
        QTest::addColumn<QByteArray>("text");
        // The text is "H" and the twelve record bytes as upper-case digits, low byte first, so the
        // word 0x0572 appears as "7205".
        QTest::newRow("2PT record")
            << QList<md_cfg_t>({record(0x0506, 3, {0x0572, 0x1005, 0x0505})})
            << QByteArray("H060503007205051005050000");
        // An empty list does not stop the sending; a record of zeros goes out.
        QTest::newRow("empty list: type 0")
            << QList<md_cfg_t>() << QByteArray("H000000000000000000000000");
        QTest::newRow("only the first record")
            << QList<md_cfg_t>({record(0x0504, 4, {1, 10, 0, 200}), record(0x0501, 0, {})})
            << QByteArray("H0405040001000A000000C800");
    }
    void writeFrame()
    {
        QFETCH(QList<md_cfg_t>, list);
        QFETCH(QByteArray, text);
        qv::BD::commtask::WriteToPLC task;
        task.setModuleList(list);
        const QByteArray frame = sent(task);
        // STX, "H", 24 digits, ETX and two checksum digits: 1 + 1 + 24 + 1 + 2 = 29.
        QCOMPARE(frame.size(), 29);
        QCOMPARE(frame, frameOf(text));
    }

    void readRequest()
    {
        qv::BD::commtask::ReadFromPLC task;
        QByteArray buffer(2048, '\0');
        int len = 0;
        QVERIFY(task.getSendData(buffer.data(), len));
        QCOMPARE(buffer.left(len), frameOf("I"));
        // The free function has to build the same request as the task does.
        auto frame = std::make_unique<qv::CommTaskFRAME_FUN>();
        qv::BD::commtask::getModuleSendFrame(*frame);
        QCOMPARE(QByteArray(frame->buf, frame->frameLen), frameOf("I"));
        frame = std::make_unique<qv::CommTaskFRAME_FUN>();
        qv::BD::commtask::getModelAndVersionNew(*frame);
        QCOMPARE(QByteArray(frame->buf, frame->frameLen), frameOf("E0080DC06"));
    }

    void writeReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        QTest::newRow("ack") << QByteArray(1, '\x06') << true;
        QTest::newRow("nak") << QByteArray(1, '\x15') << false;
        // The frame is well formed with a correct checksum, but a write is confirmed by the single
        // ACK byte alone.
        QTest::newRow("a data frame") << frameOf("00") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void writeReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        qv::BD::commtask::WriteToPLC task;
        QSignalSpy success(&task, &qv::BD::commtask::WriteToPLC::success);
        QSignalSpy error(&task, &qv::BD::commtask::WriteToPLC::errorOccurred);
        // The return value is false for good and bad replies alike, so it says nothing about
        // success; exactly one of the two signals does.
        QVERIFY(!task.dealRcvData(reply.data(), reply.size()));
        QCOMPARE(success.count(), ok ? 1 : 0);
        QCOMPARE(error.count(), ok ? 0 : 1);
    }

    void readReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("words"); // type, cfg_len, four words, little-endian hex
        QTest::newRow("2AD") << frameOf("0405040001000A000000C800") << true
                             << QByteArray("0405040001000a000000c800");
        // Words beyond cfg_len are dropped even though the reply carries them, so 3 and 4 become
        // zero.
        QTest::newRow("cfg_len 2 keeps two words") << frameOf("040502000100020003000400") << true
                                                   << QByteArray("040502000100020000000000");
        // The length 9 is kept in the record as received, but copying stops at the four words
        // there is room for.
        QTest::newRow("cfg_len 9 keeps four") << frameOf("040509000100020003000400") << true
                                              << QByteArray("040509000100020003000400");
        // The two extra bytes 11 22 are ignored, and cfg_len 1 keeps just the first word.
        QTest::newRow("bytes after the twelfth") << frameOf("0405010001000200030004001122") << true
                                                 << QByteArray("040501000100000000000000");
        QTest::newRow("lower-case digits") << frameOf("0405040001000a000000c800") << true
                                           << QByteArray("0405040001000a000000c800");
        QTest::newRow("eleven bytes") << frameOf("0405040001000A000000C8") << false << QByteArray();
        QTest::newRow("odd length")
            << frameOf("0405040001000A000000C800F") << false << QByteArray();
        // frameOf adds a correct checksum, so the refusal must come from the digits "ZZ"
        // themselves.
        QTest::newRow("not hexadecimal")
            << frameOf("0405040001000A000000C8ZZ") << false << QByteArray();
        // "Z" is no hexadecimal digit, so the altered checksum cannot match by chance.
        QTest::newRow("bad checksum")
            << QByteArray(frameOf("0405040001000A000000C800").chopped(1) + "Z") << false
            << QByteArray();
        QTest::newRow("nak") << QByteArray(1, '\x15') << false << QByteArray();
        QTest::newRow("ack instead of data") << QByteArray(1, '\x06') << false << QByteArray();
    }
    void readReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QFETCH(QByteArray, words);
        qv::BD::commtask::ReadFromPLC task;
        QSignalSpy success(&task, &qv::BD::commtask::ReadFromPLC::success);
        QSignalSpy error(&task, &qv::BD::commtask::ReadFromPLC::errorOccurred);
        QVERIFY(!task.dealRcvData(reply.data(), reply.size()));
        QCOMPARE(success.count(), ok ? 1 : 0);
        QCOMPARE(error.count(), ok ? 0 : 1);
        if (!ok)
            return;
        const QList<md_cfg_t> list = task.getModuleList();
        QCOMPARE(list.size(), 1);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&list.first()), 12).toHex(), words);
    }

    // A reply that fails the checksum leaves the last record list as it was.
    void failedReadKeepsList()
    {
        qv::BD::commtask::ReadFromPLC task;
        QByteArray good = frameOf("0405040001000A000000C800");
        // The good reply fills the list first; without it, the check after the bad one would prove
        // nothing.
        task.dealRcvData(good.data(), good.size());
        QByteArray bad = good.chopped(1) + "Z";
        task.dealRcvData(bad.data(), bad.size());
        QCOMPARE(task.getModuleList().size(), 1);
        // The bytes 04 05 at the start of the good reply make the type 0x0504, so the entry is
        // still the one read first.
        QCOMPARE(task.getModuleList().first().type, qint16(0x0504));
    }
};
TV_TEST_CLASS(TestBoardTasks)

#include "tst_tasks.moc"
