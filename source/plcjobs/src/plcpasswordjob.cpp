/*
 * Changes the controller's password or makes it take effect, and offers a separate query for
 * whether the registers are guarded. Both start() forms lead to run(), and interpret() ends the
 * job on the controller's answer.
 */
#include "plcpasswordjob.h"

#include "communication.h"
#include "plc.h"

PlcPasswordJob::PlcPasswordJob(QObject *parent)
    : PlcJob(parent)
{}

// Holds up the caller until the link is done, because the flag is only read after the exchange.
// False also covers the case where there was nothing to ask.
bool PlcPasswordJob::registersGuarded()
{
    specificPLC *plc = specificPLC::instance();
    communication *link = communication::instance();
    if (!plc || !link)
        return false;
    link->passwordCheckZeroLen();
    link->wait();
    return plc->pwdFlag() == 1;
}

void PlcPasswordJob::start(Action action)
{
    run(action, nullptr);
}

void PlcPasswordJob::start(Action action, const QString &scrambledPassword)
{
    run(action, &scrambledPassword);
}

// A null pointer means that no password is set beforehand. The pointer is used only during this
// call.
void PlcPasswordJob::run(Action action, const QString *scrambledPassword)
{
    specificPLC *plc = specificPLC::instance();
    communication *link = communication::instance();
    m_action = action;
    m_refused = false;
    begin();
    if (!plc || !link) {
        finish(PlcJobResult::failure(QString(), QString()));
        return;
    }
    if (scrambledPassword) {
        plc->setTypePassword(1, *scrambledPassword);
        // The download's exchange ends before the password's starts.
        link->wait();
    }
    if (action == Change)
        link->passwordChange();
    else
        link->passwordTakesEffect();
}

void PlcPasswordJob::interpret(const QStringList &lines)
{
    const QString first = lines.first();
    if (first == QLatin1String("PLC_CHANGE_PASSWORD_SUCCESS") ||
        first == QLatin1String("PLC_PASSWORD_TAKES_EFFECT")) {
        finish(PlcJobResult::success());
    } else if (first == QLatin1String("PLC_CHANGE_PASSWORD_FAILED") ||
               first == QLatin1String("PLC_PASSWORD_TAKES_FAILED")) {
        // Tells a refusal by the controller from a broken link, as both end in the same empty
        // failure.
        m_refused = true;
        finish(PlcJobResult::failure(QString(), QString()));
    }
}
