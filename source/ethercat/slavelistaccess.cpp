#include "slavelistaccess.h"

#include "ecatstate.h"

namespace {

template <typename L> auto *slaAt(L &list, int i)
{
    return i >= 0 && i < list.size() ? &list[i] : nullptr;
}

EtherCATInfo *slaSlave(int s)
{
    return slaAt(ecatSlaveList, s);
}

EsiName *slaVendorName(int s)
{
    EtherCATInfo *slave = slaSlave(s);
    return slave ? slaAt(slave->vendorNames, 1) : nullptr;
}

EsiGroup *slaGroup(int s)
{
    EtherCATInfo *slave = slaSlave(s);
    return slave ? &slave->group : nullptr;
}

EsiDevice *slaDevice(int s)
{
    EtherCATInfo *slave = slaSlave(s);
    return slave ? slaAt(slave->devices, 1) : nullptr;
}

EsiDataType *slaDataType(int s, int i)
{
    EsiDevice *d = slaDevice(s);
    return d ? slaAt(d->profile.dataTypes, i) : nullptr;
}

EsiSubItem *slaDataTypeSubItem(int s, int i, int j)
{
    EsiDataType *t = slaDataType(s, i);
    return t ? slaAt(t->subItems, j) : nullptr;
}

EsiObject *slaObject(int s, int i)
{
    EsiDevice *d = slaDevice(s);
    return d ? slaAt(d->profile.objects, i) : nullptr;
}

EsiObjectItem *slaObjectSubItem(int s, int i, int j)
{
    EsiObject *o = slaObject(s, i);
    return o ? slaAt(o->subItems, j) : nullptr;
}

EsiRxPdo *slaRxPdo(int s, int i)
{
    EsiDevice *d = slaDevice(s);
    return d ? slaAt(d->rxPdos, i) : nullptr;
}

EsiTxPdo *slaTxPdo(int s, int i)
{
    EsiDevice *d = slaDevice(s);
    return d ? slaAt(d->txPdos, i) : nullptr;
}

template <typename Pdo> EsiEntry *slaEntry(Pdo *pdo, int j)
{
    return pdo ? slaAt(pdo->entries, j) : nullptr;
}

template <typename Pdo> QString *slaExclude(Pdo *pdo, int k)
{
    return pdo && k >= 0 && k < 3 ? &pdo->exclude[k] : nullptr;
}

EsiOpMode *slaOpMode(int s, int i)
{
    EsiDevice *d = slaDevice(s);
    return d ? slaAt(d->opModes, i) : nullptr;
}

} // namespace

// One getter and one setter per member, over a record reached by REC (null when
// an index is out of range).
#define TV_SLA0(Name, REC, member) \
    QString SlaveListAccess::get##Name(int s) \
    { \
        auto *r = REC; \
        return r ? r->member : QString(); \
    } \
    void SlaveListAccess::set##Name(int s, const QString &value) \
    { \
        if (auto *r = REC) \
            r->member = value; \
    }
#define TV_SLA1(Name, REC, member) \
    QString SlaveListAccess::get##Name(int s, int i) \
    { \
        auto *r = REC; \
        return r ? r->member : QString(); \
    } \
    void SlaveListAccess::set##Name(int s, int i, const QString &value) \
    { \
        if (auto *r = REC) \
            r->member = value; \
    }
#define TV_SLA2(Name, REC, member) \
    QString SlaveListAccess::get##Name(int s, int i, int j) \
    { \
        auto *r = REC; \
        return r ? r->member : QString(); \
    } \
    void SlaveListAccess::set##Name(int s, int i, int j, const QString &value) \
    { \
        if (auto *r = REC) \
            r->member = value; \
    }

TV_SLA0(Version, slaSlave(s), version)
TV_SLA0(XmlnsXsi, slaSlave(s), xmlnsXsi)
TV_SLA0(SchemaLocation, slaSlave(s), schemaLocation)
TV_SLA0(VendorId, slaSlave(s), vendorId)
TV_SLA0(VendorImage, slaSlave(s), vendorImage)
TV_SLA0(VendorName, slaVendorName(s), text)
TV_SLA0(GroupType, slaGroup(s), type)
TV_SLA0(GroupName, slaGroup(s), name)
TV_SLA0(GroupImage, slaGroup(s), image)

TV_SLA0(DevicePhysics, slaDevice(s), physics)
TV_SLA0(DeviceProductCode, slaDevice(s), productCode)
TV_SLA0(DeviceRevisionNo, slaDevice(s), revisionNo)
TV_SLA0(DeviceUseLrdLwr, slaDevice(s), useLrdLwr)
TV_SLA0(DeviceType, slaDevice(s), type)
TV_SLA0(DeviceNameLcId, slaDevice(s), nameLcId)
TV_SLA0(DeviceName, slaDevice(s), name)
TV_SLA0(DeviceEepromByteSize, slaDevice(s), eepromByteSize)
TV_SLA0(DeviceEepromConfigData, slaDevice(s), eepromConfigData)
TV_SLA0(DeviceImage, slaDevice(s), image)

TV_SLA1(DataTypeName, slaDataType(s, i), name)
TV_SLA1(DataTypeBitSize, slaDataType(s, i), bitSize)
TV_SLA1(DataTypeBaseType, slaDataType(s, i), baseType)
TV_SLA1(DataTypeLBound, slaDataType(s, i), lBound)
TV_SLA1(DataTypeElements, slaDataType(s, i), elements)

TV_SLA2(DataTypeSubItemSubIdx, slaDataTypeSubItem(s, i, j), subIdx)
TV_SLA2(DataTypeSubItemName, slaDataTypeSubItem(s, i, j), name)
TV_SLA2(DataTypeSubItemType, slaDataTypeSubItem(s, i, j), type)
TV_SLA2(DataTypeSubItemBitSize, slaDataTypeSubItem(s, i, j), bitSize)
TV_SLA2(DataTypeSubItemBitOffs, slaDataTypeSubItem(s, i, j), bitOffs)
TV_SLA2(DataTypeSubItemAccess, slaDataTypeSubItem(s, i, j), access)
TV_SLA2(DataTypeSubItemPdoMapping, slaDataTypeSubItem(s, i, j), pdoMapping)

TV_SLA1(ObjectIndex, slaObject(s, i), index)
TV_SLA1(ObjectName, slaObject(s, i), name)
TV_SLA1(ObjectType, slaObject(s, i), type)
TV_SLA1(ObjectBitSize, slaObject(s, i), bitSize)
TV_SLA1(ObjectDefaultData, slaObject(s, i), defaultData)
TV_SLA1(ObjectAccess, slaObject(s, i), access)
TV_SLA1(ObjectPdoMapping, slaObject(s, i), pdoMapping)

TV_SLA2(ObjectSubItemSubIdx, slaObjectSubItem(s, i, j), subIdx)
TV_SLA2(ObjectSubItemName, slaObjectSubItem(s, i, j), name)
TV_SLA2(ObjectSubItemType, slaObjectSubItem(s, i, j), type)
TV_SLA2(ObjectSubItemBitSize, slaObjectSubItem(s, i, j), bitSize)
TV_SLA2(ObjectSubItemBitOffs, slaObjectSubItem(s, i, j), bitOffs)
TV_SLA2(ObjectSubItemAccess, slaObjectSubItem(s, i, j), access)
TV_SLA2(ObjectSubItemPdoMapping, slaObjectSubItem(s, i, j), pdoMapping)

TV_SLA1(RxPdoFixed, slaRxPdo(s, i), fixed)
TV_SLA1(RxPdoSm, slaRxPdo(s, i), sm)
TV_SLA1(RxPdoIndex, slaRxPdo(s, i), index)
TV_SLA1(RxPdoName, slaRxPdo(s, i), name)

TV_SLA2(RxPdoEntryIndex, slaEntry(slaRxPdo(s, i), j), index)
TV_SLA2(RxPdoEntrySubIndex, slaEntry(slaRxPdo(s, i), j), subIndex)
TV_SLA2(RxPdoEntryBitLen, slaEntry(slaRxPdo(s, i), j), bitLen)
TV_SLA2(RxPdoEntryName, slaEntry(slaRxPdo(s, i), j), name)
TV_SLA2(RxPdoEntryComment, slaEntry(slaRxPdo(s, i), j), comment)
TV_SLA2(RxPdoEntryDataType, slaEntry(slaRxPdo(s, i), j), dataType)

TV_SLA1(TxPdoFixed, slaTxPdo(s, i), fixed)
TV_SLA1(TxPdoSm, slaTxPdo(s, i), sm)
TV_SLA1(TxPdoIndex, slaTxPdo(s, i), index)
TV_SLA1(TxPdoName, slaTxPdo(s, i), name)

TV_SLA2(TxPdoEntryIndex, slaEntry(slaTxPdo(s, i), j), index)
TV_SLA2(TxPdoEntrySubIndex, slaEntry(slaTxPdo(s, i), j), subIndex)
TV_SLA2(TxPdoEntryBitLen, slaEntry(slaTxPdo(s, i), j), bitLen)
TV_SLA2(TxPdoEntryName, slaEntry(slaTxPdo(s, i), j), name)
TV_SLA2(TxPdoEntryComment, slaEntry(slaTxPdo(s, i), j), comment)
TV_SLA2(TxPdoEntryDataType, slaEntry(slaTxPdo(s, i), j), dataType)

TV_SLA1(OpModeName, slaOpMode(s, i), name)
TV_SLA1(OpModeDesc, slaOpMode(s, i), desc)
TV_SLA1(OpModeAssignActivate, slaOpMode(s, i), assignActivate)
TV_SLA1(OpModeCycleTimeSync0Factor, slaOpMode(s, i), cycleTimeSync0Factor)
TV_SLA1(OpModeCycleTimeSync0, slaOpMode(s, i), cycleTimeSync0)
TV_SLA1(OpModeShiftTimeSync0, slaOpMode(s, i), shiftTimeSync0)

// The exclude texts are plain strings rather than records: accessors of their own.
#define TV_SLA_EXCLUDE(Dir) \
    QString SlaveListAccess::get##Dir##PdoExclude(int s, int i, int k) \
    { \
        QString *x = slaExclude(sla##Dir##Pdo(s, i), k); \
        return x ? *x : QString(); \
    } \
    void SlaveListAccess::set##Dir##PdoExclude(int s, int i, int k, const QString &value) \
    { \
        if (QString *x = slaExclude(sla##Dir##Pdo(s, i), k)) \
            *x = value; \
    }

TV_SLA_EXCLUDE(Rx)
TV_SLA_EXCLUDE(Tx)

int SlaveListAccess::deviceCount(int s)
{
    EtherCATInfo *slave = slaSlave(s);
    return slave ? slave->devices.size() : 0;
}

int SlaveListAccess::dataTypeCount(int s)
{
    EsiDevice *d = slaDevice(s);
    return d ? d->profile.dataTypes.size() : 0;
}

int SlaveListAccess::dataTypeSubItemCount(int s, int i)
{
    EsiDataType *t = slaDataType(s, i);
    return t ? t->subItems.size() : 0;
}

int SlaveListAccess::objectCount(int s)
{
    EsiDevice *d = slaDevice(s);
    return d ? d->profile.objects.size() : 0;
}

int SlaveListAccess::objectSubItemCount(int s, int i)
{
    EsiObject *o = slaObject(s, i);
    return o ? o->subItems.size() : 0;
}

int SlaveListAccess::rxPdoCount(int s)
{
    EsiDevice *d = slaDevice(s);
    return d ? d->rxPdos.size() : 0;
}

int SlaveListAccess::rxPdoEntryCount(int s, int i)
{
    EsiRxPdo *p = slaRxPdo(s, i);
    return p ? p->entries.size() : 0;
}

int SlaveListAccess::txPdoCount(int s)
{
    EsiDevice *d = slaDevice(s);
    return d ? d->txPdos.size() : 0;
}

int SlaveListAccess::txPdoEntryCount(int s, int i)
{
    EsiTxPdo *p = slaTxPdo(s, i);
    return p ? p->entries.size() : 0;
}

int SlaveListAccess::opModeCount(int s)
{
    EsiDevice *d = slaDevice(s);
    return d ? d->opModes.size() : 0;
}
