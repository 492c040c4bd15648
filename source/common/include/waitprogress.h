// Waiting on the GUI thread for work that runs on another thread, without freezing the
// window: the event loop keeps running, and a wait that lasts is shown to the user, who
// may cancel it. Qt Core only: logic libraries wait here; the program installs a
// Widgets progress box at start-up, tests a scripted one.
#pragma once

#include <QList>
#include <QString>

class QThread;

namespace tv {

// What the user sees of a long wait (in the manner of a job's UI delegate).
class WaitProgress
{
public:
    virtual ~WaitProgress();
    // The wait has lasted long enough to be shown; text says what is waited for.
    virtual void begin(const QString &text) = 0;
    // True once the user asked to stop the wait shown by begin().
    virtual bool cancelled() const = 0;
    // The wait shown by begin() is over.
    virtual void end() = 0;
    // Tells the user why an exchange ended early (for example that it was cancelled).
    virtual void showMessage(const QString &text) = 0;
    // How far the shown work is: done of total parts (a busy bar until first called).
    virtual void progress(int done, int total);

    // The installed delegate; nullptr when none is: waits are then neither shown nor
    // cancellable.
    static WaitProgress *current();
    // Installs progress (not owned); nullptr removes it.
    static void install(WaitProgress *progress);
};

struct ThreadWaitOptions
{
    int limitMs = -1;          // longest wait; -1: no limit
    int progressDelayMs = 500; // the wait is shown from then on; -1: never
    int pollMs = 50;           // how often the limit and the cancel button are checked
    QString text;              // what the progress box says
};

enum class ThreadWaitOutcome {
    Finished,    // the thread ended
    TimedOut,    // the limit passed first
    Cancelled,   // the user cancelled the wait
    Interrupted, // the application is quitting
};

// Runs the event loop until thread has finished. Until the wait is shown, user input is
// held back (delivered afterwards); once shown, the progress box is modal. A window
// asked to close during the wait closes once the wait is over. The thread itself is
// left as it is whatever the outcome.
ThreadWaitOutcome waitForThread(QThread *thread, const ThreadWaitOptions &options);

// Runs the event loop for ms milliseconds.
void pauseOnEventLoop(int ms);

// Long work done on the GUI thread itself, in steps (reading, converting and loading a
// large program file). Between steps the event loop runs now and then; once the work
// has lasted the delay it is shown with Cancel, user input being held back until then.
// One at a time; a second one made while the first lives only shares its box.
class GuiWorkProgress
{
public:
    explicit GuiWorkProgress(const QString &text);
    ~GuiWorkProgress();
    GuiWorkProgress(const GuiWorkProgress &) = delete;
    GuiWorkProgress &operator=(const GuiWorkProgress &) = delete;

    // Between two steps of the work: false once the user asked to stop.
    bool step();
    // Between two parts of the work (a program of several): shows done of total and
    // looks at Cancel at once. False once the user asked to stop.
    bool progress(int done, int total);
    // Cancel stops the whole work: an outer work that shares the box is cancelled too.
    bool wasCancelled() const { return m_cancelled; }
    // Looks at Cancel now, after a step that could not stop half-way: false once the
    // user asked to stop.
    bool lookAtCancel();

    // For the work of an inner step that may stop between its stages: false once the
    // user asked to stop the running work. True when no work runs.
    static bool stepRunning();
    // The same, letting the event loop run now however short the work has been: for the
    // points where the user must get a chance to stop it.
    static bool yieldRunning();

    // For loops deep inside one step (a converter) that cannot stop half-way: keeps the
    // shown progress painting without looking at Cancel. Nothing when no work runs.
    static void keepResponsive();
    // The same, the loop run now however short the time since its last run: before a
    // step that cannot be cut and may last (a table taking thousands of rows at once).
    static void keepResponsiveNow();

    // How long work runs before it is shown (500 ms); tests shorten it.
    static int delayMs();
    static void setDelayMs(int ms);
    // The least time between two runs of the event loop (50 ms); with 0 it runs at every
    // look (every 64th step or keepResponsive), whatever the machine's speed: for tests.
    static int pollMs();
    static void setPollMs(int ms);

private:
    void poll(bool allowCancel, bool report = false, bool force = false);
    WaitProgress *shownBox() const;
    void cancel();

    QString m_text;
    class Deferral;
    Deferral *m_closes = nullptr;
    WaitProgress *m_shown = nullptr;
    GuiWorkProgress *m_outer = nullptr;
    qint64 m_started = 0;
    qint64 m_lastPoll = 0;
    unsigned m_calls = 0;
    bool m_cancelled = false;
    int m_done = 0;
    int m_total = 0;
};

// Lets go of a large list a piece at a time, keeping the running work responsive: a
// list of millions of lines takes longer to free than a step may last. A list shared
// with another only loses this reference.
template <class T>
void releaseResponsively(QList<T> &list)
{
    if (list.isDetached())
        while (!list.isEmpty()) {
            list.removeLast();
            GuiWorkProgress::keepResponsive();
        }
    list = QList<T>();
}

} // namespace tv
