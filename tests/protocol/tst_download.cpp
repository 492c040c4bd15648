// The download operation driven in process against the emulated controller: the exact
// frames of each family, the order of a whole download, what lands in the controller's
// memory, the questions, and the faults that end it.
#include "downloadfixture.h"
#include "testregistry.h"

#include <QDataStream>
#include <algorithm>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

using downloadtest::Download;
using downloadtest::frameBodies;
using downloadtest::frameBody;
using downloadtest::startsInOrder;
using downloadtest::writeImage;

// Checks the download operation on two levels. The first class and part of the last call the frame
// builders of programWrite directly and compare address, length, checksum and the return value
// that tells whether more frames follow. The others write image files, choose items with the bit
// pattern given to start, and let runOnce exchange frames with the emulated controller until the
// download ends or asks a question. They then check the frame order, the result lines and the
// controller's memory. The firmware version is static state that selects address forms.
QByteArray frameOf(const FRAME_FUN &f)
{
    return QByteArray(f.buf, f.frameLen);
}

// Yields 0 for text that is no hex number, which a length check then reports as a difference.
qint64 hexNumberOf(const QString &text)
{
    return text.toLongLong(nullptr, 16);
}

// Words of n bytes: 0001, 0203, ... as the image carries them.
QStringList words(int bytes)
{
    // The words count up by one: words(6) gives 0000, 0001, 0002. Two bytes make one word, and the
    // mask keeps four digits once the count passes FFFFh.
    QStringList out;
    for (int i = 0; i < bytes / 2; ++i)
        out.append(QString::number(i & 0xFFFF, 16).toUpper().rightJustified(4, '0'));
    return out;
}

// 46 parameter words: capacity 16 (16000 steps), annotation pieces at word 39.
QStringList parameterWords(int annotationPieces)
{
    // 46 words of two bytes are 92 = 5Ch bytes, the length that the parameter frames below carry.
    QStringList w;
    for (int i = 0; i < 46; ++i)
        w.append(QStringLiteral("0000"));
    // Low byte first: 1000 stands for 0010h = 16.
    w[0] = QStringLiteral("1000");
    // The low byte comes first here too, so 2 pieces become 0200. Two digits hold at most 255
    // pieces.
    w[39] = QString::number(annotationPieces, 16).toUpper().rightJustified(2, '0') +
            QStringLiteral("00");
    return w;
}

} // namespace

// These tests fill the fields of programWrite by hand, so the builders run without image files or
// a download around them.
class TestDownloadFrames : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls this after each test function and data row; without it the static version would
    // carry over into the next one.
    void cleanup() { programCommunication::m_plcVersion.clear(); }

    // Program code frames: first and second frame of a main list of the given bytes.
    void programFrames_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("frameIndex");
        QTest::addColumn<QString>("head");
        QTest::addColumn<int>("dataChars");
        QTest::addColumn<bool>("last");
        // A frame carries at most 254 = FEh bytes, which is 508 digits. The head is E11, the
        // address 805C and that length.
        QTest::newRow("RZ30 first of 256") << "RZ30"
                                           << "v1.35" << 256 << 0 << "E11805CFE" << 508 << false;
        // The address moves on by 254 to 815Ah, and the remaining 2 bytes make 4 digits.
        QTest::newRow("RZ30 second of 256") << "RZ30"
                                            << "v1.35" << 256 << 1 << "E11815A02" << 4 << true;
        // A list that fills one frame exactly ends with it; no empty frame may follow.
        QTest::newRow("RZ30 exactly 254") << "RZ30"
                                          << "v1.35" << 254 << 0 << "E11805CFE" << 508 << true;
        // 805Ch + 200 * 254 is 146CCh. The four address digits hold 46CC, and the carry shows in
        // the third character, which changes E11 to E12.
        QTest::newRow("RZ30 second bank") << "RZ30"
                                          << "v1.35" << 70000 << 200
                                          << "E12" +
                                                 QString::number((0x805C + 200 * 254) & 0xFFFF, 16)
                                                     .toUpper()
                                                     .rightJustified(4, '0') +
                                                 "FE"
                                          << 508 << false;
        // From v1.10 on the RZ50 uses six address digits, and its program starts at 200000h.
        QTest::newRow("RZ50 v1.10 first") << "RZ50"
                                          << "v1.10" << 300 << 0 << "E11200000FE" << 508 << false;
        // With six digits the carry goes into the address itself: 259 * 254 = 100FAh gives 2100FA,
        // and the head stays E11.
        QTest::newRow("RZ52 v2.00 bank 21")
            << "RZ52"
            << "v2.00" << 70000 << 259 << "E112100FAFE" << 508 << false;
        QTest::newRow("RZ50 v1.09 classic") << "RZ50"
                                            << "v1.09" << 300 << 0 << "E11805CFE" << 508 << false;
        // The RZ60 form starts with a small d, followed by eight address digits and a four-digit
        // length.
        QTest::newRow("RZ60 first of 300")
            << "RZ60"
            << "v1.00" << 300 << 0 << "d7000000000FE" << 508 << false;
        // 300 - 254 leaves 46 = 2Eh bytes, or 92 digits, at 700000FEh.
        QTest::newRow("RZ60 last of 300") << "RZ60"
                                          << "v1.00" << 300 << 1 << "d700000FE002E" << 92 << true;
    }
    void programFrames()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(int, bytes);
        QFETCH(int, frameIndex);
        QFETCH(QString, head);
        QFETCH(int, dataChars);
        QFETCH(bool, last);
        programCommunication::m_plcVersion = version;
        programWrite w;
        w.setPlcType(model);
        w.m_programCode = words(bytes);
        FRAME_FUN f{};
        int next = -1;
        // The builders keep their position between calls, so the wanted frame is reached by
        // building the ones before it.
        for (int k = 0; k <= frameIndex; ++k)
            next = model == "RZ30" ? w.getWriteRZC8(f) : w.getWrite(f);
        const QString b = frameBody(frameOf(f));
        QCOMPARE(b.left(head.size()), head);
        QCOMPARE(b.size() - head.size(), dataChars);
        // A return value of 0 marks the last frame; a caller that goes on regardless has nothing
        // left to send.
        QCOMPARE(next == 0, last);
        // The RZ60 answers with the eight address digits in a text frame, 8 + 4 = 12 bytes; the
        // other families answer with one byte.
        QCOMPARE(int(f.replyLen), model == "RZ60" ? 12 : 1);
        // The checksum is the low byte of the sum after STX, ETX included.
        const QByteArray frame = frameOf(f);
        // Framing the extracted body again must give the same bytes, which checks STX, ETX and
        // checksum together.
        QCOMPARE(frame, programCommunication::textFrame(frame.mid(1, frame.size() - 4)));
        if (last)
            QCOMPARE(w.m_progress, 1.0f);
    }

    void programHead()
    {
        programWrite w;
        w.m_programSize = 0x1234;
        w.m_constantPoolSize = 8;
        w.m_notesSize = 0x10203;
        // One existing entry shows that the head is put in front of the code and does not replace
        // it.
        w.m_programCode = QStringList{"ABCD"};
        w.madeProgramHeadRZ50();
        // The head has 16 entries of four bytes, 64 bytes in all, so the code starts 64 bytes into
        // the program area.
        QCOMPARE(w.m_programCode.size(), 17);
        // The sizes are 32-bit values, low byte first: 1234h becomes 34120000 and 10203h becomes
        // 03020100. Unused entries are zero.
        QCOMPARE(w.m_programCode.mid(0, 4),
                 QStringList({"FFFF0200", "34120000", "08000000", "03020100"}));
        QCOMPARE(w.m_programCode.at(15), QString("00000000"));
        QCOMPARE(w.m_programCode.at(16), QString("ABCD"));
    }

    void controlFrames()
    {
        programCommunication::m_plcVersion = "v1.40";
        programWrite w;
        w.setPlcType("RZ30");
        w.m_programCapacity = 16000;
        // The sizes differ on purpose (100, 10, 6 and 4 bytes), so an address built from the wrong
        // sum shows up.
        w.m_programCode = words(100);
        w.m_extensionCode1 = words(10);
        w.m_extensionCode2 = words(6);
        w.m_subroutineCode = words(4);
        FRAME_FUN f{};
        w.getProgramStartEndPos(f);
        // 0x805C + 32000 = 0x0FD5C.
        QCOMPARE(frameBody(frameOf(f)), QString("F71805C1FD5C0FF"));
        QCOMPARE(f.frameLen, 19);
        w.getExtSendEnd(f);
        QCOMPARE(frameOf(f), QByteArray("\x02@0E\x03"
                                        "B8"));
        // Start and end count from 1 over the code before the block: 100 + 10 bytes come first, so
        // block 2 runs from 111 = 6Fh to 116 = 74h. The first figure is its length, 6.
        w.getExtStartSend(f, 2);
        QCOMPARE(frameBody(frameOf(f)), QString("@0A2D02"
                                                "00000006"
                                                "0000006F"
                                                "00000074"));
        QCOMPARE(f.frameLen, 35);
        QCOMPARE(int(f.replyLen), 7);
        w.getExtEndSend(f, 2);
        QCOMPARE(frameBody(frameOf(f)), QString("@0B02"));
        // The subroutines follow every extension block, sent or not: 0x805C + 120.
        QCOMPARE(w.getWriteRZC(f), 0);
        // The subroutine starts at 805Ch + 116 = 80D0h, behind the main code and both extension
        // blocks, although no extension data was sent in this test.
        QCOMPARE(frameBody(frameOf(f)), QString("E1180D004") + words(4).join(QString()));
        QCOMPARE(w.getEndFrameSend(f), 0);
        // The end marker 0F00 follows the 4 subroutine bytes, at 805Ch + 120 = 80D4h.
        QCOMPARE(frameBody(frameOf(f)), QString("E1180D4020F00"));
        w.getWriteComplete(f);
        QCOMPARE(frameOf(f), QByteArray("\x02"
                                        "B\x03"
                                        "45"));
    }

    // The end marker takes its bank from its own address, not from the last code frame.
    void endMarkerBankFollowsEndAddress()
    {
        programWrite w;
        w.setPlcType("RZ30");
        // The length is worked back from the address wanted: with a start at 805Ch the code ends
        // at 14000h, so the marker needs E12 and address 4000.
        w.m_programCode = words(0x10000 - 0x805C + 0x4000); // ends at 0x14000
        FRAME_FUN f{};
        w.getEndFrameSend(f);
        QCOMPARE(frameBody(frameOf(f)), QString("E124000020F00"));
        programWrite low;
        low.setPlcType("RZ30");
        // FFFEh is the last place where the two marker bytes still fit into the first bank, so the
        // head must stay E11.
        low.m_programCode = words(0x10000 - 0x805C - 2); // ends at 0xFFFE
        low.getEndFrameSend(f);
        QCOMPARE(frameBody(frameOf(f)), QString("E11FFFE020F00"));
    }

    void parameterFrame_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("head");
        QTest::newRow("RZ30") << "RZ30"
                              << "v1.35"
                              << "E1180005C";
        // From v1.10 on the parameter address is 000000h with six digits, no longer 8000h with
        // four.
        QTest::newRow("RZ50 v1.10") << "RZ50"
                                    << "v1.10"
                                    << "E110000005C";
        QTest::newRow("RZ50 v1.09") << "RZ50"
                                    << "v1.09"
                                    << "E1180005C";
        // The RZ60 takes the six-digit form even at v0.01, so its firmware plays no part here.
        QTest::newRow("RZ60") << "RZ60"
                              << "v0.01"
                              << "E110000005C";
        QTest::newRow("RZ52 v2.00 as text") << "RZ52"
                                            << "v2.00"
                                            << "E110000005C";
        // The capital V must not make the version unreadable or older.
        QTest::newRow("RZ52 upper-case V") << "RZ52"
                                           << "V2.00"
                                           << "E110000005C";
        QTest::newRow("RZ52 v1.100, newer than v1.09 by its numbers") << "RZ52"
                                                                      << "v1.100"
                                                                      << "E110000005C";
    }
    void parameterFrame()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(QString, head);
        programCommunication::m_plcVersion = version;
        programWrite w;
        w.setPlcType(model);
        w.m_paramCodeList = parameterWords(2);
        FRAME_FUN f{};
        // A return of 0 on the first call means that the parameter block fits into one frame.
        QCOMPARE(w.getConfig(f), 0);
        const QString b = frameBody(frameOf(f));
        QCOMPARE(b, head + w.m_paramCodeList.join(QString()));
        // 46 words of four digits make 184, twice the 5Ch bytes named in the head.
        QCOMPARE(b.size() - head.size(), 184);
        QCOMPARE(w.m_progress, 1.0f);
    }

    void annotationFrames()
    {
        // RZ30: start figure 0x5000, capacity figure 500: 1000 bytes from 0xD000.
        programWrite w;
        w.setPlcType("RZ30");
        w.m_annotationOffset = 0x5000;
        w.m_annotationLength = 500;
        // 300 digits are 150 bytes, far less than the area of 1000, so the rest has to be padded.
        const QString text = QString(300, QLatin1Char('A'));
        w.m_annotationCode = QStringList{text};
        FRAME_FUN f{};
        QStringList heads;
        int next = 0;
        QString first;
        // The limit of ten frames keeps a builder that never returns 0 from hanging the test.
        do {
            next = w.getAnnotation(f);
            heads.append(frameBody(frameOf(f)).left(9));
            if (first.isEmpty())
                first = frameBody(frameOf(f)).mid(9);
        } while (next != 0 && heads.size() < 10);
        // The whole area is written, not just the text: three frames of 254 bytes and one of 1000
        // - 762 = 238 = EEh.
        QCOMPARE(heads, QStringList({"E11D000FE", "E11D0FEFE", "E11D1FCFE", "E11D2FAEE"}));
        // The text fills 300 of the 508 digits in the first frame; zeros take the other 208.
        QCOMPARE(first, text + QString(208, QLatin1Char('0')));

        // RZ50 above v1.09: length header, bank C0.
        programCommunication::m_plcVersion = "v1.10";
        programWrite r;
        r.setPlcType("RZ50");
        r.m_annotationCode = QStringList{QString(200, QLatin1Char('b'))};
        QCOMPARE(r.getAnnotation(f), 0);
        // 68h = 104 bytes are the 100 of text plus a four-byte length header. The header's D0h =
        // 208 counts hex digits, its own eight included. Small letters go out as capitals.
        QCOMPARE(frameBody(frameOf(f)), "E11C0000068000000D0" + QString(200, QLatin1Char('B')));

        // RZ60: 'd' operands at 0x78000000 after STX, "B", ETX.
        programWrite s;
        s.setPlcType("RZ60");
        s.m_annotationCode = QStringList{QString(600, QLatin1Char('C'))};
        // 600 digits are 300 bytes, so one frame is not enough and the result must not be 0.
        QVERIFY(s.getAnnotation(f) != 0);
        QCOMPARE(frameOf(f).left(15), QByteArray("\x02"
                                                 "B\x03"
                                                 "7800000000FE"));
        QCOMPARE(s.getAnnotation(f), 0);
        const QByteArray last = frameOf(f);
        QCOMPARE(last.mid(3, 12), QByteArray("780000FE002E"));
        // 15 bytes up to the length, 92 digits of data, then ETX and two checksum digits.
        QCOMPARE(last.size(), 18 + 92);
        Controller c(ControllerConfig{});
        // The controller confirms by sending back the address of the frame, the 12-byte reply the
        // RZ60 frames wait for.
        QCOMPARE(c.respond(last).bytes, Controller::textFrame("780000FE"));
    }
    void cleanupTestCase() { programCommunication::m_plcVersion.clear(); }
};
TV_TEST_CLASS(TestDownloadFrames)

class TestDownloadRun : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { programCommunication::m_plcVersion.clear(); }

    // The frame order of a whole download of parameters and program, per family.
    void frameOrder_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("prefixes");
        // The last two frames set flags with E7; the closing list resets the same two with E8 in
        // reverse order.
        const QStringList start{"00E0202", "E0", "E008C0001", "E72560", "E77660"};
        const QStringList end{"E87660", "B", "E82560"};
        // A firmware that takes no extension program gets no program at all: it would
        // keep the main program without its extension block.
        QTest::newRow("RZ30 old firmware")
            << "RZ30"
            << "v1.20" << start + QStringList{"E1180005C", "B", "B"} + end;
        // Order of the program item: area limits, two main code frames, @0E, the extension block
        // between its start and end frames, then subroutine and end marker.
        QTest::newRow("RZ30 new firmware")
            << "RZ30"
            << "v1.40"
            << start + QStringList{"E1180005C", "B",  "F71805C", "E11805C", "E11", "@0E",
                                   "@0A2D01",   "E1", "@0B01",   "E1",      "E1"} +
                   end;
        // As text v1.100 would sort before v1.35 and the program would be refused; by its numbers
        // 100 is above 35.
        QTest::newRow("RZ30 v1.100, newer than v1.35 by its numbers")
            << "RZ30"
            << "v1.100"
            << start + QStringList{"E1180005C", "B",  "F71805C", "E11805C", "E11", "@0E",
                                   "@0A2D01",   "E1", "@0B01",   "E1",      "E1"} +
                   end;
        // For the RZ50 @0E comes before the code, and no area, extension or end marker frame is
        // expected.
        QTest::newRow("RZ50 v1.09")
            << "RZ50"
            << "v1.09" << start + QStringList{"E1180005C", "B", "@0E", "E11805C", "E11"} + end;
        QTest::newRow("RZ50 v1.10")
            << "RZ50"
            << "v1.10"
            << start + QStringList{"E110000005C", "B", "@0E", "E11200000", "E11200"} + end;
        QTest::newRow("RZ60") << "RZ60"
                              << "v1.10"
                              << start +
                                     QStringList{"E110000005C", "B", "@0E", "d70000000", "d70"} +
                                     end;
    }
    void frameOrder()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(QStringList, prefixes);
        Download d(model, version);
        // The capacity of 16000 steps in this image is what the area frame of the program is built
        // from.
        writeImage(d.dir.filePath("ParamCode.tmp"),
                   QStringList{"ProgramActualCapacity", "16000", "0", "0", "StartConfig"} +
                       parameterWords(0));
        const bool rz50 = model != "RZ30";
        // Main code of 300 bytes (two frames), a 4-byte extension block, a subroutine.
        QStringList program{"StartProgram", "150"};
        // The image gives the main code's length in words, 150 for these 300 bytes; what follows
        // belongs to extensions or subroutines.
        program += words(300);
        if (!rz50)
            program += QStringList{"Extension_1", "1111", "2222"};
        // The first word of the subroutine differs by family, so the image has to match the model
        // under test.
        program += QStringList{rz50 ? "4E04" : "1C00", "3333"};
        writeImage(d.path(), program);
        // Bit 0 selects the parameters and bit 1 the program.
        d.start(0x3);
        const Exchange ex = d.runOnce();
        QCOMPARE(ex.result, int(COMM_OK));
        QVERIFY(startsInOrder(frameBodies(ex.frames), prefixes));
        QCOMPARE(ex.lines.last(), QString("OVER"));
        QVERIFY(ex.lines.contains(" Parameter write successful!"));
        // Refusing the program does not fail the download: the result is still COMM_OK and the
        // parameters are written, so the result lines are where a user learns of it.
        if (version == "v1.20") {
            QVERIFY(!ex.lines.contains(" Program write successful!"));
            QVERIFY(ex.lines.contains(" Program write fails: the PLC firmware v1.20 takes no "
                                      "extension program; the program was not written!"));
            QVERIFY(!frameBodies(ex.frames).filter(QRegularExpression("^E11805C")).size());
            return;
        }
        QVERIFY(ex.lines.contains(" Program write successful!"));

        // What landed where the family keeps it.
        if (model == "RZ30") {
            const QByteArray code = d.controller.readMemory(Controller::Code, 0x805C, 300);
            QCOMPARE(code, QByteArray::fromHex(words(300).join(QString()).toLatin1()));
            const int ext = version == "v1.40" ? 4 : 4; // addresses count the block, sent or not
            // The subroutine follows at 300 + 4, so the place of the extension block is left free
            // in code memory even though the block itself travels in other frames. The end marker
            // 0F00 closes the code.
            QCOMPARE(d.controller.readMemory(Controller::Code, 0x805C + 300 + ext, 6),
                     QByteArray::fromHex("1C0033330F00"));
            // The controller keeps the limits as sent: 805Ch to FD5Ch, which is 32000 bytes for
            // 16000 steps.
            QCOMPARE(d.controller.programArea(), QString("1805C1FD5C0FF"));
        } else if (model == "RZ60") {
            // 64 bytes of head, 300 of main code and 4 of subroutine.
            const QByteArray code = d.controller.readMemory(Controller::Rz60, 0x70000000, 64 + 304);
            // The size in the head is 2C010000, low byte first: 12Ch = 300, the main code without
            // the subroutine.
            QCOMPARE(code.left(8), QByteArray::fromHex("FFFF02002C010000"));
            QCOMPARE(code.mid(64, 300), QByteArray::fromHex(words(300).join(QString()).toLatin1()));
            QCOMPARE(code.mid(364), QByteArray::fromHex("4E043333"));
        } else if (version == "v1.10") {
            // The program head lands at 200000h and the parameters at 0, so the two items cannot
            // overwrite each other.
            QCOMPARE(d.controller.readMemory(Controller::Rz50, 0x200000, 4),
                     QByteArray::fromHex("FFFF0200"));
            QCOMPARE(d.controller.readMemory(Controller::Rz50, 0x000000, 2),
                     QByteArray::fromHex("1000"));
        }
    }

    // A program image run through a controller that runs: both questions come back.
    void questions()
    {
        Download d("RZ30", "v1.35");
        ControllerConfig c = d.controller.config();
        // The running state is part of the configuration, so the controller is reset with a
        // changed copy.
        c.running = true;
        d.controller.reset(c);
        writeImage(d.path(), QStringList{"StartProgram", "2"} + words(4));
        // Besides the program bit, 1000h asks before the controller is stopped and 2000h before it
        // is started again.
        d.start(0x2 | 0x1000 | 0x2000);
        Exchange ex = d.runOnce();
        QCOMPARE(ex.result, int(WAIT_1S));
        QCOMPARE(ex.lines.last(), QString("PLC run to stop"));
        // The question must come before the stop, so the controller still runs while the user
        // decides.
        QVERIFY(d.controller.running());
        ex = d.runOnce(); // consent: the held force frame goes out
        QCOMPARE(ex.result, int(WAIT_1S));
        QCOMPARE(ex.lines.last(), QString("PLC stop to run"));
        QVERIFY(!d.controller.running());
        // The program is complete by the time of the second question, end marker included; what
        // remains is the restart.
        QCOMPARE(d.controller.readMemory(Controller::Code, 0x805C, 6),
                 QByteArray::fromHex("000000010F00"));
        // Calling again consents to the restart as well, and the same download then ends with
        // COMM_OK.
        ex = d.runOnce();
        QCOMPARE(ex.result, int(COMM_OK));
        QVERIFY(d.controller.running());
    }

    void stoppedControllerIsNotAsked()
    {
        Download d("RZ30", "v1.35");
        writeImage(d.path(), QStringList{"StartProgram", "2"} + words(4));
        // The bit for the stop question is set, yet it must not be asked, since the controller is
        // already stopped. The stop and start lines are still reported.
        d.start(0x2 | 0x1000);
        const Exchange ex = d.runOnce();
        QCOMPARE(ex.result, int(COMM_OK));
        QVERIFY(ex.lines.contains("Run to stop !"));
        QVERIFY(ex.lines.contains("Run to start !"));
        QVERIFY(!ex.lines.contains("PLC run to stop"));
    }

    // Refused images send nothing of their item, so no program or block is erased.
    void refusedImages_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<QStringList>("image");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("item"); // as the result line names it
        // An empty file name makes the test write no image at all.
        QTest::newRow("missing program") << 0x2 << QStringList() << ""
                                         << "Program";
        // The key lacks a letter, so the file is there and readable but must not be taken for a
        // program.
        QTest::newRow("wrong program key")
            << 0x2 << QStringList{"StartProgam", "1", "0100"} << "MachineCode.tmp"
            << "Program";
        // Dropping the first word leaves 45 of the 46 words, a table that is one short.
        QTest::newRow("45 parameter words")
            << 0x1
            << QStringList{"ProgramActualCapacity", "16000", "0", "0", "StartConfig"} +
                   parameterWords(0).mid(1)
            << "ParamCode.tmp"
            << "Parameter";
        QTest::newRow("missing annotations") << 0x4 << QStringList() << ""
                                             << "Annotation";
        QTest::newRow("cam tables not built") << 0x40 << QStringList() << ""
                                              << "ECAM curves";
        QTest::newRow("missing COM1 table") << 0x20000 << QStringList() << ""
                                            << "COM1 ModbusRtu config";
    }
    void refusedImages()
    {
        QFETCH(int, pattern);
        QFETCH(QStringList, image);
        QFETCH(QString, file);
        QFETCH(QString, item);
        Download d("RZ30", "v1.35");
        if (!file.isEmpty())
            writeImage(d.dir.filePath(file), image);
        d.start(pattern);
        const Exchange ex = d.runOnce();
        // A refused image is no communication error: the operation ends with COMM_OK and names the
        // item in a result line.
        QCOMPARE(ex.result, int(COMM_OK));
        const QStringList frames = frameBodies(ex.frames);
        // F7 would set the program area and E11 would write memory; either one could damage what
        // the controller holds.
        for (const QString &f : frames) {
            QVERIFY2(!f.startsWith("F7") && !f.startsWith("E11"), qPrintable(f));
        }
        QVERIFY2(
            ex.lines.contains(
                QStringLiteral(
                    " %1 write fails: its download image is missing, damaged or not supported!")
                    .arg(item)),
            qPrintable(ex.lines.join('|')));
        if (pattern == 0x2) // the program flag set before the item is cleared again
            QVERIFY(frames.contains("E87660"));
        // The flag set at the start is reset last, even when no item was written.
        QCOMPARE(frames.last(), QString("E82560"));
    }

    // A controller without an annotation area refuses annotations that carry a comment;
    // records without one (or none at all) have nothing to lose and are passed over.
    void annotationsWithoutArea_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QString>("line");
        // A record is 40 digits: 5801, 00, sixteen characters as hex and 00. Here the characters
        // are spaces (20h), so the comment is empty.
        const QString blank =
            QStringLiteral("5801") + "00" + QString(32, '0').replace("00", "20") + "00";
        // Same layout, with the comment padded by spaces to its 16 characters.
        const QString lamp =
            QStringLiteral("5801") + "00" +
            QString::fromLatin1(QByteArray("lamp test").leftJustified(16, ' ').toHex()).toUpper() +
            "00";
        QTest::newRow("no record")
            << QStringList() << " Annotation write skipped: no annotation to write!";
        QTest::newRow("blank records")
            << QStringList{blank, blank} << " Annotation write skipped: no annotation to write!";
        // The blank record comes first, so a check that stopped at the first record would miss the
        // comment behind it.
        QTest::newRow("a comment after a blank")
            << QStringList{blank, lamp} << " Annotation write fails!";
        // Four digits are no full record, so it cannot be judged empty and counts as something
        // that would be lost.
        QTest::newRow("a record of another length")
            << QStringList{"5801"} << " Annotation write fails!";
    }
    void annotationsWithoutArea()
    {
        QFETCH(QStringList, records);
        QFETCH(QString, line);
        Download d("RZ30", "v1.35");
        writeImage(d.image("NoteCode.tmp"), QStringList{"Annotation"} + records);
        d.start(0x4);
        const Exchange ex = d.runOnce();
        QCOMPARE(ex.result, int(COMM_OK));
        QVERIFY2(ex.lines.contains(line), qPrintable(ex.lines.join('|')));
        for (const QString &f : frameBodies(ex.frames))
            QVERIFY2(!f.startsWith("E11"), qPrintable(f));
    }

    void faults_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("sentTimes");
        // Each refused frame goes out again: three refusals and one success make four sends.
        QTest::newRow("three NAKs then ACK") << int(Fault::Nak) << 3 << int(COMM_OK) << 4;
        // The fourth refusal ends the download without a fifth send.
        QTest::newRow("four NAKs") << int(Fault::Nak) << 4 << int(READ_ERROR) << 4;
        // A spoiled reply is not retried, unlike a NAK, so the frame goes out once.
        QTest::newRow("bad checksum") << int(Fault::BadChecksum) << 1 << int(READ_ERROR) << 1;
        QTest::newRow("silence") << int(Fault::Silence) << 1 << int(TIME_OUT) << 1;
    }
    void faults()
    {
        QFETCH(int, kind);
        QFETCH(int, count);
        QFETCH(int, result);
        QFETCH(int, sentTimes);
        Download d("RZ30", "v1.35");
        writeImage(d.path(), QStringList{"StartProgram", "2"} + words(4));
        d.start(0x2);
        // The bad checksum spoils a reply to a frame with a text answer.
        const QByteArray match = kind == Fault::BadChecksum ? "E008C" : "E11805C";
        // The prefix limits the fault to one kind of frame, so the opening frames before it still
        // pass.
        d.controller.addFault(Fault(Fault::Kind(kind), match, count));
        const Exchange ex = d.runOnce();
        QCOMPARE(ex.result, result);
        const QStringList frames = frameBodies(ex.frames);
        // Counts how often the disturbed frame was sent; the cast gives both sides of QCOMPARE the
        // same type.
        QCOMPARE(int(std::count_if(frames.cbegin(), frames.cend(),
                                   [&](const QString &f) { return f.startsWith(match); })),
                 sentTimes);
        if (result == READ_ERROR)
            QCOMPARE(d.op.m_statusText, QString("OVER"));
    }
};
TV_TEST_CLASS(TestDownloadRun)

namespace {

// One record of a data-block image. The last register is not stored here but worked out from the
// number of values on writing.
struct Block
{
    QString device;
    int first;
    QList<qint16> values;
};

// A data-block image: key, then device, first and last register, count and values.
void writeBlocks(const QString &path, const QList<Block> &blocks, int damage = 0)
{
    // QSaveFile replaces the target on commit, so a test can write the same image several times
    // without remains of the longer one.
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out << QString("Data Block");
    for (const Block &b : blocks) {
        // An empty block gets its first register as the last one too. With damage 1 the stored
        // count claims 70000 values while the real ones follow. The casts fix the width of the
        // stored numbers, which the reader depends on.
        out << b.device << qint32(b.first) << qint32(b.first + qMax(0, b.values.size() - 1))
            << qint32(damage == 1 ? 70000 : b.values.size());
        for (const qint16 v : b.values)
            out << v;
    }
    if (damage == 2)
        out << QString("D") << qint32(1); // the record ends inside
    QVERIFY(file.commit());
}

void writeModules(const QString &path, const QList<QList<qint32>> &records)
{
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    // After the key the records follow without separators: a number, a count n and n values. The
    // count is what tells the reader where the next record starts.
    out << QString("Module Config");
    for (const QList<qint32> &r : records)
        for (const qint32 v : r)
            out << v;
    QVERIFY(file.commit());
}

QList<qint16> counting(int n)
{
    // Distinct values let a test see from the last register whether a block that was split over
    // frames arrived in the right place.
    QList<qint16> out;
    for (int i = 0; i < n; ++i)
        out.append(qint16(i));
    return out;
}

} // namespace
// QTest needs the type as a metatype for a column. The macro has to stand outside any namespace
// and before the first use of the column.
Q_DECLARE_METATYPE(QList<Block>)

class TestDownloadBlocks : public QObject
{
    Q_OBJECT
private slots:
    void moduleFrame_data()
    {
        QTest::addColumn<QList<QList<qint32>>>("records");
        QTest::addColumn<QString>("expected");
        // 5, then the length 000C = 12 bytes for six values of two bytes, high byte first. The
        // count 0 of the second record is sent as a value too.
        QTest::newRow("two records, n 2 and 0")
            << QList<QList<qint32>>{{1, 2, 3, 4}, {5, 0}} << "5000C000100020003000400050000";
        QTest::newRow("empty table") << QList<QList<qint32>>{} << "50000";
        // Values are cut to 16 bits: 12345h goes out as 2345 and -1 as FFFF.
        QTest::newRow("low 16 bits")
            << QList<QList<qint32>>{{0x12345, 1, -1}} << "5000623450001FFFF";
    }
    void moduleFrame()
    {
        QFETCH(QList<QList<qint32>>, records);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        writeModules(dir.filePath("ModuleConfig.tmp"), records);
        programWrite w;
        // The path names the program image; the reader finds ModuleConfig.tmp in the same
        // directory.
        QVERIFY(w.setModuleConfigData(dir.filePath("MachineCode.tmp")));
        FRAME_FUN f{};
        QCOMPARE(w.getModeuleConfigSendFrame(f), 1);
        QCOMPARE(frameBody(frameOf(f)), expected);
        QCOMPARE(f.frameLen, expected.size() + 4);
    }

    void moduleReaderRefuses_data()
    {
        QTest::addColumn<QList<QList<qint32>>>("records");
        QTest::newRow("nine values") << QList<QList<qint32>>{{1, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
        // A negative count must be refused before it is used to read values.
        QTest::newRow("negative count") << QList<QList<qint32>>{{1, -1}};
        // The record announces three values and holds one, so the stream ends inside it.
        QTest::newRow("ends inside a record") << QList<QList<qint32>>{{1, 3, 7}};
    }
    void moduleReaderRefuses()
    {
        QFETCH(QList<QList<qint32>>, records);
        QTemporaryDir dir;
        writeModules(dir.filePath("ModuleConfig.tmp"), records);
        programWrite w;
        QVERIFY(!w.setModuleConfigData(dir.filePath("MachineCode.tmp")));
        // A refused file must leave nothing half read that a later frame could pick up.
        QVERIFY(w.m_moduleData.isEmpty());
    }

    void dataBlockFrames_data()
    {
        QTest::addColumn<QList<Block>>("blocks");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QStringList>("skipped");
        // Blocks of one value share a single E17 frame. M100 is 02, 0064 and a one-byte value,
        // D200 is 09, 00C8 and the word 04D2: 4 + 5 = 9 bytes, the 0009 after E17.
        QTest::newRow("singles M100 and D200") << QList<Block>{{"M", 100, {1}}, {"D", 200, {1234}}}
                                               << QStringList{"E17000902006401"
                                                              "0900C804D2"}
                                               << QStringList();
        // A range frame takes 256 bytes. That is 128 words, so the starts are 0, 80h and 100h, and
        // the last 44 words make 58h bytes.
        QTest::newRow("R0 of 300 words")
            << QList<Block>{{"R", 0, counting(300)}}
            << QStringList{"E181100000100", "E181100800100", "E181101000058"} << QStringList();
        // Bits take one byte each, so 256 of them fit into a frame and the remaining 44 = 2Ch
        // follow from bit 100h.
        QTest::newRow("M0 of 300 bits")
            << QList<Block>{{"M", 0, counting(300)}}
            << QStringList{"E180200000100", "E18020100002C"} << QStringList();
        // SD registers are not written but listed as skipped. The singles frame is still built,
        // with length 0000.
        QTest::newRow("only SD singles")
            << QList<Block>{{"SD", 8000, {1}}} << QStringList{"E170000"} << QStringList{"SD8000"};
        // With the skipped block at the end, the range builder has nothing left to build and must
        // say so with 0 and an empty frame.
        QTest::newRow("SD range at the end")
            << QList<Block>{{"D", 10, {1, 2}}, {"SD", 0, {3, 4}}}
            << QStringList{"E1809000A000400010002"} << QStringList{"SD0"};
        // With the skipped block first, the same call has to move on to the T block and not return
        // empty.
        QTest::newRow("SD range first")
            << QList<Block>{{"SD", 0, {3, 4}}, {"T", 5, {7, 8}}}
            << QStringList{"E18060005000400070008"} << QStringList{"SD0"};
    }
    void dataBlockFrames()
    {
        QFETCH(QList<Block>, blocks);
        QFETCH(QStringList, frames);
        QFETCH(QStringList, skipped);
        QTemporaryDir dir;
        writeBlocks(dir.filePath("DataBlock.tmp"), blocks);
        programWrite w;
        QVERIFY(w.setDataBlockData(dir.filePath("MachineCode.tmp")));
        QStringList built;
        FRAME_FUN f{};
        // Singles come before ranges, as in a download. The guard ends the loop should a builder
        // fail to set its done flag.
        for (int guard = 0; guard < 20 && !(w.m_singlesDone && w.m_rangesDone); ++guard) {
            f = FRAME_FUN{};
            const bool single = !w.m_singlesDone;
            const int r = single ? w.getDataBlockSendFrame(f) : w.getDataBlockRangSendFrame(f);
            if (r == 0) {
                // An empty result is accepted from the range builder alone, when the blocks left
                // were skipped ones.
                QVERIFY(!single);
                QCOMPARE(f.frameLen, 0);
                continue;
            }
            const QString b = frameBody(frameOf(f));
            // whole values only, in the length the count gives
            QCOMPARE(int(hexNumberOf(b.mid(single ? 3 : 9, 4))) * 2, b.size() - (single ? 7 : 13));
            // Cut to the length of the expected prefix. A surplus frame adds an empty string,
            // which still makes the comparison fail by its number of entries.
            built.append(b.left(frames.value(built.size()).size()));
        }
        QCOMPARE(built, frames);
        QCOMPARE(w.m_skippedBlocks, skipped);
    }

    void dataBlockReader()
    {
        QTemporaryDir dir;
        const QString image = dir.filePath("DataBlock.tmp");
        const QString path = dir.filePath("MachineCode.tmp");
        programWrite w;
        // One value makes a single. No value and two values both go to the ranges, hence 1 and 2.
        writeBlocks(image, {{"M", 100, {1}}, {"D", 0, {}}, {"D", 200, {1, 2}}});
        QVERIFY(w.setDataBlockData(path));
        QCOMPARE(w.m_dataBlockSingles.size(), 1);
        QCOMPARE(w.m_dataBlockRanges.size(), 2);
        QVERIFY(!w.m_singlesDone);
        QVERIFY(!w.m_rangesDone);
        // An image with the key alone is valid, and both stages count as done from the start.
        writeBlocks(image, {});
        QVERIFY(w.setDataBlockData(path));
        QVERIFY(w.m_singlesDone && w.m_rangesDone);
        // A count beyond any device and a record cut short fail the reader.
        writeBlocks(image, {{"D", 0, {1, 2}}}, 1);
        QVERIFY(!w.setDataBlockData(path));
        QVERIFY(w.m_dataBlockRanges.isEmpty());
        // The first record is complete and would be usable, but the broken one behind it must
        // discard the whole image.
        writeBlocks(image, {{"D", 0, {1, 2}}}, 2);
        QVERIFY(!w.setDataBlockData(path));
        QVERIFY(w.m_dataBlockRanges.isEmpty());
    }

    // Module and data-block items of a whole download: their frames follow the
    // program's, each item ends with the write-complete frame, and the values land in
    // the controller's devices.
    void wholeDownload()
    {
        Download d("RZ30", "v1.35");
        writeModules(d.dir.filePath("ModuleConfig.tmp"), {{1, 2, 3, 4}});
        writeBlocks(d.dir.filePath("DataBlock.tmp"),
                    {{"M", 100, {1}}, {"D", 200, {1234}}, {"D", 300, counting(130)}});
        // 100h selects the module table and 200h the data blocks; the program flag frames do not
        // appear because no program is selected.
        d.start(0x100 | 0x200);
        const Exchange ex = d.runOnce();
        QCOMPARE(ex.result, int(COMM_OK));
        // The block of 130 words splits after 128: it starts at 12Ch = 300 with 100h bytes and
        // goes on at 1ACh = 428 with the last 4.
        QVERIFY(startsInOrder(frameBodies(ex.frames),
                              QStringList{"00E0202", "E0", "E008C0001", "E72560", "5000800010002",
                                          "B", "E170009020064010900C804D2", "E1809012C0100",
                                          "E180901AC0004", "B", "E82560"}));
        QVERIFY(ex.lines.contains(" Module config write successful!"));
        QVERIFY(ex.lines.contains(" Data block write successful!"));
        QCOMPARE(d.controller.moduleConfig(), QString("0001000200030004"));
        QCOMPARE(d.controller.device("M", 100), qint64(1));
        QCOMPARE(d.controller.device("D", 200), qint64(1234));
        // The last register arrives in the second frame, so its value proves that the start
        // address of the continuation is right.
        QCOMPARE(d.controller.device("D", 300 + 129), qint64(129));
    }

    // Empty tables: the data-block item sends nothing of its own.
    void emptyDataBlocks()
    {
        Download d("RZ30", "v1.35");
        writeBlocks(d.dir.filePath("DataBlock.tmp"), {});
        // Having nothing to send is a success for this item, unlike a missing image, so the
        // success line is still expected.
        d.start(0x200);
        const Exchange ex = d.runOnce();
        QCOMPARE(ex.result, int(COMM_OK));
        for (const QString &f : frameBodies(ex.frames))
            QVERIFY2(!f.startsWith("E17") && !f.startsWith("E18"), qPrintable(f));
        QVERIFY(ex.lines.contains(" Data block write successful!"));
    }
};
TV_TEST_CLASS(TestDownloadBlocks)

#include "tst_download.moc"
