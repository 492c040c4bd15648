#include "machinecode.h"

#include "confighelper.h"
#include "plc.h"

machineCode::machineCode(QObject *parent)
    : QObject(parent)
{}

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

// The controller model object below makes its generator through this maker. Linking
// this library pulls this file in (see its CMakeLists), so the maker is installed
// before main() in every program and test that links it.
namespace {
const MachineCodeMaker g_machineCodeMakerOfThisLibrary{
    [] { return new machineCode; },
    [](machineCode *generator, configHelper *helper) { generator->setConfigTables(helper); },
    [](machineCode *generator) { delete generator; }};
const bool g_machineCodeMakerInstalled =
    (specificPLC::setMachineCodeMaker(&g_machineCodeMakerOfThisLibrary), true);
} // namespace

extern "C" const bool tv_machinecode_maker_installed = g_machineCodeMakerInstalled;
