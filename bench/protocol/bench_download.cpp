// Building every program frame of an RZ60 download: the whole program must be framed in
// well under 100 ms at 1,000,000 bytes, and the time must grow linearly with the size.
#include "programwrite.h"

#include <benchmark/benchmark.h>

static void BM_Rz60ProgramFrames(benchmark::State &state)
{
    const int bytes = int(state.range(0));
    QStringList words;
    words.reserve(bytes / 2);
    for (int i = 0; i < bytes / 2; ++i)
        words.append(QString::number(i & 0xFFFF, 16).toUpper().rightJustified(4, QLatin1Char('0')));
    programWrite op;
    op.setPlcType(QStringLiteral("RZ60"));
    FRAME_FUN frame{};
    for (auto _ : state) {
        op.m_programCode = words;
        op.setWritePattern(0, QString()); // a fresh download: the joined text is built once
        int frames = 0;
        do {
            ++frames;
        } while (op.getWrite(frame) != 0);
        benchmark::DoNotOptimize(frame.buf[0]);
        state.counters["frames"] = frames;
    }
    state.SetComplexityN(bytes);
}
BENCHMARK(BM_Rz60ProgramFrames)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 20)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
