#pragma once

// Records of an EtherCAT slave information (ESI) file. Every value read from XML
// is kept as its exact text ("#x" prefixes included); converting is up to the user.
// Most lists begin with an empty placeholder so that real elements start at 1.

#include <QList>
#include <QMetaType>
#include <QString>

struct EsiName
{
    QString text;
    QString lcId;
};

struct EsiGroup
{
    QString type;
    QString name;
    QString nameLcId;
    QString image;
};

struct moduleNameType
{
    QString name;
    QString type;
};

struct EsiEntry
{
    QString index;
    QString subIndex;
    QString bitLen;
    QString name;
    QString comment;
    QString dataType;
    QString plcAddress; // process-image address, set by the address pass
};

// RxPdo and TxPdo are distinct types with the same members.
struct EsiPdoMembers
{
    QString fixed;
    QString sm;
    QString index;
    QString name;
    QString exclude[3];
    QString plcAddress; // address of the first entry, set by the address pass
    QList<EsiEntry> entries;
};

struct EsiRxPdo : EsiPdoMembers
{};

struct EsiTxPdo : EsiPdoMembers
{};

// Sub-items of data types and of dictionary objects: distinct types, same members.
struct EsiItemMembers
{
    QString subIdx;
    QString name;
    QString type;
    QString bitSize;
    QString bitOffs;
    QString access;
    QString pdoMapping;
};

struct EsiSubItem : EsiItemMembers
{};

struct EsiObjectItem : EsiItemMembers
{};

struct EsiDataType
{
    QString name;
    QString bitSize;
    QString baseType;
    QString lBound;
    QString elements;
    QList<EsiSubItem> subItems;
};

struct EsiObject
{
    QString index;
    QString name;
    QString type;
    QString bitSize;
    QString defaultData;
    QString access;
    QString pdoMapping;
    QList<EsiObjectItem> subItems; // left empty by the reader
};

struct EsiProfile
{
    QString profileNo;
    QList<EsiDataType> dataTypes;
    QList<EsiObject> objects;
};

struct EsiOpMode
{
    QString name;
    QString desc;
    QString assignActivate;
    QString cycleTimeSync0Factor;
    QString cycleTimeSync0;
    QString shiftTimeSync0;
};

struct EsiSlotModule
{
    QString isDefault;
    QString moduleIdent;
};

struct EsiSlot
{
    QString minInstances;
    QString maxInstances;
    QString nameLcId;
    QString name;
    QList<EsiSlotModule> modules;
};

struct EsiDevice
{
    QString physics;
    QString productCode;
    QString revisionNo;
    QString useLrdLwr;
    QString type;
    QString nameLcId;
    QString name;
    QString groupType;
    EsiProfile profile;
    QList<EsiRxPdo> rxPdos;
    QList<EsiTxPdo> txPdos;
    QString dcUnknown64Bit;
    QList<EsiOpMode> opModes;
    QString eepromByteSize;
    QString eepromConfigData;
    QString image;
    QString slotPdoIncrement;
    QString slotIndexIncrement;
    QList<EsiSlot> slotList; // "slots" is a Qt keyword macro
};

struct EsiModule
{
    QString type;
    QString moduleIdent;
    QString name;
    QString productCode;
    QString revisionNo;
    EsiProfile profile;
    QList<EsiOpMode> opModes;
    QList<EsiRxPdo> rxPdos;
    QList<EsiTxPdo> txPdos;
    QString initCmdIndex;
    QString initCmdSubIndex;
    QString initCmdData;
};

// One ESI file, and also the per-slave record of the configured network.
struct EtherCATInfo
{
    // Slave settings kept by the configuration dialog; never read from the file.
    qint32 operationMode = 0;
    qint8 velRxEntry = 0;
    qint8 velTxEntry = 0;
    qint8 torRxEntry = 0;
    qint8 torTxEntry = 0;
    bool velEntriesAdded = false;
    bool torEntriesAdded = false;
    qint32 expertMode = 0;
    qint32 stationAddress = 0;

    QString xmlnsXsi;
    QString schemaLocation;
    QString version;
    QString vendorId;
    QList<EsiName> vendorNames;
    QString vendorImage;
    EsiGroup group;
    qint32 slaveType = 0; // 1 servo/drive, 2 other, 3 modular, 4 module node selected
    QList<EsiDevice> devices;
    QList<EsiModule> modules;
    QString deviceName;
    QList<moduleNameType> moduleAssignments;
    QString slotNumber;
};

// Identity of one device entry of the imported ESI library.
struct esiInfo_s
{
    QString fileName;
    QString type;
    QString productCode;
    QString vendorId;
    QString revisionNo;
    QString slotNumber;
};

Q_DECLARE_METATYPE(esiInfo_s)
Q_DECLARE_METATYPE(EtherCATInfo)
Q_DECLARE_METATYPE(moduleNameType)

namespace tv::ecat {
// Registers the record types with the meta-type system (signals, QVariant).
void registerEsiMetaTypes();
} // namespace tv::ecat
