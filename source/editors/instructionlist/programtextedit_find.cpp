// Find and replace in the instruction-list editor. Lines are matched in a normalized
// form (one blank between tokens); hits map back to the line as it stands.
#include "programtextedit.h"

#include "commonfunctions.h"
#include "findoptions.h"

#include <QTextBlock>
#include <QTextCursor>

namespace {

// The normalized form of a line and, per character of it, the position in the line.
struct Normalized
{
    QString text;
    // One entry per character of text, so both must grow together; map() indexes it with positions
    // found in text.
    QVector<int> at;
    // The line position of normalized position i (the line's end past the last).
    int map(int i, int lineLength) const { return i < at.size() ? at.at(i) : lineLength; }
};

// Leading and trailing blanks get no place in the result, and a run of blanks between tokens
// becomes one. "LD", three blanks and "X0" give "LD X0" with at = 0, 1, 4, 5, 6: the single blank
// stands for the last of the run. A line with a quote goes through splitInstructionLine instead,
// which decides what a token is there.
Normalized normalize(const QString &line)
{
    Normalized n;
    if (line.contains(QLatin1Char('"'))) {
        QStringList tokens;
        splitInstructionLine(line, tokens);
        int from = 0;
        for (const QString &t : qAsConst(tokens)) {
            if (!n.text.isEmpty()) {
                n.text += QLatin1Char(' ');
                n.at << std::max(0, from - 1);
            }
            // Searching from the end of the previous token keeps a repeated operand from mapping
            // back to its first occurrence. A token that does not occur literally in the line is
            // taken to start where the previous one ended.
            const int p = line.indexOf(t, from);
            const int start = p < 0 ? from : p;
            for (int k = 0; k < t.size(); ++k)
                n.at << std::min(start + k, line.size());
            n.text += t;
            from = start + t.size();
        }
        return n;
    }
    bool pendingBlank = false;
    for (int i = 0; i < line.size(); ++i) {
        if (line.at(i).isSpace()) {
            // Blanks before the first token never set this, and a trailing run sets it without a
            // later character to emit the blank.
            pendingBlank = !n.text.isEmpty();
            continue;
        }
        if (pendingBlank) {
            n.text += QLatin1Char(' ');
            n.at << i - 1;
            pendingBlank = false;
        }
        n.text += line.at(i);
        n.at << i;
    }
    return n;
}

Qt::CaseSensitivity caseRule()
{
    // The case option counts for a String search only; the other find types ignore case even when
    // it is set.
    const tv::FindOptions o = tv::currentFindOptions();
    return o.findType == 3 && o.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// A device or an instruction is found as whole tokens, as the ladder view finds it; a
// String search finds any text.
bool wholeTokensRule()
{
    return tv::currentFindOptions().findType != 3;
}

} // namespace

// Takes position and length in the normalized line and selects the matching stretch of the real
// one. The cursor end of the selection is where the next search starts: at the end after a
// downward hit, at the start after an upward one, so repeating the search moves on from the hit.
bool programTextEdit::selectHit(int block, int position, int length, bool cursorAtStart)
{
    const QTextBlock b = document()->findBlockByNumber(block);
    if (!b.isValid())
        return false;
    const Normalized n = normalize(b.text());
    const int start = n.map(position, b.text().size());
    // Maps the last character of the hit and adds one, rather than mapping the position after it,
    // so blanks behind the hit stay unselected. For "LD", three blanks and "X0", a hit on "LD"
    // ends at 1 + 1 = 2, not at 4.
    const int end = length > 0 ? n.map(position + length - 1, b.text().size()) + 1 : start;
    QTextCursor c(b);
    if (cursorAtStart) {
        c.setPosition(b.position() + end);
        c.setPosition(b.position() + start, QTextCursor::KeepAnchor);
    } else {
        c.setPosition(b.position() + start);
        c.setPosition(b.position() + end, QTextCursor::KeepAnchor);
    }
    setTextCursor(c);
    return true;
}

void programTextEdit::find(const QString &text, bool &res)
{
    if (tv::currentFindOptions().findDirection == 2)
        findDown(text, res);
    else
        findUp(text, res);
}

void programTextEdit::findDown(const QString &text, bool &res)
{
    const Qt::CaseSensitivity cs = caseRule();
    const bool whole = wholeTokensRule();
    const bool loop = tv::currentFindOptions().loopLookup;
    const QTextCursor cursor = textCursor();
    const int current = cursor.blockNumber();
    const int last = document()->blockCount() - 1;
    // The cursor's place in the current line's normalized form.
    const QTextBlock cb = cursor.block();
    const Normalized cn = normalize(cb.text());
    const int inLine = cursor.position() - cb.position();
    int from = 0;
    // Stops at the first normalized character at or behind the cursor. With at = 0, 1, 4, 5, 6 and
    // the cursor at 3, inside the blanks, from becomes 2.
    while (from < cn.at.size() && cn.at.at(from) < inLine)
        ++from;
    int q = indexOfInstructionText(cn.text, text, from, cs, whole);
    if (q >= 0) {
        res = selectHit(current, q, text.size(), false);
        return;
    }
    auto scan = [&](int first, int end) {
        for (int i = first; i <= end; ++i) {
            const int hit = indexOfInstructionText(
                normalize(document()->findBlockByNumber(i).text()).text, text, 0, cs, whole);
            if (hit >= 0)
                return selectHit(i, hit, text.size(), false);
        }
        return false;
    };
    // The wrapped pass ends with the current line, searched from its start, so hits before the
    // cursor are reached too, and a sole hit is found again.
    if (scan(current + 1, last) || (loop && scan(0, current))) {
        res = true;
        return;
    }
    res = false;
}

void programTextEdit::findUp(const QString &text, bool &res)
{
    const Qt::CaseSensitivity cs = caseRule();
    const bool whole = wholeTokensRule();
    const bool loop = tv::currentFindOptions().loopLookup;
    const QTextCursor cursor = textCursor();
    const int current = cursor.blockNumber();
    const int last = document()->blockCount() - 1;
    const QTextBlock cb = cursor.block();
    const Normalized cn = normalize(cb.text());
    const int inLine = cursor.position() - cb.position();
    int before = 0;
    while (before < cn.at.size() && cn.at.at(before) < inLine)
        ++before;
    // The last hit that ends before the cursor; its edges are those of the whole line.
    const int q = before >= text.size()
                      ? lastIndexOfInstructionText(cn.text, text, before - text.size(), cs, whole)
                      : -1;
    if (q >= 0) {
        res = selectHit(current, q, text.size(), true);
        return;
    }
    auto scan = [&](int first, int end) {
        for (int i = first; i >= end; --i) {
            const int hit = lastIndexOfInstructionText(
                normalize(document()->findBlockByNumber(i).text()).text, text, -1, cs, whole);
            if (hit >= 0)
                return selectHit(i, hit, text.size(), true);
        }
        return false;
    };
    if (scan(current - 1, 0) || (loop && scan(last, current))) {
        res = true;
        return;
    }
    res = false;
}

// Appends to hits without clearing it. Each pair holds the block number and the position in the
// line as it stands, not the normalized position that selectHit takes.
void programTextEdit::findAll(const QString &text, QList<QPair<int, int>> &hits)
{
    m_lastFind = text;
    if (text.isEmpty())
        return;
    const Qt::CaseSensitivity cs = caseRule();
    const bool whole = wholeTokensRule();
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const Normalized n = normalize(b.text());
        for (int q = indexOfInstructionText(n.text, text, 0, cs, whole); q >= 0;
             q = indexOfInstructionText(n.text, text, q + 1, cs, whole)) {
            hits << qMakePair(b.blockNumber(), n.map(q, b.text().size()));
        }
    }
}

// Replaces only when the selection already equals findText, then selects the next hit. Otherwise
// it just searches, so a first call may select and the second replace.
void programTextEdit::replace(const QString &findText, const QString &replaceText, bool &res)
{
    QTextCursor c = textCursor();
    const QString selected = normalize(c.selectedText()).text;
    if (c.hasSelection() && selected.compare(findText, caseRule()) == 0) {
        QString insert = replaceText;
        if (insert.contains(QLatin1Char('"'))) {
            QStringList tokens;
            splitInstructionLine(insert, tokens);
            // Text with a quote is split into its tokens and joined again with tabs.
            insert = tokens.join(QLatin1Char('\t'));
        }
        c.removeSelectedText();
        c.insertText(insert);
        setTextCursor(c);
        // A separate result, since res reports the replacement and stays true when no further hit
        // follows.
        bool next = true;
        find(findText, next);
        res = true;
        return;
    }
    find(findText, res);
}

// Sets res only to true, and leaves it alone when nothing matches or findText is empty, so the
// caller must initialize it.
void programTextEdit::replaceAll(const QString &findText, const QString &replaceText, bool &res)
{
    if (findText.isEmpty())
        return;
    const Qt::CaseSensitivity cs = caseRule();
    const bool whole = wholeTokensRule();
    QTextCursor edit(document());
    // The edit block belongs to the document, so the changes made below through other cursors join
    // it and one Undo takes them all back.
    edit.beginEditBlock();
    int lastChanged = -1;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const QString line = normalize(b.text()).text;
        if (indexOfInstructionText(line, findText, 0, cs, whole) < 0)
            continue;
        // Works on the normalized line, so a changed line loses its original spacing, while lines
        // without a hit are skipped and keep theirs.
        QString result = replaceInstructionText(line, findText, replaceText, cs, whole);
        if (result.contains(QLatin1Char('"'))) {
            QStringList tokens;
            splitInstructionLine(result, tokens);
            result = tokens.join(QLatin1Char('\t'));
        }
        QTextCursor c(b);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        // The whole line is selected, so the insertion replaces it.
        c.insertText(result);
        lastChanged = b.blockNumber();
        res = true;
    }
    edit.endEditBlock();
    if (lastChanged >= 0) {
        QTextCursor c(document()->findBlockByNumber(lastChanged));
        c.movePosition(QTextCursor::EndOfBlock);
        setTextCursor(c);
    }
}
