// Operations 5 and 6: run and stop the controller by forcing its special relays.
#pragma once

#include "programcommunication.h"

class plcFuncton : public programCommunication
{
public:
    plcFuncton();
    int getSendFrame(int operation, char *buffer, int &length);
    int dealRcvFrame(const char *reply, int length);
    // Every controller action begins with the model broadcast and the connection test, so
    // a run sequence left behind by an abandoned exchange starts afresh here.
    void setPlcType(const QString &model);
    int step() const { return m_frame.replyKind; }

private:
    void buildForce(const char *body, int step);
    bool m_resend = false;
};

int plcFuncton_getSendFrame(int operation, char *buffer, int &length);
int plcFuncton_dealRcvFrame(char *reply, int length);
void plcFuncton_setPlcType(QString model);
