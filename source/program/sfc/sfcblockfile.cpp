/*
 * Turns a chart into a block file's bytes and back, and moves those bytes to and from disk. Saving
 * streams a header and then either the ladder lines or the cell grid; loading takes the same
 * fields in the same order, so the writer and the reader must change together. A load gathers the
 * whole content in local variables and touches the chart after the last check has passed. When the
 * content of a file is refused, its raw bytes are parked in the chart, and a later save writes
 * those instead of the chart.
 */
#include "sfcblockfile.h"

#include "sfcchart.h"

#include "elementfile.h"
#include "safefile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>

namespace sfc {

namespace {

// The type matters as much as the value: QDataStream picks the field width from it, so this writes
// four bytes. The reader accepts exactly this number, so raising it makes files written before be
// refused as BadVersion.
constexpr qint32 kFormatVersion = 2;

// One cell held back until the whole file has been read. Row and column come from the loop
// position, since the file does not store them. The default number -1 stays for kinds that carry
// none, such as a vertical line.
struct FileCell
{
    int row = 0;
    int column = 0;
    int kind = 0;
    int number = -1;
    bool resetJump = false;
    QString note;
    QStringList lines;
};

// A count of strings read from the file: each string takes at least its 4-byte length.
bool readLines(QDataStream &in, QStringList &out)
{
    qint32 n = 0;
    in >> n;
    // The count is tested before any memory is reserved, so a damaged one cannot ask for a huge
    // list. With 100 bytes left, at most 25 strings are accepted. The product is taken in 64 bits
    // because a large count times 4 would overflow 32. A count refused here leaves the stream's
    // status at Ok, so callers must look at the return value.
    if (in.status() != QDataStream::Ok || n < 0 || qint64(n) * 4 > in.device()->bytesAvailable())
        return false;
    out.reserve(out.size() + n);
    for (qint32 i = 0; i < n; ++i) {
        QString line;
        in >> line;
        if (in.status() != QDataStream::Ok)
            return false;
        out << line;
    }
    return true;
}

// Hands the result code back so that a refusal is a single return statement; callers that want no
// text pass null.
BlockReadResult fail(BlockReadResult r, QString *error, const QString &text)
{
    if (error)
        *error = text;
    return r;
}

} // namespace

bool isPlainBlockName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Control characters include the line break, which separates name and comment in the file's
    // header: a block named "A\nB" would be read back as block "A" with the comment "B".
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
            c.unicode() == 0x7f)
            return false;
    return true;
}

QString blockFilePath(const QString &folder, const QString &name)
{
    if (!isPlainBlockName(name))
        return QString();
    return folder + QLatin1Char('/') + name + QStringLiteral(".pgm");
}

QByteArray blockFileBytes(const SfcChart &chart, const QString &password)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    elementfile::writeHeader(out, elementfile::Kind::SfcBlock, password);
    // For title "Main" and comment "Pump" the header is "Main\nPump"; without a comment there is
    // no line break at all, and the reader then takes the whole string as the name.
    const QString header = chart.comment().isEmpty()
                               ? chart.title()
                               : chart.title() + QLatin1Char('\n') + chart.comment();
    // The casts pin each field to four bytes, whatever type the getters return.
    out << header << kFormatVersion << qint32(chart.blockNumber()) << qint32(chart.blockMode());
    if (chart.blockMode() == 2) {
        out << qint32(chart.stlLines().size());
        for (const QString &line : chart.stlLines())
            out << line;
        return bytes;
    }
    out << qint32(chart.rowCount()) << qint32(kColumns);
    for (int r = 0; r < chart.rowCount(); ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const SFCChartCell *cell = chart.cellAt(r, c);
            const qint32 kind = cell->kind();
            // Empty cells are written too, as a bare kind of 0, because a cell's place in the
            // stream is its position. The kind decides which fields follow: a jump has its number
            // and reset flag, a step its number, note and lines, a transition its number and
            // lines, and the other kinds nothing. The reader repeats these conditions in the same
            // order.
            out << kind;
            if (kind == Step || kind == Jump || kind == Transition)
                out << qint32(cell->number());
            if (kind == Jump)
                out << bool(cell->resetJump());
            if (kind == Step)
                out << cell->note();
            if (kind == Step || kind == Transition) {
                out << qint32(cell->lines().size());
                for (const QString &line : cell->lines())
                    out << line;
            }
        }
    }
    return bytes;
}

BlockReadResult readBlockBytes(const QByteArray &bytes, const QString &name,
                               const QString &password, SfcChart &chart, QString *error)
{
    elementfile::Reader reader;
    // Wrong password and wrong magic get results of their own; whatever else the reader reports
    // counts as a damaged file.
    switch (
        reader.openBytes(bytes, elementfile::Kind::SfcBlock, password, QString(), {true, true})) {
    case elementfile::Reader::Ok: break;
    case elementfile::Reader::WrongPassword:
        return fail(BlockReadResult::WrongPassword, error,
                    QCoreApplication::translate("SfcBlockFile",
                                                "it belongs to a project with another password"));
    case elementfile::Reader::BadMagic:
        return fail(BlockReadResult::BadMagic, error,
                    QCoreApplication::translate("SfcBlockFile", "it is not a block file"));
    default:
        return fail(BlockReadResult::Damaged, error,
                    QCoreApplication::translate("SfcBlockFile", "it is cut short"));
    }
    QDataStream &in = reader.stream();
    // The name ends at the first line break; the rest is the comment, line breaks and all.
    const QString header = reader.firstField();
    const int cut = header.indexOf(QLatin1Char('\n'));
    const QString fileName = cut < 0 ? header : header.left(cut);
    const QString comment = cut < 0 ? QString() : header.mid(cut + 1);
    // Catches a file copied or renamed on disk: if A.pgm is copied to B.pgm, loading B finds the
    // name A inside and refuses. The comparison is exact, including case.
    if (fileName != name)
        return fail(
            BlockReadResult::OtherBlock, error,
            QCoreApplication::translate("SfcBlockFile", "it holds the block \"%1\"").arg(fileName));
    qint32 version = 0, number = 0, mode = 0;
    in >> version;
    // Tested before the version is compared, because a failed read leaves 0 there and a short file
    // would be reported as an unknown version.
    if (in.status() != QDataStream::Ok)
        return fail(BlockReadResult::Damaged, error,
                    QCoreApplication::translate("SfcBlockFile", "it is cut short"));
    if (version != kFormatVersion)
        return fail(BlockReadResult::BadVersion, error,
                    QCoreApplication::translate("SfcBlockFile", "its format version %1 is unknown")
                        .arg(version));
    in >> number >> mode;
    if (in.status() != QDataStream::Ok)
        return fail(BlockReadResult::Damaged, error,
                    QCoreApplication::translate("SfcBlockFile", "it is cut short"));

    // Both lists are filled first and applied at the end, so each return in between leaves the
    // chart and the shared number tables as they were.
    QStringList blockLines;
    std::vector<FileCell> cells;
    if (mode == 2) {
        if (!readLines(in, blockLines))
            return fail(
                BlockReadResult::Damaged, error,
                QCoreApplication::translate("SfcBlockFile", "its program lines are cut short"));
    } else {
        qint32 rows = 0, columns = 0;
        in >> rows >> columns;
        if (in.status() != QDataStream::Ok)
            return fail(BlockReadResult::Damaged, error,
                        QCoreApplication::translate("SfcBlockFile", "it is cut short"));
        // Fewer rows or columns than the chart has are accepted: a file of 200 rows fills rows 0
        // to 199 and the rest keep the empty cells of the fresh chart.
        if (rows < 0 || rows > kRows)
            return fail(BlockReadResult::Damaged, error,
                        QCoreApplication::translate("SfcBlockFile", "it has %1 rows (at most %2)")
                            .arg(rows)
                            .arg(kRows));
        if (columns < 0 || columns > kColumns)
            return fail(
                BlockReadResult::Damaged, error,
                QCoreApplication::translate("SfcBlockFile", "it has %1 columns (at most %2)")
                    .arg(columns)
                    .arg(kColumns));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                FileCell cell;
                cell.row = r;
                cell.column = c;
                qint32 kind = 0;
                in >> kind;
                if (in.status() != QDataStream::Ok)
                    return fail(
                        BlockReadResult::Damaged, error,
                        QCoreApplication::translate("SfcBlockFile", "it is cut short at row %1")
                            .arg(r + 1));
                // An unknown kind ends the read, since nothing tells which fields follow it and
                // the next cell could not be located.
                if (kind < Empty || kind > LadderBlockMark)
                    return fail(BlockReadResult::Damaged, error,
                                QCoreApplication::translate(
                                    "SfcBlockFile", "row %1 column %2 has the unknown kind %3")
                                    .arg(r + 1)
                                    .arg(c + 1)
                                    .arg(kind));
                cell.kind = kind;
                if (kind == Step || kind == Jump || kind == Transition) {
                    qint32 n = -1;
                    in >> n;
                    // The limit is exclusive: steps and jumps may hold 0 to 999, transitions 0 to
                    // 511. When the number itself could not be read, the range test is skipped and
                    // the status test further down reports the cut.
                    const int limit = kind == Transition ? kTransitionNumbers : kStepNumbers;
                    if (in.status() == QDataStream::Ok && (n < 0 || n >= limit))
                        return fail(BlockReadResult::Damaged, error,
                                    (kind == Transition
                                         ? QCoreApplication::translate(
                                               "SfcBlockFile",
                                               "row %1 column %2 has the TR number %3 (0 to %4)")
                                         : QCoreApplication::translate(
                                               "SfcBlockFile",
                                               "row %1 column %2 has the step number %3 (0 to %4)"))
                                        .arg(r + 1)
                                        .arg(c + 1)
                                        .arg(n)
                                        .arg(limit - 1));
                    cell.number = n;
                }
                if (kind == Jump)
                    in >> cell.resetJump;
                if (kind == Step)
                    in >> cell.note;
                // A line count can be refused while the stream is still Ok, for instance -1.
                // Marking the stream corrupt sends that case through the same status test as a
                // short read. If the stream has already failed, setStatus keeps the earlier
                // status.
                if ((kind == Step || kind == Transition) && in.status() == QDataStream::Ok &&
                    !readLines(in, cell.lines))
                    in.setStatus(QDataStream::ReadCorruptData);
                if (in.status() != QDataStream::Ok)
                    return fail(
                        BlockReadResult::Damaged, error,
                        QCoreApplication::translate("SfcBlockFile", "it is cut short at row %1")
                            .arg(r + 1));
                // Empty cells need no replay on a fresh chart, so a sparse grid keeps a short
                // list.
                if (kind != Empty)
                    cells.push_back(std::move(cell));
            }
        }
    }

    // Everything read: only now the chart changes.
    chart.setComment(comment);
    chart.setTitle(name);
    chart.setBlockNumber(number);
    if (mode == 2) {
        chart.setBlockMode(2);
        // The lines are appended, not assigned, which is one reason the chart must be fresh.
        chart.stlLines() << blockLines;
        return BlockReadResult::Ok;
    }
    chart.setBlockMode(mode);
    // Going through placeCell, rather than writing the cells directly, claims the step, jump and
    // transition numbers, so the tables shared with the program's other blocks count this block's
    // cells.
    for (const FileCell &cell : cells)
        chart.placeCell(cell.row, cell.column, cell.kind, cell.number, cell.resetJump, cell.note,
                        cell.lines);
    return BlockReadResult::Ok;
}

BlockReadResult loadBlockFile(const QString &folder, const QString &name, const QString &password,
                              SfcChart &chart, QString *error)
{
    const QString path = blockFilePath(folder, name);
    // This refusal and the one for a file that cannot be opened return before any bytes exist, so
    // they leave the chart alone, its title included.
    if (path.isEmpty())
        return fail(BlockReadResult::BadName, error,
                    QCoreApplication::translate("SfcBlockFile", "\"%1\" is not a plain block name")
                        .arg(name));
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return fail(BlockReadResult::CannotOpen, error,
                    QCoreApplication::translate("SfcBlockFile", "it cannot be opened"));
    const QByteArray bytes = file.readAll();
    const BlockReadResult r = readBlockBytes(bytes, name, password, chart, error);
    // The refused read has not set the title, and saveBlockFile builds its path from it, so it is
    // set here to let the kept bytes go back to the same file.
    if (r != BlockReadResult::Ok) {
        chart.setTitle(name);
        chart.setKeptFile(bytes);
    }
    return r;
}

bool saveBlockFile(const QString &folder, const SfcChart &chart, const QString &password,
                   QString *error)
{
    // The path comes from the title, so a chart whose title was changed is saved under the new
    // name; nothing here removes the file of the old name.
    const QString path = blockFilePath(folder, chart.title());
    if (path.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("SfcBlockFile", "\"%1\" is not a plain block name")
                         .arg(chart.title());
        return false;
    }
    // While kept bytes are present, neither the chart's contents nor the password given here is
    // used: the file keeps the password block it came with. Empty kept bytes mean there is no
    // refused file, and the chart is written.
    const QByteArray bytes =
        chart.keptFile().isEmpty() ? blockFileBytes(chart, password) : chart.keptFile();
    QString cause;
    if (!tv::writeFileSafely(path, bytes, &cause)) {
        if (error)
            *error =
                QCoreApplication::translate("SfcBlockFile", "Cannot write %1: %2").arg(path, cause);
        return false;
    }
    return true;
}

} // namespace sfc
