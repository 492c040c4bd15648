#pragma once

#include <QRect>
#include <QString>

class QPainter;

// The figures of one-column ladder elements, shared by the ladder editor's painter and the
// SFC step ladder's: the power-flow fill while online, then the figure by type code.
namespace ladderfigures {

// Fills the closed contact or the energised coil in the element's green; firstValue is
// the element's first monitor text.
void fillPowerFlow(QPainter *painter, int typeCode, const QString &firstValue, const QRect &rect);
// Draws the figure with the painter's pen; true when it is a box (texts go between the
// brackets).
bool drawNarrowFigure(QPainter *painter, int typeCode, const QRect &rect);

} // namespace ladderfigures
