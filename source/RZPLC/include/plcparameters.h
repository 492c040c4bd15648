#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>

// Settings of one serial port in Modbus RTU mode, as the protocol settings dialog packs
// them. Bit 11 of the format word selects RS485 (set) or RS232 (clear).
struct ModbusComConfig
{
    qint32 format = 0x6829;
    qint32 station = 1;
    qint32 timeoutMs = 0;
    qint32 frameDelayMs = 0;
    qint32 retries = 3;

    bool operator==(const ModbusComConfig &o) const
    {
        return format == o.format && station == o.station && timeoutMs == o.timeoutMs &&
               frameDelayMs == o.frameDelayMs && retries == o.retries;
    }
};

// Settings of one serial port in RS2 free-port mode; header and tail bytes come in pairs
// packed by the dialog.
struct RS2ComConfig
{
    qint32 format = 0x48A9;
    qint32 timeout10ms = 10;
    qint32 header12 = 0;
    qint32 header34 = 0;
    qint32 tail12 = 0;
    qint32 tail34 = 0;

    bool operator==(const RS2ComConfig &o) const
    {
        return format == o.format && timeout10ms == o.timeout10ms && header12 == o.header12 &&
               header34 == o.header34 && tail12 == o.tail12 && tail34 == o.tail34;
    }
};

// One row of a serial port's Modbus RTU master table, in the table's column order.
struct ModbusRtuItem
{
    static constexpr int FieldCount = 10;
    std::array<QString, FieldCount> fields;

    // The fields in column order, as ModbusInfo gives its own.
    std::array<QString *, FieldCount> fieldRefs()
    {
        std::array<QString *, FieldCount> refs;
        for (int i = 0; i < FieldCount; ++i)
            refs[i] = &fields[i];
        return refs;
    }
    std::array<const QString *, FieldCount> fieldRefs() const
    {
        std::array<const QString *, FieldCount> refs;
        for (int i = 0; i < FieldCount; ++i)
            refs[i] = &fields[i];
        return refs;
    }
    bool operator==(const ModbusRtuItem &o) const { return fields == o.fields; }
};

// One row of an Ethernet port's Modbus TCP master table.
struct ModbusInfo
{
    static constexpr int FieldCount = 11;
    QString deviceName;
    QString protocol; // "Modbus TCP" or "Free TCP"
    QString slaveIp;
    QString mode;
    QString function;
    QString trigger;
    QString slaveRegister;
    QString dataLength;
    QString hostBuffer;
    QString port;
    QString station;

    // The fields in column order, for readers and writers of the row.
    std::array<QString *, FieldCount> fieldRefs()
    {
        return {&deviceName,    &protocol,   &slaveIp,    &mode, &function, &trigger,
                &slaveRegister, &dataLength, &hostBuffer, &port, &station};
    }
    std::array<const QString *, FieldCount> fieldRefs() const
    {
        return {&deviceName,    &protocol,   &slaveIp,    &mode, &function, &trigger,
                &slaveRegister, &dataLength, &hostBuffer, &port, &station};
    }
    bool operator==(const ModbusInfo &o) const
    {
        const auto a = fieldRefs();
        const auto b = o.fieldRefs();
        for (int i = 0; i < FieldCount; ++i) {
            if (*a[i] != *b[i])
                return false;
        }
        return true;
    }
};

// Connection counts of an Ethernet port.
struct ProtocolConnections
{
    qint32 master = 0;
    qint32 slave = 4;
    qint32 monitor = 3;
    qint32 freeport = 0;

    bool operator==(const ProtocolConnections &o) const
    {
        return master == o.master && slave == o.slave && monitor == o.monitor &&
               freeport == o.freeport;
    }
};

// One latch range of the system parameters: the element area it belongs to, the range
// kept through a power failure, and the fixed bounds stored with it.
struct LatchRange
{
    QString areaName;
    qint32 latchStart = 0;
    qint32 latchEnd = 0;
    qint32 upperBound = 0;
    qint32 lowerBound = 0;

    bool operator==(const LatchRange &o) const
    {
        return areaName == o.areaName && latchStart == o.latchStart && latchEnd == o.latchEnd &&
               upperBound == o.upperBound && lowerBound == o.lowerBound;
    }
};

// The latch ranges in the order M, S, C 16-bit, C 32-bit, D.
class LatchRangeTable
{
public:
    static constexpr int EntryCount = 5;

    LatchRange &operator[](int i) { return m_entries[size_t(i)]; }
    const LatchRange &operator[](int i) const { return m_entries[size_t(i)]; }
    static constexpr int size() { return EntryCount; }
    bool operator==(const LatchRangeTable &o) const { return m_entries == o.m_entries; }

private:
    std::array<LatchRange, EntryCount> m_entries;
};

// The controller's system parameters as the system parameter dialog stores them: the
// program capacity in steps, its comment share (blocks of 500 steps, 50 comment points
// each) and the steps left to the program, the latch ranges, and the RUN input (six
// blanks for none, else "X000" .. "X017").
struct PLCSystemParameter
{
    qint32 capacity = 0;
    qint32 chunkCount = 0;
    qint32 commentPoints = 0;
    qint32 programSteps = 0;
    LatchRangeTable latchRanges;
    QString runInput;

    bool operator==(const PLCSystemParameter &o) const
    {
        return capacity == o.capacity && chunkCount == o.chunkCount &&
               commentPoints == o.commentPoints && programSteps == o.programSteps &&
               latchRanges == o.latchRanges && runInput == o.runInput;
    }
    bool operator!=(const PLCSystemParameter &o) const { return !(*this == o); }
};

using SystemParameter = PLCSystemParameter;

// Serial port protocol kinds.
enum ComProtocolKind {
    ComModbusSlave = 0,
    ComModbusMaster = 1,
    ComRS2Freeport = 2,
    ComNoProtocol = 3,
};

// One row of the fault table of the RZ50 series' special data registers.
struct FaultCodeEntry
{
    QString code;
    int value = 0;
    int level = 0;
    QString english;
    QString chinese;
};
