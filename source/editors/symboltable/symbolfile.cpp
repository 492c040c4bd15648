/*
 * Converts the rows of one symbol table to and from its file: an elementfile header, a tag string,
 * a 32-bit row count, then three strings per row. Reading goes from path to bytes to rows and
 * reports a status with a message for the user. The output list is emptied at the start and filled
 * only once the last row has been read, so a failed read hands over no partial table. Writing to
 * memory and writing to disk share one row writer, which keeps the two layouts the same.
 */
#include "symbolfile.h"

#include "plainname.h"

#include "symboltablerow.h"

#include "elementfile.h"
#include "safefile.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>

// The translation context of the file's messages.
class SymbolFile
{
    Q_DECLARE_TR_FUNCTIONS(SymbolFile)
};

namespace tv::symbols {

namespace {

using ::SymbolFile;

// Written first after the header and compared with firstField() on reading, so a payload with
// another tag is refused before its count is used.
const char kTag[] = "SymbolTable";
// Three string counts per row.
constexpr int kSmallestRowBytes = 12;

void writeRows(QDataStream &out, const QList<SymbolTableRow *> &rows)
{
    out << QString::fromLatin1(kTag);
    out << qint32(rows.size());
    for (const SymbolTableRow *r : rows)
        out << r->symbol() << r->address() << r->note();
}

ReadResult refused(const QString &why)
{
    return {ReadStatus::Refused, why};
}

} // namespace

bool isPlainTableName(const QString &title)
{
    return tv::elementNameRefusal(title).isEmpty();
}

// An empty result means the title cannot be a file name. Callers have to test for it:
// writeSymbolFile() fails on it, while readSymbolFile() would report it as a missing file.
QString symbolFilePath(const QString &folder, const QString &title)
{
    if (!isPlainTableName(title))
        return QString();
    return folder + QLatin1Char('/') + title + QLatin1String(".smb");
}

ReadResult readSymbolBytes(const QByteArray &bytes, const QString &projectPassword,
                           QList<SymbolFileRow> &rows)
{
    rows.clear();
    elementfile::Reader reader;
    const elementfile::Reader::Result header = reader.openBytes(
        bytes, elementfile::Kind::SymbolTable, projectPassword, QString(), {true, false});
    switch (header) {
    case elementfile::Reader::Ok: break;
    case elementfile::Reader::WrongPassword:
        return refused(SymbolFile::tr("The symbol table was saved with another project password."));
    case elementfile::Reader::BadMagic:
        return refused(SymbolFile::tr("The file is not a symbol table file."));
    default: return refused(SymbolFile::tr("The symbol table file is damaged."));
    }
    if (reader.firstField() != QLatin1String(kTag))
        return refused(SymbolFile::tr("The file is not a symbol table file."));
    QDataStream &in = reader.stream();
    qint32 count = 0;
    in >> count;
    // The count is checked against the bytes that are left before it sizes the list. With 120
    // bytes left at most 10 rows can follow, so a count of 11 is refused and nothing is reserved
    // for it.
    const qint64 left = in.device()->bytesAvailable();
    if (in.status() != QDataStream::Ok || count < 0 || count > left / kSmallestRowBytes)
        return refused(
            SymbolFile::tr("The symbol table file is damaged: its row count %1 does not fit the "
                           "file.")
                .arg(count));
    QList<SymbolFileRow> read;
    read.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        SymbolFileRow row;
        in >> row.symbol >> row.address >> row.note;
        // Checked after each row, because a stream that has run out keeps returning empty strings.
        // Here i is the number of rows read completely.
        if (in.status() != QDataStream::Ok)
            return refused(
                SymbolFile::tr("The symbol table file is damaged: it ends after %1 of %2 rows.")
                    .arg(i)
                    .arg(count));
        read.append(row);
    }
    rows = read;
    return {ReadStatus::Ok, QString()};
}

ReadResult readSymbolFile(const QString &path, const QString &projectPassword,
                          QList<SymbolFileRow> &rows)
{
    rows.clear();
    QFile file(path);
    // A missing file is a status of its own without a message, so that the caller can start a new
    // table instead of reporting damage.
    if (path.isEmpty() || !file.exists())
        return {ReadStatus::Missing, QString()};
    if (!file.open(QIODevice::ReadOnly))
        return refused(SymbolFile::tr("Cannot open %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return refused(SymbolFile::tr("Cannot read %1: %2").arg(path, file.errorString()));
    // The byte reader knows no path, so the path is put in front of its message here.
    ReadResult result = readSymbolBytes(bytes, projectPassword, rows);
    if (result.status == ReadStatus::Refused)
        result.error = QStringLiteral("%1: %2").arg(path, result.error);
    return result;
}

QByteArray symbolFileBytes(const QString &projectPassword, const QList<SymbolTableRow *> &rows)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    elementfile::writeHeader(out, elementfile::Kind::SymbolTable, projectPassword);
    writeRows(out, rows);
    return bytes;
}

// An empty path, as symbolFilePath() gives for a refused title, fails here before any file is
// touched. The error pointer may be null in that case.
bool writeSymbolFile(const QString &path, const QString &projectPassword,
                     const QList<SymbolTableRow *> &rows, QString *error)
{
    if (path.isEmpty()) {
        if (error)
            *error = SymbolFile::tr("The symbol table has no name that can be a file name.");
        return false;
    }
    return elementfile::writeFile(
        path, elementfile::Kind::SymbolTable, projectPassword,
        [&rows](QDataStream &out) { writeRows(out, rows); }, error);
}

} // namespace tv::symbols
