#pragma once

#include "plc.h"

#include <QStringList>

// Whether the transfer trees offer COMn: the serial ports the model's own table lists
// (QV20 has COM0 and COM1, RZ60 COM0 alone). A model without a table keeps its family's
// rule: COM1 but on RZ60, COM2 but on RZ15 and RZ60.
inline bool modelShowsCom(const specificPLC *plc, int n)
{
    if (n == 0 || !plc)
        return true;
    QStringList ports;
    plc->modelSerialPorts(ports);
    if (!ports.isEmpty())
        return ports.contains(QStringLiteral("COM%1").arg(n));
    return n == 1 ? !plc->isRZ60() : !plc->isRZ15() && !plc->isRZ60();
}
