// Instructions into a function-block network: by type code from the instruction tree,
// typed in the edit dialog, over an existing element, and a generated block. Each
// becomes an undo command on the frame's stack.
#include "fbcontentframe.h"

#include "addmotioncontrolinsdlg.h"
#include "codearea.h"
#include "codeareamodel.h"
#include "fbcodearea.h"
#include "fbcommands.h"
#include "fblistitem.h"
#include "globalstate.h"
#include "insdialogs.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "userinteraction.h"

#include <QUndoStack>

namespace {

const QString kPlaceholder = QStringLiteral("????");

} // namespace

void fbContentFrame::insertInstruction(int id)
{
    fbCodeArea *area = currentLadderArea();
    insModule *ins = insModule::instance();
    if (!area || !ins)
        return;
    area->clearSelectionCells();
    fbCellSnapshots position;
    cursorCellSnapshot(position);
    fbCellSnapshot &record = position.first();
    if (id == -100) {
        addMotionControlInsDlg dlg(300, this);
        if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
            return;
        int type = 0;
        QStringList operands;
        dlg.getInstruction(type, operands);
        if (!ins->definitionByType(type))
            return;
        record.typeCode = type;
        record.operands = operands;
    } else if (id == 120) {
        if (!ins->definitionByType(120))
            return;
        QStringList names;
        getFunctionBlockNames(names);
        if (names.isEmpty()) {
            tv::ui::warning(this, tr("Warnning"), tr("No function block !"));
            return;
        }
        addSubroutine chooser(120, names, this);
        if (tv::ui::execDialog(&chooser) != QDialog::Accepted)
            return;
        QStringList operands;
        chooser.operands(operands);
        record.typeCode = 120;
        record.operands = operands;
    } else {
        const instructionDefinition *d = ins->definitionByType(id);
        if (!d)
            return;
        record.typeCode = id;
        record.operands = d->mnemonic() == QLatin1String("MC_AxisConfig")
                              ? CodeAreaModel::axisConfigDefaults()
                              : QStringList();
    }
    fbCellSnapshots snapshot;
    currentNetworkSnapshot(snapshot);
    trialPush(new fbInsertInsUndoCommand(this, position, snapshot), m_currentNetwork, record.row);
    if (m_monitoring)
        resetMonitor();
}

void fbContentFrame::insertInstructionText(QStringList tokens)
{
    insModule *ins = insModule::instance();
    fbCodeArea *area = currentLadderArea();
    if (!area || !ins || tokens.isEmpty())
        return;
    const instructionDefinition *d = ins->definitionByName(tokens.first());
    if (!d)
        return;
    tokens.removeFirst();
    // The count the instruction takes; an output's second operand only for a timer
    // or counter.
    CodeAreaModel::fitOperands(d, tokens);
    fbCellSnapshots position, snapshot;
    cursorCellSnapshot(position);
    position.first().typeCode = d->typeCode();
    position.first().operands = tokens;
    currentNetworkSnapshot(snapshot);
    trialPush(new fbInsertInsUndoCommand(this, position, snapshot), m_currentNetwork,
              position.first().row);
}

void fbContentFrame::editInstructionAtCursor(QStringList tokens)
{
    insModule *ins = insModule::instance();
    if (!currentLadderArea() || !ins || tokens.isEmpty())
        return;
    const instructionDefinition *d = ins->definitionByName(tokens.first());
    if (!d || !d->isAvailable())
        return;
    tokens.removeFirst();
    if (!canPlaceAt(m_currentNetwork, m_currentRow, m_currentColumn, d))
        return;
    // As typed at an empty cell: the count the instruction takes, never more or fewer.
    CodeAreaModel::fitOperands(d, tokens);
    m_undoStack->push(new fbReplaceCommand(this, m_currentNetwork, m_currentRow, m_currentColumn,
                                           d->typeCode(), tokens));
}

bool fbContentFrame::canPlaceAt(int network, int row, int column,
                                const instructionDefinition *definition)
{
    fbListItem *it = item(network);
    CodeAreaModel *grid = it ? it->codeArea()->grid() : nullptr;
    if (!grid)
        return false;
    if (grid->checkInsertPosition(row, column, definition))
        return true;
    const CodeAreaModel::Refusal r = grid->lastRefusal();
    grid->clearRefusal();
    if (!r.text.isEmpty())
        tv::ui::information(this, r.title, r.text);
    return false;
}

bool fbContentFrame::pasteGeneratedBlock(const QList<QStringList> &entries)
{
    // The block is cells of a ladder network; the instruction-list view (as a program
    // window's) does not take it: pasting the clipboard there would put in whatever the
    // user copied last.
    if (m_body.codeMode != 0 || !currentLadderArea() || entries.size() < 2)
        return false;
    const int R = m_currentRow, C = m_currentColumn, N = m_currentNetwork;
    // The block takes three columns from the cursor.
    if (C < 0 || C + 2 >= CodeAreaModel::kColumns)
        return false;
    fbCellSnapshots records;
    auto add = [&](int row, int column, int entry, int height, int links, bool covered) {
        fbCellSnapshot r;
        r.network = N;
        r.row = row;
        r.column = column;
        r.rowCount = 16;
        r.width = 1;
        r.height = height;
        r.links = links;
        r.covered = covered;
        if (entry >= 0) {
            const QStringList &e = entries.at(entry);
            bool ok = false;
            r.typeCode = e.value(0).toInt(&ok);
            if (!ok)
                r.typeCode = -1;
            r.operands = e.mid(1);
            r.hasElement = r.typeCode >= 0;
        } else if (entry == -2) { // a line
            r.typeCode = 0;
            r.hasElement = true;
        }
        records << r;
    };
    const int kEmpty = -1, kLine = -2;
    // The PID wizard's block ends with its trigger contact and the instruction it enables,
    // after 2 to 10 moves: those two go below the moves, however many there are. Other
    // blocks keep the fixed form of seven moves and, with ten entries, a last pair.
    const int n = entries.size();
    static const QList<int> kContacts{1, 4, 7, 10};
    const bool tail = n >= 4 && kContacts.contains(entries.at(n - 2).value(0).toInt());
    const int moves = tail ? n - 3 : qMin(7, n - 1);
    const int last = tail ? moves : 7;
    add(R, C, 0, 1, 0, false);
    add(R, C + 1, kLine, 1, 2, false);
    for (int k = 1; k <= moves; ++k) {
        const int row = R + 2 * k - 2;
        if (k >= 2) {
            add(row, C, kEmpty, 1, 0, false);
            add(row, C + 1, kLine, 1, k == last ? 1 : 3, false);
        }
        add(row, C + 2, k, 2, 0, false);
        add(row + 1, C, kEmpty, 1, 0, false);
        add(row + 1, C + 1, kEmpty, 1, k == last ? 0 : 3, false);
        add(row + 1, C + 2, kEmpty, 1, 0, true);
    }
    if (tail || n == 10) {
        const int row = R + 2 * moves;
        add(row, C, n - 2, 1, 0, false);
        add(row, C + 1, kLine, 1, 1, false);
        add(row, C + 2, n - 1, 2, 0, false);
        add(row + 1, C, kEmpty, 1, 0, false);
        add(row + 1, C + 1, kEmpty, 1, 0, false);
        add(row + 1, C + 2, kEmpty, 1, 0, true);
    }
    fbCellSnapshots snapshot;
    currentNetworkSnapshot(snapshot);
    return trialPush(new fbPasteUndoCommand(this, records, snapshot), N, records.first().row);
}
