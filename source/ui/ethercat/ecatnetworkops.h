#pragma once

// What the network dialog does to its tree and slave records that needs no dialog: the
// slave texts, the pass that numbers the slaves and gives every PDO entry its PLC
// address, and the naming of a modular slave's module instances ("DI16_0", "DI16_1").

#include "esirecords.h"

#include <QList>
#include <QString>

class QTreeWidgetItem;

namespace tv::ecat {

// "Slave_%1  " followed by the device name.
QString slaveNodeText(int stationAddress, const QString &deviceName);
// The device name of a slave node's column-1 text (from its third blank-separated part).
QString deviceNameOf(const QString &slaveText);
// Column 1 of a module node ("name;type") split at the first ";".
moduleNameType splitModuleText(const QString &text);

bool hasDigitalPdo(const EtherCATInfo &slave);
bool moduleIsDigital(const QString &name, const QString &type, const EtherCATInfo &slave);

// Walks master's subtree: slave node i (child i of master) pairs with slaves[i]. Shows
// every slave's position and its station address, which it keeps: an address is the
// slave's, set by the user or given when it was added, and follows it when it moves.
// Gives every PDO entry of the slaves and their modules an X/Y (octal bit) or W (decimal
// word) address. Drives get no addresses.
void assignAddresses(QTreeWidgetItem *master, QList<EtherCATInfo> &slaves);

// The highest station address the network uses; every address is taken up to 10000.
constexpr int MaxStationAddress = 10000;
bool stationAddressFree(const QList<EtherCATInfo> &slaves, int address);
// The address a slave added to the network gets: one above the highest in use (0 for the
// first), else the lowest free one; -1 when none is free.
int nextStationAddress(const QList<EtherCATInfo> &slaves);

// The next free instance name for a module definition: name + "_" + (highest number in use
// for that name and type + 1). Appends the pair to moduleAssignments and adds the instance
// to modules; returns "newname;type".
QString uniqueModuleName(EtherCATInfo &slave, moduleNameType &nameType);
// Appends a copy of the first module named definitionName of that type, renamed.
void addModuleInstance(EtherCATInfo &slave, const QString &definitionName,
                       const moduleNameType &nameType);
// Removes the instance from modules and moduleAssignments and closes the numbering gap
// of the same definition that follows it.
void removeModuleInstance(EtherCATInfo &slave, const moduleNameType &nameType);
// Exchanges the instance with its neighbour (up: the one before), in modules and in
// moduleAssignments; same-definition neighbours swap names so numbering stays in order.
void moveModuleInstance(EtherCATInfo &slave, const moduleNameType &nameType, bool up);

} // namespace tv::ecat
