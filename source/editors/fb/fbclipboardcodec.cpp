/*
 * Packs copied cells or networks into a byte stream and reads them back for a paste. encode() and
 * decode() mirror each other: a group count, then per group its record count, records and a
 * closing mark, and last the kind. A change in the order on one side needs the same change on the
 * other. After decoding, relocate() moves cells to the place of the paste, while networkText() and
 * splitNetworkText() join and part the note and title that travel as one text.
 */
#include "fbclipboardcodec.h"

#include <QDataStream>
#include <QRegularExpression>

namespace fbClipboard {

namespace {

const int kColumns = 32;

bool readInt(QDataStream &in, int &value)
{
    qint32 v = 0;
    in >> v;
    value = v;
    return in.status() == QDataStream::Ok;
}

// Qt reads a long string in steps bounded by the bytes present, so a forged length
// cannot make it allocate more than the input.
bool readString(QDataStream &in, QString &text, int maxLength)
{
    in >> text;
    return in.status() == QDataStream::Ok && text.size() <= maxLength;
}

bool readFlag(QDataStream &in, const char *yes, const char *no, bool &flag)
{
    QString text;
    if (!readString(in, text, 8))
        return false;
    // Any text other than the two words is an error and not simply false.
    flag = text == QLatin1String(yes);
    return flag || text == QLatin1String(no);
}

bool inRange(int v, int low, int high)
{
    return v >= low && v <= high;
}

bool readRecord(QDataStream &in, fbCellSnapshot &r)
{
    if (!readFlag(in, "true", "false", r.hasElement))
        return false;
    // The fields are read in the order in which encode() writes them, so this array is part of the
    // format.
    int *fields[] = {&r.network, &r.row, &r.column, &r.height, &r.width, &r.links};
    for (int *f : fields)
        if (!readInt(in, *f))
            return false;
    if (!readFlag(in, "Mtrue", "Mfalse", r.covered) || !readInt(in, r.rowCount))
        return false;
    // The ranges are checked before a record is accepted, since row, column and counts are used
    // later for placing cells.
    if (!inRange(r.network, 0, kMaxNetwork) || !inRange(r.row, 0, kMaxRow) ||
        !inRange(r.column, 0, kColumns - 1) || !inRange(r.height, 0, kMaxBoxLines) ||
        !inRange(r.width, 0, kColumns) || !inRange(r.links, 0, 3) ||
        !inRange(r.rowCount, 0, kMaxRow + 1))
        return false;
    // -1 marks a cell without an element; for such a cell the stream holds no box lines, type or
    // operands, and reading stops here.
    r.typeCode = -1;
    if (!r.hasElement)
        return true;
    int count = 0;
    if (!readInt(in, r.boxLineCount) || !readInt(in, r.typeCode) || !readInt(in, count))
        return false;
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

// A whole network: rows of 32 cells in order, every record telling the same row count.
bool isWholeNetwork(const fbCellSnapshots &records)
{
    if (records.isEmpty() || records.size() % kColumns != 0)
        return false;
    const int rows = records.size() / kColumns;
    for (int k = 0; k < records.size(); ++k) {
        const fbCellSnapshot &r = records.at(k);
        // The position follows from the index: record 33 must be row 1, column 1, and with 64
        // records each must tell a rowCount of 2.
        if (r.row != k / kColumns || r.column != k % kColumns || r.rowCount != rows)
            return false;
    }
    return true;
}

} // namespace

QByteArray encode(const QList<fbCellSnapshots> &groups, const QStringList &texts, bool multiple,
                  int kind)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(groups.size());
    for (int g = 0; g < groups.size(); ++g) {
        const fbCellSnapshots &records = groups.at(g);
        out << qint32(records.size());
        for (const fbCellSnapshot &r : records) {
            out << (r.hasElement ? QStringLiteral("true") : QStringLiteral("false"));
            out << qint32(r.network) << qint32(r.row) << qint32(r.column) << qint32(r.height)
                << qint32(r.width) << qint32(r.links);
            out << (r.covered ? QStringLiteral("Mtrue") : QStringLiteral("Mfalse"));
            out << qint32(r.rowCount);
            if (r.hasElement) {
                out << qint32(r.boxLineCount) << qint32(r.typeCode) << qint32(r.operands.size());
                for (const QString &operand : r.operands)
                    out << operand;
            }
        }
        // The mark follows the records, so a reader learns only after them whether they were cells
        // or a network. A group without a text gets an empty one.
        if (multiple)
            out << QStringLiteral("Multiple") << texts.value(g);
        else
            out << QStringLiteral("Single");
    }
    out << qint32(kind);
    return bytes;
}

bool decode(const QByteArray &bytes, Payload &payload)
{
    // The payload is emptied first and filled only once the whole stream has been read, so a
    // failure never leaves half of it.
    payload = Payload();
    QDataStream in(bytes);
    int groups = 0;
    if (!readInt(in, groups) || !inRange(groups, 1, kMaxGroups))
        return false;
    // The smallest record (an empty cell) takes this many bytes, so a forged count is
    // refused before anything is reserved.
    const qint64 minRecordBytes = 4 + 10 + 6 * 4 + 4 + 12 + 4;
    Payload read;
    qint64 total = 0;
    for (int g = 0; g < groups; ++g) {
        int count = 0;
        if (!readInt(in, count) || !inRange(count, 1, kMaxRecords))
            return false;
        // The limit applies to the sum over the groups, not to each one alone.
        total += count;
        if (total > kMaxRecords || total * minRecordBytes > bytes.size())
            return false;
        fbCellSnapshots records;
        records.reserve(count);
        for (int k = 0; k < count; ++k) {
            fbCellSnapshot r;
            if (!readRecord(in, r))
                return false;
            records << r;
        }
        QString mark;
        if (!readString(in, mark, 8))
            return false;
        if (mark == QLatin1String("Single")) {
            // Several groups of cells end up in one list, whereas each network keeps its own list
            // and its text at the same index.
            read.cells << records;
        } else if (mark == QLatin1String("Multiple")) {
            QString text;
            if (!readString(in, text, kMaxTextLength) || !isWholeNetwork(records))
                return false;
            read.networks << records;
            read.texts << text;
        } else {
            return false;
        }
    }
    // Bytes left over after the kind refuse the stream as well.
    if (!readInt(in, read.kind) || !inRange(read.kind, Cells, AllNetworks) || !in.atEnd())
        return false;
    payload = read;
    return true;
}

bool relocate(fbCellSnapshots &records, int network, int row, int column)
{
    if (records.isEmpty())
        return false;
    // The first record sets the shift for the whole block: from row 2, column 3 to row 5, column 1
    // it is +3 and -2. A cell at column 1 would then land at -1, and the move is refused.
    const qint64 dr = qint64(row) - records.first().row;
    const qint64 dc = qint64(column) - records.first().column;
    for (const fbCellSnapshot &r : qAsConst(records)) {
        const qint64 newRow = r.row + dr, newColumn = r.column + dc;
        if (newRow < 0 || newRow > kMaxRow || newColumn < 0 || newColumn >= kColumns)
            return false;
    }
    // Records change only after each of them has passed, so a refused move leaves the block as it
    // was.
    for (fbCellSnapshot &r : records) {
        r.network = network;
        r.row = int(r.row + dr);
        r.column = int(r.column + dc);
    }
    return true;
}

namespace {

const QString kCutNote = QStringLiteral("(cutNote)");

// Adds one backslash inside each marker found in the user's text: (cutNote) becomes (cutNote\) and
// (cutNote\) becomes (cutNote\\). No bare marker remains, and taking one backslash away restores
// the text exactly.
QString escapedMarkers(QString text)
{
    static const QRegularExpression marker(QStringLiteral("\\(cutNote(\\\\*)\\)"));
    return text.replace(marker, QStringLiteral("(cutNote\\\\1)"));
}

QString unescapedMarkers(QString text)
{
    static const QRegularExpression marker(QStringLiteral("\\(cutNote\\\\(\\\\*)\\)"));
    return text.replace(marker, QStringLiteral("(cutNote\\1)"));
}

} // namespace

QString networkText(const QString &note, const QString &title)
{
    return escapedMarkers(note) + kCutNote + escapedMarkers(title);
}

void splitNetworkText(const QString &text, QString &note, QString &title)
{
    // The first bare marker is the separator, because networkText() escaped those in the note. A
    // text without one gives an empty note and title.
    const int at = text.indexOf(kCutNote);
    note = at < 0 ? QString() : unescapedMarkers(text.left(at));
    title = at < 0 ? QString() : unescapedMarkers(text.mid(at + kCutNote.size()));
}

} // namespace fbClipboard
