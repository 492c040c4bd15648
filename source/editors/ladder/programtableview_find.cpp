// Find and replace in the ladder view: components (operands), instructions (mnemonic
// and named operands) and strings (network notes and operand notes), with the find
// dialog's options read at each request.
#include "programtableview.h"

#include "commonfunctions.h"
#include "findoptions.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "laddercommands.h"
#include "ladderhost.h"

#include <QUndoStack>

namespace {

// Text without a quote is split at each single space and keeps empty parts, so an empty text still
// gives one empty token. Text with a quote goes through splitInstructionLine, because a plain
// split would cut a quoted constant at its inner spaces.
QStringList findTokens(const QString &text)
{
    QStringList tokens;
    if (text.contains(QLatin1Char('"')))
        splitInstructionLine(text, tokens);
    else
        tokens = text.split(QLatin1Char(' '));
    return tokens;
}

// A quoted text matches only itself; anything else ignores case.
bool operandMatches(const QString &operand, const QString &text)
{
    if (text.startsWith(QLatin1Char('"')))
        return operand == text;
    return operand.compare(text, Qt::CaseInsensitive) == 0;
}

bool noteMatches(const QString &note, const QString &text, const tv::FindOptions &o)
{
    // An empty note has to be turned down here, since contains() accepts an empty search text for
    // any string.
    if (note.isEmpty())
        return false;
    const Qt::CaseSensitivity cs = o.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return o.wholeMatching ? note.compare(text, cs) == 0 : note.contains(text, cs);
}

// Gives null for a header row, for column 0 and for columns past the grid. Callers take null as no
// match, so they can pass a position without checking it first.
const instructionBaseClass *elementAt(const ladderRow *row, int column)
{
    if (!row || row->kind() != ladderRow::Grid || column < 1 || column >= ladderRow::kColumns)
        return nullptr;
    return row->cell(column)->element(); // reads only: a packed row stays packed
}

} // namespace

// The shared test behind find, findAll, replace and the instruction case of replaceAll. Type 1
// needs one operand equal to the whole text, type 2 compares the tokens with the mnemonic and
// operands in order, and type 3 looks at notes.
bool programTableView::cellMatches(int row, int column, int findType, const QString &text,
                                   const QStringList &tokens) const
{
    const ladderRow *r = m_data->rowAt(row);
    if (!r)
        return false;
    const tv::FindOptions o = tv::currentFindOptions();
    // For the other types a header falls through to elementAt, which returns null for it.
    if (findType == 3 && r->kind() == ladderRow::Header)
        return column == 1 && noteMatches(r->note(), text, o);
    const instructionBaseClass *e = elementAt(r, column);
    if (!e)
        return false;
    const QStringList ops = e->operands();
    switch (findType) {
    case 1:
        for (const QString &op : ops)
            if (operandMatches(op, text))
                return true;
        return false;
    case 2: {
        // The mnemonic is compared with case. The text may name fewer operands than the element
        // has: "MOV D0" gives two tokens and matches MOV D0 D10, as one named operand is covered
        // by two. The size test also keeps ops.at(i - 1) in range below.
        if (!e->definition() || e->definition()->mnemonic() != tokens.value(0) ||
            ops.size() < tokens.size() - 1)
            return false;
        for (int i = 1; i < tokens.size(); ++i)
            if (!operandMatches(ops.at(i - 1), tokens.at(i)))
                return false;
        return true;
    }
    case 3:
        for (const QString &op : ops)
            if (noteMatches(ladderEditorHost::current().noteOf(op), text, o))
                return true;
        return false;
    default: return false;
    }
}

// The column in from is the first one tried, and the grid scans clamp it to valid columns.
// hitColumn is written just on a hit.
bool programTableView::scanRow(int row, int from, bool forward, int findType, const QString &text,
                               const QStringList &tokens, int &hitColumn) const
{
    const ladderRow *r = m_data->rowAt(row);
    if (!r)
        return false;
    if (r->kind() == ladderRow::Header) {
        // Only the string search looks at headers: their note, at column 1.
        if (findType != 3 || !cellMatches(row, 1, 3, text, tokens))
            return false;
        // The header's single hit position is column 1, so a forward scan starting at 2 has
        // already passed it, and so has a backward scan starting at 0.
        if ((forward && from > 1) || (!forward && from < 1))
            return false;
        hitColumn = 1;
        return true;
    }
    if (forward) {
        for (int c = std::max(1, from); c < ladderRow::kColumns; ++c)
            if (cellMatches(row, c, findType, text, tokens)) {
                hitColumn = c;
                return true;
            }
    } else {
        // A backward start of 0 or less leaves this loop empty, so a search standing on column 1
        // goes on to the row above.
        for (int c = std::min(ladderRow::kColumns - 1, from); c >= 1; --c)
            if (cellMatches(row, c, findType, text, tokens)) {
                hitColumn = c;
                return true;
            }
    }
    return false;
}

void programTableView::showHit(int row, int column)
{
    m_currentRow = row;
    m_currentColumn = column;
    if (viewRowOfDataRow(row) < 0)
        setCurrentCell(row, column);
    else
        selectCell(row, column);
}

// Searches outward from the current cell: the rest of its row, then the following rows, then, with
// loopLookup, round the end of the program. The current cell itself is left out until the wrap, so
// repeated calls walk from hit to hit. For an empty program res keeps the caller's value.
void programTableView::find(const QString &text, bool &res)
{
    if (m_data->rowCount() == 0)
        return;
    const tv::FindOptions o = tv::currentFindOptions();
    const QStringList tokens = findTokens(text);
    if (o.findType == 2) {
        insModule *ins = insModule::instance();
        if (!ins || !ins->definitionByName(tokens.value(0))) {
            res = false;
            return;
        }
    }
    res = false;
    const int r = m_currentRow, c = m_currentColumn;
    const int last = m_data->rowCount() - 1;
    const int type = o.findType;
    const bool down = o.findDirection == 2;
    int hit = -1;
    auto headerSkipped = [&](int row) {
        return type != 3 && m_data->rowAt(row)->kind() == ladderRow::Header;
    };
    auto found = [&](int row, int column) {
        showHit(row, column);
        res = true;
    };
    if (down) {
        // A header has one hit position, so a string search standing on a header goes straight to
        // the next row instead of finding the same note again.
        if (r >= 0 && !(type == 3 && isHeaderRow(r)) &&
            scanRow(r, c + 1, true, type, text, tokens, hit))
            return found(r, hit);
        for (int row = r + 1; row <= last; ++row)
            if (!headerSkipped(row) && scanRow(row, 1, true, type, text, tokens, hit))
                return found(row, hit);
        // The wrap includes row r and scans it from column 1, so a sole match in the current cell
        // is found again: at (4, 3) the search tries row 4 from column 4, the rows below, then
        // rows 0 to 4. Without a current row (r is -1) the loop above has already covered
        // everything.
        if (o.loopLookup && r >= 0)
            for (int row = 0; row <= r; ++row)
                if (!headerSkipped(row) && scanRow(row, 1, true, type, text, tokens, hit))
                    return found(row, hit);
    } else {
        if (r >= 0 && !(type == 3 && isHeaderRow(r)) &&
            scanRow(r, c - 1, false, type, text, tokens, hit))
            return found(r, hit);
        // With r at -1 this loop does not run, and an upward search depends on the wrap below,
        // where std::max(r, 0) then takes in the whole program.
        for (int row = std::min(r - 1, last); row >= 0; --row)
            if (!headerSkipped(row) &&
                scanRow(row, ladderRow::kColumns - 1, false, type, text, tokens, hit))
                return found(row, hit);
        if (o.loopLookup)
            for (int row = last; row >= std::max(r, 0); --row)
                if (!headerSkipped(row) &&
                    scanRow(row, ladderRow::kColumns - 1, false, type, text, tokens, hit))
                    return found(row, hit);
    }
}

// Appends to hits without clearing it, by row and then by column, and leaves the current cell
// alone. A cell with several matching operands is listed once.
void programTableView::findAll(const QString &text, QList<QPair<int, int>> &hits)
{
    if (m_data->rowCount() == 0)
        return;
    const tv::FindOptions o = tv::currentFindOptions();
    const QStringList tokens = findTokens(text);
    if (o.findType == 2) {
        insModule *ins = insModule::instance();
        if (!ins || !ins->definitionByName(tokens.value(0)))
            return;
    }
    for (int row = 0; row < m_data->rowCount(); ++row) {
        const ladderRow *r = m_data->rowAt(row);
        if (r->kind() == ladderRow::Header) {
            if (o.findType == 3 && cellMatches(row, 1, 3, text, tokens))
                hits << qMakePair(row, 1);
            continue;
        }
        for (int c = 1; c < ladderRow::kColumns; ++c)
            if (cellMatches(row, c, o.findType, text, tokens))
                hits << qMakePair(row, c);
    }
}

// Replaces an element by writing it out as an instruction line, checking that line and pushing the
// result as a command. A refused check returns false before the undo stack is touched.
bool programTableView::rebuildElement(int row, int column, bool instructionForm,
                                      const QString &findText, const QString &replaceText)
{
    const instructionBaseClass *e = elementAt(m_data->rowAt(row), column);
    if (!e || !e->definition())
        return false;
    const QStringList ops = e->operands();
    QString line;
    if (instructionForm) {
        line = replaceText;
        // The replacement stands for the mnemonic and the operands named in the search; the
        // remaining operands are kept. Finding "MOV D0" and replacing it with "MOV D5" in MOV D0
        // D10 gives named = 1, so D10 is appended and the line is MOV D5 D10.
        const int named = findTokens(findText).size() - 1;
        for (int i = std::max(0, named); i < ops.size(); ++i)
            line += QLatin1Char(' ') + ops.at(i);
    } else {
        line = e->definition()->mnemonic();
        bool replaced = false;
        for (const QString &op : ops) {
            // One call replaces just the first matching operand; replaceAll calls again for
            // further ones.
            const bool take = !replaced && operandMatches(op, findText);
            replaced = replaced || take;
            line += QLatin1Char(' ') + (take ? replaceText : op);
        }
    }
    insModule *ins = insModule::instance();
    int code = 21, pos = -1;
    if (!ins || !ins->checkInstructionText(line, &code, &pos))
        return false;
    const QStringList tokens = findTokens(line);
    const instructionDefinition *def = ins->definitionByName(tokens.value(0));
    if (!def || !def->isAvailable())
        return false;
    const QStringList operands = tokens.mid(1);
    const int type = def->typeCode();
    // For this type the operands count as columns: from column 30 two operands reach 32 and pass,
    // three reach 33 and are refused.
    if (type == 20 && column + operands.size() > 32)
        return false;
    if (!checkInsertPosition(row, column, def))
        return false;
    // push() takes ownership of the command and runs it at once, so the annotation update below
    // already sees the new element.
    m_undoStack->push(new AddCommand(row, column, this, type, operands, true));
    updateAnnotationAction(row, column);
    return true;
}

// Replaces when the current cell matches and then moves to the next hit; otherwise it just
// searches, so the first call may only select. After a replacement the result of find goes into a
// throwaway flag, because res reports the replacement and not whether another hit exists.
void programTableView::replace(const QString &findText, const QString &replaceText, bool &res)
{
    if (m_data->rowCount() == 0)
        return;
    const tv::FindOptions o = tv::currentFindOptions();
    const QStringList tokens = findTokens(findText);
    const int r = m_currentRow, c = m_currentColumn;
    if ((o.findType == 1 || o.findType == 2) && cellMatches(r, c, o.findType, findText, tokens)) {
        if (!rebuildElement(r, c, o.findType == 2, findText, replaceText)) {
            res = false;
            return;
        }
        bool next = true;
        find(findText, next);
        res = true;
        return;
    }
    if (o.findType == 3) {
        bool replaced = false;
        replaceInNotes(findText, replaceText, replaced);
        if (replaced) {
            bool next = true;
            find(findText, next);
            res = true;
            return;
        }
    }
    find(findText, res);
}

// Writes res only when a replacement is tried, so the caller's initial value stands if nothing
// matches.
void programTableView::replaceAll(const QString &findText, const QString &replaceText, bool &res)
{
    if (m_data->rowCount() == 0)
        return;
    const tv::FindOptions o = tv::currentFindOptions();
    const QStringList tokens = findTokens(findText);
    if (o.findType == 2) {
        insModule *ins = insModule::instance();
        if (!ins || !ins->definitionByName(tokens.value(0)))
            return;
    }
    // Each replacement is an undo step of its own; the position (a step recount) is
    // refreshed once at the end instead of after every step.
    m_positionDeferred = true;
    // Must agree with the case rule in noteMatches, or a note could match and then have nothing
    // replaced in it.
    const Qt::CaseSensitivity cs = o.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    bool stopped = false;
    for (int row = 0; row < m_data->rowCount() && !stopped; ++row) {
        const ladderRow *r = m_data->rowAt(row);
        if (r->kind() == ladderRow::Header) {
            if (o.findType == 3 && noteMatches(r->note(), findText, o)) {
                QString note = r->note();
                setNetworkNote(row, o.wholeMatching ? replaceText
                                                    : note.replace(findText, replaceText, cs));
                res = true;
            }
            continue;
        }
        for (int c = 1; c < ladderRow::kColumns && !stopped; ++c) {
            const instructionBaseClass *e = elementAt(r, c);
            if (!e)
                continue;
            switch (o.findType) {
            case 2:
                if (cellMatches(row, c, 2, findText, tokens)) {
                    res = rebuildElement(row, c, true, findText, replaceText);
                    // A refused replacement ends the whole run. The ones made before it stay, each
                    // on the undo stack.
                    stopped = !res;
                }
                break;
            case 1: {
                // This list is read before any change, and each match in it triggers one rebuild
                // of the element as it then stands. Replacing D0 with D1 in operands D0 D5 D0
                // gives D1 D5 D0 after the first call and D1 D5 D1 after the second.
                const QStringList ops = e->operands();
                for (const QString &op : ops) {
                    // The rule a single replace follows: a text constant matches only
                    // itself.
                    if (!operandMatches(op, findText))
                        continue;
                    res = rebuildElement(row, c, false, findText, replaceText);
                    if (!res) {
                        stopped = true;
                        break;
                    }
                }
                break;
            }
            case 3:
                for (const QString &op : e->operands()) {
                    QString note = ladderEditorHost::current().noteOf(op);
                    if (!noteMatches(note, findText, o))
                        continue;
                    editElementNote(op, o.wholeMatching ? replaceText
                                                        : note.replace(findText, replaceText, cs));
                    res = true;
                }
                break;
            default: break;
            }
        }
    }
    // The loops end through stopped rather than a return, so the flag is cleared on every path
    // that set it. It has to be cleared before the refresh, which would otherwise still count as
    // deferred.
    m_positionDeferred = false;
    if (m_data->rowAt(m_currentRow))
        refreshPosition();
}
