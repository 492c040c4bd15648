/*
 * Runs a device search in a worker thread and lists what it finds, so that the user can pick an IP
 * address. exec starts the thread before entering the dialog's event loop; the thread reports
 * through one string signal that carries either an address being tried or the words "CONNECTED" or
 * "OVER". The devices themselves are not in the signal: takeNewDevices fetches them from the
 * thread's list and appends the rows the table lacks. The ways out of the dialog pass through
 * stopSearch, which may therefore run several times for one closing.
 */
#include "searchdevicedlg.h"

#include "globalstate.h"
#include "userinteraction.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

searchDeviceDlg::searchDeviceDlg(QWidget *parent)
    : baseDlg(tr("Searched Device"), parent)
{
    auto *panel = new QWidget(this);
    panel->setStyleSheet(QStringLiteral("background-color: rgb(230, 245, 255)"));
    auto *panelLayout = new QVBoxLayout(panel);
    m_statusLabel = new QLabel(tr("Searching..."), panel);
    m_statusLabel->setFixedSize(400, 100);
    m_statusLabel->setAlignment(Qt::AlignCenter);
    m_statusLabel->setStyleSheet(QStringLiteral("color:blue; font-size: %1px;").arg(25));
    panelLayout->addWidget(m_statusLabel);

    m_thread = new searchingThread(this);
    // Queued delivery runs the slot in the dialog's own thread, where widgets may be touched. A
    // report can therefore arrive after the search has moved on.
    connect(m_thread, &searchingThread::sigUpdateSearchingIP, this,
            &searchDeviceDlg::onUpdateSearchingIP, Qt::QueuedConnection);

    m_table = new QTableWidget(0, 3, this);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFixedSize(420, 160);
    m_table->setColumnWidth(0, 100);
    m_table->setColumnWidth(1, 160);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setFixedHeight(28);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setContentsMargins(2, 0, 0, 0);
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setDefaultSectionSize(18);
    m_table->setHorizontalHeaderLabels({tr("Deive Type"), tr("MAC Address"), tr("IP Address")});

    auto *box = new QDialogButtonBox(Qt::Horizontal, this);
    m_suspendButton = new QPushButton(tr("Suspend"), box);
    auto *confirm = new QPushButton(tr("Confirm"), box);
    auto *cancel = new QPushButton(tr("Cancel"), box);
    // The shared role only places the buttons; the box's accepted signal is not connected, and
    // what a button does comes from its clicked connection below.
    for (QPushButton *b : {m_suspendButton, confirm, cancel}) {
        b->setFixedSize(80, 26);
        box->addButton(b, QDialogButtonBox::AcceptRole);
    }
    connect(m_suspendButton, &QPushButton::clicked, this, &searchDeviceDlg::stopClicked_slot);
    connect(confirm, &QPushButton::clicked, this, &searchDeviceDlg::confirmClicked_slot);
    connect(cancel, &QPushButton::clicked, this, &searchDeviceDlg::cancelClicked_slot);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addSpacing(10);
    layout->addWidget(m_table);
    layout->addSpacing(10);
    layout->addWidget(box);
}

searchDeviceDlg::~searchDeviceDlg()
{
    // The thread and the table are children of the dialog and still exist here; they go later, in
    // the base class destructor.
    stopSearch();
}

void searchDeviceDlg::setSearchRange(const QString &start, const QString &end, int timeoutMs)
{
    m_thread->setSearchRange(start, end, timeoutMs);
}

void searchDeviceDlg::showDevices(const QList<DeviceSearchEntry> &devices)
{
    m_table->setRowCount(devices.size());
    for (int i = 0; i < devices.size(); ++i) {
        m_table->setItem(i, 0, new QTableWidgetItem(devices.at(i).type));
        m_table->setItem(i, 1, new QTableWidgetItem(devices.at(i).mac));
        m_table->setItem(i, 2, new QTableWidgetItem(devices.at(i).ip));
    }
    m_table->setCurrentCell(0, 2);
}

void searchDeviceDlg::startSearch()
{
    // The table has to be empty before a new run, because takeNewDevices takes the row count as
    // the index of the next device to add.
    m_table->clearContents();
    m_table->setRowCount(0);
    m_running = true;
    m_suspendButton->setText(tr("Suspend"));
    m_thread->startSearch();
}

int searchDeviceDlg::exec()
{
    // The event loop in baseDlg::exec blocks until the dialog ends, so the search has to be
    // started first.
    startSearch();
    return baseDlg::exec();
}

void searchDeviceDlg::takeNewDevices()
{
    // The thread's list (a locked copy) may have grown by more than one entry since the
    // last report; the rows follow it in order.
    const QList<DeviceSearchEntry> devices = m_thread->devices();
    // With 2 rows shown and 4 devices known, entries 2 and 3 are added. With nothing new the loop
    // does not run, so repeated calls add no duplicates.
    for (int row = m_table->rowCount(); row < devices.size(); ++row) {
        const DeviceSearchEntry &entry = devices.at(row);
        m_table->insertRow(row);
        m_table->setItem(row, 0, new QTableWidgetItem(entry.type));
        m_table->setItem(row, 1, new QTableWidgetItem(entry.mac));
        m_table->setItem(row, 2, new QTableWidgetItem(entry.ip));
        setCommStatusText(entry.ip);
        // The newest device becomes the current row, which is the one confirmClicked_slot reads.
        m_table->setCurrentCell(row, 2);
    }
}

void searchDeviceDlg::onUpdateSearchingIP(QString strIP)
{
    // The end of the search brings a message only when nothing was found; otherwise the list and
    // the last status text stay as they are.
    if (strIP == QLatin1String("OVER")) {
        if (m_thread->devices().isEmpty())
            tv::ui::warning(this, tr("Warning"), tr("Do not find a connectable PLC !"),
                            tv::ui::UI::Yes);
        return;
    }
    if (strIP == QLatin1String("CONNECTED")) {
        takeNewDevices();
        return;
    }
    m_statusLabel->setText(tr("searching") + QLatin1Char(' ') + strIP + QStringLiteral(" ..."));
}

void searchDeviceDlg::stopClicked_slot()
{
    if (!m_thread->isRunning())
        return;
    // m_running is true while the search is not paused. The button names what the next click will
    // do, so its text changes together with the flag.
    if (m_running) {
        m_suspendButton->setText(tr("Continue"));
        m_running = false;
        m_thread->setSuspended(true);
    } else {
        m_suspendButton->setText(tr("Suspend"));
        m_running = true;
        m_thread->setSuspended(false);
    }
}

void searchDeviceDlg::stopSearch()
{
    // The pause is lifted before the wait, so that the thread is not still marked as suspended
    // when stopAndWait begins.
    m_thread->setSuspended(false);
    m_running = true;
    m_thread->stopAndWait();
    // A controller found just before the stop is listed even though its report is
    // still queued.
    if (m_table)
        takeNewDevices();
}

void searchDeviceDlg::confirmClicked_slot()
{
    // Stopping comes first because it may still add a row, which decides whether there is anything
    // to confirm.
    stopSearch();
    if (m_table->rowCount() == 0) {
        close();
        return;
    }
    // currentRow is -1 when no cell is current; the first row is then taken.
    const int row = qMax(0, m_table->currentRow());
    // The address is kept before accept ends the dialog, so it is ready when exec returns.
    if (const QTableWidgetItem *item = m_table->item(row, 2))
        m_selectedIp = item->text();
    accept();
}

void searchDeviceDlg::cancelClicked_slot()
{
    stopSearch();
    close();
}

void searchDeviceDlg::closeEvent(QCloseEvent *event)
{
    stopSearch();
    baseDlg::closeEvent(event);
}

void searchDeviceDlg::done(int result)
{
    // Every way out (Escape too) ends the scan before the dialog goes.
    stopSearch();
    baseDlg::done(result);
}
