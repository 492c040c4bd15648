/*
 * Moves the four instruction and code tables from a configHelper into this object, emptying the
 * old ones first so that a null helper leaves all four empty.
 */
#include "machinecode.h"

#include "confighelper.h"

machineCode::machineCode(QObject *parent) : QObject(parent) {}

void machineCode::setConfigTables(configHelper *helper)
{
    m_instructionTypes.clear();
    m_machineCodes.clear();
    m_doubleWordOffsets.clear();
    m_applicationTypes.clear();
    if (!helper)
        return;
    m_instructionTypes = helper->takeInstructionTypeTable();
    m_machineCodes = helper->takeMachineCodeTable();
    m_doubleWordOffsets = helper->takeDoubleWordTable();
    m_applicationTypes = helper->takeApplicationTable();
}
