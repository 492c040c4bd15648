#pragma once

#include "csvreader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// The comma-separated table files of the symbol, monitor and data block tables: four
// header lines (controller type, project name, write time, table type), the column
// titles, then one line per row. Every cell is followed by ","; cells are quoted where
// they hold a comma, a quote or a line break, and the reader takes quoted and plain
// cells. The text is GB2312, or UTF-8 after its byte-order mark where GB2312 has no code
// for one of its characters.
namespace tablecsv {

// The table type values of the fourth line; they are written untranslated, so a file
// reads the same whatever the language it was written in.
extern const char *const kSymbolType;
extern const char *const kMonitorType;
extern const char *const kDataBlockType;
extern const char *const kOscilloscopeType;

// Files larger than this are refused by the reader.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
// The most rows a table takes from a file, the monitor table's own capacity: the reader
// refuses a file of more lines after the header as soon as it meets the one too many.
constexpr int kMaxRows = 100000;

struct Header
{
    QString plcType;
    QString projectName;
    QDateTime writeTime;
};

// The translated column titles of each table kind.
QStringList symbolColumns();
QStringList monitorColumns();
QStringList dataBlockColumns();

// One cell as written: quoted when it holds ",", a double quote, a carriage return or
// a line feed.
QString quoteCell(const QString &cell);
// The file's bytes: header lines 1 to 4, then every list of rows as one line.
QByteArray tableBytes(const Header &header, const QString &tableType,
                      const QList<QStringList> &rows);
// The longest text a table cell's editor takes.
constexpr int kMaxCellLength = tv::csv::kMaxCellLength;

// What a row of registers (the monitor table's and the data block's: Reg Name, Type,
// Scale, then Value) must pass to come in from a file: the checks of the table it goes
// into, as its cells typed.
struct RegisterRowRules
{
    // The scale a text names (in either language, or a file's tag), -1 for none.
    std::function<int(const QString &scale)> scaleIndex;
    // The type of a fresh row, which a line without a type cell leaves (it is checked
    // as that); a line without a scale cell leaves the fresh row's decimal.
    QString freshType;
    // The type a row takes when the register is typed into it while it reads type (a
    // word register makes a BIT row WORD); none: the type stays.
    std::function<QString(const QString &reg, const QString &type)> typedType;
    // Whether the table takes the register (upper case) typed into a row of the type.
    std::function<bool(const QString &reg, const QString &type)> registerTaken;
    // Whether a value fits a register of the type shown in the scale; none: the table
    // takes no value from a file.
    std::function<bool(const QString &value, const QString &type, int scale)> valueFits;
};
// Why such a row cannot come in, naming the cell; empty when it can. A row without a
// register takes no value; a cell the line lacks is the fresh row's.
QString registerRowRefusal(const QStringList &row, const RegisterRowRules &rules);

// The check of the rows of a table kind's files (by its type value), set by the library
// of its window as the window kind is registered: a monitor file is checked before its
// table is made. Tables with such a check skip blank lines.
using RowCheck = std::function<QString(const QStringList &row)>;
void setRowCheck(const QString &tableType, RowCheck check);
RowCheck rowCheck(const QString &tableType);
} // namespace tablecsv

// Writes the table file (rows starts with the column titles) with the open project's
// type and name and the current time; false with error set when it cannot be written.
bool writeCsvTable(const QString &tableType, const QString &fileName,
                   const QList<QStringList> &rows, QString *error = nullptr);
// Appends the lines of the file to rows (header lines included), then one empty closing
// line, as after a final line break, whether the file ends in one or not; false with
// error set, and nothing appended, when the file cannot be read, is too large (bytes, or
// rows beyond tablecsv::kMaxRows) or cannot
// be read faithfully (an unclosed quote, a NUL), the error naming the line.
// lines, when given, gets the file line where each row appended starts; tooManyRows, the
// lines after the header of a file refused for holding more than tablecsv::kMaxRows.
bool readCsvTable(const QString &fileName, QList<QStringList> &rows, QString *error = nullptr,
                  QList<int> *lines = nullptr, int *tooManyRows = nullptr);
// Takes out of a read table the rows after the header (lines gives their file lines)
// holding a cell no table cell's editor takes: a line break in a name or an address (the
// first two cells), or more than kMaxCellLength characters in any cell, and their entries
// of lines. Returns the lines taken out.
QList<int> dropUntypeableRows(QList<QStringList> &rows, QList<int> &lines);
// The type value of a read table: empty when there are fewer than four lines or the
// fourth is empty (the import then ends silently); the single-field fourth line gives
// a value that matches no type.
enum class CsvTypeCheck { TooShort, WrongType, Match };
CsvTypeCheck checkCsvType(const QList<QStringList> &rows, const QString &expected);

// The lines of a read table after its four header lines and the column titles; a
// last empty line (the end of the last row) does not count.
int csvDataLineCount(const QList<QStringList> &rows);

bool splitCsvPath(const QString &path, QString &folder, QString &baseName);
// Makes name unique among names by counting up its first "(n)" group, or appending
// "(2)"; returns whether name was taken.
bool uniqueTableName(const QStringList &names, QString &name);
// Splits files by whether their base name is already one of monitorNames: both maps go
// from base name to folder.
void partitionMonitorFiles(const QStringList &files, const QStringList &monitorNames,
                           QMap<QString, QString> &freeFiles,
                           QMap<QString, QString> &clashingFiles);
// Whether a table name taken from a file name is allowed: 1 to 20 characters, none
// of them a blank or one of \ / : * ? " < > |, and not "." or "..".
bool isValidTableName(const QString &name);
