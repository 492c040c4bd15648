/*
 * Talks to the controller through QSerialPort with blocking calls. configure has to come first,
 * since it creates the port object; it opens the port, applies the format, moves the controller to
 * another rate if asked, and closes the port again. openConnect then reopens it for an exchange.
 * Writes go through drain and succeed once the bytes have left, while reads take what has already
 * arrived and may well be empty.
 */
#include "serialportmanager.h"

#include "linksettings.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QThread>

#include <spdlog/spdlog.h>

#include <sys/ioctl.h>

namespace {

constexpr char kEnq = 0x05;
constexpr char kAck = 0x06;
constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;

// Text outside the list falls back to 9600, so "14400" gives 9600.
qint32 rateFromText(const QString &text)
{
    static const QStringList rates{"1200",  "2400",  "4800",   "9600",  "19200",
                                   "38400", "57600", "115200", "187500"};
    return rates.contains(text) ? text.toInt() : 9600;
}

} // namespace

serialportManager::serialportManager(QObject *parent)
    : managerBase(parent)
{}

serialportManager::~serialportManager()
{
    if (m_pPort) {
        m_pPort->close();
        // Deleting a child takes it off this object's child list, so QObject does not delete it a
        // second time.
        delete m_pPort;
    }
}

QByteArray serialportManager::baudCommand(const QString &rate)
{
    if (rate == QLatin1String("9600"))
        return {};
    const char code = rate == QLatin1String("19200")   ? '1'
                      : rate == QLatin1String("38400") ? '2'
                      : rate == QLatin1String("57600") ? '3'
                                                       : '5';
    QByteArray frame;
    frame.append(kStx).append('A').append(code).append(kEtx);
    // The sum leaves STX out. For 19200 it is 0x41 + 0x31 + 0x03 = 0x75, so the frame ends in the
    // characters "75".
    const int sum = ('A' + code + kEtx) & 0xFF;
    frame.append(QByteArray::number(sum, 16).rightJustified(2, '0').toUpper());
    return frame;
}

void serialportManager::configure(const QString &portName, const QString &baudRate,
                                  const QString &dataBits, const QString &parity,
                                  const QString &stopBits, bool switchControllerBaud)
{
    // Port names are kept as the system gives them; they are case-sensitive here.
    if (m_pPort && m_portObjectName != portName) {
        m_pPort->close();
        delete m_pPort;
        m_pPort = nullptr;
    }
    if (!m_pPort) {
        m_pPort = new QSerialPort(portName, this);
        m_portObjectName = portName;
        // A new port object starts at 9600 baud, 7 data bits, even parity; the requested format
        // replaces this once the port is open.
        m_pPort->setBaudRate(9600);
        m_pPort->setDataBits(QSerialPort::Data7);
        m_pPort->setParity(QSerialPort::EvenParity);
        m_pPort->setStopBits(QSerialPort::OneStop);
        m_pPort->setFlowControl(QSerialPort::NoFlowControl);
    }
    m_strPortName = portName;
    m_strBaudRate = baudRate;
    m_strDataBits = dataBits;
    m_strParity = parity;
    m_strStopBits = stopBits;

    // QSerialPort refuses to open a port that is already open.
    if (m_pPort->isOpen())
        m_pPort->close();
    // The strings are stored by now, so settings() reports the new values even when the port could
    // not be opened to take them.
    if (!m_pPort->open(QIODevice::ReadWrite)) {
        SPDLOG_WARN("serial port {} cannot be opened: {}", portName.toStdString(),
                    m_pPort->errorString().toStdString());
        return;
    }
    m_pPort->setDataBits(dataBits == QLatin1String("7") ? QSerialPort::Data7 : QSerialPort::Data8);
    m_pPort->setParity(parity == QLatin1String("EVEN")  ? QSerialPort::EvenParity
                       : parity == QLatin1String("ODD") ? QSerialPort::OddParity
                                                        : QSerialPort::NoParity);
    m_pPort->setStopBits(stopBits == QLatin1String("2") ? QSerialPort::TwoStop
                                                        : QSerialPort::OneStop);

    const qint32 rate = rateFromText(baudRate);
    if (switchControllerBaud) {
        // A controller that acknowledges at the wanted rate needs no switch, and the probe has
        // left the port at that rate.
        if (probeRate(rate)) {
            m_pPort->setFlowControl(QSerialPort::NoFlowControl);
            m_pPort->close();
            return;
        }
        // The switch command goes out at 9600; the port itself follows to the new rate afterwards.
        m_pPort->setBaudRate(9600);
        this->switchControllerBaud(baudRate);
    } else {
        m_pPort->setBaudRate(9600);
    }
    // Set even if the controller confirmed nothing, because the switch reports its failure in the
    // log alone.
    m_pPort->setBaudRate(rate);
    m_pPort->setFlowControl(QSerialPort::NoFlowControl);
    m_pPort->close();
}

// Needs an open port. The outcome of the wait is not passed on: a lost byte shows up as a missing
// answer.
void serialportManager::writeRaw(const QByteArray &bytes)
{
    m_pPort->write(bytes);
    m_pPort->waitForBytesWritten(tvlink::timings().serialProbeMs);
}

// Sleeps serialProbeMs before the first read, so silence costs about serialProbeMs + 10 * pauseMs.
// The first bytes found are returned, which may be just the start of an answer.
QByteArray serialportManager::awaitAnswer(int pauseMs)
{
    QThread::msleep(static_cast<unsigned long>(tvlink::timings().serialProbeMs));
    QByteArray got = readAll();
    for (int i = 0; i < 10 && got.isEmpty(); ++i) {
        QThread::msleep(static_cast<unsigned long>(pauseMs));
        got = readAll();
    }
    return got;
}

// Asks with a single ENQ and accepts exactly one ACK; an ACK among other bytes counts as no. The
// port stays at the probed rate either way, so the caller must set it back if needed.
bool serialportManager::probeRate(qint32 rate)
{
    m_pPort->setBaudRate(rate);
    writeRaw(QByteArray(1, kEnq));
    const QByteArray got = awaitAnswer(tvlink::timings().serialProbeMs);
    return got.size() == 1 && got.at(0) == kAck;
}

// Runs with the port at 9600. For another rate, up to three ENQs seek an ACK, and the command
// follows even if none came. For 9600 there is no command, so an ENQ takes its place and its ACK
// is the confirmation.
void serialportManager::switchControllerBaud(const QString &rate)
{
    QByteArray frame;
    if (rate != QLatin1String("9600")) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            writeRaw(QByteArray(1, kEnq));
            const QByteArray got = awaitAnswer(tvlink::timings().serialSwitchEnqMs);
            if (got.size() == 1 && got.at(0) == kAck)
                break;
        }
        frame = baudCommand(rate);
    } else {
        frame = QByteArray(1, kEnq);
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        readAll(); // whatever is still waiting belongs to nothing
        writeRaw(frame);
        const QByteArray got = awaitAnswer(tvlink::timings().serialProbeMs);
        // One byte after the ACK is tolerated; longer answers lead to another attempt.
        if ((got.size() == 1 || got.size() == 2) && got.at(0) == kAck) {
            SPDLOG_INFO("serial port {}: controller moved to {} baud", m_strPortName.toStdString(),
                        rate.toStdString());
            return;
        }
    }
    SPDLOG_WARN("serial port {}: the controller did not confirm {} baud",
                m_strPortName.toStdString(), rate.toStdString());
}

void serialportManager::settings(QString &portName, QString &baudRate, QString &dataBits,
                                 QString &parity, QString &stopBits)
{
    portName = m_strPortName;
    baudRate = m_strBaudRate;
    dataBits = m_strDataBits;
    parity = m_strParity;
    stopBits = m_strStopBits;
}

bool serialportManager::openConnect()
{
    // No port object exists before the first configure.
    if (!m_pPort)
        return false;
    if (m_pPort->isOpen())
        return true;
    if (!m_pPort->open(QIODevice::ReadWrite)) {
        SPDLOG_WARN("serial port {} cannot be opened: {}", m_strPortName.toStdString(),
                    m_pPort->errorString().toStdString());
        return false;
    }
    return true;
}

void serialportManager::close()
{
    if (m_pPort && m_pPort->isOpen())
        m_pPort->close();
}

int serialportManager::drainLimitMs(qint64 bytes, qint32 baudRate)
{
    // Eleven bit times a character at most (start, eight data, parity, stop), twice over,
    // and a second for a busy machine.
    const qint64 rate = baudRate > 0 ? baudRate : 1200;
    // 100 bytes at 9600 baud: 2200000 / 9600 + 1000 = 1229 ms. The cap is 600000 ms, and a rate of
    // 0 or less counts as 1200.
    return static_cast<int>(qMin<qint64>(bytes * 11 * 1000 * 2 / rate + 1000, 600000));
}

bool serialportManager::drain(qint64 bytes)
{
    // Without an event loop in this thread the bytes leave only when the port is driven, and
    // close() discards whatever is still buffered: an unanswered command (warm start, the
    // firmware's end frame) is followed by a close at once, so every byte must be out first.
    const int limitMs = drainLimitMs(bytes, m_pPort->baudRate());
    // An error left from an earlier call would otherwise end the loop below too early.
    m_pPort->clearError();
    QElapsedTimer waited;
    waited.start();
    // One wait may cover just part of the bytes, hence the loop. A timeout leaves the decision to
    // the clock, while a real port error gives up at once.
    while (m_pPort->bytesToWrite() > 0 && waited.elapsed() < limitMs) {
        if (!m_pPort->waitForBytesWritten(static_cast<int>(limitMs - waited.elapsed())) &&
            m_pPort->error() != QSerialPort::NoError &&
            m_pPort->error() != QSerialPort::TimeoutError)
            break;
    }
    // The kernel's queue too: closing restores the port's old settings, which would send
    // the rest of the frame at another rate.
    int queued = 0;
    // If the first ioctl fails, queued is still 0 and the bytes count as sent once Qt's own buffer
    // is empty.
    while (m_pPort->bytesToWrite() == 0 && ::ioctl(m_pPort->handle(), TIOCOUTQ, &queued) == 0 &&
           queued > 0 && waited.elapsed() < limitMs)
        QThread::msleep(1);
    if (m_pPort->bytesToWrite() == 0 && queued <= 0)
        return true;
    SPDLOG_WARN("serial port {}: {} byte(s) could not leave within {} ms",
                m_strPortName.toStdString(), m_pPort->bytesToWrite() + qMax(queued, 0), limitMs);
    // A retry sends the whole frame again; the stale rest must not go before it.
    m_pPort->clear(QSerialPort::Output);
    return false;
}

bool serialportManager::write(const char *data, int length)
{
    if (!m_pPort || !m_pPort->isOpen())
        return false;
    const qint64 written = m_pPort->write(data, length);
    // A zero-length write also counts as failed.
    if (written <= 0)
        return false;
    return drain(written);
}

bool serialportManager::writeChecked(const char *data, int length)
{
    // Unlike the TCP link, this does not open a closed port, so a retry on one fails again.
    return write(data, length);
}

QByteArray serialportManager::readAll()
{
    if (!m_pPort || !m_pPort->isOpen())
        return {};
    m_pPort->waitForReadyRead(0); // collects what has arrived, without waiting
    return m_pPort->readAll();
}

QByteArray serialportManager::read(int maxLength)
{
    if (!m_pPort || !m_pPort->isOpen())
        return {};
    m_pPort->waitForReadyRead(0);
    // Bytes beyond maxLength stay in the port's buffer for the next read.
    return m_pPort->read(maxLength);
}

void serialportManager::setPortName(const QString &portName)
{
    // Changes the reported name alone; the port object stays bound to its own until configure is
    // given a different one.
    m_strPortName = portName;
}

qint32 serialportManager::portBaudRate() const
{
    return m_pPort ? m_pPort->baudRate() : 0;
}
