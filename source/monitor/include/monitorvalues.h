#pragma once

#include "monitorrules.h"

#include <QString>

namespace tvmonitor {

// Display codes of a monitor table row.
enum RadixCode { Binary = 2, Decimal = 10, Hexadecimal = 16, Ascii = 20 };

// The value text of a monitor table row: buffer read as one little-endian 32-bit value,
// shown by type and display code (an unknown code shows decimal).
QString formatTableValue(quint32 buffer, int type, int radix);
// The value text of a monitor dock row (signed decimal, FLOAT with 7 digits).
QString formatDockValue(quint32 buffer, int type);

// What a value typed into the monitor dock writes: the device name, the element count
// and the buffer. False when the text does not read as a value of the row's type (or
// lies outside it): nothing is written then.
struct DeviceWrite
{
    QString name;
    int count = 0;
    quint32 buffer = 0;
};
bool dockEntry(const MonitorRowFields &row, const QString &text, DeviceWrite &write);

} // namespace tvmonitor
