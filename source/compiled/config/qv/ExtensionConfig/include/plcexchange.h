#pragma once

#include "modext_global.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace qv {
struct CommTaskFRAME_FUN;

// What the board and the expansion-module windows share of their controller
// exchanges: the request frames, the reply checks and the hand-over from a task's
// outcome to the window.
namespace plcexchange {

// Runs one exchange: the first callable writes the next request frame and its length,
// the second consumes one reply.
using CommTaskRunner =
    std::function<void(std::function<bool(char *, int &)>, std::function<bool(char *, int)>)>;

// STX and the one-character command, completed by feedsum.
MODEXT_EXPORT void commandFrame(qv::CommTaskFRAME_FUN &frame, char command);
// The controller model and version query.
MODEXT_EXPORT void modelAndVersionFrame(qv::CommTaskFRAME_FUN &frame);
// Completes the frame by feedsum and copies it into the runner's buffer.
MODEXT_EXPORT void copyFrame(qv::CommTaskFRAME_FUN &frame, char *buf, int &len);
// The bytes as lower-case hexadecimal, for the log.
MODEXT_EXPORT std::string hexText(const char *data, int len);

// The length of the text between STX and ETX of a data reply whose sum is right.
// Throws std::runtime_error for a reply with a wrong sum or without ETX.
MODEXT_EXPORT int replyTextLength(char *data, int len);
// Throws std::runtime_error unless the reply is an ACK whose sum is right.
MODEXT_EXPORT void checkAcknowledged(char *data, int len);

// One read or write task: it builds its request and takes its reply; the outcome is
// one of the two signals, emitted on the thread that handles the reply.
class MODEXT_EXPORT Exchange : public QObject
{
    Q_OBJECT
public:
    explicit Exchange(const char *name);
    virtual bool getSendData(char *buf, int &len) = 0;
    virtual bool dealRcvData(char *data, int len) = 0;

    // Hands the task to the runner; nothing happens without one.
    bool runWith(const CommTaskRunner &runner);

signals:
    void success();
    void errorOccurred();

protected:
    // Logs the reply, runs the handler and emits success when it returns or
    // errorOccurred, with the reason in the log, when it throws. Returns false: the
    // exchange is over either way.
    bool settle(char *data, int len, const std::function<void()> &handle);
    // Logs the request the task sends.
    void logSent(const char *buf, int len) const;
    const char *name() const { return m_name; }

private:
    const char *m_name;
};

// A read of one reply text: the request is STX and the command character; the text
// between STX and ETX of a reply whose sum is right goes to takeText.
class MODEXT_EXPORT CommandRead : public Exchange
{
    Q_OBJECT
public:
    CommandRead(const char *name, char command);
    bool getSendData(char *buf, int &len) override;
    bool dealRcvData(char *data, int len) override;

protected:
    // Throws std::runtime_error for a text it cannot take.
    virtual void takeText(char *text, int len) = 0;

private:
    char m_command;
};

// Hands the task's outcome to the window's slots, queued: the reply may be handled
// on the link's thread.
template <class Window>
void connectOutcome(Exchange &task, Window *window, void (Window::*succeeded)(),
                    void (Window::*failed)())
{
    QObject::connect(&task, &Exchange::success, window, succeeded, Qt::QueuedConnection);
    QObject::connect(&task, &Exchange::errorOccurred, window, failed, Qt::QueuedConnection);
}

// The window's outcome message: "Tip" for a finished transfer, "Warning" for a failed.
MODEXT_EXPORT void tellOutcome(QWidget *window, bool finished, const QString &text);

} // namespace plcexchange
} // namespace qv
