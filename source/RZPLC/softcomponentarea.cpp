/*
 * Builds an area from one register row, taking over its name, first address, default latch range
 * and latch limits.
 */
#include "softcomponentarea.h"

#include "registerofplc.h"

SoftComponentArea::SoftComponentArea(const registerOfPLC &row)
    : m_areaName(row.name())
    , m_firstAddress(row.first())
    , m_defaultLatchStart(row.latchStart())
    , m_defaultLatchEnd(row.latchEnd())
    , m_latchMinimum(row.latchMinStart())
    , m_latchMaximum(row.latchMaxEnd())
{}
