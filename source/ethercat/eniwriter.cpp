/*
 * Writes slaves of the global ecatSlaveList as an EtherCATConfig XML file. writeAll() and
 * writeSlave() only choose a range of positions; write() then emits the Master part, one Slave per
 * position and the Cyclic part, and commits the file last. The helpers that open an element also
 * close it, so the order of calls is the order in the file. PDO, entry, module and operation mode
 * lists carry a placeholder at position 0, which is why their loops start at 1. Master settings
 * and the reference slave come from the ecatstate globals, which have to be up to date before a
 * write.
 */
#include "eniwriter.h"

#include "ecatstate.h"
#include "safefile.h"

#include <QXmlStreamWriter>

#include <spdlog/spdlog.h>

namespace {

// "#x..." as an unsigned 32-bit hexadecimal number in decimal (0 when it is not
// one); any other text unchanged.
QString eniIdentityNumber(const QString &text)
{
    if (!text.startsWith(QLatin1String("#x")))
        return text;
    bool ok = false;
    // "#x1A" gives "26". Digits that are not hexadecimal and values beyond 32 bits, such as
    // "#x100000000", fail the conversion and give "0".
    const uint value = text.mid(2).toUInt(&ok, 16);
    return QString::number(ok ? value : 0u);
}

// Microseconds text to nanoseconds, in unsigned 32-bit arithmetic.
QString eniNanoseconds(const QString &text)
{
    bool ok = false;
    const quint32 value = text.toUInt(&ok, 10);
    // "1000" gives "1000000". Empty, negative or fractional text counts as 0. The product wraps at
    // 32 bits: 4294967 still fits, while 4294968 gives 704.
    return QString::number(quint32((ok ? value : 0u) * 1000u));
}

// The SYNC0 operation modes are recognised by the decimal digits after the
// two-character prefix of AssignActivate (#x0300, #x0330).
bool eniQualifies(const EsiOpMode &mode)
{
    bool ok = false;
    // Base 10 goes with the decimal constants below: "#x0300" is cut to "0300" and read as 300.
    // The two leading characters are dropped whatever they are, and a letter in the rest, as in
    // "#x030C", makes the mode fail.
    const int value = mode.assignActivate.mid(2).toInt(&ok, 10);
    return ok && (value == 300 || value == 330);
}

// The device in use is the one at position 1, behind the placeholder. Without it a shared empty
// device is returned, so callers need no check and write empty texts. The reference otherwise
// points into slave and must not outlive it.
const EsiDevice &eniDevice(const EtherCATInfo &slave)
{
    static const EsiDevice none;
    return slave.devices.size() > 1 ? slave.devices.at(1) : none;
}

// The stream writer copies characters that XML 1.0 forbids (control characters,
// lone surrogates) into the file, which then no reader accepts: they are dropped.
QString eniXmlSafe(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        // A valid surrogate pair is copied as a whole, and the extra increment steps over its low
        // half. A half without its partner falls through to the range test below, which leaves out
        // 0xD800 to 0xDFFF.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) ||
                   (u >= 0xE000 && u <= 0xFFFD)) {
            out += c;
        }
    }
    return out;
}

void eniText(QXmlStreamWriter &xml, const char *name, const QString &value)
{
    xml.writeTextElement(QLatin1String(name), eniXmlSafe(value));
}

// Used for free text such as type names and comments. The stream writer itself splits text that
// contains the end mark of a CDATA section.
void eniCdata(QXmlStreamWriter &xml, const char *name, const QString &value)
{
    xml.writeStartElement(QLatin1String(name));
    xml.writeCDATA(eniXmlSafe(value));
    xml.writeEndElement();
}

// Works for device and module PDOs of either direction. The Sm attribute is written from the sm
// argument and not from pdo.sm, which matters for eniLastPdo(), where the two can differ. With
// full set, Exclude and Comment elements are added.
template <typename Pdo>
void eniPdo(QXmlStreamWriter &xml, const char *element, const char *sm, const Pdo &pdo, bool full)
{
    xml.writeStartElement(QLatin1String(element));
    xml.writeAttribute(QStringLiteral("Sm"), QLatin1String(sm));
    eniText(xml, "Index", pdo.index);
    eniText(xml, "Name", pdo.name);
    if (full) {
        // Unused places in exclude are empty and give no element.
        for (const QString &exclude : pdo.exclude) {
            if (!exclude.isEmpty())
                eniText(xml, "Exclude", exclude);
        }
    }
    // Position 0 is the placeholder. A list that is empty or holds nothing else gives a PDO
    // without Entry elements.
    for (int e = 1; e < pdo.entries.size(); ++e) {
        const EsiEntry &entry = pdo.entries.at(e);
        xml.writeStartElement(QStringLiteral("Entry"));
        eniText(xml, "Index", entry.index);
        eniText(xml, "SubIndex", entry.subIndex);
        eniText(xml, "BitLen", entry.bitLen);
        eniText(xml, "Name", entry.name);
        if (full)
            eniCdata(xml, "Comment", entry.comment);
        eniText(xml, "DataType", entry.dataType);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// Every PDO from position 1 whose sync manager is the direction's own.
template <typename Pdo>
void eniPdosOfSm(QXmlStreamWriter &xml, const char *element, const char *sm, const QList<Pdo> &pdos,
                 bool full)
{
    // The sync manager is compared as text, so a PDO whose sm is empty or spelled otherwise, such
    // as "03", is left out.
    for (int p = 1; p < pdos.size(); ++p) {
        if (pdos.at(p).sm == QLatin1String(sm))
            eniPdo(xml, element, sm, pdos.at(p), full);
    }
}

// Normal mode writes the last PDO of a direction; a description without any PDO
// of that direction gives the same empty element as a lone placeholder.
template <typename Pdo>
void eniLastPdo(QXmlStreamWriter &xml, const char *element, const char *sm, const QList<Pdo> &pdos)
{
    eniPdo(xml, element, sm, pdos.isEmpty() ? Pdo() : pdos.last(), true);
}

void eniInfo(QXmlStreamWriter &xml, const EtherCATInfo &slave)
{
    const EsiDevice &device = eniDevice(slave);
    xml.writeStartElement(QStringLiteral("Info"));
    // The element called Name carries the type text of the device, not device.name.
    eniCdata(xml, "Name", device.type);
    eniText(xml, "PhysAddr", QString::number(slave.stationAddress));
    eniText(xml, "AutoIncAddr", QStringLiteral("0"));
    eniText(xml, "VendorId", eniIdentityNumber(slave.vendorId));
    eniText(xml, "ProductCode", eniIdentityNumber(device.productCode));
    eniText(xml, "RevisionNo", eniIdentityNumber(device.revisionNo));
    eniText(xml, "Physics", device.physics);
    eniText(xml, "OperationMode", QString::number(slave.operationMode));
    // Values from 4 upwards are written as 3; smaller ones go out unchanged.
    eniText(xml, "SlaveType", QString::number(slave.slaveType < 4 ? slave.slaveType : 3));
    eniText(xml, "SlotNumber", slave.slotNumber);
    xml.writeEndElement();
}

// The layout depends on the mode. expertMode 0 writes one PDO per direction; expertMode 1 writes
// all matching PDOs directly for slaveType 1 and 2, and a Device element plus Module elements for
// the other types. Any other expertMode leaves ProcessData empty. EniReader::readProcessData() has
// to understand each of these layouts.
void eniProcessData(QXmlStreamWriter &xml, const EtherCATInfo &slave)
{
    const EsiDevice &device = eniDevice(slave);
    xml.writeStartElement(QStringLiteral("ProcessData"));
    if (slave.expertMode == 0) {
        eniLastPdo(xml, "TxPdo", "3", device.txPdos);
        eniLastPdo(xml, "RxPdo", "2", device.rxPdos);
    } else if (slave.expertMode == 1 && (slave.slaveType == 1 || slave.slaveType == 2)) {
        eniPdosOfSm(xml, "TxPdo", "3", device.txPdos, true);
        eniPdosOfSm(xml, "RxPdo", "2", device.rxPdos, true);
    } else if (slave.expertMode == 1) {
        // A size above 1 means that there is something besides the placeholder.
        if (device.txPdos.size() > 1 || device.rxPdos.size() > 1) {
            xml.writeStartElement(QStringLiteral("Device"));
            eniPdosOfSm(xml, "TxPdo", "3", device.txPdos, false);
            eniPdosOfSm(xml, "RxPdo", "2", device.rxPdos, false);
            xml.writeEndElement();
        }
        // The assignments give the order and number of Module elements: a module assigned twice is
        // written twice, and an assignment without a matching description writes nothing.
        for (const moduleNameType &assigned : slave.moduleAssignments) {
            for (int m = 1; m < slave.modules.size(); ++m) {
                const EsiModule &module = slave.modules.at(m);
                if (module.name != assigned.name || module.type != assigned.type)
                    continue;
                xml.writeStartElement(QStringLiteral("Module"));
                eniText(xml, "ModuleIdent", module.moduleIdent);
                eniText(xml, "Type", module.type);
                eniText(xml, "Name", module.name);
                eniText(xml, "Index", module.initCmdIndex);
                eniPdosOfSm(xml, "TxPdo", "3", module.txPdos, false);
                eniPdosOfSm(xml, "RxPdo", "2", module.rxPdos, false);
                xml.writeEndElement();
                // Only the first description with this name and type counts for an assignment.
                break;
            }
        }
    }
    xml.writeEndElement();
}

// position is the zero-based place in ecatSlaveList, whereas ecatReferSlave counts from 1. With
// ecatReferSlave at 3 the slave at position 2 is the reference clock; with 0 no slave is one in
// expert mode.
void eniDc(QXmlStreamWriter &xml, const EtherCATInfo &slave, int position)
{
    const EsiDevice &device = eniDevice(slave);
    xml.writeStartElement(QStringLiteral("DC"));
    if (slave.expertMode == 1) {
        // Expert mode looks only at the first real operation mode; an empty one stands in when
        // there is none, and then no clock times are written.
        const EsiOpMode mode = device.opModes.size() > 1 ? device.opModes.at(1) : EsiOpMode();
        QString activate = mode.assignActivate;
        // The prefix is removed only if present, so a bare "300" qualifies here too, unlike in
        // eniQualifies().
        if (activate.startsWith(QLatin1String("#x")))
            activate.remove(0, 2);
        bool ok = false;
        const int value = activate.toInt(&ok, 10);
        eniText(xml, "PotentialReferenceClock", QStringLiteral("0"));
        if (ok && (value == 300 || value == 330)) {
            eniText(xml, "ReferenceClock",
                    QLatin1String(ecatReferSlave == position + 1 ? "1" : "0"));
            eniText(xml, "CycleTime0", eniNanoseconds(mode.cycleTimeSync0));
            eniText(xml, "CycleTime1", QStringLiteral("0"));
            eniText(xml, "ShiftTime", eniNanoseconds(mode.shiftTimeSync0));
        }
    } else if (slave.expertMode == 0) {
        // Normal mode ignores ecatReferSlave and makes the first slave of the list the reference.
        eniText(xml, "ReferenceClock", QLatin1String(position == 0 ? "1" : "0"));
        for (int m = 1; m < device.opModes.size(); ++m) {
            const EsiOpMode &mode = device.opModes.at(m);
            if (!eniQualifies(mode))
                continue;
            eniText(xml, "CycleTime0", eniNanoseconds(mode.cycleTimeSync0));
            eniText(xml, "CycleTime1", QStringLiteral("0"));
            eniText(xml, "ShiftTime", eniNanoseconds(mode.shiftTimeSync0));
        }
    }
    xml.writeEndElement();
}

void eniCyclic(QXmlStreamWriter &xml)
{
    xml.writeStartElement(QStringLiteral("Cyclic"));
    // The master's own settings, whatever its slaves: taken from the first slave's DC mode
    // they were lost with a first slave that has none.
    eniText(xml, "CycleTime", QString::number(ecatCycleTime));
    // Both cycle values go out as stored, without the conversion to nanoseconds that the DC times
    // get.
    eniText(xml, "CycleOffset", QString::number(ecatCycleOffset));
    xml.writeStartElement(QStringLiteral("Frame"));
    // The doubled Cmd is what EniReader::readCyclic() looks for.
    xml.writeStartElement(QStringLiteral("Cmd"));
    eniText(xml, "Cmd", QString::number(ecatDcMode));
    xml.writeEndElement();
    xml.writeEndElement();
    SPDLOG_DEBUG("Clock {}", ecatDcMode);
    xml.writeEndElement();
}

} // namespace

// An empty list still gives a complete document with Master and Cyclic, just without Slave
// elements.
bool EniWriter::writeAll(const QString &fileName)
{
    return write(fileName, 0, ecatSlaveList.size());
}

bool EniWriter::writeSlave(const QString &fileName, int slave)
{
    // The check keeps the at() call in write() within the list, since write() does not test its
    // range itself.
    if (slave < 0 || slave >= ecatSlaveList.size()) {
        m_error = QStringLiteral("There is no slave at position %1.").arg(slave);
        SPDLOG_DEBUG("Cannot write file {}(no slave at position {}).", fileName.toStdString(),
                     slave);
        return false;
    }
    return write(fileName, slave, slave + 1);
}

// Handles the positions from first up to but not including last; both callers pass a range inside
// ecatSlaveList.
bool EniWriter::write(const QString &fileName, int first, int last)
{
    m_error.clear();
    tv::SafeFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        m_error = file.cause();
        SPDLOG_DEBUG("Cannot write file {}({}).", fileName.toStdString(),
                     file.cause().toStdString());
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("EtherCATConfig"));
    xml.writeAttribute(QStringLiteral("xsi:noNamespaceSchemaLocation"),
                       QStringLiteral("EtherCATConfig.xsd"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("1.3"));
    xml.writeAttribute(QStringLiteral("xmlns:xsi"),
                       QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    xml.writeStartElement(QStringLiteral("Config"));

    xml.writeStartElement(QStringLiteral("Master"));
    xml.writeStartElement(QStringLiteral("MailboxStates"));
    // Taken from the global count, not from the range: a file with a single slave still states the
    // count of the whole configuration.
    eniText(xml, "Count", QString::number(ecatSlaveCount));
    eniText(xml, "UID", ecatConfigUid);
    xml.writeEndElement();
    xml.writeEndElement();

    for (int i = first; i < last; ++i) {
        const EtherCATInfo &slave = ecatSlaveList.at(i);
        xml.writeStartElement(QStringLiteral("Slave"));
        eniInfo(xml, slave);
        eniProcessData(xml, slave);
        xml.writeStartElement(QStringLiteral("Mailbox"));
        eniText(xml, "Protocol", QStringLiteral("CoE"));
        xml.writeEndElement();
        // Only slaveType 1 gets a DC element. i is the position in the whole list, so a slave
        // exported alone is judged as reference clock by its real place.
        if (slave.slaveType == 1)
            eniDc(xml, slave, i);
        xml.writeEndElement();
    }
    eniCyclic(xml);

    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // The writer's error is tested first, so commit() is not reached after a failed write. The
    // commit has to follow writeEndDocument(), when the text is complete.
    if (xml.hasError() || !file.commit()) {
        m_error = file.cause();
        // A writer error need not come with a cause from the file, hence the general message.
        if (m_error.isEmpty())
            m_error = QStringLiteral("The XML text could not be written.");
        SPDLOG_DEBUG("Cannot write file {}({}).", fileName.toStdString(),
                     file.cause().toStdString());
        return false;
    }
    return true;
}
