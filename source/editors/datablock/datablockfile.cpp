/*
 * Reads and writes the data block's rows as a binary file: a header handled by elementfile, then a
 * tag, a row count and five strings per row. Both writers go through writeRows, so bytes in memory
 * and a file on disk share one row layout, which readDataBlockBytes must mirror. readDataBlockFile
 * adds only the file access and puts the path into the message. Reading fills the caller's list
 * only when the whole content was accepted; a refusal carries a translated reason.
 */
#include "datablockfile.h"

#include "elementfile.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>

// The translation context of the file's messages.
class DataBlockFile
{
    // The class name is the context translations are looked up under, so renaming the class loses
    // them.
    Q_DECLARE_TR_FUNCTIONS(DataBlockFile)
};

namespace tv::datablock {

// Serves both as a tag inside the file and as the file's base name in dataBlockFilePath; changing
// it makes existing files unfindable and their tag unknown.
const char *const kEnglishTag = "Data Block";

namespace {

using ::DataBlockFile;

// The tag a Chinese interface writes: a file keeps its rows across a language change.
const char kChineseTag[] = "\xe6\x95\xb0\xe6\x8d\xae\xe5\x9d\x97";
const char kChineseHexadecimal[] = "\xe5\x8d\x81\xe5\x85\xad\xe8\xbf\x9b\xe5\x88\xb6";
const char kChineseDecimal[] = "\xe5\x8d\x81\xe8\xbf\x9b\xe5\x88\xb6";
// Five string counts per row.
constexpr int kSmallestRowBytes = 20;

// The tag must be one isKnownTag accepts, or the file is refused when read back. The field order
// is the one the read loop uses.
void writeRows(QDataStream &out, const QString &tag, const QList<FileRow> &rows)
{
    // The cast fixes the count at four bytes, the width the reader takes.
    out << tag << qint32(rows.size());
    for (const FileRow &r : rows)
        out << r.name << r.type << r.scaleTag << r.value << r.note;
}

ReadResult refused(const QString &why)
{
    return {ReadStatus::Refused, why};
}

bool isKnownTag(const QString &tag)
{
    return tag == QLatin1String(kEnglishTag) || tag == QString::fromUtf8(kChineseTag);
}

} // namespace

QString dataBlockFilePath(const QString &folder)
{
    return folder + QLatin1Char('/') + QLatin1String(kEnglishTag) + QLatin1String(".dbt");
}

// Matches the displayed word exactly; any other text, an empty one included, gives "Dex".
QString scaleTagOf(const QString &scaleText)
{
    const bool hex = scaleText == QLatin1String("Hexadecimal") ||
                     scaleText == QString::fromUtf8(kChineseHexadecimal);
    return hex ? QStringLiteral("Hex") : QStringLiteral("Dex");
}

// Returns 0 for decimal, 1 for hexadecimal and -1 for unknown text, so check the result before
// using it as an index. Case matters: "hex" gives -1.
int scaleIndexOf(const QString &scaleText)
{
    if (scaleText == QLatin1String("Decimal") || scaleText == QString::fromUtf8(kChineseDecimal))
        return 0;
    // "Hex" is the file's own tag of the scale, which a hand-made table file may hold.
    if (scaleText == QLatin1String("Hexadecimal") ||
        scaleText == QString::fromUtf8(kChineseHexadecimal) || scaleText == QLatin1String("Hex"))
        return 1;
    return -1;
}

ReadResult readDataBlockBytes(const QByteArray &bytes, const QString &projectPassword,
                              QList<FileRow> &rows)
{
    rows.clear();
    elementfile::Reader reader;
    const elementfile::Reader::Result header = reader.openBytes(
        bytes, elementfile::Kind::DataBlock, projectPassword, QString(), {true, true});
    switch (header) {
    case elementfile::Reader::Ok: break;
    case elementfile::Reader::WrongPassword:
        return refused(
            DataBlockFile::tr("The data block was saved with another project password."));
    case elementfile::Reader::BadMagic:
        return refused(DataBlockFile::tr("The file is not a data block file."));
    default: return refused(DataBlockFile::tr("The data block file is damaged."));
    }
    if (!isKnownTag(reader.firstField()))
        return refused(DataBlockFile::tr("The file is not a data block file."));
    // The tag was already taken as the reader's first field, so the stream now stands at the row
    // count.
    QDataStream &in = reader.stream();
    qint32 count = 0;
    in >> count;
    // Bounds the count before memory is reserved for it: with 100 bytes left, at most 100 / 20 = 5
    // rows are believed.
    const qint64 left = in.device()->bytesAvailable();
    if (in.status() != QDataStream::Ok || count < 0 || count > kMaxRows ||
        count > left / kSmallestRowBytes)
        return refused(DataBlockFile::tr("The data block file is damaged: its row count %1 does "
                                         "not fit the file.")
                           .arg(count));
    // Rows gather in a local list, so a file that breaks off midway leaves the caller's list
    // empty, not half filled.
    QList<FileRow> read;
    read.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        FileRow row;
        in >> row.name >> row.type >> row.scaleTag >> row.value >> row.note;
        // The stream keeps its first error, so one check covers all five fields. If the third of 5
        // rows is cut short, i is 2 and the message says 2 of 5.
        if (in.status() != QDataStream::Ok)
            return refused(
                DataBlockFile::tr("The data block file is damaged: it ends after %1 of %2 rows.")
                    .arg(i)
                    .arg(count));
        read.append(row);
    }
    rows = read;
    return {ReadStatus::Ok, QString()};
}

ReadResult readDataBlockFile(const QString &path, const QString &projectPassword,
                             QList<FileRow> &rows)
{
    // Cleared here too, because the early returns below never reach readDataBlockBytes.
    rows.clear();
    QFile file(path);
    // A file that isn't there is reported as Missing without a message, apart from Refused, so the
    // caller can tell the two cases apart.
    if (path.isEmpty() || !file.exists())
        return {ReadStatus::Missing, QString()};
    if (!file.open(QIODevice::ReadOnly))
        return refused(DataBlockFile::tr("Cannot open %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return refused(DataBlockFile::tr("Cannot read %1: %2").arg(path, file.errorString()));
    ReadResult result = readDataBlockBytes(bytes, projectPassword, rows);
    // Only refusals from the byte reader need the path added; the open and read messages above
    // already name it.
    if (result.status == ReadStatus::Refused)
        result.error = QStringLiteral("%1: %2").arg(path, result.error);
    return result;
}

QByteArray dataBlockFileBytes(const QString &projectPassword, const QString &tag,
                              const QList<FileRow> &rows)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    elementfile::writeHeader(out, elementfile::Kind::DataBlock, projectPassword);
    writeRows(out, tag, rows);
    return bytes;
}

bool writeDataBlockFile(const QString &path, const QString &projectPassword, const QString &tag,
                        const QList<FileRow> &rows, QString *error)
{
    return elementfile::writeFile(
        path, elementfile::Kind::DataBlock, projectPassword,
        [&](QDataStream &out) { writeRows(out, tag, rows); }, error);
}

} // namespace tv::datablock
