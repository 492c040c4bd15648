/*
 * Lets the user tick the PLC storage areas to clear and runs a PlcStorageJob for them. The ticks
 * are gathered by storageParameters(), which feeds both the job and storageRequest().
 * executeSlot() hands them to the job, which must pass prepare() before start(), and the job's
 * finished signal ends in executeDown(). The PLC series decides which boxes take part:
 * moduleShown() and portsCleared() are asked at set-up and again by the select-all slot, so both
 * agree.
 */
#include "plcstorageoperationdlg.h"

#include "clockdlg.h"
#include "plc.h"
#include "ui_plcstorageoperationdlg.h"
#include "userinteraction.h"

PLCStorageOperationDlg::PLCStorageOperationDlg(QWidget *parent)
    : baseDlg(tr("Cleanup PLC Storage"), parent)
    , ui(new Ui_PLCStorageOperationDlg)
{
    ui->setupUi(this);
    m_job = new PlcStorageJob(this);
    connect(m_job, &PlcJob::finished, this,
            [this](const PlcJobResult &result) { executeDown(result.isOk()); });
    initDialog();
    connectSignals();
}

PLCStorageOperationDlg::~PLCStorageOperationDlg()
{
    // The Ui object is a plain struct without a QObject parent, so it is freed by hand; the
    // widgets it points to belong to the dialog.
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
    // The RZ10 series keeps no port configurations to clear: their boxes stay unticked.
    if (!portsCleared())
        for (QCheckBox *b : portBoxes())
            b->setEnabled(false);
}

bool PLCStorageOperationDlg::portsCleared() const
{
    return !isRZ10Series();
}

QList<QCheckBox *> PLCStorageOperationDlg::portBoxes() const
{
    return {ui->m_ethernetStorageCheck, ui->m_serialStorageCheck, ui->m_rs2StorageCheck};
}

void PLCStorageOperationDlg::connectSignals()
{
    connect(ui->m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->m_executeButton, &QPushButton::clicked, this, &PLCStorageOperationDlg::executeSlot);
    connect(ui->m_PLCStorageCheck, &QCheckBox::toggled, this,
            &PLCStorageOperationDlg::storageSelectAllSlot);
}

// Ticking the main box ticks and locks the single boxes; unticking it clears and frees them. Port
// boxes the series does not use must stay out of the list, because setEnabled(true) on an untick
// would free what initDialog() disabled. On an RZ10 only the program, word and byte boxes follow.
void PLCStorageOperationDlg::storageSelectAllSlot(bool checked)
{
    QList<QCheckBox *> boxes{ui->m_programStorageCheck, ui->m_wordStorageCheck,
                             ui->m_byteStorageCheck};
    if (portsCleared())
        boxes << portBoxes();
    if (moduleShown())
        boxes << ui->m_moduleStorageCheck;
    for (QCheckBox *b : boxes) {
        b->setChecked(checked);
        b->setEnabled(!checked);
    }
}

PlcStorageParameters PLCStorageOperationDlg::storageParameters() const
{
    PlcStorageParameters p;
    p.all = ui->m_PLCStorageCheck->isChecked();
    p.program = ui->m_programStorageCheck->isChecked();
    p.words = ui->m_wordStorageCheck->isChecked();
    p.bits = ui->m_byteStorageCheck->isChecked();
    p.modules = ui->m_moduleStorageCheck->isChecked();
    p.ethernet = ui->m_ethernetStorageCheck->isChecked();
    p.serial = ui->m_serialStorageCheck->isChecked();
    p.rs2 = ui->m_rs2StorageCheck->isChecked();
    return p;
}

QString PLCStorageOperationDlg::storageRequest() const
{
    return PlcStorageJob::storageRequest(storageParameters());
}

void PLCStorageOperationDlg::executeSlot()
{
    m_job->setParameters(storageParameters());
    // Locked until this run is refused below or executeDown() reports, so a second click cannot
    // start another run meanwhile.
    ui->m_executeButton->setEnabled(false);
    const PlcJobResult prepared = m_job->prepare();
    if (!prepared.isOk()) {
        // A refusal without a message returns silently; with one, the answer to the box is not
        // used and the run is dropped either way.
        if (!prepared.message().isEmpty())
            tv::ui::question(this, prepared.title(), prepared.message(), tv::UserInteraction::Yes);
        ui->m_executeButton->setEnabled(true);
        return;
    }
    m_job->start();
}

void PLCStorageOperationDlg::executeDown(bool ok)
{
    tv::ui::information(this, tr("Cleanup PLC Storage"),
                        ok ? tr("Clean PLC Storage Down !") : tr("Clean PLC Storage Faileds !"),
                        tv::UserInteraction::Yes);
    ui->m_executeButton->setEnabled(true);
}
