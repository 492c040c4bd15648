/*
 * Runs one password exchange per start() and turns the controller's status words into an outcome.
 * The action picks what is sent, while the purpose picks which status words count as success or
 * refusal. end() records the outcome, updates the open project's password state and only then
 * finishes the job, so a listener to the result finds both up to date.
 */
#include "plcoldpasswordjob.h"

#include "communication.h"
#include "plc.h"
#include "project.h"
#include "scramble.h"

#include <QCoreApplication>

namespace {

bool holds(const QStringList &list, const char *word)
{
    return list.contains(QLatin1String(word));
}

} // namespace

PlcOldPasswordJob::PlcOldPasswordJob(QObject *parent)
    : PlcJob(parent)
{}

void PlcOldPasswordJob::start(const Parameters &parameters)
{
    // Status lists still queued answer the previous run's exchange: they go to it first.
    if (isRunning())
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // Stored only after the queued lists have been delivered, because interpret() reads the
    // purpose from here and must judge those lists by the old one.
    m_parameters = parameters;
    m_outcome = NoAnswer;
    begin();
    specificPLC *plc = specificPLC::instance();
    communication *link = communication::instance();
    if (!plc || !link) {
        finish(PlcJobResult::failure(QString(), QString()));
        return;
    }
    reportStep(parameters.action);
    switch (parameters.action) {
    case Probe: link->passwordCheckZeroLen(); break;
    case Login:
        // Kept beyond this call: interpret() hands it over again if a controller turns out to have
        // no password to change.
        m_newScrambled = scramblePassword(parameters.password);
        plc->setPasswordToWrite(m_newScrambled);
        link->passwordLogin();
        break;
    case CheckNew:
        m_newScrambled = scramblePassword(parameters.password);
        plc->setPasswordToWrite(m_newScrambled);
        link->passwordCheck();
        break;
    case Change:
        plc->setPasswordToWrite(scramblePassword(parameters.password));
        link->passwordChange();
        break;
    case Remove:
        plc->setPasswordToWrite(scramblePassword(parameters.password));
        link->passwordRemove();
        break;
    case ReadWrite: {
        const project *p = project::instance();
        // An empty password means the one remembered in the project. That one is passed on as it
        // is, since end() stored it already scrambled; scrambling it again would change it.
        plc->setPasswordToWrite(parameters.password.isEmpty()
                                    ? (p ? p->plcPassword() : QString())
                                    : scramblePassword(parameters.password));
        link->passwordReadWrite();
        break;
    }
    }
}

// A negative state leaves the project's password state alone. A controller without a password
// counts as success too, so a caller that must tell the two apart has to look at the outcome.
void PlcOldPasswordJob::end(Outcome outcome, int state)
{
    m_outcome = outcome;
    project *p = project::instance();
    if (p && state >= 0)
        p->setPLCPasswordState(state);
    // Only a verified, non-empty password is remembered, for later ReadWrite runs that bring none.
    if (p && outcome == Succeeded && m_parameters.purpose == VerifyPassword &&
        !m_parameters.password.isEmpty())
        p->setPLCPassword(scramblePassword(m_parameters.password));
    finish(outcome == Succeeded || outcome == NoPassword
               ? PlcJobResult::success()
               : PlcJobResult::failure(QString(), QString()));
}

// The first rule that matches decides; anything else leaves the job waiting.
void PlcOldPasswordJob::interpret(const QStringList &list)
{
    const Purpose purpose = m_parameters.purpose;
    const char *refused = purpose == SetPassword     ? "PLC_CHANGE_PASSWORD_FAILED"
                          : purpose == ClearPassword ? "PLC_CLEAR_PASSWORD_FAILED"
                                                     : "PLC_VERIFY_PASSWORD_FAILED";
    const char *succeeded = purpose == SetPassword     ? "PLC_CHANGE_PASSWORD_SUCCESS"
                            : purpose == ClearPassword ? "PLC_CLEAR_PASSWORD_SUCCESS"
                                                       : "PLC_VERIFY_PASSWORD_SUCCESS";
    const bool verify = purpose == VerifyPassword;
    // The run does not end here when a password is being set: it goes on with a login, and a later
    // status list decides it.
    if (holds(list, "PLC_HAS_NO_PASSWORD")) {
        if (purpose == SetPassword) {
            // Nothing to change: the new password goes in by login.
            if (specificPLC *plc = specificPLC::instance())
                plc->setPasswordToWrite(m_newScrambled);
            reportStep(Login);
            if (communication *link = communication::instance())
                link->passwordLogin();
            return;
        }
        end(NoPassword, verify ? 0 : -1);
    } else if (holds(list, "PLC_URV_VIIXXUMO")) {
        // Setting a password asks for the current one; clear and verify wait for it.
        if (purpose == SetPassword)
            end(PasswordHeld, -1);
        else
            m_outcome = PasswordHeld;
    } else if (holds(list, refused)) {
        end(Refused, verify ? 2 : -1);
    } else if (holds(list, succeeded)) {
        // The state stored is 2 after setting a password, 0 after clearing one and 1 after
        // verifying one.
        end(Succeeded, purpose == SetPassword ? 2 : purpose == ClearPassword ? 0 : 1);
    } else if (holds(list, "PLC_VERIFY_FAIL")) {
        // State 3 is recorded only when verifying; for the other purposes the project keeps what
        // it had.
        end(Unsupported, verify ? 3 : -1);
    }
}
