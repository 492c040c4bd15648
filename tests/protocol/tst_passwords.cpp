// The password operations of both protocols: every frame byte for byte, every reply
// turned into its status word, and whole exchanges against the emulated controller.
#include "plcpasswordsetup.h"
#include "testregistry.h"
#include "vl408driver.h"

#include <QTest>

using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

// Wraps a body with the library's own framing, which adds four bytes: one in front, then ETX and
// two checksum digits. A body of three characters such as "@06" thus makes a frame of 7. Because
// expected and sent frames share this code, the checksums are also held against literals in
// fixedChecksums.
QByteArray frameOf(const QByteArray &body)
{
    return programCommunication::textFrame(body);
}

// Asks for the frame of one operation and copies it out of the stack buffer, so the result
// outlives the call. The return value of getSendData is the reply length to wait for. The call
// also tells the object which operation is running: deal has no such argument, so a reply test has
// to come through here first.
QByteArray bytesOf(plcPasswordSetup &p, int sendType, int *replyLen = nullptr)
{
    char buffer[vl408::FrameBufferSize] = {};
    int length = 0;
    const int expected = p.getSendData(buffer, length, sendType);
    if (replyLen)
        *replyLen = expected;
    return QByteArray(buffer, length);
}

QByteArray bytesOf(plcPasswordSetupOld &p, int sendType, int *replyLen = nullptr)
{
    char buffer[vl408::FrameBufferSize] = {};
    int length = 0;
    const int expected = p.getSendData(buffer, length, sendType);
    if (replyLen)
        *replyLen = expected;
    return QByteArray(buffer, length);
}

// The reply is taken by value because dealData gets a writable pointer. data() detaches the copy,
// so shared constants such as Ack and the frames a test compares later stay as they were.
int deal(plcPasswordSetup &p, QByteArray reply, QStringList &lines)
{
    return p.dealData(reply.data(), reply.size(), &lines);
}
int deal(plcPasswordSetupOld &p, QByteArray reply, QStringList &lines)
{
    return p.dealData(reply.data(), reply.size(), &lines);
}

// Acknowledgements are one bare byte without framing. The constructor takes the count first and
// the character second.
const QByteArray Ack(1, vl408::ACK);
const QByteArray Nak(1, vl408::NAK);

// Sets just the two fields the tests depend on and leaves the others at the defaults of
// ControllerConfig.
ControllerConfig controllerOf(const QString &model, const QString &firmware)
{
    ControllerConfig c;
    c.model = model;
    c.firmware = firmware;
    return c;
}

// Works for both setup classes because they share the shape of getSendData and dealData. The
// password must be set before the call. The sender is asked again for each resend, so p is
// captured by reference and keeps its NAK count and held frame between frames.
template <typename Setup>
Exchange runPassword(Controller &c, Setup &p, int sendType)
{
    return runInProcess(
        c, [&](char *b, int &l) { p.getSendData(b, l, sendType); },
        [&](char *r, int l, QStringList *lines) { return p.dealData(r, l, lines); });
}

} // namespace

// Needs no controller: a frame depends on the selector, the kind and the password alone, so each
// test builds it directly and compares bytes.
class TestPasswordFrames : public QObject
{
    Q_OBJECT
private slots:
    // The bodies are written without framing, which the test adds. A password is text of hex
    // digits, two to a character sent, and the row names count the digits. Selectors 4 and 10 have
    // no row here.
    void currentFrames_data()
    {
        QTest::addColumn<int>("sendType");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("replyLen");
        // Kinds with bit 8 set (08h, 09h and 0Ch) carry these sixteen zeros between the kind and
        // the length field. Kinds 01h and 03h go without them.
        const QByteArray zeros(16, '0');
        // After "@" come the operation 00, the kind 01, the length 03 and the digits. The length
        // counts pairs: 6 / 2 = 3.
        QTest::newRow("check, 6 characters")
            << 0 << 1 << "313233" << QByteArray("@000103313233") << 7;
        // An odd digit count is halved downwards, 7 / 2 = 3, yet all seven digits are sent. The
        // length field alone therefore does not give the size of the frame.
        QTest::newRow("check, 7 characters")
            << 0 << 1 << "3132333" << QByteArray("@0001033132333") << 7;
        QTest::newRow("check, empty") << 0 << 2 << "" << QByteArray("@000200") << 7;
        QTest::newRow("password length") << 1 << 0 << "" << QByteArray("@06") << 7;
        QTest::newRow("login kind 08h") << 2 << 8 << "313233"
                                        << "@0008" + zeros + "03313233" << 7;
        QTest::newRow("login kind 09h") << 2 << 9 << "3132"
                                        << "@0009" + zeros + "023132" << 7;
        // The kind is written as two upper-case hex digits, so 12 becomes "0C".
        QTest::newRow("login kind 0Ch") << 2 << 12 << "3132"
                                        << "@000C" + zeros + "023132" << 7;
        QTest::newRow("login kind 01h") << 2 << 1 << "3132" << QByteArray("@0001023132") << 7;
        QTest::newRow("login kind 03h") << 2 << 3 << "3132" << QByteArray("@0003023132") << 7;
        // Change, remove and verify have no kind field: the length follows the operation directly,
        // here 01, then 04 for eight digits.
        QTest::newRow("change") << 3 << 0 << "41424344" << QByteArray("@010441424344") << 7;
        QTest::newRow("remove") << 5 << 0 << "4142" << QByteArray("@02024142") << 7;
        QTest::newRow("shield subroutines") << 6 << 0 << "" << QByteArray("@05") << 7;
        // The one operation here with a long answer: a body of 17 characters, "@" and sixteen
        // digits, plus the four framing bytes gives 21.
        QTest::newRow("shield main") << 7 << 0 << "" << QByteArray("@04") << 21;
        QTest::newRow("verify") << 8 << 0 << "4142" << QByteArray("@03024142") << 7;
        QTest::newRow("takes effect") << 9 << 0 << "" << QByteArray("@07") << 7;
        QTest::newRow("old-form check") << 11 << 0 << "" << QByteArray("@010003") << 6;
        // The older layout puts the length before a fixed "03" and then the digits, so "4142"
        // gives 07, 02, 03, 4142.
        QTest::newRow("clear") << 12 << 0 << "4142" << QByteArray("@0702034142") << 6;
    }
    void currentFrames()
    {
        QFETCH(int, sendType);
        QFETCH(int, kind);
        QFETCH(QString, password);
        QFETCH(QByteArray, body);
        QFETCH(int, replyLen);
        plcPasswordSetup p;
        p.setTypePassword(kind, password);
        int expected = 0;
        const QByteArray frame = bytesOf(p, sendType, &expected);
        QCOMPARE(frame, frameOf(body));
        QCOMPARE(expected, replyLen);
        // The lengths follow the password's character count.
        const int n = password.size();
        // Indexed by sendType, 0 to 12, so a new selector needs an entry at its own position. The
        // zeros at 4 and 10 are placeholders for selectors without a row. Example: a login of kind
        // 8 with six digits gives 6 + 11 + 16 = 33, which is 29 characters of body and 4 of
        // framing.
        const int lengths[] = {
            n + 11, 7,     n + 11 + ((kind & 8) ? 16 : 0), n + 9, 0, n + 9, 7, 7, n + 9, 7, 0,
            11,     n + 11};
        QCOMPARE(frame.size(), lengths[sendType]);
        // A resend after a NAK is the same frame.
        QCOMPARE(bytesOf(p, sendType), frame);
    }

    // These checksums are literals and do not pass through frameOf, so a mistake in the shared
    // framing code shows up here even though currentFrames would still agree with itself.
    void fixedChecksums_data()
    {
        QTest::addColumn<int>("sendType");
        QTest::addColumn<QByteArray>("checksum");
        QTest::newRow("length") << 1 << QByteArray("A9");
        QTest::newRow("shield subroutines") << 6 << QByteArray("A8");
        QTest::newRow("shield main") << 7 << QByteArray("A7");
        QTest::newRow("takes effect") << 9 << QByteArray("AA");
        QTest::newRow("old-form check") << 11 << QByteArray("67");
    }
    void fixedChecksums()
    {
        QFETCH(int, sendType);
        QFETCH(QByteArray, checksum);
        plcPasswordSetup p;
        const QByteArray frame = bytesOf(p, sendType);
        // The checksum is the low byte of the sum of the body and ETX, without the leading byte.
        // For "@06" that is 40h + 30h + 36h + 03h = A9h; for "@010003" the sum is 167h, of which
        // 67 is sent.
        QCOMPARE(frame.right(2), checksum);
        QCOMPARE(frame.at(frame.size() - 3), vl408::ETX);
    }

    // In the old protocol each body is operation, length in pairs, "03" and the digits. The length
    // query is the check without a password, "@010003", the same body the current class sends for
    // selector 11.
    void oldFrames_data()
    {
        QTest::addColumn<int>("sendType");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("replyLen");
        QTest::newRow("check, 8 characters")
            << 0 << "31323334" << QByteArray("@01040331323334") << 6;
        QTest::newRow("length") << 1 << "" << QByteArray("@010003") << 6;
        // Login is answered by a single byte, hence a reply length of 1 where the other operations
        // wait for 6.
        QTest::newRow("login") << 2 << "3132" << QByteArray("@0402033132") << 1;
        QTest::newRow("change") << 3 << "3132" << QByteArray("@0502033132") << 6;
        QTest::newRow("verify") << 4 << "3132" << QByteArray("@0602033132") << 6;
        QTest::newRow("remove") << 5 << "3132" << QByteArray("@0702033132") << 6;
    }
    void oldFrames()
    {
        QFETCH(int, sendType);
        QFETCH(QString, password);
        QFETCH(QByteArray, body);
        QFETCH(int, replyLen);
        plcPasswordSetupOld p;
        p.setPasswordToWrite(password);
        int expected = 0;
        const QByteArray frame = bytesOf(p, sendType, &expected);
        QCOMPARE(frame, frameOf(body));
        QCOMPARE(expected, replyLen);
        // Seven characters of body before the digits and four bytes of framing make the constant
        // 11.
        QCOMPARE(frame.size(), password.size() + 11);
    }

    void oldCheckOfEightCharactersIs19Bytes()
    {
        plcPasswordSetupOld p;
        p.setPasswordToWrite("31323334");
        const QByteArray frame = bytesOf(p, 0);
        QCOMPARE(frame.size(), 19);
        // The length field sits behind the leading byte, "@" and the two operation digits, so it
        // starts at index 4.
        QCOMPARE(frame.mid(4, 2), QByteArray("04"));
        QCOMPARE(frame.right(2), frameOf("@01040331323334").right(2));
    }

    void oldSelectorsWithoutFrameResendTheHeldFrame()
    {
        plcPasswordSetupOld p;
        // Must come before any real frame is built: a new object holds ENQ, and the first check
        // replaces it for good as far as this test goes.
        QCOMPARE(bytesOf(p, 8), QByteArray(1, vl408::ENQ));
        p.setPasswordToWrite("3132");
        const QByteArray check = bytesOf(p, 0);
        QCOMPARE(bytesOf(p, 9), check);
    }
};
TV_TEST_CLASS(TestPasswordFrames)

class TestPasswordReplies : public QObject
{
    Q_OBJECT
private slots:
    // One reply can mean different things: an ACK or "@01" gets its word from the operation that
    // was sent before it.
    void currentReplies_data()
    {
        QTest::addColumn<int>("sendType");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("words");
        const QByteArray refused = frameOf("@01");
        QTest::newRow("check, none held") << 0 << Ack << QStringList{"PLC_HAS_NO_PASSWORD"};
        QTest::newRow("check, refused") << 0 << refused << QStringList{"PLC_URV_VIIXXUMO"};
        QTest::newRow("length 0") << 1 << frameOf("@00") << QStringList{"PLC_HAS_NO_PASSWORD"};
        QTest::newRow("length 0Ah") << 1 << frameOf("@0A") << QStringList{"PWD10"};
        // The length is read as hex in either case and reported in decimal, so 0A and 0a both
        // become PWD10.
        QTest::newRow("length 0ah") << 1 << frameOf("@0a") << QStringList{"PWD10"};
        QTest::newRow("length 8") << 1 << frameOf("@08") << QStringList{"PWD8"};
        QTest::newRow("login") << 2 << Ack << QStringList{"PLC_LOGIN_PASSWORD_SUCCESS"};
        QTest::newRow("login refused") << 2 << refused << QStringList{"PLC_URV_VIIXXUMO"};
        QTest::newRow("change") << 3 << Ack << QStringList{"PLC_CHANGE_PASSWORD_SUCCESS"};
        QTest::newRow("change refused")
            << 3 << refused << QStringList{"PLC_CHANGE_PASSWORD_FAILED"};
        QTest::newRow("remove") << 5 << Ack << QStringList{"PLC_CLEAR_PASSWORD_SUCCESS"};
        QTest::newRow("remove refused") << 5 << refused << QStringList{"PLC_CLEAR_PASSWORD_FAILED"};
        QTest::newRow("shield subroutines") << 6 << Ack << QStringList{"SHIELD_SUCCESS"};
        QTest::newRow("shield subroutines refused") << 6 << refused << QStringList{"SHIELD_SBR"};
        // The first two pairs, 03 and 05, become the two numbers of the word.
        QTest::newRow("shield main 3/5")
            << 7 << frameOf("@0305000000000000") << QStringList{"SHIELD3/5"};
        // Six characters of body and four of framing make 10 bytes, short of the full 21. The
        // digits 0305 are there, but such a reply gives the general word without numbers.
        QTest::newRow("shield main, 10 bytes")
            << 7 << frameOf("@03050") << QStringList{"SHIELD_MAIN"};
        QTest::newRow("verify") << 8 << Ack << QStringList{"PLC_VERIFY_PASSWORD_SUCCESS"};
        QTest::newRow("verify refused")
            << 8 << refused << QStringList{"PLC_VERIFY_PASSWORD_FAILED"};
        QTest::newRow("takes effect") << 9 << Ack << QStringList{"PLC_PASSWORD_TAKES_EFFECT"};
        QTest::newRow("takes effect refused")
            << 9 << refused << QStringList{"PLC_PASSWORD_TAKES_FAILED"};
        // For the old-form operations the presence of data decides, not its value: "@" alone is
        // the good answer and anything tested behind it is the refusal. "Old PLC" comes first as a
        // line of its own.
        QTest::newRow("old-form check, empty")
            << 11 << frameOf("@") << QStringList{"Old PLC", "PLC_HAS_NO_PASSWORD"};
        QTest::newRow("old-form check, data")
            << 11 << frameOf("@1") << QStringList{"Old PLC", "PLC_URV_VIIXXUMO"};
        QTest::newRow("clear, empty")
            << 12 << frameOf("@") << QStringList{"Old PLC", "CLEAR_PASSWORD_SUCCESS"};
        QTest::newRow("clear, data")
            << 12 << frameOf("@1") << QStringList{"Old PLC", "CLEAR_PASSWORD_FAILED"};
    }
    void currentReplies()
    {
        QFETCH(int, sendType);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, words);
        plcPasswordSetup p;
        p.setTypePassword(1, "3132");
        bytesOf(p, sendType);
        // The stale line proves that dealData empties the list before it adds its words.
        QStringList lines{"left over"};
        QCOMPARE(deal(p, reply, lines), int(COMM_OK));
        QCOMPARE(lines, words);
        // Back at rest: ENQ, kind 0, no password.
        QCOMPARE(bytesOf(p, 4), QByteArray(1, vl408::ENQ));
        QCOMPARE(p.passwordKind(), 0);
        QVERIFY(!p.hasPassword());
    }

    // A reply that fails its checksum must not end the operation like a refusal does: the password
    // stays, so the same frame can be sent again without setting it anew.
    void damagedReplyKeepsThePassword()
    {
        plcPasswordSetup p;
        p.setTypePassword(1, "3132");
        const QByteArray frame = bytesOf(p, 2);
        QByteArray bad = frameOf("@01");
        // Z is no hex digit, so the last checksum digit cannot match, while the length of the
        // reply stays right and the checksum alone is at fault.
        bad[bad.size() - 1] = 'Z';
        QStringList lines{"left over"};
        QCOMPARE(deal(p, bad, lines), int(READ_ERROR));
        QVERIFY(lines.isEmpty());
        QVERIFY(p.hasPassword());
        QCOMPARE(bytesOf(p, 2), frame);
        // A length reply without a length is no "no password".
        plcPasswordSetup q;
        bytesOf(q, 1);
        QCOMPARE(deal(q, frameOf("@"), lines), int(READ_ERROR));
        QVERIFY(lines.isEmpty());
    }

    void threeNaksAreResentTheFourthFails()
    {
        plcPasswordSetup p;
        p.setTypePassword(1, "3132");
        const QByteArray frame = bytesOf(p, 0);
        QStringList lines;
        for (int i = 0; i < 3; ++i) {
            // READ_OK asks the caller to send again; it does not mean that the operation has
            // finished.
            QCOMPARE(deal(p, Nak, lines), int(READ_OK));
            QCOMPARE(bytesOf(p, 0), frame);
        }
        QCOMPARE(deal(p, Nak, lines), int(READ_ERROR));
        // The count starts again with the next operation.
        QCOMPARE(deal(p, Nak, lines), int(READ_OK));
    }

    // With selector 4 an ACK ends the operation without a word, and a text frame in its place is
    // an error with a word. No password or kind is needed.
    void operation16SendsTheRestingEnq()
    {
        plcPasswordSetup p;
        QCOMPARE(bytesOf(p, 4), QByteArray(1, vl408::ENQ));
        QStringList lines{"x"};
        QCOMPARE(deal(p, Ack, lines), int(COMM_OK));
        QVERIFY(lines.isEmpty());
        QCOMPARE(deal(p, frameOf("@01"), lines), int(READ_ERROR));
        QCOMPARE(lines, QStringList{"PLC_ACK_ERROR"});
    }

    // The old check and length query report a bad reply as a finished operation with
    // PLC_VERIFY_FAIL. Change, verify and remove are built differently: the change rows show a
    // damaged frame ending in READ_ERROR and a short one in CONTINUT_READ, which waits for more
    // bytes.
    void oldReplies_data()
    {
        QTest::addColumn<int>("sendType");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("words");
        const QByteArray empty = frameOf("@"), data = frameOf("@1");
        QTest::newRow("check, empty")
            << 0 << empty << int(COMM_OK) << QStringList{"PLC_HAS_NO_PASSWORD"};
        QTest::newRow("check, data")
            << 0 << data << int(COMM_OK) << QStringList{"PLC_URV_VIIXXUMO"};
        QTest::newRow("check, 5 bytes cut")
            << 0 << data.left(5) << int(COMM_OK) << QStringList{"PLC_VERIFY_FAIL"};
        // The frame of "@1" has six bytes with its checksum at index 4 and 5. The right value is
        // 40h + 31h + 03h = 74h, so "00" is sure to be wrong.
        QTest::newRow("check, bad checksum") << 0 << QByteArray(data).replace(4, 2, "00")
                                             << int(COMM_OK) << QStringList{"PLC_VERIFY_FAIL"};
        QTest::newRow("length, NAK") << 1 << Nak << int(COMM_OK) << QStringList{"PLC_VERIFY_FAIL"};
        // A successful old login gives the same word as a successful change, so a caller has to
        // know which operation it started.
        QTest::newRow("login") << 2 << Ack << int(COMM_OK)
                               << QStringList{"PLC_CHANGE_PASSWORD_SUCCESS"};
        QTest::newRow("login, long reply") << 2 << data << int(CONTINUT_READ) << QStringList{};
        QTest::newRow("change") << 3 << empty << int(COMM_OK)
                                << QStringList{"PLC_CHANGE_PASSWORD_SUCCESS"};
        QTest::newRow("change, data")
            << 3 << data << int(COMM_OK) << QStringList{"PLC_CHANGE_PASSWORD_FAILED"};
        QTest::newRow("change, ACK") << 3 << Ack << int(CONTINUT_READ) << QStringList{};
        // Five bytes are complete for "@" but not for "@1", whose checksum still lacks a digit.
        // The length alone therefore does not decide whether to read on.
        QTest::newRow("change, 5 bytes of 6")
            << 3 << data.left(5) << int(CONTINUT_READ) << QStringList{};
        // A NAK to a change does not lead to a resend as it does for login; the reader goes on
        // waiting.
        QTest::newRow("change, NAK") << 3 << Nak << int(CONTINUT_READ) << QStringList{};
        QTest::newRow("change, damaged")
            << 3 << QByteArray(data).replace(4, 2, "00") << int(READ_ERROR) << QStringList{};
        QTest::newRow("verify") << 4 << empty << int(COMM_OK)
                                << QStringList{"PLC_VERIFY_PASSWORD_SUCCESS"};
        QTest::newRow("verify, data")
            << 4 << data << int(COMM_OK) << QStringList{"PLC_VERIFY_PASSWORD_FAILED"};
        QTest::newRow("remove") << 5 << empty << int(COMM_OK)
                                << QStringList{"PLC_CLEAR_PASSWORD_SUCCESS"};
        QTest::newRow("remove, data")
            << 5 << data << int(COMM_OK) << QStringList{"PLC_CLEAR_PASSWORD_FAILED"};
    }
    void oldReplies()
    {
        QFETCH(int, sendType);
        QFETCH(QByteArray, reply);
        QFETCH(int, result);
        QFETCH(QStringList, words);
        plcPasswordSetupOld p;
        p.setPasswordToWrite("3132");
        bytesOf(p, sendType);
        QStringList lines{"left over"};
        QCOMPARE(deal(p, reply, lines), result);
        QCOMPARE(lines, words);
        // The password is dropped with COMM_OK, which includes PLC_VERIFY_FAIL, and kept while
        // reading goes on or after READ_ERROR.
        QCOMPARE(p.hasPassword(), result != COMM_OK);
    }

    void oldLoginNaksAreResentThreeTimes()
    {
        plcPasswordSetupOld p;
        p.setPasswordToWrite("3132");
        const QByteArray frame = bytesOf(p, 2);
        QStringList lines;
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(deal(p, Nak, lines), int(READ_OK));
            QCOMPARE(bytesOf(p, 2), frame);
        }
        QCOMPARE(deal(p, Nak, lines), int(READ_ERROR));
    }

    void oldPasswordIsEmptyAfterAnOperation()
    {
        plcPasswordSetupOld p;
        p.setPasswordToWrite("31323334");
        bytesOf(p, 0);
        QStringList lines;
        QCOMPARE(deal(p, frameOf("@"), lines), int(COMM_OK));
        // With the password gone the check shrinks to length 00 and no digits. A caller must set
        // the password again before each operation.
        QCOMPARE(bytesOf(p, 0), frameOf("@010003"));
    }
};
TV_TEST_CLASS(TestPasswordReplies)

// Whole operations against the emulated controller, with and without a password.
class TestPasswordExchanges : public QObject
{
    Q_OBJECT
private slots:
    // The steps build on each other through the password stored in the controller: none, set,
    // checked, removed, then placed directly. Moving a step changes the words the later ones
    // expect.
    void currentProtocolSession()
    {
        Controller c(controllerOf("RZ30", "v1.35"));
        plcPasswordSetup p;
        // Sets kind and password on every run, because a finished operation clears both.
        const auto run = [&](int sendType, int kind = 0, const QString &password = QString()) {
            p.setTypePassword(kind, password);
            return runPassword(c, p, sendType);
        };
        Exchange ex = run(0, 1, "");
        QCOMPARE(ex.result, int(COMM_OK));
        QCOMPARE(ex.lines, QStringList{"PLC_HAS_NO_PASSWORD"});
        QCOMPARE(run(1).lines, QStringList{"PLC_HAS_NO_PASSWORD"});
        QCOMPARE(run(11).lines, QStringList({"Old PLC", "PLC_HAS_NO_PASSWORD"}));
        QCOMPARE(run(3, 0, "313233343536").lines, QStringList{"PLC_CHANGE_PASSWORD_SUCCESS"});
        QCOMPARE(c.passwords().value(Controller::PasswordKey), QString("313233343536"));
        // Twelve digits are six pairs, so the controller reports 6 although its stored text has 12
        // characters.
        QCOMPARE(run(1).lines, QStringList{"PWD6"});
        QCOMPARE(run(0, 1, "313233").lines, QStringList{"PLC_URV_VIIXXUMO"});
        QCOMPARE(run(11).lines, QStringList({"Old PLC", "PLC_URV_VIIXXUMO"}));
        QCOMPARE(run(2, 8, "3132").lines, QStringList{"PLC_URV_VIIXXUMO"});
        QCOMPARE(run(2, 8, "313233343536").lines, QStringList{"PLC_LOGIN_PASSWORD_SUCCESS"});
        QCOMPARE(run(8, 0, "313233343536").lines, QStringList{"PLC_VERIFY_PASSWORD_SUCCESS"});
        QCOMPARE(run(8, 0, "39").lines, QStringList{"PLC_VERIFY_PASSWORD_FAILED"});
        QCOMPARE(run(6).lines, QStringList{"SHIELD_SUCCESS"});
        QCOMPARE(run(7).lines, QStringList{"SHIELD_MAIN"});
        // Until this key is set the shield query gives the general word, as the step before shows;
        // 0305 then turns it into 3/5.
        c.setPassword(Controller::ShieldKey, "0305");
        QCOMPARE(run(7).lines, QStringList{"SHIELD3/5"});
        QCOMPARE(run(9).lines, QStringList{"PLC_PASSWORD_TAKES_EFFECT"});
        QCOMPARE(run(5, 0, "39").lines, QStringList{"PLC_CLEAR_PASSWORD_FAILED"});
        QCOMPARE(run(5, 0, "313233343536").lines, QStringList{"PLC_CLEAR_PASSWORD_SUCCESS"});
        QCOMPARE(run(1).lines, QStringList{"PLC_HAS_NO_PASSWORD"});
        // The remove above left no password, so one is placed directly to give the old-form clear
        // something to clear.
        c.setPassword(Controller::PasswordKey, "4142");
        QCOMPARE(run(12, 0, "4142").lines, QStringList({"Old PLC", "CLEAR_PASSWORD_SUCCESS"}));
        QVERIFY(c.passwords().value(Controller::PasswordKey).isEmpty());
        // The record of the controller never holds a password frame in the clear.
        for (const QString &f : c.receivedFrames())
            QVERIFY2(!f.startsWith('@') || f == "@<hidden>", qPrintable(f));
    }

    // Runs the old operations in a fixed order on one controller, since each expected word depends
    // on whether 3132 is stored at that point.
    void oldProtocolSession()
    {
        Controller c(controllerOf("RZ20", "v1.20"));
        plcPasswordSetupOld p;
        const auto run = [&](int sendType, const QString &password = QString()) {
            p.setPasswordToWrite(password);
            return runPassword(c, p, sendType);
        };
        QCOMPARE(run(1).lines, QStringList{"PLC_HAS_NO_PASSWORD"});
        QCOMPARE(run(3, "3132").lines, QStringList{"PLC_CHANGE_PASSWORD_SUCCESS"});
        QCOMPARE(run(0, "3939").lines, QStringList{"PLC_URV_VIIXXUMO"});
        // A check with the right password gives the same word as a controller without one, so this
        // word alone does not prove that no password is set. The length query with no password is
        // the one that tells.
        QCOMPARE(run(0, "3132").lines, QStringList{"PLC_HAS_NO_PASSWORD"});
        QCOMPARE(run(4, "3132").lines, QStringList{"PLC_VERIFY_PASSWORD_SUCCESS"});
        QCOMPARE(run(4, "3939").lines, QStringList{"PLC_VERIFY_PASSWORD_FAILED"});
        Exchange refused = run(2, "3939");
        QCOMPARE(refused.result, int(READ_ERROR));
        // A wrong login is not refused with a word: the first frame and three resends go out, and
        // then the operation fails.
        QCOMPARE(refused.frames.size(), 4);
        QCOMPARE(run(2, "3132").lines, QStringList{"PLC_CHANGE_PASSWORD_SUCCESS"});
        QCOMPARE(run(5, "3939").lines, QStringList{"PLC_CLEAR_PASSWORD_FAILED"});
        QCOMPARE(run(5, "3132").lines, QStringList{"PLC_CLEAR_PASSWORD_SUCCESS"});
        QCOMPARE(run(1).lines, QStringList{"PLC_HAS_NO_PASSWORD"});
    }

    // Limits of the retry: three NAKs still leave the fourth frame to succeed, and a count of -1
    // keeps the fault going past it. A bad checksum or silence ends the operation after one frame,
    // without a resend.
    void faultsEndTheOperation_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("frames");
        QTest::newRow("three NAKs") << int(Fault::Nak) << 3 << int(COMM_OK) << 4;
        QTest::newRow("NAK storm") << int(Fault::Nak) << -1 << int(READ_ERROR) << 4;
        QTest::newRow("bad checksum") << int(Fault::BadChecksum) << 1 << int(READ_ERROR) << 1;
        QTest::newRow("silence") << int(Fault::Silence) << 1 << int(TIME_OUT) << 1;
    }
    void faultsEndTheOperation()
    {
        QFETCH(int, fault);
        QFETCH(int, count);
        QFETCH(int, result);
        QFETCH(int, frames);
        Controller c(controllerOf("RZ30", "v1.35"));
        // The fault travels through the table as an int, so the enum needs no registration with
        // the meta-type system, and is turned back here.
        c.addFault(Fault(Fault::Kind(fault), "@", count));
        plcPasswordSetup p;
        p.setTypePassword(1, "3132");
        const Exchange ex = runPassword(c, p, 1);
        QCOMPARE(ex.result, result);
        QCOMPARE(ex.frames.size(), frames);
    }
};
TV_TEST_CLASS(TestPasswordExchanges)

#include "tst_passwords.moc"
