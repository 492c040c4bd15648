#pragma once

#include <QList>
#include <QString>
#include <QXmlStreamReader>

class QIODevice;

// One slave of a driver configuration file ("DriverConfig").
struct DriverSlaveInfo
{
    QString name;
    QString physAddr;
    QString autoIncAddr;
    QString vendorId;
    QString productCode;
    QString revisionNo;
};

extern QList<DriverSlaveInfo> driverSlaves; // replaced by each successful root check
extern QString driverSlaveCount;            // Config/Master/SlaveCount text

class DriverConfigReader : public QXmlStreamReader
{
public:
    DriverConfigReader() = default;

    bool read(QIODevice *device);
    QString errorString() const;

private:
    void readConfig();
    void readSlave();
};

// Lists driverSlaveCount and every driver slave on the debug log.
void dumpDriverConfig();
