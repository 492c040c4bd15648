/*
 * Keeps the ladder grid of the SFC editor: cells that own one instruction element each, rows made
 * of a fixed number of cells, and the Qt table model through which edits reach them. A vertical
 * line between two rows is stored twice, as LinkDown in the upper cell and LinkUp in the lower
 * one, so the model's methods change both sides together. Lookups outside the grid yield null,
 * which callers treat as nothing to do. Changing a cell does not signal the views; refresh() or
 * updateCell() has to follow.
 */
#include "sfcrightcell.h"

#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "sfcrighttableview.h"

#include <QColor>

namespace {

// Takes the pointer by reference so that the owner's copy is nulled along with the element, and a
// second call does nothing. The plain delete is for when no insModule instance exists.
void giveBack(instructionBaseClass *&element)
{
    if (!element)
        return;
    if (insModule *ins = insModule::instance())
        ins->deleteElement(element);
    else
        delete element;
    element = nullptr;
}

const instructionDefinition *definitionOf(const instructionBaseClass *element)
{
    return element ? element->definition() : nullptr;
}

} // namespace

SFCRightCell::~SFCRightCell()
{
    giveBack(m_element);
}

void SFCRightCell::reset()
{
    giveBack(m_element);
    m_rect = QRect();
    m_width = 1;
    m_links = 0;
    m_covered = false;
}

void SFCRightCell::clearElement()
{
    giveBack(m_element);
    m_width = 1;
}

// Takes ownership of the element. Passing the element already held keeps it alive and just reads
// its width again; passing null empties the cell. The width is at least 1, because callers step
// through columns by it.
void SFCRightCell::setElement(instructionBaseClass *element)
{
    if (element != m_element)
        giveBack(m_element);
    m_element = element;
    const instructionDefinition *d = definitionOf(element);
    m_width = d ? qMax(1, d->width()) : 1;
}

// Rebuilds the links from flag 1 alone, so a LinkDown the cell had is lost and must be added again
// by the caller.
void SFCRightCell::setElementAndUpLink(instructionBaseClass *element, int flags)
{
    setElement(element);
    m_links = (flags & 1) ? LinkUp : 0;
}

// Covering a cell destroys its element but keeps its links. Uncovering does not bring the element
// back.
void SFCRightCell::setCovered(bool covered)
{
    m_covered = covered;
    if (covered)
        clearElement();
}

int SFCRightCell::typeCode() const
{
    const instructionDefinition *d = definitionOf(m_element);
    return d ? d->typeCode() : -1;
}

QString SFCRightCell::mnemonic() const
{
    const instructionDefinition *d = definitionOf(m_element);
    return d ? d->mnemonic() : QString();
}

QString SFCRightCell::symbolText() const
{
    const instructionDefinition *d = definitionOf(m_element);
    return d ? d->symbolText() : QString();
}

void SFCRightCell::getOperands(QStringList &out) const
{
    if (m_element)
        m_element->getOperands(out);
}

void SFCRightCell::getValueTexts(QStringList &out) const
{
    if (m_element)
        m_element->getMonitorValues(out);
}

int SFCRightCell::stepCount() const
{
    return m_element ? m_element->stepCount() : 0;
}

// Ignores anything but exactly one of the two bits; a combined mask removes nothing.
void SFCRightCell::removeLink(int which)
{
    if (which == LinkUp || which == LinkDown)
        m_links &= ~which;
}

// ---- rows ----

SFCRightRow::SFCRightRow()
{
    for (SFCRightCell *&c : m_cells)
        c = new SFCRightCell;
}

SFCRightRow::~SFCRightRow()
{
    for (SFCRightCell *&c : m_cells) {
        delete c;
        c = nullptr;
    }
}

SFCRightCell *SFCRightRow::cellAt(int column) const
{
    return column >= 0 && column < kColumns ? m_cells[column] : nullptr;
}

void SFCRightRow::setCellElement(instructionBaseClass *element, int flags, int column)
{
    if (SFCRightCell *c = cellAt(column))
        c->setElementAndUpLink(element, flags);
}

void SFCRightRow::resetCells()
{
    for (SFCRightCell *c : m_cells)
        c->reset();
}

// Adds up the first n cells. A count outside 1 to kColumns gives 0 and is not clamped.
int SFCRightRow::stepCount(int n) const
{
    if (n < 1 || n > kColumns)
        return 0;
    int steps = 0;
    for (int c = 0; c < n; ++c)
        steps += m_cells[c]->stepCount();
    return steps;
}

// ---- model ----

SFCRightTableViewModel::SFCRightTableViewModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_view(qobject_cast<SFCRightTableView *>(parent))
{}

int SFCRightTableViewModel::rowCount(const QModelIndex &) const
{
    return m_rows ? m_rows->size() : 0;
}

int SFCRightTableViewModel::columnCount(const QModelIndex &) const
{
    return SFCRightRow::kColumns;
}

QVariant SFCRightTableViewModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.column() < 0 || !index.model() || !m_rows || m_rows->isEmpty())
        return QVariant();
    if (role == Qt::BackgroundRole)
        return m_view && m_view->isDirty() ? QColor(220, 220, 220) : QColor(255, 255, 255);
    if (role == Qt::ForegroundRole)
        return QColor(Qt::black);
    return QVariant();
}

// A model reset makes attached views drop their selection and current index, so callers that need
// a current cell set it afterwards.
void SFCRightTableViewModel::refresh()
{
    beginResetModel();
    endResetModel();
}

void SFCRightTableViewModel::updateCell(int row, int column)
{
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i, {});
}

SFCRightCell *SFCRightTableViewModel::cellAt(int row, int column) const
{
    // Negative columns pass this test and are turned into null by the row's own cellAt().
    if (!m_rows || row < 0 || row >= m_rows->size() || column > 31)
        return nullptr;
    return m_rows->at(row)->cellAt(column);
}

// Owns the element from the call on: it goes into the cell, or is given back at once when the
// position lies outside the grid.
void SFCRightTableViewModel::setElement(instructionBaseClass *element, int linkFlags, int row,
                                        int column)
{
    SFCRightCell *cell = cellAt(row, column);
    if (!cell) {
        instructionBaseClass *e = element;
        giveBack(e);
        return;
    }
    cell->setElementAndUpLink(element, linkFlags);
    if (!(linkFlags & 1))
        return;
    // The upper link needs its other half in the row above.
    if (SFCRightCell *above = cellAt(row - 1, column))
        above->addLinks(SFCRightCell::LinkDown);
    SFCRightCell *below = cellAt(row + 1, column);
    // A linked cell below joins the line as well: with the element in row 2 and a link in row 3,
    // row 2 ends with both bits and row 3 gains LinkUp.
    if (below && below->links()) {
        below->addLinks(SFCRightCell::LinkUp);
        cell->addLinks(SFCRightCell::LinkUp | SFCRightCell::LinkDown);
    }
    // The top row has nothing above it to connect to.
    if (row == 0)
        cell->removeLink(SFCRightCell::LinkUp);
}

bool SFCRightTableViewModel::isCellEmpty(int row, int column) const
{
    const SFCRightCell *cell = cellAt(row, column);
    return !cell || cell->isEmpty();
}

// Removes the element and the line leading down, in both cells that store it. A line leading up
// stays.
void SFCRightTableViewModel::clearCellAndLowerLink(int row, int column)
{
    SFCRightCell *cell = cellAt(row, column);
    if (!cell)
        return;
    if (cell->links() & SFCRightCell::LinkDown) {
        if (SFCRightCell *below = cellAt(row + 1, column))
            below->removeLink(SFCRightCell::LinkUp);
        cell->removeLink(SFCRightCell::LinkDown);
    }
    cell->clearElement();
}

void SFCRightTableViewModel::clearCellAndUpperLink(int row, int column)
{
    SFCRightCell *cell = cellAt(row, column);
    if (!cell)
        return;
    if (cell->links() & SFCRightCell::LinkUp) {
        cell->removeLink(SFCRightCell::LinkUp);
        if (SFCRightCell *above = cellAt(row - 1, column))
            above->removeLink(SFCRightCell::LinkDown);
    }
    cell->clearElement();
}

// Takes both neighbours' halves away first, since reset() wipes the links that tell which
// neighbours are connected.
void SFCRightTableViewModel::resetCellAndLinks(int row, int column)
{
    SFCRightCell *cell = cellAt(row, column);
    if (!cell)
        return;
    if (cell->links() & SFCRightCell::LinkUp)
        if (SFCRightCell *above = cellAt(row - 1, column))
            above->removeLink(SFCRightCell::LinkDown);
    if (cell->links() & SFCRightCell::LinkDown)
        if (SFCRightCell *below = cellAt(row + 1, column))
            below->removeLink(SFCRightCell::LinkUp);
    cell->reset();
}
