#pragma once

#include "plc.h"
#include "registerofplc.h"

#include <QStringList>

namespace rzplctest {

// The four serial defaults in the order getSerialSettings hands them out.
inline QStringList serialSettings(const specificPLC *plc)
{
    QString baud, dataBits, parity, stopBits;
    plc->getSerialSettings(baud, dataBits, parity, stopBits);
    return {baud, dataBits, parity, stopBits};
}

// Every field of a register record, for whole-row comparisons.
inline QString registerText(const registerOfPLC &r)
{
    QStringList f{r.name()};
    for (qint64 v :
         {qint64(r.radix()), r.pointCount(), r.first(), r.last(), qint64(r.commentable()),
          qint64(r.latchStart()), qint64(r.latchEnd()), qint64(r.latchMinStart()),
          qint64(r.latchMaxEnd()), qint64(r.readable()), qint64(r.writable()), qint64(r.dataType()),
          qint64(r.indexable()), qint64(r.isIndexRegister()), qint64(r.numberAdd()),
          qint64(r.numberSub()), qint64(r.numberMul()), qint64(r.access())})
        f << QString::number(v);
    return f.join(' ');
}

} // namespace rzplctest
