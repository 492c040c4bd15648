#pragma once

#include "codetables.h"

#include <QList>
#include <QObject>
#include <QStringList>

class registerOfPLC;
namespace tv {
class XlsSheet;
}

// Reader of one controller configuration workbook. Lives for one load: the controller
// model object creates it, takes the data over and destroys it.
class configHelper : public QObject
{
    Q_OBJECT
public:
    explicit configHelper(QObject *parent = nullptr);
    ~configHelper() override;

    // Reads the workbook of that name (e.g. "RZ10.xls") from the workbook folder.
    void loadFile(const QString &workbookName);
    // Whether the last loadFile found and opened its workbook; the reason otherwise.
    bool isLoaded() const { return m_loaded; }
    QString errorString() const { return m_error; }

    int tableValue() const { return m_linkTypes; }
    // Appends the register records; the receiver owns them from then on.
    void copyTableA(QList<registerOfPLC *> &out);
    void copyTableB(QStringList &out) const { out.append(m_protocolPairs); }
    void copyTableC(QStringList &out) const { out.append(m_baudRates); }
    void copyTableD(QStringList &out) const { out.append(m_serialDefaults); }

    const MachineCodeTable &machineCodeTable() const { return m_machineCodeTable; }
    const InstructionTypeTable &instructionTypeTable() const { return m_instructionTypeTable; }
    const DoubleWordTable &doubleWordTable() const { return m_doubleWordTable; }
    const ApplicationTable &applicationTable() const { return m_applicationTable; }
    // Hand the tables over (they are left empty here).
    MachineCodeTable takeMachineCodeTable();
    InstructionTypeTable takeInstructionTypeTable();
    DoubleWordTable takeDoubleWordTable();
    ApplicationTable takeApplicationTable();

private:
    void openWorkbook(const QString &path);
    void readRegisterSheet(const tv::XlsSheet &sheet);
    void readCommunicationSheet(const tv::XlsSheet &sheet);
    void readInstructionCodeSheet(const tv::XlsSheet &sheet);
    void readInstructionTypeSheet(const tv::XlsSheet &sheet);
    void readDoubleWordSheet(const tv::XlsSheet &sheet);
    void readApplicationSheet(const tv::XlsSheet &sheet);
    void readProtocolSheet(const tv::XlsSheet &sheet);

    int m_linkTypes = 0;
    QStringList m_baudRates;
    QStringList m_serialDefaults;
    QList<registerOfPLC *> m_registers; // owned until copyTableA
    MachineCodeTable m_machineCodeTable;
    InstructionTypeTable m_instructionTypeTable;
    DoubleWordTable m_doubleWordTable;
    ApplicationTable m_applicationTable;
    QStringList m_protocolPairs;
    bool m_loaded = false;
    QString m_error;
};
