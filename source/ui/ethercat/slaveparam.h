#pragma once

#include "enirecords.h"
#include "esirecords.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QTreeWidgetItem;
class Ui_slaveparam;
class pdoeditor;
struct PDOWriteData;

// One row of the PDO Data tables, in column order.
struct slaveparamRow
{
    QString index;
    QString name;
    QString type;
    QString length;
    QString scale; // "Decimal" or "Hexadecimal", translated
    QString value;
};

// The slave page of the EtherCAT network dialog. It edits the slave at ecatCurrentSlave
// of ecatSlaveList in place (each change raises ecatModified): station address,
// PDO assignment in easy (ready-made CiA 402 PDOs) or advanced form, DC mode and sync
// unit 0; it shows the CoE dictionary, and while the dialog monitors, the PDO values.
//
// The host creates one page, puts it into its page stack and connects the three
// signals. For every slave it adds it calls appendPdoNameSlots({" "}, {" "}) (and
// editPdoNameLists when it deletes or moves one) and clears easyModeChosen. To show a
// node it sets ecatCurrentSlave (and ecatCurrentModule with slave type 4), sets
// expertMode to 1 for anything but a drive, then calls showSlaveExpert() when
// expertMode is 1, else showSlaveNormal(). Reading a saved or uploaded configuration it
// calls restoreFromSaved per slave with that slave current. Monitoring: setMonitoring,
// clearMonitor(false), one addSlaveMonitorRows / addModuleMonitorRows per node in tree
// order, fillMonitorRequest; per shown node clearMonitor(true) and showMonitorTables;
// each reply's values through showTxMonitorValues / showRxMonitorValues.
class slaveparam : public QWidget
{
    Q_OBJECT
public:
    explicit slaveparam(QWidget *parent = nullptr);
    ~slaveparam() override;

    // Filling the page for the current slave.
    void showSlaveExpert();
    void showSlaveNormal();
    void setMonitoring(bool on);
    bool isMonitoring() const { return monitoring; }

    // Per-slave names of the assigned PDOs, parallel to ecatSlaveList: the dialog appends
    // one element per added slave and keeps them in step when slaves are removed (kind 0)
    // or moved up (1) or down (2).
    void appendPdoNameSlots(const QStringList &tx, const QStringList &rx);
    void editPdoNameLists(int kind, int position);
    const QList<QStringList> &txPdoNameLists() const { return txPdoNames; }
    const QList<QStringList> &rxPdoNameLists() const { return rxPdoNames; }

    // PDO assignment.
    void addReadyMadePdos(int slave);
    void removeReadyMadePdos(int slave);
    void removeVelocityEntries(short rx, short tx);
    void removeTorqueEntries(short rx, short tx);
    // source 1: a saved configuration file; 2: a configuration uploaded from the controller.
    void restoreFromSaved(const EtherCATInfo_RENI &saved, int slave, int source);
    void fillEntryFromDictionary(const EsiEntry &source, EsiEntry &target);

    // PDO Data tables while monitoring.
    void clearMonitor(bool deleteScaleBoxes);
    void addSlaveMonitorRows(int slave);
    void addModuleMonitorRows(const QString &moduleName, const QString &moduleType, int slave);
    void fillMonitorRequest(PDOWriteData &r);
    bool showMonitorTables(int position);
    void showTxMonitorValues(const QStringList &values);
    void showRxMonitorValues(const QStringList &values);
    const QList<QPair<QList<slaveparamRow>, QList<slaveparamRow>>> &monitoredRows() const
    {
        return monitorRows;
    }

    pdoeditor *editor() const { return pdoEditor; }

    // Set once the user chose "Easy Mode"; the dialog clears it after adding a slave,
    // so that a new drive opens in the advanced form.
    bool easyModeChosen = false;

signals:
    void updateStation();
    void slaveModeSelect();
    void pdoeditSig();

public slots:
    void on_checkBox_ResetLock_clicked();
    void on_pushButton_PdoEdit_clicked();
    void TreeWidgetEditEnable(QTreeWidgetItem *item);
    void on_spinBox_stationAddress_editingFinished();
    void button_ok_clicked();
    void on_radioButton_cycleSelect_clicked();
    void on_radioButton_userDefine_clicked();
    void on_comboBox_syncCycleSelect_currentIndexChanged(const QString &text);
    void on_lineEdit_userDefineCycle_editingFinished();
    void on_lineEdit_shiftTime_editingFinished();
    void on_comboBox_DcMode_activated(int index);
    void on_treeWidget_Txpdo_itemClicked(QTreeWidgetItem *item, int column);
    void on_treeWidget_Rxpdo_itemClicked(QTreeWidgetItem *item, int column);
    void on_radioButton_normalMode_clicked();
    void on_radioButton_expertMode_clicked();
    void TxScaleChanged(const QString &str);
    void RxScaleChanged(const QString &str);
    void txCurrentCellPressed(int row, int col);
    void rxCurrentCellPressed(int row, int col);
    void onTxHeaderClicked(int section, int oldSize, int newSize);
    void onRxHeaderClicked(int section, int oldSize, int newSize);
    void on_radio_posMode_clicked();
    void on_radio_torMode_clicked();
    void on_radio_velMode_clicked();

private:
    void fillIdentity(bool fromModule);
    void fillCoeTree(const EsiProfile &profile);
    void fillDcClock(const QList<EsiOpMode> &modes);
    void fillPdoTreesNormal();
    void fillPdoTreesExpert();
    void syncModeButtons();
    void assignPdo(QTreeWidgetItem *item, int column, bool tx);
    void recordPdoName(bool tx, const QString &name);
    void setEditingTabs();
    EsiOpMode *unit0OpMode();
    void appendModeEntries(int mode);
    void showMonitorValues(bool tx, const QStringList &values);
    void cellPressed(bool tx, int row, int col);
    void scaleChanged(bool tx, const QString &str);
    void buildMonitorTable(bool tx, const QList<slaveparamRow> &rows);

    bool monitoring = false;
    Ui_slaveparam *ui = nullptr;
    pdoeditor *pdoEditor = nullptr;
    QList<QStringList> txPdoNames;
    QList<QStringList> rxPdoNames;
    QComboBox *txScaleBox = nullptr;
    QComboBox *rxScaleBox = nullptr;
    int monitorSlave = 0;
    QList<QPair<QList<slaveparamRow>, QList<slaveparamRow>>> monitorRows;
};
