// The controller's side of the cam table upload: key nodes ("D04") and tappets ("D06")
// of the models other than the RZ60, read by table (address / 1000h) and byte offset
// (address % 1000h). The RZ60 reads the same records with plain "u" memory reads.
// A download's cam frames ("D01", "D02", "D05") are kept here too, so the upload answers
// what was written.
#include "controller.h"
#include "framefields.h"

#include <QMutexLocker>
#include <algorithm>
#include <initializer_list>
#include <numeric>

namespace tvemu {

using frame::NAK;
using frame::upperHexField;

namespace {

// The cam frames carry each number most significant byte first; the controller keeps
// them, and the upload reads them, in memory order. widths: the fields of one record.
QByteArray memoryOrder(QByteArray bytes, std::initializer_list<int> widths)
{
    const int record = std::accumulate(widths.begin(), widths.end(), 0);
    for (int r = 0; r + record <= bytes.size(); r += record) {
        int at = r;
        for (int w : widths) {
            std::reverse(bytes.begin() + at, bytes.begin() + at + w);
            at += w;
        }
    }
    return bytes;
}

} // namespace

void Controller::keepCamProperties(const QByteArray &records)
{
    // Table count, CAM ID, node count, then five floats: 24 bytes a table.
    setUploadBlock(CamProperties, 0, memoryOrder(records, {1, 1, 2, 4, 4, 4, 4, 4}));
}

void Controller::keepCamRecords(bool tappets, quint32 address, const QByteArray &records)
{
    // Nodes: index, curve, two flags, four floats; tappets: index, a pad byte, the two
    // actions, two floats.
    const QByteArray kept = tappets ? memoryOrder(records, {1, 1, 1, 1, 4, 4})
                                    : memoryOrder(records, {1, 1, 1, 1, 4, 4, 4, 4});
    QMutexLocker lock(&m_mutex);
    QByteArray &table = (tappets ? m_camTappets : m_camNodes)[int(address / 0x1000)];
    const int at = int(address % 0x1000);
    if (table.size() < at + kept.size())
        table.append(QByteArray(at + kept.size() - table.size(), '\0'));
    table.replace(at, kept.size(), kept);
}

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
