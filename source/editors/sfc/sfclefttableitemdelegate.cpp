/*
 * Paints one cell of the SFC chart, taking it by row and column from the view's chart rather than
 * from the model. The layers go on in a fixed order: white ground, item background, focus, symbol
 * image, number and, last, the green active mark. The sfc helper functions decide what is drawn;
 * the code here places it within the cell rectangle.
 */
#include "sfclefttableitemdelegate.h"

#include "sfcchart.h"
#include "sfcimages.h"
#include "sfclefttableview.h"

#include "globalstate.h"

#include <QPainter>

SFCLeftTableItemDelegate::SFCLeftTableItemDelegate(QItemSelectionModel *selection,
                                                   SFCLeftTableView *view)
    : QItemDelegate(view)
    , m_selection(selection)
    , m_view(view)
{}

void SFCLeftTableItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    const SfcChart &chart = m_view->chart();
    const int row = index.row();
    const int column = index.column();
    const SFCChartCell *cell = chart.cellAt(row, column);
    if (!cell)
        return;
    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, Qt::white);
    drawBackground(painter, option, index);
    drawFocus(painter, option, r);
    // Kinds below 1 have no image: at most a one-pixel grid dot is drawn, and the painter must be
    // restored here because the normal exit is not reached.
    if (cell->kind() < 1) {
        if (sfc::showsGridDot(chart, row, column))
            painter->fillRect(QRect(r.x() + 9, r.y() + 12, 1, 1), Qt::black);
        painter->restore();
        return;
    }
    const QPixmap &image = sfc::chartImage(sfc::imageFor(chart, row, column));
    drawDecoration(painter, option, QRect(r.topLeft(), image.size()), image);
    if (sfc::showsNumber(cell->kind())) {
        QStyleOptionViewItem text = option;
        // A selected cell takes its text colour from HighlightedText, so both roles are set to
        // black.
        text.palette.setColor(QPalette::Text, Qt::black);
        text.palette.setColor(QPalette::HighlightedText, Qt::black);
        text.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        drawDisplay(painter, text,
                    QRect(QPoint(r.x() + 22, r.y()),
                          QPoint(r.x() + image.width() - 9, r.y() + image.height() - 1)),
                    QString::number(cell->number()));
    }
    if (sfc::showsActiveMark(chart, row, column, isOnlineOrSimulating())) {
        const QColor green(0, 250, 27);
        painter->setPen(green);
        painter->setBrush(QBrush(green, Qt::SolidPattern));
        painter->drawRect(QRect(QPoint(r.x() + 3, r.y() + 3), QPoint(r.x() + 17, r.y() + 21)));
    }
    painter->restore();
}
