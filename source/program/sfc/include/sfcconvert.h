#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class SfcChart;

// The step chart of a block as an instruction list in step-ladder form and back: the
// shape check that comes before the conversion, the conversion, and the rebuild of a
// chart from a block's lines.
namespace sfc {

// A fault of the check: 1-based row and column and the reason text.
struct ChartFault
{
    int row = 0;
    int column = 0;
    QString reason;
};

// The error line the output dock shows: "Row [r] column [c] error:" and the reason.
QString faultLine(int row, int column, const QString &reason);

// The chart's shape; false with the first fault.
bool checkChart(const SfcChart &chart, ChartFault *fault = nullptr);

// The chart's instruction list. On success out becomes it; on failure out is untouched
// and errors gets the error lines of the fault.
bool convertChart(const SfcChart &chart, QStringList &out, QStringList *errors = nullptr);

// Whether the instruction of a mnemonic takes a plain operand (a contact, a load); its
// answer splits a step's action lines from its transition's condition in a rebuild.
// known is false for a mnemonic that names no instruction.
using InstructionTest = std::function<bool(const QString &mnemonic, bool *known)>;

// Rebuilds the chart of a block from its lines (a fresh chart with no cells). lines may
// gain the step headings a parallel branch needs; on failure they are as given. False
// when the lines form no chart: the chart is then a ladder-only block that keeps them.
bool rebuildChart(SfcChart &chart, QStringList &lines, const InstructionTest &plainOperand);

} // namespace sfc
