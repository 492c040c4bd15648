// The password operations of controllers with older firmware, one exchange (or two, for
// a new password on a controller without one) per run. Each run ends with what the
// controller said; the project's PLC password state records the outcome:
// 0 no password, 1 verified (the project keeps it scrambled), 2 not verified,
// 3 the controller does not support the password protocol.
#pragma once

#include "plcjob.h"

class PlcOldPasswordJob : public PlcJob
{
    Q_OBJECT
public:
    // What the run is for; it decides which replies mean refused and succeeded.
    enum Purpose {
        SetPassword,    // set or change the password (refused/succeeded: change words)
        ClearPassword,  // remove it (clear words)
        VerifyPassword, // make sure it is known before a transfer (verify words)
    };
    enum Action {
        Probe,     // the zero-length check: does the controller hold a password?
        CheckNew,  // the check with the new password; without a password it is set
        Change,    // the change, with the current password
        Remove,    // the removal, with the current password
        ReadWrite, // the verification, with the password given or the project's kept one
        Login,     // the new password, to a controller without one (CheckNew goes on so)
    };
    enum Outcome { NoAnswer, NoPassword, PasswordHeld, Refused, Succeeded, Unsupported };

    struct Parameters
    {
        Purpose purpose = VerifyPassword;
        Action action = Probe;
        // As typed. Empty for ReadWrite: the project's kept (scrambled) password.
        QString password;
    };

    explicit PlcOldPasswordJob(QObject *parent = nullptr);

    void start(const Parameters &parameters);
    Parameters parameters() const { return m_parameters; }
    // What the controller said last. A held password ends a run that sets one; clearing
    // and verifying keep running until the password is given (the next start).
    Outcome outcome() const { return m_outcome; }

protected:
    void interpret(const QStringList &lines) override;

private:
    void end(Outcome outcome, int state);

    Parameters m_parameters;
    QString m_newScrambled;
    Outcome m_outcome = NoAnswer;
};
