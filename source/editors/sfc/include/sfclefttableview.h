#pragma once

#include "sfcblockfile.h"
#include "sfcchart.h"

#include "keptfile.h"

#include <QModelIndex>
#include <QTableView>

#include <functional>
#include <memory>

class QTimer;
struct OperandRename;
class QUndoCommand;
class QUndoStack;
class SFCLeftTableItemDelegate;
class SFCLeftTableViewModel;
class SFCRightWidget;
class SFCSymbolInputDlg;
struct VARIABLE;

// The step chart of one SFC block. Selecting a STEP or TR cell loads its lines into the
// step code area, so the view is also the navigator of the block's code. The chart's
// data is an SfcChart the view owns; its step and jump tables are the program's, shared
// with every block of the window.
class SFCLeftTableView : public QTableView
{
    Q_OBJECT
public:
    SFCLeftTableView(const QString &title, bool newBlock, std::shared_ptr<SfcNumberTables> tables,
                     QWidget *parent = nullptr);
    ~SFCLeftTableView() override;

    SfcChart &chart() { return *m_chart; }
    const SfcChart &chart() const { return *m_chart; }
    SFCLeftTableViewModel *chartModel() const { return m_model; }

    // The block name (also the widget's window title).
    QString title() const { return m_chart->title(); }
    void setTitle(const QString &title);

    void setRightWidget(SFCRightWidget *right);
    int blockNumber() const { return m_chart->blockNumber(); }
    void setBlockNumber(int n) { m_chart->setBlockNumber(n); }
    int blockMode() const { return m_chart->blockMode(); }
    void setBlockMode(int mode);
    QString comment() const { return m_chart->comment(); }
    QStringList *stlLines() { return &m_chart->stlLines(); }
    int kindAt(const QModelIndex &index) const;
    QUndoStack *undoStack() const { return m_undoStack; }
    // A rename of the programs in the chart's lines, the records of its history and its
    // copied cells; true when a line of the chart changed.
    bool renameOperand(const OperandRename &rename);

    void gotoCell(int row, int column);
    void selectCell(int row, int column, bool toTop);
    void updateTitle(const QModelIndex &index);
    void showCurrentBlock();
    void clearAll();
    void initFirstStep();
    void undo();
    void redo();
    void retranslate() {}
    // ---- editing (each change one undo step of the block)

    // The SFC tools: 1 STEP, 2 TR, 3 JUMP, 4 reset JUMP, 5 "== D", 6 "== C", 7 "-- D",
    // 8 "-- C", 9 vertical line, at the current cell.
    void insertSymbol(int id);
    void applyInput(int row, int column, int kind, int number, bool resetJump, const QString &note);
    // The chart clipboard: the selected cells copied or cut, pasted at the first
    // selected cell when the rows keep their kinds (a row offset of a multiple of 3).
    void copySelection();
    void cutSelection();
    // Removes the symbols of the selected cells.
    void deleteSelection();
    void paste();
    const QList<SFCCellSnapshot> &clipboard() const { return m_clipboard; }
    void setClipboard(const QList<SFCCellSnapshot> &cells) { m_clipboard = cells; }
    SFCSymbolInputDlg *symbolDialog() const { return m_symbolDlg; }
    // After the cells changed: repaint, and let the code area go of a cell it showed
    // that was moved or removed.
    void chartChanged();

    // The block property dialog; the comment it returns, line breaks removed.
    void editProperty();
    // One monitored S device per STEP cell, rows top-down, columns left to right.
    void appendStepMonitorItems(QList<VARIABLE> &list) const;

    void resetMonitor();
    void startMonitor();
    void stopMonitor();
    bool monitorRunning() const;

    // The block file into folder; false (error set) when it could not be written.
    bool saveToFile(const QString &folder, const QString &password, QString *error = nullptr);
    // The block file of name from folder into this (fresh) view. A file there that is
    // refused is kept by keeper() until the user agrees to replace it.
    sfc::BlockReadResult loadFromFile(const QString &folder, const QString &name,
                                      const QString &password, QString *error = nullptr);
    tv::RefusedFileKeeper &keeper() { return m_kept; }
    bool lineMatchesAny(int index, const QStringList &texts) const;

    // How the monitor reads a step's S device (1 active). The default reads the
    // controller's latest values while monitoring, else the simulator's memory.
    static void setStepReader(std::function<int(int)> reader);
    // The first pass after start and the re-arm after each pass (300 ms and 1 ms).
    static void setMonitorIntervals(int startMs, int repeatMs);

    // The block's size in steps as its last compile reported it, shown in the status bar
    // as a ladder shows its compiled size.
    void setCompiledSteps(int steps);
    int compiledSteps() const { return m_compiledSteps; }

signals:
    void changeWndTitleSignal(QString blockMessage);

public slots:
    // The symbol dialog's question whether its entry fits the current cell.
    void inputBlockCheckSlot(int &result);
    void onCanUndoSlot(bool canUndo);
    void onCanRedoSlot(bool canRedo);
    void onTimeOut();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    // The SFC menu shown; with editing, the Edit menu's chart state, the SFC and ladder
    // tools and Undo/Redo from this block's stack.
    void showChartMenus(bool editing);
    void showInCodeArea(int row, int column, bool live);
    void showPosition(const QModelIndex &index);
    void moveSymbolDialog(int row, int column);
    // The register-write dialog gets the step's S device; open shows it when hidden,
    // else only a dialog on show takes it.
    void showStepInRegisterDialog(int number, bool open);
    // The selected cells in selection order; false (after the message) when none holds a
    // symbol.
    bool selectedSnapshots(QList<SFCCellSnapshot> &cells);
    // The symbols of the cells removed, one undo step.
    void pushDelete(const QList<QPoint> &targets);
    // Runs the edit through the chart command, which becomes one undo step when the edit
    // changed a cell.
    void pushEdit(QUndoCommand *command, const std::function<void(SfcChart &)> &edit);

    std::unique_ptr<SfcChart> m_chart;
    SFCLeftTableViewModel *m_model;
    SFCLeftTableItemDelegate *m_delegate = nullptr;
    SFCRightWidget *m_rightWidget = nullptr;
    QUndoStack *m_undoStack;
    tv::RefusedFileKeeper m_kept;
    SFCSymbolInputDlg *m_symbolDlg = nullptr;
    QList<SFCCellSnapshot> m_clipboard;
    QModelIndex m_current;
    QTimer *m_monitorTimer;
    int m_codeRow = 0;
    int m_codeColumn = 0;
    int m_compiledSteps = 0;
};
