#pragma once

// In-memory form of an EtherCAT network configuration (ENI) file. The protocol
// library shares these definitions: member order and types are part of its
// interface. Every member but count is the exact text of its XML element;
// lists have no placeholder.

#include <QList>
#include <QString>

struct entry_eni_t
{
    QString index;
    QString subIndex;
    QString bitLen;
    QString name;
    QString comment;
    QString dataType;
};

struct pdo_eni_t
{
    QString sm;
    QString index;
    QString name;
    QList<entry_eni_t> entries; // all PDOs of one direction, merged
};

struct module_eni_t
{
    QString moduleIdent;
    QString name;
    QString type;
    QString index;
    pdo_eni_t txPdo;
    pdo_eni_t rxPdo;
};

struct info_eni_t
{
    QString name;
    QString physAddr;
    QString autoIncAddr;
    QString physics;
    QString vendorId;
    QString productCode;
    QString revisionNo;
    QString operationMode;
    QString slaveType;
    QString slotNumber;
};

struct slave_eni_t
{
    info_eni_t info;
    pdo_eni_t txPdo;
    pdo_eni_t rxPdo;
    QList<module_eni_t> modules;
    QString protocol;
    QString referenceClock;
    QString cycleTime0;
    QString cycleTime1;
    QString shiftTime;
};

struct EtherCATInfo_RENI
{
    qint32 count = 0; // Count as the file says; may differ from slaves.size()
    QString uid;
    QList<slave_eni_t> slaves;
    QString cycleTime;
    QString cycleOffset;
    QString cmd;
};
