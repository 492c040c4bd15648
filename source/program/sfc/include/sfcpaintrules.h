#pragma once

class SfcChart;

// Which of the chart's 23 symbol images a cell shows. Each image is 72 x 27 pixels,
// the symbol's vertical axis 12 pixels from the left edge.
namespace sfc {

enum class ChartImage {
    None,
    Step,
    StepStart,
    StepJump,
    StepStartJump,
    Jump,
    ResetJump,
    Transition,
    ParallelDivergenceLeft, // also the parallel convergence's left end
    ParallelDivergenceMiddle,
    ParallelDivergenceMiddle2,
    ParallelDivergenceEnd,
    ParallelConvergenceMiddle,
    ParallelConvergenceMiddle2,
    ParallelConvergenceEnd,
    SelectionDivergenceLeft, // also the selection convergence's left end
    SelectionDivergenceMiddle,
    SelectionDivergenceMiddle2,
    SelectionDivergenceEnd,
    SelectionConvergenceMiddle,
    SelectionConvergenceMiddle2,
    SelectionConvergenceEnd,
    VerticalLine,
    LadderBlock,
};
constexpr int kChartImageCount = 23;
constexpr int kImageWidth = 72;
constexpr int kImageHeight = 27;

// The image's name, as ":/images/SFC_Step.png"; empty for None.
const char *imageName(ChartImage image);

// The image of the cell at (row, column); None for an empty cell or one outside.
ChartImage imageFor(const SfcChart &chart, int row, int column);

// An empty cell of a step row shows a grid dot.
bool showsGridDot(const SfcChart &chart, int row, int column);
// Steps, jumps and transitions show their number beside the image.
bool showsNumber(int kind);
// A step shows the active mark while online or simulating and its state is 1.
bool showsActiveMark(const SfcChart &chart, int row, int column, bool onlineOrSimulating);

} // namespace sfc
