// Operations 10 and 20 (IP settings write and read) and 11 (board information reading).
#pragma once

#include "programcommunication.h"

// Reads or writes IP settings with one object: readIPInfo or setIPInfo prepares m_frame and
// m_reading, and m_reading decides how dealRcvFrame judges the reply. Set the model before
// readIPInfo and keep it until the reply is in, since both sides derive the reply length, 36 or
// 31, from it.
class setPLCIP
{
public:
    void readIPInfo(const QString &selector);
    void setIPInfo(const QStringList &settings);
    int getSendFrame(char *buffer, int &length) const;
    int dealRcvFrame(const char *reply, int length, QStringList *messages);
    void setPLCType(const QString &model) { m_model = model; }

    bool reading() const { return m_reading; }
    int retryCount() const { return m_retryCount; }

private:
    int badReply();

    FRAME_FUN m_frame{};
    bool m_reading = false;
    bool m_refused = false; // the settings handed in could not be framed
    int m_retryCount = 0;
    static constexpr int RetryLimit = 3;
    QString m_model;
};

class informationReading : public programCommunication
{
public:
    int getSendFrame(char *buffer, int &length);
    int dealRcvFrame(const char *reply, int length);
    void infoRead(QStringList &list) const { list = m_information; }

private:
    // Replaced only after both groups of a reply parse, so a failed read leaves the earlier
    // entries. A received group 3412 is stored as 1234.
    QStringList m_information;
};

void setPLCIP_readIPInfo(QString selector);
void setPLCIP_setIPInfo(QStringList settings);
int setPLCIP_getSendFrame(char *buffer, int &length);
int setPLCIP_dealRcvFrame(char *reply, int length, QStringList *messages);
void setPLCIP_setPLCType(QString model);
int infoRead_getSendFrame(char *buffer, int &length);
int infoRead_dealRcvFrame(char *reply, int length);
void infoRead(QStringList &list);
