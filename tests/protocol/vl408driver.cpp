/*
 * Loads the VL408 library at run time and plays its frames over a local TCP connection. The
 * constructor resolves the entry points into function pointers, and LinkRunner::run calls through
 * them, so the library has to be loaded before a runner is used. In run, getSendFrame supplies the
 * bytes to write and the expected reply size, and the code returned by dealRcvFrame decides
 * whether the next step sends a new frame, reads on or ends the exchange.
 */
#include "vl408driver.h"

#include <QHostAddress>
#include <QTcpSocket>

Vl408Library::Vl408Library()
    : m_library(path())
{
    // After a failed load every function pointer stays null; isLoaded() and errorString() tell the
    // caller about it.
    if (!m_library.load())
        return;
    setCommunicateType =
        reinterpret_cast<vl408::SetCommunicateTypeFn>(resolve("intf_setCommunicateType"));
    getSendFrame = reinterpret_cast<vl408::GetSendFrameFn>(resolve("intf_getSendFrame"));
    dealRcvFrame = reinterpret_cast<vl408::DealRcvFrameFn>(resolve("intf_dealRcvFrame"));
    setPLCType = reinterpret_cast<vl408::SetPLCTypeFn>(resolve("intf_setPLCType"));
    isPLCRun = reinterpret_cast<vl408::IsPLCRunFn>(resolve("intf_isPLCRun"));
    getPLCCapacity = reinterpret_cast<vl408::GetPLCCapacityFn>(resolve("intf_getPLCCapacity"));
    setPLCClock = reinterpret_cast<vl408::SetPLCClockFn>(resolve("intf_setPLCClock"));
    setPLCIP = reinterpret_cast<vl408::SetPLCIPFn>(resolve("intf_setPLCIP"));
    setPLCIPReadIPInfo =
        reinterpret_cast<vl408::SetPLCIPReadIPInfoFn>(resolve("intf_setPLCIP_readIPInfo"));
    informationReading =
        reinterpret_cast<vl408::InformationReadingFn>(resolve("intf_informationReading"));
    getData = reinterpret_cast<vl408::GetDataFn>(resolve("intf_getData"));
}

QString Vl408Library::path()
{
    return QStringLiteral(VL408_LIBRARY_PATH);
}

bool replyComplete(const QByteArray &reply)
{
    if (reply.size() == 1)
        return reply.at(0) == vl408::ACK || reply.at(0) == vl408::NAK;
    // A longer reply is complete once ETX stands third from the end, with two bytes after it. The
    // shortest that passes has 4 bytes, with ETX at index 1.
    return reply.size() > 3 && reply.at(reply.size() - 3) == vl408::ETX;
}

Exchange LinkRunner::run(int operation)
{
    Exchange ex;
    m_library.setCommunicateType(operation);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    if (!socket.waitForConnected(tvtest::waitMs())) {
        ex.result = SEND_ERROR;
        return ex;
    }
    // Outlives a single step: when the library asks for more, new bytes are appended to it, and it
    // is cleared only when a new frame is fetched.
    QByteArray reply;
    bool needFrame = true;
    int expected = 0;
    for (int step = 0; step < maxSteps; ++step) {
        if (needFrame) {
            char buffer[vl408::FrameBufferSize] = {};
            int length = 0;
            bool unknown = false;
            expected = m_library.getSendFrame(buffer, length, unknown);
            if (length <= 0) {
                ex.result = NoFrame;
                return ex;
            }
            ex.frames.append(QByteArray(buffer, length));
            reply.clear();
            if (socket.write(buffer, length) != length ||
                !socket.waitForBytesWritten(tvtest::waitMs())) {
                ex.result = SEND_ERROR;
                return ex;
            }
        }
        QByteArray local;
        int empty = 0;
        // The expected size is compared with the bytes of this step alone, so a continued read
        // waits for new data instead of counting what came before. The empty waits are also
        // counted per step: with the defaults, three unscaled waits of 300 ms give TIME_OUT after
        // about 900 ms.
        while (expected > local.size()) {
            if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(readWaitMs)) {
                if (++empty >= maxEmptyReads) {
                    ex.result = TIME_OUT;
                    return ex;
                }
                continue;
            }
            local += socket.readAll();
            if (replyComplete(local))
                break;
        }
        reply += local;
        // The library gets the whole reply gathered since the last frame, not just the newest
        // piece.
        const int result = m_library.dealRcvFrame(reply.data(), reply.size(), &ex.lines);
        switch (result) {
        case CONTINUT_READ:
        case READ_RETRY: needFrame = false; break;
        case READ_OK:
        case WAIT_1S:
        case ETHERNET_RE_CONNECT_IP: needFrame = true; break;
        default: ex.result = result; return ex;
        }
    }
    // Running out of steps ends with the same NoFrame as a library that has nothing to send.
    ex.result = NoFrame;
    return ex;
}

QString frameText(const QByteArray &frame)
{
    QString out;
    for (const char c : frame) {
        if (c == vl408::STX)
            out += QStringLiteral("<STX>");
        else if (c == vl408::ETX)
            out += QStringLiteral("<ETX>");
        else if (c == vl408::ENQ)
            out += QStringLiteral("<ENQ>");
        else
            out += QLatin1Char(c);
    }
    return out;
}
