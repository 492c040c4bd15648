// Find, replace and go-to in a function-block body. The searches read the body itself
// (grids, texts, titles and notes), not the widgets; a hit moves the frame's cursor.
// Each ladder replacement is its own undo command; instruction-list replacements are
// edits of the network's text view and stay on its own undo.
#include "fbcontentframe.h"

#include "codearea.h"
#include "codeareamodel.h"
#include "commonfunctions.h"
#include "documentrename.h"
#include "fbclipboardcodec.h"
#include "fbcodearea.h"
#include "fbcommands.h"
#include "fblistitem.h"
#include "findoptions.h"
#include "globalstate.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "wndtype.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUndoStack>

#include <algorithm>
#include <climits>

namespace {

const QLatin1Char kQuote('"');

// The query as words: split at single blanks (empty words kept), or by the instruction
// tokenizer when it holds a quoted text.
QStringList queryTokens(const QString &text)
{
    // Two blanks in "LD  X0" give LD, an empty word and X0; instructionMatches() then compares the
    // empty word with the first operand.
    if (!text.contains(kQuote))
        return text.split(QLatin1Char(' '));
    QStringList tokens;
    splitInstructionLine(text, tokens);
    return tokens;
}

QString normalizedLine(const QString &line)
{
    // Trims the ends and reduces blank runs, so "  LD   X0 " becomes "LD X0". A line with a quote
    // goes through the tokenizer instead, because simplified() would also shorten the blanks
    // inside the quoted text.
    if (!line.contains(kQuote))
        return line.simplified();
    QStringList tokens;
    splitInstructionLine(line, tokens);
    return tokens.join(QLatin1Char(' '));
}

// Where character normalizedPos of the normalized line stands in the line itself: blank
// runs outside quotes count as one character, leading blanks as none.
int rawPosition(const QString &line, int normalizedPos)
{
    // In "  LD   X0", normalized position 3 maps to 7: two leading blanks are skipped, L and D
    // count as 0 and 1, and the run of three blanks counts as 2. Position 5 lies past the last
    // character and gives the line length, 9.
    const int length = line.size();
    int i = 0;
    while (i < length && line.at(i).isSpace())
        ++i;
    int n = 0;
    bool quoted = false;
    while (i < length) {
        if (n >= normalizedPos)
            return i;
        const QChar ch = line.at(i);
        if (!quoted && ch.isSpace()) {
            while (i < length && line.at(i).isSpace())
                ++i;
            ++n;
            continue;
        }
        if (ch == kQuote)
            quoted = !quoted;
        ++n;
        ++i;
    }
    return length;
}

// The first occurrence of joined in the line as whole tokens, ignoring case: its start
// and length in the line; false when there is none.
bool lineHit(const QString &line, const QString &joined, int &start, int &length)
{
    // The search runs on the normalized line, and both ends of the hit are mapped back separately,
    // so the length covers extra blanks inside the hit but not those that follow it. Start and
    // length stay untouched when nothing is found.
    const QString normalized = normalizedLine(line);
    const int at = indexOfInstructionText(normalized, joined, 0, Qt::CaseInsensitive, true);
    if (at < 0 || joined.isEmpty())
        return false;
    start = rawPosition(line, at);
    length = rawPosition(line, at + joined.size()) - start;
    return true;
}

// The instruction-list text of a replacement: a quoted text's tokens go back separated
// by tabs.
QString listText(const QString &text)
{
    if (!text.contains(kQuote))
        return text;
    QStringList tokens;
    splitInstructionLine(text, tokens);
    return tokens.join(QLatin1Char('\t'));
}

// Gives null for a missing grid, a missing cell or a cell without an element, which the match
// functions accept, so callers can pass the result straight on.
const instructionBaseClass *elementAt(const CodeAreaModel *grid, int row, int column)
{
    const codeAreaCell *cell = grid ? grid->cellAt(row, column) : nullptr;
    return cell ? cell->element() : nullptr;
}

// The first word must be the mnemonic, in either case; the remaining words must equal the leading
// operands exactly. "MOV D0" therefore matches an element MOV D0 D1, while a query with more words
// than the element has operands fails. Elements of type 0 never match.
bool instructionMatches(const instructionBaseClass *e, const QStringList &tokens)
{
    if (!e || !e->definition() || tokens.isEmpty() || e->typeCode() == 0)
        return false;
    if (e->definition()->mnemonic().compare(tokens.first(), Qt::CaseInsensitive) != 0)
        return false;
    const int n = tokens.size() - 1;
    const QStringList operands = e->operands();
    if (operands.size() < n)
        return false;
    for (int k = 0; k < n; ++k)
        if (operands.at(k) != tokens.at(k + 1))
            return false;
    return true;
}

// Compares whole operands with case respected, so X1 does not hit X10.
bool componentMatches(const instructionBaseClass *e, const QString &text)
{
    return e && e->typeCode() != 0 && e->operands().contains(text);
}

bool isCatalogueMnemonic(const QString &word)
{
    insModule *ins = insModule::instance();
    return ins && ins->definitionByName(word);
}

} // namespace

// ---- find

bool fbContentFrame::find(const QString &text)
{
    // Find type 3 searches titles and notes and ignores the code. In text mode the other types
    // search alike; in ladder mode type 2 looks for an instruction, and the rest look for an
    // operand equal to the unsplit query.
    if (text.isEmpty() || m_body.networks.empty())
        return false;
    const tv::FindOptions o = tv::currentFindOptions();
    if (o.findType == 3)
        return findNetwork(text);
    const QStringList tokens = queryTokens(text);
    if (m_body.codeMode != 0)
        return findInText(tokens);
    return findInLadder(tokens, text, o.findType == 2);
}

bool fbContentFrame::findInLadder(const QStringList &tokens, const QString &text, bool instruction)
{
    const tv::FindOptions o = tv::currentFindOptions();
    const int count = int(m_body.networks.size());
    auto matches = [&](const CodeAreaModel *grid, int r, int c) {
        const instructionBaseClass *e = elementAt(grid, r, c);
        return instruction ? instructionMatches(e, tokens) : componentMatches(e, text);
    };
    // Returning true here lets the walks below move the cursor and end in one statement.
    auto hit = [&](int n, int r, int c) {
        setCurrentFocusPos(n + 1, r, c);
        return true;
    };
    // From (n0, r0, c0) on, networks and rows in order.
    auto walkDown = [&](int n0, int r0, int c0) {
        // A start column of kColumns, which results when the cursor is in the last column, leaves
        // that row empty, and the walk goes on with the next row at column 0. The same holds for a
        // start row past the end of the network.
        for (int n = std::max(0, n0); n < count; ++n) {
            const CodeAreaModel *grid = m_body.networks[size_t(n)]->grid.get();
            const int rows = grid ? grid->rowCount() : 0;
            for (int r = n == n0 ? std::max(0, r0) : 0; r < rows; ++r)
                for (int c = n == n0 && r == r0 ? std::max(0, c0) : 0; c < CodeAreaModel::kColumns;
                     ++c)
                    if (matches(grid, r, c))
                        return hit(n, r, c);
        }
        return false;
    };
    // From (n0, r0, c0) back to the start of the body.
    auto walkUp = [&](int n0, int r0, int c0) {
        for (int n = std::min(n0, count - 1); n >= 0; --n) {
            const CodeAreaModel *grid = m_body.networks[size_t(n)]->grid.get();
            const int rows = grid ? grid->rowCount() : 0;
            int firstRow = rows - 1;
            int firstColumn = CodeAreaModel::kColumns - 1;
            // Only a start row that exists limits the walk; with INT_MAX it begins at the last
            // cell of the network. A start column of -1, one left of column 0, skips the row and
            // continues in the one above.
            if (n == n0 && r0 < rows) {
                firstRow = r0;
                firstColumn = std::min(c0, firstColumn);
            }
            for (int r = firstRow; r >= 0; --r)
                for (int c = r == firstRow ? firstColumn : CodeAreaModel::kColumns - 1; c >= 0; --c)
                    if (matches(grid, r, c))
                        return hit(n, r, c);
        }
        return false;
    };
    // Keeps the start inside the body; find() has already returned for a body without networks,
    // for which these limits would be reversed.
    const int n0 = std::clamp(m_currentNetwork, 0, count - 1);
    if (o.findDirection != 1) {
        // Starts one cell past the cursor, so a repeated search leaves the present hit. If nothing
        // follows and looping is on, the second pass covers the whole body, the cursor cell
        // included, so a single hit is found again.
        if (walkDown(n0, m_currentRow, m_currentColumn + 1))
            return true;
        return o.loopLookup && walkDown(0, 0, 0);
    }
    if (walkUp(n0, m_currentRow, m_currentColumn - 1))
        return true;
    return o.loopLookup && walkUp(count - 1, INT_MAX, CodeAreaModel::kColumns - 1);
}

bool fbContentFrame::findInText(const QStringList &tokens)
{
    const tv::FindOptions o = tv::currentFindOptions();
    const QString joined = tokens.join(QLatin1Char(' '));
    const int count = int(m_body.networks.size());
    const int n0 = std::clamp(m_currentNetwork, 0, count - 1);
    // The text cursor of the current network: where its selection starts.
    int l0 = 0, p0 = -1;
    if (fbListItem *it = item(n0)) {
        const QTextCursor c = it->codeArea()->textCursor();
        const QTextBlock block = c.document()->findBlock(c.selectionStart());
        l0 = block.blockNumber();
        p0 = c.selectionStart() - block.position();
    }
    // Records and scrolls to the hit first, since setCurrentFocusPos() does not place the text
    // cursor in this mode, and then selects it in the editor. The selection's start is where the
    // next search measures from.
    auto select = [&](int n, int line, int start, int length) {
        setCurrentFocusPos(n + 1, line, start);
        if (fbListItem *it = item(n)) {
            fbCodeArea *area = it->codeArea();
            const QTextBlock block = area->document()->findBlockByNumber(line);
            QTextCursor c(block);
            c.setPosition(block.position() + start);
            c.setPosition(block.position() + start + length, QTextCursor::KeepAnchor);
            area->setTextCursor(c);
            area->setFocus(Qt::OtherFocusReason);
        }
        return true;
    };
    // before < 0: the hit must come before the cursor, > 0 after it, 0 anywhere.
    auto walk = [&](bool down, int before) {
        // A search bound to the cursor starts in its network; an unbound one starts at the first
        // or last network, depending on direction.
        int n = down ? (before ? n0 : 0) : (before ? n0 : count - 1);
        for (; n >= 0 && n < count; n += down ? 1 : -1) {
            // The index in this split is used by select() as the block number in the editor's
            // document, so the body's text and the document must agree line by line.
            const QStringList lines = m_body.networks[size_t(n)]->text.split(QLatin1Char('\n'));
            const int last = lines.size() - 1;
            for (int k = 0; k <= last; ++k) {
                const int line = down ? k : last - k;
                int start = 0, length = 0;
                if (!lineHit(lines.at(line), joined, start, length))
                    continue;
                if (before > 0 && n == n0 && (line < l0 || (line == l0 && start <= p0)))
                    continue;
                if (before < 0 && n == n0 && (line > l0 || (line == l0 && start >= p0)))
                    continue;
                return select(n, line, start, length);
            }
        }
        return false;
    };
    const bool down = o.findDirection != 1;
    if (walk(down, down ? 1 : -1))
        return true;
    // The looping pass drops the cursor limit and therefore also sees the hits the first pass had
    // to leave out.
    return o.loopLookup && walk(down, 0);
}

bool fbContentFrame::findNetwork(const QString &text)
{
    const tv::FindOptions o = tv::currentFindOptions();
    const Qt::CaseSensitivity cs = o.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto test = [&](const QString &s) {
        return o.wholeMatching ? s.compare(text, cs) == 0 : s.contains(text, cs);
    };
    const int count = int(m_body.networks.size());
    const int i0 = std::clamp(m_currentNetwork, 0, count - 1);
    // Network indexes in the order they are tested, the current one first. With five networks and
    // index 2 current, a downward search tries 2, 3, 4 and, when looping, then 2, 1, 0; an upward
    // one tries 2, 1, 0 and then 4, 3, 2.
    QList<int> order;
    if (o.findDirection != 1) {
        for (int i = i0; i < count; ++i)
            order << i;
        if (o.loopLookup)
            for (int i = i0; i >= 0; --i)
                order << i;
    } else {
        for (int i = i0; i >= 0; --i)
            order << i;
        if (o.loopLookup)
            for (int i = count - 1; i >= i0; --i)
                order << i;
    }
    for (const int i : qAsConst(order)) {
        const fbbody::Network &n = *m_body.networks[size_t(i)];
        if (test(n.title) || test(n.note)) {
            // The found network is brought into view with the cursor at its start.
            setCurrentFocusPos(i + 1, 0, 0);
            return true;
        }
    }
    return false;
}

// Appends the hits of this body to the list without clearing it, so results of several windows can
// share one list. The cursor stays where it is, and a title search adds nothing.
void fbContentFrame::findAll(const QString &text, const QString &windowTitle,
                             QList<FIND_RESULT> &hits)
{
    const tv::FindOptions o = tv::currentFindOptions();
    if (text.isEmpty() || o.findType == 3)
        return;
    const QStringList tokens = queryTokens(text);
    const bool instruction = o.findType == 2;
    // A word the catalogue does not know cannot be the mnemonic of an instruction, so the walk is
    // spared.
    if (instruction && !isCatalogueMnemonic(tokens.first()))
        return;
    FIND_RESULT r;
    r.wndType = WND_FUNCTION_BLOCK;
    r.codeMode = m_body.codeMode;
    r.wndName = windowTitle;
    const int count = int(m_body.networks.size());
    if (m_body.codeMode != 0) {
        const QString joined = tokens.join(QLatin1Char(' '));
        for (int n = 0; n < count; ++n) {
            const QStringList lines = m_body.networks[size_t(n)]->text.split(QLatin1Char('\n'));
            for (int line = 0; line < lines.size(); ++line) {
                int start = 0, length = 0;
                if (!lineHit(lines.at(line), joined, start, length))
                    continue;
                // Rows and columns are stored from 0 and networks from 1, which is what
                // gotoSearchedPos() expects back.
                r.row = line;
                r.column = start;
                r.network = n + 1;
                hits << r;
                // selectStlHit() later takes the length of this word to decide how much of the
                // line to select.
                m_lastFindText = tokens.first();
            }
        }
        return;
    }
    for (int n = 0; n < count; ++n) {
        const CodeAreaModel *grid = m_body.networks[size_t(n)]->grid.get();
        const int rows = grid ? grid->rowCount() : 0;
        for (int row = 0; row < rows; ++row) {
            for (int c = 0; c < CodeAreaModel::kColumns; ++c) {
                const instructionBaseClass *e = elementAt(grid, row, c);
                // A cell gives one result even when several of its operands equal the text.
                if (!e ||
                    !(instruction ? instructionMatches(e, tokens) : componentMatches(e, text)))
                    continue;
                r.row = row;
                r.column = c;
                r.network = n + 1;
                hits << r;
            }
        }
    }
}

// ---- replace

bool fbContentFrame::replaceAnnotations(int network, const QString &text,
                                        const QString &replacement)
{
    if (network < 0 || network >= int(m_body.networks.size()))
        return false;
    const tv::FindOptions o = tv::currentFindOptions();
    const Qt::CaseSensitivity cs = o.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const fbbody::Network &n = *m_body.networks[size_t(network)];
    bool changed = false;
    // Copied before anything is pushed: QUndoStack::push() runs the command at once, and that may
    // change the network these strings come from.
    const QString texts[] = {n.title, n.note};
    // Kind 1 is the title and kind 2 the note, as passed to the command. Each changed text becomes
    // its own undo step.
    for (int kind = 1; kind <= 2; ++kind) {
        QString s = texts[kind - 1];
        if (o.wholeMatching) {
            if (s.compare(text, cs) != 0)
                continue;
            s = replacement;
        } else {
            s.replace(text, replacement, cs);
        }
        // Without this check, a text that has no hit or is replaced by itself would leave an undo
        // step that does nothing.
        if (s == texts[kind - 1])
            continue;
        m_undoStack->push(new fbNetworkAnnotationCommand(this, kind, network, s));
        changed = true;
    }
    return changed;
}

namespace {

// An instruction line through the code area's own parsing, which also normalizes it:
// the definition, or null when the line names nothing that may be inserted.
const instructionDefinition *parsedLine(const QString &line, int column, QStringList &operands)
{
    // The operands come back through the reference in parsed form, and callers hand those to the
    // command. For the width rule below, in column kColumns - 1 one operand still fits and two do
    // not.
    const instructionDefinition *d = CodeAreaModel::parseInstructionLine(line, operands);
    if (!d || !d->isAvailable())
        return nullptr;
    // A type-20 instruction takes a column for each operand.
    if (d->typeCode() == 20 && column + operands.size() > CodeAreaModel::kColumns)
        return nullptr;
    return d;
}

} // namespace

bool fbContentFrame::replaceInstructionAt(int network, int row, int column,
                                          const QStringList &tokens, const QString &replacement)
{
    if (network < 0 || network >= int(m_body.networks.size()))
        return false;
    const instructionBaseClass *e =
        elementAt(m_body.networks[size_t(network)]->grid.get(), row, column);
    if (!e)
        return false;
    // The replacement stands for the mnemonic and for the operands named in the query; operands
    // beyond those are kept. For the element MOV D0 D1, the query "MOV D0" and the replacement
    // "ADD D5", the line to parse is "ADD D5 D1".
    QStringList words{replacement};
    words << e->operands().mid(std::max(0, int(tokens.size()) - 1));
    QStringList operands;
    const instructionDefinition *d = parsedLine(words.join(QLatin1Char(' ')), column, operands);
    // A line that does not parse or may not stand in this cell is refused before anything is
    // pushed, so false means the grid is unchanged.
    if (!d || !canPlaceAt(network, row, column, d))
        return false;
    // The command receives the place, type code and operands rather than the element, which may
    // not outlive the change.
    m_undoStack->push(new fbReplaceCommand(this, network, row, column, d->typeCode(), operands));
    return true;
}

bool fbContentFrame::replaceOperandAt(int network, int row, int column, const QString &text,
                                      const QString &replacement)
{
    if (network < 0 || network >= int(m_body.networks.size()))
        return false;
    const instructionBaseClass *e =
        elementAt(m_body.networks[size_t(network)]->grid.get(), row, column);
    if (!e || !e->definition())
        return false;
    QStringList operands = e->operands();
    // Takes the first operand equal to the text, so a call changes one operand and replaceAll()
    // calls again for further ones.
    const int at = operands.indexOf(text);
    if (at < 0)
        return false;
    operands[at] = replacement;
    QStringList parsed;
    // The whole instruction is parsed again with its own mnemonic, so a new operand has to pass
    // the same rules as a typed line.
    const instructionDefinition *d = parsedLine(
        QStringList(QStringList{e->definition()->mnemonic()} + operands).join(QLatin1Char(' ')),
        column, parsed);
    if (!d || !canPlaceAt(network, row, column, d))
        return false;
    m_undoStack->push(new fbReplaceCommand(this, network, row, column, d->typeCode(), parsed));
    return true;
}

// Replaces the hit under the cursor, if there is one, and moves on to the next. When the cursor is
// not on a hit, the call only searches. In most paths the result tells whether a further hit was
// found, not whether something was replaced.
bool fbContentFrame::replace(const QString &text, const QString &replacement)
{
    // Online or simulating, nothing edits.
    if (text.isEmpty() || m_body.networks.empty() || isOnlineOrSimulating())
        return false;
    const tv::FindOptions o = tv::currentFindOptions();
    if (o.findType == 3) {
        // The search comes first because it makes the found network current, and that is the one
        // whose title and note are then changed.
        const bool found = find(text);
        if (replaceAnnotations(m_currentNetwork, text, replacement))
            return find(text);
        return found;
    }
    const QStringList tokens = queryTokens(text);
    if (m_body.codeMode != 0) {
        fbListItem *it = item(m_currentNetwork);
        if (!it)
            return find(text);
        fbCodeArea *area = it->codeArea();
        QTextCursor c = area->textCursor();
        // Normalized like the query, so a selection that differs only in its blanks or in case
        // still counts as the hit.
        const QString selected = normalizedLine(c.selectedText());
        if (!c.hasSelection() ||
            selected.compare(tokens.join(QLatin1Char(' ')), Qt::CaseInsensitive) != 0)
            return find(text);
        c.insertText(listText(replacement));
        // The cursor now stands behind the inserted text, so the next downward search does not hit
        // a replacement that itself contains the query.
        area->setTextCursor(c);
        return find(text);
    }
    // An invalid current network gives a null grid, hence a null element that matches nothing, and
    // the call falls through to the search.
    const CodeAreaModel *grid = m_currentNetwork >= 0 && m_currentNetwork < networkCount()
                                    ? m_body.networks[size_t(m_currentNetwork)]->grid.get()
                                    : nullptr;
    const instructionBaseClass *e = elementAt(grid, m_currentRow, m_currentColumn);
    // The results are ignored on purpose of flow: a replacement that is refused leaves the cell
    // alone, and the search continues behind it either way.
    if (o.findType == 2 && instructionMatches(e, tokens))
        replaceInstructionAt(m_currentNetwork, m_currentRow, m_currentColumn, tokens, replacement);
    else if (o.findType != 2 && componentMatches(e, text))
        replaceOperandAt(m_currentNetwork, m_currentRow, m_currentColumn, text, replacement);
    return find(text);
}

// Works through the body from its first network, whatever the cursor position or search direction.
// The result tells whether at least one replacement was made.
bool fbContentFrame::replaceAll(const QString &text, const QString &replacement)
{
    if (text.isEmpty() || isOnlineOrSimulating())
        return false;
    const tv::FindOptions o = tv::currentFindOptions();
    const int count = int(m_body.networks.size());
    bool changed = false;
    if (o.findType == 3) {
        for (int n = 0; n < count; ++n)
            changed = replaceAnnotations(n, text, replacement) || changed;
        return changed;
    }
    const QStringList tokens = queryTokens(text);
    if (m_body.codeMode != 0) {
        const QString joined = tokens.join(QLatin1Char(' '));
        for (int n = 0; n < count; ++n) {
            fbListItem *it = item(n);
            if (!it)
                continue;
            fbCodeArea *area = it->codeArea();
            QTextCursor c(area->document());
            // Joins the changes in one network into a single step of that editor's undo history.
            c.beginEditBlock();
            for (QTextBlock b = area->document()->begin(); b.isValid(); b = b.next()) {
                const QString normalized = normalizedLine(b.text());
                if (indexOfInstructionText(normalized, joined, 0, Qt::CaseInsensitive, true) < 0)
                    continue;
                // A line with a hit is rewritten from its normalized form, so its blanks are
                // reduced too; lines without a hit keep theirs.
                const QString line = replaceInstructionText(normalized, joined, replacement,
                                                            Qt::CaseInsensitive, true);
                c.setPosition(b.position());
                // A block's length includes its separator. Leaving that out of the selection keeps
                // the line from being joined with the next one.
                c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
                c.insertText(listText(line));
                changed = true;
            }
            c.endEditBlock();
        }
        return changed;
    }
    const bool instruction = o.findType == 2;
    if (instruction && !isCatalogueMnemonic(tokens.first()))
        return false;
    // The grids are read again at every cell: a replacement may add rows.
    for (int n = 0; n < count; ++n) {
        for (int row = 0;; ++row) {
            const CodeAreaModel *grid = m_body.networks[size_t(n)]->grid.get();
            if (!grid || row >= grid->rowCount())
                break;
            for (int c = 0; c < CodeAreaModel::kColumns; ++c) {
                const instructionBaseClass *e = elementAt(grid, row, c);
                if (instruction) {
                    if (!instructionMatches(e, tokens))
                        continue;
                    // A refused replacement ends the whole run, not just this cell. Earlier ones
                    // stay in place as undo commands, and the result reports whether there were
                    // any.
                    if (!replaceInstructionAt(n, row, c, tokens, replacement))
                        return changed;
                    changed = true;
                    continue;
                }
                if (!componentMatches(e, text))
                    continue;
                // Once for each operand equal to the text, each its own command.
                const int times = e->operands().count(text);
                for (int k = 0; k < times; ++k) {
                    if (!replaceOperandAt(n, row, c, text, replacement))
                        return changed;
                    changed = true;
                }
            }
        }
    }
    return changed;
}

// Collects each use of an operand as one line of text, appending to the list. Ladder elements are
// compared by whole operand without regard to case, unlike componentMatches(), and give one line
// however often the operand occurs in them.
void fbContentFrame::collectInstructionUses(const QString &text, QStringList &out) const
{
    for (const auto &network : m_body.networks) {
        if (m_body.codeMode != 0) {
            for (const QString &line : network->text.split(QLatin1Char('\n'))) {
                const QString use = operandUseInLine(line, text);
                if (!use.isEmpty())
                    out << use;
            }
            continue;
        }
        const CodeAreaModel *grid = network->grid.get();
        // The grid is tested in the loop condition, so a network without one adds nothing.
        for (int row = 0; grid && row < grid->rowCount(); ++row)
            for (int c = 0; c < CodeAreaModel::kColumns; ++c) {
                const instructionBaseClass *e = elementAt(grid, row, c);
                if (!e || !e->definition() || !e->operands().contains(text, Qt::CaseInsensitive))
                    continue;
                out << (QStringList{e->definition()->mnemonic()} + e->operands())
                           .join(QLatin1Char(' '));
            }
    }
}

// Renames in place instead of pushing a command, so the change is not a step of the frame's undo
// stack. Text networks are changed through their editor documents, ladder networks directly in
// their grids.
bool fbContentFrame::renameOperand(const OperandRename &rename)
{
    if (rename.isNoop())
        return false;
    const int count = int(m_body.networks.size());
    bool changed = false;
    for (int n = 0; n < count; ++n) {
        if (m_body.codeMode != 0) {
            fbListItem *it = item(n);
            fbCodeArea *area = it ? it->codeArea() : nullptr;
            if (!area)
                continue;
            // The area's own history is renamed with its lines; the cursor keeps its line.
            const QTextCursor before = area->textCursor();
            const int line = before.blockNumber(), column = before.positionInBlock();
            if (tv::ui::renameDocumentOperands(area->document(), rename))
                changed = true;
            const QTextBlock back = area->document()->findBlockByNumber(line);
            if (back.isValid()) {
                QTextCursor c(back);
                // The line may have become shorter. With 6 characters the block length is 7, so an
                // old column of 10 is limited to 6, the end of the line.
                c.setPosition(back.position() + std::min(column, back.length() - 1));
                area->setTextCursor(c);
            }
            continue;
        }
        CodeAreaModel *grid = m_body.networks[size_t(n)]->grid.get();
        // Remembered and put back after the rename, so that changing a name leaves the network's
        // unconverted mark as it was.
        const bool unconverted = grid && grid->isUnconverted();
        if (!grid || !grid->renameOperand(rename))
            continue;
        grid->setUnconverted(unconverted);
        // The grid is changed behind the widget's back, so a widget that shows it has to be told
        // to repaint.
        if (fbListItem *it = existingItem(n))
            if (fbCodeArea *area = it->codeArea())
                area->viewport()->update();
        changed = true;
    }
    // The commands keep operand texts of their own: they follow, so that no undo or redo
    // puts the old name back; the rename is taken back where it was made.
    renameUndoRecords(*m_undoStack, rename);
    // Done even if the body had no use of the name, since copied instructions and undo records can
    // still carry it.
    fbClipboard::renameClipboard(rename);
    if (!changed)
        return false;
    // No command was pushed, so the handler of the stack's indexChanged signal does not run; its
    // work is done here by hand.
    m_bytesStale = true;
    m_edited = true;
    emit programEdited();
    setProjectModified();
    return true;
}

// ---- go-to

void fbContentFrame::gotoIndex(int No, int Row, int Col)
{
    // Comes before the clamp, whose upper limit would otherwise lie below its lower one.
    if (networkCount() == 0)
        return;
    No = std::clamp(No, 1, networkCount());
    // A row or column of 0 means that no cell was given; the call then goes to the network's title
    // instead.
    if (Row != 0 && Col != 0) {
        // The dialog counts rows and columns from 1, in both views.
        if (m_body.codeMode != 0)
            selectStlHit(No, Row - 1, Col - 1);
        else
            setCurrentFocusPos(No, std::max(0, Row - 1),
                               std::clamp(Col - 1, 0, CodeAreaModel::kColumns - 1));
        return;
    }
    if (fbListItem *it = item(No - 1)) {
        m_scrollArea->ensureWidgetVisible(it->titleEdit());
        it->focusTitle();
    }
}

// Takes positions as findAll() stores them, with row and column from 0. A network number outside
// the body is ignored rather than clamped, so a result for a network that is gone leads nowhere.
void fbContentFrame::gotoSearchedPos(int No, int row, int column)
{
    if (No < 1 || No > networkCount())
        return;
    if (m_body.codeMode != 0)
        selectStlHit(No, row, column);
    else
        setCurrentFocusPos(No, std::max(0, row),
                           std::clamp(column, 0, CodeAreaModel::kColumns - 1));
}

void fbContentFrame::selectStlHit(int No, int line, int position)
{
    fbListItem *it = item(No - 1);
    if (!it)
        return;
    fbCodeArea *area = it->codeArea();
    // A negative line becomes the first one, while a line past the end gives an invalid block and
    // leaves the cursor untouched.
    const QTextBlock block = area->document()->findBlockByNumber(std::max(0, line));
    if (!block.isValid())
        return;
    setCurrentFocusPos(No, block.blockNumber(), position);
    // End of the line without its separator, used as the limit for the selection. For a block at
    // 100 with 8 characters this is 108; position 5 with a search word of 4 characters selects 105
    // to 108 instead of running to 109.
    const int end = block.position() + block.length() - 1;
    QTextCursor c(block);
    c.setPosition(std::min(block.position() + std::max(0, position), end));
    // With a remembered search word, as many characters as it has are selected from the position
    // on; without one, the rest of the line is.
    if (!m_lastFindText.isEmpty())
        c.setPosition(std::min(c.position() + int(m_lastFindText.size()), end),
                      QTextCursor::KeepAnchor);
    else
        c.setPosition(end, QTextCursor::KeepAnchor);
    area->setTextCursor(c);
    area->setFocus(Qt::OtherFocusReason);
}
