#pragma once

#include "cammodel.h"

#include <QVector>
#include <QWidget>

class QMenu;
class QwtPlot;
class QwtPlotCurve;
class QwtPlotMarker;
class QwtPlotPicker;
class QwtSymbol;
class TappetMarker;

// The upper pane of the CAM window: the cam as slave over master position, its key
// nodes and tappets. Clicks after a context-menu entry add points, dwell lines and
// tappets; drags move nodes and tappets. Every change samples the profile again and
// sends nodes, tappets and the speed and acceleration curves to the lower pane.
class electronicCamDiagram : public QWidget
{
    Q_OBJECT
public:
    explicit electronicCamDiagram(QWidget *parent);
    ~electronicCamDiagram() override;

    void initPlot();
    void initCurves(bool withDefaultNodes);
    QString firstSegmentPitchText() const;
    void setCamTableId(int id) { m_model.camTableId = id; }
    int camTableId() const { return m_model.camTableId; }
    void retranslate();
    void recalculate();

    // The cam's data; the texts and records in which it leaves and enters the editor.
    CamModel &model() { return m_model; }
    const CamModel &model() const { return m_model; }
    // After the model's tappets were replaced (file, upload): one marker per tappet.
    void rebuildMarkers();

    QwtPlot *plot() const { return m_plot; }
    QWidget *canvas() const;
    QMenu *contextMenu() const { return m_menu; }
    int addMode() const { return m_addMode; }
    int markerCount() const { return m_markers.size(); }
    const TappetMarker *marker(int i) const { return m_markers.value(i); }
    QwtPlotCurve *profileCurve() const { return m_profile; }
    QwtPlotCurve *keyPointCurve() const { return m_keyCurve; }
    QwtPlotCurve *tappetCurve() const { return m_tappetCurve; }
    QwtPlotMarker *crossMarker() const { return m_cross; }
    QwtPlotMarker *labelMarker() const { return m_label; }
    // The canvas pixel of a plot position.
    QPoint canvasPoint(double master, double slave) const;

signals:
    void tappetChangeSignal(QVector<TappetMarkerData> tappets);
    void sigKeyPoint(_sMC_CamProperty &property, QList<_sMC_CamNode> &nodes);
    void sigCoordinateSpeed(QVector<double> x, QVector<double> v, double min, double max);
    void sigCoordinateAcce(QVector<double> x, QVector<double> a, double min, double max);
    void sigUnitChanged(int index);
    void sigMasterRangeChanged(double min, double max);
    void sigMaxRangeChanged(double masterMax, double slaveMax, double slaveMin, double pitch);
    // The CAM ID changed: the window's title and its tree item follow.
    void sigRetitle(const QString &newTitle, const QString &oldTitle);
    // The table changed through the diagram, the tables or the property dialog.
    void edited();

public slots:
    void updateCurvePointSlot(QList<_sMC_CamNode> &notes);
    void updateTappetsPointSlot(QVector<TappetMarkerData> data);
    void moveMarkerSlot(QPoint pos);
    void showContextMenu(QPoint pos);
    void showPropertyDlg();
    void setCamTableIdSlot(int id);
    void modificationAxisSlot(QStringList list);
    void addPointSlot();
    void addLineSlot();
    void addTappetSlot();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createContextMenu();
    // Draws the sampled profile and sends it on, without sampling again.
    void publish();
    void pressAt(const QPoint &canvasPos, Qt::MouseButton button);
    void dragTo(const QPoint &canvasPos);
    QPointF pickedPosition(const QPoint &canvasPos) const;
    void setMasterScale();
    // The axis titles in the current language with the units the cam holds now.
    void showAxisTitles();
    QString holderTitle() const;
    void snapTappets();
    TappetMarker *newMarker();

    int m_addMode = -1;
    bool m_pressTaken = false;
    QwtPlotPicker *m_picker = nullptr;
    QwtPlot *m_plot = nullptr;
    QwtPlotCurve *m_keyCurve = nullptr;
    QwtPlotCurve *m_profile = nullptr;
    QwtSymbol *m_symbol = nullptr;
    int m_selected = -1;
    QwtPlotCurve *m_tappetCurve = nullptr;
    QVector<TappetMarker *> m_markers;
    int m_selectedKind = -1;
    QwtPlotMarker *m_cross = nullptr;
    QwtPlotMarker *m_label = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_addPoint = nullptr;
    QAction *m_addLine = nullptr;
    QAction *m_addTappet = nullptr;
    QAction *m_property = nullptr;
    CamModel m_model;
    QVector<double> m_x, m_slave, m_speed, m_acceleration;
};
