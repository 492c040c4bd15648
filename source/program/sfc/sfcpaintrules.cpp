/*
 * Decides what to show for a chart cell without drawing it: the picture, the grid dot, the number
 * and the active mark. imageFor reads a cell, its neighbours above and below and the jump counts,
 * and imageName turns the result into a resource path. Because of this, an edit can change the
 * picture of the cells above and below it, and of a step whose jump count changed.
 */
#include "sfcpaintrules.h"

#include "sfcchart.h"

namespace sfc {

// None and values outside the enum both give an empty string. The switch has no default, which
// lets a compiler warn when an enumerator is missing.
const char *imageName(ChartImage image)
{
    switch (image) {
    case ChartImage::None: return "";
    case ChartImage::Step: return ":/images/SFC_Step.png";
    case ChartImage::StepStart: return ":/images/SFC_Step_Start.png";
    case ChartImage::StepJump: return ":/images/SFC_Step_Jump.png";
    case ChartImage::StepStartJump: return ":/images/SFC_Step_Start_Jump.png";
    case ChartImage::Jump: return ":/images/SFC_Jump.png";
    case ChartImage::ResetJump: return ":/images/SFC_Jump2.png";
    case ChartImage::Transition: return ":/images/SFC_TR.png";
    case ChartImage::ParallelDivergenceLeft: return ":/images/SFC_D_Double_Left.png";
    case ChartImage::ParallelDivergenceMiddle: return ":/images/SFC_D_Double_Middle.png";
    case ChartImage::ParallelDivergenceMiddle2: return ":/images/SFC_D_Double_Middle2.png";
    case ChartImage::ParallelDivergenceEnd: return ":/images/SFC_D_Double_End.png";
    case ChartImage::ParallelConvergenceMiddle: return ":/images/SFC_C_Double_Middle.png";
    case ChartImage::ParallelConvergenceMiddle2: return ":/images/SFC_C_Double_Middle2.png";
    case ChartImage::ParallelConvergenceEnd: return ":/images/SFC_C_Double_End.png";
    case ChartImage::SelectionDivergenceLeft: return ":/images/SFC_D_Signal_Left.png";
    case ChartImage::SelectionDivergenceMiddle: return ":/images/SFC_D_Signal_Middle.png";
    case ChartImage::SelectionDivergenceMiddle2: return ":/images/SFC_D_Signal_Middle2.png";
    case ChartImage::SelectionDivergenceEnd: return ":/images/SFC_D_Signal_End.png";
    case ChartImage::SelectionConvergenceMiddle: return ":/images/SFC_C_Signal_Middle.png";
    case ChartImage::SelectionConvergenceMiddle2: return ":/images/SFC_C_Signal_Middle2.png";
    case ChartImage::SelectionConvergenceEnd: return ":/images/SFC_C_Signal_End.png";
    case ChartImage::VerticalLine: return ":/images/SFC_Vertical_Line.png";
    case ChartImage::LadderBlock: return ":/images/SFC_LD.png";
    }
    return "";
}

ChartImage imageFor(const SfcChart &chart, int row, int column)
{
    const SFCChartCell *cell = chart.cellAt(row, column);
    if (!cell || cell->kind() < 1)
        return ChartImage::None;
    // Cells outside the grid count as empty.
    const bool belowEmpty = chart.kindAt(row + 1, column) < 1;
    const int above = chart.kindAt(row - 1, column);
    const bool origin = row == 0 && column == 0;
    switch (cell->kind()) {
    case Step: {
        const int n = cell->number();
        // A step gets the jump variant when at least one jump with its number is counted. Charts
        // can share the tables, so that jump may be in another chart. The range test guards the
        // index, as a cleared number is -1.
        const bool target = n >= 0 && n < kStepNumbers && chart.tables().jumpCount[size_t(n)] >= 1;
        if (target)
            return origin ? ChartImage::StepStartJump : ChartImage::StepJump;
        return origin ? ChartImage::StepStart : ChartImage::Step;
    }
    case Jump: return cell->resetJump() ? ChartImage::ResetJump : ChartImage::Jump;
    case Transition: return ChartImage::Transition;
    // Divergence and convergence share one picture for the left end; selection lines below do the
    // same.
    case ParallelDivergenceLeft:
    case ParallelConvergenceLeft: return ChartImage::ParallelDivergenceLeft;
    case ParallelDivergenceMiddle:
        // Without a cell below, the middle has no branch to lead into and takes the second
        // picture.
        return belowEmpty ? ChartImage::ParallelDivergenceMiddle2
                          : ChartImage::ParallelDivergenceMiddle;
    case ParallelDivergenceEnd: return ChartImage::ParallelDivergenceEnd;
    case ParallelConvergenceMiddle:
        // A jump above leaves the column and does not join the convergence, just as
        // parallelConvergence adds no heading for it.
        return above >= 1 && above != Jump ? ChartImage::ParallelConvergenceMiddle
                                           : ChartImage::ParallelConvergenceMiddle2;
    case ParallelConvergenceEnd: return ChartImage::ParallelConvergenceEnd;
    case SelectionDivergenceLeft:
    case SelectionConvergenceLeft: return ChartImage::SelectionDivergenceLeft;
    case SelectionDivergenceMiddle:
        return belowEmpty ? ChartImage::SelectionDivergenceMiddle2
                          : ChartImage::SelectionDivergenceMiddle;
    case SelectionDivergenceEnd: return ChartImage::SelectionDivergenceEnd;
    case SelectionConvergenceMiddle:
        return above >= 1 ? ChartImage::SelectionConvergenceMiddle
                          : ChartImage::SelectionConvergenceMiddle2;
    case SelectionConvergenceEnd: return ChartImage::SelectionConvergenceEnd;
    case VerticalLine: return ChartImage::VerticalLine;
    case LadderBlockMark: return ChartImage::LadderBlock;
    default: return ChartImage::None;
    }
}

// Marks empty cells in rows 0, 3, 6 and so on; a position outside the grid has no cell and gets no
// dot.
bool showsGridDot(const SfcChart &chart, int row, int column)
{
    const SFCChartCell *cell = chart.cellAt(row, column);
    return cell && cell->kind() < 1 && row % 3 == 0;
}

// These are the kinds for which placeCell stores a number.
bool showsNumber(int kind)
{
    return kind == Step || kind == Jump || kind == Transition;
}

// Only state 1 shows the mark; 0 and the -1 set by resetMonitor do not. Without
// onlineOrSimulating, a state left in the cell is ignored.
bool showsActiveMark(const SfcChart &chart, int row, int column, bool onlineOrSimulating)
{
    const SFCChartCell *cell = chart.cellAt(row, column);
    return onlineOrSimulating && cell && cell->kind() == Step && cell->monitorState() == 1;
}

} // namespace sfc
