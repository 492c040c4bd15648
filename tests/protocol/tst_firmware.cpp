// Firmware update: frames and block sizes per model, progress lines, NAK handling and the
// restart after the end frame.
#include "testregistry.h"
#include "updateromnew.h"
#include "vl408driver.h"

#include <QTest>

using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

// Adds STX, ETX and two checksum digits, so a frame is four bytes longer than its body: the 11
// characters of an announcement become 15.
QByteArray frameOf(const QByteArray &body)
{
    return programCommunication::textFrame(body);
}

// Looking at the frame to send does not move the update on; the reply handling does. Several tests
// therefore feed replies one after the other without calling this in between.
QByteArray current(const updateRomNew &u)
{
    char buffer[vl408::FrameBufferSize] = {};
    int length = 0;
    u.getSendFrame(buffer, length);
    return QByteArray(buffer, length);
}

// The lines are emptied first, so what a test finds in them came from this reply alone. An empty
// reply stands for silence.
int deal(updateRomNew &u, const QByteArray &reply, QStringList &lines)
{
    lines.clear();
    return u.dealRcvFrame(reply.constData(), reply.size(), &lines);
}

QString imageOf(int length)
{
    QString image;
    // Each character carries one byte, so toLatin1() later turns the image back into the bytes the
    // controller should hold. The values start 3, 10, 17 and repeat after 256.
    for (int i = 0; i < length; ++i)
        image.append(QChar(ushort((i * 7 + 3) & 0xFF)));
    return image;
}

// A controller that acknowledges every frame and falls silent on the end frame.
struct Run
{
    QList<QByteArray> frames;
    QStringList progress; // progress values, in order
    QList<int> results;
    QStringList lastLines;
};

// Plays a whole update: fetch the frame, answer it, record the outcome, until a result other than
// READ_OK or WAIT_1S ends it. The limit of 100 steps stops a sequence that would not end.
Run acknowledgeAll(const QString &model, const QString &image)
{
    updateRomNew u;
    u.setPlcType(model);
    u.setUpdateRomData(image);
    Run run;
    QStringList lines;
    for (int step = 0; step < 100; ++step) {
        const QByteArray frame = current(u);
        run.frames << frame;
        const bool end = frame == frameOf("!04");
        const int result = deal(u, end ? QByteArray() : QByteArray(1, vl408::ACK), lines);
        run.results << result;
        // A progress line is the second of two and starts with a digit, such as "42". The question
        // about the restart also comes as a second line, but starts with a letter.
        if (lines.size() == 2 && lines.at(1).at(0).isDigit())
            run.progress << lines.at(1);
        run.lastLines = lines;
        if (result != READ_OK && result != WAIT_1S)
            break;
    }
    return run;
}

// In the body !02000002000003AABBCC the position is 00000200 and the count 0003. The count is in
// image bytes, not in the hex digits that carry them.
QByteArray countOf(const QByteArray &dataFrame)
{
    return dataFrame.mid(12, 4); // STX "!02" position(8) count(4)
}

} // namespace

// Checks the update as a sequence of frames that replies move on. Models differ in block size and
// in where the announcement goes; further tests cover refused frames and the end frame, and the
// last one lets an emulated controller give the answers.
class TestFirmwareUpdate : public QObject
{
    Q_OBJECT
private slots:
    void announcementAndDataFrames()
    {
        updateRomNew u;
        u.setPlcType("RZ30");
        u.setUpdateRomData(imageOf(4096));
        const QByteArray announcement = current(u);
        QCOMPARE(announcement, frameOf("!0100001000"));
        // The checksum is the low byte of the sum over the body and ETX: 203h for the characters
        // plus 3 is 206h, so 06.
        QCOMPARE(announcement.right(2), QByteArray("06"));
        QCOMPARE(announcement.size(), 15);

        // The last data frame of a 515-byte image: 3 bytes at 200h.
        QString image = imageOf(0x200);
        image += QChar(0xAA);
        image += QChar(0xBB);
        image += QChar(0xCC);
        u.setUpdateRomData(image);
        QStringList lines;
        // The first ACK passes the announcement and the next two pass the full 100h blocks, which
        // leaves the 3-byte rest as the current frame.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(deal(u, QByteArray(1, vl408::ACK), lines), int(READ_OK));
        const QByteArray last = current(u);
        QCOMPARE(last, frameOf("!02000002000003AABBCC"));
        QCOMPARE(last.right(2), QByteArray("57"));
        // Each image byte takes two hex digits; the 19 others are STX, the command (3), the
        // position (8), the count (4), ETX and the checksum (2).
        QCOMPARE(last.size(), 2 * 3 + 19);
    }

    // Progress counts the block about to be sent and is reported with the reply before it: 256 of
    // 600 bytes gives 42, 512 gives 85, and the last block gives 99 instead of 100.
    void blocksPerModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<QByteArray>>("counts");
        QTest::addColumn<QStringList>("progress");
        QTest::addColumn<bool>("announcementFirst");
        QTest::newRow("RZ30 600 bytes")
            << "RZ30" << 600 << QList<QByteArray>{"0100", "0100", "0058"}
            << QStringList{"42", "85", "99"} << true;
        // The 2500 bytes go as 1000, 512, 512 and 476. No reply precedes the first block, so its
        // 40 percent is not reported and the list starts at 1512 bytes, or 60.
        QTest::newRow("RZ60 2500 bytes")
            << "RZ60" << 2500 << QList<QByteArray>{"03E8", "0200", "0200", "01DC"}
            << QStringList{"60", "80", "99"} << false;
        QTest::newRow("RZ50 512 bytes")
            << "RZ50" << 512 << QList<QByteArray>{"0200"} << QStringList{"99"} << true;
        QTest::newRow("RZ52 1100 bytes")
            << "RZ52" << 1100 << QList<QByteArray>{"0200", "0200", "004C"}
            << QStringList{"46", "93", "99"} << true;
        QTest::newRow("QV35 300 bytes") << "QV35" << 300 << QList<QByteArray>{"0100", "002C"}
                                        << QStringList{"85", "99"} << true;
    }
    void blocksPerModel()
    {
        QFETCH(QString, model);
        QFETCH(int, length);
        QFETCH(QList<QByteArray>, counts);
        QFETCH(QStringList, progress);
        QFETCH(bool, announcementFirst);
        const Run run = acknowledgeAll(model, imageOf(length));
        const QByteArray announcement =
            frameOf("!01" + QByteArray::number(length, 16).toUpper().rightJustified(8, '0'));
        QList<QByteArray> dataFrames;
        for (const QByteArray &f : run.frames)
            if (f.mid(1, 3) == "!02")
                dataFrames << f;
        QList<QByteArray> sentCounts;
        for (const QByteArray &f : dataFrames)
            sentCounts << countOf(f);
        QCOMPARE(sentCounts, counts);
        // Order: announcement, data, end; the RZ60 announces after its data.
        QCOMPARE(run.frames.first() == announcement, announcementFirst);
        // When the announcement comes first, the frame before the end is the last data frame, so
        // the expectation turns round.
        QCOMPARE(run.frames.at(run.frames.size() - 2) == announcement, !announcementFirst);
        QCOMPARE(run.frames.last(), frameOf("!04"));
        QCOMPARE(run.frames.count(announcement), 1);
        QCOMPARE(run.progress, progress);
        QCOMPARE(run.results.at(run.results.size() - 2), int(WAIT_1S));
        QCOMPARE(run.results.last(), int(COMM_OK));
        QCOMPARE(run.lastLines, QStringList({"Update Rom", "PLC Restarting !"}));
        QVERIFY(dataFrames.first().size() <= 2019);
    }

    // Images shorter than 100 bytes have no hundredth: the progress still runs 0 to 99.
    void shortImages_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QStringList>("progress");
        QTest::newRow("empty") << 0 << QStringList{};
        QTest::newRow("one byte") << 1 << QStringList{"99"};
        QTest::newRow("99 bytes") << 99 << QStringList{"99"};
    }
    void shortImages()
    {
        QFETCH(int, length);
        QFETCH(QStringList, progress);
        const Run run = acknowledgeAll("RZ30", imageOf(length));
        QCOMPARE(run.progress, progress);
        QCOMPARE(run.results.last(), int(COMM_OK));
        QCOMPARE(run.frames.last(), frameOf("!04"));
    }
    void naks()
    {
        updateRomNew u;
        u.setPlcType("RZ30");
        u.setUpdateRomData(imageOf(600));
        QStringList lines;
        QCOMPARE(deal(u, QByteArray(1, vl408::ACK), lines), int(READ_OK));
        const QByteArray data = current(u);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(deal(u, QByteArray(1, vl408::NAK), lines), int(READ_OK));
            QVERIFY(lines.isEmpty());
            QCOMPARE(current(u), data);
        }
        QCOMPARE(deal(u, QByteArray(1, vl408::ACK), lines), int(READ_OK));
        QCOMPARE(lines, QStringList({"Update Rom", "85"}));
        // The ACK started the count of refusals afresh: the second data frame again survives three
        // NAKs, and the fourth in a row fails the update.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(deal(u, QByteArray(1, vl408::NAK), lines), int(READ_OK));
        QCOMPARE(deal(u, QByteArray(1, vl408::NAK), lines), int(READ_ERROR));
        QCOMPARE(lines, QStringList({"Update Rom", "Download rom failed !"}));
    }

    // 6 is COMM_OK. Once the end frame is current, an ACK, silence and noise alike finish the
    // update and differ only in the text; before that, silence or noise gives 4 and no lines.
    void repliesAroundTheEndFrame_data()
    {
        QTest::addColumn<bool>("afterEnd");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("lines");
        const QStringList restarting{"Update Rom", "PLC Restarting !"};
        QTest::newRow("ACK to the end") << true << QByteArray(1, vl408::ACK) << 6
                                        << QStringList{"Update Rom", "Download rom success !"};
        QTest::newRow("silence after the end") << true << QByteArray() << 6 << restarting;
        QTest::newRow("noise after the end")
            << true << QByteArray("\xFF\x00", 2) << 6 << restarting;
        QTest::newRow("silence before the end") << false << QByteArray() << 4 << QStringList{};
        QTest::newRow("noise before the end") << false << QByteArray("x") << 4 << QStringList{};
    }
    void repliesAroundTheEndFrame()
    {
        QFETCH(bool, afterEnd);
        QFETCH(QByteArray, reply);
        QFETCH(int, result);
        QFETCH(QStringList, lines);
        updateRomNew u;
        u.setPlcType("RZ30");
        u.setUpdateRomData(imageOf(10));
        QStringList out;
        QCOMPARE(deal(u, QByteArray(1, vl408::ACK), out), int(READ_OK));
        if (afterEnd) {
            // The 10 bytes fit one block, so this ACK to the data frame already makes the end
            // frame current.
            QCOMPARE(deal(u, QByteArray(1, vl408::ACK), out), int(WAIT_1S));
            QCOMPARE(out, QStringList({"Update Rom", "Restart PLC or not ?"}));
            QCOMPARE(current(u), frameOf("!04"));
        }
        QCOMPARE(deal(u, reply, out), result);
        QCOMPARE(out, lines);
    }

    void againstTheController()
    {
        Controller c(ControllerConfig{});
        updateRomNew u;
        u.setPlcType("RZ30");
        // 700 bytes make three blocks of 256, 256 and 188.
        const QString image = imageOf(700);
        u.setUpdateRomData(image);
        c.addFault(Fault(Fault::Nak, "!02", 2, 1)); // the second data frame is refused twice
        QStringList lines;
        int result = READ_OK;
        int frames = 0;
        while ((result == READ_OK || result == WAIT_1S) && frames < 50) {
            const Controller::Reply reply = c.respond(current(u));
            ++frames;
            result = deal(u, reply.bytes, lines);
        }
        QCOMPARE(result, int(COMM_OK));
        QCOMPARE(lines, QStringList({"Update Rom", "PLC Restarting !"}));
        QCOMPARE(frames, 1 + (3 + 2) + 1); // announcement, data with two resends, end
        // The refused frames leave no trace in the stored image, which is installed once in spite
        // of the resends.
        QCOMPARE(c.installedFirmware(), image.toLatin1());
        QCOMPARE(c.firmwareInstalls(), 1);
        QCOMPARE(c.warmStartCount(), 0);
    }
};
TV_TEST_CLASS(TestFirmwareUpdate)

#include "tst_firmware.moc"
