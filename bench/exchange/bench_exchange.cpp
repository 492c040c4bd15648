// The program export file at size: one rung of n contacts in parallel driving one coil,
// and a program of n networks of one rung each, exported as instruction-list lines,
// imported back into a ladder, and written to and reopened from its program file.
#include "ladderdata.h"
#include "modelfixture.h"
#include "programtableview.h"
#include "programtextedit.h"
#include "wscrollbar.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A rung of n contacts comes out as n + 2 lines: 4 gives the comment line, LD X0, OR M1, OR M2, OR
// M3 and OUT Y0. Tabs separate instruction and operand.
QStringList parallelRung(int contacts)
{
    QStringList lines{QStringLiteral("//rung"), QStringLiteral("LD\tX0")};
    // Counting starts at 1 because LD X0 is already the first contact. The modulo wraps the
    // operand numbers, so contact 2000 is M0 again and the larger rungs repeat operands.
    for (int i = 1; i < contacts; ++i)
        lines << QStringLiteral("OR\tM%1").arg(i % 2000);
    lines << QStringLiteral("OUT\tY0");
    return lines;
}

// n networks of one rung each: a contact in series with a second and a coil.
QStringList manyRungs(int rungs)
{
    QStringList lines;
    // Each rung adds four lines, so n rungs make 4n. Rung 2001, for example, is "//rung 2001", LD
    // X1, AND M1, OUT Y1: X and Y stay within 0 to 7, M within 0 to 1999.
    for (int i = 0; i < rungs; ++i)
        lines << QStringLiteral("//rung %1").arg(i) << QStringLiteral("LD\tX%1").arg(i % 8)
              << QStringLiteral("AND\tM%1").arg(i % 2000) << QStringLiteral("OUT\tY%1").arg(i % 8);
    return lines;
}

// The ladder of the list lines, as an import builds it; false when it does not convert.
bool importInto(programTableView &view, const QStringList &lines)
{
    // The text editor lives only for this call and holds the converted rows between the two steps:
    // text to networks, then networks to the view's ladder.
    programTextEdit edit(QStringLiteral("MAIN"));
    edit.setStlText(lines);
    QStringList scratch;
    if (!edit.buildStlList(true, scratch)) {
        // The converted rows are cleared on both ways out, here before the view has been touched.
        edit.clearConvertedRows();
        return false;
    }
    // The view has to take the networks before the rows are cleared, since they are read from the
    // editor.
    view.buildFromStl(edit.convertedNetworks(), false);
    edit.clearConvertedRows();
    return true;
}

void BM_ParallelRungExport(benchmark::State &state)
{
    // The import runs once, ahead of the loop, so only the way back from ladder to text is timed.
    const int n = static_cast<int>(state.range(0));
    WScrollBar bar;
    programTableView view(&bar, QStringLiteral("MAIN"));
    if (!importInto(view, parallelRung(n))) {
        state.SkipWithError("the rung did not convert to a ladder");
        return;
    }
    for (auto _ : state) {
        QStringList lines;
        if (!view.convertToStl(lines, false))
            state.SkipWithError("the ladder did not convert to a list");
        // The lines just converted go through the text export as well, and both steps are timed;
        // BM_ManyRungsExport times the conversion alone.
        view.exportNetworkText(lines);
        benchmark::DoNotOptimize(lines);
    }
    // Hands the size to the curve fit that Complexity() requests at registration.
    state.SetComplexityN(n);
}

void BM_ParallelRungImport(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const QStringList lines = parallelRung(n);
    WScrollBar bar;
    // One view serves every pass, so after the first pass the import meets a view that was already
    // filled.
    programTableView view(&bar, QStringLiteral("MAIN"));
    for (auto _ : state) {
        if (!importInto(view, lines))
            state.SkipWithError("the rung did not convert to a ladder");
    }
    state.SetComplexityN(n);
}

void BM_ParallelRungReopen(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    // The directory is deleted with this object, so it has to outlive the loop that reads the file
    // on each pass.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("MAIN.pgm"));
    {
        // The view that writes the file sits in its own scope and is gone before timing starts.
        // The bar is declared first so that it outlives the view holding its pointer.
        WScrollBar bar;
        programTableView view(&bar, QStringLiteral("MAIN"));
        // The || stops at a failed import, so the file is written only from a ladder that was
        // built.
        if (!importInto(view, parallelRung(n)) ||
            !view.getNetworkData()->writeProgramTo(file, QStringLiteral("MAIN"), QString(),
                                                   QString())) {
            state.SkipWithError("cannot write the program file");
            return;
        }
    }
    for (auto _ : state) {
        // Bar and view are made and destroyed inside the timed loop, so a pass covers
        // construction, reading, refreshing the rows and teardown.
        WScrollBar bar;
        programTableView view(&bar, QStringLiteral("MAIN"));
        QString note;
        if (view.getNetworkData()->readProgramFrom(file, QStringLiteral("MAIN"), note, QString(),
                                                   QStringLiteral("1.0.60")) != ladderData::ReadOk)
            state.SkipWithError("the program file did not reopen");
        view.refreshRows();
    }
    state.SetComplexityN(n);
}

void BM_ManyRungsImport(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    // The text is built once outside the loop; a pass covers parsing it and building the ladder.
    const QStringList lines = manyRungs(n);
    WScrollBar bar;
    programTableView view(&bar, QStringLiteral("MAIN"));
    for (auto _ : state) {
        if (!importInto(view, lines))
            state.SkipWithError("the rungs did not convert to a ladder");
    }
    state.SetComplexityN(n);
}

void BM_ManyRungsExport(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    WScrollBar bar;
    programTableView view(&bar, QStringLiteral("MAIN"));
    if (!importInto(view, manyRungs(n))) {
        state.SkipWithError("the rungs did not convert to a ladder");
        return;
    }
    for (auto _ : state) {
        QStringList lines;
        if (!view.convertToStl(lines, false))
            state.SkipWithError("the ladder did not convert to a list");
        benchmark::DoNotOptimize(lines);
    }
    state.SetComplexityN(n);
}

void BM_ManyRungsReopen(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    // Same course as BM_ParallelRungReopen, with the size spread over many networks instead of
    // one.
    const QString file = dir.filePath(QStringLiteral("MAIN.pgm"));
    {
        WScrollBar bar;
        programTableView view(&bar, QStringLiteral("MAIN"));
        if (!importInto(view, manyRungs(n)) ||
            !view.getNetworkData()->writeProgramTo(file, QStringLiteral("MAIN"), QString(),
                                                   QString())) {
            state.SkipWithError("cannot write the program file");
            return;
        }
    }
    for (auto _ : state) {
        WScrollBar bar;
        programTableView view(&bar, QStringLiteral("MAIN"));
        QString note;
        if (view.getNetworkData()->readProgramFrom(file, QStringLiteral("MAIN"), note, QString(),
                                                   QStringLiteral("1.0.60")) != ladderData::ReadOk)
            state.SkipWithError("the program file did not reopen");
        view.refreshRows();
    }
    state.SetComplexityN(n);
}

// Closing a program: the ladder of n rungs freed.
void BM_ManyRungsClose(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("MAIN.pgm"));
    {
        WScrollBar bar;
        programTableView view(&bar, QStringLiteral("MAIN"));
        if (!importInto(view, manyRungs(n)) ||
            !view.getNetworkData()->writeProgramTo(file, QStringLiteral("MAIN"), QString(),
                                                   QString())) {
            state.SkipWithError("cannot write the program file");
            return;
        }
    }
    for (auto _ : state) {
        // Reading the file back is needed on each pass but stays off the clock.
        state.PauseTiming();
        // The grid is read without a view, so no widget work enters the figure. The pointer lets
        // the destruction happen exactly after the clock resumes.
        auto grid = std::make_unique<ladderData>();
        QString note;
        if (grid->readProgramFrom(file, QStringLiteral("MAIN"), note, QString(),
                                  QStringLiteral("1.0.60")) != ladderData::ReadOk)
            state.SkipWithError("the program file did not reopen");
        state.ResumeTiming();
        // Destroys the grid and everything it owns, the work this benchmark measures.
        grid.reset();
    }
    state.SetComplexityN(n);
}

} // namespace

// Complexity() without an argument lets the library choose the best fitting curve over the sizes
// given.
BENCHMARK(BM_ManyRungsClose)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_ManyRungsExport)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_ManyRungsReopen)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_ManyRungsImport)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
// The last step is fourfold, from 4000 to 16000 contacts: linear cost grows about 4 times there,
// quadratic cost about 16 times, which makes the two easy to tell apart.
BENCHMARK(BM_ParallelRungExport)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_ParallelRungImport)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_ParallelRungReopen)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

int main(int argc, char **argv)
{
    // Has to come before QApplication, which picks its platform plugin when constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The model is loaded once for all the benchmarks; without it the program ends with code 1
    // before any of them runs.
    if (!tvtest::loadShippedModel(QStringLiteral("RZ30")))
        return 1;
    // Takes the benchmark flags out of the arguments, after QApplication has removed its own.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    tvtest::unloadModel();
    return 0;
}
