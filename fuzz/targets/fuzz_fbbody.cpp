// Function-block body files as the window reads them at opening: the first byte picks
// the project version (plain or scrambled form), the rest is the file. A body that is
// taken writes back into a file that reads again to the same bytes.
#include "fbbody.h"
#include "fuzzcatalogue.h"

#include <QBuffer>
#include <QDataStream>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray content(const fbbody::Body &body)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(0x0ACA1785);
    fbbody::writeContent(out, QStringLiteral("MAIN"), body, !body.tableCells.isEmpty());
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    fuzzcatalogue::loadModel("RZ50", "fbbody");
    const QString version = data[0] & 1 ? QStringLiteral("1.0.5000") : QStringLiteral("1.0.4700");
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    fbbody::Body body;
    const fbbody::ReadOutcome got =
        fbbody::readBytes(bytes, QStringLiteral("MAIN"), QString(), version, body);
    if (!got.ok()) {
        if (got.result != fbbody::ReadOutcome::Refused || got.reason.isEmpty() ||
            !body.networks.empty())
            abort();
        return 0;
    }
    const QByteArray once = content(body);
    fbbody::Body again;
    if (!fbbody::readBytes(once, QStringLiteral("MAIN"), QString(), QStringLiteral("1.0.4700"),
                           again)
             .ok())
        abort();
    if (content(again) != once)
        abort();
    return 0;
}
