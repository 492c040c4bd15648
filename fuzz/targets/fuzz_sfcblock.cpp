// SFC block files: the first byte picks the project password; the rest is the file,
// read into a fresh chart of a program that already has a block. A file read whole is
// written back and read again, which must give the same bytes.
#include "sfcblockfile.h"
#include "sfcchart.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QString password = (data[0] & 1) ? QStringLiteral("ABCD") : QString();
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    auto tables = std::make_shared<SfcNumberTables>();
    SfcChart other(tables, true);
    {
        SfcChart chart(tables, false);
        if (sfc::readBlockBytes(bytes, QStringLiteral("Block"), password, chart) !=
            sfc::BlockReadResult::Ok)
            return 0;
        const QByteArray written = sfc::blockFileBytes(chart, password);
        SfcChart again(std::make_shared<SfcNumberTables>(), false);
        if (sfc::readBlockBytes(written, QStringLiteral("Block"), password, again) !=
                sfc::BlockReadResult::Ok ||
            sfc::blockFileBytes(again, password) != written)
            abort();
        std::vector<QPoint> changed;
        chart.monitorPass([](int n) { return n & 1; }, changed);
    }
    // Every block gone but the first: its own step is all that stays claimed.
    for (int n = 1; n < sfc::kStepNumbers; ++n)
        if (tables->stepUsed[size_t(n)] || tables->jumpCount[size_t(n)])
            abort();
    return 0;
}
