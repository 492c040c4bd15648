// The step count of list lines as Compile All asks it, line by line: contacts and coils
// of every device kind, indexed and bit operands, timers, moves and labels. Beside it, in
// the same run, the reference: the same lines only split into their words.
//
// RelWithDebInfo, machine shared (load average about 2), 100,000 lines, medians of three,
// two sittings each, before and after the count read the words and the operand in place
// (it folded the mnemonic's case, split the line into new strings, cut the operand into
// letters and number and built a pair of strings for the type rows):
//
//                       before          after
//   step count          31.2, 26.6 ms   12.5, 6.6 ms
//   split alone         11.5, 14.5 ms   15.7, 10.7 ms
//   ratio               2.7, 1.8        0.80, 0.62
#include "modelfixture.h"
#include "programwnd.h"

#include <QApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

QStringList programLines(int count)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; lines.size() < count; ++i) {
        lines << QStringLiteral("LD X%1").arg(QString::number(i % 64, 8))
              << QStringLiteral("AND M%1").arg(1000 + i % 3000)
              << QStringLiteral("ANI SM%1").arg(8000 + i % 256)
              << QStringLiteral("OR M%1V%2").arg(i % 1500).arg(i % 8)
              << QStringLiteral("LD D%1.%2").arg(i % 7000).arg(QString::number(i % 16, 16))
              << QStringLiteral("ANB") << QStringLiteral("OUT T%1 K10").arg(i % 512)
              << QStringLiteral("MOV K%1 D%2").arg(i % 1000).arg(i % 7000)
              << QStringLiteral("PLF M%1").arg(3000 + i % 1000)
              << QStringLiteral("LBL P%1").arg(i % 512)
              << QStringLiteral("OUT Y%1").arg(QString::number(i % 64, 8));
    }
    return lines;
}

void BM_StepsOfLines(benchmark::State &state)
{
    if (!tvtest::loadShippedModel(QStringLiteral("RZ30"))) {
        state.SkipWithError("no RZ30 workbooks");
        return;
    }
    const QStringList lines = programLines(int(state.range(0)));
    for (auto _ : state) {
        int steps = 0;
        for (const QString &line : lines)
            steps += programWnd::stepsOfLine(line);
        benchmark::DoNotOptimize(steps);
        state.counters["steps"] = steps;
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}

void BM_SplitLines(benchmark::State &state)
{
    const QStringList lines = programLines(int(state.range(0)));
    for (auto _ : state) {
        int words = 0;
        for (const QString &line : lines)
            words += line.split(QLatin1Char(' ')).size();
        benchmark::DoNotOptimize(words);
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}

} // namespace

BENCHMARK(BM_StepsOfLines)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitLines)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    tvtest::unloadModel();
    return 0;
}
