// Symbol lookups as the program editors make them, once per painted element: 10,000
// mixed lookups (note, address of a symbol, symbol of an address, hits and misses) over
// a project of 5,000 rows in two tables, with and without an edit in between; and the
// table operations that touch every row (the address sort, loading a file).
#include "symboltable.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kRows = 5000;
constexpr int kLookups = 10000;

struct Project
{
    std::unique_ptr<SymbolTable> global = std::make_unique<SymbolTable>("GlobalSymbol");
    std::unique_ptr<SymbolTable> local = std::make_unique<SymbolTable>("Local_1");
    QStringList probes;

    Project()
    {
        for (int i = 0; i < kRows; ++i) {
            SymbolTable &t = i % 2 ? *local : *global;
            t.model()->appendRow(QStringLiteral("Sym%1").arg(i), QStringLiteral("D%1").arg(i),
                                 QStringLiteral("note %1").arg(i));
        }
        for (int i = 0; i < kLookups; ++i) {
            const int n = (i * 7919) % (kRows * 2); // half of them miss
            probes << (i % 2 ? QStringLiteral("d%1").arg(n) : QStringLiteral("sym%1").arg(n));
        }
    }
};

int lookups(const QStringList &probes)
{
    int found = 0;
    for (int i = 0; i < probes.size(); ++i) {
        const QString &p = probes.at(i);
        switch (i % 3) {
        case 0: found += !symbolTableViewModel::noteOf(p).isEmpty(); break;
        case 1: found += !symbolTableViewModel::addressOfSymbol(p).isEmpty(); break;
        default: found += !symbolTableViewModel::symbolOfAddress(p).isEmpty(); break;
        }
    }
    return found;
}

void BM_MixedLookups(benchmark::State &state)
{
    Project p;
    for (auto _ : state)
        benchmark::DoNotOptimize(lookups(p.probes));
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_MixedLookups)->Unit(benchmark::kMillisecond);

// An edit of a symbol cell between two paints: the index is built again once.
void BM_LookupsAfterEdit(benchmark::State &state)
{
    Project p;
    int i = 0;
    for (auto _ : state) {
        p.global->model()->updateContent(0, 0, QStringLiteral("Edited%1").arg(i++));
        benchmark::DoNotOptimize(lookups(p.probes));
    }
}
BENCHMARK(BM_LookupsAfterEdit)->Unit(benchmark::kMillisecond);

void BM_SortByAddress(benchmark::State &state)
{
    Project p;
    bool ascending = true;
    for (auto _ : state) {
        if (ascending)
            p.global->sortByAddressAscending(0, p.global->rowCount() - 1);
        else
            p.global->sortByAddressDescending(0, p.global->rowCount() - 1);
        ascending = !ascending;
    }
}
BENCHMARK(BM_SortByAddress)->Unit(benchmark::kMillisecond);

void BM_LoadFile(benchmark::State &state)
{
    QTemporaryDir dir;
    {
        Project p;
        p.local->save(dir.path(), QString());
    }
    for (auto _ : state) {
        SymbolTable t(QStringLiteral("Local_1"));
        t.load(dir.path(), QString());
        benchmark::DoNotOptimize(t.rowCount());
    }
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);

// A symbol CSV of 5,000 lines replacing a table: every cell through the checks.
void BM_ImportSymbols(benchmark::State &state)
{
    QList<QStringList> lines;
    for (int i = 0; i < 5; ++i)
        lines << QStringList{QStringLiteral("header")};
    for (int i = 0; i < kRows; ++i)
        lines << QStringList{QStringLiteral("Sym%1").arg(i), QStringLiteral("D%1").arg(i),
                             QStringLiteral("note %1").arg(i)};
    lines << QStringList{QString()};
    SymbolTable t(QStringLiteral("Local_1"));
    for (auto _ : state) {
        t.importSymbols(lines);
        benchmark::DoNotOptimize(t.rowCount());
    }
}
BENCHMARK(BM_ImportSymbols)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
