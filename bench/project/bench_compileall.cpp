// PLC > Compile All of a large project in the main window, as a user runs it: the project
// of N ladder programs of M networks of 10 filled lines each (written by the program
// windows and the project save, as the project bench makes it) opened through the File
// menu, and Compile All triggered from the PLC menu. Beside it, in the same run, the
// reference: every program file of the opened project read with the ladder reader alone.
// The counter ratio is the Compile All time over the reference; peak_MB is what the
// process grew to during Compile All over its size before it.
//
// Beside it, a program export file of 100,000 rungs of four parallel lines of eight
// contacts (30 MB) imported into MAIN from the project tree's Program Block menu and
// compiled with Compile All: the peak the process grew to during Compile All over its
// size before it, and over the size of the open empty project before the import, both
// against the export file's size.
//
// RelWithDebInfo, machine shared (load average 4 to 10), medians of three, before and
// after the step counts found their instruction type through an index by mnemonic and
// device (it was a scan of the model's table with two text comparisons a row, asked for
// every element the rebuild makes and every line counted) and the program window asked
// the ladder reader first (the list reader decoded a ladder file whole before refusing
// it):
//
//   100 programs x 1,000 rungs   before                 after
//   Compile All                  7.9 s, 7.0 s           6.8 s, 5.1 s
//   programs read alone          0.93 s, 0.87 s         1.30 s, 0.90 s
//   ratio                        8.2, 8.1               5.3, 5.6
//   peak                         124 MB                 124 MB
//
// Where the rest goes (perf, share of Compile All after): reading the programs into
// their windows 37%, laying the ladder out again from its list 26%, converting the
// ladder to the list 17%, the project save (program files written, container) 13%, the
// step counts 7%.
//
// Then a program not read yet was checked from its file (the grid read alone, converted,
// no window built, the ladder laid out again from its lines when it is first read), and
// the save after the compile hands the files of such programs on as they came. 100 x
// 1,000 rungs, medians of three in one sitting (load average about 8):
//
//                                before      after
//   Compile All                  8.0 s       4.7 s
//   programs read alone          1.05 s      1.50 s
//   ratio                        6.6         3.1
//   peak                         105 MB      26 MB
//   every program read first     5.7 s (3.7) 5.7 s (3.9)
//
// Then the step counts read each line's words and operand in place (no folded mnemonic,
// no word list, no pair of new strings for the type rows; bench_stepcount has the count
// alone). 100 x 1,000 rungs, medians of three, before and after alternating (load average
// 2 to 3):
//
//                                before          after
//   Compile All                  3.24 s, 3.20 s  3.03 s, 2.90 s
//   ratio                        2.79, 2.93      2.60, 2.42
//
// Then, with the step counts above, the converter kept its grid nodes in one list found
// by a search within their row (three hash maps before) and its tree nodes in a pool
// (one heap block a node before), dropped repeated leaves in one pass, and handed each
// line on as it made it; the check's read took the rows as the file holds them (no
// covers laid out for a view nobody shows) and kept the file's read buffer for the next
// file (a fresh megabyte a file had its pages mapped anew: a tenth of the check's read);
// a row already uncovered is no longer unpacked and packed again to be uncovered. 100 x
// 1,000 rungs, one run each, main and this alternating four times (load average 1 to 2):
//
//                                before            after
//   Compile All                  2.07 to 2.20 s    1.32 to 1.40 s
//   programs read alone          0.76 to 0.77 s    0.70 to 0.74 s
//   ratio                        2.71 to 2.90      1.79 to 1.96
//   peak                         28 MB             21 MB
//   every program read first     2.62 s (3.5)      1.78 s (2.5)
//   100,000 rungs imported       6.1 s, 75 MB      3.9 to 4.1 s, 74 MB
//
// (A list reserved at two lines a grid row saved little here and raised the imported
// program's peak by 8 MB: left out.)
//
// BM_CompileAllReadFirst is the same compile with every program read into its window
// beforehand (not timed): the work of a project whose programs were all shown.
//
// 100,000 rungs imported: Compile All 15 s, growing 377 MB over its start (12.7 times
// the 29.7 MB file) and 668 MB over the empty project (22.5 times), before and after
// alike. The import holds about 290 MB of grid; Compile All converts it to 3.6 million
// list lines and lays its one network out again beside the old rows.
#include "actionfile.h"
#include "actionplc.h"
#include "ladderdata.h"
#include "mainwindow.h"
#include "outputdock.h"
#include "programtableview.h"
#include "project.h"
#include "projectbench.h"
#include "scriptedinteraction.h"
#include "shellfixture.h"
#include "temphome.h"
#include "useraction.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>

namespace {

using namespace projectbench;

void closeProject(MainWindow &window)
{
    tvtest::ScriptedInteraction ui;
    ui.answerButton(QMessageBox::No);
    window.actionFile()->closeProjectSlot();
    settle();
    malloc_trim(0);
}

// PLC > Compile All as a user reaches it; true when it ran and succeeded.
bool compileAll(MainWindow &window, QString &why)
{
    if (!tvtest::triggerAsUser(window.actionPlc()->compileAllAction, &why))
        return false;
    settle();
    if (!window.outputDock()->messages().contains(QStringLiteral("Compile succeed ."))) {
        why = QStringLiteral("Compile All failed");
        return false;
    }
    return true;
}

void skip(benchmark::State &state, const QString &why)
{
    static std::string text;
    text = why.toStdString();
    state.SkipWithError(text.c_str());
}

// readFirst: every program read into its window before Compile All (not timed).
void compileAllOf(benchmark::State &state, bool readFirst)
{
    const int count = int(state.range(0));
    const int networks = int(state.range(1));
    shelltest::Shell shell;
    MainWindow &window = shell.window();
    const QString path = shell.home().path(QStringLiteral("bench/Large.tvp"));
    const QStringList names = programNames(count);
    if (!shelltest::makeProject(path, QString(), QStringLiteral("0"), names) ||
        !shell.openThroughFileMenu(path)) {
        state.SkipWithError("the project could not be made");
        return;
    }
    for (int i = 0; i < names.size(); ++i) {
        auto *w = qobject_cast<programWnd *>(window.middleWin()->findWnd(WND_PROGRAM, names[i]));
        if (!w || !w->getTableView()) {
            state.SkipWithError("a program window is missing");
            return;
        }
        fillProgram(*w->getTableView()->getNetworkData(), i, networks);
    }
    window.actionFile()->saveActionSlot();
    closeProject(window);
    if (project::instance()) {
        state.SkipWithError("the project did not close");
        return;
    }

    double compile = 0, reference = 0, peakMb = 0;
    for (auto _ : state) {
        if (!shell.openThroughFileMenu(path)) {
            state.SkipWithError("the project did not open");
            return;
        }
        settle();
        // The programs as the opened project holds them: unpacked in its work folder,
        // with its password and file version.
        const project *p = project::instance();
        const QString work = p->workDir();
        QElapsedTimer t;
        t.start();
        for (const QString &name : names) {
            ladderData g;
            QString note;
            if (g.readProgramFrom(work + QLatin1Char('/') + name + QStringLiteral(".pgm"), name,
                                  note, p->password(), p->fileVersion()) != ladderData::ReadOk) {
                state.SkipWithError("a program file could not be read");
                return;
            }
        }
        reference = seconds(t);
        if (readFirst)
            for (const QString &name : names)
                if (auto *w =
                        qobject_cast<programWnd *>(window.middleWin()->findWnd(WND_PROGRAM, name)))
                    w->load();

        malloc_trim(0);
        const long before = statusKb("VmRSS");
        resetPeak();
        QString why;
        t.start();
        if (!compileAll(window, why)) {
            skip(state, why);
            return;
        }
        compile = seconds(t);
        peakMb = double(statusKb("VmHWM") - before) / 1024.0;
        state.SetIterationTime(compile);
        closeProject(window);
    }
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["compile_s"] = compile;
    state.counters["readPrograms_s"] = reference;
    state.counters["ratio"] = reference > 0 ? compile / reference : 0;
    state.counters["peak_MB"] = peakMb;
}

void BM_CompileAll(benchmark::State &state)
{
    compileAllOf(state, false);
}

void BM_CompileAllReadFirst(benchmark::State &state)
{
    compileAllOf(state, true);
}

void BM_CompileAllLargeImport(benchmark::State &state)
{
    const int rungs = int(state.range(0));
    shelltest::Shell shell;
    MainWindow &window = shell.window();
    const QString path = shell.home().path(QStringLiteral("bench/Import.tvp"));
    const QString source = shell.home().path(QStringLiteral("bench/in.pgm"));
    if (!shelltest::makeProject(path) || !shelltest::putFile(source, denseExportFile(rungs))) {
        state.SkipWithError("the project or the export file could not be made");
        return;
    }
    const double fileMb = double(QFileInfo(source).size()) / (1024.0 * 1024.0);
    double compile = 0, peakMb = 0, totalMb = 0;
    for (auto _ : state) {
        if (!shell.openThroughFileMenu(path)) {
            state.SkipWithError("the project did not open");
            return;
        }
        settle();
        malloc_trim(0);
        const long empty = statusKb("VmRSS");
        if (!importThroughTree(window, source)) {
            state.SkipWithError("the import failed");
            return;
        }
        malloc_trim(0);
        const long before = statusKb("VmRSS");
        resetPeak();
        QElapsedTimer t;
        t.start();
        QString why;
        if (!compileAll(window, why)) {
            skip(state, why);
            return;
        }
        compile = seconds(t);
        const long peak = statusKb("VmHWM");
        peakMb = double(peak - before) / 1024.0;
        totalMb = double(peak - empty) / 1024.0;
        state.SetIterationTime(compile);
        closeProject(window);
    }
    state.counters["file_MB"] = fileMb;
    state.counters["compile_s"] = compile;
    state.counters["peak_MB"] = peakMb;
    state.counters["peak_per_file"] = peakMb / fileMb;
    state.counters["total_MB"] = totalMb;
    state.counters["total_per_file"] = totalMb / fileMb;
}

} // namespace

BENCHMARK(BM_CompileAll)
    ->Args({10, 100})
    ->Args({100, 100})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileAllReadFirst)
    ->Args({100, 100})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// 100,000 rungs imported, RelWithDebInfo, medians of three runs (load about 15): Compile
// All's peak above the imported program 331 MB before, 75 MB once the grid laid out from
// the same lines keeps its rows (575 and 316 MB above the empty project); 60 s and 18 s.
BENCHMARK(BM_CompileAllLargeImport)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerProgramWindow();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
