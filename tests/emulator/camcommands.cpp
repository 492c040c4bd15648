// The controller's side of the cam table upload: key nodes ("D04") and tappets ("D06")
// of the models other than the RZ60, read by table (address / 1000h) and byte offset
// (address % 1000h). The RZ60 reads the same records with plain "u" memory reads.
#include "controller.h"
#include "framefields.h"

#include <QMutexLocker>

namespace tvemu {

using frame::NAK;
using frame::upperHexField;

void Controller::setCamTable(int table, const QByteArray &nodes, const QByteArray &tappets)
{
    QMutexLocker lock(&m_mutex);
    m_camNodes.insert(table, nodes);
    m_camTappets.insert(table, tappets);
}

void Controller::installCamCommands()
{
    const auto reader = [this](bool tappets) {
        return [this, tappets](const QByteArray &o) {
            if (!upperHexField(o))
                return QByteArray(1, NAK);
            const quint32 address = o.left(8).toUInt(nullptr, 16);
            const int count = int(o.mid(8, 4).toUInt(nullptr, 16));
            QMutexLocker lock(&m_mutex);
            const QByteArray table =
                (tappets ? m_camTappets : m_camNodes).value(int(address / 0x1000));
            QByteArray bytes = table.mid(int(address % 0x1000), count);
            bytes += QByteArray(count - bytes.size(), '\0');
            return textFrame(hexBytes(bytes));
        };
    };
    addCommand("D04", 15, reader(false));
    addCommand("D06", 15, reader(true));
}

} // namespace tvemu
