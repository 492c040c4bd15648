// Conversion cost of a program of realistic rungs, ladder to list and list to ladder,
// for growing network counts (the cost should grow linearly).
//
// Ladder to list, 50 / 100 / 200 networks, before and after the converter kept its
// nodes in one list and a pool (a heap block a node and three hash maps before) and
// handed its lines on as it made them (RelWithDebInfo, medians of three, one sitting):
// 0.52 / 1.03 / 2.11 ms before, 0.43 / 0.86 / 1.74 ms after.
#include "modelfixture.h"
#include "networkconversion.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

// One network of a typical machine program; the kinds rotate.
QStringList network(int n)
{
    const QString a = QString::number(n % 64), b = QString::number((n + 1) % 64);
    QStringList l{QStringLiteral("//Network %1").arg(n)};
    switch (n % 6) {
    case 0: // start/stop latch
        l << "LD X" + a << "OR M" + a << "ANI X" + b << "ANI M1000"
          << "OUT M" + a;
        break;
    case 1: // stacked outputs
        l << "LD M" + a << "MPS"
          << "AND X" + b << "OUT Y" + a << "MRD"
          << "ANI X" + a << "OUT T" + a + " K50"
          << "MPP"
          << "AND T" + a << "SET M" + b;
        break;
    case 2: // comparison and move
        l << "LD= D" + a + " K10"
          << "AND> D" + b + " K0"
          << "MOV K1 D" + b;
        break;
    case 3: // block logic
        l << "LD X" + a << "OR X" + b << "LD M" + a << "ORI M" + b << "ANB"
          << "OUT Y" + b;
        break;
    case 4: // pulse forms and counter
        l << "LDP X" + a << "ORF X" + b << "OUT C" + a + " K10"
          << "LD C" + a << "RST C" + a;
        break;
    default: // arithmetic with a branch after the coil
        l << "LD M8000"
          << "ADD D" + a + " K1 D" + a << "AND M" + b << "OUT Y" + a;
        break;
    }
    return l;
}

struct Program
{
    QStringList list;
    QList<ladderRow *> rows;
    explicit Program(int networks)
    {
        for (int i = 0; i < networks; ++i)
            list << network(i);
        QList<ladderBlock *> blocks;
        ladderNetwork net(&blocks);
        QStringList errors;
        if (!net.listToNetworks(list, errors))
            return;
        int number = 0;
        for (ladderBlock *b : qAsConst(blocks)) {
            if (b->networkNumber != number) {
                number = b->networkNumber;
                ladderRow *h = new ladderRow(ladderRow::Header);
                h->setNote(b->note);
                rows << h;
            }
            for (ladderRow *r : qAsConst(b->rows))
                rows << r << new ladderRow(ladderRow::Grid);
            b->rows.clear();
            DeleteBlock(b);
        }
    }
    ~Program() { qDeleteAll(rows); }
};

bool ready()
{
    static bool loaded = tvtest::loadShippedModel(QStringLiteral("RZ30"));
    return loaded;
}

void BM_LadderToList(benchmark::State &state)
{
    if (!ready()) {
        state.SkipWithError("no workbooks");
        return;
    }
    Program p(static_cast<int>(state.range(0)));
    if (p.rows.isEmpty()) {
        state.SkipWithError("the program text did not convert");
        return;
    }
    for (auto _ : state) {
        ladderNetwork net;
        net.initLists();
        net.networksToList(p.rows, true);
        QStringList out;
        if (!net.takeLines(out))
            state.SkipWithError("conversion failed");
        benchmark::DoNotOptimize(out);
    }
    state.SetComplexityN(state.range(0));
}

void BM_ListToLadder(benchmark::State &state)
{
    if (!ready()) {
        state.SkipWithError("no workbooks");
        return;
    }
    Program p(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QList<ladderBlock *> blocks;
        ladderNetwork net(&blocks);
        QStringList errors;
        if (!net.listToNetworks(p.list, errors))
            state.SkipWithError("conversion failed");
        net.clearNetworks();
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_LadderToList)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListToLadder)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
