#pragma once

#include "basedlg.h"
#include "moduleconfigio.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class moduleConfigChildDlg;

// The expansion modules a project keeps: up to seven slots in order, each with a module
// type and its settings words. The table is a working copy of the project's records:
// "OK" confirms it into them, "Close" drops it. One lives while a project is shown.
class moduleConfigDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit moduleConfigDlg(QWidget *parent);

    // The table from the project's records, then the dialog, modal.
    int exec() override;
    // The table from the project's records (what exec shows first).
    void loadRecords();
    void retranslateUi();
    // The project's records into dir's "ModuleConfig.syc"; false when it could not be
    // written (the previous file then stays).
    bool saveSycFile(const QString &dir);
    // The project's "ModuleConfig.syc" into the records and the table; false when the file
    // is missing or refused (a refused file is kept until the records are set again).
    bool loadSycFile();
    // The project's seven records, slot 1 first, as they are (empty slots included).
    void appendModuleRecords(QList<paramsections::ModuleRecord> &records) const;

    QTableWidget *table() const { return m_table; }
    QComboBox *typeCombo() const { return m_typeCombo; }
    moduleConfigChildDlg *channelDialog() const { return m_child; }

signals:
    // "OK" committed the table into the project's records.
    void confirmed();

public slots:
    void upSlot();
    void downSlot();
    void delSlot();
    void delAllSlot();
    void importSlot();
    void exportSlot();
    void onlineReadSlot();
    void offlineReadSlot();
    void okSlot();
    void onClose();
    void onCellClicked(int row, int column);
    void onCellDoubleClicked(int row, int column);
    void onComboxIndexChanged(const QString &text);
    void onReadModuleOnlineConfig(const QStringList &list);
    void onReadModuleOfflineConfig(const QStringList &list);

private:
    void setupUi();
    void initTable();
    void initConnections();
    void showTable();
    // The type and register-area cells of a row for a module type.
    void fillIoColumns(const QString &type, int row);
    void clearAllRows();

    QTableWidget *m_table = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_deleteAll = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_onlineRead = nullptr;
    QPushButton *m_offlineRead = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_close = nullptr;
    QLabel *m_tip = nullptr;
    QComboBox *m_typeCombo = nullptr;
    moduleConfigChildDlg *m_child = nullptr;
    moduleio::ModuleTable m_rows;
    // The next run shows the table as a controller read left it, not the records.
    bool m_showReadTable = false;
};
