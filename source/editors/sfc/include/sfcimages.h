#pragma once

#include "sfcpaintrules.h"

#include <QPixmap>

// The chart's symbol images, drawn once on first use (72 x 27 pixels on white, the
// symbol's axis 12 pixels from the left edge).
namespace sfc {
const QPixmap &chartImage(ChartImage image);
} // namespace sfc
