#pragma once

#include "tracechannel.h"

#include <QDialog>
#include <QList>
#include <QMutex>
#include <QSet>

#include <functional>

class CustomQwtPlotPanner;
class QAction;
class QComboBox;
class QLineEdit;
class QTableWidget;
class QTimer;
class QwtPlot;
class QwtPlotCurve;
class QwtPlotMagnifier;
class QwtPlotMarker;
class monitorThread;
struct VARIABLE;

// The register trace oscilloscope: a table of channels (registers or relays), sampled on a
// timer from the controller and drawn as curves over time, with two rulers whose values
// are read out per channel. On an Ethernet link it samples over a connection of its own;
// on any other link it rides on the online monitor. Non-modal; closing only hides it.
class transportControlTrajectoryDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int DefaultXMax = 100000;
    // The largest CSV file Import reads.
    static constexpr qint64 kMaxImportBytes = 32 * 1024 * 1024;
    static constexpr int DefaultYMax = 500;
    static constexpr int FirstTickMs = 500;

    explicit transportControlTrajectoryDlg(QWidget *parent = nullptr);
    ~transportControlTrajectoryDlg() override;

    // The check the address editor applies to a typed register (none: every name).
    void setAddressCheck(std::function<bool(const QString &)> check) { m_check = std::move(check); }

    void collectMonitorVariables(QList<VARIABLE> &list);
    void buildSamplingAddressList(QList<TraceAddress> &list);
    void refreshCurves();
    void rebuildChannelTable();
    bool parseChannelAddress(TraceChannel &channel) const;

    // For the window's users and tests.
    QwtPlot *plot() const { return m_plot; }
    QTableWidget *channelTable() const { return m_table; }
    QComboBox *typeSelector() const { return m_typeBox; }
    QAction *action(const QString &name) const;  // "Start", "Stop", "Add", ... by text
    QLineEdit *field(const QString &name) const; // "xMin", "xMax", "yMin", "yMax",
                                                 // "ruler1", "ruler2", "dValue",
                                                 // "interval", "scale"
    const QList<TraceChannel *> &channels() const { return m_channels; }
    QList<QwtPlotCurve *> curves() const { return m_curves; }
    int elapsedTime() const { return m_elapsed; }
    int sampleInterval() const { return m_interval; }
    QSet<int> intervalsUsed() const { return m_intervalsUsed; }
    int rulerTime(int ruler) const { return ruler == 1 ? m_ruler1 : m_ruler2; }
    QTimer *sampleTimer() const { return m_timer; }
    monitorThread *samplingThread() const { return m_thread; }
    // The plotted points of a curve: at most four per pixel column of the visible range.
    static QVector<QPointF> visiblePoints(const TraceChannel &channel, double x0, double x1,
                                          int columns);

public slots:
    void onXMinEditDown();
    void onXMaxEditDown();
    void onYMinEditDown();
    void onYMaxEditDown();
    void onXRuler1TimeEditDown();
    void onXRuler2TimeEditDown();
    void onScaleEditDown();
    void onXScaleChanged();
    void onYScaleChanged();
    void onRestoreViewAction();
    void onClearAction();
    void onAddAction();
    void onDelAction();
    void onEditAction();
    void onTableItemDoubleClicked(int row, int col);
    void onTableItemPressed(int row, int col);
    void onTableCellChanged(int row, int col);
    void onTypeChanged(const QString &text);
    void onStartAction(bool checked);
    void onStopAction();
    void onTimtOut();
    void onTimeIntervalEditDown();
    void showCommError(int errorInfo);
    void onImportAction();
    void onExportAction();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildLeftColumn(class QVBoxLayout *left);
    void buildRightColumn(class QVBoxLayout *right);
    void buildPlot();
    void appendRow(int row);
    void setRowFromEditor(int row, const QString &name, const QString &type, const QColor &colour);
    QColor defaultColour(int row, const QColor &beyond) const;
    void setXRange(int lo, int hi);
    // The time range the curves are cut to: the plot's, or the one set while hidden.
    void shownX(double &lo, double &hi) const;
    // Lays the plot out again now when it is seen, else when it is shown.
    void replotWhenSeen();
    void setYRange(int lo, int hi);
    void moveRuler(int ruler, int time);
    void updateReadout();
    bool ethernet() const;
    bool ownConnection() const; // values come from the window's own sampling thread
    // False when the value is not known yet (the sampling thread has no reply for it).
    bool readValue(const QString &name, int number, int count, uchar *buffer) const;
    // After a channel changed while sampling runs: the source samples the channels now.
    void followChannelChange();
    bool pressAt(const QPoint &windowPos, double &x, double &y) const;
    void resetView(bool fromSamples);

    int m_xMin = 0;
    int m_xMax = DefaultXMax;
    int m_yMin = 0;
    int m_yMax = DefaultYMax;
    int m_ruler1 = 1000;
    int m_ruler2 = 3000;
    int m_prevXMin = 0;
    int m_prevXWidth = DefaultXMax;
    bool m_drag1 = false;
    bool m_drag2 = false;
    double m_dragAnchor = 0;
    QList<TraceChannel *> m_channels;
    QList<QwtPlotCurve *> m_curves;
    int m_elapsed = 0;
    int m_interval = 100;
    QSet<int> m_intervalsUsed{100};
    QTimer *m_timer = nullptr;
    QMutex m_lock;
    monitorThread *m_thread = nullptr;
    QList<QColor> m_colours;
    bool m_startedLink = false;   // Start began the online monitor itself
    bool m_ownConnection = false; // Start began the sampling thread
    std::function<bool(const QString &)> m_check;

    QwtPlot *m_plot = nullptr;
    // A hidden window keeps sampling but lays out no axes (their labels cost most of a
    // tick): the range set meanwhile is kept here and shown with the window.
    bool m_replotPending = false;
    bool m_xPending = false;
    double m_pendingXLo = 0;
    double m_pendingXHi = 0;
    CustomQwtPlotPanner *m_panner = nullptr;
    QwtPlotMagnifier *m_magnifier = nullptr;
    QwtPlotMarker *m_line1 = nullptr;
    QwtPlotMarker *m_line2 = nullptr;
    QwtPlotMarker *m_handle1 = nullptr;
    QwtPlotMarker *m_handle2 = nullptr;
    QTableWidget *m_table = nullptr;
    QComboBox *m_typeBox = nullptr;
    QLineEdit *m_xMinEdit = nullptr;
    QLineEdit *m_xMaxEdit = nullptr;
    QLineEdit *m_yMinEdit = nullptr;
    QLineEdit *m_yMaxEdit = nullptr;
    QLineEdit *m_ruler1Edit = nullptr;
    QLineEdit *m_ruler2Edit = nullptr;
    QLineEdit *m_dValueEdit = nullptr;
    QLineEdit *m_intervalEdit = nullptr;
    QLineEdit *m_scaleEdit = nullptr;
    QAction *m_start = nullptr;
    QAction *m_stop = nullptr;
    QAction *m_restore = nullptr;
    QAction *m_import = nullptr;
    QAction *m_export = nullptr;
    QAction *m_clear = nullptr;
    QAction *m_add = nullptr;
    QAction *m_del = nullptr;
    QAction *m_edit = nullptr;
};
