// Cost of the ladder editor on a large program (networks of 10 filled lines) in a
// 1280 x 800 view: painting a page, scrolling by a page, moving the cursor with the
// status update, and editing with undo. The 20-network program is the small reference.
// Beside them, what a program read from its file costs in memory and time, per rung
// and against the file's size.
#include "insmodule.h"
#include "instructiondefinition.h"
#include "laddercommands.h"
#include "modelfixture.h"
#include "programtableview.h"
#include "wscrollbar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QUndoStack>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct Program
{
    WScrollBar bar;
    std::unique_ptr<programTableView> view;

    explicit Program(int networks, int lines = 10)
    {
        view = std::make_unique<programTableView>(&bar, QStringLiteral("MAIN"));
        ladderData &g = *view->getNetworkData();
        insModule *ins = insModule::instance();
        const int ld = ins->definitionByName(QStringLiteral("LD"))->typeCode();
        const int out = ins->definitionByName(QStringLiteral("OUT"))->typeCode();
        QList<ladderRow *> rows;
        for (int n = 1; n <= networks; ++n) {
            auto *header = new ladderRow(ladderRow::Header);
            header->setNetworkNumber(n);
            rows << header;
            for (int line = 0; line < lines; ++line) {
                auto *top = new ladderRow(ladderRow::Grid);
                auto *lower = new ladderRow(ladderRow::Grid);
                top->setNetworkNumber(n);
                lower->setNetworkNumber(n);
                for (int c = 1; c <= 8; ++c)
                    top->cellAt(c)->setElement(ins->createElementByType(
                        ld, {QStringLiteral("X%1").arg((n + line + c) % 64)}));
                top->cellAt(9)->setElement(
                    ins->createElementByType(out, {QStringLiteral("Y%1").arg((n + line) % 64)}));
                if (line > 0) {
                    top->cellAt(2)->addLinks(1);
                    rows.at(rows.size() - 2)->cellAt(2)->addLinks(2);
                }
                rows << top << lower;
            }
        }
        g.loadRows(rows, networks);
        view->resize(1280, 800);
        view->show();
        QApplication::processEvents();
        view->setCurrentCell(1, 1);
    }
};

void paintPage(programTableView *view)
{
    static QPixmap target(view->viewport()->size());
    view->viewport()->render(&target);
}

void BM_PaintPage(benchmark::State &state)
{
    Program p(int(state.range(0)));
    for (auto _ : state)
        paintPage(p.view.get());
}

void BM_ScrollPageAndPaint(benchmark::State &state)
{
    Program p(int(state.range(0)));
    const int step = std::max(1, p.view->pageRows() / 2);
    for (auto _ : state) {
        int next = p.bar.value() + step;
        if (next > p.bar.maximum())
            next = 0;
        p.bar.setValue(next);
        paintPage(p.view.get());
    }
}

void BM_CursorMove(benchmark::State &state)
{
    Program p(int(state.range(0)));
    const int row = p.view->getNetworkData()->rowCount() / 2 + 1;
    p.view->setCurrentCell(row, 3);
    bool right = true;
    for (auto _ : state) {
        if (right)
            p.view->moveRight();
        else
            p.view->moveLeft();
        right = !right;
    }
}

void BM_InsertElementWithUndo(benchmark::State &state)
{
    Program p(int(state.range(0)));
    const int row = p.view->getNetworkData()->rowCount() / 2 + 1;
    p.view->setCurrentCell(row, 10);
    const int ld = insModule::instance()->definitionByName(QStringLiteral("LD"))->typeCode();
    for (auto _ : state) {
        p.view->undoStack()->push(new AddCommand(row, 3, p.view.get(), ld, {"M1"}, true));
        p.view->undo();
    }
}

void BM_DeleteElementWithUndo(benchmark::State &state)
{
    Program p(int(state.range(0)));
    const int row = p.view->getNetworkData()->rowCount() / 2 + 1;
    p.view->setCurrentCell(row, 4);
    for (auto _ : state) {
        p.view->deleteSelected();
        p.view->undo();
    }
}

void BM_InsertRowWithUndo(benchmark::State &state)
{
    Program p(int(state.range(0)));
    const int row = p.view->getNetworkData()->rowCount() / 2 + 1;
    p.view->setCurrentCell(row, 4);
    for (auto _ : state) {
        p.view->insertRow();
        p.view->undo();
    }
}

void BM_DeleteRowWithUndo(benchmark::State &state)
{
    Program p(int(state.range(0)));
    const int row = p.view->getNetworkData()->rowCount() / 2 + 1;
    p.view->setCurrentCell(row, 4);
    for (auto _ : state) {
        p.view->delRow();
        p.view->undo();
    }
}

void BM_InsertNetworkWithUndo(benchmark::State &state)
{
    Program p(int(state.range(0)));
    const int row = p.view->getNetworkData()->rowCount() / 2 + 1;
    p.view->setCurrentCell(row, 4);
    for (auto _ : state) {
        p.view->addNetwork(false);
        p.view->undo();
    }
}

void BM_DeleteNetworkWithUndo(benchmark::State &state)
{
    Program p(int(state.range(0)));
    const int row = p.view->getNetworkData()->rowCount() / 2 + 1;
    p.view->setCurrentCell(row, 4);
    for (auto _ : state) {
        p.view->delNetwork();
        p.view->undo();
    }
}

// The top row of the middle line of the middle network.
int middleLine(Program &p)
{
    ladderData *g = p.view->getNetworkData();
    return g->headerRowOf(g->networkCount() / 2) + 1 + 2 * 20;
}

// The same edits in programs of 2,000 and 8,000 rungs (networks of 40 lines): an edit's
// cost should not grow with the program.
void BM_InsertElementWithUndoRungs(benchmark::State &state)
{
    Program p(int(state.range(0)) / 40, 40);
    const int row = middleLine(p);
    p.view->setCurrentCell(row, 10);
    const int ld = insModule::instance()->definitionByName(QStringLiteral("LD"))->typeCode();
    for (auto _ : state) {
        p.view->undoStack()->push(new AddCommand(row, 3, p.view.get(), ld, {"M1"}, true));
        p.view->undo();
    }
}

void BM_DeleteElementWithUndoRungs(benchmark::State &state)
{
    Program p(int(state.range(0)) / 40, 40);
    const int row = middleLine(p);
    p.view->setCurrentCell(row, 4);
    for (auto _ : state) {
        p.view->deleteSelected();
        p.view->undo();
    }
}

void BM_DeleteRowWithUndoRungs(benchmark::State &state)
{
    Program p(int(state.range(0)) / 40, 40);
    const int row = middleLine(p);
    p.view->setCurrentCell(row, 4);
    for (auto _ : state) {
        p.view->delRow();
        p.view->undo();
    }
}

// VmRSS or VmHWM of this process in kB.
long statusKb(const char *field)
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long kb = 0;
    const size_t len = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, field, len) == 0 && line[len] == ':') {
            kb = std::atol(line + len + 1);
            break;
        }
    }
    std::fclose(f);
    return kb;
}

// Starts the peak (VmHWM) again from the present size.
void resetPeak()
{
    if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// A program of the given rungs (networks of 10 lines) written to a program file, then
// read by a fresh grid and freed: the peak while reading, what stays held per rung, and
// the times to read and to free. At 100,000 rungs (72.5 MB) the peak was 259 MB (3.6
// times the file) while the reader held the file and its decoded copy whole, and is
// 182 MB (2.5 times, the grid itself) since it decodes a piece at a time.
void BM_ReadProgramFile(benchmark::State &state)
{
    const int rungs = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MAIN.pgm"));
    {
        Program p(rungs / 10);
        if (!p.view->getNetworkData()->writeProgramTo(path, QStringLiteral("MAIN"), QString(),
                                                      QString())) {
            state.SkipWithError("the program file could not be written");
            return;
        }
    }
    const double fileBytes = double(QFileInfo(path).size());
    double read = 0, freed = 0, peakMb = 0, heldMb = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const long before = statusKb("VmRSS");
        resetPeak();
        QElapsedTimer t;
        t.start();
        auto g = std::make_unique<ladderData>();
        QString note;
        // Any version after the first scrambled one reads the file as written.
        if (g->readProgramFrom(path, QStringLiteral("MAIN"), note, QString(),
                               QStringLiteral("9.9.9999")) != ladderData::ReadOk) {
            state.SkipWithError("the program file could not be read");
            return;
        }
        read = double(t.nsecsElapsed()) / 1e9;
        peakMb = double(statusKb("VmHWM") - before) / 1024.0;
        malloc_trim(0);
        heldMb = double(statusKb("VmRSS") - before) / 1024.0;
        t.start();
        g.reset();
        freed = double(t.nsecsElapsed()) / 1e9;
        state.SetIterationTime(read + freed);
    }
    const double fileMb = fileBytes / (1024.0 * 1024.0);
    state.counters["file_MB"] = fileMb;
    state.counters["file_B_per_rung"] = fileBytes / rungs;
    state.counters["read_s"] = read;
    state.counters["free_s"] = freed;
    state.counters["peak_MB"] = peakMb;
    state.counters["peak_per_file"] = peakMb / fileMb;
    state.counters["held_B_per_rung"] = heldMb * 1024.0 * 1024.0 / rungs;
}

} // namespace

BENCHMARK(BM_ReadProgramFile)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertElementWithUndoRungs)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteElementWithUndoRungs)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteRowWithUndoRungs)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPage)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPageAndPaint)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorMove)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertElementWithUndo)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteElementWithUndo)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertRowWithUndo)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteRowWithUndo)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
// 200 networks is the limit: the large program for an insertion has one less.
BENCHMARK(BM_InsertNetworkWithUndo)->Arg(20)->Arg(199)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteNetworkWithUndo)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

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
