/*
 * Draws a tappet on a Qwt plot: the base marker paints first, then the scale maps turn the plot
 * value into a canvas position where drawTappet paints a symbol whose size does not follow the
 * plot scale.
 */
#include "tappetmarker.h"

#include <QPainter>
#include <QPolygonF>
#include <qwt_scale_map.h>

TappetMarker::TappetMarker()
    : QwtPlotMarker(QwtText())
{}

void TappetMarker::draw(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                        const QRectF &canvasRect) const
{
    QwtPlotMarker::draw(painter, xMap, yMap, canvasRect);
    drawTappet(painter, QPointF(xMap.transform(xValue()), yMap.transform(yValue())));
}

void TappetMarker::drawTappet(QPainter *painter, const QPointF &pos) const
{
    // Moves the origin to the corner of the 8 by 8 square, which centres it on pos. The triangles
    // count from there too, with y downwards.
    painter->translate(pos.x() - 4, pos.y() - 4);
    painter->setBrush(QBrush(Qt::green, Qt::SolidPattern));
    painter->drawRect(QRectF(0, 0, 8, 8));
    painter->setBrush(QBrush(Qt::black, Qt::SolidPattern));
    const auto triangle = [painter](QPointF a, QPointF b, QPointF c) {
        painter->drawPolygon(QPolygonF(QVector<QPointF>{a, b, c}), Qt::OddEvenFill);
    };
    const auto a = [&] { triangle({5, -14}, {10, -14}, {10, -9}); };
    const auto b = [&] { triangle({5, -2}, {10, -2}, {10, -7}); };
    const auto c = [&] { triangle({-2, -9}, {-2, -14}, {3, -14}); };
    const auto d = [&] { triangle({-2, -2}, {3, -2}, {-2, -7}); };
    // 1 draws the upper triangle, 2 the lower one, 3 both.
    switch (forwardAction) {
    case 1: a(); break;
    case 2: b(); break;
    case 3:
        a();
        b();
        break;
    default: break;
    }
    switch (reverseAction) {
    case 1: c(); break;
    case 2: d(); break;
    case 3:
        c();
        d();
        break;
    default: break;
    }
}
