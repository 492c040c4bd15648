#pragma once

#include "enirecords.h"

#include <QWidget>

class Ui_masterparam;

// The master page of the EtherCAT network dialog: the master's name, its MAC address,
// the DC reference slave, and the network-wide cycle period, cycle offset and clock
// adjustment mode (ecatCycleTime, ecatCycleOffset, ecatDcMode). A change of the cycle
// period or offset takes effect at once and goes into every slave's DC op modes.
//
// The host creates one page for its page stack, calls showMaster(node text, reference
// slave name or "No refer slave.") when the master node is selected, loadMasterSettings
// with a read or uploaded configuration, and updateSlavesCycleTime and
// updateSlavesCycleOffset right after it adds a slave.
class masterparam : public QWidget
{
    Q_OBJECT
public:
    explicit masterparam(QWidget *parent = nullptr);
    ~masterparam() override;

    void showMaster(const QString &masterName, const QString &referDcSlave);
    void loadMasterSettings(const EtherCATInfo_RENI &saved);
    // The clock adjustment of a saved or uploaded network ("1" or "2"); anything else
    // keeps the current one.
    void loadClockMode(const QString &cmd);
    void updateSlavesCycleTime();
    void updateSlavesCycleOffset();

private slots:
    void on_comboBox_cyclicTime_currentIndexChanged(const QString &text);
    void on_radioButton_dcMasterShift_clicked();
    void on_radioButton_dcBusShift_clicked();
    void on_lineEdit_textChanged(const QString &text);

private:
    void showClockMode();

    Ui_masterparam *ui = nullptr;
};
