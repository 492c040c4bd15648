// The element pictures of ladder cells: lines, contacts, coils and boxes, with their
// operands, operand notes and, while online or simulating, the monitor state.
#include "globalstate.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "ladderdata.h"
#include "ladderfigures.h"
#include "programtableviewmodel.h"
#include "tableitemdelegate.h"

#include <QPainter>

namespace {

const QColor kOnFill(0, 250, 27);
const QColor kValueText(250, 0, 0);

// Both corners belong to the rectangle: box(0, 0, 9, 9) is 10 pixels wide and high.
QRect box(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

void setTextColour(QStyleOptionViewItem &option, const QColor &colour)
{
    option.palette.setBrush(QPalette::All, QPalette::Text, colour);
    option.palette.setBrush(QPalette::All, QPalette::HighlightedText, colour);
}

// The model's foreground colour (none: black) keeps texts black in selected cells.
void takeForeground(QStyleOptionViewItem &option, const ProgramTableViewModel *model, int row,
                    int column)
{
    // ProgramTableViewModel::data returns an invalid value for this role, so with that model the
    // colour is black.
    const QVariant fg = model->data(model->index(row, column), Qt::ForegroundRole);
    const QColor colour = fg.canConvert<QColor>() ? fg.value<QColor>() : QColor(Qt::black);
    option.palette.setBrush(QPalette::All, QPalette::HighlightedText, colour);
}

// Leaves the painter with the fill colour as pen and no brush, so callers must set their own pen
// before drawing lines. The outline adds one pixel on the right and at the bottom.
void fillRect(QPainter *painter, int x1, int y1, int x2, int y2)
{
    painter->setPen(QPen(kOnFill));
    painter->setBrush(QBrush(kOnFill));
    painter->drawRect(box(x1, y1, x2, y2));
    painter->setBrush(Qt::NoBrush);
}

// Draws a pair of square brackets between a quarter and half of the height, inset by e on both
// sides, with 5-pixel hooks pointing inwards. The caller chooses the pen.
void brackets(QPainter *painter, int x, int W, int y, int q, int e)
{
    painter->drawLine(x + e, y + q, x + e, y + 2 * q);
    painter->drawLine(x + e, y + q, x + e + 5, y + q);
    painter->drawLine(x + e, y + 2 * q, x + e + 5, y + 2 * q);
    const int r = x + W - e;
    painter->drawLine(r, y + q, r, y + 2 * q);
    painter->drawLine(r - 5, y + q, r, y + q);
    painter->drawLine(r - 5, y + 2 * q, r, y + 2 * q);
}

} // namespace

void TableItemDelegate::paintSingleCellElement(QPainter *painter, QStyleOptionViewItem option,
                                               int row, int column,
                                               const ProgramTableViewModel *model) const
{
    const ladderCell *cell = model->cell(row, column);
    if (!cell || !cell->element())
        return;
    const instructionBaseClass *e = cell->element();
    const int t = e->typeCode();
    const QRect &rc = option.rect;
    const int x = rc.left(), y = rc.top(), W = rc.width(), H = rc.height();
    // With H = 40, q is 10 and e5 is int(6.7) = 6. Fractions are cut off at each step.
    const int q = int(H * 0.25), e5 = int(q * 0.67);
    painter->save();
    if (isOnlineOrSimulating()) {
        QStringList mon;
        cell->elementMonitorTexts(mon);
        // The power flow fill goes down first so that the black figure stays visible on top of it.
        if (!mon.isEmpty())
            ladderfigures::fillPowerFlow(painter, t, mon.first(), rc);
    }
    painter->setPen(QPen(Qt::black));
    const bool boxed = ladderfigures::drawNarrowFigure(painter, t, rc);
    // Type 0 has a figure but no texts; the early exit still has to balance the save above.
    if (t == 0) {
        painter->restore();
        return;
    }
    painter->restore();

    QStyleOptionViewItem text = option;
    text.displayAlignment = Qt::AlignCenter;
    takeForeground(text, model, row, column);
    // T is the top quarter above the figure, B the space inside a boxed one. For a 60 by 40 cell,
    // T covers x + 1 to x + 58 and y + 1 to y + 9, and B covers x + 11 to x + 48 and y + 10 to y +
    // 18.
    const QRect T = box(x + 1, y + 1, x + W - 2, y + q - 1);
    const QRect B = box(x + e5 + 5, y + q, x + W - e5 - 6, y + 2 * q - 2);
    QStringList ops;
    cell->elementOperands(ops);
    // Only the first operand is shown, with its note in the lower half. An element without
    // operands shows its symbol text in the same place.
    if (!ops.isEmpty()) {
        drawRegisterText(painter, text, boxed ? B : T, ops.first());
        const int h = int(y + H * 0.5);
        drawNoteText(painter, text, box(x + 1, h, x + W - 2, h - 1 + int(H * 0.5 - 1)),
                     ops.first());
    } else {
        drawRegisterText(painter, text, boxed ? B : T, cell->symbolText());
    }
}

void TableItemDelegate::paintWideElement(QPainter *painter, QStyleOptionViewItem option, int row,
                                         int column, const ProgramTableViewModel *model) const
{
    const ladderCell *cell = model->cell(row, column);
    if (!cell || !cell->element())
        return;
    const instructionBaseClass *el = cell->element();
    const int t = el->typeCode();
    const QRect &rc = option.rect;
    const int x = rc.left(), y = rc.top(), W = rc.width(), H = rc.height();
    // The lower limit of 1 keeps the division below valid. For W = 180 and width 3, each column is
    // 60 pixels wide.
    const int width = std::max(1, cell->width());
    const int cw = W / width;
    const int q = int(H * 0.25), rl = int(H * 0.375), a = int(cw * 0.2), e = int(q * 0.67);
    const bool online = isOnlineOrSimulating();
    QStringList mon;
    if (online)
        cell->elementMonitorTexts(mon);
    QStringList ops;
    cell->elementOperands(ops);

    // Type 20 has its own picture with two arcs and two operands. Its first monitor text holds a
    // state and a value separated by '#', and the second holds the other value: "1#25" and "30"
    // fill both ends, then put 25 above the first operand and 30 above the second.
    if (t == 20) {
        painter->save();
        if (online && !mon.isEmpty() && !mon.first().isEmpty() &&
            mon.first().split(QLatin1Char('#')).first() == QLatin1String("1")) {
            fillRect(painter, x + a - 3, y + q, x + a + 4, y + 2 * q - 1);
            fillRect(painter, x + W - a - 5, y + q, x + W - a + 2, y + 2 * q - 1);
        }
        painter->setPen(QPen(Qt::black));
        painter->drawLine(x, y + rl, x + a, y + rl);
        const int d = H / 2, top = int(H * 0.125 + y);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. 2432
        // and 928 mean a start at 152 degrees and a sweep of 58, which gives the left curve; -496
        // starts the right one at -31 degrees.
        painter->drawArc(QRect(x + a, top, d, d), 2432, 928);
        painter->drawArc(QRect(x + W - a - d, top, d, d), -496, 928);
        painter->restore();
        // The texts below read operands 0 and 1 without further checks, so with fewer than two
        // only the figure is drawn.
        if (ops.size() < 2)
            return;
        QStyleOptionViewItem text = option;
        setTextColour(text, Qt::black);
        text.displayAlignment = Qt::AlignCenter;
        const int h = int(y + H * 0.5);
        const int bottom = h - 1 + int(H * 0.5 - 1);
        drawRegisterText(painter, text, box(x + a + 10, y + q + 1, x + cw - 11, y + 2 * q - 1),
                         ops.at(0));
        drawNoteText(painter, text, box(x, h, x + cw - 3, bottom), ops.at(0));
        drawRegisterText(painter, text,
                         box(x + cw - 10, y + q + 1, x + 2 * cw - a - 11, y + 2 * q - 1),
                         ops.at(1));
        drawNoteText(painter, text, box(x + cw - 8, h, x + 2 * cw - 11, bottom), ops.at(1));
        if (online && !mon.isEmpty() && !mon.first().isEmpty()) {
            setTextColour(text, kValueText);
            const QStringList parts = mon.first().split(QLatin1Char('#'));
            if (parts.size() > 1)
                drawRegisterText(painter, text, box(x + a + 10, y, x + cw - 11, y + q - 2),
                                 parts.at(1));
            if (mon.size() > 1)
                drawRegisterText(painter, text, box(x + cw - 10, y, x + 2 * cw - a - 11, y + q - 1),
                                 mon.at(1));
        }
        return;
    }

    painter->save();
    painter->setPen(QPen(Qt::black));
    painter->drawLine(x, y + rl, x + e, y + rl);
    brackets(painter, x, W, y, q, e);
    const int r = x + W - e;
    // Only types 200 to 235 carry the line on from the right bracket to the cell's edge.
    if (t >= 200 && t <= 235)
        painter->drawLine(r, y + rl, x + W - 1, y + rl);
    painter->restore();

    // In group 18 the symbol text may fill two columns, which moves every operand one column to
    // the right. With cw = 60, operand 0 starts at x + 112 instead of x + 52.
    const bool group18 = el->definition() && el->definition()->groupId() == 18;
    QStyleOptionViewItem text = option;
    takeForeground(text, model, row, column);
    drawRegisterText(painter, text,
                     box(x + e + 6, y + q + 1, x + (group18 ? 2 * cw : cw) - 1, y + 2 * q - 2),
                     cell->symbolText());
    text.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    for (int i = 0; i < ops.size(); ++i) {
        const int xi = x + (i + (group18 ? 2 : 1)) * cw - 8;
        setTextColour(text, Qt::black);
        drawRegisterText(painter, text, box(xi, y + q + 1, xi + cw - 9, y + 2 * q - 1), ops.at(i));
        const int n = int(y + H * 0.5 + 1);
        drawNoteText(painter, text, box(xi, n, xi + cw - 3, n - 1 + int(H * 0.5 - 1)), ops.at(i));
        // Monitor texts are matched to operands by position, so an operand beyond the end of the
        // list shows no value.
        if (!online || i >= mon.size())
            continue;
        const QString &op = ops.at(i);
        if (op.startsWith(QLatin1Char('I')))
            continue;
        QString value = mon.at(i);
        // For operands starting with C or T only the part after the first '#' is shown: "1#250"
        // appears as 250, while a text without '#' is shown whole.
        if (op.startsWith(QLatin1Char('C')) || op.startsWith(QLatin1Char('T'))) {
            if (value.isEmpty())
                continue;
            const QStringList parts = value.split(QLatin1Char('#'));
            value = parts.size() > 1 ? parts.at(1) : value;
        }
        QStyleOptionViewItem red = text;
        setTextColour(red, kValueText);
        // The value sits in the top quarter, directly above its operand.
        drawRegisterText(painter, red, box(xi, y, xi + cw - 1, y + q - 1), value);
    }
}
