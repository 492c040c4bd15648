// The controller's side of a download: program, parameter and annotation writes in the
// banked forms of each family, the program-area and extension-block frames and the
// write-complete frame. Writes are idempotent, so a frame sent again does no harm.
#include "controller.h"
#include "controllerversion.h"
#include "framefields.h"

#include <QHash>
#include <QMutexLocker>

namespace tvemu {

using frame::ACK;
using frame::ETX;
using frame::hexOf;
using frame::NAK;
using frame::splitWrite;
using frame::STX;
using frame::sumField;
using frame::upperHex;

namespace {

QString blockDevice(const QByteArray &type)
{
    static const QHash<QByteArray, QString> devices{
        {"02", QStringLiteral("M")}, {"03", QStringLiteral("S")}, {"06", QStringLiteral("T")},
        {"07", QStringLiteral("C")}, {"09", QStringLiteral("D")}, {"11", QStringLiteral("R")}};
    return devices.value(type);
}

} // namespace

bool Controller::usesRz50Banks() const
{
    return tv::ControllerModel(m_config.model, tv::FirmwareVersion::fromText(m_config.firmware))
        .usesRZ50Layout();
}

void Controller::installDownloadCommands()
{
    const QByteArray ack(1, ACK), nak(1, NAK);
    // Code writes: "E1" + bank character (1 = first 64 KiB) + address + count on the RZ10
    // to RZ40 class; "E11" + bank byte + address + count on the RZ50 layout. Bank "0"
    // stays the data write of the plain form.
    addCommand("E1", -1, [this, ack, nak](const QByteArray &o) {
        if (o.isEmpty())
            return nak;
        quint32 address = 0;
        QByteArray data;
        if (o.at(0) == '0') {
            if (!splitWrite(o.mid(1), 4, 2, address, data))
                return nak;
            writeMemory(Data, address, data);
            return ack;
        }
        if (usesRz50Banks()) {
            if (o.at(0) != '1' || !splitWrite(o.mid(3), 4, 2, address, data) ||
                !upperHex(o.mid(1, 2)))
                return nak;
            writeMemory(Rz50, (hexOf(o.mid(1, 2)) << 16) | address, data);
            return ack;
        }
        const int bank = o.at(0) - '0';
        if (bank < 1 || bank > 9 || !splitWrite(o.mid(1), 4, 2, address, data))
            return nak;
        writeMemory(Code, (quint32(bank - 1) << 16) | address, data);
        return ack;
    });
    // RZ60 memory writes are the controller's own "d" command, which echoes the end address.
    // Program area of the RZ10 to RZ40 class: "1805C", end bank, end address, "0FF".
    addCommand("F7", 15, [this, ack, nak](const QByteArray &o) {
        if (!upperHex(o))
            return nak;
        m_programArea = QString::fromLatin1(o);
        return ack;
    });
    // Extension program blocks: area, block start (answered by a short text frame) and end.
    addCommand("@0E", 3, [this, ack](const QByteArray &) {
        m_extensionFrames.append(QStringLiteral("@0E"));
        return ack;
    });
    addCommand("@0A2D0", 31, [this, nak](const QByteArray &o) {
        if (!upperHex(o))
            return nak;
        m_extensionFrames.append(QStringLiteral("@0A2D0") + QString::fromLatin1(o));
        return textFrame("000");
    });
    addCommand("@0B0", 5, [this, ack](const QByteArray &o) {
        m_extensionFrames.append(QStringLiteral("@0B0") + QString::fromLatin1(o));
        return ack;
    });
    // Module configuration: the byte count, then the records as they are; kept whole.
    addCommand("5", -1, [this, ack, nak](const QByteArray &o) {
        if (o.size() < 4 || !upperHex(o) || int(hexOf(o.left(4))) * 2 != o.size() - 4)
            return nak;
        m_moduleConfig = QString::fromLatin1(o.mid(4));
        return ack;
    });
    // Data blocks land in the devices: "E17" count, entries of type, register, value;
    // "E18" type, first register, count, values.
    addCommand("E17", -1, [this, ack, nak](const QByteArray &o) {
        if (o.size() < 4 || !upperHex(o) || int(hexOf(o.left(4))) * 2 != o.size() - 4)
            return nak;
        QList<std::pair<QString, std::pair<int, int>>> entries;
        for (int i = 4; i < o.size();) {
            const QString device = blockDevice(o.mid(i, 2));
            const int width = device == QLatin1String("M") || device == QLatin1String("S") ? 2 : 4;
            if (device.isEmpty() || i + 6 + width > o.size())
                return nak;
            entries.append(
                {device, {int(hexOf(o.mid(i + 2, 4))), int(hexOf(o.mid(i + 6, width)))}});
            i += 6 + width;
        }
        for (const auto &e : entries)
            setDevice(e.first, e.second.first, e.second.second);
        return ack;
    });
    addCommand("E18", -1, [this, ack, nak](const QByteArray &o) {
        const QString device = blockDevice(o.left(2));
        if (o.size() < 10 || !upperHex(o) || device.isEmpty() ||
            int(hexOf(o.mid(6, 4))) * 2 != o.size() - 10)
            return nak;
        const int width = device == QLatin1String("M") || device == QLatin1String("S") ? 2 : 4;
        const int first = int(hexOf(o.mid(2, 4)));
        for (int i = 10, n = 0; i + width <= o.size(); i += width, ++n)
            setDevice(device, first + n, hexOf(o.mid(i, width)));
        return ack;
    });
    addCommand("B", 1, [this, ack](const QByteArray &) {
        ++m_writeCompletes;
        return ack;
    });
}

// The RZ60 annotation write begins STX, "B", ETX, then the 'd' operands, ETX, checksum
// over everything after the first STX.
bool Controller::isRz60NoteFrame(const QByteArray &frame) const
{
    return frame.size() > 6 && frame.at(0) == STX && frame.at(1) == 'B' && frame.at(2) == ETX;
}

QByteArray Controller::rz60NoteWrite(const QByteArray &frame)
{
    const QByteArray nak(1, NAK);
    const int etx = frame.indexOf(ETX, 3);
    if (etx < 0 || frame.size() != etx + 3 || frame.mid(etx + 1, 2) != sumField(frame.mid(1, etx)))
        return nak;
    quint32 address = 0;
    QByteArray data;
    if (!splitWrite(frame.mid(3, etx - 3), 8, 4, address, data))
        return nak;
    writeMemory(Rz60, address, data);
    return textFrame(frame.mid(3, 8));
}

QString Controller::programArea() const
{
    QMutexLocker lock(&m_mutex);
    return m_programArea;
}

QStringList Controller::extensionFrames() const
{
    QMutexLocker lock(&m_mutex);
    return m_extensionFrames;
}

QString Controller::moduleConfig() const
{
    QMutexLocker lock(&m_mutex);
    return m_moduleConfig;
}

int Controller::writeCompleteCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_writeCompletes;
}

} // namespace tvemu
