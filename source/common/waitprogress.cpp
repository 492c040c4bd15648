#include "waitprogress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace tv {
namespace {

std::atomic<WaitProgress *> g_progress{nullptr};

// Holds back the closing of windows while the GUI thread waits: the code that waits
// may still use what a window owns. Dialogs opened during the wait close as usual.
class CloseDeferral : public QObject
{
public:
    CloseDeferral() { QCoreApplication::instance()->installEventFilter(this); }
    ~CloseDeferral() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        for (const QPointer<QObject> &window : qAsConst(m_deferred)) {
            if (window)
                QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Close || !watched->isWidgetType() ||
            watched->inherits("QDialog"))
            return false;
        event->ignore();
        if (!m_deferred.contains(watched))
            m_deferred.append(watched);
        return true;
    }

private:
    QList<QPointer<QObject>> m_deferred;
};

// The exit code of our own wake-ups of the local loop: not one an application quits with.
constexpr int kWake = 0x5741;
// The thread has emitted finished and only returns from run().
constexpr unsigned long kFinishGraceMs = 5000;

} // namespace

WaitProgress::~WaitProgress() = default;

WaitProgress *WaitProgress::current()
{
    return g_progress.load();
}

void WaitProgress::install(WaitProgress *progress)
{
    g_progress = progress;
}

ThreadWaitOutcome waitForThread(QThread *thread, const ThreadWaitOptions &options)
{
    if (!thread || thread->isFinished() || !thread->isRunning())
        return ThreadWaitOutcome::Finished;
    // Without an application (or off its thread) there is no event loop to keep.
    if (!QCoreApplication::instance() ||
        QThread::currentThread() != QCoreApplication::instance()->thread()) {
        if (options.limitMs < 0)
            return thread->wait() ? ThreadWaitOutcome::Finished : ThreadWaitOutcome::TimedOut;
        return thread->wait(static_cast<unsigned long>(options.limitMs))
                   ? ThreadWaitOutcome::Finished
                   : ThreadWaitOutcome::TimedOut;
    }

    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    bool finished = false;
    QObject::connect(thread, &QThread::finished, &loop, [&] {
        finished = true;
        loop.exit(kWake);
    });
    QTimer poll;
    poll.setInterval(qMax(1, options.pollMs));
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] { loop.exit(kWake); });
    poll.start();

    CloseDeferral closes;
    WaitProgress *shown = nullptr;
    ThreadWaitOutcome outcome = ThreadWaitOutcome::Finished;
    for (;;) {
        if (finished || !thread->isRunning()) {
            outcome = ThreadWaitOutcome::Finished;
            break;
        }
        if (options.limitMs >= 0 && elapsed.elapsed() >= options.limitMs) {
            outcome = ThreadWaitOutcome::TimedOut;
            break;
        }
        if (shown && shown->cancelled()) {
            outcome = ThreadWaitOutcome::Cancelled;
            break;
        }
        if (!shown && options.progressDelayMs >= 0 &&
            elapsed.elapsed() >= options.progressDelayMs) {
            shown = WaitProgress::current();
            if (shown)
                shown->begin(options.text);
        }
        // Anything but our own wake-up means the application is leaving its event loop
        // (a loop started now would return at once).
        const int why =
            loop.exec(shown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        if (why != kWake && !finished) {
            outcome = ThreadWaitOutcome::Interrupted;
            break;
        }
    }
    if (shown)
        shown->end();
    if (outcome == ThreadWaitOutcome::Finished)
        thread->wait(kFinishGraceMs); // finished is emitted just before the thread returns
    return outcome;
}

void pauseOnEventLoop(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace tv
