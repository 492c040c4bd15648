// Scan speed of the simulator: nanoseconds per instruction of a long program of basic
// contacts and coils, and of lines that take the handler path.
#include "plc.h"
#include "simdevicememory.h"
#include "siminterpreter.h"
#include "simregistry.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

QStringList repeated(const QStringList &block, int lines)
{
    QStringList out;
    while (out.size() < lines)
        out << block;
    return out.mid(0, lines);
}

void runScans(benchmark::State &state, const QStringList &lines)
{
    const SimProgram program(lines, {});
    ScanMemoryHold hold;
    for (auto _ : state) {
        executeProgram(program, 0, QStringLiteral("MAIN"));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * program.size());
    // Instructions per second, inverted: the time per instruction.
    state.counters["per_instruction"] =
        benchmark::Counter(double(program.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Contacts, block operations, coils, set and reset: the common rung forms.
void BasicInstructions(benchmark::State &state)
{
    const QStringList block{"LD X0",  "AND M1",  "OR M2",   "ANI X3",  "OUT Y0", "LDI M4",
                            "ORI M5", "AND X7",  "SET M10", "LD M10",  "LD X1",  "ORB",
                            "ANB",    "RST M11", "LD S0",   "OUT M12", "MPS",    "AND M3",
                            "OUT Y1", "MPP",     "OUT Y2",  "LD SM8000", "INV",  "OUT M20"};
    runScans(state, repeated(block, int(state.range(0))));
}
BENCHMARK(BasicInstructions)->Arg(10000);

// Lines that go through the handler with their operand texts: indexed operands, edges
// and timer coils.
void HandlerPath(benchmark::State &state)
{
    const QStringList block{"LD X0Z0", "LDP X1", "OUT Y0Z0", "LD X0", "OUT T0 K50", "PLS M30"};
    runScans(state, repeated(block, int(state.range(0))));
}
BENCHMARK(HandlerPath)->Arg(1200);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    specificPLC *plc = specificPLC::createInstance(QStringLiteral("RZ30"));
    plc->setModel(QStringLiteral("RZ30"), QString());
    registerAllInstructionHandlers();
    const unsigned char on[4] = {1, 0, 0, 0};
    writeXArea(0, 1, on);
    writeMArea(8000, 1, on);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    specificPLC::destroyInstance();
    return 0;
}
