// Serves a Controller on one end of a pty pair (made with socat), from a thread of its
// own. The controller's line rate is modelled: it starts at 9600 baud, follows the
// baud-rate command ("A" frame), and when the other end's device is given, frames sent
// at another rate than the controller's are lost, as on a real line.
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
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
    // line settings tell the rate the program sends at. False when a device cannot be
    // opened.
    bool start(const QString &device, const QString &peerDevice = QString());
    void stop();

    int lineRate() const { return m_rate.load(); }
    void setLineRate(int rate) { m_rate = rate; }
    int lostFrames() const { return m_lost.load(); }

private:
    void serve();
    int peerRate() const;

    Controller *m_controller;
    int m_fd = -1;
    int m_peerFd = -1;
    std::atomic<bool> m_running{false};
    std::atomic<int> m_rate{9600};
    std::atomic<int> m_lost{0};
    std::thread m_thread;
};

} // namespace tvemu
