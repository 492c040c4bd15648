#pragma once

#include <QItemDelegate>
#include <QPointer>

class ProgramTableViewModel;
class QCheckBox;
class QItemSelectionModel;

// Paints every cell of the ladder view: network headers with their collapse box,
// vertical links, elements with their operands and notes, monitor state, and one
// black frame around the selected block.
class TableItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    TableItemDelegate(QItemSelectionModel *selection, QObject *parent = nullptr);
    ~TableItemDelegate() override;

    void setFonts(const QString &registerFamily, int registerSize, const QString &noteFamily,
                  int noteSize);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    void drawRegisterText(QPainter *painter, QStyleOptionViewItem option, const QRect &rect,
                          const QString &text) const;
    void drawNoteText(QPainter *painter, QStyleOptionViewItem option, const QRect &rect,
                      const QString &operand) const;
    // Edges of the selection's bounding block along a cell: 1 left, 2 top, 4 right,
    // 8 bottom.
    int selectionEdges(int row, int column, const ProgramTableViewModel *model) const;
    void drawSelectionFrame(QPainter *painter, int edges, const QRect &rect) const;
    void paintHeaderCell(QPainter *painter, QStyleOptionViewItem option, int row, int column,
                         const ProgramTableViewModel *model) const;
    void paintSingleCellElement(QPainter *painter, QStyleOptionViewItem option, int row, int column,
                                const ProgramTableViewModel *model) const;
    void paintWideElement(QPainter *painter, QStyleOptionViewItem option, int row, int column,
                          const ProgramTableViewModel *model) const;

private:
    struct Bounds
    {
        bool valid = false;
        bool empty = true;
        int firstRow = 0, firstColumn = 0, lastColumn = 0, maxRow = 0;
    };
    const Bounds &selectionBounds(const ProgramTableViewModel *model) const;
    void invalidateBounds() { m_bounds.valid = false; }

    QPointer<QItemSelectionModel> m_selection;
    QString m_registerFamily;
    int m_registerSize = 13;
    QString m_noteFamily;
    int m_noteSize = 13;
    // The collapse boxes are drawn with this one check box as the style's widget.
    QCheckBox *m_styleBox;
    mutable Bounds m_bounds;
};
