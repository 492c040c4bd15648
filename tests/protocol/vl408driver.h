// Drives the built VL408 library the way the communication thread does: asks for a frame,
// writes it to the emulator, reads the reply to its end and hands it back, until the
// operation ends. Every wait is bounded.
#pragma once

#include "vl408/vl408interface.h"

#include <QByteArray>
#include <QLibrary>
#include <QStringList>

#include "controller.h"
#include "testtiming.h"

class Vl408Library
{
public:
    Vl408Library();
    bool isLoaded() const { return m_library.isLoaded(); }
    QString errorString() const { return m_library.errorString(); }
    QFunctionPointer resolve(const char *name) { return m_library.resolve(name); }
    static QString path();

    vl408::SetCommunicateTypeFn setCommunicateType = nullptr;
    vl408::GetSendFrameFn getSendFrame = nullptr;
    vl408::DealRcvFrameFn dealRcvFrame = nullptr;
    vl408::SetPLCTypeFn setPLCType = nullptr;
    vl408::IsPLCRunFn isPLCRun = nullptr;
    vl408::GetPLCCapacityFn getPLCCapacity = nullptr;
    vl408::SetPLCClockFn setPLCClock = nullptr;
    vl408::SetPLCIPFn setPLCIP = nullptr;
    vl408::SetPLCIPReadIPInfoFn setPLCIPReadIPInfo = nullptr;
    vl408::InformationReadingFn informationReading = nullptr;
    vl408::GetDataFn getData = nullptr;

private:
    QLibrary m_library;
};

struct Exchange
{
    int result =
        -1; // the RcvFrameResult that ended the exchange (TIME_OUT, SEND_ERROR from the link)
    QStringList lines;        // status lines of the library
    QList<QByteArray> frames; // frames written, in order
};

class LinkRunner
{
public:
    LinkRunner(Vl408Library &library, quint16 port)
        : m_library(library)
        , m_port(port)
    {}

    // Runs the selected operation over a fresh connection, as one exchange of the thread.
    Exchange run(int operation);

    int readWaitMs = tvtest::scaledMs(300); // one empty read
    int maxEmptyReads = 3;
    int maxSteps = 200;
    static constexpr int NoFrame = -1;

private:
    Vl408Library &m_library;
    quint16 m_port;
};

// The same loop without a socket: replies come straight from an in-process controller.
// frameFn(buffer, length) and replyFn(reply, length, lines) are a module's own functions.
template <typename FrameFn, typename ReplyFn>
Exchange runInProcess(tvemu::Controller &controller, FrameFn frameFn, ReplyFn replyFn,
                      int maxSteps = 200)
{
    Exchange ex;
    for (int step = 0; step < maxSteps; ++step) {
        char buffer[vl408::FrameBufferSize] = {};
        int length = 0;
        frameFn(buffer, length);
        if (length <= 0) {
            ex.result = LinkRunner::NoFrame;
            return ex;
        }
        const QByteArray frame(buffer, length);
        ex.frames.append(frame);
        const tvemu::Controller::Reply answer = controller.respond(frame);
        QByteArray reply = answer.bytes;
        QByteArray later = answer.later;
        if (reply.isEmpty() && later.isEmpty()) {
            ex.result = TIME_OUT;
            return ex;
        }
        int result = replyFn(reply.data(), reply.size(), &ex.lines);
        while (result == CONTINUT_READ || result == READ_RETRY) {
            if (later.isEmpty()) {
                ex.result = TIME_OUT;
                return ex;
            }
            reply += later;
            later.clear();
            result = replyFn(reply.data(), reply.size(), &ex.lines);
        }
        if (result != READ_OK) {
            ex.result = result;
            return ex;
        }
    }
    ex.result = LinkRunner::NoFrame;
    return ex;
}

// runInProcess for a module with getSendFrame(buffer, length) and dealRcvFrame(reply, length,
// lines).
template <typename Module>
Exchange runModule(tvemu::Controller &controller, Module &op)
{
    return runInProcess(
        controller, [&](char *b, int &l) { op.getSendFrame(b, l); },
        [&](char *r, int l, QStringList *lines) { return op.dealRcvFrame(r, l, lines); });
}

// Frame bytes written as text: STX and ETX as "<STX>" and "<ETX>", ENQ as "<ENQ>".
QString frameText(const QByteArray &frame);

// True when the bytes read so far form a complete reply for the thread's rule.
bool replyComplete(const QByteArray &reply);
