#pragma once

// Where the EtherCAT pages and editors find the records they edit: the current slave
// of ecatSlaveList, its device (element 1 of devices) or, when a module node is
// selected (slave type 4), its module at ecatCurrentModule. Every lookup is checked;
// a position outside its list gives null, so callers change nothing.

#include "esirecords.h"

#include <QString>
#include <qnamespace.h>

struct EsiPdoMembers;

// 1-based position of the PDO the PDO editor edits in its direction's list; the slave
// page sets it before it opens the editor.
extern int pdoEditPosition;

namespace ecatrec {

// Names of the ready-made PDOs of the easy form.
inline QString customRxName()
{
    return QStringLiteral("customize RXPDO");
}
inline QString customTxName()
{
    return QStringLiteral("customize TXPDO");
}
// Item data of a PDO tree item: the PDO's position in its list.
constexpr int PdoPositionRole = Qt::UserRole + 1;

EtherCATInfo *slave(int position);
EtherCATInfo *currentSlave();
EsiDevice *device(EtherCATInfo *slave);
EsiModule *currentModule(EtherCATInfo *slave);
// The description the current slave is edited from: its selected module for slave
// type 4, else its device. Null when that description does not exist.
EsiProfile *currentProfile();
// The PDO at position of the current description's TxPDO list (direction 1) or RxPDO
// list (any other direction).
EsiPdoMembers *currentPdo(int direction, int position);

} // namespace ecatrec
