#pragma once

#include "listtoladder.h"
#include "sfcrightcell.h"

#include <QList>
#include <QStringList>
#include <QTableView>

#include <functional>

class QTimer;
class QUndoStack;
class SFCRightTableItemDelegate;
class instructionDefinition;
struct FIND_RESULT;
struct OperandRename;
struct VARIABLE;

// The step ladder of models outside the RZ50 series: the action of a step, the condition
// of a transition or the program of a ladder-only block, edited as a 32-column ladder
// grid. The chart cell's lines stay the truth: the grid is written back only by
// convertToCell.
class SFCRightTableView : public QTableView
{
    Q_OBJECT
public:
    enum CellKind { Step = 1, Transition = 3, LadderBlock = 17 };

    explicit SFCRightTableView(QWidget *parent = nullptr);
    ~SFCRightTableView() override;

    // Where messages go (the output dock in the running program): a plain line, or error
    // lines.
    using OutputSink = std::function<void(const QStringList &lines, bool errors)>;
    void setOutputSink(OutputSink sink) { m_output = std::move(sink); }
    // Called after every edit and every undo or redo (the window's Undo/Redo actions).
    using UndoStateHook = std::function<void(bool canUndo, bool canRedo)>;
    void setUndoStateHook(UndoStateHook hook) { m_undoHook = std::move(hook); }

    // Binding and content. Returns false when the lines did not lay out: the grid is then
    // empty, and the errors went to the output.
    bool showCell(int kind, int number, QStringList *lines, bool live);
    void fillFromNetworks(const QList<ladderBlock *> &networks);
    void clearGrid();
    void clearAllCells();
    bool isDirty() const { return m_dirty; }
    void setDirty(bool dirty);
    int cellKind() const { return m_cellKind; }
    int cellNumber() const { return m_cellNumber; }
    const QStringList *cellLines() const { return m_cellLines; }
    void selectFirstCell();
    void updateSpans();
    // New display options (Setting > Option): cell size and the fonts of the grid.
    void applyDisplaySettings(int cellWidth, int cellHeight, const QString &operandFont,
                              int operandSize, const QString &noteFont, int noteSize);
    const QList<SFCRightRow *> &rows() const { return m_rows; }
    SFCRightTableViewModel *gridModel() const { return m_model; }
    SFCRightTableItemDelegate *gridDelegate() const { return m_delegate; }
    QUndoStack *undoStack() const { return m_undoStack; }
    int currentRow() const { return m_curRow; }
    int currentColumn() const { return m_curColumn; }

    // Cursor.
    void setCurrentCell(int row, int column);
    void gotoCell(int row, int column);
    void moveLeft();
    void moveRight();
    void moveUp();
    void moveDown();

    // Instruction input.
    bool canInsertAt(int row, int column, const instructionDefinition *def);
    bool insertInstruction(int id, bool sfcRules);
    void editInstructionAt(int row, int column, const QString &typed, bool fromCell);
    void insertRow();
    void deleteRow();
    bool insertLeftVLine();
    void deleteLeftVLine();
    void insertEmptyRow(int row, bool noLinkContinuation);
    void removeRowAt(int row, bool resetCells);

    // Cell copies, clipboard and conversion.
    bool recordCell(int row, int column, bool toBefore, bool toAfter);
    void fillCommandList(QList<SFCRightCellCopy> &out, bool fromWork) const;
    // A copy of a cell as it is now (an empty copy outside the grid).
    SFCRightCellCopy cellCopy(int row, int column) const;
    void copySelection();
    void cutSelection();
    void paste();
    void deleteSelection();
    bool pasteInstructionList(const QList<QStringList> &items);
    const QList<SFCRightCellCopy> &clipboard() const { return m_clipboard; }
    // Find and replace by the find dialog's options (operand, instruction or note).
    void find(const QString &text, bool &found);
    void findAll(const QString &text, QList<FIND_RESULT> &list) const;
    void replace(const QString &findText, const QString &replaceText, bool &done);
    void replaceAll(const QString &findText, const QString &replaceText, bool &done);
    void replaceOperand(const OperandRename &rename);
    void collectInstructionUses(const QString &operand, QStringList &out) const;
    bool convertToCell();
    bool convertGrid(QStringList &out);
    bool checkSymbolOperands();

    // Monitoring.
    void startMonitor();
    void stopMonitor();
    bool isMonitorTimerActive() const;
    void resetMonitor();
    void getMonitorList(QList<VARIABLE> &list) const;

    // The element-note dialog for the current element; notes live in the symbol table.
    void editNote();
    // The register-write dialog, filled from the current element when it has one.
    void showWriteRegDialog();

    void undo();
    void redo();
    void clearUndoStack();
    // The edit's common end: dirty, project modified, the Edit actions updated.
    void editDone();

signals:
    void updateMonitorAddr();

public slots:
    void onTimeOut();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void initRows();
    void placeElement(int row, int column, int type, const QStringList &operands);
    void pushAdd(int row, int column, int type, const QStringList &operands);
    bool passesSfcRules(int type, const QStringList &operands, const instructionDefinition *def);
    // False when the copies were refused (the reason is told) or there were none.
    bool placeCopies(const QList<SFCRightCellCopy> &copies);
    void message(const QStringList &lines, bool errors);
    void tip(const QString &text);
    void updateUndoState();
    bool uncovered(int row, int column) const;
    bool matchesAt(int row, int column, const QString &text) const;
    bool replaceAt(int row, int column, const QString &findText, const QString &replaceText);
    bool replaceLine(int row, int column, QString line, bool instruction);
    bool renote(const QString &operand, const QString &findText, const QString &replaceText);

    QList<SFCRightRow *> m_rows;
    SFCRightTableViewModel *m_model = nullptr;
    SFCRightTableItemDelegate *m_delegate = nullptr;
    QList<SFCRightCellCopy> m_workCells;
    QList<SFCRightCellCopy> m_beforeCells;
    QList<SFCRightCellCopy> m_afterCells;
    QList<SFCRightCellCopy> m_clipboard;
    QUndoStack *m_undoStack = nullptr;
    bool m_dirty = false;
    int m_cellKind = 0;
    int m_cellNumber = -1;
    QStringList *m_cellLines = nullptr;
    int m_curRow = 0;
    int m_curColumn = 0;
    QTimer *m_monitorTimer = nullptr;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    OutputSink m_output;
    UndoStateHook m_undoHook;
};
