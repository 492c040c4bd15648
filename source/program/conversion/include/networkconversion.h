#pragma once

#include "laddertolist.h"
#include "listtoladder.h"

#include "sharedtexts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class instructionBaseClass;
class instructionDefinition;

// One operand use, for the cross-reference window.
struct CrossRefEntry
{
    QString operand;
    QString instruction;
    QString extra;
    int typeCode = 0;
    int row = 0;
    int column = -1;
    int operandKind = 0;
    int deviceCount = 1;
    // Row and column count from 0 where the editor's status bar counts from 1: shown
    // one higher, kept as they are for the jump back to the cell.
    bool shownFromOne = false;
};

// Where the program editors hand the uses they met while converting a block: the
// block's name, its uses, whether the block has networks (function blocks) and the
// network. The workspace installs the sink while it lives; without one the uses go
// nowhere.
using CrossRefSink = std::function<void(const QString &block, const QList<CrossRefEntry> &uses,
                                        bool networkBased, int network)>;
void setCrossRefSink(CrossRefSink sink);
// Whether a use fed now is kept (with no sink, or when wanted says no, it would go
// nowhere): a caller may then spare collecting one entry per operand of a program.
void setCrossRefWanted(std::function<bool()> wanted);
bool crossReferenceWanted();
void feedCrossReference(const QString &block, const QList<CrossRefEntry> &uses,
                        bool networkBased = false, int network = -1);

// How many consecutive devices operand index of an instruction of that type addresses.
int crossRefDeviceCount(int typeCode, int index, bool last);

// Between the ladder grid and the converters: cuts the grid into groups of lines joined
// by vertical links, and the instruction-list text into networks. Lives for one
// conversion on the caller's stack.
class ladderNetwork
{
public:
    explicit ladderNetwork(QList<ladderBlock *> *blocks = nullptr);
    void initLists();

    // Ladder to list; stops at the first group that fails.
    bool networksToList(const QList<ladderRow *> &rows, bool mode);
    bool takeLines(QStringList &out);
    // List to ladder, into the caller's block list. step, when given, is where the
    // lines' step addresses start, and is left where they end (for lines converted a
    // network at a time).
    bool listToNetworks(const QStringList &lines, QStringList &errors, int *step = nullptr);
    // The same for the lines from first up to before end, where the caller holds more.
    bool listToNetworks(const QStringList &lines, int first, int end, QStringList &errors,
                        int *step = nullptr);
    // Off: listToNetworks and takeLines keep no line uses, and networksToList no cell
    // uses (a caller that drops them spares one entry per operand of a program, which for
    // a large program is more than its text; collectCells still collects).
    void setCollectLineUses(bool on) { m_collectLineUses = on; }
    void collectCells(const QList<ladderRow *> &rows);
    void clearNetworks();

    const QList<CrossRefEntry> &lineUses() const { return m_lineUses; }
    const QList<CrossRefEntry> &cellUses() const { return m_cellUses; }
    QList<CrossRefEntry> takeCellUses() { return std::exchange(m_cellUses, {}); }
    const QStringList &errorLines() const { return m_errorLines; }

private:
    bool convertBlock(int first, const QList<ladderRow *> &block);
    void addElementUses(int row, int column, const instructionBaseClass *element);
    void addLineUses(int i, const QString &line);
    // The lines from first up to before end become the network's blocks.
    bool convertPending(const QStringList &lines, int first, int end, int number,
                        const QString &note, int &step, QStringList &errors);
    void appendEmptyBlock(int number, const QString &note);

    // Makes the lines from first on share one copy of each text met before.
    void shareLines(int first);

    bool m_mode = false;
    bool m_collectLineUses = true;
    QStringList m_resultLines;
    // The texts of this conversion's lines: a program repeats the same few thousand
    // (ORB, AND M100, ...), and a large one has millions of lines.
    SharedTexts m_lineTexts;
    QStringList m_errorLines;
    QList<ladderBlock *> *m_blocks;
    QList<CrossRefEntry> m_lineUses;
    QList<CrossRefEntry> m_cellUses;
};

// The same for the code-area rows of the function-block and SFC step editors.
class codeAreaGrid
{
public:
    explicit codeAreaGrid(QList<codeAreaCells *> *rows = nullptr);
    void initLists();

    bool networkToList(const QList<codeAreaCells *> &rows);
    bool takeLines(QStringList &out);
    // Replaces the code area's rows with the converted list.
    bool listToNetwork(const QStringList &lines, QStringList &errors);

private:
    bool convertBlock(int first, const QList<codeAreaCells *> &block);

    QStringList m_resultLines;
    QStringList m_errorLines;
    QList<codeAreaCells *> *m_rows;
};
