/*
 * Asks the user for PLC passwords and carries the answers to the jobs that talk to the PLC. The
 * dialogs and the check object share one pattern: connect to the job's finished signal, start the
 * job, hand incoming status lists to it while it runs, and act on its outcome. The two older-style
 * dialogs query the PLC as soon as they are constructed and start the same job again when the user
 * presses OK. prepareOldFirmwarePassword builds on this to decide which password the PLC object is
 * to write.
 */
#include "plcpassworddialogs.h"

#include "plcjob.h"
#include "plcoldpasswordjob.h"

#include "plc.h"
#include "project.h"
#include "userinteraction.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QTimer>

namespace {

void buildPasswordUi(QDialog *dialog, QLineEdit *&edit, QDialogButtonBox *&box,
                     const QString &pattern)
{
    // Hands the field and the button box back through the references. It connects no buttons: each
    // dialog decides what OK and Cancel do.
    edit = new QLineEdit(dialog);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(16);
    // The validator keeps characters outside the pattern from being typed; the field owns it as
    // its parent.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    box =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, dialog);
    if (box->layout())
        box->layout()->setSpacing(5);
    auto *layout = new QHBoxLayout(dialog);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addWidget(edit, 2);
    layout->addWidget(box, 1);
    dialog->setFixedSize(320, 70);
    edit->setFocus();
}

} // namespace

// The hyphen goes last, so the set holds it rather than a range.
const char *const PassInputDlg::Pattern =
    "^[a-zA-Z0-9_!@#$%^&*`\\\\~()\\[\\]{}|;:'\",<>./+=-]{1,16}$";

PassInputDlg::PassInputDlg(QWidget *parent)
    : baseDlg(tr("Input password"), parent)
{
    buildPasswordUi(this, passwordEdit, buttonBox, QString::fromLatin1(Pattern));
    connect(buttonBox, &QDialogButtonBox::accepted, this, &PassInputDlg::acceptSlot);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &PassInputDlg::closeSlot);
}

void PassInputDlg::acceptSlot()
{
    // The pattern asks for one character at least, but a validator treats an empty field as
    // unfinished input, and clicking OK does not consult it. Hence this test; the dialog stays
    // open for another try.
    if (passwordEdit->text().isEmpty()) {
        tv::ui::information(this, tr("Tip"), tr("Password can not be blank!"));
        return;
    }
    accept();
}

void PassInputDlg::closeSlot()
{
    reject();
}

PassInputDlgOld::PassInputDlgOld(QWidget *parent)
    : baseDlg(tr("Input password"), parent)
{
    // Accepts digits and capital A to F. The buttons are left unconnected here, so a subclass or
    // owner has to connect them.
    buildPasswordUi(this, passwordEdit, buttonBox, QStringLiteral("^[0-9A-F]{1,16}$"));
}

// ---------------------------------------------------------------------------------------

PLCPassWordCheckLog::PLCPassWordCheckLog(int mode, QObject *parent)
    : QObject(parent)
    , m_job(new PlcPasswordCheckJob(PlcPasswordCheckJob::Mode(mode), this))
{
    // The job calls back into this object for the password prompt and the messages. Delegate and
    // connections are in place before listen(), so nothing the job reports gets lost.
    m_job->setDelegate(this);
    connect(m_job, &PlcPasswordCheckJob::loggedIn, this, &PLCPassWordCheckLog::passWordStatus);
    connect(m_job, &PlcPasswordCheckJob::passwordSent, this, &PLCPassWordCheckLog::sendPassword);
    connect(m_job, &PlcPasswordCheckJob::shieldsFound, this, &PLCPassWordCheckLog::sendShield);
    connect(m_job, &PlcJob::finished, this, [this] {
        // A cancelled prompt or a failed link ends the check without a result.
        if (m_job->verdict() >= 0)
            emit statusReturnSig(m_job->verdict());
    });
    m_job->listen();
}

PLCPassWordCheckLog::~PLCPassWordCheckLog()
{
    // The job is a child and is deleted after this destructor body has run, when askPassword and
    // notify can no longer be called on this object. Clearing the delegate cuts that path.
    m_job->setDelegate(nullptr);
}

void PLCPassWordCheckLog::setExtensionQuery(std::function<void()> query)
{
    // Goes to the job class, not to m_job, so the query is not tied to this one check.
    PlcPasswordCheckJob::setExtensionQuery(std::move(query));
}

void PLCPassWordCheckLog::startCheck(int how)
{
    m_job->start(how);
}

bool PLCPassWordCheckLog::isListening() const
{
    return m_job->isRunning();
}

void PLCPassWordCheckLog::currentStatusSlot(const QStringList &list)
{
    // Lists that arrive while no check is running are dropped.
    if (m_job->isRunning())
        m_job->takeStatus(list);
}

bool PLCPassWordCheckLog::askPassword(QString &typed)
{
    // Blocks until the prompt is closed. On Cancel it returns false and leaves typed unchanged.
    PassInputDlg input(nullptr);
    if (tv::ui::execDialog(&input) != QDialog::Accepted)
        return false;
    typed = input.passwordEdit->text();
    return true;
}

void PLCPassWordCheckLog::notify(Notice notice)
{
    if (notice == PasswordRefused)
        tv::ui::information(nullptr, tr("Tip"), tr("PLC password verify failed !"));
    else if (notice == UploadProhibited)
        tv::ui::information(nullptr, tr("Tip"),
                            tr("The project is encrypted and uploading is prohibited"));
}

// ---------------------------------------------------------------------------------------

PLCPassWordVerifyOld::PLCPassWordVerifyOld(QWidget *parent)
    : PassInputDlgOld(parent)
    , m_job(new PlcOldPasswordJob(this))
{
    // Connected before start(), so that an early end of the job is noticed too.
    connect(m_job, &PlcJob::finished, this, &PLCPassWordVerifyOld::jobFinished);
    const project *p = project::instance();
    PlcOldPasswordJob::Parameters check;
    check.purpose = PlcOldPasswordJob::VerifyPassword;
    if (p && p->plcPasswordState() == 1) {
        // The kept password first.
        check.action = PlcOldPasswordJob::ReadWrite;
        // A refusal of the kept password brings no message, because the user has not typed
        // anything yet; the dialog just waits for input. The flag is set before start(), since
        // jobFinished reads it.
        userTyped = false;
    } else {
        check.action = PlcOldPasswordJob::Probe;
        userTyped = true;
    }
    m_job->start(check);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &PLCPassWordVerifyOld::onCheckPassword);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QWidget::close);
}

PLCPassWordVerifyOld::~PLCPassWordVerifyOld() = default;

int PLCPassWordVerifyOld::exec()
{
    // When the last exchange was not sent, the prompt is not shown and the caller gets Rejected,
    // as if the user had cancelled.
    if (!PlcJob::lastExchangeSent())
        return QDialog::Rejected;
    return PassInputDlgOld::exec();
}

int PLCPassWordVerifyOld::run()
{
    if (!PlcJob::lastExchangeSent())
        return QDialog::Rejected;
    return tv::ui::execDialog(this);
}

void PLCPassWordVerifyOld::onCheckPassword()
{
    // OK does not close the dialog. It starts a new check with the typed text, and jobFinished
    // accepts the dialog once the PLC agrees.
    m_typed = passwordEdit->text();
    PlcOldPasswordJob::Parameters check;
    check.purpose = PlcOldPasswordJob::VerifyPassword;
    check.action = PlcOldPasswordJob::ReadWrite;
    check.password = m_typed;
    userTyped = true;
    m_job->start(check);
}

void PLCPassWordVerifyOld::currentStatusSlot(const QStringList &list)
{
    if (m_job->isRunning())
        m_job->takeStatus(list);
}

void PLCPassWordVerifyOld::jobFinished()
{
    // A PLC without a password, or without password support, counts as verified. After the other
    // outcomes the dialog stays open, so the user can type again or cancel.
    switch (m_job->outcome()) {
    case PlcOldPasswordJob::NoPassword:
    case PlcOldPasswordJob::Succeeded:
    case PlcOldPasswordJob::Unsupported: accept(); break;
    case PlcOldPasswordJob::Refused:
        if (userTyped)
            tv::ui::information(this, tr("Tip"), tr("plc password verify failed !"));
        break;
    case PlcOldPasswordJob::PasswordHeld: // waits for the password
    case PlcOldPasswordJob::NoAnswer: break;
    }
}

// ---------------------------------------------------------------------------------------

PLCPassWordClearOld::PLCPassWordClearOld(QWidget *parent)
    : PassInputDlgOld(parent)
    , m_job(new PlcOldPasswordJob(this))
{
    connect(m_job, &PlcJob::finished, this, &PLCPassWordClearOld::jobFinished);
    // The probe carries no password; it finds out whether there is one to clear before the user
    // types.
    PlcOldPasswordJob::Parameters probe;
    probe.purpose = PlcOldPasswordJob::ClearPassword;
    probe.action = PlcOldPasswordJob::Probe;
    m_job->start(probe);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &PLCPassWordClearOld::onCheckPassword);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QWidget::close);
}

PLCPassWordClearOld::~PLCPassWordClearOld() = default;

void PLCPassWordClearOld::onCheckPassword()
{
    m_typed = passwordEdit->text();
    PlcOldPasswordJob::Parameters remove;
    remove.purpose = PlcOldPasswordJob::ClearPassword;
    remove.action = PlcOldPasswordJob::Remove;
    remove.password = m_typed;
    m_job->start(remove);
}

void PLCPassWordClearOld::currentStatusSlot(const QStringList &list)
{
    if (m_job->isRunning())
        m_job->takeStatus(list);
}

void PLCPassWordClearOld::jobFinished()
{
    // The prompt closes before the message appears, so it does not stand behind it. A probe that
    // finds no password ends with the same success message as a removal. After a refusal the
    // prompt stays for another try.
    switch (m_job->outcome()) {
    case PlcOldPasswordJob::NoPassword:
    case PlcOldPasswordJob::Succeeded:
        close();
        tv::ui::information(this, tr("Tip"), tr("plc password cleared success !"));
        break;
    case PlcOldPasswordJob::Refused:
        tv::ui::information(this, tr("Tip"), tr("plc password cleared failed !"));
        break;
    case PlcOldPasswordJob::Unsupported:
        close();
        tv::ui::information(this, tr("Tip"),
                            tr("Current plc does not support password operation !"));
        break;
    case PlcOldPasswordJob::PasswordHeld: // waits for the password
    case PlcOldPasswordJob::NoAnswer: break;
    }
}

// ---------------------------------------------------------------------------------------

bool deferWhileLinkWaits(QObject *receiver, const QStringList &list,
                         std::function<void(const QStringList &)> again)
{
    return PlcJob::deferWhileLinkWaits(receiver, list, std::move(again));
}

QString noPasswordMarker()
{
    // The settings entry wins over the built-in text, which serves when the entry is missing.
    return QSettings()
        .value(QStringLiteral("protocol/noDownloadPassword"), QStringLiteral("_YSIUWB_"))
        .toString();
}

bool prepareOldFirmwarePassword(QWidget *parent)
{
    specificPLC *plc = specificPLC::instance();
    project *p = project::instance();
    if (!plc || !p)
        return false;
    // The marker is set first, so a later return with false does not leave a password from an
    // earlier call in place.
    plc->setPasswordToWrite(noPasswordMarker());
    const int state = p->plcPasswordState();
    // States 0 and 3 need no check; the marker just set stays the value to write.
    if (state == 0 || state == 3)
        return true;
    {
        // The inner block destroys the dialog and its job before the state is read again.
        PLCPassWordVerifyOld verify(parent);
        if (verify.run() != QDialog::Accepted)
            return false;
    }
    // Read afresh, because the check may have changed it. State 2 ends with false, state 1 writes
    // the project's password, and the remaining states write the marker.
    const int after = p->plcPasswordState();
    if (after == 2)
        return false;
    plc->setPasswordToWrite(after == 1 ? p->plcPassword() : noPasswordMarker());
    return true;
}
