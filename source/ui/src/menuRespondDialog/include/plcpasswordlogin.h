#pragma once

#include "basedlg.h"
#include "plcjob.h"

#include <QObject>
#include <QStringList>

class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class PassInputDlgOld;
class PlcOldPasswordJob;
class PlcPasswordClearJob;

// "Password Login/Modify" on current firmware: the download password and what it
// protects, kept by the controller model object for the next download.
class PLCPassWordLogin : public baseDlg
{
    Q_OBJECT
public:
    explicit PLCPassWordLogin(QWidget *parent);
    ~PLCPassWordLogin() override;

    QLineEdit *firstPassword = nullptr;
    QLineEdit *secondPassword = nullptr;
    QCheckBox *prohibitUpload = nullptr;
    QCheckBox *prohibitDownload = nullptr;
    QCheckBox *shieldMain = nullptr;
    QCheckBox *shieldSubroutine = nullptr;
    QCheckBox *prohibitRegisters = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

public slots:
    void onAcceptSlot();
    void onClickSlot(bool state);
    void onRegisterClickSlot(bool state);

private:
    void loadDownloadPassword();

    QString m_password;
    int m_permissions = 0;
};

// Removes the password of a controller of the current protocol: follows the clear job,
// prompts for the password when it asks and reports the outcome. It has no window of
// its own.
class checkPwdHandle : public QObject, private PlcJobDelegate
{
    Q_OBJECT
public:
    explicit checkPwdHandle(QObject *parent);
    ~checkPwdHandle() override;
    bool isListening() const;

public slots:
    // A status list of the controller model object, for the job while it listens.
    void currentStatusSlot(const QStringList &list);

private:
    void warn(const QString &, const QString &) override {}
    bool confirm(Question) override { return true; }
    bool askPassword(QString &typed) override;
    void notify(Notice notice) override;
    void jobFinished();

    PlcPasswordClearJob *m_job = nullptr;
};

// "Password Login/Modify" on older firmware: sets or changes the controller's password
// at once, over the older protocol.
class PLCPassWordLoginOld : public baseDlg
{
    Q_OBJECT
public:
    explicit PLCPassWordLoginOld(QWidget *parent);
    ~PLCPassWordLoginOld() override;

    QLineEdit *firstPassword = nullptr;
    QLineEdit *secondPassword = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
    PassInputDlgOld *currentPrompt() const { return m_prompt; }

public slots:
    void onAcceptSlot();
    void onCheckPassword();
    void currentStatusSlot(const QStringList &list);

private:
    void jobFinished();

    PlcOldPasswordJob *m_job = nullptr;
    PassInputDlgOld *m_prompt = nullptr;
    QString m_newPassword;
    QString m_current;
};
