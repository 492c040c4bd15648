// Cost of the function-block network list: a 1,000-network body file read and shown, a
// repaint of the networks in view (also with 2,000 symbols to look up), and one monitor
// tick over the rows in view; editing
// in that body: an instruction inserted, undone and redone (one network's snapshot), and
// every network deleted and brought back.
#include "fbbody.h"
#include "fbcontentframe.h"
#include "globalstate.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "modelfixture.h"
#include "symboltable.h"

#include <QApplication>
#include <QPixmap>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <benchmark/benchmark.h>

namespace {

instructionBaseClass *element(const char *mnemonic, const QStringList &operands)
{
    insModule *ins = insModule::instance();
    return ins->createElement(ins->definitionByName(QString::fromLatin1(mnemonic)), operands);
}

// count networks of two rows: a contact, a comparison and a coil, then a MOV box.
fbbody::Body bigBody(int count)
{
    fbbody::Body b;
    b.resetToDefault(count);
    for (int i = 0; i < count; ++i) {
        CodeAreaModel &g = *b.networks[size_t(i)]->grid;
        g.appendRow();
        g.cellAt(0, 0)->setElement(element("LD", {QStringLiteral("M%1").arg(i)}));
        g.cellAt(0, 1)->setElement(element("AND=", {QStringLiteral("D%1").arg(i), "K5"}));
        g.cellAt(0, 2)->setElement(element("OUT", {QStringLiteral("Y%1").arg(i % 64)}));
        g.cellAt(1, 1)->setElement(element("MOV", {"K1", QStringLiteral("D%1").arg(i)}));
        b.networks[size_t(i)]->note = QStringLiteral("network %1").arg(i);
    }
    return b;
}

void BM_OpenBody1000(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MAIN.pgm"));
    if (!fbbody::writeFile(path, QStringLiteral("MAIN"), QString(), bigBody(1000), false)) {
        state.SkipWithError("the body file could not be written");
        return;
    }
    for (auto _ : state) {
        fbbody::Body body;
        if (!fbbody::readFile(path, QStringLiteral("MAIN"), QString(), QStringLiteral("1.0.5000"),
                              body)
                 .ok()) {
            state.SkipWithError("the body file was refused");
            return;
        }
        fbContentFrame frame(0, true, nullptr);
        frame.setBody(std::move(body));
        // Shown as the window shows it, the items in view made and painted.
        frame.resize(1280, 800);
        frame.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(frame.networkCount());
        state.counters["items made"] = frame.createdItemCount();
    }
}

struct Shown
{
    fbContentFrame frame{0, true, nullptr};
    Shown()
    {
        frame.setBody(bigBody(1000));
        frame.resize(1280, 800);
        frame.show();
        frame.resetMonitor();
    }
};

void BM_RepaintNetworksInView(benchmark::State &state)
{
    Shown s;
    QWidget *view = s.frame.scrollArea()->viewport();
    QPixmap target(view->size());
    for (auto _ : state)
        view->render(&target);
    state.counters["networks"] = s.frame.networkCount();
}

// The symbol table's lookups as the running program answers them.
class SymbolLookups : public GlobalStateProvider
{
public:
    QString symbolToAddress(const QString &text) const override
    {
        return symbolTableViewModel::addressOfSymbol(text);
    }
    QString addressToSymbol(const QString &address, const QString &) const override
    {
        return symbolTableViewModel::symbolOfAddress(address);
    }
};

// The same repaint with 2,000 symbols in the project, a symbol for every device the
// networks in view name: each operand is looked up as it is drawn.
void BM_RepaintWith2000Symbols(benchmark::State &state)
{
    SymbolTable table(QStringLiteral("GlobalSymbol"));
    for (int i = 0; i < 1000; ++i) {
        table.model()->appendRow(QStringLiteral("Relay%1").arg(i), QStringLiteral("M%1").arg(i),
                                 QString());
        table.model()->appendRow(QStringLiteral("Word%1").arg(i), QStringLiteral("D%1").arg(i),
                                 QString());
    }
    SymbolLookups lookups;
    GlobalStateProvider *before = setGlobalStateProvider(&lookups);
    {
        Shown s;
        QWidget *view = s.frame.scrollArea()->viewport();
        QPixmap target(view->size());
        for (auto _ : state)
            view->render(&target);
        state.counters["networks"] = s.frame.networkCount();
    }
    setGlobalStateProvider(before);
}

void BM_MonitorTick(benchmark::State &state)
{
    Shown s;
    s.frame.startMonitor();
    s.frame.monitorTimer()->stop();
    for (auto _ : state)
        s.frame.onMonitorTimtOut();
    state.counters["rows"] = s.frame.visibleRows().size();
}

// An instruction into the middle network of the body: its insertion, its undo and its
// redo, each timed alone.
void BM_InsertUndoRedo(benchmark::State &state)
{
    Shown s;
    const int ld = insModule::instance()->definitionByName(QStringLiteral("LD"))->typeCode();
    const int step = int(state.range(0));
    for (auto _ : state) {
        if (step > 0) {
            state.PauseTiming();
            s.frame.setCurrentFocusPos(500, 0, 5);
            s.frame.insertInstruction(ld);
            if (step > 1)
                s.frame.undo();
            state.ResumeTiming();
        } else {
            s.frame.setCurrentFocusPos(500, 0, 5);
        }
        if (step == 0)
            s.frame.insertInstruction(ld);
        else if (step == 1)
            s.frame.undo();
        else
            s.frame.redo();
        state.PauseTiming();
        if (step != 1)
            s.frame.undo();
        s.frame.undoStack()->clear();
        state.ResumeTiming();
    }
    state.counters["networks"] = s.frame.networkCount();
}

// The whole block selected and deleted, then the deletion undone.
void BM_DeleteAllAndUndo(benchmark::State &state)
{
    Shown s;
    QApplication::processEvents();
    for (auto _ : state) {
        // Two user actions, each followed by the event loop's turn.
        s.frame.selectAllNetworks();
        s.frame.deleteSelection();
        QApplication::processEvents();
        s.frame.undo();
        QApplication::processEvents();
    }
    state.counters["networks"] = s.frame.networkCount();
}

} // namespace

BENCHMARK(BM_InsertUndoRedo)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteAllAndUndo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenBody1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintNetworksInView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintWith2000Symbols)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonitorTick)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!tvtest::loadShippedModel(QStringLiteral("RZ50")))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    tvtest::unloadModel();
    return 0;
}
