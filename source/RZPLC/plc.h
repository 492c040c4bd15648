#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class machineCode;
class registerOfPLC;

// The program's picture of the controller: the project's controller model and UID,
// the identity the connected controller reported, and the model's tables.
// The protocol library binding, the reply dispatch, the parameter sets and the fault
// table join this class with the controller link.
class PLC : public QObject
{
    Q_OBJECT
public:
    explicit PLC(const QString &model);
    ~PLC() override;

    virtual QString getPLCUID() const { return m_plcUID; }
    virtual QString getModel() const { return m_model; }
    virtual void modelSerialPorts(QStringList &out) const = 0;
    virtual int portProtocols(const QString &port, QString &protocols) const = 0;
    virtual QString instructionWorkbookName() const = 0;
    virtual QString configWorkbookName() const = 0;
    virtual int linkTypes() const = 0;
    virtual void getSerialSettings(QString &baud, QString &dataBits, QString &parity,
                                   QString &stopBits) const = 0;
    virtual void supportedBaudRates(QStringList &out) const = 0;
    virtual registerOfPLC *findRegister(const QString &name, int kind) const = 0;
    virtual void latchRegisters(QList<registerOfPLC *> &out) const = 0;
    virtual registerOfPLC *findRegisterInRange(const QString &name, int kinds,
                                               int address) const = 0;
    virtual registerOfPLC *findRegisterAt(const QString &name, int address) const = 0;
    virtual void commentableRegisters(QList<registerOfPLC *> &out) const = 0;
    virtual void registerRange(const QString &name, int &lowest, int &highest) const = 0;
    virtual void indexRegisters(QList<registerOfPLC *> &out) const = 0;
    virtual machineCode *machineCodeGenerator() const = 0;
    virtual bool recoverFlag() const { return m_recoverFlag; }
    virtual void setRecoverFlag(bool on) { m_recoverFlag = on; }
    virtual void setModel(const QString &model, const QString &uid) = 0;

signals:
    void currentStatus(QStringList);
    void readIpInfo(QStringList);
    void signalReadData(QStringList);
    void updateRom(QStringList);
    void moduleOfflineData(QStringList);
    void passwordInfo(QString);
    void faultDiagnosisData(QStringList);
    void monitorPdoData(QStringList list);
    void faultCode(int errLevel, int nTemp, QString describe);

protected:
    QString m_model;
    QString m_plcUID{QLatin1String("")};
    QString m_connectedModel{QLatin1String("")};
    QString m_connectedVersion{QLatin1String("")};
    QString m_connectedTypeName{QLatin1String("")};
    QString m_connectedPoints{QLatin1String("")};
    bool m_recoverFlag = false;
    bool m_restartRequested = false;
    int m_pwdFlag = 0;
};

class specificPLC : public PLC
{
    Q_OBJECT
public:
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
    void latchRegisters(QList<registerOfPLC *> &out) const override;
    registerOfPLC *findRegisterInRange(const QString &name, int kinds,
                                       int address) const override;
    registerOfPLC *findRegisterAt(const QString &name, int address) const override;
    void commentableRegisters(QList<registerOfPLC *> &out) const override;
    void registerRange(const QString &name, int &lowest, int &highest) const override;
    void indexRegisters(QList<registerOfPLC *> &out) const override;
    machineCode *machineCodeGenerator() const override { return m_machineCode; }
    void setModel(const QString &model, const QString &uid) override;

    // Reads the configuration workbook of the current model and replaces every table.
    void loadConfigWorkbook();
    // Whether the last load found the model's workbook; why not otherwise.
    bool configWorkbookLoaded() const { return m_configLoaded; }
    QString configWorkbookError() const { return m_configError; }
    // The register table in sheet order (owned here; invalid after the next load).
    const QList<registerOfPLC *> &registers() const { return m_registers; }

    // Identity of the connected controller, as its identification reply reported it.
    QString connectedModel() const { return m_connectedModel; }
    QString connectedVersion() const { return m_connectedVersion; }
    QString connectedTypeName() const { return m_connectedTypeName; }
    QString connectedPoints() const { return m_connectedPoints; }
    void setConnectedIdentity(const QString &model, const QString &version,
                              const QString &typeName, const QString &points);
    int pwdFlag() const { return m_pwdFlag; }
    bool restartRequested() const { return m_restartRequested; }
    bool isNewPLCFirmware() const;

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
    machineCode *m_machineCode = nullptr;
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

// The RZ model codes offered for new projects, in order.
void plcModelList(QStringList &out);
