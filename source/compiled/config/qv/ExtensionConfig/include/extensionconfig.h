#pragma once

#include "extensioncommtask.h"
#include "modext_global.h"
#include "moduleconfig.h"

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QTabWidget;

namespace qv {

// The expansion-module configuration window of a QV35 project: the eight extension
// slots, the settings page of each installed module, the start address, and the
// transfer of the module configuration to and from the controller. Its state lives in
// the project's extension-configuration database; it reaches the controller only
// through the runner the program hands it, and reports module changes through the
// notifier.
class MODEXT_EXPORT ExtensionConfig : public QWidget
{
    Q_OBJECT
public:
    using CommTaskRunner = plcexchange::CommTaskRunner;
    // (event kind, slot, text): 0 installed with "#<slot> <name>", 1 removed.
    using ExtensionModuleNotifier = std::function<void(int, int, QString)>;
    using Notifier = ExtensionModuleNotifier;

    explicit ExtensionConfig(QWidget *parent = nullptr);
    ~ExtensionConfig() override;

    void setCommTaskRunner(CommTaskRunner runner);
    void setNotifier(Notifier notifier);

    void loadSlotListFromDB();
    void clearSlotList();
    void attachModuleView(QListWidgetItem *item, int moduleId, QString type, QString name,
                          bool notify);
    bool newModuleInstalment(QString type, QString name, int slot, int &moduleId);
    bool addModule(QListWidgetItem *item, QString type);
    void delModule(QListWidgetItem *item);
    void showSlotModuleWidget(QListWidgetItem *item);
    // Replaces all installed modules by those of the list (record n in slot n + 1).
    void reloadSlotList(QList<extension::md_cfg_t> &moduleList);

    // The folder of the QV35 description files under the data root.
    static QString descriptionFolder();

public slots:
    // Selects the slot in the widget.
    void setCurrentSlot(int slot);
    void onReadFromPLC(bool checked = false);
    void onWriteToPLC(bool checked = false);
    void onSetStartAddress(bool checked = false);
    void readFromPLCSuccess();
    void readFromPLCErrorOccurred();
    void writeToPLCSuccess();
    void writeToPLCErrorOccurred();

private:
    void readDefinitions();
    void showContextMenu(const QPoint &pos);
    QString startAddressText() const;
    // Shows the address and keeps it with the project's modules.
    void keepStartAddress(quint16 address);
    void notify(int kind, int slot, const QString &text);
    bool typeOfCode(quint16 code, QString &type) const;

    QSqlDatabase m_db;
    QTabWidget *m_tabWidget = nullptr;
    QListWidget *m_slotList = nullptr;
    QLabel *m_startAddressLabel = nullptr;
    quint16 m_startAddress = 1;
    QMap<int, QWidget *> m_moduleViews;
    QList<extension::SlotInfo> m_slotInfoList;
    QList<extension::ModuleInfo> m_moduleInfoList;
    extension::commtask::ReadFromPLC m_readFromPLC;
    extension::commtask::WriteToPLC m_writeToPLC;
    CommTaskRunner m_commTaskRunner;
    ExtensionModuleNotifier m_notifier;
};

} // namespace qv
