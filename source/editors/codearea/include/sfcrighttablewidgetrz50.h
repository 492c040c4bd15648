#pragma once

#include "codeareamodel.h"

#include <QTextEdit>

class EditMenuHooks;
class QComboBox;
class QLineEdit;
class QScrollArea;
class QTimer;
class QUndoStack;
class instructionBaseClass;
struct VARIABLE;

// The code area of an SFC step, a transition or a ladder-only block on controllers of
// the RZ50 series: one ladder network drawn by hand on a grid of 32 columns, edited with
// the mouse and the keyboard, with its own undo stack. A read-only QTextEdit is only its
// painting surface.
class SFCRightTableWidgetRZ50 : public QTextEdit
{
    Q_OBJECT
public:
    explicit SFCRightTableWidgetRZ50(QWidget *parent = nullptr);
    ~SFCRightTableWidgetRZ50() override;

    CodeAreaModel &model() { return m_model; }
    const CodeAreaModel &model() const { return m_model; }
    QUndoStack *undoStack() const { return m_undoStack; }
    void setEditMenuHooks(EditMenuHooks *hooks) { m_editMenu = hooks; }
    // The Edit menu every code area made from now on reports to (the main window's).
    static void setDefaultEditMenu(EditMenuHooks *hooks);
    void setScrollArea(QScrollArea *area) { m_scrollArea = area; }

    // Loading and conversion.
    void showCell(int kind, int number, QStringList *lines, bool refreshMonitor);
    bool convertToLines();
    bool isDirty() const { return m_model.isUnconverted(); }
    void setFrameGrey(bool grey);

    // Geometry and fonts.
    int cellWidth() const { return m_cellWidth; }
    int operandFontSize() const { return m_operandFontSize; }
    void setCellWidth(int width);
    void setFonts(const QString &operandFamily, int operandSize, const QString &noteFamily,
                  int noteSize);
    void setMinimumFixedHeight(int height);

    // Grid operations used by the commands and the undo stack.
    int rowCount() const { return m_model.rowCount(); }
    codeAreaCell *cellAt(int row, int column) const { return m_model.cellAt(row, column); }
    int currentRow() const { return m_model.currentRow(); }
    int currentColumn() const { return m_model.currentColumn(); }
    void setCurrentCell(int row, int column) { m_model.setCurrentCell(row, column); }
    // A jump from another window (the cross reference): the cell current, shown and focused.
    void gotoCell(int row, int column);
    void clearAll();
    void deleteElement(int row, int column);
    void deleteAtCursor();
    void removeVerticalLinkBelow(int row, int column);
    void insertRowAt(int row);
    void appendRow();
    void insertRows(int index, int count);
    void removeRows(int row, int count);
    void removeRow(int row) { removeRows(row, 1); }
    void clearSelection() { m_model.clearSelection(); }
    // Shows a refused rule's message box; false when there was none.
    bool showRefusal();
    void refresh();
    // Error lines for the output dock of the window around the code area.
    void reportErrors(const QStringList &lines);
    // Hands the grid's operand uses to the cross-reference window, under the title of
    // the MDI window that holds the code area.
    void reportCrossReferences();

    // Editing commands.
    instructionBaseClass *placeInstruction(const instructionDefinition *definition,
                                           const QStringList *operands);
    bool insertInstruction(int typeCode, bool sfcRules);
    void editInstructionText(const QString &initialText, bool replace);
    bool insertLeftVerticalLine();
    bool insertLeftVerticalLineCommand();
    void deleteLeftVerticalLine();
    void insertRow();
    void deleteRows();
    void deleteSelection();
    void cut();
    void copy();
    void paste();
    void readClipboard(SFCCodeCellSnapshots &records) const;
    void copySelection(const SFCCodeCellSnapshots &records);
    void backspace();
    void undo();
    void redo();

    // Operand and note editors.
    void openOperandEditor(instructionBaseClass *element, int operand, int x, int y,
                           bool formatted);
    void applyOperandEdit();
    QComboBox *operandEditor() const { return m_operandBox; }
    QLineEdit *noteEditor() const { return m_noteEdit; }
    void selectFirstCell();
    void editAtCursor();
    void typeAtCursor(const QString &text);

    // The register-write dialog of the window around the code area, filled from the
    // current element; null when there is none.
    QWidget *writeRegisterDialog() const;
    void openWriteRegisterDialog();

    // Monitoring.
    void resetMonitor();
    void startMonitor();
    void stopMonitor();
    bool monitoringOn() const { return m_monitoring; }
    void getMonitorList(QList<VARIABLE> &list) const;
    void ensureCurrentCellVisible();

signals:
    void updateMonitorAddr();

public slots:
    void regEditDown();
    void noteEditDown();
    void onCanUndoSlot(bool canUndo);
    void onCanRedoSlot(bool canRedo);
    void onMonitorTimtOut();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct BoxBeside
    {
        const instructionBaseClass *box = nullptr;
        int anchorRow = -1;
        bool onRight = false; // the cell is left of the box: an input pin
    };
    BoxBeside boxBeside(int row, int column) const;
    // Operand index of a pin beside a box, or -1.
    static int pinOperand(const BoxBeside &b, int pin);
    void drawCursor(QPainter &painter);
    void hideEditors();
    void fitSize();
    void showPosition();
    void moveOperandEditor(int step);
    void closeOperandEditor();
    template <class Command>
    bool trial(Command *command);
    // An edit already made on the grid, one undo step when it changed the grid.
    void pushGridEdit(const SFCCodeCellSnapshots &before, int row, int column);

    CodeAreaModel m_model;
    int m_cellWidth = 90;
    int m_pressX = 0;
    int m_pressY = 0;
    QLineEdit *m_noteEdit = nullptr;
    QComboBox *m_operandBox = nullptr;
    instructionBaseClass *m_editedElement = nullptr;
    int m_editedOperand = 0;
    int m_editorX = 0;
    int m_editorY = 0;
    bool m_monitoring = false;
    QTimer *m_monitorTimer = nullptr;
    int m_monitorLine = 0;
    QScrollArea *m_scrollArea = nullptr;
    QUndoStack *m_undoStack = nullptr;
    QString m_operandFont;
    QString m_noteFont;
    int m_operandFontSize = 12;
    int m_noteFontSize = 12;
    EditMenuHooks *m_editMenu = nullptr;
};
