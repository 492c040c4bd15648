// The function-block clipboard stream: any bytes are read whole or refused whole; what
// is read stays within the limits, whole networks are whole grids, and a stream of one
// kind of group writes back to the same bytes.
#include "fbclipboardcodec.h"

#include <QDataStream>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    fbClipboard::Payload p;
    if (!fbClipboard::decode(bytes, p)) {
        if (!p.cells.isEmpty() || !p.networks.isEmpty() || !p.texts.isEmpty() || p.kind != 0)
            abort();
        return 0;
    }
    if (p.networks.size() != p.texts.size() || p.kind < 0 || p.kind > 2)
        abort();
    int total = p.cells.size();
    for (const fbCellSnapshots &n : qAsConst(p.networks)) {
        total += n.size();
        if (n.isEmpty() || n.size() % 32 != 0 || n.first().rowCount != n.size() / 32)
            abort();
        for (int k = 0; k < n.size(); ++k)
            if (n.at(k).row != k / 32 || n.at(k).column != k % 32)
                abort();
    }
    if (total > fbClipboard::kMaxRecords)
        abort();
    for (const fbCellSnapshot &r : qAsConst(p.cells))
        if (r.column < 0 || r.column > 31 || r.row < 0 || r.links < 0 || r.links > 3 ||
            r.operands.size() > fbClipboard::kMaxOperands || (!r.hasElement && r.typeCode != -1))
            abort();
    // Only cells, in one group, or only networks: the writer gives the same bytes.
    if (p.networks.isEmpty()) {
        QDataStream in(bytes);
        qint32 groups = 0;
        in >> groups;
        if (groups == 1 && fbClipboard::encode({p.cells}, {}, false, p.kind) != bytes)
            abort();
    } else if (p.cells.isEmpty() &&
               fbClipboard::encode(p.networks, p.texts, true, p.kind) != bytes) {
        abort();
    }
    // A paste at a cursor taken from the input: all records inside the grid, or none moved.
    fbCellSnapshots records = p.cells;
    const fbCellSnapshots before = records;
    if (fbClipboard::relocate(records, 1, int(size % 200), int(size % 32))) {
        for (const fbCellSnapshot &r : qAsConst(records))
            if (r.row < 0 || r.column < 0 || r.column > 31 || r.network != 1)
                abort();
    } else if (records != before) {
        abort();
    }
    return 0;
}
