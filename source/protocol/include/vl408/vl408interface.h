// The C interface of the VL408 protocol library. The program resolves these names at
// run time (QLibrary); the typedefs give the matching function pointer types.
#pragma once

#include "vl408types.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A forward declaration is enough to declare the two functions below that take the record, even by
// value. Code that calls them needs the complete type from enirecords.h, and both sides must see
// the same member layout.
struct EtherCATInfo_RENI; // the EtherCAT network configuration record (ENI records)

#if defined(VL408_BUILDING)
// Keeps the entry points in the library's dynamic symbol table even when the rest is built with
// hidden visibility; without it a run-time lookup by name would fail.
#define VL408_EXPORT __attribute__((visibility("default")))
#else
#define VL408_EXPORT
#endif

extern "C" {
// C linkage leaves the names unmangled, so QLibrary can look them up as written here. The lookup
// checks no signature: a changed parameter must be changed in the matching typedef below too, or
// the call goes through a wrong function type. The parameters are still C++ and Qt types, so both
// sides need compatible Qt and compiler ABIs.
VL408_EXPORT void intf_setCommunicateType(int type);
VL408_EXPORT int intf_getSendFrame(char *buffer, int &length, bool &lengthUnknown);
VL408_EXPORT int intf_dealRcvFrame(char *reply, int length, QStringList *lines);
VL408_EXPORT int intf_getData(QString area, int address, int count, unsigned char *buffer);
VL408_EXPORT int intf_setData(QString area, int address, int count, unsigned char *buffer);
// The list is passed by non-const reference, so the library can change the caller's own records in
// place.
VL408_EXPORT int intf_addrMerge(QList<VARIABLE> &list);
VL408_EXPORT int intf_addrUpdate(QList<VARIABLE> &list);
VL408_EXPORT void intf_setMachineCodeFile(int pattern, QString path);
VL408_EXPORT bool intf_isPLCRun(bool &run);
VL408_EXPORT void intf_getPLCCapacity(int &programSteps, int &annotationCount);
VL408_EXPORT void intf_setPLCClock(QString request);
VL408_EXPORT void intf_informationReading(QStringList &out);
VL408_EXPORT void intf_setPasswordToWrite(const QString &password);
VL408_EXPORT void intf_setTypePassword(int type, const QString &password);
VL408_EXPORT void intf_initSignalReadWrite(const QList<VARIABLE2> &list, bool read);
VL408_EXPORT void intf_setUpdateRomDataNew(const QString &text);
VL408_EXPORT void intf_singleSendReceive_setActionType(const QString &action);
VL408_EXPORT void intf_monitorOnLine_setDiagnosis(bool on);
VL408_EXPORT void intf_monitorOnLine_refreshAddr();
VL408_EXPORT void intf_setPLCIP_readIPInfo(QString request);
VL408_EXPORT void intf_PDOMonitorData(bool keepTable, PDOWriteData &data);
VL408_EXPORT void intf_setPLCIP(QStringList settings);
VL408_EXPORT void intf_setPLCType(QString model, QMap<QString, QString> mapping);
// The record goes in by value here and comes back through the reference of intf_getEtherCatData,
// which the caller reads after an upload.
VL408_EXPORT void intf_etherCatConfigData(QString mode, EtherCATInfo_RENI info);
VL408_EXPORT void intf_getEtherCatData(EtherCATInfo_RENI &info);
}

namespace vl408 {
using SetCommunicateTypeFn = void (*)(int);
using GetSendFrameFn = int (*)(char *, int &, bool &);
using DealRcvFrameFn = int (*)(char *, int, QStringList *);
using GetDataFn = int (*)(QString, int, int, unsigned char *);
using SetDataFn = int (*)(QString, int, int, unsigned char *);
using AddrMergeFn = int (*)(QList<VARIABLE> &);
using AddrUpdateFn = int (*)(QList<VARIABLE> &);
using SetMachineCodeFileFn = void (*)(int, QString);
using IsPLCRunFn = bool (*)(bool &);
using GetPLCCapacityFn = void (*)(int &, int &);
using SetPLCClockFn = void (*)(QString);
using InformationReadingFn = void (*)(QStringList &);
using SetPasswordToWriteFn = void (*)(const QString &);
using SetTypePasswordFn = void (*)(int, const QString &);
using InitSignalReadWriteFn = void (*)(const QList<VARIABLE2> &, bool);
using SetUpdateRomDataNewFn = void (*)(const QString &);
using SingleSendReceiveSetActionTypeFn = void (*)(const QString &);
using MonitorSetDiagnosisFn = void (*)(bool);
using MonitorRefreshAddrFn = void (*)();
using SetPLCIPReadIPInfoFn = void (*)(QString);
using PDOMonitorDataFn = void (*)(bool, PDOWriteData &);
using SetPLCIPFn = void (*)(QStringList);
using SetPLCTypeFn = void (*)(QString, QMap<QString, QString>);
using EtherCatConfigDataFn = void (*)(QString, EtherCATInfo_RENI);
using GetEtherCatDataFn = void (*)(EtherCATInfo_RENI &);

// True for a frame that carries a controller password (STX followed by byte 40h);
// such frames must never reach a log in the clear.
inline bool isPasswordFrame(const char *data, int length)
{
    // The length is tested first, so an empty or one-byte frame is rejected without reading past
    // its end. Both bytes must match: STX followed by any other command is not a password frame.
    return length >= 2 && data[0] == STX && data[1] == '@';
}
} // namespace vl408
