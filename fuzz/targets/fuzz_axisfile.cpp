// The axis section file of a project (AxisConfig.syc): each input is read as every model
// and file version reads it. A refused file leaves the axes untouched; a taken one holds
// at most the axis limit and writes back to bytes that read to the same axes.
#include "axisrecord.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray written(const QList<AxisRecord> &axes, const QString &password, bool rz60)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    axisfile::write(buffer, axes, password, rz60);
    return bytes;
}

axisfile::ReadResult readBytes(const QByteArray &bytes, const QString &password,
                               const QString &version, bool rz60, QList<AxisRecord> &out)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return axisfile::read(buffer, password, version, rz60, out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QString versions[] = {QString(), QStringLiteral("1.0.4741"), QStringLiteral("1.0.5712"),
                                QStringLiteral("1.56"), QStringLiteral("1.60")};
    for (const bool rz60 : {false, true}) {
        for (const QString &password : {QString(), QStringLiteral("pw")}) {
            for (const QString &version : versions) {
                AxisRecord mark;
                mark.axisNumber = 7;
                QList<AxisRecord> axes{mark};
                const axisfile::ReadResult r = readBytes(bytes, password, version, rz60, axes);
                if (r != axisfile::ReadResult::Ok) {
                    if (axes.size() != 1 || axes.first().axisNumber != 7)
                        abort();
                    continue;
                }
                if (axes.size() > axisfile::kMaxAxes)
                    abort();
                // This build writes the newest form: what it writes must read back to
                // itself (compared as bytes, so a NaN distance compares too).
                const QByteArray first = written(axes, password, rz60);
                QList<AxisRecord> again;
                if (readBytes(first, password, QString(), rz60, again) !=
                        axisfile::ReadResult::Ok ||
                    again.size() != axes.size() || written(again, password, rz60) != first)
                    abort();
            }
        }
    }
    return 0;
}
