/*
 * Lets the user set a password for the PLC, and clears an existing one. The first dialog sends
 * nothing itself: it loads password and permission bits from the PLC object and stores them back
 * there on OK. checkPwdHandle starts a clearing job when constructed, prompts when the job asks,
 * and reports the result. The older-style dialog works in two steps with one job: it submits the
 * new password, and if the PLC already holds one, it prompts for the current password and starts
 * the change. Callers feed incoming status lists to the running jobs.
 */
#include "plcpasswordlogin.h"

#include "plcoldpasswordjob.h"
#include "plcpasswordclearjob.h"
#include "plc.h"
#include "plcpassworddialogs.h"
#include "project.h"
#include "userinteraction.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The protect type and the two password fields with their note, as both login dialogs
// show them; returns the grid the caller adds its own cells to.
QGridLayout *passwordForm(QDialog *dlg, QLineEdit *&first, QLineEdit *&second,
                          QDialogButtonBox *&box, const QString &pattern, const QString &note)
{
    // The grid is returned without being installed, so the caller has to put it into a layout or
    // widget. Column 0 of row 1 is left free for the caller's own group: the protect type takes
    // row 0, the input group spans both rows of column 1, and the buttons are in column 2.
    auto *grid = new QGridLayout;
    auto *protect = new QGroupBox(QObject::tr("Protect Type"), dlg);
    auto *protectLayout = new QVBoxLayout(protect);
    auto *bits = new QRadioButton(QObject::tr("16 Bit"), protect);
    // Checked and disabled: the choice is shown but cannot be changed, and no code here reads it.
    bits->setCheckable(true);
    bits->setChecked(true);
    bits->setEnabled(false);
    protectLayout->addWidget(bits);
    grid->addWidget(protect, 0, 0);

    auto *input = new QGroupBox(QObject::tr("Password Input"), dlg);
    auto *inputGrid = new QGridLayout(input);
    first = new QLineEdit(input);
    second = new QLineEdit(input);
    // Both fields get the same limits, each with a validator of its own that it owns.
    for (QLineEdit *e : {first, second}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(16);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    }
    inputGrid->addWidget(new QLabel(QObject::tr("Input Passwd"), input), 0, 0);
    inputGrid->addWidget(first, 0, 1);
    inputGrid->addWidget(new QLabel(QObject::tr("Confirm Passwd"), input), 1, 0);
    inputGrid->addWidget(second, 1, 1);
    auto *text = new QPlainTextEdit(note, input);
    text->setReadOnly(true);
    text->setFrameShape(QFrame::StyledPanel);
    text->setFrameShadow(QFrame::Sunken);
    inputGrid->addWidget(text, 2, 0, 1, 2);
    grid->addWidget(input, 0, 1, 2, 1);

    box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, dlg);
    box->setCenterButtons(true);
    grid->addWidget(box, 0, 2);
    dlg->setWindowTitle(QObject::tr("Password Login/Modify"));
    dlg->setWindowModality(Qt::ApplicationModal);
    first->setFocus();
    return grid;
}

} // namespace

PLCPassWordLogin::PLCPassWordLogin(QWidget *parent)
    : baseDlg(tr("Password login"), parent)
{
    QGridLayout *grid = passwordForm(
        this, firstPassword, secondPassword, buttonBox, QString::fromLatin1(PassInputDlg::Pattern),
        tr("Attention:\npassword Content:0-9 A-Z a-z\n               Special characters "
           "\npassword Lenth: 1-16"));
    auto *permissions = new QGroupBox(tr("Program Permissions"), this);
    auto *pgrid = new QGridLayout(permissions);
    prohibitUpload = new QCheckBox(tr("Prohibit program upload"), permissions);
    prohibitDownload = new QCheckBox(tr("Prohibit program download"), permissions);
    shieldMain = new QCheckBox(tr("Shield MAIN"), permissions);
    shieldSubroutine = new QCheckBox(tr("Shield Subroutine"), permissions);
    prohibitRegisters = new QCheckBox(tr("Prohibit read write register"), permissions);
    pgrid->addWidget(prohibitUpload, 0, 0);
    pgrid->addWidget(prohibitDownload, 1, 0);
    pgrid->addWidget(shieldMain, 3, 0);
    pgrid->addWidget(shieldSubroutine, 4, 0);
    pgrid->addWidget(prohibitRegisters, 5, 0);
    grid->addWidget(permissions, 1, 0);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(grid);
    setFixedSize(669, 281);

    // clicked, unlike toggled, is emitted for the user's clicks and not for setChecked. Loading
    // the stored bits therefore opens no register message.
    connect(prohibitUpload, &QCheckBox::clicked, this, &PLCPassWordLogin::onClickSlot);
    connect(prohibitRegisters, &QCheckBox::clicked, this, &PLCPassWordLogin::onRegisterClickSlot);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &PLCPassWordLogin::onAcceptSlot);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QWidget::close);
    // Runs last, since it fills fields and boxes that must exist by then.
    loadDownloadPassword();
}

PLCPassWordLogin::~PLCPassWordLogin() = default;

void PLCPassWordLogin::loadDownloadPassword()
{
    // Without a PLC object these defaults stay: both fields are empty and no box is checked.
    int bits = 0;
    QString password;
    if (specificPLC *plc = specificPLC::instance())
        plc->getDownloadPassword(bits, password);
    firstPassword->setText(password);
    secondPassword->setText(password);
    // Each bit stands for one box. A stored 0x24 is 0x20 + 4, which checks the download and the
    // register box.
    if (bits & 2) {
        prohibitUpload->setChecked(true);
        // Called by hand, because setChecked does not emit clicked and the two shield boxes would
        // otherwise stay enabled.
        onClickSlot(true);
    }
    if (bits & 4)
        prohibitDownload->setChecked(true);
    if (bits & 8)
        shieldMain->setChecked(true);
    if (bits & 0x10)
        shieldSubroutine->setChecked(true);
    if (bits & 0x20)
        prohibitRegisters->setChecked(true);
}

void PLCPassWordLogin::onClickSlot(bool state)
{
    // With upload prohibited, the two shield options are unchecked and locked. Removing the tick
    // unlocks them but does not bring earlier ticks back.
    for (QCheckBox *b : {shieldMain, shieldSubroutine}) {
        if (state)
            b->setChecked(false);
        b->setEnabled(!state);
    }
}

void PLCPassWordLogin::onRegisterClickSlot(bool state)
{
    // Only setting the tick asks for confirmation; removing it goes through without a message.
    if (!state)
        return;
    const QString text = tr("The following registers will be encrypted and \nprohibited from "
                            "reading and writing:") +
                         QStringLiteral("\n  1. SD8013 ~ SD8019") +
                         QStringLiteral("\n  2. R30000 ~ R32767");
    // Answering No takes the tick back. setChecked emits no clicked signal, so this slot is not
    // entered again.
    if (tv::ui::information(this, tr("Tip"), text, QMessageBox::Yes | QMessageBox::No) ==
        QMessageBox::No)
        prohibitRegisters->setChecked(false);
}

void PLCPassWordLogin::onAcceptSlot()
{
    // Two empty fields are equal and pass, so an empty password is stored as well.
    if (firstPassword->text() != secondPassword->text()) {
        tv::ui::information(this, tr("Tip"), tr("Two password does not match"));
        return;
    }
    m_password = firstPassword->text();
    // The mask is built from zero on each OK, with the same bit values that loadDownloadPassword
    // tests; the two lists have to stay in step. Upload and registers checked give 2 + 0x20 =
    // 0x22.
    m_permissions = 0;
    const std::pair<QCheckBox *, int> boxes[] = {{prohibitUpload, 2},
                                                 {prohibitDownload, 4},
                                                 {shieldMain, 8},
                                                 {shieldSubroutine, 0x10},
                                                 {prohibitRegisters, 0x20}};
    for (const auto &b : boxes)
        if (b.first->isChecked())
            m_permissions |= b.second;
    if (specificPLC *plc = specificPLC::instance())
        plc->setDownloadPassword(m_permissions, m_password);
    accept();
}

// ---------------------------------------------------------------------------------------

checkPwdHandle::checkPwdHandle(QObject *parent)
    : QObject(parent)
    , m_job(new PlcPasswordClearJob(this))
{
    // The delegate and the connection come before start(), so that prompts and an early end of the
    // job reach this object.
    m_job->setDelegate(this);
    connect(m_job, &PlcJob::finished, this, &checkPwdHandle::jobFinished);
    m_job->start();
}

checkPwdHandle::~checkPwdHandle()
{
    // The job outlives this destructor body as a child object; without the delegate it cannot call
    // a half-destroyed handler.
    m_job->setDelegate(nullptr);
}

bool checkPwdHandle::isListening() const
{
    return m_job->isRunning();
}

void checkPwdHandle::currentStatusSlot(const QStringList &list)
{
    // A list that comes in before or after a run is ignored.
    if (m_job->isRunning())
        m_job->takeStatus(list);
}

bool checkPwdHandle::askPassword(QString &typed)
{
    PassInputDlg input(nullptr);
    // False tells the job that the user cancelled; typed is then left as it was.
    if (tv::ui::execDialog(&input) != QDialog::Accepted)
        return false;
    typed = input.passwordEdit->text();
    return true;
}

void checkPwdHandle::notify(Notice notice)
{
    // A refusal is reported here, while the job asks for it. The final results are announced in
    // jobFinished.
    if (notice == ClearRefused)
        tv::ui::information(nullptr, tr("Tip"), tr("plc password cleared failed !"));
}

void checkPwdHandle::jobFinished()
{
    // The remaining outcomes end without a message at this point.
    if (m_job->outcome() == PlcPasswordClearJob::NoPassword)
        tv::ui::information(nullptr, tr("Tip"), tr("PLC has no password!"));
    else if (m_job->outcome() == PlcPasswordClearJob::Cleared)
        tv::ui::information(nullptr, tr("Tip"), tr("plc password cleared success !"));
}

// ---------------------------------------------------------------------------------------

PLCPassWordLoginOld::PLCPassWordLoginOld(QWidget *parent)
    : baseDlg(tr("Password login"), parent)
{
    // The dialog itself has no layout. The holder is placed by fixed coordinates, and setLayout
    // below moves the widgets of the grid, created as children of the dialog, into it.
    auto *holder = new QWidget(this);
    holder->setGeometry(10, 10, 492, 180);
    QGridLayout *grid = passwordForm(
        this, firstPassword, secondPassword, buttonBox, QStringLiteral("^[0-9A-F]{1,16}$"),
        tr("Attention:\npassword Content:0-9 A-F\npassword Lenth: 1-16"));
    grid->setContentsMargins(0, 0, 0, 0);
    auto *condition = new QGroupBox(tr("Login Condition "), holder);
    auto *cgrid = new QGridLayout(condition);
    auto *noRw = new QRadioButton(tr("No RW"), condition);
    noRw->setCheckable(true);
    noRw->setChecked(true);
    noRw->setEnabled(false);
    cgrid->addWidget(noRw, 0, 0);
    grid->addWidget(condition, 1, 0);
    holder->setLayout(grid);
    setFixedSize(503, 187);

    connect(buttonBox, &QDialogButtonBox::accepted, this, &PLCPassWordLoginOld::onAcceptSlot);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QWidget::close);
    m_job = new PlcOldPasswordJob(this);
    connect(m_job, &PlcJob::finished, this, &PLCPassWordLoginOld::jobFinished);
    // The prompt connects no buttons itself. Its OK starts the change and leaves the prompt open,
    // so the user can correct a refused password; its Cancel closes the prompt alone, not this
    // dialog.
    m_prompt = new PassInputDlgOld(this);
    connect(m_prompt->buttonBox, &QDialogButtonBox::accepted, this,
            &PLCPassWordLoginOld::onCheckPassword);
    connect(m_prompt->buttonBox, &QDialogButtonBox::rejected, m_prompt, &QWidget::close);
}

PLCPassWordLoginOld::~PLCPassWordLoginOld() = default;

void PLCPassWordLoginOld::onAcceptSlot()
{
    // Tested before the comparison, because two empty fields would pass as equal.
    if (firstPassword->text().isEmpty()) {
        tv::ui::information(this, tr("Tip"), tr("Input is empty"));
        return;
    }
    if (firstPassword->text() != secondPassword->text()) {
        tv::ui::information(this, tr("Tip"), tr("Two password does not match"));
        return;
    }
    m_newPassword = secondPassword->text();
    PlcOldPasswordJob::Parameters check;
    check.purpose = PlcOldPasswordJob::SetPassword;
    check.action = PlcOldPasswordJob::CheckNew;
    // This first step carries the new password. Its outcome decides whether the current one is
    // needed at all.
    check.password = m_newPassword;
    m_job->start(check);
}

void PLCPassWordLoginOld::onCheckPassword()
{
    // This step carries the current password; the new one was handed to the same job before, by
    // CheckNew.
    m_current = m_prompt->passwordEdit->text();
    PlcOldPasswordJob::Parameters change;
    change.purpose = PlcOldPasswordJob::SetPassword;
    change.action = PlcOldPasswordJob::Change;
    change.password = m_current;
    m_job->start(change);
}

void PLCPassWordLoginOld::currentStatusSlot(const QStringList &list)
{
    if (m_job->isRunning())
        m_job->takeStatus(list);
}

void PLCPassWordLoginOld::jobFinished()
{
    // The slot can be entered a second time while the first call still waits: the prompt runs its
    // own event loop inside the PasswordHeld case, and the change started from it ends here again.
    // Closing the prompt on success lets the first call return.
    switch (m_job->outcome()) {
    case PlcOldPasswordJob::PasswordHeld:
        // The user types the current password there; its OK starts the change.
        tv::ui::execDialog(m_prompt);
        break;
    // Neither dialog closes on a refusal, so the user can try again at the step where it happened.
    case PlcOldPasswordJob::Refused:
        tv::ui::information(this, tr("Tip"), tr("plc set password failed !"));
        break;
    case PlcOldPasswordJob::Succeeded:
        // Closes the prompt before the message is shown. If the password was set without asking
        // for a current one, the prompt is not open and the call changes nothing.
        m_prompt->close();
        tv::ui::information(this, tr("Tip"), tr("plc set password success !"));
        close();
        break;
    case PlcOldPasswordJob::Unsupported:
        tv::ui::information(this, tr("Tip"),
                            tr("Current plc does not support password operation !"));
        break;
    // Both end quietly, and the dialog stays open with its input.
    case PlcOldPasswordJob::NoPassword:
    case PlcOldPasswordJob::NoAnswer: break;
    }
}
