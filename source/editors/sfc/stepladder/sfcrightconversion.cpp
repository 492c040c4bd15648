/*
 * Translates between grid rows and instruction list lines. In one direction rows are grouped into
 * networks, each network becomes a matrix of entries for ladderToList, and the lines or errors
 * wait for takeResult(). The first network that fails ends the run. In the other direction
 * listToLadder turns lines into blocks, which are handed to the list behind m_networks.
 */
#include "sfcrightconversion.h"

#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "laddertolist.h"
#include "sfcrightcell.h"

#include <memory>

void SFCRightListBuilder::networksToList(const QList<SFCRightRow *> &rows, int kind)
{
    m_kind = kind;
    m_lines.clear();
    m_errors.clear();
    QList<SFCRightRow *> network;
    int start = 0;
    for (int r = 0; r < rows.size(); ++r) {
        if (network.isEmpty())
            start = r;
        SFCRightRow *row = rows.at(r);
        network << row;
        bool goesOn = false;
        // Column 0 is left out, and the step is the cell's width, so covered cells are skipped: an
        // element of width 2 in column 1 leads on to column 3. One LinkDown is enough to keep the
        // network open.
        for (int c = 1; c < SFCRightRow::kColumns;) {
            const SFCRightCell *cell = row->cellAt(c);
            if (cell->links() & SFCRightCell::LinkDown) {
                goesOn = true;
                break;
            }
            c += qMax(1, cell->width());
        }
        if (goesOn)
            continue;
        const bool ok = networkToList(start, network);
        network.clear();
        if (!ok)
            return;
    }
    // A network whose last row still leads down (into no row) is converted too, as the
    // main ladder does, rather than dropped from the cell's lines without a word.
    networkToList(start, network);
}

bool SFCRightListBuilder::networkToList(int startRow, const QList<SFCRightRow *> &network)
{
    if (network.isEmpty())
        return true;
    insModule *ins = insModule::instance();
    cellMatrix matrix;
    QList<instructionBaseClass *> fillers;
    bool any = false;
    for (const SFCRightRow *row : network) {
        QList<cellEntry *> entries;
        for (int c = 1; c < SFCRightRow::kColumns;) {
            const SFCRightCell *cell = row->cellAt(c);
            const int w = qMax(1, cell->width());
            c += w;
            // The null entry keeps the place of an empty cell, so later entries stay in order.
            if (!cell->hasElement() && !cell->links()) {
                entries << nullptr;
                continue;
            }
            any = true;
            auto *e = new cellEntry;
            e->element = cell->element();
            e->linkDown = cell->links() & SFCRightCell::LinkDown;
            e->linkUp = cell->links() & SFCRightCell::LinkUp;
            entries << e;
            const instructionDefinition *d = e->element ? e->element->definition() : nullptr;
            if (d && d->allowsFollowing() && w > 1 && ins) {
                // A wide contact reads as the contact followed by lines.
                for (int k = 1; k < w; ++k) {
                    instructionBaseClass *line = ins->createElementByType(0, QStringList());
                    fillers << line;
                    auto *le = new cellEntry;
                    le->element = line;
                    entries << le;
                }
            }
        }
        matrix << entries;
    }
    // Gives back just the line elements created here; the other elements belong to the grid's
    // cells. Every way out after the matrix is filled must call it.
    auto freeItems = [&] {
        for (instructionBaseClass *l : qAsConst(fillers))
            ins->deleteElement(l);
        fillers.clear();
        for (const QList<cellEntry *> &entries : qAsConst(matrix))
            qDeleteAll(entries);
        matrix.clear();
    };
    // A network with neither elements nor links adds no lines and counts as success.
    if (!any) {
        freeItems();
        return true;
    }
    // Only the step's first network, when it starts the grid, follows the step's STL line.
    const bool followsStl = startRow == 0 && m_kind != 3 && m_kind != 17;
    const auto converter = std::make_unique<ladderToList>(startRow, matrix, followsStl);
    QStringList messages;
    const bool ok = converter->takeMessages(messages);
    if (ok)
        converter->emitLines(m_lines, true);
    else
        m_errors << messages;
    freeItems();
    return ok;
}

// Hands out either errors or lines: after a failure, the lines of networks that did convert are
// withheld.
bool SFCRightListBuilder::takeResult(QStringList &out) const
{
    if (!m_errors.isEmpty()) {
        out << m_errors;
        return false;
    }
    out << m_lines;
    return true;
}

bool SFCRightGridBuilder::listToNetworks(const QStringList &lines, QStringList &errors)
{
    // Drops the pointers without freeing the blocks, so blocks still owned by the list must go
    // through freeNetworks() before.
    m_networks->clear();
    listToLadder converter(lines, 0, true);
    const bool ok = converter.takeErrors(errors);
    if (!ok) {
        converter.freeBlocks();
        freeNetworks();
        return false;
    }
    std::vector<ladderBlock *> *result = converter.result();
    if (result) {
        for (ladderBlock *b : *result)
            m_networks->append(b);
        // The blocks now belong to m_networks; emptying the converter's vector leaves them with
        // one holder.
        result->clear();
    }
    return true;
}

void SFCRightGridBuilder::freeNetworks()
{
    for (ladderBlock *&b : *m_networks) {
        DeleteBlock(b);
        b = nullptr;
    }
    m_networks->clear();
}
