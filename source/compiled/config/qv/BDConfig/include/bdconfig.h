#pragma once

#include "bdcommtask.h"
#include "bdpages.h"
#include "modboard_global.h"

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QWidget>

#include <functional>

class QListWidget;
class QListWidgetItem;
class QTabWidget;

namespace qv {

// The board configuration window of a QV35 project: the controller's board slot, the
// setting page of the board installed in it, and the transfer of board and settings to
// and from the controller. Its state lives in the project's board database; it reaches
// the controller only through the runner the program hands it.
class MODBOARD_EXPORT BDConfig : public QWidget
{
    Q_OBJECT
public:
    using CommTaskRunner = plcexchange::CommTaskRunner;

    explicit BDConfig(QWidget *parent = nullptr);
    ~BDConfig() override;

    void setCommTaskRunner(CommTaskRunner runner);

    void showSlotModuleWidget(QListWidgetItem *item);
    void attachModuleView(QListWidgetItem *item, int moduleId, QString moduleType,
                          QString moduleName);
    bool newModuleInstalment(QString moduleType, QString moduleName, int slot, int &moduleId);
    bool addModule(QListWidgetItem *item, QString moduleType);
    void delModule(QListWidgetItem *item);
    void clearSlotList();
    void loadSlotListFromDB();
    // Makes the first record the project's board. Throws std::runtime_error, leaving
    // board and settings as they were, when the record cannot become a board.
    void reloadSlotList(QList<BD::md_cfg_t> &records);

    // The folder of the QV35 board description files under the data root.
    static QString descriptionFolder();

public slots:
    void onReadFromPLC(bool checked = false);
    void onWriteToPLC(bool checked = false);
    void readFromPLCSuccess();
    void readFromPLCErrorOccurred();
    void writeToPLCSuccess();
    void writeToPLCErrorOccurred();

private:
    void readDefinitions();
    void showContextMenu(const QPoint &pos);
    void dropPage(QListWidgetItem *item);

    QSqlDatabase m_db;
    QTabWidget *m_tabWidget = nullptr;
    QListWidget *m_slotListWidget = nullptr;
    QMap<int, QWidget *> m_moduleViews;
    QList<BD::SlotInfo> m_slotInfoList;
    QList<BD::ModuleInfo> m_moduleInfoList;
    BD::commtask::ReadFromPLC m_readFromPLC;
    BD::commtask::WriteToPLC m_writeToPLC;
    CommTaskRunner m_commTaskRunner;
};

} // namespace qv
