#pragma once

#include "codearea.h"
#include "codeareaclipboard.h"
#include "networkconversion.h"

#include <QCoreApplication>
#include <functional>
#include <QList>
#include <QPair>
#include <QStringList>

class instructionDefinition;
struct OperandRename;

// A (row, column) point of the code area's block selection.
using CodeAreaPoint = QPair<int, int>;

// The grid of a code area (an RZ50-family SFC step or transition, or a function-block
// network) without its widget: the rows, the current cell, the conversion from and to
// instruction lines and the row maintenance. The widget paints it and shows its errors.
class CodeAreaModel
{
    Q_DECLARE_TR_FUNCTIONS(SFCRightTableWidgetRZ50)

public:
    static const int kColumns = codeAreaRow::kColumns;
    static const int kMinRows = 10;
    static const int kRowHeight = 72;

    enum CheckResult { CheckFailed = 0, OnlyLines = 1, HasInstructions = 2 };

    CodeAreaModel();
    ~CodeAreaModel();
    CodeAreaModel(const CodeAreaModel &) = delete;
    CodeAreaModel &operator=(const CodeAreaModel &) = delete;

    const QList<codeAreaCells *> &rows() const { return m_rows; }
    int rowCount() const { return m_rows.size(); }
    codeAreaCell *cellAt(int row, int column) const;
    // Rows an element spans: four box lines to a row.
    static int spanOf(const instructionBaseClass *element);

    int currentRow() const { return m_row; }
    int currentColumn() const { return m_column; }
    void setCurrentCell(int row, int column);

    int cellKind() const { return m_cellKind; }
    int cellNumber() const { return m_cellNumber; }
    QStringList *lines() const { return m_lines; }
    // The grid was edited and not converted back to lines.
    bool isUnconverted() const { return m_unconverted; }
    void setUnconverted(bool on) { m_unconverted = on; }
    // A rename of the programs in every element; true when any changed.
    bool renameOperand(const OperandRename &rename);
    // The elements that use an operand, as "mnemonic operands" one blank apart.
    void collectOperandUses(const QString &text, QStringList &out) const;
    // The shown lines could not be laid out: the grid does not hold them.
    bool loadFailed() const { return m_loadFailed; }

    // Shows a chart cell's lines. False with the converter's errors when they cannot be
    // laid out; the grid is then empty and never written back unless it is edited.
    bool showCell(int kind, int number, QStringList *lines, QStringList &errors);

    // Checks the grid against the project's function-block and subroutine names.
    int checkCells(QString &error, const QStringList &functionBlocks,
                   const QStringList &subroutines) const;

    // Converts the grid into the chart cell's lines (tabs become blanks) and lays the
    // grid out again from them. False, with the lines untouched, when a check or the
    // converter fails.
    bool convertToLines(QStringList &errors, const QStringList &functionBlocks = {},
                        const QStringList &subroutines = {});
    // The last successful convertToLines wrote the chart cell's lines (the grid held
    // instructions); false after an empty grid or lines kept because they failed to load.
    bool linesWritten() const { return m_linesWritten; }
    // One use per operand of every element with operands, rows top down and columns
    // left to right: what the cross-reference window lists for the grid. usage(typeCode,
    // operand, operand count) gives each use's device count; without it every use is 1.
    QList<CrossRefEntry>
    crossReferences(const std::function<int(int, int, int)> &usage = nullptr) const;

    // Takes rows as the whole grid, kept as they are (a function-block network as its
    // body file holds it).
    void adoptRows(const QList<codeAreaCells *> &rows);
    void insertRows(int index, int count);
    void insertRowAt(int row);
    void appendRow();
    void removeRows(int row, int count);
    void removeRow(int row) { removeRows(row, 1); }
    void deleteElementAt(int row, int column);

    // Grid rules. A refusal gives false and leaves its message box's title and text in
    // lastRefusal() for the widget to show; a silent refusal leaves them empty.
    struct Refusal
    {
        QString title;
        QString text;
    };
    const Refusal &lastRefusal() const { return m_refusal; }
    void updateCovered();
    void deleteElement(int row, int column);
    void deleteAtCursor();
    void removeVerticalLinkBelow(int row, int column);
    bool insertColumns(int column, int count) { return insertColumnsAt(m_row, column, count); }
    bool insertColumnsAt(int row, int column, int count);
    bool checkInsertPosition(int row, int column, const instructionDefinition *definition);
    void cursorUp();
    void cursorDown();
    void cursorLeft();
    void cursorRight();

    void snapshotGrid(SFCCodeCellSnapshots &out) const;
    void snapshotRow(int row, SFCCodeCellSnapshots &out) const;
    void appendCellSnapshot(int row, int column, SFCCodeCellSnapshots &out) const;
    // The selected cells in selection order, or the current cell without a block.
    void selectionSnapshots(SFCCodeCellSnapshots &out) const;

    // The block selection: two or more points mean a block is selected.
    const QList<CodeAreaPoint> &selection() const { return m_selection; }
    void setSelection(const QList<CodeAreaPoint> &points) { m_selection = points; }
    void clearSelection() { m_selection.clear(); }
    bool hasBlock() const { return m_selection.size() >= 2; }

    // Editing operations; each leaves its refusal in lastRefusal().
    void clearRefusal() { m_refusal = {}; }
    void clearAll();
    void backspace();
    // Readies the current cell for a new element of that definition spanning span rows;
    // may insert columns and fill cells with lines.
    bool makeRoomForInstruction(const instructionDefinition *definition, int span);
    // Places an element at the current cell; null when refused. Operands null gives
    // placeholders.
    instructionBaseClass *placeInstruction(const instructionDefinition *definition,
                                           const QStringList *operands);
    bool insertLeftVerticalLine();
    // Writes a grid snapshot back: rows, cells and elements.
    void restoreGrid(const SFCCodeCellSnapshots &grid);
    // Writes the recorded cells back without clearing the grid or changing its rows.
    void restoreCells(const SFCCodeCellSnapshots &cells);
    // Places one pasted record at its row and column, with its note and downward link.
    void pasteRecord(const SFCCodeCellSnapshot &record);
    // Copies one cell into another: its geometry, links, flags and a fresh element with
    // the same operands.
    static void copyCell(const codeAreaCell *from, codeAreaCell *to);

    // The step and transition rules of an instruction taken from the tools: the refusal
    // text, or empty when the instruction may stand in this cell kind.
    static QString sfcToolRefusal(int cellKind, int typeCode, const QStringList &operands,
                                  const instructionDefinition *definition);
    // The step rule of an operand typed into an element of a step or transition.
    static bool operandRefused(int cellKind, const instructionBaseClass *element, int operand,
                               const QString &text);
    // The operands a typed instruction line gives: symbols become addresses, names of
    // subroutines and function blocks take their spelling, everything else upper case;
    // the count fits the definition. Null when the mnemonic names no usable instruction.
    static const instructionDefinition *parseInstructionLine(const QString &text,
                                                             QStringList &operands);
    static void fitOperands(const instructionDefinition *definition, QStringList &operands);
    // The operands an axis configuration starts with.
    static QStringList axisConfigDefaults();

    static int drawingClass(const instructionBaseClass *element);
    static bool isBox(const instructionBaseClass *element) { return drawingClass(element) >= 3; }

private:
    void fillToMinimum();
    void trimToMinimum();
    void clampCurrentRow();
    bool refuse(const QString &title, const QString &text);

    QList<codeAreaCells *> m_rows;
    int m_row = 0;
    int m_column = 0;
    int m_cellKind = 0;
    int m_cellNumber = -1;
    QStringList *m_lines = nullptr;
    bool m_unconverted = false;
    bool m_loadFailed = false;
    bool m_linesWritten = false;
    Refusal m_refusal;
    QList<CodeAreaPoint> m_selection;
};
