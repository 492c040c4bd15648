#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The monitor table files (".mnt", one per table in the project folder) and the monitor
// dock's list ("MonitorDock.syc"). Both are element files: the header with the project
// password, then the table name (or "MonitorDock"), the row count and the rows' texts.
namespace tvmonitor {

// The most rows a monitor table holds: the file reader refuses more, and every way rows
// enter a table (CSV import, keyboard insertion) stops there.
constexpr int kMaxTableRows = 100000;

// The entered texts of a monitor table row as stored: register, type, scale code
// ("Bin", "Dex", "Hex" or "ASCII"). A text never given stays a null string.
struct TableFileRow
{
    QString reg;
    QString type;
    QString scale;
};

// The element and data type texts of a monitor dock row.
struct DockFileRow
{
    QString element;
    QString type;
};

enum class FileStatus {
    Ok,
    Missing, // no file: the caller keeps what it has
    Refused, // a file that is there but cannot be taken; error says why
};

struct FileResult
{
    FileStatus status = FileStatus::Ok;
    QString error;
};

// folder + "/" + name + ".mnt"; empty when name is not a plain file name.
QString monitorTablePath(const QString &folder, const QString &name);
QString monitorDockPath(const QString &folder);

// Writes through a temporary file: the old file stays until the new one is complete.
bool writeMonitorTable(const QString &path, const QString &password, const QString &name,
                       const QList<TableFileRow> &rows, QString *error = nullptr);
// A file stored for another table name, with another password, of an unknown format,
// damaged or truncated is refused whole (rows untouched).
FileResult readMonitorTable(const QString &path, const QString &password, const QString &name,
                            QList<TableFileRow> &rows);

bool writeMonitorDock(const QString &folder, const QString &password,
                      const QList<DockFileRow> &rows, QString *error = nullptr);
FileResult readMonitorDock(const QString &path, const QString &password, QList<DockFileRow> &rows);

// The same over the stored bytes of a file, and the bytes a file is written with.
FileResult readMonitorTableBytes(const QByteArray &stored, const QString &password,
                                 const QString &name, QList<TableFileRow> &rows);
QByteArray monitorTableBytes(const QString &password, const QString &name,
                             const QList<TableFileRow> &rows);
FileResult readMonitorDockBytes(const QByteArray &stored, const QString &password,
                                QList<DockFileRow> &rows);
QByteArray monitorDockBytes(const QString &password, const QList<DockFileRow> &rows);

// The stored scale code of a scale shown as text in either language, and back.
QString scaleCodeOf(int radix);
int radixOfScaleCode(const QString &code);

} // namespace tvmonitor
