// The ladder view's program-level services: uses of an operand and generated
// instruction blocks.
#include "programtableview.h"

#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "laddercommands.h"

#include <QUndoStack>

void programTableView::collectInstructionUses(const QString &operand, QStringList &lines) const
{
    for (ladderRow *row : m_data->rows()) {
        if (row->kind() != ladderRow::Grid)
            continue;
        for (int c = 1; c < ladderRow::kColumns; ++c) {
            const instructionBaseClass *e = row->cellAt(c)->element();
            if (!e)
                continue;
            const QStringList ops = e->operands();
            if (!ops.contains(operand, Qt::CaseInsensitive))
                continue;
            const QString mnemonic = e->definition() ? e->definition()->mnemonic() : QString();
            lines << (mnemonic + QLatin1Char(' ') + ops.join(QLatin1Char(' ')));
        }
    }
}

void programTableView::pasteInstructionList(const QList<QStringList> &items)
{
    // The block hangs items 1 to n-3 on a vertical line fed from item 0; with fewer
    // than four items there is no such line to build.
    const int n = items.size();
    if (n < 4 || m_currentRow < 0 || m_currentColumn < 0)
        return;
    const int r = m_currentRow;
    const int c = m_currentColumn;
    QList<ladderCellRecord> records;
    auto add = [&](const QStringList &item, int row, int column, int links) {
        ladderCellRecord rec;
        rec.typeCode = item.value(0).toInt();
        rec.operands = item.mid(1);
        rec.links = links;
        rec.row = row;
        rec.column = column;
        records << rec;
    };
    add(items.at(0), r, c, 0);
    for (int i = 1; i <= n - 3; ++i) {
        int links = 3;
        if (i == 1)
            links = 2;
        else if (i == n - 3)
            links = 1;
        add(items.at(i), r + 2 * (i - 1), c + 1, links);
    }
    add(items.at(n - 2), r + 2 * (n - 3), c, 0);
    add(items.at(n - 1), r + 2 * (n - 3), c + 1, 0);
    m_undoStack->push(new PasteCommand(records, this));
}
