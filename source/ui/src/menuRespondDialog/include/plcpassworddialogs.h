#pragma once

#include "basedlg.h"
#include "plcjob.h"
#include "plcpasswordcheckjob.h"

#include <QObject>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class QDialogButtonBox;
class QLineEdit;

// Asks for one controller password of the current protocol.
class PassInputDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit PassInputDlg(QWidget *parent = nullptr);
    QLineEdit *passwordEdit = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    // The characters a password may hold: letters, digits, the underscore and
    // !@#$%^&*`\~()[]{}|;:'",<>./-+=
    static const char *const Pattern;

public slots:
    void acceptSlot();
    void closeSlot();
};

// Asks for one hexadecimal password of the older protocol; its owner handles OK.
class PassInputDlgOld : public baseDlg
{
    Q_OBJECT
public:
    explicit PassInputDlgOld(QWidget *parent = nullptr);
    QLineEdit *passwordEdit = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

// The controller password check of a transfer on current firmware: follows the check job,
// asks the user for the password when the job needs it, and reports one result (0 stop,
// 1 go ahead, 2 encrypted extension blocks when reading).
class PLCPassWordCheckLog : public QObject, private PlcJobDelegate
{
    Q_OBJECT
public:
    enum Mode { Read = PlcPasswordCheckJob::Read, Write = PlcPasswordCheckJob::Write };
    PLCPassWordCheckLog(int mode, QObject *parent);
    ~PLCPassWordCheckLog() override;

    // 0 password check, 1 login, any other value the zero-length check.
    void startCheck(int how);
    bool isListening() const;
    PlcPasswordCheckJob *job() const { return m_job; }

    // The extension-block query (see PlcPasswordCheckJob::setExtensionQuery).
    static void setExtensionQuery(std::function<void()> query);

signals:
    void passWordStatus();
    void sendPassword(QString password);
    void sendShield(SHEID_RESULT result);
    void statusReturnSig(int status);

public slots:
    // A status list of the controller model object, for the job while it listens.
    void currentStatusSlot(const QStringList &list);

private:
    void warn(const QString &, const QString &) override {}
    bool confirm(Question) override { return true; }
    bool askPassword(QString &typed) override;
    void notify(Notice notice) override;

    PlcPasswordCheckJob *m_job = nullptr;
};

class PlcOldPasswordJob;

// Older firmware: makes sure the controller password is known before a transfer; the
// job records the outcome in the project's PLC password state.
class PLCPassWordVerifyOld : public PassInputDlgOld
{
    Q_OBJECT
public:
    explicit PLCPassWordVerifyOld(QWidget *parent);
    ~PLCPassWordVerifyOld() override;
    // Rejected without showing anything when the link did not send the first frame.
    int exec() override;
    // Runs the verification through the interaction seam, with the same refusal.
    int run();

public slots:
    void onCheckPassword();
    // A status list of the controller model object, for the running job.
    void currentStatusSlot(const QStringList &list);

private:
    void jobFinished();

    PlcOldPasswordJob *m_job = nullptr;
    QString m_typed;
    bool userTyped = false;
};

// Older firmware: removes the controller's password.
class PLCPassWordClearOld : public PassInputDlgOld
{
    Q_OBJECT
public:
    explicit PLCPassWordClearOld(QWidget *parent);
    ~PLCPassWordClearOld() override;

public slots:
    void onCheckPassword();
    // A status list of the controller model object, for the running job.
    void currentStatusSlot(const QStringList &list);

private:
    void jobFinished();

    PlcOldPasswordJob *m_job = nullptr;
    QString m_typed;
};

// Status lists that arrive while the link still waits for the exchange they report on are
// handed back a moment later: a reaction may start the next exchange only once the
// previous one has ended. True when the list was deferred.
bool deferWhileLinkWaits(QObject *receiver, const QStringList &list,
                         std::function<void(const QStringList &)> again);

// The text that tells the protocol library there is no password to send (the setting
// protocol/noDownloadPassword, "_YSIUWB_" by default).
QString noPasswordMarker();

// The steps the transfer dialogs take on older firmware before a program moves: the
// no-password marker, then the verification unless the state says it is not needed.
// False when the transfer is to stop.
bool prepareOldFirmwarePassword(QWidget *parent);
