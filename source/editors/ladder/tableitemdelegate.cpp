/*
 * Paints the ladder table cell by cell, choosing the picture by row kind: headers get a collapse
 * box and texts, grid rows get vertical links and an element, and other kinds use Qt's default
 * painting. The black selection frame is assembled from the edges each cell contributes, so every
 * cell needs the bounds of the whole selection. These are computed once, cached in m_bounds, and
 * dropped when the selection changes or the model is reset or laid out anew. Fonts come from the
 * editor host at construction and can be replaced through setFonts.
 */
#include "tableitemdelegate.h"

#include "ladderdata.h"
#include "ladderhost.h"
#include "programtableviewmodel.h"

#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

TableItemDelegate::TableItemDelegate(QItemSelectionModel *selection, QObject *parent)
    : QItemDelegate(parent)
    , m_selection(selection)
    , m_styleBox(new QCheckBox)
{
    m_styleBox->setFixedSize(15, 15);
    ladderEditorHost::current().programFonts(m_registerFamily, m_registerSize, m_noteFamily,
                                             m_noteSize);
    if (selection) {
        connect(selection, &QItemSelectionModel::selectionChanged, this,
                [this] { invalidateBounds(); });
        // A model reset clears the selection without emitting selectionChanged, so the cached
        // bounds need these signals as well.
        if (QAbstractItemModel *model = const_cast<QAbstractItemModel *>(selection->model())) {
            connect(model, &QAbstractItemModel::modelReset, this, [this] { invalidateBounds(); });
            connect(model, &QAbstractItemModel::layoutChanged, this,
                    [this] { invalidateBounds(); });
        }
    }
}

TableItemDelegate::~TableItemDelegate()
{
    // The check box was created without a parent, so no QObject tree deletes it.
    delete m_styleBox;
}

void TableItemDelegate::setFonts(const QString &registerFamily, int registerSize,
                                 const QString &noteFamily, int noteSize)
{
    m_registerFamily = registerFamily;
    m_registerSize = registerSize;
    m_noteFamily = noteFamily;
    m_noteSize = noteSize;
}

void TableItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    // An index from another model, such as a proxy, gets the default painting, because the code
    // below needs direct access to rows and cells.
    const auto *model = qobject_cast<const ProgramTableViewModel *>(index.model());
    if (!model)
        return QItemDelegate::paint(painter, option, index);
    const int row = index.row();
    const int column = index.column();
    ladderRow *r = model->rowAt(row);
    const ladderCell *cell = model->cell(row, column);
    if (!r || !cell)
        return;
    const int edges = selectionEdges(row, column, model);
    if (column != 0) {
        drawBackground(painter, option, index);
        if (r->kind() != ladderRow::Header)
            drawFocus(painter, option, option.rect);
    }
    if (r->kind() == ladderRow::Header) {
        paintHeaderCell(painter, option, row, column, model);
    } else if (r->kind() == ladderRow::Grid) {
        if (column == 0)
            return;
        const QRect &rc = option.rect;
        const int h = rc.height();
        // The horizontal rung lies at 37.5 % of the height, and both links meet it at the cell's
        // left edge. With h = 40 the up link runs from 0 to 15 and the down link from 15 to 40,
        // where the next row begins.
        const int rung = int(h * 0.375);
        painter->save();
        painter->setPen(QPen(Qt::black));
        if (cell->links() & ladderCell::LinkDown)
            painter->drawLine(rc.x(), rc.y() + rung, rc.x(), rc.y() + rung + int(h * 0.625));
        if (cell->links() & ladderCell::LinkUp)
            painter->drawLine(rc.x(), rc.y(), rc.x(), rc.y() + rung);
        painter->restore();
        // Every width other than 1 takes the wide path, which returns at once for a cell without
        // an element.
        if (cell->width() == 1)
            paintSingleCellElement(painter, option, row, column, model);
        else
            paintWideElement(painter, option, row, column, model);
    } else {
        drawSelectionFrame(painter, edges, option.rect);
        QItemDelegate::paint(painter, option, index);
        return;
    }
    drawSelectionFrame(painter, edges, option.rect);
}

void TableItemDelegate::drawRegisterText(QPainter *painter, QStyleOptionViewItem option,
                                         const QRect &rect, const QString &text) const
{
    // The option is passed by value, so the font change ends with this call. Qt needs a pixel size
    // above zero, hence the lower limit of 1.
    option.font.setFamily(m_registerFamily);
    option.font.setPixelSize(std::max(1, m_registerSize));
    drawDisplay(painter, option, rect, text);
}

// Wraps the note by character, not by word, with each line m_noteSize pixels high. A note that
// fits on one line is centred; after the first break all its lines are left-aligned.
void TableItemDelegate::drawNoteText(QPainter *painter, QStyleOptionViewItem option,
                                     const QRect &rect, const QString &operand) const
{
    const ladderEditorHost &host = ladderEditorHost::current();
    if (!host.showNotesOnLadder())
        return;
    const QString note = host.noteOf(operand);
    if (note.isEmpty())
        return;
    const QColor colour(150, 0, 0);
    option.palette.setBrush(QPalette::All, QPalette::Text, colour);
    option.palette.setBrush(QPalette::All, QPalette::HighlightedText, colour);
    option.font.setFamily(m_noteFamily);
    option.font.setPixelSize(std::max(1, m_noteSize));
    option.textElideMode = Qt::ElideNone;
    option.displayAlignment = Qt::AlignCenter;
    const QFontMetrics metrics(option.font);
    const int s = std::max(1, m_noteSize);
    const int x = rect.left(), y = rect.top(), xr = rect.right();
    QString line;
    int k = 0;
    for (const QChar ch : note) {
        const QRect bound = metrics.boundingRect(line + ch);
        // With a rectangle 100 pixels wide, the character that brings the text to 92 pixels or
        // more starts the next line. At note size 13 that line begins 13 pixels lower.
        if (bound.right() - bound.left() + 1 >= 0.92 * (xr - x + 1)) {
            option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
            drawDisplay(painter, option,
                        QRect(QPoint(x, y + k * s), QPoint(xr + 20, y + k * s + s - 1)), line);
            line = ch;
            ++k;
        } else {
            line += ch;
        }
    }
    // Draws what the loop has left over: the last line, or the whole note if nothing was wrapped.
    drawDisplay(painter, option, QRect(QPoint(x, y + k * s), QPoint(xr, y + k * s + s - 1)), line);
}

// Runs for each painted cell, so the walk over the selection is done once and then reused.
// Anything new that affects the result must also call invalidateBounds.
const TableItemDelegate::Bounds &
TableItemDelegate::selectionBounds(const ProgramTableViewModel *model) const
{
    if (m_bounds.valid)
        return m_bounds;
    m_bounds = Bounds();
    // Set before the null check, so that a missing selection model is cached as an empty selection
    // too.
    m_bounds.valid = true;
    if (!m_selection)
        return m_bounds;
    bool first = true;
    for (const QModelIndex &i : m_selection->selectedIndexes()) {
        if (i.column() == 0)
            continue;
        const ladderCell *cell = model->cell(i.row(), i.column());
        if (!cell || cell->isCovered())
            continue;
        // The result depends on the order of selectedIndexes: the first cell kept gives the top
        // row and left column, the last one kept gives the right column. Only the bottom row is a
        // true maximum.
        if (first) {
            m_bounds.firstRow = i.row();
            m_bounds.firstColumn = i.column();
            m_bounds.maxRow = i.row();
            first = false;
        }
        m_bounds.lastColumn = i.column();
        m_bounds.maxRow = std::max(m_bounds.maxRow, i.row());
    }
    m_bounds.empty = first;
    return m_bounds;
}

// A cell outside the block yields 0, and a block of one cell yields 1 + 2 + 4 + 8 = 15.
int TableItemDelegate::selectionEdges(int row, int column, const ProgramTableViewModel *model) const
{
    const ladderCell *cell = model->cell(row, column);
    const int w = cell ? cell->width() : 1;
    const Bounds &b = selectionBounds(model);
    if (b.empty || row < b.firstRow || column < b.firstColumn || column > b.lastColumn ||
        row > b.maxRow)
        return 0;
    int edges = 0;
    if (column == b.firstColumn)
        edges |= 1;
    if (row == b.firstRow)
        edges |= 2;
    // A wide element also closes the right side when its span ends at the last column: starting at
    // column 2 with width 3 it ends at column 4, and 2 + 3 equals 4 + 1.
    if (column == b.lastColumn || column + w == b.lastColumn + 1)
        edges |= 4;
    if (row == b.maxRow)
        edges |= 8;
    return edges;
}

void TableItemDelegate::drawSelectionFrame(QPainter *painter, int edges, const QRect &rect) const
{
    if (!edges)
        return;
    painter->save();
    painter->setPen(QPen(Qt::black));
    // QRect's right and bottom are the last pixels inside the cell, so the frame does not spill
    // into its neighbours.
    const int x = rect.left(), y = rect.top(), xr = rect.right(), yb = rect.bottom();
    if (edges & 1)
        painter->drawLine(x, y, x, yb);
    if (edges & 2)
        painter->drawLine(x, y, xr, y);
    if (edges & 4)
        painter->drawLine(xr, y, xr, yb);
    if (edges & 8)
        painter->drawLine(x, yb, xr, yb);
    painter->restore();
}

void TableItemDelegate::paintHeaderCell(QPainter *painter, QStyleOptionViewItem option, int row,
                                        int column, const ProgramTableViewModel *model) const
{
    const ladderRow *r = model->rowAt(row);
    const QRect rc = option.rect;
    if (column == 0) {
        // Loaded once, at the first header painted, because a QPixmap needs the running GUI
        // application.
        static const QPixmap rail(QStringLiteral(":/images/instruction_right_line_31.png"));
        if (!rail.isNull())
            drawDecoration(painter, option, rc, rail);
        return;
    }
    if (column == 1) {
        QStyleOptionButton box;
        box.state =
            QStyle::State_Enabled | (r->isCollapsed() ? QStyle::State_On : QStyle::State_Off);
        box.direction = Qt::LeftToRight;
        // The box is 15 pixels wide, from x + 2 to x + 16, and the network title starts clear of
        // it at x + 18.
        box.rect = QRect(QPoint(rc.x() + 2, rc.y()), QPoint(rc.x() + 16, rc.bottom()));
        box.iconSize = QSize(13, 13);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter,
                                             m_styleBox);
        option.palette.setBrush(QPalette::All, QPalette::Text, Qt::black);
        option.palette.setBrush(QPalette::All, QPalette::HighlightedText, Qt::black);
        drawDisplay(painter, option, QRect(QPoint(rc.x() + 18, rc.y()), rc.bottomRight()),
                    QObject::tr("Network%1").arg(r->networkNumber(), 0, 10));
        return;
    }
    if (column == 2) {
        const QColor green(0, 128, 0);
        option.palette.setBrush(QPalette::All, QPalette::Text, green);
        // Selected cells draw with HighlightedText, so both roles are set to keep the note green
        // either way.
        option.palette.setBrush(QPalette::All, QPalette::HighlightedText, green);
        drawDisplay(painter, option, rc,
                    r->note().isEmpty() ? QObject::tr("Network Note") : r->note());
    }
}
