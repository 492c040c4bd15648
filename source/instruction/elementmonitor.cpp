// Monitoring of a ladder element: the devices it reads, the variables the controller
// link polls for it and the texts shown beside its operands.
#include "globalstate.h"
#include "instructionbaseclass.h"
#include "instructionextra_p.h"
#include "instructiondefinition.h"
#include "operandaddr.h"
#include "plc.h"

#include <vl408/vl408variable.h>

#include <QTimer>
#include <cstring>

namespace {

// Kept inside a function so that it is constructed at first use, whatever the order in which other
// static objects start up. It stays empty until a reader is set, which readDeviceValue tests for.
instructionBaseClass::DeviceReader &simulatorReader()
{
    static instructionBaseClass::DeviceReader reader;
    return reader;
}

int &pulseInterval()
{
    static int ms = 200;
    return ms;
}

// Reads up to four bytes and joins them with the lowest byte first, independent of the host's byte
// order: 34 12 00 00 (hex) gives 0x1234, or 4660. The buffer is zeroed beforehand, so a short or
// failed read leaves zeros instead of stray memory. The count must not make a reader write more
// than four bytes.
quint32 readValue(const QString &letters, int number, int count)
{
    quint8 buffer[4];
    std::memset(buffer, 0, sizeof buffer);
    instructionBaseClass::readDeviceValue(letters, number, count, buffer);
    return quint32(buffer[0]) | quint32(buffer[1]) << 8 | quint32(buffer[2]) << 16 |
           quint32(buffer[3]) << 24;
}

// The form decides how the same bits are shown. Forms 2 and 5 take the low 16 bits as signed, so
// 65535 reads "-1"; forms 4 and 6 take the bits as a float, so 0x3F800000 reads "1"; the rest are
// signed 32-bit, where 65535 stays "65535".
QString formatValue(quint32 value, int form)
{
    if (form == 2 || form == 5)
        return QString::number(qint16(quint16(value)));
    if (form == 4 || form == 6) {
        float f = 0;
        std::memcpy(&f, &value, 4);
        return QString::number(double(f), 'g', 7);
    }
    return QString::number(qint32(value));
}

// Counters from C200 up are handled as 32-bit here, which changes both how much is read and how it
// is formatted.
bool isBigCounter(const OperandAddr *a)
{
    return a && a->device && a->device->name == QLatin1String("C") && a->device->number >= 200;
}

} // namespace

void instructionBaseClass::setSimulatorDeviceReader(DeviceReader reader)
{
    simulatorReader() = std::move(reader);
}

void instructionBaseClass::setEdgePulseInterval(int ms)
{
    pulseInterval() = ms;
}

int instructionBaseClass::edgePulseInterval()
{
    return pulseInterval();
}

// Leaves the buffer untouched when nothing can be read, so callers must fill it first. While
// monitoring, the controller is the sole source: without a PLC instance the simulator is not asked
// instead.
void instructionBaseClass::readDeviceValue(const QString &letters, int number, int count,
                                           void *buffer)
{
    if (number < 0 || !buffer)
        return;
    if (isMonitoring()) {
        if (specificPLC *plc = specificPLC::instance())
            plc->getData(letters, number, count, buffer);
        return;
    }
    if (simulatorReader())
        simulatorReader()(letters, number, count, buffer);
}

void instructionBaseClass::clearMonitorRecords()
{
    if (!m_hasExtra)
        return;
    freeOperandAddrs(ex().operandAddrs);
    ex().monitorValues.clear();
    ex().lastMonitorValues.clear();
}

// Rebuilds the operand addresses and gives them empty texts. The old records must go first, since
// encodeInstruction fills the same list. Clearing lastMonitorValues also makes the next update of
// an edge contact take a new starting value instead of reporting a pulse.
void instructionBaseClass::resetMonitor()
{
    clearMonitorRecords();
    encodeInstruction(this, ex().operandAddrs);
    for (int i = 0; i < ex().operandAddrs.size(); ++i)
        ex().monitorValues << QString();
    const int count = m_definition ? m_definition->operandCount() : 0;
    // Pads the texts up to the operand count: one address for an instruction with three operands
    // still gives three texts.
    while (ex().monitorValues.size() < count)
        ex().monitorValues << QString();
}

// Hands out the pointers held by the operand records, not copies, with an operand's index device
// directly after its main device.
void instructionBaseClass::getMonitorDevices(QList<DeviceAddr *> &out) const
{
    for (const OperandAddr *a : ex().operandAddrs) {
        if (a->device)
            out << a->device;
        if (a->index)
            out << a->index;
    }
}

void instructionBaseClass::getOperandDevices(QList<DeviceAddr *> &out) const
{
    getMonitorDevices(out);
}

void instructionBaseClass::getOperandDevicesAt(QList<DeviceAddr *> &out, int i) const
{
    if (i < 0 || i >= ex().operandAddrs.size())
        return;
    const OperandAddr *a = ex().operandAddrs.at(i);
    if (a->device)
        out << a->device;
    if (a->index)
        out << a->index;
}

// Both lists grow together, so entry k of one belongs to entry k of the other. Operands without a
// device are left out of both, so k need not be the operand number.
void instructionBaseClass::getMonitorDevicesAndTexts(QList<DeviceAddr *> &out,
                                                     QStringList &texts) const
{
    for (const OperandAddr *a : ex().operandAddrs) {
        if (!a->device)
            continue;
        out << a->device;
        texts << a->text;
    }
}

void instructionBaseClass::getMonitorList(QList<VARIABLE> &out) const
{
    if (!m_definition)
        return;
    const bool fbCall = m_definition->mnemonic() == QLatin1String("FB_CALL");
    // The preset of an OUT on a counter from C200 up is a 32-bit value, so its second operand is
    // polled with a count of 2. This must agree with the count that monitorTextImpl reads.
    const bool out32 = m_definition->mnemonic() == QLatin1String("OUT") &&
                       !ex().operandAddrs.isEmpty() && isBigCounter(ex().operandAddrs.first());
    for (int i = 0; i < ex().operandAddrs.size(); ++i) {
        const int type = fbCall ? paramDataType(i) : m_definition->operandType(i);
        if (type == 0)
            continue;
        const OperandAddr *a = ex().operandAddrs.at(i);
        if (a->device) {
            VARIABLE v;
            v.name = a->device->name;
            v.number = a->device->number;
            v.count = qint8(out32 && i == 1 ? 2 : a->deviceSize);
            if (a->index) {
                v.indexName = a->index->name;
                v.indexNumber = qint16(a->index->number);
                v.indexSize = qint8(a->indexSize);
            }
            // Constants have nothing to poll. Their index device is still added below, because the
            // shown value is the constant plus the index.
            if (v.name != QLatin1String("K") && v.name != QLatin1String("H"))
                out << v;
        }
        if (a->index) {
            VARIABLE v;
            v.name = a->index->name;
            v.number = a->index->number;
            v.count = qint8(a->indexSize);
            out << v;
        }
    }
}

QString instructionBaseClass::monitorText(int i, const OperandAddr &address) const
{
    return monitorTextImpl(i, address, false);
}

QString instructionBaseClass::monitorTextForState(int i, const OperandAddr &address) const
{
    return monitorTextImpl(i, address, true);
}

// Works out the text for one operand: first the index offset, then constants, then counters and
// timers with their state, and last plain devices. The order matters, since the later branches
// rely on the constants having returned already.
QString instructionBaseClass::monitorTextImpl(int i, const OperandAddr &address,
                                              bool forState) const
{
    if (!m_definition || !address.device)
        return QString();
    const bool fbCall = m_definition->mnemonic() == QLatin1String("FB_CALL");
    const int type = forState && fbCall ? paramDataType(i) : m_definition->operandType(i);
    if (type == 0)
        return QString();
    const DeviceAddr &d = *address.device;
    qint64 offset = 0;
    if (address.index) {
        const quint32 raw =
            readValue(address.index->name, address.index->number, address.indexSize);
        // Types 1, 2 and 5 use a signed 16-bit index, so a raw 65535 shifts the device number by
        // -1; the other types take it as 32-bit and shift by 65535.
        offset = (type == 1 || type == 2 || type == 5) ? qint64(qint16(quint16(raw)))
                                                       : qint64(qint32(raw));
    }
    const bool isOut = m_definition->mnemonic() == QLatin1String("OUT");
    const OperandAddr *first = ex().operandAddrs.value(0);
    if (d.name == QLatin1String("K") || d.name == QLatin1String("H")) {
        // A constant is shown without reading a device of its own. Type 2 wraps to 16 bits, so
        // K40000 appears as -25536, except as the preset of an OUT on C200 or above, where it
        // stays 40000.
        qint64 v = d.number + offset;
        const bool bigPreset = isOut && first && first->text.startsWith(QLatin1Char('C')) &&
                               first->device && first->device->number >= 200;
        if (type == 2 && !bigPreset)
            v = qint16(quint16(v));
        return QString::number(v);
    }
    if (d.name == QLatin1String("E"))
        return QString::number(double(float(d.value)), 'g', 7);
    // Can apply only to the 32-bit index types, as a 16-bit offset ends at 32767. The text is then
    // a plain zero and no device is read.
    if (offset > 65534)
        return (type == 4 || type == 6) ? QStringLiteral("0.0") : QStringLiteral("0");
    const int n = int(d.number + offset);
    const bool coil = typeCode() == 20;
    // The state prefix, as in "1#250", is left out in state mode except for a coil, where
    // updateMonitorImpl needs it to set energised and then strips it.
    const bool showState = !forState || coil;
    const bool timerOrCounter = m_definition->isOutputInstruction() || d.kind > 1;
    if (d.name == QLatin1String("C") && timerOrCounter) {
        const quint32 state = readValue(QStringLiteral("CO"), n, 1);
        qint64 value;
        int form = type;
        if (d.number < 200) {
            form = coil ? 2 : type;
            value = readValue(QStringLiteral("CV"), n, address.deviceSize);
        } else if (n <= 255) {
            value = readValue(QStringLiteral("32CV"), n, 2);
            // Type 2 would cut the 32-bit count to 16 bits, turning 70000 into 4464, so form 3 is
            // used for it.
            form = type == 2 ? 3 : type;
        } else {
            value = -1;
        }
        const QString text = formatValue(quint32(value), form);
        return showState ? QString::number(state) + QLatin1Char('#') + text : text;
    }
    if (d.name == QLatin1String("T") && timerOrCounter) {
        const quint32 state = readValue(QStringLiteral("TO"), n, address.deviceSize);
        const quint32 value = readValue(QStringLiteral("TV"), n, address.deviceSize);
        const QString text = formatValue(value, coil ? 2 : type);
        return showState ? QString::number(state) + QLatin1Char('#') + text : text;
    }
    int count = address.deviceSize;
    int form = type;
    // Compares addresses, not contents: the caller must pass the element's own second record,
    // since a copy of it would be read and shown as an ordinary operand.
    if (isOut && ex().operandAddrs.size() == 2 && ex().operandAddrs.at(1) == &address &&
        isBigCounter(first)) {
        count = 2;
        form = 3;
    }
    const quint32 value = readValue(d.name, n, count);
    // Shows a single bit of the word that was read: with value 8 and bit 3 the text is "1".
    if (address.form == QLatin1String("Dxy") || address.form == QLatin1String("SDxy"))
        return QString::number((quint16(value) >> (d.bit & 15)) & 1);
    return formatValue(value, form);
}

bool instructionBaseClass::updateMonitor()
{
    return updateMonitorImpl(false);
}

bool instructionBaseClass::updateMonitorState()
{
    return updateMonitorImpl(true);
}

// Refreshes the operand texts and returns whether the caller has something to redraw. Edge
// contacts, types 7 to 12, go their own way: they compare with the previous reading and show a
// pulse of limited length.
bool instructionBaseClass::updateMonitorImpl(bool forState)
{
    if (ex().monitorValues.isEmpty() || ex().operandAddrs.isEmpty())
        return false;
    bool changed = false;
    const int type = typeCode();
    const bool rising = type >= 7 && type <= 9;
    const bool falling = type >= 10 && type <= 12;
    for (int d = 0; d < ex().operandAddrs.size() && d < ex().monitorValues.size(); ++d) {
        const OperandAddr *a = ex().operandAddrs.at(d);
        if (!a->device || a->device->name == QLatin1String("I") ||
            a->device->name.startsWith(QLatin1Char('"')))
            continue;
        QString text = forState ? monitorTextForState(d, *a) : monitorText(d, *a);
        if (rising || falling) {
            const QString edge = rising ? QStringLiteral("1") : QStringLiteral("0");
            const QString idle = rising ? QStringLiteral("0") : QStringLiteral("1");
            // The first pass has no earlier reading to compare with, so it only stores the present
            // one; a device that is already on does not count as a rising edge.
            if (ex().lastMonitorValues.size() < ex().monitorValues.size()) {
                ex().monitorValues[d] = text;
                ex().lastMonitorValues = ex().monitorValues;
                return changed;
            }
            // From the second pass on, an edge contact reports a change each time, even with the
            // same reading, because its pulse may have run out in between.
            changed = true;
            // With an unchanged reading the contact falls back to idle once pulseExpired is set.
            // The last reading is kept as it was, so a rising contact on a device that stays 1
            // does not pulse again until the device has been 0.
            if (ex().lastMonitorValues.at(d) == text) {
                if (ex().pulseExpired) {
                    if (forState)
                        energised = false;
                    else
                        ex().monitorValues[d] = idle;
                }
                continue;
            }
            if (forState)
                energised = false;
            // Only the wanted direction starts a pulse: 0 to 1 for a rising contact, 1 to 0 for a
            // falling one. The flag is reset before the timer starts, so an earlier pulse cannot
            // end this one.
            if (text == edge) {
                ex().pulseExpired = false;
                if (ex().pulseTimer)
                    ex().pulseTimer->start(edgePulseInterval());
                if (forState)
                    energised = true;
            }
            ex().monitorValues[d] = text;
            ex().lastMonitorValues[d] = text;
            continue;
        }
        if (forState && type == 20 && d == 0) {
            energised = text.startsWith(QLatin1Char('1'));
            // Removes two characters, the state digit and the "#", so "1#250" is stored as "250".
            // This relies on the state having a single digit.
            if (text.contains(QLatin1Char('#')))
                text = text.mid(2);
        }
        if (ex().monitorValues.at(d) != text) {
            ex().monitorValues[d] = text;
            changed = true;
        }
    }
    return changed;
}
