#include "setplcclock.h"

#include <QCoreApplication>

#include <spdlog/spdlog.h>

namespace {
setPLCClock clockOperation;

constexpr int ClockFields = 7;
// The step that releases the preset after a failed clock set.
constexpr int ReleaseAfterFailure = 11;

// Progress texts are shown by the dialogs in the user's language.
QString translated(const char *text)
{
    return QCoreApplication::translate("setPLCClock", text);
}

// A clock field is a 16-bit value written in one to four hexadecimal digits.
bool validClockField(const QString &field)
{
    bool ok = false;
    programCommunication::hexNumber(field, &ok);
    return ok && field.size() <= 4;
}

struct ClearFrame
{
    int flag;
    char digit;
};
// Storage areas in the order their clear frames are sent.
const ClearFrame ClearOrder[] = {
    {setPLCClock::FlagWord, '3'},    {setPLCClock::FlagByte, '2'}, {setPLCClock::FlagModule, '1'},
    {setPLCClock::FlagNet, '6'},     {setPLCClock::FlagCom, '8'},  {setPLCClock::FlagRs2, '9'},
    {setPLCClock::FlagProgram, '0'},
};
} // namespace

setPLCClock::setPLCClock() = default;

void setPLCClock::initArray(const QString &request)
{
    init();
    m_clockData.clear();
    m_flags = 0;
    m_requestValid = true;
    if (request.startsWith(QLatin1String("STORAGE:"))) {
        const QString rest = request.mid(8);
        const struct
        {
            const char *keyword;
            int flag;
        } keywords[] = {
            {"PROGRAM", FlagProgram}, {"BYTE", FlagByte}, {"WORD", FlagWord},
            {"MODULE", FlagModule},   {"NET", FlagNet},   {"COM", FlagCom},
            {"RS2", FlagRs2},
        };
        for (const auto &k : keywords)
            if (rest.contains(QLatin1String(k.keyword)))
                m_flags |= k.flag;
        if (rest.contains(QLatin1String("PLCALL")))
            m_flags = FlagAll;
    } else if (request.startsWith(QLatin1String("CLOCK:"))) {
        m_flags = FlagClock;
        const QStringList fields = request.mid(6).split(QLatin1Char('-'));
        // The clock write always carries 14 bytes: exactly seven 16-bit fields.
        m_requestValid = fields.size() == ClockFields;
        for (const QString &field : fields) {
            if (!validClockField(field))
                m_requestValid = false;
            QString padded;
            complementString(field, 4, padded);
            m_clockData += (padded.mid(2, 2) + padded.mid(0, 2)).toUpper();
        }
        if (!m_requestValid)
            SPDLOG_WARN("setPLCClock: clock request with malformed fields refused");
    }
    // A request that names no area (nor a clock) would end as done with nothing done.
    if (m_flags == 0) {
        m_requestValid = false;
        SPDLOG_WARN("setPLCClock: request naming no storage area refused");
    }
    m_step = 1;
    m_statusText = translated(QT_TRANSLATE_NOOP("setPLCClock", "Read the models!"));
    getModelAndVersion(m_frame);
}

int setPLCClock::getSendFrame(char *buffer, int &length) const
{
    return handOut(m_frame, buffer, length);
}

int setPLCClock::fail()
{
    m_step = 0;
    m_statusText = translated(QT_TRANSLATE_NOOP("setPLCClock", "OVER"));
    return READ_ERROR;
}

// From the preset on to its release the controller's clock may stand: a failure there
// releases it first (its reply, whatever it is, then ends the request as failed).
int setPLCClock::failedExchange()
{
    if (m_flags != FlagClock || m_step < 7 || m_step > 9)
        return fail();
    m_retryCount = 0;
    getMandatoryReset(m_frame, QStringLiteral("0F60"));
    m_step = ReleaseAfterFailure;
    return READ_OK;
}

void setPLCClock::buildClear(char digit)
{
    const char body[] = {'E', '6', digit};
    buildFrame(m_frame, QByteArray(body, 3), 1, 0, 0, 0);
}

int setPLCClock::dealRcvFrame(const char *reply, int length, QStringList *messages)
{
    if (!returnValueCheckSumming(reply, length))
        return failedExchange();
    if (reply[0] == vl408::NAK) {
        if (nakMayRetry(3))
            return READ_OK;
        return failedExchange();
    }
    // Another request's reply is no answer: the frame may not have been carried out.
    if (!replyAnswers(m_frame, reply, length))
        return failedExchange();
    m_retryCount = 0;
    dealRcvData(reply, length);

    const auto append = [messages](const QString &line) {
        if (messages)
            messages->append(line);
    };
    // A malformed request ends while the controller is only being identified, before its
    // clock is stopped for the preset or any storage is cleared.
    if (!m_requestValid) {
        append(m_flags == FlagClock
                   ? translated(QT_TRANSLATE_NOOP("setPLCClock", "Invalid clock setting"))
                   : translated(QT_TRANSLATE_NOOP("setPLCClock", "No storage area to clean")));
        return fail();
    }

    switch (m_step) {
    case 1:
        getModelAndVersion(m_frame);
        m_statusText = translated(QT_TRANSLATE_NOOP("setPLCClock", "Read the models!"));
        m_step = 2;
        break;
    case 2:
        getSequencerNameaAndVersion(m_frame);
        m_statusText =
            translated(QT_TRANSLATE_NOOP("setPLCClock", "Read the SequencerNameaAndVersion!"));
        m_step = 3;
        break;
    case 3:
        m_statusText = translated(QT_TRANSLATE_NOOP("setPLCClock", "Read the program parameter!"));
        if (getReadCodeAttribute(m_frame) == 0)
            m_step = m_flags == FlagClock ? 5 : 7;
        break;
    case 5:
        buildFrame(m_frame, "E0001C201", 6, 1, 2, 0); // clock status
        m_step = 6;
        break;
    case 6:
        getMandatorySet(m_frame, QStringLiteral("0F60")); // SM8015: stop timing and preset
        m_step = 7;
        break;
    case 7:
        if (m_flags == FlagClock) {
            buildFrame(m_frame, "E10801A0E" + m_clockData.toLatin1(), 1, 0, 0, 0);
            m_step = 8;
            break;
        }
        if (m_flags == FlagAll) {
            buildClear('5');
            m_step = 10;
            return READ_OK;
        }
        for (const ClearFrame &c : ClearOrder) {
            if (m_flags & c.flag) {
                m_flags &= ~c.flag;
                buildClear(c.digit);
                return READ_OK;
            }
        }
        append(translated(QT_TRANSLATE_NOOP("setPLCClock", "OVER")));
        return COMM_OK;
    case 8:
        getMandatoryReset(m_frame, QStringLiteral("0F60"));
        m_step = 9;
        break;
    case 9:
        buildFrame(m_frame, "E0001C201", 6, 1, 2, 0); // clock status
        m_step = 10;
        break;
    case 10:
        m_statusText = translated(QT_TRANSLATE_NOOP("setPLCClock", "OVER"));
        append(m_statusText);
        return COMM_OK;
    case ReleaseAfterFailure: return fail();
    default: break;
    }
    append(m_statusText);
    return READ_OK;
}

void setPLCClock_setClockInfo(QString request)
{
    clockOperation.initArray(request);
}
int setPLCClock_getSendFrame(char *buffer, int &length)
{
    return clockOperation.getSendFrame(buffer, length);
}
int setPLCClock_dealRcvFrame(char *reply, int length, QStringList *messages)
{
    return clockOperation.dealRcvFrame(reply, length, messages);
}
void setPLCClock_setPlcType(QString model)
{
    clockOperation.setPlcType(model);
}
