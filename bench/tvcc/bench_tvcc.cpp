// Recognizer throughput and the cost of loading the function table.
#include "diagnostics.h"
#include "functiontable.h"
#include "recognizers.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

std::string stSource(int statements)
{
    std::string s;
    for (int i = 0; i < statements; ++i)
        s += "IF a" + std::to_string(i) + " > 3 AND NOT b THEN x[i] := (y + " + std::to_string(i) +
             ") * 2 MOD 7; ELSE f(p := 1, q := c.d); END_IF;\n";
    return s;
}

std::string pilSource(int lines)
{
    std::string s;
    for (int i = 0; i < lines; ++i)
        s += "LD= D" + std::to_string(i) + " K-5\nMOV a.b[c].d D" + std::to_string(i) + "\nOUT Y0\n";
    return s;
}

void parse(benchmark::State& state, tvcc::Grammar grammar, const std::string& source)
{
    std::ostringstream sink;
    tvcc::resetDiagnostics(sink);
    for (auto _ : state)
        benchmark::DoNotOptimize(tvcc::parseTreeText(grammar, source, "bench", tvcc::TreeForm::Full));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}

void BM_ParseSt(benchmark::State& state)
{
    parse(state, tvcc::Grammar::St, stSource(static_cast<int>(state.range(0))));
}
// About 90 bytes a statement: 100 KB to 1 MB shows whether the time stays linear.
BENCHMARK(BM_ParseSt)->Arg(100)->Arg(1000)->Arg(1100)->Arg(5500)->Arg(11000);

// Comments opened and never closed, "(* " repeated: once quadratic in the lexer.
void BM_LexUnclosedComments(benchmark::State& state)
{
    std::string source;
    for (int i = 0; i < state.range(0); ++i)
        source += "(* ";
    std::ostringstream sink;
    tvcc::resetDiagnostics(sink);
    for (auto _ : state)
        benchmark::DoNotOptimize(tvcc::lexSource(tvcc::Grammar::St, source, "bench"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_LexUnclosedComments)->Arg(5000)->Arg(50000);

void BM_ParsePil(benchmark::State& state)
{
    parse(state, tvcc::Grammar::Pil, pilSource(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ParsePil)->Arg(100)->Arg(1000);

void BM_LoadFunctionTable(benchmark::State& state)
{
    tvcc::FunctionTable table;
    for (auto _ : state)
        tvcc::loadFunctionTable(table, TVCC_TABLE_PATH);
}
BENCHMARK(BM_LoadFunctionTable);

}  // namespace

BENCHMARK_MAIN();
