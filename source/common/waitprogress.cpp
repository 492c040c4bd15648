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
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tv {
namespace {

std::atomic<WaitProgress *> g_progress{nullptr};

// Holds back the closing of windows while the GUI thread waits: the code that waits
// may still use what a window owns. Dialogs opened during the wait close as usual.
class CloseDeferral : public QObject
{
public:
    // spontaneousOnly: only closes that come from the window system are held back;
    // the work itself may close windows.
    explicit CloseDeferral(bool spontaneousOnly = false)
        : m_spontaneousOnly(spontaneousOnly)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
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
            watched->inherits("QDialog") || (m_spontaneousOnly && !event->spontaneous()))
            return false;
        event->ignore();
        if (!m_deferred.contains(watched))
            m_deferred.append(watched);
        return true;
    }

private:
    QList<QPointer<QObject>> m_deferred;
    bool m_spontaneousOnly;
};

// The exit code of our own wake-ups of the local loop: not one an application quits with.
constexpr int kWake = 0x5741;
// The thread has emitted finished and only returns from run().
constexpr unsigned long kFinishGraceMs = 5000;

} // namespace

WaitProgress::~WaitProgress() = default;

void WaitProgress::progress(int, int) {}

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

namespace {
GuiWorkProgress *g_work = nullptr;
int g_workDelayMs = 500;
qint64 g_workPollMs = 50;

qint64 monotonicMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

bool onGuiThread()
{
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// glibc sets small freed blocks aside and merges them all at the next large allocation
// or free: after the millions of small frees of a large program's uses that merge alone
// paused the loop for 80 ms. Merged at every pass, each merge is short. Setting the
// small-block limit to glibc's default merges them and changes nothing else.
void mergeFreedBlocks()
{
#ifdef __GLIBC__
    mallopt(M_MXFAST, 64 * sizeof(size_t) / 4);
#endif
}
} // namespace

class GuiWorkProgress::Deferral : public CloseDeferral
{};

GuiWorkProgress::GuiWorkProgress(const QString &text)
    : m_text(text)
    , m_outer(g_work)
    , m_started(monotonicMs())
    , m_lastPoll(m_started)
{
    if (!onGuiThread())
        return;
    if (!m_outer)
        m_closes = new Deferral;
    g_work = this;
}

GuiWorkProgress::~GuiWorkProgress()
{
    if (m_shown)
        m_shown->end();
    if (g_work == this)
        g_work = m_outer;
    delete m_closes;
}

int GuiWorkProgress::delayMs()
{
    return g_workDelayMs;
}

void GuiWorkProgress::setDelayMs(int ms)
{
    g_workDelayMs = ms;
}

int GuiWorkProgress::pollMs()
{
    return int(g_workPollMs);
}

void GuiWorkProgress::setPollMs(int ms)
{
    g_workPollMs = qMax(0, ms);
}

bool GuiWorkProgress::step()
{
    // The clock is read every few calls only: a step may be a single line.
    if (!m_cancelled && (m_calls++ % 64 == 0 || m_shown))
        poll(true);
    return !m_cancelled;
}

bool GuiWorkProgress::progress(int done, int total)
{
    if (m_cancelled)
        return false;
    m_done = done;
    m_total = total;
    poll(true, true);
    return !m_cancelled;
}

bool GuiWorkProgress::stepRunning()
{
    return !g_work || g_work->step();
}

bool GuiWorkProgress::yieldRunning()
{
    if (!g_work)
        return true;
    if (!g_work->m_cancelled)
        g_work->poll(true, false, true);
    return !g_work->m_cancelled;
}

void GuiWorkProgress::cancel()
{
    for (GuiWorkProgress *w = this; w; w = w->m_outer)
        w->m_cancelled = true;
}

void GuiWorkProgress::keepResponsive()
{
    static unsigned calls = 0;
    if (g_work && calls++ % 64 == 0)
        g_work->poll(false);
}

void GuiWorkProgress::keepResponsiveNow()
{
    if (g_work)
        g_work->poll(false, false, true);
}

WaitProgress *GuiWorkProgress::shownBox() const
{
    // An outer work that shows its box answers for Cancel.
    WaitProgress *box = m_shown;
    for (GuiWorkProgress *o = m_outer; o && !box; o = o->m_outer)
        box = o->m_shown;
    return box;
}

bool GuiWorkProgress::lookAtCancel()
{
    if (!m_cancelled && g_work == this) {
        WaitProgress *box = shownBox();
        if (box && box->cancelled())
            cancel();
    }
    return !m_cancelled;
}

void GuiWorkProgress::poll(bool allowCancel, bool report, bool force)
{
    if (g_work != this || !onGuiThread())
        return;
    const qint64 now = monotonicMs();
    WaitProgress *box = shownBox();
    if (!box && g_workDelayMs >= 0 && now - m_started >= g_workDelayMs) {
        m_shown = WaitProgress::current();
        if (m_shown) {
            m_shown->begin(m_text);
            box = m_shown;
            m_lastPoll = now - g_workPollMs;
        }
    }
    // A report is rare (a part of the work) and is shown at once.
    if (!report && !force && now - m_lastPoll < g_workPollMs)
        return;
    m_lastPoll = now;
    if (report && box && m_total > 0)
        box->progress(m_done, m_total);
    mergeFreedBlocks();
    QCoreApplication::processEvents(box ? QEventLoop::AllEvents
                                        : QEventLoop::ExcludeUserInputEvents);
    if (allowCancel && box && box->cancelled())
        cancel();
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
