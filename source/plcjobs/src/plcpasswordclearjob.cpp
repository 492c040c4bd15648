/*
 * Removes the controller's password. The protection is read first; if there is a password the user
 * is asked for it and the removal is sent, again after each refusal until it succeeds or the user
 * gives up.
 */
#include "plcpasswordclearjob.h"

#include "communication.h"
#include "plc.h"
#include "scramble.h"

PlcPasswordClearJob::PlcPasswordClearJob(QObject *parent)
    : PlcJob(parent)
{}

void PlcPasswordClearJob::start()
{
    m_outcome = None;
    begin();
    communication *link = communication::instance();
    if (!link) {
        finish(PlcJobResult::failure(QString(), QString()));
        return;
    }
    reportStep(ReadingProtection);
    link->passwordCheckZeroLen();
}

// The password has to be set before passwordRemove(), which takes no argument. A cancelled dialog
// ends the job with the outcome still None.
void PlcPasswordClearJob::askPassword()
{
    QString typed;
    if (!PlcJob::askPassword(typed)) {
        finish(PlcJobResult::cancelled());
        return;
    }
    if (specificPLC *plc = specificPLC::instance())
        plc->setTypePassword(2, scramblePassword(typed));
    reportStep(Removing);
    if (communication *link = communication::instance())
        link->passwordRemove();
}

// The first rule that matches decides; anything else leaves the job waiting.
void PlcPasswordClearJob::interpret(const QStringList &list)
{
    if (list.contains(QLatin1String("PLC_HAS_NO_PASSWORD"))) {
        // A controller with nothing to remove is a success as well; the outcome, set before
        // finish(), tells listeners which case it was.
        m_outcome = NoPassword;
        finish(PlcJobResult::success());
    } else if (list.contains(QLatin1String("PLC_CLEAR_PASSWORD_FAILED"))) {
        notify(PlcJobDelegate::ClearRefused);
        askPassword();
    } else if (list.contains(QLatin1String("PLC_CLEAR_PASSWORD_SUCCESS"))) {
        m_outcome = Cleared;
        finish(PlcJobResult::success());
    } else if (list.value(0).startsWith(QLatin1String("PWD"))) {
        // The controller holds a password; what it protects does not matter here.
        askPassword();
    }
}
