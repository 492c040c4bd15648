#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class SymbolTableRow;

// The ".smb" file of one symbol table: the element-file header (magic 0xACA12385, the
// password block when the project has a password), the tag "SymbolTable", the row count
// and per row its symbol, address and note as QDataStream strings. A null and an empty
// text stay apart, so a table read and written again gives the same bytes.
namespace tv::symbols {

struct SymbolFileRow
{
    QString symbol;
    QString address;
    QString note;
};

enum class ReadStatus {
    Ok,
    Missing, // no such file: the table starts from its defaults
    Refused, // the file is there but cannot be taken; the reason says why
};

struct ReadResult
{
    ReadStatus status = ReadStatus::Missing;
    QString error;
};

// A table name is a plain file name (no folder part, not "." or ".."); others are
// refused rather than turned into a path that leaves the project folder.
bool isPlainTableName(const QString &title);
// folder + "/" + title + ".smb"; empty when the title is no plain name.
QString symbolFilePath(const QString &folder, const QString &title);

// Reads the stored bytes of a file. The row count is bounded by what the bytes can hold
// and every row is checked, so a damaged or truncated file is refused whole: rows is
// left empty and nothing is half read.
ReadResult readSymbolBytes(const QByteArray &bytes, const QString &projectPassword,
                           QList<SymbolFileRow> &rows);
ReadResult readSymbolFile(const QString &path, const QString &projectPassword,
                          QList<SymbolFileRow> &rows);

// The file's bytes for these rows, and the file written whole or not at all.
QByteArray symbolFileBytes(const QString &projectPassword, const QList<SymbolTableRow *> &rows);
bool writeSymbolFile(const QString &path, const QString &projectPassword,
                     const QList<SymbolTableRow *> &rows, QString *error);

} // namespace tv::symbols
