// The data block at its largest: Soft Component Input of R0 to R32767 (32,768 rows, one
// undo step) into a fresh window, and the download runs built from that table.
#include "datablockwnd.h"

#include <QApplication>
#include <QTableWidget>
#include <QUndoStack>
#include <benchmark/benchmark.h>

namespace {

void fillAllR(dataBlockTableWnd &w)
{
    w.softComponentInput(QStringLiteral("R"), QStringLiteral("WORD"),
                         dataBlockTableWnd::tr("Decimal"), 0, 32767, QStringLiteral("5"));
}

void BM_SoftComponentInputAllR(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<dataBlockTableWnd>(QStringLiteral("Data Block"), nullptr);
        state.ResumeTiming();
        fillAllR(*w);
        benchmark::DoNotOptimize(w->table()->rowCount());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SoftComponentInputAllR)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BuildDownloadDataAllR(benchmark::State &state)
{
    dataBlockTableWnd w(QStringLiteral("Data Block"), nullptr);
    fillAllR(w);
    for (auto _ : state) {
        QList<DataBlockRecord> runs;
        bool guarded = false;
        w.buildDownloadData(runs, guarded);
        benchmark::DoNotOptimize(runs.size());
    }
}
BENCHMARK(BM_BuildDownloadDataAllR)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
