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

// Where the lists go: the other models' list and the RZ50 family's list in the 16-bit
// areas at 1400h and 1790h, and the RZ50 family's list in RZ60's own 32-bit areas at
// 00700000h and 00710000h (firmware v1.08 on), whose 16-bit addresses name other devices.
enum class Layout { Other, Rz50, Rz60 };
Layout layoutOf(const QString &model, const QString &firmware);
QByteArray requestFrame(Layout layout);
QByteArray resultFrame(Layout layout);
int resultReplyLength(Layout layout);
// Whether a reply acknowledges the request frame (RZ60: the echo of its end address).
bool acknowledgesRequest(Layout layout, const char *reply, int length);
// The values and the two flag lines of a result reply (already checked as a frame);
// false when the reply does not carry the whole result area.
bool report(Layout layout, const char *reply, int length, QStringList &out);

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
    plcdiagnosis::Layout m_layout = plcdiagnosis::Layout::Other;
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
