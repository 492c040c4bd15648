// The controller password check before a transfer on current firmware: asks what the
// controller's password protects, has the password asked for when one is needed and
// unlocks the controller with it; when reading, finds out which program parts are
// shielded and whether encrypted extension blocks are held.
#pragma once

#include "plcjob.h"

#include <QtGlobal>

#include <functional>

// Which program parts the controller shields from reading.
struct SHEID_RESULT
{
    qint32 mainShielded = 0;
    qint32 subroutinesShielded = 0;
    qint32 mainShieldFirst = 0;
    qint32 mainShieldSecond = 0;
};
Q_DECLARE_METATYPE(SHEID_RESULT)

class PlcPasswordCheckJob : public PlcJob
{
    Q_OBJECT
public:
    enum Mode { Read = 2, Write = 4 };
    // How the check starts. Before Check the caller hands the password to check to the
    // controller model object (setTypePassword), before Login the download password.
    enum Start { Check = 0, Login = 1, ZeroLength = 2 };
    // The exchanges, as progress reports them.
    enum Step {
        CheckingPassword,
        LoggingIn,
        ReadingProtection,
        Unlocking,
        ReadingMainShield,
        ReadingSubroutineShield,
        ReadingExtensionBlocks
    };

    explicit PlcPasswordCheckJob(Mode mode, QObject *parent = nullptr);

    Mode mode() const { return m_mode; }
    // Follows the controller's status lists from now on, without starting an exchange.
    void listen();
    // Any value but Check and Login starts the zero-length check.
    void start(int how);
    // Once ended with a verdict: 0 stop, 1 go ahead, 2 the controller holds encrypted
    // extension blocks (reading only). -1 when it ended without one (cancelled prompt,
    // failed link) or has not ended.
    int verdict() const { return m_verdict; }

    // The extension-block query. Without one the answer of a controller without
    // extension blocks comes back, as the protocol library gives it.
    static void setExtensionQuery(std::function<void()> query);

signals:
    // The controller took the download password's login.
    void loggedIn();
    // A password going to the controller: the held-password marker when writing, and the
    // scrambled text of each password typed.
    void passwordSent(const QString &password);
    // Reading: what the controller shields.
    void shieldsFound(const SHEID_RESULT &result);

protected:
    void interpret(const QStringList &lines) override;

private:
    void end(int verdict);
    void askPassword();
    void queryExtension(int value);

    Mode m_mode;
    bool m_mainShieldPending = false;
    bool m_subroutineShieldPending = false;
    QStringList m_mainShieldValues;
    int m_extensionVerdict = 0;
    int m_verdict = -1;
    bool m_listened = false;
};
