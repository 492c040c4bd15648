/*
 * Gives Qt views the size of a chart and the tooltips of its steps; the rest of a cell is reached
 * through cellAt, and edits made in the chart are announced by cellChanged or resetModel.
 */
#include "sfcchartmodel.h"

#include "sfcchart.h"

SFCLeftTableViewModel::SFCLeftTableViewModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

// Keeps the pointer, so the chart has to stay alive while it is set; null gives a model without
// rows.
void SFCLeftTableViewModel::setRows(SfcChart *chart)
{
    beginResetModel();
    m_chart = chart;
    endResetModel();
}

int SFCLeftTableViewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_chart ? 0 : m_chart->rowCount();
}

int SFCLeftTableViewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : sfc::kColumns;
}

QVariant SFCLeftTableViewModel::data(const QModelIndex &index, int role) const
{
    const SFCChartCell *cell = index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
    if (!cell)
        return QVariant();
    // The delegate paints white cells in black; the model stays free of Qt Gui.
    if (role == Qt::ToolTipRole && cell->kind() == Step && !cell->note().isEmpty())
        return cell->note();
    return QVariant();
}

SFCChartCell *SFCLeftTableViewModel::cellAt(int row, int column) const
{
    return m_chart ? m_chart->cellAt(row, column) : nullptr;
}

void SFCLeftTableViewModel::resetModel()
{
    beginResetModel();
    endResetModel();
}

void SFCLeftTableViewModel::cellChanged(int row, int column)
{
    // The empty role list tells views that any role may have changed.
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at, {});
}
