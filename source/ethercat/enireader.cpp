#include "enireader.h"

#include "xmlreadutil.h"

#include <QFile>

#include <spdlog/spdlog.h>

using namespace tv::ecat;

QString EniReader::errorString() const
{
    return xmlErrorText(*this);
}

bool EniReader::read(const QString &fileName, EtherCATInfo_RENI &info)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        spdlog::debug("Cannot read file {}({}).", fileName.toStdString(), file.errorString().toStdString());
        return false;
    }
    // The content is handed over whole so that the reader, which outlives this
    // call with its error state, keeps no pointer to the closed file.
    if (file.size() > kMaxXmlFileSize) {
        spdlog::debug("Cannot read file {}(the file is too large).", fileName.toStdString());
        return false;
    }
    clear();
    addData(file.readAll());
    file.close();
    if (readNextStartElement()) {
        if (!isElement(*this, "EtherCATConfig")) {
            raiseError(QStringLiteral("XML file format error."));
        } else if (readNextStartElement()) {
            if (isElement(*this, "Config"))
                readConfig(info);
            else
                raiseError(QStringLiteral("XML file format error."));
        }
    }
    if (hasError()) {
        spdlog::debug("Parse error in file {}({}).", fileName.toStdString(), errorString().toStdString());
        return false;
    }
    return true;
}

void EniReader::readConfig(EtherCATInfo_RENI &info)
{
    while (readNextStartElement()) {
        if (isElement(*this, "Master")) {
            readMaster(info);
        } else if (isElement(*this, "Slave")) {
            if (!xmlRoom(*this, info.slaves.size()))
                break;
            slave_eni_t slave;
            readSlave(slave);
            info.slaves.append(slave);
        } else if (isElement(*this, "Cyclic")) {
            readCyclic(info);
        } else {
            skipCurrentElement();
        }
    }
}

void EniReader::readMaster(EtherCATInfo_RENI &info)
{
    while (readNextStartElement()) {
        if (!isElement(*this, "MailboxStates")) {
            skipCurrentElement();
            continue;
        }
        while (readNextStartElement()) {
            if (isElement(*this, "Count")) {
                bool ok = false;
                const int count = xmlText(*this).toInt(&ok, 10);
                info.count = ok ? count : 0;
            } else if (isElement(*this, "UID")) {
                info.uid = xmlText(*this);
            } else {
                skipCurrentElement();
            }
        }
    }
}

void EniReader::readSlave(slave_eni_t &slave)
{
    while (readNextStartElement()) {
        if (isElement(*this, "Info")) {
            info_eni_t &i = slave.info;
            while (readNextStartElement()) {
                if (isElement(*this, "Name"))
                    i.name = xmlText(*this);
                else if (isElement(*this, "PhysAddr"))
                    i.physAddr = xmlText(*this);
                else if (isElement(*this, "AutoIncAddr"))
                    i.autoIncAddr = xmlText(*this);
                else if (isElement(*this, "Physics"))
                    i.physics = xmlText(*this);
                else if (isElement(*this, "VendorId"))
                    i.vendorId = xmlText(*this);
                else if (isElement(*this, "ProductCode"))
                    i.productCode = xmlText(*this);
                else if (isElement(*this, "RevisionNo"))
                    i.revisionNo = xmlText(*this);
                else if (isElement(*this, "OperationMode"))
                    i.operationMode = xmlText(*this);
                else if (isElement(*this, "SlaveType"))
                    i.slaveType = xmlText(*this);
                else if (isElement(*this, "SlotNumber"))
                    i.slotNumber = xmlText(*this);
                else
                    skipCurrentElement();
            }
        } else if (isElement(*this, "ProcessData")) {
            readProcessData(slave);
        } else if (isElement(*this, "Mailbox")) {
            while (readNextStartElement()) {
                if (isElement(*this, "Protocol"))
                    slave.protocol = xmlText(*this);
                else
                    skipCurrentElement();
            }
        } else if (isElement(*this, "DC")) {
            while (readNextStartElement()) {
                if (isElement(*this, "ReferenceClock"))
                    slave.referenceClock = xmlText(*this);
                else if (isElement(*this, "CycleTime0"))
                    slave.cycleTime0 = xmlText(*this);
                else if (isElement(*this, "CycleTime1"))
                    slave.cycleTime1 = xmlText(*this);
                else if (isElement(*this, "ShiftTime"))
                    slave.shiftTime = xmlText(*this);
                else
                    skipCurrentElement();
            }
        } else {
            skipCurrentElement();
        }
    }
}

void EniReader::readProcessData(slave_eni_t &slave)
{
    while (readNextStartElement()) {
        if (isElement(*this, "Device")) {
            while (readNextStartElement()) {
                if (isElement(*this, "TxPdo"))
                    readPdo(slave.txPdo, false);
                else if (isElement(*this, "RxPdo"))
                    readPdo(slave.rxPdo, false);
                else
                    skipCurrentElement();
            }
        } else if (isElement(*this, "Module")) {
            if (!xmlRoom(*this, slave.modules.size()))
                break;
            module_eni_t module;
            readModule(module);
            slave.modules.append(module);
        } else if (isElement(*this, "TxPdo")) {
            readPdo(slave.txPdo, true);
        } else if (isElement(*this, "RxPdo")) {
            readPdo(slave.rxPdo, true);
        } else {
            skipCurrentElement();
        }
    }
}

void EniReader::readModule(module_eni_t &module)
{
    while (readNextStartElement()) {
        if (isElement(*this, "ModuleIdent"))
            module.moduleIdent = xmlText(*this);
        else if (isElement(*this, "Name"))
            module.name = xmlText(*this);
        else if (isElement(*this, "Type"))
            module.type = xmlText(*this);
        else if (isElement(*this, "Index"))
            module.index = xmlText(*this);
        else if (isElement(*this, "TxPdo"))
            readPdo(module.txPdo, false);
        else if (isElement(*this, "RxPdo"))
            readPdo(module.rxPdo, false);
        else
            skipCurrentElement();
    }
}

void EniReader::readPdo(pdo_eni_t &pdo, bool withComments)
{
    const QXmlStreamAttributes attrs = attributes();
    if (attrs.hasAttribute(QLatin1String("Sm")))
        pdo.sm = attrs.value(QLatin1String("Sm")).toString();
    while (readNextStartElement()) {
        if (isElement(*this, "Index")) {
            pdo.index = xmlText(*this);
        } else if (isElement(*this, "Name")) {
            pdo.name = xmlText(*this);
        } else if (isElement(*this, "Entry")) {
            if (!xmlRoom(*this, pdo.entries.size()))
                break;
            entry_eni_t entry;
            while (readNextStartElement()) {
                if (isElement(*this, "Index"))
                    entry.index = xmlText(*this);
                else if (isElement(*this, "SubIndex"))
                    entry.subIndex = xmlText(*this);
                else if (isElement(*this, "BitLen"))
                    entry.bitLen = xmlText(*this);
                else if (isElement(*this, "Name"))
                    entry.name = xmlText(*this);
                else if (isElement(*this, "DataType"))
                    entry.dataType = xmlText(*this);
                else if (withComments && isElement(*this, "Comment"))
                    entry.comment = xmlText(*this);
                else
                    skipCurrentElement();
            }
            pdo.entries.append(entry);
        } else {
            skipCurrentElement();
        }
    }
}

void EniReader::readCyclic(EtherCATInfo_RENI &info)
{
    while (readNextStartElement()) {
        if (isElement(*this, "CycleTime")) {
            info.cycleTime = xmlText(*this);
        } else if (isElement(*this, "CycleOffset")) {
            info.cycleOffset = xmlText(*this);
        } else if (isElement(*this, "Frame")) {
            while (readNextStartElement()) {
                if (!isElement(*this, "Cmd")) {
                    skipCurrentElement();
                    continue;
                }
                while (readNextStartElement()) {
                    if (isElement(*this, "Cmd"))
                        info.cmd = xmlText(*this);
                    else
                        skipCurrentElement();
                }
            }
        } else {
            skipCurrentElement();
        }
    }
}
