/*
 * Reads and writes the texts held in ecatSlaveList through getters and setters addressed by list
 * position. Small helpers walk from a slave to its device, on to the profile and down to a list
 * element, and hand null upwards as soon as one step is out of range. The macros turn such a walk
 * plus a member name into a getter and setter pair, and the count methods at the end use the same
 * walks for list sizes. Nothing is cached here: each call starts again from the shared list, so a
 * change to it shows in the next call.
 */
#include "slavelistaccess.h"

#include "ecatstate.h"

namespace {

// Turns a list and a position into a pointer, with null standing for a position outside the list.
// The pointer leads into the list itself, which is what lets the setters change the stored record.
// Use it at once and do not keep it, since a list may move its elements when it grows.
template <typename L>
auto *slaAt(L &list, int i)
{
    // Both ends are tested: for a list of size 3, positions 0 to 2 give an element, while -1 and 3
    // give null.
    return i >= 0 && i < list.size() ? &list[i] : nullptr;
}

EtherCATInfo *slaSlave(int s)
{
    return slaAt(ecatSlaveList, s);
}

// Takes entry 1 of the vendor names, not entry 0. A slave with fewer than two entries therefore
// yields null, so its vendor name reads as empty and a write to it is dropped.
EsiName *slaVendorName(int s)
{
    EtherCATInfo *slave = slaSlave(s);
    return slave ? slaAt(slave->vendorNames, 1) : nullptr;
}

// The group is a plain member of the slave, so the result is null just when s is out of range.
EsiGroup *slaGroup(int s)
{
    EtherCATInfo *slave = slaSlave(s);
    return slave ? &slave->group : nullptr;
}

// The one place that decides which device of a slave is used: entry 1 of the list. Profile, data
// types, objects, PDOs and operating modes are all reached through it, so a slave with fewer than
// two device entries has none of them here, and changing this index redirects every accessor below
// the device.
EsiDevice *slaDevice(int s)
{
    EtherCATInfo *slave = slaSlave(s);
    return slave ? slaAt(slave->devices, 1) : nullptr;
}

EsiProfile *slaProfile(int s)
{
    EsiDevice *d = slaDevice(s);
    return d ? &d->profile : nullptr;
}

// Null from the profile step is passed on before i is looked at, so a bad s and a bad i end in the
// same null.
EsiDataType *slaDataType(int s, int i)
{
    EsiProfile *p = slaProfile(s);
    return p ? slaAt(p->dataTypes, i) : nullptr;
}

// The chain is slave s, device, profile, data type i, sub-item j. Each step tests its own result,
// so callers need not check the indexes beforehand.
EsiSubItem *slaDataTypeSubItem(int s, int i, int j)
{
    EsiDataType *t = slaDataType(s, i);
    return t ? slaAt(t->subItems, j) : nullptr;
}

EsiObject *slaObject(int s, int i)
{
    EsiProfile *p = slaProfile(s);
    return p ? slaAt(p->objects, i) : nullptr;
}

// Follows the same path as the data-type sub-items, but through the objects list; i is a position
// in that list, not the object's index text.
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

// A template because the receive and transmit PDOs are separate types that both carry an entries
// list. Null is accepted for pdo, so the result of slaRxPdo or slaTxPdo can be passed straight in.
template <typename Pdo>
EsiEntry *slaEntry(Pdo *pdo, int j)
{
    return pdo ? slaAt(pdo->entries, j) : nullptr;
}

template <typename Pdo>
QString *slaExclude(Pdo *pdo, int k)
{
    // The limit of 3 is written out here rather than taken from the member, so it must be kept in
    // step with the number of exclude texts in the PDO records.
    return pdo && k >= 0 && k < 3 ? &pdo->exclude[k] : nullptr;
}

// Size of one list of a record; 0 when the record is out of reach.
template <typename R, typename L>
int slaSize(R *record, L R::*list)
{
    // The list is named by a pointer to member, so one function serves every record type. A size
    // of 0 may mean an empty list or a record that could not be reached.
    return record ? (record->*list).size() : 0;
}

EsiOpMode *slaOpMode(int s, int i)
{
    EsiDevice *d = slaDevice(s);
    return d ? slaAt(d->opModes, i) : nullptr;
}

} // namespace

// One getter and one setter per member, over a record reached by REC (null when
// an index is out of range); the trailing arguments are the index parameters.
#define TV_SLA(Name, REC, member, ...)                                                             \
    QString SlaveListAccess::get##Name(__VA_ARGS__)                                                \
    {                                                                                              \
        auto *r = REC;                                                                             \
        return r ? r->member : QString();                                                          \
    }                                                                                              \
    void SlaveListAccess::set##Name(__VA_ARGS__, const QString &value)                             \
    {                                                                                              \
        if (auto *r = REC)                                                                         \
            r->member = value;                                                                     \
    }
// The setter places its value parameter after the variable arguments, so these hold the index
// parameters alone. REC is pasted into the function body and must use exactly the names s, i and j
// declared here.
#define TV_SLA0(Name, REC, member) TV_SLA(Name, REC, member, int s)
#define TV_SLA1(Name, REC, member) TV_SLA(Name, REC, member, int s, int i)
#define TV_SLA2(Name, REC, member) TV_SLA(Name, REC, member, int s, int i, int j)

// Expands to getVersion(int s) and setVersion(int s, const QString &value). A getter gives an
// empty string for an unreachable record, just as for an empty text, and a setter then does
// nothing, so neither tells the caller that an index was wrong.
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

// Data-type and object sub-items share their seven members.
#define TV_SLA_ITEM(Level, REC)                                                                    \
    TV_SLA2(Level##SubIdx, REC, subIdx)                                                            \
    TV_SLA2(Level##Name, REC, name)                                                                \
    TV_SLA2(Level##Type, REC, type)                                                                \
    TV_SLA2(Level##BitSize, REC, bitSize)                                                          \
    TV_SLA2(Level##BitOffs, REC, bitOffs)                                                          \
    TV_SLA2(Level##Access, REC, access)                                                            \
    TV_SLA2(Level##PdoMapping, REC, pdoMapping)

TV_SLA_ITEM(DataTypeSubItem, slaDataTypeSubItem(s, i, j))
TV_SLA_ITEM(ObjectSubItem, slaObjectSubItem(s, i, j))

TV_SLA1(ObjectIndex, slaObject(s, i), index)
TV_SLA1(ObjectName, slaObject(s, i), name)
TV_SLA1(ObjectType, slaObject(s, i), type)
TV_SLA1(ObjectBitSize, slaObject(s, i), bitSize)
TV_SLA1(ObjectDefaultData, slaObject(s, i), defaultData)
TV_SLA1(ObjectAccess, slaObject(s, i), access)
TV_SLA1(ObjectPdoMapping, slaObject(s, i), pdoMapping)

// RxPdos and TxPdos have the same members, entries and exclude texts.
#define TV_SLA_PDO(Dir)                                                                            \
    TV_SLA1(Dir##PdoFixed, sla##Dir##Pdo(s, i), fixed)                                             \
    TV_SLA1(Dir##PdoSm, sla##Dir##Pdo(s, i), sm)                                                   \
    TV_SLA1(Dir##PdoIndex, sla##Dir##Pdo(s, i), index)                                             \
    TV_SLA1(Dir##PdoName, sla##Dir##Pdo(s, i), name)                                               \
    TV_SLA2(Dir##PdoEntryIndex, slaEntry(sla##Dir##Pdo(s, i), j), index)                           \
    TV_SLA2(Dir##PdoEntrySubIndex, slaEntry(sla##Dir##Pdo(s, i), j), subIndex)                     \
    TV_SLA2(Dir##PdoEntryBitLen, slaEntry(sla##Dir##Pdo(s, i), j), bitLen)                         \
    TV_SLA2(Dir##PdoEntryName, slaEntry(sla##Dir##Pdo(s, i), j), name)                             \
    TV_SLA2(Dir##PdoEntryComment, slaEntry(sla##Dir##Pdo(s, i), j), comment)                       \
    TV_SLA2(Dir##PdoEntryDataType, slaEntry(sla##Dir##Pdo(s, i), j), dataType)                     \
    QString SlaveListAccess::get##Dir##PdoExclude(int s, int i, int k)                             \
    {                                                                                              \
        QString *x = slaExclude(sla##Dir##Pdo(s, i), k);                                           \
        return x ? *x : QString();                                                                 \
    }                                                                                              \
    void SlaveListAccess::set##Dir##PdoExclude(int s, int i, int k, const QString &value)          \
    {                                                                                              \
        if (QString *x = slaExclude(sla##Dir##Pdo(s, i), k))                                       \
            *x = value;                                                                            \
    }

TV_SLA1(OpModeName, slaOpMode(s, i), name)
TV_SLA1(OpModeDesc, slaOpMode(s, i), desc)
TV_SLA1(OpModeAssignActivate, slaOpMode(s, i), assignActivate)
TV_SLA1(OpModeCycleTimeSync0Factor, slaOpMode(s, i), cycleTimeSync0Factor)
TV_SLA1(OpModeCycleTimeSync0, slaOpMode(s, i), cycleTimeSync0)
TV_SLA1(OpModeShiftTimeSync0, slaOpMode(s, i), shiftTimeSync0)

TV_SLA_PDO(Rx)
TV_SLA_PDO(Tx)

int SlaveListAccess::deviceCount(int s)
{
    // Counts the whole device list, including entry 0, whereas the device accessors work on entry
    // 1. A result of 1 thus goes together with empty device texts.
    return slaSize(slaSlave(s), &EtherCATInfo::devices);
}

int SlaveListAccess::dataTypeCount(int s)
{
    // Goes through slaProfile, so the answer is 0 when the slave has no entry 1 in its devices.
    return slaSize(slaProfile(s), &EsiProfile::dataTypes);
}

int SlaveListAccess::dataTypeSubItemCount(int s, int i)
{
    return slaSize(slaDataType(s, i), &EsiDataType::subItems);
}

int SlaveListAccess::objectCount(int s)
{
    return slaSize(slaProfile(s), &EsiProfile::objects);
}

int SlaveListAccess::objectSubItemCount(int s, int i)
{
    return slaSize(slaObject(s, i), &EsiObject::subItems);
}

int SlaveListAccess::rxPdoCount(int s)
{
    return slaSize(slaDevice(s), &EsiDevice::rxPdos);
}

int SlaveListAccess::rxPdoEntryCount(int s, int i)
{
    // The record type is given explicitly because entries belongs to EsiPdoMembers: left to
    // deduction, the first argument would give EsiRxPdo and the second EsiPdoMembers, and the call
    // would not compile. With it given, the PDO pointer converts to its base.
    return slaSize<EsiPdoMembers>(slaRxPdo(s, i), &EsiPdoMembers::entries);
}

int SlaveListAccess::txPdoCount(int s)
{
    return slaSize(slaDevice(s), &EsiDevice::txPdos);
}

int SlaveListAccess::txPdoEntryCount(int s, int i)
{
    // Needs the explicit base type for the same reason as the receive side.
    return slaSize<EsiPdoMembers>(slaTxPdo(s, i), &EsiPdoMembers::entries);
}

int SlaveListAccess::opModeCount(int s)
{
    return slaSize(slaDevice(s), &EsiDevice::opModes);
}
