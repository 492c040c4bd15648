#pragma once

// EtherCAT editing state: the network the configuration dialogs are editing.
// GUI thread only, no lock. It sits here rather than with the dialogs because
// the ENI writer and the slave list access layer read it too.

#include "esirecords.h"

#include <QList>
#include <QString>

extern QList<EtherCATInfo> ecatSlaveList; // configured slaves in network order
extern int ecatSlaveCount;                // slave nodes, as the dialog last counted them
extern int ecatCurrentSlave;              // index in ecatSlaveList shown on the slave page
extern int ecatCurrentModule;             // selected module of the current slave
extern int ecatReferSlave;                // 1-based DC reference slave, 0 for none
extern bool ecatModified;
extern QString ecatConfigUid; // 32 hex digits of the last configuration
extern int ecatCycleTime;     // master cycle period, microseconds
extern int ecatCycleOffset;   // cycle offset, percent
extern int ecatDcMode;        // 1 master shift, 2 bus shift

namespace tv::ecat {
// Back to the start-up values (the network dialog does this when it closes).
void resetEditingState();
// The master's cycle, offset and clock adjustment back to the start-up values: a network
// opened takes them from its file alone, never from one edited and refused before.
void resetMasterSettings();
} // namespace tv::ecat
