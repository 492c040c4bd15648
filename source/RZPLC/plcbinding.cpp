// Binding of the protocol library: loading, entry points and the thin members over them.
#include "plc.h"

#include "plclibrarybinding_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <spdlog/spdlog.h>

namespace {
// Read when a PLC object is constructed, so setLibraryFolder has to be called before that to have
// an effect.
QString g_libraryFolder;
// Shared by the whole process and possibly empty. It runs in whichever thread reads the run state.
std::function<void(bool)> g_runLabelHandler;

// A missing symbol resolves to null, which is why the members test their entry before calling it.
// The cast checks nothing: the type of the entry must match the library's function exactly.
template <typename Fn>
void bind(QLibrary &lib, Fn &entry, const char *name)
{
    entry = reinterpret_cast<Fn>(lib.resolve(name));
}
} // namespace

void PLC::setLibraryFolder(const QString &folder)
{
    g_libraryFolder = folder;
}

QString PLC::libraryFolder()
{
    if (!g_libraryFolder.isEmpty())
        return g_libraryFolder;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/library");
}

void PLC::setRunLabelHandler(std::function<void(bool)> handler)
{
    g_runLabelHandler = std::move(handler);
}

PLC::~PLC()
{
    // Destroying a QLibrary does not unload it, so this is done explicitly while the binding still
    // holds it. The bound entry points are invalid afterwards.
    if (m_lib && m_lib->library && m_lib->library->isLoaded())
        m_lib->library->unload();
    m_lib.reset();
}

bool PLC::loadLibrary()
{
    // The binding is created before the load is tried and stays when it fails, so the members
    // below can use m_lib without a null check.
    m_lib = std::make_unique<PlcLibraryBinding>();
    // QLibrary adds the platform's prefix and suffix (libVL408.so).
    auto lib = std::make_unique<QLibrary>(QDir(libraryFolder()).filePath(QStringLiteral("VL408")));
    if (!lib->load()) {
        m_libraryError = lib->errorString();
        SPDLOG_WARN("Load monitor online Dll fialed, {}", m_libraryError.toStdString());
        return false;
    }
    PlcLibraryBinding &b = *m_lib;
    bind(*lib, b.setPLCType, "intf_setPLCType");
    bind(*lib, b.setCommunicateType, "intf_setCommunicateType");
    bind(*lib, b.getSendFrame, "intf_getSendFrame");
    bind(*lib, b.dealRcvFrame, "intf_dealRcvFrame");
    bind(*lib, b.getData, "intf_getData");
    bind(*lib, b.setData, "intf_setData");
    bind(*lib, b.addrMerge, "intf_addrMerge");
    bind(*lib, b.addrUpdate, "intf_addrUpdate");
    bind(*lib, b.setMachineCodeFile, "intf_setMachineCodeFile");
    bind(*lib, b.isPLCRun, "intf_isPLCRun");
    bind(*lib, b.getPLCCapacity, "intf_getPLCCapacity");
    bind(*lib, b.setPLCClock, "intf_setPLCClock");
    bind(*lib, b.setPLCIP, "intf_setPLCIP");
    bind(*lib, b.informationReading, "intf_informationReading");
    bind(*lib, b.setPasswordToWrite, "intf_setPasswordToWrite");
    bind(*lib, b.setTypePassword, "intf_setTypePassword");
    bind(*lib, b.initSignalReadWrite, "intf_initSignalReadWrite");
    bind(*lib, b.setUpdateRomDataNew, "intf_setUpdateRomDataNew");
    bind(*lib, b.singleSetActionType, "intf_singleSendReceive_setActionType");
    bind(*lib, b.monitorSetDiagnosis, "intf_monitorOnLine_setDiagnosis");
    bind(*lib, b.monitorRefreshAddr, "intf_monitorOnLine_refreshAddr");
    bind(*lib, b.setPLCIPReadIPInfo, "intf_setPLCIP_readIPInfo");
    bind(*lib, b.etherCatConfigData, "intf_etherCatConfigData");
    bind(*lib, b.getEtherCatData, "intf_getEtherCatData");
    bind(*lib, b.pdoMonitorData, "intf_PDOMonitorData");
    // Handing over the library is what makes isLibraryLoaded true, so a failed load leaves it
    // false. A missing function does not count as failure; it just leaves that one entry null.
    b.library = std::move(lib);
    return true;
}

bool PLC::isLibraryLoaded() const
{
    return m_lib && m_lib->library;
}

// Without a library every member below does nothing and answers as "nothing to do":
// no frame to send, a failed reply, a stopped controller.

int PLC::setCommunicateType(int type)
{
    // The type is remembered even when there is no library to pass it to, and the result is 1
    // either way.
    m_communicateType = type;
    if (m_lib->setCommunicateType)
        m_lib->setCommunicateType(type);
    return 1;
}

int PLC::getSendFrame(char *buffer, int &length)
{
    if (!m_lib->getSendFrame)
        return 0;
    bool unknown = false;
    const int expected = m_lib->getSendFrame(buffer, length, unknown);
    // The flag is only raised here. A later frame with a known reply length does not lower it, so
    // that is left to the code that uses the flag.
    if (unknown)
        m_replyLengthUnknown = true;
    return expected;
}

int PLC::addrMerge(QList<VARIABLE> &list)
{
    if (!m_lib->addrMerge)
        return 0;
    const int entries = m_lib->addrMerge(list);
    // The list has been through library code, so it passes through plclib::own before the caller
    // uses it.
    plclib::own(list);
    return entries;
}

int PLC::addrUpdate(QList<VARIABLE> &list)
{
    if (!m_lib->addrUpdate)
        return 0;
    const int entries = m_lib->addrUpdate(list);
    plclib::own(list);
    return entries;
}

void PLC::readRunState()
{
    if (!m_lib->getData)
        return;
    // Starts at zero so that bytes the library does not write read as stopped.
    qint32 word = 0;
    m_lib->getData(QStringLiteral("SM"), 8000, 1, reinterpret_cast<unsigned char *>(&word));
    // Only the low byte counts, and it must be exactly 1: 0x0101 means running, 0x0002 means
    // stopped.
    const bool running = (word & 0xFF) == 1;
    // The exchange stores the new state and returns the old one in a single step, so the handler
    // runs on changes only. It stands before the handler test so that the flag is updated even
    // without a handler. From stopped, the readings running, running, stopped cause two calls:
    // true, then false.
    if (running != m_runFlag.exchange(running) && g_runLabelHandler)
        g_runLabelHandler(running);
}

// Each data read also refreshes the run state first, so regular reading keeps the run label
// current. The buffer's size is not passed on; the caller must provide room for count elements of
// the area.
void PLC::getData(const QString &area, int address, int count, void *buffer)
{
    readRunState();
    if (m_lib->getData)
        m_lib->getData(area, address, count, static_cast<unsigned char *>(buffer));
}

void PLC::refreshRunState()
{
    readRunState();
}

void PLC::setData(const QString &area, int address, int count, void *buffer)
{
    if (m_lib->setData)
        m_lib->setData(area, address, count, static_cast<unsigned char *>(buffer));
}

// Stores the state without calling the run label handler, so readRunState later sees no change if
// it reads the same state. Without the library entry the answer is false, and the flag becomes
// false too.
bool PLC::isPLCRun()
{
    bool run = false;
    if (m_lib->isPLCRun)
        m_lib->isPLCRun(run);
    m_runFlag = run;
    return run;
}

int PLC::getPLCCapacity(int &first, int &second)
{
    if (m_lib->getPLCCapacity)
        m_lib->getPLCCapacity(first, second);
    return 0;
}

void PLC::setDownloadFile(int kind, const QString &path)
{
    // The transfer type is selected before the file is named. It goes straight to the library, so
    // m_communicateType keeps the value from the last setCommunicateType call; the upload, clock
    // and modification requests below work the same way.
    if (m_lib->setCommunicateType)
        m_lib->setCommunicateType(COMM_DOWNLOAD);
    if (m_lib->setMachineCodeFile)
        m_lib->setMachineCodeFile(kind, path);
}

void PLC::setUploadFile(int kind, const QString &path)
{
    if (m_lib->setCommunicateType)
        m_lib->setCommunicateType(COMM_UPLOAD);
    if (m_lib->setMachineCodeFile)
        m_lib->setMachineCodeFile(kind, path);
}

void PLC::setClockRequest(const QString &request)
{
    if (m_lib->setCommunicateType)
        m_lib->setCommunicateType(COMM_CLOCK);
    if (m_lib->setPLCClock)
        m_lib->setPLCClock(request);
}

void PLC::setModificationFile(const QString &path)
{
    if (m_lib->setCommunicateType)
        m_lib->setCommunicateType(COMM_MODIFICATION);
    // A modification file has no kind of its own to choose, so 0 is passed each time.
    if (m_lib->setMachineCodeFile)
        m_lib->setMachineCodeFile(0, path);
}

void PLC::setPLCIP(const QStringList &settings)
{
    if (m_lib->setPLCIP)
        m_lib->setPLCIP(settings);
}

int PLC::informationReading(QStringList *out)
{
    // The library takes the list by reference, so a null pointer has to be turned away before it
    // is dereferenced. The result is the size of the list after the call.
    if (!m_lib->informationReading || !out)
        return 0;
    m_lib->informationReading(*out);
    plclib::own(*out);
    return out->size();
}

void PLC::setPasswordToWrite(const QString &password)
{
    if (m_lib->setPasswordToWrite)
        m_lib->setPasswordToWrite(password);
}

void PLC::setTypePassword(int kind, const QString &password)
{
    if (m_lib->setTypePassword)
        m_lib->setTypePassword(kind, password);
}

void PLC::setPLCType(const QString &model)
{
    // Uses the same library entry as setPLCTypeMapping, with an empty mapping.
    if (m_lib->setPLCType)
        m_lib->setPLCType(model, {});
}

void PLC::setPLCTypeMapping(const QString &model, const QMap<QString, QString> &mapping)
{
    if (m_lib->setPLCType)
        m_lib->setPLCType(model, mapping);
}

// Reading and writing share one library entry; the second argument is true for reading and false
// for writing. The result 1 says that the library was called, not that the signals were read.
int PLC::initSignalRead(const QList<VARIABLE2> &list)
{
    if (!m_lib->initSignalReadWrite)
        return 0;
    m_lib->initSignalReadWrite(list, true);
    return 1;
}

int PLC::initSignalWrite(const QList<VARIABLE2> &list)
{
    if (!m_lib->initSignalReadWrite)
        return 0;
    m_lib->initSignalReadWrite(list, false);
    return 1;
}

int PLC::setUpdateRomDataNew(const QString &file)
{
    if (!m_lib->setUpdateRomDataNew)
        return 0;
    m_lib->setUpdateRomDataNew(file);
    return 1;
}

int PLC::setSingleActionType(const QString &action)
{
    if (!m_lib->singleSetActionType)
        return 0;
    m_lib->singleSetActionType(action);
    return 1;
}

int PLC::setDiagnosis(bool on)
{
    // The fault table is rebuilt before the library entry is tested, so this happens even without
    // a library and also when diagnosis is switched off.
    rebuildFaultTable();
    if (!m_lib->monitorSetDiagnosis)
        return 0;
    m_lib->monitorSetDiagnosis(on);
    return 1;
}

// A result of 1 means that the request was passed on; 0 means that the library offers no such
// entry.
int PLC::refreshMonitorAddr()
{
    if (!m_lib->monitorRefreshAddr)
        return 0;
    m_lib->monitorRefreshAddr();
    return 1;
}

void PLC::setReadIPInfo(const QString &port)
{
    if (m_lib->setPLCIPReadIPInfo)
        m_lib->setPLCIPReadIPInfo(port);
}

void PLC::etherCatConfigData(const QString &file, const EtherCATInfo_RENI &info)
{
    if (m_lib->etherCatConfigData)
        m_lib->etherCatConfigData(file, info);
}

// The structure is filled in place. On a result of 0 it has not been touched.
int PLC::getEtherCatData(EtherCATInfo_RENI *out)
{
    if (!m_lib->getEtherCatData || !out)
        return 0;
    m_lib->getEtherCatData(*out);
    plclib::own(*out);
    return 1;
}

void PLC::PDOMonitorData(bool keepTable, PDOWriteData &data)
{
    // The data goes in and comes back through the same reference, so it needs plclib::own only
    // after the library has really been called.
    if (m_lib->pdoMonitorData) {
        m_lib->pdoMonitorData(keepTable, data);
        plclib::own(data);
    }
}
