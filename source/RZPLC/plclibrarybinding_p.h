// The resolved entry points of the protocol library, shared by the binding and the
// dispatch sources of PLC.
#pragma once

#include "vl408/vl408interface.h"
#include "vl408/vl408pdo.h"
#include "vl408/vl408variable.h"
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

// Text the library hands out may point into the library itself: the data of a literal
// lives in its read-only segment, and copies of such a string share that data. The
// library is unloaded with the controller model object while status lines, diagnosis
// values and dialogs may still hold its text, so every string that crosses back is given
// data of its own before the program sees it.
namespace plclib {

inline void own(QString &text)
{
    if (!text.isNull())
        text = QString(text.constData(), text.size());
}

inline void own(QStringList &lines)
{
    for (QString &line : lines)
        own(line);
}

inline void own(QList<VARIABLE> &list)
{
    for (VARIABLE &v : list) {
        own(v.name);
        own(v.indexName);
    }
}

inline void own(PDOWriteData &data)
{
    own(data.uid);
}

inline void own(pdo_eni_t &pdo)
{
    own(pdo.sm);
    own(pdo.index);
    own(pdo.name);
    for (entry_eni_t &e : pdo.entries)
        for (QString *t : {&e.index, &e.subIndex, &e.bitLen, &e.name, &e.comment, &e.dataType})
            own(*t);
}

inline void own(EtherCATInfo_RENI &info)
{
    for (QString *t : {&info.uid, &info.cycleTime, &info.cycleOffset, &info.cmd})
        own(*t);
    for (slave_eni_t &s : info.slaves) {
        info_eni_t &i = s.info;
        for (QString *t :
             {&i.name, &i.physAddr, &i.autoIncAddr, &i.physics, &i.vendorId, &i.productCode,
              &i.revisionNo, &i.operationMode, &i.slaveType, &i.slotNumber, &s.protocol,
              &s.referenceClock, &s.cycleTime0, &s.cycleTime1, &s.shiftTime})
            own(*t);
        own(s.txPdo);
        own(s.rxPdo);
        for (module_eni_t &m : s.modules) {
            for (QString *t : {&m.moduleIdent, &m.name, &m.type, &m.index})
                own(*t);
            own(m.txPdo);
            own(m.rxPdo);
        }
    }
}

} // namespace plclib
