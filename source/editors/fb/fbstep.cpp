// Program-step positions of a function-block body: its length in bytes for the
// controller's fault position, and the cursor placed at the element of an offset.
#include "fbcontentframe.h"

#include "fbcodearea.h"
#include "fblistitem.h"
#include "fbparamatertable.h"
#include "fbtextmode.h"

#include "codeareamodel.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"

#include <QDataStream>
#include <QTextBlock>

#include <algorithm>

namespace {

// Each declaration of the variable table takes 12 bytes ahead of the networks.
int declarationBytes(const fbParamaterTable *table)
{
    // Without a table nothing stands ahead of the first network's separator, so positions start at
    // 0.
    if (!table)
        return 0;
    QStringList lines;
    table->createVarLines(lines);
    // Each line the table produces counts as one declaration: three lines put the first separator
    // at byte 36.
    return 12 * int(lines.size());
}

// The separator the compile writes ahead of each network takes its instruction's size
// in the program too.
int separatorBytes()
{
    // The size is 0 while no definition of the instruction is found, and the separators then drop
    // out of every sum here.
    return fbtext::lineByteSize(QStringLiteral("NET_DIV"));
}

} // namespace

// Adds the declarations, then a separator and the elements of each network. The loop runs to the
// last network even after the marker turns up, because the length needs all of them;
// gotoByteOffset walks the same layout.
int fbContentFrame::bodyByteLength(const QString &marker, bool &found) const
{
    found = false;
    int total = declarationBytes(m_paramTable);
    for (const auto &n : m_body.networks) {
        total += separatorBytes() + fbtext::byteSize(*n, m_body.codeMode);
        // The old value comes first, so no network is searched once the marker has been found.
        found = found || fbtext::holdsMnemonic(*n, m_body.codeMode, marker);
    }
    // The end instruction the compile appends when the body has none.
    if (!found && marker != QLatin1String("FEND"))
        total += 4;
    return total;
}

// Takes the layout of bodyByteLength apart from the front. With 24 bytes of declarations, a 2-byte
// separator and a first network of 10 bytes, offset 30 leaves 6, then 4, which lies in the first
// network.
bool fbContentFrame::gotoByteOffset(int offset)
{
    int left = offset - declarationBytes(m_paramTable);
    // An offset among the declarations belongs to no network element.
    if (left < 0)
        return false;
    for (int i = 0; i < int(m_body.networks.size()); ++i) {
        const fbbody::Network &n = *m_body.networks.at(i);
        // An offset on the separator goes to the network's first element.
        left = std::max(0, left - separatorBytes());
        const int size = fbtext::byteSize(n, m_body.codeMode);
        // A network that counts no bytes cannot hold the offset: 0 left is not below its size 0,
        // so the search moves on to the next network.
        if (left >= size) {
            left -= size;
            continue;
        }
        int row = 0, column = 0;
        // Fails when no element covers the offset, as in a gap between the step addresses of a
        // ladder network.
        if (!fbtext::positionOfOffset(n, m_body.codeMode, left, row, column))
            return false;
        // The network goes in as its index plus one here, while ensureItem below takes the index
        // itself.
        setCurrentFocusPos(i + 1, row, column);
        if (m_body.codeMode != 0) {
            fbListItem *it = ensureItem(i);
            if (!it)
                return false;
            fbCodeArea *area = it->codeArea();
            const QTextBlock block = area->document()->findBlockByNumber(row);
            QTextCursor c(block);
            // The block length counts the line's end mark as well, so one less selects just the
            // text: a line of 5 characters has length 6 and is selected from 0 to 5.
            c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
            area->setTextCursor(c);
            area->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    // The offset lies past the last network's bytes.
    return false;
}

void fbContentFrame::setByteCounting(std::function<int(const QStringList &)> count,
                                     const QString &end, const QStringList &leading,
                                     std::function<QStringList(bool)> trailing)
{
    m_countLines = std::move(count);
    m_endInstruction = end;
    m_leadingLines = leading;
    m_trailingLines = std::move(trailing);
    // The kept counts were made with the former function, so they are dropped; the next call of
    // programBytes or bytesBefore counts again.
    m_networkBytes.clear();
    m_bytesStale = true;
}

int fbContentFrame::countLines(const QStringList &lines) const
{
    // What the lines add to a program: an empty one is counted once, for the whole body.
    const int bytes = m_countLines ? m_countLines(lines) : -1;
    // A count of 40 for the lines with 12 for an empty program gives 28. The result -1 means there
    // is no counting function or it failed, and callers then use the sizes from the definitions or
    // 0.
    return bytes < 0 ? -1 : bytes - m_emptyProgramBytes;
}

// Serialises what a network's count is compared by: the code mode, title and note through the
// separator line, and the text or the grid rows. A kept count is reused only while this key is
// equal.
QByteArray fbContentFrame::networkKey(int index) const
{
    const fbbody::Network &n = *m_body.networks.at(size_t(index));
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << m_body.codeMode << fbtext::separatorLine(n);
    if (m_body.codeMode != 0)
        out << n.text;
    else if (n.grid)
        for (const codeAreaCells *row : n.grid->rows())
            codeAreaRow::write(*row, out);
    return key;
}

// Counts a network element by element into three parallel lists: the same index in rows, columns
// and bytes describes one element, and bytesBefore reads them that way. The total may differ from
// their sum, since a ladder body is also counted as a whole.
fbContentFrame::NetworkBytes fbContentFrame::countNetwork(int index) const
{
    const fbbody::Network &n = *m_body.networks.at(size_t(index));
    NetworkBytes counted;
    counted.key = networkKey(index);
    const QString separator = fbtext::separatorLine(n);
    counted.separator = countLines({separator});
    if (counted.separator < 0)
        counted.separator = separatorBytes();
    const auto lineBytes = [this](const QString &line, int fallback) {
        const int bytes = countLines({fbtext::resolveOperands(line, m_paramTable)});
        return bytes < 0 ? fallback : bytes;
    };
    int body = 0;
    if (m_body.codeMode != 0) {
        const QStringList lines = n.text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            QString line = lines.at(i);
            // Taken before the check below rewrites the line. Empty, comment and unknown lines
            // give 0 and are left out, while the others keep their line number in the text.
            const int plain = fbtext::lineByteSize(line);
            if (plain <= 0)
                continue;
            // The check turns the line into its program form in place, and that form is what gets
            // counted; a line that fails keeps its plain size.
            const int bytes =
                fbtext::checkInstructionLine(line, m_paramTable) ? lineBytes(line, plain) : plain;
            counted.rows << i;
            counted.columns << 0;
            counted.bytes << bytes;
            body += bytes;
        }
    } else if (n.grid) {
        const CodeAreaModel &grid = *n.grid;
        for (int r = 0; r < grid.rowCount(); ++r)
            for (int c = 0; c < CodeAreaModel::kColumns; ++c) {
                const codeAreaCell *cell = grid.cellAt(r, c);
                const instructionBaseClass *e = cell ? cell->element() : nullptr;
                if (!e || e->typeCode() <= 0 || !e->definition())
                    continue;
                const QString line = (QStringList{e->definition()->mnemonic()} + e->operands())
                                         .join(QLatin1Char(' '));
                const int bytes = lineBytes(line, fbtext::elementByteSize(e));
                counted.rows << r;
                counted.columns << c;
                counted.bytes << bytes;
                body += bytes;
            }
        // The network as the compile sends it: its elements as the converter turns
        // them into lines, with the block instructions between them.
        QString error;
        QStringList lines, found;
        // Only result 2, a grid that holds instructions, is converted. On any other result, or
        // when the conversion or the count fails, the sum of the single elements stands.
        if (fbtext::checkNetwork(grid, error) == 2 && fbtext::gridToLines(grid, lines, found)) {
            for (QString &line : lines)
                line = fbtext::resolveOperands(line.replace(QLatin1Char('\t'), QLatin1Char(' ')),
                                               m_paramTable);
            const int bytes = countLines(lines);
            if (bytes >= 0)
                body = bytes;
        }
    }
    counted.total = counted.separator + body;
    counted.holdsEnd =
        !m_endInstruction.isEmpty() && fbtext::holdsMnemonic(n, m_body.codeMode, m_endInstruction);
    return counted;
}

// Brings the counts up to date at the least cost: with nothing stale only the current network's
// key is compared, otherwise each network is looked up by its pointer and recounted when its key
// differs. Moving a network therefore keeps its count.
void fbContentFrame::updateByteCounts()
{
    const int networks = int(m_body.networks.size());
    if (m_networkBytes.size() != networks)
        m_bytesStale = true;
    if (!m_bytesStale) {
        // Only the network under the cursor can have changed without the undo stack.
        if (m_currentNetwork < 0 || m_currentNetwork >= networks)
            return;
        const fbbody::Network *n = m_body.networks.at(size_t(m_currentNetwork)).get();
        const auto it = m_networkBytes.constFind(n);
        if (it != m_networkBytes.constEnd() && it->key == networkKey(m_currentNetwork))
            return;
    }
    m_bytesStale = false;
    const int empty = std::max(0, m_countLines ? m_countLines({}) : 0);
    // Each kept count had the former empty size subtracted, so a new one makes them all invalid.
    if (empty != m_emptyProgramBytes)
        m_networkBytes.clear();
    // Has to be set before the loop, because countLines subtracts it.
    m_emptyProgramBytes = empty;
    QHash<const fbbody::Network *, NetworkBytes> kept;
    int total = 0;
    bool holdsEnd = false;
    for (int i = 0; i < networks; ++i) {
        const fbbody::Network *n = m_body.networks.at(size_t(i)).get();
        auto it = m_networkBytes.find(n);
        // The old entry may be moved from, since the whole table is replaced after the loop;
        // entries of removed networks vanish with it.
        NetworkBytes counted = it != m_networkBytes.end() && it->key == networkKey(i)
                                   ? std::move(*it)
                                   : countNetwork(i);
        total += counted.total;
        holdsEnd = holdsEnd || counted.holdsEnd;
        kept.insert(n, std::move(counted));
    }
    m_networkBytes = std::move(kept);
    QStringList declarations;
    if (m_paramTable)
        m_paramTable->createVarLines(declarations);
    int leading = countLines(m_leadingLines + declarations);
    if (leading < 0)
        leading = declarationBytes(m_paramTable);
    // Comes after the loop because the trailing lines depend on whether some network holds the end
    // instruction; a failed count adds 0.
    const int trailing = m_trailingLines ? std::max(0, countLines(m_trailingLines(holdsEnd))) : 0;
    m_leadingBytes = leading;
    // Every part had the empty program subtracted, so it is added back once: 4 empty, 24 leading,
    // 100 for the networks and 2 trailing make 130.
    m_programBytes = m_emptyProgramBytes + leading + total + trailing;
}

int fbContentFrame::programBytes()
{
    updateByteCounts();
    return m_programBytes;
}

// Counts up to and including the element under the cursor: the leading part, the networks ahead,
// the current separator and then its elements in reading order.
int fbContentFrame::bytesBefore()
{
    updateByteCounts();
    if (m_currentNetwork < 0 || m_currentNetwork >= int(m_body.networks.size()))
        return 0;
    int before = m_leadingBytes;
    for (int i = 0; i < m_currentNetwork; ++i)
        before += m_networkBytes.value(m_body.networks.at(size_t(i)).get()).total;
    const auto found = m_networkBytes.constFind(m_body.networks.at(size_t(m_currentNetwork)).get());
    if (found == m_networkBytes.constEnd())
        return before;
    const NetworkBytes &counted = *found;
    before += counted.separator;
    if (m_currentRow < 0 || m_currentColumn < 0)
        return before;
    const bool text = m_body.codeMode != 0;
    for (int k = 0; k < counted.bytes.size(); ++k) {
        const int row = counted.rows.at(k);
        // In text mode the row alone decides. In a ladder with the cursor at row 1, column 2, all
        // of row 0 counts and columns 0 to 2 of row 1.
        if (row < m_currentRow ||
            (row == m_currentRow && (text || counted.columns.at(k) <= m_currentColumn)))
            before += counted.bytes.at(k);
    }
    return before;
}
