#pragma once

#include <QString>

// Writes the network of the EtherCAT editing state (ecatSlaveList and the master
// settings) as an ENI file. The file is replaced only once it is complete.
class EniWriter
{
public:
    EniWriter() = default;

    // Both return false (and log why) when the file could not be written.
    bool writeAll(const QString &fileName);
    // Only the slave at the given position; Master and Cyclic as for the whole network.
    bool writeSlave(const QString &fileName, int slave);
    // Why the last write failed.
    QString errorString() const { return m_error; }

private:
    bool write(const QString &fileName, int first, int last);

    QString m_error;
};
