// Recognizer throughput, the cost of loading the function table, and whole
// compiles of one ST POU through the driver.
#include "diagnostics.h"
#include "driver.h"
#include "functiontable.h"
#include "parsedsource.h"
#include "recognizers.h"
#include "symbols.h"

#include "StLexer.h"
#include "StParser.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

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
    state.SetComplexityN(static_cast<int64_t>(source.size()));
}

void BM_ParseSt(benchmark::State& state)
{
    parse(state, tvcc::Grammar::St, stSource(static_cast<int>(state.range(0))));
}
// Parsing and the tree's text. About 90 bytes a statement: 100 KB to 1 MB shows
// whether the time stays linear (the fitted complexity is reported against the
// source size).
BENCHMARK(BM_ParseSt)->Arg(100)->Arg(1000)->Arg(1100)->Arg(5500)->Arg(11000)->Complexity();

// ST parsing: tokens and the parse tree, no text made of it. Valid sources go
// through the hand-written lexer and parser; the fitted complexity is reported
// against the source size (100 KB to 1 MB).
void BM_ParseStTree(benchmark::State& state)
{
    const std::string source = stSource(static_cast<int>(state.range(0)));
    std::ostringstream sink;
    tvcc::resetDiagnostics(sink);
    for (auto _ : state) {
        tvcc::ParsedSource<tvcc::StLexer, tvcc::StParser> parsed(source, "bench");
        benchmark::DoNotOptimize(parsed.parse(&tvcc::StParser::program));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
    state.SetComplexityN(static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_ParseStTree)
    ->Arg(1100)
    ->Arg(2200)
    ->Arg(5500)
    ->Arg(11000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The same with the generated recognizers alone, as sources with errors are read:
// a context and a prediction per precedence level of every operand.
void BM_ParseStTreeGenerated(benchmark::State& state)
{
    const std::string source = stSource(static_cast<int>(state.range(0)));
    std::ostringstream sink;
    tvcc::resetDiagnostics(sink);
    tvcc::setQuickStParsing(false);
    for (auto _ : state) {
        tvcc::ParsedSource<tvcc::StLexer, tvcc::StParser> parsed(source, "bench");
        benchmark::DoNotOptimize(parsed.parse(&tvcc::StParser::program));
    }
    tvcc::setQuickStParsing(true);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_ParseStTreeGenerated)->Arg(11000)->Unit(benchmark::kMillisecond);

// The generated lexer alone, for its share in a parse of a source with errors.
void BM_LexSt(benchmark::State& state)
{
    const std::string source = stSource(static_cast<int>(state.range(0)));
    std::ostringstream sink;
    tvcc::resetDiagnostics(sink);
    for (auto _ : state) {
        tvcc::ParsedSource<tvcc::StLexer, tvcc::StParser> parsed(source, "bench");
        parsed.tokens().fill();
        benchmark::DoNotOptimize(parsed.tokens().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_LexSt)->Arg(11000)->Unit(benchmark::kMillisecond);

// One short statement repeated: a list thousands of statements long.
void BM_ParseStShortStatements(benchmark::State& state)
{
    std::string source;
    for (int i = 0; i < state.range(0); ++i)
        source += "a := 1;\n";
    parse(state, tvcc::Grammar::St, source);
}
BENCHMARK(BM_ParseStShortStatements)->Arg(2500)->Arg(10000);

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

const char* const kCompileProject = R"(<StructProject>
  <ProgramList><Program Name="Main"><LabelList>
    <Label Name="a" Class="VAR" Type="WORD" ArraySize="16" Addr="D100"/>
    <Label Name="i" Class="VAR" Type="WORD" Addr="D10"/>
    <Label Name="x" Class="VAR" Type="WORD" Addr="D11"/>
    <Label Name="d" Class="VAR" Type="DWORD" Addr="D12"/>
    <Label Name="b" Class="VAR" Type="BOOL" Addr="M0"/>
    <Label Name="t" Class="VAR" Type="Tmr" TypeClass="F" Addr="M100,D200"/>
  </LabelList></Program></ProgramList>
  <FBList><FB Name="Tmr"><LabelList>
    <Label Name="en" Class="VAR_INPUT" Type="BOOL" Off="0"/><Label Name="pt" Class="VAR_INPUT" Type="WORD" Off="0"/>
    <Label Name="q" Class="VAR_OUTPUT" Type="BOOL" Off="1"/><Label Name="et" Class="VAR_OUTPUT" Type="WORD" Off="1"/>
  </LabelList></FB></FBList>
</StructProject>)";

// A project folder of its own per benchmark, with Main.st as given.
class CompileFixture
{
public:
    explicit CompileFixture(const std::string& mainSource)
    {
        folder_ = std::filesystem::temp_directory_path() / ("tvcc-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        write("StructProject.xml", kCompileProject);
        write("Tmr.st", "IF en THEN et := et + 1; ELSE et := 0; END_IF;\nq := et >= pt;\n");
        write("Main.st", mainSource);
        tvcc::loadFunctionTable(table_, TVCC_TABLE_PATH);
    }
    ~CompileFixture()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    bool compile()
    {
        tvcc::CompileContext context(folder_.string(), std::string(), &table_);
        return tvcc::compileOne(context, "Main");
    }

private:
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    std::filesystem::path folder_;
    tvcc::FunctionTable table_;
};

// Statements of every kind in turn, each with an expression and an index.
std::string stProgram(int statements)
{
    static const char* const forms[] = {
        "x := (x + 3) * 2 MOD 7;\n",
        "IF x > 5 AND NOT b THEN a[i] := x; ELSE d := d + 1; END_IF;\n",
        "CASE x OF 1, 3..5: i := 2; ELSE i := 0; END_CASE;\n",
        "b := x <> a[3];\n",
        "WHILE x > 100 DO x := x - 10; END_WHILE;\n",
    };
    std::string s;
    for (int k = 0; k < statements; ++k)
        s += forms[k % 5];
    return s;
}

void BM_CompileStProgram(benchmark::State& state)
{
    CompileFixture fixture(stProgram(static_cast<int>(state.range(0))));
    std::ostringstream sink;
    std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
    for (auto _ : state) {
        if (!fixture.compile())
            state.SkipWithError("compile failed");
        sink.str(std::string());
    }
    std::cout.rdbuf(old);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CompileStProgram)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

// One block instance called again and again: its body is compiled at every call.
void BM_CompileFbCalls(benchmark::State& state)
{
    std::string source;
    for (int k = 0; k < state.range(0); ++k)
        source += "t(en := b, pt := " + std::to_string(k) + ", q := b);\n";
    CompileFixture fixture(source);
    std::ostringstream sink;
    std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
    for (auto _ : state) {
        if (!fixture.compile())
            state.SkipWithError("compile failed");
        sink.str(std::string());
    }
    std::cout.rdbuf(old);
}
BENCHMARK(BM_CompileFbCalls)->Arg(100)->Unit(benchmark::kMillisecond);

// The first compile in a process against the next one of the same program: a fresh
// process (this program run again with --first-compile N) compiles twice and prints
// both times. Counters in milliseconds; the iteration time is the first compile's.
std::string g_self;

int firstCompileChild(int statements)
{
    CompileFixture fixture(stProgram(statements));
    std::ostringstream sink;
    std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
    double ms[2] = {0, 0};
    for (double& m : ms) {
        const auto start = std::chrono::steady_clock::now();
        if (!fixture.compile())
            return 1;
        m = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        sink.str(std::string());
    }
    std::cout.rdbuf(old);
    std::printf("%f %f\n", ms[0], ms[1]);
    return 0;
}

void BM_CompileFirstInProcess(benchmark::State& state)
{
    double first = 0, warm = 0;
    for (auto _ : state) {
        const std::string command = g_self + " --first-compile " + std::to_string(state.range(0));
        FILE* child = ::popen(command.c_str(), "r");
        if (!child || std::fscanf(child, "%lf %lf", &first, &warm) != 2) {
            if (child)
                ::pclose(child);
            state.SkipWithError("the compiling process failed");
            return;
        }
        ::pclose(child);
        state.SetIterationTime(first / 1000.0);
    }
    state.counters["first_ms"] = first;
    state.counters["warm_ms"] = warm;
    state.counters["first_per_warm"] = warm > 0 ? first / warm : 0;
}
BENCHMARK(BM_CompileFirstInProcess)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--first-compile") == 0)
        return firstCompileChild(std::atoi(argv[2]));
    g_self = std::filesystem::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
