#include "plcdiagnosis.h"

#include "programcommunication.h"
#include "replytext.h"

#include <cstring>

namespace plcdiagnosis {

namespace {
// The register lists written to the request area at 1400h: SD8060 to SD8071 and the port,
// module bus and EtherCAT error registers with SM8000 and SM8005 (RZ50 family); SD8060
// to SD8069 with their flags SM8060 to SM8069 and SM8000 (other models).
const char RequestRz50[] =
    "E1014002A11C1020078807A807C807E80808082808480868088808A808C808E805A828282AA8248839A8300600560";
const char RequestOther[] = "E1014002E0AC10B0078807A807C807E80808082808480868088808A803C603D603E603"
                            "F604060416042604360446045600060";
const char ResultRz50[] = "E00179043";
const char ResultOther[] = "E00179036";
constexpr int ValueBytesRz50 = 67;
constexpr int ValueBytesOther = 54;
} // namespace

bool isRZ50Model(const QString &model)
{
    return model == QLatin1String("RZ50") || model == QLatin1String("RZ52") ||
           model == QLatin1String("RZ60");
}

QByteArray requestFrame(bool rz50)
{
    return programCommunication::textFrame(rz50 ? RequestRz50 : RequestOther);
}
QByteArray resultFrame(bool rz50)
{
    return programCommunication::textFrame(rz50 ? ResultRz50 : ResultOther);
}
int resultReplyLength(bool rz50)
{
    return 2 * (rz50 ? ValueBytesRz50 : ValueBytesOther) + 4;
}

bool report(bool rz50, const char *reply, int length, QStringList &out)
{
    using vl408text::hexByte;
    using vl408text::hexDigit;
    const int dataChars = length - 4;
    if (dataChars < 2 * (rz50 ? ValueBytesRz50 : ValueBytesOther))
        return false;
    const auto word = [reply](int j) {
        return uint(hexByte(reply, 1 + 4 * j)) | (uint(hexByte(reply, 3 + 4 * j)) << 8);
    };
    // The low half of the last data byte holds the relays after the registers.
    const int lastDigit = hexDigit(reply[length - 4]);
    if (rz50) {
        for (int j = 0; j < 17; ++j)
            out.append(QString::number(word(j)));
        out.append(QString::number(lastDigit & 1));
        out.append(QString::number((lastDigit >> 1) & 1));
        return true;
    }
    const int flags = hexByte(reply, 1 + 2 * 52);
    for (int j = 0; j < 8; ++j)
        out.append((flags >> j) & 1 ? QString::number(word(j)) : QStringLiteral("0"));
    out.append(QString::number(word(8)));
    out.append(QString::number(word(9)));
    out.append(QString::number((lastDigit >> 2) & 1));
    out.append(QString::number((lastDigit >> 3) & 1));
    return true;
}

} // namespace plcdiagnosis

int plcDiagnosis::addrMerge()
{
    const bool rz50 = plcdiagnosis::isRZ50Model(m_model);
    m_request = plcdiagnosis::requestFrame(rz50);
    m_result = plcdiagnosis::resultFrame(rz50);
    m_resultReply = plcdiagnosis::resultReplyLength(rz50);
    m_requestSent = false;
    m_requestAwaited = false;
    m_retries = 0;
    return 1;
}

int plcDiagnosis::getSendFrame(char *buffer, int &length)
{
    const QByteArray &frame = m_requestSent ? m_result : m_request;
    if (frame.isEmpty()) {
        length = 0;
        return 0;
    }
    std::memcpy(buffer, frame.constData(), size_t(frame.size()));
    length = frame.size();
    m_requestAwaited = !m_requestSent;
    if (!m_requestSent) {
        m_requestSent = true;
        return 1;
    }
    return m_resultReply;
}

int plcDiagnosis::dealRcvFrame(const char *reply, int length, QStringList *messages)
{
    if (reply && length == 1 && reply[0] == vl408::ACK) {
        m_retries = 0;
        return READ_OK;
    }
    // A request that was not taken registered nothing: it goes again, or the result area
    // would be read with whatever an earlier read registered.
    if (m_requestAwaited)
        m_requestSent = false;
    QStringList values;
    if (!m_requestAwaited && reply && length > 5 && vl408text::isDataFrame(reply, length) &&
        plcdiagnosis::report(plcdiagnosis::isRZ50Model(m_model), reply, length, values)) {
        m_retries = 0;
        if (messages) {
            messages->append(values);
            messages->prepend(QStringLiteral("Fault Diagnosis"));
        }
        return READ_OK;
    }
    if (++m_retries < RetryLimit)
        return READ_OK;
    m_retries = 0;
    return READ_ERROR;
}

namespace {
plcDiagnosis g_diagnosis;
}

void plcDiagnosis_setPlcType(const QString &model)
{
    g_diagnosis.setPlcType(model);
}
int plcDiagnosis_addrMerge()
{
    return g_diagnosis.addrMerge();
}
int plcDiagnosis_getSendFrame(char *buffer, int &length)
{
    return g_diagnosis.getSendFrame(buffer, length);
}
int plcDiagnosis_dealRcvFrame(char *reply, int length, QStringList *messages)
{
    return g_diagnosis.dealRcvFrame(reply, length, messages);
}
