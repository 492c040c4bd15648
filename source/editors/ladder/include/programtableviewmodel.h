#pragma once

#include <QAbstractTableModel>
#include <QList>

class ladderCell;
class ladderRow;

// The page of ladder rows on screen as a 32-column table. It holds no copy of the
// rows: every call reads the view's live list, and the painter draws every cell.
class ProgramTableViewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ProgramTableViewModel(QObject *parent = nullptr);
    ~ProgramTableViewModel() override;

    void setRows(QList<ladderRow *> *rows) { m_rows = rows; }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    void reset();
    // Repaints one cell; a view row of -1 (not shown) does nothing.
    void updateCell(int row, int column);
    ladderCell *cellAt(int row, int column) const;
    // The cell to read: a shared row stays shared.
    const ladderCell *cell(int row, int column) const;
    ladderRow *rowAt(int row) const;

private:
    QList<ladderRow *> *m_rows = nullptr;
};
