/*
 * Draws an electronic cam as slave over master position and turns menu choices, presses and drags
 * into edits of its key nodes and tappets. The cam itself lives in m_model; the curves and markers
 * on the Qwt plot are views of it, except that the tappets are edited on the markers and copied
 * back into the model. Edits end in publish, directly or through recalculate, which refills the
 * curves, snaps the tappets and emits the signals for the tables and the speed and acceleration
 * plots. A context-menu entry only sets m_addMode, and the next left press on the canvas carries
 * it out. initPlot must run before initCurves, and both before anything that draws.
 */
#include "camdiagram.h"

#include "camconfigdlg.h"
#include "globalstate.h"
#include "numbertext.h"
#include "tappetmarker.h"
#include "userinteraction.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <qwt_picker_machine.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_picker.h>
#include <qwt_symbol.h>

#include <cmath>

namespace {

// The context "QObject" must equal the one in the QT_TRANSLATE_NOOP marks at the callers. With a
// different context the lookup would miss and return the English source text.
QString tr0(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

} // namespace

// Only the menu exists after construction. m_plot stays null until initPlot, which is why
// canvas(), the destructor and the event handlers test it.
electronicCamDiagram::electronicCamDiagram(QWidget *parent)
    : QWidget(parent)
{
    // With this policy Qt emits customContextMenuRequested instead of calling contextMenuEvent, so
    // the connection below is what opens the menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            &electronicCamDiagram::showContextMenu);
    createContextMenu();
}

// Deleting the plot also deletes the items attached to it: grid, curves, cross, label and tappet
// markers. They must not be deleted here as well. The picker is a child of the canvas, so it goes
// first, while its parent still exists.
electronicCamDiagram::~electronicCamDiagram()
{
    delete m_picker;
    m_picker = nullptr;
    // The canvas still sends events while the plot is half destroyed: stop watching first.
    if (m_plot)
        m_plot->canvas()->removeEventFilter(this);
    delete m_plot;
    m_plot = nullptr;
}

void electronicCamDiagram::createContextMenu()
{
    // The menu belongs to this widget and the actions to the menu, so Qt's parent chain frees
    // them.
    m_menu = new QMenu(this);
    m_addPoint = new QAction(QIcon(QStringLiteral(":/images/tab_point.png")), QString(), m_menu);
    m_addLine = new QAction(QIcon(QStringLiteral(":/images/tab_line.png")), QString(), m_menu);
    m_addTappet =
        new QAction(QIcon(QStringLiteral(":/images/tab_addTappet.png")), QString(), m_menu);
    m_property = new QAction(QString(), m_menu);
    m_menu->addAction(m_addPoint);
    m_menu->addAction(m_addLine);
    m_menu->addAction(m_addTappet);
    m_menu->addSeparator();
    m_menu->addAction(m_property);
    connect(m_addPoint, &QAction::triggered, this, &electronicCamDiagram::addPointSlot);
    connect(m_addLine, &QAction::triggered, this, &electronicCamDiagram::addLineSlot);
    connect(m_addTappet, &QAction::triggered, this, &electronicCamDiagram::addTappetSlot);
    connect(m_property, &QAction::triggered, this, &electronicCamDiagram::showPropertyDlg);
    m_addPoint->setText(tr0(QT_TRANSLATE_NOOP("QObject", "Add Point")));
    m_addPoint->setToolTip(m_addPoint->text());
    m_addLine->setText(tr0(QT_TRANSLATE_NOOP("QObject", "Add Line")));
    m_addLine->setToolTip(m_addLine->text());
    m_addTappet->setText(tr0(QT_TRANSLATE_NOOP("QObject", "Add Tappet")));
    m_addTappet->setToolTip(m_addTappet->text());
    m_property->setText(tr0(QT_TRANSLATE_NOOP("QObject", "Property")));
}

QWidget *electronicCamDiagram::canvas() const
{
    return m_plot ? m_plot->canvas() : nullptr;
}

// Builds the plot, the picker and the links from the model. The curves come later in initCurves,
// so publish must not run between the two calls.
void electronicCamDiagram::initPlot()
{
    m_plot = new QwtPlot(this);
    m_plot->setStyleSheet(QStringLiteral("background-color:rgb(236,233,216)"));
    m_plot->setTitle(QStringLiteral("Position Table"));
    // The tracker shows the coordinates under the pointer. The drag point machine set below starts
    // a selection on a press and follows it until release, so moved() fires during drags and not
    // while hovering.
    m_picker = new QwtPlotPicker(QwtPlot::xBottom, QwtPlot::yLeft, QwtPicker::NoRubberBand,
                                 QwtPicker::AlwaysOn, m_plot->canvas());
    m_picker->setStateMachine(new QwtPickerDragPointMachine);
    m_picker->setTrackerPen(QPen(Qt::red));
    m_plot->enableAxis(QwtPlot::yRight);
    showAxisTitles();
    setMasterScale();
    m_plot->setAxisScale(QwtPlot::yLeft, m_model.slaveMin, m_model.slaveMax, 0);
    m_plot->setAxisScale(QwtPlot::yRight, m_model.slaveMin, m_model.slaveMax, 0);
    // Presses and drags on the canvas are the diagram's, whatever the canvas does.
    m_plot->canvas()->installEventFilter(this);
    // A range read from a file or an import rescales the plot.
    connect(&m_model, &CamModel::sigMasterRangeChanged, this, [this](double min, double max) {
        // Reads the range from the model, not from the arguments, so the model has to hold its new
        // range before it emits this signal.
        setMasterScale();
        emit sigMasterRangeChanged(min, max);
    });
    connect(&m_model, &CamModel::sigMaxRangeChanged, this,
            [this](double masterMax, double slaveMax, double slaveMin, double pitch) {
                // A file or an import brings its units along with its ranges.
                showAxisTitles();
                // The unit is not among the signal's arguments; it too is taken from the model and
                // must be stored there before the signal fires.
                emit sigUnitChanged(m_model.slaveUnit);
                m_plot->setAxisScale(QwtPlot::yLeft, slaveMin, slaveMax, 0);
                m_plot->setAxisScale(QwtPlot::yRight, slaveMin, slaveMax, 0);
                emit sigMaxRangeChanged(masterMax, slaveMax, slaveMin, pitch);
            });
}

void electronicCamDiagram::showAxisTitles()
{
    m_plot->setAxisTitle(QwtPlot::xBottom,
                         tr0(QT_TRANSLATE_NOOP("QObject", "Spindle position")) +
                             QStringLiteral("(%1)").arg(cam::unitText(m_model.masterUnit)));
    m_plot->setAxisTitle(QwtPlot::yLeft,
                         tr0(QT_TRANSLATE_NOOP("QObject", "Slave position")) +
                             QStringLiteral("(%1)").arg(cam::unitText(m_model.slaveUnit)));
}

// The major step is a twentieth of the range, cut to a whole number and then rounded to the
// nearest ten: 0 to 360 gives 18, then 23 / 10 * 10 = 20. A range below 100 gives a step of 0,
// which leaves the choice of steps to Qwt.
void electronicCamDiagram::setMasterScale()
{
    const long long t = static_cast<long long>((m_model.masterMax - m_model.masterMin) / 20);
    const long long step = (t + 5) / 10 * 10;
    m_plot->setAxisScale(QwtPlot::xBottom, m_model.masterMin, m_model.masterMax, double(step));
}

// Adds the grid, curves and markers to the plot made by initPlot, then samples and publishes for
// the first time. Call it once, since it creates the layout and every plot item anew.
void electronicCamDiagram::initCurves(bool withDefaultNodes)
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_plot);
    auto *grid = new QwtPlotGrid;
    grid->setMajorPen(
        QPen(QBrush(Qt::gray, Qt::SolidPattern), 0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    // setSymbol hands the symbol to the key curve, which deletes it. It must not be deleted here
    // or given to a second curve.
    m_symbol = new QwtSymbol(
        QwtSymbol::Ellipse, QBrush(Qt::yellow, Qt::SolidPattern),
        QPen(QBrush(Qt::red, Qt::SolidPattern), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
        QSize(6, 6));
    m_keyCurve = new QwtPlotCurve;
    m_keyCurve->setStyle(QwtPlotCurve::Dots);
    m_keyCurve->setCurveAttribute(QwtPlotCurve::Fitted, true);
    m_keyCurve->setSymbol(m_symbol);
    m_keyCurve->setPen(QPen(Qt::blue));
    m_profile = new QwtPlotCurve;
    m_profile->setStyle(QwtPlotCurve::Lines);
    // Fitting affects just the drawn line. closestPoint and sample, used for snapping, still work
    // on the samples themselves.
    m_profile->setCurveAttribute(QwtPlotCurve::Fitted, true);
    m_profile->setPen(QPen(Qt::blue));
    if (withDefaultNodes) {
        // The model is given segment ends and keeps the start node itself, so this one entry
        // yields a cam with a single segment ending at master position 360.
        _sMC_CamNode end;
        end.masterPos = 360;
        m_model.setSegmentNodes({end});
    }
    m_cross = new QwtPlotMarker;
    m_cross->setLineStyle(QwtPlotMarker::Cross);
    m_cross->setLinePen(QPen(QBrush(Qt::green), 0, Qt::SolidLine));
    // The overload with QPoint delivers canvas pixels, which moveMarkerSlot needs for
    // closestPoint; the plot picker also has a moved() in plot coordinates.
    connect(m_picker, QOverload<const QPoint &>::of(&QwtPicker::moved), this,
            &electronicCamDiagram::moveMarkerSlot);
    m_label = new QwtPlotMarker;
    m_label->setLinePen(QPen(QBrush(Qt::red), 0, Qt::SolidLine));
    // Holds the tappet positions so that pressAt can find the nearest one with closestPoint.
    // publish fills it in the order of m_markers, so an index into this curve is also an index
    // into m_markers.
    m_tappetCurve = new QwtPlotCurve;
    m_tappetCurve->setStyle(QwtPlotCurve::Dots);
    m_tappetCurve->setPen(QPen(Qt::blue));
    grid->attach(m_plot);
    m_keyCurve->attach(m_plot);
    m_profile->attach(m_plot);
    m_cross->attach(m_plot);
    m_label->attach(m_plot);
    m_tappetCurve->attach(m_plot);
    // The units of a file read after the plot was built.
    showAxisTitles();
    emit sigUnitChanged(m_model.slaveUnit);
    // Has to come last, because publish writes to the three curves created above.
    recalculate();
}

QString electronicCamDiagram::firstSegmentPitchText() const
{
    // Node 0 is the start of the cam, so node 1, the end of the first segment, carries that
    // segment's pitch. Without a segment the cam's own pitch stands in.
    const QList<_sMC_CamNode> &nodes = m_model.nodes();
    const double pitch = nodes.size() > 1 ? nodes.at(1).pitch : m_model.pitch;
    // Every digit: the key point table gives it to the rows it inserts.
    return tv::exactNumberText(pitch);
}

void electronicCamDiagram::retranslate()
{
    showAxisTitles();
    m_addPoint->setText(tr0(QT_TRANSLATE_NOOP("QObject", "Add Point")));
    m_addLine->setText(tr0(QT_TRANSLATE_NOOP("QObject", "Add Line")));
    m_addTappet->setText(tr0(QT_TRANSLATE_NOOP("QObject", "Add Tappet")));
    m_property->setText(tr0(QT_TRANSLATE_NOOP("QObject", "Property")));
}

// The conversion to int cuts off the fraction, so a transformed value of 99.7 becomes pixel 99.
QPoint electronicCamDiagram::canvasPoint(double master, double slave) const
{
    return QPoint(int(m_plot->transform(QwtPlot::xBottom, master)),
                  int(m_plot->transform(QwtPlot::yLeft, slave)));
}

// For changes that leave the samples stale or do not touch the nodes, such as tappets or initial
// values. Node edits hand the nodes to the model and then call publish alone.
void electronicCamDiagram::recalculate()
{
    m_model.recalculate();
    publish();
}

void electronicCamDiagram::publish()
{
    // Only the first sampleEnd() samples belong to the curve; that count must not exceed the size
    // of the vector, as at() does not accept an index beyond it.
    const QVector<CamTablePoint> &samples = m_model.samples();
    const int n = m_model.sampleEnd();
    m_x.resize(n);
    m_slave.resize(n);
    m_speed.resize(n);
    m_acceleration.resize(n);
    // The extremes start inverted so that ordinary samples replace them. With no samples they go
    // out as they are, with a minimum of 1000 and a maximum of -1000.
    double vMin = 1000, vMax = -1000, aMin = 1000, aMax = -1000;
    for (int i = 0; i < n; ++i) {
        const CamTablePoint &p = samples.at(i);
        m_x[i] = p.masterPos;
        m_slave[i] = p.slavePos;
        m_speed[i] = p.speed;
        m_acceleration[i] = p.acceleration;
        vMin = qMin(vMin, p.speed);
        vMax = qMax(vMax, p.speed);
        // The jump markers are no accelerations.
        if (!(std::fabs(p.acceleration - 1000) < 1e-7))
            aMax = qMax(aMax, p.acceleration);
        // Each marker needs a test on one side only: +1000 cannot lower aMin, which starts at
        // 1000, and -1000 cannot raise aMax. Accelerations of 5, 1000, -3 and -1000 thus give a
        // maximum of 5 and a minimum of -3.
        if (!(std::fabs(p.acceleration + 1000) < 1e-7))
            aMin = qMin(aMin, p.acceleration);
    }
    m_profile->setSamples(m_x, m_slave);
    QVector<double> kx, ky;
    for (const _sMC_CamNode &node : m_model.nodes()) {
        kx << node.masterPos;
        ky << node.slavePos;
    }
    m_keyCurve->setSamples(kx, ky);
    // Must follow m_profile->setSamples, because it looks up the new samples, and must precede the
    // loop below, so that the curve, the model and the tables receive the snapped positions.
    snapTappets();
    QVector<double> tx, ty;
    QVector<TappetMarkerData> data;
    for (const TappetMarker *m : qAsConst(m_markers)) {
        tx << m->masterPos;
        ty << m->slavePos;
        data << TappetMarkerData(*m);
    }
    m_tappetCurve->setSamples(tx, ty);
    // The markers overwrite the model's tappets on each publish. Code that replaces the model's
    // tappets must therefore call rebuildMarkers before the next publish, or the old markers bring
    // the old tappets back.
    m_model.tappets = data;
    // sigKeyPoint passes non-const references, so the receivers get local copies and cannot alter
    // the model through them. mid(1) drops the start node and leaves the segment ends.
    _sMC_CamProperty property = m_model.property();
    QList<_sMC_CamNode> nodes = m_model.nodes().mid(1);
    emit sigKeyPoint(property, nodes);
    emit sigCoordinateSpeed(m_x, m_speed, vMin, vMax);
    emit sigCoordinateAcce(m_x, m_acceleration, aMin, aMax);
    emit tappetChangeSignal(data);
    m_plot->replot();
}

// Puts each tappet back on the profile after the curve has changed. The master position stays; the
// slave position comes from the sample nearest in canvas pixels, so the current scales and plot
// size play a part. Without samples the tappet keeps its slave position.
void electronicCamDiagram::snapTappets()
{
    for (TappetMarker *m : qAsConst(m_markers)) {
        const QPoint at = canvasPoint(m->masterPos, m->slavePos);
        double dist = 0;
        const int i = m_profile->dataSize() > 0 ? m_profile->closestPoint(at, &dist) : -1;
        if (i >= 0)
            m->slavePos = m_profile->sample(size_t(i)).y();
        // The marker's drawn position is separate from the masterPos and slavePos fields; without
        // this call a moved tappet would still be drawn at its old place.
        m->setValue(m->masterPos, m->slavePos);
    }
}

// Attaching makes the plot the owner, while m_markers only refers to the marker. Deleting a marker
// detaches it from the plot, so it must leave m_markers at the same time, or a dangling pointer
// remains.
TappetMarker *electronicCamDiagram::newMarker()
{
    auto *m = new TappetMarker;
    m->masterPos = m->slavePos = 0;
    m->forwardAction = m->reverseAction = 0;
    m->attach(m_plot);
    m_markers.append(m);
    return m;
}

void electronicCamDiagram::rebuildMarkers()
{
    qDeleteAll(m_markers);
    m_markers.clear();
    for (const TappetMarkerData &t : qAsConst(m_model.tappets)) {
        TappetMarker *m = newMarker();
        // Copies only the data part of the marker and leaves its plot item part, including the
        // attachment to the plot, untouched.
        static_cast<TappetMarkerData &>(*m) = t;
        m->setValue(t.masterPos, t.slavePos);
    }
}

// Takes segment ends without the start node, in the form sigKeyPoint sends them. If the model
// returns false nothing is redrawn, but edited still goes out.
void electronicCamDiagram::updateCurvePointSlot(QList<_sMC_CamNode> &notes)
{
    // The parameter refers to the sender's own list. The copy keeps the model's input stable if
    // that list changes during the call.
    const QList<_sMC_CamNode> copy = notes;
    if (m_model.setSegmentNodes(copy))
        publish();
    emit edited();
}

void electronicCamDiagram::updateTappetsPointSlot(QVector<TappetMarkerData> data)
{
    // Adds or removes markers at the end until their number fits, so that entry i belongs to
    // marker i in the loop below.
    while (m_markers.size() > data.size())
        delete m_markers.takeLast();
    while (m_markers.size() < data.size())
        newMarker();
    for (int i = 0; i < data.size(); ++i) {
        TappetMarkerData &entry = data[i];
        for (int k = 0; k < m_x.size(); ++k) {
            // The first sample within 0.05 wins, not the nearest: with samples at 10.00 and 10.06,
            // an entry at 10.04 becomes 10.00. An entry without a match keeps its master position
            // and gets its slave position from snapTappets during recalculate.
            if (std::fabs(m_x.at(k) - entry.masterPos) < 0.05) {
                entry.masterPos = m_x.at(k);
                entry.slavePos = m_slave.at(k);
                break;
            }
        }
        static_cast<TappetMarkerData &>(*m_markers[i]) = entry;
    }
    recalculate();
    emit edited();
}

// Takes canvas pixels and sets the cross on the nearest profile sample, not under the pointer
// itself. Without samples the cross goes to 0,0.
void electronicCamDiagram::moveMarkerSlot(QPoint pos)
{
    QPointF s(0, 0);
    if (m_profile->dataSize() > 0) {
        double dist = 0;
        const int i = m_profile->closestPoint(pos, &dist);
        if (i >= 0)
            s = m_profile->sample(size_t(i));
    }
    m_cross->setValue(s);
    const QString text =
        // A pointer read-out of a sampled curve: six digits are enough to read.
        QStringLiteral("%1,%2").arg(QString::number(s.x(), 'g', 6), QString::number(s.y(), 'g', 6));
    m_label->setLabel(QwtText(text));
    // The braces matter: with round brackets this line would declare a function instead of a
    // variable.
    const QFontMetrics fm{QFont()};
    const double w = fm.horizontalAdvance(text);
    const double h = fm.height();
    // Near the left edge the label moves to the other side of the point. With masterMin 0 and w =
    // 80, a point at 15 puts it at 25, while a point at 100 puts it at 90. The next line does the
    // same at the top: the label sits h higher unless that passes slaveMax, then h lower.
    const double x = s.x() - w / 4 < m_model.masterMin ? s.x() + w / 8 : s.x() - w / 8;
    const double y = s.y() + h > m_model.slaveMax ? s.y() - h : s.y() + h;
    m_label->setValue(x, y);
    m_plot->replot();
}

void electronicCamDiagram::showContextMenu(QPoint)
{
    // The signal's position is relative to the widget, so the menu takes the cursor's screen
    // position instead.
    tv::ui::execMenu(m_menu, QCursor::pos());
}

// Finds the title of the nearest enclosing MDI subwindow, however many widgets lie between.
// Outside one, the widget's own title is used.
QString electronicCamDiagram::holderTitle() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow *>(w))
            return w->windowTitle();
    return windowTitle();
}

// The dialog works on copies of the settings. Its two signals bring the results back while it is
// still open, and the connections end with the local dialog object.
void electronicCamDiagram::showPropertyDlg()
{
    camConfigDlg dlg(m_model.camTableId, m_model.masterMax, m_model.slaveMin, m_model.slaveMax,
                     m_model.masterUnit, m_model.slaveUnit, m_model.pitch, m_model.initialVelocity,
                     m_model.initialAcceleration, m_model.cycleTime, this);
    dlg.setWindowTitle(tr0(QT_TRANSLATE_NOOP("QObject", "%1 Property")).arg(holderTitle()));
    dlg.setKeyNodes(m_model.nodes().mid(1));
    connect(&dlg, &camConfigDlg::axisValueChangedSignal, this,
            &electronicCamDiagram::modificationAxisSlot);
    connect(&dlg, &camConfigDlg::camTableIdChangedSignal, this,
            &electronicCamDiagram::setCamTableIdSlot);
    tv::ui::execDialog(&dlg);
}

void electronicCamDiagram::setCamTableIdSlot(int id)
{
    if (id != m_model.camTableId) {
        const QString t = holderTitle();
        // Replaces what follows the last bracket, so "Cam(A)(3)" with ID 5 becomes "Cam(A)(5)". A
        // title without a bracket just gets the ID appended.
        const int p = t.lastIndexOf(QLatin1Char('('));
        const QString title = (p < 0 ? t : t.left(p)) + QStringLiteral("(%1)").arg(id);
        emit sigRetitle(title, t);
    }
    if (id != m_model.camTableId)
        emit edited();
    // Stored after the signals, so a directly connected receiver of sigRetitle or edited still
    // reads the old ID from camTableId().
    m_model.camTableId = id;
}

// Applies the dialog's texts by position, in the order in which they are read below. Each group is
// compared with the model first, so unchanged settings cause no rescaling and no range or unit
// signals.
void electronicCamDiagram::modificationAxisSlot(QStringList list)
{
    // Padding keeps at() within bounds. A missing entry turns into an empty text and is read as 0;
    // it does not keep the present setting.
    while (list.size() < 10)
        list << QString();
    CamModel &m = m_model;
    const double masterMax = list.at(0).toDouble(), masterMin = list.at(1).toDouble();
    const int masterUnit = list.at(2).toInt();
    const double pitch = list.at(3).toDouble(), slaveMax = list.at(4).toDouble(),
                 slaveMin = list.at(5).toDouble();
    const int slaveUnit = list.at(6).toInt();
    const double velocity = list.at(7).toDouble(), acceleration = list.at(8).toDouble(),
                 cycle = list.at(9).toDouble();
    emit edited();
    bool changed = false;
    if (masterMax != m.masterMax || masterMin != m.masterMin) {
        m.masterMax = masterMax;
        m.masterMin = masterMin;
        setMasterScale();
        emit sigMasterRangeChanged(masterMin, masterMax);
        changed = true;
    }
    bool ranges = changed;
    if (slaveMax != m.slaveMax || slaveMin != m.slaveMin) {
        m.slaveMax = slaveMax;
        m.slaveMin = slaveMin;
        m_plot->setAxisScale(QwtPlot::yLeft, slaveMin, slaveMax, 0);
        m_plot->setAxisScale(QwtPlot::yRight, slaveMin, slaveMax, 0);
        ranges = changed = true;
    }
    if (pitch != m.pitch) {
        m.pitch = pitch;
        ranges = changed = true;
    }
    // Sent once, after the master range, slave range and pitch are all stored, so receivers never
    // get a mix of old and new values.
    if (ranges)
        emit sigMaxRangeChanged(m.masterMax, m.slaveMax, m.slaveMin, m.pitch);
    if (masterUnit != m.masterUnit) {
        m.masterUnit = masterUnit;
        showAxisTitles();
    }
    if (slaveUnit != m.slaveUnit) {
        m.slaveUnit = slaveUnit;
        showAxisTitles();
        emit sigUnitChanged(slaveUnit);
    }
    // Of the settings handled here, these three make the profile be sampled again; recalculate
    // then also redraws. Changed ranges or pitch alone need just the replot in the other branch.
    // The tolerance ignores tiny differences from the trip through text.
    if (std::fabs(velocity - m.initialVelocity) >= 1e-7 ||
        std::fabs(acceleration - m.initialAcceleration) >= 1e-7 ||
        std::fabs(cycle - m.cycleTime) >= 1e-7) {
        m.initialVelocity = velocity;
        m.initialAcceleration = acceleration;
        m.cycleTime = cycle;
        recalculate();
    } else if (changed) {
        m_plot->replot();
    }
}

// Only arms the add; the cam changes on the next left press on the canvas. The node count includes
// the start node, so the last point is allowed at 127 nodes and makes 128.
void electronicCamDiagram::addPointSlot()
{
    if (m_model.nodes().size() > 127) {
        tv::ui::warning(
            this, tr0(QT_TRANSLATE_NOOP("QObject", "Warning")),
            tr0(QT_TRANSLATE_NOOP("QObject", "The maximum number of cam key nodes is 128 !")),
            QMessageBox::Yes);
        return;
    }
    m_addMode = 0;
}

void electronicCamDiagram::addLineSlot()
{
    if (m_model.nodes().size() > 127) {
        tv::ui::warning(
            this, tr0(QT_TRANSLATE_NOOP("QObject", "Warning")),
            tr0(QT_TRANSLATE_NOOP("QObject", "The maximum number of cam key nodes is 128 !")),
            QMessageBox::Yes);
        return;
    }
    // Mode 2 shares the branch for single points in pressAt, which then inserts a second node for
    // the end of the dwell.
    m_addMode = 2;
}

// Arms mode 1, which places the tappet on the profile at the next left press. One marker stands
// for one tappet, so the limit counts m_markers.
void electronicCamDiagram::addTappetSlot()
{
    if (m_markers.size() > 127) {
        tv::ui::warning(
            this, tr0(QT_TRANSLATE_NOOP("QObject", "Warning")),
            tr0(QT_TRANSLATE_NOOP("QObject", "The maximum number of cam tappet is 128 !")),
            QMessageBox::Yes);
        return;
    }
    m_addMode = 1;
}

// Qt calls the filter installed last first, so a press is handled here before the picker sees it.
// The base class returns false, which lets the event go on to the picker and the canvas.
bool electronicCamDiagram::eventFilter(QObject *watched, QEvent *event)
{
    if (m_plot && watched == m_plot->canvas()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *e = static_cast<QMouseEvent *>(event);
            m_pressTaken = true;
            pressAt(e->pos(), e->button());
        } else if (event->type() == QEvent::MouseMove) {
            auto *e = static_cast<QMouseEvent *>(event);
            // Moves can also arrive with no button held, and those must not drag a node that is
            // still selected from an earlier press.
            if (e->buttons() != Qt::NoButton)
                dragTo(e->pos());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void electronicCamDiagram::mousePressEvent(QMouseEvent *event)
{
    // A canvas press comes here too once the canvas passed it on: it is handled already.
    // Presses beside the canvas (axes, title) only clear the selection.
    if (m_pressTaken) {
        m_pressTaken = false;
        QWidget::mousePressEvent(event);
        return;
    }
    m_selected = m_selectedKind = -1;
    if (m_plot)
        m_plot->canvas()->setCursor(Qt::CrossCursor);
    QWidget::mousePressEvent(event);
}

void electronicCamDiagram::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

// Clamps to the cam's ranges, so a press beyond the scale lands on its edge: with a master range
// of 0 to 360, a pixel at 372 yields 360.
QPointF electronicCamDiagram::pickedPosition(const QPoint &canvasPos) const
{
    double x = m_plot->invTransform(QwtPlot::xBottom, canvasPos.x());
    double y = m_plot->invTransform(QwtPlot::yLeft, canvasPos.y());
    x = qBound(m_model.masterMin, x, m_model.masterMax);
    y = y > m_model.slaveMax ? m_model.slaveMax : y < m_model.slaveMin ? m_model.slaveMin : y;
    return QPointF(x, y);
}

void electronicCamDiagram::pressAt(const QPoint &pos, Qt::MouseButton button)
{
    // Each press drops the old selection. After an add nothing is selected, so moving on with the
    // button held does not drag the new node. Other buttons end here and leave a pending add
    // armed.
    m_selected = m_selectedKind = -1;
    m_plot->canvas()->setCursor(Qt::CrossCursor);
    if (button != Qt::LeftButton)
        return;
    const QPointF picked = pickedPosition(pos);
    const double x = picked.x(), y = picked.y();
    QList<_sMC_CamNode> nodes = m_model.nodes();
    switch (m_addMode) {
    case -1: {
        double dist = 0;
        int i = m_keyCurve->closestPoint(pos, &dist);
        // The distance is in canvas pixels. Nodes come before tappets: a node 8 pixels away is
        // chosen even if a tappet is only 2 pixels away.
        if (i >= 0 && dist < 10) {
            m_selected = i;
            m_selectedKind = 0;
        } else if (m_tappetCurve->dataSize() > 0 &&
                   (i = m_tappetCurve->closestPoint(pos, &dist)) >= 0 && dist < 10) {
            m_selected = i;
            m_selectedKind = 1;
        }
        if (m_selected >= 0)
            m_plot->canvas()->setCursor(Qt::SizeAllCursor);
        moveMarkerSlot(pos);
        return;
    }
    case 0:
    case 2: {
        // Without two nodes there is no segment to split. The break leads to the common end, which
        // cancels the pending add.
        if (nodes.size() < 2) {
            break;
        }
        if (x < 0 || x > nodes.last().masterPos)
            return; // the add stays pending for the next click
        for (int i = 0; i + 1 < nodes.size(); ++i) {
            // Both comparisons are strict, so a new node cannot share a master position with its
            // neighbours. A press exactly on a node's position finds no gap: the list stays as it
            // was and the add mode ends.
            if (nodes.at(i).masterPos < x && x < nodes.at(i + 1).masterPos) {
                // A dwell's end must lie before the next node as a typed or dragged node
                // must: past it the nodes are out of order, and the cam stops there.
                if (m_addMode == 2 && !(x + 10 < nodes.at(i + 1).masterPos)) {
                    tv::ui::warning(
                        this, tr0(QT_TRANSLATE_NOOP("QObject", "Warning")),
                        tr0(QT_TRANSLATE_NOOP("QObject", "There is no room for a dwell line "
                                                         "here: its end at %1 would not lie "
                                                         "before the next key node at %2."))
                            .arg(tv::exactNumberText(x + 10),
                                 tv::exactNumberText(nodes.at(i + 1).masterPos)),
                        QMessageBox::Yes);
                    return; // the add stays pending for the next click
                }
                _sMC_CamNode n;
                n.masterPos = x;
                n.slavePos = y;
                n.pitch = m_model.pitch;
                nodes.insert(i + 1, n);
                // A dwell is two nodes with the same slave position, 10 master units apart: a
                // press at 50 inserts nodes at 50 and 60, and the check above has ensured that the
                // next node lies beyond 60.
                if (m_addMode == 2) {
                    n.masterPos = x + 10;
                    nodes.insert(i + 2, n);
                }
                break;
            }
        }
        m_model.setNodes(nodes);
        m_addMode = -1;
        // publish does not sample, so this path relies on setNodes having brought the samples up
        // to date.
        publish();
        setProjectModified();
        emit edited();
        return;
    }
    case 1: {
        TappetMarker *m = newMarker();
        double dist = 0;
        const int i = m_profile->closestPoint(pos, &dist);
        // The tappet takes both coordinates of the nearest sample, so it starts on the curve.
        // Without one it stays at the 0,0 set by newMarker.
        if (i >= 0) {
            const QPointF s = m_profile->sample(size_t(i));
            m->masterPos = s.x();
            m->slavePos = s.y();
        }
        break;
    }
    default: break;
    }
    m_addMode = -1;
    recalculate();
    setProjectModified();
    emit edited();
}

// Runs for each mouse move with a button held and applies the change at once, so the curve and the
// tables follow the drag. The selection made by pressAt stays valid because dragging changes
// neither the order nor the number of nodes and tappets.
void electronicCamDiagram::dragTo(const QPoint &pos)
{
    if (m_selected < 0)
        return;
    if (m_selectedKind == 0) {
        QList<_sMC_CamNode> nodes = m_model.nodes();
        // Positions outside the canvas are ignored. The index is tested again because the node
        // list may have become shorter since the press.
        if (pos.x() < 0 || pos.y() < 0 || pos.x() >= canvas()->width() ||
            pos.y() >= canvas()->height() || m_selected >= nodes.size())
            return;
        const QPointF picked = pickedPosition(pos);
        const int k = m_selected;
        // The first and last nodes fix the ends of the cam, so dragging changes only their slave
        // position.
        if (k == 0 || k == nodes.size() - 1) {
            nodes[k].slavePos = picked.y();
        } else {
            // Inner nodes keep at least 1 master unit from both neighbours, which preserves their
            // order: between nodes at 100 and 120, positions from 101 to 119 are accepted. Beyond
            // that the whole move is dropped, including its slave part.
            if (picked.x() < nodes.at(k - 1).masterPos + 1.0 ||
                picked.x() > nodes.at(k + 1).masterPos - 1.0)
                return;
            nodes[k].masterPos = picked.x();
            nodes[k].slavePos = picked.y();
        }
        m_model.setNodes(nodes);
        publish();
        setProjectModified();
        emit edited();
        return;
    } else if (m_selectedKind == 1) {
        if (m_selected >= m_markers.size())
            return;
        double dist = 0;
        // A tappet slides along the profile: it takes the sample nearest to the pointer, however
        // far the pointer is from the curve.
        const int i = m_profile->closestPoint(pos, &dist);
        if (i >= 0) {
            const QPointF s = m_profile->sample(size_t(i));
            m_markers[m_selected]->masterPos = s.x();
            m_markers[m_selected]->slavePos = s.y();
        }
    } else {
        return;
    }
    // Only the marker's fields were changed above; snapTappets, reached from here through publish,
    // moves the drawn marker.
    recalculate();
    setProjectModified();
    emit edited();
}
