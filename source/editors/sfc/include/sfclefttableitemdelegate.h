#pragma once

#include <QItemDelegate>

class QItemSelectionModel;
class SFCLeftTableView;

// Paints a chart cell: the symbol image of its kind, the step, jump or transition
// number beside it, a grid dot in empty step-row cells, and the active-step mark while
// monitoring or simulating.
class SFCLeftTableItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    SFCLeftTableItemDelegate(QItemSelectionModel *selection, SFCLeftTableView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    QItemSelectionModel *m_selection;
    SFCLeftTableView *m_view;
};
