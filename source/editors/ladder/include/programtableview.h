#pragma once

#include <memory>

#include "commonfunctions.h"
#include "ladderdata.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QTableView>
#include <QVector>

#include <functional>

#include "listtoladder.h"

class EditMenuHooks;
class ProgramTableViewModel;
class QTimer;
class QUndoStack;
class TableItemDelegate;
class WScrollBar;
class editNotesDlg;
class instructionBaseClass;
class instructionDefinition;
class writeRegDlg;
struct VARIABLE;

using ladderCellRecord = ladderCellSnapshot;
using ladderNetworkRecord = ladderNetworkSnapshot;

// The ladder-diagram editor of one program. Only the page of rows on screen is put
// into the table; the current cell, the selection and every position handed to undo
// commands are program coordinates (data row of the ladder program, column 0 to 31).
// The view drives the external scroll bar: it sets its range and follows its value.
// The conversion of rows must succeed; "Incomplete Ladder Diagram" is reported otherwise.
bool checkLadderComplete(const QList<ladderRow *> &rows);

// What the view's conversion and rebuild do with its rows, on any rows: a program's
// file is checked with these without a view.
// The rows as instruction-list lines appended to out, the operands checked first;
// title is the program's label, which an interrupt program gets its pointer in. Messages
// go to the view's output sink; false (errors reported) leaves out as it was.
bool ladderRowsToStl(const QList<ladderRow *> &rows, QString &title, QStringList &out,
                     bool updateCrossReference);
bool checkLadderOperands(const QList<ladderRow *> &rows);
// The rows laid out again from the lines ladderRowsToStl gave for old: a network at a
// time where the lines hold one per header row (each old network emptied as its new
// rows are made; from a network that does not convert on, the old content moves over),
// else converted whole. laidOut false when nothing was made; returns whether every
// line converted back.
bool layOutFromLines(const QStringList &lines, const QList<ladderRow *> &old,
                     QList<ladderRow *> &rows, int &networks, bool &laidOut);
// Empty networks after the last one, up to 15.
void padNetworks(QList<ladderRow *> &rows, int networks);
// The operand uses of the rows to the cross-reference window, under the program's title.
void feedLadderUses(const QString &title, const QList<ladderRow *> &rows);

class programTableView : public QTableView
{
    Q_OBJECT
public:
    programTableView(WScrollBar *bar, const QString &title, QWidget *parent = nullptr);
    ~programTableView() override;

    void setEditMenu(EditMenuHooks *menu) { m_editMenu = menu; }
    EditMenuHooks *editMenu() const { return m_editMenu; }
    ladderData *getNetworkData() const { return m_data; }
    ProgramTableViewModel *tableModel() const { return m_model; }
    TableItemDelegate *delegate() const { return m_delegate; }
    QUndoStack *undoStack() const { return m_undoStack; }
    WScrollBar *scrollBar() const { return m_bar; }
    void undo();
    void redo();

    int currentDataRow() const { return m_currentRow; }
    int currentDataColumn() const { return m_currentColumn; }
    const QList<QPair<int, int>> &selectedCells() const { return m_selectedCells; }
    bool isNetworkSelection() const { return m_networkSelection; }
    int firstSelectedNetwork() const { return m_firstNetwork; }
    int lastSelectedNetwork() const { return m_lastNetwork; }
    const QList<ladderRow *> &shownRows() const { return m_shownRows; }
    int viewRowOfDataRow(int row) const { return m_dataToView.value(row, -1); }
    int dataRowOfViewRow(int viewRow) const;
    int pageRows() const { return m_pageRows; }
    QString programComment() const { return m_comment; }
    void setProgramComment(const QString &c) { m_comment = c; }
    int stepAddress() const { return m_stepAddress; }
    int programSteps() const { return m_programSteps; }
    // Steps the program's listing gets beyond its elements (a closing FEND, the END of the
    // download), added to the total the status bar shows.
    void setClosingSteps(std::function<int()> steps) { m_closingSteps = std::move(steps); }

    // Navigation.
    void gotoPos(int row, int column);
    void gotoNetworkPos(int row, int column);
    void gotoStep(int step);
    void toStartPosRow();
    void toEndPosRow();
    void toStartPosAll();
    void toEndPosAll();
    void setCurrentCell(int row, int column);
    void selectCell(int row, int column);

    // Shared with the undo commands.
    void refreshRows();
    void scrollToEnd();
    void refreshPosition();
    void clearCellSelection();
    void updateSpans();
    void restoreCurrentCell();
    // The program changed: cached step counts are recounted on the next position.
    void programChanged()
    {
        gridChanged();
        m_stepCacheValid = false;
        m_stepsDirtyFirst = 0;
        m_stepsCleanTail = 0;
        m_stepsFirstRow = m_stepsTailRow = nullptr;
    }
    // The program is about to change within the network of row alone (called before the
    // change): only that network's rows are recounted.
    void networkChanged(int row);
    void applyDisplaySettings(int &width, int &height, QString &registerFont, int &registerSize,
                              QString &noteFont, int &noteSize);

    // Editing.
    bool checkInsertPosition(int row, int column, const instructionDefinition *def);
    bool checkPasteOrder(int row, int column, const instructionDefinition *def);
    bool checkColumnLimit(int endColumn);
    // One cell of a paste: refused, with the reason told, where the element may not go.
    // A row the paste itself adds (fresh) has no cells to check yet.
    bool checkPasteTarget(const ladderCellRecord &target, bool freshRow);
    void appendCellRecord(int row, int column, QList<ladderCellRecord> &list) const;
    void insertInstruction(int id);
    void insertApplicationInstruction(int type);
    void editElementAt(const QModelIndex &index);
    void deleteSelected();
    void deleteSelectedElements();
    void insertRow();
    void delRow();
    void insertColumn();
    void delColumn();
    void addNetwork(bool isUp);
    void delNetwork();
    void addLeftVLine();
    void removeLeftVLine();
    void editNetworkNote();
    void setNetworkNote(int row, const QString &note);
    void editComponentAnnotation();
    // The ladder replace in notes at the current cell: the network note on a header
    // row, else the symbol-table note of the first operand whose note matches. Options
    // are the find dialog's; found becomes true when a note was replaced.
    void replaceInNotes(const QString &find, const QString &replace, bool &found);
    void updateAnnotationAction();
    void updateAnnotationAction(int row, int column);
    void writeRegOfCurrentElement();
    void editProperty();
    void showReplace();

    // Monitoring of the shown page.
    void startMonitorTimer();
    void stopMonitor();
    bool isMonitorTimerActive() const;
    // Appends the monitor records of the elements on the shown page.
    void getMonitorList(QList<VARIABLE> &list) const;
    // The refresh interval at the start (300 ms), between refreshes (1 ms) and the wait
    // after the last scroll step before the new device list is handed over (100 ms).
    static void setMonitorIntervals(int startMs, int repeatMs, int scrollMs);
    // What a scroll while monitoring does to the controller link; by default the
    // communication facade and the controller model object. dockVariables adds the
    // monitor dock's variables while the dock monitors.
    struct MonitorLink
    {
        std::function<void()> stop;
        std::function<void(QList<VARIABLE> &)> handList;
        std::function<void()> restart;
        std::function<void()> refreshRunState;
        std::function<void(QList<VARIABLE> &)> dockVariables;
    };
    static void setMonitorLink(const MonitorLink &link);

    // Program-level services.
    // One line (mnemonic and operands) per element using the operand, in row order.
    void collectInstructionUses(const QString &operand, QStringList &lines) const;
    // A generated block (type code, then operands, per item) at the current cell.
    bool pasteInstructionList(const QList<QStringList> &items);

    // Where conversion and check messages go (the output dock); isError marks error
    // lines. Without a sink they are dropped.
    using OutputSink = std::function<void(const QString &text, bool isError)>;
    static void setOutputSink(OutputSink sink);
    // The program as instruction-list lines; false (errors reported) leaves out as it was.
    bool convertToStl(QStringList &out, bool updateCrossReference);
    // Rebuilds the networks from converted ones (their rows pass to the program). With
    // mayStop the running work may be cancelled until the new rows take the old ones'
    // place: false then, the program as it was (the networks keep the rows not taken).
    bool buildFromStl(QList<ladderBlock *> *networks, bool keepPosition, bool mayStop = false);
    // Rebuilds the networks from the lines convertToStl gave, keeping the position; a
    // network at a time where the lines hold one per header row. False when the lines
    // did not convert back (the networks from there on keep their rows). feedUses false
    // leaves the cross-reference alone (it has the uses of this layout already).
    // When the grid is what laying it out from these lines gives (see isLaidOutFrom), its
    // rows stay and only the position is settled as a rebuild would.
    bool rebuildFromLines(const QStringList &lines, bool feedUses = true);
    // What identifies lines for the layout they give: lines that differ only in the
    // notes the layout adds itself (the first network's, the empty networks up to the
    // fifteen every program shows) give the same.
    static quint64 layoutFingerprint(const QStringList &lines);
    // The grid was just laid out from lines of this fingerprint. Any change to the grid
    // after it forgets them.
    void noteLaidOutFrom(quint64 fingerprint);
    // Nothing changed since the grid was laid out from lines of this fingerprint: the
    // layout from them is the grid as it is.
    bool isLaidOutFrom(quint64 fingerprint) const;
    // Wraps converted lines into the program's export block.
    void exportNetworkText(QStringList &lines) const;
    // A rename of the programs: the elements and the records of the undo history.
    void replaceOperand(const OperandRename &rename);
    // The copied cells or networks, this view's and the system clipboard's, follow a
    // rename of the programs.
    void renameClipboard(const OperandRename &rename);
    void replaceOperand(const QString &oldText, const QString &newText)
    {
        replaceOperand(OperandRename{oldText, newText});
    }
    void copyFrom(programTableView *other);
    void setComment(const QString &comment) { m_comment = comment; }
    void findText(const QString &name, int &row, int &column) const;
    int getStepCount() const { return m_data->totalSteps(); }
    void resetContent();

    // Find and replace with the find dialog's options (tv::currentFindOptions). res is
    // left alone where nothing decides it (an empty program).
    void find(const QString &text, bool &res);
    // Every hit as (data row, column).
    void findAll(const QString &text, QList<QPair<int, int>> &hits);
    void replace(const QString &findText, const QString &replaceText, bool &res);
    void replaceAll(const QString &findText, const QString &replaceText, bool &res);

    // Clipboard.
    void copy();
    void cut();
    void paste();
    void writeClipboard();
    // False when the clipboard holds content of another kind.
    bool readClipboard();
    bool hasNetworkClipboard() const { return m_networkClipboard; }
    const QList<ladderCellRecord> &copiedCells() const { return m_copiedCells; }
    const QList<ladderNetworkRecord> &copiedNetworks() const { return m_copiedNetworks; }

    // Input.
    void moveLeft();
    void moveRight();
    void moveUp();
    void moveDown();
    void eraseLineLeft();
    void eraseVLineUp();
    void pressNetworkColumn(const QModelIndex &index, bool shift);
    void pressCell(const QModelIndex &index, bool rightButton);
    void typeInstruction(const QString &text);

public slots:
    void onScroll(int value);
    void onCanUndoSlot(bool canUndo);
    void onCanRedoSlot(bool canRedo);
    void onNotesEditDownSlot(QString notes);
    void editElementNote(QString addr, QString note);
    void onTimtOut();
    void onScrTimtOut();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

private:
    // Every change to the grid passes here (the step caches' announcements, the undo
    // stack's moves): what the grid was laid out from no longer holds.
    void gridChanged()
    {
        ++m_gridChanges;
        m_layoutSource.valid = false;
    }
    struct KeptPosition
    {
        int row = -1, column = 1, scroll = 0, rowCount = 0, network = -1, header = -1;
        // The grid as shown before a rebuild that keeps the undo history: the history
        // stays when the rebuilt grid equals it, else the rebuild is one step.
        std::shared_ptr<ladderData> shown;
    };
    // Before rows are replaced: the current cell noted.
    KeptPosition startRebuild(bool keepPosition);
    // Pads to 15 networks, feeds the cross-reference (feedUses) and hands the rows to the
    // program, with no undo across it unless kept holds the grid shown. With mayStop false when the
    // running work was cancelled before the rows were taken (they stay the caller's).
    bool finishRebuild(QList<ladderRow *> &rows, int networks, const KeptPosition &kept,
                       bool mayStop = false, bool feedUses = true);
    // The refill of a scroll step: the page, the model and the current cell.
    void refillForScroll(int value);
    bool cellMatches(int row, int column, int findType, const QString &text,
                     const QStringList &tokens) const;
    bool scanRow(int row, int from, bool forward, int findType, const QString &text,
                 const QStringList &tokens, int &hitColumn) const;
    void showHit(int row, int column);
    // Rebuilds the element at the cell with the replacement; false leaves it.
    bool rebuildElement(int row, int column, bool instructionForm, const QString &findText,
                        const QString &replaceText);
    void computePage(int value);
    int firstWindowRow(int value) const;
    int scrollValueForRow(int row) const;
    void setBarValue(int value);
    void setColumnWidths();
    void applyPageSize();
    void selectViewRect(int viewRow1, int column1, int viewRow2, int column2);
    void selectNetworkRows(int first, int last);
    int networkOfDataRow(int row) const;
    int headerOfDataRow(int row) const;
    bool isHeaderRow(int row) const;
    void rebuildStepCache();
    int elementSteps(const instructionBaseClass *element);
    int cachedStepAddress(int row, int column);
    void collectSelectionFromTable();
    void setTableCurrent(int viewRow, int column);
    bool openInstructionDialog(QDialog *dialog, int viewRow, int column);
    void pushAdd(int row, int column, int type, const QStringList &ops, bool overwrite);
    void pasteCells();
    void pasteNetworks();
    void dragTo(QMouseEvent *event);
    QPoint dialogPosition(int viewRow, int column) const;

    ladderData *m_data = nullptr;
    // The lines the grid was last laid out from, and the grid's state then.
    struct LayoutSource
    {
        quint64 fingerprint = 0;
        quint64 changes = 0;
        quint64 rowsVersion = 0;
        bool valid = false;
    };
    LayoutSource m_layoutSource;
    quint64 m_gridChanges = 0;
    ProgramTableViewModel *m_model = nullptr;
    WScrollBar *m_bar = nullptr;
    int m_lastScroll = 0;
    int m_currentRow = -1;
    int m_currentColumn = -1;
    QList<QPair<int, int>> m_selectedCells;
    TableItemDelegate *m_delegate = nullptr;
    QList<ladderRow *> m_shownRows;
    QVector<int> m_viewToData;
    QHash<int, int> m_dataToView;
    // The scroll units of the program's rows from the top, as far as a page needed them:
    // the row of each unit and every row the page search stops at. Rows the data did
    // not change keep their entries.
    struct ScrollIndex
    {
        quint64 version = ~quint64(0);
        QVector<int> unitRows;
        QVector<int> stops;
        int scanAt = 0;
    };
    void extendScrollIndex(int fullFrom, int unit) const;
    mutable ScrollIndex m_scrollIndex;
    int m_stepAddress = 0;
    int m_programSteps = 0;
    std::function<int()> m_closingSteps;
    int m_pressFirstRow = -1;
    int m_pressLastRow = -1;
    int m_pressRow = -1;
    int m_pressColumn = -1;
    QUndoStack *m_undoStack = nullptr;
    EditMenuHooks *m_editMenu = nullptr;
    editNotesDlg *notesEditor();
    editNotesDlg *m_notesEditor = nullptr;
    // The header of the network whose note the editor holds: the note lands there
    // whatever a command moved in the meantime.
    const ladderRow *m_noteHeader = nullptr;
    QTimer *m_monitorTimer = nullptr;
    QTimer *m_scrollTimer = nullptr;
    QString m_comment;
    bool m_networkSelection = false;
    bool m_networkClipboard = false;
    int m_firstNetwork = 0;
    int m_lastNetwork = 0;
    int m_anchorNetwork = 0;
    // The selected networks by their header rows: a command that adds or removes a
    // network before them renumbers them, and the selection follows.
    struct HeldNetwork
    {
        const ladderRow *header = nullptr;
        int row = -1; // where it was last seen
    };
    HeldNetwork m_firstHeld, m_lastHeld, m_anchorHeld;
    void holdNetworkSelection();
    // The numbers of the held networks as they are now; false (and no selection) when
    // one of them is gone.
    bool followNetworkSelection();
    QString m_mimeType;
    QList<ladderCellRecord> m_copiedCells;
    QHash<int, QString> m_copiedMnemonics; // of the copied networks' instruction types
    QList<ladderNetworkRecord> m_copiedNetworks;
    int m_cellWidth = 100;
    int m_rowHeight = 30;
    int m_pageRows = 0;
    bool m_restoring = false;
    bool m_inRefresh = false;
    // A replace-all runs: the position is refreshed once at its end.
    bool m_positionDeferred = false;
    // Per row: the (step sum, highest step end) before that row; one more at the end.
    QVector<QPair<int, int>> m_stepCache;
    bool m_stepCacheValid = false;
    // Per row: the (step address, steps) of its elements in order, so that a change in
    // one network recounts that network's cells and only folds the others' records.
    // Empty for a row whose fold alone gives its sum (no element addressed).
    QVector<QVector<QPair<int, int>>> m_rowSteps;
    // Per row, what the fold needs: its step sum and, when all its elements are at
    // address 0 (they then only set the highest end while it is 0), the first non-zero
    // step count; otherwise the records are folded one by one.
    struct RowFold
    {
        int sum = 0;
        int firstSteps = 0;
        bool addressed = false;
    };
    QVector<RowFold> m_rowFold;
    // Rows before m_stepsDirtyFirst and the last m_stepsCleanTail rows did not change
    // since the last count.
    int m_stepsDirtyFirst = 0;
    int m_stepsCleanTail = 0;
    // The rows at those places when the change was announced, to see they still are.
    const ladderRow *m_stepsFirstRow = nullptr;
    const ladderRow *m_stepsTailRow = nullptr;
    void countRowSteps(int row, QVector<QPair<int, int>> &out);
    // Step counts of elements: counting one reads the controller's tables. Elements of
    // the same operands share one list (the element factory pools them), so the counts
    // are kept per type and list, a few thousand entries for millions of elements. The
    // entry holds the list, so that its address names no other list while it lives.
    struct StepEntry
    {
        QStringList operands;
        int steps;
    };
    QHash<QPair<int, quintptr>, StepEntry> m_elementSteps;
};
