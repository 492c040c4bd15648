#pragma once

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// A reading of the PC's local time, broken down as the clock instructions and registers
// use it.
struct SimClockReading
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 0; // Monday 1 .. Sunday 7
};

// Marks one scan on the thread that runs it, for scanClockReading. Scans on other threads
// keep readings of their own.
class SimScanClock
{
public:
    SimScanClock();
    ~SimScanClock();
    SimScanClock(const SimScanClock &) = delete;
    SimScanClock &operator=(const SimScanClock &) = delete;

private:
    int m_outerState;
    SimClockReading m_outerReading;
};

// The simulated controller's time base: a 10 ms tick in a thread of its own toggles the
// clock relays, copies the PC clock into the clock registers every second, watches the
// scan time and advances the running timed instructions (timers driven by OUT T, hour
// meters HOUR and DHOUR, annunciator timers ANS). The handlers only enter and remove
// their instructions in four lists, guarded by one mutex. The tick thread is a plain
// thread waiting on a condition variable, so that stop ends it at once.
class simulaterTimer : public QObject
{
    Q_OBJECT
public:
    static simulaterTimer *instance();

    virtual void start();
    virtual void stop();
    void connectTimer();
    void setScanActive(bool active);
    // True while the scan thread is inside a scan (what the watchdog counts ticks of).
    bool isScanActive() const { return m_scanActive.load(); }
    bool isTicking() const;

    // Inserts (key, operands) into the list of "OUT", "HOUR", "DHOUR" or "ANS" unless
    // the key is there already; other mnemonics are ignored.
    void addTimedInstruction(const QString &mnemonic, int key, const QStringList &operands);
    void removeTimedInstruction(const QString &mnemonic, int key);

    // Copies of the lists, for inspection.
    QMap<int, QStringList> timedInstructions(const QString &mnemonic) const;
    void clearTimedInstructions();
    int tickCount() const { return m_tickCount.load(); }

    // Where the tick takes the PC's local time from, and whether timed instructions run
    // (they stand still while the simulated controller is not scanning). Tests step the
    // tick by hand through onTimtOut. An empty function restores the default.
    void setClockSource(std::function<QDateTime()> clock);
    // The PC's local time from the clock source. The default source converts the system
    // clock to local time once a second per thread.
    QDateTime localTime() const { return m_clock(); }
    // The same time broken down. From the default source it is broken down once a second
    // per thread, so that a reading costs one look at the system clock.
    SimClockReading clockReading() const;
    // What a clock instruction reads: inside a scan on this thread, the clock as of the
    // scan's first read, so that every read of one scan agrees; outside a scan, the clock
    // now.
    SimClockReading scanClockReading() const;
    void setScanningProbe(std::function<bool()> probe);
    // Hand-stepped: start and stop run no thread; ticks come only from onTimtOut calls.
    void setHandStepped(bool handStepped);

signals:
    void startSignal(int nMsc);
    void stopSignal();
    void TimeOut();
    void deletelater();

public slots:
    void onTimtOut();

private:
    simulaterTimer();
    ~simulaterTimer() override;
    QMap<int, QStringList> *listOf(const QString &mnemonic);
    void tickLoop();
    void tickClock(int tick);
    void advanceTimers(int tick);
    void advanceHourMeters(QMap<int, QStringList> &entries, bool wide);
    void advanceAnnunciators();
    bool isFirstTimerUser(int key, int timer) const;

    std::atomic<int> m_tickCount{0};
    std::atomic<int> m_scanTicks{0};
    std::atomic<bool> m_scanActive{false};
    bool m_connected = false;
    bool m_handStepped = false;
    std::atomic<bool> m_ticking{false};
    std::thread m_worker;
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    bool m_stopRequested = false;
    std::function<QDateTime()> m_clock;
    bool m_defaultClock = true;
    std::function<bool()> m_scanning;

    QMap<int, QStringList> timerEntries;
    QMap<int, QStringList> hourEntries;
    QMap<int, QStringList> doubleHourEntries;
    QMap<int, QStringList> annunciatorEntries;
    mutable std::mutex mutex;
};
