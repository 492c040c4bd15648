/*
 * Paints the cells of the ladder grid. paint() looks up the cell behind the index, draws
 * background and vertical links, then hands over to the narrow or the wide routine according to
 * the cell's width, and puts the selection frame on top. Positions are fractions of the cell
 * height, so figures and wires of neighbouring cells meet at the same level. While online or
 * simulating, monitored values add power flow marks and red value texts. Notes under the operands
 * come from the ladder host.
 */
#include "sfcrighttableitemdelegate.h"

#include "globalstate.h"
#include "ladderfigures.h"
#include "ladderhost.h"
#include "sfcrightcell.h"

#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QPainter>

namespace {

const QColor kPowerFlow(0, 250, 27);
const QColor kValue(250, 0, 0);
const QColor kNote(150, 0, 0);

// Null for an index of a different model class, in which case paint() draws nothing.
const SFCRightCell *cellOf(const QModelIndex &index)
{
    auto *model = dynamic_cast<const SFCRightTableViewModel *>(index.model());
    return model ? model->cellAt(index.row(), index.column()) : nullptr;
}

// Draws a wire stub on the left and a pair of square brackets. The bracket spans y + q to y + 2q
// and the stub sits at y + r: with a height of 40, paintWideElement() passes q = 10, r = 15 and k
// = 6, so the stub meets the left bracket halfway up. The right side gets no stub here.
void brackets(QPainter *p, int x, int y, int w, int q, int r, int k)
{
    p->drawLine(x, y + r, x + k, y + r);
    p->drawLine(x + k, y + q, x + k, y + 2 * q);
    p->drawLine(x + k, y + q, x + k + 5, y + q);
    p->drawLine(x + k, y + 2 * q, x + k + 5, y + 2 * q);
    const int xr = x + w - k;
    p->drawLine(xr, y + q, xr, y + 2 * q);
    p->drawLine(xr - 5, y + q, xr, y + q);
    p->drawLine(xr - 5, y + 2 * q, xr, y + 2 * q);
}

} // namespace

SFCRightTableItemDelegate::SFCRightTableItemDelegate(QItemSelectionModel *selection,
                                                     QObject *parent)
    : QItemDelegate(parent)
    , m_selectionModel(selection)
{
    ladderEditorHost::current().programFonts(m_operandFontFamily, m_operandFontSize,
                                             m_noteFontFamily, m_noteFontSize);
}

void SFCRightTableItemDelegate::setFonts(const QString &operandFamily, int operandSize,
                                         const QString &noteFamily, int noteSize)
{
    m_operandFontFamily = operandFamily;
    m_operandFontSize = operandSize;
    m_noteFontFamily = noteFamily;
    m_noteFontSize = noteSize;
}

// Tells which edges of a cell lie on the outline of the selection, as bits: 1 left, 2 top, 4
// right, 8 bottom. A single selected cell of width 1 gives 15.
int SFCRightTableItemDelegate::selectionSides(const QModelIndex &index) const
{
    if (!m_selectionModel)
        return 0;
    auto *model = dynamic_cast<const SFCRightTableViewModel *>(index.model());
    if (!model)
        return 0;
    QModelIndexList kept;
    // Column 0 and covered cells are not painted as elements, so they must not stretch the
    // outline.
    for (const QModelIndex &i : m_selectionModel->selectedIndexes()) {
        const SFCRightCell *c = model->cellAt(i.row(), i.column());
        if (i.column() != 0 && c && !c->isCovered())
            kept << i;
    }
    if (kept.isEmpty())
        return 0;
    // The first kept index gives the top left corner and the last one the right column; the bottom
    // row is searched for.
    const int firstColumn = kept.first().column(), firstRow = kept.first().row();
    const int lastColumn = kept.last().column();
    int maxRow = firstRow;
    for (const QModelIndex &i : qAsConst(kept))
        maxRow = qMax(maxRow, i.row());
    const int row = index.row(), column = index.column();
    if (row < firstRow || column < firstColumn || column > lastColumn || row > maxRow)
        return 0;
    const SFCRightCell *cell = model->cellAt(row, column);
    const int width = cell ? cell->width() : 1;
    int sides = 0;
    if (column == firstColumn)
        sides |= 1;
    if (row == firstRow)
        sides |= 2;
    // A wide cell reaches the outline with its last column: at column 3 with width 2 and
    // lastColumn 4, 3 + 2 equals 4 + 1, so the right edge is drawn.
    if (column == lastColumn || column + width == lastColumn + 1)
        sides |= 4;
    if (row == maxRow)
        sides |= 8;
    return sides;
}

void SFCRightTableItemDelegate::drawCellSides(QPainter *painter, int sides, const QRect &r) const
{
    painter->setPen(Qt::black);
    if (sides & 1)
        painter->drawLine(r.topLeft(), r.bottomLeft());
    if (sides & 2)
        painter->drawLine(r.topLeft(), r.topRight());
    if (sides & 4)
        painter->drawLine(r.topRight(), r.bottomRight());
    if (sides & 8)
        painter->drawLine(r.bottomLeft(), r.bottomRight());
}

void SFCRightTableItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    const QRect r = option.rect;
    const SFCRightCell *cell = cellOf(index);
    if (index.column() == 0 || !cell)
        return;
    const int sides = selectionSides(index);
    painter->save();
    drawBackground(painter, option, index);
    drawFocus(painter, option, r);
    painter->setPen(Qt::black);
    const int x = r.left(), y = r.top(), h = r.height();
    // The two halves meet at 3/8 of the height, the level of the horizontal wires. With a height
    // of 40, LinkDown runs from y + 15 to y + 40 and LinkUp from y to y + 15.
    if (cell->links() & SFCRightCell::LinkDown)
        painter->drawLine(x, y + int(h * 0.375), x, y + int(h * 0.375) + int(h * 0.625));
    if (cell->links() & SFCRightCell::LinkUp)
        painter->drawLine(x, y, x, y + int(h * 0.375));
    QStyleOptionViewItem item(option);
    if (cell->width() <= 1)
        paintNarrowElement(painter, item, cell, r);
    else
        paintWideElement(painter, item, cell, r);
    // Drawn last so that figures and texts do not paint over the frame.
    drawCellSides(painter, sides, r);
    painter->restore();
}

// Changes the caller's option, so the operand font also applies to value texts drawn with it
// afterwards. The size is raised to at least 1 because Qt rejects pixel sizes of 0 or less.
void SFCRightTableItemDelegate::drawOperandText(QPainter *painter, QStyleOptionViewItem &option,
                                                const QRect &r, const QString &text) const
{
    option.font.setFamily(m_operandFontFamily);
    option.font.setPixelSize(qMax(1, m_operandFontSize));
    drawDisplay(painter, option, r, text);
}

// Takes the option by value, so the note's colour and font do not leak into the caller's later
// texts.
void SFCRightTableItemDelegate::drawNote(QPainter *painter, QStyleOptionViewItem option,
                                         const QRect &r, const QString &operand) const
{
    const ladderEditorHost &host = ladderEditorHost::current();
    if (!host.showNotesOnLadder())
        return;
    const QString note = host.noteOf(operand);
    if (note.isEmpty())
        return;
    option.palette.setColor(QPalette::Text, kNote);
    // Selected cells are drawn with HighlightedText, so both roles get the same colour.
    option.palette.setColor(QPalette::HighlightedText, kNote);
    option.font.setFamily(m_noteFontFamily);
    option.font.setPixelSize(qMax(1, m_noteFontSize));
    option.textElideMode = Qt::ElideNone;
    const QFontMetrics fm(option.font);
    QStringList lines;
    QString current;
    // Breaks by pixel width, between any two characters. With characters 10 pixels wide and a
    // width of 50, a note of 12 characters becomes lines of 5, 5 and 2. The test for an empty line
    // lets a character wider than the rectangle still take a line of its own.
    for (const QChar ch : note) {
        if (!current.isEmpty() && fm.horizontalAdvance(current + ch) > r.width()) {
            lines << current;
            current.clear();
        }
        current += ch;
    }
    lines << current;
    for (int i = 0; i < lines.size(); ++i) {
        // The first line keeps the caller's alignment; the following ones start at the left.
        if (i == 1)
            option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        // The last of several lines sits slightly lower: with font size 10 and three lines, the
        // offsets are 0, 10 and 22.
        const bool last = i == lines.size() - 1 && i > 0;
        const int top = r.top() + (last ? i * (m_noteFontSize + 1) : i * m_noteFontSize);
        const QRect lr(r.left(), top, r.width(), lines.size() == 1 ? r.height() : m_noteFontSize);
        drawDisplay(painter, option, lr, lines.at(i));
    }
}

void SFCRightTableItemDelegate::paintNarrowElement(QPainter *p, QStyleOptionViewItem &option,
                                                   const SFCRightCell *cell, const QRect &rc) const
{
    if (!cell->hasElement())
        return;
    const int x = rc.left(), y = rc.top(), w = rc.width(), h = rc.height();
    const int q = int(h * 0.25), k = int(q * 0.67);
    const int type = cell->typeCode();
    QStringList values;
    cell->getValueTexts(values);
    // Filled before the figure, so that the black lines stay visible on top.
    if (isOnlineOrSimulating() && !values.isEmpty())
        ladderfigures::fillPowerFlow(p, type, values.first(), rc);
    p->setPen(Qt::black);
    const bool box = ladderfigures::drawNarrowFigure(p, type, rc);
    // Type 0 consists of its figure alone and has no text.
    if (type == 0)
        return;
    option.displayAlignment = Qt::AlignCenter;
    option.palette.setColor(QPalette::HighlightedText, Qt::black);
    // Boxed figures carry the text between their brackets, the others above the wire. With a
    // height of 40 that is y + 10 to y + 18 or y + 1 to y + 9.
    const QRect text = box ? QRect(QPoint(x + k + 5, y + q), QPoint(x + w - k - 6, y + 2 * q - 2))
                           : QRect(QPoint(x + 1, y + 1), QPoint(x + w - 2, y + q - 1));
    QStringList ops;
    cell->getOperands(ops);
    if (!ops.isEmpty()) {
        drawOperandText(p, option, text, ops.first());
        const int ny = int(y + h * 0.5);
        drawNote(p, option, QRect(QPoint(x + 1, ny), QPoint(x + w - 2, ny + int(h * 0.5 - 1) - 1)),
                 ops.first());
    } else {
        // Without operands, the instruction's symbol takes their place.
        drawOperandText(p, option, text, cell->symbolText());
    }
}

void SFCRightTableItemDelegate::paintWideElement(QPainter *p, QStyleOptionViewItem &option,
                                                 const SFCRightCell *cell, const QRect &rc) const
{
    if (!cell->hasElement())
        return;
    const int x = rc.left(), y = rc.top(), w = rc.width(), h = rc.height();
    // cw is the width of one grid column inside the element, and u insets the round brackets of
    // type 20. A width of 200 over two columns gives cw = 100 and u = 20.
    const int n = qMax(1, cell->width()), cw = w / n, u = int(cw * 0.2);
    const int q = int(h * 0.25), r = int(h * 0.375), k = int(q * 0.67);
    const int type = cell->typeCode();
    QStringList values, ops;
    cell->getValueTexts(values);
    cell->getOperands(ops);
    const bool online = isOnlineOrSimulating();
    // The first value may have two parts joined by '#', and the part before it is the state.
    // "1#25" draws the marks, "0#25" does not.
    if (online && type == 20 && !values.isEmpty() && !values.first().isEmpty() &&
        values.first().split(QLatin1Char('#')).first() == QLatin1String("1")) {
        p->setPen(kPowerFlow);
        p->setBrush(kPowerFlow);
        p->drawRect(x + u - 3, y + q, 7, q - 1);
        p->drawRect(x + w - u - 5, y + q, 7, q - 1);
        p->setBrush(Qt::NoBrush);
    }
    p->setPen(Qt::black);
    option.palette.setColor(QPalette::HighlightedText, Qt::black);
    const int ny = int(y + h * 0.5), nb = ny + int(h * 0.5 - 1) - 1;
    if (type == 20) {
        p->drawLine(x, y + r, x + u, y + r);
        const int side = h / 2, top = int(y + h * 0.125);
        // Qt counts arc angles in sixteenths of a degree. The left arc runs from 152 to 210
        // degrees and the right one from -31 to 27, which makes a pair of round brackets.
        p->drawArc(QRect(x + u, top, side, side), 152 * 16, 58 * 16);
        p->drawArc(QRect(x + w - u - h / 2, top, side, side), -31 * 16, 58 * 16);
        // Both operands are read by position below, so with fewer than two the figure stays
        // without text.
        if (ops.size() < 2)
            return;
        option.displayAlignment = Qt::AlignCenter;
        option.palette.setColor(QPalette::Text, Qt::black);
        drawOperandText(p, option,
                        QRect(QPoint(x + u + 10, y + q + 1), QPoint(x + cw - 11, y + 2 * q - 1)),
                        ops.at(0));
        drawNote(p, option, QRect(QPoint(x, ny), QPoint(x + cw - 3, nb)), ops.at(0));
        drawOperandText(
            p, option,
            QRect(QPoint(x + cw - 10, y + q + 1), QPoint(x + 2 * cw - u - 11, y + 2 * q - 1)),
            ops.at(1));
        drawNote(p, option, QRect(QPoint(x + cw - 8, ny), QPoint(x + 2 * cw - 11, nb)), ops.at(1));
        if (online && !values.isEmpty() && !values.first().isEmpty()) {
            option.palette.setColor(QPalette::Text, kValue);
            option.palette.setColor(QPalette::HighlightedText, kValue);
            const QStringList parts = values.first().split(QLatin1Char('#'));
            // Shows the part after '#', so "1#25" appears as 25. A value without '#' is shown
            // whole, through the default of value().
            drawDisplay(p, option, QRect(QPoint(x + u + 10, y), QPoint(x + cw - 11, y + q - 2)),
                        parts.value(1, values.first()));
            if (values.size() > 1)
                drawDisplay(p, option,
                            QRect(QPoint(x + cw - 10, y), QPoint(x + 2 * cw - u - 11, y + q - 1)),
                            values.at(1));
        }
        return;
    }
    brackets(p, x, y, w, q, r, k);
    const int xr = x + w - k;
    // These types continue the wire from the right bracket to the cell's edge; for other types it
    // ends at the bracket.
    if (type >= 200 && type <= 235)
        p->drawLine(xr, y + r, x + w - 1, y + r);
    drawOperandText(p, option,
                    QRect(QPoint(x + k + 6, y + q + 1), QPoint(x + cw - 1, y + 2 * q - 2)),
                    cell->symbolText());
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    for (int i = 0; i < ops.size(); ++i) {
        // The symbol fills the first column, so operand i goes into column i + 1, moved 8 pixels
        // left: with cw = 100 the first two start at x + 92 and x + 192.
        const int xi = x - 8 + (i + 1) * cw;
        option.palette.setColor(QPalette::Text, Qt::black);
        option.palette.setColor(QPalette::HighlightedText, Qt::black);
        drawOperandText(p, option, QRect(QPoint(xi, y + q + 1), QPoint(xi + cw - 9, y + 2 * q - 1)),
                        ops.at(i));
        const int ny1 = int(y + h * 0.5 + 1);
        drawNote(p, option, QRect(QPoint(xi, ny1), QPoint(xi + cw - 3, ny1 + int(h * 0.5 - 1) - 1)),
                 ops.at(i));
        // Values are matched to operands by position. Offline, without a matching value, or for
        // operands starting with 'I', just the operand and its note appear.
        if (!online || i >= values.size() || ops.at(i).startsWith(QLatin1Char('I')))
            continue;
        QString v = values.at(i);
        // Operands starting with 'T' or 'C' may carry the two-part form, of which the part after
        // '#' is shown; other operands show their value unchanged.
        if (ops.at(i).startsWith(QLatin1Char('T')) || ops.at(i).startsWith(QLatin1Char('C'))) {
            if (v.isEmpty())
                continue;
            v = v.split(QLatin1Char('#')).value(1, v);
        }
        option.palette.setColor(QPalette::Text, kValue);
        option.palette.setColor(QPalette::HighlightedText, kValue);
        drawDisplay(p, option, QRect(QPoint(xi, y), QPoint(xi + cw - 1, y + q - 1)), v);
    }
}
