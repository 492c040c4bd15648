// Cut, copy and paste of cells and whole networks through the system clipboard.
#include "insmodule.h"
#include "instructiondefinition.h"
#include "laddercommands.h"
#include "ladderclipboard.h"
#include "plc.h"
#include "programtableview.h"
#include "userinteraction.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QUndoStack>

namespace {

// Moves ladder cells and whole networks between the view, its undo stack and the system clipboard.
// Copy and cut fill the view's own lists, then encode one of them under the view's MIME type;
// paste first decodes the system clipboard back into those lists and then pushes an undo command.
// The flag m_networkClipboard decides which list counts, so it has to be set before anything is
// written or pasted. Checks run over the whole content before a paste command is pushed, so a
// refused paste changes no program. Operand renames are applied to both the lists and the encoded
// data.
bool renameCells(QList<ladderCellRecord> &cells, const OperandRename &rename)
{
    bool changed = false;
    for (ladderCellRecord &c : cells)
        changed = renameElementOperands(c.typeCode, c.operands, rename) || changed;
    return changed;
}

bool renameNetworks(QList<ladderNetworkRecord> &networks, const OperandRename &rename)
{
    bool changed = false;
    // The call stands left of the || so that it runs for each network; with the operands swapped,
    // renaming would stop after the first hit.
    for (ladderNetworkRecord &n : networks)
        changed = renameCells(n.cells, rename) || changed;
    return changed;
}

} // namespace

void programTableView::renameClipboard(const OperandRename &rename)
{
    // What was copied before a rename pastes as the programs read now: under the new name.
    // Every ladder window runs this; a second pass finds the old name no more.
    renameCells(m_copiedCells, rename);
    renameNetworks(m_copiedNetworks, rename);
    const QMimeData *mime = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // Content from another program is left alone; only data in this view's own format is
    // rewritten.
    if (!mime || !mime->hasFormat(m_mimeType))
        return;
    QList<ladderCellRecord> cells;
    QList<ladderNetworkRecord> networks;
    ladderClipboard::Mnemonics names;
    QByteArray bytes;
    switch (ladderClipboard::decode(mime->data(m_mimeType), cells, networks, &names)) {
    case ladderClipboard::Content::Cells:
        // With no operand changed, the clipboard keeps its present data object instead of being
        // replaced by an identical one.
        if (!renameCells(cells, rename))
            return;
        bytes = ladderClipboard::encodeCells(cells);
        break;
    case ladderClipboard::Content::Networks:
        if (!renameNetworks(networks, rename))
            return;
        // The mnemonics decoded with the networks are written back unchanged, since a rename
        // touches operands and not instruction names.
        bytes = ladderClipboard::encodeNetworks(networks, names);
        break;
    case ladderClipboard::Content::Damaged: return;
    }
    auto *renamed = new QMimeData;
    renamed->setData(m_mimeType, bytes);
    // The clipboard takes ownership of the new object. The old mime pointer must not be used after
    // this call, which is why the bytes were decoded and encoded beforehand.
    QApplication::clipboard()->setMimeData(renamed, QClipboard::Clipboard);
}

// Encodes the list chosen by m_networkClipboard, so callers set the flag and fill that list first.
// Networks also carry a table from type code to mnemonic, which lets a paste name an instruction
// that the current model lacks.
void programTableView::writeClipboard()
{
    QByteArray bytes;
    if (m_networkClipboard) {
        ladderClipboard::Mnemonics names;
        if (const insModule *ins = insModule::instance())
            for (const ladderNetworkRecord &n : qAsConst(m_copiedNetworks))
                for (const ladderCellRecord &c : n.cells)
                    if (const instructionDefinition *def = ins->definitionByType(c.typeCode))
                        names.insert(c.typeCode, def->mnemonic());
        m_copiedMnemonics = names;
        bytes = ladderClipboard::encodeNetworks(m_copiedNetworks, names);
    } else {
        bytes = ladderClipboard::encodeCells(m_copiedCells);
    }
    auto *mime = new QMimeData;
    mime->setData(m_mimeType, bytes);
    QApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

// Returns false only when the clipboard offers formats and none is this view's. True does not
// promise content: with no data object or no formats the view's own lists stay in use, and damaged
// data leaves them empty.
bool programTableView::readClipboard()
{
    const QMimeData *mime = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!mime)
        return true;
    for (const QString &format : mime->formats()) {
        if (format != m_mimeType)
            continue;
        QList<ladderCellRecord> cells;
        QList<ladderNetworkRecord> networks;
        ladderClipboard::Mnemonics names;
        switch (ladderClipboard::decode(mime->data(format), cells, networks, &names)) {
        case ladderClipboard::Content::Networks:
            m_networkClipboard = true;
            m_copiedNetworks = networks;
            m_copiedMnemonics = names;
            break;
        case ladderClipboard::Content::Cells:
            // The older network list may stay filled, because paste looks only at the list this
            // flag selects.
            m_networkClipboard = false;
            m_copiedCells = cells;
            break;
        case ladderClipboard::Content::Damaged:
            // Damaged data pastes nothing: forget what this view held as well.
            m_networkClipboard = false;
            m_copiedCells.clear();
            m_copiedNetworks.clear();
            break;
        }
        return true;
    }
    // Something else was copied since: the user meant that, not this view's old cells.
    return mime->formats().isEmpty();
}

void programTableView::copy()
{
    if (m_data->rowCount() == 0)
        return;
    m_networkClipboard = false;
    if (followNetworkSelection()) {
        m_networkClipboard = true;
        m_copiedNetworks.clear();
        m_data->snapshotNetworks(m_firstNetwork, m_lastNetwork, m_copiedNetworks);
        writeClipboard();
        return;
    }
    QList<ladderCellRecord> records;
    if (m_selectedCells.isEmpty())
        appendCellRecord(m_currentRow, m_currentColumn, records);
    for (const auto &p : qAsConst(m_selectedCells))
        appendCellRecord(p.first, p.second, records);
    bool empty = true;
    for (const ladderCellRecord &r : qAsConst(records)) {
        // A cell without an instruction still counts as content if it has links, so plain wiring
        // can be copied.
        if (r.typeCode != -1 || r.links != 0)
            empty = false;
    }
    if (empty) {
        tv::ui::information(this, QObject::tr("Tip"), QObject::tr("No instructions checked!"));
        return;
    }
    m_copiedCells = records;
    writeClipboard();
}

void programTableView::cut()
{
    if (m_data->rowCount() == 0)
        return;
    m_networkClipboard = false;
    if (followNetworkSelection()) {
        m_networkSelection = false;
        m_networkClipboard = true;
        m_copiedNetworks.clear();
        // The snapshot must come before the push: QUndoStack runs a command's redo as soon as it
        // is pushed, and the networks would already be deleted.
        m_data->snapshotNetworks(m_firstNetwork, m_lastNetwork, m_copiedNetworks);
        if (m_data->rowAt(m_currentRow))
            m_undoStack->push(new DelSomeNetWorkCommand(m_firstNetwork, m_lastNetwork, this));
        writeClipboard();
        return;
    }
    QList<ladderCellRecord> records;
    if (m_selectedCells.isEmpty())
        appendCellRecord(m_currentRow, m_currentColumn, records);
    for (const auto &p : qAsConst(m_selectedCells))
        appendCellRecord(p.first, p.second, records);
    bool empty = true;
    for (const ladderCellRecord &r : qAsConst(records)) {
        if (r.typeCode != -1 || r.links != 0)
            empty = false;
    }
    if (empty) {
        tv::ui::information(this, QObject::tr("Tip"), QObject::tr("No instructions checked!"));
        return;
    }
    m_copiedCells = records;
    writeClipboard();
    // Pushed only after the records are stored, as the command is built from m_copiedCells.
    m_undoStack->push(new CutCommand(m_copiedCells, this));
}

void programTableView::paste()
{
    if (m_data->rowCount() == 0)
        return;
    // Has to run before the flag is tested below, since reading can switch between cells and
    // networks.
    if (!readClipboard()) {
        tv::ui::information(this, QObject::tr("Tip"),
                            tr("The clipboard holds no ladder content: nothing was pasted."));
        return;
    }
    if (m_networkClipboard)
        pasteNetworks();
    else
        pasteCells();
}

// Shifts the copied cells so that the first record lands on the current cell and the others keep
// their distance from it. Cells copied from row 5, column 2 and row 7, column 3 go to 11, 4 and
// 13, 5 when the cursor is at row 11, column 4. One refused target cancels the whole paste.
void programTableView::pasteCells()
{
    if (m_copiedCells.isEmpty() || !m_data->rowAt(m_currentRow))
        return;
    const ladderCellRecord &first = m_copiedCells.first();
    QList<ladderCellRecord> list;
    for (const ladderCellRecord &rec : qAsConst(m_copiedCells)) {
        ladderCellRecord target = rec;
        target.row = m_currentRow + (rec.row - first.row);
        target.column = m_currentColumn + (rec.column - first.column);
        if (!checkPasteTarget(target, false))
            return;
        list << target;
    }
    m_undoStack->push(new PasteCommand(list, this));
}

// Tells whether one cell may be placed at its target. With freshRow set, the checks against
// existing rows and the order check are skipped, leaving the instruction and column checks.
bool programTableView::checkPasteTarget(const ladderCellRecord &target, bool freshRow)
{
    insModule *ins = insModule::instance();
    const instructionDefinition *def =
        ins && target.typeCode >= 0 ? ins->definitionByType(target.typeCode) : nullptr;
    // Unknown instructions, missing rows, headers and lower rows take nothing.
    bool placeable =
        (target.typeCode < 0 || def) && target.column >= 1 && target.column < ladderRow::kColumns;
    if (placeable && !freshRow) {
        const ladderRow *row = m_data->rowAt(target.row);
        const int header = headerOfDataRow(target.row);
        // Every second row below the header takes cells: with the header at row 10, rows 11 and 13
        // pass while 12 is refused. The row test comes first so that cellAt is not reached for a
        // missing row.
        placeable = row && row->kind() == ladderRow::Grid && (target.row - header - 1) % 2 == 0 &&
                    !m_data->cellAt(target.row, target.column)->isCovered();
    }
    if (!placeable) {
        tv::ui::information(this, QObject::tr("Tip"),
                            QObject::tr("this position can not be insterted"));
        return false;
    }
    // An instruction of width 3 at column 4 gives an end of 7. A width below 1 counts as 1, and a
    // cell without an instruction adds nothing.
    const int end = target.column + (def ? std::max(1, def->width()) : 0);
    return checkColumnLimit(end) && (freshRow || checkPasteOrder(target.row, target.column, def));
}

void programTableView::pasteNetworks()
{
    // Exactly 200 is still allowed: 198 networks plus 2 pass, 198 plus 3 are refused.
    if (m_data->networkCount() + m_copiedNetworks.size() > 200) {
        tv::ui::information(this, QObject::tr("Tip"),
                            QObject::tr("The Count of networks cannot be more than 200!"));
        return;
    }
    m_networkSelection = false;
    if (!m_data->rowAt(m_currentRow) || m_copiedNetworks.isEmpty())
        return;
    insModule *ins = insModule::instance();
    for (const ladderNetworkRecord &n : qAsConst(m_copiedNetworks)) {
        for (const ladderCellRecord &c : n.cells) {
            // Negative type codes mean no instruction and pass. Without an instruction module, any
            // real code is refused.
            if (c.typeCode >= 0 && !(ins && ins->definitionByType(c.typeCode))) {
                // Copied in a project of another model: nothing is pasted.
                const specificPLC *plc = specificPLC::instance();
                const QString name =
                    m_copiedMnemonics.value(c.typeCode, tr("of type code %1").arg(c.typeCode));
                tv::ui::information(this, QObject::tr("Tip"),
                                    tr("The %1 does not have the instruction %2: the networks "
                                       "were not pasted.")
                                        .arg(plc ? plc->getModel() : QString(), name));
                return;
            }
        }
    }
    m_undoStack->push(
        new PasteSomeNetworkCommand(networkOfDataRow(m_currentRow), m_copiedNetworks, this));
}
