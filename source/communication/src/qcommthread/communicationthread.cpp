/*
 * Runs one exchange with the controller on its own thread. sendData takes a frame from the library
 * object or a producer and writes it, recvData gathers the reply and hands it back, and the result
 * decides how to go on. m_nPhase selects the step: 0 sends, 1 receives, other values do neither.
 * The link object is moved into this thread for the run and back at its end, and a non-null
 * m_pManager marks it as taken. Clearing m_bRunning ends the loop; m_bCancelled also gives up a
 * pending reply.
 */
#include "communicationthread.h"

#include "linksettings.h"
#include "managerbase.h"
#include "plc.h"
#include "vl408/vl408interface.h"

#include <QElapsedTimer>

#include <memory>

#include <spdlog/spdlog.h>

namespace {
// Large enough that the form of the reply or silence, rather than its length, ends a read in
// function mode.
constexpr int kFunctionModeExpectedLen = 1 << 20;
constexpr int kStopWaitMs = 30000;

void sleepMs(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}
} // namespace

communicationThread::communicationThread(QObject *parent)
    : QThread(parent)
{}

// Destroying a QThread that still runs aborts the program, so the destructor waits a second time
// if stop gave up.
communicationThread::~communicationThread()
{
    stop();
    wait(kStopWaitMs);
}

void communicationThread::setLinkTypeSource(std::function<int()> source)
{
    m_linkTypeSource = std::move(source);
}

int communicationThread::linkType() const
{
    // Type 1 is handled as the serial link and 4 as Ethernet; without a source the link counts as
    // serial.
    return m_linkTypeSource ? m_linkTypeSource() : 1;
}

int communicationThread::operation() const
{
    const specificPLC *plc = specificPLC::instance();
    return plc ? plc->communicateType() : 0;
}

bool communicationThread::isQV20OrQV35_16() const
{
    return ::isQV20OrQV35_16();
}

void communicationThread::startWithManager(managerBase *link)
{
    // A link still held means an exchange is under way, and this request is dropped silently.
    if (m_pManager.load() || !link)
        return;
    m_bFunctionMode = false;
    m_linkHome = link->thread();
    // Qt lets an object be pushed only from the thread it lives in, so this must be called on the
    // link's own thread. Its home is noted first for the way back.
    link->moveToThread(this);
    m_pManager = link;
    start();
}

void communicationThread::startWithFunctions(managerBase *link, Producer producer, Handler handler)
{
    // Function mode needs both functions, since neither is tested again before it is called.
    if (m_pManager.load() || !link || !producer || !handler)
        return;
    m_bFunctionMode = true;
    m_sendFunc = std::move(producer);
    m_recvFunc = std::move(handler);
    m_linkHome = link->thread();
    link->moveToThread(this);
    m_pManager = link;
    start();
}

void communicationThread::start()
{
    SPDLOG_INFO("------------------communicationThread start------------------");
    // A run that has released its link may not have returned yet.
    if (isRunning() && !wait(kStopWaitMs))
        SPDLOG_ERROR("communicationThread: the previous exchange did not end");
    m_recvBuffer.clear();
    m_nPhase = 0;
    m_bCancelled = false;
    // An exchange stopped before the controller's last answer has no result; the previous
    // exchange's (or the initial COMM_OK) must not stand for it.
    m_nResult = TIME_OUT;
    m_deferredFailure = 0;
    // Set before the thread starts: run would otherwise find it false and skip its loop.
    m_bRunning = true;
    QThread::start(QThread::InheritPriority);
}

bool communicationThread::stop()
{
    SPDLOG_INFO("------------------communicationThread stop------------------");
    m_bRunning = false;
    bool ended = true;
    // The thread cannot wait for its own end, so a call from inside it just clears the flag.
    if (QThread::currentThread() != this)
        ended = wait(kStopWaitMs);
    // After a timeout m_pManager stays set, which keeps a new exchange from taking a link still in
    // use.
    if (!ended)
        SPDLOG_ERROR("communicationThread: the exchange did not end within {} ms", kStopWaitMs);
    else
        m_pManager = nullptr;
    return ended;
}

// Returns at once; the thread notices the flags at its next check. The second flag sets a cancel
// apart from a plain stop: run then skips the last read and reports TIME_OUT.
void communicationThread::requestCancel()
{
    SPDLOG_INFO("communicationThread: the exchange is cancelled");
    m_bCancelled = true;
    m_bRunning = false;
}

// run holds this mutex during each step, so the call returns between two steps and keeps the next
// one from starting until unlock.
void communicationThread::lock()
{
    m_mutex.lock();
}

void communicationThread::unlock(bool cancel)
{
    if (cancel) {
        m_bRunning = false;
        // Phase -1 matches neither step, so nothing more is sent or read.
        m_nPhase = -1;
    }
    m_mutex.unlock();
}

// A longer reply is complete when ETX stands third from the end, with two characters behind it: in
// STX 'A' '1' ETX '7' '5' it is byte 3 of 6. Otherwise a lone ACK or NAK is complete, while two or
// three bytes wait for more.
bool communicationThread::replyComplete(const QByteArray &reply)
{
    if (reply.size() > 3)
        return reply.at(reply.size() - 3) == vl408::ETX;
    return reply.size() == 1 && (reply.at(0) == vl408::ACK || reply.at(0) == vl408::NAK);
}

// Has to run in this thread, where the link lives during the exchange, and before the thread ends.
void communicationThread::moveLinkHome()
{
    managerBase *link = m_pManager.load();
    if (link && m_linkHome && link->thread() == this)
        link->moveToThread(m_linkHome);
}

void communicationThread::run()
{
    managerBase *link = m_pManager.load();
    if (!link)
        return;
    if (!link->openConnect()) {
        // The link goes home before m_pManager is cleared; once it is null, another start may try
        // to move the link.
        moveLinkHome();
        m_nResult = 0;
        m_pManager = nullptr;
        emit communicationError(0);
        return;
    }
    const tvlink::LinkTimings &t = tvlink::timings();
    m_nMaxErrorTimes = linkType() == 4 ? t.ethernetMaxEmptyReads : t.serialMaxEmptyReads;

    // Recovery is a dialogue of its own. Clearing the flag afterwards skips the step loop but
    // keeps the common ending below.
    if (!m_bFunctionMode && operation() == COMM_RECOVER) {
        runRecover(link);
        m_bRunning = false;
    }

    bool stepOk = true;
    while (m_bRunning && stepOk) {
        // Held for one step at a time, so that another thread can step in between through lock().
        m_mutex.lock();
        m_pauseMs = 0;
        m_awaitQuestion = false;
        if (m_nPhase == 0) {
            SPDLOG_DEBUG("------------------communicationThread sendData------------------");
            stepOk = sendData();
        } else if (m_nPhase == 1) {
            SPDLOG_DEBUG("------------------communicationThread recvData------------------");
            stepOk = recvData();
        } else {
            stepOk = true;
        }
        m_mutex.unlock();
        // Done with the mutex released, or a dialog could not take it during the pause.
        if (stepOk)
            pauseBetweenSteps();
        // Phase 0 here means that a round has ended, so no pause falls between a request and its
        // reply.
        if (operation() == COMM_MONITOR && m_nPhase == 0)
            paceMonitor(stepOk);
    }

    // A frame was sent and its reply is pending: take it off the serial line.
    if (!m_bRunning && !m_bCancelled && m_nPhase == 1 && linkType() == 1)
        recvData();
    // Overrides whatever the last step stored, so a cancelled exchange never passes for a success.
    if (m_bCancelled)
        m_nResult = TIME_OUT;

    m_nPhase = 0;
    link->close();
    moveLinkHome();
    // Released last, because a new exchange may claim the link from here on.
    m_pManager = nullptr;
}

void communicationThread::pauseBetweenSteps()
{
    QElapsedTimer waited;
    waited.start();
    // Sleeps in slices so that a stop is noticed quickly: 12 ms become about 5, 5 and 2.
    while (m_bRunning && waited.elapsed() < m_pauseMs)
        sleepMs(qMin<qint64>(5, m_pauseMs - waited.elapsed()));
    if (!m_awaitQuestion || !m_bRunning)
        return;
    // The step's status lines (a RUN/STOP or restart question) are queued to the GUI
    // thread ahead of this marker: once it has run, the dialog has either taken the mutex
    // to ask, and the next step waits for the answer, or let the exchange go on.
    auto delivered = std::make_shared<std::atomic<bool>>(false);
    // A QThread object lives in the thread that created it, so the marker runs there and not in
    // this one. The flag is shared because the marker may still run after this function has timed
    // out and returned.
    QMetaObject::invokeMethod(
        this, [delivered] { *delivered = true; }, Qt::QueuedConnection);
    const int limit = tvlink::timings().questionWaitMs;
    waited.restart();
    while (m_bRunning && !*delivered && waited.elapsed() < limit)
        sleepMs(5);
    if (!*delivered && m_bRunning)
        SPDLOG_WARN("communicationThread: the question was not taken up within {} ms", limit);
}

// Spaces monitoring rounds by interval ms, counted from the end of the last round. The environment
// is read each time, and a stop or a failed step ends the wait early.
void communicationThread::paceMonitor(bool stepOk)
{
    const int interval = tvlink::envInt("plc.communication.monitorOnline.interval.ms",
                                        tvlink::timings().monitorIntervalMs);
    SPDLOG_DEBUG("communicationThread MONITOR_ONLINE sleep interval ms: {0}", interval);
    QElapsedTimer waited;
    waited.start();
    while (m_bRunning && stepOk) {
        if (waited.elapsed() > interval) {
            SPDLOG_DEBUG("communicationThread MONITOR_ONLINE sleep timeouted");
            return;
        }
        sleepMs(5);
    }
    SPDLOG_DEBUG("communicationThread MONITOR_ONLINE sleep interrupted");
}

// Closes a round: clears the buffer, returns to the sending phase and signals the failures listed
// here by their display codes. It does not end the loop; the caller's return value does.
// m_nReadErrorTimes is left alone because it counts across rounds.
void communicationThread::finishStep(int result)
{
    m_nErrorTimes = 0;
    m_nResult = result;
    m_recvBuffer.clear();
    m_nPhase = 0;
    switch (result) {
    case SEND_ERROR: emit communicationError(2); break;
    case READ_ERROR: emit communicationError(4); break;
    case TIME_OUT: emit communicationError(3); break;
    case PLC_NOT_MATCH: emit communicationError(1); break;
    case PROHIBIT_READ_WRITE_REG: emit communicationError(5); break;
    default: break;
    }
    sleepMs(linkType() == 4 ? 10 : 1);
}

bool communicationThread::sendData()
{
    const tvlink::LinkTimings &t = tvlink::timings();
    managerBase *link = m_pManager.load();
    char buffer[vl408::FrameBufferSize] = {};
    int length = 0;
    if (m_bFunctionMode) {
        // No frame yet: the phase stays 0 and the producer is asked again after the pause.
        if (!m_sendFunc(buffer, length)) {
            m_pauseMs = t.noFrameSleepMs;
            return true;
        }
        m_nExpectedLen = kFunctionModeExpectedLen;
    } else {
        specificPLC *plc = specificPLC::instance();
        // Fills the buffer and length, and returns how many reply bytes to expect.
        m_nExpectedLen = plc ? plc->getSendFrame(buffer, length) : 0;
    }
    if (length <= 0 && !m_bFunctionMode && operation() == COMM_PASSWORD_EXTENSION) {
        // Answered without a frame: the library's reply is fetched at once.
        m_nExpectedLen = 0;
        m_nPhase = 1;
        return true;
    }
    if (length <= 0) {
        m_pauseMs = t.noFrameSleepMs;
        return true;
    }
    length = qMin(length, vl408::FrameBufferSize);

    // Remains of an earlier reply must not be joined to the answer to this frame.
    m_recvBuffer.clear();
    // Kept until the next frame, so the reply to a password frame is hidden from the log as well.
    m_hideTraffic = vl408::isPasswordFrame(buffer, length);
    SPDLOG_INFO("communicationThread::sendData: {}",
                tvlink::frameForLog(QByteArray(buffer, length), m_hideTraffic));

    if (!link->write(buffer, length)) {
        bool written = false;
        for (int retry = 0; retry < t.writeRetries && !written; ++retry) {
            sleepMs(t.writeRetryMs);
            // On TCP this also opens a lost connection, which the plain write above does not.
            if (link->writeChecked(buffer, length)) {
                written = true;
                break;
            }
            SPDLOG_WARN("communicationThread::sendData: Timeout");
            if (linkType() == 4 && isQV20OrQV35_16() && !link->reconnect()) {
                finishStep(SEND_ERROR);
                return false;
            }
        }
        if (!written) {
            // A failed clock operation may still owe the controller a release frame. If that can
            // be sent, the exchange goes on and the failure is told later.
            if (operation() == COMM_CLOCK && releaseAfterLinkFailure(link, SEND_ERROR))
                return true;
            finishStep(SEND_ERROR);
            return false;
        }
    }
    m_nErrorTimes = 0;
    m_nPhase = 1;
    sleepMs(t.afterWriteMs);
    return true;
}

bool communicationThread::recvData()
{
    const tvlink::LinkTimings &t = tvlink::timings();
    managerBase *link = m_pManager.load();
    specificPLC *plc = specificPLC::instance();
    const int op = operation();
    QByteArray reply;
    // Ends when enough bytes or a complete reply have come; an expected length of 0 skips it.
    while (m_nExpectedLen > reply.size()) {
        const QByteArray chunk = link->readAll();
        SPDLOG_DEBUG("communicationThread::buffTmp: {0} {1}",
                     tvlink::frameForLog(chunk, m_hideTraffic), chunk.size());
        if (!chunk.isEmpty()) {
            reply += chunk;
            if (replyComplete(reply))
                break;
            continue;
        }
        SPDLOG_DEBUG("communicationThread::recvData m_nReadErrorTimes {0}, m_nErrorTimes {1}",
                     m_nReadErrorTimes, m_nErrorTimes);
        // The user stopped the exchange: a silent controller is not waited for.
        if (m_bCancelled)
            return false;
        // A restarting controller may say nothing more: its silence is handed over
        // before the link would time out (Ethernet allows only a few empty reads).
        if (plc && plc->restartRequested() &&
            (m_nErrorTimes > 3 || m_nErrorTimes + 1 >= m_nMaxErrorTimes))
            break;
        // Counts empty reads since the frame was written; arriving bytes do not set it back.
        ++m_nErrorTimes;
        // Monitoring survives lost replies: a silent round is closed as READ_OK and a new request
        // follows. Counting from 0, four failed rounds in a row are passed over and a fifth silent
        // one reports TIME_OUT.
        if (op == COMM_MONITOR && !m_bFunctionMode) {
            // On other links the first empty read already fails the round; a TCP read has by then
            // waited tcpWaitMs.
            if (linkType() == 1 && m_nErrorTimes <= t.serialMaxEmptyReads - 1) {
                sleepMs(t.emptyReadSleepMs);
                continue;
            }
            // A controller that no longer answers is reported as such ("No data
            // received"), not as one that sent wrong data.
            if (m_nReadErrorTimes > 3) {
                SPDLOG_WARN("communicationThread::recvData communicationOver TIME_OUT");
                finishStep(TIME_OUT);
                return false;
            }
            ++m_nReadErrorTimes;
            SPDLOG_WARN("communicationThread::recvData: Timeout");
            // The first silent round just asks again; the connection is renewed from the second
            // on.
            if (m_nReadErrorTimes > 1 && linkType() == 4 && isQV20OrQV35_16() &&
                !link->reconnect()) {
                finishStep(TIME_OUT);
                return false;
            }
            finishStep(READ_OK);
            return true;
        }
        // With a limit of 3, two empty reads are waited out and the third ends the exchange.
        if (m_nErrorTimes < m_nMaxErrorTimes) {
            sleepMs(t.emptyReadSleepMs);
            continue;
        }
        SPDLOG_WARN("communicationThread::recvData communicationOver TIME_OUT");
        if (op == COMM_CLOCK && releaseAfterLinkFailure(link, TIME_OUT))
            return true;
        finishStep(TIME_OUT);
        return false;
    }
    // Nothing was sent for the extension-block query: there is nothing to wait for.
    if (m_nExpectedLen == 0 && (m_bFunctionMode || op != COMM_PASSWORD_EXTENSION))
        reply = link->readAll();

    // Appended, not replaced: after CONTINUT_READ the library must see the earlier parts together
    // with the new one.
    m_recvBuffer += reply;
    SPDLOG_INFO("communicationThread::recvData: {}",
                tvlink::frameForLog(m_recvBuffer, m_hideTraffic));

    if (m_bFunctionMode) {
        // True leaves the phase at 1, so the next step reads on and the handler gets the old bytes
        // with the new. False ends the exchange with COMM_OK.
        if (m_recvFunc(m_recvBuffer.data(), m_recvBuffer.size())) {
            m_nResult = READ_OK;
            return true;
        }
        m_nResult = COMM_OK;
        return false;
    }

    const int result =
        plc ? plc->dealRcvData(m_recvBuffer.data(), m_recvBuffer.size()) : SEND_ERROR;
    m_nResult = result;
    if (op == COMM_MONITOR && result == READ_ERROR) {
        SPDLOG_WARN(
            "communicationThread::recvData READ_ERROR m_nReadErrorTimes {0}, m_nErrorTimes {1}",
            m_nReadErrorTimes, m_nErrorTimes);
        // Wrong data shares its counter with silent rounds, so a mix of both also uses up the four
        // chances.
        if (m_nReadErrorTimes <= 3) {
            ++m_nReadErrorTimes;
            finishStep(READ_OK);
            return true;
        }
        finishStep(READ_ERROR);
        return false;
    }
    m_nReadErrorTimes = 0;
    switch (result) {
    // Neither the phase nor the buffer changes, so the next step continues the same reply.
    case CONTINUT_READ: sleepMs(t.emptyReadSleepMs); return true;
    case READ_OK: finishStep(READ_OK); return true;
    // Also stays in the receiving phase, but pauses with the mutex released.
    case READ_RETRY: m_pauseMs = t.noFrameSleepMs; return true;
    case ETHERNET_RE_CONNECT_IP:
    case ETHERNET_RE_CONNECT_MODBUS_END:
        // Here the current connection is kept and the next request simply follows.
        if (isQV20OrQV35_16() || linkType() != 4) {
            finishStep(result);
            return true;
        }
        if (result == ETHERNET_RE_CONNECT_MODBUS_END) {
            finishStep(result);
            return false;
        }
        sleepMs(t.reopenPauseMs);
        // Opening asks for the Ethernet target again, so a changed address takes effect here. On
        // failure reopenLink has already reported it.
        if (!reopenLink())
            return false;
        finishStep(result);
        return true;
    case WAIT_1S:
        finishStep(WAIT_1S);
        // Set after finishStep and used by run once the mutex is free; run clears both before the
        // next step.
        m_pauseMs = t.noFrameSleepMs;
        m_awaitQuestion = true;
        return true;
    default: // failures, COMM_OK, and results the link does not know
        if (result < SEND_ERROR || result > PROHIBIT_READ_WRITE_REG)
            SPDLOG_WARN("communicationThread: unknown result {} ends the exchange", result);
        // After the release that followed a failed link, the link's failure is told.
        finishStep(m_deferredFailure ? m_deferredFailure : result);
        // Tells true only for a COMM_OK that no earlier link failure spoils.
        if (op == COMM_CLOCK)
            emit communicationDown(!m_deferredFailure && result == COMM_OK);
        return false;
    }
}

// Returns one line with its newline and leaves the rest in pending: "AB\nCD" gives "AB\n" and
// keeps "CD". Empty means the time ran out or the exchange was stopped.
QByteArray communicationThread::readLine(managerBase *link, QByteArray &pending, qint64 limitMs)
{
    constexpr int MaxLine = 512;
    QElapsedTimer waited;
    waited.start();
    while (m_bRunning && !m_bCancelled && waited.elapsed() <= limitMs) {
        const int end = pending.indexOf('\n');
        if (end >= 0) {
            const QByteArray line = pending.left(end + 1);
            pending.remove(0, end + 1);
            return line;
        }
        // Noise without a newline cannot grow the buffer: the last 512 bytes are kept, and a
        // longer line loses its start.
        if (pending.size() > MaxLine)
            pending.remove(0, pending.size() - MaxLine);
        const QByteArray chunk = link->readAll();
        if (chunk.isEmpty())
            sleepMs(tvlink::timings().emptyReadSleepMs);
        pending += chunk;
    }
    return {};
}

// Waits for the controller to speak first, answers its announcement once, then collects the
// confirmation. It runs outside the step loop, so it checks the stop and cancel flags itself.
void communicationThread::runRecover(managerBase *link)
{
    const tvlink::LinkTimings &t = tvlink::timings();
    specificPLC *plc = specificPLC::instance();
    if (!plc) {
        finishStep(SEND_ERROR);
        return;
    }
    char buffer[vl408::FrameBufferSize] = {};
    int length = 0;
    plc->getSendFrame(buffer, length); // operation 18: listening, nothing to send
    m_hideTraffic = false;

    // The controller announces itself on its own; other lines (boot noise) are passed
    // over. The wait is bounded and ends at once on cancel or stop.
    QElapsedTimer listening;
    listening.start();
    QByteArray pending;
    bool answered = false;
    while (!answered) {
        // The time left shrinks with each line, so steady noise cannot extend the listening.
        const qint64 left = qint64(t.recoverListenMs) - listening.elapsed();
        if (left < 0 || !m_bRunning || m_bCancelled)
            break;
        QByteArray line = readLine(link, pending, left);
        if (line.isEmpty())
            continue;
        SPDLOG_INFO("communicationThread::recover: {}", tvlink::frameForLog(line, false));
        answered = plc->dealRcvData(line.data(), line.size()) == READ_OK;
    }
    if (!answered) {
        m_nResult = TIME_OUT;
        // A stop or cancel ends quietly; only a real expiry is signalled as a failure.
        if (m_bRunning && !m_bCancelled) {
            SPDLOG_WARN("communicationThread: no clearance announcement within {} ms",
                        t.recoverListenMs);
            finishStep(TIME_OUT);
        }
        return;
    }

    // Operation 19 hands out the answer built on the announcement.
    plc->setCommunicateType(COMM_RECOVER_NEXT);
    length = 0;
    const int expected = plc->getSendFrame(buffer, length);
    // Restored at once, so the confirmation below is handled under the original operation.
    plc->setCommunicateType(COMM_RECOVER);
    if (length <= 0 || !link->write(buffer, qMin(length, vl408::FrameBufferSize))) {
        finishStep(SEND_ERROR);
        return;
    }
    SPDLOG_INFO("communicationThread::sendData: {}",
                tvlink::frameForLog(QByteArray(buffer, length), false));

    // The confirmation: one line, or whatever came before the controller fell silent.
    QByteArray reply;
    // Counts empty reads in a row, unlike recvData: each arriving chunk starts it over.
    int empty = 0;
    while (reply.size() < expected && !reply.endsWith('\n') && empty < m_nMaxErrorTimes &&
           !m_bCancelled) {
        const QByteArray chunk = link->readAll();
        if (chunk.isEmpty()) {
            ++empty;
            sleepMs(t.emptyReadSleepMs);
            continue;
        }
        empty = 0;
        reply += chunk;
    }
    if (m_bCancelled)
        return;
    SPDLOG_INFO("communicationThread::recvData: {}", tvlink::frameForLog(reply, false));
    finishStep(plc->dealRcvData(reply.data(), reply.size()));
}

// Gives a clock exchange one more round after the link failed. True means the phase is back at 0
// and the next step sends the release frame; false leaves the caller to report its failure. A
// failure already deferred prevents a second attempt.
bool communicationThread::releaseAfterLinkFailure(managerBase *link, int failure)
{
    specificPLC *plc = specificPLC::instance();
    if (m_deferredFailure || !plc || !m_bRunning || m_bCancelled)
        return false;
    // No reply: the library answers with the release frame while one is due.
    if (plc->dealRcvData(nullptr, 0) != READ_OK)
        return false;
    SPDLOG_WARN("communicationThread: the clock's preset is released after a failed link");
    // Kept until the release round ends, when it is reported in place of that round's result.
    m_deferredFailure = failure;
    // A dropped connection, or a controller slow to take one, is opened anew.
    link->close();
    bool open = false;
    for (int attempt = 0; attempt < tvlink::timings().reopenAttempts && !open; ++attempt) {
        open = link->openConnect();
        if (!open)
            sleepMs(tvlink::timings().reopenRetryMs);
    }
    if (!open) {
        // Nothing can be released without a link, so the caller reports the failure itself.
        m_deferredFailure = 0;
        return false;
    }
    // Resets the round as finishStep does, but without a signal or a result.
    m_nErrorTimes = 0;
    m_recvBuffer.clear();
    m_nPhase = 0;
    return true;
}

// Each attempt is a full openConnect, which on TCP makes its own retries, so the total wait
// multiplies.
bool communicationThread::reopenLink()
{
    managerBase *link = m_pManager.load();
    link->close();
    for (int attempt = 0; attempt < tvlink::timings().reopenAttempts; ++attempt) {
        if (link->openConnect())
            return true;
        sleepMs(tvlink::timings().reopenRetryMs);
    }
    m_nResult = SEND_ERROR;
    // The failure is told here, so the caller just returns false without finishStep.
    emit communicationError(0);
    return false;
}
