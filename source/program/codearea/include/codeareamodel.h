#pragma once

#include "codearea.h"
#include "codeareaclipboard.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>

class instructionDefinition;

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
    Refusal m_refusal;
};
