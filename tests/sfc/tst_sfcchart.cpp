// The step chart's cells and number tables, the table model over them, the painting
// rules of the 23 images and the monitor pass.
#include "sfcchart.h"
#include "sfcchartmodel.h"
#include "sfcpaintrules.h"

#include "testregistry.h"

#include <QSignalSpy>
#include <QTest>

using sfc::ChartImage;

// Needed for the image column of imageOfACell, whose values pass through QVariant.
Q_DECLARE_METATYPE(sfc::ChartImage)

namespace {

// The arguments of one placeCell call, so that a table row can describe a small chart as a list.
// Number and reset can be left out for kinds that have none.
struct Placed
{
    int row;
    int column;
    int kind;
    int number = -1;
    bool reset = false;
};

} // namespace
// The macro specialises a Qt template and so must stand in the global namespace; that is why the
// unnamed one is closed before it.
Q_DECLARE_METATYPE(QList<Placed>)

class TestSfcChart : public QObject
{
    Q_OBJECT

private slots:
    void newBlocks()
    {
        // Both charts share these tables, as the blocks of one program do; this is how the second
        // knows which steps the first has taken.
        auto tables = std::make_shared<SfcNumberTables>();
        // The true asks for the initial cells: step, transition, vertical line and a jump back.
        SfcChart first(tables, true);
        QCOMPARE(first.rowCount(), 300);
        QCOMPARE(first.rowAt(299)->rowKind(), 2);
        QCOMPARE(first.rowAt(3)->rowKind(), 0);
        QCOMPARE(first.kindAt(0, 0), int(Step));
        QCOMPARE(first.cellAt(0, 0)->number(), 0);
        QCOMPARE(first.kindAt(1, 0), int(Transition));
        QCOMPARE(first.cellAt(1, 0)->number(), 0);
        QCOMPARE(first.kindAt(2, 0), int(VerticalLine));
        // Initial steps are unique across the program's blocks; transitions per block.
        SfcChart second(tables, true);
        // Step 0 is taken by the first chart, so the second starts with 1. Its transition is 0
        // again because transitions are counted within the chart.
        QCOMPARE(second.cellAt(0, 0)->number(), 1);
        QCOMPARE(second.cellAt(1, 0)->number(), 0);
        // Each main column ends in row 3 with a jump back to its own initial step, so a
        // new block checks and compiles as it is made.
        for (const SfcChart *chart : {&first, &second}) {
            QCOMPARE(chart->kindAt(3, 0), int(Jump));
            QCOMPARE(chart->cellAt(3, 0)->number(), chart->cellAt(0, 0)->number());
            QCOMPARE(chart->kindAt(4, 0), 0);
        }
        // Each chart's closing jump adds one to the count of its own initial step.
        QCOMPARE(tables->jumpCount[0], 1);
        QCOMPARE(tables->jumpCount[1], 1);
        // Mode 2 puts only the mark in the grid. Step 2 would be the next free one and must stay
        // free, as such a block has no steps.
        SfcChart ladder(tables, true, 2);
        QCOMPARE(ladder.kindAt(0, 0), int(LadderBlockMark));
        QCOMPARE(ladder.kindAt(1, 0), 0);
        QCOMPARE(ladder.kindAt(3, 0), 0);
        QCOMPARE(ladder.blockMode(), 2);
        QVERIFY(!tables->stepUsed[2]);
    }

    void cellsAndRowsOutsideTheGrid()
    {
        // A chart can work without shared tables; the null pointer is accepted here and in the
        // tests below.
        SfcChart chart(nullptr, false);
        // Outside the grid cellAt gives a null pointer, so callers must test it. The last valid
        // cell is row 299, column 15.
        QVERIFY(!chart.cellAt(-1, 0));
        QVERIFY(!chart.cellAt(0, -1));
        QVERIFY(!chart.cellAt(0, 16));
        QVERIFY(!chart.cellAt(300, 0));
        QVERIFY(chart.cellAt(299, 15));
        // Unlike cellAt, kindAt needs no check beforehand: outside the grid it gives 0, the same
        // as for an empty cell. Looking at a neighbour past the edge is therefore harmless.
        QCOMPARE(chart.kindAt(300, 0), 0);
        // A bad place, number or kind makes placeCell return false. The limit depends on the kind:
        // 1000 is too high for a step, 512 for a transition.
        QVERIFY(!chart.placeCell(0, 16, Step, 10));
        QVERIFY(!chart.placeCell(0, 0, Step, 1000));
        QVERIFY(!chart.placeCell(0, 0, Transition, 512));
        QVERIFY(!chart.placeCell(0, 0, 18));
        // A refused call must leave the cell as it was and not fill it halfway.
        QVERIFY(chart.cellAt(0, 0)->isEmpty());
    }

    // The tables always hold exactly the numbers of the existing cells.
    void tablesFollowTheCells()
    {
        auto tables = std::make_shared<SfcNumberTables>();
        {
            // The inner block ends the chart's life while the tables live on, so the checks after
            // it see what the destructor released.
            SfcChart chart(tables, false);
            QVERIFY(chart.placeCell(3, 0, Step, 10));
            QVERIFY(chart.placeCell(6, 1, Jump, 10));
            QVERIFY(chart.placeCell(9, 1, Jump, 10, true));
            QVERIFY(chart.placeCell(4, 0, Transition, 7));
            QVERIFY(tables->stepUsed[10]);
            // Both jumps go to step 10 and the reset flag makes no difference, which gives 2.
            QCOMPARE(tables->jumpCount[10], 2);
            QVERIFY(chart.trUsed(7));
            // Steps 0 to 9 are free as well, yet with false the answer is 11, so the search passes
            // over the low numbers. Transitions have no such gap: with only 7 taken the first free
            // one is 0.
            QCOMPARE(chart.firstFreeStep(false), 11);
            QCOMPARE(chart.firstFreeTransition(), 0);
            // Replacing content releases the old numbers.
            QVERIFY(chart.placeCell(6, 1, VerticalLine));
            QCOMPARE(tables->jumpCount[10], 1);
            // Step 10 goes away while the jump at row 9 still points to it. That is allowed: the
            // step is released, and the jump keeps its count until the jump itself goes.
            QVERIFY(chart.placeCell(3, 0, Step, 11));
            QVERIFY(!tables->stepUsed[10]);
            QVERIFY(tables->stepUsed[11]);
            QVERIFY(chart.clearCell(4, 0));
            QVERIFY(!chart.trUsed(7));
            QCOMPARE(chart.cellAt(9, 1)->resetJump(), 1);
        }
        // A view that goes releases its steps and jumps.
        QVERIFY(!tables->stepUsed[11]);
        // The last jump to 10 was never cleared by hand, so the destructor must have counted it
        // down.
        QCOMPARE(tables->jumpCount[10], 0);
    }

    void clearAllEmptiesTheProgramTables()
    {
        auto tables = std::make_shared<SfcNumberTables>();
        // This chart takes step 0 first, which leaves step 1 for the one that is cleared.
        SfcChart other(tables, true);
        SfcChart chart(tables, true);
        chart.setComment(QStringLiteral("c"));
        chart.stlLines() << QStringLiteral("LD X0");
        chart.clearAll();
        QVERIFY(chart.cellAt(0, 0)->isEmpty());
        QVERIFY(chart.comment().isEmpty());
        QVERIFY(chart.stlLines().isEmpty());
        // Both entries are free afterwards, also step 0 that the other chart had taken: clearAll
        // empties the shared tables as a whole and not just this chart's share.
        QVERIFY(!tables->stepUsed[0] && !tables->stepUsed[1]);
        QVERIFY(!chart.trUsed(0));
        // The chart had step 1 before; with the tables empty the search for an initial step begins
        // at 0 again.
        chart.initFirstStep();
        QCOMPARE(chart.cellAt(0, 0)->number(), 0);
    }

    void cellClearKeepsTheMonitorState()
    {
        SFCChartCell cell;
        cell.setKind(Step);
        cell.setNumber(4);
        cell.setNote(QStringLiteral("n"));
        cell.lines() << QStringLiteral("OUT Y0");
        // The state comes from monitoring and is not part of the cell's content, so clear leaves
        // it alone and isEmpty does not look at it.
        cell.setMonitorState(1);
        QVERIFY(!cell.isEmpty());
        cell.clear();
        QVERIFY(cell.isEmpty());
        QVERIFY(cell.lines().isEmpty());
        QVERIFY(cell.note().isEmpty());
        QCOMPARE(cell.monitorState(), 1);
    }

    void modelOverTheChart()
    {
        SfcChart chart(nullptr, true);
        chart.cellAt(0, 0)->setNote(QStringLiteral("first step"));
        SFCLeftTableViewModel model;
        // Before setRows the model has no chart and must answer with no rows and null cells.
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.cellAt(0, 0));
        // The model works on the chart's own cells through this pointer. The chart is declared
        // first and so outlives the model.
        model.setRows(&chart);
        QCOMPARE(model.rowCount(), 300);
        QCOMPARE(model.columnCount(), 16);
        QVERIFY(!model.cellAt(0, 16));
        QCOMPARE(model.cellAt(1, 0)->kind(), int(Transition));
        // The note serves as the tooltip. A cell without one gives an invalid variant, and so does
        // the display role, even for a step.
        QCOMPARE(model.data(model.index(0, 0), Qt::ToolTipRole).toString(),
                 QStringLiteral("first step"));
        QVERIFY(!model.data(model.index(1, 0), Qt::ToolTipRole).isValid());
        QVERIFY(!model.data(model.index(0, 0), Qt::DisplayRole).isValid());
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.cellChanged(4, 5);
        // One signal whose two corners are the same index, so that a view has just this cell to
        // repaint.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(4, 5));
        QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(4, 5));
    }

    // Each row lists the cells to place, the cell to look at, and the image with its resource
    // path. Pairs of rows differ in a single neighbour to show what the choice depends on.
    void imageOfACell_data()
    {
        QTest::addColumn<QList<Placed>>("cells");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<ChartImage>("image");
        QTest::addColumn<QString>("name");
        using P = QList<Placed>;
        QTest::newRow("empty") << P{} << 3 << 3 << ChartImage::None << "";
        QTest::newRow("step") << P{{3, 1, Step, 10}} << 3 << 1 << ChartImage::Step
                              << ":/images/SFC_Step.png";
        QTest::newRow("initial step") << P{{0, 0, Step, 0}} << 0 << 0 << ChartImage::StepStart
                                      << ":/images/SFC_Step_Start.png";
        // The step's image depends on the whole chart: a jump to number 10 in row 9, column 4
        // changes the picture of step 10 in row 3.
        QTest::newRow("jump target") << P{{3, 1, Step, 10}, {9, 4, Jump, 10}} << 3 << 1
                                     << ChartImage::StepJump << ":/images/SFC_Step_Jump.png";
        QTest::newRow("initial jump target")
            << P{{0, 0, Step, 0}, {9, 4, Jump, 0}} << 0 << 0 << ChartImage::StepStartJump
            << ":/images/SFC_Step_Start_Jump.png";
        // A jump with the reset flag marks its target in the same way, though the jump itself has
        // another picture than a plain one.
        QTest::newRow("reset jump counts as target")
            << P{{3, 1, Step, 10}, {9, 4, Jump, 10, true}} << 3 << 1 << ChartImage::StepJump
            << ":/images/SFC_Step_Jump.png";
        QTest::newRow("jump") << P{{9, 4, Jump, 10}} << 9 << 4 << ChartImage::Jump
                              << ":/images/SFC_Jump.png";
        QTest::newRow("reset jump") << P{{9, 4, Jump, 10, true}} << 9 << 4 << ChartImage::ResetJump
                                    << ":/images/SFC_Jump2.png";
        QTest::newRow("transition") << P{{1, 0, Transition, 0}} << 1 << 0 << ChartImage::Transition
                                    << ":/images/SFC_TR.png";
        QTest::newRow("parallel divergence left")
            << P{{2, 0, ParallelDivergenceLeft}} << 2 << 0 << ChartImage::ParallelDivergenceLeft
            << ":/images/SFC_D_Double_Left.png";
        // The left end of a convergence is drawn with the divergence image, so two kinds share one
        // picture. The selection kinds do the same further down.
        QTest::newRow("parallel convergence left")
            << P{{2, 0, ParallelConvergenceLeft}} << 2 << 0 << ChartImage::ParallelDivergenceLeft
            << ":/images/SFC_D_Double_Left.png";
        QTest::newRow("parallel divergence middle, below taken")
            << P{{2, 1, ParallelDivergenceMiddle}, {3, 1, Step, 10}} << 2 << 1
            << ChartImage::ParallelDivergenceMiddle << ":/images/SFC_D_Double_Middle.png";
        // A divergence middle looks at the cell below. With row 3 empty in this column it gets the
        // second variant, with a step there the first.
        QTest::newRow("parallel divergence middle, below empty")
            << P{{2, 1, ParallelDivergenceMiddle}} << 2 << 1
            << ChartImage::ParallelDivergenceMiddle2 << ":/images/SFC_D_Double_Middle2.png";
        // There is no row 300, and the missing cell counts as empty.
        QTest::newRow("parallel divergence middle on the last row")
            << P{{299, 1, ParallelDivergenceMiddle}} << 299 << 1
            << ChartImage::ParallelDivergenceMiddle2 << ":/images/SFC_D_Double_Middle2.png";
        QTest::newRow("parallel divergence end")
            << P{{2, 2, ParallelDivergenceEnd}} << 2 << 2 << ChartImage::ParallelDivergenceEnd
            << ":/images/SFC_D_Double_End.png";
        QTest::newRow("parallel convergence middle, above taken")
            << P{{5, 1, ParallelConvergenceMiddle}, {4, 1, Transition, 3}} << 5 << 1
            << ChartImage::ParallelConvergenceMiddle << ":/images/SFC_C_Double_Middle.png";
        // A convergence middle looks at the cell above instead. For the parallel kind a jump there
        // counts as if the cell were empty.
        QTest::newRow("parallel convergence middle, above a jump")
            << P{{5, 1, ParallelConvergenceMiddle}, {4, 1, Jump, 10}} << 5 << 1
            << ChartImage::ParallelConvergenceMiddle2 << ":/images/SFC_C_Double_Middle2.png";
        QTest::newRow("parallel convergence middle, above empty")
            << P{{5, 1, ParallelConvergenceMiddle}} << 5 << 1
            << ChartImage::ParallelConvergenceMiddle2 << ":/images/SFC_C_Double_Middle2.png";
        QTest::newRow("parallel convergence end")
            << P{{5, 2, ParallelConvergenceEnd}} << 5 << 2 << ChartImage::ParallelConvergenceEnd
            << ":/images/SFC_C_Double_End.png";
        QTest::newRow("selection divergence left")
            << P{{2, 0, SelectionDivergenceLeft}} << 2 << 0 << ChartImage::SelectionDivergenceLeft
            << ":/images/SFC_D_Signal_Left.png";
        QTest::newRow("selection convergence left")
            << P{{2, 0, SelectionConvergenceLeft}} << 2 << 0 << ChartImage::SelectionDivergenceLeft
            << ":/images/SFC_D_Signal_Left.png";
        QTest::newRow("selection divergence middle, below taken")
            << P{{2, 1, SelectionDivergenceMiddle}, {3, 1, VerticalLine}} << 2 << 1
            << ChartImage::SelectionDivergenceMiddle << ":/images/SFC_D_Signal_Middle.png";
        QTest::newRow("selection divergence middle, below empty")
            << P{{2, 1, SelectionDivergenceMiddle}} << 2 << 1
            << ChartImage::SelectionDivergenceMiddle2 << ":/images/SFC_D_Signal_Middle2.png";
        QTest::newRow("selection divergence end")
            << P{{2, 2, SelectionDivergenceEnd}} << 2 << 2 << ChartImage::SelectionDivergenceEnd
            << ":/images/SFC_D_Signal_End.png";
        // Here the selection kind differs from the parallel one: a jump above counts as taken and
        // gives the first variant.
        QTest::newRow("selection convergence middle, above a jump")
            << P{{5, 1, SelectionConvergenceMiddle}, {4, 1, Jump, 10}} << 5 << 1
            << ChartImage::SelectionConvergenceMiddle << ":/images/SFC_C_Signal_Middle.png";
        QTest::newRow("selection convergence middle, above empty")
            << P{{5, 1, SelectionConvergenceMiddle}} << 5 << 1
            << ChartImage::SelectionConvergenceMiddle2 << ":/images/SFC_C_Signal_Middle2.png";
        // Row 0 has nothing above it, which again counts as empty.
        QTest::newRow("selection convergence middle on row 0")
            << P{{0, 1, SelectionConvergenceMiddle}} << 0 << 1
            << ChartImage::SelectionConvergenceMiddle2 << ":/images/SFC_C_Signal_Middle2.png";
        QTest::newRow("selection convergence end")
            << P{{5, 2, SelectionConvergenceEnd}} << 5 << 2 << ChartImage::SelectionConvergenceEnd
            << ":/images/SFC_C_Signal_End.png";
        QTest::newRow("vertical line")
            << P{{2, 0, VerticalLine}} << 2 << 0 << ChartImage::VerticalLine
            << ":/images/SFC_Vertical_Line.png";
        QTest::newRow("ladder block") << P{{0, 0, LadderBlockMark}} << 0 << 0
                                      << ChartImage::LadderBlock << ":/images/SFC_LD.png";
    }
    void imageOfACell()
    {
        QFETCH(QList<Placed>, cells);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(ChartImage, image);
        QFETCH(QString, name);
        SfcChart chart(nullptr, false);
        // The cells are placed in list order into an empty chart. A placement that is refused
        // fails the row at once, so a mistyped entry cannot pass unseen.
        for (const Placed &p : cells)
            QVERIFY(chart.placeCell(p.row, p.column, p.kind, p.number, p.reset));
        // The choice of the image and its path are checked apart, so a failure shows which of the
        // two is wrong.
        QCOMPARE(sfc::imageFor(chart, row, column), image);
        QCOMPARE(QString::fromLatin1(sfc::imageName(image)), name);
    }

    void gridDotsNumbersAndActiveMark()
    {
        SfcChart chart(nullptr, true);
        // Adds a jump beside the initial cells, used below to see that an active state alone does
        // not bring a mark.
        chart.placeCell(1, 3, Jump, 0);
        // Both cells of column 5 are empty, yet only row 3 shows a dot and row 4 does not, so the
        // dot also depends on the position. The occupied first cell shows none.
        QVERIFY(sfc::showsGridDot(chart, 3, 5));
        QVERIFY(!sfc::showsGridDot(chart, 4, 5));
        QVERIFY(!sfc::showsGridDot(chart, 0, 0));
        QVERIFY(sfc::showsNumber(Step) && sfc::showsNumber(Jump) && sfc::showsNumber(Transition));
        QVERIFY(!sfc::showsNumber(VerticalLine) && !sfc::showsNumber(LadderBlockMark));
        chart.cellAt(0, 0)->setMonitorState(1);
        chart.cellAt(1, 3)->setMonitorState(1);
        chart.cellAt(1, 0)->setMonitorState(1);
        // The mark needs three things together: a step, monitor state 1 and the last argument
        // true. The checks below take these away one at a time.
        QVERIFY(sfc::showsActiveMark(chart, 0, 0, true));
        QVERIFY(!sfc::showsActiveMark(chart, 0, 0, false));
        QVERIFY(!sfc::showsActiveMark(chart, 1, 3, true));
        QVERIFY(!sfc::showsActiveMark(chart, 1, 0, true));
        chart.cellAt(0, 0)->setMonitorState(0);
        QVERIFY(!sfc::showsActiveMark(chart, 0, 0, true));
    }

    // Each pass reads every step once and reports only the cells whose state changed.
    void monitorPassReportsChangesOnly()
    {
        SfcChart chart(nullptr, true);
        // This replaces the initial chart's closing jump in row 3, so the steps are now 0, 10 and
        // 11.
        chart.placeCell(3, 0, Step, 10);
        chart.placeCell(3, 2, Step, 11);
        chart.placeCell(6, 0, Jump, 10);
        QSet<int> active{10};
        QList<int> reads;
        // Stands in for the device: it notes each number asked for, to check order and repeats,
        // and answers 1 for an active step and 0 otherwise.
        auto read = [&](int n) {
            reads << n;
            return active.contains(n) ? 1 : 0;
        };
        std::vector<QPoint> changed;
        chart.monitorPass(read, changed);
        // Steps are read row by row and from left to right within a row; the jump to 10 causes no
        // second read.
        QCOMPARE(reads, (QList<int>{0, 10, 11}));
        // On the first pass the inactive steps 0 and 11 are reported too, because a state of 0 is
        // also new for a cell that has not been read yet.
        QCOMPARE(int(changed.size()), 3);
        changed.clear();
        chart.monitorPass(read, changed);
        QVERIFY(changed.empty());
        // The activity moves from 10 to 11. One goes from 1 to 0 and the other from 0 to 1, while
        // step 0 stays as it was, so two cells change.
        active = {11};
        chart.monitorPass(read, changed);
        QCOMPARE(int(changed.size()), 2);
        // The point holds the column as x and the row as y: step 11 in row 3, column 2 is
        // QPoint(2, 3).
        QCOMPARE(changed.at(0), QPoint(0, 3));
        QCOMPARE(changed.at(1), QPoint(2, 3));
        QCOMPARE(chart.cellAt(3, 2)->monitorState(), 1);
        // A new step joins the next pass.
        chart.placeCell(9, 0, Step, 12);
        // Emptied so that the counts below belong to the next pass alone.
        reads.clear();
        changed.clear();
        chart.monitorPass(read, changed);
        QCOMPARE(reads, (QList<int>{0, 10, 11, 12}));
        // Steps 10 and 11 keep their states; only step 12 is new, and its first value 0 counts as
        // a change.
        QCOMPARE(int(changed.size()), 1);
        chart.resetMonitor();
        // After the reset the state is -1, which is neither active nor inactive, so no old value
        // is taken for a current one.
        QCOMPARE(chart.cellAt(3, 2)->monitorState(), -1);
    }
};

TV_TEST_CLASS(TestSfcChart)
#include "tst_sfcchart.moc"
