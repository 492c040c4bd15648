#include "plcstorageoperationdlg.h"

#include "clockdlg.h"
#include "communication.h"
#include "plc.h"
#include "ui_plcstorageoperationdlg.h"
#include "userinteraction.h"

PLCStorageOperationDlg::PLCStorageOperationDlg(QWidget *parent)
    : baseDlg(tr("Cleanup PLC Storage"), parent)
    , ui(new Ui_PLCStorageOperationDlg)
{
    ui->setupUi(this);
    initDialog();
    connectSignals();
}

PLCStorageOperationDlg::~PLCStorageOperationDlg()
{
    delete ui;
}

bool PLCStorageOperationDlg::moduleShown() const
{
    return !isRZ10Series() && !isQVSeries_35_16();
}

void PLCStorageOperationDlg::initDialog()
{
    resize(550, 470);
    fillConnectTarget(ui->m_fromInterfaceLineEdit, ui->m_toInterfaceLineEdit, ui->m_stationLineEdit,
                      ui->m_typeLineEdit);
    if (!moduleShown())
        ui->m_moduleStorageCheck->hide();
}

void PLCStorageOperationDlg::connectSignals()
{
    connect(ui->m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->m_executeButton, &QPushButton::clicked, this, &PLCStorageOperationDlg::executeSlot);
    connect(ui->m_PLCStorageCheck, &QCheckBox::toggled, this,
            &PLCStorageOperationDlg::storageSelectAllSlot);
}

void PLCStorageOperationDlg::storageSelectAllSlot(bool checked)
{
    QList<QCheckBox *> boxes{ui->m_programStorageCheck, ui->m_wordStorageCheck,
                             ui->m_byteStorageCheck,    ui->m_ethernetStorageCheck,
                             ui->m_serialStorageCheck,  ui->m_rs2StorageCheck};
    if (moduleShown())
        boxes << ui->m_moduleStorageCheck;
    for (QCheckBox *b : boxes) {
        b->setChecked(checked);
        b->setEnabled(!checked);
    }
}

QString PLCStorageOperationDlg::storageRequest() const
{
    const QList<QCheckBox *> all{ui->m_PLCStorageCheck,    ui->m_programStorageCheck,
                                 ui->m_wordStorageCheck,   ui->m_byteStorageCheck,
                                 ui->m_moduleStorageCheck, ui->m_ethernetStorageCheck,
                                 ui->m_serialStorageCheck, ui->m_rs2StorageCheck};
    bool any = false;
    for (const QCheckBox *b : all)
        any = any || b->isChecked();
    if (!any)
        return QString();
    QString request = QStringLiteral("STORAGE:");
    if (ui->m_PLCStorageCheck->isChecked())
        return request + QStringLiteral("PLCALL");
    const bool rz10 = isRZ10Series();
    if (ui->m_programStorageCheck->isChecked())
        request += QStringLiteral("PROGRAM");
    if (ui->m_wordStorageCheck->isChecked())
        request += QStringLiteral("WORD");
    if (ui->m_byteStorageCheck->isChecked())
        request += QStringLiteral("BYTE");
    if (ui->m_moduleStorageCheck->isChecked() && !rz10 && !isQVSeries_35_16())
        request += QStringLiteral("MODULE");
    if (ui->m_ethernetStorageCheck->isChecked() && !rz10)
        request += QStringLiteral("NET");
    if (ui->m_serialStorageCheck->isChecked() && !rz10)
        request += QStringLiteral("COM");
    if (ui->m_rs2StorageCheck->isChecked() && !rz10)
        request += QStringLiteral("RS2");
    return request;
}

void PLCStorageOperationDlg::executeSlot()
{
    const QString request = storageRequest();
    if (request.isEmpty()) {
        tv::ui::question(this, tr("Tip"), tr("Unscavenging options!"), tv::UserInteraction::Yes);
        return;
    }
    ui->m_executeButton->setEnabled(false);
    communication *link = communication::instance();
    specificPLC *plc = specificPLC::instance();
    if (!link || !plc || !link->testConnection()) {
        ui->m_executeButton->setEnabled(true);
        return;
    }
    if (plc->isPLCRun()) {
        tv::ui::question(this, tr("Tip"), tr("Running, please stop running"),
                         tv::UserInteraction::Yes);
        ui->m_executeButton->setEnabled(true);
        return;
    }
    plc->setClockRequest(request);
    connect(link, &communication::communicationDown, this, &PLCStorageOperationDlg::executeDown,
            Qt::UniqueConnection);
    link->setPLCClock();
}

void PLCStorageOperationDlg::executeDown(bool ok)
{
    if (communication *link = communication::instance())
        disconnect(link, &communication::communicationDown, this,
                   &PLCStorageOperationDlg::executeDown);
    tv::ui::information(this, tr("Cleanup PLC Storage"),
                        ok ? tr("Clean PLC Storage Down !") : tr("Clean PLC Storage Faileds !"),
                        tv::UserInteraction::Yes);
    ui->m_executeButton->setEnabled(true);
}
