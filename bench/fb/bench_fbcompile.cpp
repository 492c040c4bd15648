// Cost of compiling a function-block body: a 1,000-network body checked and turned into
// its instruction list (each ladder network converted and laid out again), in ladder and
// in instruction-list mode, and the list loaded back into the networks.
#include "fbbody.h"
#include "fbcontentframe.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "modelfixture.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

instructionBaseClass *element(const char *mnemonic, const QStringList &operands)
{
    insModule *ins = insModule::instance();
    return ins->createElement(ins->definitionByName(QString::fromLatin1(mnemonic)), operands);
}

// count networks of two rungs, each a contact and a coil.
fbbody::Body bigBody(int count)
{
    fbbody::Body b;
    b.resetToDefault(count);
    for (int i = 0; i < count; ++i) {
        CodeAreaModel &g = *b.networks[size_t(i)]->grid;
        g.appendRow();
        g.cellAt(0, 0)->setElement(element("LD", {QStringLiteral("M%1").arg(i)}));
        g.cellAt(0, 1)->setElement(element("OUT", {QStringLiteral("Y%1").arg(i % 8)}));
        g.cellAt(1, 0)->setElement(element("LD", {QStringLiteral("X%1").arg(i % 8)}));
        g.cellAt(1, 1)->setElement(element("OUT", {QStringLiteral("M%1").arg(i + 1000)}));
        b.networks[size_t(i)]->note = QStringLiteral("network %1").arg(i);
    }
    return b;
}

// The compile's part of the body: check, list, grids laid out again. Arg: code mode.
void BM_CheckAndList1000(benchmark::State &state)
{
    fbContentFrame frame(0, false, nullptr);
    frame.setBody(bigBody(1000));
    if (state.range(0) == 1 && !frame.setCodeMode(1)) {
        state.SkipWithError("the body did not switch to instruction list");
        return;
    }
    for (auto _ : state) {
        QStringList lines, errors;
        if (!frame.toInstructionList(lines, &errors)) {
            state.SkipWithError(
                qPrintable(errors.value(0, QStringLiteral("the body did not convert"))));
            return;
        }
        benchmark::DoNotOptimize(lines.size());
    }
}

// An uploaded list of 1,000 networks loaded into the window's networks.
void BM_LoadList1000(benchmark::State &state)
{
    fbContentFrame frame(0, false, nullptr);
    frame.setBody(bigBody(1000));
    QStringList lines;
    frame.toInstructionList(lines);
    for (auto _ : state)
        frame.loadInstructionList(lines);
}

} // namespace

BENCHMARK(BM_CheckAndList1000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadList1000)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!tvtest::loadShippedModel(QStringLiteral("RZ50")))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    tvtest::unloadModel();
    return 0;
}
