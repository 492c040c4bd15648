// Operations 12 to 17, 24 to 27, 30 and 31: the controller password, in the protocol of
// current controllers (plcPasswordSetup) and of old RZ10 to RZ30 firmware
// (plcPasswordSetupOld). One frame and one reply per operation; the reply becomes a
// status word for the password dialogs.
#pragma once

#include "programcommunication.h"

class plcPasswordSetup : public programCommunication
{
public:
    enum SendType {
        CHECK = 0,
        CHECKZEROLEN = 1,
        LOGIN = 2,
        CHANGE = 3,
        READWRITE = 4,
        REMOVE = 5,
        SHIELDSBR = 6,
        SHIELDMAIN = 7,
        DEBLOCK = 8,
        TAKES_EFFECT = 9,
        CHECKOLD = 11,
        CLEAR = 12,
    };

    plcPasswordSetup();
    void setTypePassword(int kind, const QString &password);
    int getSendData(char *buffer, int &length, int sendType);
    int dealData(const char *reply, int length, QStringList *messages);

    int passwordKind() const { return m_kind; }
    bool hasPassword() const { return !m_password.isEmpty(); }

private:
    void toRest();
    QByteArray countAndPassword() const;

    int m_kind = 0;
    QString m_password;
};

class plcPasswordSetupOld : public programCommunication
{
public:
    plcPasswordSetupOld();
    void setPasswordToWrite(const QString &password);
    int getSendData(char *buffer, int &length, int sendType);
    int dealData(const char *reply, int length, QStringList *messages);

    bool hasPassword() const { return !m_password.isEmpty(); }

private:
    void toRest();
    void buildPasswordFrame(char subCommand, int replyLen, int replyKind);

    QString m_password;
};

// The operation number's frame selector of the current protocol (-1: none).
int plcPasswordSetup_sendTypeOf(int operation);

void plcPasswordSetup_setTypePassword(int kind, const QString &password);
int plcPasswordSetup_getSendData(char *buffer, int &length, int sendType);
int plcPasswordSetup_dealRcvFrame(char *reply, int length, QStringList *messages);
void plcPasswordSetupOld_setPasswordToWrite(const QString &password);
int plcPasswordSetupOld_getSendData(char *buffer, int &length, int sendType);
int plcPasswordSetupOld_dealRcvFrame(char *reply, int length, QStringList *messages);
