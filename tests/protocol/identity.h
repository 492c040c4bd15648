// The controller identity the protocol library keeps process-wide, set for the time of one
// test: the firmware version and the identification text of the connection test.
#pragma once

#include "programcommunication.h"

#include <QString>

struct Identity
{
    Identity(const QString &model, const QString &version)
    {
        programCommunication::m_plcVersion = version;
        programCommunication::m_oriplcInfo = model + QStringLiteral("-32");
    }
    ~Identity()
    {
        programCommunication::m_plcVersion.clear();
        programCommunication::m_oriplcInfo.clear();
    }
    Identity(const Identity &) = delete;
    Identity &operator=(const Identity &) = delete;
};
