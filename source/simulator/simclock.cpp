// Clock: comparison, addition and subtraction of times of day, the clock read, a clock
// write that a program may not use, and the hour meters, which the timer thread counts.
#include "siminstructionframe.h"
#include "simfamilies.h"
#include "simtimer.h"

namespace simclock {
using namespace simframe;
namespace {

PulseMemory g_pulse;

struct Time
{
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;

    bool valid() const
    {
        // Tested unsigned: a negative word is out of range.
        return std::uint32_t(hour) <= 23 && std::uint32_t(minute) <= 59 &&
               std::uint32_t(second) <= 59;
    }
};

// -1, 0 or 1 as a is earlier than, equal to or later than b.
int compareTimes(const Time &a, const Time &b)
{
    if (a.hour != b.hour)
        return a.hour < b.hour ? -1 : 1;
    if (a.minute != b.minute)
        return a.minute < b.minute ? -1 : 1;
    if (a.second != b.second)
        return a.second < b.second ? -1 : 1;
    return 0;
}

// The three words of a time value. A word the area refuses keeps what the handler's one
// read buffer held before it; the buffer starts at 0 for each execution.
bool readTime(SimLineOperands &o, int i, unsigned char *buffer, Time &t)
{
    const SimAddress a = o.address(i, SlotMode::Address2);
    if (!a.ok)
        return false;
    std::int32_t *parts[3] = {&t.hour, &t.minute, &t.second};
    for (int k = 0; k < 3; ++k) {
        readArea(a.area, a.number + k, 1, buffer);
        *parts[k] = asInt16(bufferU32(buffer));
    }
    return true;
}

// Exactly one of the three bits D, D+1, D+2 on: the one at position on (0, 1 or 2),
// written first.
void writeResultBits(SimLineOperands &o, int i, int on)
{
    const SimAddress d = o.address(i, SlotMode::Address1);
    if (!d.ok)
        return;
    const unsigned char one[4] = {1, 0, 0, 0};
    const unsigned char zero[4] = {0, 0, 0, 0};
    writeArea(d.area, d.number + on, 1, one);
    for (int k = 0; k < 3; ++k) {
        if (k != on)
            writeArea(d.area, d.number + k, 1, zero);
    }
}

void writeWords(SimLineOperands &o, int i, const std::int32_t *values, int count)
{
    const SimAddress d = o.address(i, SlotMode::Address2);
    if (!d.ok)
        return;
    for (int k = 0; k < count; ++k) {
        unsigned char b[4];
        setBufferU32(b, std::uint32_t(values[k]) & 0xFFFFu);
        writeArea(d.area, d.number + k, 1, b);
    }
}

void compareBody(SimLineOperands &o)
{
    Time reference;
    reference.hour = o.int16Full(0);
    reference.minute = o.int16Full(1);
    reference.second = o.int16Full(2);
    unsigned char buffer[4] = {0, 0, 0, 0};
    Time s;
    if (!readTime(o, 3, buffer, s))
        return;
    const int c = compareTimes(reference, s);
    writeResultBits(o, 4, c > 0 ? 0 : c == 0 ? 1 : 2);
}

void zoneCompareBody(SimLineOperands &o)
{
    unsigned char buffer[4] = {0, 0, 0, 0};
    Time lower;
    Time upper;
    Time s;
    if (!readTime(o, 0, buffer, lower) || !readTime(o, 1, buffer, upper) ||
        !readTime(o, 2, buffer, s))
        return;
    if (!lower.valid() || !upper.valid() || !s.valid()) {
        reportOperationError(kSimOperandRefused);
        return;
    }
    // A lower bound later than the upper one shrinks the zone to the lower bound.
    if (compareTimes(lower, upper) > 0)
        upper = lower;
    const int on = compareTimes(s, lower) < 0 ? 0 : compareTimes(s, upper) > 0 ? 2 : 1;
    writeResultBits(o, 3, on);
}

// The flags are written even when D names no device: they describe the result.
void writeTimeResult(SimLineOperands &o, const Time &r)
{
    const std::int32_t words[3] = {r.hour, r.minute, r.second};
    writeWords(o, 2, words, 3);
    writeRelay(kZeroFlag, r.hour == 0 && r.minute == 0 && r.second == 0);
}

void addBody(SimLineOperands &o)
{
    unsigned char buffer[4] = {0, 0, 0, 0};
    Time a;
    Time b;
    if (!readTime(o, 0, buffer, a) || !readTime(o, 1, buffer, b) || !a.valid() || !b.valid())
        return;
    Time r;
    std::int32_t t = a.second + b.second;
    r.second = t % 60;
    std::int32_t carry = t >= 60 ? 1 : 0;
    t = a.minute + b.minute + carry;
    r.minute = t % 60;
    carry = t >= 60 ? 1 : 0;
    const std::int32_t h = a.hour + b.hour + carry;
    r.hour = h % 24;
    writeTimeResult(o, r);
    writeRelay(kCarryFlag, h >= 24);
}

void subtractBody(SimLineOperands &o)
{
    unsigned char buffer[4] = {0, 0, 0, 0};
    Time a;
    Time b;
    if (!readTime(o, 0, buffer, a) || !readTime(o, 1, buffer, b) || !a.valid() || !b.valid())
        return;
    Time r;
    std::int32_t borrow = 0;
    std::int32_t t = a.second - b.second;
    if (t < 0) {
        t += 60;
        borrow = 1;
    }
    r.second = t;
    t = a.minute - borrow - b.minute;
    borrow = 0;
    if (t < 0) {
        t += 60;
        borrow = 1;
    }
    r.minute = t;
    const std::int32_t h = a.hour - borrow - b.hour;
    r.hour = h < 0 ? h + 24 : h;
    writeTimeResult(o, r);
    writeRelay(kBorrowFlag, h < 0);
}

void readClockBody(SimLineOperands &o)
{
    const SimClockReading now = simulaterTimer::instance()->scanClockReading();
    const std::int32_t words[7] = {
        now.year % 100, now.month,  now.day,       now.hour,
        now.minute,     now.second, now.dayOfWeek, // Monday 1 .. Sunday 7
    };
    writeWords(o, 0, words, 7);
}

void hourMeter(const QString &mnemonic, const QStringList &operands, int key)
{
    if (!mcConditionOn())
        return;
    if (simacc::bit0())
        simulaterTimer::instance()->addTimedInstruction(mnemonic, key, operands);
    else
        simulaterTimer::instance()->removeTimedInstruction(mnemonic, key);
}

} // namespace
} // namespace simclock

void clearClockPulseState()
{
    simclock::g_pulse.clear();
}

TV_SIM_HANDLER_PAIR(TCMP, simclock::compareBody, simclock::g_pulse)
TV_SIM_HANDLER_PAIR(TZCP, simclock::zoneCompareBody, simclock::g_pulse)
TV_SIM_HANDLER_PAIR(TADD, simclock::addBody, simclock::g_pulse)
TV_SIM_HANDLER_PAIR(TSUB, simclock::subtractBody, simclock::g_pulse)
TV_SIM_HANDLER_PAIR(TRD, simclock::readClockBody, simclock::g_pulse)

// A program may not set the PC's clock.
void sim_TWR(QStringList, int) {}
void sim_TWRP(QStringList, int) {}

void sim_HOUR(QStringList operands, int key)
{
    simclock::hourMeter(QStringLiteral("HOUR"), operands, key);
}

void sim_DHOUR(QStringList operands, int key)
{
    simclock::hourMeter(QStringLiteral("DHOUR"), operands, key);
}
