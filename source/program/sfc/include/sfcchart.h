#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

struct OperandRename;

// The step chart of one SFC block: 300 rows of 16 cells, the block header the block
// file carries, and the step and transition number bookkeeping. Widget-free, so the
// readers, the conversions and the tests use it without a view.

namespace sfc {
constexpr int kRows = 300;
constexpr int kColumns = 16;
constexpr int kStepNumbers = 1000;
constexpr int kTransitionNumbers = 512;
// Steps 0 to 9 are initial steps and stand only at (0, 0).
constexpr int kInitialSteps = 10;
} // namespace sfc

// The codes are what the block file stores.
enum SFCCellKind {
    Empty = 0,
    Step = 1,
    Jump = 2,
    Transition = 3,
    ParallelDivergenceLeft = 4,
    ParallelDivergenceMiddle = 5,
    ParallelDivergenceEnd = 6,
    ParallelConvergenceLeft = 7,
    ParallelConvergenceMiddle = 8,
    ParallelConvergenceEnd = 9,
    SelectionDivergenceLeft = 10,
    SelectionDivergenceMiddle = 11,
    SelectionDivergenceEnd = 12,
    SelectionConvergenceLeft = 13,
    SelectionConvergenceMiddle = 14,
    SelectionConvergenceEnd = 15,
    VerticalLine = 16,
    LadderBlockMark = 17,
};

class SFCChartCell
{
public:
    int number() const { return m_number; }
    void setNumber(int n) { m_number = n; }
    int kind() const { return m_kind; }
    void setKind(int k) { m_kind = k; }
    QStringList &lines() { return m_lines; }
    const QStringList &lines() const { return m_lines; }
    void setLines(const QStringList &l) { m_lines = l; }
    int resetJump() const { return m_resetJump; }
    void setResetJump(int r) { m_resetJump = r ? 1 : 0; }
    QString note() const { return m_note; }
    void setNote(const QString &n) { m_note = n; }
    int monitorState() const { return m_monitorState; }
    void setMonitorState(int s) { m_monitorState = s; }

    bool isEmpty() const { return m_number == -1 && m_kind == 0; }
    // Everything but the monitor state.
    void clear();

private:
    int m_number = -1;
    int m_kind = 0;
    QStringList m_lines;
    int m_resetJump = 0;
    QString m_note;
    int m_monitorState = -1;
};

class SFCChartRow
{
public:
    explicit SFCChartRow(int rowKind)
        : m_rowKind(rowKind)
    {}
    // Null outside columns 0..15.
    SFCChartCell *cellAt(int column);
    const SFCChartCell *cellAt(int column) const;
    int rowKind() const { return m_rowKind; }
    void clearCells();

private:
    std::array<SFCChartCell, sfc::kColumns> m_cells;
    int m_rowKind;
};

// One chart cell as an undo command keeps it.
struct SFCCellSnapshot
{
    int number = -1;
    int kind = 0;
    int column = 0;
    int row = 0;
    QStringList lines;
    bool resetJump = false;
    QString note;
};

// Step numbers are unique across the blocks of one SFC program: the window owns one
// table and hands it to each of its blocks. Each entry counts the cells holding the
// number (non-zero: used): two blocks may come to hold the same step (read from files,
// or one block's redo after another took the number), and removing one of them must
// leave the number used.
struct SfcNumberTables
{
    std::array<int, sfc::kStepNumbers> stepUsed{};
    std::array<int, sfc::kStepNumbers> jumpCount{};
    void clear()
    {
        stepUsed.fill(0);
        jumpCount.fill(0);
    }
};

class SfcChart
{
public:
    // newBlock: a block the user creates (its first step, transition and vertical
    // line); false for a block then read from its file.
    SfcChart(std::shared_ptr<SfcNumberTables> tables, bool newBlock, int blockMode = 1);
    // Releases the numbers of its steps and jumps in the shared tables.
    ~SfcChart();
    SfcChart(const SfcChart &) = delete;
    SfcChart &operator=(const SfcChart &) = delete;

    SfcNumberTables &tables() { return *m_tables; }
    const SfcNumberTables &tables() const { return *m_tables; }
    const std::shared_ptr<SfcNumberTables> &sharedTables() const { return m_tables; }

    int rowCount() const { return int(m_rows.size()); }
    SFCChartRow *rowAt(int row);
    // Null outside the grid.
    SFCChartCell *cellAt(int row, int column);
    const SFCChartCell *cellAt(int row, int column) const;
    // The kind at (row, column); 0 outside the grid.
    int kindAt(int row, int column) const;

    QString title() const { return m_title; }
    void setTitle(const QString &t) { m_title = t; }
    QString comment() const { return m_comment; }
    void setComment(const QString &c) { m_comment = c; }
    int blockNumber() const { return m_blockNumber; }
    void setBlockNumber(int n) { m_blockNumber = n; }
    int blockMode() const { return m_blockMode; }
    // 2 also turns the chart into a ladder-only block.
    void setBlockMode(int mode);
    QStringList &stlLines() { return m_stlLines; }
    const QStringList &stlLines() const { return m_stlLines; }
    bool trUsed(int n) const { return n >= 0 && n < sfc::kTransitionNumbers && m_trUsed[n]; }

    // Every cell, the shared step and jump tables, the transitions, lines and comment.
    void clearAll();
    // STEP at (0, 0) with the lowest free initial number, the lowest free TR at (1, 0),
    // a vertical line at (2, 0) and a jump back to the step at (3, 0).
    void initFirstStep();
    // Cell (0, 0) the ladder-block mark, (1, 0) to (3, 0) empty, their numbers released.
    void makeLadderBlockCells();
    // The lowest free number for kind Step (initial: 0..9, else 10..999) or
    // Transition; -1 when none is left.
    int firstFreeStep(bool initial) const;
    int firstFreeTransition() const;

    // Puts content into a cell, releasing what it held and claiming the new numbers.
    // False (nothing changed) outside the grid or with a number the kind cannot hold.
    bool placeCell(int row, int column, int kind, int number = -1, bool resetJump = false,
                   const QString &note = QString(), const QStringList &lines = QStringList());
    bool clearCell(int row, int column);

    // ---- symbol input and placement rules

    // The lowest free number of the kind: a TR number (0..511), or a step number for a
    // cell in row (0..9 in row 0, else 10..999); 999 when none is free.
    int firstFreeNumber(int kind, int row) const;
    // Places a symbol with the chart's rules (branch lines drawn and cut, transitions
    // moved out of a line's way, numbers claimed and released); refusals are silent.
    void placeSymbol(int row, int column, int kind, int number, bool resetJump,
                     const QString &note);
    // Removes one cell's symbol (a line's start or middle shortens or splits its line);
    // the first step keeps its place and loses only its lines.
    void deleteCell(int row, int column);
    // The cells of rows first..last (clamped to the chart), rows top-down.
    QList<SFCCellSnapshot> snapshotRows(int first, int last) const;
    // Writes the cells back, the number tables following them.
    void restore(const QList<SFCCellSnapshot> &cells);
    // Set by placeSymbol and deleteCell when a cell whose lines the code area may show
    // was moved or removed (x = column, y = row); (-1, -1) none.
    QPoint lastTouchedCodeCell() const { return m_touched; }

    // The STEP cells, rows top-down and columns left to right, kept until a change.
    const std::vector<QPoint> &stepCells() const;
    // One monitor pass: each step's state read by number; the cells whose state
    // changed are appended to changed (x = column, y = row).
    void monitorPass(const std::function<int(int)> &readStep, std::vector<QPoint> &changed);
    void resetMonitor();

    // A refused block file, written back as it was so a save never loses it.
    QByteArray keptFile() const { return m_keptFile; }
    void setKeptFile(const QByteArray &bytes) { m_keptFile = bytes; }

    // Renames an operand in the lines of every cell and of a ladder-only block; true when
    // any line changed.
    bool renameOperand(const OperandRename &rename);
    // The lines that use an operand, cells row by row, then the ladder-only block's;
    // skip (if not null) is a list left out, that of a cell whose code is being edited.
    void collectOperandUses(const QString &text, QStringList &out,
                            const QStringList *skip = nullptr) const;

    // Must be called after cells were changed directly through cellAt.
    void cellsChanged() { m_stepCacheValid = false; }

private:
    void release(const SFCChartCell &cell);
    void claim(const SFCChartCell &cell);
    void moveCell(int fromRow, int fromColumn, int toRow, int toColumn);
    void eraseBranchLine(int row, int column);
    void clearBranchConflicts(int kind, int row, int column);
    void clearRaw(int row, int column);

    std::shared_ptr<SfcNumberTables> m_tables;
    std::vector<SFCChartRow> m_rows;
    // Cells per TR number, as the step table counts.
    std::array<int, sfc::kTransitionNumbers> m_trUsed{};
    QString m_title;
    QString m_comment;
    int m_blockNumber = -1;
    int m_blockMode = 1;
    QStringList m_stlLines;
    QByteArray m_keptFile;
    mutable std::vector<QPoint> m_stepCache;
    mutable bool m_stepCacheValid = false;
    QPoint m_touched{-1, -1};
};
