#pragma once

#include "camrecords.h"

#include <qwt_plot_marker.h>

// One tappet on the cam diagram: a green square with black triangles for what it does
// when the master passes it forward (right) and in reverse (left). It draws at its plot
// position, which the diagram sets from the data when it snaps the tappets.
class TappetMarker : public QwtPlotMarker, public TappetMarkerData
{
public:
    TappetMarker();

    void draw(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
              const QRectF &canvasRect) const override;
    virtual void drawTappet(QPainter *painter, const QPointF &pos) const;
};
