// The upload's frames, reply analysis, machine-code decoder and settings sections.
#include "programread.h"
#include "testregistry.h"

#include <QBuffer>
#include <QTest>

#include <cstring>

namespace {

// Copies exactly frameLen bytes out of buf, so a comparison also checks the length the builder
// reported, and control bytes or a zero byte inside the frame are kept.
QByteArray frameOf(const FRAME_FUN &f)
{
    return QByteArray(f.buf, f.frameLen);
}
// STX, text, ETX and checksum.
QByteArray framed(const QByteArray &text, const char *checksum)
{
    // The expected checksum is written by hand in each test, so framing is checked independently
    // of textFrame. It is the low byte of the sum of the text and ETX, in hex: "E01805CFE" plus 03
    // adds up to 214h, which gives "14".
    return QByteArray("\x02") + text + "\x03" + checksum;
}
// Builds a controller answer with the production framing, which adds four bytes to the text: STX,
// ETX and two checksum digits. The size checks below rest on this, as with six characters making a
// reply of 10.
QByteArray reply(const QByteArray &text)
{
    return programCommunication::textFrame(text);
}

// Hex text of bytes, two upper-case digits each.
QByteArray hexOf(const QByteArray &bytes)
{
    return bytes.toHex().toUpper();
}
// Low byte first, as the controller sends words: 8192 is 2000h and becomes "0020".
QByteArray le16(int v)
{
    return hexOf(QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF)));
}
// Low word first, and low byte first within each word: 3F800000h, the float 1.0, becomes
// "0000803F".
QByteArray le32(quint32 v)
{
    return le16(int(v & 0xFFFF)) + le16(int(v >> 16));
}

// One reader plus a frame buffer for a given controller. Model and firmware are shared by all
// readers rather than kept in r, so a second Fresh alive at the same time replaces the identity
// the first one sees, and whichever is destroyed first clears it for both.
struct Fresh
{
    explicit Fresh(const QString &model, const QString &firmware = "v1.35")
    {
        // r is already constructed when the body runs, so its constructor sees the shared identity
        // as it was before these assignments; the model reaches r through setPlcType.
        programCommunication::m_plcVersion = firmware;
        programCommunication::m_oriplcInfo = model + "-32";
        r.setPlcType(model);
        // Zeroes the frame so that fields a builder does not set read as 0. FRAME_FUN has to
        // remain a plain structure without constructors or owning members for this to stay valid.
        std::memset(&f, 0, sizeof f);
    }
    // Clears the shared identity so that a later test which builds a bare programRead does not
    // inherit this model or firmware.
    ~Fresh()
    {
        programCommunication::m_plcVersion.clear();
        programCommunication::m_oriplcInfo.clear();
    }
    programRead r;
    FRAME_FUN f;
};

// Repeated spaces produce no empty entries, which load would otherwise turn into zero words.
QStringList hexWords(const QString &words)
{
    return words.split(' ', Qt::SkipEmptyParts);
}

} // namespace

// Qt Test runs the private slots as test functions and feeds a slot from the slot of the same name
// with _data added. The decoder tests call single methods on a bare reader; the frame tests use
// Fresh, because addresses and frame layouts depend on model and firmware.
class ProgramReadTest : public QObject
{
    Q_OBJECT

    // Decoder over the given words (high byte first), starting at word 0.
    static void load(programRead &r, const QString &words)
    {
        // Tests call load several times on one reader, so the words of the previous case have to
        // go first.
        r.m_programWords.clear();
        for (const QString &w : hexWords(words))
            r.m_programWords.append(quint16(w.toUInt(nullptr, 16)));
        // Position 0 is the instruction word itself. The operand readers start at the word after
        // the position, which is why many cases begin with a 0000 filler.
        r.m_wordIndex = 0;
    }

private slots:
    // In these rows the first digit of the type tells the index register: 8 for none, 9 for V, A
    // for Z. For D and C operands and bit groups its number is made of the top two index bits,
    // plus 4 when the type is odd: 9687h with 8014h gives 2 + 4, so V6, and the remaining 14h is
    // 20 bytes, so D10.
    void typedOperands_data()
    {
        QTest::addColumn<int>("type");
        // 64 bits wide because patterns such as C2C80000h do not fit a signed int column.
        QTest::addColumn<qint64>("index");
        QTest::addColumn<bool>("form16");
        QTest::addColumn<QString>("text");
        // With the 16-bit form the value is signed on 16 bits, so FFFFh is -1 and not 65535.
        QTest::newRow("K-1") << 0x8080 << qint64(0xFFFF) << true << "K-1";
        QTest::newRow("K100000") << 0x8080 << qint64(0x186A0) << false << "K100000";
        QTest::newRow("H1f") << 0x8280 << qint64(0x1F) << true << "H1f";
        QTest::newRow("E-100") << 0x8090 << qint64(0xC2C80000) << false << "E-100";
        QTest::newRow("E1") << 0x8090 << qint64(0x3F800000) << false << "E1";
        // Every digit of the single-precision value, so that the uploaded text compiles
        // to the bits downloaded.
        QTest::newRow("E3.1415927") << 0x8290 << qint64(0x40490FDB) << false << "E3.1415927";
        QTest::newRow("E1.2345678") << 0x8290 << qint64(0x3F9E0651) << false << "E1.2345678";
        // Bit devices carry their block in the high byte and the number in the low byte: 04h is X,
        // 0Fh starts at SM8000, so 0F14h is SM8020.
        QTest::newRow("X7") << 0x8480 << qint64(0x0407) << true << "X7";
        QTest::newRow("SM8020") << 0x8480 << qint64(0x0F14) << true << "SM8020";
        // The group count sits in the type: 88h less 80h, halved, gives K4. In the same way 82h
        // gives K1 and 91h gives K8, its odd bit belonging to the index register.
        QTest::newRow("K4X0") << 0x8488 << qint64(0x0400) << true << "K4X0";
        QTest::newRow("D10") << 0x8686 << qint64(20) << true << "D10";
        // The bit number is built like an index register number: top index bits 01 give 1, and the
        // odd type adds 4, so bit 5 of D10. The even type in the next row leaves bit 1.
        QTest::newRow("D10.5") << 0x8695 << qint64(0x4014) << true << "D10.5";
        QTest::newRow("SD8010.1") << 0x8690 << qint64(0x4014) << true << "SD8010.1";
        // Counters below 200 take two bytes, so 1FFh halves to 255. From 200h on they take four
        // bytes: 204h is 200h + 4, the second 32-bit counter, C201.
        QTest::newRow("C255") << 0x8684 << qint64(0x1FF) << true << "C255";
        QTest::newRow("C201") << 0x8684 << qint64(0x204) << true << "C201";
        // Offsets count two bytes per special register, so 100 is SD8050. Some of these registers
        // are index registers and are printed by that name: 56, which would be SD8028, has to read
        // Z0.
        QTest::newRow("Z0") << 0x8680 << qint64(56) << true << "Z0";
        QTest::newRow("V0") << 0x8680 << qint64(58) << true << "V0";
        QTest::newRow("Z1") << 0x8680 << qint64(364) << true << "Z1";
        QTest::newRow("V1") << 0x8680 << qint64(366) << true << "V1";
        QTest::newRow("Z8") << 0x8680 << qint64(392) << true << "Z8";
        QTest::newRow("SD8050") << 0x8680 << qint64(100) << true << "SD8050";
        QTest::newRow("D10V2") << 0x9686 << qint64(0x8014) << true << "D10V2";
        QTest::newRow("D10V6") << 0x9687 << qint64(0x8014) << true << "D10V6";
        QTest::newRow("C201V0") << 0x9684 << qint64(0x204) << true << "C201V0";
        QTest::newRow("C201V4") << 0x9685 << qint64(0x204) << true << "C201V4";
        QTest::newRow("C201Z4") << 0xA685 << qint64(0x204) << true << "C201Z4";
        QTest::newRow("K1X7V1") << 0x9482 << qint64(0x4407) << true << "K1X7V1";
        QTest::newRow("K8X7Z4") << 0xA491 << qint64(0x0407) << true << "K8X7Z4";
        QTest::newRow("K8X7V4 (V groups up to K8)") << 0x9491 << qint64(0x0407) << true << "K8X7V4";
        // For R the index register comes from the low two bits of the type plus 4, not from the
        // index word: 9Dh gives 1 + 4 = V5 and 9Fh gives 3 + 4 = Z7.
        QTest::newRow("R10V5") << 0x969D << qint64(20) << true << "R10V5";
        QTest::newRow("R10Z7") << 0xA69F << qint64(20) << true << "R10Z7";
        // The index 9 is halved with the remainder dropped, giving SD4, while the SM row after it
        // uses 9 unchanged.
        QTest::newRow("SD4") << 0xA68A << qint64(9) << true << "SD4";
        QTest::newRow("SM9") << 0xA68C << qint64(9) << true << "SM9";
        // This form numbers X and Y in decimal, as the digit 9 in the next row shows, which octal
        // numbering could not produce. The X index is halved, 15 to 7.
        QTest::newRow("X7 decimal") << 0xAA80 << qint64(15) << true << "X7";
        QTest::newRow("Y9") << 0xAA82 << qint64(9) << true << "Y9";
        QTest::newRow("unknown type keeps the text") << 0x8C80 << qint64(1) << true << "before";
    }
    void typedOperands()
    {
        QFETCH(int, type);
        QFETCH(qint64, index);
        QFETCH(bool, form16);
        programRead r;
        QString text = "before";
        // Going through quint32 keeps the 32-bit pattern of a float such as C2C80000h, which then
        // arrives as a negative int. The preset text makes an operand left untouched visible.
        r.regTypeAndIndex_16(type, int(quint32(index)), form16, text);
        QTEST(text, "text");
    }

    void stringOperand()
    {
        programRead r;
        // The index carries the first two characters, low byte first: 4241h is "AB". Continuation
        // words carry one character each in the low byte, so 8043h adds "C" and the zero in 8000h
        // ends the string. The position stays on that last word and 1234h is not consumed.
        load(r, "0000 8043 8000 1234");
        QString text;
        r.regTypeAndIndex_16(0x8A82, 0x4241, true, text);
        QCOMPARE(text, QString("\"ABC\""));
        QCOMPARE(r.m_wordIndex, 2);
        // The program ends inside a string: what was read is kept, the position stops at the end.
        load(r, "0000 8043");
        r.regTypeAndIndex_16(0x8A84, 0x4241, true, text);
        QCOMPARE(text, QString("\"ABC\""));
        QCOMPARE(r.m_wordIndex, 2);
    }

    // The words are the operand part of a contact, not instructions: B012h is M3602 here, while
    // oneWordInstruction reads B003h as LBL P3. X and Y numbers are octal, so the low byte 12h, 18
    // in decimal, prints as 22.
    void contactWords_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<QString>("text");
        QTest::newRow("Y22") << 0x8512 << "Y22";
        QTest::newRow("SM8018") << 0x8F12 << "SM8018";
        // The block at B000h starts at M3584, and 3584 + 18 = 3602.
        QTest::newRow("M3602") << 0xB012 << "M3602";
        QTest::newRow("no device") << 0x0007 << "";
        QTest::newRow("beyond the map") << 0xC012 << "";
        QTest::newRow("input block reads as X") << 0x8412 << "X22";
    }
    void contactWords()
    {
        QFETCH(int, word);
        programRead r;
        QString text;
        r.anasisRegAndNum(word, text);
        QTEST(text, "text");
        // The SM variant drops the top bit and takes the rest as the full number: 9F40h leaves
        // 1F40h, which is 8000.
        r.anasisRegAndNumSM0(0x9F40, text);
        QCOMPARE(text, QString("SM8000"));
    }

    // The first hex digit picks the instruction and the other three the device, as in
    // contactWords: 2407h is LD with 407h, X7. Rows that are refused also expect empty text, so a
    // partly decoded line must not leak out.
    void oneWord_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("text");
        QTest::newRow("END") << 0x000F << true << "END";
        QTest::newRow("0010h") << 0x0010 << false << "";
        QTest::newRow("LD X7") << 0x2407 << true << "LD X7";
        QTest::newRow("LD X77") << 0x243F << true << "LD X77";
        QTest::newRow("LD SM8020") << 0x2F14 << true << "LD SM8020";
        QTest::newRow("LDI T18") << 0x3612 << true << "LDI T18";
        // The M block starts at 800h, so B00h is 300h further on, M768.
        QTest::newRow("AND M768") << 0x4B00 << true << "AND M768";
        // A contact instruction accepts X and T but an output does not: OUT on an input and SET on
        // a timer have to be refused although the device part itself can be decoded.
        QTest::newRow("OUT X refused") << 0xC405 << false << "";
        QTest::newRow("SET T refused") << 0xD612 << false << "";
        QTest::newRow("OUT Y22") << 0xC512 << true << "OUT Y22";
        QTest::newRow("SET SM8020") << 0xDF14 << true << "SET SM8020";
        QTest::newRow("RST SM8020") << 0xEF14 << true << "RST SM8020";
        QTest::newRow("OUT SM8020") << 0xCF14 << true << "OUT SM8020";
        // STL takes ten bits of state number, so F3FFh is S1023 and F4FFh, just past the range, is
        // refused.
        QTest::newRow("STL S1023") << 0xF3FF << true << "STL S1023";
        QTest::newRow("F4FFh") << 0xF4FF << false << "";
        QTest::newRow("LBL P3") << 0xB003 << true << "LBL P3";
        QTest::newRow("INT_5") << 0xB805 << true << "INT_5";
        // Interrupt labels start at B800h, and BB00h less B800h is 768. They share the leading B
        // with LBL, so the range below B800h has to stay with P labels.
        QTest::newRow("INT_768") << 0xBB00 << true << "INT_768";
        // Accepted with no text, so the word is consumed without giving a line. Refusing it would
        // leave the position where it was.
        QTest::newRow("FFFEh without text") << 0xFFFE << true << "";
        QTest::newRow("MPS") << 0xFFFA << true << "MPS";
        QTest::newRow("FEND") << 0x001C << true << "FEND";
        QTest::newRow("MEF") << 0x0266 << true << "MEF";
    }
    void oneWord()
    {
        QFETCH(int, word);
        QFETCH(bool, accepted);
        programRead r;
        r.m_wordIndex = 4;
        QString text;
        QCOMPARE(r.oneWordInstruction(word, text), accepted);
        QTEST(text, "text");
        // A one-word instruction moves the position past itself only when accepted. After a
        // refusal the position still points at the same word, so it can be decoded another way.
        QCOMPARE(r.m_wordIndex, accepted ? 5 : 4);
    }

    // A two-word contact is the instruction word followed by a device word. On success the
    // position ends on the second word, one short of the next instruction, unlike
    // oneWordInstruction, which steps beyond its word.
    void doubleWordContacts()
    {
        programRead r;
        QString text;
        load(r, "03E3 003F");
        QVERIFY(r.doubleWordIns("LDP", text, 0x03E3));
        QCOMPARE(text, QString("LDP X77"));
        QCOMPARE(r.m_wordIndex, 1);

        load(r, "01C2 0007");
        // The text still holds the line from the case before and has to be emptied, or the check
        // that a refusal writes nothing would fail.
        text.clear();
        QVERIFY(!r.doubleWordIns("LD", text, 0x01C2));
        QVERIFY(text.isEmpty());
        QCOMPARE(r.m_wordIndex, 0);

        // The M range that starts at A800h begins with M1536: A9D0h is 1D0h, or 464, further on,
        // and 1536 + 464 = 2000.
        load(r, "01C2 A9D0");
        QVERIFY(r.doubleWordIns("LD", text, 0x01C2));
        QCOMPARE(text, QString("LD M2000"));

        // The first word decides how the second is read: after 03D0h the word 9F40h is taken as an
        // SM number, as in anasisRegAndNumSM0.
        load(r, "03D0 9F40");
        QVERIFY(r.doubleWordIns("LD", text, 0x03D0));
        QCOMPARE(text, QString("LD SM8000"));

        // A word without a known device still leaves the mnemonic and its space in the text, so
        // the caller gets a line with a missing operand rather than none.
        load(r, "0000 9012");
        r.calculateIns_double("LDP", text);
        QCOMPARE(text, QString("LDP "));
        load(r, "0000 8512");
        r.calculateIns_double("LDP", text);
        QCOMPARE(text, QString("LDP Y22"));
    }

    // In the 16-bit form an operand takes two words: their high bytes form the type and their low
    // bytes the value, low part first. 8614h and 8600h thus give type 8686h with value 0014h, 20
    // bytes, so D10.
    void appliedLines()
    {
        programRead r;
        QString text;
        load(r, "0028 8005 8000 8614 8600");
        r.ins16Bit("MOV", 2, text);
        QCOMPARE(text, QString("MOV K5 D10"));
        QCOMPARE(r.m_wordIndex, 4);

        // The last operand lacks its second word. The operands read so far are kept, and the
        // position has to reach the end of the program so that decoding cannot stay on the same
        // instruction.
        load(r, "0028 8005 8000 8614");
        r.ins16Bit("MOV", 2, text);
        QCOMPARE(text, QString("MOV K5 "));
        QVERIFY(r.m_wordIndex >= r.m_programWords.size());

        // In the 32-bit form an operand takes four words, with one value byte in each low byte:
        // A0h, 86h, 01h and 00h give 000186A0h, or 100000.
        load(r, "0029 80A0 8086 8001 8000 8614 8600 8000 8000");
        r.ins32Bit("DMOV", 2, text);
        QCOMPARE(text, QString("DMOV K100000 D10"));

        load(r, "0028 8005 8000");
        QString operand = "kept";
        r.calculateIns_16Bit(operand);
        QCOMPARE(operand, QString("K5"));
        // Past the end the operand text is left alone, but the position still moves on by the four
        // words of a 32-bit operand, from 2 to 6. The position may therefore exceed the word
        // count, and loops have to test for at least the size, not for equality.
        r.calculateIns_32Bit(operand);
        QCOMPARE(operand, QString("K5"));
        QCOMPARE(r.m_wordIndex, 6);
    }

    void wordsFromReplies()
    {
        programRead r;
        // Four hex digits make one word, low byte first: "2407" becomes 0724h. A group that is not
        // hexadecimal becomes 0 instead of being dropped, which keeps the words after it in place.
        r.appendProgramWords("0F002407ZZ12");
        QCOMPARE(r.m_programWords, QVector<quint16>({0x000F, 0x0724, 0x0000}));
    }

    // ---- frames ----

    void programChunksClassic()
    {
        Fresh t("RZ30");
        t.r.m_programLength = 254;
        QCOMPARE(t.r.getReadProgram_RZC8(t.f), 0);
        QCOMPARE(frameOf(t.f), framed("E01805CFE", "14"));
        // Two hex digits per byte plus the four framing bytes: 2 * 254 + 4 = 512.
        QCOMPARE(t.f.replyLen, 512);
        QCOMPARE(t.f.dataLen, 508);
        QCOMPARE(t.f.replyKind, 3);
        QCOMPARE(t.r.m_progress, 1.0f);

        // One byte more than a full chunk forces a second request, for a single byte at 805Ch +
        // FEh = 815Ah.
        t.r.m_programLength = 255;
        QCOMPARE(t.r.getReadProgram_RZC8(t.f), 1);
        // The literal is split because a C++ hex escape takes in all the hex digits that follow:
        // written in one piece, the E and the digits after STX would become part of the escape.
        QVERIFY(frameOf(t.f).startsWith("\x02"
                                        "E01805CFE"));
        QCOMPARE(t.r.getReadProgram_RZC8(t.f), 0);
        QVERIFY(frameOf(t.f).startsWith("\x02"
                                        "E01815A01\x03"));
        QCOMPARE(t.r.m_chunkAddress, 0x815A);
        // The offset returns to 0 after the last chunk, so the next pass over the program starts
        // from the beginning.
        QCOMPARE(t.r.m_chunkOffset, 0);

        t.r.m_programLength = 0; // no end word: one empty chunk, progress 0
        QCOMPARE(t.r.getReadProgram_RZC8(t.f), 0);
        QVERIFY(frameOf(t.f).startsWith("\x02"
                                        "E01805C00\x03"));
        QCOMPARE(t.r.m_progress, 0.0f);
    }

    // The firmware picks the address form: v1.10 uses six digits from 200000h, v1.09 four digits
    // from 805Ch. Both rows start 64 bytes in, at 200040h and 809Ch.
    void programChunksRZ50_data()
    {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::newRow("v1.10") << "v1.10" << QByteArray("E01200040FE") << QByteArray("E0120013E2E");
        QTest::newRow("v1.09") << "v1.09" << QByteArray("E01809CFE") << QByteArray("E01819A2E");
    }
    void programChunksRZ50()
    {
        QFETCH(QString, firmware);
        Fresh t("RZ50", firmware);
        // The first 64 bytes are the head that getProgramHeadInfo asks for, so the chunks begin
        // behind it. The remaining 300 bytes split into 254 and 46, and 46 is the 2E at the end of
        // the second frame.
        t.r.m_programLength = 64 + 300;
        t.r.m_chunkOffset = 64;
        QCOMPARE(t.r.getReadProgram_RZ50(t.f), 1);
        QCOMPARE(t.r.m_chunkOffset, 318);
        QFETCH(QByteArray, first);
        QCOMPARE(frameOf(t.f).mid(1, first.size()), first);
        QCOMPARE(t.r.getReadProgram_RZ50(t.f), 0);
        QFETCH(QByteArray, second);
        QCOMPARE(frameOf(t.f).mid(1, second.size()), second);
        QCOMPARE(t.f.replyLen, 96);
        QCOMPARE(t.r.m_progress, 1.0f);
    }

    // The RZ60 frame carries an eight-digit address and a four-digit length. Its answer repeats
    // the address, so replyLen is twice the byte count plus 12: 2 * 10 + 8 + 4 = 32.
    void programChunksRZ60()
    {
        Fresh t("RZ60");
        t.r.m_programLength = 64 + 10;
        t.r.m_chunkOffset = 64;
        QCOMPARE(t.r.getReadProgram_RZ60(t.f), 0);
        QCOMPARE(frameOf(t.f), framed("u70000040000A", "D4"));
        QCOMPARE(t.f.replyLen, 32);
        QCOMPARE(t.f.dataLen, 20);
        QCOMPARE(t.f.frameLen, 17);
        t.r.m_programLength = 64 + 600;
        t.r.m_chunkOffset = 64;
        QCOMPARE(t.r.getReadProgram_RZ60(t.f), 1);
        QCOMPARE(frameOf(t.f), framed("u7000004000FE", "EE"));
        QCOMPARE(t.f.replyLen, 520);
    }

    // The inner blocks end the lifetime of one Fresh before the next is made, so its destructor
    // cannot wipe the identity of the following controller.
    void annotationChunks()
    {
        {
            Fresh t("RZ50", "v1.10");
            // The length is still unknown at this point, so the first request asks for a full 254
            // bytes and returns 1 to keep the sequence going until the answer has set it.
            QCOMPARE(t.r.getReadAnnotation(t.f), 1);
            QVERIFY(frameOf(t.f).startsWith("\x02"
                                            "E01C00000FE\x03"));
            t.r.m_annotationLength = 600; // announced by the first answer
            QCOMPARE(t.r.getReadAnnotation(t.f), 0);
            QVERIFY(frameOf(t.f).startsWith("\x02"
                                            "E01C000FEAD\x03"));
            QCOMPARE(t.f.replyLen, 2 * 173 + 4);
            QCOMPARE(t.f.replyKind, 6);
        }
        {
            Fresh t("RZ60");
            QCOMPARE(t.r.getReadAnnotation(t.f), 1);
            QCOMPARE(frameOf(t.f), framed("u7800000000FE", "F2"));
        }
        {
            Fresh t("RZ30");
            // The annotation offset counts from 8000h, so 1000h gives address 9000h. The length
            // counts words here, while m_programLength counts bytes.
            t.r.m_annotationOffset = 0x1000;
            t.r.m_annotationLength = 200; // 400 bytes: 254 and 146
            QCOMPARE(t.r.getReadAnnotation(t.f), 1);
            QVERIFY(frameOf(t.f).startsWith("\x02"
                                            "E01"
                                            "9000FE\x03"));
            QCOMPARE(t.r.getReadAnnotation(t.f), 0);
            QVERIFY(frameOf(t.f).startsWith("\x02"
                                            "E0190FE92\x03"));
            QCOMPARE(t.r.m_progress, 1.0f);
        }
    }

    // An RZ30 with v1.20 needs a password frame, recognised by "@06", in front of each chunk. The
    // text set first is the one noPasswordText returns by default, so in that case the program
    // request goes out at once.
    void oldFirmwarePassword()
    {
        Fresh t("RZ30", "v1.20");
        t.r.m_programLength = 600;
        t.r.setPasswordToWrite("_YSIUWB_");
        QCOMPARE(t.r.getReadProgram(t.f), 1);
        QVERIFY(frameOf(t.f).startsWith("\x02"
                                        "E01805CFE"));

        // Starts the program over. The request above has already moved the chunk state, and the
        // six calls below count from the first chunk.
        t.r.m_chunkIndex = 0;
        t.r.m_chunkOffset = 0;
        t.r.setPasswordToWrite("AB12");
        QStringList kinds;
        // Password and data frames alternate, so six calls cover the three chunks. The chunk state
        // may advance only on the data frame, or a chunk would be skipped.
        for (int i = 0; i < 6; ++i) {
            t.r.getReadProgram(t.f);
            kinds << QString::fromLatin1(frameOf(t.f).mid(1, 3));
        }
        QCOMPARE(kinds, QStringList({"@06", "E01", "@06", "E01", "@06", "E01"}));
        QCOMPARE(t.r.m_chunkIndex, 0); // three chunks of 254, 254 and 92 bytes

        t.r.m_annotationLength = 10;
        // The password frame alone returns 1 even though only one data chunk follows, because the
        // data itself has not been asked for yet.
        QCOMPARE(t.r.getReadAnnotation(t.f), 1);
        QVERIFY(frameOf(t.f).startsWith("\x02@06"));
        QCOMPARE(t.r.getReadAnnotation(t.f), 0);
        QVERIFY(frameOf(t.f).startsWith("\x02"
                                        "E01"));

        // A current controller never gets the password frame.
        Fresh cur("RZ30", "v1.35");
        // Creating cur has switched the shared firmware to v1.35, which applies to t as well, so t
        // is not used from here on.
        cur.r.m_programLength = 10;
        cur.r.setPasswordToWrite("AB12");
        QCOMPARE(cur.r.getReadProgram(cur.f), 0);
        QVERIFY(frameOf(cur.f).startsWith("\x02"
                                          "E01805C0A"));
    }

    void noPasswordTextIsASetting()
    {
        QCOMPARE(programRead::noPasswordText(), QString("_YSIUWB_"));
        // The second call sees the new value, so the environment is consulted on each call and not
        // only once. The variable belongs to the whole process and is removed again so that later
        // tests get the default.
        qputenv("security.upload.noPasswordText", "NONE1234");
        QCOMPARE(programRead::noPasswordText(), QString("NONE1234"));
        qunsetenv("security.upload.noPasswordText");
    }

    // The value 777 is the preset length, so rows expecting it check that a malformed answer
    // changes nothing. An answer of FFFF is different: it is a valid report that no end was found
    // and sets the length to 0.
    void programEnd_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("length");
        // The first digit is a marker and the other four are the address: 80A4h less the start
        // 805Ch is 48h, plus two bytes for the END word itself gives 4Ah.
        QTest::newRow("five digits: up to the END word and the word")
            << QByteArray("180A4") << 0x4A;
        QTest::newRow("six digits change nothing") << QByteArray("0180A4") << 777;
        QTest::newRow("no end word") << QByteArray("FFFF") << 0;
        QTest::newRow("below the area start") << QByteArray("10000") << 777;
        QTest::newRow("not hexadecimal") << QByteArray("18G00") << 777;
    }
    void programEnd()
    {
        Fresh t("RZ30");
        t.r.getEndIndex(t.f);
        // The request names the start address 805C and the word to look for, 0F00, which is 000Fh
        // with the low byte first, the END instruction in oneWord_data.
        QCOMPARE(frameOf(t.f), framed("E41805C0F00", "63"));
        QCOMPARE(t.f.frameLen, 15);
        QCOMPARE(t.f.replyLen, 9);
        // The data starts after STX and the leading digit, which leaves the four address digits of
        // a nine-byte answer.
        QCOMPARE(t.f.dataStart, 2);
        QCOMPARE(t.f.dataLen, 4);
        QFETCH(QByteArray, answer);
        t.r.m_programLength = 777;
        const QByteArray rep = reply(answer);
        t.r.analyProgramEnd(rep.constData(), rep.size());
        QTEST(t.r.m_programLength, "length");
    }

    // The fields are dirtied first so that the checks prove initData clears them and not merely
    // that they start out empty.
    void initResets()
    {
        Fresh t("RZ30");
        t.r.m_chunkIndex = 3;
        t.r.m_statusText = "x";
        t.r.m_uploadFile = "/tmp/x";
        t.r.initData();
        char buffer[vl408::FrameBufferSize];
        int length = 0;
        QCOMPARE(t.r.getSendData(buffer, length), 1);
        // The first thing sent is a bare ENQ byte with no STX, ETX or checksum, and the step moves
        // on to 1.
        QCOMPARE(QByteArray(buffer, length), QByteArray("\x05"));
        QCOMPARE(t.r.m_uploadStep, 1);
        QCOMPARE(t.r.m_chunkIndex, 0);
        QVERIFY(t.r.m_statusText.isEmpty() && t.r.m_uploadFile.isEmpty());
    }

    // The head is 64 bytes, 40h, on all three address schemes. The reply sizes follow from it: 2 *
    // 64 + 4 = 132, and 140 for the RZ60 with its eight repeated address digits.
    void headFrames()
    {
        {
            Fresh t("RZ50", "v1.10");
            t.r.getProgramHeadInfo(t.f);
            QCOMPARE(frameOf(t.f), framed("E0120000040", "2F"));
            // The offset is moved behind the head already when the request is built, and the chunk
            // requests that follow start from there.
            QCOMPARE(t.r.m_chunkOffset, 64);
            QCOMPARE(t.f.replyLen, 132);
        }
        {
            Fresh t("RZ52", "v1.09");
            t.r.getProgramHeadInfo(t.f);
            QCOMPARE(frameOf(t.f), framed("E01805C40", "ED"));
            QCOMPARE(t.r.m_chunkAddress, 0x805C);
        }
        {
            Fresh t("RZ60");
            t.r.getProgramHeadInfoX6(t.f);
            QCOMPARE(frameOf(t.f), framed("u700000000040", "C3"));
            QCOMPARE(t.f.replyLen, 140);
        }
    }

    // The program length is the 64-byte head plus the three sizes after the mark, each sent low
    // byte first: 64 + 16 + 256 + 0 = 336. With a mark of zeros the answer is accepted but the
    // preset length of 5 stays.
    void headAnswer_data()
    {
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<bool>("rz60");
        QTest::addColumn<int>("length");
        QTest::newRow("FFFF0100") << QByteArray("FFFF0100") << false << 336;
        QTest::newRow("FFFF0200 RZ60") << QByteArray("FFFF0200") << true << 336;
        QTest::newRow("00000000") << QByteArray("00000000") << false << 5;
    }
    void headAnswer()
    {
        QFETCH(QByteArray, mark);
        QFETCH(bool, rz60);
        Fresh t(rz60 ? "RZ60" : "RZ50", "v1.10");
        t.r.m_programLength = 5;
        QByteArray data = mark + "10000000" + "00010000" + "00000000";
        // Pads the answer to 128 digits, the full 64-byte head; the analysis refuses shorter
        // answers, as checked at the end.
        data = data.leftJustified(128, '0');
        const QByteArray rep = reply((rz60 ? QByteArray("70000000") : QByteArray()) + data);
        QVERIFY(rz60 ? t.r.analyProgramHeadInfoX6(rep.constData(), rep.size())
                     : t.r.analyProgramHeadInfo(rep.constData(), rep.size()));
        QTEST(t.r.m_programLength, "length");
        // A short answer is refused and changes nothing.
        QVERIFY(!t.r.analyProgramHeadInfo(rep.constData(), 100));
        QTEST(t.r.m_programLength, "length");
    }

    void dataBlockSingles()
    {
        programRead r;
        FRAME_FUN f;
        for (int i = 0; i < 100; ++i)
            r.m_dataBlockSingles.append({"D", i, i, {}});
        QCOMPARE(r.getDataBlockSendFrame(f), 1);
        // At most 85 entries go into one request. An entry counts for three bytes, a device code
        // and a two-byte number, and 85 * 3 = 255 is the most the two-digit count FF can state.
        // The fixed 9 are STX, E07, the count, ETX and the checksum.
        QCOMPARE(f.frameLen, 9 + 6 * 85);
        QVERIFY(frameOf(f).startsWith("\x02"
                                      "E07FF090000090001"));
        // A D register answers with two bytes, four digits, so 85 * 4 + 4 = 344.
        QCOMPARE(f.replyLen, 344);
        QCOMPARE(f.replyKind, 52);

        // The unknown device Q is left out of the frame, so the count is 06 for two entries. M
        // answers with one byte and T with two, three bytes in all; a reader of the answer has to
        // skip Q in the same way to keep values and entries matched.
        r.m_dataBlockSingles = {{"M", 5, 5, {}}, {"Q", 1, 1, {}}, {"T", 300, 300, {}}};
        QCOMPARE(r.getDataBlockSendFrame(f), 1);
        QCOMPARE(frameOf(f).left(18), QByteArray("\x02"
                                                 "E0706020005"
                                                 "06012C"));
        QCOMPARE(f.replyLen, 2 * 3 + 4);
        r.m_dataBlockSingles = {{"Q", 1, 1, {}}};
        // A list with no device that can be asked for gives 0 and no request, so the caller does
        // not wait for an answer.
        QCOMPARE(r.getDataBlockSendFrame(f), 0);
    }

    // A range is split into requests of at most 255 bytes. M takes one byte per point, so its 600
    // points become 255, 255 and 90, starting at 64h, 163h and 262h. D takes two bytes per
    // register, so 100 registers fit in one request of C8h, 200 bytes.
    void dataBlockRanges()
    {
        programRead r;
        FRAME_FUN f;
        r.m_dataBlockRanges = {{"Q", 1, 9, {}}, {"M", 100, 699, {}}, {"D", 0, 99, {}}};
        QStringList bodies;
        QList<int> replies;
        do {
            QCOMPARE(r.getDataBlockRangSendFrame(f), 1);
            bodies << QString::fromLatin1(frameOf(f).mid(1, 11));
            replies << f.replyLen;
        } while (r.m_rangeOffset != 0);
        // The builder steps over the unknown Q range itself, but stays on a finished range. The
        // caller advances the index, presumably once the answer is in, as the test does by hand
        // below.
        QCOMPARE(r.m_rangeIndex, 1);
        QCOMPARE(bodies, QStringList({"E08020064FF", "E08020163FF", "E080202625A"}));
        QCOMPARE(replies, QList<int>({514, 514, 184}));
        ++r.m_rangeIndex;
        QCOMPARE(r.getDataBlockRangSendFrame(f), 1);
        QCOMPARE(frameOf(f).mid(1, 11), QByteArray("E08090000C8"));
        QCOMPARE(f.replyLen, 404);
        ++r.m_rangeIndex;
        QCOMPARE(r.getDataBlockRangSendFrame(f), 0);
    }

    // These commands are single control bytes, 18h, 19h and 20h, followed by digits. They are
    // joined from separate literals because the digits after a hex escape would otherwise be read
    // as part of it.
    void comFrames()
    {
        Fresh t("RZ30");
        const char *protocol[] = {"7C", "7D", "7E"};
        const char *rs2[] = {"DD", "DE", "DF"};
        const char *count[] = {"E4", "E5", "E6"};
        for (int p = 0; p < 3; ++p) {
            t.r.getComProtocolFrame(p, t.f);
            QCOMPARE(frameOf(t.f),
                     framed(QByteArray("\x19") + "0" + QByteArray::number(p), protocol[p]));
            QCOMPARE(t.f.replyKind, 28 + 3 * p);
            t.r.getRS2ProtocolFrame(p, t.f);
            QCOMPARE(frameOf(t.f),
                     framed(QByteArray("\x18") + "020" + QByteArray::number(p), rs2[p]));
            QCOMPARE(t.f.replyKind, 41 + p);
            t.r.getComModbusRtuCountFrame(p, t.f);
            QCOMPARE(frameOf(t.f),
                     framed(QByteArray("\x20") + "010" + QByteArray::number(p), count[p]));
        }
        // COM1 with 45 entries: 20, 20 and 5.
        t.r.m_com[1].rtuCount = 45;
        QList<bool> last;
        QStringList bodies;
        QList<int> replies;
        for (int i = 0; i < 3; ++i) {
            last << t.r.getComModbusRtuInfoFrame(1, t.f);
            bodies << QString::fromLatin1(frameOf(t.f).mid(1, 9));
            replies << t.f.replyLen;
        }
        QCOMPARE(last, QList<bool>({false, false, true}));
        QCOMPARE(bodies, QStringList({"\x20"
                                      "0201"
                                      "0014",
                                      "\x20"
                                      "0201"
                                      "1414",
                                      "\x20"
                                      "0201"
                                      "2805"}));
        QCOMPARE(replies, QList<int>({484, 484, 124}));
        QCOMPARE(t.f.replyKind, 33);
    }

    void comAnswers()
    {
        Fresh t("RZ30");
        // The array holds six characters; the seventh byte passed is the terminating zero that
        // QByteArray keeps after its data.
        const QByteArray seven = QByteArray("\x02") + "00" + "\x03" + "33";
        QVERIFY(t.r.analyComProtocol(2, seven.constData(), 7));
        QCOMPARE(t.r.m_statusText, QString("COM2 Protocol Config Inexistence !"));
        QVERIFY(!t.r.m_com[2].modbusPresent);
        QCOMPARE(t.r.m_lastComPort, QString("COM2"));

        const QByteArray modbus = reply("0001"
                                        "0002"
                                        "0003"
                                        "04"
                                        "05");
        QVERIFY(t.r.analyComProtocol(0, modbus.constData(), modbus.size()));
        // Unlike le16 values, these are sent high byte first. The last byte of the answer lands
        // second in the array, so 1, 2, 3, 4, 5 is stored as 1, 5, 2, 3, 4.
        QCOMPARE(t.r.m_com[0].modbus, (std::array<qint32, 5>{1, 5, 2, 3, 4}));
        QCOMPARE(t.r.m_statusText, QString("COM0 Protocol Config Read Successful !"));
        const QByteArray shortModbus = reply("0001"
                                             "0002");
        // Cleared so that the refused short answer can be seen to store nothing, not even the two
        // words it does contain.
        t.r.m_com[0].modbus = {};
        QVERIFY(!t.r.analyComProtocol(0, shortModbus.constData(), shortModbus.size()));
        QCOMPARE(t.r.m_com[0].modbus, (std::array<qint32, 5>{}));

        const QByteArray rs2 = reply("000A000B000C000D000E000F");
        QVERIFY(t.r.analyRS2Protocol(1, rs2.constData(), rs2.size()));
        QCOMPARE(t.r.m_com[1].rs2, (std::array<qint32, 6>{10, 11, 12, 13, 14, 15}));
        QVERIFY(t.r.m_com[1].rs2Present);

        t.r.m_readPattern = programRead::ReadCom1Rtu | programRead::ReadCam;
        const QByteArray zero = reply("00");
        QVERIFY(t.r.analyComModbusRtuCount(1, zero.constData(), zero.size()));
        // A count of 0 removes only the bit of this port from the pattern, so the port's entries
        // are not requested while the cam read stays due.
        QCOMPARE(t.r.m_readPattern, quint32(programRead::ReadCam));
        QCOMPARE(t.r.m_statusText, QString("COM1 Modbus RTU Config Inexistence !"));

        // Two entries: S0/R0 and M8191/D8511; a third entry beyond the count is not taken.
        t.r.m_com[0].rtuCount = 2;
        // Device numbers share one range: addresses up to 8191 are M and S begins at 8192, while
        // registers up to 8511 are D and R begins at 8512. The two entries sit on either side of
        // both limits.
        const QByteArray e1 = "00"
                              "07"
                              "01"
                              "03" +
                              le16(8192) + le16(100) + le16(10) + le16(8512);
        const QByteArray e2 = "00"
                              "08"
                              "00"
                              "10" +
                              le16(8191) + le16(1) + le16(2) + le16(8511);
        const QByteArray entries = reply(e1 + e2 + e1);
        QVERIFY(t.r.analyComModbusRtuInfo(0, entries.constData(), entries.size()));
        QCOMPARE(t.r.m_com[0].rtuList.size(), 2);
        const auto &a = t.r.m_com[0].rtuList.at(0).fields;
        QCOMPARE(QStringList({a[2], a[3], a[4], a[5], a[6], a[7], a[8]}),
                 QStringList({"7", "1", "3", "S0", "100", "10", "R0"}));
        const auto &b = t.r.m_com[0].rtuList.at(1).fields;
        QCOMPARE(QStringList({b[5], b[8]}), QStringList({"M8191", "D8511"}));
        // The answer fills fields 2 to 8 only, the same ones that the COM1 section of the upload
        // file writes.
        QVERIFY(a[0].isEmpty() && a[9].isEmpty());
        QCOMPARE(t.r.m_statusText, QString("COM0 Modbus RTU Config Read Successful !"));
    }

    void ethernet()
    {
        Fresh t("RZ30");
        t.r.getEthernetProtocolConnectionsFrame(t.f);
        QCOMPARE(frameOf(t.f), framed("C08", "AE"));
        t.r.m_ethModbusIndex = 3;
        t.r.getEthernetModbusInfoFrame(t.f);
        QVERIFY(frameOf(t.f).startsWith("\x02"
                                        "C0703\x03"));
        QCOMPARE(t.f.replyLen, 206);

        const QByteArray conn = reply("012345");
        QCOMPARE(conn.size(), 10);
        QVERIFY(t.r.analyEthernetProtocolConnections(conn.constData(), conn.size()));
        // The connections are single digits: the second digit of each of the three bytes, then the
        // first digit of the last byte. "012345" therefore gives 1, 3, 5 and 4.
        QCOMPARE(t.r.m_eth1Connections, (std::array<qint32, 4>{1, 3, 5, 4}));
        const QByteArray wrong = reply("0123");
        t.r.analyEthernetProtocolConnections(wrong.constData(), wrong.size());
        // An answer of the wrong size replaces the earlier values with -1, so old counts cannot be
        // taken for current ones.
        QCOMPARE(t.r.m_eth1Connections, (std::array<qint32, 4>{-1, -1, -1, -1}));

        // Header: 192.168.1.5 and two entries, one cyclic with a non-zero trigger.
        const QByteArray cyclic = "00"
                                  "03" +
                                  le16(5) + le16(40) + le16(2) + le16(100) +
                                  "01"
                                  "00";
        const QByteArray triggered = "01"
                                     "10" +
                                     le16(9000) + le16(1) + le16(1) + le16(9000) +
                                     "02"
                                     "00";
        QByteArray body = "C0A80105"
                          "02" +
                          cyclic + triggered;
        // Pads to a full answer: eight digits of address, two of count and room for eight entries
        // of 24 digits, 10 + 192 = 202.
        body = body.leftJustified(202, '0');
        const QByteArray info = reply(body);
        QCOMPARE(info.size(), 206);
        t.r.m_ethModbusIndex = 7;
        QVERIFY(t.r.analyEthernetModbusInfo(info.constData(), info.size()));
        QCOMPARE(t.r.m_eth1ModbusList.size(), 2);
        const auto &c = t.r.m_eth1ModbusList.at(0).fields;
        // Field 4, the trigger, stays empty for the cyclic entry although its word is 5. In the
        // second entry 9000 is a real trigger and gives S808, as 9000 - 8192 = 808; the register
        // 9000 gives R488, as 9000 - 8512 = 488.
        QCOMPARE(QStringList({c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[9]}),
                 QStringList({"192.168.1.5", "0", "3", "", "40", "2", "D100", "1"}));
        const auto &d = t.r.m_eth1ModbusList.at(1).fields;
        QCOMPARE(QStringList({d[4], d[7], d[9]}), QStringList({"S808", "R488", "2"}));
        QVERIFY(t.r.m_ethModbusDone); // the eighth connection frame was answered

        // A header announcing more entries than the reply carries takes what is there.
        t.r.m_eth1ModbusList.clear();
        const QByteArray cut = reply("C0A80105"
                                     "09" +
                                     cyclic);
        QVERIFY(t.r.analyEthernetModbusInfo(cut.constData(), cut.size()));
        QCOMPARE(t.r.m_eth1ModbusList.size(), 1);
    }

    void ethernetRZ60()
    {
        Fresh t("RZ60");
        t.r.getEthernetProtocolConnectionsFrame2(2, t.f);
        QVERIFY(frameOf(t.f).startsWith("\x02"
                                        "u601420000003\x03"));
        const QByteArray conn = reply("60142000"
                                      "010203");
        QVERIFY(t.r.analyEthernetProtocolConnections2(conn.constData(), conn.size(), 2));
        // After the repeated address the three bytes are stored in reverse order and the fourth
        // count is 0. The same call sets the read address to the start of the table, which the
        // next request depends on.
        QCOMPARE(t.r.m_eth2Connections, (std::array<qint32, 4>{3, 2, 1, 0}));
        QCOMPARE(t.r.m_ethReadAddress, 0x60143000u);
        t.r.getEthernetModbusInfoFrame2(t.f);
        // A block is 140h, 320 bytes, which is twenty rows of 16 bytes. The address moves on when
        // the request is built, so asking twice without an answer would skip a block.
        QVERIFY(frameOf(t.f).startsWith("\x02"
                                        "u601430000140\x03"));
        QCOMPARE(t.r.m_ethReadAddress, 0x60143140u);

        const QByteArray entry = "C0A8010A"
                                 "01"
                                 "03" +
                                 le16(3) + le16(10) + le16(4) + le16(200) +
                                 "05"
                                 "00";
        // A row of zeros marks the end of the table: it is not stored, and it sets the done flag.
        const QByteArray end = QByteArray("00").leftJustified(32, '0');
        const QByteArray block = reply("60143000" + entry + end);
        QVERIFY(t.r.analyEthernetModbusInfo2(block.constData(), block.size(), 2));
        QCOMPARE(t.r.m_eth2ModbusList.size(), 1);
        QCOMPARE(t.r.m_eth2ModbusList.at(0).fields[4], QString("M3"));
        QVERIFY(t.r.m_ethModbusDone);
        t.r.m_ethModbusDone = false;
        // Too short for a single row. The answer is accepted but ends the read, since asking again
        // would give no progress.
        const QByteArray tiny = reply("60143000"
                                      "C0A8");
        QVERIFY(t.r.analyEthernetModbusInfo2(tiny.constData(), tiny.size(), 2));
        QVERIFY(t.r.m_ethModbusDone);

        // A controller that answers every block with twenty rows: the table ends at
        // its limit instead of growing with every request.
        t.r.m_eth2ModbusList.clear();
        t.r.m_ethModbusDone = false;
        const QByteArray full = reply("60143000" + entry.repeated(20) + QByteArray(8, '0'));
        int blocks = 0;
        // The bound of 100 keeps the test itself from running on if the limit fails. With twenty
        // rows per block the limit is reached in the fourth one.
        while (!t.r.m_ethModbusDone && blocks < 100) {
            QVERIFY(t.r.analyEthernetModbusInfo2(full.constData(), full.size(), 2));
            ++blocks;
        }
        QVERIFY(t.r.m_ethModbusDone);
        QCOMPARE(blocks, 4);
        QCOMPARE(t.r.m_eth2ModbusList.size(), programRead::MaxModbusTcpRows);
    }

    void camProperties()
    {
        Fresh t("RZ30");
        t.r.getCamPropertyFrame(t.f);
        QCOMPARE(frameOf(t.f), framed("D03", "AA"));
        QByteArray body;
        // A table is 24 bytes, 48 digits, so the answer of 384 digits has room for eight. The
        // leading 03 is the table count; the space behind the three tables is filled with F and
        // must not be taken as further tables.
        for (int i = 0; i < 3; ++i)
            body += "03"
                    "07" +
                    le16(10 + i) + le32(0x3F800000) + le32(0) + le32(0) + le32(0) +
                    le32(0x40490FDB);
        body = body.leftJustified(384, 'F');
        const QByteArray rep = reply(body);
        QCOMPARE(rep.size(), 388);
        t.r.m_readPattern = programRead::ReadCam;
        QVERIFY(t.r.analyCamProperty(rep.constData(), rep.size()));
        QCOMPARE(t.r.m_camProperties.size(), 3);
        QCOMPARE(int(t.r.m_camProperties.at(2).nodeCount), 12);
        QCOMPARE(t.r.m_camProperties.at(0).property2, 1.0f);
        // The cam bit stays set when tables were found, and is cleared only in the empty case
        // below.
        QCOMPARE(t.r.m_readPattern, quint32(programRead::ReadCam));
        // Table count 0: no cam table.
        t.r.m_camProperties.clear();
        const QByteArray none = reply(QByteArray("00").leftJustified(384, '0'));
        QVERIFY(t.r.analyCamProperty(none.constData(), none.size()));
        QCOMPARE(t.r.m_readPattern, 0u);
        QCOMPARE(t.r.m_statusText, QString("ECAM Inexistence !"));
        QVERIFY(!t.r.analyCamProperty(none.constData(), 100));

        // From here on the shared model is the RZ60, so t is not used again. The request covers
        // 180h, 384 bytes, which is sixteen tables of 24 bytes.
        Fresh x6("RZ60");
        x6.r.getCamPropertyFrame(x6.f);
        QCOMPARE(frameOf(x6.f), framed("u605000000180", "CC"));
        QByteArray sixteen;
        for (int i = 0; i < 16; ++i)
            sixteen += "10"
                       "00" +
                       le16(1) + QByteArray(40, '0');
        const QByteArray big = reply("60500000" + sixteen);
        QCOMPARE(big.size(), 780);
        // All sixteen tables of the RZ60 are taken, not the first eight.
        QVERIFY(x6.r.analyCamProperty(big.constData(), big.size()));
        QCOMPARE(x6.r.m_camProperties.size(), 16);
    }

    // The count is asked for first, and its answer tells when the axis blocks are complete. A
    // block is 2Fh, 47 bytes, and each request moves on by that amount, from 0000 to 002F.
    void axes()
    {
        Fresh t("RZ30");
        t.r.getAxisCountFrame(t.f);
        QCOMPARE(frameOf(t.f), framed("#0004FE000002", "97"));
        t.r.getAxisDataFrame(t.f);
        QVERIFY(frameOf(t.f).startsWith("\x02#00040000002F\x03"));
        t.r.getAxisDataFrame(t.f);
        QVERIFY(frameOf(t.f).startsWith("\x02#0004002F002F\x03"));

        t.r.m_readPattern = programRead::ReadAxis;
        const QByteArray count = reply("0004FE00" + le16(2));
        QCOMPARE(count.size(), 16);
        QVERIFY(t.r.analyAxisCount(count.constData(), count.size()));
        QCOMPARE(t.r.m_axisCount, 2);
        QByteArray data;
        for (int i = 0; i < 10; ++i)
            data += le32(quint32(i == 1 ? 0x3F800000 : 100 + i));
        // Seven flag bytes of which only the lowest bit counts: "10" reads as false, "01" and "11"
        // as true.
        data += "10"
                "01"
                "00"
                "11"
                "00"
                "00"
                "01";
        const QByteArray block = reply("00040000" + data);
        QCOMPARE(block.size(), 106);
        // The same block is analysed twice to stand for two axes. The number comes from the order
        // of the answers, so the second one is axis 2, and reaching the count of 2 clears the axis
        // bit and sets the success text.
        QVERIFY(t.r.analyAxisData(block.constData(), block.size()));
        QVERIFY(t.r.analyAxisData(block.constData(), block.size()));
        QCOMPARE(t.r.m_axisParams.size(), 2);
        const auto &a = t.r.m_axisParams.at(1);
        QCOMPARE(a.axisNo, 2);
        QCOMPARE(a.value2, 1.0f);
        QCOMPARE(a.value10, 109);
        QCOMPARE(QList<bool>({a.flag1, a.flag2, a.flag3, a.flag4, a.flag7}),
                 QList<bool>({false, true, false, true, true}));
        QCOMPARE(t.r.m_statusText, QString("Axis Config Read Successful !"));
        QCOMPARE(t.r.m_readPattern, 0u);

        // A count answer of the wrong length ends the block instead of asking without end.
        t.r.m_readPattern = programRead::ReadAxis;
        QVERIFY(!t.r.analyAxisCount(count.constData(), 12));
        QCOMPARE(t.r.m_readPattern, 0u);
        t.r.m_readPattern = programRead::ReadAxis;
        const QByteArray zero = reply("0004FE00" + le16(0));
        QVERIFY(t.r.analyAxisCount(zero.constData(), zero.size()));
        QCOMPARE(t.r.m_statusText, QString("Axis Config Inexistence !"));
        QCOMPARE(t.r.m_readPattern, 0u);
    }

    // The RZ60 reads axes without a count: blocks lie 200h apart, so the fifth request is at
    // 60400800h, and reading goes on until a block has no valid axis number.
    void axesRZ60()
    {
        Fresh t("RZ60");
        for (int i = 0; i < 5; ++i)
            t.r.getAxisDataFrame(t.f);
        QVERIFY(frameOf(t.f).startsWith("\x02u604008000049\x03"));
        t.r.m_readPattern = programRead::ReadAxis;
        // The axis number is the first word of the block. Flags again use only the lowest bit, so
        // "10" leaves flag2 false. Byte 52 goes to value11 and byte 72, the last of the 73, to
        // flag8.
        QByteArray data = le16(3) + "01"
                                    "10";
        for (int i = 4; i < 73; ++i)
            data += (i == 52 ? "07" : i == 72 ? "01" : "00");
        const QByteArray block = reply("60400400" + data);
        QCOMPARE(block.size(), 158);
        QVERIFY(t.r.analyAxisDataX6(block.constData(), block.size()));
        QCOMPARE(t.r.m_axisParams.size(), 1);
        QCOMPARE(t.r.m_axisParams.at(0).axisNo, 3);
        QVERIFY(t.r.m_axisParams.at(0).flag1 && !t.r.m_axisParams.at(0).flag2 &&
                t.r.m_axisParams.at(0).flag8);
        QCOMPARE(t.r.m_axisParams.at(0).value11, 7);
        // The bit stays set after a good block because more axes may follow; only the block with
        // number 40 ends the read.
        QCOMPARE(t.r.m_readPattern, quint32(programRead::ReadAxis));
        // Dropping the first four digits removes the old axis number, so the block differs from
        // the good one only in that word. It adds no axis, and the result is still a success
        // because one was already stored.
        const QByteArray notAxis = reply("60400800" + le16(40) + data.mid(4));
        QVERIFY(t.r.analyAxisDataX6(notAxis.constData(), notAxis.size()));
        QCOMPARE(t.r.m_axisParams.size(), 1);
        QCOMPARE(t.r.m_readPattern, 0u);
        QCOMPARE(t.r.m_statusText, QString("Axis Config Read Successful !"));
    }

    // ---- upload file sections ----

    void sections_data()
    {
        QTest::addColumn<quint32>("pattern");
        QTest::addColumn<QByteArray>("expected");
        auto text = [](const QString &s) {
            QByteArray b;
            QDataStream d(&b, QIODevice::WriteOnly);
            d << s;
            return b;
        };
        auto i32 = [](qint32 v) {
            QByteArray b;
            QDataStream d(&b, QIODevice::WriteOnly);
            d << v;
            return b;
        };
        QTest::newRow("config and annotations")
            << quint32(0x1 | 0x4)
            << text("Config") + i32(2) + text("8000") + text("12") + text("Anntation") + i32(0);
        // COM0 has neither protocol present and gets the NO PROTOCOL text in place of values,
        // while COM2 has only RS2 and writes its six numbers.
        QTest::newRow("COM0 without protocol, COM2 RS2")
            << quint32(0x4000 | 0x40000)
            << text("COM0 protocol config") + text("NO PROTOCOL") + text("COM2 protocol config") +
                   text("RS2") + i32(1) + i32(2) + i32(3) + i32(4) + i32(5) + i32(6);
        QByteArray rtu = text("COM1 modbusRTU config") + i32(1);
        // Seven of the ten fields are written, numbers 2 to 8; the others are not part of the
        // file.
        for (const char *f : {"7", "1", "3", "M5", "100", "10", "D0"})
            rtu += text(f);
        QTest::newRow("COM1 RTU") << quint32(0x20000) << rtu;
        QByteArray tcp = text("Etherne modbus protocol connections") + i32(1) + i32(2) + i32(3) +
                         i32(0) + text("Etherne modbus config") + i32(1);
        // Fields 0, 8 and 10 are left out. The test fills them with "dev", "x" and "y" so that
        // writing them by mistake would show up.
        for (const char *f : {"10.0.0.1", "1", "3", "M2", "5", "6", "D7", "9"})
            tcp += text(f);
        QTest::newRow("Ethernet 1") << quint32(0x20) << tcp;
        QByteArray cam = text("ECAM Property") + i32(0) + text("ECAM Nodes") + i32(2) +
                         text("Number: 0") + i32(3);
        // A node is 36 bytes: byte1, byte2, two flags and 32 bytes of values that are zero here.
        // The second table has no nodes but still gets its title and a count of 0.
        const QByteArray node = QByteArray::fromHex("0102"
                                                    "0100") +
                                QByteArray(32, '\0');
        cam += node + node + node + text("Number: 1") + i32(0) + text("ECAM Tappets") + i32(0);
        QTest::newRow("cam nodes") << quint32(0x40) << cam;
        // The single block D6 has no value and is left out, so the count is 1 although two are
        // listed. Values are 16-bit, so -2 is FFFE, and the range writes its value count before
        // its five words.
        QByteArray blocks = text("Data Block") + i32(1) + text("D") + i32(5) + i32(5) +
                            QByteArray::fromHex("FFFE") + i32(1) + text("M") + i32(0) + i32(4) +
                            i32(5) + QByteArray::fromHex("00010000000100000001");
        QTest::newRow("data blocks") << quint32(0x200) << blocks;
        // The float value2 appears as eight bytes because QDataStream writes floats in double
        // precision by default: 1.0 is 3FF0000000000000. The first seven flags follow value10, and
        // flag8 comes after value15.
        QByteArray axis = text("Axis Config") + i32(1) + i32(1) + i32(2) +
                          QByteArray::fromHex("3FF0000000000000");
        for (int i = 3; i <= 10; ++i)
            axis += i32(i);
        axis += QByteArray::fromHex("01000000000000");
        for (int i = 11; i <= 15; ++i)
            axis += i32(i);
        axis += QByteArray::fromHex("01");
        QTest::newRow("axis") << quint32(0x80) << axis;
        // Bits without a section of their own write nothing at all, not even a title.
        QTest::newRow("no known bit") << quint32(0x100 | 0x2 | 0x400) << QByteArray();
    }
    void sections()
    {
        QFETCH(quint32, pattern);
        programRead r;
        // The sections follow the pattern that was requested, not m_readPattern, whose bits are
        // cleared while reading. The reader below is filled for all rows alike, so a row also
        // proves that data without its bit is not written.
        r.m_requestedPattern = pattern;
        r.m_configValue = QStringList({"8000", "12"});
        r.m_com[0].modbusPresent = false;
        r.m_com[2].modbusPresent = false;
        r.m_com[2].rs2Present = true;
        r.m_com[2].rs2 = {1, 2, 3, 4, 5, 6};
        programCommunication::ModbusRtuInfo e;
        const QStringList f = {"", "", "7", "1", "3", "M5", "100", "10", "D0", ""};
        for (int i = 0; i < 10; ++i)
            e.fields[size_t(i)] = f.at(i);
        r.m_com[1].rtuList.append(e);
        r.m_eth1Connections = {1, 2, 3, 0};
        programCommunication::ModbusInfo m;
        const QStringList g = {"dev", "10.0.0.1", "1", "3", "M2", "5", "6", "D7", "x", "9", "y"};
        for (int i = 0; i < 11; ++i)
            m.fields[size_t(i)] = g.at(i);
        r.m_eth1ModbusList.append(m);
        programCommunication::CamNode node;
        node.byte1 = 1;
        node.byte2 = 2;
        node.flag1 = true;
        r.m_camNodes = {{node, node, node}, {}};
        r.m_dataBlockSingles = {{"D", 5, 5, {-2}}, {"D", 6, 6, {}}};
        r.m_dataBlockRanges = {{"M", 0, 4, {1, 0, 1, 0, 1}}};
        programCommunication::AxisParam a;
        a.axisNo = 1;
        a.value1 = 2;
        a.value2 = 1.0f;
        // Lists the integer fields in order so that field N receives N; two fields swapped by the
        // writer would then show in the output.
        qint32 *ints[] = {&a.value3,  &a.value4,  &a.value5,  &a.value6,  &a.value7,
                          &a.value8,  &a.value9,  &a.value10, &a.value11, &a.value12,
                          &a.value13, &a.value14, &a.value15};
        const int values[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        for (int i = 0; i < 13; ++i)
            *ints[i] = values[i];
        a.flag1 = a.flag8 = true;
        r.m_axisParams.append(a);
        QByteArray out;
        {
            // The scope ends the stream before its target is compared.
            QDataStream s(&out, QIODevice::WriteOnly);
            r.commonMachineCode2Ins(s);
        }
        QTEST(out, "expected");
    }
};

// The moc output included after this defines the meta-object of a class declared in a source file;
// without it Qt Test could not find the slots.
TV_TEST_CLASS(ProgramReadTest)
#include "tst_programread.moc"
