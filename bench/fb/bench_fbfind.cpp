// Cost of a search over a 1,000-network function-block body: Find All of an operand, of
// an instruction with its first operand and of an instruction-list line, and a Find Next
// that walks the whole body without a hit.
#include "fbbody.h"
#include "fbcontentframe.h"
#include "findoptions.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "modelfixture.h"
#include "wndtype.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

instructionBaseClass *element(const char *mnemonic, const QStringList &operands)
{
    insModule *ins = insModule::instance();
    return ins->createElement(ins->definitionByName(QString::fromLatin1(mnemonic)), operands);
}

// count networks of two rows: a contact, a comparison and a coil, then a MOV box; the
// instruction-list text says the same.
fbbody::Body bigBody(int count, int codeMode)
{
    fbbody::Body b;
    b.codeMode = codeMode;
    b.resetToDefault(count);
    for (int i = 0; i < count; ++i) {
        fbbody::Network &n = *b.networks[size_t(i)];
        CodeAreaModel &g = *n.grid;
        g.appendRow();
        g.cellAt(0, 0)->setElement(element("LD", {QStringLiteral("M%1").arg(i)}));
        g.cellAt(0, 1)->setElement(element("AND=", {QStringLiteral("D%1").arg(i), "K5"}));
        g.cellAt(0, 2)->setElement(element("OUT", {QStringLiteral("Y%1").arg(i % 64)}));
        g.cellAt(1, 1)->setElement(element("MOV", {"K1", QStringLiteral("D%1").arg(i)}));
        n.note = QStringLiteral("network %1").arg(i);
        n.text =
            QStringLiteral("LD\tM%1\nAND=\tD%1\tK5\nOUT\tY%2\nMOV\tK1\tD%1").arg(i).arg(i % 64);
    }
    return b;
}

class Options : public tv::FindOptionsSource
{
public:
    tv::FindOptions options;
    tv::FindOptions findOptions() const override { return options; }
};

struct Shown
{
    fbContentFrame frame;
    Options options;
    explicit Shown(int codeMode, int findType)
        : frame(codeMode, true, nullptr)
    {
        frame.setBody(bigBody(1000, codeMode));
        frame.resize(1280, 800);
        frame.show();
        options.options.findType = findType;
        tv::installFindOptionsSource(&options);
    }
    ~Shown() { tv::installFindOptionsSource(nullptr); }
};

// Arg: 0 the operand K1 (a hit in every network), 1 the instruction MOV K1, 2 the
// instruction-list line "mov k1".
void BM_FindAll1000(benchmark::State &state)
{
    const int kind = int(state.range(0));
    Shown s(kind == 2 ? 1 : 0, kind == 0 ? 1 : 2);
    const QString query = kind == 0 ? QStringLiteral("K1") : QStringLiteral("MOV K1");
    int hits = 0;
    for (auto _ : state) {
        QList<FIND_RESULT> found;
        s.frame.findAll(query, QStringLiteral("MAIN"), found);
        hits = found.size();
    }
    state.counters["hits"] = hits;
}

// Find Next of an operand no network holds: every cell of the body is looked at.
void BM_FindNextNoHit1000(benchmark::State &state)
{
    Shown s(0, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.frame.find(QStringLiteral("D99999")));
}

} // namespace

BENCHMARK(BM_FindAll1000)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextNoHit1000)->Unit(benchmark::kMillisecond);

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
