/*
 * Answers the extension query without an exchange: the send step hands out length zero, the
 * receive step a fixed result.
 */
#include "passwordextension.h"

#include "vl408/vl408types.h"

int passwordExtension_getSendFrame(char *, int &length)
{
    length = 0;
    return 0;
}

int passwordExtension_dealRcvFrame(char *, int, QStringList *messages)
{
    // Three extension blocks, each with no program.
    if (messages)
        *messages = QStringList{QStringLiteral("EXTENSION"), QStringLiteral("0,0,0/0,0,0/0,0,0")};
    return COMM_OK;
}
