/*
 * Turns ladder cells and whole networks into a byte stream for the clipboard and back. Both
 * encoders write a tag and a count, then hand the cells to writeCell; decode reads the tag, picks
 * the matching layout and has readCell check each cell against fixed limits. The two directions
 * share no schema, so a field added or moved in a writer needs the same change in the reader.
 * decode fills the caller's lists after the whole stream has passed, so damaged input leaves them
 * as they were.
 */
#include "ladderclipboard.h"

#include <QDataStream>
#include <QIODevice>

namespace ladderClipboard {

namespace {

const char kCellsTag[] = "CopyContent";
const char kNetworksTag[] = "CopyAllNetwork";

// The order type, operand count, operands, links, row, column is what readCell expects. Numbers go
// out as qint32, so their size in the stream does not depend on the platform's int.
void writeCell(QDataStream &out, const ladderCellSnapshot &c)
{
    out << qint32(c.typeCode) << qint32(c.operands.size());
    for (const QString &op : c.operands)
        out << op;
    out << qint32(c.links) << qint32(c.row) << qint32(c.column);
}

// The length limit is tested after the read, so a text that is too long fails just like a broken
// stream.
bool readText(QDataStream &in, QString &text)
{
    in >> text;
    return in.status() == QDataStream::Ok && text.size() <= kMaxTextLength;
}

// On false, c may be half filled; decode drops it and reports the content as damaged.
bool readCell(QDataStream &in, ladderCellSnapshot &c)
{
    qint32 type = 0, count = 0;
    in >> type >> count;
    // Type -1 is let through because it marks a cell without an element. The operand count is
    // bounded before the loop relies on it.
    if (in.status() != QDataStream::Ok || type < -1 || count < 0 || count > kMaxOperands)
        return false;
    c.typeCode = type;
    c.operands.clear();
    for (int i = 0; i < count; ++i) {
        QString op;
        if (!readText(in, op))
            return false;
        c.operands << op;
    }
    qint32 links = 0, row = 0, column = 0;
    in >> links >> row >> column;
    // Links are two bits, hence 0 to 3. Column 0 is refused: cells lie in columns 1 to 31.
    if (in.status() != QDataStream::Ok || links < 0 || links > 3 || row < 0 || row > 1000000 ||
        column < 1 || column > 31)
        return false;
    c.links = links;
    c.row = row;
    c.column = column;
    return true;
}

} // namespace

QString mimeType()
{
    return QStringLiteral("application/tolvex_ld");
}

QByteArray encodeCells(const QList<ladderCellSnapshot> &cells)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << QString::fromLatin1(kCellsTag) << qint32(cells.size());
    for (const ladderCellSnapshot &c : cells)
        writeCell(out, c);
    return bytes;
}

QByteArray encodeNetworks(const QList<ladderNetworkSnapshot> &networks, const Mnemonics &mnemonics)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << QString::fromLatin1(kNetworksTag) << qint32(networks.size());
    for (const ladderNetworkSnapshot &n : networks) {
        out << qint32(n.rowCount) << qint32(n.headerRow) << qint32(n.cells.size());
        for (const ladderCellSnapshot &c : n.cells)
            writeCell(out, c);
        out << n.note;
    }
    // The table of names is optional and has no marker of its own: decode takes bytes left after
    // the last network as the sign that it follows.
    if (!mnemonics.isEmpty()) {
        out << qint32(mnemonics.size());
        for (auto it = mnemonics.cbegin(); it != mnemonics.cend(); ++it)
            out << qint32(it.key()) << it.value();
    }
    return bytes;
}

// Gives back which of the two lists was filled, or Damaged with neither touched. mnemonics may be
// null when the caller does not need the names.
Content decode(const QByteArray &bytes, QList<ladderCellSnapshot> &cells,
               QList<ladderNetworkSnapshot> &networks, Mnemonics *mnemonics)
{
    QDataStream in(bytes);
    QString tag;
    if (!readText(in, tag))
        return Content::Damaged;
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0)
        return Content::Damaged;
    if (tag == QLatin1String(kNetworksTag)) {
        if (count > kMaxNetworks)
            return Content::Damaged;
        QList<ladderNetworkSnapshot> read;
        for (int k = 0; k < count; ++k) {
            ladderNetworkSnapshot n;
            qint32 rows = 0, header = 0, cellCount = 0;
            in >> rows >> header >> cellCount;
            // One header and whole lines; cells only on the top rows of its lines.
            if (in.status() != QDataStream::Ok || rows < 1 || rows > kMaxNetworkRows ||
                rows % 2 == 0 || header < 0 || header > 1000000 || cellCount < 0 ||
                cellCount > 31 * (rows / 2))
                return Content::Damaged;
            n.rowCount = rows;
            n.headerRow = header;
            for (int i = 0; i < cellCount; ++i) {
                ladderCellSnapshot c;
                if (!readCell(in, c))
                    return Content::Damaged;
                // Example: header 10 and 5 rows allow offsets 0 and 2, so rows 11 and 13. Row 12
                // is the lower row of a line and row 15 is past the network; both count as damage.
                const int offset = c.row - header - 1;
                if (offset < 0 || offset >= rows - 1 || offset % 2 != 0)
                    return Content::Damaged;
                n.cells << c;
            }
            if (!readText(in, n.note))
                return Content::Damaged;
            read << n;
        }
        Mnemonics names;
        if (!in.atEnd()) {
            qint32 nameCount = 0;
            in >> nameCount;
            if (in.status() != QDataStream::Ok || nameCount < 0 || nameCount > kMaxMnemonics)
                return Content::Damaged;
            for (int i = 0; i < nameCount; ++i) {
                qint32 type = 0;
                QString name;
                in >> type;
                if (in.status() != QDataStream::Ok || !readText(in, name))
                    return Content::Damaged;
                names.insert(type, name);
            }
        }
        // Bytes left over mean the counts and the content disagree, so nothing is handed out.
        if (!in.atEnd())
            return Content::Damaged;
        networks = read;
        if (mnemonics)
            *mnemonics = names;
        return Content::Networks;
    }
    if (count > kMaxCells)
        return Content::Damaged;
    QList<ladderCellSnapshot> read;
    for (int i = 0; i < count; ++i) {
        ladderCellSnapshot c;
        if (!readCell(in, c))
            return Content::Damaged;
        read << c;
    }
    if (!in.atEnd())
        return Content::Damaged;
    cells = read;
    return Content::Cells;
}

} // namespace ladderClipboard
