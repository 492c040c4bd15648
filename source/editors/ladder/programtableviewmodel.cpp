/*
 * Presents the ladder rows behind m_rows to Qt as a flat table, which is empty while that pointer
 * is null. Through data() it supplies only background colours and call tooltips; the delegate
 * fetches rows and cells directly and draws their content itself. A changed row list is announced
 * with reset(), a changed monitor state with updateCell().
 */
#include "programtableviewmodel.h"

#include "globalstate.h"
#include "instructionbaseclass.h"
#include "ladderdata.h"

#include <QColor>
#include <QCursor>
#include <QToolTip>

ProgramTableViewModel::ProgramTableViewModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

ProgramTableViewModel::~ProgramTableViewModel() = default;

int ProgramTableViewModel::rowCount(const QModelIndex &) const
{
    return m_rows ? m_rows->size() : 0;
}

int ProgramTableViewModel::columnCount(const QModelIndex &) const
{
    return ladderRow::kColumns;
}

QVariant ProgramTableViewModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.column() < 0 || !index.model() || !m_rows ||
        index.row() >= m_rows->size())
        return QVariant();
    const ladderRow *row = m_rows->at(index.row());
    if (role == Qt::BackgroundRole) {
        // Column 0 gets no colour, as the delegate paints no background there.
        if (index.column() < 1 || index.column() >= ladderRow::kColumns)
            return QVariant();
        return row->kind() == ladderRow::Header ? QColor(220, 230, 230) : QColor(255, 255, 255);
    }
    if (role == Qt::ToolTipRole) {
        const ladderCell *cell = row->cell(index.column());
        if (!cell || !cell->element())
            return QVariant();
        // Calls show the name they call at once; nothing travels in the return value.
        const QString line = cell->element()->operands().join(QLatin1Char(' '));
        QStringList names;
        getSubroutineNames(names);
        // The operands are compared as one joined text, so "A" and "B" match only a subroutine
        // named "A B", while the LIB_ test looks at the start alone.
        if (names.contains(line) || line.startsWith(QLatin1String("LIB_")))
            QToolTip::showText(QCursor::pos(), line);
        return QVariant();
    }
    return QVariant();
}

void ProgramTableViewModel::reset()
{
    beginResetModel();
    endResetModel();
}

void ProgramTableViewModel::updateCell(int row, int column)
{
    if (row < 0 || column < 0 || !m_rows || row >= m_rows->size())
        return;
    // The empty role list tells views that any role may have changed, so the whole cell is
    // repainted.
    emit dataChanged(index(row, column), index(row, column), {});
}

ladderCell *ProgramTableViewModel::cellAt(int row, int column) const
{
    // Only the row is checked here; the column goes to the row as given.
    const ladderRow *r = rowAt(row);
    return r ? r->cellAt(column) : nullptr;
}

const ladderCell *ProgramTableViewModel::cell(int row, int column) const
{
    const ladderRow *r = rowAt(row);
    return r ? r->cell(column) : nullptr;
}

ladderRow *ProgramTableViewModel::rowAt(int row) const
{
    return m_rows && row >= 0 && row < m_rows->size() ? m_rows->at(row) : nullptr;
}
