#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

class instructionBaseClass;

// One grid position handed to the ladder-to-list converter; made and freed by the driver.
struct cellEntry
{
    instructionBaseClass *element = nullptr; // none for a cell with link bits only
    bool linkDown = false;                   // vertical line from the left edge down
    bool linkUp = false;                     // vertical line from the left edge up
};

using cellMatrix = QList<QList<cellEntry *>>;

// A node of the logic tree; its kind is set by the converter that makes it.
struct logicNode
{
    int kind = 0;
    instructionBaseClass *element = nullptr;
    logicNode *left = nullptr;
    logicNode *right = nullptr;
    int row = 0;
    // What the parallel check found below this node, valid while the converter's tree
    // edit count is still summaryEdits.
    int summaryEdits = -1;
    bool otherElement = false;
    instructionBaseClass *lastElement = nullptr;
};

struct gridNode
{
    int number = 0;
    int row = 0;
    int index = 0;
    cellEntry *entry = nullptr;
    int incoming = 0;
    int outgoing = 0;
    bool junction = false;
    instructionBaseClass *element() const { return junction ? nullptr : entry->element; }
};

struct nodePath
{
    gridNode *start = nullptr;
    gridNode *end = nullptr;
    logicNode *tree = nullptr;
};

// Turns one group of ladder lines joined by vertical links into instruction-list lines:
// the circuit becomes a graph of nodes, the graph is reduced by series and parallel
// combination to one logic tree, and the tree is written in postfix order. Problems
// become messages; with any message no line is written.
class ladderToList
{
public:
    // rows and their entries are read only while the constructor runs; the elements
    // must live until the lines are emitted.
    ladderToList(int firstRow, const cellMatrix &rows, bool afterStl);
    virtual ~ladderToList();
    ladderToList(const ladderToList &) = delete;
    ladderToList &operator=(const ladderToList &) = delete;

    bool takeMessages(QStringList &out) const;
    void emitLines(QStringList &out, bool keepSpacing);

protected:
    // variant 2 (code areas): rows are printed one by one and columns from 0.
    ladderToList(int firstRow, const cellMatrix &rows, bool afterStl, bool codeArea);
    // The lines in postfix order with the leaves they came from (null for block lines).
    // Each line is handed to sink(text, leaf) as it is made.
    template <class Sink>
    void emitRaw(Sink sink);

private:
    void run();
    bool checkLinkEnds();
    void build();
    void makeNodes();
    void makePaths();
    void reduce();
    bool mergeSeries();
    bool mergeParallel();
    bool mergeOutputs();
    bool checkParallelPath(const nodePath &path);
    bool joinOutputs(nodePath &upper, nodePath &lower);
    void flatten();
    void tidyFlatList();

    gridNode *nextNodeRight(const gridNode *s) const;
    gridNode *junctionAbove(const gridNode *s) const;
    void followLink(gridNode *j);
    void indexNodes();
    // The first node of row r at column k that passes want, in the order of the node list.
    template <class Want>
    gridNode *findAt(int r, int k, Want want) const;
    gridNode *nodeAt(int r, int k) const;
    gridNode *junctionAt(int r, int k) const;
    gridNode *elementNodeAt(int r, int k) const;
    void addPath(gridNode *s, gridNode *t);

    cellEntry *entry(int r, int k) const;
    int rowLength(int r) const;
    logicNode *newNode(int kind, logicNode *left = nullptr, logicNode *right = nullptr,
                       int row = 0);
    logicNode *leaf(const gridNode *n);
    static int treeRow(const nodePath &p);

    int printedRow(int r) const;
    int printedColumn(int k) const;
    QString posText(int r, int k) const;
    QString linkText(int r, int column) const;
    void sortPathsByRow();
    void addMessage(const QString &text);

    int m_firstRow;
    const cellMatrix &m_rows;
    bool m_afterStl;
    bool m_codeArea;
    // Made row by row and column by column, so each row's nodes lie together in
    // column order: a position is found by a search within its row, and the rows of
    // the junctions of each column are kept in rising order. Nothing points into the
    // list before it is complete.
    std::vector<gridNode> m_nodes;
    std::vector<int> m_rowStart; // first node of each row; one more entry than rows
    std::vector<std::vector<int>> m_junctionRows;
    std::vector<nodePath> m_paths;
    std::deque<logicNode> m_logic; // every tree node, freed together, never moved
    QList<logicNode *> m_flat;
    int m_treeEdits = 0; // trees changed in place by the output merge
    QStringList m_messages;
};

// The same conversion for code-area rows (columns from 0, no network headers); each
// line is formatted for the code-area text and carries its element's comment.
class codeAreaToList : public ladderToList
{
public:
    codeAreaToList(int firstRow, const cellMatrix &rows, bool afterStl)
        : ladderToList(firstRow, rows, afterStl, true)
    {}
    void emitLines(QStringList &out);
};
