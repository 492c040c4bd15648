#include "setplcip.h"

#include <spdlog/spdlog.h>

#include <cstring>

namespace {
setPLCIP ipOperation;
// Longer than any information reply; a reply still without its end by then is refused.
constexpr int MaxInformationReply = 64;
informationReading infoOperation;

// One dotted address as four bytes in upper-case hexadecimal; false unless it is exactly
// four decimal numbers 0 to 255.
bool addressBytes(const QString &address, QByteArray &out)
{
    const QStringList parts = address.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return false;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        const int value = part.toInt();
        if (value > 255)
            return false;
        out += QByteArray::number(value, 16).toUpper().rightJustified(2, '0');
    }
    return true;
}

// Four bytes written as eight hexadecimal characters, as a dotted decimal address.
bool dottedAddress(const QByteArray &hex, QString &out)
{
    QStringList parts;
    for (int i = 0; i < 8; i += 2) {
        bool ok = false;
        const qint64 value =
            programCommunication::hexNumber(QString::fromLatin1(hex.mid(i, 2)), &ok);
        if (!ok || hex.mid(i, 2).size() != 2)
            return false;
        parts.append(QString::number(value));
    }
    out = parts.join(QLatin1Char('.'));
    return true;
}
} // namespace

void setPLCIP::readIPInfo(const QString &selector)
{
    m_reading = true;
    m_refused = false;
    m_retryCount = 0;
    if (m_model == QLatin1String("RZ60")) {
        const QByteArray body = selector == QLatin1String("1") ? "u60101000000C" : "u60141000000C";
        programCommunication::buildFrame(m_frame, body, 36, 0, 0, 0);
    } else {
        programCommunication::buildFrame(m_frame, "C02", 31, 0, 0, 0);
    }
}

void setPLCIP::setIPInfo(const QStringList &settings)
{
    if (settings.size() < 3)
        return;
    m_reading = false;
    // Every write has its three tries. A count left by a read the link abandoned between
    // retries would end the write at its first bad reply and call the controller
    // unreachable though it was never asked again; sending the same settings once more is
    // harmless.
    m_retryCount = 0;
    QByteArray body("F00");
    for (int i = 0; i < 3; ++i) {
        if (!addressBytes(settings.at(i), body)) {
            // Nothing of these settings may reach the controller; the enquiry frame lets
            // the exchange end with an error at its harmless reply.
            SPDLOG_WARN("setPLCIP: IP settings refused, entry {} is not a dotted address", i + 1);
            m_refused = true;
            m_frame.buf[0] = vl408::ENQ;
            m_frame.frameLen = 1;
            m_frame.replyLen = 1;
            return;
        }
    }
    m_refused = false;
    programCommunication::buildFrame(m_frame, body, 1, 0, 0, 0);
}

int setPLCIP::getSendFrame(char *buffer, int &length) const
{
    return programCommunication::handOut(m_frame, buffer, length);
}

int setPLCIP::badReply()
{
    if (++m_retryCount < RetryLimit)
        return READ_OK;
    m_retryCount = 0;
    return READ_ERROR;
}

int setPLCIP::dealRcvFrame(const char *reply, int length, QStringList *messages)
{
    if (!reply || length < 1)
        return badReply();
    if (m_refused) {
        m_retryCount = 0;
        return READ_ERROR;
    }
    if (!m_reading) {
        if (length == 1 && reply[0] == vl408::ACK) {
            m_retryCount = 0;
            return COMM_OK;
        }
        return badReply();
    }
    const bool rz60 = m_model == QLatin1String("RZ60");
    const int expected = rz60 ? 36 : 31;
    const int first = rz60 ? 9 : 4;
    if (length != expected || reply[0] != vl408::STX || reply[length - 3] != vl408::ETX)
        return badReply();
    const QByteArray data(reply + first, 24);
    QString ip, mask, gateway;
    if (!dottedAddress(data.mid(0, 8), ip) || !dottedAddress(data.mid(8, 8), mask) ||
        !dottedAddress(data.mid(16, 8), gateway))
        return badReply();
    if (messages)
        *messages << QStringLiteral("Read IP Info") << ip << mask << gateway;
    m_retryCount = 0;
    return COMM_OK;
}

int informationReading::getSendFrame(char *buffer, int &length)
{
    buildFrame(m_frame, "V0000", 1, 0, 0, 0);
    handOut(m_frame, buffer, length);
    return 1;
}

int informationReading::dealRcvFrame(const char *reply, int length)
{
    // A damaged or cut reply is an error: keeping the previous entries would show the
    // board information of an earlier read as if it were current.
    // The link hands over what one read brought (the expected length is a single byte),
    // so a reply still on its way is read on rather than judged.
    if (reply && length > 0 && length < MaxInformationReply && reply[0] == vl408::STX) {
        const char *etx = static_cast<const char *>(std::memchr(reply, vl408::ETX, size_t(length)));
        if (!etx || int(etx - reply) + 2 >= length)
            return CONTINUT_READ;
    }
    if (!returnValueCheckSumming(reply, length))
        return READ_ERROR;
    if (reply[0] == vl408::NAK)
        return nakMayRetry() ? READ_OK : READ_ERROR;
    m_retryCount = 0;
    const void *zero = std::memchr(reply, 0, size_t(length));
    const QString text =
        QString::fromLatin1(reply, zero ? int(static_cast<const char *>(zero) - reply) : length);
    if (text.size() < 13)
        return READ_ERROR;
    QStringList entries;
    for (int start : {5, 9}) {
        const QString group = text.mid(start, 4);
        bool ok = false;
        hexNumber(group, &ok);
        if (!ok)
            return READ_ERROR;
        entries.append(group.mid(2, 2) + group.mid(0, 2));
    }
    m_information = entries;
    return COMM_OK;
}

void setPLCIP_readIPInfo(QString selector)
{
    ipOperation.readIPInfo(selector);
}
void setPLCIP_setIPInfo(QStringList settings)
{
    ipOperation.setIPInfo(settings);
}
int setPLCIP_getSendFrame(char *buffer, int &length)
{
    return ipOperation.getSendFrame(buffer, length);
}
int setPLCIP_dealRcvFrame(char *reply, int length, QStringList *messages)
{
    return ipOperation.dealRcvFrame(reply, length, messages);
}
void setPLCIP_setPLCType(QString model)
{
    ipOperation.setPLCType(model);
}
int infoRead_getSendFrame(char *buffer, int &length)
{
    return infoOperation.getSendFrame(buffer, length);
}
int infoRead_dealRcvFrame(char *reply, int length)
{
    return infoOperation.dealRcvFrame(reply, length);
}
void infoRead(QStringList &list)
{
    infoOperation.infoRead(list);
}
