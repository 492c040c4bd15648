/*
 * Draws the ladder symbols of one grid cell with QPainter lines and paints the green patch that
 * marks power flow inside them. Both entry points work out their coordinates from the cell
 * rectangle by the same fractions, so patch and symbol line up only while those fractions match.
 * The type code t picks the shape.
 */
#include "ladderfigures.h"

#include <QPainter>

namespace ladderfigures {

namespace {

const QColor kOnFill(0, 250, 27);

void fill(QPainter *painter, int x1, int y1, int x2, int y2)
{
    painter->setPen(QPen(kOnFill));
    painter->setBrush(QBrush(kOnFill));
    // The two-point QRect includes both corners, and drawRect with a one-pixel pen paints one
    // pixel beyond them on the right and bottom. Callers therefore pass an end one short of the
    // bar: with x = 0 and W = 100 the contact patch covers 40 to 60.
    painter->drawRect(QRect(QPoint(x1, y1), QPoint(x2, y2)));
    painter->setBrush(Qt::NoBrush);
}

void arrow(QPainter *painter, int x, int W, int top, int bottom, bool up, int m)
{
    painter->drawLine(m, top, m, bottom);
    if (up) {
        painter->drawLine(int(x + W * 0.5 - 5), top + 5, m, top);
        painter->drawLine(m, top, int(x + W * 0.5 + 5), top + 5);
    } else {
        painter->drawLine(int(x + W * 0.5 - 5), bottom - 5, m, bottom);
        painter->drawLine(m, bottom, int(x + W * 0.5 + 5), bottom - 5);
    }
}

} // namespace

void fillPowerFlow(QPainter *painter, int t, const QString &v, const QRect &rc)
{
    const int x = rc.left(), y = rc.top(), W = rc.width(), H = rc.height();
    const int q = int(H * 0.25), a = int(W * 0.2);
    if (t == 20 && v == QLatin1String("1")) {
        const int l = int(x + W * 0.2 - 3), r = int(W * 0.8 + x - 5);
        fill(painter, l, y + q, l + 7, y + 2 * q - 1);
        fill(painter, r, y + q, r + 7, y + 2 * q - 1);
    } else if ((((t >= 1 && t <= 3) || (t >= 7 && t <= 9)) && v == QLatin1String("1")) ||
               (((t >= 4 && t <= 6) || (t >= 10 && t <= 12)) && v == QLatin1String("0"))) {
        fill(painter, x + 2 * a, y + q, x + 3 * a - 1, y + 2 * q - 1);
    }
}

// Returns true only for the open box at the end, which codes above 20 other than 29 and 30 reach.
// Codes below 20 without a branch, such as 13 or 19, draw nothing and return false.
bool drawNarrowFigure(QPainter *painter, int t, const QRect &rc)
{
    const int x = rc.left(), y = rc.top(), W = rc.width(), H = rc.height();
    // For H = 60 the wire lies at 22, midway between the bar ends at 15 and 30.
    const int q = int(H * 0.25), rl = int(H * 0.375), a = int(W * 0.2), e5 = int(q * 0.67);
    const int m = int(x + W * 0.5);
    if (t == 0) {
        painter->drawLine(x, y + rl, x + W - 1, y + rl);
        return false;
    }
    if (t < 20) {
        if (t >= 1 && t <= 12) {
            painter->drawLine(x, y + rl, x + 2 * a, y + rl);
            painter->drawLine(x + 3 * a, y + rl, x + W - 1, y + rl);
            painter->drawLine(x + 2 * a, y + q, x + 2 * a, y + 2 * q);
            painter->drawLine(x + 3 * a, y + q, x + 3 * a, y + 2 * q);
            if (t >= 4 && t <= 6)
                painter->drawLine(x + 2 * a - 5, int(y + H * 0.5), x + 3 * a + 5, y + q);
            else if (t >= 7 && t <= 9)
                arrow(painter, x, W, y + q, y + 2 * q, true, m);
            else if (t >= 10 && t <= 12)
                arrow(painter, x, W, y + q, y + 2 * q, false, m);
        } else if (t == 18) {
            painter->drawLine(x, y + rl, x + W - 1, y + rl);
            painter->drawLine(x + 2 * a - 5, int(y + H * 0.5), x + 3 * a + 5, y + q);
        }
        return false;
    }
    if (t == 20) {
        painter->drawLine(x, y + rl, x + a, y + rl);
        const int d = H / 2, top = int(H * 0.125 + y);
        // QPainter takes arc angles in sixteenths of a degree: 2432 starts at 152 and 928 spans 58
        // for the left bracket, while -496 starts at -31 for the right one.
        painter->drawArc(QRect(x + a, top, d, d), 2432, 928);
        painter->drawArc(QRect(int(x + W * 0.8 - d), top, d, d), -496, 928);
        return false;
    }
    if (t == 29 || t == 30) {
        painter->drawLine(x, y + rl, x + W - 1, y + rl);
        arrow(painter, x, W, y + q, y + 2 * q, t == 29, m);
        return false;
    }
    painter->drawLine(x, y + rl, x + e5, y + rl);
    painter->drawLine(x + e5, y + q, x + e5, y + 2 * q);
    painter->drawLine(x + e5, y + q, x + e5 + 5, y + q);
    painter->drawLine(x + e5, y + 2 * q, x + e5 + 5, y + 2 * q);
    const int r = x + W - e5;
    painter->drawLine(r, y + q, r, y + 2 * q);
    painter->drawLine(r - 5, y + q, r, y + q);
    painter->drawLine(r - 5, y + 2 * q, r, y + 2 * q);
    return true;
}

} // namespace ladderfigures
