// Program editors at size: a component replace-all of 1,000 hits in a ladder program
// of 2,000 rungs (with its undo steps), and opening a 20,000-line instruction-list
// program file with its step count.
#include "findoptions.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "modelfixture.h"
#include "programtableview.h"
#include "programtextedit.h"
#include "wscrollbar.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// 200 networks of 10 rungs; every other rung's contact reads X0.
std::unique_ptr<programTableView> ladderProgram(WScrollBar &bar)
{
    auto view = std::make_unique<programTableView>(&bar, QStringLiteral("MAIN"));
    insModule *ins = insModule::instance();
    const int ld = ins->definitionByName(QStringLiteral("LD"))->typeCode();
    const int out = ins->definitionByName(QStringLiteral("OUT"))->typeCode();
    QList<ladderRow *> rows;
    // Runs on across networks and is not reset, so the 2,000 rungs get the coils M0 to M1999, each
    // used once.
    int rung = 0;
    for (int n = 1; n <= 200; ++n) {
        auto *header = new ladderRow(ladderRow::Header);
        header->setNetworkNumber(n);
        rows << header;
        for (int line = 0; line < 10; ++line, ++rung) {
            auto *top = new ladderRow(ladderRow::Grid);
            auto *lower = new ladderRow(ladderRow::Grid);
            top->setNetworkNumber(n);
            lower->setNetworkNumber(n);
            // Rungs 0 to 1999 hold 1,000 even numbers, hence 1,000 X0 contacts; the undo count
            // checked after the replace depends on this split.
            const QString contact = rung % 2 == 0 ? QStringLiteral("X0") : QStringLiteral("X1");
            top->cellAt(1)->setElement(ins->createElementByType(ld, {contact}));
            top->cellAt(2)->setElement(
                ins->createElementByType(out, {QStringLiteral("M%1").arg(rung)}));
            rows << top << lower;
        }
    }
    // The flat list holds a header and 20 grid rows per network, 4,200 rows in all; the second
    // argument repeats the loop's network count and must change with it.
    view->getNetworkData()->loadRows(rows, 200);
    view->resize(1280, 800);
    view->show();
    QApplication::processEvents();
    view->setCurrentCell(1, 1);
    return view;
}

void BM_LadderReplaceAll1000Of2000(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Declared before the view, which holds a pointer to it, so the bar is destroyed last.
        // Both are built anew in each pass because a replace leaves no X0 to find.
        WScrollBar bar;
        auto view = ladderProgram(bar);
        state.ResumeTiming();
        bool res = false;
        view->replaceAll(QStringLiteral("X0"), QStringLiteral("X7"), res);
        state.PauseTiming();
        // Expects one undo step per hit on a stack that was empty after loading; grouping the
        // replacements into a single step would trip this check.
        if (!res || view->undoStack()->count() != 1000)
            state.SkipWithError("replace-all did not replace the 1,000 hits");
        // Frees the grid while the clock is stopped; left to the end of the scope, its destruction
        // would be timed.
        view.reset();
        state.ResumeTiming();
    }
}

void BM_ListLoad20000Lines(benchmark::State &state)
{
    // Deletes the directory when destroyed, so it has to outlive the timed loop that reads the
    // file.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("MAIN.pgm"));
    {
        QStringList lines;
        // 5,000 groups of four lines make 20,000; group 9 is "//rung 9", LD X1, AND M9, OUT Y1.
        for (int i = 0; i < 5000; ++i)
            lines << QStringLiteral("//rung %1").arg(i) << QStringLiteral("LD\tX%1").arg(i % 8)
                  << QStringLiteral("AND\tM%1").arg(i) << QStringLiteral("OUT\tY%1").arg(i % 8);
        programTextEdit writer(QStringLiteral("MAIN"));
        writer.appendLines(lines);
        if (!writer.writeProgramTo(file, QString())) {
            state.SkipWithError("cannot write the program file");
            return;
        }
    }
    for (auto _ : state) {
        programTextEdit edit(QStringLiteral("MAIN"));
        const bool ok = edit.readProgramFrom(file, QString(), QStringLiteral("1.0.60"));
        // Counted inside the timed pass, so the result covers both reading and step counting.
        const int steps = edit.getStepCount();
        if (!ok || steps <= 0)
            state.SkipWithError("the program did not load");
        benchmark::DoNotOptimize(steps);
    }
}

} // namespace

// A fixed pass count keeps the library from repeating the costly untimed setup.
BENCHMARK(BM_LadderReplaceAll1000Of2000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListLoad20000Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    // Must precede QApplication, which picks its platform plugin on construction; a value already
    // set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The LD and OUT definitions are dereferenced unchecked, so the model has to be loaded before
    // a benchmark runs.
    if (!tvtest::loadShippedModel(QStringLiteral("RZ30")))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    tvtest::unloadModel();
    return 0;
}
