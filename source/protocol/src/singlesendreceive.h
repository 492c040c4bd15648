// Operation 23 (expansion-module offline data, warm start) and operations 18 and 19
// (forced clearance of a controller that cannot be restarted).
#pragma once

#include "programcommunication.h"

class singleSendReceive : public programCommunication
{
public:
    void setActionType(const QString &action);
    int getSendFrame(char *buffer, int &length, bool &lengthUnknown);
    int dealRcvFrame(const char *reply, int length, QStringList *messages);

private:
    QString m_action;
};

class Recover : public programCommunication
{
public:
    // Plain text lines of the clearance, without framing.
    static const QByteArray Announcement; // "tv?recover" CR LF, from the controller
    static const QByteArray Answer;       // "tv!recover" CR LF, from us
    static const QByteArray Confirmation; // "tv:success" CR LF, from the controller

    Recover();
    int getInitSendData(char *buffer, int &length);
    int getSendData(char *buffer, int &length) const;
    int dealRcvFrame(const char *reply, int length, QStringList *messages);
    bool answerPending() const { return m_frame.replyKind == 25; }

private:
    void listen();
};

void singleSendReceive_setActionType(const QString &action);
int singleSendReceive_getSendFrame(char *buffer, int &length, bool &lengthUnknown);
int singleSendReceive_dealRcvFrame(char *reply, int length, QStringList *messages);
int recover_getInitSendData(char *buffer, int &length);
int recover_getSendData(char *buffer, int &length);
int recover_dealRcvFrame(char *reply, int length, QStringList *messages);
