// The PDO monitor request the program hands to the protocol library: which slave to
// watch, and the bit lengths of every slave's process data entries.
#pragma once

#include <QList>
#include <QString>

// One process data entry: the low 16 bits hold its bit length.
struct eni
{
    quint32 value = 0;
};

struct slave_pdo
{
    QList<eni> txEntries; // inputs, in PDO order
    QList<eni> rxEntries; // outputs, in PDO order
};

struct PDOWriteData
{
    qint32 currentSlave = 0; // position in pdoTable
    qint32 slaveCount = 0;
    QString uid; // identity of the configuration last downloaded by the project
    QList<slave_pdo> pdoTable;
};
