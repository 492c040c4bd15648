// Records of the settings blocks that an upload brings back from the controller.
#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <array>

namespace vl408upload {

// One row of a serial port's Modbus RTU master table, ten text fields (0 first).
struct ModbusRtuInfo
{
    std::array<QString, 10> fields;
};

// One row of an Ethernet port's Modbus TCP master table, eleven text fields (0 first).
struct ModbusInfo
{
    std::array<QString, 11> fields;
};

// One cam table's properties; the floats hold the bit patterns of the controller's bytes.
struct CamProperty
{
    quint8 property1 = 0;
    quint8 tableCount = 0;
    quint16 nodeCount = 0;
    qint16 tappetCount = 0;
    float property2 = 0;
    float property3 = 0;
    float property4 = 0;
    float property5 = 0;
    float property6 = 0;
};

struct CamNode
{
    quint8 byte1 = 0;
    quint8 byte2 = 0;
    bool flag1 = false;
    bool flag2 = false;
    float value1 = 0;
    float value2 = 0;
    float value3 = 0;
    float value4 = 0;
};

struct CamTappet
{
    quint8 byte1 = 0;
    quint8 byte2 = 0;
    quint8 byte3 = 0;
    float value1 = 0;
    float value2 = 0;
};

// One axis parameter set, in the order the upload file keeps it.
struct AxisParam
{
    qint32 axisNo = 0;
    qint32 value1 = 0;
    float value2 = 0;
    qint32 value3 = 0, value4 = 0, value5 = 0, value6 = 0, value7 = 0, value8 = 0, value9 = 0,
           value10 = 0;
    bool flag1 = false, flag2 = false, flag3 = false, flag4 = false, flag5 = false, flag6 = false,
         flag7 = false;
    qint32 value11 = 0, value12 = 0, value13 = 0, value14 = 0, value15 = 0;
    bool flag8 = false;
};

// One data-block entry: a single device (first == last) or a device range.
struct DataBlock
{
    QString device;
    qint32 first = 0;
    qint32 last = 0;
    QVector<qint16> values;
};

} // namespace vl408upload
