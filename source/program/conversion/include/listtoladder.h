#pragma once

#include "codearea.h"
#include "ladderdata.h"
#include "waitprogress.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class instructionBaseClass;

// A piece of network built by the list-to-ladder converters, and the network entry the
// conversion drivers collect. The block owns its rows.
template <class RowT>
struct basicLadderBlock
{
    int rowCount = 0;
    int width = 0; // columns used, counted from the first element column
    int networkNumber = 0;
    QString note;
    int stackKind = 0; // 1 after MPS, 2 after MRD, 3 after MPP
    QList<RowT *> rows;
};

using ladderBlock = basicLadderBlock<ladderRow>;
using codeAreaBlock = basicLadderBlock<codeAreaCells>;

void DeleteBlock(ladderBlock *block);
void DeleteBlock(codeAreaBlock *block);

// The two grids the converter builds rows for.
struct ladderGridKind
{
    using Row = ladderRow;
    using Cell = ladderCell;
    static const int firstColumn = 1; // column 0 is the power rail
    static const bool codeArea = false;
    static Row *newRow() { return new ladderRow(ladderRow::Grid); }
    static void deleteRow(Row *row) { delete row; }
    static Cell *cell(Row *row, int column) { return row ? row->cellAt(column) : nullptr; }
    // A finished row keeps only what differs from a fresh one.
    static void settle(Row *row) { row->share(); }
};

struct codeAreaGridKind
{
    using Row = codeAreaCells;
    using Cell = codeAreaCell;
    static const int firstColumn = 0;
    static const bool codeArea = true;
    static Row *newRow()
    {
        Row *row = new Row;
        codeAreaRow::create(*row);
        return row;
    }
    static void deleteRow(Row *row)
    {
        if (row)
            codeAreaRow::clear(*row);
        delete row;
    }
    static void settle(Row *) {}
    static Cell *cell(Row *row, int column)
    {
        return row ? codeAreaRow::cellAt(*row, column) : nullptr;
    }
};

// Instruction list to ladder rows: a stack of blocks that load instructions open, series
// and parallel instructions extend, block and stack instructions merge and outputs
// close. Converts in the constructor; the caller takes the errors and the blocks.
template <class Grid>
class listConverter
{
public:
    using Row = typename Grid::Row;
    using Cell = typename Grid::Cell;
    using Block = basicLadderBlock<Row>;

    virtual ~listConverter() = default;
    listConverter(const listConverter &) = delete;
    listConverter &operator=(const listConverter &) = delete;

    // False on errors, or when the conversion was stopped (no error then).
    bool takeErrors(QStringList &out) const;
    void freeBlocks();
    // With mayStop, the running work was cancelled before the lines were all converted.
    bool stopped() const { return m_stopped; }
    // Lets go of the lines converted, keeping a running work responsive.
    void releaseLines() { tv::releaseResponsively(m_lines); }

protected:
    listConverter(const QStringList &lines, int startStep, bool sfcMode, bool mayStop = false);
    // The lines from first up to before end.
    void convertLines(int first = 0, int end = -1);
    bool convertInstruction(const QString &m, const QString &o);

    Block *newBlock(const QString &m, const QString &o);
    int createInstruction(Row *row, int column, const QString &m, const QString &o);
    void addBlockAnd(const QString &m, const QString &o);
    void addBlockRow(const QString &m, const QString &o);
    void MergeTowBlockRow();
    void MergeTowBlockColumn();
    void MergeTowBlockMPP();
    void MergeTowBlockMRD();
    void MergeTowCell(Cell *dest, Cell *source);
    void closePendingBranches();
    void settleFinishedBlocks();

    // helpers
    Block *pop();
    void logicalError(const char *debugText);
    static int lastColumn(const Block *b) { return Grid::firstColumn + b->width - 1; }
    static void extendTo(Block *b, int column);
    static bool isLine(const instructionBaseClass *e);
    static bool isOutput(const instructionBaseClass *e);
    static bool isBox(const instructionBaseClass *e);
    int rightmostElement(Block *b, Row *row) const;
    bool findAnchor(Block *b, bool linkCells, int &r, int &c, bool &bottomDecided) const;
    void putLine(Row *row, int column);
    static void addLink(Row *row, int column, int bits);
    void joinEdges(Block *upper, Block *lower, int column);
    Row *appendRow(Block *b);
    void stackUnder(Block *upper, Block *lower);
    void copyBlock(Block *from, Block *to, int firstRow, int column);

    QStringList m_lines;
    QStringList m_errors;
    std::vector<Block *> m_blocks;
    size_t m_settled = 0; // blocks below this index have settled rows
    int m_mpsCount = 0;
    int m_popCount = 0;
    int m_pendingBranches = 0;
    QString m_lastInstruction;
    bool m_sfcMode = false;
    bool m_ldAfterStack = false;
    bool m_mayStop = false;
    bool m_stopped = false;
    int m_stepNumber = 0;
};

class listToLadder : public listConverter<ladderGridKind>
{
public:
    // With mayStop the running work's Cancel stops the conversion between two lines.
    listToLadder(const QStringList &lines, int startStep, bool sfcMode, bool mayStop = false);
    // The lines from first up to before end, of a list the caller holds.
    listToLadder(const QStringList &lines, int first, int end, int startStep, bool mayStop);
    // Clears the links at the rail column; the caller then owns the blocks.
    std::vector<ladderBlock *> *result();
    int nextStep() const { return m_stepNumber; }

private:
    void clearFirstColumnVerLine();
};

class listToCodeArea : public listConverter<codeAreaGridKind>
{
public:
    listToCodeArea(const QStringList &lines, bool sfcMode);
    std::vector<codeAreaBlock *> *result();
    // Frees the block records once their rows have moved into a grid.
    void deleteBlockContainers();

private:
    void fitTallBoxes();
};

extern template class listConverter<ladderGridKind>;
extern template class listConverter<codeAreaGridKind>;
