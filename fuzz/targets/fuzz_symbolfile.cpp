// Symbol table files: the first byte picks the project password, the rest is the file.
// A file that is taken must come back the same when its rows are written and read again.
#include "symbolfile.h"
#include "symboltablerow.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool same(const QString &a, const QString &b)
{
    return a == b && a.isNull() == b.isNull();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QString password = (data[0] & 1) ? QStringLiteral("ABCD") : QString();
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    QList<tv::symbols::SymbolFileRow> rows;
    const tv::symbols::ReadResult result = tv::symbols::readSymbolBytes(bytes, password, rows);
    if (result.status != tv::symbols::ReadStatus::Ok) {
        if (!rows.isEmpty() || result.error.isEmpty())
            abort();
        return 0;
    }
    QList<SymbolTableRow *> table;
    for (const tv::symbols::SymbolFileRow &r : rows)
        table.append(new SymbolTableRow(r.symbol, r.address, r.note));
    QList<tv::symbols::SymbolFileRow> again;
    const tv::symbols::ReadResult reread = tv::symbols::readSymbolBytes(
        tv::symbols::symbolFileBytes(password, table), password, again);
    qDeleteAll(table);
    if (reread.status != tv::symbols::ReadStatus::Ok || again.size() != rows.size())
        abort();
    for (int i = 0; i < rows.size(); ++i)
        if (!same(rows[i].symbol, again[i].symbol) || !same(rows[i].address, again[i].address) ||
            !same(rows[i].note, again[i].note))
            abort();
    return 0;
}
