// The code area's clipboard stream: any bytes are read whole or refused whole; what is
// read stays within the limits and writes back to the same bytes.
#include "codeareaclipboard.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    SFCCodeCellSnapshots records;
    if (!codeAreaClipboard::decode(bytes, records)) {
        if (!records.isEmpty())
            abort();
        return 0;
    }
    if (records.isEmpty() || records.size() > codeAreaClipboard::kMaxRecords)
        abort();
    for (const SFCCodeCellSnapshot &r : records)
        if (r.column < 0 || r.column > 31 || r.row < 0 || r.links < 0 || r.links > 3 ||
            r.operands.size() > codeAreaClipboard::kMaxOperands)
            abort();
    if (codeAreaClipboard::encode(records) != bytes)
        abort();
    // A paste at a cursor taken from the input: all records inside the grid, or none moved.
    const SFCCodeCellSnapshots before = records;
    const int row = int(size % 200), column = int(size % 32);
    if (codeAreaClipboard::relocate(records, row, column)) {
        for (const SFCCodeCellSnapshot &r : records)
            if (r.row < 0 || r.column < 0 || r.column > 31)
                abort();
    } else if (records != before) {
        abort();
    }
    return 0;
}
