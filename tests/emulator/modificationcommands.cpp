// The controller's side of an online modification: "ED1" replaces the old bytes of a
// stretch of the program area with the new ones; the bytes after the stretch move with
// it, up to the end of the program area. The stretch is read back with plain reads.
#include "controller.h"
#include "framefields.h"

#include <QMutexLocker>

namespace tvemu {

using frame::ACK;
using frame::NAK;
using frame::upperHex;

namespace {

constexpr quint32 ProgramAreaStart = 0x805C;

} // namespace

void Controller::installModificationCommands()
{
    addCommand("ED1", -1, [this](const QByteArray &o) {
        if (o.size() < 8 || !upperHex(o))
            return QByteArray(1, NAK);
        const quint32 address = o.left(4).toUInt(nullptr, 16);
        const int oldBytes = int(o.mid(4, 2).toUInt(nullptr, 16));
        const int newBytes = int(o.mid(6, 2).toUInt(nullptr, 16));
        const QByteArray code = o.mid(8);
        QMutexLocker lock(&m_mutex);
        const quint32 end = ProgramAreaStart + quint32(programCapacitySteps()) * 2;
        if (code.size() != 2 * newBytes || address < ProgramAreaStart ||
            address + quint32(qMax(oldBytes, newBytes)) > end)
            return QByteArray(1, NAK);
        const int area = int(end - address);
        QByteArray stretch =
            QByteArray::fromHex(code) + readMemory(Code, address, area).mid(oldBytes);
        stretch = stretch.left(area);
        stretch += QByteArray(area - stretch.size(), '\0');
        writeMemory(Code, address, stretch);
        ++m_replacements;
        return QByteArray(1, ACK);
    });
}

int Controller::replacementCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_replacements;
}

} // namespace tvemu
