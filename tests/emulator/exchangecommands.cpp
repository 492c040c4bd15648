// The controller's side of the single exchanges: the offline data of the expansion
// modules and the warm start, after which the controller restarts without answering.
#include "controller.h"

#include <QMutexLocker>

namespace tvemu {

void Controller::setModuleRecords(const QStringList &records)
{
    QMutexLocker lock(&m_mutex);
    m_moduleRecords = records;
}

int Controller::warmStartCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_warmStarts;
}

void Controller::installExchangeCommands()
{
    // Module data: each record four characters, a shorter one padded with zero bytes.
    addCommand("8", 1, [this](const QByteArray &) {
        QByteArray data;
        for (const QString &r : qAsConst(m_moduleRecords))
            data += r.toLatin1().left(4).leftJustified(4, '\0');
        return textFrame(data);
    });
    // The Ethernet (MAC) address, asked by the LAN search: twelve hexadecimal digits.
    addCommand("C06", 3, [this](const QByteArray &) {
        return textFrame(m_config.mac.toLatin1().replace('-', QByteArray()).toUpper());
    });
    // Warm start, and the end frame of a firmware update: the controller restarts
    // without answering.
    addCommand("!04", 3, [this](const QByteArray &) {
        if (!finishFirmware())
            ++m_warmStarts;
        return QByteArray();
    });
}

} // namespace tvemu
