#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One PDO entry of a slave as the program editors see it.
struct SlavePdoEntry
{
    QString index;
    QString subIndex;
    int bitLength = 0;
};

struct SlavePdoNames
{
    QString name;
    QList<SlavePdoEntry> txEntries;
    QList<SlavePdoEntry> rxEntries;
};

// The project's EtherCAT PDO variables. completionSlaves: the slaves offered and
// checked in the editors (slave type 2 or less). addressSlaves: every slave in
// process-image order, a modular slave followed by its modules' entries.
extern QList<SlavePdoNames> completionSlaves;
extern QList<SlavePdoNames> addressSlaves;

// Stateless accessor of the two lists. A PDO variable is "TX_" or "RX_" followed
// by an entry's index; a PDO operand list holds slave, variable and subindex.
class EtherCatPdoList
{
public:
    EtherCatPdoList() = default;

    void loadFromProject();
    void clear();
    void setLists(QList<SlavePdoNames> completion, QList<SlavePdoNames> addresses);

    // Appends the completions of one operand kind ("SlaveId", "Index", "SubIndex").
    void pdoVariableNames(const QString &kind, const QString &slave, const QString &variable,
                          QStringList &out, bool rxOnly);
    // Empty when the operands resolve; else the operand that does not; "Slave_null"
    // without slaves.
    QString unresolvedPdoOperand(const QStringList &operands);
    // Decimal text of (bit length << 24) | byte offset; empty when not found.
    QString pdoVariableAddress(const QStringList &operands);

    bool hasSlave(const QString &slave);
    bool hasPdoVariable(const QString &slave, const QString &variable);
    bool hasPdoSubIndex(const QString &slave, const QString &variable, const QString &subIndex);
};
