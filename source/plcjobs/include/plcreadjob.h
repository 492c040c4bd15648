// The upload ("Read Program") and the verify, which uploads the program and parameters
// to compare them: hands the protocol library the pattern of the chosen parts and follows
// the upload to its end. The upload result file is written by the library.
#pragma once

#include "plcjob.h"

#include <QList>
#include <QString>

// One register range of a data-block upload request.
struct DataBlockReadRange
{
    QString device;
    int start = 0;
    int end = 0;
};

struct PlcReadParameters
{
    QString folder;                            // where the request and the upload result file go
    quint32 parts = 0;                         // vl408::PatternBit of the chosen parts
    QList<DataBlockReadRange> dataBlockRanges; // with the data-block part
};

class PlcReadJob : public PlcJob
{
    Q_OBJECT
public:
    explicit PlcReadJob(QObject *parent = nullptr);

    void setParameters(const PlcReadParameters &parameters) { m_p = parameters; }
    const PlcReadParameters &parameters() const { return m_p; }

    // Works out the pattern of the parts the model has and writes the data-block
    // request; a failure says why.
    PlcJobResult prepare();
    void start();

    quint32 pattern() const { return m_pattern; }
    int remainingSteps() const { return m_remaining; }
    // The upload result file the library writes.
    QString resultPath() const;

protected:
    void interpret(const QStringList &lines) override;
    void emitProgress(float sub, const QString &current, const QString &result, int remaining);

    PlcReadParameters m_p;
    quint32 m_pattern = 0;
    int m_remaining = 0;
};

// The verify: the program (ProgramBit) and the parameters (ParameterBit) read back.
class PlcVerifyJob : public PlcReadJob
{
    Q_OBJECT
public:
    explicit PlcVerifyJob(QObject *parent = nullptr);

protected:
    void interpret(const QStringList &lines) override;
};
