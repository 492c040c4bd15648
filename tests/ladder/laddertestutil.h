/*
 * Turns a grid into comparable text and builds elements for the ladder tests. A test dumps two
 * grids and compares the lists, so one comparison covers rows, cells, links and elements; the
 * elements come from the shared instruction module.
 */
#pragma once

#include "insmodule.h"
#include "instructionbaseclass.h"
#include "ladderdata.h"

#include <QStringList>

namespace laddertest {

// Every stored and rebuilt property of a grid, one text per row, for comparisons.
inline QStringList dump(const ladderData &grid)
{
    QStringList out;
    for (const ladderRow *row : grid.rows()) {
        // The note is filled in last, so a percent sign in it is not taken for a place marker.
        QString line = QStringLiteral("%1 n%2 c%3 v%4 [%5]")
                           .arg(row->kind())
                           .arg(row->networkNumber())
                           .arg(row->isContinuation())
                           .arg(row->isVisible())
                           .arg(row->note());
        for (int c = 0; c < ladderRow::kColumns; ++c) {
            const ladderCell *cell = row->cell(c); // reads only: a shared row stays shared
            // Plain empty cells are left out: a contact X0 alone in column 1 adds just " |1:l0w1
            // t1 X0" to its row.
            if (!cell->element() && !cell->links() && !cell->isCovered() && cell->width() == 1)
                continue;
            line += QStringLiteral(" |%1:l%2%3w%4")
                        .arg(c)
                        .arg(cell->links())
                        .arg(cell->isCovered() ? "c" : "")
                        .arg(cell->width());
            if (const instructionBaseClass *e = cell->element())
                line += QStringLiteral(" t%1 %2").arg(e->typeCode()).arg(e->operands().join(','));
        }
        out << line;
    }
    return out;
}

inline instructionBaseClass *make(int type, const QStringList &ops = {})
{
    return insModule::instance()->createElementByType(type, ops);
}

} // namespace laddertest
