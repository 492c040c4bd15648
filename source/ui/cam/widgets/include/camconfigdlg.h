#pragma once

#include "camrecords.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QComboBox;
class QLineEdit;

// The settings of one CAM table: CAM ID, master range and pitch, slave range, initial
// velocity and acceleration, cycle time. It only collects them: Confirm sends them as
// texts, the diagram applies them.
class camConfigDlg : public QDialog
{
    Q_OBJECT
public:
    camConfigDlg(int camId, double masterMax, double slaveMin, double slaveMax, int masterUnit,
                 int slaveUnit, double pitch, double initialVelocity, double initialAcceleration,
                 double cycleTime, QWidget *parent);

    QComboBox *idCombo() const { return m_idCombo; }
    // The table's segment end nodes: Confirm refuses settings they would not keep.
    void setKeyNodes(const QList<_sMC_CamNode> &segmentNodes) { m_nodes = segmentNodes; }

signals:
    void axisValueChangedSignal(QStringList values);
    void camTableIdChangedSignal(int id);

private slots:
    void idValueSlot(const QString &text);
    void masterMaxSlot(const QString &value);
    void masterMinSlot(const QString &value);
    void masterUnitSlot(int index);
    void masterPtichtSlot(const QString &value);
    void slaveMaxSlot(const QString &value);
    void slaveMinSlot(const QString &value);
    void slaveUnitSlot(int index);
    void initVerSlot(const QString &value);
    void initAccSlot(const QString &value);
    void cycleTimeSlot(const QString &value);
    void confirmSlot();

private:
    void createWidgets();

    int m_camId;
    double m_masterMax;
    double m_masterMin = 0;
    int m_masterUnit;
    double m_pitch;
    double m_slaveMax;
    double m_slaveMin;
    int m_slaveUnit;
    double m_initialVelocity;
    double m_initialAcceleration;
    double m_cycleTime;
    QLineEdit *m_masterMaxEdit = nullptr;
    QComboBox *m_idCombo = nullptr;
    QList<_sMC_CamNode> m_nodes;
};
