// The chart's syntax check, its conversion into step-ladder lines and the rebuild of a
// chart from them, without widgets.
#include "sfcchart.h"
#include "sfcconvert.h"

#include "testregistry.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// One cell of a chart fixture. The fixtures fill it by position, so the order of the members
// matters: {2, 0, VerticalLine} gives just the place and the kind, while a reset jump has to spell
// out an empty list of lines, as in {6, 0, Jump, 0, {}, true}.
struct Cell
{
    int row;
    int column;
    int kind;
    // Line cells leave this out and keep -1. For a transition the value is ignored, because
    // chartOf() numbers transitions itself.
    int number = -1;
    QStringList lines = {};
    bool reset = false;
};

// Builds a chart by placing the cells one by one, exactly as listed, so a fixture has to name the
// end cell of a branch line itself. Pass tables to let the chart share its step and jump numbers
// with another one; without them it gets tables of its own, and equal step numbers in two fixtures
// cannot clash.
std::unique_ptr<SfcChart> chartOf(const QList<Cell> &cells,
                                  std::shared_ptr<SfcNumberTables> tables = nullptr)
{
    auto chart =
        std::make_unique<SfcChart>(tables ? tables : std::make_shared<SfcNumberTables>(), false);
    // Transitions are numbered 0, 1, 2 in the order of the list, whatever their number field says,
    // so two transitions of one fixture never share a number.
    int transition = 0;
    for (const Cell &c : cells)
        chart->placeCell(c.row, c.column, c.kind, c.kind == Transition ? transition++ : c.number,
                         c.reset, QString(), c.lines);
    return chart;
}

// The lines of the initial step in the examples. The expected texts repeat them right after "STL
// S0".
const QStringList A0{"LD M8000", "OUT Y0"};
QStringList action(int step)
{
    return {QStringLiteral("OUT Y%1").arg(step)};
}
QStringList condition(int n)
{
    return {QStringLiteral("LD X%1").arg(n)};
}

// The three worked examples: a sequence, a selection and a parallel branch.
QList<Cell> sequenceChart(bool emptyCondition = false, bool reset = false)
{
    // With emptyCondition the transition below step 20 has no lines, and the conversion then has
    // to load that step itself ("LD S20"). With reset the closing jump to step 0 is written as RST
    // in place of OUT.
    return {{0, 0, Step, 0, A0},
            {1, 0, Transition, 0, condition(1)},
            {2, 0, VerticalLine},
            {3, 0, Step, 20, action(20)},
            {4, 0, Transition, 0, emptyCondition ? QStringList() : condition(2)},
            {5, 0, VerticalLine},
            {6, 0, Jump, 0, {}, reset}};
}

QList<Cell> selectionChart()
{
    // Step 20 branches into 21 and 22, which meet again at step 23.
    // emptyBranchConditionLoadsTheStepAboveTheLine() picks a cell out of this list by its index,
    // so adding or moving entries before (5,1) breaks that test.
    return {{0, 0, Step, 0, A0},
            {1, 0, Transition, 0, condition(1)},
            {2, 0, VerticalLine},
            {3, 0, Step, 20, action(20)},
            {4, 0, SelectionDivergenceLeft},
            {4, 1, SelectionDivergenceEnd},
            {5, 0, Transition, 0, condition(2)},
            {5, 1, Transition, 0, condition(3)},
            {6, 0, Step, 21, action(21)},
            {6, 1, Step, 22, action(22)},
            {7, 0, Transition, 0, condition(4)},
            {7, 1, Transition, 0, condition(5)},
            {8, 0, SelectionConvergenceLeft},
            {8, 1, SelectionConvergenceEnd},
            {9, 0, Step, 23, action(23)},
            {10, 0, Transition, 0, condition(6)},
            {11, 0, VerticalLine},
            {12, 0, Jump, 0}};
}

QList<Cell> parallelChart(bool emptyStep21 = false)
{
    // One transition starts steps 21 and 22 together, and one transition below the convergence
    // line ends both. With emptyStep21 the left branch has a step without lines, which changes
    // where its STL line appears.
    return {{0, 0, Step, 0, A0},
            {1, 0, Transition, 0, condition(1)},
            {2, 0, ParallelDivergenceLeft},
            {2, 1, ParallelDivergenceEnd},
            {3, 0, Step, 21, emptyStep21 ? QStringList() : action(21)},
            {3, 1, Step, 22, action(22)},
            {4, 0, ParallelConvergenceLeft},
            {4, 1, ParallelConvergenceEnd},
            {5, 0, Transition, 0, condition(2)},
            {6, 0, Jump, 0}};
}

// Turns the compact "A | B | C" form of the expected values into a list of lines. The separator
// includes its spaces, so "LD X1" stays whole.
QStringList joined(const QString &bars)
{
    QStringList out;
    for (const QString &part : bars.split(QStringLiteral(" | ")))
        out << part;
    return out;
}

// Every mnemonic of the fixtures is known; the loads are the contacts.
bool contact(const QString &mnemonic, bool *known)
{
    // Anything outside this list is unknown to the rebuild. "LDX" shows that the two results are
    // independent: it starts with LD and so returns true, yet known becomes false.
    static const QStringList names{"LD", "LDI", "OUT", "SET", "RST", "MOV", "AND"};
    *known = names.contains(mnemonic);
    return mnemonic.startsWith(QLatin1String("LD"));
}

// Writes the non-empty cells as text, row by row and from left to right, so that one string
// comparison covers a whole layout. A step 20 in row 3, column 0 with one line becomes
// "(3,0)k1#20[OUT Y20]"; a reset jump gets an R after its number.
QString describe(const SfcChart &c)
{
    QStringList out;
    for (int r = 0; r < c.rowCount(); ++r)
        for (int col = 0; col < sfc::kColumns; ++col) {
            const SFCChartCell *cell = c.cellAt(r, col);
            if (cell->kind() == Empty)
                continue;
            QString s = QStringLiteral("(%1,%2)k%3").arg(r).arg(col).arg(cell->kind());
            // Transitions print no number, so the expected layouts do not depend on how the
            // rebuild numbers them.
            if (cell->kind() == Step || cell->kind() == Jump)
                s += QStringLiteral("#%1").arg(cell->number());
            if (cell->resetJump())
                s += QStringLiteral("R");
            if (!cell->lines().isEmpty())
                s += QLatin1Char('[') + cell->lines().join(QLatin1Char(';')) + QLatin1Char(']');
            out << s;
        }
    return out.join(QLatin1Char(' '));
}

} // namespace

// QTest passes the column values through the meta-type system, which needs this declaration for a
// type of our own. The macro specializes a Qt template and therefore has to stand outside the
// unnamed namespace, before the first addColumn() or QFETCH that uses the type.
Q_DECLARE_METATYPE(QList<Cell>)

class TestSfcConvert : public QObject
{
    Q_OBJECT

private slots:
    void examplesConvert_data()
    {
        QTest::addColumn<QList<Cell>>("cells");
        QTest::addColumn<QString>("lines");
        // The three examples start with the same step and condition, so these four lines are
        // shared; each row adds what follows.
        const QString head = "STL S0 | LD M8000 | OUT Y0 | LD X1 | ";
        QTest::newRow("sequence") << sequenceChart()
                                  << head + "SET S20 | STL S20 | OUT Y20 | LD X2 | OUT S0";
        // Only the line before the final OUT differs from the plain sequence: LD S20 stands where
        // LD X2 was.
        QTest::newRow("empty condition")
            << sequenceChart(true) << head + "SET S20 | STL S20 | OUT Y20 | LD S20 | OUT S0";
        QTest::newRow("reset jump")
            << sequenceChart(false, true) << head + "SET S20 | STL S20 | OUT Y20 | LD X2 | RST S0";
        // At the divergence each condition is followed at once by the SET of its own branch, and
        // the bodies of the branches come afterwards from left to right. The convergence has no
        // line of its own: both branches simply end in SET S23, and step 23 is written once, after
        // them.
        QTest::newRow("selection")
            << selectionChart()
            << head + "SET S20 | STL S20 | OUT Y20 | LD X2 | SET S21 | LD X3 | SET S22 | "
                      "STL S21 | OUT Y21 | LD X4 | SET S23 | STL S22 | OUT Y22 | LD X5 | "
                      "SET S23 | STL S23 | OUT Y23 | LD X6 | OUT S0";
        // One condition sets both steps. After the two bodies the STL lines of the last steps are
        // repeated back to back, and that pair, STL S21 and STL S22 before LD X2, expresses that
        // both branches have to be active.
        QTest::newRow("parallel")
            << parallelChart()
            << head + "SET S21 | SET S22 | STL S21 | OUT Y21 | STL S22 | OUT Y22 | STL S21 | "
                      "STL S22 | LD X2 | OUT S0";
        // A step without lines loses its STL in the body part, but the joining pair still names
        // it. Dropping it there too would let the chart go on without waiting for the left branch.
        QTest::newRow("parallel, empty last step")
            << parallelChart(true)
            << head + "SET S21 | SET S22 | STL S22 | OUT Y22 | STL S21 | STL S22 | LD X2 | "
                      "OUT S0";
    }
    void examplesConvert()
    {
        QFETCH(QList<Cell>, cells);
        QFETCH(QString, lines);
        auto chart = chartOf(cells);
        sfc::ChartFault fault;
        QVERIFY2(sfc::checkChart(*chart, &fault),
                 qPrintable(sfc::faultLine(fault.row, fault.column, fault.reason)));
        // The list starts with a stale line, so the comparison also proves that a successful
        // conversion replaces the old content and does not append to it.
        QStringList out{"old"};
        QStringList errors;
        QVERIFY2(sfc::convertChart(*chart, out, &errors), qPrintable(errors.join('\n')));
        QCOMPARE(out, joined(lines));
    }

    // A transition below a selection line with no lines of its own loads the step above
    // the line, found along the line to its left end.
    void emptyBranchConditionLoadsTheStepAboveTheLine()
    {
        QList<Cell> cells = selectionChart();
        // Index 7 is the second transition under the divergence line. Its condition is emptied
        // while its neighbour at (5,0) keeps LD X2, so only the right branch needs the search
        // along the line.
        cells[7].lines.clear(); // (5,1)
        auto chart = chartOf(cells);
        QStringList out;
        QVERIFY(sfc::convertChart(*chart, out));
        QCOMPARE(out.mid(9, 2), (QStringList{"LD S20", "SET S22"}));
    }

    // Each row is a chart with the fault expected from it. Positions are 1-based, so a cell at
    // (5,3) is reported as 6 and 4, and row 0 marks a chart that has to pass. Rows about a stray
    // cell carry a valid main column of step, transition and jump, so that the check gets as far
    // as the stray cell.
    void checkRules_data()
    {
        QTest::addColumn<QList<Cell>>("cells");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no start") << QList<Cell>{{1, 0, Step, 20}} << 1 << 1
                                  << "  start position is empty";
        QTest::newRow("second start") << QList<Cell>{{0, 0, Step, 0}, {0, 4, Step, 20}} << 1 << 5
                                      << "  start block count > 1";
        // The fault lies on the cell where column 0 stops, not on the step: the step is in row 1
        // of the message, the missing successor in row 2.
        QTest::newRow("only the initial step")
            << QList<Cell>{{0, 0, Step, 0}} << 2 << 1 << "  Column 0 is wrong, No Jump block";
        QTest::newRow("step without next")
            << QList<Cell>{{0, 0, Step, 0}, {1, 0, Transition}, {2, 0, Step, 20}} << 3 << 1
            << "  block |Step|Jump|TR|VLine| `s position is wrong, UP or DOWN is empty";
        QTest::newRow("jump above a step")
            << QList<Cell>{{0, 0, Step, 0}, {1, 0, Transition}, {2, 0, Jump, 0}, {3, 0, Step, 20}}
            << 3 << 1 << "  Please check sub blocks";
        QTest::newRow("jump without up")
            << QList<Cell>{{0, 0, Step, 0}, {1, 0, Transition}, {2, 0, Jump, 0}, {5, 3, Jump, 0}}
            << 6 << 4 << "  block |D| `s position is wrong, UP is empty";
        // The cells above and below the left end are filled, so the missing right neighbour is
        // what remains to complain about. It would lie at column index 16, which is reported as
        // 17.
        QTest::newRow("left end in column 15")
            << QList<Cell>{{0, 0, Step, 0},
                           {1, 0, Transition},
                           {2, 0, Jump, 0},
                           {1, 15, ParallelDivergenceMiddle},
                           {2, 15, ParallelDivergenceLeft},
                           {3, 15, Jump, 0}}
            << 3 << 17 << "  block |C|D| `s position is wrong, No RIGHT pos";
        // The reported place is the neighbour that does not fit, (2,1), and not the left end that
        // was being checked. A parallel line cannot be closed by the end cell of a selection line.
        QTest::newRow("right type wrong")
            << QList<Cell>{{0, 0, Step, 0},
                           {1, 0, Transition},
                           {2, 0, ParallelDivergenceLeft},
                           {2, 1, SelectionDivergenceEnd},
                           {3, 0, Step, 20},
                           {4, 0, Jump, 0}}
            << 3 << 2 << "  block |C|D| `s position is wrong, RIGHT type is wrong";
        // An empty neighbour is treated like one of the wrong kind: same place and same reason as
        // in the row above.
        QTest::newRow("line without its end cell")
            << QList<Cell>{{0, 0, Step, 0},
                           {1, 0, Transition},
                           {2, 0, ParallelDivergenceLeft},
                           {3, 0, Step, 20},
                           {4, 0, Jump, 0}}
            << 3 << 2 << "  block |C|D| `s position is wrong, RIGHT type is wrong";
        QList<Cell> toTheEdge{{0, 0, Step, 0},
                              {1, 0, Transition},
                              {2, 0, ParallelDivergenceLeft},
                              {3, 0, Step, 20},
                              {4, 0, Jump, 0}};
        // Middles fill the rest of the row, so the search for the end cell runs off the right
        // edge. The fault names the column behind the edge, 17, and not the last middle.
        for (int c = 1; c < sfc::kColumns; ++c)
            toTheEdge << Cell{2, c, ParallelDivergenceMiddle};
        QTest::newRow("middles to the last column")
            << toTheEdge << 3 << 17 << "  block |C|D| `s position is wrong, No RIGHT pos";
        QTest::newRow("convergence in row 1")
            << QList<Cell>{{0, 0, Step, 0}, {1, 0, SelectionConvergenceLeft}, {2, 0, Jump, 0}} << 2
            << 1 << "  block |C| `s position is wrong, No prev line";
        // Column 0 goes on below the line, but nothing stands under the end cell at (2,1). The
        // fault is still placed on the left end, (2,0), which is reported as 3 and 1.
        QTest::newRow("divergence branch open")
            << QList<Cell>{{0, 0, Step, 0},
                           {1, 0, Transition},
                           {2, 0, SelectionDivergenceLeft},
                           {2, 1, SelectionDivergenceEnd},
                           {3, 0, Transition},
                           {4, 0, Step, 20}}
            << 3 << 1 << "  block |D| `s position is wrong, DOWN is empty";
        // The branch under the end cell has a transition and then stops, so the cell directly
        // below is filled, but following the column down meets neither a line nor a jump.
        QTest::newRow("divergence end open")
            << QList<Cell>{{0, 0, Step, 0},
                           {1, 0, Transition},
                           {2, 0, Jump, 0},
                           {5, 3, SelectionDivergenceEnd},
                           {6, 3, Transition}}
            << 6 << 4 << "  block |D| `s position is wrong, DOWN has no end or jump block";
        QTest::newRow("convergence middle with down")
            << QList<Cell>{{0, 0, Step, 0},
                           {1, 0, Transition},
                           {2, 0, Jump, 0},
                           {4, 3, ParallelConvergenceMiddle},
                           {5, 3, Step, 20}}
            << 5 << 4 << "  block |C| `s position is wrong, DOWN is empty";
        // The upper line cell has a cell below it and passes; the fault belongs to the lower one
        // at (5,3), which has nothing underneath.
        QTest::newRow("divergence middle with up")
            << QList<Cell>{{0, 0, Step, 0},
                           {1, 0, Transition},
                           {2, 0, Jump, 0},
                           {4, 3, ParallelDivergenceMiddle},
                           {5, 3, SelectionDivergenceMiddle}}
            << 6 << 4 << "  block |D| `s position is wrong, DOWN is empty";
        QTest::newRow("step in the last row")
            << QList<Cell>{{0, 0, Step, 0}, {1, 0, Transition}, {2, 0, Jump, 0}, {299, 3, Step, 20}}
            << 300 << 4 << "  block |Step|Jump|TR|VLine| `s position is wrong, No next line";
        // A jump needs no cell after it, so the last row is allowed for it, unlike the step in the
        // row before. The two cells also hang on nothing to their left, which the check accepts.
        QTest::newRow("jump in the last row passes")
            << QList<Cell>{{0, 0, Step, 0},
                           {1, 0, Transition},
                           {2, 0, Jump, 0},
                           {298, 3, ParallelDivergenceMiddle},
                           {299, 3, Jump, 0}}
            << 0 << 0 << QString();
    }
    void checkRules()
    {
        QFETCH(QList<Cell>, cells);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, reason);
        auto chart = chartOf(cells);
        sfc::ChartFault fault;
        // For a passing chart there is no fault to compare, so the position and reason columns are
        // not looked at.
        if (row == 0) {
            QVERIFY(sfc::checkChart(*chart, &fault));
            return;
        }
        QVERIFY(!sfc::checkChart(*chart, &fault));
        QCOMPARE(fault.reason, reason);
        QCOMPARE(fault.row, row);
        QCOMPARE(fault.column, column);
        // The reason is attached directly after the colon. Its two leading blanks are part of the
        // reason and form the gap in the message.
        QCOMPARE(sfc::faultLine(fault.row, fault.column, fault.reason),
                 QStringLiteral("Row [%1] column [%2] error:").arg(row).arg(column) + reason);
    }

    // Column 0 may run down to a jump in the last row; a vertical line there has no
    // next line.
    void mainColumnToTheLastRow()
    {
        QList<Cell> cells{{0, 0, Step, 0}};
        for (int r = 1; r < sfc::kRows; ++r)
            cells << Cell{r, 0, VerticalLine};
        // The loop has put a vertical line in the last row as well; the jump takes its place in
        // the list, so no cell is placed twice.
        cells.last() = Cell{sfc::kRows - 1, 0, Jump, 0};
        auto chart = chartOf(cells);
        QVERIFY(sfc::checkChart(*chart));
        // Placing over the jump replaces it, and from here on the column ends in a line that has
        // no row to lead to.
        chart->placeCell(sfc::kRows - 1, 0, VerticalLine);
        sfc::ChartFault fault;
        QVERIFY(!sfc::checkChart(*chart, &fault));
        QCOMPARE(fault.row, sfc::kRows);
        QCOMPARE(fault.reason,
                 QStringLiteral("  block |Step|Jump|TR|VLine| `s position is wrong, No next line"));
    }

    // A transition whose target cannot be found is reported at its 1-based position, and
    // the lines the view held stay.
    void conversionFaultKeepsTheLines()
    {
        // Below the first transition the path leads over the vertical line to another transition,
        // where a step or jump would have to be. The fault names the transition that was looking
        // for its target, (1,0), and not the cell it ran into.
        auto chart = chartOf({{0, 0, Step, 0},
                              {1, 0, Transition},
                              {2, 0, VerticalLine},
                              {3, 0, Transition},
                              {4, 0, Jump, 0}});
        QStringList out{"kept"};
        QStringList errors;
        QVERIFY(!sfc::convertChart(*chart, out, &errors));
        QCOMPARE(out, QStringList{"kept"});
        QCOMPARE(errors, (QStringList{"Row [2] column [1] error:  Please check this position "
                                      "or sub SFC blocks"}));
    }

    // A chart that passes the check but whose walk stops where it writes no line of its
    // own (a transition right under the middle of a parallel line) still fails with the
    // place it stopped, so that the compile never fails without a position.
    void walkThatStopsReportsWhere()
    {
        // The middle branch begins with a transition at (3,1), while its neighbours begin with
        // steps. The check only looks at how cells fit together and passes this; the walk expects
        // something to set below each part of the parallel line, and stops there, which is
        // reported as row 4, column 2.
        auto chart = chartOf({{0, 0, Step, 0, A0},
                              {1, 0, Transition, 0, condition(1)},
                              {2, 0, ParallelDivergenceLeft},
                              {2, 1, ParallelDivergenceMiddle},
                              {2, 2, ParallelDivergenceEnd},
                              {3, 0, Step, 21, action(21)},
                              {3, 1, Transition, 0, condition(2)},
                              {3, 2, Step, 22, action(22)},
                              {4, 0, ParallelConvergenceLeft},
                              {4, 1, ParallelConvergenceMiddle},
                              {4, 2, ParallelConvergenceEnd},
                              {5, 0, Transition, 0, condition(3)},
                              {6, 0, Jump, 0}});
        sfc::ChartFault fault;
        QVERIFY2(sfc::checkChart(*chart, &fault), qPrintable(fault.reason));
        QStringList out{"kept"};
        QStringList errors;
        QVERIFY(!sfc::convertChart(*chart, out, &errors));
        QCOMPARE(out, QStringList{"kept"});
        QCOMPARE(errors, (QStringList{"Row [4] column [2] error:  Please check this position "
                                      "or sub SFC blocks"}));
    }

    // Tool input on a chart (the rules of the placement): a transition on the row below a
    // step draws its vertical line; a parallel line moves a transition out of its row; a
    // transition cuts a selection line; deleting a middle splits its line.
    void placementRules()
    {
        // The test keeps its own pointer to the tables in order to look at the step numbers
        // directly at the end.
        auto tables = std::make_shared<SfcNumberTables>();
        SfcChart chart(tables, true);
        // On empty tables the first free step number for row 3 is 10, and the first free
        // transition number is 1, as the comparisons below show.
        chart.placeSymbol(3, 0, Step, chart.firstFreeNumber(Step, 3), false, QString());
        QCOMPARE(chart.cellAt(3, 0)->number(), 10);
        chart.placeSymbol(4, 0, Transition, chart.firstFreeNumber(Transition, 4), false, {});
        QCOMPARE(chart.kindAt(5, 0), int(VerticalLine));
        QCOMPARE(chart.cellAt(4, 0)->number(), 1);
        // A step number 5 and a transition number past 511 are refused.
        chart.placeSymbol(6, 0, Jump, 1000, false, QString());
        QCOMPARE(chart.kindAt(6, 0), int(Empty));
        chart.placeSymbol(7, 1, Transition, 999, false, QString());
        QCOMPARE(chart.kindAt(7, 1), int(Empty));
        // "== D" entered on the transition's row lies one row lower; the transition stays.
        chart.placeSymbol(4, 0, ParallelDivergenceLeft, 1, false, QString());
        QCOMPARE(chart.kindAt(5, 0), int(ParallelDivergenceLeft));
        QCOMPARE(chart.kindAt(5, 1), int(ParallelDivergenceEnd));
        QCOMPARE(chart.kindAt(4, 0), int(Transition));
        // Entering the line symbol on the end cell extends the line: the old end becomes a middle
        // and a new end appears one column to the right. The next two inputs do the same and leave
        // a line over columns 0 to 4.
        chart.placeSymbol(5, 1, ParallelDivergenceLeft, 1, false, QString());
        QCOMPARE(chart.kindAt(5, 1), int(ParallelDivergenceMiddle));
        QCOMPARE(chart.kindAt(5, 2), int(ParallelDivergenceEnd));
        chart.placeSymbol(5, 2, ParallelDivergenceLeft, 1, false, QString());
        chart.placeSymbol(5, 3, ParallelDivergenceLeft, 1, false, QString());
        QCOMPARE(chart.kindAt(5, 4), int(ParallelDivergenceEnd));
        // Deleting the middle at column 2 splits the line of five cells.
        chart.deleteCell(5, 2);
        QCOMPARE(chart.kindAt(5, 1), int(ParallelDivergenceMiddle));
        QCOMPARE(chart.kindAt(5, 2), int(ParallelDivergenceEnd));
        QCOMPARE(chart.kindAt(5, 3), int(ParallelDivergenceLeft));
        QCOMPARE(chart.kindAt(5, 4), int(ParallelDivergenceEnd));
        // A selection line cut by a transition: its left neighbour becomes the end.
        chart.placeSymbol(7, 5, SelectionDivergenceLeft, 1, false, QString());
        chart.placeSymbol(7, 6, SelectionDivergenceLeft, 1, false, QString());
        QCOMPARE(chart.kindAt(7, 7), int(SelectionDivergenceEnd));
        // The transition lands on the end cell of a line over columns 5 to 7. What remains has to
        // be closed again, so the middle at column 6 turns into the end.
        chart.placeSymbol(7, 7, Transition, chart.firstFreeNumber(Transition, 7), false, {});
        QCOMPARE(chart.kindAt(7, 6), int(SelectionDivergenceEnd));
        QCOMPARE(chart.kindAt(7, 7), int(Transition));
        // A step replaced keeps its lines; its old number is free.
        chart.cellAt(3, 0)->setLines({"OUT Y1"});
        chart.placeSymbol(3, 0, Step, 12, false, QString());
        QCOMPARE(chart.cellAt(3, 0)->lines(), QStringList{"OUT Y1"});
        QVERIFY(!tables->stepUsed[10] && tables->stepUsed[12]);
    }

    // Random inputs, block deletions, undos and redos in two blocks of one program, each
    // with its own undo history: the number tables always equal a recount of the cells.
    // A redo places its recorded numbers again, so a step one block gave up and the
    // other took may come to stand in both; removing one of them keeps it used.
    void numberTablesFollowRandomEdits()
    {
        auto tables = std::make_shared<SfcNumberTables>();
        SfcChart first(tables, true);
        SfcChart second(tables, true);
        SfcChart *charts[] = {&first, &second};
        // One recorded edit. For a deletion, rows is the number of rows removed and kind and
        // number have no effect; for an input, rows is ignored. before holds the cells as they
        // were just before the edit, which is what an undo puts back.
        struct Edit
        {
            int row, column, kind, number, rows;
            bool erase;
            QList<SFCCellSnapshot> before;
        };
        // Undo and redo stacks, one pair per block. Undoing in one block does not rewind the
        // other, although both draw step numbers from the same tables.
        QList<Edit> done[2];
        QList<Edit> undone[2];
        // The fixed seed makes a failing run repeatable, so the edit number in a failure message
        // leads to the same edit again.
        QRandomGenerator random(4711);
        const int kinds[] = {Step,
                             Transition,
                             Jump,
                             VerticalLine,
                             ParallelDivergenceLeft,
                             ParallelConvergenceLeft,
                             SelectionDivergenceLeft,
                             SelectionConvergenceLeft};
        // As the chart's commands do: an input clears a jump, TR or line cell first; a
        // deletion removes every cell of its rows, branch-line ends going with their line.
        const auto apply = [](SfcChart &chart, const Edit &s) {
            if (s.erase) {
                for (int r = s.row; r < s.row + s.rows; ++r)
                    for (int c = s.column; c < sfc::kColumns; ++c) {
                        // The kind is read anew for each cell, because deleting one cell of a
                        // branch line can change its neighbours, as placementRules() shows.
                        const int k = chart.kindAt(r, c);
                        if (k != ParallelDivergenceEnd && k != ParallelConvergenceEnd &&
                            k != SelectionDivergenceEnd && k != SelectionConvergenceEnd)
                            chart.deleteCell(r, c);
                    }
                return;
            }
            if (s.kind == Jump || s.kind == Transition || s.kind == VerticalLine)
                chart.deleteCell(s.row, s.column);
            chart.placeSymbol(s.row, s.column, s.kind, s.number, false, QString());
        };
        // First and last row an edit can change, both inclusive. A deletion of 3 rows from row 10
        // gives 10 to 12. An input gives two rows on either side, since it can also write to rows
        // near its own: a transition draws a line below itself, and a parallel line may move down
        // a row. For an input on row 1 the range starts at -1 and is passed on like that.
        const auto rowsOf = [](const Edit &s) {
            return s.erase ? std::make_pair(s.row, s.row + s.rows - 1)
                           : std::make_pair(s.row - 2, s.row + 2);
        };
        int duplicates = 0;
        for (int i = 0; i < 4000; ++i) {
            const int b = random.bounded(2);
            SfcChart &chart = *charts[b];
            // Of ten values, 0 and 1 undo and 2 redoes. When the stack concerned is empty, the
            // round makes a new edit instead, so the first rounds are not wasted.
            const int choice = random.bounded(10);
            if (choice <= 1 && !done[b].isEmpty()) {
                Edit s = done[b].takeLast();
                chart.restore(s.before);
                undone[b] << s;
            } else if (choice == 2 && !undone[b].isEmpty()) {
                Edit s = undone[b].takeLast();
                const auto rows = rowsOf(s);
                // The redone edit gets a fresh snapshot of the rows as they stand now, so that a
                // later undo returns to the state just before this redo.
                s.before = chart.snapshotRows(rows.first, rows.second);
                apply(chart, s);
                done[b] << s;
            } else {
                Edit s;
                // The upper bound is exclusive: rows 1 to 29, and 1 to 5 rows for a deletion. The
                // small area makes edits meet and overwrite each other often.
                s.row = random.bounded(1, 30);
                s.column = random.bounded(sfc::kColumns);
                s.erase = random.bounded(4) == 0;
                s.rows = random.bounded(1, 6);
                s.kind = kinds[random.bounded(8)];
                // Jumps may aim at any number from 0 to 39, whether such a step exists or not, and
                // several may share a target. Steps and transitions take the next free number, and
                // line symbols are given 1 as in placementRules().
                s.number = s.kind == Jump ? random.bounded(40)
                           : s.kind == Step || s.kind == Transition
                               ? chart.firstFreeNumber(s.kind, s.row)
                               : 1;
                // A step number that is already in use is not entered, so a new input never adds a
                // second holder by itself. Nothing has changed at this point, so the recount is
                // skipped along with the edit.
                if (s.kind == Step && tables->stepUsed[size_t(s.number)])
                    continue;
                const auto rows = rowsOf(s);
                s.before = chart.snapshotRows(rows.first, rows.second);
                apply(chart, s);
                done[b] << s;
                // A new edit invalidates what could be redone, but only in its own block.
                undone[b].clear();
            }
            SfcNumberTables counted;
            // Transition numbers belong to a block, so they are counted separately for each of the
            // two charts. Steps and jumps go into one count over both, because those tables are
            // shared.
            std::array<int, sfc::kTransitionNumbers> trCounted[2]{};
            for (int k = 0; k < 2; ++k)
                for (int r = 0; r < charts[k]->rowCount(); ++r)
                    for (int c = 0; c < sfc::kColumns; ++c) {
                        const SFCChartCell *cell = charts[k]->cellAt(r, c);
                        if (cell->kind() == Step)
                            ++counted.stepUsed[size_t(cell->number())];
                        else if (cell->kind() == Jump)
                            ++counted.jumpCount[size_t(cell->number())];
                        else if (cell->kind() == Transition)
                            ++trCounted[k][size_t(cell->number())];
                    }
            const QString at = QStringLiteral("edit %1 in block %2 (%3)").arg(i).arg(b).arg(choice);
            // The tables hold counts, not flags. If a step stands in both blocks its entry has to
            // be 2, so that removing one of them leaves 1 and the number stays used.
            QVERIFY2(counted.stepUsed == tables->stepUsed, qPrintable(at));
            QVERIFY2(counted.jumpCount == tables->jumpCount, qPrintable(at));
            // The chart only tells whether a transition number is used, so the count is reduced to
            // more than zero before comparing.
            for (int k = 0; k < 2; ++k)
                for (int n = 0; n < sfc::kTransitionNumbers; ++n)
                    QVERIFY2(charts[k]->trUsed(n) == (trCounted[k][size_t(n)] > 0), qPrintable(at));
            // Adds up, over all rounds, the step numbers held more than once. A duplicate that
            // lasts ten rounds counts ten times; only zero or not zero matters at the end.
            duplicates += int(std::count_if(counted.stepUsed.begin(), counted.stepUsed.end(),
                                            [](int n) { return n > 1; }));
        }
        // The run met the case the counts are for.
        QVERIFY(duplicates > 0);
    }

    // The layouts are written in the form of describe(), which prints kinds as bare numbers, so
    // renumbering the kinds changes these texts. The rebuilt cells stand where the fixture had
    // them, including the vertical lines, which leave no trace in the converted lines. The one
    // difference is the TRAN that the rebuild adds at the end of each condition.
    void examplesRebuild_data()
    {
        QTest::addColumn<QList<Cell>>("cells");
        QTest::addColumn<QString>("layout");
        QTest::newRow("sequence")
            << sequenceChart()
            << "(0,0)k1#0[LD M8000;OUT Y0] (1,0)k3[LD X1;TRAN] (2,0)k16 (3,0)k1#20[OUT Y20] "
               "(4,0)k3[LD X2;TRAN] (5,0)k16 (6,0)k2#0";
        QTest::newRow("reset jump")
            << sequenceChart(false, true)
            << "(0,0)k1#0[LD M8000;OUT Y0] (1,0)k3[LD X1;TRAN] (2,0)k16 (3,0)k1#20[OUT Y20] "
               "(4,0)k3[LD X2;TRAN] (5,0)k16 (6,0)k2#0R";
        QTest::newRow("selection")
            << selectionChart()
            << "(0,0)k1#0[LD M8000;OUT Y0] (1,0)k3[LD X1;TRAN] (2,0)k16 (3,0)k1#20[OUT Y20] "
               "(4,0)k10 (4,1)k12 (5,0)k3[LD X2;TRAN] (5,1)k3[LD X3;TRAN] (6,0)k1#21[OUT Y21] "
               "(6,1)k1#22[OUT Y22] (7,0)k3[LD X4;TRAN] (7,1)k3[LD X5;TRAN] (8,0)k13 (8,1)k15 "
               "(9,0)k1#23[OUT Y23] (10,0)k3[LD X6;TRAN] (11,0)k16 (12,0)k2#0";
        QTest::newRow("parallel")
            << parallelChart()
            << "(0,0)k1#0[LD M8000;OUT Y0] (1,0)k3[LD X1;TRAN] (2,0)k4 (2,1)k6 "
               "(3,0)k1#21[OUT Y21] (3,1)k1#22[OUT Y22] (4,0)k7 (4,1)k9 (5,0)k3[LD X2;TRAN] "
               "(6,0)k2#0";
    }
    void examplesRebuild()
    {
        QFETCH(QList<Cell>, cells);
        QFETCH(QString, layout);
        auto chart = chartOf(cells);
        QStringList lines;
        QVERIFY(sfc::convertChart(*chart, lines));
        // The rebuilt chart needs tables of its own. The source chart is still alive and holds the
        // same step numbers, which would make them count as taken by another block.
        auto tables = std::make_shared<SfcNumberTables>();
        SfcChart rebuilt(tables, false);
        // The rebuild works on a copy, because the original lines are compared again at the end.
        QStringList given = lines;
        QVERIFY(sfc::rebuildChart(rebuilt, given, contact));
        QCOMPARE(describe(rebuilt), layout);
        // 1 stands for a block shown as a chart; the tests of failing rebuilds expect 2.
        QCOMPARE(rebuilt.blockMode(), 1);
        // The number tables mirror the cells.
        QVERIFY(tables->stepUsed[0] && tables->stepUsed[20] == (layout.contains("#20")));
        QCOMPARE(tables->jumpCount[0], 1);
        // Transitions are numbered from 0 upwards. None of the examples has as many as 20, so a
        // used 20 would mean that a step number ended up among them.
        QVERIFY(rebuilt.trUsed(0) && !rebuilt.trUsed(20));
        QStringList again;
        QVERIFY(sfc::convertChart(rebuilt, again));
        QStringList plain = again;
        // The second conversion carries the TRAN lines stored in the rebuilt transitions. Once
        // they are removed, the text has to be the same as the first.
        plain.removeAll(QStringLiteral("TRAN"));
        QCOMPARE(plain, lines);
    }

    // Input that has to end up as ladder lines, and the lines the block keeps. They stay as given,
    // even where the beginning would form a chart; only a leading RET is dropped.
    void linesThatFormNoChart_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("ladder") << QStringList{"LD X0", "OUT Y0"} << QStringList{"LD X0", "OUT Y0"};
        QTest::newRow("leading RET")
            << QStringList{"RET", "LD X0", "OUT Y0"} << QStringList{"LD X0", "OUT Y0"};
        QTest::newRow("too short")
            << QStringList{"STL S0", "OUT Y0"} << QStringList{"STL S0", "OUT Y0"};
        QTest::newRow("unknown mnemonic")
            << QStringList{"STL S0", "OUT Y0", "LDX X1", "SET S20", "STL S20", "LD X2", "OUT S0"}
            << QStringList{"STL S0", "OUT Y0", "LDX X1", "SET S20", "STL S20", "LD X2", "OUT S0"};
        QTest::newRow("step number 1000")
            << QStringList{"STL S0", "LD X1", "SET S1000", "STL S1000", "LD X2", "OUT S0"}
            << QStringList{"STL S0", "LD X1", "SET S1000", "STL S1000", "LD X2", "OUT S0"};
        QStringList wide{"STL S0", "LD X1"};
        // Sets S10 to S26 from one condition. Each parallel branch takes a column, and 17 of them
        // are more than a row holds.
        for (int n = 0; n < 17; ++n)
            wide << QStringLiteral("SET S%1").arg(10 + n);
        wide << "STL S10"
             << "LD X2"
             << "OUT S0";
        QTest::newRow("17 parallel branches") << wide << wide;
        // The first three lines are a complete chart with a jump back to S0. The two after it
        // belong to no step, so the whole block stays a ladder and nothing is cut off.
        QTest::newRow("lines after the chart")
            << QStringList{"STL S0", "LD X1", "OUT S0", "LD X3", "OUT Y3"}
            << QStringList{"STL S0", "LD X1", "OUT S0", "LD X3", "OUT Y3"};
    }
    void linesThatFormNoChart()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, kept);
        auto tables = std::make_shared<SfcNumberTables>();
        SfcChart chart(tables, false);
        QStringList given = lines;
        QVERIFY(!sfc::rebuildChart(chart, given, contact));
        QCOMPARE(chart.blockMode(), 2);
        // A ladder-only block carries a mark in its first cell, where a chart would have its
        // initial step.
        QCOMPARE(chart.kindAt(0, 0), int(LadderBlockMark));
        QCOMPARE(chart.stlLines(), kept);
        // Some of the inputs fail only after valid steps, for instance S0 before S1000. The loop
        // makes sure that no number of such an attempt stays reserved.
        for (int n = 0; n < sfc::kStepNumbers; ++n)
            QVERIFY(!tables->stepUsed[n] && tables->jumpCount[n] == 0);
    }

    // A step number another block holds makes a ladder-only block and leaves the other
    // block's numbers alone.
    void stepTakenByAnotherBlock()
    {
        auto tables = std::make_shared<SfcNumberTables>();
        // The other chart holds steps 0 and 20 and a jump to 0. It has to live until the end of
        // the test, since the comparisons below are about its numbers.
        auto other = chartOf(sequenceChart(), tables);
        QVERIFY(tables->stepUsed[20]);
        SfcChart chart(tables, false);
        // The block starts at S1 and not at S0, so that S20 is the only number in conflict.
        QStringList lines{"STL S1", "LD X1", "SET S20", "STL S20", "LD X2", "OUT S1"};
        QVERIFY(!sfc::rebuildChart(chart, lines, contact));
        QCOMPARE(chart.blockMode(), 2);
        QVERIFY(tables->stepUsed[20] && tables->stepUsed[0]);
        // The single jump to step 0 is the one of the other block; a cleanup that reset the shared
        // tables as a whole would lose it.
        QCOMPARE(tables->jumpCount[0], 1);
    }

    // Charts with nested branches and jumps: the conversion of the rebuilt chart is the
    // conversion of the chart.
    void convertRebuildConvert_data()
    {
        QTest::addColumn<QList<Cell>>("cells");
        // The branches do not meet again: the right one jumps to step 0 straight after its
        // condition, the left one goes back to step 20 with a reset jump. A rebuild therefore has
        // to manage without a convergence line.
        QTest::newRow("selection with a jump branch")
            << QList<Cell>{{0, 0, Step, 0, A0},
                           {1, 0, Transition, 0, condition(1)},
                           {2, 0, VerticalLine},
                           {3, 0, Step, 20, action(20)},
                           {4, 0, SelectionDivergenceLeft},
                           {4, 1, SelectionDivergenceEnd},
                           {5, 0, Transition, 0, condition(2)},
                           {5, 1, Transition, 0, condition(3)},
                           {6, 0, Step, 21, action(21)},
                           {6, 1, Jump, 0},
                           {7, 0, Transition, 0, condition(4)},
                           {8, 0, VerticalLine},
                           {9, 0, Jump, 20, {}, true}};
        // The left branch has two steps and the right one only one, so vertical lines in rows 8 to
        // 10 of column 1 fill the gap down to the convergence line. The converted lines say
        // nothing about this padding, so the rebuild has to work it out.
        QTest::newRow("selection of unequal branches")
            << QList<Cell>{{0, 0, Step, 0, A0},
                           {1, 0, Transition, 0, condition(1)},
                           {2, 0, VerticalLine},
                           {3, 0, Step, 20, action(20)},
                           {4, 0, SelectionDivergenceLeft},
                           {4, 1, SelectionDivergenceEnd},
                           {5, 0, Transition, 0, condition(2)},
                           {5, 1, Transition, 0, condition(3)},
                           {6, 0, Step, 21, action(21)},
                           {6, 1, Step, 22, action(22)},
                           {7, 0, Transition, 0, condition(4)},
                           {7, 1, Transition, 0, condition(5)},
                           {8, 0, VerticalLine},
                           {8, 1, VerticalLine},
                           {9, 0, Step, 25, action(25)},
                           {9, 1, VerticalLine},
                           {10, 0, Transition, 0, condition(6)},
                           {10, 1, VerticalLine},
                           {11, 0, SelectionConvergenceLeft},
                           {11, 1, SelectionConvergenceEnd},
                           {12, 0, Step, 23, action(23)},
                           {13, 0, Transition, 0, condition(8)},
                           {14, 0, VerticalLine},
                           {15, 0, Jump, 0}};
        // Three branches need a middle cell in both lines, which the two-branch examples never
        // produce.
        QTest::newRow("three-way parallel") << QList<Cell>{{0, 0, Step, 0, A0},
                                                           {1, 0, Transition, 0, condition(1)},
                                                           {2, 0, ParallelDivergenceLeft},
                                                           {2, 1, ParallelDivergenceMiddle},
                                                           {2, 2, ParallelDivergenceEnd},
                                                           {3, 0, Step, 21, action(21)},
                                                           {3, 1, Step, 22, action(22)},
                                                           {3, 2, Step, 23, action(23)},
                                                           {4, 0, ParallelConvergenceLeft},
                                                           {4, 1, ParallelConvergenceMiddle},
                                                           {4, 2, ParallelConvergenceEnd},
                                                           {5, 0, Transition, 0, condition(2)},
                                                           {6, 0, Jump, 0}};
        QTest::newRow("selection of three") << QList<Cell>{{0, 0, Step, 0, A0},
                                                           {1, 0, Transition, 0, condition(1)},
                                                           {2, 0, VerticalLine},
                                                           {3, 0, Step, 20, action(20)},
                                                           {4, 0, SelectionDivergenceLeft},
                                                           {4, 1, SelectionDivergenceMiddle},
                                                           {4, 2, SelectionDivergenceEnd},
                                                           {5, 0, Transition, 0, condition(2)},
                                                           {5, 1, Transition, 0, condition(3)},
                                                           {5, 2, Transition, 0, condition(4)},
                                                           {6, 0, Step, 21, action(21)},
                                                           {6, 1, Step, 22, action(22)},
                                                           {6, 2, Step, 23, action(23)},
                                                           {7, 0, Transition, 0, condition(5)},
                                                           {7, 1, Transition, 0, condition(6)},
                                                           {7, 2, Transition, 0, condition(7)},
                                                           {8, 0, SelectionConvergenceLeft},
                                                           {8, 1, SelectionConvergenceMiddle},
                                                           {8, 2, SelectionConvergenceEnd},
                                                           {9, 0, Step, 24, action(24)},
                                                           {10, 0, Transition, 0, condition(8)},
                                                           {11, 0, VerticalLine},
                                                           {12, 0, Jump, 0}};
    }
    // Only the lines are compared here, not the cells, so the rebuild is free to place the cells
    // differently as long as the result passes the check and means the same.
    void convertRebuildConvert()
    {
        QFETCH(QList<Cell>, cells);
        auto chart = chartOf(cells);
        sfc::ChartFault fault;
        QVERIFY2(sfc::checkChart(*chart, &fault),
                 qPrintable(sfc::faultLine(fault.row, fault.column, fault.reason)));
        QStringList lines;
        QStringList errors;
        QVERIFY2(sfc::convertChart(*chart, lines, &errors), qPrintable(errors.join('\n')));
        SfcChart rebuilt(std::make_shared<SfcNumberTables>(), false);
        QStringList given = lines;
        QVERIFY2(sfc::rebuildChart(rebuilt, given, contact),
                 qPrintable(lines.join(" | ") + "\n" + describe(rebuilt)));
        // A rebuild that reports success must also give a chart that the check accepts, otherwise
        // the user could not compile a program just loaded.
        QVERIFY2(sfc::checkChart(rebuilt, &fault),
                 qPrintable(sfc::faultLine(fault.row, fault.column, fault.reason) + "\n" +
                            describe(rebuilt)));
        QStringList again;
        QVERIFY(sfc::convertChart(rebuilt, again));
        again.removeAll(QStringLiteral("TRAN"));
        lines.removeAll(QStringLiteral("TRAN"));
        QCOMPARE(again, lines);
    }
};

// The class is defined in a source file, so the moc output has to be included at the end of that
// same file, after the class.
TV_TEST_CLASS(TestSfcConvert)
#include "tst_sfcconvert.moc"
