/*
 * Drives timed device values on a 10 ms tick, run by a worker thread unless hand-stepped.
 * Instructions are registered by mnemonic and key; a tick checks the length of an active scan,
 * updates the clock relays and registers and, while the probe reports scanning, advances the
 * registered timers, hour meters and annunciators. One mutex guards the lists, and a tick takes it
 * after the device memory guard. stop joins the worker before it clears the lists. Clock readings
 * are cached per thread, and a SimScanClock lets a scan keep one reading throughout.
 */
#include "simtimer.h"

#include "simdevicememory.h"
#include "simerrors.h"
#include "simoperands.h"
#include "simthread.h"

#include <chrono>
#include <limits>

namespace {

// The tick periods below are counted in this unit: 10 ticks are 100 ms and 100 ticks a second.
// Changing it changes the pace of them all.
constexpr int kTickMs = 10;

// Lowest byte first. Each byte is widened to unsigned before the shift, so that a high bit in b[3]
// is not shifted into the sign of an int.
std::int32_t fromBytes(const unsigned char *b)
{
    return std::int32_t(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                        (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24));
}

void toBytes(std::int32_t v, unsigned char *b)
{
    const auto u = std::uint32_t(v);
    b[0] = u & 0xFF;
    b[1] = (u >> 8) & 0xFF;
    b[2] = (u >> 16) & 0xFF;
    b[3] = (u >> 24) & 0xFF;
}

int readWordAt(const QString &letter, int n)
{
    unsigned char b[4] = {0, 0, 0, 0};
    readSoftComponent(letter, n, 1, b);
    return std::int16_t(std::uint16_t(b[0] | (b[1] << 8)));
}

// Only one word is written, so a value beyond 16 bits loses its upper half. The copy keeps the
// caller's string out of reach of the call.
void writeWordAt(const QString &letter, int n, int value)
{
    unsigned char b[4];
    toBytes(value, b);
    QString l = letter;
    writeSoftComponent(l, n, 1, b);
}

bool readBitAt(const QString &letter, int n)
{
    unsigned char b[4] = {0, 0, 0, 0};
    readSoftComponent(letter, n, 1, b);
    return b[0] & 1;
}

void writeBitAt(const QString &letter, int n, bool on)
{
    const unsigned char b[4] = {static_cast<unsigned char>(on ? 1 : 0), 0, 0, 0};
    QString l = letter;
    writeSoftComponent(l, n, 1, b);
}

// A set value: a constant (keeping its full value), else the signed 16-bit device value,
// or with wide the signed 32-bit value of two words.
std::int32_t setValueOf(const QString &operand, bool wide = false)
{
    QString op = operand;
    unsigned char b[4] = {0, 0, 0, 0};
    if (parseConstantOperand(op, wide ? 4 : 2, b))
        return fromBytes(b);
    // Starts again from the original text, so the read does not depend on what the failed parse
    // left in op.
    op = operand;
    if (wide) {
        readOperandValue(op, 4, 2, b);
        return fromBytes(b);
    }
    readOperandValue(op, 2, 1, b);
    return std::int16_t(std::uint16_t(b[0] | (b[1] << 8)));
}

// Whole seconds of the system clock since the epoch, rounded down.
qint64 systemSecond()
{
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
    // Integer division truncates toward zero, so times before the epoch are shifted first: -1500
    // ms becomes -2499 / 1000 = -2.
    return ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
}

// The system clock as local time, converted once a second per thread: the conversion
// costs microseconds, and the clock users need whole seconds only.
QDateTime cachedLocalTime()
{
    // The smallest value stands for nothing cached yet, which makes the first call on a thread
    // convert.
    thread_local qint64 second = std::numeric_limits<qint64>::min();
    thread_local QDateTime local;
    const qint64 s = systemSecond();
    if (s != second) {
        second = s;
        local = QDateTime::fromSecsSinceEpoch(s, Qt::LocalTime);
    }
    return local;
}

SimClockReading brokenDown(const QDateTime &t)
{
    const QDate date = t.date();
    const QTime time = t.time();
    SimClockReading r;
    r.year = date.year();
    r.month = date.month();
    r.day = date.day();
    r.hour = time.hour();
    r.minute = time.minute();
    r.second = time.second();
    r.dayOfWeek = date.dayOfWeek();
    return r;
}

// The default source broken down, once a second per thread: each thread keeps its own
// copy, so that the scan and tick threads share nothing.
SimClockReading cachedClockReading()
{
    thread_local qint64 second = std::numeric_limits<qint64>::min();
    thread_local SimClockReading reading;
    const qint64 s = systemSecond();
    if (s != second) {
        second = s;
        reading = brokenDown(QDateTime::fromSecsSinceEpoch(s, Qt::LocalTime));
    }
    return reading;
}

// The scan in progress on this thread: none, one that has not read the clock yet, or one
// holding its reading.
enum ScanClockState { kNoScan, kScanUnread, kScanRead };
// Being per thread, the state set by a scan does not affect clock readings taken on the tick
// thread.
thread_local int t_scanClockState = kNoScan;
thread_local SimClockReading t_scanReading;

// The timer number an operand names (parsed as a bit); -1 when it names none.
int timerNumber(const QString &operand)
{
    QString text = operand;
    QString letter;
    int n = 0;
    if (!parseOperandAddress(text, 1, letter, n) || letter != QLatin1String("T"))
        return -1;
    return n;
}

// Step of a timer's current value per tick, by timer number.
int timerStep(int n, int tick)
{
    const bool tenth = tick % 10 == 0;
    if (n >= 0 && n <= 199)
        return tenth ? 1 : 0;
    if (n >= 200 && n <= 245)
        return 1;
    if (n >= 246 && n <= 249)
        return 10;
    if (n >= 250 && n <= 255)
        return tenth ? 1 : 0;
    if (n >= 256 && n <= 511)
        return 10;
    return 0;
}

} // namespace

simulaterTimer *simulaterTimer::instance()
{
    static simulaterTimer timer;
    return &timer;
}

// Empty functions select the defaults, so both callables are set before a tick can use them.
simulaterTimer::simulaterTimer()
{
    setClockSource({});
    setScanningProbe({});
}

simulaterTimer::~simulaterTimer()
{
    stop();
}

void simulaterTimer::connectTimer()
{
    m_connected = true;
}

void simulaterTimer::setHandStepped(bool handStepped)
{
    m_handStepped = handStepped;
}

// A second call while ticking does nothing. When hand-stepped the timer counts as ticking but no
// worker is created.
void simulaterTimer::start()
{
    if (m_ticking)
        return;
    m_ticking = true;
    emit startSignal(kTickMs);
    if (m_handStepped)
        return;
    {
        // The flag is still set from an earlier stop and must be cleared before the worker starts,
        // or the new loop would return at its first wait.
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_stopRequested = false;
    }
    m_worker = std::thread([this] { tickLoop(); });
}

// Each deadline is derived from the previous one, so the time a tick takes does not add up as
// drift. With a deadline of 110 ms, waking at 115 ticks at once, while at 125 the deadline moves
// to 135.
void simulaterTimer::tickLoop()
{
    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(kTickMs);
    auto next = clock::now();
    std::unique_lock<std::mutex> lock(m_wakeMutex);
    for (;;) {
        next += period;
        // A tick that fell far behind (a busy machine) is not made up in a burst.
        if (clock::now() > next + period)
            next = clock::now() + period;
        if (m_wake.wait_until(lock, next, [this] { return m_stopRequested; }))
            return;
        // Released during the tick so that stop can set its flag without waiting for the tick to
        // finish.
        lock.unlock();
        onTimtOut();
        lock.lock();
    }
}

// Must not be called from the worker, which cannot join itself, nor while holding the device
// memory guard that a running tick may be waiting for.
void simulaterTimer::stop()
{
    if (!m_ticking)
        return;
    if (m_worker.joinable()) {
        {
            // Set under the mutex, so the request cannot fall between the worker's test of the
            // flag and its sleep and be missed.
            std::lock_guard<std::mutex> lock(m_wakeMutex);
            m_stopRequested = true;
        }
        m_wake.notify_all();
        m_worker.join();
    }
    emit stopSignal();
    m_ticking = false;
    // Cleared after the join, when no worker tick can still be walking the lists or raising the
    // counts.
    clearTimedInstructions();
    m_tickCount = 0;
    m_scanActive = false;
    m_scanTicks = 0;
}

bool simulaterTimer::isTicking() const
{
    return m_ticking;
}

void simulaterTimer::setScanActive(bool active)
{
    // The count is zeroed before the scan is marked active, so the ticks of an earlier scan are
    // not charged to the new one.
    m_scanTicks = 0;
    m_scanActive = active;
}

void simulaterTimer::setClockSource(std::function<QDateTime()> clock)
{
    // Noted before the empty function is replaced, as afterwards the default could not be told
    // from a given source.
    m_defaultClock = !clock;
    if (!clock)
        clock = cachedLocalTime;
    m_clock = std::move(clock);
}

SimClockReading simulaterTimer::clockReading() const
{
    // Only the default source is cached; a given one is called for each reading, so a changed time
    // shows at once.
    return m_defaultClock ? cachedClockReading() : brokenDown(m_clock());
}

// The first reading inside a scan is kept and returned until the scan ends, so instructions of one
// scan cannot see the time change between them. Outside a scan nothing is kept.
SimClockReading simulaterTimer::scanClockReading() const
{
    if (t_scanClockState == kScanRead)
        return t_scanReading;
    const SimClockReading now = clockReading();
    if (t_scanClockState == kScanUnread) {
        t_scanReading = now;
        t_scanClockState = kScanRead;
    }
    return now;
}

// Lives as long as the scan it covers. It marks the clock as unread, so a nested scan takes its
// own reading, and saves the outer state for the destructor.
SimScanClock::SimScanClock()
    : m_outerState(t_scanClockState)
    , m_outerReading(t_scanReading)
{
    t_scanClockState = kScanUnread;
}

// A scan run inside another leaves the outer scan's reading as it was.
SimScanClock::~SimScanClock()
{
    t_scanClockState = m_outerState;
    t_scanReading = m_outerReading;
}

// By default scanning means that a simulaterThread instance exists and its thread runs. The probe
// is called on every tick, so it should be cheap.
void simulaterTimer::setScanningProbe(std::function<bool()> probe)
{
    if (!probe) {
        probe = [] {
            simulaterThread *t = simulaterThread::instance();
            return t && t->isRunning();
        };
    }
    m_scanning = std::move(probe);
}

// Any other mnemonic gives null, which makes adding and removing do nothing and a query return an
// empty map.
QMap<int, QStringList> *simulaterTimer::listOf(const QString &mnemonic)
{
    if (mnemonic == QLatin1String("OUT"))
        return &timerEntries;
    if (mnemonic == QLatin1String("HOUR"))
        return &hourEntries;
    if (mnemonic == QLatin1String("DHOUR"))
        return &doubleHourEntries;
    if (mnemonic == QLatin1String("ANS"))
        return &annunciatorEntries;
    return nullptr;
}

void simulaterTimer::addTimedInstruction(const QString &mnemonic, int key,
                                         const QStringList &operands)
{
    QMap<int, QStringList> *list = listOf(mnemonic);
    if (!list)
        return;
    std::lock_guard<std::mutex> lock(mutex);
    // An existing key keeps its first operands, so repeated registration changes nothing; new
    // operands need a removal first.
    if (!list->contains(key))
        list->insert(key, operands);
}

void simulaterTimer::removeTimedInstruction(const QString &mnemonic, int key)
{
    QMap<int, QStringList> *list = listOf(mnemonic);
    if (!list)
        return;
    std::lock_guard<std::mutex> lock(mutex);
    list->remove(key);
}

// Returns a copy made under the lock, so the caller can walk it while other threads change the
// list.
QMap<int, QStringList> simulaterTimer::timedInstructions(const QString &mnemonic) const
{
    QMap<int, QStringList> *list = const_cast<simulaterTimer *>(this)->listOf(mnemonic);
    std::lock_guard<std::mutex> lock(mutex);
    return list ? *list : QMap<int, QStringList>();
}

void simulaterTimer::clearTimedInstructions()
{
    std::lock_guard<std::mutex> lock(mutex);
    timerEntries.clear();
    hourEntries.clear();
    doubleHourEntries.clear();
    annunciatorEntries.clear();
}

// --- the tick -----------------------------------------------------------------------

void simulaterTimer::onTimtOut()
{
    const int tick = ++m_tickCount;
    // Held to the end of the tick, so each read and write back of a device below is one step to
    // other users of the guard. The list mutex comes second; taking the two in the opposite order
    // elsewhere could deadlock.
    DeviceMemoryGuard guard;
    if (m_scanActive) {
        const int scanTicks = ++m_scanTicks;
        unsigned char b[4] = {0, 0, 0, 0};
        readDArea(8000, 1, b);
        // The limit is an unsigned number of ticks: with 200, the error is raised at tick 201 of
        // the scan, a little over two seconds, and again on each further tick of it.
        const int limit = b[0] | (b[1] << 8);
        if (scanTicks > limit)
            raiseWatchdogError();
    }
    // Runs before the scanning test, so the clock relays and registers keep moving while no
    // program is scanned.
    tickClock(tick);
    if (!m_scanning())
        return;
    std::lock_guard<std::mutex> lock(mutex);
    if (!timerEntries.isEmpty())
        advanceTimers(tick);
    if (!hourEntries.isEmpty() && tick % 100 == 0)
        advanceHourMeters(hourEntries, false);
    if (!doubleHourEntries.isEmpty() && tick % 100 == 0)
        advanceHourMeters(doubleHourEntries, true);
    if (!annunciatorEntries.isEmpty() && tick % 10 == 0)
        advanceAnnunciators();
}

void simulaterTimer::tickClock(int tick)
{
    const QString sm = QStringLiteral("SM");
    writeBitAt(sm, 8011, tick & 1);
    const struct
    {
        int element;
        // The period is half a cycle in ticks: 5 switches every 50 ms for a 100 ms cycle, 50 gives
        // one second and 3000 one minute.
        int period;
    } toggles[] = {{8012, 5}, {8013, 50}, {8014, 3000}};
    for (const auto &t : toggles) {
        if (tick % t.period == 0)
            writeBitAt(sm, t.element, !readBitAt(sm, t.element));
    }
    if (tick % 100 != 0)
        return;
    const SimClockReading now = clockReading();
    const QString sd = QStringLiteral("SD");
    writeWordAt(sd, 8013, now.second);
    writeWordAt(sd, 8014, now.minute);
    writeWordAt(sd, 8015, now.hour);
    writeWordAt(sd, 8016, now.day);
    writeWordAt(sd, 8017, now.month);
    writeWordAt(sd, 8018, now.year % 100);
    writeWordAt(sd, 8019, now.dayOfWeek % 7); // Sunday 0
}

// Entries that name the same timer must not each advance it, or it would run too fast. Only the
// one with the lowest key counts, and as the maps are sorted by key the search can stop there.
bool simulaterTimer::isFirstTimerUser(int key, int timer) const
{
    for (const QMap<int, QStringList> *list : {&timerEntries, &annunciatorEntries}) {
        for (auto it = list->constBegin(); it != list->constEnd() && it.key() < key; ++it) {
            if (timerNumber(it.value().value(0)) == timer)
                return false;
        }
    }
    return true;
}

void simulaterTimer::advanceTimers(int tick)
{
    const QString tv = QStringLiteral("TV");
    for (auto it = timerEntries.constBegin(); it != timerEntries.constEnd(); ++it) {
        const QStringList &ops = it.value();
        const std::int32_t sv = setValueOf(ops.value(1));
        QString text = ops.value(0);
        QString letter;
        int n = 0;
        if (!parseOperandAddress(text, 2, letter, n) || letter != tv)
            continue;
        // A timer whose T bit is on keeps its value.
        if (!isFirstTimerUser(it.key(), n) || readBitAt(QStringLiteral("T"), n))
            continue;
        // The value is compared unsigned: a negative set value is taken at once.
        const int cur = readWordAt(tv, n) & 0xFFFF;
        if (sv <= cur) {
            writeWordAt(tv, n, sv);
            continue;
        }
        // The step is capped at the set value: a T246 at 995 with a set value of 1000 goes to
        // 1000, not 1005.
        writeWordAt(tv, n, qMin<std::int32_t>(cur + timerStep(n, tick), sv));
    }
}

// Called once a second with the list mutex held. Operand 0 is the set value, operand 1 the hours,
// followed by a word of seconds, and operand 2 the alarm bit. Wide hours take two words, which
// puts the seconds at n + 2.
void simulaterTimer::advanceHourMeters(QMap<int, QStringList> &entries, bool wide)
{
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        const QStringList &ops = it.value();
        QString text = ops.value(1);
        QString letter;
        int n = 0;
        if (!parseOperandAddress(text, 2, letter, n))
            continue;
        unsigned char b[4] = {0, 0, 0, 0};
        std::int32_t hours = 0;
        if (wide) {
            readSoftComponent(letter, n, 2, b);
            hours = fromBytes(b);
        } else {
            hours = readWordAt(letter, n);
        }
        const int secondsAt = n + (wide ? 2 : 1);
        int seconds = readWordAt(letter, secondsAt);
        const std::int32_t maxHours = wide ? std::numeric_limits<std::int32_t>::max() : 32767;
        // Seconds run from 0 to 3599 and the next one completes the hour: 4 hours and 3599 seconds
        // become 5 hours and 0.
        if (seconds < 3599) {
            ++seconds;
        } else if (hours < maxHours) {
            ++hours;
            seconds = 0;
            toBytes(hours, b);
            QString l = letter;
            writeSoftComponent(l, n, wide ? 2 : 1, b);
        } else {
            seconds = 3599; // the meter stops at its maximum
        }
        writeWordAt(letter, secondsAt, seconds);
        // Written every second, on or off, so the alarm goes out again if the hours fall below the
        // set value.
        QString alarm = ops.value(2);
        const unsigned char on[4] = {
            static_cast<unsigned char>(hours >= setValueOf(ops.value(0), wide)), 0, 0, 0};
        writeOperandValue(alarm, 1, 1, on);
    }
}

// Runs every tenth tick and adds one, so these timers count in units of 100 ms whatever their
// number. A value that has reached its set value is left alone.
void simulaterTimer::advanceAnnunciators()
{
    for (auto it = annunciatorEntries.constBegin(); it != annunciatorEntries.constEnd(); ++it) {
        const QStringList &ops = it.value();
        QString timer = ops.value(0);
        unsigned char b[4] = {0, 0, 0, 0};
        readOperandValue(timer, 2, 1, b);
        const int cur = std::int16_t(std::uint16_t(b[0] | (b[1] << 8)));
        const std::int32_t sv = setValueOf(ops.value(1));
        const int n = timerNumber(ops.value(0));
        if (sv > cur && isFirstTimerUser(it.key(), n)) {
            toBytes(cur + 1, b);
            // Copied again so that the write does not depend on what the read left in the string.
            timer = ops.value(0);
            writeOperandValue(timer, 2, 1, b);
        }
    }
}
