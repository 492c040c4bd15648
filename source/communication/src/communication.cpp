/*
 * Runs the exchanges with the controller on a worker thread, over a serial or an Ethernet link. An
 * operation stores its type in the model object, startThread() hands the current link manager to
 * the thread, and wait() blocks the caller where the result is needed at once. While m_waitDepth
 * is above zero, mayStart() refuses new operations and showCommError() keeps failures back.
 * Failures reach showCommError() through the event queue, and a caller can take them over between
 * holdFailures() and releaseFailures().
 */
#include "communication.h"

#include "commonfunctions.h"
#include "linksettings.h"
#include "plc.h"
#include "serialportmanager.h"
#include "socketmanager.h"
#include "vl408/vl408types.h"
#include "waitprogress.h"

#include <QCoreApplication>
#include <QMap>

#include <spdlog/spdlog.h>

namespace {
// How long an abandoned exchange may take to notice that it is stopped.
constexpr int kAbandonWaitMs = 30000;

communication *g_communication = nullptr;
std::function<void(int)> g_connectFailHandler;
} // namespace

communication *communication::createInstance()
{
    if (g_communication)
        return g_communication;
    QStringList ports;
    serialPortNames(ports);
    return createInstance(ports);
}

// The port list counts only for the call that creates the object; later calls return the existing
// one and ignore it.
communication *communication::createInstance(const QStringList &serialPorts)
{
    if (!g_communication)
        g_communication = new communication(serialPorts);
    return g_communication;
}

communication *communication::instance()
{
    return g_communication;
}

void communication::destroyInstance()
{
    delete g_communication;
    g_communication = nullptr;
}

void communication::setConnectFailHandler(std::function<void(int)> handler)
{
    g_connectFailHandler = std::move(handler);
}

communication::communication(const QStringList &serialPorts)
    : QObject(nullptr)
{
    m_pThread = new communicationThread(this);
    // The thread asks for the link type through this object, so the destructor must delete the
    // thread while the object still stands.
    m_pThread->setLinkTypeSource([this] { return m_nLinkType.load(); });
    connect(m_pThread, SIGNAL(communicationError(int)), this, SLOT(showCommError(int)),
            Qt::QueuedConnection);
    connect(m_pThread, SIGNAL(communicationDown(bool)), this, SIGNAL(communicationDown(bool)),
            Qt::QueuedConnection);

    const specificPLC *plc = specificPLC::instance();
    // Bit 1 stands for the serial link and bit 4 for Ethernet; without a model object 5, that is 4
    // + 1, creates both.
    const int kinds = plc ? plc->linkTypes() : 5;
    if (kinds & 1) {
        const QString port =
            serialPorts.isEmpty() ? QString(QLatin1String("")) : serialPorts.first();
        m_pSerialManager = new serialportManager;
        m_nLinkType = 1;
        QString baud, dataBits, parity, stopBits;
        if (plc)
            plc->getSerialSettings(baud, dataBits, parity, stopBits);
        if (!port.isEmpty())
            m_pSerialManager->configure(port, baud, dataBits, parity, stopBits, false);
    }
    if (kinds & 4)
        m_pSocketManager = new socketManager;
}

communication::~communication()
{
    // The thread goes first because it works with the managers it was handed.
    delete m_pThread;
    m_pThread = nullptr;
    delete m_pSerialManager;
    delete m_pSocketManager;
}

void communication::setLinkType(int type)
{
    if (type == 1 || type == 2 || type == 4)
        m_nLinkType = type;
}

// Types 1 and 2 share the serial manager. The result is null when the constructor did not create
// that link, for example type 1 with link kinds 4, so callers must check it.
managerBase *communication::currentManager() const
{
    if (m_nLinkType.load() == 4)
        return m_pSocketManager;
    return m_pSerialManager;
}

bool communication::mayStart(const char *what) const
{
    // A wait can let the window's events run, so a click could ask for a second exchange on the
    // busy thread; that request is refused, not queued.
    if (m_waitDepth == 0)
        return true;
    SPDLOG_ERROR("communication: {} asked for while an exchange is waited for; refused", what);
    return false;
}

void communication::start(int type, bool waitForEnd)
{
    if (!mayStart("operation"))
        return;
    specificPLC *plc = specificPLC::instance();
    // The type must be in the model object before the thread starts, as startThread() passes on
    // only the link manager.
    if (plc)
        plc->setCommunicateType(type);
    startThread();
    if (waitForEnd)
        wait();
}

bool communication::testConnection()
{
    specificPLC *plc = specificPLC::instance();
    if (!plc || !mayStart("connection test"))
        return false;
    QMap<QString, QString> mapping;
    mapping.insert(QStringLiteral("PLCUID"), plc->getPLCUID());
    plc->setPLCTypeMapping(plc->getModel(), mapping);
    plc->setCommunicateType(COMM_TEST);
    // startThread() refuses in these cases and queues the message, so return before waiting for an
    // exchange that never began.
    if (!currentManager() || !plc->isLibraryLoaded()) {
        startThread(); // reports what is missing
        return false;
    }
    startThread();
    // lastResult() counts only after a finished wait; a timeout, a cancel or the program's end
    // makes the test fail.
    return wait() && m_pThread->lastResult() == COMM_OK;
}

void communication::readProgram()
{
    start(COMM_UPLOAD, false);
}
void communication::writeProgram()
{
    start(COMM_DOWNLOAD, false);
}
// Returns at once: a waited exchange is cut off at the exchange limit, 60000 ms by default.
void communication::monitorOnLine()
{
    start(COMM_MONITOR, false);
}
void communication::runPLC()
{
    start(COMM_RUN, true);
}
void communication::stopPLC()
{
    start(COMM_STOP, true);
}
void communication::setPLCClock()
{
    start(COMM_CLOCK, false);
}
void communication::informationReading()
{
    start(COMM_INFO_READ, true);
}
void communication::passwordCheck()
{
    start(COMM_PASSWORD_CHECK, true);
}
void communication::passwordCheckZeroLen()
{
    start(COMM_PASSWORD_CHECKZEROLEN, true);
}
void communication::passwordLogin()
{
    start(COMM_PASSWORD_LOGIN, true);
}
void communication::passwordChange()
{
    start(COMM_PASSWORD_CHANGE, true);
}
void communication::passwordReadWrite()
{
    start(COMM_PASSWORD_READWRITE, true);
}
void communication::passwordRemove()
{
    start(COMM_PASSWORD_REMOVE, true);
}
void communication::recover()
{
    start(COMM_RECOVER, false);
}
void communication::signalReadWrite()
{
    start(COMM_SIGNAL_READ_WRITE, false);
}
void communication::updateRomNew()
{
    start(COMM_UPDATE_ROM, false);
}
void communication::passwordShieldSbr()
{
    start(COMM_PASSWORD_SHIELDSBR, true);
}
void communication::passwordShieldMain()
{
    start(COMM_PASSWORD_SHIELDMAIN, true);
}
void communication::passwordDeblock()
{
    start(COMM_PASSWORD_DEBLOCK, true);
}
void communication::passwordExtension()
{
    start(COMM_PASSWORD_EXTENSION, true);
}
void communication::passwordTakesEffect()
{
    start(COMM_PASSWORD_TAKES_EFFECT, true);
}
void communication::passwordCheckOld()
{
    start(COMM_PASSWORD_CHECKOLD, true);
}
void communication::passwordClear()
{
    start(COMM_PASSWORD_CLEAR, true);
}
void communication::etherCatConfigWrite()
{
    start(COMM_ETHERCAT_CONFIG, true);
}
void communication::monitorPDO()
{
    start(COMM_PDO_MONITOR, false);
}

void communication::readIPInfo(const QString &request)
{
    if (!mayStart("IP read"))
        return;
    if (specificPLC *plc = specificPLC::instance()) {
        // Type and request are both stored before the start; without a model object startThread()
        // reports code 2 instead.
        plc->setCommunicateType(COMM_IP_READ);
        plc->setReadIPInfo(request);
    }
    startThread();
    wait();
}

void communication::singleSendReceive(const QString &action)
{
    if (!mayStart("single exchange"))
        return;
    if (specificPLC *plc = specificPLC::instance()) {
        plc->setCommunicateType(COMM_SINGLE_EXCHANGE);
        plc->setSingleActionType(action);
    }
    startThread();
}

void communication::exchangeWithFunctions(Producer producer, Handler handler)
{
    if (!mayStart("function exchange"))
        return;
    // This path does not go through startThread(), so it needs a link but does not ask whether the
    // protocol library is loaded.
    managerBase *link = currentManager();
    if (!link) {
        SPDLOG_ERROR("communication: no link of type {} exists", m_nLinkType.load());
        // Queued so that the failure is handled after this call has returned, not inside it.
        QMetaObject::invokeMethod(this, "showCommError", Qt::QueuedConnection, Q_ARG(int, 0));
        return;
    }
    m_pThread->startWithFunctions(link, std::move(producer), std::move(handler));
    wait();
}

void communication::startThread()
{
    if (!mayStart("exchange"))
        return;
    // Without the protocol library there is no frame to send: an exchange would only
    // wait for one. Refuse it at once.
    const specificPLC *plc = specificPLC::instance();
    // Checked before the link, so code 2 is reported even when the link is missing too.
    if (!plc || !plc->isLibraryLoaded()) {
        SPDLOG_ERROR("communication: the protocol library is not loaded; no exchange is started");
        QMetaObject::invokeMethod(this, "showCommError", Qt::QueuedConnection, Q_ARG(int, 2));
        return;
    }
    managerBase *link = currentManager();
    if (!link) {
        SPDLOG_ERROR("communication: no link of type {} exists", m_nLinkType.load());
        QMetaObject::invokeMethod(this, "showCommError", Qt::QueuedConnection, Q_ARG(int, 0));
        return;
    }
    m_pThread->startWithManager(link);
}

void communication::stopThread()
{
    m_pThread->stop();
}

bool communication::wait()
{
    const tvlink::LinkTimings &t = tvlink::timings();
    tv::ThreadWaitOptions options;
    options.limitMs = qMax(0, t.exchangeWaitMs);
    options.progressDelayMs = t.progressDelayMs;
    options.pollMs = t.progressPollMs;
    options.text = tr("Communicating with the PLC, please wait...");

    // Raised before the wait and lowered only after an abandoned exchange has been ended, so no
    // new exchange can start meanwhile and failures of the old one are still collected.
    ++m_waitDepth;
    const tv::ThreadWaitOutcome outcome = tv::waitForThread(m_pThread, options);
    if (outcome != tv::ThreadWaitOutcome::Finished)
        endAbandonedExchange();
    --m_waitDepth;

    // Failures the thread reported during the wait are shown now, as they always were:
    // after the waiting code has had its answer.
    if (outcome == tv::ThreadWaitOutcome::Cancelled && !m_heldErrors.isEmpty()) {
        // After a cancel by the user the collected failures are logged and dropped instead of
        // being shown.
        SPDLOG_INFO("communication: {} failure report(s) of the cancelled exchange not shown",
                    m_heldErrors.size());
        m_heldErrors.clear();
    }
    if (m_waitDepth == 0) {
        // Posting them again sends each code through showCommError() with the depth back at 0,
        // where a failure hold can still take it.
        for (int code : qAsConst(m_heldErrors))
            QMetaObject::invokeMethod(this, "showCommError", Qt::QueuedConnection,
                                      Q_ARG(int, code));
        m_heldErrors.clear();
    }

    switch (outcome) {
    case tv::ThreadWaitOutcome::Finished: return true;
    case tv::ThreadWaitOutcome::TimedOut:
        SPDLOG_ERROR("communication: the exchange did not end within {} ms and is stopped",
                     options.limitMs);
        QMetaObject::invokeMethod(this, "showCommError", Qt::QueuedConnection, Q_ARG(int, 3));
        return false;
    case tv::ThreadWaitOutcome::Cancelled:
        SPDLOG_WARN("communication: the exchange was cancelled by the user");
        if (tv::WaitProgress *progress = tv::WaitProgress::current())
            progress->showMessage(tr("The communication with the PLC was cancelled."));
        return false;
    case tv::ThreadWaitOutcome::Interrupted:
        SPDLOG_WARN("communication: the application quits; the exchange is stopped");
        return false;
    }
    return false;
}

// Called from wait() with m_waitDepth still raised. The outcome of the second wait is not looked
// at: stop() follows whether the thread ended in time or the 30000 ms ran out.
void communication::endAbandonedExchange()
{
    // The thread ends at its next step or empty read; the window keeps running meanwhile.
    m_pThread->requestCancel();
    tv::ThreadWaitOptions ending;
    ending.limitMs = kAbandonWaitMs;
    ending.progressDelayMs = -1;
    ending.pollMs = tvlink::timings().progressPollMs;
    tv::waitForThread(m_pThread, ending);
    m_pThread->stop();
}

bool communication::isRunning() const
{
    return m_pThread->isRunning();
}

int communication::lastResult() const
{
    return m_pThread->lastResult();
}

void communication::lockThread()
{
    m_pThread->lock();
}

void communication::unlockThread(bool cancel)
{
    m_pThread->unlock(cancel);
}

void communication::holdFailures()
{
    // Holds nest and only the outermost one resets the count, so an inner release also returns
    // failures counted before its own hold: one before and one during give 2.
    if (m_failureHolds++ == 0)
        m_failuresPassedOver = 0;
}

int communication::releaseFailures()
{
    // Failures queued by the last exchange are taken first, while the hold stands.
    QCoreApplication::processEvents();
    // The guard keeps an extra release from driving the count below zero, which would break the
    // zero test in holdFailures().
    if (m_failureHolds > 0)
        --m_failureHolds;
    return m_failuresPassedOver;
}

void communication::showCommError(int errorInfo)
{
    // Checked before the hold: a code that arrives during a wait is stored and comes back here
    // afterwards, unless the user cancelled.
    if (m_waitDepth > 0) {
        m_heldErrors << errorInfo;
        return;
    }
    if (m_failureHolds > 0) {
        SPDLOG_INFO("communication failed, code {}; told by the caller", errorInfo);
        ++m_failuresPassedOver;
        return;
    }
    SPDLOG_WARN("communication failed, code {}", errorInfo);
    emit exchangeFailed(errorInfo);
    // The handler is optional, and calling an empty std::function would throw.
    if (g_connectFailHandler)
        g_connectFailHandler(errorInfo);
}
