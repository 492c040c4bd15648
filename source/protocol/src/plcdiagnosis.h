// Fault diagnosis (operation 7): registers the controller's error registers and flags in
// its request area once, then reads the result area again and again; each good reply is a
// "Fault Diagnosis" report. The online monitor uses the same frames for its diagnosis rounds.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace plcdiagnosis {

// The RZ50 family of the diagnosis lists: "RZ50", "RZ52" and "RZ60".
bool isRZ50Model(const QString &model);
QByteArray requestFrame(bool rz50);
QByteArray resultFrame(bool rz50);
int resultReplyLength(bool rz50);
// The values and the two flag lines of a result reply (already checked as a frame);
// false when the reply is shorter than the result area.
bool report(bool rz50, const char *reply, int length, QStringList &out);

} // namespace plcdiagnosis

class plcDiagnosis
{
public:
    void setPlcType(const QString &model) { m_model = model; }
    int addrMerge();
    int getSendFrame(char *buffer, int &length);
    int dealRcvFrame(const char *reply, int length, QStringList *messages);

    static constexpr int RetryLimit = 3;

private:
    QString m_model;
    int m_retries = 0;
    QByteArray m_request;
    QByteArray m_result;
    int m_resultReply = 0;
    bool m_requestSent = false;
    bool m_requestAwaited = false; // the last frame sent was the request
};

void plcDiagnosis_setPlcType(const QString &model);
int plcDiagnosis_addrMerge();
int plcDiagnosis_getSendFrame(char *buffer, int &length);
int plcDiagnosis_dealRcvFrame(char *reply, int length, QStringList *messages);
