#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class excelReader;
class instructionDefinition;
class instructionGroup;

// The one place through which the rest of the system reaches the instruction catalogue
// of the current controller model. Lookups are linear scans in reading order; the first
// match wins and a failed lookup returns null. The element factory (the only maker and
// destroyer of ladder element objects) joins this facade.
class insModule
{
public:
    static void create();
    static insModule *instance();
    static void destroy();

    // Replaces the catalogue with that of the controller model object's current model.
    // No element, grid or dialog may hold a definition across this call.
    void loadInstructionTable();

    instructionDefinition *definitionByType(int typeCode) const;
    instructionDefinition *definitionByOpcode(int opcode) const;
    instructionDefinition *definitionByName(const QString &mnemonic) const; // case-insensitive
    void appendGroups(QList<instructionGroup *> &out) const;
    instructionGroup *groupById(int id) const;
    // Offered mnemonics (isAvailable) starting with prefix, case-insensitively.
    void mnemonicsStartingWith(const QString &prefix, QStringList &out) const;

    const QList<instructionDefinition *> &definitions() const;
    // Why the catalogue is empty after the last load; empty when it loaded.
    QString lastLoadError() const;

private:
    insModule();
    ~insModule();
    insModule(const insModule &) = delete;
    insModule &operator=(const insModule &) = delete;

    excelReader *m_reader;
};
