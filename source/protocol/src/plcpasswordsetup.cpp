/*
 * Turns password operations into request frames and controller replies into status words, with one
 * class for each protocol generation. setTypePassword or setPasswordToWrite stores the password,
 * getSendData builds the frame with the reply kind it awaits, and dealData uses that kind to judge
 * the answer. A judged reply sends the object back to rest, which holds an ENQ frame and no
 * password, so the password must be set again before the next operation. The free functions at the
 * end forward to two file-level objects, which keep this state between calls.
 */
#include "plcpasswordsetup.h"

#include <spdlog/spdlog.h>

namespace {
// One exchange at a time per object: a second operation begun before the reply arrives would
// replace the frame and the awaited kind.
plcPasswordSetup currentProtocol;
plcPasswordSetupOld oldProtocol;

// Reply kinds: the operation whose reply is awaited.
enum ReplyKind {
    // Must stay equal to the kind getENQ stores, since toRest relies on it to mark the resting
    // frame.
    RestingEnq = 1,
    KindCheck = 18,
    KindCheckZeroLen = 19,
    KindLogin = 20,
    KindChange = 21,
    // Must stay equal to the kind getPasswordRW stores; replyAnswers also lets this number through
    // without looking at the reply.
    KindReadWrite = 22,
    KindRemove = 23,
    KindShieldSbr = 37,
    KindShieldMain = 38,
    KindDeblock = 39,
    KindTakesEffect = 40,
    KindCheckOld = 50,
    KindClear = 51,
};

QByteArray hexByte(int value)
{
    // Only the low byte is kept, so 10 gives "0A" and 256 gives "00".
    return QByteArray::number(value & 0xFF, 16).toUpper().rightJustified(2, '0');
}

bool ackAlone(const char *reply, int length)
{
    // The length test matters: an ACK followed by further bytes is not taken as success.
    return length == 1 && reply[0] == vl408::ACK;
}

// The reply carries no data: ETX follows the first text character.
bool emptyData(const char *reply, int length)
{
    return length > 2 && reply[2] == vl408::ETX;
}

// The byte written as two hexadecimal digits at reply[index]; -1 when there is none.
int replyByte(const char *reply, int length, int index)
{
    // Both digits must lie inside the reply: index 2 needs at least four characters.
    if (index + 2 > length)
        return -1;
    bool ok = false;
    const qint64 v = programCommunication::hexNumber(QString::fromLatin1(reply + index, 2), &ok);
    return ok ? int(v) : -1;
}

void append(QStringList *messages, const char *word)
{
    // The message list is optional; a caller that passes null still gets the return code.
    if (messages)
        messages->append(QString::fromLatin1(word));
}
} // namespace

// ---- current protocol ------------------------------------------------------------------

plcPasswordSetup::plcPasswordSetup()
{
    toRest();
}

void plcPasswordSetup::toRest()
{
    // The ENQ frame becomes the held frame, so a send type without a frame of its own performs a
    // connection test after rest.
    getENQ(m_frame);
    m_kind = 0;
    m_password.clear();
}

void plcPasswordSetup::setTypePassword(int kind, const QString &password)
{
    // Call this before getSendData, which reads both values while building the frame. They stay in
    // place until a judged reply calls toRest.
    m_kind = kind;
    m_password = password;
}

QByteArray plcPasswordSetup::countAndPassword() const
{
    // The count is half the text length, as two characters of the text stand for one byte:
    // "31323334" becomes "0431323334". An odd last character is sent but not counted.
    return hexByte(m_password.size() / 2) + m_password.toLatin1();
}

int plcPasswordSetup::getSendData(char *buffer, int &length, int sendType)
{
    const QByteArray kind = hexByte(m_kind);
    switch (sendType) {
    case CHECK: buildFrame(m_frame, "@00" + kind + countAndPassword(), 7, 0, 0, KindCheck); break;
    case CHECKZEROLEN: buildFrame(m_frame, "@06", 7, 0, 0, KindCheckZeroLen); break;
    case LOGIN: {
        // Kinds with bit 3 log in with a sixteen-character zero field before the count.
        const QByteArray zeros = (m_kind & 0x08) ? QByteArray(16, '0') : QByteArray();
        // Field order is kind, optional zeros, count, password. Kind 8 with "3132" gives "@0008",
        // sixteen zeros, then "013132".
        buildFrame(m_frame, "@00" + kind + zeros + countAndPassword(), 7, 0, 0, KindLogin);
        break;
    }
    case CHANGE: buildFrame(m_frame, "@01" + countAndPassword(), 7, 0, 0, KindChange); break;
    case REMOVE: buildFrame(m_frame, "@02" + countAndPassword(), 7, 0, 0, KindRemove); break;
    case SHIELDSBR: buildFrame(m_frame, "@05", 7, 0, 0, KindShieldSbr); break;
    case SHIELDMAIN: buildFrame(m_frame, "@04", 21, 0, 0, KindShieldMain); break;
    case DEBLOCK: buildFrame(m_frame, "@03" + countAndPassword(), 7, 0, 0, KindDeblock); break;
    case TAKES_EFFECT: buildFrame(m_frame, "@07", 7, 0, 0, KindTakesEffect); break;
    case CHECKOLD: buildFrame(m_frame, "@010003", 6, 0, 0, KindCheckOld); break;
    case CLEAR:
        // Here the count stands before the "03" and the password after it, so countAndPassword
        // cannot be used.
        buildFrame(m_frame, "@07" + hexByte(m_password.size() / 2) + "03" + m_password.toLatin1(),
                   6, 0, 0, KindClear);
        break;
    default: // READWRITE has no frame of its own here: the frame held goes again
        break;
    }
    // The return value is the reply length the caller has to wait for, as stored by buildFrame or
    // getENQ.
    return handOut(m_frame, buffer, length);
}

int plcPasswordSetup::dealData(const char *reply, int length, QStringList *messages)
{
    if (messages)
        messages->clear();
    // Must come before reply[0] is read, because it also rejects a null or empty reply.
    if (!returnValueCheckSumming(reply, length))
        return READ_ERROR;
    // READ_OK leaves frame, kind and password untouched so the same request can go again. After
    // three resends the next NAK gives READ_ERROR.
    if (reply[0] == vl408::NAK)
        return nakMayRetry(3) ? READ_OK : READ_ERROR;
    m_retryCount = 0;

    const bool ack = ackAlone(reply, length);
    switch (m_frame.replyKind) {
    case RestingEnq:
        // Returns without toRest, so a kind and password set before the connection test are still
        // there for the operation that follows it.
        if (ack)
            return COMM_OK;
        append(messages, "PLC_ACK_ERROR");
        return READ_ERROR;
    case KindCheck: append(messages, ack ? "PLC_HAS_NO_PASSWORD" : "PLC_URV_VIIXXUMO"); break;
    case KindCheckZeroLen: {
        // The length stands in the two digits after STX and one further character. Digits "08"
        // give "PWD8", and "00" means no password.
        const int m = replyByte(reply, length, 2);
        if (m < 0) {
            // No length in the reply: saying "no password" would be a guess.
            SPDLOG_WARN("plcPasswordSetup: password length reply without a length");
            // Leaves before toRest, so the request and the password are kept.
            return READ_ERROR;
        }
        if (messages)
            messages->append(m == 0 ? QStringLiteral("PLC_HAS_NO_PASSWORD")
                                    : QStringLiteral("PWD%1").arg(m));
        break;
    }
    case KindLogin:
        append(messages, ack ? "PLC_LOGIN_PASSWORD_SUCCESS" : "PLC_URV_VIIXXUMO");
        break;
    case KindChange:
        append(messages, ack ? "PLC_CHANGE_PASSWORD_SUCCESS" : "PLC_CHANGE_PASSWORD_FAILED");
        break;
    case KindRemove:
        append(messages, ack ? "PLC_CLEAR_PASSWORD_SUCCESS" : "PLC_CLEAR_PASSWORD_FAILED");
        break;
    case KindShieldSbr: append(messages, ack ? "SHIELD_SUCCESS" : "SHIELD_SBR"); break;
    case KindShieldMain: {
        // Two bytes follow each other in the reply: digits "0A" and "03" give "SHIELD10/3". A
        // short or unreadable reply falls back to the plain word.
        const int first = replyByte(reply, length, 2);
        const int second = replyByte(reply, length, 4);
        if (length < 11 || first < 0 || second < 0)
            append(messages, "SHIELD_MAIN");
        else if (messages)
            messages->append(QStringLiteral("SHIELD%1/%2").arg(first).arg(second));
        break;
    }
    case KindDeblock:
        append(messages, ack ? "PLC_VERIFY_PASSWORD_SUCCESS" : "PLC_VERIFY_PASSWORD_FAILED");
        break;
    case KindTakesEffect:
        append(messages, ack ? "PLC_PASSWORD_TAKES_EFFECT" : "PLC_PASSWORD_TAKES_FAILED");
        break;
    case KindCheckOld:
        append(messages, "Old PLC");
        // The old frames are answered with data rather than an ACK, so an empty data field is what
        // tells the outcome here.
        append(messages, emptyData(reply, length) ? "PLC_HAS_NO_PASSWORD" : "PLC_URV_VIIXXUMO");
        break;
    case KindClear:
        append(messages, "Old PLC");
        append(messages,
               emptyData(reply, length) ? "CLEAR_PASSWORD_SUCCESS" : "CLEAR_PASSWORD_FAILED");
        break;
    default: break;
    }
    // Reached for success and refusal alike: COMM_OK says the exchange is finished, and the
    // message carries its result.
    toRest();
    return COMM_OK;
}

// ---- old protocol ----------------------------------------------------------------------

plcPasswordSetupOld::plcPasswordSetupOld()
{
    toRest();
}

void plcPasswordSetupOld::toRest()
{
    getENQ(m_frame);
    m_password.clear();
}

void plcPasswordSetupOld::setPasswordToWrite(const QString &password)
{
    m_password = password;
}

void plcPasswordSetupOld::buildPasswordFrame(char subCommand, int replyLen, int replyKind)
{
    // "03" stands between count and password. Sub-command '5' with "3132" gives "@0501033132".
    const QByteArray body = QByteArray("@0") + subCommand + hexByte(m_password.size() / 2) + "03" +
                            m_password.toLatin1();
    // The password is copied into the frame here, so a later setPasswordToWrite does not alter a
    // frame already built.
    buildFrame(m_frame, body, replyLen, 0, 0, replyKind);
}

int plcPasswordSetupOld::getSendData(char *buffer, int &length, int sendType)
{
    switch (sendType) {
    case plcPasswordSetup::CHECK: buildPasswordFrame('1', 6, KindCheck); break;
    case plcPasswordSetup::CHECKZEROLEN:
        buildFrame(m_frame, "@010003", 6, 0, 0, KindCheckZeroLen);
        break;
    case plcPasswordSetup::LOGIN: buildPasswordFrame('4', 1, KindLogin); break;
    case plcPasswordSetup::CHANGE: buildPasswordFrame('5', 6, KindChange); break;
    // Uses the shared builder, which stores reply length 6 and kind 22 itself.
    case plcPasswordSetup::READWRITE: getPasswordRW(m_frame, m_password); break;
    case plcPasswordSetup::REMOVE: buildPasswordFrame('7', 6, KindRemove); break;
    default: // nothing of its own: the frame held goes again
        break;
    }
    return handOut(m_frame, buffer, length);
}

int plcPasswordSetupOld::dealData(const char *reply, int length, QStringList *messages)
{
    if (messages)
        messages->clear();
    // Taken before any toRest, which would replace it with the ENQ kind.
    const int kind = m_frame.replyKind;
    // The empty reply of these controllers is STX, one character, ETX and the checksum:
    // one byte shorter than a reply carrying data, and as complete.
    const bool rightLength = length == m_frame.replyLen ||
                             (m_frame.replyLen == 6 && length == 5 && emptyData(reply, length));
    // For these three kinds a reply of the wrong length or checksum is itself a result: the
    // exchange ends with "PLC_VERIFY_FAIL" instead of waiting for more bytes.
    if (kind == KindCheck || kind == KindCheckZeroLen || kind == KindReadWrite) {
        if (!rightLength || !returnValueCheckSumming(reply, length)) {
            append(messages, "PLC_VERIFY_FAIL");
            toRest();
            return COMM_OK;
        }
    } else if (!rightLength) {
        // Other kinds treat a length mismatch as an unfinished reply and keep the frame, so the
        // caller can read on and call again.
        return CONTINUT_READ;
    }
    if (!returnValueCheckSumming(reply, length))
        return READ_ERROR;
    if (reply[0] == vl408::NAK)
        return nakMayRetry(3) ? READ_OK : READ_ERROR;
    m_retryCount = 0;

    const bool empty = emptyData(reply, length);
    switch (kind) {
    case RestingEnq:
        // As in the current protocol, a good connection test does not clear the stored password.
        if (ackAlone(reply, length))
            return COMM_OK;
        append(messages, "PLC_ACK_ERROR");
        return READ_ERROR;
    case KindCheck:
    case KindCheckZeroLen:
        append(messages, empty ? "PLC_HAS_NO_PASSWORD" : "PLC_URV_VIIXXUMO");
        break;
    case KindLogin:
        append(messages, ackAlone(reply, length) ? "PLC_CHANGE_PASSWORD_SUCCESS"
                                                 : "PLC_CHANGE_PASSWORD_FAILED");
        break;
    case KindChange:
        append(messages, empty ? "PLC_CHANGE_PASSWORD_SUCCESS" : "PLC_CHANGE_PASSWORD_FAILED");
        break;
    case KindReadWrite:
        append(messages, empty ? "PLC_VERIFY_PASSWORD_SUCCESS" : "PLC_VERIFY_PASSWORD_FAILED");
        break;
    case KindRemove:
        append(messages, empty ? "PLC_CLEAR_PASSWORD_SUCCESS" : "PLC_CLEAR_PASSWORD_FAILED");
        break;
    default: break;
    }
    toRest();
    return COMM_OK;
}

// ---- interface -------------------------------------------------------------------------

int plcPasswordSetup_sendTypeOf(int operation)
{
    // Each group is mapped by subtraction, so its operation numbers must stay consecutive and in
    // the order of SendType. The second group is shifted to begin at SHIELDSBR, 6, so the
    // operation after its first becomes 7.
    switch (operation) {
    case COMM_PASSWORD_CHECK:
    case COMM_PASSWORD_CHECKZEROLEN:
    case COMM_PASSWORD_LOGIN:
    case COMM_PASSWORD_CHANGE:
    case COMM_PASSWORD_READWRITE:
    case COMM_PASSWORD_REMOVE: return operation - COMM_PASSWORD_CHECK;
    case COMM_PASSWORD_SHIELDSBR:
    case COMM_PASSWORD_SHIELDMAIN:
    case COMM_PASSWORD_DEBLOCK:
    case COMM_PASSWORD_TAKES_EFFECT:
        return operation - COMM_PASSWORD_SHIELDSBR + plcPasswordSetup::SHIELDSBR;
    case COMM_PASSWORD_CHECKOLD: return plcPasswordSetup::CHECKOLD;
    case COMM_PASSWORD_CLEAR: return plcPasswordSetup::CLEAR;
    // Callers must test for -1, since getSendData would answer it by handing out the held frame.
    default: return -1;
    }
}

void plcPasswordSetup_setTypePassword(int kind, const QString &password)
{
    // Reaches the current protocol's object only; the old one has its own password and takes no
    // kind.
    currentProtocol.setTypePassword(kind, password);
}
int plcPasswordSetup_getSendData(char *buffer, int &length, int sendType)
{
    return currentProtocol.getSendData(buffer, length, sendType);
}
int plcPasswordSetup_dealRcvFrame(char *reply, int length, QStringList *messages)
{
    return currentProtocol.dealData(reply, length, messages);
}
void plcPasswordSetupOld_setPasswordToWrite(const QString &password)
{
    oldProtocol.setPasswordToWrite(password);
}
int plcPasswordSetupOld_getSendData(char *buffer, int &length, int sendType)
{
    return oldProtocol.getSendData(buffer, length, sendType);
}
int plcPasswordSetupOld_dealRcvFrame(char *reply, int length, QStringList *messages)
{
    return oldProtocol.dealData(reply, length, messages);
}
