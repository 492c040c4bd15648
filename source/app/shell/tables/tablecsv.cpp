/*
 * Writes and reads the CSV form of the tables and holds the rules for their rows and names. A file
 * starts with four header lines and a line of column titles, so table data begins at row index 5,
 * and the readers here count on that. For writing, tableBytes builds the whole text and
 * writeCsvTable saves it. For reading, readCsvTable fills the rows, after which checkCsvType,
 * dropUntypeableRows and csvDataLineCount work on the same list. Row checks for a table type sit
 * in one shared map.
 */
#include "tablecsv.h"

#include "csvreader.h"
#include "plainname.h"
#include "project.h"
#include "safefile.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTextCodec>
#include <spdlog/spdlog.h>

namespace tablecsv {

const char *const kSymbolType = "Symbol";
const char *const kMonitorType = "Component";
const char *const kDataBlockType = "Data Block";
const char *const kOscilloscopeType = "Oscilloscope";

namespace {

// The comparison is case-sensitive: "WORD" is a type, "word" is not.
bool isNoType(const QString &type)
{
    return !QStringList{QStringLiteral("BIT"), QStringLiteral("WORD"), QStringLiteral("DWORD"),
                        QStringLiteral("FLOAT")}
                .contains(type);
}

} // namespace

QStringList symbolColumns()
{
    return {QObject::tr("Symbol"), QObject::tr("Address"), QObject::tr("Notes")};
}

QStringList monitorColumns()
{
    return {QObject::tr("RegisterName"), QObject::tr("Type"), QObject::tr("Hex"),
            QObject::tr("Value")};
}

QStringList dataBlockColumns()
{
    return {QObject::tr("Reg Name"), QObject::tr("Type"), QObject::tr("Scale"),
            QObject::tr("Value"), QObject::tr("Notes")};
}

QString quoteCell(const QString &cell)
{
    if (!cell.contains(QLatin1Char(',')) && !cell.contains(QLatin1Char('"')) &&
        !cell.contains(QLatin1Char('\n')) && !cell.contains(QLatin1Char('\r')))
        return cell;
    QString quoted = cell;
    // Inner quotes are doubled before the outer pair is added; the other way round would double
    // the outer ones too. The cell a,"b" becomes "a,""b""".
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Writes only the four header lines itself, so the first entry of rows has to be the column titles
// for the data to start where the readers expect it. Each cell is followed by a comma, the last
// one too: a row of a and b is written as a,b, with the comma at the end.
QByteArray tableBytes(const Header &header, const QString &tableType,
                      const QList<QStringList> &rows)
{
    QString text;
    const auto headerLine = [&text](const QString &label, const QString &value) {
        text += label + QLatin1Char(',') + quoteCell(value) + QLatin1Char('\n');
    };
    // The labels are translated, but checkCsvType looks only at the second cell of the fourth
    // line, so a file written in another language is still recognised. The order of these four
    // calls is therefore part of the format.
    headerLine(QObject::tr("PLCType:"), header.plcType);
    headerLine(QObject::tr("projectName:"), header.projectName);
    headerLine(QObject::tr("writeTime:"),
               header.writeTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ddd")));
    headerLine(QObject::tr("TableType:"), tableType);
    for (const QStringList &row : rows) {
        for (const QString &cell : row)
            text += quoteCell(cell) + QLatin1Char(',');
        text += QLatin1Char('\n');
    }
    return tv::csv::encodeText(text);
}

// Returns the reason a row is refused, or an empty string when it is accepted. The cells are
// register, type, scale and value. Missing cells are allowed: a row holding only a register is
// checked with rules.freshType and scale index 0.
QString registerRowRefusal(const QStringList &row, const RegisterRowRules &rules)
{
    const QString reg = row.value(0).toUpper();
    const QString type = row.size() > 1 ? row.at(1) : rules.freshType;
    if (row.size() > 1 && isNoType(type))
        return QObject::tr("the type \"%1\" is none of BIT, WORD, DWORD and FLOAT.").arg(type);
    int scaleIndex = 0;
    if (row.size() > 2) {
        const QString scale = row.at(2);
        // Without a scaleIndex rule, a row that has a scale cell is refused.
        scaleIndex = rules.scaleIndex ? rules.scaleIndex(scale) : -1;
        if (scaleIndex < 0)
            return QObject::tr("the scale \"%1\" is not one the table shows.").arg(scale);
    }
    // A row without a register passes, whatever its value cell holds, but only after its type and
    // scale have been checked.
    if (reg.isEmpty())
        return QString();
    const QString typed = rules.typedType ? rules.typedType(reg, type) : type;
    // The two rules differ when they are not set: no registerTaken refuses the row, while no
    // valueFits lets any value through.
    if (!rules.registerTaken || !rules.registerTaken(reg, typed))
        return QObject::tr("\"%1\" is no %2 register of this controller.").arg(row.value(0), typed);
    const QString value = row.value(3);
    if (rules.valueFits && !value.isEmpty() && !rules.valueFits(value, typed, scaleIndex))
        return QObject::tr("the value \"%1\" does not fit the %2 register %3.")
            .arg(value, typed, reg);
    return QString();
}

namespace {

QMap<QString, RowCheck> &rowChecks()
{
    // Built on the first call, so a check can be registered even while other static objects are
    // still being set up.
    static QMap<QString, RowCheck> checks;
    return checks;
}

} // namespace

// Replaces an earlier check for the same type; an empty check removes the entry.
void setRowCheck(const QString &tableType, RowCheck check)
{
    if (check)
        rowChecks().insert(tableType, std::move(check));
    else
        rowChecks().remove(tableType);
}

// Gives an empty RowCheck when nothing is registered for the type, so the caller has to test it
// before calling it.
RowCheck rowCheck(const QString &tableType)
{
    return rowChecks().value(tableType);
}

} // namespace tablecsv

bool writeCsvTable(const QString &tableType, const QString &fileName,
                   const QList<QStringList> &rows, QString *error)
{
    tablecsv::Header header;
    if (const project *p = project::instance()) {
        header.plcType = p->plcType();
        header.projectName = p->name();
    }
    header.writeTime = QDateTime::currentDateTime();
    return tv::writeFileSafely(fileName, tablecsv::tableBytes(header, tableType, rows), error);
}

// Appends to rows and lines without clearing them. The closing empty row added at the end has no
// entry in lines, which is therefore one shorter than rows when both started empty. tooManyRows is
// written only when the file is refused for its length.
bool readCsvTable(const QString &fileName, QList<QStringList> &rows, QString *error,
                  QList<int> *lines, int *tooManyRows)
{
    // Four header lines and the column titles, then the rows.
    const int headerLines = 5;
    const tv::csv::ReadResult read =
        tv::csv::readCsvFile(fileName, tablecsv::kMaxFileBytes, headerLines + tablecsv::kMaxRows);
    // Tested before ok() so that the user gets the row count and the limit. The five leading lines
    // are not counted: 105 records are reported as 100 rows.
    if (read.tooManyRecords) {
        const int count = read.recordCount - headerLines;
        if (tooManyRows)
            *tooManyRows = count;
        if (error)
            *error = QObject::tr("The file holds %1 rows; a table takes at most %2.")
                         .arg(count)
                         .arg(tablecsv::kMaxRows);
        return false;
    }
    if (!read.ok()) {
        SPDLOG_DEBUG("OPEN FILE FAILED");
        if (error)
            *error = read.error;
        return false;
    }
    rows << read.records;
    if (lines)
        *lines << read.lines;
    // Every table file reads as one ending in a line break: the importers leave out
    // the closing empty line, whether the file had one or not.
    rows << QStringList{QString()};
    return true;
}

QList<int> dropUntypeableRows(QList<QStringList> &rows, QList<int> &lines)
{
    // A name or an address (the first two cells) holds no line break; other control
    // characters come in and the cell's rules mark them, as typed.
    const auto typeable = [](const QString &cell, bool name) {
        return tv::csv::isTypeableCell(cell, name);
    };
    QList<int> dropped;
    QList<QStringList> kept;
    QList<int> keptLines;
    kept.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        bool taken = true;
        // The test on i sits in the loop condition, so the first five rows are kept unchecked. The
        // loop ends at the first refused cell.
        for (int c = 0; i >= 5 && c < row.size() && taken; ++c)
            taken = typeable(row.at(c), c < 2);
        if (!taken) {
            dropped << lines.value(i, i + 1);
            continue;
        }
        kept << row;
        if (i < lines.size())
            keptLines << lines.at(i);
    }
    // Both lists are replaced together, which keeps each line number beside its row; when nothing
    // was dropped they stay untouched.
    if (!dropped.isEmpty()) {
        rows = kept;
        lines = keptLines;
    }
    return dropped;
}

// Looks at the fourth row only. A missing or empty one is TooShort, and one with a label but no
// second cell is WrongType. simplified() forgives stray blanks, so "Data  Block " still matches
// "Data Block".
CsvTypeCheck checkCsvType(const QList<QStringList> &rows, const QString &expected)
{
    if (rows.size() <= 3 || rows.at(3).isEmpty() ||
        (rows.at(3).size() == 1 && rows.at(3).at(0).isEmpty()))
        return CsvTypeCheck::TooShort;
    if (rows.at(3).size() < 2)
        return CsvTypeCheck::WrongType;
    return rows.at(3).at(1).simplified() == expected ? CsvTypeCheck::Match
                                                     : CsvTypeCheck::WrongType;
}

int csvDataLineCount(const QList<QStringList> &rows)
{
    int count = rows.size() - 5;
    // Leaves out the closing empty row. Nine rows give 9 - 5 = 4, or 3 when the last is empty.
    // Testing count first keeps last() from being called on an empty list.
    if (count > 0 && rows.last().size() == 1 && rows.last().first().isEmpty())
        --count;
    return qMax(count, 0);
}

// Splits "C:/data/M1.csv" into "C:/data/" and "M1". A path without a separator gives false and
// leaves both outputs unchanged.
bool splitCsvPath(const QString &path, QString &folder, QString &baseName)
{
    int cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        cut = path.lastIndexOf(QLatin1Char('\\'));
    if (cut < 0)
        return false;
    folder = path.left(cut + 1);
    baseName = path.mid(cut + 1);
    // Cuts four characters whatever they are, so the path has to end in a dot and a three-letter
    // extension.
    baseName.chop(4);
    return true;
}

// Changes name until it is not in names, and returns whether it was taken at the start. With "M"
// taken it becomes "M(2)"; if that is taken too, the 2 is counted up and it becomes "M(3)".
bool uniqueTableName(const QStringList &names, QString &name)
{
    const bool taken = names.contains(name);
    int n = 1;
    while (names.contains(name)) {
        bool replaced = false;
        for (int open = name.indexOf(QLatin1Char('(')); open >= 0;
             open = name.indexOf(QLatin1Char('('), open + 1)) {
            int end = open + 1;
            // isDigit() also accepts digits of other scripts, which toInt() does not read, hence
            // the limit to ASCII.
            while (end < name.size() && name.at(end).isDigit() && name.at(end).unicode() < 128)
                ++end;
            if (end >= name.size() || name.at(end) != QLatin1Char(')'))
                continue;
            const QString digits = name.mid(open + 1, end - open - 1);
            // Empty brackets start at 1, so "M()" becomes "M(1)".
            if (digits.isEmpty()) {
                n = 1;
            } else {
                bool ok = false;
                const int v = digits.toInt(&ok);
                // A number that cannot be counted up without overflow is passed over, and the
                // search goes on at the next bracket. If none fits, a new "(2)" is appended below.
                if (!ok || v == INT_MAX)
                    continue;
                n = v + 1;
            }
            name.replace(open + 1, digits.size(), QString::number(n));
            replaced = true;
            break;
        }
        if (!replaced)
            name += QLatin1Char('(') + QString::number(n + 1) + QLatin1Char(')');
    }
    return taken;
}

// Both maps go from base name to folder, so two paths with the same base name leave one entry,
// with the later folder. Paths without a separator are left out.
void partitionMonitorFiles(const QStringList &files, const QStringList &monitorNames,
                           QMap<QString, QString> &freeFiles, QMap<QString, QString> &clashingFiles)
{
    for (const QString &path : files) {
        QString folder;
        QString base;
        if (!splitCsvPath(path, folder, base))
            continue;
        if (monitorNames.contains(base))
            clashingFiles.insert(base, folder);
        else
            freeFiles.insert(base, folder);
    }
}

bool isValidTableName(const QString &name)
{
    if (!tv::givenNameRefusal(name).isEmpty() || name.size() > 20)
        return false;
    for (const QChar c : name)
        if (c.isSpace() || QStringLiteral("\\/:*?\"<>|").contains(c))
            return false;
    return true;
}
