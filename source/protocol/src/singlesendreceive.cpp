/*
 * Holds two independent exchanges with the controller. In the first, setActionType picks a
 * request, getSendFrame builds it and dealRcvFrame turns the reply into a result or a retry. In
 * the second the other side speaks first: Recover listens for an announcement, answers it and
 * judges the confirmation. Its phase is kept in m_frame.replyKind, so frame and phase must change
 * together.
 */
#include "singlesendreceive.h"

#include <spdlog/spdlog.h>

#include <cstring>

namespace {
singleSendReceive singleExchange;
Recover recoverOperation;

constexpr int ListeningKind = 24;
constexpr int AnsweredKind = 25;
// The module dialog shows this many modules; more are reported in the log.
constexpr int ModuleRecordLimit = 58;
} // namespace

// ---- single exchanges ------------------------------------------------------------------

void singleSendReceive::setActionType(const QString &action)
{
    m_action = action;
    m_retryCount = 0;
}

// The frame is rebuilt from m_action at each call, so a retry needs no saved frame. An action
// other than the two known ones yields length 0 and nothing to send.
int singleSendReceive::getSendFrame(char *buffer, int &length, bool &lengthUnknown)
{
    lengthUnknown = true;
    if (m_action == QLatin1String("MODULE")) {
        buildFrame(m_frame, "8", 400, 0, 0, 0);
    } else if (m_action == QLatin1String("WARM_START")) {
        buildFrame(m_frame, "!04", 0, 0, 0, 0);
    } else {
        length = 0;
        return 0;
    }
    return handOut(m_frame, buffer, length);
}

int singleSendReceive::dealRcvFrame(const char *reply, int length, QStringList *messages)
{
    const bool warmStart = m_action != QLatin1String("MODULE");
    if (!returnValueCheckSumming(reply, length)) {
        // A restarting controller may not answer at all.
        if (warmStart && length == 0)
            return COMM_OK;
        return READ_ERROR;
    }
    // reply[0] may be read only because the check above has passed.
    if (reply[0] == vl408::NAK)
        return nakMayRetry(3) ? READ_OK : READ_ERROR;
    m_retryCount = 0;
    if (warmStart)
        return COMM_OK;

    QStringList lines{QStringLiteral("Module offline data")};
    if (length >= 6) {
        // Records are four characters each, starting after the first character. A reply of 14
        // gives (14 - 6) / 4 + 1 = 3 records, at offsets 1, 5 and 9. A zero byte cuts its record
        // short.
        const int groups = (length - 6) / 4 + 1;
        for (int g = 0; g < groups; ++g) {
            const int start = 1 + 4 * g;
            const int size = qMin(4, length - start);
            const char *group = reply + start;
            const void *zero = std::memchr(group, 0, size_t(size));
            const int used = zero ? int(static_cast<const char *>(zero) - group) : size;
            lines.append(QString::fromLatin1(group, used));
        }
        // The limit affects only the log; lines still receives every record.
        if (groups > ModuleRecordLimit)
            SPDLOG_WARN("singleSendReceive: {} module records, {} are shown", groups,
                        ModuleRecordLimit);
    }
    if (messages)
        *messages = lines;
    return COMM_OK;
}

// ---- forced clearance ------------------------------------------------------------------

const QByteArray Recover::Announcement("tv?recover\r\n");
const QByteArray Recover::Answer("tv!recover\r\n");
const QByteArray Recover::Confirmation("tv:success\r\n");

// Must not use Announcement, Answer or Confirmation: recoverOperation is defined above them, so
// this constructor runs before they exist.
Recover::Recover()
{
    listen();
}

void Recover::listen()
{
    std::memset(m_frame.buf, 0, 512);
    m_frame.frameLen = 0;
    m_frame.replyLen = 20;
    m_frame.dataStart = 0;
    m_frame.dataLen = 0;
    m_frame.replyKind = ListeningKind;
}

// Starting over through listen drops a handshake that was left half done. The result is the same
// expected length, 20, that listen stores.
int Recover::getInitSendData(char *, int &length)
{
    listen();
    length = 0;
    return 20;
}

int Recover::getSendData(char *buffer, int &length) const
{
    return handOut(m_frame, buffer, length);
}

// The comparison covers the whole reply, so a partial or longer text does not match. Only the
// announcement returns READ_OK, with the answer ready to be sent. Anything else while listening
// ends with COMM_OK and an empty message list, which tells the caller that no clearance took
// place.
int Recover::dealRcvFrame(const char *reply, int length, QStringList *messages)
{
    if (messages)
        messages->clear();
    const QByteArray received = reply && length > 0 ? QByteArray(reply, length) : QByteArray();
    if (m_frame.replyKind == ListeningKind && received == Announcement) {
        std::memcpy(m_frame.buf, Answer.constData(), size_t(Answer.size()));
        m_frame.frameLen = Answer.size();
        m_frame.replyLen = Confirmation.size();
        m_frame.replyKind = AnsweredKind;
        return READ_OK;
    }
    if (m_frame.replyKind == AnsweredKind && messages)
        messages->append(received == Confirmation ? QStringLiteral("RECOVER_OK")
                                                  : QStringLiteral("RECOVER_FAIL"));
    // Reached after success and failure alike, so the next announcement is met in the listening
    // phase.
    listen();
    return COMM_OK;
}

// ---- interface -------------------------------------------------------------------------

void singleSendReceive_setActionType(const QString &action)
{
    singleExchange.setActionType(action);
}
int singleSendReceive_getSendFrame(char *buffer, int &length, bool &lengthUnknown)
{
    return singleExchange.getSendFrame(buffer, length, lengthUnknown);
}
int singleSendReceive_dealRcvFrame(char *reply, int length, QStringList *messages)
{
    return singleExchange.dealRcvFrame(reply, length, messages);
}
int recover_getInitSendData(char *buffer, int &length)
{
    return recoverOperation.getInitSendData(buffer, length);
}
int recover_getSendData(char *buffer, int &length)
{
    return recoverOperation.getSendData(buffer, length);
}
int recover_dealRcvFrame(char *reply, int length, QStringList *messages)
{
    return recoverOperation.dealRcvFrame(reply, length, messages);
}
