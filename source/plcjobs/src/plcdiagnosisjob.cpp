#include "plcdiagnosisjob.h"

#include "communication.h"
#include "communicationthread.h"
#include "plc.h"
#include "vl408/vl408types.h"
#include "vl408/vl408variable.h"

PlcDiagnosisJob::PlcDiagnosisJob(QObject *parent)
    : PlcJob(parent)
{}

PlcDiagnosisJob::~PlcDiagnosisJob()
{
    if (!isRunning())
        return;
    if (communication *link = communication::instance())
        link->stopThread();
}

void PlcDiagnosisJob::start()
{
    if (isRunning())
        return;
    specificPLC *plc = specificPLC::instance();
    communication *link = communication::instance();
    begin();
    if (!plc || !link) {
        finish(PlcJobResult::failure(QString(), QString()));
        return;
    }
    follow(connect(plc, &PLC::faultDiagnosisData, this, [this](const QStringList &values) {
        if (isRunning())
            emit errorsRead(values);
    }));
    plc->setCommunicateType(COMM_DIAGNOSIS);
    QList<VARIABLE> none;
    plc->addrMerge(none);
    link->startThread();
}

void PlcDiagnosisJob::stop()
{
    if (!isRunning())
        return;
    finish(PlcJobResult::success());
    communication *link = communication::instance();
    if (!link)
        return;
    // A read the user no longer waits for is not waited for: the thread ends at its next
    // empty read, and a controller that stays silent is no failure to show.
    if (communicationThread *thread = link->thread())
        thread->requestCancel();
    link->stopThread();
}
