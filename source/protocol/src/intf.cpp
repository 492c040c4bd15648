// The C interface of the library: stores the selected operation and routes every frame
// request and reply to the module of that operation.
#include "vl408/vl408interface.h"

#include "enirecords.h"

#include "commtest.h"
#include "plcfuncton.h"
#include "programwrite.h"    // download (operation 3)
#include "modificationrun.h" // online modification (operation 9)
#include "programread.h"     // upload (operation 2)
#include "setplcclock.h"
#include "setplcip.h"
// -- online monitor, fault diagnosis, signal read/write
#include "onlinemonitor.h"
#include "plcdiagnosis.h"
#include "signalreadwrite.h"
// --
#include "plcpasswordsetup.h"  // -- passwords
#include "singlesendreceive.h" // -- single exchanges, forced clearance

#include <spdlog/spdlog.h>

#include <atomic>

namespace {

// Written from the GUI thread, read by the communication thread and by value reads.
std::atomic<int> g_communicateType{COMM_NONE};

using FrameFn = int (*)(int selector, char *buffer, int &length, bool &lengthUnknown);
using ReplyFn = int (*)(char *reply, int length, QStringList *lines);

struct Operation
{
    FrameFn frame = nullptr;
    ReplyFn reply = nullptr;
};

// The module of each operation number. Operations whose module is not part of this
// build have no entry and select nothing:
//   22 firmware update (updateRomNew),
//   29 extension-block query (no frame exists for it), 32 EtherCAT configuration
//   (ethConfigWrite), 33 PDO monitor (MonitorPDO).
Operation operationFor(int selector)
{
    switch (selector) {
    case COMM_TEST:
        return {[](int, char *b, int &l, bool &) { return commtest_getSendFrame(b, l); },
                commtest_dealRcvFrame};
    case COMM_RUN:
    case COMM_STOP:
        return {[](int op, char *b, int &l, bool &) { return plcFuncton_getSendFrame(op, b, l); },
                [](char *r, int l, QStringList *) { return plcFuncton_dealRcvFrame(r, l); }};
    case COMM_CLOCK:
        return {[](int, char *b, int &l, bool &) { return setPLCClock_getSendFrame(b, l); },
                setPLCClock_dealRcvFrame};
    case COMM_IP_WRITE:
    case COMM_IP_READ:
        return {[](int, char *b, int &l, bool &) { return setPLCIP_getSendFrame(b, l); },
                setPLCIP_dealRcvFrame};
    case COMM_INFO_READ:
        return {[](int, char *b, int &l, bool &) { return infoRead_getSendFrame(b, l); },
                [](char *r, int l, QStringList *) { return infoRead_dealRcvFrame(r, l); }};
    // -- online monitor, fault diagnosis, signal read/write
    case COMM_MONITOR:
        return {[](int, char *b, int &l, bool &) { return monitorOnLine_getSendFrame(b, l); },
                monitorOnLine_dealRcvFrame};
    case COMM_DIAGNOSIS:
        return {[](int, char *b, int &l, bool &) { return plcDiagnosis_getSendFrame(b, l); },
                plcDiagnosis_dealRcvFrame};
    case COMM_SIGNAL_READ_WRITE:
        return {[](int, char *b, int &l, bool &) { return signalReadWrite_getSendFrame(b, l); },
                signalReadWrite_dealRcvFrame};
    // --
    // -- download (operation 3)
    case COMM_DOWNLOAD:
        return {[](int, char *b, int &l, bool &) { return writeProgram_getSendFrame(b, l); },
                writeProgram_dealRcvFrame};
    // -- end download
    // -- upload (operation 2) and online modification (operation 9)
    case COMM_UPLOAD:
        return {[](int, char *b, int &l, bool &) { return readProgram_getSendFrame(b, l); },
                readProgram_dealRcvFrame};
    case COMM_MODIFICATION:
        return {[](int, char *b, int &l, bool &) { return modificationRun_getSendFrame(b, l); },
                modificationRun_dealRcvFrame};
    // -- end upload and online modification
    // -- passwords: the old protocol takes 12 to 17 when the connection test found an
    // old controller
    case COMM_PASSWORD_CHECK:
    case COMM_PASSWORD_CHECKZEROLEN:
    case COMM_PASSWORD_LOGIN:
    case COMM_PASSWORD_CHANGE:
    case COMM_PASSWORD_READWRITE:
    case COMM_PASSWORD_REMOVE:
        if (commtest_isOldPlc())
            return {[](int op, char *b, int &l, bool &) {
                        return plcPasswordSetupOld_getSendData(b, l,
                                                               plcPasswordSetup_sendTypeOf(op));
                    },
                    plcPasswordSetupOld_dealRcvFrame};
        [[fallthrough]];
    case COMM_PASSWORD_SHIELDSBR:
    case COMM_PASSWORD_SHIELDMAIN:
    case COMM_PASSWORD_DEBLOCK:
    case COMM_PASSWORD_TAKES_EFFECT:
    case COMM_PASSWORD_CHECKOLD:
    case COMM_PASSWORD_CLEAR:
        return {[](int op, char *b, int &l, bool &) {
                    return plcPasswordSetup_getSendData(b, l, plcPasswordSetup_sendTypeOf(op));
                },
                plcPasswordSetup_dealRcvFrame};
    // -- end passwords
    // -- single exchanges (23) and forced clearance (18 listens, 19 sends the answer)
    case COMM_SINGLE_EXCHANGE:
        return {[](int, char *b, int &l, bool &unknown) {
                    return singleSendReceive_getSendFrame(b, l, unknown);
                },
                singleSendReceive_dealRcvFrame};
    case COMM_RECOVER:
        return {[](int, char *b, int &l, bool &) { return recover_getInitSendData(b, l); },
                recover_dealRcvFrame};
    case COMM_RECOVER_NEXT:
        return {[](int, char *b, int &l, bool &) { return recover_getSendData(b, l); },
                recover_dealRcvFrame};
    // -- end single exchanges
    default: return {};
    }
}

} // namespace

extern "C" {

void intf_setCommunicateType(int type)
{
    g_communicateType = type;
    if (type != COMM_NONE && !operationFor(type).frame)
        SPDLOG_WARN("VL408: operation {} is not available in this build", type);
}

int intf_getSendFrame(char *buffer, int &length, bool &lengthUnknown)
{
    // No module, no frame: a length left from an earlier frame must never be sent again.
    length = 0;
    const int selector = g_communicateType.load();
    const Operation op = operationFor(selector);
    return op.frame ? op.frame(selector, buffer, length, lengthUnknown) : 0;
}

int intf_dealRcvFrame(char *reply, int length, QStringList *lines)
{
    const Operation op = operationFor(g_communicateType.load());
    return op.reply ? op.reply(reply, length, lines) : SEND_ERROR;
}

// -- online monitor, fault diagnosis, signal read/write
// Value access while monitoring (GUI thread); the monitor guards its own state.
int intf_getData(QString area, int address, int count, unsigned char *buffer)
{
    return g_communicateType.load() == COMM_MONITOR
               ? monitorOnLine_getData(area, address, count, buffer)
               : 0;
}

int intf_setData(QString area, int address, int count, unsigned char *buffer)
{
    return g_communicateType.load() == COMM_MONITOR
               ? monitorOnLine_setData(area, address, count, buffer)
               : 0;
}

int intf_addrMerge(QList<VARIABLE> &list)
{
    switch (g_communicateType.load()) {
    case COMM_MONITOR: return monitorOnLine_addrMerge(list);
    case COMM_DIAGNOSIS: return plcDiagnosis_addrMerge();
    default: return 0;
    }
}

int intf_addrUpdate(QList<VARIABLE> &list)
{
    return g_communicateType.load() == COMM_MONITOR ? monitorOnLine_addrUpdate(list) : 0;
}
// --

void intf_setMachineCodeFile(int pattern, QString path)
{
    if (g_communicateType == COMM_DOWNLOAD)
        writeProgram_setMachineCodeFile(pattern, path);
    else if (g_communicateType == COMM_UPLOAD)
        readProgram_setMachineCodeFile(pattern, path);
    else if (g_communicateType == COMM_MODIFICATION)
        modificationRun_setMachineCodeFile(path); // the pattern means nothing here
}

bool intf_isPLCRun(bool &run)
{
    run = isPLCRun();
    return run;
}

void intf_getPLCCapacity(int &programSteps, int &annotationCount)
{
    getCapacityParameter(programSteps, annotationCount);
}

void intf_setPLCClock(QString request)
{
    setPLCClock_setClockInfo(request);
}

void intf_informationReading(QStringList &out)
{
    infoRead(out);
}

void intf_setPasswordToWrite(const QString &password)
{
    writeProgram_setPasswordToWrite(password);
    readProgram_setPasswordToWrite(password); // upload
    plcPasswordSetupOld_setPasswordToWrite(password);
}
void intf_setTypePassword(int kind, const QString &password)
{
    plcPasswordSetup_setTypePassword(kind, password);
}
void intf_initSignalReadWrite(const QList<VARIABLE2> &list, bool read)
{
    if (read)
        signalReadWrite_initSignalRead(list);
    else
        signalReadWrite_initSignalWrite(list);
}
void intf_setUpdateRomDataNew(const QString &) {}
void intf_singleSendReceive_setActionType(const QString &action)
{
    singleSendReceive_setActionType(action);
}
void intf_monitorOnLine_setDiagnosis(bool on)
{
    monitorOnLine_setDiagnosis(on);
}
void intf_monitorOnLine_refreshAddr()
{
    monitorOnLine_refreshAddr();
}
void intf_PDOMonitorData(bool, PDOWriteData &) {}
// The EtherCAT configuration download module (operation 32) is not part of this build.
void intf_etherCatConfigData(QString, EtherCATInfo_RENI) {}
void intf_getEtherCatData(EtherCATInfo_RENI &) {}

void intf_setPLCIP_readIPInfo(QString request)
{
    setPLCIP_readIPInfo(request);
}

void intf_setPLCIP(QStringList settings)
{
    setPLCIP_setIPInfo(settings);
}

void intf_setPLCType(QString model, QMap<QString, QString> mapping)
{
    onlineMonitor::setPLCType(model);
    commtest_setPlcType(model, mapping);
    plcFuncton_setPlcType(model);
    writeProgram_setPlcType(model);    // download
    readProgram_setPlcType(model);     // upload
    modificationRun_setPlcType(model); // online modification
    plcDiagnosis_setPlcType(model);
    setPLCClock_setPlcType(model);
    setPLCIP_setPLCType(model);
    // firmware update last
}

} // extern "C"
