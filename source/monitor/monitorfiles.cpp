#include "monitorfiles.h"
#include "plainname.h"

#include "elementfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

namespace {

// More rows than any table takes; a count above it is a damaged file.
constexpr qint64 kMaxRows = tvmonitor::kMaxTableRows;

bool isPlainName(const QString &name)
{
    return tv::isPlainFileName(name);
}

using tvmonitor::FileResult;
using tvmonitor::FileStatus;

FileResult refused(const QString &why)
{
    return {FileStatus::Refused, why};
}

// Opens the stored bytes as an element file of kind whose first field must be tag;
// leaves the reader at the row count.
FileResult openElement(elementfile::Reader &reader, const QByteArray &stored,
                       elementfile::Kind kind, const QString &password, const QString &tag,
                       const char *wrongTag)
{
    const elementfile::KindInfo info = elementfile::kindInfo(kind);
    switch (reader.openBytes(stored, kind, password, QString(),
                             {info.acceptsCurrentMagic, info.acceptsOldMagic})) {
    case elementfile::Reader::Ok: break;
    case elementfile::Reader::WrongPassword:
        return refused(QCoreApplication::translate(
            "MonitorFile", "The file %1 was saved with another project password."));
    case elementfile::Reader::BadMagic:
    case elementfile::Reader::NotDecodable:
        return refused(
            QCoreApplication::translate("MonitorFile", "The file %1 is not of a known format."));
    default: return refused(QCoreApplication::translate("MonitorFile", "The file %1 is damaged."));
    }
    if (reader.firstField() != tag)
        return refused(QCoreApplication::translate("MonitorFile", wrongTag));
    return {};
}

// The stored bytes of path; Missing when there is no file, Refused when it cannot be read.
FileResult readStored(const QString &path, QByteArray &stored)
{
    if (!QFileInfo::exists(path))
        return {FileStatus::Missing, QString()};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(
            QCoreApplication::translate("MonitorFile", "The file %1 cannot be opened.").arg(path));
    stored = file.readAll();
    return {};
}

// The file's path in the reason of a refusal.
FileResult withPath(FileResult r, const QString &path)
{
    if (r.status == FileStatus::Refused && r.error.contains(QLatin1String("%1")))
        r.error = r.error.arg(path);
    return r;
}

// The row count, bounded by what the rest of the stream can hold (each row at least
// fieldsPerRow empty strings of 4 bytes).
bool readCount(QDataStream &in, int fieldsPerRow, qint32 &n)
{
    in >> n;
    if (in.status() != QDataStream::Ok || n < 0 || n > kMaxRows)
        return false;
    const qint64 left = in.device() ? in.device()->bytesAvailable() : 0;
    return qint64(n) * 4 * fieldsPerRow <= left;
}

} // namespace

namespace tvmonitor {

QString monitorTablePath(const QString &folder, const QString &name)
{
    if (!isPlainName(name))
        return QString();
    return folder + QLatin1Char('/') + name + QLatin1String(".mnt");
}

QString monitorDockPath(const QString &folder)
{
    return folder + QLatin1String("/MonitorDock.syc");
}

bool writeMonitorTable(const QString &path, const QString &password, const QString &name,
                       const QList<TableFileRow> &rows, QString *error)
{
    if (path.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate(
                         "MonitorFile", "\"%1\" cannot be the name of a monitor table file.")
                         .arg(name);
        return false;
    }
    return elementfile::writeFile(
        path, elementfile::Kind::MonitorTable, password,
        [&](QDataStream &out) {
            out << name << qint32(rows.size());
            for (const TableFileRow &r : rows)
                out << r.reg << r.type << r.scale;
        },
        error);
}

FileResult readMonitorTableBytes(const QByteArray &stored, const QString &password,
                                 const QString &name, QList<TableFileRow> &rows)
{
    elementfile::Reader reader;
    FileResult opened =
        openElement(reader, stored, elementfile::Kind::MonitorTable, password, name,
                    QT_TRANSLATE_NOOP("MonitorFile", "The file %1 belongs to another table."));
    if (opened.status != FileStatus::Ok)
        return opened;
    QDataStream &in = reader.stream();
    qint32 n = 0;
    const FileResult damaged =
        refused(QCoreApplication::translate("MonitorFile", "The file %1 is damaged."));
    if (!readCount(in, 3, n))
        return damaged;
    QList<TableFileRow> read;
    read.reserve(n);
    for (qint32 i = 0; i < n; ++i) {
        TableFileRow r;
        in >> r.reg >> r.type >> r.scale;
        if (in.status() != QDataStream::Ok)
            return damaged;
        read.append(r);
    }
    rows = read;
    return {};
}

FileResult readMonitorTable(const QString &path, const QString &password, const QString &name,
                            QList<TableFileRow> &rows)
{
    if (path.isEmpty())
        return refused(QCoreApplication::translate(
                           "MonitorFile", "\"%1\" cannot be the name of a monitor table file.")
                           .arg(name));
    QByteArray stored;
    const FileResult got = readStored(path, stored);
    if (got.status != FileStatus::Ok)
        return got;
    return withPath(readMonitorTableBytes(stored, password, name, rows), path);
}

QByteArray monitorTableBytes(const QString &password, const QString &name,
                             const QList<TableFileRow> &rows)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    elementfile::writeHeader(out, elementfile::Kind::MonitorTable, password);
    out << name << qint32(rows.size());
    for (const TableFileRow &r : rows)
        out << r.reg << r.type << r.scale;
    return bytes;
}

bool writeMonitorDock(const QString &folder, const QString &password,
                      const QList<DockFileRow> &rows, QString *error)
{
    return elementfile::writeFile(
        monitorDockPath(folder), elementfile::Kind::MonitorDockList, password,
        [&](QDataStream &out) {
            out << QStringLiteral("MonitorDock") << qint32(rows.size());
            for (const DockFileRow &r : rows)
                out << r.element << r.type;
        },
        error);
}

FileResult readMonitorDockBytes(const QByteArray &stored, const QString &password,
                                QList<DockFileRow> &rows)
{
    elementfile::Reader reader;
    FileResult opened = openElement(
        reader, stored, elementfile::Kind::MonitorDockList, password, QStringLiteral("MonitorDock"),
        QT_TRANSLATE_NOOP("MonitorFile", "The file %1 is not a monitor list."));
    if (opened.status != FileStatus::Ok)
        return opened;
    QDataStream &in = reader.stream();
    qint32 n = 0;
    const FileResult damaged =
        refused(QCoreApplication::translate("MonitorFile", "The file %1 is damaged."));
    if (!readCount(in, 2, n))
        return damaged;
    QList<DockFileRow> read;
    read.reserve(n);
    for (qint32 i = 0; i < n; ++i) {
        DockFileRow r;
        in >> r.element >> r.type;
        if (in.status() != QDataStream::Ok)
            return damaged;
        read.append(r);
    }
    rows = read;
    return {};
}

FileResult readMonitorDock(const QString &path, const QString &password, QList<DockFileRow> &rows)
{
    QByteArray stored;
    const FileResult got = readStored(path, stored);
    if (got.status != FileStatus::Ok)
        return got;
    return withPath(readMonitorDockBytes(stored, password, rows), path);
}

QByteArray monitorDockBytes(const QString &password, const QList<DockFileRow> &rows)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    elementfile::writeHeader(out, elementfile::Kind::MonitorDockList, password);
    out << QStringLiteral("MonitorDock") << qint32(rows.size());
    for (const DockFileRow &r : rows)
        out << r.element << r.type;
    return bytes;
}

QString scaleCodeOf(int radix)
{
    switch (radix) {
    case 16: return QStringLiteral("Hex");
    case 10: return QStringLiteral("Dex");
    case 2: return QStringLiteral("Bin");
    default: return QStringLiteral("ASCII");
    }
}

int radixOfScaleCode(const QString &code)
{
    if (code == QLatin1String("Hex"))
        return 16;
    if (code == QLatin1String("Dex") || code.isEmpty())
        return 10;
    if (code == QLatin1String("Bin"))
        return 2;
    if (code == QLatin1String("ASCII"))
        return 20;
    return 0;
}

} // namespace tvmonitor
