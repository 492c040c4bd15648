#include "plcpassworddialogs.h"

#include "plcjob.h"

#include "communication.h"
#include "plc.h"
#include "project.h"
#include "scramble.h"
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
    edit = new QLineEdit(dialog);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(16);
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

std::function<void()> &extensionQuery()
{
    static std::function<void()> query;
    return query;
}

bool contains(const QStringList &list, const char *word)
{
    return list.contains(QLatin1String(word));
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
    buildPasswordUi(this, passwordEdit, buttonBox, QStringLiteral("^[0-9A-F]{1,16}$"));
}

// ---------------------------------------------------------------------------------------

PLCPassWordCheckLog::PLCPassWordCheckLog(int mode, QObject *parent)
    : QObject(parent)
    , mode(mode)
{
    qRegisterMetaType<SHEID_RESULT>("SHEID_RESULT");
    if (specificPLC *plc = specificPLC::instance()) {
        connect(plc, &specificPLC::currentStatus, this, &PLCPassWordCheckLog::currentStatusSlot);
        m_listening = true;
    }
}

PLCPassWordCheckLog::~PLCPassWordCheckLog()
{
    disconnectStatus();
}

void PLCPassWordCheckLog::setExtensionQuery(std::function<void()> query)
{
    extensionQuery() = std::move(query);
}

void PLCPassWordCheckLog::startCheck(int how)
{
    communication *link = communication::instance();
    if (!link)
        return;
    if (how == 0) {
        link->passwordCheck();
    } else if (how == 1) {
        link->passwordLogin();
    } else {
        if (mode == Read)
            emit sendShield(SHEID_RESULT());
        link->passwordCheckZeroLen();
    }
}

void PLCPassWordCheckLog::disconnectStatus()
{
    if (!m_listening)
        return;
    m_listening = false;
    if (specificPLC *plc = specificPLC::instance())
        disconnect(plc, &specificPLC::currentStatus, this, &PLCPassWordCheckLog::currentStatusSlot);
}

void PLCPassWordCheckLog::finish(int result)
{
    disconnectStatus();
    if (m_finished)
        return;
    m_finished = true;
    emit statusReturnSig(result);
}

void PLCPassWordCheckLog::askPassword()
{
    PassInputDlg input(nullptr);
    if (tv::ui::execDialog(&input) != QDialog::Accepted) {
        disconnectStatus();
        return;
    }
    const QString scrambled = scramblePassword(input.passwordEdit->text());
    emit sendPassword(scrambled);
    if (specificPLC *plc = specificPLC::instance())
        plc->setTypePassword(1, scrambled);
    if (communication *link = communication::instance())
        link->passwordDeblock();
}

void PLCPassWordCheckLog::queryExtension(int value)
{
    status = value;
    if (extensionQuery()) {
        extensionQuery()();
        return;
    }
    // The answer of a controller without extension blocks, delivered like a status list.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_listening)
                currentStatusSlot(
                    {QStringLiteral("EXTENSION"), QStringLiteral("0,0,0/0,0,0/0,0,0")});
        },
        Qt::QueuedConnection);
}

void PLCPassWordCheckLog::currentStatusSlot(const QStringList &list)
{
    if (!m_listening ||
        deferWhileLinkWaits(this, list, [this](const QStringList &l) { currentStatusSlot(l); }))
        return;
    const QString first = list.value(0);
    if (contains(list, "PLC_HAS_NO_PASSWORD")) {
        if (mode == Read) {
            emit sendShield(SHEID_RESULT());
            queryExtension(1);
        } else {
            finish(1);
        }
    } else if (contains(list, "PLC_URV_VIIXXUMO")) {
        if (mode == Write)
            emit sendPassword(QStringLiteral("Urv_ViixXumo"));
        askPassword();
    } else if (contains(list, "PLC_LOGIN_PASSWORD_SUCCESS")) {
        emit passWordStatus();
        if (mode == Read)
            queryExtension(1);
        else
            finish(1);
    } else if (contains(list, "PLC_VERIFY_PASSWORD_SUCCESS")) {
        if (mode == Read)
            queryExtension(1);
        else
            finish(1);
    } else if (contains(list, "PLC_VERIFY_PASSWORD_FAILED")) {
        tv::ui::information(nullptr, tr("Tip"), tr("PLC password verify failed !"));
        askPassword();
    } else if (contains(list, "GET_EXTENSION_FAILED")) {
        finish(0);
    } else if (first.startsWith(QLatin1String("EXTENSION"))) {
        if (list.size() < 2)
            return;
        const QStringList groups = list.at(1).split(QLatin1Char('/'));
        for (const QString &g : groups) {
            const QString t = g.trimmed();
            const int v = t.isEmpty() || !t.at(0).isDigit() ? 0 : t.at(0).digitValue();
            if (v > 0) {
                status = 2;
                break;
            }
        }
        finish(status);
    } else if (first.startsWith(QLatin1String("SHIELD"))) {
        if (first.endsWith(QLatin1String("SBR")) || first.endsWith(QLatin1String("MAIN"))) {
            queryExtension(0);
        } else if (first.endsWith(QLatin1String("SUCCESS"))) {
            SHEID_RESULT r;
            r.subroutinesShielded = 1;
            if (mainShieldPending) {
                r.mainShielded = 1;
                r.mainShieldFirst = mainShieldValues.value(0).toInt();
                r.mainShieldSecond = mainShieldValues.value(1).toInt();
            }
            emit sendShield(r);
            queryExtension(1);
        } else {
            if (!first.contains(QLatin1Char('/')))
                return;
            mainShieldValues = first.mid(6).trimmed().split(QLatin1Char('/'));
            if (subroutineShieldPending) {
                if (communication *link = communication::instance())
                    link->passwordShieldSbr();
            } else {
                SHEID_RESULT r;
                r.mainShielded = 1;
                r.mainShieldFirst = mainShieldValues.value(0).toInt();
                r.mainShieldSecond = mainShieldValues.value(1).toInt();
                emit sendShield(r);
                queryExtension(1);
            }
        }
    } else if (first.startsWith(QLatin1String("PWD"))) {
        mainShieldValues.clear();
        const int n = first.mid(3).trimmed().toInt();
        if (mode == Write) {
            if (n & 4)
                askPassword();
            else
                finish(1);
        } else if (mode == Read) {
            if (n & 1) {
                tv::ui::information(nullptr, tr("Tip"),
                                    tr("The project is encrypted and uploading is prohibited"));
                finish(0);
            } else if (n & 2) {
                askPassword();
            } else if (n & 8) {
                mainShieldPending = true;
                if (n & 16)
                    subroutineShieldPending = true;
                if (communication *link = communication::instance())
                    link->passwordShieldMain();
            } else if (n & 16) {
                subroutineShieldPending = true;
                if (communication *link = communication::instance())
                    link->passwordShieldSbr();
            } else {
                emit sendShield(SHEID_RESULT());
                queryExtension(1);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------

PLCPassWordVerifyOld::PLCPassWordVerifyOld(QWidget *parent)
    : PassInputDlgOld(parent)
{
    specificPLC *plc = specificPLC::instance();
    project *p = project::instance();
    communication *link = communication::instance();
    if (plc)
        connect(plc, &specificPLC::currentStatus, this, &PLCPassWordVerifyOld::currentStatusSlot);
    if (p && plc && link && p->plcPasswordState() == 1) {
        plc->setPasswordToWrite(p->plcPassword());
        link->passwordReadWrite();
        userTyped = false;
    } else {
        if (link)
            link->passwordCheckZeroLen();
        userTyped = true;
    }
    connect(buttonBox, &QDialogButtonBox::accepted, this, &PLCPassWordVerifyOld::onCheckPassword);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QWidget::close);
}

PLCPassWordVerifyOld::~PLCPassWordVerifyOld()
{
    if (specificPLC *plc = specificPLC::instance())
        disconnect(plc, &specificPLC::currentStatus, this,
                   &PLCPassWordVerifyOld::currentStatusSlot);
}

int PLCPassWordVerifyOld::exec()
{
    communication *link = communication::instance();
    if (!link || link->lastResult() == 0)
        return QDialog::Rejected;
    return PassInputDlgOld::exec();
}

int PLCPassWordVerifyOld::run()
{
    communication *link = communication::instance();
    if (!link || link->lastResult() == 0)
        return QDialog::Rejected;
    return tv::ui::execDialog(this);
}

void PLCPassWordVerifyOld::onCheckPassword()
{
    m_typed = passwordEdit->text();
    if (specificPLC *plc = specificPLC::instance())
        plc->setPasswordToWrite(scramblePassword(m_typed));
    if (communication *link = communication::instance())
        link->passwordReadWrite();
    userTyped = true;
}

void PLCPassWordVerifyOld::currentStatusSlot(const QStringList &list)
{
    project *p = project::instance();
    if (!p ||
        deferWhileLinkWaits(this, list, [this](const QStringList &l) { currentStatusSlot(l); }))
        return;
    if (contains(list, "PLC_HAS_NO_PASSWORD")) {
        p->setPLCPasswordState(0);
        accept();
    } else if (contains(list, "PLC_URV_VIIXXUMO")) {
        // Waits for the password.
    } else if (contains(list, "PLC_VERIFY_PASSWORD_FAILED")) {
        p->setPLCPasswordState(2);
        if (userTyped)
            tv::ui::information(this, tr("Tip"), tr("plc password verify failed !"));
    } else if (contains(list, "PLC_VERIFY_PASSWORD_SUCCESS")) {
        p->setPLCPasswordState(1);
        if (!m_typed.isEmpty())
            p->setPLCPassword(scramblePassword(m_typed));
        accept();
    } else if (contains(list, "PLC_VERIFY_FAIL")) {
        p->setPLCPasswordState(3);
        accept();
    }
}

// ---------------------------------------------------------------------------------------

PLCPassWordClearOld::PLCPassWordClearOld(QWidget *parent)
    : PassInputDlgOld(parent)
{
    if (specificPLC *plc = specificPLC::instance())
        connect(plc, &specificPLC::currentStatus, this, &PLCPassWordClearOld::currentStatusSlot);
    if (communication *link = communication::instance())
        link->passwordCheckZeroLen();
    connect(buttonBox, &QDialogButtonBox::accepted, this, &PLCPassWordClearOld::onCheckPassword);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QWidget::close);
}

PLCPassWordClearOld::~PLCPassWordClearOld()
{
    if (specificPLC *plc = specificPLC::instance())
        disconnect(plc, &specificPLC::currentStatus, this, &PLCPassWordClearOld::currentStatusSlot);
}

void PLCPassWordClearOld::onCheckPassword()
{
    m_typed = passwordEdit->text();
    if (specificPLC *plc = specificPLC::instance())
        plc->setPasswordToWrite(scramblePassword(m_typed));
    if (communication *link = communication::instance())
        link->passwordRemove();
}

void PLCPassWordClearOld::currentStatusSlot(const QStringList &list)
{
    if (deferWhileLinkWaits(this, list, [this](const QStringList &l) { currentStatusSlot(l); }))
        return;
    if (contains(list, "PLC_HAS_NO_PASSWORD")) {
        close();
        tv::ui::information(this, tr("Tip"), tr("plc password cleared success !"));
    } else if (contains(list, "PLC_URV_VIIXXUMO")) {
        // Waits for the password.
    } else if (contains(list, "PLC_CLEAR_PASSWORD_FAILED")) {
        tv::ui::information(this, tr("Tip"), tr("plc password cleared failed !"));
    } else if (contains(list, "PLC_CLEAR_PASSWORD_SUCCESS")) {
        if (project *p = project::instance())
            p->setPLCPasswordState(0);
        close();
        tv::ui::information(this, tr("Tip"), tr("plc password cleared success !"));
    } else if (contains(list, "PLC_VERIFY_FAIL")) {
        close();
        tv::ui::information(this, tr("Tip"),
                            tr("Current plc does not support password operation !"));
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
    plc->setPasswordToWrite(noPasswordMarker());
    const int state = p->plcPasswordState();
    if (state == 0 || state == 3)
        return true;
    {
        PLCPassWordVerifyOld verify(parent);
        if (verify.run() != QDialog::Accepted)
            return false;
    }
    const int after = p->plcPasswordState();
    if (after == 2)
        return false;
    plc->setPasswordToWrite(after == 1 ? p->plcPassword() : noPasswordMarker());
    return true;
}
