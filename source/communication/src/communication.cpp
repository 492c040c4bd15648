#include "communication.h"

#include "commonfunctions.h"
#include "linksettings.h"
#include "plc.h"
#include "serialportmanager.h"
#include "socketmanager.h"
#include "vl408/vl408types.h"

#include <QMap>

#include <spdlog/spdlog.h>

namespace {
communication *g_communication = nullptr;
std::function<void(int)> g_connectFailHandler;
} // namespace

communication *communication::createInstance()
{
    if (!g_communication)
        g_communication = new communication;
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

communication::communication() : QObject(nullptr)
{
    m_pThread = new communicationThread(this);
    m_pThread->setLinkTypeSource([this] { return m_nLinkType.load(); });
    connect(m_pThread, SIGNAL(communicationError(int)), this, SLOT(showCommError(int)),
            Qt::QueuedConnection);
    connect(m_pThread, SIGNAL(communicationDown(bool)), this, SIGNAL(communicationDown(bool)),
            Qt::QueuedConnection);

    const specificPLC *plc = specificPLC::instance();
    const int kinds = plc ? plc->linkTypes() : 5;
    if (kinds & 1) {
        QStringList ports;
        serialPortNames(ports);
        const QString port = ports.isEmpty() ? QString(QLatin1String("")) : ports.first();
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

managerBase *communication::currentManager() const
{
    if (m_nLinkType.load() == 4)
        return m_pSocketManager;
    return m_pSerialManager;
}

void communication::start(int type, bool waitForEnd)
{
    specificPLC *plc = specificPLC::instance();
    if (plc)
        plc->setCommunicateType(type);
    startThread();
    if (waitForEnd)
        wait();
}

bool communication::testConnection()
{
    specificPLC *plc = specificPLC::instance();
    if (!plc)
        return false;
    QMap<QString, QString> mapping;
    mapping.insert(QStringLiteral("PLCUID"), plc->getPLCUID());
    plc->setPLCTypeMapping(plc->getModel(), mapping);
    plc->setCommunicateType(COMM_TEST);
    if (!currentManager() || !plc->isLibraryLoaded()) {
        startThread(); // reports what is missing
        return false;
    }
    startThread();
    return wait() && m_pThread->lastResult() == COMM_OK;
}

void communication::readProgram() { start(COMM_UPLOAD, false); }
void communication::writeProgram() { start(COMM_DOWNLOAD, false); }
void communication::monitorOnLine() { start(COMM_MONITOR, false); }
void communication::runPLC() { start(COMM_RUN, true); }
void communication::stopPLC() { start(COMM_STOP, true); }
void communication::setPLCClock() { start(COMM_CLOCK, false); }
void communication::informationReading() { start(COMM_INFO_READ, true); }
void communication::passwordCheck() { start(COMM_PASSWORD_CHECK, true); }
void communication::passwordCheckZeroLen() { start(COMM_PASSWORD_CHECKZEROLEN, true); }
void communication::passwordLogin() { start(COMM_PASSWORD_LOGIN, true); }
void communication::passwordChange() { start(COMM_PASSWORD_CHANGE, true); }
void communication::passwordReadWrite() { start(COMM_PASSWORD_READWRITE, true); }
void communication::passwordRemove() { start(COMM_PASSWORD_REMOVE, true); }
void communication::recover() { start(COMM_RECOVER, false); }
void communication::signalReadWrite() { start(COMM_SIGNAL_READ_WRITE, false); }
void communication::updateRomNew() { start(COMM_UPDATE_ROM, false); }
void communication::passwordShieldSbr() { start(COMM_PASSWORD_SHIELDSBR, true); }
void communication::passwordShieldMain() { start(COMM_PASSWORD_SHIELDMAIN, true); }
void communication::passwordDeblock() { start(COMM_PASSWORD_DEBLOCK, true); }
void communication::passwordTakesEffect() { start(COMM_PASSWORD_TAKES_EFFECT, true); }
void communication::passwordCheckOld() { start(COMM_PASSWORD_CHECKOLD, true); }
void communication::passwordClear() { start(COMM_PASSWORD_CLEAR, true); }
void communication::etherCatConfigWrite() { start(COMM_ETHERCAT_CONFIG, true); }
void communication::monitorPDO() { start(COMM_PDO_MONITOR, false); }

void communication::readIPInfo(const QString &request)
{
    if (specificPLC *plc = specificPLC::instance()) {
        plc->setCommunicateType(COMM_IP_READ);
        plc->setReadIPInfo(request);
    }
    startThread();
    wait();
}

void communication::singleSendReceive(const QString &action)
{
    if (specificPLC *plc = specificPLC::instance()) {
        plc->setCommunicateType(COMM_SINGLE_EXCHANGE);
        plc->setSingleActionType(action);
    }
    startThread();
}

void communication::exchangeWithFunctions(Producer producer, Handler handler)
{
    managerBase *link = currentManager();
    if (!link) {
        SPDLOG_ERROR("communication: no link of type {} exists", m_nLinkType.load());
        QMetaObject::invokeMethod(this, "showCommError", Qt::QueuedConnection, Q_ARG(int, 0));
        return;
    }
    m_pThread->startWithFunctions(link, std::move(producer), std::move(handler));
    wait();
}

void communication::startThread()
{
    // Without the protocol library there is no frame to send: an exchange would only
    // wait for one. Refuse it at once.
    const specificPLC *plc = specificPLC::instance();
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
    const int limit = tvlink::timings().exchangeWaitMs;
    if (m_pThread->wait(static_cast<unsigned long>(qMax(0, limit))))
        return true;
    SPDLOG_ERROR("communication: the exchange did not end within {} ms and is stopped", limit);
    m_pThread->stop();
    QMetaObject::invokeMethod(this, "showCommError", Qt::QueuedConnection, Q_ARG(int, 3));
    return false;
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

void communication::showCommError(int errorInfo)
{
    SPDLOG_WARN("communication failed, code {}", errorInfo);
    if (g_connectFailHandler)
        g_connectFailHandler(errorInfo);
}
