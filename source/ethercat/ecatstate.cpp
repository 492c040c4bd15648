/*
 * Holds the global state of the EtherCAT configuration being edited; each default stands both in
 * the definitions here and in the reset functions, so the two have to be changed together.
 */
#include "ecatstate.h"

QList<EtherCATInfo> ecatSlaveList;
int ecatSlaveCount = 0;
int ecatCurrentSlave = 0;
int ecatCurrentModule = 1;
int ecatReferSlave = 0;
bool ecatModified = false;
QString ecatConfigUid;
int ecatCycleTime = 1000;
int ecatCycleOffset = 50;
int ecatDcMode = 2;

void tv::ecat::resetEditingState()
{
    ecatSlaveList.clear();
    ecatSlaveCount = 0;
    ecatCurrentSlave = 0;
    ecatCurrentModule = 1;
    ecatReferSlave = 0;
    ecatModified = false;
    ecatConfigUid.clear();
    resetMasterSettings();
}

void tv::ecat::resetMasterSettings()
{
    ecatCycleTime = 1000;
    ecatCycleOffset = 50;
    ecatDcMode = 2;
}
