// The chart rebuilt from a block's lines (an upload, a project turned into an SFC
// project): the bytes are the lines, one a line. Whatever the lines, the rebuild ends,
// the number tables hold exactly the numbers of the cells, and a rebuilt chart that
// passes the check goes through the conversion.
#include "sfcchart.h"
#include "sfcconvert.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool contact(const QString &mnemonic, bool *known)
{
    *known = !mnemonic.startsWith(QLatin1Char('?'));
    return mnemonic.startsWith(QLatin1String("LD"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), int(size));
    QStringList lines = text.split(QLatin1Char('\n'));
    auto tables = std::make_shared<SfcNumberTables>();
    {
        SfcChart chart(tables, false);
        if (!sfc::rebuildChart(chart, lines, contact)) {
            if (chart.blockMode() != 2)
                abort();
        } else {
            std::array<int, sfc::kStepNumbers> steps{};
            std::array<int, sfc::kStepNumbers> jumps{};
            for (int r = 0; r < chart.rowCount(); ++r)
                for (int c = 0; c < sfc::kColumns; ++c) {
                    const SFCChartCell *cell = chart.cellAt(r, c);
                    if (cell->kind() == Step)
                        ++steps[size_t(cell->number())];
                    else if (cell->kind() == Jump)
                        ++jumps[size_t(cell->number())];
                    else if (cell->kind() == Transition && !chart.trUsed(cell->number()))
                        abort();
                }
            for (int n = 0; n < sfc::kStepNumbers; ++n)
                if (steps[size_t(n)] > 1 ||
                    bool(steps[size_t(n)]) != bool(tables->stepUsed[size_t(n)]) ||
                    jumps[size_t(n)] != tables->jumpCount[size_t(n)])
                    abort();
            QStringList out;
            if (sfc::checkChart(chart))
                sfc::convertChart(chart, out);
        }
    }
    for (int n = 0; n < sfc::kStepNumbers; ++n)
        if (tables->stepUsed[size_t(n)] || tables->jumpCount[size_t(n)])
            abort();
    return 0;
}
