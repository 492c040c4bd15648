// The conversion drivers of the ladder grid and the code areas.
#include "networkconversion.h"

#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "waitprogress.h"

#include <QObject>
#include <deque>

// The answer depends on the type code t, the zero-based operand position p and, for the first two
// ranges, on whether the operand is the last one. With t 240 and two operands, position 0 gives 1
// and position 1 gives 3; with t 1016, position 0 gives 3 and position 1 gives 1. A type in none
// of the ranges counts 1.
int crossRefDeviceCount(int t, int p, bool last)
{
    if (t >= 236 && t <= 247)
        return last ? 3 : 1;
    if (t >= 312 && t <= 315)
        return last ? 2 : 1;
    if (t == 1000 || t == 1001)
        return p >= 3 ? 3 : 1;
    if (t >= 1002 && t <= 1007)
        return 3;
    if (t >= 1008 && t <= 1011)
        return 7;
    if (t == 1012 || t == 1013)
        return p == 1 ? 2 : 1;
    if (t >= 1014 && t <= 1017)
        return p == 0 ? 3 : 1;
    if (t >= 1018 && t <= 1021)
        return p == 1 ? 3 : 1;
    return 1;
}

namespace {

// The static inside the function is built at the first call, so a sink may be set during static
// initialisation elsewhere. The reference lets the setter replace the one instance that the
// readers below test.
CrossRefSink &crossRefSink()
{
    static CrossRefSink sink;
    return sink;
}

} // namespace

// An empty sink switches the feed off: crossReferenceWanted() then answers false and
// feedCrossReference() does nothing.
void setCrossRefSink(CrossRefSink sink)
{
    crossRefSink() = std::move(sink);
}

namespace {

std::function<bool()> &crossRefWanted()
{
    static std::function<bool()> wanted;
    return wanted;
}

} // namespace

void setCrossRefWanted(std::function<bool()> wanted)
{
    crossRefWanted() = std::move(wanted);
}

// Without a sink the answer is no and the predicate is not even called; with a sink but no
// predicate it is yes.
bool crossReferenceWanted()
{
    return crossRefSink() && (!crossRefWanted() || crossRefWanted()());
}

// Tests only for a sink, not the predicate: a caller that wants to save the work of collecting
// asks crossReferenceWanted() first.
void feedCrossReference(const QString &block, const QList<CrossRefEntry> &uses, bool networkBased,
                        int network)
{
    if (crossRefSink())
        crossRefSink()(block, uses, networkBased, network);
}

namespace {

// The definition must not be null. index is the zero-based operand position and count the number
// of operands, so index == count - 1 marks the last one for crossRefDeviceCount(). Row and column
// are taken as given: a cell position for grid uses, a one-based line number and -1 for list uses.
CrossRefEntry makeUse(const instructionDefinition *d, const QString &operand,
                      const QString &instruction, int index, int count, int row, int column)
{
    CrossRefEntry use;
    use.operand = operand;
    use.instruction = instruction;
    use.typeCode = d->typeCode();
    use.row = row;
    use.column = column;
    use.operandKind = d->operandKind(index);
    use.deviceCount = crossRefDeviceCount(d->typeCode(), index, index == count - 1);
    return use;
}

// Tells a converter whether the lines before its block ended in a line beginning with STL.
// convertBlock() asks before it appends the block's own note line, which would otherwise hide that
// last line.
bool lastLineIsStl(const QStringList &lines)
{
    return !lines.isEmpty() && lines.last().startsWith(QLatin1String("STL"));
}

// The entries of one block live in its pool, freed together with it.
using entryPool = std::deque<cellEntry>;

template <class Cell>
cellEntry *entryFor(const Cell *cell, entryPool &pool)
{
    if (!cell || (!cell->element() && !cell->links()))
        return nullptr;
    // emplace_back on a deque leaves references to earlier entries valid. The matrix keeps plain
    // pointers into the pool, which a growing vector would leave dangling.
    cellEntry &e = pool.emplace_back();
    e.element = cell->element();
    // Bit 2 of the links means linked down and bit 1 linked up, so a value of 3 sets both.
    e.linkDown = (cell->links() & 2) != 0;
    e.linkUp = (cell->links() & 1) != 0;
    return &e;
}

} // namespace

// ---- ladder grid ----

ladderNetwork::ladderNetwork(QList<ladderBlock *> *blocks)
    : m_blocks(blocks)
{}

// Call this before a new conversion that follows a failed one: networksToList() clears the result
// lines but not the errors, and takeLines() fails as long as an error is held.
void ladderNetwork::initLists()
{
    m_resultLines.clear();
    m_errorLines.clear();
    m_lineUses.clear();
    m_cellUses.clear();
}

namespace {

// A block of header rows only: a network without lines.
bool headersOnly(const QList<ladderRow *> &block)
{
    for (const ladderRow *row : block)
        if (row->kind() != ladderRow::Header)
            return false;
    // An empty block does not count, so a true answer also guarantees that block.last() exists.
    return !block.isEmpty();
}

} // namespace

// Gathers rows into blocks and converts each block as soon as it is complete. A ladder line takes
// two rows, and a line whose upper row has a cell linked down pulls the next line into the same
// block. A header at 0, a linked line at 1 and 2 and an unlinked line at 3 and 4 become one block
// with first 0. The first block that fails ends the run with false.
bool ladderNetwork::networksToList(const QList<ladderRow *> &rows, bool mode)
{
    m_mode = mode;
    m_resultLines.clear();
    QList<ladderRow *> block;
    int first = 0;
    for (int i = 0; i < rows.size();) {
        tv::GuiWorkProgress::keepResponsive(); // a large export shows its progress
        if (block.isEmpty())
            first = i;
        ladderRow *row = rows.at(i);
        if (row->kind() == ladderRow::Header) {
            // A network without lines keeps its note line: it is not merged into the
            // next network, whose note would replace it. One without a note (the empty
            // networks the view keeps for typing) carries nothing.
            if (headersOnly(block)) {
                const bool ok = block.last()->note().isEmpty() || convertBlock(first, block);
                block.clear();
                if (!ok)
                    return false;
                first = i;
            }
            block << row;
            ++i;
            continue;
        }
        block << row;
        // The lower row goes along with its upper row; the test covers a list that ends after an
        // upper row.
        if (i + 1 < rows.size())
            block << rows.at(i + 1);
        bool linked = false;
        // Steps from cell to cell by width, so columns covered by a wide cell are not looked at:
        // width 3 at column 2 leads to column 5. The minimum of 1 keeps a width of 0 from looping
        // forever.
        for (int c = 1; c < ladderRow::kColumns;) {
            const ladderCell *cell = row->cell(c);
            if (cell->links() & 2) {
                linked = true;
                break;
            }
            c += qMax(1, cell->width());
        }
        i += 2;
        if (linked)
            continue;
        const bool ok = convertBlock(first, block);
        block.clear();
        if (!ok)
            return false;
    }
    // What is left (a network without lines at the end, or a last line linked down) is
    // converted too rather than dropped without a word.
    if (block.isEmpty() || (headersOnly(block) && block.last()->note().isEmpty()))
        return true;
    return convertBlock(first, block);
}

// Builds one matrix row per ladder line from its upper row, lets ladderToList convert the matrix
// and appends the lines. first is the index of the block's first row in the whole list, from which
// the reported positions are counted. On failure only messages are added, not even the note line.
bool ladderNetwork::convertBlock(int first, const QList<ladderRow *> &block)
{
    insModule *ins = insModule::instance();
    QString note;
    bool header = false;
    int firstRow = first;
    cellMatrix matrix;
    entryPool pool;
    QList<instructionBaseClass *> madeLines;
    bool any = false;
    for (int b = 0; b < block.size(); ++b) {
        const ladderRow *row = block.at(b);
        const int rowIndex = first + b;
        if (row->kind() == ladderRow::Header) {
            // A header without a note still gets a "//" line, because that line separates the
            // networks in the list. listToNetworks() turns the same translated text back into an
            // empty note.
            note = row->note().isEmpty() ? QObject::tr("Network Note") : row->note();
            header = true;
            // The converter gets the row after the header: a block at 5 with one header starts at
            // 6.
            ++firstRow;
            continue;
        }
        QList<cellEntry *> entries;
        entries.reserve(ladderRow::kColumns);
        for (int c = 1; c < ladderRow::kColumns;) {
            const ladderCell *cell = row->cell(c);
            cellEntry *e = entryFor(cell, pool);
            // Blank cells are added as null pointers, so that the entries after them keep their
            // place in the row.
            entries << e;
            c += qMax(1, cell->width());
            if (!e)
                continue;
            any = true;
            const instructionBaseClass *element = cell->element();
            if (!element)
                continue;
            // c has already moved past the cell, so its width is taken off again: a cell of width
            // 2 at column 3 has moved c to 5 and is reported at 3.
            if (m_collectLineUses)
                addElementUses(rowIndex, c - qMax(1, cell->width()), element);
            const instructionDefinition *d = element->definition();
            const int w = d->width();
            if (d->allowsFollowing() && w > 1) {
                // a wide contact reads as the contact followed by lines
                for (int k = 1; k < w; ++k) {
                    // A contact of width 3 gets two extra elements of type 0, giving three
                    // entries. They belong to this method, not to the grid, and are collected in
                    // madeLines to be deleted below.
                    instructionBaseClass *l = ins->createElementByType(0, QStringList());
                    madeLines << l;
                    cellEntry &le = pool.emplace_back();
                    le.element = l;
                    entries << &le;
                }
            }
        }
        matrix << entries;
        ++b; // the line's lower row
    }
    // Nothing to convert is a success: a header alone leaves its note line, and blank rows leave
    // nothing.
    if (!any) {
        if (header)
            m_resultLines << QStringLiteral("//") + note;
        return true;
    }
    // The matrix is read during construction. The made lines are deleted right after it, so no
    // later call on the converter may reach for the elements again.
    ladderToList converter(firstRow, matrix, lastLineIsStl(m_resultLines));
    for (instructionBaseClass *l : qAsConst(madeLines))
        ins->deleteElement(l);
    QStringList messages;
    if (!converter.takeMessages(messages)) {
        m_errorLines << messages;
        return false;
    }
    if (header)
        m_resultLines << QStringLiteral("//") + note;
    // Marks where this block's lines begin, so that lines of earlier blocks are not gone through
    // again for sharing.
    const int from = m_resultLines.size();
    converter.emitLines(m_resultLines, !m_mode);
    shareLines(from);
    return true;
}

void ladderNetwork::shareLines(int first)
{
    for (int i = first; i < m_resultLines.size(); ++i)
        m_lineTexts.share(m_resultLines[i]);
}

// Hands the lines over and keeps none, so a second call adds nothing. If errors are held, they go
// to out instead and the result lines stay where they are.
bool ladderNetwork::takeLines(QStringList &out)
{
    if (!m_errorLines.isEmpty()) {
        out << m_errorLines;
        return false;
    }
    if (m_collectLineUses)
        for (int i = 0; i < m_resultLines.size(); ++i)
            addLineUses(i, m_resultLines.at(i));
    // An empty target takes the list by swap, which spares a copy of a large program.
    if (out.isEmpty())
        out.swap(m_resultLines);
    else
        out << m_resultLines;
    m_resultLines.clear();
    m_lineTexts.clear();
    return true;
}

void ladderNetwork::addElementUses(int row, int column, const instructionBaseClass *element)
{
    if (!element || !element->definition() || element->definition()->operandCount() == 0)
        return;
    const instructionDefinition *d = element->definition();
    QStringList ops;
    element->getOperands(ops);
    for (int k = 0; k < ops.size(); ++k)
        m_cellUses << makeUse(d, ops.at(k), d->symbolText(), k, ops.size(), row, column);
}

// Reads the uses from the text of a line, with no element at hand. If "MOV K5 D10" at i = 4 names
// a known instruction, it gives K5 as position 0 and D10 as position 1 of 2, both with row 5 and
// column -1. Lines without operands or with an unknown first word are skipped.
void ladderNetwork::addLineUses(int i, const QString &line)
{
    QString text = line;
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    const QStringList tokens = text.simplified().split(QLatin1Char(' '));
    if (tokens.size() < 2)
        return;
    const insModule *ins = insModule::instance();
    const instructionDefinition *d = ins ? ins->definitionByName(tokens.first()) : nullptr;
    if (!d)
        return;
    const int count = tokens.size() - 1;
    for (int k = 1; k < tokens.size(); ++k)
        if (!tokens.at(k).isEmpty())
            m_lineUses << makeUse(d, tokens.at(k), tokens.first(), k - 1, count, i + 1, -1);
}

// Collects the uses straight from the cells, without converting anything. Unlike the conversion it
// visits every column, column 0 included.
void ladderNetwork::collectCells(const QList<ladderRow *> &rows)
{
    // The cross-reference takes a whole program at once, an import's millions of cells too.
    for (int r = 0; r < rows.size(); ++r) {
        tv::GuiWorkProgress::keepResponsive();
        const ladderRow *row = rows.at(r);
        if (row->kind() != ladderRow::Grid)
            continue;
        for (int c = 0; c < ladderRow::kColumns; ++c)
            if (const ladderCell *cell = row->cell(c))
                addElementUses(r, c, cell->element());
    }
}

// The block belongs to m_blocks from here on and is deleted by clearNetworks().
void ladderNetwork::appendEmptyBlock(int number, const QString &note)
{
    ladderBlock *b = new ladderBlock;
    b->networkNumber = number;
    b->note = note;
    m_blocks->append(b);
}

// Converts the lines from first up to before end and appends the blocks under one number and note.
// step goes in as the starting step and comes out as the one for the next network. A failure also
// removes the networks converted before this one, so no partial program is left.
bool ladderNetwork::convertPending(const QStringList &lines, int first, int end, int number,
                                   const QString &note, int &step, QStringList &errors)
{
    // Cancel stops the conversion of a large import: the networks go, the caller sees
    // false without an error. The network's lines are read where they are: a copy of a
    // network of many rungs would be millions of entries.
    listToLadder converter(lines, first, end, step, true);
    const auto fail = [this, &converter] {
        converter.freeBlocks();
        clearNetworks();
        return false;
    };
    if (!converter.takeErrors(errors))
        return fail();
    std::vector<ladderBlock *> *result = converter.result();
    // The errors are asked for again after result(), so that one raised while fetching the blocks
    // stops the conversion too.
    if (!converter.takeErrors(errors) || !result)
        return fail(); // the conversion produced no block at all
    // The network's rows are done: a large program is never held in full rows.
    for (ladderBlock *b : *result) {
        if (!tv::GuiWorkProgress::stepRunning())
            return fail();
        for (ladderRow *row : qAsConst(b->rows))
            row->share();
    }
    // Ownership moves only after the last point where the conversion can fail. Until then the
    // converter holds all of these blocks, so fail() can free them there without deleting one
    // twice.
    for (ladderBlock *b : *result) {
        b->networkNumber = number;
        b->note = note;
        m_blocks->append(b);
    }
    // The converter must let go of the blocks that m_blocks now owns.
    result->clear();
    step = converter.nextStep();
    return true;
}

bool ladderNetwork::listToNetworks(const QStringList &lines, QStringList &errors, int *startStep)
{
    return listToNetworks(lines, 0, lines.size(), errors, startStep);
}

bool ladderNetwork::listToNetworks(const QStringList &lines, int first, int end,
                                   QStringList &errors, int *startStep)
{
    if (!m_blocks)
        return false;
    // Only the pointers are dropped here. Blocks still owned through the list have to be freed
    // before, as clearNetworks() does.
    m_blocks->clear();
    // The lines of the network being read: from pendingFirst up to before pendingEnd.
    int pendingFirst = 0, pendingEnd = 0;
    QString note;
    int number = 0;
    int local = startStep ? *startStep : 0;
    // With startStep the caller's own variable is advanced, so a following call can go on
    // counting; without it the count starts at 0 and ends with this call.
    int &step = startStep ? *startStep : local;
    first = qBound(0, first, lines.size());
    // The end is held between first and the list size: first 5 and end 3 give an empty range,
    // which succeeds without adding a block.
    end = qBound(first, end, lines.size());
    for (int i = first; i < end; ++i) {
        tv::GuiWorkProgress::keepResponsive(); // a large import shows its progress
        const QString &line = lines.at(i);
        // Lines are counted from the start of the range, not of the whole list.
        if (m_collectLineUses)
            addLineUses(i - first, line);
        const bool lastLine = i == end - 1;
        if (!line.startsWith(QLatin1String("//"))) {
            // Equal bounds mean that no network is being read, so this line starts one.
            if (pendingEnd == pendingFirst)
                pendingFirst = pendingEnd = i;
            ++pendingEnd;
            // Lines before any note line belong to network 1.
            if (number == 0)
                number = 1;
            if (line == QLatin1String("END") || lastLine) {
                const int from = pendingFirst;
                // The range is marked empty before the conversion; its start lives on in from.
                pendingFirst = pendingEnd;
                if (!convertPending(lines, from, pendingEnd, number, note, step, errors))
                    return false;
            }
            continue;
        }
        // The network before this note had no lines; it becomes an empty block so that its number
        // and note are kept.
        if (pendingEnd == pendingFirst) {
            appendEmptyBlock(number, note);
        } else {
            const int from = pendingFirst;
            pendingFirst = pendingEnd;
            if (!convertPending(lines, from, pendingEnd, number, note, step, errors))
                return false;
        }
        ++number;
        // Cuts off the slashes and evens out the spaces: "//  Motor   on " becomes "Motor on".
        note = line.mid(2).simplified();
        if (note == QObject::tr("Network Note"))
            note.clear();
        // No further line will close a network whose note ends the range, so it is added here.
        if (lastLine)
            appendEmptyBlock(number, note);
    }
    return true;
}

void ladderNetwork::clearNetworks()
{
    if (!m_blocks)
        return;
    for (ladderBlock *b : qAsConst(*m_blocks)) {
        DeleteBlock(b);
        tv::GuiWorkProgress::keepResponsive();
    }
    m_blocks->clear();
}

// ---- code areas ----

codeAreaGrid::codeAreaGrid(QList<codeAreaCells *> *rows)
    : m_rows(rows)
{}

void codeAreaGrid::initLists()
{
    m_resultLines.clear();
    m_errorLines.clear();
}

// Unlike the ladder grid, each row is a line of its own and there are no headers. Rows linked down
// collect in the block, and the next row without a down link closes it. That row joins the block
// only if one of its cells has an element or a link; blank rows outside a block are passed over.
bool codeAreaGrid::networkToList(const QList<codeAreaCells *> &rows)
{
    m_resultLines.clear();
    QList<codeAreaCells *> block;
    int first = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const codeAreaCells &row = *rows.at(i);
        bool down = false;
        bool used = false;
        for (const codeAreaCell *cell : row) {
            down = down || (cell->links() & 2);
            used = used || cell->element() || cell->links();
        }
        if (down) {
            if (block.isEmpty())
                first = i;
            block << rows.at(i);
            continue;
        }
        if (used) {
            if (block.isEmpty())
                first = i;
            block << rows.at(i);
        }
        if (block.isEmpty())
            continue;
        const bool ok = convertBlock(first, block);
        block.clear();
        if (!ok)
            return false;
    }
    return true;
}

// Takes every column from 0 on, without regard to widths, so each matrix row has exactly kColumns
// entries, null ones included. A block without any entry succeeds and adds no lines.
bool codeAreaGrid::convertBlock(int first, const QList<codeAreaCells *> &block)
{
    cellMatrix matrix;
    entryPool pool;
    bool any = false;
    for (const codeAreaCells *row : block) {
        QList<cellEntry *> entries;
        entries.reserve(codeAreaRow::kColumns);
        for (int c = 0; c < codeAreaRow::kColumns; ++c) {
            cellEntry *e = entryFor(codeAreaRow::cellAt(*row, c), pool);
            any = any || e;
            entries << e;
        }
        matrix << entries;
    }
    if (!any)
        return true;
    codeAreaToList converter(first, matrix, lastLineIsStl(m_resultLines));
    QStringList messages;
    if (!converter.takeMessages(messages)) {
        m_errorLines << messages;
        return false;
    }
    converter.emitLines(m_resultLines);
    return true;
}

// Copies the lines and keeps them, unlike the ladder version: a second call delivers them again.
bool codeAreaGrid::takeLines(QStringList &out)
{
    if (!m_errorLines.isEmpty()) {
        out << m_errorLines;
        return false;
    }
    out << m_resultLines;
    return true;
}

// Replaces the rows of the grid by the converted ones. The old rows are touched only after the
// conversion has succeeded, so a failure leaves the grid as it was.
bool codeAreaGrid::listToNetwork(const QStringList &lines, QStringList &errors)
{
    listToCodeArea converter(lines, false);
    if (!converter.takeErrors(errors)) {
        converter.freeBlocks();
        return false;
    }
    std::vector<codeAreaBlock *> *blocks = converter.result();
    if (!blocks || !m_rows) {
        converter.freeBlocks();
        return false;
    }
    bool anyRows = false;
    for (const codeAreaBlock *b : *blocks)
        anyRows = anyRows || !b->rows.isEmpty();
    if (anyRows) {
        for (codeAreaCells *row : qAsConst(*m_rows))
            codeAreaGridKind::deleteRow(row);
        m_rows->clear();
        for (codeAreaBlock *b : *blocks) {
            *m_rows << b->rows;
            // The rows now belong to m_rows. The blocks give up their pointers before the
            // containers are deleted, so each row keeps a single owner.
            b->rows.clear();
        }
        converter.deleteBlockContainers();
        return true;
    }
    // A list that yields no rows does not empty the grid: of five rows the last three are deleted,
    // and the first is reset.
    while (m_rows->size() > 2)
        codeAreaGridKind::deleteRow(m_rows->takeLast());
    if (!m_rows->isEmpty())
        codeAreaRow::resetCells(*m_rows->first());
    converter.deleteBlockContainers();
    return true;
}
