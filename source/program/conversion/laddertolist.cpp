// Ladder lines to instruction list: graph, reduction, postfix emission.
#include "laddertolist.h"

#include "commonfunctions.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"

#include <QObject>
#include <QRegularExpression>
#include <algorithm>

namespace {
// The numbers leave this code: emitRaw passes Series and Parallel to getILTextByLink (and a
// literal 0 for Series) and the operator kinds to blockText, so renumbering changes the text
// written. Parallel joins paths that share start and end; OutBranch joins paths from one start
// that finish in different outputs.
enum LogicKind { Series = 0, Parallel = 1, Push = 2, Read = 3, Pop = 4, Leaf = 5, OutBranch = 6 };

bool isStackKind(int kind)
{
    return kind == Push || kind == Read || kind == Pop;
}

// An element that is null or has no definition counts as not being an output.
bool isOutputElement(const instructionBaseClass *e)
{
    return e && e->definition() && e->definition()->isOutputInstruction();
}
} // namespace

namespace {
// joinOutputs hangs stack marks as the left child of a leaf, so for such a branch this returns the
// Push, Read or Pop node and not the element behind it. Null in gives null out.
logicNode *leftmost(logicNode *n)
{
    while (n && n->left)
        n = n->left;
    return n;
}

// Children come before their node, left before right: Series over A and B gives A, B, Series. A
// stack mark hung left of a leaf therefore comes out directly before that leaf.
void postfix(logicNode *n, QList<logicNode *> &out)
{
    if (!n)
        return;
    postfix(n->left, out);
    postfix(n->right, out);
    out << n;
}
} // namespace

ladderToList::ladderToList(int firstRow, const cellMatrix &rows, bool afterStl)
    : ladderToList(firstRow, rows, afterStl, false)
{}

// The whole conversion runs here, so messages and the flat list are ready once the object exists.
// afterStl lifts the rail check for the first row; codeArea changes how positions are counted in
// messages.
ladderToList::ladderToList(int firstRow, const cellMatrix &rows, bool afterStl, bool codeArea)
    : m_firstRow(firstRow)
    , m_rows(rows)
    , m_afterStl(afterStl)
    , m_codeArea(codeArea)
{
    run();
}

ladderToList::~ladderToList() = default;

// When a link end hangs free no graph is built, so no path exists and emitRaw writes nothing.
void ladderToList::run()
{
    if (checkLinkEnds())
        build();
}

// Appends to what out already holds and answers true when the conversion had nothing to report.
// The messages stay in the object.
bool ladderToList::takeMessages(QStringList &out) const
{
    out << m_messages;
    return m_messages.isEmpty();
}

// Null stands both for a position outside the grid and for an empty cell, so the walks below may
// step over an edge and treat it as a gap.
cellEntry *ladderToList::entry(int r, int k) const
{
    if (r < 0 || r >= m_rows.size() || k < 0 || k >= m_rows.at(r).size())
        return nullptr;
    return m_rows.at(r).at(k);
}

int ladderToList::rowLength(int r) const
{
    return r >= 0 && r < m_rows.size() ? m_rows.at(r).size() : 0;
}

// With m_firstRow 10, r = 3 prints as 16 for a ladder and as 13 for a code area.
int ladderToList::printedRow(int r) const
{
    // a ladder line takes two grid rows; code-area rows are counted one by one
    return m_codeArea ? m_firstRow + r : m_firstRow + 2 * r;
}

int ladderToList::printedColumn(int k) const
{
    return m_codeArea ? k : k + 1;
}

QString ladderToList::posText(int r, int k) const
{
    return QObject::tr("Row [%1] column [%2] error:").arg(printedRow(r)).arg(printedColumn(k));
}

// The column is printed as given, while posText takes a cell index and converts it.
QString ladderToList::linkText(int r, int column) const
{
    return QObject::tr("Row [%1] cloumn [%2] error").arg(printedRow(r)).arg(column);
}

void ladderToList::addMessage(const QString &text)
{
    // A stuck reduction may meet the same fault on every round; say it once.
    if (!m_messages.contains(text))
        m_messages << text;
}

// Trees and m_flat keep raw pointers to these nodes, so m_logic must be a container whose elements
// stay in place while it grows. Merging drops paths but never frees nodes.
logicNode *ladderToList::newNode(int kind, logicNode *left, logicNode *right, int row)
{
    logicNode *n = &m_logic.emplace_back();
    n->kind = kind;
    n->left = left;
    n->right = right;
    n->row = row;
    return n;
}

// Each call makes a new leaf, so an instruction between two others gets one leaf per path.
// tidyFlatList recognises the pair by their equal element pointer.
logicNode *ladderToList::leaf(const gridNode *n)
{
    logicNode *l = newNode(Leaf, nullptr, nullptr, n->row);
    l->element = n->element();
    return l;
}

int ladderToList::treeRow(const nodePath &p)
{
    // A bare wire has no row of its own; it sorts with its start.
    return p.tree ? p.tree->row : p.start->row;
}

// ---- step 1 ----

bool ladderToList::checkLinkEnds()
{
    // Column 0 is left out because the rail is there. The first fault ends the check, since a
    // graph built over a loose link would only add follow-up messages.
    for (int r = 0; r < m_rows.size(); ++r) {
        for (int k = 1; k < rowLength(r); ++k) {
            const cellEntry *e = entry(r, k);
            // Equal flags mean no link or one that passes through. Unequal flags mark the top or
            // bottom end of a link, which needs an element in its own cell or in the one to its
            // left.
            if (!e || e->linkDown == e->linkUp || e->element)
                continue;
            const cellEntry *left = entry(r, k - 1);
            if (!left || !left->element) {
                addMessage(posText(r, k));
                return false;
            }
        }
    }
    return true;
}

// ---- steps 2 to 6 ----

void ladderToList::build()
{
    // The order is fixed: paths hold addresses of elements in m_nodes, so nodes must be complete
    // before makePaths, and reduce relies on the incoming and outgoing counts that makePaths
    // leaves.
    makeNodes();
    makePaths();
    reduce();
    // Several paths left means the reduction got stuck and has reported it; the flat list then
    // stays empty.
    if (m_paths.size() == 1) {
        flatten();
        tidyFlatList();
    }
}

void ladderToList::makeNodes()
{
    int counted = 0;
    // Each row that starts at column 0 is followed over plain wire (type code 0) up to its first
    // real instruction, which must be one that may stand at the rail.
    for (int r = 0; r < m_rows.size(); ++r) {
        if (rowLength(r) == 0 || !entry(r, 0))
            continue;
        ++counted;
        for (int k = 0; k < rowLength(r); ++k) {
            const cellEntry *e = entry(r, k);
            if (!e || !e->element)
                break;
            const instructionDefinition *d = e->element->definition();
            if (!d->connectsToRail()) {
                // After an STL the first row may begin with an instruction that otherwise needs
                // something before it.
                if (r == 0 && m_afterStl)
                    break;
                addMessage(posText(r, k) + QLatin1Char(' ') +
                           QObject::tr("instruction %1 cannot be linked With Generatrix")
                               .arg(d->mnemonic()));
                continue;
            }
            if (d->typeCode() != 0)
                break;
        }
    }
    // Most cells make at most one node.
    size_t cells = 1;
    for (const auto &row : m_rows)
        cells += size_t(row.size());
    m_nodes.reserve(cells);
    int number = 1;
    const auto addNode = [this, &number](int r, int k, cellEntry *e, bool junction) {
        gridNode n;
        n.number = number++;
        n.row = r;
        n.index = k;
        n.entry = e;
        n.junction = junction;
        m_nodes.push_back(n);
    };
    if (counted > 0) {
        // The rail is a junction without a cell. It takes number 1, so its paths come first when
        // mergeSeries sorts by start number.
        addNode(0, 0, nullptr, true); // the rail
    } else {
        // No row reaches column 0; the message points at the first used cell from column 1 on.
        int fr = 0, fk = 0;
        bool found = false;
        for (int r = 0; r < m_rows.size() && !found; ++r)
            for (int k = 1; k < rowLength(r) && !found; ++k)
                if (entry(r, k)) {
                    fr = r;
                    fk = k;
                    found = true;
                }
        addMessage(posText(fr, fk) + QLatin1Char(' ') + QObject::tr("Link Without Generatrix"));
    }
    for (int r = 0; r < m_rows.size(); ++r) {
        for (int k = 0; k < rowLength(r); ++k) {
            cellEntry *e = entry(r, k);
            if (!e)
                continue;
            // The top end of a vertical link becomes a junction. Its lower ends get none: they are
            // reached from above by followLink, or find their way up through junctionAbove.
            // Position (0, 0) is skipped because the rail stands there.
            if (e->linkDown && !e->linkUp && !(r == 0 && k == 0))
                addNode(r, k, e, true);
            // Added after the junction of the same cell. findAt needs this order: by row, then
            // column, junction before element, so that nodeAt returns the junction when a cell has
            // both.
            if (e->element && e->element->typeCode() != 0)
                addNode(r, k, e, false);
        }
    }
}

void ladderToList::indexNodes()
{
    // m_rowStart[r] becomes the index of the first node of row r, with one extra entry for the
    // end. Walking backwards lets the lowest index of a row win.
    m_rowStart.assign(size_t(m_rows.size()) + 1, int(m_nodes.size()));
    for (int i = int(m_nodes.size()) - 1; i >= 0; --i)
        m_rowStart[size_t(m_nodes[size_t(i)].row)] = i;
    // A row without nodes takes the start of the next row, which makes its range empty. Nodes in
    // rows 0, 0 and 2 of a three-row grid first give 0, 3, 2, 3 and then 0, 2, 2, 3.
    for (size_t r = m_rowStart.size() - 1; r-- > 0;)
        m_rowStart[r] = std::min(m_rowStart[r], m_rowStart[r + 1]);
    for (const gridNode &n : m_nodes) {
        if (!n.junction)
            continue;
        if (size_t(n.index) >= m_junctionRows.size())
            m_junctionRows.resize(size_t(n.index) + 1);
        std::vector<int> &rows = m_junctionRows[size_t(n.index)];
        // Rows come in rising order; one junction a position.
        if (rows.empty() || rows.back() != n.row)
            rows.push_back(n.row);
    }
}

// Binary search by column within the row's range, then a look through the nodes of that one cell.
// Works only after indexNodes, and only while m_nodes keeps its order.
template <class Want>
gridNode *ladderToList::findAt(int r, int k, Want want) const
{
    if (r < 0 || size_t(r) + 1 >= m_rowStart.size())
        return nullptr;
    const auto begin = m_nodes.begin() + m_rowStart[size_t(r)];
    const auto end = m_nodes.begin() + m_rowStart[size_t(r) + 1];
    auto it = std::lower_bound(begin, end, k,
                               [](const gridNode &n, int column) { return n.index < column; });
    for (; it != end && it->index == k; ++it)
        if (want(*it))
            return const_cast<gridNode *>(&*it);
    return nullptr;
}

gridNode *ladderToList::nodeAt(int r, int k) const
{
    return findAt(r, k, [](const gridNode &) { return true; });
}

gridNode *ladderToList::junctionAt(int r, int k) const
{
    return findAt(r, k, [](const gridNode &n) { return n.junction; });
}

gridNode *ladderToList::elementNodeAt(int r, int k) const
{
    return findAt(r, k, [](const gridNode &n) { return !n.junction; });
}

gridNode *ladderToList::nextNodeRight(const gridNode *s) const
{
    // A junction sits at the left edge of its cell, so an element in the same cell is the next
    // thing on the line.
    if (s->junction) {
        if (gridNode *n = elementNodeAt(s->row, s->index))
            return n;
    }
    const cellEntry *here = entry(s->row, s->index);
    if (!here || !here->element)
        return nullptr;
    for (int k = s->index + 1; k < rowLength(s->row); ++k) {
        const cellEntry *e = entry(s->row, k);
        // A link coming from above ends the walk: the line joins the junction higher up, which
        // junctionAbove looks for. Plain wire has no node and is passed over.
        if (!e || e->linkUp)
            return nullptr;
        if (gridNode *n = nodeAt(s->row, k))
            return n;
    }
    return nullptr;
}

gridNode *ladderToList::junctionAbove(const gridNode *s) const
{
    // A line that runs off the right end of its row meets no vertical link; taking the
    // rail's junction there would short an output in the last column to the rail.
    int column = -1;
    // An element's own cell lies behind it, so its search starts one column further on; a junction
    // starts in its own. A real instruction on the way means the line goes on to the right, not
    // up.
    for (int k = s->junction ? s->index : s->index + 1; k < rowLength(s->row); ++k) {
        const cellEntry *e = entry(s->row, k);
        if (!e)
            return nullptr;
        if (e->linkUp) {
            column = k;
            break;
        }
        if (!e->element || e->element->typeCode() != 0)
            return nullptr;
    }
    if (column < 0)
        return nullptr;
    // The nearest junction of that column above the row.
    if (size_t(column) >= m_junctionRows.size())
        return nullptr;
    // lower_bound finds the first junction at or below this row, so the one before it is the
    // nearest above. With junctions in rows 0 and 4, a line in row 2 joins row 0.
    const std::vector<int> &at = m_junctionRows[size_t(column)];
    const auto above = std::lower_bound(at.begin(), at.end(), s->row);
    if (above == at.begin())
        return nullptr;
    return junctionAt(*std::prev(above), column);
}

// Adds the paths that leave a junction downwards: one for each lower row that has an element in
// the link's column, up to the first node found to the right there. These come on top of the path
// along the junction's own row.
void ladderToList::followLink(gridNode *j)
{
    const int l = j->row, m = j->index;
    const cellEntry *own = entry(l, m);
    if (!(own && own->linkDown) && m != 0)
        return;
    for (int u = l + 1; u < m_rows.size(); ++u) {
        const cellEntry *at = entry(u, m);
        if (at && at->element) {
            for (int i = m;; ++i) {
                if (gridNode *t = nodeAt(u, i)) {
                    addPath(j, t);
                    break;
                }
                // Wire that reaches the end of the row, or a gap, without meeting a node leads
                // nowhere and is reported.
                if (i == rowLength(u) - 1) {
                    addMessage(linkText(u, i));
                    break;
                }
                const cellEntry *next = entry(u, i + 1);
                if (!next || !next->element) {
                    addMessage(linkText(u, i + 1));
                    break;
                }
            }
        }
        if (m > 0) {
            // Looks left of the link as well: wire that runs unbroken to column 0 without a node
            // would tie the link to the rail with no instruction between.
            const cellEntry *leftEntry = entry(u, m - 1);
            if (leftEntry && leftEntry->element) {
                for (int jj = m - 1; jj >= 0; --jj) {
                    const cellEntry *e = entry(u, jj);
                    if (!e || !e->element)
                        break;
                    if (nodeAt(u, jj))
                        break;
                    if (jj == 0) {
                        addMessage(linkText(u, 0));
                        break;
                    }
                }
            }
        }
        // The rail feeds rows down to the last one whatever their link flags say; any other link
        // ends at the first cell without linkDown.
        if (!(m == 0 || (at && at->linkDown)))
            break;
    }
}

// Leaves are made for the element ends only. Rail, A, B, J gives the trees A, Series(A, B) and B,
// so A and B each stand in two paths; the path between two junctions is bare wire and has a null
// tree.
void ladderToList::addPath(gridNode *s, gridNode *t)
{
    nodePath p;
    p.start = s;
    p.end = t;
    if (s->junction && t->junction)
        p.tree = nullptr;
    else if (s->junction)
        p.tree = leaf(t);
    else if (t->junction)
        p.tree = leaf(s);
    else
        p.tree = newNode(Series, leaf(s), leaf(t), s->row);
    // The merges read these counts to see whether a node may vanish, so whatever removes a path
    // must lower them too.
    ++s->outgoing;
    ++t->incoming;
    m_paths.push_back(p);
}

void ladderToList::makePaths()
{
    indexNodes();
    // Most nodes start one path.
    m_paths.reserve(m_paths.size() + m_nodes.size());
    // Paths are added while walking; index by position since the list is stable.
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        gridNode *s = &m_nodes[i];
        if (gridNode *t = nextNodeRight(s)) {
            // A node has one way on along its own row: to the right, or else up a link. An output
            // may have neither, as it ends the line; for another instruction that is an error.
            addPath(s, t);
        } else if (gridNode *up = junctionAbove(s)) {
            addPath(s, up);
        } else if (!s->junction && !isOutputElement(s->element())) {
            // Said with what is missing: a bare position leaves the user guessing.
            const instructionBaseClass *e = s->element();
            const QString what = e && e->definition()
                                     ? (QStringList{e->definition()->mnemonic()} + e->operands())
                                           .join(QLatin1Char(' '))
                                     : QString();
            addMessage(posText(s->row, s->index) + QLatin1Char(' ') +
                       QObject::tr("%1 has nothing after it: an output instruction (such as OUT, "
                                   "or TRAN in a transition) is missing")
                           .arg(what));
        }
        if (s->junction)
            followLink(s);
    }
}

// ---- step 4 ----

void ladderToList::reduce()
{
    // Each round must remove at least one path, so the loop ends. Outputs wait until series and
    // parallel merging finds nothing more, so that joinOutputs gets branches already reduced to
    // one tree each.
    while (m_paths.size() > 1) {
        const size_t before = m_paths.size();
        mergeSeries();
        mergeParallel();
        if (m_paths.size() != before)
            continue;
        mergeOutputs();
        if (m_paths.size() != before)
            continue;
        const gridNode *n = m_paths.back().end;
        addMessage(posText(n->row, n->index) + QLatin1Char(' ') +
                   QObject::tr("Ladder diagram switch failure"));
        return;
    }
}

bool ladderToList::mergeSeries()
{
    std::stable_sort(m_paths.begin(), m_paths.end(), [](const nodePath &a, const nodePath &b) {
        return a.start->number < b.start->number;
    });
    bool merged = false;
    const auto join = [this](logicNode *a, logicNode *b) -> logicNode * {
        // Bare wire adds nothing to a series, so the other side's tree is taken as it is.
        if (!a)
            return b;
        if (!b)
            return a;
        return newNode(Series, a, b, a->row);
    };
    for (size_t a = 0; a < m_paths.size(); ++a) {
        // After a merge b stays where it is, because erase has moved the next path there. Paths
        // passed before p grew are not tried again here; reduce calls again as long as something
        // merges.
        for (size_t b = a + 1; b < m_paths.size();) {
            nodePath &p = m_paths[a];
            const nodePath &q = m_paths[b];
            gridNode *mid = nullptr;
            // A node may vanish only with exactly one path in and one out. With a second branch
            // still attached, joining here would leave that branch without its start or end.
            if (p.end == q.start && p.end->incoming == 1 && p.end->outgoing == 1) {
                mid = p.end;
                p.tree = join(p.tree, q.tree);
                p.end = q.end;
            } else if (p.start == q.end && p.start->incoming == 1 && p.start->outgoing == 1) {
                mid = p.start;
                p.tree = join(q.tree, p.tree);
                p.start = q.start;
            }
            if (!mid) {
                ++b;
                continue;
            }
            --mid->incoming;
            --mid->outgoing;
            m_paths.erase(m_paths.begin() + b);
            merged = true;
        }
    }
    return merged;
}

void ladderToList::sortPathsByRow()
{
    // stable, so that equal rows keep the order of the graph and the text never changes
    std::stable_sort(m_paths.begin(), m_paths.end(),
                     [](const nodePath &a, const nodePath &b) { return treeRow(a) < treeRow(b); });
}

bool ladderToList::mergeParallel()
{
    sortPathsByRow();
    bool merged = false;
    for (size_t a = 0; a < m_paths.size(); ++a) {
        for (size_t b = a + 1; b < m_paths.size();) {
            nodePath &p = m_paths[a];
            const nodePath q = m_paths[b];
            if (p.start != q.start || p.end != q.end) {
                ++b;
                continue;
            }
            // Bare wire beside a branch would bridge it, and there is no instruction for that.
            // Both paths stay, and the reduction may then end with its own message.
            if (!p.tree || !q.tree) {
                addMessage(linkText(p.start->row, printedColumn(p.start->index)));
                ++b;
                continue;
            }
            // The upper row goes left, so postfix order writes the network from top to bottom.
            const bool qUpper = q.tree->row < p.tree->row;
            const nodePath &upper = qUpper ? q : p;
            const nodePath &lower = qUpper ? p : q;
            // The answers are not needed here: a failed check has added its message, and merging
            // goes on so that later faults are found too.
            checkParallelPath(upper);
            checkParallelPath(lower);
            p.tree = newNode(Parallel, upper.tree, lower.tree, upper.tree->row);
            // Two paths became one. A junction with two ways in now has one, which lets
            // mergeSeries carry on through it in the next round.
            --p.start->outgoing;
            --p.end->incoming;
            m_paths.erase(m_paths.begin() + b);
            merged = true;
        }
    }
    return merged;
}

namespace {
// The elements of a tree as its postfix order meets them: whether one is other than a
// stack-sensitive kind (18, 29, 30), and the last one. Each node keeps its answer until
// the output merge edits a tree in place (edits counts those edits), so that a path
// merged a thousand times is not walked a thousand times.
struct treeElements
{
    bool other = false;
    instructionBaseClass *last = nullptr;
};

treeElements elementsOf(logicNode *n, int edits)
{
    treeElements result;
    if (!n)
        return result;
    if (n->summaryEdits == edits) {
        result.other = n->otherElement;
        result.last = n->lastElement;
        return result;
    }
    // Iteratively in postfix order, so that a deep tree cannot exhaust the stack.
    std::vector<std::pair<logicNode *, bool>> todo{{n, false}};
    while (!todo.empty()) {
        auto [node, childrenDone] = todo.back();
        todo.pop_back();
        if (!node || node->summaryEdits == edits)
            continue;
        if (!childrenDone) {
            todo.push_back({node, true});
            todo.push_back({node->right, false});
            todo.push_back({node->left, false});
            continue;
        }
        treeElements own;
        // Left comes before right, so the right child's last element wins, as in postfix order. A
        // leaf may have a stack mark as child, which holds no element; the leaf's own element is
        // taken after it.
        for (logicNode *child : {node->left, node->right}) {
            if (!child)
                continue;
            own.other = own.other || child->otherElement;
            if (child->lastElement)
                own.last = child->lastElement;
        }
        if (node->kind == Leaf && node->element) {
            const int t = node->element->typeCode();
            if (t != 18 && t != 29 && t != 30)
                own.other = true;
            own.last = node->element;
        }
        node->otherElement = own.other;
        node->lastElement = own.last;
        node->summaryEdits = edits;
    }
    result.other = n->otherElement;
    result.last = n->lastElement;
    return result;
}
} // namespace

// Fails for a path whose elements are all of the types 18, 29 and 30; one other element is enough
// to pass. A path without elements passes as well.
bool ladderToList::checkParallelPath(const nodePath &path)
{
    const treeElements elements = elementsOf(path.tree, m_treeEdits);
    const instructionBaseClass *last = elements.last;
    if (elements.other || !last)
        return true;
    addMessage(
        QObject::tr("Row [%1] cloumn [%2] error:%3 instruction can not be multipled with others")
            .arg(printedRow(path.start->row))
            .arg(printedColumn(path.start->index))
            .arg(last->definition()->mnemonic()));
    return false;
}

// Joins paths that leave one node and end in different outputs. Such paths share no end, so
// mergeParallel cannot take them.
bool ladderToList::mergeOutputs()
{
    sortPathsByRow();
    bool merged = false;
    for (size_t a = 0; a < m_paths.size(); ++a) {
        for (size_t b = a + 1; b < m_paths.size();) {
            nodePath &p = m_paths[a];
            nodePath q = m_paths[b];
            if (p.start != q.start) {
                ++b;
                continue;
            }
            // A branch still ending at a junction stops the search for this path, so that outputs
            // in lower rows are not joined ahead of it.
            if (p.end->junction || q.end->junction)
                break;
            if (!isOutputElement(p.end->element()) || !isOutputElement(q.end->element())) {
                ++b;
                continue;
            }
            if (p.tree && q.tree && q.tree->row < p.tree->row) {
                // Works on a copy, since the result must replace p while p is still read as the
                // lower branch.
                nodePath upper = q;
                if (joinOutputs(upper, p))
                    p = upper;
                else
                    p = q; // the upper path stays, the lower one goes
            } else {
                joinOutputs(p, q);
            }
            // The path goes even when joining failed and left a message. Counting this as progress
            // keeps reduce running over the remaining branches.
            m_paths.erase(m_paths.begin() + b);
            merged = true;
        }
    }
    return merged;
}

// Puts the lower branch behind the upper one. Where the upper one changes the logic result, a Push
// saves it first and a Pop or Read brings it back. X1 Y0 over X2 Y1 becomes Push, X1, Y0, Pop, X2,
// Y1; a third branch turns that Pop into Read and brings its own Pop.
bool ladderToList::joinOutputs(nodePath &upper, nodePath &lower)
{
    logicNode *up = upper.tree;
    logicNode *low = lower.tree;
    if (!up || !low) {
        addMessage(posText(upper.end->row, upper.end->index) + QLatin1Char(' ') +
                   QObject::tr("Ladder diagram switch failure"));
        return false;
    }
    bool keepUpperEnd = false;
    if (!up->left) {
        // a single leaf: no stack needed
    } else {
        const logicNode *ll = leftmost(up->left);
        const logicNode *lr = leftmost(up->right);
        // Both sides begin directly with an output, so the result at the start is still there for
        // the next branch and needs no saving.
        if (ll && ll->kind == Leaf && isOutputElement(ll->element) && lr && lr->kind == Leaf &&
            isOutputElement(lr->element)) {
            keepUpperEnd = true;
        } else {
            ++m_treeEdits; // stack marks change nodes of both trees in place
            logicNode *lm = leftmost(up);
            logicNode *rightLm = leftmost(up->right);
            const bool stacked = (lm && lm->kind == Push) ||
                                 (rightLm && (rightLm->kind == Pop || rightLm->kind == Read));
            if (stacked) {
                bool turned = false;
                // The stack is already open. The branch that closed it is no longer the last, so
                // its Pop becomes a Read; the mark is looked for down the right-hand side.
                for (logicNode *n = up->right; n; n = n->right) {
                    logicNode *l = leftmost(n);
                    if (l && l->kind == Pop) {
                        l->kind = Read;
                        turned = true;
                        break;
                    }
                }
                if (!turned) {
                    addMessage(posText(upper.end->row, upper.end->index) + QLatin1Char(' ') +
                               QObject::tr("Ladder diagram switch failure"));
                    return false;
                }
            } else if (up->kind == OutBranch && up->right) {
                // The first part is an output that needed no saving, and the branch after it was
                // the last until now. The Push goes in front of that branch; if it already begins
                // with a Push, its second part reads instead.
                logicNode *R = up->right;
                logicNode *rl = leftmost(R);
                if (rl->kind == Push && R->right) {
                    leftmost(R->right)->kind = Read;
                } else {
                    rl->left = newNode(Push, nullptr, nullptr, up->row);
                }
            } else {
                // The first element of the branch gets the mark as its left child, which postfix
                // order writes just before it. leftmost has no left child, so nothing is
                // overwritten.
                leftmost(up)->left = newNode(Push, nullptr, nullptr, up->row);
            }
            // A lower branch that opens a stack of its own uses the value saved here, so its Push
            // becomes a Read and its own Pop closes the stack.
            logicNode *ll2 = leftmost(low);
            if (ll2->kind == Push)
                ll2->kind = Read;
            else
                ll2->left = newNode(Pop, nullptr, nullptr, low->row);
        }
    }
    --upper.start->outgoing;
    // The joined path now counts as one way out of the start, and takes the lower output as its
    // end unless the branches needed no stack.
    upper.tree = newNode(OutBranch, up, low, up->row);
    if (!keepUpperEnd)
        upper.end = lower.end;
    return true;
}

// ---- steps 5 and 6 ----

void ladderToList::flatten()
{
    m_flat.clear();
    logicNode *root = m_paths.front().tree;
    postfix(root, m_flat);
    // A single node is not checked. Otherwise the last leaf before the root must be an output, or
    // the network ends without one.
    const int a = m_flat.size() - 1;
    if (a <= 0 || !root)
        return;
    const logicNode *check = nullptr;
    if (root->kind == Leaf) {
        check = root;
    } else {
        for (int i = a - 1; i >= 1 && !check; --i)
            if (m_flat.at(i)->kind == Leaf)
                check = m_flat.at(i);
    }
    if (!check || !isOutputElement(check->element)) {
        addMessage(
            QObject::tr("Row [%1] error, Without output instruction").arg(printedRow(root->row)));
    }
}

void ladderToList::tidyFlatList()
{
    // Elements in the middle of a line stand in two paths; keep one of each.
    // One pass that keeps what stays, in order: removing in place would move the rest
    // of a large network's list for every element dropped.
    const instructionBaseClass *lastLeaf = nullptr;
    bool flag = false;
    int kept = 0;
    for (int i = 0; i < m_flat.size(); ++i) {
        logicNode *n = m_flat.at(i);
        if (n->kind == Leaf) {
            // A repeated leaf goes together with the next operator, which had joined the two
            // copies. A, A, B, Series, Series becomes A, B, Series.
            if (lastLeaf && n->element == lastLeaf) {
                flag = true;
                continue;
            }
            lastLeaf = n->element;
        } else if (flag) {
            flag = false;
            continue;
        }
        m_flat[kept++] = n;
    }
    m_flat.erase(m_flat.begin() + kept, m_flat.end());
    for (int j = 0; j < m_flat.size(); ++j) {
        if (m_flat.at(j)->kind != Leaf || !isOutputElement(m_flat.at(j)->element))
            continue;
        int t = 0;
        // An output moves behind the Series operators that follow it, except the last: Y, Series,
        // Series becomes Series, Y, Series. What stands before it is then joined first.
        while (j + 1 + t < m_flat.size() && m_flat.at(j + 1 + t)->kind == Series)
            ++t;
        if (t >= 2)
            m_flat.swapItemsAt(j, j + t - 1);
    }
    for (int i = 1; i < m_flat.size(); ++i) {
        if (i < 3 || m_flat.at(i - 1)->kind != Series || m_flat.at(i)->kind != Series)
            continue;
        // Turns a series grouped to the right into one grouped to the left, so that it needs no
        // block instruction: A, B, C, Series, Series becomes A, B, Series, C, Series.
        for (int j = i - 2; j >= 1; --j) {
            if (m_flat.at(j - 1)->kind == Leaf && m_flat.at(j)->kind == Leaf) {
                m_flat.move(i, j);
                break;
            }
            if (m_flat.at(j)->kind != Series)
                break;
        }
    }
    // A stack mark in first place would save a result that nothing has produced yet. The message
    // names the first junction after the rail if there is one.
    if (!m_flat.isEmpty() && isStackKind(m_flat.first()->kind)) {
        int r = 0, k = 0;
        if (m_nodes.size() > 1 && m_nodes[1].junction) {
            r = m_nodes[1].row;
            k = m_nodes[1].index;
        }
        addMessage(posText(r, k) + QLatin1Char(' ') + QObject::tr("Ladder diagram switch failure"));
    }
}

// ---- step 7 ----

template <class Sink>
void ladderToList::emitRaw(Sink sink)
{
    if (m_paths.size() != 1)
        return;
    // Finds the outermost parallel block that begins with the given node, searching from the end;
    // -1 if none does.
    const auto findParallel = [this](int from, const logicNode *lm) {
        for (int p = m_flat.size() - 1; p >= from; --p)
            if (m_flat.at(p)->kind == Parallel && leftmost(m_flat.at(p)) == lm)
                return p;
        return -1;
    };
    for (int i = 0; i < m_flat.size(); ++i) {
        logicNode *cur = m_flat.at(i);
        const logicNode *prev = i > 0 ? m_flat.at(i - 1) : nullptr;
        const logicNode *next = i + 1 < m_flat.size() ? m_flat.at(i + 1) : nullptr;
        QString text;
        if (cur->kind == Leaf) {
            if (!cur->element)
                continue;
            const bool afterStack = prev && isStackKind(prev->kind);
            const bool afterOutput =
                prev &&
                ((prev->kind == Leaf && isOutputElement(prev->element)) || prev->kind == OutBranch);
            // After a stack mark or an output a result already exists. A single element continues
            // it in series, but an element that opens a parallel block starts a new one, and the
            // inserted Series then joins the finished block to that result.
            if (afterStack || afterOutput) {
                const int p = findParallel(i + 1, afterStack ? prev : cur);
                if (p >= 0) {
                    m_flat.insert(p + 1, newNode(Series, nullptr, nullptr, cur->row));
                    text = cur->element->getILText();
                } else {
                    text = cur->element->getILTextByLink(0);
                }
            } else if (next && (next->kind == Series || next->kind == Parallel)) {
                // The operator right after an element is written into the element's own
                // instruction and skipped: A, B, Series gives A plain and B in its series form.
                // The first element has nothing before it and stays plain.
                text =
                    i == 0 ? cur->element->getILText() : cur->element->getILTextByLink(next->kind);
                ++i;
            } else {
                text = cur->element->getILText();
            }
        } else if (cur->kind == OutBranch) {
            // Branches are linked by their stack marks and outputs, so the OutBranch and the
            // Series joining it to what stands before give no text.
            if (next && next->kind == Series)
                ++i;
            continue;
        } else {
            text = instructionBaseClass::blockText(cur->kind);
        }
        if (!text.isEmpty())
            sink(text, cur->kind == Leaf ? cur : nullptr);
    }
}

void ladderToList::emitLines(QStringList &out, bool keepSpacing)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    emitRaw([&out, keepSpacing](QString &line, const logicNode *) {
        if (!keepSpacing) {
            // Spaces inside a quoted string belong to the operand; the plain replacement would
            // turn them into tabs.
            if (line.contains(QLatin1Char('"')))
                tabifyLine(line);
            else
                line.replace(spaces, QStringLiteral("\t"));
        }
        out << line;
    });
}

void codeAreaToList::emitLines(QStringList &out)
{
    static const QRegularExpression aroundComma(QStringLiteral("\\s*,\\s*"));
    emitRaw([&out](QString &line, const logicNode *n) {
        if (line.contains(QLatin1Char('"'))) {
            tabifyLine(line);
        } else {
            line = line.simplified();
            if (!line.contains(QLatin1Char(','))) {
                line.replace(QLatin1Char(' '), QLatin1Char('\t'));
            } else {
                // Operands listed with commas are kept together as one bracketed word: "CALL P1 X0
                // , X1" becomes CALL, P1 and [X0, X1], parted by tabs. Spaces around commas must
                // go first, or the split would cut the list apart.
                line.replace(aroundComma, QStringLiteral(","));
                const QStringList words = line.split(QLatin1Char(' '));
                QString built = words.value(0);
                for (int w = 1; w < words.size(); ++w) {
                    const QString &word = words.at(w);
                    built += QLatin1Char('\t');
                    built += word.contains(QLatin1Char(','))
                                 ? QLatin1Char('[') + word + QLatin1Char(']')
                                 : word;
                }
                line = built.replace(QLatin1Char(','), QStringLiteral(", "));
            }
        }
        // Added after the spacing is settled, so the comment's own spaces and commas stay as
        // typed. Operator lines come with a null node and get none.
        if (n && n->element && !n->element->comment().isEmpty())
            line += QStringLiteral("\t//") + n->element->comment();
        out << line;
    });
}
