/*
 * Implements the cells and rows of a code-area grid: element ownership, links and cover, column
 * shifts and the stream records. Each cell gives its element back when it is reset, cleared,
 * covered or destroyed, so deleting a cell is enough to free what it holds. A row writes its cell
 * count and then the cell records; reading follows the same order and hands the format version
 * down to every cell.
 */
#include "codearea.h"

#include "cellelement.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "project.h"
#include "streamlimits.h"

#include <QDataStream>
#include <algorithm>

namespace {

// Format version after which element records carry their operand flags.
const char *const kFlagsSinceVersion = "1.0.4614";

QString projectFileVersion()
{
    const project *p = project::instance();
    return p ? p->fileVersion() : QString();
}

} // namespace

codeAreaCell::codeAreaCell(int height, int width)
    : m_rect(0, 0, -1, -1)
    , m_width(width)
    , m_height(height)
{}

codeAreaCell::~codeAreaCell()
{
    releaseCellElement(m_element);
}

void codeAreaCell::reset()
{
    m_height = 1;
    m_width = 1;
    releaseCellElement(m_element);
    m_covered = false;
    m_links = 0;
}

// Covering drops the element and resets the width but keeps height and links; uncovering brings
// nothing back.
void codeAreaCell::setCovered(bool covered)
{
    if (covered) {
        releaseCellElement(m_element);
        m_width = 1;
    }
    m_covered = covered;
}

void codeAreaCell::clearElement()
{
    releaseCellElement(m_element);
    m_width = 1;
}

void codeAreaCell::setElement(instructionBaseClass *element)
{
    // Setting the element already held must not release it; the call then only refreshes the
    // height.
    if (element != m_element)
        releaseCellElement(m_element);
    m_element = element;
    m_height = element ? element->boxLineCount() : 1;
}

// Overwrites the pointer without releasing the old element, so the caller must already have taken
// charge of that one.
void codeAreaCell::adoptElement(instructionBaseClass *element)
{
    m_element = element;
    m_height = element ? element->boxLineCount() : 1;
}

// Takes the link bit itself, 1 or 2: links 3 with which 1 leaves 2. Other values change nothing.
void codeAreaCell::removeLink(int which)
{
    if (which == 1)
        m_links &= 2;
    else if (which == 2)
        m_links &= 1;
}

void codeAreaCell::writeTo(QDataStream &out) const
{
    out << qint32(m_links) << m_covered;
    // An empty cell's record ends here after 4 + 1 + 1 = 6 bytes, the minimum the row reader
    // relies on.
    if (!m_element) {
        out << false;
        return;
    }
    QList<bool> flags;
    m_element->getOperandFlags(flags);
    out << true << qint32(m_element->typeCode()) << m_element->operands() << qint32(flags.size());
    for (bool f : qAsConst(flags))
        out << f;
    out << m_element->comment();
}

bool codeAreaCell::readFrom(QDataStream &in)
{
    return readFrom(in, projectFileVersion());
}

bool codeAreaCell::readFrom(QDataStream &in, const QString &fileVersion)
{
    qint32 links = 0;
    bool covered = false, hasElement = false;
    in >> links >> covered >> hasElement;
    if (in.status() != QDataStream::Ok)
        return false;
    m_links = links;
    // Cover comes before the element, because covering a cell releases what it holds.
    setCovered(covered);
    if (!hasElement)
        return true;
    qint32 type = 0;
    in >> type;
    QStringList operands;
    if (!streamlimits::readStringList(in, operands))
        return false;
    // Writers always store the flags and the comment; a project without a version (a
    // new one) reads them as current records.
    QList<bool> flags;
    if (fileVersion.isEmpty() ||
        QString::compare(fileVersion, QLatin1String(kFlagsSinceVersion)) > 0) {
        if (!streamlimits::readBoolList(in, flags))
            return false;
    }
    QString comment;
    in >> comment;
    if (in.status() != QDataStream::Ok)
        return false;
    insModule *ins = insModule::instance();
    instructionDefinition *def = ins ? ins->definitionByType(type) : nullptr;
    // The whole record has been consumed by now, so skipping the element leaves the stream at the
    // next cell and is no failure.
    if (!def || type == 112)
        return true;
    instructionBaseClass *e;
    if (flags.isEmpty()) {
        e = ins->createElement(def, operands);
    } else {
        e = ins->createElementUnchecked(def, operands);
        if (e)
            e->assignOperandFlags(flags);
    }
    if (e) {
        e->setComment(comment);
        // The record holds no height; it comes from the element here.
        setElement(e);
    }
    return true;
}

// ---- rows ----

void codeAreaRow::create(codeAreaCells &row)
{
    while (row.size() < kColumns)
        row << new codeAreaCell(1, 1);
}

void codeAreaRow::clear(codeAreaCells &row)
{
    qDeleteAll(row);
    row.clear();
}

void codeAreaRow::resetCells(codeAreaCells &row)
{
    for (codeAreaCell *cell : qAsConst(row))
        cell->reset();
}

codeAreaCell *codeAreaRow::cellAt(const codeAreaCells &row, int column)
{
    return column >= 0 && column < kColumns && column < row.size() ? row.at(column) : nullptr;
}

void codeAreaRow::insertCells(codeAreaCells &row, int c, int count)
{
    if (c < 0 || c >= row.size())
        return;
    const codeAreaCell *left = c > 0 ? row.at(c - 1) : nullptr;
    // Decided before the loop, while column c still holds the original cell.
    const bool bridge = left && (left->element() || left->links() != 0) && row.at(c)->element();
    insModule *ins = insModule::instance();
    for (int k = 0; k < count; ++k) {
        auto *cell = new codeAreaCell(1, 1);
        if (bridge && ins)
            cell->setElement(ins->createPlaceholderElement(ins->definitionByType(0)));
        row.insert(c, cell);
        // Dropping the last cell keeps the row length: in 32 cells, inserting 2 at column 5 moves
        // 5 to 7 and deletes old 30 and 31 with their elements.
        delete row.takeLast();
    }
}

void codeAreaRow::removeCells(codeAreaCells &row, int c, int count)
{
    for (int k = 0; k < count && c >= 0 && c < row.size(); ++k) {
        row.append(new codeAreaCell(1, 1));
        delete row.takeAt(c);
    }
}

void codeAreaRow::write(const codeAreaCells &row, QDataStream &out)
{
    out << qint32(row.size());
    for (const codeAreaCell *cell : row)
        cell->writeTo(out);
}

bool codeAreaRow::read(codeAreaCells &row, QDataStream &in)
{
    return read(row, in, projectFileVersion());
}

bool codeAreaRow::read(codeAreaCells &row, QDataStream &in, const QString &fileVersion)
{
    qint32 count = 0;
    in >> count;
    // A cell record takes at least six bytes.
    if (in.status() != QDataStream::Ok || count < 0 ||
        !streamlimits::countFits(in, quint32(count), 6))
        return false;
    // Records fill existing cells and never grow the row, so it must be created first.
    for (qint32 i = 0; i < count; ++i) {
        if (i < row.size()) {
            if (!row.at(i)->readFrom(in, fileVersion))
                return false;
        } else {
            // Surplus records are read into a temporary cell to keep the stream in step, then
            // discarded.
            codeAreaCell surplus;
            if (!surplus.readFrom(in, fileVersion))
                return false;
        }
    }
    return true;
}
