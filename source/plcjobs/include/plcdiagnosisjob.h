// "PLC Diagnosis" on the controller: the error registers read over and over on the
// link's thread until the job is stopped, each list read handed on as it comes.
#pragma once

#include "plcjob.h"

class PlcDiagnosisJob : public PlcJob
{
    Q_OBJECT
public:
    explicit PlcDiagnosisJob(QObject *parent = nullptr);
    // A job going while it reads stops the link's reading, without a word.
    ~PlcDiagnosisJob() override;

    // Starts the reading; errorsRead() comes with every list read. Without a controller
    // model object or a link the job ends failed at once; a failed exchange ends it
    // failed (the link shows why). Nothing while it runs.
    void start();
    // Ends the reading: the link's thread stops, a list still on its way is dropped and
    // the job ends succeeded. Nothing when it does not run.
    void stop();

signals:
    // The register values and the two lamp flags, as the controller model object gives
    // them.
    void errorsRead(const QStringList &values);

protected:
    void interpret(const QStringList &) override {}
};
