#include "serialemulator.h"

#include "controller.h"
#include "tcpemulator.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace tvemu {

namespace {

constexpr int SplitPauseMs = 40;

int rateOfSpeed(speed_t speed)
{
    switch (speed) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0; // a rate termios cannot name: not checked
    }
}

int rateOfCode(char code)
{
    switch (code) {
    case '1': return 19200;
    case '2': return 38400;
    case '3': return 57600;
    default: return 115200;
    }
}

void writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                ::usleep(1000);
                continue;
            }
            return;
        }
        p += n;
        left -= n;
    }
}

} // namespace

SerialEmulator::SerialEmulator(Controller *controller)
    : m_controller(controller)
{}

SerialEmulator::~SerialEmulator()
{
    stop();
}

bool SerialEmulator::start(const QString &device, const QString &peerDevice)
{
    stop();
    m_fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0)
        return false;
    termios tio{};
    if (::tcgetattr(m_fd, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(m_fd, TCSANOW, &tio);
    }
    if (!peerDevice.isEmpty()) {
        // Only its settings are read; the program reads and writes its own descriptor.
        m_peerFd = ::open(peerDevice.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        if (m_peerFd < 0) {
            ::close(m_fd);
            m_fd = -1;
            return false;
        }
        // The program's port puts back the settings it found when it closes, and the pty
        // keeps them while the emulator holds it. Speed 0, which nobody sends at, makes that
        // close visible: see senderRate().
        termios peer{};
        if (::tcgetattr(m_peerFd, &peer) == 0) {
            ::cfsetospeed(&peer, B0);
            ::cfsetispeed(&peer, B0);
            ::tcsetattr(m_peerFd, TCSANOW, &peer);
        }
    }
    m_openRate = 0;
    m_running = true;
    m_thread = std::thread([this] { serve(); });
    return true;
}

void SerialEmulator::stop()
{
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
    if (m_peerFd >= 0)
        ::close(m_peerFd);
    if (m_fd >= 0)
        ::close(m_fd);
    m_peerFd = -1;
    m_fd = -1;
}

QByteArray SerialEmulator::lostBytes() const
{
    std::lock_guard<std::mutex> lock(m_lostMutex);
    return m_lostBytes;
}

int SerialEmulator::senderRate()
{
    if (m_peerFd < 0)
        return 0;
    termios tio{};
    if (::tcgetattr(m_peerFd, &tio) != 0)
        return 0;
    const speed_t speed = ::cfgetospeed(&tio);
    // A pty has no transmission time, and socat relays with a delay: bytes read after the
    // program has closed its port (an unanswered command is followed by the close at once)
    // were sent at the rate the port had while it was open, not at the one it got back.
    if (speed == B0)
        return m_openRate;
    m_openRate = rateOfSpeed(speed);
    return m_openRate;
}

void SerialEmulator::serve()
{
    QByteArray pending;
    QByteArray later;
    auto laterAt = std::chrono::steady_clock::now();
    while (m_running) {
        pollfd pfd{m_fd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, 5);
        senderRate(); // follows the rate of every open, read or not
        const QByteArray unsolicited = m_controller->takeUnsolicited();
        if (!unsolicited.isEmpty())
            writeAll(m_fd, unsolicited);
        if (!later.isEmpty() && std::chrono::steady_clock::now() >= laterAt) {
            writeAll(m_fd, later);
            later.clear();
        }
        if (ready <= 0 || !(pfd.revents & POLLIN))
            continue;
        char buffer[4096];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        // Bytes sent at another rate than the controller's arrive as noise: lost.
        const int sender = senderRate();
        if (sender != 0 && sender != m_rate.load()) {
            {
                std::lock_guard<std::mutex> lock(m_lostMutex);
                m_lostBytes.append(buffer, static_cast<int>(n));
            }
            ++m_lost;
            continue;
        }
        pending.append(buffer, static_cast<int>(n));
        for (const QByteArray &frame : takeFrames(pending)) {
            const Controller::Reply reply = m_controller->respond(frame);
            if (!reply.bytes.isEmpty())
                writeAll(m_fd, reply.bytes);
            if (!reply.later.isEmpty()) {
                later = reply.later;
                laterAt =
                    std::chrono::steady_clock::now() + std::chrono::milliseconds(SplitPauseMs);
            }
            // The baud-rate command takes effect once it has been acknowledged.
            const bool baudCommand = frame.size() == 6 && frame.at(0) == 0x02 && frame.at(1) == 'A';
            if (baudCommand && reply.bytes.size() == 1 && reply.bytes.at(0) == 0x06) {
                ::tcdrain(m_fd);
                m_rate = rateOfCode(frame.at(2));
                spdlog::debug("emulator: line rate now {}", m_rate.load());
            }
        }
    }
}

} // namespace tvemu
