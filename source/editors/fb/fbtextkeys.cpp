// A function-block network typed as instruction-list text: comment lines dark green,
// lines that fail their check red, and a line the cursor leaves checked and, when valid,
// shown in its display form.
#include "fbcodearea.h"

#include "fbtextmode.h"

#include <QKeyEvent>
#include <QTextBlock>

#include <algorithm>

namespace {

const QColor kCommentColour(0, 128, 0);

// Merges a format that holds just the foreground, so other character properties of the line stay.
void colourBlock(const QTextBlock &block, const QColor &colour)
{
    QTextCursor c(block);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setForeground(colour);
    c.mergeCharFormat(f);
}

} // namespace

QColor fbCodeArea::commentColour()
{
    return kCommentColour;
}

void fbCodeArea::colourAllLines()
{
    // The former value is put back at the end instead of false, so a call made during a load does
    // not end that load early.
    const bool loading = m_loading;
    m_loading = true;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        // A copy: the check rewrites it into the display form, but only its verdict is used here
        // and the document keeps its text.
        QString line = b.text();
        if (line.startsWith(QLatin1String("//")))
            colourBlock(b, kCommentColour);
        else if (!fbtext::formatShownLine(line, m_variableTable))
            colourBlock(b, Qt::red);
    }
    m_loading = loading;
    // The colours of a network just filled are no step: Undo never takes them, nor the
    // text they came with, away.
    document()->clearUndoRedoStacks();
}

// Called by textModeKeyPress with the line the cursor came from; a number that no longer names a
// line, as after lines were joined, does nothing.
void fbCodeArea::checkLeftLine(int blockNumber)
{
    QTextBlock b = document()->findBlockByNumber(blockNumber);
    if (!b.isValid())
        return;
    QString line = b.text();
    if (line.startsWith(QLatin1String("//"))) {
        setTextColor(Qt::black);
        return;
    }
    if (line.isEmpty())
        return;
    if (!fbtext::formatShownLine(line, m_variableTable)) {
        const bool loading = m_loading;
        m_loading = true;
        colourBlock(b, Qt::red);
        m_loading = loading;
        return;
    }
    // The display form replaces what was typed; the cursor keeps its line and column.
    const QTextCursor before = textCursor();
    // Kept as line and column, because replacing the text of an earlier line shifts every absolute
    // position after it.
    const int cursorBlock = before.blockNumber();
    const int cursorColumn = before.positionInBlock();
    QTextCursor c(b);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setForeground(Qt::black);
    // Text that already has its display form is only recoloured, so no needless edit is made.
    if (c.selectedText() != line)
        c.insertText(line, f);
    else
        c.mergeCharFormat(f);
    const QTextBlock back = document()->findBlockByNumber(cursorBlock);
    if (back.isValid()) {
        QTextCursor restore(back);
        // The display form can be shorter than the typed line: column 12 in a line that now has 9
        // characters becomes 9, its end.
        restore.setPosition(back.position() + std::min(cursorColumn, back.length() - 1));
        setTextCursor(restore);
    }
}

// Runs on the text as the key left it, with blockBefore the cursor's line ahead of the key. Enter
// and the arrows check the line that was left and colour the new one; Backspace and Delete
// recolour the line that remains.
void fbCodeArea::textModeKeyPress(QKeyEvent *event, int blockBefore)
{
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool arrow =
        key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    const bool newLine = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (newLine || key == Qt::Key_Backspace || key == Qt::Key_Delete || (ctrl && key == Qt::Key_V))
        emit resizeCodeArea();
    QTextCursor c = textCursor();
    const QTextBlock here = c.block();
    const QString text = here.text();
    const bool loading = m_loading;
    m_loading = true;
    // Covers the second slash that turns a line into a comment: the text ahead of the cursor gets
    // the colour too.
    if (event->text() == QLatin1String("/") && text.startsWith(QLatin1String("//")))
        colourBlock(here, kCommentColour);
    m_loading = loading;
    if (newLine || arrow) {
        // The line the cursor left, when it left one.
        if (blockBefore != c.blockNumber())
            checkLeftLine(blockBefore);
        // The cursor is read again because checkLeftLine may have replaced text and set a new
        // cursor.
        const QTextBlock now = textCursor().block();
        const QString own = now.text();
        m_loading = true;
        if (own.isEmpty())
            setTextColor(Qt::black);
        else if (own.startsWith(QLatin1String("//")) && newLine)
            colourBlock(now, kCommentColour);
        else if (own.startsWith(QLatin1String("//")))
            setTextColor(kCommentColour);
        else
            colourBlock(now, Qt::black);
        m_loading = loading;
        if (arrow) {
            const QTextCursor moved = textCursor();
            emit currentFcousChangedCodeArea(moved.blockNumber(), moved.columnNumber());
        }
        return;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        m_loading = true;
        // Deleting can join lines or uncover leading slashes, so the line is judged by its text
        // after the key.
        if (text.startsWith(QLatin1String("//")))
            colourBlock(here, kCommentColour);
        else if (text.isEmpty())
            setTextColor(Qt::black);
        m_loading = loading;
    }
}
