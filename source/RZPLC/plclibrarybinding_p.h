// The resolved entry points of the protocol library, shared by the binding and the
// dispatch sources of PLC.
#pragma once

#include "vl408/vl408interface.h"
#include "enirecords.h"

#include <QLibrary>

#include <memory>

// Entry points not declared by the library's header, resolved by name all the same.
namespace vl408 {
using EtherCatConfigDataFn = void (*)(QString, EtherCATInfo_RENI);
using GetEtherCatDataFn = void (*)(EtherCATInfo_RENI &);
} // namespace vl408

struct PlcLibraryBinding
{
    std::unique_ptr<QLibrary> library;
    vl408::SetPLCTypeFn setPLCType = nullptr;
    vl408::SetCommunicateTypeFn setCommunicateType = nullptr;
    vl408::GetSendFrameFn getSendFrame = nullptr;
    vl408::DealRcvFrameFn dealRcvFrame = nullptr;
    vl408::GetDataFn getData = nullptr;
    vl408::SetDataFn setData = nullptr;
    vl408::AddrMergeFn addrMerge = nullptr;
    vl408::AddrUpdateFn addrUpdate = nullptr;
    vl408::SetMachineCodeFileFn setMachineCodeFile = nullptr;
    vl408::IsPLCRunFn isPLCRun = nullptr;
    vl408::GetPLCCapacityFn getPLCCapacity = nullptr;
    vl408::SetPLCClockFn setPLCClock = nullptr;
    vl408::SetPLCIPFn setPLCIP = nullptr;
    vl408::InformationReadingFn informationReading = nullptr;
    vl408::SetPasswordToWriteFn setPasswordToWrite = nullptr;
    vl408::SetTypePasswordFn setTypePassword = nullptr;
    vl408::InitSignalReadWriteFn initSignalReadWrite = nullptr;
    vl408::SetUpdateRomDataNewFn setUpdateRomDataNew = nullptr;
    vl408::SingleSendReceiveSetActionTypeFn singleSetActionType = nullptr;
    vl408::MonitorSetDiagnosisFn monitorSetDiagnosis = nullptr;
    vl408::MonitorRefreshAddrFn monitorRefreshAddr = nullptr;
    vl408::SetPLCIPReadIPInfoFn setPLCIPReadIPInfo = nullptr;
    vl408::EtherCatConfigDataFn etherCatConfigData = nullptr;
    vl408::GetEtherCatDataFn getEtherCatData = nullptr;
    vl408::PDOMonitorDataFn pdoMonitorData = nullptr;
};
