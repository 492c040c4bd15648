// Monitor table and monitor list files: the first byte picks the project password and
// the kind, the rest is the file. A file that is taken must come back the same when its
// rows are written and read again; a refused one leaves the rows alone and says why.
#include "monitorfiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool same(const QString &a, const QString &b)
{
    return a == b && a.isNull() == b.isNull();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QString password = (data[0] & 1) ? QStringLiteral("ABCD") : QString();
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const QString name = QStringLiteral("Tab");
    if (data[0] & 2) {
        QList<tvmonitor::DockFileRow> rows;
        const tvmonitor::FileResult r = tvmonitor::readMonitorDockBytes(bytes, password, rows);
        if (r.status != tvmonitor::FileStatus::Ok) {
            if (!rows.isEmpty() || r.error.isEmpty())
                abort();
            return 0;
        }
        QList<tvmonitor::DockFileRow> again;
        if (tvmonitor::readMonitorDockBytes(tvmonitor::monitorDockBytes(password, rows), password,
                                            again)
                    .status != tvmonitor::FileStatus::Ok ||
            again.size() != rows.size())
            abort();
        for (int i = 0; i < rows.size(); ++i)
            if (!same(rows[i].element, again[i].element) || !same(rows[i].type, again[i].type))
                abort();
        return 0;
    }
    QList<tvmonitor::TableFileRow> rows;
    const tvmonitor::FileResult r = tvmonitor::readMonitorTableBytes(bytes, password, name, rows);
    if (r.status != tvmonitor::FileStatus::Ok) {
        if (!rows.isEmpty() || r.error.isEmpty())
            abort();
        return 0;
    }
    QList<tvmonitor::TableFileRow> again;
    if (tvmonitor::readMonitorTableBytes(tvmonitor::monitorTableBytes(password, name, rows),
                                         password, name, again)
                .status != tvmonitor::FileStatus::Ok ||
        again.size() != rows.size())
        abort();
    for (int i = 0; i < rows.size(); ++i)
        if (!same(rows[i].reg, again[i].reg) || !same(rows[i].type, again[i].type) ||
            !same(rows[i].scale, again[i].scale))
            abort();
    return 0;
}
