#pragma once

#include "plcparameters.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The rules of the system parameter settings, apart from the widgets that show them:
// the capacity steps and their comment blocks, the latch rows, the RUN input codes, and
// the record built from the shown texts and values.
namespace sysparam {

// The capacities 2000 * 2^i (i = 0..6) and the comment blocks each allows.
constexpr int kCapacityStepCount = 7;
qint32 capacityOfIndex(int index);    // 0 outside 0..6
int indexOfCapacity(qint32 capacity); // -1 for any other capacity
int chunkMaximum(int index);          // capacity / 500 - 1; -1 outside 0..6

// The comment points and program steps left beside n comment blocks; both 0 when n is
// negative or above what the capacity step allows.
struct ChunkShare
{
    qint32 points = 0;
    qint32 steps = 0;
};
ChunkShare chunkShare(int index, qint32 capacity, qint32 blocks);

// The latch rows in the order M, S, C 16-bit, C 32-bit, D: the area name and first
// address that find the row's area in the model, and the bounds stored with it.
constexpr int kLatchRowCount = 5;
struct LatchRow
{
    const char *area;
    qint64 first;
    qint32 upper;
    qint32 lower;
};
const LatchRow &latchRow(int row);
using LatchValues = std::array<qint32, 2 * kLatchRowCount>; // start, end per row
// The first row whose end is below its start, -1 when every row is in order.
int firstInvertedLatchRow(const LatchValues &values);

// The RUN input items: six blanks for none, then X000..X007, X010..X017.
QStringList runInputItems();
QString noRunInput();
// The item of a controller's RUN input code (0 none, 128 + the input number read as
// octal); -1 for a code that names no input of the list.
int runInputItemOfCode(int code);
// The item of a stored RUN input text; -1 when the text is none of the items.
int runInputItemOfText(const QString &text);

// What the settings show: the capacity choice, the comment texts, the latch values and
// the RUN input item's text.
struct Shown
{
    QString capacity;
    QString chunks;
    QString points;
    QString steps;
    LatchValues latch{};
    QString runInput;
};
// The record the shown settings store: texts that are not decimal numbers count 0.
SystemParameter recordOf(const Shown &shown);

// The 15 texts of the section file for a record; the capacity text is empty for a model
// without a capacity choice.
QStringList sectionTexts(const SystemParameter &p, bool hasCapacityChoice);

// The parameter list read from a controller (capacity, ten latch values, comment blocks,
// RUN input code, further words) taken into p; entries missing from a short list leave
// their fields as they were.
void takeControllerList(SystemParameter &p, const QStringList &list,
                        const QList<qint32> &capacityChoices, bool rz50Series);

// True when p equals the controller's list in capacity, latch ranges, comment blocks
// and, when the list carries it, the RUN input; a missing entry is a difference.
bool matchesControllerList(const SystemParameter &p, const QStringList &list, bool rz50Series);

// What one controller model allows: its capacity choices (none: the model has no choice
// and its comment share is left as it is), whether the whole capacity is program memory
// (the RZ50 family, whose comment blocks are counted apart from it), and per latch row
// the range of the model's area (hasLatch false: the model lacks the area).
struct ModelBounds
{
    QList<qint32> capacities;
    bool largeMemory = false;
    std::array<bool, kLatchRowCount> hasLatch{};
    std::array<qint32, kLatchRowCount> latchMinimum{};
    std::array<qint32, kLatchRowCount> latchMaximum{};
    std::array<qint32, kLatchRowCount> defaultStart{};
    std::array<qint32, kLatchRowCount> defaultEnd{};
};
// One value of the section texts that a model does not take.
struct Problem
{
    enum Kind { NotANumber, OutOfRange, InvertedLatch, UnknownRunInput };
    Kind kind;
    int text; // index into the section texts
    QString message;
};
// Every value of the 15 section texts that the model does not take, in text order; the
// same rules the settings apply to typed values, so a stored file holds nothing the
// settings would refuse. A list of another length is one problem.
QList<Problem> problemsOf(const QStringList &texts, const ModelBounds &bounds);

// The comment blocks a capacity allows on the model; -1 for a capacity it does not offer.
int chunkMaximumOf(const ModelBounds &bounds, qint32 capacity);
// Brings p inside the model's bounds: a capacity the model lacks takes its last choice
// and clears the comment share; comment blocks beyond what the capacity allows are
// cleared; the comment points and program steps follow the blocks; latch values are
// clamped into their area, and a row left inverted takes the area's defaults.
void fitToModel(SystemParameter &p, const ModelBounds &bounds);
// The first value of p outside the model's bounds, for the refusal of a download.
struct Outside
{
    enum What { None, Capacity, CommentBlocks, Latch };
    What what = None;
    int row = -1; // the latch row
    qint64 value = 0;
    QString allowed;
};
Outside firstOutside(const SystemParameter &p, const ModelBounds &bounds);

} // namespace sysparam
