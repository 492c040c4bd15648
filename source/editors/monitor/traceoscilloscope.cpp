/*
 * Runs a dialog that samples device values on a timer, records them per channel and plots them
 * over time with two movable rulers. Table rows and m_channels pair by index, and a cell edit goes
 * through onTableCellChanged, which parses the address and decides whether the channel is valid.
 * Start picks the data source; onTimtOut then reads valid channels, appends samples, slides the
 * window and calls refreshCurves, which thins the samples and replots. A replot reports changed
 * scales back to slots that update limits, rulers and edit fields. refreshCurves does not take
 * m_lock itself: handlers such as onTimtOut hold it around the call.
 */
#include "traceoscilloscope.h"

#include "communication.h"
#include "csvreader.h"
#include "globalstate.h"
#include "monitordevices.h"
#include "plc.h"
#include "project.h"
#include "safefile.h"
#include "traceaddrdlg.h"
#include "tracethread.h"
#include "userinteraction.h"
#include "vl408/vl408variable.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QRegExpValidator>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>

#include <spdlog/spdlog.h>

#include <cmath>
#include <limits>

namespace tvtrace {
void alignCanvasToScales(QwtPlot *plot); // traceplotlayout.cpp
} // namespace tvtrace

namespace {

// Rows the table starts with, each paired with an empty channel. Add fills an empty row before it
// appends one, so the table grows only when these are used up.
constexpr int RowCount = 12;
// Limit for rows appended by Add. An import sizes the table by its file and does not check it.
constexpr int MaxAddRows = 20;
// Value of linkType() for which the dialog samples through its own monitorThread instead of the
// shared link.
constexpr int EthernetLink = 4;

QPen rulerPen(const QColor &colour)
{
    return QPen(QBrush(colour), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Gives 0 for text that is not a whole number in int range. The validator admits digits and minus
// signs in any order, so "5-3" gets here and reads as 0.
int readInt(const QLineEdit *edit)
{
    return edit->text().toInt();
}

} // namespace

transportControlTrajectoryDlg::transportControlTrajectoryDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QObject::tr("Transport Control Trajectory"));
    // Default colours by row index. White is not among them because a white colour cell marks a
    // channel that is not sampled.
    m_colours = {Qt::green,     Qt::cyan,     Qt::magenta,   Qt::yellow,      Qt::darkRed,
                 Qt::darkGreen, Qt::darkBlue, Qt::darkCyan,  Qt::darkMagenta, Qt::darkYellow,
                 Qt::darkGray,  Qt::gray,     Qt::lightGray, Qt::black};

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    layout->addLayout(left, 0);
    layout->addLayout(right, 0);
    // The order matters: buildRightColumn places m_plot and borrows the validator of m_xMinEdit,
    // so the plot and the left column must exist by then. The first replot comes after all three,
    // because the scale slots it can trigger use the edit fields, the table and m_restore.
    buildPlot();
    buildLeftColumn(left);
    buildRightColumn(right);

    m_timer = new QTimer(this);
    // Each tick arms the next one itself, so a slow tick cannot pile up others behind it, and a
    // changed interval takes effect when the timer is next armed.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &transportControlTrajectoryDlg::onTimtOut);
    m_thread = new monitorThread(this);
    // Queued, so the error is shown from the event loop of the dialog's thread even when the
    // signal is emitted in the sampling thread.
    connect(m_thread, &monitorThread::communicationError, this,
            &transportControlTrajectoryDlg::showCommError, Qt::QueuedConnection);
    m_plot->replot(); // the axes hold their intervals from here on
}

transportControlTrajectoryDlg::~transportControlTrajectoryDlg()
{
    // At exit while sampling: the thread must end before its object goes.
    m_timer->stop();
    m_thread->stopSampling();
    qDeleteAll(m_channels);
    m_channels.clear();
    // Both objects have the dialog as parent. Deleting them here takes them off its child list, so
    // the base destructor does not delete them again.
    delete m_timer;
    delete m_thread;
}

// Creates the plot, its grid, the mouse tools and the two rulers. Each ruler is a pair of markers:
// a vertical line at its time and a triangle at the top edge that serves as the handle for
// dragging.
void transportControlTrajectoryDlg::buildPlot()
{
    m_plot = new QwtPlot(this);
    m_plot->setStyleSheet(QStringLiteral("background-color:rgb(255,255,255)"));
    m_plot->setFixedSize(1100, 500);
    // Changes to axes, markers and curves stay undrawn until an explicit replot. The deferred
    // redraw in replotWhenSeen and the pending range in shownX rest on this.
    m_plot->setAutoReplot(false);
    for (int axis : {QwtPlot::xBottom, QwtPlot::yLeft, QwtPlot::yRight, QwtPlot::xTop}) {
        m_plot->enableAxis(axis, true);
        m_plot->axisWidget(axis)->setMargin(0);
    }
    m_plot->setAxisScale(QwtPlot::xBottom, m_xMin, m_xMax);
    m_plot->setAxisScale(QwtPlot::xTop, m_xMin, m_xMax);
    m_plot->setAxisScale(QwtPlot::yLeft, m_yMin, m_yMax);
    // The top and right axes only mirror the bottom and left ones. They are given the same limits
    // here and in setXRange and setYRange, since curves and scale signals use the bottom and left
    // axes alone.
    m_plot->setAxisScale(QwtPlot::yRight, m_yMin, m_yMax);
    m_plot->setAxisTitle(QwtPlot::xBottom, QStringLiteral("/ms"));
    m_plot->setAxisTitle(
        QwtPlot::xTop, QStringLiteral("<font color='red'>-%1</font> <font color='blue'>-%2</font>")
                           .arg(QObject::tr("Ruler1"), QObject::tr("Ruler2")));
    m_plot->axisScaleDraw(QwtPlot::xTop)->enableComponent(QwtAbstractScaleDraw::Labels, false);
    m_plot->setAxisMaxMajor(QwtPlot::xBottom, 10);
    m_plot->setAxisMaxMajor(QwtPlot::xTop, 10);
    m_plot->axisScaleDraw(QwtPlot::xBottom)->setMinimumExtent(0);
    if (auto *canvas = qobject_cast<QwtPlotCanvas *>(m_plot->canvas()))
        canvas->setContentsMargins(0, 0, 0, 0);
    tvtrace::alignCanvasToScales(m_plot);

    auto *grid = new QwtPlotGrid;
    grid->setMajorPen(QPen(QBrush(Qt::gray), 0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    grid->attach(m_plot);

    m_panner = new CustomQwtPlotPanner(m_plot->canvas());
    m_magnifier = new QwtPlotMagnifier(m_plot->canvas());
    // Same value as the initial text of m_scaleEdit; onScaleEditDown replaces it later.
    m_magnifier->setWheelFactor(0.9);
    m_plot->canvas()->setMouseTracking(true);
    // The filter sits on the plot, not on its canvas, and eventFilter compares the watched object
    // with m_plot. It handles the wheel with Ctrl or Shift; other wheel events pass on unchanged.
    m_plot->installEventFilter(this);

    const auto line = [this](const QColor &colour, int time) {
        auto *m = new QwtPlotMarker;
        m->setLineStyle(QwtPlotMarker::VLine);
        m->setLinePen(rulerPen(colour));
        m->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
        m->setXValue(time);
        m->attach(m_plot);
        return m;
    };
    const auto handle = [this](const QColor &colour, int time) {
        auto *m = new QwtPlotMarker;
        m->setSymbol(
            new QwtSymbol(QwtSymbol::DTriangle, QBrush(colour), rulerPen(colour), QSize(30, 30)));
        // The handle's height is a value on the y axis, not a screen position, so onYScaleChanged
        // has to move it to the new maximum to keep it at the top edge.
        m->setValue(time, m_yMax);
        m->attach(m_plot);
        return m;
    };
    m_line1 = line(Qt::red, m_ruler1);
    m_line2 = line(Qt::blue, m_ruler2);
    m_handle1 = handle(Qt::red, m_ruler1);
    m_handle2 = handle(Qt::blue, m_ruler2);

    // Connected at the end of the setup: the slots write to edit fields and to m_restore, which do
    // not exist until the two columns are built.
    connect(m_plot->axisWidget(QwtPlot::xBottom), &QwtScaleWidget::scaleDivChanged, this,
            &transportControlTrajectoryDlg::onXScaleChanged);
    connect(m_plot->axisWidget(QwtPlot::yLeft), &QwtScaleWidget::scaleDivChanged, this,
            &transportControlTrajectoryDlg::onYScaleChanged);
}

void transportControlTrajectoryDlg::buildLeftColumn(QVBoxLayout *left)
{
    auto *validator = new QRegExpValidator(QRegExp(QStringLiteral("[0-9\\-]+$")), this);
    const auto edit = [this, validator](const QString &text, int w = 100, int h = 20) {
        auto *e = new QLineEdit(text, this);
        e->setFixedSize(w, h);
        e->setValidator(validator);
        return e;
    };

    auto *display = new QGroupBox(QObject::tr("Oscilloscope display type"), this);
    auto *displayLayout = new QHBoxLayout(display);
    auto *yt = new QCheckBox(QStringLiteral("YT"), display);
    auto *xy = new QCheckBox(QStringLiteral("XY"), display);
    yt->setChecked(true);
    xy->setEnabled(false);
    auto *group = new QButtonGroup(display);
    group->setExclusive(true);
    group->addButton(yt);
    group->addButton(xy);
    displayLayout->addWidget(yt, 0, Qt::AlignLeft | Qt::AlignVCenter);
    displayLayout->addWidget(xy, 0, Qt::AlignRight | Qt::AlignVCenter);
    left->addWidget(display);

    auto *ranges = new QGroupBox(QObject::tr("Axis rang setting"), this);
    auto *rangeGrid = new QGridLayout(ranges);
    m_xMinEdit = edit(QStringLiteral("0"));
    m_xMaxEdit = edit(QStringLiteral("100000"));
    // These texts are the starting limits as the user sees them. The slots compare against the
    // m_xMin to m_yMax members, so text and members have to agree from the start.
    m_yMinEdit = edit(QStringLiteral("0"));
    m_yMaxEdit = edit(QStringLiteral("500"));
    const QStringList labels{QObject::tr("X axis min:"), QObject::tr("X axis max:"),
                             QObject::tr("Y axis min:"), QObject::tr("Y axis max:")};
    const QList<QLineEdit *> fields{m_xMinEdit, m_xMaxEdit, m_yMinEdit, m_yMaxEdit};
    for (int i = 0; i < 4; ++i) {
        rangeGrid->addWidget(new QLabel(labels[i], ranges), i, 0);
        rangeGrid->addWidget(fields[i], i, 1);
    }
    left->addWidget(ranges);

    auto *rulers = new QGroupBox(QObject::tr("Ruler setting"), this);
    auto *rulerGrid = new QGridLayout(rulers);
    m_ruler1Edit = edit(QStringLiteral("1000"));
    m_ruler2Edit = edit(QStringLiteral("3000"));
    m_dValueEdit = edit(QStringLiteral("2000"));
    // Shows ruler 2 minus ruler 1, here 3000 - 1000 = 2000. It is computed in moveRuler and cannot
    // be typed in.
    m_dValueEdit->setEnabled(false);
    rulerGrid->addWidget(new QLabel(QObject::tr("Ruler1 time"), rulers), 0, 0);
    rulerGrid->addWidget(new QLabel(QObject::tr("Ruler2 time"), rulers), 0, 1);
    rulerGrid->addWidget(new QLabel(QObject::tr("Ruler D-value"), rulers), 0, 2);
    rulerGrid->addWidget(m_ruler1Edit, 1, 0);
    rulerGrid->addWidget(m_ruler2Edit, 1, 1);
    rulerGrid->addWidget(m_dValueEdit, 1, 2);
    left->addWidget(rulers);
    left->addSpacing(10);

    auto *config = new QToolBar(this);
    config->addWidget(new QLabel(QObject::tr("Config: "), config));
    m_add = config->addAction(QObject::tr("Add"));
    m_del = config->addAction(QObject::tr("Delete"));
    m_edit = config->addAction(QObject::tr("Edit"));
    left->addWidget(config);

    m_table = new QTableWidget(0, 6, this);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setHorizontalHeaderLabels({QObject::tr("Axis variable"), QObject::tr("Type"),
                                        QObject::tr("Color"), QObject::tr("Ruler1"),
                                        QObject::tr("Ruler2"), QObject::tr("D-value")});
    const int widths[6] = {60, 60, 40, 60, 60, 60};
    for (int c = 0; c < 6; ++c)
        m_table->setColumnWidth(c, widths[c]);
    m_table->setFixedWidth(340);
    m_table->horizontalHeader()->setFixedHeight(22);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(18);
    // Row r and m_channels[r] belong together from here on. Code that adds or removes one must do
    // the same with the other, or edits would land in the wrong channel.
    for (int r = 0; r < RowCount; ++r) {
        appendRow(r);
        m_channels.append(new TraceChannel);
    }
    m_table->setCurrentCell(0, 0);
    left->addWidget(m_table);

    // One combo box serves all rows. It is a child of the dialog, not a cell widget, and
    // onTableItemPressed moves it over the type cell that was pressed.
    m_typeBox = new QComboBox(this);
    m_typeBox->setFixedSize(70, 18);
    m_typeBox->addItems({"BIT", "WORD", "DWORD", "FLOAT"});
    m_typeBox->setStyleSheet(QStringLiteral("border:1px solid grey;"));
    m_typeBox->hide();

    connect(m_xMinEdit, &QLineEdit::editingFinished, this,
            &transportControlTrajectoryDlg::onXMinEditDown);
    connect(m_xMaxEdit, &QLineEdit::editingFinished, this,
            &transportControlTrajectoryDlg::onXMaxEditDown);
    connect(m_yMinEdit, &QLineEdit::editingFinished, this,
            &transportControlTrajectoryDlg::onYMinEditDown);
    connect(m_yMaxEdit, &QLineEdit::editingFinished, this,
            &transportControlTrajectoryDlg::onYMaxEditDown);
    connect(m_ruler1Edit, &QLineEdit::editingFinished, this,
            &transportControlTrajectoryDlg::onXRuler1TimeEditDown);
    connect(m_ruler2Edit, &QLineEdit::editingFinished, this,
            &transportControlTrajectoryDlg::onXRuler2TimeEditDown);
    connect(m_add, &QAction::triggered, this, &transportControlTrajectoryDlg::onAddAction);
    connect(m_del, &QAction::triggered, this, &transportControlTrajectoryDlg::onDelAction);
    connect(m_edit, &QAction::triggered, this, &transportControlTrajectoryDlg::onEditAction);
    connect(m_table, &QTableWidget::cellDoubleClicked, this,
            &transportControlTrajectoryDlg::onTableItemDoubleClicked);
    connect(m_table, &QTableWidget::cellPressed, this,
            &transportControlTrajectoryDlg::onTableItemPressed);
    // Connected after the rows are filled, so building the empty table does not run the address
    // parsing for each cell.
    connect(m_table, &QTableWidget::cellChanged, this,
            &transportControlTrajectoryDlg::onTableCellChanged);
    // An index change passes the item's text on to onTypeChanged. Code that only preselects an
    // entry must block the box's signals, or it would write into the table.
    connect(m_typeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { onTypeChanged(m_typeBox->itemText(index)); });
}

void transportControlTrajectoryDlg::buildRightColumn(QVBoxLayout *right)
{
    auto *bar = new QToolBar(this);
    m_start = bar->addAction(QObject::tr("Start"));
    // Checkable, so a second click on Start arrives as onStartAction(false) and stops the run. The
    // checked state is also what the other methods ask to learn whether sampling runs.
    m_start->setCheckable(true);
    m_stop = bar->addAction(QObject::tr("Stop"));
    m_restore = bar->addAction(QObject::tr("Restore view"));
    m_restore->setEnabled(false);
    m_import = bar->addAction(QObject::tr("Import"));
    m_export = bar->addAction(QObject::tr("Export"));
    m_clear = bar->addAction(QObject::tr("Clear"));
    bar->addSeparator();
    bar->addWidget(new QLabel(QObject::tr("Time interval(ms): "), bar));
    m_intervalEdit = new QLineEdit(QStringLiteral("100"), bar);
    m_intervalEdit->setFixedSize(100, 20);
    m_intervalEdit->setValidator(m_xMinEdit->validator());
    bar->addWidget(m_intervalEdit);
    bar->addSeparator();
    bar->addWidget(new QLabel(QObject::tr("Scale(multiple): "), bar));
    m_scaleEdit = new QLineEdit(QStringLiteral("0.9"), bar);
    m_scaleEdit->setFixedSize(60, 20);
    m_scaleEdit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9\\.]+$")), this));
    bar->addWidget(m_scaleEdit);
    right->addWidget(bar);
    right->addWidget(m_plot);

    connect(m_start, &QAction::triggered, this, &transportControlTrajectoryDlg::onStartAction);
    connect(m_stop, &QAction::triggered, this, &transportControlTrajectoryDlg::onStopAction);
    connect(m_restore, &QAction::triggered, this,
            &transportControlTrajectoryDlg::onRestoreViewAction);
    connect(m_import, &QAction::triggered, this, &transportControlTrajectoryDlg::onImportAction);
    connect(m_export, &QAction::triggered, this, &transportControlTrajectoryDlg::onExportAction);
    connect(m_clear, &QAction::triggered, this, &transportControlTrajectoryDlg::onClearAction);
    connect(m_intervalEdit, &QLineEdit::editingFinished, this,
            &transportControlTrajectoryDlg::onTimeIntervalEditDown);
    connect(m_scaleEdit, &QLineEdit::editingFinished, this,
            &transportControlTrajectoryDlg::onScaleEditDown);
}

// Finds an action by its shown text, which is the translated one, so the name must be in the
// current language. Gives nullptr when none matches.
QAction *transportControlTrajectoryDlg::action(const QString &name) const
{
    for (QAction *a :
         {m_start, m_stop, m_restore, m_import, m_export, m_clear, m_add, m_del, m_edit})
        if (a->text() == name)
            return a;
    return nullptr;
}

// Finds an edit field by a fixed key that does not depend on the language. An unknown key gives a
// null pointer.
QLineEdit *transportControlTrajectoryDlg::field(const QString &name) const
{
    const QHash<QString, QLineEdit *> fields{
        {"xMin", m_xMinEdit},     {"xMax", m_xMaxEdit},         {"yMin", m_yMinEdit},
        {"yMax", m_yMaxEdit},     {"ruler1", m_ruler1Edit},     {"ruler2", m_ruler2Edit},
        {"dValue", m_dValueEdit}, {"interval", m_intervalEdit}, {"scale", m_scaleEdit}};
    return fields.value(name);
}

// Creates an item for each of the six cells. Other methods use m_table->item(row, c) without a
// null check and depend on this. Only column 0 can be typed in; the type comes from the combo box,
// and the readout columns are written by updateReadout.
void transportControlTrajectoryDlg::appendRow(int row)
{
    m_table->insertRow(row);
    for (int c = 0; c < 6; ++c) {
        auto *item = new QTableWidgetItem;
        if (c > 0)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        if (c == 2)
            item->setBackground(Qt::white);
        m_table->setItem(row, c, item);
    }
}

// Rows past the end of the palette, which has 14 entries, and negative rows get the caller's
// fallback colour.
QColor transportControlTrajectoryDlg::defaultColour(int row, const QColor &beyond) const
{
    return row >= 0 && row < m_colours.size() ? m_colours.at(row) : beyond;
}

bool transportControlTrajectoryDlg::parseChannelAddress(TraceChannel &channel) const
{
    return tvtrace::parseChannelAddress(channel, specificPLC::instance());
}

void transportControlTrajectoryDlg::collectMonitorVariables(QList<VARIABLE> &list)
{
    tvtrace::collectMonitorVariables(m_channels, list);
}

void transportControlTrajectoryDlg::buildSamplingAddressList(QList<TraceAddress> &list)
{
    tvtrace::buildSamplingAddressList(m_channels, list);
}

// -- axes, rulers and curves

void transportControlTrajectoryDlg::setXRange(int lo, int hi)
{
    m_plot->setAxisScale(QwtPlot::xBottom, lo, hi);
    m_plot->setAxisScale(QwtPlot::xTop, lo, hi);
    // The plot tells its new range only once laid out.
    m_pendingXLo = lo;
    m_pendingXHi = hi;
    m_xPending = true;
}

// Gives the time range that is or will be shown. While a new range waits for a replot, the plot
// would still answer with the old one. With the dialog hidden the wait lasts many ticks, and
// successive shifts of the window would otherwise all start from the same stale range.
void transportControlTrajectoryDlg::shownX(double &lo, double &hi) const
{
    if (m_xPending) {
        lo = m_pendingXLo;
        hi = m_pendingXHi;
        return;
    }
    const QwtInterval x = m_plot->axisInterval(QwtPlot::xBottom);
    lo = x.minValue();
    hi = x.maxValue();
}

// Redraws now, or notes the wish while the dialog is hidden so that showEvent does it once.
// m_xPending stays set in the hidden case, since the plot has not taken the range over yet.
void transportControlTrajectoryDlg::replotWhenSeen()
{
    if (!isVisible()) {
        m_replotPending = true;
        return;
    }
    m_replotPending = false;
    m_plot->replot();
    m_xPending = false;
}

void transportControlTrajectoryDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_replotPending)
        return;
    // Shown from a command that holds the channel lock already, it is ours.
    const bool locked = m_lock.tryLock();
    replotWhenSeen();
    if (locked)
        m_lock.unlock();
}

// Needs no pending range as setXRange does: the curve thinning and the sliding window depend on
// the time axis only.
void transportControlTrajectoryDlg::setYRange(int lo, int hi)
{
    m_plot->setAxisScale(QwtPlot::yLeft, lo, hi);
    m_plot->setAxisScale(QwtPlot::yRight, lo, hi);
}

// Moves one ruler in all its places: the stored time, its edit field, the difference field, the
// line and the handle. A ruler number other than 1 means ruler 2. It does not replot, so callers
// can move both rulers and draw once. Setting the text does not emit editingFinished, so the edit
// slots are not called back.
void transportControlTrajectoryDlg::moveRuler(int ruler, int time)
{
    (ruler == 1 ? m_ruler1 : m_ruler2) = time;
    (ruler == 1 ? m_ruler1Edit : m_ruler2Edit)->setText(QString::number(time));
    m_dValueEdit->setText(QString::number(m_ruler2 - m_ruler1));
    (ruler == 1 ? m_line1 : m_line2)->setXValue(time);
    (ruler == 1 ? m_handle1 : m_handle2)->setValue(time, m_yMax);
}

// Writes the channel values at both rulers and their difference, v2 - v1, into columns 3 to 5.
// Rows of channels that are not valid keep the text they have.
void transportControlTrajectoryDlg::updateReadout()
{
    // Samples in one recording can have different spacings, since the interval may be changed
    // during a run. The largest one used since the last clear is handed to valueAt for the whole
    // recording.
    int largest = 0;
    for (int i : qAsConst(m_intervalsUsed))
        largest = qMax(largest, i);
    // Without the blocker each setText would run onTableCellChanged, which takes m_lock. Callers
    // such as onTimtOut already hold that lock here, so the dialog would block itself.
    const QSignalBlocker block(m_table);
    for (int row = 0; row < m_channels.size() && row < m_table->rowCount(); ++row) {
        const TraceChannel *c = m_channels.at(row);
        if (!c->valid)
            continue;
        const double v1 = c->valueAt(m_line1->xValue(), largest);
        const double v2 = c->valueAt(m_line2->xValue(), largest);
        m_table->item(row, 3)->setText(QString::number(v1, 'f', 1));
        m_table->item(row, 4)->setText(QString::number(v2, 'f', 1));
        m_table->item(row, 5)->setText(QString::number(v2 - v1, 'f', 1));
    }
}

// Reduces a channel's samples to what the window can show, at most four points per pixel column,
// so drawing cost depends on the plot's width and not on the length of the recording. The channel
// keeps its full data. Returns an empty list when there are no samples.
QVector<QPointF> transportControlTrajectoryDlg::visiblePoints(const TraceChannel &channel,
                                                              double x0, double x1, int columns)
{
    QVector<QPointF> out;
    const int n = qMin(channel.times.size(), channel.values.size());
    if (n == 0)
        return out;
    columns = qMax(1, columns);
    // Keeps the division below defined when the window has no width.
    const double width = x1 > x0 ? x1 - x0 : 1;
    int first = 0;
    int last = n - 1;
    // The two searches need times in ascending order; otherwise the whole recording is scanned.
    // With times 0, 100, 200, 300, 400 and a window of 150 to 250, the first search stops at index
    // 2 and steps back to 1, the second stops at 3. The samples at 100 to 300 are kept, and the
    // lines reach both edges.
    if (channel.ascending) {
        // One sample on each side of the window keeps the lines to the edges.
        int lo = 0;
        int hi = n;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (channel.times.at(mid) < x0)
                lo = mid + 1;
            else
                hi = mid;
        }
        first = qMax(0, lo - 1);
        lo = first;
        hi = n;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (channel.times.at(mid) <= x1)
                lo = mid + 1;
            else
                hi = mid;
        }
        last = qMin(n - 1, lo);
    }
    // Per pixel column the first, lowest, highest and last sample, in time order and
    // each once: a column of one sample gives one point, so sparse data costs no more
    // than its samples.
    out.reserve(qMin(last - first + 1, 4 * (columns + 3)));
    // The smallest qint64 means that no column is open yet. Real columns run from -1 to columns +
    // 1, so it cannot be mistaken for one.
    qint64 column = std::numeric_limits<qint64>::min();
    int firstIndex = 0;
    int lastIndex = 0;
    int lowIndex = 0;
    int highIndex = 0;
    const auto flush = [&] {
        if (column == std::numeric_limits<qint64>::min())
            return;
        // Sample indices in rising order: the first is not above the lower extreme, and the last
        // is not below the upper one. Equal indices are therefore neighbours, and comparing with
        // the previous one is enough to drop repeats.
        const int order[4] = {firstIndex, qMin(lowIndex, highIndex), qMax(lowIndex, highIndex),
                              lastIndex};
        int previous = -1;
        for (int i : order) {
            if (i != previous)
                out.append(QPointF(channel.times.at(i), channel.values.at(i)));
            previous = i;
        }
    };
    for (int i = first; i <= last; ++i) {
        const double t = channel.times.at(i);
        const double v = channel.values.at(i);
        const double pos = (t - x0) / width * columns;
        // Samples outside the window are gathered in the border columns -1 and columns + 1, which
        // also keeps the cast in range for times far away. With 1000 columns over 0 to 100000 ms,
        // a column covers 100 ms: time 250 gives 2.5 and falls in column 2. Columns -1 to columns
        // + 1 make columns + 3, the figure used in reserve above.
        const qint64 c = pos < -1 ? -1 : pos > columns + 1 ? columns + 1 : qint64(std::floor(pos));
        if (c != column) {
            flush();
            column = c;
            // A new column starts with this sample in all four roles; later samples of the column
            // only replace the last, lowest or highest one.
            firstIndex = lastIndex = lowIndex = highIndex = i;
            continue;
        }
        lastIndex = i;
        if (v < channel.values.at(lowIndex))
            lowIndex = i;
        if (v > channel.values.at(highIndex))
            highIndex = i;
    }
    flush();
    return out;
}

// Updates the readout, hands each valid channel a curve and redraws. The caller should hold
// m_lock, as the channels are read here. Curves are a pool used by position, not by channel: a
// channel can get a different curve at each call, and c->curve only records the latest.
void transportControlTrajectoryDlg::refreshCurves()
{
    updateReadout();
    double x0 = 0;
    double x1 = 0;
    shownX(x0, x1);
    const int columns = qMax(1, m_plot->canvas()->width());
    int position = 0;
    const auto draw = [&](TraceChannel *c, int width) {
        // The pool grows on demand and is not shrunk; curves without a channel are emptied below
        // and used again later.
        if (position >= m_curves.size()) {
            auto *curve = new QwtPlotCurve(QString());
            curve->setStyle(QwtPlotCurve::Lines);
            curve->setCurveAttribute(QwtPlotCurve::Inverted, true);
            curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
            curve->attach(m_plot);
            m_curves.append(curve);
        }
        QwtPlotCurve *curve = m_curves.at(position++);
        if (!curve->plot())
            curve->attach(m_plot); // a curve a deleted row left behind
        // Thinned for the range that is about to be shown, which can differ from the plot's
        // current one. Using the old range here would leave the newly shown part empty until the
        // next refresh.
        curve->setSamples(visiblePoints(*c, x0, x1, columns));
        curve->setPen(QPen(QBrush(c->colour), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        c->curve = curve;
    };
    // The channel of the current row is left out of the loop and drawn afterwards with a pen of
    // width 3 instead of 2, so that it stands out.
    const int current = m_table->currentRow();
    for (int i = 0; i < m_channels.size(); ++i)
        if (m_channels.at(i)->valid && i != current)
            draw(m_channels.at(i), 2);
    if (current >= 0 && current < m_channels.size() && m_channels.at(current)->valid)
        draw(m_channels.at(current), 3);
    // Curves no channel uses now stay empty, so that a deleted channel leaves no trace.
    for (int i = position; i < m_curves.size(); ++i)
        m_curves.at(i)->setSamples(QVector<QPointF>());
    replotWhenSeen();
}

// A minimum at or above the maximum is refused and the field returns to the limit in force. The
// lock is taken only after the new range is set, because the range does not touch the channels.
void transportControlTrajectoryDlg::onXMinEditDown()
{
    const int v = readInt(m_xMinEdit);
    if (v >= m_xMax) {
        m_xMinEdit->setText(QString::number(m_xMin));
        return;
    }
    m_xMin = v;
    setXRange(m_xMin, m_xMax);
    QMutexLocker lock(&m_lock);
    refreshCurves();
}

void transportControlTrajectoryDlg::onXMaxEditDown()
{
    const int v = readInt(m_xMaxEdit);
    if (v <= 19) {
        m_xMaxEdit->setText(QString::number(m_xMax));
        return;
    }
    m_xMax = v;
    setXRange(m_xMin, m_xMax);
    QMutexLocker lock(&m_lock);
    refreshCurves();
}

void transportControlTrajectoryDlg::onYMinEditDown()
{
    const int v = readInt(m_yMinEdit);
    if (v >= m_yMax) {
        m_yMinEdit->setText(QString::number(m_yMin));
        return;
    }
    m_yMin = v;
    setYRange(m_yMin, m_yMax);
    QMutexLocker lock(&m_lock);
    refreshCurves();
}

// Accepts only a maximum above the current minimum. The handles follow when the replot reports the
// new scale to onYScaleChanged.
void transportControlTrajectoryDlg::onYMaxEditDown()
{
    const int v = readInt(m_yMaxEdit);
    if (v <= m_yMin) {
        m_yMaxEdit->setText(QString::number(m_yMax));
        return;
    }
    m_yMax = v;
    setYRange(m_yMin, m_yMax);
    QMutexLocker lock(&m_lock);
    refreshCurves();
}

void transportControlTrajectoryDlg::onXRuler1TimeEditDown()
{
    int t = readInt(m_ruler1Edit);
    if (t < m_xMin || t > m_xMax)
        t = 0;
    moveRuler(1, t);
    QMutexLocker lock(&m_lock);
    refreshCurves();
}

void transportControlTrajectoryDlg::onXRuler2TimeEditDown()
{
    int t = readInt(m_ruler2Edit);
    if (t < m_xMin || t > m_xMax)
        t = 0;
    moveRuler(2, t);
    QMutexLocker lock(&m_lock);
    refreshCurves();
}

// Affects only the plain wheel, which the magnifier handles. Zooming with Ctrl or Shift always
// changes the range by a tenth at each side.
void transportControlTrajectoryDlg::onScaleEditDown()
{
    m_magnifier->setWheelFactor(m_scaleEdit->text().toDouble());
}

// Runs inside replots made under the channel lock: it must not take it.
void transportControlTrajectoryDlg::onXScaleChanged()
{
    // Laid out: the plot holds the range now, whoever set it.
    m_xPending = false;
    const QwtInterval x = m_plot->axisInterval(QwtPlot::xBottom);
    m_xMax = int(x.maxValue());
    m_xMin = int(x.minValue());
    // Any range but the default one can be restored. This also catches ranges set by the
    // magnifier, which do not pass through setXRange.
    if (m_xMin != 0 || m_xMax != DefaultXMax)
        m_restore->setEnabled(true);
    const int width = m_xMax - m_xMin;
    // Rulers keep their relative place on the screen. If 0 to 100000 becomes 10000 to 90000, the
    // ratio is 0.8 and a ruler at 1000 moves to 1000 * 0.8 + 10000 = 10800. The former range needs
    // its own members, as m_xMin and m_xMax may have been overwritten before this slot runs.
    const double ratio = m_prevXWidth != 0 ? double(width) / m_prevXWidth : 1.0;
    const auto follow = [&](int t) { return int(std::lround((t - m_prevXMin) * ratio + m_xMin)); };
    const int r1 = follow(m_ruler1);
    const int r2 = follow(m_ruler2);
    moveRuler(1, r1);
    moveRuler(2, r2);
    m_xMinEdit->setText(QString::number(m_xMin));
    m_xMaxEdit->setText(QString::number(m_xMax));
    updateReadout();
    m_prevXWidth = width;
    m_prevXMin = m_xMin;
    // Draws the moved rulers. The scale is unchanged in this nested replot, so the axis does not
    // signal again and the recursion ends.
    m_plot->replot();
}

void transportControlTrajectoryDlg::onYScaleChanged()
{
    const QwtInterval y = m_plot->axisInterval(QwtPlot::yLeft);
    m_yMax = int(y.maxValue());
    m_yMin = int(y.minValue());
    if (m_yMin != 0 || m_yMax != DefaultYMax)
        m_restore->setEnabled(true);
    // The handles are placed by value, so a new maximum would leave them off the top edge, where
    // mousePressEvent looks for them.
    m_handle1->setValue(m_ruler1, m_yMax);
    m_handle2->setValue(m_ruler2, m_yMax);
    m_yMinEdit->setText(QString::number(m_yMin));
    m_yMaxEdit->setText(QString::number(m_yMax));
}

namespace {
// The view's limits are whole numbers in its edit fields; a time or value past their range
// is shown at the range's end.
int viewLimit(double v)
{
    return int(qBound(double(std::numeric_limits<int>::min()), v,
                      double(std::numeric_limits<int>::max())));
}
} // namespace

// Derives the limits from the recording, without touching the plot. The time range comes from the
// first channel alone, the value range from all channels. Limits for which there are no samples
// keep their former values, so the caller can set defaults first.
void transportControlTrajectoryDlg::resetView(bool fromSamples)
{
    if (m_channels.isEmpty() || !fromSamples)
        return;
    const TraceChannel *first = m_channels.first();
    if (!first->times.isEmpty()) {
        m_xMin = viewLimit(first->times.first());
        m_xMax = viewLimit(first->times.last());
    }
    // Both start at 0, so the value range always includes zero, and each value gets a margin of
    // 100. Values from 300 to 700 give 0 to 800; values from 50 to 700 give -50 to 800.
    double lo = 0;
    double hi = 0;
    for (const TraceChannel *c : qAsConst(m_channels)) {
        for (int i = 0; i < c->values.size(); ++i) {
            lo = qMin(lo, c->values.at(i) - 100);
            hi = qMax(hi, c->values.at(i) + 100);
        }
    }
    // One sample is enough to move at least one of the two away from 0, so both still at 0 means
    // that no channel has any.
    if (lo != 0 || hi != 0) {
        m_yMin = viewLimit(lo);
        m_yMax = viewLimit(hi);
    }
}

void transportControlTrajectoryDlg::onRestoreViewAction()
{
    m_restore->setEnabled(false);
    // The defaults stand where resetView finds no samples. If it does set other limits, the
    // following replot runs onXScaleChanged or onYScaleChanged, which enable the action again.
    m_xMin = 0;
    m_xMax = DefaultXMax;
    m_yMin = 0;
    m_yMax = DefaultYMax;
    resetView(true);
    setXRange(m_xMin, m_xMax);
    setYRange(m_yMin, m_yMax);
    QMutexLocker lock(&m_lock);
    refreshCurves();
}

// Drops the samples but keeps the channels, and starts time again at 0. Takes m_lock itself, so it
// must not be called with the lock held.
void transportControlTrajectoryDlg::onClearAction()
{
    QMutexLocker lock(&m_lock);
    for (TraceChannel *c : qAsConst(m_channels))
        c->clearSamples();
    // No samples of earlier intervals are left, so only the current one counts for the readout.
    m_intervalsUsed = {m_interval};
    m_elapsed = 0;
    // Keeps the width of the window and moves it to the origin: 5000 to 105000 becomes 0 to
    // 100000. The width must be taken before m_xMin is reset.
    m_xMax = m_xMax - m_xMin;
    m_xMin = 0;
    m_xMinEdit->setText(QStringLiteral("0"));
    m_xMaxEdit->setText(QString::number(m_xMax));
    setXRange(m_xMin, m_xMax);
    refreshCurves();
}

// -- mouse: zoom and rulers

bool transportControlTrajectoryDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_plot || event->type() != QEvent::Wheel)
        return QDialog::eventFilter(watched, event);
    auto *wheel = static_cast<QWheelEvent *>(event);
    const Qt::KeyboardModifiers mods = wheel->modifiers();
    bool xPair = false;
    if (mods == Qt::ControlModifier)
        xPair = true;
    else if (mods != Qt::ShiftModifier)
        return QDialog::eventFilter(watched, event);
    const QwtInterval range = m_plot->axisInterval(xPair ? QwtPlot::xBottom : QwtPlot::yLeft);
    const int lo = int(range.minValue());
    const int hi = int(range.maxValue());
    const int d = (hi - lo) / 10;
    // A turn may be reported on the horizontal axis instead of the vertical one, so x is used when
    // y is zero.
    const int delta =
        wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
    // Each step moves both ends by a tenth of the range. From 0 to 1000, turning up gives -100 to
    // 1100 and turning down 100 to 900. Integer division makes the step 0 for ranges below 10,
    // which then stay as they are.
    int newLo = lo - d;
    int newHi = hi + d;
    if (delta < 0) {
        if (hi - d < lo + d)
            return QDialog::eventFilter(watched, event);
        newLo = lo + d;
        newHi = hi - d;
    }
    if (xPair)
        setXRange(newLo, newHi);
    else
        setYRange(newLo, newHi);
    m_plot->replot();
    return true;
}

// Converts a position in the dialog to time and value by proportion over the canvas. With a canvas
// 1000 pixels wide showing 0 to 100000, 10 pixels from its left edge is time 1000. Screen y grows
// downwards, so the top edge gives m_yMax. Returns false, with x and y untouched, if the canvas
// has no area.
bool transportControlTrajectoryDlg::pressAt(const QPoint &windowPos, double &x, double &y) const
{
    const QWidget *canvas = m_plot->canvas();
    const QPoint topLeft = canvas->mapTo(this, QPoint(0, 0));
    if (canvas->width() <= 0 || canvas->height() <= 0)
        return false;
    x = m_xMin + double(m_xMax - m_xMin) * (windowPos.x() - topLeft.x()) / canvas->width();
    y = m_yMax - double(m_yMax - m_yMin) * (windowPos.y() - topLeft.y()) / canvas->height();
    return true;
}

void transportControlTrajectoryDlg::mousePressEvent(QMouseEvent *event)
{
    double x = 0;
    double y = 0;
    if (!pressAt(event->pos(), x, y))
        return;
    const double w = m_xMax - m_xMin;
    const double h = m_yMax - m_yMin;
    // The grip area is stated in axis units and scales with the view: one hundredth of the width
    // to each side of the ruler and the top 4 percent of the height. For 0 to 100000 by 0 to 500
    // and a ruler at 1000, it covers times from 0 to below 2000 and values from 480 to below 500.
    const auto hit = [&](int time) {
        const int left = int(time - w / 100);
        const int width = int(w / 100000 * 2000);
        const int top = int(m_yMax - h / 500 * 20);
        const int height = int(h / 500 * 20);
        return x >= left && x < left + width && y >= top && y < top + height;
    };
    // Where the two grips overlap, ruler 1 is taken, so only one ruler is dragged at a time.
    if (hit(m_ruler1))
        m_drag1 = true;
    else if (hit(m_ruler2))
        m_drag2 = true;
    if (m_drag1 || m_drag2) {
        // Otherwise the same drag would also shift the plot under the ruler. mouseReleaseEvent
        // enables the panner again.
        m_panner->setEnabled(false);
        const QPoint canvasPos = m_plot->canvas()->mapFrom(this, event->pos());
        m_dragAnchor = m_plot->invTransform(QwtPlot::xBottom, canvasPos.x());
    }
}

void transportControlTrajectoryDlg::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag1 || m_drag2) {
        const QPoint canvasPos = m_plot->canvas()->mapFrom(this, event->pos());
        const double at = m_plot->invTransform(QwtPlot::xBottom, canvasPos.x());
        const int ruler = m_drag1 ? 1 : 2;
        // The ruler moves by the distance since the last event instead of jumping to the pointer.
        // Grabbed at 1010 and pulled to 1510, a ruler at 1000 goes to 1500. The anchor must then
        // follow, or the distance would be added again at the next move.
        const int t = int(std::lround(at - m_dragAnchor + rulerTime(ruler)));
        moveRuler(ruler, t);
        m_dragAnchor = at;
        m_plot->replot();
    }
    // While sampling runs, the next tick refreshes curves and readout anyway, so the work is left
    // to it.
    if (!m_timer->isActive()) {
        QMutexLocker lock(&m_lock);
        refreshCurves();
    }
}

void transportControlTrajectoryDlg::mouseReleaseEvent(QMouseEvent *)
{
    m_drag1 = false;
    m_drag2 = false;
    m_panner->setEnabled(true);
}

// Ends a running recording before the dialog closes, since a closed dialog still exists and its
// timer would go on.
void transportControlTrajectoryDlg::closeEvent(QCloseEvent *event)
{
    if (m_start->isChecked())
        onStartAction(false);
    QDialog::closeEvent(event);
}

// -- channel table

void transportControlTrajectoryDlg::onAddAction()
{
    m_typeBox->hide();
    int empty = -1;
    for (int r = 0; r < m_table->rowCount() && empty < 0; ++r)
        if (m_table->item(r, 0)->text().isEmpty())
            empty = r;
    const int index = empty >= 0 ? empty : m_table->rowCount();
    EditAddrDlg editor(defaultColour(index, Qt::red), this);
    editor.setAddressCheck(m_check);
    if (tv::ui::execDialog(&editor) != QDialog::Accepted)
        return;
    if (empty >= 0) {
        setRowFromEditor(empty, editor.regName(), editor.regType(), editor.color());
        return;
    }
    if (m_table->rowCount() >= MaxAddRows) {
        tv::ui::warning(this, QObject::tr("Warnning"),
                        QObject::tr("The table holds 20 channels at most."), QMessageBox::Yes,
                        QMessageBox::NoButton);
        return;
    }
    const int row = m_table->rowCount();
    {
        QMutexLocker lock(&m_lock);
        auto *c = new TraceChannel;
        c->colour = editor.color();
        m_channels.append(c);
        // Type and colour are filled in silently: m_lock is held in this block, and
        // onTableCellChanged would try to take it again.
        const QSignalBlocker block(m_table);
        appendRow(row);
        m_table->item(row, 1)->setText(editor.regType());
        c->type = tvtrace::typeCode(editor.regType());
        m_table->item(row, 2)->setBackground(editor.color());
    }
    // Set last, with the lock released and signals on. This one change runs onTableCellChanged,
    // which stores the address, checks it against the type already in place and registers the
    // channel with a running recording.
    m_table->item(row, 0)->setText(editor.regName());
}

void transportControlTrajectoryDlg::onEditAction()
{
    m_typeBox->hide();
    const int row = m_table->currentRow();
    if (row < 0 || row >= m_table->rowCount())
        return;
    EditAddrDlg editor(defaultColour(row, Qt::red), this);
    editor.setAddressCheck(m_check);
    // An empty row opens the editor with the row's default colour only; a used one hands over its
    // present values.
    if (!m_table->item(row, 0)->text().isEmpty())
        editor.setValues(m_table->item(row, 0)->text(), m_table->item(row, 1)->text(),
                         m_table->item(row, 2)->background().color());
    if (tv::ui::execDialog(&editor) != QDialog::Accepted)
        return;
    setRowFromEditor(row, editor.regName(), editor.regType(), editor.color());
}

// Works through the cell signals: each setText runs onTableCellChanged. The name goes first
// because its handler may pick a type from the prefix, and the editor's type then overrides it.
// For D100 as FLOAT in an empty row the type is first WORD, then FLOAT, and validity is decided
// again with the final type.
void transportControlTrajectoryDlg::setRowFromEditor(int row, const QString &name,
                                                     const QString &type, const QColor &colour)
{
    m_table->item(row, 0)->setText(name);
    m_table->item(row, 1)->setText(type);
    // A name the editor let through may still not fit its type (T5 as FLOAT): the cell
    // stays white, as for any channel that is not sampled, instead of showing a colour.
    if (row < m_channels.size() && m_channels.at(row)->valid)
        m_table->item(row, 2)->setBackground(colour);
}

// Removes row and channel together under the lock, so the index pairing holds. The curve is only
// detached, not deleted, because it stays in the m_curves pool and refreshCurves attaches it again
// when it is needed.
void transportControlTrajectoryDlg::onDelAction()
{
    // The box lies over the table at a fixed place and would stay over a different row after the
    // removal.
    m_typeBox->hide();
    const int row = m_table->currentRow();
    if (row < 0 || row >= m_table->rowCount() || row >= m_channels.size())
        return;
    QMutexLocker lock(&m_lock);
    m_table->removeRow(row);
    TraceChannel *c = m_channels.takeAt(row);
    if (c->curve)
        c->curve->detach();
    delete c;
}

void transportControlTrajectoryDlg::onTableItemPressed(int row, int col)
{
    if (row < 0 || row >= m_table->rowCount() || col != 1) {
        m_typeBox->hide();
        return;
    }
    m_typeBox->setFixedWidth(m_table->columnWidth(1));
    const QPoint tablePos = m_table->mapTo(this, QPoint(0, 0));
    // The viewport positions do not include the header, so its height is added to reach the cell
    // in dialog coordinates.
    m_typeBox->move(tablePos.x() + m_table->columnViewportPosition(1),
                    tablePos.y() + m_table->rowViewportPosition(row) +
                        m_table->horizontalHeader()->height());
    m_typeBox->show();
    m_typeBox->raise();
    const int i = m_typeBox->findText(m_table->item(row, 1)->text());
    if (i >= 0) {
        // Selecting the cell's present type must not count as a choice by the user, which would
        // write to the current item.
        const QSignalBlocker block(m_typeBox);
        m_typeBox->setCurrentIndex(i);
    }
}

// The press that opened the box also made its cell the current one, so the text goes there. The
// change then runs onTableCellChanged for column 1.
void transportControlTrajectoryDlg::onTypeChanged(const QString &text)
{
    if (QTableWidgetItem *item = m_table->currentItem())
        item->setText(text);
}

// Single entry point for table edits: it copies the cell into the channel, derives a type from the
// address, validates the pair and sets the colour cell. It takes m_lock, so code that already
// holds the lock must block the table's signals before it changes a cell.
void transportControlTrajectoryDlg::onTableCellChanged(int row, int col)
{
    if (row < 0 || row >= m_channels.size() || row >= m_table->rowCount())
        return;
    const QString oldType = m_table->item(row, 1)->text();
    TraceChannel *c = m_channels.at(row);
    QMutexLocker lock(&m_lock);
    QTableWidgetItem *item = m_table->item(row, col);
    const QString text = item ? item->text() : QString();
    // A changed background arrives here as well; setRowFromEditor relies on this to pass the
    // chosen colour to the channel.
    if (col != 0 && col != 1) {
        if (item)
            c->colour = item->background().color();
        return;
    }
    {
        // The cells rewritten below belong to the edit being handled. Without the blocker each
        // would enter this method again while the lock is held.
        const QSignalBlocker block(m_table);
        if (col == 0) {
            if (text.toUpper() != text)
                item->setText(text.toUpper());
            const QString a = text.toUpper().simplified();
            c->address = a;
            const auto setType = [&](const QString &t) {
                m_table->item(row, 1)->setText(t);
                c->type = tvtrace::typeCode(t);
            };
            const QChar first = a.isEmpty() ? QChar() : a.at(0);
            const bool sd = a.startsWith(QLatin1String("SD"));
            // These registers need a word type, so BIT or an empty type becomes WORD, while DWORD
            // or FLOAT is kept. SD has to be tested before the branch for S below, which would
            // make it a BIT.
            if (first == QLatin1Char('D') || sd || first == QLatin1Char('V') ||
                first == QLatin1Char('Z') || first == QLatin1Char('R')) {
                if (oldType == QLatin1String("BIT") || oldType.isEmpty())
                    setType(QStringLiteral("WORD"));
            } else if (first == QLatin1Char('K') && a.size() > 1 && a.at(1) >= QLatin1Char('1') &&
                       a.at(1) <= QLatin1Char('4')) {
                // The digit after K decides: K4M0 becomes WORD and K8M0 becomes DWORD, whatever
                // type was set before. X, Y, M and S are forced to BIT in the same way. Other
                // prefixes leave the type alone.
                setType(QStringLiteral("WORD"));
            } else if (first == QLatin1Char('K') && a.size() > 1 && a.at(1) >= QLatin1Char('5') &&
                       a.at(1) <= QLatin1Char('8')) {
                setType(QStringLiteral("DWORD"));
            } else if (first == QLatin1Char('X') || first == QLatin1Char('Y') ||
                       first == QLatin1Char('M') || first == QLatin1Char('S')) {
                setType(QStringLiteral("BIT"));
            }
        } else {
            c->address = m_table->item(row, 0)->text().simplified();
            c->type = tvtrace::typeCode(text);
        }
        c->valid = parseChannelAddress(*c);
        QTableWidgetItem *colour = m_table->item(row, 2);
        if (c->valid) {
            // Only a white cell gets the default colour, so a colour chosen earlier survives a
            // change of address. An invalid channel goes back to white, which makes the next valid
            // address pick a default again.
            if (colour->background().color() == QColor(Qt::white)) {
                const QColor d = defaultColour(row, Qt::blue);
                colour->setBackground(d);
                c->colour = d;
            }
        } else {
            colour->setBackground(Qt::white);
            c->colour = Qt::white;
        }
    }
    // Still under m_lock, as the address lists are built from m_channels.
    followChannelChange();
}

void transportControlTrajectoryDlg::onTableItemDoubleClicked(int row, int col)
{
    if (row < 0 || row >= m_table->rowCount() || row >= m_channels.size())
        return;
    const QSignalBlocker block(m_table);
    if (col != 2)
        return;
    QColorDialog dialog(m_table->item(row, 2)->background().color(), this);
    // A cancelled dialog changes nothing: the curve keeps the colour its cell shows.
    if (tv::ui::execDialog(&dialog) != QDialog::Accepted)
        return;
    // The table's signals are blocked here, so the channel's colour is set by hand on the next
    // line.
    m_table->item(row, 2)->setBackground(dialog.currentColor());
    m_channels.at(row)->colour = dialog.currentColor();
}

// -- sampling

bool transportControlTrajectoryDlg::ethernet() const
{
    communication *link = communication::instance();
    return link && link->linkType() == EthernetLink;
}

bool transportControlTrajectoryDlg::ownConnection() const
{
    // While sampling runs, the source is the one Start chose: the link's settings may
    // change meanwhile, the sampling thread goes on until Stop.
    return m_start->isChecked() ? m_ownConnection : ethernet();
}

// Fetches a device value from the source in use: the dialog's own thread, the simulator when it
// runs without monitoring, or the PLC object. Only the thread can answer that it has no value yet;
// the other two sources count as answered.
bool transportControlTrajectoryDlg::readValue(const QString &name, int number, int count,
                                              uchar *buffer) const
{
    if (ownConnection()) {
        return m_thread->getData(name, number, count, buffer);
    } else if (isSimulating() && !isMonitoring()) {
        tvmonitor::deviceAccess().read(name, number, count, buffer);
    } else if (specificPLC *plc = specificPLC::instance()) {
        plc->getData(name, number, count, buffer);
    }
    return true;
}

// Tells a running recording about changed channels. When nothing runs there is nothing to do,
// because Start builds its lists afresh.
void transportControlTrajectoryDlg::followChannelChange()
{
    if (!m_start->isChecked())
        return;
    if (m_ownConnection) {
        // The thread's registers are those of Start: without a new registration a channel
        // added now would never be read.
        QList<TraceAddress> addresses;
        buildSamplingAddressList(addresses);
        if (!m_thread->restartSampling(addresses))
            spdlog::warn("trace: the channels do not fit one monitor read");
    }
    QList<VARIABLE> variables;
    collectMonitorVariables(variables);
    if (specificPLC *plc = specificPLC::instance())
        plc->addrUpdate(variables);
}

// Starts or ends a recording. The Start button, onStopAction and closeEvent all come through here.
// setChecked does not emit triggered, so adjusting the button does not call this method again.
void transportControlTrajectoryDlg::onStartAction(bool checked)
{
    if (!checked) {
        m_start->setChecked(false);
        m_import->setEnabled(true);
        m_export->setEnabled(true);
        // Ends only what Start began: the own thread, or the link if this dialog brought it up. A
        // link on which monitoring has been switched on meanwhile is left running. Both flags are
        // read here and so must be cleared afterwards.
        if (m_ownConnection)
            m_thread->stopSampling();
        else if (m_startedLink && !isMonitoring())
            if (communication *link = communication::instance())
                link->stopThread();
        m_startedLink = false;
        m_ownConnection = false;
        m_timer->stop();
        return;
    }
    m_start->setChecked(true);
    m_import->setEnabled(false);
    m_export->setEnabled(false);
    // Chosen once and kept for the run, since ownConnection returns this member while the button
    // is checked.
    m_ownConnection = ethernet();
    if (m_ownConnection) {
        QList<TraceAddress> addresses;
        buildSamplingAddressList(addresses);
        // Ends any sampling still active in the thread before it gets the new address list.
        m_thread->stopSampling();
        if (!m_thread->startSampling(addresses))
            spdlog::warn("trace: the channels do not fit one monitor read");
    } else if (isMonitoring()) {
        // Monitoring already runs the link, so only the addresses are handed over. m_startedLink
        // stays false, and Stop leaves the link alone.
        QList<VARIABLE> variables;
        collectMonitorVariables(variables);
        if (specificPLC *plc = specificPLC::instance())
            plc->addrUpdate(variables);
    } else if (!isSimulating()) {
        // The simulator answers every device itself; a link starts only for a controller.
        QList<VARIABLE> variables;
        collectMonitorVariables(variables);
        if (specificPLC *plc = specificPLC::instance()) {
            plc->setCommunicateType(4);
            // The addresses are registered before the link goes on line below.
            plc->addrMerge(variables);
        }
        if (communication *link = communication::instance()) {
            link->monitorOnLine();
            m_startedLink = true;
        }
    }
    m_timer->start(FirstTickMs);
}

void transportControlTrajectoryDlg::onStopAction()
{
    onStartAction(false);
}

// One sampling tick: reads each valid channel, advances the time, slides the window if needed,
// arms the timer and redraws. The lock is held to the end because refreshCurves reads the
// channels.
void transportControlTrajectoryDlg::onTimtOut()
{
    QMutexLocker lock(&m_lock);
    for (TraceChannel *c : qAsConst(m_channels)) {
        if (!c->valid || c->type == TraceChannel::None)
            continue;
        QString name;
        int count = 1;
        tvtrace::readRequest(*c, name, count);
        uchar buffer[4] = {0, 0, 0, 0};
        // A register the controller has not answered for yet has no value: the channel
        // starts when it has one, rather than with zeros that were never read.
        if (!readValue(name, c->number, count, buffer))
            continue;
        // All channels of a tick share the same time stamp. m_elapsed counts nominal intervals,
        // not measured time. A channel whose read gave nothing gets no sample for this tick, so
        // channels can differ in length.
        c->appendSample(m_elapsed, tvtrace::sampleValue(*c, buffer));
    }
    m_elapsed += m_interval;
    double x0 = 0;
    double x1 = 0;
    // Taken from shownX and not from the plot, so the window keeps advancing while the dialog is
    // hidden.
    shownX(x0, x1);
    // Once time reaches the right edge, the window moves by one interval per tick. With 0 to
    // 100000 and an interval of 100, the sample at 99900 brings the time to 100000 and the window
    // becomes 100 to 100100.
    if (m_elapsed >= x1)
        setXRange(int(x0) + m_interval, int(x1) + m_interval);
    // Armed before the drawing, so the time spent on curves counts towards the next interval
    // instead of adding to it.
    m_timer->start(m_interval);
    refreshCurves();
}

// Only a positive whole number is taken; anything else puts the interval in force back into the
// field. The value joins m_intervalsUsed because updateReadout needs the largest spacing in the
// recording.
void transportControlTrajectoryDlg::onTimeIntervalEditDown()
{
    bool ok = false;
    const int v = m_intervalEdit->text().toInt(&ok);
    if (!ok || v <= 0)
        m_intervalEdit->setText(QString::number(m_interval));
    else
        m_interval = v;
    m_intervalsUsed.insert(m_interval);
}

void transportControlTrajectoryDlg::showCommError(int errorInfo)
{
    if (communication *link = communication::instance())
        link->showCommError(errorInfo);
}

// -- files

void transportControlTrajectoryDlg::onExportAction()
{
    const QString path = tv::ui::getSaveFileNameWithSuffix(
        this, QObject::tr("Excel file"),
        QStringLiteral("./") + QObject::tr("Oscilloscope") + QStringLiteral(".csv"),
        QObject::tr("Files (*.csv)"), {QStringLiteral(".csv")});
    if (path.isEmpty())
        return;
    tvtrace::CsvHeader header;
    // Without an open project the header goes out with its PLC type and project name unset.
    if (project *p = project::instance()) {
        header.plcType = p->plcType();
        header.projectName = p->name();
    }
    header.writeTime = QDateTime::currentDateTime();
    // An existing file is replaced only by a complete one; a failure is said.
    QString cause;
    if (!tv::writeFileSafely(path, tv::csv::encodeText(tvtrace::csvText(m_channels, header)),
                             &cause)) {
        spdlog::warn("trace: writing {} failed: {}", path.toStdString(), cause.toStdString());
        tv::ui::warning(this, QObject::tr("Warning"),
                        QObject::tr("The file %1 could not be written.").arg(path) +
                            QLatin1Char('\n') + cause);
    }
}

void transportControlTrajectoryDlg::onImportAction()
{
    const QString path =
        tv::ui::getOpenFileName(this, tr("Open File"), QString(), tr("Excel(*.csv)"));
    if (path.isEmpty())
        return;
    // The channels and their recording are replaced only by a file that holds channels.
    // Hours of sampling fit well below the limit; a larger file would hold the window
    // while it is read.
    const tv::csv::ReadResult read = tv::csv::readCsvFile(path, kMaxImportBytes);
    if (!read.ok()) {
        spdlog::warn("trace: cannot read {}: {}", path.toStdString(), read.error.toStdString());
        tv::ui::warning(this, QObject::tr("Warning"), tv::csv::refusalText(path, read.error));
        return;
    }
    QList<TraceChannel *> imported = tvtrace::channelsFromCsv(read.records);
    if (imported.isEmpty()) {
        tv::ui::warning(this, QObject::tr("Warning"),
                        QObject::tr("Incorrect contents of imported files !"));
        return;
    }
    // Called before the lock is taken, as it takes the lock itself. It also resets elapsed time
    // and the used intervals, so that nothing of the old recording mixes with the imported one.
    onClearAction();
    {
        QMutexLocker lock(&m_lock);
        // The curves outlive the channels in the pool, so they are emptied before the channels
        // they show are deleted.
        for (TraceChannel *c : qAsConst(m_channels))
            if (c->curve)
                c->curve->setSamples(QVector<QPointF>());
        qDeleteAll(m_channels);
        m_channels = imported;
        for (int i = 0; i < m_channels.size(); ++i) {
            TraceChannel *c = m_channels.at(i);
            c->valid = tvtrace::parseImportedChannel(*c, specificPLC::instance());
            // The palette repeats when a file has more channels than colours: with 14 entries,
            // channel 14 gets the first colour again.
            c->colour = m_colours.at(i % m_colours.size());
        }
    }
    if (!m_channels.isEmpty()) {
        // Fits the view to the imported samples. Only the ranges are set here; the redraw follows
        // from rebuildChannelTable.
        resetView(true);
        setXRange(m_xMin, m_xMax);
        setYRange(m_yMin, m_yMax);
    }
    rebuildChannelTable();
}

// Makes the table match m_channels, restoring the pairing of rows and channels after an import
// replaced the list.
void transportControlTrajectoryDlg::rebuildChannelTable()
{
    {
        // The channels are already parsed and coloured. With signals on, each cell written would
        // be taken for a user's edit, which could change the type and validate the channel while
        // its row is only half filled.
        const QSignalBlocker block(m_table);
        while (m_table->rowCount() > m_channels.size())
            m_table->removeRow(m_table->rowCount() - 1);
        while (m_table->rowCount() < m_channels.size())
            appendRow(m_table->rowCount());
        for (int i = 0; i < m_channels.size(); ++i) {
            const TraceChannel *c = m_channels.at(i);
            m_table->item(i, 0)->setText(c->cellText());
            m_table->item(i, 1)->setText(tvtrace::typeText(c->type));
            m_table->item(i, 2)->setBackground(c->colour);
        }
    }
    refreshCurves();
}
