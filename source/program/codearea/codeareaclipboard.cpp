/*
 * Turns copied cells into a byte stream and back, and shifts a decoded batch to the place where it
 * is pasted. The writing and reading sides follow the same field order by hand, so a change to one
 * must be matched in the other. Reading checks numbers against ranges and texts against lengths,
 * and hands the result over only once the whole stream has been accepted. Notes travel in a second
 * stream of their own, whose count must agree with the one the caller expects. Type codes can also
 * be checked against the instruction module.
 */
#include "codeareaclipboard.h"

#include "insmodule.h"

#include <QCoreApplication>
#include <QDataStream>

bool SFCCodeCellSnapshot::operator==(const SFCCodeCellSnapshot &o) const
{
    // Type, operands, note, box lines and value are compared only when both cells hold an element;
    // for two empty cells whatever is left in those fields is ignored.
    if (hasElement != o.hasElement)
        return false;
    const bool cells = valid == o.valid && row == o.row && column == o.column &&
                       height == o.height && width == o.width && links == o.links &&
                       covered == o.covered && rowCount == o.rowCount;
    if (!hasElement)
        return cells;
    return cells && typeCode == o.typeCode && operands == o.operands && note == o.note &&
           boxLineCount == o.boxLineCount && elementValue == o.elementValue;
}

namespace codeAreaClipboard {

namespace {

const char *const kSingle = "Single";

// A failed read puts 0 in value, and the stream keeps its error state, so later reads on it fail
// as well.
bool readInt(QDataStream &in, int &value)
{
    qint32 v = 0;
    in >> v;
    value = v;
    return in.status() == QDataStream::Ok;
}

// A string of at most maxLength characters; Qt reads long strings in steps bounded by
// the bytes present, so a forged length cannot make it allocate more than the input.
bool readString(QDataStream &in, QString &text, int maxLength)
{
    in >> text;
    return in.status() == QDataStream::Ok && text.size() <= maxLength;
}

// Flags travel as words. A word other than the two given is an error and leaves flag as it was;
// the limit of 8 has room for the longest one, Mfalse.
bool readFlag(QDataStream &in, const QString &yes, const QString &no, bool &flag)
{
    QString text;
    if (!readString(in, text, 8))
        return false;
    if (text == yes)
        flag = true;
    else if (text == no)
        flag = false;
    else
        return false;
    return true;
}

bool inRange(int v, int low, int high)
{
    return v >= low && v <= high;
}

// Fills r in the order encode writes it. Operands are appended, so r must arrive freshly
// constructed; on false it may be half filled and has to be dropped.
bool readRecord(QDataStream &in, SFCCodeCellSnapshot &r)
{
    if (!readFlag(in, QStringLiteral("true"), QStringLiteral("false"), r.hasElement))
        return false;
    int *fields[] = {&r.valid, &r.row, &r.column, &r.height, &r.width, &r.links};
    for (int *f : fields)
        if (!readInt(in, *f))
            return false;
    if (!readFlag(in, QStringLiteral("Mtrue"), QStringLiteral("Mfalse"), r.covered) ||
        !readInt(in, r.rowCount))
        return false;
    // The first field is the network of a function-block window's copy; a paste here
    // places the cells in its own grid whatever it says.
    if (!inRange(r.valid, 0, kMaxNetwork) || !inRange(r.row, 0, kMaxRow) ||
        !inRange(r.column, 0, 31) || !inRange(r.height, 0, kMaxBoxLines) ||
        !inRange(r.width, 0, 32) || !inRange(r.links, 0, 3) || !inRange(r.rowCount, 0, kMaxRow + 1))
        return false;
    // The stream holds nothing more for an empty cell; reading on would take the next record's
    // bytes for element fields.
    if (!r.hasElement)
        return true;
    int count = 0;
    if (!readInt(in, r.boxLineCount) || !readInt(in, r.typeCode) || !readInt(in, count))
        return false;
    // The type code has only a lower bound here; whether the model knows it is answered by
    // firstUnknownType.
    if (!inRange(r.boxLineCount, 0, kMaxBoxLines) || r.typeCode < 0 ||
        !inRange(count, 0, kMaxOperands))
        return false;
    for (int k = 0; k < count; ++k) {
        QString operand;
        if (!readString(in, operand, kMaxOperandLength))
            return false;
        r.operands << operand;
    }
    return true;
}

} // namespace

QByteArray encode(const SFCCodeCellSnapshots &records)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The leading 1 is the version decode insists on. An empty list can be written, but decode
    // refuses a count of 0.
    out << qint32(1) << qint32(records.size());
    for (const SFCCodeCellSnapshot &r : records) {
        out << (r.hasElement ? QStringLiteral("true") : QStringLiteral("false"));
        out << qint32(r.valid) << qint32(r.row) << qint32(r.column) << qint32(r.height)
            << qint32(r.width) << qint32(r.links);
        out << (r.covered ? QStringLiteral("Mtrue") : QStringLiteral("Mfalse"));
        out << qint32(r.rowCount);
        if (r.hasElement) {
            out << qint32(r.boxLineCount) << qint32(r.typeCode) << qint32(r.operands.size());
            for (const QString &operand : r.operands)
                out << operand;
        }
    }
    out << QString::fromLatin1(kSingle) << qint32(0);
    return bytes;
}

// The output is cleared first and assigned last, so a false result leaves records empty, not
// partly filled.
bool decode(const QByteArray &bytes, SFCCodeCellSnapshots &records)
{
    records.clear();
    QDataStream in(bytes);
    int version = 0, count = 0;
    if (!readInt(in, version) || version != 1 || !readInt(in, count) ||
        !inRange(count, 1, kMaxRecords))
        return false;
    // The smallest record (an empty cell) takes more bytes than this, so a forged count
    // is refused before anything is reserved.
    const int minRecordBytes = 4 + 10 + 6 * 4 + 4 + 12 + 4;
    if (qint64(count) * minRecordBytes > bytes.size())
        return false;
    SFCCodeCellSnapshots read;
    read.reserve(count);
    for (int i = 0; i < count; ++i) {
        SFCCodeCellSnapshot r;
        if (!readRecord(in, r))
            return false;
        read << r;
    }
    QString marker;
    int tail = -1;
    // The marker, the zero and the end of the data must follow the last record exactly; extra
    // bytes make the whole stream invalid.
    if (!readString(in, marker, 8) || marker != QLatin1String(kSingle) || !readInt(in, tail) ||
        tail != 0 || !in.atEnd())
        return false;
    records = read;
    return true;
}

// Moves the batch so that its first record lands on row and column. With the first record at (4,
// 3) and a target of (10, 5), each record moves by 6 rows and 2 columns; one in column 30 would
// reach 32, past the limit of 31, and the call fails.
bool relocate(SFCCodeCellSnapshots &records, int row, int column)
{
    if (records.isEmpty())
        return false;
    const qint64 dr = qint64(row) - records.first().row;
    const qint64 dc = qint64(column) - records.first().column;
    // All records are checked before one is changed, so a refused move leaves the list untouched.
    // The 64-bit sums keep extreme targets from overflowing.
    for (const SFCCodeCellSnapshot &r : qAsConst(records)) {
        const qint64 newRow = r.row + dr, newColumn = r.column + dc;
        if (newRow < 0 || newRow > kMaxRow || newColumn < 0 || newColumn > 31)
            return false;
    }
    for (SFCCodeCellSnapshot &r : records) {
        r.valid = 1;
        r.row = int(r.row + dr);
        r.column = int(r.column + dc);
    }
    return true;
}

QByteArray encodeNotes(const QStringList &notes)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(notes.size());
    for (const QString &note : notes)
        out << note;
    return bytes;
}

// count is the number of notes the caller expects; another number in the stream is refused. As in
// decode, notes stays empty on failure.
bool decodeNotes(const QByteArray &bytes, int count, QStringList &notes)
{
    notes.clear();
    QDataStream in(bytes);
    qint32 n = 0;
    in >> n;
    // Every text takes at least its 4-byte length: a forged count reserves nothing.
    if (in.status() != QDataStream::Ok || n != count || count < 0 ||
        qint64(count) * 4 > bytes.size())
        return false;
    QStringList read;
    for (int i = 0; i < n; ++i) {
        QString note;
        in >> note;
        if (in.status() != QDataStream::Ok || note.size() > 1 << 16)
            return false;
        read << note;
    }
    if (!in.atEnd())
        return false;
    notes = read;
    return true;
}

// Returns the first code the module has no definition for, or -1. Negative codes are skipped, and
// without a module the first non-negative code is reported.
int firstUnknownType(const QList<int> &typeCodes)
{
    insModule *ins = insModule::instance();
    for (const int code : typeCodes)
        if (code >= 0 && !(ins && ins->definitionByType(code)))
            return code;
    return -1;
}

QString unknownTypeText(int typeCode)
{
    return QCoreApplication::translate("codeAreaClipboard",
                                       "The controller model has no instruction of type code "
                                       "%1: nothing was pasted.")
        .arg(typeCode);
}

} // namespace codeAreaClipboard
