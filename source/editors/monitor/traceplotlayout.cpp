// Qwt 6.1's layout header gives a flags argument the default 0, which the flags
// constructor our deprecation cut removes no longer takes; this file alone builds with
// the cut one release lower, so it must be the first thing the compiler sees here (no
// precompiled header, no unity batch: see CMakeLists.txt).
#undef QT_DISABLE_DEPRECATED_BEFORE
#define QT_DISABLE_DEPRECATED_BEFORE 0x050E00

#include <qwt_plot.h>
#include <qwt_plot_layout.h>

namespace tvtrace {

// The canvas reaches to the ends of the scales, so that the rulers' handles and the
// curves' ends sit exactly on the first and last tick.
void alignCanvasToScales(QwtPlot *plot)
{
    plot->plotLayout()->setAlignCanvasToScales(true);
}

} // namespace tvtrace
