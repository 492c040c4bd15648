// Cost of the step chart on a filled 300 x 16 block: repainting a full 1280 x 800
// viewport, and one monitor pass over 300 steps with the model told of each change;
// and the check, conversion and rebuild of ten charts of 104 steps whose selection
// branches span all 16 columns.
#include "sfcchart.h"
#include "sfcconvert.h"
#include "sfcchartmodel.h"
#include "sfclefttableview.h"

#include <QApplication>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Every step row full of steps and jumps, the rows between of transitions and branch
// lines: every image of the chart on screen.
std::unique_ptr<SFCLeftTableView> filledView()
{
    auto view = std::make_unique<SFCLeftTableView>(QStringLiteral("Block"), false,
                                                   std::make_shared<SfcNumberTables>());
    SfcChart &chart = view->chart();
    int step = 10;
    int tr = 0;
    for (int r = 0; r < sfc::kRows; ++r) {
        for (int c = 0; c < sfc::kColumns; ++c) {
            switch (r % 3) {
            case 0:
                if (c % 4 == 3)
                    chart.placeCell(r, c, Jump, 10 + (r + c) % 900, c % 8 == 7);
                else
                    chart.placeCell(r, c, Step, step++ % 1000);
                break;
            case 1: chart.placeCell(r, c, Transition, tr++ % 512); break;
            default: chart.placeCell(r, c, 4 + (c + r) % 13); break;
            }
        }
    }
    view->chartModel()->resetModel();
    view->resize(1280, 800);
    view->show();
    return view;
}

void BM_RepaintViewport(benchmark::State &state)
{
    auto view = filledView();
    QPixmap target(view->viewport()->size());
    for (auto _ : state)
        view->viewport()->render(&target);
}

// 300 steps (the chart's step rows hold 100 x 3 of them), half of them toggling each
// pass: the worst case of a pass, every change told to the model.
void BM_MonitorPass300Steps(benchmark::State &state)
{
    auto view = std::make_unique<SFCLeftTableView>(QStringLiteral("Block"), false,
                                                   std::make_shared<SfcNumberTables>());
    SfcChart &chart = view->chart();
    for (int r = 0; r < sfc::kRows; r += 3)
        for (int c = 0; c < 3; ++c)
            chart.placeCell(r, c, Step, 10 + r + c);
    view->chartModel()->resetModel();
    int pass = 0;
    std::vector<QPoint> changed;
    for (auto _ : state) {
        ++pass;
        changed.clear();
        chart.monitorPass([pass](int n) { return (n + pass) & 1; }, changed);
        for (const QPoint &p : changed)
            view->chartModel()->cellChanged(p.y(), p.x());
    }
    state.counters["steps"] = double(chart.stepCells().size());
}

// The initial step, then six selections of sixteen branches (a transition, a step and a
// transition each) joined on the step below, and the jump back.
std::unique_ptr<SfcChart> branchedChart(int first)
{
    auto chart = std::make_unique<SfcChart>(std::make_shared<SfcNumberTables>(), false);
    int step = first;
    int tr = 0;
    const QStringList action{QStringLiteral("OUT Y0")};
    const QStringList condition{QStringLiteral("LD X0"), QStringLiteral("TRAN")};
    chart->placeCell(0, 0, Step, 0, false, QString(), action);
    chart->placeCell(1, 0, Transition, tr++, false, QString(), condition);
    chart->placeCell(2, 0, VerticalLine);
    int b = 3;
    for (int block = 0; block < 6; ++block, b += 6) {
        chart->placeCell(b, 0, Step, step++, false, QString(), action);
        for (int c = 0; c < sfc::kColumns; ++c) {
            const int line = c == 0 ? 0 : c == sfc::kColumns - 1 ? 2 : 1;
            chart->placeCell(b + 1, c, SelectionDivergenceLeft + line);
            chart->placeCell(b + 2, c, Transition, tr++, false, QString(), condition);
            chart->placeCell(b + 3, c, Step, step++, false, QString(), action);
            chart->placeCell(b + 4, c, Transition, tr++, false, QString(), condition);
            chart->placeCell(b + 5, c, SelectionConvergenceLeft + line);
        }
    }
    chart->placeCell(b, 0, Step, step++, false, QString(), action);
    chart->placeCell(b + 1, 0, Transition, tr++, false, QString(), condition);
    chart->placeCell(b + 2, 0, VerticalLine);
    chart->placeCell(b + 3, 0, Jump, 0);
    return chart;
}

bool contact(const QString &mnemonic, bool *known)
{
    *known = true;
    return mnemonic.startsWith(QLatin1String("LD"));
}

void BM_CheckConvertRebuildTenCharts(benchmark::State &state)
{
    std::vector<std::unique_ptr<SfcChart>> charts;
    for (int i = 0; i < 10; ++i)
        charts.push_back(branchedChart(10));
    int steps = 0;
    for (auto _ : state) {
        for (auto &chart : charts) {
            if (!sfc::checkChart(*chart))
                state.SkipWithError("check failed");
            QStringList lines;
            if (!sfc::convertChart(*chart, lines))
                state.SkipWithError("conversion failed");
            SfcChart rebuilt(std::make_shared<SfcNumberTables>(), false);
            if (!sfc::rebuildChart(rebuilt, lines, contact))
                state.SkipWithError("rebuild failed");
            steps = int(rebuilt.stepCells().size());
        }
    }
    state.counters["steps"] = steps;
}

} // namespace

BENCHMARK(BM_CheckConvertRebuildTenCharts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintViewport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonitorPass300Steps)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
