#pragma once

#include <QVector>
#include <QWidget>

class PointTable;
class QTabWidget;
class QwtPlot;
class QwtPlotCurve;
class TappetTable;

// One curve of the sampled profile over the master position: the speed (kind 1) or the
// acceleration (any other kind).
class Acceleration : public QWidget
{
    Q_OBJECT
public:
    Acceleration(int kind, QWidget *parent);

    void applyPropertyText(const QString &line);
    QString unitName(int index);
    void updateTexts();
    QwtPlot *plot() const { return m_plot; }
    QwtPlotCurve *curve() const { return m_curve; }

public slots:
    void moveCurveSlot(QVector<double> x, QVector<double> va, double min, double max);
    void onUnitChanged(int index);
    void onMasterRangeChanged(double min, double max);

private:
    void setupPlot();
    void setLeftTitle();

    int m_kind;
    QwtPlot *m_plot = nullptr;
    QwtPlotCurve *m_curve = nullptr;
    double m_masterMin = 0;
    double m_masterMax = 360.0;
    int m_unit = 0;
};

// The lower pane of the CAM window: key point table, speed, acceleration, tappets.
class accelerationManagement : public QWidget
{
    Q_OBJECT
public:
    explicit accelerationManagement(QWidget *parent);

    PointTable *pointTable() const { return m_points; }
    TappetTable *tappetTable() const { return m_tappets; }
    Acceleration *accelerationView() const { return m_acceleration; }
    Acceleration *speedView() const { return m_speed; }
    QTabWidget *tabs() const { return m_tabs; }
    void updateTexts();

private:
    QTabWidget *m_tabs;
    Acceleration *m_speed;
    Acceleration *m_acceleration;
    PointTable *m_points;
    TappetTable *m_tappets;
};
