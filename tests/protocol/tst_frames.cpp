// Frame format, shared request frames, family tests and the shared reply analysis.
#include "programcommunication.h"
#include "testregistry.h"
#include "vl408driver.h"

#include <QTest>

namespace {

QByteArray frameOf(const FRAME_FUN &f)
{
    return QByteArray(f.buf, f.frameLen);
}

// The checksum is written out by hand, so an expected frame does not depend on the checksum code
// under test.
QByteArray stxEtx(const char *body, const char *checksum)
{
    return QByteArray(1, vl408::STX) + body + QByteArray(1, vl408::ETX) + checksum;
}

// A base-class object whose identity the tests set directly.
struct Probe : programCommunication
{
    Probe(const QString &type, const QString &version = QString(), const QString &info = QString())
    {
        m_plcType = type;
        m_plcVersion = version;
        m_oriplcInfo = info;
    }
    ~Probe() override
    {
        m_plcVersion.clear();
        m_oriplcInfo.clear();
    }
};

} // namespace

// Compares request frames byte for byte and checks the description of the reply that a builder
// stores beside its frame: total length, start and length of the data, and the kind that selects
// its analysis. The last tests cover the checksum helpers and the check a reply must pass.
class TestFrameFormat : public QObject
{
    Q_OBJECT
private slots:
    void sharedFrames_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("replyLen");
        QTest::addColumn<int>("dataStart");
        QTest::addColumn<int>("dataLen");
        QTest::addColumn<int>("replyKind");
        QTest::newRow("ENQ") << "enq" << QByteArray(1, vl408::ENQ) << 1 << 0 << 0 << 1;
        // The request asks for 02 bytes, which come back as 4 hex digits. With STX, ETX and two
        // checksum digits the reply is 8 long, and the data starts behind STX at 1.
        QTest::newRow("model and version")
            << "model" << stxEtx("00E0202", "6C") << 8 << 1 << 4 << 2;
        QTest::newRow("sequencer") << "sequencer" << stxEtx("00ECA02", "8E") << 8 << 1 << 4 << 2;
        // One byte comes back as two digits in a reply of 6. Start 2 with length 1 picks the
        // second digit, the low half of the byte.
        QTest::newRow("run state") << "run" << stxEtx("E008C0001", "E4") << 6 << 2 << 1 << 7;
        // The operand goes low byte first: 0F60 is 600Fh, whose 0Fh is the 15 of SM8015. The
        // answer is a single byte without data, so start and length are 0.
        QTest::newRow("force on SM8015") << "set" << stxEtx("E70F60", "5B") << 1 << 0 << 0 << 0;
        QTest::newRow("force off SM8015") << "reset" << stxEtx("E80F60", "5C") << 1 << 0 << 0 << 0;
    }
    void sharedFrames()
    {
        QFETCH(QString, which);
        Probe p("RZ30");
        FRAME_FUN f{};
        if (which == "enq")
            p.getENQ(f);
        else if (which == "model")
            p.getModelAndVersion(f);
        else if (which == "sequencer")
            p.getSequencerNameaAndVersion(f);
        else if (which == "run")
            p.getPLCRunOrStop(f);
        else if (which == "set")
            p.getMandatorySet(f, "0F60");
        else
            p.getMandatoryReset(f, "0F60");
        QFETCH(QByteArray, bytes);
        QCOMPARE(frameOf(f), bytes);
        QFETCH(int, replyLen);
        QCOMPARE(int(f.replyLen), replyLen);
        QFETCH(int, dataStart);
        QCOMPARE(int(f.dataStart), dataStart);
        QFETCH(int, dataLen);
        QCOMPARE(int(f.dataLen), dataLen);
        QFETCH(int, replyKind);
        QCOMPARE(int(f.replyKind), replyKind);
    }

    void passwordFrameLength()
    {
        Probe p("RZ10");
        FRAME_FUN f{};
        p.getPasswordRW(f, "0A1B2C3D");
        // @060403 and the eight password characters make a body of 15; STX, ETX and the checksum
        // bring the frame to 19.
        QCOMPARE(int(f.frameLen), 19);
        const QByteArray body = QByteArray(f.buf + 1, 15);
        QCOMPARE(body, QByteArray("@0604030A1B2C3D"));
        QVERIFY(programCommunication::returnValueCheckSumming(f.buf, f.frameLen));
        QCOMPARE(int(f.replyKind), 22);
        QVERIFY(vl408::isPasswordFrame(f.buf, f.frameLen));
        Probe q("RZ10");
        q.getModelAndVersion(f);
        QVERIFY(!vl408::isPasswordFrame(f.buf, f.frameLen));
    }

    // In a plain read the leading 1 of a five-digit address moves into the command: 8000 becomes
    // E018000 and 18000 becomes E028000, while a leading letter is dropped. The RZ50 builders put
    // 00, 20 or C0 before a four-digit address, so program address 1234 goes as 201234; the
    // six-digit 2F1234 goes as it is.
    void readFrames_data()
    {
        QTest::addColumn<QString>("builder");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("short address") << "read"
                                       << "8000"
                                       << "5C" << QByteArray("E0180005C");
        QTest::newRow("long address") << "read"
                                      << "18000"
                                      << "10" << QByteArray("E02800010");
        QTest::newRow("letter first") << "read"
                                      << "A8000"
                                      << "10" << QByteArray("E01800010");
        QTest::newRow("RZ50 parameter") << "param"
                                        << "0000"
                                        << "5C" << QByteArray("E010000005C");
        QTest::newRow("RZ50 program") << "program"
                                      << "1234"
                                      << "20" << QByteArray("E0120123420");
        QTest::newRow("RZ50 annotation") << "annotation"
                                         << "0010"
                                         << "FE" << QByteArray("E01C00010FE");
        QTest::newRow("RZ50 long address") << "program"
                                           << "2F1234"
                                           << "20" << QByteArray("E012F123420");
    }
    void readFrames()
    {
        QFETCH(QString, builder);
        QFETCH(QString, address);
        QFETCH(QString, count);
        QFETCH(QByteArray, body);
        char buffer[vl408::FrameBufferSize];
        int length = 0;
        if (builder == "read")
            programCommunication::getRead(address, count, buffer, length);
        else if (builder == "param")
            programCommunication::getReadRZ50Param(address, count, buffer, length);
        else if (builder == "program")
            programCommunication::getReadRZ50Program(address, count, buffer, length);
        else
            programCommunication::getReadRZ50Annotation(address, count, buffer, length);
        QCOMPARE(QByteArray(buffer, length), programCommunication::textFrame(body));
        QCOMPARE(length, body.size() + 4);
    }

    // The version chooses between two request forms: the RZ52 rows place the change between v1.09
    // and v1.10. An RZ60 gets the longer form even at v0.01, and an unknown model gets the short
    // one even at v9.99.
    void parameterRead_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray rz30 = stxEtx("E0180005C", "E9");
        const QByteArray rz50 = stxEtx("E010000005C", "41");
        QTest::newRow("RZ30") << "RZ30"
                              << "v1.35" << rz30;
        QTest::newRow("RZ52 v1.09") << "RZ52"
                                    << "v1.09" << rz30;
        QTest::newRow("RZ52 v1.10") << "RZ52"
                                    << "v1.10" << rz50;
        QTest::newRow("RZ50 v1.08") << "RZ50"
                                    << "v1.08" << rz30;
        QTest::newRow("RZ50 v1.20") << "RZ50"
                                    << "v1.20" << rz50;
        QTest::newRow("RZ60 any version") << "RZ60"
                                          << "v0.01" << rz50;
        QTest::newRow("unknown model") << "XYZ"
                                       << "v9.99" << rz30;
    }
    void parameterRead()
    {
        QFETCH(QString, type);
        QFETCH(QString, version);
        Probe p(type, version);
        FRAME_FUN f{};
        QCOMPARE(p.getReadCodeAttribute(f), 0);
        QFETCH(QByteArray, bytes);
        QCOMPARE(frameOf(f), bytes);
        // 5Ch is 92 bytes, or 184 hex digits; the four framing characters make 188.
        QCOMPARE(int(f.replyLen), 188);
        QCOMPARE(int(f.dataStart), 1);
        QCOMPARE(int(f.dataLen), 184);
        QCOMPARE(int(f.replyKind), 5);
        QCOMPARE(p.m_chunkIndex, 0);
    }

    void checksumHelpers()
    {
        QString cs;
        // The helper counts ETX although it is not in the text: 169h + 3 = 16Ch. It returns lower
        // case, while frames carry upper case, so its result cannot go into a frame unchanged.
        programCommunication::checkSumming("00E0202", cs);
        QCOMPARE(cs, QString("6c"));
        programCommunication::checkSumming("E008C0001", cs);
        QCOMPARE(cs, QString("e4"));
        QStringList ascii;
        // The names STX and ETX in the text turn into 02 and 03; the other characters turn into
        // their own codes, so 0 becomes 30.
        programCommunication::toASCII("STX00E0202ETX6C", ascii);
        QCOMPARE(ascii,
                 QStringList({"02", "30", "30", "45", "30", "32", "30", "32", "03", "36", "43"}));
        QByteArray bytes;
        programCommunication::toByteArray(ascii.join(' '), bytes);
        QCOMPARE(bytes, stxEtx("00E0202", "6C"));
        programCommunication::toByteArray("02 45 30", bytes);
        QCOMPARE(bytes, QByteArray("\x02\x45\x30", 3));
        // A single digit is no full byte. The result is emptied instead of keeping the bytes of
        // the call before.
        programCommunication::toByteArray("7", bytes);
        QVERIFY(bytes.isEmpty());
        QString padded;
        // Zeros go in front up to the width; longer text is left whole, not cut.
        programCommunication::complementString("5", 2, padded);
        QCOMPARE(padded, QString("05"));
        programCommunication::complementString("123", 2, padded);
        QCOMPARE(padded, QString("123"));
    }

    // A leading ACK is enough, whatever follows it, and a lone NAK passes too, since a refusal is
    // also an answer. A data reply must start with STX and have two matching upper-case digits
    // after ETX: the characters 3412 add up to CAh, and ETX makes it CD.
    void replyAcceptance_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("given"); // length passed in; -1: the whole reply
        QTest::newRow("ACK with trailing bytes") << QByteArray("\x06\x41\x42") << true << -1;
        QTest::newRow("lone NAK") << QByteArray(1, vl408::NAK) << true << -1;
        QTest::newRow("valid data reply") << stxEtx("3412", "CD") << true << -1;
        QTest::newRow("lower-case checksum") << stxEtx("00E0202", "6c") << false << -1;
        QTest::newRow("wrong checksum") << stxEtx("3412", "CE") << false << -1;
        // The literals are split because a hex escape takes in every hex digit that follows it;
        // unsplit, the 3412CD would become part of the STX character.
        QTest::newRow("no ETX") << QByteArray("\x02"
                                              "3412CD")
                                << false << -1;
        QTest::newRow("no STX") << QByteArray("3412\x03"
                                              "CD")
                                << false << -1;
        QTest::newRow("one other byte") << QByteArray("A") << false << -1;
        QTest::newRow("checksum missing") << QByteArray("\x02"
                                                        "3412\x03"
                                                        "C")
                                          << false << -1;
        // From its second byte on this would be a valid frame, but STX has to come first.
        QTest::newRow("ETX before STX") << QByteArray("\x03\x02"
                                                      "3412"
                                                      "\x03"
                                                      "CD")
                                        << false << -1;
        QTest::newRow("empty") << QByteArray() << false << -1;
        // The bytes after the given length are sound; the length alone must refuse it.
        QTest::newRow("length ends after the first checksum character")
            << stxEtx("3412", "CD") << false << 7;
        // The frame has 8 bytes: at length 7 the second checksum digit lies outside, at 6 both do.
        QTest::newRow("length ends at ETX") << stxEtx("3412", "CD") << false << 6;
    }
    void replyAcceptance()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, accepted);
        QFETCH(int, given);
        QCOMPARE(programCommunication::returnValueCheckSumming(reply.constData(),
                                                               given < 0 ? reply.size() : given),
                 accepted);
    }
};
TV_TEST_CLASS(TestFrameFormat)

class TestFamilies : public QObject
{
    Q_OBJECT
private slots:
    // The rows sit close to the version limits: an RZ10 is old at v1.06 and not at v1.07, an RZ20
    // is old at v1.34, and an RZ30 is not at v1.35.
    void oldController_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("info");
        QTest::addColumn<bool>("old");
        QTest::newRow("RZ10 v1.06") << "RZ10"
                                    << "v1.06"
                                    << "RZ10-32" << true;
        QTest::newRow("RZ10 v1.07") << "RZ10"
                                    << "v1.07"
                                    << "RZ10-32" << false;
        QTest::newRow("RZ20 v1.34") << "RZ20"
                                    << "v1.34"
                                    << "RZ20-32" << true;
        QTest::newRow("RZ30 v1.35") << "RZ30"
                                    << "v1.35"
                                    << "RZ30-32" << false;
        QTest::newRow("RZ30 v1.20") << "RZ30"
                                    << "v1.20"
                                    << "RZ30-32" << true;
        // The type decides here, not the model text: an RZ15 is not old even at v0.01 and with a
        // text that names an RZ10.
        QTest::newRow("RZ15 never") << "RZ15"
                                    << "v0.01"
                                    << "RZ10-32" << false;
        // A QV model text outweighs type and version: the same type with an RZ30 text is old at
        // the higher v1.20.
        QTest::newRow("QV30 any model") << "RZ30"
                                        << "v0.01"
                                        << "QV30-32" << false;
        QTest::newRow("QV35-16") << "RZ30"
                                 << "v0.01"
                                 << "QV35-16" << false;
    }
    void oldController()
    {
        QFETCH(QString, type);
        QFETCH(QString, version);
        QFETCH(QString, info);
        Probe p(type, version, info);
        QFETCH(bool, old);
        QCOMPARE(p.isOldPlc(), old);
    }

    // The families overlap: an RZ60 also counts as RZ50 series, so code that treats it apart has
    // to ask for RZ60 first. Names match with their case.
    void modelFamilies()
    {
        QVERIFY(Probe("RZ12").isRZ30Series());
        QVERIFY(!Probe("RZ50").isRZ30Series());
        QVERIFY(Probe("RZ52").isRZ50Series());
        QVERIFY(Probe("RZ60").isRZ50Series());
        QVERIFY(Probe("RZ60").isRZ60Series());
        QVERIFY(!Probe("RZ50").isRZ60Series());
        QVERIFY(!Probe("rz50").isRZ50Series());
    }

    // The 16 variant of the QV35 is kept out of the QV35 group and answers to the QV20 test
    // instead, while QV35-32 is the other way round.
    void qvTests()
    {
        {
            Probe p("RZ30", "v1.00", "QV35-16");
            QVERIFY(!p.isQVSeries_35());
            QVERIFY(p.isQVSeries_35_16());
            QVERIFY(p.isQVSeries_20_real());
        }
        {
            Probe p("RZ10", "v1.00", "QV35-32");
            QVERIFY(p.isQVSeries_35());
            QVERIFY(!p.isQVSeries_20_real());
            QVERIFY(!p.isQVSeries_30());
        }
        // The static versions take a longer text in which the model follows the words QV series;
        // the bare model is refused. A QV30 further along does not count when QV35-32 stands right
        // after those words.
        QVERIFY(programCommunication::isQVSeries_35_16("QV series QV35-16"));
        QVERIFY(!programCommunication::isQVSeries_35_16("QV35-16"));
        QVERIFY(programCommunication::isQVSeries_30("QV series QV30-32"));
        QVERIFY(!programCommunication::isQVSeries_30("QV series QV35-32 QV30"));
        QVERIFY(programCommunication::isQVSeries_20("QV series QV20-16"));
        QVERIFY(!programCommunication::isQVSeries_20("qv series QV20-16"));
    }
};
TV_TEST_CLASS(TestFamilies)

class TestReplyAnalysis : public QObject
{
    Q_OBJECT
private:
    // Gives the replies a valid checksum, so the tests below exercise the analysis and not the
    // refusal of a bad frame.
    static QByteArray data(const QByteArray &text) { return programCommunication::textFrame(text); }

private slots:
    // Words arrive low byte first and are stored high byte first: 3412 becomes 1234 and CDAB
    // becomes ABCD. The ninth digit fills no word and is dropped.
    void parameterWords()
    {
        Probe p("RZ30");
        const QByteArray reply = data("3412CDAB9");
        p.analyConfig(reply.constData(), reply.size(), p.m_configCode);
        QCOMPARE(p.m_configCode, QStringList({"1234", "ABCD"}));
    }

    void programEndWord()
    {
        Probe p("RZ30");
        // Kind and length are set by hand in place of a request. A reply shorter than replyLen is
        // ignored, and 4 lets these through.
        p.m_frame.replyKind = 3;
        p.m_frame.replyLen = 4;
        QByteArray reply = data("1234AB0F00");
        p.dealRcvData(reply.constData(), reply.size());
        // 0F00 counts only at a multiple of four digits. Here the words are 1234, AB0F and a rest
        // of 00, so the match is the end of one word and the start of the next; in the reply below
        // it stands at 8.
        QVERIFY(!p.m_programEndFound); // at position 6, not a word boundary
        reply = data("123456780F00");
        p.dealRcvData(reply.constData(), reply.size());
        QVERIFY(p.m_programEndFound);
        reply = data("AAAA");
        p.dealRcvData(reply.constData(), reply.size());
        // Three replies leave two entries: once the end word has been found, a later reply adds
        // none.
        QCOMPARE(p.m_programCode.size(), 2);
        // The end mark has to go along with the collected program, otherwise the next read would
        // drop its replies.
        p.init();
        QVERIFY(!p.m_programEndFound);
        QVERIFY(p.m_programCode.isEmpty());
    }

    void shortReplyChangesNothing()
    {
        Probe p("RZ30");
        p.m_frame.replyKind = 5;
        // The reply is valid but 8 bytes long where 188 are expected, so it is ignored whole
        // instead of storing its one word.
        p.m_frame.replyLen = 188;
        const QByteArray reply = data("3412");
        p.dealRcvData(reply.constData(), reply.size());
        QVERIFY(p.m_configCode.isEmpty());
    }

    void runStateKind()
    {
        Probe p("RZ30");
        // Fills the description the analysis relies on: kind 7 with one data digit at position 2.
        // So the 9 of 09 means running and the last 0 of 00 means stopped.
        p.getPLCRunOrStop(p.m_frame);
        QByteArray reply = data("09");
        p.dealRcvData(reply.constData(), reply.size());
        QVERIFY(p.m_plcRunning);
        reply = data("00");
        p.dealRcvData(reply.constData(), reply.size());
        QVERIFY(!p.m_plcRunning);
    }

    // For this RZ60 the first eight characters of both replies are skipped. In the first reply the
    // next eight are the length, 000003F8 or 1016, and the words follow. They stay as read,
    // without the byte swap of the parameter words.
    void annotationHeader()
    {
        Probe p("RZ60", "v1.00");
        const QByteArray reply = data("ABCDEFGH000003F8"
                                      "5300");
        p.analyAnntation(reply.constData(), reply.size());
        QCOMPARE(p.m_annotationLength, 1016);
        QCOMPARE(p.m_annotationCode, QStringList({"5300"}));
        // Later replies carry no header.
        const QByteArray next = data("ABCDEFGH00000001");
        p.analyAnntation(next.constData(), next.size());
        QCOMPARE(p.m_annotationCode, QStringList({"5300", "0000", "0001"}));
        QCOMPARE(p.m_annotationLength, 1016);

        // An RZ50 at v1.09 has no such header: all 16 characters become four words and the length
        // stays 0.
        Probe old("RZ50", "v1.09");
        old.analyAnntation(next.constData(), next.size());
        QCOMPARE(old.m_annotationLength, 0);
        QCOMPARE(old.m_annotationCode.size(), 4);

        Probe huge("RZ50", "v1.10");
        const QByteArray bad = data("FFFFFFFF5300");
        huge.analyAnntation(bad.constData(), bad.size());
        QCOMPARE(huge.m_annotationLength, 0); // an absurd announced length is not taken
    }

    void annotationRecords()
    {
        // Builds one record of 20 bytes: a code, the number low byte first and 17 bytes of
        // comment, cut or filled with zeros. Its 40 hex digits fill exactly ten words; 8000 is
        // 1F40h and goes as 401F.
        const auto record = [](const char *code, int number, const QByteArray &comment) {
            QByteArray bytes = QByteArray::fromHex(code);
            bytes.append(char(number & 0xFF));
            bytes.append(char(number >> 8));
            bytes.append(comment.left(17).leftJustified(17, '\0'));
            return QString::fromLatin1(bytes.toHex().toUpper());
        };
        Probe p("RZ30");
        // The code is the device letter's own value, 44 for D. D 8000 and M 8002 gain an S, D 999
        // does not, and X numbers are shown in octal, so 8 is X10. Code 41 yields its comment
        // without a device name. The record of 40 zeros ends the list, so the last one is not
        // shown.
        const QString text = record("44", 8000, "  motor   speed ") + record("44", 999, "limit") +
                             record("58", 8, "start") + record("41", 5, "other") +
                             record("4D", 8002, "flag") + QString(40, '0') +
                             record("59", 1, "after end");
        for (int i = 0; i < text.size(); i += 4)
            p.m_annotationCode.append(text.mid(i, 4));
        QStringList out;
        p.anntationString(out);
        QCOMPARE(out, QStringList({"SD8000", "motor speed", "D999", "limit", "X10", "start",
                                   "other", "SM8002", "flag"}));
    }

    void annotationChineseComment()
    {
        Probe p("RZ30");
        // M with number 000Ah, then two characters of two bytes each and 13 zeros, again 20 bytes.
        QByteArray bytes = QByteArray::fromHex("4D0A00");
        bytes.append(QByteArray::fromHex("C6F4B6AF")); // GB2312 text for "start"
        bytes.append(QByteArray(13, '\0'));
        const QString text = QString::fromLatin1(bytes.toHex().toUpper());
        for (int i = 0; i < text.size(); i += 4)
            p.m_annotationCode.append(text.mid(i, 4));
        QStringList out;
        p.anntationString(out);
        QCOMPARE(out, QStringList({"M10", QString::fromUtf8("\xE5\x90\xAF\xE5\x8A\xA8")}));
    }

    void parameterValues()
    {
        Probe p("RZ30");
        // 46 words are what the 184 digits of a parameter read give.
        QStringList words;
        for (int i = 0; i < 46; ++i)
            words.append("0000");
        words[0] = "0008";
        words[24] = "0A00";
        words[28] = "0E10";
        words[32] = "0201";
        words[38] = "0001";
        words[39] = "0002";
        words[41] = "ABCD";
        p.m_configCode = words;
        QVERIFY(p.configCode2ConfigValue());
        // The values, then the area's words as read.
        QCOMPARE(p.m_configValue.size(), 17 + 46);
        QCOMPARE(p.m_configValue.mid(17), words);
        // Word 0 counts thousands, so 0008 gives 8000.
        QCOMPARE(p.m_configValue.at(0), QString("8000"));
        QCOMPARE(p.m_configValue.at(1), QString("512"));
        QCOMPARE(p.m_configValue.at(5), QString("16"));
        QCOMPARE(p.m_configValue.at(9), QString("256"));
        QCOMPARE(p.m_configValue.at(11), QString("2"));
        QCOMPARE(p.m_configValue.at(13), QString("ABCD"));
        QCOMPARE(p.m_programCapacity, 8000);
        QCOMPARE(p.m_annotationLength, 1000);
        QCOMPARE(p.m_annotationOffset, 14096);
        // The program length stops 4 short of the annotation offset: 14096 - 4 = 14092.
        QCOMPARE(p.m_programLength, 14092);

        // With word 38 at 0 the annotation offset is 0 and the program length covers the whole
        // 16000, two for each of the 8000 of capacity.
        p.m_configCode[38] = "0000";
        QVERIFY(p.configCode2ConfigValue());
        QCOMPARE(p.m_annotationOffset, 0);
        QCOMPARE(p.m_programLength, 16000);

        // With 44 words the call fails, and the values and program length of the earlier success
        // are cleared, so no caller reads old results.
        p.m_configCode = words.mid(0, 44);
        QVERIFY(!p.configCode2ConfigValue());
        QVERIFY(p.m_configValue.isEmpty());
        QCOMPARE(p.m_programLength, 0);
    }
};
TV_TEST_CLASS(TestReplyAnalysis)

#include "tst_frames.moc"
