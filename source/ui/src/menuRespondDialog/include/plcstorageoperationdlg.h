#pragma once

#include "basedlg.h"
#include "plcclockjob.h"

class QCheckBox;
class Ui_PLCStorageOperationDlg;

// "Cleanup PLC Storage": clears the ticked storage areas of the connected controller
// with one "STORAGE:" request; refused while the controller runs.
class PLCStorageOperationDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit PLCStorageOperationDlg(QWidget *parent = nullptr);
    ~PLCStorageOperationDlg() override;

    // The request of the ticked boxes; empty when none of them clears anything on this
    // model.
    QString storageRequest() const;
    // The areas of the ticked boxes.
    PlcStorageParameters storageParameters() const;
    Ui_PLCStorageOperationDlg *form() const { return ui; }

public slots:
    void storageSelectAllSlot(bool checked);
    void executeSlot();
    void executeDown(bool ok);

private:
    void initDialog();
    void connectSignals();
    bool moduleShown() const;
    bool portsCleared() const;
    QList<QCheckBox *> portBoxes() const;

    Ui_PLCStorageOperationDlg *ui;
    class PlcStorageJob *m_job = nullptr;
};
