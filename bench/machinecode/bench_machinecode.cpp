// Compiling a whole program to machine code: classic lines, and RZ50-family lines whose
// constants and strings fill the constant pool. Beside it the way back: decoding an
// uploaded RZ50-family program whose every instruction carries a note.
#include "constantpool.h"
#include "machinecode.h"
#include "machinecodedecoder.h"
#include "modelfixture.h"
#include "plc.h"

#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

// A program of at least the given number of steps (classic steps per line).
QStringList classicProgram(int steps)
{
    QStringList lines;
    int counted = 0;
    for (int i = 0; counted < steps; ++i) {
        lines << QStringLiteral("LD M%1").arg(i % 1500)
              << QStringLiteral("AND X%1").arg(QString::number(i % 64, 8))
              << QStringLiteral("MOV K%1 D%2").arg(i % 1000).arg(i % 7000)
              << QStringLiteral("OUT Y%1").arg(QString::number(i % 64, 8));
        counted += 1 + 1 + 5 + 1;
    }
    return lines;
}

QStringList rz50Program(int steps)
{
    QStringList lines;
    int counted = 0;
    for (int i = 0; counted < steps; ++i) {
        lines << QStringLiteral("LD M%1").arg(i % 1500)
              << QStringLiteral("MOV K%1 D%2").arg(i).arg(i % 7000)
              << QStringLiteral("$MOV \"T%1\" D%2").arg(i).arg(i % 7000)
              << QStringLiteral("OUT Y%1 //out %2").arg(QString::number(i % 64, 8)).arg(i);
        counted += 6 + 10 + 10 + 6;
    }
    return lines;
}

void compileClassic(benchmark::State &state)
{
    if (!tvtest::loadShippedModel(QStringLiteral("RZ30"))) {
        state.SkipWithError("no RZ30 workbooks");
        return;
    }
    const QStringList lines = classicProgram(int(state.range(0)));
    machineCode *mc = specificPLC::instance()->machineCodeGenerator();
    for (auto _ : state) {
        QStringList words;
        int steps = 0;
        for (const QString &line : lines)
            mc->generateLine(line, words, steps);
        benchmark::DoNotOptimize(words);
        state.counters["steps"] = steps;
    }
    state.counters["lines"] = lines.size();
}

void compileRZ50(benchmark::State &state)
{
    if (!tvtest::loadShippedModel(QStringLiteral("RZ50"))) {
        state.SkipWithError("no RZ50 workbooks");
        return;
    }
    const QStringList lines = rz50Program(int(state.range(0)));
    specificPLC *plc = specificPLC::instance();
    machineCode *mc = plc->machineCodeGenerator();
    for (auto _ : state) {
        plc->constantPool()->reset();
        QStringList words, notes;
        int steps = 0;
        for (const QString &line : lines)
            mc->generateLineRZ50(line, words, steps, notes);
        benchmark::DoNotOptimize(words);
        state.counters["steps"] = steps;
        state.counters["pool"] = plc->constantPool()->usedEnd();
    }
}

// Many strings between byte allocations: the string search must not rescan the pool.
void poolStrings(benchmark::State &state)
{
    ConstantPool pool(262144, 4);
    for (auto _ : state) {
        pool.reset();
        for (int i = 0; i < state.range(0); ++i) {
            pool.allocateString("ABCDEFG");
            pool.allocateDword(qint32(i));
        }
        benchmark::DoNotOptimize(pool.usedEnd());
    }
}

// Uploaded words of LD M100.. with a note on each instruction, three words each, and
// the notes. The time per word should not grow with the program.
void decodeUploadRZ50(benchmark::State &state)
{
    if (!tvtest::loadShippedModel(QStringLiteral("RZ50"))) {
        state.SkipWithError("no RZ50 workbooks");
        return;
    }
    const int instructions = int(state.range(0)) / 3;
    QStringList words;
    QString notes;
    for (int i = 0; i < instructions; ++i) {
        const quint32 address = 8292 + quint32(i % 1000); // M100 onwards
        words << QStringLiteral("4400") << QString::number(address & 0xFFFF, 16).toUpper()
              << QString::number(address >> 16, 16).toUpper();
        notes += QStringLiteral("note %1").arg(i) + QChar(0);
    }
    for (auto _ : state) {
        QStringList lines;
        QString left = notes;
        decodeMachineCode(words, lines, QString(), left);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["ns_per_word"] =
        benchmark::Counter(double(words.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(decodeUploadRZ50)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->Arg(128000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(compileClassic)->Arg(16000)->Arg(32000)->Arg(64000)->Unit(benchmark::kMillisecond);
BENCHMARK(compileRZ50)->Arg(16000)->Arg(32000)->Arg(64000)->Unit(benchmark::kMillisecond);
BENCHMARK(poolStrings)->Arg(2000)->Arg(8000)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    tvtest::unloadModel();
    return 0;
}
