/*
 * Builds request frames for a controller and runs one request and its reply as an Exchange.
 * runWith hands the runner two callbacks: getSendData fills the request, and dealRcvData takes the
 * reply through settle, which turns any std::exception into errorOccurred and a normal return into
 * success. The check functions report a bad reply by throwing, so they belong inside the handler
 * given to settle.
 */
#include "plcexchange.h"

#include "commtaskutils.h"
#include "userinteraction.h"

#include <QByteArray>

#include <spdlog/spdlog.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace qv {
namespace plcexchange {

// dataLen counts STX as well as the command. For '0' (0x30) the sum with ETX is 0x33, so the five
// bytes are 02 30 03 33 33.
void commandFrame(qv::CommTaskFRAME_FUN &frame, char command)
{
    frame.buf[0] = qv::CommTaskUtils::STX;
    frame.buf[1] = command;
    frame.dataLen = 2;
    qv::CommTaskUtils::feedsum(frame);
}

// The text is E0080DC06, nine characters that with STX make dataLen 10; feedsum then brings the
// frame to 13.
void modelAndVersionFrame(qv::CommTaskFRAME_FUN &frame)
{
    frame.buf[0] = qv::CommTaskUtils::STX;
    std::memcpy(frame.buf + 1, "E00", 3);
    frame.buf[4] = qv::CommTaskUtils::d2a_(8);
    frame.buf[5] = qv::CommTaskUtils::d2a_(0);
    frame.buf[6] = qv::CommTaskUtils::d2a_(13);
    frame.buf[7] = qv::CommTaskUtils::d2a_(12);
    std::memcpy(frame.buf + 8, "06", 2);
    frame.dataLen = 10;
    qv::CommTaskUtils::feedsum(frame);
}

// buf must have room for frameLen bytes. If feedsum refuses the frame, nothing is copied and len
// becomes 0.
void copyFrame(qv::CommTaskFRAME_FUN &frame, char *buf, int &len)
{
    qv::CommTaskUtils::feedsum(frame);
    std::memcpy(buf, frame.buf, size_t(frame.frameLen));
    len = frame.frameLen;
}

std::string hexText(const char *data, int len)
{
    // A negative length would make QByteArray look for a terminating zero, so it is raised to 0.
    return QByteArray(data, qMax(0, len)).toHex().toStdString();
}

// Counts the characters between STX and the first ETX: for 02 41 42 03 plus two sum digits, ETX is
// at 3 and the result is 2. A lone ACK passes the sum check but has no ETX, so it throws.
int replyTextLength(char *data, int len)
{
    if (!qv::CommTaskUtils::returnValueCheckSumming(data, len))
        throw std::runtime_error("return Value Check Sum failed.");
    const char *etx =
        static_cast<const char *>(std::memchr(data, qv::CommTaskUtils::ETX, size_t(len)));
    if (!etx)
        throw std::runtime_error("response data invalid.");
    return int(etx - data) - 1;
}

void checkAcknowledged(char *data, int len)
{
    if (!qv::CommTaskUtils::returnValueCheckSumming(data, len))
        throw std::runtime_error("return Value Check Sum failed.");
    // A data frame with a right sum passes the check above too, so the first byte must still be
    // tested.
    if (len < 1 || data[0] != qv::CommTaskUtils::ACK)
        throw std::runtime_error("response data invalid.");
}

Exchange::Exchange(const char *name)
    : m_name(name)
{}

// True means that the runner was called, not that the exchange succeeded. The callbacks capture
// this, so the object must outlive their use.
bool Exchange::runWith(const CommTaskRunner &runner)
{
    if (!runner)
        return false;
    runner([this](char *buf, int &len) { return getSendData(buf, len); },
           [this](char *buf, int len) { return dealRcvData(buf, len); });
    return true;
}

bool Exchange::settle(char *data, int len, const std::function<void()> &handle)
{
    try {
        spdlog::info("{}.dealRcvData: {}", m_name, hexText(data, len));
        handle();
        emit success();
    } catch (const std::exception &e) {
        spdlog::warn("exception: {0}", e.what());
        emit errorOccurred();
    }
    // The result is the same for both outcomes; only the signals tell them apart.
    return false;
}

void Exchange::logSent(const char *buf, int len) const
{
    spdlog::info("{}.getSendData: {}", m_name, hexText(buf, len));
}

CommandRead::CommandRead(const char *name, char command)
    : Exchange(name)
    , m_command(command)
{}

bool CommandRead::getSendData(char *buf, int &len)
{
    // The frame holds a buffer of 128 KB, so it is put on the heap and not on the stack.
    auto frame = std::make_unique<qv::CommTaskFRAME_FUN>();
    commandFrame(*frame, m_command);
    std::memcpy(buf, frame->buf, size_t(frame->frameLen));
    len = frame->frameLen;
    logSent(buf, len);
    return true;
}

bool CommandRead::dealRcvData(char *data, int len)
{
    return settle(data, len, [this, data, len] {
        const int textLen = replyTextLength(data, len);
        spdlog::info("{}.content: {}", name(), hexText(data + 1, textLen));
        // The text is passed as a pointer into the reply and is followed by ETX, not by a zero, so
        // takeText must go by the length.
        takeText(data + 1, textLen);
    });
}

void tellOutcome(QWidget *window, bool finished, const QString &text)
{
    using UI = tv::UserInteraction;
    UI::current().message(
        window, finished ? UI::MessageKind::Information : UI::MessageKind::Warning,
        finished ? QObject::tr("Tip") : QObject::tr("Warning"), text, UI::Ok, UI::Ok);
}

} // namespace plcexchange
} // namespace qv
