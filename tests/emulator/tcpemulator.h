// Serves a Controller on a loopback address over TCP, from a thread of its own so that a test can
// block on its client socket.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QThread>

namespace tvemu {

class Controller;
class TcpServerWorker;

class TcpEmulator
{
public:
    explicit TcpEmulator(Controller *controller); // not owned; must outlive the emulator
    ~TcpEmulator();
    TcpEmulator(const TcpEmulator &) = delete;
    TcpEmulator &operator=(const TcpEmulator &) = delete;

    // Listens on 127.0.0.1, or another loopback address (127.0.0.x, for a LAN search of
    // several controllers); port 0 picks a free port. False when listening failed.
    bool start(quint16 port = 0, const QHostAddress &address = QHostAddress::LocalHost);
    void stop();
    quint16 port() const { return m_port; }
    int connectionCount() const;

private:
    Controller *m_controller;
    QThread m_thread;
    TcpServerWorker *m_worker = nullptr;
    quint16 m_port = 0;
};

// Splits complete frames off the front of a received byte stream: ENQ alone, or STX up to
// ETX and its two checksum characters. Stray bytes before a frame are dropped.
QList<QByteArray> takeFrames(QByteArray &buffer);

} // namespace tvemu
