// The resource usage table of one extension program block: remarks and device ranges
// the user notes for it, kept in "resource.ini" in the project's working folder.
#pragma once

#include "basedlg.h"

class QMenu;
class QPushButton;
class QTableWidget;

class ResourceUsageDlg : public baseDlg
{
    Q_OBJECT
public:
    ResourceUsageDlg(int blockNumber, QWidget *parent);
    ~ResourceUsageDlg() override;

    QTableWidget *table() const { return m_table; }
    QPushButton *confirmButton() const { return m_confirm; }
    QMenu *contextMenu() const { return m_menu; }
    static QString filePath();

public slots:
    void onConfirmBtnSlot();
    void showContextMenu(const QPoint &pos);
    void addRow();
    void deleteRow();

private:
    bool loadTable();

    QTableWidget *m_table = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
    QMenu *m_menu = nullptr;
    int m_blockNumber = 0;
};
