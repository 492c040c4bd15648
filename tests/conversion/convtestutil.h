#pragma once

#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "ladderdata.h"
#include "listtoladder.h"
#include "networkconversion.h"

#include <QStringList>
#include <memory>

namespace convtest {

// An element by its instruction-list text ("LD M0", "OUT T0 K10", "AND= D0 K5").
inline instructionBaseClass *element(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    insModule *ins = insModule::instance();
    instructionDefinition *d = ins->definitionByName(parts.value(0));
    if (!d)
        return nullptr;
    return ins->createElement(d, parts.mid(1));
}

// A ladder program built line by line: line n of the current network is grid rows
// top and top + 1; a link at column c of line n runs down to line n + 1.
class Grid
{
public:
    ~Grid() { qDeleteAll(rows); }

    void header(const QString &note = QString())
    {
        ladderRow *row = new ladderRow(ladderRow::Header);
        row->setNote(note);
        row->setNetworkNumber(++m_networks);
        rows << row;
        m_lineBase = rows.size();
    }
    // Appends a line; returns its index in the current network.
    int line()
    {
        rows << new ladderRow(ladderRow::Grid) << new ladderRow(ladderRow::Grid);
        return (rows.size() - m_lineBase) / 2 - 1;
    }
    ladderRow *top(int line) const { return rows.at(m_lineBase + 2 * line); }
    void put(int line, int column, const QString &text)
    {
        top(line)->cellAt(column)->setElement(element(text));
    }
    void hline(int line, int column)
    {
        top(line)->cellAt(column)->setElement(
            insModule::instance()->createElementByType(0, QStringList()));
    }
    void link(int line, int column)
    {
        top(line)->cellAt(column)->addLinks(2);
        top(line + 1)->cellAt(column)->addLinks(1);
    }

    QList<ladderRow *> rows;

private:
    int m_networks = 0;
    int m_lineBase = 0;
};

inline QStringList tabbed(const QStringList &blankLines)
{
    QStringList out;
    for (QString l : blankLines)
        out << l.replace(QLatin1Char(' '), QLatin1Char('\t'));
    return out;
}

inline QStringList untabbed(const QStringList &lines)
{
    QStringList out;
    for (QString l : lines)
        out << l.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return out;
}

// Ladder to list as the program window compiles; the lines or the messages.
inline bool toList(const QList<ladderRow *> &rows, QStringList &out)
{
    ladderNetwork net;
    net.initLists();
    net.networksToList(rows, true);
    return net.takeLines(out);
}

// The rows a ladder view rebuilds from converted blocks: a header per network,
// two grid rows per block row; blocks numbered 0 are skipped.
inline QList<ladderRow *> rowsFromBlocks(QList<ladderBlock *> &blocks)
{
    QList<ladderRow *> out;
    int number = 0;
    for (ladderBlock *b : qAsConst(blocks)) {
        if (b->networkNumber == 0)
            continue;
        if (b->networkNumber != number) {
            number = b->networkNumber;
            ladderRow *h = new ladderRow(ladderRow::Header);
            h->setNote(b->note);
            h->setNetworkNumber(number);
            out << h;
        }
        if (b->rows.isEmpty())
            out << new ladderRow(ladderRow::Grid) << new ladderRow(ladderRow::Grid);
        for (ladderRow *r : qAsConst(b->rows))
            out << r << new ladderRow(ladderRow::Grid);
        b->rows.clear();
    }
    for (ladderBlock *b : qAsConst(blocks))
        DeleteBlock(b);
    blocks.clear();
    return out;
}

// One text per block row: "col:MNEMONIC operands^links" for every used cell.
template <class Row, class CellAt>
QString rowText(Row *row, CellAt cellAt, int columns)
{
    QStringList parts;
    for (int c = 0; c < columns; ++c) {
        auto *cell = cellAt(row, c);
        if (!cell || (!cell->element() && !cell->links() && !cell->isCovered()))
            continue;
        QString t = QString::number(c) + QLatin1Char(':');
        if (cell->element()) {
            const instructionBaseClass *e = cell->element();
            t += e->typeCode() == 0 ? QStringLiteral("-")
                                    : (e->definition()->mnemonic() + QLatin1Char(' ') +
                                       e->operands().join(QLatin1Char(' ')))
                                          .trimmed();
        }
        if (cell->links())
            t += QLatin1Char('^') + QString::number(cell->links());
        if (cell->isCovered())
            t += QStringLiteral("#");
        parts << t;
    }
    return parts.join(QStringLiteral(" | "));
}

inline QStringList blockText(const ladderBlock *b)
{
    QStringList out;
    for (ladderRow *r : b->rows)
        out << rowText(
            r, [](ladderRow *row, int c) { return row->cellAt(c); }, 32);
    return out;
}

inline QStringList blockText(const codeAreaBlock *b)
{
    QStringList out;
    for (codeAreaCells *r : b->rows)
        out << rowText(
            r, [](codeAreaCells *row, int c) { return codeAreaRow::cellAt(*row, c); }, 32);
    return out;
}

// LD X0 followed by count series contacts M1, M2 ...
inline QStringList andChain(int count)
{
    QStringList l{"LD X0"};
    for (int i = 1; i <= count; ++i)
        l << QStringLiteral("AND M%1").arg(i);
    return l;
}

} // namespace convtest
