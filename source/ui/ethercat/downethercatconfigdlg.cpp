/*
 * Sends a network configuration file to the PLC and shows how the transfer goes. ethDownBtnSlot
 * parses the file, makes sure the PLC is stopped, hands the records to the PLC object and starts
 * the write through the communication link. Progress comes back through the PLC's currentStatus
 * signal to currentStatusSlot, which moves the bar of the child window and closes both windows at
 * the end. The two slots share m_finished, because the end may be reported before the child window
 * is opened, and m_statusText, the log shown in the dialog.
 */
#include "downethercatconfigdlg.h"

#include "communication.h"
#include "enireader.h"
#include "plc.h"
#include "userinteraction.h"
#include "vl408/vl408types.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using UI = tv::UserInteraction;

EtherCatChildDlg::EtherCatChildDlg(const QString &mode, QWidget *parent)
    : baseDlg(mode, parent)
    , m_mode(mode)
{
    // The mode arrives translated; the untranslated text counts too.
    const bool download = mode == tr("DownLoad") || mode == QLatin1String("DownLoad");
    m_messageLabel = new QLabel(
        download ? tr("Downloading configuration data") : tr("Uploading configuration data"), this);
    m_progressBar = new QProgressBar(this);
    // closeChildSlot takes the maximum as "transfer complete", so 100 must not be set before the
    // end has been reported.
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_closeButton = new QPushButton(tr("Close"), this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_messageLabel, 0, 0, 1, 5, Qt::AlignVCenter);
    grid->addWidget(m_progressBar, 1, 0, 1, 6);
    grid->addWidget(m_closeButton, 2, 5, 1, 1);
    grid->setHorizontalSpacing(15);
    grid->setVerticalSpacing(15);
    grid->setContentsMargins(10, 10, 10, 10);
    connect(m_closeButton, &QPushButton::clicked, this, &EtherCatChildDlg::closeChildSlot);
}

QString EtherCatChildDlg::message() const
{
    return m_messageLabel->text();
}

// The fraction is cut off, so 45.9 shows as 45. QProgressBar ignores a value outside its range,
// which leaves the bar where it was.
void EtherCatChildDlg::setProgress(float value)
{
    m_progressBar->setValue(int(value));
}

// A full bar closes without a question. Otherwise the user has to confirm; closing ends the wait
// in ethDownBtnSlot, which then calls stopThread.
void EtherCatChildDlg::closeChildSlot()
{
    if (m_progressBar->value() == m_progressBar->maximum()) {
        close();
        return;
    }
    if (tv::ui::question(this, tr("Tip"),
                         tr("The data is not completed yet. Does it close the write process?"),
                         UI::Yes | UI::No, UI::Yes) == UI::Yes)
        close();
}

downEtherCatConfigDlg::downEtherCatConfigDlg(const QString &path, QWidget *parent)
    : baseDlg(tr("EtherCat Config DownLoad"), parent)
{
    setFixedSize(490, 240);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Downloaded ESI configuration file"), this), 0, 0, 1, 5);
    grid->addWidget(new QWidget(this), 1, 0, 1, 5);
    grid->addWidget(new QLabel(tr("ESI configuration"), this), 2, 0, 1, 2);
    m_pathEdit = new QLineEdit(this);
    // The field is read-only for the user: its path comes from the constructor or from the file
    // dialog.
    m_pathEdit->setEnabled(false);
    grid->addWidget(m_pathEdit, 2, 2, 1, 4);
    auto *browse = new QPushButton(QStringLiteral("..."), this);
    grid->addWidget(browse, 2, 6, 1, 1);
    m_statusLabel = new QLabel(this);
    m_statusLabel->setStyleSheet(QStringLiteral("QLabel{background-color:rgb(255,255,255);}"));
    // Stays hidden until currentStatusSlot runs for the first time; showStatus sets the text but
    // does not make the label visible.
    m_statusLabel->hide();
    grid->addWidget(m_statusLabel, 3, 0, 4, 4);
    grid->addWidget(new QWidget(this), 3, 5, 2, 2);
    m_downloadButton = new QPushButton(tr("DownLoad"), this);
    grid->addWidget(m_downloadButton, 6, 5, 1, 2);
    grid->addWidget(new QWidget(this), 7, 5, 1, 2);
    connect(browse, &QPushButton::clicked, this, &downEtherCatConfigDlg::loadBtnSlot);
    connect(m_downloadButton, &QPushButton::clicked, this, &downEtherCatConfigDlg::ethDownBtnSlot);

    m_pathEdit->setText(path);
    m_childDlg = new EtherCatChildDlg(tr("DownLoad"), this);
    // Without a PLC object the connection stays empty, and disconnecting an empty one in the
    // destructor does nothing.
    if (specificPLC *plc = specificPLC::instance())
        m_statusConnection =
            connect(plc, &PLC::currentStatus, this, &downEtherCatConfigDlg::currentStatusSlot);
}

// The signal is cut first because currentStatusSlot uses m_childDlg. Deleting the child here also
// removes it from this dialog's children, so Qt does not delete it a second time.
downEtherCatConfigDlg::~downEtherCatConfigDlg()
{
    disconnect(m_statusConnection);
    delete m_childDlg;
}

void downEtherCatConfigDlg::showStatus()
{
    m_statusLabel->setText(m_statusText);
}

void downEtherCatConfigDlg::loadBtnSlot()
{
    const QString path = tv::ui::getOpenFileName(this, tr("open esi file"), QStringLiteral("./"),
                                                 tr("esi files(*.xml)"));
    // A cancelled file dialog returns an empty path, and the earlier choice is kept.
    if (!path.isEmpty())
        m_pathEdit->setText(path);
}

void downEtherCatConfigDlg::ethDownBtnSlot()
{
    m_statusLabel->clear();
    const QString path = m_pathEdit->text();
    if (path.isEmpty()) {
        tv::ui::warning(this, tr("Warning"),
                        tr("The ESI configuration file to be downloaded is not selected"), UI::Yes);
        return;
    }
    // Plain assignment starts a new log for this attempt; later steps append their line to it.
    m_statusText = tr("Parsing the XML file data");
    showStatus();
    EtherCATInfo_RENI config;
    EniReader reader;
    if (!reader.read(path, config)) {
        tv::ui::warning(this, tr("Warning"), tr("xml file parsing exception"), UI::Yes);
        return;
    }
    if (config.count <= 0) {
        tv::ui::warning(this, tr("Warning"), tr("Slave device information does not exist"),
                        UI::Yes);
        return;
    }
    m_statusText += QLatin1Char('\n') + tr("Start downloading configuration");
    showStatus();
    communication *link = communication::instance();
    specificPLC *plc = specificPLC::instance();
    // The order counts: testConnection is called only when both objects exist.
    if (!link || !plc || !link->testConnection())
        return;
    if (plc->isPLCRun()) {
        // Any answer other than Yes gives up the download and leaves the PLC running.
        if (tv::ui::question(this, tr("Warning"),
                             tr("The current PLC status is RUN. Make sure that when the PLC status "
                                "is STOP, the download configuration can take effect. Do you want "
                                "to switch the PLC status to STOP?"),
                             UI::Yes | UI::No) != UI::Yes)
            return;
        link->stopPLC();
        // A controller still in RUN would not take the configuration; the link has
        // reported why it did not stop.
        if (link->lastResult() != COMM_OK)
            return;
    }
    // Both resets have to come before the write, since currentStatusSlot may run while it is in
    // progress. The child window is reused, so a bar left at 100 by an earlier attempt would let
    // it close without asking.
    m_finished = false;
    m_childDlg->progressBar()->setValue(0);
    // The records are handed over before the write is started.
    plc->etherCatConfigData(QStringLiteral("DownLoad"), config);
    link->etherCatConfigWrite();
    // The end may already have been reported while the link was waited for; a failed
    // exchange has been reported by the link. Neither leaves a window to wait on.
    if (!m_finished && link->lastResult() == COMM_OK)
        tv::ui::execDialog(m_childDlg);
    // Reached after a finished write, a failed one and a progress window closed early.
    link->stopThread();
}

void downEtherCatConfigDlg::currentStatusSlot(QStringList lines)
{
    m_statusLabel->setVisible(true);
    if (lines.isEmpty())
        return;
    // The link's end token, never translated.
    if (lines.contains(QStringLiteral("OVER"))) {
        // Set before the message boxes below, so that ethDownBtnSlot does not open the progress
        // window for a transfer that has already ended.
        m_finished = true;
        m_childDlg->progressBar()->setValue(100);
        // Modules the library could not fit were not sent; the rest, and the network's
        // identity, were.
        int notSent = 0;
        for (const QString &line : qAsConst(lines))
            if (line.startsWith(QLatin1String("MODULES_NOT_SENT ")))
                notSent = line.mid(17).toInt();
        const QString outcome =
            notSent > 0 ? tr("The configuration was downloaded without %1 module(s): they do not "
                             "fit in their slave's records on the controller.")
                              .arg(notSent)
                        : tr("Download complete .");
        m_statusText += QLatin1Char('\n') + outcome;
        showStatus();
        if (notSent > 0)
            tv::ui::warning(this, tr("Warning"), outcome, UI::Ok);
        else
            tv::ui::information(this, tr("Tip"), outcome, UI::Ok);
        // Sent after the user has dismissed the message, and with true even when modules were left
        // out.
        emit sigDownStatus(true);
        m_childDlg->close();
        close();
        return;
    }
    // A list of two or more lines carries the progress number first: "2" moves the bar to 60, and
    // text that is no number moves it to 0. A single line other than the end token changes nothing
    // but the label's visibility.
    if (lines.size() >= 2) {
        bool ok = false;
        const float value = lines.first().toFloat(&ok);
        m_childDlg->setProgress(ok ? value * 30.0f : 0.0f);
    }
}
