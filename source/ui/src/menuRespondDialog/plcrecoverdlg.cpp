/*
 * Offers a forced clearance of the PLC in a small window with a read-only text log. The Monitor
 * button clears the log and starts m_job, and the job's cleared signal comes back as a bool that
 * is turned into a status word and passed to currentStatusSlot(), which writes the outcome. The
 * dialog stays open afterwards, so another run can be started.
 */
#include "plcrecoverdlg.h"

#include "plcadminjobs.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

PLCRecoverDlg::PLCRecoverDlg(QWidget *parent)
    : baseDlg(QObject::tr("PLC Forced Clearance"), parent)
    , m_text(new QTextEdit(this))
    , m_job(new PlcRecoverJob(this))
{
    m_text->setReadOnly(true);
    QFont font = m_text->font();
    font.setPointSize(15);
    m_text->setFont(font);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *clear = buttons->addButton(QObject::tr("Clear"), QDialogButtonBox::AcceptRole);
    QPushButton *monitor = buttons->addButton(QObject::tr("Monitor"), QDialogButtonBox::AcceptRole);
    QPushButton *closeButton =
        buttons->addButton(QObject::tr("Close"), QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    setFixedSize(500, 300);
    m_text->append(
        QObject::tr("This function can be used when the PLC is abnormal or cannot be restarted."));
    // Clear and Monitor both carry AcceptRole, but the box's accepted signal is left unconnected,
    // so neither closes the dialog; the buttons act through their own clicked connections.
    connect(clear, &QPushButton::clicked, m_text, &QTextEdit::clear);
    connect(monitor, &QPushButton::clicked, this, &PLCRecoverDlg::monitorSlot);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_job, &PlcRecoverJob::cleared, this, [this](bool ok) {
        currentStatusSlot({ok ? QStringLiteral("RECOVER_OK") : QStringLiteral("RECOVER_FAILED")});
    });
}

PLCRecoverDlg::~PLCRecoverDlg() = default;

void PLCRecoverDlg::monitorSlot()
{
    m_text->clear();
    m_text->append(QObject::tr("Start monitoring."));
    m_text->append(QObject::tr("Please Wait ..."));
    m_job->start();
}

void PLCRecoverDlg::currentStatusSlot(QStringList list)
{
    // contains() compares whole entries, so RECOVER_FAIL does not cover RECOVER_FAILED and both
    // are tested. A list with none of the three words adds no line.
    if (list.contains(QLatin1String("RECOVER_OK")))
        m_text->append(QObject::tr("PLC forced clearance ok !"));
    else if (list.contains(QLatin1String("RECOVER_FAILED")) ||
             list.contains(QLatin1String("RECOVER_FAIL")))
        m_text->append(QObject::tr("PLC forced clearance failed !"));
}
