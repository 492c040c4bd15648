// The CAM editor at its largest. Sampling a cam that fills the sample table: 499
// fifth-order segments of 205 steps each, 102297 samples; the diagram samples again after
// every edit. And in the window: a 128-row key point table over a profile that fills the
// sample table, one drag step of a middle node (sampling, table refill, speed and
// acceleration views, the replot painted offscreen) and one crosshair move.
#include "accelerationview.h"
#include "camdiagram.h"
#include "camsampling.h"
#include "camwnd.h"
#include "pointtable.h"

#include <QApplication>
#include <qwt_plot.h>
#include <qwt_plot_marker.h>
#include <QMouseEvent>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

void BM_SampleFullQuinticCam(benchmark::State &state)
{
    std::vector<_sMC_CamNode> nodes(cam::kNodeStore);
    for (int k = 0; k < cam::kMaxSegments; ++k) {
        _sMC_CamNode &n = nodes[k];
        n.masterPos = 205.0 * (k + 1);
        n.slavePos = 100.0 * std::sin(k * 0.1);
        n.curveType = cam::Polynomic5;
        n.pitch = 1.0;
        n.speedGiven = k % 3 == 0;
        n.speed = 2.0;
    }
    nodes[cam::kMaxSegments] = _sMC_CamNode();
    nodes[cam::kMaxSegments].masterPos = 0;
    std::vector<CamTablePoint> table(cam::kMaxSamples);
    CamCalcInput in;
    in.table = table.data();
    in.capacity = static_cast<int>(table.size());
    in.nodes = nodes.data();
    for (auto _ : state) {
        camCalculate(in);
        benchmark::DoNotOptimize(table.data());
    }
    if (in.end != 102296 || in.truncated)
        state.SkipWithError("the profile does not fill the table as built");
    state.SetItemsProcessed(state.iterations() * in.end);
}
BENCHMARK(BM_SampleFullQuinticCam)->Unit(benchmark::kMillisecond);

// 127 fifth-order segments of 806 steps: 128 rows in the key point table and about
// 102360 samples, within 100 of all the sample table takes.
constexpr int kSegments = 127;
constexpr double kSegmentLength = 806;

std::unique_ptr<camTableWnd> largestCamWindow()
{
    auto w = std::make_unique<camTableWnd>(QStringLiteral("ECAM_1(1)"), nullptr);
    w->resize(1280, 900);
    w->show();
    electronicCamDiagram *d = w->diagram();
    const QString masterMax = QString::number(kSegments * kSegmentLength);
    d->modificationAxisSlot({masterMax, "0", "0", "1", "360", "0", "0", "0", "0", "20"});
    QList<_sMC_CamNode> nodes;
    for (int k = 1; k <= kSegments; ++k) {
        _sMC_CamNode n;
        n.masterPos = kSegmentLength * k;
        n.slavePos = 180 + 100 * std::sin(k * 0.3);
        n.curveType = cam::Polynomic5;
        nodes << n;
    }
    d->updateCurvePointSlot(nodes);
    QApplication::processEvents();
    return w;
}

// Counts the paint events of the widgets it watches: the steps have to be painted.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(std::initializer_list<QWidget *> watched)
    {
        for (QWidget *w : watched)
            w->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

bool fullTable(const camTableWnd &w)
{
    const CamModel &m = w.diagram()->model();
    return m.sampleEnd() > cam::kMaxSamples - 100 && !m.samplesTruncated() &&
           w.tabs()->pointTable()->table()->rowCount() == kSegments + 1;
}

void sendMouse(QWidget *canvas, QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, at, canvas->mapToGlobal(at),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(canvas, &e);
}

void BM_DragStepLargestCam(benchmark::State &state)
{
    std::unique_ptr<camTableWnd> w = largestCamWindow();
    electronicCamDiagram *d = w->diagram();
    QWidget *canvas = d->canvas();
    const int middle = kSegments / 2;
    const _sMC_CamNode start = d->model().nodes().at(middle);
    sendMouse(canvas, QEvent::MouseButtonPress, d->canvasPoint(start.masterPos, start.slavePos),
              Qt::LeftButton);
    // Up and down in turn, so every step moves the node.
    const QPoint to[] = {d->canvasPoint(start.masterPos, 100),
                         d->canvasPoint(start.masterPos, 300)};
    int step = 0;
    PaintCounter painted{canvas, w->tabs()->speedView()->plot()->canvas()};
    for (auto _ : state) {
        sendMouse(canvas, QEvent::MouseMove, to[step++ % 2], Qt::LeftButton);
        QApplication::processEvents(); // the replot, painted
    }
    sendMouse(canvas, QEvent::MouseButtonRelease, to[(step + 1) % 2], Qt::NoButton);
    if (painted.paints < step)
        state.SkipWithError("the steps were not painted");
    else if (!fullTable(*w))
        state.SkipWithError("the sample table is not full");
    else if (std::fabs(d->model().nodes().at(middle).slavePos - start.slavePos) < 50)
        state.SkipWithError("the drag did not move the node");
}
BENCHMARK(BM_DragStepLargestCam)->Unit(benchmark::kMillisecond);

void BM_CrosshairMoveLargestCam(benchmark::State &state)
{
    std::unique_ptr<camTableWnd> w = largestCamWindow();
    electronicCamDiagram *d = w->diagram();
    const QPoint at[] = {d->canvasPoint(1000, 100), d->canvasPoint(90000, 250)};
    int step = 0;
    PaintCounter painted{d->canvas()};
    for (auto _ : state) {
        d->moveMarkerSlot(at[step++ % 2]);
        QApplication::processEvents();
    }
    if (painted.paints < step)
        state.SkipWithError("the moves were not painted");
    else if (d->crossMarker()->xValue() <= 0 || !fullTable(*w))
        state.SkipWithError("the crosshair did not follow the profile");
}
BENCHMARK(BM_CrosshairMoveLargestCam)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
