// Online monitor costs on the communication thread and the GUI thread: planning the
// registration of 1,000 variables, storing one read reply, and 1,000 value lookups.
#include "onlinemonitor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

// 1,000 variables as a program's windows hand them over: 40 registers and 960 relays in
// no particular order (the most that fits one 16-bit registration).
QList<VARIABLE> thousandVariables()
{
    QList<VARIABLE> list;
    for (int i = 0; i < 1000; ++i) {
        VARIABLE v;
        v.name = i < 40 ? QStringLiteral("D") : QStringLiteral("M");
        v.number = i < 40 ? 100 + 2 * i : i - 40;
        v.count = 1;
        list << v;
    }
    std::mt19937 random(7);
    std::shuffle(list.begin(), list.end(), random);
    return list;
}

// The monitor with the registration acknowledged: the next frame is the read.
void registered(onlineMonitor &m)
{
    m.addrMerge(thousandVariables());
    char buffer[vl408::FrameBufferSize];
    int length = 0;
    const char ack = vl408::ACK;
    while (!m.pendingFrames().isEmpty()) {
        m.getSendFrame(buffer, length);
        m.dealRcvFrame(&ack, 1, nullptr);
    }
}

void PlanRegistration(benchmark::State &state)
{
    const QList<VARIABLE> list = thousandVariables();
    onlineMonitor m;
    int frames = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.addrMerge(list));
        frames = m.pendingFrames().size();
    }
    state.counters["frames"] = frames;
    state.counters["per_frame"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}
BENCHMARK(PlanRegistration)->Unit(benchmark::kMicrosecond);

void ParseReadReply(benchmark::State &state)
{
    onlineMonitor m;
    registered(m);
    // A result area of 40 words, 32 unused bytes and 126 bit bytes.
    QByteArray data;
    for (int i = 0; i < 40 * 2 + 32 + 126; ++i)
        data += QByteArray::number(0x10 + i % 200, 16).toUpper().rightJustified(2, '0');
    const QByteArray reply = programCommunication::textFrame(data);
    char buffer[vl408::FrameBufferSize];
    int length = 0;
    for (auto _ : state) {
        m.getSendFrame(buffer, length);
        benchmark::DoNotOptimize(m.dealRcvFrame(reply.constData(), reply.size(), nullptr));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ParseReadReply)->Unit(benchmark::kMicrosecond);

// What a monitor window asks each time it repaints: one value per visible device.
void ThousandLookups(benchmark::State &state)
{
    onlineMonitor m;
    registered(m);
    QByteArray data(2 * (40 * 2 + 32 + 126), '1');
    const QByteArray reply = programCommunication::textFrame(data);
    char buffer[vl408::FrameBufferSize];
    int length = 0;
    m.getSendFrame(buffer, length);
    m.dealRcvFrame(reply.constData(), reply.size(), nullptr);
    const QString d = QStringLiteral("D"), relay = QStringLiteral("M");
    for (auto _ : state) {
        unsigned char value[2];
        for (int i = 0; i < 1000; ++i) {
            if (i < 40)
                m.getData(d, 100 + 2 * i, 1, value);
            else
                m.getData(relay, i - 40, 1, value);
            benchmark::DoNotOptimize(value);
        }
    }
}
BENCHMARK(ThousandLookups)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
