/*
 * Implements the instruction-list editor: it checks lines as the cursor leaves them, colours them
 * by the result and draws the line numbers beside them. Key, mouse and paste events end in
 * normalizeIlLine(), which asks the shared insModule whether a line is valid, and then in
 * colourLine(), which shows comments green, refused lines red and other lines black. Colouring and
 * rewriting join the edit block of the key that caused them, so handlers let the base class act
 * first and then look at the result. Cursor positions are offsets into the whole document, so a
 * handler that changes text above the cursor must shift them itself.
 */
#include "programtextedit.h"

#include "commonfunctions.h"
#include "editmenuhooks.h"
#include "globalstate.h"
#include "insmodule.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>

namespace {

// One sink serves all editors. It is created on first use, so it can be set before any editor
// exists.
programTextEdit::OutputSink &outputSink()
{
    static programTextEdit::OutputSink sink;
    return sink;
}

} // namespace

// Whitespace is collapsed first, so a line already shown with tabs passes again when it is left a
// second time. The check runs on a copy, and a refused line therefore keeps the caller's text. The
// comment test uses the raw line, so only "//" at its very start counts.
bool normalizeIlLine(QString &line, bool reformat)
{
    const QString s = line.simplified();
    if (s.isEmpty()) {
        line.clear();
        return true;
    }
    if (line.length() > 1 && isIlCommentLine(line))
        return true;
    const QString u = s.toUpper();
    // TRAN is refused in any letter case before the instruction checker sees it.
    if (u == QLatin1String("TRAN"))
        return false;
    static const QStringList blockWords = {QStringLiteral("ANB"), QStringLiteral("ORB"),
                                           QStringLiteral("MPS"), QStringLiteral("MRD"),
                                           QStringLiteral("MPP"), QStringLiteral("END")};
    // These words stand alone without an operand: " mps " becomes "MPS". They hold no separator,
    // so they can return before the reformat step.
    if (blockWords.contains(u)) {
        line = u;
        return true;
    }
    insModule *ins = insModule::instance();
    if (!ins)
        return false;
    QString checked = s;
    int errorCode = 21;
    int errorPos = -1;
    if (!ins->checkInstructionText(checked, &errorCode, &errorPos))
        return false;
    line = checked;
    // After the check, each space is a separator: "LD X0" becomes "LD", a tab, "X0". Lines holding
    // a quote go through tabifyLine instead of having every space replaced.
    if (reformat) {
        if (line.contains(QLatin1Char('"')))
            tabifyLine(line);
        else
            line.replace(QLatin1Char(' '), QLatin1Char('\t'));
    }
    return true;
}

LabelArea::LabelArea(programTextEdit *editor)
    : QWidget(editor)
    , m_editor(editor)
{}

QSize LabelArea::sizeHint() const
{
    return QSize(programTextEdit::LabelAreaWidth, 0);
}

// Drawing is left to the editor because the block geometry it needs is protected in
// QPlainTextEdit.
void LabelArea::paintEvent(QPaintEvent *event)
{
    m_editor->labelAreaPaintEvent(event);
}

programTextEdit::programTextEdit(const QString &programName, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_labelArea(new LabelArea(this))
{
    setWindowTitle(programName);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setStyleSheet(QStringLiteral(
        "QPlainTextEdit{border: 1px solid #828790; border-left: transparent;border-right: "
        "transparent;border-bottom: transparent;selection-color: "
        "white;selection-background-color: blue;}"));
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &programTextEdit::onScroll);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &programTextEdit::cursorPosChanged);
    connect(this, &QPlainTextEdit::redoAvailable, this, &programTextEdit::onCanRedoSlot);
    connect(this, &QPlainTextEdit::undoAvailable, this, &programTextEdit::onCanUndoSlot);
    connect(this, &QPlainTextEdit::textChanged, this, &programTextEdit::onTextChange);
    // The line count changes without a scroll; keep the numbers right.
    connect(this, &QPlainTextEdit::blockCountChanged, m_labelArea,
            [this] { m_labelArea->update(); });
    // Keeps the left 50 pixels out of the text viewport; resizeEvent() lays the number strip over
    // them.
    setViewportMargins(LabelAreaWidth, 0, 0, 0);
}

programTextEdit::~programTextEdit() = default;

void programTextEdit::setOutputSink(OutputSink sink)
{
    outputSink() = std::move(sink);
}

void programTextEdit::emitOutput(const QString &text, bool isError) const
{
    if (outputSink())
        outputSink()(text, isError);
}

QColor programTextEdit::commentColor()
{
    return QColor(0, 128, 0);
}

// The list is emptied along with the blocks so that no pointer to them stays behind. Callers of
// convertedNetworks() hold this same list and must not keep its entries across this call.
void programTextEdit::clearConvertedRows()
{
    for (ladderBlock *block : m_networks)
        DeleteBlock(block);
    m_networks.clear();
}

// textChanged also fires for format changes, so a recoloured line marks the project modified too,
// unless m_reading is set.
void programTextEdit::onTextChange()
{
    if (!m_reading)
        setProjectModified();
}

// The menu is shared, so an editor that is not in use must not change its state; focusInEvent()
// catches up on what was skipped here.
void programTextEdit::onCanUndoSlot(bool canUndo)
{
    if (m_editMenu && tv::editorInUse(this))
        m_editMenu->setUndoEnabled(canUndo);
}

void programTextEdit::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    if (m_editMenu && tv::editorInUse(this)) {
        m_editMenu->setUndoEnabled(document()->isUndoAvailable());
        m_editMenu->setRedoEnabled(document()->isRedoAvailable());
    }
}

void programTextEdit::onCanRedoSlot(bool canRedo)
{
    if (m_editMenu && tv::editorInUse(this))
        m_editMenu->setRedoEnabled(canRedo);
}

void programTextEdit::onScroll(int)
{
    m_labelArea->update();
}

// Qt counts blocks from 0 and the display counts lines from 1; the column stays counted from 0.
void programTextEdit::cursorPosChanged()
{
    const QTextCursor c = textCursor();
    showEditPosition(c.blockNumber() + 1, c.positionInBlock(), 0, 0);
}

void programTextEdit::updateLabelAreaWidth()
{
    setViewportMargins(LabelAreaWidth, 0, 0, 0);
}

void programTextEdit::updateLabelArea(const QRect &rect, int dy)
{
    if (dy != 0)
        m_labelArea->scroll(0, dy);
    else
        m_labelArea->update(0, rect.y(), m_labelArea->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        updateLabelAreaWidth();
}

// Walks down from the first visible block and stops below the area to repaint, so the cost depends
// on the visible lines and not on the program's length. Each block starts where the one before it
// ended, which is why top simply takes the old bottom.
void programTextEdit::labelAreaPaintEvent(QPaintEvent *event)
{
    QPainter painter(m_labelArea);
    painter.fillRect(event->rect(), Qt::lightGray);
    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber();
    int top = int(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + int(blockBoundingRect(block).height());
    const int lineHeight = fontMetrics().height();
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top()) {
            painter.setPen(Qt::black);
            painter.drawText(-2, top + 2, m_labelArea->width(), lineHeight, Qt::AlignRight,
                             QString::number(number + 1));
        }
        block = block.next();
        top = bottom;
        bottom = top + int(blockBoundingRect(block).height());
        ++number;
    }
}

// The strip is a plain child widget in no layout, so it must be placed by hand after each resize.
void programTextEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect cr = contentsRect();
    m_labelArea->setGeometry(QRect(cr.left(), cr.top(), LabelAreaWidth, cr.height()));
}

// A block number out of range gives an empty string, which callers see as an empty line.
QString programTextEdit::lineText(int block) const
{
    return document()->findBlockByNumber(block).text();
}

// Colours a whole line, then puts the cursor at restorePosition, an offset into the document. The
// offset is limited to characterCount() - 1, the last place a cursor can stand. Setting the cursor
// this way drops any selection.
void programTextEdit::colourLine(int block, const QColor &colour, int restorePosition)
{
    const QTextBlock b = document()->findBlockByNumber(block);
    if (!b.isValid())
        return;
    QTextCursor c(b);
    // A line in its colour already is left alone: even an equal format would be a new
    // step of the history, and a new step ends what Redo could bring again.
    bool coloured = true;
    // Text without a foreground of its own reads as black here, and an empty line has no
    // fragments, so both count as coloured already when black is asked for.
    for (QTextBlock::iterator it = b.begin(); coloured && !it.atEnd(); ++it)
        coloured = it.fragment().charFormat().foreground().color() == colour;
    if (coloured) {
        c.setPosition(qMin(restorePosition, document()->characterCount() - 1));
        setTextCursor(c);
        return;
    }
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setForeground(QBrush(colour));
    // A colour is no edit of its own: it goes with the edit that called for it, so that
    // Undo never takes back a colour alone.
    c.joinPreviousEditBlock();
    c.mergeCharFormat(format);
    c.endEditBlock();
    c.setPosition(qMin(restorePosition, document()->characterCount() - 1));
    setTextCursor(c);
}

// Sets the colour of what is typed next. An empty line needs this, since colourLine() finds no
// characters there to colour.
void programTextEdit::setTypingColour(const QColor &colour)
{
    QTextCharFormat format = currentCharFormat();
    format.setForeground(QBrush(colour));
    setCurrentCharFormat(format);
}

void programTextEdit::keyPressEvent(QKeyEvent *event)
{
    // A simulated or monitored program is not edited: the keys only move about, select
    // and copy, as in the ladder.
    if (isMonitoringOrSimulating()) {
        static const QList<int> moves{Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                                      Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End,
                                      Qt::Key_Shift,  Qt::Key_Control};
        if (moves.contains(event->key()) || event->matches(QKeySequence::Copy) ||
            event->matches(QKeySequence::SelectAll))
            QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // Undo and Redo bring the colours back with their step; a colour set after them
    // would be a step of its own and end what Redo could bring again.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // The line's state is taken before the key acts, so that the code below can tell whether the
    // key made or ended a comment or moved to another line.
    const int l0 = textCursor().blockNumber();
    const bool wasComment = isIlCommentLine(lineText(l0));
    QPlainTextEdit::keyPressEvent(event);
    const int p = textCursor().position();
    const int a = textCursor().blockNumber();
    const int k = event->key();
    const QString current = lineText(a);
    const bool nowComment = isIlCommentLine(current);

    if (k == Qt::Key_Return)
        m_labelArea->update();
    if (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Return) {
        // n is the line just left: after Return on block 4 the cursor is in block 5 and n is 4,
        // while after Up from block 4 it is in block 3 and n is again 4.
        const int n = k == Qt::Key_Up ? a + 1 : a - 1;
        // A rewrite above the cursor shifts its offset: if the line left shrinks from 6 to 5
        // characters, position drops by 1. After Up the line lies below the cursor and the offset
        // holds.
        int position = p;
        if (n >= 0 && n < document()->blockCount() && n != a) {
            QString s = lineText(n);
            if (isIlCommentLine(s)) {
                setTypingColour(Qt::black);
            } else if (!s.isEmpty()) {
                // The check works on a copy, so a refused line turns red with the text as typed.
                QString rewritten = s;
                if (normalizeIlLine(rewritten, true)) {
                    if (rewritten != s) {
                        QTextCursor c(document()->findBlockByNumber(n));
                        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                        QTextCharFormat black;
                        black.setForeground(QBrush(Qt::black));
                        // The rewrite belongs to the key that left the line.
                        c.joinPreviousEditBlock();
                        c.insertText(rewritten, black);
                        c.endEditBlock();
                        // The line left lies above the cursor for Down and Return.
                        if (n < a)
                            position += rewritten.length() - s.length();
                    }
                    colourLine(n, Qt::black, position);
                } else {
                    colourLine(n, Qt::red, position);
                }
            }
        }
        if (current.isEmpty()) {
            setTypingColour(Qt::black);
        } else if (nowComment) {
            // Return can split a line just ahead of a "//", which makes existing text a comment
            // that must be coloured. Up and Down only arrive at a line, so the typing colour is
            // enough.
            if (k == Qt::Key_Return)
                colourLine(a, commentColor(), position);
            else
                setTypingColour(commentColor());
        } else {
            // A red line turns black while the cursor is in it and is judged again when left.
            colourLine(a, Qt::black, position);
        }
        return;
    }
    if (k == Qt::Key_Slash) {
        // Only the slash that completes a leading "//" gets here, for example when an instruction
        // is commented out; the whole line then turns green.
        if (!wasComment && nowComment)
            colourLine(a, commentColor(), p);
        return;
    }
    if (k == Qt::Key_Backspace || k == Qt::Key_Delete) {
        if (wasComment && !nowComment) {
            colourLine(a, Qt::black, p);
        } else if (!wasComment && nowComment) {
            // Deleting the text ahead of a "//" turns the rest into a comment.
            colourLine(a, commentColor(), p);
        } else if (a != l0) {
            // Backspace at the start of block 5 joins it to block 4, so a is 4 and l0 is 5. The
            // joined line may hold two colours and is given one.
            colourLine(a, nowComment ? commentColor() : QColor(Qt::black), p);
            m_labelArea->update();
        }
        if (current.isEmpty())
            setTypingColour(Qt::black);
        return;
    }
    // Any other key can end a comment too, for instance a letter typed ahead of the "//".
    if (wasComment && !nowComment)
        colourLine(a, Qt::black, p);
}

// Leaving a line by mouse checks it but does not rewrite it: the normalized copy is dropped and
// only a refusal shows, in red. As no text changes, p stays right for both lines.
void programTextEdit::mousePressEvent(QMouseEvent *event)
{
    const int l0 = textCursor().blockNumber();
    QPlainTextEdit::mousePressEvent(event);
    const int p = textCursor().position();
    if (event->button() != Qt::LeftButton)
        return;
    const int b = textCursor().blockNumber();
    if (b == l0)
        return;
    if (!isIlCommentLine(lineText(b)))
        colourLine(b, Qt::black, p);
    QString left = lineText(l0);
    if (!isIlCommentLine(left) && !normalizeIlLine(left, true))
        colourLine(l0, Qt::red, p);
}

void programTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_editMenu)
        m_editMenu->popupAtCursor(event);
}

void programTextEdit::insertFromMimeData(const QMimeData *source)
{
    const QString text = source->text();
    // Menu pastes and drops do not pass through keyPressEvent(), so the lock during simulation and
    // monitoring is needed here as well.
    if (text.isEmpty() || isMonitoringOrSimulating())
        return;
    const QStringList parts = text.split(QLatin1Char('\n'));
    QTextCursor c = textCursor();
    // One paste is one step of the undo history, however many lines it holds.
    c.beginEditBlock();
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        const bool last = i == parts.size() - 1;
        QTextCharFormat format;
        if (isIlCommentLine(part)) {
            format.setForeground(QBrush(commentColor()));
            c.insertText(last ? part : part + QLatin1Char('\n'), format);
            continue;
        }
        // The last piece has no line break after it, so the cursor stays in that line. It goes in
        // black and unchecked, like a line still being typed.
        if (last) {
            format.setForeground(QBrush(Qt::black));
            c.insertText(part, format);
            break;
        }
        // The check decides only the colour; the line is inserted as it was copied.
        QString copy = part;
        format.setForeground(
            QBrush(normalizeIlLine(copy, true) ? QColor(Qt::black) : QColor(Qt::red)));
        c.insertText(part + QLatin1Char('\n'), format);
    }
    c.endEditBlock();
    setTextCursor(c);
}

void programTextEdit::deleteCurrentLine()
{
    QTextCursor c = textCursor();
    c.clearSelection();
    // Beyond the first line, this selection includes the break ahead of the line, so the line
    // disappears instead of staying behind empty.
    c.select(QTextCursor::BlockUnderCursor);
    // The first line has no break before it: take the one after it instead.
    if (c.block().blockNumber() == 0 && document()->blockCount() > 1)
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    setTextCursor(c);
}

// Here line counts from 0, unlike in gotoLine(). Selects as many characters as the last search
// text has, so setLastFindText() must come first. A block's length includes its end mark, hence
// the - 1: in "LD X0" with column 3 and "X0" searched, offsets 3 to 5 are selected.
void programTextEdit::gotoPos(int line, int column)
{
    const QTextBlock b = document()->findBlockByNumber(line);
    if (!b.isValid())
        return;
    QTextCursor c(b);
    c.setPosition(b.position() + qMin(column, b.length() - 1));
    c.setPosition(qMin(c.position() + m_lastFind.length(), b.position() + b.length() - 1),
                  QTextCursor::KeepAnchor);
    setTextCursor(c);
}

// Here line counts from 1 and column from 0. A line out of range leaves the cursor alone; a column
// past the end puts it at the line's start.
void programTextEdit::gotoLine(int line, int column)
{
    if (line < 1 || document()->blockCount() < line)
        return;
    const QTextBlock b = document()->findBlockByNumber(line - 1);
    QTextCursor c(b);
    if (column <= b.length() - 1)
        c.setPosition(b.position() + column);
    setTextCursor(c);
}

// Takes a line counted from 1 and selects its text. Focus moves to the editor even when no such
// line exists. Lines do not wrap here, so the line under the cursor is the whole block.
void programTextEdit::showErrorPos(int line)
{
    setFocus(Qt::OtherFocusReason);
    const QTextBlock b = document()->findBlockByNumber(line - 1);
    if (!b.isValid())
        return;
    QTextCursor c(b);
    c.select(QTextCursor::LineUnderCursor);
    setTextCursor(c);
}
