/*
 * Edits the table of modules attached to the controller. m_rows is the working copy, and the table
 * widget only displays it: the handlers change m_rows and then call showTable. exec fills the copy
 * from the records of specificPLC, and only okSlot writes it back, so closing the dialog leaves
 * those records as they were. The copy can also be filled from a CSV file or from the controller.
 * Controller reads are asynchronous: a button sends the request, and a handler connected to the
 * PLC signals takes the reply later.
 */
#include "moduleconfigdlg.h"

#include "csvreader.h"

#include "communication.h"
#include "moduleconfigchilddlg.h"
#include "moduletablerules.h"
#include "plc.h"
#include "project.h"
#include "userinteraction.h"
#include "vl408/vl408variable.h"

#include <spdlog/spdlog.h>

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Also the number of entries of m_rows that the loops here walk, so the table and the working copy
// must have the same number of slots.
constexpr int kRows = paramsections::kModuleSlots;
constexpr int kColumns = 7;

} // namespace

moduleConfigDlg::moduleConfigDlg(QWidget *parent)
    : baseDlg(tr("Module Config"), parent)
{
    // initTable needs the table, and the child dialog comes last, so retranslateUi has to find
    // m_child null on this first run.
    setupUi();
    retranslateUi();
    initTable();
    initConnections();
    m_child = new moduleConfigChildDlg(this);
}

void moduleConfigDlg::initTable()
{
    // Every cell gets its item now, because fillIoColumns writes through item() without testing
    // for null. Column 0 holds the slot number and is not touched again by showTable.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            m_table->setItem(r, c,
                             new QTableWidgetItem(c == 0 ? QString::number(r + 1) : QString()));
    clearAllRows();
}

void moduleConfigDlg::initConnections()
{
    connect(m_up, &QPushButton::clicked, this, &moduleConfigDlg::upSlot);
    connect(m_down, &QPushButton::clicked, this, &moduleConfigDlg::downSlot);
    connect(m_delete, &QPushButton::clicked, this, &moduleConfigDlg::delSlot);
    connect(m_deleteAll, &QPushButton::clicked, this, &moduleConfigDlg::delAllSlot);
    connect(m_import, &QPushButton::clicked, this, &moduleConfigDlg::importSlot);
    connect(m_export, &QPushButton::clicked, this, &moduleConfigDlg::exportSlot);
    connect(m_onlineRead, &QPushButton::clicked, this, &moduleConfigDlg::onlineReadSlot);
    connect(m_offlineRead, &QPushButton::clicked, this, &moduleConfigDlg::offlineReadSlot);
    connect(m_ok, &QPushButton::clicked, this, &moduleConfigDlg::okSlot);
    connect(m_close, &QPushButton::clicked, this, &moduleConfigDlg::onClose);
    connect(m_table, &QTableWidget::cellClicked, this, &moduleConfigDlg::onCellClicked);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &moduleConfigDlg::onCellDoubleClicked);
    // Fires for changes made by code as well, so the selection made in onCellClicked also reaches
    // the slot.
    connect(m_typeCombo, &QComboBox::currentTextChanged, this,
            &moduleConfigDlg::onComboxIndexChanged);
    // For the dialog's whole life: the replies of the two reads arrive whenever they come.
    if (specificPLC *plc = specificPLC::instance()) {
        connect(plc, &PLC::signalReadData, this, &moduleConfigDlg::onReadModuleOnlineConfig);
        connect(plc, &PLC::moduleOfflineData, this, &moduleConfigDlg::onReadModuleOfflineConfig);
    }
}

void moduleConfigDlg::setupUi()
{
    setFixedSize(705, 280);
    setStyleSheet(QStringLiteral(
        "QTableWidget{ background-color: rgb(220, 220, 220); gridline-color : rgb(127, 127, "
        "127)}QTableWidget{ background-image:url()}QTableWidget::item{background-color: "
        "rgb(255, 255, 255)}QTableWidget::item:selected {color: rgb(0, 0, 0); "
        "background-color: lightblue}QHeaderView::section{background: white;}"));
    auto *box = new QGroupBox(this);
    m_table = new QTableWidget(kRows, kColumns, box);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setFixedHeight(22);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(18);
    // One width per column: the loop below reads kColumns entries. The last column is stretched,
    // so its 60 does not decide the final width.
    const int widths[] = {50, 100, 70, 100, 70, 100, 60};
    for (int c = 0; c < kColumns; ++c)
        m_table->setColumnWidth(c, widths[c]);
    // A child of the table rather than a cell widget: one combo serves all rows, and onCellClicked
    // moves it over the cell that was clicked.
    m_typeCombo = new QComboBox(m_table);
    m_typeCombo->setStyleSheet(QStringLiteral("QComboBox{border:1px solid grey;}"));
    m_typeCombo->setFixedSize(100, 18);
    m_typeCombo->addItems(moduletable::pickableTypes());
    m_typeCombo->hide();

    m_up = new QPushButton(this);
    m_down = new QPushButton(this);
    m_delete = new QPushButton(this);
    m_deleteAll = new QPushButton(this);
    m_import = new QPushButton(this);
    m_export = new QPushButton(this);
    auto *column = new QVBoxLayout;
    column->setSpacing(5);
    for (QPushButton *b : {m_up, m_down, m_delete, m_deleteAll, m_import, m_export}) {
        b->setFixedWidth(75);
        column->addWidget(b);
    }
    column->addStretch();
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(5, 5, 5, 5);
    boxLayout->setSpacing(5);
    boxLayout->addWidget(m_table);
    boxLayout->addSpacing(10);
    boxLayout->addLayout(column);

    m_tip = new QLabel(this);
    m_onlineRead = new QPushButton(this);
    m_offlineRead = new QPushButton(this);
    m_ok = new QPushButton(this);
    m_close = new QPushButton(this);
    auto *buttons = new QHBoxLayout;
    buttons->addSpacing(250);
    for (QPushButton *b : {m_onlineRead, m_offlineRead, m_ok, m_close}) {
        b->setFixedHeight(26);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(5);
    layout->addWidget(box);
    layout->addWidget(m_tip);
    layout->addSpacing(10);
    layout->addLayout(buttons);
}

void moduleConfigDlg::retranslateUi()
{
    setWindowTitle(tr("Module Config"));
    m_table->setHorizontalHeaderLabels({tr("No."), tr("Module Type"), tr("Inpute"),
                                        tr("Start Address"), tr("Output"), tr("Start Address"),
                                        tr("Status")});
    m_up->setText(tr("Up"));
    m_down->setText(tr("Down"));
    m_delete->setText(tr("Delete"));
    m_deleteAll->setText(tr("Delete All"));
    m_import->setText(tr("Import"));
    m_export->setText(tr("Export"));
    m_onlineRead->setText(tr("Online Config Read"));
    m_offlineRead->setText(tr("Offline Config Read"));
    m_ok->setText(tr("OK"));
    m_close->setText(tr("Close"));
    m_tip->setText(tr("Tip: Double click to edit module parameters."));
    // Null during the constructor's call; later calls pass the new language on to the child
    // dialog.
    if (m_child)
        m_child->retranslateUi();
}

// Redraws every row from m_rows. ioAreas is given the row as well as the type, so the start
// addresses are worked out anew after a row moves.
void moduleConfigDlg::showTable()
{
    for (int r = 0; r < kRows; ++r)
        fillIoColumns(m_rows[size_t(r)].type, r);
}

void moduleConfigDlg::fillIoColumns(const QString &type, int row)
{
    if (row < 0 || row >= kRows)
        return;
    const moduletable::IoAreas a = moduletable::ioAreas(type, row);
    // Entry 0 belongs to column 1, hence the c - 1 below. A count of 0 leaves both the count and
    // its address blank; 4 inputs from 100 would show as "4" and "D100". The status column is
    // always emptied.
    const QString texts[] = {type,
                             a.inputs ? QString::number(a.inputs) : QString(),
                             a.inputs ? QStringLiteral("D%1").arg(a.inputStart) : QString(),
                             a.outputs ? QString::number(a.outputs) : QString(),
                             a.outputs ? QStringLiteral("D%1").arg(a.outputStart) : QString(),
                             QString()};
    for (int c = 1; c < kColumns; ++c)
        m_table->item(row, c)->setText(texts[c - 1]);
}

void moduleConfigDlg::clearAllRows()
{
    moduletable::clearAll(m_rows);
    showTable();
}

bool moduleConfigDlg::saveSycFile(const QString &dir)
{
    specificPLC *plc = specificPLC::instance();
    const project *p = project::instance();
    QString error;
    // Without a PLC there is nothing to save, which counts as success. A failed save is logged
    // here and reported to the caller only as false.
    if (!plc || plc->saveModuleSection(dir, p ? p->password() : QString(), &error))
        return true;
    SPDLOG_ERROR("{}", error.toStdString());
    return false;
}

bool moduleConfigDlg::loadSycFile()
{
    specificPLC *plc = specificPLC::instance();
    const project *p = project::instance();
    // A project not saved yet has no folder of its own.
    const bool loaded =
        plc && p && !p->workDir().isEmpty() &&
        plc->loadModuleSection(p->workDir(), p->password()) == paramsections::ReadResult::Ok;
    // Runs after a failed load too, so the table shows whatever records the PLC object holds.
    loadRecords();
    return loaded;
}

// Adds to the caller's list and leaves the entries already in it alone.
void moduleConfigDlg::appendModuleRecords(QList<paramsections::ModuleRecord> &records) const
{
    if (const specificPLC *plc = specificPLC::instance())
        for (const paramsections::ModuleRecord &r : plc->moduleRecords())
            records << r;
}

// Replaces the working copy, so edits not confirmed with OK are lost here. Without a PLC the table
// is built from an empty set of records.
void moduleConfigDlg::loadRecords()
{
    m_showReadTable = false;
    m_typeCombo->hide();
    const specificPLC *plc = specificPLC::instance();
    m_rows = moduletable::tableOf(plc ? plc->moduleRecords() : paramsections::ModuleRecords());
    showTable();
}

int moduleConfigDlg::exec()
{
    // The flag is set when an offline reply arrives while the dialog is closed. Loading the
    // records then would overwrite the table just read.
    if (!m_showReadTable)
        loadRecords();
    // Good for one opening only: the next one starts from the PLC's records again.
    m_showReadTable = false;
    return baseDlg::exec();
}

void moduleConfigDlg::onCellClicked(int row, int column)
{
    if (column != 1) {
        m_typeCombo->hide();
        return;
    }
    m_typeCombo->setFixedWidth(m_table->columnWidth(1));
    // The combo is placed in the table's own coordinates, but the row position counts from the
    // viewport below the header, so the header's height is added. The vertical header is hidden
    // and needs no such shift.
    m_typeCombo->move(m_table->columnViewportPosition(1),
                      m_table->rowViewportPosition(row) + m_table->horizontalHeader()->height());
    const QString text = m_table->item(row, 1)->text();
    // An empty cell preselects the first entry. A type the combo does not offer gives -1, and the
    // combo then keeps its former entry.
    const int index = text.isEmpty() ? 0 : m_typeCombo->findText(text);
    if (index >= 0)
        m_typeCombo->setCurrentIndex(index);
    m_typeCombo->show();
}

void moduleConfigDlg::onComboxIndexChanged(const QString &text)
{
    const int row = m_table->currentRow();
    // The combo belongs to the type column of the current row; with no current cell, or one in
    // another column, a change of text must not alter a module.
    if (row < 0 || m_table->currentColumn() != 1)
        return;
    moduletable::setType(m_rows, row, text);
    showTable();
}

void moduleConfigDlg::upSlot()
{
    // Hidden even if nothing moves, since the combo would otherwise stay over a cell whose module
    // may have changed.
    m_typeCombo->hide();
    const int row = m_table->currentRow();
    // Covers both the top row and -1, the value for no current row.
    if (row <= 0)
        return;
    moduletable::moveUp(m_rows, row);
    showTable();
    // The selection follows the module, so repeated clicks carry the same one further up.
    m_table->setCurrentCell(row - 1, m_table->currentColumn());
}

void moduleConfigDlg::downSlot()
{
    m_typeCombo->hide();
    const int row = m_table->currentRow();
    if (row < 0 || row >= kRows - 1)
        return;
    moduletable::moveDown(m_rows, row);
    showTable();
    m_table->setCurrentCell(row + 1, m_table->currentColumn());
}

void moduleConfigDlg::delSlot()
{
    m_typeCombo->hide();
    moduletable::clearRow(m_rows, m_table->currentRow());
    showTable();
}

void moduleConfigDlg::delAllSlot()
{
    m_typeCombo->hide();
    clearAllRows();
}

void moduleConfigDlg::importSlot()
{
    const QString path =
        tv::ui::getOpenFileName(this, tr("Open File"), QString(), tr("Excel(*.csv)"));
    if (path.isEmpty())
        return;
    // The byte and line limits are handed to the reader, so an oversized file is refused there
    // before any records are made from it.
    const tv::csv::ReadResult read =
        tv::csv::readCsvFile(path, moduleio::kMaxCsvBytes, moduleio::kMaxCsvLines);
    if (!read.ok()) {
        tv::ui::warning(this, tr("Warning"), tv::csv::refusalText(path, read.error));
        return;
    }
    QString error;
    // An empty result means refusal, with the reason in error. Imported rows stay in the working
    // copy until OK.
    if (moduleio::importRecords(read, m_rows, &error).isEmpty()) {
        tv::ui::warning(this, tr("Warning"),
                        tr("The file %1 was not imported. %2").arg(path, error));
        return;
    }
    showTable();
}

void moduleConfigDlg::exportSlot()
{
    const QString path = tv::ui::getSaveFileNameWithSuffix(
        this, tr("Excel file"), QStringLiteral("./Module config.csv"), tr("Files (*.csv)"),
        {QStringLiteral(".csv")});
    if (path.isEmpty())
        return;
    const project *p = project::instance();
    // Exports the working copy, including edits not yet confirmed.
    const QByteArray data =
        moduleio::exportCsv(m_rows, p ? p->plcType() : QString(), p ? p->name() : QString(),
                            QDateTime::currentDateTime());
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        tv::ui::warning(this, tr("Warning"), tr("The file %1 could not be written.").arg(path));
}

void moduleConfigDlg::onCellDoubleClicked(int row, int column)
{
    Q_UNUSED(column)
    if (row < 0 || row >= kRows)
        return;
    // The types moduleConfigChildDlg::loadSettings knows how to show. A double click on another
    // type, or on an empty row, does nothing.
    static const QStringList withChannels{"4AI2AO", "8AI", "4AI", "8TC", "4RTD", "4TC"};
    const QString type = m_rows[size_t(row)].type;
    if (!withChannels.contains(type))
        return;
    m_child->loadSettings(type, m_rows[size_t(row)].words);
    // The words are not shown in the table, so no redraw is needed. Cancelling keeps the old ones.
    if (tv::ui::execDialog(m_child) == QDialog::Accepted)
        m_rows[size_t(row)].words = m_child->resultWords();
}

void moduleConfigDlg::onlineReadSlot()
{
    m_typeCombo->hide();
    communication *link = communication::instance();
    specificPLC *plc = specificPLC::instance();
    // A failed test has been reported by the link.
    if (!link || !plc || !link->testConnection())
        return;
    const QStringList names =
        moduleio::onlineRegisterNames(plc->isRZ50Series(), plc->connectedVersion());
    QList<VARIABLE2> list;
    for (const QString &name : names) {
        VARIABLE2 v;
        v.operand = name;
        v.dataType = QStringLiteral("WORD");
        list << v;
    }
    // The list of registers is handed over before the exchange is started. This slot does not wait
    // for the values: they come to onReadModuleOnlineConfig.
    plc->initSignalRead(list);
    link->signalReadWrite();
}

// Only sends the request; the answer comes through moduleOfflineData, possibly after the dialog
// was closed.
void moduleConfigDlg::offlineReadSlot()
{
    if (communication *link = communication::instance())
        link->singleSendReceive(QStringLiteral("MODULE"));
}

void moduleConfigDlg::onReadModuleOnlineConfig(const QStringList &list)
{
    // The reply is applied to a copy, so a malformed one cannot leave m_rows half changed.
    moduleio::ModuleTable read = m_rows;
    switch (moduleio::applyOnlineReply(list, moduletable::nameOfCode, read)) {
    // Not an answer to this dialog's read, so it is dropped without a message.
    case moduleio::ReplyUse::Foreign: return;
    case moduleio::ReplyUse::Malformed:
        tv::ui::warning(this, tr("Warning"),
                        tr("The controller's module configuration could not be read: its "
                           "reply holds values that are no numbers. The table is unchanged."));
        return;
    case moduleio::ReplyUse::Taken: break;
    }
    m_rows = read;
    showTable();
}

void moduleConfigDlg::onReadModuleOfflineConfig(const QStringList &list)
{
    bool wellFormed = false;
    const QList<paramsections::ModuleRecord> records =
        moduleio::parseOfflineReply(list, &wellFormed);
    // Checked before the records are applied, because applyOfflineRecords writes straight into
    // m_rows.
    if (!wellFormed) {
        tv::ui::warning(this, tr("Warning"),
                        tr("The controller's module data could not be read: its reply is "
                           "damaged. The table is unchanged."));
        return;
    }
    moduleio::applyOfflineRecords(records, moduletable::nameOfCode, m_rows);
    showTable();
    // A reply after the dialog was closed opens it again on the read table.
    if (!isVisible()) {
        // Must be set before the dialog opens, or exec would reload the PLC's records over the
        // rows just read.
        m_showReadTable = true;
        tv::ui::execDialog(this);
    }
}

void moduleConfigDlg::okSlot()
{
    m_typeCombo->hide();
    // The records are stored before confirmed() is emitted, so a directly connected receiver
    // already finds the new ones.
    if (specificPLC *plc = specificPLC::instance())
        plc->setModuleRecords(moduletable::recordsOf(m_rows));
    emit confirmed();
    accept();
}

// m_rows keeps the dropped edits for now; the next ordinary exec replaces them.
void moduleConfigDlg::onClose()
{
    m_typeCombo->hide();
    reject();
}
