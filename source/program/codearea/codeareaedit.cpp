// The code area's editing operations: placing an instruction with its column rules,
// the room a new element needs, vertical lines, grid snapshots written back, pasted
// records, and the rules of SFC steps and transitions.
#include "codeareamodel.h"

#include "commonfunctions.h"
#include "globalstate.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"

#include <algorithm>

namespace {

const QString kPlaceholder = QStringLiteral("????");

bool continues(const instructionBaseClass *e)
{
    return e && e->definition() && e->definition()->allowsFollowing();
}

// The caller must hand the result to a cell; it is null when there is no instruction module.
instructionBaseClass *newLine()
{
    insModule *ins = insModule::instance();
    return ins ? ins->createPlaceholderElement(ins->definitionByType(0)) : nullptr;
}

} // namespace

// Gives -1 for a missing element or definition, so comparisons such as > 0 or >= 3 need no null
// check of their own.
int CodeAreaModel::drawingClass(const instructionBaseClass *element)
{
    return element && element->definition() ? element->definition()->displayType() : -1;
}

void CodeAreaModel::selectionSnapshots(SFCCodeCellSnapshots &out) const
{
    if (!hasBlock()) {
        appendCellSnapshot(m_row, m_column, out);
        return;
    }
    for (const CodeAreaPoint &p : m_selection)
        appendCellSnapshot(p.first, p.second, out);
}

void CodeAreaModel::clearAll()
{
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < kColumns; ++c)
            deleteElementAt(r, c);
    m_unconverted = true;
}

void CodeAreaModel::backspace()
{
    // The block test comes after the deletion; the cursor steps left only when no block is
    // selected at that point.
    deleteAtCursor();
    if (!hasBlock())
        cursorLeft();
}

// Clears and spaces the current row so that the new element fits at the cursor, then draws the
// line leading to it. On success m_column may have moved right, so the caller has to read it
// again. span is the number of rows the element takes.
bool CodeAreaModel::makeRoomForInstruction(const instructionDefinition *definition, int span)
{
    if (!definition)
        return false;
    const int R = m_row;
    const QString occupiedTitle = tr("Warning");
    const QString occupiedText = tr("The current cell has been occupied.");
    auto at = [this, R](int c) -> instructionBaseClass * {
        const codeAreaCell *cell = cellAt(R, c);
        return cell ? cell->element() : nullptr;
    };
    const bool follows = definition->allowsFollowing();
    const bool newBox = definition->displayType() >= 3;
    int C = m_column;

    // The nearest element on the left that is more than a line. Clearing and inserting
    // columns below may delete the element found, so it is looked up again after them
    // instead of being kept.
    instructionBaseClass *left = nullptr;
    int L = -1;
    const auto findLeft = [&] {
        left = nullptr;
        L = -1;
        for (int c = C - 1; c >= 0; --c) {
            if (at(c) && at(c)->typeCode() > 0) {
                left = at(c);
                L = c;
                break;
            }
        }
        // With only a line in column 0, L stays -1 so that the filling at the end starts from
        // column 0. When C is 0 this picks the element in the cell itself, and L == C - 1 holds,
        // so one that allows nothing after it is refused below.
        if (!left && at(0)) {
            left = at(0);
            L = -1;
        }
    };
    findLeft();
    if (left && !continues(left) && L == C - 1)
        return refuse(occupiedTitle, occupiedText);

    if (!newBox) {
        const instructionBaseClass *here = at(C);
        if (here && drawingClass(here) > 0) {
            // An element that allows nothing after it cannot push the present one to its right;
            // others get a fresh column at C.
            if (!follows)
                return refuse(occupiedTitle, occupiedText);
            if (!insertColumns(C, 1))
                return false;
        } else if (here && here->typeCode() != 0) {
            // an arrow or inverting line stays and the element takes its place
        } else {
            if (!follows && C < kColumns - 1 && at(C + 1))
                return refuse(occupiedTitle, occupiedText);
            // A plain line placed on a plain line only widens the rung, so neither spacing nor
            // filling follows.
            if (here && here->typeCode() == 0 && definition->displayType() == 0)
                return insertColumns(C, 1);
        }
    } else {
        // Right clearing: an output box takes the rest of the rung when only lines are
        // there.
        int X = -1;
        for (int c = C; c < kColumns; ++c) {
            if (at(c)) {
                X = c;
                break;
            }
        }
        // X is the first occupied column from C on. With C = 5 and lines in 6 to 9, X is 6 and
        // they are deleted; lines starting at 8 stay. A single real element anywhere from X on
        // refuses the placement before anything is deleted.
        if (!follows && X >= 0 && X <= C + 1) {
            for (int c = X; c < kColumns; ++c)
                if (at(c) && at(c)->typeCode() > 0)
                    return refuse(occupiedTitle, occupiedText);
            for (int c = X; c < kColumns; ++c)
                deleteElementAt(R, c);
            // The deletion may have removed the element left points to, as it can when C is 0.
            findLeft();
        }

        // Left spacing: the pins of a box on the left need free columns.
        int k = 0;
        // Set when rows below the first may still change k, which makes sense only for an element
        // of several rows.
        bool deferred = false;
        const bool oneRow = span <= 1;
        const codeAreaCell *twoLeft = cellAt(R, C - 2);
        if (left && isBox(left) && C - L <= 2) {
            // The new box lands on L + 3, leaving two columns between the boxes. With L = 4, a
            // cursor at 5 gives k = 2 and one at 6 gives k = 1; both end at column 7.
            k = L + 3 - C;
            deferred = k == 1 && !oneRow;
        } else if (left && (drawingClass(left) == 1 || drawingClass(left) == 2) && L == C - 1 &&
                   L >= 1 && twoLeft && isBox(twoLeft->element())) {
            k = 1;
            deferred = !oneRow;
        } else {
            // A covered cell belongs to a box that starts in a higher row, so the box two columns
            // to the left has no element of its own in this row.
            k = (C >= 3 && twoLeft && twoLeft->isCovered()) ? 1 : 0;
            deferred = !oneRow;
        }
        if (deferred) {
            // Looks through the rows under R that the new element will take. A minClass of -1
            // accepts any element, even one without a definition.
            auto lowerHas = [this, R, span](int c, int minClass) {
                for (int r = R + 1; r < R + span && r < m_rows.size(); ++r) {
                    const codeAreaCell *cell = cellAt(r, c);
                    if (cell && cell->element() && drawingClass(cell->element()) >= minClass)
                        return true;
                }
                return false;
            };
            if (lowerHas(C, -1)) {
                // a k of 1 is inserted, a k of 0 stays
            } else if (C > 0 && lowerHas(C - 1, 2)) {
                // An element of class 2 or more directly to the left in a lower row needs two
                // columns, overriding the k found above; one a column further away needs one, and
                // only if k was still 0.
                k = 2;
            } else if (k == 0 && C > 1 && lowerHas(C - 2, 2)) {
                k = 1;
            }
        }
        if (k > 0 && !insertColumns(C, k))
            return false;
        // The columns were inserted at the old C, so the new element moves past them. m_column
        // carries this back to placeInstruction.
        C += std::max(0, k);
        m_column = std::min(C, kColumns - 1);
        C = m_column;

        // Right spacing: the box's output pins need the column on its right.
        int X2 = -1;
        // Plain lines, class 0, are passed over; only what the box would collide with counts.
        for (int c = C; c < kColumns; ++c) {
            if (at(c) && drawingClass(at(c)) > 0) {
                X2 = c;
                break;
            }
        }
        int insert = -1; // -1: the right-link rule
        if (X2 >= 0) {
            const int cls = drawingClass(at(X2));
            if (cls >= 3) {
                // Brings the next box to C + 3: found at C it needs 3 columns, at C + 1 it needs 2
                // and at C + 2 it needs 1. Further away insert stays -1 and the link rule below
                // decides.
                if (X2 - 2 <= C)
                    insert = C - X2 + 3;
            } else if (cls == 2) {
                if (X2 == C)
                    insert = 1;
            } else if (cls == 1) {
                // An element of class 1 on the cursor moves one column, or two when a box follows
                // it directly; one at C + 1 moves to C + 2.
                if (X2 == C)
                    insert = (X2 < 30 && isBox(at(X2 + 1))) ? 2 : 1;
                else if (X2 == C + 1)
                    insert = 1;
            }
        }
        if (insert < 0) {
            insert = 0;
            if (C <= 30) {
                const codeAreaCell *next = cellAt(R, C + 1);
                const codeAreaCell *after = cellAt(R, C + 2);
                // A vertical link in the next column, or a box body reaching through this row two
                // columns on, also needs one free column.
                if ((next && next->links() != 0) || (C <= 28 && after && after->isCovered()))
                    insert = 1;
            }
        }
        if (insert > 0 && !insertColumns(C, insert))
            return false;
    }

    // Filling: the rung runs from the left element to the new one.
    findLeft();
    if (left && continues(left)) {
        bool covered = false;
        for (int c = L + 1; c < C; ++c)
            covered = covered || cellAt(R, c)->isCovered();
        // If a box from a higher row lies in between, no line is drawn at all, as it would run
        // through the box. Otherwise only empty cells get one.
        if (!covered) {
            for (int c = L + 1; c < C; ++c)
                if (!cellAt(R, c)->element())
                    cellAt(R, c)->setElement(newLine());
        }
    }
    return true;
}

// Puts a new element at the cursor and returns it, or null when it is refused. Null operands leave
// the placeholders in. The column is corrected first, then room is made in the first row, then in
// the lower rows, and only after that is the element stored.
instructionBaseClass *CodeAreaModel::placeInstruction(const instructionDefinition *definition,
                                                      const QStringList *operands)
{
    insModule *ins = insModule::instance();
    if (!definition || !ins)
        return nullptr;
    int R = m_row;
    if (R > m_rows.size() || R < 0)
        return nullptr;
    // The row directly below the grid is allowed and is created here; anything further down was
    // refused above.
    if (R == m_rows.size())
        insertRows(R, 1);

    const QString warning = tr("Warning");
    int C = m_column;
    if (!definition->allowsFollowing() && !definition->allowsPreceding() && C != 0) {
        refuse(warning, tr("This instruction can only be inserted into the first column."));
        return nullptr;
    }
    // An instruction that does not connect to the rail starts in column 1 at the earliest. A box
    // on a cell with a vertical link goes one column further right, leaving the linked cell in
    // front of it.
    if (C == 0 && !definition->connectsToRail())
        C = 1;
    else if (definition->displayType() >= 3 && cellAt(R, C)->links() != 0)
        C = C + 1;
    C = std::min(C, kColumns - 1);
    m_column = C;
    // Past column 30 only display type 2 is accepted, since others need a column after them.
    if (C > 30 && definition->displayType() != 2) {
        refuse(warning, tr("This instruction cannot be placed in the last column."));
        return nullptr;
    }
    // Covered cells are the lower rows of a box, so a neighbour of this kind means the cursor is
    // right beside a box body.
    if ((C > 0 && cellAt(R, C - 1)->isCovered()) ||
        (C < kColumns - 1 && cellAt(R, C + 1)->isCovered())) {
        refuse(warning, tr("The current cell has been occupied."));
        return nullptr;
    }

    auto *def = const_cast<instructionDefinition *>(definition);
    // Type 120 gets its operands at creation, before spanOf measures the element; the others get
    // theirs further down. Until the cell takes the element, each failing exit must delete it
    // through the module.
    instructionBaseClass *element = (definition->typeCode() == 120 && operands)
                                        ? ins->createElement(def, *operands)
                                        : ins->createPlaceholderElement(def);
    if (!element)
        return nullptr;
    const int n = spanOf(element);
    if (!makeRoomForInstruction(definition, n)) {
        ins->deleteElement(element);
        return nullptr;
    }
    // makeRoomForInstruction may have moved the cursor to the right.
    C = m_column;

    if (n > 1) {
        for (int k = 1; k < n; ++k) {
            // Pushes an element under the cursor out of the span. With n = 3, one in row R + 1
            // moves down 2 rows and one in R + 2 moves down 1; both end in R + 3.
            if (R + k < m_rows.size() && cellAt(R + k, C)->element())
                insertRows(R + 1, n - k);
        }
        // Adds missing rows at the bottom, and opens an empty row wherever an element would stand
        // directly left of the box body.
        for (int i = 1; i < n; ++i) {
            if (R + i >= m_rows.size())
                appendRow();
            else if (C > 0 && cellAt(R + i, C - 1)->element())
                insertRows(R + i, 1);
        }
        // The first row was spaced earlier; this does the same for the right side of the lower
        // rows. A box at C + 1, or any element there with a box behind it, needs 2 columns; a lone
        // element at C + 1 or a box at C + 2 needs 1.
        if (C <= 30) {
            bool boxNext = false, elementNext = false, boxAfter = false, pairNext = false;
            for (int r = R + 1; r < R + n && r < m_rows.size(); ++r) {
                const instructionBaseClass *next = cellAt(r, C + 1)->element();
                const codeAreaCell *afterCell = cellAt(r, C + 2);
                const instructionBaseClass *after = afterCell ? afterCell->element() : nullptr;
                boxNext = boxNext || isBox(next);
                elementNext = elementNext || next;
                boxAfter = boxAfter || (C <= 29 && isBox(after));
                pairNext = pairNext || (C < 30 && next && isBox(after));
            }
            const int k = (boxNext || pairNext) ? 2 : ((elementNext || boxAfter) ? 1 : 0);
            if (k > 0 && !insertColumns(C, k)) {
                ins->deleteElement(element);
                return nullptr;
            }
        }
    }

    if (operands && definition->typeCode() != 120)
        element->setOperands(*operands);
    if (operands)
        element->revalidateOperands();
    // From here the cell holds the element. The cells below it are marked covered, and the checks
    // above rely on that mark to see the box in its lower rows.
    cellAt(R, C)->setElement(element);
    for (int r = R + 1; r < R + n && r < m_rows.size(); ++r)
        cellAt(r, C)->setCovered(true);
    // Steps on so that the next instruction continues the rung.
    if (definition->allowsFollowing() && C <= 30 && !cellAt(R, C + 1)->isCovered())
        m_column = C + 1;
    m_unconverted = true;
    return element;
}

// Joins the cursor's row with the one below at the left edge of the current column. Both cells to
// the left must be empty or hold something that lets the rung go on and is not a box. The cursor
// ends one row down, so repeated calls extend the line.
bool CodeAreaModel::insertLeftVerticalLine()
{
    const int R = m_row, C = m_column;
    if (C == 0 || R < 0 || R >= m_rows.size())
        return false;
    auto allowed = [](const codeAreaCell *cell) {
        const instructionBaseClass *e = cell ? cell->element() : nullptr;
        return !e || (continues(e) && !isBox(e));
    };
    if (!allowed(cellAt(R, C - 1)) || (R + 1 < m_rows.size() && !allowed(cellAt(R + 1, C - 1))))
        return refuse(tr("Warning"), tr("No vertical line is allowed in this position."));
    if (isBox(cellAt(R, C)->element()))
        insertColumns(C, 1);
    // The lower end needs a row, so one is added under the last. A box already there is moved
    // right, and a plain line fills the gap.
    if (R == m_rows.size() - 1) {
        appendRow();
    } else if (isBox(cellAt(R + 1, C)->element())) {
        if (insertColumnsAt(R + 1, C, 1))
            cellAt(R + 1, C)->setElement(newLine());
    }
    // Bit 2 is the half going down from this cell and bit 1 the half coming up from the next row;
    // they are set as a pair.
    cellAt(R, C)->addLinks(2);
    cellAt(R + 1, C)->addLinks(1);
    m_row = R + 1;
    m_unconverted = true;
    return true;
}

namespace {

void fillCell(codeAreaCell *cell, const SFCCodeCellSnapshot &r)
{
    cell->setHeight(r.height);
    cell->setWidth(r.width);
    cell->setLinks(r.links);
    cell->setCovered(r.covered);
    // The old element goes first, so a record without an element, or with a type the module cannot
    // create, leaves the cell empty.
    cell->clearElement();
    if (!r.hasElement)
        return;
    insModule *ins = insModule::instance();
    instructionBaseClass *e = ins ? ins->createElementByType(r.typeCode, r.operands) : nullptr;
    if (!e)
        return;
    e->revalidateOperands();
    e->setComment(r.note);
    cell->setElement(e);
}

} // namespace

// Replaces the whole grid. The first record's rowCount gives the height, with a minimum of one
// row; an empty list only clears.
void CodeAreaModel::restoreGrid(const SFCCodeCellSnapshots &grid)
{
    clearAll();
    if (grid.isEmpty())
        return;
    // With 5 rows now and 8 wanted, n is -3 and three rows are inserted; with 8 now and 5 wanted,
    // three are removed. Doing this at the top is harmless because the elements are already gone.
    const int n = m_rows.size() - std::max(1, grid.first().rowCount);
    if (n < 0)
        insertRows(0, -n);
    for (int i = 0; i < n; ++i)
        removeRows(0, 1);
    for (const SFCCodeCellSnapshot &r : grid)
        if (codeAreaCell *cell = cellAt(r.row, r.column))
            fillCell(cell, r);
    // The grid may have become shorter than the cursor's row.
    clampCurrentRow();
}

// Overwrites only the cells listed and adds no rows; records outside the grid are skipped.
void CodeAreaModel::restoreCells(const SFCCodeCellSnapshots &cells)
{
    for (const SFCCodeCellSnapshot &r : cells)
        if (codeAreaCell *cell = cellAt(r.row, r.column))
            fillCell(cell, r);
    m_unconverted = true;
}

bool CodeAreaModel::renameOperand(const OperandRename &rename)
{
    bool changed = false;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < kColumns; ++c) {
            codeAreaCell *cell = cellAt(r, c);
            instructionBaseClass *e = cell ? cell->element() : nullptr;
            if (!e || !e->definition())
                continue;
            QStringList ops = e->operands();
            // Works on a copy of the operands, so an element with no match is not written back and
            // does not mark the code as changed.
            if (!renameOperandList(e->definition()->mnemonic(), ops, rename))
                continue;
            e->setOperands(ops);
            e->revalidateOperands();
            changed = true;
        }
    if (changed)
        m_unconverted = true;
    return changed;
}

void CodeAreaModel::collectOperandUses(const QString &text, QStringList &out) const
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < kColumns; ++c) {
            const codeAreaCell *cell = cellAt(r, c);
            const instructionBaseClass *e = cell ? cell->element() : nullptr;
            // The whole operand must match, ignoring case: m0 finds M0 but not M01. A hit is
            // listed as one line, such as LD M0.
            if (e && e->definition() && e->operands().contains(text, Qt::CaseInsensitive))
                out << (QStringList{e->definition()->mnemonic()} + e->operands())
                           .join(QLatin1Char(' '));
        }
}

void CodeAreaModel::pasteRecord(const SFCCodeCellSnapshot &t)
{
    insModule *ins = insModule::instance();
    // A record lands at most one row below the grid, which the placement appends.
    if (!ins || t.row < 0 || t.row > m_rows.size())
        return;
    // placeInstruction works at the cursor. Unlike fillCell, this route applies the column rules
    // and makes room.
    setCurrentCell(t.row, t.column);
    if (const instructionDefinition *def = ins->definitionByType(t.typeCode)) {
        if (instructionBaseClass *e =
                placeInstruction(def, t.operands.isEmpty() ? nullptr : &t.operands)) {
            e->revalidateOperands();
            e->setComment(t.note);
        }
    }
    // Only the downward half is taken from the record, and its counterpart is set in the row
    // below. It is drawn at the record's own column, even if the instruction was moved or refused.
    if (!(t.links & 2))
        return;
    codeAreaCell *cell = cellAt(t.row, t.column);
    if (!cell)
        return;
    cell->addLinks(2);
    if (t.row == m_rows.size() - 1)
        appendRow();
    cellAt(t.row + 1, t.column)->addLinks(1);
    m_unconverted = true;
}

void CodeAreaModel::copyCell(const codeAreaCell *from, codeAreaCell *to)
{
    if (!from || !to)
        return;
    to->setRect(from->rect());
    to->setWidth(from->width());
    to->setHeight(from->height());
    to->setLinks(from->links());
    to->setLinkFlag(from->linkFlag());
    to->setCovered(from->isCovered());
    const instructionBaseClass *source = from->element();
    insModule *ins = insModule::instance();
    if (!source || !ins)
        return;
    // The target gets a new element of the same definition, so the two cells do not share one.
    instructionBaseClass *e = ins->createPlaceholderElement(source->definition());
    if (!e)
        return;
    e->setOperands(source->operands());
    e->revalidateOperands();
    to->setElement(e);
}

// Returns the message to show, or an empty string when the instruction is accepted. Kind 3 takes
// type 117 and whatever lets the rung go on; other kinds refuse type 117, and type 20 on an S
// device.
QString CodeAreaModel::sfcToolRefusal(int cellKind, int typeCode, const QStringList &operands,
                                      const instructionDefinition *definition)
{
    if (cellKind != 3) {
        if ((typeCode == 20 && operands.value(0).startsWith(QLatin1Char('S'))) || typeCode == 117)
            return tr("Error of instruction input format. \nAn unusable instruction of SFC Step.");
        return QString();
    }
    if (typeCode != 117 && definition && !definition->allowsFollowing())
        return tr("Error of instruction input format. \nAn unusable instruction of SFC TR.");
    return QString();
}

// Guards typed operands in kinds 1 and 3. For type 20 only the first operand matters; for type 117
// each one is refused.
bool CodeAreaModel::operandRefused(int cellKind, const instructionBaseClass *element, int operand,
                                   const QString &text)
{
    if (!element || (cellKind != 1 && cellKind != 3))
        return false;
    const int type = element->typeCode();
    // A symbol counts as the device it names, as the element stores it.
    return (type == 20 && operand == 0 &&
            deviceOfOperand(text).startsWith(QLatin1Char('S'), Qt::CaseInsensitive)) ||
           type == 117;
}

namespace {

// Returns the name as the list spells it, or an empty string if it is not there.
QString spelledAs(const QString &token, const QStringList &names)
{
    for (const QString &n : names)
        if (n.compare(token, Qt::CaseInsensitive) == 0)
            return n;
    return QString();
}

} // namespace

// Turns a typed line into a definition and its operands. For example, "ld  x0" is looked up as LD
// with operand X0. On null, operands stays empty, since it is filled only after the definition is
// found and available.
const instructionDefinition *CodeAreaModel::parseInstructionLine(const QString &text,
                                                                 QStringList &operands)
{
    operands.clear();
    insModule *ins = insModule::instance();
    const QString line = text.simplified();
    if (!ins || line.isEmpty())
        return nullptr;
    QStringList tokens;
    if (line.contains(QLatin1Char('"')))
        splitInstructionLine(line, tokens);
    else
        tokens = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (tokens.isEmpty())
        return nullptr;
    QStringList subroutines, functionBlocks;
    getSubroutineNames(subroutines);
    getFunctionBlockNames(functionBlocks);
    for (int i = 1; i < tokens.size(); ++i) {
        QString &t = tokens[i];
        // The order decides: a symbol becomes its address, then a subroutine or function block
        // name gets its listed spelling, and only the rest is upper-cased. Text starting with a
        // quote stays as typed.
        const QString address = symbolToAddress(t);
        if (!address.isEmpty()) {
            t = address;
            continue;
        }
        QString name = spelledAs(t, subroutines);
        if (name.isEmpty())
            name = spelledAs(t, functionBlocks);
        if (!name.isEmpty())
            t = name;
        else if (!t.startsWith(QLatin1Char('"')))
            t = t.toUpper();
    }
    const instructionDefinition *def = ins->definitionByName(tokens.first().toUpper());
    if (!def || !def->isAvailable())
        return nullptr;
    operands = tokens.mid(1);
    fitOperands(def, operands);
    return def;
}

// Cuts surplus operands and fills missing ones with the placeholder, so the list matches what the
// definition expects.
void CodeAreaModel::fitOperands(const instructionDefinition *definition, QStringList &operands)
{
    if (!definition)
        return;
    const int count = std::max(0, definition->operandCount());
    if (definition->typeCode() == 20) {
        // The coil's device, and a set value only for a timer or counter coil.
        while (operands.size() > 2)
            operands.removeLast();
        if (operands.isEmpty())
            operands << kPlaceholder;
        if (operands.size() == 1) {
            const QString first = operands.first().left(1).toUpper();
            if (first == QLatin1String("T") || first == QLatin1String("C"))
                operands << kPlaceholder;
        }
        return;
    }
    while (operands.size() > count)
        operands.removeLast();
    while (operands.size() < count)
        operands << kPlaceholder;
}

// The 21 texts are positional: adding or dropping one shifts the meaning of those after it.
QStringList CodeAreaModel::axisConfigDefaults()
{
    return {"K1",       "M100", "K10000", "E360.0", "E200.0", "E10000.0", "E10000.0",
            "E10000.0", "M101", "E360.0", "E0.0",   "SM104",  "SM105",    "M104",
            "M105",     "M106", "M107",   "Y100",   "Y101",   "Y102",     "D100"};
}
