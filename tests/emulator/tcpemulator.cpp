/*
 * Serves a Controller over TCP from a thread of its own. A worker object living in that thread
 * holds the server and its sockets; it gathers the bytes of each connection, has takeFrames cut
 * them into frames, passes each frame to Controller::respond and writes, splits or drops according
 * to the reply. TcpEmulator is the caller's side: it starts the thread and reaches the worker's
 * slots through blocking queued calls, so a port is known when start returns. The serial emulator
 * uses takeFrames too.
 */
#include "tcpemulator.h"

#include "controller.h"

#include <QAtomicInt>
#include <QTcpServer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <spdlog/spdlog.h>

#include <memory>

namespace tvemu {

namespace {
constexpr int MaxPendingInput = 64 * 1024;
constexpr int SplitPauseMs = 40;
} // namespace

// Cuts the complete frames off the front of buffer and leaves an unfinished one for the next call,
// so the caller must keep the same buffer between reads. Bytes that cannot begin a frame are
// dropped one by one until one can.
QList<QByteArray> takeFrames(QByteArray &buffer)
{
    QList<QByteArray> frames;
    while (!buffer.isEmpty()) {
        const char first = buffer.at(0);
        if (first == 0x05) {
            frames.append(buffer.left(1));
            buffer.remove(0, 1);
        } else if (first == 0x02) {
            // The RZ60 annotation write starts STX, "B", ETX and carries its text after
            // that ETX; the write-complete frame is those three bytes and checksum "45".
            const bool noteWrite = buffer.size() >= 5 && buffer.at(1) == 'B' &&
                                   buffer.at(2) == 0x03 && buffer.mid(3, 2) != "45";
            // A frame ends two checksum characters after its ETX: with the ETX at index 3 it is 6
            // bytes long. Below five bytes noteWrite is still false, but an ETX at index 2 needs
            // five bytes as well, so no annotation write is cut short before its kind is known.
            const int etx = buffer.indexOf(char(0x03), noteWrite ? 3 : 0);
            if (etx < 0 || buffer.size() < etx + 3) {
                if (buffer.size() > MaxPendingInput)
                    buffer.clear();
                break;
            }
            frames.append(buffer.left(etx + 3));
            buffer.remove(0, etx + 3);
        } else if (first == 't' && (buffer.size() < 2 || buffer.at(1) == 'v')) {
            // A plain text line of the forced clearance, up to its line feed.
            const int end = buffer.indexOf('\n');
            // A lone "t" waits here too, as the "v" may come with the next read. Past 64 bytes
            // without a line feed only the "t" goes, and the search for a frame start resumes
            // behind it.
            if (end < 0) {
                if (buffer.size() > 64)
                    buffer.remove(0, 1);
                else
                    break;
                continue;
            }
            frames.append(buffer.left(end + 1));
            buffer.remove(0, end + 1);
        } else {
            buffer.remove(0, 1);
        }
    }
    return frames;
}

class TcpServerWorker : public QObject
{
    Q_OBJECT
public:
    explicit TcpServerWorker(Controller *controller)
        : m_controller(controller)
    {}

    // Connections accepted so far, not those open now; atomic because connectionCount reads it
    // from outside the worker's thread.
    QAtomicInt connections;

public slots:
    quint16 listen(quint16 port, const QString &address)
    {
        // Created here and not in the constructor, which runs in the caller's thread before the
        // worker is moved.
        m_server = new QTcpServer(this);
        if (!m_server->listen(QHostAddress(address), port))
            return 0;
        connect(m_server, &QTcpServer::newConnection, this, &TcpServerWorker::accept);
        // Unsolicited bytes (the clearance announcement) go to the newest connection.
        auto *unsolicited = new QTimer(this);
        connect(unsolicited, &QTimer::timeout, this, [this] {
            // With no connection the bytes are left in the controller, so an announcement waits
            // for the next client.
            if (!m_newest)
                return;
            const QByteArray bytes = m_controller->takeUnsolicited();
            if (!bytes.isEmpty())
                m_newest->write(bytes);
        });
        unsolicited->start(10);
        return m_server->serverPort();
    }
    void shutdown()
    {
        if (m_server)
            m_server->close();
        for (QTcpSocket *s : findChildren<QTcpSocket *>())
            s->abort();
    }

private:
    // A restarting controller: every connection closes, and none is taken (the port
    // refuses) until the pause is over.
    void goAway(int ms)
    {
        // Read before close(), after which the server no longer reports them; a port picked by the
        // system is thus taken again.
        const quint16 port = m_server->serverPort();
        const QHostAddress address = m_server->serverAddress();
        for (QTcpSocket *s : findChildren<QTcpSocket *>())
            s->disconnectFromHost();
        m_server->close();
        QTimer::singleShot(ms, this, [this, port, address] {
            if (!m_server->isListening() && !m_server->listen(address, port))
                spdlog::warn("emulator: cannot listen again on port {}", port);
        });
    }

    void accept()
    {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            connections.ref();
            // A connection made while another is open is a session of its own.
            bool another = false;
            for (const QTcpSocket *open : findChildren<QTcpSocket *>())
                another =
                    another || (open != socket && open->state() == QAbstractSocket::ConnectedState);
            // Session 0 is a connection made while no other is open; a second one beside it gets
            // 1, the next 2, and these numbers are not reused.
            const int session = another ? ++m_lastSession : 0;
            socket->setParent(this);
            m_newest = socket;
            // Each connection has its own buffer, kept alive by the lambda, so halves of frames
            // from two clients never mix.
            auto pending = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this,
                    [this, socket, pending, session] { serve(socket, *pending, session); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void serve(QTcpSocket *socket, QByteArray &pending, int session)
    {
        pending += socket->readAll();
        for (const QByteArray &frame : takeFrames(pending)) {
            const Controller::Reply reply = m_controller->respond(frame, session);
            // Here the reply still goes out before the connections close; a drop without a pause
            // aborts and sends nothing.
            if (reply.drop && reply.awayMs > 0) {
                spdlog::debug("emulator: away for {} ms", reply.awayMs);
                socket->write(reply.bytes);
                socket->flush();
                goAway(reply.awayMs);
                return;
            }
            if (reply.drop) {
                spdlog::debug("emulator: dropping the connection");
                socket->abort();
                return;
            }
            if (!reply.bytes.isEmpty())
                socket->write(reply.bytes);
            if (!reply.later.isEmpty()) {
                // Sends the first part now, so that the client sees the reply arrive in two
                // pieces. The socket may be gone when the timer fires, hence the guarded pointer.
                socket->flush();
                QPointer<QTcpSocket> target(socket);
                QTimer::singleShot(SplitPauseMs, this, [target, rest = reply.later] {
                    if (target)
                        target->write(rest);
                });
            }
        }
    }

    Controller *m_controller;
    QTcpServer *m_server = nullptr;
    QPointer<QTcpSocket> m_newest;
    int m_lastSession = 0;
};

TcpEmulator::TcpEmulator(Controller *controller)
    : m_controller(controller)
{}

TcpEmulator::~TcpEmulator()
{
    stop();
}

bool TcpEmulator::start(quint16 port, const QHostAddress &address)
{
    stop();
    m_worker = new TcpServerWorker(m_controller);
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
    quint16 listening = 0;
    // Blocks until the slot has run in the worker's thread, so calling start or stop from that
    // thread would deadlock.
    QMetaObject::invokeMethod(m_worker, "listen", Qt::BlockingQueuedConnection,
                              Q_RETURN_ARG(quint16, listening), Q_ARG(quint16, port),
                              Q_ARG(QString, address.toString()));
    m_port = listening;
    if (!listening)
        stop();
    return listening != 0;
}

void TcpEmulator::stop()
{
    if (!m_thread.isRunning())
        return;
    // The sockets belong to the worker's thread and are closed there, while its event loop still
    // runs to take the call.
    QMetaObject::invokeMethod(m_worker, "shutdown", Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    m_worker = nullptr;
    m_port = 0;
}

int TcpEmulator::connectionCount() const
{
    return m_worker ? m_worker->connections.loadAcquire() : 0;
}

} // namespace tvemu

#include "tcpemulator.moc"
