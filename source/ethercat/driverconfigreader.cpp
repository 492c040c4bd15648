/*
 * Reads the slave list of a DriverConfig XML document into two process-wide variables, which the
 * dump function then writes to the log. The reader descends one level per method, from the root to
 * Config, then to Slave and its Info elements. Every level pulls from the same stream reader, so
 * each must consume the element it was handed before its caller moves on. Errors raised on the way
 * end the loops and show in the result of the read.
 */
#include "driverconfigreader.h"

#include "xmlreadutil.h"

#include <QIODevice>

#include <spdlog/spdlog.h>

using namespace tv::ecat;

QList<DriverSlaveInfo> driverSlaves;
QString driverSlaveCount;

QString DriverConfigReader::errorString() const
{
    return xmlErrorText(*this);
}

bool DriverConfigReader::read(QIODevice *device)
{
    setDevice(device);
    if (!device || !device->isReadable()) {
        raiseError(QStringLiteral("The file is not open for reading."));
        return false;
    }
    if (!readNextStartElement())
        return !hasError();
    if (!isElement(*this, "DriverConfig")) {
        raiseError(QStringLiteral("XML file format error."));
        return false;
    }
    // Cleared only once the root is accepted: an unreadable device or a different root leaves the
    // previous list in place. An error further on leaves the slaves read up to then, so check the
    // result before using the list. Several Config elements add to the same list.
    driverSlaves.clear();
    while (readNextStartElement()) {
        if (isElement(*this, "Config"))
            readConfig();
        else
            skipCurrentElement();
    }
    return !hasError();
}

void DriverConfigReader::readConfig()
{
    // The callback answers true for an element it has consumed and false for one it has left
    // untouched.
    xmlReadFields(*this, {}, [&] {
        if (isElement(*this, "Master"))
            xmlReadFields(*this, {{"SlaveCount", &driverSlaveCount}});
        else if (isElement(*this, "Slave"))
            readSlave();
        else
            return false;
        return true;
    });
}

void DriverConfigReader::readSlave()
{
    // Emptied once per Slave: a second Info starts from the values of the first.
    DriverSlaveInfo slave;
    while (readNextStartElement()) {
        if (!isElement(*this, "Info")) {
            skipCurrentElement();
            continue;
        }
        xmlReadFields(*this, {{"Name", &slave.name},
                              {"PhysAddr", &slave.physAddr},
                              {"AutoIncAddr", &slave.autoIncAddr},
                              {"ProductCode", &slave.productCode},
                              {"VendorId", &slave.vendorId},
                              {"RevisionNo", &slave.revisionNo}});
        // Checked before appending, so an Info cut short by an error is not added. Entries
        // appended earlier stay.
        if (hasError() || !xmlRoom(*this, driverSlaves.size()))
            return;
        // One entry per Info, not per Slave: a Slave with two Info elements adds two, one without
        // any adds none.
        driverSlaves.append(slave);
    }
}

// SPDLOG_DEBUG is compiled out unless SPDLOG_ACTIVE_LEVEL admits debug messages. The log shows
// physAddr as "alias" and autoIncAddr as "position".
void dumpDriverConfig()
{
    SPDLOG_DEBUG("slave count:{}", driverSlaveCount.toStdString());
    for (int i = 0; i < driverSlaves.size(); ++i) {
        const DriverSlaveInfo &s = driverSlaves.at(i);
        SPDLOG_DEBUG("slave{} name {}", i, s.name.toStdString());
        SPDLOG_DEBUG("slave{} alias {}", i, s.physAddr.toStdString());
        SPDLOG_DEBUG("slave{} position {}", i, s.autoIncAddr.toStdString());
        SPDLOG_DEBUG("slave{} product code {}", i, s.productCode.toStdString());
        SPDLOG_DEBUG("slave{} vendorid {}", i, s.vendorId.toStdString());
        SPDLOG_DEBUG("slave{} revisionno {}", i, s.revisionNo.toStdString());
    }
}
