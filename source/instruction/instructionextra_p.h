// The element's rarely used state (monitoring, edge pulses, function-block calls, notes),
// made on first use; shared by the element's own sources only.
#pragma once

#include "instructionbaseclass.h"

#include <QList>
#include <QString>
#include <QStringList>

class OperandAddr;
class QTimer;

struct instructionBaseClass::Extra
{
    QStringList monitorValues;
    QList<OperandAddr *> operandAddrs;
    QStringList paramNames;
    QStringList paramTable;
    QStringList lastMonitorValues;
    QTimer *pulseTimer = nullptr;
    bool pulseExpired = true;
    int boxLines = 0;
    int inputCount = 0;
    int outputCount = 0;
    QString fbName;
    QString comment;
    // The operand flags when there are more than fit inline.
    QList<bool> operandValid;
};
