/*
 * Carries frames over TCP with blocking waits. Each open asks for the target address again and
 * replaces the socket object, so unread bytes of an old connection are gone. write uses the socket
 * as it is, while writeChecked first opens one that is missing or unconnected. An empty read means
 * that nothing came within tcpWaitMs.
 */
#include "socketmanager.h"

#include "linksettings.h"

#include <QTcpSocket>

#include <spdlog/spdlog.h>

socketManager::socketManager(QObject *parent)
    : managerBase(parent)
{}

socketManager::~socketManager()
{
    if (m_pSocket) {
        m_pSocket->abort();
        delete m_pSocket;
    }
}

// With times 6 and ms 1000, a silent host is tried seven times, about 7 seconds in all.
bool socketManager::doOpenConnect(int times, int ms)
{
    QString ip;
    int port = 0;
    tvlink::ethernetTarget(ip, port);
    if (m_pSocket) {
        SPDLOG_INFO("release socket");
        m_pSocket->abort();
        delete m_pSocket;
    }
    m_pSocket = new QTcpSocket(this);
    m_pSocket->connectToHost(ip, static_cast<quint16>(port), QIODevice::ReadWrite,
                             QAbstractSocket::AnyIPProtocol);
    if (m_pSocket->waitForConnected(ms))
        return true;
    for (int attempt = 1; attempt <= times; ++attempt) {
        SPDLOG_INFO("try reconnect {}", attempt);
        // Returns the socket to the unconnected state; connectToHost would refuse one that is
        // still connecting.
        m_pSocket->abort();
        m_pSocket->connectToHost(ip, static_cast<quint16>(port), QIODevice::ReadWrite,
                                 QAbstractSocket::AnyIPProtocol);
        if (m_pSocket->waitForConnected(ms)) {
            SPDLOG_INFO("reconnect: OK");
            return true;
        }
        SPDLOG_INFO("reconnect: Failed");
    }
    return false;
}

bool socketManager::openConnect()
{
    const int times = tvlink::envInt("plc.communication.open.timeout.reconnect.times", 6);
    const int ms = tvlink::envInt("plc.communication.open.timeout.reconnect.ms", 1000);
    SPDLOG_INFO("openConnect {0} times per {1}ms", times, ms);
    return doOpenConnect(times, ms);
}

bool socketManager::reconnect()
{
    const int times = tvlink::envInt("plc.communication.timeout.reconnect.times", 10);
    const int ms = tvlink::envInt("plc.communication.timeout.reconnect.ms", 1000);
    SPDLOG_INFO("reconnect {0} times per {1}ms", times, ms);
    return doOpenConnect(times, ms);
}

void socketManager::close()
{
    if (!m_pSocket)
        return;
    m_pSocket->disconnectFromHost();
    // disconnectFromHost sends buffered bytes before it closes, and this wait gives them time to
    // leave.
    if (m_pSocket->state() != QAbstractSocket::UnconnectedState)
        m_pSocket->waitForDisconnected(tvlink::timings().tcpWaitMs);
}

bool socketManager::write(const char *data, int length)
{
    if (!m_pSocket)
        return false;
    // Gives the previous frame a chance to leave first; a timeout here does not stop the new one.
    if (m_pSocket->bytesToWrite() > 0)
        m_pSocket->waitForBytesWritten(tvlink::timings().tcpWaitMs);
    const qint64 written = m_pSocket->write(data, length);
    m_pSocket->flush();
    // True means the socket took the bytes, not that they arrived.
    return written != -1;
}

bool socketManager::writeChecked(const char *data, int length)
{
    if (!m_pSocket || m_pSocket->state() == QAbstractSocket::UnconnectedState) {
        if (!openConnect())
            return false;
    }
    return write(data, length);
}

QByteArray socketManager::readAll()
{
    if (!m_pSocket)
        return {};
    if (m_pSocket->bytesAvailable() == 0)
        m_pSocket->waitForReadyRead(tvlink::timings().tcpWaitMs);
    return m_pSocket->readAll();
}

// The length limit is ignored, so a caller may receive more than it asked for.
QByteArray socketManager::read(int)
{
    return readAll();
}
