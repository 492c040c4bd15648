/*
 * Declares static text accessors that let callers read and change the configured slaves without
 * walking the nested ESI records themselves. Macros stamp out a getter and setter pair per member,
 * with one to three indexes depending on how deep the member lies, and the count functions give
 * the sizes of the lists to loop over. The state behind them is the global ecatSlaveList, which is
 * for the GUI thread only and has no lock. Modules and slots have no accessors here.
 */
#pragma once

// Stateless getters, setters and counts over one member of one slave of
// ecatSlaveList. The device of a slave is element 1 of its devices and the vendor
// name element 1 of its vendorNames; lower lists take the caller's index as
// stored (0 is the placeholder). An index outside a list reads as an empty text
// or a count of 0, and a setter then changes nothing.

#include <QString>

// For members that need only the slave: TV_SLA_FIELD0(VendorId) declares getVendorId(slave) and
// setVendorId(slave, value). The macro ends with its own semicolon, so its uses carry none.
#define TV_SLA_FIELD0(Name)                                                                        \
    static QString get##Name(int slave);                                                           \
    static void set##Name(int slave, const QString &value);
// Here i is the position in a list of the slave's device, such as its data types, objects, PDOs or
// operation modes.
#define TV_SLA_FIELD1(Name)                                                                        \
    static QString get##Name(int slave, int i);                                                    \
    static void set##Name(int slave, int i, const QString &value);
// Here i picks the outer element and j the one inside it, for example a PDO and then its entry.
// Keep // comments out of these macro bodies: the trailing backslash would pull the following line
// into the comment.
#define TV_SLA_FIELD2(Name)                                                                        \
    static QString get##Name(int slave, int i, int j);                                             \
    static void set##Name(int slave, int i, int j, const QString &value);
// Data types and objects have subitems with the same members, so one list serves both; Level
// becomes the front of each name, as in getDataTypeSubItemBitSize. The inner macros are expanded
// only where this one is used, so they must stay defined until the class ends.
#define TV_SLA_ITEM_FIELDS(Level)                                                                  \
    TV_SLA_FIELD2(Level##SubIdx)                                                                   \
    TV_SLA_FIELD2(Level##Name)                                                                     \
    TV_SLA_FIELD2(Level##Type)                                                                     \
    TV_SLA_FIELD2(Level##BitSize)                                                                  \
    TV_SLA_FIELD2(Level##BitOffs)                                                                  \
    TV_SLA_FIELD2(Level##Access)                                                                   \
    TV_SLA_FIELD2(Level##PdoMapping)
// Dir is Rx or Tx and yields names such as getRxPdoEntryBitLen. The plcAddress of a PDO and of its
// entries is left out, so it cannot be reached through this class.
#define TV_SLA_PDO_FIELDS(Dir)                                                                     \
    TV_SLA_FIELD1(Dir##PdoFixed)                                                                   \
    TV_SLA_FIELD1(Dir##PdoSm)                                                                      \
    TV_SLA_FIELD1(Dir##PdoIndex)                                                                   \
    TV_SLA_FIELD1(Dir##PdoName)                                                                    \
    TV_SLA_FIELD2(Dir##PdoExclude)                                                                 \
    TV_SLA_FIELD2(Dir##PdoEntryIndex)                                                              \
    TV_SLA_FIELD2(Dir##PdoEntrySubIndex)                                                           \
    TV_SLA_FIELD2(Dir##PdoEntryBitLen)                                                             \
    TV_SLA_FIELD2(Dir##PdoEntryName)                                                               \
    TV_SLA_FIELD2(Dir##PdoEntryComment)                                                            \
    TV_SLA_FIELD2(Dir##PdoEntryDataType)

class SlaveListAccess
{
public:
    // The slave argument is the zero-based position in ecatSlaveList, unlike ecatReferSlave, which
    // counts from 1.
    TV_SLA_FIELD0(Version)
    TV_SLA_FIELD0(XmlnsXsi)
    TV_SLA_FIELD0(SchemaLocation)
    TV_SLA_FIELD0(VendorId)
    TV_SLA_FIELD0(VendorImage)
    TV_SLA_FIELD0(VendorName)
    TV_SLA_FIELD0(GroupType)
    TV_SLA_FIELD0(GroupName)
    TV_SLA_FIELD0(GroupImage)
    static int deviceCount(int slave);

    // No device index is taken, because element 1 is always meant: getDeviceProductCode(2)
    // concerns devices[1] of the third slave. Values stay text as in the ESI file, "#x" prefixes
    // included, so callers convert them.
    TV_SLA_FIELD0(DevicePhysics)
    TV_SLA_FIELD0(DeviceProductCode)
    TV_SLA_FIELD0(DeviceRevisionNo)
    TV_SLA_FIELD0(DeviceUseLrdLwr)
    TV_SLA_FIELD0(DeviceType)
    TV_SLA_FIELD0(DeviceNameLcId)
    TV_SLA_FIELD0(DeviceName)
    TV_SLA_FIELD0(DeviceEepromByteSize)
    TV_SLA_FIELD0(DeviceEepromConfigData)
    TV_SLA_FIELD0(DeviceImage)

    TV_SLA_FIELD1(DataTypeName)
    TV_SLA_FIELD1(DataTypeBitSize)
    TV_SLA_FIELD1(DataTypeBaseType)
    TV_SLA_FIELD1(DataTypeLBound)
    TV_SLA_FIELD1(DataTypeElements)
    static int dataTypeCount(int slave);

    TV_SLA_ITEM_FIELDS(DataTypeSubItem)
    static int dataTypeSubItemCount(int slave, int i);

    TV_SLA_FIELD1(ObjectIndex)
    TV_SLA_FIELD1(ObjectName)
    TV_SLA_FIELD1(ObjectType)
    TV_SLA_FIELD1(ObjectBitSize)
    TV_SLA_FIELD1(ObjectDefaultData)
    TV_SLA_FIELD1(ObjectAccess)
    TV_SLA_FIELD1(ObjectPdoMapping)
    static int objectCount(int slave);

    // The ESI reader leaves the subitems of objects empty, so a count of 0 is normal here.
    TV_SLA_ITEM_FIELDS(ObjectSubItem)
    static int objectSubItemCount(int slave, int i);

    TV_SLA_PDO_FIELDS(Rx) // RxPdoExclude: j is the exclude position 0..2
    static int rxPdoCount(int slave);

    static int rxPdoEntryCount(int slave, int i);

    // As for Rx, j is a position from 0 to 2 for TxPdoExclude but an entry index for the entry
    // fields.
    TV_SLA_PDO_FIELDS(Tx)
    static int txPdoCount(int slave);

    static int txPdoEntryCount(int slave, int i);

    TV_SLA_FIELD1(OpModeName)
    TV_SLA_FIELD1(OpModeDesc)
    TV_SLA_FIELD1(OpModeAssignActivate)
    TV_SLA_FIELD1(OpModeCycleTimeSync0Factor)
    TV_SLA_FIELD1(OpModeCycleTimeSync0)
    TV_SLA_FIELD1(OpModeShiftTimeSync0)
    static int opModeCount(int slave);
};

#undef TV_SLA_FIELD0
#undef TV_SLA_FIELD1
#undef TV_SLA_FIELD2
#undef TV_SLA_ITEM_FIELDS
#undef TV_SLA_PDO_FIELDS
