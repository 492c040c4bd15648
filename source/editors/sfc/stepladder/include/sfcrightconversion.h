#pragma once

#include <QList>
#include <QStringList>

#include "listtoladder.h"

class SFCRightRow;

// Grid to instruction-list lines: cuts the grid into networks (rows joined by the lower
// halves of vertical lines) and converts each with the ladder-to-list converter. Lives
// for one conversion on the caller's stack.
class SFCRightListBuilder
{
public:
    SFCRightListBuilder() = default;

    // kind: the chart cell's kind (1 step, 3 transition, 17 ladder-only block).
    void networksToList(const QList<SFCRightRow *> &rows, int kind);
    bool networkToList(int startRow, const QList<SFCRightRow *> &network);
    // The lines, or the error texts when a network failed.
    bool takeResult(QStringList &out) const;

private:
    QStringList m_lines;
    QStringList m_errors;
    int m_kind = 0;
};

// Instruction-list lines to ladder networks, into the caller's list; the holder owns
// the networks until freeNetworks.
class SFCRightGridBuilder
{
public:
    explicit SFCRightGridBuilder(QList<ladderBlock *> *networks)
        : m_networks(networks)
    {}

    bool listToNetworks(const QStringList &lines, QStringList &errors);
    void freeNetworks();

private:
    QList<ladderBlock *> *m_networks;
};
