// Operation 8: setting the controller clock and clearing storage areas.
#pragma once

#include "programcommunication.h"

// Carries one operation from a request string to frames and judged replies: initArray receives the
// request, getSendFrame fills the caller's buffer and dealRcvFrame takes the reply. Because
// getSendFrame is const, it cannot move m_step, so the step has to advance elsewhere. Each Flag is
// a separate bit, which lets one int hold several at once: FlagAll with FlagClock is 0x09.
class setPLCClock : public programCommunication
{
public:
    enum Flag {
        FlagAll = 0x01,
        FlagByte = 0x02,
        FlagWord = 0x04,
        FlagClock = 0x08,
        FlagModule = 0x10,
        FlagProgram = 0x20,
        FlagNet = 0x40,
        FlagCom = 0x80,
        FlagRs2 = 0x100,
    };

    setPLCClock();
    void initArray(const QString &request);
    int getSendFrame(char *buffer, int &length) const;
    int dealRcvFrame(const char *reply, int length, QStringList *messages);
    void setPlcType(const QString &model) { m_plcType = model; }

    int step() const { return m_step; }
    int flags() const { return m_flags; }
    QString clockData() const { return m_clockData; }

private:
    int fail();
    int failedExchange();
    void buildClear(char digit);

    int m_step = 0;
    int m_flags = 0;
    QString m_clockData;
    QString m_statusText;
    bool m_requestValid = true;
};

void setPLCClock_setClockInfo(QString request);
int setPLCClock_getSendFrame(char *buffer, int &length);
int setPLCClock_dealRcvFrame(char *reply, int length, QStringList *messages);
void setPLCClock_setPlcType(QString model);
