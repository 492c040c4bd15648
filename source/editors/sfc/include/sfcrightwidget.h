#pragma once

#include <QStringList>
#include <QWidget>

struct FIND_RESULT;
struct OperandRename;
struct VARIABLE;
class QHBoxLayout;
class SFCRightTableWidgetRZ50;
class SFCRightTableView;

// The step code area of the SFC window: the pane that edits the ladder of the selected
// step or transition, or the whole program of a ladder-only block. It holds the code
// editor of the controller model; until an editor is set it holds none, keeps the lines
// it was given and reports no unconverted edits. Outside the RZ50 series the editor is
// the step ladder grid: the cell's lines are shown as networks and converted back.
class SFCRightWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SFCRightWidget(QWidget *parent = nullptr);

    bool hasFocus() const;
    // A chart cell's lines (or a ladder-only block's lines, kind 17), the list that
    // convertToCell writes back into; live restarts the editor's monitoring.
    void showCell(int kind, int number, QStringList *lines, bool live);
    bool convertToCell();
    bool isDirty() const;
    void setDirty(bool dirty);
    void selectFirstCell();
    int shownKind() const { return m_kind; }
    int shownNumber() const { return m_number; }
    const QStringList *shownLines() const { return m_lines; }

    void copy();
    void cut();
    void paste();
    void deleteSelection();
    void insertInstruction(int id, bool inStepChart);
    void insertRow();
    void deleteRow();
    void insertLeftVLine();
    void deleteLeftVLine();
    void undo();
    void redo();
    void writeRegData();
    QWidget *writeRegisterDialog() const;
    SFCRightTableWidgetRZ50 *codeArea() const { return m_codeArea; }
    // The step ladder on the other controllers; null on the RZ50 series.
    SFCRightTableView *ladder() const { return m_ladder; }
    // The cell shown as the user knows it ("Block(Step: 20)"): the conversion's output
    // names it so.
    void setCellTitle(const QString &title);
    // New display options: the code editor takes the cell size and the fonts (the RZ50
    // code area its cell width only, its rows keep their height).
    void applyDisplaySettings(int cellWidth, int cellHeight, const QString &operandFont,
                              int operandSize, const QString &noteFont, int noteSize);
    void resetMonitor();
    void getMonitorList(QList<VARIABLE> &list);
    void startMonitor();
    void stopMonitor();
    void find(const QString &text, bool &found);
    void findAll(const QString &text, QList<FIND_RESULT> &hits);
    void replace(const QString &from, const QString &to, bool &done);
    void replaceAll(const QString &from, const QString &to, bool &done);
    void gotoPos(int row, int column);
    void clearUndoStack();
    void clearLadder();
    // After the window renamed an operand in the chart's lines (linesChanged when any
    // line did): the shown code and its history follow.
    void replaceOperand(const OperandRename &rename, bool linesChanged);
    // The uses in edits not yet converted into the shown lines.
    void collectInstructionUses(const QString &text, QStringList &out) const;
    void editElementNote();
    bool pasteInstructionList(const QList<QStringList> &block);

signals:
    void updateMonitorAddr();

private:
    QHBoxLayout *m_layout;
    QWidget *m_editor = nullptr;
    // The code area on controllers of the RZ50 series; null on the others.
    SFCRightTableWidgetRZ50 *m_codeArea = nullptr;
    int m_kind = 0;
    int m_number = -1;
    QStringList *m_lines = nullptr;
    bool m_dirty = false;
    // The step ladder of the other models.
    SFCRightTableView *m_ladder = nullptr;
    // The shown cell's lines did not convert: the grid is empty and the lines stay the
    // cell's until the grid is edited.
    bool m_loadFailed = false;
    void reportErrors(const QStringList &lines);
    bool replacesUnshownLines();
};
