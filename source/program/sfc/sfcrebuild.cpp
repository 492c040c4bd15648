// The chart of a block rebuilt from its step-ladder lines: the inverse of the
// conversion. Branches are laid out left to right below their step, convergence lines
// drawn under the branches they join; lines that form no chart leave a ladder-only
// block that keeps them.
#include "sfcconvert.h"

#include "sfcchart.h"

#include <QDebug>

namespace sfc {

namespace {

bool isHeading(const QString &s)
{
    return s.startsWith(QLatin1String("STL S"));
}

bool beginsTargetForm(const QString &s)
{
    return s.startsWith(QLatin1String("SET S")) || s.startsWith(QLatin1String("OUT S")) ||
           s.startsWith(QLatin1String("RST S"));
}

bool isTarget(const QString &s)
{
    // "SET SM8" begins like a step target but names no step, so the SM forms are ruled out.
    return beginsTargetForm(s) && !s.startsWith(QLatin1String("SET SM")) &&
           !s.startsWith(QLatin1String("OUT SM")) && !s.startsWith(QLatin1String("RST SM"));
}

bool isJumpLine(const QString &s)
{
    return s.startsWith(QLatin1String("OUT S")) || s.startsWith(QLatin1String("RST S"));
}

bool isEndLine(const QString &s)
{
    return s == QLatin1String("RET") || s == QLatin1String("RET ") || s == QLatin1String("END");
}

int numberOf(const QString &s)
{
    bool ok = false;
    // The prefixes used here are five characters long: "STL S20", "SET S20" and "RST S20" all give
    // 20. "SET SM8" leaves "M8", which does not convert and gives -1.
    const int n = s.mid(5).trimmed().toInt(&ok);
    return ok ? n : -1;
}

// Turns "SET S20" into "STL S20", the line that opens the step's own part. OUT and RST lines come
// back unchanged and therefore equal no heading.
QString headingOf(const QString &target)
{
    QString s = target;
    if (s.startsWith(QLatin1String("SET")))
        s.replace(0, 3, QStringLiteral("STL"));
    return s;
}

QString mnemonicOf(const QString &line)
{
    for (int i = 0; i < line.size(); ++i)
        if (line.at(i).isSpace())
            return line.left(i);
    return line;
}

// A recursive descent: buildStepCell() reads a step, setTRCell() the conditions and targets after
// it, and the functions for a single target, a parallel and a selection branch call
// buildStepCell() again for the steps they lead to. All share idx as the reading position; width
// hands back the columns a part took up, and stopLine is the heading at which the branches of a
// selection meet.
class Rebuilder
{
public:
    Rebuilder(SfcChart &chart, QStringList &lines, const InstructionTest &plainOperand)
        : m_chart(chart)
        , m_lines(lines)
        , m_plainOperand(plainOperand)
    {}

    // The first step's own number is passed as the expected one, so the walk starts there; the
    // list must not be empty. The line after the final reading position has to be RET, END or
    // absent, otherwise the chart does not count as built.
    bool build()
    {
        int idx = 0;
        int width = 1;
        QString stopLine;
        return buildStepCell(idx, 0, 0, width, numberOf(m_lines.at(0)), stopLine) && !m_bad &&
               !(idx + 1 < m_lines.size() && m_lines.at(idx + 1) != QLatin1String("RET") &&
                 m_lines.at(idx + 1) != QLatin1String("END"));
    }

    const QList<int> &insertedLines() const { return m_inserted; }

private:
    int size() const { return m_lines.size(); }
    int kind(int r, int c) const { return m_chart.kindAt(r, c); }
    bool inGrid(int r, int c) const { return m_chart.cellAt(r, c) != nullptr; }

    // A position off the grid only sets m_bad, which the callers test after nested calls. Numbers
    // are written to the cells but not claimed, so a failed build leaves the program's tables as
    // they were.
    void place(int r, int c, int kind, int number = -1, const QStringList &lines = QStringList(),
               bool reset = false)
    {
        SFCChartCell *cell = m_chart.cellAt(r, c);
        if (!cell) {
            m_bad = true;
            return;
        }
        cell->clear();
        cell->setKind(kind);
        cell->setNumber(number);
        cell->setLines(lines);
        cell->setResetJump(reset);
    }

    void placeJump(int r, int c, const QString &line)
    {
        place(r, c, Jump, numberOf(line), {}, line.startsWith(QLatin1String("RST S")));
    }

    // The first empty cell of the column from row down.
    int firstEmptyRow(int row, int column) const
    {
        // In a full column the result is the row just past the grid, for which place() then sets
        // m_bad.
        int r = row;
        while (inGrid(r, column) && kind(r, column) != Empty)
            ++r;
        return r;
    }

    QString previousEndLine(int position) const
    {
        // The line at position itself is not looked at: the search is for the step or jump to
        // which the lines just read belong.
        for (int p = qMin(position, size()) - 1; p >= 0; --p) {
            const QString &s = m_lines.at(p);
            if (s.startsWith(QLatin1String("STL S")) || isJumpLine(s))
                return s;
        }
        return QString();
    }

    // A copy of the heading before the first line from position on that is no heading,
    // so the heading a branch's step consumed is there again to close its convergence.
    void insertHeadingCopy(int position, const QString &heading)
    {
        // The copy goes behind the whole run of headings: with position on STL S22 and LD X3 after
        // it, STL S21 lands between the two. The place is never before position, so a reading
        // index there stays valid.
        int p = position;
        while (p < size() && isHeading(m_lines.at(p)))
            ++p;
        if (p >= size())
            return;
        m_lines.insert(p, heading);
        m_inserted << p;
    }

    bool buildStepCell(int &idx, int row, int column, int &width, int expectedNumber,
                       QString &stopLine)
    {
        if (m_bad)
            return false;
        if (idx + 2 >= size()) {
            qDebug() << " size error";
            return false;
        }
        const int n = numberOf(m_lines.at(idx));
        // Another step's heading, or the one the branches are waiting for, is left unread. The
        // result is true with idx unmoved, from which branchEnd() sees that the step has no lines
        // of its own here.
        if (n != expectedNumber || m_lines.at(idx) == stopLine)
            return true;
        QStringList actions;
        QStringList pending;
        bool atHeading = false;
        bool atTarget = false;
        for (int i = idx + 1; i < size() && !atHeading && !atTarget; ++i) {
            const QString &line = m_lines.at(i);
            // An LD after other lines may open a new block. If the test calls it plain, the lines
            // before it are actions of the step and idx moves to this LD, so the block left
            // pending at the target is the transition's condition. An unknown mnemonic, or a
            // missing test function, fails the build.
            if (line.startsWith(QLatin1String("LD")) && !pending.isEmpty()) {
                const QString mnemonic = mnemonicOf(line);
                bool known = false;
                const bool plain = m_plainOperand ? m_plainOperand(mnemonic, &known) : false;
                if (!known) {
                    qDebug() << " insName error " << mnemonic;
                    return false;
                }
                if (plain) {
                    actions << pending;
                    pending.clear();
                    idx = i;
                }
            } else if (isHeading(line)) {
                // A heading before any target means that the step has no transition of its own:
                // all that is pending belongs to its actions, and reading goes on at that heading.
                actions << pending;
                pending.clear();
                idx = i;
                atHeading = true;
                continue;
            } else if (isTarget(line)) {
                atTarget = true;
                continue;
            }
            pending << line;
        }
        // Without actions idx still stands on the step's heading and moves past it. STL S20, OUT
        // Y0, LD X0, SET S21 leaves idx at 2, and the same lines without OUT Y0 move it from 0 to
        // 1: the LD both times. The pending lines are dropped because setTRCell() reads them
        // again.
        if (!atHeading && actions.isEmpty())
            ++idx;
        place(row, column, Step, n, actions);
        return setTRCell(idx, row + 1, column, width, true, stopLine);
    }

    bool setTRCell(int &idx, int row, int column, int &width, bool withLine, QString &stopLine)
    {
        if (m_bad)
            return false;
        if (idx + 1 >= size()) {
            qDebug() << "setTRCell size error";
            return false;
        }
        QStringList pending;
        for (; idx < size(); ++idx) {
            const QString &line = m_lines.at(idx);
            if (line.isEmpty())
                continue;
            if (isHeading(line) || isEndLine(line))
                break;
            // An output that is no step target cannot be part of a condition, so such lines form
            // no chart.
            if ((line.startsWith(QLatin1String("SET")) || line.startsWith(QLatin1String("OUT")) ||
                 line.startsWith(QLatin1String("RST"))) &&
                !isTarget(line))
                return false;
            pending << line;
        }
        // A heading or end line follows at once: the step waits for a convergence, which the
        // caller draws.
        if (pending.isEmpty())
            return true;
        int t = -1;
        for (int i = 0; i < pending.size() && t < 0; ++i)
            if (beginsTargetForm(pending.at(i)))
                t = i;
        // What follows the first target decides the shape. LD X0, SET S21 is a single transition;
        // with SET S22 directly after it, one condition starts two steps, a parallel branch; with
        // LD X1, SET S22 after it, each step has its own condition, a selection.
        if (t < 0 || t == pending.size() - 1)
            return singleTransition(idx, row, column, width, withLine, stopLine, pending);
        if (beginsTargetForm(pending.at(t + 1)))
            return parallelDivergence(idx, row, column, width, stopLine, pending, t);
        return selectionDivergence(idx, row, column, width, stopLine, pending);
    }

    bool singleTransition(int &idx, int row, int column, int &width, bool withLine,
                          QString &stopLine, QStringList pending)
    {
        int targetRow = row + 1;
        // A step in row r has its transition in r + 1, a vertical line in r + 2 and the next step
        // in r + 3. Below a parallel convergence the line already lies above the transition, so
        // the target follows it directly.
        if (withLine) {
            place(row + 1, column, VerticalLine);
            targetRow = row + 2;
        }
        // TRAN takes the place of the target line, as the target becomes a cell of its own. The
        // number stays -1 until recountNumbers() assigns one.
        const QString taken = pending.takeLast();
        pending << QStringLiteral("TRAN");
        place(row, column, Transition, -1, pending);
        if (isJumpLine(taken)) {
            placeJump(targetRow, column, taken);
            return !m_bad;
        }
        return buildStepCell(idx, targetRow, column, width, numberOf(taken), stopLine);
    }

    bool parallelDivergence(int &idx, int row, int column, int &width, QString &stopLine,
                            const QStringList &pending, int t)
    {
        place(row, column, Transition, -1, pending.mid(0, t) << QStringLiteral("TRAN"));
        int offset = 0;
        // drawn collects the first column of each branch for the divergence line. ends and
        // endColumns belong together index by index: the closing line and the column of each
        // branch still open.
        QList<int> drawn;
        QStringList ends;
        QList<int> endColumns;
        QStringList targets = pending.mid(t);
        for (int j = 0; j < targets.size(); ++j) {
            const QString &line = targets.at(j);
            width = 1;
            // A branch that itself splits into two columns returns width 2, so the next one starts
            // two columns further right.
            const int c = column + offset;
            drawn << c;
            if (isJumpLine(line)) {
                placeJump(row + 2, c, line);
                ends << line;
                endColumns << c;
            } else {
                const int before = idx;
                buildStepCell(idx, row + 2, c, width, numberOf(line), stopLine);
                if (m_bad)
                    return false;
                ends << branchEnd(before, idx, row + 2, c, numberOf(line));
                endColumns << c;
            }
            offset += width;
            if (j == 0)
                continue;
            // The parallel convergence, once the run of the branches' headings is here.
            while (idx < size() && ends.contains(m_lines.at(idx))) {
                const int k = ends.indexOf(m_lines.at(idx));
                if (j + 1 < targets.size()) {
                    // Tells a finished run of headings from one that comes too early. With STL S21
                    // and STL S22 open and k = 0, ahead is idx + 2; if STL S23 of the next target
                    // stands there, that branch has to be built before anything is joined.
                    const int ahead = idx + ends.size() - k;
                    if (ahead < size() && m_lines.at(ahead) == headingOf(targets.at(j + 1)))
                        break;
                }
                QList<int> joined;
                // Removing the matched entry moves the next open branch to k, so k itself stays
                // fixed while idx advances.
                while (k < ends.size() && idx < size() && m_lines.at(idx) == ends.at(k)) {
                    joined << endColumns.takeAt(k);
                    ends.removeAt(k);
                    ++idx;
                }
                // Branches that end in a jump have no heading in the run. They leave the open list
                // here, and repairLine() drops their columns from the line.
                while (k < ends.size() && isJumpLine(ends.at(k))) {
                    joined << endColumns.takeAt(k);
                    ends.removeAt(k);
                }
                if (joined.size() < 2) {
                    qDebug() << "==C End Error 2";
                    return false;
                }
                std::sort(joined.begin(), joined.end());
                const int convergenceRow = repairLine(row + 1, joined, true);
                if (convergenceRow < 0)
                    return false;
                int w = 1;
                setTRCell(idx, convergenceRow + 1, joined.first(), w, false, stopLine);
                if (m_bad)
                    return false;
                offset = qMax(offset, w);
                if (idx < size()) {
                    QString end;
                    const QString previous = m_lines.at(idx - 1);
                    // The joined branches go on as one branch in their first column, which a
                    // further convergence can take up. If the part ended with SET S, that step is
                    // still to be drawn; if its heading has been read already, a copy is put back
                    // for the next join.
                    if (previous.startsWith(QLatin1String("SET S"))) {
                        const int r = firstEmptyRow(convergenceRow + 1, joined.first());
                        place(r, joined.first(), Step, numberOf(previous));
                        end = headingOf(previous);
                    } else if (previous.startsWith(QLatin1String("STL S"))) {
                        end = previous;
                        insertHeadingCopy(idx, previous);
                    } else {
                        end = previousEndLine(idx);
                    }
                    ends << end;
                    endColumns << joined.first();
                }
                if (ends.size() <= 1)
                    break;
            }
        }
        width = offset;
        // Drawn last, because the columns are known only after the width of each branch.
        drawLine(row + 1, drawn, ParallelDivergenceLeft);
        return !m_bad;
    }

    // What closes a parallel branch whose first step is number n at (row, c): the
    // heading the convergence will meet.
    QString branchEnd(int before, int idx, int row, int c, int n)
    {
        // Nothing was read for this step, so it is drawn without lines, and its heading is
        // expected in the run that closes the branches.
        if (idx == before) {
            place(row, c, Step, n);
            return QStringLiteral("STL S%1").arg(n);
        }
        const QString previous = m_lines.at(idx - 1);
        if (previous.startsWith(QLatin1String("SET S"))) {
            place(firstEmptyRow(row, c), c, Step, numberOf(previous));
            return headingOf(previous);
        }
        // For STL S21, STL S22, LD X3 the heading of S21 is read and a copy put before LD X3, then
        // the same happens for S22. The list becomes STL S21, STL S22, STL S21, STL S22, LD X3,
        // and the second pair is the run that the convergence reads.
        if (idx - before == 1 || isHeading(previous)) {
            insertHeadingCopy(idx, previous);
            return previous;
        }
        return previousEndLine(idx);
    }

    bool selectionDivergence(int &idx, int row, int column, int &width, QString &stopLine,
                             const QStringList &pending)
    {
        // The divergence line lies in row, the transitions in row + 1 and their steps or jumps in
        // row + 2. Each target closes the group of condition lines gathered before it.
        int offset = 0;
        QList<int> drawn;
        QStringList ends;
        QList<int> endColumns;
        QStringList group;
        for (const QString &line : pending) {
            if (!isTarget(line)) {
                group << line;
                continue;
            }
            width = 1;
            const int c = column + offset;
            drawn << c;
            group << QStringLiteral("TRAN");
            place(row + 1, c, Transition, -1, group);
            group.clear();
            if (isJumpLine(line)) {
                placeJump(row + 2, c, line);
                ends << line;
                endColumns << c;
            } else {
                buildStepCell(idx, row + 2, c, width, numberOf(line), stopLine);
                if (m_bad)
                    return false;
                const QString previous = idx > 0 ? m_lines.at(idx - 1) : QString();
                ends << previous;
                endColumns << c;
                // After a branch that ends with SET S30, stopLine is STL S30, and a later branch
                // that reaches this heading stops there. A jump leads elsewhere and leaves
                // stopLine as it is.
                if (!isJumpLine(previous))
                    stopLine = headingOf(previous);
            }
            offset += width;
            if (idx < size() && m_lines.at(idx) == stopLine) {
                bool first = true;
                while (true) {
                    const QString target = m_lines.at(idx - 1);
                    int matching = 0;
                    // Counted from the last branch backwards: with the ends SET S30, OUT S5, SET
                    // S30 and the target SET S30 all three match, since a jump between the
                    // branches does not break the run.
                    for (int e = ends.size() - 1; e >= 0; --e) {
                        if (ends.at(e) != target && !isJumpLine(ends.at(e)))
                            break;
                        ++matching;
                    }
                    // On the first pass a single match means that the meeting point fits no
                    // branches, which is an error. On later passes it only means that there is
                    // nothing more to join yet.
                    if (matching < 2) {
                        if (first) {
                            qDebug() << "--C End Error";
                            return false;
                        }
                        break;
                    }
                    first = false;
                    QList<int> joined;
                    for (int e = 0; e < matching; ++e) {
                        joined.prepend(endColumns.takeLast());
                        ends.removeLast();
                    }
                    std::sort(joined.begin(), joined.end());
                    const int convergenceRow = repairLine(row, joined, false);
                    if (convergenceRow < 0)
                        return false;
                    const int n = numberOf(stopLine);
                    // Has to change before the call below: while it still names the heading at
                    // idx, buildStepCell() would return without building the common step. Its
                    // number is therefore taken out first.
                    stopLine = ends.isEmpty() ? QString() : headingOf(ends.last());
                    int w = 1;
                    buildStepCell(idx, convergenceRow + 1, joined.first(), w, n, stopLine);
                    if (m_bad)
                        return false;
                    offset = qMax(offset, w);
                    const QString previous = m_lines.at(idx - 1);
                    // The joined branches count as one from here on, so the next pass can join
                    // them with branches further left.
                    ends << previous;
                    endColumns << joined.first();
                    stopLine = headingOf(previous);
                    if (ends.size() <= 1 || idx >= size())
                        break;
                }
            }
        }
        width = offset;
        drawLine(row, drawn, SelectionDivergenceLeft);
        return !m_bad;
    }

    // A divergence line (left end, middles, end cell) over the columns.
    void drawLine(int row, const QList<int> &columns, int left)
    {
        // The columns must be in ascending order. Gaps are filled: 2 and 4 give the left cell in
        // 2, a middle in 3 and the end in 4.
        if (columns.size() < 2)
            return;
        const int first = columns.first();
        const int last = columns.last();
        place(row, first, left);
        for (int c = first + 1; c < last; ++c)
            place(row, c, left + 1);
        place(row, last, left + 2);
    }

    // The convergence line below the branches in the columns: parallel lies at the first
    // empty row under them, a selection line one row higher (in place of the vertical
    // lines under the branches' last transitions). Its row, or -1.
    int repairLine(int row, QList<int> columns, bool parallel)
    {
        int result = 0;
        for (int k = 0; k < columns.size(); ++k) {
            const int c = columns.at(k);
            int i = row + 1;
            for (;; ++i) {
                if (!inGrid(i, c)) {
                    qDebug() << (parallel ? "repairDoubleLine m_rows size error"
                                          : "repairSignalLine m_rows size error");
                    return -1;
                }
                const int kd = kind(i, c);
                // A parallel line at row 2 with its step in row 3 finds row 4 empty and converges
                // there. A selection at row 1 has a transition in 2, a step in 3, a transition in
                // 4 and a vertical line in 5; row 6 is empty, and the line replaces row 5.
                if (kd == Empty) {
                    result = qMax(result, i);
                    break;
                }
                // A jump leaves the line but still pushes it down: one in row 3 makes a parallel
                // result at least 4 and a selection result at least 6, which is line row 5. k
                // stays 0 until a column is kept, and a jump before that lies left of the line and
                // has no effect.
                if (kd == Jump) {
                    if (parallel) {
                        if (k != 0 && i >= result)
                            result = i + 1;
                    } else if (k != 0 && i + 2 >= result) {
                        result = i + 3;
                    }
                    columns.removeAt(k--);
                    break;
                }
            }
        }
        // With nothing but jumps there is no branch left to join.
        if (columns.isEmpty())
            return -1;
        const int lineRow = parallel ? result : result - 1;
        // Shorter branches are drawn down to the line: one whose first empty row is 4 gets
        // vertical lines in rows 4 to 6 when the line lies in row 7.
        for (int c : qAsConst(columns))
            for (int r = lineRow - 1; r >= row + 1; --r)
                if (kind(r, c) == Empty)
                    place(r, c, VerticalLine);
        const int left = parallel ? ParallelConvergenceLeft : SelectionConvergenceLeft;
        // When jumps have left one column, a lone left cell stands for the line, as drawLine()
        // would draw nothing.
        if (columns.size() < 2) {
            place(lineRow, columns.first(), left);
            return m_bad ? -1 : lineRow;
        }
        drawLine(lineRow, columns, left);
        return m_bad ? -1 : lineRow;
    }

    SfcChart &m_chart;
    // The caller's own list, changed in place by insertHeadingCopy(). The chart and the test are
    // held by reference too, so all three must outlive this object.
    QStringList &m_lines;
    const InstructionTest &m_plainOperand;
    // Each position is right for the list as it was at that insertion, so undoing has to run from
    // the last to the first.
    QList<int> m_inserted;
    // Once set it is not reset: the nested calls return early and the whole build fails.
    bool m_bad = false;
};

void clearGridRaw(SfcChart &chart)
{
    // No number is released here, so this suits cells that have claimed none or have already given
    // theirs back.
    for (int r = 0; r < chart.rowCount(); ++r)
        chart.rowAt(r)->clearCells();
    chart.cellsChanged();
}

// Takes the numbers of the cells the rebuild wrote: transitions 0, 1, 2, ... in row
// order, the steps and jump targets in the program's tables. False when a number is out
// of range or a step number is taken twice.
bool recountNumbers(SfcChart &chart)
{
    struct Placed
    {
        int row, column, kind, number;
        bool reset;
        QStringList lines;
    };
    // The cells are copied out because the grid is emptied before they go in again through
    // placeCell(). Reading row by row also fixes the order in which transitions are numbered.
    QList<Placed> cells;
    for (int r = 0; r < chart.rowCount(); ++r)
        for (int c = 0; c < sfc::kColumns; ++c) {
            const SFCChartCell *cell = chart.cellAt(r, c);
            if (cell->kind() != Empty)
                cells << Placed{
                    r, c, cell->kind(), cell->number(), cell->resetJump() != 0, cell->lines()};
        }
    clearGridRaw(chart);
    QVector<bool> seen(sfc::kStepNumbers, false);
    int transition = 0;
    bool ok = true;
    for (Placed &p : cells) {
        if (p.kind == Transition)
            p.number = transition++;
        if (p.kind == Step) {
            // Jumps are not tested this way, as several may lead to the same step. A failure does
            // not end the loop; the caller clears whatever was placed.
            if (p.number < 0 || p.number >= sfc::kStepNumbers || seen[p.number] ||
                chart.tables().stepUsed[size_t(p.number)]) {
                ok = false;
                continue;
            }
            seen[p.number] = true;
        }
        if (!chart.placeCell(p.row, p.column, p.kind, p.number, p.reset, QString(), p.lines))
            ok = false;
    }
    return ok;
}

void toLadderBlock(SfcChart &chart, const QStringList &lines)
{
    clearGridRaw(chart);
    // Mode 2 is the ladder-only block; rebuildChart() sets mode 1 when a chart was built.
    chart.setBlockMode(2);
    chart.stlLines() = lines;
}

} // namespace

// An empty list gives false and leaves the chart untouched; in the other false cases the block
// keeps the lines as ladder. The caller's list can change: a leading RET line is removed when no
// heading comes first, and after a success the inserted heading copies stay in it.
bool rebuildChart(SfcChart &chart, QStringList &lines, const InstructionTest &plainOperand)
{
    if (lines.isEmpty())
        return false;
    if (!isHeading(lines.first())) {
        if (lines.first().startsWith(QLatin1String("RET")))
            lines.removeFirst();
        toLadderBlock(chart, lines);
        return false;
    }
    for (const QString &line : qAsConst(lines)) {
        if (!isHeading(line))
            continue;
        const int n = numberOf(line);
        // Tested before any cell is written: a step number that is out of range or already in use
        // elsewhere in the program rules the chart out.
        if (n < 0 || n >= sfc::kStepNumbers || chart.tables().stepUsed[size_t(n)]) {
            toLadderBlock(chart, lines);
            return false;
        }
    }
    Rebuilder rebuilder(chart, lines, plainOperand);
    const bool built = rebuilder.build();
    const bool ok = built && recountNumbers(chart);
    if (!ok) {
        // Before the recount no cell holds a number in the tables; after it, the cells
        // it placed release theirs.
        if (built) {
            for (int r = 0; r < chart.rowCount(); ++r)
                for (int c = 0; c < sfc::kColumns; ++c)
                    chart.clearCell(r, c);
        }
        const QList<int> inserted = rebuilder.insertedLines();
        // With insertions at 3 and then at 5, removing 5 first leaves position 3 correct.
        for (int i = inserted.size() - 1; i >= 0; --i)
            if (inserted.at(i) < lines.size())
                lines.removeAt(inserted.at(i));
        toLadderBlock(chart, lines);
        return false;
    }
    chart.setBlockMode(1);
    chart.stlLines() = lines;
    return true;
}

} // namespace sfc
