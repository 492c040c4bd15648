// Scan speed of the simulator: nanoseconds per instruction of a long program of basic
// contacts and coils, of lines that take the handler path, and of each instruction
// family (single-value lines and 16-character texts per instruction; block instructions
// per element moved). The basic program is measured against a bare switch interpreter
// over the same instruction words.
#include "bareinterpreter.h"
#include "plc.h"
#include "simdevicememory.h"
#include "siminterpreter.h"
#include "simregistry.h"

#include <QCoreApplication>
#include <QHash>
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
        benchmark::Counter(double(program.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// Contacts, block operations, coils, set and reset: the common rung forms.
const QStringList kBasicBlock{"LD X0",  "AND M1",  "OR M2",   "ANI X3",    "OUT Y0", "LDI M4",
                              "ORI M5", "AND X7",  "SET M10", "LD M10",    "LD X1",  "ORB",
                              "ANB",    "RST M11", "LD S0",   "OUT M12",   "MPS",    "AND M3",
                              "OUT Y1", "MPP",     "OUT Y2",  "LD SM8000", "INV",    "OUT M20"};

void BasicInstructions(benchmark::State &state)
{
    runScans(state, repeated(kBasicBlock, int(state.range(0))));
}
BENCHMARK(BasicInstructions)->Arg(10000);

// The same lines as words of the bare reference interpreter: each operand text gets a
// byte of its own.
std::vector<BareWord> bareWords(const QStringList &lines)
{
    static const QHash<QString, BareOp> kOps{
        {"LD", BareOp::LD},   {"LDI", BareOp::LDI}, {"AND", BareOp::AND}, {"ANI", BareOp::ANI},
        {"OR", BareOp::OR},   {"ORI", BareOp::ORI}, {"OUT", BareOp::OUT}, {"SET", BareOp::SET},
        {"RST", BareOp::RST}, {"ANB", BareOp::ANB}, {"ORB", BareOp::ORB}, {"MPS", BareOp::MPS},
        {"MRD", BareOp::MRD}, {"MPP", BareOp::MPP}, {"INV", BareOp::INV}};
    QHash<QString, int> elements;
    std::vector<BareWord> words;
    for (const QString &line : lines) {
        const QStringList w = line.split(QLatin1Char(' '));
        const QString operand = w.value(1);
        if (!elements.contains(operand))
            elements.insert(operand, elements.size());
        words.push_back({kOps.value(w.at(0)), std::uint16_t(elements.value(operand))});
    }
    return words;
}

void runBare(benchmark::State &state, void (*run)(const std::vector<BareWord> &, BareMachine &))
{
    const std::vector<BareWord> words = bareWords(repeated(kBasicBlock, int(state.range(0))));
    BareMachine machine;
    machine.memory.assign(64, 0);
    machine.memory[0] = 1;
    for (auto _ : state) {
        run(words, machine);
        benchmark::DoNotOptimize(machine.accumulator);
        benchmark::ClobberMemory();
    }
    state.counters["per_instruction"] =
        benchmark::Counter(double(words.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// The reference for BasicInstructions: the same instruction words through a bare switch,
// compiled as a jump table and as compare chains.
void BareSwitchJumpTable(benchmark::State &state)
{
    runBare(state, runBareJumpTable);
}
BENCHMARK(BareSwitchJumpTable)->Arg(10000);

void BareSwitchCompareChain(benchmark::State &state)
{
    runBare(state, runBareCompareChain);
}
BENCHMARK(BareSwitchCompareChain)->Arg(10000);

// Lines that go through the handler with their operand texts: indexed operands, edges
// and timer coils.
void HandlerPath(benchmark::State &state)
{
    const QStringList block{"LD X0Z0", "LDP X1", "OUT Y0Z0", "LD X0", "OUT T0 K50", "PLS M30"};
    runScans(state, repeated(block, int(state.range(0))));
}
BENCHMARK(HandlerPath)->Arg(1200);

// --- instruction families: single-value lines --------------------------------------------

// The block repeated after one contact that sets the condition.
void familyLines(benchmark::State &state, const QStringList &block)
{
    QStringList lines{"LD SM8000"};
    lines << repeated(block, int(state.range(0)));
    runScans(state, lines);
}

void Comparison(benchmark::State &state)
{
    familyLines(state,
                {"LD= D0 K5", "AND> D1 K-3", "OR<> D2 D3", "LDD< D4 K70000", "ANB", "LD SM8000",
                 "CMP D0 K5 M100", "DZCP K0 K100 D4 M200", "DECMP D10 E1.5 M300"});
}
BENCHMARK(Comparison)->Arg(9000);

void Arithmetic(benchmark::State &state)
{
    familyLines(state, {"ADD D0 K1 D20", "DSUB D4 D6 D22", "MUL D0 D1 D24", "DDIV D4 K3 D26",
                        "DEADD D10 E1.5 D28", "INC D30", "DDEC D32"});
}
BENCHMARK(Arithmetic)->Arg(7000);

void FloatFunctions(benchmark::State &state)
{
    familyLines(state, {"DSIN D10 D40", "DCOS E0.5 D42", "DATAN D10 D44", "DRAD E90 D46"});
}
BENCHMARK(FloatFunctions)->Arg(8000);

void DataMove(benchmark::State &state)
{
    familyLines(state, {"MOV D0 D50", "DMOV K70000 D52", "CML D0 D54", "DEMOV E1.5 D56",
                        "SMOV D0 K4 K2 D58 K3", "MOV K4X0 D60", "MOV D0Z0 D62"});
}
BENCHMARK(DataMove)->Arg(7000);

void WordLogic(benchmark::State &state)
{
    familyLines(state,
                {"WAND D0 H0FF D70", "WOR D0 D1 D71", "DXOR D4 D6 D72", "NEG D74", "DNEG D76"});
}
BENCHMARK(WordLogic)->Arg(10000);

void RotationAndShift(benchmark::State &state)
{
    familyLines(state, {"ROR D80 K3", "DROL D82 K5", "RCR D84 K1", "DRCL D86 K2", "SFR D88 K2",
                        "SFL D89 K1"});
}
BENCHMARK(RotationAndShift)->Arg(6000);

void Conversion(benchmark::State &state)
{
    familyLines(state, {"BCD D0 D90", "BIN D91 D92", "FLT D0 D94", "DINT D10 D96", "DEBCD D10 D98",
                        "DEBIN D100 D102", "BINDA D0 D104", "DABIN D104 D110"});
}
BENCHMARK(Conversion)->Arg(8000);

// The completion relay is cleared before each sort so that every sort line runs.
void AlternateAndSort(benchmark::State &state)
{
    familyLines(state, {"ALT M400", "RST SM8029", "SORT D0 K4 K2 D120 K1", "RST SM8029",
                        "SORT2 D0 K4 K2 D130 K2"});
}
BENCHMARK(AlternateAndSort)->Arg(6000);

void TableLimitScaling(benchmark::State &state)
{
    familyLines(state, {"LIMIT K0 K100 D0 D140", "DBAND K-10 K10 D4 D142", "ZONE K-5 K7 D0 D144",
                        "SCL D0 D300 D145", "FDEL D146 D310 K1", "FINS D146 D310 K1"});
}
BENCHMARK(TableLimitScaling)->Arg(6000);

void DataProcessing(benchmark::State &state)
{
    familyLines(state, {"SWAP D150", "XCH D151 D152", "SUM D0 D153", "BON D0 M450 K2",
                        "MEAN D0 D154 K4", "WSUM D0 D156 K4", "SQR D0 D158", "DESQR D10 D160",
                        "DLOGE D10 D162", "UNI D0 D164 K4", "DIS D0 D165 K4"});
}
BENCHMARK(DataProcessing)->Arg(8000);

// Time values at D170, D173 and D176 are all 0:00:00, which every instruction accepts.
void Clock(benchmark::State &state)
{
    familyLines(state, {"TCMP K10 K20 K30 D170 M460", "TZCP D170 D173 D176 M470",
                        "TADD D170 D173 D180", "TSUB D170 D173 D183", "TRD D186"});
}
BENCHMARK(Clock)->Arg(5000);

// The clock read alone: the clock is looked at once a scan and broken down into local time
// once a second, not at every read.
void ClockRead(benchmark::State &state)
{
    familyLines(state, {"TRD D186"});
}
BENCHMARK(ClockRead)->Arg(2000);

// Texts of 16 characters: moved, measured, cut, searched, joined and converted.
void Strings(benchmark::State &state)
{
    familyLines(state, {"$MOV \"abcdefghijklmnop\" D500", "LEN D500 D520", "RIGHT D500 D530 K16",
                        "INSTR \"nop\" D500 D521 K1", "MIDR D500 D540 D522", "$+ D500 D530 D560",
                        "STR D550 D0 D580", "VAL D580 D590 D592"});
}
BENCHMARK(Strings)->Arg(4000);

// --- instruction families: blocks, per element ------------------------------------------------

void perElement(benchmark::State &state, const QString &line, int elements)
{
    const SimProgram program({"LD SM8000", line}, {});
    ScanMemoryHold hold;
    for (auto _ : state) {
        executeProgram(program, 0, QStringLiteral("MAIN"));
        benchmark::ClobberMemory();
    }
    state.counters["per_element"] =
        benchmark::Counter(double(elements), benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}

void BlockMove(benchmark::State &state)
{
    perElement(state, QStringLiteral("BMOV D0 D1000 K512"), 512);
}
BENCHMARK(BlockMove);

void FillWords(benchmark::State &state)
{
    perElement(state, QStringLiteral("FMOV K7 D2000 K4000"), 4000);
}
BENCHMARK(FillWords);

void FillPastTheArea(benchmark::State &state)
{
    // 2^31 - 1 elements asked, 3996 inside the area: the rest is refused at once.
    perElement(state, QStringLiteral("FMOV K7 R28772 K2147483647"), 32768 - 28772);
}
BENCHMARK(FillPastTheArea);

void WordShiftRegister(benchmark::State &state)
{
    perElement(state, QStringLiteral("WSFR D0 D3000 K4000 K1"), 4000);
}
BENCHMARK(WordShiftRegister);

void BitShiftRegister(benchmark::State &state)
{
    perElement(state, QStringLiteral("SFTL M0 M1000 K4000 K1"), 4000);
}
BENCHMARK(BitShiftRegister);

void BlockAdd(benchmark::State &state)
{
    perElement(state, QStringLiteral("BK+ D0 D1000 D3000 K512"), 512);
}
BENCHMARK(BlockAdd);

void BlockCompare(benchmark::State &state)
{
    perElement(state, QStringLiteral("DBKCMP<= D0 D1000 M0 K512"), 512);
}
BENCHMARK(BlockCompare);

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
    // Source values the family cases work on.
    const unsigned char five[4] = {5, 0, 0, 0};
    writeDArea(0, 1, five);
    const unsigned char onePointFive[4] = {0, 0, 0xC0, 0x3F};
    writeDArea(10, 2, onePointFive);
    // A scaling table of two points (0,0) and (10,100), a table of three entries for FDEL
    // and FINS, a MIDR position and count, and a STR format of 8 characters, 2 decimals.
    const unsigned char table[] = {2, 0, 0, 0, 0, 0, 10, 0, 100, 0};
    for (int i = 0; i < 5; ++i)
        writeDArea(300 + i, 1, table + 2 * i);
    const unsigned char entries[] = {3, 0, 10, 0, 20, 0, 30, 0};
    for (int i = 0; i < 4; ++i)
        writeDArea(310 + i, 1, entries + 2 * i);
    const unsigned char positionCount[] = {3, 0, 8, 0};
    writeDArea(522, 1, positionCount);
    writeDArea(523, 1, positionCount + 2);
    const unsigned char format[] = {8, 0, 2, 0};
    writeDArea(550, 1, format);
    writeDArea(551, 1, format + 2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    specificPLC::destroyInstance();
    return 0;
}
