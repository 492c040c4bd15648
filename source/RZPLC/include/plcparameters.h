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

// The record of the system parameter dialog: six groups of four integers and a text.
// The first integer is the program capacity in steps.
struct SystemParameter
{
    struct Group
    {
        std::array<qint32, 4> values{};
        QString text;
        bool operator==(const Group &o) const { return values == o.values && text == o.text; }
    };
    std::array<Group, 6> groups;

    qint32 programCapacity() const { return groups[0].values[0]; }

    // The record read field by field: capacity, annotation capacity, two more integers,
    // five latch blocks (a text and four integers: start, end, upper and lower bound, in
    // the order M, S, C 16-bit, C 32-bit, D), then the RUN-input text.
    qint32 annotationCapacity() const { return groups[0].values[1]; }
    qint32 programSteps() const { return groups[0].values[3]; }
    QString latchArea(int block) const { return groups[size_t(block)].text; }
    qint32 latchStart(int block) const { return groups[size_t(block) + 1].values[0]; }
    qint32 latchEnd(int block) const { return groups[size_t(block) + 1].values[1]; }
    QString runInput() const { return groups[5].text; }
    bool operator==(const SystemParameter &o) const { return groups == o.groups; }
};

using PLCSystemParameter = SystemParameter;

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
