#pragma once

#include <QString>
#include <QtGlobal>

class registerOfPLC;

// One area of the model's soft-component table as the latch settings see it: where the
// area starts, the latch range it has by default, and the bounds a latch range may take.
class SoftComponentArea
{
public:
    explicit SoftComponentArea(const registerOfPLC &row);

    QString areaName() const { return m_areaName; }
    // The 32-bit counters are the "C" area starting at 200.
    qint64 firstAddress() const { return m_firstAddress; }
    int defaultLatchStart() const { return m_defaultLatchStart; }
    int defaultLatchEnd() const { return m_defaultLatchEnd; }
    int latchMinimum() const { return m_latchMinimum; }
    int latchMaximum() const { return m_latchMaximum; }
    // Whether the model keeps a latch range in this area at all.
    bool hasLatchRange() const { return m_defaultLatchStart != 0 || m_defaultLatchEnd != 0; }

private:
    QString m_areaName;
    qint64 m_firstAddress = 0;
    int m_defaultLatchStart = 0;
    int m_defaultLatchEnd = 0;
    int m_latchMinimum = 0;
    int m_latchMaximum = 0;
};
