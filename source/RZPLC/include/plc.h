#pragma once

#include "codetables.h"
#include "constantpool.h"
#include "controllercapabilities.h"
#include "controllerversion.h"
#include "keptfile.h"
#include "parametersections.h"
#include "plcparameters.h"
#include "systemparameterrules.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QVector>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class machineCode;
class configHelper;
class ConstantPool;
class registerOfPLC;
class SoftComponentArea;
struct VARIABLE;
struct VARIABLE2;
struct PDOWriteData;
struct EtherCATInfo_RENI;
struct PlcLibraryBinding;

// The program's picture of the controller: the project's controller model and UID,
// the identity the connected controller reported, the model's tables, the parameter
// sets downloaded with a project, and the gateway to the protocol library: every frame
// the link sends is fetched here and every reply is handed back here.
class PLC : public QObject
{
    Q_OBJECT
public:
    explicit PLC(const QString &model);
    ~PLC() override;

    // Folder searched for the protocol library (default: "library" beside the
    // executable). Takes effect for objects constructed afterwards.
    static void setLibraryFolder(const QString &folder);
    static QString libraryFolder();
    // Told when the controller's RUN/STOP state seen through getData changes; the main
    // window registers its RUN/STOP display here.
    static void setRunLabelHandler(std::function<void(bool)> handler);

    virtual QString getPLCUID() const { return m_plcUID; }
    virtual QString getModel() const { return m_model; }
    // What the model offers, built when the model was set.
    const ControllerCapabilities &capabilities() const { return m_capabilities; }
    virtual void modelSerialPorts(QStringList &out) const = 0;
    virtual int portProtocols(const QString &port, QString &protocols) const = 0;
    virtual QString instructionWorkbookName() const = 0;
    virtual QString configWorkbookName() const = 0;
    virtual int linkTypes() const = 0;
    virtual void getSerialSettings(QString &baud, QString &dataBits, QString &parity,
                                   QString &stopBits) const = 0;
    virtual void supportedBaudRates(QStringList &out) const = 0;
    virtual registerOfPLC *findRegister(const QString &name, int kind) const = 0;
    // The soft-component areas that keep a latch range, in table order (owned here, valid
    // until the model's tables are loaded again).
    virtual void latchAreas(QList<SoftComponentArea *> &out) const = 0;
    virtual registerOfPLC *findRegisterInRange(const QString &name, int kinds,
                                               int address) const = 0;
    virtual registerOfPLC *findRegisterAt(const QString &name, int address) const = 0;
    virtual void commentableRegisters(QList<registerOfPLC *> &out) const = 0;
    virtual void registerRange(const QString &name, int &lowest, int &highest) const = 0;
    virtual void indexRegisters(QList<registerOfPLC *> &out) const = 0;
    virtual machineCode *machineCodeGenerator() const = 0;

    // Operation preparation and the exchange itself, over the protocol library.
    virtual void setDownloadFile(int kind, const QString &path);
    virtual void setUploadFile(int kind, const QString &path);
    virtual void setClockRequest(const QString &request);
    virtual void setModificationFile(const QString &path);
    virtual int getSendFrame(char *buffer, int &length);
    virtual int dealRcvData(char *reply, int length);
    virtual int addrMerge(QList<VARIABLE> &list);
    virtual int addrUpdate(QList<VARIABLE> &list);
    virtual void getData(const QString &area, int address, int count, void *buffer);
    virtual void refreshRunState();
    virtual void setData(const QString &area, int address, int count, void *buffer);
    virtual void setPLCIP(const QStringList &settings);
    virtual int informationReading(QStringList *out);
    virtual void setPasswordToWrite(const QString &password);
    virtual void setPLCType(const QString &model);
    virtual void setPLCTypeMapping(const QString &model, const QMap<QString, QString> &mapping);
    virtual int initSignalRead(const QList<VARIABLE2> &list);
    virtual int initSignalWrite(const QList<VARIABLE2> &list);
    virtual bool recoverFlag() const { return m_recoverFlag; }
    virtual void setRecoverFlag(bool on) { m_recoverFlag = on; }
    virtual int setUpdateRomDataNew(const QString &file);
    virtual int setSingleActionType(const QString &action);
    virtual void setModel(const QString &model, const QString &uid) = 0;
    virtual void setTypePassword(int kind, const QString &password);
    virtual int setDiagnosis(bool on);
    virtual int refreshMonitorAddr();
    virtual void setReadIPInfo(const QString &port);
    virtual void etherCatConfigData(const QString &file, const EtherCATInfo_RENI &info);
    virtual int getEtherCatData(EtherCATInfo_RENI *out);
    virtual void PDOMonitorData(bool keepTable, PDOWriteData &data);

    // The constant pool of the RZ50-family machine code (262144 bytes, alignment 4).
    ConstantPool *constantPool() const { return m_constantPool.get(); }

    // Selects the operation of the next exchange; always 1.
    int setCommunicateType(int type);
    int communicateType() const { return m_communicateType.load(); }
    bool isPLCRun();
    int getPLCCapacity(int &first, int &second);
    bool isLibraryLoaded() const;
    QString libraryError() const { return m_libraryError; }
    bool replyLengthUnknown() const { return m_replyLengthUnknown.load(); }
    bool runFlag() const { return m_runFlag.load(); }

    // Communication parameters of the project.
    void setCom0ProtocolType(int kind) { m_comProtocol[0] = kind; }
    void setCom1ProtocolType(int kind) { m_comProtocol[1] = kind; }
    void setCom2ProtocolType(int kind) { m_comProtocol[2] = kind; }
    int getCom0ProtocolType() const { return m_comProtocol[0]; }
    int getCom1ProtocolType() const { return m_comProtocol[1]; }
    int getCom2ProtocolType() const { return m_comProtocol[2]; }
    void setCom0ModbusConfig(const ModbusComConfig &c) { m_comModbus[0] = c; }
    void setCom1ModbusConfig(const ModbusComConfig &c) { m_comModbus[1] = c; }
    void setCom2ModbusConfig(const ModbusComConfig &c) { m_comModbus[2] = c; }
    ModbusComConfig getCom0ModbusConfig() const { return m_comModbus[0]; }
    ModbusComConfig getCom1ModbusConfig() const { return m_comModbus[1]; }
    ModbusComConfig getCom2ModbusConfig() const { return m_comModbus[2]; }
    void setCom0RS2Config(const RS2ComConfig &c) { m_comRS2[0] = c; }
    void setCom1RS2Config(const RS2ComConfig &c) { m_comRS2[1] = c; }
    void setCom2RS2Config(const RS2ComConfig &c) { m_comRS2[2] = c; }
    RS2ComConfig getCom0RS2Config() const { return m_comRS2[0]; }
    RS2ComConfig getCom1RS2Config() const { return m_comRS2[1]; }
    RS2ComConfig getCom2RS2Config() const { return m_comRS2[2]; }
    void setCom0ModbusRtuList(const QList<ModbusRtuItem> &l) { m_comRtu[0] = l; }
    void setCom1ModbusRtuList(const QList<ModbusRtuItem> &l) { m_comRtu[1] = l; }
    void setCom2ModbusRtuList(const QList<ModbusRtuItem> &l) { m_comRtu[2] = l; }
    void getCom0ModbusRtuList(QList<ModbusRtuItem> &out) const { out = m_comRtu[0]; }
    void getCom1ModbusRtuList(QList<ModbusRtuItem> &out) const { out = m_comRtu[1]; }
    void getCom2ModbusRtuList(QList<ModbusRtuItem> &out) const { out = m_comRtu[2]; }
    void setIPAddress1(const QStringList &ip) { m_netIp[0] = ip; }
    void setIPAddress2(const QStringList &ip) { m_netIp[1] = ip; }
    void getIPAddress1(QStringList &out) const { out = m_netIp[0]; }
    void getIPAddress2(QStringList &out) const { out = m_netIp[1]; }
    void setProtocolConnections1(const ProtocolConnections &c, const QList<ModbusInfo> &t);
    void setProtocolConnections2(const ProtocolConnections &c, const QList<ModbusInfo> &t);
    void getProtocolConnections1(ProtocolConnections &c, QList<ModbusInfo> &t) const;
    void getProtocolConnections2(ProtocolConnections &c, QList<ModbusInfo> &t) const;
    void setDownloadPassword(int mode, const QString &password);
    void getDownloadPassword(int &mode, QString &password) const;
    void setDownloadPasswordSecond(const QString &text) { m_downloadSecond = text; }
    QString getDownloadPasswordSecond() const { return m_downloadSecond; }
    // A change of the record is an edit of a refused system parameter file: the save
    // then asks before it replaces the file.
    void setSystemParameter(const SystemParameter &p)
    {
        if (p != m_systemParameter)
            m_systemKept.markEdited();
        m_systemParameter = p;
    }
    // The model's defaults for a project shown anew; a file refused before is let go.
    void resetSystemParameters()
    {
        m_systemKept.release();
        m_systemParameter = defaultSystemParameter();
    }
    void getSystemParameter(SystemParameter &out) const { out = m_systemParameter; }
    // The program capacities the model offers, smallest first (none for the QV and RZ40
    // models, which have no capacity choice).
    QList<qint32> capacityChoices() const;
    static QList<qint32> capacityChoicesOf(const QString &model);
    // What the model allows of the system parameters: capacities, comment blocks and the
    // latch range of each row.
    sysparam::ModelBounds systemParameterBounds() const;
    // The system parameters a project of the model starts with, as the system parameter
    // dialog's defaults give them: the largest capacity, no comment blocks, the model's
    // default latch ranges and no RUN input.
    SystemParameter defaultSystemParameter() const;
    // The parameter list read from a controller (capacity, the ten latch values, comment
    // blocks, RUN input code, further words) taken into the record; entries missing from
    // a short list leave their fields as they were.
    void takeSystemParameterList(const QStringList &list);
    // True when the record equals the parameter list read from a controller in capacity,
    // latch ranges and comment blocks; a missing entry is a difference.
    bool systemParameterMatches(const QStringList &list) const;
    void initDefaultParameters();
    void resetRS2Config(int portBits);

    // The "COM Config" and "EthernetConfig" files of a project. The project forms read
    // the open project's folder, password and format version.
    bool saveSystemParameterFile(const QString &folder);
    // A "COM Config" file that is there and cannot be read is kept: every save writes it
    // back until the settings are changed and the user agrees to replace it.
    bool loadProjectSystemParameters();
    bool keepsCommConfig() const { return m_commKept.keeps(); }
    bool loadSystemParameterFile();
    bool saveCommConfig(const QString &folder, const QString &password);
    bool loadCommConfig(const QString &folder, const QString &password, const QString &fileVersion);
    bool loadEthernetConfig(const QString &folder, const QString &password);

    // The "SystemParamter" and "ModuleConfig" section files. The system parameter texts
    // are those the system parameter dialog shows for the record; applying them takes a
    // capacity only when the model offers it and refuses a list that is not complete.
    QStringList systemParameterSectionTexts() const;
    bool applySystemParameterSectionTexts(const QStringList &texts);
    // A change of the records as the Module Config table shows them is an edit of a
    // refused module configuration file: the save then asks before it replaces the file.
    void setModuleRecords(const paramsections::ModuleRecords &records);
    // No module configured, for a project shown anew; a file refused before is let go.
    void resetModuleRecords()
    {
        m_moduleKept.release();
        m_moduleRecords = paramsections::ModuleRecords();
    }
    paramsections::ModuleRecords moduleRecords() const { return m_moduleRecords; }
    // Reads both sections of folder: a missing file gives the defaults; a refused one
    // gives them too, its path goes to refusals, and the file itself is kept at every
    // save until the values were changed and the user agrees to replace it, so that it
    // is never replaced unseen.
    void loadParameterSections(const QString &folder, const QString &password,
                               QStringList *refusals = nullptr);
    // Writes both sections into folder; false with the reason in error when one could
    // not be written (the previous files then stay). systemTexts, when given, are the
    // system parameter texts as the settings dialog shows them, written in place of the
    // record's (an edit the user cancelled still travels with the project).
    bool saveParameterSections(const QString &folder, const QString &password,
                               QString *error = nullptr, const QStringList *systemTexts = nullptr);

    // Each section on its own, as the settings dialogs read and write their files; the
    // same keep-a-refused-file rule as above.
    // texts is set only when the result is Ok; the caller applies them.
    // A file whose values the model does not take (systemParameterProblems) is refused
    // like a damaged one; refusedSystemParameterValues then says which.
    paramsections::ReadResult
    readSystemParameterSection(const QString &folder, const QString &password, QStringList &texts);
    QStringList refusedSystemParameterValues() const { return m_refusedSystemValues; }
    // Whether the project's system parameter file was refused and the defaults still
    // stand in for it (nothing set since), and why it was refused.
    bool keepsRefusedSystemParameters() const
    {
        return m_systemKept.keeps() && !m_systemKept.edited();
    }
    QString systemParameterRefusal() const
    {
        return m_systemKept.keeps() ? m_systemKept.reason() : QString();
    }
    // The values of section texts that the model's bounds do not take (one message each;
    // none when every value is taken).
    QStringList systemParameterProblems(const QStringList &texts) const;
    paramsections::ReadResult loadModuleSection(const QString &folder, const QString &password);
    // A refused file is written back as it came unless the values were changed and the
    // user agrees to replace it.
    bool saveSystemParameterSection(const QString &folder, const QString &password,
                                    QString *error = nullptr,
                                    const QStringList *systemTexts = nullptr);
    bool saveModuleSection(const QString &folder, const QString &password,
                           QString *error = nullptr);

    // The fault table as the last setDiagnosis built it.
    QList<FaultCodeEntry> faultTable() const;

signals:
    void currentStatus(QStringList);
    void readIpInfo(QStringList);
    void signalReadData(QStringList);
    void updateRom(QStringList);
    void moduleOfflineData(QStringList);
    void passwordInfo(QString);
    void faultDiagnosisData(QStringList);
    // A write while monitoring that the controller refused: its area and address.
    void registerWriteRefused(QString area, int address);
    void monitorPdoData(QStringList list);
    void faultCode(int errLevel, int nTemp, QString describe);

protected:
    // Condenses a fault diagnosis report (values only) into one faultCode signal.
    void condenseFaultReport(const QStringList &values);
    void rebuildFaultTable();
    void readRunState();
    bool loadLibrary();

    QString m_model;
    QString m_plcUID{QLatin1String("")};
    ControllerCapabilities m_capabilities;
    // Written by the reply dispatch on the link's thread, read on the GUI thread.
    mutable QMutex m_identityMutex;
    QString m_connectedModel{QLatin1String("")};
    QString m_connectedVersion{QLatin1String("")};
    QString m_connectedTypeName{QLatin1String("")};
    QString m_connectedPoints{QLatin1String("")};
    std::atomic<int> m_communicateType{0};
    std::unique_ptr<PlcLibraryBinding> m_lib;
    std::unique_ptr<ConstantPool> m_constantPool;
    QString m_libraryError;
    SystemParameter m_systemParameter;
    paramsections::ModuleRecords m_moduleRecords;
    // The system parameter file refused when the project was read.
    tv::RefusedFileKeeper m_systemKept;
    QStringList m_refusedSystemValues;
    // The module configuration file refused when the project was read.
    tv::RefusedFileKeeper m_moduleKept;
    // The communication settings file refused when the project was read.
    tv::RefusedFileKeeper m_commKept{tv::RefusedKind::CommSettings};
    // The communication settings as their file holds them, the password included.
    void writeCommConfigBody(QDataStream &out) const;
    QByteArray commConfigBytes() const;
    ModbusComConfig m_comModbus[3];
    QList<ModbusRtuItem> m_comRtu[3];
    RS2ComConfig m_comRS2[3];
    int m_comProtocol[3] = {ComNoProtocol, ComNoProtocol, ComNoProtocol};
    QStringList m_netIp[2];
    ProtocolConnections m_netCounts[2];
    QList<ModbusInfo> m_netTables[2];
    int m_downloadMode = 0;
    QString m_downloadPassword;
    QString m_downloadSecond;
    bool m_recoverFlag = false;
    std::atomic<bool> m_replyLengthUnknown{false};
    std::atomic<bool> m_restartRequested{false};
    std::atomic<bool> m_runFlag{false};
    std::atomic<int> m_pwdFlag{0};
    // Rebuilt on the GUI thread, read by the reply dispatch on the link's thread.
    mutable QMutex m_faultMutex;
    QList<FaultCodeEntry> m_faultTable;
    QStringList m_lastFaultReport;
};

// How the controller model object makes, loads and frees its machine-code generator.
// machineCode (its tables and encoders) belongs to the machine-code library, which sits
// above this one and installs its maker when it is linked in.
struct MachineCodeMaker
{
    machineCode *(*create)() = nullptr;
    void (*setConfigTables)(machineCode *generator, configHelper *helper) = nullptr;
    void (*destroy)(machineCode *generator) = nullptr;
};

class specificPLC : public PLC
{
    Q_OBJECT
public:
    // Installed once, before the first controller model object (not owned).
    static void setMachineCodeMaker(const MachineCodeMaker *maker);

    // The process-wide object. createInstance accepts the model codes RZ10 to RZ60
    // (not RZ40) and "NONE", and maps the protocol and hardware codes onto RZ30;
    // any other text creates nothing. An existing object is returned unchanged.
    static specificPLC *createInstance(const QString &code);
    static specificPLC *instance();
    static void destroyInstance();

    void modelSerialPorts(QStringList &out) const override;
    int portProtocols(const QString &port, QString &protocols) const override;
    QString instructionWorkbookName() const override;
    QString configWorkbookName() const override;
    int linkTypes() const override { return m_linkTypes; }
    void getSerialSettings(QString &baud, QString &dataBits, QString &parity,
                           QString &stopBits) const override;
    void supportedBaudRates(QStringList &out) const override { out.append(m_baudRates); }
    registerOfPLC *findRegister(const QString &name, int kind) const override;
    void latchAreas(QList<SoftComponentArea *> &out) const override;
    registerOfPLC *findRegisterInRange(const QString &name, int kinds, int address) const override;
    registerOfPLC *findRegisterAt(const QString &name, int address) const override;
    void commentableRegisters(QList<registerOfPLC *> &out) const override;
    void registerRange(const QString &name, int &lowest, int &highest) const override;
    void indexRegisters(QList<registerOfPLC *> &out) const override;
    // Null only in a process that does not link the machine-code library.
    machineCode *machineCodeGenerator() const override { return m_machineCode; }
    // The instruction types (sheet "INS_Type") of the current model, as the generator
    // holds them; the ladder elements' operand type lookup reads them here.
    const InstructionTypeTable &instructionTypeTable() const { return m_instructionTypes; }
    // The kind of the first row of that table for the mnemonic and device whose range
    // holds n; false when none does. Every element's step count asks it.
    bool instructionKindOf(QStringView mnemonic, QStringView device, qint64 n, int &kind) const;
    void setModel(const QString &model, const QString &uid) override;

    // Reads the configuration workbook of the current model and replaces every table.
    void loadConfigWorkbook();
    // Whether the last load found the model's workbook; why not otherwise.
    bool configWorkbookLoaded() const { return m_configLoaded; }
    QString configWorkbookError() const { return m_configError; }
    // The register table in sheet order (owned here; invalid after the next load).
    const QList<registerOfPLC *> &registers() const { return m_registers; }
    // A number no other load of a register table in this process had: a cache of what
    // the rows decide can tell it is stale.
    quint64 registersGeneration() const { return m_registersGeneration; }

    // Identity of the connected controller, as its identification reply reported it.
    QString connectedModel() const;
    QString connectedVersion() const;
    QString connectedTypeName() const;
    QString connectedPoints() const;
    void setConnectedIdentity(const QString &model, const QString &version, const QString &typeName,
                              const QString &points);
    int pwdFlag() const { return m_pwdFlag.load(); }
    bool restartRequested() const { return m_restartRequested.load(); }
    bool isNewPLCFirmware() const;
    // The connected controller: reported model, firmware, type name as series, points.
    tv::ControllerModel connectedController() const;
    // The QV controller named by the project's UID (empty for the RZ series).
    tv::ControllerModel uidController() const;

    // Model-family tests (each also exists as a free function).
    bool isRZ15() const;
    bool isRZ10Series() const;
    bool isRZ30Class() const;
    bool isRZ50Series() const;
    bool isRZ50OrRZ60() const;
    bool isRZ60() const;
    bool isNewRZ60Series() const;
    bool isQVSeries() const;
    bool isQVSeries_35_16() const;
    bool isQVSeries_35() const;
    bool isQVSeries_30() const;
    bool isQVSeries_20() const;
    bool isQV20OrQV35_16() const;
    bool isQVSeries_20_32() const;
    bool isQVSeries_20_60() const;

protected:
    explicit specificPLC(const QString &model);
    ~specificPLC() override;

private:
    QString modelWord() const;
    void clearRegisters();

    int m_linkTypes = 5;
    QStringList m_baudRates;
    QStringList m_serialDefaults;
    QList<registerOfPLC *> m_registers;
    quint64 m_registersGeneration = 0;
    // One soft-component area per register row, built with the register table.
    std::vector<std::unique_ptr<SoftComponentArea>> m_softComponentAreas;
    machineCode *m_machineCode = nullptr;
    InstructionTypeTable m_instructionTypes; // shares the generator's list
    // Rows of m_instructionTypes by mnemonic and device, in table order. The keys view
    // the texts of m_instructionTypes, so a lookup needs no text of its own.
    QHash<QPair<QStringView, QStringView>, QVector<int>> m_instructionTypeRows;
    QStringList m_protocolTable;
    bool m_configLoaded = false;
    QString m_configError;
};

// Free forms of the model-family tests: false while there is no controller model object.
bool isRZ15();
bool isRZ10Series();
bool isRZ30Class();
bool isRZ50Series();
bool isRZ50OrRZ60();
bool isRZ60();
bool isNewRZ60Series();
bool isQVSeries();
bool isQVSeries_35_16();
bool isQVSeries_35();
bool isQVSeries_30();
bool isQVSeries_20();
bool isQV20OrQV35_16();
bool isQVSeries_20_32();
bool isQVSeries_20_60();

// The capabilities of the controller model object's model; while there is none, those of
// no model (see ControllerCapabilities::model).
ControllerCapabilities controllerCapabilities();

// The RZ model codes offered for new projects, in order.
void plcModelList(QStringList &out);
