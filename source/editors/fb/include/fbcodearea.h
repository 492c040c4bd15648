#pragma once

#include <QList>
#include <QPair>
#include <QTextEdit>

namespace fbbody {
struct Network;
}
class fbParamaterTable;
class fbListItem;
class fbContentFrame;
class codeAreaCell;
class instructionBaseClass;
class instructionDefinition;
class CodeAreaModel;
class QComboBox;
class QHelpEvent;
class QLineEdit;
struct VARIABLE;

// The code area of one function-block network: in ladder mode a read-only grid of
// 32-cell rows painted by the shared code-area painters, in instruction-list mode the
// network's text. It shows the network it is given and writes text edits into it.
class fbCodeArea : public QTextEdit
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 72;
    static constexpr int kLineHeight = 18;
    static constexpr int kBaseHeight = 36;
    static constexpr int kTextPadding = 22;

    fbCodeArea(int networkNumber, int codeMode, fbbody::Network *network, QWidget *parent);

    fbbody::Network *network() const { return m_network; }
    int codeMode() const { return m_codeMode; }
    int networkNumber() const { return m_networkNumber; }
    void setNetworkNumber(int number) { m_networkNumber = number; }
    void setCellWidth(int width);
    int cellWidth() const { return m_cellWidth; }
    void setFonts(const QString &registerFamily, int registerSize, const QString &noteFamily,
                  int noteSize);
    void setVariableTable(fbParamaterTable *table) { m_variableTable = table; }
    int rowCount() const;

    int cursorRow() const { return m_row; }
    int cursorColumn() const { return m_column; }
    // No signal; (-1, -1) hides the cursor.
    void setCursorPos(int row, int column);
    void cursorUp();
    void cursorDown();
    void cursorLeft();
    void cursorRight();

    // Monitoring display: values and power flow while on.
    void setMonitoring(bool on);
    bool isMonitoring() const { return m_monitoring; }
    void resetMonitor();
    // The variables of grid row row; includeCovered also takes a box that begins above
    // the row and covers it.
    void getMonitorList(int row, bool includeCovered, QList<VARIABLE> &list) const;
    // Takes the controller's values into the elements of row; true when any changed.
    bool refreshMonitorRow(int row, bool includeCovered);
    // Sets the fixed size the mode and content give.
    void fitSize();
    // Shows its network again after the network was replaced (text, rows, height).
    void reload();
    // Empties the text and the grid (one empty row) and takes the mode's empty height.
    void clearCodeArea();
    // Takes the other area's text, rows and height.
    void copyFrom(const fbCodeArea *other);
    // "Element Symbol" for the element at the cursor (ladder mode); false when there is
    // none.
    bool editElementSymbol();
    // "Change current value": the write-register dialog for the element at the cursor.
    void writeRegisterAtCursor();

    // ---- Grid operations (ladder mode). A refusal shows its message box and changes
    // nothing the rules protect.
    CodeAreaModel *grid() const;
    // Null outside the grid.
    codeAreaCell *cellAt(int row, int column) const;
    void recomputeCovered();
    // Covered flags of the given columns again, without deleting elements.
    void updateCoveredColumns(const QList<int> &columns);
    static void updateCoveredColumns(CodeAreaModel &grid, const QList<int> &columns);
    bool insertColumns(int column, int count);
    bool insertColumnsAtRow(int row, int column, int count);
    void insertColumnAtCursor();
    void removeColumns(int column, int count);
    void deleteElementAt(int row, int column);
    void deleteElement(int row, int column);
    void deleteAtCursor();
    void clearElements();
    void deleteVerticalLineBelow(int row, int column);
    void deleteVerticalLineAtCursor();
    void insertVerticalLineDown();
    // One empty row at index; -1 appends.
    void insertRow(int index);
    void insertRowAtCursor();
    void insertRows(int index, int count);
    void removeRows(int index, int count);
    void appendRowAndResize();
    void appendRows(int count);
    // Places an element of definition at the cursor; null when refused. Without
    // operands the element gets placeholders.
    instructionBaseClass *insertInstruction(const instructionDefinition *definition,
                                            const QStringList *operands);
    // Operands as texts; with a variable table declared names become typed operands.
    void applyOperands(instructionBaseClass *element, const QStringList &operands);

    // The cell selection of a drag: two or more cells make a block.
    QList<QPair<int, int>> selectionCells() const;
    void setSelectionCells(const QList<QPair<int, int>> &cells);
    void clearSelectionCells();
    // Neither the block (or the cursor cell) holds an element or a downward link.
    bool isSelectionEmpty() const;
    // No cell of the block (or the cursor cell) has a downward link.
    bool selectionHasNoDownLink() const;

    // ---- Input: Enter, a typed letter and the instruction edit dialog.
    void editAtCursor();
    void typeAtCursor(const QString &text);
    void openEditDialog(const QString &text, bool editExisting);

    // ---- Instruction-list text as it is typed (fbtextkeys.cpp).
    static QColor commentColour();
    // Comment lines dark green, lines that fail their check red (a text loaded).
    void colourAllLines();
    // After the text edit applied a key: the colours, and the line the cursor left
    // (blockBefore) checked and shown in its display form when valid.
    void textModeKeyPress(QKeyEvent *event, int blockBefore);
    // ---- In-place editors (fbinplace.cpp): one operand in an editable combo box with
    // its completions, an element's annotation in a line edit, both at viewport points.
    // A committed change that alters the element is one undo step of the window.
    void openOperandEditor(instructionBaseClass *element, int operand, int x, int y,
                           bool displayForm);
    void commitOperandEdit();
    void openNoteEditor(instructionBaseClass *element, int x, int y);
    // Closes both editors without storing what they hold.
    void hideEditors();
    QComboBox *operandEditor() const { return m_operandEditor; }
    QLineEdit *noteEditor() const { return m_noteEditor; }
    instructionBaseClass *editedElement() const { return m_editedElement; }
    int editedOperand() const { return m_editedOperand; }
    // Stores an operand text as a typed one does: declared variables become typed
    // operands, EtherCAT PDO operands are checked against the project's slaves.
    void writeOperand(instructionBaseClass *element, int operand, const QString &text);
    // The tooltip texts: the instruction with its operand lines, and an operand's symbol,
    // address and note (its type line while it is not valid; empty: none).
    static QString instructionToolTip(const instructionBaseClass *element);
    static QString operandToolTip(const instructionBaseClass *element, int operand);
    void showOperandToolTip(const instructionBaseClass *element, int operand,
                            const QPoint &globalPos);

public slots:
    void regEditDown();
    void noteEditDown();

signals:
    void resizeCodeArea();
    void currentFcousChangedCodeArea(int row, int col);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void onTextChangedResizeCodeArea();

private:
    QList<const class instructionBaseClass *> rowElements(int row, bool includeCovered) const;
    fbContentFrame *contentFrame() const;
    // The grid's own cursor follows this area's before a rule runs, and back after.
    void syncGridCursor() const;
    void takeGridCursor();
    bool showRefusal();
    // Size and stored height after the row count changed.
    void rowsChanged();
    void emitPosition();
    // (row, column) of a viewport point in the grid, row clamped to the line below it.
    QPair<int, int> hitCell(const QPoint &pos) const;
    void checkLeftLine(int blockNumber);

    // fbinplace.cpp: a pin beside a box, the press, double click and tooltip branches.
    struct Pin
    {
        instructionBaseClass *box = nullptr;
        int top = -1;       // the box's row
        bool input = false; // the cell is left of the box
        int operand = -1;   // -1: the line selects no operand
        int pin = -1;
    };
    Pin pinAt(int row, int column, int line) const;
    void setUpEditors();
    bool pressOnElement(int row, int column, int line);
    void pressOnline(int row, int column, int line);
    void doubleClickOnline(int row, int column, int line);
    bool operandEditorKey(QKeyEvent *event);
    void finishOperandEdit();
    bool findElement(const instructionBaseClass *element, int &row, int &column) const;
    bool toolTipEvent(QHelpEvent *event);

    fbbody::Network *m_network;
    int m_networkNumber;
    int m_codeMode;
    int m_cellWidth = 90;
    int m_row = -1;
    int m_column = -1;
    bool m_monitoring = false;
    bool m_loading = false;
    QString m_registerFamily = QStringLiteral("Arial");
    int m_registerSize = 12;
    QString m_noteFamily = QStringLiteral("Arial");
    int m_noteSize = 12;
    fbParamaterTable *m_variableTable = nullptr;
    QComboBox *m_operandEditor = nullptr;
    QLineEdit *m_noteEditor = nullptr;
    instructionBaseClass *m_editedElement = nullptr;
    instructionBaseClass *m_noteElement = nullptr;
    int m_editedOperand = 0;
    // Where the operand editor was last placed, and the operand line of the last press.
    QPoint m_editPos;
    int m_cursorLine = 0;
};
