// Instruction list to ladder rows, for the ladder grid and for the code areas.
#include "listtoladder.h"

#include "commonfunctions.h"
#include "globalstate.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "waitprogress.h"

#include <QDebug>
#include <QObject>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The prefix takes in the whole LD family, such as LDI and LDP. convertInstruction opens a new
// block for each of them, so a mnemonic that merely began with LD would be treated the same way.
bool isLoad(const QString &m)
{
    return m.startsWith(QLatin1String("LD"));
}

// ANI is named separately because it does not begin with AND. ANB does not match here either, as
// it merges blocks and adds no element.
bool isSeries(const QString &m)
{
    return m.startsWith(QLatin1String("AND")) || m == QLatin1String("ANI") ||
           m == QLatin1String("INV") || m == QLatin1String("MEP") || m == QLatin1String("MEF");
}

// ORB also begins with OR, so convertInstruction has to test for ORB before it asks this function.
bool isParallel(const QString &m)
{
    return m.startsWith(QLatin1String("OR"));
}

// Matched by whole name, so MCR is not caught by MC; convertInstruction gives it a block of its
// own.
bool isOutputGroup(const QString &m)
{
    static const QStringList outputs = {"OUT", "SET", "RST", "PLS", "PLF", "MC", "WDT", "WDTP"};
    return outputs.contains(m);
}

// Labels, loop brackets, returns, step and library instructions: they stand at the rail
// with nothing in front. The step ladder instruction lets elements follow it but opens
// its rung the same way.
bool isRailInstruction(const instructionDefinition *d)
{
    return d->connectsToRail() && !d->allowsPreceding() &&
           (d->isOutputInstruction() || d->mnemonic() == QLatin1String("STL"));
}

QString logicalErrorText()
{
    return QObject::tr("The ins convert failed, Logical error");
}

} // namespace

// Frees the rows through the grid's own function before the block, because each grid kind has its
// own way to dispose of a row. A null block is logged and otherwise ignored.
template <class RowT>
static void deleteBlockRows(basicLadderBlock<RowT> *block, void (*deleteRow)(RowT *))
{
    if (!block) {
        qDebug() << "DeleteBlock Error 1";
        return;
    }
    for (RowT *row : qAsConst(block->rows))
        deleteRow(row);
    delete block;
}

void DeleteBlock(ladderBlock *block)
{
    deleteBlockRows(block, &ladderGridKind::deleteRow);
}

void DeleteBlock(codeAreaBlock *block)
{
    deleteBlockRows(block, &codeAreaGridKind::deleteRow);
}

// ---- the shared converter ----

template <class Grid>
listConverter<Grid>::listConverter(const QStringList &lines, int startStep, bool sfcMode,
                                   bool mayStop)
    : m_lines(lines)
    , m_sfcMode(sfcMode)
    , m_mayStop(mayStop)
    , m_stepNumber(startStep)
{}

// Appends to the caller's list without clearing it. A conversion that was stopped returns false
// even when there is no error text, so the result must be tested and not just the list.
template <class Grid>
bool listConverter<Grid>::takeErrors(QStringList &out) const
{
    out << m_errors;
    return m_errors.isEmpty() && !m_stopped;
}

// Deletes the blocks still on the stack together with their rows. Pointers obtained earlier
// through result() dangle afterwards.
template <class Grid>
void listConverter<Grid>::freeBlocks()
{
    for (Block *b : m_blocks)
        DeleteBlock(b);
    m_blocks.clear();
}

// The caller takes over the block: it must push it back, hand its rows to another block or delete
// it. An empty stack gives null, so the merge methods check the stack size first.
template <class Grid>
typename listConverter<Grid>::Block *listConverter<Grid>::pop()
{
    if (m_blocks.empty())
        return nullptr;
    Block *b = m_blocks.back();
    m_blocks.pop_back();
    return b;
}

// Records the general text for the user and writes the exact place only to the debug log. It does
// not end the conversion by itself; the remaining lines are still read and takeErrors reports the
// failure at the end.
template <class Grid>
void listConverter<Grid>::logicalError(const char *debugText)
{
    m_errors << logicalErrorText();
    qDebug() << debugText;
}

// Width counts columns from firstColumn and only grows here. With firstColumn 1, an element ending
// in column 5 needs a width of 5; a block that is already 7 wide stays 7.
template <class Grid>
void listConverter<Grid>::extendTo(Block *b, int column)
{
    b->width = qMax(b->width, column - Grid::firstColumn + 1);
}

// Type code 0 is the plain horizontal line that putLine creates. Lines fill space, so findAnchor
// looks past them while rightmostElement counts them.
template <class Grid>
bool listConverter<Grid>::isLine(const instructionBaseClass *e)
{
    return e && e->typeCode() == 0;
}

template <class Grid>
bool listConverter<Grid>::isOutput(const instructionBaseClass *e)
{
    return e && e->definition() && e->definition()->isOutputInstruction();
}

// Holds for code areas only. Such an element needs a line in the column before it, which is why
// createInstruction gives it one column more and findAnchor steps one column back.
template <class Grid>
bool listConverter<Grid>::isBox(const instructionBaseClass *e)
{
    return Grid::codeArea && e && e->definition() && e->definition()->displayType() > 2;
}

// Converts the lines from first up to but not including end; a negative end means up to the last
// line, and both limits are clamped to the list. A failing instruction or a stop request leaves
// the method before the closing END, so the stack may then still hold unmerged blocks.
template <class Grid>
void listConverter<Grid>::convertLines(int first, int end)
{
    // Compiled once: a pattern made per line costs more than the conversion itself.
    static const QRegularExpression blankPattern(QStringLiteral("\\s"));
    first = qBound(0, first, m_lines.size());
    end = end < 0 ? m_lines.size() : qBound(first, end, m_lines.size());
    for (int i = first; i < end; ++i) {
        const QString &text = m_lines.at(i);
        // A program of many rungs without network lines converts here in one go.
        if (!m_mayStop) {
            tv::GuiWorkProgress::keepResponsive();
        } else if (!tv::GuiWorkProgress::stepRunning()) {
            m_stopped = true;
            return;
        }
        // The mnemonic ends at the first blank and the rest is the operand text: "OUT Y0" gives
        // OUT and Y0. A line without a blank, or with one in front, is taken whole as the
        // mnemonic.
        const int blank = text.indexOf(blankPattern);
        const QString m = blank >= 1 ? text.left(blank) : text;
        const QString o = blank >= 1 ? text.mid(blank + 1) : QString();
        if (!convertInstruction(m, o))
            return;
        settleFinishedBlocks();
    }
    // The END supplied here merges the branches still open after the last line and reports stack
    // levels that were never popped.
    convertInstruction(QStringLiteral("END"), QString());
}

// A network of many rungs is converted whole: the blocks far below the top of the stack
// are finished rungs, whose rows settle now instead of all being held in full until the
// network ends. A later merge that reaches one unpacks the rows it touches.
template <class Grid>
void listConverter<Grid>::settleFinishedBlocks()
{
    constexpr size_t kOpen = 16; // blocks at the top a merge may still reach
    // Merges may have shortened the stack since the last call, so the mark is pulled back;
    // otherwise new blocks pushed at those places would be skipped.
    m_settled = std::min(m_settled, m_blocks.size());
    // Waiting for twice the open count makes the work run in batches. Starting from 0, nothing
    // happens until there are 32 blocks; then blocks 0 to 15 settle, and the next batch comes at
    // 48.
    if (m_blocks.size() < m_settled + 2 * kOpen)
        return;
    const size_t end = m_blocks.size() - kOpen;
    for (size_t i = m_settled; i < end; ++i)
        for (Row *row : qAsConst(m_blocks[i]->rows))
            Grid::settle(row);
    m_settled = end;
}

// Joins the branches begun by an AND after an output to the blocks they hang from, newest first,
// and then any finished stack level. For LD X0, OUT Y0, AND X1, OUT Y1 the block holding X1 and Y1
// is merged below Y0 when the next LD or END arrives.
template <class Grid>
void listConverter<Grid>::closePendingBranches()
{
    while (m_pendingBranches > 0) {
        if (m_popCount > 0 && m_mpsCount > 0)
            MergeTowBlockMPP();
        // A branch of a stack level whose MPP has not come yet stays open: the branches
        // still pending lie below it (LD M1, OUT Y0, AND X2, MPS, AND X4, OUT M7, LD M11,
        // OR M4, ANB, ...) and close once the level is merged.
        const int top = m_blocks.empty() ? 0 : m_blocks.back()->stackKind;
        if (top == 1 || top == 2)
            break;
        MergeTowBlockColumn();
        --m_pendingBranches;
    }
    MergeTowBlockMPP();
}

// Handles one instruction according to m_lastInstruction: after MPS, MRD or MPP the next
// instruction opens a branch block, after OUT it either hangs another branch below the output or
// ends the rung, and otherwise the mnemonic alone decides. Returns false to end the conversion,
// with the error already recorded. The tests run from special to general, so their order matters.
template <class Grid>
bool listConverter<Grid>::convertInstruction(const QString &m, const QString &o)
{
    insModule *ins = insModule::instance();
    const int blockSteps = Grid::codeArea ? 4 : 1;
    const auto notFound = [this, &m]() {
        m_errors << QObject::tr("convert Error, The ins %1 pro is NULL").arg(m);
        qDebug().noquote() << "convert Error 1, strInsType is " + m;
        return false;
    };
    const QString last = m_lastInstruction;
    if (last == QLatin1String("MPS") || last == QLatin1String("MRD") ||
        last == QLatin1String("MPP")) {
        // A stack instruction with nothing after it leaves its branch open: the ladder
        // would lose the branch's place in the rung.
        if (m == QLatin1String("END")) {
            m_errors << QObject::tr("The ins MPP/MPS is mismatching");
            return false;
        }
        // Remembers that the branch starts with its own LD. The ANB that would join it to the
        // conditions before the stack instruction must then not merge, since the stack merge does
        // that later.
        if (m.startsWith(QLatin1String("LD")))
            m_ldAfterStack = true;
        // Must run while m_lastInstruction still names the stack instruction, because newBlock
        // derives the branch's stackKind from it.
        m_blocks.push_back(newBlock(m, o));
        const instructionDefinition *d = ins ? ins->definitionByName(m) : nullptr;
        if (!d)
            return notFound();
        m_lastInstruction = (m == QLatin1String("OUT") || d->isOutputInstruction())
                                ? QStringLiteral("OUT")
                                : QString();
        return true;
    }
    if (last == QLatin1String("OUT")) {
        // An output closes its path, so no parallel path can be added behind it. The prefix test
        // refuses ORB here as well.
        if (m.startsWith(QLatin1String("OR"))) {
            m_errors << QObject::tr("convert Error, The ins %1 error").arg(m);
            return false;
        }
        // A contact after an output continues from the conditions in front of that output. It gets
        // its own block, counted in m_pendingBranches, and is joined only when the rung or the
        // stack level closes.
        if (m.startsWith(QLatin1String("AND")) || m == QLatin1String("ANI")) {
            m_blocks.push_back(newBlock(m, o));
            ++m_pendingBranches;
            m_lastInstruction.clear();
            return true;
        }
        // An LD or an instruction standing at the rail begins a new rung, so the branches of the
        // previous one are merged before its block is pushed on top of them. A second output does
        // not, and goes on to addBlockAnd.
        if (isLoad(m)) {
            closePendingBranches();
        } else {
            const instructionDefinition *d = ins ? ins->definitionByName(m) : nullptr;
            if (!d)
                return notFound();
            if (isRailInstruction(d))
                closePendingBranches();
        }
        m_lastInstruction.clear();
    }

    if (isLoad(m)) {
        m_blocks.push_back(newBlock(m, o));
        m_lastInstruction.clear();
        return true;
    }
    if (m == QLatin1String("ANB")) {
        // ANB, ORB and the stack instructions create no element, so their steps are counted here
        // and not in createInstruction.
        m_stepNumber += blockSteps;
        // For LD X0, MPS, LD X1, OR X2, ANB the top block is the MPS branch itself. This ANB only
        // clears the flag, and the branch is joined to X0 once its MPP branch is complete. Merging
        // here as well would lose the stack level's own block.
        if (m_ldAfterStack && !m_blocks.empty() && m_blocks.back()->stackKind != 0)
            m_ldAfterStack = false;
        else
            MergeTowBlockColumn();
        return true;
    }
    if (m == QLatin1String("ORB")) {
        m_stepNumber += blockSteps;
        MergeTowBlockRow();
        return true;
    }
    if (isSeries(m)) {
        addBlockAnd(m, o);
        m_lastInstruction.clear();
        return true;
    }
    if (isParallel(m)) {
        addBlockRow(m, o);
        m_lastInstruction.clear();
        return true;
    }
    if (isOutputGroup(m)) {
        addBlockAnd(m, o);
        m_lastInstruction = QStringLiteral("OUT");
        return true;
    }
    if (m == QLatin1String("MCR")) {
        m_blocks.push_back(newBlock(m, o));
        return true;
    }
    // Skipped without a block, and it does not advance the step number.
    if (m == QLatin1String("NOP"))
        return true;
    // Only counts the level; the branch block is opened by the instruction that follows. There
    // must already be a block, as the level branches off its conditions.
    if (m == QLatin1String("MPS")) {
        m_stepNumber += blockSteps;
        if (m_blocks.empty()) {
            m_errors << QObject::tr("convert Error, The ins MPS is error");
            qDebug() << "convert Error MPS";
            return false;
        }
        ++m_mpsCount;
        m_lastInstruction = QStringLiteral("MPS");
        return true;
    }
    if (m == QLatin1String("MPP") || m == QLatin1String("MRD")) {
        const bool isPop = m == QLatin1String("MPP");
        m_stepNumber += blockSteps;
        // m_mpsCount holds the open levels and m_popCount those whose MPP was read but whose merge
        // is still due. An MRD or MPP needs a level not yet popped, so the first count must be the
        // larger.
        if (m_mpsCount > m_popCount) {
            // A completed inner level is merged first, so that the branch belonging to this level
            // comes to the top of the stack; then an earlier MRD branch is folded under its MPS
            // branch. The new pop is counted only afterwards, because its branch has not been read
            // yet.
            MergeTowBlockMPP();
            MergeTowBlockMRD();
            if (isPop)
                ++m_popCount;
            m_lastInstruction = m;
            return true;
        }
        m_errors << (isPop ? QObject::tr("convert Error, The ins MPP is mismatching")
                           : QObject::tr("convert Error, The ins MRD is mismatching"));
        qDebug().noquote() << (isPop ? "convert Error MPP" : "convert Error MRD");
        return false;
    }
    if (m == QLatin1String("END")) {
        closePendingBranches();
        // Each completed level lowers both counts when it is merged, so anything left here is a
        // level whose MPS and MPP do not pair up.
        if (m_popCount != 0 || m_mpsCount != 0)
            m_errors << QObject::tr("The ins MPP/MPS is mismatching");
        return true;
    }
    const instructionDefinition *d = ins ? ins->definitionByName(m) : nullptr;
    if (!d)
        return notFound();
    // Remembering the mnemonic lets addBlockAnd recognise a contact or output that directly
    // follows STL.
    if (isRailInstruction(d)) {
        m_blocks.push_back(newBlock(m, o));
        m_lastInstruction = m;
        return true;
    }
    // Other instructions that end a path are handled like OUT, so further outputs and branches may
    // follow them.
    if (!d->connectsToRail() && d->allowsPreceding() && d->isOutputInstruction()) {
        addBlockAnd(m, o);
        m_lastInstruction = QStringLiteral("OUT");
        return true;
    }
    m_errors << QObject::tr("convert Error, The ins %1 pro attribute error").arg(m);
    qDebug().noquote() << "convert Error 2, strInsTypei is " + m;
    return false;
}

// Creates a block of one row with the instruction at the first column. The caller pushes it and
// owns it until then. If the instruction cannot be created the block still comes back, with width
// 0, and the error is in m_errors.
template <class Grid>
typename listConverter<Grid>::Block *listConverter<Grid>::newBlock(const QString &m,
                                                                   const QString &o)
{
    Block *b = new Block;
    if (m_lastInstruction == QLatin1String("MPS"))
        b->stackKind = 1;
    else if (m_lastInstruction == QLatin1String("MRD"))
        b->stackKind = 2;
    else if (m_lastInstruction == QLatin1String("MPP"))
        b->stackKind = 3;
    Row *row = Grid::newRow();
    b->rows << row;
    b->rowCount = 1;
    b->width = createInstruction(row, Grid::firstColumn, m, o);
    return b;
}

template <class Grid>
void listConverter<Grid>::putLine(Row *row, int column)
{
    if (Cell *cell = Grid::cell(row, column))
        cell->setElement(insModule::instance()->createElementByType(0, QStringList()));
}

// Adds to the links the cell already has: 1 joins it to the row above, 2 to the row below, 3 to
// both. A column outside the grid is ignored.
template <class Grid>
void listConverter<Grid>::addLink(Row *row, int column, int bits)
{
    if (Cell *cell = Grid::cell(row, column))
        cell->addLinks(bits);
}

// A vertical line at column from the first row of upper down to the first row of lower,
// which lies directly below the rows of upper.
template <class Grid>
void listConverter<Grid>::joinEdges(Block *upper, Block *lower, int column)
{
    // With three rows in upper, the first gets 2, the second and third get 3, and the first row of
    // lower gets 1, which makes one unbroken line.
    addLink(upper->rows.first(), column, 2);
    addLink(lower->rows.first(), column, 1);
    for (int row = 1; row < upper->rows.size(); ++row)
        addLink(upper->rows.at(row), column, 3);
}

// Keeps rowCount equal to the number of rows; code that changes rows directly has to do the same.
template <class Grid>
typename listConverter<Grid>::Row *listConverter<Grid>::appendRow(Block *b)
{
    Row *row = Grid::newRow();
    b->rows << row;
    b->rowCount = b->rows.size();
    return row;
}

// Parses the operands, creates the element and places it in the row from column c. Returns the
// number of columns used, or 0 after recording an error, in which case nothing was placed. Callers
// test for 0 before they widen the block. Successful calls also advance the step number.
template <class Grid>
int listConverter<Grid>::createInstruction(Row *row, int c, const QString &m, const QString &o)
{
    insModule *ins = insModule::instance();
    QString operandText = o;
    QString comment;
    if (Grid::codeArea) {
        // The comment starts at the first two slashes outside a quoted text: a string
        // operand may hold them.
        int slashes = -1;
        bool quoted = false;
        for (int i = 0; i + 1 < operandText.size() && slashes < 0; ++i) {
            if (operandText.at(i) == QLatin1Char('"'))
                quoted = !quoted;
            else if (!quoted && operandText.at(i) == QLatin1Char('/') &&
                     operandText.at(i + 1) == QLatin1Char('/'))
                slashes = i;
        }
        // "M0 //start" gives the operand text M0 and the comment start.
        if (slashes >= 0) {
            comment = operandText.mid(slashes + 2);
            operandText = operandText.left(slashes).trimmed();
        }
    }
    QStringList ops;
    const QString simple = operandText.simplified();
    // Quoted text is split from the original string, because the simplified one would have runs of
    // blanks inside the quotes reduced to one.
    if (operandText.contains(QLatin1Char('"'))) {
        splitInstructionLine(operandText, ops);
    } else if (!simple.isEmpty()) {
        QString text = simple;
        const bool comma = Grid::codeArea && text.contains(QLatin1Char(','));
        // An operand written with a comma must survive the split at blanks. "[D0 , D1] M0" becomes
        // "D0,D1 M0", splits into two operands, and the first is then written back as "D0, D1".
        if (comma) {
            text.remove(QLatin1Char('['));
            static const QRegularExpression aroundComma(QStringLiteral("\\s*,\\s*"));
            text.replace(aroundComma, QStringLiteral(","));
            text.remove(QLatin1Char(']'));
        }
        ops = text.split(QLatin1Char(' '));
        if (comma)
            for (QString &op : ops)
                op.replace(QLatin1Char(','), QStringLiteral(", "));
    }
    if (!Grid::codeArea) {
        // The operand of a call takes the spelling of the known subroutine name that matches it
        // without regard to case. It is not looked up as a symbol or changed to upper case.
        if (m.startsWith(QLatin1String("CALL")) && !ops.isEmpty()) {
            QStringList names;
            getSubroutineNames(names);
            for (const QString &name : qAsConst(names))
                if (name.compare(ops.first(), Qt::CaseInsensitive) == 0)
                    ops[0] = name;
        } else {
            for (QString &op : ops) {
                // An operand that resolves to an address is shown under the symbol found for that
                // address, if there is one. One that does not resolve is changed to upper case,
                // except for quoted text, whose case matters.
                const QString address = symbolToAddress(op);
                if (!address.isEmpty()) {
                    const QString symbol = addressToSymbol(address, QString());
                    if (!symbol.isEmpty() && symbol != op)
                        op = symbol;
                } else if (!op.startsWith(QLatin1Char('"'))) {
                    op = op.toUpper();
                }
            }
        }
    }
    instructionDefinition *d = ins ? ins->definitionByName(m) : nullptr;
    // A lone operand of ASC is moved to second place before the element is created.
    if (m == QLatin1String("ASC") && ops.size() == 1)
        ops.prepend(QString());
    instructionBaseClass *e = nullptr;
    if (d)
        e = Grid::codeArea ? ins->createElementUnchecked(d, ops) : ins->createElement(d, ops);
    if (!e) {
        m_errors << QObject::tr("convert Error, createInstruction ins failed");
        qDebug().noquote()
            << (Grid::codeArea
                    ? QStringLiteral("createInstruction Error, ins type is ")
                    : QStringLiteral("convert Error, createInstruction ins failed, ins type is ")) +
                   m;
        return 0;
    }
    // The element stores the address of its first step, so this comes before the step number is
    // advanced.
    e->stepAddress = m_stepNumber;
    const int width = e->definition()->width();
    if (Grid::codeArea) {
        m_stepNumber += 2 * e->definition()->stepCount();
        const int type = e->typeCode();
        QStringList given;
        e->getOperands(given);
        // These two types take 8 more for each operand after the first: three operands add 16.
        if ((type == 20 || type == 120) && given.size() > 1)
            m_stepNumber += 8 * (given.size() - 1);
        if (!comment.isEmpty())
            e->setComment(comment);
        const bool box = isBox(e);
        // A box needs its leading line at c and itself at c + 1, so it may start no later than
        // column 30; other elements may still stand in column 31.
        if ((box && c >= 31) || (!box && c > 31)) {
            m_errors << QObject::tr("convert Error, createInstruction ins failed, max length");
            ins->deleteElement(e);
            return 0;
        }
        if (box) {
            putLine(row, c);
            // The line takes the first of the columns, so the width reported is one more than the
            // element's own.
            Grid::cell(row, c + 1)->setElement(e);
            return width + 1;
        }
        Grid::cell(row, c)->setElement(e);
        return width;
    }
    m_stepNumber += e->stepCount();
    // A two-column element is accepted at column 30, as 30 + 2 is 32, and refused at column 31. It
    // is in no cell yet, so it is handed back to the factory here.
    if (c + width > 32) {
        const QString what = m + QLatin1Char(' ') + o;
        m_errors << QObject::tr("Convert Error, too many AND type instructions, ladder diagram "
                                "supports 32 columns at most, %1.")
                        .arg(what);
        qDebug().noquote() << "Convert Error, too many and instructions, ladder diagram "
                              "supports 32 columns at most. " +
                                  what;
        ins->deleteElement(e);
        return 0;
    }
    Grid::cell(row, c)->setElement(e);
    // The element sits in its first cell and lines fill the rest of its width, so a scan from the
    // right finds the true end of the row.
    for (int k = c + 1; k < c + width; ++k)
        putLine(row, k);
    return width;
}

// Lines count as elements here. An empty row gives firstColumn - 1, so callers can place at the
// result plus one in either case.
template <class Grid>
int listConverter<Grid>::rightmostElement(Block *b, Row *row) const
{
    for (int k = lastColumn(b); k >= Grid::firstColumn; --k) {
        const Cell *cell = Grid::cell(row, k);
        if (cell && cell->element())
            return k;
    }
    return Grid::firstColumn - 1;
}

// The output whose conditions a new element or block hangs below: rows from the bottom,
// the rightmost element of a row that is not a line decides.
template <class Grid>
bool listConverter<Grid>::findAnchor(Block *b, bool linkCells, int &r, int &c,
                                     bool &bottomDecided) const
{
    // Tells the caller whether the bottom row holds anything that decides, output or not. Without
    // an anchor, this separates a block of plain conditions from one with nothing to connect to.
    bottomDecided = false;
    for (int row = b->rows.size() - 1; row >= 0; --row) {
        for (int k = lastColumn(b); k >= Grid::firstColumn; --k) {
            const Cell *cell = Grid::cell(b->rows.at(row), k);
            if (!cell)
                continue;
            const instructionBaseClass *e = cell->element();
            // With linkCells set, an empty cell linked to the row above also ends the search in
            // its row, as a vertical line comes down there.
            const bool decides = (e && !isLine(e)) || (linkCells && !e && (cell->links() & 1));
            if (!decides)
                continue;
            if (row == b->rows.size() - 1)
                bottomDecided = true;
            if (isOutput(e)) {
                r = row;
                // The column returned is where the branch line goes down: for a box that is the
                // line in front of it, not the box.
                c = isBox(e) ? k - 1 : k;
                return true;
            }
            break;
        }
    }
    return false;
}

// Adds a contact or output in series to the top block. With no output in the block yet it goes to
// the end of the first row; otherwise it hangs below the lowest output found by findAnchor.
template <class Grid>
void listConverter<Grid>::addBlockAnd(const QString &m, const QString &o)
{
    // There are no conditions in front here, so a fresh block starts with a line at the first
    // column. In the ladder grid the instruction follows in the next column.
    if ((m_sfcMode && m_blocks.empty()) || m_lastInstruction == QLatin1String("STL")) {
        Block *b = new Block;
        Row *row = appendRow(b);
        putLine(row, Grid::firstColumn);
        const int placeAt = Grid::codeArea ? Grid::firstColumn : Grid::firstColumn + 1;
        b->width = createInstruction(row, placeAt, m, o) + 1;
        m_blocks.push_back(b);
        return;
    }
    if (m_blocks.empty()) {
        logicalError("addBlockAnd Error 1");
        return;
    }
    Block *b = pop();
    int r = 0, c = 0;
    bool bottom = false;
    if (findAnchor(b, false, r, c, bottom)) {
        // For LD X0, OUT Y0, OUT Y1 with X0 in column 1 and Y0 in column 2, Y1 goes into a new row
        // at column 2, and the two cells are linked downwards and upwards.
        if (r == b->rows.size() - 1) {
            Row *row = appendRow(b);
            const int w = createInstruction(row, c, m, o);
            addLink(row, c, 1);
            addLink(b->rows.at(r), c, 2);
            if (w > 0)
                extendTo(b, c + w - 1);
        } else {
            Row *below = b->rows.at(r + 1);
            const int k = rightmostElement(b, below);
            // The row below the output already exists. If it ends before the output's column, the
            // instruction starts at that column with its own vertical line; otherwise it continues
            // the row after its last element.
            if (k + 1 < c) {
                const int w = createInstruction(below, c, m, o);
                addLink(b->rows.at(r), c, 2);
                addLink(below, c, 1);
                if (w > 0)
                    extendTo(b, c + w - 1);
            } else {
                const int w = createInstruction(below, k + 1, m, o);
                if (w > 0)
                    extendTo(b, k + w);
            }
        }
    } else {
        // Series elements go into the first row, since the rows below are parallel paths that have
        // already been joined to it.
        const int k = rightmostElement(b, b->rows.first());
        const int w = createInstruction(b->rows.first(), k + 1, m, o);
        if (w > 0)
            extendTo(b, k + w);
    }
    m_blocks.push_back(b);
}

// Adds a parallel path as a new bottom row beside the first row that does not end in an output.
// The path spans that row from its first element at s to its last at c, and both ends are joined
// by vertical lines. For LD X0, AND X1, OR X2 the new row holds X2 in column 1 and a line in
// column 2, and the joins lie at columns 1 and 3.
template <class Grid>
void listConverter<Grid>::addBlockRow(const QString &m, const QString &o)
{
    if (m_blocks.empty()) {
        logicalError("addBlockRow Error 1");
        return;
    }
    Block *b = pop();
    int r = -1, c = 0;
    for (int row = 0; row < b->rows.size(); ++row) {
        const int k = rightmostElement(b, b->rows.at(row));
        if (k < Grid::firstColumn)
            continue;
        if (!isOutput(Grid::cell(b->rows.at(row), k)->element())) {
            r = row;
            c = k;
            break;
        }
    }
    if (r < 0) {
        // Nothing to put the new path beside (a block of one rail instruction).
        logicalError("addBlockRow Error 1");
        // The block was popped, so nothing else refers to it and it has to be freed here.
        DeleteBlock(b);
        return;
    }
    int s = Grid::firstColumn + b->width;
    if (b->width < 1) {
        s = Grid::firstColumn;
    } else {
        for (int k = Grid::firstColumn; k <= lastColumn(b); ++k) {
            const Cell *cell = Grid::cell(b->rows.at(r), k);
            if (cell && cell->element()) {
                s = k;
                break;
            }
        }
    }
    Row *added = appendRow(b);
    const int w = createInstruction(added, s, m, o);
    if (w <= 0) {
        m_blocks.push_back(b);
        return;
    }
    const int e = s + w;
    int closing = e;
    // The shorter of the two paths is filled with lines so that both end in the same column. The
    // closing join belongs to the column after the last element, because links lie on a cell's
    // left edge.
    if (e <= c) {
        for (int k = e; k <= c; ++k)
            putLine(added, k);
        closing = c + 1;
    } else if (e - 1 > c) {
        for (int k = c + 1; k <= e - 1; ++k)
            putLine(b->rows.at(r), k);
        extendTo(b, e - 1);
    }
    addLink(b->rows.at(r), s, 2);
    addLink(b->rows.at(r), closing, 2);
    addLink(added, s, 1);
    addLink(added, closing, 1);
    // The rows between the two paths carry the vertical lines through, otherwise the new path
    // would be cut off from row r.
    for (int row = r + 1; row < b->rows.size() - 1; ++row) {
        addLink(b->rows.at(row), s, 3);
        addLink(b->rows.at(row), closing, 3);
    }
    m_blocks.push_back(b);
}

// Puts the top block under the one before it as a parallel path, for ORB. The lower block gives up
// its rows and is deleted; the upper one goes back on the stack and keeps its stackKind.
template <class Grid>
void listConverter<Grid>::MergeTowBlockRow()
{
    if (m_blocks.size() < 2) {
        logicalError("MergeTowBlockRow Error 1");
        return;
    }
    Block *l2 = pop();
    Block *l1 = pop();
    Block *narrow = l1->width < l2->width ? l1 : l2;
    Block *wide = narrow == l1 ? l2 : l1;
    // Only the first row is lengthened, as it is the one that carries the path to the right edge.
    // With widths 1 and 3 the narrow block gets two lines.
    for (int k = lastColumn(narrow) + 1; k <= lastColumn(wide); ++k)
        putLine(narrow->rows.first(), k);
    narrow->width = wide->width;
    const int w = lastColumn(l1);
    joinEdges(l1, l2, Grid::firstColumn);
    const Cell *end = Grid::cell(l2->rows.first(), w);
    // The right edge is joined only if the lower block's first row reaches it with something other
    // than an output; an output ends the path there.
    if (end && end->element() && !isOutput(end->element()))
        joinEdges(l1, l2, w + 1);
    l1->rows << l2->rows;
    l1->rowCount = l1->rows.size();
    // The rows now belong to l1, so only the empty container is deleted.
    l2->rows.clear();
    delete l2;
    m_blocks.push_back(l1);
}

// Moves the cells of a block to another place; the source keeps its rows but loses its elements.
// The destination rows must exist already.
template <class Grid>
void listConverter<Grid>::copyBlock(Block *from, Block *to, int firstRow, int column)
{
    for (int i = 0; i < from->rows.size(); ++i) {
        Row *dest = to->rows.at(firstRow + i);
        // Runs one column past the width on purpose: the links of a closing vertical line lie in
        // the column after the last element.
        for (int j = Grid::firstColumn; j <= Grid::firstColumn + from->width; ++j) {
            Cell *source = Grid::cell(from->rows.at(i), j);
            if (!source)
                continue;
            MergeTowCell(Grid::cell(dest, column + j - Grid::firstColumn), source);
        }
    }
}

// Joins the top block in series to the one before it, for ANB and for branches. If the left block
// has an output, the right block hangs below that output; otherwise it continues the first row.
// The result keeps the left block's stackKind, on which the stack merges rely.
template <class Grid>
void listConverter<Grid>::MergeTowBlockColumn()
{
    if (m_blocks.size() < 2) {
        logicalError("MergeTowBlockColumn Error 1");
        return;
    }
    Block *right = pop();
    Block *left = pop();
    int r = 0, c = 0;
    bool bottom = false;
    const bool anchored = findAnchor(left, true, r, c, bottom);
    // There is nothing in the left block to connect to. Both blocks are off the stack by now, so
    // both are freed.
    if (!anchored && !bottom) {
        logicalError("MergeTowBlockColumn Error 1");
        DeleteBlock(right);
        DeleteBlock(left);
        return;
    }
    if (anchored && r < left->rows.size() - 1) {
        // Makes sure there are as many rows below the output as the right block needs; for an
        // output in row 0 of a two-row block and a right block of three rows, two are added.
        while (left->rows.size() - (r + 1) < right->rowCount)
            appendRow(left);
        int t = c;
        // Skips the elements already standing in the row below the output, so the right block
        // continues after them and overwrites none.
        while (true) {
            const Cell *cell = Grid::cell(left->rows.at(r + 1), t);
            if (!cell || !cell->element())
                break;
            ++t;
        }
        if (t > lastColumn(left) + 1) {
            logicalError("MergeTowBlockColumn Error 2");
            DeleteBlock(right);
            DeleteBlock(left);
            return;
        }
        copyBlock(right, left, r + 1, t);
        extendTo(left, t + right->width - 1);
        // Only a block starting right under the output needs a new vertical line; further right it
        // continues a row that is already connected.
        if (t == c) {
            addLink(left->rows.at(r), c, 2);
            addLink(left->rows.at(r + 1), c, 1);
        }
    } else if (anchored) {
        const int oldBottom = left->rows.size() - 1;
        for (int i = 0; i < right->rows.size(); ++i)
            appendRow(left);
        copyBlock(right, left, oldBottom + 1, c);
        extendTo(left, c + right->width - 1);
        addLink(left->rows.at(oldBottom), c, 2);
        addLink(left->rows.at(oldBottom + 1), c, 1);
    } else {
        // Plain series: LD X0, OR X1, LD X2, OR X3, ANB puts the right block at column 2, where
        // the closing line of the left block and the opening line of the right one fall together.
        while (left->rows.size() < right->rowCount)
            appendRow(left);
        int t = Grid::firstColumn;
        for (int k = lastColumn(left); k >= Grid::firstColumn; --k) {
            const Cell *cell = Grid::cell(left->rows.first(), k);
            if (cell && cell->element()) {
                t = k + 1;
                break;
            }
            if (cell && (cell->links() & 1)) {
                t = k;
                break;
            }
        }
        copyBlock(right, left, 0, t);
        extendTo(left, t - 1 + right->width);
    }
    left->rowCount = left->rows.size();
    // The elements have moved to the left block, so this frees just the emptied rows and the
    // container.
    DeleteBlock(right);
    m_blocks.push_back(left);
}

// Joins two branches of one stack level at their left edge only, since each runs to its own
// outputs. The lower block is used up.
template <class Grid>
void listConverter<Grid>::stackUnder(Block *upper, Block *lower)
{
    joinEdges(upper, lower, Grid::firstColumn);
    upper->rows << lower->rows;
    upper->rowCount = upper->rows.size();
    upper->width = qMax(upper->width, lower->width);
    lower->rows.clear();
    delete lower;
}

// Completes a stack level once its MPP branch lies directly on its MPS branch: the two are stacked
// and then joined in series to the conditions before the MPS. LD X0, MPS, AND X1, OUT Y0, MPP, AND
// X2, OUT Y1 leaves three blocks, which become one rung here.
template <class Grid>
void listConverter<Grid>::MergeTowBlockMPP()
{
    if (m_popCount <= 0)
        return;
    if (m_blocks.size() < 3) {
        logicalError("MergeTowBlockMPP Error 1");
        return;
    }
    Block *a = pop();
    Block *b = pop();
    // The MPP branch is not on top yet, or something still lies between. The blocks return in
    // their old order, and a later call tries again.
    if (a->stackKind != 3 || b->stackKind != 1) {
        m_blocks.push_back(b);
        m_blocks.push_back(a);
        return;
    }
    stackUnder(b, a);
    m_blocks.push_back(b);
    --m_popCount;
    --m_mpsCount;
    MergeTowBlockColumn();
    // Closing an inner level can leave the outer MPP branch on top of its MPS branch, so the next
    // level is tried at once.
    if (m_popCount > 0 && m_mpsCount > 0)
        MergeTowBlockMPP();
}

// Prepares the open level for its next branch. An MPS branch on top needs nothing, an MRD branch
// is stacked under the MPS branch, and a pending AND branch is first joined to the block below it
// before trying again. After MPS, AND X1, OUT Y0, AND X2, OUT Y1, an MRD finds the X2 block on top
// and merges it below Y0.
template <class Grid>
void listConverter<Grid>::MergeTowBlockMRD()
{
    if (m_blocks.size() < 2) {
        logicalError("MergeTowBlockMRD Error 1");
        return;
    }
    Block *a = pop();
    if (a->stackKind == 1) {
        m_blocks.push_back(a);
        return;
    }
    if (a->stackKind == 2) {
        Block *b = pop();
        if (b->stackKind == 1) {
            stackUnder(b, a);
            m_blocks.push_back(b);
        } else {
            m_errors << QObject::tr("convert Error, The ins MRD is mismatching");
            qDebug() << "MergeTowBlockMRD Error 3";
            DeleteBlock(a);
            DeleteBlock(b);
        }
        return;
    }
    m_blocks.push_back(a);
    if (m_pendingBranches > 0) {
        MergeTowBlockColumn();
        --m_pendingBranches;
        MergeTowBlockMPP();
        MergeTowBlockMRD();
    } else {
        logicalError("MergeTowBlockMRD Error 2");
    }
}

// Moves the element and adds the links to those already in the destination. A source without an
// element leaves the destination's element in place.
template <class Grid>
void listConverter<Grid>::MergeTowCell(Cell *dest, Cell *source)
{
    if (!dest || !source) {
        // An element left in the source goes back to the factory with its block.
        logicalError("MergeTowCell Error 1");
        return;
    }
    if (source->element()) {
        dest->setElement(source->element());
        // The source must let go of the element; otherwise deleting the source block would also
        // dispose of the one now in use.
        source->adoptElement(nullptr);
    }
    dest->addLinks(source->links());
}

// The template's methods are defined in this source file, so they have to be instantiated here for
// both grids; another grid kind would need its own line to link.
template class listConverter<ladderGridKind>;
template class listConverter<codeAreaGridKind>;

// ---- ladder grid ----

listToLadder::listToLadder(const QStringList &lines, int startStep, bool sfcMode, bool mayStop)
    : listConverter(lines, startStep, sfcMode, mayStop)
{
    convertLines();
}

listToLadder::listToLadder(const QStringList &lines, int first, int end, int startStep,
                           bool mayStop)
    : listConverter(lines, startStep, false, mayStop)
{
    convertLines(first, end);
}

// Links in column 1 are needed while blocks are merged, since they become inner vertical lines
// when a block moves to the right. In a finished rung that edge is the rail itself, so they are
// cleared last.
void listToLadder::clearFirstColumnVerLine()
{
    // Only a row with links at the rail is unpacked to clear them, and a settled one
    // settles again.
    for (ladderBlock *b : m_blocks) {
        tv::GuiWorkProgress::keepResponsive();
        for (ladderRow *row : qAsConst(b->rows))
            if (const ladderCell *rail = row->cell(1); rail && rail->links() != 0) {
                // Read before cellAt, which unpacks the row and would hide the state it was in.
                const bool settled = row->isPacked() || row->isShared();
                row->cellAt(1)->setLinks(0);
                if (settled)
                    row->share();
            }
    }
    // No rungs at all counts as an error outside SFC mode. It is recorded here, so takeErrors
    // reports it only if called after result().
    if (m_blocks.empty() && !m_sfcMode)
        logicalError("clearFirstColumnVerLine Error 1");
}

// Returns the converter's own vector, so the pointer must not be used after the converter is gone.
std::vector<ladderBlock *> *listToLadder::result()
{
    clearFirstColumnVerLine();
    return &m_blocks;
}

// ---- code areas ----

listToCodeArea::listToCodeArea(const QStringList &lines, bool sfcMode)
    : listConverter(lines, 0, sfcMode)
{
    convertLines();
}

std::vector<codeAreaBlock *> *listToCodeArea::result()
{
    // Column 0 is the rail in a code area. Its links are cleared before the boxes are fitted, as
    // rows inserted there copy vertical lines from column 1 on only.
    for (codeAreaBlock *b : m_blocks)
        for (codeAreaCells *row : qAsConst(b->rows))
            if (codeAreaCell *cell = codeAreaRow::cellAt(*row, 0))
                cell->setLinks(0);
    fitTallBoxes();
    return &m_blocks;
}

// Deletes the blocks but not their rows, for a caller that has taken the rows over and must free
// them itself.
void listToCodeArea::deleteBlockContainers()
{
    for (codeAreaBlock *b : m_blocks)
        delete b;
    m_blocks.clear();
}

// Reserves room below boxes taller than one row by marking the cells under them as covered. Where
// such a cell is occupied, a row is inserted and the vertical lines and covered marks crossing it
// are carried on. It needs the finished blocks, because merging does not move covered marks.
void listToCodeArea::fitTallBoxes()
{
    const auto cellOf = [](codeAreaBlock *b, int row, int column) -> codeAreaCell * {
        return row >= 0 && row < b->rows.size() ? codeAreaRow::cellAt(*b->rows.at(row), column)
                                                : nullptr;
    };
    const auto boxAt = [&cellOf](codeAreaBlock *b, int row, int column) {
        const codeAreaCell *cell = cellOf(b, row, column);
        return cell && isBox(cell->element());
    };
    const auto hasElement = [&cellOf](codeAreaBlock *b, int row, int column) {
        const codeAreaCell *cell = cellOf(b, row, column);
        return cell && cell->element();
    };
    for (codeAreaBlock *b : m_blocks) {
        for (int k = 0; k < b->rows.size(); ++k) {
            for (int j = 0; j < b->width && j < codeAreaRow::kColumns; ++j) {
                if (!boxAt(b, k, j))
                    continue;
                // A row holds four lines of a box, rounded up: 4 lines need one row, 5 need two
                // and 9 need three.
                const int h = (cellOf(b, k, j)->element()->boxLineCount() + 3) / 4;
                for (int l = k + 1; l <= k + h - 1; ++l) {
                    // The box reaches below the block, so a row is appended for it.
                    if (l >= b->rows.size()) {
                        codeAreaCells *row = codeAreaGridKind::newRow();
                        codeAreaRow::cellAt(*row, j)->setCovered(true);
                        b->rows << row;
                        b->rowCount = b->rows.size();
                        continue;
                    }
                    // The cell counts as free only if it has no element, there is none directly to
                    // its left and no box two columns to its left.
                    if (!hasElement(b, l, j) &&
                        (j == 0 || (!hasElement(b, l, j - 1) &&
                                    (j == 1 || !hasElement(b, l, j - 2) || !boxAt(b, l, j - 2))))) {
                        cellOf(b, l, j)->setCovered(true);
                        continue;
                    }
                    codeAreaCells *row = codeAreaGridKind::newRow();
                    codeAreaRow::cellAt(*row, j)->setCovered(true);
                    // The occupied row moves down to l + 1. The box's own row k lies above l, so
                    // its index stays valid.
                    b->rows.insert(l, row);
                    b->rowCount = b->rows.size();
                    for (int m = 1; m <= b->width && m < codeAreaRow::kColumns; ++m) {
                        const codeAreaCell *displaced = cellOf(b, l + 1, m);
                        // A line coming up from the displaced row would end at the inserted one,
                        // so the new cell links both ways.
                        if (displaced->links() & 1)
                            cellOf(b, l, m)->setLinks(3);
                        if (!displaced->isCovered())
                            continue;
                        // A covered cell in the displaced row belongs to a box further up, and the
                        // inserted row must not interrupt its run.
                        cellOf(b, l, m)->setCovered(true);
                        int d = l - 1;
                        while (d >= 0 && !hasElement(b, d, m))
                            --d;
                        if (d < 0)
                            continue; // no box above: the run stays as it is
                        if (cellOf(b, d, m)->element()->boxLineCount() / 4 == l - d) {
                            int last = l + 1;
                            while (last + 1 < b->rows.size() && cellOf(b, last + 1, m)->isCovered())
                                ++last;
                            cellOf(b, last, m)->setCovered(false);
                        }
                    }
                }
            }
        }
    }
}
