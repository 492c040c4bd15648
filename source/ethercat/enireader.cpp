/*
 * Parses an EtherCATConfig XML file into an EtherCATInfo_RENI, pulling elements from the stream
 * reader that the class itself is. read() loads the file, checks the root and its Config child,
 * and hands the rest to functions that each consume one element and pass nested ones on. A loop or
 * handler has to leave the stream behind the element it was given, so unknown ones are skipped or
 * reported with false. Errors collect in the reader's own error state, which read() tests once at
 * the end.
 */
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
    // Has to come before the first raiseError(): it resets the reader, which drops the data of an
    // earlier call and would drop a new error as well.
    clear();
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Kept as the reader's error, so that the caller can say why.
        raiseError(file.errorString());
        SPDLOG_DEBUG("Cannot read file {}({}).", fileName.toStdString(),
                     file.errorString().toStdString());
        return false;
    }
    // The content is handed over whole so that the reader, which outlives this
    // call with its error state, keeps no pointer to the closed file.
    if (file.size() > kMaxXmlFileSize) {
        raiseError(QStringLiteral("The file is too large."));
        SPDLOG_DEBUG("Cannot read file {}(the file is too large).", fileName.toStdString());
        return false;
    }
    addData(file.readAll());
    file.close();
    // Malformed or empty content makes this return false with the reader's error set. A root
    // without child elements is no error: the call then succeeds and leaves info as it was.
    if (readNextStartElement()) {
        if (!isElement(*this, "EtherCATConfig")) {
            raiseError(QStringLiteral("XML file format error."));
        } else if (readNextStartElement()) {
            // Only the first child of the root is looked at, and it has to be Config.
            if (isElement(*this, "Config"))
                readConfig(info);
            else
                raiseError(QStringLiteral("XML file format error."));
        }
    }
    // info is filled in place while parsing, so after a failure it can already hold the slaves and
    // settings met before the error.
    if (hasError()) {
        SPDLOG_DEBUG("Parse error in file {}({}).", fileName.toStdString(),
                     errorString().toStdString());
        return false;
    }
    return true;
}

// Slaves are appended and nothing is cleared first: an info that already holds slaves keeps them
// in front of the new ones.
void EniReader::readConfig(EtherCATInfo_RENI &info)
{
    while (readNextStartElement()) {
        if (isElement(*this, "Master")) {
            readMaster(info);
        } else if (isElement(*this, "Slave")) {
            // Tested before the slave is parsed, so that a full list costs no further work. The
            // break leaves this element unread and ends the whole Config loop.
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
        xmlReadFields(*this, {{"UID", &info.uid}}, [&] {
            if (!isElement(*this, "Count"))
                return false;
            bool ok = false;
            // Text that is no decimal number, or one beyond the range of int, counts as 0: "12"
            // gives 12, "0x12" gives 0. The result is not compared with the number of slaves read.
            const int count = xmlText(*this).toInt(&ok, 10);
            info.count = ok ? count : 0;
            return true;
        });
    }
}

void EniReader::readSlave(slave_eni_t &slave)
{
    info_eni_t &i = slave.info;
    // With an empty field list every child of Slave is left to the handler, which returns false
    // for an element it has not consumed.
    xmlReadFields(*this, {}, [&] {
        if (isElement(*this, "Info")) {
            xmlReadFields(*this, {{"Name", &i.name},
                                  {"PhysAddr", &i.physAddr},
                                  {"AutoIncAddr", &i.autoIncAddr},
                                  {"Physics", &i.physics},
                                  {"VendorId", &i.vendorId},
                                  {"ProductCode", &i.productCode},
                                  {"RevisionNo", &i.revisionNo},
                                  {"OperationMode", &i.operationMode},
                                  {"SlaveType", &i.slaveType},
                                  {"SlotNumber", &i.slotNumber}});
        } else if (isElement(*this, "ProcessData")) {
            readProcessData(slave);
        } else if (isElement(*this, "Mailbox")) {
            xmlReadFields(*this, {{"Protocol", &slave.protocol}});
        } else if (isElement(*this, "DC")) {
            xmlReadFields(*this, {{"ReferenceClock", &slave.referenceClock},
                                  {"CycleTime0", &slave.cycleTime0},
                                  {"CycleTime1", &slave.cycleTime1},
                                  {"ShiftTime", &slave.shiftTime}});
        } else {
            return false;
        }
        return true;
    });
}

// Accepts the layouts that eniProcessData() writes: PDOs directly below ProcessData, or a Device
// element with PDOs followed by Module elements. All TxPdo elements outside modules share
// slave.txPdo, and all RxPdo elements slave.rxPdo, so two TxPdo elements with 2 and 3 entries
// leave 5 entries in one list, in file order.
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

// The plain texts go straight into the members; PDOs need their own parser and so pass through the
// handler.
void EniReader::readModule(module_eni_t &module)
{
    xmlReadFields(*this,
                  {{"ModuleIdent", &module.moduleIdent},
                   {"Name", &module.name},
                   {"Type", &module.type},
                   {"Index", &module.index}},
                  [&] {
                      if (isElement(*this, "TxPdo"))
                          readPdo(module.txPdo, false);
                      else if (isElement(*this, "RxPdo"))
                          readPdo(module.rxPdo, false);
                      else
                          return false;
                      return true;
                  });
}

void EniReader::readPdo(pdo_eni_t &pdo, bool withComments)
{
    // Attributes belong to the current start element, so they are taken before reading on to the
    // children. Without an Sm attribute pdo.sm keeps its value.
    const QXmlStreamAttributes attrs = attributes();
    if (attrs.hasAttribute(QLatin1String("Sm")))
        pdo.sm = attrs.value(QLatin1String("Sm")).toString();
    xmlReadFields(*this, {{"Index", &pdo.index}, {"Name", &pdo.name}}, [&] {
        if (!isElement(*this, "Entry"))
            return false;
        if (!xmlRoom(*this, pdo.entries.size()))
            return true;
        entry_eni_t entry;
        // Comments survive only for PDOs directly below ProcessData.
        xmlReadFields(*this, {{"Index", &entry.index},
                              {"SubIndex", &entry.subIndex},
                              {"BitLen", &entry.bitLen},
                              {"Name", &entry.name},
                              {"DataType", &entry.dataType},
                              {withComments ? "Comment" : "", &entry.comment}});
        // No placeholder is put in front here, unlike in the lists that EsiReader builds: the
        // first Entry is at position 0.
        pdo.entries.append(entry);
        return true;
    });
}

// The command is nested twice under the same name, Cyclic/Frame/Cmd/Cmd, just as eniCyclic()
// writes it. The loop finds the outer Cmd and the field list takes the text of the inner one.
void EniReader::readCyclic(EtherCATInfo_RENI &info)
{
    xmlReadFields(*this, {{"CycleTime", &info.cycleTime}, {"CycleOffset", &info.cycleOffset}}, [&] {
        if (!isElement(*this, "Frame"))
            return false;
        while (readNextStartElement()) {
            if (isElement(*this, "Cmd"))
                xmlReadFields(*this, {{"Cmd", &info.cmd}});
            else
                skipCurrentElement();
        }
        return true;
    });
}
