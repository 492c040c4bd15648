#include "plcfuncton.h"

namespace {
plcFuncton runStop;

// Steps of the sequence, kept in the replyKind of the frame last built.
enum Step {
    Idle = 0,
    RunStateRead = 7,
    StopReleased = 8,
    RunForced1 = 9,
    RunForced2 = 10,
    StopForced = 11
};
} // namespace

plcFuncton::plcFuncton() = default;

void plcFuncton::setPlcType(const QString &model)
{
    m_plcType = model;
    m_frame.replyKind = Idle;
    m_resend = false;
    m_retryCount = 0;
}

void plcFuncton::buildForce(const char *body, int step)
{
    buildFrame(m_frame, body, 1, 0, 0, step);
}

int plcFuncton::getSendFrame(int operation, char *buffer, int &length)
{
    if (operation != COMM_RUN && operation != COMM_STOP)
        return 0;
    // A refused frame goes out again unchanged.
    if (m_resend) {
        m_resend = false;
        return handOut(m_frame, buffer, length);
    }
    if (operation == COMM_STOP) {
        buildForce("E72560", StopForced); // SM8037 on: forced STOP
        return handOut(m_frame, buffer, length);
    }
    switch (m_frame.replyKind) {
    case StopReleased: getPLCRunOrStop(m_frame); break;
    case RunStateRead:
        buildForce("E72360", RunForced1); // SM8035 on: forced RUN
        break;
    case RunForced1:
        buildForce("E72460", RunForced2); // SM8036 on
        break;
    default:
        // Idle, or a sequence that an abandoned exchange left behind: start afresh.
        buildForce("E82560", StopReleased); // SM8037 off
        break;
    }
    return handOut(m_frame, buffer, length);
}

int plcFuncton::dealRcvFrame(const char *reply, int length)
{
    if (!returnValueCheckSumming(reply, length)) {
        m_frame.replyKind = Idle;
        m_resend = false;
        return READ_ERROR;
    }
    if (reply[0] == vl408::NAK) {
        if (nakMayRetry()) {
            m_resend = true;
            return READ_OK;
        }
        m_frame.replyKind = Idle;
        m_resend = false;
        return READ_ERROR;
    }
    m_retryCount = 0;
    m_resend = false;
    switch (m_frame.replyKind) {
    case StopReleased:
    case RunForced1: return READ_OK;
    case RunForced2:
    case StopForced: m_frame.replyKind = Idle; return COMM_OK;
    case RunStateRead:
        // Without the status byte the run state is unknown: deciding on an older value
        // could report a run that never happened.
        if (length < m_frame.replyLen) {
            m_frame.replyKind = Idle;
            return READ_ERROR;
        }
        dealRcvData(reply, length);
        if (!m_plcRunning)
            return READ_OK;
        m_frame.replyKind = Idle;
        return COMM_OK;
    default: m_frame.replyKind = Idle; return READ_ERROR;
    }
}

int plcFuncton_getSendFrame(int operation, char *buffer, int &length)
{
    return runStop.getSendFrame(operation, buffer, length);
}
int plcFuncton_dealRcvFrame(char *reply, int length)
{
    return runStop.dealRcvFrame(reply, length);
}
void plcFuncton_setPlcType(QString model)
{
    runStop.setPlcType(model);
}
