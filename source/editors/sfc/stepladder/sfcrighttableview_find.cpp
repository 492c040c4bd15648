// Find and replace in the step ladder grid: by operand, by instruction or by the notes of
// the operands, as the find dialog's options say.
#include "findoptions.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "ladderhost.h"
#include "sfcrightcommands.h"
#include "sfcrighttableview.h"
#include "wndtype.h"

#include <QSet>
#include <QUndoStack>

namespace {

// The note test shared by matchesAt and renote, so a note that is found is also one that can be
// rewritten. An empty note never matches, not even an empty search text, which contains() would
// otherwise accept. With wholeMatching the note must equal the text; without it, the text may
// stand anywhere in the note.
bool noteMatches(const QString &note, const QString &text, const tv::FindOptions &o)
{
    if (note.isEmpty())
        return false;
    const Qt::CaseSensitivity cs = o.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return o.wholeMatching ? note.compare(text, cs) == 0 : note.contains(text, cs);
}

} // namespace

// The one match test behind find, findAll, replace and replaceAll. The find type picks the branch:
// 2 compares an instruction line, 1 an operand, anything else the operands' notes. Only the note
// branch heeds caseSensitive and wholeMatching; the other two compare exactly.
bool SFCRightTableView::matchesAt(int row, int column, const QString &text) const
{
    const SFCRightCell *cell = m_model->cellAt(row, column);
    if (!cell || !cell->element())
        return false;
    QStringList ops;
    cell->getOperands(ops);
    const tv::FindOptions o = tv::currentFindOptions();
    if (o.findType == 2) {
        // Operands given in the search text must equal the cell's leading operands, and further
        // ones are ignored: "MOV D0" matches a cell holding MOV D0 D10, but "MOV D10" does not.
        // Empty parts are kept, so a doubled space yields an empty operand that has to match too.
        const QStringList pattern = text.split(QLatin1Char(' '));
        if (cell->mnemonic() != pattern.first() || ops.size() < pattern.size() - 1)
            return false;
        for (int i = 1; i < pattern.size(); ++i)
            if (pattern.at(i) != ops.at(i - 1))
                return false;
        return true;
    }
    if (o.findType == 1)
        return ops.contains(text);
    const ladderEditorHost &host = ladderEditorHost::current();
    for (const QString &op : ops)
        if (noteMatches(host.noteOf(op), text, o))
            return true;
    return false;
}

// Starts beside the current cell and moves m_curRow, m_curColumn and the view's current cell to
// the first hit, so a repeated call goes on from there. Without a hit the position stays as it
// was. Column 0 is not searched.
void SFCRightTableView::find(const QString &text, bool &found)
{
    found = false;
    const tv::FindOptions o = tv::currentFindOptions();
    const int rows = m_rows.size();
    auto hit = [&](int r, int c) {
        if (!matchesAt(r, c, text))
            return false;
        m_curRow = r;
        m_curColumn = c;
        setCurrentCell(r, c);
        found = true;
        return true;
    };
    if (o.findDirection == 2) {
        for (int c = m_curColumn + 1; c <= 31; ++c)
            if (hit(m_curRow, c))
                return;
        for (int r = m_curRow + 1; r < rows; ++r)
            for (int c = 1; c <= 31; ++c)
                if (hit(r, c))
                    return;
        // The wrap takes in the whole current row, so the starting cell is tested last but for the
        // cells after it, and a sole match is found again.
        if (o.loopLookup)
            for (int r = 0; r <= m_curRow && r < rows; ++r)
                for (int c = 1; c <= 31; ++c)
                    if (hit(r, c))
                        return;
    } else {
        for (int c = m_curColumn - 1; c >= 1; --c)
            if (hit(m_curRow, c))
                return;
        for (int r = m_curRow - 1; r >= 0; --r)
            for (int c = 31; c >= 1; --c)
                if (hit(r, c))
                    return;
        // With m_curRow at -1 the loops above reach no other row, and this wrap is what scans the
        // table, from the last row up to 0.
        if (o.loopLookup)
            for (int r = rows - 1; r >= m_curRow && r >= 0; --r)
                for (int c = 31; c >= 1; --c)
                    if (hit(r, c))
                        return;
    }
}

// Collects hits in row and column order without moving the current cell. A cell gives one hit even
// if several of its operands match. An instruction search whose first word names no known
// instruction ends before the scan.
void SFCRightTableView::findAll(const QString &text, QList<FIND_RESULT> &list) const
{
    const tv::FindOptions o = tv::currentFindOptions();
    if (o.findType == 2) {
        insModule *ins = insModule::instance();
        if (!ins || !ins->definitionByName(text.split(QLatin1Char(' ')).first()))
            return;
    }
    for (int r = 0; r < m_rows.size(); ++r) {
        for (int c = 1; c <= 31; ++c) {
            if (!matchesAt(r, c, text))
                continue;
            FIND_RESULT hit;
            hit.wndType = WND_SFC;
            hit.codeMode = 2;
            hit.wndName = windowTitle();
            hit.row = r;
            hit.column = c;
            list << hit;
        }
    }
}

// The common replacement step: the new line checked, placed by the rules, one command.
bool SFCRightTableView::replaceLine(int row, int column, QString line, bool instruction)
{
    insModule *ins = insModule::instance();
    int code = 21, pos = -1;
    if (!ins || !ins->checkInstructionText(line, &code, &pos))
        return false;
    QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return false;
    const instructionDefinition *def = ins->definitionByName(words.takeFirst());
    if (!def || !def->isAvailable())
        return false;
    const int type = def->typeCode();
    // The operands of this type must end by column 31: at column 30 two of them fit (30 + 2 = 32),
    // three are refused.
    if (type == 20 && column + words.size() > 32)
        return false;
    if (!canInsertAt(row, column, def))
        return false;
    // The old cells must be recorded before the push, because QUndoStack::push runs the command's
    // redo at once. An instruction replacement records each filled cell across the new
    // instruction's width; an operand replacement records just its own cell.
    m_workCells.clear();
    if (instruction) {
        for (int c = column; c < column + qMax(1, def->width()); ++c)
            if (!m_model->isCellEmpty(row, c))
                recordCell(row, c, false, false);
    } else {
        recordCell(row, column, false, false);
    }
    m_undoStack->push(new RightAddCommand(row, column, this, type, words, true));
    updateSpans();
    m_model->refresh();
    editDone();
    return true;
}

bool SFCRightTableView::replaceAt(int row, int column, const QString &findText,
                                  const QString &replaceText)
{
    const SFCRightCell *cell = m_model->cellAt(row, column);
    if (!cell || !cell->element())
        return false;
    QStringList ops;
    cell->getOperands(ops);
    const tv::FindOptions o = tv::currentFindOptions();
    if (o.findType == 2) {
        // Operands the search text did not name are carried over. Finding "MOV D0" and replacing
        // it with "MOV D5" on MOV D0 D10 gives named = 1, so D10 is appended and the line becomes
        // MOV D5 D10.
        const int named = findText.split(QLatin1Char(' ')).size() - 1;
        QString line = replaceText;
        for (int i = named; i < ops.size(); ++i)
            line += QLatin1Char(' ') + ops.at(i);
        return replaceLine(row, column, line, true);
    }
    if (o.findType == 1) {
        // Only the first equal operand changes per call; replaceAll calls again for the others.
        const int k = ops.indexOf(findText);
        if (k < 0)
            return false;
        ops[k] = replaceText;
        return replaceLine(row, column, cell->mnemonic() + QLatin1Char(' ') + ops.join(' '), false);
    }
    // Stops at the first operand whose note was rewritten, so a single replace changes one note.
    for (const QString &op : qAsConst(ops))
        if (renote(op, findText, replaceText))
            return true;
    return false;
}

// An operand's note, kept in the symbol table, rewritten when it matches.
bool SFCRightTableView::renote(const QString &operand, const QString &findText,
                               const QString &replaceText)
{
    const tv::FindOptions o = tv::currentFindOptions();
    ladderEditorHost &host = ladderEditorHost::current();
    const QString note = host.noteOf(operand);
    if (!noteMatches(note, findText, o))
        return false;
    QString changed = replaceText;
    // A partial match swaps each occurrence and keeps the rest of the note: "Pump on, pump off"
    // with pump to valve, ignoring case, becomes "valve on, valve off". A whole match takes the
    // replacement text as it is.
    if (!o.wholeMatching) {
        changed = note;
        changed.replace(findText, replaceText,
                        o.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    }
    host.setAddressNote(operand, changed);
    viewport()->update();
    ::setProjectModified();
    return true;
}

// Replaces the current cell if it matches, then moves to the next hit; done is true even when no
// further hit exists. If the cell does not match or the replacement is refused, this acts as a
// plain find and done tells whether a hit was found.
void SFCRightTableView::replace(const QString &findText, const QString &replaceText, bool &done)
{
    const QModelIndex i = currentIndex();
    if (i.isValid() && matchesAt(i.row(), i.column(), findText) &&
        replaceAt(i.row(), i.column(), findText, replaceText)) {
        bool found = false;
        find(findText, found);
        done = true;
        return;
    }
    find(findText, done);
}

void SFCRightTableView::replaceAll(const QString &findText, const QString &replaceText, bool &done)
{
    done = false;
    const tv::FindOptions o = tv::currentFindOptions();
    if (o.findType == 2) {
        insModule *ins = insModule::instance();
        if (!ins || !ins->definitionByName(findText.split(QLatin1Char(' ')).first()))
            return;
    }
    // Each match is replaced once as it stood before the run: a replacement that still
    // matches (a note that keeps the text it had) is not taken again and again. A note
    // belongs to its operand, not to the element, so it changes once however many
    // elements use the operand.
    QSet<QString> renoted;
    for (int r = 0; r < m_rows.size(); ++r) {
        for (int c = 1; c <= 31; ++c) {
            if (!matchesAt(r, c, findText))
                continue;
            QStringList ops;
            m_model->cellAt(r, c)->getOperands(ops);
            if (o.findType == 2 || o.findType == 1) {
                // The count is taken before the first change, which bounds the loop even if the
                // new operand equals the old one. MOV D0 D0 takes two passes, each pushing its own
                // undo command.
                const int times = o.findType == 1 ? int(ops.count(findText)) : 1;
                for (int k = 0; k < times; ++k) {
                    if (!replaceAt(r, c, findText, replaceText))
                        return;
                    done = true;
                }
                continue;
            }
            for (const QString &op : qAsConst(ops)) {
                if (renoted.contains(op))
                    continue;
                // Entered before renote, so an operand is tried once whether or not its note
                // matched.
                renoted.insert(op);
                if (renote(op, findText, replaceText))
                    done = true;
            }
        }
    }
}
