// Data block files: the first byte picks the project password, the rest is the file. A
// file that is taken must come back the same when its rows are written and read again;
// a refused one hands out no rows and says why.
#include "datablockfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QString password = (data[0] & 1) ? QStringLiteral("ABCD") : QString();
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    QList<tv::datablock::FileRow> rows;
    const tv::datablock::ReadResult r = tv::datablock::readDataBlockBytes(bytes, password, rows);
    if (r.status != tv::datablock::ReadStatus::Ok) {
        if (!rows.isEmpty() || r.error.isEmpty())
            abort();
        return 0;
    }
    QList<tv::datablock::FileRow> again;
    const QByteArray written =
        tv::datablock::dataBlockFileBytes(password, QStringLiteral("Data Block"), rows);
    if (tv::datablock::readDataBlockBytes(written, password, again).status !=
            tv::datablock::ReadStatus::Ok ||
        again.size() != rows.size())
        abort();
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].name != again[i].name || rows[i].type != again[i].type ||
            rows[i].scaleTag != again[i].scaleTag || rows[i].value != again[i].value ||
            rows[i].note != again[i].note)
            abort();
    return 0;
}
