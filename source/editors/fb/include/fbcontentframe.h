#pragma once

#include "fbbody.h"
#include "fbcellsnapshot.h"

#include <QByteArray>
#include <QFrame>
#include <QHash>
#include <QList>
#include <QPair>
#include <QVector>

#include <functional>

class fbCodeArea;
struct OperandRename;
struct FIND_RESULT;
class fbListItem;
class fbParamaterTable;
class instructionDefinition;
class QUndoCommand;
class QScrollArea;
class QTimer;
class QUndoStack;
struct VARIABLE;

// The networks of a function-block window as one scrolling list: it owns the body it
// shows, the cursor (network, row, column), the network selections, the undo stack and
// the monitoring of the rows in view.
class fbContentFrame : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 72;

    fbContentFrame(int codeMode, bool isMainProgram, QWidget *parent);
    // A copy of source's networks (a copied program window), in source's mode.
    fbContentFrame(const fbContentFrame *source, QWidget *parent);
    ~fbContentFrame() override;

    // Shows body in place of the current one (read from the body file).
    void setBody(fbbody::Body &&body);
    // defaultNetworkCount empty networks.
    void resetToDefault();
    const fbbody::Body &body() const { return m_body; }
    // Whether the user changed the program since it was shown (setBody, resetToDefault):
    // through the stack, or typed straight into a note, a title or list-mode code. A
    // compile or a mode switch clears the stack but not this.
    bool editedSinceShown() const { return m_edited; }
    void markEdited() { m_edited = true; }
    // Checks every operand of the ladder against the variable table as it stands now, so
    // a variable renamed, declared or retyped shows its operands red or black at once.
    void revalidateVariableOperands();
    void setComment(const QString &comment) { m_body.comment = comment; }
    // The table cells to write: the table's own when attached, else those read.
    QStringList tableCells() const;
    // Writes the body file: title, code mode, networks, and the table with withTable.
    bool writeBodyFile(const QString &path, const QString &title, const QString &password,
                       bool withTable, QString *error);
    void focusCurrentNote();

    int currentCodeMode() const { return m_body.codeMode; }
    int networkCount() const { return m_items.size(); }
    int defaultNetworkCount() const { return m_defaultNetworkCount; }
    // The network's item, made when it was not there yet (the list makes only the items
    // in view: the others are placed by the heights their networks give); null outside
    // the list.
    fbListItem *item(int index) const;
    fbListItem *ensureItem(int index);
    // The item when it has been made, else null.
    fbListItem *existingItem(int index) const { return m_items.value(index); }
    int createdItemCount() const;
    // New cell width and editor fonts: the networks made are laid out again, the others
    // take them when they are made.
    void applyDisplaySettings(int cellWidth, const QString &registerFont, int registerSize,
                              const QString &noteFont, int noteSize);
    // Top of a network in the code frame and its height, made or not.
    int networkTop(int index) const;
    int networkHeight(int index) const;
    // The network at a code-frame y; -1 below the last one.
    int networkAtY(int y) const;
    // Makes the items that reach into the viewport.
    void ensureVisibleItems();
    // Lets go of the items far out of view once scrolling has paused: their networks keep
    // everything they show. Items holding the cursor, the focus, a cell block or an undo
    // history of their own text are kept.
    void releaseFarItems();
    QTimer *releaseTimer() const { return m_releaseTimer; }
    QWidget *selectionStrip() const { return m_selectionStrip; }
    // Folds (hides note and grid) or unfolds a network, made or not.
    void setNetworkFolded(int index, bool folded);
    bool isNetworkFolded(int index) const;
    QScrollArea *scrollArea() const { return m_scrollArea; }
    QFrame *codeFrame() const { return m_codeFrame; }
    QUndoStack *undoStack() const { return m_undoStack; }
    int currentNetwork() const { return m_currentNetwork; }
    int currentRow() const { return m_currentRow; }
    int currentColumn() const { return m_currentColumn; }

    void setParamTable(fbParamaterTable *table);
    fbParamaterTable *variableTable() const { return m_paramTable; }
    void setWindowName(const QString &name) { m_windowName = name; }
    void retranslate();

    // Network selections.
    bool hasNetworkSelection() const { return m_allSelected; }
    bool hasPartSelection() const { return m_partSelecting; }
    void selectAllNetworks();
    void clearNetworkSelection();
    void clearPartSelection();
    // Ends a network selection of either kind; true when there was one.
    bool clearNetworkSelections();

    // Edit operations on networks.
    void addNetwork(bool above);
    void deleteNetwork();
    void undo();
    void redo();
    // Told whether the frame's stack can undo and redo: at each change of the stack and
    // whenever the focus comes into the frame (the Edit menu follows the window in use).
    using UndoState = std::function<void(bool canUndo, bool canRedo)>;
    void setUndoState(UndoState state);

    // ---- Editing through undo commands (fbnetworkops.cpp, fbinsert.cpp). An operation
    // that does not apply at the cursor does nothing.
    void insertRow();
    void insertColumn();
    void deleteRow();
    void deleteColumn();
    void insertLeftVLine();
    void deleteLeftVLine();
    void deleteAtCursor();
    void deletePart();
    void deleteAll();
    // Edit > Delete: the whole block, the strip's networks, or what is at the cursor.
    void deleteSelection();
    // The strip's selection (network indexes, ascending).
    QList<int> selectedNetworks() const { return m_selectedNetworks; }
    void setSelectedNetworks(const QList<int> &indexes);
    void clearSelectedNetworks();
    // An instruction by type code (-100 the motion dialog, 120 a function-block call).
    void insertInstruction(int id);
    // A typed instruction line, as tokens (mnemonic first), at the cursor cell.
    void insertInstructionText(QStringList tokens);
    // A typed line over the element at the cursor.
    void editInstructionAtCursor(QStringList tokens);
    bool canPlaceAt(int network, int row, int column, const instructionDefinition *definition);
    // False when the block could not be placed at the cursor.
    bool pasteGeneratedBlock(const QList<QStringList> &entries);

    // ---- Find, replace and go-to (fbfind.cpp), with the find dialog's options of the
    // moment. The results say whether a match was reached (find) or anything changed.
    bool find(const QString &text);
    // Appends every match of the body, titled windowTitle.
    void findAll(const QString &text, const QString &windowTitle, QList<FIND_RESULT> &hits);
    bool replace(const QString &text, const QString &replacement);
    bool replaceAll(const QString &text, const QString &replacement);
    // A rename of the programs, in every network and either mode. The undo history
    // cannot follow it and is dropped: the rename is undone where it was made.
    bool renameOperand(const OperandRename &rename);
    // The instruction lines (mnemonic and operands, a symbol without the address written
    // beside it) of every element or list line with an operand equal to text.
    void collectInstructionUses(const QString &text, QStringList &out) const;
    // The go-to dialog's target: network, row and column counted from 1; a zero row or
    // column goes to the network's title.
    void gotoIndex(int No, int Row, int Col);
    // A find hit: (network from 1, row or line, column or character position).
    void gotoSearchedPos(int No, int row, int column);
    void selectStlHit(int No, int line, int position);
    QString lastFindText() const { return m_lastFindText; }

    // ---- Program-step positions (fbstep.cpp), in bytes. The body's length: the
    // declarations, the networks with their separators, and 4 for an end instruction
    // marker the body lacks (but "FEND"); found tells whether a network holds it.
    int bodyByteLength(const QString &marker, bool &found) const;
    // The cursor to the element (ladder) or line (instruction list) that holds the
    // offset; false when none does.
    bool gotoByteOffset(int offset);

    // ---- Clipboard (fbclipboard.cpp): cells of a network, networks of the strip's
    // selection or of the whole body, in the code area's clipboard format.
    void copyCells();
    void cutCells();
    void copyPart();
    void copyAll();
    void paste();
    void pasteNetworks();
    void writeClipboard(const QList<fbCellSnapshots> &groups, const QStringList &texts,
                        bool multiple, int kind);
    // The buffers below from the system clipboard; left empty unless it holds a payload
    // that reads whole.
    void readClipboard();
    const fbCellSnapshots &clipCells() const { return m_clipCells; }
    const QList<fbCellSnapshots> &clipNetworks() const { return m_clipNetworks; }
    const QStringList &clipTexts() const { return m_clipTexts; }
    int clipKind() const { return m_clipKind; }

    // Snapshots of cells, rows and networks, as the undo commands hold them.
    void cellSnapshot(int index, int row, int column, fbCellSnapshots &list) const;
    void cursorCellSnapshot(fbCellSnapshots &list) const;
    void selectionSnapshot(fbCellSnapshots &list) const;
    void networkSnapshot(int index, fbCellSnapshots &list) const;
    void currentNetworkSnapshot(fbCellSnapshots &list) const;
    void rowSnapshot(int index, int row, fbCellSnapshots &list) const;

    // Network primitives of the commands: an empty network at index (index = count
    // appends), one above or below a network focused at (row, column), removals.
    void insertNetworkItem(int index);
    void addNetworkItem(int index, bool above, int row, int column);
    void removeNetworkItem(int index);
    void removeCurrentNetworkItem();
    void resetToSingleNetwork();
    // While deferred, the networks are laid out once at the end instead of at each
    // change (a command that adds or removes many networks).
    void deferLayout(bool on);

    // Monitoring.
    void startMonitor();
    void stopMonitor();
    void resetMonitor();
    bool isMonitoring() const { return m_monitoring; }
    // The variables of the rows in view.
    void getMonitorList(QList<VARIABLE> &list);
    // (network index, row) of each row in view, the first one first.
    QList<QPair<int, int>> visibleRows() const;
    // Who else is polled with the rows in view (the monitor dock and the trace while
    // they monitor): asked for their variables when the list is rebuilt after a scroll.
    void setMonitorSources(std::function<void(QList<VARIABLE> &)> collect)
    {
        m_monitorSources = std::move(collect);
    }
    // How the status bar counts the program as the download sends it: count gives the
    // bytes of instruction lines as they are encoded (negative when they do not encode),
    // leading the lines the compile puts ahead of the body, trailing those it appends
    // (holdsEnd: a network holds the instruction end closes the body with).
    void setByteCounting(std::function<int(const QStringList &)> count, const QString &end,
                         const QStringList &leading,
                         std::function<QStringList(bool holdsEnd)> trailing);
    // The program's size and the size before the cursor, as the download counts them.
    int programBytes();
    int bytesBefore();
    // Reports the cursor position and the program size to the status bar again.
    void reportPosition();
    QTimer *monitorTimer() const { return m_monitorTimer; }
    QTimer *scrollTimer() const { return m_scrollTimer; }

    // ---- The body as instruction lists (fblists.cpp). Conversion errors are appended
    // to errors when given.
    // Switches every network to ladder (0) or instruction list (1); a network that does
    // not convert leaves the whole body as it was.
    bool setCodeMode(int mode, QStringList *errors = nullptr);
    // Appends the declarations and every network's lines, each network after its
    // "NET_DIV" separator; false when any network failed (all are converted).
    bool toInstructionList(QStringList &lines, QStringList *errors = nullptr);
    // Rebuilds every network from such a list (an upload), in the body's code mode.
    void loadInstructionList(QStringList lines, QStringList *errors = nullptr);
    // Rebuilds every network from a program file's list, shown in mode: a ladder from the
    // lines as written (a symbol typed stays the element's operand), else, and when the
    // ladder refuses a network (false, the refusal in errors), instruction-list text whose
    // lines that pass their check take the form a typed line takes (a symbol beside its
    // address, which it keeps when the symbol's table goes).
    bool importInstructionList(QStringList lines, int mode, QStringList *errors = nullptr);
    // The whole list into the first network (a project type change).
    void loadConvertedNetworks(const QStringList &lines, QStringList *errors = nullptr);
    // The body's program memory in bytes (each network in the body's mode).
    int bodyByteSize() const;

signals:
    // The undo stack moved: an edit, an undo or a redo changed the program.
    void programEdited();

public slots:
    void onCanUndoSlot(bool can);
    void onCanRedoSlot(bool can);
    void onMonitorTimtOut();
    void onScrTimeOut();
    void onResizeCodeArea();
    void setCurrentFocusPos(int No, int Row, int Col);
    void onScroll(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The two loads above: shown in codeMode; shown, lines in their display form.
    void rebuildNetworks(QStringList lines, QStringList *errors, int codeMode, bool shown);
    // The cells a copy of network index carries: in the list view those of its text (the
    // converter's errors added to errors when the text does not convert).
    bool copiedNetwork(int index, fbCellSnapshots &cells, QStringList &errors) const;
    void copyNetworks(const QList<int> &indexes, int kind);
    fbListItem *makeItem(int index, fbbody::Network *network);
    // A network's header height, made or not.
    int networkHeaderHeight(int index) const;
    // The strip's network under a frame point: the code-frame y it gives.
    int stripContentY(const QPoint &framePos) const;
    void stripSelectTo(int index);
    void rebuildItems();
    // Recounts the networks whose content changed since they were counted: all of them
    // after an edit through the undo stack or a new body, else only the current one
    // (typed text and operands edited in place change nothing else).
    void updateByteCounts();
    int countLines(const QStringList &lines) const;
    fbCodeArea *currentLadderArea() const;
    // Pushes command only when it changes the row of its first position: it is redone
    // and undone once to see; with the cursor below the last row it is pushed at once.
    // False when the command changed nothing and was dropped.
    bool trialPush(QUndoCommand *command, int network, int row);
    // Find helpers (fbfind.cpp).
    bool findInLadder(const QStringList &tokens, const QString &text, bool instruction);
    bool findInText(const QStringList &tokens);
    bool findNetwork(const QString &text);
    bool replaceAnnotations(int network, const QString &text, const QString &replacement);
    bool replaceInstructionAt(int network, int row, int column, const QStringList &tokens,
                              const QString &replacement);
    bool replaceOperandAt(int network, int row, int column, const QString &text,
                          const QString &replacement);
    bool pasteNetworksRead();

    fbbody::Body m_body;
    // Null where the network's item has not been made yet.
    mutable QList<fbListItem *> m_items;
    // Tops of the networks and the total height, from the last layout.
    QVector<int> m_tops;
    bool m_makingItems = false;
    // The strip drag: the network pressed, the one under the pointer at the last step,
    // and the pointer y of that step.
    bool m_stripDragging = false;
    int m_stripAnchor = -1;
    int m_lastHoverNetwork = -1;
    int m_lastPointerY = 0;
    QScrollArea *m_scrollArea = nullptr;
    QFrame *m_codeFrame = nullptr;
    QWidget *m_selectionStrip = nullptr;
    QUndoStack *m_undoStack = nullptr;
    QTimer *m_monitorTimer = nullptr;
    QTimer *m_scrollTimer = nullptr;
    QTimer *m_releaseTimer = nullptr;
    fbParamaterTable *m_paramTable = nullptr;
    QString m_windowName;
    int m_defaultNetworkCount = 10;
    int m_cellWidth = 90;
    int m_currentNetwork = 0;
    int m_currentRow = 0;
    int m_currentColumn = 0;
    bool m_monitoring = false;
    bool m_allSelected = false;
    bool m_partSelecting = false;
    // Find and clipboard state (fbfind.cpp, fbclipboard.cpp).
    QString m_lastFindText;
    fbCellSnapshots m_clipCells;
    QList<fbCellSnapshots> m_clipNetworks;
    QStringList m_clipTexts;
    int m_clipKind = 0;
    QList<int> m_selectedNetworks;
    int m_deferLayout = 0;
    bool m_layoutPending = false;
    std::function<void(QList<VARIABLE> &)> m_monitorSources;
    // What each network counts for the status bar, with the content it was counted from.
    struct NetworkBytes
    {
        QByteArray key;
        int total = 0; // its separator and lines
        int separator = 0;
        bool holdsEnd = false;
        // Counted elements (row, column) or text lines (line, 0) with their bytes.
        QVector<int> rows, columns, bytes;
    };
    NetworkBytes countNetwork(int index) const;
    QByteArray networkKey(int index) const;
    std::function<int(const QStringList &)> m_countLines;
    QString m_endInstruction;
    QStringList m_leadingLines;
    std::function<QStringList(bool)> m_trailingLines;
    QHash<const fbbody::Network *, NetworkBytes> m_networkBytes;
    bool m_bytesStale = true;
    bool m_edited = false;
    int m_emptyProgramBytes = 0; // what a program without lines takes
    int m_leadingBytes = 0;      // the lines ahead of the body and the declarations
    int m_programBytes = 0;
    UndoState m_undoState;
    void reportUndoState();
};
