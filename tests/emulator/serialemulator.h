// Serves a Controller on one end of a pty pair (made with socat), from a thread of its
// own. The controller's line rate is modelled: it starts at 9600 baud, follows the
// baud-rate command ("A" frame), and when the other end's device is given, frames sent
// at another rate than the controller's are lost, as on a real line.
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

namespace tvemu {

class Controller;

class SerialEmulator
{
public:
    explicit SerialEmulator(Controller *controller); // not owned; must outlive the emulator
    ~SerialEmulator();
    SerialEmulator(const SerialEmulator &) = delete;
    SerialEmulator &operator=(const SerialEmulator &) = delete;

    // Serves the pty device. peerDevice (optional) is the device the program opens; its
    // line settings tell the rate the program sends at (while it is open; the last such
    // rate after it closes). Start it before the program opens the peer. False when a
    // device cannot be opened.
    bool start(const QString &device, const QString &peerDevice = QString());
    void stop();

    int lineRate() const { return m_rate.load(); }
    void setLineRate(int rate) { m_rate = rate; }
    int lostFrames() const { return m_lost.load(); }
    // Every byte lost so far, in the order read.
    QByteArray lostBytes() const;

private:
    void serve();
    // The rate the program sends at, 0 when it cannot be told; the emulator's thread only.
    int senderRate();

    Controller *m_controller;
    int m_fd = -1;
    int m_peerFd = -1;
    int m_openRate = 0; // the peer's rate the last time a program had it open
    std::atomic<bool> m_running{false};
    std::atomic<int> m_rate{9600};
    std::atomic<int> m_lost{0};
    mutable std::mutex m_lostMutex;
    QByteArray m_lostBytes;
    std::thread m_thread;
};

} // namespace tvemu
