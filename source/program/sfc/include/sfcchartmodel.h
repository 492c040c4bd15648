#pragma once

#include <QAbstractTableModel>

class SfcChart;
class SFCChartCell;

// The table model of a chart view: 300 x 16 over the view's chart; it holds no data
// of its own. The delegate paints the cells, so the model answers only the step's note
// as the tool tip.
class SFCLeftTableViewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit SFCLeftTableViewModel(QObject *parent = nullptr);

    // The chart the view owns; set once, right after the model is made.
    void setRows(SfcChart *chart);
    SfcChart *chart() const { return m_chart; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Null outside the grid.
    SFCChartCell *cellAt(int row, int column) const;
    // After bulk changes of the chart.
    void resetModel();
    // One changed cell (a step's monitor state).
    void cellChanged(int row, int column);

private:
    SfcChart *m_chart = nullptr;
};
