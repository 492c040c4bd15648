/*
 * Builds the two frames of a fault diagnosis read and turns the result reply into lines of text. A
 * layout chosen from model and firmware decides the frames, the expected reply length and the
 * parsing, so one reading has to keep the same layout throughout. The plcDiagnosis object holds
 * that layout with the send state: addrMerge prepares both frames, then getSendFrame and
 * dealRcvFrame alternate, first on the request, afterwards on the result read. The plain functions
 * at the end pass their calls to one global instance.
 */
#include "plcdiagnosis.h"

#include "programcommunication.h"
#include "replytext.h"
#include "vl408/vl408devicemap.h"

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

// The RZ50 family's list by device: 17 registers, then SM8000 and SM8005.
const int Rz50Registers[] = {8060, 8061, 8062, 8063, 8064, 8065, 8066, 8067, 8068,
                             8069, 8070, 8071, 8301, 8321, 8341, 8420, 8461};
const int Rz50Relays[] = {8000, 8005};
constexpr int Rz60Entries = 17 + 2;
constexpr int Rz60Bytes = 4 * Rz60Entries; // four bytes per entry in the 32-bit areas

// The order of the entries is the order in which report() reads them back: 17 registers first, the
// relays as entries 17 and 18.
QByteArray rz60Request()
{
    using vl408map::RZ60;
    QByteArray entries;
    // Appends an address as eight hex digits, low byte first: 00012345h goes out as 45 23 01 00.
    const auto slot = [&entries](quint32 a) {
        for (int i = 0; i < 4; ++i)
            entries += vl408text::hex2(int((a >> (8 * i)) & 0xFF));
    };
    for (const int n : Rz50Registers)
        slot(vl408map::wordAddress(RZ60, QStringLiteral("SD"), n, n));
    for (const int n : Rz50Relays)
        slot(vl408map::bitAddress(RZ60, QStringLiteral("SM"), n, n));
    return "d" + vl408text::hex8(vl408map::RequestArea32) + vl408text::hex4(Rz60Bytes) + entries;
}

// An RZ60 reply names the end of the area it answers.
bool echoes(const char *reply, int length, quint32 end)
{
    if (length < 12 || !vl408text::isDataFrame(reply, length))
        return false;
    // A failed conversion returns 0, so ok is tested as well; it is read after toUInt has set it.
    bool ok = false;
    return QByteArray(reply + 1, 8).toUInt(&ok, 16) == end && ok;
}
} // namespace

Layout layoutOf(const QString &model, const QString &firmware)
{
    if (!isRZ50Model(model))
        return Layout::Other;
    // The firmware matters here: a model of this family gets the 32-bit layout when familyOf
    // places it in RZ60, otherwise the 16-bit one.
    return vl408map::familyOf(model, firmware) == vl408map::RZ60 ? Layout::Rz60 : Layout::Rz50;
}

bool isRZ50Model(const QString &model)
{
    return model == QLatin1String("RZ50") || model == QLatin1String("RZ52") ||
           model == QLatin1String("RZ60");
}

QByteArray requestFrame(Layout layout)
{
    if (layout == Layout::Rz60)
        return programCommunication::textFrame(rz60Request());
    return programCommunication::textFrame(layout == Layout::Rz50 ? RequestRz50 : RequestOther);
}
QByteArray resultFrame(Layout layout)
{
    if (layout == Layout::Rz60)
        return programCommunication::textFrame("u" + vl408text::hex8(vl408map::ResultArea32) +
                                               vl408text::hex4(Rz60Bytes));
    return programCommunication::textFrame(layout == Layout::Rz50 ? ResultRz50 : ResultOther);
}
int resultReplyLength(Layout layout)
{
    // Start character, eight address digits, two digits per byte and three closing characters: 1 +
    // 8 + 152 + 3 = 164.
    if (layout == Layout::Rz60)
        return 1 + 8 + 2 * Rz60Bytes + 3;
    // Two digits per byte plus four framing characters: 138 for 67 bytes, 112 for 54.
    return 2 * (layout == Layout::Rz50 ? ValueBytesRz50 : ValueBytesOther) + 4;
}

bool acknowledgesRequest(Layout layout, const char *reply, int length)
{
    if (layout == Layout::Rz60)
        return echoes(reply, length, vl408map::RequestArea32 + Rz60Bytes);
    return length == 1 && reply[0] == vl408::ACK;
}

bool report(Layout layout, const char *reply, int length, QStringList &out)
{
    using vl408text::hexByte;
    using vl408text::hexDigit;
    if (layout == Layout::Rz60) {
        // Testing the exact length first keeps every entry inside the reply: entry 18 ends at
        // character 160 of 164. On failure nothing has been added to out.
        if (length != resultReplyLength(layout) ||
            !echoes(reply, length, vl408map::ResultArea32 + Rz60Bytes))
            return false;
        // Entry j: four bytes from character 9 + 8j, the value in its low bytes.
        const auto entry = [reply](int j) {
            return uint(hexByte(reply, 9 + 8 * j)) | (uint(hexByte(reply, 11 + 8 * j)) << 8);
        };
        for (int j = 0; j < 17; ++j)
            out.append(QString::number(entry(j)));
        out.append(QString::number(entry(17) & 1));
        out.append(QString::number(entry(18) & 1));
        return true;
    }
    const bool rz50 = layout == Layout::Rz50;
    const int dataChars = length - 4;
    // A longer reply passes this test; the relay digit below is then still taken from the reply's
    // end, the words from its start.
    if (dataChars < 2 * (rz50 ? ValueBytesRz50 : ValueBytesOther))
        return false;
    const auto word = [reply](int j) {
        // Low byte first: the digits 34 12 give 1234h, reported as 4660.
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
    // Byte 52 holds one flag for each of the first eight registers. A register whose flag is off
    // is reported as 0 whatever it contains: with flags 05h only words 0 and 2 show their values.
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
    // The layout is fixed here for the whole reading, so the model and the firmware version must
    // be set before this call.
    m_layout = plcdiagnosis::layoutOf(m_model, programCommunication::m_plcVersion);
    m_request = plcdiagnosis::requestFrame(m_layout);
    m_result = plcdiagnosis::resultFrame(m_layout);
    m_resultReply = plcdiagnosis::resultReplyLength(m_layout);
    m_requestSent = false;
    m_requestAwaited = false;
    m_retries = 0;
    return 1;
}

int plcDiagnosis::getSendFrame(char *buffer, int &length)
{
    const QByteArray &frame = m_requestSent ? m_result : m_request;
    // Before the first addrMerge both frames are empty and nothing is sent.
    if (frame.isEmpty()) {
        length = 0;
        return 0;
    }
    std::memcpy(buffer, frame.constData(), size_t(frame.size()));
    length = frame.size();
    // Taken before m_requestSent changes, so that dealRcvFrame knows which of the two frames the
    // reply belongs to.
    m_requestAwaited = !m_requestSent;
    if (!m_requestSent) {
        m_requestSent = true;
        return 1;
    }
    return m_resultReply;
}

int plcDiagnosis::dealRcvFrame(const char *reply, int length, QStringList *messages)
{
    if (reply && m_requestAwaited && plcdiagnosis::acknowledgesRequest(m_layout, reply, length)) {
        m_retries = 0;
        return READ_OK;
    }
    // The 16-bit families answer writes with ACK alone: taken as before.
    if (reply && length == 1 && reply[0] == vl408::ACK && m_layout != plcdiagnosis::Layout::Rz60) {
        m_retries = 0;
        return READ_OK;
    }
    // A request that was not taken registered nothing: it goes again, or the result area
    // would be read with whatever an earlier read registered.
    if (m_requestAwaited)
        m_requestSent = false;
    QStringList values;
    // While the request is awaited a data frame is not parsed as a result; it counts as a failed
    // try.
    if (!m_requestAwaited && reply && length > 5 && vl408text::isDataFrame(reply, length) &&
        plcdiagnosis::report(m_layout, reply, length, values)) {
        m_retries = 0;
        if (messages) {
            messages->append(values);
            messages->prepend(QStringLiteral("Fault Diagnosis"));
        }
        return READ_OK;
    }
    // The first two failures in a row return READ_OK, so the exchange goes on and the frame is
    // sent again; the third ends it with READ_ERROR. A good reply resets the count.
    if (++m_retries < RetryLimit)
        return READ_OK;
    m_retries = 0;
    return READ_ERROR;
}

namespace {
// Keeps the send state between the calls below, so they serve one reading at a time.
plcDiagnosis g_diagnosis;
}

void plcDiagnosis_setPlcType(const QString &model)
{
    // Stores the model only; the frames change with the next addrMerge.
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
