// The controller's side of the firmware update: the length announcement, data frames at
// their positions, and the end frame after which the controller restarts (exchangecommands).
#include "controller.h"
#include "framefields.h"

#include <QMutexLocker>

#include <cctype>

namespace tvemu {

using frame::ACK;
using frame::anyCaseHex;
using frame::NAK;

namespace {
constexpr int MaxImage = 16 * 1024 * 1024;

} // namespace

QByteArray Controller::installedFirmware() const
{
    QMutexLocker lock(&m_mutex);
    return m_installedFirmware;
}

int Controller::firmwareInstalls() const
{
    QMutexLocker lock(&m_mutex);
    return m_firmwareInstalls;
}

bool Controller::finishFirmware()
{
    if (m_firmwareLength < 0)
        return false;
    if (m_firmwareImage.size() == m_firmwareLength) {
        m_installedFirmware = m_firmwareImage;
        ++m_firmwareInstalls;
        setRunningLocked(false); // restarts
    }
    m_firmwareLength = -1;
    m_firmwareImage.clear();
    return true;
}

void Controller::installFirmwareCommands()
{
    const QByteArray ack(1, ACK), nak(1, NAK);
    // Length announcement: the RZ60 sends it after the data, the others before.
    addCommand("!01", 11, [this, ack, nak](const QByteArray &o) {
        bool ok = false;
        const qint64 length = o.toLongLong(&ok, 16);
        if (!ok || !anyCaseHex(o) || length > MaxImage)
            return nak;
        m_firmwareLength = length;
        if (m_firmwareImage.size() > length)
            m_firmwareImage.clear();
        return ack;
    });
    // Data: position, byte count, the bytes; taken in order only.
    addCommand("!02", -1, [this, ack, nak](const QByteArray &o) {
        if (o.size() < 12 || !anyCaseHex(o))
            return nak;
        const qint64 position = o.left(8).toLongLong(nullptr, 16);
        const int count = o.mid(8, 4).toInt(nullptr, 16);
        const QByteArray data = o.mid(12);
        if (data.size() != 2 * count || position != m_firmwareImage.size() ||
            position + count > MaxImage)
            return nak;
        if (m_firmwareLength < 0)
            m_firmwareLength = MaxImage; // RZ60: the length follows the data
        m_firmwareImage += QByteArray::fromHex(data);
        return ack;
    });
}

} // namespace tvemu
