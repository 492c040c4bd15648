// Cost of the RZ50 code area on a 100-row grid: one instruction insertion with its trial
// (the edit tried, compared and pushed on the undo stack), and a repaint of the visible
// part of the grid.
#include "insmodule.h"
#include "instructiondefinition.h"
#include "modelfixture.h"
#include "sfcrighttablewidgetrz50.h"

#include <QApplication>
#include <QPixmap>
#include <QScrollArea>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// 100 rungs, one row each: a contact, a comparison, a second contact and a coil.
QStringList hundredRows()
{
    QStringList lines;
    for (int n = 0; n < 100; ++n)
        lines << QStringLiteral("LD X%1").arg(n % 64) << QStringLiteral("AND= D%1 K5").arg(n)
              << QStringLiteral("ANI M%1").arg(n) << QStringLiteral("OUT Y%1").arg(n % 64);
    return lines;
}

struct Area
{
    QScrollArea scroll;
    SFCRightTableWidgetRZ50 *area;
    QStringList lines = hundredRows();

    Area()
    {
        area = new SFCRightTableWidgetRZ50;
        scroll.setWidget(area);
        area->setScrollArea(&scroll);
        area->showCell(1, 0, &lines, false);
        scroll.resize(1280, 800);
        scroll.show();
    }
};

void BM_InsertWithTrial(benchmark::State &state)
{
    Area a;
    if (a.area->rowCount() < 100) {
        state.SkipWithError("the grid does not hold 100 rows");
        return;
    }
    const int ld = insModule::instance()->definitionByName(QStringLiteral("LD"))->typeCode();
    for (auto _ : state) {
        a.area->setCurrentCell(50, 5);
        a.area->insertInstruction(ld, true);
        state.PauseTiming();
        a.area->undoStack()->undo();
        state.ResumeTiming();
    }
    state.counters["rows"] = a.area->rowCount();
}

void BM_RepaintVisibleArea(benchmark::State &state)
{
    Area a;
    const QRect visible = a.area->viewport()->visibleRegion().boundingRect();
    QPixmap target(visible.size());
    for (auto _ : state)
        a.area->viewport()->render(&target, QPoint(), QRegion(visible));
    state.counters["rows"] = a.area->rowCount();
    state.counters["width"] = visible.width();
    state.counters["height"] = visible.height();
}

} // namespace

BENCHMARK(BM_InsertWithTrial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintVisibleArea)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!tvtest::loadShippedModel(QStringLiteral("RZ50")))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    tvtest::unloadModel();
    return 0;
}
