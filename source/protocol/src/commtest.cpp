/*
 * Runs the connection test as a chain of request and reply, one step per call of dealData, which
 * interprets the reply to the last frame and builds the next one in m_frame. The chain goes from
 * the enquiry over two identity reads and the run state to the parameter area; the first identity
 * read decides how the second is requested and decoded. A failed or finished test returns to the
 * enquiry but keeps the identity it found, which isOldPlc and the capacity query use later. The
 * free functions at the end work on one shared instance, so setPlcType has to come before the
 * exchange whose model it decides.
 */
#include "commtest.h"

#include "controllerversion.h"

#include <spdlog/spdlog.h>

#include <cstring>

namespace {

commtest test;

// The order is part of the protocol: the controller's type index, counted from 1, selects the
// entry, so 1 is RZ10 and 5 is RZ50.
const char *const TypeTable[] = {"RZ10", "RZ30", "RZ20", "RZ52", "RZ50",
                                 "RZ60", "QV35", "QV30", "QV20"};

QString typeOfIndex(int index)
{
    return index >= 1 && index <= 9 ? QString::fromLatin1(TypeTable[index - 1]) : QString();
}

// Characters first..last (inclusive, STX = 0) of a reply text, as far as they exist.
QString chars(const QByteArray &text, int first, int last)
{
    // Gives an empty text for a field that starts behind the end; a field that is only cut short
    // yields the characters present.
    if (first >= text.size())
        return {};
    return QString::fromLatin1(text.mid(first, last - first + 1));
}

QByteArray upToZero(const char *reply, int length)
{
    const void *zero = std::memchr(reply, 0, size_t(length));
    return QByteArray(reply, zero ? int(static_cast<const char *>(zero) - reply) : length);
}

// Only the first four digits count, so a longer field cannot exceed 16 bits.
int hexWord(const QString &text)
{
    return int(programCommunication::hexNumber(text.left(4)));
}

} // namespace

commtest::commtest()
{
    getENQ(m_frame);
}

// The model \"NONE\" makes the next test adopt whatever it detects. The mapping is replaced and
// the exchange restarted even when the model is unchanged.
void commtest::setPlcType(const QString &model, const QMap<QString, QString> &mapping)
{
    if (m_plcType != model)
        m_plcType = model;
    m_typeMapping = mapping;
    initSendData();
}

// Resets only the exchange. Version, original type and decoded parameters survive, so they can
// still be queried after the test has ended.
void commtest::initSendData()
{
    std::memset(m_frame.buf, 0, sizeof m_frame.buf);
    m_frame.frameLen = 0;
    m_step = 1;
    getENQ(m_frame);
}

int commtest::getSendData(char *buffer, int &length) const
{
    return handOut(m_frame, buffer, length);
}

int commtest::dealData(const char *reply, int length, QStringList *lines)
{
    if (!returnValueCheckSumming(reply, length)) {
        initSendData();
        return READ_ERROR;
    }
    // While a retry is allowed the refused frame stays in m_frame and the step does not move, so
    // READ_OK sends the same request again.
    if (reply[0] == vl408::NAK) {
        if (nakMayRetry())
            return READ_OK;
        // Restart at the enquiry like every other failed end, so that a test selected
        // again without a model broadcast does not resend the refused frame for ever.
        initSendData();
        return READ_ERROR;
    }
    if (m_retryCount > 0)
        m_retryCount = 0;
    // A data reply shorter than the frame asks for carries a cut identity or cut
    // parameters: refuse it instead of reading the fields that are missing.
    if (m_step >= 2 && m_step <= 5 && length < m_frame.replyLen) {
        SPDLOG_WARN("commtest: reply of {} bytes where {} were expected", length, m_frame.replyLen);
        initSendData();
        return READ_ERROR;
    }
    // Has to run before the switch, while m_frame still describes the request that this reply
    // answers.
    dealRcvData(reply, length);

    switch (m_step) {
    case 1:
        getModelAndVersion(m_frame);
        m_step = 2;
        return READ_OK;
    // The generation must be known before the second identity request is built, because it selects
    // the request body and later the position of the point count.
    case 2:
        checkOldPLCVersion(reply, length);
        getModelAndVersionNew(m_frame);
        m_step = 3;
        return READ_OK;
    case 3:
        if (!check_VERSION(reply, length, lines)) {
            initSendData();
            return PLC_NOT_MATCH;
        }
        getPLCRunOrStop(m_frame);
        m_configCode.clear();
        m_step = 4;
        return READ_OK;
    // A result of 0 means the last chunk has just been requested. Its reply therefore arrives in
    // step 5, and the chunk counters are already cleared for the next test.
    case 4:
        if (getReadCodeAttribute(m_frame) == 0) {
            m_step = 5;
            m_chunkAddress = 0;
            m_chunkOffset = 0;
            m_chunkIndex = 0;
        }
        return READ_OK;
    case 5: {
        const bool decoded = configCode2ConfigValue();
        initSendData();
        if (!decoded) {
            SPDLOG_WARN("commtest: parameter area incomplete ({} words)", m_configCode.size());
            return READ_ERROR;
        }
        return COMM_OK;
    }
    default: return READ_OK;
    }
}

void commtest::getModelAndVersionNew(FRAME_FUN &frame)
{
    const QByteArray body = m_generation == QLatin1String("RZ50") ? "E00800206" : "E0080DC06";
    buildFrame(frame, body, 16, 1, 4, 2);
}

// The word arrives low byte first, so the digit pairs are swapped: \"765E\" becomes 5E76h, whose
// high byte 5Eh selects \"2N\". Every high byte other than 5Dh, 5Eh and 5Fh counts as \"RZ50\".
bool commtest::checkOldPLCVersion(const char *reply, int length)
{
    const QByteArray text = upToZero(reply, length);
    const int word = hexWord(chars(text, 3, 4) + chars(text, 1, 2));
    const int high = word >> 8;
    if (high == 0x5D || high == 0x5E)
        m_generation = QStringLiteral("2N");
    else if (high == 0x5F)
        m_generation = QStringLiteral("3U");
    else
        m_generation = QStringLiteral("RZ50");
    return true;
}

// Splits the version word into type index and firmware, then compares the detected model with the
// project's. The digits \"BA13\" swap to 13BAh = 5050, and 5050 / 1000 gives index 5, RZ50. False
// makes dealData end the test with PLC_NOT_MATCH.
bool commtest::check_VERSION(const char *reply, int length, QStringList *lines)
{
    const QByteArray text = upToZero(reply, length);
    const QString wordText = chars(text, 3, 4) + chars(text, 1, 2);
    const int value = hexWord(wordText);
    int index = value / 1000;
    m_version = tv::FirmwareVersion::fromCode(value).toString();
    m_plcVersion = m_version;

    SPDLOG_INFO("PLC_TYPE index: {0} ", index);
    // A controller of no known type is not the one tested before it: the QV rules, the
    // password protocol and the program would go by that other controller.
    m_oriPlcType = index >= 1 && index <= 9 ? typeOfIndex(index) : QString();
    SPDLOG_INFO("ori_plcType: {0} ", m_oriPlcType.toStdString());

    // An environment variable named after the index can redirect it to another table entry.
    // m_oriPlcType is already set and keeps the type the controller reported; only the detected
    // model changes. Text that is not a number maps to 0, which is no table entry.
    const QByteArray redirect = qgetenv(
        QStringLiteral("plc.underlying.mapping.plcType.%1").arg(index).toLatin1().constData());
    if (!redirect.isEmpty()) {
        bool ok = false;
        int mapped = QString::fromLatin1(redirect).toInt(&ok);
        if (!ok)
            mapped = 0;
        SPDLOG_INFO("mapping: {0} to {1}", index, mapped);
        index = mapped;
    }

    QString detected;
    if (index >= 1 && index <= 9)
        detected = typeOfIndex(index);
    else if (m_generation == QLatin1String("3U") && wordText == QLatin1String("0000"))
        detected = QStringLiteral("RZ30");

    if (detected == QLatin1String("RZ10")) {
        const int subModel = hexWord(chars(text, 11, 12) + chars(text, 9, 10));
        if (subModel == 16)
            detected = QStringLiteral("RZ15");
        else if (subModel == 1)
            detected = QStringLiteral("RZ12");
    }

    // The count is the sum of the two bytes, so their order does not matter and no swap is needed:
    // 0810h gives 8 + 16 = 24 points.
    const int pointWord = m_generation == QLatin1String("RZ50") ? hexWord(chars(text, 9, 12))
                                                                : hexWord(chars(text, 5, 8));
    const QString points = QString::number((pointWord & 0xFF) + ((pointWord >> 8) & 0xFF));

    // A QV35 is matched as the RZ model its point count stands for; with any other count it stays
    // QV35. This follows the sub-model test, so an RZ10 derived here is not turned into an RZ12 or
    // RZ15.
    if (detected == QLatin1String("QV35")) {
        if (points == QLatin1String("16"))
            detected = QStringLiteral("RZ30");
        else if (points == QLatin1String("32") || points == QLatin1String("60"))
            detected = QStringLiteral("RZ10");
    }
    if (detected == QLatin1String("QV30") || detected == QLatin1String("QV20"))
        detected = QStringLiteral("RZ30");

    SPDLOG_INFO("plcType: {0} {1} ", detected.toStdString(), points.toStdString());
    m_oriplcInfo = m_oriPlcType + QLatin1Char('-') + points;

    const auto report = [&] {
        if (lines)
            *lines << QStringLiteral("PLC Version") << m_plcType << m_version << m_oriPlcType
                   << points;
    };
    // The model is adopted before the report, so the lines already name it. The PLCUID check is
    // skipped, as there is no project model to hold it against.
    if (m_plcType == QLatin1String("NONE")) {
        m_plcType = detected;
        report();
        return true;
    }
    // Reported before the comparison, so the caller also learns the identity of a controller that
    // does not match.
    report();
    if (detected != m_plcType)
        return false;

    const auto uidIt = m_typeMapping.constFind(QStringLiteral("PLCUID"));
    if (uidIt == m_typeMapping.constEnd())
        return true;
    const QString uid = uidIt.value();
    SPDLOG_INFO("PLCUID: {0} ", uid.toStdString());
    // A QV20 project also accepts a controller that identifies itself as QV35-16. The other QV
    // projects need the reported type and points, such as \"QV35-16\", within their own PLCUID.
    if (isQVSeries_20(uid)) {
        SPDLOG_INFO("test QV20: {0} ", m_oriplcInfo.toStdString());
        return m_oriplcInfo.contains(QLatin1String("QV35-16")) || uid.contains(m_oriplcInfo);
    }
    if (isQVSeries_35_16(uid)) {
        SPDLOG_INFO("test QV35-16: {0} ", m_oriplcInfo.toStdString());
        return uid.contains(m_oriplcInfo);
    }
    if (isQVSeries_35(uid)) {
        SPDLOG_INFO("test QV35: {0} ", m_oriplcInfo.toStdString());
        return uid.contains(m_oriplcInfo);
    }
    if (isQVSeries_30(uid)) {
        SPDLOG_INFO("test QV30: {0} ", m_oriplcInfo.toStdString());
        return uid.contains(m_oriplcInfo);
    }
    SPDLOG_INFO("test : {0} ", m_oriPlcType.toStdString());
    // An RZ12 or RZ15 reports the RZ10's type index and tells itself apart by its
    // sub-model: a project of that model is its own, not one of the RZ10's.
    return uid.contains(m_oriPlcType) || uid.endsWith(QLatin1Char('/') + detected);
}

bool commtest::isOldPlc() const
{
    return !tv::ControllerModel::fromText(m_oriPlcType).isQV() &&
           tv::ControllerModel(m_plcType, tv::FirmwareVersion::fromText(m_version))
               .hasOldFirmware();
}

// Entry 0 is the total capacity and entry 11 the number of annotation blocks, hence the minimum of
// 12 values. Each block takes 500 steps and holds 50 annotations: 16000 with 2 blocks leaves 15000
// steps and 100 annotations. Without a complete parameter area both results are 0.
void commtest::getCapacityParameter(int &programSteps, int &annotationCount) const
{
    if (m_configValue.size() < 12) {
        programSteps = 0;
        annotationCount = 0;
        return;
    }
    const int capacity = m_configValue.at(0).toInt();
    const int blocks = m_configValue.at(11).toInt();
    programSteps = capacity - 500 * blocks;
    annotationCount = 50 * blocks;
}

void commtest_setPlcType(QString model, QMap<QString, QString> mapping)
{
    test.setPlcType(model, mapping);
}
int commtest_getSendFrame(char *buffer, int &length)
{
    return test.getSendData(buffer, length);
}
int commtest_dealRcvFrame(char *reply, int length, QStringList *lines)
{
    return test.dealData(reply, length, lines);
}
bool commtest_isOldPlc()
{
    return test.isOldPlc();
}
bool isPLCRun()
{
    return test.m_plcRunning;
}
void getCapacityParameter(int &programSteps, int &annotationCount)
{
    test.getCapacityParameter(programSteps, annotationCount);
}
