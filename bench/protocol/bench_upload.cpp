// Decoding an uploaded program: 64,000 program words must become instruction lines in
// well under 50 ms, and the time must grow linearly with the number of words.
#include "programread.h"

#include <benchmark/benchmark.h>

// Reply blocks (low byte first) of a program made of a mix of one-word contacts and
// coils, 16-bit and 32-bit applied instructions and a timer coil, n words in all.
static QStringList programBlocks(int words)
{
    static const char *const pattern[] = {
        "0724",                                                                 // LD X7
        "2800", "0580", "0080", "1486", "0086",                                 // MOV K5 D10
        "2900", "A080", "8680", "0180", "0080", "1486", "0086", "0080", "0080", // DMOV
        "0506", "0A80", "0080",                                                 // OUT T5 K10
        "00C5",                                                                 // OUT Y0
    };
    const int patternWords = int(sizeof pattern / sizeof pattern[0]);
    QStringList blocks;
    QString block;
    for (int i = 0; i < words; ++i) {
        block += QLatin1String(pattern[i % patternWords]);
        if (block.size() == 4 * 127) { // one reply of 254 bytes
            blocks.append(block);
            block.clear();
        }
    }
    if (!block.isEmpty())
        blocks.append(block);
    return blocks;
}

static void BM_DecodeProgram(benchmark::State &state)
{
    const int words = int(state.range(0));
    const QStringList blocks = programBlocks(words);
    programRead r;
    r.setPlcType(QStringLiteral("RZ30"));
    for (auto _ : state) {
        r.cutProgramBlocks(blocks, true, -1);
        const QStringList lines = r.decodeProgram();
        benchmark::DoNotOptimize(lines.size());
        state.counters["lines"] = lines.size();
    }
    state.SetComplexityN(words);
}
BENCHMARK(BM_DecodeProgram)
    ->RangeMultiplier(4)
    ->Range(1000, 256000)
    ->Arg(64000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
