/*
 * Shows what the header of a ROM image says, sends the image to the controller through a
 * PlcFirmwareJob and reports how it goes. The constructor fills the fields and starts a one-second
 * clock that keeps the download time current; onDownload stops that clock, stamps the time into
 * the header and starts the job. From then on the job's status texts drive onProgressChanged,
 * which tells them apart by their exact wording, so the literals there must match what the job
 * sends. m_restartRequested remembers whether a failure belongs to the download or to the restart
 * after it.
 */
#include "updateromdlg.h"

#include "controllerversion.h"

#include "plcadminjobs.h"
#include "project.h"
#include "userinteraction.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace {

using UI = tv::UserInteraction;

// How long the "rebooting" notice stays before it closes by itself.
constexpr int kRebootNoticeMs = 5000;

// The same text is shown in the dialog and later handed to stampHeader, so its layout matters
// beyond display.
QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace

// The model stays "--" when the header is too short to decode, so onDownload then asks the
// mismatch question for a connected model of any other text.
updateRomDlg::updateRomDlg(const QByteArray &header, const QString &body, QWidget *parent)
    : baseDlg(QObject::tr("Update ROM"), parent)
    , m_romModel(QStringLiteral("--"))
    , m_header(header)
    , m_body(body)
{
    // Made before initWidget, which connects to the job's status signal.
    m_job = new PlcFirmwareJob(this);
    initWidget();
    m_clock = new QTimer(this);
    m_clock->start(1000);
    connect(m_clock, &QTimer::timeout, this, &updateRomDlg::onUpdateTime);
}

updateRomDlg::~updateRomDlg()
{
    // The clock is also a child of the dialog; deleting it here takes it off the child list, so
    // QObject does not delete it again.
    delete m_clock;
}

void updateRomDlg::initWidget()
{
    auto *grid = new QGridLayout(this);
    // The order fixes the indexes into m_fields: 1 is the download time, while 0 and 2 to 5 are
    // filled from the header below.
    const char *const labels[] = {QT_TRANSLATE_NOOP("QObject", "File type"),
                                  QT_TRANSLATE_NOOP("QObject", "Rom download time"),
                                  QT_TRANSLATE_NOOP("QObject", "Rom maded time"),
                                  QT_TRANSLATE_NOOP("QObject", "Version information"),
                                  QT_TRANSLATE_NOOP("QObject", "Memory type"),
                                  QT_TRANSLATE_NOOP("QObject", "Rom length")};
    int row = 0;
    for (const char *label : labels) {
        auto *field = new QLineEdit(this);
        field->setReadOnly(true);
        field->setFixedHeight(20);
        grid->addWidget(new QLabel(QObject::tr(label), this), row, 0);
        grid->addWidget(field, row, 1, 1, 3);
        m_fields << field;
        ++row;
    }
    m_downloadTime = m_fields.at(1);
    // Grid rows so far are 0 to 5 for the fields; 6 is a spacer, 7 the bar, 8 the log, 9 a spacer
    // and 10 the buttons.
    grid->setRowMinimumHeight(row++, 10);
    m_progress = new QProgressBar(this);
    m_progress->setFixedHeight(20);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    grid->addWidget(m_progress, row++, 0, 1, 4);
    m_log = new QTextEdit(this);
    m_log->setReadOnly(true);
    m_log->setFixedHeight(80);
    grid->addWidget(m_log, row++, 0, 1, 4);
    grid->setRowMinimumHeight(row++, 10);
    m_download = new QPushButton(QObject::tr("Download"), this);
    m_cancel = new QPushButton(QObject::tr("Cancel"), this);
    grid->addWidget(m_download, row, 2);
    grid->addWidget(m_cancel, row, 3);

    m_downloadTime->setText(now());
    // decodeHeader is called with at least 64 bytes; a shorter header leaves the five fields
    // empty.
    if (m_header.size() >= 64) {
        const FirmwareHeaderInfo info = PlcFirmwareJob::decodeHeader(m_header);
        m_fields.at(0)->setText(info.fileType);
        m_fields.at(2)->setText(info.madeTime);
        m_fields.at(3)->setText(info.versionInformation);
        m_fields.at(4)->setText(QString::number(info.memoryType));
        m_fields.at(5)->setText(QString::number(info.bodyLength));
        m_romModel = info.romModel;
        m_romVersion = info.version;
    }
    connect(m_download, &QPushButton::clicked, this, &updateRomDlg::onDownload);
    connect(m_cancel, &QPushButton::clicked, this, &updateRomDlg::onClose);
    connect(m_job, &PlcFirmwareJob::status, this, [this](const QString &status) {
        onProgressChanged({QStringLiteral("Update Rom"), status});
    });
}

void updateRomDlg::onUpdateTime()
{
    m_downloadTime->setText(now());
}

// Rewrites the whole log with one more line after a newline.
void updateRomDlg::addLine(const QString &line)
{
    m_log->setText(m_log->toPlainText() + QLatin1Char('\n') + line);
}

void updateRomDlg::onDownload()
{
    const QString model = PlcFirmwareJob::connectedModel();
    const QString version = PlcFirmwareJob::connectedVersion();
    QString question;
    // A differing model is asked about first; versions are compared just for equal models, and an
    // equal or newer ROM version raises no question.
    if (model != m_romModel)
        question = QObject::tr("The ROM type and PLC type do not match. \nDo you want to continue "
                               "downloading ?");
    else if (tv::FirmwareVersion::fromText(m_romVersion) < tv::FirmwareVersion::fromText(version))
        question = QObject::tr("ROM version number is lower than PLC version number. \nDo you "
                               "want to continue downloading ?");
    if (!question.isEmpty() &&
        tv::ui::warning(this, QObject::tr("Warning"), question, UI::Yes | UI::No) != UI::Yes)
        return;
    PlcFirmwareJob::stopIfRunning();
    // With the clock stopped, the field goes on showing the very time that is stamped into the
    // header below.
    m_clock->stop();
    m_download->setEnabled(false);
    m_progress->setValue(0);
    m_log->clear();
    m_restartRequested = false;
    // The stamp must be in the header before the job is given it.
    PlcFirmwareJob::stampHeader(m_header, m_downloadTime->text());
    m_job->start(m_header, m_body);
}

void updateRomDlg::onProgressChanged(QStringList list)
{
    if (list.size() < 2)
        return;
    const QString status = list.at(1);
    const bool rz60 = project::instance() && project::instance()->isRZ60();
    // The failure text comes first: on the RZ60 every other text closes the dialog as a
    // success, and a failure must never read as one.
    if (status == QLatin1String("Download rom failed !")) {
        addLine(m_restartRequested ? QObject::tr("Restart failed !")
                                   : QObject::tr("Download rom failed !"));
        return;
    }
    bool ok = false;
    // A status that reads as a whole number is a percentage. The first 0 with an empty log writes
    // the opening line; a repeated 0 finds the log filled and adds nothing.
    const int percent = status.toInt(&ok);
    if (ok) {
        if (percent == 0 && m_log->toPlainText().isEmpty())
            m_log->setText(QObject::tr("Start downloading ROM !"));
        m_progress->setValue(percent);
        return;
    }
    // On the RZ60 any text that is neither the failure nor a number ends here, so the restart
    // question below is not reached for it.
    if (status == QLatin1String("Download rom success !") || rz60) {
        addLine(QObject::tr("PLC restart, please wait..."));
        accept();
        return;
    }
    if (status == QLatin1String("Restart PLC or not ?")) {
        // The job is held while the modal question is open; each branch below must release it
        // again with the user's answer.
        m_job->hold();
        m_progress->setValue(m_progress->maximum());
        addLine(QObject::tr("ROM download complete !"));
        m_download->setEnabled(true);
        const int answer = tv::ui::information(
            this, QObject::tr("Tip"),
            QObject::tr("Restart PLC now ? The new ROM will not take \neffect until the PLC is "
                        "restarted ."),
            UI::Yes | UI::No);
        if (answer == UI::Yes) {
            // A failure from here on is the restart's.
            m_restartRequested = true;
            m_job->release(true);
        } else {
            m_job->release(false);
            addLine(QObject::tr("Cancel restart !"));
        }
        return;
    }
    if (status == QLatin1String("PLC Restarting !")) {
        QMessageBox box(QMessageBox::Information, QObject::tr("Tip"),
                        QObject::tr("PLC is rebooting, please reconnect later."), QMessageBox::Yes,
                        this);
        box.setWindowFlags(box.windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
        // The box is the timer's context object: if the user closes it early and it is destroyed,
        // the timer does nothing.
        QTimer::singleShot(kRebootNoticeMs, &box, &QDialog::accept);
        tv::ui::execDialog(&box);
        accept();
        return;
    }
}

// close() leads to closeEvent, which stops the job once more, so stop() runs twice on this path.
// The window's own close button goes through closeEvent alone.
void updateRomDlg::onClose()
{
    PlcFirmwareJob::stop();
    close();
}

void updateRomDlg::closeEvent(QCloseEvent *event)
{
    PlcFirmwareJob::stop();
    event->accept();
}
