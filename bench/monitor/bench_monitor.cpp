// One poll pass of a monitor table (its 34 visible rows) and of the monitor dock (1,000
// rows) while the simulator runs a program: each pass reads every valid row from the
// simulator's device memory and formats its value. A pass should stay well under a
// millisecond for the table and a few milliseconds for the dock, since the table polls
// again 1 ms after each pass and the dock every 10 ms.
#include "monitordock.h"
#include "monitortableview.h"

#include "plc.h"
#include "simthread.h"
#include "vl408/vl408variable.h"

#include <QApplication>
#include <QMainWindow>
#include <QTableWidget>
#include <benchmark/benchmark.h>

namespace {

// WORD rows (the table's default type): a 16-bit counter, since C200 and up need DWORD.
const QStringList kRegisters{"D100", "M5", "K4M0", "C20", "SD8013", "Y17", "D7", "X3"};

void TablePass(benchmark::State &state)
{
    MonitorTableView view(QStringLiteral("Bench"), nullptr);
    view.setupTable(false);
    view.resize(800, 900);
    while (view.rowCount() < MonitorTableView::kVisibleRows)
        view.insertRowAt(view.rowCount());
    for (int r = 0; r < MonitorTableView::kVisibleRows; ++r)
        view.table()
            ->item(r, MonitorTableView::RegColumn)
            ->setText(kRegisters.at(r % kRegisters.size()));
    // A pass skips rows that failed the element check: all of them must be read.
    QList<VARIABLE> checked;
    view.getMonitorList(checked);
    if (checked.size() != MonitorTableView::kVisibleRows) {
        state.SkipWithError("not every table row passed the element check");
        return;
    }
    for (auto _ : state)
        QMetaObject::invokeMethod(&view, "onTimtOut", Qt::DirectConnection);
    state.counters["rows"] = MonitorTableView::kVisibleRows;
}
BENCHMARK(TablePass)->Unit(benchmark::kMicrosecond);

void DockPass(benchmark::State &state)
{
    QMainWindow window;
    MonitorDock dock(&window);
    const int rows = int(state.range(0));
    dock.table()->setRowCount(rows);
    dock.resetRows(rows);
    for (int r = 0; r < rows; ++r)
        dock.table()->item(r, MonitorDock::ElementColumn)->setText(QStringLiteral("D%1").arg(r));
    QList<VARIABLE> checked;
    dock.collectMonitorVariables(checked);
    if (checked.size() != rows) {
        state.SkipWithError("not every dock row passed the element check");
        return;
    }
    for (auto _ : state)
        QMetaObject::invokeMethod(&dock, "onTimtOut", Qt::DirectConnection);
    state.counters["rows"] = rows;
}
BENCHMARK(DockPass)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    specificPLC *plc = specificPLC::createInstance(QStringLiteral("RZ30"));
    plc->setModel(QStringLiteral("RZ30"), QString());
    // A running simulator whose program keeps its counters and timers moving.
    simulaterThread *sim = simulaterThread::createInstance();
    sim->setProgram({QStringLiteral("LD SM8000"), QStringLiteral("OUT C200 K100000"),
                     QStringLiteral("LD SM8013"), QStringLiteral("INC D7"), QStringLiteral("END")},
                    {}, {});
    sim->runPLC();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sim->stopPLC();
    simulaterThread::destroyInstance();
    specificPLC::destroyInstance();
    return 0;
}
