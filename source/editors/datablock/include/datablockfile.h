#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The data block file "Data Block.dbt": the element-file header, the window title as
// its tag, the row count and five texts per row (name, type, scale tag "Hex" or "Dex",
// value, note).
namespace tv::datablock {

struct FileRow
{
    QString name;
    QString type;
    QString scaleTag;
    QString value;
    QString note;
};

enum class ReadStatus { Ok, Missing, Refused };

struct ReadResult
{
    ReadStatus status = ReadStatus::Missing;
    QString error;
};

// The English tag; the reader also takes its Chinese translation.
extern const char *const kEnglishTag; // "Data Block"
// More rows than a data block can sensibly hold: a count above it is a damaged file.
constexpr int kMaxRows = 1 << 20;

QString dataBlockFilePath(const QString &folder);
// "Hex" for the hexadecimal scale text of either language, else "Dex".
QString scaleTagOf(const QString &scaleText);
// The scale a text names in either language: 0 for decimal, 1 for hexadecimal, -1 for
// a text that names no scale.
int scaleIndexOf(const QString &scaleText);

ReadResult readDataBlockBytes(const QByteArray &bytes, const QString &projectPassword,
                              QList<FileRow> &rows);
ReadResult readDataBlockFile(const QString &path, const QString &projectPassword,
                             QList<FileRow> &rows);
QByteArray dataBlockFileBytes(const QString &projectPassword, const QString &tag,
                              const QList<FileRow> &rows);
bool writeDataBlockFile(const QString &path, const QString &projectPassword, const QString &tag,
                        const QList<FileRow> &rows, QString *error = nullptr);

} // namespace tv::datablock
