/*
 * Searches a range of IPv4 hosts for controllers, one host at a time, on a worker thread. A host
 * that accepts the TCP connection gets an enquiry byte, and only an ACK leads on to three text
 * frames asking for type code, model and MAC address. Each hit is appended to the device list and
 * then announced by signal. The mutex guards the list and the suspended and held flags, which
 * other threads use to steer and observe the scan. Call setSearchRange() before startSearch(),
 * since run() reads the range without a lock.
 */
#include "devicesearch.h"

#include "ipv4.h"
#include "linksettings.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QMutexLocker>
#include <QStringList>
#include <QTcpSocket>

#include <spdlog/spdlog.h>

namespace {
constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char ENQ = 0x05;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
// A search reply is a few dozen characters; anything longer is not a controller's.
constexpr int MaxReplyBytes = 256;
// Bounds how long a stop request can go unnoticed while waiting on a connected socket; the
// connection attempt itself is not sliced.
constexpr int SliceMs = 50;

// The checksum covers the text and ETX but not STX, and is sent as two upper-case hex digits. For
// "C06": 0x43 + 0x30 + 0x36 + 0x03 = 0xAC, so the frame ends in "AC".
QByteArray textFrame(const QByteArray &text)
{
    QByteArray frame(1, STX);
    frame += text;
    frame += ETX;
    unsigned sum = 0;
    for (int i = 1; i < frame.size(); ++i)
        sum += static_cast<unsigned char>(frame.at(i));
    frame += QByteArray::number(sum & 0xFF, 16).rightJustified(2, '0').toUpper();
    return frame;
}

unsigned hexValue(const QString &text)
{
    bool ok = false;
    const unsigned v = text.toUInt(&ok, 16);
    return ok ? v : 0;
}

// Characters from..to (inclusive, 0 is STX) as one hexadecimal value.
unsigned hexChars(const QString &reply, int from, int to)
{
    return hexValue(reply.mid(from, to - from + 1));
}
} // namespace

searchingThread::searchingThread(QObject *parent)
    : QThread(parent)
    , m_port(tvcomm::controllerTcpPort())
{
    // Lets the entry travel as a signal argument through a queued connection from the worker to
    // another thread.
    qRegisterMetaType<DeviceSearchEntry>();
}

searchingThread::~searchingThread()
{
    // Destroying a QThread that is still running aborts the program.
    stopAndWait();
}

void searchingThread::setSearchRange(const QString &start, const QString &end, int timeoutMs)
{
    m_start = start;
    m_end = end;
    m_timeoutMs = timeoutMs;
}

void searchingThread::startSearch()
{
    if (isRunning())
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_devices.clear();
    }
    // Cleared before start(), or the new run would end at its first stop check. The suspended flag
    // is kept, so a search started while suspended holds before its first host.
    m_stop.store(false);
    start();
}

QList<DeviceSearchEntry> searchingThread::devices() const
{
    QMutexLocker lock(&m_mutex);
    return m_devices;
}

void searchingThread::setSuspended(bool on)
{
    QMutexLocker lock(&m_mutex);
    m_suspended = on;
    if (!on)
        m_resumed.wakeAll();
}

bool searchingThread::isSuspended() const
{
    QMutexLocker lock(&m_mutex);
    return m_suspended;
}

// isSuspended() reports the request, this the effect: the host in progress is finished before the
// worker holds.
bool searchingThread::isHeld() const
{
    QMutexLocker lock(&m_mutex);
    return m_held;
}

void searchingThread::requestStop()
{
    m_stop.store(true);
    // The worker tests its wait condition under this mutex, so taking the lock here keeps the
    // wake-up from falling between that test and its wait.
    QMutexLocker lock(&m_mutex);
    m_resumed.wakeAll();
}

void searchingThread::stopAndWait()
{
    requestStop();
    wait();
}

QByteArray searchingThread::enquiryRequest()
{
    return QByteArray(1, ENQ);
}

QByteArray searchingThread::typeCodeRequest()
{
    return textFrame("00E0202");
}

// The request depends on the type code, so the type code exchange has to come first.
QByteArray searchingThread::plcTypeRequest(const QString &code)
{
    return textFrame(code == QLatin1String("RZ50") ? "E00800206" : "E0080DC06");
}

QByteArray searchingThread::macAddressRequest()
{
    return textFrame("C06");
}

bool searchingThread::isAck(const QString &reply)
{
    return !reply.isEmpty() && reply.at(0) == QLatin1Char(ACK);
}

QString searchingThread::typeCodeFromReply(const QString &reply)
{
    if (reply.isEmpty())
        return QString();
    // The word arrives low byte first after STX: the characters "625E" are swapped to 0x5E62,
    // whose high byte 0x5E gives "2N".
    const unsigned word = hexValue(reply.mid(3, 2) + reply.mid(1, 2));
    const unsigned high = (word >> 8) & 0xFF;
    if (high == 0x5D || high == 0x5E)
        return QStringLiteral("2N");
    if (high == 0x5F)
        return QStringLiteral("3U");
    return QStringLiteral("RZ50");
}

QString searchingThread::plcTypeFromReply(const QString &code, const QString &reply)
{
    if (reply.isEmpty())
        return QString();
    const bool rz50 = code == QLatin1String("RZ50");
    const unsigned word = hexValue(reply.mid(3, 2) + reply.mid(1, 2));
    // Thousands select the model: "D007" is 0x07D0 = 2000, so the index is 2 and the model RZ30.
    int index = int(word / 1000);
    SPDLOG_INFO("PLC_TYPE index: {0} ", index);
    const QByteArray variable =
        QStringLiteral("plc.underlying.mapping.plcType.%1").arg(index).toLatin1();
    const QString mapped = qEnvironmentVariable(variable.constData());
    // An environment variable can redirect an index to another one. A value that is not a decimal
    // number counts as 0, which selects no model.
    if (!mapped.isEmpty()) {
        bool ok = false;
        int value = mapped.toInt(&ok, 10);
        if (!ok)
            value = 0;
        SPDLOG_INFO("mapping: {0} to {1}", index, value);
        index = value;
    }
    static const char *const Models[] = {"RZ10", "RZ30", "RZ20", "RZ52", "RZ50",
                                         "RZ60", "QV35", "QV30", "QV20"};
    QString model;
    if (index >= 1 && index <= 9)
        model = QLatin1String(Models[index - 1]);
    const unsigned v = rz50 ? hexChars(reply, 9, 12) : hexChars(reply, 5, 8);
    // The point count is the sum of the two bytes: "1008" gives 0x10 + 0x08 = 24, hence a name
    // ending in "-24TD".
    const unsigned points = ((v >> 8) & 0xFF) + (v & 0xFF);
    if (!rz50 && model == QLatin1String("RZ10")) {
        // RZ10 shares its index with two other models, told apart by a second word, again low byte
        // first: "0100" is 1 (RZ12) and "1000" is 16 (RZ15).
        const unsigned w = hexValue(reply.mid(11, 2) + reply.mid(9, 2));
        if (w == 1)
            model = QStringLiteral("RZ12");
        else if (w == 16)
            model = QStringLiteral("RZ15");
    }
    return model + QLatin1Char('-') + QString::number(points) + QStringLiteral("TD");
}

QString searchingThread::macAddressFromReply(const QString &reply)
{
    if (reply.isEmpty())
        return QString();
    QString digits = reply.mid(1, 12);
    if (digits.size() <= 3)
        return digits;
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        out += digits.at(i);
        // A dash follows each pair except the last: "001122AABBCC" becomes 00-11-22-AA-BB-CC.
        if (i % 2 == 1 && i + 2 < digits.size())
            out += QLatin1Char('-');
    }
    return out;
}

bool searchingThread::isWholeReply(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return false;
    if (bytes.at(0) != STX)
        return true; // ACK, NAK or anything else: a single answer, not a text frame
    const int etx = bytes.indexOf(ETX);
    // A text frame is complete once the two checksum characters after ETX have arrived.
    return etx >= 0 && bytes.size() >= etx + 3;
}

bool searchingThread::waitFor(QTcpSocket &socket, bool forWrite)
{
    // In slices, so that a stop request ends a silent host's wait early.
    QElapsedTimer timer;
    timer.start();
    const int limit = tvlink::timings().tcpWaitMs;
    while (!stopRequested()) {
        const int left = limit - int(timer.elapsed());
        if (left <= 0)
            return false;
        const bool done = forWrite ? socket.waitForBytesWritten(qMin(left, SliceMs))
                                   : socket.waitForReadyRead(qMin(left, SliceMs));
        if (done)
            return true;
        if (socket.state() != QAbstractSocket::ConnectedState)
            return false;
        // waitForBytesWritten also returns false when nothing is left to write, which counts as
        // success here.
        if (forWrite && socket.bytesToWrite() == 0)
            return true;
    }
    return false;
}

QString searchingThread::exchange(QTcpSocket &socket, const QByteArray &request)
{
    if (socket.bytesToWrite() > 0)
        waitFor(socket, true);
    if (socket.write(request) != request.size())
        return QString();
    if (!waitFor(socket, true) && socket.bytesToWrite() > 0)
        return QString();
    QByteArray reply;
    // A reply may arrive in pieces, and each piece gets a fresh time limit. On a timeout or
    // disconnect, whatever has arrived so far is still returned.
    while (reply.size() < MaxReplyBytes && !isWholeReply(reply)) {
        if (!socket.bytesAvailable() && !waitFor(socket, false))
            break;
        reply += socket.read(MaxReplyBytes - reply.size());
    }
    const int nul = reply.indexOf('\0');
    if (nul >= 0)
        reply.truncate(nul);
    // Latin-1 maps each byte to one character, so the parsers' character positions equal byte
    // offsets.
    return QString::fromLatin1(reply);
}

void searchingThread::run()
{
    QTcpSocket socket;
    const tvcomm::HostRange range = tvcomm::searchHosts(m_start, m_end);
    for (int n = range.first; n <= range.last; ++n) {
        {
            QMutexLocker lock(&m_mutex);
            // A loop, because a condition variable can wake without cause. wait() releases the
            // mutex, so other threads can still read the flags and the list.
            while (m_suspended && !stopRequested()) {
                m_held = true;
                m_resumed.wait(&m_mutex);
            }
            m_held = false;
        }
        if (stopRequested())
            return;
        const QString ip = range.prefix + QString::number(n);
        emit sigUpdateSearchingIP(ip);
        // Drops what is left of the previous host's connection, which may still be closing, so
        // that the socket can connect again.
        socket.abort();
        socket.connectToHost(QHostAddress(ip), quint16(m_port), QIODevice::ReadWrite);
        // The minimum of 1 matters because Qt takes -1 as waiting without a limit.
        if (socket.waitForConnected(qMax(1, m_timeoutMs))) {
            if (isAck(exchange(socket, enquiryRequest()))) {
                const QString code = typeCodeFromReply(exchange(socket, typeCodeRequest()));
                const QString type = plcTypeFromReply(code, exchange(socket, plcTypeRequest(code)));
                const QString mac = macAddressFromReply(exchange(socket, macAddressRequest()));
                const DeviceSearchEntry entry{ip, type, mac};
                {
                    QMutexLocker lock(&m_mutex);
                    m_devices.append(entry);
                }
                emit deviceFound(entry);
                emit sigUpdateSearchingIP(QStringLiteral("CONNECTED"));
            }
            socket.disconnectFromHost();
        }
        if (stopRequested())
            return;
    }
    socket.abort();
    socket.close();
    // Sent only when the whole range has been scanned; a stopped search returns earlier without
    // it.
    emit sigUpdateSearchingIP(QStringLiteral("OVER"));
}
