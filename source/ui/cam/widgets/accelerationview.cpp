/*
 * Plots one sampled quantity of a cam, speed or acceleration, over the master position, and groups
 * both plots with the point and tappet tables in one tab widget. The kind given to the constructor
 * picks colours and wording. Samples arrive through moveCurveSlot together with their bounds,
 * while the bottom axis follows either the master range or the cam's property line. Titles are
 * translated anew on each call, so updateTexts can switch the language on display.
 */
#include "accelerationview.h"

#include "pointtable.h"
#include "tappettable.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QTabWidget>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_text.h>

#include <cmath>

namespace {

// The context must be the one the QT_TRANSLATE_NOOP marks name, or the lookup falls back to the
// source text.
QString tr0(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

// Kept untranslated and looked up at each use; the index is the unit code, so the order is fixed.
const char *const kUnitNames[] = {
    QT_TRANSLATE_NOOP("QObject", "Millimeter"), QT_TRANSLATE_NOOP("QObject", "Degree"),
    QT_TRANSLATE_NOOP("QObject", "Inch"), QT_TRANSLATE_NOOP("QObject", "Pulse")};

} // namespace

Acceleration::Acceleration(int kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    setupPlot();
}

void Acceleration::setupPlot()
{
    setStyleSheet(QStringLiteral("background-color:rgb(236,233,216)"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_plot = new QwtPlot(this);
    auto *grid = new QwtPlotGrid;
    const QPen pen(QBrush(Qt::gray, Qt::SolidPattern), 0, Qt::DotLine, Qt::SquareCap,
                   Qt::BevelJoin);
    grid->setMajorPen(pen);
    grid->setMinorPen(pen);
    grid->attach(m_plot);
    m_plot->setAxisTitle(QwtPlot::xBottom, tr0(QT_TRANSLATE_NOOP("QObject", "Spindle position")));
    setLeftTitle();
    m_plot->setAxisScale(QwtPlot::xBottom, m_masterMin, m_masterMax, 10);
    m_curve = new QwtPlotCurve(QString());
    m_curve->setYAxis(QwtPlot::yLeft);
    m_curve->setStyle(QwtPlotCurve::Lines);
    m_curve->setCurveAttribute(QwtPlotCurve::Fitted, false);
    if (m_kind == 1) {
        m_curve->setTitle(tr0(QT_TRANSLATE_NOOP("QObject", "Speed")));
        m_curve->setPen(QPen(Qt::blue));
    } else {
        m_curve->setPen(QPen(Qt::red));
        m_curve->setTitle(tr0(QT_TRANSLATE_NOOP("QObject", "Acceleration")));
    }
    m_curve->attach(m_plot);
    // No curve is bound to the right axis, so moveCurveSlot has to give it the left one's scale.
    m_plot->enableAxis(QwtPlot::yRight);
    m_plot->setAxisAutoScale(QwtPlot::yLeft, true);
    m_plot->setAxisAutoScale(QwtPlot::yRight, true);
    layout->addWidget(m_plot);
}

void Acceleration::setLeftTitle()
{
    const QString unit = m_unit >= 0 && m_unit < 4 ? tr0(kUnitNames[m_unit]) : QString();
    QwtText title;
    if (m_kind == 1) {
        title.setText(
            tr0(QT_TRANSLATE_NOOP("QObject", "Speed")) +
            QStringLiteral("(%1/%2)").arg(unit, tr0(QT_TRANSLATE_NOOP("QObject", "second"))));
        title.setColor(Qt::blue);
    } else {
        title.setText(tr0(QT_TRANSLATE_NOOP("QObject", "Acceleration")) +
                      QStringLiteral("(%1/%2)").arg(
                          unit, tr0(QT_TRANSLATE_NOOP("QObject", "second")) + QLatin1String("^2")));
        title.setColor(Qt::red);
    }
    m_plot->setAxisTitle(QwtPlot::yLeft, title);
}

void Acceleration::moveCurveSlot(QVector<double> x, QVector<double> va, double min, double max)
{
    m_curve->setSamples(x, va);
    // A non-finite sample (a zero cycle time) leaves the axes where they were.
    if (std::isfinite(min) && std::isfinite(max) && min <= max) {
        // The margin of 5 keeps a flat curve readable: samples all at 0 give an axis from -5 to 5.
        // Setting a scale also ends the auto scaling chosen in setupPlot.
        m_plot->setAxisScale(QwtPlot::yLeft, min - 5, max + 5);
        m_plot->setAxisScale(QwtPlot::yRight, min - 5, max + 5);
    }
    m_plot->replot();
}

// Not a plain lookup: a valid index is also stored as the unit of later axis titles, while one
// outside 0..3 gives an empty text and stores nothing.
QString Acceleration::unitName(int index)
{
    if (index < 0 || index >= 4)
        return QString();
    m_unit = index;
    return tr0(kUnitNames[index]);
}

// setLeftTitle reads the unit from m_unit alone, so an invalid index reaches it as a temporary -1.
// With index 7 the title has nothing before the slash.
void Acceleration::onUnitChanged(int index)
{
    unitName(index);
    const int kept = m_unit;
    if (index < 0 || index >= 4)
        m_unit = -1; // the title shows no unit; the stored one stays
    setLeftTitle();
    m_unit = kept;
}

void Acceleration::onMasterRangeChanged(double min, double max)
{
    m_masterMin = min;
    m_masterMax = max;
    m_plot->setAxisScale(QwtPlot::xBottom, min, max, max / 20);
}

// Uses only the first of the line's nine fields, the master maximum; a line with another field
// count is ignored.
void Acceleration::applyPropertyText(const QString &line)
{
    const QStringList f = line.split(QLatin1Char(','));
    if (f.size() != 9)
        return;
    const double m = f.at(0).toDouble();
    const long long t = static_cast<long long>(m / 20);
    // Rounds a twentieth of the range to the nearest ten: 360 gives 18, then 20. Below 100 the
    // result is 0, which leaves the step to Qwt.
    const long long step = (t + 5) / 10 * 10;
    m_plot->setAxisScale(QwtPlot::xBottom, 0, m, double(step));
}

void Acceleration::updateTexts()
{
    m_plot->setAxisTitle(QwtPlot::xBottom, tr0(QT_TRANSLATE_NOOP("QObject", "Spindle position")));
    setLeftTitle();
    m_curve->setTitle(m_kind == 1 ? tr0(QT_TRANSLATE_NOOP("QObject", "Speed"))
                                  : tr0(QT_TRANSLATE_NOOP("QObject", "Acceleration")));
}

accelerationManagement::accelerationManagement(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_speed = new Acceleration(1, this);
    m_acceleration = new Acceleration(2, this);
    m_points = new PointTable(this);
    m_tappets = new TappetTable(this);
    m_tabs->addTab(m_points, QString());
    m_tabs->addTab(m_speed, QString());
    m_tabs->addTab(m_acceleration, QString());
    m_tabs->addTab(m_tappets, QString());
    layout->addWidget(m_tabs);
    updateTexts();
}

// Tab texts go by index, so the numbers must match the order of the addTab calls. The constructor
// calls this last because it needs all four pages.
void accelerationManagement::updateTexts()
{
    m_tabs->setTabText(0, tr0(QT_TRANSLATE_NOOP("QObject", "PointTable")));
    m_tabs->setTabText(1, tr0(QT_TRANSLATE_NOOP("QObject", "Speed")));
    m_tabs->setTabText(2, tr0(QT_TRANSLATE_NOOP("QObject", "Acceleration")));
    m_tabs->setTabText(3, tr0(QT_TRANSLATE_NOOP("QObject", "TappetTable")));
    m_speed->updateTexts();
    m_acceleration->updateTexts();
    m_points->retranslate();
    m_tappets->retranslate();
}
