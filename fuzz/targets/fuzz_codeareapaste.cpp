// Clipboard records pasted into the code-area grid of an RZ50 step, as the step editor
// pastes them: the first two bytes are the cursor, the rest the clipboard stream. Every
// pasted grid keeps its covered flags where its boxes span, writing the grid back from
// its snapshot restores it, and converting it to lines returns without harm.
#include "codeareaclipboard.h"
#include "codeareamodel.h"
#include "fuzzcatalogue.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void checkCovered(const CodeAreaModel &m)
{
    const int rows = m.rowCount();
    for (int c = 0; c < CodeAreaModel::kColumns; ++c) {
        int coveredUntil = -1;
        for (int r = 0; r < rows; ++r) {
            const codeAreaCell *cell = m.cellAt(r, c);
            if (!cell)
                abort();
            if (cell->isCovered() != (r <= coveredUntil))
                abort();
            if (cell->element())
                coveredUntil =
                    std::max(coveredUntil, r + CodeAreaModel::spanOf(cell->element()) - 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    fuzzcatalogue::loadModel("RZ50", "codeareapaste");
    const QByteArray bytes(reinterpret_cast<const char *>(data + 2), int(size - 2));
    SFCCodeCellSnapshots records;
    if (!codeAreaClipboard::decode(bytes, records) || records.isEmpty())
        return 0;

    CodeAreaModel model;
    QStringList lines{QStringLiteral("LD X0"), QStringLiteral("MOV K1 D0"),
                      QStringLiteral("OUT Y0")};
    QStringList errors;
    if (!model.showCell(1, 0, &lines, errors))
        abort(); // the fixed step must lay out, or the pastes land on nothing
    const int row = data[0] % (model.rowCount() + 1), column = data[1] % 32;
    if (!codeAreaClipboard::relocate(records, row, column))
        return 0;
    SFCCodeCellSnapshots before;
    model.snapshotGrid(before);
    for (const SFCCodeCellSnapshot &r : qAsConst(records)) {
        model.pasteRecord(r);
        if (model.currentColumn() < 0 || model.currentColumn() >= CodeAreaModel::kColumns ||
            model.currentRow() < 0 || model.currentRow() > model.rowCount())
            abort();
    }
    checkCovered(model);

    // Undo: the snapshot taken before the paste writes the grid back as it was.
    SFCCodeCellSnapshots pasted;
    model.snapshotGrid(pasted);
    model.restoreGrid(before);
    SFCCodeCellSnapshots restored;
    model.snapshotGrid(restored);
    if (restored != before)
        abort();
    // Redo from the pasted snapshot, then the conversion the editor runs on saving.
    model.restoreGrid(pasted);
    checkCovered(model);
    model.convertToLines(errors);
    return 0;
}
