/*
 * Checks the layout of a chart and turns it into instruction lines. Checker scans the grid row by
 * row and stops at the first fault, while Converter follows the flow from the start step and
 * writes headings, conditions and targets. The two halves of its walk call each other: belowStep
 * handles what follows a step, belowTransition what follows a transition. The converter leans on
 * layout rules that the checker enforces, so a chart should pass checkChart before convertChart.
 */
#include "sfcconvert.h"

#include "sfcchart.h"

#include <QCoreApplication>

#include <algorithm>

namespace sfc {

// Row and column are printed as given, so callers pass them counted from 1. The reason is appended
// after the arguments are filled in, which leaves a percent sign in it untouched.
QString faultLine(int row, int column, const QString &reason)
{
    return QCoreApplication::translate("SFCLeftTableView", "Row [%1] column [%2] error:")
               .arg(row)
               .arg(column) +
           reason;
}

// ---- the check

namespace {

bool isLeftEnd(int k)
{
    return k == ParallelDivergenceLeft || k == ParallelConvergenceLeft ||
           k == SelectionDivergenceLeft || k == SelectionConvergenceLeft;
}

class Checker
{
public:
    explicit Checker(const SfcChart &chart)
        : m_chart(chart)
        , m_rows(chart.rowCount())
    {}

    // Row 0 may hold nothing but the start step, and checkCell is called from row 1 on, so it can
    // look one row up. After the scan, column 0 has to run without a gap from row 1 down to a
    // jump; cells below that jump are not looked at in this last loop.
    bool run(ChartFault *fault)
    {
        m_fault = fault;
        if (kind(0, 0) != Step)
            return fail(1, 1, "  start position is empty");
        for (int c = 1; c < kColumns; ++c)
            if (kind(0, c) != Empty)
                return fail(1, c + 1, "  start block count > 1");
        if (m_rows < 2)
            return fail(2, 1, "  Column 0 is wrong, No Jump block");
        for (int r = 1; r < m_rows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                // A left end moves next on to its end cell. With the left end in column 2 and the
                // end in column 5, c becomes 5 and the loop goes on with column 6.
                int next = c;
                if (!checkCell(r, c, next))
                    return false;
                c = next;
            }
        }
        for (int r = 1; r < m_rows; ++r) {
            const int k = kind(r, 0);
            if (k == Empty)
                return fail(r + 1, 1, "  Column 0 is wrong, No Jump block");
            if (k == Jump)
                return true;
        }
        return fail(m_rows + 1, 1, "  Column 0 is wrong, No Jump block");
    }

private:
    static constexpr int kColumns = sfc::kColumns;

    int kind(int r, int c) const { return m_chart.kindAt(r, c); }

    bool fail(int row, int column, const char *reason)
    {
        if (m_fault)
            *m_fault = ChartFault{row, column, QString::fromUtf8(reason)};
        return false;
    }

    // next: the last column the scan has examined (the end cell of a line).
    bool checkCell(int r, int c, int &next)
    {
        const int k = kind(r, c);
        const bool last = r == m_rows - 1;
        const int up = kind(r - 1, c);
        const int down = last ? Empty : kind(r + 1, c);
        const int row = r + 1;
        const int column = c + 1;
        switch (k) {
        case Step:
        case Transition:
        case VerticalLine:
            if (last)
                return fail(row, column,
                            "  block |Step|Jump|TR|VLine| `s position is wrong, No next line");
            if (up == Empty || down == Empty)
                return fail(
                    row, column,
                    "  block |Step|Jump|TR|VLine| `s position is wrong, UP or DOWN is empty");
            return true;
        case Jump:
            if (up == Empty)
                return fail(row, column, "  block |D| `s position is wrong, UP is empty");
            // A jump ends its column, so below it there may be an empty cell or one of three line
            // pieces that do not continue this branch.
            if (!last && down != Empty && down != ParallelConvergenceMiddle &&
                down != SelectionDivergenceMiddle && down != SelectionDivergenceEnd)
                return fail(row, column, "  Please check sub blocks");
            return true;
        case ParallelDivergenceEnd:
        case SelectionDivergenceEnd: {
            if (last)
                return fail(row, column, "  block |D| `s position is wrong, No NEXT line");
            if (up != Empty || down == Empty)
                return fail(row, column, "  block |D| `s position is wrong, UP or DOWN is empty");
            // The branch has to run down without a gap to the matching convergence end or to a
            // jump.
            const int partner =
                k == ParallelDivergenceEnd ? ParallelConvergenceEnd : SelectionConvergenceEnd;
            for (int i = r + 1; i < m_rows; ++i) {
                const int below = kind(i, c);
                if (below == partner || below == Jump)
                    return true;
                if (below == Empty)
                    return fail(row, column,
                                "  block |D| `s position is wrong, DOWN has no end or jump block");
            }
            return fail(row, column, "  block |D| `s position is wrong, No DOWN Line");
        }
        case ParallelConvergenceEnd:
        case SelectionConvergenceEnd: {
            if (last)
                return fail(row, column, "  block |C| `s position is wrong, No DOWN Line");
            if (up == Empty || down != Empty)
                return fail(row, column, "  block |C| `s position is wrong, UP or DOWN is empty");
            // Looks upward for the divergence this end closes. A middle piece will do as well,
            // since the branch merging here need not be the last one opened.
            const bool parallel = k == ParallelConvergenceEnd;
            const int end = parallel ? ParallelDivergenceEnd : SelectionDivergenceEnd;
            const int middle = parallel ? ParallelDivergenceMiddle : SelectionDivergenceMiddle;
            for (int i = r - 1; i >= 0; --i) {
                const int above = kind(i, c);
                if (above == end || above == middle)
                    return true;
                if (above == Empty)
                    return fail(row, column, "  block |C| `s position is wrong, UP is wrong");
            }
            return true;
        }
        case ParallelConvergenceMiddle:
        case SelectionConvergenceMiddle:
            if (last)
                return fail(row, column, "  block |C| `s position is wrong, No NEXT line");
            if (down != Empty)
                return fail(row, column, "  block |C| `s position is wrong, DOWN is empty");
            return true;
        case ParallelDivergenceMiddle:
        case SelectionDivergenceMiddle:
            if (last)
                return fail(row, column, "  block |D| `s position is wrong, No NEXT line");
            if (up != Empty)
                return fail(row, column, "  block |D| `s position is wrong, DOWN is empty");
            return true;
        default: break;
        }
        if (!isLeftEnd(k))
            return true;
        if (last)
            return fail(row, column, "  block |C|D| `s position is wrong, No next line");
        if (up == Empty || down == Empty)
            return fail(row, column, "  block |C|D| `s position is wrong, UP or DOWN is empty");
        if (k == ParallelDivergenceLeft || k == SelectionDivergenceLeft) {
            // The left column of a divergence has to reach the matching convergence or a jump
            // before any empty cell.
            const int partner =
                k == ParallelDivergenceLeft ? ParallelConvergenceLeft : SelectionConvergenceLeft;
            bool closed = false;
            for (int i = r + 1; i < m_rows && !closed; ++i) {
                const int below = kind(i, c);
                if (below == partner || below == Jump)
                    closed = true;
                else if (below == Empty)
                    return fail(row, column, "  block |D| `s position is wrong, DOWN is empty");
            }
            if (!closed)
                return fail(row, column, "  block |D| `s position is wrong, No next line");
        } else {
            // Row 1 has only the start row above it, which cannot hold the divergence this line
            // would close.
            if (r == 1)
                return fail(row, column, "  block |C| `s position is wrong, No prev line");
            const bool parallel = k == ParallelConvergenceLeft;
            const int left = parallel ? ParallelDivergenceLeft : SelectionDivergenceLeft;
            const int middle = parallel ? ParallelDivergenceMiddle : SelectionDivergenceMiddle;
            bool opened = false;
            for (int i = r - 1; i >= 1 && !opened; --i) {
                const int above = kind(i, c);
                if (above == left || above == middle)
                    opened = true;
                else if (above == Empty)
                    return fail(row, column, "  block |C| `s position is wrong, UP is empty");
            }
            if (!opened)
                return fail(row, column, "  block |C| `s position is wrong, No prev line");
        }
        // The line's middles up to its end cell.
        for (int j = c + 1; j < kColumns; ++j) {
            const int cell = kind(r, j);
            // The kinds of a line are numbered left, middle, end in sequence, so k + 1 is a middle
            // and k + 2 the end; renumbering them breaks this test. A line with its left end in
            // column 1 and its end in column 4 needs k + 1 in columns 2 and 3.
            if (cell == k + 2) {
                next = j;
                return true;
            }
            if (cell != k + 1)
                return fail(row, j + 1, "  block |C|D| `s position is wrong, RIGHT type is wrong");
        }
        // Column kColumns + 1 lies one past the grid, counted from 1, and says that the line ran
        // off the right side.
        return fail(row, kColumns + 1, "  block |C|D| `s position is wrong, No RIGHT pos");
    }

    const SfcChart &m_chart;
    const int m_rows;
    ChartFault *m_fault = nullptr;
};

// ---- the conversion

class Converter
{
public:
    Converter(const SfcChart &chart, QStringList *errors)
        : m_chart(chart)
        , m_rows(chart.rowCount())
        , m_errors(errors)
    {}

    // A chart of step 0, a transition without lines, a vertical line and a plain jump to step 0
    // gives STL S0, LD S0 and OUT S0. The kind of the start cell is not tested here. Lines already
    // written stay in out when the walk fails.
    bool run(QStringList &out)
    {
        const SFCChartCell *first = m_chart.cellAt(0, 0);
        if (!first)
            return false;
        out << stl(first->number());
        out << first->lines();
        if (belowStep(1, 0, out))
            return true;
        // A walk that ends without a line of its own still tells the user where it
        // stopped: a failed compile never leaves the output without a position.
        if (m_reported == 0 && m_stopRow >= 0)
            error(m_stopRow, m_stopColumn);
        return false;
    }

private:
    static constexpr int kColumns = sfc::kColumns;

    int kind(int r, int c) const { return m_chart.kindAt(r, c); }
    const SFCChartCell &cell(int r, int c) const { return *m_chart.cellAt(r, c); }
    static QString stl(int n) { return QStringLiteral("STL S%1").arg(n); }

    // Counts the fault even without a list to write to, because run reads the count to decide
    // whether a position is still owed.
    bool error(int r, int c)
    {
        ++m_reported;
        if (m_errors)
            *m_errors << faultLine(
                r + 1, c + 1, QStringLiteral("  Please check this position or sub SFC blocks"));
        return false;
    }

    // A fault the walk gives no line for: the first one is kept as the place it stopped.
    bool stop(int r, int c)
    {
        if (m_stopRow < 0) {
            m_stopRow = std::max(0, std::min(r, m_rows - 1));
            m_stopColumn = c;
        }
        return false;
    }

    // A step without lines leaves its heading as the last line. At a parallel convergence that
    // heading is removed, because parallelConvergence writes it again next to those of the other
    // branches.
    static void dropTrailingHeading(QStringList &out)
    {
        if (!out.isEmpty() && out.last().startsWith(QLatin1String("STL S")))
            out.removeLast();
    }

    // Passes vertical lines and gives up at any other piece. The search ends at row 1, so the
    // start step is not found. On failure number keeps its value.
    bool findStepAbove(int row, int column, int &number) const
    {
        for (int r = row - 1; r >= 1; --r) {
            const int k = kind(r, column);
            if (k == Step) {
                number = cell(r, column).number();
                return true;
            }
            if (k != VerticalLine)
                return false;
        }
        return false;
    }

    // Finds the step to load for a transition without lines. Going up, it follows a selection line
    // from the branch to the left end and carries on in that column: from a branch in column 3
    // with the left end in column 0, c becomes 0 and the search goes on one row higher.
    bool findSourceStep(int row, int column, int &number) const
    {
        int c = column;
        for (int r = row - 1; r >= 0; --r) {
            const int k = kind(r, c);
            if (k == Step) {
                number = cell(r, c).number();
                return true;
            }
            if (k == VerticalLine || k == SelectionDivergenceLeft || k == ParallelConvergenceLeft)
                continue;
            if (k == SelectionDivergenceMiddle || k == SelectionDivergenceEnd) {
                int j = c - 1;
                while (j >= 0 && kind(r, j) == SelectionDivergenceMiddle)
                    --j;
                if (j < 0 || kind(r, j) != SelectionDivergenceLeft)
                    return false;
                c = j;
                continue;
            }
            return false;
        }
        return false;
    }

    // Writes SET for a step, RST for a reset jump and OUT for any other jump that the transition
    // leads to. The search starts below the row passed in. Lines added before a failure stay in
    // the list, so callers outside this method hand in a separate one and copy it on success.
    bool appendTransitionTargets(int row, int column, QStringList &out)
    {
        const int c = column;
        for (int r = row + 1; r < m_rows; ++r) {
            const int k = kind(r, c);
            switch (k) {
            case Step: out << QStringLiteral("SET S%1").arg(cell(r, c).number()); return true;
            case Jump:
                out << (cell(r, c).resetJump() ? QStringLiteral("RST S%1")
                                               : QStringLiteral("OUT S%1"))
                           .arg(cell(r, c).number());
                return true;
            case VerticalLine:
            case SelectionConvergenceLeft: continue;
            case SelectionConvergenceMiddle:
            case SelectionConvergenceEnd:
                // The path out of a selection convergence lies under its left end, so a branch
                // from the right crosses over and goes on below in that column.
                for (int j = c - 1; j >= 0; --j)
                    if (kind(r, j) == SelectionConvergenceLeft)
                        return appendTransitionTargets(r, j, out);
                return false;
            case ParallelDivergenceLeft:
                // A parallel divergence starts its branches together, so one transition gets
                // several targets, from left to right. With steps 20 and 21 below the line the
                // output is SET S20, SET S21.
                if (!appendTransitionTargets(r, c, out))
                    return false;
                for (int j = c + 1; j < kColumns; ++j) {
                    const int lineKind = kind(r, j);
                    if (lineKind == ParallelDivergenceEnd)
                        return appendTransitionTargets(r, j, out);
                    if (lineKind == ParallelDivergenceMiddle && kind(r + 1, j) != Empty)
                        appendTransitionTargets(r, j, out);
                }
                return false;
            default: return false;
            }
        }
        return false;
    }

    // Writes the condition and targets of one branch without going further down. nextRow is the
    // row below the transition, where selectionDivergence later picks the branch up again; it is
    // set only on success.
    bool appendBranchTransition(int row, int column, QStringList &out, int &nextRow)
    {
        for (int r = row; r < m_rows; ++r) {
            const int k = kind(r, column);
            if (k == VerticalLine)
                continue;
            if (k != Transition)
                return false;
            const SFCChartCell &t = cell(r, column);
            if (t.lines().isEmpty()) {
                int number = -1;
                if (!findSourceStep(r, column, number))
                    return false;
                out << QStringLiteral("LD S%1").arg(number);
            } else {
                out << t.lines();
            }
            QStringList targets;
            if (!appendTransitionTargets(r, column, targets))
                return false;
            out << targets;
            nextRow = r + 1;
            return true;
        }
        return false;
    }

    // Walks down from a step. True means this path has been written as far as it goes, which for a
    // branch may be the line where it merges with others.
    bool belowStep(int row, int column, QStringList &out)
    {
        for (int r = row; r < m_rows; ++r) {
            const int k = kind(r, column);
            switch (k) {
            case VerticalLine: continue;
            case Transition: {
                const SFCChartCell &t = cell(r, column);
                if (t.lines().isEmpty()) {
                    int number = -1;
                    if (!findSourceStep(r, column, number))
                        return error(r, column);
                    out << QStringLiteral("LD S%1").arg(number);
                } else {
                    out << t.lines();
                }
                QStringList targets;
                if (!appendTransitionTargets(r, column, targets))
                    return error(r, column);
                out << targets;
                return belowTransition(r + 1, column, out);
            }
            case SelectionDivergenceLeft: return selectionDivergence(r, column, out);
            // Left and middle branches end here. Branches are walked from left to right, so the
            // end piece comes last and writes the joined headings and what follows them once.
            case ParallelConvergenceLeft:
            case ParallelConvergenceMiddle: dropTrailingHeading(out); return true;
            case ParallelConvergenceEnd: return parallelConvergence(r, column, out);
            default: return error(r, column);
            }
        }
        return stop(m_rows - 1, column);
    }

    bool selectionDivergence(int r, int c0, QStringList &out)
    {
        // Two passes are needed because the branch transitions belong under the heading of the
        // step above. If step 20 leads to 21 or 22, both conditions with SET S21 and SET S22 come
        // first, and then STL S21 and STL S22 with their own lines. pairs remembers where the
        // branches continue.
        QList<QPair<int, int>> pairs;
        int next = 0;
        if (!appendBranchTransition(r + 1, c0, out, next))
            return error(r, c0);
        pairs << qMakePair(next, c0);
        for (int c = c0 + 1; c < kColumns; ++c) {
            const int k = kind(r, c);
            if (k == SelectionDivergenceEnd) {
                if (!appendBranchTransition(r + 1, c, out, next))
                    return error(r, c);
                pairs << qMakePair(next, c);
                break;
            }
            if (k == SelectionDivergenceMiddle) {
                // A middle with nothing below it carries the line on to the right and opens no
                // branch.
                if (kind(r + 1, c) == Empty)
                    continue;
                if (!appendBranchTransition(r + 1, c, out, next))
                    return error(r, c);
                pairs << qMakePair(next, c);
                continue;
            }
            return error(r, c);
        }
        for (const auto &p : qAsConst(pairs))
            if (!belowTransition(p.first, p.second, out))
                return error(p.first, p.second);
        return true;
    }

    // Starts at the end piece in column c9, moves left and prepends a heading for each joining
    // step. Steps 20, 21 and 22 so come out as STL S20, STL S21, STL S22 ahead of the joint
    // transition, which is looked for below the left end.
    bool parallelConvergence(int r, int c9, QStringList &out)
    {
        dropTrailingHeading(out);
        int number = -1;
        if (!findStepAbove(r, c9, number))
            return error(r, c9);
        QStringList heads{stl(number)};
        for (int c = c9 - 1; c >= 0; --c) {
            const int k = kind(r, c);
            if (k == ParallelConvergenceLeft) {
                if (!findStepAbove(r, c, number))
                    return error(r, c);
                heads.prepend(stl(number));
                out << heads;
                return belowStep(r + 1, c, out);
            }
            if (k == ParallelConvergenceMiddle) {
                const int above = kind(r - 1, c);
                // With an empty cell or a jump above, no step of this column takes part in the
                // convergence.
                if (above != Empty && above != Jump) {
                    if (!findStepAbove(r, c, number))
                        return error(r, c);
                    heads.prepend(stl(number));
                }
                continue;
            }
            return error(r, c);
        }
        return belowStep(r + 1, c9, out);
    }

    // Walks down from a transition or from the line a branch starts at. A step hands over to
    // belowStep; a jump needs no output here, since appendTransitionTargets has already written
    // it.
    bool belowTransition(int row, int column, QStringList &out)
    {
        for (int r = row; r < m_rows; ++r) {
            const int k = kind(r, column);
            switch (k) {
            case Step:
                out << stl(cell(r, column).number());
                out << cell(r, column).lines();
                return belowStep(r + 1, column, out);
            case VerticalLine: continue;
            case Jump:
            case SelectionConvergenceLeft:
            case SelectionConvergenceMiddle: return true;
            // Only the branch at the end piece goes on past a selection convergence, from below
            // the left end, so the part after the merge is written once.
            case SelectionConvergenceEnd: {
                int j = column - 1;
                while (j >= 0 && kind(r, j) == SelectionConvergenceMiddle)
                    --j;
                if (j < 0 || kind(r, j) != SelectionConvergenceLeft)
                    return stop(r, std::max(j, 0));
                return belowTransition(r + 1, j, out);
            }
            // A branch is written completely before the next one to its right starts.
            case ParallelDivergenceLeft:
                if (!belowTransition(r + 1, column, out))
                    return false;
                for (int j = column + 1; j < kColumns; ++j) {
                    const int lineKind = kind(r, j);
                    if (lineKind == ParallelDivergenceEnd)
                        return belowTransition(r + 1, j, out);
                    if (lineKind != ParallelDivergenceMiddle)
                        return stop(r, j);
                    if (kind(r + 1, j) != Empty && !belowTransition(r + 1, j, out))
                        return false;
                }
                return stop(r, kColumns - 1);
            default: return stop(r, column);
            }
        }
        return stop(m_rows - 1, column);
    }

    const SfcChart &m_chart;
    const int m_rows;
    QStringList *m_errors;
    int m_reported = 0;
    int m_stopRow = -1;
    int m_stopColumn = 0;
};

} // namespace

bool checkChart(const SfcChart &chart, ChartFault *fault)
{
    return Checker(chart).run(fault);
}

// Works on a local list, so out keeps its old content when the conversion fails. errors may be
// null; lines are added to what it already holds.
bool convertChart(const SfcChart &chart, QStringList &out, QStringList *errors)
{
    QStringList lines;
    if (!Converter(chart, errors).run(lines))
        return false;
    out = lines;
    return true;
}

} // namespace sfc
