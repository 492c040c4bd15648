/*
 * Draws the chart symbols from lines, boxes and polygons, and keeps each as a pixmap for the rest
 * of the run. chartImage looks up the slot of the requested symbol and, when it is still null,
 * fills it white and lets draw paint it with a one pixel black pen. All symbols share the same
 * axis and bar heights, so the lines of images set side by side or one above the other meet.
 */
#include "sfcimages.h"

#include <QPainter>
#include <QPolygon>

#include <array>

namespace sfc {

namespace {

constexpr int kAxis = 12;
// The double bar's lines at 11 and 15 lie evenly around the single bar at 13.
constexpr int kDoubleTop = 11;
constexpr int kDoubleBottom = 15;
constexpr int kSingle = 13;

// The box spans x 3 to 21, which centres it on the axis at 12. Its stems end on the frame, at y 3
// and 23, so a change of the box must move them too.
void stepBox(QPainter &p, bool initial, bool target, bool lineAbove)
{
    if (lineAbove)
        p.drawLine(kAxis, 0, kAxis, 3);
    p.drawLine(kAxis, 23, kAxis, kImageHeight);
    p.drawRect(3, 3, 18, 20);
    if (initial)
        p.drawRect(5, 5, 14, 16);
    if (target) {
        p.setBrush(Qt::black);
        p.drawEllipse(QPoint(kAxis, 13), 3, 3);
        p.setBrush(Qt::NoBrush);
    }
}

void doubleLine(QPainter &p, int from, int to)
{
    p.drawLine(from, kDoubleTop, to, kDoubleTop);
    p.drawLine(from, kDoubleBottom, to, kDoubleBottom);
}

void draw(QPainter &p, ChartImage image)
{
    // This x is one past the last pixel column; the painter clips there, so a bar drawn to it
    // fills the image to its edge.
    const int right = kImageWidth;
    switch (image) {
    case ChartImage::None: break;
    case ChartImage::Step: stepBox(p, false, false, true); break;
    case ChartImage::StepStart: stepBox(p, true, false, false); break;
    case ChartImage::StepJump: stepBox(p, false, true, true); break;
    case ChartImage::StepStartJump: stepBox(p, true, true, false); break;
    case ChartImage::Jump: {
        p.drawLine(kAxis, 0, kAxis, kSingle);
        p.drawLine(kAxis, kSingle, 20, kSingle);
        p.setBrush(Qt::black);
        p.drawPolygon(
            QPolygon({QPoint(20, kSingle - 4), QPoint(20, kSingle + 4), QPoint(27, kSingle)}));
        p.setBrush(Qt::NoBrush);
        break;
    }
    case ChartImage::ResetJump:
        p.drawLine(kAxis, 0, kAxis, 12);
        // No brush is set here, so this triangle stays an outline, unlike the filled arrow of
        // Jump.
        p.drawPolygon(QPolygon({QPoint(5, 12), QPoint(19, 12), QPoint(kAxis, 23)}));
        break;
    case ChartImage::Transition:
        p.drawLine(kAxis, 0, kAxis, kImageHeight);
        p.fillRect(5, kSingle - 1, 15, 3, Qt::black);
        break;
    // In the bar symbols a divergence has its stem below the bar and a convergence above it; only
    // the left ends run the axis through the full height. The Middle2 forms carry the bar across
    // without a stem.
    case ChartImage::ParallelDivergenceLeft:
        p.drawLine(kAxis, 0, kAxis, kImageHeight);
        doubleLine(p, kAxis, right);
        break;
    case ChartImage::ParallelDivergenceMiddle:
        doubleLine(p, 0, right);
        p.drawLine(kAxis, kDoubleBottom, kAxis, kImageHeight);
        break;
    case ChartImage::ParallelDivergenceMiddle2:
    case ChartImage::ParallelConvergenceMiddle2: doubleLine(p, 0, right); break;
    case ChartImage::ParallelDivergenceEnd:
        doubleLine(p, 0, kAxis);
        p.drawLine(kAxis, kDoubleBottom, kAxis, kImageHeight);
        break;
    case ChartImage::ParallelConvergenceMiddle:
        p.drawLine(kAxis, 0, kAxis, kDoubleTop);
        doubleLine(p, 0, right);
        break;
    case ChartImage::ParallelConvergenceEnd:
        p.drawLine(kAxis, 0, kAxis, kDoubleTop);
        doubleLine(p, 0, kAxis);
        break;
    case ChartImage::SelectionDivergenceLeft:
        p.drawLine(kAxis, 0, kAxis, kImageHeight);
        p.drawLine(kAxis, kSingle, right, kSingle);
        break;
    case ChartImage::SelectionDivergenceMiddle:
        p.drawLine(0, kSingle, right, kSingle);
        p.drawLine(kAxis, kSingle, kAxis, kImageHeight);
        break;
    case ChartImage::SelectionDivergenceMiddle2:
    case ChartImage::SelectionConvergenceMiddle2: p.drawLine(0, kSingle, right, kSingle); break;
    case ChartImage::SelectionDivergenceEnd:
        p.drawLine(0, kSingle, kAxis, kSingle);
        p.drawLine(kAxis, kSingle, kAxis, kImageHeight);
        break;
    case ChartImage::SelectionConvergenceMiddle:
        p.drawLine(kAxis, 0, kAxis, kSingle);
        p.drawLine(0, kSingle, right, kSingle);
        break;
    case ChartImage::SelectionConvergenceEnd:
        p.drawLine(kAxis, 0, kAxis, kSingle);
        p.drawLine(0, kSingle, kAxis, kSingle);
        break;
    case ChartImage::VerticalLine: p.drawLine(kAxis, 0, kAxis, kImageHeight); break;
    case ChartImage::LadderBlock: {
        p.drawLine(4, 3, 4, 23);
        p.drawLine(4, 3, 8, 3);
        p.drawLine(4, 23, 8, 23);
        QFont f = p.font();
        // A size in pixels keeps the text within the fixed image whatever the screen's resolution.
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(10, 0, 40, kImageHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("LD"));
        break;
    }
    }
}

} // namespace

const QPixmap &chartImage(ChartImage image)
{
    // A null pixmap means not drawn yet; even None gets a white, non-null one. The array never
    // changes size, so the returned references stay valid. QPixmap needs the application object to
    // exist before the first call.
    static std::array<QPixmap, kChartImageCount + 1> images;
    QPixmap &pm = images[size_t(image)];
    if (pm.isNull()) {
        pm = QPixmap(kImageWidth, kImageHeight);
        pm.fill(Qt::white);
        QPainter p(&pm);
        p.setPen(QPen(Qt::black, 1));
        draw(p, image);
    }
    return pm;
}

} // namespace sfc
