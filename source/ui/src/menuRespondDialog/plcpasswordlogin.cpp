#include "plcpasswordlogin.h"

#include "communication.h"
#include "plc.h"
#include "plcpassworddialogs.h"
#include "project.h"
#include "scramble.h"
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

bool has(const QStringList &list, const char *word)
{
    return list.contains(QLatin1String(word));
}

// The protect type and the two password fields with their note, as both login dialogs
// show them; returns the grid the caller adds its own cells to.
QGridLayout *passwordForm(QDialog *dlg, QLineEdit *&first, QLineEdit *&second,
                          QDialogButtonBox *&box, const QString &pattern, const QString &note)
{
    auto *grid = new QGridLayout;
    auto *protect = new QGroupBox(QObject::tr("Protect Type"), dlg);
    auto *protectLayout = new QVBoxLayout(protect);
    auto *bits = new QRadioButton(QObject::tr("16 Bit"), protect);
    bits->setCheckable(true);
    bits->setChecked(true);
    bits->setEnabled(false);
    protectLayout->addWidget(bits);
    grid->addWidget(protect, 0, 0);

    auto *input = new QGroupBox(QObject::tr("Password Input"), dlg);
    auto *inputGrid = new QGridLayout(input);
    first = new QLineEdit(input);
    second = new QLineEdit(input);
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

    connect(prohibitUpload, &QCheckBox::clicked, this, &PLCPassWordLogin::onClickSlot);
    connect(prohibitRegisters, &QCheckBox::clicked, this, &PLCPassWordLogin::onRegisterClickSlot);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &PLCPassWordLogin::onAcceptSlot);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QWidget::close);
    loadDownloadPassword();
}

PLCPassWordLogin::~PLCPassWordLogin() = default;

void PLCPassWordLogin::loadDownloadPassword()
{
    int bits = 0;
    QString password;
    if (specificPLC *plc = specificPLC::instance())
        plc->getDownloadPassword(bits, password);
    firstPassword->setText(password);
    secondPassword->setText(password);
    if (bits & 2) {
        prohibitUpload->setChecked(true);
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
    for (QCheckBox *b : {shieldMain, shieldSubroutine}) {
        if (state)
            b->setChecked(false);
        b->setEnabled(!state);
    }
}

void PLCPassWordLogin::onRegisterClickSlot(bool state)
{
    if (!state)
        return;
    const QString text = tr("The following registers will be encrypted and \nprohibited from "
                            "reading and writing:") +
                         QStringLiteral("\n  1. SD8013 ~ SD8019") +
                         QStringLiteral("\n  2. R30000 ~ R32767");
    if (tv::ui::information(this, tr("Tip"), text, QMessageBox::Yes | QMessageBox::No) ==
        QMessageBox::No)
        prohibitRegisters->setChecked(false);
}

void PLCPassWordLogin::onAcceptSlot()
{
    if (firstPassword->text() != secondPassword->text()) {
        tv::ui::information(this, tr("Tip"), tr("Two password does not match"));
        return;
    }
    m_password = firstPassword->text();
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
{
    if (specificPLC *plc = specificPLC::instance()) {
        connect(plc, &specificPLC::currentStatus, this, &checkPwdHandle::currentStatusSlot);
        m_listening = true;
    }
    if (communication *link = communication::instance())
        link->passwordCheckZeroLen();
}

checkPwdHandle::~checkPwdHandle()
{
    stopListening();
}

void checkPwdHandle::stopListening()
{
    if (!m_listening)
        return;
    m_listening = false;
    if (specificPLC *plc = specificPLC::instance())
        disconnect(plc, &specificPLC::currentStatus, this, &checkPwdHandle::currentStatusSlot);
}

void checkPwdHandle::prompt()
{
    PassInputDlg input(nullptr);
    if (tv::ui::execDialog(&input) != QDialog::Accepted) {
        stopListening();
        return;
    }
    if (specificPLC *plc = specificPLC::instance())
        plc->setTypePassword(2, scramblePassword(input.passwordEdit->text()));
    if (communication *link = communication::instance())
        link->passwordRemove();
}

void checkPwdHandle::currentStatusSlot(const QStringList &list)
{
    if (!m_listening ||
        deferWhileLinkWaits(this, list, [this](const QStringList &l) { currentStatusSlot(l); }))
        return;
    if (has(list, "PLC_HAS_NO_PASSWORD")) {
        stopListening();
        tv::ui::information(nullptr, tr("Tip"), tr("PLC has no password!"));
    } else if (has(list, "PLC_CLEAR_PASSWORD_FAILED")) {
        tv::ui::information(nullptr, tr("Tip"), tr("plc password cleared failed !"));
        prompt();
    } else if (has(list, "PLC_CLEAR_PASSWORD_SUCCESS")) {
        stopListening();
        tv::ui::information(nullptr, tr("Tip"), tr("plc password cleared success !"));
    } else if (list.value(0).startsWith(QLatin1String("PWD"))) {
        prompt();
    }
}

// ---------------------------------------------------------------------------------------

PLCPassWordLoginOld::PLCPassWordLoginOld(QWidget *parent)
    : baseDlg(tr("Password login"), parent)
{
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
    if (specificPLC *plc = specificPLC::instance())
        connect(plc, &specificPLC::currentStatus, this, &PLCPassWordLoginOld::currentStatusSlot);
    m_prompt = new PassInputDlgOld(this);
    connect(m_prompt->buttonBox, &QDialogButtonBox::accepted, this,
            &PLCPassWordLoginOld::onCheckPassword);
    connect(m_prompt->buttonBox, &QDialogButtonBox::rejected, m_prompt, &QWidget::close);
}

PLCPassWordLoginOld::~PLCPassWordLoginOld()
{
    if (specificPLC *plc = specificPLC::instance())
        disconnect(plc, &specificPLC::currentStatus, this, &PLCPassWordLoginOld::currentStatusSlot);
}

void PLCPassWordLoginOld::onAcceptSlot()
{
    if (firstPassword->text().isEmpty()) {
        tv::ui::information(this, tr("Tip"), tr("Input is empty"));
        return;
    }
    if (firstPassword->text() != secondPassword->text()) {
        tv::ui::information(this, tr("Tip"), tr("Two password does not match"));
        return;
    }
    m_newPassword = secondPassword->text();
    m_newScrambled = scramblePassword(m_newPassword);
    if (specificPLC *plc = specificPLC::instance())
        plc->setPasswordToWrite(m_newScrambled);
    if (communication *link = communication::instance())
        link->passwordCheck();
}

void PLCPassWordLoginOld::onCheckPassword()
{
    m_current = m_prompt->passwordEdit->text();
    if (specificPLC *plc = specificPLC::instance())
        plc->setPasswordToWrite(scramblePassword(m_current));
    if (communication *link = communication::instance())
        link->passwordChange();
}

void PLCPassWordLoginOld::currentStatusSlot(const QStringList &list)
{
    if (deferWhileLinkWaits(this, list, [this](const QStringList &l) { currentStatusSlot(l); }))
        return;
    if (has(list, "PLC_HAS_NO_PASSWORD")) {
        if (specificPLC *plc = specificPLC::instance())
            plc->setPasswordToWrite(m_newScrambled);
        if (communication *link = communication::instance())
            link->passwordLogin();
    } else if (has(list, "PLC_URV_VIIXXUMO")) {
        tv::ui::execDialog(m_prompt);
    } else if (has(list, "PLC_CHANGE_PASSWORD_FAILED")) {
        tv::ui::information(this, tr("Tip"), tr("plc set password failed !"));
    } else if (has(list, "PLC_CHANGE_PASSWORD_SUCCESS")) {
        if (project *p = project::instance())
            p->setPLCPasswordState(2);
        m_prompt->close();
        tv::ui::information(this, tr("Tip"), tr("plc set password success !"));
        close();
    } else if (has(list, "PLC_VERIFY_FAIL")) {
        tv::ui::information(this, tr("Tip"),
                            tr("Current plc does not support password operation !"));
    }
}
