// Cost of the step ladder outside the RZ50 series: showing a step of 200 networks (lines
// to ladder networks to the grid) and converting it back, and a repaint of the visible
// part of the grid.
#include "modelfixture.h"
#include "sfcrighttableview.h"

#include <QApplication>
#include <QPixmap>
#include <benchmark/benchmark.h>

namespace {

// 200 networks: a contact with a parallel branch, a series contact, a coil and a timer.
QStringList twoHundredNetworks()
{
    QStringList lines;
    for (int n = 0; n < 200; ++n)
        lines << QStringLiteral("LD X%1").arg(n % 64) << QStringLiteral("OR M%1").arg(n)
              << QStringLiteral("ANI M%1").arg(n + 1000) << QStringLiteral("OUT Y%1").arg(n % 64)
              << QStringLiteral("OUT T%1 K10").arg(n);
    return lines;
}

void BM_ShowAndConvert200Networks(benchmark::State &state)
{
    SFCRightTableView view;
    view.resize(1280, 800);
    view.show();
    QStringList lines = twoHundredNetworks();
    QStringList cell = lines;
    for (auto _ : state) {
        if (!view.showCell(17, 0, &cell, false)) {
            state.SkipWithError("the lines do not lay out");
            return;
        }
        QStringList out;
        if (!view.convertGrid(out) || out.size() != lines.size()) {
            state.SkipWithError("the grid does not convert back");
            return;
        }
        benchmark::DoNotOptimize(out);
    }
    state.counters["rows"] = view.rows().size();
}

void BM_RepaintVisibleGrid(benchmark::State &state)
{
    SFCRightTableView view;
    view.resize(1280, 800);
    view.show();
    QStringList cell = twoHundredNetworks();
    view.showCell(17, 0, &cell, false);
    const QRect visible = view.viewport()->rect();
    QPixmap target(visible.size());
    for (auto _ : state)
        view.viewport()->render(&target, QPoint(), QRegion(visible));
    state.counters["rows"] = view.rows().size();
}

} // namespace

BENCHMARK(BM_ShowAndConvert200Networks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintVisibleGrid)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!tvtest::loadShippedModel(QStringLiteral("RZ30")))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    tvtest::unloadModel();
    return 0;
}
