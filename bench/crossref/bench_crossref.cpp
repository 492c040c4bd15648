// The cross-reference window fed by a full check of a large project: the uses of
// 16,000 and 64,000 program steps handed over block by block (1,000 steps a block), then
// both usage grids rebuilt. The time should grow with the steps, not with their square.
#include "crossrefview.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int kStepsPerBlock = 1000;

CrossRefEntry use(const QString &operand, const char *instruction, int row, int column,
                  int kind = 2, int count = 1)
{
    CrossRefEntry e;
    e.operand = operand;
    e.instruction = QLatin1String(instruction);
    e.row = row;
    e.column = column;
    e.operandKind = kind;
    e.deviceCount = count;
    return e;
}

// The uses of one block of a program: contacts, coils, word moves with an index,
// digit groups, counters and timers, spread over the device ranges as a plant's
// programs spread them.
QList<CrossRefEntry> blockUses(int block)
{
    QList<CrossRefEntry> uses;
    for (int s = 0; s < kStepsPerBlock; s += 4) {
        const int n = block * kStepsPerBlock + s;
        const int row = 1 + s / 2;
        uses << use(QStringLiteral("X%1").arg(QString::number(n % 256, 8)), "LD", row, 1, 0)
             << use(QStringLiteral("M%1").arg(n % 7680), "AND", row, 2, 0)
             << use(QStringLiteral("Y%1").arg(QString::number(n % 256, 8)), "OUT", row, 31, 0);
        switch (n / 4 % 4) {
        case 0:
            uses << use(QStringLiteral("D%1Z%2").arg(n % 7990).arg(n % 8), "MOV", row + 1, 30)
                 << use(QStringLiteral("K%1").arg(n), "MOV", row + 1, 30, 0);
            break;
        case 1:
            uses << use(QStringLiteral("K4M%1").arg(n % 7000), "MOV", row + 1, 30)
                 << use(QStringLiteral("D%1").arg(n % 7998), "DMOV", row + 1, 30, 4);
            break;
        case 2:
            uses << use(QStringLiteral("C%1").arg(n % 256), "OUT", row + 1, 31)
                 << use(QStringLiteral("SD%1").arg(8000 + n % 500), "MOV", row + 1, 30);
            break;
        default:
            uses << use(QStringLiteral("T%1").arg(n % 512), "OUT", row + 1, 31)
                 << use(QStringLiteral("SM%1").arg(8000 + n % 500), "LD", row + 1, 1, 0)
                 << use(QStringLiteral("R%1").arg(n % 32768), "BMOV", row + 1, 30, 2, 4);
            break;
        }
    }
    return uses;
}

void BM_FeedAndRebuild(benchmark::State &state)
{
    const int blocks = int(state.range(0)) / kStepsPerBlock;
    QVector<QList<CrossRefEntry>> uses;
    int count = 0;
    for (int b = 0; b < blocks; ++b) {
        uses << blockUses(b);
        count += uses.last().size();
    }
    const auto fill = [&](CrossRefView &view) {
        for (int b = 0; b < blocks; ++b)
            view.addBlockReferences(QStringLiteral("SBR_%1").arg(b), uses.at(b), false, -1);
        view.refreshByteUsage();
        view.refreshBitUsage();
    };
    // One pass outside the measure: the first fill of a process also pays for the pages
    // the heap takes from the system (on this kind of virtual machine more than the fill
    // itself), and the larger size would be measured by that one cold pass alone while the
    // smaller one is averaged over many warm ones.
    {
        CrossRefView warm;
        fill(warm);
    }
    for (auto _ : state) {
        CrossRefView view;
        fill(view);
        benchmark::DoNotOptimize(view.byteUsageTable()->rowCount());
        benchmark::DoNotOptimize(view.bitUsageTable()->rowCount());
        state.PauseTiming();
        // the window and its items go outside the measure
        view.clear();
        state.ResumeTiming();
    }
    state.counters["uses"] = count;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FeedAndRebuild)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

// Sorting the usage table of 64,000 steps by element, then by position.
void BM_SortUses(benchmark::State &state)
{
    CrossRefView view;
    for (int b = 0; b < 64; ++b)
        view.addBlockReferences(QStringLiteral("SBR_%1").arg(b), blockUses(b), false, -1);
    for (auto _ : state) {
        view.sortByElementAscending();
        view.sortByPositionDescending();
    }
    state.counters["rows"] = view.usageTable()->model()->rowCount();
}
BENCHMARK(BM_SortUses)->Unit(benchmark::kMillisecond);

// One click on the Element heading of the usage table, programs of 64,000 and 100,000
// steps (84k and 131k uses): each click sorts the other way. The time should grow as
// n log n with the uses.
void BM_ClickElementHeading(benchmark::State &state)
{
    CrossRefView view;
    for (int b = 0; b < int(state.range(0)) / kStepsPerBlock; ++b)
        view.addBlockReferences(QStringLiteral("SBR_%1").arg(b), blockUses(b), false, -1);
    QHeaderView *heading = view.usageTable()->horizontalHeader();
    for (auto _ : state)
        emit heading->sectionClicked(0);
    state.counters["rows"] = view.usageTable()->model()->rowCount();
}
BENCHMARK(BM_ClickElementHeading)->Arg(64000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The first click on the Element heading after the window was fed, same sizes: the names
// fed since the last sort are read then, once.
void BM_FirstClickElementHeading(benchmark::State &state)
{
    const int blocks = int(state.range(0)) / kStepsPerBlock;
    QVector<QList<CrossRefEntry>> uses;
    for (int b = 0; b < blocks; ++b)
        uses << blockUses(b);
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            CrossRefView view;
            for (int b = 0; b < blocks; ++b)
                view.addBlockReferences(QStringLiteral("SBR_%1").arg(b), uses.at(b), false, -1);
            QHeaderView *heading = view.usageTable()->horizontalHeader();
            state.ResumeTiming();
            emit heading->sectionClicked(0);
            state.PauseTiming();
            rows = view.usageTable()->model()->rowCount();
        }
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_FirstClickElementHeading)->Arg(64000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
