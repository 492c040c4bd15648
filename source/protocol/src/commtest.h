// Operation 1: connection test and identification of the connected controller.
#pragma once

#include "programcommunication.h"

#include <QMap>

// Holds the position in the test and the identity it found. Frame building, checksums, retry
// counting and parameter decoding come from programCommunication, whose m_frame carries the
// request between getSendData and dealData.
class commtest : public programCommunication
{
public:
    commtest();

    void setPlcType(const QString &model, const QMap<QString, QString> &mapping);
    int getSendData(char *buffer, int &length) const;
    int dealData(const char *reply, int length, QStringList *lines);
    void initSendData();
    void setWriteEnd() { initSendData(); }
    // Leaves both arguments untouched, so a caller must initialise them itself.
    void getStatus(QString &, int &) {}
    bool isOldPlc() const;
    void getCapacityParameter(int &programSteps, int &annotationCount) const;

    int step() const { return m_step; }
    QString generation() const { return m_generation; }
    QString version() const { return m_version; }
    QString oriPlcType() const { return m_oriPlcType; }

private:
    void getModelAndVersionNew(FRAME_FUN &frame);
    bool checkOldPLCVersion(const char *reply, int length);
    bool check_VERSION(const char *reply, int length, QStringList *lines);

    // Names the request whose reply is awaited, 1 (enquiry) to 5 (last parameter chunk).
    int m_step = 1;
    QString m_generation;
    QString m_version;
    // The type the controller itself reported, before any redirection; empty when its index is
    // outside 1 to 9.
    QString m_oriPlcType;
    QMap<QString, QString> m_typeMapping;
};

void commtest_setPlcType(QString model, QMap<QString, QString> mapping);
int commtest_getSendFrame(char *buffer, int &length);
int commtest_dealRcvFrame(char *reply, int length, QStringList *lines);
bool commtest_isOldPlc();
bool isPLCRun();
void getCapacityParameter(int &programSteps, int &annotationCount);
