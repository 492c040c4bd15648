#pragma once

#include "basedlg.h"
#include "enirecords.h"
#include "esirecords.h"

#include <QModelIndex>
#include <QPoint>
#include <QStringList>

class EtherCatChildDlg;
class Ui_EtherCatDlg;
class QAction;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class esimanager;
class masterparam;
class slaveparam;
struct PDOWriteData;
class motionaxisparam;
class writealias;

// The EtherCAT network the PLC masters: a tree with the master, its slaves and their
// modules, the device list of the project's ESI library, and the transfers of the
// configuration to and from the controller. The network lives in the EtherCAT editing
// state (ecatstate.h) and in the project's saved ENI file.
class EtherCatDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit EtherCatDlg(QWidget *parent);
    ~EtherCatDlg() override;

    // For the tests and the pages: the widgets the user works with.
    QTreeWidget *tree() const;
    QListWidget *deviceList() const;
    QListWidget *vendorList() const;
    QPushButton *fileButton() const;
    QPushButton *upButton() const;
    QPushButton *downButton() const;
    QPushButton *monitorButton() const;
    QStackedWidget *pages() const;
    QTreeWidgetItem *masterNode() const { return m_master; }
    masterparam *masterPage() const { return m_masterPage; }
    slaveparam *slavePage() const { return m_slavePage; }
    esimanager *esiManager() const { return m_esiManager; }
    writealias *aliasWriter() const { return m_writeAlias; }
    motionaxisparam *axisParameters() const { return m_axisParam; }
    QString savedFingerprint() const { return m_fingerprint; }
    bool isMonitoringPdo() const { return m_monitoring; }

    int slaveCount() const;
    // False (and, for the saved configuration, the user told why) when the file could
    // not be written; the old file stays.
    bool saveConfig(bool temporary);
    void publishPdoLists();
    // True when nothing is kept, or the user agreed that the network shown replaces the
    // saved configuration the dialog could not show whole.
    bool replacesKeptConfig();
    void loadConfig();
    // False when the file could not be read; error says why.
    bool importEni(const QString &path, QString *error = nullptr);
    void assignAddresses();
    void updateSavedFingerprint();
    bool configUnchanged();
    void rebuildFromUpload(const EtherCATInfo_RENI &record);
    int monitorPosition() const;
    // The saved configuration: <data root>/project/<project name>.xml.
    static QString savedConfigPath(bool temporary = false);
    // Where the download writes the ENI it sends.
    static QString downloadFilePath();

public slots:
    void updateDevicesWidget();
    void on_list_widget_vendor_clicked(const QModelIndex &index);
    void on_list_widget_devices_doubleClicked(const QModelIndex &index);
    bool addSlavesOne(bool method, esiInfo_s esiInfoGet, int stationAddress = 0);
    void onTreeWidgetPressed(QTreeWidgetItem *node);
    void saveConfigSlot();
    void esiManagerSlot();

    void onWidgetContextMeun(const QPoint &pos);
    void selectSlavesSlot();
    void delSlavesSlot();
    void removeSlaveOne();
    void removeSlaveALL();
    void copyAddSlaveOne();
    void moveSlaveUpSlot();
    void moveSlaveDownSlot();
    void updateSlaveName();
    QString updateReferSlave();
    void classicSlot(QTreeWidgetItem *node, int column);
    void moduleNode(moduleNameType nameType);
    void checkRepeat(bool &res, EtherCATInfo info);
    void exportSlavesOne();
    void exportSlavesAll();
    void importSlavesOne();
    void importSlavesAll();
    void eniExportSlot();
    // File > "Axis Parameters": the motion axes, with the network's drives offered as
    // bus servo devices.
    void axisParamSlot();

    void downSlot();
    void downStatusSlot(bool res);
    void on_upButton_clicked();
    void currentStatusSlot(QStringList list);
    void on_monitorButton_clicked(bool checked);
    void dealMonitorDataSlot(QStringList list);

    void pdoeditSlot();

    // Asks the closing question too.
    void reject() override;

signals:
    // PDO values of the monitored node as they arrive (tx: the inputs), one per entry.
    void monitorValues(bool tx, QStringList values);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Tells the user that the file was not written or read, and why.
    void reportWriteFailure(const QString &path, const QString &cause);
    void reportReadFailure(const QString &path, const QString &cause);
    // The whole network as an ENI file at path (nothing for an empty path).
    void exportNetwork(const QString &path);
    // The save question on closing; false when the user keeps the dialog open.
    bool confirmClose();
    void setupPages();
    void createMasterNode(const QString &title);
    void appendSlavePageSlots();
    void renumberSlaves();
    void moveNode(bool up);
    bool matchesDevice(const esiInfo_s &candidate, const info_eni_t &slave, bool compareName) const;
    void addModuleNodes(QTreeWidgetItem *slaveNode, const QStringList &texts);
    void stopMonitor();
    void prepareMonitorTables();
    void monitorRequest(int position, PDOWriteData &request) const;
    void showMonitoredNode();
    void clearPageNameLists();
    void loadMasterSettings(const EtherCATInfo_RENI &record);
    void showSlavePage();
    void showMasterPage();

    QWidget *m_parent = nullptr;
    // The buttons, the tree, the page stack and the device lists; the dialog owns the
    // widgets, this object only the pointers.
    Ui_EtherCatDlg *ui = nullptr;

    masterparam *m_masterPage = nullptr;
    slaveparam *m_slavePage = nullptr;
    esimanager *m_esiManager = nullptr;
    motionaxisparam *m_axisParam = nullptr;
    writealias *m_writeAlias = nullptr;
    QAction *m_saveAction = nullptr;
    QAction *m_selectAction = nullptr;
    QString m_fingerprint;
    // The saved configuration could not be read or shows fewer slaves than it holds:
    // an empty network here never deletes it.
    bool m_keepSavedConfig = false;
    // Slaves of the last configuration read that no device description here matched.
    int m_unshownSlaves = 0;
    QTreeWidgetItem *m_master = nullptr;
    EtherCatChildDlg *m_uploadDlg = nullptr;
    QString m_slotScratch;
    bool m_monitoring = false;
    bool m_uploadOver = false;
    QMetaObject::Connection m_uploadConnection;
    QMetaObject::Connection m_monitorConnection;
};
